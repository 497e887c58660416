#include "app/AiWatcher.h"
#include "app/ArgAfter.h"
#include "app/PlatformDraws.h"
#include "app/StartTiming.h"
#include "app/WideExtensionStyle.h"
#include "common/FileDialogFit.h"
#include "common/KeptFile.h"
#include "common/ScreenFit.h"
#include "common/LargeBlocks.h"
#include "common/LayoutStore.h"
#include "common/PictureCache.h"
#include "common/Preferences.h"
#include "common/RepeatedMapExpose.h"
#include "common/SettingsLock.h"
#include "common/Style.h"
#include "engine/Engine.h"
#include "common/ModelHand.h"
#include "media/RunViewportVideo.h"
#include "projectfiles/FilesAsSaved.h"
#include "viewport/MeshReading.h"
#include "common/Navigation.h"
#include "viewport/ViewportWidget.h"
#include "window/documents/AutosaveFamily.h"
#include "window/MainWindow.h"
#include "window/assistant/OffersFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/ShowPlainSurface.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStyleFactory>
#include <QSurfaceFormat>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <optional>

namespace {

// With KESK_TIMING set, says how long the start's step took since the step before, so
// that the time to the first paint can be told step by step.
void SayStartStep(QElapsedTimer& stepClock, const char* step) {
  if (!qEnvironmentVariableIsSet("KESK_TIMING")) return;
  std::fprintf(stderr, "KESK_TIMING %s %lld ms\n", step, static_cast<long long>(stepClock.restart()));
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  // 1. The start clock.
  QElapsedTimer startClock;
  startClock.start();
  KeptFile::ThisStart();
  QElapsedTimer stepClock;
  stepClock.start();
  KeepLargeBlocksMapped();

  // 2. One surface format for every OpenGL context. Without "--check" this is the
  // first use of the preferences, which therefore stay where they were found before
  // the settings folder below is applied.
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  format.setSamples(Preferences::SamplesAtStart(argc, argv));
  // A check fault changes the format asked for, so it is taken before the format is set;
  // a fault that does not exist ends the program as an unknown --nav preset does.
  QString faultWhy;
  if (!ViewportWidget::TakeFaultFlag(argc, argv, format, faultWhy)) {
    std::fprintf(stderr, "%s\n", faultWhy.toLocal8Bit().constData());
    return 22;
  }
  QSurfaceFormat::setDefaultFormat(format);

  // 3 - 6. The application and its identity.
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kesk"));
  if (qEnvironmentVariableIsSet("KESK_TIMING")) app.setProperty("startupReferenceMs", startClock.msecsSinceReference());
  QSettings::setDefaultFormat(QSettings::IniFormat);
  BoundPictureCache();

  // 7. Settings made from now on live in KESK_SETTINGS_DIR when it is given.
  const QString settingsDir = qEnvironmentVariable("KESK_SETTINGS_DIR");
  if (!settingsDir.isEmpty()) {
    QDir().mkpath(settingsDir);
    qputenv("XDG_CONFIG_HOME", settingsDir.toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir);
  }
  // A window killed while it wrote its settings may have left their locks behind, on
  // which each write of this start would wait half a minute: those no living process
  // holds go now.
  ClearDeadSettingsLocksIn(QFileInfo(LayoutStore().fileName()).absolutePath());
  ClearDeadSettingsLocksIn(QFileInfo(Preferences::The()->StoreFile()).absolutePath());
  // So may it have left the temporary of a settings file it was writing.
  for (const QFileInfo& settings : {QFileInfo(LayoutStore().fileName()), QFileInfo(Preferences::The()->StoreFile())})
    KeptFile::RemoveLeftovers(settings.absolutePath(), {settings.fileName()}, KeptFile::ThisStart());
  // And a window that crashed, the copies of its parts' files as they were last saved.
  FilesAsSaved::RemoveLeftovers(QDir::tempPath());

  // 8 - 11. Desktop name, the C locale for every number, the style and its sheet.
  QApplication::setDesktopFileName(QStringLiteral("kesk"));
  QLocale::setDefault(QLocale::c());
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setStyle(new WideExtensionStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
  app.setStyleSheet(Style::Sheet());
  app.installEventFilter(new FileDialogFit(&app));
  app.installEventFilter(new ScreenFit(&app));

  // 12. Whether a project's prompts must stay on this machine is the person's choice,
  // kept per project.
  Engine::SetPrivateWhen([](const QString& folder) { return Preferences::The()->AiPromptsStayHere(folder); });
  SayStartStep(stepClock, "application-and-style");

  // "--video <spec> [<output>]": the viewport video of a spec, made without the main
  // window; its result is the program's exit code.
  for (int i = 1; i < argc; ++i) {
    if (QString::fromUtf8(argv[i]) != QLatin1String("--video")) continue;
    if (i + 1 >= argc) {
      std::fprintf(stderr, "--video needs a video spec\n");
      return 2;
    }
    const QString output =
        i + 2 < argc && !QString::fromLocal8Bit(argv[i + 2]).startsWith(QLatin1String("--")) ? QString::fromLocal8Bit(argv[i + 2])
                                                                                              : QString();
    return RunViewportVideo(QString::fromLocal8Bit(argv[i + 1]), output);
  }

  // 13. A navigation preset asked for on the command line, before any window.
  const QString nav = ArgAfter(argc, argv, "--nav");
  if (!nav.isEmpty()) {
    QString reason;
    if (!Navigation::The()->Use(nav, reason)) {
      const QByteArray said = (reason + QLatin1Char('\n')).toUtf8();
      std::fwrite(said.constData(), 1, static_cast<size_t>(said.size()), stderr);
      return 22;
    }
  }

  // 14 - 15. The engine's own privacy mode follows the program-wide choice, now and
  // whenever the "ai" preferences change.
  Engine::HoldPrivacy(&app, Preferences::The()->AiPrivacy(QString()));
  WatchAiPrivacy(&app);

  // A platform that makes no OpenGL context cannot compose the viewport into the
  // window: the start ends here with a sentence, before anything of the window is made.
  QString platformWhy;
  if (!PlatformMakesOpenGL(platformWhy)) {
    const QByteArray said = (platformWhy + QLatin1Char('\n')).toUtf8();
    std::fwrite(said.constData(), 1, static_cast<size_t>(said.size()), stderr);
    return 1;
  }

  // 16. The one window, shown and fitted. Only from now on is a project opened worth
  // remembering as the last one. A mesh named on the command line is read from now on,
  // beside the window's building and first paint: the open below takes up that read.
  SayStartStep(stepClock, "navigation-and-privacy");
  const QString startPath = StartupPath(argc, argv);
  std::optional<MeshReadAhead> startRead;
  if (QFileInfo(startPath).suffix().compare(QLatin1String("stl"), Qt::CaseInsensitive) == 0)
    startRead.emplace(QFileInfo(startPath).absoluteFilePath());
  MainWindow window;
  SayStartStep(stepClock, "window-built");
  bool shown = false;
  const auto showWindow = [&] {
    if (shown) return;
    shown = true;
    ShowWithPlainSurface(window);
    DropRepeatedMapExpose(window.windowHandle());
    window.FitToScreen();
    SayStartStep(stepClock, "window-shown");
    SayStartMilestones(window);
  };
  window.remembersLast = true;
  // A part read ahead gets its tab, its page and its panels while the window is still
  // hidden, and the window is shown as the view begins to wait for the read: made
  // after the map, they held the window's first frame back by a tenth of a second.
  // Any other start, or an open that ends before its read, shows the window first or
  // after the open.
  if (startRead && startRead->Began() && window.viewport)
    window.viewport->ShowWindowAsReadBegins(showWindow);
  else
    showWindow();

  // 17 - 18. The path named on the command line, or else the project open last; a path
  // that cannot be opened is said, and the project open last is then not tried.
  if (!startPath.isEmpty()) {
    QString reason;
    const bool opened = window.projectLife().OpenPath(startPath, reason);
    if (window.viewport) window.viewport->ShowWindowAsReadBegins({});
    showWindow();
    if (!opened) window.SayEngine(reason, true);
  } else {
    window.projectLife().ReopenLastProject();
  }
  startRead.reset();

  // 19 - 20. The AI setup is offered once the window has settled; autosaved work is
  // offered back.
  QTimer::singleShot(1500, &window, [&window] { window.offers().OfferAiSetupOnFirstRun(); });
  window.autosave().OfferRecovery();

  // 21. The model's hand on its socket, when the person lets a model drive the window;
  // a window it cannot reach still starts.
  if (Preferences::The()->AssistantControl()) {
    QString reason;
    if (!window.readouts().ListenForModels(ModelHand::DefaultPath(), reason)) {
      const QByteArray said = reason.toUtf8();
      std::fprintf(stderr, "a model's hand cannot reach this window: %s\n", said.constData());
      std::fflush(stderr);
    }
  }

  SayStartStep(stepClock, "opened-and-offered");
  if (qEnvironmentVariableIsSet("KESK_TIMING")) {
    QElapsedTimer now;
    now.start();
    app.setProperty("startupLoopMs", now.msecsSinceReference());
  }
  // 22. The event loop; the window goes first on the way out.
  return app.exec();
}
