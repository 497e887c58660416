// What the stand-in says of a shape Open CASCADE built: its measured facts, its faces,
// edges and vertices with their tokens, the nearest points between two of them, its
// tessellation as STL and its STEP file.

#include "OcctShapes.h"

#include <APIHeaderSection_MakeHeader.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_UniformAbscissa.hxx>
#include <GProp_GProps.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <STEPControl_Writer.hxx>
#include <ShapeAnalysis_Shell.hxx>
#include <Standard_Version.hxx>
#include <StepBasic_Product.hxx>
#include <StepData_StepModel.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>
#include <gp_Sphere.hxx>
#include <gp_Torus.hxx>

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Figure has already cut the value to twelve digits, so the shortest text that reads back the same
// has no noise in it: 25.000000000000004 becomes "25".
QString MeasureNumber(double v) {
  return QString::number(OcctShapes::Figure(v), 'g', QLocale::FloatingPointShortest);
}

// Written without spaces or colons, as in "10,0,2.5", so that a point stays one field of the
// colon-separated token.
QString MeasureThree(const gp_XYZ& p) {
  return QStringLiteral("%1,%2,%3").arg(MeasureNumber(p.X()), MeasureNumber(p.Y()), MeasureNumber(p.Z()));
}

QJsonArray MeasureArray(const gp_XYZ& p) {
  return QJsonArray{OcctShapes::Figure(p.X()), OcctShapes::Figure(p.Y()), OcctShapes::Figure(p.Z())};
}

// These names become the second field of a face's token and its "geometry", so changing one
// changes the tokens of such faces.
QString SurfaceName(GeomAbs_SurfaceType type) {
  switch (type) {
    case GeomAbs_Plane: return QStringLiteral("Plane");
    case GeomAbs_Cylinder: return QStringLiteral("Cylinder");
    case GeomAbs_Cone: return QStringLiteral("Cone");
    case GeomAbs_Sphere: return QStringLiteral("Sphere");
    case GeomAbs_Torus: return QStringLiteral("Torus");
    case GeomAbs_BezierSurface: return QStringLiteral("BezierSurface");
    case GeomAbs_BSplineSurface: return QStringLiteral("BSplineSurface");
    case GeomAbs_SurfaceOfRevolution: return QStringLiteral("SurfaceOfRevolution");
    case GeomAbs_SurfaceOfExtrusion: return QStringLiteral("SurfaceOfExtrusion");
    case GeomAbs_OffsetSurface: return QStringLiteral("OffsetSurface");
    default: return QStringLiteral("OtherSurface");
  }
}

QString CurveName(GeomAbs_CurveType type) {
  switch (type) {
    case GeomAbs_Line: return QStringLiteral("Line");
    case GeomAbs_Circle: return QStringLiteral("Circle");
    case GeomAbs_Ellipse: return QStringLiteral("Ellipse");
    case GeomAbs_Hyperbola: return QStringLiteral("Hyperbola");
    case GeomAbs_Parabola: return QStringLiteral("Parabola");
    case GeomAbs_BezierCurve: return QStringLiteral("BezierCurve");
    case GeomAbs_BSplineCurve: return QStringLiteral("BSplineCurve");
    case GeomAbs_OffsetCurve: return QStringLiteral("OffsetCurve");
    default: return QStringLiteral("OtherCurve");
  }
}

// A model can hold a shape and still no solid, for instance a lone face. Measured, Mass and Cut
// ask this, while the listing and the bounds need only a shape.
bool MeasureSolid(const OcctPart::Model& model) {
  return !model.IsNull() && model.held->solids.Extent() > 0;
}


// The tessellation the STL and the mesh give, fine enough that a hole's rim reads round
// at the size the part fills the view; a shape meshed so already is left as it is.
void MeasureTessellate(const OcctPart::Model& model) {
  // The allowed deviation follows the size of the part: a diagonal of 100 mm gives 0.05 mm, and
  // one of 1 mm would give 0.0005 and is held at 0.001. The 0.2 is the angle in radians between
  // neighbouring segments, which makes about 32 of them around a full circle. The triangles are
  // stored in the shape itself, where Mesh, Stl and MeasureEdgeAsDrawn read them afterwards.
  std::array<double, 3> low{}, size{};
  OcctPart::Bounds(model, low, size);
  const double diagonal = std::sqrt(size[0] * size[0] + size[1] * size[1] + size[2] * size[2]);
  BRepMesh_IncrementalMesh mesh(model.held->shape, std::max(0.001, diagonal * 0.0005), Standard_False, 0.2,
                                Standard_False);
}

// The points a curved edge runs through in the tessellation the STL is written from. The
// window finds each drawn segment of a rim on its edge by these points: points taken
// evenly along the curve lie off the drawn chords by more than its reach, so only a few
// segments of a hole's rim were found, and those lit alone as a short edge.
QJsonArray MeasureEdgeAsDrawn(const TopoDS_Edge& edge, const TopTools_IndexedDataMapOfShapeListOfShape& facesOf) {
  // An edge that bounds no face has no drawn chords. The empty array tells Listed to keep the
  // evenly spaced points.
  const TopTools_ListOfShape* around = facesOf.Seek(edge);
  if (!around) return {};
  for (const TopoDS_Shape& shape : *around) {
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(TopoDS::Face(shape), location);
    if (triangulation.IsNull()) continue;
    // The polygon holds no coordinates, only node numbers into this one face's triangulation, so
    // both have to come from the same face and location. The first face that has them is enough.
    const Handle(Poly_PolygonOnTriangulation)& polygon =
        BRep_Tool::PolygonOnTriangulation(edge, triangulation, location);
    if (polygon.IsNull() || polygon->NbNodes() < 2) continue;
    // Nodes are stored in the face's own frame; without its location the points of a moved face
    // would lie where it was before the move.
    const gp_Trsf place = location.Transformation();
    QJsonArray points;
    for (int i = 1; i <= polygon->NbNodes(); ++i)
      points.append(MeasureArray(triangulation->Node(polygon->Node(i)).Transformed(place).XYZ()));
    return points;
  }
  return {};
}

// Moves a whole scratch file over the path in one step, once its bytes are on the disk:
// a program killed or a machine lost meanwhile leaves the old file or the new one,
// never neither and never an empty one.
bool MeasureMoveWhollyOver(const QString& scratch, const QString& path) {
  const QByteArray from = QFile::encodeName(scratch);
  // The writers have closed the file by now, so it is opened again just to have a descriptor to
  // flush. Reading rights are enough for that.
  const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The flush has to come before the rename. The other way round, the new name could reach the
  // disk ahead of the bytes, and a power loss would leave an empty file under it.
  const bool flushed = ::fsync(fd) == 0;
  ::close(fd);
  // A rename replaces its target in one step only within one file system, which is why the callers
  // put the scratch file in the target's own folder. When the flush fails the rename is not tried,
  // and the caller removes the scratch file.
  return flushed && ::rename(from.constData(), QFile::encodeName(path).constData()) == 0;
}

}  // namespace

namespace OcctShapes {

// Rounds to twelve significant digits, so that the last bits of a computation do not show in
// listings and tokens: 0.1 + 0.2 gives 0.3. What lies within 1e-10 of zero becomes a plain 0,
// which also removes a negative zero, and so do infinities and NaN, which JSON cannot hold.
double Figure(double value) {
  if (!std::isfinite(value) || std::fabs(value) < 1e-10) return 0;
  return QString::number(value, 'g', 12).toDouble();
}

// Takes the stream printers off the kernel's default messenger, so that its progress lines do not
// mix with the program's own output. The messenger is shared by the whole process, so once is
// enough and later calls return at once.
void Quiet() {
  static bool done = false;
  if (done) return;
  done = true;
  const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
  messenger->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
}

// The maps number subshapes from 1 in the order they are met, and a subshape shared by several
// others is entered once: a box gives 6 faces, 12 edges and 8 vertices, although each edge is met
// from two faces. These numbers are the indices in Listed, in the tokens and in Distance, so they
// hold for this one shape.
std::shared_ptr<const OcctPart::Model::Held> Hold(const TopoDS_Shape& shape) {
  auto held = std::make_shared<OcctPart::Model::Held>();
  held->shape = shape;
  TopExp::MapShapes(shape, TopAbs_SOLID, held->solids);
  TopExp::MapShapes(shape, TopAbs_FACE, held->faces);
  TopExp::MapShapes(shape, TopAbs_EDGE, held->edges);
  TopExp::MapShapes(shape, TopAbs_VERTEX, held->vertices);
  return held;
}

// Gathers the facts by kind first and builds the token and the JSON from them at the end, so both
// carry the same rounded figures. The kind has to fit the subshape, since it decides the cast;
// whatever is neither "face" nor "edge" is taken as a vertex.
QJsonObject Described(const TopoDS_Shape& subshape, const QString& kind, int index) {
  QString geometry;
  // The area in mm2 for a face, the length in mm for an edge, and 0 for a vertex, all given under
  // the one key "sizeMm".
  double size = 0;
  gp_XYZ centre;
  bool hasAxis = false;
  gp_XYZ axis;
  // Negative means that there is no radius: the token then holds "-" in that field and "radiusMm"
  // is left out.
  double radius = -1;
  QJsonObject more;
  if (kind == QLatin1String("face")) {
    const TopoDS_Face& face = TopoDS::Face(subshape);
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    size = props.Mass();
    centre = props.CentreOfMass().XYZ();
    const BRepAdaptor_Surface surface(face);
    geometry = SurfaceName(surface.GetType());
    switch (surface.GetType()) {
      case GeomAbs_Plane: {
        // The normal out of the solid: the plane's own, turned with a reversed face.
        gp_Dir normal = surface.Plane().Axis().Direction();
        // A plane carries one normal whichever side the material is on. If the bottom of a box
        // lies on a plane that points up and the face is reversed, 0,0,1 becomes 0,0,-1.
        if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
        axis = normal.XYZ();
        hasAxis = true;
        break;
      }
      case GeomAbs_Cylinder:
        // The axis of a round face is that of its surface and is not turned with a reversed face,
        // so it does not tell a hole from a boss.
        axis = surface.Cylinder().Axis().Direction().XYZ();
        radius = surface.Cylinder().Radius();
        hasAxis = true;
        break;
      case GeomAbs_Cone:
        axis = surface.Cone().Axis().Direction().XYZ();
        // The radius in the cone's reference plane, which need not be the radius of either rim of
        // the face.
        radius = surface.Cone().RefRadius();
        hasAxis = true;
        break;
      case GeomAbs_Sphere:
        axis = surface.Sphere().Position().Direction().XYZ();
        radius = surface.Sphere().Radius();
        hasAxis = true;
        break;
      case GeomAbs_Torus:
        axis = surface.Torus().Axis().Direction().XYZ();
        // Only the larger radius, from the axis to the middle of the tube, is listed.
        radius = surface.Torus().MajorRadius();
        hasAxis = true;
        break;
      default:
        break;
    }
  } else if (kind == QLatin1String("edge")) {
    const TopoDS_Edge& edge = TopoDS::Edge(subshape);
    GProp_GProps props;
    BRepGProp::LinearProperties(edge, props);
    size = props.Mass();
    centre = props.CentreOfMass().XYZ();
    // The edge at a cone's tip or a sphere's pole has no curve in space, so this has to be asked
    // before the curve is read. Such an edge gets a name and no axis, radius or points.
    if (BRep_Tool::Degenerated(edge)) {
      geometry = QStringLiteral("Degenerate");
    } else {
      const BRepAdaptor_Curve curve(edge);
      geometry = CurveName(curve.GetType());
      if (curve.GetType() == GeomAbs_Line) {
        axis = curve.Line().Direction().XYZ();
        hasAxis = true;
      } else {
        if (curve.GetType() == GeomAbs_Circle) {
          const gp_Circ circle = curve.Circle();
          axis = circle.Axis().Direction().XYZ();
          hasAxis = true;
          radius = circle.Radius();
          more.insert(QStringLiteral("curveCentreMm"), MeasureArray(circle.Location().XYZ()));
        }
        QJsonArray points;
        // Sixteen steps give seventeen points, both ends included; on a full circle they are 22.5
        // degrees apart and the last falls on the first. Listed puts the drawn points in their
        // place where the edge has been tessellated.
        const int steps = 16;
        const double first = curve.FirstParameter(), last = curve.LastParameter();
        for (int i = 0; i <= steps; ++i)
          points.append(MeasureArray(curve.Value(first + (last - first) * i / steps).XYZ()));
        more.insert(QStringLiteral("curvePointsMm"), points);
      }
    }
  } else {
    geometry = QStringLiteral("Point");
    centre = BRep_Tool::Pnt(TopoDS::Vertex(subshape)).XYZ();
  }
  // The token carries the radius the listing gives, so that a face read back from its
  // token alone (a faces-by-node answer, a study's saved face) is the same subshape.
  const QString token = QStringLiteral("%1:%2:%3:%4:%5:%6:%7")
                            .arg(kind, geometry, MeasureNumber(size), MeasureThree(centre),
                                 hasAxis ? MeasureThree(axis) : QStringLiteral("-"),
                                 radius >= 0 ? MeasureNumber(radius) : QStringLiteral("-"))
                            .arg(index);
  QJsonObject shape{{"kind", kind},       {"token", token},         {"index", index},
                    {"geometry", geometry}, {"sizeMm", Figure(size)}, {"centreMm", MeasureArray(centre)}};
  if (hasAxis) shape.insert("axis", MeasureArray(axis));
  if (radius >= 0) shape.insert("radiusMm", Figure(radius));
  for (auto it = more.begin(); it != more.end(); ++it) shape.insert(it.key(), it.value());
  return shape;
}

}  // namespace OcctShapes

namespace OcctPart {

// The version comes from the headers this was compiled with; the kernel itself is not asked.
QString KernelVersion() {
  return QStringLiteral("Open CASCADE " OCC_VERSION_COMPLETE);
}

// An empty sentence says that nothing is missing: code that runs here already has the kernel.
QString MissingSentence() {
  return QString();
}

// Without a solid the answer holds just "solids" 0 and "closed" false. Size, volume, area and
// centre are absent then, not zero, so a reader has to check for them.
QJsonObject Measured(const Model& model) {
  const bool solid = MeasureSolid(model);
  QJsonObject measured{{"solids", solid ? model.held->solids.Extent() : 0}, {"closed", false}};
  if (!solid) return measured;
  // Closed when every shell is closed: no free edge anywhere.
  bool closed = true;
  // A free edge belongs to one face only, as around a hole left in the skin. One open shell makes
  // the whole part not closed.
  for (TopExp_Explorer shells(model.held->shape, TopAbs_SHELL); shells.More(); shells.Next()) {
    ShapeAnalysis_Shell check;
    // The second argument has the free edges recorded too, which HasFreeEdges below relies on.
    check.CheckOrientedShells(shells.Current(), Standard_True);
    if (check.HasFreeEdges()) closed = false;
  }
  measured.insert("closed", closed);
  std::array<double, 3> low{}, size{};
  Bounds(model, low, size);
  measured.insert("sizeMm", QJsonArray{size[0], size[1], size[2]});
  GProp_GProps volume;
  // The last argument counts closed shells only, since an open one encloses no definite volume.
  // Mass makes the same call, so mass and volume agree.
  BRepGProp::VolumeProperties(model.held->shape, volume, 1e-10, Standard_True);
  GProp_GProps area;
  BRepGProp::SurfaceProperties(model.held->shape, area, 1e-10);
  measured.insert("volumeMm3", OcctShapes::Figure(volume.Mass()));
  measured.insert("areaMm2", OcctShapes::Figure(area.Mass()));
  measured.insert("centreOfMassMm", MeasureArray(volume.CentreOfMass().XYZ()));
  return measured;
}

// Gives the lowest corner and the size, not two corners. Both are zero for an empty model or an
// empty box, so callers can compute with them unchecked.
void Bounds(const Model& model, std::array<double, 3>& lowMm, std::array<double, 3>& sizeMm) {
  lowMm = {0, 0, 0};
  sizeMm = {0, 0, 0};
  if (model.IsNull()) return;
  Bnd_Box box;
  // The two false flags leave out the triangles and the tolerances. The box comes from the exact
  // geometry, so it stays the same once the shape has been tessellated.
  BRepBndLib::AddOptimal(model.held->shape, box, Standard_False, Standard_False);
  if (box.IsVoid()) return;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  lowMm = {OcctShapes::Figure(x0), OcctShapes::Figure(y0), OcctShapes::Figure(z0)};
  sizeMm = {OcctShapes::Figure(x1 - x0), OcctShapes::Figure(y1 - y0), OcctShapes::Figure(z1 - z0)};
}

// The matrix is taken about the centre of mass, along the model's axes. A 10 mm cube of density
// 7850 has 1000 mm3 at 7.85e-6 kg each, so it weighs 0.00785 kg.
void Mass(const Model& model, double densityKgM3, double& kg, std::array<std::array<double, 3>, 3>& kgMm2) {
  kg = 0;
  kgMm2 = {};
  if (!MeasureSolid(model)) return;
  GProp_GProps props;
  BRepGProp::VolumeProperties(model.held->shape, props, 1e-10, Standard_True);
  // The properties are of unit density in mm: a mm3 of it weighs density * 1e-9 kg.
  // Fifteen digits: a mass is multiplied on, and its last digits carry.
  const double perMm3 = densityKgM3 * 1e-9;
  // Figure would not do here: it turns everything below 1e-10 into 0, and a very small part can
  // weigh less than that in kg.
  const auto mass = [](double v) { return std::fabs(v) < 1e-15 ? 0.0 : QString::number(v, 'g', 15).toDouble(); };
  kg = mass(props.Mass() * perMm3);
  const gp_Mat inertia = props.MatrixOfInertia();
  // The kernel's matrix counts rows and columns from 1, the array from 0.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) kgMm2[size_t(r)][size_t(c)] = mass(inertia.Value(r + 1, c + 1) * perMm3);
}

int FaceCount(const Model& model) {
  return model.IsNull() ? 0 : model.held->faces.Extent();
}

int EdgeCount(const Model& model) {
  return model.IsNull() ? 0 : model.held->edges.Extent();
}

// Faces come first, then edges, then vertices, each kind numbered from 1 again. An entry is
// therefore known by its kind and index together, the pair Distance takes.
QJsonArray Listed(const Model& model) {
  QJsonArray listed;
  if (model.IsNull()) return listed;
  const Model::Held& held = *model.held;
  // The solid each subshape belongs to, from 1; 1 for a shape that is no solid.
  const auto solidOf = [&held](const TopoDS_Shape& sub, TopAbs_ShapeEnum kind) {
    // Each call walks the solids anew, so the listing asks only when there are several. A face
    // shared by two solids goes to the one with the lower number.
    for (int s = 1; s <= held.solids.Extent(); ++s) {
      TopTools_IndexedMapOfShape own;
      TopExp::MapShapes(held.solids(s), kind, own);
      if (own.Contains(sub)) return s;
    }
    return 1;
  };
  const struct {
    const TopTools_IndexedMapOfShape* map;
    const char* kind;
    TopAbs_ShapeEnum type;
  } kinds[] = {{&held.faces, "face", TopAbs_FACE}, {&held.edges, "edge", TopAbs_EDGE}, {&held.vertices, "vertex", TopAbs_VERTEX}};
  // This has to run before the edges are described: MeasureEdgeAsDrawn reads the polygons the
  // tessellation leaves on them.
  MeasureTessellate(model);
  TopTools_IndexedDataMapOfShapeListOfShape facesOf;
  TopExp::MapShapesAndAncestors(held.shape, TopAbs_EDGE, TopAbs_FACE, facesOf);
  for (const auto& each : kinds) {
    for (int i = 1; i <= each.map->Extent(); ++i) {
      QJsonObject shape = OcctShapes::Described((*each.map)(i), QLatin1String(each.kind), i);
      if (each.type == TopAbs_EDGE && shape.contains(QLatin1String("curvePointsMm"))) {
        const QJsonArray drawn = MeasureEdgeAsDrawn(TopoDS::Edge((*each.map)(i)), facesOf);
        // Replaces the seventeen even points under the same key. An edge without a polygon on any
        // of its faces keeps them.
        if (!drawn.isEmpty()) shape.insert("curvePointsMm", drawn);
      }
      shape.insert("solidIndex", held.solids.Extent() > 1 ? solidOf((*each.map)(i), each.type) : 1);
      listed.append(shape);
    }
  }
  return listed;
}

// The indices are those of Listed. On false the outputs are left as they were, so they mean
// nothing then.
bool Distance(const Model& model, const QString& kindA, int indexA, const QString& kindB, int indexB,
              std::array<double, 3>& nearA, std::array<double, 3>& nearB, double& mm) {
  if (model.IsNull()) return false;
  const auto pick = [&model](const QString& kind, int index, TopoDS_Shape& out) {
    const TopTools_IndexedMapOfShape& map = kind == QLatin1String("face")   ? model.held->faces
                                            : kind == QLatin1String("edge") ? model.held->edges
                                                                            : model.held->vertices;
    // The maps count from 1, so 0 is outside as well as anything past the extent. An index kept
    // from another shape is caught only when it is too large.
    if (index < 1 || index > map.Extent()) return false;
    out = map(index);
    return true;
  };
  TopoDS_Shape a, b;
  if (!pick(kindA, indexA, a) || !pick(kindB, indexB, b)) return false;
  BRepExtrema_DistShapeShape distance(a, b);
  if (!distance.IsDone() || distance.NbSolution() < 1) return false;
  gp_Pnt pa = distance.PointOnShape1(1), pb = distance.PointOnShape2(1);
  // Where the nearest points are many (two flat faces across from each other), the pair
  // in the middle of them, when it lies on both shapes at the same distance.
  if (distance.NbSolution() > 1) {
    // Both sums start at zero. If the solutions for the bottom and top of a 10 mm cube are the
    // four corner pairs, their means are 5,5,0 and 5,5,10, still 10 mm apart, and they replace the
    // first corner pair.
    gp_XYZ sumA, sumB;
    for (int i = 1; i <= distance.NbSolution(); ++i) {
      sumA += distance.PointOnShape1(i).XYZ();
      sumB += distance.PointOnShape2(i).XYZ();
    }
    const gp_Pnt midA(sumA / distance.NbSolution()), midB(sumB / distance.NbSolution());
    const auto onShape = [](const gp_Pnt& p, const TopoDS_Shape& shape) {
      BRepExtrema_DistShapeShape to(BRepBuilderAPI_MakeVertex(p).Vertex(), shape);
      return to.IsDone() && to.Value() < 1e-7;
    };
    // The mean need not lie on the shapes. Between two ring-shaped faces it can fall into the
    // opening, where onShape fails and the first solution stands.
    if (std::fabs(midA.Distance(midB) - distance.Value()) < 1e-9 && onShape(midA, a) && onShape(midB, b)) {
      pa = midA;
      pb = midB;
    }
  }
  nearA = {OcctShapes::Figure(pa.X()), OcctShapes::Figure(pa.Y()), OcctShapes::Figure(pa.Z())};
  nearB = {OcctShapes::Figure(pb.X()), OcctShapes::Figure(pb.Y()), OcctShapes::Figure(pb.Z())};
  mm = OcctShapes::Figure(distance.Value());
  return true;
}

// Returns triangles as triples of positions in nodes, counted from 0. A cube gives 8 nodes and 12
// triangles, where the faces taken one by one would give 24 nodes. Faces and triangles are walked
// as in Stl, so triangle numbers agree between the two.
void Mesh(const Model& model, QList<std::array<double, 3>>& nodes, QList<std::array<int, 3>>& triangles) {
  nodes.clear();
  triangles.clear();
  if (model.IsNull()) return;
  MeasureTessellate(model);
  // The faces meet at the nodes of their shared edges, each face holding its own copy:
  // a corner is the node already seen within a hair of it, found by its cell.
  constexpr double kHair = 1e-7;
  constexpr double kCell = 1e-5;
  std::map<std::array<qint64, 3>, QList<int>> cells;
  const auto node = [&](const gp_Pnt& p) {
    // The cell numbers are 64 bits wide because at 1e-5 mm a cell a 32-bit number would run out
    // about 21 m from the origin.
    const std::array<qint64, 3> cell{qint64(std::floor(p.X() / kCell)), qint64(std::floor(p.Y() / kCell)),
                                     qint64(std::floor(p.Z() / kCell))};
    // Two copies of one corner can fall on either side of a cell border: x of 0.00000999995 lies
    // in cell 0 and 0.00001000005 in cell 1, though they are 1e-10 apart. So all 27 cells around
    // are searched before a new node is made.
    for (qint64 dx = -1; dx <= 1; ++dx)
      for (qint64 dy = -1; dy <= 1; ++dy)
        for (qint64 dz = -1; dz <= 1; ++dz)
          for (const int n : cells[{cell[0] + dx, cell[1] + dy, cell[2] + dz}])
            if (std::fabs(nodes[n][0] - p.X()) < kHair && std::fabs(nodes[n][1] - p.Y()) < kHair &&
                std::fabs(nodes[n][2] - p.Z()) < kHair)
              return n;
    nodes.append({p.X(), p.Y(), p.Z()});
    cells[cell].append(int(nodes.size() - 1));
    return int(nodes.size() - 1);
  };
  for (int f = 1; f <= model.held->faces.Extent(); ++f) {
    const TopoDS_Face& face = TopoDS::Face(model.held->faces(f));
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
    if (triangulation.IsNull()) continue;
    const gp_Trsf place = location.Transformation();
    // Translates this face's node numbers into positions in the common list; the kernel counts
    // from 1, hence the minus one where it is read.
    QList<int> own;
    for (int n = 1; n <= triangulation->NbNodes(); ++n) own.append(node(triangulation->Node(n).Transformed(place)));
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    for (int t = 1; t <= triangulation->NbTriangles(); ++t) {
      int n1, n2, n3;
      triangulation->Triangle(t).Get(n1, n2, n3);
      // The stored triangles follow the surface and not the face. Swapping two corners of a
      // reversed face turns the winding, so that the triangles of a solid wind the same way, seen
      // from outside.
      if (reversed) std::swap(n2, n3);
      triangles.append({own[n1 - 1], own[n2 - 1], own[n3 - 1]});
    }
  }
}

// Writes binary STL: 80 bytes of header, a 4-byte count, then 50 bytes for each triangle, which
// are twelve floats and two spare bytes. WriteAs reads corners back by these offsets, so the
// layout cannot change here alone.
QByteArray Stl(const Model& model, QJsonArray& byFace, int& triangles) {
  byFace = QJsonArray();
  triangles = 0;
  QByteArray stl(80, '\0');
  quint32 count = 0;
  // The count is not known yet. Four bytes hold its place and are overwritten once the faces are
  // done; for an empty model the 0 is already right.
  stl.append(reinterpret_cast<const char*>(&count), 4);
  if (model.IsNull()) return stl;
  MeasureTessellate(model);
  const auto put = [&stl](double v) {
    const float f = float(v);
    char bytes[4];
    std::memcpy(bytes, &f, 4);
    stl.append(bytes, 4);
  };
  for (int f = 1; f <= model.held->faces.Extent(); ++f) {
    const TopoDS_Face& face = TopoDS::Face(model.held->faces(f));
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
    const int first = int(count);
    if (!triangulation.IsNull()) {
      const gp_Trsf place = location.Transformation();
      const bool reversed = face.Orientation() == TopAbs_REVERSED;
      for (int t = 1; t <= triangulation->NbTriangles(); ++t) {
        int n1, n2, n3;
        triangulation->Triangle(t).Get(n1, n2, n3);
        if (reversed) std::swap(n2, n3);
        const gp_Pnt p1 = triangulation->Node(n1).Transformed(place);
        const gp_Pnt p2 = triangulation->Node(n2).Transformed(place);
        const gp_Pnt p3 = triangulation->Node(n3).Transformed(place);
        gp_XYZ normal = (p2.XYZ() - p1.XYZ()).Crossed(p3.XYZ() - p1.XYZ());
        const double length = normal.Modulus();
        // A triangle whose corners lie on one line has no normal; it keeps 0,0,0 instead of being
        // divided by zero.
        if (length > 0) normal /= length;
        put(normal.X());
        put(normal.Y());
        put(normal.Z());
        for (const gp_Pnt& p : {p1, p2, p3}) {
          put(p.X());
          put(p.Y());
          put(p.Z());
        }
        stl.append(2, '\0');
        ++count;
      }
    }
    // Each row holds the face index, its first triangle and how many it has; for a cube these
    // begin 1,0,2 and 2,2,2. A face without a tessellation still gets its row, with a count of 0,
    // so row f - 1 stays that of face f.
    byFace.append(QJsonArray{f, first, int(count) - first});
  }
  std::memcpy(stl.data() + 80, &count, 4);
  triangles = int(count);
  return stl;
}

// Cuts a large flat face with the solid and reads the result: its area, its centre and each of its
// wires as a loop in the plane's own u and v. On false only why has a meaning, since the section
// was emptied at the start.
bool Cut(const Model& model, const std::array<double, 3>& atMm, const std::array<double, 3>& normal,
         Section& section, QString& why) {
  section = Section();
  if (!MeasureSolid(model)) {
    why = QStringLiteral("the part holds no solid to section");
    return false;
  }
  gp_XYZ n(normal[0], normal[1], normal[2]);
  if (n.Modulus() < 1e-12) {
    why = QStringLiteral("a section plane needs a normal of some length");
    return false;
  }
  n.Normalize();
  // u: the world axis least along the normal, made square to it; v = normal x u.
  const gp_XYZ axes[3] = {gp_XYZ(1, 0, 0), gp_XYZ(0, 1, 0), gp_XYZ(0, 0, 1)};
  int least = 0;
  // The margin lets the earlier axis win a tie, so that rounding does not flip the choice. A
  // normal along z leaves x and y equal, x is kept, and u is 1,0,0 with v 0,1,0. The axis least
  // along the normal is also never parallel to it, so u has a length to normalize.
  for (int i = 1; i < 3; ++i)
    if (std::fabs(axes[i] * n) < std::fabs(axes[least] * n) - 1e-12) least = i;
  gp_XYZ u = axes[least] - n * (axes[least] * n);
  u.Normalize();
  const gp_XYZ v = n.Crossed(u);
  const gp_Pnt at(atMm[0], atMm[1], atMm[2]);
  std::array<double, 3> low{}, size{};
  Bounds(model, low, size);
  const gp_XYZ middle(low[0] + size[0] / 2, low[1] + size[1] / 2, low[2] + size[2] / 2);
  // The sheet has to cover the part wherever in the plane the given point lies. No point of the
  // box is further from its middle than half the diagonal, so the diagonal plus the way to the
  // middle is enough. A box of 30 x 40 x 120 has a diagonal of 130, and cut at its middle it gets
  // a sheet reaching 140 each way.
  const double reach =
      std::sqrt(size[0] * size[0] + size[1] * size[1] + size[2] * size[2]) + (middle - at.XYZ()).Modulus() + 10;
  const gp_Pln plane(gp_Ax3(at, gp_Dir(n), gp_Dir(u)));
  // What of a wide face on the plane lies inside the solid is the section, holes and all.
  const TopoDS_Face sheet = BRepBuilderAPI_MakeFace(plane, -reach, reach, -reach, reach).Face();
  BRepAlgoAPI_Common common(model.held->shape, sheet);
  const TopoDS_Shape cut = common.Shape();
  GProp_GProps props;
  BRepGProp::SurfaceProperties(cut, props);
  // A plane that only touches the part along an edge or at a point gives no area and counts as a
  // miss as well.
  if (!common.IsDone() || props.Mass() < 1e-12) {
    why = QStringLiteral("the plane misses the part");
    return false;
  }
  const auto uvOf = [&u, &v](const gp_Pnt& p) {
    // The coordinates are measured from the model's origin and not from the given point, so
    // outlines of parallel cuts can be laid over each other.
    return std::array<double, 2>{OcctShapes::Figure(p.XYZ() * u), OcctShapes::Figure(p.XYZ() * v)};
  };
  double lowU = 1e300, lowV = 1e300, highU = -1e300, highV = -1e300;
  for (TopExp_Explorer wires(cut, TopAbs_WIRE); wires.More(); wires.Next()) {
    Section::Loop loop;
    // This explorer follows the wire from edge to edge as they connect. The plain one would give
    // them in stored order, and the outline would jump about.
    for (BRepTools_WireExplorer edges(TopoDS::Wire(wires.Current())); edges.More(); edges.Next()) {
      const TopoDS_Edge& edge = edges.Current();
      GProp_GProps length;
      BRepGProp::LinearProperties(edge, length);
      loop.lengthMm += length.Mass();
      const BRepAdaptor_Curve curve(edge);
      // A reversed edge is run from its last parameter to its first, so that its points go on from
      // where the edge before it ended.
      const bool forward = edge.Orientation() != TopAbs_REVERSED;
      const double first = curve.FirstParameter(), last = curve.LastParameter();
      // A straight run gives its first corner; a curved one 32 points short of its end.
      const int steps = curve.GetType() == GeomAbs_Line ? 1 : 32;
      for (int i = 0; i < steps; ++i) {
        const double t = forward ? first + (last - first) * i / steps : last - (last - first) * i / steps;
        const std::array<double, 2> p = uvOf(curve.Value(t));
        loop.outline.append(p);
        lowU = std::min(lowU, p[0]), highU = std::max(highU, p[0]);
        lowV = std::min(lowV, p[1]), highV = std::max(highV, p[1]);
      }
    }
    loop.lengthMm = OcctShapes::Figure(loop.lengthMm);
    // Holes add to the perimeter just as the outer outline does. Lengths come from the exact
    // curves, not from the sampled points.
    section.perimeterMm += loop.lengthMm;
    section.loops.append(loop);
  }
  section.atMm = atMm;
  section.normal = {OcctShapes::Figure(n.X()), OcctShapes::Figure(n.Y()), OcctShapes::Figure(n.Z())};
  section.u = {OcctShapes::Figure(u.X()), OcctShapes::Figure(u.Y()), OcctShapes::Figure(u.Z())};
  section.v = {OcctShapes::Figure(v.X()), OcctShapes::Figure(v.Y()), OcctShapes::Figure(v.Z())};
  // The plane's place along the normal, measured from the origin like reachMm below, so the two
  // can be compared directly.
  section.offsetMm = OcctShapes::Figure(at.XYZ() * n);
  section.areaMm2 = OcctShapes::Figure(props.Mass());
  section.perimeterMm = OcctShapes::Figure(section.perimeterMm);
  const gp_XYZ centroid = props.CentreOfMass().XYZ();
  section.centroidMm = {OcctShapes::Figure(centroid.X()), OcctShapes::Figure(centroid.Y()), OcctShapes::Figure(centroid.Z())};
  section.lowUv = {lowU, lowV};
  section.extentsMm = {OcctShapes::Figure(highU - lowU), OcctShapes::Figure(highV - lowV)};
  // How far the part reaches along the normal, from its lowest to its highest corner.
  double from = 1e300, to = -1e300;
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose low or high on each axis: 5 is high x, low y, high z. The corners
    // are those of the box, so along a slanted normal the range can be wider than the part itself.
    const gp_XYZ corner(low[0] + ((i & 1) ? size[0] : 0), low[1] + ((i & 2) ? size[1] : 0),
                        low[2] + ((i & 4) ? size[2] : 0));
    from = std::min(from, corner * n);
    to = std::max(to, corner * n);
  }
  section.reachMm = {OcctShapes::Figure(from), OcctShapes::Figure(to)};
  return true;
}

// The shape is transferred first and the names and the header are set on the resulting model,
// which is then written. They have to wait for the transfer, as there are no products to name
// before it.
bool WriteStep(const Model& model, const QString& path, QString& why) {
  if (model.IsNull()) {
    why = QStringLiteral("the part holds no solid to write as STEP");
    return false;
  }
  OcctShapes::Quiet();
  STEPControl_Writer writer;
  // The unit is set after the writer is made, which sets up the STEP parameters, and before the
  // transfer, which reads them.
  Interface_Static::SetCVal("write.step.unit", "MM");
  if (writer.Transfer(model.held->shape, STEPControl_AsIs) != IFSelect_RetDone) {
    why = QStringLiteral("the part could not be put into STEP");
    return false;
  }
  // The verbs that still read a part as its box (meshing, milling, the faces listing)
  // find that box in the file's description.
  std::array<double, 3> low{}, size{};
  Bounds(model, low, size);
  // The numbers are printed with six significant digits, so a side of 123.4567 reads 123.457.
  // Readers look for this wording, so it has to stay as it is.
  const QString description = QStringLiteral("kesk stand-in: a box of %1 x %2 x %3 mm at %4, %5, %6 mm")
                                  .arg(size[0]).arg(size[1]).arg(size[2]).arg(low[0]).arg(low[1]).arg(low[2]);
  // The product is named after its file, not by the kernel's count of the parts it wrote.
  const Handle(TCollection_HAsciiString) product =
      new TCollection_HAsciiString(QFileInfo(path).completeBaseName().toUtf8().constData());
  const Handle(StepData_StepModel) written = writer.Model();
  for (int i = 1; i <= written->NbEntities(); ++i) {
    const Handle(StepBasic_Product) each = Handle(StepBasic_Product)::DownCast(written->Value(i));
    // The model holds entities of many types; the cast gives null for each that is not a product.
    if (each.IsNull()) continue;
    each->SetId(product);
    each->SetName(product);
  }
  APIHeaderSection_MakeHeader header(writer.Model());
  header.SetDescriptionValue(1, new TCollection_HAsciiString(description.toUtf8().constData()));
  // The same part writes the same file: no clock time in its header.
  header.SetName(new TCollection_HAsciiString(QFileInfo(path).completeBaseName().toUtf8().constData()));
  header.SetTimeStamp(new TCollection_HAsciiString("2000-01-01T00:00:00"));
  // Written beside the file and moved over it, so that a failed write leaves the old one whole.
  const QString scratch = path + QStringLiteral(".writing");
  if (writer.Write(QFile::encodeName(scratch).constData()) != IFSelect_RetDone) {
    QFile::remove(scratch);
    why = QStringLiteral("%1 could not be written").arg(path);
    return false;
  }
  if (!MeasureMoveWhollyOver(scratch, path)) {
    QFile::remove(scratch);
    why = QStringLiteral("%1 could not be written").arg(path);
    return false;
  }
  return true;
}

// Every format but STEP is written to a scratch file below and shares the one ending that moves it
// or cleans up. An unknown format returns before anything has been created.
bool WriteAs(const Model& model, const QString& format, const QString& path, QString& why) {
  if (format == QLatin1String("step")) return WriteStep(model, path, why);
  if (model.IsNull()) {
    why = QStringLiteral("the part holds no solid to write");
    return false;
  }
  OcctShapes::Quiet();
  // Written beside the file and moved over it, so that a failed write leaves the old one whole.
  const QString scratch = path + QStringLiteral(".writing");
  const QByteArray name = QFile::encodeName(scratch);
  bool written = false;
  if (format == QLatin1String("brep")) {
    written = BRepTools::Write(model.held->shape, name.constData());
  } else if (format == QLatin1String("iges")) {
    IGESControl_Writer writer("MM", 1);
    // Writing is tried only when the shape was accepted; either failure leads to the same refusal
    // below.
    written = writer.AddShape(model.held->shape) && writer.Write(name.constData());
  } else if (format == QLatin1String("stl") || format == QLatin1String("obj")) {
    QJsonArray byFace;
    int triangles = 0;
    QByteArray bytes = Stl(model, byFace, triangles);
    if (format == QLatin1String("obj")) {
      // Each triangle's three corners as vertices of their own, and the face over them.
      QByteArray obj = "# kesk stand-in\n";
      for (int t = 0; t < triangles; ++t) {
        // Skips the 84 bytes before the triangles, the 50 of each earlier triangle and the 12 of
        // the normal. The corners of triangle 1 start at 84 + 50 + 12 = 146.
        const char* at = bytes.constData() + 84 + 50 * t + 12;
        for (int k = 0; k < 3; ++k) {
          float xyz[3];
          // Copied out and not read in place, since an offset such as 146 is no multiple of four.
          // Nine digits are enough for a float to read back unchanged.
          std::memcpy(xyz, at + 12 * k, 12);
          obj += "v " + QByteArray::number(xyz[0], 'g', 9) + ' ' + QByteArray::number(xyz[1], 'g', 9) + ' ' +
                 QByteArray::number(xyz[2], 'g', 9) + '\n';
        }
        // OBJ counts vertices from 1, three for each triangle: triangle 0 is "f 1 2 3" and
        // triangle 1 is "f 4 5 6".
        obj += "f " + QByteArray::number(3 * t + 1) + ' ' + QByteArray::number(3 * t + 2) + ' ' +
               QByteArray::number(3 * t + 3) + '\n';
      }
      bytes = obj;
    }
    // The file closes at the end of this block, so its buffer is written out before the scratch
    // file is moved.
    QFile file(scratch);
    written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  } else {
    why = QStringLiteral("the stand-in writes no %1 of a solid").arg(format);
    return false;
  }
  if (!written || !MeasureMoveWhollyOver(scratch, path)) {
    QFile::remove(scratch);
    why = QStringLiteral("%1 could not be written").arg(path);
    return false;
  }
  return true;
}

}  // namespace OcctPart
