/*
 * Exercises the 2D sketch model through its public calls: document edits and numbering, snapping,
 * constraints derived from picks, snaps and typed values, and the joining of lines into an
 * outline. Each test builds its own SketchDoc, so no state passes between tests, but within one
 * test entity ids follow the order of the Add calls and the expected values rely on that. Table
 * tests come in pairs, where the function ending in _data supplies rows that its partner fetches
 * by column name. Output arguments are usually preset to odd values such as -7 or "old", which
 * shows whether a call wrote them. Two randomised tests compare the model with a plain exhaustive
 * walk written out in the test itself.
 */
#include "KeskTest.h"
#include "SketchTestSupport.h"

#include "projectfiles/Sketch.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

// The table columns carry these enums inside QVariant, so Qt needs them declared as metatypes
// before the first addColumn or QFETCH that names them.
Q_DECLARE_METATYPE(SketchSnapKind)
Q_DECLARE_METATYPE(SketchAt)
Q_DECLARE_METATYPE(SketchTool)

namespace {

// Leaves the name and the remaining fields at their defaults. The value is stored even when
// hasValue is false, so a test that wants a dimension must pass both.
SketchConstraint Made(const char* kind, std::vector<SketchRef> refs, bool hasValue = false, double value = 0) {
  SketchConstraint c;
  c.kind = kind;
  c.refs = std::move(refs);
  c.hasValue = hasValue;
  c.value = value;
  return c;
}

// Passes the angles on exactly as given, neither ordered nor reduced to one turn, because bringing
// them into range is what the sweep function is tested for.
SketchEntity ArcOf(double fromDeg, double toDeg) {
  SketchEntity arc;
  arc.kind = SketchEntityKind::Arc;
  arc.radius = 1;
  arc.fromDeg = fromDeg;
  arc.toDeg = toDeg;
  return arc;
}

}  // namespace

// ---------------------------------------------------------------------------------

class SketchDocTest : public QObject {
  Q_OBJECT

 private slots:
  // The sweep runs anticlockwise from fromDeg to toDeg and is brought into the range above 0 up to
  // 360. From 200 to -90 the raw difference is -290, and one added turn gives 70; from 0 to 720
  // the surplus turn is dropped and 360 remains.
  void arcSweepIsAlwaysAboveZeroAndAtMostAFullTurn_data() {
    QTest::addColumn<double>("fromDeg");
    QTest::addColumn<double>("toDeg");
    QTest::addColumn<double>("sweep");
    QTest::newRow("across zero") << 350.0 << 10.0 << 20.0;
    QTest::newRow("the long way") << 10.0 << 350.0 << 340.0;
    // A difference of zero could mean nothing or a whole turn. The rule is a whole turn, so no
    // finite arc ends up with an empty sweep.
    QTest::newRow("equal angles are a full turn") << 30.0 << 30.0 << 360.0;
    QTest::newRow("two turns") << 0.0 << 720.0 << 360.0;
    QTest::newRow("across 180") << 200.0 << -90.0 << 70.0;
    QTest::newRow("slot end beyond 360") << 270.0 << 450.0 << 180.0;
  }
  void arcSweepIsAlwaysAboveZeroAndAtMostAFullTurn() {
    QFETCH(double, fromDeg);
    QFETCH(double, toDeg);
    QFETCH(double, sweep);
    QCOMPARE(SketchArcSweepDeg(ArcOf(fromDeg, toDeg)), sweep);
  }

  // For an arc, from holds the centre. With centre (1, 2) and radius 2, the end at 0 degrees is (1
  // + 2, 2) and the end at 90 degrees is (1, 2 + 2).
  void arcEndsAndHugeAnglesDoNotHang() {
    SketchEntity arc = ArcOf(0, 90);
    arc.from = {1, 2};
    arc.radius = 2;
    COMPARE_POINT(SketchArcEnd(arc, false), SketchPointMm({3, 2}));
    COMPARE_POINT(SketchArcEnd(arc, true), SketchPointMm({1, 4}));
    // An angle read from a file may be anything; the sweep still comes back at once.
    QVERIFY(std::isnan(SketchArcSweepDeg(ArcOf(0, INFINITY))));
    // At 1e300 neighbouring doubles lie much further apart than 360, so taking off one turn at a
    // time would leave the number unchanged and loop forever. Just the sign is checked, since the
    // remainder carries no useful precision.
    QCOMPARE(SketchArcSweepDeg(ArcOf(0, 1e300)) > 0, true);
  }

  // Each plane's axes must form a right-handed frame, u cross v giving the normal. Flipping one
  // axis alone would mirror sketches on that plane, and the loop would catch it.
  void planesTheirNamesAndAxes() {
    for (const SketchPlane plane : {SketchPlane::XY, SketchPlane::XZ, SketchPlane::YZ})
      QCOMPARE(SketchDoc::AxisU(plane).cross(SketchDoc::AxisV(plane)), SketchDoc::Normal(plane));
    // On YZ the u axis points along negative z. Code that turns 3D hits into sketch coordinates
    // depends on this sign, as the view ray test shows with z = -5 becoming u = 5.
    QCOMPARE(SketchDoc::AxisU(SketchPlane::YZ), Vec3({0, 0, -1}));
    QCOMPARE(SketchDoc::Normal(SketchPlane::XZ), Vec3({0, -1, 0}));
    // A plane number outside the enum still gets a name, XY, so naming a plane needs no range
    // check by the caller.
    QCOMPARE(SketchDoc::PlaneName(SketchPlane(7)), std::string("XY"));
    QCOMPARE(SketchDoc::PlaneName(SketchPlane::YZ), std::string("YZ"));
    // Starts from XZ so that both a wrong write and a fall back to XY would be noticed. Name
    // matching is exact in case and spacing, and a failed match leaves the argument as it was.
    SketchPlane plane = SketchPlane::XZ;
    QVERIFY(!SketchDoc::PlaneNamed("xy", plane));
    QVERIFY(!SketchDoc::PlaneNamed(" XY", plane));
    QCOMPARE(plane, SketchPlane::XZ);
    QVERIFY(SketchDoc::PlaneNamed("YZ", plane));
    QCOMPARE(plane, SketchPlane::YZ);
    for (const int tool : {0, 1, 10}) QCOMPARE(SketchToolTakes(SketchTool(tool)), 0);
    QCOMPARE(SketchToolTakes(SketchTool::Line), 2);
    QCOMPARE(SketchToolTakes(SketchTool::ArcCentre), 3);
    QCOMPARE(SketchToolTakes(SketchTool::TangentArc), 2);
  }

  void numbersAreNeverHandedOutTwice() {
    SketchDoc doc;
    QCOMPARE(doc.AddLine({0, 0}, {1, 0}), 1);
    QCOMPARE(doc.AddCircle({0, 0}, 2, true), 2);
    QCOMPARE(doc.AddArc({0, 0}, 3, 10, 20), 3);
    QCOMPARE(doc.entities[1].construction, true);
    QCOMPARE(doc.entities[2].fromDeg, 10.0);
    // Preset to -1 so that the 0 below proves the call reported its count of removed constraints,
    // even with none to remove.
    int removed = -1;
    QVERIFY(doc.RemoveEntity(2, removed));
    QCOMPARE(removed, 0);
    QCOMPARE(doc.AddLine({0, 0}, {0, 1}), 4);
    // Removing an id that is already gone is refused and leaves the entity list alone: four were
    // added and one removed, so three remain.
    QVERIFY(!doc.RemoveEntity(2, removed));
    QCOMPARE(removed, 0);
    QCOMPARE(doc.entities.size(), size_t(3));
  }

  void removingAnEntityCascadesToItsConstraints() {
    SketchDoc doc;
    doc.AddLine({0, 0}, {1, 0});
    doc.AddLine({1, 0}, {1, 1});
    doc.AddLine({1, 1}, {0, 0});
    doc.AddConstraint(Made("Coincident", {{3, SketchAt::End}, {1, SketchAt::Start}}));
    // Entity -1 stands for the sketch origin. It is a valid reference without being in the entity
    // list, so the cascade must not treat this constraint as dangling.
    doc.AddConstraint(Made("Coincident", {{-1, SketchAt::Whole}, {1, SketchAt::Start}}));
    doc.AddConstraint(Made("Horizontal", {{3, SketchAt::Whole}}));
    doc.AddConstraint(Made("Coincident", {{-1, SketchAt::Whole}, {2, SketchAt::End}}));
    int removed = 0;
    QVERIFY(doc.RemoveEntity(3, removed));
    QCOMPARE(removed, 2);
    QCOMPARE(Described(doc.constraints),
             QStringList({"Coincident(-1.whole, 1.start)", "Coincident(-1.whole, 2.end)"}));
    // Three lines brought the counter to 4, and the removal of the highest id does not hand 3
    // back.
    QCOMPARE(doc.nextId, 4);
  }

  // Constraints are addressed by their place in the list, unlike entities, which carry ids. A
  // stored index is therefore good just until an earlier constraint is removed.
  void constraintsByPosition() {
    SketchDoc doc;
    doc.AddLine({0, 0}, {1, 0});
    QCOMPARE(doc.AddConstraint(Made("Coincident", {{1, SketchAt::Start}, {-1, SketchAt::Whole}})), 0);
    QCOMPARE(doc.AddConstraint(Made("Distance", {{1, SketchAt::Whole}}, true, 5)), 1);
    // Adding does not check the kind or whether the entity exists. Code that reads the list has to
    // cope with unknown kinds and with references to missing entities.
    QCOMPARE(doc.AddConstraint(Made("NoSuchKind", {{99, SketchAt::End}})), 2);
    QVERIFY(!doc.RemoveConstraintAt(-1));
    QVERIFY(!doc.RemoveConstraintAt(3));
    // A constraint made without a value refuses one, and its stored number stays at 0. Position 3
    // fails for another reason: it is one past the last of three.
    QVERIFY(!doc.SetConstraintValue(0, 7));
    QCOMPARE(doc.constraints[0].value, 0.0);
    QVERIFY(!doc.SetConstraintValue(3, 7));
    QVERIFY(doc.SetConstraintValue(1, 7.5));
    QCOMPARE(doc.constraints[1].value, 7.5);
    QVERIFY(doc.RemoveConstraintAt(0));
    // Removing position 0 moved the rest down by one, so the distance that was at 1 is now at 0
    // with its new value 7.5.
    QCOMPARE(Described(doc.constraints), QStringList({"Distance(1.whole)=7.5mm", "NoSuchKind(99.end)"}));
  }

  // Rows that expect no point list (-7, -7), the value preset in the test, so they also prove that
  // a failed lookup leaves the output untouched.
  void pointsOfEntities_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<SketchAt>("at");
    QTest::addColumn<bool>("found");
    QTest::addColumn<SketchPointMm>("point");
    QTest::newRow("line start") << 1 << SketchAt::Start << true << SketchPointMm{1, 2};
    QTest::newRow("line end") << 1 << SketchAt::End << true << SketchPointMm{3, 4};
    // Which places exist depends on the kind: a line has a start and an end, a circle a centre, an
    // arc all three. Whole names the entity and not a spot on it, so it yields no point.
    QTest::newRow("line centre") << 1 << SketchAt::Centre << false << SketchPointMm{-7, -7};
    QTest::newRow("line whole") << 1 << SketchAt::Whole << false << SketchPointMm{-7, -7};
    QTest::newRow("circle centre") << 2 << SketchAt::Centre << true << SketchPointMm{5, 5};
    QTest::newRow("circle start") << 2 << SketchAt::Start << false << SketchPointMm{-7, -7};
    // Arc ends are worked out from centre, radius and angles: radius 2 at 0 degrees gives (2, 0),
    // and at 90 degrees (0, 2).
    QTest::newRow("arc start") << 3 << SketchAt::Start << true << SketchPointMm{2, 0};
    QTest::newRow("arc end") << 3 << SketchAt::End << true << SketchPointMm{0, 2};
    QTest::newRow("arc centre") << 3 << SketchAt::Centre << true << SketchPointMm{0, 0};
    QTest::newRow("no such entity") << 9 << SketchAt::Start << false << SketchPointMm{-7, -7};
    // The origin can be referred to in constraints, but this lookup searches the entity list alone
    // and reports it as not found.
    QTest::newRow("the origin is no entity") << -1 << SketchAt::Whole << false << SketchPointMm{-7, -7};
  }
  void pointsOfEntities() {
    QFETCH(int, id);
    QFETCH(SketchAt, at);
    QFETCH(bool, found);
    QFETCH(SketchPointMm, point);
    SketchDoc doc;
    doc.AddLine({1, 2}, {3, 4});
    doc.AddCircle({5, 5}, 1, false);
    doc.AddArc({0, 0}, 2, 0, 90);
    SketchPointMm out{-7, -7};
    QCOMPARE(doc.PointOf(id, at, out), found);
    COMPARE_POINT(out, point);
  }

  // Solver results are matched by id and merged in. The return value counts entities updated, and
  // missing counts those in the document for which no result came.
  void findMoveAndTakeSolvedGeometry() {
    SketchDoc doc;
    // Lines take ids 1 to 4 and the circle takes 5, which makes 6 the first id that Find must
    // reject.
    for (int i = 0; i < 4; ++i) doc.AddLine({0, 0}, {1, 0});
    doc.AddCircle({0, 0}, 1, true);
    QVERIFY(!doc.Find(6));
    QCOMPARE(doc.Find(5)->kind, SketchEntityKind::Circle);
    int missing = -1;
    QCOMPARE(doc.TakeSolvedGeometry({}, missing), 0);
    QCOMPARE(missing, 5);

    SketchEntity solvedCircle;
    solvedCircle.id = 5;
    solvedCircle.kind = SketchEntityKind::Line;  // the document keeps its own kind
    solvedCircle.from = {2, 3};
    solvedCircle.radius = 4;
    // Carries an id the document does not hold. It must neither be added nor counted as taken.
    SketchEntity stranger;
    stranger.id = 42;
    SketchEntity solvedLine;
    solvedLine.id = 2;
    solvedLine.from = {1, 1};
    solvedLine.to = {5, 1};
    // Two of five entities have a result, leaving 1, 3 and 4 missing. The circle comes before the
    // line here, so matching by position instead of id would fail.
    QCOMPARE(doc.TakeSolvedGeometry({stranger, solvedCircle, solvedLine}, missing), 2);
    QCOMPARE(missing, 3);
    QCOMPARE(doc.Find(5)->kind, SketchEntityKind::Circle);
    // Geometry is taken over, while kind and the construction flag stay with the document. A
    // solver result that leaves those at other values must not turn a circle into a line.
    QCOMPARE(doc.Find(5)->construction, true);
    COMPARE_POINT(doc.Find(5)->from, SketchPointMm({2, 3}));
    QCOMPARE(doc.Find(5)->radius, 4.0);
    COMPARE_POINT(doc.Find(2)->to, SketchPointMm({5, 1}));

    // Moving overwrites the points and the radius directly, with no solve in between, and an
    // unknown id is reported with false.
    QVERIFY(doc.MoveEntity(1, {9, 9}, {8, 8}, 0));
    COMPARE_POINT(doc.Find(1)->to, SketchPointMm({8, 8}));
    QVERIFY(!doc.MoveEntity(77, {0, 0}, {0, 0}, 0));
  }

  // Names are applied all together or not at all. With four constraints, lists of three or five
  // are refused before the first name is written; a partial write would leave names attached to
  // the wrong constraints.
  void constraintNamesOnlyWhenEveryOneHasItsName() {
    SketchDoc doc;
    for (const char* name : {"a", "b", "c", "d"}) {
      SketchConstraint c = Made("Horizontal", {{1, SketchAt::Whole}});
      c.name = name;
      doc.AddConstraint(c);
    }
    QVERIFY(!doc.TakeConstraintNames({"x", "y", "z"}));
    QVERIFY(!doc.TakeConstraintNames({"x", "y", "z", "w", "v"}));
    for (size_t i = 0; i < 4; ++i) QCOMPARE(doc.constraints[i].name, std::string(1, char('a' + i)));
    // Just the number of names has to match. An empty string counts as a name and is stored, as
    // the third constraint shows.
    QVERIFY(doc.TakeConstraintNames({"Constraint1", "Constraint2", "", "Constraint4"}));
    QCOMPARE(doc.constraints[1].name, std::string("Constraint2"));
    QCOMPARE(doc.constraints[2].name, std::string());
    // No constraints and no names is a match of zero with zero, so it succeeds instead of counting
    // as a failure.
    SketchDoc empty;
    QVERIFY(empty.TakeConstraintNames({}));
  }

  // Adopting replaces entities, constraints and placement at once, then recomputes the counter as
  // the largest id plus one.
  void adoptReplacesEverythingAndNumbersOnAboveTheLargest() {
    SketchDoc doc;
    SketchFrame face;
    face.originMm = {1, 2, 3};
    face.normal = {0, 1, 0};
    // Puts the sketch on a face first, so that Adopt has a frame, a face token and a part sketch
    // name to reset. Any of them left over would tie the adopted sketch to the old face.
    doc.PlaceOnFace(face, "Face7", "Sketch003");
    doc.AddLine({0, 0}, {1, 1});
    std::vector<SketchEntity> entities(3);
    entities[0].id = 4;
    entities[1].id = 9;
    entities[2].id = 2;
    doc.Adopt(SketchPlane::XZ, entities, {Made("Block", {{9, SketchAt::Whole}})});
    // The ids 4, 9 and 2 are out of order on purpose: the counter must follow the largest, giving
    // 10, and neither the last one nor the number of entities.
    QCOMPARE(doc.nextId, 10);
    QCOMPARE(doc.onFace, false);
    QCOMPARE(doc.faceToken, std::string());
    QCOMPARE(doc.partSketchName, std::string());
    QCOMPARE(doc.plane, SketchPlane::XZ);
    QCOMPARE(doc.frame.normal, Vec3({0, -1, 0}));
    QCOMPARE(doc.frame.originMm, Vec3({0, 0, 0}));
    QCOMPARE(doc.entities, entities);
    QCOMPARE(doc.constraints.size(), size_t(1));
    doc.Adopt(SketchPlane::XY, {}, {});
    QCOMPARE(doc.nextId, 1);
    entities.assign(1, SketchEntity());
    // A negative id does not pull the counter below 1. Adding one to -5 would give -4, and later
    // Adds would then run into -1, the origin's number.
    entities[0].id = -5;
    doc.Adopt(SketchPlane::XY, entities, {});
    QCOMPARE(doc.nextId, 1);
    // A file may hold the largest number there is: the count stops there.
    entities[0].id = std::numeric_limits<int32_t>::max();
    doc.Adopt(SketchPlane::XY, entities, {});
    // Adding one to the largest int32 would be signed overflow, which is undefined in C++, so the
    // counter holds its value, and it does so after another Add as well.
    QCOMPARE(doc.nextId, std::numeric_limits<int32_t>::max());
    QCOMPARE(doc.AddLine({0, 0}, {1, 1}), std::numeric_limits<int32_t>::max());
    QCOMPARE(doc.nextId, std::numeric_limits<int32_t>::max());
  }

  // Clear empties the contents and restarts numbering at 1 but leaves the sketch where it is.
  // SetPlane does the reverse: it keeps the entities and drops the face placement.
  void clearKeepsThePlacementAndSetPlaneDropsIt() {
    SketchDoc doc;
    SketchFrame face;
    face.originMm = {1, 2, 3};
    doc.SetPlane(SketchPlane::YZ);
    doc.PlaceOnFace(face, "Face7", "Sketch003");
    doc.AddLine({0, 0}, {1, 1});
    doc.AddConstraint(Made("Horizontal", {{1, SketchAt::Whole}}));
    doc.Clear();
    QVERIFY(doc.entities.empty());
    QVERIFY(doc.constraints.empty());
    QCOMPARE(doc.nextId, 1);
    QCOMPARE(doc.onFace, true);
    QCOMPARE(doc.frame, face);
    QCOMPARE(doc.faceToken, std::string("Face7"));
    QCOMPARE(doc.partSketchName, std::string("Sketch003"));
    // The plane chosen before the sketch went onto the face is kept beside the face frame and
    // survives Clear too.
    QCOMPARE(doc.plane, SketchPlane::YZ);
    doc.AddLine({0, 0}, {1, 1});
    doc.SetPlane(SketchPlane::XZ);
    QCOMPARE(doc.entities.size(), size_t(1));
    QCOMPARE(doc.onFace, false);
    QCOMPARE(doc.faceToken, std::string());
    // The frame is rebuilt from the new plane. On XZ the v axis points along positive z, so
    // nothing of the face frame is left.
    QCOMPARE(doc.frame.yDir, Vec3({0, 0, 1}));
  }

  // A new document lies on XY at the origin, with u along x and v along y, so a ray straight down
  // from (3, 4, 10) gives (3, 4).
  void viewRaysMeetTheSketchFrame() {
    SketchDoc doc;
    SketchPointMm out{-7, -7};
    QVERIFY(doc.RayMeetsPlane({3, 4, 10}, {0, 0, -1}, out));
    COMPARE_POINT(out, SketchPointMm({3, 4}));
    doc.SetPlane(SketchPlane::YZ);
    QVERIFY(doc.RayMeetsPlane({10, 2, -5}, {-1, 0, 0}, out));
    // The ray meets the plane at (0, 2, -5). On YZ, u runs along negative z and v along y, which
    // gives u = 5 and v = 2.
    COMPARE_POINT(out, SketchPointMm({5, 2}));
    // Set again because the earlier hits wrote to it. The three refused rays must leave it
    // untouched.
    out = {-7, -7};
    QVERIFY(!doc.RayMeetsPlane({10, 2, -5}, {0, 1, 0}, out));   // along the plane
    QVERIFY(!doc.RayMeetsPlane({10, 2, -5}, {1, 0, 0}, out));   // the plane lies behind
    // The ray starts at distance zero, and a hit needs a distance above zero, so this counts as a
    // miss just like a plane behind the start.
    QVERIFY(!doc.RayMeetsPlane({0, 2, -5}, {-1, 0, 0}, out));   // starts on the plane
    COMPARE_POINT(out, SketchPointMm({-7, -7}));
    // A frame raised by 10 and turned a quarter turn. The hit is (2, 3, 10); its offset from the
    // origin along xDir, which is +y, is 3, and along yDir, which is -x, it is -2.
    SketchFrame face;
    face.originMm = {0, 0, 10};
    face.xDir = {0, 1, 0};
    face.yDir = {-1, 0, 0};
    face.normal = {0, 0, 1};
    doc.PlaceOnFace(face, "Face1", "Sketch");
    QVERIFY(doc.RayMeetsPlane({2, 3, 50}, {0, 0, -1}, out));
    COMPARE_POINT(out, SketchPointMm({3, -2}));
  }

  // Copies share nothing. The change reaches down to a reference inside a constraint, which shows
  // that nested lists are copied too, and that the original's counter does not move with the
  // copy's.
  void aCopyIsAWholeValue() {
    SketchDoc doc;
    doc.AddLine({0, 0}, {1, 1});
    doc.AddConstraint(Made("Horizontal", {{1, SketchAt::Whole}}));
    SketchDoc copy = doc;
    copy.AddLine({2, 2}, {3, 3});
    copy.constraints[0].refs[0].entity = 5;
    QCOMPARE(doc.entities.size(), size_t(1));
    QCOMPARE(doc.constraints[0].refs[0].entity, 1);
    QCOMPARE(doc.nextId, 2);
    copy = doc;
    QCOMPARE(copy.entities, doc.entities);
    QCOMPARE(copy.constraints, doc.constraints);
  }
};

// ---------------------------------------------------------------------------------

namespace {

// Maps a row's sketch name to geometry. A name with no branch, such as "empty", gives a document
// with no entities; a misspelt name does the same without a warning.
SketchDoc SnapSketch(const QString& name) {
  SketchDoc doc;
  if (name == "line and circle") {
    doc.AddLine({0, 0}, {10, 0});
    // The centre lies 0.6 beyond the line's end at (10, 0). A pointer at 10.35 is then 0.35 from
    // the end and 0.25 from the centre, which the blocking rows depend on.
    doc.AddCircle({10.6, 0}, 5, false);
  } else if (name == "corner") {
    doc.AddLine({0, 0}, {10, 0});
    doc.AddLine({10, 0}, {10, 10});
  } else if (name == "dot line") {
    doc.AddLine({3, 3}, {3, 3});
  } else if (name == "cross") {
    doc.AddLine({0, 0}, {10, 10});
    doc.AddLine({0, 10}, {10, 0});
  } else if (name == "circle") {
    doc.AddCircle({0, 0}, 5, false);
  } else if (name == "arc 200 to -90") {
    doc.AddArc({0, 0}, 10, 200, -90);
  } else if (name == "arc -250 to -70") {
    doc.AddArc({0, 0}, 10, -250, -70);
  } else if (name == "two parallel") {
    doc.AddLine({0, 0}, {10, 0});
    doc.AddLine({0, 0.5}, {10, 0.5});
  }
  return doc;
}

// Turns a list of words into snap switches. Each listed switch is set from the words, so the
// defaults of the struct do not matter; matching is by whole word, and a gridMm of 0 leaves the
// grid off.
SketchSnapWants Wanting(const QString& words, double gridMm) {
  SketchSnapWants wants;
  const QStringList list = words.split(' ', Qt::SkipEmptyParts);
  wants.endpoints = list.contains("ends");
  wants.midpoints = list.contains("mid");
  wants.centres = list.contains("centres");
  wants.perpendicular = list.contains("perp");
  wants.intersections = list.contains("cross");
  wants.tangent = list.contains("tangent");
  wants.onEdge = list.contains("edge");
  wants.alignment = list.contains("align");
  wants.gridMm = gridMm;
  return wants;
}

double Deg(double degrees) {
  return degrees * 3.141592653589793 / 180;
}

}  // namespace

// Covers the order in which snap steps are tried, the geometry searches behind them, and the
// values a user types while drawing. The first step with a result ends the search, even when a
// later step would have found something nearer.
class SketchSnapTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row streams its values in the order of the columns below, so a new column must be added
  // at the same place in every row. When no snap is found, the expected point is the pointer
  // itself.
  void theFirstStepThatFindsSomethingWins_data() {
    QTest::addColumn<QString>("sketch");
    QTest::addColumn<SketchPointMm>("pointer");
    QTest::addColumn<double>("tol");
    QTest::addColumn<QString>("wants");
    QTest::addColumn<double>("grid");
    QTest::addColumn<bool>("hasPrevious");
    QTest::addColumn<SketchPointMm>("previous");
    QTest::addColumn<SketchSnapKind>("kind");
    QTest::addColumn<int>("entity");
    QTest::addColumn<SketchAt>("at");
    QTest::addColumn<int>("other");
    QTest::addColumn<SketchPointMm>("point");
    using K = SketchSnapKind;
    using A = SketchAt;
    // Fills the previous point column in rows where hasPrevious is false. The test then passes a
    // null pointer, so this value is not used.
    const SketchPointMm none;

    // The pointer sits exactly on the origin and still finds nothing: the origin belongs to the
    // endpoint switch, not to centres.
    QTest::newRow("origin needs ends") << "empty" << SketchPointMm{0, 0} << 1.0 << "centres" << 0.0 << false << none
                                        << K::None << 0 << A::Whole << 0 << SketchPointMm{0, 0};
    QTest::newRow("origin") << "empty" << SketchPointMm{0.3, -0.2} << 1.0 << "ends" << 0.0 << false << none
                            << K::Origin << -1 << A::Whole << 0 << SketchPointMm{0, 0};
    // The first step picks the nearest among ends and centres, and looks at the switches
    // afterwards. The unwanted centre at 0.25 beats the wanted end at 0.35, so the step yields
    // nothing instead of falling back to the end.
    QTest::newRow("unwanted centre blocks the ends")
        << "line and circle" << SketchPointMm{10.35, 0} << 1.0 << "ends" << 0.0 << false << none << K::None << 0
        << A::Whole << 0 << SketchPointMm{10.35, 0};
    // Same pointer with a wider tolerance. The end step is still blocked, so the search goes on
    // and accepts the midpoint at (5, 0), which is 5.35 away and within 6.
    QTest::newRow("then a midpoint may win")
        << "line and circle" << SketchPointMm{10.35, 0} << 6.0 << "ends mid" << 0.0 << false << none << K::Midpoint
        << 1 << A::Whole << 0 << SketchPointMm{5, 0};
    QTest::newRow("wanted centre") << "line and circle" << SketchPointMm{10.35, 0} << 1.0 << "ends centres" << 0.0
                                   << false << none << K::Center << 2 << A::Centre << 0 << SketchPointMm{10.6, 0};
    QTest::newRow("the later candidate wins a tie")
        << "corner" << SketchPointMm{10, 0.5} << 1.0 << "ends" << 0.0 << false << none << K::Endpoint << 2
        << A::Start << 0 << SketchPointMm{10, 0};
    // Start and end coincide, and the start is tried first, so by the same tie rule the end is
    // reported.
    QTest::newRow("an end beats its own start") << "dot line" << SketchPointMm{3, 3.2} << 1.0 << "ends" << 0.0
                                                << false << none << K::Endpoint << 1 << A::End << 0
                                                << SketchPointMm{3, 3};
    // The pointer lies on the line itself, at distance 0 from the edge and 0.8 from the end. The
    // end wins because its step comes earlier, not because it is nearer.
    QTest::newRow("an end before a nearer edge")
        << "line and circle" << SketchPointMm{9.2, 0} << 1.0 << "ends edge" << 0.0 << false << none << K::Endpoint
        << 1 << A::End << 0 << SketchPointMm{10, 0};
    // The lines meet just at a shared end, so a crossing at the very tip of both counts. The lower
    // id goes into entity and the higher into other.
    QTest::newRow("touching lines cross without ends")
        << "corner" << SketchPointMm{10, 0.2} << 1.0 << "cross" << 0.0 << false << none << K::Intersection << 1
        << A::Whole << 2 << SketchPointMm{10, 0};
    // Both midpoints and the crossing fall on (5, 5). The midpoint step runs first, and between
    // the two equal midpoints the later line, 2, is kept.
    QTest::newRow("a midpoint before a crossing")
        << "cross" << SketchPointMm{5.3, 4.9} << 1.0 << "mid cross" << 0.0 << false << none << K::Midpoint << 2
        << A::Whole << 0 << SketchPointMm{5, 5};
    QTest::newRow("crossing") << "cross" << SketchPointMm{5.3, 4.9} << 1.0 << "cross" << 0.0 << false << none
                              << K::Intersection << 1 << A::Whole << 2 << SketchPointMm{5, 5};
    QTest::newRow("parallel lines never cross")
        << "two parallel" << SketchPointMm{5, 0.2} << 1.0 << "cross" << 0.0 << false << none << K::None << 0
        << A::Whole << 0 << SketchPointMm{5, 0.2};
    QTest::newRow("perpendicular foot") << "corner" << SketchPointMm{5.2, 0.3} << 1.0 << "perp" << 0.0 << true
                                        << SketchPointMm{5, 5} << K::Perpendicular << 1 << A::Whole << 0
                                        << SketchPointMm{5, 0};
    // The previous point lies on the line, so its foot is the point itself and there is no segment
    // whose direction could be perpendicular.
    QTest::newRow("no perpendicular from a point on the line")
        << "corner" << SketchPointMm{5, 0.3} << 1.0 << "perp" << 0.0 << true << SketchPointMm{5, 0} << K::None << 0
        << A::Whole << 0 << SketchPointMm{5, 0.3};
    QTest::newRow("perpendicular needs a previous point")
        << "corner" << SketchPointMm{5.2, 0.3} << 1.0 << "perp" << 0.0 << false << none << K::None << 0 << A::Whole
        << 0 << SketchPointMm{5.2, 0.3};
    // Seen from (10, 0), a circle of radius 5 has its tangent points where the cosine is 5 / 10,
    // at plus and minus 60 degrees. The upper one is (2.5, 4.33), about 0.1 from the pointer.
    QTest::newRow("tangent point") << "circle" << SketchPointMm{2.6, 4.3} << 1.0 << "tangent" << 0.0 << true
                                   << SketchPointMm{10, 0} << K::Tangent << 1 << A::Whole << 0
                                   << SketchPointMm{2.5, 5 * std::sin(Deg(60))};
    // The previous point is 3 from the centre of a circle of radius 5. No tangent runs through a
    // point inside, so the step must stop before taking the arc cosine of 5 / 3.
    QTest::newRow("no tangent from inside") << "circle" << SketchPointMm{2.6, 4.3} << 1.0 << "tangent" << 0.0 << true
                                            << SketchPointMm{0, 3} << K::None << 0 << A::Whole << 0
                                            << SketchPointMm{2.6, 4.3};
    // Alignment fixes v to the previous point's 0, and the grid still acts on the free coordinate:
    // 12.4 / 5 = 2.48 rounds to 2, giving 10. Without a grid the next row keeps 12.4.
    QTest::newRow("aligned on the grid") << "empty" << SketchPointMm{12.4, 0.3} << 1.0 << "align" << 5.0 << true
                                         << SketchPointMm{0, 0} << K::Horizontal << 0 << A::Whole << 0
                                         << SketchPointMm{10, 0};
    QTest::newRow("aligned without a grid") << "empty" << SketchPointMm{12.4, 0.3} << 1.0 << "align" << 0.0 << true
                                            << SketchPointMm{0, 0} << K::Horizontal << 0 << A::Whole << 0
                                            << SketchPointMm{12.4, 0};
    QTest::newRow("vertical") << "empty" << SketchPointMm{-0.4, -12.6} << 1.0 << "align" << 5.0 << true
                              << SketchPointMm{0, 0} << K::Vertical << 0 << A::Whole << 0 << SketchPointMm{0, -15};
    // The pointer is within tolerance of the previous point in both directions, so there is no
    // telling horizontal from vertical, and neither is offered.
    QTest::newRow("no alignment near the previous point")
        << "empty" << SketchPointMm{0.5, 0.2} << 1.0 << "align" << 0.0 << true << SketchPointMm{0, 0} << K::None << 0
        << A::Whole << 0 << SketchPointMm{0.5, 0.2};
    QTest::newRow("edge of a line") << "corner" << SketchPointMm{5, 0.4} << 1.0 << "edge" << 0.0 << false << none
                                    << K::OnEdge << 1 << A::Whole << 0 << SketchPointMm{5, 0};
    // The arc runs from 200 up to 270 degrees, so 170 lies off it although the pointer is just 0.3
    // from the full circle. An arc from -250 to -70 covers 110 to 290 and includes 170.
    QTest::newRow("170 degrees is off an arc from 200 to -90")
        << "arc 200 to -90" << SketchPointMm{10.3 * std::cos(Deg(170)), 10.3 * std::sin(Deg(170))} << 1.0 << "edge"
        << 0.0 << false << none << K::None << 0 << A::Whole << 0
        << SketchPointMm{10.3 * std::cos(Deg(170)), 10.3 * std::sin(Deg(170))};
    QTest::newRow("170 degrees is on an arc from -250 to -70")
        << "arc -250 to -70" << SketchPointMm{10.3 * std::cos(Deg(170)), 10.3 * std::sin(Deg(170))} << 1.0 << "edge"
        << 0.0 << false << none << K::OnEdge << 1 << A::Whole << 0
        << SketchPointMm{10 * std::cos(Deg(170)), 10 * std::sin(Deg(170))};
    // Both coordinates are exactly half a step, and 0.5 rounds away from zero to 5 and -5. The
    // result lies about 3.5 from the pointer with a tolerance of 1, so the grid is not limited by
    // tolerance.
    QTest::newRow("grid, halves away from zero")
        << "empty" << SketchPointMm{2.5, -2.5} << 1.0 << "" << 5.0 << false << none << K::Grid << 0 << A::Whole << 0
        << SketchPointMm{5, -5};
    QTest::newRow("nothing") << "corner" << SketchPointMm{30, 30} << 1.0 << "ends mid centres perp cross edge align"
                             << 0.0 << true << SketchPointMm{0, 0} << K::None << 0 << A::Whole << 0
                             << SketchPointMm{30, 30};
  }
  void theFirstStepThatFindsSomethingWins() {
    QFETCH(QString, sketch);
    QFETCH(SketchPointMm, pointer);
    QFETCH(double, tol);
    QFETCH(QString, wants);
    QFETCH(double, grid);
    QFETCH(bool, hasPrevious);
    QFETCH(SketchPointMm, previous);
    const SketchDoc doc = SnapSketch(sketch);
    const SketchSnapHit hit =
        SketchSnapAt(doc, pointer, tol, Wanting(wants, grid), hasPrevious ? &previous : nullptr);
    QTEST(hit.kind, "kind");
    // QTEST fetches the column using the type of the actual value, so the ids are cast to the int
    // that the columns were declared with.
    QTEST(int(hit.entity), "entity");
    QTEST(hit.at, "at");
    QTEST(int(hit.other), "other");
    QFETCH(SketchPointMm, point);
    COMPARE_POINT(hit.point, point);
  }

  // The crossing step passes over pairs whose first line runs far from the pointer;
  // it must find what a walk over every pair finds, ties and all.
  void crossingsMatchAWalkOverEveryPair() {
    // A fixed seed gives the same 200 sketches on each run, so a failing round can be reproduced.
    QRandomGenerator random(5);
    for (int round = 0; round < 200; ++round) {
      SketchDoc doc;
      const int count = 2 + random.bounded(40);
      for (int i = 0; i < count; ++i) {
        const SketchPointMm a{random.bounded(20.0), random.bounded(20.0)};
        // Circles take up ids between the lines, so a search that mixed up line positions and
        // entity ids would report the wrong pair.
        if (i % 5 == 4) {
          doc.AddCircle(a, 2, false);
        } else if (i % 7 == 6 && i > 0) {
          // Sharing an end, and nearly along another line, make the ties and the edges.
          const SketchEntity& last = *doc.Find(doc.nextId - 1);
          doc.AddLine(last.to, {last.to.u + (last.to.u - last.from.u) * 0.5, last.to.v + 1e-7});
        } else {
          doc.AddLine(a, {a.u + random.bounded(16.0) - 8, a.v + random.bounded(16.0) - 8});
        }
      }
      const SketchPointMm p{random.bounded(20.0), random.bounded(20.0)};
      const double tol = random.bounded(6.0);
      int first = 0, second = 0;
      // Both sides begin with the same values, so a round without a crossing also checks that the
      // search leaves its outputs alone.
      SketchPointMm out{-1, -1};
      const bool found = doc.NearestIntersection(p, tol, first, second, out);

      bool expectFound = false;
      int expectFirst = 0, expectSecond = 0;
      SketchPointMm expectOut{-1, -1};
      // Starting from the tolerance makes it the limit: a crossing further away than tol cannot
      // become the best.
      double best = tol;
      for (size_t i = 0; i < doc.entities.size(); ++i) {
        const SketchEntity& a = doc.entities[i];
        if (a.kind != SketchEntityKind::Line) continue;
        for (size_t j = i + 1; j < doc.entities.size(); ++j) {
          const SketchEntity& c = doc.entities[j];
          if (c.kind != SketchEntityKind::Line) continue;
          const double dau = a.to.u - a.from.u, dav = a.to.v - a.from.v;
          const double dcu = c.to.u - c.from.u, dcv = c.to.v - c.from.v;
          // The cross product of the two directions. It is zero for parallel lines and is divided
          // by below, so near zero the pair is skipped.
          const double k = dcv * dau - dcu * dav;
          if (std::fabs(k) < 1e-12) continue;
          // Solves a.from + s * da = c.from + t * dc. For (0, 0) to (10, 10) and (0, 10) to (10,
          // 0), k is -200 and both s and t are -100 / -200 = 0.5, which gives the point (5, 5).
          const double s = (dcv * (c.from.u - a.from.u) - dcu * (c.from.v - a.from.v)) / k;
          const double t = (dav * (c.from.u - a.from.u) - dau * (c.from.v - a.from.v)) / k;
          // Both parameters must lie from 0 to 1, bounds included, so lines that merely touch at
          // an end still cross while their extensions do not.
          if (s < 0 || s > 1 || t < 0 || t > 1) continue;
          const SketchPointMm x{a.from.u + s * dau, a.from.v + s * dav};
          const double d = std::hypot(x.u - p.u, x.v - p.v);
          // Accepting an equal distance lets the later pair win a tie. The tested search visits
          // pairs in its own way but has to settle ties as this order does; with a plain less-than
          // the reported ids would differ wherever lines share a crossing.
          if (d <= best) {
            best = d;
            expectFound = true;
            expectFirst = std::min(a.id, c.id);
            expectSecond = std::max(a.id, c.id);
            expectOut = x;
          }
        }
      }
      QCOMPARE(found, expectFound);
      QCOMPARE(first, expectFirst);
      QCOMPARE(second, expectSecond);
      COMPARE_POINT(out, expectOut);
    }
  }

  // Picking uses the same sweep rule as the edge snap: the pointer 0.3 off the circle hits an arc
  // just where the arc is actually drawn.
  void pickingTheNearestEntityHonoursArcSweeps() {
    const SketchPointMm at170{10.3 * std::cos(Deg(170)), 10.3 * std::sin(Deg(170))};
    int id = 0;
    QVERIFY(!SnapSketch("arc 200 to -90").NearestEntity(at170, 1, id));
    QVERIFY(SnapSketch("arc -250 to -70").NearestEntity(at170, 1, id));
    QCOMPARE(id, 1);
    // Off the sweep an arc is as near as its nearer end.
    SketchDoc doc;
    doc.AddArc({0, 0}, 10, 0, 90);
    // The pointer is slightly below the start of the sweep, so the distance is taken to the end at
    // (10, 0), about 0.71. In the next line the pointer lies right on the full circle, yet the
    // nearer end is about 14 away, so nothing is picked.
    QVERIFY(doc.NearestEntity({10.5, -0.5}, 1, id));
    QVERIFY(!doc.NearestEntity({0, -10}, 1, id));
    QCOMPARE(SketchDistanceToSegment({5, 3}, {0, 0}, {10, 0}), 3.0);
    // The nearest point is held to the segment: past the end at (10, 0) the offsets 3 and 4 give
    // 5, not the 4 to the endless line.
    QCOMPARE(SketchDistanceToSegment({13, 4}, {0, 0}, {10, 0}), 5.0);
    // A segment of no length is measured as a point, which avoids dividing by its zero length.
    QCOMPARE(SketchDistanceToSegment({3, 4}, {0, 0}, {0, 0}), 5.0);
  }

  // An absent snap and a number outside the known kinds both give an empty text, so a caller can
  // show the result without checking the kind first.
  void snapWords() {
    QCOMPARE(QString(SketchSnapName(SketchSnapKind::None)), QString());
    QCOMPARE(QString(SketchSnapName(SketchSnapKind::OnEdge)), QString("On Edge"));
    QCOMPARE(QString(SketchSnapName(SketchSnapKind::Center)), QString("Center"));
    QCOMPARE(QString(SketchSnapName(SketchSnapKind(12))), QString());
  }

  // Empty names are expected to overwrite the "old" preset in the test, so a label from the
  // previous tool does not linger when a tool takes one value or none.
  void typedNames_data() {
    QTest::addColumn<SketchTool>("tool");
    QTest::addColumn<bool>("takes");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("line") << SketchTool::Line << true << "Length" << "Angle";
    QTest::newRow("circle") << SketchTool::Circle << true << "Diameter" << "";
    QTest::newRow("rectangle") << SketchTool::Rectangle << true << "Width" << "Height";
    QTest::newRow("polygon") << SketchTool::Polygon << true << "Radius" << "Angle";
    QTest::newRow("tangent arc") << SketchTool::TangentArc << true << "Radius" << "";
    QTest::newRow("slot") << SketchTool::Slot << false << "" << "";
    QTest::newRow("arc centre") << SketchTool::ArcCentre << false << "" << "";
    QTest::newRow("select") << SketchTool::Select << false << "" << "";
  }
  void typedNames() {
    QFETCH(SketchTool, tool);
    std::string first = "old";
    std::string second = "old";
    QTEST(SketchTypedNames(tool, first, second), "takes");
    QTEST(QString::fromStdString(first), "first");
    QTEST(QString::fromStdString(second), "second");
  }

  // The typed parts replace what the pointer would decide, and a blank part leaves its share to
  // the pointer. The end point comes out of both together.
  void typedPlace_data() {
    QTest::addColumn<SketchTool>("tool");
    QTest::addColumn<SketchPointMm>("from");
    QTest::addColumn<SketchPointMm>("pointer");
    QTest::addColumn<QString>("typed");  // "first,second", blank for none
    QTest::addColumn<SketchPointMm>("end");
    // The pointer is 5 from the start, and that length is kept while the angle 90 replaces its
    // direction, giving (0, 5). In the next row the length 10 is laid along the pointer's
    // direction (3, 4) instead, giving (6, 8).
    QTest::newRow("line, angle only") << SketchTool::Line << SketchPointMm{0, 0} << SketchPointMm{3, 4} << ",90"
                                      << SketchPointMm{0, 5};
    QTest::newRow("line, length only") << SketchTool::Line << SketchPointMm{0, 0} << SketchPointMm{3, 4} << "10,"
                                       << SketchPointMm{6, 8};
    QTest::newRow("line, both") << SketchTool::Line << SketchPointMm{1, 1} << SketchPointMm{3, 4} << "10,180"
                                << SketchPointMm{-9, 1};
    QTest::newRow("line, nothing") << SketchTool::Line << SketchPointMm{1, 1} << SketchPointMm{3, 4} << ","
                                   << SketchPointMm{3, 4};
    // Half the typed diameter, 5, is laid off toward (6, 8), which gives (3, 4). The typed 90 has
    // no effect.
    QTest::newRow("circle takes a diameter, not an angle")
        << SketchTool::Circle << SketchPointMm{0, 0} << SketchPointMm{6, 8} << "10,90" << SketchPointMm{3, 4};
    // The pointer decides the direction and typed values count by size alone. It lies left of and
    // above (1, 1), so width 10 gives 1 - 10 = -9, and height -2 gives 1 + 2 = 3.
    QTest::newRow("rectangle keeps the quadrant") << SketchTool::Rectangle << SketchPointMm{1, 1}
                                                  << SketchPointMm{-2, 5} << "10,-2" << SketchPointMm{-9, 3};
    QTest::newRow("rectangle, height only") << SketchTool::Rectangle << SketchPointMm{0, 0} << SketchPointMm{4, -5}
                                            << ",2" << SketchPointMm{4, -2};
    QTest::newRow("polygon radius and angle") << SketchTool::Polygon << SketchPointMm{0, 0} << SketchPointMm{3, 4}
                                              << "2,-90" << SketchPointMm{0, -2};
    // The typed radius shapes the arc but does not move its end, so the pointer's place is
    // returned unchanged.
    QTest::newRow("tangent arc ends at the pointer") << SketchTool::TangentArc << SketchPointMm{0, 0}
                                                     << SketchPointMm{3, 4} << "10," << SketchPointMm{3, 4};
  }
  void typedPlace() {
    QFETCH(SketchTool, tool);
    QFETCH(SketchPointMm, from);
    QFETCH(SketchPointMm, pointer);
    QFETCH(QString, typed);
    QFETCH(SketchPointMm, end);
    SketchTyped values;
    // Splitting keeps empty parts, so "10," still gives two entries and parts[1] exists. An empty
    // part converts to 0, which the matching has flag marks as not typed.
    const QStringList parts = typed.split(',');
    values.hasFirst = !parts[0].isEmpty();
    values.first = parts[0].toDouble();
    values.hasSecond = !parts[1].isEmpty();
    values.second = parts[1].toDouble();
    COMPARE_POINT(SketchTypedPlace(tool, from, pointer, values), end);
  }

  // Gives the numbers the typed fields would show for the current pointer: sizes of a rectangle
  // without sign, a diameter of 10 for a circle reaching 5, and for a line its length with a
  // signed angle, -90 for straight down.
  void typedLive() {
    double first = -1;
    double second = -1;
    SketchTypedLive(SketchTool::Rectangle, {0, 0}, {-3, 4}, first, second);
    QCOMPARE(first, 3.0);
    QCOMPARE(second, 4.0);
    SketchTypedLive(SketchTool::Circle, {1, 1}, {4, 5}, first, second);
    QCOMPARE(first, 10.0);
    QCOMPARE(second, std::atan2(4.0, 3.0) * 180 / 3.141592653589793);
    SketchTypedLive(SketchTool::Line, {1, 1}, {1, -1}, first, second);
    QCOMPARE(first, 2.0);
    QCOMPARE(second, -90.0);
    // With no length there is no direction; the angle must come out as 0 and not as an invalid
    // number.
    SketchTypedLive(SketchTool::Line, {1, 1}, {1, 1}, first, second);
    QCOMPARE(first, 0.0);
    QCOMPARE(second, 0.0);
  }
};

// ---------------------------------------------------------------------------------

namespace {

// Lines 1, 2, 5, 6 and 7, a circle 3 and an arc 4; line 1 runs along +u, line 2
// along +v, line 5 from right to left, line 6 along -v and line 7 along -u.
SketchDoc PickSketch() {
  // The rows below name entities by id, so the order of these calls is part of the test data. A
  // further entity belongs at the end, or all later ids would shift.
  SketchDoc doc;
  doc.AddLine({0, 0}, {10, 0});
  doc.AddLine({0, 0}, {0, 10});
  doc.AddCircle({20, 20}, 3, false);
  doc.AddArc({30, 0}, 2, 0, 90);
  doc.AddLine({10, 5}, {0, 5});
  doc.AddLine({0, 0}, {0, -10});
  doc.AddLine({0, 3}, {-10, 3});
  return doc;
}

}  // namespace

// Covers the three ways constraints come about: from a command on picked entities, from the snap
// that placed a point, and from typed values. Results are compared as described text, which takes
// in the order of the references as well as the kind.
class SketchConstraintsTest : public QObject {
  Q_OBJECT

 private slots:
  // The expected text is part of the contract in each row: it tells the user what was done, or
  // what to select. A refused command expects an empty list of constraints.
  void pickCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("picks");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("made");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QStringList>("constraints");
    using L = QList<int>;
    // The command is checked before the picks. An empty selection still reports the unknown
    // command and not the missing geometry.
    QTest::newRow("unknown before the picks") << "Horizontal" << L{} << 0.0 << false << "Horizontal is not available."
                                              << QStringList();
    QTest::newRow("letter case counts") << "parallel" << L{1, 2} << 0.0 << false << "parallel is not available."
                                        << QStringList();
    // Picks whose entity no longer exists are dropped first, and the rest are judged. Two dead ids
    // leave nothing selected, while 1, 99, 2 in the next row works as a plain pair.
    QTest::newRow("picks all deleted") << "Parallel" << L{98, 99} << 0.0 << false
                                       << "Nothing selected. Select the geometry first." << QStringList();
    QTest::newRow("parallel") << "Parallel" << L{1, 99, 2} << 0.0 << true << "holds line #1 parallel to line #2"
                              << QStringList{"Parallel(1.whole, 2.whole)"};
    QTest::newRow("parallel on a line and an arc")
        << "Parallel" << L{1, 4} << 0.0 << false << "Select two lines." << QStringList();
    QTest::newRow("parallel on three lines") << "Parallel" << L{1, 2, 5} << 0.0 << false << "Select two lines."
                                             << QStringList();
    QTest::newRow("perpendicular") << "Perpendicular" << L{2, 1} << 0.0 << true << "holds line #2 square to line #1"
                                   << QStringList{"Perpendicular(2.whole, 1.whole)"};
    QTest::newRow("tangent on two lines") << "Tangent" << L{1, 2} << 0.0 << false
                                          << "Select two items, one of them a circle." << QStringList();
    // An arc counts as a circle in these commands, so a circle and an arc satisfy the need for at
    // least one round item.
    QTest::newRow("tangent on a circle and an arc")
        << "Tangent" << L{3, 4} << 0.0 << true << "holds #3 touching #4 without crossing it"
        << QStringList{"Tangent(3.whole, 4.whole)"};
    QTest::newRow("equal lines") << "Equal" << L{1, 2} << 0.0 << true << "gives #2 the length of #1"
                                 << QStringList{"Equal(1.whole, 2.whole)"};
    QTest::newRow("equal arcs") << "Equal" << L{4, 3} << 0.0 << true << "gives #3 the radius of #4"
                                << QStringList{"Equal(4.whole, 3.whole)"};
    QTest::newRow("equal line and circle") << "Equal" << L{1, 3} << 0.0 << false << "Select two lines or two circles."
                                           << QStringList();
    // With two lines, the first gives its two ends and the second is the mirror, so the pick order
    // decides which line is mirrored.
    QTest::newRow("symmetric ends about a line")
        << "Symmetric" << L{1, 2} << 0.0 << true << "mirrors the two ends of line #1 about line #2"
        << QStringList{"Symmetric(1.start, 1.end, 2.whole)"};
    // With two round items and a line, the line is the mirror wherever it stands in the picks, and
    // the centres keep their pick order, 4 before 3.
    QTest::newRow("symmetric centres about a line")
        << "Symmetric" << L{4, 1, 3} << 0.0 << true << "mirrors the centres of #4 and #3 about line #1"
        << QStringList{"Symmetric(4.centre, 3.centre, 1.whole)"};
    QTest::newRow("symmetric on two lines and a circle")
        << "Symmetric" << L{1, 2, 3} << 0.0 << false << "Select two lines, or two circles and a line."
        << QStringList();
    // Order matters here, since the first pick supplies the centre. Picked the other way round,
    // the command refuses instead of swapping the two.
    QTest::newRow("point on object, circle second")
        << "PointOnObject" << L{1, 3} << 0.0 << false << "Select a circle first, then the item for its centre."
        << QStringList();
    QTest::newRow("point on object") << "PointOnObject" << L{3, 1} << 0.0 << true << "puts the centre of #3 on #1"
                                     << QStringList{"PointOnObject(3.centre, 1.whole)"};
    QTest::newRow("block one") << "Block" << L{1} << 0.0 << true << "fixes 1 line where it is"
                               << QStringList{"Block(1.whole)"};
    // One constraint is made for each pick, in pick order, while the message sorts them into lines
    // and circles and adapts its wording to the count.
    QTest::newRow("block lines and a circle")
        << "Block" << L{2, 3, 1} << 0.0 << true << "fixes 2 lines and 1 circle where they are"
        << QStringList{"Block(2.whole)", "Block(3.whole)", "Block(1.whole)"};
    QTest::newRow("block circles") << "Block" << L{3, 99, 4} << 0.0 << true << "fixes 2 circles where they are"
                                   << QStringList{"Block(3.whole)", "Block(4.whole)"};
    QTest::newRow("diameter of an arc") << "Diameter" << L{4} << 20.0 << true << "gives circle #4 a diameter of 20 mm"
                                        << QStringList{"Diameter(4.whole)=20mm"};
    QTest::newRow("diameter shows a million short")
        << "Diameter" << L{3} << 1e6 << true << "gives circle #3 a diameter of 1e+06 mm"
        << QStringList{"Diameter(3.whole)=1e+06mm"};
    // The message shows six significant digits, 12.3457, but the constraint keeps 12.34567.
    // Rebuilding a value from the text would lose precision.
    QTest::newRow("diameter keeps the full value")
        << "Diameter" << L{3} << 12.34567 << true << "gives circle #3 a diameter of 12.3457 mm"
        << QStringList{"Diameter(3.whole)=12.34567mm"};
    QTest::newRow("diameter of a line") << "Diameter" << L{1} << 5.0 << false << "Select one circle." << QStringList();
    QTest::newRow("across a line drawn leftwards")
        << "DistanceX" << L{5} << 12.5 << true << "holds line #5 12.5 mm across, whichever way it was drawn"
        << QStringList{"DistanceX(5.end, 5.start)=12.5mm"};
    // The line has no height, so neither order is better, and start, end is kept.
    QTest::newRow("up a horizontal line") << "DistanceY" << L{1} << 3.0 << true
                                          << "holds line #1 3 mm up, whichever way it was drawn"
                                          << QStringList{"DistanceY(1.start, 1.end)=3mm"};
    QTest::newRow("up a line drawn downwards")
        << "DistanceY" << L{6} << 10.0 << true << "holds line #6 10 mm up, whichever way it was drawn"
        << QStringList{"DistanceY(6.end, 6.start)=10mm"};
    QTest::newRow("across two lines") << "DistanceX" << L{1, 2} << 3.0 << false << "Select one line."
                                      << QStringList();
    QTest::newRow("angle in pick order") << "Angle" << L{1, 2} << 90.0 << true
                                         << "sets 90 degrees from line #1 to line #2, anticlockwise"
                                         << QStringList{"Angle(1.whole, 2.whole)=90deg"};
    QTest::newRow("angle swaps a turn of 270") << "Angle" << L{1, 6} << 90.0 << true
                                               << "sets 90 degrees from line #6 to line #1, anticlockwise"
                                               << QStringList{"Angle(6.whole, 1.whole)=90deg"};
    // Exactly 180 does not exceed the limit, so the pick order stands. Both orders would give the
    // same turn.
    QTest::newRow("angle keeps a turn of exactly 180")
        << "Angle" << L{1, 7} << 180.0 << true << "sets 180 degrees from line #1 to line #7, anticlockwise"
        << QStringList{"Angle(1.whole, 7.whole)=180deg"};
    QTest::newRow("angle of one line") << "Angle" << L{2} << 30.0 << true
                                       << "turns line #2 to 30 degrees from the sketch's x axis, measured from where "
                                          "it starts"
                                       << QStringList{"Angle(2.whole)=30deg"};
    QTest::newRow("angle of a circle") << "Angle" << L{3} << 30.0 << false << "Select one line, or two lines."
                                       << QStringList();
  }
  void pickCommands() {
    QFETCH(QString, command);
    QFETCH(QList<int>, picks);
    QFETCH(double, value);
    // Starts with one blank constraint and an old message, to prove that the call replaces both
    // outputs, also on refusal, instead of adding to them.
    std::vector<SketchConstraint> out(1);
    std::string said = "old";
    QTEST(SketchConstraintsFromPicks(PickSketch(), std::vector<int>(picks.begin(), picks.end()), command.toStdString(),
                                     value, out, said),
          "made");
    QTEST(QString::fromStdString(said), "said");
    QTEST(Described(out), "constraints");
    for (const SketchConstraint& c : out) QVERIFY(c.name.empty());
  }

  void pickCommandListAndAngles() {
    const std::vector<std::string> expected{"Parallel",      "Perpendicular", "Tangent",   "Equal",
                                            "Symmetric",     "PointOnObject", "Block",     "Diameter",
                                            "DistanceX",     "DistanceY",     "Angle"};
    QCOMPARE(SketchPickedKinds(), expected);
    // Two calls must return a reference to the same list, so callers can keep iterators into it,
    // and it is not built again on each call.
    QCOMPARE(&SketchPickedKinds(), &SketchPickedKinds());
    const SketchDoc doc = PickSketch();
    QCOMPARE(SketchAngleFromTo(*doc.Find(1), *doc.Find(1)), 0.0);
    // The turn is measured anticlockwise from the first line to the second, from 0 up to below
    // 360. Swapping the lines turns 270 into 360 - 270 = 90, which the angle command relies on.
    QCOMPARE(SketchAngleFromTo(*doc.Find(1), *doc.Find(6)), 270.0);
    QCOMPARE(SketchAngleFromTo(*doc.Find(6), *doc.Find(1)), 90.0);
  }

  void snapConstraints_data() {
    QTest::addColumn<SketchSnapKind>("kind");
    QTest::addColumn<bool>("isLine");
    QTest::addColumn<QStringList>("constraints");
    using K = SketchSnapKind;
    QTest::newRow("none") << K::None << true << QStringList();
    QTest::newRow("grid") << K::Grid << true << QStringList();
    QTest::newRow("endpoint") << K::Endpoint << false << QStringList{"Coincident(5.end, 2.start)"};
    QTest::newRow("center") << K::Center << true << QStringList{"Coincident(5.end, 2.start)"};
    QTest::newRow("midpoint") << K::Midpoint << true << QStringList{"Symmetric(2.start, 2.end, 5.end)"};
    // A new line needs both: the first constraint holds the direction and the second keeps its end
    // on the other line. Without a new line there is no direction to hold, so just the second
    // remains.
    QTest::newRow("perpendicular on a line")
        << K::Perpendicular << true << QStringList{"Perpendicular(5.whole, 2.whole)", "PointOnObject(5.end, 2.whole)"};
    QTest::newRow("perpendicular elsewhere") << K::Perpendicular << false
                                             << QStringList{"PointOnObject(5.end, 2.whole)"};
    // The point is tied to each of the two crossing entities, and this is where the second id of
    // the hit, other, is used.
    QTest::newRow("intersection") << K::Intersection << false
                                  << QStringList{"PointOnObject(5.end, 2.whole)", "PointOnObject(5.end, 3.whole)"};
    QTest::newRow("tangent on a line") << K::Tangent << true << QStringList{"Tangent(5.end, 2.whole)"};
    QTest::newRow("tangent elsewhere") << K::Tangent << false << QStringList{"PointOnObject(5.end, 2.whole)"};
    QTest::newRow("on edge") << K::OnEdge << true << QStringList{"PointOnObject(5.end, 2.whole)"};
    QTest::newRow("horizontal on a line") << K::Horizontal << true << QStringList{"Horizontal(5.whole)"};
    // Horizontal and vertical describe a direction, so they need a line. For other entities
    // nothing is added, not even a weaker constraint.
    QTest::newRow("horizontal elsewhere") << K::Horizontal << false << QStringList();
    QTest::newRow("vertical on a line") << K::Vertical << true << QStringList{"Vertical(5.whole)"};
    QTest::newRow("vertical elsewhere") << K::Vertical << false << QStringList();
  }
  void snapConstraints() {
    QFETCH(SketchSnapKind, kind);
    QFETCH(bool, isLine);
    SketchSnapHit hit;
    hit.kind = kind;
    // Each kind gets the same full hit, including fields it has no use for. A kind that wrongly
    // read them, such as Grid, would add a constraint and fail its row.
    hit.entity = 2;
    hit.at = SketchAt::Start;
    hit.other = 3;
    std::vector<SketchConstraint> out;
    // An existing constraint on another entity shows that this call appends, unlike the pick and
    // typed calls, which replace the list.
    out.push_back(SketchConstraint{"", "Block", {{9, SketchAt::Whole}}, false, 0, false});
    SketchConstraintsOfSnap(hit, 5, SketchAt::End, isLine, out);
    QFETCH(QStringList, constraints);
    constraints.prepend("Block(9.whole)");
    QCOMPARE(Described(out), constraints);
  }

  void snapConstraintsOnTheOriginAndOnNoEntity() {
    SketchSnapHit origin;
    origin.kind = SketchSnapKind::Origin;
    // A snap to the origin carries -1, and the constraint refers to it as a whole, while ordinary
    // end snaps refer to a start, an end or a centre.
    origin.entity = -1;
    std::vector<SketchConstraint> out;
    SketchConstraintsOfSnap(origin, 4, SketchAt::Start, true, out);
    QCOMPARE(Described(out), QStringList{"Coincident(4.start, -1.whole)"});
    // Id 0 means that no entity was made for the point. Nothing may be added then, so the list
    // stays at the one constraint from before.
    SketchConstraintsOfSnap(origin, 0, SketchAt::Start, true, out);
    QCOMPARE(out.size(), size_t(1));
  }

  void typedLineAngle_data() {
    QTest::addColumn<double>("angle");
    QTest::addColumn<QString>("constraint");
    // Multiples of 180 become a horizontal constraint, since the line lies along u either way. 540
    // is three half turns, and 1e-10 shows that a tiny deviation still counts.
    for (const double a : {0.0, 180.0, -180.0, 360.0, 540.0, 1e-10})
      QTest::addRow("%g", a) << a << "Horizontal(1.whole)";
    // Odd multiples of 90 become vertical; 450, for one, is a full turn plus 90. Other angles stay
    // as typed, so -30 and 390 are not brought into one turn.
    for (const double a : {90.0, 270.0, -90.0, 450.0}) QTest::addRow("%g", a) << a << "Vertical(1.whole)";
    QTest::newRow("30") << 30.0 << "Angle(1.whole)=30deg";
    QTest::newRow("-30 as typed") << -30.0 << "Angle(1.whole)=-30deg";
    QTest::newRow("390 as typed") << 390.0 << "Angle(1.whole)=390deg";
  }
  void typedLineAngle() {
    QFETCH(double, angle);
    SketchDoc doc;
    doc.AddLine({0, 0}, {1, 0});
    SketchTyped typed;
    typed.hasSecond = true;
    typed.second = angle;
    std::vector<SketchConstraint> out;
    SketchTypedConstraints(SketchTool::Line, doc, {1}, 0, typed, out);
    QFETCH(QString, constraint);
    QCOMPARE(Described(out), QStringList{constraint});
  }

  void typedValues_data() {
    QTest::addColumn<SketchTool>("tool");
    QTest::addColumn<QList<int>>("made");
    QTest::addColumn<int>("extra");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("constraints");
    using L = QList<int>;
    // A length loses its sign, -25 becoming 25, because a distance cannot be negative. The angle
    // keeps its own.
    QTest::newRow("line length and angle") << SketchTool::Line << L{1} << 0 << "-25,30"
                                           << QStringList{"Distance(1.whole)=25mm", "Angle(1.whole)=30deg"};
    QTest::newRow("line length only") << SketchTool::Line << L{1} << 0 << "25," << QStringList{"Distance(1.whole)=25mm"};
    QTest::newRow("circle diameter") << SketchTool::Circle << L{3} << 0 << "-12,45"
                                     << QStringList{"Diameter(3.whole)=12mm"};
    // The first made entity takes the width and the second the height, so the tool must hand them
    // over in that order.
    QTest::newRow("rectangle width and height")
        << SketchTool::Rectangle << L{1, 2} << 0 << "-4,6"
        << QStringList{"DistanceX(1.start, 1.end)=4mm", "DistanceY(2.start, 2.end)=6mm"};
    // A missing second edge drops the height and keeps the width; the list of made entities is not
    // assumed to be complete.
    QTest::newRow("rectangle with one made entity")
        << SketchTool::Rectangle << L{1} << 0 << "4,6" << QStringList{"DistanceX(1.start, 1.end)=4mm"};
    // Entities 3 and 4 are a circle and an arc, so a width or height from start to end does not
    // apply and is left out.
    QTest::newRow("rectangle whose edges are no lines") << SketchTool::Rectangle << L{3, 4} << 0 << "4,6"
                                                        << QStringList();
    // The radius goes on the circle passed as extra, not on the sides. An extra of 0 means there
    // is none, and the next polygon row then yields nothing.
    QTest::newRow("polygon radius") << SketchTool::Polygon << L{1, 2} << 3 << "-7,30"
                                    << QStringList{"Radius(3.whole)=7mm"};
    QTest::newRow("polygon without a circle") << SketchTool::Polygon << L{1, 2} << 0 << "7,30" << QStringList();
    QTest::newRow("tangent arc radius") << SketchTool::TangentArc << L{4} << 0 << "5,"
                                        << QStringList{"Radius(4.whole)=5mm"};
    QTest::newRow("slot") << SketchTool::Slot << L{1, 4} << 0 << "5,5" << QStringList();
    QTest::newRow("arc centre") << SketchTool::ArcCentre << L{4} << 0 << "5,5" << QStringList();
    QTest::newRow("nothing made") << SketchTool::Line << L{} << 0 << "5,5" << QStringList();
  }
  void typedValues() {
    QFETCH(SketchTool, tool);
    QFETCH(QList<int>, made);
    QFETCH(int, extra);
    QFETCH(QString, typed);
    SketchDoc doc;
    doc.AddLine({0, 0}, {4, 0});
    doc.AddLine({4, 0}, {4, 6});
    doc.AddCircle({0, 0}, 3, true);
    doc.AddArc({0, 0}, 3, 0, 90);
    SketchTyped values;
    const QStringList parts = typed.split(',');
    values.hasFirst = !parts[0].isEmpty();
    values.first = parts[0].toDouble();
    values.hasSecond = !parts[1].isEmpty();
    values.second = parts[1].toDouble();
    // Two blank entries must be gone afterwards, also in rows that expect no constraints, so the
    // call clears the list before it fills it.
    std::vector<SketchConstraint> out(2);
    SketchTypedConstraints(tool, doc, std::vector<int>(made.begin(), made.end()), extra, values, out);
    QTEST(Described(out), "constraints");
  }
};

// ---------------------------------------------------------------------------------

namespace {

// Each row holds from u, from v, to u and to v. Lines get their ids in row order, which also
// decides which corner is created first.
void Lines(SketchDoc& doc, const std::vector<std::array<double, 4>>& lines) {
  for (const auto& l : lines) doc.AddLine({l[0], l[1]}, {l[2], l[3]});
}

QString Outline(const SketchChain& chain) {
  QStringList points;
  for (const SketchPointMm& p : chain.outline) points << QStringLiteral("%1 %2").arg(p.u).arg(p.v);
  return points.join(" | ");
}

// Rounds coordinates to six decimals so that floating point noise does not reach the text, for
// example 1.414214 for the square root of 2. The number after e is the entity and the one after s
// the slot.
QString Glyphs(const std::vector<SketchGlyph>& glyphs) {
  QStringList lines;
  for (const SketchGlyph& g : glyphs) {
    lines << QStringLiteral("%1 %2 e%3 (%4, %5) %6 s%7")
                 .arg(g.constraint)
                 .arg(QString::fromStdString(g.kind))
                 .arg(g.entity)
                 .arg(QString::number(std::round(g.point.u * 1e6) / 1e6, 'g', 12))
                 .arg(QString::number(std::round(g.point.v * 1e6) / 1e6, 'g', 12))
                 .arg(g.onPoint ? "point" : "beside")
                 .arg(g.slot);
  }
  return lines.join(" ; ");
}

}  // namespace

// Covers how lines are joined into one outline, and where the marks for constraints and angles are
// drawn.
class SketchChainTest : public QObject {
  Q_OBJECT

 private slots:
  // Lines are joined where their ends lie within 0.01 of each other. The reached column counts the
  // lines covered by a single walk; looseEnds and forks are counted over all corners, including
  // those the walk misses.
  void chains_data() {
    QTest::addColumn<QString>("sketch");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("reached");
    QTest::addColumn<int>("looseEnds");
    QTest::addColumn<int>("forks");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("outline");
    QTest::newRow("circles only") << "circles" << 0 << 0 << 0 << 0 << false << "";
    // A corner keeps the place of the first end that made it. The end at (10.005, 0) joins (10,
    // 0), and the two remaining ends fall within 0.006 of corners already there, so the outline
    // shows round numbers.
    QTest::newRow("welded triangle keeps the first points")
        << "triangle" << 3 << 3 << 0 << 0 << true << "0 0 | 10 0 | 0 10";
    QTest::newRow("a gap of 0.01 welds") << "gap 0.01" << 3 << 3 << 0 << 0 << true << "0 0 | 10 0 | 0 10";
    // The gap leaves two corners with one line each. The walk starts at the first of them, (0.02,
    // 0), and lists both sides of the gap, so four points appear for three lines.
    QTest::newRow("a gap of 0.02 does not")
        << "gap 0.02" << 3 << 3 << 2 << 0 << false << "0.02 0 | 10 0 | 0 10 | 0 0";
    // The second line was drawn toward the shared corner, so the walk has to follow it backwards,
    // from (10, 10) to (0, 10).
    QTest::newRow("open chain from its loose end")
        << "open" << 2 << 2 << 2 << 0 << false << "10 0 | 10 10 | 0 10";
    // Three lines meet at (0, 0), which is one fork and three loose tips. The walk enters from the
    // left and goes on along the first unused line, so it covers two of three and does not come
    // back for the branch.
    QTest::newRow("a T") << "T" << 3 << 2 << 3 << 1 << false << "-5 0 | 0 0 | 5 0";
    // The first triangle closes, but closed also demands that the walk covered each line, and
    // three of six remain.
    QTest::newRow("two triangles") << "two triangles" << 6 << 3 << 0 << 0 << false << "0 0 | 10 0 | 0 10";
    // Both ends fall into one corner, which thus counts two ends and is not loose. The walk
    // returns to its start at once, so a single point is reported as closed.
    QTest::newRow("a line shorter than the weld") << "speck" << 1 << 1 << 0 << 0 << true << "0 0";
  }
  void chains() {
    QFETCH(QString, sketch);
    SketchDoc doc;
    if (sketch == "circles") {
      doc.AddCircle({0, 0}, 2, false);
      doc.AddArc({0, 0}, 2, 0, 90);
      doc.AddCircle({5, 0}, 2, true);
    } else if (sketch == "triangle") {
      Lines(doc, {{0, 0, 10, 0}, {10.005, 0, 0, 10}, {0.003, 10.004, -0.004, 0.004}});
    } else if (sketch == "gap 0.01") {
      Lines(doc, {{0, 0, 10, 0}, {10, 0, 0, 10}, {0, 10, 0, 0.01}});
    } else if (sketch == "gap 0.02") {
      Lines(doc, {{0.02, 0, 10, 0}, {10, 0, 0, 10}, {0, 10, 0, 0}});
    } else if (sketch == "open") {
      Lines(doc, {{10, 0, 10, 10}, {0, 10, 10, 10}});
    } else if (sketch == "T") {
      Lines(doc, {{-5, 0, 0, 0}, {0, 0, 5, 0}, {0, 0, 0, 5}});
    } else if (sketch == "two triangles") {
      Lines(doc, {{0, 0, 10, 0}, {10, 0, 0, 10}, {0, 10, 0, 0}, {20, 0, 30, 0}, {30, 0, 20, 10}, {20, 10, 20, 0}});
    } else if (sketch == "speck") {
      Lines(doc, {{0, 0, 0.005, 0}});
    }
    const SketchChain chain = SketchChainOf(doc);
    QTEST(chain.lines, "lines");
    QTEST(chain.reached, "reached");
    QTEST(chain.looseEnds, "looseEnds");
    QTEST(chain.forks, "forks");
    QTEST(chain.closed, "closed");
    QTEST(Outline(chain), "outline");
    // Circles and arcs take no part in the chain and are counted beside it. The construction
    // circle is included, which makes two.
    if (sketch == "circles") {
      QCOMPARE(chain.circles, 2);
      QCOMPARE(chain.arcs, 1);
    }
  }

  void aLargeChainClosesLikeASmallOne() {
    // A polygon of many sides, its lines in scrambled order and drawn either way.
    SketchDoc doc;
    const int n = 2000;
    std::vector<int> order(static_cast<size_t>(n));
    // 7919 shares no factor with 2000, so the products modulo n visit each side exactly once in
    // scattered order. A count that shares a factor would repeat some sides and leave out others.
    for (int i = 0; i < n; ++i) order[size_t(i)] = (i * 7919) % n;
    for (const int k : order) {
      const double a = 2 * 3.141592653589793 * k / n;
      const double b = 2 * 3.141592653589793 * (k + 1) / n;
      const SketchPointMm p{1000 * std::cos(a), 1000 * std::sin(a)};
      const SketchPointMm q{1000 * std::cos(b), 1000 * std::sin(b)};
      // Odd sides are drawn forwards and even ones backwards, so neighbouring lines meet start to
      // start or end to end, and the walk has to turn every second line.
      if (k % 2) {
        doc.AddLine(p, q);
      } else {
        doc.AddLine(q, p);
      }
    }
    const SketchChain chain = SketchChainOf(doc);
    QCOMPARE(chain.reached, n);
    QCOMPARE(chain.closed, true);
    // There is one point for each side: the starting corner is not repeated at the end of a closed
    // outline.
    QCOMPARE(chain.outline.size(), size_t(n));
    QCOMPARE(chain.forks, 0);
  }

  // The chain finds its corners through a grid; ends close to the weld distance and
  // to the grid's cell borders must weld as a walk over every corner in order would.
  void weldsMatchAWalkOverEveryCorner() {
    QRandomGenerator random(8);
    for (int round = 0; round < 300; ++round) {
      SketchDoc doc;
      auto near = [&random] {
        // Points on a 0.02 mm lattice, moved by up to about the weld distance.
        return SketchPointMm{0.02 * random.bounded(6) + (random.bounded(2.4) - 1.2) * 0.01,
                             0.02 * random.bounded(3) + (random.bounded(2.4) - 1.2) * 0.01};
      };
      const int count = 1 + random.bounded(8);
      for (int i = 0; i < count; ++i) doc.AddLine(near(), near());

      // The walk as written out, one corner at a time.
      std::vector<SketchPointMm> corners;
      // Holds two entries for each line in order: entry 2 * i is the corner of its start and 2 * i
      // + 1 that of its end. The walk below finds its way by this layout.
      std::vector<int> cornerOf;
      for (const SketchEntity& e : doc.entities) {
        for (const SketchPointMm& p : {e.from, e.to}) {
          int found = -1;
          // Stops at the first corner in creation order that is close enough, not at the nearest.
          // An end within reach of corners 0 and 1 joins 0 even if 1 is closer, and a faster
          // search must make the same choice.
          for (size_t c = 0; c < corners.size() && found < 0; ++c)
            if (std::hypot(corners[c].u - p.u, corners[c].v - p.v) <= 0.01) found = int(c);
          if (found < 0) {
            corners.push_back(p);
            found = int(corners.size()) - 1;
          }
          cornerOf.push_back(found);
        }
      }
      // Counts line ends at a corner, so a line with both ends in one corner adds two to it. One
      // end makes a loose corner, more than two a fork.
      std::vector<int> degree(corners.size(), 0);
      for (const int c : cornerOf) ++degree[size_t(c)];
      int loose = 0, forks = 0, start = -1;
      for (size_t c = 0; c < corners.size(); ++c) {
        // The walk begins at the earliest loose corner, so that an open chain is covered from one
        // tip. Without a loose end it begins at corner 0.
        if (degree[c] == 1 && start < 0) start = int(c);
        loose += degree[c] == 1;
        forks += degree[c] > 2;
      }
      if (start < 0) start = 0;
      std::vector<bool> used(size_t(count), false);
      std::vector<SketchPointMm> outline{corners[size_t(start)]};
      int current = start, reached = 0;
      bool closed = false;
      for (bool going = true; going;) {
        going = false;
        for (size_t end = 0; end < cornerOf.size(); ++end) {
          if (cornerOf[end] != current || used[end / 2]) continue;
          used[end / 2] = true;
          ++reached;
          const int other = cornerOf[end ^ 1];
          // Coming back to the start ends the walk, as going stays false. It counts as closed just
          // when all lines were used and no corner is loose or forked.
          if (other == start) {
            closed = reached == count && loose == 0 && forks == 0;
          } else {
            outline.push_back(corners[size_t(other)]);
            current = other;
            going = true;
          }
          // Takes one line per step; the outer loop then searches again from the first entry for
          // the new corner. That makes the lowest unused line the choice at a fork.
          break;
        }
      }

      const SketchChain chain = SketchChainOf(doc);
      QCOMPARE(chain.looseEnds, loose);
      QCOMPARE(chain.forks, forks);
      QCOMPARE(chain.reached, reached);
      QCOMPARE(chain.closed, closed);
      // Compares the points themselves, so a weld that averaged positions or kept a later end
      // instead of the first would be caught.
      QCOMPARE(chain.outline, outline);
    }
  }

  void glyphs_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("glyphs");
    QTest::newRow("coincident at its first point") << "coincident" << "0 Coincident e0 (10, 0) point s0";
    // The origin reference offers no place for the mark here, so the other point is used. Both
    // orders of the references draw at (10, 0).
    QTest::newRow("origin first goes to the second point") << "origin first" << "0 Coincident e0 (10, 0) point s0";
    QTest::newRow("a gone entity draws nothing") << "gone" << "";
    QTest::newRow("values and empty refs draw nothing") << "valued" << "";
    QTest::newRow("slots count per entity")
        << "slots"
        << "0 Horizontal e1 (5, 0) beside s0 ; 1 Horizontal e1 (5, 0) beside s1 ; 2 Parallel e1 (5, 0) beside s2 ; "
           "2 Parallel e2 (0, 5) beside s0";
    QTest::newRow("axes draw nothing") << "axis" << "";
    // When the third reference is a point, the mark goes there. When it is a whole line, as in the
    // next row, the mark goes halfway between the first two points, (0, 0) and (10, 0), so at (5,
    // 0).
    QTest::newRow("symmetric at the snapped point") << "symmetric point" << "0 Symmetric e0 (0, 10) point s0";
    QTest::newRow("symmetric of two lines at the middle") << "symmetric lines" << "0 Symmetric e0 (5, 0) point s0";
    QTest::newRow("tangent line and circle at the foot") << "tangent foot" << "0 Tangent e0 (4, 0) point s0";
    // From the centre (5, 0), 3 units toward (4, 3): the direction (-1, 3) has length 3.162278, so
    // u is 5 - 3 / 3.162278 = 4.051317 and v is 9 / 3.162278 = 2.84605.
    QTest::newRow("tangent circles toward the other") << "tangent circles" << "0 Tangent e0 (4.051317, 2.84605) point s0";
    QTest::newRow("tangent ends at the point") << "tangent ends" << "0 Tangent e0 (0, 10) point s0";
    QTest::newRow("tangent lines draw nothing") << "tangent lines" << "";
    // An arc is marked at the middle of its sweep, here 45 degrees at radius 2, and a circle at
    // its top, (5, 0 + 3). Each has its own slot 0.
    QTest::newRow("beside an arc and a circle")
        << "round" << "0 Equal e4 (1.414214, 1.414214) beside s0 ; 0 Equal e3 (5, 3) beside s0";
  }
  void glyphs() {
    QFETCH(QString, setup);
    SketchDoc doc;
    Lines(doc, {{0, 0, 10, 0}, {0, 0, 0, 10}});
    doc.AddCircle({5, 0}, 3, false);
    doc.AddArc({0, 0}, 2, 0, 90);
    doc.AddCircle({4, 3}, 1, false);
    // The value 1 is stored in any case; the valued flag alone makes the constraint a dimension,
    // and dimensions get no glyph.
    auto add = [&doc](const char* kind, std::vector<SketchRef> refs, bool valued = false) {
      doc.AddConstraint(SketchConstraint{"", kind, std::move(refs), valued, 1, false});
    };
    using A = SketchAt;
    if (setup == "coincident") add("Coincident", {{1, A::End}, {-1, A::Whole}});
    if (setup == "origin first") add("Coincident", {{-1, A::Whole}, {1, A::End}});
    if (setup == "gone") add("PointOnObject", {{9, A::End}, {1, A::Whole}});
    if (setup == "valued") {
      add("Distance", {{1, A::Whole}}, true);
      add("Horizontal", {});
    }
    if (setup == "slots") {
      add("Horizontal", {{1, A::Whole}});
      add("Horizontal", {{1, A::Whole}});
      add("Parallel", {{1, A::Whole}, {2, A::Whole}});
    }
    if (setup == "axis") add("Horizontal", {{-2, A::Whole}});
    if (setup == "symmetric point") add("Symmetric", {{1, A::Start}, {1, A::End}, {2, A::End}});
    if (setup == "symmetric lines") add("Symmetric", {{1, A::Start}, {1, A::End}, {2, A::Whole}});
    if (setup == "tangent foot") {
      doc.entities[0].to = {1, 0};  // the foot lies beyond the line's end
      add("Tangent", {{1, A::Whole}, {5, A::Whole}});
    }
    if (setup == "tangent circles") add("Tangent", {{3, A::Whole}, {5, A::Whole}});
    if (setup == "tangent ends") add("Tangent", {{2, A::End}, {4, A::Whole}});
    if (setup == "tangent lines") add("Tangent", {{1, A::Whole}, {2, A::Whole}});
    if (setup == "round") add("Equal", {{4, A::Whole}, {3, A::Whole}});
    QTEST(Glyphs(SketchGlyphsOf(doc)), "glyphs");
  }

  void angleMarks() {
    SketchDoc doc;
    Lines(doc, {{1, 1, 11, 1}, {3, -2, 3, 8}, {0, 5, 10, 5}});
    doc.AddCircle({0, 0}, 2, false);
    SketchConstraint angle{"", "Angle", {{2, SketchAt::Whole}}, true, 35, true};
    SketchPointMm centre{-7, -7};
    double start = -7;
    double sweep = -7;
    QVERIFY(SketchAngleMark(doc, angle, centre, start, sweep));
    COMPARE_POINT(centre, SketchPointMm({3, -2}));
    QCOMPARE(start, 0.0);
    QCOMPARE(sweep, 35.0);
    angle.refs = {{2, SketchAt::Whole}, {1, SketchAt::Whole}};
    QVERIFY(SketchAngleMark(doc, angle, centre, start, sweep));
    // With two lines the mark sits where they cross, at (3, 1), and starts at 90, the direction of
    // the first referenced line.
    COMPARE_POINT(centre, SketchPointMm({3, 1}));
    QCOMPARE(start, 90.0);
    // Reset once for all the refusals that follow. The check at the end of the test shows that
    // none of them wrote to it.
    centre = {-7, -7};
    for (const std::vector<SketchRef>& refs : std::vector<std::vector<SketchRef>>{
             {{1, SketchAt::Whole}, {3, SketchAt::Whole}},   // parallel
             {{4, SketchAt::Whole}, {1, SketchAt::Whole}},   // a circle first
             {{1, SketchAt::Whole}, {4, SketchAt::Whole}},   // a circle second
             {{9, SketchAt::Whole}},                         // gone
             {}}) {
      angle.refs = refs;
      QVERIFY(!SketchAngleMark(doc, angle, centre, start, sweep));
    }
    angle.refs = {{2, SketchAt::Whole}};
    // The same references drew a mark above, so this isolates the missing value. The next case
    // restores it and changes just the kind, to show that a value alone is not enough.
    angle.hasValue = false;
    QVERIFY(!SketchAngleMark(doc, angle, centre, start, sweep));
    angle.hasValue = true;
    angle.kind = "Distance";
    QVERIFY(!SketchAngleMark(doc, angle, centre, start, sweep));
    COMPARE_POINT(centre, SketchPointMm({-7, -7}));
  }
};

// The classes use Q_OBJECT inside a .cpp, so the moc output has to be included here, after their
// definitions. Without it their meta-object code is not compiled and the program does not link.
KESK_TEST(SketchDocTest)
KESK_TEST(SketchSnapTest)
KESK_TEST(SketchConstraintsTest)
KESK_TEST(SketchChainTest)
#include "SketchTest.moc"
