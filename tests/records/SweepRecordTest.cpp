/*
 * Checks how sweep JSON is read into a SweepRecord, which inputs are refused and with what exact
 * sentence, and the short texts made from a record. Nearly all input starts from one fixture,
 * hopper.sweep.json; With and Without return changed copies addressed by a dotted path, so a
 * refusal row can differ from an accepted record by little more than the member it is about. The
 * world comes in three shapes, held air, swept air and vacuum, and each has its own required and
 * forbidden members. Texts for states that the reader does not produce are checked on records
 * filled in by hand.
 */
#include "KeskTest.h"

#include "RecordTestKit.h"
#include "records/SweepRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <functional>

using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

// The held-air record the other shapes are derived from: four values asked for, three runs
// completed, one missed.
QJsonObject Hopper() {
  return RecordTestKit::Fixture(QStringLiteral("hopper.sweep.json"));
}

// For JSON that is expected to be accepted. It returns a value, so QVERIFY, which returns from a
// void function, cannot be used here; qFatal ends the whole test program instead and prints the
// refusal.
SweepRecord ReadSweep(const QJsonObject& json) {
  SweepRecord record;
  QString why;
  if (!ReadSweepRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

// The fixture's world turned into a sweep over the air: run 1 in vacuum, runs 2 and 3
// in air.
QJsonObject SweptHopper() {
  QJsonObject json = With(Hopper(), "world.air", "swept");
  json = With(json, "world.over", "densityKgM3");
  // These describe one air for the whole sweep. In a sweep over the air the density moves into the
  // rows, so the world gives them up; its wind stays.
  for (const char* member : {"world.densityKgM3", "world.viscosityPaS", "world.altitudeM"})
    json = Without(json, member);
  // The vacuum row gets no density. A row in air must have one and a vacuum row must carry no air
  // member, or the reader refuses the sweep.
  json = With(json, "world.runs[0].air", false);
  json = With(json, "world.runs[1].air", true);
  json = With(json, "world.runs[1].densityKgM3", 0.9);
  json = With(json, "world.runs[2].air", true);
  json = With(json, "world.runs[2].densityKgM3", 1.225);
  return json;
}

// The fixture's world in vacuum: no air member left in it.
QJsonObject VacuumHopper() {
  QJsonObject json = With(Hopper(), "world.air", "none");
  // The wind goes as well, unlike in SweptHopper(), because a vacuum world that carries windMs is
  // refused.
  for (const char* member : {"world.densityKgM3", "world.viscosityPaS", "world.altitudeM", "world.windMs"})
    json = Without(json, member);
  return json;
}

}  // namespace

class SweepRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsAHeldAirSweep() {
    const SweepRecord r = ReadSweep(Hopper());
    QCOMPARE(r.name, QString("hopper-slope"));
    QCOMPARE(r.specSha256, QString("5e1f0c9a"));
    QCOMPARE(r.engine, QString("kesk rig 2.1"));
    QCOMPARE(r.recordedAt, QString("2026-12-01T09:30:00Z"));
    QCOMPARE(r.rigBase, QString("chassis"));
    QCOMPARE(QList<int>({r.rigParts, r.rigJoints, r.rigThrusters}), QList<int>({1, 2, 0}));
    // The rig and the held block each have their own digest flag; this fixture gives a digest to
    // the rig and none to the held block.
    QVERIFY(r.rigHasModelDigest);
    QCOMPARE(r.rigModelDigest, QString("9d0e77"));
    QCOMPARE(r.parameter, QString("slopeDeg"));
    QCOMPARE(r.unit, QString("deg"));
    QCOMPARE(r.toValue, 15.0);
    QCOMPARE(r.baseSeed, 7.0);
    QCOMPARE(r.values, QList<double>({0, 5, 10, 15}));

    // Held: what the record carries, and a slope it does not carry stays absent.
    QVERIFY(!r.heldHasModelDigest);
    QVERIFY(r.hasSeed && r.hasGravity && r.hasPush && r.hasTimestep && r.hasSteps);
    QVERIFY(!r.hasSlope);
    QCOMPARE(r.gravityMs2, 9.81);
    QCOMPARE(r.pushMs, 0.05);
    QCOMPARE(r.steps, 1500);

    // The field is a plain int, hence the cast of the enumerator; QCOMPARE wants both sides of one
    // type.
    QCOMPARE(r.air, int(SweepRecord::kAirHeld));
    QVERIFY(r.hasDensity && r.hasViscosity && r.hasAltitude);
    QCOMPARE(r.densityKgM3, 1.225);
    QCOMPARE(r.viscosityPaS, 1.81e-5);
    QCOMPARE(r.altitudeM, 0.0);

    QCOMPARE(r.runs.size(), 3);
    const SweepRunRow& first = r.runs[0];
    QVERIFY(first.hasRecord && first.hasModelDigest && first.hasDrop && first.hasPeakSpeed &&
            first.reproducible);
    QCOMPARE(first.record, QString("runs/hopper-0.physics.json"));
    QCOMPARE(first.recordDigest, QString("bb22"));
    QCOMPARE(first.peakTorqueJoint, QString("hip"));
    // The row with gaps. Optional members are told apart by their has flags, so a missing peak
    // speed is not mistaken for a speed of zero.
    const SweepRunRow& second = r.runs[1];
    QCOMPARE(second.index, 1);
    QCOMPARE(second.dropM, -0.02);
    QVERIFY(!second.hasPeakSpeed && !second.hasRecord && !second.reproducible);
    QVERIFY(second.recordDigest.isEmpty());
    QVERIFY(r.runs[2].fellOver);
    // Only a sweep over the air reads a row's air.
    for (const SweepRunRow& row : r.runs) QVERIFY(!row.airSaid);

    QCOMPARE(r.missed.size(), 1);
    // Indices count from 0, so the missed run with index 3 is the "run 4" of the mismatch text
    // below.
    QCOMPARE(r.missed[0].index, 3);
    QCOMPARE(r.missed[0].why, QString("the solver diverged at step 812"));

    // The counts fit together: 4 asked for, 3 completed and 1 missed; of the completed ones the
    // third fell over, leaving 2 upright, and the second did not repeat.
    QCOMPARE(QList<int>({r.asked, r.completed, r.uprightCount, r.notReproducible}), QList<int>({4, 3, 2, 1}));
    QCOMPARE(r.uprightLoFraction, 0.2077);
    QCOMPARE(r.tilt.max, 88.0);
    QCOMPARE(r.torque.sd, 3.5724);
    QCOMPARE(r.askedFor, QStringList{"slope from 0 to 15 degrees over 4 runs"});
    QCOMPARE(r.mismatches, QStringList{"run 4 was asked for and not simulated"});

    // engineParts counts as drawn; windMs does under a held air.
    QCOMPARE(r.notDrawn, QStringList{"kind"});
    QCOMPARE(r.rigNotDrawn, QStringList{"colour"});
    QCOMPARE(r.runsNotDrawn, QStringList{"note"});
    for (const QStringList* none :
         {&r.questionNotDrawn, &r.heldNotDrawn, &r.worldNotDrawn, &r.missedNotDrawn, &r.summaryNotDrawn})
      QCOMPARE(*none, QStringList());
  }

  void ReadsASweepOverTheAir() {
    const SweepRecord r = ReadSweep(SweptHopper());
    QCOMPARE(r.air, int(SweepRecord::kAirSwept));
    QCOMPARE(r.over, QString("densityKgM3"));
    // No single density holds for the whole sweep, so the world's flag stays off and the rows
    // carry the figures.
    QVERIFY(!r.hasDensity);
    QCOMPARE(r.runs.size(), 3);
    for (const SweepRunRow& row : r.runs) QVERIFY(row.airSaid);
    QVERIFY(!r.runs[0].inAir);
    QVERIFY(r.runs[2].inAir);
    QCOMPARE(r.runs[2].densityKgM3, 1.225);
    QCOMPARE(r.worldNotDrawn, QStringList());
    // The range runs over all rows, with the vacuum run counting as 0. The densities 0.9 and 1.225
    // alone would have given a range starting at 0.9.
    QCOMPARE(SweepAirText(r), QString("swept, 0 to 1.225 kg/m³"));
  }

  void Refuses_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("why");
    const QJsonObject hopper = Hopper();
    const QJsonObject swept = SweptHopper();
    const QJsonObject vacuum = VacuumHopper();
    QTest::newRow("everything missing") << QJsonObject()
                                        << "the sweep record is missing name, engine, rig, question, held, "
                                           "world, askedFor, mismatches, which every "
                                           "record sweeprecord writes carries";
    // The two are taken out in the opposite order, mismatches first, yet the sentence names held
    // first: the list follows the reader's order, not the input's.
    QTest::newRow("held and mismatches missing")
        << Without(Without(hopper, "mismatches"), "held")
        << "the sweep record is missing held, mismatches, which every record sweeprecord writes carries";
    QTest::newRow("empty parameter")
        << With(hopper, "question.parameter", "")
        << "the sweep record's question carries no parameter, so nothing below is a sweep of one thing";
    // Neither the text "5" nor true counts as a number, so the list of values comes out empty and
    // is refused. One real number among them would be enough, as the tolerance test below shows.
    QTest::newRow("values without a number")
        << With(hopper, "question.values", QJsonArray{"5", true})
        << "the sweep record's question carries no values, so no run in this sweep can be placed on it";
    // Shared by two rows: a word outside none, held and swept gets the same answer as no word, and
    // the match is case-sensitive.
    const QString noAir =
        "the sweep record's world does not say which air it swept: none, held or swept. A figure with no "
        "known air "
        "cannot be quoted";
    QTest::newRow("air in capitals") << With(hopper, "world.air", "None") << noAir;
    QTest::newRow("air absent") << Without(hopper, "world.air") << noAir;
    // A wind of all zeros is refused too: what counts is that the member is there, not its value.
    QTest::newRow("vacuum with wind") << With(vacuum, "world.windMs", QJsonArray{0, 0, 0})
                                      << "the sweep record says every run was in vacuum but the world "
                                         "carries windMs. The vacuum shape has no "
                                         "such member";
    // Two forbidden members, but the sentence names one. Density is reported although altitude is
    // present as well, which pins the order of the checks.
    QTest::newRow("vacuum with density and altitude")
        << With(With(vacuum, "world.altitudeM", 0), "world.densityKgM3", 1)
        << "the sweep record says every run was in vacuum but the world carries densityKgM3. The vacuum "
           "shape has "
           "no such member";
    // A density of the wrong type counts as absent here, since the air's figure has to be a
    // number.
    QTest::newRow("held air, density as text") << With(hopper, "world.densityKgM3", "1.2")
                                               << "the sweep record says its runs held one air but the world "
                                                  "has no densityKgM3. Every held-air record "
                                                  "sweeprecord writes has one";
    QTest::newRow("swept air, no over") << Without(swept, "world.over")
                                        << "the sweep record says it swept the air but the world has no "
                                           "over. Every swept-air record sweeprecord "
                                           "writes has one";
    QTest::newRow("row without a state digest")
        << Without(hopper, "world.runs[1].stateDigest")
        << "one run of this sweep carries no index, seed or state digest, which every row sweeprecord writes "
           "carries";
    QTest::newRow("swept air, a row that does not say")
        << Without(swept, "world.runs[0].air")
        << "a sweep over the air has a run whose row does not say whether it was in air. A figure with no "
           "known "
           "medium cannot be quoted";
    QTest::newRow("swept air, in air without density")
        << Without(swept, "world.runs[2].densityKgM3")
        << "a run of this sweep says it was in air but its row has no densityKgM3. Every such row "
           "sweeprecord "
           "writes has one";
    // The reverse of the row before: there a run in air lacks its density, here a vacuum run has
    // an air figure too many.
    QTest::newRow("swept air, vacuum row with viscosity")
        << With(swept, "world.runs[0].viscosityPaS", 1.8e-5)
        << "a run of this sweep says it was in vacuum but its row carries viscosityPaS. The vacuum shape has "
           "no "
           "such member";
    // An empty list, a missing one and a value that is no list all end in the same refusal.
    const QString noRun =
        "the sweep record's world carries no run that completed, so there is no spread for this page to draw";
    QTest::newRow("runs empty") << With(hopper, "world.runs", QJsonArray()) << noRun;
    QTest::newRow("runs absent") << Without(hopper, "world.runs") << noRun;
    QTest::newRow("runs not an array") << With(hopper, "world.runs", "three") << noRun;
    // The summary is still there, just without one count, and is treated as if there were none.
    QTest::newRow("summary without upright count")
        << Without(hopper, "world.summary.uprightCount")
        << "the sweep record's world carries no summary, which is where the spread over its runs is stated";
  }
  void Refuses() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, why);
    SweepRecord record;
    // Puts an old name into the record to show that reading clears it before the first refusal.
    // The last check can hold just for JSON without a name; the other rows may have read theirs by
    // the time they are refused.
    record.name = QStringLiteral("left over");
    QString said;
    QVERIFY(!ReadSweepRecord(json, record, said));
    QCOMPARE(said, why);
    if (!json.contains("name")) QVERIFY(record.name.isEmpty());
  }

  void ToleratesWrongTypesOutsideItsChecks() {
    // Required members of another type pass the presence check and read as empty.
    QJsonObject json = With(Hopper(), "name", 5);
    // A text where an object belongs reads as a rig with no members: empty base, zero counts, no
    // digest.
    json = With(json, "rig", "a string");
    // Entries that are not numbers are dropped and the rest close up, so three entries give two
    // values.
    json = With(json, "question.values", QJsonArray{0.5, "x", 2});
    // The key is present with a null value, which passes; taking the key out altogether is refused
    // in Refuses_data().
    json = With(json, "world.runs[0].stateDigest", QJsonValue::Null);
    // A figure given as text leaves its has flag off instead of being converted.
    json = With(json, "world.runs[0].dropM", "0.1");
    const SweepRecord r = ReadSweep(json);
    QCOMPARE(r.name, QString());
    QCOMPARE(r.rigBase, QString());
    QCOMPARE(QList<int>({r.rigParts, r.rigJoints, r.rigThrusters}), QList<int>({0, 0, 0}));
    QVERIFY(!r.rigHasModelDigest);
    QCOMPARE(r.values, QList<double>({0.5, 2}));
    QCOMPARE(r.runs[0].stateDigest, QString());
    QVERIFY(!r.runs[0].hasDrop);

    // In a sweep over the air a vacuum row may carry wind; that is no air member.
    QCOMPARE(ReadSweep(With(SweptHopper(), "world.runs[0].windMs", QJsonArray{1, 0, 0})).runs.size(), 3);
  }

  void KeepsRowsReadBeforeARefusal() {
    SweepRecord record;
    QString why;
    // Rows are added as they are read, so a refusal at the third leaves the first two in the
    // record. After a false return the record may be partly filled and its contents are no
    // complete sweep.
    QVERIFY(!ReadSweepRecord(Without(Hopper(), "world.runs[2].index"), record, why));
    QCOMPARE(record.runs.size(), 2);
  }

  void NamesUndrawnMembersOnceAcrossRows() {
    // The same unknown member in rows 0 and 2 must be listed once.
    QJsonObject json = With(Hopper(), "world.runs[0].extra", 1);
    json = With(json, "world.runs[2].extra", 2);
    json = With(json, "world.missed[0].when", "late");
    json = With(json, "world.summary.medianTiltDeg", 3);
    json = With(json, "world.summary.maxTiltDeg.p95", 80);  // inside a spread: never listed
    json = With(json, "question.step", 5);
    const SweepRecord r = ReadSweep(json);
    QCOMPARE(r.runsNotDrawn, QStringList({"extra", "note"}));
    QCOMPARE(r.missedNotDrawn, QStringList{"when"});
    QCOMPARE(r.summaryNotDrawn, QStringList{"medianTiltDeg"});
    QCOMPARE(r.questionNotDrawn, QStringList{"step"});

    // The world's drawn set follows its air: over is drawn only in a sweep over the air.
    QCOMPARE(ReadSweep(With(VacuumHopper(), "world.over", "x")).worldNotDrawn, QStringList{"over"});
    QCOMPARE(ReadSweep(With(Hopper(), "world.over", "x")).worldNotDrawn, QStringList{"over"});
    QCOMPARE(ReadSweep(SweptHopper()).worldNotDrawn, QStringList());
  }

  void FigureTexts_data() {
    // The function goes in by name, since a row holds plain data; the test looks the name up in
    // its map. "fine" shows five significant digits (12345.6 gives 12346), "n" cuts 0.0012 at the
    // third decimal, and "pct" multiplies by 100 first. Trailing zeros are dropped in all three.
    QTest::addColumn<QString>("function");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");
    QTest::newRow("fine zero") << "fine" << 0.0 << "0";
    QTest::newRow("fine five digits") << "fine" << 1.23456 << "1.2346";
    QTest::newRow("fine hundred") << "fine" << 100.0 << "100";
    QTest::newRow("fine large") << "fine" << 12345.6 << "12346";
    QTest::newRow("fine negative half") << "fine" << -0.5 << "-0.5";
    QTest::newRow("fine small digits kept") << "fine" << 0.0012 << "0.0012";
    QTest::newRow("n two and a half") << "n" << 2.5 << "2.5";
    QTest::newRow("n small digits cut") << "n" << 0.0012 << "0.001";
    QTest::newRow("pct whole") << "pct" << 0.95 << "95";
    QTest::newRow("pct two places") << "pct" << 0.1234 << "12.34";
  }
  void FigureTexts() {
    QFETCH(QString, function);
    QFETCH(double, x);
    QFETCH(QString, text);
    // A misspelt name in a row would yield an empty std::function, and calling that throws
    // std::bad_function_call.
    const QMap<QString, std::function<QString(double)>> functions{
        {"fine", SweepFine}, {"n", SweepN}, {"pct", SweepPct}};
    QCOMPARE(functions.value(function)(x), text);
  }

  void RepeatText() {
    SweepRecord r;
    r.completed = 20;
    QCOMPARE(SweepRepeatText(r), QString("yes, every one of these 20 runs repeated from its own seed"));
    // One run that fails to repeat is enough to turn the answer round; the number said is that of
    // the failures, out of the completed runs.
    r.notReproducible = 2;
    QCOMPARE(SweepRepeatText(r), QString("NO, 2 of 20 runs did not repeat from their own seed"));
  }

  void AirText_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("text");
    // A held air reads its density from the world, while a swept one has to gather it from the
    // rows.
    QTest::newRow("held") << Hopper() << "1.225 kg/m³";
    QTest::newRow("vacuum") << VacuumHopper() << "none, every run in vacuum";
    QTest::newRow("swept, vacuum first") << SweptHopper() << "swept, 0 to 1.225 kg/m³";
  }
  void AirText() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, text);
    QCOMPARE(SweepAirText(ReadSweep(json)), text);
  }

  void AirTextOfStatesNoReaderGives() {
    SweepRecord r;
    r.air = SweepRecord::kAirHeld;  // a held air without a density
    QCOMPARE(SweepAirText(r), QString("-"));
    r.air = SweepRecord::kAirSwept;  // no run rows
    QCOMPARE(SweepAirText(r), QString("swept"));
    // An int can hold a value outside the enumerators; it gets the same dash as a held air without
    // a density.
    r.air = 7;
    QCOMPARE(SweepAirText(r), QString("-"));
  }

  void QualifiesRunsWithoutTheirLaterFigures() {
    // The fixture's second run has no peak speed, so one is put in first. With every row complete,
    // there is nothing to qualify.
    QCOMPARE(SweepQualifications(ReadSweep(With(Hopper(), "world.runs[1].peakSpeedMs", 0.4))), QStringList());

    SweepRecord r;
    for (int i = 0; i < 20; ++i) {
      SweepRunRow row;
      // Rows 0, 1 and 2 lack the drop and row 10 the peak speed: 3 + 1 = 4, so a row lacking
      // either figure counts. The 20 comes from the number of rows, as the completed count is not
      // set here.
      row.hasDrop = i >= 3;        // three rows lack the drop
      row.hasPeakSpeed = i != 10;  // one more lacks the peak speed
      r.runs.append(row);
    }
    QCOMPARE(SweepQualifications(r),
             QStringList{
                 "runs\t4 of 20 null\tworld.runs[].dropM, world.runs[].peakSpeedMs\nthat many runs have no "
                 "height change or peak speed. This sweep was recorded before those figures existed"});
  }
};

KESK_TEST(SweepRecordTest)
#include "SweepRecordTest.moc"
