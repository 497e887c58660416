#pragma once

// How the model's hand points into the viewport: a point kind and its arguments in,
// a pixel of the viewport widget or one sentence saying why not out.

#include "geometry/Mesh.h"
#include "geometry/Gizmo.h"

#include <QJsonArray>
#include <QPointF>
#include <QString>
#include <QStringList>

class ViewportWidget;

// The pixels a viewport can give for each kind of point.
class ViewportPoints {
 public:
  virtual ~ViewportPoints();
  virtual bool Pole(int row, int column, QPointF& pixel, QString& reason) const = 0;
  virtual bool PoleAxis(GizmoAxis axis, double pixels, QPointF& pixel, QString& reason) const = 0;
  virtual bool Glyph(const QString& kind, int id, QPointF& pixel, QString& reason) const = 0;
  virtual bool Sketch(double u, double v, QPointF& pixel, QString& reason) const = 0;
  // False when the point lies behind the eye.
  virtual bool Ground(const Vec3& point, QPointF& pixel) const = 0;
};

// The window's viewport as a source of points. The ground and the open sketch's plane
// are the viewport's own; the surface net, its handle and the sketch marks answer
// through the drawing passes that show them, and refuse while none is shown.
class ViewportWidgetPoints : public ViewportPoints {
 public:
  explicit ViewportWidgetPoints(const ViewportWidget* viewport) : viewport(viewport) {}
  bool Pole(int row, int column, QPointF& pixel, QString& reason) const override;
  bool PoleAxis(GizmoAxis axis, double pixels, QPointF& pixel, QString& reason) const override;
  bool Glyph(const QString& kind, int id, QPointF& pixel, QString& reason) const override;
  bool Sketch(double u, double v, QPointF& pixel, QString& reason) const override;
  bool Ground(const Vec3& point, QPointF& pixel) const override;

 private:
  const ViewportWidget* viewport;
};

// The kinds a request may name, in the order the hand lists them.
QStringList ViewportPointKinds();

// Checks the arguments of the kind and asks the source for the pixel.
bool FindViewportPoint(const ViewportPoints& source, const QString& kind, const QJsonArray& args, QPointF& pixel,
                       QString& reason);
