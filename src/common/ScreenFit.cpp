#include "common/ScreenFit.h"

#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Set on a window once the frame its window manager added has been counted.
const char* const kFramedFitProperty = "keskFramedFit";

// A dialog, or a plain widget made a window of its own over the window it belongs to
// (Settings, Versions, ...). Menus, tool tips, floating panels and the main window, which
// keeps itself inside the screen, are left to themselves.
bool ScreenFitHolds(QObject* watched) {
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (!widget->isWindow()) return false;
  if (qobject_cast<QDialog*>(widget)) return true;
  return widget->windowType() == Qt::Window && widget->parentWidget();
}

}  // namespace

ScreenFit::ScreenFit(QObject* parent) : QObject(parent) {}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
  // A window is held when it shows and again whenever its contents ask for more room. A
  // window manager frames a window only after it is shown: the title bar it adds is
  // counted at the first move that brings it.
  const QEvent::Type type = event->type();
  if (type != QEvent::Show && type != QEvent::LayoutRequest && type != QEvent::Move)
    return QObject::eventFilter(watched, event);
  if (!ScreenFitHolds(watched)) return QObject::eventFilter(watched, event);
  auto* window = static_cast<QWidget*>(watched);
  if (type == QEvent::Move) {
    if (window->property(kFramedFitProperty).toBool() ||
        window->frameGeometry().size() == window->geometry().size())
      return QObject::eventFilter(watched, event);
    window->setProperty(kFramedFitProperty, true);
  }
  Fit(window);
  return QObject::eventFilter(watched, event);
}

void ScreenFit::Fit(QWidget* window) {
  if (!window) return;
  QScreen* screen = window->screen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  // The frame the window manager adds is outside the widget's own size.
  const QSize frame = window->frameGeometry().size() - window->geometry().size();
  const QSize room(std::max(1, available.width() - frame.width()), std::max(1, available.height() - frame.height()));
  // A layout holds its window at least as large as its contents ask; contents that ask
  // for more than the screen give up that claim, and are fitted into the room there is.
  QLayout* layout = window->layout();
  if (layout && layout->sizeConstraint() != QLayout::SetNoConstraint) {
    const QSize least = layout->totalMinimumSize();
    if (least.width() > room.width() || least.height() > room.height()) {
      layout->setSizeConstraint(QLayout::SetNoConstraint);
      window->setMinimumSize(least.boundedTo(room));
    }
  }
  if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
    window->setMinimumSize(window->minimumSize().boundedTo(room));
  if (window->maximumWidth() > room.width() || window->maximumHeight() > room.height())
    window->setMaximumSize(window->maximumSize().boundedTo(room));
  if (window->width() > room.width() || window->height() > room.height()) window->resize(window->size().boundedTo(room));
  if (!window->isVisible()) return;
  QRect placed = window->frameGeometry();
  placed.moveLeft(std::clamp(placed.left(), available.left(), std::max(available.left(), available.right() - placed.width() + 1)));
  placed.moveTop(std::clamp(placed.top(), available.top(), std::max(available.top(), available.bottom() - placed.height() + 1)));
  if (placed.topLeft() != window->frameGeometry().topLeft()) window->move(placed.topLeft());
}

void ScreenFit::CentreOverParent(QWidget* window) {
  if (!window || !window->parentWidget()) return;
  const QWidget* over = window->parentWidget()->window();
  const QRect around = over->frameGeometry();
  // The size the window will have: before it is shown, its frame is not known yet.
  const QSize size = window->isVisible() ? window->frameGeometry().size() : window->size();
  QRect placed(QPoint(0, 0), size);
  placed.moveCenter(around.center());
  QScreen* screen = over->screen();
  if (screen) {
    const QRect available = screen->availableGeometry();
    placed.moveLeft(std::clamp(placed.left(), available.left(), std::max(available.left(), available.right() - placed.width() + 1)));
    placed.moveTop(std::clamp(placed.top(), available.top(), std::max(available.top(), available.bottom() - placed.height() + 1)));
  }
  window->move(placed.topLeft());
}

void ScreenFit::OpenOverParent(QWidget* window) {
  if (!window) return;
  QScreen* screen = window->parentWidget() ? window->parentWidget()->window()->screen() : window->screen();
  if (screen) {
    const QRect available = screen->availableGeometry();
    const QSize most(std::max(1, available.width() * 9 / 10), std::max(1, available.height() * 9 / 10));
    if (window->width() > most.width() || window->height() > most.height())
      window->resize(window->size().boundedTo(most).expandedTo(window->minimumSize().boundedTo(most)));
  }
  Fit(window);
  CentreOverParent(window);
}
