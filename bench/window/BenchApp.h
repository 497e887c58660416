#pragma once

#include "common/LargeBlocks.h"
#include "viewport/ViewportWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSurfaceFormat>

#include <benchmark/benchmark.h>

// The one application of the window benchmarks: each benchmark may run first, so
// each asks for it here. Under an X server the viewport benchmarks draw there, with
// the surface the program asks for; without one the widget benchmarks run offscreen.
inline QApplication& BenchApp() {
  static QApplication* app = [] {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
    static int argc = 1;
    static char name[] = "kesk_bench_window";
    static char* argv[] = {name, nullptr};
    // As the workbench does at its start, so what is measured is what it holds.
    KeepLargeBlocksMapped();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setSamples(4);
    QSurfaceFormat::setDefaultFormat(format);
    return new QApplication(argc, argv);
  }();
  return *app;
}

// Shows the view at 1280 x 800 and waits up to 10 s for its drawing check; false, with
// the benchmark skipped, where there is no OpenGL 3.3 core context.
inline bool BenchViewShown(ViewportWidget& view, benchmark::State& state) {
  view.resize(1280, 800);
  view.show();
  QElapsedTimer waited;
  waited.start();
  while (!view.DrawingWasChecked() && waited.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  if (!view.DrawingWasChecked() || !view.verdict.canDraw) {
    state.SkipWithError("no OpenGL 3.3 core context here");
    return false;
  }
  return true;
}
