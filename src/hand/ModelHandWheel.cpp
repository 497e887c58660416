// The hand moves a view without clicking: the mouse wheel turned over a pixel of a
// control (the viewport zooms, lists and pages scroll), and the scrolling area around a
// control set to a fraction of its length.

#include "common/ModelHand.h"

#include <QAbstractScrollArea>
#include <QLocale>
#include <QPointingDevice>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The area whose bar "scroll" moves: the control itself, else the tallest shown area
// inside it that can scroll, else the nearest one around it.
QAbstractScrollArea* HandWheelAreaFor(QWidget* control) {
  // An area picked by its own id is taken as it stands, even when its bar has no range; the tests
  // below apply only to areas inside a control.
  if (auto* itself = qobject_cast<QAbstractScrollArea*>(control)) return itself;
  QAbstractScrollArea* tallest = nullptr;
  // findChildren goes through the whole subtree, so an area nested in another one competes on
  // height as well.
  for (QAbstractScrollArea* inside : control->findChildren<QAbstractScrollArea*>()) {
    // A maximum of 0 or less means the content already fits, so setting that bar would move
    // nothing.
    if (!inside->isVisible() || inside->verticalScrollBar()->maximum() <= 0) continue;
    // Only a strictly greater height replaces the choice: of heights 200, 350 and 350, the first
    // 350 is kept.
    if (!tallest || inside->height() > tallest->height()) tallest = inside;
  }
  if (tallest) return tallest;
  for (QWidget* up = control->parentWidget(); up; up = up->parentWidget())
    if (auto* around = qobject_cast<QAbstractScrollArea*>(up)) return around;
  return nullptr;
}

}  // namespace

QJsonObject ModelHand::Wheel(const QJsonObject& request) {
  const QString id = request.value(QStringLiteral("id")).toString();
  Found picked;
  QJsonObject reply;
  // Held in a QPointer because the events sent below run the control's own handlers, which may
  // destroy it; the pointer then reads as null.
  QPointer<QWidget> widget = PickWidget(id, picked, reply);
  if (!widget) return reply;
  const QJsonValue pixel = request.value(QStringLiteral("at"));
  const QJsonArray pair = pixel.toArray();
  if (!pixel.isArray() || pair.size() != 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble())
    return Refuse(id, QStringLiteral("needs  \"at\":[x,y], the pixel the pointer is over"));
  const QJsonValue given = request.value(QStringLiteral("delta"));
  // Kept as a double until it is checked, because a cast to int would cut a fraction and could not
  // hold a large value: 60.5 fails the floor test, 3000000000 fails the limit, and -120 passes.
  const double units = given.toDouble();
  // Wheel units travel as a whole number of the event's own size.
  if (!given.isDouble() || units != std::floor(units) || units == 0 ||
      std::abs(units) > double(std::numeric_limits<int>::max()))
    return Refuse(
        id, QStringLiteral("needs  \"delta\": a number of wheel units, 120 to a notch, positive to zoom in"));
  // The point counts from the control's own top left corner, and one outside is refused instead of
  // being moved to the edge.
  const QPointF point(pair.at(0).toDouble(), pair.at(1).toDouble());
  if (point.x() < 0 || point.y() < 0 || point.x() > widget->width() || point.y() > widget->height())
    return Refuse(id, QStringLiteral("needs  a point on it, and %1, %2 is outside its %3 x %4 pixels")
                          .arg(QString::number(point.x(), 'f', QLocale::FloatingPointShortest),
                               QString::number(point.y(), 'f', QLocale::FloatingPointShortest),
                               QString::number(widget->width()), QString::number(widget->height())));
  Qt::KeyboardModifiers modifiers;
  if (request.value(QStringLiteral("shift")).toBool()) modifiers |= Qt::ShiftModifier;
  if (request.value(QStringLiteral("ctrl")).toBool()) modifiers |= Qt::ControlModifier;

  const int delta = int(units);
  at = widget->mapToGlobal(point);
  // Comes after the checks above, so a request they refuse never gets this far.
  EmitAct(QStringLiteral("wheel"), id, true, QString());
  // The move goes first, with the same modifiers, so that a control which tracks the pointer knows
  // the pixel before the wheel turns over it.
  Mouse(widget, QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton, modifiers);
  // Handling the move may have destroyed the control, so the pointer is tested again before it is
  // used.
  if (widget) {
    // Only the vertical angle is filled in: a delta of -240 is two notches back. The pixel delta
    // stays empty, as with a plain wheel that reports notches.
    QWheelEvent turn(point, widget->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                     Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized,
                     QPointingDevice::primaryPointingDevice());
    QCoreApplication::sendEvent(widget, &turn);
  }
  // Nothing here is read from the control, which may be gone by now.
  return QJsonObject{{QStringLiteral("ok"), true},
                     {QStringLiteral("id"), id},
                     {QStringLiteral("delta"), delta},
                     {QStringLiteral("pixels"), pixel},
                     {QStringLiteral("said"), Said()}};
}

// Sets the bar directly and, unlike Wheel, sends no mouse events and emits no act.
QJsonObject ModelHand::Scroll(const QJsonObject& request) {
  const QString id = request.value(QStringLiteral("id")).toString();
  Found picked;
  QJsonObject reply;
  if (!Pick(id, picked, reply)) return reply;
  auto* widget = qobject_cast<QWidget*>(picked.what.data());
  if (!widget) return Refuse(id, QStringLiteral("this control is a menu row and has nothing to scroll"));
  QAbstractScrollArea* area = HandWheelAreaFor(widget);
  if (!area) return Refuse(id, QStringLiteral("nothing around this control scrolls"));
  // A missing or non-numeric "to" reads as 0 and goes to the start; 1.5 is held to 1, the end.
  const double to = std::clamp(request.value(QStringLiteral("to")).toDouble(0), 0.0, 1.0);
  QScrollBar* bar = area->verticalScrollBar();
  // The fraction is of the bar's range, counted from its minimum: with 100 to 301 and 0.5, 100.5
  // rounds to 101 and the bar is set to 201.
  bar->setValue(bar->minimum() + int(std::lround((bar->maximum() - bar->minimum()) * to)));
  return QJsonObject{{QStringLiteral("ok"), true},
                     {QStringLiteral("id"), id},
                     {QStringLiteral("at"), bar->value()},
                     {QStringLiteral("of"), bar->maximum()},
                     {QStringLiteral("said"), Said()}};
}
