#pragma once

#include "common/LargeBlocks.h"
#include "app/WideExtensionStyle.h"
#include "common/PictureCache.h"
#include "common/Style.h"
#include "viewport/ViewportWidget.h"
#include "window/ShowPlainSurface.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QStyleFactory>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>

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
    // Settings and a data folder of the benchmarks' own, fresh as a first start's: the
    // account's own were read and written, so a window opened on whatever workspace and
    // docks the last run on this machine left (a walk's Thermal workspace made every open
    // lay out the thermal panel while the part was read).
    static QTemporaryDir home;
    qputenv("KESK_HOME", QFile::encodeName(home.filePath(QStringLiteral("kesk"))));
    qputenv("KESK_SETTINGS_DIR", QFile::encodeName(home.filePath(QStringLiteral("settings"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    QDir().mkpath(home.filePath(QStringLiteral("settings")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.filePath(QStringLiteral("settings")));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setSamples(4);
    QSurfaceFormat::setDefaultFormat(format);
    auto* made = new QApplication(argc, argv);
    BoundPictureCache();
    // The program's style and sheet: what they draw, and what Qt keeps of their
    // pictures, is part of what a person's window holds.
    QApplication::setStyle(new WideExtensionStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    made->setStyleSheet(Style::Sheet());
    return made;
  }();
  return *app;
}

// Shows window as the program shows its main window (app/main.cpp). Shown with the
// benchmarks' multisampled format instead, every putting together of the window would
// cost several times what it does for a person.
inline void BenchShowAsTheProgram(QWidget& window) {
  ShowWithPlainSurface(window);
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

// One start of program with KESK_TIMING in the fresh home given (its search path
// replaced when path is not empty): the first paint it said on stderr, or -1 when it
// said none within a minute; err gets all it said, while it lingers too. With lingerUntil,
// the start is let run after its first paint until that says true or five seconds pass,
// for what a start does only once it has drawn.
// Starts program with KESK_TIMING in the fresh home given (its search path replaced when
// path is not empty), its standard error the channel it is waited on for.
inline void BenchStartProgram(QProcess& start, const QString& program, const QStringList& arguments,
                              const QString& fresh, const QByteArray& path = QByteArray()) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("KESK_TIMING", "1");
  env.insert("HOME", fresh);
  env.insert("KESK_HOME", fresh + "/kesk");
  env.insert("KESK_SETTINGS_DIR", fresh + "/settings");
  env.insert("XDG_CONFIG_HOME", fresh + "/config");
  if (!path.isEmpty()) env.insert("PATH", QString::fromLocal8Bit(path));
  start.setProcessEnvironment(env);
  // Waited on through its standard output, a wait for what it says would last the whole
  // wait however early it spoke.
  start.setReadChannel(QProcess::StandardError);
  start.start(program, arguments);
}

inline double BenchFirstPaintOf(const QString& program, const QStringList& arguments, const QString& fresh,
                                const QByteArray& path, QByteArray& err,
                                const std::function<bool()>& lingerUntil = {}) {
  QProcess start;
  BenchStartProgram(start, program, arguments, fresh, path);
  QElapsedTimer waited;
  waited.start();
  static const QRegularExpression said(QStringLiteral("KESK_TIMING first-window-paint (\\d+) ms"));
  err.clear();
  double ms = -1;
  while (waited.elapsed() < 60000 && ms < 0 && start.state() != QProcess::NotRunning) {
    start.waitForReadyRead(200);
    err += start.readAllStandardError();
    const QRegularExpressionMatch match = said.match(QString::fromUtf8(err));
    if (match.hasMatch()) ms = match.captured(1).toDouble();
  }
  if (ms >= 0 && lingerUntil) {
    QElapsedTimer lingered;
    lingered.start();
    while (lingered.elapsed() < 5000 && start.state() != QProcess::NotRunning && !lingerUntil()) {
      start.waitForReadyRead(50);
      err += start.readAllStandardError();
    }
  }
  start.kill();
  start.waitForFinished(5000);
  return ms;
}
