/*
 * Tables of inputs and expected results pin the free functions that describe a body kind: which
 * members it has, how they read to a person, which sizes are refused and which JSON node a drag or
 * a typed size gives. A slot ending in _data fills the table, and Qt Test then runs the slot of
 * the same name once per row. Nodes are compared as compact text, so a changed number, key or
 * value type shows up. The slots keep no shared state and can run alone or in any order.
 */
#include "KeskTest.h"
#include "GeometryMetaTypes.h"

#include "partfacts/PartSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <cmath>
#include <limits>

namespace {


// The node as compact JSON with every number written to round-trip.
QByteArray Compact(const QJsonObject& node) { return QJsonDocument(node).toJson(QJsonDocument::Compact); }

}  // namespace


// The name and type of each addColumn must match the QFETCH in the paired slot, since Qt checks
// this only at run time. Q_OBJECT inside a .cpp is why the .moc file is included at the end.
class PartBodyKindsTest : public QObject {
  Q_OBJECT

 private slots:
  // QStringList compares in order, so the order of the kinds is pinned as well. It shows to the
  // user: the sentence for an unknown kind in KindSentences lists them in this same order.
  void KindLists() {
    QCOMPARE(PlaceableKinds(), (QStringList{"box", "cylinder", "cone", "sphere", "wedge", "torus"}));
    QCOMPARE(NumbersKinds(),
             (QStringList{"box", "cylinder", "cone", "sphere", "tube", "wedge", "torus", "prism", "coil"}));
    QCOMPARE(SketchKinds(), (QStringList{"revolve", "sweep"}));
    // None of these can be dragged. Tube, prism and coil can still be typed, revolve and sweep
    // come from a sketch, and loft is in none of the three lists above.
    QCOMPARE(KindsThatNeedMore(), (QStringList{"tube", "prism", "revolve", "loft", "sweep", "coil"}));
  }

  // The two lists run in parallel: the word at an index names the member at that index. "Cylinder"
  // and "PRISM" show that the case of a kind does not matter.
  void Members_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("Cylinder") << "Cylinder" << QStringList{"radiusMm", "heightMm"} << QStringList{"radius", "height"};
    QTest::newRow("cone") << "cone" << QStringList{"radius1Mm", "radius2Mm", "heightMm"}
                          << QStringList{"bottom radius", "top radius", "height"};
    QTest::newRow("prism") << "PRISM" << QStringList{"sidesCount", "circumradiusMm", "heightMm"}
                           << QStringList{"number of sides", "corner radius", "height"};
    QTest::newRow("coil") << "coil" << QStringList{"pitchMm", "heightMm", "radiusMm", "wireRadiusMm"}
                          << QStringList{"pitch", "height", "radius", "wire radius"};
    QTest::newRow("wedge") << "wedge" << QStringList{"sizeMm", "topSizeMm"} << QStringList{"size", "top size"};
    // An unknown kind gives two empty lists.
    QTest::newRow("cube") << "cube" << QStringList() << QStringList();
  }
  void Members() {
    QFETCH(QString, kind);
    QFETCH(QStringList, members);
    QFETCH(QStringList, words);
    QCOMPARE(MembersOfKind(kind), members);
    QCOMPARE(MembersInWords(kind), words);
  }

  // Unlike kinds, member names are matched by case. "RadiusMm" finds no wording, so it is shown as
  // it stands, with the general mm suffix and the range 0 to 10000.
  void MemberFacts_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("words");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::newRow("sidesCount") << "sidesCount" << "number of sides" << true << "" << 3.0 << 64.0;
    QTest::newRow("angleDeg") << "angleDeg" << "angle" << false << " deg" << 0.01 << 360.0;
    // No wording of its own, so the name is shown, yet it gets the suffix and range of angleDeg.
    // "angledeg" in the next row differs only in case and is treated as a length.
    QTest::newRow("rotateDeg") << "rotateDeg" << "rotateDeg" << false << " deg" << 0.01 << 360.0;
    QTest::newRow("lower deg") << "angledeg" << "angledeg" << false << " mm" << 0.0 << 10000.0;
    // A position may lie on either side of the origin, so its range is symmetric where a length
    // starts at 0.
    QTest::newRow("atMm") << "atMm" << "atMm" << false << " mm" << -100000.0 << 100000.0;
    QTest::newRow("heightMm") << "heightMm" << "height" << false << " mm" << 0.0 << 10000.0;
    QTest::newRow("capital R") << "RadiusMm" << "RadiusMm" << false << " mm" << 0.0 << 10000.0;
    QTest::newRow("SidesCount") << "SidesCount" << "SidesCount" << false << " mm" << 0.0 << 10000.0;
  }
  void MemberFacts() {
    QFETCH(QString, member);
    QFETCH(QString, words);
    QFETCH(bool, whole);
    QFETCH(QString, suffix);
    QFETCH(double, low);
    QFETCH(double, high);
    QCOMPARE(MemberInWords(member), words);
    QCOMPARE(MemberIsWholeNumber(member), whole);
    QCOMPARE(MemberSuffix(member), suffix);
    // No row expects -1, so a bound that MemberRange left unset would fail.
    double l = -1, h = -1;
    MemberRange(member, l, h);
    QCOMPARE(l, low);
    QCOMPARE(h, high);
  }

  // The limit of 0.01 is itself accepted. The refusal prints three decimals, so 0.0099 is refused
  // although it reads as 0.010.
  void SizeRefusals_data() {
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("shown");  // empty: accepted
    QTest::newRow("least") << 0.01 << "";
    QTest::newRow("large") << 500.0 << "";
    QTest::newRow("just under") << 0.0099 << "0.010";
    QTest::newRow("tiny") << 0.004 << "0.004";
    QTest::newRow("zero") << 0.0 << "0.000";
    QTest::newRow("negative") << -5.0 << "-5.000";
    // Every ordered comparison with NaN is false, so a bare "size < 0.01" would accept it. It has
    // to be refused, and a dash stands in for the number.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "-";
  }
  void SizeRefusals() {
    QFETCH(double, size);
    QFETCH(QString, shown);
    const QString why = WhySizeRefused(size);
    if (shown.isEmpty())
      QCOMPARE(why, QString());
    else
      QCOMPARE(why, QStringLiteral("too small to build: %1 mm across, and a body is 0.01 mm at least; drag "
                                   "farther, or zoom in")
                        .arg(shown));
  }

  // Not every number in a node is a size. Zero is accepted for a cone's top radius and a wedge's
  // top, but not for a height; positions, rotations and profile corners are passed over.
  void MemberRefusals_data() {
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QString>("shown");  // empty: accepted
    QTest::newRow("pointed cone") << QByteArray(R"({"kind":"cone","radius1Mm":10,"radius2Mm":0,"heightMm":20})")
                                  << "";
    QTest::newRow("flat cone") << QByteArray(R"({"kind":"cone","radius1Mm":10,"radius2Mm":0,"heightMm":0})")
                               << "0.000";
    QTest::newRow("negative size") << QByteArray(R"({"kind":"box","sizeMm":[20,20,-5]})") << "-5.000";
    QTest::newRow("placed below") << QByteArray(R"({"kind":"box","sizeMm":[1,1,1],"atMm":[-5,-5,-5],"rotateDeg":[0,0,0]})")
                                  << "";
    QTest::newRow("wedge to an edge") << QByteArray(R"({"kind":"wedge","sizeMm":[1,1,1],"topSizeMm":[0,1]})") << "";
    QTest::newRow("profile corners passed")
        << QByteArray(R"({"kind":"revolve","profileMm":[[0,0],[10,0]],"angleDeg":360})") << "";
    // Both radii are under 0.01, and the sentence names 0.002.
    QTest::newRow("smallest named") << QByteArray(R"({"kind":"tube","outerRadiusMm":0.005,"innerRadiusMm":0.002,"heightMm":3})")
                                    << "0.002";
  }
  // fromJson gives an empty object for malformed text, so a new row needs valid JSON to test what
  // it names.
  void MemberRefusals() {
    QFETCH(QByteArray, node);
    QFETCH(QString, shown);
    const QString why = WhyMembersRefused(QJsonDocument::fromJson(node).object());
    // The wording itself is pinned in SizeRefusals, so here the shown text is turned back into a
    // number and the same sentence is asked for: "-5.000" becomes -5. The check below also makes
    // sure that the sentence is there and holds that number.
    QCOMPARE(why, shown.isEmpty() ? QString() : WhySizeRefused(shown.toDouble()));
    if (!shown.isEmpty()) QVERIFY(why.contains(QStringLiteral(": %1 mm across").arg(shown)));
  }

  // The two spaces after "needs" and "not typed" are part of the text. For tube and coil the rest
  // is the member words joined with commas; an empty string means there is nothing to object to.
  void KindSentences() {
    QCOMPARE(WhyKindNeedsMore("box"), QString());
    QCOMPARE(WhyKindNeedsMore("Tube"), QStringLiteral("needs  outer radius, inner radius, height"));
    QCOMPARE(WhyKindNeedsMore("coil"), QStringLiteral("needs  pitch, height, radius, wire radius"));
    QCOMPARE(WhyKindNeedsMore("loft"),
             QStringLiteral("needs  sections, two closed outlines at their own z, and this window holds one "
                            "sketch; File > New Part from Shape builds a loft as a part of its own"));
    QCOMPARE(WhyNumbersCannot("tube"), QString());
    QCOMPARE(WhyNumbersCannot("Sweep"),
             QStringLiteral("drawn, not typed  a path, which is a list of points; Sketch, then Sweep"));
    QCOMPARE(WhyNumbersCannot("revolve"),
             QStringLiteral("drawn, not typed  a profile, which is a list of corners; Sketch, then Revolve"));
    QCOMPARE(WhyNumbersCannot("loft"), QStringLiteral("drawn, not typed  sections, ") + LoftIsBuiltElsewhere());
    // The "%1" in the name must come through untouched. With chained QString::arg calls, a marker
    // inside text already inserted would be filled by the next argument.
    QCOMPARE(WhyNoSuchKind("Gear %1"),
             QStringLiteral("New Body has no route for the kind \"Gear %1\": a drag places box, cylinder, cone, "
                            "sphere, wedge, torus; the numbers form adds tube, prism, coil; the open sketch gives "
                            "revolve, sweep; every other kind is written in a spec and built with Build"));
  }

  // For box and wedge, a and b are opposite corners; for the round kinds, a is the centre and b a
  // point on the rim. QJsonObject sorts its keys, so the expected text has them in alphabetical
  // order.
  void NodesFromFootprints_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Vec3>("a");
    QTest::addColumn<Vec3>("b");
    QTest::addColumn<float>("h");
    QTest::addColumn<QByteArray>("node");
    // The corners may come in either order: x runs from 4 to 10 and y from 5 to 20, giving the
    // size 6 by 15. Their z values, 7 and -3, are ignored and the body stands at 0.
    QTest::newRow("Box") << "Box" << Vec3{10, 20, 7} << Vec3{4, 5, -3} << 3.0f
                         << QByteArray(R"({"atMm":[4,5,0],"kind":"box","sizeMm":[6,15,3]})");
    // The top is half the x size, 2, and the full height, 3; the y size of 2 plays no part in it.
    QTest::newRow("wedge") << "wedge" << Vec3{0, 0, 0} << Vec3{4, 2, 0} << 3.0f
                           << QByteArray(R"({"atMm":[0,0,0],"kind":"wedge","sizeMm":[4,2,3],"topSizeMm":[2,3]})");
    // The radius is measured in plan: 3 across and 4 along give 5. Counting the 9 in z would give
    // about 10.3.
    QTest::newRow("cylinder") << "cylinder" << Vec3{1, 1, 9} << Vec3{4, 5, 0} << 2.0f
                              << QByteArray(R"({"atMm":[1,1,0],"heightMm":2,"kind":"cylinder","radiusMm":5})");
    QTest::newRow("cone") << "cone" << Vec3{1, 1, 0} << Vec3{4, 5, 0} << 2.0f
                          << QByteArray(R"({"atMm":[1,1,0],"heightMm":2,"kind":"cone","radius1Mm":5,"radius2Mm":0})");
    // The height of 2 is not used. The centre is lifted by the radius, so the sphere rests on z =
    // 0.
    QTest::newRow("sphere") << "sphere" << Vec3{1, 1, 0} << Vec3{4, 5, 0} << 2.0f
                            << QByteArray(R"({"atMm":[1,1,5],"kind":"sphere","radiusMm":5})");
    // Here the height becomes the tube radius, and the centre is lifted by that much.
    QTest::newRow("torus") << "torus" << Vec3{1, 1, 0} << Vec3{4, 5, 0} << 2.0f
                           << QByteArray(R"({"atMm":[1,1,2],"kind":"torus","radiusMm":5,"tubeRadiusMm":2})");
    // A drag that never moved still gives a node, with zero sizes; refusing it is left to the size
    // checks.
    QTest::newRow("one point") << "box" << Vec3{2, 2, 0} << Vec3{2, 2, 0} << 1.0f
                               << QByteArray(R"({"atMm":[2,2,0],"kind":"box","sizeMm":[0,0,1]})");
    // The floats are widened to double before subtracting, which gives 0.8999999985; subtracting
    // as floats would give about 0.8999999762.
    QTest::newRow("widened") << "box" << Vec3{0.1f, 0, 0} << Vec3{1, 1, 0} << 1.0f
                             << QByteArray(R"({"atMm":[0.10000000149011612,0,0],"kind":"box","sizeMm":[0.8999999985098839,1,1]})");
    QTest::newRow("tube") << "tube" << Vec3{0, 0, 0} << Vec3{1, 1, 0} << 1.0f << QByteArray("{}");
  }
  void NodesFromFootprints() {
    QFETCH(QString, kind);
    QFETCH(Vec3, a);
    QFETCH(Vec3, b);
    QFETCH(float, h);
    QFETCH(QByteArray, node);
    QCOMPARE(Compact(NodeForFootprint(kind, a, b, h)), node);
  }

  // The kinds that can be dragged come out as if a footprint ran from (0,0) to (size,size) with
  // that height, so a radius is size times the square root of 2: 10 gives 14.142.
  void NodesFromNumbers_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("size");
    QTest::addColumn<QByteArray>("node");
    QTest::newRow("box 10") << "box" << 10.0 << QByteArray(R"({"atMm":[0,0,0],"kind":"box","sizeMm":[10,10,10]})");
    QTest::newRow("cylinder 10")
        << "Cylinder" << 10.0
        << QByteArray(R"({"atMm":[0,0,0],"heightMm":10,"kind":"cylinder","radiusMm":14.142135623730951})");
    QTest::newRow("cylinder 20")
        << "cylinder" << 20.0
        << QByteArray(R"({"atMm":[0,0,0],"heightMm":20,"kind":"cylinder","radiusMm":28.284271247461902})");
    QTest::newRow("sphere 10")
        << "sphere" << 10.0
        << QByteArray(R"({"atMm":[0,0,14.142135623730951],"kind":"sphere","radiusMm":14.142135623730951})");
    QTest::newRow("torus 20")
        << "torus" << 20.0
        << QByteArray(R"({"atMm":[0,0,20],"kind":"torus","radiusMm":28.284271247461902,"tubeRadiusMm":20})");
    QTest::newRow("wedge 10")
        << "wedge" << 10.0
        << QByteArray(R"({"atMm":[0,0,0],"kind":"wedge","sizeMm":[10,10,10],"topSizeMm":[5,10]})");
    QTest::newRow("tube 10")
        << "tube" << 10.0
        << QByteArray(R"({"atMm":[0,0,0],"heightMm":10,"innerRadiusMm":5,"kind":"tube","outerRadiusMm":10})");
    QTest::newRow("prism 20")
        << "prism" << 20.0
        << QByteArray(R"({"atMm":[0,0,0],"circumradiusMm":20,"heightMm":20,"kind":"prism","sidesCount":6})");
    // A size of 10 gives a pitch of 5, a height of 40 and a wire radius of 1, which makes eight
    // turns.
    QTest::newRow("coil 10")
        << "COIL" << 10.0
        << QByteArray(R"({"atMm":[0,0,0],"heightMm":40,"kind":"coil","pitchMm":5,"radiusMm":10,"wireRadiusMm":1})");
    QTest::newRow("loft") << "loft" << 10.0 << QByteArray("{}");
    QTest::newRow("revolve") << "revolve" << 10.0 << QByteArray("{}");
    QTest::newRow("sweep") << "sweep" << 10.0 << QByteArray("{}");
  }
  void NodesFromNumbers() {
    QFETCH(QString, kind);
    QFETCH(double, size);
    QFETCH(QByteArray, node);
    QCOMPARE(Compact(NodeForNumbers(kind, size)), node);
  }

  // isDouble is true for any JSON number, whole or not. toInteger does the real check, since it
  // returns 0 for a fraction such as 6.5.
  void PrismSidesAreAWholeNumber() {
    const QJsonValue sides = NodeForNumbers("prism", 20).value("sidesCount");
    QVERIFY(sides.isDouble());
    QCOMPARE(sides.toInteger(), 6);
    QVERIFY(NodeForNumbers("prism", 20).value("atMm").isArray());
    // The cone made from a number has a top radius of 0, so this holds only while the member check
    // lets a pointed cone through.
    QCOMPARE(WhyMembersRefused(NodeForNumbers("cone", 10)), QString());
  }
};

KESK_TEST(PartBodyKindsTest)
#include "PartBodyKindsTest.moc"
