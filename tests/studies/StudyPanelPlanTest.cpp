/*
 * Drives a stress study panel through its named controls and picked faces, then compares what it
 * says and writes with fixed sentences, figures and JSON. PlanPanelAt brings a new panel to one
 * chosen point on the way to a solve, and several tests start from there before adding a force, an
 * opened record or a saved-result subject. Measuring, meshing and solving finish outside the call
 * that starts them, so the tests either wait for the answer or read the panel before any wait. The
 * engine's program folder and the unit setting in Figures are shared by the whole process and must
 * be put back, the first by cleanup and the second inside the test that changes it.
 */
#include "KeskTest.h"

#include "StudiesTestKit.h"
#include "common/Figures.h"
#include "engine/EngineInternal.h"
#include "studies/StudyPanel.h"
#include "studies/StudySteps.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>


namespace {

// The steps from PlanMeasuring to PlanReady stand in the order in which PlanPanelAt returns early,
// so each one includes the work of those before it. PlanNoSides is the exception, since it swaps
// the measurement's answer. A new step needs its own return at the matching place, or it falls
// through to the end and behaves as PlanReady.
enum PlanSetup {
  PlanNoteOnly,
  PlanNothing,
  PlanMeasuring,
  PlanNoSides,
  PlanNoMaterial,
  PlanNoFixed,
  PlanNoLoadFace,
  PlanNoLoadValue,
  PlanNoName,
  PlanReady,
  PlanMeshing,
  PlanSolving,
  PlanNoEngine,
};

// The token doubles as the name, and the geometry is the same whatever the token: a plane facing
// +X with index 1. It serves where only the presence of a face matters, not its place on the box.
StudyPanel::PickedFace PlanFace(const QString& token) {
  StudyPanel::PickedFace face;
  face.token = token;
  face.name = token;
  face.geometry = "Plane";
  face.planar = true;
  face.normal = {1, 0, 0};
  face.index = 1;
  return face;
}

// The panel brought to one step of the way to a solve, on a 20 x 10 x 5 box.
bool PlanPanelAt(StudyPanel& panel, const QString& folder, int setup) {
  // The setups without a part come first because they return before a part file is written. A
  // false result means that a step of the preparation failed, and the caller's QVERIFY then stops
  // the test.
  if (setup == PlanNoteOnly) {
    panel.SetSubject(QString(), "Two parts are selected");
    return true;
  }
  if (setup == PlanNothing) {
    panel.SetSubject(QString(), QString());
    return true;
  }
  // The subject is left empty as well, so this setup also shows that the missing engine is
  // reported ahead of the missing selection. The folder set here outlives the panel and is put
  // back by cleanup.
  if (setup == PlanNoEngine) {
    // A folder with no command line in it stands for a window installed without one.
    Engine::Internal::SetProgramFolder(folder);
    panel.SetSubject(QString(), QString());
    return true;
  }
  const QString part = folder + "/plate.step";
  if (!StudiesKit::WriteBoxPart(part)) return false;
  // The canned answer lives only for this block, so SetSubject, which starts the measurement, has
  // to be called inside it. The answer gives a size, a position and a count of 6 faces but names
  // none of them.
  if (setup == PlanNoSides) {
    // A box without the sides: the stand-in answers in the engine's place.
    const KeskTest::Env answer("KESK_STANDIN_RUN_STDOUT",
                               R"({"sizeMm":[20,10,5],"atMm":[0,0,0],"solids":1,"faces":6,"engine":"E"})");
    panel.SetSubject(part, QString());
  } else {
    panel.SetSubject(part, QString());
  }
  // Returning before anything waits leaves the measurement unanswered, which is the state wanted.
  // A caller that ran the event loop before its checks could see the part measured.
  if (setup == PlanMeasuring) return true;
  // qWaitFor runs the event loop so that the answer can arrive, for 30 seconds at most. The later
  // steps need the measured box and its faces.
  if (!QTest::qWaitFor([&panel] { return panel.Measured(); }, 30000)) return false;
  if (setup == PlanNoSides || setup == PlanNoMaterial) return true;
  // This marks the material as chosen without giving a value. A new panel already holds E 210000
  // MPa and a yield of 250 MPa, yet it asks for the material until somebody has chosen it. The
  // support below is marked in the same way.
  panel.NoteChosenBy("StudyMaterialChoice");
  if (setup == PlanNoFixed) return true;
  panel.NoteChosenBy("StudyRestraintFace");
  if (setup == PlanNoLoadFace) return true;
  QString reason;
  // The load differs from the support: a face is really added, and that alone is not enough,
  // because the next rule still asks for the load's value.
  if (!panel.AddFaces("load", {PlanFace("face:f6")}, reason)) return false;
  if (setup == PlanNoLoadValue) return true;
  if (!panel.SetForceValue(250, 0, false, reason)) return false;
  if (setup == PlanNoName) {
    // Blanks rather than an empty text, so the row proves that a name made only of spaces counts
    // as no name.
    StudiesKit::ByHand<QLineEdit>(panel, "study.named")->setText("   ");
    return true;
  }
  // StartMesh and Start return once the run is under way, so the panel is handed back in the
  // middle of it, with everything a solve needs already in place. PlanReady takes neither line and
  // falls through to the end.
  if (setup == PlanMeshing) return panel.StartMesh(reason);
  if (setup == PlanSolving) return panel.Start(reason);
  return true;
}

// A file that cannot be opened, or that holds no JSON object, gives an empty object. A comparison
// with a filled object then fails in the test instead of crashing it.
QJsonObject PlanFileIn(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

}  // namespace

// What the stress panel's controls come to: the study plan and its spec beside the part,
// what keeps Solve and Mesh from running, the cost of a solve, and the rows in use.
class StudyPanelPlanTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this after each test function and each data row, even when a check failed and
  // returned early. Without it the folder set for PlanNoEngine would stay in force for the rows
  // and tests that follow.
  void cleanup() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // Each rule of the readiness, first match wins, with its clause and sentence, the line
  // under Solve, and the Mesh button's reason.
  void whatKeepsSolveAndMeshFromRunning_data() {
    // The setup travels as an int, which is why the rows cast the enum: a value streamed into a
    // row must have the type of its column, and QFETCH must name that type again.
    QTest::addColumn<int>("setup");
    QTest::addColumn<QString>("clause");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("mesh");
    // This is the Mesh button's tip when meshing is possible. The rows from measuring to ready,
    // the latter included, share it, so a missing material, support, load or name holds back Solve
    // but not Mesh.
    const QString meshes = "Meshes the part at this size and order without solving. Solve reuses this mesh.";
    // The note changes only the long reason. The short clause, the line under Solve and the Mesh
    // tip are the same as in the next row, which has no note.
    QTest::newRow("nothing selected, with a note")
        << int(PlanNoteOnly) << "nothing is selected"
        << "Two parts are selected; a study is set up on the selection, never on a typed file name"
        << "Cannot solve: nothing is selected" << "Cannot mesh: No part open";
    QTest::newRow("nothing selected") << int(PlanNothing) << "nothing is selected" << "No solid part open. Select a part."
                                      << "Cannot solve: nothing is selected" << "Cannot mesh: No part open";
    // The line under Solve is empty here and in the meshing and solving rows, although Solve is
    // disabled in all three. These are states that pass without the user doing anything.
    QTest::newRow("measuring") << int(PlanMeasuring) << "the part is being measured"
                               << "plate.step is being measured; until it answers there is no box and no faces to hold "
                                  "or push on"
                               << "" << meshes;
    // Neither the material nor the support has been chosen at this point either, so the row also
    // fixes the order: a side without a face is reported before the required fields.
    QTest::newRow("no sides named") << int(PlanNoSides) << "a side with no face"
                                    << "Fixed: the engine named no faces for the part's sides, so this side cannot be "
                                       "chosen; pick a face in the viewport and take it with Fixed Support or Force"
                                    << "Cannot solve: a side with no face" << meshes;
    // A clause that begins with "Required:" is turned into an instruction on the line under Solve,
    // so "Required: Material" becomes "To solve, set the material." Other clauses follow "Cannot
    // solve: " unchanged.
    QTest::newRow("no material") << int(PlanNoMaterial) << "Required: Material" << "Required: Material"
                                 << "To solve, set the material." << meshes;
    QTest::newRow("no fixed support") << int(PlanNoFixed) << "Required: Fixed Support face"
                                      << "Required: Fixed Support face" << "To solve, set the fixed support face."
                                      << meshes;
    QTest::newRow("no load face") << int(PlanNoLoadFace) << "Required: Force or Pressure face"
                                  << "Required: Force or Pressure face" << "To solve, set the force or pressure face."
                                  << meshes;
    QTest::newRow("no load value") << int(PlanNoLoadValue) << "Required: load value" << "Required: load value"
                                   << "To solve, set the load value." << meshes;
    QTest::newRow("a name of blanks") << int(PlanNoName) << "the study has no name"
                                      << "the study has no name, and the record files are named after it"
                                      << "Cannot solve: the study has no name" << meshes;
    // An empty reason is what makes the study ready. The check below enables Solve on exactly that
    // condition.
    QTest::newRow("ready") << int(PlanReady) << "" << "" << "Ready to solve" << meshes;
    // Meshing and solving each block both buttons, and the two buttons word it differently: Solve
    // promises to use the mesh once it lands, while Mesh only says that gmsh is busy.
    QTest::newRow("meshing") << int(PlanMeshing) << "the part is being meshed"
                             << "gmsh is meshing the part for Mesh; Solve uses that mesh once it lands" << ""
                             << "Cannot mesh: gmsh is meshing the part now";
    QTest::newRow("solving") << int(PlanSolving) << "a study is running"
                             << "a study is running here; the engine's own lines below say how far it has got" << ""
                             << "Cannot mesh: a study is running";
    QTest::newRow("no engine") << int(PlanNoEngine) << "the engine is not beside this window"
                               << "the Kesk command line is not beside this window"
                               << "Cannot solve: the engine is not beside this window"
                               << "Cannot mesh: the Kesk command line is not beside this window";
  }
  // One reason feeds the long text, the state of the Solve button and its tip, so the test derives
  // the last two from it and needs no further columns for them.
  void whatKeepsSolveAndMeshFromRunning() {
    QFETCH(int, setup);
    QFETCH(QString, clause);
    QFETCH(QString, reason);
    QFETCH(QString, line);
    QFETCH(QString, mesh);
    QTemporaryDir folder;
    StudyPanel panel;
    // Nothing after this line may run the event loop. The measuring, meshing and solving rows
    // describe a run still in progress, and its answer would change what the panel says.
    QVERIFY(PlanPanelAt(panel, folder.path(), setup));
    QCOMPARE(panel.CannotShort(), clause);
    QCOMPARE(panel.CannotWhy(), reason);
    QCOMPARE(StudiesKit::ByHand<QLabel>(panel, "study.cannot")->text(), line);
    QCOMPARE(StudiesKit::ByHand<QPushButton>(panel, "study.run")->isEnabled(), reason.isEmpty());
    // The tip ends in exactly one full stop. "No solid part open. Select a part." already has its
    // own, while "Required: Material" gets one added and reads "Cannot solve: Required: Material."
    QCOMPARE(panel.findChild<QWidget*>("StudyRun")->toolTip(),
             reason.isEmpty() ? QString("writes the study beside the part and solves it")
             : reason.endsWith('.') ? "Cannot solve: " + reason
                                    : "Cannot solve: " + reason + ".");
    QCOMPARE(panel.findChild<QWidget*>("StudyMeshNow")->toolTip(), mesh);
    // Only a running solve can be given up. A mesh in progress leaves this button disabled.
    QCOMPARE(StudiesKit::ByHand<QPushButton>(panel, "study.give-up")->isEnabled(), setup == PlanSolving);
  }

  // A typed element size stays; the fitted one follows the box.
  void aTypedElementSizeStays() {
    QTemporaryDir folder;
    StudyPanel panel;
    auto* size = StudiesKit::ByHand<QDoubleSpinBox>(panel, "study.element-size");
    // The size is typed before there is a part, so the measurement that follows has its chance to
    // overwrite it. For this box the fitted size would be 2 mm.
    size->setValue(3.5);
    QVERIFY(PlanPanelAt(panel, folder.path(), PlanNoMaterial));
    QCOMPARE(size->value(), 3.5);
  }

  void theCostOfASolve_data() {
    QTest::addColumn<bool>("series");
    QTest::addColumn<int>("meshes");
    QTest::addColumn<int>("buckling");
    QTest::addColumn<int>("modal");
    QTest::addColumn<QString>("solves");
    QTest::addColumn<QString>("ceiling");
    // The mesh count is 3 but the series is off, so the count is ignored and one solve is
    // announced. The ceiling is 300 s for gmsh plus 300 s for CalculiX, 600 s in all.
    QTest::newRow("one mesh") << false << 3 << 0 << 0 << "1, at 4 mm elements, order 2" << "600 s";
    // The modes are added to the sentence with their own plural or singular, "2 buckling modes"
    // and "1 natural mode", and the ceiling stays at 600 s.
    QTest::newRow("one mesh and modes") << false << 3 << 2 << 1
                                        << "1, at 4 mm elements, order 2, + 2 buckling modes, + 1 natural mode" << "600 s";
    QTest::newRow("four meshes in the budget") << true << 4 << 0 << 0 << "4, from 4 mm elements, each finer by 1.5"
                                               << "900 s";
    // One buckling mode is asked for here, yet the expected sentence does not mention it: with a
    // series on, the text gives only the meshes, the starting size and the refinement.
    QTest::newRow("two meshes") << true << 2 << 1 << 0 << "2, from 4 mm elements, each finer by 1.5" << "600 s";
  }
  void theCostOfASolve() {
    QFETCH(bool, series);
    QFETCH(int, meshes);
    QFETCH(int, buckling);
    QFETCH(int, modal);
    QFETCH(QString, solves);
    QFETCH(QString, ceiling);
    // The panel gets no subject, so the 4 mm in the expected sentences is the size it starts with,
    // not one fitted to a part.
    StudyPanel panel;
    StudiesKit::ByHand<QCheckBox>(panel, "study.convergence")->setChecked(series);
    StudiesKit::ByHand<QSpinBox>(panel, "study.meshes")->setValue(meshes);
    StudiesKit::ByHand<QSpinBox>(panel, "study.buckling-modes")->setValue(buckling);
    StudiesKit::ByHand<QSpinBox>(panel, "study.natural-frequencies")->setValue(modal);
    // The figure is the second label found in the row, so a row needs at least two labels, and a
    // label put in ahead of the figure would shift what is read here.
    const auto value = [&panel](const char* row) { return panel.findChild<QWidget*>(row)->findChildren<QLabel*>().at(1); };
    QCOMPARE(value("StudyCostSolves")->text(), solves);
    QCOMPARE(value("StudyCostEngineCeiling")->text(), ceiling);
    QCOMPARE(panel.findChild<QWidget*>("StudyCostEngineCeiling")->toolTip(),
             series ? "300 s per mesher and per solve, 900 s for the series, whichever comes first; the 300 s is the "
                      "engine's own and fixed"
                    : "300 s for gmsh then 300 s for CalculiX; the 300 s is the engine's own and fixed");
    // A new panel knows no node limit, and without a part it has no file to name, so both rows say
    // so instead of showing a figure.
    QCOMPARE(value("StudyCostRefusedPast")->text(), QString("-"));
    QCOMPARE(value("StudyCostWrites")->text(), QString("No part selected"));
  }

  // The limit on a mesh's nodes is the engine's, stated as its refusal states it.
  void theNodeLimitIsTheEnginesOwn() {
    StudyPanel panel;
    // The label is looked up again on each call, so the second comparison reads what Settle left
    // there.
    const auto limit = [&panel] {
      return panel.findChild<QWidget*>("StudyCostRefusedPast")->findChildren<QLabel*>().at(1)->text();
    };
    QCOMPARE(limit(), QString("-"));
    // The refusal holds two node counts, the estimate of 7,600 and the limit of 3,000. The panel
    // must take the second one, and it shows it without the comma.
    panel.Settle(StudyPanel::Refused, "Element size 4.4 mm would mesh part.step into about 7,600 nodes, more than the "
                                      "3,000 a mesh may have here; an element size of 9.8 mm or more fits");
    QCOMPARE(limit(), QString("3000 nodes"));
  }

  // Case rows in use by the count; the rest say what the study asks for.
  void theCasesInUse_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("reasons");
    // The list has one sentence for each of the three case rows, in order, whatever the count.
    // Rows past the count say what the study asks for, with "1 case" in the singular.
    QTest::newRow("one") << 1
                         << QStringList{"case 1 of 1; the engine requires the name past one case",
                                        "this study asks for 1 case, so nothing here is written into the spec",
                                        "this study asks for 1 case, so nothing here is written into the spec"};
    QTest::newRow("two") << 2
                         << QStringList{"case 1 of 2; the engine requires the name past one case",
                                        "case 2 of 2; the engine requires the name past one case",
                                        "this study asks for 2 cases, so nothing here is written into the spec"};
    QTest::newRow("three") << 3
                           << QStringList{"case 1 of 3; the engine requires the name past one case",
                                          "case 2 of 3; the engine requires the name past one case",
                                          "case 3 of 3; the engine requires the name past one case"};
  }
  void theCasesInUse() {
    QFETCH(int, count);
    QFETCH(QStringList, reasons);
    StudyPanel panel;
    StudiesKit::ByHand<QSpinBox>(panel, "study.load-cases")->setValue(count);
    // Widget names count the cases from 1 and the list counts from 0, hence k - 1. With a count of
    // 2, rows 1 and 2 accept a force and row 3 is disabled.
    for (int k = 1; k <= 3; ++k) {
      QCOMPARE(panel.findChild<QWidget*>(QString("StudyCase%1").arg(k))->toolTip(), reasons[k - 1]);
      QCOMPARE(StudiesKit::ByHand<QWidget>(panel, QString("study.case-%1.fy").arg(k))->isEnabled(), k <= count);
    }
    // The plan carries as many cases as the count says, even though no force was typed into any of
    // them here.
    QCOMPARE(panel.PlanNow().loadCases.size(), count);
  }

  // Only the rows of the load chosen are shown, and a row of another load asked for is
  // stood for by the load kind's row, where that load is chosen.
  void onlyTheChosenLoadsRowsShow_data() {
    // The kind is the index in the load chooser. The hidden list keeps the order of the rows list
    // in the test, and shownFor has one entry for each of those rows, hidden or not.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("shownFor");
    // A force uses none of the three rows, so each of them is answered with the load kind's row,
    // the place where the user could switch to the load that needs it.
    QTest::newRow("a force") << 0 << QStringList{"StudyPressureRow", "StudyCouplingRef", "StudyMoment"}
                             << QStringList{"StudyLoadKind", "StudyLoadKind", "StudyLoadKind"};
    QTest::newRow("a pressure") << 1 << QStringList{"StudyCouplingRef", "StudyMoment"}
                                << QStringList{"StudyPressureRow", "StudyLoadKind", "StudyLoadKind"};
    QTest::newRow("a coupling") << 2 << QStringList{"StudyPressureRow"}
                                << QStringList{"StudyLoadKind", "StudyCouplingRef", "StudyMoment"};
  }
  void onlyTheChosenLoadsRowsShow() {
    QFETCH(int, kind);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, shownFor);
    StudyPanel panel;
    auto* chooser = StudiesKit::ByHand<QComboBox>(panel, "study.load-kind");
    // From another kind, so that the rows are set again by the change.
    chooser->setCurrentIndex((kind + 1) % 3);
    // A combo box sends no change signal when it is given the index it already holds, so the
    // detour guarantees a real change. For kind 2 the detour goes through index 0.
    chooser->setCurrentIndex(kind);
    const QStringList rows{"StudyPressureRow", "StudyCouplingRef", "StudyMoment"};
    QStringList hiddenNow;
    QStringList shownForNow;
    for (const QString& row : rows) {
      // The panel is never shown in this test, so isVisible would be false for every row. isHidden
      // tells only whether the row itself was hidden.
      if (panel.findChild<QWidget*>(row)->isHidden()) hiddenNow << row;
      shownForNow << panel.RowShownFor(row);
    }
    QCOMPARE(hiddenNow, hidden);
    QCOMPARE(shownForNow, shownFor);
    // A row that does not depend on the kind of load stands for itself under all three kinds.
    QCOMPARE(panel.RowShownFor("StudyLoadFace"), QString("StudyLoadFace"));
  }

  // The rows that matter only in some setups follow the load kind and the analyses.
  void theRowsInUse() {
    // One panel goes through all the changes in turn, so each check relies on the settings left by
    // the lines above it, and moving a block can change the reason that is expected.
    StudyPanel panel;
    auto* kind = StudiesKit::ByHand<QComboBox>(panel, "study.load-kind");
    auto* count = StudiesKit::ByHand<QSpinBox>(panel, "study.load-cases");
    const auto reason = [&panel](const char* row) { return panel.findChild<QWidget*>(row)->toolTip(); };
    // Three cases are set first so that the switch to a pressure has something to reduce: it
    // forces the count to 1 and locks it.
    count->setValue(3);
    kind->setCurrentIndex(1);
    QCOMPARE(count->value(), 1);
    QVERIFY(!count->isEnabled());
    QVERIFY(!StudiesKit::ByHand<QWidget>(panel, "study.case-1.fz")->isEnabled());
    QVERIFY(StudiesKit::ByHand<QWidget>(panel, "study.pressure")->isEnabled());
    QCOMPARE(reason("StudyCase1"), QString("Pressure carries no force; case 1 force is not used."));
    QCOMPARE(reason("StudyCaseCount"), QString("Pressure is a single load case."));
    QCOMPARE(reason("StudyMoment"), QString("Not used: the load is a pressure."));
    // A remote force is also a single case, but unlike a pressure it uses the force fields of case
    // 1, together with the moment.
    kind->setCurrentIndex(2);
    QCOMPARE(reason("StudyCaseCount"), QString("Remote force is a single load case."));
    QVERIFY(StudiesKit::ByHand<QWidget>(panel, "study.case-1.fz")->isEnabled());
    QVERIFY(StudiesKit::ByHand<QWidget>(panel, "study.moment-x")->isEnabled());
    QVERIFY(!StudiesKit::ByHand<QWidget>(panel, "study.pressure")->isEnabled());
    kind->setCurrentIndex(0);
    QVERIFY(count->isEnabled());
    // Going back to a plain force unlocks the count but does not bring back the earlier 3.
    QCOMPARE(count->value(), 1);
    QCOMPARE(reason("StudyPressureRow"), QString("Not used: the load is a force."));

    auto* sweep = StudiesKit::ByHand<QCheckBox>(panel, "study.harmonic");
    // The box is ticked from code while it is disabled, since no natural modes are requested. The
    // tick is kept, but the plan leaves the sweep out.
    sweep->setChecked(true);
    QVERIFY(!sweep->isEnabled());
    QCOMPARE(reason("StudyHarmonicRange"), QString("Not used: no natural modes requested."));
    QVERIFY(!panel.PlanNow().harmonic);
    // With modes requested, the tick kept from before takes effect without being set again.
    StudiesKit::ByHand<QSpinBox>(panel, "study.natural-frequencies")->setValue(3);
    QVERIFY(panel.PlanNow().harmonic);
    QCOMPARE(reason("StudyDampingRow"), QString("Viscous damping ratio applied to every mode."));
    // The modes are still there, so the reason now names the sweep being off. Without modes, their
    // absence was the reason given.
    sweep->setChecked(false);
    QCOMPARE(reason("StudyHarmonicForce"), QString("Not used: frequency sweep is off."));

    StudiesKit::ByHand<QCheckBox>(panel, "study.fatigue")->setChecked(true);
    StudiesKit::ByHand<QComboBox>(panel, "study.fatigue-loading")->setCurrentIndex(1);
    QVERIFY(!StudiesKit::ByHand<QWidget>(panel, "study.stress-ratio")->isEnabled());
    QCOMPARE(reason("StudyStressRatioRow"), QString("Not used: zero-to-max defines its own ratio."));
    QCOMPARE(reason("StudySn"), QString("Life from the endurance limit only."));

    // The same sentence serves the series heading and the settled row. It is checked again after
    // the series has been switched on and off, which shows that the row goes back to it.
    const QString oneMesh = "one mesh, so there is no series for these to be about and nothing here reaches the spec";
    QCOMPARE(reason("StudySeries"), oneMesh);
    StudiesKit::ByHand<QCheckBox>(panel, "study.convergence")->setChecked(true);
    QCOMPARE(reason("StudySettled"),
             QString("settled is the largest relative move at the last refinement, and it does not make a number "
                     "correct; a series out of budget keeps the meshes that solved"));
    StudiesKit::ByHand<QCheckBox>(panel, "study.convergence")->setChecked(false);
    QCOMPARE(reason("StudySettled"), oneMesh);
    // Plasticity and gravity were never touched here, so these two lines also fix how a new panel
    // starts.
    QCOMPARE(reason("StudyCurve"), QString("Not used: plasticity is off; the study is linear elastic."));
    QCOMPARE(reason("StudyGravityDir"), QString("Not used: gravity is zero."));
  }

  // The Load step names a force along an axis only when it lies along one.
  void theLoadInTheSteps_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<QString>("load");
    // A single component that is not zero gives both the axis and its sign, so -250 along Z reads
    // "250 N -Z".
    QTest::newRow("down") << 0.0 << 0.0 << -250.0 << "Force: 250 N -Z at Face 2";
    // The size is the length of the vector, the root of 9 + 16, which is 5 N. With two components
    // in play no axis is named.
    QTest::newRow("slanted") << 3.0 << 4.0 << 0.0 << "Force: 5 N at Face 2";
    QTest::newRow("small, along x") << 0.1 << 0.0 << 0.0 << "Force: 0.1 N +X at Face 2";
    // The length is the root of 8, shown as 2.828 N. Two components of equal size must not lead to
    // one of them being named as the axis.
    QTest::newRow("two equal parts") << 2.0 << -2.0 << 0.0 << "Force: 2.828 N at Face 2";
  }
  void theLoadInTheSteps() {
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(QString, load);
    QTemporaryDir folder;
    StudyPanel panel;
    // The part is measured but nothing has been marked as chosen, so the force and the support
    // place come only from the two calls below.
    QVERIFY(PlanPanelAt(panel, folder.path(), PlanNoMaterial));
    panel.SetForce({x, y, z}, "Face 2");
    panel.SetHeldPlace("Face 5");
    const StrengthStepFacts facts = panel.StepFactsNow(QString(), false);
    QCOMPARE(facts.load, load);
    QCOMPARE(facts.fixed, QString("Fixed: Face 5"));
    QCOMPARE(facts.material, QString("E 210000 MPa, yield 250 MPa"));
    // Figures given a name read by it.
    QString reason;
    // The spaces around the name are dropped, as the comparison with "Steel" below shows.
    QVERIFY2(panel.SetControl("StudyMaterialName", " Steel ", reason), qPrintable(reason));
    QCOMPARE(panel.StepFactsNow(QString(), false).material, QString("Steel"));
    // The steps shown follow the name as it is typed, and go back to the figures without one.
    auto* name = StudiesKit::ByHand<QLineEdit>(panel, "study.material-name");
    QVERIFY(name);
    name->setText("Mild steel");
    // Entry 1 is the second step, its detail set off by two spaces. QList::value gives an empty
    // string when the list is too short, so the check fails cleanly instead of reading past the
    // end.
    QVERIFY2(panel.StepsSaid().value(1).endsWith("  Mild steel"), qPrintable(panel.StepsSaid().value(1)));
    name->clear();
    QVERIFY2(panel.StepsSaid().value(1).endsWith("  E 210000 MPa, yield 250 MPa"),
             qPrintable(panel.StepsSaid().value(1)));
  }

  // An opened stress record of the subject part fills the steps nobody chose.
  void anOpenedRecordFillsTheSteps() {
    QTemporaryDir folder;
    StudyPanel panel;
    QVERIFY(PlanPanelAt(panel, folder.path(), PlanNoMaterial));
    StudyRecord record;
    // The folder is not the subject's, and the record is still taken as belonging to it, so the
    // file name decides. "other.step" further down is turned away.
    record.of.path = "elsewhere/plate.step";
    StudyMaterialRow row;
    row.material.name = "Steel-S235";
    record.materials = {row};
    record.restraint.nodeCount = 40;
    StudyRestraintRegion region;
    region.holds = {"x", "y"};
    record.restraint.regions = {region};
    record.hasLoad = true;
    record.load.hasPressure = true;
    record.load.pressure.pressureMPa = 1.5;
    record.mesh.nodes = 100;
    record.mesh.elements = 50;
    panel.ShowOpenedRecord(record);
    StrengthStepFacts facts = panel.StepFactsNow(QString(), false);
    QCOMPARE(facts.material, QString("Steel S235"));
    QCOMPARE(facts.fixed, QString("Fixed: 40 nodes, holds x, y"));
    QCOMPARE(facts.load, QString("1.5 MPa"));
    QCOMPARE(facts.meshSaid, QString("100 nodes, 50 elements"));
    // Steps filled from the record count as chosen too, although nobody chose anything in this
    // panel.
    QVERIFY(facts.materialChosen && facts.fixedChosen && facts.loadChosen);
    // A record of another part says nothing of this one.
    record.of.path = "other.step";
    panel.ShowOpenedRecord(record);
    facts = panel.StepFactsNow(QString(), false);
    QVERIFY(!facts.materialChosen);
    QCOMPARE(facts.meshSaid, QString());
    // A typed material and the load are said with their figures in the person's units.
    record.of.path = "elsewhere/plate.step";
    // With no material rows left, the panel falls back on the record's single material and, as
    // that has no name, gives its figures.
    record.materials.clear();
    record.material.hasModulus = true;
    record.material.youngsModulusMPa = 200000;
    record.material.hasYield = true;
    record.material.yieldMPa = 250;
    // This setting belongs to the whole process. It is put back before the comparisons because a
    // failing QCOMPARE returns at once and would leave inches in force for the tests that follow.
    Figures::Now().system = Figures::System::Inches;
    panel.ShowOpenedRecord(record);
    facts = panel.StepFactsNow(QString(), false);
    Figures::Now() = Figures::Setting();
    // One MPa is about 145.038 psi. 200000 MPa comes to about 29,007,500 and is shown as
    // 29,010,000, and 250 MPa comes to about 36,259 and is shown as 36,260. The load keeps more
    // digits: 1.5 MPa gives 217.557 psi.
    QCOMPARE(facts.material, QString("E 29,010,000 psi, yield 36,260 psi"));
    QCOMPARE(facts.load, QString("217.557 psi"));
  }

  // The Mesh step of an opened result says the mesh the engine solved on, at the size
  // it meshed at, never the size the box came to hold (fitted to the part, 2 mm here): a
  // box that holds another size is the next solve's, and the mesh solved is out of date.
  void theMeshStepIsTheMeshTheResultSolvedOn_data() {
    QTest::addColumn<bool>("partInHand");
    QTest::addColumn<double>("meshedMm");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("detail");
    // Without a part in hand there is no next solve to compare with, so a mesh made at 4 mm is
    // simply done.
    QTest::newRow("saved result alone") << false << 4.0 << int(StudyStep::Done)
                                        << "6500 nodes, 3962 elements (4 mm elements, order 2)";
    QTest::newRow("meshed at the box's size") << true << 2.0 << int(StudyStep::Done)
                                              << "6500 nodes, 3962 elements (2 mm elements, order 2)";
    // The box holds 2 mm and the mesh was made at 4 mm, so the step drops from Done to Optional.
    // Its text gives the size of the next solve first, then the size the old mesh was made with.
    QTest::newRow("box holds another size")
        << true << 4.0 << int(StudyStep::Optional)
        << "2 mm elements, order 2. Mesh is out of date (made with 4 mm, order 2).";
  }
  void theMeshStepIsTheMeshTheResultSolvedOn() {
    QFETCH(bool, partInHand);
    QFETCH(double, meshedMm);
    QFETCH(int, state);
    QFETCH(QString, detail);
    QTemporaryDir folder;
    StudyPanel panel;
    QVERIFY(PlanPanelAt(panel, folder.path(), PlanReady));
    // The panel was made ready with a part before this, so the part is really taken away here and
    // not just missing from the start.
    if (!partInHand) panel.SetSubject(QString(), "this tab shows a saved result", true);
    StudyRecord record;
    record.of.path = "plate.step";
    record.mesh.nodes = 6500;
    record.mesh.elements = 3962;
    record.mesh.sizeMm = meshedMm;
    record.mesh.order = 2;
    panel.ShowOpenedRecord(record);
    const QList<StudyStep> steps = StrengthSteps(panel.StepFactsNow(QString(), false));
    // The step is found by its title, so the test does not depend on its position. The check below
    // must come before the iterator is used, because a missing title gives cend.
    const auto mesh = std::find_if(steps.cbegin(), steps.cend(), [](const StudyStep& step) { return step.title == "Mesh"; });
    QVERIFY(mesh != steps.cend());
    QCOMPARE(mesh->detail, detail);
    QCOMPARE(mesh->state, state);
  }

  // A saved result's tab has no part in hand: its steps are the record's, though the part
  // in hand before had its material, support and load chosen.
  void aSavedResultAloneFillsItsSteps() {
    QTemporaryDir folder;
    StudyPanel panel;
    // Starting from a ready panel matters: its own material, support and load are marked as chosen
    // and must still give way to the record's.
    QVERIFY(PlanPanelAt(panel, folder.path(), PlanReady));
    panel.SetSubject(QString(), "this tab shows a saved result", true);
    StudyRecord record;
    record.of.path = "plate.step";
    StudyMaterialRow row;
    row.material.name = "Steel-S235";
    record.materials = {row};
    record.restraint.nodeCount = 502;
    record.hasLoad = true;
    // Only the force asked for is set, with no place, so the step gives its size alone. The
    // support has no regions either, and so its text ends after the node count.
    record.load.askedForceN = {2000, 0, 0};
    panel.ShowOpenedRecord(record);
    const StrengthStepFacts facts = panel.StepFactsNow(QString(), false);
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // lists at their commas into further macro arguments.
    QCOMPARE((QStringList{facts.material, facts.fixed, facts.load}),
             (QStringList{"Steel S235", "Fixed: 502 nodes", "Force: 2000 N"}));
  }

  // A saved result names its material as the part's tab names the card: the chooser's
  // name, not the library's id the record keeps.
  void aSavedResultNamesItsCardAsTheChooserDoes_data() {
    QTest::addColumn<QStringList>("cards");
    QTest::addColumn<QString>("shown");
    // The hyphen between the material and its grade becomes a space. In the last row
    // "Aluminium-6061-T6" loses only its first hyphen, so the change must not touch the one inside
    // the grade.
    QTest::newRow("library id") << QStringList{"Steel-S235"} << "Steel S235";
    // The chooser's name cannot be formed from this id by changing its punctuation: the material's
    // name and the standard have to be looked up.
    QTest::newRow("structural grade") << QStringList{"std:S355JR"} << "Steel S355JR (EN 10025-2)";
    QTest::newRow("a name in words") << QStringList{"Aluminium 6061-T6"} << "Aluminium 6061-T6";
    QTest::newRow("two bodies") << QStringList{"Aluminium-6061-T6", "Steel-S235"}
                                << "Aluminium 6061-T6, Steel S235";
  }

  void aSavedResultNamesItsCardAsTheChooserDoes() {
    QFETCH(QStringList, cards);
    QFETCH(QString, shown);
    QTemporaryDir folder;
    StudyPanel panel;
    QVERIFY(PlanPanelAt(panel, folder.path(), PlanReady));
    panel.SetSubject(QString(), "this tab shows a saved result", true);
    StudyRecord record;
    record.of.path = "plate.step";
    // One row is added for each card, and the names are joined with a comma in the order of the
    // rows.
    for (const QString& card : cards) {
      StudyMaterialRow row;
      row.material.name = card;
      record.materials << row;
    }
    panel.ShowOpenedRecord(record);
    QCOMPARE(panel.StepFactsNow(QString(), false).material, shown);
  }

  // The spec beside the part: the bare file name, faces by token and by side, a pin's axis,
  // three cases from a count asked as five, and a hardening curve cut at its bad point.
  void theSpecWrittenBesideThePart() {
    QTemporaryDir folder;
    const QString part = folder.filePath("bracket.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    panel.SetSubject(part, QString());
    QTRY_VERIFY(panel.Measured());
    QString reason;
    QVERIFY(panel.TakeFace("restraint", "face:f5", "Face5", {0, 5, 2.5}, reason));
    // The axis is passed before the point, while the spec writes the point as atMm and then the
    // axis. A pin holds the radial and axial directions.
    panel.SetSupportKind("pin", {0, 0, 1}, {1, 2, 3});
    // A count of 5 is refused with false and still has an effect: it is cut to 3, as the three
    // cases in the expected spec show.
    QVERIFY(!panel.SetControl("StudyCaseCount", "5", reason));
    // This is the only force typed here. The first case keeps the 200 N downwards that the panel
    // starts with, and the third stays at zero.
    QVERIFY(panel.SetControl("StudyCase2Fx", "50", reason));
    QVERIFY(panel.SetControl("StudyYoungs", "210000", reason));
    QVERIFY(panel.SetControl("StudyPlasticOn", "on", reason));
    // The semicolon parts the points. The first is a full pair, while "250" has a stress but no
    // strain, and the empty piece after the last semicolon is not reported.
    QVERIFY(panel.SetControl("StudyCurve", "200 0.001; 250;", reason));
    const QString curve = "hardening curve point 2, \"250\", is not a true stress and a plastic strain";
    QCOMPARE(panel.CannotWhy(), curve);
    QCOMPARE(panel.CannotShort(), QString("hardening curve point 2"));
    QString where;
    QString file;
    QString operand;
    // The spec can be written while the panel still says why it cannot solve. The curve then holds
    // just the points before the bad one, here the pair 200 and 0.001.
    QVERIFY2(panel.WriteSpecBeside(where, file, operand, reason), qPrintable(reason));
    QCOMPARE(where, folder.path());
    QCOMPARE(file, QString("bracket.study.json"));
    // The comparison is between parsed objects, so spacing and the order of keys do not matter,
    // but the order inside arrays does. The load's face:f6 was never picked here: it comes from
    // the side the panel starts with.
    const QJsonObject golden = QJsonDocument::fromJson(R"({
      "name": "bracket", "of": "bracket.step",
      "material": {"youngsModulusMPa": 210000, "poissonsRatio": 0.3, "yieldMPa": 250},
      "restraint": {"kind": "face", "faces": ["face:f5"], "holds": ["radial", "axial"],
                    "about": {"atMm": [1, 2, 3], "axis": [0, 0, 1]}},
      "loadCases": [
        {"name": "lifting", "kind": "face", "faces": ["face:f6"], "forceN": [0, 0, -200]},
        {"name": "braking", "kind": "face", "faces": ["face:f6"], "forceN": [50, 0, 0]},
        {"name": "cornering", "kind": "face", "faces": ["face:f6"], "forceN": [0, 0, 0]}],
      "meshSizeMm": 2, "elementOrder": 2,
      "plastic": {"curve": [[200, 0.001]]}})")
                                   .object();
    QCOMPARE(PlanFileIn(folder.filePath(file)), golden);
    // The spec in memory names the part by its full path, and only the one written to disk has the
    // bare file name.
    QCOMPARE(panel.SpecNow().value("of").toString(), part);
  }

  void namesThatCannotBeFiles_data() {
    QTest::addColumn<QString>("name");
    // The rows break different parts of the rule: this one begins with a dot and holds a slash,
    // the next is an absolute path, and the last begins with a hyphen.
    QTest::newRow("up a folder") << "../x";
    QTest::newRow("a path") << "/tmp/x";
    QTest::newRow("an option") << "-x";
  }
  void namesThatCannotBeFiles() {
    QFETCH(QString, name);
    QTemporaryDir folder;
    StudyPanel panel;
    // The part file is never created. The name is refused all the same, so the folder must still
    // be empty at the end.
    panel.SetSubject(folder.filePath("bracket.step"), QString());
    StudiesKit::ByHand<QLineEdit>(panel, "study.named")->setText(name);
    QString where;
    QString file;
    QString operand;
    QString why;
    QVERIFY(!panel.WriteSpecBeside(where, file, operand, why));
    QCOMPARE(why, QString("\"%1\" cannot be a file name: a name is one part of a path, not empty, not \".\" or "
                          "\"..\", holds no \"/\" or \"\\\" and begins with neither \"-\" nor \".\"")
                      .arg(name));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
  }

  // A write that fails leaves the spec that was there whole: with a name this long the
  // spec fits the folder and its scratch file beside it does not.
  void aFailedWriteKeepsTheOldSpec() {
    QTemporaryDir folder;
    // With ".study.json" the file name has 251 characters, which fits the usual limit of 255. A
    // scratch name made longer than that by a suffix no longer fits, so the write fails before the
    // old file is replaced.
    const QString name(240, QLatin1Char('n'));
    QFile old(folder.filePath(name + ".study.json"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("{\"name\": \"the old one\"}");
    // Closing the file puts the old text on disk before the panel tries to write there.
    old.close();
    StudyPanel panel;
    panel.SetSubject(folder.filePath("bracket.step"), QString());
    StudiesKit::ByHand<QLineEdit>(panel, "study.named")->setText(name);
    QString where;
    QString file;
    QString operand;
    QString why;
    QVERIFY(!panel.WriteSpecBeside(where, file, operand, why));
    QVERIFY2(why.startsWith(QString("Cannot save %1.study.json: ").arg(name)), qPrintable(why));
    QCOMPARE(PlanFileIn(old.fileName()), QJsonObject({{"name", "the old one"}}));
    // The single entry shows that the failed attempt left no scratch file behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{name + ".study.json"});
  }
};

// The test class has Q_OBJECT inside a .cpp file, so the code moc generates for it is included
// below, where the class is already defined.
KESK_TEST(StudyPanelPlanTest)
#include "StudyPanelPlanTest.moc"
