// The section and the detail of a drawing sheet: the section from the kernel's own cut of
// the solid, the detail from the lines the kernel projected for its parent view.

#include "SheetCuts.h"

#include <algorithm>
#include <cmath>

namespace {

using CutVec = std::array<double, 3>;
using CutPoint = std::array<double, 2>;

// Lettering and lines on the page, in mm, as the rest of the sheet letters and draws.
constexpr double kCutTextMm = 3.5;
// Measured square to the hatch lines and in page mm, so the spacing stays the same at any sheet
// scale.
constexpr double kCutHatchMm = 2.5;
// From the lowest line of a drawing down to the baseline of its label. The section, the detail and
// BoxAt all use it, so the room reported follows the label when this changes.
constexpr double kCutLabelBelowMm = 6.5;
// How far the cutting plane's line runs past the view's box on each side, in page mm; Section
// divides it by the scale before it clips in model mm.
constexpr double kCutPlaneBeyondMm = 4;
constexpr double kCutPlaneEndMm = 5;
constexpr double kCutArrowMm = 6;
constexpr double kCutArrowHeadMm = 3;
// Half the width of an arrow head, set off on both sides of the shaft, so a head is 1.8 mm wide
// and 3 mm long.
constexpr double kCutArrowHalfMm = 0.9;

double CutDot(const CutVec& a, const CutVec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Right-handed, so the order of the arguments matters: the callers take a view's up direction as
// its direction crossed with its x, and swapping the two would turn the view upside down.
CutVec CutCross(const CutVec& a, const CutVec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A vector of length zero comes back as it is, which avoids a division by zero.
CutVec CutUnit(const CutVec& a) {
  const double length = std::sqrt(CutDot(a, a));
  return length > 0 ? CutVec{a[0] / length, a[1] / length, a[2] / length} : a;
}

// Keeps the record steady: noise such as 6e-17 and negative zero become plain 0, other values keep
// 12 significant digits, and infinity or NaN, for which JSON has no number, becomes 0.
double CutRound(double value) {
  if (!std::isfinite(value) || std::fabs(value) < 1e-10) return 0;
  return QString::number(value, 'g', 12).toDouble();
}

QJsonArray CutJson(const CutVec& v) { return QJsonArray{CutRound(v[0]), CutRound(v[1]), CutRound(v[2])}; }
QJsonArray CutJson(const CutPoint& p) { return QJsonArray{CutRound(p[0]), CutRound(p[1])}; }

QString CutXy(const CutPoint& p) {
  return QStringLiteral("%1 %2").arg(QString::number(p[0], 'f', 3), QString::number(p[1], 'f', 3));
}

QString CutLine(const CutPoint& a, const CutPoint& b) { return QStringLiteral(R"(<path d="M%1 L%2"/>)").arg(CutXy(a), CutXy(b)); }

// The point is the middle of the text across and its baseline down the page. The four values go
// into one arg call, which fills them in a single pass, so a percent sign in the text is not taken
// for a placeholder.
QString CutText(const CutPoint& at, const QString& text) {
  return QStringLiteral(
             R"(<text x="%1" y="%2" font-family="sans-serif" font-size="%3" text-anchor="middle" fill="black" stroke="none">%4</text>)")
      .arg(QString::number(at[0], 'f', 2), QString::number(at[1], 'f', 2), QString::number(kCutTextMm),
           text.toHtmlEscaped());
}

// Numbers of a spec member: false unless it holds at least `count` of them.
bool CutNumbers(const QJsonValue& value, int count, double* out) {
  // A missing member or one that is no array gives an empty array here and so fails the count.
  // Entries past the count are ignored; on false, out may be partly written and must not be used.
  const QJsonArray numbers = value.toArray();
  if (numbers.size() < count) return false;
  for (int i = 0; i < count; ++i) {
    if (!numbers.at(i).isDouble()) return false;
    out[i] = numbers.at(i).toDouble();
  }
  return true;
}

// "2:1", "1:2": a scale as the title block writes it.
QString CutScaleLabel(double scale) {
  // Rounded first, so that a reciprocal shows no floating point tail: 2 gives "2:1", 0.5 gives
  // "1:2" and 0.4 gives "1:2.5". The scale must be above 0.
  const auto figure = [](double value) { return QString::number(CutRound(value), 'g', 10); };
  return scale >= 1 ? QStringLiteral("%1:1").arg(figure(scale)) : QStringLiteral("1:%1").arg(figure(1 / scale));
}

// Hatch lines at 45 degrees, this far apart, across the closed loops given on the page:
// each line runs inside the loops by the even-odd rule, so that a hole stays clear.
QString CutHatch(const QList<QList<CutPoint>>& loops) {
  // Along a 45 degree line x + y is constant, so each hatch line is one value k between the lowest
  // and highest sum over all the points. With no points low stays above high and nothing is drawn.
  double low = 1e300, high = -1e300;
  for (const QList<CutPoint>& loop : loops)
    for (const CutPoint& p : loop) low = std::min(low, p[0] + p[1]), high = std::max(high, p[0] + p[1]);
  QString lines;
  // Lines whose sums differ by s lie s / sqrt(2) apart, hence the factor. A square of 10 mm with
  // its corner at 0,0 has sums from 0 to 20 and gets six lines, at k = 1.77, 5.30, 8.84, 12.37,
  // 15.91 and 19.45.
  const double step = kCutHatchMm * std::sqrt(2.0);
  for (double k = low + step / 2; k < high; k += step) {
    QList<CutPoint> crossings;
    for (const QList<CutPoint>& loop : loops)
      for (qsizetype i = 0; i < loop.size(); ++i) {
        const CutPoint& a = loop[i];
        // The modulo joins the last point to the first, so a loop need not repeat its starting
        // point.
        const CutPoint& b = loop[(i + 1) % loop.size()];
        const double fa = a[0] + a[1] - k, fb = b[0] + b[1] - k;
        // A point exactly on the line counts as below it. A loop that passes through a corner is
        // thus crossed once there, and one that merely touches the line gives none or two, which
        // keeps the count even for the pairing below.
        if ((fa <= 0) == (fb <= 0)) continue;
        // The two ends lie on different sides here, so fa - fb is not zero and t falls between 0
        // and 1.
        const double t = fa / (fa - fb);
        crossings.append({a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t});
      }
    // Along one hatch line x alone gives the order. The crossings of all loops are sorted
    // together, so an outer loop crossed at x = 0 and 10 with a hole crossed at 4 and 6 gives
    // strokes 0 to 4 and 6 to 10.
    std::sort(crossings.begin(), crossings.end(), [](const CutPoint& a, const CutPoint& b) { return a[0] < b[0]; });
    for (qsizetype i = 0; i + 1 < crossings.size(); i += 2) lines += CutLine(crossings[i], crossings[i + 1]);
  }
  return lines;
}

// The part of the segment a to b inside the circle about c of radius r, as parameters of
// the segment; false when none of it is inside.
bool CutInCircle(const CutPoint& a, const CutPoint& b, const CutPoint& c, double r, double& from, double& to) {
  // Puts the point a + t(b - a) into the circle's equation and solves the quadratic for t. From
  // -10,0 to 10,0 with a radius of 5 about 0,0: qa = 400, qb = -400, qc = 75, the root is 200, and
  // t runs from 0.25 to 0.75.
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double fx = a[0] - c[0], fy = a[1] - c[1];
  const double qa = dx * dx + dy * dy;
  const double qb = 2 * (fx * dx + fy * dy);
  const double qc = fx * fx + fy * fy - r * r;
  // A segment of almost no length has no direction to solve for and would divide by nearly zero.
  if (qa < 1e-18) return false;
  const double disc = qb * qb - 4 * qa * qc;
  // Below zero the line misses the circle, at zero it only touches it; neither leaves a stretch to
  // draw.
  if (disc <= 0) return false;
  const double root = std::sqrt(disc);
  // Held to the segment's own range: an end inside the circle stays where it is, and a segment
  // lying wholly before or beyond the circle ends up with to not above from, so the result is
  // false.
  from = std::max(0.0, (-qb - root) / (2 * qa));
  to = std::min(1.0, (-qb + root) / (2 * qa));
  return to > from;
}

// A view's record entry, in the form of the standard views' entries.
QJsonObject CutViewEntry(const QString& name, const CutVec& direction, const CutVec& xDirection, const CutPoint& atMm,
                         double widthMm, double heightMm, int edges) {
  // The size is in page mm. It stands as the cell and the expected size too, since these drawings
  // are not fitted into a cell of a given size.
  return QJsonObject{{"name", name},
                     {"direction", CutJson(direction)},
                     {"xDirection", CutJson(xDirection)},
                     {"atMm", CutJson(atMm)},
                     {"cellMm", QJsonArray{CutRound(widthMm), CutRound(heightMm)}},
                     {"edgesVisible", edges},
                     {"widthMm", CutRound(widthMm)},
                     {"heightMm", CutRound(heightMm)},
                     {"expectedMm", QJsonArray{CutRound(widthMm), CutRound(heightMm)}}};
}

// The cut's outline seen square on, at 1:1: its width and height in the plane.
bool CutSize(const OcctPart::Model& model, const QJsonObject& asked, double& width, double& height) {
  // Repeats the kernel's cut and the axes that Section uses, so that the room Places reports is
  // the room Section fills. A change to the axes in one must be made in the other. Width and
  // height are set only on true.
  double at[3], normal[3], pageAt[2];
  if (!CutNumbers(asked.value(QLatin1String("atMm")), 3, at) ||
      !CutNumbers(asked.value(QLatin1String("normal")), 3, normal) ||
      !CutNumbers(asked.value(QLatin1String("pageAtMm")), 2, pageAt))
    return false;
  OcctPart::Section cut;
  QString why;
  if (!OcctPart::Cut(model, {at[0], at[1], at[2]}, {normal[0], normal[1], normal[2]}, cut, why)) return false;
  const CutVec d = CutUnit(cut.normal);
  const CutVec x = std::fabs(d[2]) > 0.9 ? CutUnit(CutVec{1 - d[0] * d[0], -d[0] * d[1], -d[0] * d[2]})
                                         : CutUnit(CutCross(CutVec{0, 0, 1}, d));
  const CutVec y = CutCross(d, x);
  double lowX = 1e300, lowY = 1e300, highX = -1e300, highY = -1e300;
  for (const OcctPart::Section::Loop& loop : cut.loops)
    for (const std::array<double, 2>& uv : loop.outline) {
      // Turns a point of the cut's own plane coordinates into a model point. The offset runs along
      // d, which is square to x and y, so it does not alter the extents taken below.
      const CutVec p{cut.u[0] * uv[0] + cut.v[0] * uv[1] + d[0] * cut.offsetMm,
                     cut.u[1] * uv[0] + cut.v[1] * uv[1] + d[1] * cut.offsetMm,
                     cut.u[2] * uv[0] + cut.v[2] * uv[1] + d[2] * cut.offsetMm};
      lowX = std::min(lowX, CutDot(p, x)), highX = std::max(highX, CutDot(p, x));
      lowY = std::min(lowY, CutDot(p, y)), highY = std::max(highY, CutDot(p, y));
    }
  // The bounds still stand at their starting values when the cut gave no outline points.
  if (highX < lowX || highY < lowY) return false;
  width = highX - lowX;
  height = highY - lowY;
  return true;
}

}  // namespace

namespace SheetCuts {

// Sizes are in model mm before the sheet's scale, so they can be asked for while that scale is
// still open; BoxAt applies it. A section or detail that is missing or lacks its numbers adds no
// place.
QList<Place> Places(const OcctPart::Model& model, const QJsonObject& spec) {
  QList<Place> places;
  const QJsonObject section = spec.value(QLatin1String("section")).toObject();
  double width = 0, height = 0, pageAt[2];
  // The cheap check of the place comes first, so the kernel cuts nothing when the spec gives no
  // place for the section.
  if (CutNumbers(section.value(QLatin1String("pageAtMm")), 2, pageAt) && CutSize(model, section, width, height))
    places << Place{pageAt[0], pageAt[1], width, height};
  const QJsonObject detail = spec.value(QLatin1String("detail")).toObject();
  // The detail's diameter at a sheet scale of 1: radius 10 at magnification 2 gives 40. A missing
  // radius or magnification reads as 0 and fails the test below.
  const double across =
      2 * detail.value(QLatin1String("radiusMm")).toDouble() * detail.value(QLatin1String("magnification")).toDouble();
  if (CutNumbers(detail.value(QLatin1String("pageAtMm")), 2, pageAt) && across > 0)
    places << Place{pageAt[0], pageAt[1], across, across};
  return places;
}

// Left, top, right, bottom on the page, where y grows downward; the bottom takes in the label. A
// place of 40 by 20 at 100,80 and scale 0.5 gives 90, 75, 110 and 80 + 5 + 6.5 + 1.75 = 93.25.
std::array<double, 4> BoxAt(const Place& place, double scale) {
  const double w = place.width * scale, h = place.height * scale;
  return {place.x - w / 2, place.y - h / 2, place.x + w / 2, place.y + h / 2 + kCutLabelBelowMm + kCutTextMm / 2};
}

// Adds its results to drawn: on success the SVG, a view entry and a sentence in askedFor, on
// failure just one sentence in mismatches. Nothing is added to the SVG until the drawing is
// complete.
void Section(const OcctPart::Model& model, const QJsonObject& asked, const QList<SheetAnnotations::View>& views,
             double scale, Drawn& drawn) {
  double at[3], normal[3], pageAt[2];
  if (!CutNumbers(asked.value(QLatin1String("atMm")), 3, at) ||
      !CutNumbers(asked.value(QLatin1String("normal")), 3, normal) ||
      !CutNumbers(asked.value(QLatin1String("pageAtMm")), 2, pageAt)) {
    drawn.mismatches << QStringLiteral("the section A-A was not drawn: the spec gives it no plane point, normal "
                                       "and place on the sheet");
    return;
  }
  OcctPart::Section cut;
  QString why;
  if (!OcctPart::Cut(model, {at[0], at[1], at[2]}, {normal[0], normal[1], normal[2]}, cut, why)) {
    drawn.mismatches << QStringLiteral("the section A-A was not drawn: %1").arg(why);
    return;
  }
  // Seen from the side the normal points to, looking back along it at the cut face; the
  // page's x runs as the standard views' do about the upright.
  const CutVec d = CutUnit(cut.normal);
  // Level directions take x from the upright crossed with d: for d = 0,-1,0 this gives x = 1,0,0
  // and y = 0,0,1. Near the upright that product shrinks toward zero, so the model's X axis, less
  // its share along d, serves instead: d = 0,0,1 gives x = 1,0,0 and y = 0,1,0.
  const CutVec x = std::fabs(d[2]) > 0.9 ? CutUnit(CutVec{1 - d[0] * d[0], -d[0] * d[1], -d[0] * d[2]})
                                         : CutUnit(CutCross(CutVec{0, 0, 1}, d));
  const CutVec y = CutCross(d, x);
  QList<QList<CutPoint>> inPlane;
  double lowX = 1e300, lowY = 1e300, highX = -1e300, highY = -1e300;
  for (const OcctPart::Section::Loop& loop : cut.loops) {
    QList<CutPoint> points;
    for (const std::array<double, 2>& uv : loop.outline) {
      const CutVec p{cut.u[0] * uv[0] + cut.v[0] * uv[1] + d[0] * cut.offsetMm,
                     cut.u[1] * uv[0] + cut.v[1] * uv[1] + d[1] * cut.offsetMm,
                     cut.u[2] * uv[0] + cut.v[2] * uv[1] + d[2] * cut.offsetMm};
      points.append({CutDot(p, x), CutDot(p, y)});
      lowX = std::min(lowX, points.last()[0]), highX = std::max(highX, points.last()[0]);
      lowY = std::min(lowY, points.last()[1]), highY = std::max(highY, points.last()[1]);
    }
    if (points.size() >= 2) inPlane << points;
  }
  // The middle of the outline's box, which lands on the spec's place on the page wherever the cut
  // lies in the model.
  const double cx = (lowX + highX) / 2, cy = (lowY + highY) / 2;
  QList<QList<CutPoint>> onPage;
  QString outline;
  for (const QList<CutPoint>& loop : inPlane) {
    QList<CutPoint> page;
    QString path;
    for (const CutPoint& p : loop) {
      // The up direction is subtracted because the page's y runs down. At scale 2 about 100,80, a
      // point 5 right of and 3 above the middle goes to 110,74.
      page.append({pageAt[0] + (p[0] - cx) * scale, pageAt[1] - (p[1] - cy) * scale});
      path += (path.isEmpty() ? QStringLiteral("M") : QStringLiteral(" L")) + CutXy(page.last());
    }
    outline += QStringLiteral(R"(<path d="%1 Z"/>)").arg(path);
    // The hatch is worked out from these page points and not from model points, which keeps its
    // spacing in page mm.
    onPage << page;
  }
  const double width = (highX - lowX) * scale, height = (highY - lowY) * scale;
  QString svg = QStringLiteral(R"(<g id="view-section-A" fill="none" stroke="black" stroke-linecap="round" stroke-linejoin="round">)");
  // Hatch before outline, so that the thicker outline covers the ends of the hatch lines.
  svg += QStringLiteral(R"(<g class="hatch" stroke-width="0.18">%1</g>)").arg(CutHatch(onPage));
  svg += QStringLiteral(R"(<g class="visible" stroke-width="0.5">%1</g>)").arg(outline);
  svg += CutText({pageAt[0], pageAt[1] + height / 2 + kCutLabelBelowMm}, QStringLiteral("Section A-A"));
  svg += QStringLiteral("</g>\n");

  // The cutting plane on the first view that sees it edge on: a chain line across the
  // view, its ends drawn thick, with arrows the way the section is seen and its letter.
  QString marked;
  for (const SheetAnnotations::View& view : views) {
    // The plane is seen edge on when its normal is square to the viewing direction, which makes
    // this product zero; the tolerance takes up rounding. Pictorial views are passed over.
    if (view.pictorial || std::fabs(CutDot(view.direction, d)) > 1e-9) continue;
    const CutVec viewY = CutCross(view.direction, view.xDirection);
    // In the view's plane the cutting plane is the line nx * X + ny * Y = level. A normal along
    // the page's x at level 10 gives nx = 1, ny = 0: the upright line X = 10.
    const double nx = CutDot(view.xDirection, d), ny = CutDot(viewY, d);
    const double level = at[0] * d[0] + at[1] * d[1] + at[2] * d[2];
    const double across = nx * nx + ny * ny;
    // Guards the divisions by across below, for a normal with no share in the view's plane.
    if (across < 1e-12) continue;
    // The point of the line nearest the origin of the view's plane; along is the normal turned by
    // a quarter turn, so base + along * t runs over the whole line.
    const CutPoint base{level * nx / across, level * ny / across};
    const CutPoint along{-ny, nx};
    // The stretch of the line inside the view's box, and a little past it.
    const OcctPart::Projection& p = *view.projection;
    // Page mm turned into model mm, as the box is in model mm: 4 mm on the page is 8 mm of the
    // model at scale 0.5.
    const double margin = kCutPlaneBeyondMm / scale;
    // Clips the line against the box one axis at a time, narrowing from and to. For the line X =
    // 10 and a box from 0,0 to 40,20 at scale 1, the first axis just checks that 10 lies within -4
    // to 44, and the second gives t from -4 to 24.
    double from = -1e300, to = 1e300;
    bool crosses = true;
    for (int k = 0; k < 2 && crosses; ++k) {
      const double lo = p.lowMm[size_t(k)] - margin, hi = p.lowMm[size_t(k)] + p.sizeMm[size_t(k)] + margin;
      // The line runs parallel to these two sides, so dividing would fail; it either lies between
      // them for its whole length or misses the box.
      if (std::fabs(along[size_t(k)]) < 1e-12) {
        crosses = base[size_t(k)] >= lo && base[size_t(k)] <= hi;
        continue;
      }
      double t0 = (lo - base[size_t(k)]) / along[size_t(k)], t1 = (hi - base[size_t(k)]) / along[size_t(k)];
      // A line running toward lower values meets the high side first.
      if (t0 > t1) std::swap(t0, t1);
      from = std::max(from, t0);
      to = std::min(to, t1);
    }
    // A plane that misses this view's box leaves the next view to be tried.
    if (!crosses || to <= from) continue;
    const CutPoint a = SheetAnnotations::OnPage(view, scale, {base[0] + along[0] * from, base[1] + along[1] * from});
    const CutPoint b = SheetAnnotations::OnPage(view, scale, {base[0] + along[0] * to, base[1] + along[1] * to});
    const double run = std::hypot(b[0] - a[0], b[1] - a[1]);
    const CutPoint u{(b[0] - a[0]) / run, (b[1] - a[1]) / run};
    // The way the section is seen, on the page: against the normal, the page's y down.
    const CutPoint sight{-nx / std::sqrt(across), ny / std::sqrt(across)};
    QString plane = QStringLiteral(R"(<g id="section-plane-A" fill="none" stroke="black">)");
    plane += QStringLiteral(R"(<g stroke-width="0.25" stroke-dasharray="6,1,1,1">%1</g>)").arg(CutLine(a, b));
    QString ends, arrows, letters;
    // The unit vector u points from a to b, so the thick stroke goes forward from a and backward
    // from b, and both lie on the chain line.
    for (const auto& [end, inward] : {std::pair{a, 1.0}, std::pair{b, -1.0}}) {
      const CutPoint inner{end[0] + u[0] * inward * kCutPlaneEndMm, end[1] + u[1] * inward * kCutPlaneEndMm};
      ends += CutLine(end, inner);
      // The arrows start at the outer ends and point along sight, against the normal: for a normal
      // to the right on the page they point left.
      const CutPoint tip{end[0] + sight[0] * kCutArrowMm, end[1] + sight[1] * kCutArrowMm};
      arrows += CutLine(end, tip);
      const CutPoint back{tip[0] - sight[0] * kCutArrowHeadMm, tip[1] - sight[1] * kCutArrowHeadMm};
      arrows += QStringLiteral(R"(<path d="M%1 L%2 L%3"/>)")
                    .arg(CutXy({back[0] - sight[1] * kCutArrowHalfMm, back[1] + sight[0] * kCutArrowHalfMm}), CutXy(tip),
                         CutXy({back[0] + sight[1] * kCutArrowHalfMm, back[1] - sight[0] * kCutArrowHalfMm}));
      // Set 2.5 mm beyond the tip. SVG places text by its baseline, so it is lowered by 0.35 of
      // the text height, about 1.2 mm, to sit level with that point.
      letters += CutText({tip[0] + sight[0] * 2.5, tip[1] + sight[1] * 2.5 + kCutTextMm * 0.35}, QStringLiteral("A"));
    }
    plane += QStringLiteral(R"(<g stroke-width="0.7">%1</g>)").arg(ends);
    plane += QStringLiteral(R"(<g stroke-width="0.35">%1</g>)").arg(arrows);
    plane += letters + QStringLiteral("</g>\n");
    svg += plane;
    marked = view.name;
    // One view carries the mark; later views that also see the plane edge on stay unmarked.
    break;
  }
  drawn.svg += svg;
  // Counts the outline's points, which equals its straight pieces as each loop is closed: a
  // rectangle given by four points counts 4.
  int edges = 0;
  for (const OcctPart::Section::Loop& loop : cut.loops) edges += int(loop.outline.size());
  drawn.views.append(CutViewEntry(QStringLiteral("section A-A"), d, x, {pageAt[0], pageAt[1]}, width, height, edges));
  drawn.askedFor << (marked.isEmpty()
                         ? QStringLiteral("the section A-A, its cut face hatched; its cutting plane is marked on no "
                                          "view, since none of the views drawn sees the plane edge on")
                         : QStringLiteral("the section A-A, its cut face hatched and its cutting plane marked on the %1 "
                                          "view")
                               .arg(marked));
}

void Detail(const QJsonObject& asked, const QList<SheetAnnotations::View>& views, double scale, Drawn& drawn) {
  const QString parent = asked.value(QLatin1String("view")).toString();
  double centre[2], pageAt[2];
  const double radius = asked.value(QLatin1String("radiusMm")).toDouble();
  const double magnification = asked.value(QLatin1String("magnification")).toDouble();
  // Missing numbers read as 0 and are refused here. The test is written as not above 0, so that
  // NaN fails it too.
  if (!CutNumbers(asked.value(QLatin1String("centreMm")), 2, centre) ||
      !CutNumbers(asked.value(QLatin1String("pageAtMm")), 2, pageAt) || !(radius > 0) || !(magnification > 0)) {
    drawn.mismatches << QStringLiteral("the detail B was not drawn: the spec gives it no centre, radius above 0, "
                                       "magnification above 0 and place on the sheet");
    return;
  }
  // A pictorial view does not match even when its name does, and ends in the same sentence as a
  // view that is not there.
  const auto of = std::find_if(views.begin(), views.end(), [&parent](const SheetAnnotations::View& view) {
    return view.name == parent && !view.pictorial;
  });
  if (of == views.end()) {
    drawn.mismatches << QStringLiteral("the detail B was not drawn: it is of the %1 view, which this sheet does not "
                                       "draw")
                            .arg(parent);
    return;
  }
  const SheetAnnotations::View& view = *of;
  // The magnification is relative to the parent view as drawn, and the label gives the product:
  // scale 0.5 with magnification 4 is drawn and labelled at 2:1.
  const double detailScale = scale * magnification;
  const CutPoint c{centre[0], centre[1]};
  const auto toPage = [&](const CutPoint& p) {
    return CutPoint{pageAt[0] + (p[0] - c[0]) * detailScale, pageAt[1] - (p[1] - c[1]) * detailScale};
  };
  QString seen, hidden;
  int edges = 0;
  for (const OcctPart::Projection::Line& line : view.projection->lines) {
    // The detail shows hidden lines only where its parent view does.
    if (line.hidden && !view.hiddenDrawn) continue;
    bool any = false;
    for (qsizetype i = 1; i < line.points.size(); ++i) {
      double from = 0, to = 0;
      const CutPoint a = line.points[i - 1], b = line.points[i];
      // Clipping is done in the parent view's plane in model mm, where centre and radius are
      // given; scaling to the page comes after. A piece that leaves and a later one that re-enters
      // the circle are each drawn on their own.
      if (!CutInCircle(a, b, c, radius, from, to)) continue;
      const CutPoint pa{a[0] + (b[0] - a[0]) * from, a[1] + (b[1] - a[1]) * from};
      const CutPoint pb{a[0] + (b[0] - a[0]) * to, a[1] + (b[1] - a[1]) * to};
      (line.hidden ? hidden : seen) += CutLine(toPage(pa), toPage(pb));
      any = true;
    }
    // An edge counts once however many of its pieces fall inside the circle, and hidden edges are
    // not counted.
    edges += any && !line.hidden ? 1 : 0;
  }
  // The diameter on the page, equal to what Places and BoxAt work out from radius, magnification
  // and scale: radius 5 at a detail scale of 2 gives 20 mm.
  const double across = 2 * radius * detailScale;
  const QString label = QStringLiteral("Detail B (%1)").arg(CutScaleLabel(detailScale));
  QString svg = QStringLiteral(R"(<g id="view-detail-B" fill="none" stroke="black" stroke-linecap="round" stroke-linejoin="round">)");
  if (!hidden.isEmpty())
    svg += QStringLiteral(R"(<g class="hidden" stroke-width="0.25" stroke-dasharray="2,1">%1</g>)").arg(hidden);
  svg += QStringLiteral(R"(<g class="visible" stroke-width="0.5">%1</g>)").arg(seen);
  svg += QStringLiteral(R"(<circle cx="%1" cy="%2" r="%3" stroke-width="0.25"/>)")
             .arg(QString::number(pageAt[0], 'f', 3), QString::number(pageAt[1], 'f', 3),
                  QString::number(across / 2, 'f', 3));
  svg += CutText({pageAt[0], pageAt[1] + across / 2 + kCutLabelBelowMm}, label);
  svg += QStringLiteral("</g>\n");
  // Its circle and letter on the view it is of.
  const CutPoint onView = SheetAnnotations::OnPage(view, scale, c);
  // The parent view is not magnified, so the circle there uses the sheet's scale: radius 5 at 0.5
  // is drawn with 2.5 mm. The letter goes just outside it at the upper right, 0.7071 being the
  // sine and cosine of 45 degrees.
  const double r = radius * scale;
  svg += QStringLiteral(R"(<g id="detail-circle-B" fill="none" stroke="black"><circle cx="%1" cy="%2" r="%3" stroke-width="0.35"/>%4</g>)")
             .arg(QString::number(onView[0], 'f', 3), QString::number(onView[1], 'f', 3), QString::number(r, 'f', 3),
                  CutText({onView[0] + r * 0.7071 + 2.5, onView[1] - r * 0.7071 - 1.5}, QStringLiteral("B"))) +
         QLatin1Char('\n');
  drawn.svg += svg;
  // The detail looks the same way as its parent, so it takes over that view's directions.
  drawn.views.append(CutViewEntry(QStringLiteral("detail B"), view.direction, view.xDirection, {pageAt[0], pageAt[1]},
                                  across, across, edges));
  drawn.askedFor << QStringLiteral("the detail B of the %1 view: the circle of %2 mm radius about %3, %4 mm, "
                                   "drawn at %5")
                        .arg(parent, QString::number(CutRound(radius), 'g', 10),
                             QString::number(CutRound(c[0]), 'g', 10), QString::number(CutRound(c[1]), 'g', 10),
                             CutScaleLabel(detailScale));
}

}  // namespace SheetCuts
