#include "KeskTest.h"

#include "MeshTestKit.h"
#include "geometry/MeshPieces.h"
#include "geometry/SmoothAndEdge.h"

#include <QtTest>

#include <array>
#include <vector>

using namespace MeshTestKit;

namespace {

// The triangles of more appended to mesh, widening its box.
void Append(Mesh& mesh, const Mesh& more) {
  for (size_t c = 0; c + 2 < more.vertices.size(); c += 3)
    AddTriangle(mesh, more.vertices[c].position, more.vertices[c + 1].position, more.vertices[c + 2].position);
}

using Solids = std::vector<std::array<Vec3, 2>>;
using Boxes = std::vector<PieceBox>;

}  // namespace

Q_DECLARE_METATYPE(Solids)
Q_DECLARE_METATYPE(Boxes)

class MeshPiecesTest : public QObject {
  Q_OBJECT

 private slots:
  // A part of a plate and a disk apart from it is two pieces, each boxed to itself: one box
  // over both ran from the plate's edge past the disk where no body is.
  void EachPieceIsBoxedToItself_data() {
    QTest::addColumn<Solids>("solids");
    QTest::addColumn<Boxes>("expected");
    QTest::newRow("one solid") << Solids{{Vec3{0, 0, 0}, Vec3{80, 60, 10}}}
                               << Boxes{{{0, 0, 0}, {80, 60, 10}}};
    QTest::newRow("a plate and a lower disk apart") << Solids{{Vec3{0, 0, 0}, Vec3{80, 60, 10}},
                                                              {Vec3{100, 10, 0}, Vec3{140, 50, 6}}}
                                                    << Boxes{{{0, 0, 0}, {80, 60, 10}},
                                                                             {{100, 10, 0}, {140, 50, 6}}};
    QTest::newRow("three apart, in the order read") << Solids{{Vec3{50, 0, 0}, Vec3{60, 10, 10}},
                                                              {Vec3{0, 0, 0}, Vec3{10, 10, 10}},
                                                              {Vec3{0, 50, 0}, Vec3{10, 60, 20}}}
                                                    << Boxes{{{50, 0, 0}, {60, 10, 10}},
                                                                             {{0, 0, 0}, {10, 10, 10}},
                                                                             {{0, 50, 0}, {10, 60, 20}}};
  }
  void EachPieceIsBoxedToItself() {
    QFETCH(Solids, solids);
    QFETCH(Boxes, expected);
    Mesh mesh;
    for (const auto& solid : solids) Append(mesh, Box(solid[0], solid[1]));
    const MeshEdges edges = SmoothAndEdge(mesh, 25, 1e-4f);
    const std::vector<PieceBox> boxes = MeshPieceBoxes(mesh, edges);
    QCOMPARE(boxes.size(), expected.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
      QCOMPARE(boxes[i].lo, expected[i].lo);
      QCOMPARE(boxes[i].hi, expected[i].hi);
    }
  }

  // Edges found on another mesh, or none, give no pieces: the caller keeps the mesh's box.
  void EdgesOfAnotherMeshGiveNone() {
    Mesh one = Box({0, 0, 0}, {1, 1, 1});
    Mesh two = Box({0, 0, 0}, {1, 1, 1});
    Append(two, Box({5, 0, 0}, {6, 1, 1}));
    const MeshEdges ofTwo = SmoothAndEdge(two, 25, 1e-4f);
    QVERIFY(MeshPieceBoxes(one, ofTwo).empty());
    QVERIFY(MeshPieceBoxes(Mesh{}, MeshEdges{}).empty());
  }
};

KESK_TEST(MeshPiecesTest)
#include "MeshPiecesTest.moc"
