#include "app/StartTiming.h"

#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWindow>

#include <cstdio>
#include <memory>

namespace {

void SayStartMilestone(const char* milestone) {
  QElapsedTimer now;
  now.start();
  const qint64 reference = qApp->property("startupReferenceMs").toLongLong();
  std::fprintf(stderr, "KESK_TIMING %s %lld ms\n", milestone,
               static_cast<long long>(now.msecsSinceReference() - reference));
  std::fflush(stderr);
}

// Says the first expose of the window it watches, then leaves.
class FirstExposeWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* surface = qobject_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && surface && surface->isExposed()) {
      SayStartMilestone("window-mapped");
      surface->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }
};

}  // namespace

void SayStartMilestones(MainWindow& window) {
  if (!qEnvironmentVariableIsSet("KESK_TIMING")) return;
  if (QWindow* surface = window.windowHandle()) surface->installEventFilter(new FirstExposeWatch(surface));
  ViewportWidget* view = window.viewport;
  if (!view) return;
  // The part is on screen once the frame that drew it has been put together with the
  // window's picture and swapped, not when the view's own buffer holds it.
  struct Watch {
    bool drewPart = false;
    QMetaObject::Connection drawn;
    QMetaObject::Connection swapped;
  };
  auto watch = std::make_shared<Watch>();
  watch->drawn = QObject::connect(view, &ViewportWidget::FrameDrawn, view, [view, watch] {
    if (view->TriangleCount() > 0) watch->drewPart = true;
  });
  watch->swapped = QObject::connect(view, &QOpenGLWidget::frameSwapped, view, [watch] {
    if (!watch->drewPart) return;
    SayStartMilestone("part-on-screen");
    QObject::disconnect(watch->drawn);
    QObject::disconnect(watch->swapped);
  });
}
