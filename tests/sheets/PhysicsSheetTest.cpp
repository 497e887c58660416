/*
 * Shows physics run records on a page and checks the spoken text, the ink and tooltip of single
 * rows, unit conversion, and how the pose row is picked and focused. Each page is built from a
 * parsed record, a pose track and a reason why the track would not open; the last two may be
 * empty, and their combination decides the form of the pose row. Most cases are small edits of one
 * fixture, so a case's expected text differs from the whole-page list only where its edit reaches.
 * Figure settings are global and are reset before each test.
 */
#include "KeskTest.h"

#include "../records/RecordTestKit.h"
#include "PartSheetsTestKit.h"
#include "SheetsTestKit.h"
#include "common/Explain.h"
#include "common/Figures.h"
#include "records/PhysicsRecord.h"
#include "records/PosesRecord.h"
#include "sheets/PhysicsSheet.h"

#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

using RecordTestKit::With;
using RecordTestKit::Without;

QJsonObject PhysicsGantry() {
  return RecordTestKit::Fixture(QStringLiteral("gantry.physics.json"));
}

// Runs the edited JSON through the real reader. A refusal aborts the program with the reader's
// reason, so each case must stay a record the reader accepts.
PhysicsRecord PhysicsOf(const QJsonObject& json) {
  PhysicsRecord record;
  QString why;
  if (!ReadPhysicsRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

// The track belonging to the same run as the physics fixture. Tests that need a run without a
// track pass a default PosesRecord instead.
PosesRecord PhysicsGantryTrack() {
  PosesRecord track;
  QString why;
  if (!ReadPosesRecord(RecordTestKit::Fixture(QStringLiteral("gantry.poses.json")), track, why))
    qFatal("track refused: %s", qPrintable(why));
  return track;
}

// The "#rrggbb" a cell is drawn in.
QString PhysicsInkOf(const QLabel* cell) {
  // The pattern takes lowercase hex only. A null cell, or a style sheet without such a colour,
  // gives an empty string, which then fails against any of the inks below.
  static const QRegularExpression ink(QStringLiteral("color: (#[0-9a-f]{6})"));
  return cell ? ink.match(cell->styleSheet()).captured(1) : QString();
}

// Written out as text and compared with the colour taken from the style sheet, so they must stay
// lowercase and must follow any change of ink in the sheet.
const QString kPhysicsValueInk = QStringLiteral("#c0c0c0");
const QString kPhysicsDimInk = QStringLiteral("#8a8f98");
const QString kPhysicsRedInk = QStringLiteral("#ef3535");

// Headings are recognised by matching whole lines of the spoken text. One missing from this list
// would not end the block before it, and SaidBlock would run on into the next section's rows.
const QStringList kPhysicsHeadings{
    "Run",           "This window adds",      "Method",      "Air",       "Conditions",    "Answer",
    "Watched pairs", "Rubbed pairs",          "Joint peaks", "Thrusters", "Driven joints", "Geared joints",
    "Gear trains",   "Not shown on this page"};

// Keeps the order of the page, so comparing the result checks both which headings are drawn and
// where they stand.
QStringList PhysicsHeadingsOf(PhysicsSheet& sheet) {
  QStringList headings;
  for (const QString& line : sheet.WhatItSays().split(u'\n'))
    if (kPhysicsHeadings.contains(line)) headings << line;
  return headings;
}

}  // namespace

class PhysicsSheetTest : public QObject {
  Q_OBJECT

 private slots:
  // Needed because the inch test changes the global system and does not put it back itself.
  void init() { Figures::Now() = Figures::Setting(); }

  void DrawsTheWholeRunInOrder() {
    PhysicsSheet sheet(nullptr);
    // The empty last argument means that there was no trouble opening the track.
    sheet.Show(PhysicsOf(PhysicsGantry()), PhysicsGantryTrack(), QString());
    // Several lines join more than one member: the pose line counts the track's frames and bodies,
    // and the clock line combines steps, timestep and total time. The three watched pairs cover
    // the three wordings: a measured gap, a contact with overlap, and a gap that reached the limit
    // of measurement.
    const QStringList expected{
        "Run",
        "name  gantry",
        "engine  kesk 0.9.4",
        "Definition checksum  3f7a0c9e41d2b8a65e0f7c13d9a4b2e8c6f1a0d3b5e7c9a2f4d6b8e0a1c3e5f7   saved "
        "2026-12-01T10:15:00Z",
        "rig  base frame, 3 parts, 2 joints, 1 thruster, 1 coupling",
        "model  sha256:9b1c77e2",
        "clock  1000 steps of 2 ms, 2 simulated seconds",
        "seed  7   starting push 0 m/s",
        "repeats  yes, both runs from seed 7 ended in state e41f08aa",
        "poses  gantry.poses.json  3 frames  1 body",
        // The track's two lists merged before sorting: the inner name first.
        "poses not shown  bodies[].colour, zeta",
        "This window adds",
        "basis  simulated, not measured: every number below is a fact about one run of a model, and says "
        "nothing "
        "about a physical thing",
        "Method",
        "mismatches  No problems",
        "asked for  drive slide to 90 mm",
        "Air",
        "air  1.225 kg/m³",
        "viscosity  1.81e-5 Pa s",
        "wind  0, 0, 0 m/s",
        "altitude  0 m",
        "Conditions",
        "gravity  9.81 m/s2",
        "ground slope  0 deg",
        "Answer",
        "upright  stayed up",
        "final tilt  0.5 deg",
        "worst lean  1.25 deg",
        "travelled  0.0123 m",
        "height change  0.25 m higher",
        "peak speed  0.31 m/s",
        "final speed  0.002 m/s",
        "hardest contact  48.5 N",
        "touched  carriage/rail",
        "frame/floor",
        "Watched pairs",
        "measured to  50 mm",
        "carriage / frame  closest 1.2 mm at 1.5 s   met -",
        "arm / floor  they met, and the engine let them overlap to -0.3 mm at 0.75 s   met 0.7 s",
        "arm / frame  never closer than 50 mm, which is as far as this run measured   met -",
        "Rubbed pairs",
        "carriage / rail  declared 0.5   measured 0.48   0.02 out   120 sliding steps   under 20 N",
        "Joint peaks",
        "slide  12.5 N   0.75 Nm",
        "pin  3 N   0.1 Nm",
        "Thrusters",
        "fan  2.5 N along 0, 0, 1",
        "Driven joints",
        "slide  commanded 90 mm, reached 88.5 mm, held within 12 N, at rest",
        "Geared joints",
        "slide to pin  declared 2   moved yes   measured 1.98   0.02 out   slip 0.5 deg   carrying up to 1.5 "
        "Nm",
        "Gear trains",
        "slide to pin  slide to pin   declared 2   measured 1.98",
        "Not shown on this page",
        "Not Shown  kind, rig.spec, world.run.drives[].mode, world.run.host",
    };
    // Compared as a list of lines, so a failure names the first index that differs instead of
    // printing two whole pages.
    QCOMPARE(sheet.WhatItSays().split(u'\n'), expected);
    // Row names carry the entries' own names.
    for (const char* row :
         {"PhysicsWatched_arm_floor", "PhysicsRubbed_carriage_rail", "PhysicsJoint_pin", "PhysicsThrust_fan",
          "PhysicsDrive_slide", "PhysicsGeared_slide_pin", "PhysicsTrain_slide_pin", "PhysicsTouched2",
          "PhysicsAskedFor1", "PhysicsMismatches"})
      QVERIFY2(sheet.findChild<QWidget*>(QLatin1String(row)), row);
  }

  // Each case names one row and states its value, its ink and its explanation. The three are
  // checked together because a missing or unfavourable figure usually changes more than the text:
  // the ink goes dim, and the explanation may switch to one that gives the cause.
  void RowsSayWhatTheyHold_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("ink");
    QTest::addColumn<QString>("reason");
    const QJsonObject g = PhysicsGantry();
    // A vacuum takes two edits: air becomes false and the four members describing air are removed.
    // The second row tested on it lists exactly those four names.
    QJsonObject vacuum = With(g, "world.air", false);
    for (const char* member : {"densityKgM3", "viscosityPaS", "windMs", "altitudeM"})
      vacuum = Without(vacuum, QStringLiteral("world.") + QLatin1String(member));
    // In a vacuum the air row keeps its place and says "none" in dim ink, with its own explanation
    // in place of the one for a density.
    QTest::newRow("vacuum") << vacuum << "PhysicsAir"
                            << "none" << kPhysicsDimInk << PhysicsSheet::WHY_AIR_NONE;
    QTest::newRow("vacuum members") << vacuum << "PhysicsAirAbsent"
                                    << "densityKgM3, viscosityPaS, windMs, altitudeM" << kPhysicsDimInk
                                    << "the vacuum shape has none of these members, so none is a row of "
                                       "dashes above: the absence is the fact";
    // An absent altitude is drawn as a dash, while the fixture's altitude of zero is drawn as "0
    // m". The two must stay apart, since zero is a stated height.
    QTest::newRow("no altitude") << Without(g, "world.altitudeM") << "PhysicsAltitude"
                                 << "-" << kPhysicsDimInk
                                 << "a density has many altitudes, so the height is carried only when the "
                                    "caller named one; the air above "
                                    "was stated directly and this is a dash, not a sea level";
    // A wind of zero is a stated value and so keeps the ordinary ink; dim ink is not a sign for
    // zero.
    QTest::newRow("still air")
        << g << "PhysicsWind"
        << "0, 0, 0 m/s" << kPhysicsValueInk
        << "the wind the run happened in, in the world's own frame; still air is a wind of "
           "nought and is a figure this record does carry";
    QTest::newRow("no gravity") << Without(g, "world.run.gravityMs2") << "PhysicsGravity"
                                << "-" << kPhysicsDimInk
                                << "this record was written before gravity was carried, so it states no "
                                   "value; a dash here is a missing "
                                   "field and not a run without gravity";
    // Zero falls on the "lower" side of the sign test. The word comes from the sign and the figure
    // is printed without it, which is how the fixture's rise reads "0.25 m higher".
    QTest::newRow("no drop") << With(g, "world.run.dropM", 0) << "PhysicsDrop"
                             << "0 m lower" << kPhysicsValueInk << PhysicsSheet::WHY_DROP;
    QTest::newRow("sank") << With(g, "world.run.dropM", 0.1) << "PhysicsDrop"
                          << "0.1 m lower" << kPhysicsValueInk << PhysicsSheet::WHY_DROP;
    // The verdict follows the fellOver member alone. The fixture's worst lean is still 1.25
    // degrees here, far below 60, and the row says "fell over" all the same.
    QTest::newRow("fell over")
        << With(g, "world.run.fellOver", true) << "PhysicsUpright"
        << "fell over" << kPhysicsDimInk
        << "past 60 degrees from upright a body is not standing. This verdict is drawn there";
    // A fall dims only the verdict row; the lean beside it stays in ordinary ink, as the figure
    // itself is sound.
    QTest::newRow("tilt after a fall")
        << With(g, "world.run.fellOver", true) << "PhysicsWorstLean"
        << "1.25 deg" << kPhysicsValueInk
        << "the furthest from upright the base reached at any step of this run, which is not where it ended";
    QTest::newRow("no peak speed")
        << Without(g, "world.run.peakSpeedMs") << "PhysicsPeakSpeed"
        << "-" << kPhysicsDimInk
        << "this record was written before the base's speed was carried, so it states none; a dash here is a "
           "missing field and not a run that never moved";
    // When the runs disagree the line names the seed but no end state, since there is no single
    // state to quote.
    QTest::newRow("did not repeat") << With(g, "world.run.reproducible", false) << "PhysicsRepeats"
                                    << "no, from seed 7" << kPhysicsDimInk << PhysicsSheet::WHY_REPEATS;
    // 7.6 becomes 8, so the seed is rounded to the nearest whole number; cutting off the fraction
    // would give 7.
    QTest::newRow("fraction of a seed") << With(g, "world.run.seed", 7.6) << "PhysicsSeed"
                                        << "8   starting push 0 m/s" << kPhysicsValueInk
                                        << "the push on the base at the start is drawn from this seed; a "
                                           "push of zero means the run starts from "
                                           "rest and the seed changes nothing";
    // The timestep is shortened to three decimals. The total still says 2 seconds although 1000
    // steps of 0.12345 ms make about 0.123, so it is read from its own member and not worked out
    // from the other two.
    QTest::newRow("fine timestep") << With(g, "world.run.timestepMs", 0.12345) << "PhysicsClock"
                                   << "1000 steps of 0.123 ms, 2 simulated seconds" << kPhysicsValueInk
                                   << "simulated seconds, which are the step count times the timestep and "
                                      "are not seconds of anybody's clock";
    // Members left out of the rig count as zero. One takes the singular, "1 part", and zero the
    // plural, "0 joints".
    QTest::newRow("one-part rig")
        << With(g, "rig", QJsonObject{{"base", "frame"}, {"parts", 1}}) << "PhysicsRig"
        << "base frame, 1 part, 0 joints, 0 thrusters, 0 couplings" << kPhysicsValueInk
        << "the part the rest hangs from gets the free joint, so fell over and travelled are about it";
    // Three edits on one drive show three independent pieces of the sentence: no reached value, a
    // unit of degrees, and a joint not yet settled. The 90 is unchanged under the new unit,
    // because the unit member only labels the figure.
    QJsonObject unread = Without(g, "world.run.drives[0].reached");
    unread = With(With(unread, "world.run.drives[0].unit", "deg"), "world.run.drives[0].settled", false);
    QTest::newRow("drive not read back") << unread << "PhysicsDrive_slide"
                                         << "commanded 90 deg, not read back, held within 12 N, still moving"
                                         << kPhysicsDimInk << PhysicsSheet::WHY_DRIVE;
    // Without a unit the figures stay in ordinary ink, as they were still measured. The usual
    // explanation is kept and one more passage is added to it, so the expected text is built by
    // joining the two.
    QTest::newRow("drive without a unit")
        << Without(g, "world.run.drives[0].unit") << "PhysicsDrive_slide"
        << "commanded 90, reached 88.5, held within 12 N, at rest" << kPhysicsValueInk
        << PhysicsSheet::WHY_DRIVE +
               " This record states no unit for this joint, so the figures are printed bare: it is "
               "millimetres for a "
               "slide and degrees for a hinge, and nothing here picks one.";
    // The force is still stated when the direction is missing. Only the direction becomes a dash,
    // but the whole cell goes dim.
    QTest::newRow("thruster without a direction")
        << Without(g, "world.run.thrusts[0].direction") << "PhysicsThrust_fan"
        << "2.5 N along -" << kPhysicsDimInk << PhysicsSheet::WHY_THRUST;
    // The unedited fixture already has such a pair. A smallest gap equal to the 50 mm reach is
    // worded as a limit and dimmed, because the real distance may be larger.
    QTest::newRow("pair at the reach")
        << g << "PhysicsWatched_arm_frame"
        << "never closer than 50 mm, which is as far as this run measured   met -" << kPhysicsDimInk
        << "the smallest gap came back at the reach above. The two were never closer, so this row states the "
           "ceiling, not a measured distance.";
    // 0.06 m is 60 mm, beyond the 50 mm reach, yet the row says the pair met. The time of meeting
    // is therefore looked at before the gap is compared with the reach; the other order would
    // claim that the pair was never close.
    QTest::newRow("pair that met, beyond the reach")
        << With(g, "world.run.clearance.pairs[1].minGapM", 0.06) << "PhysicsWatched_arm_floor"
        << "they met, and the engine let them overlap to 60 mm at 0.75 s   met 0.7 s" << kPhysicsDimInk
        << "the first step where the gap reached zero or the engine reported contact. The overlap after it "
           "is the "
           "engine's soft contact letting them interpenetrate, not a measurement of either shape.";
    // Both the coefficient and its error are removed and each becomes a dash, while the step count
    // and the load stay. The missing coefficient is what dims the row.
    QTest::newRow("pair that never slid")
        << Without(Without(g, "world.run.friction[0].measured"), "world.run.friction[0].error")
        << "PhysicsRubbed_carriage_rail"
        << "declared 0.5   measured -   - out   120 sliding steps   under 20 N" << kPhysicsDimInk
        << "the two never slid, so no coefficient was measured: a nought here would read as a surface that "
           "gripped "
           "perfectly, which is a different fact from one nobody measured. The load is still measured, "
           "because a "
           "resting body does stand on something.";
    // Only the step count is gone and the measured 0.48 stays, so the ink remains ordinary. The
    // explanation still changes, which shows that ink and explanation are chosen by different
    // members.
    QTest::newRow("pair without a relative speed")
        << Without(g, "world.run.friction[0].slidingSteps") << "PhysicsRubbed_carriage_rail"
        << "declared 0.5   measured 0.48   0.02 out   - sliding steps   under 20 N" << kPhysicsValueInk
        << "this build's engine binding gave no relative speed at the contact. No step counts as sliding and "
           "no "
           "coefficient was measured. So the sliding step count is a dash, not the zero of a pair that stood "
           "still.";
    // The whole coupling is replaced by one with four members. The measured ratio, its error, the
    // slip and the load are absent and give four dashes, and "moved no" selects the explanation.
    QTest::newRow("drive joint still")
        << With(g, "world.run.couplings[0]",
                QJsonObject{{"drive", "slide"}, {"driven", "pin"}, {"ratio", 2}, {"moved", false}})
        << "PhysicsGeared_slide_pin"
        << "declared 2   moved no   measured -   - out   slip -   carrying up to -" << kPhysicsDimInk
        << "the drive joint did not move in this run, so no ratio was measured and nothing loaded the "
           "constraint. "
           "The four dashes are members the record left out for that reason; a ratio from one small number "
           "over "
           "another would be noise.";
    // The declared ratio stays visible beside the dash, so the reader sees what was asked for
    // without taking it as a result.
    QTest::newRow("train not measured")
        << Without(g, "world.run.trains[0].measuredRatio") << "PhysicsTrain_slide_pin"
        << "slide to pin   declared 2   measured -" << kPhysicsDimInk
        << "one hop of this chain moved too little to measure its ratio. There is no product, so the cell is "
           "a "
           "dash, not the declared figure.";
    // Gravity is still present here: one of the two members missing is enough to draw the
    // qualification. The empty ink tells the test to leave the colour unchecked for this row.
    QTest::newRow("conditions qualified")
        << Without(g, "world.run.slopeDeg") << "PhysicsQualification1"
        << "null" << QString()
        << "This record has no gravity or ground slope member. That reflects the record's age, not the run. "
           "This "
           "window's own, not the engine's, and read off the record's own field (world.run.gravityMs2, "
           "world.run.slopeDeg).";
    // A mismatch is quoted word for word from the record, in a numbered row that replaces the "No
    // problems" one.
    QTest::newRow("a mismatch") << With(g, "mismatches", QJsonArray{"seed 7 ended in e41f, then in e420"})
                                << "PhysicsMismatch1"
                                << "seed 7 ended in e41f, then in e420" << kPhysicsDimInk
                                << "Solver message.";
  }
  void RowsSayWhatTheyHold() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, row);
    QFETCH(QString, value);
    QFETCH(QString, ink);
    QFETCH(QString, reason);
    PhysicsSheet sheet(nullptr);
    sheet.Show(PhysicsOf(json), PhysicsGantryTrack(), QString());
    // A missing row is reported by name before its cells are touched, so a renamed row fails
    // clearly instead of crashing.
    QWidget* drawn = sheet.findChild<QWidget*>(row);
    QVERIFY2(drawn, qPrintable(row));
    const QList<QLabel*> cells = drawn->findChildren<QLabel*>();
    QVERIFY(!cells.isEmpty());
    QStringList texts;
    for (const QLabel* cell : cells) texts << cell->text();
    // The text may sit in any cell of the row but must equal that cell's whole text; a partial
    // match does not count. On failure all the cells are printed.
    QVERIFY2(texts.contains(value), qPrintable(texts.join(" | ")));
    if (!ink.isEmpty()) QCOMPARE(PhysicsInkOf(SheetsTestKit::ValueOf(sheet, row)), ink);
    // The row's tooltip holds the PlainTip form of the explanation, so the expected sentence has
    // to pass through the same function before the two are compared.
    QCOMPARE(drawn->toolTip(), PlainTip(reason));
  }

  // With inches and pounds every figure of the run that has a unit is said in them; the
  // record's own sentences and the angles stay as they are.
  void InchesPoundsSayEveryFigure_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("value");
    QTest::newRow("push") << "PhysicsSeed"
                          << "7   starting push 0 in/s";
    // 1.225 kg/m³ is about 2.7007 lb spread over 61023.7 in³, which gives 4.4256e-5. Small figures
    // like this keep their exponent form after conversion.
    QTest::newRow("air") << "PhysicsAir"
                         << "4.4256e-5 lb/in\u00B3";
    // 1.81e-5 Pa s divided by 6894.757 Pa per lbf/in² gives 2.6252e-9.
    QTest::newRow("viscosity") << "PhysicsViscosity"
                               << "2.6252e-9 lbf s/in\u00B2";
    QTest::newRow("wind") << "PhysicsWind"
                          << "0, 0, 0 in/s";
    QTest::newRow("altitude") << "PhysicsAltitude"
                              << "0 in";
    // 9.81 / 0.0254 = 386.220472. This unit is written with a plain 2, as in the metric row, and
    // not with the raised one used for the density.
    QTest::newRow("gravity") << "PhysicsGravity"
                             << "386.220472 in/s2";
    QTest::newRow("travelled") << "PhysicsTravelled"
                               << "0.484252 in";
    // The word "higher" must survive conversion: 0.25 / 0.0254 = 9.84252, and the sign is still
    // told by the word.
    QTest::newRow("height change") << "PhysicsDrop"
                                   << "9.84252 in higher";
    QTest::newRow("peak speed") << "PhysicsPeakSpeed"
                                << "12.204724 in/s";
    // 48.5 N / 4.448222 = 10.903234 lbf, the same factor that turns the 20 N load of the rubbed
    // pair into 4.496179.
    QTest::newRow("hardest contact") << "PhysicsPeakContact"
                                     << "10.903234 lbf";
    QTest::newRow("reach") << "PhysicsWatchReach"
                           << "1.968504 in";
    // Only the gap is converted, 1.2 / 25.4 = 0.047244. The time of 1.5 s reads the same in either
    // system.
    QTest::newRow("closest") << "PhysicsWatched_carriage_frame"
                             << "closest 0.047244 in at 1.5 s   met -";
    QTest::newRow("rubbed")
        << "PhysicsRubbed_carriage_rail"
        << "declared 0.5   measured 0.48   0.02 out   120 sliding steps   under 4.496179 lbf";
    // Force and torque in one cell use different factors: 12.5 N / 4.448222 = 2.810112 lbf, and
    // 0.75 Nm times 8.850746 = 6.638059 lbf in.
    QTest::newRow("joint") << "PhysicsJoint_slide"
                           << "2.810112 lbf   6.638059 lbf in";
    // The direction is a plain vector without a unit and is left alone.
    QTest::newRow("thrust") << "PhysicsThrust_fan"
                            << "0.562022 lbf along 0, 0, 1";
    // 90 / 25.4 = 3.54330709 and 88.5 / 25.4 = 3.48425197. The two positions carry eight decimals
    // where the holding force beside them carries six.
    QTest::newRow("drive")
        << "PhysicsDrive_slide"
        << "commanded 3.54330709 in, reached 3.48425197 in, held within 2.697707 lbf, at rest";
    // The ratios have no unit and the slip is an angle, so only the load changes: 1.5 times
    // 8.850746 = 13.276119.
    QTest::newRow("coupling")
        << "PhysicsGeared_slide_pin"
        << "declared 2   moved yes   measured 1.98   0.02 out   slip 0.5 deg   carrying up "
           "to 13.276119 lbf in";
  }
  void InchesPoundsSayEveryFigure() {
    QFETCH(QString, row);
    QFETCH(QString, value);
    // Only the system is replaced; the rest of the setting stays as init left it. It has to be in
    // place before Show, which writes the figures into the cells.
    Figures::Now().system = Figures::System::Inches;
    PhysicsSheet sheet(nullptr);
    sheet.Show(PhysicsOf(PhysicsGantry()), PhysicsGantryTrack(), QString());
    QLabel* cell = SheetsTestKit::ValueOf(sheet, row);
    QVERIFY2(cell, qPrintable(row));
    QCOMPARE(cell->text(), value);
  }

  // Separates two kinds of absence. A member missing from the record takes its whole section off
  // the page, while a list that is present but empty keeps its heading and says so in one row.
  void VacuumAndListsDrawOnlyWhatTheRecordCarries() {
    QJsonObject bare = PhysicsGantry();
    // Removed altogether, so the headings for watched pairs, rubbed pairs, geared joints and gear
    // trains must all disappear.
    for (const char* member : {"clearance", "friction", "couplings", "trains"})
      bare = Without(bare, QStringLiteral("world.run.") + QLatin1String(member));
    // Emptied but still present, so the record does state that there were none and the page has to
    // repeat it.
    for (const char* list : {"joints", "thrusts", "drives", "touched"})
      bare = With(bare, QStringLiteral("world.run.") + QLatin1String(list), QJsonArray());
    bare = With(bare, "world.air", false);
    for (const char* member : {"densityKgM3", "viscosityPaS", "windMs", "altitudeM"})
      bare = Without(bare, QStringLiteral("world.") + QLatin1String(member));
    bare = With(With(bare, "askedFor", QJsonArray()), "mismatches", QJsonArray());
    PhysicsSheet sheet(nullptr);
    sheet.Show(PhysicsOf(bare), PosesRecord(), QString());
    // Ten of the fourteen headings remain, and their order is the same as on the full page.
    QCOMPARE(PhysicsHeadingsOf(sheet),
             (QStringList{"Run", "This window adds", "Method", "Air", "Conditions", "Answer", "Joint peaks",
                          "Thrusters", "Driven joints", "Not shown on this page"}));
    const QString said = sheet.WhatItSays();
    using PartSheetsTestKit::SaidBlock;
    QCOMPARE(SaidBlock(said, "Air", kPhysicsHeadings),
             (QStringList{"air  none", "not in this record  densityKgM3, viscosityPaS, windMs, altitudeM"}));
    // An empty request is worded "Requested nothing" where a filled one starts with "asked for";
    // an empty mismatch list reads as good news.
    QCOMPARE(SaidBlock(said, "Method", kPhysicsHeadings),
             (QStringList{"mismatches  No problems", "Requested  nothing"}));
    QCOMPARE(SaidBlock(said, "Joint peaks", kPhysicsHeadings), QStringList{"joints  none"});
    QCOMPARE(SaidBlock(said, "Thrusters", kPhysicsHeadings), QStringList{"thrusters  none"});
    QCOMPARE(SaidBlock(said, "Driven joints", kPhysicsHeadings), QStringList{"driven  none"});
    // Being touched is part of the answer and has no heading of its own, so its empty row is the
    // last line of that block.
    QCOMPARE(SaidBlock(said, "Answer", kPhysicsHeadings).last(), QStringLiteral("touched  nothing"));
    for (const char* row :
         {"PhysicsJoints", "PhysicsThrusts", "PhysicsDrives", "PhysicsTouched", "PhysicsAskedFor"})
      QCOMPARE(PhysicsInkOf(SheetsTestKit::ValueOf(sheet, QLatin1String(row))), kPhysicsDimInk);

    // A clearance with no pairs still draws its heading and its reach.
    sheet.Show(PhysicsOf(With(bare, "world.run.clearance",
                              QJsonObject{{"measuredToM", 0.02}, {"pairs", QJsonArray()}})),
               PosesRecord(), QString());
    // The reach of 0.02 m is 20 mm. It is a fact of the run even when no pair was watched, so it
    // is the block's single line.
    QCOMPARE(SaidBlock(sheet.WhatItSays(), "Watched pairs", kPhysicsHeadings),
             QStringList{"measured to  20 mm"});
  }

  // The row is decided by three inputs: whether the record names a track, whether a track was
  // read, and whether a reason was given. One sheet is reused for all the forms, so each Show must
  // also clear what the previous one drew.
  void ThePoseRowTakesThreeForms() {
    PhysicsSheet sheet(nullptr);
    const QJsonObject g = PhysicsGantry();
    const QString noTrack = QStringLiteral("gantry.poses.json  unopened  because  No such file or directory");
    sheet.Show(PhysicsOf(g), PosesRecord(), noTrack);
    // A given reason is shown exactly as passed in, in red, and replaces the file name.
    QCOMPARE(SheetsTestKit::ValueOf(sheet, "PhysicsPoses")->text(), noTrack);
    QCOMPARE(PhysicsInkOf(SheetsTestKit::ValueOf(sheet, "PhysicsPoses")), kPhysicsRedInk);
    QVERIFY(!sheet.findChild<QWidget*>("PhysicsPosesUnshown"));

    sheet.Show(PhysicsOf(g), PosesRecord(), QString());
    // With an empty track and no reason, the bare file name is left; the red ink still marks it as
    // something that cannot be played.
    QCOMPARE(SheetsTestKit::ValueOf(sheet, "PhysicsPoses")->text(), QStringLiteral("gantry.poses.json"));
    QCOMPARE(PhysicsInkOf(SheetsTestKit::ValueOf(sheet, "PhysicsPoses")), kPhysicsRedInk);

    // A track is passed in here, but the record does not name one. The record wins: the row is a
    // dim dash, and neither the track's unshown names nor its playback are offered.
    sheet.Show(PhysicsOf(Without(g, "poses")), PhysicsGantryTrack(), QString());
    // Rows of the two earlier pages may still be waiting for deletion, and the searches below go
    // through every child of the sheet.
    PartSheetsTestKit::FlushDeletes();
    QCOMPARE(SheetsTestKit::ValueOf(sheet, "PhysicsPoses")->text(), QStringLiteral("-"));
    QCOMPARE(PhysicsInkOf(SheetsTestKit::ValueOf(sheet, "PhysicsPoses")), kPhysicsDimInk);
    QVERIFY(!sheet.findChild<QWidget*>("PhysicsPosesUnshown"));
    // No row is pickable without a track to play.
    for (const QWidget* widget : sheet.findChildren<QWidget*>())
      QVERIFY(!widget->property("posesPick").toBool());
  }

  // The row can be picked by mouse on its cell, by mouse on the row around it, or by key. Each way
  // must give exactly one signal, which is why the running count is checked after each step.
  void PickingThePoseRowAsksToPlay() {
    PhysicsSheet sheet(nullptr);
    sheet.resize(900, 1400);
    sheet.Show(PhysicsOf(PhysicsGantry()), PhysicsGantryTrack(), QString());
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    QSignalSpy picked(&sheet, &PhysicsSheet::PosesPicked);
    QLabel* cell = SheetsTestKit::ValueOf(sheet, "PhysicsPoses");
    QWidget* row = sheet.findChild<QWidget*>("PhysicsPoses");
    QVERIFY(cell && row);
    // The hand cursor shows that the cell can be clicked; it belongs to the case in which a track
    // was read.
    QCOMPARE(cell->cursor().shape(), Qt::PointingHandCursor);

    // A right click must leave the count alone; only the left button picks.
    QTest::mouseClick(cell, Qt::RightButton);
    QCOMPARE(picked.count(), 0);
    // The label sits inside a row that can itself be picked, and still one click may count only
    // once.
    QTest::mouseClick(cell, Qt::LeftButton);
    QCOMPARE(picked.count(), 1);
    // Near the row's corner instead of on the text, so the margin around the label is shown to
    // react as well.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(picked.count(), 2);

    // A left release is passed on, so the cell still selects text; the keys go no further.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // The filter is called directly to read its return value: false lets the event go on to the
    // label after the pick has been signalled.
    QVERIFY(!sheet.eventFilter(cell, &release));
    QCOMPARE(picked.count(), 3);
    for (const int key : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_Enter)}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      // True stops the key at the row. A key that went on could be handled a second time by a
      // parent widget.
      QVERIFY(sheet.eventFilter(row, &press));
    }
    // Three picks by mouse and one for each of the three keys.
    QCOMPARE(picked.count(), 6);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // Any other key must pass through unhandled, or the row would swallow the keyboard input of
    // the rest of the window.
    QVERIFY(!sheet.eventFilter(row, &other));
    // Another row of the page is not a pick.
    QVERIFY(!sheet.eventFilter(sheet.findChild<QWidget*>("PhysicsRig"), &release));
    QCOMPARE(picked.count(), 6);

    // Focused by the model's hand, Space picks the row once.
    QString reason;
    // Focus from code goes through the same row name as the other lookups and returns what picking
    // would do, so a caller learns the action before it presses a key.
    QVERIFY2(sheet.FocusControl("PhysicsPoses", reason), qPrintable(reason));
    QCOMPARE(reason,
             QStringLiteral("Pick: plays this run in the viewport, with the frame and the time under it"));
    QTest::keyClick(row, Qt::Key_Space);
    // A real key press sent to the row, unlike the direct filter calls above, also raises the
    // count by just one.
    QCOMPARE(picked.count(), 7);

    // A later page without a track leaves nothing of the first one to pick.
    sheet.Show(PhysicsOf(PhysicsGantry()), PosesRecord(), QStringLiteral("gantry.poses.json  not JSON"));
    // Without delivering the deletions, the first page's rows would still be children of the sheet
    // with their posesPick property set, and the loop would find them.
    PartSheetsTestKit::FlushDeletes();
    for (const QWidget* widget : sheet.findChildren<QWidget*>())
      QVERIFY(!widget->property("posesPick").toBool());
  }

  // Takes a sheet from empty, through a refusal, back to empty. Before anything is shown both the
  // text and the info line are empty strings.
  void RefusesClearsAndReaches() {
    PhysicsSheet sheet(nullptr);
    QCOMPARE(sheet.WhatItSays(), QString());
    QCOMPARE(sheet.InfoLine(), QString());
    sheet.SayRefused("Opening physics results", "the physics record is missing world");
    QCOMPARE(sheet.WhatItSays(),
             QStringLiteral("Opening physics results\nrefused  the physics record is missing world"));
    sheet.show();
    // The info line checked below follows the focused row, so the window has to be active before
    // the focus is asked for.
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    QString reason;
    QVERIFY2(sheet.FocusControl("PhysicsRefused", reason), qPrintable(reason));
    QCOMPARE(reason, QStringLiteral("Solver message."));
    // The info line repeats the explanation that FocusControl returned for the row now in focus.
    QCOMPARE(sheet.InfoLine(), QStringLiteral("Solver message."));
    // The basis row exists only on a page with a record. On a refusal page it cannot be reached,
    // and the answer names the row that was asked for.
    QVERIFY(!sheet.FocusControl("PhysicsBasis", reason));
    QCOMPARE(reason, QStringLiteral("there is no row called PhysicsBasis on the physics sheet"));
    // Clearing must empty the info line as well as the rows, or it would go on explaining a row
    // that is gone.
    sheet.Clear();
    QCOMPARE(sheet.WhatItSays(), QString());
    QCOMPARE(sheet.InfoLine(), QString());
  }
};

KESK_TEST(PhysicsSheetTest)
#include "PhysicsSheetTest.moc"
