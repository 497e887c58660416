// The centre marks and dimensions of a drawing sheet, drawn over the views the kernel
// projected: each dimension stands on one of the part's edges as the listing names it,
// measured on the kernel's edge and again on the view's own lines, and placed outside
// the view it is asked in.

#include "SheetAnnotations.h"

#include <QJsonObject>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace {

using AnnVec = std::array<double, 3>;
using AnnPoint = std::array<double, 2>;

// A centre line runs this far past its circle, on the page.
constexpr double kAnnMarkBeyondMm = 2.5;
// Two round lines whose centres lie this close (model mm) are one centre.
constexpr double kAnnSameCentreMm = 1e-3;
// A kernel edge lies on a view's line when every point of it is this close to the line,
// in model mm: a curve is drawn as straight runs up to 0.01 mm off it.
constexpr double kAnnOnLineMm = 0.02;
// The two figures of one dimension agree to this much.
constexpr double kAnnAgreeMm = 1e-3;
// Lettering, arrows and spacing on the page, in mm.
constexpr double kAnnTextMm = 3.5;
constexpr double kAnnArrowMm = 3;
constexpr double kAnnArrowHalfMm = 0.8;
constexpr double kAnnFirstRowMm = 8;
constexpr double kAnnRowMm = 8;
constexpr double kAnnExtensionGapMm = 1;
// A figure stands at least this far from every other figure and from the views: letters
// run a little wider than the box counted for them.
constexpr double kAnnFigureApartMm = 1.5;
constexpr double kAnnExtensionBeyondMm = 2;
constexpr double kAnnLeaderBeyondMm = 6;
// A view's name stands this far below the last dimension line under it.
constexpr double kAnnLabelBelowMm = 6.5;
// A circle whose centre lies this close to the middle of its view, on the page, stands
// in the middle.
constexpr double kAnnMiddleMm = 0.5;

double AnnDot(const AnnVec& a, const AnnVec& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

AnnVec AnnCross(const AnnVec& a, const AnnVec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

AnnVec AnnTriple(const QJsonValue& value) {
  const QJsonArray three = value.toArray();
  return {three.at(0).toDouble(), three.at(1).toDouble(), three.at(2).toDouble()};
}

double AnnRound(double value) {
  if (!std::isfinite(value) || std::fabs(value) < 1e-10) return 0;
  return QString::number(value, 'g', 12).toDouble();
}

QJsonArray AnnPair(const AnnPoint& p) {
  return QJsonArray{AnnRound(p[0]), AnnRound(p[1])};
}

QString AnnXy(double value) {
  return QString::number(value, 'f', 3);
}

// A figure as a drawing prints it: at most two decimals, no trailing zeros.
QString AnnFigure(double mm) {
  QString text = QString::number(std::round(mm * 100) / 100, 'f', 2);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString AnnSigned(double mm) {
  const QString figure = AnnFigure(mm);
  return mm > 0 && figure != QLatin1String("0") ? QStringLiteral("+") + figure : figure;
}

// The point in the view's own plane: along the view's x direction and up the page.
AnnPoint AnnInPlane(const SheetAnnotations::View& view, const AnnVec& p) {
  return {AnnDot(p, view.xDirection), AnnDot(p, AnnCross(view.direction, view.xDirection))};
}

double AnnToSegment(const AnnPoint& p, const AnnPoint& a, const AnnPoint& b) {
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double length2 = dx * dx + dy * dy;
  const double t = length2 > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2, 0.0, 1.0) : 0;
  return std::hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy);
}

bool AnnDrawn(const SheetAnnotations::View& view, const OcctPart::Projection::Line& line) {
  return !line.hidden || view.hiddenDrawn;
}

// The number (from 1) of the drawn line of the view that every point lies on, the seen
// lines first; 0 when the points do not all lie on drawn lines. Where a seen line covers
// a hidden one the two are one line on the page.
int AnnViewLine(const SheetAnnotations::View& view, const QList<AnnPoint>& points) {
  const QList<OcctPart::Projection::Line>& lines = view.projection->lines;
  const auto near = [&](const AnnPoint& p, qsizetype i) {
    const OcctPart::Projection::Line& line = lines[i];
    for (qsizetype k = 1; k < line.points.size(); ++k)
      if (AnnToSegment(p, line.points[k - 1], line.points[k]) < kAnnOnLineMm) return true;
    return false;
  };
  int first = 0;
  for (const AnnPoint& p : points) {
    int found = 0;
    for (int pass = 0; pass < 2 && found == 0; ++pass)
      for (qsizetype i = 0; i < lines.size() && found == 0; ++i)
        if (lines[i].hidden == (pass == 1) && AnnDrawn(view, lines[i]) && near(p, i)) found = int(i) + 1;
    if (found == 0) return 0;
    if (first == 0) first = found;
  }
  return first;
}

struct AnnEdge {
  QJsonObject listed;
  QString ref;
  QString geometry;
  double sizeMm = 0;
  bool round = false;
  double radiusMm = 0;
  AnnVec centre{}, axis{};
  QList<AnnVec> curve;  // the kernel's points along a curved edge
};

bool AnnFindEdge(const QJsonArray& listed, const QString& of, AnnEdge& edge) {
  for (const QJsonValue& value : listed) {
    const QJsonObject shape = value.toObject();
    if (shape.value(QLatin1String("kind")).toString() != QLatin1String("edge")) continue;
    const QString ref = QStringLiteral("Edge%1").arg(shape.value(QLatin1String("index")).toInt());
    if (shape.value(QLatin1String("token")).toString() != of && ref != of) continue;
    edge.listed = shape;
    edge.ref = ref;
    edge.geometry = shape.value(QLatin1String("geometry")).toString();
    edge.sizeMm = shape.value(QLatin1String("sizeMm")).toDouble();
    edge.round = shape.value(QLatin1String("radiusMm")).isDouble();
    edge.radiusMm = shape.value(QLatin1String("radiusMm")).toDouble();
    edge.centre = AnnTriple(shape.value(QLatin1String(edge.round ? "curveCentreMm" : "centreMm")));
    edge.axis = AnnTriple(shape.value(QLatin1String("axis")));
    for (const QJsonValue& point : shape.value(QLatin1String("curvePointsMm")).toArray())
      edge.curve << AnnTriple(point);
    return true;
  }
  return false;
}

// The axis of the part a straight edge runs along when it is as long as the part is
// that way (one of its overall sizes), else -1.
int AnnOverallAxis(const AnnEdge& edge, const std::array<double, 3>& sizeMm) {
  if (edge.round) return -1;
  for (size_t i = 0; i < 3; ++i)
    if (std::fabs(std::fabs(edge.axis[i]) - 1) < 1e-6 && sizeMm[i] > 0 && std::fabs(edge.sizeMm - sizeMm[i]) <= kAnnAgreeMm)
      return int(i);
  return -1;
}

// A hole's wall as the sheet names what a dimension measures.
QJsonObject AnnHoleWall(const OcctPart::Hole& hole) {
  const QString face = hole.faces.value(0);
  return QJsonObject{{"ref", face},
                     {"kind", "face"},
                     {"index", face.mid(4).toInt()},
                     {"geometry", "Cylinder"},
                     {"sizeMm", AnnRound(hole.diameterMm)},
                     {"radiusMm", AnnRound(hole.diameterMm / 2)},
                     {"token", hole.faces.value(1)}};
}

QJsonObject AnnSubshape(const AnnEdge& edge) {
  QJsonObject subshape{{"ref", edge.ref},
                       {"kind", "edge"},
                       {"index", edge.listed.value(QLatin1String("index"))},
                       {"geometry", edge.geometry},
                       {"sizeMm", AnnRound(edge.sizeMm)},
                       {"token", edge.listed.value(QLatin1String("token"))}};
  if (edge.round) subshape.insert("radiusMm", AnnRound(edge.radiusMm));
  return subshape;
}

QString AnnLine(const AnnPoint& a, const AnnPoint& b) {
  return QStringLiteral(R"(<line x1="%1" y1="%2" x2="%3" y2="%4"/>)").arg(AnnXy(a[0]), AnnXy(a[1]), AnnXy(b[0]), AnnXy(b[1]));
}

QString AnnText(const AnnPoint& at, const char* anchor, const QString& text) {
  return QStringLiteral(
             R"(<text x="%1" y="%2" font-family="sans-serif" font-size="%3" text-anchor="%4" fill="black" stroke="none">%5</text>)")
      .arg(AnnXy(at[0]), AnnXy(at[1]), QString::number(kAnnTextMm), QLatin1String(anchor), text.toHtmlEscaped());
}

void AnnReach(SheetAnnotations::Placed& placed, const AnnPoint& at) {
  placed.reachMm = {std::min(placed.reachMm[0], at[0]), std::min(placed.reachMm[1], at[1]),
                    std::max(placed.reachMm[2], at[0]), std::max(placed.reachMm[3], at[1])};
}

// A line of lettering as the page holds it: its width a little over the letters' own at
// this size, from its baseline up to the letters' height and down to their descent.
void AnnReachText(SheetAnnotations::Placed& placed, const AnnPoint& at, const char* anchor, const QString& text) {
  const double width = double(text.size()) * kAnnTextMm * 0.6;
  const QLatin1String side(anchor);
  const double left = side == QLatin1String("start") ? at[0] : side == QLatin1String("end") ? at[0] - width : at[0] - width / 2;
  AnnReach(placed, AnnPoint{left, at[1] - kAnnTextMm});
  AnnReach(placed, AnnPoint{left + width, at[1] + kAnnTextMm * 0.3});
}

AnnPoint AnnAt(const AnnPoint& p, const AnnPoint& d, double by) {
  return {p[0] + d[0] * by, p[1] + d[1] * by};
}

// The side of a view a dimension stands on, as the rows are counted: the view and the
// outward direction rounded.
QString AnnSide(const QString& view, const AnnPoint& n) {
  return QStringLiteral("%1 %2 %3")
      .arg(view, QString::number(std::lround(n[0])), QString::number(std::lround(n[1])));
}

// A linear dimension between the page points pa and pb, u running from the one toward
// the other along what is measured and n the side the line stands on: its line offA and
// offB along n from the two points, the extension lines from just off each point to just
// past the line, the arrowheads, and the figure's place, along from the line's first end.
// The extension lines come first and the dimension line after them: a drag moves the far
// ends of the first two and the rest whole.
// A box on the page: left, top, right, bottom.
struct AnnBox {
  double left, top, right, bottom;
};

AnnBox AnnBoxOf(std::initializer_list<AnnPoint> points) {
  AnnBox box{1e300, 1e300, -1e300, -1e300};
  for (const AnnPoint& p : points)
    box = {std::min(box.left, p[0]), std::min(box.top, p[1]), std::max(box.right, p[0]), std::max(box.bottom, p[1])};
  return box;
}

// The box a line of lettering takes, as the page's reach counts it.
AnnBox AnnTextBox(const AnnPoint& at, const char* anchor, const QString& text) {
  const double width = double(text.size()) * kAnnTextMm * 0.6;
  const QLatin1String side(anchor);
  const double left = side == QLatin1String("start") ? at[0] : side == QLatin1String("end") ? at[0] - width : at[0] - width / 2;
  return {left, at[1] - kAnnTextMm, left + width, at[1] + kAnnTextMm * 0.3};
}

bool AnnMeet(const AnnBox& a, const AnnBox& b, double apart) {
  return a.left - apart < b.right && b.left - apart < a.right && a.top - apart < b.bottom && b.top - apart < a.bottom;
}

// How far apart two boxes stand on the page; 0 when they meet.
double AnnApart(const AnnBox& a, const AnnBox& b) {
  return std::hypot(std::max({0.0, b.left - a.right, a.left - b.right}), std::max({0.0, b.top - a.bottom, a.top - b.bottom}));
}

AnnBox AnnViewBox(const SheetAnnotations::View& view, double scale) {
  const OcctPart::Projection& projection = *view.projection;
  return {view.atMm[0] - projection.sizeMm[0] * scale / 2, view.atMm[1] - projection.sizeMm[1] * scale / 2,
          view.atMm[0] + projection.sizeMm[0] * scale / 2, view.atMm[1] + projection.sizeMm[1] * scale / 2};
}

// A hole's diameter as drawn: its leader from the circle at 45 degrees, the shoulder its
// figure stands on, the figure and where it stands.
struct AnnHoleLeader {
  QString lines, label;
  AnnPoint from{}, to{}, shoulderEnd{}, textAt{};
  const char* anchor = "start";
};

// Out of the view at one of the four diagonals, a row further out at a time, to the first
// place where the leader beyond the view, its shoulder and its figure cross nothing taken
// and stand nearer this view than any other: up and away from the middle of the view
// first. A figure in the gap toward the next view reads as that view's, beside its own
// dimensions, with its leader run back across the gap. Where no place is clear, the first.
AnnHoleLeader AnnHoleLeaderOf(const SheetAnnotations::View& view, double scale, const AnnPoint& c, double r,
                              const QString& label, const QList<AnnBox>& taken,
                              const QList<SheetAnnotations::View>& views) {
  const AnnBox own = AnnViewBox(view, scale);
  QList<AnnBox> others;
  for (const SheetAnnotations::View& other : views)
    if (&other != &view && other.name != view.name) others << AnnViewBox(other, scale);
  const double away = c[0] - view.atMm[0] >= -kAnnMiddleMm ? 1 : -1;
  const double shoulder = double(label.size()) * kAnnTextMm * 0.6 + 1;
  AnnHoleLeader first;
  bool made = false;
  for (int row = 0; row < 3; ++row)
    for (const double sy : {-1.0, 1.0})
      for (const double sx : {away, -away}) {
        const AnnPoint w{sx / std::sqrt(2.0), sy / std::sqrt(2.0)};
        const double leave = std::min(sx > 0 ? (own.right - c[0]) / std::fabs(w[0]) : (c[0] - own.left) / std::fabs(w[0]),
                                      sy > 0 ? (own.bottom - c[1]) / std::fabs(w[1]) : (c[1] - own.top) / std::fabs(w[1]));
        AnnHoleLeader leader;
        leader.label = label;
        leader.from = AnnAt(c, w, r);
        leader.to = AnnAt(c, w, std::max(leave, r) + kAnnLeaderBeyondMm + kAnnRowMm * row);
        leader.shoulderEnd = AnnAt(leader.to, AnnPoint{sx, 0}, shoulder);
        leader.anchor = sx > 0 ? "start" : "end";
        leader.textAt = {leader.to[0] + sx * 0.5, leader.to[1] - 1.5};
        bool clear = true;
        const AnnBox figure = AnnTextBox(leader.textAt, leader.anchor, label);
        const AnnBox ledge = AnnBoxOf({leader.to, leader.shoulderEnd});
        for (const AnnBox& box : taken) clear = clear && !AnnMeet(figure, box, 1) && !AnnMeet(ledge, box, 1);
        for (const AnnBox& box : others)
          clear = clear && AnnApart(figure, own) < AnnApart(figure, box) && AnnApart(ledge, own) < AnnApart(ledge, box);
        // The leader beyond its own view.
        for (int i = 0; i <= 8 && clear; ++i) {
          const AnnPoint p{leader.from[0] + (leader.to[0] - leader.from[0]) * i / 8,
                           leader.from[1] + (leader.to[1] - leader.from[1]) * i / 8};
          const AnnBox dot{p[0], p[1], p[0], p[1]};
          if (AnnMeet(dot, own, 0)) continue;
          for (const AnnBox& box : taken) clear = clear && !AnnMeet(dot, box, 0.5);
        }
        if (!made || clear) {
          leader.lines = AnnLine(leader.from, leader.to) + AnnLine(leader.to, leader.shoulderEnd);
          const AnnPoint across{-w[1], w[0]};
          const AnnPoint wingA = AnnAt(AnnAt(leader.from, w, kAnnArrowMm), across, kAnnArrowHalfMm);
          const AnnPoint wingB = AnnAt(AnnAt(leader.from, w, kAnnArrowMm), across, -kAnnArrowHalfMm);
          leader.lines += QStringLiteral(R"(<polyline points="%1,%2 %3,%4 %5,%6"/>)")
                              .arg(AnnXy(wingA[0]), AnnXy(wingA[1]), AnnXy(leader.from[0]), AnnXy(leader.from[1]),
                                   AnnXy(wingB[0]), AnnXy(wingB[1]));
        }
        if (clear) return leader;
        if (!made) {
          first = leader;
          made = true;
        }
      }
  return first;
}

struct AnnLinear {
  QString lines;
  AnnPoint from{}, to{}, textAt{};
  const char* anchor = "middle";
};
// The line from a to b in the pieces that stop short of every box: a line that meets a
// figure drawn before it breaks round the figure, which reads whole.
QString AnnLineClearOf(const AnnPoint& a, const AnnPoint& b, const QList<AnnBox>& boxes) {
  QList<std::pair<double, double>> hidden;
  for (const AnnBox& box : boxes) {
    double enter = 0, leave = 1;
    bool meets = true;
    const double low[2] = {box.left - kAnnExtensionGapMm, box.top - kAnnExtensionGapMm};
    const double high[2] = {box.right + kAnnExtensionGapMm, box.bottom + kAnnExtensionGapMm};
    for (int k = 0; k < 2 && meets; ++k) {
      const double d = b[size_t(k)] - a[size_t(k)];
      if (std::fabs(d) < 1e-12) {
        meets = a[size_t(k)] > low[k] && a[size_t(k)] < high[k];
        continue;
      }
      double t0 = (low[k] - a[size_t(k)]) / d, t1 = (high[k] - a[size_t(k)]) / d;
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
      meets = enter < leave;
    }
    if (meets) hidden.append({enter, leave});
  }
  std::sort(hidden.begin(), hidden.end());
  QString lines;
  double from = 0;
  const auto at = [&a, &b](double t) { return AnnPoint{a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t}; };
  for (const auto& [enter, leave] : hidden) {
    if (enter > from) lines += AnnLine(at(from), at(enter));
    from = std::max(from, leave);
  }
  if (from < 1) lines += AnnLine(at(from), at(1));
  return lines;
}

// flipped puts the figure on the line's other side: below a line across the page, toward
// the view beside a line up it.
AnnLinear AnnLinearLines(const AnnPoint& pa, const AnnPoint& pb, const AnnPoint& u, const AnnPoint& n,
                         double offA, double offB, double along, const QList<AnnBox>& clearOf = {},
                         bool flipped = false) {
  AnnLinear out;
  out.from = AnnAt(pa, n, offA);
  out.to = AnnAt(pb, n, offB);
  const double signA = offA < 0 ? -1 : 1;
  const double signB = offB < 0 ? -1 : 1;
  out.lines +=
      AnnLine(AnnAt(pa, n, signA * kAnnExtensionGapMm), AnnAt(pa, n, offA + signA * kAnnExtensionBeyondMm));
  out.lines += AnnLineClearOf(AnnAt(pb, n, signB * kAnnExtensionGapMm),
                              AnnAt(pb, n, offB + signB * kAnnExtensionBeyondMm), clearOf);
  out.lines += AnnLine(out.from, out.to);
  for (const auto& [tip, back] : {std::pair{out.from, 1.0}, std::pair{out.to, -1.0}})
    for (double wing : {1.0, -1.0})
      out.lines += AnnLine(tip, AnnAt(AnnAt(tip, u, back * kAnnArrowMm), n, wing * kAnnArrowHalfMm));
  const AnnPoint middle = AnnAt(out.from, u, along);
  // Every figure reads from the bottom of the sheet: beside a dimension line that runs
  // up the page, above one that runs across it.
  if (std::fabs(u[0]) >= std::fabs(u[1])) {
    // Its descent clear of the line, not resting on it.
    out.textAt = {middle[0], flipped ? middle[1] + 1.5 + kAnnTextMm : middle[1] - 1.5};
  } else {
    const bool right = (n[0] * signA > 0) != flipped;
    out.anchor = right ? "start" : "end";
    out.textAt = {middle[0] + (right ? 1.5 : -1.5), middle[1] + kAnnTextMm * 0.35};
  }
  return out;
}

// A linear dimension set a row at a time out from level0 (a page level along n): on each
// row the figure beside the line first, then on its other side, to the first place where
// the figure meets nothing taken; where none of three rows is clear, the first. row is the
// side's count of rows, advanced past the row used.
AnnLinear AnnLinearClear(const AnnPoint& pa, const AnnPoint& pb, const AnnPoint& u, const AnnPoint& n, double level0,
                         double along, const QString& label, const QList<AnnBox>& taken, int& row) {
  AnnLinear first;
  for (int tries = 0; tries < 3; ++tries) {
    const double level = level0 + kAnnRowMm * (row + tries);
    for (bool flipped : {false, true}) {
      const AnnLinear drawn = AnnLinearLines(pa, pb, u, n, level - (pa[0] * n[0] + pa[1] * n[1]),
                                             level - (pb[0] * n[0] + pb[1] * n[1]), along, {}, flipped);
      if (tries == 0 && !flipped) first = drawn;
      const AnnBox box = AnnTextBox(drawn.textAt, drawn.anchor, label);
      if (std::none_of(taken.begin(), taken.end(), [&box](const AnnBox& t) { return AnnMeet(box, t, kAnnFigureApartMm); })) {
        row += tries + 1;
        return drawn;
      }
    }
  }
  ++row;
  return first;
}

// The seen point of the view furthest along `along` (in the view's plane), and of those
// as far, the one furthest along `then`; line is the number (from 1) of the line it is on.
AnnPoint AnnExtreme(const SheetAnnotations::View& view, const AnnPoint& along, const AnnPoint& then,
                    int& line) {
  AnnPoint best{};
  double bestAlong = 0, bestThen = 0;
  line = 0;
  const QList<OcctPart::Projection::Line>& lines = view.projection->lines;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (lines[i].hidden) continue;
    for (const AnnPoint& p : lines[i].points) {
      const double a = p[0] * along[0] + p[1] * along[1];
      const double t = p[0] * then[0] + p[1] * then[1];
      const bool further = line == 0 || a > bestAlong + kAnnSameCentreMm;
      const bool asFar = !further && a > bestAlong - kAnnSameCentreMm;
      if (!further && !(asFar && t > bestThen)) continue;
      best = p;
      bestAlong = further ? a : std::max(a, bestAlong);
      bestThen = t;
      line = int(i) + 1;
    }
  }
  return best;
}

// How far the view's seen lines reach along axis k of its plane, toward sign: an arc
// whose sweep passes that way reaches its radius from its centre, exactly.
double AnnFurthest(const SheetAnnotations::View& view, int k, double sign) {
  const double toward = k == 0 ? (sign > 0 ? 0 : M_PI) : (sign > 0 ? M_PI / 2 : 3 * M_PI / 2);
  double best = -1e300;
  for (const OcctPart::Projection::Line& line : view.projection->lines) {
    if (line.hidden) continue;
    for (const AnnPoint& p : line.points) best = std::max(best, sign * p[size_t(k)]);
    if (!line.round) continue;
    const double sweep = line.toRad - line.fromRad;
    const double past = std::fmod(std::fmod(toward - line.fromRad, 2 * M_PI) + 2 * M_PI, 2 * M_PI);
    if (past <= sweep + 1e-12) best = std::max(best, sign * line.centreMm[size_t(k)] + line.radiusMm);
  }
  return sign * best;
}

// The circle a view's outline is, when the part seen along the view is round: the seen
// arcs about one centre with one radius close the circle, every seen line lies on or
// inside it, and it spans the view both ways. Its centre is in the view's plane; false
// for an outline of any other shape.
bool AnnRoundOutline(const SheetAnnotations::View& view, AnnPoint& centre, double& radiusMm) {
  if (view.pictorial) return false;
  const OcctPart::Projection& projection = *view.projection;
  const double cx = projection.lowMm[0] + projection.sizeMm[0] / 2;
  const double cy = projection.lowMm[1] + projection.sizeMm[1] / 2;
  const double across = std::max(projection.sizeMm[0], projection.sizeMm[1]);
  if (across < 1e-6 || std::fabs(projection.sizeMm[0] - projection.sizeMm[1]) > kAnnAgreeMm * across) return false;
  double swept = 0, radius = 0;
  for (const OcctPart::Projection::Line& line : projection.lines) {
    if (line.hidden || !line.round) continue;
    if (std::hypot(line.centreMm[0] - cx, line.centreMm[1] - cy) > kAnnOnLineMm) continue;
    if (std::fabs(2 * line.radiusMm - across) > kAnnOnLineMm) continue;
    swept += line.toRad - line.fromRad;
    radius = line.radiusMm;
  }
  if (swept < 2 * M_PI - 1e-6) return false;
  for (const OcctPart::Projection::Line& line : projection.lines) {
    if (line.hidden) continue;
    for (const AnnPoint& p : line.points)
      if (std::hypot(p[0] - cx, p[1] - cy) > radius + kAnnOnLineMm) return false;
  }
  centre = {cx, cy};
  radiusMm = radius;
  return true;
}

// A length drawn on a view: the edge's reference, its ends on the page, the way it runs
// there and its figure.
struct AnnLength {
  QString view, ref;
  AnnPoint a{}, b{}, u{};
  double valueMm = 0;
};

// The axis of the part (0 for x, 1 for y, 2 for z) that a direction on the page runs
// along in the view, or -1 when it runs along none: the size a line that way gives.
int AnnPartAxis(const SheetAnnotations::View& view, const AnnPoint& pageU) {
  const AnnVec& d = view.direction;
  const AnnVec& x = view.xDirection;
  const AnnVec up{d[1] * x[2] - d[2] * x[1], d[2] * x[0] - d[0] * x[2], d[0] * x[1] - d[1] * x[0]};
  // The page runs down where the view's plane runs up.
  for (size_t i = 0; i < 3; ++i)
    if (std::fabs(std::fabs(pageU[0] * x[i] - pageU[1] * up[i]) - 1) < 1e-6) return int(i);
  return -1;
}

// "Front view", "Isometric view": the name a view goes by on the sheet.
QString AnnViewTitle(const QString& view) {
  if (view == QLatin1String("iso")) return QStringLiteral("Isometric view");
  return view.left(1).toUpper() + view.mid(1) + QStringLiteral(" view");
}

// A dimension's group in the SVG.
QString AnnGroupSvg(const QString& svgId, const QString& lines, const AnnPoint& textAt, const char* anchor,
                    const QString& label) {
  return QStringLiteral(R"(<g id="%1" class="dimension" fill="none" stroke="black" stroke-width="0.25">%2%3</g>)")
             .arg(svgId, lines, AnnText(textAt, anchor, label)) +
         QLatin1Char('\n');
}

// One dimension drawn: its group in the SVG, named for the record, and its entry.
void AnnAppend(SheetAnnotations::Placed& placed, const QString& view, const QString& of, const QString& kind,
               double valueMm, double seenMm, const QJsonObject& subshape, int viewEdge, const AnnPoint& from,
               const AnnPoint& to, const AnnPoint& textAt, const char* anchor, const QString& label,
               const QString& lines) {
  const QString svgId = QStringLiteral("dim%1").arg(placed.dimensions.size() + 1);
  placed.svg += AnnGroupSvg(svgId, lines, textAt, anchor, label);
  placed.dimensions.append(QJsonObject{{"svgId", svgId},
                                       {"view", view},
                                       {"of", of},
                                       {"kind", kind},
                                       {"unit", "mm"},
                                       {"valueMm", AnnRound(valueMm)},
                                       {"techDrawMm", AnnRound(seenMm)},
                                       {"agreementMm", AnnRound(std::fabs(valueMm - seenMm))},
                                       {"subshape", subshape},
                                       {"relocated", false},
                                       {"viewEdge", viewEdge},
                                       {"atMm", AnnPair(textAt)},
                                       {"fromMm", AnnPair(from)},
                                       {"toMm", AnnPair(to)}});
}

// The tolerance after the figure, as the spec's tolerance object asks it; limits replace
// the figure itself. A fit shown otherwise than by its designation is said.
QString AnnWithTolerance(const QString& prefix, double value, const QString& figure, const QJsonObject& tolerance,
                         const QString& ref, QStringList& mismatches) {
  const QString as = tolerance.value(QLatin1String("as")).toString();
  if (tolerance.value(QLatin1String("plusMinusMm")).isDouble())
    return prefix + figure + QStringLiteral(" \u00b1") + AnnFigure(tolerance.value(QLatin1String("plusMinusMm")).toDouble());
  const double upper = tolerance.value(QLatin1String("upperMm")).toDouble();
  const double lower = tolerance.value(QLatin1String("lowerMm")).toDouble();
  if (as == QLatin1String("deviation"))
    return prefix + figure + QStringLiteral(" %1/%2").arg(AnnSigned(upper), AnnSigned(lower));
  if (as == QLatin1String("limits"))
    return prefix + QStringLiteral("%1/%2").arg(AnnFigure(value + upper), AnnFigure(value + lower));
  const QString fit = tolerance.value(QLatin1String("fit")).toString();
  if (fit.isEmpty()) return prefix + figure;
  if (as != QLatin1String("designation"))
    mismatches << QStringLiteral("the fit %1 on %2 is written as its designation only: the Kesk stand-in engine holds no table "
                                 "of ISO fits to work out its limits")
                      .arg(fit, ref);
  return prefix + figure + QLatin1Char(' ') + fit;
}

}  // namespace

namespace SheetAnnotations {

QJsonObject NotDrawn() {
  // Said of what is not drawn only: a reason that named what is drawn would claim centre
  // marks or hidden lines on a sheet whose boxes for them are unticked.
  const auto only = [](const char* what) {
    return QStringLiteral("the Kesk stand-in engine draws no %1 on its sheets").arg(QLatin1String(what));
  };
  const QString fitOnly =
      QStringLiteral("the Kesk stand-in engine holds no table of ISO fits, so it writes a fit as its designation only");
  const auto kind = [](const char* what) {
    return QStringLiteral("the Kesk stand-in engine draws lengths, radii and diameters of single edges, and no %1")
        .arg(QLatin1String(what));
  };
  return QJsonObject{{"revisions", only("revision table")},
                     {"partsList", only("parts list")},
                     {"balloons", only("balloons")},
                     {"dimensions", QJsonObject{{"angle", kind("angle between two edges")},
                                                {"position", kind("position of one edge from another")}}},
                     {"fitShownAs", QJsonObject{{"limits", fitOnly}, {"both", fitOnly}}}};
}

std::array<double, 2> OnPage(const View& view, double scale, const std::array<double, 2>& inPlane) {
  const OcctPart::Projection& p = *view.projection;
  const double cx = p.lowMm[0] + p.sizeMm[0] / 2;
  const double cy = p.lowMm[1] + p.sizeMm[1] / 2;
  return {view.atMm[0] + (inPlane[0] - cx) * scale, view.atMm[1] - (inPlane[1] - cy) * scale};
}

QString CentreMarksSvg(const View& view, double scale, int& marked) {
  struct Centre {
    AnnPoint at;
    double radius;
  };
  QList<Centre> centres;
  for (const OcctPart::Projection::Line& line : view.projection->lines) {
    if (!line.round || !AnnDrawn(view, line)) continue;
    const auto same = std::find_if(centres.begin(), centres.end(), [&line](const Centre& c) {
      return std::hypot(c.at[0] - line.centreMm[0], c.at[1] - line.centreMm[1]) < kAnnSameCentreMm;
    });
    if (same == centres.end())
      centres.append(Centre{line.centreMm, line.radiusMm});
    else
      same->radius = std::max(same->radius, line.radiusMm);
  }
  marked = int(centres.size());
  if (centres.isEmpty()) return QString();
  // Each arm runs out from the centre, so that the chain pattern crosses on a dash.
  QString lines;
  for (const Centre& centre : centres) {
    const AnnPoint c = OnPage(view, scale, centre.at);
    const double arm = centre.radius * scale + kAnnMarkBeyondMm;
    for (const AnnPoint& d : {AnnPoint{1, 0}, AnnPoint{-1, 0}, AnnPoint{0, 1}, AnnPoint{0, -1}})
      lines += AnnLine(c, AnnAt(c, d, arm));
  }
  return QStringLiteral(R"(<g class="centre-marks" stroke-width="0.25" stroke-dasharray="6,1,1,1">%1</g>)").arg(lines);
}

int MostRowsOnOneView(const QJsonArray& asked, const QJsonArray& listed, const std::array<double, 3>& sizeMm) {
  QMap<QString, int> lengths, rounds;
  int most = 0;
  for (const QJsonValue& value : asked) {
    const QJsonObject dimension = value.toObject();
    // A dimension placed by hand stands where the person put it.
    if (dimension.value(QLatin1String("atMm")).toArray().size() == 2) continue;
    const QString as = dimension.value(QLatin1String("as")).toString();
    const QString view = dimension.value(QLatin1String("view")).toString();
    AnnEdge edge;
    const bool overall = as == QLatin1String("length") &&
                         AnnFindEdge(listed, dimension.value(QLatin1String("of")).toString(), edge) &&
                         AnnOverallAxis(edge, sizeMm) >= 0;
    if (as == QLatin1String("length") && !overall) ++lengths[view];
    // A view's first radius or diameter is led out from its circle as far as the view's
    // own diameter would be; each further one stands a row further out.
    if (as == QLatin1String("radius") || as == QLatin1String("diameter")) ++rounds[view];
    most = std::max(most, lengths.value(view) + std::max(0, rounds.value(view) - 1));
  }
  return most;
}

Placed Dimensions(const QJsonArray& asked, const QList<View>& views, const QJsonArray& listed, double scale,
                  const QList<OcctPart::Hole>& holes, bool locateHoles) {
  Placed placed;
  // The circles the spec's own radii and diameters size, by view: a hole among them, the
  // round part's outline or another edge seen on the same circle is not sized twice.
  struct Sized {
    QString view, ref;
    AnnPoint centre;
    double radiusMm;
  };
  QList<Sized> sized;
  const auto sizedAlready = [&sized](const QString& view, const AnnPoint& centre, double radiusMm) {
    return std::find_if(sized.begin(), sized.end(), [&](const Sized& each) {
      return each.view == view && std::hypot(each.centre[0] - centre[0], each.centre[1] - centre[1]) < kAnnOnLineMm &&
             std::fabs(each.radiusMm - radiusMm) < kAnnOnLineMm;
    });
  };
  // What stands on the page so far, each as a box: the views, the lines and figures of the
  // dimensions and the views' names; a hole's figure is set where it crosses none of them.
  QList<AnnBox> taken;
  // The figures alone, which a hole's location line keeps clear of.
  QList<AnnBox> figureBoxes;
  for (const View& view : views)
    taken << AnnBox{view.atMm[0] - view.projection->sizeMm[0] * scale / 2,
                    view.atMm[1] - view.projection->sizeMm[1] * scale / 2,
                    view.atMm[0] + view.projection->sizeMm[0] * scale / 2,
                    view.atMm[1] + view.projection->sizeMm[1] * scale / 2};
  // How many dimensions already stand on each side of each view, so that the next one
  // on that side stands a row further out.
  QMap<QString, int> rows;
  // The lengths drawn of the spec's own dimensions.
  QList<AnnLength> lengths;
  // The spec's own radii and diameters not placed by hand: their leaders are led out once
  // everything else stands, the views' names too, so that no leader crosses a figure or a
  // name set after it.
  struct LedLater {
    qsizetype index;
    const View* view;
    AnnPoint centre;
    double radius;
    QString label, group;
  };
  QList<LedLater> ledLater;
  for (const QJsonValue& value : asked) {
    const QJsonObject dimension = value.toObject();
    const QString viewName = dimension.value(QLatin1String("view")).toString();
    const QString of = dimension.value(QLatin1String("of")).toString();
    const QString as = dimension.value(QLatin1String("as")).toString();
    const auto refuse = [&](const QString& why) {
      placed.absent.append(QJsonObject{{"view", viewName}, {"of", of}, {"kind", as}, {"why", why}});
    };
    const bool length = as == QLatin1String("length");
    const bool round = as == QLatin1String("radius") || as == QLatin1String("diameter");
    const QString kindNotDrawn = NotDrawn().value(QLatin1String("dimensions")).toObject().value(as).toString();
    if (!kindNotDrawn.isEmpty()) {
      refuse(kindNotDrawn);
      continue;
    }
    if (!length && !round) {
      refuse(QStringLiteral("there is no dimension of the kind \"%1\"; a sheet dimensions a length, radius, "
                            "diameter, angle or position")
                 .arg(as));
      continue;
    }
    const auto inView = std::find_if(views.begin(), views.end(), [&viewName](const View& v) { return v.name == viewName; });
    if (inView == views.end()) {
      refuse(QStringLiteral("the sheet draws no %1 view").arg(viewName));
      continue;
    }
    const View& view = *inView;
    AnnEdge edge;
    if (!AnnFindEdge(listed, of, edge)) {
      // A token names its edge by number last: a person knows the edge by that.
      const QStringList parts = of.split(QLatin1Char(':'));
      const QString named = parts.size() == 7 && parts.first() == QLatin1String("edge")
                                ? QStringLiteral("Edge%1").arg(parts.last())
                                : of;
      refuse(QStringLiteral("the part as drawn has no edge %1 as the dimension names it; the part may have changed "
                            "since the edge was chosen")
                 .arg(named));
      continue;
    }
    if (length && edge.geometry != QLatin1String("Line")) {
      refuse(edge.round ? QStringLiteral("%1 is round: its size is a radius or a diameter").arg(edge.ref)
                        : QStringLiteral("%1 is a %2 curve, and a length is dimensioned on a straight edge")
                              .arg(edge.ref, edge.geometry.toLower()));
      continue;
    }
    if (round && !edge.round) {
      refuse(QStringLiteral("%1 is straight, so it has a length and no radius").arg(edge.ref));
      continue;
    }

    const OcctPart::Projection& projection = *view.projection;
    const double boxLeft = view.atMm[0] - projection.sizeMm[0] * scale / 2;
    const double boxRight = view.atMm[0] + projection.sizeMm[0] * scale / 2;
    const double boxTop = view.atMm[1] - projection.sizeMm[1] * scale / 2;
    const double boxBottom = view.atMm[1] + projection.sizeMm[1] * scale / 2;
    const QJsonArray placeAt = dimension.value(QLatin1String("atMm")).toArray();
    const bool placedByHand = placeAt.size() == 2 && placeAt.at(0).isDouble() && placeAt.at(1).isDouble();
    const AnnPoint handAt{placeAt.at(0).toDouble(), placeAt.at(1).toDouble()};
    const QJsonObject tolerance = dimension.value(QLatin1String("tolerance")).toObject();
    const QString hiddenWhy =
        view.hiddenDrawn ? QStringLiteral("%1 is not among the lines the %2 view draws").arg(edge.ref, viewName)
                         : QStringLiteral("%1 lies hidden in the %2 view, which draws no hidden lines").arg(edge.ref, viewName);

    double valueMm = 0, seenMm = 0;
    int viewEdge = 0;
    AnnPoint from{}, to{}, textAt{};
    AnnPoint ledCentre{};
    double ledRadius = 0;
    // Where the dimension's lines leave the view: its extension lines run from there.
    std::array<AnnPoint, 2> reachedFrom{};
    const char* anchor = "middle";
    QString label;
    QString lines;
    if (length) {
      const AnnVec a{edge.centre[0] - edge.axis[0] * edge.sizeMm / 2, edge.centre[1] - edge.axis[1] * edge.sizeMm / 2,
                     edge.centre[2] - edge.axis[2] * edge.sizeMm / 2};
      const AnnVec b{edge.centre[0] + edge.axis[0] * edge.sizeMm / 2, edge.centre[1] + edge.axis[1] * edge.sizeMm / 2,
                     edge.centre[2] + edge.axis[2] * edge.sizeMm / 2};
      const AnnPoint planeA = AnnInPlane(view, a), planeB = AnnInPlane(view, b);
      valueMm = edge.sizeMm;
      seenMm = std::hypot(planeB[0] - planeA[0], planeB[1] - planeA[1]);
      if (seenMm < 1e-6) {
        refuse(QStringLiteral("%1 runs along the line of sight of the %2 view, which shows no length of it")
                   .arg(edge.ref, viewName));
        continue;
      }
      QList<AnnPoint> along;
      for (int i = 0; i <= 8; ++i)
        along << AnnPoint{planeA[0] + (planeB[0] - planeA[0]) * i / 8, planeA[1] + (planeB[1] - planeA[1]) * i / 8};
      viewEdge = AnnViewLine(view, along);
      if (viewEdge == 0) {
        refuse(hiddenWhy);
        continue;
      }
      if (std::fabs(seenMm - valueMm) > kAnnAgreeMm) {
        refuse(QStringLiteral("%1 is foreshortened in the %2 view, which shows %3 mm of its %4 mm; dimension it in a "
                              "view square to it")
                   .arg(edge.ref, viewName, AnnFigure(seenMm), AnnFigure(valueMm)));
        continue;
      }
      const AnnPoint pa = OnPage(view, scale, planeA), pb = OnPage(view, scale, planeB);
      // An edge the view sees on the line of one already dimensioned there (the edge behind
      // it, say) would print the same figure on the same line again.
      const auto same = [](const AnnPoint& p, const AnnPoint& q) { return std::hypot(p[0] - q[0], p[1] - q[1]) < kAnnOnLineMm; };
      const auto onLine = std::find_if(lengths.begin(), lengths.end(), [&](const AnnLength& drawnLength) {
        return drawnLength.view == viewName && std::fabs(drawnLength.valueMm - valueMm) <= kAnnAgreeMm &&
               ((same(drawnLength.a, pa) && same(drawnLength.b, pb)) || (same(drawnLength.a, pb) && same(drawnLength.b, pa)));
      });
      if (onLine != lengths.end()) {
        refuse(QStringLiteral("%1 lies on the same line of the %2 view as %3, whose length is dimensioned there "
                              "already")
                   .arg(edge.ref, viewName, onLine->ref));
        continue;
      }
      const double run = std::hypot(pb[0] - pa[0], pb[1] - pa[1]);
      const AnnPoint u{(pb[0] - pa[0]) / run, (pb[1] - pa[1]) / run};
      lengths.append(AnnLength{viewName, edge.ref, pa, pb, u, valueMm});
      AnnPoint n{u[1], -u[0]};
      // Away from the middle of the view; an edge through its middle is dimensioned above
      // it, or on its right.
      const double outward = ((pa[0] + pb[0]) / 2 - view.atMm[0]) * n[0] + ((pa[1] + pb[1]) / 2 - view.atMm[1]) * n[1];
      if (outward < -1e-9 || (std::fabs(outward) <= 1e-9 && (n[1] > 1e-9 || (std::fabs(n[1]) <= 1e-9 && n[0] < 0))))
        n = {-n[0], -n[1]};
      label = AnnWithTolerance(QString(), valueMm, AnnFigure(valueMm), tolerance, edge.ref, placed.mismatches);
      AnnLinear drawn;
      if (placedByHand) {
        const double off = (handAt[0] - pa[0]) * n[0] + (handAt[1] - pa[1]) * n[1];
        drawn = AnnLinearLines(pa, pb, u, n, off, off, (handAt[0] - pa[0]) * u[0] + (handAt[1] - pa[1]) * u[1]);
      } else {
        // A length that is the view's overall width or height takes that size's place,
        // below the view or on its right, in the row the overall size would have taken:
        // the sheet gains no row for it, and the overall size is then said given.
        const int k = std::fabs(std::fabs(u[0]) - 1) < 1e-6 ? 0 : std::fabs(std::fabs(u[1]) - 1) < 1e-6 ? 1 : -1;
        const bool overall =
            k >= 0 && !view.pictorial && std::fabs(view.boxSeenMm[size_t(k)] - valueMm) <= kAnnAgreeMm &&
            AnnPartAxis(view, k == 0 ? AnnPoint{1, 0} : AnnPoint{0, -1}) >= 0;
        if (overall) {
          n = k == 0 ? AnnPoint{0, 1} : AnnPoint{1, 0};
          drawn = AnnLinearClear(pa, pb, u, n, (k == 0 ? boxBottom : boxRight) + kAnnFirstRowMm, run / 2, label, taken,
                                 rows[AnnSide(viewName, n)]);
        } else {
          double reach = 0;
          for (const AnnPoint& corner : {AnnPoint{boxLeft, boxTop}, AnnPoint{boxRight, boxTop},
                                         AnnPoint{boxLeft, boxBottom}, AnnPoint{boxRight, boxBottom}})
            reach = std::max(reach, (corner[0] - pa[0]) * n[0] + (corner[1] - pa[1]) * n[1]);
          drawn = AnnLinearClear(pa, pb, u, n, pa[0] * n[0] + pa[1] * n[1] + reach + kAnnFirstRowMm, run / 2, label,
                                 taken, rows[AnnSide(viewName, n)]);
        }
      }
      reachedFrom = {pa, pb};
      from = drawn.from;
      to = drawn.to;
      textAt = drawn.textAt;
      anchor = drawn.anchor;
      lines = drawn.lines;
    } else {
      const bool square = std::fabs(std::fabs(AnnDot(edge.axis, view.direction)) - 1) < 1e-9;
      if (!square || edge.curve.isEmpty()) {
        refuse(QStringLiteral("%1 is seen edge on in the %2 view, where its %3 does not show; dimension it in a view "
                              "that looks along its axis")
                   .arg(edge.ref, viewName, as));
        continue;
      }
      const AnnPoint centre = AnnInPlane(view, edge.centre);
      QList<AnnPoint> around;
      double sum = 0;
      for (const AnnVec& point : edge.curve) {
        around << AnnInPlane(view, point);
        sum += std::hypot(around.last()[0] - centre[0], around.last()[1] - centre[1]);
      }
      const double seenRadius = sum / double(around.size());
      viewEdge = AnnViewLine(view, around);
      if (viewEdge == 0) {
        refuse(hiddenWhy);
        continue;
      }
      // The edge behind it seen on the same circle, or the same edge asked again, would
      // print the same figure on the same circle.
      if (const auto same = sizedAlready(viewName, centre, edge.radiusMm); same != sized.end()) {
        refuse(QStringLiteral("%1 is the same circle in the %2 view as %3, whose size is dimensioned there already")
                   .arg(edge.ref, viewName, same->ref));
        continue;
      }
      const bool diameter = as == QLatin1String("diameter");
      sized.append({viewName, edge.ref, centre, edge.radiusMm});
      valueMm = diameter ? 2 * edge.radiusMm : edge.radiusMm;
      seenMm = diameter ? 2 * seenRadius : seenRadius;
      const AnnPoint c = OnPage(view, scale, centre);
      const double r = edge.radiusMm * scale;
      ledCentre = c;
      ledRadius = r;
      // The leader leaves the circle at 45 degrees, away from the middle of the view; from
      // a circle about the middle, up to the right.
      double sx = c[0] - view.atMm[0] >= -kAnnMiddleMm ? 1 : -1;
      double sy = c[1] - view.atMm[1] > kAnnMiddleMm ? 1 : -1;
      AnnPoint w{sx / std::sqrt(2.0), sy / std::sqrt(2.0)};
      AnnPoint end{};
      if (placedByHand && std::hypot(handAt[0] - c[0], handAt[1] - c[1]) > r) {
        const double d = std::hypot(handAt[0] - c[0], handAt[1] - c[1]);
        w = {(handAt[0] - c[0]) / d, (handAt[1] - c[1]) / d};
        sx = w[0] >= 0 ? 1 : -1;
        end = handAt;
      } else {
        const double leave = std::min(sx > 0 ? (boxRight - c[0]) / std::fabs(w[0]) : (c[0] - boxLeft) / std::fabs(w[0]),
                                      sy > 0 ? (boxBottom - c[1]) / std::fabs(w[1]) : (c[1] - boxTop) / std::fabs(w[1]));
        const QString side = QStringLiteral("%1 leader %2 %3").arg(viewName, QString::number(sx), QString::number(sy));
        end = AnnAt(c, w, std::max(leave, r) + kAnnLeaderBeyondMm + kAnnRowMm * rows[side]++);
      }
      from = AnnAt(c, w, r);
      to = end;
      reachedFrom = {from, to};
      const QString thread = dimension.value(QLatin1String("thread")).toString().trimmed();
      const QString prefix = diameter ? QStringLiteral("\u2300") : QStringLiteral("R");
      label = diameter && !thread.isEmpty()
                  ? AnnWithTolerance(QString(), valueMm, thread, tolerance, edge.ref, placed.mismatches)
                  : AnnWithTolerance(prefix, valueMm, AnnFigure(valueMm), tolerance, edge.ref, placed.mismatches);
      const double shoulder = double(label.size()) * kAnnTextMm * 0.6 + 1;
      // The leader first, held at the circle when the figure is dragged; then the
      // shoulder the figure stands on, which moves with it. The arrowhead stays on the
      // circle.
      lines += AnnLine(from, to);
      lines += AnnLine(to, AnnAt(to, AnnPoint{sx, 0}, shoulder));
      const AnnPoint across{-w[1], w[0]};
      const AnnPoint wingA = AnnAt(AnnAt(from, w, kAnnArrowMm), across, kAnnArrowHalfMm);
      const AnnPoint wingB = AnnAt(AnnAt(from, w, kAnnArrowMm), across, -kAnnArrowHalfMm);
      lines += QStringLiteral(R"(<polyline points="%1,%2 %3,%4 %5,%6"/>)")
                   .arg(AnnXy(wingA[0]), AnnXy(wingA[1]), AnnXy(from[0]), AnnXy(from[1]), AnnXy(wingB[0]),
                        AnnXy(wingB[1]));
      anchor = sx > 0 ? "start" : "end";
      textAt = {to[0] + sx * 0.5, to[1] - 1.5};
    }
    AnnAppend(placed, viewName, of, as, valueMm, seenMm, AnnSubshape(edge), viewEdge, from, to, textAt,
              anchor, label, lines);
    if (!length && !placedByHand) {
      const qsizetype index = placed.dimensions.size() - 1;
      ledLater.append({index, &view, ledCentre, ledRadius, label,
                       AnnGroupSvg(placed.dimensions.at(index).toObject().value(QLatin1String("svgId")).toString(), lines,
                                   textAt, anchor, label)});
      continue;
    }
    if (!placedByHand) {
      AnnReach(placed, from);
      AnnReach(placed, to);
      AnnReachText(placed, textAt, anchor, label);
    }
    taken << AnnBoxOf({from, to, reachedFrom[0], reachedFrom[1]}) << AnnTextBox(textAt, anchor, label);
    figureBoxes << AnnTextBox(textAt, anchor, label);
  }
  placed.askedPlaced = int(placed.dimensions.size());

  // The overall sizes of every view square to the part, each a row past what the spec's
  // own dimensions took on its side: the kernel's box seen along the view printed, the
  // extent of the view's seen lines the second figure, and the line drawn between the
  // view's own outermost points.
  // A view that sees the part round is sized by its diameter, once, in place of a width
  // and a height that would both print the same figure without saying it is a diameter.
  QList<const View*> roundViews;
  for (const View& view : views) {
    AnnPoint centre{};
    double radius = 0;
    if (AnnRoundOutline(view, centre, radius)) roundViews << &view;
  }
  // Where each hole's rim shows as a seen circle: in a view square to its axis that draws
  // it whole, not dashed. Its centre is given in the view's plane; 0 when it does not show.
  const auto rimSeen = [](const View& view, const OcctPart::Hole& hole, AnnPoint& centre) {
    if (view.pictorial || std::fabs(std::fabs(view.direction[2]) - 1) > 1e-9) return 0;
    const double rimZ = view.direction[2] > 0 ? hole.topMm : hole.bottomMm;
    const double radius = hole.diameterMm / 2;
    centre = AnnInPlane(view, AnnVec{hole.atMm[0], hole.atMm[1], rimZ});
    QList<AnnPoint> around;
    for (int i = 0; i < 16; ++i) {
      const double a = 2 * M_PI * i / 16;
      around << AnnInPlane(view, AnnVec{hole.atMm[0] + radius * std::cos(a), hole.atMm[1] + radius * std::sin(a), rimZ});
    }
    const int viewEdge = AnnViewLine(view, around);
    return viewEdge == 0 || view.projection->lines.at(viewEdge - 1).hidden ? 0 : viewEdge;
  };

  // The axes of the part an overall size gives already, with the view that gives it: the
  // diameter of a round part gives both the sizes across its round view.
  QList<std::pair<int, QString>> overallSized;
  if (!roundViews.isEmpty())
    for (const AnnPoint& across : {AnnPoint{1, 0}, AnnPoint{0, -1}})
      if (const int axis = AnnPartAxis(*roundViews.first(), across); axis >= 0)
        overallSized.append({axis, roundViews.first()->name});
  for (const View& view : views) {
    if (roundViews.contains(&view)) continue;
    const OcctPart::Projection& projection = *view.projection;
    const double boxRight = view.atMm[0] + projection.sizeMm[0] * scale / 2;
    const double boxBottom = view.atMm[1] + projection.sizeMm[1] * scale / 2;
    for (int k = 0; k < 2; ++k) {
      const QString of = k == 0 ? QStringLiteral("overall width") : QStringLiteral("overall height");
      const auto refuse = [&](const QString& why) {
        placed.absent.append(QJsonObject{{"view", view.name}, {"of", of}, {"kind", "length"}, {"why", why}});
      };
      if (view.pictorial) {
        refuse(QStringLiteral(
                   "the %1 view is pictorial and shows no length true to size, so the part's overall sizes "
                   "are dimensioned in the views square to it")
                   .arg(view.name));
        continue;
      }
      if (projection.sizeMm[size_t(k)] < 1e-6) {
        refuse(QStringLiteral("the %1 view sees the part edge on, with no %2 to dimension")
                   .arg(view.name, k == 0 ? QStringLiteral("width") : QStringLiteral("height")));
        continue;
      }
      // In the view's plane: what is measured, and the side the line stands on (below the
      // view for the width, on its right for the height); then the same on the page.
      const AnnPoint across = k == 0 ? AnnPoint{1, 0} : AnnPoint{0, 1};
      const AnnPoint side = k == 0 ? AnnPoint{0, -1} : AnnPoint{1, 0};
      int viewEdge = 0, farEdge = 0;
      const AnnPoint pa =
          OnPage(view, scale, AnnExtreme(view, AnnPoint{-across[0], -across[1]}, side, viewEdge));
      const AnnPoint pb = OnPage(view, scale, AnnExtreme(view, across, side, farEdge));
      const AnnPoint u = k == 0 ? AnnPoint{1, 0} : AnnPoint{0, -1};
      const AnnPoint n = k == 0 ? AnnPoint{0, 1} : AnnPoint{1, 0};
      const double valueMm = view.boxSeenMm[size_t(k)];
      const QString size = k == 0 ? QStringLiteral("width") : QStringLiteral("height");
      // Each size of the part is dimensioned once on the sheet. A length asked in any view
      // that runs along the same axis of the part and reads the same figure already gives
      // it, as does the overall size of an earlier view.
      const int axis = AnnPartAxis(view, u);
      const auto runsAlong = [&](const AnnLength& drawnLength) {
        if (drawnLength.view == view.name || axis < 0)
          return drawnLength.view == view.name &&
                 std::fabs(std::fabs(drawnLength.u[0] * u[0] + drawnLength.u[1] * u[1]) - 1) < 1e-6;
        const auto seenIn = std::find_if(views.begin(), views.end(),
                                         [&drawnLength](const View& each) { return each.name == drawnLength.view; });
        return seenIn != views.end() && AnnPartAxis(*seenIn, drawnLength.u) == axis;
      };
      const auto asked = std::find_if(lengths.begin(), lengths.end(), [&](const AnnLength& drawnLength) {
        return runsAlong(drawnLength) && std::fabs(drawnLength.valueMm - valueMm) <= kAnnAgreeMm;
      });
      if (asked != lengths.end()) {
        refuse(asked->view == view.name
                   ? QStringLiteral("the %1 view's overall %2 is the length of %3, dimensioned there as asked")
                         .arg(view.name, size, asked->ref)
                   : QStringLiteral("the %1 view's overall %2 is the length of %3, dimensioned in the %4 view as "
                                    "asked")
                         .arg(view.name, size, asked->ref, asked->view));
        continue;
      }
      const auto before = std::find_if(overallSized.begin(), overallSized.end(),
                                       [axis](const std::pair<int, QString>& each) { return axis >= 0 && each.first == axis; });
      if (before != overallSized.end()) {
        refuse(QStringLiteral("the %1 view's overall %2 is the size of the part dimensioned on the %3 view already")
                   .arg(view.name, size, before->second));
        continue;
      }
      if (axis >= 0) overallSized.append({axis, view.name});
      const double run = (pb[0] - pa[0]) * u[0] + (pb[1] - pa[1]) * u[1];
      // The line from a hole's centre to its location row crosses this one square to it:
      // the figure moves along its line off it, to the middle of the stretch past the
      // centre, which the hole's own figure (measured from the near end) leaves free,
      // or of the stretch before it where the one past is too short to hold it.
      double along = run / 2;
      const double halfFigure = double(AnnFigure(valueMm).size()) * kAnnTextMm * 0.3 + kAnnFigureApartMm;
      for (const OcctPart::Hole& hole : holes) {
        AnnPoint centre{};
        if (!locateHoles || rimSeen(view, hole, centre) == 0) continue;
        const AnnPoint c = OnPage(view, scale, centre);
        const double at = (c[0] - pa[0]) * u[0] + (c[1] - pa[1]) * u[1];
        if (std::fabs(at - along) < halfFigure) along = run - at >= 2 * halfFigure ? (at + run) / 2 : at / 2;
      }
      const AnnLinear drawn = AnnLinearClear(pa, pb, u, n, (k == 0 ? boxBottom : boxRight) + kAnnFirstRowMm, along,
                                             AnnFigure(valueMm), taken, rows[AnnSide(view.name, n)]);
      const double seenMm = projection.sizeMm[size_t(k)];
      const QJsonObject measuredBox{
          {"kind", "solid"}, {"geometry", "measured box"}, {"sizeMm", AnnRound(valueMm)}};
      AnnAppend(placed, view.name, of, QStringLiteral("length"), valueMm, seenMm, measuredBox, viewEdge,
                drawn.from, drawn.to, drawn.textAt, drawn.anchor, AnnFigure(valueMm), drawn.lines);
      AnnReach(placed, drawn.from);
      AnnReach(placed, drawn.to);
      AnnReachText(placed, drawn.textAt, drawn.anchor, AnnFigure(valueMm));
      taken << AnnBoxOf({drawn.from, drawn.to, pa, pb}) << AnnTextBox(drawn.textAt, drawn.anchor, AnnFigure(valueMm));
      figureBoxes << AnnTextBox(drawn.textAt, drawn.anchor, AnnFigure(valueMm));
    }
  }

  // Each hole located as a designer locates it on a plate: its centre from the left edge
  // across the view, below it, and from the bottom edge up the view, on its right,
  // each a row past the overall size there; holes in one line share their figure.
  QList<std::pair<QString, double>> located;
  for (const OcctPart::Hole& hole : holes) {
    for (const View& view : views) {
      AnnPoint centre{};
      if (rimSeen(view, hole, centre) == 0) continue;
      // A hole on the axis of a round part stands where its centre marks cross: a
      // figure from the rim would locate nothing.
      AnnPoint roundCentre{};
      double roundRadius = 0;
      if (roundViews.contains(&view) && AnnRoundOutline(view, roundCentre, roundRadius) &&
          std::hypot(centre[0] - roundCentre[0], centre[1] - roundCentre[1]) < kAnnOnLineMm)
        break;
      if (!locateHoles) {
        placed.absent.append(QJsonObject{
            {"view", view.name},
            {"of", "hole centre"},
            {"kind", "length"},
            {"why", QStringLiteral("at this scale the sheet has no room beside the %1 view's overall sizes to "
                                   "locate the hole; a smaller scale or a larger sheet shows it")
                        .arg(view.name)}});
        break;
      }
      const OcctPart::Projection& projection = *view.projection;
      const double boxRight = view.atMm[0] + projection.sizeMm[0] * scale / 2;
      const double boxBottom = view.atMm[1] + projection.sizeMm[1] * scale / 2;
      const QJsonObject wall = AnnHoleWall(hole);
      for (int k = 0; k < 2; ++k) {
        // Every hole is located from the same two datum edges, the view's left and bottom
        // ones, so that a hole a little past the middle is not measured from the far edge
        // while its neighbour is measured from the near one.
        const QString key = QStringLiteral("%1 %2").arg(view.name, QString::number(k));
        const bool already = std::any_of(located.begin(), located.end(), [&](const auto& each) {
          return each.first == key && std::fabs(each.second - centre[size_t(k)]) < kAnnSameCentreMm;
        });
        if (already) continue;
        located.append({key, centre[size_t(k)]});
        // The edge's seen corner on the side the line stands: the bottom one of a side
        // edge, the right one of the bottom or top edge.
        AnnPoint toward{}, side{};
        toward[size_t(k)] = -1;
        side = k == 0 ? AnnPoint{0, -1} : AnnPoint{1, 0};
        int viewEdge = 0;
        const AnnPoint corner = AnnExtreme(view, toward, side, viewEdge);
        // The figure is the kernel's: a rounded end reaches as far as its arc's radius,
        // where the straight runs it is drawn in stop a little short.
        const double valueMm = std::fabs(centre[size_t(k)] - AnnFurthest(view, k, -1));
        const double seenMm = std::fabs(centre[size_t(k)] - corner[size_t(k)]);
        if (viewEdge == 0 || seenMm < 1e-6) continue;
        AnnPoint pa = OnPage(view, scale, corner), pb = OnPage(view, scale, centre);
        const AnnPoint u = k == 0 ? AnnPoint{1, 0} : AnnPoint{0, -1};
        const AnnPoint n = k == 0 ? AnnPoint{0, 1} : AnnPoint{1, 0};
        if ((pb[0] - pa[0]) * u[0] + (pb[1] - pa[1]) * u[1] < 0) std::swap(pa, pb);
        // The figures drawn so far, which the line from the centre breaks round; a row
        // whose line would run through one of them is passed for the next.
        const QList<AnnBox> figures = figureBoxes;
        const double run = (pb[0] - pa[0]) * u[0] + (pb[1] - pa[1]) * u[1];
        int& row = rows[AnnSide(view.name, n)];
        double level = 0;
        for (int tries = 0; tries < 3; ++tries) {
          level = (k == 0 ? boxBottom : boxRight) + kAnnFirstRowMm + kAnnRowMm * row++;
          const AnnBox line = AnnBoxOf({AnnAt(pa, n, level - (pa[0] * n[0] + pa[1] * n[1])),
                                        AnnAt(pb, n, level - (pb[0] * n[0] + pb[1] * n[1]))});
          if (std::none_of(figures.begin(), figures.end(),
                           [&line](const AnnBox& figure) { return AnnMeet(line, figure, 0.5); }))
            break;
        }
        const AnnLinear drawn = AnnLinearLines(pa, pb, u, n, level - (pa[0] * n[0] + pa[1] * n[1]),
                                               level - (pb[0] * n[0] + pb[1] * n[1]), run / 2, figures);
        const QString of = QStringLiteral("hole centre from %1 edge")
                               .arg(k == 0 ? QStringLiteral("left") : QStringLiteral("bottom"));
        AnnAppend(placed, view.name, of, QStringLiteral("length"), valueMm, seenMm, wall, viewEdge, drawn.from,
                  drawn.to, drawn.textAt, drawn.anchor, AnnFigure(valueMm), drawn.lines);
        AnnReach(placed, drawn.from);
        AnnReach(placed, drawn.to);
        AnnReachText(placed, drawn.textAt, drawn.anchor, AnnFigure(valueMm));
        taken << AnnBoxOf({drawn.from, drawn.to, pa, pb})
              << AnnTextBox(drawn.textAt, drawn.anchor, AnnFigure(valueMm));
        figureBoxes << AnnTextBox(drawn.textAt, drawn.anchor, AnnFigure(valueMm));
      }
      break;
    }
  }

  // Each view's name under it, below the rows of dimensions there.
  for (const View& view : views) {
    const double boxBottom = view.atMm[1] + view.projection->sizeMm[1] * scale / 2;
    const int below = rows.value(AnnSide(view.name, AnnPoint{0, 1}));
    const double line = below > 0 ? boxBottom + kAnnFirstRowMm + kAnnRowMm * (below - 1) : boxBottom;
    placed.labelsSvg +=
        AnnText(AnnPoint{view.atMm[0], line + kAnnLabelBelowMm}, "middle", AnnViewTitle(view.name));
    AnnReachText(placed, AnnPoint{view.atMm[0], line + kAnnLabelBelowMm}, "middle", AnnViewTitle(view.name));
    taken << AnnTextBox(AnnPoint{view.atMm[0], line + kAnnLabelBelowMm}, "middle", AnnViewTitle(view.name));
  }

  for (const LedLater& led : ledLater) {
    const AnnHoleLeader leader = AnnHoleLeaderOf(*led.view, scale, led.centre, led.radius, led.label, taken, views);
    QJsonObject entry = placed.dimensions.at(led.index).toObject();
    placed.svg.replace(led.group, AnnGroupSvg(entry.value(QLatin1String("svgId")).toString(), leader.lines,
                                              leader.textAt, leader.anchor, leader.label));
    entry.insert(QStringLiteral("atMm"), AnnPair(leader.textAt));
    entry.insert(QStringLiteral("fromMm"), AnnPair(leader.from));
    entry.insert(QStringLiteral("toMm"), AnnPair(leader.to));
    placed.dimensions.replace(led.index, entry);
    AnnReach(placed, leader.from);
    AnnReach(placed, leader.to);
    AnnReachText(placed, leader.textAt, leader.anchor, leader.label);
    taken << AnnBoxOf({leader.from, leader.to, leader.shoulderEnd})
          << AnnTextBox(leader.textAt, leader.anchor, leader.label);
    figureBoxes << AnnTextBox(leader.textAt, leader.anchor, leader.label);
  }

  // The holes' diameters, each on the first view square to its axis that draws its rim as
  // a seen circle, led out at 45 degrees to where its figure crosses nothing drawn.
  for (const OcctPart::Hole& hole : holes) {
    for (const View& view : views) {
      if (view.pictorial || std::fabs(std::fabs(view.direction[2]) - 1) > 1e-9) continue;
      const double radius = hole.diameterMm / 2;
      AnnPoint centre{};
      const int viewEdge = rimSeen(view, hole, centre);
      if (sizedAlready(view.name, centre, radius) != sized.end()) break;
      // Hidden in this view, or drawn only dashed: the next view square to it may show it.
      if (viewEdge == 0) continue;
      const AnnHoleLeader leader = AnnHoleLeaderOf(view, scale, OnPage(view, scale, centre), radius * scale,
                                                   QStringLiteral("\u2300") + AnnFigure(hole.diameterMm), taken, views);
      const QJsonObject wall = AnnHoleWall(hole);
      AnnAppend(placed, view.name, QStringLiteral("hole diameter"), QStringLiteral("diameter"), hole.diameterMm,
                hole.diameterMm, wall, viewEdge, leader.from, leader.to, leader.textAt, leader.anchor, leader.label,
                leader.lines);
      AnnReach(placed, leader.from);
      AnnReach(placed, leader.to);
      AnnReachText(placed, leader.textAt, leader.anchor, leader.label);
      taken << AnnBoxOf({leader.to, leader.shoulderEnd}) << AnnTextBox(leader.textAt, leader.anchor, leader.label);
      break;
    }
  }
  // The diameter of a round part, on the first view that sees it round, led out as a
  // hole's is; a later view that sees it round again carries no figure of it, nor does an
  // outline the spec's own dimension sizes there already.
  if (!roundViews.isEmpty()) {
    const View& view = *roundViews.first();
    AnnPoint centre{};
    double radius = 0;
    AnnRoundOutline(view, centre, radius);
    const auto asked = sizedAlready(view.name, centre, radius);
    if (asked != sized.end()) {
      placed.absent.append(QJsonObject{
          {"view", view.name},
          {"of", "overall diameter"},
          {"kind", "diameter"},
          {"why", QStringLiteral("the %1 view's overall diameter is the size of %2, dimensioned there as asked")
                      .arg(view.name, asked->ref)}});
    } else {
      const double valueMm = view.boxSeenMm[0];
      const QString label = QStringLiteral("\u2300") + AnnFigure(valueMm);
      const AnnHoleLeader leader =
          AnnHoleLeaderOf(view, scale, OnPage(view, scale, centre), radius * scale, label, taken, views);
      const QJsonObject measuredBox{{"kind", "solid"}, {"geometry", "measured box"}, {"sizeMm", AnnRound(valueMm)}};
      int viewEdge = 0;
      for (qsizetype i = 0; i < view.projection->lines.size() && viewEdge == 0; ++i)
        if (!view.projection->lines[i].hidden && view.projection->lines[i].round) viewEdge = int(i) + 1;
      AnnAppend(placed, view.name, QStringLiteral("overall diameter"), QStringLiteral("diameter"), valueMm,
                2 * radius, measuredBox, viewEdge, leader.from, leader.to, leader.textAt, leader.anchor, leader.label,
                leader.lines);
      AnnReach(placed, leader.from);
      AnnReach(placed, leader.to);
      AnnReachText(placed, leader.textAt, leader.anchor, leader.label);
      taken << AnnBoxOf({leader.to, leader.shoulderEnd}) << AnnTextBox(leader.textAt, leader.anchor, leader.label);
    }
  }
  if (!placed.labelsSvg.isEmpty())
    placed.labelsSvg =
        QStringLiteral(R"(<g id="view-labels">%1</g>)").arg(placed.labelsSvg) + QLatin1Char('\n');
  return placed;
}

}  // namespace SheetAnnotations
