/*
 * Checks what the sweep page says, in which ink and with which reasons, for one fixture record and
 * for edited copies of it. A case alters the fixture's JSON with With and Without, ReadHopper()
 * parses it into a SweepRecord, and SweepSheet::Show() builds the rows. The checks then read the
 * page back, either as the plain lines of WhatItSays() or row by row through object names such as
 * SweepRun1. The unit setting is shared by the whole program, so init() resets it before each
 * case.
 */
#include "KeskTest.h"
#include "SheetsTestKit.h"

#include "../records/RecordTestKit.h"
#include "common/Figures.h"
#include "records/SweepRecord.h"
#include "sheets/SheetRows.h"
#include "sheets/SweepSheet.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

using RecordTestKit::With;
using RecordTestKit::Without;
using SheetsTestKit::ValueOf;

namespace {

// The expected inks are written out as numbers, so a changed colour on the page fails here. In the
// cases below the first marks an ordinary value; the second a dash, a shortfall or a run that fell
// over; the third the list of unshown fields; the last a run that did not repeat.
const QColor kSweepTestValue{192, 192, 192};
const QColor kSweepTestDim{138, 143, 152};
const QColor kSweepTestSoft{200, 200, 200};
const QColor kSweepTestRed{239, 53, 53};

QJsonObject Hopper() {
  return RecordTestKit::Fixture(QStringLiteral("hopper.sweep.json"));
}

// A record the reader refuses ends the whole test program through qFatal, with the reader's
// reason. An edit to the fixture must therefore leave a record that can still be read.
SweepRecord ReadHopper(const QJsonObject& json) {
  SweepRecord record;
  QString why;
  if (!ReadSweepRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

// A missing row gives a text naming it instead of a null pointer, so the comparison fails and says
// which row was not there.
QString InkOf(SweepSheet& page, const QString& rowName) {
  QLabel* cell = ValueOf(page, rowName);
  return cell ? cell->styleSheet() : QStringLiteral("no row %1").arg(rowName);
}

QString ValueText(SweepSheet& page, const QString& rowName) {
  QLabel* cell = ValueOf(page, rowName);
  return cell ? cell->text() : QStringLiteral("no row %1").arg(rowName);
}

// The lines of one section: from its heading up to the next of the given headings.
QStringList SectionOf(const SweepSheet& page, const QString& heading, const QString& next) {
  const QStringList lines = page.WhatItSays().split(u'\n');
  const qsizetype from = lines.indexOf(heading);
  const qsizetype to = lines.indexOf(next, from + 1);
  if (from < 0 || to < 0) return {QStringLiteral("no section %1").arg(heading)};
  return lines.mid(from + 1, to - from - 1);
}

// A row's reason, as the row shows it on the page's info line.
QString ReasonOf(SweepSheet& page, const QString& rowName) {
  // The reason hangs on the row widget itself, not on its value cell as the ink does.
  QWidget* row = page.findChild<QWidget*>(rowName);
  return row ? row->toolTip() : QStringLiteral("no row %1").arg(rowName);
}

}  // namespace

class SweepSheetTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this before each test function and again before each data row. Without it the
  // inches set by InchesPoundsSayEveryFigure() would carry over into the metric cases after it.
  void init() { Figures::Now() = Figures::Setting(); }

  void SaysTheWholeRecordInOrder() {
    SweepSheet page(nullptr);
    page.Show(ReadHopper(Hopper()));
    // Both wording and order are fixed here. The run rows show how optional parts drop out: run 2
    // has no joint, no peak speed and no model, and each phrase simply goes. The means can be
    // checked from the runs: leans of 1.5, 6.25 and 88 add up to 95.75, and a third of that is
    // 31.917. Run numbers are the record's index plus one, as RunsKeepTheRecordsOrderAndNumbers()
    // shows.
    const QStringList expected{
        "Sweep",
        "name  hopper-slope",
        "engine  kesk rig 2.1",
        "Definition checksum  5e1f0c9a   saved 2026-12-01T09:30:00Z",
        "rig  base chassis, 1 part, 2 joints, 0 thrusters",
        "model  9d0e77",
        "varied  ground slope 0 to 15 deg, every run on seed 7",
        "runs  4 asked for, 3 simulated",
        "This window adds",
        "runs  1 of 3 null  world.runs[].dropM, world.runs[].peakSpeedMs",
        "Method",
        "mismatches  run 4 was asked for and not simulated",
        "asked for  slope from 0 to 15 degrees over 4 runs",
        "Air",
        "air  1.225 kg/m³",
        "viscosity  1.81e-5 Pa s",
        "altitude  0 m",
        "Held",
        "seed  7",
        "gravity  9.81 m/s2",
        "ground slope  -",
        "starting push  0.05 m/s",
        "clock  1500 steps of 2 ms",
        "Answer",
        "stayed up  2 of 3, 1 fell over",
        "worst lean  mean 31.917 degrees",
        "peak torque  mean 4.917 Nm, sd 3.572 Nm",
        "repeats  NO, 1 of 3 runs did not repeat from their own seed",
        "Runs:  3",
        "run 1  slope 0, stayed up   leaned 1.5 degrees at worst, peak torque 2.25 Nm through hip, ended "
        "0.002 m "
        "lower at up to 0.31 m/s, model 9d0e77, state aa11",
        "run 2  slope 5, stayed up   leaned 6.25 degrees at worst, peak torque 3.5 Nm, ended 0.02 m higher, "
        "state "
        "cc33",
        "run 3  slope 10, fell over   leaned 88 degrees at worst, peak torque 9 Nm through knee, ended 0.12 "
        "m lower "
        "at up to 1.75 m/s, state dd44",
        "Missed",
        "run 4  the solver diverged at step 812",
        "Not shown on this page",
        "Not Shown  kind, rig.colour, world.runs[].note",
    };
    QCOMPARE(page.WhatItSays().split(u'\n'), expected);
    // Showing a record leaves the info line empty; a reason appears there once a row takes the
    // focus, as in RefusalAndClearing().
    QCOMPARE(page.InfoLine(), QString());
  }

  // With inches and pounds every figure of the sweep that has a unit is said in them; the
  // angles and the record's own sentences stay as they are.
  void InchesPoundsSayEveryFigure_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("value");
    const QJsonObject h = Hopper();
    QTest::newRow("air") << h << "SweepAir"
                         << "4.4256e-5 lb/in\u00B3";
    QTest::newRow("viscosity") << h << "SweepViscosity"
                               << "2.6252e-9 lbf s/in\u00B2";
    QTest::newRow("altitude") << h << "SweepAltitude"
                              << "0 in";
    // One inch is 0.0254 m, so 9.81 / 0.0254 gives 386.22.
    QTest::newRow("gravity") << h << "SweepHeldGravity"
                             << "386.22 in/s2";
    QTest::newRow("push") << h << "SweepHeldPush"
                          << "1.969 in/s";
    // The conversion works on the unrounded mean: 14.75 / 3 Nm times 8.8507 is 43.516, whereas the
    // rounded 4.917 Nm would give 43.519.
    QTest::newRow("torque") << h << "SweepPeakTorque"
                            << "mean 43.516 lbf in, sd 31.618 lbf in";
    QTest::newRow("run")
        << h << "SweepRun1"
        << "slope 0, stayed up   leaned 1.5 degrees at worst, peak torque 19.914 lbf in through "
           "hip, ended 0.079 in lower at up to 12.205 in/s, model 9d0e77, state aa11";
    QTest::newRow("angle varied") << h << "SweepVaried"
                                  << "ground slope 0 to 15 deg, every run on seed 7";
    // 0.0254 m/s is exactly 1 in/s, which makes the converted start easy to recognise. The upper
    // end stays at the fixture's 15, and 15 / 0.0254 is 590.551.
    QJsonObject pushes = With(With(With(h, "question.parameter", "jitterMs"), "question.unit", "m/s"),
                              "question.fromValue", 0.0254);
    pushes = With(pushes, "world.runs[0].value", 0.0254);
    QTest::newRow("pushes varied") << pushes << "SweepVaried"
                                   << "starting push 1 to 590.551 in/s, every run on seed 7";
    // The varied value in a run's label is converted as well, though the label carries no unit.
    QTest::newRow("push of a run")
        << pushes << "SweepRun1"
        << "push 1, stayed up   leaned 1.5 degrees at worst, peak torque 19.914 lbf in "
           "through hip, ended 0.079 in lower at up to 12.205 in/s, model 9d0e77, state "
           "aa11";
  }
  void InchesPoundsSayEveryFigure() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, row);
    QFETCH(QString, value);
    // This changes the setting for the whole program, not for one page; init() undoes it.
    Figures::Now().system = Figures::System::Inches;
    SweepSheet page(nullptr);
    page.Show(ReadHopper(json));
    QCOMPARE(ValueText(page, row), value);
  }

  void ColoursAndReasonsFollowTheRecord() {
    SweepSheet page(nullptr);
    page.Show(ReadHopper(Hopper()));
    // Fewer runs than asked, one fell over, one did not repeat.
    QCOMPARE(InkOf(page, "SweepRuns"), SheetRows::Ink(kSweepTestDim));
    QCOMPARE(InkOf(page, "SweepStayedUp"), SheetRows::Ink(kSweepTestDim));
    QCOMPARE(InkOf(page, "SweepRepeats"), SheetRows::Ink(kSweepTestDim));
    QCOMPARE(InkOf(page, "SweepModel"), SheetRows::Ink(kSweepTestDim));
    QCOMPARE(InkOf(page, "SweepRun1"), SheetRows::Ink(kSweepTestValue));
    // Run 2 is the one that did not repeat from its own seed, and run 3 the one that fell over;
    // each has its own ink.
    QCOMPARE(InkOf(page, "SweepRun2"), SheetRows::Ink(kSweepTestRed));
    QCOMPARE(InkOf(page, "SweepRun3"), SheetRows::Ink(kSweepTestDim));
    QCOMPARE(InkOf(page, "SweepHeldSlope"), SheetRows::Ink(kSweepTestDim));
    QCOMPARE(InkOf(page, "SweepHeldSeed"), SheetRows::Ink(kSweepTestValue));
    QCOMPARE(InkOf(page, "SweepMissed1"), SheetRows::Ink(kSweepTestDim));
    // The softer ink goes with a list of names; when nothing is left unshown the row has the
    // ordinary ink, as ACleanSweepSaysSo() checks.
    QCOMPARE(InkOf(page, "SweepUnshown"), SheetRows::Ink(kSweepTestSoft));
    QCOMPARE(InkOf(page, "SweepMismatch1"), SheetRows::Ink(kSweepTestDim));
    QCOMPARE(InkOf(page, "SweepAskedFor1"), SheetRows::Ink(kSweepTestValue));

    QCOMPARE(ReasonOf(page, "SweepRun1"),
             QString("the whole run behind this row is runs/hopper-0.physics.json, sha256 bb22"));
    // Run 2 carries no path to its full run, so the row explains the gap instead of leaving the
    // tooltip empty.
    QCOMPARE(
        ReasonOf(page, "SweepRun2"),
        QString("this row has no path to its run because it predates that field. It is not a run this window "
                "invented"));
    QCOMPARE(
        ReasonOf(page, "SweepHeldSlope"),
        QString(
            "the ground's slope is what this sweep varied, or this record predates the field; either way a "
            "dash here is not flat ground"));
    // The bounds agree with the Wilson score interval at z = 1.96: for 2 of 3 the centre is 0.5731
    // and the half width 0.3654, giving 20.77 to 93.85 percent. The plain normal interval would
    // run past 100 percent with so few runs.
    QCOMPARE(
        ReasonOf(page, "SweepStayedUp"),
        QString(
            "66.67 percent of these runs, and at this many runs the 95 percent interval on that fraction is "
            "20.77 to 93.85 percent, an interval on this model's runs and not on any machine"));
    QCOMPARE(ReasonOf(page, "SweepWorstLean"), QString("1.5 to 88 degrees across these 3 runs"));
    QCOMPARE(ReasonOf(page, "SweepPeakTorque"),
             QString("2.25 to 9 Nm, through any one joint, across these 3 runs"));
  }

  // Each row sets the start of the range, while the end stays at the fixture's 15 and the first
  // run's value is 0.0012 throughout. The range and the run label round differently: 0.0012 m
  // becomes 0.001 in the altitude range but stays 0.0012 in the label.
  void VariedRangeAndRunLabelsByParameter_data() {
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<double>("from");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("varied");
    QTest::addColumn<QString>("firstRun");
    QTest::newRow("slope") << "slopeDeg" << 0.0 << "deg"
                           << "ground slope 0 to 15 deg, every run on seed 7"
                           << "slope 0.0012, stayed up";
    QTest::newRow("altitude") << "altitudeM" << 0.0012 << "m"
                              << "altitude 0.001 to 15 m, every run on seed 7"
                              << "altitude 0.0012, stayed up";
    // A density keeps its small digits; every other end is cut to three decimals.
    QTest::newRow("air density") << "airDensityKgM3" << 0.0012 << "kg/m3"
                                 << "air density 0.0012 to 15 kg/m3, every run on seed 7"
                                 << "air density 0.0012, stayed up";
    // A parameter that is none of the known words falls back to the starting push.
    QTest::newRow("another word") << "jitterMs" << 0.0012 << "m/s"
                                  << "starting push 0.001 to 15 m/s, every run on seed 7"
                                  << "push 0.0012, stayed up";
    // Parameter names are matched with their case, so SlopeDeg is not the slope and takes the same
    // fallback.
    QTest::newRow("case differs") << "SlopeDeg" << 0.0 << "deg"
                                  << "starting push 0 to 15 deg, every run on seed 7"
                                  << "push 0.0012, stayed up";
    // A sweep of the seed counts completed runs and names each run by its own seed.
    QTest::newRow("seed") << "seed" << 0.0 << ""
                          << "3 seeds drawn from base seed 7"
                          << "seed 11, stayed up";
  }
  void VariedRangeAndRunLabelsByParameter() {
    QFETCH(QString, parameter);
    QFETCH(double, from);
    QFETCH(QString, unit);
    QFETCH(QString, varied);
    QFETCH(QString, firstRun);
    QJsonObject json = With(Hopper(), "question.parameter", parameter);
    json = With(json, "question.fromValue", from);
    json = With(json, "question.unit", unit);
    json = With(json, "world.runs[0].value", 0.0012);
    // The seed is set for every row but shows only in the seed row, where it takes the place of
    // the value 0.0012 in the label.
    json = With(json, "world.runs[0].seed", 11);
    SweepSheet page(nullptr);
    page.Show(ReadHopper(json));
    QCOMPARE(ValueText(page, "SweepVaried"), varied);
    // The text that follows is part of the match, so an extra digit or a unit after the label
    // fails as well.
    QVERIFY2(ValueText(page, "SweepRun1").startsWith(firstRun + "   leaned"),
             qPrintable(ValueText(page, "SweepRun1")));
  }

  void AirSectionByItsShape_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QColor>("airInk");
    QTest::addColumn<QString>("runFact");  // the air fact on run 3, or none
    const QJsonObject hopper = Hopper();
    QJsonObject vacuum = With(hopper, "world.air", "none");
    // All four members have to go for the vacuum row, since the page then names exactly these as
    // not in the record.
    for (const char* member : {"world.densityKgM3", "world.viscosityPaS", "world.altitudeM", "world.windMs"})
      vacuum = Without(vacuum, member);
    QTest::newRow("vacuum") << vacuum
                            << QStringList{"air  none, every run in vacuum",
                                           "not in this record  densityKgM3, viscosityPaS, windMs, altitudeM"}
                            << kSweepTestDim << QString();
    // Built on the vacuum record, so the world-level density is absent and the figures can come
    // only from the runs.
    QJsonObject swept = With(vacuum, "world.air", "swept");
    swept = With(swept, "world.over", "densityKgM3");
    swept = With(swept, "world.runs[0].air", true);
    swept = With(swept, "world.runs[0].densityKgM3", 0.00123456);
    swept = With(swept, "world.runs[1].air", true);
    swept = With(swept, "world.runs[1].densityKgM3", 0.6);
    swept = With(swept, "world.runs[2].air", false);
    // The range goes from the first run to the last, not from smallest to largest: the 0.6 of the
    // middle run does not appear, and the last run, which is in vacuum, counts as 0. The start,
    // 0.00123456, is cut to five significant digits.
    QTest::newRow("swept") << swept
                           << QStringList{"air  swept, 0.0012346 to 0 kg/m³", "swept parameter  densityKgM3"}
                           << kSweepTestValue << "in vacuum";
    // Each missing figure becomes a dash of its own, and the density row keeps its ordinary ink.
    QTest::newRow("held, no altitude or viscosity")
        << Without(Without(hopper, "world.altitudeM"), "world.viscosityPaS")
        << QStringList{"air  1.225 kg/m³", "viscosity  -", "altitude  -"} << kSweepTestValue << QString();
  }
  void AirSectionByItsShape() {
    QFETCH(QJsonObject, json);
    QFETCH(QStringList, lines);
    QFETCH(QColor, airInk);
    QFETCH(QString, runFact);
    SweepSheet page(nullptr);
    page.Show(ReadHopper(json));
    QCOMPARE(SectionOf(page, "Air", "Held"), lines);
    QCOMPARE(InkOf(page, "SweepAir"), SheetRows::Ink(airInk));
    const QString run3 = ValueText(page, "SweepRun3");
    // This works in both directions: a run names its air only when the air was swept, and stays
    // silent when it was the same for every run.
    QCOMPARE(run3.contains("in vacuum") || run3.contains("in air"), !runFact.isEmpty());
    if (!runFact.isEmpty()) QVERIFY2(run3.contains(", " + runFact + ", state dd44"), qPrintable(run3));
  }

  // The altitude is not worked back from the density, even at 1.225 kg/m³; the row shows a dash
  // and gives the reason.
  void HeldAirWithoutAltitudeSaysWhy() {
    SweepSheet page(nullptr);
    page.Show(ReadHopper(Without(Hopper(), "world.altitudeM")));
    QCOMPARE(InkOf(page, "SweepAltitude"), SheetRows::Ink(kSweepTestDim));
    QCOMPARE(
        ReasonOf(page, "SweepAltitude"),
        QString(
            "a density has many altitudes, so the height is carried only when the caller named one; the air "
            "above was stated directly and this is a dash, not a sea level"));
  }

  void NothingHeldIsADashNeverANought() {
    // The whole held object is replaced, so only the step count remains. The other figures must
    // not turn into 0, which would read as a real seed, gravity or slope.
    QJsonObject json = With(Hopper(), "held", QJsonObject{{"steps", 1500}});
    // With the seed as the varied parameter, its dash has a reason of its own, checked at the end.
    json = With(json, "question.parameter", "seed");
    SweepSheet page(nullptr);
    page.Show(ReadHopper(json));
    // The clock needs both its step count and its step.
    QCOMPARE(SectionOf(page, "Held", "Answer"),
             QStringList({"seed  -", "gravity  -", "ground slope  -", "starting push  -", "clock  -"}));
    for (const char* row :
         {"SweepHeldSeed", "SweepHeldGravity", "SweepHeldSlope", "SweepHeldPush", "SweepHeldSteps"})
      QCOMPARE(InkOf(page, row), SheetRows::Ink(kSweepTestDim));
    QVERIFY(ReasonOf(page, "SweepHeldSeed").startsWith("the seed is what this sweep varied"));
  }

  void AHeldModelDigestLeavesTheRunsWithoutOne() {
    SweepSheet page(nullptr);
    page.Show(ReadHopper(With(Hopper(), "held.modelDigest", "9d0e77")));
    // In the plain fixture run 1 does end with model 9d0e77; once the digest is held for the whole
    // sweep, repeating it on a run is dropped.
    QVERIFY(!ValueText(page, "SweepRun1").contains("model"));
    // Without a rig digest every run is its own model.
    page.Show(ReadHopper(Without(Hopper(), "rig.modelDigest")));
    // The page already had rows from the first Show(), and findChild returns a single match, so
    // this also needs the old SweepModel row to be out of the way.
    QCOMPARE(ValueText(page, "SweepModel"), QString("one per run"));
    QCOMPARE(InkOf(page, "SweepModel"), SheetRows::Ink(kSweepTestValue));
    QCOMPARE(ReasonOf(page, "SweepModel"),
             QString("slopeDeg is part of the loaded model, so each run is its own model, named below"));
  }

  // Every edit takes away one shortfall of the fixture. The summary holds its counts apart from
  // the runs, so both are changed together to keep the record consistent.
  void ACleanSweepSaysSo() {
    QJsonObject json = Hopper();
    for (const char* member : {"kind", "rig.colour", "world.runs[1].note"}) json = Without(json, member);
    // This fills the one null that "1 of 3 null" reports; without it the qualifications row would
    // not say none.
    json = With(json, "world.runs[1].peakSpeedMs", 0.5);
    json = With(json, "world.runs[1].reproducible", true);
    json = With(json, "world.runs[2].fellOver", false);
    json = With(json, "world.missed", QJsonArray());
    json = With(json, "world.summary.asked", 3);
    json = With(json, "world.summary.uprightCount", 3);
    json = With(json, "world.summary.notReproducible", 0);
    json = With(json, "mismatches", QJsonArray());
    json = With(json, "askedFor", QJsonArray{5});  // no string: nothing asked
    SweepSheet page(nullptr);
    page.Show(ReadHopper(json));
    QCOMPARE(SectionOf(page, "This window adds", "Method"), QStringList{"qualifications  none"});
    QCOMPARE(SectionOf(page, "Method", "Air"),
             QStringList({"mismatches  No problems", "Requested  nothing"}));
    QCOMPARE(ValueText(page, "SweepStayedUp"), QString("3 of 3, 0 fell over"));
    QCOMPARE(ValueText(page, "SweepRepeats"),
             QString("yes, every one of these 3 runs repeated from its own seed"));
    QCOMPARE(SectionOf(page, "Missed", "Not shown on this page"), QStringList{"missed  none"});
    QCOMPARE(page.WhatItSays().split(u'\n').last(), QString("Not Shown  nothing"));
    // Empty lists have row names without a number, such as SweepMismatches and SweepMissedNone,
    // where filled ones count from SweepMismatch1 and SweepMissed1.
    for (const char* row : {"SweepRuns", "SweepStayedUp", "SweepRepeats", "SweepQualificationsNone",
                            "SweepMismatches", "SweepMissedNone", "SweepUnshown", "SweepRun3"})
      QCOMPARE(InkOf(page, row), SheetRows::Ink(kSweepTestValue));
    // Having nothing asked for is dim even in an otherwise faultless sweep.
    QCOMPARE(InkOf(page, "SweepAskedFor"), SheetRows::Ink(kSweepTestDim));
    QCOMPARE(ReasonOf(page, "SweepUnshown"), QString("All result fields are shown above."));
  }

  void RunsKeepTheRecordsOrderAndNumbers() {
    // Rows are drawn as the record lists them; two rows of one index share a name.
    QJsonObject json = With(Hopper(), "world.runs[0].index", 4);
    json = With(json, "world.runs[2].index", 4);
    // A drop of exactly 0 is still an ending, worded as lower; only a missing drop leaves the
    // ending out.
    json = With(json, "world.runs[1].dropM", 0);
    SweepSheet page(nullptr);
    page.Show(ReadHopper(json));
    const QStringList runs = SectionOf(page, "Runs:  3", "Missed");
    QCOMPARE(runs.size(), 3);
    QVERIFY(runs[0].startsWith("run 5  slope 0,"));
    QVERIFY(runs[1].contains("ended 0 m lower, state cc33"));
    QVERIFY(runs[2].startsWith("run 5  slope 10,"));
    // findChild would return just one of the two rows named SweepRun5, so both are counted with
    // findChildren.
    QCOMPARE(page.findChildren<QWidget*>("SweepRun5").size(), 2);

    // The largest index a record can carry still counts on from it.
    page.Show(ReadHopper(With(Hopper(), "world.runs[1].index", 2147483647)));
    // 2147483647 is the largest 32-bit int, so adding one for the run number has to happen in a
    // wider type; in an int it would overflow.
    QVERIFY(page.findChild<QWidget*>("SweepRun2147483648"));
  }

  // A run that fell over keeps the fell-over colour though it did not repeat; a run with a
  // peak speed and no height change states no ending.
  void FellOverWinsAndNoDropNoEnding() {
    QJsonObject json = With(Hopper(), "world.runs[2].reproducible", false);
    // The peak speed of 0.31 m/s is still in the record, but it is worded as part of the ending
    // and goes with it.
    json = Without(json, "world.runs[0].dropM");
    SweepSheet page(nullptr);
    page.Show(ReadHopper(json));
    QCOMPARE(InkOf(page, "SweepRun3"), SheetRows::Ink(kSweepTestDim));
    QCOMPARE(
        ValueText(page, "SweepRun1"),
        QString("slope 0, stayed up   leaned 1.5 degrees at worst, peak torque 2.25 Nm through hip, model "
                "9d0e77, state aa11"));
  }

  void UnshownNamesSortByCodeUnits() {
    // By code units capitals come before small letters, Z being 0x5A and a 0x61, so Zeta leads the
    // list; an alphabetical order would put it last. Fields inside arrays are named with empty
    // brackets, without saying which element held them.
    QJsonObject json = With(Hopper(), "Zeta", 1);
    json = With(json, "alpha", 1);
    json = With(json, "world.summary.extra", 1);
    json = With(json, "world.missed[0].when", 1);
    json = With(json, "held.note", 1);
    SweepSheet page(nullptr);
    page.Show(ReadHopper(json));
    QCOMPARE(ValueText(page, "SweepUnshown"),
             QString("Zeta, alpha, held.note, kind, rig.colour, world.missed[].when, world.runs[].note, "
                     "world.summary.extra"));
  }

  void RefusalAndClearing() {
    SweepSheet page(nullptr);
    page.resize(700, 500);
    // A record is shown first, so that the refusal has rows to replace.
    page.Show(ReadHopper(Hopper()));
    page.SayRefused("Opening sweep results", "hopper.sweep.json  not JSON  because  garbage at offset 0");
    QCOMPARE(
        page.WhatItSays(),
        QString("Opening sweep results\nrefused  hopper.sweep.json  not JSON  because  garbage at offset 0"));
    QCOMPARE(InkOf(page, "SweepRefused"), SheetRows::Ink(kSweepTestDim));
    page.show();
    // Focus can only settle in an active window, so the page has to be active before
    // FocusControl() is tried.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QString said;
    // The run rows went with the refusal; asking for one fails and puts the reason in said.
    QVERIFY(!page.FocusControl("SweepRun1", said));
    QCOMPARE(said, QString("there is no row called SweepRun1 on the sweep sheet"));
    QVERIFY2(page.FocusControl("SweepRefused", said), qPrintable(said));
    QCOMPARE(said, QString("Solver message."));
    // A row that takes the focus puts its reason on the info line, the same text that
    // FocusControl() hands back.
    QCOMPARE(page.InfoLine(), QString("Solver message."));
    // Shown again while on screen: the new rows are on screen at once.
    page.Show(ReadHopper(Hopper()));
    // No event loop runs between Show() and this call, so the new rows must be ready for the focus
    // without waiting for a later layout.
    QVERIFY2(page.FocusControl("SweepRun1", said), qPrintable(said));

    // A row had the focus just before, yet its reason must leave the info line along with the
    // rows.
    page.Clear();
    QCOMPARE(page.WhatItSays(), QString());
    QCOMPARE(page.InfoLine(), QString());
  }
};

KESK_TEST(SweepSheetTest)
#include "SweepSheetTest.moc"
