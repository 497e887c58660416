/*
 * Draws the tool icons from vector paths instead of image files. A name is resolved through the
 * aliases to one drawing, which has a stroke path and, for some names, a fill path, both in a
 * 20-unit square with y growing downwards. Icon hands the two paths to IconOf, which normally
 * wraps them in an icon engine that paints pixmaps on demand, in the ink of the mode and state,
 * and keeps them. Older drawings are laid out in 16 units and scaled up, so the painting code
 * knows a single frame.
 */
#include "commands/ToolGlyphs.h"

#include <QHash>
#include <QIconEngine>
#include <QLineF>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QTransform>

#include <cmath>
#include <initializer_list>

namespace ToolGlyphs {

namespace {

// Primitives, in frame units --------------------------------------------------------

QPainterPath Line(double x1, double y1, double x2, double y2) {
  QPainterPath p;
  p.moveTo(x1, y1);
  p.lineTo(x2, y2);
  return p;
}

QPainterPath Polyline(std::initializer_list<QPointF> points, bool closed) {
  QPainterPath p;
  if (points.size() == 0) return p;
  bool first = true;
  for (const QPointF& point : points) {
    if (first) {
      p.moveTo(point);
      first = false;
    } else {
      p.lineTo(point);
    }
  }
  // Closing joins the last point to the first with a proper corner; repeating the first point
  // would leave two loose line ends there.
  if (closed) p.closeSubpath();
  return p;
}

QPainterPath Rect(double x, double y, double w, double h) {
  QPainterPath p;
  p.addRect(x, y, w, h);
  return p;
}

QPainterPath Circle(double cx, double cy, double r) {
  QPainterPath p;
  p.addEllipse(QRectF(cx - r, cy - r, 2 * r, 2 * r));
  return p;
}

// The tip is at (x, y), and (dx, dy) leads from the tip back along the shaft, so the head points
// the opposite way. The barbs stand off sideways by 0.6 of that length: Head(16.5, 15, 0, 3) has
// barbs at (14.7, 18) and (18.3, 18) and points up.
QPainterPath Head(double x, double y, double dx, double dy) {
  QPainterPath p;
  p.moveTo(x + dx - 0.6 * dy, y + dy + 0.6 * dx);
  p.lineTo(x, y);
  p.lineTo(x + dx + 0.6 * dy, y + dy - 0.6 * dx);
  return p;
}

QPainterPath Arrow(double x1, double y1, double x2, double y2) {
  QPainterPath p = Line(x1, y1, x2, y2);
  const double length = std::hypot(x2 - x1, y2 - y1);
  // The direction is scaled to 3 units, so heads are equally large on short and long arrows.
  // Arrow(6, 2, 6, 14) passes (0, -3) and gets barbs at y = 11. A zero length has no direction and
  // would divide by zero, so no head is added.
  if (length > 0) p.addPath(Head(x2, y2, 3 * (x1 - x2) / length, 3 * (y1 - y2) / length));
  return p;
}

// A square handle of 2.6 units centred on the point, used to mark end points.
QPainterPath Grip(double x, double y) {
  return Rect(x - 1.3, y - 1.3, 2.6, 2.6);
}

QPainterPath Held(double x1, double y1, double x2, double y2) {
  QPainterPath p = Line(x1, y1, x2, y2);
  p.addPath(Grip(x1, y1));
  p.addPath(Grip(x2, y2));
  return p;
}

// Puts the parts side by side as separate subpaths without merging them, so where outlines
// overlap, both are still stroked.
QPainterPath Sum(std::initializer_list<QPainterPath> parts) {
  QPainterPath p;
  for (const QPainterPath& part : parts) p.addPath(part);
  return p;
}

// The hexagon and the three edges meeting at (10, 10) use the same corners as TopFace, FrontFace
// and RightFace. Change them together, or the fills slip off the lines.
QPainterPath ViewCube() {
  return Sum({Polyline({{10, 1.8}, {17, 5.9}, {17, 14.1}, {10, 18.2}, {3, 14.1}, {3, 5.9}}, true),
              Polyline({{3, 5.9}, {10, 10}, {17, 5.9}}, false), Line(10, 10, 10, 18.2)});
}

QPainterPath BoxFaces() {
  return Sum({Polyline({{2, 6}, {12, 2}, {18, 7.5}, {8, 11.5}}, true),
              Polyline({{2, 6}, {2, 15}, {8, 18}, {8, 11.5}}, true),
              Polyline({{8, 11.5}, {18, 7.5}, {18, 15}, {8, 18}}, true)});
}

// A line from the rim of one circle to the rim of another.
QPainterPath RimToRim(QPointF a, QPointF b, double r) {
  const QLineF line(a, b);
  // The centres must differ, since the step divides by their distance. For (4, 15) and (16, 15)
  // with r = 2.2 the length is 12 and the step (2.2, 0), so the line runs from x = 6.2 to x =
  // 13.8.
  const double length = line.length();
  const QPointF step = (b - a) * (r / length);
  return Line(a.x() + step.x(), a.y() + step.y(), b.x() - step.x(), b.y() - step.y());
}

// The tables ---------------------------------------------------------------------------

const QStringList& NewNames() {
  // A name listed here counts as known to Has, so it needs a branch in NewPath as well; without
  // one its icon is not null but shows no lines. The spelling must match exactly, including case.
  static const QStringList names{"Select",
                                 "Line",
                                 "Circle",
                                 "Arc",
                                 "Coincident",
                                 "Horizontal",
                                 "Vertical",
                                 "Parallel",
                                 "Perpendicular",
                                 "Tangent",
                                 "Equal",
                                 "Symmetric",
                                 "Point on Object",
                                 "Fix",
                                 "Length",
                                 "Horizontal Distance",
                                 "Vertical Distance",
                                 "Radius",
                                 "Diameter",
                                 "Angle",
                                 "Solve",
                                 "Pad",
                                 "Pocket",
                                 "Revolve",
                                 "Sweep",
                                 "Finish",
                                 "Delete",
                                 "Constrain",
                                 "Fit",
                                 "Iso",
                                 "Top",
                                 "Front",
                                 "Right",
                                 "Back",
                                 "Left",
                                 "Bottom",
                                 "Ortho",
                                 "Persp",
                                 "Display",
                                 "Material",
                                 "Restraint",
                                 "Load",
                                 "Mesh",
                                 "Strength",
                                 "Thermal",
                                 "Field",
                                 "Deformation",
                                 "Probe",
                                 "Min/Max",
                                 "Report",
                                 "Sketch on Face",
                                 "Open Part",
                                 "Move",
                                 "Vertex",
                                 "Edge",
                                 "Face",
                                 "Body",
                                 "Standard Part",
                                 "New Joint",
                                 "Connections",
                                 "Assemble"};
  return names;
}

// PathOf looks in this list before NewNames, so a name put in both would get its older drawing.
const QStringList& OldNames() {
  static const QStringList names{"New Body", "Sketch",  "Fuse",    "Cut",    "Common", "Fillet", "Chamfer",
                                 "Pattern",  "Measure", "Section", "Import", "Spec",   "Run",    "Give Up"};
  return names;
}

const QHash<QString, QString>& Aliases() {
  // CanonicalOf follows one step only, so each value must be a drawn name and not another alias. A
  // key that is also a drawn name would hide that drawing, because aliases are resolved first.
  static const QHash<QString, QString> aliases{{"Record", "Spec"},
                                               {"Fixed Support", "Restraint"},
                                               {"Force", "Load"},
                                               {"Pressure", "Load"},
                                               {"Thermal Loads", "Thermal"},
                                               {"Temperature", "Thermal"},
                                               {"Heat Flow", "Thermal"},
                                               {"Heat Flux", "Thermal"},
                                               {"Radiation", "Thermal"},
                                               {"Convection", "Thermal"},
                                               {"Dimension", "Length"},
                                               {"Boolean", "Cut"},
                                               {"Dress-up", "Fillet"},
                                               {"Solve Stress", "Run"},
                                               {"Solve Heat", "Run"},
                                               {"Stop", "Give Up"},
                                               {"Run Rig", "Run"},
                                               {"Assembly Record", "Spec"},
                                               {"Physics Record", "Spec"},
                                               {"Results", "Spec"},
                                               {"Study", "Strength"},
                                               {"Extrude", "Pad"},
                                               {"Extruded Cut", "Pocket"},
                                               {"Drives and Limits", "New Joint"},
                                               {"Simulation Settings", "Spec"},
                                               {"Play", "Run"},
                                               {"Edit Spec", "Spec"},
                                               {"Hole", "Circle"},
                                               {"Body Pattern", "Pattern"},
                                               {"On Face", "Sketch on Face"},
                                               {"Fixed", "Restraint"},
                                               {"Pin", "Restraint"},
                                               {"Frictionless", "Restraint"},
                                               {"Heat Source", "Thermal"},
                                               {"Joints", "Connections"},
                                               {"Assembly Results", "Spec"},
                                               {"Physics Results", "Spec"},
                                               {"Edit Part", "Spec"}};
  return aliases;
}

// The current drawings, in the 20-unit frame.
QPainterPath NewPath(const QString& n) {
  if (n == "Select") {
    return Polyline({{5, 2}, {5, 16}, {8.5, 12.8}, {11, 18}, {13.2, 17}, {10.8, 11.8}, {15.2, 11.8}}, true);
  }
  if (n == "Line") return Held(3.5, 16.5, 16.5, 3.5);
  if (n == "Circle") return Sum({Circle(10, 10, 7.5), Line(8.8, 10, 11.2, 10), Line(10, 8.8, 10, 11.2)});
  if (n == "Arc") {
    QPainterPath p;
    p.moveTo(3, 11);
    // Qt measures arc angles in degrees from three o'clock, counter-clockwise when positive.
    // Starting at 180 and sweeping -180 goes from (3, 11) over the top to (17, 11), where the two
    // grips sit.
    p.arcTo(QRectF(3, 4, 14, 14), 180, -180);
    return Sum({p, Grip(3, 11), Grip(17, 11)});
  }
  if (n == "Coincident") return Sum({Polyline({{2, 17}, {10, 10}, {18, 14}}, false), Circle(10, 10, 2.2)});
  if (n == "Horizontal") {
    return Sum(
        {Held(3, 14.5, 17, 14.5), Line(7.5, 3, 7.5, 9), Line(12.5, 3, 12.5, 9), Line(7.5, 6, 12.5, 6)});
  }
  if (n == "Vertical") return Sum({Held(5.5, 3, 5.5, 17), Polyline({{10, 6}, {13, 12}, {16, 6}}, false)});
  if (n == "Parallel") return Sum({Line(2.5, 13, 12, 2.5), Line(8, 17.5, 17.5, 7)});
  if (n == "Perpendicular") {
    return Sum({Line(2.5, 16.5, 17.5, 16.5), Line(6.5, 16.5, 6.5, 2.5),
                Polyline({{6.5, 12}, {11, 12}, {11, 16.5}}, false)});
  }
  if (n == "Tangent") return Sum({Circle(10, 12, 6), Line(2, 6, 18, 6)});
  if (n == "Equal") return Sum({Held(3.5, 7, 16.5, 7), Held(3.5, 13, 16.5, 13)});
  if (n == "Symmetric") {
    // The triangles mirror each other about x = 10: 2.5 pairs with 17.5 and 7 with 13. A change on
    // one side needs its counterpart on the other.
    return Sum({Line(10, 2, 10, 5), Line(10, 8.5, 10, 11.5), Line(10, 15, 10, 18),
                Polyline({{2.5, 6.5}, {7, 10}, {2.5, 13.5}}, true),
                Polyline({{17.5, 6.5}, {13, 10}, {17.5, 13.5}}, true)});
  }
  if (n == "Point on Object") {
    QPainterPath p;
    p.moveTo(2, 16);
    p.cubicTo(6, 4, 14, 16, 18, 4);
    return Sum({p, Circle(10, 10, 2.6)});
  }
  if (n == "Fix") {
    return Sum({Rect(8.6, 3.2, 2.8, 2.8), Line(10, 6, 10, 12.5), Line(3.5, 12.5, 16.5, 12.5),
                Line(6, 12.5, 4, 15.5), Line(10, 12.5, 8, 15.5), Line(14, 12.5, 12, 15.5)});
  }
  if (n == "Length") {
    // Arrow puts a head on its far end only, so a dimension line with two heads is made of two
    // arrows leaving the middle, here (12.5, 12.5). The distance and diameter drawings do the
    // same.
    return Sum({Held(3, 11, 11, 3), Arrow(12.5, 12.5, 8, 17), Arrow(12.5, 12.5, 17, 8),
                Line(6.8, 15.8, 9.2, 18.2), Line(15.8, 6.8, 18.2, 9.2)});
  }
  if (n == "Horizontal Distance") {
    return Sum({Grip(3.2, 5), Grip(16.8, 10), Line(3.2, 6.3, 3.2, 18), Line(16.8, 11.3, 16.8, 18),
                Arrow(10, 15.5, 3.2, 15.5), Arrow(10, 15.5, 16.8, 15.5)});
  }
  if (n == "Vertical Distance") {
    return Sum({Grip(3.2, 3.2), Grip(10, 16.8), Line(4.5, 3.2, 18, 3.2), Line(11.3, 16.8, 18, 16.8),
                Arrow(15.5, 10, 15.5, 3.2), Arrow(15.5, 10, 15.5, 16.8)});
  }
  if (n == "Radius")
    return Sum({Circle(9.5, 10.5, 7.5), Rect(8.7, 9.7, 1.6, 1.6), Arrow(9.5, 10.5, 14.8, 5.2)});
  // Each arrow covers 5.3 units both ways, about 7.5 in length, so the tips touch the circle's
  // rim.
  if (n == "Diameter") return Sum({Circle(10, 10, 7.5), Arrow(10, 10, 4.7, 15.3), Arrow(10, 10, 15.3, 4.7)});
  if (n == "Angle") {
    QPainterPath arc;
    arc.moveTo(12, 17);
    // The box is centred on the corner (2.5, 17) with radius 9.5, so the arc starts on the base
    // line at (12, 17). The 52 degrees match the slanted line, which rises 14 units over 11.
    arc.arcTo(QRectF(2.5 - 9.5, 17 - 9.5, 19, 19), 0, 52);
    return Sum({Line(2.5, 17, 18, 17), Line(2.5, 17, 13.5, 3), arc});
  }
  if (n == "Solve") {
    QPainterPath arc;
    const QRectF box(2.5, 2.5, 15, 15);
    // arcMoveTo starts the subpath on the arc itself; without it arcTo would first draw a line
    // from the path's origin. The sweep of 290 degrees leaves a gap of 70, and the head sits at
    // the arc's start, 60 degrees, which is about (13.75, 3.5).
    arc.arcMoveTo(box, 60);
    arc.arcTo(box, 60, 290);
    return Sum({arc, Head(13.75, 3.5, -2.9, -0.4), Rect(8.8, 8.8, 2.4, 2.4)});
  }
  if (n == "Pad") {
    return Sum(
        {Polyline({{2, 17.5}, {15, 17.5}, {15, 13}, {12, 13}, {12, 7}, {5, 7}, {5, 13}, {2, 13}}, true),
         Arrow(16.8, 11, 16.8, 2)});
  }
  if (n == "Pocket") {
    return Sum(
        {Polyline({{2, 7}, {6.5, 7}, {6.5, 12.5}, {13.5, 12.5}, {13.5, 7}, {18, 7}, {18, 17.5}, {2, 17.5}},
                  true),
         Arrow(10, 1.5, 10, 10)});
  }
  if (n == "Revolve") {
    QPainterPath arc;
    const QRectF box(1.5, 12, 15, 6);
    arc.arcMoveTo(box, 200);
    // The flat ellipse is centred on (9, 15), and 200 + 160 degrees ends at its rightmost point
    // (16.5, 15), where the upward head is placed.
    arc.arcTo(box, 200, 160);
    return Sum({Line(4, 1.5, 4, 4.5), Line(4, 7, 4, 10), Line(4, 12.5, 4, 18.5),
                Polyline({{8, 2.5}, {14, 2.5}, {14, 5.5}, {10.5, 5.5}, {10.5, 10}, {8, 10}}, true), arc,
                Head(16.5, 15, 0, 3)});
  }
  if (n == "Sweep") {
    QPainterPath path;
    path.moveTo(5, 16);
    // The last control point lies straight below the end, so the curve arrives vertically and the
    // upward head lines up with it.
    path.cubicTo(5, 6, 16, 13, 16, 2.5);
    return Sum({Circle(5, 16, 2.6), path, Head(16, 2.5, 0, 3)});
  }
  if (n == "Finish") return Polyline({{2.5, 10.5}, {8, 16}, {17.5, 3}}, false);
  if (n == "Delete") return Sum({Line(2.5, 2.5, 17.5, 17.5), Line(17.5, 2.5, 2.5, 17.5)});
  if (n == "Constrain") return Sum({Held(3, 5, 12, 5), Held(8, 15, 17, 15), Line(10, 7, 10, 13)});
  if (n == "Fit") {
    return Sum({Polyline({{2, 6}, {2, 2}, {6, 2}}, false), Polyline({{18, 6}, {18, 2}, {14, 2}}, false),
                Polyline({{18, 14}, {18, 18}, {14, 18}}, false), Polyline({{2, 14}, {2, 18}, {6, 18}}, false),
                Rect(7, 7, 6, 6)});
  }
  // The seven views share one stroke. FillOf tells them apart by the face it shades, and Iso has
  // no fill, which leaves the bare cube.
  if (n == "Iso" || n == "Top" || n == "Front" || n == "Right" || n == "Back" || n == "Left" ||
      n == "Bottom") {
    return ViewCube();
  }
  // Both squares are 10 units wide, so the joining lines run parallel, each going 6 across and 4
  // up. Persp shrinks the rear square from 12 to 5 units to make its lines converge.
  if (n == "Ortho") {
    return Sum(
        {Rect(2, 7, 10, 10), Rect(8, 3, 10, 10), Line(2, 7, 8, 3), Line(12, 7, 18, 3), Line(12, 17, 18, 13)});
  }
  if (n == "Persp") {
    return Sum({Rect(2, 6, 12, 12), Rect(12.5, 2.5, 5, 5), Line(2, 6, 12.5, 2.5), Line(14, 6, 17.5, 2.5),
                Line(14, 18, 17.5, 7.5)});
  }
  if (n == "Display") return Sum({Circle(10, 10, 8), Line(2, 10, 18, 10)});
  if (n == "Material") {
    return Sum({Rect(2.5, 2.5, 15, 15), Line(2.5, 7.5, 7.5, 2.5), Line(2.5, 12, 12, 2.5),
                Line(2.5, 16.5, 16.5, 2.5), Line(12.5, 17.5, 17.5, 12.5)});
  }
  if (n == "Restraint") {
    return Sum({Polyline({{10, 3}, {4.5, 12}, {15.5, 12}}, true), Line(2.5, 14, 17.5, 14),
                Line(5, 14, 3, 16.5), Line(9, 14, 7, 16.5), Line(13, 14, 11, 16.5), Line(17, 14, 15, 16.5)});
  }
  if (n == "Load") return Sum({Arrow(6, 2, 6, 14), Arrow(14, 2, 14, 14), Line(2, 17, 18, 17)});
  if (n == "Mesh") {
    return Sum({Rect(2, 2, 16, 16), Line(10, 2, 10, 18), Line(2, 10, 18, 10), Line(2, 10, 10, 2),
                Line(10, 10, 18, 2), Line(2, 18, 10, 10), Line(10, 18, 18, 10)});
  }
  if (n == "Strength")
    return Sum({Line(2.5, 3, 2.5, 17), Rect(2.5, 8.5, 12.5, 4), Arrow(16.5, 1.5, 16.5, 7.5)});
  if (n == "Thermal") {
    QPainterPath stem;
    stem.moveTo(8.5, 12.3);
    stem.lineTo(8.5, 3.5);
    stem.arcTo(QRectF(8.5, 2, 3, 3), 180, -180);
    stem.lineTo(11.5, 12.3);
    QPainterPath bulb;
    const QRectF box(6.5, 11.5, 7, 7);
    bulb.arcMoveTo(box, 64.6);
    bulb.arcTo(box, 64.6, 230.8);
    return Sum({stem, bulb, Line(13.5, 5, 16, 5), Line(13.5, 8, 16, 8)});
  }
  if (n == "Field") {
    return Sum({Rect(3, 2, 6, 16), Line(11, 3, 15.5, 3), Line(11, 7.6, 15.5, 7.6), Line(11, 12.2, 15.5, 12.2),
                Line(11, 16.8, 15.5, 16.8)});
  }
  if (n == "Deformation") {
    QPainterPath bent;
    bent.moveTo(2, 10);
    // The first control point is level with the start, so the bar leaves its left end horizontally
    // and bends down towards the right.
    bent.cubicTo(8, 10, 13, 11, 18, 15);
    bent.lineTo(18, 18.5);
    bent.cubicTo(13, 15, 8, 14, 2, 14);
    bent.closeSubpath();
    return Sum({Rect(2, 3, 16, 4), bent});
  }
  if (n == "Probe") {
    return Sum({Circle(6, 14, 3), Line(1.5, 14, 10.5, 14), Line(6, 9.5, 6, 18.5), Line(8.5, 11.5, 13, 5),
                Line(13, 5, 18.5, 5)});
  }
  if (n == "Min/Max") {
    return Sum({Polyline({{5.5, 2}, {9.5, 8}, {1.5, 8}}, true),
                Polyline({{10.5, 12}, {18.5, 12}, {14.5, 18}}, true), Line(8, 16, 12, 4)});
  }
  if (n == "Report") {
    return Sum({Polyline({{4, 2}, {12.5, 2}, {16, 5.5}, {16, 18}, {4, 18}}, true), Line(7, 15, 7, 11),
                Line(10, 15, 10, 7.5), Line(13, 15, 13, 9.5)});
  }
  if (n == "Sketch on Face") {
    return Sum({Polyline({{1.5, 15}, {12, 15}, {18.5, 5}, {8, 5}}, true), Circle(10, 10, 2.5)});
  }
  if (n == "Open Part") return Polyline({{2, 4}, {8, 4}, {10, 6.5}, {18, 6.5}, {18, 16.5}, {2, 16.5}}, true);
  if (n == "Move") {
    return Sum({Arrow(10, 10, 10, 2), Arrow(10, 10, 18, 10), Arrow(10, 10, 10, 18), Arrow(10, 10, 2, 10)});
  }
  if (n == "Vertex") return Sum({Polyline({{2, 17}, {10, 3}, {18, 17}}, true), Circle(10, 3.5, 2.2)});
  if (n == "Edge") return Sum({Polyline({{2, 17}, {10, 3}, {18, 17}}, true), Held(3.5, 16.5, 16.5, 16.5)});
  if (n == "Face") {
    return Sum({BoxFaces(), Polyline({{9.5, 12.5}, {16.5, 9.5}, {16.5, 14}, {9.5, 17}}, true)});
  }
  if (n == "Body") return BoxFaces();
  if (n == "Standard Part") {
    // The corners lie 7.5 units from the centre (10, 10), which makes the hexagon regular to
    // within rounding.
    return Sum(
        {Polyline({{17.5, 10}, {13.75, 3.5}, {6.25, 3.5}, {2.5, 10}, {6.25, 16.5}, {13.75, 16.5}}, true),
         Circle(10, 10, 3.2)});
  }
  if (n == "New Joint") {
    return Sum(
        {Circle(10, 10, 2), Circle(10, 10, 4.5), Line(6.8, 13.2, 2.5, 17.5), Line(14.5, 10, 18.5, 10)});
  }
  if (n == "Connections") {
    const QPointF top(10, 4.5), left(4, 15), right(16, 15);
    // The radius given to RimToRim must equal that of the circles, or the lines would stop short
    // of the rims or run into them.
    return Sum({Circle(10, 4.5, 2.2), Circle(4, 15, 2.2), Circle(16, 15, 2.2), RimToRim(top, left, 2.2),
                RimToRim(left, right, 2.2), RimToRim(right, top, 2.2)});
  }
  if (n == "Assemble") return Sum({Rect(2.5, 12.5, 15, 5.5), Rect(6.5, 2, 7, 4.5), Arrow(10, 6.5, 10, 11)});
  // A name without a branch ends here with an empty path, which strokes to nothing.
  return QPainterPath();
}

// The older drawings, in their 16-unit frame.
QPainterPath OldPath(const QString& n) {
  if (n == "New Body") {
    return Sum({Rect(1.5, 5.5, 9, 9), Polyline({{1.5, 5.5}, {5.5, 1.5}, {14.5, 1.5}, {10.5, 5.5}}, true),
                Polyline({{10.5, 5.5}, {14.5, 1.5}, {14.5, 10.5}, {10.5, 14.5}}, true)});
  }
  if (n == "Sketch") {
    return Sum(
        {Polyline({{2.5, 13}, {5.5, 4}, {13.5, 7.5}}, false), Grip(2.5, 13), Grip(5.5, 4), Grip(13.5, 7.5)});
  }
  // The three share the outline of two overlapping squares; the shaded area from FillOf, built
  // from the same two rectangles, is what sets them apart.
  if (n == "Fuse" || n == "Cut" || n == "Common")
    return Sum({Rect(1.25, 1.25, 9, 9), Rect(6, 6, 8.75, 8.75)});
  if (n == "Fillet") {
    QPainterPath p;
    p.moveTo(1.25, 7.25);
    // A quarter turn of radius 6 from (1.25, 7.25) to (7.25, 1.25) rounds the top left corner.
    // Chamfer joins the same two points with a straight line.
    p.arcTo(QRectF(1.25, 1.25, 12, 12), 180, -90);
    p.lineTo(14.75, 1.25);
    p.lineTo(14.75, 14.75);
    p.lineTo(1.25, 14.75);
    p.closeSubpath();
    return p;
  }
  if (n == "Chamfer") {
    return Polyline({{1.25, 7.25}, {7.25, 1.25}, {14.75, 1.25}, {14.75, 14.75}, {1.25, 14.75}}, true);
  }
  if (n == "Pattern") {
    QPainterPath p;
    // Two rows of three squares; the last column starts at 11.25 and ends at 14.75, inside the
    // 16-unit frame.
    for (double y : {3.0, 9.0}) {
      for (double x : {1.25, 6.25, 11.25}) p.addPath(Rect(x, y, 3.5, 3.5));
    }
    return p;
  }
  if (n == "Measure") {
    return Sum(
        {Line(2, 2, 2, 14), Line(14, 2, 14, 14), Line(2, 8, 14, 8), Head(2, 8, 3, 0), Head(14, 8, -3, 0)});
  }
  if (n == "Section") {
    QPainterPath p = Sum({Rect(1.25, 1.25, 13.5, 13.5), Line(1.25, 11, 14.75, 5)});
    // Three hatch strokes, 3.6 units apart, rise from the bottom edge to y = 11.75 and so stay
    // below the slanted cut line.
    for (int i = 0; i < 3; ++i) p.addPath(Line(3 + 3.6 * i, 14.75, 6 + 3.6 * i, 11.75));
    return p;
  }
  if (n == "Import")
    return Sum({Polyline({{2, 9.5}, {2, 14}, {14, 14}, {14, 9.5}}, false), Arrow(8, 1.5, 8, 10.5)});
  if (n == "Spec") {
    return Sum({Polyline({{3.5, 1.5}, {10, 1.5}, {13, 4.5}, {13, 14.5}, {3.5, 14.5}}, true),
                Polyline({{10, 1.5}, {10, 4.5}, {13, 4.5}}, false), Line(5.5, 7, 11, 7),
                Line(5.5, 9.6, 11, 9.6), Line(5.5, 12.2, 11, 12.2)});
  }
  if (n == "Run") return Polyline({{3, 2}, {14, 8}, {3, 14}}, true);
  if (n == "Give Up") return Rect(2, 2, 12, 12);
  return QPainterPath();
}

// 20 / 16 = 1.25, so (16, 16) lands on (20, 20). Only the geometry grows: the pen width is set
// later, in Drawn, so older and current drawings get equally thick lines.
QPainterPath Scaled(const QPainterPath& old) {
  return QTransform::fromScale(1.25, 1.25).map(old);
}

QPainterPath Stripes() {
  QPainterPath p;
  p.setFillRule(Qt::WindingFill);
  // Each band is 1.2 units wide, repeats every 3 and moves 20 units left on its way down, a slant
  // of 45 degrees. Because of that slant the bands start at -20 and run on to 40, well past the
  // frame, so that no corner stays bare. The casts are needed because braces refuse to narrow an
  // int variable to a double.
  for (int x = -20; x <= 40; x += 3)
    p.addPath(Polyline({{double(x), 0}, {x + 1.2, 0}, {x - 18.8, 20}, {double(x - 20), 20}}, true));
  return p.simplified();
}

QPainterPath TopFace() {
  return Polyline({{10, 1.8}, {17, 5.9}, {10, 10}, {3, 5.9}}, true);
}
QPainterPath FrontFace() {
  return Polyline({{3, 5.9}, {10, 10}, {10, 18.2}, {3, 14.1}}, true);
}
QPainterPath RightFace() {
  return Polyline({{10, 10}, {17, 5.9}, {17, 14.1}, {10, 18.2}}, true);
}

// Ink by mode and state ------------------------------------------------------------------

QColor InkOf(QIcon::Mode mode, QIcon::State state) {
  static const QColor grey(0xc0, 0xc0, 0xc0), white(0xff, 0xff, 0xff), dim(0x6a, 0x6a, 0x6a);
  // Disabled and Active ignore the state: a switched-on icon that is disabled stays dim. On or off
  // matters just for the remaining modes.
  switch (mode) {
    case QIcon::Disabled:
      return dim;
    case QIcon::Active:
      return white;
    case QIcon::Normal:
    case QIcon::Selected:
    default:
      return state == QIcon::On ? white : grey;
  }
}

// nominal is the icon's logical size and decides the line thickness; side is the pixmap's edge in
// real pixels. side must be at least 1, because the pen width is divided by a scale made from it;
// both callers raise it to 1 beforehand.
QPixmap Drawn(const QPainterPath& stroke, const QPainterPath& fill, const QColor& colour, int nominal,
              int side) {
  QPixmap pixmap(side, side);
  // A new pixmap's contents are undefined until filled, so it is cleared before the painter
  // starts.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.scale(side / 20.0, side / 20.0);
  // The fill goes down first at half opacity, so the full-strength stroke stays crisp on top of
  // it.
  if (!fill.isEmpty()) {
    QColor half = colour;
    half.setAlphaF(0.5);
    painter.fillPath(fill, half);
  }
  const double k = nominal >= 20 ? 1.5 : 1.25;
  // The line is k logical pixels thick at any pixel density. k * side / nominal is that thickness
  // in real pixels, and dividing by the painter's scale turns it into frame units. For nominal 16
  // and side 32: 2.5 pixels over a scale of 1.6 gives 1.5625. A nominal size of 0 or less can't be
  // divided by, so k is used as frame units.
  const double width = nominal > 0 ? (k * side / nominal) / (side / 20.0) : k;
  QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(stroke);
  return pixmap;
}

// Holds the two paths and paints them when a size is asked for, so an icon costs no pixmaps until
// it is shown. paint and pixmap both go through scaledPixmap, which owns the cache and picks the
// ink.
class GlyphIconEngine : public QIconEngine {
 public:
  GlyphIconEngine(const QPainterPath& stroke, const QPainterPath& fill, int nominal)
      : stroke_(stroke), fill_(fill), nominal_(nominal) {}
  ~GlyphIconEngine() override = default;

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // The device's pixel ratio is passed on so that a dense screen gets a pixmap with more pixels
    // rather than an enlarged one; without a device 1 is assumed.
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = scaledPixmap(rect.size(), mode, state, scale);
    // The source rectangle counts the pixmap's own pixels while the target is in logical units, so
    // both are given explicitly.
    painter->drawPixmap(QRectF(rect), pixmap, QRectF(pixmap.rect()));
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1);
  }

  // The copy takes the paths and the size but starts with an empty cache. The caller owns it.
  QIconEngine* clone() const override { return new GlyphIconEngine(stroke_, fill_, nominal_); }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    return {QSize(nominal_, nominal_), QSize(2 * nominal_, 2 * nominal_)};
  }

  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    const QColor colour = InkOf(mode, state);
    // The shorter edge decides, since the frame is square: 24 x 20 at a scale of 1.5 gives 30
    // pixels. An empty size is raised to 1 so that there is still a pixmap to paint on.
    long long side = std::llround(std::min(size.width(), size.height()) * scale);
    if (side <= 0) side = 1;
    // The key holds the colour, not the mode and state, so combinations with the same ink share
    // one pixmap. The scale must be part of it: 20 units at 2 and 40 units at 1 both have 40
    // pixels, but the pixmaps carry different pixel ratios.
    const QString key =
        QStringLiteral("%1/%2/%3")
            .arg(QString::number(side), QString::number(scale, 'g', QLocale::FloatingPointShortest),
                 QString::number(quint32(colour.rgba())));
    const auto found = cache_.constFind(key);
    if (found != cache_.constEnd()) return *found;
    QPixmap pixmap = Drawn(stroke_, fill_, colour, nominal_, int(side));
    pixmap.setDevicePixelRatio(scale);
    // The whole cache is dropped instead of tracking which entry is oldest; it therefore holds at
    // most 25 pixmaps. Copies already handed out stay valid, because pixmaps are shared by
    // reference count.
    if (cache_.size() > 24) cache_.clear();
    cache_.insert(key, pixmap);
    return pixmap;
  }

 private:
  QPainterPath stroke_;
  QPainterPath fill_;
  int nominal_;
  QHash<QString, QPixmap> cache_;
};

}  // namespace

QIcon Icon(const QString& name, int size) {
  // An unknown name gives a null icon, which a caller can test for, rather than one that paints
  // nothing.
  if (!Has(name)) return QIcon();
  return IconOf(PathOf(name), FillOf(name), size);
}

QIcon IconOf(const QPainterPath& stroke, const QPainterPath& fill, int size) {
  // Read again on each call, so the setting affects icons made from then on and not those that
  // exist already.
  if (qgetenv("KESK_TIMING") == "baseline") {
    // Timing runs pay for every pixmap up front, so that later timings hold no
    // first paint.
    static const QColor grey(0xc0, 0xc0, 0xc0), white(0xff, 0xff, 0xff), dim(0x6a, 0x6a, 0x6a);
    QIcon icon;
    for (int side : {size, 2 * size}) {
      const int s = side <= 0 ? 1 : side;
      // These six lines spell out by hand the colours that InkOf picks for the same modes and
      // states; a change of ink has to be made in both places.
      icon.addPixmap(Drawn(stroke, fill, grey, size, s), QIcon::Normal, QIcon::Off);
      icon.addPixmap(Drawn(stroke, fill, dim, size, s), QIcon::Disabled, QIcon::Off);
      icon.addPixmap(Drawn(stroke, fill, white, size, s), QIcon::Active, QIcon::Off);
      icon.addPixmap(Drawn(stroke, fill, white, size, s), QIcon::Normal, QIcon::On);
      icon.addPixmap(Drawn(stroke, fill, dim, size, s), QIcon::Disabled, QIcon::On);
      icon.addPixmap(Drawn(stroke, fill, white, size, s), QIcon::Active, QIcon::On);
    }
    return icon;
  }
  // The icon takes ownership of the engine and deletes it.
  return QIcon(new GlyphIconEngine(stroke, fill, size));
}

// The icon is not null, yet shows nothing. size must be above 0 for the pixmap to exist.
QIcon Blank(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QIcon icon;
  icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
  return icon;
}

bool Has(const QString& name) {
  return NewNames().contains(name) || OldNames().contains(name) || Aliases().contains(name);
}

// Leaves the aliases out, so a drawing is not listed again under its other names; the older names
// come first.
QStringList Distinct() {
  return OldNames() + NewNames();
}

QStringList Named() {
  QStringList names = Distinct();
  // The aliases follow in hash order, which is not fixed, so sort the list where a stable order
  // matters.
  for (auto it = Aliases().cbegin(); it != Aliases().cend(); ++it) names << it.key();
  return names;
}

// A name that is no alias comes back unchanged, even an unknown one, so the result does not prove
// that a drawing exists; Has does.
QString CanonicalOf(const QString& name) {
  return Aliases().value(name, name);
}

QPainterPath PathOf(const QString& name) {
  const QString canonical = CanonicalOf(name);
  // "Play" becomes "Run", an older drawing, so its corner (14, 8) ends up at (17.5, 10). "Hole"
  // becomes "Circle" and is used unscaled.
  if (OldNames().contains(canonical)) return Scaled(OldPath(canonical));
  if (NewNames().contains(canonical)) return NewPath(canonical);
  return QPainterPath();
}

QPainterPath FillOf(const QString& name) {
  // Resolves the alias itself, so it takes the same raw name as PathOf and the two results always
  // belong to one drawing.
  const QString n = CanonicalOf(name);
  // The areas are combined in the 16-unit frame and scaled afterwards, to match the strokes. The
  // squares overlap from 6 to 10.25, so the shaded patch of Common runs from 7.5 to about 12.8
  // after scaling.
  if (n == "Fuse") return Scaled(Rect(1.25, 1.25, 9, 9).united(Rect(6, 6, 8.75, 8.75)));
  if (n == "Cut") return Scaled(Rect(1.25, 1.25, 9, 9).subtracted(Rect(6, 6, 8.75, 8.75)));
  if (n == "Common") return Scaled(Rect(1.25, 1.25, 9, 9).intersected(Rect(6, 6, 8.75, 8.75)));
  // PathOf has already scaled these outlines, so they must not go through Scaled again.
  if (n == "Run" || n == "Give Up") return PathOf(n);
  if (n == "Top") return TopFace();
  if (n == "Front") return FrontFace();
  if (n == "Right") return RightFace();
  // Back, Left and Bottom reuse the visible face opposite them, cut into stripes, because the
  // hidden face itself can't be seen in this view of the cube.
  if (n == "Back") return FrontFace().intersected(Stripes());
  if (n == "Left") return RightFace().intersected(Stripes());
  if (n == "Bottom") return TopFace().intersected(Stripes());
  if (n == "Display") {
    QPainterPath p;
    p.moveTo(2, 10);
    // From 180 degrees a positive sweep passes through the bottom, so this is the lower half of
    // the circle that the stroke draws, closed along its middle line.
    p.arcTo(QRectF(2, 2, 16, 16), 180, 180);
    p.closeSubpath();
    return p;
  }
  // The lower half of the 16-unit-high bar in the stroke.
  if (n == "Field") return Rect(3, 10, 6, 8);
  if (n == "Min/Max") {
    // The same triangles as in the stroke, without the slash between them; keep their corners
    // equal.
    return Sum({Polyline({{5.5, 2}, {9.5, 8}, {1.5, 8}}, true),
                Polyline({{10.5, 12}, {18.5, 12}, {14.5, 18}}, true)});
  }
  // Names without a shaded area get an empty path, and Drawn then skips the fill.
  return QPainterPath();
}

}  // namespace ToolGlyphs
