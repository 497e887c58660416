#include "common/RepeatedMapExpose.h"

#include <QEvent>
#include <QObject>
#include <QSize>
#include <QTimer>
#include <QWindow>

namespace {

// Watches one window from before its map until the loop turns after its first expose.
class RepeatedMapExposeWatch : public QObject {
 public:
  explicit RepeatedMapExposeWatch(QWindow* window) : QObject(window), window(window) {
    setObjectName(QStringLiteral("RepeatedMapExposeWatch"));
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window || event->type() != QEvent::Expose || !window->isExposed()) return false;
    if (!exposed) {
      exposed = true;
      sizeExposed = window->size();
      // What the server said of the map came in the same batch as the map itself.
      QTimer::singleShot(0, this, [this] { Leave(); });
      return false;
    }
    // A window resized meanwhile has more to show than the first expose painted.
    const bool repeated = window->size() == sizeExposed;
    Leave();
    return repeated;
  }

 private:
  void Leave() {
    if (left) return;
    left = true;
    window->removeEventFilter(this);
    deleteLater();
  }

  QWindow* window;
  QSize sizeExposed;
  bool exposed = false;
  bool left = false;
};

}  // namespace

void DropRepeatedMapExpose(QWindow* window) {
  if (window) new RepeatedMapExposeWatch(window);
}
