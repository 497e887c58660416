#pragma once

// The text DXF writer of the drawing sheet: a paint device counting one unit per
// millimetre whose engine turns every path, polygon, ellipse and text the SVG renderer
// paints into DXF entities, y upwards, one line type per dash pattern, and the layers
// DRAWING, HIDDEN, CENTER (chain lines: centre marks) and ANNOTATION.

#include <QBrush>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QTransform>

#include <functional>
#include <memory>

class QSvgRenderer;

class DxfPaintEngine : public QPaintEngine {
 public:
  explicit DxfPaintEngine(double pageHeightMm);
  ~DxfPaintEngine() override;

  bool begin(QPaintDevice* device) override;
  bool end() override;
  void updateState(const QPaintEngineState& state) override;
  void drawEllipse(const QRectF& rect) override;
  void drawPath(const QPainterPath& path) override;
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
  void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override;
  void drawTextItem(const QPointF& point, const QTextItem& item) override;
  Type type() const override;

  // The line type of the current pen: CONTINUOUS, CENTER (CENTER2, ...) for a chain
  // line's dash pattern, or the W name of any other.
  QString lineType();

  bool Raster() const { return raster_; }
  // The whole file: header, the LTYPE table, the entities, EOF.
  QByteArray FileText() const;

 private:
  void WriteStraight(const QList<QPolygonF>& polygons, const QString& layer, const QString& type);
  void WriteCurved(const QList<QPolygonF>& polygons, const QString& type);

  bool raster_ = false;
  QMap<QString, QList<double>> lineTypes_;
  double pageHeight_;
  QString entities_;
  QTransform transform_;
  QPen pen_;
  QBrush brush_;
  QPainterPath clip_;
};

class DxfDevice : public QPaintDevice {
 public:
  DxfDevice(double widthMm, double heightMm);
  ~DxfDevice() override;

  QPaintEngine* paintEngine() const override;
  DxfPaintEngine& Engine() const { return *engine_; }

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  std::unique_ptr<DxfPaintEngine> engine_;
  int width_;
  int height_;
};

// The drawing as DXF text: true with the file's bytes, false with the reason when the
// drawing holds a raster image. paint draws the drawing into the page's rectangle.
bool DrawingAsDxf(const std::function<void(QPainter&, const QRectF&)>& paint, double widthMm, double heightMm,
                  QByteArray& bytes, QString& why);
// The same with the renderer painting the whole drawing.
bool DrawingAsDxf(QSvgRenderer& renderer, double widthMm, double heightMm, QByteArray& bytes, QString& why);

// Pieces of the segment a-b that lie inside the clip (by its fill rule), in order from a.
QList<QLineF> ClipSegment(const QPointF& a, const QPointF& b, const QPainterPath& clip);
