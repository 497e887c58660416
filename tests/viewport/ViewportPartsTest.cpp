/*
 * Checks how ViewportWidget keeps its list of parts: selection, visibility, counts, mesh sharing
 * and frames. Helpers build ViewportPart records by hand, either with a box mesh of their own or
 * with a holder, the list position of the part whose mesh they draw; a holder of -1 marks a part
 * that owns its mesh. A test hands its list to TakeParts and reads the result back through
 * queries, signals and baked vertices. Because holders are positions, the order in which parts are
 * pushed matters. The tests share no state, and Qt Test runs each _data function before its test
 * to supply the rows.
 */
#include "KeskTest.h"
#include "ViewportFixtures.h"

#include "geometry/SmoothAndEdge.h"
#include "viewport/ViewportWidget.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <array>
#include <cmath>
#include <vector>

using namespace ViewportFixtures;

namespace {

// A part that owns its mesh. The three unequal sides make a turn or a swapped axis show up in the
// box, which a cube could hide. The edges stay empty, so a test that needs them fills them in
// itself.
ViewportPart TallPart(const QString& name, const Vec3& at) {
  ViewportPart part;
  part.name = name;
  part.mesh = BoxMesh({0, 0, 0}, {10, 20, 30});
  part.fromMesh = true;
  part.hasBox = true;
  part.boxMin = part.mesh.boxMin;
  part.boxMax = part.mesh.boxMax;
  part.atMm = at;
  return part;
}

// A part of the given solids, side by side in one mesh, with the edges its reader finds.
ViewportPart SolidsPart(const std::vector<std::array<Vec3, 2>>& solids) {
  ViewportPart part;
  part.name = QStringLiteral("solids");
  for (const auto& solid : solids) {
    const Mesh one = BoxMesh(solid[0], solid[1]);
    for (size_t c = 0; c < one.vertices.size(); ++c) part.mesh.vertices.push_back(one.vertices[c]);
    part.mesh.boxMin = {std::min(part.mesh.boxMin.x, one.boxMin.x), std::min(part.mesh.boxMin.y, one.boxMin.y),
                        std::min(part.mesh.boxMin.z, one.boxMin.z)};
    part.mesh.boxMax = {std::max(part.mesh.boxMax.x, one.boxMax.x), std::max(part.mesh.boxMax.y, one.boxMax.y),
                        std::max(part.mesh.boxMax.z, one.boxMax.z)};
  }
  // Run once over the joined mesh, after the last solid is appended, because edges name their
  // faces by triangle number in that mesh.
  part.edges = SmoothAndEdge(part.mesh, 25, 1e-4f);
  part.fromMesh = true;
  part.hasBox = true;
  part.boxMin = part.mesh.boxMin;
  part.boxMax = part.mesh.boxMax;
  return part;
}

// Puts the boxes in one string, in list order, so a failed comparison prints the coordinates. One
// box reads as 0,0,0..80,60,10.
QString BoxesSaid(const std::vector<PieceBox>& boxes) {
  QStringList said;
  for (const PieceBox& box : boxes)
    said << QStringLiteral("%1,%2,%3..%4,%5,%6")
                .arg(box.lo.x).arg(box.lo.y).arg(box.lo.z).arg(box.hi.x).arg(box.hi.y).arg(box.hi.z);
  return said.join(QStringLiteral(" | "));
}

// A part with no vertices of its own, drawing the mesh of the part at position holder. The box is
// the unturned one of TallPart, so a test that turns the part must set the box again.
ViewportPart Sharer(const QString& name, int holder, const Vec3& at) {
  ViewportPart part;
  part.name = name;
  part.fromMesh = true;
  part.hasBox = true;
  part.holder = holder;
  part.boxMin = {0, 0, 0};
  part.boxMax = {10, 20, 30};
  part.atMm = at;
  return part;
}

std::vector<ViewportPart> Named(const QStringList& names) {
  std::vector<ViewportPart> parts;
  // Parts stand 40 apart along x and are 10 wide, so they do not overlap.
  for (int i = 0; i < names.size(); ++i) parts.push_back(TallPart(names[i], {float(40 * i), 0, 0}));
  return parts;
}

// Absolute tolerance on the distance between the points, for coordinates that went through float
// rotations.
bool Close(const Vec3& a, const Vec3& b) {
  return (a - b).length() < 1e-3f;
}

}  // namespace

// The part list: names, hiding and isolating, sharing meshes, and the part frames.
class ViewportPartsTest : public QObject {
  Q_OBJECT

 private slots:

  // A selected part is outlined round what it holds: a plate and a disk apart from it each
  // get a box of their own (one box over both stood where no body is), a one-solid part
  // keeps its own box, and a part turned as drawn has its pieces' boxes turned with it.
  void aSelectedPartIsOutlinedRoundEachOfItsPieces_data() {
    QTest::addColumn<int>("turnDeg");
    QTest::addColumn<bool>("disk");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one solid") << 0 << false << QStringLiteral("0,0,0..80,60,10");
    QTest::newRow("a plate and a disk") << 0 << true << QStringLiteral("0,0,0..80,60,10 | 100,10,0..140,50,6");
    // A quarter turn about z takes (x, y) to (-y, x): the plate's 0..80 by 0..60 becomes x -60..0,
    // y 0..80, and the second solid's 100..140 by 10..50 becomes x -50..-10, y 100..140.
    QTest::newRow("turned a quarter about z") << 90 << true
                                              << QStringLiteral("-60,0,0..0,80,10 | -50,100,0..-10,140,6");
  }
  void aSelectedPartIsOutlinedRoundEachOfItsPieces() {
    QFETCH(int, turnDeg);
    QFETCH(bool, disk);
    QFETCH(QString, expected);
    std::vector<std::array<Vec3, 2>> solids{{Vec3{0, 0, 0}, Vec3{80, 60, 10}}};
    if (disk) solids.push_back({Vec3{100, 10, 0}, Vec3{140, 50, 6}});
    ViewportPart part = SolidsPart(solids);
    if (turnDeg != 0) {
      part.turn = Placing::AboutAxis(Vec3{0, 0, 1}, float(turnDeg));
      part.turned = true;
      // The mesh keeps its unturned box; only the part's own box is turned, matching a part whose
      // turn is applied when it is drawn.
      Placing::TurnedBox(part.mesh.boxMin, part.mesh.boxMax, part.turn, part.boxMin, part.boxMax);
    }
    // Rounding removes the float error of the rotation. Adding 0 turns a -0 left by rounding a
    // tiny negative value into plain 0, so the text does not depend on the sign of zero.
    auto rounded = [](std::vector<PieceBox> boxes) {
      for (PieceBox& box : boxes)
        for (Vec3* p : {&box.lo, &box.hi}) *p = {std::round(p->x) + 0.f, std::round(p->y) + 0.f, std::round(p->z) + 0.f};
      return boxes;
    };
    QCOMPARE(BoxesSaid(rounded(SelectionBoxesOf(part))), expected);
    // Asked again, the pieces found the first time are what it answers with.
    QCOMPARE(BoxesSaid(rounded(SelectionBoxesOf(part))), expected);
    // A part drawing another's mesh has only its own box to show.
    part.holder = 0;
    QCOMPARE(SelectionBoxesOf(part).size(), size_t(1));
  }
  // With no parts, queries answer with default values and the calls naming an index are refused,
  // so a caller need not check for an empty list first.
  void anEmptyList() {
    ViewportWidget view;
    QCOMPARE(view.PartName(), QString());
    QCOMPARE(view.PartPosition(), Vec3{});
    QCOMPARE(view.TriangleCount(), 0);
    QCOMPARE(view.EdgeCount(), 0);
    QVERIFY(!view.IsolateParts({0}));
    QCOMPARE(view.EyeNow(), view.CameraNow().FacingEye());
    QVERIFY(!view.SetPartHidden(0, true));
    QCOMPARE(view.PlacementOf(3), Vec3{});
  }

  // The hidden column is the state after the call, and part 1 is hidden beforehand. With no valid
  // index that state must survive untouched; with {7, 1} the 7 is dropped and part 1 is shown
  // again.
  void isolating_data() {
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QList<bool>>("hidden");
    QTest::newRow("no valid index") << QList<int>{-1, 7} << false << QList<bool>{false, true, false};
    QTest::newRow("one valid among invalid") << QList<int>{7, 1} << true << QList<bool>{true, false, true};
    QTest::newRow("two") << QList<int>{0, 2} << true << QList<bool>{false, true, false};
  }

  void isolating() {
    QFETCH(QList<int>, indices);
    QFETCH(bool, result);
    QFETCH(QList<bool>, hidden);
    ViewportWidget view;
    view.TakeParts(Named({"a", "b", "c"}));
    QVERIFY(view.SetPartHidden(1, true));
    // Made after the set-up call, so the signal from hiding part 1 is not counted.
    QSignalSpy changed(&view, &ViewportWidget::VisibilityChanged);
    QCOMPARE(view.IsolateParts(indices), result);
    // One signal for each accepted call, however many parts it changes. The row with {0, 2} ends
    // in the very state it began in and still expects the signal.
    QCOMPARE(changed.count(), result ? 1 : 0);
    for (int i = 0; i < 3; ++i) QCOMPARE(view.PartHidden(i), hidden.at(i));
  }

  void isolatingOneAndShowingAll() {
    ViewportWidget view;
    view.TakeParts(Named({"a", "b", "c", "d", "e"}));
    QVERIFY(view.IsolatePart(0));
    QCOMPARE(view.HiddenParts(), 4);
    // Five parts end at index 4, so 5 is the first index past the end.
    QVERIFY(!view.IsolatePart(5));
    view.ShowAllParts();
    QCOMPARE(view.HiddenParts(), 0);
  }

  void theFirstOfTwoNamesIsFound() {
    ViewportWidget view;
    view.TakeParts(Named({"bolt", "nut", "bolt"}));
    QCOMPARE(view.IndexOfPart("bolt"), 0);
    // Names are matched with regard to case.
    QCOMPARE(view.IndexOfPart("Bolt"), -1);
    QSignalSpy selected(&view, &ViewportWidget::PartSelected);
    QVERIFY(view.SelectPartNamed("bolt"));
    QCOMPARE(view.SelectedPart(), 0);
    QCOMPARE(selected.count(), 1);
    QVERIFY(!view.SelectPartNamed("washer"));
    // A name that is not found leaves the earlier selection in place.
    QCOMPARE(view.PartName(), QString("bolt"));
  }

  void sharersCountTheirHoldersTriangles() {
    ViewportWidget view;
    std::vector<ViewportPart> parts;
    parts.push_back(TallPart("holder", {0, 0, 0}));
    // Blank edge records are enough here, since only their number is read.
    parts[0].edges.edges.resize(18);
    for (int i = 1; i < 10; ++i) parts.push_back(Sharer(QString("copy %1").arg(i), 0, {float(20 * i), 0, 0}));
    view.TakeParts(std::move(parts));
    // The holder's box has 12 triangles and 18 edge records; ten parts draw it, giving 120 and
    // 180, although nine of them hold no mesh themselves.
    QCOMPARE(view.TriangleCount(), 120);
    QCOMPARE(view.EdgeCount(), 180);
    QCOMPARE(&view.Holder(view.Parts()[5]), &view.Parts()[0]);
    QCOMPARE(&view.Holder(view.Parts()[0]), &view.Parts()[0]);
  }

  void owningTheMeshOfAHolderHandsItOver() {
    ViewportWidget view;
    std::vector<ViewportPart> parts;
    parts.push_back(TallPart("holder", {0, 0, 0}));
    parts[0].edges.edges.resize(4);
    parts[0].edges.buildMs = 7;
    for (int i = 1; i <= 3; ++i) parts.push_back(Sharer(QString("copy %1").arg(i), 0, {float(20 * i), 0, 0}));
    view.TakeParts(std::move(parts));
    const qint64 triangles = view.TriangleCount();
    // Part 0 already owns its mesh, but others draw from it. The first sharer takes over a copy
    // and the remaining sharers are pointed at that one, so part 0 can change without changing
    // them.
    view.OwnMesh(0);
    const std::vector<ViewportPart>& after = view.Parts();
    QCOMPARE(after[0].holder, -1);
    QCOMPARE(after[1].holder, -1);
    QCOMPARE(after[1].mesh.vertices.size(), after[0].mesh.vertices.size());
    QCOMPARE(after[1].edges.edges.size(), size_t(4));
    // The copied edges do not bring along the holder's 7 ms, so a sum over the parts would not
    // count it twice.
    QCOMPARE(after[1].edges.buildMs, 0.0);
    QCOMPARE(after[2].holder, 1);
    QCOMPARE(after[3].holder, 1);
    QCOMPARE(view.TriangleCount(), triangles);
    view.OwnMesh(9);  // past the end: nothing
    QCOMPARE(view.TriangleCount(), triangles);
  }

  // The edges keep their ends and their faces' normals apart from the mesh: every way a
  // turn or a stretch is baked must carry them along, or silhouettes and snaps drift off.
  void edgesFollowEveryBakeOfTheMesh_data() {
    QTest::addColumn<int>("bake");
    QTest::newRow("shared mesh owned with its turn") << 0;
    QTest::newRow("ring turn") << 1;
    QTest::newRow("turn and stretch") << 2;
  }
  void edgesFollowEveryBakeOfTheMesh() {
    QFETCH(int, bake);
    ViewportWidget view;
    std::vector<ViewportPart> parts;
    parts.push_back(TallPart("holder", {0, 0, 0}));
    parts.back().edges = SmoothAndEdge(parts.back().mesh, 25, 1e-4f);
    parts.push_back(Sharer("turned", 0, {100, 0, 0}));
    parts[1].turn = Placing::AboutAxis({1, 2, 3}, 37);
    // The turn takes effect only with this flag. The other two rows start unturned and get their
    // turn from SetTurn.
    parts[1].turned = bake == 0;
    view.TakeParts(std::move(parts));
    if (bake == 0) {
      view.OwnMesh(1);
    } else {
      view.SetTurn(1, {20, 30, 40});
      if (bake == 2) {
        // Parts() gives read access only, so the cast is what lets the test set a stretch before
        // calling BakeTurn.
        ViewportPart& part = const_cast<ViewportPart&>(view.Parts()[1]);
        // An unequal stretch is the hard case for normals: they do not transform like points, so
        // normals that were merely carried through the same matrix would fail the check below.
        part.scale.m[0] = 2;
        part.scale.m[8] = 0.5f;
        view.BakeTurn(part);
      }
    }
    const ViewportPart& baked = view.Parts()[1];
    QCOMPARE(baked.holder, -1);
    QCOMPARE(baked.edges.edges.size(), view.Parts()[0].edges.edges.size());
    const MeshCorners& corners = baked.mesh.vertices;
    // A face number is a triangle number: face 4 has corners 12, 13 and 14. An edge's end must
    // coincide with one of the three.
    auto onFace = [&](const Vec3& p, int face) {
      for (int k = 0; k < 3; ++k)
        if (Close(corners[size_t(3 * face + k)].position, p)) return true;
      return false;
    };
    // Worked out afresh from the baked corners in their winding order, so it does not rely on any
    // stored normal.
    auto faceNormal = [&](int face) {
      const Vec3& a = corners[size_t(3 * face)].position;
      return (corners[size_t(3 * face + 1)].position - a).cross(corners[size_t(3 * face + 2)].position - a).normalized();
    };
    for (const MeshEdge& edge : baked.edges.edges) {
      // The box is closed, so each edge lies between two triangles and both numbers can be used as
      // indices.
      for (const int face : {edge.face0, edge.face1}) {
        QVERIFY(onFace(baked.edges.End0(edge), face));
        QVERIFY(onFace(baked.edges.End1(edge), face));
      }
      QVERIFY((baked.edges.Normal0(edge) - faceNormal(edge.face0)).length() < 1e-5f);
      QVERIFY((baked.edges.Normal1(edge) - faceNormal(edge.face1)).length() < 1e-5f);
    }
  }

  void owningATurnedSharedMeshBakesTheTurn() {
    ViewportWidget view;
    std::vector<ViewportPart> parts;
    parts.push_back(TallPart("holder", {0, 0, 0}));
    parts.push_back(Sharer("turned", 0, {100, 0, 0}));
    parts[1].turn = Placing::AboutAxis({0, 0, 1}, 90);
    parts[1].turned = true;
    Placing::TurnedBox(parts[0].boxMin, parts[0].boxMax, parts[1].turn, parts[1].boxMin, parts[1].boxMax);
    view.TakeParts(std::move(parts));
    // Taken before the bake as the reference: (10, 20, 30) turns to (-20, 10, 30) and lands at
    // (80, 10, 30).
    const Vec3 corner = view.ToWorld(view.Parts()[1], {10, 20, 30});
    view.OwnMesh(1);
    const ViewportPart& baked = view.Parts()[1];
    QCOMPARE(baked.holder, -1);
    QVERIFY(!baked.turned);
    QVERIFY(Close(baked.boxMin, {-20, 0, 0}));
    QVERIFY(Close(baked.boxMax, {0, 10, 30}));
    bool found = false;
    // With the flag cleared, ToWorld adds only the position, so the corner is found only if the
    // turn went into the vertices.
    for (const Vertex& v : baked.mesh.vertices) found = found || Close(view.ToWorld(baked, v.position), corner);
    QVERIFY(found);
  }

  void localAndWorldFramesAreInverse_data() {
    QTest::addColumn<bool>("turned");
    QTest::newRow("unturned") << false;
    QTest::newRow("turned") << true;
  }

  void localAndWorldFramesAreInverse() {
    QFETCH(bool, turned);
    ViewportPart part;
    part.atMm = {12, -7, 3};
    part.turned = turned;
    part.turn = Placing::AboutAxis({1, 2, 3}, 37);
    const Vec3 v{4, 5, -6};
    QVERIFY(Close(ViewportWidget::ToLocal(part, ViewportWidget::ToWorld(part, v)), v));
    // The turn is set in both rows, so this shows that the flag alone decides: unturned, the
    // result is exactly (16, -2, -3).
    QCOMPARE(ViewportWidget::ToWorld(part, v) == v + part.atMm, !turned);
  }

  void edgesDrawnByStyle_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("edges");
    for (int style = 0; style <= 5; ++style)
      QTest::newRow(qPrintable(QString("style %1").arg(style))) << style << (style == 2 || style == 5 ? 24 : 0);
  }

  void edgesDrawnByStyle() {
    QFETCH(int, style);
    QFETCH(int, edges);
    ViewportWidget view;
    std::vector<ViewportPart> parts;
    parts.push_back(TallPart("box", {0, 0, 0}));
    parts.back().edges = SmoothAndEdge(parts.back().mesh, 25, 1e-4f);
    parts.push_back(Sharer("copy", 0, {50, 0, 0}));
    parts.push_back(Sharer("hidden copy", 0, {100, 0, 0}));
    parts.back().hidden = true;
    view.TakeParts(std::move(parts));
    view.drawStyle = style;
    // Twelve box edges for each shown part; the diagonals of the faces are flat and never drawn.
    QCOMPARE(view.EdgesDrawn(), edges);
  }

  void clearingAndTakingParts() {
    ViewportWidget view;
    view.TakeParts(Named({"a"}));
    QVERIFY(view.SelectPartNamed("a"));
    // Index 0 exists in the new list too, so a selection carried over would silently point at b.
    view.TakeParts(Named({"b", "c"}));
    QCOMPARE(view.SelectedPart(), -1);
    QCOMPARE(view.Parts().size(), size_t(2));
    view.ClearParts();
    QVERIFY(view.Parts().empty());
    QCOMPARE(view.SelectedPart(), -1);
  }
};

KESK_TEST(ViewportPartsTest)

#include "ViewportPartsTest.moc"
