// The painter pass over the frame: kernel vertex markers, the measurement, the
// orientation triad, the other overlays in their fixed order, the names of parts drawn
// as boxes; and the datums.

#include "viewport/ViewportWidget.h"

#include "viewport/MeasureLabels.h"

#include "geometry/Pick.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Paints the two-dimensional layer over the rendered view: projected datums, the current
// measurement, the axis triad and text labels. PaintLabels runs the pass, and its order decides
// what covers what, since later drawing lies on top. World points are projected to pixels first,
// and a point that cannot be projected drops its mark or a piece of it. Lines and shapes take
// millimetre sizes from the model or fixed pixel sizes on screen, and label boxes are measured
// with the painter's own font. The setters only store state and ask for a repaint.
const QColor kDatumInk(141, 158, 203);
const QColor kLineBlue("#66b5ff");
const QColor kDotBlue("#0070e0");
const QColor kBoxFill("#181818");
const QColor kHalo(21, 21, 21);

// Narrows to float, the precision in which the drawing arithmetic here is done.
Vec3 V(const std::array<double, 3>& a) {
  return {float(a[0]), float(a[1]), float(a[2])};
}

// Missing or non-numeric entries read as 0, so an absent array gives the origin and not an error.
Vec3 Triple(const QJsonValue& value) {
  const QJsonArray array = value.toArray();
  return {float(array.at(0).toDouble()), float(array.at(1).toDouble()), float(array.at(2).toDouble())};
}

void LabelBoxIn(QPainter& painter, const QRectF& box, const QString& text) {
  // The painter's state is put back afterwards, as callers go on drawing with the line pen and dot
  // brush they had set.
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(kBoxFill);
  painter.drawRect(box);
  painter.setPen(QColor("#ffffff"));
  painter.drawText(box, Qt::AlignCenter, text);
  painter.restore();
}

void LabelBox(QPainter& painter, const QPointF& centre, const QString& text) {
  LabelBoxIn(painter, LabelRect(QFontMetricsF(painter.font(), painter.device()), centre, text), text);
}

// Two strokes with the tip at p, opening towards q, 9 pixels along and 3 to each side. From (0,0)
// towards (100,0) they end at (9,-3) and (9,3). Points less than a pixel apart give no direction
// to divide by, so nothing is drawn.
void Arrowhead(QPainter& painter, const QPointF& p, const QPointF& q) {
  const QPointF d = q - p;
  const double length = std::hypot(d.x(), d.y());
  if (length < 1) return;
  const QPointF u = d / length;
  const QPointF n(-u.y(), u.x());
  painter.drawLine(p, p + 9 * u - 3 * n);
  painter.drawLine(p, p + 9 * u + 3 * n);
}

}  // namespace

QRectF LabelRect(const QFontMetricsF& metrics, const QPointF& centre, const QString& text) {
  const QRectF bounds = metrics.boundingRect(text);
  // Sizes are rounded up before the margins are added, so text is never cut: 20.4 by 11 gives a
  // box of 33 by 19, with 6 pixels at each side and 4 above and below.
  const double w = std::ceil(bounds.width()) + 12, h = std::ceil(bounds.height()) + 8;
  return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
}

// Only places the three boxes and draws nothing. The value sits on the middle of the shifted line
// and does not move; the letters give way to it.
DistanceLabels PlaceDistanceLabels(const QFontMetricsF& metrics, const QPointF& a, const QPointF& b,
                                   const QPointF& offset, const QString& value) {
  const double gap = 4;
  DistanceLabels l;
  l.value = LabelRect(metrics, (a + b) / 2 + offset, value);
  l.a = LabelRect(metrics, a + QPointF(-12, -12), QStringLiteral("A"));
  l.b = LabelRect(metrics, b + QPointF(12, -12), QStringLiteral("B"));
  // "A" goes to the left of what it would cover, "B" to the right.
  if (l.a.intersects(l.value)) l.a.moveRight(l.value.left() - gap);
  // A box is shifted whole and keeps its size: with the value box ending at x 160, "B" then starts
  // at 164.
  if (l.b.intersects(l.value)) l.b.moveLeft(l.value.right() + gap);
  // Tested last, because "A" may have moved by now. "B" goes beyond whichever of the other two
  // reaches further right, so clearing "A" does not put it back on the value.
  if (l.b.intersects(l.a)) l.b.moveLeft(std::max(l.a.right(), l.value.right()) + gap);
  return l;
}

// ---- datums ----

void ViewportWidget::SetDatums(const QJsonArray& list) {
  datums = list;
  update();
}

// Datums are scaled by the first part alone. A box of 30 by 40 by 0 has a diagonal of 50, its half
// is 25, and 0.6 of that gives 15 mm. Tiny parts get at least 10, and without a mesh in front the
// size is a flat 30.
float ViewportWidget::DatumSizeMm() const {
  if (parts.empty() || !parts.front().fromMesh) return 30;
  const Mesh& mesh = Holder(parts.front()).mesh;
  const float half = (mesh.boxMax - mesh.boxMin).length() / 2;
  return std::max(0.6f * half, 10.0f);
}

void ViewportWidget::DrawDatums(QPainter& painter) {
  if (datums.isEmpty()) return;
  const float s = DatumSizeMm();
  QPen pen(kDatumInk, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  painter.setPen(pen);
  painter.setRenderHint(QPainter::Antialiasing, true);
  // False means that the point has no pixel in this view; each kind of datum decides what it then
  // leaves out.
  auto pixel = [this](const Vec3& p, QPointF& out) {
    float x = 0, y = 0;
    if (!PixelOfWorld(p, x, y)) return false;
    out = QPointF(x, y);
    return true;
  };
  for (const QJsonValue& value : datums) {
    const QJsonObject datum = value.toObject();
    const QString kind = datum.value(QLatin1String("kind")).toString();
    QPointF anchor;
    bool drawn = false;
    if (kind == QLatin1String("plane")) {
      const QJsonObject frame = datum.value(QLatin1String("frame")).toObject();
      const Vec3 o = Triple(frame.value(QLatin1String("originMm")));
      const Vec3 x = Triple(frame.value(QLatin1String("xAxisMm")));
      const Vec3 y = Triple(frame.value(QLatin1String("yAxisMm")));
      const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      QPolygonF polygon;
      for (const auto& c : corners) {
        QPointF p;
        // One corner without a pixel ends the loop, and the count of 4 below then fails. A plane
        // is drawn whole or not at all, never as a triangle.
        if (!pixel(o + x * (c[0] * s) + y * (c[1] * s), p)) break;
        polygon << p;
      }
      if (polygon.size() == 4) {
        QColor fill = kDatumInk;
        fill.setAlpha(40);
        painter.setBrush(fill);
        painter.drawPolygon(polygon);
        // The fill is taken off again so that it stays with this polygon and does not reach what
        // is drawn next.
        painter.setBrush(Qt::NoBrush);
        // The name goes to the corner at minus x and plus y of the datum's own frame, wherever
        // that lands on screen.
        anchor = polygon[3];
        drawn = true;
      }
    } else if (kind == QLatin1String("axis")) {
      const Vec3 o = Triple(datum.value(QLatin1String("originMm")));
      const Vec3 d = Triple(datum.value(QLatin1String("direction")));
      QPointF a, b;
      // The line reaches 1.5 sizes to each side of the origin, so with a unit direction and a size
      // of 10 it is 30 mm long. Both ends need a pixel.
      if (pixel(o - d * (1.5f * s), a) && pixel(o + d * (1.5f * s), b)) {
        painter.drawLine(a, b);
        anchor = b;
        drawn = true;
      }
    } else if (kind == QLatin1String("cs")) {
      const QJsonObject frame = datum.value(QLatin1String("frame")).toObject();
      const Vec3 o = Triple(frame.value(QLatin1String("originMm")));
      const Vec3 x = Triple(frame.value(QLatin1String("xAxisMm")));
      const Vec3 y = Triple(frame.value(QLatin1String("yAxisMm")));
      QPointF origin;
      if (pixel(o, origin)) {
        // The third axis is not stored but is the cross product of the first two, which makes the
        // system right-handed.
        const Vec3 ends[3] = {o + x * s, o + y * s, o + x.cross(y) * s};
        const char* letters[3] = {"X", "Y", "Z"};
        for (int k = 0; k < 3; ++k) {
          QPointF end;
          // An axis whose end has no pixel is passed over alone; the others and the name still
          // appear.
          if (!pixel(ends[k], end)) continue;
          painter.drawLine(origin, end);
          painter.drawText(QPointF(end.x() + 3, end.y() - 3), QString::fromLatin1(letters[k]));
        }
        anchor = origin;
        drawn = true;
      }
    } else if (kind == QLatin1String("point")) {
      QPointF p;
      if (pixel(Triple(datum.value(QLatin1String("atMm"))), p)) {
        painter.drawLine(QPointF(p.x() - 5, p.y()), QPointF(p.x() + 5, p.y()));
        painter.drawLine(QPointF(p.x(), p.y() - 5), QPointF(p.x(), p.y() + 5));
        // Offset here and again where the name is drawn, so a point's name starts 10 pixels right
        // of the cross and 10 above it.
        anchor = QPointF(p.x() + 6, p.y() - 6);
        drawn = true;
      }
    }
    // The name is drawn only beside a datum that was itself drawn; otherwise the anchor would
    // still be the corner of the view.
    if (drawn)
      painter.drawText(QPointF(anchor.x() + 4, anchor.y() - 4), datum.value(QLatin1String("name")).toString());
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
}

// ---- measurement ----

void ViewportWidget::ShowMeasurement(const PartMeasured& measured) {
  measurement = measured;
  measurementShown = true;
  update();
}

void ViewportWidget::ClearMeasurement() {
  // Just the flag is lowered. The stored figures stay but are not painted, because PaintLabels
  // asks the flag first.
  measurementShown = false;
  update();
}

// Chooses the drawing by the kind of measurement and what it carries. A kind not named here, or
// one without the points it needs, paints nothing.
void ViewportWidget::PaintMeasurement(QPainter& painter) const {
  auto pixel = [this](const Vec3& p, QPointF& out) { return PixelForGround(p, out); };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(kLineBlue, 1.5));
  painter.setBrush(kDotBlue);
  const QString value = MeasuredValueText(measurement);
  if (measurement.what == QLatin1String("distance")) {
    QPointF a, b;
    if (measurement.hasNearest && pixel(V(measurement.nearestMm[0]), a) && pixel(V(measurement.nearestMm[1]), b)) {
      const QPointF d = b - a;
      const double length = std::hypot(d.x(), d.y());
      // The dimension line is moved 28 pixels at right angles to the measured one: for b 100
      // pixels right of a the offset is (0, 28), which is below. Points on nearly the same pixel
      // have no direction, so the offset is straight up.
      const QPointF o = length > 1 ? 28 * QPointF(-d.y(), d.x()) / length : QPointF(0, -28);
      painter.drawEllipse(a, 4.0, 4.0);
      painter.drawEllipse(b, 4.0, 4.0);
      // The extension lines go 1.2 times as far as the offset, 33.6 pixels, so they run a little
      // past the dimension line.
      painter.drawLine(a, a + 1.2 * o);
      painter.drawLine(b, b + 1.2 * o);
      painter.drawLine(a + o, b + o);
      Arrowhead(painter, a + o, b + o);
      Arrowhead(painter, b + o, a + o);
      const DistanceLabels labels =
          PlaceDistanceLabels(QFontMetricsF(painter.font(), painter.device()), a, b, o, value);
      LabelBoxIn(painter, labels.a, QStringLiteral("A"));
      LabelBoxIn(painter, labels.b, QStringLiteral("B"));
      LabelBoxIn(painter, labels.value, value);
    }
  } else if ((measurement.what == QLatin1String("radius") || measurement.what == QLatin1String("diameter")) &&
             !measurement.subshapes.isEmpty()) {
    const PartSubshape& s = measurement.subshapes.front();
    if (s.hasCurveCentre) {
      const Vec3 c = s.hasAxis ? V(s.curveCentreMm) : V(s.centreMm);
      Vec3 axis = s.hasAxis ? V(s.axis) : Vec3{0, 0, 1};
      // A helper direction that is not parallel to the axis is needed, or the cross product would
      // vanish. For an axis along Z it is Y, which puts the rim point at minus X from the centre.
      const Vec3 side = std::fabs(axis.z) >= 0.9f ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
      const Vec3 r = axis.cross(side).normalized();
      const float radius = float(s.radiusMm);
      QPointF centre, rim;
      if (pixel(c, centre) && pixel(c + r * radius, rim)) {
        painter.drawEllipse(centre, 3.0, 3.0);
        painter.drawLine(centre, rim);
        Arrowhead(painter, rim, centre);
        const bool diameter = measurement.what == QLatin1String("diameter");
        QPointF far;
        // A diameter is the radius drawing with the line carried on through the centre to the
        // opposite rim, where it gets a second arrowhead.
        if (diameter && pixel(c - r * radius, far)) {
          painter.drawLine(far, rim);
          Arrowhead(painter, far, rim);
        }
        LabelBox(painter, rim + QPointF(40, -18),
                 (diameter ? QStringLiteral("\u00D8 ") : QStringLiteral("R ")) + value);
      }
    }
  } else if (measurement.what == QLatin1String("angle") && measurement.subshapes.size() == 2) {
    const PartSubshape& A = measurement.subshapes[0];
    const PartSubshape& B = measurement.subshapes[1];
    const Vec3 cA = V(A.centreMm), cB = V(B.centreMm);
    const Vec3 nA = V(A.axis), nB = V(B.axis);
    // The arc's corner starts as the point midway between the centres and is kept when the two
    // shapes are not both edges, or are edges running parallel.
    Vec3 q = (cA + cB) * 0.5f;
    const float dotAB = nA.dot(nB);
    // For unit axes this term is the squared sine of the angle between them and is the divisor
    // below, so nearly parallel edges must not come in.
    if (A.kind == QLatin1String("edge") && B.kind == QLatin1String("edge") && 1 - dotAB * dotAB > 0.000001f) {
      const Vec3 w = cB - cA;
      // Gives the point on the first edge's line nearest to the second's, which is their crossing
      // when they meet. With A at the origin along X and B at (10,5,0) along Y, s is 10 and the
      // corner is (10,0,0).
      const float s = (w.dot(nA) - w.dot(nB) * dotAB) / (1 - dotAB * dotAB);
      q = cA + nA * s;
    }
    // Each direction is turned to point from the corner towards its own shape, so the arc opens on
    // the side where the shapes lie.
    Vec3 dA = (cA - q).dot(nA) < 0 ? -nA : nA;
    Vec3 dB = (cB - q).dot(nB) < 0 ? -nB : nB;
    // Clamped because rounding can push the product of two unit vectors just past 1, where acos
    // gives no number.
    const double between = std::acos(std::clamp(double(dA.dot(dB)), -1.0, 1.0)) * 180 / M_PI;
    // If turning the directions changed the angle, the stored ones are used again: with 60
    // measured and 120 between the turned ones, the drawn arc would contradict its label.
    if (std::fabs(between - measurement.value) > 0.001) {
      dA = nA;
      dB = nB;
    }
    Vec3 normal = dA.cross(dB).normalized();
    if (dA.cross(dB).length() < 0.00001f)
      normal = dA.cross(dA.z >= 0.9f ? Vec3{1, 0, 0} : Vec3{0, 0, 1}).normalized();
    // Lies in the plane of the angle, at right angles to dA and on dB's side, so turning from dA
    // towards it by the measured angle ends on dB.
    const Vec3 e2 = normal.cross(dA).normalized();
    // The radius follows the distance between the centres: 100 mm apart gives 30 mm, and anything
    // under about 33 mm apart gets the minimum of 10.
    const float rho = std::max(0.3f * (cA - cB).length(), 10.0f);
    QPointF qPixel;
    if (pixel(q, qPixel)) {
      const double theta = measurement.value * M_PI / 180;
      bool any = false;
      QPointF first, last, previous;
      bool hasPrevious = false;
      // 48 steps take 49 points, both ends included; for 90 degrees each step is 1.875 degrees.
      for (int i = 0; i <= 48; ++i) {
        const double a = i * theta / 48;
        const Vec3 p = q + (dA * float(std::cos(a)) + e2 * float(std::sin(a))) * rho;
        QPointF px;
        // A point without a pixel is left out, and the next good one is joined to the last good
        // one before it.
        if (!pixel(p, px)) continue;
        if (hasPrevious) painter.drawLine(previous, px);
        previous = px;
        hasPrevious = true;
        if (!any) first = px;
        last = px;
        any = true;
      }
      if (any) {
        // The two legs go to the first and last points that had a pixel, which are the arc's true
        // ends when the whole arc could be projected.
        painter.drawLine(qPixel, first);
        painter.drawLine(qPixel, last);
        Arrowhead(painter, first, last);
        Arrowhead(painter, last, first);
        LabelBox(painter, last + QPointF(35, -15), value);
      }
    }
  }
  painter.restore();
}

// ---- the triad and the pass ----

void ViewportWidget::PaintTriad(QPainter& painter) const {
  const QPointF centre = TriadCentre(height());
  QFont font = painter.font();
  font.setPointSize(11);
  // Set before the save below, so this font is still on the painter after the restore and is what
  // the overlays after the triad start with.
  painter.setFont(font);
  painter.setRenderHint(QPainter::Antialiasing, true);
  QFont letters = font;
  letters.setPixelSize(11);
  letters.setWeight(QFont::Weight(500));
  const Mat4 view = camera.ViewMatrix();
  const QColor colours[3] = {QColor(217, 38, 38), QColor(38, 191, 38), QColor(38, 89, 242)};
  const char* names[3] = {"X", "Y", "Z"};
  painter.save();
  painter.setFont(letters);
  for (int k = 0; k < 3; ++k) {
    // The axis's components along the view's first two rows (column-major storage).
    const float sx = view.m[k * 4 + 0];
    const float sy = view.m[k * 4 + 1];
    painter.setPen(QPen(colours[k], 2));
    // The second component is negated because the widget's y grows downward. An axis pointing at
    // the viewer has hardly any share in the two rows and shrinks to the centre dot.
    painter.drawLine(centre, centre + 29 * QPointF(sx, -sy));
    const QPointF at = centre + 33 * QPointF(sx, -sy);
    HaloText(painter, QRectF(at.x() - 7, at.y() - 7, 14, 14), Qt::AlignCenter, QString::fromLatin1(names[k]),
             colours[k]);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(192, 192, 192));
  painter.drawEllipse(centre, 1.5, 1.5);
  painter.restore();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setFont(font);
}

void ViewportWidget::PaintLabels(QPainter& painter) {
  QList<int> boxed;
  for (size_t i = 0; i < parts.size(); ++i) {
    const ViewportPart& part = parts[i];
    // Parts known only by their box are gathered now, but their names are drawn at the very end,
    // over the other overlays.
    if (part.hasBox && !part.fromMesh && !part.hidden && !part.layerHidden) boxed.append(int(i));
  }
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  if (pickFilter == int(PickFilter::Vertex) || litVertex > 0 || litVertexAlso > 0) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const PartSubshape& s : partEdges) {
      if (s.kind != QLatin1String("vertex")) continue;
      const bool lit = s.index == litVertex || s.index == litVertexAlso;
      // Outside vertex picking only the lit vertices are shown, so a vertex picked earlier stays
      // visible under another filter.
      if (!lit && pickFilter != int(PickFilter::Vertex)) continue;
      QPointF p;
      if (!VertexPixel(s.index, p)) continue;
      QColor fill("#b4b4b4");
      // The first lit vertex outranks the second, and both outrank the preselected one, so
      // hovering over a picked vertex does not change its colour.
      if (s.index == litVertex && litVertex > 0)
        fill = QColor("#0070e0");
      else if (s.index == litVertexAlso && litVertexAlso > 0)
        fill = QColor("#66b5ff");
      else if (s.index == preselectedVertex)
        fill = QColor("#ffffff");
      const bool big = lit || s.index == preselectedVertex;
      painter.setPen(QPen(QColor("#151515"), 1));
      painter.setBrush(fill);
      // Lit and preselected markers have a radius of 5 pixels and the rest 3, so they stand out by
      // size as well as by colour.
      const double r = big ? 5 : 3;
      painter.drawEllipse(p, r, r);
    }
    painter.restore();
  }
  if (measurementShown) PaintMeasurement(painter);
  PaintTriad(painter);
  // A band or region that has just begun is still a null rectangle, so nothing is drawn for it
  // before the pointer moves.
  if (!regionRect.isNull()) DrawRegion(painter);
  DrawDatums(painter);
  // The marks list holds what the last frame wrote: the glyph pass empties it first,
  // then glyphs, length and radius figures and angle figures are added in that order.
  DrawSketchGlyphs(painter);
  if (sketching) {
    if (showDimensions) {
      DrawSketchDimensions(painter);
      DrawAngleArcs(painter);
    }
    DrawSnapGlyph(painter);
  }
  // What the legend drew is what the labels after it keep off: nothing while it is not.
  if (FieldShown())
    DrawFieldLegend(painter);
  else
    legendInk.clear();
  DrawStudyMarks(painter);
  DrawStudyLoads(painter);
  // The min and max labels come last of the study's marks: a load arrow or a support
  // drawn over one would cut its figure.
  if (FieldShown()) DrawFieldMarks(painter);
  DrawToolpathMark(painter);
  for (int i : boxed) {
    const ViewportPart& part = parts[size_t(i)];
    // The name hangs on the middle of the box's top face, moved by the part's place: a box from 0
    // to 40 in x, placed at 100, is named at x 120.
    const Vec3 top{(part.boxMin.x + part.boxMax.x) / 2 + part.atMm.x, (part.boxMin.y + part.boxMax.y) / 2 + part.atMm.y,
                   part.boxMax.z + part.atMm.z};
    QPointF p;
    if (!PixelForGround(top, p)) continue;
    painter.setPen(QColor(255, 184, 0));
    painter.drawText(QPointF(p.x() + 6, p.y() - 6), QStringLiteral("%1  (no mesh)").arg(part.name));
  }
}

// Opens the painter, gives it the widget's look before any text is measured with its font, runs
// the pass and closes it, so the target is free again on return.
void ViewportWidget::DrawLabels() {
  QPainter painter(PaintTarget());
  TakeWidgetLook(painter);
  PaintLabels(painter);
  painter.end();
}
