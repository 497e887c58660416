// The scan's rows are put into the model tree after every answer and every refill of
// the tree, and the panel is noted after every tick and toggle: with a scan of 500
// curves and 200 surfaces the rows must cost little more than the same number of bare
// items, and the noting stay well under the 2 ms of a frame's share.
#include "scan/ScanPanel.h"
#include "viewport/ViewportScan.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/workbenches/ScanFamily.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include "BenchApp.h"

namespace {

// A window with a square scan holding curves and surfaces.
void ScanRowsBenchWindow(MainWindow& window, const QTemporaryDir& dir, int curves, int surfaces) {
  const QString path = dir.filePath("square.stl");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write("solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 40 0 0\nvertex 40 40 0\nendloop\n"
             "endfacet\nendsolid s\n");
  file.close();
  QString why;
  if (!window.viewport->LoadScan(path, why)) return;
  ScanDoc* doc = window.viewport->ScanDocNow();
  for (int i = 0; i < curves; ++i) {
    ScanCurve curve;
    curve.name = QStringLiteral("Curve %1").arg(i + 1);
    curve.madeBy = QStringLiteral("Curve on Scan");
    curve.nurbs.degree = 3;
    curve.nurbs.poles.resize(12);
    curve.lengthMm = 10.0 + i;
    curve.ticked = i % 2 == 0;
    doc->curves.append(curve);
  }
  for (int i = 0; i < surfaces; ++i) {
    ScanSurface surface;
    surface.name = QStringLiteral("Surface %1").arg(i + 1);
    surface.madeBy = QStringLiteral("Fit Surface");
    surface.nurbs.uDegree = surface.nurbs.vDegree = 3;
    surface.nurbs.uCount = surface.nurbs.vCount = 6;
    doc->surfaces.append(surface);
  }
  window.viewport->SetScanCurrent(surfaces - 1);
}

void BM_PutScanRows(benchmark::State& state) {
  BenchApp();
  QTemporaryDir dir;
  MainWindow window;
  ScanRowsBenchWindow(window, dir, 500, 200);
  for (auto _ : state) window.scan().PutScanRows();
}
BENCHMARK(BM_PutScanRows)->Unit(benchmark::kMillisecond);

// The yardstick: as many plain items under one row of a bare tree.
void BM_BareTreeItems(benchmark::State& state) {
  BenchApp();
  QTreeWidget tree;
  tree.setColumnCount(4);
  for (auto _ : state) {
    tree.clear();
    auto* top = new QTreeWidgetItem(QStringList{QStringLiteral("Scan")});
    for (int i = 0; i < 701; ++i)
      top->addChild(new QTreeWidgetItem(QStringList{QStringLiteral("Row %1").arg(i), QStringLiteral("detail")}));
    tree.addTopLevelItem(top);
    top->setExpanded(true);
  }
}
BENCHMARK(BM_BareTreeItems)->Unit(benchmark::kMillisecond);

void BM_NoteScanPanel(benchmark::State& state) {
  BenchApp();
  QTemporaryDir dir;
  MainWindow window;
  ScanRowsBenchWindow(window, dir, 500, 200);
  for (auto _ : state) window.scan().NoteScanPanel();
}
BENCHMARK(BM_NoteScanPanel)->Unit(benchmark::kMicrosecond);

}  // namespace
