#include "EngineTestSupport.h"
#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "partfacts/PartSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>

#include <cmath>
#include <cstring>
#include <vector>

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

// The plate 70 x 28 x 15 mm with a 20 mm hole through it at (35, 14), as a part spec.
QJsonObject PadBoxPlate() {
  QJsonArray entities = PadBoxRectangle(0, 0, 70, 28);
  entities.append(QJsonObject{{"id", 5}, {"kind", "circle"}, {"centreMm", QJsonArray{35, 14}}, {"radiusMm", 10}});
  return QJsonObject{
      {"name", "plate"},
      {"solid", QJsonObject{{"kind", "pad"}, {"heightMm", 15}, {"sketch", QJsonObject{{"entities", entities}}}}}};
}

// The entities of a DXF file, read pair by pair of group code and value: each as its
// layer, its kind and its figures (a line's ends in order), sorted.
QStringList PadBoxDxfEntities(const QByteArray& dxf) {
  const QList<QByteArray> lines = dxf.split('\n');
  QStringList entities;
  bool inside = false;
  QString kind;
  QMap<int, QStringList> values;
  const auto close = [&]() {
    if (kind.isEmpty()) return;
    const auto figure = [&values](int code) {
      return values.value(code).isEmpty() ? QStringLiteral("?") : values.value(code).first();
    };
    QString figures;
    if (kind == QLatin1String("LINE")) {
      QList<std::pair<double, double>> ends{{figure(10).toDouble(), figure(20).toDouble()},
                                            {figure(11).toDouble(), figure(21).toDouble()}};
      std::sort(ends.begin(), ends.end());
      figures = QStringLiteral("%1 %2 %3 %4").arg(ends[0].first).arg(ends[0].second).arg(ends[1].first).arg(ends[1].second);
    } else if (kind == QLatin1String("CIRCLE")) {
      figures = QStringList{figure(10), figure(20), figure(40)}.join(' ');
    } else if (kind == QLatin1String("ARC")) {
      figures = QStringList{figure(10), figure(20), figure(40), figure(50), figure(51)}.join(' ');
    }
    entities << figure(8) + ' ' + kind + ' ' + figures;
    kind.clear();
    values.clear();
  };
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
    const int code = lines[i].trimmed().toInt();
    const QString value = QString::fromLatin1(lines[i + 1].trimmed());
    if (code == 2 && value == QLatin1String("ENTITIES")) inside = true;
    if (!inside) continue;
    if (code == 0) {
      close();
      if (value == QLatin1String("ENDSEC")) inside = false;
      kind = value == QLatin1String("ENDSEC") ? QString() : value;
    } else {
      // Figures as numbers, so that 10 and 10.0 read alike; names as they are.
      values[code] << (code >= 10 && code < 60 ? QString::number(value.toDouble(), 'g', 9) : value);
    }
  }
  std::sort(entities.begin(), entities.end());
  return entities;
}

// Runs cad export of the spec in a folder of its own and gives the bytes it wrote.
QByteArray PadBoxExported(const QJsonObject& spec, const QStringList& more, QString& why) {
  QTemporaryDir folder;
  if (!PadBoxWrite(folder.filePath("part.json"), spec)) return {};
  QObject owner;
  Replies replies;
  Engine::RunJsonAsyncIn(&owner, folder.path(), QStringList{"cad", "export", "part.json", "--out", "out.bin"} + more,
                         replies.Catch(), 20000);
  if (!QTest::qWaitFor([&replies] { return !replies.got.isEmpty(); }, 20000)) return {};
  if (replies.got.first().exitCode != 0) {
    why = replies.got.first().sentence();
    return {};
  }
  QFile file(folder.filePath("out.bin"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    // The features the part counts: each node of a kind and each sketch, no sketch's lines.
    QTest::addColumn<int>("features");
    const QJsonObject xy{{"plane", "XY"}, {"entities", PadBoxRectangle(10, 5, 50, 25)}};
    const QJsonObject pad{{"kind", "pad"}, {"sketch", xy}, {"heightMm", 8}};
    QTest::newRow("away from the origin") << pad << PadBoxNumbers(10, 5, 0) << PadBoxNumbers(40, 20, 8) << QJsonArray() << 2;
    QJsonObject reversed = pad;
    reversed.insert("direction", "reverse");
    QTest::newRow("reversed") << reversed << PadBoxNumbers(10, 5, -8) << PadBoxNumbers(40, 20, 8) << QJsonArray() << 2;
    QJsonObject symmetric = pad;
    symmetric.insert("symmetric", true);
    QTest::newRow("symmetric") << symmetric << PadBoxNumbers(10, 5, -4) << PadBoxNumbers(40, 20, 8) << QJsonArray() << 2;
    // XZ draws u along x and v along z, looking down -y; YZ draws u along -z and v along y.
    QJsonObject xz = pad;
    xz.insert("sketch", QJsonObject{{"plane", "XZ"}, {"entities", PadBoxRectangle(10, 5, 50, 25)}});
    QTest::newRow("XZ plane") << xz << PadBoxNumbers(10, -8, 5) << PadBoxNumbers(40, 8, 20) << QJsonArray() << 2;
    QJsonObject yz = pad;
    yz.insert("sketch", QJsonObject{{"plane", "YZ"}, {"entities", PadBoxRectangle(10, 5, 50, 25)}});
    QTest::newRow("YZ plane") << yz << PadBoxNumbers(0, 5, -50) << PadBoxNumbers(8, 20, 40) << QJsonArray() << 2;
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
    QTest::newRow("on a face's plane") << onFace << PadBoxNumbers(0, 0, 10) << PadBoxNumbers(10, 10, 4) << QJsonArray() << 2;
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
                                        << PadBoxNumbers(30, 15, (6400.0 * 4 + 800.0 * 10) / 7200) << 5;
    // A square hole cut through the middle and every upright edge rounded: the box and
    // the centre stay.
    const QJsonObject cut{{"kind", "cut"},
                          {"a", pad},
                          {"b", QJsonObject{{"kind", "box"},
                                            {"sizeMm", PadBoxNumbers(4, 4, 8)},
                                            {"atMm", PadBoxNumbers(28, 13, 0)}}}};
    QTest::newRow("a fillet of a cut")
        << QJsonObject{{"kind", "fillet"}, {"radiusMm", 1}, {"minEdgeMm", 7.9}, {"maxEdgeMm", 8.1}, {"of", cut}}
        << PadBoxNumbers(10, 5, 0) << PadBoxNumbers(40, 20, 8) << QJsonArray() << 5;
    // The sketch file the window saved beside the part: 40 mm square, extruded 8 mm.
    const QJsonObject named{{"kind", "pad"}, {"sketch", "Sketch1.sketch.json"}, {"heightMm", 8}};
    QTest::newRow("a sketch named as a file") << named << PadBoxNumbers(0, 0, 0) << PadBoxNumbers(40, 40, 8) << QJsonArray() << 2;
  }
  void PadStandsOnItsProfile() {
    QFETCH(QJsonObject, solid);
    QFETCH(QJsonArray, low);
    QFETCH(QJsonArray, size);
    QFETCH(QJsonArray, mass);
    QFETCH(int, features);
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
    QCOMPARE(load.answer.value("nodes").toInt(), features);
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

  // A kind the list offers is one the part session builds: with its fields missing it is
  // refused for them, never as a kind the stand-in does not build.
  void EveryKindOfferedIsBuilt() {
    const EngineReply kinds = Engine::RunJson({"cad", "kinds"}, 60000);
    QVERIFY2(kinds.ran && kinds.json.isObject(), qPrintable(kinds.sentence()));
    const QJsonArray offered = kinds.json.object().value("kinds").toArray();
    QVERIFY(offered.size() > 5);
    QTemporaryDir folder;
    PadBoxRoot root(folder.path());
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    for (const QJsonValue& entry : offered) {
      const QString kind = entry.toObject().value("kind").toString();
      const EngineSession::Answer load = AskAndWait(
          session, QJsonObject{{"op", "part.load"}, {"spec", QJsonObject{{"name", "p"}, {"solid", QJsonObject{{"kind", kind}}}}}});
      QVERIFY2(load.reason != QString("the stand-in does not build the kind \"%1\"").arg(kind), qPrintable(kind));
    }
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
    // The volume the triangles enclose, summed as tetrahedra from the origin. Read from a
    // copy of its own: an optimising compiler takes the bytes for Qt's one-byte empty
    // array and refuses the reads past it.
    QVERIFY2(bytes.size() >= 84, "the STL is shorter than its header");
    const std::vector<char> raw(bytes.cbegin(), bytes.cend());
    quint32 count = 0;
    std::memcpy(&count, raw.data() + 80, 4);
    QCOMPARE(qsizetype(84 + 50 * qsizetype(count)), bytes.size());
    double volume = 0;
    for (quint32 t = 0; t < count; ++t) {
      float p[9];
      std::memcpy(p, raw.data() + 84 + 50 * std::size_t(t) + 12, 36);
      volume += (p[0] * (p[4] * p[8] - p[5] * p[7]) - p[1] * (p[3] * p[8] - p[5] * p[6]) +
                 p[2] * (p[3] * p[7] - p[4] * p[6])) / 6;
    }
    const double exact = (70 * 28 - M_PI * 100) * 15;
    QVERIFY2(std::fabs(volume - exact) < exact * 1e-3, qPrintable(QString::number(volume)));
  }

  // cad export of the plate as 3MF: a zip that any reader opens, whose model holds the
  // STL's triangles, each corner once, every edge met once each way (the mesh closed and
  // turned outward), enclosing what the plate less the polygon its hole's rim is
  // tessellated to holds.
  void ExportPacksThePlateAs3mf() {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) QSKIP("python3 is not installed, so there is no reader of zip files to open the 3MF with");
    QString why;
    const QByteArray package = PadBoxExported(PadBoxPlate(), {"--to", "3mf", "--force"}, why);
    QVERIFY2(!package.isEmpty(), qPrintable(why));
    const QByteArray stl = PadBoxExported(PadBoxPlate(), {"--to", "stl", "--force"}, why);
    QVERIFY2(stl.size() > 84, qPrintable(why));
    QTemporaryDir folder;
    QFile file(folder.filePath("plate.3mf"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(package) == package.size());
    file.close();
    QProcess unzip;
    unzip.start(python, {"-c",
                         "import sys, zipfile\n"
                         "z = zipfile.ZipFile(sys.argv[1])\n"
                         "assert z.testzip() is None, 'a file of the archive is off its CRC'\n"
                         "print(' '.join(sorted(z.namelist())))\n"
                         "sys.stdout.write(z.read('3D/3dmodel.model').decode())\n",
                         file.fileName()});
    QVERIFY(unzip.waitForFinished(20000));
    QVERIFY2(unzip.exitCode() == 0, unzip.readAllStandardError().constData());
    const QByteArray out = unzip.readAllStandardOutput();
    const qsizetype end = out.indexOf('\n');
    QCOMPARE(out.left(end), QByteArray("3D/3dmodel.model [Content_Types].xml _rels/.rels"));

    const QByteArray model = out.mid(end + 1);
    QXmlStreamReader xml(model);
    QList<std::array<double, 3>> nodes;
    QList<std::array<int, 3>> triangles;
    QString unit;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      const QXmlStreamAttributes a = xml.attributes();
      if (xml.name() == QLatin1String("model")) unit = a.value("unit").toString();
      if (xml.name() == QLatin1String("vertex"))
        nodes.append({a.value("x").toDouble(), a.value("y").toDouble(), a.value("z").toDouble()});
      if (xml.name() == QLatin1String("triangle"))
        triangles.append({a.value("v1").toInt(), a.value("v2").toInt(), a.value("v3").toInt()});
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(unit, QStringLiteral("millimeter"));
    quint32 count = 0;
    std::memcpy(&count, stl.constData() + 80, 4);
    QCOMPARE(qsizetype(triangles.size()), qsizetype(count));

    QMap<std::pair<int, int>, int> edges;
    double volume = 0;
    for (const std::array<int, 3>& t : triangles) {
      for (const int n : t) QVERIFY(n >= 0 && n < nodes.size());
      for (int k = 0; k < 3; ++k) ++edges[{t[k], t[(k + 1) % 3]}];
      const auto& p = nodes[t[0]];
      const auto& q = nodes[t[1]];
      const auto& r = nodes[t[2]];
      volume += (p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) +
                 p[2] * (q[0] * r[1] - q[1] * r[0])) / 6;
    }
    for (auto e = edges.cbegin(); e != edges.cend(); ++e) {
      QCOMPARE(e.value(), 1);
      QCOMPARE(edges.value({e.key().second, e.key().first}), 1);
    }
    // The rim on top, corner by corner round the hole's centre.
    QList<std::array<double, 2>> rim;
    for (const auto& n : nodes)
      if (n[2] == 15 && std::fabs(std::hypot(n[0] - 35, n[1] - 14) - 10) < 1e-6) rim.append({n[0] - 35, n[1] - 14});
    QVERIFY(rim.size() > 16);
    std::sort(rim.begin(), rim.end(), [](const auto& a, const auto& b) {
      return std::atan2(a[1], a[0]) < std::atan2(b[1], b[0]);
    });
    double twice = 0;
    for (qsizetype i = 0; i < rim.size(); ++i)
      twice += rim[i][0] * rim[(i + 1) % rim.size()][1] - rim[(i + 1) % rim.size()][0] * rim[i][1];
    const double tessellated = 15 * (70 * 28 - twice / 2);
    QVERIFY2(std::fabs(volume - tessellated) < tessellated * 1e-6,
             qPrintable(QStringLiteral("%1 against %2").arg(volume, 0, 'g', 12).arg(tessellated, 0, 'g', 12)));
    const double exact = (70 * 28 - M_PI * 100) * 15;
    QVERIFY(std::fabs(volume - exact) < exact * 1e-3);
  }

  // cad export of a view as DXF: the part seen along it, its circles and their arcs as
  // CIRCLE and ARC, its straight edges as LINE, the hidden ones on a layer of their own,
  // in the view's XY plane.
  void ExportDrawsTheViewAsDxf_data() {
    QTest::addColumn<QJsonObject>("spec");
    QTest::addColumn<QString>("view");  // empty: none named
    QTest::addColumn<QStringList>("entities");
    const QStringList top{"VISIBLE CIRCLE 35 14 10", "VISIBLE LINE 0 0 0 28", "VISIBLE LINE 0 0 70 0",
                          "VISIBLE LINE 0 28 70 28", "VISIBLE LINE 70 0 70 28"};
    QTest::newRow("the plate from the top") << PadBoxPlate() << "top" << top;
    QTest::newRow("no view named: the top") << PadBoxPlate() << "" << top;
    QTest::newRow("the plate from the front")
        << PadBoxPlate() << "front"
        << QStringList{"HIDDEN LINE 25 0 25 15",  "HIDDEN LINE 45 0 45 15",  "VISIBLE LINE 0 0 0 15",
                       "VISIBLE LINE 0 0 70 0",   "VISIBLE LINE 0 15 70 15", "VISIBLE LINE 70 0 70 15"};
    const QJsonObject rounded{
        {"name", "rounded"},
        {"solid", QJsonObject{{"kind", "fillet"},
                              {"radiusMm", 4},
                              {"minEdgeMm", 4.9},
                              {"maxEdgeMm", 5.1},
                              {"of", QJsonObject{{"kind", "box"}, {"sizeMm", PadBoxNumbers(40, 20, 5)}}}}}};
    QTest::newRow("rounded corners from the top")
        << rounded << "top"
        << QStringList{"VISIBLE ARC 36 16 4 0 90",   "VISIBLE ARC 36 4 4 270 0",  "VISIBLE ARC 4 16 4 90 180",
                       "VISIBLE ARC 4 4 4 180 270",  "VISIBLE LINE 0 4 0 16",     "VISIBLE LINE 4 0 36 0",
                       "VISIBLE LINE 4 20 36 20",    "VISIBLE LINE 40 4 40 16"};
  }
  void ExportDrawsTheViewAsDxf() {
    QFETCH(QJsonObject, spec);
    QFETCH(QString, view);
    QFETCH(QStringList, entities);
    QStringList more{"--to", "dxf", "--force"};
    if (!view.isEmpty()) more << "--view" << view;
    QString why;
    const QByteArray dxf = PadBoxExported(spec, more, why);
    QVERIFY2(!dxf.isEmpty(), qPrintable(why));
    QVERIFY(dxf.startsWith("0\nSECTION\n2\nHEADER\n"));
    QVERIFY(dxf.endsWith("0\nEOF\n"));
    std::sort(entities.begin(), entities.end());
    QCOMPARE(PadBoxDxfEntities(dxf), entities);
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

  // Every subshape the part session lists is the same subshape again when read from its
  // token alone, the hole's cylinder and circles with their radius too; so the faces the
  // plate's one pad leaves, answered by token, are all found on the part in hand.
  void TokensReadBackAsTheirSubshapes() {
    QTemporaryDir folder;
    PadBoxRoot root(folder.path());
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    QVERIFY(AskAndWait(session, QJsonObject{{"op", "part.load"}, {"spec", PadBoxPlate()}}).done);
    QList<PartSubshape> listed;
    QVERIFY(ReadPartSubshapes(AskAndWait(session, Op("part.subshapes")).answer.value("listed").toArray(), listed));
    int round = 0;
    for (const PartSubshape& shape : listed) {
      PartSubshape read;
      QVERIFY2(SubshapeOfToken(shape.token, read), qPrintable(shape.token));
      QVERIFY2(SameSubshape(shape, read), qPrintable(shape.token));
      if (shape.hasRadius) ++round;
    }
    QVERIFY(round >= 3);
    QVERIFY(PadBoxWrite(folder.filePath("plate.cadspec.json"), PadBoxPlate()));
    Replies replies;
    Engine::RunJsonAsyncIn(&owner, folder.path(), {"cad", "faces", "plate.cadspec.json", "--by-node", "--json"},
                           replies.Catch(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(replies.got.size(), 1, 20000);
    QVERIFY2(replies.got.first().exitCode == 0, qPrintable(replies.got.first().sentence()));
    FacesByNode byNode;
    QString why;
    QVERIFY2(ReadFacesByNode(replies.got.first().json.object(), byNode, why), qPrintable(why));
    int missing = -1;
    QCOMPARE(FacesOfNodeOn(byNode, "solid", listed, missing), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(missing, 0);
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
