#pragma once

#include <QCoreApplication>

// The one application of the base benchmarks: each benchmark may run first, so each
// asks for it here.
inline QCoreApplication& BenchCoreApp() {
  static int argc = 1;
  static char name[] = "kesk_bench_base";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance()
                                     ? static_cast<QCoreApplication*>(QCoreApplication::instance())
                                     : new QCoreApplication(argc, argv);
  return *app;
}
