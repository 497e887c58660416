// What a field set with its dependants carried says, and dragging the viewport's move
// handle along an axis as a pointer would.

#include "window/modelling/DirectFamily.h"

#include "window/modelling/DirectContext.h"

#include "commands/ToolRow.h"
#include "viewport/ViewportWidget.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>

// Builds the sentence for a field set together with the features built on it, and performs a
// move-handle drag by sending the viewport real mouse events. The drag first passes a chain of
// checks (viewport, part, axis, Move button), and a failed one puts its sentence in reason before
// any event is sent. Selecting the part and arming Move come before the drag's pixels are worked
// out.
QString DirectFamily::CarriedFieldSaid(const QString& address, const QString& value, int carried) {
  // The multi-string arg fills the places in one pass, so a "%1" inside the address or value stays
  // as typed.
  return QStringLiteral("%1 = %2, with %3 feature%4 built on it carried")
      .arg(address, value, QString::number(carried), carried == 1 ? QString() : QStringLiteral("s"));
}

bool DirectFamily::DragHandle(const QString& part, const QString& axis, double mm, QString& reason) {
  ViewportWidget* const viewport = window.Viewport();
  if (!viewport) {
    reason = QStringLiteral("Graphics unavailable.");
    return false;
  }
  // An empty part name keeps the present selection.
  if (!part.isEmpty() && !viewport->SelectPartNamed(part)) {
    reason = QStringLiteral("there is no part called %1 in the viewport").arg(part);
    return false;
  }
  const QString letter = axis.toLower();
  const GizmoAxis along = letter == QLatin1String("x")   ? GizmoAxis::X
                          : letter == QLatin1String("y") ? GizmoAxis::Y
                          : letter == QLatin1String("z") ? GizmoAxis::Z
                                                         : GizmoAxis::None;
  if (along == GizmoAxis::None) {
    reason = QStringLiteral("%1 is not an axis of the handle; they are x, y and z").arg(axis);
    return false;
  }
  window.NoteToolRow();
  if (!viewport->MoveArmed() && window.TheToolRow() &&
      !window.TheToolRow()->Press(QStringLiteral("Move"), reason)) {
    // A button greyed for the subject in hand carries no reason of its own.
    if (reason.isEmpty())
      reason = QStringLiteral("the Move button cannot be pressed for what is selected now");
    return false;
  }
  QPointF from, to;
  if (!viewport->HandleDragPixels(along, float(mm), from, to, reason)) return false;
  const QPointingDevice* mouse = QPointingDevice::primaryPointingDevice();
  QMouseEvent press(QEvent::MouseButtonPress, from, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
                    mouse);
  // A move names no button of its own but reports the left one as held, which is what makes it a
  // drag; the release names the left button with none held.
  QMouseEvent move(QEvent::MouseMove, to, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier, mouse);
  QMouseEvent release(QEvent::MouseButtonRelease, to, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
                      mouse);
  // Sent, not posted: the events live on the stack and are handled before this returns.
  QCoreApplication::sendEvent(viewport, &press);
  QCoreApplication::sendEvent(viewport, &move);
  QCoreApplication::sendEvent(viewport, &release);
  return true;
}
