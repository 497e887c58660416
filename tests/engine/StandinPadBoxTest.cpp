#include "EngineTestSupport.h"
#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace EngineTestSupport;

namespace {

// A closed rectangle from (u0, v0) to (u1, v1) in the window's sketch entities.
QJsonArray PadBoxRectangle(double u0, double v0, double u1, double v1) {
  const auto line = [](int id, double a, double b, double c, double d) {
    return QJsonObject{
        {"id", id}, {"kind", "line"}, {"fromMm", QJsonArray{a, b}}, {"toMm", QJsonArray{c, d}}};
  };
  return QJsonArray{line(1, u0, v0, u1, v0), line(2, u1, v0, u1, v1), line(3, u1, v1, u0, v1),
                    line(4, u0, v1, u0, v0)};
}

// The part session runs in the project root; the test's folder is that for its length.
class PadBoxRoot {
 public:
  explicit PadBoxRoot(const QString& folder) : before(Engine::ProjectRoot()) {
    Engine::SetProjectRoot(folder);
  }
  ~PadBoxRoot() { Engine::SetProjectRoot(before); }
  PadBoxRoot(const PadBoxRoot&) = delete;
  PadBoxRoot& operator=(const PadBoxRoot&) = delete;

 private:
  QString before;
};

bool PadBoxWrite(const QString& path, const QJsonObject& object) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(object).toJson()) > 0;
}

QJsonArray PadBoxNumbers(double a, double b, double c) {
  return QJsonArray{a, b, c};
}

}  // namespace

// The stand-in's part session measures a pad as the box of its profile, standing where
// the profile lies and running along the profile's plane as the pad says.
class StandinPadBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void PadStandsOnItsProfile_data() {
    QTest::addColumn<QJsonObject>("solid");
    QTest::addColumn<QJsonArray>("low");
    QTest::addColumn<QJsonArray>("size");
    const QJsonObject xy{{"plane", "XY"}, {"entities", PadBoxRectangle(10, 5, 50, 25)}};
    const QJsonObject pad{{"kind", "pad"}, {"sketch", xy}, {"heightMm", 8}};
    QTest::newRow("away from the origin") << pad << PadBoxNumbers(10, 5, 0) << PadBoxNumbers(40, 20, 8);
    QJsonObject reversed = pad;
    reversed.insert("direction", "reverse");
    QTest::newRow("reversed") << reversed << PadBoxNumbers(10, 5, -8) << PadBoxNumbers(40, 20, 8);
    QJsonObject symmetric = pad;
    symmetric.insert("symmetric", true);
    QTest::newRow("symmetric") << symmetric << PadBoxNumbers(10, 5, -4) << PadBoxNumbers(40, 20, 8);
    // XZ draws u along x and v along z, looking down -y; YZ draws u along -z and v along y.
    QJsonObject xz = pad;
    xz.insert("sketch", QJsonObject{{"plane", "XZ"}, {"entities", PadBoxRectangle(10, 5, 50, 25)}});
    QTest::newRow("XZ plane") << xz << PadBoxNumbers(10, -8, 5) << PadBoxNumbers(40, 8, 20);
    QJsonObject yz = pad;
    yz.insert("sketch", QJsonObject{{"plane", "YZ"}, {"entities", PadBoxRectangle(10, 5, 50, 25)}});
    QTest::newRow("YZ plane") << yz << PadBoxNumbers(0, 5, -50) << PadBoxNumbers(8, 20, 40);
    const QJsonObject onFace{
        {"kind", "pad"},
        {"heightMm", 4},
        {"sketch", QJsonObject{{"plane", QJsonObject{{"originMm", PadBoxNumbers(0, 0, 10)},
                                                     {"normal", PadBoxNumbers(0, 0, 1)},
                                                     {"xDir", PadBoxNumbers(1, 0, 0)}}},
                               {"entities", QJsonArray{QJsonObject{{"id", 1},
                                                                   {"kind", "circle"},
                                                                   {"centreMm", QJsonArray{5, 5}},
                                                                   {"radiusMm", 5}}}}}}};
    QTest::newRow("on a face's plane") << onFace << PadBoxNumbers(0, 0, 10) << PadBoxNumbers(10, 10, 4);
    // A join spans both its shapes; a feature on a shape, or a cut from it, keeps its box.
    const QJsonObject onTop{{"kind", "pad"},
                            {"heightMm", 4},
                            {"sketch", QJsonObject{{"plane", QJsonObject{{"originMm", PadBoxNumbers(0, 0, 8)},
                                                                         {"normal", PadBoxNumbers(0, 0, 1)},
                                                                         {"xDir", PadBoxNumbers(1, 0, 0)}}},
                                                   {"entities", PadBoxRectangle(20, 10, 30, 15)}}}};
    QTest::newRow("a join of two pads") << QJsonObject{{"kind", "fuse"}, {"a", pad}, {"b", onTop}}
                                        << PadBoxNumbers(10, 5, 0) << PadBoxNumbers(40, 20, 12);
    const QJsonObject cut{{"kind", "cut"},
                          {"a", pad},
                          {"b", QJsonObject{{"kind", "box"}, {"sizeMm", PadBoxNumbers(100, 100, 100)}}}};
    QTest::newRow("a fillet of a cut") << QJsonObject{{"kind", "fillet"}, {"radiusMm", 1}, {"of", cut}}
                                       << PadBoxNumbers(10, 5, 0) << PadBoxNumbers(40, 20, 8);
    // The sketch file the window saved beside the part: 40 mm square, extruded 8 mm.
    const QJsonObject named{{"kind", "pad"}, {"sketch", "Sketch1.sketch.json"}, {"heightMm", 8}};
    QTest::newRow("a sketch named as a file") << named << PadBoxNumbers(0, 0, 0) << PadBoxNumbers(40, 40, 8);
    // A file outside the part's folder is not read: the pad measures as no profile.
    QJsonObject outside = named;
    outside.insert("sketch", "../outside.sketch.json");
    QTest::newRow("a sketch file outside the folder")
        << outside << PadBoxNumbers(0, 0, 0) << PadBoxNumbers(1, 1, 1);
  }
  void PadStandsOnItsProfile() {
    QFETCH(QJsonObject, solid);
    QFETCH(QJsonArray, low);
    QFETCH(QJsonArray, size);
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkdir("part"));
    const QString folder = top.filePath("part");
    const QJsonObject file{{"name", "Sketch1"},
                           {"plane", "XY"},
                           {"entities", PadBoxRectangle(0, 0, 40, 40)},
                           {"constraints", QJsonArray{}}};
    QVERIFY(PadBoxWrite(QDir(folder).filePath("Sketch1.sketch.json"), file));
    QVERIFY(PadBoxWrite(top.filePath("outside.sketch.json"), file));
    PadBoxRoot root(folder);
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    const EngineSession::Answer load = AskAndWait(
        session, QJsonObject{{"op", "part.load"}, {"spec", QJsonObject{{"name", "p"}, {"solid", solid}}}});
    QVERIFY2(load.done, qPrintable(load.reason));
    const QJsonObject measured = load.answer.value("measured").toObject();
    QCOMPARE(measured.value("sizeMm").toArray(), size);
    QJsonArray centre;
    for (int i = 0; i < 3; ++i) centre.append(low.at(i).toDouble() + size.at(i).toDouble() / 2);
    QCOMPARE(measured.value("centreOfMassMm").toArray(), centre);
    // The top face (+Z, the sixth) stands on the box's top.
    const EngineSession::Answer shapes = AskAndWait(session, Op("part.subshapes"));
    QVERIFY2(shapes.done, qPrintable(shapes.reason));
    QJsonArray top6;
    for (const QJsonValue& shape : shapes.answer.value("listed").toArray())
      if (shape.toObject().value("kind") == "face" && shape.toObject().value("index").toInt() == 6)
        top6 = shape.toObject().value("centreMm").toArray();
    QCOMPARE(top6, (QJsonArray{centre.at(0), centre.at(1), low.at(2).toDouble() + size.at(2).toDouble()}));
  }

  // cad build of a part whose pad names its sketch file records the box of that sketch,
  // where it lies.
  void BuildOfAPadOnASketchFile() {
    QTemporaryDir folder;
    QVERIFY(PadBoxWrite(
        folder.filePath("Sketch1.sketch.json"),
        QJsonObject{{"name", "Sketch1"}, {"plane", "XY"}, {"entities", PadBoxRectangle(5, 0, 45, 40)}}));
    QVERIFY(PadBoxWrite(
        folder.filePath("bracket.cadspec.json"),
        QJsonObject{
            {"name", "bracket"},
            {"solid", QJsonObject{{"kind", "pad"}, {"sketch", "Sketch1.sketch.json"}, {"heightMm", 8}}}}));
    QObject owner;
    Replies replies;
    Engine::RunJsonAsyncIn(&owner, folder.path(), {"cad", "build", "bracket.cadspec.json"}, replies.Catch(),
                           20000);
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 1, 20000);
    const EngineReply& reply = replies.got.first();
    QVERIFY2(reply.exitCode == 0, qPrintable(reply.sentence()));
    const QJsonObject measured = reply.json.object().value("measured").toObject();
    QCOMPARE(measured.value("sizeMm").toArray(), PadBoxNumbers(40, 40, 8));
    QCOMPARE(measured.value("centreOfMassMm").toArray(), PadBoxNumbers(25, 20, 4));
  }
};

KESK_TEST(StandinPadBoxTest)

#include "StandinPadBoxTest.moc"
