#pragma once

// The two views a sheet spec may ask beside the standard ones: the section A-A, the
// part cut by a plane and seen square on to the cut, its cut face hatched, with the
// cutting plane's line marked A at both ends on a view that sees the plane edge on; and
// the detail B, a circle of one standard view drawn larger, with its circle and letter on
// that view. Each stands where the spec places it on the page. One the part or the spec
// cannot give is said with its reason and never drawn as something else.

#include "OcctPart.h"
#include "SheetAnnotations.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>

namespace SheetCuts {

struct Drawn {
  QString svg;
  QJsonArray views;        // the record's entries of the views drawn, as the standard ones are
  QStringList mismatches;  // what was asked and not drawn, with the reason
  QStringList askedFor;    // what was drawn, in the record's words
};

// The section the spec's "section" object asks ("atMm", "normal", "pageAtMm"), at the
// sheet's scale.
void Section(const OcctPart::Model& model, const QJsonObject& asked, const QList<SheetAnnotations::View>& views,
             double scale, Drawn& drawn);

// The detail the spec's "detail" object asks ("view", "centreMm" in that view's plane,
// "radiusMm", "magnification" over the sheet's scale, "pageAtMm").
void Detail(const QJsonObject& asked, const QList<SheetAnnotations::View>& views, double scale, Drawn& drawn);

// Where the section and the detail the spec asks stand on the page: the place the spec
// gives each and its size at 1:1. The standard views are set out clear of them, since the
// spec fixes the cuts' places. A cut the spec or the part cannot give takes no room;
// drawing it says why.
struct Place {
  double x = 0, y = 0;           // the page place, mm
  double width = 0, height = 0;  // at 1:1, mm
};
QList<Place> Places(const OcctPart::Model& model, const QJsonObject& spec);

// The box (left, top, right, bottom, mm) a cut takes on the page at a scale, its name
// under it included.
std::array<double, 4> BoxAt(const Place& place, double scale);

}  // namespace SheetCuts
