/*
 * Turns a named kind of point and its JSON arguments into one pixel of the viewport, or into a
 * refusal. FindViewportPoint checks the arguments and converts them, then asks a ViewportPoints
 * source; ViewportWidgetPoints is the source that forwards to the widget and refuses when it holds
 * none. A true return means the pixel was given. The refusal sentence comes from whichever step
 * stopped the request: the argument check, the null test or the viewport itself.
 */
#include "window/docks/PointFinder.h"

#include "projectfiles/Sketch.h"
#include "viewport/ViewportWidget.h"

ViewportPoints::~ViewportPoints() = default;

bool ViewportWidgetPoints::Pole(int row, int column, QPointF& pixel, QString& reason) const {
  if (!viewport) {
    reason = QStringLiteral("no surface is current, so there is no control point to point at");
    return false;
  }
  return viewport->PolePixel(row, column, pixel, reason);
}

bool ViewportWidgetPoints::PoleAxis(GizmoAxis axis, double pixels, QPointF& pixel, QString& reason) const {
  if (!viewport) {
    reason = QStringLiteral("no control point is chosen, so there is no handle on screen");
    return false;
  }
  return viewport->PoleAxisPixel(axis, float(pixels), pixel, reason);
}

bool ViewportWidgetPoints::Glyph(const QString& kind, int id, QPointF& pixel, QString& reason) const {
  if (!viewport) {
    reason = QStringLiteral("no sketch is open, so no constraint is drawn");
    return false;
  }
  return viewport->SketchGlyphPixel(kind, id, pixel, reason);
}

bool ViewportWidgetPoints::Sketch(double u, double v, QPointF& pixel, QString& reason) const {
  if (!viewport) {
    reason = QStringLiteral("no sketch is open, so a sketch point has no pixel");
    return false;
  }
  return viewport->SketchPixelFor(SketchPointMm{u, v}, pixel, reason);
}

bool ViewportWidgetPoints::Ground(const Vec3& point, QPointF& pixel) const {
  // The null test must come first, as it keeps the call off a missing viewport. No reason is
  // passed out here, so FindViewportPoint words the refusal itself.
  return viewport && viewport->PixelForGround(point, pixel);
}

QStringList ViewportPointKinds() {
  return {QStringLiteral("sketch"), QStringLiteral("ground"), QStringLiteral("glyph"), QStringLiteral("pole"),
          QStringLiteral("pole-axis")};
}

bool FindViewportPoint(const ViewportPoints& source, const QString& kind, const QJsonArray& args, QPointF& pixel,
                       QString& reason) {
  if (kind == QLatin1String("pole")) {
    if (args.size() != 2) {
      reason = QStringLiteral("needs  a control point as [row, column] of the current surface's net");
      return false;
    }
    return source.Pole(args.at(0).toInt(), args.at(1).toInt(), pixel, reason);
  }
  if (kind == QLatin1String("pole-axis")) {
    // A wrong count leaves the letter empty, and an empty or unknown letter leaves the axis at
    // None, so the one refusal below covers both. Past it there are exactly two arguments, which
    // makes at(1) valid.
    const QString letter = args.size() == 2 ? args.at(0).toString().toLower() : QString();
    GizmoAxis axis = GizmoAxis::None;
    if (letter == QLatin1String("x")) axis = GizmoAxis::X;
    if (letter == QLatin1String("y")) axis = GizmoAxis::Y;
    if (letter == QLatin1String("z")) axis = GizmoAxis::Z;
    if (axis == GizmoAxis::None) {
      reason = QStringLiteral("needs  a handle point as [\"x\", \"y\" or \"z\", pixels along the arrow]");
      return false;
    }
    return source.PoleAxis(axis, args.at(1).toDouble(), pixel, reason);
  }
  if (kind == QLatin1String("glyph")) {
    // Types are checked as well as the count, because toString and toInt would quietly turn a
    // wrong type into an empty kind or id 0.
    if (args.size() != 2 || !args.at(0).isString() || !args.at(1).isDouble()) {
      reason = QStringLiteral("needs  a mark as [kind, entity id], such as [\"Horizontal\", 3]");
      return false;
    }
    return source.Glyph(args.at(0).toString(), args.at(1).toInt(), pixel, reason);
  }
  if (kind == QLatin1String("sketch")) {
    if (args.size() != 2) {
      reason = QStringLiteral("needs  a sketch point as [u, v] in millimetres");
      return false;
    }
    return source.Sketch(args.at(0).toDouble(), args.at(1).toDouble(), pixel, reason);
  }
  // Reached by elimination: a kind that matched none of the names above is read as a ground point.
  if (args.size() != 2 && args.size() != 3) {
    reason = QStringLiteral("needs  a ground point as [x, y] in millimetres");
    return false;
  }
  // The third number is an optional height: [10, 20] becomes (10, 20, 0) and [10, 20, 5] becomes
  // (10, 20, 5).
  const Vec3 point{float(args.at(0).toDouble()), float(args.at(1).toDouble()),
                   args.size() == 3 ? float(args.at(2).toDouble()) : 0.0f};
  if (!source.Ground(point, pixel)) {
    reason = QStringLiteral("that ground point is behind the eye, so no pixel shows it");
    return false;
  }
  return true;
}
