/*
 * Checks a result panel through the text lines it reports, its tooltips and its behaviour in a
 * scroll area, using one stress record and one heat record as starting points. A typical test sets
 * the units and the nodal top, shows a record and compares the reported lines; larger tests feed
 * one body from a table of rows. The units live in a setting shared beyond the panel, so it is
 * reset around each test. Expected strings must match character for character, including the two
 * spaces between a heading and its value.
 */
#include "KeskTest.h"

#include "common/Figures.h"
#include "records/StudyRecord.h"
#include "records/ThermalRecord.h"
#include "render/WholeRowsScroll.h"
#include "studies/ResultPanel.h"

#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

// QTest keeps table cells in QVariant, so a record type needs this declaration before it can be a
// column type for addColumn and QFETCH. It has to stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(StudyRecord)
Q_DECLARE_METATYPE(ThermalRecord)

namespace {

// A static study of a bracket under 500 N downward, with a yield and a displacement.
StudyRecord ResultBracket() {
  // The rows below copy this record and change a few fields, so its numbers recur in many expected
  // strings: 123.456 MPa reads as 123.5 MPa, 0.125 mm as 0.1250 mm and the force as 500.0 N (-Y).
  // A change here has to be carried through all of them.
  StudyRecord record;
  record.name = QStringLiteral("bracket-study");
  record.engine = QStringLiteral("ccx 2.21");
  record.of.path = QStringLiteral("/p/bracket.step");
  record.hasLoad = true;
  record.load.nodeCount = 40;
  record.load.askedForceN = {0, -500, 0};
  record.stress.vonMisesMaxMPa = 123.456;
  record.stress.hasFactorOfSafety = true;
  record.stress.factorOfSafety = 2;
  record.displacement.hasPeak = true;
  record.displacement.peakMagnitudeMm = 0.125;
  record.mesh.elements = 1200;
  record.mesh.sizeMm = 2.5;
  return record;
}

// Gives one load case with nothing but a force, which is all the envelope rows need to compare
// sizes and directions.
StudyCaseRow ResultCase(double x, double y, double z) {
  StudyCaseRow row;
  row.hasLoad = true;
  row.load.askedForceN = {x, y, z};
  return row;
}

// A steady plate with 5000 W in on 40 nodes and a balance error of -0.3 W.
ThermalRecord ResultPlate() {
  // The asked power and the balance error belong together: the limit expected for 5000 W is 0.5 W,
  // so an error of 0.3 W passes. Lowering the power alone turns the same error into a failure,
  // which the "beyond tolerance" row uses.
  ThermalRecord record;
  record.name = QStringLiteral("plate-heat");
  record.engine = QStringLiteral("ccx 2.21");
  record.ofPath = QStringLiteral("/p/plate.step");
  record.hasPower = true;
  record.askedW = 5000;
  record.powerNodeCount = 40;
  record.meshElements = 800;
  record.sizeMm = 2;
  record.solved = true;
  record.temperature.peakC = 85.5;
  record.temperature.minC = 20;
  record.hasBalanceOffW = true;
  record.balanceOffW = -0.3;
  return record;
}

// The lines between the title and the button lines.
QStringList ResultSaid(const ResultPanel& panel) {
  const QStringList all = panel.WhatItSays();
  // Five entries are dropped: the title in front, and the Close, Animate, Renderer and probe lines
  // at the end. With 12 entries this returns the 7 from index 1 to 7. An export note adds a line
  // among the last ones, so after NoteExport this count would let the Close line through.
  return all.mid(1, all.size() - 5);
}

// Matches the whole text, not a part of it. A figure's heading and its value are separate labels,
// so "Reaction Force" is found without its number, while a line such as "Load  500.0 N (-Y)" is
// one label. The first match wins, and null means that no label carries the text.
QLabel* ResultLabelNamed(const ResultPanel& panel, const QString& text) {
  for (QLabel* label : panel.findChildren<QLabel*>())
    if (label->text() == text) return label;
  return nullptr;
}

// A short dock's scroll holding a result panel, its out-of-date word held over the
// scroll, showing a stress or a heat result.
struct HeldMarkScroll {
  WholeRowsScroll scroll;
  // Starts without a parent, then passes to the scroll area through setWidget, which deletes it.
  // The struct must therefore not delete it, and the pointer is good only as long as scroll lives.
  ResultPanel* panel = new ResultPanel(nullptr);
  explicit HeldMarkScroll(bool thermal) {
    scroll.setWidgetResizable(true);
    scroll.setWidget(panel);
    // The panel is already inside the scroll area when it is told to hold its mark over it, and
    // the area gets its small size before the result is shown. At 160 pixels high the summary does
    // not fit, which the scrolling tests depend on.
    panel->HoldMarkOver(&scroll);
    scroll.resize(300, 160);
    if (thermal)
      panel->ShowThermal(ResultPlate());
    else
      panel->ShowStudy(ResultBracket(), 0);
  }
};

}  // namespace

class ResultPanelTest : public QObject {
  Q_OBJECT

 private slots:
  // Now() hands out the shared setting itself, so a test that switches to inches would change the
  // strings of the next one. QTest calls init before each test function and data row, and cleanup
  // after it, even when a check failed halfway.
  void init() { Figures::Now() = Figures::Setting(); }
  void cleanup() { Figures::Now() = Figures::Setting(); }

  void ProbeLines() {
    ResultPanel panel(nullptr);
    const QStringList first = panel.WhatItSays();
    QCOMPARE(first.first(), QStringLiteral("Result"));
    QCOMPARE(first.last(), QStringLiteral("probe  node -  at -  value -"));
    // Before any result, the Close line carries an explanation of the button in place of the word
    // "live" that it shows beside a result.
    QCOMPARE(first.at(1),
             QStringLiteral("Close Result  Removes the result from the part and closes the results page."));
    QCOMPARE(first.at(2), QStringLiteral("Animate  Export Video  greyed"));
    QCOMPARE(first.at(3), QStringLiteral("Renderer  Viewport"));
    panel.SetProbe(QStringLiteral("12"), QStringLiteral("1, 2, 3 mm"), QStringLiteral("4.5 MPa"));
    QCOMPARE(panel.WhatItSays().last(), QStringLiteral("probe  node 12  at 1, 2, 3 mm  value 4.5 MPa"));
    // Empty strings clear the probe: each of the three places falls back to a dash, giving the
    // same line as a panel that was never probed.
    panel.SetProbe(QString(), QString(), QString());
    QCOMPARE(panel.WhatItSays().last(), QStringLiteral("probe  node -  at -  value -"));
  }

  // The probe's value heads its rows, under the heading: in a dock that ends under the
  // heading's first rows, the value is read and only where it was taken is cut off.
  void TheProbeValueComesFirst() {
    ResultPanel panel(nullptr);
    panel.SetProbe(QStringLiteral("231"), QStringLiteral("-0.2383, -0.5958, 0.3937 in"), QStringLiteral("2117 psi"));
    panel.resize(300, 800);
    // Positions mean nothing until the layout has run, so the panel is shown and exposed before
    // any label is mapped.
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Returns -1 for a label that is not there. As the heading is first checked to be at 0 or
    // lower down, a missing value, node or position breaks the chain of comparisons instead of
    // slipping through it.
    const auto top = [&panel](const QString& text) {
      const QLabel* label = ResultLabelNamed(panel, text);
      return label ? label->mapTo(&panel, QPoint(0, 0)).y() : -1;
    };
    const int heading = top(QStringLiteral("Probe"));
    QVERIFY(heading >= 0);
    QVERIFY2(heading < top(QStringLiteral("2117 psi")) && top(QStringLiteral("2117 psi")) < top(QStringLiteral("231")) &&
                 top(QStringLiteral("231")) < top(QStringLiteral("-0.2383, -0.5958, 0.3937 in")),
             "the value stands under the heading, over the node and the position");
  }

  void StudyShown_data() {
    QTest::addColumn<StudyRecord>("record");
    QTest::addColumn<int>("system");
    QTest::addColumn<double>("nodalTop");  // below 0: not known
    QTest::addColumn<int>("notes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("said");

    // These strings are shared by many rows. The solver and convergence lines hold no unit, so
    // they serve millimetre and inch rows alike, whereas the element, safety and displacement
    // texts need an inch counterpart.
    const QString solver = QStringLiteral("Solver  Linear elastic, small deflections");
    const QString single = QStringLiteral("Convergence  Single mesh, not checked for convergence");
    const QString element = QStringLiteral("Peak Von Mises Stress (Element)  123.5 MPa");
    // The factor names the stress it divides, in the figure the element peak shows.
    const QString safety = QStringLiteral("Factor of Safety: yield over 123.5 MPa  2.00");
    // 123.456 MPa * 145.038 is about 17,906 psi, which reads as 17,910 at four significant
    // figures. The factor itself is a ratio and stays 2.00 in either system.
    const QString safetyInches = QStringLiteral("Factor of Safety: yield over 17,910 psi  2.00");
    const QString moved = QStringLiteral("Max Displacement  0.1250 mm");
    const QString notLoaded =
        QStringLiteral("No load applied: stress, factor of safety and displacement do not apply.");
    const int mm = int(Figures::System::Millimetres);
    const int in = int(Figures::System::Inches);

    QTest::newRow("static, two notes") << ResultBracket() << mm << -1.0 << 2 << "bracket: bracket-study"
                                       << QStringList{element, safety, moved, "Load  500.0 N (-Y)", solver, single,
                                                      QStringLiteral("2 notes  \u203A")};
    // The file ending is left out of the comparison: "bracket.cadstress.json" counts as "bracket",
    // the same as the part, so the title falls back to the kind of study. The row also covers
    // missing values, which keep their heading and show a dash, and the singular "1 note".
    StudyRecord same = ResultBracket();
    same.name = QStringLiteral("bracket.cadstress.json");
    same.stress.hasFactorOfSafety = false;
    same.displacement.hasPeak = false;
    QTest::newRow("equal names, one note, no factor, no peak")
        << same << mm << -1.0 << 1 << "bracket: Static Stress"
        << QStringList{element, "Factor of Safety  -", "Max Displacement  -", "Load  500.0 N (-Y)", solver, single,
                       QStringLiteral("1 note  \u203A")};
    // A known nodal top adds a row in front of the element peak and does not replace it. The
    // factor of safety still names 123.5 MPa, the element figure, not the 150.3 MPa above it.
    QTest::newRow("nodal top, no notes")
        << ResultBracket() << mm << 150.26 << 0 << "bracket: bracket-study"
        << QStringList{"Max Von Mises Stress (Nodal)  150.3 MPa", element, safety, moved, "Load  500.0 N (-Y)", solver,
                       single};
    // The conversions behind these strings: 150.26 MPa is about 21,793 psi and reads 21,790; 0.125
    // mm / 25.4 is 0.004921 in; 500 N / 4.44822 is 112.4 lbf.
    QTest::newRow("inches") << ResultBracket() << in << 150.26 << 0 << "bracket: bracket-study"
                            << QStringList{"Max Von Mises Stress (Nodal)  21,790 psi",
                                           "Peak Von Mises Stress (Element)  17,910 psi", safetyInches,
                                           "Max Displacement  0.004921 in", "Load  112.4 lbf (-Y)", solver, single};

    // The record keeps its own 500 N load beside cases of 200, 200 and 150 N, and the expected
    // maximum is 500.0 N (-Y). The record's own force therefore takes part in the search for the
    // largest.
    StudyRecord envelope = ResultBracket();
    envelope.hasEnvelope = true;
    envelope.envelope.cases = 3;
    envelope.cases = {ResultCase(0, 0, -200), ResultCase(200, 0, 0), ResultCase(0, 150, 0)};
    QTest::newRow("envelope, a tie keeps the first case")
        << envelope << mm << -1.0 << 0 << "bracket: bracket-study"
        << QStringList{"Peak Von Mises Stress (Element), worst of 3 load cases  123.5 MPa", safety, moved,
                       "Load  3 load cases, max 500.0 N (-Y)", solver, single};
    // With the record's own force at zero, the first two cases tie at 200 N. The expected (-Z)
    // belongs to the first of them, so a later case has to be strictly larger to take over;
    // reordering the cases would change the direction shown.
    StudyRecord tie = envelope;
    tie.load.askedForceN = {0, 0, 0};
    QTest::newRow("cases only, tie") << tie << mm << -1.0 << 0 << "bracket: bracket-study"
                                     << QStringList{"Peak Von Mises Stress (Element), worst of 3 load cases  123.5 MPa",
                                                    safety, moved, "Load  3 load cases, max 200.0 N (-Z)", solver,
                                                    single};

    // The prefix has to be chosen after rounding, not before. 999.99996 N rounds to 1000 at four
    // figures and must read 1.000 kN, not 1000 N; in the same way 999999.7 N reads 1.000 MN. The
    // negative values show that the size of the force is printed, without its sign.
    for (const auto& [name, y, shown, shownInches] :
         {std::tuple{"reaction below 1000 N", 999.5, "999.5 N", "224.7 lbf"},
          std::tuple{"reaction of 1000 N", -1000.0, "1.000 kN", "224.8 lbf"},
          std::tuple{"reaction summed a hair under 1000 N", 999.99996, "1.000 kN", "224.8 lbf"},
          std::tuple{"reaction a hair under 1e6 N", -999999.7, "1.000 MN", "224,809 lbf"},
          std::tuple{"reaction of 1e6 N", 1e6, "1.000 MN", "224,809 lbf"}}) {
      StudyRecord reacting = ResultBracket();
      reacting.hasReactionForceN = true;
      reacting.reactionForceN = {0, y, 0};
      for (const int system : {mm, in}) {
        QStringList said{element, safety, moved, QStringLiteral("Reaction Force  %1").arg(system == mm ? shown : shownInches),
                         "Load  500.0 N (-Y)", solver, single};
        // Entries 0, 1, 2 and 4 carry units and are swapped for their inch texts. Entry 3 is the
        // reaction, already picked when the list was built, and the solver and convergence lines
        // have no unit. The indexes depend on the order of the list above.
        if (system == in) {
          said[0] = QStringLiteral("Peak Von Mises Stress (Element)  17,910 psi");
          said[1] = safetyInches;
          said[2] = QStringLiteral("Max Displacement  0.004921 in");
          said[4] = QStringLiteral("Load  112.4 lbf (-Y)");
        }
        QTest::addRow("%s, %s", name, system == mm ? "mm" : "in")
            << reacting << system << -1.0 << 0 << "bracket: bracket-study" << said;
      }
    }

    // The size is sqrt(9 + 9) = 4.243 N. X and Y are equally large, so the direction letter goes
    // to the earlier axis, and its sign comes from that component: +3 gives (+X), although Y is
    // negative.
    StudyRecord sideways = ResultBracket();
    sideways.load.askedForceN = {3, -3, 0};
    QTest::newRow("X beats an equal Y, plus")
        << sideways << mm << -1.0 << 0 << "bracket: bracket-study"
        << QStringList{element, safety, moved, "Load  4.243 N (+X)", solver, single};
    // sqrt(1 + 4 + 4) = 3. Y and Z tie at 2, and the earlier axis keeps the letter, which gives
    // (+Y) rather than (-Z).
    StudyRecord upward = ResultBracket();
    upward.load.askedForceN = {1, 2, -2};
    QTest::newRow("Z must be strictly greater")
        << upward << mm << -1.0 << 0 << "bracket: bracket-study"
        << QStringList{element, safety, moved, "Load  3.000 N (+Y)", solver, single};
    // A zero force has no largest axis to name, so the line gives the three components and the
    // node count instead of a size and a direction.
    StudyRecord none = ResultBracket();
    none.load.askedForceN = {0, 0, 0};
    QTest::newRow("zero force keeps the sentence")
        << none << mm << -1.0 << 0 << "bracket: bracket-study"
        << QStringList{element, safety, moved, "Load  0, 0, 0 N on 40 nodes", solver, single};

    // hasLoad stands for the force alone. With it off, the 500 N still stored in the record must
    // not appear, and the pressure has its own flag.
    StudyRecord pressed = ResultBracket();
    pressed.hasLoad = false;
    pressed.load.hasPressure = true;
    pressed.load.pressure.pressureMPa = 1.5;
    QTest::newRow("pressure alone") << pressed << mm << -1.0 << 0 << "bracket: bracket-study"
                                    << QStringList{element, safety, moved, "Load  Pressure 1.500 MPa", solver, single};
    // The same record with the force switched back on: both appear on one line, the force first.
    pressed.hasLoad = true;
    QTest::newRow("pressure with a force")
        << pressed << mm << -1.0 << 0 << "bracket: bracket-study"
        << QStringList{element, safety, moved, "Load  500.0 N (-Y), Pressure 1.500 MPa", solver, single};

    // The first two of the four modes are rigid, so the lowest one worth showing is the third,
    // 123.4 Hz, while "of 4" still counts them all. With no load, the stress, factor and
    // displacement rows give way to one sentence, and the nodal top of 150 MPa passed in is not
    // shown either.
    StudyRecord modal = ResultBracket();
    modal.hasLoad = false;
    modal.hasModal = true;
    modal.modal.frequenciesHz = {0, 0, 123.4, 250};
    modal.modal.rigidModes = 2;
    QTest::newRow("modal only") << modal << mm << 150.0 << 0 << "bracket: bracket-study"
                                << QStringList{notLoaded, "Lowest mode of 4  123.4 Hz",
                                               "Load  none: nothing pushes the part", solver, single};
    // Two modes, both rigid: skipping rigidModes entries leaves none, so the mode line is dropped
    // rather than showing 0 Hz or reading past the end of the list.
    modal.modal.frequenciesHz = {0, 0};
    QTest::newRow("every mode rigid")
        << modal << mm << -1.0 << 0 << "bracket: bracket-study"
        << QStringList{notLoaded, "Load  none: nothing pushes the part", solver, single};

    // The size in "Settled at 2.5 mm" is the record's mesh size. The number of meshes does not
    // appear in the line.
    StudyRecord converged = ResultBracket();
    converged.hasConvergence = true;
    converged.convergence.meshes = 3;
    converged.convergence.peak = QStringLiteral("settled");
    QStringList settledSaid{element, safety, moved, "Load  500.0 N (-Y)", solver, "Convergence  Settled at 2.5 mm"};
    QTest::newRow("settled") << converged << mm << -1.0 << 0 << "bracket: bracket-study" << settledSaid;
    // 2.5 / 25.4 = 0.0984, so the mesh size follows the chosen units too, here with three
    // significant figures.
    settledSaid = QStringList{"Peak Von Mises Stress (Element)  17,910 psi", safetyInches, "Max Displacement  0.004921 in",
                              "Load  112.4 lbf (-Y)", solver, "Convergence  Settled at 0.0984 in"};
    QTest::newRow("settled, inches") << converged << in << -1.0 << 0 << "bracket: bracket-study" << settledSaid;
    // The word "settled" is still in the record, but a singular peak overrules it: both conditions
    // are needed before the panel calls the result settled.
    converged.convergence.singular = true;
    const QStringList notSettled{element, safety, moved, "Load  500.0 N (-Y)", solver,
                                 "Convergence  Not settled. Refine the mesh."};
    QTest::newRow("singular beats settled") << converged << mm << -1.0 << 0 << "bracket: bracket-study" << notSettled;
    converged.convergence.singular = false;
    // The word is compared with its case. Anything but the exact lower-case "settled" counts as
    // not settled, so an unfamiliar spelling errs towards asking for a finer mesh.
    converged.convergence.peak = QStringLiteral("Settled");
    QTest::newRow("settled in another case") << converged << mm << -1.0 << 0 << "bracket: bracket-study"
                                             << notSettled;
  }

  void StudyShown() {
    QFETCH(StudyRecord, record);
    QFETCH(int, system);
    QFETCH(double, nodalTop);
    QFETCH(int, notes);
    QFETCH(QString, title);
    QFETCH(QStringList, said);
    // The units are set before the panel is built and filled, since the numbers are turned into
    // text when a result is shown.
    Figures::Now().system = Figures::System(system);
    ResultPanel panel(nullptr);
    // The nodal top comes from outside the record and has to be set before ShowStudy, which builds
    // the rows from it. A table value of -1 becomes "not known" here.
    panel.SetNodalTop(nodalTop >= 0, nodalTop);
    panel.ShowStudy(record, notes);
    QCOMPARE(panel.WhatItSays().first(), title);
    QCOMPARE(ResultSaid(panel), said);
    // The title is entry 0 and the expected lines fill 1 to said.size(), so the Close line comes
    // right after them.
    QCOMPARE(panel.WhatItSays().at(said.size() + 1), QStringLiteral("Close Result  live"));
    // The notes button is hidden for a count of 0. That is why the rows without notes have no
    // "notes" entry at the end of their lines.
    QCOMPARE(panel.findChild<QPushButton*>(QStringLiteral("ResultNotes"))->isHidden(), notes == 0);
  }

  void StudyTooltips() {
    ResultPanel panel(nullptr);
    StudyRecord record = ResultBracket();
    record.hasReactionForceN = true;
    record.reactionForceN = {0.1, 500, -0.25};
    record.equilibriumOffN = 0.003;
    panel.SetNodalTop(true, 150.26);
    // The rows round their figures, while the tooltips keep the full value: 150.26 beside 150.3,
    // 123.456 beside 123.5. The reaction tooltip also gives the signed components, which the row
    // reduces to one size.
    panel.ShowStudy(record, 0);
    QCOMPARE(ResultLabelNamed(panel, "Max Von Mises Stress (Nodal)")->toolTip(),
             QStringLiteral("150.26 MPa\nAveraged at the nodes; the colours and the legend show it"));
    QCOMPARE(ResultLabelNamed(panel, "Peak Von Mises Stress (Element)")->toolTip(),
             QStringLiteral("123.456 MPa\nHighest value at an element integration point; the factor of safety uses it"));
    QCOMPARE(ResultLabelNamed(panel, "Factor of Safety: yield over 123.5 MPa")->toolTip(),
             QStringLiteral("2\nYield strength over the element peak stress"));
    QCOMPARE(ResultLabelNamed(panel, "Reaction Force")->toolTip(),
             QStringLiteral("0.1 N, 500 N, -0.25 N\nReaction at the fixed faces; equilibrium error 0.003 N"));
    QCOMPARE(ResultLabelNamed(panel, "Load  500.0 N (-Y)")->toolTip(), QStringLiteral("500 N -Y on 40 nodes"));

    // Without a nodal top the element figure stands alone; without a factor the tooltip
    // says why, and several materials each carry their own factor.
    record.stress.hasFactorOfSafety = false;
    // The earlier nodal top has to be cleared explicitly. It is state of the panel, not of the
    // record, and this test shows its next result on the same panel.
    panel.SetNodalTop(false, 0);
    panel.ShowStudy(record, 0);
    QVERIFY(!ResultLabelNamed(panel, "Max Von Mises Stress (Nodal)"));
    // The half sentence about the factor of safety has gone from this tooltip, because there is no
    // longer a factor that uses the peak.
    QCOMPARE(ResultLabelNamed(panel, "Peak Von Mises Stress (Element)")->toolTip(),
             QStringLiteral("123.456 MPa\nHighest value at an element integration point"));
    QCOMPARE(ResultLabelNamed(panel, "Factor of Safety")->toolTip(),
             QStringLiteral("No factor of safety: no yield strength"));
    // Two rows with default contents are enough, since what matters is that the record lists
    // several materials. The reason for the missing factor changes from a lacking yield strength
    // to one factor per body.
    record.materials = {StudyMaterialRow(), StudyMaterialRow()};
    panel.ShowStudy(record, 0);
    QCOMPARE(ResultLabelNamed(panel, "Factor of Safety")->toolTip(),
             QStringLiteral("No single factor of safety: each body carries its own"));
  }

  void ThermalShown_data() {
    QTest::addColumn<ThermalRecord>("record");
    QTest::addColumn<int>("system");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QString>("balanceTip");

    const QString solver = QStringLiteral("Solver  Steady conduction");
    const QString single = QStringLiteral("Convergence  Single mesh, not checked for convergence");
    const int mm = int(Figures::System::Millimetres);
    // The row gives the size of the error, 0.3 W, and the tooltip keeps its sign, -0.3 W. The
    // limit scales with the power put in: 5000 W allows 0.5 W, one part in ten thousand.
    QTest::newRow("within tolerance")
        << ResultPlate() << mm
        << QStringList{"Max Temperature  85.50 \u00B0C", "Min Temperature  20.00 \u00B0C", "Mean Temperature  -",
                       "Heat Balance Error  in and out differ by 0.3 W, within the 0.5 W allowed", "Load  5000 W", solver,
                       single}
        << "-0.3 W\nLimit: 0.5 W";
    // Temperatures change to Fahrenheit, 85.5 * 1.8 + 32 = 185.9, but power and heat balance stay
    // in watts in both systems.
    QTest::newRow("inches") << ResultPlate() << int(Figures::System::Inches)
                            << QStringList{"Max Temperature  185.9 \u00B0F", "Min Temperature  68.00 \u00B0F",
                                           "Mean Temperature  -",
                                           "Heat Balance Error  in and out differ by 0.3 W, within the 0.5 W allowed",
                                           "Load  5000 W", solver, single}
                            << "-0.3 W\nLimit: 0.5 W";
    // The error is still 0.3 W, but 12.5 W of input allows 12.5 / 10000 = 0.00125 W. The result is
    // then flagged by a line placed ahead of the temperatures. The row also covers a known mean
    // and a single fixed temperature in the load line.
    ThermalRecord small = ResultPlate();
    small.askedW = 12.5;
    small.holds = {ThermalHold()};
    small.temperature.hasMeanC = true;
    small.temperature.meanC = 40;
    QTest::newRow("beyond tolerance")
        << small << mm
        << QStringList{"Not settled: heat in and out differ by 0.3 W", "Max Temperature  85.50 \u00B0C", "Min Temperature  20.00 \u00B0C",
                       "Mean Temperature  40.00 \u00B0C",
                       "Heat Balance Error  in and out differ by 0.3 W, more than the 0.00125 W allowed",
                       "Load  12.5 W, 1 fixed temperature", solver, single}
        << "-0.3 W\nLimit: 0.00125 W";
    // A transient run is not judged by the steady limit, so both the row and its tooltip state the
    // difference without a verdict.
    ThermalRecord transient = ResultPlate();
    transient.hasTransient = true;
    QTest::newRow("transient has no limit")
        << transient << mm
        << QStringList{"Max Temperature  85.50 \u00B0C", "Min Temperature  20.00 \u00B0C", "Mean Temperature  -",
                       "Heat Balance Error  in and out differ by 0.3 W", "Load  5000 W", "Solver  Transient conduction",
                       single}
        << "-0.3 W";
    // The flag is what decides. A balance of 0 with the flag off must read as a dash, not as a
    // perfect balance.
    ThermalRecord unbalanced = ResultPlate();
    unbalanced.hasBalanceOffW = false;
    unbalanced.balanceOffW = 0;
    QTest::newRow("no balance in the record")
        << unbalanced << mm
        << QStringList{"Max Temperature  85.50 \u00B0C", "Min Temperature  20.00 \u00B0C", "Mean Temperature  -",
                       "Heat Balance Error  -", "Load  5000 W", solver, single}
        << "The record states no heat balance";
  }

  void ThermalShown() {
    QFETCH(ThermalRecord, record);
    QFETCH(int, system);
    QFETCH(QStringList, said);
    QFETCH(QString, balanceTip);
    Figures::Now().system = Figures::System(system);
    ResultPanel panel(nullptr);
    panel.ShowThermal(record);
    QCOMPARE(panel.WhatItSays().first(), QStringLiteral("plate: plate-heat"));
    QCOMPARE(ResultSaid(panel), said);
    // The tooltip hangs on the heading label, not on the value, so the lookup works whatever
    // number the row shows.
    QCOMPARE(ResultLabelNamed(panel, "Heat Balance Error")->toolTip(), balanceTip);
  }

  // A thermal study named after its part is titled by its kind, as a stress one is.
  void ThermalTitleOfAStudyNamedAfterItsPart() {
    ThermalRecord record = ResultPlate();
    record.name = QStringLiteral("plate");
    ResultPanel panel(nullptr);
    panel.ShowThermal(record);
    QCOMPARE(panel.WhatItSays().first(), QStringLiteral("plate: Thermal"));
  }

  // A study is headed by names a designer reads: a shipped sample's by its title and kind,
  // not by the ids of its files; a person's own study by its part and its own name.
  void TheTitleNamesAStudyAsADesignerKnowsIt_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("study");
    QTest::addColumn<QString>("title");
    // The sample is recognised by part and study together. The last row has the same study name on
    // another part and gets the ordinary "part: study" title.
    QTest::newRow("the sample's study") << "con-rod.step" << "rod-compression-tension" << "V6 Connecting Rod: Static Stress";
    QTest::newRow("the sample's study, its record's name")
        << "con-rod.step" << "rod-compression-tension.cadstress.json" << "V6 Connecting Rod: Static Stress";
    QTest::newRow("named after its part") << "Part1.step" << "Part1" << "Part1: Static Stress";
    QTest::newRow("a study of its own name") << "bracket.step" << "bracket-study" << "bracket: bracket-study";
    QTest::newRow("the sample's study name on another part") << "Part1.step" << "rod-compression-tension"
                                                             << "Part1: rod-compression-tension";
  }
  void TheTitleNamesAStudyAsADesignerKnowsIt() {
    QFETCH(QString, part);
    QFETCH(QString, study);
    QFETCH(QString, title);
    // TitleOf needs just the record and no panel. The path here is a bare file name, while the
    // shared records use a full path; both give the part's name without folder and ending.
    StudyRecord record = ResultBracket();
    record.of.path = part;
    record.name = study;
    QCOMPARE(ResultPanel::TitleOf(record), title);
  }

  void SummaryLines_data() {
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("line");
    // For a model, the text after the last semicolon is kept, trimmed and given a capital: "ccx;
    // a; linear" becomes "Linear". The next row has nothing before its semicolon and spare spaces
    // around the word.
    QTest::newRow("model") << "model" << "ccx; a; linear" << "" << "Solver  Linear";
    QTest::newRow("model from a semicolon") << "model" << ";  quiet " << "" << "Solver  Quiet";
    QTest::newRow("limits without a colon") << "limits" << "two meshes agree" << "" << "Convergence  Two meshes agree";
    // Here the mesh count is taken out of the words before the colon. The row above has no colon,
    // and its whole sentence is used.
    QTest::newRow("limits over meshes") << "limits" << "mesh convergence over 4 meshes: settled" << ""
                                        << "Convergence  4 meshes";
    // The sentence is cut at the colon and the node count is dropped. Numbers lose their trailing
    // zeros, 12.50 to 12.5 and 3.000 to 3, and "held" becomes "fixed".
    QTest::newRow("load case") << "load case" << "12.50 W in on 40 nodes, 3.000 held temperature: more" << ""
                               << "Load  12.5 W, 3 fixed temperature";
    // An unfamiliar topic keeps its own name as the heading. A replacement takes the place of the
    // sentence in the line, while the tooltip still carries the full "2 kg".
    QTest::newRow("other topic, replaced") << "Mass" << "2 kg" << "light" << "Mass  Light";
  }

  void SummaryLines() {
    QFETCH(QString, topic);
    QFETCH(QString, sentence);
    QFETCH(QString, replacement);
    QFETCH(QString, line);
    ResultPanel panel(nullptr);
    panel.Summary(topic, sentence, replacement);
    QCOMPARE(ResultSaid(panel), QStringList{line});
    QCOMPARE(ResultLabelNamed(panel, line)->toolTip(), sentence);
  }

  void NothingAgainAndResume() {
    ResultPanel panel(nullptr);
    // Nothing has been shown yet, so there is nothing to repeat, and the call reports that by
    // returning false.
    QVERIFY(!panel.ShowAgain(QStringLiteral("Strength")));
    panel.ShowStudy(ResultBracket(), 0);
    // The revision is noted while the stress result is up, so it belongs to that result. It has to
    // come back with it after a heat result and an empty panel came in between.
    panel.NoteRevision(QStringLiteral("Revision 3 of the part"));
    panel.ShowThermal(ResultPlate());
    panel.ShowNothing(QStringLiteral("The part changed."));
    QCOMPARE(panel.WhatItSays().mid(0, 5),
             (QStringList{"Result", "The part changed.", "Close Result  No result shown.",
                          "Animate  Export Video  greyed", "Renderer  Viewport"}));
    QVERIFY(!ResultLabelNamed(panel, "Factor of Safety: yield over 123.5 MPa"));  // deleted at once, not later
    // The names are matched with their case: "strength" finds nothing although "Strength" is kept.
    // Putting the result down with ShowNothing did not discard it.
    QVERIFY(!panel.ShowAgain(QStringLiteral("strength")));
    QVERIFY(panel.ShowAgain(QStringLiteral("Strength")));
    QStringList said = ResultSaid(panel);
    QCOMPARE(said.last(), QStringLiteral("Revision 3 of the part"));
    QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("ResultRevision"))->text(), said.last());
    QVERIFY(panel.ShowAgain(QStringLiteral("Strength")));  // the sentence survives a re-show
    QCOMPARE(ResultSaid(panel).last(), QStringLiteral("Revision 3 of the part"));
    QVERIFY(panel.ShowAgain(QStringLiteral("Thermal")));
    QCOMPARE(panel.WhatItSays().first(), QStringLiteral("plate: plate-heat"));

    int runs = 0;
    // Two slots exist, 0 for strength and 1 for thermal. Neither slot 2 nor an empty action may
    // run or note anything, so the counter has to stay at 0.
    panel.Resume(2, [&runs] { ++runs; }, QStringLiteral("ignored"));
    panel.Resume(0, {}, QStringLiteral("ignored"));
    QCOMPARE(runs, 0);
    StudyRecord other = ResultBracket();
    other.name = QStringLiteral("second");
    // The action calls ShowStudy itself, and that call stores its own way of showing the result
    // again in slot 0. The record is captured by value, so the action does not depend on the local
    // variable.
    panel.Resume(0, [&panel, &runs, other] { ++runs; panel.ShowStudy(other, 0); }, QStringLiteral("Revision 4"));
    QCOMPARE(runs, 1);
    QCOMPARE(panel.WhatItSays().first(), QStringLiteral("bracket: second"));
    QCOMPARE(ResultSaid(panel).last(), QStringLiteral("Revision 4"));
    // The show the action ran took over the re-show, with the revision noted after it.
    QVERIFY(panel.ShowAgain(QStringLiteral("Strength")));
    QCOMPARE(runs, 1);
    QCOMPARE(panel.WhatItSays().first(), QStringLiteral("bracket: second"));
    QCOMPARE(ResultSaid(panel).last(), QStringLiteral("Revision 4"));
    // This action shows nothing, so no show replaces it in slot 1. ShowAgain therefore runs the
    // action itself, and the counter goes from 2 to 3, unlike the strength case above, where it
    // stayed at 1.
    panel.Resume(1, [&runs] { ++runs; }, QString());
    QCOMPARE(runs, 2);
    QVERIFY(panel.ShowAgain(QStringLiteral("Thermal")));
    QCOMPARE(runs, 3);
  }

  // The Close, Animate and Export Video buttons are live beside a result and greyed where
  // it has nothing to play; results forgotten with their project never come back.
  void ButtonsLiveBesideAResult_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("live");
    QTest::newRow("nothing yet") << "" << false;
    QTest::newRow("put down after a result") << "nothing" << false;
    QTest::newRow("stress") << "stress" << true;
    QTest::newRow("a solve that did not stand") << "failed" << false;
    QTest::newRow("thermal") << "thermal" << true;
    QTest::newRow("every result forgotten") << "forgotten" << false;
  }
  void ButtonsLiveBesideAResult() {
    QFETCH(QString, shown);
    QFETCH(bool, live);
    ResultPanel panel(nullptr);
    panel.show();
    // Each named case starts from a heat result, so the later steps test leaving a live state and
    // not just the initial one. The empty name alone leaves the panel untouched.
    if (!shown.isEmpty()) panel.ShowThermal(ResultPlate());
    StudyRecord failed = ResultBracket();
    failed.solved = false;
    if (shown == "nothing") panel.ShowNothing(QStringLiteral("No result open: a sample was opened"));
    if (shown == "stress") panel.ShowStudy(ResultBracket(), 0);
    // The failed solve is a stress one. It greys the buttons but leaves the earlier heat result in
    // its slot, which is why "Thermal" can still be shown again at the end.
    if (shown == "failed") panel.ShowNotSolved(failed, 0);
    // ShowNothing by itself keeps the earlier results, as the "nothing" row proves. It takes
    // ForgetEarlierResults to empty the slots.
    if (shown == "forgotten") {
      panel.ShowNothing(QStringLiteral("No result open: another project was opened"));
      panel.ForgetEarlierResults();
    }
    QCOMPARE(panel.findChild<QPushButton*>(QStringLiteral("ResultAnimate"))->isEnabled(), live);
    QCOMPARE(panel.findChild<QPushButton*>(QStringLiteral("ResultExportVideo"))->isEnabled(), live);
    // Forgotten, no result of the project left comes back on a workspace's arrival.
    QCOMPARE(panel.ShowAgain(QStringLiteral("Thermal")), shown != "" && shown != "forgotten");
  }

  // Two parts' results, each put away and shown again, and then a change of units: each
  // summary keeps its own nodal top, not the one the other part set last.
  void EachShowKeepsItsOwnNodalTop() {
    ResultPanel panel(nullptr);
    StudyRecord plate = ResultBracket();
    plate.stress.vonMisesMaxMPa = 30;
    panel.SetNodalTop(true, 24.51);
    panel.ShowStudy(plate, 0);
    // Both results are stress ones and use slot 0, so the second show overwrites the first. The
    // returned function is the only way back to the plate, and it must carry the 24.51 MPa with
    // it, because the panel's own value becomes 40.5 next.
    const std::function<void()> plateAgain = panel.SlotAgain(0);
    StudyRecord bracket = ResultBracket();
    bracket.stress.vonMisesMaxMPa = 42.09;
    panel.SetNodalTop(true, 40.5);
    panel.ShowStudy(bracket, 0);
    const std::function<void()> bracketAgain = panel.SlotAgain(0);

    panel.Resume(0, plateAgain, QString());
    QCOMPARE(ResultSaid(panel).first(), QStringLiteral("Max Von Mises Stress (Nodal)  24.51 MPa"));
    panel.Resume(0, bracketAgain, QString());
    // The unit change comes after the last show, so ShowAgain has to format the numbers anew and
    // not repeat the old text. The expected strings use Figure, which reads the same setting and
    // so must also run after this line.
    Figures::Now().system = Figures::System::Inches;
    QVERIFY(panel.ShowAgain(QStringLiteral("Strength")));
    QCOMPARE(ResultSaid(panel).mid(0, 2),
             (QStringList{QStringLiteral("Max Von Mises Stress (Nodal)  %1").arg(Figure(40.5, QStringLiteral("MPa"), 4)),
                          QStringLiteral("Peak Von Mises Stress (Element)  %1").arg(Figure(42.09, QStringLiteral("MPa"), 4))}));
  }

  void NotesOpenAndAsk() {
    ResultPanel panel(nullptr);
    QSignalSpy wanted(&panel, &ResultPanel::NotesWanted);
    auto* button = panel.findChild<QPushButton*>(QStringLiteral("ResultNotes"));
    auto* list = panel.findChild<QLabel*>(QStringLiteral("ResultNotesList"));
    panel.ShowStudy(ResultBracket(), 2);
    // The count of 2 makes the button visible, but the texts arrive separately through SetNotes.
    // Until then a click neither opens an empty list nor sends the signal.
    button->click();  // no notes kept yet
    QVERIFY(list->isHidden());
    QCOMPARE(wanted.count(), 0);
    // The markup in the first note is deliberate input: as plain text the tags must appear as
    // written, not turn the word bold.
    panel.SetNotes({QStringLiteral("peak <b>at</b> a corner"), QStringLiteral("one mesh")});
    button->click();
    QVERIFY(!list->isHidden());
    QCOMPARE(list->textFormat(), Qt::PlainText);
    QCOMPARE(ResultSaid(panel).last(), QStringLiteral("1. peak <b>at</b> a corner\n2. one mesh"));
    QCOMPARE(wanted.count(), 1);
    // Closing the list does not send the signal. One opening and one closing leave the count at 1.
    button->click();
    QVERIFY(list->isHidden());
    QCOMPARE(wanted.count(), 1);
  }

  void ControlsAndLines() {
    ResultPanel panel(nullptr);
    auto* exportButton = panel.findChild<QPushButton*>(QStringLiteral("ResultExportVideo"));
    QCOMPARE(exportButton->toolTip(),
             QStringLiteral("Records the animation from the viewport at 1920 x 1080 as an MP4, with legend."));
    // Renderer names are matched with their case. The refused name returns false and leaves the
    // earlier choice, "viewport", in place.
    QVERIFY(!panel.SetExportRenderer(QStringLiteral("Viewport")));
    QCOMPARE(panel.ExportRenderer(), QStringLiteral("viewport"));
    QVERIFY(panel.SetExportRenderer(QStringLiteral("cycles")));
    QCOMPARE(panel.ExportRenderer(), QStringLiteral("cycles"));
    QCOMPARE(exportButton->toolTip(),
             QStringLiteral("Renders the animation photorealistically with legend, as an MP4."));
    panel.ShowStudy(ResultBracket(), 0);
    panel.SetPlaying(true);
    panel.NoteExport(QStringLiteral("Exported bracket.mp4"));
    const QStringList all = panel.WhatItSays();
    // The export note stands between the renderer and the probe line, so the tail is five entries
    // long here instead of four. While playing, the first button reads "Stop" in place of
    // "Animate".
    QCOMPARE(all.mid(all.size() - 5),
             (QStringList{"Close Result  live", "Stop  Export Video  live", "Renderer  Photoreal (Cycles)",
                          "Exported bracket.mp4", "probe  node -  at -  value -"}));
    panel.SetContext(QStringLiteral("Study of bracket, revision 3"));
    QCOMPARE(panel.ContextSaid(), QStringLiteral("Study of bracket, revision 3"));
    QVERIFY(!panel.findChild<QLabel*>(QStringLiteral("ResultContext"))->isHidden());
    // An empty context hides its label and does not leave a blank line at the head of the panel.
    panel.SetContext(QString());
    QVERIFY(panel.findChild<QLabel*>(QStringLiteral("ResultContext"))->isHidden());
  }

  // A result shown in a summary too tall for its dock opens at its title, wherever the
  // person or a focus that moved had scrolled the one before it: a summary that opened at
  // its foot showed its first row cut at the dock's top.
  // Under a solved study's figures the probe's rows stand below a short dock's foot: a
  // value probed is scrolled into sight, the value before the rest, and one taken away
  // leaves the summary where the person had it.
  void AProbedValueIsScrolledIntoSight_data() {
    QTest::addColumn<bool>("thermal");
    QTest::addColumn<int>("height");
    QTest::newRow("a heat result") << true << 160;
    QTest::newRow("a stress result") << false << 160;
    QTest::newRow("a dock too short for all three rows") << false << 40;
  }
  void AProbedValueIsScrolledIntoSight() {
    QFETCH(bool, thermal);
    QFETCH(int, height);
    QScrollArea scroll;
    scroll.setWidgetResizable(true);
    auto* panel = new ResultPanel(nullptr);
    scroll.setWidget(panel);
    scroll.resize(300, height);
    if (thermal)
      panel->ShowThermal(ResultPlate());
    else
      panel->ShowStudy(ResultBracket(), 0);
    scroll.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scroll));
    // The test proves something only if the panel is taller than the view, so it waits until there
    // is a range to scroll. The start at 0 then leaves the probe's rows below the foot.
    QTRY_VERIFY(scroll.verticalScrollBar()->maximum() > 0);
    QCOMPARE(scroll.verticalScrollBar()->value(), 0);
    // A label counts as seen when its whole rectangle lies inside the viewport, not when a part of
    // it shows. A text that no label has yet counts as unseen, as with the first check below.
    const auto seen = [&scroll, panel](const QString& text) {
      const QLabel* label = ResultLabelNamed(*panel, text);
      if (!label) return false;
      const QRect at(label->mapTo(scroll.viewport(), QPoint(0, 0)), label->size());
      return scroll.viewport()->rect().contains(at);
    };
    QVERIFY(!seen(QStringLiteral("13.73 MPa")));
    panel->SetProbe(QStringLiteral("231"), QStringLiteral("33.72, -14.57, 10 mm"), QStringLiteral("13.73 MPa"));
    // This is checked without waiting, so SetProbe has to finish the scrolling before it returns.
    QVERIFY2(seen(QStringLiteral("13.73 MPa")), "the value probed is in sight");
    // At a height of 40 the three rows cannot all fit, and just the value is required to be in
    // sight. At 160 all three are.
    if (height >= 120) {
      QVERIFY(seen(QStringLiteral("231")));
      QVERIFY(seen(QStringLiteral("33.72, -14.57, 10 mm")));
    }
    // The view goes back to the top by hand, as a person might move it. Clearing the probe must
    // not scroll it down to the rows again.
    scroll.verticalScrollBar()->setValue(0);
    panel->SetProbe(QString(), QString(), QString());
    QCOMPARE(scroll.verticalScrollBar()->value(), 0);
  }

  void ANewResultOpensAtItsTitle_data() {
    QTest::addColumn<bool>("thermalFirst");
    QTest::addColumn<bool>("thermalNext");
    QTest::newRow("a heat result after a stress one") << false << true;
    QTest::newRow("a stress result after a heat one") << true << false;
    QTest::newRow("a heat result after another") << true << true;
  }
  void ANewResultOpensAtItsTitle() {
    QFETCH(bool, thermalFirst);
    QFETCH(bool, thermalNext);
    QScrollArea scroll;
    scroll.setWidgetResizable(true);
    auto* panel = new ResultPanel(nullptr);
    scroll.setWidget(panel);
    scroll.resize(300, 160);
    const auto show = [panel](bool thermal) {
      if (thermal)
        panel->ShowThermal(ResultPlate());
      else
        panel->ShowStudy(ResultBracket(), 0);
    };
    show(thermalFirst);
    scroll.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scroll));
    QTRY_VERIFY(scroll.verticalScrollBar()->maximum() > 0);
    // Starting from the very bottom gives the old position the best chance to survive the next
    // show, which is the case being tested.
    scroll.verticalScrollBar()->setValue(scroll.verticalScrollBar()->maximum());
    show(thermalNext);
    // Handling one layout request can post another for an enclosing widget, so several rounds are
    // sent before the position is read. Reading it earlier could miss a late layout that moves the
    // view away from the top.
    for (int i = 0; i < 4; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    QCOMPARE(scroll.verticalScrollBar()->value(), 0);
  }

  // A short dock scrolled down to the figures keeps the word that they are out of date
  // over them, and only while its own line is out of view and the figures are stale.
  void TheMarkStaysInViewOverStaleFigures_data() {
    QTest::addColumn<bool>("thermal");
    QTest::newRow("stress") << false;
    QTest::newRow("heat") << true;
  }
  void TheMarkStaysInViewOverStaleFigures() {
    QFETCH(bool, thermal);
    HeldMarkScroll shown(thermal);
    WholeRowsScroll& scroll = shown.scroll;
    ResultPanel* panel = shown.panel;
    // Stress and heat results each have their own out-of-date switch, so the test must set the one
    // that belongs to the result shown.
    const auto stale = [&](bool on) {
      if (thermal)
        panel->SetThermalOutOfDate(on);
      else
        panel->SetOutOfDate(on);
    };
    scroll.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scroll));
    QScrollBar* bar = scroll.verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    auto* held = scroll.findChild<QLabel*>(QStringLiteral("ResultOutOfDateHeld"));
    QVERIFY(held);
    const QString mark = QStringLiteral("Out of date - Solve again");

    // Current figures scrolled to need no word.
    bar->setValue(bar->maximum());
    // At the foot with current figures the mark's place is out of view as well, so this shows that
    // scrolling alone does not bring up the word.
    QCOMPARE(panel->MarkHeldSaid(), QString());
    // Stale, at the top the line says it itself.
    bar->setValue(0);
    stale(true);
    QCOMPARE(panel->MarkHeldSaid(), QString());
    // Scrolled to the figures, the word stands over them, inside the area and over none
    // of the rows.
    bar->setValue(bar->maximum());
    QTRY_COMPARE(panel->MarkHeldSaid(), mark);
    QVERIFY(held->isVisible());
    // The held label's geometry and the viewport's are both compared in the scroll area's own
    // coordinates. The label must end above the viewport's top edge, so it takes a strip of its
    // own and covers no row.
    QVERIFY(scroll.rect().contains(held->geometry()));
    QVERIFY(held->geometry().bottom() < scroll.viewport()->geometry().top());
    // A strip lower than one line of its font would cut the word, even though the label counts as
    // visible.
    QVERIFY(held->height() >= held->fontMetrics().height());
    // Back at the top, the line is in view again; scrolled down once more and set up to
    // date, nothing is held.
    bar->setValue(0);
    QCOMPARE(panel->MarkHeldSaid(), QString());
    bar->setValue(bar->maximum());
    QTRY_COMPARE(panel->MarkHeldSaid(), mark);
    // The view is still at the foot here, so it is the change of state and not a scroll that has
    // to remove the word.
    stale(false);
    QCOMPARE(panel->MarkHeldSaid(), QString());
    QVERIFY(held->isHidden());
  }

  // With the word held over the stale figures, the view under it begins on a whole line
  // wherever it is scrolled to: no line shows its lower half under the word.
  void TheFirstLineUnderTheMarkIsWhole_data() {
    QTest::addColumn<bool>("thermal");
    QTest::newRow("stress") << false;
    QTest::newRow("heat") << true;
  }
  void TheFirstLineUnderTheMarkIsWhole() {
    QFETCH(bool, thermal);
    HeldMarkScroll shown(thermal);
    WholeRowsScroll& scroll = shown.scroll;
    ResultPanel* panel = shown.panel;
    if (thermal)
      panel->SetThermalOutOfDate(true);
    else
      panel->SetOutOfDate(true);
    scroll.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scroll));
    QScrollBar* bar = scroll.verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    // Counts the positions at which the word was held. Without the final check on it, a panel that
    // never held the word would skip every pass and still succeed.
    int held = 0;
    // Steps of 3 pixels land on positions that do not match row edges, such as 1, 4 and 7. The
    // maximum is read again on each pass, since the held strip changes the height of the view.
    for (int value = 1; value <= bar->maximum(); value += 3) {
      bar->setValue(value);
      if (panel->MarkHeldSaid().isEmpty()) continue;
      ++held;
      const QWidget* view = scroll.viewport();
      for (const QLabel* line : panel->findChildren<QLabel*>()) {
        // Hidden or empty labels draw no line that could be cut, so they are left out.
        if (!line->isVisibleTo(panel) || line->text().isEmpty()) continue;
        const int top = line->mapTo(view, QPoint(0, 0)).y();
        // A line passes if it starts at or below the view's top or ends above it. One at -5 with a
        // height of 20 fails, since 15 pixels of it would show under the word.
        QVERIFY2(top >= 0 || top + line->height() <= 0,
                 qPrintable(QStringLiteral("scrolled to %1: \"%2\" cut at the view's top, %3 px of it above")
                                .arg(value)
                                .arg(line->text().section(u'\n', 0, 0))
                                .arg(-top)));
      }
    }
    QVERIFY(held > 0);
  }

  // Each show heads the panel with what its own record studied: a context set for one
  // result never stays under the next, and no result leaves none.
  void ContextComesFromTheRecordShown() {
    ResultPanel panel(nullptr);
    auto* line = panel.findChild<QLabel*>(QStringLiteral("ResultContext"));
    // Names faces and a material that the heat record does not contain, so any trace of it after
    // the next show would be easy to tell from that record's own "5000 W in".
    panel.SetContext(QStringLiteral("500 N at Face 5 (Body 1), fixed at Face 3 (Body 1), S235JR"));
    panel.ShowThermal(ResultPlate());
    QCOMPARE(panel.ContextSaid(), QStringLiteral("5000 W in"));
    QVERIFY(!line->isHidden());
    panel.ShowStudy(ResultBracket(), 0);
    QCOMPARE(panel.ContextSaid(), QStringLiteral("500 N on 40 nodes"));
    // Showing a result again must restore its context as well, not leave the stress result's line
    // above heat figures.
    QVERIFY(panel.ShowAgain(QStringLiteral("Thermal")));
    QCOMPARE(panel.ContextSaid(), QStringLiteral("5000 W in"));
    panel.ShowNothing(QStringLiteral("No result open"));
    QCOMPARE(panel.ContextSaid(), QString());
    QVERIFY(line->isHidden());
  }

  // The large figures are drawn in the theme's ink: on a light ground and on a dark one
  // some of each figure's pixels stand far from the ground behind it.
  void FiguresReadOnTheirGround_data() {
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<QColor>("ink");
    QTest::newRow("light") << QColor("#f4f5f7") << QColor("#1d2430");
    QTest::newRow("dark") << QColor("#23262b") << QColor("#e8eaed");
  }
  void FiguresReadOnTheirGround() {
    QFETCH(QColor, ground);
    QFETCH(QColor, ink);
    ResultPanel panel(nullptr);
    QPalette palette = panel.palette();
    // Window is the ground and WindowText the ink. Both are set before the result is shown, and
    // the two rows swap light and dark, so a fixed text colour would vanish on one of them.
    palette.setColor(QPalette::Window, ground);
    palette.setColor(QPalette::WindowText, ink);
    panel.setPalette(palette);
    panel.ShowThermal(ResultPlate());
    panel.resize(300, 700);
    // The panel is never shown here, so its layout is run by hand. Without that the labels could
    // be grabbed before they have their proper size.
    panel.layout()->activate();
    for (const QString& figure : {QStringLiteral("85.50 \u00B0C"), QStringLiteral("20.00 \u00B0C")}) {
      QLabel* label = ResultLabelNamed(panel, figure);
      QVERIFY2(label, qPrintable(figure));
      const QImage shot = label->grab().toImage();
      // Keeps the largest grey distance of any pixel from the ground. On the light ground, ink of
      // grey 35 stands 209 from a ground of 244; on the dark one, 233 against 37 gives 196. Dark
      // ink left on the dark ground would reach about 2, far below the 128 required.
      int farthest = 0;
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
          farthest = std::max(farthest, std::abs(qGray(shot.pixel(x, y)) - qGray(ground.rgb())));
      QVERIFY2(farthest >= 128, qPrintable(QString("%1 stands %2 grey levels from its ground").arg(figure).arg(farthest)));
    }
  }

  void FigureWholeTexts() {
    // No rounding to four figures here: the text is as short as the number allows, 0.1 and not a
    // long tail of digits. An empty unit leaves no space behind the number, and very large values
    // switch to an exponent.
    QCOMPARE(FigureWhole(0.1, QStringLiteral("mm")), QStringLiteral("0.1 mm"));
    QCOMPARE(FigureWhole(123.456, QString()), QStringLiteral("123.456"));
    QCOMPARE(FigureWhole(1e21, QStringLiteral("N")), QStringLiteral("1e+21 N"));
    // One third has no short decimal form, so the text must carry enough digits to read back as
    // exactly the same double.
    QCOMPARE(FigureWhole(1.0 / 3, QString()).toDouble(), 1.0 / 3);
  }
};

KESK_TEST(ResultPanelTest)
#include "ResultPanelTest.moc"
