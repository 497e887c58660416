// The milling's toolpaths round the real part: the solid cut across at a pass's height,
// and each loop of the cut offset by the tool's radius (or further, ring by ring, for a
// pocket), walked as straight steps and the arcs the offset keeps round.

#include "OcctShapes.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

namespace {

using Uv = std::array<double, 2>;

// The wire as points in order round, each curve to within chord, the first point not
// repeated at the end.
QList<Uv> ToolpathPoints(const TopoDS_Wire& wire, double chord) {
  QList<Uv> points;
  for (BRepTools_WireExplorer edges(wire); edges.More(); edges.Next()) {
    const BRepAdaptor_Curve curve(edges.Current());
    const bool forward = edges.Current().Orientation() != TopAbs_REVERSED;
    const double first = curve.FirstParameter(), last = curve.LastParameter();
    QList<Uv> run;
    if (curve.GetType() == GeomAbs_Line) {
      for (const double t : {first, last}) run.append(Uv{curve.Value(t).X(), curve.Value(t).Y()});
    } else {
      GCPnts_QuasiUniformDeflection along(curve, chord, first, last);
      if (along.IsDone())
        for (int i = 1; i <= along.NbPoints(); ++i) run.append(Uv{along.Value(i).X(), along.Value(i).Y()});
    }
    if (!forward) std::reverse(run.begin(), run.end());
    if (!run.isEmpty()) run.removeLast();  // the next edge starts there
    points += run;
  }
  return points;
}

double ToolpathArea(const QList<Uv>& points) {
  double twice = 0;
  for (qsizetype i = 0; i < points.size(); ++i) {
    const Uv& a = points[i];
    const Uv& b = points[(i + 1) % points.size()];
    twice += a[0] * b[1] - b[0] * a[1];
  }
  return twice / 2;
}

double ToolpathDistance(const Uv& p, const QList<Uv>& loop) {
  double nearest = 1e300;
  for (qsizetype i = 0; i < loop.size(); ++i) {
    const Uv& a = loop[i];
    const Uv& b = loop[(i + 1) % loop.size()];
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double along = dx * dx + dy * dy;
    const double t = along > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / along, 0.0, 1.0) : 0.0;
    nearest = std::min(nearest, std::hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy));
  }
  return nearest;
}

// One closed wire of an offset as the steps a tool takes round it.
OcctPart::Contour ToolpathWalk(const TopoDS_Wire& wire, double chord) {
  OcctPart::Contour contour;
  bool started = false;
  for (BRepTools_WireExplorer edges(wire); edges.More(); edges.Next()) {
    const BRepAdaptor_Curve curve(edges.Current());
    const bool forward = edges.Current().Orientation() != TopAbs_REVERSED;
    const double first = curve.FirstParameter(), last = curve.LastParameter();
    const gp_Pnt from = curve.Value(forward ? first : last);
    if (!started) {
      contour.start = {from.X(), from.Y()};
      started = true;
    }
    if (curve.GetType() == GeomAbs_Circle) {
      const gp_Circ circle = curve.Circle();
      const gp_Pnt to = curve.Value(forward ? last : first);
      // Along the parameter a circle turns anticlockwise about its own axis.
      const bool anticlockwise = (circle.Axis().Direction().Z() > 0) == forward;
      // A whole circle is one arc back to where it started; a part of one longer than a
      // half is split, so that each arc's end says its sweep plainly.
      const int pieces = std::fabs(last - first) > M_PI + 1e-9 ? 2 : 1;
      for (int i = 1; i <= pieces; ++i) {
        const double t = forward ? first + (last - first) * i / pieces : last - (last - first) * i / pieces;
        const gp_Pnt at = i == pieces ? to : curve.Value(t);
        OcctPart::PathStep step;
        step.to = {at.X(), at.Y()};
        step.arc = true;
        step.clockwise = !anticlockwise;
        step.centre = {circle.Location().X(), circle.Location().Y()};
        contour.steps.append(step);
      }
    } else if (curve.GetType() == GeomAbs_Line) {
      const gp_Pnt to = curve.Value(forward ? last : first);
      OcctPart::PathStep step;
      step.to = {to.X(), to.Y()};
      contour.steps.append(step);
    } else {
      GCPnts_QuasiUniformDeflection along(curve, chord, first, last);
      if (!along.IsDone()) continue;
      QList<Uv> run;
      for (int i = 1; i <= along.NbPoints(); ++i) run.append(Uv{along.Value(i).X(), along.Value(i).Y()});
      if (!forward) std::reverse(run.begin(), run.end());
      for (qsizetype i = 1; i < run.size(); ++i) {
        OcctPart::PathStep step;
        step.to = run[i];
        contour.steps.append(step);
      }
    }
  }
  if (!contour.steps.isEmpty()) contour.steps.last().to = contour.start;
  return contour;
}

// The loop offset by distance away from the material, as closed wires; none when the
// loop cannot take it. The kernel's sign follows the wire's turn, so each side is tried
// and the offset kept is the one that grows an outline and shrinks a hole, lying at the
// distance asked from the loop.
QList<OcctPart::Contour> ToolpathOffset(const TopoDS_Wire& wire, bool hole, double distance, const QList<Uv>& fine,
                                        double chord) {
  const double area = std::fabs(ToolpathArea(fine));
  for (const double sign : {1.0, -1.0}) {
    TopoDS_Shape shape;
    try {
      BRepOffsetAPI_MakeOffset offset(wire, GeomAbs_Arc);
      offset.Perform(sign * distance);
      if (!offset.IsDone()) continue;
      shape = offset.Shape();
    } catch (const Standard_Failure&) {
      continue;
    }
    QList<OcctPart::Contour> contours;
    double offsetArea = 0;
    bool atDistance = true;
    for (TopExp_Explorer wires(shape, TopAbs_WIRE); wires.More(); wires.Next()) {
      const TopoDS_Wire& each = TopoDS::Wire(wires.Current());
      const QList<Uv> points = ToolpathPoints(each, chord);
      if (points.size() < 2) continue;
      offsetArea += std::fabs(ToolpathArea(points));
      for (const Uv& p : points)
        if (std::fabs(ToolpathDistance(p, fine) - distance) > std::max(0.01, 4 * chord)) atDistance = false;
      OcctPart::Contour contour = ToolpathWalk(each, chord);
      if (!contour.steps.isEmpty()) contours.append(contour);
    }
    if (contours.isEmpty() || !atDistance) continue;
    if (hole ? offsetArea < area : offsetArea > area) return contours;
  }
  return {};
}

// The model's face a name picks: "Face3", or a listing's token.
bool ToolpathFace(const OcctPart::Model::Held& held, const QString& name, TopoDS_Face& face) {
  bool number = false;
  const int index = name.startsWith(QLatin1String("Face")) ? name.mid(4).toInt(&number) : 0;
  if (number && index >= 1 && index <= held.faces.Extent()) {
    face = TopoDS::Face(held.faces(index));
    return true;
  }
  for (int i = 1; i <= held.faces.Extent(); ++i) {
    if (OcctShapes::Described(held.faces(i), QStringLiteral("face"), i).value("token").toString() != name) continue;
    face = TopoDS::Face(held.faces(i));
    return true;
  }
  return false;
}

// A loop runs along a wall when a point of it lies on the face; it rises from a floor
// (a face across z) when that point, let down to the floor, lies on the floor's edge:
// the floor of a pocket, or the top face round a hole, never the bottom face under it.
bool ToolpathOnFace(const Uv& point, double z, const TopoDS_Face& face) {
  const BRepAdaptor_Surface surface(face);
  const bool across =
      surface.GetType() == GeomAbs_Plane && std::fabs(surface.Plane().Axis().Direction().Z()) > 1 - 1e-9;
  const TopoDS_Vertex at =
      BRepBuilderAPI_MakeVertex(gp_Pnt(point[0], point[1], across ? surface.Plane().Location().Z() : z)).Vertex();
  if (!across) {
    BRepExtrema_DistShapeShape gap(at, face);
    return gap.IsDone() && gap.Value() < 1e-4;
  }
  for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
    BRepExtrema_DistShapeShape gap(at, edges.Current());
    if (gap.IsDone() && gap.Value() < 1e-4) return true;
  }
  return false;
}

// A wall's angle round its axis, seen from above: the face's own span of the cylinder.
double ToolpathSweep(const TopoDS_Face& face) {
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  BRepTools::UVBounds(face, u0, u1, v0, v1);
  return u1 - u0;
}

// True when the face's outward normal, out of the material, points at its axis: the
// wall of a hole, not the side of a boss.
bool ToolpathFacesItsAxis(const TopoDS_Face& face) {
  const BRepAdaptor_Surface surface(face);
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  BRepTools::UVBounds(face, u0, u1, v0, v1);
  gp_Pnt at;
  gp_Vec du, dv;
  surface.D1((u0 + u1) / 2, (v0 + v1) / 2, at, du, dv);
  gp_Vec normal = du.Crossed(dv);
  if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
  const gp_Ax1 axis = surface.Cylinder().Axis();
  const gp_Vec out(axis.Location(), at);
  const gp_Vec radial = out - gp_Vec(axis.Direction()) * out.Dot(gp_Vec(axis.Direction()));
  return normal.Dot(radial) < 0;
}

}  // namespace

namespace OcctPart {

bool Holes(const Model& model, QList<Hole>& holes, QString& why) {
  holes.clear();
  if (model.IsNull()) return true;
  OcctShapes::Quiet();
  // Walls this close on one axis with one radius are one hole.
  constexpr double kSame = 1e-6;
  QList<double> sweeps;
  try {
    for (int i = 1; i <= model.held->faces.Extent(); ++i) {
      const TopoDS_Face face = TopoDS::Face(model.held->faces(i));
      const BRepAdaptor_Surface surface(face);
      if (surface.GetType() != GeomAbs_Cylinder) continue;
      const gp_Cylinder cylinder = surface.Cylinder();
      if (std::fabs(cylinder.Axis().Direction().Z()) < 1 - 1e-9 || !ToolpathFacesItsAxis(face)) continue;
      Bnd_Box box;
      BRepBndLib::AddOptimal(face, box, false, false);
      double lowX = 0, lowY = 0, lowZ = 0, highX = 0, highY = 0, highZ = 0;
      box.Get(lowX, lowY, lowZ, highX, highY, highZ);
      const std::array<double, 2> at{OcctShapes::Figure(cylinder.Location().X()),
                                     OcctShapes::Figure(cylinder.Location().Y())};
      const double diameter = OcctShapes::Figure(2 * cylinder.Radius());
      qsizetype found = -1;
      for (qsizetype h = 0; h < holes.size() && found < 0; ++h)
        if (std::hypot(holes[h].atMm[0] - at[0], holes[h].atMm[1] - at[1]) < kSame &&
            std::fabs(holes[h].diameterMm - diameter) < kSame)
          found = h;
      if (found < 0) {
        Hole hole;
        hole.atMm = at;
        hole.diameterMm = diameter;
        hole.topMm = OcctShapes::Figure(highZ);
        hole.bottomMm = OcctShapes::Figure(lowZ);
        holes.append(hole);
        sweeps.append(0);
        found = holes.size() - 1;
      }
      Hole& hole = holes[found];
      hole.topMm = std::max(hole.topMm, OcctShapes::Figure(highZ));
      hole.bottomMm = std::min(hole.bottomMm, OcctShapes::Figure(lowZ));
      hole.faces << QStringLiteral("Face%1").arg(i)
                 << OcctShapes::Described(face, QStringLiteral("face"), i).value("token").toString();
      sweeps[found] += ToolpathSweep(face);
    }
    // A wall round only part of its axis is a rounded corner or a hole broken open at
    // the side; a hole with the part over it is one a drill from above cannot reach.
    std::array<double, 3> low{}, size{};
    Bounds(model, low, size);
    for (qsizetype h = holes.size() - 1; h >= 0; --h) {
      bool open = sweeps[h] > 2 * M_PI - 1e-6;
      if (open) {
        const Hole& hole = holes[h];
        const TopoDS_Edge above = BRepBuilderAPI_MakeEdge(gp_Pnt(hole.atMm[0], hole.atMm[1], hole.topMm + 1e-3),
                                                          gp_Pnt(hole.atMm[0], hole.atMm[1], low[2] + size[2] + 1))
                                      .Edge();
        BRepExtrema_DistShapeShape gap(above, model.held->shape);
        open = gap.IsDone() && gap.Value() > 1e-6;
      }
      if (!open) holes.removeAt(h);
    }
  } catch (const Standard_Failure& failure) {
    holes.clear();
    why = QStringLiteral("the part's holes could not be found: %1").arg(QString::fromLatin1(failure.GetMessageString()));
    return false;
  }
  return true;
}

bool Paths(const Model& model, const PathAsk& ask, PathLevel& level, QString& why) {
  level = PathLevel();
  if (model.IsNull()) return true;
  QList<TopoDS_Face> named;
  for (const QString& name : ask.faces) {
    TopoDS_Face face;
    if (!ToolpathFace(*model.held, name, face)) {
      why = QStringLiteral("the part has no face %1").arg(name);
      return false;
    }
    named.append(face);
  }
  for (int i = 1; i <= model.held->faces.Extent(); ++i) {
    const BRepAdaptor_Surface surface(TopoDS::Face(model.held->faces(i)));
    if (surface.GetType() != GeomAbs_Plane || std::fabs(surface.Plane().Axis().Direction().Z()) < 1 - 1e-9) continue;
    const double height = OcctShapes::Figure(surface.Plane().Location().Z());
    if (!level.floorsMm.contains(height)) level.floorsMm.append(height);
  }
  std::sort(level.floorsMm.begin(), level.floorsMm.end(), std::greater<double>());
  OcctShapes::Quiet();
  // Just above the pass: a pass at the height of a floor cuts round the walls above it.
  const double z = ask.zMm + 1e-3;
  const double reach = 1e5;
  const TopoDS_Face sheet =
      BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, z), gp_Dir(0, 0, 1)), -reach, reach, -reach, reach).Face();
  BRepAlgoAPI_Common common(model.held->shape, sheet);
  if (!common.IsDone()) return true;
  // The outlines the clearance is measured against: a tenth of a micrometre off the curves.
  const double fine = 1e-4;
  for (TopExp_Explorer faces(common.Shape(), TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    for (TopExp_Explorer wires(face, TopAbs_WIRE); wires.More(); wires.Next()) {
      const TopoDS_Wire& wire = TopoDS::Wire(wires.Current());
      const bool hole = !wire.IsSame(outer);
      const QList<Uv> outline = ToolpathPoints(wire, fine);
      if (outline.size() < 2) continue;
      level.cut = true;
      const int loop = int(level.loops.size());
      level.loops.append(outline);
      level.holes.append(hole);
      Bnd_Box box;
      BRepBndLib::AddOptimal(wire, box, false, false);
      double lowU = 0, lowV = 0, lowZ = 0, highU = 0, highV = 0, highZ = 0;
      box.Get(lowU, lowV, lowZ, highU, highV, highZ);
      level.acrossMm.append(OcctShapes::Figure(std::min(highU - lowU, highV - lowV)));
      bool on = false;
      for (const TopoDS_Face& each : named) on = on || ToolpathOnFace(outline.first(), z, each);
      level.onFaces.append(on);
      if (hole ? !ask.holes : !ask.outlines) continue;
      for (const double distance : ask.distancesMm) {
        QList<Contour> rings = ToolpathOffset(wire, hole, distance, outline, ask.chordMm);
        if (rings.isEmpty()) break;
        for (Contour& ring : rings) {
          ring.loop = loop;
          ring.distanceMm = distance;
          level.contours.append(ring);
        }
      }
    }
  }
  return true;
}

}  // namespace OcctPart
