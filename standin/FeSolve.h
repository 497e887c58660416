#pragma once

// The stand-in's solves on CalculiX: a deck written from a mesh (FeMesh.h), run by ccx
// as a child process in a scratch folder, and its nodal results read back.

#include "FeMesh.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <map>
#include <vector>

namespace FeSolve {

// A material's constants as a study uses them: from the engine's library when the spec
// names a card, else as the spec types them. Absent figures are NaN.
struct Material {
  QString name;
  // Where its figures came from, as the record says it: the card's own description, or
  // that they were typed into the spec.
  QString source;
  double youngsModulusMPa = 0;
  double poissonsRatio = 0;
  double yieldMPa = 0;
  double conductivityWmK = 0;
  double densityKgM3 = 0;
  double specificHeatJkgK = 0;
};
// Reads the spec's "material" (or the first body of "materials"). False with the reason
// when a card is named that the library does not hold.
bool MaterialOf(const QJsonObject& spec, Material& material, QString& why);

// One body's material as the spec names it: by a point inside the body, or, for the
// spec's one "material", for every body.
struct BodyMaterial {
  Material material;
  bool hasInside = false;
  FeMesh::Point insideMm{};
};
// The spec's "materials", one a body, or its one "material". False with the reason when
// a card is named that the library does not hold.
bool MaterialsOf(const QJsonObject& spec, QList<BodyMaterial>& materials, QString& why);
// Which of the materials each body of the mesh takes (by index): the one whose point
// lies in it, or the one material for all. False with the reason when a body has none.
bool MaterialOfEachBody(const FeMesh::Mesh& mesh, const QList<BodyMaterial>& materials, std::vector<int>& taken,
                        QString& why);

// What ccx computed, each output in order (one a step for a static solve): nodal
// displacement (3 values) and stress (6), by node index; the largest von Mises stress
// over each element's integration points, by element index, where the deck prints
// the elements' stresses; the temperature of the last output; and the totals ccx
// printed of each node set, in order (reaction forces, or reaction heat flows, in the
// deck's units).
struct Results {
  std::vector<std::vector<std::vector<double>>> displacement;
  std::vector<std::vector<std::vector<double>>> stress;
  std::vector<std::vector<double>> elementPeak;
  std::vector<double> temperature;
  std::map<QString, std::vector<std::array<double, 3>>> totals;
  double seconds = 0;
};

// Runs the deck (whose node numbers are the mesh's indexes plus 1) and reads the results.
// False with CalculiX's own error line when it stops.
bool Run(const FeMesh::Mesh& mesh, const QString& deck, Results& results, QString& why);

// The deck's node and element blocks, the elements in the set EALL.
QString MeshBlock(const FeMesh::Mesh& mesh);
// A node set of the given node indexes.
QString NodeSet(const QString& name, const std::vector<int>& nodes);
// The element set of one body's elements.
QString BodySet(const QString& name, const FeMesh::Mesh& mesh, int body);

double VonMises(const std::vector<double>& s);

}  // namespace FeSolve
