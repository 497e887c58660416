// The hand's mouse: click, drag and hover at a pixel of a control, or at a point that a
// drawing widget names for the hand (a sketch point, a point on the ground, a step of
// the timeline), and the mouse events that the pressing, selecting and wheel acts
// deliver as well. The events go to the control at once; the system pointer never moves.

#include "common/ModelHand.h"

#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWidget>

#include <cmath>

namespace {

// [x, y] of two JSON numbers.
bool HandPointerPair(const QJsonValue& value, QPointF& point) {
  // The pair must have exactly two elements, both JSON numbers. On false the caller's point is
  // left as it was, so [3] or ["3", 4] changes nothing.
  if (!value.isArray()) return false;
  const QJsonArray pair = value.toArray();
  if (pair.size() != 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble()) return false;
  point = QPointF(pair.at(0).toDouble(), pair.at(1).toDouble());
  return true;
}

QString HandPointerNumber(double value) {
  return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// An empty list gives an empty string, so both uses below test for names first.
QString HandPointerQuoted(const QStringList& names) {
  QStringList quoted;
  for (const QString& name : names) quoted << QStringLiteral("\"%1\"").arg(name);
  return quoted.join(QStringLiteral(" or "));
}

// The forms in which a request may give the points it needs, for the refusal that says so.
QString HandPointerForms(const QString& op, const QStringList& names) {
  // With the names "a" and "b" this reads: "from" and "to" in pixels, or a pair in "a" or "b".
  if (op == QLatin1String("drag")) {
    QString forms = QStringLiteral("\"from\" and \"to\" in pixels");
    if (!names.isEmpty()) forms += QStringLiteral(", or a pair in ") + HandPointerQuoted(names);
    return forms;
  }
  QStringList forms{QStringLiteral("\"x\" and \"y\" or \"at\":[x,y] in pixels")};
  if (!names.isEmpty()) forms << HandPointerQuoted(names);
  return forms.join(QStringLiteral(" or "));
}

}  // namespace

// Gathers one point, or two for a drag, in the control's own pixels, whichever form the request
// used. Every refusal comes before the first mouse event, so a refused request never leaves a
// button half pressed.
QJsonObject ModelHand::Point(const QJsonObject& request, const QString& op) {
  const QString id = request.value(QStringLiteral("id")).toString();
  Found picked;
  QJsonObject reply;
  QPointer<QWidget> widget = PickWidget(id, picked, reply);
  if (!widget) return reply;

  // A copy: the point function may register or drop surfaces while it runs.
  const HandPointer surface = Pointers().value(widget.data());
  const bool drag = op == QLatin1String("drag");
  QList<QPointF> points;
  QPointF point;
  const QJsonValue x = request.value(QStringLiteral("x"));
  const QJsonValue y = request.value(QStringLiteral("y"));
  // The forms are tried in a fixed order and the first one present decides, even when it is
  // malformed. A drag given only "x" and "y" yields one point and is refused by the count check
  // below.
  if (x.isDouble() && y.isDouble()) {
    points << QPointF(x.toDouble(), y.toDouble());
  } else if (request.contains(QStringLiteral("at"))) {
    if (HandPointerPair(request.value(QStringLiteral("at")), point)) points << point;
  } else if (request.contains(QStringLiteral("from"))) {
    QPointF to;
    if (HandPointerPair(request.value(QStringLiteral("from")), point) &&
        HandPointerPair(request.value(QStringLiteral("to")), to))
      points << point << to;
  } else {
    // Names are tried in the order the surface lists them, and only the first one found in the
    // request is used.
    for (const QString& name : surface.names) {
      if (!request.contains(name)) continue;
      const QJsonArray value = request.value(name).toArray();
      QString why;
      if (!surface.point) break;
      if (drag) {
        // A drag's value holds two arrays, one for each end: [[1,2],[3,4]] asks the surface for
        // [1,2] and then [3,4]. Any other length leaves the list empty, for the count check to
        // refuse.
        if (value.size() != 2) break;
        for (const QJsonValue& end : value) {
          point = QPointF();
          if (!surface.point(name, end.toArray(), point, why)) return Refuse(id, why);
          points << point;
        }
      } else {
        point = QPointF();
        if (!surface.point(name, value, point, why)) return Refuse(id, why);
        points << point;
      }
      break;
    }
  }
  // Malformed pixel forms, absent forms and surplus points all end here, so the code below can
  // rely on points.first() and points.last().
  if (points.size() != (drag ? 2 : 1))
    return Refuse(id, QStringLiteral("needs  %1, given as %2")
                          .arg(drag ? QStringLiteral("two points") : QStringLiteral("one point"),
                               HandPointerForms(op, surface.names)));
  for (const QPointF& p : points) {
    // Both far edges count as inside: on a control of 200 x 100, the point 200, 100 passes and
    // 200.5, 40 is refused.
    if (p.x() >= 0 && p.y() >= 0 && p.x() <= widget->width() && p.y() <= widget->height()) continue;
    return Refuse(id, QStringLiteral("needs  a point on it, and %1, %2 is outside its %3 x %4 pixels")
                          .arg(HandPointerNumber(p.x()), HandPointerNumber(p.y()),
                               QString::number(widget->width()), QString::number(widget->height())));
  }

  // Screen coordinates, set before EmitAct announces the act. The path gains one point for a click
  // or hover and two for a drag.
  at = widget->mapToGlobal(points.first());
  for (const QPointF& p : points) pointerPath << widget->mapToGlobal(p);
  EmitAct(op, id, true, QString());

  Qt::KeyboardModifiers modifiers;
  if (request.value(QStringLiteral("shift")).toBool()) modifiers |= Qt::ShiftModifier;
  if (request.value(QStringLiteral("alt")).toBool()) modifiers |= Qt::AltModifier;
  if (request.value(QStringLiteral("ctrl")).toBool()) modifiers |= Qt::ControlModifier;
  // A missing or unknown name means the left button.
  const QString buttonName = request.value(QStringLiteral("button")).toString();
  Qt::MouseButton button = Qt::LeftButton;
  if (buttonName == QLatin1String("right")) button = Qt::RightButton;
  if (buttonName == QLatin1String("middle")) button = Qt::MiddleButton;

  QJsonArray pixels;
  for (const QPointF& p : points) pixels.append(QJsonArray{p.x(), p.y()});
  {
    const ModelHand::OwnChoosers ownChoosers;
    // The control may close or go away under its own events; the rest then falls on nothing.
    const QPointF first = points.first();
    if (op == QLatin1String("hover")) {
      Mouse(widget, QEvent::MouseMove, first, Qt::NoButton, Qt::NoButton, modifiers);
    } else if (!drag) {
      // The move comes first, so the control has seen the pointer arrive before the press.
      Mouse(widget, QEvent::MouseMove, first, Qt::NoButton, Qt::NoButton, modifiers);
      // DoubleClick takes whole pixels, so 10.5, 20.4 becomes 11, 20.
      if (request.value(QStringLiteral("double")).toBool())
        DoubleClick(widget, QPoint(int(std::lround(first.x())), int(std::lround(first.y()))));
      else
        Click(widget, first, button, modifiers);
    } else {
      const QPointF last = points.last();
      Mouse(widget, QEvent::MouseButtonPress, first, button, button, modifiers);
      // From 0, 0 to 100, 40 the moves land on 25, 10, then 50, 20, then 75, 30, then 100, 40, so
      // the last one already stands where the release follows. A move changes no button, hence
      // NoButton, while the held one stays in the buttons argument.
      for (int quarter = 1; quarter <= 4; ++quarter)
        Mouse(widget, QEvent::MouseMove, first + (last - first) * (quarter / 4.0), Qt::NoButton, button,
              modifiers);
      Mouse(widget, QEvent::MouseButtonRelease, last, button, Qt::NoButton, modifiers);
    }
    reply = QJsonObject{
        {QStringLiteral("ok"), true},
        {QStringLiteral("id"), id},
        {op == QLatin1String("hover") ? QStringLiteral("hovered") : QStringLiteral("pressed"), true},
        {QStringLiteral("pixels"), pixels},
        {QStringLiteral("said"), Said()}};
    // What the surface shows after the events; a surface that went with them shows nothing.
    if (widget) {
      // Looked up again because the events may have changed the registration since the first copy
      // was taken.
      const HandPointer after = Pointers().value(widget.data());
      if (after.shows) reply.insert(QStringLiteral("shows"), after.shows());
    }
  }
  return reply;
}

void ModelHand::Mouse(QWidget* widget, QEvent::Type type, const QPointF& at, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  // Callers pass guarded pointers, which turn null once the widget is destroyed; this check lets
  // the rest of a sequence run out harmlessly.
  if (!widget) return;
  // The button argument is the one that changed, and buttons are those held afterwards: a press
  // names it in both, a release only in the first.
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, modifiers,
                    QPointingDevice::primaryPointingDevice());
  // Delivery is synchronous and takes no ownership, so the event can live on the stack.
  QCoreApplication::sendEvent(widget, &event);
}

void ModelHand::Click(QWidget* widget, const QPointF& at, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers) {
  // The press may delete the widget, and the raw parameter would then dangle at the release.
  const QPointer<QWidget> guard(widget);
  Mouse(guard, QEvent::MouseButtonPress, at, button, button, modifiers);
  Mouse(guard, QEvent::MouseButtonRelease, at, button, Qt::NoButton, modifiers);
}

// Qt makes no double click out of events sent directly, so the full sequence is spelled out:
// press, release, double click, release.
void ModelHand::DoubleClick(QWidget* widget, const QPoint& at) {
  const QPointer<QWidget> guard(widget);
  Mouse(guard, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  Mouse(guard, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  Mouse(guard, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  Mouse(guard, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
}
