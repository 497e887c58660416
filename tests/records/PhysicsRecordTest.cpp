#include "KeskTest.h"

#include "RecordTestKit.h"
#include "common/Figures.h"
#include "records/PhysicsRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <cmath>

#include <limits>

namespace {

QJsonObject PhysicsRecordGantry() {
  return RecordTestKit::Fixture(QStringLiteral("gantry.physics.json"));
}

PhysicsRecord ReadPhysicsFixture(const QJsonObject& json) {
  PhysicsRecord record;
  QString why;
  if (!ReadPhysicsRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

// The fixture in a vacuum: its four air members taken out.
QJsonObject PhysicsRecordInVacuum() {
  QJsonObject json = RecordTestKit::With(PhysicsRecordGantry(), QStringLiteral("world.air"), false);
  for (const char* member : {"densityKgM3", "viscosityPaS", "windMs", "altitudeM"})
    json = RecordTestKit::Without(json, QStringLiteral("world.") + QLatin1String(member));
  return json;
}

}  // namespace

class PhysicsRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Figures::Now() = Figures::Setting(); }

  void ReadsARigRun() {
    const PhysicsRecord r = ReadPhysicsFixture(PhysicsRecordGantry());
    QCOMPARE(r.name, QStringLiteral("gantry"));
    QCOMPARE(r.engine, QStringLiteral("kesk 0.9.4"));
    QCOMPARE(r.recordedAt, QStringLiteral("2026-12-01T10:15:00Z"));
    QCOMPARE(r.base, QStringLiteral("frame"));
    QCOMPARE(r.parts, 3);
    QCOMPARE(r.rigJoints, 2);
    QCOMPARE(r.thrusters, 1);
    QCOMPARE(r.rigCouplings, 1);
    QCOMPARE(r.rigModelDigest, QStringLiteral("sha256:9b1c77e2"));

    QVERIFY(r.air);
    QVERIFY(r.hasDensityKgM3 && r.hasViscosityPaS && r.hasWindMs && r.hasAltitudeM);
    QCOMPARE(r.densityKgM3, 1.225);
    QCOMPARE(r.windMs, (std::array<double, 3>{0, 0, 0}));

    QCOMPARE(r.runEngine, QStringLiteral("MuJoCo 3.1.6"));
    QCOMPARE(r.binding, QStringLiteral("mujoco-python 3.1.6"));
    QCOMPARE(r.python, QStringLiteral("3.11.9"));
    QCOMPARE(r.steps, 1000);
    QCOMPARE(r.seed, 7.0);
    QVERIFY(r.hasGravityMs2 && r.hasSlopeDeg && r.hasPeakSpeedMs && r.hasFinalSpeedMs);
    QVERIFY(r.reproducible);
    QVERIFY(!r.fellOver);
    QCOMPARE(r.dropM, -0.25);
    QCOMPARE(r.touched, (QStringList{"carriage/rail", "frame/floor"}));

    QCOMPARE(r.joints.size(), 2);
    QCOMPARE(r.joints[1].joint, QStringLiteral("pin"));
    QCOMPARE(r.joints[1].torqueNm, 0.1);
    QCOMPARE(r.drives.size(), 1);
    QVERIFY(r.drives[0].hasReached && r.drives[0].settled && r.drives[0].hasUnit);
    QCOMPARE(r.drives[0].reached, 88.5);
    QCOMPARE(r.thrusts.size(), 1);
    QVERIFY(r.thrusts[0].hasDirection);
    QCOMPARE(r.thrusts[0].direction, (std::array<double, 3>{0, 0, 1}));

    QVERIFY(r.hasClearance);
    QCOMPARE(r.measuredToM, 0.05);
    QCOMPARE(r.pairs.size(), 3);
    QVERIFY(!r.pairs[0].hasTouchedAtSeconds);
    QVERIFY(r.pairs[1].hasTouchedAtSeconds);
    QCOMPARE(r.pairs[1].touchedAtSeconds, 0.7);
    QVERIFY(r.hasFriction && r.hasCouplings && r.hasTrains);
    QCOMPARE(r.friction[0].slidingSteps, 120);
    QVERIFY(r.couplings[0].moved && r.couplings[0].hasSlipDeg && !r.couplings[0].hasSlipMm);
    QVERIFY(r.couplings[0].hasPeakTorqueNm && !r.couplings[0].hasPeakForceN);
    QCOMPARE(r.trains[0].joints, (QStringList{"slide", "pin"}));

    QCOMPARE(r.askedFor, QStringList{"drive slide to 90 mm"});
    QVERIFY(r.mismatches.isEmpty());
    QVERIFY(r.hasPoses);
    QCOMPARE(r.poses, QStringLiteral("gantry.poses.json"));

    // Members no row draws, each in the list of where it stands.
    QCOMPARE(r.unread, QStringList{"kind"});
    QCOMPARE(r.rigUnread, QStringList{"spec"});
    QCOMPARE(r.runUnread, QStringList{"host"});
    QCOMPARE(r.drivesUnread, QStringList{"mode"});
    for (const QStringList* none :
         {&r.worldUnread, &r.jointsUnread, &r.thrustsUnread, &r.clearanceUnread, &r.clearancePairsUnread,
          &r.frictionUnread, &r.couplingsUnread, &r.trainsUnread})
      QVERIFY(none->isEmpty());
  }

  void RefusesWhatEveryRecordCarries_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("why");
    using RecordTestKit::With;
    using RecordTestKit::Without;
    const QJsonObject g = PhysicsRecordGantry();
    QTest::newRow("no world, no mismatches")
        << Without(Without(g, "world"), "mismatches")
        << "the physics record is missing world, mismatches, which every record record writes carries";
    const QString medium = QStringLiteral(
        "the physics record's world does not say whether the run was in air or vacuum. A figure with no "
        "known medium "
        "cannot be quoted");
    QTest::newRow("world a string") << With(g, "world", "air") << medium;
    QTest::newRow("air a string") << With(g, "world.air", "yes") << medium;
    QTest::newRow("air a number") << With(g, "world.air", 1) << medium;
    QTest::newRow("density a string") << With(g, "world.densityKgM3", "1.2")
                                      << "the physics record says the run happened in air and carries no "
                                         "densityKgM3, which every air record "
                                         "record writes carries";
    QTest::newRow("vacuum with wind and altitude")
        << With(With(PhysicsRecordInVacuum(), "world.altitudeM", 0), "world.windMs", QJsonValue::Null)
        << "the physics record says the run was in a vacuum but carries windMs, altitudeM. The vacuum shape "
           "has no "
           "such member";
    QTest::newRow("run an array")
        << With(g, "world.run", QJsonArray{1})
        << "the physics record's world carries no run, which is where every figure of a run is";
    QTest::newRow("run without seed and simSeconds")
        << Without(Without(g, "world.run.simSeconds"), "world.run.seed")
        << "the physics record's run is missing seed, simSeconds, which every run record writes carries";
  }
  void RefusesWhatEveryRecordCarries() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, why);
    // A record that held an earlier read comes back empty.
    PhysicsRecord record = ReadPhysicsFixture(PhysicsRecordGantry());
    QString said;
    QVERIFY(!ReadPhysicsRecord(json, record, said));
    QCOMPARE(said, why);
    QVERIFY(record.name.isEmpty());
    QVERIFY(record.joints.isEmpty() && record.unread.isEmpty() && !record.hasPoses && !record.air);
  }

  void ReadsTheRestLeniently() {
    using RecordTestKit::With;
    const QJsonObject g = PhysicsRecordGantry();
    // Present though null: a null mismatches list and a null seed read as empty and 0.
    PhysicsRecord r =
        ReadPhysicsFixture(With(With(g, "mismatches", QJsonValue::Null), "world.run.seed", QJsonValue::Null));
    QVERIFY(r.mismatches.isEmpty());
    QCOMPARE(r.seed, 0.0);

    r = ReadPhysicsFixture(With(g, "rig", "frame"));
    QVERIFY(r.base.isEmpty() && r.rigModelDigest.isEmpty());
    QCOMPARE(r.parts + r.rigJoints + r.thrusters + r.rigCouplings, 0);
    QCOMPARE(ReadPhysicsFixture(With(g, "rig.parts", 2.5)).parts, 0);

    // A friction object and a clearance array are not what the run's shape holds: no
    // section, and the member is not listed as unread either.
    r = ReadPhysicsFixture(
        With(With(g, "world.run.friction", QJsonObject{{"a", "x"}}), "world.run.clearance", QJsonArray{1}));
    QVERIFY(!r.hasFriction && r.friction.isEmpty());
    QVERIFY(!r.hasClearance && r.pairs.isEmpty());
    QCOMPARE(r.measuredToM, 0.0);
    QCOMPARE(r.runUnread, QStringList{"host"});

    // Elements: an unknown member named once however often; a number element still
    // counts as an (empty) joint.
    const QJsonArray joints{QJsonObject{{"joint", "a"}, {"wear", 1}},
                            QJsonObject{{"joint", "b"}, {"wear", 2}}, 5};
    r = ReadPhysicsFixture(With(g, "world.run.joints", joints));
    QCOMPARE(r.joints.size(), 3);
    QVERIFY(r.joints[2].joint.isEmpty());
    QCOMPARE(r.joints[2].forceN, 0.0);
    QCOMPARE(r.jointsUnread, QStringList{"wear"});

    r = ReadPhysicsFixture(With(g, "world.run.friction[0].slidingSteps", 12.7));
    QVERIFY(r.friction[0].hasSlidingSteps);
    QCOMPARE(r.friction[0].slidingSteps, 12);
    QVERIFY(
        !ReadPhysicsFixture(With(g, "world.run.friction[0].slidingSteps", "12")).friction[0].hasSlidingSteps);
    r = ReadPhysicsFixture(With(g, "world.run.friction[0].slidingSteps", 1e12));
    QVERIFY(r.friction[0].hasSlidingSteps);  // what it holds is not settled; it reads

    r = ReadPhysicsFixture(
        With(With(g, "world.run.drives[0].unit", ""), "world.run.drives[0].settled", "yes"));
    QVERIFY(!r.drives[0].hasUnit && !r.drives[0].settled);

    r = ReadPhysicsFixture(With(g, "poses", 3));
    QVERIFY(!r.hasPoses && r.poses.isEmpty());
    QCOMPARE(r.unread, QStringList{"kind"});

    for (const QJsonArray& wind : {QJsonArray{1, 2}, QJsonArray{1, "2", 3}})
      QVERIFY(!ReadPhysicsFixture(With(g, "world.windMs", wind)).hasWindMs);
  }

  void ReadsAVacuum() {
    const PhysicsRecord r =
        ReadPhysicsFixture(RecordTestKit::With(PhysicsRecordInVacuum(), "world.haze", 0.1));
    QVERIFY(!r.air);
    QVERIFY(!r.hasDensityKgM3 && !r.hasViscosityPaS && !r.hasWindMs && !r.hasAltitudeM);
    QCOMPARE(r.worldUnread, QStringList{"haze"});
    QCOMPARE(PhysicsAirText(r), QStringLiteral("none"));
    QCOMPARE(PhysicsAirMembersAbsent(r), (QStringList{"densityKgM3", "viscosityPaS", "windMs", "altitudeM"}));
    const PhysicsRecord inAir = ReadPhysicsFixture(PhysicsRecordGantry());
    QCOMPARE(PhysicsAirText(inAir), QStringLiteral("1.225 kg/m³"));
    QVERIFY(PhysicsAirMembersAbsent(inAir).isEmpty());
    PhysicsRecord unfilled;
    unfilled.air = true;
    QCOMPARE(PhysicsAirText(unfilled), QStringLiteral("-"));
  }

  void NumberTexts_data() {
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fine zero") << PhysicsFine(0) << "0";
    QTest::newRow("fine minus zero") << PhysicsFine(-0.0) << "0";
    QTest::newRow("fine 1.225") << PhysicsFine(1.225) << "1.225";
    QTest::newRow("fine 12345.6") << PhysicsFine(12345.6) << "12346";
    QTest::newRow("fine 0.5") << PhysicsFine(0.5) << "0.5";
    QTest::newRow("fine 0.123456") << PhysicsFine(0.123456) << "0.12346";
    QTest::newRow("fine infinite") << PhysicsFine(std::numeric_limits<double>::infinity()) << "-";
    QTest::newRow("gap 0.0012 m") << PhysicsGapMm(0.0012) << "1.2";
    QTest::newRow("gap negative") << PhysicsGapMm(-0.0003) << "-0.3";
    QTest::newRow("ratio") << PhysicsRatio(1.23456789) << "1.234568";
  }
  void NumberTexts() {
    QFETCH(QString, said);
    QFETCH(QString, expected);
    QCOMPARE(said, expected);
  }

  void WatchedPairs_data() {
    QTest::addColumn<double>("minGapM");
    QTest::addColumn<bool>("met");
    QTest::addColumn<bool>("never");
    QTest::addColumn<QString>("text");
    // The reach is 0.05 m throughout; the pair's smallest gap came at 1.5 s.
    QTest::newRow("closest") << 0.0012 << false << false << "closest 1.2 mm at 1.5 s   met -";
    QTest::newRow("exactly at the reach")
        << 0.05 << false << true << "never closer than 50 mm, which is as far as this run measured   met -";
    QTest::newRow("beyond the reach")
        << 0.07 << false << true << "never closer than 50 mm, which is as far as this run measured   met -";
    QTest::newRow("met, overlapping")
        << -0.0003 << true << false
        << "they met, and the engine let them overlap to -0.3 mm at 1.5 s   met 0.7 s";
    QTest::newRow("met, though at the reach")
        << 0.05 << true << true << "they met, and the engine let them overlap to 50 mm at 1.5 s   met 0.7 s";
    // A gap that is not a number is never at or beyond the reach.
    QTest::newRow("gap not a number") << std::nan("") << false << false << "closest - mm at 1.5 s   met -";
  }
  void WatchedPairs() {
    QFETCH(double, minGapM);
    QFETCH(bool, met);
    QFETCH(bool, never);
    QFETCH(QString, text);
    PhysicsClearancePair pair;
    pair.minGapM = minGapM;
    pair.atSeconds = 1.5;
    pair.hasTouchedAtSeconds = met;
    pair.touchedAtSeconds = met ? 0.7 : 0;
    QCOMPARE(PhysicsNeverWithinReach(pair, 0.05), never);
    QCOMPARE(PhysicsWatchedValueText(pair, 0.05), text);
  }

  void EntryTexts() {
    const PhysicsRecord r = ReadPhysicsFixture(PhysicsRecordGantry());
    QCOMPARE(PhysicsFrictionValueText(r.friction[0]),
             QStringLiteral("declared 0.5   measured 0.48   0.02 out   120 sliding steps   under 20 N"));
    PhysicsFrictionPair stood;  // the binding gave no relative speed
    stood.declared = 0.8;
    stood.peakNormalN = 9.5;
    QCOMPARE(PhysicsFrictionValueText(stood),
             QStringLiteral("declared 0.8   measured -   - out   - sliding steps   under 9.5 N"));

    QCOMPARE(PhysicsCouplingValueText(r.couplings[0]),
             QStringLiteral(
                 "declared 2   moved yes   measured 1.98   0.02 out   slip 0.5 deg   carrying up to 1.5 Nm"));
    PhysicsCoupling still;
    still.ratio = 3;
    QCOMPARE(PhysicsCouplingValueText(still),
             QStringLiteral("declared 3   moved no   measured -   - out   slip -   carrying up to -"));
    PhysicsCoupling both = r.couplings[0];
    both.hasSlipMm = true;
    both.slipMm = 4;
    both.hasPeakForceN = true;
    both.peakForceN = 70;
    QVERIFY(PhysicsCouplingValueText(both).endsWith(QStringLiteral("slip 0.5 deg   carrying up to 1.5 Nm")));
    both.hasSlipDeg = false;
    both.hasPeakTorqueNm = false;
    QVERIFY(PhysicsCouplingValueText(both).endsWith(QStringLiteral("slip 4 mm   carrying up to 70 N")));

    QCOMPARE(PhysicsTrainValueText(r.trains[0]), QStringLiteral("slide to pin   declared 2   measured 1.98"));
    PhysicsTrain bare;
    bare.ratio = 2;
    QCOMPARE(PhysicsTrainValueText(bare), QStringLiteral("   declared 2   measured -"));
    // A name holding a placeholder goes in as it stands.
    bare.joints = QStringList{"%2", "%1"};
    QCOMPARE(PhysicsTrainValueText(bare), QStringLiteral("%2 to %1   declared 2   measured -"));
  }

  void QualifiesARecordWithoutItsConditions_data() {
    QTest::addColumn<QString>("without");
    QTest::addColumn<bool>("qualified");
    QTest::newRow("both carried") << QString() << false;
    QTest::newRow("no gravity") << "world.run.gravityMs2" << true;
    QTest::newRow("no slope") << "world.run.slopeDeg" << true;
  }
  void QualifiesARecordWithoutItsConditions() {
    QFETCH(QString, without);
    QFETCH(bool, qualified);
    const QJsonObject json =
        without.isEmpty() ? PhysicsRecordGantry() : RecordTestKit::Without(PhysicsRecordGantry(), without);
    const QStringList lines = PhysicsQualifications(ReadPhysicsFixture(json));
    if (!qualified) {
      QVERIFY(lines.isEmpty());
      return;
    }
    QCOMPARE(lines,
             QStringList{"conditions\tnull\tworld.run.gravityMs2, world.run.slopeDeg\nthis record has no "
                         "gravity or ground slope member. That reflects the record's age, not the run"});
  }
};

KESK_TEST(PhysicsRecordTest)
#include "PhysicsRecordTest.moc"
