// "cad mesh <spec> --json": meshes the part a study spec names with gmsh (FeMesh.cpp),
// into tetrahedra of about the spec's "meshSizeMm" and of its "elementOrder". The mesh's
// skin goes into "<name>.mesh-surface.json" beside the spec, and the answer names it,
// with the mesh's counts, element type, edge lengths and worst element shape. Progress
// lines go to standard error.
//
//   KESK_STANDIN_STUDY_SOLVER  "placeholder": the placeholder's mesh in place of gmsh's:
//                              the first box a stand-in STEP file describes (else a 20 mm
//                              cube) cut into cells of about the size, six tetrahedra a cell
//   KESK_STANDIN_MESH_LOG     a file: each run appends its spec's name and size, one line
//   KESK_STANDIN_MESH_ANSWER  what the surface the answer names is in place of the surface:
//     "field-out"      a symbolic link to /etc/passwd, a file outside the folder
//     "fifo"           a FIFO that nothing ever writes
//     "bad-triangles"  a surface whose last triangle names a vertex past the last

#include "DescribedBoxes.h"
#include "FeMesh.h"
#include "Verbs.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

#include <sys/stat.h>

namespace {

DescribedBoxes::Box MeshedBoxOf(const QString& partPath) {
  const QList<DescribedBoxes::Box> boxes = DescribedBoxes::OfFile(partPath);
  if (!boxes.isEmpty()) return boxes.first();
  DescribedBoxes::Box cube;
  cube.size = {20, 20, 20};
  return cube;
}

// The grid of one side of the box: axes u and v span it, w is held at the given level.
void MeshSide(QJsonArray& vertices, QJsonArray& triangles, int u, int v, int w, double level,
              const std::array<double, 3>& lo, const std::array<double, 3>& size, const std::array<int, 3>& cells) {
  const int first = int(vertices.size() / 3);
  for (int j = 0; j <= cells[v]; ++j) {
    for (int i = 0; i <= cells[u]; ++i) {
      std::array<double, 3> p{};
      p[u] = lo[u] + size[u] * i / cells[u];
      p[v] = lo[v] + size[v] * j / cells[v];
      p[w] = lo[w] + level;
      vertices.append(p[0]);
      vertices.append(p[1]);
      vertices.append(p[2]);
    }
  }
  const int row = cells[u] + 1;
  for (int j = 0; j < cells[v]; ++j) {
    for (int i = 0; i < cells[u]; ++i) {
      const int a = first + j * row + i;
      for (int corner : {a, a + 1, a + row + 1, a, a + row + 1, a + row}) triangles.append(corner);
    }
  }
}

// The surface file in place of the surface when a test asks for it; true when written.
bool MeshSurfaceWrite(const QString& surfaceName, const QJsonArray& vertices, QJsonArray triangles) {
  const QString answerInstead = qEnvironmentVariable("KESK_STANDIN_MESH_ANSWER");
  if (answerInstead == QLatin1String("bad-triangles")) triangles.replace(triangles.size() - 1, int(vertices.size() / 3));
  QFile::remove(surfaceName);
  if (answerInstead == QLatin1String("field-out")) {
    if (!QFile::link(QStringLiteral("/etc/passwd"), surfaceName)) {
      Verbs::Say(QStringLiteral("%1 could not be linked").arg(surfaceName));
      return false;
    }
    return true;
  }
  if (answerInstead == QLatin1String("fifo")) {
    if (::mkfifo(QFile::encodeName(surfaceName).constData(), 0600) != 0) {
      Verbs::Say(QStringLiteral("%1 could not be made a FIFO").arg(surfaceName));
      return false;
    }
    return true;
  }
  QFile surface(surfaceName);
  if (!surface.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    Verbs::Say(QStringLiteral("%1 could not be written: %2").arg(surfaceName, surface.errorString()));
    return false;
  }
  surface.write(QJsonDocument(QJsonObject{{"vertices", vertices}, {"triangles", triangles}}).toJson(QJsonDocument::Compact));
  return true;
}

// The part meshed by gmsh: its counts, edges and worst element are the mesh's, and the
// surface is the mesh's own skin where the part stands.
int RealMesh(const QString& name, const QString& of, double sizeMm, int order) {
  FeMesh::Mesh mesh;
  QString why;
  if (!FeMesh::MeshPart(of, sizeMm, order == 1 ? 1 : 2, mesh, why)) {
    Verbs::Say(why);
    return 1;
  }
  QJsonArray vertices;
  QJsonArray triangles;
  std::vector<int> vertexNodes;
  FeMesh::SkinSurface(mesh, vertices, triangles, vertexNodes);
  const QString surfaceName = QStringLiteral("%1.mesh-surface.json").arg(name);
  if (!MeshSurfaceWrite(surfaceName, vertices, triangles)) return 1;
  double shortest = 0, longest = 0, worst = 0;
  FeMesh::EdgesAndQuality(mesh, shortest, longest, worst);
  Verbs::Say(QStringLiteral("mesh done: %1 nodes").arg(mesh.nodes.size()));
  Verbs::PrintJson(QJsonObject{
      {"kind", "devarev"},
      {"name", name},
      {"field", surfaceName},
      {"mesh", QJsonObject{{"nodes", qint64(mesh.nodes.size())},
                           {"elements", qint64(mesh.elements.size())},
                           {"elementType", mesh.order == 1 ? "C3D4" : "C3D10"}}},
      {"edgeMm", QJsonObject{{"min", shortest}, {"max", longest}}},
      {"quality", QJsonObject{{"worst", std::round(100 * worst) / 100}}}});
  return 0;
}

int CadMesh(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.size() != 1) {
    Verbs::Say(QStringLiteral("cad mesh takes one study spec"));
    return 2;
  }
  QFile specFile(operands.first());
  if (!specFile.open(QIODevice::ReadOnly)) {
    Verbs::Say(QStringLiteral("%1 could not be read: %2").arg(operands.first(), specFile.errorString()));
    return 1;
  }
  const QJsonObject spec = QJsonDocument::fromJson(specFile.readAll()).object();
  const QString name = spec.value(QLatin1String("name")).toString();
  const QString of = spec.value(QLatin1String("of")).toString();
  const double sizeMm = spec.value(QLatin1String("meshSizeMm")).toDouble(0);
  const int order = spec.value(QLatin1String("elementOrder")).toInt(2);
  const QString log = qEnvironmentVariable("KESK_STANDIN_MESH_LOG");
  if (!log.isEmpty()) {
    QFile logFile(log);
    if (logFile.open(QIODevice::Append)) logFile.write(QStringLiteral("%1 %2\n").arg(name, QString::number(sizeMm)).toUtf8());
  }
  if (of.isEmpty() || !QFileInfo::exists(of)) {
    Verbs::Say(QStringLiteral("the study names the part %1, which is not in this folder").arg(of));
    return 1;
  }
  if (!(sizeMm > 0)) {
    Verbs::Say(spec.value(QLatin1String("meshSizeMm")).isDouble() ? FeMesh::NoSizeSaid(QStringLiteral("meshSizeMm"), sizeMm)
                                                                 : QStringLiteral("the study gives no element size"));
    return 1;
  }
  Verbs::Say(QStringLiteral("Meshing %1 at %2 mm").arg(of, QString::number(sizeMm)));
  if (qEnvironmentVariable("KESK_STANDIN_STUDY_SOLVER") != QLatin1String("placeholder"))
    return RealMesh(name, of, sizeMm, order);
  const DescribedBoxes::Box meshed = MeshedBoxOf(of);
  const std::array<double, 3>& box = meshed.size;
  const std::array<double, 3>& lo = meshed.lo;
  std::array<int, 3> cells{};
  double shortest = 1e300;
  double longest = 0;
  for (int i = 0; i < 3; ++i) {
    cells[i] = std::clamp(int(std::ceil(box[i] / sizeMm)), 1, 40);
    const double edge = box[i] / cells[i];
    shortest = std::min(shortest, edge);
    longest = std::max(longest, edge);
  }
  QJsonArray vertices;
  QJsonArray triangles;
  MeshSide(vertices, triangles, 0, 1, 2, 0, lo, box, cells);
  MeshSide(vertices, triangles, 0, 1, 2, box[2], lo, box, cells);
  MeshSide(vertices, triangles, 0, 2, 1, 0, lo, box, cells);
  MeshSide(vertices, triangles, 0, 2, 1, box[1], lo, box, cells);
  MeshSide(vertices, triangles, 1, 2, 0, 0, lo, box, cells);
  MeshSide(vertices, triangles, 1, 2, 0, box[0], lo, box, cells);
  const QString surfaceName = QStringLiteral("%1.mesh-surface.json").arg(name);
  if (!MeshSurfaceWrite(surfaceName, vertices, triangles)) return 1;
  const int step = order == 1 ? 1 : 2;
  const qint64 nodes = qint64(step * cells[0] + 1) * (step * cells[1] + 1) * (step * cells[2] + 1);
  const qint64 elements = qint64(6) * cells[0] * cells[1] * cells[2];
  Verbs::Say(QStringLiteral("mesh done: %1 nodes").arg(nodes));
  Verbs::PrintJson(QJsonObject{
      {"kind", "devarev"},
      {"name", name},
      {"field", surfaceName},
      {"mesh", QJsonObject{{"nodes", nodes}, {"elements", elements}, {"elementType", order == 1 ? "C3D4" : "C3D10"}}},
      {"edgeMm", QJsonObject{{"min", shortest}, {"max", longest * std::sqrt(2.0)}}},
      {"quality", QJsonObject{{"worst", std::round(100 * shortest / (longest * std::sqrt(2.0))) / 100}}}});
  return 0;
}

const Verbs::Registration cadMesh({"cad", "mesh"}, CadMesh);

}  // namespace
