// Clicks into the viewport at a point, when the part in hand is previewed with its face
// runs, for tools that drive the window by coordinates: the viewport decides what the
// click picks.

#include "window/docks/PanelsFamily.h"

#include "window/docks/PanelsContext.h"
#include "window/PartOnSession.h"

#include "viewport/ViewportWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>

namespace {

// Sends the press and the release straight to the target, one after the other. sendEvent returns
// only once the event has been handled, so what the press changed is in place before the release
// arrives, and both events can live on the stack.
void HandPanelsClick(QWidget* target, double x, double y, Qt::KeyboardModifiers held) {
  const QPointF at(x, y);
  const QPointingDevice* mouse = QPointingDevice::primaryPointingDevice();
  QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, held, mouse);
  QApplication::sendEvent(target, &press);
  // The button that changed is still the left one, but the set of buttons held down is now empty,
  // as Qt reports a real release.
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, held, mouse);
  QApplication::sendEvent(target, &release);
}

}  // namespace

// True means only that the click was delivered, not that a face lay under the point; the caller
// reads the selection to learn that. why is written only on refusal.
bool PanelsFamily::PickFaceAt(double x, double y, QString& why) {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport || window.PartInHand().faceRuns.isEmpty()) {
    why = QStringLiteral("No part in preview. Open a part to pick a face.");
    return false;
  }
  HandPanelsClick(viewport, x, y, Qt::NoModifier);
  return true;
}

bool PanelsFamily::PickEdgeAt(double x, double y, QString& why) {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport || window.PartInHand().faceRuns.isEmpty()) {
    why = QStringLiteral("No part in preview. Open a part to pick an edge.");
    return false;
  }
  HandPanelsClick(viewport, x, y, Qt::NoModifier);
  return true;
}

// The same click as the other two, except that alt puts the Alt modifier on both press and
// release.
bool PanelsFamily::PickForMeasureAt(double x, double y, bool alt, QString& why) {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport || window.PartInHand().faceRuns.isEmpty()) {
    why = QStringLiteral("No part in preview.");
    return false;
  }
  HandPanelsClick(viewport, x, y, alt ? Qt::AltModifier : Qt::NoModifier);
  return true;
}
