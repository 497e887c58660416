// The drawing views of a shape Open CASCADE built: the shape seen along a view with its
// hidden lines removed, each edge the view shows (sharp edges and the outline of curved
// faces, seen and hidden) as a polyline in the view's plane.

#include "OcctShapes.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepLib.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A curved edge is drawn as straight runs that stray from it by at most this much, in
// model millimetres, and turn by at most this angle.
constexpr double kDrawingChordMm = 0.01;
constexpr double kDrawingTurnRad = 0.05;
// Directions this close to parallel make no view.
constexpr double kDrawingParallel = 1e-9;
// A hidden line that runs this close along a seen one is the same line on the page.
constexpr double kDrawingSameMm = 1e-3;

struct DrawingBox {
  double low[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  double high[2] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
  void Add(double x, double y) {
    low[0] = std::min(low[0], x);
    low[1] = std::min(low[1], y);
    high[0] = std::max(high[0], x);
    high[1] = std::max(high[1], y);
  }
  bool Empty() const { return low[0] > high[0]; }
};

// Each edge of the compound as a polyline; the count of edges drawn.
int DrawingLines(const TopoDS_Shape& compound, bool hidden, OcctPart::Projection& out, DrawingBox* box) {
  if (compound.IsNull()) return 0;
  // The edges come in the view's plane; those without a curve in space get one.
  BRepLib::BuildCurves3d(compound);
  int edges = 0;
  for (TopExp_Explorer walk(compound, TopAbs_EDGE); walk.More(); walk.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(walk.Current());
    BRepAdaptor_Curve curve(edge);
    OcctPart::Projection::Line line;
    line.hidden = hidden;
    if (curve.GetType() == GeomAbs_Line) {
      for (double at : {curve.FirstParameter(), curve.LastParameter()}) {
        const gp_Pnt p = curve.Value(at);
        line.points.append({p.X(), p.Y()});
      }
    } else {
      GCPnts_TangentialDeflection runs(curve, kDrawingTurnRad, kDrawingChordMm);
      for (int i = 1; i <= runs.NbPoints(); ++i) {
        const gp_Pnt p = runs.Value(i);
        line.points.append({p.X(), p.Y()});
      }
    }
    // A circle seen square on stays one on the page, so that a file of the view can
    // say it as a circle and not as the runs it is drawn with.
    if (curve.GetType() == GeomAbs_Circle && std::fabs(std::fabs(curve.Circle().Axis().Direction().Z()) - 1) < 1e-9) {
      const gp_Circ circle = curve.Circle();
      const gp_Pnt centre = circle.Location();
      const auto angle = [&centre](const gp_Pnt& p) { return std::atan2(p.Y() - centre.Y(), p.X() - centre.X()); };
      const double first = curve.FirstParameter(), last = curve.LastParameter();
      line.round = true;
      line.centreMm = {centre.X(), centre.Y()};
      line.radiusMm = circle.Radius();
      if (last - first > 2 * M_PI - 1e-9) {
        line.toRad = 2 * M_PI;
      } else {
        // Along its parameter a circle turns anticlockwise about its own axis.
        const bool up = circle.Axis().Direction().Z() > 0;
        line.fromRad = angle(curve.Value(up ? first : last));
        line.toRad = angle(curve.Value(up ? last : first));
        if (line.fromRad < 0) line.fromRad += 2 * M_PI;
        while (line.toRad <= line.fromRad) line.toRad += 2 * M_PI;
      }
    }
    if (line.points.size() < 2) continue;
    if (box)
      for (const auto& p : line.points) box->Add(p[0], p[1]);
    out.lines.append(line);
    ++edges;
  }
  return edges;
}

// The distance from p to the segment from a to b.
double DrawingToSegment(const std::array<double, 2>& p, const std::array<double, 2>& a, const std::array<double, 2>& b) {
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy);
}

// True when every point of the line, and the middle of each of its runs, lies on one
// of the seen lines.
bool DrawingCovered(const OcctPart::Projection::Line& hidden, const QList<OcctPart::Projection::Line>& seen) {
  const auto onSeen = [&seen](const std::array<double, 2>& p) {
    for (const OcctPart::Projection::Line& line : seen)
      for (qsizetype i = 1; i < line.points.size(); ++i)
        if (DrawingToSegment(p, line.points[i - 1], line.points[i]) < kDrawingSameMm) return true;
    return false;
  };
  for (qsizetype i = 0; i < hidden.points.size(); ++i) {
    if (!onSeen(hidden.points[i])) return false;
    if (i > 0 && !onSeen({(hidden.points[i - 1][0] + hidden.points[i][0]) / 2,
                          (hidden.points[i - 1][1] + hidden.points[i][1]) / 2}))
      return false;
  }
  return true;
}

}  // namespace

namespace OcctPart {

bool Project(const Model& model, const std::array<double, 3>& direction, const std::array<double, 3>& xDirection,
             Projection& projection, QString& why) {
  projection = Projection();
  if (model.IsNull()) {
    why = QStringLiteral("there is no shape to draw");
    return false;
  }
  const gp_Vec toEye(direction[0], direction[1], direction[2]);
  const gp_Vec across(xDirection[0], xDirection[1], xDirection[2]);
  if (toEye.Magnitude() < kDrawingParallel || across.Magnitude() < kDrawingParallel ||
      toEye.Crossed(across).Magnitude() < kDrawingParallel * toEye.Magnitude() * across.Magnitude()) {
    why = QStringLiteral("a view needs a direction and an x direction across it");
    return false;
  }
  OcctShapes::Quiet();
  try {
    // The x direction is made square to the direction, as a drawing's page is.
    const gp_Dir eye(toEye);
    const gp_Dir x(across - gp_Vec(eye) * across.Dot(gp_Vec(eye)));
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    algo->Add(model.held->shape);
    algo->Projector(HLRAlgo_Projector(gp_Ax2(gp_Pnt(0, 0, 0), eye, x)));
    algo->Update();
    algo->Hide();
    HLRBRep_HLRToShape shapes(algo);
    DrawingBox box;
    // Sharp edges and the outlines of curved faces; the seams and the smooth joins
    // between faces are not lines a drawing shows.
    projection.edgesVisible = DrawingLines(shapes.VCompound(), false, projection, &box) +
                              DrawingLines(shapes.OutLineVCompound(), false, projection, &box);
    Projection hidden;
    DrawingLines(shapes.HCompound(), true, hidden, nullptr);
    DrawingLines(shapes.OutLineHCompound(), true, hidden, nullptr);
    // A seen line covers a hidden one where both run: it is drawn once, as seen.
    const QList<Projection::Line> seen = projection.lines;
    for (const Projection::Line& line : hidden.lines) {
      if (DrawingCovered(line, seen)) continue;
      projection.lines.append(line);
      ++projection.edgesHidden;
    }
    if (!box.Empty()) {
      projection.lowMm = {OcctShapes::Figure(box.low[0]), OcctShapes::Figure(box.low[1])};
      projection.sizeMm = {OcctShapes::Figure(box.high[0] - box.low[0]), OcctShapes::Figure(box.high[1] - box.low[1])};
    }
  } catch (const Standard_Failure& failure) {
    projection = Projection();
    why = QStringLiteral("the hidden lines could not be removed: %1")
              .arg(QString::fromLatin1(failure.GetMessageString()));
    return false;
  }
  return true;
}

}  // namespace OcctPart
