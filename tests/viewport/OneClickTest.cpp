/*
 * Checks the arithmetic behind bodies made with one click, mostly through static HandModelling
 * calls on JSON nodes. The expected numbers follow from where a kind keeps its atMm: a box at a
 * corner, a cylinder or cone at the middle of its base, a sphere or torus at its centre. Default
 * sizes, the bottom of a body, its height on the ground and its turn onto a face all rest on that.
 * The last test takes a Placement through the same steps, from its corners to a node standing on a
 * face.
 */
#include "GeometryMetaTypes.h"
#include "KeskTest.h"

#include "viewport/HandModelling.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>


// One-click bodies: default footprints, the footprint snap, and nodes stood on a face.
class OneClickTest : public QObject {
  Q_OBJECT

 private slots:
  void defaultFootprints_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("known");
    QTest::addColumn<Vec3>("start");
    QTest::addColumn<Vec3>("end");
    QTest::addColumn<float>("height");
    // The box is two steps wide and high and centred on the origin: step 5 gives -5 to 5 and
    // height 10.
    QTest::newRow("box, step 5") << "box" << 5.0 << true << Vec3{-5, -5, 0} << Vec3{5, 5, 0} << 10.0f;
    // The kind is matched without regard to case, and a step of 0 is replaced by 10.
    QTest::newRow("BOX, no step") << "BOX" << 0.0 << true << Vec3{-10, -10, 0} << Vec3{10, 10, 0} << 20.0f;
    // For round bodies start is the centre and end a point on the radius, here 10 away.
    QTest::newRow("cylinder") << "cylinder" << 10.0 << true << Vec3{} << Vec3{10, 0, 0} << 20.0f;
    // Ring radius 2 and tube radius 1 add up to the step, so the torus reaches 3 from its centre.
    QTest::newRow("torus, step 3") << "torus" << 3.0 << true << Vec3{} << Vec3{2, 0, 0} << 1.0f;
    QTest::newRow("wedge is not one click") << "wedge" << 10.0 << false << Vec3{7, 7, 7} << Vec3{7, 7, 7} << 7.0f;
  }

  void defaultFootprints() {
    QFETCH(QString, kind);
    QFETCH(double, step);
    QFETCH(bool, known);
    QFETCH(Vec3, start);
    QFETCH(Vec3, end);
    QFETCH(float, height);
    // The 7s are markers: for a kind that is refused they must come back unchanged.
    Vec3 s{7, 7, 7}, e{7, 7, 7};
    float h = 7;
    QCOMPARE(HandModelling::DefaultFootprint(kind, step, s, e, h), known);
    QCOMPARE(s, start);
    QCOMPARE(e, end);
    QCOMPARE(h, height);
  }

  void defaultNodes_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("step");
    QTest::addColumn<QJsonObject>("node");
    QTest::newRow("BOX, no step") << "BOX" << 0.0
                                  << QJsonObject{{"kind", "box"},
                                                 {"sizeMm", QJsonArray{20, 20, 20}},
                                                 {"atMm", QJsonArray{-10, -10, 0}}};
    // A sphere's place is its centre, so it is raised by its radius of 5 to touch the ground.
    QTest::newRow("sphere on its bottom") << "sphere" << 5.0
                                          << QJsonObject{{"kind", "sphere"},
                                                         {"radiusMm", 5},
                                                         {"atMm", QJsonArray{0, 0, 5}}};
    QTest::newRow("cone") << "cone" << 10.0
                          << QJsonObject{{"kind", "cone"},
                                         {"radius1Mm", 10},
                                         {"radius2Mm", 0},
                                         {"heightMm", 20},
                                         {"atMm", QJsonArray{0, 0, 0}}};
    // A torus is raised by its tube radius, 1, and not by the ring radius.
    QTest::newRow("torus, step 3") << "torus" << 3.0
                                   << QJsonObject{{"kind", "torus"},
                                                  {"radiusMm", 2},
                                                  {"tubeRadiusMm", 1},
                                                  {"atMm", QJsonArray{0, 0, 1}}};
    QTest::newRow("wedge is not one click") << "wedge" << 10.0 << QJsonObject();
  }

  void defaultNodes() {
    QFETCH(QString, kind);
    QFETCH(double, step);
    QFETCH(QJsonObject, node);
    QCOMPARE(HandModelling::DefaultNode(kind, step), node);
    // The size in words and the node must agree on which kinds exist: both are empty for a wedge.
    QCOMPARE(HandModelling::DefaultSizeSaid(kind, step).isEmpty(), node.isEmpty());
  }

  void theBottomOfAnUprightBody_data() {
    QTest::addColumn<QJsonObject>("node");
    QTest::addColumn<bool>("upright");
    QTest::addColumn<double>("bottom");
    const QJsonArray at{0, 0, 5};
    QTest::newRow("turned box") << QJsonObject{{"kind", "box"}, {"atMm", at}, {"rotateDeg", QJsonArray{0, 0, 30}}}
                                << false << 0.0;
    // A turn of three zeros still counts as upright; it is the angles that matter, not the
    // presence of the field.
    QTest::newRow("box with a turn of nothing")
        << QJsonObject{{"kind", "box"}, {"atMm", at}, {"rotateDeg", QJsonArray{0, 0, 0}}} << true << 5.0;
    QTest::newRow("cylinder") << QJsonObject{{"kind", "cylinder"}, {"atMm", at}} << true << 5.0;
    // Centre at 5 less radius 5 puts the bottom at 0.
    QTest::newRow("sphere at z 5, radius 5") << QJsonObject{{"kind", "sphere"}, {"radiusMm", 5}, {"atMm", at}} << true
                                             << 0.0;
    // 5 - 1.5 = 3.5. The ring radius of 4 lies flat and does not reach down.
    QTest::newRow("torus reaches down by its tube")
        << QJsonObject{{"kind", "torus"}, {"radiusMm", 4}, {"tubeRadiusMm", 1.5}, {"atMm", at}} << true << 3.5;
    // A place needs three numbers, for without z there is no bottom to give.
    QTest::newRow("two-number place") << QJsonObject{{"kind", "box"}, {"atMm", QJsonArray{0, 0}}} << false << 0.0;
    QTest::newRow("wedge") << QJsonObject{{"kind", "wedge"}, {"atMm", at}} << false << 0.0;
  }

  void theBottomOfAnUprightBody() {
    QFETCH(QJsonObject, node);
    QFETCH(bool, upright);
    QFETCH(double, bottom);
    double got = -99;
    QCOMPARE(HandModelling::BottomOfUpright(node, got), upright);
    // For a body that is refused the number is not compared, so the test promises nothing about
    // it.
    if (upright) QCOMPARE(got, bottom);
  }

  void aGroundedBodyStaysOnTheGround_data() {
    QTest::addColumn<QJsonObject>("node");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("z");
    // Grounded means that the centre is as high as the radius, here 5 and 5.
    const QJsonObject sphere{{"kind", "sphere"}, {"radiusMm", 5}, {"atMm", QJsonArray{3, 4, 5}}};
    const QJsonObject torus{{"kind", "torus"}, {"radiusMm", 4}, {"tubeRadiusMm", 1}, {"atMm", QJsonArray{0, 0, 1}}};
    QJsonObject lifted = sphere;
    // At 7 with radius 5 the sphere hangs 2 mm above the ground, so a new radius must not pull it
    // down.
    lifted.insert("atMm", QJsonArray{3, 4, 7});
    QJsonObject turned = sphere;
    turned.insert("rotateDeg", QJsonArray{90, 0, 0});
    // The radius grows to 7.25, and z has to become the same number for the sphere to go on
    // touching the ground.
    QTest::newRow("grounded sphere") << sphere << "radiusMm" << 7.25 << "7.25";
    QTest::newRow("grounded torus's tube") << torus << "tubeRadiusMm" << 0.1 << "0.1";
    // Sixteen decimals are expected. A shorter text would leave z slightly different from the
    // radius, and the body would no longer count as exactly grounded.
    QTest::newRow("a third is written in full") << sphere << "radiusMm" << 1.0 / 3 << QString::number(1.0 / 3, 'f', 16);
    QTest::newRow("sphere lifted 2 mm") << lifted << "radiusMm" << 7.25 << "";
    QTest::newRow("turned sphere") << turned << "radiusMm" << 7.25 << "";
    // The ring radius does not change how far a torus reaches down, so z has nothing to follow.
    QTest::newRow("torus's own radius") << torus << "radiusMm" << 6.0 << "";
    QTest::newRow("no radius") << sphere << "radiusMm" << 0.0 << "";
    // A box stands on its lower corner, whose z stays right whatever its size.
    QTest::newRow("box") << QJsonObject{{"kind", "box"}, {"atMm", QJsonArray{0, 0, 0}}} << "sizeMm" << 3.0 << "";
  }

  void aGroundedBodyStaysOnTheGround() {
    QFETCH(QJsonObject, node);
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(QString, z);
    QCOMPARE(HandModelling::GroundedZAfter(node, field, value), z);
  }

  void theFootprintSnapNeverCollapsesIt_data() {
    QTest::addColumn<Vec3>("start");
    QTest::addColumn<Vec3>("end");
    QTest::addColumn<float>("step");
    QTest::addColumn<Vec3>("snapped");
    // 13 goes to 10 and 26 to 30 on the grid of 10, and the end's z of 4 is brought down to 0.
    QTest::newRow("on the grid") << Vec3{0, 0, 0} << Vec3{13, 26, 4} << 10.0f << Vec3{10, 30, 0};
    // At step 10 the x would fall onto the start's x: step 0.1 is taken.
    QTest::newRow("finer step") << Vec3{0, 0, 0} << Vec3{0.3f, 7.8f, 0} << 10.0f << Vec3{0.3f, 7.8f, 0};
    QTest::newRow("no step") << Vec3{0, 0, 0} << Vec3{0.34f, 7.81f, 5} << 0.0f << Vec3{0.34f, 7.81f, 0};
    // 0.02 rounds to 0 at step 0.1 as well, so the end is kept as given, its y included.
    QTest::newRow("too close for any step") << Vec3{0, 0, 0} << Vec3{0.02f, 5, 0} << 10.0f << Vec3{0.02f, 5, 0};
  }

  void theFootprintSnapNeverCollapsesIt() {
    QFETCH(Vec3, start);
    QFETCH(Vec3, end);
    QFETCH(float, step);
    QFETCH(Vec3, snapped);
    const Vec3 got = HandModelling::SnapFootprintEnd(start, end, step);
    QVERIFY2((got - snapped).length() < 1e-5f, qPrintable(QString("%1, %2, %3").arg(got.x).arg(got.y).arg(got.z)));
  }

  void aNodeStandsOnAPointTurnedToItsFace_data() {
    QTest::addColumn<Vec3>("up");
    QTest::addColumn<QJsonArray>("at");
    QTest::addColumn<QJsonArray>("turn");
    // Upright: only moved, and any earlier turn is dropped.
    QTest::newRow("up") << Vec3{0, 0, 1} << QJsonArray{-5, 15, 3} << QJsonArray{};
    // Half a turn about x takes the corner (-5, -5, 0) to (-5, 5, 0); adding the point (0, 20, 3)
    // gives (-5, 25, 3).
    QTest::newRow("down") << Vec3{0, 0, -1} << QJsonArray{-5, 25, 3} << QJsonArray{180, 0, 0};
    // The direction need not have length 1. A quarter turn about x takes the corner to (-5, 0,
    // -5), and with the point added it is (-5, 20, -2).
    QTest::newRow("toward -y") << Vec3{0, -3, 0} << QJsonArray{-5, 20, -2} << QJsonArray{90, 0, 0};
  }

  void aNodeStandsOnAPointTurnedToItsFace() {
    QFETCH(Vec3, up);
    QFETCH(QJsonArray, at);
    QFETCH(QJsonArray, turn);
    const QJsonObject node{{"kind", "box"},
                           {"sizeMm", QJsonArray{10, 10, 10}},
                           {"atMm", QJsonArray{-5, -5, 0}},
                           {"rotateDeg", QJsonArray{0, 0, 30}}};
    const QJsonObject stood = HandModelling::StandNodeOn(node, {0, 20, 3}, up);
    QCOMPARE(stood.value("atMm").toArray(), at);
    QCOMPARE(stood.value("rotateDeg").toArray(), turn);
    // For an upright body the field is removed, not written as zeros.
    QCOMPARE(stood.value("rotateDeg").isUndefined(), turn.isEmpty());
    QCOMPARE(stood.value("sizeMm").toArray(), (QJsonArray{10, 10, 10}));
    // An empty node, as given for an unknown kind, stays empty instead of gaining a place.
    QVERIFY(HandModelling::StandNodeOn(QJsonObject(), {1, 2, 3}, up).isEmpty());
  }

  void aPlacementGivesItsNodeWhereItStands() {
    Placement placement;
    // The capital is deliberate: the node must carry the kind in lower case.
    placement.kind = "Cylinder";
    // Start is left at its default, so the distance to this end gives the radius of 5.
    placement.end = {5, 0, 0};
    placement.heightMm = 8;
    QCOMPARE(placement.LocalNode(), (QJsonObject{{"kind", "cylinder"},
                                                 {"radiusMm", 5},
                                                 {"heightMm", 8},
                                                 {"atMm", QJsonArray{0, 0, 0}}}));
    QCOMPARE(placement.Node(), placement.LocalNode());  // not stood: the corners are on the ground
    placement.stood = true;
    placement.standAt = {1, 2, 3};
    placement.up = {0, 1, 0};
    QCOMPARE(placement.Node().value("atMm").toArray(), (QJsonArray{1, 2, 3}));
    // Turning by -90 about x carries the body's z axis onto +y, the direction given as up.
    QCOMPARE(placement.Node().value("rotateDeg").toArray(), (QJsonArray{-90, 0, 0}));
    // Its local z runs along up.
    const Vec3 top = placement.StandPoint({0, 0, 8});
    // A point 8 up the local axis becomes (0, 8, 0) after the turn, and adding standAt gives (1,
    // 10, 3).
    QVERIFY((top - Vec3{1, 10, 3}).length() < 1e-5f);
  }
};

KESK_TEST(OneClickTest)

#include "OneClickTest.moc"
