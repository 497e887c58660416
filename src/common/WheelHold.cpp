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
    if (event->type() != QEvent::Wheel || !WheelChangesIt(watched)) return false;
    auto* control = static_cast<QWidget*>(watched);
    if (control->hasFocus()) return false;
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
