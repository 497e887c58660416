// The scan in the viewport: ScanChanged with eight surfaces in the Deviation look over a
// scan of 500,000 triangles (a control point's drag runs it on every pointer move),
// against sampling the same eight surfaces alone; and the scan points inside a screen
// rectangle over a scan of a million vertices, against projecting those vertices alone;
// and one whole frame (waited for) of that 500,000-triangle scan with its eight surfaces
// in the Deviation look and the control net shown, against the same frame with the scan
// closed.
//
// The frames need an X server: xvfb-run -a -s "-screen 0 1920x1080x24" kesk_bench_window;
// the other paths draw nothing.

#include "geometry/Pick.h"
#include "viewport/ViewportWidget.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include "BenchApp.h"
#include "BenchMeshes.h"

namespace {

// The sheet's height at (x, y).
double ScanBenchHeight(double x, double y) {
  return 4 * std::sin(x / 20) * std::sin(y / 30);
}

// A clamped cubic net of 8 by 8 control points over a 60 mm square at (x0, y0), its points
// on the sheet, as a fit leaves a surface: within a fraction of a millimetre of the scan.
NurbsSurface ScanBenchNet(double x0, double y0) {
  NurbsSurface net;
  net.uDegree = net.vDegree = 3;
  net.uCount = net.vCount = 8;
  for (int u = 0; u < 8; ++u)
    for (int v = 0; v < 8; ++v) {
      const double x = x0 + 60.0 * u / 7, y = y0 + 60.0 * v / 7;
      net.poles.push_back({x, y, ScanBenchHeight(x, y)});
    }
  net.uKnots = net.vKnots = {0, 1, 2, 3, 4, 5};
  net.uMults = net.vMults = {4, 1, 1, 1, 1, 4};
  return net;
}

// A viewport holding a scan of 2 n^2 triangles, with eight overlapping surfaces lying
// wholly over it when asked.
struct ScanBenchView {
  QTemporaryDir dir;
  std::unique_ptr<ViewportWidget> view;

  ScanBenchView(int cells, bool surfaces) {
    BenchApp();
    const QString path = dir.filePath("scan.stl");
    if (!BenchWriteSheetStl(path, cells, [](float x, float y) { return ScanBenchHeight(x, y); }))
      qFatal("the scan could not be written");
    view = std::make_unique<ViewportWidget>();
    view->resize(1280, 800);
    QString reason;
    if (!view->LoadScan(path, reason)) qFatal("%s", qPrintable(reason));
    if (surfaces) {
      for (int k = 0; k < 8; ++k) {
        ScanSurface surface;
        surface.name = QStringLiteral("Surface %1").arg(k + 1);
        surface.nurbs = ScanBenchNet(10 + 42.0 * (k % 4), 20 + 90.0 * (k / 4));
        view->ScanDocNow()->surfaces.append(surface);
      }
    }
    view->PutEyeOn({0.3f, -1, 1});
    view->FrameAll();
  }
};

ScanBenchView& ScanBenchDeviationScan() {
  static ScanBenchView scan(500, true);  // 500,000 triangles
  return scan;
}

ScanBenchView& ScanBenchMillionVertices() {
  static ScanBenchView scan(408, false);  // 332,928 triangles, 998,784 vertices
  return scan;
}

void BM_ScanChangedDeviationEightSurfaces(benchmark::State& state) {
  ViewportWidget& view = *ScanBenchDeviationScan().view;
  view.SetScanLook(ViewportWidget::ScanLook::Deviation);
  for (auto _ : state) {
    view.ScanChanged();
    benchmark::DoNotOptimize(view.SurfaceDeviations().size());
  }
  state.counters["triangles"] = double(view.ScanDocNow()->mesh.vertices.size() / 3);
  state.counters["worstMm"] = view.SurfaceDeviations().isEmpty() ? 0 : view.SurfaceDeviations().first().maxMm;
}
BENCHMARK(BM_ScanChangedDeviationEightSurfaces)->Unit(benchmark::kMillisecond);

void BM_TessellateEightSurfaces(benchmark::State& state) {
  const QList<ScanSurface>& surfaces = ScanBenchDeviationScan().view->ScanDocNow()->surfaces;
  for (auto _ : state) {
    for (const ScanSurface& surface : surfaces) benchmark::DoNotOptimize(Tessellate(surface.nurbs, 56, 56).points.data());
  }
}
BENCHMARK(BM_TessellateEightSurfaces)->Unit(benchmark::kMillisecond);

void BM_ScanPointsInRectMillionVertices(benchmark::State& state) {
  const ViewportWidget& view = *ScanBenchMillionVertices().view;
  const QRect whole(0, 0, view.width(), view.height());
  qsizetype kept = 0;
  for (auto _ : state) {
    kept = view.ScanPointsInRect(whole).size();
    benchmark::DoNotOptimize(kept);
  }
  state.counters["vertices"] = double(view.ScanDocNow()->mesh.vertices.size());
  state.counters["kept"] = double(kept);
}
BENCHMARK(BM_ScanPointsInRectMillionVertices)->Unit(benchmark::kMillisecond);

void BM_ProjectMillionVertices(benchmark::State& state) {
  const ViewportWidget& view = *ScanBenchMillionVertices().view;
  const Mat4 vp = view.ViewProjectionNow();
  const float w = float(view.width()), h = float(view.height());
  for (auto _ : state) {
    int inside = 0;
    for (const Vertex& v : view.ScanDocNow()->mesh.vertices) {
      float x = 0, y = 0;
      if (Pick::ToScreenPx(v.position, vp, w, h, x, y) && x >= 0 && y >= 0 && x < w && y < h) ++inside;
    }
    benchmark::DoNotOptimize(inside);
  }
}
BENCHMARK(BM_ProjectMillionVertices)->Unit(benchmark::kMillisecond);

// Orbits the view a little each frame, so that no frame repeats the last.
void ScanBenchFrames(benchmark::State& state, bool open) {
  ScanBenchView scan(500, true);
  ViewportWidget& view = *scan.view;
  if (!BenchViewShown(view, state)) return;
  view.SetScanLook(ViewportWidget::ScanLook::Deviation);
  view.SetControlNet(true);
  view.SetScanCurrent(0);
  view.ScanChanged();
  view.DrawOneFrameMs();  // the uploads
  if (!open) {
    view.CloseScan();
    view.DrawOneFrameMs();  // empties the buffers
  }
  for (auto _ : state) {
    view.CameraNow().Orbit(6, 1);
    state.SetIterationTime(view.DrawOneFrameMs() / 1000);
  }
  state.counters["triangles"] = open ? double(view.ScanVertexCount() / 3) : 0;
}

void BM_DrawFrameScanDeviationEightSurfaces(benchmark::State& state) {
  ScanBenchFrames(state, true);
}
BENCHMARK(BM_DrawFrameScanDeviationEightSurfaces)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_DrawFrameScanClosed(benchmark::State& state) {
  ScanBenchFrames(state, false);
}
BENCHMARK(BM_DrawFrameScanClosed)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
