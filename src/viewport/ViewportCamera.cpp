// The viewport's camera: the world box, zoom limits, depth range, framing, the wheel,
// trackpad scrolls and native gestures.

#include "viewport/ViewportWidget.h"

#include "common/Preferences.h"
#include "common/Navigation.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <limits>

#include <algorithm>
#include <cmath>

namespace {

// The radius of the sphere about the box, which framing and the limits use as the size of the
// content.
float HalfDiagonal(const Vec3& min, const Vec3& max) {
  return (max - min).length() * 0.5f;
}

}  // namespace

// What one pixel covers at the target, in mm.
float MillimetresPerPixel(const Camera& camera, int viewHeightPx) {
  // The visible height at the target is 2 * distance * tan(fov / 2). At a distance of 100 and a
  // field of 90 degrees that is 200 mm, or 0.25 mm a pixel in a view 800 pixels high.
  const float span = 2 * (camera.EyePosition() - camera.target).length() *
                     std::tan(camera.fovDeg * 0.017453292519943295f * 0.5f);
  return viewHeightPx > 1 ? span / float(viewHeightPx) : span;
}

float ViewportWidget::ViewAspect() const {
  // A view without height has no aspect; 1 keeps the projection free of a division by zero.
  return height() > 0 ? float(width()) / float(height()) : 1.0f;
}

Mat4 ViewportWidget::ViewProjectionNow() const {
  return camera.ProjectionMatrix(ViewAspect()) * camera.ViewMatrix();
}

// Hidden parts and parts without a box do not count. When none is left, min and max are untouched,
// which WorldBounds relies on for its own starting values.
bool ViewportWidget::PartsBounds(Vec3& min, Vec3& max) const {
  Vec3 lo{1e30f, 1e30f, 1e30f};
  Vec3 hi{-1e30f, -1e30f, -1e30f};
  bool found = false;
  for (const ViewportPart& part : parts) {
    if (!part.hasBox || part.hidden || part.layerHidden) continue;
    GrowBox(lo, hi, part.boxMin + part.atMm);
    GrowBox(lo, hi, part.boxMax + part.atMm);
    found = true;
  }
  if (!found) return false;
  min = lo;
  max = hi;
  return true;
}

bool ViewportWidget::WorldBounds(Vec3& min, Vec3& max) const {
  Vec3 lo{1e30f, 1e30f, 1e30f};
  Vec3 hi{-1e30f, -1e30f, -1e30f};
  bool found = PartsBounds(lo, hi);
  if (FieldDrawn() && drawn.vertices.size() > 2) {
    // The drawn field has no position of its own: it stands where the first part stands.
    const Vec3 offset = parts.empty() ? Vec3{} : parts[0].atMm;
    GrowBox(lo, hi, drawn.boxMin + offset);
    GrowBox(lo, hi, drawn.boxMax + offset);
    found = true;
  }
  if (scanDoc && !scanDoc->mesh.vertices.empty()) {
    GrowBox(lo, hi, scanDoc->mesh.boxMin);
    GrowBox(lo, hi, scanDoc->mesh.boxMax);
    found = true;
  }
  bool grew = false;
  GrowBySketch(lo, hi, grew);
  found = found || grew;
  if (!found) return false;
  min = lo;
  max = hi;
  return true;
}


void ViewportWidget::UpdateZoomLimits() {
  Vec3 min, max;
  if (!WorldBounds(min, max)) {
    camera.leastDistance = 0.1f;
    camera.greatestDistance = 5000;
    return;
  }
  const float r = HalfDiagonal(min, max);
  if (r < 1) {
    camera.leastDistance = 0.01f;
    camera.greatestDistance = 1000;
    return;
  }
  // A half diagonal of 100 allows distances from 0.1 to 5000. One of 5 gives 0.01 and 1000, both
  // held by the fixed bounds.
  camera.leastDistance = std::clamp(0.001f * r, 0.01f, 1.0f);
  camera.greatestDistance = std::max(1000.0f, 50 * r);
}

void ViewportWidget::SetDepthRangeFromBounds() {
  UpdateZoomLimits();
  // In perspective only the zoom limits are refreshed; the range below is for the orthographic
  // view.
  if (!camera.orthographic) return;
  Vec3 min, max;
  float margin = 400;
  if (WorldBounds(min, max)) {
    const float r = HalfDiagonal(min, max);
    margin = r < 1 ? 4 : 4 * r;
  }
  // The range begins behind the eye, so zooming in does not cut the front off the content. A half
  // diagonal of 50 at a distance of 300 gives -200 to 800.
  camera.SetDepthRange(-margin, margin + 2 * camera.distance);
}

void ViewportWidget::ZoomRatioToward(float ratio, const QPointF& pixel, bool towardPointer) {
  const float d0 = (camera.EyePosition() - camera.target).length();
  UpdateZoomLimits();
  camera.ZoomBy(ratio);
  // The distance is measured again instead of being worked out from ratio, so the pan fits the
  // distance the camera really has after the zoom.
  const float d1 = (camera.EyePosition() - camera.target).length();
  if (towardPointer && d0 > 0 && d1 > 0) {
    const float w = float(width());
    const float h = float(height());
    // The last two factors make d0 / d1 - 1: 1 when the distance halves, 0 when it did not change,
    // and then nothing is panned. The pan runs against the pixel's offset from the middle, to
    // counter the drift of the point there.
    const float o = 2 * std::tan(camera.fovDeg * 0.017453292519943295f * 0.5f) * (d0 / d1) * (1 - d1 / d0);
    camera.Pan(-(float(pixel.x()) - w / 2) * o, -(float(pixel.y()) - h / 2) * o, h);
  }
  // The zoom's pixel is where it was aimed, not where the pointer is: a zoom by key or
  // menu, or a wheel's glide run on after the pointer left, moves no pointer over the view.
  SayAgainUnderPointer();
  update();
}

void ViewportWidget::DollyToward(float steps, const QPointF& pixel, bool towardPointer) {
  // The exponential makes steps add up: two single steps equal one double step, and a step back
  // undoes a step forward. At speed 1 one step gives a ratio of about 0.87, and one step back
  // about 1.15.
  const float ratio = std::exp(-0.13976192f * steps * Preferences::The()->ZoomSpeed());
  ZoomRatioToward(ratio, pixel, towardPointer);
}

void ViewportWidget::FrameBox(const Vec3& min, const Vec3& max) {
  camera.FrameOn((min + max) * 0.5f, HalfDiagonal(min, max), 0.12f);
  update();
}

void ViewportWidget::FitToParts() {
  Vec3 min, max;
  if (!WorldBounds(min, max)) return;
  const float diagonal = (max - min).length();
  static const float kSteps[] = {1,    2,    5,    10,    20,    50,    100,  200,
                                 500,  1000, 2000, 5000,  10000, 20000, 50000};
  float step = 100000;
  // Takes the first step not below a twelfth of the diagonal: 300 mm asks for 25 and gets 50.
  // Above 600000 mm a twelfth passes the last entry, so the 100000 set before stays.
  if (!(diagonal > 600000)) {
    for (float s : kSteps)
      if (!(s < diagonal / 12)) {
        step = s;
        break;
      }
  }
  gridStepMm = step;
  gridDirty = true;
  // The grid follows the content at each call, but the camera is moved only the first time, so a
  // view the user has turned is left alone. FrameFirstContent shares this flag.
  if (!framedOnce) {
    framedOnce = true;
    FrameBox(min, max);
  }
}

void ViewportWidget::FrameAll() {
  Vec3 min, max;
  if (WorldBounds(min, max)) {
    FrameBox(min, max);
    return;
  }
  // With an open, empty sketch, ten grid steps of its plane about the plane's origin:
  // the square's two far corners give its middle and its half diagonal.
  if (!sketching) return;
  const double s = gridStepMm;
  FrameBox(SketchWorld({-5 * s, -5 * s}), SketchWorld({5 * s, 5 * s}));
}

void ViewportWidget::FrameFirstContent() {
  if (framedOnce) return;
  framedOnce = true;
  FrameAll();
}

void ViewportWidget::FrameSelection() {
  // While sketching, the sketch's own entities are what is being worked on.
  if (sketching && !sketch.entities.empty()) {
    // The box starts inside out, so the first point that GrowBySketch adds replaces both corners;
    // grew tells whether there was one.
    Vec3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec3 max{-min.x, -min.y, -min.z};
    bool grew = false;
    GrowBySketch(min, max, grew);
    if (grew) {
      FrameBox(min, max);
      return;
    }
  }
  if (selectedPart >= 0 && size_t(selectedPart) < parts.size()) {
    const ViewportPart& part = parts[size_t(selectedPart)];
    // A selected part that has no box yet leaves the view as it is instead of falling back to the
    // whole scene.
    if (!part.hasBox) return;
    FrameBox(part.boxMin + part.atMm, part.boxMax + part.atMm);
    return;
  }
  FrameAll();
}

void ViewportWidget::PutEyeOn(const Vec3& direction) {
  camera.PutEyeOn(direction);
  update();
}

void ViewportWidget::SetOrthographic(bool on) {
  if (camera.orthographic == on) return;
  camera.orthographic = on;
  update();
}

void ViewportWidget::wheelEvent(QWheelEvent* e) {
  if (!verdict.canDraw) return;
  const NavPreset& preset = Navigation::The()->Now();
  // A plain wheel reports neither a scroll phase nor pixel travel, so either one marks a trackpad.
  const bool trackpad = e->phase() != Qt::NoScrollPhase || !e->pixelDelta().isNull();
  const QPointF pointer = e->position();
  if (trackpad) {
    e->accept();
    if (e->phase() == Qt::ScrollBegin || e->phase() == Qt::ScrollEnd) {
      SayGroundUnder(pointer);
      return;
    }
    Gesture gesture = preset.twoFingers;
    // A held left button goes before Shift, but only if the preset gives it a gesture; otherwise
    // Shift still counts.
    if ((e->buttons() & Qt::LeftButton) && preset.leftHeldTwoFingers != Gesture::Nothing)
      gesture = preset.leftHeldTwoFingers;
    else if (e->modifiers() & Qt::ShiftModifier)
      gesture = preset.shiftTwoFingers;
    const float dx = float(e->pixelDelta().x());
    float dy = float(e->pixelDelta().y());
    switch (gesture) {
      case Gesture::Orbit:
        camera.Orbit(dx, dy);
        break;
      case Gesture::Pan:
        camera.Pan(dx, dy, float(height()));
        break;
      case Gesture::Zoom:
        if (Preferences::The()->InvertZoom()) dy = -dy;
        // Forty pixels of scroll make one step. The return skips the lines below the switch, as
        // the zoom asks for its own repaint and refreshes what is under the pointer.
        DollyToward(dy / 40, pointer, Preferences::The()->ZoomAtCursor(preset.zoomAtCursor));
        return;
      case Gesture::Nothing:
        break;
    }
    SayGroundUnder(pointer);
    update();
    return;
  }
  if (!preset.wheelZooms) return;
  // Qt counts a wheel in eighths of a degree, and 120 of them are one notch of a usual mouse;
  // finer wheels give fractions of a step.
  float steps = float(e->angleDelta().y()) / 120;
  if (Preferences::The()->InvertZoom()) steps = -steps;
  Wheel(steps, pointer, Preferences::The()->ZoomAtCursor(preset.zoomAtCursor));
  e->accept();
}

bool ViewportWidget::event(QEvent* e) {
  // A bar or box laid over the view takes the pointer without a leave of the view's own:
  // the view hears of it by the bar's enter.
  if (e->type() == QEvent::ChildAdded)
    if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child())) child->installEventFilter(this);
  // A sketch stroke's Backspace and Escape come here, not to the window's shortcuts.
  if (e->type() == QEvent::ShortcutOverride && SketchWantsKey(static_cast<QKeyEvent*>(e))) {
    e->accept();
    return true;
  }
  if (e->type() == QEvent::NativeGesture) {
    auto* gesture = static_cast<QNativeGestureEvent*>(e);
    gesture->accept();
    // The gesture is already accepted, so it is consumed without effect when the view cannot draw.
    if (!verdict.canDraw) return true;
    if (gesture->gestureType() == Qt::ZoomNativeGesture) {
      // A spread of 0.1 gives a ratio of about 0.905, and an equal pinch back cancels it exactly,
      // since the exponents add to 0.
      ZoomRatioToward(float(std::exp(-gesture->value())), gesture->position(),
                      Preferences::The()->ZoomAtCursor(Navigation::The()->Now().pinchTowardPointer));
    } else if (gesture->gestureType() == Qt::SmartZoomNativeGesture) {
      FrameAll();
    }
    return true;
  }
  return QOpenGLWidget::event(e);
}
