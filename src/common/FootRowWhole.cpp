#include "common/FootRowWhole.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Watches the view's viewport: it draws the rows as the view does, then lays the list's
// ground over the row the foot cuts.
class FootRowWatch final : public QObject {
 public:
  explicit FootRowWatch(QAbstractItemView* view) : QObject(view), view(view) {
    setObjectName(QStringLiteral("FootRowWatch"));
    view->viewport()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The view is this watch's parent, so it stands while the watch does; but while it is
    // being taken down its viewport still hears events, and the view is then no longer a
    // view: only a paint or a press, which never come then, looks at it.
    const QEvent::Type type = event->type();
    if (drawing || (type != QEvent::Paint && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick))
      return QObject::eventFilter(watched, event);
    QWidget* port = view->viewport();
    if (watched != port) return QObject::eventFilter(watched, event);
    if (type == QEvent::Paint) {
      // The rows are drawn first, by the view, inside this same paint of the viewport;
      // the ground is laid over the cut row after them.
      drawing = true;
      QCoreApplication::sendEvent(port, event);
      drawing = false;
      if (const int top = FootRowCutAt(view); top >= 0) {
        QPainter painter(port);
        painter.fillRect(QRect(0, top, port->width(), port->height() - top), port->palette().brush(QPalette::Base));
      }
      return true;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
      const auto* press = static_cast<const QMouseEvent*>(event);
      const int top = FootRowCutAt(view);
      if (top >= 0 && press->position().y() >= top) {
        view->scrollTo(view->indexAt(press->position().toPoint()));
        event->accept();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QAbstractItemView* const view;
  bool drawing = false;
};

}  // namespace

void KeepFootRowWhole(QAbstractItemView* view) {
  if (!view || view->findChild<FootRowWatch*>(QStringLiteral("FootRowWatch"), Qt::FindDirectChildrenOnly)) return;
  new FootRowWatch(view);
  view->viewport()->update();
}

int FootRowCutAt(const QAbstractItemView* view) {
  if (!view) return -1;
  const QWidget* port = view->viewport();
  const int foot = port->height();
  // A list's rows may end short of its width: the row is looked for at its start too.
  QModelIndex cut = view->indexAt(QPoint(port->width() / 2, foot - 1));
  if (!cut.isValid()) cut = view->indexAt(QPoint(2, foot - 1));
  if (!cut.isValid()) return -1;
  const QRect row = view->visualRect(cut);
  // A row taller than the whole view, or the only one it shows, is shown as far as it goes.
  if (row.top() <= 0 || row.top() + row.height() <= foot) return -1;
  return row.top();
}
