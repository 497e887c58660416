// The open sketch in the viewport: its state (plane, tool, snaps, show toggles), the
// conversion between pixels and sketch millimetres, the short texts the model's hand
// reads, the drawing of the plane grid, entities and crosses, the snap glyph and the
// dimension figures; and, outside sketch mode, the finished sketch the next extrusion takes.

#include "viewport/ViewportWidget.h"

#include "common/FigureChosen.h"
#include "common/Figures.h"
#include "geometry/Pick.h"
#include "sketch/SketchShapes.h"

#include <QFontMetrics>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

// Geometry nothing has picked is never drawn in the blue that says selected everywhere
// else in the window: a rectangle drawn in it read as picked while the dock counted none.
const Vec3 kSketchUnder{1, 1, 1};
// The parts are fractions of one, and the divisor is a float on purpose: 192 / 255 in whole
// numbers would be 0, where 192 / 255.f is about 0.753.
const Vec3 kSketchSolvedFully{192 / 255.f, 192 / 255.f, 192 / 255.f};
const Vec3 kSketchConstruction{128 / 255.f, 128 / 255.f, 128 / 255.f};
// The same red as QColor(239, 53, 53) in DrawSketchDimensions, so an entity in trouble and its
// figure match; change the two together.
const Vec3 kSketchTrouble{239 / 255.f, 53 / 255.f, 53 / 255.f};
// DrawSnapGlyph paints its glyph in the same blue, written there as QColor(14, 134, 255).
const Vec3 kSketchDrawing{14 / 255.f, 134 / 255.f, 1};
const Vec3 kSketchLine{192 / 255.f, 192 / 255.f, 192 / 255.f};
const Vec3 kGridInk{0.18f, 0.18f, 0.18f};
const Vec3 kUAxis{0.7f, 0.0f, 0.15f};
const Vec3 kVAxis{0.0f, 0.55f, 0.15f};

// The order is a contract: SetSketchSnap and SketchSnapOn each pair name i with entry i of their
// own flags array and loop to 7. A new name needs an entry at the same place in both arrays and a
// higher bound in both loops.
const char* const kSnapNames[] = {"Endpoint", "Midpoint", "Center", "Perpendicular", "Intersection", "Tangent", "Grid"};

QString PlaneName(SketchPlane plane) {
  return QString::fromStdString(SketchDoc::PlaneName(plane));
}

// A sketch point on a plane or face frame, in world millimetres.
Vec3 SketchOnFrame(const SketchFrame& f, const SketchPointMm& p) {
  // Sketch coordinates are doubles and become floats only here, so work in u and v keeps its
  // precision until a point goes out to the world.
  return f.originMm + f.xDir * float(p.u) + f.yDir * float(p.v);
}

// Each call adds exactly two vertices, both carrying the colour. The lists are plain vertex pairs
// with no joining between segments, so a chain repeats its shared points.
void PutSketchSegment(std::vector<GridVertex>& out, const SketchFrame& f, const SketchPointMm& a,
                      const SketchPointMm& b, const Vec3& c) {
  const Vec3 p = SketchOnFrame(f, a), q = SketchOnFrame(f, b);
  out.push_back({p.x, p.y, p.z, c.x, c.y, c.z});
  out.push_back({q.x, q.y, q.z, c.x, c.y, c.z});
}

// A line as one segment, a circle as 64, an arc as one segment per 1/64 turn of its
// sweep and at least 2.
void PutSketchEntity(std::vector<GridVertex>& out, const SketchFrame& f, const SketchEntity& e, const Vec3& colour) {
  if (e.kind == SketchEntityKind::Line) {
    PutSketchSegment(out, f, e.from, e.to, colour);
    return;
  }
  double start = 0, sweep = 360;
  int n = 64;
  if (e.kind == SketchEntityKind::Arc) {
    start = e.fromDeg;
    sweep = SketchArcSweepDeg(e);
    // A 90 degree sweep gives ceil(90 * 64 / 360) = 16 pieces. A 3 degree sweep would give 1, a
    // bare chord, and is raised to 2 so that it still bends.
    n = std::max(2, int(std::ceil(sweep * 64 / 360)));
  }
  for (int k = 0; k < n; ++k) {
    // Both angles are worked out from k instead of being added up step by step, so rounding
    // doesn't build up and one piece ends at the angle where the next begins.
    const double a = (start + sweep * k / n) * M_PI / 180;
    const double b = (start + sweep * (k + 1) / n) * M_PI / 180;
    PutSketchSegment(out, f, {e.from.u + e.radius * std::cos(a), e.from.v + e.radius * std::sin(a)},
                     {e.from.u + e.radius * std::cos(b), e.from.v + e.radius * std::sin(b)}, colour);
  }
}

// The names of every constraint the solver lists in trouble.
QStringList TroubleNames(const SketchSolution& solution) {
  // A name found in two of the solver's lists appears twice here. The callers only ask whether a
  // name is contained, so the repeat changes nothing.
  return solution.conflicting + solution.redundant + solution.partiallyRedundant;
}

}  // namespace

// ---- state ----

void ViewportWidget::StartSketch(SketchPlane plane) {
  // Everything left from an earlier sketch goes: entities, picks, solution and stroke.
  // StartSketchOnFace repeats these resets, so new per-sketch state has to be cleared in both.
  sketching = true;
  sketch.Clear();
  sketch.SetPlane(plane);
  sketchTool = SketchTool::Select;
  sketchPicks.clear();
  sketchSolution = SketchSolution();
  sketchTouched = false;
  strokeUnderWay = false;
  gridStepMm = 10;
  gridDirty = true;
  // Only an empty view is framed afresh; with parts loaded this step is left out.
  if (parts.empty()) FrameFirstContent();
  LookAtSketchPlane();
}

// Differs from StartSketch in where the sketch lies, on a frame taken from a face together with
// the face's token and a sketch name, and in never calling FrameFirstContent.
void ViewportWidget::StartSketchOnFace(const SketchFrame& frame, const QString& face, const QString& sketchName) {
  sketching = true;
  sketch.Clear();
  sketch.PlaceOnFace(frame, face.toStdString(), sketchName.toStdString());
  sketchTool = SketchTool::Select;
  sketchPicks.clear();
  sketchSolution = SketchSolution();
  sketchTouched = false;
  strokeUnderWay = false;
  gridStepMm = 10;
  gridDirty = true;
  LookAtSketchPlane();
}

// Entities hold only u and v, and their place in space comes from the sketch's frame, so changing
// the plane under them would move them all. One entity is enough to refuse; `why` is written only
// then.
bool ViewportWidget::SetSketchPlane(SketchPlane plane, QString& why) {
  const int count = int(sketch.entities.size());
  if (count > 0) {
    // All four values go into one arg() call, which fills the places in a single pass, so a
    // percent sign inside a value isn't taken for another place. One entity reads "1 element", two
    // read "2 elements".
    why = QStringLiteral("Sketch has %1 element%2 on the %3 plane. Cannot move it to %4.")
              .arg(QString::number(count), count == 1 ? QString() : QStringLiteral("s"), PlaneName(sketch.plane),
                   PlaneName(plane));
    return false;
  }
  sketch.SetPlane(plane);
  LookAtSketchPlane();
  return true;
}

// PutStrokeDown runs first, while the tool and the sketching flag still have their values. The
// entities in `sketch` are left alone here; the next start clears them.
void ViewportWidget::StopSketch() {
  PutStrokeDown();
  sketchMarksPicked.clear();
  sketchPicks.clear();
  arcClicks.clear();
  arcClickSnaps.clear();
  lastShapeSaid.clear();
  sketching = false;
  hoverSnap = SketchSnapHit();
  strokeUnderWay = false;
  sketchTool = SketchTool::None;
  update();
}

// Choosing the tool already in hand still drops a stroke under way and the arc clicks gathered so
// far, but SketchToolChanged isn't emitted for it. The comparison is made before the member is
// overwritten, and the signal goes out last, when the new state is complete.
void ViewportWidget::SetSketchTool(SketchTool tool) {
  PutStrokeDown();
  const bool changed = sketchTool != tool;
  sketchTool = tool;
  strokeUnderWay = false;
  arcClicks.clear();
  arcClickSnaps.clear();
  update();
  if (changed) emit SketchToolChanged();
}

// With nothing picked there is neither a repaint nor a SketchPicked, so calling this repeatedly is
// quiet.
void ViewportWidget::ClearSketchSelection() {
  if (sketchPicks.isEmpty() && sketchMarksPicked.isEmpty()) return;
  sketchPicks.clear();
  sketchMarksPicked.clear();
  update();
  emit SketchPicked();
}

// Half of a pair with SetSketchSolution. From here until a new solution arrives, SketchLines
// withholds the fully solved colour, because the last answer describes the sketch as it was before
// the edit.
void ViewportWidget::SketchTouched() {
  sketchMarksPicked.clear();
  sketchTouched = true;
  update();
  emit SketchEdited();
}

// Clearing sketchTouched is what lets the new answer colour the drawing, so pass only a solution
// worked out for the sketch as it now stands.
void ViewportWidget::SetSketchSolution(const SketchSolution& solution) {
  sketchSolution = solution;
  sketchTouched = false;
  update();
}

void ViewportWidget::LookAtSketchPlane() {
  PutEyeOn(sketch.onFace ? sketch.frame.normal : SketchDoc::Normal(sketch.plane));
}

// Replaces the picks without emitting SketchPicked, unlike ClearSketchSelection. Listeners that
// must know have to be told by the caller.
void ViewportWidget::SetSketchPicks(const QList<int>& picks) {
  sketchPicks = picks;
  update();
}

void ViewportWidget::SetHoverSnap(const SketchSnapHit& hit) {
  hoverSnap = hit;
  update();
}

// The raw start begins equal to the start. A startRef whose entity is 0 means the stroke began on
// nothing, and SketchLines then draws no cross at its start.
void ViewportWidget::SetStroke(const SketchPointMm& from, const SketchPointMm& to, const SketchRef& startRef) {
  strokeUnderWay = true;
  strokeFrom = from;
  strokeFromRaw = from;
  strokeTo = to;
  strokeStartRef = startRef;
  update();
}

// ---- snaps and show toggles ----

bool ViewportWidget::SetSketchSnap(const QString& name, bool on, QString& why) {
  // Same order as kSnapNames. The last flag, gridSnap, is the widget's own and not part of
  // snapWants.
  bool* flags[] = {&snapWants.endpoints,     &snapWants.midpoints, &snapWants.centres, &snapWants.perpendicular,
                   &snapWants.intersections, &snapWants.tangent,   &gridSnap};
  for (int i = 0; i < 7; ++i) {
    if (name != QLatin1String(kSnapNames[i])) continue;
    *flags[i] = on;
    // The snap now shown may be of the kind just switched, so it is dropped and nothing is marked
    // until SetHoverSnap brings another.
    hoverSnap = SketchSnapHit();
    update();
    return true;
  }
  why = QStringLiteral("%1 is not a snap. Use Endpoint, Midpoint, Center, Perpendicular, Intersection, Tangent or Grid.")
            .arg(name);
  return false;
}

// An unknown name also answers false, so false alone doesn't tell a snap that is off from a name
// that isn't a snap.
bool ViewportWidget::SketchSnapOn(const QString& name) const {
  const bool flags[] = {snapWants.endpoints,     snapWants.midpoints, snapWants.centres, snapWants.perpendicular,
                        snapWants.intersections, snapWants.tangent,   gridSnap};
  for (int i = 0; i < 7; ++i)
    if (name == QLatin1String(kSnapNames[i])) return flags[i];
  return false;
}

bool ViewportWidget::SetSketchShow(const QString& name, bool on) {
  bool* toggle = nullptr;
  if (name == QLatin1String("Sketch Grid"))
    toggle = &showSketchGrid;
  else if (name == QLatin1String("Show Constraints"))
    toggle = &showConstraints;
  else if (name == QLatin1String("Show Points"))
    toggle = &showPoints;
  else if (name == QLatin1String("Show Dimensions"))
    toggle = &showDimensions;
  // An unknown name changes nothing and asks for no repaint.
  if (!toggle) return false;
  *toggle = on;
  update();
  return true;
}

bool ViewportWidget::SketchShowOn(const QString& name) const {
  if (name == QLatin1String("Sketch Grid")) return showSketchGrid;
  if (name == QLatin1String("Show Constraints")) return showConstraints;
  if (name == QLatin1String("Show Points")) return showPoints;
  if (name == QLatin1String("Show Dimensions")) return showDimensions;
  return false;
}

// On refusal the earlier count stays in force and `why` is filled; on success `why` is left as it
// came. There is a lower bound only.
bool ViewportWidget::SetPolygonSides(int sides, QString& why) {
  if (sides < 3) {
    why = QStringLiteral("Polygon needs at least 3 sides (%1 side%2 given).")
              .arg(QString::number(sides), sides == 1 ? QString() : QStringLiteral("s"));
    return false;
  }
  polygonSides = sides;
  return true;
}

bool ViewportWidget::SetSlotRadiusMm(double radiusMm, QString& why) {
  // Written as a negated comparison so that NaN is refused too: every comparison with NaN is
  // false, and radiusMm < 0.01 would let it through.
  if (!(radiusMm >= 0.01)) {
    why = QStringLiteral("Slot radius %1 mm is below the %2 mm minimum.")
              .arg(Figures::TrimZeros(Figures::Number(radiusMm, 6)), Figures::TrimZeros(Figures::Number(0.01, 6)));
    return false;
  }
  slotRadiusMm = radiusMm;
  return true;
}

// Rounds a length up to the next of 1, 2 or 5 times a power of ten. For 2.4, p is 1; 1 and 2 are
// too small, so the answer is 5. Zero, negative, infinite and NaN input give 1, which also keeps
// the logarithm and the loop below from meeting them.
double ViewportWidget::AdaptiveSnapMm(double mm) {
  if (!(mm > 0) || !std::isfinite(mm)) return 1;
  double p = std::pow(10.0, std::floor(std::log10(mm)));
  // A hair is taken off so that a length already on a step stays there despite rounding: 20 is
  // compared as 19.99999998 and gives 20, not 50.
  const double m = mm * 0.999999999;
  for (;;) {
    for (double k : {1.0, 2.0, 5.0})
      if (k * p >= m) return k * p;
    // Reached when the length lies above 5 * p. For 70, p is 10 and 50 falls short; with p at 100
    // the first try gives 100.
    p *= 10;
  }
}

// The grid step for snapping is at least about ten pixels wide and follows the zoom: at 0.08 mm a
// pixel, 0.8 mm rounds up to 1 mm. Zero means that grid snapping is off, and SketchSnapRadiusMm
// tests for it.
double ViewportWidget::SketchSnapMm() const {
  if (!gridSnap) return 0;
  return AdaptiveSnapMm(10.0 * MillimetresPerPixel(camera, std::max(height(), 1)));
}

// The catch is 12 pixels, but no more than half a grid step, so the catches of neighbouring grid
// points don't overlap. At 0.08 mm a pixel the 12 pixels are 0.96 mm; with a 1 mm step the radius
// is 0.5 mm, and with the grid off it stays 0.96 mm.
double ViewportWidget::SketchSnapRadiusMm() const {
  const double r = 12.0 * MillimetresPerPixel(camera, std::max(height(), 1));
  const double s = SketchSnapMm();
  return s > 0 ? std::min(s / 2, r) : r;
}

// Works on a copy of the wants: the grid step depends on the zoom of the moment, and alignment
// counts only while the Line tool is in hand. The person's own toggles are not touched.
SketchSnapHit ViewportWidget::SketchSnap(const SketchPointMm& at, const SketchPointMm* previous) const {
  SketchSnapWants wants = snapWants;
  wants.gridMm = SketchSnapMm();
  wants.alignment = snapWants.alignment && sketchTool == SketchTool::Line;
  return SketchSnapAt(sketch, at, SketchSnapRadiusMm(), wants, previous);
}

// ---- pixels and sketch millimetres ----

Vec3 ViewportWidget::SketchWorld(const SketchPointMm& p) const {
  return SketchOnFrame(sketch.frame, p);
}

bool ViewportWidget::SketchPointUnderPixel(float x, float y, SketchPointMm& out) const {
  const Ray ray = Pick::RayThroughPixel(ViewProjectionNow(), float(width()), float(height()), x, y);
  // A direction this short is taken as no ray at all, and `out` is then left as it came.
  if (ray.direction.length() < 0.5f) return false;
  return sketch.RayMeetsPlane(ray.origin, ray.direction, out);
}

// Fails in two cases, with no sketch open or with the point not projecting to the screen, and
// fills `why` in both. `out` is written only on success.
bool ViewportWidget::SketchPixelFor(const SketchPointMm& at, QPointF& out, QString& why) const {
  if (!sketching) {
    why = QStringLiteral("Open a sketch first.");
    return false;
  }
  float x = 0, y = 0;
  if (Pick::ToScreenPx(SketchWorld(at), ViewProjectionNow(), float(width()), float(height()), x, y)) {
    out = QPointF(x, y);
    return true;
  }
  why = QStringLiteral("%1, %2 mm on %3 is behind the camera.")
            .arg(QStringLiteral("%1").arg(at.u), QStringLiteral("%1").arg(at.v), SketchPlaceSaid());
  return false;
}

QString ViewportWidget::WhyNothingWasDrawn(SketchTool tool, double gridStepMm, double movedMm) {
  const QString name = QString::fromUtf8(SketchToolName(tool));
  // With a grid step and real movement, the snap has pulled both ends to one place: a 3 mm drag on
  // a 10 mm grid, say. Only then is turning off Grid offered; otherwise the pointer hardly moved
  // and the advice is a second point.
  if (gridStepMm > 0 && movedMm > 0.000001)
    return QStringLiteral("%1 too short. Draw a longer %2 or turn off Grid snap.").arg(name, name.toLower());
  return QStringLiteral("%1 too short. Click a second point away from the first.").arg(name);
}

QString ViewportWidget::SketchPlaceSaid() const {
  if (sketch.onFace) return QString::fromStdString(sketch.faceToken);
  return PlaneName(sketch.plane);
}

// Three fields parted by tabs: the kind, what it belongs to, and the position. A grid snap belongs
// to no entity and gets a dash, so a reader can still split the text the same way.
QString ViewportWidget::HoverSnapSaid() const {
  if (hoverSnap.kind == SketchSnapKind::None) return QStringLiteral("none");
  QString entities;
  if (hoverSnap.kind == SketchSnapKind::Grid) {
    entities = QStringLiteral("-");
  } else {
    // Entity -1 stands for the sketch's origin. `other` is 0 unless a second entity takes part;
    // entities 4 and 7 read "4 and 7".
    entities = hoverSnap.entity == -1 ? QStringLiteral("origin") : QString::number(hoverSnap.entity);
    if (hoverSnap.other != 0) entities += QStringLiteral(" and %1").arg(hoverSnap.other);
  }
  return QStringLiteral("%1\t%2\t%3, %4")
      .arg(QString::fromUtf8(SketchSnapName(hoverSnap.kind)), entities,
           Figures::Places(hoverSnap.point.u, 3, Figures::Zeros::Keep),
           Figures::Places(hoverSnap.point.v, 3, Figures::Zeros::Keep));
}

// Widens the box it is given and never resets it, so the caller must pass min and max already
// seeded. `grew` stays false when no entity added a point, as with an empty sketch.
void ViewportWidget::GrowBySketch(Vec3& min, Vec3& max, bool& grew) const {
  grew = false;
  // Outside sketch mode the finished sketch, when one is shown, is what is on screen.
  if (!sketching && !finishedSketchShown) return;
  const SketchDoc& doc = sketching ? sketch : finishedSketch;
  // Points go through the document's own frame, because the finished sketch may lie on another
  // plane than `sketch`.
  auto grow = [&](const SketchPointMm& p) {
    const Vec3 w = SketchOnFrame(doc.frame, p);
    min = {std::min(min.x, w.x), std::min(min.y, w.y), std::min(min.z, w.z)};
    max = {std::max(max.x, w.x), std::max(max.y, w.y), std::max(max.z, w.z)};
    grew = true;
  };
  for (const SketchEntity& e : doc.entities) {
    if (e.kind == SketchEntityKind::Line) {
      grow(e.from);
      grow(e.to);
    } else {
      grow({e.from.u - e.radius, e.from.v - e.radius});
      grow({e.from.u + e.radius, e.from.v + e.radius});
    }
  }
}

// ---- drawing ----

void ViewportWidget::AdaptSketchGrid() {
  // Runs before SketchLines in each sketch frame: that method is const and only reads the step and
  // the reach set here.
  const double mmPerPixel = MillimetresPerPixel(camera, std::max(height(), 1));
  // A camera with no size yet leaves the grid as it was.
  if (!(mmPerPixel > 0) || !std::isfinite(mmPerPixel)) return;
  // Grid lines stand at least about 24 pixels apart. At 0.1 mm a pixel, 2.4 mm rounds up to 5 mm.
  // The result moves in 1, 2, 5 jumps, so small zooms leave it equal and the grid isn't marked
  // dirty.
  const float step = float(AdaptiveSnapMm(24 * mmPerPixel));
  if (step != gridStepMm) {
    gridStepMm = step;
    gridDirty = true;
  }
  // One and a half times the longer side of the view, in millimetres: 1200 by 800 pixels at 0.1 mm
  // a pixel gives 180 mm.
  sketchGridReachMm = 1.5 * std::max(width(), height()) * mmPerPixel;
}

// Fills the three lists from the present state and changes none of it; shapes being drawn are
// built in throwaway documents. All points go through sketch.frame, whichever document a shape was
// built in.
void ViewportWidget::SketchLines(std::vector<GridVertex>& grid, std::vector<GridVertex>& lines,
                                 std::vector<GridVertex>& crosses) const {
  auto put = [this](std::vector<GridVertex>& out, const SketchPointMm& a, const SketchPointMm& b, const Vec3& c) {
    PutSketchSegment(out, sketch.frame, a, b, c);
  };
  const double g = gridStepMm > 0 ? double(gridStepMm) : 10.0;
  // The range starts at zero on both axes, so it always holds the sketch's origin and the two axes
  // drawn through it.
  double lowU = 0, highU = 0, lowV = 0, highV = 0;
  auto take = [&](const SketchPointMm& p) {
    lowU = std::min(lowU, p.u);
    highU = std::max(highU, p.u);
    lowV = std::min(lowV, p.v);
    highV = std::max(highV, p.v);
  };
  for (const SketchEntity& e : sketch.entities) {
    if (e.kind == SketchEntityKind::Line) {
      take(e.from);
      take(e.to);
    } else {
      // An arc is counted as its whole circle, which may make the grid somewhat larger than the
      // arc needs.
      take({e.from.u - e.radius, e.from.v - e.radius});
      take({e.from.u + e.radius, e.from.v + e.radius});
    }
  }
  if (strokeUnderWay || strokeAwaitsClick) {
    take(strokeFrom);
    take(strokeTo);
  }
  for (const SketchPointMm& p : arcClicks) take(p);
  // The offset of the camera's target, measured along the two plane directions, gives the spot on
  // the plane nearest the target. Taking it in spreads the grid to where the view looks, even far
  // from the origin.
  const Vec3 toTarget = camera.target - sketch.frame.originMm;
  const SketchPointMm onPlane{double(toTarget.dot(sketch.frame.xDir)), double(toTarget.dot(sketch.frame.yDir))};
  // A target more than 20 reaches away is left out: the range would stretch all the way to it,
  // with a grid line for every step between.
  if (std::hypot(onPlane.u, onPlane.v) < 20 * sketchGridReachMm) take(onPlane);
  // Both ends go outward to a multiple of the step and then two steps further. With a step of 5,
  // -12 becomes -15 and then -25, and 12 becomes 25. Staying on multiples makes the lines pass
  // through the origin.
  lowU = std::floor(lowU / g) * g - 2 * g;
  highU = std::ceil(highU / g) * g + 2 * g;
  lowV = std::floor(lowV / g) * g - 2 * g;
  highV = std::ceil(highV / g) * g + 2 * g;
  const double least = std::max(sketchGridReachMm, 10 * g);
  if (highU - lowU < least) {
    // Half of what is missing goes on each side, in whole steps so the ends remain multiples. A
    // range of 50 that must be 180 with a step of 5 needs 13 steps a side: 65 and 65 more.
    const double grow = std::ceil((least - (highU - lowU)) / g * 0.5) * g;
    lowU -= grow;
    highU += grow;
  }
  if (highV - lowV < least) {
    const double grow = std::ceil((least - (highV - lowV)) / g * 0.5) * g;
    lowV -= grow;
    highV += grow;
  }
  // The small allowance keeps the last line when repeated adding has drifted past the end. The
  // line at zero is skipped because the coloured axis takes its place; two lines on one spot would
  // compete.
  for (double u = lowU; u <= highU + 1e-9; u += g)
    if (std::fabs(u) > 1e-9) put(grid, {u, lowV}, {u, highV}, kGridInk);
  for (double v = lowV; v <= highV + 1e-9; v += g)
    if (std::fabs(v) > 1e-9) put(grid, {lowU, v}, {highU, v}, kGridInk);
  put(grid, {lowU, 0}, {highU, 0}, kUAxis);
  put(grid, {0, lowV}, {0, highV}, kVAxis);

  // The solver reports constraints by name, while colour goes to entities, so names are turned
  // into entity ids here. A constraint without a name can't be matched. Ids of 0 and below are not
  // entities; -1 is the origin.
  std::set<int> trouble;
  const QStringList troubleNames = TroubleNames(sketchSolution);
  for (const SketchConstraint& c : sketch.constraints) {
    if (c.name.empty() || !troubleNames.contains(QString::fromStdString(c.name))) continue;
    for (const SketchRef& r : c.refs)
      if (r.entity > 0) trouble.insert(r.entity);
  }
  auto entity = [&](const SketchEntity& e, const Vec3& colour) { PutSketchEntity(lines, sketch.frame, e, colour); };
  // An answer counts only if it arrived, says fully constrained and is newer than the last edit.
  const bool solvedFully = sketchSolution.answered && sketchSolution.fullyConstrained && !sketchTouched;
  for (const SketchEntity& e : sketch.entities) {
    Vec3 colour = kSketchUnder;
    // The order of the tests is the order of importance: a picked entity in trouble still shows
    // red, and a construction line keeps its own colour in a fully solved sketch.
    if (trouble.count(e.id))
      colour = kSketchTrouble;
    else if (sketchPicks.contains(e.id))
      colour = Ink().selected;
    else if (e.construction)
      colour = kSketchConstruction;
    else if (solvedFully)
      colour = kSketchSolvedFully;
    entity(e, colour);
  }
  // Draws only the ids listed in `made`, so entities a document held beforehand are not drawn
  // again. With allDrawing set, construction parts are shown in the drawing colour too.
  auto madeEntities = [&](const SketchDoc& doc, const SketchShapeMade& made, bool allDrawing) {
    for (int id : made.entities)
      if (const SketchEntity* e = doc.Find(id))
        entity(*e, !allDrawing && e->construction ? kSketchConstruction : kSketchDrawing);
  };
  if (strokeUnderWay || strokeAwaitsClick) {
    // Typed values outrank the pointer: once one is given, the end of the stroke comes from
    // SketchTypedPlace, so the preview shows the typed size and not the dragged one.
    const bool typed = strokeTyped.hasFirst || strokeTyped.hasSecond;
    const SketchPointMm e = typed ? SketchTypedPlace(sketchTool, strokeFrom, strokeTo, strokeTyped) : strokeTo;
    SketchShapeMade made;
    std::string note;
    switch (sketchTool) {
      case SketchTool::Line:
        put(lines, strokeFrom, e, kSketchDrawing);
        break;
      case SketchTool::Circle: {
        SketchEntity circle;
        circle.kind = SketchEntityKind::Circle;
        circle.from = strokeFrom;
        circle.radius = std::hypot(e.u - strokeFrom.u, e.v - strokeFrom.v);
        entity(circle, kSketchDrawing);
        break;
      }
      case SketchTool::Rectangle:
        put(lines, strokeFrom, {e.u, strokeFrom.v}, kSketchDrawing);
        put(lines, {e.u, strokeFrom.v}, e, kSketchDrawing);
        put(lines, e, {strokeFrom.u, e.v}, kSketchDrawing);
        put(lines, {strokeFrom.u, e.v}, strokeFrom, kSketchDrawing);
        break;
      case SketchTool::Polygon: {
        // SketchPolygon adds its result to the document it is handed. The copy takes it, so a
        // preview never enters the real sketch.
        SketchDoc copy = sketch;
        if (SketchPolygon(copy, strokeFrom, e, polygonSides, made, note, polygonCircumscribed))
          madeEntities(copy, made, false);
        break;
      }
      case SketchTool::TangentArc: {
        // A copy and not an empty document, because the start refers by id to an entity already in
        // the sketch and has to be found there.
        SketchDoc copy = sketch;
        const SketchRef start{strokeStartSnap.entity, strokeStartSnap.at};
        if (SketchTangentArc(copy, start, e, made, note)) madeEntities(copy, made, false);
        break;
      }
      case SketchTool::Slot: {
        // A slot is built from two points and a radius alone, so an empty document serves and
        // nothing needs copying.
        SketchDoc empty;
        if (SketchSlot(empty, strokeFrom, e, slotRadiusMm, made, note)) madeEntities(empty, made, true);
        break;
      }
      // The arc tools gather separate clicks instead of a stroke; their preview comes from
      // arcClicks below.
      default:
        break;
    }
  }
  if ((sketchTool == SketchTool::ArcThreePoints || sketchTool == SketchTool::ArcCentre) && !arcClicks.isEmpty()) {
    // The point not yet clicked is wherever the hover snap stands, so the preview shows the
    // snapped place and not the bare pointer.
    const SketchPointMm p = hoverSnap.point;
    if (arcClicks.size() >= 2) {
      SketchDoc empty;
      SketchShapeMade made;
      std::string note;
      const bool ok = sketchTool == SketchTool::ArcThreePoints
                          ? SketchArcThroughThree(empty, arcClicks[0], arcClicks[1], p, made, note)
                          : SketchArcFromCentre(empty, arcClicks[0], arcClicks[1], p, made, note);
      if (ok) madeEntities(empty, made, true);
    } else if (sketchTool == SketchTool::ArcCentre) {
      // After one click of the centre tool the start isn't fixed yet; a construction circle
      // through the hovered point shows the radius it would give. The three point tool shows only
      // its click's cross at this stage.
      SketchEntity circle;
      circle.kind = SketchEntityKind::Circle;
      circle.from = arcClicks[0];
      circle.radius = std::hypot(p.u - arcClicks[0].u, p.v - arcClicks[0].v);
      entity(circle, kSketchConstruction);
    }
  }
  // Four pixels turned into millimetres, so crosses keep their size on screen at any zoom.
  // FigureCrossings counts on the same 4 pixels when it keeps figures clear of them.
  const double arm = 4 * MillimetresPerPixel(camera, std::max(height(), 1));
  auto cross = [&](const SketchPointMm& p, const Vec3& c) {
    put(crosses, {p.u - arm, p.v}, {p.u + arm, p.v}, c);
    put(crosses, {p.u, p.v - arm}, {p.u, p.v + arm}, c);
  };
  if (showPoints) {
    for (const SketchEntity& e : sketch.entities) {
      if (e.kind == SketchEntityKind::Line) {
        cross(e.from, kSketchLine);
        cross(e.to, kSketchLine);
      } else if (e.kind == SketchEntityKind::Circle) {
        cross(e.from, kSketchLine);
      } else {
        // For an arc, `from` is the centre and not an end. The ends are worked out by
        // SketchArcEnd, and the centre gets the construction colour to set it apart.
        cross(SketchArcEnd(e, false), kSketchLine);
        cross(SketchArcEnd(e, true), kSketchLine);
        cross(e.from, kSketchConstruction);
      }
    }
  }
  if ((strokeUnderWay || strokeAwaitsClick) && strokeStartRef.entity != 0) cross(strokeFrom, kSketchDrawing);
  for (const SketchPointMm& p : arcClicks) cross(p, kSketchDrawing);
}

// Keeps its own copy, so starting another sketch, which clears `sketch`, leaves this one whole.
void ViewportWidget::KeepFinishedSketch(const SketchDoc& doc) {
  finishedSketch = doc;
  finishedSketchShown = true;
  update();
}

void ViewportWidget::ShowFinishedSketch(bool on) {
  if (on == finishedSketchShown) return;
  finishedSketchShown = on;
  update();
}

// Colours only tell construction from the rest. Picks and trouble belong to the open sketch and
// play no part here.
std::vector<GridVertex> ViewportWidget::FinishedSketchLines() const {
  std::vector<GridVertex> lines;
  if (!finishedSketchShown) return lines;
  for (const SketchEntity& e : finishedSketch.entities)
    PutSketchEntity(lines, finishedSketch.frame, e, e.construction ? kSketchConstruction : kSketchUnder);
  return lines;
}

void ViewportWidget::DrawSketch() {
  if (!sketching) {
    // The finished sketch is the profile the next extrusion takes: drawn over the parts,
    // as it was while it was drawn.
    const std::vector<GridVertex> lines = FinishedSketchLines();
    // Two pixels as the person sees them: on a screen with a ratio of 2 that is 4 device pixels,
    // cut down to maxLineWidth where that is less.
    DrawLineSet(lines.data(), int(lines.size()), std::min(maxLineWidth, 2.0f * float(devicePixelRatioF())), true);
    return;
  }
  AdaptSketchGrid();
  std::vector<GridVertex> grid, lines, crosses;
  SketchLines(grid, lines, crosses);
  // The grid goes down first, then the geometry, then the crosses, so that what matters more is
  // drawn over what matters less.
  DrawLineSet(grid.data(), int(grid.size()), 1, false);
  DrawLineSet(lines.data(), int(lines.size()), std::min(maxLineWidth, 2.0f * float(devicePixelRatioF())), true);
  DrawLineSet(crosses.data(), int(crosses.size()), 1, true);
}

// Works in widget pixels, where y grows downward, so y - 6 is above the point. The painter's state
// is saved and restored, which lets the pen, brush and font change freely in between.
void ViewportWidget::DrawSnapGlyph(QPainter& painter) {
  if (!sketching || hoverSnap.kind == SketchSnapKind::None) return;
  QPointF at;
  QString why;
  if (!SketchPixelFor(hoverSnap.point, at, why)) return;
  const double x = at.x(), y = at.y();
  const QColor blue(14, 134, 255);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(blue, 1.5));
  painter.setBrush(Qt::NoBrush);
  auto line = [&](double x1, double y1, double x2, double y2) { painter.drawLine(QPointF(x1, y1), QPointF(x2, y2)); };
  auto ex = [&] {
    line(x - 6, y - 6, x + 6, y + 6);
    line(x - 6, y + 6, x + 6, y - 6);
  };
  switch (hoverSnap.kind) {
    case SketchSnapKind::Origin:
      painter.drawRect(QRectF(x - 6, y - 6, 12, 12));
      painter.setBrush(blue);
      painter.drawEllipse(at, 1.5, 1.5);
      painter.setBrush(Qt::NoBrush);
      break;
    case SketchSnapKind::Endpoint:
      painter.drawRect(QRectF(x - 6, y - 6, 12, 12));
      break;
    case SketchSnapKind::Midpoint:
      painter.drawPolygon(QPolygonF{QPointF(x, y - 6), QPointF(x + 6, y + 6), QPointF(x - 6, y + 6)});
      break;
    case SketchSnapKind::Center:
      painter.drawEllipse(at, 6.0, 6.0);
      break;
    case SketchSnapKind::Perpendicular:
      line(x - 6, y + 6, x + 6, y + 6);
      line(x - 6, y + 6, x - 6, y - 6);
      // The small square sits in the corner of the two strokes: it runs from x - 6 to x - 1 and
      // from y + 1 to y + 6, and the strokes meet at x - 6, y + 6.
      painter.drawRect(QRectF(x - 6, y + 1, 5, 5));
      break;
    case SketchSnapKind::Intersection:
      ex();
      break;
    case SketchSnapKind::Grid:
      line(x - 4, y, x + 4, y);
      line(x, y - 4, x, y + 4);
      break;
    case SketchSnapKind::Tangent:
      // The centre lies one radius below the point, so the top of the circle just touches the
      // stroke drawn through it.
      painter.drawEllipse(QPointF(x, y + 3.6), 3.6, 3.6);
      line(x - 6, y, x + 6, y);
      break;
    case SketchSnapKind::OnEdge:
      line(x - 6, y - 6, x + 6, y - 6);
      line(x - 6, y + 6, x + 6, y + 6);
      ex();
      break;
    case SketchSnapKind::Horizontal:
    case SketchSnapKind::Vertical: {
      QPointF a;
      QString ignored;
      if (SketchPixelFor(strokeFrom, a, ignored)) {
        const QPointF d = at - a;
        const double length = std::hypot(d.x(), d.y());
        // When the start and the snap share a pixel there is no direction to draw along, and
        // dividing by the length would fail.
        if (length > 0.000001) {
          // Width plus height is longer than the view's diagonal, so from a start inside the view
          // the guide reaches past the edges both ways.
          const QPointF u = d / length * double(width() + height());
          painter.setPen(QPen(blue, 1, Qt::DashLine));
          painter.drawLine(a - u, a + u);
          // Back to the solid pen; otherwise the short horizontal or vertical mark below would be
          // dashed.
          painter.setPen(QPen(blue, 1.5));
        }
      }
      if (hoverSnap.kind == SketchSnapKind::Horizontal)
        line(x + 9, y - 14, x + 19, y - 14);
      else
        line(x + 14, y - 19, x + 14, y - 9);
      break;
    }
    default:
      break;
  }
  QFont font = painter.font();
  font.setPixelSize(10);
  painter.setFont(font);
  painter.drawText(QPointF(x + 10, y - 6), QString::fromUtf8(SketchSnapName(hoverSnap.kind)));
  painter.restore();
}

// Looks only at marks already in sketchMarks, so the result depends on what was put there earlier.
// At 2 pixels a try and 60 tries, the box moves at most 120 pixels.
QRectF ViewportWidget::ClearOfSketchMarks(QRectF box, QPointF away) const {
  const double length = std::hypot(away.x(), away.y());
  // Only the direction of `away` counts: (0, -10) becomes (0, -2). Without a direction the box
  // goes straight up.
  const QPointF step = length > 1e-9 ? away * (2.0 / length) : QPointF(0, -2);
  // Far enough to clear a badge and a figure or two; a crowd beyond that stays as it is.
  for (int tries = 0; tries < 60; ++tries) {
    const bool covers = std::any_of(sketchMarks.cbegin(), sketchMarks.cend(),
                                    [&box](const SketchMark& mark) { return mark.rect.intersects(box); });
    if (!covers) return box;
    box.translate(step);
  }
  return box;
}

// A length of any kind not listed gets no prefix, so a plain distance shows its number alone.
QString SketchDimensionFigure(const QString& kind, double value) {
  if (kind == QLatin1String("Angle"))
    return QStringLiteral("%1 deg").arg(Figures::Places(value, 3, Figures::Zeros::Trim));
  const QString prefix = kind == QLatin1String("Radius")      ? QStringLiteral("R")
                         : kind == QLatin1String("Diameter")  ? QStringLiteral("\u2300")
                         : kind == QLatin1String("DistanceX") ? QStringLiteral("x ")
                         : kind == QLatin1String("DistanceY") ? QStringLiteral("y ")
                                                              : QString();
  return prefix + FigureLengthSet(value);
}

namespace {

// The sketch as drawn in this frame, in pixels: the pieces of its lines, circles and arcs,
// and the points that carry a cross.
struct SketchInk {
  std::vector<QLineF> pieces;
  std::vector<QPointF> points;
};

bool PieceCrossesBox(const QLineF& piece, const QRectF& box) {
  // A level or upright piece has bounds with no height or no width, and Qt finds no intersection
  // with an empty rectangle. Half a pixel on each side prevents that; it also makes this a cheap
  // test that rules out most far pieces.
  const QRectF bounds = QRectF(piece.p1(), piece.p2()).normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
  if (!bounds.intersects(box)) return false;
  if (box.contains(piece.p1()) || box.contains(piece.p2())) return true;
  // With neither end inside, the piece can still pass right through the box, and then it must
  // cross one of the four sides.
  const QPointF corners[4] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
  for (int i = 0; i < 4; ++i)
    if (piece.intersects(QLineF(corners[i], corners[(i + 1) % 4]), nullptr) == QLineF::BoundedIntersection)
      return true;
  return false;
}

// The midpoint of the figure a line belongs to: the lines and arcs joined to it end to
// end. A lone line has none, and its figure keeps to the usual side.
bool FigureMiddleOf(const SketchDoc& sketch, int lineId, SketchPointMm& middle) {
  auto ends = [](const SketchEntity& e, SketchPointMm& a, SketchPointMm& b) {
    if (e.kind == SketchEntityKind::Line) {
      a = e.from;
      b = e.to;
      return true;
    }
    if (e.kind != SketchEntityKind::Arc) return false;
    a = SketchArcEnd(e, false);
    b = SketchArcEnd(e, true);
    return true;
  };
  auto same = [](const SketchPointMm& p, const SketchPointMm& q) {
    return std::fabs(p.u - q.u) <= 1e-6 && std::fabs(p.v - q.v) <= 1e-6;
  };
  // `joined` holds what belongs to the figure, `open` the ends still to follow. An unknown id
  // leaves both empty, and the count test further down then answers false.
  std::vector<const SketchEntity*> joined;
  std::vector<SketchPointMm> open;
  if (const SketchEntity* first = sketch.Find(lineId)) {
    SketchPointMm a, b;
    if (!ends(*first, a, b)) return false;
    joined.push_back(first);
    open = {a, b};
  }
  // The list grows while it is walked, so the walk goes by index; iterators would not survive the
  // push_back calls. It comes to an end because an entity already joined is never added again.
  for (size_t at = 0; at < open.size(); ++at) {
    for (const SketchEntity& e : sketch.entities) {
      if (e.construction || std::find(joined.begin(), joined.end(), &e) != joined.end()) continue;
      SketchPointMm a, b;
      if (!ends(e, a, b) || !(same(a, open[at]) || same(b, open[at]))) continue;
      joined.push_back(&e);
      open.push_back(a);
      open.push_back(b);
    }
  }
  // The mean is over ends, so a corner where two lines meet counts twice. A closed 40 by 20
  // rectangle from the origin gives eight ends and a middle of (20, 10). Arcs count by their ends,
  // not by their bulge.
  if (joined.size() < 2) return false;
  middle = {0, 0};
  for (const SketchPointMm& p : open) {
    middle.u += p.u / double(open.size());
    middle.v += p.v / double(open.size());
  }
  return true;
}

// How many things a figure's box would cross: pieces of geometry, points' crosses,
// and the badges and figures already drawn in this frame.
int FigureCrossings(const QRectF& box, const SketchInk& ink, const QList<ViewportWidget::SketchMark>& marks) {
  // A piece, a point and a mark weigh the same, and a point counts once even if both arms of its
  // cross are hit. The widened box is used for geometry and crosses, the plain one for marks.
  int crossings = 0;
  // The halo around a figure's letters counts as the figure.
  const QRectF inked = box.adjusted(-1, -1, 1, 1);
  for (const QLineF& piece : ink.pieces)
    if (PieceCrossesBox(piece, inked)) ++crossings;
  // A point's cross: two arms reaching 4 pixels every way.
  for (const QPointF& point : ink.points)
    if (PieceCrossesBox(QLineF(point - QPointF(4, 0), point + QPointF(4, 0)), inked) ||
        PieceCrossesBox(QLineF(point - QPointF(0, 4), point + QPointF(0, 4)), inked))
      ++crossings;
  for (const ViewportWidget::SketchMark& mark : marks)
    if (mark.rect.intersects(box)) ++crossings;
  return crossings;
}

// The first place, in the order of preference, that crosses nothing; in a crowd where
// every place crosses something, the one that crosses least, still beside what it measures.
QRectF FirstClearFigureBox(const std::vector<QRectF>& boxes, const SketchInk& ink,
                           const QList<ViewportWidget::SketchMark>& marks) {
  // The list must not be empty; DrawSketchDimensions leaves out constraints without a place before
  // calling.
  QRectF best = boxes.front();
  int fewest = std::numeric_limits<int>::max();
  for (const QRectF& box : boxes) {
    const int crossings = FigureCrossings(box, ink, marks);
    if (crossings == 0) return box;
    // Strictly fewer, so that on a tie the earlier, preferred place stays.
    if (crossings < fewest) {
      fewest = crossings;
      best = box;
    }
  }
  return best;
}

}  // namespace

// Appends to the lists and doesn't empty them. `points` may be null when only the pieces are
// wanted.
void ViewportWidget::SketchInkIn(std::vector<QLineF>& pieces, std::vector<QPointF>* points) const {
  const Mat4 viewProjection = ViewProjectionNow();
  auto pixelOf = [&](const SketchPointMm& p, QPointF& out) {
    float x = 0, y = 0;
    if (!Pick::ToScreenPx(SketchWorld(p), viewProjection, float(width()), float(height()), x, y)) return false;
    out = QPointF(x, y);
    return true;
  };
  const bool crosses = showPoints && points;
  for (const SketchEntity& e : sketch.entities) {
    QPointF a, b;
    if (e.kind == SketchEntityKind::Line) {
      // A piece needs both ends on screen terms: if one end doesn't project, the line gives no
      // piece, though its other end can still give a point.
      if (pixelOf(e.from, a) && pixelOf(e.to, b)) pieces.emplace_back(a, b);
      if (crosses) {
        if (pixelOf(e.from, a)) points->push_back(a);
        if (pixelOf(e.to, b)) points->push_back(b);
      }
      continue;
    }
    const bool arc = e.kind == SketchEntityKind::Arc;
    const double start = arc ? e.fromDeg : 0, sweep = arc ? SketchArcSweepDeg(e) : 360;
    // Coarser than the drawn circle, 48 pieces a turn against 64, which is enough to keep text
    // clear. A 90 degree arc gives 12.
    const int n = std::max(2, int(std::ceil(sweep * 48 / 360)));
    auto along = [&](int k) {
      const double t = (start + sweep * k / n) * M_PI / 180;
      return SketchPointMm{e.from.u + e.radius * std::cos(t), e.from.v + e.radius * std::sin(t)};
    };
    for (int k = 0; k < n; ++k)
      if (pixelOf(along(k), a) && pixelOf(along(k + 1), b)) pieces.emplace_back(a, b);
    if (crosses && pixelOf(e.from, a)) points->push_back(a);
    if (crosses && arc && pixelOf(along(0), a)) points->push_back(a);
    if (crosses && arc && pixelOf(along(n), b)) points->push_back(b);
  }
}

bool ViewportWidget::SketchInkCrosses(const std::vector<QLineF>& pieces, const QRectF& box) {
  return std::any_of(pieces.cbegin(), pieces.cend(), [&box](const QLineF& piece) { return PieceCrossesBox(piece, box); });
}

// Constraints are placed in their stored order, and each figure joins sketchMarks once drawn, so
// earlier ones get the better places and later ones move aside. Marks put there before this call
// are avoided as well.
void ViewportWidget::DrawSketchDimensions(QPainter& painter) {
  if (!sketching) return;
  const Mat4 viewProjection = ViewProjectionNow();
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setWeight(QFont::Weight(500));
  painter.setFont(font);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QFontMetrics metrics(font);
  const QStringList troubleNames = TroubleNames(sketchSolution);
  auto pixelOf = [&](const SketchPointMm& p, QPointF& out) {
    float x = 0, y = 0;
    if (!Pick::ToScreenPx(SketchWorld(p), viewProjection, float(width()), float(height()), x, y)) return false;
    out = QPointF(x, y);
    return true;
  };
  // What the figures must keep clear of: the geometry as drawn, in pixels.
  SketchInk ink;
  SketchInkIn(ink.pieces, &ink.points);
  for (int index = 0; index < int(sketch.constraints.size()); ++index) {
    const SketchConstraint& c = sketch.constraints[size_t(index)];
    if (!c.hasValue) continue;
    const QString kind = QString::fromStdString(c.kind);
    // Null when the first reference is the origin or names no entity that can be found; the
    // branches below test for it.
    const SketchEntity* first =
        c.refs.empty() || c.refs[0].entity <= 0 ? nullptr : sketch.Find(c.refs[0].entity);
    const QString text = SketchDimensionFigure(kind, c.value);
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    // The places the figure may stand, best first.
    std::vector<QRectF> places;
    // For a circle's places: the rim point each stands off and whether it stands far
    // enough off to need a line back to it.
    std::vector<std::pair<QPointF, bool>> rims;
    QPointF away(0, -10);
    if (kind == QLatin1String("Radius") || kind == QLatin1String("Diameter")) {
      // Circles only: a radius on an arc writes no figure.
      if (!first || first->kind != SketchEntityKind::Circle) continue;
      QPointF centre;
      if (!pixelOf(first->from, centre)) continue;
      // A circle's figure stands off its rim, its nearest corner a gap away, as a
      // drawing's does: up and to the right first, then round the circle, then further off.
      for (const double gap : {8.0, 16.0, 26.0}) {
        // The angles are measured in the sketch's plane, not on the screen. With three gaps a
        // circle offers up to 24 places, all the near ones before any further one.
        for (const double deg : {45.0, 135.0, -45.0, -135.0, 90.0, 0.0, -90.0, 180.0}) {
          const double t = deg * M_PI / 180;
          QPointF rim;
          if (!pixelOf({first->from.u + first->radius * std::cos(t), first->from.v + first->radius * std::sin(t)},
                       rim))
            continue;
          const QPointF out = rim - centre;
          const double reach = std::hypot(out.x(), out.y());
          // A circle seen as a single point gives no direction, so up and to the right is used; y
          // is negative because it grows downward.
          const QPointF dir = reach > 1e-9 ? out / reach : QPointF(0.7071067811865476, -0.7071067811865476);
          const double boxW = w + 4;
          // Beyond 0.38 the box stands wholly to that side, otherwise it is centred on the rim
          // point. With the rim at (100, 100), direction (0.71, -0.71), gap 8, width 30 and height
          // 14, left is 108 and top is 78, so the near corner is (108, 92).
          const double left = dir.x() > 0.38 ? rim.x() + gap : dir.x() < -0.38 ? rim.x() - gap - boxW : rim.x() - boxW / 2;
          const double top = dir.y() > 0.38 ? rim.y() + gap : dir.y() < -0.38 ? rim.y() - gap - h : rim.y() - h / 2.0;
          // The two lists grow together, and an angle that doesn't project adds to neither. The
          // leader lookup after drawing relies on place i matching rim i.
          places.emplace_back(left, top, boxW, h);
          rims.emplace_back(rim, gap > 8.0);
        }
      }
    } else if (kind == QLatin1String("Angle")) {
      SketchPointMm centre;
      double start = 0, sweep = 0;
      // An angle for which SketchAngleMark answers true gets no figure here; the rest are written
      // above the middle of their first line.
      if (SketchAngleMark(sketch, c, centre, start, sweep)) continue;
      if (!first || first->kind != SketchEntityKind::Line) continue;
      QPointF pixel;
      if (!pixelOf({(first->from.u + first->to.u) / 2, (first->from.v + first->to.v) / 2}, pixel)) continue;
      places.push_back(ClearOfSketchMarks(QRectF(pixel.x() - w / 2.0 - 2, pixel.y() - 10 - h / 2.0, w + 4, h), away));
    } else {
      std::vector<SketchPointMm> points;
      // Stays true only while every reference names the same entity, which is what makes this the
      // measure of one edge and not of a gap between two things.
      bool oneEntity = true;
      for (const SketchRef& r : c.refs) {
        if (r.entity != c.refs[0].entity) oneEntity = false;
        if (r.entity == -1) {
          points.push_back({0, 0});
          continue;
        }
        const SketchEntity* e = sketch.Find(r.entity);
        if (!e) continue;
        if (e->kind == SketchEntityKind::Circle || r.at == SketchAt::Start || r.at == SketchAt::Centre)
          points.push_back(e->from);
        else if (r.at == SketchAt::End)
          points.push_back(e->to);
        else {
          // A reference to a line as a whole gives both ends, so a length set on one line has the
          // two points needed to stand beside it.
          points.push_back(e->from);
          points.push_back(e->to);
        }
      }
      if (points.empty()) continue;
      SketchPointMm anchor;
      for (const SketchPointMm& p : points) {
        anchor.u += p.u / double(points.size());
        anchor.v += p.v / double(points.size());
      }
      QPointF pixel;
      if (!pixelOf(anchor, pixel)) continue;
      QPointF a, b;
      const double boxW = w + 4;
      auto centredAt = [&](const QPointF& at) { return QRectF(at.x() - boxW / 2, at.y() - h / 2.0, boxW, h); };
      if (points.size() == 2 && pixelOf(points[0], a) && pixelOf(points[1], b) &&
          std::hypot(b.x() - a.x(), b.y() - a.y()) > 0.000001) {
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        const QPointF along = d / length;
        QPointF n = QPointF(-d.y(), d.x()) / length;
        // The normal is turned to point up, or left for an upright line, whichever way the points
        // are ordered. For d = (100, 0) it is first (0, 1) and becomes (0, -1); for (0, 100) and
        // (0, -100) it ends as (-1, 0).
        if (n.y() > 1e-9 || (std::fabs(n.y()) <= 1e-9 && n.x() > 0)) n = -n;
        // An edge of a closed figure is measured outside the figure, as on a drawing:
        // inside, its figure met the edge across from it or what stands within.
        SketchPointMm middle;
        QPointF inside;
        if (oneEntity && first && first->kind == SketchEntityKind::Line && FigureMiddleOf(sketch, first->id, middle) &&
            pixelOf(middle, inside)) {
          const QPointF toward = inside - pixel;
          // If the figure's middle lies on the side n points to, the other side is the outer one.
          // The margin of 1 pixel keeps the usual side when the middle falls almost on the edge
          // itself.
          if (toward.x() * n.x() + toward.y() * n.y() > 1) n = -n;
        }
        // Text is wider than it is high, so an upright line needs more room. With w = 30 a level
        // line gives 10 and an upright one 25, which leaves 8 pixels beside a box 34 wide.
        const double off = 10 + w / 2.0 * std::fabs(n.x());
        // Far enough along the line to stand beside a badge at its middle.
        const double slide = boxW / 2.0 * std::fabs(along.x()) + h / 2.0 * std::fabs(along.y()) + 12;
        for (const QPointF& side : {n, -n}) {
          places.push_back(centredAt(pixel + side * off));
          // Sliding is offered only if the box's centre stays more than 4 pixels short of the
          // line's end. On a level line with w = 30 the slide is 17 + 12 = 29, so the line must be
          // longer than 66 pixels.
          if (length / 2 > slide + 4) {
            places.push_back(centredAt(pixel + side * off + along * slide));
            places.push_back(centredAt(pixel + side * off - along * slide));
          }
          // Last resort on this side, before the other side is tried at all: straight out by 10,
          // 20 and 30 more pixels.
          for (const double further : {10.0, 20.0, 30.0}) places.push_back(centredAt(pixel + side * (off + further)));
        }
      } else {
        // For a single point, more than two, or two that fall together on screen or don't project:
        // there is no line to stand beside, so the figure goes above the anchor.
        places.push_back(ClearOfSketchMarks(centredAt(pixel + away), away));
      }
    }
    if (places.empty()) continue;
    QColor colour(192, 192, 192);
    if (c.name.empty() || sketchTouched) colour = QColor(200, 200, 200);
    // Comes last so that trouble outranks the other colours. It holds after an edit too, until a
    // new solution replaces the lists.
    if (!c.name.empty() && troubleNames.contains(QString::fromStdString(c.name))) colour = QColor(239, 53, 53);
    const QRectF rect = FirstClearFigureBox(places, ink, sketchMarks);
    HaloText(painter, rect, Qt::AlignCenter, text, colour);
    // A circle's figure pushed off by what stands near the circle would read as the
    // figure of that: a leader takes it back to the rim it measures.
    const auto chosen = std::find(places.cbegin(), places.cend(), rect);
    // Only circles fill rims; for every other kind the list is empty, the index test fails and no
    // leader is drawn.
    const size_t at = size_t(chosen - places.cbegin());
    if (chosen != places.cend() && at < rims.size() && rims[at].second) {
      const QPointF rim = rims[at].first;
      // Clamping the rim point to the box gives the box's nearest point. With the rim at (100,
      // 100) and a box spanning 126 to 156 by 60 to 74, the leader ends at (126, 74).
      const QPointF end(std::clamp(rim.x(), rect.left(), rect.right()), std::clamp(rim.y(), rect.top(), rect.bottom()));
      painter.save();
      painter.setPen(QPen(colour, 1));
      painter.setBrush(colour);
      painter.drawLine(rim, end);
      painter.drawEllipse(rim, 1.5, 1.5);
      painter.restore();
    }
    SketchMark mark;
    mark.rect = rect;
    mark.constraint = index;
    mark.figure = true;
    mark.kind = kind;
    // If the first reference finds no entity, its raw id is kept, so a measure from the origin
    // carries -1; without references it is 0.
    mark.entity = first ? first->id : (c.refs.empty() ? 0 : c.refs[0].entity);
    // Added inside the loop and not after it, because the next figure's search for a clear place
    // has to see this one.
    sketchMarks.append(mark);
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
}
