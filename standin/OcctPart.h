#pragma once

// The stand-in's modelling on Open CASCADE: a part spec's solid built as a real shape,
// and what the verbs and the part session say of it (its measured facts, its faces,
// edges and vertices with their tokens, its tessellation, its STEP file). Only Qt
// types cross this header, so that the files around it never see the kernel's own.
// A stand-in built without Open CASCADE keeps the same calls, each refusing with the
// sentence that says what to install.

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace OcctPart {

// "Open CASCADE 7.6.3", or empty when the stand-in was built without it.
QString KernelVersion();
// The modelling module the stand-in loads, beside the program.
QString ModulePath();
// Where Open CASCADE itself is on this machine: its kernel library, which the module
// links; the module when the library the build linked is not there now; empty when the
// stand-in was built without the kernel.
QString KernelLibraryPath();
// Why nothing can be modelled here and what to install; empty when the kernel is here.
QString MissingSentence();

// A built solid; a null model holds nothing.
class Model {
 public:
  struct Held;
  bool IsNull() const { return !held; }
  std::shared_ptr<const Held> held;
};

// Builds the solid of spec's "solid" node, reading sketch files by name inside folder.
// The last few builds are kept, so that the session's answers on one spec build it once.
// A spec without a solid builds a null model. False with the engine's sentence when a
// node cannot be built.
bool Build(const QJsonObject& spec, const QDir& folder, Model& model, QString& why);

// The measured facts in the form the records carry them: "solids", "closed", and for
// a model that holds a solid "sizeMm", "volumeMm3", "areaMm2", "centreOfMassMm".
QJsonObject Measured(const Model& model);
// The lowest corner and the size of the box around the model (zeros for a null one).
void Bounds(const Model& model, std::array<double, 3>& lowMm, std::array<double, 3>& sizeMm);
// The model's mass properties at a density in kg/m3: kilograms, and the inertia tensor
// about the centre of mass in kg mm2.
void Mass(const Model& model, double densityKgM3, double& kg, std::array<std::array<double, 3>, 3>& kgMm2);
int FaceCount(const Model& model);
int EdgeCount(const Model& model);

// Faces, then edges, then vertices, each numbered from 1 within its kind, with "kind",
// "token", "index", "solidIndex", "geometry", "sizeMm" (area, length or 0), "centreMm",
// "axis" where the geometry has one, "radiusMm" for round ones.
QJsonArray Listed(const Model& model);
// The nearest points between two listed subshapes ("face", "edge" or "vertex" by index).
bool Distance(const Model& model, const QString& kindA, int indexA, const QString& kindB, int indexB,
              std::array<double, 3>& nearA, std::array<double, 3>& nearB, double& mm);

// The tessellation as a binary STL, faces in the listing's order; byFace holds for each
// face [index, first triangle, triangle count].
QByteArray Stl(const Model& model, QJsonArray& byFace, int& triangles);
// A plane cut across the model: the plane (a point on it and its normal, with the u
// and v directions the outline is drawn in), what the cut leaves on it, and the reach
// of the model along the normal.
struct Section {
  struct Loop {
    double lengthMm = 0;
    QList<std::array<double, 2>> outline;  // in the plane's u, v; corners of straight runs
  };
  std::array<double, 3> atMm{}, normal{}, u{}, v{};
  double offsetMm = 0;  // the plane's distance from the origin along its normal
  double areaMm2 = 0;
  double perimeterMm = 0;
  std::array<double, 2> lowUv{}, extentsMm{};
  std::array<double, 3> centroidMm{};
  std::array<double, 2> reachMm{};
  QList<Loop> loops;
};
// The plane is at atMm with normal; false with why when it misses the model.
bool Cut(const Model& model, const std::array<double, 3>& atMm, const std::array<double, 3>& normal,
         Section& section, QString& why);

// The paths a tool's centre takes round the model at one height: the model cut across
// just above zMm, and each loop of the cut offset away from the material by each of
// distancesMm (outward round an outline, into a hole), the loops asked for only. A
// distance the loop cannot take (a hole narrower than that) gives no path for it, and
// the larger distances for that loop are not tried.
struct PathStep {
  std::array<double, 2> to{};
  bool arc = false;  // a circular arc round centre, else a straight line
  bool clockwise = false;
  std::array<double, 2> centre{};
};
struct Contour {
  int loop = 0;  // the cut's loop it runs round, from 0
  double distanceMm = 0;
  std::array<double, 2> start{};
  QList<PathStep> steps;  // the last one ends at start
};
struct PathAsk {
  double zMm = 0;
  QList<double> distancesMm;
  bool outlines = true;
  bool holes = true;
  double chordMm = 0.005;  // how far a straight step may leave a curve
  QStringList faces;       // named faces ("Face3" or a listing's token) the loops are tried on
};
struct PathLevel {
  bool cut = false;  // the model reaches the height
  QList<bool> holes;                          // per loop: an inner loop of the cut
  QList<bool> onFaces;                        // per loop: it runs along a named face or over a named floor
  QList<double> acrossMm;                     // per loop: the narrower side of the box round it
  QList<QList<std::array<double, 2>>> loops;  // per loop: its outline to within a micrometre
  QList<Contour> contours;
  QList<double> floorsMm;  // the heights of the model's flat faces across z, highest first
};
// False with why only when a named face is not one of the model's.
bool Paths(const Model& model, const PathAsk& ask, PathLevel& level, QString& why);

// The round holes a drill going down along z makes: each a whole cylinder of the
// model's wall round an upright axis, the material outside it and nothing of the part
// over it, in the order the model's faces come. Walls on one axis with one radius are
// one hole, from the highest of them to the lowest.
struct Hole {
  std::array<double, 2> atMm{};
  double diameterMm = 0;
  double topMm = 0;
  double bottomMm = 0;
  QStringList faces;  // its wall's faces, each as "Face3" and as the listing's token
};
// False with why only when the model cannot be looked through.
bool Holes(const Model& model, QList<Hole>& holes, QString& why);

// The tessellation the STL holds, each corner once: the nodes in mm, and each
// triangle's three node numbers from 0, turning anticlockwise seen from outside.
void Mesh(const Model& model, QList<std::array<double, 3>>& nodes, QList<std::array<int, 3>>& triangles);

// Writes the model as a STEP file at path (replacing it whole). False with why.
bool WriteStep(const Model& model, const QString& path, QString& why);
// Writes the model at path in one of the formats "step", "iges", "brep", "stl" and "obj"
// (replacing it whole). False with why.
bool WriteAs(const Model& model, const QString& format, const QString& path, QString& why);

// The model seen along a view: the edges a drawing of it shows, each as a polyline in
// the view's own plane (x along the view's x direction, y up the page, in model mm),
// found by hidden-line removal. direction points from the part toward the one who
// looks, xDirection runs across the page to the right.
struct Projection {
  struct Line {
    bool hidden = false;
    QList<std::array<double, 2>> points;
    // A line that is an arc of a circle on the page: its centre and radius, and the
    // angles it runs between anticlockwise (a whole circle from 0 to 2 pi).
    bool round = false;
    std::array<double, 2> centreMm{};
    double radiusMm = 0;
    double fromRad = 0;
    double toRad = 0;
  };
  QList<Line> lines;
  int edgesVisible = 0;
  int edgesHidden = 0;
  // The box round the visible lines, in the view's plane.
  std::array<double, 2> lowMm{}, sizeMm{};
};
// False with why when the directions do not make a view or the model holds nothing.
bool Project(const Model& model, const std::array<double, 3>& direction, const std::array<double, 3>& xDirection,
             Projection& projection, QString& why);

}  // namespace OcctPart
