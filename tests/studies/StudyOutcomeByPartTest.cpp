#include "KeskTest.h"
#include "common/Figures.h"

#include "StudiesTestKit.h"
#include "engine/EngineInternal.h"
#include "studies/StudyPanel.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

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

// A plate and a bigger box, two parts the stand-in measures, in a folder of their own.
struct OutcomeByPartParts {
  QTemporaryDir folder;
  const QString plate = folder.filePath(QStringLiteral("plate.step"));
  const QString box = folder.filePath(QStringLiteral("Side bracket.step"));
  bool Written() const {
    return StudiesKit::WriteBoxPart(plate) && StudiesKit::WriteBoxPart(box, QStringLiteral("80 x 40 x 8"));
  }
};

// The plate made the panel's subject, measured and with the material library's answer,
// as each study kind is set up before its part's material is chosen.
template <typename Panel>
bool OutcomeByPartOnPlate(Panel& panel, const OutcomeByPartParts& parts) {
  panel.SetSubject(parts.plate, QString());
  return QTest::qWaitFor([&panel] { return panel.Measured() && panel.LibraryAnswered(); }, 30000);
}

}  // namespace

// What a study came to belongs to the part it was run on: another part studied in the
// same panel shows none of it, and the first part gets it back when it is studied again.
class StudyOutcomeByPartTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // A solve still running when another part comes to the front settles on the part it
  // was asked for: the part in front never shows its line, its answer or its rows, and
  // the solved part gets them back when it comes back.
  void aSolveSettlesOnItsOwnPart_data() {
    QTest::addColumn<QString>("answer");  // KESK_STANDIN_STUDY_ANSWER, empty for a solved record
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("said");  // how the plate's outcome line begins
    QTest::newRow("solved") << QString() << int(StudyPanel::Solved) << "Solved in ";
    QTest::newRow("refused") << "stderr" << int(StudyPanel::Refused)
                             << "CalculiX stopped: the stiffness matrix is singular";
  }
  void aSolveSettlesOnItsOwnPart() {
    QFETCH(QString, answer);
    QFETCH(int, outcome);
    QFETCH(QString, said);
    const KeskTest::Env placeholder("KESK_STANDIN_STUDY_SOLVER", "placeholder");
    const KeskTest::Env how("KESK_STANDIN_STUDY_ANSWER", answer.toUtf8());
    const OutcomeByPartParts parts;
    QVERIFY(parts.Written());
    StudyPanel panel;
    panel.SetSubject(parts.plate, QString());
    QTRY_VERIFY_WITH_TIMEOUT(panel.Measured(), 60000);
    QString why;
    QVERIFY(panel.TakeFace("restraint", "face:1", "Face1", {0, 0, 0}, why));
    QVERIFY(panel.TakeFace("load", "face:2", "Face2", {10, 5, 5}, why));
    QVERIFY(panel.SetControl("StudyCase1Fz", "-300", why));
    QVERIFY(panel.SetControl("StudyYoungs", "210000", why));
    QVERIFY2(panel.Start(why), qPrintable(why));
    QCOMPARE(OutcomeByPartLine(panel, "study.outcome"), QString("Solving..."));

    QSignalSpy settled(&panel, &StudyPanel::Settled);
    panel.SetSubject(parts.box, QString());
    QCOMPARE(panel.OutcomeNow(), int(StudyPanel::NotRun));
    QCOMPARE(OutcomeByPartLine(panel, "study.outcome"), QString());
    QTRY_VERIFY_WITH_TIMEOUT(panel.Measured(), 60000);
    // The plate's stage is not the box's, and the box's own set-up is its person's to change.
    QCOMPARE(panel.Stage(), QString());
    QVERIFY2(panel.TakeFace("restraint", "face:1", "Face1", {0, 0, 0}, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!panel.SolveUnderWay(), 60000);
    // Nothing settled on the part in front, and no check of it was started on its own.
    QCOMPARE(settled.count(), 0);
    QCOMPARE(panel.OutcomeNow(), int(StudyPanel::NotRun));
    QCOMPARE(OutcomeByPartLine(panel, "study.outcome"), QString());
    QCOMPARE(panel.StepsView()->Results(), QStringList());
    QVERIFY(!panel.Converging());

    panel.SetSubject(parts.plate, QString());
    QCOMPARE(panel.OutcomeNow(), outcome);
    // The window is told once the plate is the subject, so it shows the answer on it.
    QVERIFY(settled.wait(5000));
    QCOMPARE(settled.count(), 1);
    QCOMPARE(panel.LastSettlement().outcome, outcome);
    QCOMPARE(panel.SubjectPath(), parts.plate);
    QVERIFY2(OutcomeByPartLine(panel, "study.outcome").startsWith(said),
             qPrintable(OutcomeByPartLine(panel, "study.outcome")));
  }

  void aHeatSolveSettlesOnItsOwnPart() {
    const KeskTest::Env placeholder("KESK_STANDIN_STUDY_SOLVER", "placeholder");
    const OutcomeByPartParts parts;
    QVERIFY(parts.Written());
    ThermalPanel panel;
    QVERIFY(OutcomeByPartOnPlate(panel, parts));
    StudiesKit::ByHand<QComboBox>(panel, "thermal.material")->setCurrentIndex(0);
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.conductivity")->setValue(50);
    // A film on the second side, so that the part is more than one held temperature.
    StudiesKit::ByHand<QComboBox>(panel, "thermal.boundary-2.kind")->setCurrentIndex(2);
    QString why;
    QVERIFY2(panel.Start(why), qPrintable(why));
    QSignalSpy settled(&panel, &ThermalPanel::Settled);
    panel.SetSubject(parts.box, QString());
    QCOMPARE(panel.OutcomeNow(), int(ThermalPanel::NotRun));
    QCOMPARE(OutcomeByPartLine(panel, "thermal.outcome"), QString());
    QTRY_VERIFY_WITH_TIMEOUT(!panel.SolveUnderWay(), 60000);
    QCOMPARE(settled.count(), 0);
    QCOMPARE(panel.OutcomeNow(), int(ThermalPanel::NotRun));
    QCOMPARE(OutcomeByPartLine(panel, "thermal.outcome"), QString());

    panel.SetSubject(parts.plate, QString());
    QCOMPARE(panel.OutcomeNow(), int(ThermalPanel::Solved));
    QVERIFY(settled.wait(5000));
    QCOMPARE(settled.count(), 1);
    QVERIFY2(OutcomeByPartLine(panel, "thermal.outcome").startsWith("Solved: max "),
             qPrintable(OutcomeByPartLine(panel, "thermal.outcome")));
  }

  // The material chosen belongs to the part's study: the next part starts with none,
  // and each part gets its own back, a card or typed figures.
  void aMaterialStaysWithItsPart() {
    const OutcomeByPartParts parts;
    QVERIFY(parts.Written());
    StudyPanel panel;
    auto* chooser = StudiesKit::ByHand<QComboBox>(panel, "study.material");
    auto* youngs = StudiesKit::ByHand<QDoubleSpinBox>(panel, "study.youngs");
    QVERIFY(chooser && youngs);
    QVERIFY(OutcomeByPartOnPlate(panel, parts));
    QVERIFY(panel.UsableMaterials().contains("Steel-S235"));
    panel.MaterialForBody(0, "Steel-S235");
    QCOMPARE(panel.MaterialChosenName(), QString("Steel-S235"));
    const double steel = youngs->value();

    panel.SetSubject(parts.box, QString());
    QCOMPARE(chooser->currentIndex(), -1);
    QVERIFY(!panel.MaterialChosen());
    QTRY_VERIFY_WITH_TIMEOUT(panel.Measured(), 60000);
    QCOMPARE(panel.CannotWhy(), QString("Required: Material"));
    QString why;
    QVERIFY2(panel.SetControl("StudyMaterialChoice", "Custom", why), qPrintable(why));
    QVERIFY2(panel.SetControl("StudyYoungs", "70000", why), qPrintable(why));

    panel.SetSubject(parts.plate, QString());
    QCOMPARE(chooser->currentData().toString(), QString("Steel-S235"));
    QCOMPARE(youngs->value(), steel);
    QVERIFY(panel.MaterialChosen());

    panel.SetSubject(parts.box, QString());
    QCOMPARE(chooser->currentIndex(), 0);
    QCOMPARE(youngs->value(), 70000.0);
    QVERIFY(youngs->isEnabled());
    QVERIFY(panel.MaterialChosen());
  }

  void aHeatMaterialStaysWithItsPart() {
    const OutcomeByPartParts parts;
    QVERIFY(parts.Written());
    ThermalPanel panel;
    auto* chooser = StudiesKit::ByHand<QComboBox>(panel, "thermal.material");
    auto* conductivity = StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.conductivity");
    QVERIFY(chooser && conductivity);
    QVERIFY(OutcomeByPartOnPlate(panel, parts));
    QString why;
    QVERIFY2(panel.SetBodyMaterial(QString(), "Steel-S235", why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(conductivity->value() > 0, 60000);
    const double steel = conductivity->value();

    panel.SetSubject(parts.box, QString());
    QCOMPARE(chooser->currentIndex(), -1);
    chooser->setCurrentIndex(0);
    conductivity->setValue(167);

    panel.SetSubject(parts.plate, QString());
    QCOMPARE(chooser->currentData().toString(), QString("Steel-S235"));
    QTRY_COMPARE_WITH_TIMEOUT(conductivity->value(), steel, 60000);

    panel.SetSubject(parts.box, QString());
    QCOMPARE(chooser->currentIndex(), 0);
    QCOMPARE(conductivity->value(), 167.0);
  }

  // A part's study as it was solved comes back in a panel that never studied it, as after
  // its project is opened again: the set-up from its study spec, the result from its
  // record, told to the window once the set-up is back; even when the part was made the
  // subject, and left, before it was first measured.
  void aStudyStandingBesideThePartComesBack() {
    const KeskTest::Env placeholder("KESK_STANDIN_STUDY_SOLVER", "placeholder");
    const OutcomeByPartParts parts;
    QVERIFY(parts.Written());
    QJsonObject solvedSetup;
    {
      StudyPanel solved;
      QVERIFY(OutcomeByPartOnPlate(solved, parts));
      QString why;
      QVERIFY2(solved.SetControl("StudyRestraintFace", "the -z side", why), qPrintable(why));
      QVERIFY2(solved.SetControl("StudyLoadFace", "the +z side", why), qPrintable(why));
      QVERIFY2(solved.SetControl("StudyCase1Fz", "-300", why), qPrintable(why));
      solved.MaterialForBody(0, "Steel-S235");
      QVERIFY2(solved.Start(why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(!solved.SolveUnderWay() && solved.OutcomeNow() == StudyPanel::Solved, 60000);
      solvedSetup = solved.SetupNow();
    }
    StudyPanel reopened;
    QSignalSpy settled(&reopened, &StudyPanel::Settled);
    reopened.SetSubject(parts.plate, QString());
    reopened.SetSubject(QString(), QString());
    reopened.SetSubject(parts.box, QString());
    reopened.SetSubject(parts.plate, QString());
    QTRY_VERIFY_WITH_TIMEOUT(reopened.Measured() && reopened.LibraryAnswered() && !reopened.Carrying(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, 10000);
    QCOMPARE(reopened.OutcomeNow(), int(StudyPanel::Solved));
    QCOMPARE(reopened.OutcomeText(), QString("Results of the last solve, saved with the project."));
    QCOMPARE(reopened.MaterialChosenName(), QString("Steel-S235"));
    QCOMPARE(reopened.SetupNow(), solvedSetup);
    QCOMPARE(reopened.CannotWhy(), QString());

    // A record of another part named as this study is not this part's result.
    QTemporaryDir other;
    const QString copy = other.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(copy));
    QFile record(parts.folder.filePath("plate.cadstress.json"));
    QVERIFY(record.copy(other.filePath("plate.cadstress.json")));
    QFile moved(other.filePath("plate.cadstress.json"));
    QVERIFY(moved.open(QIODevice::ReadWrite));
    QByteArray bytes = moved.readAll();
    bytes.replace("\"plate.step\"", "\"plate-2.step\"");
    QVERIFY(moved.resize(0) && moved.seek(0) && moved.write(bytes) == bytes.size());
    moved.close();
    StudyPanel elsewhere;
    elsewhere.SetSubject(copy, QString());
    QTRY_VERIFY_WITH_TIMEOUT(elsewhere.Measured(), 60000);
    QCOMPARE(elsewhere.OutcomeNow(), int(StudyPanel::NotRun));
  }

  // A solve's record stays beside the part when its set-up is discarded, as Quit >
  // Discard leaves a study set up after the last save: read back without its spec, the
  // result is the last solve's and no longer one the project holds.
  void aResultSaysWhetherTheProjectHoldsIt_data() {
    QTest::addColumn<bool>("heat");
    QTest::addColumn<bool>("specKept");
    QTest::addColumn<QString>("said");
    const QString saved = "Results of the last solve, saved with the project.";
    const QString unsaved = "Results of the last solve, not saved with the project.";
    QTest::newRow("stress, its set-up saved") << false << true << saved;
    QTest::newRow("stress, its set-up discarded") << false << false << unsaved;
    QTest::newRow("thermal, its set-up saved") << true << true << saved;
    QTest::newRow("thermal, its set-up discarded") << true << false << unsaved;
  }

  void aResultSaysWhetherTheProjectHoldsIt() {
    QFETCH(bool, heat);
    QFETCH(bool, specKept);
    QFETCH(QString, said);
    const KeskTest::Env placeholder("KESK_STANDIN_STUDY_SOLVER", "placeholder");
    const OutcomeByPartParts parts;
    QVERIFY(parts.Written());
    QString why;
    if (heat) {
      ThermalPanel solved;
      QVERIFY(OutcomeByPartOnPlate(solved, parts));
      StudiesKit::ByHand<QComboBox>(solved, "thermal.material")->setCurrentIndex(0);
      StudiesKit::ByHand<QDoubleSpinBox>(solved, "thermal.conductivity")->setValue(50);
      StudiesKit::ByHand<QComboBox>(solved, "thermal.boundary-2.kind")->setCurrentIndex(2);
      QVERIFY2(solved.Start(why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(!solved.SolveUnderWay() && solved.OutcomeNow() == ThermalPanel::Solved, 60000);
    } else {
      StudyPanel solved;
      QVERIFY(OutcomeByPartOnPlate(solved, parts));
      QVERIFY2(solved.SetControl("StudyRestraintFace", "the -z side", why), qPrintable(why));
      QVERIFY2(solved.SetControl("StudyLoadFace", "the +z side", why), qPrintable(why));
      QVERIFY2(solved.SetControl("StudyCase1Fz", "-300", why), qPrintable(why));
      solved.MaterialForBody(0, "Steel-S235");
      QVERIFY2(solved.Start(why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(!solved.SolveUnderWay() && solved.OutcomeNow() == StudyPanel::Solved, 60000);
    }
    const QString spec = parts.folder.filePath(heat ? "plate.thermalstudy.json" : "plate.study.json");
    QVERIFY(QFileInfo::exists(spec));
    if (!specKept) QVERIFY(QFile::remove(spec));
    if (heat) {
      ThermalPanel reopened;
      QSignalSpy settled(&reopened, &ThermalPanel::Settled);
      reopened.SetSubject(parts.plate, QString());
      QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, 60000);
      QCOMPARE(reopened.OutcomeNow(), int(ThermalPanel::Solved));
      QCOMPARE(OutcomeByPartLine(reopened, "thermal.outcome"), said);
      // The window marks it out of date against the set-up shown by this.
      QCOMPARE(reopened.LastSettlement().setUpGone, !specKept);
    } else {
      StudyPanel reopened;
      QSignalSpy settled(&reopened, &StudyPanel::Settled);
      reopened.SetSubject(parts.plate, QString());
      QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, 60000);
      QCOMPARE(reopened.OutcomeNow(), int(StudyPanel::Solved));
      QCOMPARE(reopened.OutcomeText(), said);
    }
  }

  // A spec whose one load is the force the form starts with, (0, 0, -200) N, as a window
  // once kept it while its panel said the load was not set: a run of it beside the part
  // says it was entered and it comes back set; alone it comes back as no load.
  void theStartingForceIsALoadOnlyWhereItWasRun_data() {
    QTest::addColumn<bool>("recordKept");
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("cannot");
    QTest::newRow("its run beside it") << true << "4  Load  done  0, 0, -200 N on the +z side, 1 face at z = 5 mm" << "";
    QTest::newRow("no run of it") << false << "4  Load  needed  Not set" << "Required: Force or Pressure face";
  }
  void theStartingForceIsALoadOnlyWhereItWasRun() {
    QFETCH(bool, recordKept);
    QFETCH(QString, load);
    QFETCH(QString, cannot);
    const KeskTest::Env placeholder("KESK_STANDIN_STUDY_SOLVER", "placeholder");
    const OutcomeByPartParts parts;
    QVERIFY(parts.Written());
    {
      StudyPanel solved;
      QVERIFY(OutcomeByPartOnPlate(solved, parts));
      QString why;
      QVERIFY2(solved.SetControl("StudyRestraintFace", "the -z side", why), qPrintable(why));
      QVERIFY2(solved.SetControl("StudyLoadFace", "the +z side", why), qPrintable(why));
      QVERIFY2(solved.SetControl("StudyCase1Fz", "-200", why), qPrintable(why));
      solved.MaterialForBody(0, "Steel-S235");
      QVERIFY2(solved.Start(why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(!solved.SolveUnderWay() && solved.OutcomeNow() == StudyPanel::Solved, 60000);
    }
    if (!recordKept) QVERIFY(QFile::remove(parts.folder.filePath("plate.cadstress.json")));
    StudyPanel reopened;
    reopened.SetSubject(parts.plate, QString());
    QTRY_VERIFY_WITH_TIMEOUT(reopened.Measured() && reopened.LibraryAnswered() && !reopened.Carrying() &&
                                 !reopened.RestoringSetup(),
                             60000);
    QCOMPARE(reopened.MaterialChosenName(), QString("Steel-S235"));
    QCOMPARE(reopened.StepsSaid().value(3), load);
    QCOMPARE(reopened.CannotWhy(), cannot);
  }

  void anOutcomeStaysWithItsPart_data() {
    QTest::addColumn<bool>("thermal");
    QTest::newRow("stress") << false;
    QTest::newRow("thermal") << true;
  }
  void anOutcomeStaysWithItsPart() {
    QFETCH(bool, thermal);
    const OutcomeByPartParts parts;
    QVERIFY(parts.Written());
    OutcomeByPartPanel panel = OutcomeByPartMake(thermal);
    QVERIFY(panel.steps);
    panel.setSubject(parts.plate);
    panel.refuse(QStringLiteral("refused: the plate's own refusal"));
    // Both panels' outcome lines read the reason as a sentence of its own.
    const QString refusal = QStringLiteral("Refused: the plate's own refusal.");
    panel.steps->SetResults({QStringLiteral("Peak Von Mises Stress (Element)\t22.8 MPa")});
    QCOMPARE(OutcomeByPartLine(*panel.widget, panel.outcomeId), refusal);

    panel.setSubject(parts.box);
    QCOMPARE(panel.outcome(), 0);
    QCOMPARE(OutcomeByPartLine(*panel.widget, panel.outcomeId), QString());
    QCOMPARE(panel.steps->Results(), QStringList());

    // Home in front, no part at all: still nothing of either part.
    panel.setSubject(QString());
    QCOMPARE(OutcomeByPartLine(*panel.widget, panel.outcomeId), QString());

    panel.setSubject(parts.plate);
    QCOMPARE(panel.outcome(), 4);
    QCOMPARE(OutcomeByPartLine(*panel.widget, panel.outcomeId), refusal);
    QCOMPARE(panel.steps->Results(), QStringList{"Peak Von Mises Stress (Element)\t22.8 MPa"});
  }

  // Rows made from the plate's record, put away while the box is in front and the units
  // change: they come back in the new units, and a change with the plate in front
  // remakes them; plain rows have no maker to remake them from.
  void rowsComeBackInTheUnitsOfTheMoment() {
    const OutcomeByPartParts parts;
    QVERIFY(parts.Written());
    OutcomeByPartPanel panel = OutcomeByPartMake(false);
    QVERIFY(panel.steps);
    Figures::Now() = Figures::Setting();
    panel.setSubject(parts.plate);
    panel.steps->SetResultsMadeBy(
        [] { return QStringList{QStringLiteral("Von Mises Stress (Nodal)\tmax %1").arg(Figure(42.09, QStringLiteral("MPa"), 4))}; });
    panel.setSubject(parts.box);
    QCOMPARE(panel.steps->Results(), QStringList());
    Figures::Now().system = Figures::System::Inches;
    panel.setSubject(parts.plate);
    const QString inches = QStringLiteral("Von Mises Stress (Nodal)\tmax %1").arg(Figure(42.09, QStringLiteral("MPa"), 4));
    QVERIFY(inches.endsWith(QStringLiteral(" psi")));
    QCOMPARE(panel.steps->Results(), QStringList{inches});
    Figures::Now() = Figures::Setting();
    panel.steps->MakeResultsAgain();
    QCOMPARE(panel.steps->Results(), QStringList{"Von Mises Stress (Nodal)\tmax 42.09 MPa"});
    panel.steps->SetResults({QStringLiteral("Displacement\tmax 0.1 mm")});
    panel.steps->MakeResultsAgain();
    QCOMPARE(panel.steps->Results(), QStringList{"Displacement\tmax 0.1 mm"});
  }
};

KESK_TEST(StudyOutcomeByPartTest)

#include "StudyOutcomeByPartTest.moc"
