#include "EngineTestSupport.h"
#include "KeskTest.h"
#include "DayPlate.h"

#include "common/FieldRecord.h"
#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "records/StudyConverge.h"
#include "records/StudyRecord.h"
#include "records/ThermalRecord.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include <signal.h>

using namespace EngineTestSupport;

namespace {

bool StudyTestWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A stand-in STEP file of one box at the origin.
QByteArray StudyTestBox(double x, double y, double z) {
  return QStringLiteral("ISO-10303-21;\n/* a box of %1 x %2 x %3 mm */\n").arg(x).arg(y).arg(z).toUtf8();
}

// Runs one verb in the folder and gives its JSON answer, or fails the test.
QJsonObject StudyTestRun(const QString& folder, const QList<QString>& args) {
  QObject owner;
  Replies replies;
  Engine::RunJsonAsyncIn(&owner, folder, args, replies.Catch(), 120000);
  if (!QTest::qWaitFor([&] { return !replies.got.isEmpty(); }, 120000)) return {};
  const EngineReply& reply = replies.got.first();
  if (reply.exitCode != 0) qWarning("%s", qPrintable(reply.sentence()));
  return reply.exitCode == 0 ? reply.json.object() : QJsonObject();
}

double StudyTestTriangleArea(const FieldRecord& surface, int t) {
  double p[3][3];
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 3; ++i) p[c][i] = surface.vertices[surface.triangles[3 * t + c] * 3 + i];
  const double a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
  const double b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
  const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
}

// A part of two boxes kept apart as two bodies, built by cad build into name.step.
bool StudyTestTwoBodies(const QString& folder, const QString& name, const QJsonArray& size, const QJsonArray& secondAt) {
  const QJsonObject part{{"name", name},
                         {"solid", QJsonObject{{"kind", "compound"},
                                               {"a", QJsonObject{{"kind", "box"}, {"sizeMm", size}}},
                                               {"b", QJsonObject{{"kind", "box"}, {"sizeMm", size}, {"atMm", secondAt}}}}}};
  return StudyTestWrite(QDir(folder).filePath(name + ".json"), QJsonDocument(part).toJson()) &&
         !StudyTestRun(folder, {"cad", "build", name + ".json", "--json"}).isEmpty();
}

QJsonObject StudyTestBody(double x, double y, double z, const QString& card) {
  return QJsonObject{{"insideMm", QJsonArray{x, y, z}}, {"material", QJsonObject{{"name", card}}}};
}

// The cantilever of 100 x 10 x 10 mm held at x = 0 as the restraint says and pushed
// 50 N down at x = 100, or as the load says.
QJsonObject StudyTestCantilever(const QString& name, const QJsonObject& restraint, const QJsonObject& load = {}) {
  return QJsonObject{{"name", name},
                     {"of", "beam.step"},
                     {"material", QJsonObject{{"name", "Steel-S235"}}},
                     {"restraint", restraint},
                     {"load", !load.isEmpty() ? load
                                              : QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"face:f6"}},
                                                            {"forceN", QJsonArray{0, 0, -50}}}},
                     {"meshSizeMm", 4},
                     {"elementOrder", 2}};
}

// Runs one verb in the folder to its end and gives the whole reply.
EngineReply StudyTestReply(const QString& folder, const QList<QString>& args) {
  QObject owner;
  Replies replies;
  Engine::RunJsonAsyncIn(&owner, folder, args, replies.Catch(), 120000);
  if (!QTest::qWaitFor([&] { return !replies.got.isEmpty(); }, 120000)) return EngineReply();
  return replies.got.first();
}

// The record a study run printed, whatever its exit code: an unsolved study ends with 1
// and prints its record all the same.
QJsonObject StudyTestRecordOf(const EngineReply& reply) {
  return QJsonDocument::fromJson(reply.out.toUtf8()).object();
}

// Puts a stand-in for each tool first on the PATH while it lives: a script that notes
// each start's arguments in "<tool>.log" and its process id in "<tool>.pid" beside it,
// then becomes the real tool (exec keeps the process id).
class StudyTestToolLog {
 public:
  explicit StudyTestToolLog(const QStringList& tools) {
    for (const QString& tool : tools) {
      const QString real = QStandardPaths::findExecutable(tool);
      QFile script(folder.filePath(tool));
      const QString log = folder.filePath(tool + ".log"), pid = folder.filePath(tool + ".pid");
      ok = ok && !real.isEmpty() && script.open(QIODevice::WriteOnly) &&
           script.write(QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\necho $$ > '%2.part' && mv '%2.part' '%2'\n"
                                       "exec '%3' \"$@\"\n")
                            .arg(log, pid, real)
                            .toUtf8()) > 0;
      script.close();
      ok = ok && script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    path.Set("PATH", (folder.path() + ":").toUtf8() + qgetenv("PATH"));
  }
  bool ok = true;
  // The arguments of each start of the tool, in order.
  QStringList Starts(const QString& tool) const {
    QFile log(folder.filePath(tool + ".log"));
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }
  // The process id of the tool's last start, 0 before it started.
  qint64 LastPid(const QString& tool) const {
    QFile pid(folder.filePath(tool + ".pid"));
    return pid.open(QIODevice::ReadOnly) ? pid.readAll().trimmed().toLongLong() : 0;
  }

 private:
  QTemporaryDir folder;
  Env path;
};

// A process is over when it is gone or a zombie its parent has yet to reap.
bool StudyTestProcessOver(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray line = stat.readAll();
  const qsizetype close = line.lastIndexOf(')');
  return close < 0 || line.mid(close + 2, 1) == "Z" || line.mid(close + 2, 1) == "X";
}

// An aluminium bar 30 x 20 x 10 mm built in folder, and its thermal study's spec with
// the end at x 0 held at 20 °C.
QJsonObject StudyTestBarHeldCold(const QString& folder) {
  const QJsonObject part{{"name", "bar"},
                         {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{30, 20, 10}}}}};
  if (!StudyTestWrite(QDir(folder).filePath("bar.json"), QJsonDocument(part).toJson()) ||
      StudyTestRun(folder, {"cad", "build", "bar.json", "--json"}).isEmpty())
    QTest::qFail("the bar was not built", __FILE__, __LINE__);
  return QJsonObject{
      {"name", "bar"},
      {"of", "bar.step"},
      {"material", QJsonObject{{"name", "Aluminium-6061-T6"}}},
      {"holds", QJsonArray{QJsonObject{{"faces", QJsonArray{"face:Plane:200:0,10,5:-1,0,0:-:1"}}, {"temperatureC", 20}}}},
      {"meshSizeMm", 4},
      {"elementOrder", 2}};
}

// What CalculiX itself prints at the integration points of a kept deck: the deck is run
// again in a folder of its own with the stresses of every element printed (whatever the
// deck printed before), and the largest von Mises stress over them is read back with
// the centre of its element's corners. False with the reason when it cannot be.
struct StudyTestPointPeak {
  double mpa = 0;
  double atMm[3] = {0, 0, 0};
  int points = 0;
};
bool StudyTestSolversPointPeak(const QString& keptDeck, StudyTestPointPeak& peak, QString& why) {
  QFile kept(keptDeck);
  if (!kept.open(QIODevice::ReadOnly)) {
    why = kept.errorString();
    return false;
  }
  const QStringList lines = QString::fromUtf8(kept.readAll()).split(u'\n');
  QMap<int, QList<double>> nodes;
  QMap<int, QList<int>> corners;
  QStringList deck;
  QString block;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    if (line.startsWith(u'*')) {
      block = line.section(u',', 0, 0).trimmed().toUpper();
      if (block == "*EL PRINT") {
        ++i;  // and its line of what to print
        continue;
      }
      if (block == "*END STEP") deck << "*EL PRINT, ELSET=EALL" << "S";
    } else if (block == "*NODE" || block == "*ELEMENT") {
      const QStringList items = line.split(u',', Qt::SkipEmptyParts);
      if (block == "*NODE" && items.size() == 4)
        nodes[items[0].toInt()] = {items[1].toDouble(), items[2].toDouble(), items[3].toDouble()};
      if (block == "*ELEMENT" && items.size() >= 5)
        corners[items[0].toInt()] = {items[1].toInt(), items[2].toInt(), items[3].toInt(), items[4].toInt()};
    }
    deck << line;
  }
  QTemporaryDir run;
  QFile input(run.filePath("again.inp"));
  if (!input.open(QIODevice::WriteOnly) || input.write(deck.join(u'\n').toUtf8()) <= 0) {
    why = input.errorString();
    return false;
  }
  input.close();
  QProcess ccx;
  ccx.setWorkingDirectory(run.path());
  ccx.start(QStandardPaths::findExecutable("ccx"), {"-i", "again"});
  if (!ccx.waitForFinished(120000) || ccx.exitCode() != 0) {
    why = "ccx did not run the kept deck again";
    return false;
  }
  QFile dat(run.filePath("again.dat"));
  if (!dat.open(QIODevice::ReadOnly)) {
    why = dat.errorString();
    return false;
  }
  int element = 0;
  bool stresses = false;
  for (const QString& line : QString::fromUtf8(dat.readAll()).split(u'\n')) {
    if (line.trimmed().startsWith("stresses (elem, integ.pnt.")) {
      stresses = true;
      continue;
    }
    const QStringList items = line.split(u' ', Qt::SkipEmptyParts);
    if (!stresses || items.size() != 8) continue;
    double s[6];
    for (int i = 0; i < 6; ++i) s[i] = items[i + 2].toDouble();
    const double mises = std::sqrt(0.5 * ((s[0] - s[1]) * (s[0] - s[1]) + (s[1] - s[2]) * (s[1] - s[2]) +
                                          (s[2] - s[0]) * (s[2] - s[0])) +
                                   3 * (s[3] * s[3] + s[4] * s[4] + s[5] * s[5]));
    ++peak.points;
    if (mises > peak.mpa) {
      peak.mpa = mises;
      element = items[0].toInt();
    }
  }
  if (!corners.contains(element)) {
    why = "ccx printed no stresses at the integration points";
    return false;
  }
  for (int corner : corners[element])
    for (int i = 0; i < 3; ++i) peak.atMm[i] += nodes.value(corner).value(i) / 4;
  return true;
}

}  // namespace

// The stand-in's studies are meshed by gmsh and solved by CalculiX: their figures are
// the hand answers of a beam and a slab, not the placeholder's.
class StandinStudyTest : public QObject {
  Q_OBJECT

 private slots:
  // A cantilever 100 x 10 x 10 mm held at x = 0 and pushed down by 100 N at x = 100:
  // the root's bending stress 6FL/(bh^2) = 60 MPa, the tip's deflection FL^3/(3EI)
  // with the card's own modulus.
  void CantileverMatchesTheBeamAnswer_data() {
    QTest::addColumn<QString>("card");
    QTest::addColumn<double>("modulusMPa");
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("built");  // a solid the stand-in built, its faces by number
    QTest::newRow("steel, quadratic") << "Steel-S235" << 210000.0 << 2 << false;
    QTest::newRow("aluminium, quadratic") << "Aluminium-6061-T6" << 68900.0 << 2 << false;
    QTest::newRow("steel, built solid") << "Steel-S235" << 210000.0 << 2 << true;
  }
  void CantileverMatchesTheBeamAnswer() {
    QFETCH(QString, card);
    QFETCH(double, modulusMPa);
    QFETCH(int, order);
    QFETCH(bool, built);
    QTemporaryDir folder;
    if (built) {
      const QJsonObject part{{"name", "beam"},
                             {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{100, 10, 10}}}}};
      QVERIFY(StudyTestWrite(folder.filePath("beam.json"), QJsonDocument(part).toJson()));
      QVERIFY(!StudyTestRun(folder.path(), {"cad", "build", "beam.json", "--json"}).isEmpty());
    } else {
      QVERIFY(StudyTestWrite(folder.filePath("beam.step"), StudyTestBox(100, 10, 10)));
    }
    // A box's faces in the kernel's order: -x, +x, -y, +y, -z, +z.
    const QString held = built ? "Face1" : "face:f5";
    const QString pushed = built ? "Face2" : "face:f6";
    const QJsonObject spec{{"name", "beam"},
                           {"of", "beam.step"},
                           {"material", QJsonObject{{"name", card}}},
                           {"restraint", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{held}}}},
                           {"load", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{pushed}},
                                                {"forceN", QJsonArray{0, 0, -100}}}},
                           {"meshSizeMm", 4},
                           {"elementOrder", order}};
    QVERIFY(StudyTestWrite(folder.filePath("beam.study.json"), QJsonDocument(spec).toJson()));
    // The tools' inputs kept, for running them again by hand or in a benchmark.
    EngineTestSupport::Env keep{{"KESK_STANDIN_KEEP_SCRATCH", folder.filePath("kept").toUtf8()}};
    const QJsonObject answer = StudyTestRun(folder.path(), {"cad", "stress", "beam.study.json", "--json"});
    QVERIFY(QFileInfo(folder.filePath("kept/part.geo")).size() > 0);
    QVERIFY(QFileInfo(folder.filePath("kept/study.inp")).size() > 0);
    StudyRecord record;
    QString why;
    QVERIFY2(ReadStudyRecord(answer, record, why), qPrintable(why));
    QVERIFY(record.solved);
    const double inertia = 10.0 * 10 * 10 * 10 / 12;
    const double deflection = 100.0 * 1e6 / (3 * modulusMPa * inertia);
    QVERIFY2(std::abs(record.stress.vonMisesMaxMPa - 60) < 6, qPrintable(QString::number(record.stress.vonMisesMaxMPa)));
    QVERIFY2(std::abs(record.displacement.alongLoadMeanMm - deflection) < 0.1 * deflection,
             qPrintable(QString::number(record.displacement.alongLoadMeanMm)));
    QCOMPARE(record.materials.first().material.youngsModulusMPa, modulusMPa);
    QVERIFY(record.stress.hasFactorOfSafety);
    // The colour map is drawn on the mesh that was solved, where the part stands.
    QVERIFY(record.hasField);
    FieldRecord field;
    QVERIFY2(ReadFieldRecordFile(folder.filePath(record.field), field, why), qPrintable(why));
    QCOMPARE(field.meshNodes, record.mesh.nodes);
    // The solver named with its version, read off its own banner.
    QVERIFY2(QRegularExpression("^CalculiX [0-9]+\\.[0-9]+").match(field.solver).hasMatch(), qPrintable(field.solver));
    // The record names the same solver, and the mesher, by the bare versions its report reads.
    const QJsonObject versions = answer.value("ranOn").toObject().value("versions").toObject();
    QCOMPARE(QStringLiteral("CalculiX ") + versions.value("ccx").toString(), field.solver);
    QVERIFY2(QRegularExpression("^[0-9]+\\.[0-9]+").match(versions.value("gmsh").toString()).hasMatch(),
             qPrintable(QJsonDocument(versions).toJson()));
    QVERIFY(record.mesh.nodes > 100);
    const int column = field.ColumnNamed("vonMisesMPa");
    QVERIFY(column >= 0);
    QVERIFY2(std::abs(field.columns[column].max - 60) < 12, qPrintable(QString::number(field.columns[column].max)));
    for (qsizetype i = 0; i < field.vertices.size(); ++i) {
      const float limit = i % 3 == 0 ? 100.0f : 10.0f;
      QVERIFY(field.vertices[i] >= -1e-4f && field.vertices[i] <= limit + 1e-4f);
    }
  }

  // The record's peak is the largest von Mises stress CalculiX computes at an
  // integration point, at the centre of that element, as the solver's own print of the
  // kept deck says; the nodal field, those stresses carried to the nodes and averaged,
  // tops out elsewhere: below the peak of elements of one point, which it averages,
  // above it where four points are carried out to the corners of a held edge.
  void ThePeakIsTheSolversIntegrationPointPeak_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("pointsPerElement");
    QTest::addColumn<bool>("nodalAbove");
    QTest::newRow("linear") << 1 << 1 << false;
    QTest::newRow("quadratic") << 2 << 4 << true;
  }
  void ThePeakIsTheSolversIntegrationPointPeak() {
    QFETCH(int, order);
    QFETCH(int, pointsPerElement);
    QFETCH(bool, nodalAbove);
    QTemporaryDir folder;
    const QJsonObject part{{"name", "block"},
                           {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{80, 40, 20}}}}};
    QVERIFY(StudyTestWrite(folder.filePath("block.json"), QJsonDocument(part).toJson()));
    QVERIFY(!StudyTestRun(folder.path(), {"cad", "build", "block.json", "--json"}).isEmpty());
    const QJsonObject spec{{"name", "block"},
                           {"of", "block.step"},
                           {"material", QJsonObject{{"name", "Aluminium-6061-T6"}}},
                           {"restraint", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"Face1"}}}},
                           {"load", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"Face6"}},
                                                {"forceN", QJsonArray{0, 0, -1000}}}},
                           {"meshSizeMm", 8},
                           {"elementOrder", order}};
    QVERIFY(StudyTestWrite(folder.filePath("block.study.json"), QJsonDocument(spec).toJson()));
    EngineTestSupport::Env keep{{"KESK_STANDIN_KEEP_SCRATCH", folder.filePath("kept").toUtf8()}};
    const QJsonObject answer = StudyTestRun(folder.path(), {"cad", "stress", "block.study.json", "--json"});
    StudyRecord record;
    QString why;
    QVERIFY2(ReadStudyRecord(answer, record, why), qPrintable(why));
    QVERIFY(record.solved);
    StudyTestPointPeak solver;
    QVERIFY2(StudyTestSolversPointPeak(folder.filePath("kept/study.inp"), solver, why), qPrintable(why));
    QCOMPARE(solver.points, pointsPerElement * int(record.mesh.elements));
    QVERIFY2(std::abs(record.stress.vonMisesMaxMPa - solver.mpa) <= 1e-9 * solver.mpa,
             qPrintable(QStringLiteral("%1 against %2").arg(record.stress.vonMisesMaxMPa).arg(solver.mpa)));
    QVERIFY(record.stress.hasPeakAtMm);
    for (int i = 0; i < 3; ++i) QVERIFY(std::abs(record.stress.peakAtMm[i] - solver.atMm[i]) < 1e-6);
    // The factor of safety is the card's yield over that peak.
    QVERIFY(std::abs(record.stress.factorOfSafety * record.stress.vonMisesMaxMPa - 276) < 1e-6);
    FieldRecord field;
    QVERIFY2(ReadFieldRecordFile(folder.filePath(record.field), field, why), qPrintable(why));
    const double nodalTop = field.columns[field.ColumnNamed("vonMisesMPa")].max;
    QVERIFY2((nodalTop > record.stress.vonMisesMaxMPa * 1.001) == nodalAbove &&
                 (nodalTop < record.stress.vonMisesMaxMPa * 0.999) == !nodalAbove,
             qPrintable(QStringLiteral("nodal %1, element %2").arg(nodalTop).arg(record.stress.vonMisesMaxMPa)));
  }

  // Held at its end and pushed down over its whole top, the beam's top edge at the
  // support carries load on held nodes: the reaction still balances the whole load, and
  // the record names the faces of the support and of the force as the part session gave
  // them.
  void ReactionCarriesTheLoadOnHeldNodes() {
    QTemporaryDir folder;
    const QJsonObject part{{"name", "beam"},
                           {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{100, 10, 10}}}}};
    QVERIFY(StudyTestWrite(folder.filePath("beam.json"), QJsonDocument(part).toJson()));
    QVERIFY(!StudyTestRun(folder.path(), {"cad", "build", "beam.json", "--json"}).isEmpty());
    const QJsonObject spec{
        {"name", "beam"},
        {"of", "beam.step"},
        {"material", QJsonObject{{"name", "Steel-S235"}}},
        {"restraint", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"face:Plane:100:0,5,5:-1,0,0:-:1"}}}},
        {"load", QJsonObject{{"kind", "face"},
                             {"faces", QJsonArray{"face:Plane:1000:50,5,10:0,0,1:-:6"}},
                             {"forceN", QJsonArray{0, 0, -100}}}},
        {"meshSizeMm", 5}};
    QVERIFY(StudyTestWrite(folder.filePath("beam.study.json"), QJsonDocument(spec).toJson()));
    const QJsonObject answer = StudyTestRun(folder.path(), {"cad", "stress", "beam.study.json", "--json"});
    QVERIFY2(answer.value("solved").toBool(), QJsonDocument(answer).toJson().constData());
    const QJsonArray reaction = answer.value("reactionForceN").toArray();
    QVERIFY2(std::abs(reaction.at(2).toDouble() - 100) < 1e-3, qPrintable(QString::number(reaction.at(2).toDouble())));
    QVERIFY(answer.value("equilibriumOffN").toDouble() < 1e-3);
    const QJsonObject region = answer.value("restraint").toObject().value("regions").toArray().first().toObject();
    QCOMPARE(region.value("named").toArray(),
             (QJsonArray{QJsonObject{{"ref", "Face 1"}, {"geometry", "Plane"}, {"areaMm2", 100},
                                     {"nodes", answer.value("restraint").toObject().value("nodeCount")}}}));
    QCOMPARE(answer.value("load").toObject().value("named").toArray(),
             (QJsonArray{QJsonObject{{"ref", "Face 6"}, {"geometry", "Plane"}, {"areaMm2", 1000},
                                     {"nodes", answer.value("load").toObject().value("nodeCount")}}}));
  }

  // The plate of 70 x 28 x 15 mm with a 20 mm hole, held on its -x face and pressed in
  // its hole, both faces taken from the face listing: the pressure stands on the hole's
  // own cylinder (its area, not a side of the box round the plate), and a hole of an
  // area the plate does not have is said and loads nothing.
  void ListedFacesOfAPlateAreLoaded_data() {
    QTest::addColumn<bool>("stale");
    QTest::newRow("the listed hole") << false;
    QTest::newRow("a face the plate does not have") << true;
  }
  void ListedFacesOfAPlateAreLoaded() {
    QFETCH(bool, stale);
    QTemporaryDir folder;
    const QJsonObject part = DayPlatePart();
    QVERIFY(StudyTestWrite(folder.filePath("plate.json"), QJsonDocument(part).toJson()));
    QVERIFY(!StudyTestRun(folder.path(), {"cad", "build", "plate.json", "--json"}).isEmpty());
    QString held, hole;
    for (const QJsonValue& value :
         StudyTestRun(folder.path(), {"cad", "faces", "--of", "plate.step", "--json"}).value("listed").toArray()) {
      const QJsonObject face = value.toObject();
      if (face.value("kind") != "face") continue;
      if (face.value("geometry") == "Cylinder") hole = face.value("token").toString();
      if (face.value("axis").toArray() == QJsonArray{-1, 0, 0}) held = face.value("token").toString();
    }
    QVERIFY(!held.isEmpty() && !hole.isEmpty());
    if (stale) {
      QStringList fields = hole.split(':');
      fields[2] = "999";
      hole = fields.join(':');
    }
    const QJsonObject spec{
        {"name", "plate"},
        {"of", "plate.step"},
        {"material", QJsonObject{{"name", "Steel-S235"}}},
        {"restraint", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{held}}}},
        {"load", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{hole}}, {"pressureMPa", 1}}},
        {"meshSizeMm", 6},
        {"elementOrder", 1}};
    QVERIFY(StudyTestWrite(folder.filePath("plate.study.json"), QJsonDocument(spec).toJson()));
    const EngineReply reply = StudyTestReply(folder.path(), {"cad", "stress", "plate.study.json", "--json"});
    QCOMPARE(reply.exitCode, stale ? 1 : 0);
    const QJsonObject answer = StudyTestRecordOf(reply);
    StudyRecord record;
    QString why;
    QVERIFY2(ReadStudyRecord(answer, record, why), qPrintable(why));
    QCOMPARE(record.solved, !stale);
    if (stale) {
      QVERIFY2(record.mismatches.first().startsWith("the face " + hole + " is not a face of plate.step"),
               qPrintable(record.mismatches.join('\n')));
      return;
    }
    const double area = answer.value("load").toObject().value("pressure").toObject().value("areaMm2").toDouble();
    QVERIFY2(std::abs(area - 2 * M_PI * 10 * 15) < 0.02 * 2 * M_PI * 10 * 15, qPrintable(QString::number(area)));
    QVERIFY(record.restraint.nodeCount > 0);
  }

  // A face a study names on a real part is the face its figures describe: the listing's
  // token, or the same token numbered anew by a rebuild, lands on that face and the
  // record names it with the part's own area; a token short of its fields, or whose
  // figures no face has, is said and loads nothing, whatever number it ends with.
  void AStudyFaceIsTheOneItsFiguresDescribe_data() {
    QTest::addColumn<QString>("asked");
    QTest::addColumn<int>("face");  // the face it lands on; 0 for none
    QTest::newRow("the listed token") << "listed" << 3;
    QTest::newRow("numbered anew") << "renumbered" << 3;
    QTest::newRow("short of fields") << "face:Plane:1050:2" << 0;
    QTest::newRow("an area the face has not") << "end at 1050" << 0;
  }
  void AStudyFaceIsTheOneItsFiguresDescribe() {
    QFETCH(QString, asked);
    QFETCH(int, face);
    QTemporaryDir folder;
    const QJsonObject part{{"name", "box"}, {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{70, 28, 15}}}}};
    QVERIFY(StudyTestWrite(folder.filePath("box.json"), QJsonDocument(part).toJson()));
    QVERIFY(!StudyTestRun(folder.path(), {"cad", "build", "box.json", "--json"}).isEmpty());
    QMap<int, QString> tokens;
    QString held;
    for (const QJsonValue& value :
         StudyTestRun(folder.path(), {"cad", "faces", "--of", "box.step", "--json"}).value("listed").toArray()) {
      const QJsonObject listed = value.toObject();
      if (listed.value("kind") != "face") continue;
      tokens[listed.value("index").toInt()] = listed.value("token").toString();
      if (listed.value("axis").toArray() == QJsonArray{-1, 0, 0}) held = listed.value("token").toString();
    }
    // Faces 1 and 2 are the ends at x = 0 and x = 70, 28 x 15 mm; Face 3 the long side
    // at y = 0, 70 x 15 mm.
    QVERIFY2(tokens.value(2).startsWith("face:Plane:420:70,") && tokens.value(3).startsWith("face:Plane:1050:"),
             qPrintable(tokens.values().join(' ')));
    QStringList fields = tokens.value(asked == "renumbered" ? 3 : 2).split(':');
    if (asked == "renumbered") fields[6] = "5";
    if (asked == "end at 1050") fields[2] = "1050";
    const QString token = asked == "listed" ? tokens.value(3) : asked.startsWith("face:") ? asked : fields.join(':');
    const QJsonObject spec{{"name", "box"},
                           {"of", "box.step"},
                           {"material", QJsonObject{{"name", "Steel-S235"}}},
                           {"restraint", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{held}}}},
                           {"load", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{token}}, {"pressureMPa", 1}}},
                           {"meshSizeMm", 6},
                           {"elementOrder", 1}};
    QVERIFY(StudyTestWrite(folder.filePath("box.study.json"), QJsonDocument(spec).toJson()));
    const EngineReply reply = StudyTestReply(folder.path(), {"cad", "stress", "box.study.json", "--json"});
    const QJsonObject answer = StudyTestRecordOf(reply);
    const QJsonObject pressure = answer.value("load").toObject().value("pressure").toObject();
    if (face == 0) {
      QCOMPARE(reply.exitCode, 1);
      QCOMPARE(answer.value("mismatches").toArray().first().toString(),
               "the face " + token + " is not a face of box.step, so nothing was put on it");
      QCOMPARE(pressure.value("named").toArray(), QJsonArray());
      return;
    }
    QCOMPARE(reply.exitCode, 0);
    QCOMPARE(pressure.value("named").toArray(),
             (QJsonArray{QJsonObject{{"ref", QStringLiteral("Face %1").arg(face)}, {"geometry", "Plane"},
                                     {"areaMm2", 1050}, {"nodes", answer.value("load").toObject().value("nodeCount")}}}));
    QVERIFY2(std::abs(pressure.value("areaMm2").toDouble() - 1050) < 1e-6,
             qPrintable(QString::number(pressure.value("areaMm2").toDouble())));
  }

  // Two cantilevers 100 x 10 x 10 mm side by side, one steel and one aluminium, each held
  // at x = 0 and pushed down at x = 100 with half of 100 N: each body takes the card its
  // point names, and each tip deflects FL^3/(3EI) with its own modulus.
  void BodiesTakeTheirOwnMaterials() {
    QTemporaryDir folder;
    QVERIFY(StudyTestTwoBodies(folder.path(), "pair", QJsonArray{100, 10, 10}, QJsonArray{0, 20, 0}));
    // The measuring the study panel asks first says there are two bodies to give materials.
    QCOMPARE(StudyTestRun(folder.path(), {"cad", "import", "pair.step", "--json"}).value("solids").toInt(), 2);
    // The second body's faces are numbered on from the first's six: -x, +x first.
    const QJsonObject spec{
        {"name", "pair"},
        {"of", "pair.step"},
        {"materials", QJsonArray{StudyTestBody(50, 25, 5, "Aluminium-6061-T6"), StudyTestBody(50, 5, 5, "Steel-S235")}},
        {"restraint", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"Face1", "Face7"}}}},
        {"load", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"Face2", "Face8"}}, {"forceN", QJsonArray{0, 0, -100}}}},
        {"meshSizeMm", 4},
        {"elementOrder", 2}};
    QVERIFY(StudyTestWrite(folder.filePath("pair.study.json"), QJsonDocument(spec).toJson()));
    const QJsonObject answer = StudyTestRun(folder.path(), {"cad", "stress", "pair.study.json", "--json"});
    StudyRecord record;
    QString why;
    QVERIFY2(ReadStudyRecord(answer, record, why), qPrintable(why));
    QVERIFY(record.solved);
    QCOMPARE(record.mesh.bodies, 2);
    QCOMPARE(record.materials.size(), 2);
    const double inertia = 10.0 * 10 * 10 * 10 / 12;
    FieldRecord field;
    QVERIFY2(ReadFieldRecordFile(folder.filePath(record.field), field, why), qPrintable(why));
    const int column = field.ColumnNamed("displacementZMm");
    QVERIFY(column >= 0);
    for (const auto& row : record.materials) {
      QVERIFY(row.hasInsideMm);
      const bool steel = row.insideMm[1] < 10;
      QCOMPARE(row.material.name, QString(steel ? "Steel-S235" : "Aluminium-6061-T6"));
      const double modulus = steel ? 210000 : 68900;
      QCOMPARE(row.material.youngsModulusMPa, modulus);
      double tip = 0;
      int at = 0;
      for (qsizetype v = 0; v < field.columns[column].values.size(); ++v)
        if (std::abs(field.vertices[3 * v] - 100) < 1e-4f && (field.vertices[3 * v + 1] < 15) == steel) {
          tip += field.columns[column].values[v];
          ++at;
        }
      QVERIFY(at > 0);
      const double deflection = 50.0 * 1e6 / (3 * modulus * inertia);
      QVERIFY2(std::abs(-tip / at - deflection) < 0.1 * deflection, qPrintable(QString::number(-tip / at)));
    }
  }

  // Two slabs 40 x 40 x 5 mm, aluminium under steel, held at 20 °C below and 100 °C above:
  // touching, they are meshed together and the heat crosses where they meet, so the
  // face between them stands where the two conductances put it; overlapping, no body
  // could say whose the shared volume is, and the study is refused.
  void TouchingBodiesAreBonded_data() {
    QTest::addColumn<double>("secondAtMm");
    QTest::newRow("touching") << 5.0;
    QTest::newRow("overlapping") << 3.0;
  }
  void TouchingBodiesAreBonded() {
    QFETCH(double, secondAtMm);
    QTemporaryDir folder;
    QVERIFY(StudyTestTwoBodies(folder.path(), "stack", QJsonArray{40, 40, 5}, QJsonArray{0, 0, secondAtMm}));
    // Face 5 is the first body's -z, face 12 the second's +z.
    const QJsonObject spec{
        {"name", "stack"},
        {"of", "stack.step"},
        {"materials",
         QJsonArray{StudyTestBody(20, 20, 1, "Aluminium-6061-T6"), StudyTestBody(20, 20, secondAtMm + 4, "Steel-S235")}},
        {"holds", QJsonArray{QJsonObject{{"faces", QJsonArray{"Face5"}}, {"temperatureC", 20}},
                             QJsonObject{{"faces", QJsonArray{"Face12"}}, {"temperatureC", 100}}}},
        {"meshSizeMm", 5},
        {"elementOrder", 1}};
    QVERIFY(StudyTestWrite(folder.filePath("stack.thermalstudy.json"), QJsonDocument(spec).toJson()));
    QObject owner;
    Replies replies;
    Engine::RunJsonAsyncIn(&owner, folder.path(), {"cad", "thermal", "stack.thermalstudy.json"}, replies.Catch(),
                           120000);
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 1, 120000);
    if (secondAtMm < 5) {
      QCOMPARE(replies.got.first().exitCode, 1);
      QVERIFY2(replies.got.first().sentence().contains("the 2 bodies of stack.step overlap"),
               qPrintable(replies.got.first().sentence()));
      return;
    }
    ThermalRecord record;
    QString why;
    QVERIFY2(ReadCadThermalRecord(replies.got.first().json.object(), record, why), qPrintable(why));
    QVERIFY(record.solved);
    QVERIFY(record.fragmented);
    QCOMPARE(record.bodies.size(), 2);
    const double aluminium = 5 / 167.0, steel = 5 / 50.0;
    const double between = 20 + 80 * aluminium / (aluminium + steel);
    QCOMPARE(record.bodies[0].materialName, QString("Aluminium-6061-T6"));
    QVERIFY2(std::abs(record.bodies[0].maxC - between) < 0.01 * between, qPrintable(QString::number(record.bodies[0].maxC)));
    QVERIFY2(std::abs(record.bodies[1].minC - between) < 0.01 * between, qPrintable(QString::number(record.bodies[1].minC)));
  }

  // Two slabs 40 x 40 x 5 mm, the second 20 mm up (apart) or 5 mm up (touching): a
  // steady study whose held temperatures and films reach only one of two bodies apart
  // leaves the other's temperature unset, and is refused as a stress study refuses a
  // body held nowhere; touching, the bodies are one piece of mesh, and in time the
  // starting temperature sets it.
  void ABodyNothingSetsTheTemperatureOfIsRefused_data() {
    QTest::addColumn<double>("secondAtMm");
    QTest::addColumn<QJsonArray>("holds");
    QTest::addColumn<QJsonArray>("films");
    QTest::addColumn<bool>("inTime");
    QTest::addColumn<QString>("said");
    // Face 5 is the first body's -z, face 12 the second's +z.
    const QJsonObject lowHeld{{"faces", QJsonArray{"Face5"}}, {"temperatureC", 20}};
    const QJsonObject highHeld{{"faces", QJsonArray{"Face12"}}, {"temperatureC", 100}};
    const QString unset =
        "one of the part's 2 bodies is held at no temperature and has no film or radiating face, so nothing sets its "
        "temperature: hold every body at a temperature or give it a film, each on a face of its own";
    QTest::newRow("apart, one held") << 20.0 << QJsonArray{lowHeld} << QJsonArray() << false << unset;
    QTest::newRow("apart, each held") << 20.0 << QJsonArray{lowHeld, highHeld} << QJsonArray() << false << QString();
    QTest::newRow("apart, one held, the other under a film")
        << 20.0 << QJsonArray{lowHeld}
        << QJsonArray{QJsonObject{{"faces", QJsonArray{"Face12"}}, {"filmWm2K", 25}, {"ambientC", 60}}} << false
        << QString();
    QTest::newRow("apart, one held, in time") << 20.0 << QJsonArray{lowHeld} << QJsonArray() << true << QString();
    QTest::newRow("touching, one held") << 5.0 << QJsonArray{lowHeld} << QJsonArray() << false << QString();
  }
  void ABodyNothingSetsTheTemperatureOfIsRefused() {
    QFETCH(double, secondAtMm);
    QFETCH(QJsonArray, holds);
    QFETCH(QJsonArray, films);
    QFETCH(bool, inTime);
    QFETCH(QString, said);
    QTemporaryDir folder;
    QVERIFY(StudyTestTwoBodies(folder.path(), "stack", QJsonArray{40, 40, 5}, QJsonArray{0, 0, secondAtMm}));
    QJsonObject spec{
        {"name", "stack"},
        {"of", "stack.step"},
        {"materials",
         QJsonArray{StudyTestBody(20, 20, 1, "Aluminium-6061-T6"), StudyTestBody(20, 20, secondAtMm + 4, "Steel-S235")}},
        {"holds", holds},
        {"meshSizeMm", 5},
        {"elementOrder", 1}};
    if (!films.isEmpty()) spec.insert("films", films);
    if (inTime) spec.insert("transient", QJsonObject{{"seconds", 10}, {"stepSeconds", 5}, {"initialC", 20}});
    QVERIFY(StudyTestWrite(folder.filePath("stack.thermalstudy.json"), QJsonDocument(spec).toJson()));
    const EngineReply reply = StudyTestReply(folder.path(), {"cad", "thermal", "stack.thermalstudy.json", "--json"});
    QVERIFY(reply.ran);
    QCOMPARE(reply.exitCode, said.isEmpty() ? 0 : 1);
    ThermalRecord record;
    QString why;
    QVERIFY2(ReadCadThermalRecord(StudyTestRecordOf(reply), record, why), qPrintable(why));
    QCOMPARE(record.solved, said.isEmpty());
    QCOMPARE(record.mismatches, said.isEmpty() ? QStringList() : QStringList{said});
    QCOMPARE(record.bodies.size(), 2);
    // Nothing is drawn of a study that did not stand: no field beside it.
    QCOMPARE(QFileInfo::exists(folder.filePath("stack.thermal.field.json")), said.isEmpty());
  }

  // A bar 100 x 10 x 10 mm held at one end and pulled at the other by 1000 N, as a force
  // or as a pressure pulling out of the face: F/A = 10 MPa along its middle.
  void BarInTensionCarriesForceOverArea_data() {
    QTest::addColumn<QJsonObject>("load");
    const QJsonArray pulled{"face:f6"};
    QTest::newRow("force") << QJsonObject{{"kind", "face"}, {"faces", pulled}, {"forceN", QJsonArray{1000, 0, 0}}};
    QTest::newRow("pressure") << QJsonObject{{"kind", "face"}, {"faces", pulled}, {"pressureMPa", -10}};
  }
  void BarInTensionCarriesForceOverArea() {
    QFETCH(QJsonObject, load);
    QTemporaryDir folder;
    QVERIFY(StudyTestWrite(folder.filePath("bar.step"), StudyTestBox(100, 10, 10)));
    const QJsonObject spec{{"name", "bar"},
                           {"of", "bar.step"},
                           {"material", QJsonObject{{"youngsModulusMPa", 200000}, {"poissonsRatio", 0.3}}},
                           {"restraint", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"face:f5"}}}},
                           {"load", load},
                           {"meshSizeMm", 5},
                           {"elementOrder", 2}};
    QVERIFY(StudyTestWrite(folder.filePath("bar.study.json"), QJsonDocument(spec).toJson()));
    const QJsonObject answer = StudyTestRun(folder.path(), {"cad", "stress", "bar.study.json", "--json"});
    StudyRecord record;
    QString why;
    QVERIFY2(ReadStudyRecord(answer, record, why), qPrintable(why));
    QVERIFY(record.solved);
    QVERIFY2(std::abs(record.load.askedForceN[0] - 1000) < 1e-6, qPrintable(QString::number(record.load.askedForceN[0])));
    FieldRecord field;
    QVERIFY2(ReadFieldRecordFile(folder.filePath(record.field), field, why), qPrintable(why));
    const int column = field.ColumnNamed("vonMisesMPa");
    QVERIFY(column >= 0);
    int middle = 0;
    for (qsizetype v = 0; v < field.columns[column].values.size(); ++v) {
      if (field.vertices[3 * v] < 30 || field.vertices[3 * v] > 70) continue;
      ++middle;
      QVERIFY2(std::abs(field.columns[column].values[v] - 10) < 0.2, qPrintable(QString::number(field.columns[column].values[v])));
    }
    QVERIFY(middle > 0);
  }

  // The bar pulled by 1000 N on a support held in all three directions: the end cannot
  // narrow, so the stress rises there above F/A, and the bar lengthens FL/(EA). A pin
  // needs the axis it turns about, and a holds list that names nothing holds nothing:
  // both are refused before anything is meshed.
  void SupportHoldsOnlyItsDirections_data() {
    QTest::addColumn<QJsonObject>("given");  // put into the restraint
    QTest::addColumn<QString>("refused");
    QTest::newRow("all three") << QJsonObject() << QString();
    QTest::newRow("a pin without its axis")
        << QJsonObject{{"holds", QJsonArray{"radial", "axial"}}}
        << "a support that holds radial, axial is a pin only with radial and axial held about an axis (its point and "
           "direction), which the study does not give";
    QTest::newRow("an empty holds list")
        << QJsonObject{{"holds", QJsonArray()}}
        << "the support's holds list names nothing, so it would hold nothing: name what it holds (x, y and z, or "
           "radial and axial about an axis), or leave holds out to hold x, y and z";
  }
  void SupportHoldsOnlyItsDirections() {
    QFETCH(QJsonObject, given);
    QFETCH(QString, refused);
    QTemporaryDir folder;
    EngineTestSupport::Env keep{{"KESK_STANDIN_KEEP_SCRATCH", folder.filePath("kept").toUtf8()}};
    QVERIFY(StudyTestWrite(folder.filePath("bar.step"), StudyTestBox(100, 10, 10)));
    QJsonObject restraint{{"kind", "face"}, {"faces", QJsonArray{"face:f5"}}};
    for (auto it = given.constBegin(); it != given.constEnd(); ++it) restraint.insert(it.key(), it.value());
    const QJsonObject spec{{"name", "bar"},
                           {"of", "bar.step"},
                           {"material", QJsonObject{{"youngsModulusMPa", 200000}, {"poissonsRatio", 0.3}}},
                           {"restraint", restraint},
                           {"load", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"face:f6"}},
                                                {"forceN", QJsonArray{1000, 0, 0}}}},
                           {"meshSizeMm", 5},
                           {"elementOrder", 2}};
    QVERIFY(StudyTestWrite(folder.filePath("bar.study.json"), QJsonDocument(spec).toJson()));
    const EngineReply reply = StudyTestReply(folder.path(), {"cad", "stress", "bar.study.json"});
    QVERIFY(reply.ran);
    if (!refused.isEmpty()) {
      QCOMPARE(reply.exitCode, 1);
      QCOMPARE(reply.sentence(), refused);
      QVERIFY(!QFileInfo::exists(folder.filePath("kept/part.geo")));
      return;
    }
    StudyRecord record;
    QString why;
    QVERIFY2(ReadStudyRecord(reply.json.object(), record, why), qPrintable(why));
    QVERIFY(record.solved);
    QVERIFY2(record.mismatches.isEmpty(), qPrintable(record.mismatches.join('\n')));
    QCOMPARE(record.restraint.regions.size(), 1);
    QCOMPARE(record.restraint.regions.first().kind, QString("fixed"));
    QCOMPARE(record.restraint.regions.first().holds, (QStringList{"x", "y", "z"}));
    const double stretch = 1000.0 * 100 / (200000 * 100);
    QVERIFY2(std::abs(record.displacement.alongLoadMeanMm - stretch) < 0.01 * stretch,
             qPrintable(QString::number(record.displacement.alongLoadMeanMm)));
    QVERIFY2(record.stress.vonMisesMaxMPa > 10.3, qPrintable(QString::number(record.stress.vonMisesMaxMPa)));
  }

  // A convergence run solves each of its meshes: finer meshes have more nodes, and each
  // peak is the beam's.
  void ConvergenceSolvesEachMesh() {
    QTemporaryDir folder;
    QVERIFY(StudyTestWrite(folder.filePath("beam.step"), StudyTestBox(100, 10, 10)));
    const QJsonObject spec{{"name", "beam"},
                           {"of", "beam.step"},
                           {"material", QJsonObject{{"name", "Steel-S235"}}},
                           {"restraint", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"face:f5"}}}},
                           {"load", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"face:f6"}},
                                                {"forceN", QJsonArray{0, 0, -100}}}},
                           {"meshSizeMm", 5},
                           {"elementOrder", 2},
                           {"convergence", QJsonObject{{"sizesMm", QJsonArray{5, 4}}, {"settledWithin", 0.01},
                                                       {"budgetSeconds", 900}}}};
    QVERIFY(StudyTestWrite(folder.filePath("beam.study.json"), QJsonDocument(spec).toJson()));
    const QJsonObject answer = StudyTestRun(folder.path(), {"cad", "stress", "beam.study.json", "--json"});
    StudyRecord record;
    QString why;
    QVERIFY2(ReadStudyRecord(answer, record, why), qPrintable(why));
    QVERIFY(record.hasConvergence);
    QCOMPARE(record.convergence.meshes, 2);
    QJsonObject json;
    QVERIFY2(Sidecar::OpenObject(folder.filePath(record.convergence.record), json, why), qPrintable(why));
    StudyConverge series;
    QVERIFY2(ReadStudyConverge(json, series, why), qPrintable(why));
    QCOMPARE(series.meshes.size(), 2);
    QVERIFY(series.meshes[1].nodes > series.meshes[0].nodes);
    for (const StudyConvergeMesh& mesh : series.meshes)
      QVERIFY2(std::abs(mesh.vonMisesMaxMPa - 60) < 6, qPrintable(QString::number(mesh.vonMisesMaxMPa)));
    QCOMPARE(series.meshes[0].nodes, record.mesh.nodes);
  }

  // A slab 40 x 40 x 10 mm held at 20 °C below and 100 °C above: the middle is at 60 °C,
  // and the heat through it is kA dT / L.
  void SlabBetweenTwoTemperatures() {
    QTemporaryDir folder;
    QVERIFY(StudyTestWrite(folder.filePath("slab.step"), StudyTestBox(40, 40, 10)));
    const QJsonObject spec{
        {"name", "slab"},
        {"of", "slab.step"},
        {"material", QJsonObject{{"name", "Aluminium-6061-T6"}}},
        {"holds", QJsonArray{QJsonObject{{"faces", QJsonArray{"face:f1"}}, {"temperatureC", 20}},
                             QJsonObject{{"faces", QJsonArray{"face:f2"}}, {"temperatureC", 100}}}},
        {"meshSizeMm", 5},
        {"elementOrder", 1}};
    QVERIFY(StudyTestWrite(folder.filePath("slab.thermalstudy.json"), QJsonDocument(spec).toJson()));
    const QJsonObject answer = StudyTestRun(folder.path(), {"cad", "thermal", "slab.thermalstudy.json", "--json"});
    ThermalRecord record;
    QString why;
    QVERIFY2(ReadCadThermalRecord(answer, record, why), qPrintable(why));
    QVERIFY(record.solved);
    // The solver and the mesher named by the versions the thermal report reads.
    const QJsonObject versions = answer.value("ranOn").toObject().value("versions").toObject();
    for (const char* tool : {"ccx", "gmsh"})
      QVERIFY2(QRegularExpression("^[0-9]+\\.[0-9]+").match(versions.value(tool).toString()).hasMatch(), tool);
    QCOMPARE(record.holds.size(), 2);
    const double heatW = 167 * (40e-3 * 40e-3) * 80 / 10e-3;
    QVERIFY2(std::abs(record.holds.first().heatOutW - heatW) < 0.01 * heatW,
             qPrintable(QString::number(record.holds.first().heatOutW)));
    FieldRecord field;
    QVERIFY2(ReadFieldRecordFile(folder.filePath(answer.value("field").toString()), field, why), qPrintable(why));
    const int column = field.ColumnNamed("temperatureC");
    QVERIFY(column >= 0);
    int middle = 0;
    for (qsizetype v = 0; v < field.columns[column].values.size(); ++v) {
      if (std::abs(field.vertices[3 * v + 2] - 5.0f) > 1e-4f) continue;
      ++middle;
      QVERIFY2(std::abs(field.columns[column].values[v] - 60) < 0.6, qPrintable(QString::number(field.columns[column].values[v])));
    }
    QVERIFY(middle > 0);
  }

  // A bar 30 x 20 x 10 mm held at 100 °C on its end at x = 0 and cooled by a film of
  // 25 W/m2/K to 20 °C on its other end: each condition says the faces it sits on, their
  // area and the heat through it, the heat of the two balances, and the record says
  // where the peak and the lowest temperature lie.
  void ConditionsSayTheirFacesAndHeat() {
    QTemporaryDir folder;
    const QJsonObject part{{"name", "bar"},
                           {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{30, 20, 10}}}}};
    QVERIFY(StudyTestWrite(folder.filePath("bar.json"), QJsonDocument(part).toJson()));
    QVERIFY(!StudyTestRun(folder.path(), {"cad", "build", "bar.json", "--json"}).isEmpty());
    const QJsonObject spec{
        {"name", "bar"},
        {"of", "bar.step"},
        {"material", QJsonObject{{"name", "Aluminium-6061-T6"}}},
        {"holds", QJsonArray{QJsonObject{{"faces", QJsonArray{"face:Plane:200:0,10,5:-1,0,0:-:1"}}, {"temperatureC", 100}}}},
        {"films", QJsonArray{QJsonObject{{"faces", QJsonArray{"face:Plane:200:30,10,5:1,0,0:-:2"}}, {"filmWm2K", 25}, {"ambientC", 20}}}},
        {"meshSizeMm", 4},
        {"elementOrder", 2}};
    QVERIFY(StudyTestWrite(folder.filePath("bar.thermalstudy.json"), QJsonDocument(spec).toJson()));
    const QJsonObject answer = StudyTestRun(folder.path(), {"cad", "thermal", "bar.thermalstudy.json", "--json"});
    ThermalRecord record;
    QString why;
    QVERIFY2(ReadCadThermalRecord(answer, record, why), qPrintable(why));
    QVERIFY(record.solved);
    // One-dimensional: the heat through is the drop over the bar's and the film's resistances.
    const double heatW = 80 / (30e-3 / 167 + 1.0 / 25) * 200e-6;
    const QJsonObject hold = answer.value("holds").toArray().first().toObject();
    const QJsonObject film = answer.value("films").toArray().first().toObject();
    for (const QJsonObject& condition : {hold, film}) {
      // A face of the part has no plane of its own to state.
      QVERIFY(!condition.contains("atMm") && !condition.contains("normal"));
      QVERIFY(condition.value("faces").toInt() > 0);
      QVERIFY2(std::abs(condition.value("areaMm2").toDouble() - 200) < 1e-6,
               qPrintable(QString::number(condition.value("areaMm2").toDouble())));
      const QJsonArray named = condition.value("named").toArray();
      QCOMPARE(named.size(), 1);
      QCOMPARE(named.first().toObject().value("areaMm2").toDouble(), 200.0);
      QVERIFY(named.first().toObject().value("nodes").toInt() > 0);
    }
    QCOMPARE(hold.value("named").toArray().first().toObject().value("ref").toString(), QStringLiteral("Face 1"));
    QCOMPARE(film.value("named").toArray().first().toObject().value("ref").toString(), QStringLiteral("Face 2"));
    QCOMPARE(record.films.size(), 1);
    QCOMPARE(record.films.first().areaMm2, 200.0);
    QVERIFY(record.films.first().hasHeatInW && record.films.first().hasMeanC);
    QVERIFY2(std::abs(record.films.first().heatInW + heatW) < 0.02 * heatW,
             qPrintable(QString::number(record.films.first().heatInW)));
    // The held end lets the heat in: what leaves through it is negative.
    QVERIFY2(std::abs(record.holds.first().heatOutW + heatW) < 0.02 * heatW,
             qPrintable(QString::number(record.holds.first().heatOutW)));
    QVERIFY(answer.contains("balanceOffW"));
    QVERIFY2(std::abs(record.balanceOffW) < 1e-3 * heatW, qPrintable(QString::number(record.balanceOffW)));
    const QJsonObject temperature = answer.value("temperature").toObject();
    QCOMPARE(temperature.value("peakAtMm").toArray().size(), 3);
    QVERIFY(std::abs(temperature.value("peakAtMm").toArray().at(0).toDouble()) < 1e-6);
    QVERIFY(std::abs(temperature.value("minAtMm").toArray().at(0).toDouble() - 30) < 1e-6);
  }

  // A bar 30 x 20 x 10 mm held at 20 °C on its end at x = 0 with 20 W put in: steady,
  // every watt leaves by the held end, also when the heat goes in on a face that meets
  // the held one along an edge, whose nodes there are held.
  void HeatInLeavesByTheHold_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("face");
    QTest::newRow("heat flow on the far end") << "power" << "face:Plane:200:30,10,5:1,0,0:-:2";
    QTest::newRow("heat flow on the top, meeting the held end") << "power" << "face:Plane:600:15,10,10:0,0,1:-:6";
    QTest::newRow("heat flux on the top, meeting the held end") << "flux" << "face:Plane:600:15,10,10:0,0,1:-:6";
  }
  void HeatInLeavesByTheHold() {
    QFETCH(QString, kind);
    QFETCH(QString, face);
    QTemporaryDir folder;
    QJsonObject spec = StudyTestBarHeldCold(folder.path());
    if (QTest::currentTestFailed()) return;
    const double heatW = 20;
    if (kind == "power")
      spec.insert("power", QJsonObject{{"powerW", heatW}, {"faces", QJsonArray{face}}});
    else  // 20 W over the top's 600 mm2
      spec.insert("fluxes", QJsonArray{QJsonObject{{"faces", QJsonArray{face}}, {"fluxWm2", heatW / 600e-6}}});
    QVERIFY(StudyTestWrite(folder.filePath("bar.thermalstudy.json"), QJsonDocument(spec).toJson()));
    const QJsonObject answer = StudyTestRun(folder.path(), {"cad", "thermal", "bar.thermalstudy.json", "--json"});
    ThermalRecord record;
    QString why;
    QVERIFY2(ReadCadThermalRecord(answer, record, why), qPrintable(why));
    QVERIFY(record.solved);
    QCOMPARE(record.holds.size(), 1);
    QVERIFY2(std::abs(record.holds.first().heatOutW - heatW) < 1e-3 * heatW,
             qPrintable(QString::number(record.holds.first().heatOutW, 'g', 10)));
    QVERIFY2(std::abs(record.balanceOffW) < 1e-3 * heatW, qPrintable(QString::number(record.balanceOffW, 'g', 10)));
  }

  // A bar 30 x 20 x 10 mm held at 20 °C on its end at x = 0, 20 W put in on its far end
  // and its top, which meets the held end along an edge, cooled or warmed by air or by
  // what it sees: steady, the heat the record says went in and out balances, the share
  // of the top's heat that lands on the held edge included.
  void SurfaceHeatMeetingTheHoldBalances_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("aroundC");
    QTest::newRow("film, warm air") << "film" << 60.0;
    QTest::newRow("film, cool air") << "film" << 0.0;
    QTest::newRow("radiation, hot surround") << "radiation" << 300.0;
  }
  void SurfaceHeatMeetingTheHoldBalances() {
    QFETCH(QString, kind);
    QFETCH(double, aroundC);
    QTemporaryDir folder;
    QJsonObject spec = StudyTestBarHeldCold(folder.path());
    if (QTest::currentTestFailed()) return;
    spec.insert("power", QJsonObject{{"powerW", 20}, {"faces", QJsonArray{"face:Plane:200:30,10,5:1,0,0:-:2"}}});
    const QJsonArray top{"face:Plane:600:15,10,10:0,0,1:-:6"};
    if (kind == "film")
      spec.insert("films", QJsonArray{QJsonObject{{"faces", top}, {"filmWm2K", 500}, {"ambientC", aroundC}}});
    else
      spec.insert("radiations", QJsonArray{QJsonObject{{"faces", top}, {"emissivity", 0.9}, {"surroundC", aroundC}}});
    QVERIFY(StudyTestWrite(folder.filePath("bar.thermalstudy.json"), QJsonDocument(spec).toJson()));
    const QJsonObject answer = StudyTestRun(folder.path(), {"cad", "thermal", "bar.thermalstudy.json", "--json"});
    ThermalRecord record;
    QString why;
    QVERIFY2(ReadCadThermalRecord(answer, record, why), qPrintable(why));
    QVERIFY(record.solved);
    const double surface = kind == "film" ? record.films.value(0).heatInW : record.radiations.value(0).heatInW;
    // The top carries heat worth weighing either way.
    QVERIFY2(std::abs(surface) > 0.01, qPrintable(QString::number(surface, 'g', 10)));
    const double tolerance = ThermalBalanceToleranceW(record);
    QVERIFY2(std::abs(record.balanceOffW) < tolerance,
             qPrintable(QStringLiteral("off %1 against %2; surface %3, out %4")
                            .arg(record.balanceOffW, 0, 'g', 10)
                            .arg(tolerance)
                            .arg(surface)
                            .arg(record.holds.value(0).heatOutW, 0, 'g', 10)));
  }

  // A block with a hole, held on its -x face or its bottom and heated by a flux on its
  // top, which the hole goes through: the flux goes in over the top's own
  // area (the flat triangles round the hole would cover more), as the solver puts it in,
  // so the heat the hold lets out balances it within the record's tolerance, for either
  // element order.
  void AFluxRoundAHoleGoesInOverTheFacesArea_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<QJsonArray>("heldAxis");
    QTest::newRow("quadratic, held on the end the top meets") << 2 << QJsonArray{-1, 0, 0};
    QTest::newRow("quadratic, held below") << 2 << QJsonArray{0, 0, -1};
    QTest::newRow("linear, held on the end the top meets") << 1 << QJsonArray{-1, 0, 0};
  }
  void AFluxRoundAHoleGoesInOverTheFacesArea() {
    QFETCH(int, order);
    QFETCH(QJsonArray, heldAxis);
    QTemporaryDir folder;
    // A block of 40 x 20 x 10 mm with a hole of 4 mm radius through its middle.
    QJsonArray entities;
    const double corners[5][2] = {{0, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}};
    for (int i = 0; i < 4; ++i)
      entities.append(QJsonObject{{"id", i + 1},
                                  {"kind", "line"},
                                  {"fromMm", QJsonArray{corners[i][0], corners[i][1]}},
                                  {"toMm", QJsonArray{corners[i + 1][0], corners[i + 1][1]}}});
    entities.append(QJsonObject{{"id", 5}, {"kind", "circle"}, {"centreMm", QJsonArray{20, 10}}, {"radiusMm", 4}});
    const QJsonObject part{
        {"name", "plate"},
        {"solid", QJsonObject{{"kind", "pad"},
                              {"heightMm", 10},
                              {"sketch", QJsonObject{{"plane", "XY"}, {"entities", entities}}}}}};
    QVERIFY(StudyTestWrite(folder.filePath("plate.json"), QJsonDocument(part).toJson()));
    QVERIFY(!StudyTestRun(folder.path(), {"cad", "build", "plate.json", "--json"}).isEmpty());
    QString held, top;
    for (const QJsonValue& value :
         StudyTestRun(folder.path(), {"cad", "faces", "--of", "plate.step", "--json"}).value("listed").toArray()) {
      const QJsonObject face = value.toObject();
      if (face.value("kind") != "face") continue;
      if (face.value("axis").toArray() == heldAxis) held = face.value("token").toString();
      if (face.value("axis").toArray() == QJsonArray{0, 0, 1}) top = face.value("token").toString();
    }
    QVERIFY(!held.isEmpty() && !top.isEmpty());
    const double fluxWm2 = 5000;
    const QJsonObject spec{
        {"name", "plate"},
        {"of", "plate.step"},
        {"material", QJsonObject{{"name", "Aluminium-6061-T6"}}},
        {"holds", QJsonArray{QJsonObject{{"faces", QJsonArray{held}}, {"temperatureC", 20}}}},
        {"fluxes", QJsonArray{QJsonObject{{"faces", QJsonArray{top}}, {"fluxWm2", fluxWm2}}}},
        {"meshSizeMm", 4},
        {"elementOrder", order}};
    QVERIFY(StudyTestWrite(folder.filePath("plate.thermalstudy.json"), QJsonDocument(spec).toJson()));
    const QJsonObject answer = StudyTestRun(folder.path(), {"cad", "thermal", "plate.thermalstudy.json", "--json"});
    ThermalRecord record;
    QString why;
    QVERIFY2(ReadCadThermalRecord(answer, record, why), qPrintable(why));
    QVERIFY(record.solved);
    QCOMPARE(record.fluxes.size(), 1);
    const ThermalFlux& flux = record.fluxes.first();
    const double faceMm2 = 40 * 20 - M_PI * 4 * 4;
    const double tolerance = ThermalBalanceToleranceW(record);
    QVERIFY2(std::abs(record.balanceOffW) < tolerance,
             qPrintable(QStringLiteral("off %1 against %2; in %3, out %4")
                            .arg(record.balanceOffW, 0, 'g', 10)
                            .arg(tolerance)
                            .arg(flux.askedW, 0, 'g', 10)
                            .arg(record.holds.value(0).heatOutW, 0, 'g', 10)));
    QVERIFY(!ThermalOutOfBalance(record));
    if (order == 2) {
      // The faces bend through their mid-edge nodes onto the hole's circle.
      QVERIFY2(std::abs(flux.areaMm2 - faceMm2) < 1e-3 * faceMm2, qPrintable(QString::number(flux.areaMm2, 'g', 10)));
      QVERIFY2(std::abs(flux.askedW - fluxWm2 * faceMm2 * 1e-6) < 1e-3 * flux.askedW,
               qPrintable(QString::number(flux.askedW, 'g', 10)));
    }
    // The heat said to go in is the flux over the area said.
    QVERIFY2(std::abs(flux.askedW - fluxWm2 * flux.areaMm2 * 1e-6) < 1e-9 * flux.askedW,
             qPrintable(QStringLiteral("%1 over %2").arg(flux.askedW).arg(flux.areaMm2)));
  }

  // A bar 30 x 20 x 10 mm with two held faces and at most a heat flow: steady, what the
  // holds let out is what comes in, to the solver's precision, also where the two held
  // faces meet along an edge whose nodes both name.
  void TwoHoldsBalance_data() {
    QTest::addColumn<QString>("hot");
    QTest::addColumn<double>("powerW");
    QTest::newRow("opposite ends") << "face:Plane:200:30,10,5:1,0,0:-:2" << 0.0;
    QTest::newRow("end and top, meeting") << "face:Plane:600:15,10,10:0,0,1:-:6" << 0.0;
    QTest::newRow("end and top, meeting, with 20 W on the far end") << "face:Plane:600:15,10,10:0,0,1:-:6" << 20.0;
  }
  void TwoHoldsBalance() {
    QFETCH(QString, hot);
    QFETCH(double, powerW);
    QTemporaryDir folder;
    QJsonObject spec = StudyTestBarHeldCold(folder.path());
    if (QTest::currentTestFailed()) return;
    QJsonArray holds = spec.value("holds").toArray();
    holds.append(QJsonObject{{"faces", QJsonArray{hot}}, {"temperatureC", 100}});
    spec.insert("holds", holds);
    if (powerW > 0)
      spec.insert("power", QJsonObject{{"powerW", powerW}, {"faces", QJsonArray{"face:Plane:200:30,10,5:1,0,0:-:2"}}});
    QVERIFY(StudyTestWrite(folder.filePath("bar.thermalstudy.json"), QJsonDocument(spec).toJson()));
    const QJsonObject answer = StudyTestRun(folder.path(), {"cad", "thermal", "bar.thermalstudy.json", "--json"});
    ThermalRecord record;
    QString why;
    QVERIFY2(ReadCadThermalRecord(answer, record, why), qPrintable(why));
    QVERIFY(record.solved);
    QCOMPARE(record.holds.size(), 2);
    const double cold = record.holds[0].heatOutW, warm = record.holds[1].heatOutW;
    // The hot face lets heat in, the cold one lets it out: far from nothing either way.
    QVERIFY2(cold > 10 && warm < -10, qPrintable(QStringLiteral("%1 %2").arg(cold).arg(warm)));
    const double tolerance = ThermalBalanceToleranceW(record);
    QVERIFY2(std::abs(cold + warm - powerW) < tolerance,
             qPrintable(QStringLiteral("out %1, in %2, allowed %3").arg(cold).arg(-warm).arg(tolerance)));
    QVERIFY2(std::abs(record.balanceOffW) < tolerance,
             qPrintable(QStringLiteral("%1 against %2").arg(record.balanceOffW).arg(tolerance)));
  }

  // cad mesh answers the counts of gmsh's mesh, and its surface is the part's whole skin,
  // where the part stands.
  void MeshIsTheSolidsOwn() {
    QTemporaryDir folder;
    const QJsonObject part{{"name", "beam"},
                           {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{30, 20, 10}},
                                                 {"atMm", QJsonArray{50, 20, 5}}}}};
    QVERIFY(StudyTestWrite(folder.filePath("beam.json"), QJsonDocument(part).toJson()));
    QVERIFY(!StudyTestRun(folder.path(), {"cad", "build", "beam.json", "--json"}).isEmpty());
    const QJsonObject spec{{"name", "beam"}, {"of", "beam.step"}, {"meshSizeMm", 5}, {"elementOrder", 1}};
    QVERIFY(StudyTestWrite(folder.filePath("beam.study.json"), QJsonDocument(spec).toJson()));
    const QJsonObject answer = StudyTestRun(folder.path(), {"cad", "mesh", "beam.study.json", "--json"});
    QCOMPARE(answer.value("mesh").toObject().value("elementType").toString(), QStringLiteral("C3D4"));
    QFile file(folder.filePath(answer.value("field").toString()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject surface = QJsonDocument::fromJson(file.readAll()).object();
    FieldRecord skin;
    for (const QJsonValue& v : surface.value("vertices").toArray()) skin.vertices << float(v.toDouble());
    for (const QJsonValue& t : surface.value("triangles").toArray()) skin.triangles << t.toInt();
    double area = 0;
    for (qsizetype t = 0; t < skin.triangles.size() / 3; ++t) area += StudyTestTriangleArea(skin, int(t));
    QVERIFY2(std::abs(area - 2200) < 0.01, qPrintable(QString::number(area)));
    const float low[3] = {50, 20, 5}, high[3] = {80, 40, 15};
    for (int axis = 0; axis < 3; ++axis) {
      float least = 1e9f, most = -1e9f;
      for (qsizetype i = axis; i < skin.vertices.size(); i += 3) {
        least = std::min(least, skin.vertices[i]);
        most = std::max(most, skin.vertices[i]);
      }
      QVERIFY(std::abs(least - low[axis]) < 1e-4f && std::abs(most - high[axis]) < 1e-4f);
    }
    // The skin of one solid mesh is closed: every edge of it bounds two of its triangles,
    // and its vertices are the mesh's own nodes, so there are no more of them.
    QMap<QPair<int, int>, int> edges;
    for (qsizetype t = 0; t < skin.triangles.size(); t += 3)
      for (int c = 0; c < 3; ++c) {
        const int a = skin.triangles[t + c], b = skin.triangles[t + (c + 1) % 3];
        ++edges[qMakePair(std::min(a, b), std::max(a, b))];
      }
    for (auto it = edges.constBegin(); it != edges.constEnd(); ++it) QCOMPARE(it.value(), 2);
    QVERIFY(answer.value("mesh").toObject().value("nodes").toInteger() >= skin.vertices.size() / 3);
  }

  // A part its supports leave free to move is no answer, whatever its load: a load that
  // balances itself (a tube's pressure) or runs along a held direction (a bar pulled
  // along the one axis it is held in) lets CalculiX answer with drift the reaction
  // never shows. The supports alone decide, before CalculiX starts: the record says it
  // was not solved and what is free, carries no field and no figure of a solve, and the
  // run ends with 1 as every unsolved study does. A part of two bodies apart needs each
  // held, and is answered once each is.
  void SupportsThatLeaveThePartFreeAreSaid_data() {
    QTest::addColumn<QJsonObject>("solid");  // built by cad build; none: the described beam
    QTest::addColumn<QJsonObject>("restraint");
    QTest::addColumn<QJsonObject>("load");
    QTest::addColumn<QString>("said");  // the one mismatch; empty: solved without any
    const QJsonArray end{"face:f5"};
    const QJsonObject pin{{"atMm", QJsonArray{0, 5, 5}}, {"axis", QJsonArray{1, 0, 0}}};
    const QJsonObject pulled{{"kind", "face"}, {"faces", QJsonArray{"face:f6"}}, {"forceN", QJsonArray{1000, 0, 0}}};
    const QString inX = "the supports hold x only, so the part is free to move in y and z and to turn about x: hold "
                        "it in those too";
    const QString turns = "the supports hold radial and axial about the pin's axis only, so the part is free to turn "
                          "about that axis: hold it against turning too";
    QTest::newRow("held whole") << QJsonObject() << QJsonObject{{"kind", "face"}, {"faces", end}} << QJsonObject()
                                << QString();
    QTest::newRow("held in x only") << QJsonObject()
                                    << QJsonObject{{"kind", "face"}, {"faces", end}, {"holds", QJsonArray{"x"}}}
                                    << QJsonObject() << inX;
    QTest::newRow("held in x and y")
        << QJsonObject() << QJsonObject{{"kind", "face"}, {"faces", end}, {"holds", QJsonArray{"x", "y"}}}
        << QJsonObject() << "the supports hold x and y only, so the part is free to move in z: hold it in that too";
    QTest::newRow("held in x only, pulled along x")
        << QJsonObject() << QJsonObject{{"kind", "face"}, {"faces", end}, {"holds", QJsonArray{"x"}}} << pulled << inX;
    // Pushed sideways on its top, the beam would turn about the pin along its own axis;
    // pulled along that axis it would not, and is free all the same.
    QTest::newRow("a pin the load turns about")
        << QJsonObject()
        << QJsonObject{{"kind", "face"}, {"faces", end}, {"holds", QJsonArray{"radial", "axial"}}, {"about", pin}}
        << QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"face:f2"}}, {"forceN", QJsonArray{0, 100, 0}}} << turns;
    QTest::newRow("a pin pulled along its axis")
        << QJsonObject()
        << QJsonObject{{"kind", "face"}, {"faces", end}, {"holds", QJsonArray{"radial", "axial"}}, {"about", pin}}
        << pulled << turns;
    // Face 3 is the tube's end at z = 0, face 4 its bore.
    QTest::newRow("a tube under pressure held axially on one end")
        << QJsonObject{{"kind", "tube"}, {"outerRadiusMm", 20}, {"innerRadiusMm", 15}, {"heightMm", 40}}
        << QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"Face3"}}, {"holds", QJsonArray{"z"}}}
        << QJsonObject{{"kind", "pressure"}, {"faces", QJsonArray{"Face4"}}, {"pressureMPa", 10}}
        << "the supports hold z only, so the part is free to move in x and y and to turn about z: hold it in those too";
    // Two bars 60 x 10 x 10 mm side by side, apart: faces 1 and 7 their ends at x = 0,
    // faces 2 and 8 their ends at x = 60.
    const QJsonObject pair{
        {"kind", "compound"},
        {"a", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{60, 10, 10}}}},
        {"b", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{60, 10, 10}}, {"atMm", QJsonArray{0, 30, 0}}}}};
    const QJsonObject both{{"kind", "face"}, {"faces", QJsonArray{"Face2", "Face8"}}, {"forceN", QJsonArray{0, 0, -100}}};
    QTest::newRow("two bodies, one held")
        << pair << QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"Face7"}}} << both
        << "one of the part's 2 bodies is held nowhere, so it is free to move in x, y and z and to turn about x, y and "
           "z: hold every body, each on a face of its own";
    QTest::newRow("two bodies, each held on its own face")
        << pair << QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"Face1", "Face7"}}} << both << QString();
  }
  void SupportsThatLeaveThePartFreeAreSaid() {
    QFETCH(QJsonObject, solid);
    QFETCH(QJsonObject, restraint);
    QFETCH(QJsonObject, load);
    QFETCH(QString, said);
    QTemporaryDir folder;
    EngineTestSupport::Env keep{{"KESK_STANDIN_KEEP_SCRATCH", folder.filePath("kept").toUtf8()}};
    QJsonObject spec = StudyTestCantilever("beam", restraint, load);
    if (solid.isEmpty()) {
      QVERIFY(StudyTestWrite(folder.filePath("beam.step"), StudyTestBox(100, 10, 10)));
    } else {
      const QJsonObject part{{"name", "part"}, {"solid", solid}};
      QVERIFY(StudyTestWrite(folder.filePath("part.json"), QJsonDocument(part).toJson()));
      QVERIFY(!StudyTestRun(folder.path(), {"cad", "build", "part.json", "--json"}).isEmpty());
      spec.insert("of", "part.step");
    }
    QVERIFY(StudyTestWrite(folder.filePath("beam.study.json"), QJsonDocument(spec).toJson()));
    const EngineReply reply = StudyTestReply(folder.path(), {"cad", "stress", "beam.study.json", "--json"});
    QVERIFY(reply.ran);
    QCOMPARE(reply.exitCode, said.isEmpty() ? 0 : 1);
    StudyRecord record;
    QString why;
    QVERIFY2(ReadStudyRecord(StudyTestRecordOf(reply), record, why), qPrintable(why));
    QCOMPARE(record.solved, said.isEmpty());
    QCOMPARE(record.mismatches, said.isEmpty() ? QStringList() : QStringList{said});
    // CalculiX is started only on a part its supports hold.
    QCOMPARE(QFileInfo::exists(folder.filePath("kept/study.inp")), said.isEmpty());
    if (said.isEmpty()) {
      QVERIFY(record.hasReactionForceN);
      const double loadN = load.isEmpty() ? 50 : 100;
      QVERIFY2(record.equilibriumOffN < 1e-6 * loadN, qPrintable(QString::number(record.equilibriumOffN)));
      QVERIFY(record.hasField);
      if (!solid.isEmpty()) return;
      const double deflection = 50.0 * 1e6 / (3 * 210000 * (10.0 * 10 * 10 * 10 / 12));
      QVERIFY2(std::abs(record.displacement.alongLoadMeanMm - deflection) < 0.1 * deflection,
               qPrintable(QString::number(record.displacement.alongLoadMeanMm)));
      return;
    }
    QVERIFY(!record.hasReactionForceN);
    QVERIFY(!record.hasField);
    QVERIFY(!QFileInfo::exists(folder.filePath("beam.stress.field.json")));
    QVERIFY(!record.displacement.hasPeak);
    QCOMPARE(record.displacement.alongLoadMeanMm, 0.0);
    QCOMPARE(record.stress.vonMisesMaxMPa, 0.0);
    QVERIFY(!record.stress.hasFactorOfSafety);
  }

  // What a study asks beyond linear statics is said, in a sentence whose verb agrees
  // with what it names, and the statics are answered all the same.
  void WhatIsBeyondStaticsIsSaid_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("said");
    QTest::newRow("modes") << "modal"
                           << "the stand-in solves linear statics only, so the natural modes the study asks for were "
                              "not solved";
    QTest::newRow("gravity") << "gravity"
                             << "the stand-in solves linear statics only, so the gravity load the study asks for was "
                                "not solved";
  }
  void WhatIsBeyondStaticsIsSaid() {
    QFETCH(QString, key);
    QFETCH(QString, said);
    QTemporaryDir folder;
    QVERIFY(StudyTestWrite(folder.filePath("beam.step"), StudyTestBox(100, 10, 10)));
    QJsonObject spec = StudyTestCantilever("beam", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"face:f5"}}});
    spec.insert("meshSizeMm", 5);
    spec.insert(key, QJsonObject{{"modes", 3}});
    QVERIFY(StudyTestWrite(folder.filePath("beam.study.json"), QJsonDocument(spec).toJson()));
    StudyRecord record;
    QString why;
    QVERIFY2(ReadStudyRecord(StudyTestRun(folder.path(), {"cad", "stress", "beam.study.json", "--json"}), record, why),
             qPrintable(why));
    QVERIFY(record.solved);
    QCOMPARE(record.mismatches, QStringList{said});
  }

  // A mesh is bounded before gmsh is started: its nodes are estimated from the part's
  // volume and the size, and past the bound (150,000 nodes, or the setting
  // compute.maxMeshNodes) the study is refused with the estimate and the size that fits;
  // a size of 0 or below is named, not handed to gmsh.
  void MeshesAreBoundedBeforeGmshStarts_data() {
    QTest::addColumn<QJsonObject>("change");  // members put into the cantilever's spec
    QTest::addColumn<QString>("bound");       // compute.maxMeshNodes set first, when not empty
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("said");
    QTest::newRow("0.3 mm on a 200 mm beam")
        << QJsonObject{{"of", "long.step"}, {"meshSizeMm", 0.3}} << QString() << "stress"
        << "meshSizeMm 0.3 mm would mesh long.step into about 13,000,000 nodes, more than the 150,000 a mesh may have "
           "here (the setting compute.maxMeshNodes); meshSizeMm 1.4 mm or more fits";
    QTest::newRow("a bound set low") << QJsonObject() << "500" << "stress"
                                     << "meshSizeMm 4 mm would mesh beam.step into about 3,000 nodes, more than the 500 "
                                        "a mesh may have here (the setting compute.maxMeshNodes); meshSizeMm 9.8 mm or "
                                        "more fits";
    QTest::newRow("a series with a mesh too fine")
        << QJsonObject{{"convergence", QJsonObject{{"sizesMm", QJsonArray{5, 0.2}}}}} << QString() << "stress"
        << "convergence.sizesMm 0.2 mm would mesh beam.step into about 11,000,000 nodes, more than the 150,000 a mesh "
           "may have here (the setting compute.maxMeshNodes); convergence.sizesMm 0.87 mm or more fits";
    QTest::newRow("no size") << QJsonObject{{"meshSizeMm", 0}} << QString() << "stress"
                             << "meshSizeMm is 0 mm, and a mesh needs an element size above 0 mm: give meshSizeMm a "
                                "size, such as 4 mm";
    QTest::newRow("a size below 0, thermal")
        << QJsonObject{{"meshSizeMm", -2},
                       {"holds", QJsonArray{QJsonObject{{"faces", QJsonArray{"face:f5"}}, {"temperatureC", 20}}}}}
        << QString() << "thermal"
        << "meshSizeMm is -2 mm, and a mesh needs an element size above 0 mm: give meshSizeMm a size, such as 4 mm";
    QTest::newRow("no size, mesh") << QJsonObject{{"meshSizeMm", -0.5}} << QString() << "mesh"
                                   << "meshSizeMm is -0.5 mm, and a mesh needs an element size above 0 mm: give "
                                      "meshSizeMm a size, such as 4 mm";
  }
  void MeshesAreBoundedBeforeGmshStarts() {
    QFETCH(QJsonObject, change);
    QFETCH(QString, bound);
    QFETCH(QString, verb);
    QFETCH(QString, said);
    QTemporaryDir folder;
    EngineTestSupport::Env own{{"KESK_HOME", folder.filePath("home").toUtf8()},
                               {"KESK_STANDIN_KEEP_SCRATCH", folder.filePath("kept").toUtf8()}};
    if (!bound.isEmpty())
      QVERIFY(!StudyTestRun(folder.path(), {"config", "set", "compute.maxMeshNodes", bound}).isEmpty());
    QVERIFY(StudyTestWrite(folder.filePath("beam.step"), StudyTestBox(100, 10, 10)));
    QVERIFY(StudyTestWrite(folder.filePath("long.step"), StudyTestBox(200, 20, 10)));
    QJsonObject spec = StudyTestCantilever("beam", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"face:f5"}}});
    for (auto it = change.constBegin(); it != change.constEnd(); ++it) spec.insert(it.key(), it.value());
    QVERIFY(StudyTestWrite(folder.filePath("beam.study.json"), QJsonDocument(spec).toJson()));
    const EngineReply reply = StudyTestReply(folder.path(), {"cad", verb, "beam.study.json", "--json"});
    QVERIFY(reply.ran);
    QCOMPARE(reply.exitCode, 1);
    // The sentence is all the run said: it stopped before meshing began.
    QCOMPARE(reply.sentence(), said);
    QVERIFY(!QFileInfo::exists(folder.filePath("kept/part.geo")));
  }

  // The estimate counts from the part's volume, skin and edges so as not to run low, and
  // what gmsh made is counted as soon as it is written: a mesh past the bound is refused
  // before CalculiX starts, though the estimate let it through (a small hole gmsh
  // refines round). Either way the size said to fit does fit.
  void SuggestedSizesFit_data() {
    QTest::addColumn<QJsonObject>("solid");  // built by cad build; none: a described 200 x 10 x 20 mm beam
    QTest::addColumn<QString>("bound");
    QTest::addColumn<double>("sizeMm");
    QTest::addColumn<QString>("said");  // a pattern: the size that fits is its last capture
    QTest::addColumn<bool>("meshed");   // whether gmsh ran before the refusal
    QTest::newRow("a slender beam the estimate refuses")
        << QJsonObject() << "3000" << 4.4
        << "^meshSizeMm 4\\.4 mm would mesh part\\.step into about 7,600 nodes, more than the 3,000 a mesh may have "
           "here \\(the setting compute\\.maxMeshNodes\\); meshSizeMm ([0-9.]+) mm or more fits$"
        << false;
    QTest::newRow("a plate with a small hole, counted as made")
        << QJsonObject{{"kind", "cut"},
                       {"a", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{60, 60, 6}}}},
                       {"b", QJsonObject{{"kind", "cylinder"}, {"radiusMm", 0.2}, {"heightMm", 6},
                                         {"atMm", QJsonArray{30, 30, 0}}}}}
        << "5000" << 6.0
        << "^meshSizeMm 6 mm meshed part\\.step into [0-9]+,[0-9]{3} nodes, more than the 5,000 a mesh may have here "
           "\\(the setting compute\\.maxMeshNodes\\); meshSizeMm ([0-9.]+) mm or more fits$"
        << true;
  }
  void SuggestedSizesFit() {
    QFETCH(QJsonObject, solid);
    QFETCH(QString, bound);
    QFETCH(double, sizeMm);
    QFETCH(QString, said);
    QFETCH(bool, meshed);
    QTemporaryDir folder;
    EngineTestSupport::Env own{{"KESK_HOME", folder.filePath("home").toUtf8()},
                               {"KESK_STANDIN_KEEP_SCRATCH", folder.filePath("kept").toUtf8()}};
    QVERIFY(!StudyTestRun(folder.path(), {"config", "set", "compute.maxMeshNodes", bound}).isEmpty());
    if (solid.isEmpty()) {
      QVERIFY(StudyTestWrite(folder.filePath("part.step"), StudyTestBox(200, 10, 20)));
    } else {
      QVERIFY(StudyTestWrite(folder.filePath("part.json"), QJsonDocument(QJsonObject{{"name", "part"}, {"solid", solid}}).toJson()));
      QVERIFY(!StudyTestRun(folder.path(), {"cad", "build", "part.json", "--json"}).isEmpty());
    }
    QJsonObject spec = StudyTestCantilever("part", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"face:f5"}}});
    spec.insert("of", "part.step");
    spec.insert("meshSizeMm", sizeMm);
    QVERIFY(StudyTestWrite(folder.filePath("part.study.json"), QJsonDocument(spec).toJson()));
    const EngineReply refused = StudyTestReply(folder.path(), {"cad", "stress", "part.study.json", "--json"});
    QCOMPARE(refused.exitCode, 1);
    const QString sentence = refused.err.trimmed().split('\n').last();
    const QRegularExpressionMatch match = QRegularExpression(said).match(sentence);
    QVERIFY2(match.hasMatch(), qPrintable(sentence));
    QCOMPARE(QFileInfo::exists(folder.filePath("kept/part.geo")), meshed);
    QVERIFY(!QFileInfo::exists(folder.filePath("kept/study.inp")));
    spec.insert("meshSizeMm", match.captured(1).toDouble());
    QVERIFY(StudyTestWrite(folder.filePath("part.study.json"), QJsonDocument(spec).toJson()));
    StudyRecord record;
    QString why;
    QVERIFY2(ReadStudyRecord(StudyTestRun(folder.path(), {"cad", "stress", "part.study.json", "--json"}), record, why),
             qPrintable(why));
    QVERIFY(record.solved);
    QVERIFY2(record.mesh.nodes <= bound.toLongLong(), qPrintable(QString::number(record.mesh.nodes)));
  }

  // gmsh starts on a real part while the kernel reads it; a size the estimate then
  // refuses ends that gmsh with the run, and the refusal is all that is said of it.
  void AnEarlyGmshEndsWithTheRefusal() {
    QTemporaryDir folder;
    StudyTestToolLog tools({"gmsh", "ccx"});
    QVERIFY(tools.ok);
    EngineTestSupport::Env own{{"KESK_HOME", folder.filePath("home").toUtf8()}};
    const QJsonObject part{{"name", "long"}, {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{200, 20, 10}}}}};
    QVERIFY(StudyTestWrite(folder.filePath("long.json"), QJsonDocument(part).toJson()));
    QVERIFY(!StudyTestRun(folder.path(), {"cad", "build", "long.json", "--json"}).isEmpty());
    QJsonObject spec = StudyTestCantilever("long", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"face:f5"}}});
    spec.insert("of", "long.step");
    spec.insert("meshSizeMm", 0.3);
    QVERIFY(StudyTestWrite(folder.filePath("long.study.json"), QJsonDocument(spec).toJson()));
    const EngineReply reply = StudyTestReply(folder.path(), {"cad", "stress", "long.study.json", "--json"});
    QCOMPARE(reply.exitCode, 1);
    QCOMPARE(reply.sentence(),
             QString("meshSizeMm 0.3 mm would mesh long.step into about 13,000,000 nodes, more than the 150,000 a mesh "
                     "may have here (the setting compute.maxMeshNodes); meshSizeMm 1.5 mm or more fits"));
    QVERIFY(tools.Starts("ccx").isEmpty());
    // The kernel takes tens of milliseconds to load: gmsh was well started by then.
    QCOMPARE(tools.Starts("gmsh").size(), 1);
    const qint64 gmsh = tools.LastPid("gmsh");
    QVERIFY(gmsh > 0);
    QVERIFY(StudyTestProcessOver(gmsh));
  }

  // The bound is a setting of the engine's own, kept as a whole number of nodes.
  void TheMeshBoundIsASetting() {
    QTemporaryDir folder;
    EngineTestSupport::Env own{{"KESK_HOME", folder.filePath("home").toUtf8()}};
    const EngineReply refused = StudyTestReply(folder.path(), {"config", "set", "compute.maxMeshNodes", "lots"});
    QCOMPARE(refused.exitCode, 2);
    QCOMPARE(refused.sentence(),
             QString("compute.maxMeshNodes is the most nodes a mesh may have, a whole number above 0, not lots"));
    QVERIFY(!StudyTestRun(folder.path(), {"config", "set", "compute.maxMeshNodes", "250000"}).isEmpty());
    QCOMPARE(StudyTestRun(folder.path(), {"config", "get", "compute.maxMeshNodes"}).value("value").toString(),
             QString("250000"));
  }

  // Each mesh is made and solved once, and gmsh is started for nothing but a mesh: the
  // record names gmsh's version from the mesh run's own words, and a series that goes
  // through the study's own size takes the study's solve for that size.
  void EachMeshIsMadeOnce_data() {
    QTest::addColumn<QJsonArray>("sizes");  // of a convergence series, none when empty
    QTest::addColumn<int>("starts");
    QTest::newRow("a study") << QJsonArray() << 1;
    QTest::newRow("a series through the study's size") << QJsonArray{5, 4, 3} << 3;
  }
  void EachMeshIsMadeOnce() {
    QFETCH(QJsonArray, sizes);
    QFETCH(int, starts);
    QTemporaryDir folder;
    StudyTestToolLog tools({"gmsh", "ccx"});
    QVERIFY(tools.ok);
    QVERIFY(StudyTestWrite(folder.filePath("beam.step"), StudyTestBox(100, 10, 10)));
    QJsonObject spec = StudyTestCantilever("beam", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"face:f5"}}});
    if (!sizes.isEmpty()) spec.insert("convergence", QJsonObject{{"sizesMm", sizes}, {"settledWithin", 0.05}});
    QVERIFY(StudyTestWrite(folder.filePath("beam.study.json"), QJsonDocument(spec).toJson()));
    const QJsonObject answer = StudyTestRun(folder.path(), {"cad", "stress", "beam.study.json", "--json"});
    StudyRecord record;
    QString why;
    QVERIFY2(ReadStudyRecord(answer, record, why), qPrintable(why));
    QVERIFY(record.solved);
    const QStringList meshed = tools.Starts("gmsh");
    QCOMPARE(meshed.size(), starts);
    for (const QString& run : meshed) QVERIFY2(run.startsWith("part.geo -3 "), qPrintable(run));
    QCOMPARE(tools.Starts("ccx"), QStringList(qsizetype(starts), QStringLiteral("-i study")));
    const QJsonObject versions = answer.value("ranOn").toObject().value("versions").toObject();
    QVERIFY2(QRegularExpression("^[0-9]+\\.[0-9]+").match(versions.value("gmsh").toString()).hasMatch(),
             qPrintable(QJsonDocument(versions).toJson()));
    if (sizes.isEmpty()) return;
    QJsonObject json;
    QVERIFY2(Sidecar::OpenObject(folder.filePath(record.convergence.record), json, why), qPrintable(why));
    StudyConverge series;
    QVERIFY2(ReadStudyConverge(json, series, why), qPrintable(why));
    QCOMPARE(series.meshes.size(), 3);
    QCOMPARE(series.meshes[1].meshSizeMm, 4.0);
    QCOMPARE(series.meshes[1].nodes, record.mesh.nodes);
    QCOMPARE(series.meshes[1].vonMisesMaxMPa, record.stress.vonMisesMaxMPa);
    QVERIFY(series.meshes[0].nodes < series.meshes[1].nodes && series.meshes[1].nodes < series.meshes[2].nodes);
  }

  // The engine ended by a signal while gmsh meshes takes gmsh with it.
  void ToolsEndWithTheEngine() {
    QTemporaryDir folder;
    StudyTestToolLog tools({"gmsh"});
    QVERIFY(tools.ok);
    // A 40 mm cube at 1 mm: gmsh works on it for seconds, far longer than this takes.
    QVERIFY(StudyTestWrite(folder.filePath("cube.step"), StudyTestBox(40, 40, 40)));
    QJsonObject spec = StudyTestCantilever("cube", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"face:f5"}}});
    spec.insert("of", "cube.step");
    spec.insert("meshSizeMm", 1);
    spec.insert("elementOrder", 1);
    QVERIFY(StudyTestWrite(folder.filePath("cube.study.json"), QJsonDocument(spec).toJson()));
    QProcess engine;
    engine.setWorkingDirectory(folder.path());
    engine.start(Engine::Locate(), {"cad", "stress", "cube.study.json", "--json"});
    QVERIFY(engine.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(tools.LastPid("gmsh") > 0, 60000);
    const qint64 gmsh = tools.LastPid("gmsh");
    QVERIFY(!StudyTestProcessOver(gmsh));
    engine.terminate();
    QVERIFY(engine.waitForFinished(30000));
    QCOMPARE(engine.exitStatus(), QProcess::CrashExit);
    const bool over = QTest::qWaitFor([gmsh] { return StudyTestProcessOver(gmsh); }, 10000);
    if (!over) ::kill(pid_t(gmsh), SIGKILL);
    QVERIFY(over);
  }

  // A refusal names what the person is to change, in the spec's own words, before any
  // tool is started on what cannot be done.
  void RefusalsNameWhatToChange_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QJsonObject>("spec");
    QTest::addColumn<QString>("said");
    const QJsonObject flux{{"faces", QJsonArray{"face:f6"}}, {"fluxWm2", 5000}};
    QTest::newRow("steady heat in with no way out")
        << QStringList{"cad", "thermal", "given.json", "--json"}
        << QJsonObject{{"name", "hot"},
                       {"of", "beam.step"},
                       {"material", QJsonObject{{"name", "Aluminium-6061-T6"}}},
                       {"fluxes", QJsonArray{flux}},
                       {"meshSizeMm", 5},
                       {"elementOrder", 1}}
        << "the heat that comes in has no way out: hold a face at a temperature or give one a film";
    QTest::newRow("steady power in with no way out")
        << QStringList{"cad", "thermal", "given.json", "--json"}
        << QJsonObject{{"name", "hot"},
                       {"of", "beam.step"},
                       {"material", QJsonObject{{"name", "Aluminium-6061-T6"}}},
                       {"power", QJsonObject{{"faces", QJsonArray{"face:f6"}}, {"powerW", 5}}},
                       {"meshSizeMm", 5},
                       {"elementOrder", 1}}
        << "the heat that comes in has no way out: hold a face at a temperature or give one a film";
    QTest::newRow("a stress study with no support")
        << QStringList{"cad", "stress", "given.json", "--json"}
        << QJsonObject{{"name", "loose"},
                       {"of", "beam.step"},
                       {"material", QJsonObject{{"name", "Steel-S235"}}},
                       {"load", QJsonObject{{"faces", QJsonArray{"face:f6"}}, {"forceN", QJsonArray{0, 0, -50}}}},
                       {"meshSizeMm", 5}}
        << "the study holds the part nowhere, so it is free to move in x, y and z and to turn about x, y and z: give "
           "it a support on a face";
    // "*" in a render's looks stands for every part.
    QTest::newRow("a look the engine does not have, for every part")
        << QStringList{"render", "given.json", "--host", "local", "--json"}
        << QJsonObject{{"name", "look"},
                       {"resolution", QJsonArray{64, 64}},
                       {"materials", QJsonObject{{"*", "brushed-steel"}}}}
        << "the look brushed-steel asked for every part is not one the engine has: metal, plastic or rubber";
    // A study's name names its record: never an option, a hidden file or a path.
    for (const char* name : {"", "-x", ".hidden", "up/down", "..", "back\\slash"})
      QTest::addRow("a study named \"%s\"", name)
          << QStringList{"cad", "stress", "given.json", "--json"}
          << QJsonObject{{"name", name}, {"of", "beam.step"}, {"meshSizeMm", 5}}
          << "the study has no name, or its name is not a plain file name";
    QTest::newRow("a program in a unit no post writes")
        << QStringList{"cad", "mill", "given.json", "--json"}
        << QJsonObject{{"name", "cut"}, {"of", "beam.step"}, {"job", QJsonObject{{"units", "feet"}}}}
        << "the units (job.units) are feet, and a program is posted in mm or inch: give one of them";
    for (const double diameter : {0.0, -3.0}) {
      const QString shown = QString::number(diameter);
      QTest::addRow("a tool of diameter %s", qPrintable(shown))
          << QStringList{"cad", "mill", "given.json", "--json"}
          << QJsonObject{{"name", "cut"},
                         {"of", "beam.step"},
                         {"operation", QJsonObject{{"kind", "face"}}},
                         {"tool", QJsonObject{{"diameterMm", diameter}}}}
          << QStringLiteral("the tool's diameter (tool.diameterMm) is %1 mm, and a tool must be wider than 0 mm: give "
                            "the tool its diameter")
                 .arg(shown);
    }
  }
  // Each step, feed, speed and depth of a milling is checked by its key before a path
  // is made of it: none may be 0 or below, nor so small that the path would have more
  // levels or rows than any cut needs.
  void MillFiguresAreChecked_data() {
    QTest::addColumn<QJsonObject>("operation");
    QTest::addColumn<QJsonObject>("cut");
    QTest::addColumn<QString>("said");
    const QJsonObject profile{{"kind", "profile"}}, face{{"kind", "face"}};
    QTest::newRow("no step down") << profile << QJsonObject{{"stepDownMm", 0}}
                                  << "the step down (cut.stepDownMm) is 0 mm, and it must be more than 0 mm: give it a "
                                     "value, such as 2.5 mm";
    QTest::newRow("a step down that is no number")
        << profile << QJsonObject{{"stepDownMm", "deep"}}
        << "the step down (cut.stepDownMm) is not a number: give it one, such as 2.5 mm";
    // The profile goes down the 10 mm part and the 1 mm of stock under it.
    QTest::newRow("a step down of eleven thousand levels")
        << profile << QJsonObject{{"stepDownMm", 0.001}}
        << "the step down (cut.stepDownMm) of 0.001 mm would cut 11,000 levels down the 11 mm, more than the 1,000 a "
           "path may have: give a step down of 0.011 mm or more";
    QTest::newRow("a feed below 0") << profile << QJsonObject{{"feedMmPerMin", -600}}
                                    << "the feed (cut.feedMmPerMin) is -600 mm/min, and it must be more than 0 mm/min: "
                                       "give it a value, such as 600 mm/min";
    QTest::newRow("no plunge feed") << profile << QJsonObject{{"plungeMmPerMin", 0}}
                                    << "the plunge feed (cut.plungeMmPerMin) is 0 mm/min, and it must be more than 0 "
                                       "mm/min: give it a value, such as 200 mm/min";
    QTest::newRow("a spindle past any machine")
        << profile << QJsonObject{{"spindleRpm", 10000000}}
        << "the spindle speed (cut.spindleRpm) is 10000000 rpm, more than the 100000 rpm it may be: give it a value, "
           "such as 12000 rpm";
    QTest::newRow("no step over") << QJsonObject{{"kind", "face"}, {"stepOverPercent", 0}} << QJsonObject()
                                  << "the step over (operation.stepOverPercent) is 0%, and it must be more than 0%: "
                                     "give it a value, such as 50%";
    QTest::newRow("a step over of too many rows")
        << QJsonObject{{"kind", "face"}, {"stepOverPercent", 0.1}} << QJsonObject()
        << "the step over (operation.stepOverPercent) of 0.1% of the 6 mm tool would lay 1,667 rows across the part's "
           "10 mm, more than the 1,000 a path may have: give a step over of 0.2% or more";
    QTest::newRow("a final depth above the top")
        << face << QJsonObject{{"finalDepthMm", 12}}
        << "the final depth (cut.finalDepthMm) is Z12, at or above the part's top at Z10, so nothing would be cut: "
           "give a depth below Z10";
  }
  void MillFiguresAreChecked() {
    QFETCH(QJsonObject, operation);
    QFETCH(QJsonObject, cut);
    QFETCH(QString, said);
    QTemporaryDir folder;
    QVERIFY(StudyTestWrite(folder.filePath("beam.step"), StudyTestBox(100, 10, 10)));
    const QJsonObject spec{{"name", "cut"},
                           {"of", "beam.step"},
                           {"operation", operation},
                           {"tool", QJsonObject{{"diameterMm", 6}}},
                           {"cut", cut}};
    QVERIFY(StudyTestWrite(folder.filePath("given.json"), QJsonDocument(spec).toJson()));
    const EngineReply reply = StudyTestReply(folder.path(), {"cad", "mill", "given.json", "--json"});
    QVERIFY(reply.ran);
    QCOMPARE(reply.exitCode, 2);
    QCOMPARE(reply.sentence(), said);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), (QStringList{"beam.step", "given.json"}));
  }

  // A program's record says when it was posted: the sheet shows the time as the run's.
  void AMillingRecordSaysWhenItWasPosted() {
    QTemporaryDir folder;
    QVERIFY(StudyTestWrite(folder.filePath("beam.step"), StudyTestBox(100, 10, 10)));
    const QJsonObject spec{{"name", "cut"}, {"of", "beam.step"}, {"tool", QJsonObject{{"diameterMm", 6}}}};
    QVERIFY(StudyTestWrite(folder.filePath("given.json"), QJsonDocument(spec).toJson()));
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    QVERIFY(!StudyTestRun(folder.path(), {"cad", "mill", "given.json", "--json"}).isEmpty());
    QFile record(folder.filePath("cut.cadcam.json"));
    QVERIFY(record.open(QIODevice::ReadOnly));
    const QString at = QJsonDocument::fromJson(record.readAll()).object().value("recordedAt").toString();
    const QDateTime recorded = QDateTime::fromString(at, Qt::ISODate);
    QVERIFY2(recorded.isValid() && recorded >= before && recorded <= QDateTime::currentDateTimeUtc().addSecs(1),
             qPrintable(at));
  }

  // The part's name is said in the program's first comment: a bracket in it would end
  // the comment and leave the rest to be read as a move.
  void APartsNameStaysInsideTheProgramsComment() {
    QTemporaryDir folder;
    const QString part = QStringLiteral("beam) G0 Z-50 (.step");
    QVERIFY(StudyTestWrite(folder.filePath(part), StudyTestBox(100, 10, 10)));
    const QJsonObject spec{{"name", "cut"}, {"of", part}, {"tool", QJsonObject{{"diameterMm", 6}}}};
    QVERIFY(StudyTestWrite(folder.filePath("given.json"), QJsonDocument(spec).toJson()));
    QVERIFY(!StudyTestRun(folder.path(), {"cad", "mill", "given.json", "--json"}).isEmpty());
    QFile written(folder.filePath("cut.nc"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    QVERIFY(lines.size() > 3);
    QCOMPARE(lines.at(1), QByteArray("(Kesk profile of beam G0 Z-50 .step for linuxcnc, in millimetres)"));
    QCOMPARE(lines.at(2), QByteArray("G21 G90 G94 G17"));
  }

  // A round part padded from its sketch is cut into points a hair off its axis: the
  // figures that round to zero are written without a sign, in either unit.
  void AFigureAtZeroIsWrittenWithoutASign_data() {
    QTest::addColumn<QString>("units");
    QTest::addColumn<QByteArray>("halfway");  // the first pass's first arc
    QTest::newRow("mm") << "mm" << QByteArray("G2 X-23.0000 Y0.0000 I-23.0000 J0.0000 F600.0000");
    QTest::newRow("inch") << "inch" << QByteArray("G2 X-0.9055 Y0.0000 I-0.9055 J0.0000 F23.6220");
  }
  void AFigureAtZeroIsWrittenWithoutASign() {
    QFETCH(QString, units);
    QFETCH(QByteArray, halfway);
    QTemporaryDir folder;
    // The radius as a sketch solved to a 40 mm diameter hands it on.
    const QJsonObject circle{{"id", 1}, {"kind", "circle"}, {"centreMm", QJsonArray{0, 0}}, {"radiusMm", 20.00000000001688}};
    const QJsonObject part{
        {"name", "puck"},
        {"solid", QJsonObject{{"kind", "pad"},
                              {"heightMm", 20},
                              {"sketch", QJsonObject{{"plane", "XY"}, {"entities", QJsonArray{circle}}}}}}};
    QVERIFY(StudyTestWrite(folder.filePath("puck.cadspec.json"), QJsonDocument(part).toJson()));
    const QJsonObject spec{{"name", "cut"},
                           {"of", "puck.cadspec.json"},
                           {"tool", QJsonObject{{"diameterMm", 6}}},
                           {"job", QJsonObject{{"units", units}}}};
    QVERIFY(StudyTestWrite(folder.filePath("given.json"), QJsonDocument(spec).toJson()));
    QVERIFY(!StudyTestRun(folder.path(), {"cad", "mill", "given.json", "--json"}).isEmpty());
    QFile written(folder.filePath("cut.nc"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    QVERIFY(lines.size() > 8);
    QCOMPARE(lines.at(7), halfway);
    static const QRegularExpression signedZero(QStringLiteral("[A-Z]-0\\.0+(?![0-9])"));
    for (const QByteArray& line : lines) QVERIFY2(!signedZero.match(QString::fromLatin1(line)).hasMatch(), line.constData());
  }

  // The stock is the part's box with the job's margin added on every side, top and
  // bottom too, as the Job page says.
  void TheStockHasItsMarginOnEverySide() {
    QTemporaryDir folder;
    QVERIFY(StudyTestWrite(folder.filePath("beam.step"), StudyTestBox(100, 10, 10)));
    const QJsonObject spec{{"name", "cut"},
                           {"of", "beam.step"},
                           {"operation", QJsonObject{{"kind", "profile"}}},
                           {"tool", QJsonObject{{"diameterMm", 6}}},
                           {"job", QJsonObject{{"stockMarginMm", 2}}}};
    QVERIFY(StudyTestWrite(folder.filePath("given.json"), QJsonDocument(spec).toJson()));
    QVERIFY(!StudyTestRun(folder.path(), {"cad", "mill", "given.json", "--json"}).isEmpty());
    QFile written(folder.filePath("cut.cadcam.json"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QJsonObject record = QJsonDocument::fromJson(written.readAll()).object();
    const QJsonArray part = record.value("partMm").toArray();
    const QJsonArray stock = record.value("stockMm").toArray();
    QCOMPARE(part.size(), 6);
    QCOMPARE(stock.size(), 6);
    for (int i = 0; i < 6; ++i) QCOMPARE(stock.at(i).toDouble(), part.at(i).toDouble() + (i < 3 ? -2 : 2));
  }

  // A part named in words, as people name them, is built from its spec into files of
  // that name, and a study named after it solves into its record beside them.
  void APartNamedInWordsIsBuiltAndStudied() {
    QTemporaryDir folder;
    const QJsonObject part{{"name", "Side bracket"},
                           {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{80, 40, 8}}}}};
    QVERIFY(StudyTestWrite(folder.filePath("Side bracket.cadspec.json"), QJsonDocument(part).toJson()));
    QVERIFY(!StudyTestRun(folder.path(), {"cad", "build", "Side bracket.cadspec.json", "--json"}).isEmpty());
    for (const char* file : {"Side bracket.step", "Side bracket.stl", "Side bracket.cadbuild.json"})
      QVERIFY2(QFileInfo(folder.filePath(file)).isFile(), file);
    const QJsonObject spec{{"name", "Side bracket"},
                           {"of", "Side bracket.step"},
                           {"material", QJsonObject{{"name", "Steel-S235"}}},
                           {"restraint", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"Face1"}}}},
                           {"load", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"Face2"}},
                                                {"forceN", QJsonArray{0, 0, -100}}}},
                           {"meshSizeMm", 5},
                           {"elementOrder", 1}};
    QVERIFY(StudyTestWrite(folder.filePath("Side bracket.study.json"), QJsonDocument(spec).toJson()));
    StudyRecord record;
    QString why;
    QVERIFY2(ReadStudyRecord(StudyTestRun(folder.path(), {"cad", "stress", "Side bracket.study.json", "--json"}),
                             record, why),
             qPrintable(why));
    QVERIFY(record.solved);
    QCOMPARE(record.name, QString("Side bracket"));
    QVERIFY(QFileInfo(folder.filePath("Side bracket.cadstress.json")).isFile());
  }

  void RefusalsNameWhatToChange() {
    QFETCH(QStringList, args);
    QFETCH(QJsonObject, spec);
    QFETCH(QString, said);
    QTemporaryDir folder;
    EngineTestSupport::Env keep{{"KESK_STANDIN_KEEP_SCRATCH", folder.filePath("kept").toUtf8()}};
    QVERIFY(StudyTestWrite(folder.filePath("beam.step"), StudyTestBox(100, 10, 10)));
    QVERIFY(StudyTestWrite(folder.filePath("given.json"), QJsonDocument(spec).toJson()));
    const EngineReply reply = StudyTestReply(folder.path(), args);
    QVERIFY(reply.ran);
    QVERIFY(reply.exitCode != 0);
    QCOMPARE(reply.sentence(), said);
    QVERIFY(!QFileInfo::exists(folder.filePath("kept/part.geo")));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), (QStringList{"beam.step", "given.json"}));
  }
};

KESK_TEST(StandinStudyTest)

#include "StandinStudyTest.moc"
