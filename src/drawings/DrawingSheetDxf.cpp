#include "drawings/DrawingSheetDxf.h"

#include <QDomDocument>
#include <QDomElement>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <QSvgRenderer>
#include <QTextItem>

#include <algorithm>
#include <cmath>

namespace {

// Fixed notation with six decimals; a value that rounds to nothing is written without
// a sign, so a flipped zero never reads as -0.000000.
QString DxfFixed(double value, int decimals = 6) {
  QString text = QString::number(value, 'f', decimals);
  if (text.startsWith(u'-') && text.mid(1).count(u'0') == text.size() - 2) text.remove(0, 1);
  return text;
}

// The transform's scale: the length of its first row.
double DxfScaleOf(const QTransform& t) {
  return std::sqrt(t.m11() * t.m11() + t.m12() * t.m12());
}

bool DxfPathIsCurved(const QPainterPath& path) {
  for (int i = 0; i < path.elementCount(); ++i) {
    if (path.elementAt(i).type == QPainterPath::CurveToElement) return true;
  }
  return false;
}

// A clipped polygon's pieces: each run of consecutive inside pieces stays one open
// polyline, broken where the stroke leaves the clip.
QList<QPolygonF> DxfClipPolygon(const QPolygonF& polygon, const QPainterPath& clip) {
  QList<QPolygonF> runs;
  QPolygonF run;
  for (int i = 0; i + 1 < polygon.size(); ++i) {
    for (const QLineF& piece : ClipSegment(polygon[i], polygon[i + 1], clip)) {
      if (!run.isEmpty() && run.last() == piece.p1()) {
        run << piece.p2();
      } else {
        if (run.size() > 1) runs << run;
        run = QPolygonF{piece.p1(), piece.p2()};
      }
    }
  }
  if (run.size() > 1) runs << run;
  return runs;
}

// A chain line, long dashes between short ones, is a centre line, as drawing
// standards draw centre marks and axes; a run of even dashes is a hidden edge.
bool DxfPenIsChain(const QPen& pen) {
  if (pen.style() == Qt::DashDotLine || pen.style() == Qt::DashDotDotLine) return true;
  if (pen.style() != Qt::CustomDashLine) return false;
  const QList<qreal> dashes = pen.dashPattern();
  for (int i = 2; i < dashes.size(); i += 2) {
    if (std::abs(dashes[i] - dashes[0]) > 1e-9 * std::max<qreal>(1, dashes[0])) return true;
  }
  return false;
}

bool DxfIsCentreType(const QString& name) {
  return name.startsWith(QLatin1String("CENTER"));
}

bool DxfIsHiddenType(const QString& name) {
  return name.startsWith(QLatin1String("HIDDEN"));
}

// The layers a file declares, in the order CAD programs list them, each with the line
// type its entities draw with by default. The last two are the sheet's own groupings and
// are declared only where something was drawn on them: an empty DIMENSIONS or FRAME in a
// CAD program's list reads as something lost on the way.
const char* const kDxfLayers[] = {"0", "DRAWING", "HIDDEN", "CENTER", "ANNOTATION", "DIMENSIONS", "FRAME"};
const int kDxfLayersAlways = 5;

const char* const kDxfHeader =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n";

}  // namespace

QList<QLineF> ClipSegment(const QPointF& a, const QPointF& b, const QPainterPath& clip) {
  QList<double> cuts{0.0, 1.0};
  const QLineF segment(a, b);
  for (const QPolygonF& edgeRing : clip.toSubpathPolygons()) {
    for (int i = 0; i < edgeRing.size(); ++i) {
      const QLineF edge(edgeRing[i], edgeRing[(i + 1) % edgeRing.size()]);
      QPointF at;
      if (segment.intersects(edge, &at) != QLineF::BoundedIntersection) continue;
      const double dx = b.x() - a.x();
      const double dy = b.y() - a.y();
      const double t = std::abs(dx) >= std::abs(dy) ? (at.x() - a.x()) / dx : (at.y() - a.y()) / dy;
      if (t > 0 && t < 1) cuts << t;
    }
  }
  std::sort(cuts.begin(), cuts.end());
  QList<QLineF> pieces;
  for (int i = 0; i + 1 < cuts.size(); ++i) {
    const double t0 = cuts[i];
    const double t1 = cuts[i + 1];
    if (t1 - t0 <= 0) continue;
    if (!clip.contains(segment.pointAt((t0 + t1) / 2))) continue;
    const QPointF from = t0 == 0 ? a : segment.pointAt(t0);
    const QPointF to = t1 == 1 ? b : segment.pointAt(t1);
    if (!pieces.isEmpty() && pieces.last().p2() == from)
      pieces.last().setP2(to);
    else
      pieces << QLineF(from, to);
  }
  return pieces;
}

// ---- DxfPaintEngine ----

DxfPaintEngine::DxfPaintEngine(double pageHeightMm)
    : QPaintEngine(QPaintEngine::AllFeatures),
      pageHeight_(pageHeightMm),
      entities_(QStringLiteral("0\nSECTION\n2\nENTITIES\n")) {}

DxfPaintEngine::~DxfPaintEngine() = default;

QString DxfPaintEngine::LayerOf(const QString& type) const {
  if (!layer_.isEmpty()) return layer_;
  // Centre marks and hidden edges are kept apart from the visible ones, so that a CAD
  // program counts, shows and hides each kind by its layer.
  if (DxfIsCentreType(type)) return QStringLiteral("CENTER");
  if (DxfIsHiddenType(type)) return QStringLiteral("HIDDEN");
  return QStringLiteral("DRAWING");
}

QPointF DxfPaintEngine::Out(const QPointF& page) const {
  return QPointF(page.x(), pageHeight_ - page.y());
}

bool DxfPaintEngine::begin(QPaintDevice*) {
  return true;
}

bool DxfPaintEngine::end() {
  return true;
}

QPaintEngine::Type DxfPaintEngine::type() const {
  return QPaintEngine::User;
}

void DxfPaintEngine::updateState(const QPaintEngineState& state) {
  const QPaintEngine::DirtyFlags dirty = state.state();
  transform_ = state.transform();
  pen_ = state.pen();
  brush_ = state.brush();
  if (dirty & QPaintEngine::DirtyClipPath) clip_ = transform_.map(state.clipPath());
  // A clip region is not followed, and it also clears a clip path set with it.
  if (dirty & QPaintEngine::DirtyClipRegion) clip_ = QPainterPath();
  // Clipping switched off: nothing is cut any more.
  if ((dirty & QPaintEngine::DirtyClipEnabled) && !state.isClipEnabled()) clip_ = QPainterPath();
}

QString DxfPaintEngine::lineType() {
  if (pen_.style() == Qt::NoPen || pen_.style() == Qt::SolidLine) return QStringLiteral("CONTINUOUS");
  const double width = std::max(pen_.widthF(), 0.001);
  const double unit = DxfScaleOf(transform_) * width;
  QList<double> pattern;
  const QList<qreal> dashes = pen_.dashPattern();
  for (int i = 0; i < dashes.size(); ++i) pattern << (i % 2 == 1 ? -dashes[i] * unit : dashes[i] * unit);
  const bool chain = DxfPenIsChain(pen_);
  qsizetype centres = 0;
  for (auto it = lineTypes_.constBegin(); it != lineTypes_.constEnd(); ++it) {
    if (it.value() == pattern && DxfIsCentreType(it.key()) == chain) return it.key();
    if (DxfIsCentreType(it.key())) ++centres;
  }
  // Centre lines and hidden edges go by the names CAD programs give them, so that they
  // draw and list them as such; a second pattern of either kind is numbered after it.
  const qsizetype same = chain ? centres : lineTypes_.size() - centres;
  const QString base = chain ? QStringLiteral("CENTER") : QStringLiteral("HIDDEN");
  const QString name = same == 0 ? base : QStringLiteral("%1%2").arg(base).arg(same + 1);
  lineTypes_.insert(name, pattern);
  return name;
}

void DxfPaintEngine::drawPath(const QPainterPath& path) {
  if (pen_.style() == Qt::NoPen) {
    if (brush_.style() == Qt::NoBrush || brush_.color() == QColor(Qt::white)) return;
  }
  const QPainterPath mapped = transform_.map(path);
  // Flattened at ten times the size, so curves get ten times finer segments.
  QList<QPolygonF> polygons = mapped.toSubpathPolygons(QTransform::fromScale(10, 10));
  for (QPolygonF& polygon : polygons) {
    for (QPointF& point : polygon) point /= 10;
  }
  // Strokes are cut against the clip as lines: an open stroke stays open and gains no
  // closing edge.
  if (!clip_.isEmpty()) {
    QList<QPolygonF> clipped;
    for (const QPolygonF& polygon : polygons) clipped << DxfClipPolygon(polygon, clip_);
    polygons = clipped;
  }
  const QString type = lineType();
  if (DxfPathIsCurved(path)) {
    // The points each subpath passes through exactly, for telling a circle from its
    // flattening: a stroke cut by a clip is left as it is.
    QList<QPolygonF> knots;
    if (clip_.isEmpty()) {
      for (int i = 0; i < mapped.elementCount(); ++i) {
        const QPainterPath::Element e = mapped.elementAt(i);
        if (e.isMoveTo()) {
          knots << QPolygonF{QPointF(e)};
        } else if (e.isLineTo() && !knots.isEmpty()) {
          knots.last() << QPointF(e);
        } else if (e.isCurveTo() && !knots.isEmpty() && i + 2 < mapped.elementCount()) {
          // A circle's quarter is a cubic whose middle lies on the circle, as do its ends.
          const QPointF p0 = knots.last().last(), c1 = QPointF(e), c2 = QPointF(mapped.elementAt(i + 1)),
                        p3 = QPointF(mapped.elementAt(i + 2));
          knots.last() << (p0 + 3 * c1 + 3 * c2 + p3) / 8 << p3;
          i += 2;
        }
      }
    }
    WriteCurved(polygons, knots.size() == polygons.size() ? knots : QList<QPolygonF>(), type);
  } else {
    WriteStraight(polygons, LayerOf(type), type);
  }
}

void DxfPaintEngine::WriteCurved(const QList<QPolygonF>& polygons, const QList<QPolygonF>& knots,
                                 const QString& type) {
  for (qsizetype at = 0; at < polygons.size(); ++at) {
    const QPolygonF& polygon = polygons[at];
    if (polygon.size() < 2) continue;
    // An edge that is a circle or an arc on the page is said as one, so that a CAD or
    // CAM program reads a hole as the circle it is, with its centre and radius.
    if (at < knots.size() && WriteRound(polygon, knots[at], type)) continue;
    entities_ +=
        QStringLiteral("0\nLWPOLYLINE\n100\nAcDbEntity\n8\n%1\n6\n%2\n100\nAcDbPolyline\n90\n%3\n70\n128\n")
            .arg(LayerOf(type), type, QString::number(polygon.size()));
    for (const QPointF& p : polygon) {
      const QPointF o = Out(p);
      entities_ += QStringLiteral("10\n%1\n20\n%2\n").arg(DxfFixed(o.x()), DxfFixed(o.y()));
    }
  }
}

bool DxfPaintEngine::WriteRound(const QPolygonF& polygon, const QPolygonF& knots, const QString& type) {
  if (polygon.size() < 5 || knots.size() < 3) return false;
  // The circle through the first knot, the middle one and the last (or, for a closed
  // run, the knots a third and two thirds along).
  const qsizetype n = polygon.size();
  const qsizetype k = knots.size();
  const bool closed = QLineF(polygon.first(), polygon.last()).length() < 1e-6;
  if (closed && k < 4) return false;
  const QPointF a = knots.first();
  const QPointF b = knots[closed ? k / 3 : k / 2];
  const QPointF c = knots[closed ? 2 * k / 3 : k - 1];
  const double d = 2 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
  if (std::abs(d) < 1e-12) return false;
  const double a2 = a.x() * a.x() + a.y() * a.y();
  const double b2 = b.x() * b.x() + b.y() * b.y();
  const double c2 = c.x() * c.x() + c.y() * c.y();
  const QPointF centre((a2 * (b.y() - c.y()) + b2 * (c.y() - a.y()) + c2 * (a.y() - b.y())) / d,
                       (a2 * (c.x() - b.x()) + b2 * (a.x() - c.x()) + c2 * (b.x() - a.x())) / d);
  const double radius = QLineF(centre, a).length();
  if (!(radius > 1e-6)) return false;
  for (const QPointF& knot : knots)
    if (std::abs(QLineF(centre, knot).length() - radius) > 1e-6 * std::max(1.0, radius)) return false;
  // Every point and every chord's middle on the circle within the flattening's error, and
  // the run turning one way only: anything else is some other curve.
  const double tolerance = std::max(1e-3, radius * 2e-3);
  double turned = 0;
  for (qsizetype i = 0; i < n; ++i) {
    if (std::abs(QLineF(centre, polygon[i]).length() - radius) > tolerance) return false;
    if (i == 0) continue;
    const QPointF u = polygon[i - 1] - centre;
    const QPointF v = polygon[i] - centre;
    const double step = std::atan2(u.x() * v.y() - u.y() * v.x(), u.x() * v.x() + u.y() * v.y());
    if (std::abs(step) > M_PI / 4) return false;
    if (turned != 0 && (step > 0) != (turned > 0) && std::abs(step) > 1e-12) return false;
    turned += step;
  }
  const QPointF o = Out(centre);
  if (closed && std::abs(std::abs(turned) - 2 * M_PI) < 1e-3) {
    entities_ += QStringLiteral("0\nCIRCLE\n100\nAcDbEntity\n8\n%1\n6\n%2\n100\nAcDbCircle\n10\n%3\n20\n%4\n40\n%5\n")
                  .arg(LayerOf(type), type, DxfFixed(o.x()), DxfFixed(o.y()), DxfFixed(radius));
    return true;
  }
  if (closed || std::abs(turned) >= 2 * M_PI) return false;
  // The page's y runs down, so a run that turns clockwise on the page turns anticlockwise
  // in the file, where an arc runs anticlockwise from its start angle to its end.
  const auto degrees = [&centre](const QPointF& p) {
    double at = std::atan2(-(p.y() - centre.y()), p.x() - centre.x()) * 180 / M_PI;
    if (at < 0) at += 360;
    return at;
  };
  const bool anticlockwise = turned < 0;
  const double from = degrees(anticlockwise ? polygon.first() : polygon.last());
  const double to = degrees(anticlockwise ? polygon.last() : polygon.first());
  entities_ += QStringLiteral(
                "0\nARC\n100\nAcDbEntity\n8\n%1\n6\n%2\n100\nAcDbCircle\n10\n%3\n20\n%4\n40\n%5\n"
                "100\nAcDbArc\n50\n%6\n51\n%7\n")
                .arg(LayerOf(type), type, DxfFixed(o.x()), DxfFixed(o.y()), DxfFixed(radius), DxfFixed(from),
                     DxfFixed(to));
  return true;
}

void DxfPaintEngine::WriteStraight(const QList<QPolygonF>& polygons, const QString& layer, const QString& type) {
  for (const QPolygonF& polygon : polygons) {
    for (int i = 0; i + 1 < polygon.size(); ++i) {
      const QPointF a = polygon[i];
      const QPointF b = polygon[i + 1];
      if (QLineF(a, b).length() < 1e-7) continue;
      const QPointF from = Out(a);
      const QPointF to = Out(b);
      entities_ += QStringLiteral("0\nLINE\n100\nAcDbEntity\n8\n%1\n6\n%2\n100\nAcDbLine\n10\n%3\n20\n%4\n11\n%5\n21\n%6\n")
                    .arg(layer, type, DxfFixed(from.x()), DxfFixed(from.y()), DxfFixed(to.x()), DxfFixed(to.y()));
    }
  }
}

void DxfPaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
  if (count <= 0) return;
  QPainterPath path(points[0]);
  for (int i = 1; i < count; ++i) path.lineTo(points[i]);
  if (mode != QPaintEngine::PolylineMode) path.closeSubpath();
  drawPath(path);
}

void DxfPaintEngine::drawEllipse(const QRectF& rect) {
  const QPointF c = transform_.map(rect.center());
  const QPointF a = transform_.map(QPointF(rect.right(), rect.center().y())) - c;
  const QPointF b = transform_.map(QPointF(rect.center().x(), rect.bottom())) - c;
  const double rx = std::hypot(a.x(), a.y());
  const double ry = std::hypot(b.x(), b.y());
  if (rx < 1e-9 || ry < 1e-9) return;
  // An ellipse the painter neither strokes nor fills visibly is not there: the SVG
  // renderer paints every shape once for its fill and once for its outline, and an
  // unfilled circle would otherwise be written twice.
  if (pen_.style() == Qt::NoPen && (brush_.style() == Qt::NoBrush || brush_.color() == QColor(Qt::white))) return;
  const QString type = lineType();
  const QPointF o = Out(c);
  if (std::abs(rx - ry) < 1e-6) {
    entities_ +=
        QStringLiteral("0\nCIRCLE\n100\nAcDbEntity\n8\n%1\n6\n%2\n100\nAcDbCircle\n10\n%3\n20\n%4\n40\n%5\n")
            .arg(LayerOf(type), type, DxfFixed(o.x()), DxfFixed(o.y()), DxfFixed(rx));
    return;
  }
  const QPointF major = ry <= rx ? a : b;
  const double ratio = std::min(rx, ry) / std::max(rx, ry);
  entities_ +=
      QStringLiteral(
          "0\nELLIPSE\n100\nAcDbEntity\n8\n%1\n6\n%2\n100\nAcDbEllipse\n10\n%3\n20\n%4\n11\n%5\n21\n%6\n"
          "40\n%7\n41\n0\n42\n6.283185307180\n")
          .arg(LayerOf(type), type, DxfFixed(o.x()), DxfFixed(o.y()), DxfFixed(major.x()),
               DxfFixed(-major.y()), DxfFixed(ratio, 9));
}

void DxfPaintEngine::drawPixmap(const QRectF&, const QPixmap&, const QRectF&) {
  raster_ = true;
}

void DxfPaintEngine::drawTextItem(const QPointF& point, const QTextItem& item) {
  const QPointF q = transform_.map(point);
  QString text = item.text();
  for (QChar& ch : text) {
    if (ch == u'\n' || ch == u'\r' || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator) ch = u' ';
  }
  // A font given in points has no pixel size; it is taken at the size it resolves to
  // on this 96 dpi device.
  const QFont font = item.font();
  const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
  double height = pixels * DxfScaleOf(transform_);
  if (!(height > 0.5)) height = 0.5;
  const QPointF at = Out(q);
  // Every word goes on ANNOTATION, whichever layer holds the lines round it (the frame's,
  // a dimension's): a CAD program shows, hides and restyles a drawing's words as one.
  entities_ +=
      QStringLiteral("0\nTEXT\n100\nAcDbEntity\n8\nANNOTATION\n100\nAcDbText\n10\n%1\n20\n%2\n40\n%3\n1\n%4\n50\n0\n")
          .arg(DxfFixed(at.x()), DxfFixed(at.y()), DxfFixed(height), text);
}

QByteArray DxfPaintEngine::FileText() const {
  // The HIDDEN and CENTER layers are drawn in their own line types in every file, so an
  // edge a person moves onto one of them in a CAD program looks like its kind even where
  // this drawing has none; a kind not drawn is declared with the engine's own pattern
  // for it on the page, in millimetres.
  QMap<QString, QList<double>> lineTypes = lineTypes_;
  if (!lineTypes.contains(QStringLiteral("HIDDEN"))) lineTypes.insert(QStringLiteral("HIDDEN"), {2.0, -1.0});
  if (!lineTypes.contains(QStringLiteral("CENTER")))
    lineTypes.insert(QStringLiteral("CENTER"), {6.0, -1.0, 1.0, -1.0});
  // CONTINUOUS is declared too: entities and layers name it, and a strict reader wants
  // every line type it meets in the table.
  QString tables = QStringLiteral("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n5\nF0000\n100\nAcDbSymbolTable\n70\n%1\n")
                       .arg(lineTypes.size() + 1);
  tables += QStringLiteral(
      "0\nLTYPE\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nCONTINUOUS\n70\n0\n"
      "3\nSolid line\n72\n65\n73\n0\n40\n0.000000\n");
  for (auto it = lineTypes.constBegin(); it != lineTypes.constEnd(); ++it) {
    double length = 0;
    for (double element : it.value()) length += std::abs(element);
    tables += QStringLiteral(
                  "0\nLTYPE\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\n%1\n70\n0\n"
                  "3\n%2\n72\n65\n73\n%3\n40\n%4\n")
                  .arg(it.key(),
                       DxfIsCentreType(it.key()) ? QStringLiteral("Centre line") : QStringLiteral("Hidden line"),
                       QString::number(it.value().size()), DxfFixed(length));
    for (double element : it.value()) tables += QStringLiteral("49\n%1\n74\n0\n").arg(DxfFixed(element));
  }
  tables += QStringLiteral("0\nENDTAB\n");
  // The layers, each drawn by default in the line type of its kind, so that an entity
  // moved onto HIDDEN or CENTER in a CAD program takes its look.
  QStringList declared;
  for (const char* layer : kDxfLayers) {
    const QString name = QString::fromLatin1(layer);
    if (declared.size() < kDxfLayersAlways || entities_.contains(QStringLiteral("\n8\n%1\n").arg(name)))
      declared << name;
  }
  tables += QStringLiteral("0\nTABLE\n2\nLAYER\n5\nF0001\n100\nAcDbSymbolTable\n70\n%1\n").arg(declared.size());
  for (const QString& name : declared) {
    const QString type = name == QLatin1String("HIDDEN") || name == QLatin1String("CENTER")
                             ? name
                             : QStringLiteral("CONTINUOUS");
    tables += QStringLiteral(
                  "0\nLAYER\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n%1\n70\n0\n62\n7\n6\n%2\n")
                  .arg(name, type);
  }
  tables += QStringLiteral("0\nENDTAB\n0\nENDSEC\n");
  return (QString::fromLatin1(kDxfHeader) + tables + entities_ + QStringLiteral("0\nENDSEC\n0\nEOF\n")).toUtf8();
}

// ---- DxfDevice ----

DxfDevice::DxfDevice(double widthMm, double heightMm)
    : engine_(std::make_unique<DxfPaintEngine>(heightMm)),
      width_(static_cast<int>(std::lround(widthMm))),
      height_(static_cast<int>(std::lround(heightMm))) {}

DxfDevice::~DxfDevice() = default;

QPaintEngine* DxfDevice::paintEngine() const {
  return engine_.get();
}

int DxfDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth:
    case PdmWidthMM:
      return width_;
    case PdmHeight:
    case PdmHeightMM:
      return height_;
    case PdmNumColors:
      return 0;
    case PdmDepth:
      return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return 96;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return 65536;
    default:
      return 0;
  }
}

bool DrawingAsDxf(QSvgRenderer& renderer, double widthMm, double heightMm, QByteArray& bytes, QString& why) {
  return DrawingAsDxf([&renderer](QPainter& painter, const QRectF& page) { renderer.render(&painter, page); }, widthMm,
                      heightMm, bytes, why);
}

bool DrawingAsDxf(const std::function<void(QPainter&, const QRectF&)>& paint, double widthMm, double heightMm,
                  QByteArray& bytes, QString& why) {
  DxfDevice device(widthMm, heightMm);
  {
    QPainter painter(&device);
    paint(painter, QRectF(0, 0, widthMm, heightMm));
    painter.end();
  }
  if (device.Engine().Raster()) {
    why = QStringLiteral("This drawing contains a raster image; DXF export requires vector geometry.");
    return false;
  }
  bytes = device.Engine().FileText();
  return true;
}

namespace {

// A document of the group alone: the elements round it, each with its attributes and its
// definitions but none of its other children, and the group whole inside them. Built
// afresh rather than cut from a copy, so that a drawing of many lines is not copied once a
// dimension.
QByteArray DxfGroupAlone(const QDomElement& group) {
  QList<QDomElement> chain;
  for (QDomNode up = group.parentNode(); up.isElement(); up = up.parentNode()) chain.prepend(up.toElement());
  // A document made without content stays null until a node is made in it, so the first
  // element goes in through the document itself.
  QDomDocument alone;
  QDomNode into;
  const auto append = [&alone, &into](const QDomNode& node) {
    if (into.isNull())
      alone.appendChild(node);
    else
      into.appendChild(node);
  };
  for (const QDomElement& outer : chain) {
    QDomElement copy = alone.importNode(outer, false).toElement();
    for (QDomElement child = outer.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
      if (child.tagName() == QLatin1String("defs") || child.tagName() == QLatin1String("style"))
        copy.appendChild(alone.importNode(child, true));
    }
    append(copy);
    into = copy;
  }
  append(alone.importNode(group, true));
  return alone.toByteArray(-1);
}

// The group elements of the document whose id is named, in document order.
QList<QDomElement> DxfGroupsNamed(const QDomDocument& document, const QString& id) {
  QList<QDomElement> found;
  const QDomNodeList groups = document.elementsByTagName(QStringLiteral("g"));
  for (int i = 0; i < groups.size(); ++i) {
    const QDomElement group = groups.at(i).toElement();
    if (group.attribute(QStringLiteral("id")) == id) found << group;
  }
  return found;
}

}  // namespace

QStringList ViewGroupIds(const QStringList& viewNames) {
  QStringList ids;
  for (const QString& name : viewNames) ids << QStringLiteral("view-%1").arg(QString(name).replace(u' ', u'-'));
  return ids;
}

bool SplitSvgGroups(const QByteArray& svg, const QStringList& ids, QByteArray& rest,
                    QList<QByteArray>& alone) {
  QDomDocument document;
  if (!document.setContent(svg, false)) return false;
  alone.clear();
  for (const QString& id : ids) {
    const QList<QDomElement> named = DxfGroupsNamed(document, id);
    if (!named.isEmpty()) alone << DxfGroupAlone(named.first());
  }
  for (const QString& id : ids) {
    for (QDomElement group : DxfGroupsNamed(document, id)) group.parentNode().removeChild(group);
  }
  rest = document.toByteArray(-1);
  return true;
}

bool DimensionedDrawingAsDxf(const QByteArray& svg, const QStringList& dimensionIds,
                             const std::function<void(const QByteArray&, QPainter&, const QRectF&)>& paint,
                             double widthMm, double heightMm, QByteArray& bytes, QString& why,
                             const QStringList& viewIds) {
  QByteArray rest = svg;
  QList<QByteArray> views;
  if (!viewIds.isEmpty() && !SplitSvgGroups(svg, viewIds, rest, views)) {
    rest = svg;
    views.clear();
  }
  const QByteArray sheet = rest;
  QList<QByteArray> alone;
  if (dimensionIds.isEmpty() || !SplitSvgGroups(sheet, dimensionIds, rest, alone)) {
    rest = sheet;
    alone.clear();
  }
  // Only a sheet whose views came apart from it is known to be the sheet's own; any
  // other page is written on the layers of its kinds, as it is drawn.
  const QString sheetLayer = views.isEmpty() ? QString() : QStringLiteral("FRAME");
  return DrawingAsDxf(
      [&](QPainter& painter, const QRectF& page) {
        auto* engine = static_cast<DxfPaintEngine*>(painter.paintEngine());
        // The views first, so that their hidden edges and centre lines take the plain
        // names of their line types, HIDDEN and CENTER, before the sheet's own marks.
        for (const QByteArray& view : views) paint(view, painter, page);
        engine->SetLayer(sheetLayer);
        paint(rest, painter, page);
        engine->SetLayer(QString());
        for (const QByteArray& group : alone) {
          engine->SetLayer(QStringLiteral("DIMENSIONS"));
          paint(group, painter, page);
          engine->SetLayer(QString());
        }
      },
      widthMm, heightMm, bytes, why);
}
