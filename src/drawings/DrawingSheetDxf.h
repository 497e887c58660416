#pragma once

// The text DXF writer of the drawing sheet: a paint device counting one unit per
// millimetre whose engine turns every path, polygon, ellipse and text the SVG renderer
// paints into DXF entities, y upwards, one line type per dash pattern, and the layers
// FRAME (the sheet's frame, title block and notes), DRAWING, HIDDEN (even dashes: hidden
// edges), CENTER (chain lines: centre marks), ANNOTATION and DIMENSIONS (each dimension
// the sheet's record names, its lines and its figure), all declared in the file's tables.
// Circles and arcs are written as CIRCLE and ARC. The file is the sheet as it is drawn:
// the paper at its own size in millimetres, the views on it at the sheet's scale, as the
// scale in its title block says.

#include <QBrush>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QStringList>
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
  // line's dash pattern, or HIDDEN (HIDDEN2, ...) for any other.
  QString lineType();

  // Every line, arc and curve painted from now on goes on this layer, whatever its pen;
  // empty: each on the layer its kind and pen give it. Words stay on ANNOTATION.
  void SetLayer(const QString& layer) { layer_ = layer; }

  bool Raster() const { return raster_; }
  // The whole file: header, the LTYPE and LAYER tables, the entities, EOF.
  QByteArray FileText() const;

 private:
  void WriteStraight(const QList<QPolygonF>& polygons, const QString& layer, const QString& type);
  // The layer of lines, circles and curves drawn in the line type: the one set, else
  // CENTER, HIDDEN or DRAWING by the type's kind.
  QString LayerOf(const QString& type) const;
  // knots: for each polygon, the points its curve passes through exactly (its ends and
  // the middles of its cubics); empty when they are not known.
  void WriteCurved(const QList<QPolygonF>& polygons, const QList<QPolygonF>& knots, const QString& type);
  // The polygon as a circle or an arc of one, when its knots lie on one circle and the
  // polygon does within the flattening.
  bool WriteRound(const QPolygonF& polygon, const QPolygonF& knots, const QString& type);
  // A page point as the file takes it, y upwards from the page's foot.
  QPointF Out(const QPointF& page) const;

  bool raster_ = false;
  QString layer_;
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

// The drawing as DXF with the lines of each of its groups that dimensionIds names on the
// layer DIMENSIONS, so that a CAD program holds them apart from the part's edges: paint
// draws an SVG into the page's rectangle, first the drawing without those groups, then
// each group alone. An SVG that does not read as XML is painted whole.
//
// The groups viewIds names are the part's views: they keep the layers of their kinds, and
// the lines of everything that is neither a view nor a dimension (frame, title block) go
// on the layer FRAME, so that a CAD program shows or hides the sheet apart from the part.
// Words are on ANNOTATION wherever they stand: view titles, the title block's, figures.
bool DimensionedDrawingAsDxf(const QByteArray& svg, const QStringList& dimensionIds,
                             const std::function<void(const QByteArray&, QPainter&, const QRectF&)>& paint,
                             double widthMm, double heightMm, QByteArray& bytes, QString& why,
                             const QStringList& viewIds = {});

// The SVG group ids of the views named (the record's, in its order): "view-" and the name
// with its blanks as dashes.
QStringList ViewGroupIds(const QStringList& viewNames);

// The SVG without the groups whose ids are named (rest), and each named group alone in
// the document, with the groups round it and the definitions but nothing else (alone, in
// the order of ids; a missing id gives nothing). False when the bytes are not XML.
bool SplitSvgGroups(const QByteArray& svg, const QStringList& ids, QByteArray& rest,
                    QList<QByteArray>& alone);

// Pieces of the segment a-b that lie inside the clip (by its fill rule), in order from a.
QList<QLineF> ClipSegment(const QPointF& a, const QPointF& b, const QPainterPath& clip);
