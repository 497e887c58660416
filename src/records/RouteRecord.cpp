/*
 * Turns a JSON route record into a CadRouteRecord and words small lengths in millimetres.
 * ReadCadRouteRecord checks that the required members are present, then fills a local record,
 * handing paths and pairs to their helpers and gathering the members outside the drawn key sets as
 * it goes. After the presence check nothing refuses the record, so an optional detail that is
 * missing shows as a has flag left false and not as an error.
 */
#include "records/RouteRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace {

using RecordFields::Keys;

// These keys cover the top level of the record. A member that gets a row on the page must be added
// here, or it is still reported as not shown.
const Keys& RouteTopDrawnKeys() {
  static const Keys keys{"name",
                         "specSha256",
                         "engine",
                         "recordedAt",
                         "step",
                         "stepStampFlattened",
                         "paths",
                         "pairs",
                         "closestPair",
                         "totalLengthMm",
                         "totalPolylineLengthMm",
                         "minClearanceMm",
                         "askedFor",
                         "mismatches"};
  return keys;
}

// The offsets between arc and polyline of a path and a pair's overlap are read but no
// row draws them, so a record that carries them names them as not drawn.
const Keys& PathDrawnKeys() {
  static const Keys keys{"name",
                         "kind",
                         "diameterMm",
                         "minBendRadiusMm",
                         "minBendRatio",
                         "polylineLengthMm",
                         "routedLengthMm",
                         "cornerSavingMm",
                         "turns",
                         "kernelLengthMm",
                         "lengthAgreementMm",
                         "solids",
                         "closed",
                         "volumeMm3",
                         "sweptVolumeMm3",
                         "areaMm2"};
  return keys;
}

const Keys& PairDrawnKeys() {
  static const Keys keys{"a",
                         "b",
                         "kernelDistanceMm",
                         "atAMm",
                         "atBMm",
                         "sumOfRadiiMm",
                         "gapMm",
                         "polylineDistanceMm",
                         "lowerBoundMm",
                         "upperBoundMm",
                         "withinBounds"};
  return keys;
}

// hasAt separates a turn at the origin from one whose position could not be read. The other
// members have no such flag, so a missing one cannot be told apart from the value that Num gives
// for it.
CadRouteTurn RouteTurnFrom(const QJsonObject& o) {
  CadRouteTurn t;
  t.index = RecordFields::Int(o, "index");
  t.hasAt = RecordFields::Vec3(o, "atMm", t.atMm);
  t.turnDeg = RecordFields::Num(o, "turnDeg");
  t.radiusMm = RecordFields::Num(o, "radiusMm");
  t.arcLengthMm = RecordFields::Num(o, "arcLengthMm");
  t.tangentMm = RecordFields::Num(o, "tangentMm");
  return t;
}

// Members read through a Maybe call keep a has flag beside the value, so a page can tell a missing
// length from one of 0. A new optional member needs both the field and its flag.
CadRoutePath RoutePathFrom(const QJsonObject& o) {
  CadRoutePath p;
  p.name = RecordFields::Text(o, "name");
  p.kind = RecordFields::Text(o, "kind");
  p.diameterMm = RecordFields::Num(o, "diameterMm");
  p.minBendRadiusMm = RecordFields::Num(o, "minBendRadiusMm");
  p.hasMinBendRatio = RecordFields::MaybeNumber(o, "minBendRatio", p.minBendRatio);
  p.hasPolylineLength = RecordFields::MaybeNumber(o, "polylineLengthMm", p.polylineLengthMm);
  p.routedLengthMm = RecordFields::Num(o, "routedLengthMm");
  p.hasCornerSaving = RecordFields::MaybeNumber(o, "cornerSavingMm", p.cornerSavingMm);
  // A missing turns member reads as an empty array and gives no turns. An entry that is not an
  // object still adds a turn, so the list keeps the length and order of the array in the record.
  for (const QJsonValue& v : o.value(QLatin1String("turns")).toArray())
    p.turns.append(RouteTurnFrom(v.toObject()));
  p.hasArcOffPolyline = RecordFields::MaybeNumber(o, "arcOffPolylineMm", p.arcOffPolylineMm);
  p.hasPolylineOffArc = RecordFields::MaybeNumber(o, "polylineOffArcMm", p.polylineOffArcMm);
  p.hasKernelLength = RecordFields::MaybeNumber(o, "kernelLengthMm", p.kernelLengthMm);
  p.hasLengthAgreement = RecordFields::MaybeNumber(o, "lengthAgreementMm", p.lengthAgreementMm);
  p.hasSolids = RecordFields::MaybeInt(o, "solids", p.solids);
  p.hasClosed = RecordFields::MaybeBool(o, "closed", p.closed);
  p.hasVolume = RecordFields::MaybeNumber(o, "volumeMm3", p.volumeMm3);
  p.hasSweptVolume = RecordFields::MaybeNumber(o, "sweptVolumeMm3", p.sweptVolumeMm3);
  p.hasArea = RecordFields::MaybeNumber(o, "areaMm2", p.areaMm2);
  return p;
}

// Used for the entries of pairs and for closestPair, so a change here affects both.
CadRoutePair RoutePairFrom(const QJsonObject& o) {
  CadRoutePair p;
  p.a = RecordFields::Text(o, "a");
  p.b = RecordFields::Text(o, "b");
  p.kernelDistanceMm = RecordFields::Num(o, "kernelDistanceMm");
  p.hasAtA = RecordFields::Vec3(o, "atAMm", p.atAMm);
  p.hasAtB = RecordFields::Vec3(o, "atBMm", p.atBMm);
  p.sumOfRadiiMm = RecordFields::Num(o, "sumOfRadiiMm");
  p.gapMm = RecordFields::Num(o, "gapMm");
  // An overlap is optional and stands beside gapMm; the has flag, not the value, says whether the
  // record gave one.
  p.hasOverlap = RecordFields::MaybeNumber(o, "overlapMm", p.overlapMm);
  p.hasPolylineDistance = RecordFields::MaybeNumber(o, "polylineDistanceMm", p.polylineDistanceMm);
  p.hasLowerBound = RecordFields::MaybeNumber(o, "lowerBoundMm", p.lowerBoundMm);
  p.hasUpperBound = RecordFields::MaybeNumber(o, "upperBoundMm", p.upperBoundMm);
  p.hasWithinBounds = RecordFields::MaybeBool(o, "withinBounds", p.withinBounds);
  return p;
}

}  // namespace

bool ReadCadRouteRecord(const QJsonObject& json, CadRouteRecord& record, QString& reason) {
  // Emptied before the check, so a refused record does not leave the caller with data from an
  // earlier read.
  record = CadRouteRecord();
  // Members left out of this list, such as specSha256, closestPair and minClearanceMm, may be
  // missing. The sentence below names all the missing ones at once.
  const QStringList absent = RecordFields::Absent(
      json, {"name", "engine", "step", "paths", "pairs", "totalLengthMm", "askedFor", "mismatches"});
  if (!absent.isEmpty()) {
    reason = QStringLiteral("the route record is missing %1, which every record cadroute writes carries")
                 .arg(absent.join(QStringLiteral(", ")));
    return false;
  }

  // The fields are filled in this local value and moved to the caller in one step at the end, so
  // record is either empty or complete.
  CadRouteRecord r;
  r.name = RecordFields::Text(json, "name");
  r.specSha256 = RecordFields::Text(json, "specSha256");
  r.engine = RecordFields::Text(json, "engine");
  r.recordedAt = RecordFields::Text(json, "recordedAt");
  // A step that is not an object reads as an empty one, so the presence check passes and the path
  // and hash are read from nothing.
  const QJsonObject step = json.value(QLatin1String("step")).toObject();
  r.stepPath = RecordFields::Text(step, "path");
  r.stepSha256 = RecordFields::Text(step, "sha256");
  r.stepStampFlattened = RecordFields::Bool(json, "stepStampFlattened");

  for (const QJsonValue& v : json.value(QLatin1String("paths")).toArray()) {
    const QJsonObject o = v.toObject();
    r.paths.append(RoutePathFrom(o));
    // One list serves all the paths, so it tells which members are not drawn but not which path
    // carried them. pairUnshown below does the same for the pairs.
    RecordFields::ExtraAlso(r.pathUnshown, o, PathDrawnKeys());
  }
  for (const QJsonValue& v : json.value(QLatin1String("pairs")).toArray()) {
    const QJsonObject o = v.toObject();
    r.pairs.append(RoutePairFrom(o));
    RecordFields::ExtraAlso(r.pairUnshown, o, PairDrawnKeys());
  }
  const QJsonValue closest = json.value(QLatin1String("closestPair"));
  // The presence check does not cover closestPair. If it is missing or null, hasClosestPair stays
  // false and closestPair keeps its defaults, which must not be shown as a real pair.
  if (closest.isObject()) {
    r.hasClosestPair = true;
    r.closestPair = RoutePairFrom(closest.toObject());
  }
  r.totalLengthMm = RecordFields::Num(json, "totalLengthMm");
  r.hasTotalPolylineLength =
      RecordFields::MaybeNumber(json, "totalPolylineLengthMm", r.totalPolylineLengthMm);
  // The flag matters here because a clearance of 0 is a real result and differs from having none.
  r.hasMinClearance = RecordFields::MaybeNumber(json, "minClearanceMm", r.minClearanceMm);
  r.askedFor = RecordFields::Sentences(json, "askedFor");
  r.mismatches = RecordFields::Sentences(json, "mismatches");
  r.unshown = RecordFields::Extra(json, RouteTopDrawnKeys());
  // Set just before the move, so a record whose read is true went through the whole function.
  r.read = true;
  record = std::move(r);
  return true;
}

// Gives a length too small to show as a bound: 0.0000004 is under 0.000001, so it is written as
// less than that limit, and so is 0. A length of 0.5 goes to the last line and is written as a
// figure. An unknown length gives the none text whatever mm holds, so callers can pass an unset
// value along with its has flag.
QString RouteSmallMm(bool known, double mm) {
  if (!known) return RecordFields::kNone;
  // A figure that is not a number fails this test and is written as it is.
  if (mm < 0.000001)
    return QStringLiteral("< %1").arg(FigureAt(0.000001, QStringLiteral("mm"), 6, Figures::Zeros::Trim));
  // Trailing zeros are kept here, unlike in the limit above, so figures written by this line have
  // the same number of places.
  return FigureAt(mm, QStringLiteral("mm"), 6, Figures::Zeros::Keep);
}
