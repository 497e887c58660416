#include "KeskTest.h"

#include "BodiesTestKit.h"

#include "studies/ThermalPanel.h"
#include "window/MainWindow.h"
#include "window/part/HandChainFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QComboBox>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QComboBox* PartCardChooser(ThermalPanel* panel) {
  for (QComboBox* box : panel->findChildren<QComboBox*>())
    if (box->property("handId").toString() == QLatin1String("thermal.material")) return box;
  return nullptr;
}

}  // namespace

// The part's card reaches the thermal study of that part and of no other: the spec in
// hand while the next part's load is out is still the part before, and the panel, already
// studying the next part, waits for that part's own spec.
class MainWindowStudyPartCardTest : public QObject {
  Q_OBJECT

 private slots:
  void theCardBeforeTheNextPartsSpecIsNotTheNextPartsCard() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString next = folder.filePath(QStringLiteral("next.step"));
    QFile step(next);
    QVERIFY(step.open(QIODevice::WriteOnly));
    step.write("ISO-10303-21;\nEND-ISO-10303-21;\n");
    step.close();
    MainWindow w;
    w.nobodyHere = true;
    EngineSession* session = BodiesKit::ChildlessSession(w);
    // The rod's spec, its card with it, is in hand; the next part's load is out.
    w.partInHand.spec = QJsonObject{{QStringLiteral("material"), QStringLiteral("Steel-S235")}};
    w.partInHand.loading = true;
    ThermalPanel* heat = w.study().thermalPanel;
    QVERIFY(heat);
    heat->SetSubject(next, QString());
    QTRY_VERIFY_WITH_TIMEOUT(heat->LibraryAnswered() && !heat->ReadingSubject(), 20000);
    QComboBox* card = PartCardChooser(heat);
    QVERIFY(card);
    const QStringList usable = heat->UsableMaterials();
    QVERIFY2(usable.contains(QStringLiteral("Steel-S235")), qPrintable(usable.join(", ")));
    QString own;
    for (const QString& each : usable)
      if (each != QLatin1String("Steel-S235") && !each.startsWith(QLatin1String("std:"))) own = each;
    QVERIFY2(!own.isEmpty(), qPrintable(usable.join(", ")));
    // The panel changes before the next part's spec is back: nothing is offered it.
    emit heat->SetupChanged();
    QCOMPARE(card->currentData().toString(), QString());
    // The next part's spec comes back with its own card, which the panel takes.
    w.handChain().AskPartSpec({});
    QVERIFY(!session->waiting.isEmpty());
    BodiesKit::Answer(session, session->waiting.last().id,
                      QJsonObject{{QStringLiteral("spec"), QJsonObject{{QStringLiteral("material"), own}}}});
    QTRY_COMPARE_WITH_TIMEOUT(card->currentData().toString(), own, 20000);
  }
};

KESK_TEST(MainWindowStudyPartCardTest)
#include "MainWindowStudyPartCardTest.moc"
