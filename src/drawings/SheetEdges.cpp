/*
 * Reads edges out of the engine's listing, words them for a list, and finds the same edge among
 * the subshapes of the part session. The two sides share no identifier here, so an edge is matched
 * by its kind of curve, size and centre, and an ambiguous match counts as none. Two further
 * functions stand apart from the edges: one collects hole call-outs from the record beside a part,
 * the other builds a dimension's tolerance object.
 */
#include "drawings/SheetEdges.h"

#include "common/Figures.h"
#include "common/Sidecar.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonValue>
#include <QSet>

#include <cmath>

namespace {

// Within a thousandth of a millimetre, inclusive: the listing and the session write the
// same figures by different roads.
bool SheetEdgeNear(double a, double b) {
  // A NaN on either side compares false, so such a figure matches nothing.
  return std::fabs(a - b) <= 0.001;
}

}  // namespace

QList<SheetEdge> SheetEdgesFrom(const QJsonObject& answer) {
  QList<SheetEdge> edges;
  const QJsonArray listed = answer.value(QLatin1String("listed")).toArray();
  for (const QJsonValue& value : listed) {
    const QJsonObject entry = value.toObject();
    if (entry.value(QLatin1String("kind")).toString() != QLatin1String("edge")) continue;
    SheetEdge edge;
    edge.token = entry.value(QLatin1String("token")).toString();
    if (edge.token.isEmpty()) continue;
    edge.ref = entry.value(QLatin1String("ref")).toString();
    edge.geometry = entry.value(QLatin1String("geometry")).toString();
    edge.sizeMm = entry.value(QLatin1String("sizeMm")).toDouble();
    const QJsonValue radius = entry.value(QLatin1String("radiusMm"));
    edge.hasRadius = radius.isDouble();
    edge.radiusMm = radius.toDouble();
    const QJsonArray centre = entry.value(QLatin1String("centreMm")).toArray();
    // A centre with fewer than three figures leaves the others at 0, and figures past the third
    // are ignored.
    for (qsizetype c = 0; c < 3 && c < centre.size(); ++c) edge.centreMm[size_t(c)] = centre.at(c).toDouble();
    edges.append(edge);
  }
  return edges;
}

QString SheetEdgeSaid(const SheetEdge& edge) {
  // The edge's length or radius reads as the part's lengths read in the Properties.
  const QString figure = FigureLength(edge.hasRadius ? edge.radiusMm : edge.sizeMm);
  // One arg call with all the strings fills the places in a single pass, so a "%2" inside the ref
  // or geometry is not filled in turn.
  return edge.hasRadius ? QStringLiteral("%1  %2 r%3").arg(edge.ref, edge.geometry, figure)
                        : QStringLiteral("%1  %2 %3").arg(edge.ref, edge.geometry, figure);
}

int SheetEdgeInSession(const SheetEdge& edge, const QList<PartSubshape>& subshapes) {
  int found = -1;
  for (const PartSubshape& shape : subshapes) {
    if (shape.kind != QLatin1String("edge") || shape.geometry != edge.geometry) continue;
    if (!SheetEdgeNear(shape.sizeMm, edge.sizeMm)) continue;
    if (!SheetEdgeNear(shape.centreMm[0], edge.centreMm[0]) || !SheetEdgeNear(shape.centreMm[1], edge.centreMm[1]) ||
        !SheetEdgeNear(shape.centreMm[2], edge.centreMm[2]))
      continue;
    // Two session edges where the listing names one: lighting either would mislead.
    if (found >= 0) return -1;
    // The shape's own index is returned, not its position in the list. The loop runs on after a
    // match, because only the rest of the list can show that the match is the only one.
    found = shape.index;
  }
  return found;
}

QStringList HoleCalloutsBeside(const QString& partPath) {
  // Only the last suffix is dropped: "plate.v2.step" looks for "plate.v2.cadbuild.json" in the
  // same folder.
  const QFileInfo part(partPath);
  const QString record = QDir(part.path()).filePath(part.completeBaseName() + QStringLiteral(".cadbuild.json"));
  // Read as every record beside a part is: a FIFO, a device or a huge file named like
  // the record gives no call-outs rather than a window that hangs.
  QJsonObject object;
  QString why;
  // The reason is dropped: a caller cannot tell an unreadable record from one without call-outs.
  if (!Sidecar::OpenObject(record, object, why)) return {};
  QStringList callouts;
  QSet<QString> seen;
  for (const QJsonValue& hole : object.value(QLatin1String("holes")).toArray()) {
    const QString callout = hole.toObject().value(QLatin1String("callout")).toString();
    if (callout.isEmpty() || seen.contains(callout)) continue;
    // The set answers whether a call-out was met before; the list keeps the order, which a QSet
    // does not.
    seen.insert(callout);
    callouts.append(callout);
  }
  return callouts;
}

QJsonObject ToleranceFrom(int kind, double plusMinus, double upper, double lower, const QString& fit,
                          int fitShownAs) {
  switch (kind) {
    case 1:
      return QJsonObject{{QStringLiteral("plusMinusMm"), plusMinus}};
    case 2:
    case 3:
      // Deviations and limits carry the same two figures and differ only in "as".
      return QJsonObject{{QStringLiteral("upperMm"), upper},
                         {QStringLiteral("lowerMm"), lower},
                         {QStringLiteral("as"), kind == 2 ? QStringLiteral("deviation") : QStringLiteral("limits")}};
    case 4: {
      const QString trimmed = fit.trimmed();
      if (trimmed.isEmpty()) return {};
      static const char* const kShownAs[3] = {"designation", "limits", "both"};
      // Held within 0 to 2 so that the index stays inside the array: -1 reads as "designation", 7
      // as "both".
      const int shown = fitShownAs < 0 ? 0 : (fitShownAs > 2 ? 2 : fitShownAs);
      return QJsonObject{{QStringLiteral("fit"), trimmed}, {QStringLiteral("as"), QLatin1String(kShownAs[shown])}};
    }
    default:
      return {};
  }
}
