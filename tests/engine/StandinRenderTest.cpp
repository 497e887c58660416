#include "EngineTestSupport.h"
#include "KeskTest.h"
#include "DayPlate.h"

#include "engine/Engine.h"
#include "records/MeshEditRecord.h"
#include "records/RenderRecord.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sched.h>

#include <array>
#include <cmath>
#include <csignal>

#include "RenderTestKit.h"

using namespace EngineTestSupport;

namespace {

bool RenderTestWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One verb's whole reply in the folder, once it has ended.
EngineReply RenderTestRun(const QString& folder, const QList<QString>& args) {
  QObject owner;
  Replies replies;
  Engine::RunJsonAsyncIn(&owner, folder, args, replies.Catch(), 300000);
  if (!QTest::qWaitFor([&] { return !replies.got.isEmpty(); }, 300000)) return {};
  return replies.got.first();
}

// The plate of 70 x 28 x 15 mm with a 20 mm hole through it at (35, 14), built by the
// engine into plate.step and plate.stl.
bool RenderTestPlate(const QString& folder) {
  const QJsonObject part = DayPlatePart();
  return RenderTestWrite(QDir(folder).filePath("plate.json"), QJsonDocument(part).toJson()) &&
         RenderTestRun(folder, {"cad", "build", "plate.json", "--json"}).exitCode == 0;
}

QJsonObject RenderTestSpec(const QString& of, const QJsonObject& camera, const QString& background) {
  return QJsonObject{{"name", "plate"},      {"of", of},
                     {"camera", camera},     {"lighting", "studio"},
                     {"background", background}, {"resolution", QJsonArray{160, 120}},
                     {"samples", 4},         {"device", "cpu"},
                     {"denoise", false}};
}

// The camera the silhouette test looks down with: 200 mm above the plate's floor, off
// the plate's middle by 20 mm in x and 10 mm in y, so that a picture turned or mirrored
// puts the plate elsewhere.
constexpr double kRenderEyeX = 55;
constexpr double kRenderEyeY = 24;
constexpr double kRenderEyeZ = 200;
constexpr double kRenderLensMm = 50;

enum class PlateSees { Part, Background };

// What the pinhole camera sees through the point (u, v) of a 160 x 120 picture: the
// plate where the ray meets its top face inside the outline, unless it runs down the
// hole, meeting neither the top face's nor the floor's disc of material.
PlateSees RenderTestSeen(double u, double v) {
  const double pixelsPerMm = kRenderLensMm / 36.0 * 160;  // the sensor's 36 mm lie across the width
  const auto at = [&](double z, double& x, double& y) {
    x = kRenderEyeX + (u - 80) * (kRenderEyeZ - z) / pixelsPerMm;
    y = kRenderEyeY - (v - 60) * (kRenderEyeZ - z) / pixelsPerMm;
  };
  double xTop = 0, yTop = 0, xFloor = 0, yFloor = 0;
  at(15, xTop, yTop);
  at(0, xFloor, yFloor);
  const bool onTop = xTop >= 0 && xTop <= 70 && yTop >= 0 && yTop <= 28;
  const bool downTheHole = std::hypot(xTop - 35, yTop - 14) < 10 && std::hypot(xFloor - 35, yFloor - 14) < 10;
  return onTop && !downTheHole ? PlateSees::Part : PlateSees::Background;
}

QString RenderTestSha(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

// The types of a PNG's chunks, in order; empty when the bytes do not walk as chunks.
QList<QByteArray> RenderTestPngChunks(const QByteArray& png) {
  QList<QByteArray> types;
  qsizetype at = 8;
  while (at + 12 <= png.size()) {
    const quint32 length = (quint32(quint8(png[at])) << 24) | (quint32(quint8(png[at + 1])) << 16) |
                           (quint32(quint8(png[at + 2])) << 8) | quint32(quint8(png[at + 3]));
    types << png.mid(at + 4, 4);
    at += 12 + qsizetype(length);
  }
  return at == png.size() ? types : QList<QByteArray>();
}

// The engine's render of p.renderspec.json in folder, run on the first processors of
// this test's own (the engine's affinity set as a taskset would); its record, or an
// empty object with why said.
QJsonObject RenderTestOnProcessors(const QString& folder, int processors, QString& why) {
  cpu_set_t mine;
  CPU_ZERO(&mine);
  cpu_set_t given;
  CPU_ZERO(&given);
  if (sched_getaffinity(0, sizeof(mine), &mine) != 0 || CPU_COUNT(&mine) < processors) {
    why = QString("this test runs on fewer than %1 processors").arg(processors);
    return QJsonObject();
  }
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < processors; ++cpu) {
    if (!CPU_ISSET(cpu, &mine)) continue;
    CPU_SET(cpu, &given);
    ++taken;
  }
  QProcess engine;
  engine.setWorkingDirectory(folder);
  engine.setChildProcessModifier([given] { sched_setaffinity(0, sizeof(given), &given); });
  engine.start(Engine::Locate(), {"render", "p.renderspec.json", "--json", "--host", "local"});
  if (!engine.waitForFinished(300000) || engine.exitCode() != 0) {
    why = QString::fromUtf8(engine.readAllStandardError());
    return QJsonObject();
  }
  return QJsonDocument::fromJson(engine.readAllStandardOutput()).object();
}

bool RenderTestOpaqueWhite(QRgb pixel) {
  return qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255 && qAlpha(pixel) == 255;
}

}  // namespace

// The stand-in's render and mesh edit are Blender's: a picture of the part where its
// projection lies, and modifiers that change the mesh.
class StandinRenderTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::SetProjectRoot(QString()); }

  // Seen from straight above, off its middle: the plate's outline with the hole through
  // it, each pixel whose whole neighbourhood the projection puts on the part being the
  // part and every one it puts off the part the background, as asked.
  void ThePlateIsWhereItsProjectionLies_data() {
    QTest::addColumn<QString>("of");
    QTest::addColumn<QString>("background");
    QTest::newRow("STEP on white") << "plate.step" << "#ffffff";
    QTest::newRow("STL on transparent") << "plate.stl" << "transparent";
  }
  void ThePlateIsWhereItsProjectionLies() {
    QFETCH(QString, of);
    QFETCH(QString, background);
    QTemporaryDir folder;
    QVERIFY(RenderTestPlate(folder.path()));
    const QJsonObject camera{{"atMm", QJsonArray{kRenderEyeX, kRenderEyeY, kRenderEyeZ}},
                             {"lookAtMm", QJsonArray{kRenderEyeX, kRenderEyeY, 0}},
                             {"lensMm", kRenderLensMm}};
    QVERIFY(RenderTestWrite(folder.filePath("plate.renderspec.json"),
                            QJsonDocument(RenderTestSpec(of, camera, background)).toJson()));
    const EngineReply reply =
        RenderTestRun(folder.path(), {"render", "plate.renderspec.json", "--json", "--host", "local"});
    QVERIFY2(reply.exitCode == 0, qPrintable(reply.err));
    QCOMPARE(reply.err.trimmed(),
             QString("Blender is rendering plate at 160 x 120 px with 4 samples, in the background"));
    RenderFacts facts;
    QString why;
    QVERIFY2(ReadRenderRecord(reply.json.object(), facts, why), qPrintable(why));
    QVERIFY2(facts.engine.startsWith("Blender "), qPrintable(facts.engine));
    QCOMPARE(facts.samples, 4);
    QCOMPARE(facts.deviceCycles, QString("CPU"));
    QVERIFY(facts.threadsGiven && facts.threads > 0);
    QVERIFY(!facts.deviceUsed.isEmpty());
    QVERIFY(facts.renderSeconds > 0 && facts.renderSeconds < facts.wallSeconds);
    QVERIFY(facts.mismatches.isEmpty());
    QCOMPARE(facts.tessellatedWithGiven, of.endsWith(".step"));
    QCOMPARE(facts.parts.size(), 1);
    QVERIFY(facts.triangles > 12);
    QCOMPARE(facts.parts.first().triangles, facts.triangles);
    QCOMPARE(facts.atMm, (std::array<double, 3>{kRenderEyeX, kRenderEyeY, kRenderEyeZ}));
    QCOMPARE(facts.imagePath, QString("plate.render.png"));
    QCOMPARE(facts.imageSha256, RenderTestSha(folder.filePath("plate.render.png")));
    QFile written(folder.filePath("plate.render.json"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(written.readAll()).object(), reply.json.object());

    const QImage picture(folder.filePath("plate.render.png"));
    QCOMPARE(picture.size(), QSize(160, 120));
    const bool transparent = background == "transparent";
    QCOMPARE(picture.hasAlphaChannel(), transparent);
    int part = 0;
    int behind = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        // A pixel counts where the projection puts all of it and the two pixels round
        // it on one side, clear of the filter that blends a pixel with its neighbours.
        const PlateSees seen = RenderTestSeen(x + 0.5, y + 0.5);
        bool sure = true;
        for (const double du : {-2.0, 0.0, 2.0})
          for (const double dv : {-2.0, 0.0, 2.0}) sure = sure && RenderTestSeen(x + 0.5 + du, y + 0.5 + dv) == seen;
        if (!sure) continue;
        const QRgb pixel = picture.pixel(x, y);
        if (seen == PlateSees::Part) {
          ++part;
          if (transparent)
            QVERIFY2(qAlpha(pixel) == 255, qPrintable(QString("(%1, %2) is not the part").arg(x).arg(y)));
          else
            QVERIFY2(!RenderTestOpaqueWhite(pixel), qPrintable(QString("(%1, %2) is not the part").arg(x).arg(y)));
        } else {
          ++behind;
          if (transparent)
            QVERIFY2(qAlpha(pixel) == 0, qPrintable(QString("(%1, %2) is not the background").arg(x).arg(y)));
          else
            QVERIFY2(RenderTestOpaqueWhite(pixel), qPrintable(QString("(%1, %2) is not the background").arg(x).arg(y)));
        }
      }
    }
    // The plate covers about 84 x 34 px less its hole, some 1800 px clear of its edges;
    // the rest is background.
    QVERIFY2(part > 1500, qPrintable(QString::number(part)));
    QVERIFY2(behind > 14000, qPrintable(QString::number(behind)));
  }

  // A named view stands back along its direction until the part's box fills the
  // picture but for a border, looking at the box's middle through a 50 mm lens.
  void ANamedViewIsFittedToThePart() {
    QTemporaryDir folder;
    QVERIFY(RenderTestPlate(folder.path()));
    QVERIFY(RenderTestWrite(folder.filePath("plate.renderspec.json"),
                            QJsonDocument(RenderTestSpec("plate.step", QJsonObject{{"view", "top"}, {"lensMm", 50}},
                                                         "transparent"))
                                .toJson()));
    const EngineReply reply =
        RenderTestRun(folder.path(), {"render", "plate.renderspec.json", "--json", "--host", "local"});
    QVERIFY2(reply.exitCode == 0, qPrintable(reply.err));
    RenderFacts facts;
    QString why;
    QVERIFY2(ReadRenderRecord(reply.json.object(), facts, why), qPrintable(why));
    QCOMPARE(facts.view, QString("top"));
    QCOMPARE(facts.lensMm, 50.0);
    for (int k = 0; k < 3; ++k)
      QVERIFY2(std::abs(facts.lookAtMm[size_t(k)] - std::array<double, 3>{35, 14, 7.5}[size_t(k)]) < 1e-3,
               qPrintable(QString::number(facts.lookAtMm[size_t(k)])));
    QVERIFY(std::abs(facts.atMm[0] - 35) < 1e-3 && std::abs(facts.atMm[1] - 14) < 1e-3 && facts.atMm[2] > 100);
    const QImage picture(folder.filePath("plate.render.png"));
    int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (qAlpha(picture.pixel(x, y)) > 128) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    QVERIFY2(std::abs((left + right) / 2.0 - 79.5) <= 1.5 && std::abs((top + bottom) / 2.0 - 59.5) <= 1.5,
             qPrintable(QString("%1..%2 x %3..%4").arg(left).arg(right).arg(top).arg(bottom)));
    const double across = (right - left + 1) / 160.0;
    QVERIFY2(across > 0.8 && across < 0.95, qPrintable(QString::number(across)));
  }

  // A metal shows only what it mirrors: seen from a corner, the plate's top and its two
  // sides facing the camera each take a tone of their own, as a metal part does in a
  // studio, where an even world gives all three one grey.
  void AMetalPlateShowsItsFacesApart() {
    QTemporaryDir folder;
    QVERIFY(RenderTestPlate(folder.path()));
    const std::array<double, 3> target{35, 14, 7.5};
    const std::array<double, 3> eye{target[0] + 150, target[1] - 150, target[2] + 150};
    const QJsonObject camera{{"atMm", QJsonArray{eye[0], eye[1], eye[2]}},
                             {"lookAtMm", QJsonArray{target[0], target[1], target[2]}},
                             {"lensMm", kRenderLensMm}};
    QJsonObject spec = RenderTestSpec("plate.stl", camera, "#ffffff");
    spec.insert("materials", QJsonObject{{"*", "metal"}});
    spec.insert("resolution", QJsonArray{320, 240});
    spec.insert("samples", 16);
    QVERIFY(RenderTestWrite(folder.filePath("plate.renderspec.json"), QJsonDocument(spec).toJson()));
    const EngineReply reply =
        RenderTestRun(folder.path(), {"render", "plate.renderspec.json", "--json", "--host", "local"});
    QVERIFY2(reply.exitCode == 0, qPrintable(reply.err));
    const QImage picture(folder.filePath("plate.render.png"));
    QCOMPARE(picture.size(), QSize(320, 240));
    // The render script's pinhole: right is the line of sight across +Z, up is right
    // across the line of sight, the 36 mm sensor across the width.
    const std::array<double, 3> look{-1 / std::sqrt(3.0), 1 / std::sqrt(3.0), -1 / std::sqrt(3.0)};
    const std::array<double, 3> right{1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0};
    const std::array<double, 3> up{-1 / std::sqrt(6.0), 1 / std::sqrt(6.0), 2 / std::sqrt(6.0)};
    const double pixelsPerUnit = kRenderLensMm / 36.0 * 320;
    const auto grey = [&](const std::array<double, 3>& p) {
      const std::array<double, 3> r{p[0] - eye[0], p[1] - eye[1], p[2] - eye[2]};
      const auto dot = [&](const std::array<double, 3>& a) { return a[0] * r[0] + a[1] * r[1] + a[2] * r[2]; };
      const int u = int(160 + pixelsPerUnit * dot(right) / dot(look));
      const int v = int(120 - pixelsPerUnit * dot(up) / dot(look));
      double sum = 0;
      for (int dv = -2; dv <= 2; ++dv)
        for (int du = -2; du <= 2; ++du) sum += qGray(picture.pixel(u + du, v + dv));
      return sum / 25;
    };
    const double top = grey({12, 6, 15});
    const double front = grey({20, 0, 7.5});
    const double side = grey({70, 14, 7.5});
    const QString tones = QString("top %1, front %2, side %3").arg(top).arg(front).arg(side);
    for (const double tone : {top, front, side}) QVERIFY2(tone < 250, qPrintable(tones));
    QVERIFY2(std::abs(top - front) > 20 && std::abs(top - side) > 20 && std::abs(front - side) > 20, qPrintable(tones));
  }

  // Without Blender, or when Blender cannot render, the engine refuses in words that
  // say why, and leaves no picture and no record.
  void ARenderBlenderCannotDoIsRefused_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("stl");
    QTest::addColumn<QString>("world");
    QTest::addColumn<QString>("said");  // how the refusal begins
    const QByteArray cube = "cube";
    QTest::newRow("no Blender here")
        << QByteArray("KESK_STANDIN_BLENDER") << QByteArray("missing") << cube << QString()
        << "Blender is not installed on this machine, so the render cannot run: install Debian's blender";
    QTest::newRow("KESK_BLENDER names no program")
        << QByteArray("KESK_BLENDER") << QByteArray("/nowhere/blender") << cube << QString()
        << "KESK_BLENDER names /nowhere/blender, which is not a program on this machine, so the render cannot run";
    QTest::newRow("an STL Blender cannot read")
        << QByteArray() << QByteArray() << QByteArray("solid p\nendsolid p\n") << QString()
        << "Blender could not render p: Blender's STL importer could not read p.stl: ";
    QTest::newRow("a world Blender does not have")
        << QByteArray() << QByteArray() << cube << "moon"
        << "Blender could not render p: the world moon is not one this Blender has: studio, outdoor, hdri or one of "
           "its own worlds (";
  }
  void ARenderBlenderCannotDoIsRefused() {
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, stl);
    QFETCH(QString, world);
    QFETCH(QString, said);
    QTemporaryDir folder;
    Env env;
    if (!variable.isEmpty()) env.Set(variable.constData(), value);
    if (stl == "cube")
      QVERIFY(RenderTestKit::WriteCubeStl(folder.filePath("p.stl")));
    else
      QVERIFY(RenderTestWrite(folder.filePath("p.stl"), stl));
    QJsonObject spec{{"name", "p"}, {"of", "p.stl"}, {"resolution", QJsonArray{32, 32}}, {"samples", 1}};
    if (!world.isEmpty()) spec.insert("world", QJsonObject{{"preset", world}});
    QVERIFY(RenderTestWrite(folder.filePath("p.renderspec.json"), QJsonDocument(spec).toJson()));
    const EngineReply reply = RenderTestRun(folder.path(), {"render", "p.renderspec.json", "--json", "--host", "local"});
    QVERIFY(reply.ran);
    QVERIFY(reply.exitCode != 0);
    const QString sentence = reply.err.trimmed().split('\n').last();
    // Blender's own words follow where the sentence hands over to them.
    QVERIFY2(sentence.startsWith(said) && !sentence.endsWith(':') && !sentence.endsWith('('), qPrintable(sentence));
    QVERIFY(!QFileInfo::exists(folder.filePath("p.render.png")));
    QVERIFY(!QFileInfo::exists(folder.filePath("p.render.json")));
  }

  // A render host that was never set, or set to nothing, is this machine: the render
  // runs here and the record says so.
  void AnUnsetRenderHostIsThisMachine_data() {
    QTest::addColumn<bool>("configWritten");
    QTest::newRow("no config.yaml") << false;
    QTest::newRow("render.host set to nothing") << true;
  }
  void AnUnsetRenderHostIsThisMachine() {
    QFETCH(bool, configWritten);
    QTemporaryDir folder;
    QTemporaryDir data;
    Env env;
    env.Set("KESK_HOME", data.path().toUtf8());
    if (configWritten)
      QVERIFY(RenderTestWrite(data.filePath("config.yaml"), "privacy: local\nrender.host: \n"));
    QVERIFY(RenderTestKit::WriteCubeStl(folder.filePath("p.stl")));
    const QJsonObject spec{
        {"name", "p"}, {"of", "p.stl"}, {"resolution", QJsonArray{32, 32}}, {"samples", 1}};
    QVERIFY(RenderTestWrite(folder.filePath("p.renderspec.json"), QJsonDocument(spec).toJson()));
    const EngineReply reply = RenderTestRun(folder.path(), {"render", "p.renderspec.json", "--json"});
    QVERIFY2(reply.exitCode == 0, qPrintable(reply.err));
    RenderFacts facts;
    QString why;
    QVERIFY2(ReadRenderRecord(reply.json.object(), facts, why), qPrintable(why));
    QCOMPARE(facts.ranOnWhere, QString("local"));
    QCOMPARE(facts.ranOnSaid, QString("this machine"));
    QVERIFY(!facts.ranOnFromGiven);
    QVERIFY(QFileInfo(folder.filePath("p.render.png")).isFile());
  }

  // Blender runs on the processors the engine is given, not on every one the machine
  // has, and the record says how many; what it keeps of the picture carries no stamp of
  // the run (date, time, length, scratch file), so the same spec gives the same bytes
  // on one processor or on two, as the record's sameImageWhen says.
  void TheSameSpecGivesTheSameBytesOnTheProcessorsGiven() {
    cpu_set_t mine;
    CPU_ZERO(&mine);
    if (sched_getaffinity(0, sizeof(mine), &mine) != 0 || CPU_COUNT(&mine) < 2)
      QSKIP("needs two processors to hand the engine one or two");
    QTemporaryDir folder;
    QVERIFY(RenderTestKit::WriteCubeStl(folder.filePath("p.stl")));
    const QJsonObject spec{
        {"name", "p"}, {"of", "p.stl"}, {"resolution", QJsonArray{48, 32}}, {"samples", 4}};
    QVERIFY(RenderTestWrite(folder.filePath("p.renderspec.json"), QJsonDocument(spec).toJson()));
    QByteArray first;
    QString firstSha;
    for (const int processors : {2, 1}) {
      QString why;
      const QJsonObject record = RenderTestOnProcessors(folder.path(), processors, why);
      QVERIFY2(!record.isEmpty(), qPrintable(why));
      RenderFacts facts;
      QVERIFY2(ReadRenderRecord(record, facts, why), qPrintable(why));
      QVERIFY(facts.threadsGiven);
      QCOMPARE(facts.threads, processors);
      QFile picture(folder.filePath("p.render.png"));
      QVERIFY(picture.open(QIODevice::ReadOnly));
      const QByteArray png = picture.readAll();
      QCOMPARE(facts.imageSha256, RenderTestSha(picture.fileName()));
      QCOMPARE(facts.bytes, qint64(png.size()));
      const QList<QByteArray> chunks = RenderTestPngChunks(png);
      QVERIFY(!chunks.isEmpty());
      QCOMPARE(chunks.first(), QByteArray("IHDR"));
      QCOMPARE(chunks.last(), QByteArray("IEND"));
      for (const char* type : {"tEXt", "zTXt", "iTXt", "tIME"}) QVERIFY2(!chunks.contains(type), type);
      QCOMPARE(QImage::fromData(png).size(), QSize(48, 32));
      if (first.isEmpty()) {
        first = png;
        firstSha = facts.imageSha256;
      } else {
        QCOMPARE(facts.imageSha256, firstSha);
        QVERIFY(png == first);
      }
    }
  }

  // Blender runs in a process group of its own and ends when the engine ends, whatever
  // ends the engine.
  void BlenderEndsWithTheEngine() {
    QTemporaryDir folder;
    QVERIFY(RenderTestKit::WriteCubeStl(folder.filePath("p.stl")));
    // Far more samples than the test waits for.
    const QJsonObject spec{{"name", "p"}, {"of", "p.stl"}, {"resolution", QJsonArray{400, 300}}, {"samples", 1000000}};
    QVERIFY(RenderTestWrite(folder.filePath("p.renderspec.json"), QJsonDocument(spec).toJson()));
    const QByteArray mark = "KESK_RENDER_TEST_MARK=" + QByteArray::number(QCoreApplication::applicationPid());
    QProcess engine;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KESK_RENDER_TEST_MARK", QString::number(QCoreApplication::applicationPid()));
    engine.setProcessEnvironment(environment);
    engine.setWorkingDirectory(folder.path());
    engine.start(Engine::Locate(), {"render", "p.renderspec.json", "--json", "--host", "local"});
    QVERIFY(engine.waitForStarted());
    // The engine and Blender.
    QTRY_COMPARE_WITH_TIMEOUT(Marked(mark).size(), 2, 60000);
    QList<qint64> blender = Marked(mark);
    blender.removeAll(engine.processId());
    QCOMPARE(blender.size(), 1);
    QFile stat(QString("/proc/%1/stat").arg(blender.first()));
    QVERIFY(stat.open(QIODevice::ReadOnly));
    // After the name: state, parent, process group.
    const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
    QCOMPARE(fields.value(1).toLongLong(), engine.processId());
    QCOMPARE(fields.value(2).toLongLong(), blender.first());
    ::kill(pid_t(engine.processId()), SIGTERM);
    QVERIFY(engine.waitForFinished());
    QTRY_VERIFY_WITH_TIMEOUT(Gone(blender.first()), 30000);
  }

  void cleanup() {
    // A Blender this test left would render for hours.
    for (const qint64 pid : Marked("KESK_RENDER_TEST_MARK=" + QByteArray::number(QCoreApplication::applicationPid())))
      ::kill(pid_t(pid), SIGKILL);
  }

  // Each step is Blender's modifier on the mesh: a 10 mm cube of 12 triangles and
  // 1000 mm3 comes out with the triangles and volume that step makes.
  void AMeshEditIsBlendersModifier_data() {
    QTest::addColumn<QJsonObject>("op");
    QTest::addColumn<int>("triangles");  // after the step; 0: more than the cube had
    QTest::addColumn<double>("lowMm3");
    QTest::addColumn<double>("highMm3");
    QTest::newRow("decimate to half") << QJsonObject{{"op", "decimate"}, {"ratio", 0.5}} << 6 << 1.0 << 999.0;
    QTest::newRow("subdivide, simple, twice")
        << QJsonObject{{"op", "subdivide"}, {"levels", 2}, {"kind", "simple"}} << 0 << 999.999 << 1000.001;
    QTest::newRow("a corner cut away")
        << QJsonObject{{"op", "boolean"}, {"operation", "difference"}, {"with", "tool.stl"},
                       {"atMm", QJsonArray{5, 5, 5}}}
        << 0 << 874.999 << 875.001;
    QTest::newRow("remeshed in 1 mm voxels") << QJsonObject{{"op", "remesh"}, {"voxelMm", 1}} << 0 << 900.0 << 1100.0;
    QTest::newRow("smoothed") << QJsonObject{{"op", "smooth"}, {"factor", 0.5}, {"iterations", 5}} << 12 << 1.0
                              << 999.0;
  }
  void AMeshEditIsBlendersModifier() {
    QFETCH(QJsonObject, op);
    QFETCH(int, triangles);
    QFETCH(double, lowMm3);
    QFETCH(double, highMm3);
    QTemporaryDir folder;
    QVERIFY(RenderTestKit::WriteCubeStl(folder.filePath("cube.stl")));
    QVERIFY(RenderTestKit::WriteCubeStl(folder.filePath("tool.stl")));
    const QJsonObject spec{{"name", "cube"}, {"of", "cube.stl"}, {"ops", QJsonArray{op}}};
    QVERIFY(RenderTestWrite(folder.filePath("cube.meshspec.json"), QJsonDocument(spec).toJson()));
    const EngineReply reply = RenderTestRun(folder.path(), {"mesh", "cube.meshspec.json", "--json"});
    QVERIFY2(reply.exitCode == 0, qPrintable(reply.err));
    QCOMPARE(reply.err.trimmed(), QString("step 1 of 1: %1").arg(op.value("op").toString()));
    MeshEditFacts facts;
    QString why;
    QVERIFY2(ReadMeshEditRecord(reply.json.object(), facts, why), qPrintable(why));
    QVERIFY2(facts.engine.startsWith("Blender "), qPrintable(facts.engine));
    QCOMPARE(facts.before.triangles, 12);
    QCOMPARE(facts.before.volumeMm3, 1000.0);
    QCOMPARE(facts.steps.size(), 1);
    const MeshReadingRow& after = facts.steps.first().after;
    if (triangles > 0)
      QCOMPARE(after.triangles, triangles);
    else
      QVERIFY2(after.triangles > 12, qPrintable(QString::number(after.triangles)));
    QVERIFY2(after.volumeMm3 >= lowMm3 && after.volumeMm3 <= highMm3, qPrintable(QString::number(after.volumeMm3)));
    QVERIFY(after.closed);
    QCOMPARE(facts.after.triangles, after.triangles);
    // The file written is the mesh Blender made, as the engine reads it back.
    QCOMPARE(facts.readBack.triangles, after.triangles);
    QVERIFY(std::abs(facts.readBack.volumeMm3 - after.volumeMm3) < 1e-3 * after.volumeMm3);
    QCOMPARE(facts.outputSha256, RenderTestSha(folder.filePath("cube.mesh.stl")));
    QVERIFY(facts.outputSha256 != facts.ofSha256);
    QCOMPARE(facts.ChecksHeld(), facts.ChecksTotal());
  }

  // A mesh edit Blender cannot do is refused in words that say why, and writes no mesh.
  void AMeshEditBlenderCannotDoIsRefused_data() {
    QTest::addColumn<QByteArray>("missing");
    QTest::addColumn<QByteArray>("stl");
    QTest::addColumn<QString>("said");  // how the refusal begins
    QTest::newRow("no Blender here") << QByteArray("missing") << QByteArray("cube")
                                     << "Blender is not installed on this machine, so the mesh edit cannot run: ";
    QTest::newRow("an STL Blender cannot read")
        << QByteArray() << QByteArray("solid p\nendsolid p\n")
        << "Blender could not edit cube.stl: Blender's STL importer could not read cube.stl: ";
  }
  void AMeshEditBlenderCannotDoIsRefused() {
    QFETCH(QByteArray, missing);
    QFETCH(QByteArray, stl);
    QFETCH(QString, said);
    QTemporaryDir folder;
    Env env;
    if (!missing.isEmpty()) env.Set("KESK_STANDIN_BLENDER", missing);
    if (stl == "cube")
      QVERIFY(RenderTestKit::WriteCubeStl(folder.filePath("cube.stl")));
    else
      QVERIFY(RenderTestWrite(folder.filePath("cube.stl"), stl));
    const QJsonObject spec{
        {"name", "cube"}, {"of", "cube.stl"}, {"ops", QJsonArray{QJsonObject{{"op", "decimate"}, {"ratio", 0.5}}}}};
    QVERIFY(RenderTestWrite(folder.filePath("cube.meshspec.json"), QJsonDocument(spec).toJson()));
    const EngineReply reply = RenderTestRun(folder.path(), {"mesh", "cube.meshspec.json", "--json"});
    QVERIFY(reply.ran);
    QVERIFY(reply.exitCode != 0);
    const QString sentence = reply.err.trimmed().split('\n').last();
    QVERIFY2(sentence.startsWith(said) && sentence.size() > said.size(), qPrintable(sentence));
    QVERIFY(!QFileInfo::exists(folder.filePath("cube.mesh.stl")));
    QVERIFY(!QFileInfo::exists(folder.filePath("cube.meshedit.json")));
  }
};

KESK_TEST(StandinRenderTest)
#include "StandinRenderTest.moc"
