/*
 * Pins down the rules for writing a joint between two parts as JSON: the joint kinds there are,
 * which JointWanted values are refused and with what exact words, and what JointSpecJson writes
 * for accepted ones. GoodJoint supplies a value that passes, and the cases change a few fields of
 * it, so they also lean on the defaults of the fields they leave alone. Refusals runs
 * WhyJointCannotBeWritten and JointSpecJson on the same value and holds the two to the same
 * verdict. Messages are compared as whole text, so where a quoted value is cut and how a number is
 * printed are part of what is tested.
 */
#include "KeskTest.h"

#include "records/JointRules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// A joint that can be written: two parts, a revolute joint.
JointWanted GoodJoint() {
  // Kind, groundFirst and interference stay at their defaults, and other tests rely on them: a
  // revolute joint, the first part grounded, the interference entry written.
  JointWanted w;
  w.name = QStringLiteral("rig");
  w.fileA = QStringLiteral("base.step");
  w.nameA = QStringLiteral("base");
  w.fileB = QStringLiteral("sub/arm.cadspec.json");
  w.nameB = QStringLiteral("arm");
  return w;
}

// The tail shared by the messages for the joint's name and the parts' names. One character plus up
// to 31 more makes 32 the longest name, which the "name 32" and "name 33" rows stand on either
// side of.
const QString kNameTail = QStringLiteral(
    "a letter or a digit first, then up to 31 more of letters, digits, underscore and hyphen");

}  // namespace

// QTest carries a data column's values as metatypes, so addColumn and QFETCH need JointWanted
// declared as one. The macro has to stand at global scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(JointWanted)

class JointRulesTest : public QObject {
  Q_OBJECT
 private slots:
  void KindsAndFamilies() {
    QCOMPARE(JointKinds().size(), 13);
    QCOMPARE(JointKinds().first(), QStringLiteral("fixed"));
    QCOMPARE(JointKinds().last(), QStringLiteral("belt"));
    QCOMPARE(JointFaceRoles(), (QStringList{"top", "bottom", "+x", "-x", "+y", "-y", "+z", "-z"}));
    // Both lists are filled in the order JointKinds() gives, so the comparisons below fail on a
    // changed order as well as on a kind in the wrong family.
    QStringList byFaces, motion;
    for (const QString& k : JointKinds()) {
      if (JointPlacedByFaces(k)) byFaces << k;
      if (JointCarriesMotion(k)) motion << k;
      // A kind added to JointKinds() without a text saying what it leaves free fails here.
      QVERIFY(!WhatJointLeavesFree(k).isEmpty());
    }
    QCOMPARE(byFaces, (QStringList{"distance", "parallel", "perpendicular", "angle"}));
    QCOMPARE(motion, (QStringList{"rack-pinion", "screw", "gears", "belt"}));
    // Kinds are matched by exact case: a capital makes the kind unknown, which gives false here
    // and an empty text on the next line.
    QVERIFY(!JointPlacedByFaces("Distance"));
    QCOMPARE(WhatJointLeavesFree("Revolute"), QString());
    QCOMPARE(WhatJointLeavesFree("slider"), QStringLiteral("Slides along the joint axis (Z)."));
  }

  void Refusals_data() {
    QTest::addColumn<JointWanted>("wanted");
    QTest::addColumn<QString>("why");
    using W = JointWanted;
    // Applies one change to a fresh GoodJoint and returns the copy, so no row sees another row's
    // change and a refusal comes from that change alone.
    auto with = [](auto change) {
      W w = GoodJoint();
      change(w);
      return w;
    };
    QTest::newRow("default") << W() << QStringLiteral("\"\" is not a name this format takes: %1").arg(kNameTail);
    QTest::newRow("name 32") << with([](W& w) { w.name = QString(32, 'a'); }) << QString();
    // The name is quoted whole here, since left(40) does not shorten 33 letters; the part name row
    // below has 45 and does get cut.
    QTest::newRow("name 33") << with([](W& w) { w.name = QString(33, 'a'); })
                             << QStringLiteral("\"%1\" is not a name this format takes: %2").arg(QString(33, 'a').left(40), kNameTail);
    QTest::newRow("name hyphen first") << with([](W& w) { w.name = "-rig"; })
                                       << QStringLiteral("\"-rig\" is not a name this format takes: %1").arg(kNameTail);
    QTest::newRow("part name 45 quoted at 40")
        << with([](W& w) { w.nameB = QString(45, 'b'); })
        << QStringLiteral("the second part is called \"%1\", which is not a name this format takes: %2")
               .arg(QString(40, 'b'), kNameTail);
    // 200 characters is the longest path taken, and a path with no extension still passes.
    QTest::newRow("file 200") << with([](W& w) { w.fileA = QString(200, 'f'); }) << QString();
    const QString pathTail = QStringLiteral(
        "and this format takes a plain relative path of letters, digits, dot, underscore, slash and hyphen");
    // Paths are quoted up to 60 characters, names up to 40.
    QTest::newRow("file 201") << with([](W& w) { w.fileA = QString(201, 'f'); })
                              << QStringLiteral("the first part is \"%1\", %2").arg(QString(60, 'f'), pathTail);
    QTest::newRow("file space") << with([](W& w) { w.fileB = "my arm.step"; })
                                << QStringLiteral("the second part is \"my arm.step\", %1").arg(pathTail);
    // Each character here is one the format takes; the leading slash alone makes the path absolute
    // and refused.
    QTest::newRow("file absolute") << with([](W& w) { w.fileA = "/etc/x.step"; })
                                   << QStringLiteral("the first part is \"/etc/x.step\", %1").arg(pathTail);
    QTest::newRow("file dot dot first") << with([](W& w) { w.fileA = "../x.step"; })
                                        << QStringLiteral("the first part is \"../x.step\", %1").arg(pathTail);
    QTest::newRow("file dot dot inside") << with([](W& w) { w.fileB = "a/../../x.step"; })
                                         << QStringLiteral("the second part is \"a/../../x.step\", %1").arg(pathTail);
    // Two dots are refused only as a whole step of the path. In "..x" and "b..step" they are part
    // of a longer name, so a plain search for ".." would wrongly refuse this row.
    QTest::newRow("file dots in a name") << with([](W& w) { w.fileB = "a/..x/b..step"; }) << QString();
    QTest::newRow("file empty") << with([](W& w) { w.fileB.clear(); })
                                << QStringLiteral("the second part names no file, and a placement is a file this project holds");
    // The two files still differ here: equal names are enough to refuse, because the joint refers
    // to its parts by name.
    QTest::newRow("same names") << with([](W& w) { w.nameB = "base"; })
                                << QStringLiteral("Both parts are \"base\": choose two different parts");
    QTest::newRow("kind capital") << with([](W& w) { w.kind = "Revolute"; })
                                  << QStringLiteral("\"Revolute\" is not a joint this window offers");
    // Covers two ways to give a face: a side, with spaces around it that are trimmed before the
    // check, and a numbered face. distanceMm keeps its default, which is within range.
    auto distance = [](W& w) {
      w.kind = "distance";
      w.faceA = "  top ";
      w.faceB = "Face12";
    };
    QTest::newRow("faces pass") << with(distance) << QString();
    const QString faceTail = QStringLiteral("which is neither a face of the part nor one of its sides");
    // Face numbers start at 1, so Face0 is refused although it has the form of Face12.
    QTest::newRow("Face0") << with([&](W& w) { distance(w); w.faceB = "Face0"; })
                           << QStringLiteral("the second face is \"Face0\", %1").arg(faceTail);
    // The prefix alone is not enough: something has to follow "face:", as in the "face:abc" that
    // WritesTheSpec passes.
    QTest::newRow("face: empty") << with([&](W& w) { distance(w); w.faceB = "face:"; })
                                 << QStringLiteral("the second face is \"face:\", %1").arg(faceTail);
    // A face is checked trimmed but quoted as entered, cut at 60; a kind is cut at 40.
    QTest::newRow("face quoted as entered at 60")
        << with([&](W& w) { distance(w); w.faceA = QStringLiteral(" Face0") + QString(70, 'x'); })
        << QStringLiteral("the first face is \"%1\", %2").arg(QStringLiteral(" Face0") + QString(54, 'x'), faceTail);
    QTest::newRow("kind quoted at 40") << with([](W& w) { w.kind = QString(50, 'k'); })
                                       << QStringLiteral("\"%1\" is not a joint this window offers").arg(QString(40, 'k'));
    // The half has to survive printing. With six significant digits the value would be rounded to
    // a whole number, and the message could name a distance that lies within its own range.
    QTest::newRow("distance 100000.5 positive") << with([&](W& w) { distance(w); w.distanceMm = 100000.5; })
                                                << QStringLiteral("the distance is 100000.5 mm, and this format takes -100000 to 100000 mm");
    // NaN compares false with both limits, so a check that only asks whether the value is below
    // the minimum or above the maximum would let it through.
    QTest::newRow("distance not a number")
        << with([&](W& w) { distance(w); w.distanceMm = std::numeric_limits<double>::quiet_NaN(); })
        << QStringLiteral("the distance is nan mm, and this format takes -100000 to 100000 mm");
    // angleDeg is also at its default of 0, which is refused on its own, so this row shows that a
    // missing face is reported ahead of a bad angle.
    QTest::newRow("angle no face") << with([](W& w) { w.kind = "angle"; w.faceB = "top"; })
                                   << QStringLiteral("an angle joint is measured between two faces, and no first face is picked: pick one of the part's faces or one of its sides");
    QTest::newRow("distance 100000") << with([&](W& w) { distance(w); w.distanceMm = 100000; }) << QString();
    QTest::newRow("distance 100000.5") << with([&](W& w) { distance(w); w.distanceMm = -100000.5; })
                                       << QStringLiteral("the distance is -100000.5 mm, and this format takes -100000 to 100000 mm");
    const QString angleTail = QStringLiteral(
        "degrees, and an angle joint takes above 0 and below 180: at 0 or 180 the two faces are held parallel, which is a parallel joint");
    // Leaves angleDeg at its default of 0, which the "angle 0" row depends on.
    auto angle = [](W& w) { w.kind = "angle"; w.faceA = "top"; w.faceB = "bottom"; };
    QTest::newRow("angle 0") << with([&](W& w) { angle(w); })
                             << QStringLiteral("the angle is 0 %1").arg(angleTail);
    // Both ends are shut out for an angle, whereas a distance of exactly 100000 passes.
    QTest::newRow("angle 180") << with([&](W& w) { angle(w); w.angleDeg = 180; })
                               << QStringLiteral("the angle is 180 %1").arg(angleTail);
    QTest::newRow("angle nan") << with([&](W& w) { angle(w); w.angleDeg = std::nan(""); })
                               << QStringLiteral("the angle is nan %1").arg(angleTail);
    QTest::newRow("angle 179.9") << with([&](W& w) { angle(w); w.angleDeg = 179.9; }) << QString();
    // One coordinate out of range refuses the point, and the message quotes all three.
    QTest::newRow("at 1e6") << with([](W& w) { w.hasAt = true; w.atMm = {1, 1e6, 0}; })
                            << QStringLiteral("where the joint is is 1, 1000000, 0 mm. This format takes -100000 to 100000 mm on each axis, so nothing was written");
    // The anchor is checked even on a kind placed by faces. The expected text also fixes the
    // number format: 1e10 turns to exponent form, while 1e6 in the row above is written out in
    // digits.
    QTest::newRow("anchor on distance checked") << with([&](W& w) { distance(w); w.hasAnchorB = true; w.anchorBMm = {0, 0, 1e10}; })
                                                << QStringLiteral("the second part's anchor is 0, 0, 1e+10 mm. This format takes -100000 to 100000 mm on each axis, so nothing was written");
    // radius2Mm stays at its default, which is not above zero, so one good radius does not carry
    // the joint.
    QTest::newRow("gears one radius") << with([](W& w) { w.kind = "gears"; w.radiusMm = 5; })
                                      << QStringLiteral("a gears joint is two wheels. FreeCAD holds their ratio as two radii measured off parts, so both must be above zero");
    // The pitch range includes 10000 but not 0, which is the default the next row is refused for.
    QTest::newRow("screw 10000") << with([](W& w) { w.kind = "screw"; w.pitchMm = 10000; }) << QString();
    QTest::newRow("screw 0") << with([](W& w) { w.kind = "screw"; })
                             << QStringLiteral("a screw joint travels by a pitch, and 0 mm is not a pitch between 0 and 10000 mm");
    // Of the kinds that carry motion, this one needs a pitch like a screw, and passes with its
    // radii unset where gears would not.
    QTest::newRow("rack by pitch not radii") << with([](W& w) { w.kind = "rack-pinion"; w.pitchMm = 2; }) << QString();
    // The tolerance is checked only while interference is on, so a negative one goes unnoticed
    // here.
    QTest::newRow("tolerance off negative") << with([](W& w) { w.interference = false; w.tolMm3 = -1; }) << QString();
    QTest::newRow("tolerance too big") << with([](W& w) { w.tolMm3 = 2e6; })
                                       << QStringLiteral("the overlap allowed is 2000000 mm³, and this format takes 0 to 1000000 mm³: a cubic metre of declared overlap is not a fit anybody is declaring");
  }
  void Refusals() {
    QFETCH(JointWanted, wanted);
    QFETCH(QString, why);
    QCOMPARE(WhyJointCannotBeWritten(wanted), why);
    // Ties the two functions together: the spec is empty exactly when there is a reason to refuse.
    // An accepted row has an empty reason and must give a spec with something in it.
    QCOMPARE(JointSpecJson(wanted).isEmpty(), !why.isEmpty());
  }

  void WritesTheSpec() {
    JointWanted w = GoodJoint();
    // Capitals in the extension make no difference: .STEP goes under "step" and .JSON under
    // "spec".
    w.fileA = "a.STEP";
    w.fileB = "b.JSON";
    w.nameA = "left_arm";
    w.nameB = "right_arm";
    // Moves "ground" to the second part. The other part carries no such key at all, rather than
    // one set to false.
    w.groundFirst = false;
    w.hasAt = true;
    w.atMm = {1.5, 0, -2};
    w.pitchMm = 3;  // unused by a revolute joint
    // Zero is a real tolerance and must still be written; leaving the entry out is what
    // interference = false does further down.
    w.tolMm3 = 0;
    const QJsonObject spec = JointSpecJson(w);
    // The comparison is of whole objects, so a key too many, such as pitchMm on this revolute
    // joint, fails it too.
    const QJsonObject want{
        {"name", "rig"},
        {"parts", QJsonArray{QJsonObject{{"name", "left_arm"}, {"step", "a.STEP"}},
                             QJsonObject{{"name", "right_arm"}, {"spec", "b.JSON"}, {"ground", true}}}},
        {"joints", QJsonArray{QJsonObject{{"name", "left_arm-right_arm"},
                                          {"kind", "revolute"},
                                          {"a", "left_arm"},
                                          {"b", "right_arm"},
                                          {"atMm", QJsonArray{1.5, 0, -2}}}}},
        {"interference", QJsonObject{{"tolMm3", 0}}}};
    QCOMPARE(spec, want);

    // The same w goes on, with hasAt and pitchMm still set. The expected joint has neither atMm
    // nor pitchMm, and " top " comes out trimmed.
    w.kind = "distance";
    w.faceA = " top ";
    w.faceB = "face:abc";
    w.distanceMm = 4;
    w.interference = false;
    const QJsonObject joint = JointSpecJson(w).value("joints").toArray().at(0).toObject();
    QCOMPARE(joint, (QJsonObject{{"name", "left_arm-right_arm"}, {"kind", "distance"}, {"a", "left_arm"},
                                 {"b", "right_arm"}, {"faceA", "top"}, {"faceB", "face:abc"}, {"distanceMm", 4}}));
    QVERIFY(!JointSpecJson(w).contains("interference"));

    // The faces from the distance case are still in w but are dropped for a belt, while atMm comes
    // back because a belt is not placed by faces.
    w.kind = "belt";
    w.radiusMm = 1;
    w.radius2Mm = 2;
    const QJsonObject belt = JointSpecJson(w).value("joints").toArray().at(0).toObject();
    QCOMPARE(belt.value("radiusMm").toDouble(), 1.0);
    QCOMPARE(belt.value("radius2Mm").toDouble(), 2.0);
    QVERIFY(belt.contains("atMm") && !belt.contains("faceA") && !belt.contains("pitchMm"));
  }

  // A joint that couples motion, whole: its pitch is written, its anchors too (it is
  // not placed by faces), and faces and radii it does not use are left out.
  void WritesAMotionJointWhole() {
    JointWanted w = GoodJoint();
    w.kind = "screw";
    w.pitchMm = 1.25;
    w.radiusMm = 4;
    w.faceA = "top";
    w.hasAnchorA = true;
    w.anchorAMm = {0, 0, 5};
    w.tolMm3 = 2.5;
    // hasAt and hasAnchorB were left unset, so neither atMm nor a second anchor is written,
    // although the first anchor is.
    const QJsonObject want{
        {"name", "rig"},
        {"parts", QJsonArray{QJsonObject{{"name", "base"}, {"step", "base.step"}, {"ground", true}},
                             QJsonObject{{"name", "arm"}, {"spec", "sub/arm.cadspec.json"}}}},
        {"joints", QJsonArray{QJsonObject{{"name", "base-arm"},
                                          {"kind", "screw"},
                                          {"a", "base"},
                                          {"b", "arm"},
                                          {"anchorAMm", QJsonArray{0, 0, 5}},
                                          {"pitchMm", 1.25}}}},
        {"interference", QJsonObject{{"tolMm3", 2.5}}}};
    QCOMPARE(JointSpecJson(w), want);
  }

  // The joint's name is built as nameA, a hyphen and nameB, then cut to the 32 characters a name
  // may have. With 31 letters, "-arm" makes 35 and only the hyphen survives; with 32 letters
  // nothing of the second part is left.
  void JointNameIsCutAt32() {
    JointWanted w = GoodJoint();
    w.nameA = QString(31, 'a');
    QCOMPARE(JointSpecJson(w)["joints"].toArray().at(0)["name"].toString(), QString(31, 'a') + "-");
    w.nameA = QString(32, 'a');
    QCOMPARE(JointSpecJson(w)["joints"].toArray().at(0)["name"].toString(), QString(32, 'a'));
  }
};


KESK_TEST(JointRulesTest)
#include "JointRulesTest.moc"
