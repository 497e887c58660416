// The stand-in's building of a part spec on Open CASCADE: each node of the spec's
// solid tree becomes the shape it names, in its place ("rotateDeg" turns it about the
// origin's axes x, then y, then z; "atMm" then moves it). A node of a kind not built
// here is refused with a sentence that names it, never drawn as something else.

#include "OcctShapes.h"

#include "DescribedBoxes.h"
#include "PartPad.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepPrimAPI_MakeWedge.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <STEPControl_Reader.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QJsonDocument>
#include <QList>

#include <cmath>
#include <deque>

namespace {

// Deeper than this a spec is not one the window wrote.
constexpr int kBuildDeepest = 64;
// Sketch ends closer than this meet.
constexpr double kBuildJoinMm = 1e-4;

// A number written as text, such as "12", is refused. out is written on success alone, so a
// caller's default outlives a missing or unusable key.
bool BuildNumber(const QJsonObject& node, const char* key, double& out) {
  const QJsonValue value = node.value(QLatin1String(key));
  if (!value.isDouble() || !std::isfinite(value.toDouble())) return false;
  out = value.toDouble();
  return true;
}

// All three members are checked before out is touched, so a half-read triple never gets through. A
// value that is not an array reads as an empty one and fails the size test.
bool BuildTriple(const QJsonValue& value, gp_XYZ& out) {
  const QJsonArray three = value.toArray();
  if (three.size() != 3) return false;
  for (int i = 0; i < 3; ++i)
    if (!three.at(i).isDouble() || !std::isfinite(three.at(i).toDouble())) return false;
  out.SetCoord(three.at(0).toDouble(), three.at(1).toDouble(), three.at(2).toDouble());
  return true;
}

// Unlike BuildTriple, this writes u and v before it tests that they are finite, so a caller must
// not use them after false.
bool BuildPair(const QJsonValue& value, double& u, double& v) {
  const QJsonArray pair = value.toArray();
  if (pair.size() != 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble()) return false;
  u = pair.at(0).toDouble();
  v = pair.at(1).toDouble();
  return std::isfinite(u) && std::isfinite(v);
}

// The kernel integrates with a density of 1, so the mass it reports is the volume, in mm³ here.
double BuildVolume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

// A null test alone is not enough, because a boolean that removes everything can still return a
// compound with nothing in it. The explorer also finds solids nested inside compounds.
bool BuildHasSolid(const TopoDS_Shape& shape) {
  return !shape.IsNull() && TopExp_Explorer(shape, TopAbs_SOLID).More();
}

// The plane a profile is drawn in, as the window's sketch planes have it.
struct BuildFrame {
  // The plane's own (0, 0) in part coordinates; sketch figures are measured from here along u and
  // v.
  gp_Pnt origin;
  gp_Dir u, v, normal;
  // Sketch figures to a point in the part: with the origin at (0, 0, 5), u along x and v along y,
  // At(2, 3) is (2, 3, 5).
  gp_Pnt At(double a, double b) const { return origin.Translated(gp_Vec(u) * a + gp_Vec(v) * b); }
  // Passing u fixes the plane's x direction; from the normal alone the kernel would pick one of
  // its own.
  gp_Pln Plane() const { return gp_Pln(gp_Ax3(origin, normal, u)); }
};

// gp_Dir scales its vector to length 1, so At measures in mm whatever the length of u and v. A
// zero vector makes it throw, which Node turns into a refusal.
BuildFrame BuildFrameOf(const QJsonValue& plane) {
  double o[3], u[3], v[3], n[3];
  PartPad::Frame(plane, o, u, v, n);
  return BuildFrame{gp_Pnt(o[0], o[1], o[2]), gp_Dir(u[0], u[1], u[2]), gp_Dir(v[0], v[1], v[2]),
                    gp_Dir(n[0], n[1], n[2])};
}

// Builds one solid tree by recursion: Node calls Kind, Kind calls the maker for the node's kind,
// and a maker that works on other shapes comes back to Node through Operand or Boolean. A maker
// returns false with why set when it refuses, and that sentence travels up unchanged. The folder
// is the one thing the object holds; shapes pass through out.
class Builder {
 public:
  explicit Builder(const QDir& folder) : folder(folder) {}

  // The root comes in at depth 0, so depth 64 is still built and 65 is refused, which bounds the
  // recursion on the stack. Each nested node catches its own kernel failures, so the sentence
  // names the innermost kind that failed and the makers need no catch of their own.
  bool Node(const QJsonObject& node, int depth, TopoDS_Shape& out, QString& why) {
    if (depth > kBuildDeepest) {
      why = QStringLiteral("the spec's solid is nested deeper than %1 nodes").arg(kBuildDeepest);
      return false;
    }
    const QString kind = node.value(QLatin1String("kind")).toString();
    try {
      if (!Kind(kind, node, depth, out, why)) return false;
    } catch (const Standard_Failure& failure) {
      why = QStringLiteral("the %1 could not be built: %2").arg(kind, QString::fromUtf8(failure.GetMessageString()));
      return false;
    }
    // Some kernel calls end without a failure and without a shape. That has to be caught before
    // Place, which may hand the shape to a transform.
    if (out.IsNull()) {
      why = QStringLiteral("the %1 left no shape").arg(kind);
      return false;
    }
    return Place(node, out, why);
  }

 private:
  // The shape that comes back stands in the node's own coordinates; Node places it afterwards.
  // "union" has no branch of its own in Boolean and ends up fused, like "fuse".
  bool Kind(const QString& kind, const QJsonObject& node, int depth, TopoDS_Shape& out, QString& why) {
    if (kind == QLatin1String("box")) return Box(node, out, why);
    if (kind == QLatin1String("cylinder") || kind == QLatin1String("cone") || kind == QLatin1String("sphere") ||
        kind == QLatin1String("torus") || kind == QLatin1String("tube") || kind == QLatin1String("wedge") ||
        kind == QLatin1String("prism"))
      return Primitive(kind, node, out, why);
    if (kind == QLatin1String("pad")) return Pad(node, out, why);
    if (kind == QLatin1String("extrude")) return Extrude(node, out, why);
    if (kind == QLatin1String("pocket")) return Pocket(node, depth, out, why);
    if (kind == QLatin1String("revolve")) return Revolve(node, out, why);
    if (kind == QLatin1String("fuse") || kind == QLatin1String("union") || kind == QLatin1String("cut") ||
        kind == QLatin1String("common") || kind == QLatin1String("xor") || kind == QLatin1String("compound"))
      return Boolean(kind, node, depth, out, why);
    if (kind == QLatin1String("fillet") || kind == QLatin1String("chamfer")) return Rounding(kind, node, depth, out, why);
    if (kind == QLatin1String("mirror")) return Mirror(node, depth, out, why);
    if (kind == QLatin1String("shell")) return Shell(node, depth, out, why);
    if (kind == QLatin1String("hole")) return Hole(node, depth, out, why);
    if (kind == QLatin1String("step")) return Step(node, out, why);
    if (kind == QLatin1String("pattern")) return Pattern(node, depth, out, why);
    why = kind.isEmpty() ? QStringLiteral("a node of the spec's solid has no kind")
                         : QStringLiteral("the stand-in does not build the kind \"%1\"").arg(kind);
    return false;
  }

  // The operand comes back already turned and moved by its own rotateDeg and atMm. The points,
  // edges and faces that the outer node names are therefore those of the placed operand, before
  // the outer node's own placing.
  bool Operand(const QJsonObject& node, const char* member, int depth, TopoDS_Shape& out, QString& why) {
    const QJsonValue operand = node.value(QLatin1String(member));
    if (!operand.isObject()) {
      why = QStringLiteral("the %1 has no \"%2\" shape").arg(node.value(QLatin1String("kind")).toString(),
                                                            QLatin1String(member));
      return false;
    }
    return Node(operand.toObject(), depth + 1, out, why);
  }

  // out is written even when the number is read but is 0 or less, so after false it may hold the
  // refused value.
  static bool Positive(const QJsonObject& node, const char* key, double& out, QString& why) {
    if (BuildNumber(node, key, out) && out > 0) return true;
    why = QStringLiteral("the %1 needs %2 above 0").arg(node.value(QLatin1String("kind")).toString(),
                                                        QLatin1String(key));
    return false;
  }

  // Each new step is multiplied on the left, so it acts after those already in whole. With
  // rotateDeg [90, 0, 0] and atMm [0, 0, 5], the point (0, 1, 0) first turns to (0, 0, 1) and then
  // moves to (0, 0, 6). The other order would swing the offset about the origin too.
  static bool Place(const QJsonObject& node, TopoDS_Shape& shape, QString& why) {
    gp_Trsf whole;
    gp_XYZ turn;
    if (node.contains(QLatin1String("rotateDeg"))) {
      if (!BuildTriple(node.value(QLatin1String("rotateDeg")), turn)) {
        why = QStringLiteral("rotateDeg is not three angles in degrees");
        return false;
      }
      const gp_Dir axes[3] = {gp::DX(), gp::DY(), gp::DZ()};
      for (int i = 0; i < 3; ++i) {
        // Skipping a zero angle leaves whole as the identity, which the last test of this method
        // relies on to spare a needless copy.
        if (turn.Coord(i + 1) == 0) continue;
        gp_Trsf about;
        about.SetRotation(gp_Ax1(gp::Origin(), axes[i]), turn.Coord(i + 1) * M_PI / 180);
        whole = about * whole;
      }
    }
    if (node.contains(QLatin1String("atMm"))) {
      gp_XYZ at;
      if (!BuildTriple(node.value(QLatin1String("atMm")), at)) {
        why = QStringLiteral("atMm is not three numbers in mm");
        return false;
      }
      gp_Trsf move;
      move.SetTranslation(gp_Vec(at));
      whole = move * whole;
    }
    // A node with neither key, or with three zero angles and no atMm, keeps its shape as it is.
    // Otherwise the geometry is copied, so the shape that was passed in stays unmoved for others
    // that use it.
    if (whole.Form() != gp_Identity) shape = BRepBuilderAPI_Transform(shape, whole, Standard_True).Shape();
    return true;
  }

  // The box has one corner at the origin and runs towards +x, +y and +z; it is not centred, unlike
  // the cylinder, which stands around the z axis.
  static bool Box(const QJsonObject& node, TopoDS_Shape& out, QString& why) {
    gp_XYZ size;
    if (!BuildTriple(node.value(QLatin1String("sizeMm")), size) || !(size.X() > 0 && size.Y() > 0 && size.Z() > 0)) {
      why = QStringLiteral("a box needs three sizes above 0 mm");
      return false;
    }
    out = BRepPrimAPI_MakeBox(size.X(), size.Y(), size.Z()).Shape();
    return true;
  }

  // Cylinder, cone, tube and prism stand on z = 0 around the z axis, sphere and torus are centred
  // on the origin, and the wedge starts at a corner like the box. The last branch builds a prism
  // for whatever kind is left, so a kind newly sent here by Kind needs its own branch before it.
  static bool Primitive(const QString& kind, const QJsonObject& node, TopoDS_Shape& out, QString& why) {
    double r = 0, h = 0;
    if (kind == QLatin1String("cylinder")) {
      if (!Positive(node, "radiusMm", r, why) || !Positive(node, "heightMm", h, why)) return false;
      out = BRepPrimAPI_MakeCylinder(r, h).Shape();
    } else if (kind == QLatin1String("cone")) {
      // One radius may be 0, which gives a pointed cone. Equal radii are refused because the
      // kernel's cone needs a slope; that shape is a cylinder.
      double r1 = 0, r2 = 0;
      if (!BuildNumber(node, "radius1Mm", r1) || !BuildNumber(node, "radius2Mm", r2) || r1 < 0 || r2 < 0 ||
          (r1 == 0 && r2 == 0) || r1 == r2) {
        why = QStringLiteral("a cone needs two different radii of 0 mm or more, radius1Mm and radius2Mm");
        return false;
      }
      if (!Positive(node, "heightMm", h, why)) return false;
      out = BRepPrimAPI_MakeCone(r1, r2, h).Shape();
    } else if (kind == QLatin1String("sphere")) {
      if (!Positive(node, "radiusMm", r, why)) return false;
      out = BRepPrimAPI_MakeSphere(r).Shape();
    } else if (kind == QLatin1String("torus")) {
      double tube = 0;
      if (!Positive(node, "radiusMm", r, why) || !Positive(node, "tubeRadiusMm", tube, why)) return false;
      // At a tube radius equal to the radius the ring's hole closes to a point, and beyond it the
      // surface would run through itself.
      if (!(tube < r)) {
        why = QStringLiteral("a torus needs its tube radius below its radius");
        return false;
      }
      out = BRepPrimAPI_MakeTorus(r, tube).Shape();
    } else if (kind == QLatin1String("tube")) {
      double outer = 0, inner = 0;
      if (!Positive(node, "outerRadiusMm", outer, why) || !Positive(node, "innerRadiusMm", inner, why) ||
          !Positive(node, "heightMm", h, why))
        return false;
      // With equal radii the cut would leave nothing, and with a larger inner one it would do the
      // same.
      if (!(inner < outer)) {
        why = QStringLiteral("a tube needs its inner radius below its outer radius");
        return false;
      }
      out = BRepAlgoAPI_Cut(BRepPrimAPI_MakeCylinder(outer, h).Shape(), BRepPrimAPI_MakeCylinder(inner, h).Shape())
                .Shape();
    } else if (kind == QLatin1String("wedge")) {
      gp_XYZ size;
      // A top size that is not a number reads as -1 below and is refused. 0 is allowed: one 0
      // brings the top to a ridge, two bring it to a point.
      const QJsonArray top = node.value(QLatin1String("topSizeMm")).toArray();
      if (!BuildTriple(node.value(QLatin1String("sizeMm")), size) || !(size.X() > 0 && size.Y() > 0 && size.Z() > 0) ||
          top.size() != 2 || !(top.at(0).toDouble(-1) >= 0) || !(top.at(1).toDouble(-1) >= 0)) {
        why = QStringLiteral("a wedge needs three sizes above 0 mm and a top size of two");
        return false;
      }
      // The kernel's wedge rises along its frame's y: that frame's y is our z, its z our -y.
      const double tx = top.at(0).toDouble(), ty = top.at(1).toDouble();
      // The frame's main direction is -y and its x is ours, so its y comes out as our z. Its z
      // runs backwards from y = size.Y() to 0, which is why the origin sits at that far side.
      const gp_Ax2 frame(gp_Pnt(0, size.Y(), 0), -gp::DY(), gp::DX());
      // The sizes go in as x, z, y to suit that frame, and the last four figures centre the top
      // over the base. A base of 40 by 30 with a top of 20 by 10 gives x from 10 to 30 and depth
      // from 10 to 20.
      out = BRepPrimAPI_MakeWedge(frame, size.X(), size.Z(), size.Y(), (size.X() - tx) / 2, (size.Y() - ty) / 2,
                                  (size.X() + tx) / 2, (size.Y() + ty) / 2)
                .Shape();
    } else {
      double sides = 0;
      // The count is read as a double, so the comparison with its floor is what refuses 6.5. The
      // upper limit also keeps the cast to int below in range.
      if (!BuildNumber(node, "sidesCount", sides) || sides < 3 || sides > 64 || sides != std::floor(sides)) {
        why = QStringLiteral("a prism needs a whole sidesCount from 3 to 64");
        return false;
      }
      if (!Positive(node, "circumradiusMm", r, why) || !Positive(node, "heightMm", h, why)) return false;
      BRepBuilderAPI_MakePolygon polygon;
      for (int i = 0; i < int(sides); ++i) {
        // The first corner lies on the x axis and the rest follow at equal angles. Six sides with
        // a circumradius of 10 start at (10, 0) and (5, 8.66), so the prism measures 17.32 across
        // its flats.
        const double a = 2 * M_PI * i / sides;
        polygon.Add(gp_Pnt(r * std::cos(a), r * std::sin(a), 0));
      }
      polygon.Close();
      const TopoDS_Face face = BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
      out = BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, h)).Shape();
    }
    return true;
  }

  // The closed loops of a profile's entities as faces in its plane, each with the number
  // of other loops around it: an even number stands, an odd one is a hole.
  struct Loop {
    // The loop's outline filled in: Extruded sweeps this face, and Loops tests points of smaller
    // loops against it.
    TopoDS_Face face;
    // In mm², without sign; it decides which of two loops can lie around the other.
    double area = 0;
    // 0 for an outermost loop, 1 for a hole in it, 2 for an island in that hole.
    int around = 0;
  };

  // Lines and arcs become loose edges, the edges are joined into wires, and the wires that close
  // become faces; circles skip the joining. An entity that cannot be read and a chain that stays
  // open are left out without a word, so the refusal comes when no closed loop remains at all.
  static bool Loops(const QJsonArray& entities, const BuildFrame& frame, QList<Loop>& loops, QString& why) {
    Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape;
    QList<TopoDS_Wire> wires;
    for (const QJsonValue& value : entities) {
      const QJsonObject entity = value.toObject();
      if (entity.value(QLatin1String("construction")).toBool(false)) continue;
      const QString kind = entity.value(QLatin1String("kind")).toString();
      double a = 0, b = 0, c = 0, d = 0;
      if (kind == QLatin1String("line")) {
        if (!BuildPair(entity.value(QLatin1String("fromMm")), a, b) || !BuildPair(entity.value(QLatin1String("toMm")), c, d))
          continue;
        // Ends this close count as one point, so the line has no length to add, and the kernel
        // makes no edge between coincident points.
        if (std::hypot(c - a, d - b) < kBuildJoinMm) continue;
        edges->Append(BRepBuilderAPI_MakeEdge(frame.At(a, b), frame.At(c, d)).Edge());
      } else if (kind == QLatin1String("circle") || kind == QLatin1String("arc")) {
        const double r = entity.value(QLatin1String("radiusMm")).toDouble(0);
        if (!BuildPair(entity.value(QLatin1String("centreMm")), a, b) || !(r > 0)) continue;
        // Passing u as the x direction makes angle 0 of the circle point along u, which is where
        // fromDeg and toDeg are counted from.
        const gp_Circ circle(gp_Ax2(frame.At(a, b), frame.normal, frame.u), r);
        if (kind == QLatin1String("circle")) {
          // A circle closes on itself and needs no neighbours, so it goes straight to the wires
          // and never enters the joining step.
          wires.append(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire());
          continue;
        }
        // The end angle is raised by whole turns until it lies past the start. From 270 to 90
        // degrees becomes 270 to 450, a half turn through 0, and equal angles become a full turn.
        double from = entity.value(QLatin1String("fromDeg")).toDouble(0) * M_PI / 180;
        double to = entity.value(QLatin1String("toDeg")).toDouble(0) * M_PI / 180;
        while (to <= from) to += 2 * M_PI;
        edges->Append(BRepBuilderAPI_MakeEdge(circle, from, to).Edge());
      }
    }
    if (!edges->IsEmpty()) {
      Handle(TopTools_HSequenceOfShape) joined = new TopTools_HSequenceOfShape;
      // The edges were made one by one and share no vertices, so they are joined by how near their
      // ends lie; asking for shared vertices here would leave them all apart.
      ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, kBuildJoinMm, Standard_False, joined);
      for (int i = 1; i <= joined->Length(); ++i) {
        const TopoDS_Wire wire = TopoDS::Wire(joined->Value(i));
        TopoDS_Vertex first, last;
        // A closed wire gives the same vertex twice, hence a distance of 0. Null vertices mean
        // that the wire has no plain pair of ends, and it is dropped like an open one.
        TopExp::Vertices(wire, first, last);
        if (first.IsNull() || last.IsNull() ||
            BRep_Tool::Pnt(first).Distance(BRep_Tool::Pnt(last)) > kBuildJoinMm)
          continue;
        wires.append(wire);
      }
    }
    for (const TopoDS_Wire& wire : wires) {
      // The last argument makes the face the finite area within the wire, whichever way round its
      // edges run.
      BRepBuilderAPI_MakeFace make(frame.Plane(), wire, Standard_True);
      if (!make.IsDone()) continue;
      Loop loop;
      loop.face = make.Face();
      GProp_GProps props;
      BRepGProp::SurfaceProperties(loop.face, props);
      loop.area = std::fabs(props.Mass());
      // An outline folded flat onto itself has no area and would sweep no volume, so it is dropped
      // before the nesting is counted.
      if (loop.area > 1e-12) loops.append(loop);
    }
    if (loops.isEmpty()) {
      why = QStringLiteral("the sketch holds no closed profile to extrude");
      return false;
    }
    for (Loop& inner : loops) {
      // One vertex of the inner loop stands for the whole of it, which holds as long as the loops
      // do not cross. Concentric circles of radius 10, 6 and 3 get around 0, 1 and 2.
      const gp_Pnt on = BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(TopExp_Explorer(inner.face, TopAbs_EDGE).Current())));
      for (const Loop& outer : loops) {
        // A loop can lie only within a larger one, so smaller and equal loops need no test. The
        // largest loop therefore always ends with around at 0.
        if (&outer == &inner || !(outer.area > inner.area)) continue;
        BRepClass_FaceClassifier classify(outer.face, on, kBuildJoinMm);
        if (classify.State() == TopAbs_IN) ++inner.around;
      }
    }
    return true;
  }

  // The loops run from `from` to `to` mm along the normal: the loops that stand joined,
  // then the holes cut, then the islands inside the holes joined again, and so on.
  static bool Extruded(const QList<Loop>& loops, const BuildFrame& frame, double from, double to, TopoDS_Shape& out,
                       QString& why) {
    // The levels must run from the outside in. For circles of radius 10, 6 and 3 swept over 5 mm,
    // the first is laid down, the second cut and the third joined, leaving (100 - 36 + 9) · π · 5,
    // about 1147 mm³. Cutting after the island was joined would take the island away again.
    int deepest = 0;
    for (const Loop& loop : loops) deepest = std::max(deepest, loop.around);
    out.Nullify();
    for (int level = 0; level <= deepest; ++level) {
      TopTools_ListOfShape tools;
      for (const Loop& loop : loops) {
        if (loop.around != level) continue;
        gp_Trsf lift;
        // The face lies in the sketch plane, so it is first moved to the start of the run and then
        // swept over the difference. From -5 to 5 starts 5 mm below the plane and sweeps 10.
        lift.SetTranslation(gp_Vec(frame.normal) * from);
        const TopoDS_Shape base = BRepBuilderAPI_Transform(loop.face, lift, Standard_True).Shape();
        tools.Append(BRepPrimAPI_MakePrism(base, gp_Vec(frame.normal) * (to - from)).Shape());
      }
      for (const TopoDS_Shape& tool : tools) {
        // The first tool always belongs to level 0, since the largest loop has none around it, so
        // a hole is never taken as the starting body.
        if (out.IsNull()) {
          out = tool;
        } else if (level % 2 == 0) {
          out = BRepAlgoAPI_Fuse(out, tool).Shape();
        } else {
          out = BRepAlgoAPI_Cut(out, tool).Shape();
        }
      }
    }
    if (!BuildHasSolid(out)) {
      why = QStringLiteral("the sketch's profiles leave no solid");
      return false;
    }
    Unify(out);
    return true;
  }

  // Booleans leave seams where two pieces met flush. This merges neighbouring faces on one surface
  // and edges on one curve, so that later nodes and listings see one face or edge instead of
  // fragments. Edge numbers and lengths, by which a rounding may pick its edges, depend on it
  // being done.
  static void Unify(TopoDS_Shape& shape) {
    ShapeUpgrade_UnifySameDomain unify(shape, Standard_True, Standard_True, Standard_False);
    unify.Build();
    if (!unify.Shape().IsNull()) shape = unify.Shape();
  }

  bool Pad(const QJsonObject& node, TopoDS_Shape& out, QString& why) {
    const QJsonValue sketch = node.value(QLatin1String("sketch"));
    // The folder goes along because "sketch" may be the name of a file in it. An empty profile
    // means that nothing could be read, and the type of "sketch" then decides which sentence is
    // given.
    const QJsonObject profile = PartPad::Profile(sketch, folder);
    if (profile.isEmpty()) {
      why = sketch.isString() ? QStringLiteral("the sketch %1 is not a sketch file in the part's folder")
                                    .arg(sketch.toString())
                              : QStringLiteral("the pad has no sketch");
      return false;
    }
    if (node.contains(QLatin1String("upToFace"))) {
      why = QStringLiteral("the stand-in does not build a pad up to a face");
      return false;
    }
    // A taper under a hundredth of a degree either way is built as a straight pad; from there on
    // the pad is refused, not drawn without its taper.
    if (std::fabs(node.value(QLatin1String("taperDeg")).toDouble(0)) >= 0.01) {
      why = QStringLiteral("the stand-in does not build a tapered pad");
      return false;
    }
    double height = 0;
    if (!Positive(node, "heightMm", height, why)) return false;
    double from = 0, to = height;
    // "symmetric" is looked at first and wins over "direction". A height of 10 runs from -5 to 5
    // when symmetric, from -10 to 0 when reversed, and from 0 to 10 otherwise.
    if (node.value(QLatin1String("symmetric")).toBool(false)) {
      from = -height / 2;
      to = height / 2;
    } else if (node.value(QLatin1String("direction")).toString() == QLatin1String("reverse")) {
      from = -height;
      to = 0;
    }
    const BuildFrame frame = BuildFrameOf(profile.value(QLatin1String("plane")));
    QList<Loop> loops;
    return Loops(profile.value(QLatin1String("entities")).toArray(), frame, loops, why) &&
           Extruded(loops, frame, from, to, out, why);
  }

  // A pocket: its sketch's profiles run depthMm into the shape it is cut from ("of"),
  // against the sketch plane's normal (along it when its "direction" is "reverse").
  bool Pocket(const QJsonObject& node, int depth, TopoDS_Shape& out, QString& why) {
    // The shape to cut is built first, so a refusal from within it is reported before anything
    // wrong with the pocket itself.
    TopoDS_Shape of;
    if (!Operand(node, "of", depth, of, why)) return false;
    const QJsonObject profile = PartPad::Profile(node.value(QLatin1String("sketch")), folder);
    if (profile.isEmpty()) {
      why = QStringLiteral("the pocket has no sketch the stand-in can read");
      return false;
    }
    double deep = 0;
    if (!Positive(node, "depthMm", deep, why)) return false;
    const bool along = node.value(QLatin1String("direction")).toString() == QLatin1String("reverse");
    const BuildFrame frame = BuildFrameOf(profile.value(QLatin1String("plane")));
    QList<Loop> loops;
    TopoDS_Shape tool;
    // With depthMm 4 the tool runs from -4 to 0 along the normal, or from 0 to 4 when reversed.
    // Extruded wants from below to, so the sides are swapped and not the sign of the depth.
    if (!Loops(profile.value(QLatin1String("entities")).toArray(), frame, loops, why) ||
        !Extruded(loops, frame, along ? 0 : -deep, along ? deep : 0, tool, why))
      return false;
    out = BRepAlgoAPI_Cut(of, tool).Shape();
    // A tool that swallows the whole shape ends here, with a sentence in place of an empty part.
    if (!BuildHasSolid(out)) {
      why = QStringLiteral("the pocket leaves no solid");
      return false;
    }
    Unify(out);
    return true;
  }

  // A sketch drawn on a face and extruded by the part session's push and pull: its
  // entities in its own plane (XY when it names none), run along the normal, or against
  // it when its "direction" is "reverse".
  static bool Extrude(const QJsonObject& node, TopoDS_Shape& out, QString& why) {
    double depth = 0;
    if (!Positive(node, "depthMm", depth, why)) return false;
    const bool against = node.value(QLatin1String("direction")).toString() == QLatin1String("reverse");
    const BuildFrame frame = BuildFrameOf(node.value(QLatin1String("plane")));
    QList<Loop> loops;
    // The entities stand in the node itself, so no file is read, unlike a pad or pocket with a
    // named sketch. A depth of 8 runs from 0 to 8, or from -8 to 0 when reversed.
    return Loops(node.value(QLatin1String("entities")).toArray(), frame, loops, why) &&
           Extruded(loops, frame, against ? -depth : 0, against ? 0 : depth, out, why);
  }

  // The profile's corners (x, z) turned about the z axis by angleDeg (a whole turn by default).
  static bool Revolve(const QJsonObject& node, TopoDS_Shape& out, QString& why) {
    BRepBuilderAPI_MakePolygon polygon;
    int corners = 0;
    for (const QJsonValue& corner : node.value(QLatin1String("profileMm")).toArray()) {
      double x = 0, z = 0;
      // The corners lie in the xz plane and turn about z. With x below 0 the outline would cross
      // the axis and sweep through itself; x = 0 is allowed and lets the solid reach the axis.
      if (!BuildPair(corner, x, z) || x < 0) {
        why = QStringLiteral("a revolve's profile is corners (x, z) with x of 0 mm or more");
        return false;
      }
      polygon.Add(gp_Pnt(x, 0, z));
      ++corners;
    }
    if (corners < 3) {
      why = QStringLiteral("a revolve's profile needs three corners or more");
      return false;
    }
    // Joins the last corner to the first, so the spec need not repeat the first one.
    polygon.Close();
    BRepBuilderAPI_MakeFace face(polygon.Wire(), Standard_True);
    if (!face.IsDone()) {
      why = QStringLiteral("a revolve's profile is not one flat closed outline");
      return false;
    }
    // A missing angleDeg, or one that is not a number, means 360. Corners (5, 0), (10, 0), (10, 3)
    // and (5, 3) then give a ring of π · (100 - 25) · 3, about 707 mm³.
    const double angle = node.value(QLatin1String("angleDeg")).toDouble(360);
    if (!(angle > 0 && angle <= 360)) {
      why = QStringLiteral("a revolve turns by more than 0 and at most 360 degrees");
      return false;
    }
    out = BRepPrimAPI_MakeRevol(face.Face(), gp::OZ(), angle * M_PI / 180).Shape();
    return true;
  }

  // The operands come as a list in "of" or as a pair in "a" and "b", and are worked through from
  // left to right on a running result. For "cut" the order matters: the first shape loses each
  // later one. For "xor" with three shapes, what stays is the space inside an odd number of them.
  bool Boolean(const QString& kind, const QJsonObject& node, int depth, TopoDS_Shape& out, QString& why) {
    QList<TopoDS_Shape> shapes;
    if (node.value(QLatin1String("of")).isArray()) {
      for (const QJsonValue& each : node.value(QLatin1String("of")).toArray()) {
        TopoDS_Shape shape;
        // The type is tested before Node runs, because toObject would turn a stray number or text
        // into an empty node and the sentence would speak of a missing kind.
        if (!each.isObject() || !Node(each.toObject(), depth + 1, shape, why)) {
          if (!each.isObject()) why = QStringLiteral("the %1 lists something that is not a shape").arg(kind);
          return false;
        }
        shapes.append(shape);
      }
    } else {
      TopoDS_Shape a, b;
      if (!Operand(node, "a", depth, a, why) || !Operand(node, "b", depth, b, why)) return false;
      shapes = {a, b};
    }
    // The pair form always brings two shapes, so this catches a list that is empty or holds a
    // single one.
    if (shapes.size() < 2) {
      why = QStringLiteral("the %1 needs two shapes").arg(kind);
      return false;
    }
    out = shapes.first();
    for (qsizetype i = 1; i < shapes.size(); ++i) {
      if (kind == QLatin1String("cut")) {
        BRepAlgoAPI_Cut cut(out, shapes[i]);
        out = cut.Shape();
      } else if (kind == QLatin1String("common")) {
        BRepAlgoAPI_Common common(out, shapes[i]);
        out = common.Shape();
      } else if (kind == QLatin1String("xor")) {
        // Where one is and the other is not: each less the other, joined.
        const TopoDS_Shape first = BRepAlgoAPI_Cut(out, shapes[i]).Shape();
        // Both differences are taken from the old out, which may be overwritten only once the
        // second one exists.
        const TopoDS_Shape second = BRepAlgoAPI_Cut(shapes[i], out).Shape();
        out = BRepAlgoAPI_Fuse(first, second).Shape();
      } else if (kind == QLatin1String("compound")) {
        // The bodies kept apart, each its own solid.
        TopoDS_Compound both;
        BRep_Builder builder;
        builder.MakeCompound(both);
        builder.Add(both, out);
        builder.Add(both, shapes[i]);
        out = both;
      } else {
        BRepAlgoAPI_Fuse fuse(out, shapes[i]);
        out = fuse.Shape();
      }
    }
    if (!BuildHasSolid(out)) {
      why = QStringLiteral("the %1 leaves no solid").arg(kind);
      return false;
    }
    // A compound is left as built, so that bodies that touch keep their own faces.
    if (kind != QLatin1String("compound")) Unify(out);
    return true;
  }

  // The edges a rounding names, each by its token (its figures, or its number at the
  // end), by "EdgeN", or all edges whose length lies between minEdgeMm and maxEdgeMm.
  static bool NamedEdges(const QJsonObject& node, const TopoDS_Shape& of, QList<TopoDS_Edge>& edges, QString& why) {
    // The map holds an edge once even though two faces share it, and counts from 1. That position
    // is the number meant by "EdgeN" and by a bare number in "edges".
    TopTools_IndexedMapOfShape all;
    TopExp::MapShapes(of, TopAbs_EDGE, all);
    double low = 0, high = 0;
    // The length range applies when there is no "edges" key and both limits can be read. Both
    // limits belong to the range: with 5 and 20, an edge of 20 mm is taken and one of 20.5 is not.
    if (!node.contains(QLatin1String("edges")) && BuildNumber(node, "minEdgeMm", low) &&
        BuildNumber(node, "maxEdgeMm", high)) {
      for (int i = 1; i <= all.Extent(); ++i) {
        const double length = OcctShapes::Described(all(i), QStringLiteral("edge"), i).value("sizeMm").toDouble();
        if (length >= low && length <= high) edges.append(TopoDS::Edge(all(i)));
      }
    } else {
      // All edges are described once up front, so several names can be looked up without measuring
      // the shape again for each.
      QList<QJsonObject> described;
      for (int i = 1; i <= all.Extent(); ++i) described.append(OcctShapes::Described(all(i), QStringLiteral("edge"), i));
      for (const QJsonValue& name : node.value(QLatin1String("edges")).toArray()) {
        // An edge named by its number alone.
        if (name.isDouble()) {
          const int index = name.toInt();
          // A number such as 2.5 reads as index 0 and is refused by the first test; the last one
          // keeps index and number the same.
          if (index < 1 || index > all.Extent() || double(index) != name.toDouble()) {
            why = QStringLiteral("the part has no edge %1").arg(name.toDouble());
            return false;
          }
          edges.append(TopoDS::Edge(all(index)));
          continue;
        }
        // Three readings are tried in turn, and the first that fits wins: the exact token, the
        // token without its closing number, then "EdgeN". The exact token must come first, since
        // two edges can share their figures and then the number alone tells them apart.
        const QString asked = name.toString();
        int found = 0;
        for (int i = 0; i < described.size() && !found; ++i)
          if (described[i].value("token").toString() == asked) found = i + 1;
        // The same edge with another number: its figures match.
        const QString figures = asked.section(QLatin1Char(':'), 0, 5);
        for (int i = 0; i < described.size() && !found && asked.count(QLatin1Char(':')) == 6; ++i)
          if (described[i].value("token").toString().section(QLatin1Char(':'), 0, 5) == figures) found = i + 1;
        static const QRegularExpression numbered(QStringLiteral("^[Ee]dge([0-9]+)$"));
        const QRegularExpressionMatch match = numbered.match(asked);
        // "Edge0" and a number too large for an int both give 0 here, which is the value for not
        // found, so they are refused below.
        if (!found && match.hasMatch() && match.captured(1).toInt() <= all.Extent()) found = match.captured(1).toInt();
        if (!found) {
          why = QStringLiteral("the part has no edge %1").arg(asked);
          return false;
        }
        edges.append(TopoDS::Edge(all(found)));
      }
    }
    if (edges.isEmpty()) {
      why = QStringLiteral("the %1 names no edge of its shape").arg(node.value(QLatin1String("kind")).toString());
      return false;
    }
    return true;
  }

  // The edges are picked from the map of this same operand, as the kernel rounds only edges that
  // belong to the shape it was given. Nothing can be read from the maker before IsDone, because
  // asking an unfinished one for its shape throws.
  bool Rounding(const QString& kind, const QJsonObject& node, int depth, TopoDS_Shape& out, QString& why) {
    TopoDS_Shape of;
    if (!Operand(node, "of", depth, of, why)) return false;
    const bool fillet = kind == QLatin1String("fillet");
    double size = 0;
    if (!Positive(node, fillet ? "radiusMm" : "distanceMm", size, why)) return false;
    QList<TopoDS_Edge> edges;
    if (!NamedEdges(node, of, edges, why)) return false;
    if (fillet) {
      BRepFilletAPI_MakeFillet make(of);
      double second = 0;
      // With a usable radius2Mm the rounding runs from radiusMm at one end of each edge to
      // radius2Mm at the other. A missing second radius, or one of 0 or less, means the same
      // radius all along.
      const bool varying = BuildNumber(node, "radius2Mm", second) && second > 0;
      for (const TopoDS_Edge& edge : edges) varying ? make.Add(size, second, edge) : make.Add(size, edge);
      make.Build();
      if (!make.IsDone()) {
        why = QStringLiteral("a fillet of %1 mm cannot round those edges").arg(size);
        return false;
      }
      out = make.Shape();
    } else {
      BRepFilletAPI_MakeChamfer make(of);
      // A single distance sets the cut back equally on both faces that meet at the edge.
      for (const TopoDS_Edge& edge : edges) make.Add(size, edge);
      make.Build();
      if (!make.IsDone()) {
        why = QStringLiteral("a chamfer of %1 mm cannot cut those edges").arg(size);
        return false;
      }
      out = make.Shape();
    }
    return true;
  }

  bool Mirror(const QJsonObject& node, int depth, TopoDS_Shape& out, QString& why) {
    TopoDS_Shape of;
    if (!Operand(node, "of", depth, of, why)) return false;
    const QJsonValue plane = node.value(QLatin1String("plane"));
    // A plane that is missing is refused here, since a mirror has no sensible default, whereas
    // Extrude lets its frame fall back to XY.
    if (!plane.isString() && !plane.isObject()) {
      why = QStringLiteral("a mirror needs its plane");
      return false;
    }
    const BuildFrame frame = BuildFrameOf(plane);
    gp_Trsf mirror;
    // The gp_Ax2 form reflects across the plane through the origin with that normal; the gp_Ax1
    // form would give a half turn about a line. With the normal along x, (3, 1, 0) goes to (-3, 1,
    // 0). The result is the reflection alone, so a symmetric part needs a fuse with the original.
    mirror.SetMirror(gp_Ax2(frame.origin, frame.normal));
    out = BRepBuilderAPI_Transform(of, mirror, Standard_True).Shape();
    return true;
  }

  bool Shell(const QJsonObject& node, int depth, TopoDS_Shape& out, QString& why) {
    TopoDS_Shape of;
    if (!Operand(node, "of", depth, of, why)) return false;
    double thickness = 1;
    // An absent thickness means 1 mm, but one that is given and unusable is refused and not
    // replaced by that default.
    if (node.contains(QLatin1String("thicknessMm")) && !Positive(node, "thicknessMm", thickness, why)) return false;
    TopTools_ListOfShape open;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(of, TopAbs_FACE, faces);
    for (const QJsonValue& name : node.value(QLatin1String("faces")).toArray()) {
      int found = 0;
      // Faces are matched by their whole token alone, with no second try by figures or number as
      // edges have. What is collected are the operand's own faces, which the kernel needs to know
      // where to open the shell.
      for (int i = 1; i <= faces.Extent() && !found; ++i)
        if (OcctShapes::Described(faces(i), QStringLiteral("face"), i).value("token").toString() == name.toString())
          found = i;
      if (!found) {
        why = QStringLiteral("the part has no face %1").arg(name.toString());
        return false;
      }
      open.Append(faces(found));
    }
    BRepOffsetAPI_MakeThickSolid make;
    // The minus sign lays the wall inwards, so the outer measures stay: a 40 mm box with a 2 mm
    // wall is 36 mm wide inside.
    make.MakeThickSolidByJoin(of, open, -thickness, 1e-6);
    if (!make.IsDone() || !BuildHasSolid(make.Shape())) {
      why = QStringLiteral("a shell of %1 mm cannot be made of this shape").arg(thickness);
      return false;
    }
    out = make.Shape();
    return true;
  }

  // A drilled hole of the thread's clearance or tap drill at pointMm, into the face it
  // names (a role such as "top", or a face token whose axis is its normal; the top when
  // it names none), through the part or depthMm deep.
  bool Hole(const QJsonObject& node, int depth, TopoDS_Shape& out, QString& why) {
    TopoDS_Shape of;
    if (!Operand(node, "of", depth, of, why)) return false;
    if (node.contains(QLatin1String("counterboreMm")) || node.contains(QLatin1String("countersinkMm"))) {
      why = QStringLiteral("the stand-in does not build counterbores or countersinks");
      return false;
    }
    // Diameters in mm, the clearance drill first and the tap drill second. M6 gives 6.6, or 5.0
    // when "fit" is "tap"; a "fit" of something else also takes the clearance drill.
    static const QHash<QString, std::pair<double, double>> drills{
        {QStringLiteral("M3"), {3.4, 2.5}}, {QStringLiteral("M4"), {4.5, 3.3}}, {QStringLiteral("M5"), {5.5, 4.2}},
        {QStringLiteral("M6"), {6.6, 5.0}}, {QStringLiteral("M8"), {9.0, 6.8}}, {QStringLiteral("1/4-20 UNC"), {6.8, 5.1}}};
    const QString thread = node.value(QLatin1String("thread")).toString();
    if (!drills.contains(thread)) {
      why = QStringLiteral("the stand-in has no drill for the thread %1").arg(thread);
      return false;
    }
    const bool tap = node.value(QLatin1String("fit")).toString() == QLatin1String("tap");
    const double diameter = tap ? drills.value(thread).second : drills.value(thread).first;
    gp_XYZ point;
    if (!BuildTriple(node.value(QLatin1String("pointMm")), point)) {
      why = QStringLiteral("a hole needs its pointMm");
      return false;
    }
    // +z stays in force unless a role or a readable token replaces it below.
    gp_XYZ normal(0, 0, 1);
    const QString face = node.value(QLatin1String("face")).toString();
    static const QHash<QString, gp_XYZ> roles{{"top", {0, 0, 1}},  {"bottom", {0, 0, -1}}, {"+z", {0, 0, 1}},
                                              {"-z", {0, 0, -1}},  {"+x", {1, 0, 0}},      {"-x", {-1, 0, 0}},
                                              {"+y", {0, 1, 0}},   {"-y", {0, -1, 0}}};
    if (roles.contains(face)) {
      normal = roles.value(face);
    } else if (face.count(QLatin1Char(':')) == 6) {
      double three[3];
      // The fifth field of a face token holds three figures parted by commas. Reading stops at the
      // first that is not a number, and a vector of no length is passed over, since it could not
      // be normalised.
      const QStringList axis = face.section(QLatin1Char(':'), 4, 4).split(QLatin1Char(','));
      bool read = axis.size() == 3;
      for (int i = 0; read && i < 3; ++i) three[i] = axis[i].toDouble(&read);
      if (read && gp_XYZ(three[0], three[1], three[2]).Modulus() > 1e-9) normal.SetCoord(three[0], three[1], three[2]);
    }
    // The start point below is set off by a multiple of this vector, so it must have length 1 for
    // the offset to be in mm.
    normal.Normalize();
    Bnd_Box box;
    BRepBndLib::Add(of, box);
    // Twice the diagonal of the bounding box and 2 mm more is longer than the way through the part
    // in every direction. A box of 20 by 30 by 60 has a diagonal of 70, so the drill is about 142
    // long.
    const double through = std::sqrt(box.SquareExtent()) * 2 + 2;
    double deep = through;
    if (node.contains(QLatin1String("depthMm")) && !Positive(node, "depthMm", deep, why)) return false;
    // The drill starts a little above the face so that its end does not lie on it.
    const gp_Pnt start(point + normal * 1.0);
    // The drill runs against the outward normal, and the extra 1.0 makes up for the raised start:
    // depthMm 5 goes from 1 mm above the point to 5 mm below it.
    const TopoDS_Shape drill =
        BRepPrimAPI_MakeCylinder(gp_Ax2(start, gp_Dir(normal.Reversed())), diameter / 2, deep + 1.0).Shape();
    out = BRepAlgoAPI_Cut(of, drill).Shape();
    // A drill that meets no material leaves the part as it was and raises no failure, so an
    // unchanged volume is what tells a miss.
    if (!BuildHasSolid(out) || std::fabs(BuildVolume(out) - BuildVolume(of)) < 1e-9) {
      why = QStringLiteral("the hole at %1, %2, %3 mm misses the part").arg(point.X()).arg(point.Y()).arg(point.Z());
      return false;
    }
    return true;
  }

  // count copies of a shape joined: each stepMm further along, or each stepDeg further
  // about the axis through aboutMm (the origin unless given), or spread evenly over
  // angleDeg (a whole turn by default).
  bool Pattern(const QJsonObject& node, int depth, TopoDS_Shape& out, QString& why) {
    TopoDS_Shape of;
    if (!Operand(node, "of", depth, of, why)) return false;
    double count = 0;
    // A count of 1 is allowed and gives the shape itself. The upper limit bounds the work, as each
    // further copy costs one fuse.
    if (!BuildNumber(node, "count", count) || count < 1 || count > 1000 || count != std::floor(count)) {
      why = QStringLiteral("a pattern needs a whole count from 1 to 1000");
      return false;
    }
    gp_XYZ step, axis, about(0, 0, 0);
    // A readable stepMm makes the pattern straight, and an axis beside it is then ignored. The
    // axis must have some length, because gp_Dir below throws on a zero vector.
    const bool linear = BuildTriple(node.value(QLatin1String("stepMm")), step);
    if (!linear && (!BuildTriple(node.value(QLatin1String("axis")), axis) || axis.Modulus() < 1e-12)) {
      why = QStringLiteral("a pattern needs stepMm, or an axis to turn about");
      return false;
    }
    if (node.contains(QLatin1String("aboutMm")) && !BuildTriple(node.value(QLatin1String("aboutMm")), about)) {
      why = QStringLiteral("aboutMm is not three numbers in mm");
      return false;
    }
    double turn = 0;
    if (!linear && !BuildNumber(node, "stepDeg", turn)) {
      // A whole turn is divided by count, since a copy at 360 degrees would fall on the first: 6
      // copies stand 60 apart. A part turn is divided by count - 1 so that the last copy sits at
      // its end: 4 copies over 90 stand at 0, 30, 60 and 90. A count of 1 would divide by 0 and
      // gets 0.
      const double spread = node.value(QLatin1String("angleDeg")).toDouble(360);
      turn = spread >= 360 ? 360 / count : (count > 1 ? spread / (count - 1) : 0);
    }
    out = of;
    // The original is copy 0, so the loop starts at 1. Each copy is moved from the original by i
    // steps and not from the copy before it, so rounding errors do not add up along the row.
    for (int i = 1; i < int(count); ++i) {
      gp_Trsf move;
      if (linear)
        move.SetTranslation(gp_Vec(step * i));
      else
        move.SetRotation(gp_Ax1(gp_Pnt(about), gp_Dir(axis)), turn * i * M_PI / 180);
      out = BRepAlgoAPI_Fuse(out, BRepBuilderAPI_Transform(of, move, Standard_True).Shape()).Shape();
    }
    if (!BuildHasSolid(out)) {
      why = QStringLiteral("the pattern leaves no solid");
      return false;
    }
    Unify(out);
    return true;
  }

  // A STEP file in the part's folder: read by the kernel, or, for the stand-in's own
  // described files, the boxes they describe.
  bool Step(const QJsonObject& node, TopoDS_Shape& out, QString& why) {
    const QString file = node.value(QLatin1String("file")).toString();
    const QString path = folder.filePath(file);
    // An empty name has its own test, because the path would then be the folder itself and the
    // sentence should still name the file.
    if (file.isEmpty() || !QFileInfo(path).isFile()) {
      why = QStringLiteral("the STEP file %1 is not in the part's folder").arg(file);
      return false;
    }
    OcctShapes::Quiet();
    STEPControl_Reader reader;
    // A file may be read and transferred and yet hold just surfaces or curves. All three tests
    // must pass, or the described boxes are tried before the file is refused.
    if (reader.ReadFile(QFile::encodeName(path).constData()) == IFSelect_RetDone && reader.TransferRoots() > 0) {
      out = reader.OneShape();
      if (BuildHasSolid(out)) return true;
    }
    const QList<DescribedBoxes::Box> boxes = DescribedBoxes::OfFile(path);
    if (boxes.isEmpty()) {
      why = QStringLiteral("%1 holds no solid the Kesk stand-in engine can read").arg(file);
      return false;
    }
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
    for (const DescribedBoxes::Box& each : boxes)
      builder.Add(compound, BRepPrimAPI_MakeBox(gp_Pnt(each.lo[0], each.lo[1], each.lo[2]), each.size[0],
                                                each.size[1], each.size[2])
                                .Shape());
    // A single box is handed on as a bare solid. Several stay separate bodies in a compound and
    // are not fused, even where they touch.
    out = boxes.size() == 1 ? TopoDS_Shape(TopExp_Explorer(compound, TopAbs_SOLID).Current()) : TopoDS_Shape(compound);
    return true;
  }

  // Relative names in "sketch" and "file" are looked up here, so the same tree can give another
  // shape in another folder.
  const QDir folder;
};

// The solid tree with each text "$name" that names one of the spec's parameters (a
// number, or an object with a number "value") replaced by its number.
QJsonValue BuildWithParameters(const QJsonValue& value, const QJsonObject& parameters) {
  // With parameters holding w as 20 or as an object with value 20, sizeMm ["$w", 10, 5] becomes
  // [20, 10, 5]. The text after the sign must be the whole name, so "$w+1" looks for a parameter
  // called "w+1". An unknown name stays as text and is refused later by the maker that wants a
  // number there.
  if (parameters.isEmpty()) return value;
  if (value.isString() && value.toString().startsWith(QLatin1Char('$'))) {
    const QJsonValue named = parameters.value(value.toString().mid(1));
    const QJsonValue number = named.isObject() ? named.toObject().value(QLatin1String("value")) : named;
    return number.isDouble() ? number : value;
  }
  if (value.isArray()) {
    QJsonArray out;
    for (const QJsonValue& each : value.toArray()) out.append(BuildWithParameters(each, parameters));
    return out;
  }
  if (value.isObject()) {
    QJsonObject out = value.toObject();
    // Keys stay as they are and just the values are replaced, so the object can be changed while
    // it is walked.
    for (auto it = out.begin(); it != out.end(); ++it) it.value() = BuildWithParameters(it.value(), parameters);
    return out;
  }
  return value;
}

// The last builds, newest first: the session answers several requests on one spec.
struct BuildKept {
  // The folder's absolute path and the solid after its parameters are filled in, as Build puts
  // them together.
  QByteArray key;
  OcctPart::Model model;
  // Refusals are kept as well, so asking again about a spec that cannot be built gives the same
  // sentence without another try.
  QString why;
  bool built = false;
};

// The list is made at the first call and lives as long as the program. Build reads and changes it
// without a lock, so calls to Build must not overlap on two threads.
std::deque<BuildKept>& BuildCache() {
  static std::deque<BuildKept> kept;
  return kept;
}

}  // namespace

namespace OcctPart {

bool Build(const QJsonObject& spec, const QDir& folder, Model& model, QString& why) {
  // The model is emptied first, so a refused build never leaves the caller with the shape of an
  // earlier one.
  model = Model();
  const QJsonObject solid =
      BuildWithParameters(spec.value(QLatin1String("solid")), spec.value(QLatin1String("parameters")).toObject())
          .toObject();
  if (solid.isEmpty()) return true;
  // The key is made from the filled-in solid, so a changed parameter gives a new key, while a
  // change elsewhere in the spec, outside the solid, still finds the kept build. The folder is
  // part of it because names in the tree are read relative to it.
  const QByteArray key = folder.absolutePath().toUtf8() + '\n' + QJsonDocument(solid).toJson(QJsonDocument::Compact);
  // A hit is not moved to the front, so the builds leave in the order they were made, however
  // often they are asked for.
  for (const BuildKept& kept : BuildCache()) {
    if (kept.key != key) continue;
    model = kept.model;
    why = kept.why;
    return kept.built;
  }
  OcctShapes::Quiet();
  TopoDS_Shape shape;
  BuildKept kept;
  kept.key = key;
  kept.built = Builder(folder).Node(solid, 0, shape, kept.why);
  // Some makers, such as the mirror and the roundings, do not look for a solid themselves, so the
  // finished tree is tested once more here.
  if (kept.built && !BuildHasSolid(shape)) {
    kept.built = false;
    kept.why = QStringLiteral("the spec's solid leaves no solid");
  }
  if (kept.built) kept.model.held = OcctShapes::Hold(shape);
  // A sketch or STEP file read by name may change under the same spec: a build that
  // read one is not kept.
  if (!key.contains(".sketch.json") && !key.contains("\"kind\":\"step\"")) {
    BuildCache().push_front(kept);
    // At most four builds stay, and the oldest goes when a fifth comes in, which bounds the memory
    // that the shapes take.
    if (BuildCache().size() > 4) BuildCache().pop_back();
  }
  model = kept.model;
  why = kept.why;
  return kept.built;
}

}  // namespace OcctPart
