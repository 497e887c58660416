/*
 * Lays out one wire-route record as headed rows, from the harness totals down to each route, each
 * pair of routes and the members no row draws. Show clears the page, runs the Draw methods in the
 * order they are read, then finishes the frame. The sheet keeps no state of its own between them:
 * each method gets the record by reference and appends rows through the base class. The helpers at
 * the top turn a value and its presence flag into text, so an absent figure prints as the "none"
 * mark instead of a zero.
 */
#include "sheets/RouteSheet.h"

#include "common/Figures.h"
#include "common/RecordFields.h"
#include "sheets/SheetRows.h"

#include <QLabel>

#include <algorithm>

namespace {

// "1 route", "2 routes".
QString RoutePlural(int n, const QString& one, const QString& many) {
  return Count(n, one, many);
}

// The flag decides before the number is looked at. A record without the figure may still hold 0 in
// the value, and printing that would read as a measured zero. Callers pass true for members that
// have no presence flag of their own.
QString RouteMm(bool has, double value) {
  if (!has) return RecordFields::kNone;
  return FigureAt(value, QStringLiteral("mm"), 6, Figures::Zeros::Trim);
}

QString RouteMm3(bool has, double value) {
  if (!has) return RecordFields::kNone;
  return FigureOfRecord(value, QStringLiteral("mm3"), 6, Figures::Zeros::Trim);
}

// Takes the point first and the flag second, the reverse of RouteMm. All three coordinates share
// one flag, so a point is printed whole or not at all.
QString RouteVec(const std::array<double, 3>& at, bool has) {
  if (!has) return RecordFields::kNone;
  return FigureJoined3(at[0], at[1], at[2], QStringLiteral(", "), QStringLiteral("mm"), 6,
                       Figures::Zeros::Trim);
}

QString RouteAngle(double degrees) {
  return QStringLiteral("%1 deg").arg(SheetRows::Trimmed(degrees, 4));
}

// Adds a name once and keeps the order of first appearance. The search is linear over the names
// gathered so far, which suits a short list of member names.
void AddRouteName(QStringList& names, const QString& name) {
  if (!names.contains(name)) names << name;
}

}  // namespace

// The quoted figures follow from the formula. At a right angle with r = 10 the corner loses 2 x 10
// x tan(45) = 20 mm and gains 10 x pi / 2 = 15.707963 mm, a saving of 4.292037 mm, and 200 -
// 4.292037 = 195.707963.
const QString RouteSheet::WHY_LENGTH = QStringLiteral(
    "The polyline is what was drawn and the routed length is what is cut: a wire turns on an arc, and the "
    "arc "
    "is shorter than the corner. At a turn of phi with fillet radius r, the corner loses 2 r tan(phi/2) and "
    "gains r phi. A right-angle turn replaces 2r with pi r / 2. Measured in cadroute: 195.707963 mm of wire "
    "against 200 mm of polyline, 10 mm fillet, two 100 mm legs.");
const QString RouteSheet::WHY_KERNEL_LENGTH = QStringLiteral(
    "The kernel's own measurement of the same wire, from FreeCAD's Wire.Length on the edges this window's "
    "own "
    "arithmetic built. The kernel's figures are rounded to a millionth of a millimetre before recording. "
    "Agreement below that prints as an inequality, never zero.");
const QString RouteSheet::WHY_BEND = QStringLiteral(
    "A bend radius is what damages a wire. A route with any turn tighter than this is refused before the "
    "sweep. So every recorded route kept its turns inside it.");
// The quoted bracket can be reproduced with a 10 mm fillet and a right-angle turn on both wires.
// Each arc runs at most 10 (1 - cos 45) = 2.928932 mm off its polyline, so the low end is 5 - 2 x
// 2.928932 = -0.857864. Each corner sits at most 10 (sec 45 - 1) = 4.142136 mm off its arc, so the
// high end is 5 + 2 x 4.142136 = 13.284271. A negative low end is therefore a loose bound and no
// sign of touching wires.
const QString RouteSheet::WHY_BRACKET = QStringLiteral(
    "The closest approach of two arced centrelines differs from that of their drawn polylines. For fillet "
    "radius r through a turn of phi, the arc runs at most r (1 - cos(phi/2)) off the polyline. The corner "
    "sits "
    "at most r (sec(phi/2) - 1) off the arc. The kernel's figure must land inside that bracket. It is a "
    "check "
    "on that figure, not a substitute for it: measured on five wires 5 mm apart, the bracket is -0.857864 to "
    "13.284271 mm: correct, but loose.");

RouteSheet::RouteSheet(QWidget* parent)
    : RecordPage(parent, "RouteSheetInfo", "route sheet", QStringLiteral("Route"),
                 QStringLiteral("Solver message.")) {
  // Starts the page in the same state that Show begins from, so a sheet that has had no record yet
  // looks like one just cleared.
  Clear();
}

RouteSheet::~RouteSheet() = default;

// Clear has to come first, because the Draw methods only append and a second record would
// otherwise land below the first. Finish comes last, once every row is in. The order between them
// is the reading order of the page; some reasons speak of the figure "above", so moving rows can
// make those sentences wrong.
void RouteSheet::Show(const CadRouteRecord& record) {
  Clear();
  DrawHarness(record);
  DrawLengths(record);
  DrawMismatches(record);
  DrawPaths(record);
  DrawClearance(record);
  DrawAskedFor(record);
  DrawUnshown(record);
  frame_.Finish();
}

void RouteSheet::DrawHarness(const CadRouteRecord& record) {
  Heading(QStringLiteral("Harness"));
  Row(QStringLiteral("name"), record.name, kInkValue);
  Row(QStringLiteral("engine"), record.engine, kInkSoft);
  // Both strings go into one arg call, which fills the places in a single pass. With two chained
  // calls, a "%2" inside the first string would be taken for a place and filled by the second.
  ReasonedRow(QStringLiteral("RouteSpec"), QStringLiteral("Definition checksum"),
              QStringLiteral("%1   saved %2").arg(record.specSha256, record.recordedAt),
              QStringLiteral("the digest of the spec this record answers. It matches the record to its spec"),
              kInkDim);
  ReasonedRow(QStringLiteral("RoutePart"), QStringLiteral("part"), record.stepPath,
              QStringLiteral("Checksum %1").arg(record.stepSha256), kInkValue);
  ReasonedRow(QStringLiteral("RouteFlattened"), QStringLiteral("export stamp"),
              record.stepStampFlattened ? QStringLiteral("flattened") : QStringLiteral("not flattened"),
              QStringLiteral("whether the STEP timestamp was fixed. That makes two runs over the same routes "
                             "byte-identical"),
              kInkDim);
  Row(QStringLiteral("routes"),
      RoutePlural(int(record.paths.size()), QStringLiteral("route"), QStringLiteral("routes")), kInkValue);
}

void RouteSheet::DrawLengths(const CadRouteRecord& record) {
  Heading(QStringLiteral("Length"));
  ReasonedRow(QStringLiteral("RouteCutLength"), QStringLiteral("cut length"),
              RouteMm(true, record.totalLengthMm), WHY_LENGTH, kInkValue);
  // One coil is enough to leave the harness without a combined drawn length, since a coil has no
  // polyline to add. The flag then switches three things together: the value becomes the "none"
  // mark, the reason gains the sentence about the coil, and the ink is dimmed. The cut length
  // above has no such case, as a coil has a routed length too.
  const bool drawn = record.hasTotalPolylineLength;
  ReasonedRow(
      QStringLiteral("RouteDrawnLength"), QStringLiteral("drawn length"),
      RouteMm(drawn, record.totalPolylineLengthMm),
      drawn ? WHY_LENGTH
            : QStringLiteral("%1 at least one route in this harness is a coil with no polyline, so there is "
                             "no combined drawn length")
                  .arg(WHY_LENGTH),
      drawn ? kInkValue : kInkDim);
}

void RouteSheet::DrawMismatches(const CadRouteRecord& record) {
  Heading(QStringLiteral("Method"));
  SheetList mismatches;
  mismatches.label = QStringLiteral("mismatches");
  mismatches.item = QStringLiteral("Mismatch");
  mismatches.ink = kInkDim;
  mismatches.reason = QStringLiteral("Solver message.");
  mismatches.emptyName = QStringLiteral("Mismatches");
  mismatches.emptyLabel = QStringLiteral("mismatches");
  mismatches.emptyValue = QStringLiteral("No problems");
  mismatches.emptyInk = kInkValue;
  // With no mismatches the sentence depends on whether anything was compared between routes. One
  // route has no pairs, so claiming that no two routes share space would report a check that was
  // not made.
  mismatches.emptyReason =
      record.pairs.isEmpty()
          ? QStringLiteral("the length agrees with the kernel; one route, so no pair was measured")
          : QStringLiteral("every length agrees with the kernel and no two routes share space");
  frame_.DrawList(mismatches, record.mismatches);
}

// Draws the turns of one route under the heading DrawPaths has just set. A straight route gets one
// row saying "none", so that an empty list isn't mistaken for turns left out.
void RouteSheet::DrawTurns(const CadRoutePath& path) {
  if (path.turns.isEmpty()) {
    ReasonedRow(
        QStringLiteral("RouteTurns_%1").arg(path.name), QStringLiteral("turns"), QStringLiteral("none"),
        QStringLiteral("no vertex of this route turned through more than a millionth of a degree"), kInkDim);
    return;
  }
  // Only the engine's exact word marks a coil.
  const bool coil = path.kind == QLatin1String("helix");
  // The row name joins the route's name and the turn's own index, so route "a" with turn 2 gives
  // RouteTurn_a_2. Names stay distinct only while route names and the indexes within a route do.
  // The index is made a string first because arg reads an integer after a string as a field width
  // and would leave %2 unfilled.
  for (const CadRouteTurn& turn : path.turns) {
    const QString rowName = QStringLiteral("RouteTurn_%1_%2").arg(path.name, QString::number(turn.index));
    // A coil's row carries no arc or tangent figure, since those describe a fillet between two
    // straight legs. It shows the bend radius, the angle wound and the point instead, and its
    // reason explains why that radius is larger than the coil's own.
    if (coil) {
      ReasonedRow(
          rowName, QStringLiteral("coil bend radius"),
          QStringLiteral("%1   %2 of coil at %3")
              .arg(RouteMm(true, turn.radiusMm), RouteAngle(turn.turnDeg), RouteVec(turn.atMm, turn.hasAt)),
          QStringLiteral("A helix of radius r and pitch p has a radius of curvature of (r^2 + c^2) / r with "
                         "c = p / 2 pi, which is larger than r: a coil wound at the wire's minimum bend "
                         "radius is not at its minimum bend radius. %1")
              .arg(WHY_BEND),
          kInkValue);
    } else {
      ReasonedRow(
          rowName, QStringLiteral("turn %1").arg(QString::number(turn.index)),
          QStringLiteral("%1   %2 at %3, arc %4, tangent %5")
              .arg(RouteMm(true, turn.radiusMm), RouteAngle(turn.turnDeg), RouteVec(turn.atMm, turn.hasAt),
                   RouteMm(true, turn.arcLengthMm), RouteMm(true, turn.tangentMm)),
          WHY_BEND, kInkValue);
    }
  }
}

void RouteSheet::DrawPaths(const CadRouteRecord& record) {
  for (const CadRoutePath& path : record.paths) {
    Heading(QStringLiteral("Route %1").arg(path.name));
    Row(QStringLiteral("kind"), path.kind, kInkValue);
    Row(QStringLiteral("diameter"), RouteMm(true, path.diameterMm), kInkValue);
    // The limit is always shown as a length. The ratio only explains where it came from: a 2 mm
    // wire stated as 4 x its diameter has a limit of 8 mm.
    ReasonedRow(QStringLiteral("RouteBend_%1").arg(path.name), QStringLiteral("minimum bend radius"),
                RouteMm(true, path.minBendRadiusMm),
                path.hasMinBendRatio ? QStringLiteral("%1 stated as %2 x the wire's own diameter")
                                           .arg(WHY_BEND, SheetRows::Trimmed(path.minBendRatio, 3))
                                     : QStringLiteral("%1 stated as a length outright").arg(WHY_BEND),
                kInkValue);
    ReasonedRow(QStringLiteral("RouteDrawn_%1").arg(path.name), QStringLiteral("drawn length"),
                RouteMm(path.hasPolylineLength, path.polylineLengthMm),
                path.hasPolylineLength
                    ? WHY_LENGTH
                    : QStringLiteral("%1 a coil was never drawn as a polyline").arg(WHY_LENGTH),
                path.hasPolylineLength ? kInkValue : kInkDim);
    // The saving is drawn length minus cut length, so 200 mm drawn and 195.707963 mm cut reads
    // "4.292037 mm shorter than drawn". Without a saving there was no polyline to compare with,
    // and the note says how the coil's length was found instead.
    ReasonedRow(QStringLiteral("RouteCut_%1").arg(path.name), QStringLiteral("cut length"),
                QStringLiteral("%1%2").arg(
                    RouteMm(true, path.routedLengthMm),
                    path.hasCornerSaving
                        ? QStringLiteral("   (%1 shorter than drawn)").arg(RouteMm(true, path.cornerSavingMm))
                        : QStringLiteral("   (a closed form over the coil's turns and pitch)")),
                WHY_LENGTH, kInkValue);
    ReasonedRow(QStringLiteral("RouteKernel_%1").arg(path.name), QStringLiteral("kernel length"),
                QStringLiteral("%1   agrees to %2 of the arithmetic above")
                    .arg(RouteMm(path.hasKernelLength, path.kernelLengthMm),
                         RouteSmallMm(path.hasLengthAgreement, path.lengthAgreementMm)),
                WHY_KERNEL_LENGTH, kInkValue);
    DrawTurns(path);
    const QString solids = path.hasSolids
                               ? RoutePlural(path.solids, QStringLiteral("solid"), QStringLiteral("solids"))
                               : RecordFields::kNone;
    // Three answers, not two: a record that doesn't say whether the solid closed must not read as
    // "not closed", which would be a finding about the sweep.
    const QString closure = !path.hasClosed ? RecordFields::kNone
                            : path.closed   ? QStringLiteral("closed")
                                            : QStringLiteral("not closed");
    ReasonedRow(
        QStringLiteral("RouteSolid_%1").arg(path.name), QStringLiteral("swept solid"),
        QStringLiteral("%1, %2, volume %3").arg(solids, closure, RouteMm3(path.hasVolume, path.volumeMm3)),
        QStringLiteral("what BRepOffsetAPI_MakePipeShell actually returned when it swept a circle of this "
                       "route's own diameter along the wire above"),
        kInkValue);
    // An independent route to the same volume. A 2 mm wire has r = 1, so 195.707963 mm of
    // centreline gives pi x 195.707963, about 614.83 mm3, to hold against the swept solid's figure
    // in the row before.
    ReasonedRow(
        QStringLiteral("RoutePappus_%1").arg(path.name), QStringLiteral("volume by Pappus"),
        RouteMm3(path.hasSweptVolume, path.sweptVolumeMm3),
        QStringLiteral("pi r^2 times the centreline the section travelled, exact for a circular section held "
                       "perpendicular to its path; a check on the swept solid's own volume above, not a "
                       "substitute for it"),
        kInkValue);
    ReasonedRow(QStringLiteral("RouteArea_%1").arg(path.name), QStringLiteral("swept surface area"),
                path.hasArea ? FigureOfRecord(path.areaMm2, QStringLiteral("mm2"), 6, Figures::Zeros::Trim)
                             : RecordFields::kNone,
                QStringLiteral("the outer surface of the swept solid, read off the same pipe shell"),
                kInkDim);
  }
}

void RouteSheet::DrawClearance(const CadRouteRecord& record) {
  Heading(QStringLiteral("Clearance"));
  if (record.pairs.isEmpty()) {
    // A closest pair without pairs to back it is not drawn either.
    ReasonedRow(QStringLiteral("RouteClearance"), QStringLiteral("pairs"), RecordFields::kNone,
                QStringLiteral("a harness of one route has no pair, so there is no clearance"), kInkDim);
    return;
  }
  for (const CadRoutePair& pair : record.pairs) {
    Heading(QStringLiteral("Pair %1 / %2").arg(pair.a, pair.b));
    // The kernel measures between centrelines, so the two radii are taken off to get the space
    // between surfaces. Centrelines 5 mm apart with two 2 mm wires leave 5 - (1 + 1) = 3 mm. A gap
    // below zero means the wires overlap.
    ReasonedRow(QStringLiteral("RouteGap_%1_%2").arg(pair.a, pair.b), QStringLiteral("gap"),
                RouteMm(true, pair.gapMm),
                QStringLiteral("kernel distance %1 minus the sum of the two radii %2")
                    .arg(RouteMm(true, pair.kernelDistanceMm), RouteMm(true, pair.sumOfRadiiMm)),
                kInkValue);
    ReasonedRow(
        QStringLiteral("RouteApproach_%1_%2").arg(pair.a, pair.b), QStringLiteral("closest approach"),
        QStringLiteral("%1 to %2").arg(RouteVec(pair.atAMm, pair.hasAtA), RouteVec(pair.atBMm, pair.hasAtB)),
        QStringLiteral("the kernel's own closest approach between the two centrelines, edge against edge, "
                       "arcs and all"),
        kInkValue);
    // A bracket needs both ends. With one bound missing the row shows the "none" mark and the
    // reason names the coil, as half a bracket would check nothing.
    const bool bracketed = pair.hasLowerBound && pair.hasUpperBound;
    ReasonedRow(QStringLiteral("RouteBracket_%1_%2").arg(pair.a, pair.b),
                QStringLiteral("polyline bracket (check only)"),
                bracketed ? QStringLiteral("%1 to %2")
                                .arg(RouteMm(true, pair.lowerBoundMm), RouteMm(true, pair.upperBoundMm))
                          : RecordFields::kNone,
                bracketed
                    ? WHY_BRACKET
                    : QStringLiteral("%1 a coil has no polyline to bracket it against").arg(WHY_BRACKET),
                kInkDim);
  }
  if (record.hasClosestPair) {
    const CadRoutePair& closest = record.closestPair;
    ReasonedRow(QStringLiteral("RouteClosestPair"), QStringLiteral("closest pair"),
                QStringLiteral("%1 and %2").arg(closest.a, closest.b),
                QStringLiteral("%1 of gap, %2 centre to centre")
                    .arg(RouteMm(true, closest.gapMm), RouteMm(true, closest.kernelDistanceMm)),
                kInkSoft);
  }
}

void RouteSheet::DrawAskedFor(const CadRouteRecord& record) {
  Heading(QStringLiteral("Asked for"));
  if (record.askedFor.isEmpty()) {
    Row(QStringLiteral("Requested"), QStringLiteral("nothing"), kInkDim);
    return;
  }
  // Only the first line carries the label; the rest pass an empty one, so three requests read as
  // one labelled block.
  for (int i = 0; i < record.askedFor.size(); ++i)
    Row(i == 0 ? QStringLiteral("asked for") : QString(), record.askedFor[i], kInkValue);
}

// Gathers the names of members that no row shows. The "route." and "pair." prefixes keep a nested
// member apart from one of the same name at the top level, and a member left out of several routes
// is named once. A row added for one of the members named by hand below must take its name out of
// here.
void RouteSheet::DrawUnshown(const CadRouteRecord& record) {
  QStringList names;
  for (const QString& name : record.unshown) AddRouteName(names, name);
  for (const QString& name : record.pathUnshown) AddRouteName(names, QStringLiteral("route.%1").arg(name));
  for (const QString& name : record.pairUnshown) AddRouteName(names, QStringLiteral("pair.%1").arg(name));
  // Members the reader takes in but no row of this page draws.
  if (record.hasMinClearance) AddRouteName(names, QStringLiteral("minClearanceMm"));
  // Takes a pointer to one of the presence flags and asks whether at least one pair has it set.
  // The member is then named once, however many pairs carry it, and not at all when there are no
  // pairs.
  const auto carries = [&record](bool CadRoutePair::*flag) {
    return std::any_of(record.pairs.cbegin(), record.pairs.cend(),
                       [flag](const CadRoutePair& pair) { return pair.*flag; });
  };
  if (carries(&CadRoutePair::hasPolylineDistance))
    AddRouteName(names, QStringLiteral("pair.polylineDistanceMm"));
  if (carries(&CadRoutePair::hasWithinBounds)) AddRouteName(names, QStringLiteral("pair.withinBounds"));
  frame_.DrawUnshown(names);
}
