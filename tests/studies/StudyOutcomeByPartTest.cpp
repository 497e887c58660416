#include "KeskTest.h"

#include "studies/StudyPanel.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A stand-in STEP of one box, which the stand-in measures.
bool OutcomeByPartBox(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write("ISO-10303-21;\n/* a box of 20 x 10 x 5 mm */\n") > 0;
}

QString OutcomeByPartLine(const QWidget& panel, const QString& handId) {
  for (const QLabel* label : panel.findChildren<QLabel*>())
    if (label->property("handId").toString() == handId) return label->text();
  return QStringLiteral("<no %1>").arg(handId);
}

// One study panel, stress or thermal, seen through what the test needs of it.
struct OutcomeByPartPanel {
  std::unique_ptr<QWidget> widget;
  std::function<void(const QString&)> setSubject;
  std::function<void(const QString&)> refuse;
  std::function<int()> outcome;
  StudyStepsView* steps = nullptr;
  QString outcomeId;
};

OutcomeByPartPanel OutcomeByPartMake(bool thermal) {
  OutcomeByPartPanel made;
  if (thermal) {
    auto* panel = new ThermalPanel;
    made.widget.reset(panel);
    made.setSubject = [panel](const QString& path) { panel->SetSubject(path, QString()); };
    made.refuse = [panel](const QString& said) { panel->Settle(ThermalPanel::Refused, said); };
    made.outcome = [panel] { return panel->OutcomeNow(); };
    made.steps = panel->StepsView();
    made.outcomeId = QStringLiteral("thermal.outcome");
  } else {
    auto* panel = new StudyPanel;
    made.widget.reset(panel);
    made.setSubject = [panel](const QString& path) { panel->SetSubject(path, QString()); };
    made.refuse = [panel](const QString& said) { panel->Settle(StudyPanel::Refused, said); };
    made.outcome = [panel] { return panel->OutcomeNow(); };
    made.steps = panel->StepsView();
    made.outcomeId = QStringLiteral("study.outcome");
  }
  return made;
}

}  // namespace

// What a study came to belongs to the part it was run on: another part studied in the
// same panel shows none of it, and the first part gets it back when it is studied again.
class StudyOutcomeByPartTest : public QObject {
  Q_OBJECT

 private slots:
  void anOutcomeStaysWithItsPart_data() {
    QTest::addColumn<bool>("thermal");
    QTest::newRow("stress") << false;
    QTest::newRow("thermal") << true;
  }
  void anOutcomeStaysWithItsPart() {
    QFETCH(bool, thermal);
    QTemporaryDir folder;
    const QString plate = folder.filePath("plate.step");
    const QString box = folder.filePath("Side bracket.step");
    QVERIFY(OutcomeByPartBox(plate));
    QVERIFY(OutcomeByPartBox(box));
    OutcomeByPartPanel panel = OutcomeByPartMake(thermal);
    QVERIFY(panel.steps);
    panel.setSubject(plate);
    panel.refuse(QStringLiteral("refused: the plate's own refusal"));
    panel.steps->SetResults({QStringLiteral("Peak Von Mises Stress (Element)\t22.8 MPa")});
    QCOMPARE(OutcomeByPartLine(*panel.widget, panel.outcomeId), QString("refused: the plate's own refusal"));

    panel.setSubject(box);
    QCOMPARE(panel.outcome(), 0);
    QCOMPARE(OutcomeByPartLine(*panel.widget, panel.outcomeId), QString());
    QCOMPARE(panel.steps->Results(), QStringList());

    // Home in front, no part at all: still nothing of either part.
    panel.setSubject(QString());
    QCOMPARE(OutcomeByPartLine(*panel.widget, panel.outcomeId), QString());

    panel.setSubject(plate);
    QCOMPARE(panel.outcome(), 4);
    QCOMPARE(OutcomeByPartLine(*panel.widget, panel.outcomeId), QString("refused: the plate's own refusal"));
    QCOMPARE(panel.steps->Results(), QStringList{"Peak Von Mises Stress (Element)\t22.8 MPa"});
  }
};

KESK_TEST(StudyOutcomeByPartTest)

#include "StudyOutcomeByPartTest.moc"
