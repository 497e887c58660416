/*
 * Checks how HandStateOf turns a plain view struct and a list of subshapes into JSON, with no
 * window or viewport behind it. Each test fills in only the view fields it needs and leaves the
 * others at their defaults, then reads the result. QJsonObject keeps its keys sorted, which is why
 * whole objects can be compared as exact compact text.
 */
#include "KeskTest.h"

#include "window/MainWindowHandState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Face 3 has an axis and a radius, edge 7 has neither. The indices differ from the list positions
// 0 and 1, so a lookup by position would not pass for one by index. Each token repeats its fields
// in the order kind, geometry, size, centre, axis, radius, index, with a dash where the edge has
// no axis or radius.
QList<PartSubshape> Subshapes() {
  PartSubshape face;
  face.kind = QStringLiteral("face");
  face.index = 3;
  face.geometry = QStringLiteral("Cylinder");
  face.token = QStringLiteral("face:Cylinder:12.5:0,0,5:0,0,1:2:3");
  face.sizeMm = 12.5;
  face.centreMm = {0, 0, 5};
  face.hasAxis = true;
  face.axis = {0, 0, 1};
  face.hasRadius = true;
  face.radiusMm = 2;
  PartSubshape edge;
  edge.kind = QStringLiteral("edge");
  edge.index = 7;
  edge.geometry = QStringLiteral("Line");
  edge.token = QStringLiteral("edge:Line:10:1,2,3:-:-:7");
  edge.sizeMm = 10;
  edge.centreMm = {1, 2, 3};
  return {face, edge};
}

// A QJsonDocument holds only an object or an array at its top, so any other value is wrapped in an
// array of one: null becomes [null].
QByteArray Compact(const QJsonValue& value) {
  return value.isObject() ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
                          : QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
}

}  // namespace

class MainWindowHandStateTest : public QObject {
  Q_OBJECT

 private slots:
  void NothingGoingOn() {
    // The exact text also shows that region, node and sketch are left out altogether when idle,
    // while under and picked stay with null in them.
    const QJsonObject state = HandStateOf(HandViewportView(), Subshapes());
    QCOMPARE(Compact(state),
             QByteArray("{\"dragging\":false,\"parts\":0,\"picked\":{\"edge\":null,\"face\":null},\"triangles\":0,"
                        "\"under\":{\"edge\":null,\"face\":null}}"));
  }

  void FacesAndEdges() {
    HandViewportView view;
    // The preselected pair comes out as under, the lit face and picked edge as picked. Kind and
    // index must both match: 3 is the index of a face, so it finds no edge.
    view.preselectedFace = 3;
    view.preselectedEdge = 3;  // no edge 3: null, not an error
    view.litFace = 99;         // not named by the session
    view.pickedEdge = 7;
    const QJsonObject state = HandStateOf(view, Subshapes());
    QCOMPARE(Compact(state.value("under").toObject().value("face")),
             QByteArray("{\"axis\":[0,0,1],\"centreMm\":[0,0,5],\"geometry\":\"Cylinder\",\"index\":3,\"radiusMm\":2,"
                        "\"sizeMm\":12.5,\"token\":\"face:Cylinder:12.5:0,0,5:0,0,1:2:3\"}"));
    QVERIFY(state.value("under").toObject().value("edge").isNull());
    QVERIFY(state.value("picked").toObject().value("face").isNull());
    const QJsonObject edge = state.value("picked").toObject().value("edge").toObject();
    QCOMPARE(edge.value("index").toInt(), 7);
    // The optional keys are missing rather than null when hasAxis and hasRadius are unset.
    QVERIFY(!edge.contains("axis"));
    QVERIFY(!edge.contains("radiusMm"));
  }

  void RegionAndNode() {
    HandViewportView view;
    view.regionArmed = true;
    // A QRect made from two corner points includes both, so the width is 29 - 10 + 1 = 20 and the
    // height 59 - 20 + 1 = 40, the px checked below.
    view.regionRect = QRect(QPoint(10, 20), QPoint(29, 59));
    view.regionFaces = {3, 4};
    view.nodeAddress = QStringLiteral("features/2");
    view.nodeFaces = {3};
    view.nodeSaid = QStringLiteral("1 face");
    view.nodeWaiting = true;
    QJsonObject state = HandStateOf(view, Subshapes());
    const QJsonObject region = state.value("region").toObject();
    QCOMPARE(region.value("px").toArray(), (QJsonArray{20, 40}));
    QCOMPARE(region.value("faces").toArray().size(), 2);
    QCOMPARE(region.value("faces").toArray().at(0).toObject().value("index").toInt(), 3);
    // Face 4 is not in the list, yet it keeps its place as null, so the array stays in step with
    // regionFaces.
    QVERIFY(region.value("faces").toArray().at(1).isNull());
    QCOMPARE(region.value("record").toObject(), QJsonObject());
    QCOMPARE(Compact(state.value("node")),
             Compact(QJsonObject{{"address", "features/2"},
                                 {"faces", QJsonArray{SubshapeForHand(&Subshapes()[0])}},
                                 {"said", "1 face"},
                                 {"waiting", true}}));
    // Disarmed with no ground left: the region is gone; ground alone keeps it.
    view.regionArmed = false;
    // regionRect and regionFaces are still filled here; they do not keep the region by themselves.
    QVERIFY(!HandStateOf(view, Subshapes()).contains("region"));
    view.regionGround = QStringLiteral("two faces");
    // The default of true makes a missing armed key fail too, so the key has to be there and be
    // false.
    QCOMPARE(HandStateOf(view, Subshapes()).value("region").toObject().value("armed").toBool(true), false);
    // The address alone decides whether there is a node: its faces, sentence and waiting flag are
    // still set.
    view.nodeAddress.clear();
    QVERIFY(!HandStateOf(view, Subshapes()).contains("node"));
  }

  void SketchOpen() {
    HandViewportView view;
    HandSketchView& sketch = view.sketch;
    sketch.open = true;
    sketch.doc.plane = SketchPlane::XZ;
    // Ids count up from 1 in the order of adding, so the line is 1, the arc 2 and the circle 3 in
    // the texts below.
    const int line = sketch.doc.AddLine({0, 0}, {10, 0});
    const int arc = sketch.doc.AddArc({5, 5}, 3, 0, 90);
    sketch.doc.AddCircle({1, 1}, 2, true);
    SketchConstraint named;
    named.name = "c1";
    named.kind = "Horizontal";
    sketch.doc.AddConstraint(named);
    SketchConstraint unnamed;
    unnamed.kind = "Radius";
    sketch.doc.AddConstraint(unnamed);
    sketch.picks = {arc, line};
    // These are positions in the constraint list, which has two entries, so 5 and -1 are skipped.
    // Positions 1 and 0 come out in the order picked: the unnamed Radius first, then c1.
    sketch.marksPicked = {1, 5, -1, 0};
    sketch.tool = SketchTool::ArcThreePoints;
    sketch.placesTaken = 2;
    sketch.snap.kind = SketchSnapKind::Endpoint;
    sketch.snap.entity = line;
    sketch.snap.point = {10, 0};
    sketch.glyphs = {QStringLiteral("Horizontal 1")};
    sketch.typed = QStringLiteral("Radius 3");
    const QJsonObject state = HandStateOf(view, {});
    QCOMPARE(state.value("glyphsPicked").toArray(), (QJsonArray{"(unnamed) Radius", "c1 Horizontal"}));
    QCOMPARE(state.value("glyphs").toArray(), (QJsonArray{"Horizontal 1"}));
    QCOMPARE(state.value("typed").toString(), QStringLiteral("Radius 3"));
    QCOMPARE(Compact(state.value("snap")), QByteArray("{\"at\":[10,0],\"id\":1,\"kind\":\"Endpoint\",\"other\":0}"));
    const QJsonObject drawn = state.value("sketch").toObject();
    QCOMPARE(drawn.value("plane").toString(), QStringLiteral("XZ"));
    QCOMPARE(drawn.value("picked").toArray(), (QJsonArray{arc, line}));
    QCOMPARE(drawn.value("constraints").toInt(), 2);
    QCOMPARE(drawn.value("placesTaken").toInt(), 2);
    QCOMPARE(drawn.value("placesWanted").toInt(), SketchToolTakes(SketchTool::ArcThreePoints));
    const QJsonArray entities = drawn.value("drawn").toArray();
    // A line is written as both end points in one array of four numbers. The construction key
    // appears only on the circle, which was added with the flag set.
    QCOMPARE(Compact(entities.at(0)), QByteArray("{\"id\":1,\"line\":[0,0,10,0]}"));
    QCOMPARE(Compact(entities.at(1)),
             QByteArray("{\"arc\":[5,5],\"fromDeg\":0,\"id\":2,\"radiusMm\":3,\"toDeg\":90}"));
    QCOMPARE(Compact(entities.at(2)), QByteArray("{\"circle\":[1,1],\"construction\":true,\"id\":3,\"radiusMm\":2}"));
  }
};

KESK_TEST(MainWindowHandStateTest)
#include "MainWindowHandStateTest.moc"
