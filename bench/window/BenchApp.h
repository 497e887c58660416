#pragma once

#include <QApplication>
#include <QSurfaceFormat>

// The one application of the window benchmarks: each benchmark may run first, so
// each asks for it here. Under an X server the viewport benchmarks draw there, with
// the surface the program asks for; without one the widget benchmarks run offscreen.
inline QApplication& BenchApp() {
  static QApplication* app = [] {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
    static int argc = 1;
    static char name[] = "kesk_bench_window";
    static char* argv[] = {name, nullptr};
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
