/*
 * Drives a ThermalSheet with thermal study records and checks what a reader would see: the lines
 * of text, the ink of the values, the reason behind a row, and how the page scrolls and takes
 * focus. A test usually starts from the JSON of one plate study, edits members of it with With and
 * Without, turns it into a ThermalRecord through ThermalRead and hands that to Show. The results
 * are then read back from the sheet, either as text from WhatItSays or by finding a row under its
 * object name. Table-driven tests pair a slot ending in _data with the slot that fetches its
 * columns. The unit setting in Figures::Now() is shared by the whole process, so it is put back
 * around each test.
 */
#include "KeskTest.h"
#include "SheetsTestKit.h"

#include "../records/RecordTestKit.h"
#include "common/FieldRecord.h"
#include "common/Figures.h"
#include "common/RecordFields.h"
#include "records/ThermalRecord.h"
#include "sheets/SheetRows.h"
#include "sheets/ThermalSheet.h"

#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <limits>

using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

// The inks are compared as style sheet text made by SheetRows::Ink, so a colour that is off by one
// in a single channel fails. The muted one, 138, 143, 152, is #8a8f98 in hex, the form in which
// ThreeStatesOneAfterAnother looks for it.
const QColor kThermalTestNormal{192, 192, 192};
const QColor kThermalTestMuted{138, 143, 152};
const QColor kThermalTestQualification{200, 200, 200};
const QColor kThermalTestWhite{255, 255, 255};

// Two bodies bonded at one interface, a held face, a heat source without its mean, one
// of each loaded face, a factor of safety at temperature and four members not drawn.
QJsonObject ThermalPlate() {
  return RecordTestKit::Fixture(QStringLiteral("../studies/plate.cadthermal.json"));
}

// One body held at one face, nothing else loaded: the balance limit is 1e-4 W.
QJsonObject ThermalSteadyBlock() {
  // Starts from the plate so that the members left in place stay the same in both records. Tests
  // that need a missing optional block, or a round balance limit, build on this one.
  QJsonObject json = ThermalPlate();
  // The loads and the stress step go together with the interfaces, because one body has nothing to
  // share nodes with. Only the hold is left to carry heat.
  for (const char* member : {"power", "films", "fluxes", "radiations", "stress", "interfaces"})
    json.remove(QLatin1String(member));
  // The limit printed by the sheet follows the heat: -10.12 W at the plate's hold goes with
  // 0.001012 W allowed, and -1 W here goes with 0.0001 W, a ten-thousandth in both cases. Changing
  // this value moves the limits that the balance tests expect.
  json = With(json, QStringLiteral("holds[0].heatOutW"), -1);
  // The mesh's body count, its bonded flag and the body list have to tell the same story, so they
  // are changed together with the removal of the last body below.
  json = With(json, QStringLiteral("mesh.bodies"), 1);
  json = With(json, QStringLiteral("mesh.fragmented"), false);
  // With the heat source gone the peak cannot lie on its face, so the flag is cleared and the peak
  // reads "interior, solved for".
  json = With(json, QStringLiteral("temperature.peakOnPower"), false);
  // QJsonObject::value returns a copy, so the shortened array has to be stored back under its key
  // for the removal to count.
  QJsonArray bodies = json.value(QStringLiteral("bodies")).toArray();
  bodies.removeLast();
  json[QStringLiteral("bodies")] = bodies;
  return json;
}

// Adds a transient to the given record. The two points differ on purpose: the first has a mean and
// is not held, the second is held and has no mean, so one record covers both wordings and both
// inks of a point row.
QJsonObject ThermalTransientOf(const QJsonObject& json) {
  return With(json, QStringLiteral("transient"),
              QJsonObject{{"seconds", 60},
                          {"stepSeconds", 0.5},
                          {"initialC", 20},
                          {"points", QJsonArray{QJsonObject{{"timeS", 30}, {"peakC", 61.5}, {"meanC", 40}},
                                                QJsonObject{{"timeS", 60}, {"peakC", 80}, {"peakIsHeld", true}}}}});
}

// A refused record ends the whole test program through qFatal. QVERIFY cannot be used here, since
// it leaves the function with a plain return and this one has to return a record. The _data slots
// also call it, to build expected texts.
ThermalRecord ThermalRead(const QJsonObject& json) {
  ThermalRecord record;
  QString why;
  if (!ReadCadThermalRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

// Looks the value label up afresh on each call. A label must not be kept across a later Show,
// which replaces the rows.
QLabel* ThermalValueCell(ThermalSheet& sheet, const QString& rowName) {
  return SheetsTestKit::ValueOf(sheet, rowName);
}

// The reason for a row is its tool tip. When the row is missing, a text naming it is returned, so
// the comparison fails with the row's name in the message instead of reading through a null
// pointer.
QString ThermalReasonOf(ThermalSheet& sheet, const QString& rowName) {
  QWidget* row = sheet.findChild<QWidget*>(rowName);
  return row ? row->toolTip() : QStringLiteral("no row %1").arg(rowName);
}

// The lines of one block: from its heading up to the next of the given headings.
QStringList ThermalBlockOf(const ThermalSheet& sheet, const QString& heading, const QString& next) {
  // indexOf matches whole lines, so "Temperature" finds the heading and not "Max Temperature
  // 95.50 °C". In the plate's text that heading is at index 6 and "Mesh and Bodies" at 13, which
  // gives mid(7, 6), the six rows between them. A heading that is not found yields one line saying
  // so, which then shows up in the failed comparison.
  const QStringList lines = sheet.WhatItSays().split(u'\n');
  const qsizetype from = lines.indexOf(heading);
  const qsizetype to = lines.indexOf(next, from + 1);
  if (from < 0 || to < 0) return {QStringLiteral("no block %1 up to %2").arg(heading, next)};
  return lines.mid(from + 1, to - from - 1);
}

}  // namespace

// The private slots are found and run by Qt Test through the meta-object, so a new test needs no
// registration beyond being declared here. A slot whose name ends in _data is not a test itself;
// it fills the table for the slot of the same name without that ending.
class ThermalSheetTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init before and cleanup after each test function, and for each row of a data
  // table. ARecordNotSolvedShowsNoFigure and BalanceRow switch to inches, and without the reset
  // that setting would leak into whatever runs next.
  void init() { Figures::Now() = Figures::Setting(); }
  void cleanup() { Figures::Now() = Figures::Setting(); }

  // Pins the complete text of the page for the plate, so a row added, dropped, renamed or moved in
  // the sheet has to be changed here too. Other tests can then check single rows without repeating
  // the order.
  void SaysTheWholeRecordInOrder() {
    ThermalSheet sheet;
    sheet.Show(ThermalRead(ThermalPlate()), FieldRecord(), QString());
    // A heading stands alone on its line; a row is its name, two spaces and its value, and three
    // spaces separate the parts inside a value. Members the plate leaves out, such as the heat
    // source mean, still have a row and read "-".
    const QStringList expected{
        "Summary",
        "Max Temperature  95.50 \u00B0C   on the heat source face",
        "Mean Temperature  51.25 \u00B0C",
        "Load Case  10 W in on 1 nodes, 1 flux, 1 held temperature, 1 film, 1 radiation",
        "Model  kesk thermal 0.9; steady conduction",
        "Limits  single mesh, not checked for convergence: 800 elements at 1.5 mm",
        "Temperature",
        "Max  95.50 \u00B0C   on the heat source face",
        "Min  20.00 \u00B0C",
        "Mean  51.25 \u00B0C",
        "Heat Source  10 W over 1 node, 10 W each",
        "Heat Source Mean  -",
        "Heat Balance Error  in and out differ by 0.0001 W, within the 0.001012 W allowed",
        "Mesh and Bodies",
        "Mesh  1500 nodes, 800 elements (DC3D10), 1.5 mm, order 2",
        "field  -",
        "Bonded  2 bodies, yes",
        "Shared Nodes  Body 0 / Body 1: 44",
        "Body 1  Al 6061, 167 W/m/K   500 elements, 900 nodes   1000 mm\u00B3   20 \u00B0C to 80 \u00B0C, mean -   "
        "density 2700 kg/m\u00B3, specific heat 896 J/kg/K",
        "Body 2  Copper, 390 W/m/K   300 elements, 600 nodes   800 mm\u00B3   25 \u00B0C to 95.5 \u00B0C, mean 60 "
        "\u00B0C   density not used in a steady study, specific heat not used in a steady study",
        "Body 2  Yield(T)  20 \u00B0C: 70 MPa; 200 \u00B0C: 50 MPa   source typed",
        "Strength at Temperature",
        "Limits  a yield table typed against temperature on at least one body, not read off a material card; "
        "between two rows the value is linear in temperature, and outside the table it keeps the end row's value",
        "Yield  compared at each node's own temperature, not once for the whole part; a node's von Mises stress is "
        "the largest of the elements around it, so the figure errs on the safe side",
        "Factor of Safety  1.25   61.5000 MPa yield over 49.2000 MPa at 95.5000 \u00B0C",
        "Location  5.0000, 1.0000, 2.0000 mm",
        "Melting  not checked",
        "Fixed Temperatures",
        "Fixed Temperature 1  20 \u00B0C, 1234 nodes, heat out -10.12 W, at 0.0000, 0.0000, 0.0000 mm",
        "Convection",
        "Convection 1  25 W/m\u00B2/K at 22.5 \u00B0C, 3 faces, 300 mm\u00B2, heat in -2.5 W, mean -",
        "Heat Flux",
        "Heat Flux 1  100,000 W/m\u00B2, 1 face, 40 mm\u00B2, heat in 4 W against 4 W asked, mean -",
        "Radiation",
        "Radiation 1  Emissivity 0.85 (typed)   ambient 20 \u00B0C, 2 faces, 20 mm\u00B2, heat in -0.125 W, mean -",
        "Details",
        "Name  plate",
        "Part  plate",
        "Solver  kesk thermal 0.9",
        "Tools  CalculiX 2.21",
        "Solved  2026-12-17T11:00:00Z",
        "Not Shown",
        "Not Shown  askedFor, stress.displacement",
    };
    // Comparing lists instead of one long string makes a failure name the first line that differs.
    QCOMPARE(sheet.WhatItSays().split(u'\n'), expected);
    QVERIFY(sheet.recordShown);
    // Showing a record must not fill the info line; that happens when a reason is read, as
    // FocusControlFindsShownRowsOnly checks.
    QCOMPARE(sheet.InfoLine(), QString());
  }

  // Without a heat source, a transient or a stress step, the heat source row stands
  // alone under Temperature and the melting row follows the last body.
  void SteadyRecordWithNothingOptional() {
    ThermalSheet sheet;
    sheet.Show(ThermalRead(ThermalSteadyBlock()), FieldRecord(), QString());
    // No row for the heat source mean stands after "None". The balance is 0.00012 W against a
    // limit of 0.0001 W, so it takes the "more than" wording, where the plate's larger limit gives
    // "within".
    QCOMPARE(ThermalBlockOf(sheet, "Temperature", "Mesh and Bodies"),
             QStringList({"Max  95.50 \u00B0C   interior, solved for", "Min  20.00 \u00B0C", "Mean  51.25 \u00B0C",
                          "Heat Source  None",
                          "Heat Balance Error  in and out differ by 0.00012 W, more than the 0.0001 W allowed"}));
    // mid(3) drops the mesh, field and bonded rows. What follows must begin with the body, so a
    // shared nodes row in between would fail the comparison. The block ends at "Fixed
    // Temperatures" because there is no strength block here.
    QCOMPARE(ThermalBlockOf(sheet, "Mesh and Bodies", "Fixed Temperatures").mid(3),
             QStringList({"Body 1  Al 6061, 167 W/m/K   500 elements, 900 nodes   1000 mm\u00B3   20 \u00B0C to 80 "
                          "\u00B0C, mean -   density 2700 kg/m\u00B3, specific heat 896 J/kg/K",
                          "Melting  not checked"}));
    const QStringList lines = sheet.WhatItSays().split(u'\n');
    // contains compares whole lines, so this asks whether the heading is there, whatever other
    // rows mention.
    QVERIFY(!lines.contains("Transient"));
    QVERIFY(!lines.contains("Strength at Temperature"));
    QVERIFY(!sheet.findChild<QWidget*>("ThermalPowerMean"));
    QCOMPARE(ThermalValueCell(sheet, "ThermalPower")->styleSheet(), SheetRows::Ink(kThermalTestMuted));
    // One body shares nodes with nothing: no row says so with a "-".
    QVERIFY(!sheet.findChild<QWidget*>("ThermalShared"));
  }

  // A record that did not solve shows no temperature, heat or mesh figure (the reader
  // leaves them 0, which would read 32 °F in inches): the page says the solve failed
  // and why, and what it was run on.
  void ARecordNotSolvedShowsNoFigure() {
    // Inches bring Fahrenheit with them, the setting in which a figure wrongly drawn from a 0
    // would look most like a real reading. It has to be set before Show, and init takes it back
    // for the next test.
    Figures::Now().system = Figures::System::Inches;
    // Two mismatches go in, but the expected page has one Solve Failed row, worded from the first.
    // The second, about a boundary without nodes, follows from the same lost face and is not
    // repeated.
    const QJsonObject failed = With(
        With(ThermalPlate(), "solved", false), "mismatches",
        QJsonArray{"the face face:Plane:480:60,20,6:1,0,0:-:4 is not a face of plate.step, so nothing was put on it",
                   "a boundary found no nodes on the faces it names"});
    ThermalSheet sheet;
    sheet.Show(ThermalRead(failed), FieldRecord(), QString());
    QCOMPARE(sheet.WhatItSays().split(u'\n'),
             QStringList({"Not solved",
                          "Solve Failed  Face 4 is no longer a face of plate: the part changed after it was chosen, "
                          "so no boundary was put on it. Choose the face again, then solve.",
                          "Details", "Name  plate", "Part  plate", "Solver  kesk thermal 0.9", "Tools  CalculiX 2.21",
                          "Solved  no", "Not Shown", "Not Shown  askedFor, stress.displacement"}));
    // Being out of date is a statement about results, and a failed solve has none to show, so
    // asking for the mark here must leave it unsaid.
    sheet.SetOutOfDate(true);
    QVERIFY(!sheet.OutOfDateSaid());
  }

  // The heat source and balance rows stand under Transient when there is one; the points
  // are numbered from 1 and named by their time.
  void TransientRecord() {
    ThermalSheet sheet;
    sheet.Show(ThermalRead(ThermalTransientOf(ThermalSteadyBlock())), FieldRecord(), QString());
    // The imbalance is the same 0.00012 W as in the steady record, yet no allowed limit is named:
    // a transient stores heat, so in and out need not match.
    QCOMPARE(ThermalBlockOf(sheet, "Transient", "Mesh and Bodies"),
             QStringList({"Limits  solved to 60 s in 2 fixed 0.5 s steps from 20 C; no radiation in time, no phase change "
                          "and no time-varying boundary",
                          "Time Stepping  60.0000 s, 0.5000 s steps, from 20 \u00B0C",
                          "t=30.0000 s  Max 61.50 \u00B0C   interior, solved for, mean 40.00 \u00B0C",
                          "t=60.0000 s  Max 80.00 \u00B0C   held, not solved for, mean -", "Heat Source  None",
                          "Heat Balance Error  in and out differ by 0.00012 W"}));
    // A point that was solved for has the normal ink, while the held one is muted, the same rule
    // the peak rows follow.
    QCOMPARE(ThermalValueCell(sheet, "ThermalTransientPoint1")->styleSheet(), SheetRows::Ink(kThermalTestNormal));
    QCOMPARE(ThermalValueCell(sheet, "ThermalTransientPoint2")->styleSheet(), SheetRows::Ink(kThermalTestMuted));
    QCOMPARE(ThermalValueCell(sheet, "ThermalTransientQualification")->styleSheet(),
             SheetRows::Ink(kThermalTestQualification));
    QCOMPARE(ThermalReasonOf(sheet, "ThermalTransientRun"),
             QString("End time, time step and initial temperature, as entered."));
    // Two points in the record must give exactly two rows, counted from 1, so the name after the
    // last one has to be missing.
    QVERIFY(!sheet.findChild<QWidget*>("ThermalTransientPoint3"));
  }

  // Each row names an edited record, the object name of one sheet row, and the value, ink and
  // reason expected there. Most edits touch a single member, so that a failure points at the rule
  // for that member. Texts are compared exactly, spaces included.
  void RowsFollowTheRecord_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("reason");
    const QJsonObject plate = ThermalPlate();
    // The flag is removed here, while ThermalSteadyBlock sets it to false. Both must read as an
    // interior peak, so a missing flag counts as false.
    const QJsonObject interior = Without(plate, "temperature.peakOnPower");
    // The same peak has two rows with different reasons: the one in the Summary points down the
    // page, and the one under Temperature explains a held peak. Their inks differ as well, white
    // for the headline and normal grey below.
    const QString hottest = "Hottest node in the mesh. See Temperature below for convergence.";
    const QString peakWhy =
        "Hottest node in the mesh. A peak on a fixed face is the temperature it is held at, not a solved value.";
    QTest::newRow("interior peak in white") << interior << "ThermalSummaryPeak"
                                            << "95.50 \u00B0C   interior, solved for" << kThermalTestWhite << hottest;
    // Held outweighs the headline's white: a temperature that was put in is no result, so it is
    // muted even in the Summary.
    QTest::newRow("held peak muted") << With(interior, "temperature.peakIsHeld", true) << "ThermalSummaryPeak"
                                     << "95.50 \u00B0C   held, not solved for" << kThermalTestMuted << hottest;
    QTest::newRow("powered peak as a headline") << plate << "ThermalSummaryPeak"
                                        << "95.50 \u00B0C   on the heat source face" << kThermalTestWhite
                                        << hottest;
    QTest::newRow("the mesh's elements by their shape")
        << plate << "ThermalMesh" << "1500 nodes, 800 elements (DC3D10), 1.5 mm, order 2" << kThermalTestNormal
        << "Mesh statistics before the solve. DC3D10 elements are tetrahedra, 10 nodes each.";
    // The sentence on the shape and nodes of an element is added for codes the sheet knows. For
    // any other code the reason stops after the first sentence, while the value still prints the
    // code as the record gives it.
    QTest::newRow("an element the window does not know by its code alone")
        << With(plate, "mesh.elementType", "DC3D20") << "ThermalMesh" << "1500 nodes, 800 elements (DC3D20), 1.5 mm, order 2"
        << kThermalTestNormal << "Mesh statistics before the solve.";
    QTest::newRow("interior Max in normal grey")
        << interior << "ThermalPeak" << "95.50 \u00B0C   interior, solved for" << kThermalTestNormal << peakWhy;
    QTest::newRow("powered Max in normal grey") << plate << "ThermalPeak" << "95.50 \u00B0C   on the heat source face"
                                       << kThermalTestNormal << peakWhy;
    // The mean and the least read to the peak's four significant figures, never "43 °C" by "65.95 °C".
    QTest::newRow("a whole mean") << With(plate, "temperature.meanC", 43) << "ThermalMean" << "43.00 \u00B0C"
                                  << kThermalTestNormal << "Mean over mesh nodes, not a volume average.";
    // A missing mean must read "-" in muted ink, not a 0 that would pass for a temperature.
    QTest::newRow("no node mean") << Without(plate, "temperature.meanC") << "ThermalMean" << "-"
                                  << kThermalTestMuted << "No node temperatures were returned.";
    QTest::newRow("summary limits") << plate << "ThermalSummaryLimits" << "single mesh, not checked for convergence: 800 elements at 1.5 mm" << kThermalTestMuted
                                    << "Results are valid for this mesh. Refine the mesh to check convergence.";
    QTest::newRow("heat source") << plate << "ThermalPower" << "10 W over 1 node, 10 W each" << kThermalTestNormal
                                 << "Total power divided evenly over the face nodes.";
    // Both members are edited together so that the row stays consistent: 4 nodes at 2.5 W each
    // make up the 10 W. It also covers the plural, where the plate itself has "1 node".
    QTest::newRow("heat source over nodes")
        << With(With(plate, "power.nodeCount", 4), "power.perNodeW", 2.5) << "ThermalPower"
        << "10 W over 4 nodes, 2.5 W each" << kThermalTestNormal << "Total power divided evenly over the face nodes.";
    QTest::newRow("heat source mean") << With(plate, "power.meanC", 88) << "ThermalPowerMean" << "88 \u00B0C"
                                      << kThermalTestNormal
                                      << "Mean temperature on the heat source face. Use this value when the peak is on "
                                         "this face.";
    // Unlike a record without a heat source, which has no mean row at all, a heat source with its
    // mean missing keeps the row and says why it is empty.
    QTest::newRow("heat source without mean") << plate << "ThermalPowerMean" << "-" << kThermalTestMuted
                                              << "No temperature was returned for the heat source face.";
    QTest::newRow("no heat source") << Without(plate, "power") << "ThermalPower" << "None" << kThermalTestMuted
                                    << "No heat source in this study.";
    const QString factorWhy =
        "Smallest ratio of yield strength at the node temperature to von Mises stress at that node.";
    // The factor is taken from the record, not worked out from the figures beside it: 61.5 over
    // 49.2 is 1.25, the plate's own value, yet the row has to say 1.00 once the record does. A
    // factor of exactly 1 still has the normal ink.
    QTest::newRow("factor of exactly 1")
        << With(plate, "stress.factorOfSafetyAtTemperature.min", 1) << "ThermalFactorOfSafety"
        << "1.00   61.5000 MPa yield over 49.2000 MPa at 95.5000 \u00B0C" << kThermalTestNormal << factorWhy;
    // Just below 1 the ink turns muted. With the row above this fixes the boundary at 1 itself,
    // and the pair shows three significant figures, 1.00 and 0.990.
    QTest::newRow("factor of 0.99")
        << With(plate, "stress.factorOfSafetyAtTemperature.min", 0.99) << "ThermalFactorOfSafety"
        << "0.990   61.5000 MPa yield over 49.2000 MPa at 95.5000 \u00B0C" << kThermalTestMuted << factorWhy;
    QTest::newRow("factor without a place")
        << Without(plate, "stress.factorOfSafetyAtTemperature.atMm") << "ThermalFactorOfSafetyAt" << "-"
        << kThermalTestMuted << "Location not available.";
    // The expected value comes from the function that words it, run on the same record, so this
    // row checks where the text lands, its ink and its reason. The wording itself is pinned in
    // SaysTheWholeRecordInOrder.
    QTest::newRow("yield compared") << plate << "ThermalYieldQualification" << ThermalYieldQualification(ThermalRead(plate)) << kThermalTestQualification
                                    << "Compared node by node: the yield strength at each node's temperature "
                                       "against its von Mises stress.";
    // Without a factor the stress block still stands, and the row must say that no strength was
    // compared instead of falling silent.
    QTest::newRow("yield not compared")
        << Without(plate, "stress.factorOfSafetyAtTemperature") << "ThermalYieldQualification"
        << "not compared; no material gives a yield strength against temperature, so the stress is reported and "
           "not divided by a strength"
        << kThermalTestQualification << "No temperature-dependent yield strength defined. Strength not checked.";
    QTest::newRow("material limits") << plate << "ThermalMaterialQualification" << ThermalMaterialQualification(ThermalRead(plate))
                                     << kThermalTestQualification << "Temperature-dependent material limits.";
    QTest::newRow("melting") << plate << "ThermalMelting" << "not checked" << kThermalTestMuted
                             << ThermalMeltingReason();

    const QString bodyWhy =
        "Measured over this body's nodes and elements. Density and specific heat apply to transient studies only.";
    // A body without a material name is marked as typed. Its missing density reads "not used in a
    // steady study", while the specific heat, which the record does give, is still printed
    // although the study is steady.
    QTest::newRow("typed material without density")
        << Without(Without(plate, "bodies[0].material.name"), "bodies[0].material.densityKgM3") << "ThermalBody1"
        << "(typed, no card), 167 W/m/K   500 elements, 900 nodes   1000 mm\u00B3   20 \u00B0C to 80 \u00B0C, mean -   "
           "density not used in a steady study, specific heat 896 J/kg/K"
        << kThermalTestNormal << bodyWhy;
    // The same missing density in a transient reads "-". There the value matters, so calling it
    // unused would be wrong.
    QTest::newRow("a transient body without density")
        << ThermalTransientOf(Without(plate, "bodies[0].material.densityKgM3")) << "ThermalBody1"
        << "Al 6061, 167 W/m/K   500 elements, 900 nodes   1000 mm\u00B3   20 \u00B0C to 80 \u00B0C, mean -   "
           "density -, specific heat 896 J/kg/K"
        << kThermalTestNormal << bodyWhy;
    // A volume that is not given drops out of the row together with its separator, where a missing
    // mean leaves "-" behind.
    QTest::newRow("a body's volume not given")
        << Without(plate, "bodies[0].volumeMm3") << "ThermalBody1"
        << "Al 6061, 167 W/m/K   500 elements, 900 nodes   20 \u00B0C to 80 \u00B0C, mean -   "
           "density 2700 kg/m\u00B3, specific heat 896 J/kg/K"
        << kThermalTestNormal << bodyWhy;
    // The name carries two traps: the tags would turn bold in a rich text label, and the %1 would
    // be filled in if the name went through QString::arg before another value. It has to come out
    // letter for letter.
    QTest::newRow("material name as plain text")
        << With(plate, "bodies[1].material.name", "<b>%1</b>") << "ThermalBody2"
        << "<b>%1</b>, 390 W/m/K   300 elements, 600 nodes   800 mm\u00B3   25 \u00B0C to 95.5 \u00B0C, mean 60 "
           "\u00B0C   density not used in a steady study, specific heat not used in a steady study"
        << kThermalTestNormal << bodyWhy;
    // Each inner array is a pair of temperature and value, so [20, 167] reads as 167 W/m/K at 20
    // °C.
    const QJsonObject kTable =
        With(plate, "bodies[0].material.conductivityByC", QJsonArray{QJsonArray{20, 167}, QJsonArray{100, 160}});
    QTest::newRow("conductivity table")
        << kTable << "ThermalBody1ConductivityByC"
        << "20.00 \u00B0C: 167.000 W/m/K; 100.00 \u00B0C: 160.000 W/m/K   source typed" << kThermalTestNormal
        << ThermalConductivityQualification(ThermalRead(kTable));
    // An empty table still gets its row. No pairs are printed, so the value begins with the three
    // spaces that stand before the source.
    const QJsonObject eTable = With(plate, "bodies[0].material.youngsModulusByC", QJsonArray{});
    QTest::newRow("empty modulus table") << eTable << "ThermalBody1ModulusByC" << "   source not stated in the record"
                                         << kThermalTestNormal << ThermalMaterialQualification(ThermalRead(eTable));
    // The QJsonValue wrapper is needed: QJsonArray{QJsonArray{...}} with a single element can be
    // taken as a copy of the inner array, which would leave two bare numbers in place of a table
    // with one pair.
    const QJsonObject alphaTable = With(plate, "bodies[0].material.expansionByC", QJsonArray{QJsonValue(QJsonArray{20, 2.3e-5})});
    QTest::newRow("expansion table") << alphaTable << "ThermalBody1ExpansionByC"
                                     << "20 \u00B0C: 2.3e-5 1/K   source not stated in the record" << kThermalTestNormal
                                     << ThermalMaterialQualification(ThermalRead(alphaTable));
    // The interfaces are removed as well, so that a single body does not claim nodes shared with
    // another.
    QTest::newRow("one body, bonded") << With(Without(plate, "interfaces"), "mesh.bodies", 1) << "ThermalFragmented"
                                      << "1 body, nothing to bond to" << kThermalTestNormal
                                      << "Whether bodies share nodes. Unbonded bodies do not exchange heat.";
    // The body count stays at 2, so the row remains and reads 0. With one body, as in
    // SteadyRecordWithNothingOptional, there is no such row.
    QTest::newRow("two bodies, no interface")
        << Without(plate, "interfaces") << "ThermalShared" << "0" << kThermalTestMuted
        << "Two bodies without shared nodes are refused, so this study has one body.";
    // The pairs keep the record's order and its own numbers, so [1, 2] with 124 nodes comes out as
    // "Body 1 / Body 2: 124".
    QTest::newRow("interfaces in record order")
        << With(plate, "interfaces",
                QJsonArray{QJsonObject{{"between", QJsonArray{1, 2}}, {"sharedNodes", 124}},
                           QJsonObject{{"between", QJsonArray{2, 3}}, {"sharedNodes", 9}}})
        << "ThermalShared" << "Body 1 / Body 2: 124; Body 2 / Body 3: 9" << kThermalTestNormal
        << "Mesh nodes on both sides of a shared face.";

    const QString holdWhy = "Mesh nodes on this face, held at this temperature.";
    // Covers two edges at once: one node takes the singular, and a hold without a place ends after
    // its heat with no trailing "at".
    QTest::newRow("hold of one node, no place")
        << Without(With(plate, "holds[0].nodeCount", 1), "holds[0].atMm") << "ThermalHold1"
        << "20 \u00B0C, 1 node, heat out -10.12 W" << kThermalTestNormal << holdWhy;
    // Only a count of 1 is singular. Zero and the -1 of the next row both read "nodes", and the
    // number is printed as it stands in the record.
    QTest::newRow("hold of no nodes") << With(plate, "holds[0].nodeCount", 0) << "ThermalHold1"
                                      << "20 \u00B0C, 0 nodes, heat out -10.12 W, at 0.0000, 0.0000, 0.0000 mm"
                                      << kThermalTestNormal << holdWhy;
    QTest::newRow("hold of -1 nodes") << With(plate, "holds[0].nodeCount", -1) << "ThermalHold1"
                                      << "20 \u00B0C, -1 nodes, heat out -10.12 W, at 0.0000, 0.0000, 0.0000 mm"
                                      << kThermalTestNormal << holdWhy;
    // When a block has nothing in it, one row under the plural name, here ThermalHolds, stands in
    // for the numbered ones and says "None".
    QTest::newRow("no held face") << Without(plate, "holds") << "ThermalHolds" << "None" << kThermalTestMuted
                                  << "No fixed temperature: the field is set by convection or radiation.";
    // The plate has one hold, so appending it twice makes three. The film after them must still be
    // ThermalFilm1; a count running on through the blocks would have called it 4.
    QJsonArray holds = plate.value("holds").toArray();
    holds << holds.at(0) << holds.at(0);
    QTest::newRow("films numbered within their block")
        << With(plate, "holds", holds) << "ThermalFilm1"
        << "25 W/m\u00B2/K at 22.5 \u00B0C, 3 faces, 300 mm\u00B2, heat in -2.5 W, mean -" << kThermalTestNormal
        << "Heat flow from the solver section output.";
    // A film whose faces carry other loads has no heat of its own in the record. The value shows
    // "-" for it and names the sharers, and the reason changes to explain the gap.
    QTest::newRow("film sharing its faces")
        << With(With(Without(plate, "films[0].heatInW"), "films[0].sharedWith", QJsonArray{"flux 1", "radiation 1"}),
                "films[0].meanC", 31)
        << "ThermalFilm1"
        << "25 W/m\u00B2/K at 22.5 \u00B0C, 3 faces, 300 mm\u00B2, heat in -, mean 31 \u00B0C   shared with flux 1, "
           "radiation 1"
        << kThermalTestNormal << "Another load shares these faces, so only the combined heat is available.";
    QTest::newRow("no film") << Without(plate, "films") << "ThermalFilms" << "None" << kThermalTestMuted
                             << "No convection in this study.";
    // A flux with a sharer keeps its usual text and reason. The 4 W asked is still there to read:
    // 100,000 W/m² over 40 mm², which is 0.00004 m².
    QTest::newRow("flux never names its sharers")
        << With(Without(plate, "fluxes[0].heatInW"), "fluxes[0].sharedWith", QJsonArray{"film 1"}) << "ThermalFlux1"
        << "100,000 W/m\u00B2, 1 face, 40 mm\u00B2, heat in - against 4 W asked, mean -" << kThermalTestNormal
        << "Heat flux per unit area, positive into the part.";
    QTest::newRow("no flux") << Without(plate, "fluxes") << "ThermalFluxes" << "None" << kThermalTestMuted
                             << "No heat flux in this study.";
    QTest::newRow("radiation with its mean")
        << With(Without(plate, "radiations[0].heatInW"), "radiations[0].meanC", 30) << "ThermalRadiation1"
        << "Emissivity 0.85 (typed)   ambient 20 \u00B0C, 2 faces, 20 mm\u00B2, heat in -, mean 30 \u00B0C"
        << kThermalTestNormal << "Emissivity as entered; the material library has none.";
    QTest::newRow("no radiation") << Without(plate, "radiations") << "ThermalRadiations" << "None"
                                  << kThermalTestMuted << "No radiation in this study.";

    // The folder and the last suffix go, but earlier dots belong to the name, so plate.v2.step
    // becomes plate.v2.
    QTest::newRow("part without folder and last suffix")
        << With(plate, "of.path", "/work/parts/plate.v2.step") << "ThermalOf" << "plate.v2" << kThermalTestNormal
        << "Part this study was solved on.";
    // One row says whether the solve stood, by its time where the record gives one.
    QTest::newRow("saved time") << plate << "ThermalSolved" << "2026-12-17T11:00:00Z" << kThermalTestNormal
                                << "Date and time of the solve.";
    // Without a time the row falls back to "yes", since the solve itself is not in doubt.
    QTest::newRow("no solve time") << Without(plate, "recordedAt") << "ThermalSolved" << "yes"
                                   << kThermalTestNormal
                                   << "The solve stood; the record does not say when it ran.";
    // The plate's recorded time is still in this record, but a solve that failed must say "no" and
    // not show it.
    QTest::newRow("not solved") << With(plate, "solved", false) << "ThermalSolved" << "no" << kThermalTestMuted
                                << "Lists the mismatches that prevented a solution.";
    // Character codes put capitals first, so Zeta (Z is 90) comes before askedFor (a is 97).
    // Nested members are listed by their dotted path, in one sequence with the top-level ones.
    QTest::newRow("not shown by character code")
        << With(With(With(With(plate, "Zeta", 1), "mesh.quality", 0.5), "stress.units", "MPa"), "ranOn.host", "far")
        << "ThermalUnshown" << "Zeta, askedFor, mesh.quality, ranOn.host, stress.displacement, stress.units"
        << kThermalTestQualification << "Result fields without a row on this page.";
    // Everything the page would list as not shown is taken out first, so that the next row's
    // answer can consist of ranOn alone.
    QJsonObject everyShown = Without(plate, "stress.displacement");
    for (const char* member : {"ranOn", "askedFor", "mismatches"}) everyShown.remove(QLatin1String(member));
    // A ranOn that is plain text holds no versions to draw, so it is listed whole. As an object,
    // only the members without a row are listed, such as ranOn.host above.
    QTest::newRow("a ranOn of another shape")
        << With(everyShown, "ranOn", "far") << "ThermalUnshown" << "ranOn" << kThermalTestQualification
        << "Result fields without a row on this page.";
    QTest::newRow("the tools the engine ran")
        << With(plate, "ranOn.versions.gmsh", "4.8.4") << "ThermalTools" << "CalculiX 2.21, gmsh 4.8.4"
        << kThermalTestQualification << "The mesher and solver the engine ran, by the versions it says.";
  }
  // Runs once for each row of the table, with a fresh sheet each time, so no row depends on what
  // an earlier one left on the page.
  void RowsFollowTheRecord() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, row);
    QFETCH(QString, value);
    QFETCH(QColor, colour);
    QFETCH(QString, reason);
    ThermalSheet sheet;
    sheet.Show(ThermalRead(json), FieldRecord(), QString());
    QLabel* cell = ThermalValueCell(sheet, row);
    // Stops before the label is read through a null pointer, and names the missing row.
    QVERIFY2(cell, qPrintable(row));
    QCOMPARE(cell->text(), value);
    // Checked for each row of the table, because names and texts come from the record and must
    // never be read as markup.
    QCOMPARE(cell->textFormat(), Qt::PlainText);
    QCOMPARE(cell->styleSheet(), SheetRows::Ink(colour));
    QCOMPARE(ThermalReasonOf(sheet, row), reason);
  }

  // A page that shows every member of its record, and a sidecar read whole, list nothing:
  // no row reads "Not Shown  None" or "field not shown  nothing".
  void NothingLeftOutIsNotListed() {
    // ranOn stays in, because its versions are drawn in the Tools row and so do not count as left
    // out.
    QJsonObject everyShown = Without(ThermalPlate(), "stress.displacement");
    for (const char* member : {"askedFor", "mismatches"}) everyShown.remove(QLatin1String(member));
    FieldRecord field;
    QString why;
    QVERIFY2(ReadFieldRecordFile(KESK_FIXTURES "/records/bracket.stress.field.json", field, why), qPrintable(why));
    // The sidecar on disk does have members without a row. Clearing both lists in memory makes it
    // look fully shown without the need for a second fixture.
    field.unshown.clear();
    field.unshownInside.clear();
    ThermalSheet sheet;
    sheet.Show(ThermalRead(With(everyShown, "field", "plate.field.json")), field, QString());
    // The field must really be on the page first; otherwise the missing rows checked below would
    // prove nothing.
    QVERIFY(sheet.findChild<QWidget*>("ThermalField1"));
    QVERIFY(!sheet.findChild<QWidget*>("ThermalUnshown"));
    QVERIFY(!sheet.findChild<QWidget*>("ThermalFieldUnshown"));
    const QStringList lines = sheet.WhatItSays().split(u'\n');
    QVERIFY(!lines.contains("Not Shown"));
    QVERIFY(std::none_of(lines.cbegin(), lines.cend(), [](const QString& line) { return line.startsWith("field not shown"); }));
  }

  // Covers both sides of the two thresholds. A steady study is held against the 0.0001 W that
  // ThermalSteadyBlock is built to give; a transient only changes ink, at 1e-9 W.
  void BalanceRow_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<bool>("transient");
    QTest::addColumn<double>("off");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("reason");
    // The unit system travels through the table as an int, and BalanceRow casts it back.
    const int mm = int(Figures::System::Millimetres);
    const int in = int(Figures::System::Inches);
    const QString steady = "Heat in through all loads plus heat out through fixed temperatures, against the 0.0001 W "
                           "balance limit.";
    const QString stores = "Heat in through all loads plus heat out through fixed temperatures. A transient study "
                           "stores heat, so this is not a balance.";
    QTest::newRow("within the limit") << mm << false << 2e-6 << "0 W within tolerance (0.0001 W allowed)"
                                      << kThermalTestNormal
                                      << steady;
    // The sign shows which way the heat is off, but the limit applies to the size, so -2e-6 W is
    // within it. Watts also stay watts in inches.
    QTest::newRow("within the limit, inches")
        << in << false << -2e-6 << "0 W within tolerance (0.0001 W allowed)" << kThermalTestNormal << steady;
    // The limit itself is outside: an imbalance has to be smaller than 0.0001 W to count as
    // balanced. That is why the text can say "more than" with the same figure twice.
    QTest::newRow("at the limit") << mm << false << 1e-4 << "in and out differ by 0.0001 W, more than the 0.0001 W allowed"
                                  << kThermalTestMuted << steady;
    QTest::newRow("beyond the limit") << in << false << -0.5 << "in and out differ by 0.5 W, more than the 0.0001 W allowed"
                                     << kThermalTestMuted << steady;
    // A transient names no limit in its text even when the difference is tiny. Just the ink tells
    // the two apart: 5e-10 W is normal, and 1e-9 W exactly is already muted.
    QTest::newRow("transient, under 1e-9") << mm << true << 5e-10 << "in and out differ by 5e-10 W" << kThermalTestNormal
                                           << stores;
    QTest::newRow("transient, at 1e-9") << in << true << 1e-9 << "in and out differ by 1e-9 W" << kThermalTestMuted << stores;
    QTest::newRow("transient, stored heat") << mm << true << 3.5 << "in and out differ by 3.5 W" << kThermalTestMuted << stores;
  }
  void BalanceRow() {
    QFETCH(int, system);
    QFETCH(bool, transient);
    QFETCH(double, off);
    QFETCH(QString, value);
    QFETCH(QColor, colour);
    QFETCH(QString, reason);
    // Set before the sheet is filled, so the rows are written in this system; cleanup restores the
    // default after each row.
    Figures::Now().system = Figures::System(system);
    QJsonObject json = With(ThermalSteadyBlock(), "balanceOffW", off);
    if (transient) json = ThermalTransientOf(json);
    ThermalSheet sheet;
    sheet.Show(ThermalRead(json), FieldRecord(), QString());
    QCOMPARE(ThermalValueCell(sheet, "ThermalBalance")->text(), value);
    QCOMPARE(ThermalValueCell(sheet, "ThermalBalance")->styleSheet(), SheetRows::Ink(colour));
    QCOMPARE(ThermalReasonOf(sheet, "ThermalBalance"), reason);
  }

  // A record that states no balance shows none: it is not a balance of 0 within tolerance.
  void BalanceRowWithoutABalance() {
    // The row stays on the page so that a reader sees that the comparison was not made, and "-"
    // keeps it apart from the "0 W within tolerance" of a real balance.
    ThermalSheet sheet;
    sheet.Show(ThermalRead(Without(ThermalSteadyBlock(), "balanceOffW")), FieldRecord(), QString());
    QCOMPARE(ThermalValueCell(sheet, "ThermalBalance")->text(), RecordFields::kNone);
    QCOMPARE(ThermalValueCell(sheet, "ThermalBalance")->styleSheet(), SheetRows::Ink(kThermalTestMuted));
    QCOMPARE(ThermalReasonOf(sheet, "ThermalBalance"),
             QStringLiteral("The record states no heat balance, so heat in and out were not compared."));
  }

  // A read sidecar draws one row per column, each of which picks its column; a sidecar
  // that did not read says why, and a record without one says so.
  void FieldRowsPickTheirColumn() {
    FieldRecord field;
    QString why;
    QVERIFY2(ReadFieldRecordFile(KESK_FIXTURES "/records/bracket.stress.field.json", field, why), qPrintable(why));
    // The checks below index columns 0 and 1, so the fixture's size is made sure of first.
    QCOMPARE(field.columns.size(), 2);
    // The record has to name its sidecar as well. The last part of this test shows that a field
    // passed in without that member is not drawn.
    const QJsonObject withField = With(ThermalPlate(), "field", "plate.field.json");
    ThermalSheet sheet;
    QSignalSpy picked(&sheet, &ThermalSheet::FieldPicked);
    sheet.Show(ThermalRead(withField), field, QString());
    const QStringList rows = ThermalBlockOf(sheet, "Mesh and Bodies", "Strength at Temperature");
    // Index 0 is the mesh row, so mid(1, 3) takes the three field lines. The label "field" stands
    // before the first column only, and the second starts directly with its text.
    QCOMPARE(rows.mid(1, 3), QStringList({"field  " + FieldRowText(field.columns[0]), FieldRowText(field.columns[1]),
                                          "field not shown  " + ThermalValueCell(sheet, "ThermalFieldUnshown")->text()}));
    // The click needs a row that has been laid out, with a size and a position on screen.
    sheet.show();
    QTest::mouseClick(ThermalValueCell(sheet, "ThermalField2"), Qt::LeftButton);
    QCOMPARE(picked.count(), 1);
    // Rows are numbered from 1 and columns from 0, so clicking ThermalField2 must report column 1.
    QCOMPARE(picked.at(0).at(0).toInt(), 1);

    // The reader's message is put in the field row unchanged. The column rows of the earlier Show
    // have to be gone, or an unreadable sidecar would appear to have data.
    const QString unread = "plate.field.json  not JSON  because  garbage at line 1";
    sheet.Show(ThermalRead(withField), FieldRecord(), unread);
    QCOMPARE(ThermalValueCell(sheet, "ThermalField")->text(), unread);
    QVERIFY(!sheet.findChild<QWidget*>("ThermalField1"));

    // The record decides, not the argument: a field is passed here, but the plate names no
    // sidecar, so the row reads "-".
    sheet.Show(ThermalRead(ThermalPlate()), field, QString());
    QCOMPARE(ThermalValueCell(sheet, "ThermalField")->text(), QString("-"));
    QVERIFY(!sheet.findChild<QWidget*>("ThermalField2"));
  }

  void FocusControlFindsShownRowsOnly() {
    ThermalSheet sheet;
    sheet.resize(900, 600);
    sheet.Show(ThermalRead(ThermalPlate()), FieldRecord(), QString());
    sheet.show();
    // A widget takes keyboard focus only in an active window, so the test waits for that before it
    // asks for any.
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    QString said;
    // The string carries the answer both ways: the row's reason when focus was taken, and the
    // cause when it was not. On success the info line shows the same reason.
    QVERIFY2(sheet.FocusControl("ThermalPeak", said), qPrintable(said));
    QCOMPARE(said, QString("Hottest node in the mesh. A peak on a fixed face is the temperature it is held at, not a "
                         "solved value."));
    QCOMPARE(sheet.InfoLine(), said);
    QVERIFY(!sheet.FocusControl("ThermalTransientPoint1", said));
    QCOMPARE(said, QString("there is no row called ThermalTransientPoint1 on the thermal sheet"));
    // A row that exists but is hidden gets a message of its own, so the caller can tell it from a
    // name the sheet does not have.
    sheet.findChild<QWidget*>("ThermalMin")->hide();
    QVERIFY(!sheet.FocusControl("ThermalMin", said));
    QCOMPARE(said, QString("ThermalMin is not on screen, so the info line was not filled by it"));
  }

  // Each state clears the one before it; only a shown record counts as one.
  void ThreeStatesOneAfterAnother() {
    // A new sheet must already say that there are no results, before any call has been made on it.
    ThermalSheet sheet;
    QCOMPARE(sheet.WhatItSays(), QString("No results\nSolve the study to see results."));
    QVERIFY(!sheet.recordShown);
    // The label is looked for by its text among all labels. isVisibleTo answers whether it would
    // be seen if the sheet were shown, which matters because this sheet never is.
    bool mutedLabel = false;
    for (QLabel* label : sheet.findChildren<QLabel*>())
      if (label->text() == "Solve the study to see results." && label->isVisibleTo(&sheet))
        mutedLabel = label->styleSheet() == "background: transparent; color: #8a8f98;" && label->wordWrap();
    QVERIFY(mutedLabel);

    sheet.Show(ThermalRead(ThermalPlate()), FieldRecord(), QString());
    QVERIFY(sheet.recordShown);
    // The first argument becomes the heading and the second the row under it. The record shown
    // before must leave nothing behind, which the missing ThermalPeak row confirms.
    sheet.SayRefused("Opening thermal results", "plate.cadthermal.json  not JSON  because  unterminated object");
    QVERIFY(!sheet.recordShown);
    QCOMPARE(sheet.WhatItSays(), QString("Opening thermal results\nSolve Failed  plate.cadthermal.json  not JSON  "
                                         "because  unterminated object"));
    QCOMPARE(ThermalValueCell(sheet, "ThermalRefused")->styleSheet(), SheetRows::Ink(kThermalTestMuted));
    QCOMPARE(ThermalReasonOf(sheet, "ThermalRefused"), QString("Solver message."));
    QVERIFY(!sheet.findChild<QWidget*>("ThermalPeak"));

    // A record is shown once more, so that SayNoRecordYet has both rows and the recordShown flag
    // to clear.
    sheet.Show(ThermalRead(ThermalPlate()), FieldRecord(), QString());
    sheet.SayNoRecordYet();
    QVERIFY(!sheet.recordShown);
    QCOMPARE(sheet.WhatItSays(), QString("No results\nSolve the study to see results."));
    QVERIFY(!sheet.findChild<QWidget*>("ThermalPeak"));
    QCOMPARE(sheet.InfoLine(), QString());
  }

  // Out of date, the mark heads the rows and never stands over a heading the view has
  // scrolled half away; marked while scrolled down, the page shows its top, mark first.
  void ARecordShownAgainIsReadFromItsTop() {
    ThermalSheet sheet;
    sheet.Show(ThermalRead(ThermalPlate()), FieldRecord(), QString());
    // Far too low for the plate's rows, so the page has to scroll.
    sheet.resize(700, 220);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* scroll = sheet.findChild<QScrollArea*>();
    QVERIFY(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    // The scroll range is set when the layout has run, which may take some turns of the event
    // loop. Without a range above 0 the bar could never leave 0, and the later checks would pass
    // for nothing.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QVERIFY(bar->value() > 0);
    sheet.Show(ThermalRead(ThermalPlate()), FieldRecord(), QString());
    QCOMPARE(bar->value(), 0);
    // Still there once the new rows are laid out.
    QTest::qWait(0);
    // Layout work queued by Show runs only now and could move the bar, so the position is checked
    // a second time.
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), 0);
  }

  void TheOutOfDateMarkStandsClearOfTheHeadings() {
    ThermalSheet sheet;
    sheet.Show(ThermalRead(ThermalPlate()), FieldRecord(), QString());
    sheet.resize(700, 220);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    // The mark belongs to the sheet and not to its rows: this pointer is used again after the
    // second Show below. The headings collected next are rows, so they must not be touched after
    // that call.
    const QLabel* mark = sheet.findChild<QLabel*>("SheetOutOfDate");
    QVERIFY(mark);
    QList<const QLabel*> headings;
    for (const QLabel* label : sheet.findChildren<QLabel*>())
      if (QStringList{"Summary", "Temperature", "Mesh and Bodies"}.contains(label->text())) headings << label;
    // Exactly one label per heading is expected. A missing one would let the loop below pass
    // without having looked at it.
    QCOMPARE(headings.size(), 3);
    auto* scroll = sheet.findChild<QScrollArea*>();
    QVERIFY(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    // The mark and the headings may have different parents, so their rectangles are brought into
    // the sheet's coordinates before they are compared.
    const auto placed = [&sheet](const QWidget* widget) {
      return QRect(widget->mapTo(&sheet, QPoint(0, 0)), widget->size());
    };
    sheet.SetOutOfDate(true);
    QCoreApplication::processEvents();
    QVERIFY(mark->isVisible());
    QVERIFY(bar->maximum() > 0);
    int looked = 0;
    // Steps of 2 px catch a heading that is only partly scrolled out, the position where an
    // overlap is most likely.
    for (int to = 0; to <= bar->maximum(); to += 2) {
      bar->setValue(to);
      const QRect view = placed(scroll->viewport());
      for (const QLabel* heading : headings) {
        // A heading outside the view keeps its geometry, which may lie under the mark although
        // nothing of it is painted. Counting it would report overlaps that nobody can see.
        if (!placed(heading).intersects(view)) continue;
        ++looked;
        if (placed(heading).intersects(placed(mark)))
          QFAIL(qPrintable(QStringLiteral("scrolled to %1 the mark lies over \"%2\"").arg(to).arg(heading->text())));
      }
    }
    // Makes sure the loop compared at least one heading; otherwise an empty run would look like a
    // pass.
    QVERIFY(looked > 0);

    // The mark is taken away so that setting it again is a real change, made this time with the
    // page scrolled to its end. The range is read anew because it can differ without the mark.
    sheet.SetOutOfDate(false);
    bar->setValue(bar->maximum());
    sheet.SetOutOfDate(true);
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), 0);
    QVERIFY(placed(mark).bottom() <= placed(scroll->viewport()).bottom());
    // Showing a record does not by itself make it up to date: the mark stays until
    // SetOutOfDate(false) takes it off.
    sheet.Show(ThermalRead(ThermalPlate()), FieldRecord(), QString());
    QVERIFY(!mark->isHidden());
  }

  // The info strip that comes under the rows as a reason is read leaves no row cut in
  // half above it, at any height of a short dock and wherever the rows are scrolled to.
  void TheStripLeavesEveryRowWhole_data() {
    // Heights from 110 to 180 px in steps of 7 are 11 values, each at two scroll positions, which
    // makes 22 rows. The odd step moves the lower edge across different parts of a row.
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("scrolled");
    for (int height = 110; height <= 180; height += 7) {
      QTest::addRow("%d px, at the top", height) << height << 0;
      QTest::addRow("%d px, scrolled 40 px", height) << height << 40;
    }
  }
  void TheStripLeavesEveryRowWhole() {
    QFETCH(int, height);
    QFETCH(int, scrolled);
    // Builds the surroundings of a dock: the sheet takes the spare height and its info strip sits
    // in a bar below. When the strip appears, it takes its height from the rows.
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* sheet = new ThermalSheet(&host);
    layout->addWidget(sheet, 1);
    auto* bar = new QWidget(&host);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    QWidget* strip = sheet->TakeStrip();
    QVERIFY(strip);
    // The strip moves to the bar, so from here on it is laid out by the host and no longer inside
    // the sheet, although the sheet still decides when it shows.
    strip->setParent(bar);
    barLayout->addWidget(strip, 1);
    layout->addWidget(bar, 0);
    host.resize(990, height);
    sheet->Show(ThermalRead(ThermalPlate()), FieldRecord(), QString());
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    auto* scroll = sheet->findChild<QScrollArea*>();
    QVERIFY(scroll);
    scroll->verticalScrollBar()->setValue(scrolled);
    // The event is sent by hand, so the strip comes up wherever the real pointer happens to be.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&host, &enter);
    QVERIFY(!strip->isHidden());
    // The rows give up height only once the layout has run again. Until the view and the strip fit
    // into the host together, any measurement would be of the old layout.
    QTRY_VERIFY(scroll->viewport()->height() + strip->height() <= height);
    QCoreApplication::processEvents();
    // What shows of the rows: the view above the veil over a row its edge cuts.
    QRect view = scroll->viewport()->rect();
    const QWidget* veil = scroll->viewport()->findChild<QWidget*>("SheetRowsVeil");
    // QRect::bottom is the last row of pixels inside the rectangle, so a veil starting at y 60
    // leaves 59 as the last visible one.
    if (veil && !veil->isHidden()) view.setBottom(veil->y() - 1);
    const QWidget* body = scroll->widget();
    int seen = 0;
    // Only the body's direct children count as rows; the labels inside them would otherwise be
    // measured on their own.
    for (const QWidget* row : body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (row->isHidden()) continue;
      const QRect at(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
      // A row cut by the upper edge is left out, since scrolling by 40 px may well end in the
      // middle of one. The promise concerns the lower edge, where the strip comes in.
      if (!at.intersects(view) || at.top() < view.top()) continue;
      ++seen;
      QVERIFY2(at.bottom() <= view.bottom(), qPrintable(QStringLiteral("a row %1 to %2 is cut at %3")
                                                            .arg(at.top()).arg(at.bottom()).arg(view.bottom())));
    }
    // At least one row has to start inside the view, or the height would be too small for this
    // test to say anything.
    QVERIFY(seen > 0);
  }

  // The strip handed over must be the widget that holds the info label, so that reasons appear
  // wherever the caller places it. Its two lines of minimum height keep the bar from changing size
  // when a longer reason wraps.
  void TakeStripHandsOverTheInfoStrip() {
    ThermalSheet sheet;
    auto* info = sheet.findChild<QLabel*>("ThermalSheetInfo");
    QVERIFY(info);
    QWidget* strip = sheet.TakeStrip();
    QCOMPARE(strip, info->parentWidget());
    QVERIFY(info->minimumHeight() >= 2 * info->fontMetrics().lineSpacing());
  }
};

// The class is declared with Q_OBJECT in a .cpp, so the generated moc code has to be included at
// the end, after the class is complete; without it the meta-object would be missing at link time.
KESK_TEST(ThermalSheetTest)
#include "ThermalSheetTest.moc"
