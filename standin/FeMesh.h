#pragma once

// The stand-in's finite-element mesh of a part: the part's solid is meshed by gmsh into
// tetrahedra of an asked size, read back, and its outer skin found, so that the mesh
// verb, the stress solve and the thermal solve all stand on the one real mesh. Tools
// run as child processes with their arguments as a list, their files in a scratch
// folder of their own.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>
#include <vector>

namespace FeMesh {

using Point = std::array<double, 3>;

// One triangle of the mesh's skin: the element it bounds and which of its four faces
// (1 to 4, as CalculiX numbers a tetrahedron's faces), its corner node indexes
// (outward by the right hand), its mid-edge nodes (for second order, else -1), its
// outward unit normal and its area.
struct SkinFace {
  int element = 0;
  int face = 0;
  std::array<int, 3> corners{};
  std::array<int, 3> mids{-1, -1, -1};
  Point normal{};
  double areaMm2 = 0;
  int surface = 0;  // the part's face it lies on, by its number in the part (real geometry)
};

struct Mesh {
  std::vector<Point> nodes;                 // node i has the number i + 1 in the decks
  std::vector<std::array<int, 10>> elements;  // node indexes; the first four are corners
  std::vector<int> bodyOf;                  // each element's body, from 0
  int bodies = 1;
  bool bonded = false;  // bodies that touch were meshed together and share nodes there
  int order = 1;
  double sizeMm = 0;
  std::vector<SkinFace> skin;
  double seconds = 0;  // what gmsh took
};

// Where a condition sits: the part's face a token names (its plane and, for a box,
// the box it bounds), or a plane given by a point, a normal and a tolerance.
struct Place {
  Point atMm{};
  Point normal{1, 0, 0};
  double toleranceMm = 0.01;
  bool onFace = false;     // a named face: only skin facing along its normal counts
  bool bounded = false;    // the face lies on a box between lowMm and highMm
  Point lowMm{}, highMm{};
  int surface = 0;         // the part's face by its number, for real geometry
};

// "gmsh 4.8.4" and "CalculiX 2.20", or empty when the program is not installed here.
QString GmshVersion();
QString CalculixVersion();
// The bare version numbers a record names ("4.11.1", "2.20"); empty when the tool is not
// installed or did not say which it is.
QString GmshVersionNumber();
QString CalculixVersionNumber();
// Takes the version from what a ccx run said, so that CalculixVersion need not ask again.
void NoteCalculixSaid(const QString& said);
// The sentence a run needs when a tool is missing; empty when both are here.
QString MissingTools();
// A number as the tools write them in their files ("-1.23456E-02", " 3.5"), read without
// QString::toDouble's locale checks, which took half the stand-in's own time on a mesh of
// a few thousand nodes; 0 and ok false when the text is not a number.
double ToolNumber(QStringView text, bool* ok = nullptr);
// The same of the bytes from begin to end, as the tools' files are read.
double ToolNumber(const char* begin, const char* end, bool* ok = nullptr);
// A number as the decks are written: up to 12 significant figures, in the C locale.
void AppendDeckNumber(QByteArray& out, double value);
// A copy of a tool's input file from the scratch folder into the folder that
// KESK_STANDIN_KEEP_SCRATCH names, under the same name, so that the tool can be run on
// it again by hand or by a benchmark; nothing when the variable is not set.
void KeepScratchFile(const QString& path);

// The most nodes a mesh may be estimated to have before gmsh is started on it: the
// setting compute.maxMeshNodes (config set) when it is a whole number above 0, else
// kMeshNodeBound: CalculiX solves a compact part of that many second-order nodes on one
// thread in a few minutes and about 6 GB (a 50 mm cube of 104,000 took 3.8 GB).
constexpr qint64 kMeshNodeBound = 150000;
qint64 MeshNodeBound();
// About how many nodes gmsh makes of the part at sizeMm and order, from the boxes it
// stands in and how much of their volume and skin it fills, weighed from real gmsh
// runs so as not to count low; 0 when the part cannot be read.
double NodesAbout(const QString& partPath, double sizeMm, int order);
// The sentence for a size that is no size (0 or below), named as the spec names it.
QString NoSizeSaid(const QString& named, double sizeMm);
// Refuses a size before gmsh is started: one that is not above 0, or one at which the
// part's mesh would pass MeshNodeBound, with the size that would fit. named: the spec's
// member the size came from, as the sentence names it ("meshSizeMm").
bool SizeFits(const QString& partPath, double sizeMm, int order, const QString& named, QString& why);
// Refuses a mesh gmsh made with more nodes than MeshNodeBound, with the count and the
// size that would fit, as SizeFits says it, before anything is solved on it.
bool MadeFits(const QString& partPath, const Mesh& mesh, const QString& named, QString& why);

// Meshes the part file with tetrahedra of about sizeMm, of order 1 or 2. A STEP file
// that holds real geometry is meshed as it is; a stand-in STEP that describes boxes is
// meshed as those boxes where they stand. Several bodies are meshed together, so that
// bodies that touch share their nodes where they meet; bodies that overlap are refused,
// as no body could say which of them the shared volume is. A size SizeFits refuses is
// refused before gmsh starts, and a mesh MadeFits refuses as soon as gmsh wrote it;
// named is the spec's member the size came from. False with the reason.
bool MeshPart(const QString& partPath, double sizeMm, int order, Mesh& mesh, QString& why,
              const QString& named = QStringLiteral("meshSizeMm"));

// Whether the part is real geometry, which the kernel takes a while to load and read:
// a study starts gmsh on such a part first and reads it meanwhile.
bool ReadsSlowly(const QString& partPath);

// One gmsh run on a part, started and left to work while the caller reads the part for
// itself, then finished into a mesh as MeshPart makes it; stopped (gmsh ended, its
// scratch removed) when the run is dropped unfinished. Start does not bound the size:
// the caller checks SizeFits before it waits, and stops the run when that refuses.
class Meshing {
 public:
  Meshing();
  ~Meshing();
  Meshing(const Meshing&) = delete;
  Meshing& operator=(const Meshing&) = delete;
  bool Start(const QString& partPath, double sizeMm, int order, QString& why);
  bool Started() const;
  bool Finish(Mesh& mesh, QString& why, const QString& named = QStringLiteral("meshSizeMm"));
  void Stop();

 private:
  struct Run;
  std::unique_ptr<Run> run;
};

// The face of a real part that a study names by its number ("Face7") or by its token,
// as the face listing gives it ("index", "geometry", "sizeMm", ...); an empty object
// when the part has no such face or is not real geometry.
QJsonObject FaceNamed(const QString& partPath, const QString& name);

// The places a spec block names: each face of "faces" (or "face"), or its plane. A
// token that names no face of the part goes into unknown. False with the reason when
// the block's plane is no plane.
bool PlacesOf(const QString& partPath, const QJsonObject& block, QList<Place>& places, QStringList& unknown,
              QString& why);

// The skin faces that lie on any of the places.
std::vector<int> SkinOn(const Mesh& mesh, const QList<Place>& places);
// The nodes of those skin faces (corners and mid-edge nodes), each once, in order.
std::vector<int> NodesOf(const Mesh& mesh, const std::vector<int>& faces);
// A total spread over the faces as a uniform load per area, as consistent nodal
// shares: node index and the share of the total it carries (the shares sum to 1).
std::vector<std::pair<int, double>> SharesOf(const Mesh& mesh, const std::vector<int>& faces);
double AreaOf(const Mesh& mesh, const std::vector<int>& faces);
// The area of the faces as the solver integrates a load over them: a second-order face
// bends through its mid-edge nodes, which lie on the part's true surface, so round a
// hole it covers the face's own area and not the flat triangles' larger one.
double SolvedAreaOf(const Mesh& mesh, const std::vector<int>& faces);
// A flow per area spread over the faces as the solver integrates it on their solved
// area: node index and the share of the total it carries (the shares sum to 1). On flat
// faces these are SharesOf's.
std::vector<std::pair<int, double>> SolvedSharesOf(const Mesh& mesh, const std::vector<int>& faces);
// The seven-point rule on a triangle, as the solver integrates a face: three area
// coordinates and a weight each, the weights summing to 1.
inline constexpr double kTrianglePoints[7][4] = {
    {1.0 / 3, 1.0 / 3, 1.0 / 3, 0.225},
    {0.059715871789770, 0.470142064105115, 0.470142064105115, 0.132394152788506},
    {0.470142064105115, 0.059715871789770, 0.470142064105115, 0.132394152788506},
    {0.470142064105115, 0.470142064105115, 0.059715871789770, 0.132394152788506},
    {0.797426985353087, 0.101286507323456, 0.101286507323456, 0.125939180544827},
    {0.101286507323456, 0.797426985353087, 0.101286507323456, 0.125939180544827},
    {0.101286507323456, 0.101286507323456, 0.797426985353087, 0.125939180544827}};
// One skin face's such area.
double SolvedAreaOfFace(const Mesh& mesh, int f);
// The area one point of a face stands for, at area coordinates l (a point of a
// triangle rule, weight times this summed over its points is the face's solved area).
double SolvedAreaAt(const Mesh& mesh, int f, const std::array<double, 3>& l);

// The skin as the window draws it: its corner nodes as flat x, y, z, and triangles
// indexing them; vertexNodes gives the mesh node of each vertex.
void SkinSurface(const Mesh& mesh, QJsonArray& vertices, QJsonArray& triangles, std::vector<int>& vertexNodes);

// The shortest and longest element edge, and the worst element's shape (1 for a
// regular tetrahedron, towards 0 for a flat one).
void EdgesAndQuality(const Mesh& mesh, double& shortest, double& longest, double& worst);
double VolumeOf(const Mesh& mesh);
// The volume of one element.
double VolumeOfElement(const Mesh& mesh, size_t element);
// The body a point lies in: the body of the element that holds it, else of the element
// whose centre is nearest.
int BodyAt(const Mesh& mesh, const Point& atMm);

}  // namespace FeMesh
