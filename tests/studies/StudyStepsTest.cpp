/*
 * Checks the words a study panel shows: its six numbered steps, the element size proposed for a
 * part, and the progress line. The step tests each start from a filled set of facts, change what
 * the row's number asks for, pass it to ThermalSteps or StrengthSteps, and compare the steps
 * flattened to text. The size and progress tests hand real widgets to the functions under test and
 * read back their value, text, tooltip or colour. The units setting is shared by the whole
 * process, so the test that switches it to inches also puts it back.
 */
#include "KeskTest.h"

#include "common/Figures.h"
#include "studies/StudySteps.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QTest>

namespace {

// Flattens each step to one string, so that a failed comparison shows the words that differ. The
// reason follows " / " only when the step has one: a step with none ends at its text, as in "6
// Solve  ready  Ready".
QStringList StepsSaidOf(const QList<StudyStep>& steps) {
  QStringList lines;
  // Steps are indexed from 0 but numbered from 1, so the step at index 4 reads "5  Mesh".
  for (qsizetype i = 0; i < steps.size(); ++i)
    lines.append(StudyStepText(int(i) + 1, steps[i]) + (steps[i].why.isEmpty() ? QString() : " / " + steps[i].why));
  return lines;
}

// The facts of a study ready to solve, which the Strength rows then spoil one way at a time. The
// flags for a chosen material and support are left at their defaults, which count as chosen; the
// size's flag is left too, and that one counts as not chosen, so the mesh step says "Default,".
StrengthStepFacts StepsFacts() {
  StrengthStepFacts facts;
  // Two dots, to show that only the last suffix is dropped: the part step reads "bracket.main".
  facts.part = "bracket.main.step";
  facts.material = "Steel-S235";
  facts.fixed = "the -x side, 1 face at x = 0 mm";
  facts.load = "0, 0, -200 N on the +x side";
  facts.elementSizeMm = 4;
  facts.order = "2";
  return facts;
}

}  // namespace

// The Strength steps from the panel's facts, the element size proposed from the box,
// and the progress line beside Solve.
class StudyStepsTest : public QObject {
  Q_OBJECT

 private slots:
  // The Thermal steps from the thermal panel's facts: a boundary or load joined, none of
  // them, a mesh made and out of date, and a solve running over needed steps.
  void thermalSteps_data() {
    // Column names and types must match the QFETCH lines of the test, which runs once for each
    // row. The number picks the edit made there to the starting facts.
    QTest::addColumn<int>("change");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("a boundary, no loads, no mesh yet")
        << 0
        << QStringList{"1  Part  done  plate", "2  Material  done  Copper",
                       "3  Thermal Boundary Conditions  done  Default: Temperature 20 C on the -x side",
                       "4  Thermal Loads  optional  None / Heat Source or Heat Flux face",
                       "5  Mesh  optional  Default, 0.25 mm elements, order 2 / Created when Solve runs",
                       "6  Solve  ready  Ready"};
    // Several boundaries or loads share one step, joined by "; ". No step here is needed, so Solve
    // gives the blocking reason in its own words.
    QTest::newRow("two boundaries, two loads, a mesh held")
        << 1
        << QStringList{"1  Part  done  plate", "2  Material  done  Copper",
                       "3  Thermal Boundary Conditions  done  Default: Temperature 20 C on the -x side; Convection: "
                       "ambient temperature 20 C, heat transfer coefficient 500 W/m2/K, on the +x side",
                       "4  Thermal Loads  done  -5 W into the +z side; 100 W/m2 through the -z side",
                       "5  Mesh  done  1,200 nodes (0.25 mm elements, order 2)", "6  Solve  needed  the study has no name"};
    // Material and boundaries are both missing, yet Solve names only Material, the earlier of the
    // two. A mesh out of date counts as optional, not needed, and its line tells the present size
    // from the one it was made with.
    QTest::newRow("nothing set, the mesh out of date")
        << 2
        << QStringList{"1  Part  done  plate", "2  Material  needed  Not assigned / Required: Material",
                       "3  Thermal Boundary Conditions  needed  Not set / Required: Temperature or Convection face",
                       "4  Thermal Loads  optional  None / Heat Source or Heat Flux face",
                       "5  Mesh  optional  0.25 mm elements, order 2. Mesh is out of date (made with 4 mm, order 1).",
                       "6  Solve  needed  Needs Material"};
    // Running outranks needed: three steps still lack something, but Solve says only that it runs.
    // The part step gives the caller's own reason in place of the plain "No part open" of the
    // Strength rows.
    QTest::newRow("no part, solving") << 3
                                      << QStringList{"1  Part  needed  nothing with a solid behind it is open",
                                                     "2  Material  needed  Not assigned / Required: Material",
                                                     "3  Thermal Boundary Conditions  needed  Not set / Required: "
                                                     "Temperature or Convection face",
                                                     "4  Thermal Loads  optional  None / Heat Source or Heat Flux face",
                                                     "5  Mesh  running  0.25 mm elements, order 2; meshing now",
                                                     "6  Solve  running"};
  }
  void thermalSteps() {
    QFETCH(int, change);
    QFETCH(QStringList, said);
    // Built afresh for each row, so no edit carries over to the next.
    ThermalStepFacts facts;
    facts.part = "plate.step";
    facts.material = "Copper";
    facts.boundaries = {"Default: Temperature 20 C on the -x side"};
    facts.elementSizeMm = 0.25;
    facts.order = "2";
    if (change == 1) {
      facts.boundaries.append(
          "Convection: ambient temperature 20 C, heat transfer coefficient 500 W/m2/K, on the +x side");
      facts.loads = {"-5 W into the +z side", "100 W/m2 through the -z side"};
      facts.meshSaid = "1,200 nodes";
      facts.blocked = "the study has no name";
    }
    if (change == 2) {
      facts.material.clear();
      facts.boundaries.clear();
      // The node count stays set beside the stale flag, to show that an outdated mesh is not
      // reported by its count: "1,200 nodes" is absent from the expected line.
      facts.meshSaid = "1,200 nodes";
      facts.meshMadeWith = "4 mm, order 1";
      facts.meshStale = true;
    }
    if (change == 3) {
      facts.part.clear();
      facts.whyNoPart = "nothing with a solid behind it is open";
      facts.material.clear();
      facts.boundaries.clear();
      facts.meshing = true;
      facts.solving = true;
    }
    QCOMPARE(StepsSaidOf(ThermalSteps(facts)), said);
  }

  // The element size in the mesh step is in the person's units, the round default saying the figure it is.
  void theMeshStepInInches() {
    StrengthStepFacts facts = StepsFacts();
    // Changes the units for the whole process. 4 mm over 25.4 is 0.15748, shown as 0.1575 in.
    Figures::Now().system = Figures::System::Inches;
    const QStringList said = StepsSaidOf(StrengthSteps(facts));
    // Put back before the comparison, because a failing QCOMPARE returns at once and would leave
    // inches set for whatever runs next.
    Figures::Now() = Figures::Setting();
    // value(4) gives an empty string if the list is too short, so a missing step fails the
    // comparison and does not stop the run on a bad index.
    QCOMPARE(said.value(4), QString("5  Mesh  optional  Default, 0.1575 in (4 mm) elements, order 2 / Created when Solve runs"));
  }

  void strengthSteps_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<QStringList>("said");
    // Shared by the rows whose edits leave the mesh facts alone.
    const QString mesh = "5  Mesh  optional  Default, 4 mm elements, order 2 / Created when Solve runs";
    QTest::newRow("all chosen") << 0
                                << QStringList{"1  Part  done  bracket.main",
                                               "2  Material  done  Steel-S235",
                                               "3  Fixed  done  the -x side, 1 face at x = 0 mm",
                                               "4  Load  done  0, 0, -200 N on the +x side", mesh, "6  Solve  ready  Ready"};
    // A material or support that is only proposed still counts as needed, and its reason names the
    // proposal. The load has no such default, so its reason holds the requirement alone.
    QTest::newRow("defaults not chosen")
        << 1
        << QStringList{"1  Part  done  bracket.main",
                       "2  Material  needed  Not assigned / Default Steel-S235. Required: Material",
                       "3  Fixed  needed  Not set / Default the -x side, 1 face at x = 0 mm. Required: Fixed Support face",
                       "4  Load  needed  Not set / Required: Force or Pressure face", mesh, "6  Solve  needed  Needs Material"};
    QTest::newRow("no part") << 2
                             << QStringList{"1  Part  needed  No part open",
                                            "2  Material  done  Steel-S235",
                                            "3  Fixed  done  the -x side, 1 face at x = 0 mm",
                                            "4  Load  done  0, 0, -200 N on the +x side", mesh,
                                            "6  Solve  needed  Needs Part"};
    // The blocking reason set here speaks of Material, but Solve says "Needs Mesh": a step that is
    // itself needed comes before the caller's reason.
    QTest::newRow("no size, a short reason") << 3
                                             << QStringList{"1  Part  done  bracket.main", "2  Material  done  Steel-S235",
                                                            "3  Fixed  done  the -x side, 1 face at x = 0 mm",
                                                            "4  Load  done  0, 0, -200 N on the +x side",
                                                            "5  Mesh  needed  No element size", "6  Solve  needed  Needs Mesh"};
    QTest::newRow("a stale mesh, solving") << 4
                                           << QStringList{"1  Part  done  bracket.main", "2  Material  done  Steel-S235",
                                                          "3  Fixed  done  the -x side, 1 face at x = 0 mm",
                                                          "4  Load  done  0, 0, -200 N on the +x side",
                                                          "5  Mesh  optional  4 mm elements, order 2. Mesh is out of date "
                                                          "(made with 5 mm, order 2).",
                                                          "6  Solve  running"};
    // With every step met, the caller's blocking reason is shown as it stands, and a mesh held
    // reads done with its count first.
    QTest::newRow("a mesh held, blocked") << 5
                                          << QStringList{"1  Part  done  bracket.main", "2  Material  done  Steel-S235",
                                                         "3  Fixed  done  the -x side, 1 face at x = 0 mm",
                                                         "4  Load  done  0, 0, -200 N on the +x side",
                                                         "5  Mesh  done  135 nodes (4 mm elements, order 2)",
                                                         "6  Solve  needed  the study has no name"};
    // Here and in the next row the load text is empty as in "defaults not chosen", but what the
    // load lacks is given, so the step says "No load value" or "No load direction" and not "Not
    // set".
    QTest::newRow("load faces without a value")
        << 6
        << QStringList{"1  Part  done  bracket.main", "2  Material  done  Steel-S235",
                       "3  Fixed  done  the -x side, 1 face at x = 0 mm",
                       "4  Load  needed  No load value / Required: load value", mesh, "6  Solve  needed  Needs Load"};
    QTest::newRow("load faces without a direction")
        << 7
        << QStringList{"1  Part  done  bracket.main", "2  Material  done  Steel-S235",
                       "3  Fixed  done  the -x side, 1 face at x = 0 mm",
                       "4  Load  needed  No load direction / A curved face has no single normal. Choose an axis.",
                       mesh, "6  Solve  needed  Needs Load"};
    // A size someone typed, or the study's file gave, is no default.
    QTest::newRow("a chosen size, no mesh yet")
        << 8
        << QStringList{"1  Part  done  bracket.main", "2  Material  done  Steel-S235",
                       "3  Fixed  done  the -x side, 1 face at x = 0 mm", "4  Load  done  0, 0, -200 N on the +x side",
                       "5  Mesh  optional  4 mm elements, order 2 / Created when Solve runs", "6  Solve  ready  Ready"};
  }
  void strengthSteps() {
    QFETCH(int, change);
    QFETCH(QStringList, said);
    StrengthStepFacts facts = StepsFacts();
    if (change == 1) {
      // Only the flag drops; the material's name stays in the facts, which lets the reason offer
      // it as the default.
      facts.materialChosen = false;
      facts.fixedChosen = false;
      facts.load.clear();
    } else if (change == 2) {
      facts.part.clear();
    } else if (change == 3) {
      facts.elementSizeMm = 0;
      facts.blocked = "Required: Material";
    } else if (change == 4) {
      facts.meshSaid = "135 nodes";
      facts.meshMadeWith = "5 mm, order 2";
      facts.meshStale = true;
      facts.solving = true;
    } else if (change == 5) {
      facts.meshSaid = "135 nodes";
      facts.blocked = "the study has no name";
    } else if (change == 6) {
      facts.load.clear();
      facts.loadLacks = "Required: load value";
    } else if (change == 7) {
      facts.load.clear();
      facts.loadLacks = "A curved face has no single normal. Choose an axis.";
    } else if (change == 8) {
      facts.sizeChosen = true;
    }
    QCOMPARE(StepsSaidOf(StrengthSteps(facts)), said);
  }

  void theElementSizeFromTheBox_data() {
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("size");
    // The sizes fit a fifth of the cube root of the volume, to one significant figure: 100 x 50 x
    // 20 is 100000, whose root is 46.4, a fifth 9.28, so 9. Likewise 3 x 2 x 1 gives 0.36, so 0.4.
    QTest::newRow("100 x 50 x 20") << 100.0 << 50.0 << 20.0 << 9.0;
    QTest::newRow("a 10 mm cube") << 10.0 << 10.0 << 10.0 << 2.0;
    QTest::newRow("a 200 mm cube") << 200.0 << 200.0 << 200.0 << 40.0;
    QTest::newRow("3 x 2 x 1") << 3.0 << 2.0 << 1.0 << 0.4;
    // A box without volume gives 0, which stands for no proposal.
    QTest::newRow("a flat side") << 10.0 << 0.0 << 10.0 << 0.0;
  }
  void theElementSizeFromTheBox() {
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, size);
    QVERIFY(std::fabs(DefaultElementSizeMm(a, b, c) - size) < 1e-12);
    QDoubleSpinBox box;
    box.setRange(0.01, 1000);
    box.setDecimals(3);
    // Set before the handler is connected, so it is not recorded. 7 differs from every size in the
    // table, and a spin box signals only a real change, so a fit is sure to be seen.
    box.setValue(7);
    bool fitting = false;
    QList<bool> fittingWhenChanged;
    // Records the flag as it stands at the moment of each change, not after the call.
    connect(&box, &QDoubleSpinBox::valueChanged, this, [&] { fittingWhenChanged.append(fitting); });
    const double sides[3] = {a, b, c};
    // With true the size counts as chosen, and the box keeps its 7 even where a size could be
    // proposed.
    FitElementSizeToPart(&box, sides, true, fitting);
    QCOMPARE(box.value(), 7.0);
    FitElementSizeToPart(&box, sides, false, fitting);
    QCOMPARE(box.value(), size > 0 ? size : 7.0);
    // The box is fitted with the flag up, so its handler does not take the size for typed.
    QCOMPARE(fittingWhenChanged, size > 0 ? QList<bool>{true} : QList<bool>{});
    // The flag must be down again, or the next size typed would be taken for a fitted one.
    QVERIFY(!fitting);
    // The tooltip comes with a fitted size only; the flat box gets neither.
    QCOMPARE(box.toolTip().isEmpty(), !(size > 0));
  }

  void theProgressLine_data() {
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("clause");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("colour");
    // The line's wording follows the clause: "Required: ..." becomes "To solve, set ...", a bare
    // clause gets "Cannot solve: " before it, and one ending in a full stop stands alone.
    QTest::newRow("ready") << false << "" << "" << "Ready to solve" << "#c0c0c0";
    QTest::newRow("a requirement") << false << "Required: Fixed Support face" << "Required: Fixed Support face"
                                   << "To solve, set the fixed support face." << "#8a8f98";
    QTest::newRow("a clause") << false << "this part has not been measured, so it has no faces to hold or push on"
                              << "the part was not measured" << "Cannot solve: the part was not measured" << "#8a8f98";
    QTest::newRow("a clause with a full stop") << false << "Select a part." << "Select a part." << "Select a part."
                                               << "#8a8f98";
    // While something runs the line is empty and keeps the ordinary colour, though the tooltip
    // still holds the reason.
    QTest::newRow("something runs") << true << "a study is running here" << "a study is running" << "" << "#c0c0c0";
  }
  // Once solved or stopped, the outcome under Solve says so: the line over it does not
  // say the study is ready to be solved as if nothing had run, yet still says what holds
  // a further solve.
  void theProgressLineOnceSolved_data() {
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<bool>("failed");  // refused, failed or unreadable: no result
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("line");
    QTest::newRow("solved, nothing holds it") << false << false << "" << "";
    QTest::newRow("solved, a requirement since")
        << false << false << "Required: Fixed Support face" << "To solve, set the fixed support face.";
    QTest::newRow("stopped, nothing holds it") << true << false << "" << "Last solve stopped; Solve starts it again";
    QTest::newRow("stopped, a requirement since")
        << true << false << "Required: Fixed Support face" << "To solve, set the fixed support face.";
    QTest::newRow("no result, nothing holds it") << false << true << ""
                                                 << "Last solve gave no result; Solve tries again";
    QTest::newRow("no result, a requirement since")
        << false << true << "Required: Fixed Support face" << "To solve, set the fixed support face.";
  }
  void theProgressLineOnceSolved() {
    QFETCH(bool, stopped);
    QFETCH(bool, failed);
    QFETCH(QString, reason);
    QFETCH(QString, line);
    QLabel progress;
    // Solved is worked out as neither stopped nor failed, so exactly one of the three outcomes is
    // passed. There is no status label here, and the reason serves as its own clause.
    ShowStudyProgress(&progress, nullptr, false, false, false, reason, reason, !stopped && !failed, stopped, failed);
    QCOMPARE(progress.text(), line);
  }

  void theProgressLine() {
    QFETCH(bool, busy);
    QFETCH(QString, reason);
    QFETCH(QString, clause);
    QFETCH(QString, line);
    QFETCH(QString, colour);
    QLabel progress;
    QLabel status("bracket");
    ShowStudyProgress(&progress, &status, false, busy, false, reason, clause);
    QCOMPARE(progress.text(), line);
    // The tooltip carries the full reason even where the line shows the shorter clause.
    QCOMPARE(progress.toolTip(), reason);
    QCOMPARE(status.toolTip(), QString("bracket"));
    QCOMPARE(progress.styleSheet(), QString("background: transparent; color: %1;").arg(colour));
  }
};

KESK_TEST(StudyStepsTest)
#include "StudyStepsTest.moc"
