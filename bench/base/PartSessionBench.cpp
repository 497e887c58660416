// The part facts on the paths that run for every answer of the part session: reading
// the subshape list, matching every feature-edge segment of the preview to a kernel
// edge, and lighting the faces of a node.
#include "partfacts/PartSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace {

constexpr int kCurvedEdges = 5000;
constexpr int kSegments = 10000;
constexpr int kPointsPerCurve = 12;
constexpr double kTolerance = 0.001;

// Curved edges as quarter arcs on a 100 × 50 grid of circles of radius 4 mm, every
// tenth one listed twice under another number, so that ties come up; and the drawn
// segments: pieces of those arcs, pieces slightly off them, and strays.
struct EdgeScene {
  QList<PartSubshape> edges;
  std::vector<std::pair<Vec3, Vec3>> segments;
  std::set<int> laterTwins;  // the second listing of a doubled arc

  EdgeScene() {
    int index = 1;
    for (int i = 0; edges.size() < kCurvedEdges; ++i) {
      PartSubshape arc;
      arc.kind = "edge";
      arc.geometry = "Circle";
      const float cx = float(i % 100) * 10.0f;
      const float cy = float(i / 100) * 10.0f;
      const float start = float(i % 4) * 1.5707964f;
      for (int p = 0; p < kPointsPerCurve; ++p) {
        const float t = start + 1.5707964f * float(p) / float(kPointsPerCurve - 1);
        arc.curvePointsMm.append(Vec3{cx + 4 * std::cos(t), cy + 4 * std::sin(t), 0});
      }
      arc.index = index++;
      edges.append(arc);
      if (i % 10 == 0 && edges.size() < kCurvedEdges) {
        arc.index = index++;
        laterTwins.insert(arc.index);
        edges.append(arc);
      }
    }
    unsigned seed = 12345;
    auto next = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) & 0xffff;
    };
    for (int s = 0; s < kSegments; ++s) {
      const PartSubshape& arc = edges.at(int(next() % unsigned(edges.size())));
      const int p = int(next() % unsigned(kPointsPerCurve - 1));
      Vec3 a = arc.curvePointsMm.at(p);
      Vec3 b = arc.curvePointsMm.at(p + 1);
      switch (s % 4) {
        case 1: a = a + Vec3{0.01f, 0, 0}; break;                // within the curve limits
        case 2: b = b + Vec3{0, 0.04f, 0}; break;                // too far
        case 3: a = Vec3{float(next() % 1000), float(next() % 500), 0}; break;  // a stray
        default: break;
      }
      segments.emplace_back(a, b);
    }
  }
};

const EdgeScene& Scene() {
  static const EdgeScene scene;
  return scene;
}

// A uniform grid over the edges: each cell lists, in list order, the edges whose box,
// widened by the farthest any taken edge can lie from the segment's first end, meets
// the cell. An edge outside a's cell can never fit, so searching the cell's list
// gives exactly what searching the whole list gives.
struct EdgeGrid {
  double cell = 8;
  double reach = 0;
  double x0 = 0, y0 = 0;
  int nx = 0, ny = 0;
  std::vector<QList<PartSubshape>> cells;

  EdgeGrid(const QList<PartSubshape>& edges, double tolerance) {
    reach = std::max(tolerance, 0.025) + 1e-3;
    double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
    std::vector<std::array<double, 4>> boxes;
    for (const PartSubshape& e : edges) {
      std::array<double, 4> box{1e30, 1e30, -1e30, -1e30};
      Vec3 p, q;
      QList<Vec3> points = e.curvePointsMm;
      if (KernelEdgeEnds(e, p, q)) points = {p, q};
      for (const Vec3& v : points) {
        box = {std::min(box[0], double(v.x)), std::min(box[1], double(v.y)), std::max(box[2], double(v.x)),
               std::max(box[3], double(v.y))};
      }
      boxes.push_back(box);
      lo[0] = std::min(lo[0], box[0]);
      lo[1] = std::min(lo[1], box[1]);
      hi[0] = std::max(hi[0], box[2]);
      hi[1] = std::max(hi[1], box[3]);
    }
    x0 = lo[0] - reach;
    y0 = lo[1] - reach;
    nx = int((hi[0] + reach - x0) / cell) + 1;
    ny = int((hi[1] + reach - y0) / cell) + 1;
    cells.resize(size_t(nx) * size_t(ny));
    for (qsizetype i = 0; i < edges.size(); ++i) {
      const auto& box = boxes[size_t(i)];
      if (box[0] > box[2]) continue;  // no points: never taken
      const int cx0 = Cell(box[0] - reach, x0, nx), cx1 = Cell(box[2] + reach, x0, nx);
      const int cy0 = Cell(box[1] - reach, y0, ny), cy1 = Cell(box[3] + reach, y0, ny);
      for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x) cells[size_t(y) * size_t(nx) + size_t(x)].append(edges.at(i));
    }
  }

  int Cell(double v, double origin, int n) const {
    const int c = int(std::floor((v - origin) / cell));
    return std::clamp(c, 0, n - 1);
  }

  int Search(const Vec3& a, const Vec3& b, double tolerance, double& distance) const {
    const double x = a.x, y = a.y;
    if (x < x0 || y < y0 || x >= x0 + nx * cell || y >= y0 + ny * cell) return -1;
    const QList<PartSubshape>& here = cells[size_t(Cell(y, y0, ny)) * size_t(nx) + size_t(Cell(x, x0, nx))];
    return KernelEdgeOfSegment(here, a, b, tolerance, distance);
  }
};

void KernelEdgeOfSegmentLinear(benchmark::State& state) {
  const EdgeScene& scene = Scene();
  for (auto _ : state) {
    int found = 0;
    for (const auto& [a, b] : scene.segments) {
      double distance = 0;
      found += KernelEdgeOfSegment(scene.edges, a, b, kTolerance, distance) > 0;
    }
    benchmark::DoNotOptimize(found);
    state.counters["found"] = found;
  }
  state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(KernelEdgeOfSegmentLinear)->Unit(benchmark::kMillisecond)->Iterations(2);

void KernelEdgeOfSegmentGrid(benchmark::State& state) {
  const EdgeScene& scene = Scene();
  const EdgeGrid grid(scene.edges, kTolerance);
  // The grid must answer exactly as the plain search does, ties included.
  int ties = 0;
  for (const auto& [a, b] : scene.segments) {
    double plain = -1, fast = -1;
    const int want = KernelEdgeOfSegment(scene.edges, a, b, kTolerance, plain);
    const int got = grid.Search(a, b, kTolerance, fast);
    if (want != got || plain != fast) {
      state.SkipWithError("the grid answered otherwise than the plain search");
      return;
    }
    ties += int(scene.laterTwins.count(want));
  }
  for (auto _ : state) {
    int found = 0;
    for (const auto& [a, b] : scene.segments) {
      double distance = 0;
      found += grid.Search(a, b, kTolerance, distance) > 0;
    }
    benchmark::DoNotOptimize(found);
    state.counters["found"] = found;
  }
  state.counters["ties to the later twin"] = ties;
  state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(KernelEdgeOfSegmentGrid)->Unit(benchmark::kMillisecond);

QByteArray SubshapeBytes(int count) {
  QJsonArray list;
  for (int i = 0; i < count; ++i) {
    const bool face = i % 3 == 0;
    QJsonObject s{{"kind", face ? "face" : "edge"},
                  {"solidIndex", 0},
                  {"index", i + 1},
                  {"geometry", face ? "Plane" : "Circle"},
                  {"token", QStringLiteral("%1:%2:%3:%4,%5,0:0,0,1:-:%6")
                                .arg(face ? "face" : "edge", face ? "Plane" : "Circle", QString::number(i * 0.5),
                                     QString::number(i % 100), QString::number(i / 100), QString::number(i + 1))},
                  {"sizeMm", i * 0.5},
                  {"centreMm", QJsonArray{i % 100, i / 100, 0}},
                  {"axis", QJsonArray{0, 0, 1}}};
    if (!face) {
      s.insert("radiusMm", 4);
      s.insert("curvePointsMm", QJsonArray{QJsonArray{0, 0, 0}, QJsonArray{1, 1, 0}, QJsonArray{2, 0, 0}});
    }
    list.append(s);
  }
  return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

const QByteArray& HundredThousand() {
  static const QByteArray bytes = SubshapeBytes(100000);
  return bytes;
}

void ParseSubshapeAnswer(benchmark::State& state) {
  const QByteArray& bytes = HundredThousand();
  for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(ParseSubshapeAnswer)->Unit(benchmark::kMillisecond);

void ReadPartSubshapes100k(benchmark::State& state) {
  const QJsonArray listed = QJsonDocument::fromJson(HundredThousand()).array();
  QList<PartSubshape> out;
  for (auto _ : state) {
    ReadPartSubshapes(listed, out);
    benchmark::DoNotOptimize(out.size());
  }
  state.SetItemsProcessed(state.iterations() * listed.size());
}
BENCHMARK(ReadPartSubshapes100k)->Unit(benchmark::kMillisecond);

// A node of 2,000 faces, a part of 2,000 faces and 200 faces no node claims: every
// node face meets every part face once.
void FacesOfNodeOnLarge(benchmark::State& state) {
  auto face = [](int index, double size, double x) {
    PartSubshape s;
    s.kind = "face";
    s.geometry = "Plane";
    s.index = index;
    s.sizeMm = size;
    s.centreMm = {x, 0, 0};
    s.hasAxis = true;
    s.axis = {0, 0, 1};
    return s;
  };
  FacesByNode answer;
  NodeFaceList node;
  node.address = "solid.a";
  for (int i = 0; i < 2000; ++i) node.faces.append(face(i, 100 + i % 50, i));
  answer.nodes.append(node);
  for (int i = 0; i < 200; ++i) answer.unattributed.append(face(0, 100 + i % 50, i * 10));
  QList<PartSubshape> part;
  for (int i = 0; i < 2000; ++i) part.append(face(i + 1, 100 + i % 50, i));
  for (auto _ : state) {
    int notFound = 0;
    benchmark::DoNotOptimize(FacesOfNodeOn(answer, "solid.a", part, notFound));
    state.counters["notFound"] = notFound;
  }
}
BENCHMARK(FacesOfNodeOnLarge)->Unit(benchmark::kMillisecond);

}  // namespace
