// "cad mill <name>.mill.json --json": posts a real program "<name>.nc" for the spec's
// operation on the part the spec names (a part spec or a STEP file beside it, built as
// a solid) and writes the milling record "<name>.cadcam.json" beside it. A profile runs
// round the solid's outline at each pass, a tool's radius off it (an inside profile
// round its holes); a pocket clears the holes the named faces bound down to their
// floor, ring by ring from the middle out, the outer ring a tool's radius inside the
// wall; a hole the tool does not fit is refused, never passed over. A drilling with G81
// (G83 with "peckMm") goes down the part's own round holes along Z to each one's depth:
// those whose wall the operation names, or those of its "holeDiameterMm", or, naming
// neither, each the drill fits, the others said among the record's mismatches; a hole
// asked for that the drill does not fit is refused. A facing of zig-zag rows works on
// the solid's box. The record's lengths, times, move
// counts and digest are those a reading of the written file gives, moves measured from
// the written figures, and its clearance is the path's measured against the solid's cut.
//
//   KESK_STANDIN_MODEL              "boxes": the part is the first box its file describes
//                                   (else 100 x 50 x 10 mm at the origin), profiled by
//                                   rectangular passes, pocketed by full circles and
//                                   drilled at four holes inset from its corners
//   KESK_STANDIN_SPEC_NO_RECORD     set: answers with exit 0 and writes nothing
//   KESK_STANDIN_SPEC_EXIT          a number: writes both and exits with it
//   KESK_STANDIN_MILL_NO_GCODE      set: the answer leaves out "gcode"
//   KESK_STANDIN_MILL_DIGEST_OFF    set: the program gets one byte more after its digest

#include "DescribedBoxes.h"
#include "OcctPart.h"
#include "PartBoxes.h"
#include "Verbs.h"

#include <QDateTime>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using MillPoint = std::array<double, 3>;

// Writes the program line by line and measures each move as a reader of the written
// figures does: from where the last move ended, in the figures as printed.
struct MillPoster {
  QStringList lines;
  MillPoint at{0, 0, 0};
  double feed = 0;
  double cutMm = 0;
  double rapidMm = 0;
  double arcMm = 0;
  double cutSeconds = 0;
  int rapidMoves = 0;
  int cutMoves = 0;
  int arcMoves = 0;
  int cycles = 0;
  double cycleDepth = 0;  // the depth the running cycle drills to
  double arcDriftMm = 0;

  // Millimetres in one unit of the program: 25.4 for a program posted in inches. The
  // path is laid out in millimetres and each figure is written in the program's unit;
  // what a move measures is taken back from the written figure, as a reader does.
  static inline double unitMm = 1;
  // A figure that rounds to zero is written 0.0000 whichever side of zero it came from:
  // a section's point a hair below the axis would read -0.0000, a zero with a sign no
  // one drew.
  static QString Fig(double v) {
    QString text = QString::number(v / unitMm, 'f', 4);
    if (text.startsWith(QLatin1Char('-')) && text.toDouble() == 0) text.remove(0, 1);
    return text;
  }
  static double Printed(double v) { return Fig(v).toDouble() * unitMm; }

  void Line(const QString& text) { lines << text; }
  void Record(const MillPoint& to, bool rapid, double length) {
    if (rapid) {
      rapidMm += length;
      ++rapidMoves;
    } else {
      cutMm += length;
      cutSeconds += length / feed * 60.0;
      ++cutMoves;
    }
    at = to;
  }
  void Straight(const MillPoint& to, bool rapid) {
    Record(to, rapid, std::sqrt(std::pow(to[0] - at[0], 2) + std::pow(to[1] - at[1], 2) + std::pow(to[2] - at[2], 2)));
  }
  // "G0" or "G1" to the given axes; the others stay.
  void Move(bool rapid, double x, double y, double z, bool hasX, bool hasY, bool hasZ, double withFeed = 0) {
    QString text = rapid ? QStringLiteral("G0") : QStringLiteral("G1");
    MillPoint to = at;
    if (hasX) {
      to[0] = Printed(x);
      text += QStringLiteral(" X") + Fig(x);
    }
    if (hasY) {
      to[1] = Printed(y);
      text += QStringLiteral(" Y") + Fig(y);
    }
    if (hasZ) {
      to[2] = Printed(z);
      text += QStringLiteral(" Z") + Fig(z);
    }
    if (!rapid && withFeed > 0) {
      feed = Printed(withFeed);
      text += QStringLiteral(" F") + Fig(withFeed);
    }
    Line(text);
    Straight(to, rapid);
  }
  void Rapid(double x, double y) { Move(true, x, y, 0, true, true, false); }
  void RapidZ(double z) { Move(true, 0, 0, z, false, false, true); }
  void Cut(double x, double y) { Move(false, x, y, 0, true, true, false); }
  void Plunge(double z, double plunge) { Move(false, 0, 0, z, false, false, true, plunge); }
  // One full clockwise circle round the centre, at the given feed.
  void Circle(double cx, double cy, double withFeed) {
    feed = Printed(withFeed);
    const double i = Printed(Printed(cx) - at[0]);
    const double j = Printed(Printed(cy) - at[1]);
    Line(QStringLiteral("G2 X%1 Y%2 I%3 J%4 F%5")
             .arg(Fig(at[0]), Fig(at[1]), Fig(i), Fig(j), Fig(withFeed)));
    const double radius = std::hypot(i, j);
    const double length = std::hypot(2 * M_PI * radius, 0.0);
    cutMm += length;
    arcMm += length;
    cutSeconds += length / feed * 60.0;
    ++cutMoves;
    ++arcMoves;
  }
  // A cutting step in the plane, the feed said only when it changes.
  QString FeedWord(double withFeed) {
    if (Printed(withFeed) == feed) return QString();
    feed = Printed(withFeed);
    return QStringLiteral(" F") + Fig(withFeed);
  }
  void LineTo(double x, double y, double withFeed) {
    const MillPoint to{Printed(x), Printed(y), at[2]};
    Line(QStringLiteral("G1 X%1 Y%2").arg(Fig(x), Fig(y)) + FeedWord(withFeed));
    Straight(to, false);
  }
  // An arc round the centre, measured as a reader of the figures does: its centre where
  // the written offsets put it, its sweep from the start to the end the way it turns.
  void ArcTo(double x, double y, double cx, double cy, bool clockwise, double withFeed) {
    const MillPoint to{Printed(x), Printed(y), at[2]};
    const double i = Printed(Printed(cx) - at[0]);
    const double j = Printed(Printed(cy) - at[1]);
    Line(QStringLiteral("%1 X%2 Y%3 I%4 J%5")
             .arg(clockwise ? QStringLiteral("G2") : QStringLiteral("G3"), Fig(x), Fig(y), Fig(i), Fig(j)) +
         FeedWord(withFeed));
    const double ox = at[0] + i;
    const double oy = at[1] + j;
    const double r0 = std::hypot(at[0] - ox, at[1] - oy);
    const double r1 = std::hypot(to[0] - ox, to[1] - oy);
    arcDriftMm = std::max(arcDriftMm, std::fabs(r1 - r0));
    double sweep = std::atan2(to[1] - oy, to[0] - ox) - std::atan2(at[1] - oy, at[0] - ox);
    if (std::fabs(to[0] - at[0]) < 1e-9 && std::fabs(to[1] - at[1]) < 1e-9) {
      sweep = 2 * M_PI;
    } else if (clockwise) {
      while (sweep > 0) sweep -= 2 * M_PI;
    } else {
      while (sweep < 0) sweep += 2 * M_PI;
    }
    const double length = std::fabs(sweep) * (r0 + r1) / 2;
    cutMm += length;
    arcMm += length;
    cutSeconds += length / feed * 60.0;
    ++cutMoves;
    ++arcMoves;
    at = to;
  }
  void CycleMove(double x, double y, double z, bool rapid) {
    const MillPoint to{x, y, z};
    if (to == at) return;
    Straight(to, rapid);
  }
  // One hole of a G81 or G83 cycle in G98 mode, as a reader walks it.
  void Hole(double x, double y, double depth, double retract, double peck, bool first, double withFeed) {
    x = Printed(x);
    y = Printed(y);
    depth = Printed(depth);
    retract = Printed(retract);
    feed = Printed(withFeed);
    if (first) {
      Line(peck > 0 ? QStringLiteral("G98 G83 X%1 Y%2 Z%3 R%4 Q%5 F%6")
                          .arg(Fig(x), Fig(y), Fig(depth), Fig(retract), Fig(peck), Fig(withFeed))
                    : QStringLiteral("G98 G81 X%1 Y%2 Z%3 R%4 F%5")
                          .arg(Fig(x), Fig(y), Fig(depth), Fig(retract), Fig(withFeed)));
    } else {
      // The cycle keeps its depth from line to line: a hole of another depth says its own.
      Line(QStringLiteral("X%1 Y%2").arg(Fig(x), Fig(y)) +
           (depth == cycleDepth ? QString() : QStringLiteral(" Z") + Fig(depth)));
    }
    cycleDepth = depth;
    peck = Printed(peck);
    const double back = std::max(at[2], retract);
    if (at[2] < retract) CycleMove(at[0], at[1], retract, true);
    CycleMove(x, y, at[2], true);
    CycleMove(x, y, retract, true);
    if (peck > 0) {
      double previous = retract;
      for (;;) {
        const double next = std::max(depth, previous - peck);
        CycleMove(x, y, next, false);
        if (next == depth) break;
        CycleMove(x, y, retract, true);
        CycleMove(x, y, next, true);
        previous = next;
      }
    } else {
      CycleMove(x, y, depth, false);
    }
    CycleMove(x, y, back, true);
    ++cycles;
  }
};

// The levels from just below the top down to the bottom, a step at most apart.
QList<double> MillLevels(double top, double bottom, double step) {
  QList<double> levels;
  step = std::max(step, 0.01);
  for (double z = top - step; z > bottom + 1e-9 && levels.size() < 1000; z -= step) levels << z;
  levels << bottom;
  return levels;
}

bool MillWrite(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QJsonArray MillBox(const MillPoint& lo, const MillPoint& hi) {
  return QJsonArray{lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
}

// The part the spec names, built as a solid: a part spec, or a STEP file.
bool MillModel(const QString& of, OcctPart::Model& model, QString& why) {
  const QFileInfo file(of);
  if (of.isEmpty() || of.contains(QLatin1Char('/')) || !file.isFile()) {
    why = QStringLiteral("cad mill finds no part %1 beside the spec").arg(of);
    return false;
  }
  QJsonObject spec;
  if (file.suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0) {
    QFile read(of);
    if (!read.open(QIODevice::ReadOnly) || file.size() > (4 << 20)) {
      why = QStringLiteral("cad mill could not read the part %1").arg(of);
      return false;
    }
    spec = QJsonDocument::fromJson(read.readAll()).object();
  } else {
    spec = QJsonObject{{"solid", QJsonObject{{"kind", "step"}, {"file", file.fileName()}}}};
  }
  if (!OcctPart::Build(spec, QDir(file.absolutePath()), model, why)) {
    why = QStringLiteral("cad mill cannot build the part %1: %2").arg(of, why);
    return false;
  }
  if (model.IsNull()) {
    why = QStringLiteral("cad mill finds no solid in %1").arg(of);
    return false;
  }
  return true;
}

using MillUv = std::array<double, 2>;

// An arc step from a point: its start angle, its signed sweep (a whole turn when it
// ends where it began) and its radius.
void MillArc(const MillUv& from, const OcctPart::PathStep& step, double& a0, double& sweep, double& r) {
  a0 = std::atan2(from[1] - step.centre[1], from[0] - step.centre[0]);
  sweep = std::atan2(step.to[1] - step.centre[1], step.to[0] - step.centre[0]) - a0;
  if (std::hypot(step.to[0] - from[0], step.to[1] - from[1]) < 1e-9) sweep = step.clockwise ? -2 * M_PI : 2 * M_PI;
  while (step.clockwise && sweep > 0) sweep -= 2 * M_PI;
  while (!step.clockwise && sweep < 0) sweep += 2 * M_PI;
  r = std::hypot(from[0] - step.centre[0], from[1] - step.centre[1]);
}

// The points a contour passes: each step's end, and the middle of each arc.
QList<MillUv> MillContourPoints(const OcctPart::Contour& contour) {
  QList<MillUv> points;
  MillUv from = contour.start;
  for (const OcctPart::PathStep& step : contour.steps) {
    if (step.arc) {
      double a0 = 0, sweep = 0, r = 0;
      MillArc(from, step, a0, sweep, r);
      points.append(MillUv{step.centre[0] + r * std::cos(a0 + sweep / 2), step.centre[1] + r * std::sin(a0 + sweep / 2)});
    }
    points.append(step.to);
    from = step.to;
  }
  return points;
}

// Points along a contour no further apart than spacing, its ends and arcs included.
QList<MillUv> MillContourSamples(const OcctPart::Contour& contour, double spacing) {
  QList<MillUv> points{contour.start};
  MillUv from = contour.start;
  for (const OcctPart::PathStep& step : contour.steps) {
    if (step.arc) {
      double a0 = 0, sweep = 0, r = 0;
      MillArc(from, step, a0, sweep, r);
      const int pieces = std::clamp(int(std::ceil(std::fabs(sweep) * r / spacing)), 1, 100000);
      for (int i = 1; i <= pieces; ++i)
        points.append(MillUv{step.centre[0] + r * std::cos(a0 + sweep * i / pieces),
                             step.centre[1] + r * std::sin(a0 + sweep * i / pieces)});
    } else {
      const int pieces =
          std::clamp(int(std::ceil(std::hypot(step.to[0] - from[0], step.to[1] - from[1]) / spacing)), 1, 100000);
      for (int i = 1; i <= pieces; ++i)
        points.append(MillUv{from[0] + (step.to[0] - from[0]) * i / pieces, from[1] + (step.to[1] - from[1]) * i / pieces});
    }
    from = step.to;
  }
  return points;
}

// Above zero for a contour that turns anticlockwise seen from above.
double MillTurn(const QList<MillUv>& points) {
  double twice = 0;
  for (qsizetype i = 0; i < points.size(); ++i) {
    const MillUv& a = points[i];
    const MillUv& b = points[(i + 1) % points.size()];
    twice += a[0] * b[1] - b[0] * a[1];
  }
  return twice;
}

OcctPart::Contour MillReversed(const OcctPart::Contour& contour) {
  QList<MillUv> ends{contour.start};
  for (const OcctPart::PathStep& step : contour.steps) ends.append(step.to);
  OcctPart::Contour back = contour;
  back.steps.clear();
  back.start = ends.last();
  for (qsizetype i = contour.steps.size() - 1; i >= 0; --i) {
    OcctPart::PathStep step = contour.steps[i];
    step.to = ends[i];
    step.clockwise = !step.clockwise;
    back.steps.append(step);
  }
  return back;
}

double MillGap(const MillUv& p, const QList<QList<MillUv>>& loops) {
  double nearest = 1e300;
  for (const QList<MillUv>& loop : loops) {
    for (qsizetype i = 0; i < loop.size(); ++i) {
      const MillUv& a = loop[i];
      const MillUv& b = loop[(i + 1) % loop.size()];
      const double dx = b[0] - a[0], dy = b[1] - a[1];
      const double along = dx * dx + dy * dy;
      const double t = along > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / along, 0.0, 1.0) : 0.0;
      nearest = std::min(nearest, std::hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy));
    }
  }
  return nearest;
}

QString MillMm(double mm) { return QString::number(mm, 'g', 6); }

// What the passes round the real part gave besides the program.
struct MillPasses {
  QList<double> levels;      // the heights cut at, in order
  QList<double> clearances;  // of each point of the paths that keep a tool's radius off the part
  int unsliced = 0;
  double plannedMm = 0;  // the cutting travel as planned, before the figures were written
};

// A profile or pocket at each level round the real part's cut there. False with the
// sentence when the operation cannot be run on this part.
bool MillRealPasses(MillPoster& p, const OcctPart::Model& model, const QString& kind, const QJsonObject& operation,
                    double startAt, double top, double bottom, double partBottom, double stepDown, double diameter,
                    double feed, double plunge, double clear, MillPasses& passes, QString& why) {
  const double radius = diameter / 2;
  const bool pocket = kind == QLatin1String("pocket");
  const bool inside = !pocket && operation.value(QStringLiteral("side")).toString() == QLatin1String("inside");
  const bool climb = operation.value(QStringLiteral("direction")).toString() != QLatin1String("conventional");
  OcctPart::PathAsk ask;
  ask.outlines = !pocket && !inside;
  ask.holes = !ask.outlines;
  if (pocket)
    for (const QJsonValue& face : operation.value(QStringLiteral("faces")).toArray()) ask.faces << face.toString();
  ask.distancesMm << radius;
  // A pocket's rings, a step over apart, inwards until the hole has no room for another.
  const double over =
      std::max(diameter * operation.value(QStringLiteral("stepOverPercent")).toDouble(50) / 100, diameter / 100);
  if (pocket) {
    std::array<double, 3> low{}, size{};
    OcctPart::Bounds(model, low, size);
    for (double d = radius + over; d < std::max(size[0], size[1]) && ask.distancesMm.size() < 1000; d += over)
      ask.distancesMm << d;
  }
  // A pocket also cuts at the height of each floor between its levels, so that a
  // blind one is cleared down to its floor and not a step short of it.
  QList<double> levels = MillLevels(startAt, bottom, stepDown);
  if (pocket) {
    OcctPart::PathAsk floors = ask;
    floors.zMm = top;
    floors.distancesMm.clear();
    OcctPart::PathLevel found;
    if (!OcctPart::Paths(model, floors, found, why)) {
      why = QStringLiteral("cad mill cannot run the %1: %2").arg(kind, why);
      return false;
    }
    for (const double floor : found.floorsMm)
      if (floor < top - 1e-6 && floor > bottom + 1e-6 && !levels.contains(floor)) levels.append(floor);
    std::sort(levels.begin(), levels.end(), std::greater<double>());
  }
  const auto planned = [&passes](const MillPoint& from, const MillPoint& to) {
    passes.plannedMm += std::sqrt(std::pow(to[0] - from[0], 2) + std::pow(to[1] - from[1], 2) + std::pow(to[2] - from[2], 2));
  };
  bool picked = false;
  for (const double z : levels) {
    // Under the part a profile goes on round the part's outline at its bottom, through
    // the stock that is left there.
    // Above the part the tool is in stock alone; it goes round the outline the part has
    // just under its top.
    const double under = std::min(z, top - 1e-3);
    ask.zMm = pocket ? under : std::max(under, partBottom);
    OcctPart::PathLevel level;
    if (!OcctPart::Paths(model, ask, level, why)) {
      why = QStringLiteral("cad mill cannot run the %1: %2").arg(kind, why);
      return false;
    }
    if (!level.cut) {
      ++passes.unsliced;
      continue;
    }
    QList<OcctPart::Contour> rings;
    for (qsizetype loop = 0; loop < level.loops.size(); ++loop) {
      if (level.holes[loop] != ask.holes) continue;
      if (!ask.faces.isEmpty() && !level.onFaces[loop]) continue;
      picked = true;
      QList<OcctPart::Contour> round;
      for (const OcctPart::Contour& contour : level.contours)
        if (contour.loop == loop) round.append(contour);
      if (round.isEmpty()) {
        why = level.holes[loop]
                  ? QStringLiteral("the %1 mm tool does not fit the hole %2 mm across at Z%3, so the %4 cannot cut it")
                        .arg(MillMm(diameter), MillMm(level.acrossMm[loop]), MillMm(z), kind)
                  : QStringLiteral("the part's outline at Z%1 cannot be kept a tool's radius off").arg(MillMm(z));
        return false;
      }
      // From the middle out, so that each ring widens what the last one cleared.
      std::stable_sort(round.begin(), round.end(), [](const OcctPart::Contour& a, const OcctPart::Contour& b) {
        return a.distanceMm > b.distanceMm;
      });
      for (OcctPart::Contour& ring : round) {
        // Climbing with a spindle turning clockwise: round an outline clockwise, round
        // the inside of a hole anticlockwise.
        const bool clockwise = level.holes[loop] ? !climb : climb;
        if ((MillTurn(MillContourPoints(ring)) < 0) != clockwise) ring = MillReversed(ring);
        rings.append(ring);
      }
    }
    // Each loop is offset on its own: a path round one that comes nearer another than
    // the tool's radius (two outlines closer than the tool is wide, an island in a
    // pocket) would cut into the part there.
    for (const OcctPart::Contour& ring : rings) {
      for (const MillUv& point : MillContourSamples(ring, std::min(0.5, radius / 4))) {
        if (MillGap(point, level.loops) >= radius - 1e-3) continue;
        why = QStringLiteral("at Z%1 the %2 mm tool's %3 round one outline of the part comes within a tool's radius "
                             "of another near X%4 Y%5, and would cut into it")
                  .arg(MillMm(z), MillMm(diameter), kind, MillMm(std::round(point[0] * 1000) / 1000),
                       MillMm(std::round(point[1] * 1000) / 1000));
        return false;
      }
    }
    if (rings.isEmpty()) continue;
    passes.levels << z;
    for (qsizetype k = 0; k < rings.size(); ++k) {
      const OcctPart::Contour& ring = rings[k];
      const MillPoint start{MillPoster::Printed(ring.start[0]), MillPoster::Printed(ring.start[1]), z};
      const bool there = p.at[0] == start[0] && p.at[1] == start[1];
      const bool next = k > 0 && rings[k - 1].loop == ring.loop && p.at[2] == MillPoster::Printed(z) &&
                        std::hypot(start[0] - p.at[0], start[1] - p.at[1]) <= over * 1.5 + 1e-6;
      if (there) {
        if (p.at[2] != MillPoster::Printed(z)) {
          planned(p.at, start);
          p.Plunge(z, plunge);
        }
      } else if (next) {
        planned(p.at, start);
        p.LineTo(start[0], start[1], feed);
      } else {
        if (p.at[2] < clear) p.RapidZ(clear);
        p.Rapid(start[0], start[1]);
        planned(p.at, start);
        p.Plunge(z, plunge);
      }
      MillUv from = ring.start;
      for (const OcctPart::PathStep& step : ring.steps) {
        // A step shorter than the figures' last place would be written as no move, and
        // an arc as a whole circle.
        if (MillPoster::Printed(step.to[0]) == p.at[0] && MillPoster::Printed(step.to[1]) == p.at[1]) {
          from = step.to;
          continue;
        }
        if (step.arc) {
          double a0 = 0, sweep = 0, r = 0;
          MillArc(from, step, a0, sweep, r);
          passes.plannedMm += r * std::fabs(sweep);
          p.ArcTo(step.to[0], step.to[1], step.centre[0], step.centre[1], step.clockwise, feed);
        } else {
          passes.plannedMm += std::hypot(step.to[0] - from[0], step.to[1] - from[1]);
          p.LineTo(step.to[0], step.to[1], feed);
        }
        from = step.to;
      }
      if (std::fabs(ring.distanceMm - radius) < 1e-12)
        for (const MillUv& point : MillContourPoints(ring)) passes.clearances << MillGap(point, level.loops);
    }
  }
  if (!picked) {
    why = pocket   ? QStringLiteral("the pocket's faces %1 bound no hole of the part, so there is nothing to clear")
                         .arg(ask.faces.join(QStringLiteral(", ")))
          : inside ? QStringLiteral("an inside profile runs round the part's holes, and the part has none")
                   : QStringLiteral("the part has no outline between Z%1 and Z%2 to profile")
                         .arg(MillMm(levels.first()), MillMm(levels.last()));
    return false;
  }
  p.RapidZ(clear);
  return true;
}

// A drill makes a hole this much wider or narrower than itself at most.
constexpr double kDrillFitMm = 0.05;

QString MillAt(const OcctPart::Hole& hole) {
  return QStringLiteral("X%1 Y%2").arg(MillMm(hole.atMm[0]), MillMm(hole.atMm[1]));
}

// The part's own holes the drilling makes, in the order it drills them, each to its
// depth. The operation names them by a wall's face, or by their diameter, or, naming
// neither, asks for every hole the drill fits, the others said in unmade. False with
// the sentence when there is no hole to drill or a hole asked for is not the drill's.
bool MillRealHoles(const OcctPart::Model& model, const QJsonObject& operation, double diameter,
                   QList<OcctPart::Hole>& drilled, QStringList& unmade, QString& why) {
  QList<OcctPart::Hole> holes;
  if (!OcctPart::Holes(model, holes, why)) {
    why = QStringLiteral("cad mill cannot run the drill: %1").arg(why);
    return false;
  }
  const auto fits = [diameter](double across) { return std::fabs(across - diameter) <= kDrillFitMm; };
  const auto sizes = [&holes]() {
    QStringList across;
    for (const OcctPart::Hole& hole : holes)
      if (!across.contains(MillMm(hole.diameterMm))) across << MillMm(hole.diameterMm);
    return across.join(QStringLiteral(", "));
  };
  const QJsonArray faces = operation.value(QStringLiteral("faces")).toArray();
  if (operation.contains(QStringLiteral("holeDiameterMm"))) {
    const double asked = operation.value(QStringLiteral("holeDiameterMm")).toDouble();
    if (!fits(asked)) {
      why = QStringLiteral("the %1 mm drill cannot make holes %2 mm across").arg(MillMm(diameter), MillMm(asked));
      return false;
    }
    for (const OcctPart::Hole& hole : holes)
      if (std::fabs(hole.diameterMm - asked) <= kDrillFitMm) drilled << hole;
    if (drilled.isEmpty()) {
      why = holes.isEmpty() ? QStringLiteral("the part has no hole a drill can go down along Z")
                            : QStringLiteral("the part has no hole %1 mm across to drill; its holes are %2 mm across")
                                  .arg(MillMm(asked), sizes());
      return false;
    }
  } else if (!faces.isEmpty()) {
    QList<qsizetype> taken;
    for (const QJsonValue& face : faces) {
      const QString name = face.toString();
      qsizetype found = -1;
      for (qsizetype h = 0; h < holes.size() && found < 0; ++h)
        if (holes[h].faces.contains(name)) found = h;
      if (found < 0) {
        why = QStringLiteral("the face %1 is not the wall of a round hole a drill can go down along Z").arg(name);
        return false;
      }
      if (!fits(holes[found].diameterMm)) {
        why = QStringLiteral("the %1 mm drill does not fit the hole %2 mm across at %3, so the drill cannot make it")
                  .arg(MillMm(diameter), MillMm(holes[found].diameterMm), MillAt(holes[found]));
        return false;
      }
      if (!taken.contains(found)) taken << found;
    }
    for (const qsizetype h : taken) drilled << holes[h];
  } else {
    for (const OcctPart::Hole& hole : holes) {
      if (fits(hole.diameterMm))
        drilled << hole;
      else
        unmade << QStringLiteral("the hole %1 mm across at %2 was not drilled: the %3 mm drill does not fit it")
                      .arg(MillMm(hole.diameterMm), MillAt(hole), MillMm(diameter));
    }
    if (drilled.isEmpty()) {
      why = holes.isEmpty() ? QStringLiteral("the part has no hole a drill can go down along Z")
                            : QStringLiteral("the %1 mm drill fits none of the part's holes, which are %2 mm across")
                                  .arg(MillMm(diameter), sizes());
      return false;
    }
  }
  // Each next the nearest to the last, from the one nearest the part's low corner.
  std::array<double, 3> low{}, size{};
  OcctPart::Bounds(model, low, size);
  std::array<double, 2> from{low[0], low[1]};
  QList<OcctPart::Hole> left = drilled;
  drilled.clear();
  while (!left.isEmpty()) {
    qsizetype nearest = 0;
    for (qsizetype h = 1; h < left.size(); ++h)
      if (std::hypot(left[h].atMm[0] - from[0], left[h].atMm[1] - from[1]) <
          std::hypot(left[nearest].atMm[0] - from[0], left[nearest].atMm[1] - from[1]) - 1e-9)
        nearest = h;
    from = left[nearest].atMm;
    drilled << left.takeAt(nearest);
  }
  return true;
}

// The most levels, rings or rows one operation's path may have: past it the path is a
// figure typed wrong, not a cut anyone wants, and it would take hours to post and run.
constexpr int kMillPassBound = 1000;

QString MillGrouped(double count) {
  QString digits = QString::number(qint64(std::ceil(count)));
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
  return digits;
}

// One figure of the spec a path is made from, and what it may be.
struct MillFigure {
  const char* block;
  const char* key;
  const char* what;
  const char* unit;
  double most;        // above it no machine cuts; 0: no such bound
  bool whole;
  bool zeroIsNone;    // 0 means the thing is not done (no pecking)
  const char* example;
};

// Each step, step over, feed, speed and depth the spec gives is a number above 0 (or 0
// where 0 means none) and below what any machine takes, said by its key when it is not,
// before a path is made of it.
bool MillFiguresFit(const QJsonObject& spec, QString& why) {
  static const MillFigure figures[] = {
      {"cut", "stepDownMm", "step down", "mm", 0, false, false, "2.5"},
      {"cut", "feedMmPerMin", "feed", "mm/min", 100000, false, false, "600"},
      {"cut", "plungeMmPerMin", "plunge feed", "mm/min", 100000, false, false, "200"},
      {"cut", "rapidMmPerMin", "rapid rate", "mm/min", 200000, false, false, "3000"},
      {"cut", "spindleRpm", "spindle speed", "rpm", 100000, true, false, "12000"},
      {"operation", "stepOverPercent", "step over", "%", 100, false, false, "50"},
      {"operation", "peckMm", "peck depth", "mm", 0, false, true, "1"},
      {"operation", "holeDiameterMm", "hole diameter", "mm", 0, false, false, "6"},
  };
  for (const MillFigure& figure : figures) {
    const QJsonObject block = spec.value(QLatin1String(figure.block)).toObject();
    if (!block.contains(QLatin1String(figure.key))) continue;
    const QJsonValue value = block.value(QLatin1String(figure.key));
    const QString named = QStringLiteral("%1 (%2.%3)").arg(QLatin1String(figure.what), QLatin1String(figure.block),
                                                           QLatin1String(figure.key));
    const QString unit = QLatin1String(figure.unit);
    const QString spaced = unit == QLatin1String("%") ? unit : QLatin1Char(' ') + unit;
    const QString example = QLatin1String(figure.example) + spaced;
    const double v = value.toDouble(std::nan(""));
    if (!value.isDouble() || !std::isfinite(v)) {
      why = QStringLiteral("the %1 is not a number: give it one, such as %2").arg(named, example);
      return false;
    }
    const QString shown = QString::number(v, 'g', 12) + spaced;
    if (figure.zeroIsNone ? v < 0 : !(v > 0)) {
      why = figure.zeroIsNone
                ? QStringLiteral("the %1 is %2, and it must be 0 (none) or more: give it a depth, such as %3")
                      .arg(named, shown, example)
                : QStringLiteral("the %1 is %2, and it must be more than 0%3: give it a value, such as %4")
                      .arg(named, shown, spaced, example);
      return false;
    }
    if (figure.whole && v != std::floor(v)) {
      why = QStringLiteral("the %1 is %2, and it must be a whole number: give it one, such as %3")
                .arg(named, shown, example);
      return false;
    }
    if (figure.most > 0 && v > figure.most) {
      why = QStringLiteral("the %1 is %2, more than the %3%4 it may be: give it a value, such as %5")
                .arg(named, shown, QString::number(figure.most, 'g', 6), spaced, example);
      return false;
    }
  }
  const QJsonValue depth = spec.value(QLatin1String("cut")).toObject().value(QLatin1String("finalDepthMm"));
  if (!depth.isUndefined() && (!depth.isDouble() || !std::isfinite(depth.toDouble()))) {
    why = QStringLiteral("the final depth (cut.finalDepthMm) is not a number: give it the height to stop at, in mm");
    return false;
  }
  return true;
}

// The levels and rows the path would have at these steps, on the part as it stands,
// within kMillPassBound; the final depth must lie below the part's top.
bool MillCountsFit(const QJsonObject& spec, const QString& kind, double top, double bottom, double width,
                   double diameter, QString& why) {
  const QJsonObject cut = spec.value(QLatin1String("cut")).toObject();
  if (cut.contains(QLatin1String("finalDepthMm")) && !(bottom < top)) {
    why = QStringLiteral("the final depth (cut.finalDepthMm) is Z%1, at or above the part's top at Z%2, so nothing "
                         "would be cut: give a depth below Z%2")
              .arg(QString::number(bottom, 'g', 6), QString::number(top, 'g', 6));
    return false;
  }
  const double step = cut.value(QLatin1String("stepDownMm")).toDouble(2.5);
  if (kind != QLatin1String("drill") && kind != QLatin1String("face") && (top - bottom) / step > kMillPassBound) {
    const double fits = (top - bottom) / kMillPassBound;
    why = QStringLiteral("the step down (cut.stepDownMm) of %1 mm would cut %2 levels down the %3 mm, more than the "
                         "%4 a path may have: give a step down of %5 mm or more")
              .arg(QString::number(step, 'g', 6), MillGrouped((top - bottom) / step),
                   QString::number(top - bottom, 'g', 6), MillGrouped(kMillPassBound),
                   QString::number(std::ceil(fits * 1000) / 1000, 'g', 6));
    return false;
  }
  const double percent = spec.value(QLatin1String("operation")).toObject().value(QLatin1String("stepOverPercent")).toDouble(50);
  const double over = diameter * percent / 100;
  if ((kind == QLatin1String("face") || kind == QLatin1String("pocket")) && width / over > kMillPassBound) {
    why = QStringLiteral("the step over (operation.stepOverPercent) of %1% of the %2 mm tool would lay %3 rows across "
                         "the part's %4 mm, more than the %5 a path may have: give a step over of %6% or more")
              .arg(QString::number(percent, 'g', 6), QString::number(diameter, 'g', 6), MillGrouped(width / over),
                   QString::number(width, 'g', 6), MillGrouped(kMillPassBound),
                   QString::number(std::ceil(width / kMillPassBound / diameter * 100 * 10) / 10, 'g', 6));
    return false;
  }
  return true;
}

int MillVerb(const QStringList& args) {
  QStringList operands = Verbs::Operands(args, 2);
  operands.removeAll(QStringLiteral("--json"));
  if (operands.size() != 1) {
    Verbs::Say(QStringLiteral("cad mill takes one spec file"));
    return 2;
  }
  QFile specFile(operands.first());
  if (!specFile.open(QIODevice::ReadOnly)) {
    Verbs::Say(QStringLiteral("cad mill could not read %1: %2").arg(operands.first(), specFile.errorString()));
    return 2;
  }
  const QJsonDocument document = QJsonDocument::fromJson(specFile.readAll());
  if (!document.isObject()) {
    Verbs::Say(QStringLiteral("cad mill: %1 holds no JSON object").arg(operands.first()));
    return 2;
  }
  const QJsonObject spec = document.object();
  const QString name = spec.value(QStringLiteral("name")).toString();
  // Everything is written in the folder the verb runs in, nowhere else.
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.startsWith('.') ||
      name.startsWith('-')) {
    Verbs::Say(QStringLiteral("cad mill: the name %1 is not one file name").arg(name));
    return 2;
  }
  // Every pass is laid a tool's radius off the part: a tool with no diameter lays none.
  const double asked = spec.value(QStringLiteral("tool")).toObject().value(QStringLiteral("diameterMm")).toDouble(6);
  if (!(asked > 0)) {
    Verbs::Say(QStringLiteral("the tool's diameter (tool.diameterMm) is %1 mm, and a tool must be wider than 0 mm: give "
                              "the tool its diameter")
                   .arg(QString::number(asked, 'g', 6)));
    return 2;
  }
  QString figuresWhy;
  if (!MillFiguresFit(spec, figuresWhy)) {
    Verbs::Say(figuresWhy);
    return 2;
  }
  const QString engine = QString::fromLatin1(Verbs::kEngineName);
  if (!qEnvironmentVariableIsEmpty("KESK_STANDIN_SPEC_NO_RECORD")) {
    Verbs::PrintJson(QJsonObject{{"engine", engine}, {"gcode", QJsonValue()}, {"wrote", QJsonValue()}});
    return 0;
  }

  // The part: the solid it builds, or, with the placeholder boxes, the first box its
  // file describes, else the stand-in's plain box.
  const QString of = spec.value(QStringLiteral("of")).toString();
  MillPoint lo{0, 0, 0};
  MillPoint size{100, 50, 10};
  QString ofSha256;
  const bool boxes = PartBoxes::On();
  if (!of.isEmpty() && !of.contains('/')) {
    QFile part(of);
    if (part.open(QIODevice::ReadOnly)) {
      const QByteArray bytes = part.read(64 << 20);
      ofSha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
      const QList<DescribedBoxes::Box> described = DescribedBoxes::Of(bytes.left(4096));
      if (boxes && !described.isEmpty()) {
        lo = described.first().lo;
        size = described.first().size;
      }
    }
  }
  OcctPart::Model model;
  if (!boxes) {
    QString why;
    if (!MillModel(of, model, why)) {
      Verbs::Say(why);
      return 1;
    }
    OcctPart::Bounds(model, lo, size);
  }
  const MillPoint hi{lo[0] + size[0], lo[1] + size[1], lo[2] + size[2]};

  const QJsonObject operation = spec.value(QStringLiteral("operation")).toObject();
  const QString kind = operation.value(QStringLiteral("kind")).toString(QStringLiteral("profile"));
  const QJsonObject cut = spec.value(QStringLiteral("cut")).toObject();
  const double diameter = spec.value(QStringLiteral("tool")).toObject().value(QStringLiteral("diameterMm")).toDouble(6);
  const double radius = diameter / 2;
  const double step = cut.value(QStringLiteral("stepDownMm")).toDouble(2.5);
  const double feed = cut.value(QStringLiteral("feedMmPerMin")).toDouble(600);
  const double plunge = cut.value(QStringLiteral("plungeMmPerMin")).toDouble(200);
  const double rapidRate = cut.value(QStringLiteral("rapidMmPerMin")).toDouble(3000);
  const int rpm = cut.value(QStringLiteral("spindleRpm")).toInt(12000);
  const double top = hi[2];
  const QJsonObject job = spec.value(QStringLiteral("job")).toObject();
  double margin = 1;
  if (!boxes) margin = job.value(QStringLiteral("stockMarginMm")).toDouble(1);
  // A profile is what frees the part from its stock: unless told where to stop, it goes
  // down through the stock's bottom, the margin under the part's. The others stop at
  // the part's own depths.
  const bool profile = kind == QLatin1String("profile");
  const double bottom = cut.contains(QStringLiteral("finalDepthMm"))
                            ? cut.value(QStringLiteral("finalDepthMm")).toDouble()
                            : (profile ? lo[2] - std::max(margin, 0.0) : lo[2]);
  const QString units = job.value(QStringLiteral("units")).toString(QStringLiteral("mm"));
  if (units != QLatin1String("mm") && units != QLatin1String("inch")) {
    Verbs::Say(QStringLiteral("the units (job.units) are %1, and a program is posted in mm or inch: give one of them")
                   .arg(units));
    return 2;
  }
  const bool inch = units == QLatin1String("inch");
  MillPoster::unitMm = inch ? 25.4 : 1.0;
  // The stock stands the margin above the part, so the first pass is a step down from
  // the stock's top: taken from the part's top it would bite the margin and a step at
  // once, deeper than the cutter was asked to go.
  const double stockTop = top + std::max(margin, 0.0);
  const double clear = MillPoster::Printed(top + 5);
  const QString post = spec.value(QStringLiteral("post")).toString(QStringLiteral("linuxcnc"));
  QString countsWhy;
  if (!MillCountsFit(spec, kind, top, bottom, kind == QLatin1String("face") ? size[1] : std::max(size[0], size[1]),
                     diameter, countsWhy)) {
    Verbs::Say(countsWhy);
    return 2;
  }

  MillPoster p;
  p.Line(QStringLiteral("%"));
  // A bracket in the part's name would end the comment early and leave the rest of the
  // name to be read as words of the program.
  QString named = of.isEmpty() ? QStringLiteral("the box") : of;
  named.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
  p.Line(QStringLiteral("(Kesk %1 of %2 for %3, in %4)")
             .arg(kind, named, post, inch ? QStringLiteral("inches") : QStringLiteral("millimetres")));
  p.Line(inch ? QStringLiteral("G20 G90 G94 G17") : QStringLiteral("G21 G90 G94 G17"));
  p.Line(QStringLiteral("M3 S%1").arg(rpm));
  p.RapidZ(clear);

  QList<double> levels;
  QJsonObject drill;
  QStringList unmade;  // what was asked and the program does not do
  QList<double> wallGaps;  // of each hole drilled, from the drill's axis to the hole's wall
  MillPasses real;
  const bool round = !boxes && (kind == QLatin1String("profile") || kind == QLatin1String("pocket"));
  if (round) {
    QString why;
    if (!MillRealPasses(p, model, kind, operation, stockTop, top, bottom, lo[2], step, diameter, feed, plunge, clear, real, why)) {
      Verbs::Say(why);
      return 1;
    }
    levels = real.levels;
  } else if (kind == QLatin1String("drill") && !boxes) {
    QList<OcctPart::Hole> holes;
    QString why;
    if (!MillRealHoles(model, operation, diameter, holes, unmade, why)) {
      Verbs::Say(why);
      return 1;
    }
    // A final depth above a hole's bottom stops the drill there; a hole under it is left.
    for (qsizetype i = holes.size() - 1; i >= 0; --i) {
      if (holes[i].topMm > bottom + 1e-9) continue;
      unmade.prepend(QStringLiteral("the hole %1 mm across at %2 was not drilled: it lies under the final depth Z%3")
                         .arg(MillMm(holes[i].diameterMm), MillAt(holes[i]), MillMm(bottom)));
      holes.removeAt(i);
    }
    if (holes.isEmpty()) {
      Verbs::Say(QStringLiteral("every hole to drill lies under the final depth Z%1").arg(MillMm(bottom)));
      return 1;
    }
    const double peck = operation.value(QStringLiteral("peckMm")).toDouble(0);
    QJsonArray points;
    QJsonArray holeItems;
    for (qsizetype i = 0; i < holes.size(); ++i) {
      const OcctPart::Hole& hole = holes[i];
      const double depth = std::max(hole.bottomMm, bottom);
      p.Hole(hole.atMm[0], hole.atMm[1], depth, top + 2, peck, i == 0, plunge);
      points.append(QJsonArray{hole.atMm[0], hole.atMm[1]});
      holeItems.append(QJsonObject{{"atMm", QJsonArray{hole.atMm[0], hole.atMm[1]}},
                                   {"diameterMm", hole.diameterMm},
                                   {"depthMm", MillPoster::Printed(hole.topMm - depth)}});
      if (!levels.contains(MillPoster::Printed(depth))) levels << MillPoster::Printed(depth);
      wallGaps << hole.diameterMm / 2;
    }
    p.Line(QStringLiteral("G80"));
    drill = QJsonObject{{"holes", holeItems},
                        {"points", points},
                        {"canned", QJsonObject{{"G81", peck > 0 ? 0 : int(holes.size())},
                                               {"G83", peck > 0 ? int(holes.size()) : 0}}}};
  } else if (kind == QLatin1String("drill")) {
    const double peck = operation.value(QStringLiteral("peckMm")).toDouble(0);
    const double inset = std::min({10.0, size[0] / 4, size[1] / 4});
    const QList<std::array<double, 2>> holes{{lo[0] + inset, lo[1] + inset},
                                             {hi[0] - inset, lo[1] + inset},
                                             {hi[0] - inset, hi[1] - inset},
                                             {lo[0] + inset, hi[1] - inset}};
    QJsonArray points;
    QJsonArray holeItems;
    const double hole = operation.value(QStringLiteral("holeDiameterMm")).toDouble(diameter);
    for (int i = 0; i < holes.size(); ++i) {
      p.Hole(holes[i][0], holes[i][1], bottom, top + 2, peck, i == 0, plunge);
      points.append(QJsonArray{holes[i][0], holes[i][1]});
      holeItems.append(QJsonObject{{"atMm", QJsonArray{holes[i][0], holes[i][1]}}, {"diameterMm", hole}});
    }
    p.Line(QStringLiteral("G80"));
    levels << bottom;
    drill = QJsonObject{{"holes", holeItems},
                        {"points", points},
                        {"canned", QJsonObject{{"G81", peck > 0 ? 0 : int(holes.size())},
                                               {"G83", peck > 0 ? int(holes.size()) : 0}}}};
  } else if (kind == QLatin1String("pocket")) {
    const double cx = (lo[0] + hi[0]) / 2;
    const double cy = (lo[1] + hi[1]) / 2;
    const double ring = std::max(std::min(size[0], size[1]) / 4 - radius, radius);
    levels = MillLevels(stockTop, std::max(bottom, top - size[2] / 2), step);
    p.Rapid(cx + ring, cy);
    for (const double z : levels) {
      p.Plunge(z, plunge);
      p.Circle(cx, cy, feed);
    }
    p.RapidZ(clear);
  } else if (kind == QLatin1String("face")) {
    // Facing takes the stock above the part down to the part's top, a step at most each
    // pass; with no stock above, it skims the top.
    levels = stockTop > top + 1e-9 ? MillLevels(stockTop, top, step) : QList<double>{top - std::min(step, 0.5)};
    const double over = diameter * operation.value(QStringLiteral("stepOverPercent")).toDouble(50) / 100;
    for (qsizetype i = 0; i < levels.size(); ++i) {
      if (i > 0) p.RapidZ(clear);
      p.Rapid(lo[0] - radius, lo[1]);
      p.Plunge(levels[i], plunge);
      bool right = true;
      for (double y = lo[1]; y <= hi[1] + 1e-9; y += std::max(over, 0.1)) {
        p.Move(false, 0, y, 0, false, true, false, feed);
        p.Cut(right ? hi[0] + radius : lo[0] - radius, y);
        right = !right;
      }
    }
    p.RapidZ(clear);
  } else {
    levels = MillLevels(stockTop, bottom, step);
    const double x0 = lo[0] - radius;
    const double y0 = lo[1] - radius;
    const double x1 = hi[0] + radius;
    const double y1 = hi[1] + radius;
    p.Rapid(x0, y0);
    for (const double z : levels) {
      p.Plunge(z, plunge);
      p.Move(false, x1, y0, 0, true, true, false, feed);
      p.Cut(x1, y1);
      p.Cut(x0, y1);
      p.Cut(x0, y0);
    }
    p.RapidZ(clear);
  }
  p.Line(QStringLiteral("M5"));
  p.Line(QStringLiteral("M2"));
  p.Line(QStringLiteral("%"));
  const QByteArray program = p.lines.join(QLatin1Char('\n')).toUtf8() + '\n';
  const QString digest = QString::fromLatin1(QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex());

  const QString programName = QStringLiteral("%1.nc").arg(name);
  const QString recordName = QStringLiteral("%1.cadcam.json").arg(name);
  const double rapidSeconds = rapidRate > 0 ? p.rapidMm / rapidRate * 60.0 : 0;
  QJsonArray levelItems;
  for (const double z : levels) levelItems.append(z);
  // The clearance of a path round the real part is measured; the box's keeps its radius.
  QJsonObject clearance{{"wantedMm", radius},
                        {"minMm", radius},
                        {"medianMm", radius},
                        {"maxMm", radius},
                        {"worstErrorMm", 0},
                        {"toleranceMm", 0.01},
                        {"checkedPoints", p.rapidMoves + p.cutMoves},
                        {"unslicedLevels", 0}};
  double descent = step;
  double planned = p.cutMm;
  // The program's zero is the part's origin whatever was asked; the record says so.
  const QString origin = job.value(QStringLiteral("origin")).toString(QStringLiteral("part"));
  if (origin != QLatin1String("part"))
    unmade << QStringLiteral("the program's zero is the part's origin, not the %1 asked for")
                  .arg(origin == QLatin1String("stock-corner")   ? QStringLiteral("stock's top corner")
                       : origin == QLatin1String("stock-centre") ? QStringLiteral("stock's top centre")
                                                                 : origin);
  if (round) {
    QList<double> gaps = real.clearances;
    std::sort(gaps.begin(), gaps.end());
    double worst = 0;
    for (const double gap : gaps) worst = std::max(worst, std::fabs(gap - radius));
    clearance = QJsonObject{{"wantedMm", radius},
                            {"minMm", gaps.isEmpty() ? 0.0 : gaps.first()},
                            {"medianMm", gaps.isEmpty() ? 0.0 : gaps[gaps.size() / 2]},
                            {"maxMm", gaps.isEmpty() ? 0.0 : gaps.last()},
                            {"worstErrorMm", worst},
                            {"toleranceMm", 0.01},
                            {"checkedPoints", int(gaps.size())},
                            {"unslicedLevels", real.unsliced}};
    descent = 0;
    for (qsizetype i = 0; i < levels.size(); ++i) descent = std::max(descent, (i ? levels[i - 1] : stockTop) - levels[i]);
    planned = real.plannedMm;
  }
  // A drill goes down a hole's axis: its clearance is each hole's wall off that axis,
  // within the band a drill's hole may differ from the drill.
  if (!wallGaps.isEmpty()) {
    std::sort(wallGaps.begin(), wallGaps.end());
    double worst = 0;
    for (const double gap : wallGaps) worst = std::max(worst, std::fabs(gap - radius));
    clearance = QJsonObject{{"wantedMm", radius},
                            {"minMm", wallGaps.first()},
                            {"medianMm", wallGaps[wallGaps.size() / 2]},
                            {"maxMm", wallGaps.last()},
                            {"worstErrorMm", worst},
                            {"toleranceMm", kDrillFitMm / 2},
                            {"checkedPoints", int(wallGaps.size())},
                            {"unslicedLevels", 0}};
  }
  QJsonObject record{
      {"name", name},
      {"specSha256", QString::fromLatin1(QCryptographicHash::hash(QJsonDocument(spec).toJson(QJsonDocument::Compact),
                                                                  QCryptographicHash::Sha256)
                                             .toHex())},
      {"engine", engine},
      {"recordedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
      {"operation", kind},
      {"of", QJsonObject{{"path", of}, {"sha256", ofSha256}}},
      {"gcode", QJsonObject{{"path", programName}, {"sha256", digest}, {"lines", int(p.lines.size())}, {"post", post}}},
      {"tool", QJsonObject{{"diameterMm", diameter}, {"radiusMm", radius}}},
      {"job", QJsonObject{{"stockMarginMm", margin}, {"origin", "part"}, {"units", units}}},
      {"stockMm", MillBox({lo[0] - margin, lo[1] - margin, lo[2] - margin}, {hi[0] + margin, hi[1] + margin, hi[2] + margin})},
      {"partMm", MillBox(lo, hi)},
      {"depths", QJsonObject{{"startMm", kind == QLatin1String("drill") ? top : stockTop},
                             {"finalMm", bottom},
                             {"stepDownAskedMm", step},
                             {"stepDownUsedMm", step},
                             {"maxDescentMm", descent},
                             {"deepestCutMm", *std::min_element(levels.begin(), levels.end())},
                             {"passes", int(levels.size())},
                             {"levelsMm", levelItems}}},
      {"lengths", QJsonObject{{"cutMm", p.cutMm},
                              {"rapidMm", p.rapidMm},
                              {"arcMm", p.arcMm},
                              {"plannedByKernelMm", planned},
                              {"readBackByKernelMm", p.cutMm},
                              {"postDriftMm", std::fabs(p.cutMm - planned)},
                              {"arcRadiusDriftMm", p.arcDriftMm}}},
      {"time", QJsonObject{{"feedMmPerMin", feed},
                           {"plungeMmPerMin", plunge},
                           {"rapidMmPerMin", rapidRate},
                           {"cutSeconds", p.cutSeconds},
                           {"rapidSeconds", rapidSeconds},
                           {"totalSeconds", p.cutSeconds + rapidSeconds},
                           {"kernelSeconds", p.cutSeconds + rapidSeconds},
                           {"toolChanges", 0}}},
      {"spindle", QJsonObject{{"rpm", rpm}, {"surfaceSpeedMPerMin", M_PI * diameter * rpm / 1000}}},
      {"clearance", clearance},
      {"moves", QJsonObject{{"total", p.rapidMoves + p.cutMoves},
                            {"rapid", p.rapidMoves},
                            {"cut", p.cutMoves},
                            {"arc", p.arcMoves},
                            {"cycles", p.cycles}}},
      {"relations", QJsonArray{QJsonObject{{"from", of}, {"kind", "milled"}, {"to", programName}}}},
      {"askedFor", QJsonArray{QStringLiteral("a %1 of the part").arg(kind)}},
      {"mismatches", QJsonArray::fromStringList(unmade)}};
  if (!drill.isEmpty()) record.insert("drill", drill);

  const QByteArray written =
      qEnvironmentVariableIsEmpty("KESK_STANDIN_MILL_DIGEST_OFF") ? program : program + QByteArray("\n");
  if (!MillWrite(programName, written) ||
      !MillWrite(recordName, QJsonDocument(record).toJson(QJsonDocument::Indented))) {
    Verbs::Say(QStringLiteral("cad mill could not write %1 and %2").arg(programName, recordName));
    return 1;
  }
  QJsonObject answer{{"engine", engine}, {"gcode", programName}, {"wrote", recordName}};
  if (!qEnvironmentVariableIsEmpty("KESK_STANDIN_MILL_NO_GCODE")) answer.remove("gcode");
  Verbs::PrintJson(answer);
  bool given = false;
  const int exitCode = qEnvironmentVariableIntValue("KESK_STANDIN_SPEC_EXIT", &given);
  return given ? exitCode : 0;
}

}  // namespace

const Verbs::Registration cadMill({"cad", "mill"}, MillVerb);
