// Picking faces with a region drawn over a large mesh, and reading a flat face's outline
// from a large preview mesh: the paths a person waits on after a region drag and when
// arming push/pull.
#include "viewport/HandModelling.h"
#include "viewport/Region.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A square plate of side 200 mm in the XZ plane facing +Y, seen from +Y at a slant.
struct PlateScene {
  Mesh mesh;
  std::vector<Pick::FaceRun> runs;
  Mat4 viewProjection;
  float width = 1920;
  float height = 1080;

  explicit PlateScene(int columns, int trianglesPerFace) {
    mesh = GenerateBenchmarkPlane(columns, columns, 200);
    const int triangles = int(mesh.vertices.size() / 3);
    for (int first = 0, face = 0; first < triangles; first += trianglesPerFace, ++face)
      runs.push_back({face, first, std::min(trianglesPerFace, triangles - first)});
    Camera camera;
    camera.orthographic = false;
    camera.distance = 110;  // the plate fills the height of the view
    camera.PutEyeOn({0.2f, 1, 0.3f});
    viewProjection = camera.ProjectionMatrix(width / height) * camera.ViewMatrix();
  }
};

ScreenRegion WholeView(const PlateScene& scene) {
  return ScreenRegion::Of(RegionShape::Rectangle, {{0, 0}, {scene.width, scene.height}});
}

void FacesWindowRule(benchmark::State& state) {
  const PlateScene scene(int(state.range(0)), 2);
  const ScreenRegion region = WholeView(scene);
  size_t taken = 0;
  for (auto _ : state) {
    const std::vector<int> faces = RegionPick::Faces(scene.mesh, {}, scene.runs, scene.viewProjection, scene.width,
                                                     scene.height, region, false);
    taken = faces.size();
    benchmark::DoNotOptimize(faces.data());
  }
  state.counters["triangles"] = double(scene.mesh.vertices.size() / 3);
  state.counters["faces taken"] = double(taken);
}
// 224 x 224 x 2 = 100,352 triangles; 708 x 708 x 2 = 1,002,528.
BENCHMARK(FacesWindowRule)->Arg(224)->Arg(708)->Unit(benchmark::kMillisecond);

void FacesCrossingRule(benchmark::State& state) {
  const PlateScene scene(int(state.range(0)), 2);
  const ScreenRegion region = WholeView(scene);
  size_t taken = 0;
  for (auto _ : state) {
    const std::vector<int> faces = RegionPick::Faces(scene.mesh, {}, scene.runs, scene.viewProjection, scene.width,
                                                     scene.height, region, true);
    taken = faces.size();
    benchmark::DoNotOptimize(faces.data());
  }
  state.counters["triangles"] = double(scene.mesh.vertices.size() / 3);
  state.counters["faces taken"] = double(taken);
}
BENCHMARK(FacesCrossingRule)->Arg(224)->Arg(708)->Unit(benchmark::kMillisecond);

void OutlineOfALargeFace(benchmark::State& state) {
  // One flat face of 100,352 triangles bounded by the plate's four straight sides.
  const Mesh mesh = GenerateBenchmarkPlane(224, 224, 200);
  const PartFaceRun run{1, 0, int(mesh.vertices.size() / 3)};
  PartSubshape face;
  face.kind = "face";
  face.geometry = "Plane";
  face.index = 1;
  face.hasAxis = true;
  face.axis = {0, 1, 0};
  QList<PartSubshape> edges;
  for (const char* token : {"edge:Line:200:0,0,-100:1,0,0:-:1", "edge:Line:200:0,0,100:1,0,0:-:2",
                            "edge:Line:200:-100,0,0:0,0,1:-:3", "edge:Line:200:100,0,0:0,0,1:-:4"}) {
    PartSubshape edge;
    SubshapeOfToken(QString::fromLatin1(token), edge);
    edges.append(edge);
  }
  qsizetype corners = 0;
  for (auto _ : state) {
    const HandModelling::FaceOutline outline = HandModelling::OutlineOfFace(mesh, run, face, edges);
    corners = outline.points.size();
    benchmark::DoNotOptimize(outline.ok);
  }
  state.counters["corners"] = double(corners);
}
BENCHMARK(OutlineOfALargeFace)->Unit(benchmark::kMillisecond);

}  // namespace
