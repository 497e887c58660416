/*
 * Checks how datums are named, how their geometry is worked out and how they reach the engine and
 * come back. The naming tests fill the window's datum list directly, and the geometry tests call
 * free functions on hand-made subshapes, so neither needs an open part. The last two slots open a
 * box, send datums and wait for the engine's list before relying on it, since a sketch can be
 * opened just on a plane that list holds.
 */
#include "DirectTestKit.h"
#include "window/taskmenus/SketchMenuFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/part/PartCommandsFamily.h"

#include "viewport/ViewportWidget.h"
#include "window/modelling/SketchFamily.h"

using DirectTestKit::Env;

namespace {

// Entries carry a kind and a name but no geometry, which is enough for the name lookups; order and
// duplicates are kept.
QJsonArray DatumsNamed(const QList<QPair<QString, QString>>& kindAndName) {
  QJsonArray out;
  for (const auto& entry : kindAndName) out.append(QJsonObject{{"kind", entry.first}, {"name", entry.second}});
  return out;
}

// A flat face that belongs to no window. The curve centre is left unset, so constructions use the
// centre given here.
PartSubshape DatumFace(std::array<double, 3> centre, std::array<double, 3> axis) {
  PartSubshape face;
  face.kind = "face";
  face.geometry = "Plane";
  face.centreMm = centre;
  face.hasAxis = true;
  face.axis = axis;
  return face;
}

// Three numbers compared to within rounding.
bool DatumNear(const QJsonValue& value, std::array<double, 3> want) {
  // A missing or non-array value turns into an empty array and fails on its size. The tolerance is
  // needed because the sine and cosine of 90 degrees do not both come out exact: the cosine is
  // about 6e-17, not 0.
  const QJsonArray three = value.toArray();
  if (three.size() != 3) return false;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(three[i].toDouble() - want[size_t(i)]) > 1e-12) return false;
  return true;
}

}  // namespace

class MainWindowDatumsTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows share one list: Plane1, Plane3, Axis1, a plane called Point1, and cs1. The first free
  // number is taken, so a plane becomes Plane2, not Plane4.
  void NextNames_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("plane fills the gap") << "plane" << "Plane2";
    QTest::newRow("axis") << "axis" << "Axis2";
    // Names are compared with case, so the listed cs1 does not take CS1.
    QTest::newRow("cs") << "cs" << "CS1";
    // A plane named Point1 takes the name from points too.
    QTest::newRow("point shares the names") << "point" << "Point2";
    QTest::newRow("any other kind is a point") << "line" << "Point2";
  }
  void NextNames() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    MainWindow w;
    w.partCommands().datumList = DatumsNamed({{"plane", "Plane1"}, {"plane", "Plane3"}, {"axis", "Axis1"}, {"plane", "Point1"},
                               {"cs", "cs1"}});
    QCOMPARE(w.partCommands().NextDatumName(kind), name);
  }

  // An empty kind returns the whole list in order, doubles included. A kind matches with case, so
  // C, listed as "Plane", is left out of the planes.
  void NamesByKindInListOrder() {
    MainWindow w;
    QCOMPARE(w.partCommands().NextDatumName("plane"), QString("Plane1"));
    w.partCommands().datumList = DatumsNamed({{"plane", "B"}, {"axis", "Axis1"}, {"Plane", "C"}, {"plane", "A"}, {"plane", "A"}});
    QCOMPARE(w.partCommands().DatumNames(""), (QStringList{"B", "Axis1", "C", "A", "A"}));
    QCOMPARE(w.partCommands().DatumNames("plane"), (QStringList{"B", "A", "A"}));
    QCOMPARE(w.partCommands().DatumNames("point"), QStringList{});
  }

  void Constructions() {
    PartSubshape cylinder = DatumFace({0, 0, 5}, {0, 0, 1});
    const QJsonArray along = AxisAlong(cylinder);
    QCOMPARE(along, (QJsonArray{QJsonArray{0, 0, 5}, QJsonArray{0, 0, 6}}));
    // Once a curve centre is set it replaces centreMm as the start of the axis, and the second
    // point moves with it.
    cylinder.hasCurveCentre = true;
    cylinder.curveCentreMm = {1, 2, 3};
    QCOMPARE(AxisAlong(cylinder), (QJsonArray{QJsonArray{1, 2, 3}, QJsonArray{1, 2, 4}}));

    // The normals are opposite; the result keeps the first one, and the origin is halfway between
    // z 0 and z 10.
    const QJsonObject mid = MidplaneOf(DatumFace({0, 0, 0}, {0, 0, 1}), DatumFace({0, 0, 10}, {0, 0, -1}));
    QCOMPARE(mid, (QJsonObject{{"originMm", QJsonArray{0, 0, 5}}, {"normal", QJsonArray{0, 0, 1}}}));
  }

  // The direction has no y part, so dx and dz describe it fully.
  void AngledPlanes_data() {
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dz");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("nx");
    QTest::addColumn<double>("ny");
    QTest::addColumn<double>("nz");
    // At 0 degrees the normal is the edge direction crossed with z: (1, 0, 0) x (0, 0, 1) = (0,
    // -1, 0). Turning that by 90 degrees about x gives (0, 0, -1), as in the next row.
    QTest::newRow("along x at 0") << 1.0 << 0.0 << 0.0 << 0.0 << -1.0 << 0.0;
    QTest::newRow("along x at 90") << 1.0 << 0.0 << 90.0 << 0.0 << 0.0 << -1.0;
    QTest::newRow("along x at -90") << 1.0 << 0.0 << -90.0 << 0.0 << 0.0 << 1.0;
    // An edge along z crossed with z would be zero, so x is the reference instead: (0, 0, 1) x (1,
    // 0, 0) = (0, 1, 0).
    QTest::newRow("along z takes x as reference") << 0.0 << 1.0 << 0.0 << 0.0 << 1.0 << 0.0;
  }
  void AngledPlanes() {
    QFETCH(double, dx);
    QFETCH(double, dz);
    QFETCH(double, angle);
    QFETCH(double, nx);
    QFETCH(double, ny);
    QFETCH(double, nz);
    // The subshape's kind stays "face"; the geometry is what is changed to a line.
    PartSubshape edge = DatumFace({5, 0, 0}, {dx, 0, dz});
    edge.geometry = "Line";
    const QJsonObject plane = AngledPlaneThrough(edge, angle);
    QCOMPARE(plane.value("originMm").toArray(), (QJsonArray{5, 0, 0}));
    QVERIFY2(DatumNear(plane.value("normal"), {nx, ny, nz}),
             QJsonDocument(plane.value("normal").toArray()).toJson(QJsonDocument::Compact).constData());
  }

  void WithoutALivePartNothingIsSent() {
    MainWindow w;
    QString why;
    QVERIFY(!w.partCommands().AddDatum(QJsonObject{{"kind", "plane"}, {"name", "Plane1"}}, why));
    QCOMPARE(why, QString("No editable part. Open a part or create a body."));
    w.partCommands().datumList = DatumsNamed({{"plane", "Plane1"}});
    // Cleared because the refusal above filled it, so the next comparison sees a fresh reason.
    why.clear();
    QVERIFY(!w.sketchMenu().SketchOnDatum("Plane1", why));
    QCOMPARE(why, QString("No datum plane of that name on the part."));
  }

  // An added datum comes back in the engine's list, is drawn and named; a refused one
  // leaves the list as it was and says the engine's reason.
  void AddedAndRefusedDatums() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    QString why;
    const QJsonObject datum{{"kind", "plane"},
                            {"name", "Plane1"},
                            {"plane", QJsonObject{{"offsetOf", "XY"}, {"distanceMm", 10}}}};
    // True means the request was accepted for sending; the datum joins the list when the engine
    // answers, hence the wait on the next line.
    QVERIFY2(w.partCommands().AddDatum(datum, why), qPrintable(why));
    QTRY_COMPARE(w.partCommands().DatumNames(""), QStringList{"Plane1"});
    QVERIFY(DirectTestKit::Requests(log).contains(
        QJsonObject{{"op", "part.datum"}, {"how", "add"}, {"datum", datum}}));
    QCOMPARE(w.partCommands().NextDatumName("plane"), QString("Plane2"));

    // The window passes an unknown kind on and returns true; the refusal is the engine's and
    // arrives later in handRefusal.
    QVERIFY(w.partCommands().AddDatum(QJsonObject{{"kind", "line"}, {"name", "L1"}}, why));
    QTRY_COMPARE(w.handChain().handRefusal, QString("a datum is a plane, axis, cs or point, not line"));
    QCOMPARE(w.partCommands().DatumNames(""), QStringList{"Plane1"});
  }

  void SketchOnlyOnADatumPlane() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    QString why;
    QVERIFY(w.partCommands().AddDatum(QJsonObject{{"kind", "axis"}, {"name", "Axis1"}}, why));
    QVERIFY(w.partCommands().AddDatum(QJsonObject{{"kind", "plane"}, {"name", "Plane1"}}, why));
    // Both have to be listed before the sketch calls, which look the name up in this list.
    QTRY_COMPARE(w.partCommands().DatumNames(""), (QStringList{"Axis1", "Plane1"}));
    QVERIFY(!w.sketchMenu().SketchOnDatum("Axis1", why));
    QCOMPARE(why, QString("No datum plane of that name on the part."));
    // The name has to match with case, so "plane1" does not find Plane1.
    QVERIFY(!w.sketchMenu().SketchOnDatum("plane1", why));
    QVERIFY2(w.sketchMenu().SketchOnDatum("Plane1", why), qPrintable(why));
    QTRY_VERIFY2_WITH_TIMEOUT(w.sketch().SketchOpen(), qPrintable(w.lastMessage), 60000);
    const QJsonObject sent{{"op", "part.sketch"},
                           {"how", "open"},
                           {"plane", QJsonObject{{"datum", "Plane1"}}},
                           {"sketch", "sketchPlane1"}};
    QVERIFY(DirectTestKit::Requests(log).contains(sent));
    // A count of one shows that the two refused names sent no request of their own.
    QCOMPARE(DirectTestKit::Ops(DirectTestKit::Requests(log)).count("part.sketch:open"), 1);
  }
};

KESK_TEST(MainWindowDatumsTest)
#include "MainWindowDatumsTest.moc"
