#include "EngineTestSupport.h"
#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>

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
    // The centre of mass, where it is not the middle of the box.
    QTest::addColumn<QJsonArray>("mass");
    const QJsonObject xy{{"plane", "XY"}, {"entities", PadBoxRectangle(10, 5, 50, 25)}};
    const QJsonObject pad{{"kind", "pad"}, {"sketch", xy}, {"heightMm", 8}};
    QTest::newRow("away from the origin") << pad << PadBoxNumbers(10, 5, 0) << PadBoxNumbers(40, 20, 8) << QJsonArray();
    QJsonObject reversed = pad;
    reversed.insert("direction", "reverse");
    QTest::newRow("reversed") << reversed << PadBoxNumbers(10, 5, -8) << PadBoxNumbers(40, 20, 8) << QJsonArray();
    QJsonObject symmetric = pad;
    symmetric.insert("symmetric", true);
    QTest::newRow("symmetric") << symmetric << PadBoxNumbers(10, 5, -4) << PadBoxNumbers(40, 20, 8) << QJsonArray();
    // XZ draws u along x and v along z, looking down -y; YZ draws u along -z and v along y.
    QJsonObject xz = pad;
    xz.insert("sketch", QJsonObject{{"plane", "XZ"}, {"entities", PadBoxRectangle(10, 5, 50, 25)}});
    QTest::newRow("XZ plane") << xz << PadBoxNumbers(10, -8, 5) << PadBoxNumbers(40, 8, 20) << QJsonArray();
    QJsonObject yz = pad;
    yz.insert("sketch", QJsonObject{{"plane", "YZ"}, {"entities", PadBoxRectangle(10, 5, 50, 25)}});
    QTest::newRow("YZ plane") << yz << PadBoxNumbers(0, 5, -50) << PadBoxNumbers(8, 20, 40) << QJsonArray();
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
    QTest::newRow("on a face's plane") << onFace << PadBoxNumbers(0, 0, 10) << PadBoxNumbers(10, 10, 4) << QJsonArray();
    // A join spans both its shapes; a feature on a shape, or a cut from it, keeps its box.
    const QJsonObject onTop{{"kind", "pad"},
                            {"heightMm", 4},
                            {"sketch", QJsonObject{{"plane", QJsonObject{{"originMm", PadBoxNumbers(0, 0, 8)},
                                                                         {"normal", PadBoxNumbers(0, 0, 1)},
                                                                         {"xDir", PadBoxNumbers(1, 0, 0)}}},
                                                   {"entities", PadBoxRectangle(20, 10, 40, 20)}}}};
    // Its centre of mass is that of 6400 mm3 about z 4 and 800 mm3 about z 10.
    QTest::newRow("a join of two pads") << QJsonObject{{"kind", "fuse"}, {"a", pad}, {"b", onTop}}
                                        << PadBoxNumbers(10, 5, 0) << PadBoxNumbers(40, 20, 12)
                                        << PadBoxNumbers(30, 15, (6400.0 * 4 + 800.0 * 10) / 7200);
    // A square hole cut through the middle and every upright edge rounded: the box and
    // the centre stay.
    const QJsonObject cut{{"kind", "cut"},
                          {"a", pad},
                          {"b", QJsonObject{{"kind", "box"},
                                            {"sizeMm", PadBoxNumbers(4, 4, 8)},
                                            {"atMm", PadBoxNumbers(28, 13, 0)}}}};
    QTest::newRow("a fillet of a cut")
        << QJsonObject{{"kind", "fillet"}, {"radiusMm", 1}, {"minEdgeMm", 7.9}, {"maxEdgeMm", 8.1}, {"of", cut}}
        << PadBoxNumbers(10, 5, 0) << PadBoxNumbers(40, 20, 8) << QJsonArray();
    // The sketch file the window saved beside the part: 40 mm square, extruded 8 mm.
    const QJsonObject named{{"kind", "pad"}, {"sketch", "Sketch1.sketch.json"}, {"heightMm", 8}};
    QTest::newRow("a sketch named as a file") << named << PadBoxNumbers(0, 0, 0) << PadBoxNumbers(40, 40, 8) << QJsonArray();
  }
  void PadStandsOnItsProfile() {
    QFETCH(QJsonObject, solid);
    QFETCH(QJsonArray, low);
    QFETCH(QJsonArray, size);
    QFETCH(QJsonArray, mass);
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
    const QJsonArray massAt = measured.value("centreOfMassMm").toArray();
    if (mass.isEmpty()) mass = centre;
    for (int i = 0; i < 3; ++i)
      QVERIFY2(std::fabs(massAt.at(i).toDouble() - mass.at(i).toDouble()) < 1e-9,
               qPrintable(QJsonDocument(massAt).toJson(QJsonDocument::Compact)));
    // The highest face that looks along +z stands on the box's top, in its middle.
    const EngineSession::Answer shapes = AskAndWait(session, Op("part.subshapes"));
    QVERIFY2(shapes.done, qPrintable(shapes.reason));
    QJsonArray highest;
    for (const QJsonValue& shape : shapes.answer.value("listed").toArray()) {
      const QJsonObject face = shape.toObject();
      if (face.value("kind") != "face" || face.value("axis").toArray() != PadBoxNumbers(0, 0, 1)) continue;
      if (highest.isEmpty() || face.value("centreMm").toArray().at(2).toDouble() > highest.at(2).toDouble())
        highest = face.value("centreMm").toArray();
    }
    QCOMPARE(highest, (QJsonArray{centre.at(0), centre.at(1), low.at(2).toDouble() + size.at(2).toDouble()}));
  }

  // A pad whose profile cannot be read, or whose node the stand-in does not build, is
  // refused with the reason, never measured as a stand-in box.
  void UnbuiltSolidIsRefused_data() {
    QTest::addColumn<QJsonObject>("solid");
    QTest::addColumn<QString>("said");
    QTest::newRow("a sketch file outside the folder")
        << QJsonObject{{"kind", "pad"}, {"sketch", "../outside.sketch.json"}, {"heightMm", 8}}
        << "the sketch ../outside.sketch.json is not a sketch file in the part's folder";
    QTest::newRow("an open profile")
        << QJsonObject{{"kind", "pad"},
                       {"heightMm", 8},
                       {"sketch", QJsonObject{{"plane", "XY"},
                                              {"entities", QJsonArray{PadBoxRectangle(0, 0, 10, 10).at(0),
                                                                      PadBoxRectangle(0, 0, 10, 10).at(1)}}}}}
        << "the sketch holds no closed profile to extrude";
    QTest::newRow("a kind not built")
        << QJsonObject{{"kind", "wrap"}, {"of", QJsonObject{{"kind", "box"}, {"sizeMm", PadBoxNumbers(1, 1, 1)}}}}
        << "the stand-in does not build the kind \"wrap\"";
  }
  void UnbuiltSolidIsRefused() {
    QFETCH(QJsonObject, solid);
    QFETCH(QString, said);
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkdir("part"));
    QVERIFY(PadBoxWrite(top.filePath("outside.sketch.json"),
                        QJsonObject{{"name", "outside"}, {"plane", "XY"}, {"entities", PadBoxRectangle(0, 0, 40, 40)}}));
    PadBoxRoot root(top.filePath("part"));
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    const EngineSession::Answer load = AskAndWait(
        session, QJsonObject{{"op", "part.load"}, {"spec", QJsonObject{{"name", "p"}, {"solid", solid}}}});
    QVERIFY(!load.done);
    QCOMPARE(load.reason, said);
  }

  // An edit that leaves a part that does not build is refused with the kernel's reason,
  // and the part in hand and its history stay as they were.
  void UnbuiltEditIsRefused_data() {
    QTest::addColumn<QJsonObject>("edit");
    QTest::addColumn<QString>("said");
    QTest::newRow("a size set below 0")
        << QJsonObject{{"op", "part.set"}, {"address", "solid.sizeMm[1]"}, {"value", "-5"}}
        << "a box needs three sizes above 0 mm";
    QTest::newRow("a node wrapped in a kind not built")
        << QJsonObject{{"op", "part.node"},
                       {"how", "wrap"},
                       {"address", "solid"},
                       {"node", QJsonObject{{"kind", "wrap"}, {"of", QJsonObject{{"kind", "$here"}}}}}}
        << "the stand-in does not build the kind \"wrap\"";
    QTest::newRow("a parameter set below 0")
        << QJsonObject{{"op", "part.param"}, {"how", "set"}, {"name", "width"}, {"value", -5}}
        << "a box needs three sizes above 0 mm";
  }
  void UnbuiltEditIsRefused() {
    QFETCH(QJsonObject, edit);
    QFETCH(QString, said);
    QTemporaryDir folder;
    PadBoxRoot root(folder.path());
    const QJsonObject spec{{"name", "b"},
                           {"parameters", QJsonObject{{"width", 20}}},
                           {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{"$width", 10, 5}}}}};
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    QVERIFY(AskAndWait(session, QJsonObject{{"op", "part.load"}, {"spec", spec}}).done);
    const EngineSession::Answer refused = AskAndWait(session, edit);
    QVERIFY(!refused.done);
    QCOMPARE(refused.reason, said);
    QCOMPARE(AskAndWait(session, Op("part.spec")).answer.value("spec").toObject(), spec);
    QVERIFY(!AskAndWait(session, Op("part.undo")).done);
    const EngineSession::Answer kept =
        AskAndWait(session, QJsonObject{{"op", "part.set"}, {"address", "name"}, {"value", "b"}});
    QVERIFY2(kept.done, qPrintable(kept.reason));
    QCOMPARE(kept.answer.value("measured").toObject().value("volumeMm3").toDouble(), 1000.0);
  }

  // The hole of a plate, picked on the part session, measures as its circle: its radius,
  // and its distance to the long side it stands 14 mm from.
  void HoleOfAPlateMeasures() {
    QTemporaryDir folder;
    PadBoxRoot root(folder.path());
    QJsonArray entities = PadBoxRectangle(0, 0, 70, 28);
    entities.append(QJsonObject{{"id", 5}, {"kind", "circle"}, {"centreMm", QJsonArray{35, 14}}, {"radiusMm", 10}});
    const QJsonObject pad{{"kind", "pad"},
                          {"heightMm", 15},
                          {"sketch", QJsonObject{{"plane", "XY"}, {"entities", entities}}}};
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    const EngineSession::Answer load = AskAndWait(
        session, QJsonObject{{"op", "part.load"}, {"spec", QJsonObject{{"name", "plate"}, {"solid", pad}}}});
    QVERIFY2(load.done, qPrintable(load.reason));
    QString hole, side;
    for (const QJsonValue& shape : AskAndWait(session, Op("part.subshapes")).answer.value("listed").toArray()) {
      const QJsonObject face = shape.toObject();
      if (face.value("kind") != "face") continue;
      if (face.value("geometry") == "Cylinder") hole = face.value("token").toString();
      if (face.value("axis").toArray() == PadBoxNumbers(0, -1, 0)) side = face.value("token").toString();
    }
    QVERIFY(!hole.isEmpty() && !side.isEmpty());
    const EngineSession::Answer radius =
        AskAndWait(session, QJsonObject{{"op", "part.measure"}, {"what", "radius"}, {"a", hole}});
    QVERIFY2(radius.done, qPrintable(radius.reason));
    QVERIFY(std::fabs(radius.answer.value("value").toDouble() - 10) < 1e-9);
    const EngineSession::Answer apart =
        AskAndWait(session, QJsonObject{{"op", "part.measure"}, {"what", "distance"}, {"a", hole}, {"b", side}});
    QVERIFY2(apart.done, qPrintable(apart.reason));
    QVERIFY(std::fabs(apart.answer.value("value").toDouble() - 4) < 1e-6);
  }

  // cad export writes the plate's own solid in each format: the STL encloses the plate
  // less its hole (to within the tessellation), the others are the kernel's own files.
  void ExportWritesThePlate_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("begins");
    QTest::newRow("stl") << "stl" << QByteArray();
    QTest::newRow("obj") << "obj" << QByteArray("# kesk stand-in\nv ");
    QTest::newRow("step") << "step" << QByteArray("ISO-10303-21;");
    QTest::newRow("brep") << "brep" << QByteArray("DBRep_DrawableShape");
    QTest::newRow("iges") << "iges" << QByteArray("                                                                        S0000001");
  }
  void ExportWritesThePlate() {
    QFETCH(QString, format);
    QFETCH(QByteArray, begins);
    QTemporaryDir folder;
    QJsonArray entities = PadBoxRectangle(0, 0, 70, 28);
    entities.append(QJsonObject{{"id", 5}, {"kind", "circle"}, {"centreMm", QJsonArray{35, 14}}, {"radiusMm", 10}});
    QVERIFY(PadBoxWrite(folder.filePath("plate.json"),
                        QJsonObject{{"name", "plate"},
                                    {"solid", QJsonObject{{"kind", "pad"},
                                                          {"heightMm", 15},
                                                          {"sketch", QJsonObject{{"entities", entities}}}}}}));
    QObject owner;
    Replies replies;
    Engine::RunJsonAsyncIn(&owner, folder.path(),
                           {"cad", "export", "plate.json", "--to", format, "--out", "plate." + format, "--force"},
                           replies.Catch(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 1, 20000);
    QVERIFY2(replies.got.first().exitCode == 0, qPrintable(replies.got.first().sentence()));
    QFile file(folder.filePath("plate." + format));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (!begins.isEmpty()) {
      QVERIFY2(bytes.startsWith(begins), bytes.left(100).constData());
      return;
    }
    // The volume the triangles enclose, summed as tetrahedra from the origin.
    quint32 count = 0;
    std::memcpy(&count, bytes.constData() + 80, 4);
    QCOMPARE(qsizetype(84 + 50 * qsizetype(count)), bytes.size());
    double volume = 0;
    for (quint32 t = 0; t < count; ++t) {
      float p[9];
      std::memcpy(p, bytes.constData() + 84 + 50 * t + 12, 36);
      volume += (p[0] * (p[4] * p[8] - p[5] * p[7]) - p[1] * (p[3] * p[8] - p[5] * p[6]) +
                 p[2] * (p[3] * p[7] - p[4] * p[6])) / 6;
    }
    const double exact = (70 * 28 - M_PI * 100) * 15;
    QVERIFY2(std::fabs(volume - exact) < exact * 1e-3, qPrintable(QString::number(volume)));
  }

  // A 4 mm square sketched on the top of a 20 mm cube, padded or pocketed 5 mm: the
  // square stands on that face and runs out of the cube or into it.
  void SketchOnAFaceStandsOnIt_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<double>("volume");
    QTest::addColumn<double>("high");
    QTest::newRow("pad") << "pad" << 8000.0 + 80 << 25.0;
    QTest::newRow("pocket") << "pocket" << 8000.0 - 80 << 20.0;
  }
  void SketchOnAFaceStandsOnIt() {
    QFETCH(QString, how);
    QFETCH(double, volume);
    QFETCH(double, high);
    QTemporaryDir folder;
    PadBoxRoot root(folder.path());
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    const QJsonObject cube{{"kind", "box"}, {"sizeMm", PadBoxNumbers(20, 20, 20)}};
    QVERIFY(AskAndWait(session, QJsonObject{{"op", "part.load"}, {"spec", QJsonObject{{"name", "c"}, {"solid", cube}}}})
                .done);
    QString top;
    for (const QJsonValue& shape : AskAndWait(session, Op("part.subshapes")).answer.value("listed").toArray())
      if (shape.toObject().value("kind") == "face" && shape.toObject().value("axis").toArray() == PadBoxNumbers(0, 0, 1))
        top = shape.toObject().value("token").toString();
    const QJsonObject open{{"op", "part.sketch"}, {"how", "open"}, {"face", top}, {"sketch", "S1"}};
    QVERIFY(AskAndWait(session, open).done);
    const QJsonObject cut{{"op", "part.sketch"},     {"how", how},
                          {"sketch", "S1"},          {"depthMm", 5},
                          {"entities", PadBoxRectangle(-2, -2, 2, 2)}};
    const EngineSession::Answer made = AskAndWait(session, cut);
    QVERIFY2(made.done, qPrintable(made.reason));
    const EngineSession::Answer measured =
        AskAndWait(session, QJsonObject{{"op", "part.set"}, {"address", "name"}, {"value", "c"}});
    QVERIFY2(measured.done, qPrintable(measured.reason));
    const QJsonObject facts = measured.answer.value("measured").toObject();
    QVERIFY2(std::fabs(facts.value("volumeMm3").toDouble() - volume) < 1e-6,
             qPrintable(QJsonDocument(facts).toJson(QJsonDocument::Compact)));
    QCOMPARE(facts.value("sizeMm").toArray(), PadBoxNumbers(20, 20, high));
  }

  // A plate drawn with a hole through it, built by cad build: the record measures the
  // plate less its hole.
  void BuildOfAPlateWithAHole() {
    QTemporaryDir folder;
    QJsonArray entities = PadBoxRectangle(0, 0, 70, 28);
    entities.append(QJsonObject{{"id", 5}, {"kind", "circle"}, {"centreMm", QJsonArray{35, 14}}, {"radiusMm", 10}});
    QVERIFY(PadBoxWrite(folder.filePath("Plate.sketch.json"),
                        QJsonObject{{"name", "Plate"}, {"plane", "XY"}, {"entities", entities}}));
    QVERIFY(PadBoxWrite(
        folder.filePath("plate.cadspec.json"),
        QJsonObject{{"name", "plate"},
                    {"solid", QJsonObject{{"kind", "pad"}, {"sketch", "Plate.sketch.json"}, {"heightMm", 15}}}}));
    QObject owner;
    Replies replies;
    Engine::RunJsonAsyncIn(&owner, folder.path(), {"cad", "build", "plate.cadspec.json"}, replies.Catch(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 1, 20000);
    const EngineReply& reply = replies.got.first();
    QVERIFY2(reply.exitCode == 0, qPrintable(reply.sentence()));
    const QJsonObject measured = reply.json.object().value("measured").toObject();
    const double top = 70 * 28 - M_PI * 100;
    QVERIFY(std::fabs(measured.value("volumeMm3").toDouble() - top * 15) < 1e-6);
    QVERIFY(std::fabs(measured.value("areaMm2").toDouble() - (2 * top + 2 * 98 * 15 + 2 * M_PI * 10 * 15)) < 1e-6);
    QCOMPARE(measured.value("centreOfMassMm").toArray(), PadBoxNumbers(35, 14, 7.5));
    // The STEP file written beside the record is one the kernel wrote, not a description.
    QFile step(folder.filePath("plate.step"));
    QVERIFY(step.open(QIODevice::ReadOnly));
    QVERIFY(step.readAll().contains("CYLINDRICAL_SURFACE"));
  }

  // cad faces of the plate's STEP lists the plate's own seven faces, the hole's a
  // cylinder of radius 10, with the tokens the part session gives the same faces, so
  // that a face picked on the part is found in the listing by its token; cad import
  // measures the same faces.
  void FacesOfAPlateAreItsOwn() {
    QTemporaryDir folder;
    PadBoxRoot root(folder.path());
    QJsonArray entities = PadBoxRectangle(0, 0, 70, 28);
    entities.append(QJsonObject{{"id", 5}, {"kind", "circle"}, {"centreMm", QJsonArray{35, 14}}, {"radiusMm", 10}});
    QVERIFY(PadBoxWrite(folder.filePath("Plate.sketch.json"),
                        QJsonObject{{"name", "Plate"}, {"plane", "XY"}, {"entities", entities}}));
    const QJsonObject spec{{"name", "plate"},
                           {"solid", QJsonObject{{"kind", "pad"}, {"sketch", "Plate.sketch.json"}, {"heightMm", 15}}}};
    QVERIFY(PadBoxWrite(folder.filePath("plate.cadspec.json"), spec));
    QObject owner;
    Replies replies;
    Engine::RunJsonAsyncIn(&owner, folder.path(), {"cad", "build", "plate.cadspec.json"}, replies.Catch(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 1, 20000);
    QVERIFY2(replies.got.first().exitCode == 0, qPrintable(replies.got.first().sentence()));
    Engine::RunJsonAsyncIn(&owner, folder.path(), {"cad", "faces", "--of", "plate.step"}, replies.Catch(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 2, 20000);
    QVERIFY2(replies.got.last().exitCode == 0, qPrintable(replies.got.last().sentence()));
    QStringList listed;
    int round = 0;
    for (const QJsonValue& value : replies.got.last().json.object().value("listed").toArray()) {
      const QJsonObject face = value.toObject();
      if (face.value("kind") != "face") continue;
      listed << face.value("token").toString();
      QCOMPARE(face.value("ref").toString(), QStringLiteral("Face%1").arg(listed.size()));
      if (face.value("geometry") != "Cylinder") continue;
      ++round;
      QCOMPARE(face.value("radiusMm").toDouble(), 10.0);
      QVERIFY(std::fabs(face.value("sizeMm").toDouble() - 2 * M_PI * 10 * 15) < 1e-6);
    }
    QCOMPARE(listed.size(), 7);
    QCOMPARE(round, 1);
    // The measuring reads the same solid: its faces, its volume, and on its -x side the
    // one listed face that lies there.
    Engine::RunJsonAsyncIn(&owner, folder.path(), {"cad", "import", "plate.step"}, replies.Catch(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 3, 20000);
    const QJsonObject measured = replies.got.last().json.object();
    QCOMPARE(measured.value("solids").toInt(), 1);
    QCOMPARE(measured.value("faces").toInt(), 7);
    QVERIFY(std::fabs(measured.value("volumeMm3").toDouble() - (70 * 28 - M_PI * 100) * 15) < 1e-6);
    const QJsonObject low = measured.value("sides").toArray().at(0).toObject();
    QCOMPARE(low.value("side").toString(), QString("-x"));
    QCOMPARE(low.value("faces").toArray(), QJsonArray{listed.at(1)});
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    QVERIFY(AskAndWait(session, QJsonObject{{"op", "part.load"}, {"spec", spec}}).done);
    QStringList own;
    for (const QJsonValue& shape : AskAndWait(session, Op("part.subshapes")).answer.value("listed").toArray())
      if (shape.toObject().value("kind") == "face") own << shape.toObject().value("token").toString();
    QCOMPARE(listed, own);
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
