#pragma once

// What a drawing sheet draws over its views: the centre marks of the round edges a view
// shows square on, the dimensions the sheet spec asks for on the part's edges (lengths,
// radii and diameters), the overall width and height of every view square to the part
// (or, on the first view that sees the part round, its one diameter),
// each measured twice: on the kernel's edge or box and on the view's own lines; and the
// name of each view under it. A dimension the views cannot carry is said with its reason
// and never drawn as something else.

#include "OcctPart.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>

namespace SheetAnnotations {

// What the sheet spec may ask that the stand-in's sheet does not draw, by the spec's key
// ("revisions", "partsList", "balloons") with the reason, under
// "dimensions" the kinds of dimension it does not draw ("angle", "position"), and under
// "fitShownAs" the ways of showing a fit it does not ("limits", "both"). The
// template answer hands it to the Drawing Sheet dialog, which greys what would ask for
// them; a sheet asked for one all the same says so.
QJsonObject NotDrawn();

// One view as it stands on the page.
struct View {
  QString name;
  std::array<double, 3> direction{};   // from the part toward the one who looks
  std::array<double, 3> xDirection{};  // across the page to the right
  const OcctPart::Projection* projection = nullptr;
  std::array<double, 2> atMm{};  // the page point of the middle of the view's lines
  bool hiddenDrawn = false;      // its hidden lines are on the page
  // The kernel's measured box seen along the view, across and up (model mm), and whether
  // the view is pictorial: a pictorial view shows no length true to size.
  std::array<double, 2> boxSeenMm{};
  bool pictorial = false;
};

// The page point of a point in the view's own plane (model mm) at the sheet's scale.
std::array<double, 2> OnPage(const View& view, double scale, const std::array<double, 2>& inPlane);

// The centre marks of the view's round edges as SVG lines, one cross at each centre;
// marked is the count of centres marked.
QString CentreMarksSvg(const View& view, double scale, int& marked);

// The most rows the spec's own dimensions take beside any one view, those placed by hand
// aside: the room the views leave between them grows with them, past the row every
// view's overall sizes take. Each length takes a row; a view's first radius or diameter
// is led out from its circle and takes none, each further one a row. A length of an edge
// of listed that runs along an axis of the part as long as the part is there (sizeMm) is
// that overall size, and stands in its row in its place.
int MostRowsOnOneView(const QJsonArray& asked, const QJsonArray& listed = {},
                      const std::array<double, 3>& sizeMm = {});

// The dimensions of the spec placed on the views, then each overall size of the part once,
// on the first view that shows it (the width below the view, the height on its right, a
// row past what the spec's dimensions took on that side), each figure clear of every other
// figure and of the views; a later view's overall size along an axis of the part sized
// already, or that an asked length on any view running along that axis gives, is said
// absent. A length is drawn once on a view: an asked edge seen on the line of
// one dimensioned there already, and an overall size that an asked length running the
// same way gives, are said absent; so is a circle sized twice on a view, by an asked edge
// seen on a circle sized there already or by the round outline's own diameter when the
// spec sizes that outline. The SVG of their groups, one record
// entry per dimension drawn (dimensions) or not drawn (absent, with its reason), the
// sentences of what was drawn otherwise than asked, and the SVG of the views' names, each
// under its view and below the dimensions there.
struct Placed {
  QString svg;
  QJsonArray dimensions;
  QJsonArray absent;
  QStringList mismatches;
  QString labelsSvg;
  int askedPlaced = 0;  // how many of the spec's own dimensions were drawn
  // How far on the page the lines, figures and names the seam placed reach (left, top,
  // right, bottom): the sheet keeps them inside its frame and off its title block. A
  // dimension the spec placed by hand is where the person put it and is not counted.
  std::array<double, 4> reachMm{1e300, 1e300, -1e300, -1e300};
};
// Each round hole of the part (holes) gets its diameter on the first view that looks
// along its axis and shows it as a circle, led out at 45 degrees clear of the rest to a
// figure nearer that view than any other, unless the spec's own dimensions already give
// that circle's size there; and, with locateHoles, its centre located from the nearer
// edges of that view, or else said absent.
Placed Dimensions(const QJsonArray& asked, const QList<View>& views, const QJsonArray& listed, double scale,
                  const QList<OcctPart::Hole>& holes = {}, bool locateHoles = true);

}  // namespace SheetAnnotations
