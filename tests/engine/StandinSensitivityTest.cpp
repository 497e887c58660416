#include "EngineTestSupport.h"
#include "KeskTest.h"

#include "records/SensitivityRecord.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace EngineTestSupport;

namespace {

bool SensitivityTestWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray SensitivityTestRead(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString SensitivityTestSha(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A bar of length x 10 x 10 mm held on its face at x = 0 and pushed down at x = length,
// as the sensitivity dialog writes the study.
QJsonObject SensitivityTestSpec(const QString& objective, double lengthMm, double forceN, double stepMm) {
  return QJsonObject{
      {"name", "bar"},
      {"of", "bar.step"},
      {"objective", objective},
      {"material", QJsonObject{{"youngsModulusMPa", 210000}, {"poissonsRatio", 0.3}, {"densityKgM3", 7850}}},
      {"restraint", QJsonObject{{"atMm", QJsonArray{0, 0, 0}}, {"normal", QJsonArray{1, 0, 0}}}},
      {"load", QJsonObject{{"atMm", QJsonArray{lengthMm, 0, 0}},
                           {"normal", QJsonArray{1, 0, 0}},
                           {"forceN", QJsonArray{0, 0, forceN}}}},
      {"meshSizeMm", 4},
      {"elementOrder", 2},
      {"filterRadiusMm", 8},
      {"trialStepMm", stepMm}};
}

// Writes the bar and its spec in the folder and runs the study there to its end.
EngineReply SensitivityTestRun(const QString& folder, double lengthMm, const QJsonObject& spec) {
  const QByteArray box = QStringLiteral("ISO-10303-21;\n/* a box of %1 x 10 x 10 mm */\n").arg(lengthMm).toUtf8();
  if (!SensitivityTestWrite(QDir(folder).filePath("bar.step"), box) ||
      !SensitivityTestWrite(QDir(folder).filePath("bar.sensitivity.json"), QJsonDocument(spec).toJson()))
    return EngineReply();
  QObject owner;
  Replies replies;
  Engine::RunJsonAsyncIn(&owner, folder, {"cad", "sensitivity", "bar.sensitivity.json", "--json"}, replies.Catch(),
                         180000);
  if (!QTest::qWaitFor([&] { return !replies.got.isEmpty(); }, 180000)) return EngineReply();
  return replies.got.first();
}

}  // namespace

class StandinSensitivityTest : public QObject {
  Q_OBJECT

 private slots:
  // The objective is worked out of the part that was meshed and solved: a cantilever's
  // strain energy is half its load times its tip deflection, bending and shear
  // (Timoshenko), and a mass is the density times the bar's volume. The trial step
  // grows or trims the surface by the step asked, and the change it measured runs the
  // way the gradient said.
  void TheRecordIsWorkedOutOfThePart_data() {
    QTest::addColumn<QString>("objective");
    QTest::addColumn<double>("lengthMm");
    QTest::addColumn<double>("forceN");
    QTest::addColumn<double>("stepMm");
    QTest::newRow("long cantilever") << "compliance" << 100.0 << -50.0 << 0.1;
    QTest::newRow("short block, other step") << "compliance" << 40.0 << -200.0 << 0.05;
    QTest::newRow("mass of the long bar") << "mass" << 100.0 << -50.0 << 0.1;
  }
  void TheRecordIsWorkedOutOfThePart() {
    QFETCH(QString, objective);
    QFETCH(double, lengthMm);
    QFETCH(double, forceN);
    QFETCH(double, stepMm);
    QTemporaryDir folder;
    const EngineReply reply = SensitivityTestRun(folder.path(), lengthMm,
                                                 SensitivityTestSpec(objective, lengthMm, forceN, stepMm));
    QVERIFY2(reply.exitCode == 0, qPrintable(reply.sentence()));
    const QByteArray bytes = SensitivityTestRead(folder.filePath("bar.cadsensitivity.json"));
    SensitivityRecord record;
    QString why;
    QVERIFY2(ReadSensitivityRecord(QJsonDocument::fromJson(bytes).object(), record, why), qPrintable(why));
    QVERIFY(record.solved);
    QVERIFY2(record.extra.isEmpty() && record.extraNested.isEmpty(),
             qPrintable((record.extra + record.extraNested).join(", ")));

    const double volume = lengthMm * 10 * 10;
    double expected = 7850 * volume * 1e-9;
    if (objective == "compliance") {
      const double e = 210000, g = e / (2 * 1.3), inertia = 10.0 * 10 * 10 * 10 / 12;
      const double deflection = std::abs(forceN) * std::pow(lengthMm, 3) / (3 * e * inertia) +
                                std::abs(forceN) * lengthMm / (5.0 / 6 * g * 100);
      expected = std::abs(forceN) * deflection / 2;
      QCOMPARE(record.objectiveUnit, QStringLiteral("N mm"));
      QCOMPARE(record.solves, 2);
    }
    QVERIFY2(std::abs(record.objectiveValue - expected) < 0.1 * expected,
             qPrintable(QStringLiteral("%1 against %2").arg(record.objectiveValue).arg(expected)));
    QVERIFY2(std::abs(record.mesh.volumeMm3 - volume) < 1e-6 * volume, qPrintable(QString::number(record.mesh.volumeMm3)));

    // Written now, of this spec and this part, on this mesh.
    QCOMPARE(record.recordedAt.left(10), QDateTime::currentDateTimeUtc().toString(Qt::ISODate).left(10));
    QCOMPARE(record.specSha256, SensitivityTestSha(SensitivityTestRead(folder.filePath("bar.sensitivity.json"))));
    QCOMPARE(record.of.path, QStringLiteral("bar.step"));
    QCOMPARE(record.of.sha256, SensitivityTestSha(SensitivityTestRead(folder.filePath("bar.step"))));
    QCOMPARE(record.mesh.sizeMm, 4.0);
    QCOMPARE(record.mesh.order, 2);
    QCOMPARE(record.filterRadiusMm, 8.0);
    QVERIFY(record.mesh.nodes > 100 && record.mesh.elements > 0);
    // The held and loaded ends keep their nodes; the four sides are free.
    QVERIFY2(record.designNodes > 0 && record.designNodes < record.surfaceNodes,
             qPrintable(QStringLiteral("%1 of %2").arg(record.designNodes).arg(record.surfaceNodes)));
    QVERIFY(record.surfaceNodes < record.mesh.nodes);
    QVERIFY(record.lowest.present && record.highest.present && record.lowest.hasAtMm);
    QVERIFY(record.lowest.perMm <= record.highest.perMm);
    QVERIFY(record.lowest.node >= 1 && record.lowest.node <= record.mesh.nodes);
    // Growing a part that stores energy stiffens it; growing one adds mass.
    if (objective == "compliance") QVERIFY(record.highest.perMm <= 0 && record.lowest.perMm < 0);
    else QVERIFY(record.lowest.perMm > 0);
    // The end lies on a side of the bar, off its held and loaded faces.
    const double x = record.lowest.atMm[0], y = record.lowest.atMm[1], z = record.lowest.atMm[2];
    QVERIFY(x > 0 && x < lengthMm);
    QVERIFY(std::abs(y) < 1e-6 || std::abs(y - 10) < 1e-6 || std::abs(z) < 1e-6 || std::abs(z - 10) < 1e-6);

    QVERIFY(record.hasTrial);
    QCOMPARE(record.trial.stepMm, stepMm);
    QCOMPARE(record.trial.largestMoveMm, stepMm);
    QVERIFY(record.trial.movedNodes > 0 && record.trial.movedNodes <= record.designNodes);
    QCOMPARE(record.trial.before, record.objectiveValue);
    QVERIFY(record.trial.predicted < 0);
    QVERIFY2(record.trial.measured < 0, qPrintable(QString::number(record.trial.measured)));
    QVERIFY(record.trial.lowered);
    QVERIFY(std::abs(record.trial.after - record.trial.before - record.trial.measured) < 1e-9 * expected);
    QVERIFY(std::abs(record.trial.measuredOverPredicted * record.trial.predicted - record.trial.measured) <
            1e-9 * expected);
    // On a second-order mesh of a bar the gradient foretells its own small step well
    // inside the band: a field of the wrong size (a factor lost in the energy density or
    // the surface shares) lands far outside it.
    QVERIFY(record.trial.hasAgreesWithin);
    QVERIFY2(record.trial.agrees && record.trial.measuredOverPredicted >= record.trial.agreesWithin[0] &&
                 record.trial.measuredOverPredicted <= record.trial.agreesWithin[1],
             qPrintable(QString::number(record.trial.measuredOverPredicted)));
    QCOMPARE(record.cannot.size(), 5);
  }

  // The two bars store different energies, each its own: nothing is carried over from
  // one run to the next.
  void TwoPartsGiveTwoObjectives() {
    double energies[2] = {0, 0};
    const double lengths[2] = {100, 60};
    for (int i = 0; i < 2; ++i) {
      QTemporaryDir folder;
      const EngineReply reply =
          SensitivityTestRun(folder.path(), lengths[i], SensitivityTestSpec("compliance", lengths[i], -50, 0.1));
      QVERIFY2(reply.exitCode == 0, qPrintable(reply.sentence()));
      SensitivityRecord record;
      QString why;
      const QByteArray bytes = SensitivityTestRead(folder.filePath("bar.cadsensitivity.json"));
      QVERIFY2(ReadSensitivityRecord(QJsonDocument::fromJson(bytes).object(), record, why), qPrintable(why));
      energies[i] = record.objectiveValue;
    }
    // Bending energy goes with the cube of the length.
    QVERIFY2(energies[0] > 3 * energies[1], qPrintable(QStringLiteral("%1, %2").arg(energies[0]).arg(energies[1])));
  }

  // A study that cannot be worked out is a failed run with its reason, and no record.
  void AStudyThatCannotBeWorkedOutWritesNoRecord_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("said");
    QTest::newRow("restraint off the part")
        << "restraint" << QJsonValue(QJsonObject{{"atMm", QJsonArray{-5, 0, 0}}, {"normal", QJsonArray{1, 0, 0}}})
        << "the restraint plane meets no face";
    QTest::newRow("no part") << "of" << QJsonValue("") << "names no part";
    QTest::newRow("no step") << "trialStepMm" << QJsonValue(0) << "trialStepMm";
    QTest::newRow("unknown objective") << "objective" << QJsonValue("stiffness") << "stiffness";
  }
  void AStudyThatCannotBeWorkedOutWritesNoRecord() {
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    QFETCH(QString, said);
    QTemporaryDir folder;
    QJsonObject spec = SensitivityTestSpec("compliance", 100, -50, 0.1);
    spec.insert(member, value);
    const EngineReply reply = SensitivityTestRun(folder.path(), 100, spec);
    QVERIFY(reply.exitCode != 0);
    QVERIFY2(reply.sentence().contains(said), qPrintable(reply.sentence()));
    QVERIFY(!QFileInfo::exists(folder.filePath("bar.cadsensitivity.json")));
  }
};

KESK_TEST(StandinSensitivityTest)
#include "StandinSensitivityTest.moc"
