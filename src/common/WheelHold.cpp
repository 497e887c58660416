#include "common/WheelHold.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QVariant>
#include <QWheelEvent>
#include <QWidget>

namespace {

const char kWheelHeld[] = "keskWheelHeld";

// A control that a wheel would change: a number box, a chooser, a slider. A scroll bar
// is what the wheel is meant to move.
bool WheelChangesIt(const QObject* watched) {
  return qobject_cast<const QAbstractSpinBox*>(watched) || qobject_cast<const QComboBox*>(watched) ||
         (qobject_cast<const QAbstractSlider*>(watched) && !qobject_cast<const QScrollBar*>(watched));
}

// Hands a wheel turned over an unfocused control to the scroll area around it, and
// watches the controls made later under the form as well.
class WheelPassesUnfocused final : public QObject {
 public:
  using QObject::QObject;

  // Whether a control or what it is made of (a box's text line) is the watched widget.
  static bool InAControl(const QObject* watched) {
    for (const QObject* up = watched; up; up = up->parent())
      if (up->isWidgetType() && WheelChangesIt(up)) return true;
    return false;
  }

  // A wheel that scrolled the form keeps scrolling it while the pointer rests where the
  // wheel turned: a focused box the form brings under the pointer is passed over, not
  // edited. The pointer moving, a click, a key or a control taking the focus ends that.
  bool scrolling = false;
  QPointF scrolledAt;

  bool StillScrolling(const QPointF& at) const {
    return scrolling && (at - scrolledAt).manhattanLength() <= 3.0;
  }

  void Watch(QWidget* widget) {
    if (widget->property(kWheelHeld).toBool()) return;
    widget->setProperty(kWheelHeld, true);
    widget->installEventFilter(this);
    if (WheelChangesIt(widget) && widget->focusPolicy() == Qt::WheelFocus) widget->setFocusPolicy(Qt::StrongFocus);
    for (QWidget* below : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) Watch(below);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded) {
      // A child is told to its parent before it is whole, so only its QObject part is
      // used here; what it is, is asked when it is polished or wheeled.
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child && child->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(child);
        if (!widget->property(kWheelHeld).toBool()) {
          widget->setProperty(kWheelHeld, true);
          widget->installEventFilter(this);
          for (QWidget* below : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) Watch(below);
        }
      }
      return false;
    }
    if (event->type() == QEvent::Polish) {
      // The wheel gives the focus before any filter sees it, so the controls take it by
      // a click or Tab only.
      auto* control = static_cast<QWidget*>(watched);
      if (WheelChangesIt(watched) && control->focusPolicy() == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
      return false;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress ||
        event->type() == QEvent::FocusIn) {
      scrolling = false;
      return false;
    }
    if (event->type() != QEvent::Wheel) return false;
    const QPointF at = static_cast<QWheelEvent*>(event)->globalPosition();
    if (!WheelChangesIt(watched)) {
      // A wheel over the form itself, not over a control, scrolls it.
      if (!InAControl(watched)) {
        scrolling = true;
        scrolledAt = at;
      }
      return false;
    }
    auto* control = static_cast<QWidget*>(watched);
    if (control->hasFocus() && !StillScrolling(at)) {
      scrolling = false;
      return false;
    }
    scrolling = true;
    scrolledAt = at;
    // Straight to the nearest scroll area, so the form scrolls however the wheel came
    // (a wheel sent by a program does not travel up to the parents by itself).
    for (QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
      if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
        QCoreApplication::sendEvent(area->viewport(), event);
        break;
      }
    }
    return true;
  }
};

}  // namespace

void WheelOnlyWhenFocused(QWidget* form) {
  if (!form || form->property(kWheelHeld).toBool()) return;
  auto* filter = new WheelPassesUnfocused(form);
  filter->Watch(form);
}
