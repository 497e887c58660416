#include "common/ScreenFit.h"

#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

ScreenFit::ScreenFit(QObject* parent) : QObject(parent) {}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
  // A dialog is held when it shows and again whenever its contents ask for more room.
  if ((event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) && watched->isWidgetType()) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog && dialog->isWindow()) Fit(dialog);
  }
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
