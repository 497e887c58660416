#pragma once

// The part's edges as the engine lists them for dimensioning on a drawing sheet, the
// hole call-outs of the part's build record and the tolerance object of one dimension:
// plain functions over plain values, holding no window code, so that the fuzz program
// (which links the base layer only) can read the engine's answers through them.

#include "partfacts/PartSession.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// One edge of the part as the engine lists it ("cad faces --of").
struct SheetEdge {
  QString token;     // the engine's token; a dimension names its edge by it
  QString ref;       // the short reference as the engine words it (Edge3)
  QString geometry;  // the kind of curve as the engine words it (Line, Circle)
  double sizeMm = 0;
  bool hasRadius = false;  // "radiusMm" was a JSON number (0 counts)
  double radiusMm = 0;
  std::array<double, 3> centreMm{};
};

// The edges of the answer's "listed" array, in its order: entries whose "kind" is
// exactly "edge" and whose "token" is not empty.
QList<SheetEdge> SheetEdgesFrom(const QJsonObject& answer);

// The edge's line in the dialog's edge lists: "%1  %2 r%3" with a radius, "%1  %2 %3"
// without (ref, geometry, the radius or the size in the preferred units).
QString SheetEdgeSaid(const SheetEdge& edge);

// The part session's index of the same edge: the one session edge of the same geometry
// whose size and centre lie within 0.001 mm of the listed ones; -1 when none or more
// than one does.
int SheetEdgeInSession(const SheetEdge& edge, const QList<PartSubshape>& subshapes);

// The distinct, non-empty hole call-outs of the build record beside the part (its
// complete base name with ".cadbuild.json"), in the record's order; empty when the
// record is missing, not a regular file under the size cap or not JSON.
QStringList HoleCalloutsBeside(const QString& partPath);

// The tolerance object of one dimension by the kind's index (0 None, 1 Plus or minus,
// 2 Deviations, 3 Limits, 4 Fit); empty for None, a blank fit or an unknown kind.
QJsonObject ToleranceFrom(int kind, double plusMinus, double upper, double lower, const QString& fit,
                          int fitShownAs);
