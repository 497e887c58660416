#include "StudySolve.h"

#include "FeMesh.h"
#include "FeSolve.h"
#include "RigidMotions.h"
#include "Verbs.h"

#include <QJsonArray>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <cmath>
#include <limits>

namespace StudySolve {
namespace {

using FeMesh::Point;

QJsonArray StudySolveTriple(const Point& p) { return QJsonArray{p[0], p[1], p[2]}; }
double StudySolveDot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The field sidecar written as its bytes are made, in one pass: a JSON tree of every
// vertex and value, then written out, took as long again as the rest of the record.
// The members are in the order a JSON document writes them, and each figure as it
// writes one: the shortest text that reads back the same, null when it is no number.
struct StudySolveField {
  QByteArray bytes;
  void Figure(double value) {
    if (!std::isfinite(value)) {
      bytes.append("null");
      return;
    }
    char digits[32];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    bytes.append(digits, written.ptr - digits);
  }
  void Text(const QString& text) {
    // A name from the spec is escaped as the JSON writer escapes it.
    const QByteArray quoted = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    bytes.append(quoted.constData() + 1, quoted.size() - 2);
  }
  template <typename Values>
  void Figures(const Values& values) {
    bytes.append('[');
    for (size_t i = 0; i < values.size(); ++i) {
      if (i) bytes.append(',');
      Figure(double(values[i]));
    }
    bytes.append(']');
  }
  // One column, its figures taken from its own values.
  void Column(const QString& name, const QString& unit, const std::vector<double>& values, const QString& caseName) {
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    double sum = 0;
    for (double value : values) {
      low = std::min(low, value);
      high = std::max(high, value);
      sum += value;
    }
    if (bytes.endsWith('}')) bytes.append(',');
    bytes.append('{');
    if (!caseName.isEmpty()) {
      bytes.append("\"case\":");
      Text(caseName);
      bytes.append(',');
    }
    bytes.append("\"max\":");
    Figure(high);
    bytes.append(",\"mean\":");
    Figure(values.empty() ? 0.0 : sum / double(values.size()));
    bytes.append(",\"min\":");
    Figure(low);
    bytes.append(",\"name\":");
    Text(name);
    bytes.append(",\"unit\":");
    Text(unit);
    bytes.append(",\"values\":");
    Figures(values);
    bytes.append('}');
  }
};

// The skin the field is drawn on: its corner nodes and the triangles between them.
struct StudySolveSkin {
  std::vector<double> vertices;  // x, y, z of each
  std::vector<int> triangles;
  std::vector<int> vertexNodes;  // the mesh node of each vertex
};

StudySolveSkin StudySolveSkinOf(const FeMesh::Mesh& mesh) {
  StudySolveSkin skin;
  std::vector<int> vertexOf(mesh.nodes.size(), -1);
  for (const FeMesh::SkinFace& face : mesh.skin)
    for (int corner : face.corners) {
      if (vertexOf[size_t(corner)] < 0) {
        vertexOf[size_t(corner)] = int(skin.vertexNodes.size());
        skin.vertexNodes.push_back(corner);
        for (double c : mesh.nodes[size_t(corner)]) skin.vertices.push_back(c);
      }
      skin.triangles.push_back(vertexOf[size_t(corner)]);
    }
  return skin;
}

bool StudySolveWriteField(const QString& fileName, const QString& recordName, const FeMesh::Mesh& mesh,
                          const StudySolveSkin& skin, const StudySolveField& columns, QString& why) {
  const QJsonObject source{{"record", recordName},
                           {"solver", FeMesh::CalculixVersion()},
                           {"mesh", QJsonObject{{"nodes", qint64(mesh.nodes.size())},
                                                {"elements", qint64(mesh.elements.size())},
                                                {"order", mesh.order}}}};
  StudySolveField out;
  out.bytes.reserve(columns.bytes.size() + qsizetype(skin.vertices.size() * 20 + skin.triangles.size() * 6) + 512);
  out.bytes.append("{\"fields\":[");
  out.bytes.append(columns.bytes);
  out.bytes.append("],\"kind\":\"field\",\"protocol\":1,\"source\":");
  out.bytes.append(QJsonDocument(source).toJson(QJsonDocument::Compact));
  out.bytes.append(",\"triangles\":");
  out.Figures(skin.triangles);
  out.bytes.append(",\"unitsMm\":true,\"vertices\":");
  out.Figures(skin.vertices);
  out.bytes.append('}');
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(out.bytes) != out.bytes.size() || !file.commit()) {
    why = QStringLiteral("%1 could not be written: %2").arg(fileName, file.errorString());
    return false;
  }
  return true;
}

// The tools that made a record, as its report names them; nothing when neither says.
void StudySolveNameTheTools(QJsonObject& record) {
  QJsonObject versions;
  if (const QString ccx = FeMesh::CalculixVersionNumber(); !ccx.isEmpty()) versions.insert("ccx", ccx);
  if (const QString gmsh = FeMesh::GmshVersionNumber(); !gmsh.isEmpty()) versions.insert("gmsh", gmsh);
  if (!versions.isEmpty()) record.insert("ranOn", QJsonObject{{"versions", versions}});
}

QJsonObject StudySolveMeshBlock(const FeMesh::Mesh& mesh) {
  return QJsonObject{{"nodes", qint64(mesh.nodes.size())},
                     {"elements", qint64(mesh.elements.size())},
                     {"elementType", mesh.order == 2 ? "C3D10" : "C3D4"},
                     {"sizeMm", mesh.sizeMm},
                     {"order", mesh.order},
                     {"bodies", mesh.bodies},
                     {"fragmented", mesh.bonded}};
}

// The study's materials and the one each body of the mesh takes.
struct StudyBodies {
  QList<FeSolve::BodyMaterial> materials;
  std::vector<int> taken;  // by body
  const FeSolve::Material& Of(int body) const { return materials[taken[size_t(body)]].material; }
};

// The nodes of each body's elements, each once.
std::vector<std::vector<int>> StudySolveNodesOfBodies(const FeMesh::Mesh& mesh) {
  std::vector<std::vector<char>> in(size_t(mesh.bodies), std::vector<char>(mesh.nodes.size(), 0));
  for (size_t e = 0; e < mesh.elements.size(); ++e)
    for (int node : mesh.elements[e])
      if (node >= 0) in[size_t(mesh.bodyOf[e])][size_t(node)] = 1;
  std::vector<std::vector<int>> nodes(size_t(mesh.bodies));
  for (size_t b = 0; b < nodes.size(); ++b)
    for (size_t n = 0; n < mesh.nodes.size(); ++n)
      if (in[b][n]) nodes[b].push_back(int(n));
  return nodes;
}

// Each body's elements, its section and its material in the deck: one for a single
// body, as the whole part.
template <typename Constants>
void StudySolveSections(QTextStream& out, const FeMesh::Mesh& mesh, const StudyBodies& bodies, Constants constants) {
  if (mesh.bodies == 1) {
    out << "*MATERIAL, NAME=PART\n";
    constants(bodies.Of(0));
    out << "*SOLID SECTION, ELSET=EALL, MATERIAL=PART\n";
    return;
  }
  for (int b = 0; b < mesh.bodies; ++b) {
    out << FeSolve::BodySet(QStringLiteral("BODY%1").arg(b + 1), mesh, b);
    out << "*MATERIAL, NAME=BODY" << b + 1 << "\n";
    constants(bodies.Of(b));
    out << "*SOLID SECTION, ELSET=BODY" << b + 1 << ", MATERIAL=BODY" << b + 1 << "\n";
  }
}

// The places of a block; each face it names that the part does not have is said.
bool StudySolvePlaces(const QString& of, const QJsonObject& block, QList<FeMesh::Place>& places, QStringList& said,
                      QString& why) {
  QStringList unknown;
  if (!FeMesh::PlacesOf(of, block, places, unknown, why)) return false;
  for (const QString& token : unknown)
    said << QStringLiteral("the face %1 is not a face of %2, so nothing was put on it").arg(token, of);
  return true;
}

// The faces a block names, as the report writes where a support or pressure sits: a
// face of a real part as the part has it (its number, kind and area, whatever figures
// the study's name for it carries), a described box's by its token, and the mesh gives
// the nodes each face holds.
QJsonArray StudySolveNamed(const QString& of, const QJsonObject& block, const FeMesh::Mesh& mesh) {
  QStringList tokens;
  if (!block.value(QLatin1String("face")).toString().isEmpty()) tokens << block.value(QLatin1String("face")).toString();
  for (const QJsonValue& value : block.value(QLatin1String("faces")).toArray()) tokens << value.toString();
  QJsonArray named;
  for (const QString& token : tokens) {
    const QJsonObject face = FeMesh::FaceNamed(of, token);
    const QStringList fields = token.split(QLatin1Char(':'));
    bool number = !face.isEmpty(), area = !face.isEmpty();
    const int n = !face.isEmpty()     ? face.value(QLatin1String("index")).toInt()
                  : fields.size() >= 4 ? fields.last().toInt(&number)
                                       : 0;
    const double mm2 = !face.isEmpty()     ? face.value(QLatin1String("sizeMm")).toDouble()
                       : fields.size() >= 4 ? fields.at(2).toDouble(&area)
                                            : 0;
    const QString geometry = !face.isEmpty() ? face.value(QLatin1String("geometry")).toString() : fields.value(1);
    if ((face.isEmpty() && fields.first() != QLatin1String("face")) || !number || !area) continue;
    QList<FeMesh::Place> places;
    QStringList unknown;
    QString why;
    if (!FeMesh::PlacesOf(of, QJsonObject{{"faces", QJsonArray{token}}}, places, unknown, why) || places.isEmpty())
      continue;
    const qint64 nodes = qint64(FeMesh::NodesOf(mesh, FeMesh::SkinOn(mesh, places)).size());
    named.append(QJsonObject{{"ref", QStringLiteral("Face %1").arg(n)},
                             {"geometry", geometry},
                             {"areaMm2", mm2},
                             {"nodes", nodes}});
  }
  return named;
}

int StudySolveOrder(const QJsonObject& spec) {
  return spec.value(QLatin1String("elementOrder")).toInt(2) == 1 ? 1 : 2;
}

// early: gmsh started on the part already, while the kernel read it, or not started.
bool StudySolveMesh(const QJsonObject& spec, double sizeMm, FeMesh::Mesh& mesh, QString& why,
                    const QString& named = QStringLiteral("meshSizeMm"), FeMesh::Meshing* early = nullptr) {
  const QString of = spec.value(QLatin1String("of")).toString();
  const int order = StudySolveOrder(spec);
  // Refused before meshing is said to begin; a gmsh started early is stopped with it.
  if (!FeMesh::SizeFits(of, sizeMm, order, named, why)) {
    if (early) early->Stop();
    return false;
  }
  Verbs::Say(QStringLiteral("Meshing at %1 mm").arg(sizeMm));
  if (early && early->Started() ? !early->Finish(mesh, why, named) : !FeMesh::MeshPart(of, sizeMm, order, mesh, why, named))
    return false;
  Verbs::Say(QStringLiteral("mesh done: %1 nodes").arg(mesh.nodes.size()));
  return true;
}

// ---- stress ----

struct StressCase {
  QString name;
  QJsonObject block;  // the spec's face block of the load, which names its faces
  QList<FeMesh::Place> places;
  bool pressure = false;
  double pressureMPa = 0;
  Point forceN{};
};

struct StressAnswer {
  double peakMPa = 0;
  double meanMPa = 0;
  Point peakAtMm{};
  double alongMeanMm = 0, alongMinMm = 0, alongMaxMm = 0;
  double peakDisplacementMm = 0;
  Point peakDisplacementAtMm{};
  Point reactionN{};
  bool hasReaction = false;
  int loadNodes = 0;
  int loadFaces = 0;
  double loadAreaMm2 = 0;
  Point askedN{};
  // The sum of the nodal forces' sizes: the load's own scale, which a pressure round a
  // hole has though its forces add up to nothing.
  double loadScaleN = 0;
  // The part of the load that sits on held nodes: CalculiX leaves it out of the
  // reaction it prints, though the support carries it.
  Point onHeldN{};
  std::vector<double> vonMises;     // per node
  std::vector<double> elementPeak;  // per element, the largest over its integration points
  std::vector<std::vector<double>> displacement;
};

bool StressCasesOf(const QJsonObject& spec, const QString& of, QList<StressCase>& cases, QStringList& said,
                   QString& why) {
  const auto read = [&](const QJsonObject& block, const QString& name) {
    StressCase one;
    one.name = name;
    one.block = block;
    if (!StudySolvePlaces(of, block, one.places, said, why)) return false;
    one.pressure = block.contains(QLatin1String("pressureMPa"));
    one.pressureMPa = block.value(QLatin1String("pressureMPa")).toDouble();
    const QJsonArray force = block.value(QLatin1String("forceN")).toArray();
    for (int i = 0; i < 3; ++i) one.forceN[size_t(i)] = force.at(i).toDouble();
    cases << one;
    return true;
  };
  if (spec.value(QLatin1String("load")).isObject())
    return read(spec.value(QLatin1String("load")).toObject(), QStringLiteral("load"));
  const QJsonArray listed = spec.value(QLatin1String("loadCases")).toArray();
  for (qsizetype i = 0; i < listed.size(); ++i) {
    const QJsonObject block = listed.at(i).toObject();
    QString name = block.value(QLatin1String("name")).toString().trimmed();
    if (name.isEmpty()) name = QStringLiteral("case %1").arg(i + 1);
    if (!read(block, name)) return false;
  }
  return true;
}

// What a support holds: all three translations (fixed), some of x, y and z, or a pin's
// radial and axial translations about its axis, the turn about it left free.
struct StressSupport {
  QStringList holds{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
  std::vector<int> freedoms{1, 2, 3};  // in the global axes, or a pin's radial 1 and axial 3
  bool pin = false;
  Point axisAtMm{}, axis{0, 0, 1};
  QString Kind() const {
    if (pin) return QStringLiteral("pin");
    if (freedoms.size() == 3) return QStringLiteral("fixed");
    return freedoms.size() == 1 ? QStringLiteral("frictionless") : QStringLiteral("partial");
  }
};

bool StressSupportOf(const QJsonObject& restraint, StressSupport& support, QString& why) {
  support = StressSupport();
  if (!restraint.contains(QLatin1String("holds"))) return true;
  QStringList holds;
  for (const QJsonValue& value : restraint.value(QLatin1String("holds")).toArray()) holds << value.toString();
  // A list that names nothing holds nothing: read as x, y and z it would answer for a
  // support nobody asked for.
  if (holds.isEmpty()) {
    why = QStringLiteral("the support's holds list names nothing, so it would hold nothing: name what it holds (x, y "
                         "and z, or radial and axial about an axis), or leave holds out to hold x, y and z");
    return false;
  }
  const QStringList pin{QStringLiteral("radial"), QStringLiteral("axial")};
  if (holds.contains(pin.first()) || holds.contains(pin.last())) {
    const QJsonObject about = restraint.value(QLatin1String("about")).toObject();
    const QJsonArray at = about.value(QLatin1String("atMm")).toArray(), axis = about.value(QLatin1String("axis")).toArray();
    double length = 0;
    for (int i = 0; i < 3; ++i) {
      support.axisAtMm[size_t(i)] = at.at(i).toDouble();
      support.axis[size_t(i)] = axis.at(i).toDouble();
      length += support.axis[size_t(i)] * support.axis[size_t(i)];
    }
    if (holds != pin || at.size() != 3 || axis.size() != 3 || !(length > 0)) {
      why = QStringLiteral("a support that holds %1 is a pin only with radial and axial held about an axis (its point "
                           "and direction), which the study does not give")
                .arg(holds.join(QStringLiteral(", ")));
      return false;
    }
    support.pin = true;
    support.holds = holds;
    support.freedoms = {1, 3};
    return true;
  }
  support.freedoms.clear();
  for (int i = 0; i < 3; ++i)
    if (holds.contains(QString(QLatin1Char(char('x' + i))))) support.freedoms.push_back(i + 1);
  for (const QString& each : holds)
    if (each.size() != 1 || each.at(0) < QLatin1Char('x') || each.at(0) > QLatin1Char('z')) {
      why = QStringLiteral("a support cannot hold \"%1\"; it holds x, y and z, or radial and axial about an axis")
                .arg(each);
      return false;
    }
  support.holds.clear();
  for (int freedom : support.freedoms) support.holds << QString(QLatin1Char(char('x' + freedom - 1)));
  return true;
}

// How far a case's reaction misses its load, against the load's own scale, beyond which
// the supports left the part free to move: a held part misses by round-off, a part held
// in too few directions by about the load itself.
constexpr double kStressFreeShare = 0.01;

double StressOffN(const StressAnswer& answer) {
  double off = 0;
  for (int i = 0; i < 3; ++i) off += std::pow(answer.reactionN[size_t(i)] + answer.askedN[size_t(i)], 2);
  return std::sqrt(off);
}

// What a support leaves free, said so that the person knows what to hold.
QString StressFreeSaid(const StressSupport& support) {
  if (support.pin)
    return QStringLiteral("the supports hold radial and axial about the pin's axis only, so the part is free to turn "
                          "about that axis: hold it against turning too");
  QStringList held, free;
  for (int freedom = 1; freedom <= 3; ++freedom) {
    const QString axis(QLatin1Char(char('x' + freedom - 1)));
    (std::find(support.freedoms.begin(), support.freedoms.end(), freedom) != support.freedoms.end() ? held : free)
        << axis;
  }
  if (free.isEmpty())
    return QStringLiteral("the supports hold x, y and z, yet the reaction misses the load, so some of the part is "
                          "free to move: hold every body, each on a face rather than along an edge");
  const auto joined = [](const QStringList& axes) {
    return axes.size() < 2 ? axes.join(QString())
                           : QStringLiteral("%1 and %2").arg(axes.mid(0, axes.size() - 1).join(QStringLiteral(", ")),
                                                             axes.last());
  };
  return QStringLiteral("the supports hold %1 only, so the part is free to move in %2: hold it in %3 too")
      .arg(joined(held), joined(free), free.size() == 1 ? QStringLiteral("that") : QStringLiteral("those"));
}

// The nodes of each piece of the mesh that no element joins to another (bodies meshed
// apart), by node; the count of pieces in pieces. Bodies that touch were meshed together
// and share nodes where they meet, so they are one piece.
std::vector<int> StudyPiecesOf(const FeMesh::Mesh& mesh, int& pieces) {
  std::vector<int> parent(mesh.nodes.size());
  for (size_t n = 0; n < parent.size(); ++n) parent[n] = int(n);
  const auto root = [&parent](int n) {
    while (parent[size_t(n)] != n) n = parent[size_t(n)] = parent[size_t(parent[size_t(n)])];
    return n;
  };
  for (const auto& element : mesh.elements)
    for (int corner = 1; corner < 4; ++corner) {
      const int a = root(element[0]), b = root(element[size_t(corner)]);
      if (a != b) parent[size_t(b)] = a;
    }
  // A mid-edge node lies in its corners' piece; a node no element uses is left out, as
  // nothing needs to hold it.
  std::vector<int> pieceOf(mesh.nodes.size(), -1);
  for (const auto& element : mesh.elements)
    for (int node : element)
      if (node >= 0) pieceOf[size_t(node)] = root(element[0]);
  std::map<int, int> numbered;
  for (int& piece : pieceOf)
    if (piece >= 0) piece = numbered.emplace(piece, int(numbered.size())).first->second;
  pieces = int(numbered.size());
  return pieceOf;
}

// What the supports leave free of each piece's six rigid motions, from the held nodes
// and the directions they are held in alone, whatever the load: a load that balances
// itself or runs along a held direction lets CalculiX answer a free part with
// displacements of round-off drift, which no reaction check can tell. Empty when every
// piece is held.
QString StressFreeBySupports(const FeMesh::Mesh& mesh, const std::vector<int>& heldNodes,
                             const StressSupport& support) {
  int pieces = 0;
  const std::vector<int> pieceOf = StudyPiecesOf(mesh, pieces);
  std::vector<std::vector<RigidMotions::Held>> held(size_t(std::max(pieces, 1)));
  const double length = std::sqrt(StudySolveDot(support.axis, support.axis));
  const Point axis{support.axis[0] / length, support.axis[1] / length, support.axis[2] / length};
  for (int node : heldNodes) {
    const int piece = pieceOf[size_t(node)];
    if (piece < 0) continue;
    const Point& p = mesh.nodes[size_t(node)];
    std::vector<RigidMotions::Held>& into = held[size_t(piece)];
    if (!support.pin) {
      for (int freedom : support.freedoms) {
        Point along{};
        along[size_t(freedom - 1)] = 1;
        into.push_back({p, along});
      }
      continue;
    }
    // A pin holds its node along the axis and towards it; a node on the axis itself
    // is held across it both ways.
    Point radial{p[0] - support.axisAtMm[0], p[1] - support.axisAtMm[1], p[2] - support.axisAtMm[2]};
    const double onAxis = StudySolveDot(radial, axis);
    for (int i = 0; i < 3; ++i) radial[size_t(i)] -= onAxis * axis[size_t(i)];
    const double away = std::sqrt(StudySolveDot(radial, radial));
    into.push_back({p, axis});
    if (away > 1e-9 * std::max(1.0, mesh.sizeMm)) {
      into.push_back({p, Point{radial[0] / away, radial[1] / away, radial[2] / away}});
    } else {
      const Point other = std::abs(axis[0]) < 0.9 ? Point{1, 0, 0} : Point{0, 1, 0};
      const Point across{axis[1] * other[2] - axis[2] * other[1], axis[2] * other[0] - axis[0] * other[2],
                         axis[0] * other[1] - axis[1] * other[0]};
      const double size = std::sqrt(StudySolveDot(across, across));
      const Point first{across[0] / size, across[1] / size, across[2] / size};
      const Point second{axis[1] * first[2] - axis[2] * first[1], axis[2] * first[0] - axis[0] * first[2],
                         axis[0] * first[1] - axis[1] * first[0]};
      into.push_back({p, first});
      into.push_back({p, second});
    }
  }
  const auto joined = [](const QStringList& items) {
    return items.size() < 2 ? items.join(QString())
                            : QStringLiteral("%1 and %2").arg(items.mid(0, items.size() - 1).join(QStringLiteral(", ")),
                                                              items.last());
  };
  const QString holds = support.pin ? QStringLiteral("radial and axial about the pin's axis") : joined(support.holds);
  for (size_t piece = 0; piece < held.size(); ++piece) {
    const RigidMotions::Free free = RigidMotions::FreeOf(held[piece]);
    if (free.Held()) continue;
    int count = 0;
    const QString what = RigidMotions::Said(free, count);
    const QString those = count == 1 ? QStringLiteral("that") : QStringLiteral("those");
    if (pieces > 1) {
      if (held[piece].empty())
        return QStringLiteral("one of the part's %1 bodies is held nowhere, so it is free to %2: hold every body, "
                              "each on a face of its own")
            .arg(QString::number(pieces), what);
      return QStringLiteral("the supports hold %1 only on one of the part's %2 bodies, so that body is free to %3: "
                            "hold it in %4 too")
          .arg(holds, QString::number(pieces), what, those);
    }
    if (support.pin && free.moves.empty() && free.turns.size() == 1 &&
        std::abs(StudySolveDot(free.turns.front(), axis)) > 1 - 1e-6)
      return QStringLiteral("the supports hold radial and axial about the pin's axis only, so the part is free to "
                            "turn about that axis: hold it against turning too");
    // Held in all three directions, the nodes lie along a line or at one point.
    if (!support.pin && support.freedoms.size() == 3)
      return QStringLiteral("the supports hold x, y and z %1 only, so the part is free to %2: hold it on a face "
                            "rather than along an edge or at a point")
          .arg(free.turns.size() >= 3 ? QStringLiteral("at one point") : QStringLiteral("along a line"), what);
    return QStringLiteral("the supports hold %1 only, so the part is free to %2: hold it in %3 too")
        .arg(holds, what, those);
  }
  return QString();
}

// Which piece of the mesh (StudyPiecesOf) nothing sets the temperature of, steady: a
// piece none of the skin faces of a held temperature, film or radiating face lies on.
// Said in the words the stress solve says a body held nowhere in; empty when every
// piece is reached.
QString ThermalUnsetPieces(const FeMesh::Mesh& mesh, const std::vector<int>& settingFaces) {
  int pieces = 0;
  const std::vector<int> pieceOf = StudyPiecesOf(mesh, pieces);
  std::vector<bool> reached(size_t(std::max(pieces, 1)), false);
  for (int node : FeMesh::NodesOf(mesh, settingFaces))
    if (node >= 0 && size_t(node) < pieceOf.size() && pieceOf[size_t(node)] >= 0) reached[size_t(pieceOf[size_t(node)])] = true;
  if (std::all_of(reached.begin(), reached.end(), [](bool one) { return one; })) return QString();
  if (pieces > 1)
    return QStringLiteral("one of the part's %1 bodies is held at no temperature and has no film or radiating face, "
                          "so nothing sets its temperature: hold every body at a temperature or give it a film, each "
                          "on a face of its own")
        .arg(QString::number(pieces));
  return QStringLiteral("the part is held at no temperature and has no film or radiating face, so nothing sets its "
                        "temperature: hold a face at a temperature or give one a film");
}

// Where an element's peak is said to be: the centre of its corners.
Point StressCentreOf(const FeMesh::Mesh& mesh, size_t element) {
  Point centre{};
  for (int corner = 0; corner < 4; ++corner)
    for (int i = 0; i < 3; ++i) centre[size_t(i)] += mesh.nodes[size_t(mesh.elements[element][size_t(corner)])][size_t(i)] / 4;
  return centre;
}

// Solves every case on one mesh. An empty mismatch and true: solved.
bool StressSolveMesh(const FeMesh::Mesh& mesh, const StudyBodies& bodies, const QList<FeMesh::Place>& held,
                     const StressSupport& support,
                     const QList<StressCase>& cases, std::vector<int>& heldNodes, QList<StressAnswer>& answers,
                     QString& mismatch, QString& why) {
  heldNodes = FeMesh::NodesOf(mesh, FeMesh::SkinOn(mesh, held));
  if (heldNodes.empty()) {
    mismatch = QStringLiteral("the restraint found no nodes on the faces it names");
    return true;
  }
  QString deck = FeSolve::MeshBlock(mesh);
  QTextStream out(&deck);
  out.setRealNumberPrecision(12);
  out << FeSolve::NodeSet(QStringLiteral("NFIX"), heldNodes);
  // A pin holds its nodes in the cylindrical axes of its axis: radial, turning, axial.
  if (support.pin) {
    const Point& a = support.axisAtMm;
    const double length = std::sqrt(StudySolveDot(support.axis, support.axis));
    out << "*TRANSFORM, NSET=NFIX, TYPE=C\n"
        << a[0] << ", " << a[1] << ", " << a[2] << ", " << a[0] + 10 * support.axis[0] / length << ", "
        << a[1] + 10 * support.axis[1] / length << ", " << a[2] + 10 * support.axis[2] / length << "\n";
  }
  StudySolveSections(out, mesh, bodies, [&out](const FeSolve::Material& material) {
    out << "*ELASTIC\n" << material.youngsModulusMPa << ", " << material.poissonsRatio << "\n";
  });
  answers.clear();
  for (qsizetype c = 0; c < cases.size(); ++c) {
    const StressCase& one = cases[c];
    const std::vector<int> faces = FeMesh::SkinOn(mesh, one.places);
    StressAnswer answer;
    answer.loadFaces = int(faces.size());
    answer.loadAreaMm2 = FeMesh::AreaOf(mesh, faces);
    answer.loadNodes = int(FeMesh::NodesOf(mesh, faces).size());
    if (faces.empty()) {
      mismatch = QStringLiteral("the load found no nodes on the faces it names");
      return true;
    }
    // Nodal forces: the force spread evenly over the loaded area, or the pressure
    // pushing into the material on each face.
    std::map<int, Point> nodal;
    if (one.pressure) {
      for (int f : faces) {
        const FeMesh::SkinFace& face = mesh.skin[size_t(f)];
        for (const auto& [node, share] : FeMesh::SharesOf(mesh, {f}))
          for (int i = 0; i < 3; ++i)
            nodal[node][size_t(i)] -= one.pressureMPa * face.areaMm2 * share * face.normal[size_t(i)];
      }
    } else {
      for (const auto& [node, share] : FeMesh::SharesOf(mesh, faces))
        for (int i = 0; i < 3; ++i) nodal[node][size_t(i)] += one.forceN[size_t(i)] * share;
    }
    Point asked{};
    for (const auto& entry : nodal)
      for (int i = 0; i < 3; ++i) asked[size_t(i)] += entry.second[size_t(i)];
    answer.askedN = one.pressure ? asked : one.forceN;
    for (const auto& entry : nodal) answer.loadScaleN += std::sqrt(StudySolveDot(entry.second, entry.second));
    // Only along the directions held in the global axes: a pin's are its own.
    const std::set<int> heldSet(heldNodes.begin(), heldNodes.end());
    for (const auto& entry : nodal)
      if (!support.pin && heldSet.count(entry.first))
        for (int freedom : support.freedoms)
          answer.onHeldN[size_t(freedom - 1)] += entry.second[size_t(freedom - 1)];
    answers << answer;
    out << "*STEP\n*STATIC\n";
    if (c == 0) {
      out << "*BOUNDARY\n";
      for (int freedom : support.freedoms) out << "NFIX, " << freedom << ", " << freedom << "\n";
    }
    out << (c == 0 ? "*CLOAD\n" : "*CLOAD, OP=NEW\n");
    for (const auto& entry : nodal)
      for (int i = 0; i < 3; ++i)
        if (entry.second[size_t(i)] != 0) out << entry.first + 1 << ", " << i + 1 << ", " << entry.second[size_t(i)] << "\n";
    // The peak is read at the integration points, where the solver computes stress: the
    // nodal field is those values carried out to the nodes and averaged.
    out << "*NODE FILE\nU\n*EL FILE\nS\n*NODE PRINT, NSET=NFIX, TOTALS=ONLY\nRF\n*EL PRINT, ELSET=EALL\nS\n"
           "*END STEP\n";
  }
  out.flush();
  // A part its supports leave free is no study to solve, whatever its load.
  mismatch = StressFreeBySupports(mesh, heldNodes, support);
  if (!mismatch.isEmpty()) return true;
  Verbs::Say(QStringLiteral("Solving"));
  FeSolve::Results results;
  const bool ran = FeSolve::Run(mesh, deck, results, why);
  // The run's lines end where the run is, not at the step it began.
  Verbs::Say(ran ? QStringLiteral("Solver finished") : QStringLiteral("Solver gave no solution"));
  if (!ran) {
    // A solver that finds the system singular says what the supports leave free.
    if (!why.contains(QLatin1String("singular"), Qt::CaseInsensitive) &&
        !why.contains(QLatin1String("zero pivot"), Qt::CaseInsensitive))
      return false;
    mismatch = StressFreeSaid(support);
    why.clear();
    return true;
  }
  if (results.displacement.size() < size_t(cases.size()) || results.stress.size() < size_t(cases.size()) ||
      results.elementPeak.size() < size_t(cases.size())) {
    why = QStringLiteral("CalculiX wrote results of %1 load cases, not %2").arg(results.stress.size()).arg(cases.size());
    return false;
  }
  const std::vector<std::array<double, 3>> reactions = results.totals[QStringLiteral("NFIX")];
  for (qsizetype c = 0; c < answers.size(); ++c) {
    StressAnswer& answer = answers[c];
    const auto& stress = results.stress[size_t(c)];
    answer.displacement = results.displacement[size_t(c)];
    answer.vonMises.resize(mesh.nodes.size());
    double sum = 0;
    for (size_t n = 0; n < mesh.nodes.size(); ++n) {
      answer.vonMises[n] = FeSolve::VonMises(stress[n]);
      sum += answer.vonMises[n];
      const auto& u = answer.displacement[n];
      const double magnitude = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
      if (magnitude > answer.peakDisplacementMm) {
        answer.peakDisplacementMm = magnitude;
        answer.peakDisplacementAtMm = mesh.nodes[n];
      }
    }
    answer.meanMPa = sum / double(mesh.nodes.size());
    answer.elementPeak = results.elementPeak[size_t(c)];
    for (size_t e = 0; e < mesh.elements.size(); ++e)
      if (answer.elementPeak[e] > answer.peakMPa) {
        answer.peakMPa = answer.elementPeak[e];
        answer.peakAtMm = StressCentreOf(mesh, e);
      }
    const Point& asked = answer.askedN;
    const double length = std::sqrt(asked[0] * asked[0] + asked[1] * asked[1] + asked[2] * asked[2]);
    const std::vector<int> loaded = FeMesh::NodesOf(mesh, FeMesh::SkinOn(mesh, cases[c].places));
    double along = 0, low = std::numeric_limits<double>::infinity(), high = -low;
    for (int node : loaded) {
      const auto& u = answer.displacement[size_t(node)];
      const double value =
          length > 0 ? (u[0] * asked[0] + u[1] * asked[1] + u[2] * asked[2]) / length : 0.0;
      along += value;
      low = std::min(low, value);
      high = std::max(high, value);
    }
    answer.alongMeanMm = along / double(loaded.size());
    answer.alongMinMm = low;
    answer.alongMaxMm = high;
    if (size_t(c) < reactions.size()) {
      answer.hasReaction = true;
      for (int i = 0; i < 3; ++i)
        answer.reactionN[size_t(i)] = reactions[size_t(c)][size_t(i)] - answer.onHeldN[size_t(i)];
    }
    // CalculiX factors the system of a part its supports leave free without a word and
    // answers with displacements of kilometres; the reaction that misses the load says so.
    if (answer.hasReaction && answer.loadScaleN > 0 && StressOffN(answer) > kStressFreeShare * answer.loadScaleN)
      mismatch = StressFreeSaid(support);
  }
  return true;
}

// Each body's volume and element count, from its own elements.
void StudySolveBodySizes(const FeMesh::Mesh& mesh, std::vector<double>& volume, std::vector<qint64>& elements) {
  volume.assign(size_t(mesh.bodies), 0.0);
  elements.assign(size_t(mesh.bodies), 0);
  for (size_t e = 0; e < mesh.elements.size(); ++e) {
    volume[size_t(mesh.bodyOf[e])] += FeMesh::VolumeOfElement(mesh, e);
    ++elements[size_t(mesh.bodyOf[e])];
  }
}

QJsonObject HeldRegion(const QJsonObject& spec, const FeMesh::Mesh& mesh, qint64 nodes,
                       const StressSupport& support) {
  QJsonObject region{
      {"nodeCount", nodes}, {"holds", QJsonArray::fromStringList(support.holds)}, {"kind", support.Kind()}};
  const QJsonArray named = StudySolveNamed(spec.value(QLatin1String("of")).toString(),
                                           spec.value(QLatin1String("restraint")).toObject(), mesh);
  if (!named.isEmpty()) region.insert("named", named);
  return region;
}

// A convergence series' entry of one mesh, from the first load case solved on it.
QJsonObject StressSeriesEntry(const FeMesh::Mesh& mesh, const StressAnswer& first, double seconds) {
  return QJsonObject{{"meshSizeMm", mesh.sizeMm},
                     {"nodes", qint64(mesh.nodes.size())},
                     {"elements", qint64(mesh.elements.size())},
                     {"elementType", mesh.order == 2 ? "C3D10" : "C3D4"},
                     {"tookSeconds", seconds},
                     {"peakAtMm", StudySolveTriple(first.peakAtMm)},
                     {"vonMisesMaxMPa", first.peakMPa},
                     {"vonMisesMeanMPa", first.meanMPa},
                     {"alongLoadMeanMm", first.alongMeanMm}};
}

// What an answer that did not stand keeps: the load and the reaction, which say why;
// its stresses and displacements are no answer.
StressAnswer StressKeptOfUnsolved(const StressAnswer& answer) {
  StressAnswer kept;
  kept.askedN = answer.askedN;
  kept.reactionN = answer.reactionN;
  kept.hasReaction = answer.hasReaction;
  kept.loadNodes = answer.loadNodes;
  kept.loadFaces = answer.loadFaces;
  kept.loadAreaMm2 = answer.loadAreaMm2;
  return kept;
}

}  // namespace

bool Stress(const QJsonObject& spec, QJsonObject& record, QJsonObject& ownEntry, QString& why) {
  QElapsedTimer clock;
  clock.start();
  ownEntry = QJsonObject();
  const QString name = spec.value(QLatin1String("name")).toString();
  const QString of = spec.value(QLatin1String("of")).toString();
  StudyBodies bodies;
  if (!FeSolve::MaterialsOf(spec, bodies.materials, why)) return false;
  for (const FeSolve::BodyMaterial& body : bodies.materials)
    if (!(body.material.youngsModulusMPa > 0) || !std::isfinite(body.material.poissonsRatio)) {
      why = QStringLiteral("the material %1 states no Young's modulus and Poisson's ratio, so nothing can be solved")
                .arg(body.material.name);
      return false;
    }
  QList<FeMesh::Place> held;
  QStringList said;
  // What the study asks beyond a linear static solve is said, never drawn as solved.
  static const char* const beyond[][3] = {{"modal", "natural modes", "were"},
                                          {"buckling", "buckling modes", "were"},
                                          {"harmonic", "harmonic response", "was"},
                                          {"fatigue", "fatigue figure", "was"},
                                          {"plastic", "elastic-plastic solve", "was"},
                                          {"vessel", "pressure-vessel check", "was"},
                                          {"gravity", "gravity load", "was"}};
  for (const auto& [key, what, verb] : beyond)
    if (spec.contains(QLatin1String(key)))
      said << QStringLiteral("the stand-in solves linear statics only, so the %1 the study asks for %2 not solved")
                  .arg(QLatin1String(what), QLatin1String(verb));
  StressSupport support;
  const QJsonObject restraint = spec.value(QLatin1String("restraint")).toObject();
  if (!StressSupportOf(restraint, support, why)) return false;
  // A real part takes the kernel a while to load and read, for its faces and the mesh's
  // estimate: gmsh, which reads the part for itself, is started first to work meanwhile,
  // and is stopped if what follows refuses the study.
  const double sizeMm = spec.value(QLatin1String("meshSizeMm")).toDouble(4);
  FeMesh::Meshing early;
  if (sizeMm > 0 && FeMesh::ReadsSlowly(of)) {
    QString notYet;  // a start that fails is tried again, and said, when the mesh is made
    early.Start(of, sizeMm, StudySolveOrder(spec), notYet);
  }
  const qsizetype saidBefore = said.size();
  if (!StudySolvePlaces(of, restraint, held, said, why)) return false;
  // A support that names no face and no plane holds nothing anywhere.
  if (held.isEmpty() && said.size() == saidBefore) {
    why = QStringLiteral("the study holds the part nowhere, so it is free to move in x, y and z and to turn about x, "
                         "y and z: give it a support on a face");
    return false;
  }
  QList<StressCase> cases;
  if (!StressCasesOf(spec, of, cases, said, why)) return false;
  if (cases.isEmpty()) {
    why = QStringLiteral("the study names no load, and the stand-in solves only a loaded part");
    return false;
  }
  FeMesh::Mesh mesh;
  if (!StudySolveMesh(spec, sizeMm, mesh, why, QStringLiteral("meshSizeMm"), &early)) return false;
  if (!FeSolve::MaterialOfEachBody(mesh, bodies.materials, bodies.taken, why)) return false;
  std::vector<int> heldNodes;
  QList<StressAnswer> answers;
  QString mismatch;
  if (!StressSolveMesh(mesh, bodies, held, support, cases, heldNodes, answers, mismatch, why)) return false;
  const bool solved = mismatch.isEmpty();
  if (solved && !answers.isEmpty())
    ownEntry = StressSeriesEntry(mesh, answers.first(), double(clock.nsecsElapsed()) / 1e9);
  // Of a solve that did not stand, the case that misses its load the most says why.
  qsizetype mostOff = 0;
  if (!solved) {
    for (qsizetype c = 1; c < answers.size(); ++c)
      if (StressOffN(answers[c]) > StressOffN(answers[mostOff])) mostOff = c;
    for (StressAnswer& answer : answers) answer = StressKeptOfUnsolved(answer);
  }
  const auto yieldOf = [](const FeSolve::Material& material) {
    return std::isfinite(material.yieldMPa) && material.yieldMPa > 0 ? material.yieldMPa : 0.0;
  };
  // The worst case gives the peak, and the displacement and reaction beside it.
  qsizetype worst = mostOff;
  for (qsizetype c = 1; c < answers.size() && solved; ++c)
    if (answers[c].peakMPa > answers[worst].peakMPa) worst = c;
  const StressAnswer top = answers.isEmpty() ? StressAnswer() : answers[worst];
  const auto shown = [&yieldOf](const FeSolve::Material& material) {
    QJsonObject out{{"name", material.name},
                    {"youngsModulusMPa", material.youngsModulusMPa},
                    {"poissonsRatio", material.poissonsRatio}};
    if (!material.source.isEmpty()) out.insert("source", material.source);
    if (yieldOf(material) > 0) out.insert("yieldMPa", material.yieldMPa);
    return out;
  };
  const QJsonObject shownMaterial = shown(bodies.Of(0));
  // Each body's own figures, from the nodes of its own elements.
  const std::vector<std::vector<int>> bodyNodes = StudySolveNodesOfBodies(mesh);
  std::vector<double> bodyVolume;
  std::vector<qint64> bodyElements;
  StudySolveBodySizes(mesh, bodyVolume, bodyElements);
  QJsonArray rows;
  QJsonObject stress{{"vonMisesMaxMPa", top.peakMPa}};
  if (solved) stress.insert("peakAtMm", StudySolveTriple(top.peakAtMm));
  double leastFactor = std::numeric_limits<double>::infinity();
  for (int b = 0; b < mesh.bodies; ++b) {
    const FeSolve::Material& material = bodies.Of(b);
    // The body's peak at its own elements' integration points, its mean over its nodes.
    double peak = 0, sum = 0;
    for (size_t e = 0; e < top.elementPeak.size(); ++e)
      if (mesh.bodyOf[e] == b) peak = std::max(peak, top.elementPeak[e]);
    for (int node : bodyNodes[size_t(b)]) sum += top.vonMises.empty() ? 0.0 : top.vonMises[size_t(node)];
    QJsonObject row{{"material", shown(material)},
                    {"elements", bodyElements[size_t(b)]},
                    {"volumeMm3", bodyVolume[size_t(b)]},
                    {"vonMisesMaxMPa", mesh.bodies == 1 ? top.peakMPa : peak},
                    {"vonMisesMeanMPa",
                     mesh.bodies == 1 ? top.meanMPa : sum / double(std::max<size_t>(1, bodyNodes[size_t(b)].size()))}};
    const FeSolve::BodyMaterial& named = bodies.materials[bodies.taken[size_t(b)]];
    if (named.hasInside) row.insert("insideMm", StudySolveTriple(named.insideMm));
    const double bodyPeak = row.value("vonMisesMaxMPa").toDouble();
    if (yieldOf(material) > 0 && bodyPeak > 0) {
      const double factor = material.yieldMPa / bodyPeak;
      row.insert("factorOfSafety", factor);
      if (factor < leastFactor) {
        leastFactor = factor;
        stress.insert("factorOfSafety", factor);
        stress.insert("governedBy", QStringLiteral("the yield of %1").arg(material.name));
      }
    }
    rows.append(row);
  }
  // The factor of safety drawn on the part: each node against the weakest body it is in.
  std::vector<double> nodeYield(mesh.nodes.size(), std::numeric_limits<double>::infinity());
  bool hasYield = true;
  for (int b = 0; b < mesh.bodies; ++b) {
    const double yield = yieldOf(bodies.Of(b));
    if (!(yield > 0)) hasYield = false;
    for (int node : bodyNodes[size_t(b)]) nodeYield[size_t(node)] = std::min(nodeYield[size_t(node)], yield);
  }
  QJsonObject load{{"askedForceN", StudySolveTriple(top.askedN)}, {"nodeCount", top.loadNodes}};
  // The faces of the case whose force the load states, as the supports name theirs.
  const QJsonArray loadNamed = cases.isEmpty() ? QJsonArray() : StudySolveNamed(of, cases[worst].block, mesh);
  if (!loadNamed.isEmpty()) load.insert("named", loadNamed);
  if (!cases.isEmpty() && cases.first().pressure)
    load.insert("pressure", QJsonObject{{"pressureMPa", cases.first().pressureMPa},
                                        {"faces", top.loadFaces},
                                        {"areaMm2", top.loadAreaMm2},
                                        {"named", StudySolveNamed(of, spec.value(QLatin1String("load")).toObject(), mesh)}});
  QJsonObject displacement{{"alongLoadMeanMm", top.alongMeanMm},
                           {"alongLoadMinMm", top.alongMinMm},
                           {"alongLoadMaxMm", top.alongMaxMm}};
  // A solve that did not stand has no peak to point at.
  if (solved) {
    displacement.insert("peakMagnitudeMm", top.peakDisplacementMm);
    displacement.insert("peakAtMm", StudySolveTriple(top.peakDisplacementAtMm));
  }
  QJsonArray caseRows;
  for (qsizetype c = 0; c < cases.size(); ++c) {
    const StressAnswer answer = c < answers.size() ? answers[c] : StressAnswer();
    caseRows.append(QJsonObject{{"name", cases[c].name},
                                {"stress", QJsonObject{{"vonMisesMaxMPa", answer.peakMPa}}},
                                {"displacement", QJsonObject{{"alongLoadMeanMm", answer.alongMeanMm}}}});
  }
  record = QJsonObject{
      {"name", name},
      {"engine", Verbs::kEngineName},
      {"of", QJsonObject{{"path", of}}},
      {"material", shownMaterial},
      {"materials", rows},
      {"mesh", StudySolveMeshBlock(mesh)},
      {"restraint", QJsonObject{{"nodeCount", qint64(heldNodes.size())},
                                {"regions", QJsonArray{HeldRegion(spec, mesh, qint64(heldNodes.size()), support)}}}},
      {"load", load},
      {"solved", solved},
      {"displacement", displacement},
      {"stress", stress},
      {"cases", caseRows},
      {"mismatches", QJsonArray::fromStringList(solved ? said : said + QStringList{mismatch})}};
  if (cases.size() > 1)
    record.insert("envelope", QJsonObject{{"cases", int(cases.size())}, {"worstCase", cases[worst].name},
                                          {"vonMisesMeanMPa", top.meanMPa}});
  StudySolveNameTheTools(record);
  if (top.hasReaction) {
    record.insert("reactionForceN", StudySolveTriple(top.reactionN));
    double off = 0;
    for (int i = 0; i < 3; ++i) off += std::pow(top.reactionN[size_t(i)] + top.askedN[size_t(i)], 2);
    record.insert("equilibriumOffN", std::sqrt(off));
  }
  if (!solved) return true;
  const StudySolveSkin skin = StudySolveSkinOf(mesh);
  const std::vector<int>& vertexNodes = skin.vertexNodes;
  StudySolveField fields;
  for (qsizetype c = 0; c < answers.size(); ++c) {
    const StressAnswer& answer = answers[c];
    const QString caseName = cases.size() > 1 ? cases[c].name : QString();
    std::vector<double> vm, magnitude, x, y, z, safety;
    for (int node : vertexNodes) {
      const auto& u = answer.displacement[size_t(node)];
      vm.push_back(answer.vonMises[size_t(node)]);
      magnitude.push_back(std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]));
      x.push_back(u[0]);
      y.push_back(u[1]);
      z.push_back(u[2]);
      if (hasYield) safety.push_back(nodeYield[size_t(node)] / std::max(answer.vonMises[size_t(node)], 1e-9));
    }
    fields.Column(QStringLiteral("vonMisesMPa"), QStringLiteral("MPa"), vm, caseName);
    fields.Column(QStringLiteral("displacementMm"), QStringLiteral("mm"), magnitude, caseName);
    fields.Column(QStringLiteral("displacementXMm"), QStringLiteral("mm"), x, caseName);
    fields.Column(QStringLiteral("displacementYMm"), QStringLiteral("mm"), y, caseName);
    fields.Column(QStringLiteral("displacementZMm"), QStringLiteral("mm"), z, caseName);
    if (hasYield) fields.Column(QStringLiteral("factorOfSafety"), QString(), safety, caseName);
  }
  const QString fieldName = name + QStringLiteral(".stress.field.json");
  if (!StudySolveWriteField(fieldName, name + QStringLiteral(".cadstress.json"), mesh, skin, fields, why))
    return false;
  record.insert("field", fieldName);
  return true;
}

bool SeriesMesh(const QJsonObject& spec, double sizeMm, QJsonObject& entry, double& peak, QString& why) {
  QElapsedTimer clock;
  clock.start();
  StudyBodies bodies;
  if (!FeSolve::MaterialsOf(spec, bodies.materials, why)) return false;
  const QString of = spec.value(QLatin1String("of")).toString();
  QList<FeMesh::Place> held;
  QList<StressCase> cases;
  QStringList said;
  StressSupport support;
  if (!StudySolvePlaces(of, spec.value(QLatin1String("restraint")).toObject(), held, said, why) ||
      !StressCasesOf(spec, of, cases, said, why) ||
      !StressSupportOf(spec.value(QLatin1String("restraint")).toObject(), support, why))
    return false;
  FeMesh::Mesh mesh;
  const QString named = spec.value(QLatin1String("convergence")).toObject().contains(QLatin1String("sizesMm"))
                            ? QStringLiteral("convergence.sizesMm")
                            : QStringLiteral("the convergence series' size");
  if (!StudySolveMesh(spec, sizeMm, mesh, why, named)) return false;
  if (!FeSolve::MaterialOfEachBody(mesh, bodies.materials, bodies.taken, why)) return false;
  std::vector<int> heldNodes;
  QList<StressAnswer> answers;
  QString mismatch;
  if (!StressSolveMesh(mesh, bodies, held, support, cases.mid(0, 1), heldNodes, answers, mismatch, why)) return false;
  if (!mismatch.isEmpty()) {
    why = mismatch;
    return false;
  }
  peak = answers.first().peakMPa;
  entry = StressSeriesEntry(mesh, answers.first(), double(clock.nsecsElapsed()) / 1e9);
  return true;
}

// ---- thermal ----

bool Thermal(const QJsonObject& spec, QJsonObject& record, QString& why) {
  const QString name = spec.value(QLatin1String("name")).toString();
  const QString of = spec.value(QLatin1String("of")).toString();
  StudyBodies bodies;
  if (!FeSolve::MaterialsOf(spec, bodies.materials, why)) return false;
  const QJsonObject transient = spec.value(QLatin1String("transient")).toObject();
  const bool inTime = !transient.isEmpty();
  for (const FeSolve::BodyMaterial& body : bodies.materials) {
    const FeSolve::Material& material = body.material;
    if (!(material.conductivityWmK > 0)) {
      why = QStringLiteral("the material %1 states no conductivity, so no heat can flow in it").arg(material.name);
      return false;
    }
    if (inTime && !(material.densityKgM3 > 0 && material.specificHeatJkgK > 0)) {
      why = QStringLiteral("the material %1 states no density and specific heat, so it cannot be solved in time")
                .arg(material.name);
      return false;
    }
  }
  struct Condition {
    QJsonObject block;
    QList<FeMesh::Place> places;
    std::vector<int> faces;
  };
  // The heat a film or a radiating face lets in per m2 at a temperature in C.
  const auto filmFlow = [](const Condition& one) {
    const double film = one.block.value(QLatin1String("filmWm2K")).toDouble();
    const double ambient = one.block.value(QLatin1String("ambientC")).toDouble(20);
    return [film, ambient](double c) { return film * (ambient - c); };
  };
  const auto radiationFlow = [](const Condition& one) {
    const double emissivity = one.block.value(QLatin1String("emissivity")).toDouble();
    const double surround = one.block.value(QLatin1String("surroundC")).toDouble(20);
    return [emissivity, surround](double c) {
      const double sigma = 5.670374e-8;
      return emissivity * sigma * (std::pow(surround + 273.15, 4) - std::pow(c + 273.15, 4));
    };
  };
  QStringList said;
  const auto conditionsOf = [&](const QJsonArray& blocks, QList<Condition>& into) {
    for (const QJsonValue& value : blocks) {
      Condition one;
      one.block = value.toObject();
      if (!StudySolvePlaces(of, one.block, one.places, said, why)) return false;
      into << one;
    }
    return true;
  };
  QList<Condition> holds, films, fluxes, radiations, power;
  if (!conditionsOf(spec.value(QLatin1String("holds")).toArray(), holds) ||
      !conditionsOf(spec.value(QLatin1String("films")).toArray(), films) ||
      !conditionsOf(spec.value(QLatin1String("fluxes")).toArray(), fluxes) ||
      !conditionsOf(spec.value(QLatin1String("radiations")).toArray(), radiations))
    return false;
  const double powerW = spec.value(QLatin1String("power")).toObject().value(QLatin1String("powerW")).toDouble();
  if (powerW != 0 && !conditionsOf(QJsonArray{spec.value(QLatin1String("power"))}, power)) return false;
  // Steady, heat that comes in and cannot leave never settles: CalculiX cuts its steps
  // back until it gives up, which says nothing of what to change.
  bool heatComesIn = powerW > 0;
  for (const Condition& one : fluxes) heatComesIn = heatComesIn || one.block.value(QLatin1String("fluxWm2")).toDouble() > 0;
  if (!inTime && heatComesIn && holds.isEmpty() && films.isEmpty() && radiations.isEmpty()) {
    why = QStringLiteral("the heat that comes in has no way out: hold a face at a temperature or give one a film");
    return false;
  }
  const double sizeMm = spec.value(QLatin1String("meshSizeMm")).toDouble(4);
  FeMesh::Mesh mesh;
  if (!StudySolveMesh(spec, sizeMm, mesh, why)) return false;
  if (!FeSolve::MaterialOfEachBody(mesh, bodies.materials, bodies.taken, why)) return false;
  QString mismatch;
  for (QList<Condition>* list : {&holds, &films, &fluxes, &radiations, &power})
    for (Condition& one : *list) {
      one.faces = FeMesh::SkinOn(mesh, one.places);
      if (one.faces.empty()) mismatch = QStringLiteral("a boundary found no nodes on the faces it names");
    }
  // Steady, a piece of the part that no held temperature, film or radiating face reaches
  // has no temperature of its own: any one is as steady as another, and CalculiX answers
  // it with the initial temperature, which no person set as that body's.
  if (mismatch.isEmpty() && !inTime) {
    std::vector<int> setting;
    for (const QList<Condition>* list : {&holds, &films, &radiations})
      for (const Condition& one : *list) setting.insert(setting.end(), one.faces.begin(), one.faces.end());
    mismatch = ThermalUnsetPieces(mesh, setting);
  }
  // The deck in tonne, mm, s and mW: a conductivity in W/(m K) is the same number.
  QString deck = FeSolve::MeshBlock(mesh);
  QTextStream out(&deck);
  out.setRealNumberPrecision(12);
  std::vector<int> all(mesh.nodes.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
  out << FeSolve::NodeSet(QStringLiteral("NALL"), all);
  // Two held faces that meet share the nodes of their edge. A node in two sets would be
  // held twice, and the solver's heat flow at it counted in both holds' totals, so that
  // in and out no longer balance: each node is held by the first hold that names it.
  std::vector<std::vector<int>> heldNodes(size_t(holds.size()));
  {
    std::set<int> taken;
    for (qsizetype h = 0; h < holds.size(); ++h)
      for (int node : FeMesh::NodesOf(mesh, holds[h].faces))
        if (taken.insert(node).second) heldNodes[size_t(h)].push_back(node);
  }
  for (qsizetype h = 0; h < holds.size(); ++h)
    if (!heldNodes[size_t(h)].empty())
      out << FeSolve::NodeSet(QStringLiteral("HELD%1").arg(h + 1), heldNodes[size_t(h)]);
  StudySolveSections(out, mesh, bodies, [&out, inTime](const FeSolve::Material& material) {
    out << "*CONDUCTIVITY\n" << material.conductivityWmK << "\n";
    if (inTime)
      out << "*DENSITY\n" << material.densityKgM3 * 1e-12 << "\n*SPECIFIC HEAT\n" << material.specificHeatJkgK * 1e6
          << "\n";
  });
  if (!radiations.isEmpty()) out << "*PHYSICAL CONSTANTS, ABSOLUTE ZERO=-273.15, STEFAN BOLTZMANN=5.670374e-11\n";
  const double initialC = transient.value(QLatin1String("initialC")).toDouble(20);
  out << "*INITIAL CONDITIONS, TYPE=TEMPERATURE\nNALL, " << initialC << "\n*STEP";
  if (!radiations.isEmpty()) out << ", INC=1000";
  out << "\n";
  if (inTime)
    out << "*HEAT TRANSFER, DIRECT\n" << transient.value(QLatin1String("stepSeconds")).toDouble(1) << ", "
        << transient.value(QLatin1String("seconds")).toDouble(60) << "\n";
  else
    out << "*HEAT TRANSFER, STEADY STATE\n1., 1.\n";
  if (!holds.isEmpty()) {
    out << "*BOUNDARY\n";
    for (qsizetype h = 0; h < holds.size(); ++h)
      if (!heldNodes[size_t(h)].empty())
        out << "HELD" << h + 1 << ", 11, 11, " << holds[h].block.value(QLatin1String("temperatureC")).toDouble(20) << "\n";
  }
  if (!films.isEmpty()) {
    out << "*FILM\n";
    for (const Condition& one : films)
      for (int f : one.faces)
        out << mesh.skin[size_t(f)].element + 1 << ", F" << mesh.skin[size_t(f)].face << ", "
            << one.block.value(QLatin1String("ambientC")).toDouble(20) << ", "
            << one.block.value(QLatin1String("filmWm2K")).toDouble() * 1e-3 << "\n";
  }
  if (!radiations.isEmpty()) {
    out << "*RADIATE\n";
    for (const Condition& one : radiations)
      for (int f : one.faces)
        out << mesh.skin[size_t(f)].element + 1 << ", R" << mesh.skin[size_t(f)].face << ", "
            << one.block.value(QLatin1String("surroundC")).toDouble(20) << ", "
            << one.block.value(QLatin1String("emissivity")).toDouble() << "\n";
  }
  // A flux goes in as the heat its faces take at their nodes, each node's share of the
  // flux over the faces' solved area: the heat put in is then the heat the record says
  // went in, to the last digit, and the share of it on a held node is known. A heat flow
  // goes in at its nodes too; one card holds both, as a node named again would be
  // replaced and not added to.
  std::map<int, double> nodalMilliwatts;
  for (const Condition& one : fluxes) {
    const double milliwatts =
        one.block.value(QLatin1String("fluxWm2")).toDouble() * FeMesh::SolvedAreaOf(mesh, one.faces) * 1e-3;
    for (const auto& [node, share] : FeMesh::SolvedSharesOf(mesh, one.faces)) nodalMilliwatts[node] += milliwatts * share;
  }
  if (!power.isEmpty() && !power.first().faces.empty())
    for (const auto& [node, share] : FeMesh::SharesOf(mesh, power.first().faces))
      nodalMilliwatts[node] += powerW * 1e3 * share;
  if (!nodalMilliwatts.empty()) {
    out << "*CFLUX\n";
    for (const auto& [node, milliwatts] : nodalMilliwatts)
      if (milliwatts != 0) out << node + 1 << ", 11, " << milliwatts << "\n";
  }
  out << "*NODE FILE\nNT\n";
  for (qsizetype h = 0; h < holds.size(); ++h)
    if (!heldNodes[size_t(h)].empty()) out << "*NODE PRINT, NSET=HELD" << h + 1 << ", TOTALS=ONLY\nRFL\n";
  out << "*END STEP\n";
  out.flush();
  FeSolve::Results results;
  if (mismatch.isEmpty()) {
    Verbs::Say(QStringLiteral("Solving"));
    const bool ran = FeSolve::Run(mesh, deck, results, why);
    Verbs::Say(ran ? QStringLiteral("Solver finished") : QStringLiteral("Solver gave no solution"));
    if (!ran) return false;
    if (results.temperature.size() != mesh.nodes.size()) {
      why = QStringLiteral("CalculiX wrote no temperatures");
      return false;
    }
  }
  const bool solved = mismatch.isEmpty();
  double low = 0, high = 0, mean = 0;
  if (solved) {
    low = *std::min_element(results.temperature.begin(), results.temperature.end());
    high = *std::max_element(results.temperature.begin(), results.temperature.end());
    for (double t : results.temperature) mean += t / double(results.temperature.size());
  }
  // Where each condition sits, as the stress study says where its supports sit: the
  // faces it names, how many skin faces of the mesh it covers and their area. A plane
  // is written only when the condition was given as one; a face of the part has none
  // of its own to write.
  const auto placed = [&of, &mesh](const Condition& one, QJsonObject entry) {
    if (!one.places.isEmpty() && one.places.first().surface == 0) {
      entry.insert("atMm", StudySolveTriple(one.places.first().atMm));
      entry.insert("normal", StudySolveTriple(one.places.first().normal));
    }
    const QJsonArray named = StudySolveNamed(of, one.block, mesh);
    if (!named.isEmpty()) entry.insert("named", named);
    entry.insert("faces", qint64(one.faces.size()));
    entry.insert("areaMm2", FeMesh::SolvedAreaOf(mesh, one.faces));
    return entry;
  };
  // A skin face's mean temperature: over a flat triangle the temperature integrates to
  // its corner values' mean (linear) or its mid-edge values' mean (quadratic), the same
  // weights the solver gave the face's load.
  const auto faceMeanC = [&mesh, &results](int f) {
    const FeMesh::SkinFace& face = mesh.skin[size_t(f)];
    double sum = 0;
    for (int c = 0; c < 3; ++c)
      sum += results.temperature[size_t(mesh.order == 2 ? face.mids[size_t(c)] : face.corners[size_t(c)])];
    return sum / 3;
  };
  const auto meanOver = [&mesh, &faceMeanC](const Condition& one) {
    double area = 0, sum = 0;
    for (int f : one.faces) {
      const double each = FeMesh::SolvedAreaOfFace(mesh, f);
      area += each;
      sum += each * faceMeanC(f);
    }
    return area > 0 ? sum / area : 0.0;
  };
  // A skin face's heat in W (mm2 to m2) from a flow per m2 that hangs on the temperature,
  // integrated over the face as the solver integrates it: at seven points, the temperature
  // between its nodes as the element's shape functions carry it; weighted by one node's
  // shape function when `node` names one of the face's nodes, so that the heat that node
  // takes is known. Exact for a film (the flow linear in temperature), and near enough for
  // radiation, whose flow bends little over one face.
  const auto faceHeat = [&mesh, &results](int f, const auto& perM2, int node) {
    const FeMesh::SkinFace& face = mesh.skin[size_t(f)];
    const bool quadratic = mesh.order == 2;
    double watts = 0;
    for (const auto& point : FeMesh::kTrianglePoints) {
      // Shape functions: a corner's, then (quadratic) the mid-node's of the edge from that corner to the next.
      std::array<double, 6> shape{};
      for (int c = 0; c < 3; ++c) {
        const double l = point[c];
        shape[size_t(c)] = quadratic ? l * (2 * l - 1) : l;
        shape[size_t(c + 3)] = quadratic ? 4 * l * point[(c + 1) % 3] : 0;
      }
      double t = 0, weight = node < 0 ? 1 : 0;
      for (int c = 0; c < 3; ++c) {
        t += shape[size_t(c)] * results.temperature[size_t(face.corners[size_t(c)])];
        if (face.corners[size_t(c)] == node) weight = shape[size_t(c)];
        if (!quadratic) continue;
        t += shape[size_t(c + 3)] * results.temperature[size_t(face.mids[size_t(c)])];
        if (face.mids[size_t(c)] == node) weight = shape[size_t(c + 3)];
      }
      watts += point[3] * weight * perM2(t) * FeMesh::SolvedAreaAt(mesh, f, {point[0], point[1], point[2]});
    }
    return watts * 1e-6;
  };
  // The heat each face lets in, summed over the condition's faces, in W.
  const auto heatIn = [&faceHeat](const Condition& one, const auto& perM2) {
    double watts = 0;
    for (int f : one.faces) watts += faceHeat(f, perM2, -1);
    return watts;
  };
  // What a solved field adds to a condition: the heat through it and its mean temperature.
  const auto solvedOn = [&](const Condition& one, QJsonObject entry, double watts) {
    if (!solved || one.faces.empty()) return entry;
    entry.insert("heatInW", watts);
    entry.insert("meanC", meanOver(one));
    return entry;
  };
  double heatInAll = 0, heatOutAll = 0;
  // Heat put on a node that is held goes out through the hold at once, and ccx's RFL of
  // the hold leaves it out: the share of the heat flow and of each flux that lands on a
  // held node (a face's edge it shares with the held face) is added to that hold's heat
  // out, the first hold holding the node taking it.
  std::vector<double> straightOut(size_t(holds.size()), 0.0);
  if (solved && !holds.isEmpty()) {
    std::map<int, size_t> holdOfNode;
    for (qsizetype h = 0; h < holds.size(); ++h)
      for (int node : heldNodes[size_t(h)]) holdOfNode.emplace(node, size_t(h));
    const auto spread = [&mesh, &holdOfNode, &straightOut](const std::vector<int>& faces, double watts,
                                                           bool solvedArea) {
      for (const auto& share : solvedArea ? FeMesh::SolvedSharesOf(mesh, faces) : FeMesh::SharesOf(mesh, faces)) {
        const auto held = holdOfNode.find(share.first);
        if (held != holdOfNode.end()) straightOut[held->second] += watts * share.second;
      }
    };
    if (!power.isEmpty() && !power.first().faces.empty()) spread(power.first().faces, powerW, false);
    for (const Condition& one : fluxes)
      spread(one.faces,
             one.block.value(QLatin1String("fluxWm2")).toDouble() * FeMesh::SolvedAreaOf(mesh, one.faces) * 1e-6,
             true);
    // A film or a radiating face on a held node is no different: what it lets in there
    // leaves through the hold, and the hold's RFL leaves it out, however the flow hangs
    // on the temperature.
    const auto spreadFlow = [&mesh, &holdOfNode, &straightOut, &faceHeat](const Condition& one, const auto& perM2) {
      for (int f : one.faces) {
        const FeMesh::SkinFace& face = mesh.skin[size_t(f)];
        for (int c = 0; c < 3; ++c)
          for (int node : {face.corners[size_t(c)], mesh.order == 2 ? face.mids[size_t(c)] : -1}) {
            const auto held = node < 0 ? holdOfNode.end() : holdOfNode.find(node);
            if (held != holdOfNode.end()) straightOut[held->second] += faceHeat(f, perM2, node);
          }
      }
    };
    for (const Condition& one : films) spreadFlow(one, filmFlow(one));
    for (const Condition& one : radiations) spreadFlow(one, radiationFlow(one));
  }
  QJsonArray holdsOut;
  bool peakIsHeld = false;
  for (qsizetype h = 0; h < holds.size(); ++h) {
    const double held = holds[h].block.value(QLatin1String("temperatureC")).toDouble(20);
    if (solved && held >= high) peakIsHeld = true;
    QJsonObject entry{{"temperatureC", held}, {"nodeCount", qint64(heldNodes[size_t(h)].size())}};
    const auto total = results.totals.find(QStringLiteral("HELD%1").arg(h + 1));
    // ccx states the heat a held node must take in to stay held; what leaves is its negative.
    if (total != results.totals.end() && !total->second.empty()) {
      const double out = -total->second.back()[0] / 1e3 + straightOut[size_t(h)];
      entry.insert("heatOutW", out);
      heatOutAll += out;
    } else if (solved && heldNodes[size_t(h)].empty()) {
      // Every node of its faces is held by an earlier hold: none of the heat leaves here.
      entry.insert("heatOutW", 0.0);
    }
    holdsOut.append(placed(holds[h], entry));
  }
  QJsonArray filmsOut, fluxesOut, radiationsOut;
  for (const Condition& one : films) {
    const double film = one.block.value(QLatin1String("filmWm2K")).toDouble();
    const double ambient = one.block.value(QLatin1String("ambientC")).toDouble(20);
    const double watts = solved ? heatIn(one, filmFlow(one)) : 0.0;
    heatInAll += watts;
    filmsOut.append(solvedOn(one, placed(one, QJsonObject{{"filmWm2K", film}, {"ambientC", ambient}}), watts));
  }
  for (const Condition& one : fluxes) {
    const double flux = one.block.value(QLatin1String("fluxWm2")).toDouble();
    // The flux the solver puts in, over the area it integrates it on.
    const double asked = flux * FeMesh::SolvedAreaOf(mesh, one.faces) * 1e-6;
    heatInAll += asked;
    fluxesOut.append(solvedOn(one, placed(one, QJsonObject{{"fluxWm2", flux}, {"askedW", asked}}), asked));
  }
  for (const Condition& one : radiations) {
    const double emissivity = one.block.value(QLatin1String("emissivity")).toDouble();
    const double surround = one.block.value(QLatin1String("surroundC")).toDouble(20);
    const double watts = solved ? heatIn(one, radiationFlow(one)) : 0.0;
    heatInAll += watts;
    radiationsOut.append(
        solvedOn(one, placed(one, QJsonObject{{"emissivity", emissivity}, {"surroundC", surround}}), watts));
  }
  if (!power.isEmpty() && !power.first().faces.empty()) heatInAll += powerW;
  // Each body's own figures, from the nodes of its own elements.
  const std::vector<std::vector<int>> bodyNodes = StudySolveNodesOfBodies(mesh);
  std::vector<double> bodyVolume;
  std::vector<qint64> bodyElements;
  StudySolveBodySizes(mesh, bodyVolume, bodyElements);
  QJsonArray bodiesOut;
  for (int b = 0; b < mesh.bodies; ++b) {
    const FeSolve::Material& material = bodies.Of(b);
    QJsonObject shownMaterial{{"name", material.name}, {"conductivityWmK", material.conductivityWmK}};
    if (!material.source.isEmpty()) shownMaterial.insert("source", material.source);
    if (std::isfinite(material.specificHeatJkgK)) shownMaterial.insert("specificHeatJkgK", material.specificHeatJkgK);
    double least = low, most = high, average = mean;
    if (solved && mesh.bodies > 1) {
      least = std::numeric_limits<double>::infinity();
      most = -least;
      average = 0;
      for (int node : bodyNodes[size_t(b)]) {
        least = std::min(least, results.temperature[size_t(node)]);
        most = std::max(most, results.temperature[size_t(node)]);
        average += results.temperature[size_t(node)] / double(bodyNodes[size_t(b)].size());
      }
    }
    QJsonObject body{{"material", shownMaterial},
                     {"elements", bodyElements[size_t(b)]},
                     {"nodes", qint64(bodyNodes[size_t(b)].size())},
                     {"minC", least},
                     {"maxC", most},
                     {"meanC", average}};
    if (mesh.bodies > 1) body.insert("volumeMm3", bodyVolume[size_t(b)]);
    const FeSolve::BodyMaterial& named = bodies.materials[bodies.taken[size_t(b)]];
    if (named.hasInside) body.insert("insideMm", StudySolveTriple(named.insideMm));
    bodiesOut.append(body);
  }
  QJsonObject temperatureOut{{"peakC", high}, {"minC", low}, {"meanC", mean}};
  if (solved && !results.temperature.empty()) {
    const auto hottest = std::max_element(results.temperature.begin(), results.temperature.end());
    const auto coldest = std::min_element(results.temperature.begin(), results.temperature.end());
    const int peakNode = int(hottest - results.temperature.begin());
    temperatureOut.insert("peakAtMm", StudySolveTriple(mesh.nodes[size_t(peakNode)]));
    temperatureOut.insert("minAtMm", StudySolveTriple(mesh.nodes[size_t(coldest - results.temperature.begin())]));
    // Where the peak's node lies says how far its figure holds: on a face a condition
    // sits on, on a skin face none touches (insulated), or inside the part. A node on
    // the edge between two faces lies on both.
    const auto peakOn = [&mesh, peakNode](const QList<Condition>& conditions) {
      for (const Condition& one : conditions) {
        const std::vector<int> nodes = FeMesh::NodesOf(mesh, one.faces);
        if (std::find(nodes.begin(), nodes.end(), peakNode) != nodes.end()) return true;
      }
      return false;
    };
    peakIsHeld = peakIsHeld || peakOn(holds);
    const bool onPower = peakOn(power), onFilm = peakOn(films), onFlux = peakOn(fluxes),
               onRadiation = peakOn(radiations);
    bool onSkin = false;
    for (const FeMesh::SkinFace& face : mesh.skin)
      for (int c = 0; c < 3; ++c)
        onSkin = onSkin || face.corners[size_t(c)] == peakNode || face.mids[size_t(c)] == peakNode;
    temperatureOut.insert("peakOnPower", onPower);
    temperatureOut.insert("peakOnFilm", onFilm);
    temperatureOut.insert("peakOnFlux", onFlux);
    temperatureOut.insert("peakOnRadiation", onRadiation);
    temperatureOut.insert("peakOnInsulatedFace",
                          onSkin && !peakIsHeld && !onPower && !onFilm && !onFlux && !onRadiation);
  }
  temperatureOut.insert("peakIsHeld", peakIsHeld);
  record = QJsonObject{{"name", name},
                       {"engine", Verbs::kEngineName},
                       {"of", QJsonObject{{"path", of}}},
                       {"bodies", bodiesOut},
                       {"mesh", StudySolveMeshBlock(mesh)},
                       {"holds", holdsOut},
                       {"solved", solved},
                       {"temperature", temperatureOut},
                       {"mismatches", QJsonArray::fromStringList(solved ? said : said + QStringList{mismatch})}};
  StudySolveNameTheTools(record);
  if (!filmsOut.isEmpty()) record.insert("films", filmsOut);
  if (!fluxesOut.isEmpty()) record.insert("fluxes", fluxesOut);
  if (!radiationsOut.isEmpty()) record.insert("radiations", radiationsOut);
  if (powerW != 0) {
    const qint64 nodes = power.isEmpty() ? 0 : qint64(FeMesh::NodesOf(mesh, power.first().faces).size());
    QJsonObject entry{{"nodeCount", nodes}, {"askedW", powerW}, {"perNodeW", nodes > 0 ? powerW / double(nodes) : 0.0}};
    if (!power.isEmpty()) {
      entry = placed(power.first(), entry);
      if (solved && !power.first().faces.empty()) entry.insert("meanC", meanOver(power.first()));
    }
    record.insert("power", entry);
  }
  // Heat in and out balance only once nothing is stored: a study in time has no balance.
  if (solved && !inTime) record.insert("balanceOffW", heatInAll - heatOutAll);
  if (inTime)
    record.insert("transient", QJsonObject{{"seconds", transient.value(QLatin1String("seconds")).toDouble(60)},
                                           {"stepSeconds", transient.value(QLatin1String("stepSeconds")).toDouble(1)},
                                           {"initialC", initialC}});
  if (!solved) return true;
  const StudySolveSkin skin = StudySolveSkinOf(mesh);
  std::vector<double> temperature;
  for (int node : skin.vertexNodes) temperature.push_back(results.temperature[size_t(node)]);
  StudySolveField column;
  column.Column(QStringLiteral("temperatureC"), QStringLiteral("C"), temperature, QString());
  const QString fieldName = name + QStringLiteral(".thermal.field.json");
  if (!StudySolveWriteField(fieldName, name + QStringLiteral(".cadthermal.json"), mesh, skin, column, why))
    return false;
  record.insert("field", fieldName);
  return true;
}

}  // namespace StudySolve
