#include "SensitivitySolve.h"

#include "FeMesh.h"
#include "FeSolve.h"
#include "Verbs.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace SensitivitySolve {
namespace {

using FeMesh::Point;

double SensitivityDot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// How far the measured change may lie from the predicted one, as their ratio, for the
// gradient to have told the truth about its own step: a first-order prediction of a
// step this small is good to a few per cent on a sound mesh, and the ends of the band
// leave room for the surface's energy read off nodal stresses.
constexpr double kAgreesLow = 0.8;
constexpr double kAgreesHigh = 1.2;

// What the study cannot do, written into every record.
const char* const kSensitivityCannot[] = {
    "it does not change the shape",
    "it takes one gradient and one trial step and does not iterate towards an optimum",
    "it does not re-mesh: the trial step moves the mesh's own nodes, so only a small step can be judged",
    "it studies one load case on one support for one objective, and weighs no constraint such as a stress limit or "
    "a mass budget",
    "it does not say whether the part can be made in the shape the field points to",
};

QString SensitivitySha256(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QJsonArray SensitivityTriple(const Point& p) { return QJsonArray{p[0], p[1], p[2]}; }

// The surface as the study moves it, by node index: each surface node's outward unit
// normal (the area-weighted mean of its faces'), its share of the surface towards the
// objective's change when it moves along that normal, and its plain share of the
// surface, which weighs it in the filter.
struct SensitivitySurface {
  std::vector<int> nodes;
  std::vector<Point> normal;
  std::vector<double> carries;
  std::vector<double> weight;
};

// cornersCarry: the objective's change rides on the corners (a volume summed over the
// corner tetrahedra), else on the nodes a uniform load on the face would be shared to
// (the mid-edge nodes of a second-order face, which is where its surface integral sits).
SensitivitySurface SensitivitySurfaceOf(const FeMesh::Mesh& mesh, bool cornersCarry) {
  SensitivitySurface surface;
  const size_t count = mesh.nodes.size();
  std::vector<Point> sum(count, Point{});
  surface.weight.assign(count, 0.0);
  surface.carries.assign(count, 0.0);
  surface.normal.assign(count, Point{});
  std::vector<char> on(count, 0);
  for (const FeMesh::SkinFace& face : mesh.skin) {
    std::vector<int> own(face.corners.begin(), face.corners.end());
    for (int mid : face.mids)
      if (mid >= 0) own.push_back(mid);
    for (int node : own) {
      on[size_t(node)] = 1;
      surface.weight[size_t(node)] += face.areaMm2 / double(own.size());
      for (int i = 0; i < 3; ++i) sum[size_t(node)][size_t(i)] += face.areaMm2 * face.normal[size_t(i)];
    }
  }
  for (size_t n = 0; n < count; ++n) {
    if (!on[n]) continue;
    surface.nodes.push_back(int(n));
    const double length = std::sqrt(SensitivityDot(sum[n], sum[n]));
    if (length > 0)
      for (int i = 0; i < 3; ++i) surface.normal[n][size_t(i)] = sum[n][size_t(i)] / length;
  }
  // A node moved by d along its normal sweeps each face it carries by d times its share
  // of the face times the part of its normal across that face.
  const bool corners = cornersCarry || mesh.order == 1;
  for (const FeMesh::SkinFace& face : mesh.skin)
    for (int c = 0; c < 3; ++c) {
      const int node = corners ? face.corners[size_t(c)] : face.mids[size_t(c)];
      if (node < 0) continue;
      surface.carries[size_t(node)] += face.areaMm2 / 3 * SensitivityDot(face.normal, surface.normal[size_t(node)]);
    }
  return surface;
}

// The strain energy per volume at a node, from its stress (xx, yy, zz, xy, yz, zx) in an
// isotropic material.
double SensitivityEnergyDensity(const std::vector<double>& s, const FeSolve::Material& material) {
  const double e = material.youngsModulusMPa, nu = material.poissonsRatio;
  const double normal = s[0] * s[0] + s[1] * s[1] + s[2] * s[2];
  const double cross = s[0] * s[1] + s[1] * s[2] + s[2] * s[0];
  const double shear = s[3] * s[3] + s[4] * s[4] + s[5] * s[5];
  return (normal - 2 * nu * cross + 2 * (1 + nu) * shear) / (2 * e);
}

// The linear hat filter: each design node's value becomes the mean of the values of the
// design nodes within the radius, weighed by their share of the surface and by how far
// inside the radius they lie. Nodes are found through cells of the radius's size.
std::vector<double> SensitivityFiltered(const FeMesh::Mesh& mesh, const std::vector<int>& design,
                                        const std::vector<double>& raw, const std::vector<double>& weight,
                                        double radius) {
  using Cell = std::array<long long, 3>;
  const auto cellOf = [radius](const Point& p) {
    return Cell{(long long)std::floor(p[0] / radius), (long long)std::floor(p[1] / radius),
                (long long)std::floor(p[2] / radius)};
  };
  std::map<Cell, std::vector<size_t>> cells;
  for (size_t k = 0; k < design.size(); ++k) cells[cellOf(mesh.nodes[size_t(design[k])])].push_back(k);
  std::vector<double> filtered(design.size(), 0.0);
  for (size_t k = 0; k < design.size(); ++k) {
    const Point& p = mesh.nodes[size_t(design[k])];
    const Cell home = cellOf(p);
    double sum = 0, weights = 0;
    for (long long dx = -1; dx <= 1; ++dx)
      for (long long dy = -1; dy <= 1; ++dy)
        for (long long dz = -1; dz <= 1; ++dz) {
          const auto found = cells.find(Cell{home[0] + dx, home[1] + dy, home[2] + dz});
          if (found == cells.end()) continue;
          for (size_t j : found->second) {
            const Point& q = mesh.nodes[size_t(design[j])];
            const double d = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                       (p[2] - q[2]) * (p[2] - q[2]));
            const double hat = (radius - d) * weight[j];
            if (!(hat > 0)) continue;
            sum += hat * raw[j];
            weights += hat;
          }
        }
    // A node of no surface share weighs nothing, itself included: it keeps its own value.
    filtered[k] = weights > 0 ? sum / weights : raw[k];
  }
  return filtered;
}

double SensitivitySignedVolume(const FeMesh::Mesh& mesh, size_t e) {
  const auto& element = mesh.elements[e];
  const Point& o = mesh.nodes[size_t(element[0])];
  Point a{}, b{}, c{};
  for (int i = 0; i < 3; ++i) {
    a[size_t(i)] = mesh.nodes[size_t(element[1])][size_t(i)] - o[size_t(i)];
    b[size_t(i)] = mesh.nodes[size_t(element[2])][size_t(i)] - o[size_t(i)];
    c[size_t(i)] = mesh.nodes[size_t(element[3])][size_t(i)] - o[size_t(i)];
  }
  return (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
          a[2] * (b[0] * c[1] - b[1] * c[0])) /
         6;
}

// The one load case's deck: the held nodes fixed in x, y and z, the load as nodal forces.
QString SensitivityDeck(const FeMesh::Mesh& mesh, const std::vector<int>& held, const std::map<int, Point>& nodal,
                        const FeSolve::Material& material) {
  QString deck = FeSolve::MeshBlock(mesh);
  QTextStream out(&deck);
  out.setRealNumberPrecision(12);
  out << FeSolve::NodeSet(QStringLiteral("NFIX"), held);
  out << "*MATERIAL, NAME=PART\n*ELASTIC\n"
      << material.youngsModulusMPa << ", " << material.poissonsRatio
      << "\n*SOLID SECTION, ELSET=EALL, MATERIAL=PART\n*STEP\n*STATIC\n*BOUNDARY\nNFIX, 1, 3\n*CLOAD\n";
  for (const auto& [node, force] : nodal)
    for (int i = 0; i < 3; ++i)
      if (force[size_t(i)] != 0) out << node + 1 << ", " << i + 1 << ", " << force[size_t(i)] << "\n";
  out << "*NODE FILE\nU\n*EL FILE\nS\n*END STEP\n";
  out.flush();
  return deck;
}

// The strain energy of the load case: half the work of the nodal forces through the
// displacements they caused, which for a linear solve is the energy stored.
double SensitivityEnergyOf(const std::map<int, Point>& nodal, const std::vector<std::vector<double>>& u) {
  double work = 0;
  for (const auto& [node, force] : nodal)
    for (int i = 0; i < 3; ++i) work += force[size_t(i)] * u[size_t(node)][size_t(i)];
  return work / 2;
}

bool SensitivitySolveOnce(const FeMesh::Mesh& mesh, const QString& deck, FeSolve::Results& results, QString& why) {
  if (!FeSolve::Run(mesh, deck, results, why)) return false;
  if (results.displacement.empty() || results.stress.empty()) {
    why = QStringLiteral("CalculiX wrote no displacements or stresses of the load case");
    return false;
  }
  return true;
}

// A plane of the spec (restraint or load) as places, and the skin faces on it.
bool SensitivityPlaneFaces(const QString& of, const FeMesh::Mesh& mesh, const QJsonObject& block, const char* named,
                           std::vector<int>& faces, QString& why) {
  QList<FeMesh::Place> places;
  QStringList unknown;
  if (!FeMesh::PlacesOf(of, block, places, unknown, why)) {
    why = QStringLiteral("the %1: %2").arg(QLatin1String(named), why);
    return false;
  }
  if (!unknown.isEmpty()) {
    why = QStringLiteral("the %1 names %2, which is not a face of %3")
              .arg(QLatin1String(named), unknown.join(QStringLiteral(", ")), of);
    return false;
  }
  if (places.isEmpty()) {
    why = QStringLiteral("the %1 gives no plane: it needs atMm, a point of three numbers, and its normal")
              .arg(QLatin1String(named));
    return false;
  }
  faces = FeMesh::SkinOn(mesh, places);
  if (faces.empty()) {
    why = QStringLiteral("the %1 plane meets no face of %2's mesh, so it holds nothing: put it on a flat face of the "
                         "part")
              .arg(QLatin1String(named), of);
    return false;
  }
  return true;
}

QJsonObject SensitivityEnd(const FeMesh::Mesh& mesh, int node, double perMm) {
  return QJsonObject{{"perMm", perMm}, {"atMm", SensitivityTriple(mesh.nodes[size_t(node)])}, {"node", node + 1}};
}

}  // namespace

bool Study(const QJsonObject& spec, const QByteArray& specBytes, QJsonObject& record, QString& why) {
  const QString of = spec.value(QLatin1String("of")).toString();
  if (of.isEmpty()) {
    why = QStringLiteral("the spec names no part to study: give the part's file as of");
    return false;
  }
  // Only a regular file is read: a pipe or a device named as the part would never end.
  QFile partFile(of);
  if (!QFileInfo(of).isFile()) {
    why = QStringLiteral("the part %1 is not a file here").arg(of);
    return false;
  }
  if (!partFile.open(QIODevice::ReadOnly)) {
    why = QStringLiteral("the part %1 could not be read: %2").arg(of, partFile.errorString());
    return false;
  }
  const QByteArray partBytes = partFile.readAll();
  const QString objective = spec.value(QLatin1String("objective")).toString(QStringLiteral("compliance"));
  const bool mass = objective == QLatin1String("mass");
  if (!mass && objective != QLatin1String("compliance")) {
    why = QStringLiteral("the objective %1 is not one this study works out: it takes compliance or mass").arg(objective);
    return false;
  }
  FeSolve::Material material;
  if (!FeSolve::MaterialOf(spec, material, why)) return false;
  if (mass ? !(material.densityKgM3 > 0)
           : !(material.youngsModulusMPa > 0) || !(material.poissonsRatio > -1 && material.poissonsRatio < 0.5)) {
    why = mass ? QStringLiteral("mass needs a density: the material gives none above 0")
               : QStringLiteral("the material needs a Young's modulus above 0 and a Poisson's ratio between -1 and 0.5 "
                                "to be solved");
    return false;
  }
  const double sizeMm = spec.value(QLatin1String("meshSizeMm")).toDouble(4);
  const int order = spec.value(QLatin1String("elementOrder")).toInt(2) == 1 ? 1 : 2;
  const double radius = spec.value(QLatin1String("filterRadiusMm")).toDouble(8);
  const double stepMm = spec.value(QLatin1String("trialStepMm")).toDouble(0.1);
  if (!(radius > 0) || !std::isfinite(radius)) {
    why = QStringLiteral("the filter radius filterRadiusMm is %1 mm: it must be above 0").arg(radius);
    return false;
  }
  if (!(stepMm > 0) || !std::isfinite(stepMm)) {
    why = QStringLiteral("the trial step trialStepMm is %1 mm: it must be above 0").arg(stepMm);
    return false;
  }

  Verbs::Say(QStringLiteral("Meshing at %1 mm").arg(sizeMm));
  FeMesh::Mesh mesh;
  if (!FeMesh::MeshPart(of, sizeMm, order, mesh, why)) return false;
  Verbs::Say(QStringLiteral("mesh done: %1 nodes").arg(mesh.nodes.size()));

  // The restraint and the load hold their faces' nodes where they are; the rest of the
  // surface is free to move. A mass needs no load, but whatever plane the spec gives
  // still holds its nodes.
  std::vector<int> heldFaces, loadFaces;
  const QJsonObject restraint = spec.value(QLatin1String("restraint")).toObject();
  const QJsonObject load = spec.value(QLatin1String("load")).toObject();
  if ((!mass || !restraint.isEmpty()) && !SensitivityPlaneFaces(of, mesh, restraint, "restraint", heldFaces, why))
    return false;
  if ((!mass || !load.isEmpty()) && !SensitivityPlaneFaces(of, mesh, load, "load", loadFaces, why)) return false;
  const std::vector<int> heldNodes = FeMesh::NodesOf(mesh, heldFaces);
  const std::vector<int> loadNodes = FeMesh::NodesOf(mesh, loadFaces);
  std::vector<char> fixed(mesh.nodes.size(), 0);
  for (int node : heldNodes) fixed[size_t(node)] = 1;
  for (int node : loadNodes) fixed[size_t(node)] = 1;

  const SensitivitySurface surface = SensitivitySurfaceOf(mesh, mass);
  std::vector<int> design;
  for (int node : surface.nodes)
    if (!fixed[size_t(node)]) design.push_back(node);
  if (design.empty()) {
    why = QStringLiteral("the restraint and the load hold every surface node of the mesh, so none is free to move");
    return false;
  }

  // The objective, and its change per volume of outward growth at each design node.
  std::map<int, Point> nodal;
  Point forceN{};
  const QJsonArray force = load.value(QLatin1String("forceN")).toArray();
  for (int i = 0; i < 3; ++i) forceN[size_t(i)] = force.at(i).toDouble();
  for (const auto& [node, share] : FeMesh::SharesOf(mesh, loadFaces))
    for (int i = 0; i < 3; ++i) nodal[node][size_t(i)] += forceN[size_t(i)] * share;
  const double kgPerMm3 = material.densityKgM3 * 1e-9;
  double before = 0;
  std::vector<double> raw(design.size(), kgPerMm3);
  QString deck;
  int solves = 0;
  if (mass) {
    before = FeMesh::VolumeOf(mesh) * kgPerMm3;
  } else {
    deck = SensitivityDeck(mesh, heldNodes, nodal, material);
    Verbs::Say(QStringLiteral("Solving"));
    FeSolve::Results results;
    ++solves;
    if (!SensitivitySolveOnce(mesh, deck, results, why)) return false;
    before = SensitivityEnergyOf(nodal, results.displacement.front());
    // Growing the part where it stores energy stiffens it there: under loads that stay
    // as they are, the energy falls by the energy density times the volume added.
    for (size_t k = 0; k < design.size(); ++k)
      raw[k] = -SensitivityEnergyDensity(results.stress.front()[size_t(design[k])], material);
  }
  std::vector<double> weight(design.size());
  for (size_t k = 0; k < design.size(); ++k) weight[k] = surface.weight[size_t(design[k])];
  const std::vector<double> field = SensitivityFiltered(mesh, design, raw, weight, radius);

  std::vector<double> perMm(design.size());
  double gradient = 0, largest = 0;
  int lowest = -1, highest = -1;
  for (size_t k = 0; k < design.size(); ++k) {
    const double carries = surface.carries[size_t(design[k])];
    perMm[k] = field[k] * carries;
    gradient += perMm[k] * perMm[k];
    largest = std::max(largest, std::abs(field[k]));
    // A node that carries none of the surface changes nothing by moving alone.
    if (!(carries > 0)) continue;
    if (lowest < 0 || perMm[k] < perMm[size_t(lowest)]) lowest = int(k);
    if (highest < 0 || perMm[k] > perMm[size_t(highest)]) highest = int(k);
  }

  const QString gmsh = FeMesh::GmshVersion(), ccx = FeMesh::CalculixVersion();
  const QString engine =
      mass ? QStringLiteral("stand-in sensitivity: %1 meshed the solid, the mass read off its tetrahedra, over %2 "
                            "design nodes")
                 .arg(gmsh.isEmpty() ? QStringLiteral("gmsh") : gmsh, QString::number(design.size()))
           : QStringLiteral("stand-in sensitivity: %1 meshed the solid, %2 solved the load case, over %3 design nodes")
                 .arg(gmsh.isEmpty() ? QStringLiteral("gmsh") : gmsh, ccx.isEmpty() ? QStringLiteral("CalculiX") : ccx,
                      QString::number(design.size()));
  const QString objectiveFrom =
      mass ? QStringLiteral("the mass of the meshed volume at the material's density; each design node's sensitivity "
                            "is the density times its share of the surface, smoothed by a linear hat filter, and no "
                            "solve is needed for either")
           : QStringLiteral("the strain energy of the load case, half the nodal forces times the displacements "
                            "CalculiX solved; each design node's sensitivity is minus the strain energy density there, "
                            "from CalculiX's nodal stresses, times its share of the surface, smoothed by a linear hat "
                            "filter");

  record = QJsonObject();
  record.insert("engine", engine);
  record.insert("recordedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
  record.insert("specSha256", SensitivitySha256(specBytes));
  record.insert("of", QJsonObject{{"path", of}, {"sha256", SensitivitySha256(partBytes)}});
  record.insert("objective", objective);
  record.insert("objectiveFrom", objectiveFrom);
  record.insert("objectiveUnit", mass ? QStringLiteral("kg") : QStringLiteral("N mm"));
  record.insert("objectiveValue", before);
  record.insert("gradientLength", std::sqrt(gradient));
  record.insert("mesh", QJsonObject{{"nodes", qint64(mesh.nodes.size())},
                                    {"elements", qint64(mesh.elements.size())},
                                    {"elementType", mesh.order == 2 ? "C3D10" : "C3D4"},
                                    {"sizeMm", mesh.sizeMm},
                                    {"order", mesh.order},
                                    {"volumeMm3", FeMesh::VolumeOf(mesh)}});
  record.insert("designNodes", qint64(design.size()));
  record.insert("surfaceNodes", qint64(surface.nodes.size()));
  record.insert("filterRadiusMm", radius);
  if (lowest >= 0) record.insert("lowest", SensitivityEnd(mesh, design[size_t(lowest)], perMm[size_t(lowest)]));
  if (highest >= 0) record.insert("highest", SensitivityEnd(mesh, design[size_t(highest)], perMm[size_t(highest)]));
  record.insert("iterations", 0);
  QJsonArray cannot;
  for (const char* sentence : kSensitivityCannot) cannot.append(QLatin1String(sentence));
  record.insert("cannot", cannot);
  const auto finish = [&](bool solved, const QString& skipped) {
    record.insert("solves", solves);
    record.insert("solved", solved);
    if (!skipped.isEmpty()) record.insert("trialSkipped", skipped);
    return true;
  };

  // The trial step: every design node moves along its normal against the filtered
  // field, the node where the field is strongest by the whole step.
  if (!(largest > 0))
    return finish(true, mass ? QStringLiteral("the filtered field is zero at every design node, so it points no way "
                                              "to step")
                             : QStringLiteral("the load stores no energy in the part (it is zero, or it sits on held "
                                              "nodes), so the field is zero and points no way to step"));
  FeMesh::Mesh moved = mesh;
  double predicted = 0, largestMove = 0;
  int movedNodes = 0;
  for (size_t k = 0; k < design.size(); ++k) {
    const double move = -stepMm * (field[k] / largest);
    if (move == 0) continue;
    ++movedNodes;
    largestMove = std::max(largestMove, std::abs(move));
    predicted += perMm[k] * move;
    const Point& normal = surface.normal[size_t(design[k])];
    for (int i = 0; i < 3; ++i) moved.nodes[size_t(design[k])][size_t(i)] += move * normal[size_t(i)];
  }
  for (size_t e = 0; e < mesh.elements.size(); ++e) {
    const double was = SensitivitySignedVolume(mesh, e), is = SensitivitySignedVolume(moved, e);
    if (!(was * is > 0))
      return finish(true, QStringLiteral("a step of %1 mm turns elements of the %2 mm mesh inside out, so it was not "
                                         "taken: ask for a smaller step")
                              .arg(QString::number(stepMm), QString::number(mesh.sizeMm)));
  }
  double after = 0;
  if (mass) {
    after = FeMesh::VolumeOf(moved) * kgPerMm3;
  } else {
    Verbs::Say(QStringLiteral("Solving the trial step"));
    FeSolve::Results results;
    ++solves;
    QString failed;
    if (!SensitivitySolveOnce(moved, SensitivityDeck(moved, heldNodes, nodal, material), results, failed))
      return finish(false, QStringLiteral("the trial step's solve did not stand: %1").arg(failed));
    after = SensitivityEnergyOf(nodal, results.displacement.front());
  }
  const double measured = after - before;
  const double ratio = predicted != 0 ? measured / predicted : 0.0;
  record.insert("trial", QJsonObject{{"stepMm", stepMm},
                                     {"movedNodes", movedNodes},
                                     {"largestMoveMm", largestMove},
                                     {"before", before},
                                     {"after", after},
                                     {"predicted", predicted},
                                     {"measured", measured},
                                     {"measuredOverPredicted", ratio},
                                     {"lowered", after < before},
                                     {"agrees", ratio >= kAgreesLow && ratio <= kAgreesHigh},
                                     {"agreesWithin", QJsonArray{kAgreesLow, kAgreesHigh}}});
  return finish(true, QString());
}

}  // namespace SensitivitySolve
