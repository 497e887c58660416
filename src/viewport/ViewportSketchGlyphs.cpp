// The glyphs of a sketch's constraints and the arcs of its angle dimensions, drawn over
// the view, and the marks they leave for the frame: picking a glyph or a figure,
// finding a named glyph's pixel and listing what is drawn.

#include "viewport/ViewportWidget.h"

#include "common/Figures.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Trouble red wins over picked blue, and picked blue over the plain ink. The stale grey is used by
// the angle figures alone.
const QColor kGlyphInk(0xc0, 0xc0, 0xc0);
const QColor kGlyphPicked(0x00, 0x70, 0xe0);
const QColor kGlyphTrouble(0xef, 0x35, 0x35);
const QColor kGlyphBoxFill(0x2f, 0x2f, 0x2f);
const QColor kGlyphBoxBorder(0x38, 0x38, 0x38);
const QColor kGlyphDotOutline(0x15, 0x15, 0x15);
const QColor kGlyphStale(0xc8, 0xc8, 0xc8);

// The solution lists constraints by name, so one without a name can't be matched and never counts
// as in trouble.
bool GlyphInTrouble(const SketchConstraint& c, const SketchSolution& solution) {
  if (c.name.empty()) return false;
  const QString name = QString::fromStdString(c.name);
  return solution.conflicting.contains(name) || solution.redundant.contains(name) ||
         solution.partiallyRedundant.contains(name);
}

// Draws with whatever pen and brush the caller has set, so the brush must be off or the circles
// and the padlock body come out filled. Offsets stay within 5 pixels of the centre to fit the 14
// pixel box, and y grows downwards. A kind with no symbol here gets a small circle.
void DrawGlyphSymbol(QPainter& painter, const QString& kind, double x, double y) {
  auto line = [&](double x1, double y1, double x2, double y2) {
    painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
  };
  if (kind == QLatin1String("Horizontal")) {
    line(x - 4, y, x + 4, y);
  } else if (kind == QLatin1String("Vertical")) {
    line(x, y - 4, x, y + 4);
  } else if (kind == QLatin1String("Parallel")) {
    line(x - 4, y + 3, x - 1, y - 4);
    line(x + 1, y + 3, x + 4, y - 4);
  } else if (kind == QLatin1String("Perpendicular")) {
    line(x, y - 4, x, y + 3);
    line(x - 4, y + 3, x + 4, y + 3);
  } else if (kind == QLatin1String("Equal")) {
    line(x - 4, y - 2, x + 4, y - 2);
    line(x - 4, y + 2, x + 4, y + 2);
  } else if (kind == QLatin1String("Tangent")) {
    painter.drawEllipse(QPointF(x, y + 1.5), 2.8, 2.8);
    line(x - 5, y - 2.3, x + 5, y - 2.3);
  } else if (kind == QLatin1String("Block")) {
    // A padlock: the body and the upper half of its shackle.
    painter.drawRect(QRectF(x - 3.5, y - 0.5, 7, 5));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 180 *
    // 16 is the half turn over the top.
    painter.drawArc(QRectF(x - 2.5, y - 5, 5, 7), 0, 180 * 16);
  } else if (kind == QLatin1String("PointOnObject")) {
    painter.drawEllipse(QPointF(x, y - 1), 1.6, 1.6);
    line(x - 4, y + 3, x + 4, y + 3);
  } else if (kind == QLatin1String("Symmetric")) {
    line(x - 4, y - 3, x - 1, y);
    line(x - 1, y, x - 4, y + 3);
    line(x + 4, y - 3, x + 1, y);
    line(x + 1, y, x + 4, y + 3);
  } else {
    painter.drawEllipse(QPointF(x, y), 1.5, 1.5);
  }
}

}  // namespace

// Keeps each chord to 4 degrees or less, with at least 8 chords: a sweep of 90 gives 22.5, so 23
// steps, while 20 gives 5 and is raised to 8. The sign of the sweep doesn't matter.
int ViewportWidget::AngleArcSteps(double sweepDeg) {
  return std::max(8, int(std::ceil(std::fabs(sweepDeg) / 4)));
}

// Replaces the whole set of picked constraint indexes and repaints. Unlike a click in
// PickSketchMark, it emits no signal.
void ViewportWidget::SetSketchFiguresPicked(const QList<int>& picked) {
  sketchMarksPicked = picked;
  update();
}

void ViewportWidget::DrawSketchGlyphs(QPainter& painter) {
  // Cleared before the early return, so a closed sketch or hidden constraints leave no old glyph
  // to pick. DrawAngleArcs only appends, so it has to run after this method in a frame or its
  // marks are lost.
  sketchMarks.clear();
  if (!sketching || !showConstraints) return;
  const std::vector<SketchGlyph> glyphs = SketchGlyphsOf(sketch);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QList<QPointF> pointGlyphs;
  QString why;
  // A badge over a line or a circle of the sketch hides the very geometry it speaks of:
  // it goes to the first of its places that crosses none (the usual one first).
  std::vector<QLineF> ink;
  SketchInkIn(ink, nullptr);
  // The 18 pixel square tested is the 14 pixel box with 2 pixels to spare on each side, the same
  // area that later takes clicks. When every place crosses ink the first one is used anyway, so
  // the list must not be empty.
  const auto clearOfInk = [&ink](const std::vector<QPointF>& places) {
    for (const QPointF& place : places)
      if (!SketchInkCrosses(ink, QRectF(place.x() - 9, place.y() - 9, 18, 18))) return place;
    return places.front();
  };
  for (const SketchGlyph& glyph : glyphs) {
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (glyph.constraint < 0 || size_t(glyph.constraint) >= sketch.constraints.size()) continue;
    QPointF pixel;
    if (!SketchPixelFor(glyph.point, pixel, why)) continue;
    const SketchConstraint& c = sketch.constraints[size_t(glyph.constraint)];
    const bool trouble = GlyphInTrouble(c, sketchSolution);
    const bool picked = sketchMarksPicked.contains(glyph.constraint);
    // A picked glyph in trouble stays red; for a coincident dot the larger radius still shows the
    // pick.
    const QColor colour = trouble ? kGlyphTrouble : picked ? kGlyphPicked : kGlyphInk;
    SketchMark mark;
    mark.constraint = glyph.constraint;
    mark.kind = QString::fromStdString(glyph.kind);
    // This number is what SketchGlyphPixel searches by. For a point glyph with references -1 and 5
    // it becomes 5; a lone -1 is kept.
    if (!glyph.onPoint) {
      mark.entity = glyph.entity;
    } else if (c.refs.empty()) {
      mark.entity = 0;
    } else {
      // A glyph at a point stands by the entity there, not by the sketch origin.
      mark.entity = c.refs[0].entity == -1 && c.refs.size() > 1 ? c.refs[1].entity : c.refs[0].entity;
    }
    // The dot sits right on its point, with no box and no search for a free place. It isn't added
    // to pointGlyphs, so it doesn't push other badges aside.
    if (mark.kind == QLatin1String("Coincident")) {
      const double r = picked ? 4.5 : 3.5;
      painter.setPen(QPen(kGlyphDotOutline, 1));
      painter.setBrush(colour);
      painter.drawEllipse(pixel, r, r);
      painter.setBrush(Qt::NoBrush);
      mark.rect = QRectF(pixel.x() - 5, pixel.y() - 5, 10, 10);
      sketchMarks.append(mark);
      continue;
    }
    QPointF centre;
    const SketchEntity* entity = glyph.onPoint ? nullptr : sketch.Find(glyph.entity);
    QPointF from, to;
    if (glyph.onPoint) {
      // Starts up and to the right of the point, then moves 18 pixels right for each earlier badge
      // within 3 pixels of it: the third at one point starts at 11.2 + 36 = 47.2. The list holds
      // the points, not the final centres, so the count holds even when a badge was moved off the
      // ink.
      QPointF off(11.2, -11.2);
      for (const QPointF& earlier : pointGlyphs)
        if (std::hypot(earlier.x() - pixel.x(), earlier.y() - pixel.y()) < 3) off.rx() += 18;
      pointGlyphs.append(pixel);
      centre = clearOfInk({pixel + off, pixel + QPointF(off.x(), -off.y()), pixel + QPointF(-off.x(), off.y()),
                           pixel - off});
    } else if (entity && entity->kind == SketchEntityKind::Line && SketchPixelFor(entity->from, from, why) &&
               SketchPixelFor(entity->to, to, why) &&
               std::hypot(to.x() - from.x(), to.y() - from.y()) > 1e-6) {
      // The branch condition has ruled out a length near zero, so the division is sound. A line
      // seen end-on takes the last branch instead.
      const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
      const QPointF d = (to - from) / length;
      // The side is the same whichever way the line was drawn.
      QPointF e = d;
      // Turns e to point right, or up when the line is vertical on screen. A level line drawn
      // either way gives e = (1, 0) and side = (0, 1), so its badge is tried below first; a
      // vertical one gets it on the right.
      if (d.x() < -1e-9 || (std::fabs(d.x()) <= 1e-9 && d.y() > 0)) e = -d;
      // Slots follow d, not e, so they advance from the line's start to its end, one badge width
      // with its margins at a time.
      const QPointF along = pixel + d * (18.0 * glyph.slot);
      const QPointF side(-e.y(), e.x());
      centre = clearOfInk({along + side * 14.0, along - side * 14.0, along + side * 24.0, along - side * 24.0});
    } else {
      // Everything else is spread sideways by slot and tried above the point first, then further
      // above, then below.
      const double slide = 18.0 * glyph.slot;
      centre = clearOfInk({pixel + QPointF(slide, -14), pixel + QPointF(slide, -24), pixel + QPointF(slide, 14),
                           pixel + QPointF(slide, 24)});
    }
    const QRectF box(centre.x() - 7, centre.y() - 7, 14, 14);
    painter.setPen(QPen(picked || trouble ? colour : kGlyphBoxBorder, 1));
    painter.setBrush(kGlyphBoxFill);
    painter.drawRoundedRect(box, 3, 3);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 1.3));
    DrawGlyphSymbol(painter, mark.kind, centre.x(), centre.y());
    mark.rect = box.adjusted(-2, -2, 2, 2);
    sketchMarks.append(mark);
  }
  painter.restore();
}

// Doesn't look at showConstraints, so angle figures are drawn even while the glyphs are hidden.
void ViewportWidget::DrawAngleArcs(QPainter& painter) {
  if (!sketching) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setWeight(QFont::Weight(500));
  painter.setFont(font);
  const QFontMetrics metrics(font);
  QString why;
  for (int index = 0; index < int(sketch.constraints.size()); ++index) {
    const SketchConstraint& c = sketch.constraints[size_t(index)];
    SketchPointMm corner;
    double start = 0, sweep = 0;
    if (!SketchAngleMark(sketch, c, corner, start, sweep)) continue;
    QPointF at, alongU, alongV;
    if (!SketchPixelFor(corner, at, why) || !SketchPixelFor({corner.u + 1, corner.v}, alongU, why) ||
        !SketchPixelFor({corner.u, corner.v + 1}, alongV, why))
      continue;
    // The pixel steps for one sketch unit along each axis. Building the arc from them makes it
    // tilt and flatten with the view.
    const QPointF u = alongU - at, v = alongV - at;
    const double lengthU = std::hypot(u.x(), u.y());
    // 32 pixels at the corner's scale.
    const double r = lengthU > 1e-6 ? 32 / lengthU : 3.2e7;
    auto pointAt = [&](double deg, double reach) {
      const double t = deg * M_PI / 180;
      return at + u * (reach * std::cos(t)) + v * (reach * std::sin(t));
    };
    QColor colour = kGlyphInk;
    if (GlyphInTrouble(c, sketchSolution))
      colour = kGlyphTrouble;
    else if (sketchMarksPicked.contains(index))
      colour = kGlyphPicked;
    else if (c.name.empty() || sketchTouched)
      colour = kGlyphStale;
    const int steps = AngleArcSteps(sweep);
    QPainterPath arc;
    arc.moveTo(pointAt(start, r));
    // The last step lands exactly on start + sweep, where the second dashed leg is drawn.
    for (int k = 1; k <= steps; ++k) arc.lineTo(pointAt(start + sweep * k / steps, r));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 1.2));
    painter.drawPath(arc);
    painter.setPen(QPen(colour, 1, Qt::DashLine));
    // The legs run a quarter past the arc, 40 pixels along u, and the text is centred further out
    // at 1.55 r.
    painter.drawLine(at, pointAt(start, 1.25 * r));
    painter.drawLine(at, pointAt(start + sweep, 1.25 * r));
    const QString text = QStringLiteral("%1 deg").arg(Figures::Places(c.value, 3, Figures::Zeros::Trim));
    const QPointF centre = pointAt(start + sweep / 2, 1.55 * r);
    const int advance = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    const QRectF box = ClearOfSketchMarks(
        QRectF(centre.x() - advance / 2.0 - 2, centre.y() - height / 2.0, advance + 4, height), centre - at);
    HaloText(painter, box, Qt::AlignCenter, text, colour);
    SketchMark mark;
    // The box is recorded as it was finally placed, so a click hits the text where it is drawn.
    mark.rect = box;
    mark.constraint = index;
    mark.figure = true;
    mark.kind = QStringLiteral("Angle");
    mark.entity = c.refs.empty() ? 0 : c.refs[0].entity;
    sketchMarks.append(mark);
  }
  painter.restore();
}

bool ViewportWidget::PickSketchMark(const QPointF& pixel, bool add) {
  // Walks backwards so that where marks overlap, the one drawn last, on top, is picked.
  for (qsizetype i = sketchMarks.size() - 1; i >= 0; --i) {
    const SketchMark& mark = sketchMarks.at(i);
    if (!mark.rect.contains(pixel)) continue;
    // Copied out because slots run by the signals below may change sketchMarks, and the reference
    // must not be read after that.
    const int constraint = mark.constraint;
    // A figure click ignores add: it always replaces the selection, then also reports the figure
    // by its constraint index.
    if (mark.figure) {
      sketchMarksPicked = {constraint};
      sketchPicks.clear();
      update();
      emit SketchPicked();
      emit SketchFigureClicked(constraint);
      return true;
    }
    if (add) {
      if (sketchMarksPicked.contains(constraint)) {
        // A second Shift click takes it out again.
        sketchMarksPicked.removeAll(constraint);
        update();
        emit SketchPicked();
        return true;
      }
      // Adding leaves sketchPicks alone, whereas a plain click empties it.
      sketchMarksPicked.append(constraint);
    } else {
      sketchPicks.clear();
      sketchMarksPicked = {constraint};
    }
    update();
    emit SketchPicked();
    return true;
  }
  return false;
}

// Answers from the marks of the last drawn frame, so a change to the sketch shows only after a
// repaint. The first match in drawing order wins; on failure pixel is left as it was and why says
// what is drawn.
bool ViewportWidget::SketchGlyphPixel(const QString& kind, int entity, QPointF& pixel, QString& why) const {
  if (!sketching) {
    why = QStringLiteral("no sketch is open, so no constraint is drawn");
    return false;
  }
  QStringList drawn;
  for (const SketchMark& mark : sketchMarks) {
    if (mark.kind == kind && mark.entity == entity) {
      pixel = mark.rect.center();
      return true;
    }
    drawn.append(QStringLiteral("%1 %2").arg(mark.kind, QString::number(mark.entity)));
  }
  why = QStringLiteral("no %1 mark stands by #%2 in the last frame; drawn are: %3")
            .arg(kind, QString::number(entity),
                 drawn.isEmpty() ? QStringLiteral("none") : drawn.join(QStringLiteral(", ")));
  return false;
}

// Gives one line per mark in drawing order, with the centre rounded to whole pixels, such as
// "Equal  3  120, 86" or "Angle figure  2  200, 140".
QStringList ViewportWidget::SketchGlyphsSaid() const {
  QStringList lines;
  for (const SketchMark& mark : sketchMarks) {
    const QPointF centre = mark.rect.center();
    lines.append(QStringLiteral("%1%2  %3  %4, %5")
                     .arg(mark.kind, mark.figure ? QStringLiteral(" figure") : QString(),
                          QString::number(mark.entity), QString::number(centre.x(), 'f', 0),
                          QString::number(centre.y(), 'f', 0)));
  }
  return lines;
}
