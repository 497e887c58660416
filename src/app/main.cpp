#include "common/Preferences.h"
#include "engine/Engine.h"
#include "viewport/ViewportWidget.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMainWindow>
#include <QSettings>
#include <QStyleFactory>
#include <QSurfaceFormat>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv) {
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  // A check fault changes the format asked for, so it is taken before the format is set;
  // a fault that does not exist ends the program as an unknown --nav preset does.
  QString faultWhy;
  if (!ViewportWidget::TakeFaultFlag(argc, argv, format, faultWhy)) {
    std::fprintf(stderr, "%s\n", faultWhy.toLocal8Bit().constData());
    return 22;
  }
  QSurfaceFormat::setDefaultFormat(format);

  QApplication app(argc, argv);
  QApplication::setApplicationName("Kesk");
  QApplication::setDesktopFileName("kesk");
  QSettings::setDefaultFormat(QSettings::IniFormat);
  const QByteArray settingsDir = qgetenv("KESK_SETTINGS_DIR");
  if (!settingsDir.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(settingsDir));
    qputenv("XDG_CONFIG_HOME", settingsDir);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromLocal8Bit(settingsDir));
  }
  QLocale::setDefault(QLocale::c());
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setStyle(QStyleFactory::create("Fusion"));

  // Whether a project's prompts must stay on this machine is the person's choice,
  // kept per project; the engine's own mode follows the default choice.
  Engine::SetPrivateWhen([](const QString& folder) { return Preferences::The()->AiPromptsStayHere(folder); });
  Engine::HoldPrivacy(&app, Preferences::The()->AiPrivacy(QString()));
  QObject::connect(Preferences::The(), &Preferences::Changed, &app, [&app](const QString& group) {
    if (group == "ai") Engine::HoldPrivacy(&app, Preferences::The()->AiPrivacy(QString()));
  });

  QMainWindow window;
  window.setWindowTitle("Kesk");
  window.resize(1600, 950);
  window.show();
  return app.exec();
}
