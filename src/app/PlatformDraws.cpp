#include "app/PlatformDraws.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

bool PlatformMakesOpenGL(QString& why) {
  // The plainest format, so that a context refused here is one no format would get. The
  // context made stays with the application: letting it go would unload the driver
  // that the viewport loads again a moment later, and the start would pay for it twice.
  auto* probe = new QOpenGLContext(QCoreApplication::instance());
  probe->setFormat(QSurfaceFormat());
  if (probe->create()) return true;
  delete probe;
  why = QStringLiteral(
            "Kesk cannot start on the platform \"%1\": it makes no OpenGL context, and the viewport is drawn with "
            "OpenGL. Start Kesk on an X11 or Wayland desktop, or under Xvfb (QT_QPA_PLATFORM=xcb).")
            .arg(QGuiApplication::platformName());
  return false;
}
