#include "KeskTest.h"

#include "BodiesTestKit.h"

#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "window/MainWindow.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/part/NodesFamily.h"
#include "window/part/StepsFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QComboBox* PartCardChooser(QWidget* panel, const char* handId = "thermal.material") {
  for (QComboBox* box : panel->findChildren<QComboBox*>())
    if (box->property("handId").toString() == QLatin1String(handId)) return box;
  return nullptr;
}

QString StandInStep(const QTemporaryDir& folder) {
  const QString path = folder.filePath(QStringLiteral("block.step"));
  QFile step(path);
  if (!step.open(QIODevice::WriteOnly)) return QString();
  step.write("ISO-10303-21;\nEND-ISO-10303-21;\n");
  return path;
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
    QTRY_VERIFY_WITH_TIMEOUT(heat->LibraryAnswered() && !heat->ReadingSubject(), 60000);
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
    QTRY_COMPARE_WITH_TIMEOUT(card->currentData().toString(), own, 60000);
  }

  // The card set on the part is the card of both its studies; undoing it after the save
  // leaves them with none, as the part, and redoing it gives it back to both. The part is
  // new: its file is named only when the part is first written.
  void anUndoneCardIsUndoneInTheStudiesToo() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Blk"));
    QVERIFY(QDir().mkpath(folder));
    MainWindow w;
    w.nobodyHere = true;
    w.projectLife().LoadProject(folder);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    QString why;
    QVERIFY2(w.bodies().PlaceBody(QJsonObject{{QStringLiteral("kind"), QStringLiteral("box")},
                                              {QStringLiteral("sizeMm"), QJsonArray{20, 10, 5}}},
                                  why),
             qPrintable(why));
    QVERIFY(loaded.wait(120000));
    QVERIFY(BodiesKit::Settled(w));
    QTemporaryDir folderOfStep;
    const QString subject = StandInStep(folderOfStep);
    StudyPanel* stress = w.study().studyPanel;
    ThermalPanel* heat = w.study().thermalPanel;
    QVERIFY(stress && heat);
    stress->SetSubject(subject, QString());
    heat->SetSubject(subject, QString());
    QTRY_VERIFY_WITH_TIMEOUT(stress->LibraryAnswered() && !stress->ReadingSubject() && heat->LibraryAnswered() &&
                                 !heat->ReadingSubject(),
                             60000);
    QComboBox* stressCard = PartCardChooser(stress, "study.material");
    QComboBox* heatCard = PartCardChooser(heat);
    QVERIFY(stressCard && heatCard);
    const QString steel = QStringLiteral("Steel-S235");
    QVERIFY2(stress->UsableMaterials().contains(steel), qPrintable(stress->UsableMaterials().join(", ")));
    QVERIFY2(heat->UsableMaterials().contains(steel), qPrintable(heat->UsableMaterials().join(", ")));
    QVERIFY2(w.nodes().SetPartField(QStringLiteral("material"), steel, why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value(QStringLiteral("material")).toString(), steel, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(stressCard->currentData().toString(), steel, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(heatCard->currentData().toString(), steel, 60000);
    QVERIFY(BodiesKit::Settled(w));
    const QString target = QDir(folder).filePath(QStringLiteral("Blk.keskproj.json"));
    w.projectLife().SaveProjectAt(target);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target) && !w.project().unsaved, 60000);
    QVERIFY(BodiesKit::Settled(w));

    QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.spec.isEmpty() && !w.partInHand.spec.contains(QStringLiteral("material")),
                             60000);
    QVERIFY(BodiesKit::Settled(w));
    QCOMPARE(stressCard->currentData().toString(), QString());
    QCOMPARE(stressCard->currentIndex(), -1);
    QCOMPARE(stress->MaterialChosenName(), QString());
    QCOMPARE(heatCard->currentIndex(), -1);

    QVERIFY2(w.steps().RedoOne(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value(QStringLiteral("material")).toString(), steel, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(stressCard->currentData().toString(), steel, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(heatCard->currentData().toString(), steel, 60000);
  }

  // A card chosen in the stress panel is the part's card too. Undone after the untitled
  // project was saved under its own name (its folder renamed), it is undone in both
  // studies, and the stress study's kept set-up is written in the renamed folder.
  void aCardUndoneAfterSaveAsLeavesThePartAndItsStudiesOne() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString untitled = dir.filePath(QStringLiteral("Untitled"));
    QVERIFY(QDir().mkpath(untitled));
    MainWindow w;
    w.nobodyHere = true;
    w.projectLife().LoadProject(untitled);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    QString why;
    QVERIFY2(w.bodies().PlaceBody(QJsonObject{{QStringLiteral("kind"), QStringLiteral("box")},
                                              {QStringLiteral("sizeMm"), QJsonArray{20, 10, 5}}},
                                  why),
             qPrintable(why));
    QVERIFY(loaded.wait(120000));
    QVERIFY(BodiesKit::Settled(w));
    const QString subject = QDir(untitled).filePath(QStringLiteral("block.step"));
    {
      QFile step(subject);
      QVERIFY(step.open(QIODevice::WriteOnly));
      step.write("ISO-10303-21;\nEND-ISO-10303-21;\n");
    }
    StudyPanel* stress = w.study().studyPanel;
    ThermalPanel* heat = w.study().thermalPanel;
    QVERIFY(stress && heat);
    stress->SetSubject(subject, QString());
    heat->SetSubject(subject, QString());
    QTRY_VERIFY_WITH_TIMEOUT(stress->LibraryAnswered() && !stress->ReadingSubject() && heat->LibraryAnswered() &&
                                 !heat->ReadingSubject(),
                             60000);
    QComboBox* stressCard = PartCardChooser(stress, "study.material");
    QComboBox* heatCard = PartCardChooser(heat);
    QVERIFY(stressCard && heatCard);
    const QString steel = QStringLiteral("Steel-S235");
    const QString aluminium = QStringLiteral("Aluminium-6061-T6");
    for (const QString& card : {steel, aluminium}) {
      // The body's own chooser, as the person picks from it.
      QComboBox* picked = PartCardChooser(stress, "study.body-1.material");
      QVERIFY(picked);
      const int item = picked->findData(card);
      QVERIFY2(item >= 0, qPrintable(card));
      picked->setCurrentIndex(item);
      emit picked->activated(item);
      QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value(QStringLiteral("material")).toString(), card, 60000);
      QTRY_COMPARE_WITH_TIMEOUT(heatCard->currentData().toString(), card, 60000);
      QVERIFY(BodiesKit::Settled(w));
    }
    const QString blk = dir.filePath(QStringLiteral("Blk"));
    w.projectLife().SaveProjectAt(QDir(dir.path()).filePath(QStringLiteral("Blk.keskproj.json")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(blk).filePath(QStringLiteral("Blk.keskproj.json"))) &&
                                 !w.project().unsaved,
                             60000);
    QVERIFY(!QFileInfo::exists(untitled));
    QVERIFY(BodiesKit::Settled(w));

    QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value(QStringLiteral("material")).toString(), steel, 60000);
    QVERIFY(BodiesKit::Settled(w));
    QTRY_COMPARE_WITH_TIMEOUT(stressCard->currentData().toString(), steel, 60000);
    QCOMPARE(heatCard->currentData().toString(), steel);
    QVERIFY(!QFileInfo::exists(untitled));
    // The rebuilt part is shown to the studies where it now stands: the part they hold,
    // with the card they hold, not a set-up read back from before the Undo.
    const QString moved = QDir(blk).filePath(QStringLiteral("block.step"));
    stress->SetSubject(moved, QString());
    heat->SetSubject(moved, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!stress->ReadingSubject() && !heat->ReadingSubject(), 60000);
    QVERIFY(BodiesKit::Settled(w));
    QCOMPARE(stressCard->currentData().toString(), steel);
    QCOMPARE(heatCard->currentData().toString(), steel);
    const QString kept = QDir(blk).filePath(stress->SetUpKept().value(QStringLiteral("name")).toString() +
                                            QStringLiteral(".study.json"));
    const auto keptCard = [&kept] {
      QFile file(kept);
      return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    };
    QTRY_VERIFY_WITH_TIMEOUT(QJsonDocument(keptCard()).toJson().contains(steel.toUtf8()), 60000);
  }
};

KESK_TEST(MainWindowStudyPartCardTest)
#include "MainWindowStudyPartCardTest.moc"
