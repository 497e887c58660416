// Picking under the pointer on a part of a million triangles (a pointer move may take
// about 6 ms), the faces inside a screen rectangle, matching the kernel's edges to the
// mesh's, and a pattern of many copies of one seed.
//
// Run under an X server: xvfb-run -a -s "-screen 0 1920x1080x24" kesk_bench_window

#include "viewport/ViewportWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include "BenchApp.h"
#include "BenchMeshes.h"

namespace {

// A gently waved square sheet, straight along its borders y 0 and y 200, of side 200 mm with n x n cells, two
// triangles each.
bool WriteSheet(const QString& path, int n) {
  return BenchWriteSheetStl(path, n, [](float x, float y) {
    return 4 * std::sin(x / 20) * std::sin(y * 3.14159265f / 200);  // flat along y 0 and 200
  });
}

// The view of a previewed sheet of 2 n^2 triangles in faces of one row of cells each.
struct Sheet {
  QTemporaryDir dir;
  std::unique_ptr<ViewportWidget> view;
  int n = 0;

  explicit Sheet(int cells) : n(cells) {
    BenchApp();
    const QString path = dir.filePath("sheet.stl");
    WriteSheet(path, n);
    QList<PartFaceRun> runs;
    for (int j = 0; j < n; ++j) runs.append({j + 1, 2 * n * j, 2 * n});
    view = std::make_unique<ViewportWidget>();
    view->resize(1280, 800);
    QString reason;
    if (!view->ShowPreview(path, "sheet", runs, reason)) qFatal("%s", qPrintable(reason));
    view->PutEyeOn({0.3f, -1, 1});
    view->FitToParts();
  }
};

// Short kernel lines along the border y 0 that hold no mesh segment, then the border
// y 200 as one curve of points that holds every segment along it.
QList<PartSubshape> BorderEdges(int count) {
  QList<PartSubshape> list;
  for (int k = 0; k + 1 < count; ++k) {
    const double t = 200.0 * (k + 0.5) / count;
    PartSubshape s;
    SubshapeOfToken(QString("edge:Line:%1:%2,0,0:1,0,0:-:%3").arg(200.0 / count).arg(t).arg(k + 1), s);
    list.append(s);
  }
  PartSubshape curve;
  curve.kind = "edge";
  curve.geometry = "BSplineCurve";
  curve.token = QString("edge:BSplineCurve:200:100,200,0:-:-:%1").arg(count);
  curve.index = count;
  for (int k = 0; k <= 400; ++k) curve.curvePointsMm.append(Vec3{float(k) / 2, 200, 0});
  list.append(curve);
  return list;
}

Sheet& Million() {
  // Kept to the end of the program: a widget must not outlive the application at exit.
  static Sheet& sheet = *new Sheet(708);  // 1,002,528 triangles
  static bool matched = false;
  if (!matched) {
    sheet.view->SetPartEdges(BorderEdges(100));
    matched = true;
  }
  return sheet;
}

void BM_PartUnderPixel(benchmark::State& state) {
  Sheet& sheet = Million();
  // The first pick builds the mesh's tree; BM_PickTreeBuild measures that.
  benchmark::DoNotOptimize(sheet.view->PartUnderPixel(500, 400));
  int x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sheet.view->PartUnderPixel(float(500 + (x++ % 200)), 400));
  }
  state.counters["triangles"] = double(sheet.view->TriangleCount());
}
BENCHMARK(BM_PartUnderPixel)->Unit(benchmark::kMillisecond);

void BM_EdgeUnderPixel(benchmark::State& state) {
  Sheet& sheet = Million();
  int x = 0;
  for (auto _ : state) {
    bool onEdge = false;
    QString kind;
    benchmark::DoNotOptimize(sheet.view->EdgeUnderPixel(float(500 + (x++ % 200)), 400, onEdge, kind));
  }
  state.counters["meshEdges"] = double(sheet.view->Parts()[0].edges.edges.size());
}
BENCHMARK(BM_EdgeUnderPixel)->Unit(benchmark::kMillisecond);

void BM_PickTreeBuild(benchmark::State& state) {
  Sheet& sheet = Million();
  const Mesh& mesh = sheet.view->Parts()[0].mesh;
  for (auto _ : state) {
    TriangleTree tree(mesh);
    benchmark::DoNotOptimize(&tree);
  }
}
BENCHMARK(BM_PickTreeBuild)->Unit(benchmark::kMillisecond);

void BM_FacesInsideRegion(benchmark::State& state) {
  Sheet& sheet = Million();
  for (auto _ : state) benchmark::DoNotOptimize(sheet.view->FacesInsideRegion(QRect(100, 100, 1000, 600)));
}
BENCHMARK(BM_FacesInsideRegion)->Unit(benchmark::kMillisecond);

void BM_SetPartEdges(benchmark::State& state) {
  static Sheet& sheet = *new Sheet(316);  // about 200,000 triangles and 300,000 mesh edges
  const QList<PartSubshape> kernel = BorderEdges(2000);
  for (auto _ : state) sheet.view->SetPartEdges(kernel);
  state.counters["meshEdges"] = double(sheet.view->Parts()[0].edges.edges.size());
  state.counters["matched"] = sheet.view->SegmentsMatched();
}
BENCHMARK(BM_SetPartEdges)->Unit(benchmark::kMillisecond);

void BM_PatternOfManyCopies(benchmark::State& state) {
  BenchApp();
  QTemporaryDir dir;
  WriteSheet(dir.filePath("seed.stl"), 40);  // 3,200 triangles
  QJsonArray copies;
  for (int i = 0; i < state.range(0); ++i)
    copies.append(
        QJsonObject{{"index", i + 1}, {"offsetMm", QJsonArray{250.0 * (i % 20), 250.0 * (i / 20), 0}}});
  const QJsonObject record{{"name", "grid"}, {"of", QJsonObject{{"path", "seed.step"}}}, {"copies", copies}};
  ViewportWidget view;
  view.resize(1280, 800);
  view.show();
  QElapsedTimer waited;
  waited.start();
  while (!view.DrawingWasChecked() && waited.elapsed() < 10000)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  for (auto _ : state) {
    QString reason;
    view.ShowPattern(record, dir.path(), reason);
  }
  size_t bytes = 0;
  for (const ViewportPart& part : view.Parts())
    bytes += part.mesh.vertices.size() * sizeof(Vertex) + part.edges.edges.size() * sizeof(MeshEdge) +
             (part.edges.points.size() + part.edges.faceNormals.size()) * sizeof(Vec3);
  state.counters["meshMB"] = double(bytes) / 1e6;
  state.counters["frameMs"] = view.DrawOneFrameMs();
}
BENCHMARK(BM_PatternOfManyCopies)->Arg(400)->Unit(benchmark::kMillisecond);

// One pointer move of a ring drag on the million-triangle part: the turn is baked into
// the drawn mesh from the mesh as read. Last, as the drag is undone only at its end.
void BM_RingDragEvent(benchmark::State& state) {
  Sheet& sheet = Million();
  ViewportWidget& view = *sheet.view;
  view.SelectPart(0);
  view.PutEyeOn({0, 0, 1});
  Vec3 ring[25];
  TurnHandle::RingPoints(view.HandlePoint(), view.HandleScale(), view.HandleFrame(), 2, ring);
  float x[25], y[25];
  for (int k = 0; k < 25; ++k)
    Pick::ToScreenPx(ring[k], view.ViewProjectionNow(), float(view.width()), float(view.height()), x[k], y[k]);
  if (!view.StartRingDrag(x[3], y[3])) state.SkipWithError("no ring under the press");
  int k = 0;
  for (auto _ : state) {
    view.DragRing(QPointF(x[4 + k % 8], y[4 + k % 8]));
    ++k;
  }
  state.counters["triangles"] = double(view.TriangleCount());
  view.CancelHandleDrag();
}
BENCHMARK(BM_RingDragEvent)->Unit(benchmark::kMillisecond);

}  // namespace
