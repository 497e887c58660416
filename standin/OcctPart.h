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

#include <array>
#include <memory>

namespace OcctPart {

// "Open CASCADE 7.6.3", or empty when the stand-in was built without it.
QString KernelVersion();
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
