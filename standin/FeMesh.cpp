#include "FeMesh.h"

#include "DescribedBoxes.h"
#include "FaceTokens.h"
#include "OcctPart.h"
#include "Verbs.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>

namespace FeMesh {
namespace {

// The solid of a STEP file as the kernel reads it, with its count of solids and faces;
// kept per file, as a study asks for it for its support, each of its loads and its mesh.
struct FeMeshSolid {
  OcctPart::Model model;
  int solids = 0;
  int faces = 0;
  double volumeMm3 = 0;
  double areaMm2 = 0;
  std::array<double, 3> sizeMm{};  // of the box around it
};

const FeMeshSolid& FeMeshSolidOf(const QString& partPath) {
  static std::map<QString, FeMeshSolid> kept;
  const QFileInfo info(partPath);
  const QString key = info.absoluteFilePath() + QLatin1Char('\n') + QString::number(info.size()) +
                      QLatin1Char('\n') + QString::number(info.lastModified().toMSecsSinceEpoch());
  const auto found = kept.find(key);
  if (found != kept.end()) return found->second;
  FeMeshSolid solid;
  QString why;
  const QJsonObject spec{{"solid", QJsonObject{{"kind", "step"}, {"file", info.fileName()}}}};
  if (OcctPart::Build(spec, info.absoluteDir(), solid.model, why) && !solid.model.IsNull()) {
    solid.faces = OcctPart::FaceCount(solid.model);
    const QJsonObject measured = OcctPart::Measured(solid.model);
    solid.solids = measured.value(QLatin1String("solids")).toInt();
    solid.volumeMm3 = measured.value(QLatin1String("volumeMm3")).toDouble();
    solid.areaMm2 = measured.value(QLatin1String("areaMm2")).toDouble();
    const QJsonArray size = measured.value(QLatin1String("sizeMm")).toArray();
    for (int i = 0; i < 3; ++i) solid.sizeMm[size_t(i)] = size.at(i).toDouble();
  }
  return kept.emplace(key, solid).first->second;
}

// The part file's bytes, read once per run: a study asks for them for its support, each
// of its loads, the estimate and the mesh script, and a real part's file is megabytes.
struct FeMeshPartFile {
  bool read = false;
  QByteArray bytes;
  bool real = false;  // holds solid data, as opposed to describing boxes
  QString error;
};

const FeMeshPartFile& FeMeshFileOf(const QString& partPath) {
  static std::map<QString, FeMeshPartFile> kept;
  const QFileInfo info(partPath);
  const QString key = info.absoluteFilePath() + QLatin1Char('\n') + QString::number(info.size()) +
                      QLatin1Char('\n') + QString::number(info.lastModified().toMSecsSinceEpoch());
  const auto found = kept.find(key);
  if (found != kept.end()) return found->second;
  FeMeshPartFile part;
  QFile file(partPath);
  if (file.open(QIODevice::ReadOnly)) {
    part.read = true;
    part.bytes = file.read(256 << 20);
    part.real = DescribedBoxes::HoldsSolid(part.bytes);
  } else {
    part.error = file.errorString();
  }
  return kept.emplace(key, part).first->second;
}

// The faces of the part as the face listing gives them, with the tokens it mints, once
// for each state of the file.
const QJsonArray& FeMeshListedOf(const QString& partPath) {
  static std::map<const void*, QJsonArray> kept;
  const FeMeshSolid& solid = FeMeshSolidOf(partPath);
  const auto found = kept.find(solid.model.held.get());
  if (found != kept.end()) return found->second;
  QJsonArray faces;
  if (!solid.model.IsNull())
    for (const QJsonValue& value : OcctPart::Listed(solid.model))
      if (value.toObject().value(QLatin1String("kind")).toString() == QLatin1String("face")) faces.append(value);
  return kept.emplace(solid.model.held.get(), faces).first->second;
}

// Local corners of a tetrahedron's four faces, in CalculiX's face numbering.
constexpr int kFeMeshFaceCorners[4][3] = {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {2, 3, 0}};

// The mid-edge node of a second-order tetrahedron between two local corners.
int FeMeshMidOf(const std::array<int, 10>& element, int a, int b) {
  static const int mids[4][4] = {{-1, 4, 6, 7}, {4, -1, 5, 8}, {6, 5, -1, 9}, {7, 8, 9, -1}};
  return element[size_t(mids[a][b])];
}

Point FeMeshMinus(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double FeMeshDot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Point FeMeshCross(const Point& a, const Point& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

QString FeMeshVersionOf(const QString& program, const QStringList& args, const QString& pattern) {
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) return QString();
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  Verbs::EndWithThisRun(process);
  process.start(path, args);
  if (!process.waitForStarted(10000) || !process.waitForFinished(20000)) return QString();
  const QRegularExpressionMatch match = QRegularExpression(pattern).match(QString::fromUtf8(process.readAll()));
  return match.hasMatch() ? match.captured(1) : QStringLiteral("(version unknown)");
}

// The part's geometry as gmsh's own script: real STEP geometry merged as it is, the
// boxes a stand-in STEP describes built where they stand.
// bodies: the count of the boxes a stand-in STEP describes; of real geometry it is
// left for the kernel to count, as gmsh is started before the kernel has read the part.
bool FeMeshScript(const QString& partPath, QString& script, int& bodies, QString& why) {
  const FeMeshPartFile& part = FeMeshFileOf(partPath);
  if (!part.read) {
    why = QStringLiteral("%1 could not be read: %2").arg(partPath, part.error);
    return false;
  }
  const QByteArray& bytes = part.bytes;
  script = QStringLiteral("SetFactory(\"OpenCASCADE\");\n");
  if (part.real) {
    const QString absolute = QFileInfo(partPath).absoluteFilePath();
    if (absolute.contains(QLatin1Char('"')) || absolute.contains(QLatin1Char('\\'))) {
      why = QStringLiteral("the part's path %1 holds a quote or a backslash, which gmsh cannot be handed").arg(absolute);
      return false;
    }
    bodies = 0;
    // Bodies meshed together share their nodes where they touch; gmsh counts them itself.
    script += QStringLiteral("Merge \"%1\";\n"
                             "keskMerged() = Volume{:};\n"
                             "If (#keskMerged() > 1)\n"
                             "  BooleanFragments{ Volume{:}; Delete; }{}\n"
                             "EndIf\n")
                  .arg(absolute);
    // Each face of the part its own group, numbered as the part numbers its faces, so
    // that the mesh's skin knows the face it lies on (of a single body; the faces of
    // several are found again by where they lie, as joining them numbers them anew).
    script += QStringLiteral("keskFaces() = Surface{:};\n"
                             "For keskFace In {0:#keskFaces()-1}\n"
                             "  Physical Surface(keskFaces(keskFace)) = {keskFaces(keskFace)};\n"
                             "EndFor\n");
  } else {
    QList<DescribedBoxes::Box> boxes = DescribedBoxes::Of(bytes.left(4096));
    if (boxes.isEmpty()) {
      DescribedBoxes::Box cube;
      cube.size = {20, 20, 20};
      boxes << cube;
    }
    for (qsizetype i = 0; i < boxes.size(); ++i) {
      const DescribedBoxes::Box& box = boxes[i];
      script += QStringLiteral("Box(%1) = {%2, %3, %4, %5, %6, %7};\n")
                    .arg(i + 1)
                    .arg(box.lo[0], 0, 'g', 17)
                    .arg(box.lo[1], 0, 'g', 17)
                    .arg(box.lo[2], 0, 'g', 17)
                    .arg(box.size[0], 0, 'g', 17)
                    .arg(box.size[1], 0, 'g', 17)
                    .arg(box.size[2], 0, 'g', 17);
    }
    bodies = int(boxes.size());
    if (bodies > 1) script += QStringLiteral("BooleanFragments{ Volume{:}; Delete; }{}\n");
  }
  // Each body its own group, so that each element knows its body.
  script += QStringLiteral("keskVolumes() = Volume{:};\n"
                           "For keskVolume In {0:#keskVolumes()-1}\n"
                           "  Physical Volume(keskVolumes(keskVolume)) = {keskVolumes(keskVolume)};\n"
                           "EndFor\n");
  return true;
}

bool FeMeshRead(const QString& path, Mesh& mesh, std::map<std::array<int, 3>, int>& surfaces, QString& why) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    why = QStringLiteral("gmsh wrote no mesh: %1").arg(file.errorString());
    return false;
  }
  // Read as bytes, a line at a time in place: a mesh of a few thousand nodes is tens of
  // thousands of lines, which strings of their own made the stand-in's largest cost.
  const QByteArray bytes = file.readAll();
  std::vector<int> index;  // by gmsh's node number: ours, or -1
  const auto indexOf = [&index](long number) {
    return number >= 0 && size_t(number) < index.size() ? index[size_t(number)] : -1;
  };
  std::vector<std::vector<long>> raw;
  enum { kNone, kNodes, kElements, kSurface } section = kNone;
  int perElement = 0;
  int surface = 0;
  int volume = 0;
  std::vector<int> volumeOf;  // of each raw element
  static const QRegularExpression surfaceSet(QStringLiteral("^\\*ELEMENT,TYPE=CPS[36],ELSET=SURFACE([0-9]+)"));
  static const QRegularExpression volumeSet(QStringLiteral(",ELSET=VOLUME([0-9]+)"));
  const char* at = bytes.constData();
  const char* const end = at + bytes.size();
  // The whole numbers of a line, separated by commas and blanks.
  std::vector<long> lineNumbers;
  const auto wholeNumbers = [&lineNumbers](const char* p, const char* stop) {
    lineNumbers.clear();
    while (p < stop) {
      while (p < stop && (*p == ' ' || *p == ',' || *p == '\t' || *p == '\r')) ++p;
      if (p >= stop) break;
      long value = 0;
      const std::from_chars_result read = std::from_chars(p, stop, value);
      if (read.ec != std::errc()) return false;
      lineNumbers.push_back(value);
      p = read.ptr;
    }
    return true;
  };
  while (at < end) {
    const char* stop = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
    if (!stop) stop = end;
    const char* const line = at;
    at = stop + 1;
    if (line < stop && *line == '*') {
      const QString upper = QString::fromLatin1(line, stop - line).toUpper().remove(QLatin1Char(' ')).trimmed();
      section = kNone;
      if (upper.startsWith(QLatin1String("*NODE"))) {
        section = kNodes;
      } else if (upper.startsWith(QLatin1String("*ELEMENT,TYPE=C3D4"))) {
        section = kElements;
        perElement = 4;
        volume = volumeSet.match(upper).captured(1).toInt();
      } else if (upper.startsWith(QLatin1String("*ELEMENT,TYPE=C3D10"))) {
        section = kElements;
        perElement = 10;
        volume = volumeSet.match(upper).captured(1).toInt();
      } else if (const QRegularExpressionMatch match = surfaceSet.match(upper); match.hasMatch()) {
        section = kSurface;
        surface = match.captured(1).toInt();
      }
      continue;
    }
    if (section == kNone) continue;
    if (section == kNodes) {
      // "number, x, y, z"
      const char* p = line;
      while (p < stop && *p == ' ') ++p;
      long number = 0;
      const std::from_chars_result read = std::from_chars(p, stop, number);
      if (read.ec != std::errc() || number < 0) continue;
      Point xyz{};
      p = read.ptr;
      int got = 0;
      for (; got < 3 && p < stop; ++got) {
        while (p < stop && (*p == ',' || *p == ' ')) ++p;
        const char* figure = p;
        while (p < stop && *p != ',' && *p != '\r') ++p;
        xyz[size_t(got)] = ToolNumber(figure, p);
      }
      if (got < 3) continue;
      if (size_t(number) >= index.size()) index.resize(std::max(size_t(number) + 1, index.size() * 2), -1);
      index[size_t(number)] = int(mesh.nodes.size());
      mesh.nodes.push_back(xyz);
      continue;
    }
    if (!wholeNumbers(line, stop) || lineNumbers.empty()) continue;
    if (section == kSurface && lineNumbers.size() >= 4) {
      std::array<int, 3> key{indexOf(lineNumbers[1]), indexOf(lineNumbers[2]), indexOf(lineNumbers[3])};
      std::sort(key.begin(), key.end());
      surfaces[key] = surface;
    } else if (section == kElements) {
      // An element's numbers may run on over several lines.
      for (long number : lineNumbers) {
        if (raw.empty() || int(raw.back().size()) == perElement + 1) {
          raw.emplace_back();
          raw.back().reserve(size_t(perElement + 1));
          volumeOf.push_back(volume);
        }
        raw.back().push_back(number);
      }
    }
  }
  std::map<int, int> bodyOfVolume;
  for (int each : volumeOf) bodyOfVolume.emplace(each, 0);
  int body = 0;
  for (auto& entry : bodyOfVolume) entry.second = body++;
  mesh.bodies = std::max(1, body);
  for (size_t r = 0; r < raw.size(); ++r) {
    const std::vector<long>& numbers = raw[r];
    mesh.bodyOf.push_back(bodyOfVolume[volumeOf[r]]);
    if (int(numbers.size()) != perElement + 1) {
      why = QStringLiteral("gmsh's mesh holds an element of %1 numbers, not %2").arg(numbers.size()).arg(perElement + 1);
      return false;
    }
    std::array<int, 10> element{};
    element.fill(-1);
    for (int i = 0; i < perElement; ++i) {
      const int found = indexOf(numbers[size_t(i) + 1]);
      if (found < 0) {
        why = QStringLiteral("gmsh's mesh names node %1, which it does not list").arg(numbers[size_t(i) + 1]);
        return false;
      }
      element[size_t(i)] = found;
    }
    mesh.elements.push_back(element);
  }
  if (mesh.elements.empty()) {
    why = QStringLiteral("gmsh made no tetrahedra of the part");
    return false;
  }
  mesh.order = perElement == 10 ? 2 : 1;
  return true;
}

void FeMeshSkin(Mesh& mesh, const std::map<std::array<int, 3>, int>& surfaces) {
  std::map<std::array<int, 3>, std::pair<int, int>> seen;  // sorted corners -> element, face; or -1
  for (size_t e = 0; e < mesh.elements.size(); ++e) {
    for (int f = 0; f < 4; ++f) {
      std::array<int, 3> key{};
      for (int c = 0; c < 3; ++c) key[size_t(c)] = mesh.elements[e][size_t(kFeMeshFaceCorners[f][c])];
      std::sort(key.begin(), key.end());
      const auto [at, fresh] = seen.emplace(key, std::make_pair(int(e), f));
      if (!fresh) at->second.first = -1;
    }
  }
  for (const auto& entry : seen) {
    const int e = entry.second.first;
    if (e < 0) continue;
    const int f = entry.second.second;
    const std::array<int, 10>& element = mesh.elements[size_t(e)];
    std::array<int, 3> local{kFeMeshFaceCorners[f][0], kFeMeshFaceCorners[f][1], kFeMeshFaceCorners[f][2]};
    const int opposite = 6 - local[0] - local[1] - local[2];
    const Point& a = mesh.nodes[size_t(element[size_t(local[0])])];
    Point n = FeMeshCross(FeMeshMinus(mesh.nodes[size_t(element[size_t(local[1])])], a),
                          FeMeshMinus(mesh.nodes[size_t(element[size_t(local[2])])], a));
    if (FeMeshDot(n, FeMeshMinus(mesh.nodes[size_t(element[size_t(opposite)])], a)) > 0) {
      std::swap(local[1], local[2]);
      n = {-n[0], -n[1], -n[2]};
    }
    const double length = std::sqrt(FeMeshDot(n, n));
    SkinFace face;
    face.element = e;
    face.face = f + 1;
    face.areaMm2 = length / 2;
    face.normal = length > 0 ? Point{n[0] / length, n[1] / length, n[2] / length} : Point{0, 0, 0};
    for (int c = 0; c < 3; ++c) {
      face.corners[size_t(c)] = element[size_t(local[size_t(c)])];
      if (mesh.order == 2) face.mids[size_t(c)] = FeMeshMidOf(element, local[size_t(c)], local[size_t((c + 1) % 3)]);
    }
    const auto on = surfaces.find(entry.first);
    if (on != surfaces.end()) face.surface = on->second;
    mesh.skin.push_back(face);
  }
}

// The squared distance from p to the triangle a, b, c.
double FeMeshToTriangle(const Point& p, const Point& a, const Point& b, const Point& c) {
  const Point ab = FeMeshMinus(b, a), ac = FeMeshMinus(c, a), ap = FeMeshMinus(p, a);
  const auto away = [&p](const Point& q) {
    const Point d = FeMeshMinus(p, q);
    return FeMeshDot(d, d);
  };
  const auto along = [](const Point& o, const Point& d, double t) {
    return Point{o[0] + d[0] * t, o[1] + d[1] * t, o[2] + d[2] * t};
  };
  const double d1 = FeMeshDot(ab, ap), d2 = FeMeshDot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return away(a);
  const Point bp = FeMeshMinus(p, b);
  const double d3 = FeMeshDot(ab, bp), d4 = FeMeshDot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return away(b);
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return away(along(a, ab, d1 / (d1 - d3)));
  const Point cp = FeMeshMinus(p, c);
  const double d5 = FeMeshDot(ab, cp), d6 = FeMeshDot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return away(c);
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return away(along(a, ac, d2 / (d2 - d6)));
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
    return away(along(b, FeMeshMinus(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6))));
  const double whole = 1 / (va + vb + vc);
  const Point q = along(along(a, ab, vb * whole), ac, vc * whole);
  return away(q);
}

// Each skin face's part face found by where it lies: the face of the part's own
// tessellation nearest the skin face's centre among those facing the same way.
void FeMeshFacesByPlace(Mesh& mesh, const OcctPart::Model& model) {
  QJsonArray byFace;
  int count = 0;
  const QByteArray stl = OcctPart::Stl(model, byFace, count);
  struct Facet {
    Point n, a, b, c;
    int face;
  };
  std::vector<Facet> facets;
  for (const QJsonValue& value : byFace) {
    const QJsonArray entry = value.toArray();
    const int face = entry.at(0).toInt(), first = entry.at(1).toInt(), many = entry.at(2).toInt();
    for (int t = first; t < first + many && t < count; ++t) {
      float f[12];
      std::memcpy(f, stl.constData() + 84 + 50 * qsizetype(t), sizeof f);
      facets.push_back(Facet{{f[0], f[1], f[2]}, {f[3], f[4], f[5]}, {f[6], f[7], f[8]}, {f[9], f[10], f[11]}, face});
    }
  }
  for (SkinFace& skin : mesh.skin) {
    Point centre{};
    for (int corner : skin.corners)
      for (int i = 0; i < 3; ++i) centre[size_t(i)] += mesh.nodes[size_t(corner)][size_t(i)] / 3;
    double best = std::numeric_limits<double>::infinity();
    skin.surface = 0;
    for (const Facet& facet : facets) {
      if (FeMeshDot(facet.n, skin.normal) < 0.5) continue;
      const double d = FeMeshToTriangle(centre, facet.a, facet.b, facet.c);
      if (d < best) {
        best = d;
        skin.surface = facet.face;
      }
    }
  }
}

bool FeMeshPlaceOfToken(const QString& token, const QList<DescribedBoxes::Box>& boxes, Place& place) {
  for (qsizetype b = 0; b < boxes.size(); ++b) {
    for (const QJsonValue& value : DescribedBoxes::FacesOf(boxes[b], int(b) + 1)) {
      const QJsonObject face = value.toObject();
      if (face.value(QLatin1String("token")).toString() != token && face.value(QLatin1String("ref")).toString() != token)
        continue;
      const QJsonArray centre = face.value(QLatin1String("centreMm")).toArray();
      const QJsonArray axis = face.value(QLatin1String("axis")).toArray();
      for (int i = 0; i < 3; ++i) {
        place.atMm[size_t(i)] = centre.at(i).toDouble();
        place.normal[size_t(i)] = axis.at(i).toDouble();
        place.lowMm[size_t(i)] = boxes[b].lo[size_t(i)];
        place.highMm[size_t(i)] = boxes[b].lo[size_t(i)] + boxes[b].size[size_t(i)];
      }
      place.onFace = true;
      place.bounded = true;
      return true;
    }
  }
  // A token in the part session's figures: face:Plane:area:x,y,z:nx,ny,nz:-:index.
  const QStringList parts = token.split(QLatin1Char(':'));
  if (parts.size() >= 5 && parts[0] == QLatin1String("face") && parts[1] == QLatin1String("Plane")) {
    const QStringList centre = parts[3].split(QLatin1Char(','));
    const QStringList axis = parts[4].split(QLatin1Char(','));
    if (centre.size() != 3 || axis.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
      place.atMm[size_t(i)] = centre[i].toDouble();
      place.normal[size_t(i)] = axis[i].toDouble();
    }
    place.onFace = true;
    return true;
  }
  return false;
}

}  // namespace

namespace {

// The version gmsh gave: printed by the mesh script of a run (FeMeshVersionLine), or
// asked of "gmsh --version" once when no mesh was made.
QString& FeMeshGmshSeen() {
  static QString seen;
  return seen;
}

const QString& FeMeshGmshSaid() {
  QString& seen = FeMeshGmshSeen();
  if (seen.isEmpty())
    seen = FeMeshVersionOf(QStringLiteral("gmsh"), {QStringLiteral("--version")},
                           QStringLiteral("([0-9]+\\.[0-9]+[.0-9]*)"));
  return seen;
}

// The line the mesh script prints first, with gmsh's version after it.
QString FeMeshVersionLine() {
  return QStringLiteral("kesk: gmsh");
}

void FeMeshNoteGmshSaid(const QString& said) {
  if (!FeMeshGmshSeen().isEmpty()) return;
  static const QRegularExpression line(QStringLiteral("^%1 ([0-9]+\\.[0-9]+[.0-9]*)$").arg(FeMeshVersionLine()),
                                       QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match = line.match(said.left(4000));
  if (match.hasMatch()) FeMeshGmshSeen() = match.captured(1);
}

// A whole number with its thousands grouped, as a person reads a count of nodes.
QString FeMeshGrouped(qint64 count) {
  QString digits = QString::number(count);
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
  return digits;
}

// An estimate said to two significant figures.
QString FeMeshAbout(double count) {
  const double step = std::pow(10.0, std::max(0.0, std::floor(std::log10(std::max(count, 1.0))) - 1));
  return FeMeshGrouped(qint64(std::round(count / step) * step));
}

// A version is a number only when the tool said one.
QString FeMeshNumberOnly(const QString& said) {
  return !said.isEmpty() && said.front().isDigit() ? said : QString();
}

}  // namespace

QString GmshVersion() {
  const QString& version = FeMeshGmshSaid();
  return version.isEmpty() ? version : QStringLiteral("gmsh ") + version;
}

QString GmshVersionNumber() {
  return FeMeshNumberOnly(FeMeshGmshSaid());
}

namespace {

// The version CalculiX gave, from its banner on a solve or from "ccx -v", once per run.
QString& FeMeshCalculixSeen() {
  static QString seen;
  return seen;
}

const QRegularExpression& FeMeshCalculixPattern() {
  static const QRegularExpression pattern(QStringLiteral("Version ([0-9.]+)"));
  return pattern;
}

}  // namespace

QString CalculixVersion() {
  QString& seen = FeMeshCalculixSeen();
  if (seen.isEmpty())
    seen = FeMeshVersionOf(QStringLiteral("ccx"), {QStringLiteral("-v")}, FeMeshCalculixPattern().pattern());
  return seen.isEmpty() ? seen : QStringLiteral("CalculiX ") + seen;
}

QString CalculixVersionNumber() {
  CalculixVersion();
  return FeMeshNumberOnly(FeMeshCalculixSeen());
}

void NoteCalculixSaid(const QString& said) {
  // A solve's banner names the version, which spares a second start of ccx to ask.
  if (!FeMeshCalculixSeen().isEmpty()) return;
  const QRegularExpressionMatch match = FeMeshCalculixPattern().match(said.left(2000));
  if (match.hasMatch()) FeMeshCalculixSeen() = match.captured(1);
}

QString MissingTools() {
  QStringList missing;
  if (QStandardPaths::findExecutable(QStringLiteral("gmsh")).isEmpty()) missing << QStringLiteral("gmsh");
  if (QStandardPaths::findExecutable(QStringLiteral("ccx")).isEmpty()) missing << QStringLiteral("calculix-ccx");
  if (missing.isEmpty()) return QString();
  return QStringLiteral("%1 is not installed here, so the part cannot be meshed and solved; install it with "
                        "sudo apt-get install %2")
      .arg(missing.join(QStringLiteral(" and ")), missing.join(QLatin1Char(' ')));
}

double ToolNumber(QStringView text, bool* ok) {
  char digits[64];
  qsizetype used = 0;
  bool good = true;
  for (const QChar c : text) {
    if (c.isSpace()) {
      if (used == 0) continue;
      break;
    }
    if (used == 0 && c == u'+') continue;
    if (used == qsizetype(sizeof(digits)) || c.unicode() > 127) {
      good = false;
      break;
    }
    digits[used++] = char(c.unicode());
  }
  double value = 0;
  if (good && used > 0) {
    const std::from_chars_result read = std::from_chars(digits, digits + used, value);
    good = read.ec == std::errc() && read.ptr == digits + used;
  } else {
    good = false;
  }
  if (ok) *ok = good;
  return good ? value : 0;
}

double ToolNumber(const char* begin, const char* end, bool* ok) {
  while (begin < end && (*begin == ' ' || *begin == '\t' || *begin == '+')) ++begin;
  const char* last = begin;
  while (last < end && *last != ' ' && *last != '\t' && *last != '\r' && *last != '\n') ++last;
  double value = 0;
  const std::from_chars_result read = std::from_chars(begin, last, value);
  const bool good = begin < last && read.ec == std::errc() && read.ptr == last;
  if (ok) *ok = good;
  return good ? value : 0;
}

void AppendDeckNumber(QByteArray& out, double value) {
  char digits[32];
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 12);
  out.append(digits, written.ptr - digits);
}

void KeepScratchFile(const QString& path) {
  const QString keep = qEnvironmentVariable("KESK_STANDIN_KEEP_SCRATCH");
  if (keep.isEmpty() || !QDir().mkpath(keep)) return;
  const QString copy = QDir(keep).filePath(QFileInfo(path).fileName());
  QFile::remove(copy);
  QFile::copy(path, copy);
}

qint64 MeshNodeBound() {
  bool whole = false;
  const qint64 set = Verbs::ConfigValue(QStringLiteral("compute.maxMeshNodes")).toLongLong(&whole);
  return whole && set > 0 ? set : kMeshNodeBound;
}

namespace {

// What the estimate reads of a part: the boxes it stands in (one box round a real
// solid), and how much of each box's volume and skin the part fills.
struct FeMeshShape {
  QList<std::array<double, 3>> boxes;
  double volumeShare = 1;
  double areaShare = 1;
  // A real solid's wall, as a slab of its volume with half its skin on each side: a
  // thin-walled part (a tube, a shell) has the nodes of its walls, which its box does
  // not show.
  std::array<double, 3> slab{};
};

bool FeMeshShapeOf(const QString& partPath, FeMeshShape& shape) {
  const FeMeshPartFile& part = FeMeshFileOf(partPath);
  if (!part.read) return false;
  const QByteArray& head = part.bytes;
  shape = FeMeshShape();
  if (part.real) {
    const FeMeshSolid& solid = FeMeshSolidOf(partPath);
    const std::array<double, 3>& box = solid.sizeMm;
    const double volume = box[0] * box[1] * box[2];
    const double area = 2 * (box[0] * box[1] + box[1] * box[2] + box[2] * box[0]);
    if (!(volume > 0) || !(solid.volumeMm3 > 0)) return false;
    shape.boxes << box;
    shape.volumeShare = std::min(1.0, solid.volumeMm3 / volume);
    shape.areaShare = area > 0 ? std::max(1.0, solid.areaMm2 / area) : 1.0;
    if (solid.areaMm2 > 0) {
      const double side = std::sqrt(solid.areaMm2 / 2);
      shape.slab = {side, side, 2 * solid.volumeMm3 / solid.areaMm2};
    }
    return true;
  }
  for (const DescribedBoxes::Box& box : DescribedBoxes::Of(head.left(4096))) shape.boxes << box.size;
  if (shape.boxes.isEmpty()) shape.boxes << std::array<double, 3>{20, 20, 20};
  return true;
}

// What gmsh makes of a box at a size, from its runs on boxes of 20 to 300 mm (cubes,
// beams, plates, a slender bar) at 1.2 to 20 mm, first and second order: the elements
// across each side (at least one, and no coarser than a tenth of the box's diagonal,
// which gmsh keeps to whatever size it is asked), weighed for the volume, the skin and
// the edges, so that a slender part or a coarse mesh, whose skin and edges hold most of
// its nodes, is not counted low. The weights were set so that no run made more nodes
// than this says; most made 0.75 to 0.85 of it.
double FeMeshNodesOfBox(const std::array<double, 3>& box, const FeMeshShape& shape, double sizeMm, int order) {
  const double diagonal = std::sqrt(box[0] * box[0] + box[1] * box[1] + box[2] * box[2]);
  const double size = std::min(sizeMm, diagonal / 10);
  std::array<double, 3> across{};
  for (int i = 0; i < 3; ++i) across[size_t(i)] = std::max(box[size_t(i)] / size, 1.0);
  const double inside = across[0] * across[1] * across[2];
  const double skin = across[0] * across[1] + across[1] * across[2] + across[2] * across[0];
  const double edges = across[0] + across[1] + across[2];
  const double weights[2][3] = {{0.908, 1.808, 3.690}, {8.038, 9.193, 17.215}};
  const double* w = weights[order == 1 ? 0 : 1];
  return w[0] * inside * shape.volumeShare + w[1] * skin * shape.areaShare + w[2] * edges;
}

double FeMeshNodesAbout(const FeMeshShape& shape, double sizeMm, int order) {
  double nodes = 0;
  for (const std::array<double, 3>& box : shape.boxes) nodes += FeMeshNodesOfBox(box, shape, sizeMm, order);
  if (shape.slab[2] > 0) nodes = std::max(nodes, FeMeshNodesOfBox(shape.slab, FeMeshShape(), sizeMm, order));
  return nodes;
}

// The smallest size, to two figures and rounded up, at which the estimate times scale
// comes to the bound or below.
double FeMeshSizeThatFits(const FeMeshShape& shape, double sizeMm, int order, double scale, qint64 bound) {
  double low = sizeMm, high = sizeMm;
  while (scale * FeMeshNodesAbout(shape, high, order) > double(bound) && high < 1e6) high *= 2;
  for (int i = 0; i < 60; ++i) {
    const double middle = (low + high) / 2;
    (scale * FeMeshNodesAbout(shape, middle, order) > double(bound) ? low : high) = middle;
  }
  const double step = std::pow(10.0, std::floor(std::log10(high)) - 1);
  return std::ceil(high / step * (1 - 1e-12)) * step;
}

}  // namespace

double NodesAbout(const QString& partPath, double sizeMm, int order) {
  FeMeshShape shape;
  if (!(sizeMm > 0) || !FeMeshShapeOf(partPath, shape)) return 0;
  return FeMeshNodesAbout(shape, sizeMm, order);
}

QString NoSizeSaid(const QString& named, double sizeMm) {
  return QStringLiteral("%1 is %2 mm, and a mesh needs an element size above 0 mm: give %1 a size, such as 4 mm")
      .arg(named, QString::number(sizeMm, 'g', 6));
}

bool SizeFits(const QString& partPath, double sizeMm, int order, const QString& named, QString& why) {
  if (!(sizeMm > 0)) {
    why = NoSizeSaid(named, sizeMm);
    return false;
  }
  FeMeshShape shape;
  if (!FeMeshShapeOf(partPath, shape)) return true;
  const double nodes = FeMeshNodesAbout(shape, sizeMm, order);
  const qint64 bound = MeshNodeBound();
  if (nodes <= double(bound)) return true;
  why = QStringLiteral("%1 %2 mm would mesh %3 into about %4 nodes, more than the %5 a mesh may have here (the "
                       "setting compute.maxMeshNodes); %1 %6 mm or more fits")
            .arg(named, QString::number(sizeMm, 'g', 6), QFileInfo(partPath).fileName(), FeMeshAbout(nodes),
                 FeMeshGrouped(bound), QString::number(FeMeshSizeThatFits(shape, sizeMm, order, 1, bound), 'g', 6));
  return false;
}

bool MadeFits(const QString& partPath, const Mesh& mesh, const QString& named, QString& why) {
  const qint64 bound = MeshNodeBound();
  const qint64 made = qint64(mesh.nodes.size());
  if (made <= bound) return true;
  // The size that fits, from the estimate scaled to what gmsh really made at this size.
  FeMeshShape shape;
  const bool known = FeMeshShapeOf(partPath, shape);
  const double about = known ? FeMeshNodesAbout(shape, mesh.sizeMm, mesh.order) : 0;
  const double fits = about > 0 ? FeMeshSizeThatFits(shape, mesh.sizeMm, mesh.order,
                                                     std::max(1.0, double(made) / about), bound)
                                : mesh.sizeMm * std::cbrt(double(made) / double(bound));
  why = QStringLiteral("%1 %2 mm meshed %3 into %4 nodes, more than the %5 a mesh may have here (the setting "
                       "compute.maxMeshNodes); %1 %6 mm or more fits")
            .arg(named, QString::number(mesh.sizeMm, 'g', 6), QFileInfo(partPath).fileName(), FeMeshGrouped(made),
                 FeMeshGrouped(bound), QString::number(fits, 'g', 6));
  return false;
}

struct Meshing::Run {
  QString partPath;
  double sizeMm = 0;
  int order = 2;
  int bodies = 1;
  QTemporaryDir scratch;
  QProcess process;
  QElapsedTimer clock;
};

Meshing::Meshing() = default;

Meshing::~Meshing() { Stop(); }

bool ReadsSlowly(const QString& partPath) { return FeMeshFileOf(partPath).real; }

bool Meshing::Start(const QString& partPath, double sizeMm, int order, QString& why) {
  Stop();
  const QString gmsh = QStandardPaths::findExecutable(QStringLiteral("gmsh"));
  if (gmsh.isEmpty()) {
    why = MissingTools();
    return false;
  }
  if (!(sizeMm > 0)) {
    why = NoSizeSaid(QStringLiteral("meshSizeMm"), sizeMm);
    return false;
  }
  auto started = std::make_unique<Run>();
  started->partPath = partPath;
  started->sizeMm = sizeMm;
  started->order = order == 1 ? 1 : 2;
  QString script;
  if (!FeMeshScript(partPath, script, started->bodies, why)) return false;
  // The script says which gmsh runs it, which spares a second start of gmsh to ask.
  script.prepend(QStringLiteral("Printf(\"%1 %g.%g.%g\", GMSH_MAJOR_VERSION, GMSH_MINOR_VERSION, "
                                "GMSH_PATCH_VERSION);\n")
                     .arg(FeMeshVersionLine()));
  if (!started->scratch.isValid()) {
    why = QStringLiteral("no scratch folder for the mesh: %1").arg(started->scratch.errorString());
    return false;
  }
  QFile geo(started->scratch.filePath(QStringLiteral("part.geo")));
  if (!geo.open(QIODevice::WriteOnly) || geo.write(script.toUtf8()) < 0 || !geo.flush()) {
    why = QStringLiteral("the mesh script could not be written: %1").arg(geo.errorString());
    return false;
  }
  geo.close();
  KeepScratchFile(geo.fileName());
  QProcess& process = started->process;
  process.setWorkingDirectory(started->scratch.path());
  process.setProcessChannelMode(QProcess::MergedChannels);
  Verbs::EndWithThisRun(process);
  started->clock.start();
  // Verbosity 3: errors, warnings and what the script prints, no progress.
  process.start(gmsh, {QStringLiteral("part.geo"), QStringLiteral("-3"), QStringLiteral("-order"),
                       QString::number(started->order), QStringLiteral("-clmax"), QString::number(sizeMm, 'g', 17),
                       QStringLiteral("-format"), QStringLiteral("inp"), QStringLiteral("-o"),
                       QStringLiteral("part.inp"), QStringLiteral("-v"), QStringLiteral("3")});
  if (!process.waitForStarted(30000)) {
    why = QStringLiteral("gmsh did not run: %1").arg(process.errorString());
    return false;
  }
  run = std::move(started);
  return true;
}

bool Meshing::Started() const { return run != nullptr; }

void Meshing::Stop() {
  if (!run) return;
  if (run->process.state() != QProcess::NotRunning) {
    run->process.kill();
    run->process.waitForFinished(10000);
  }
  run.reset();
}

bool Meshing::Finish(Mesh& mesh, QString& why, const QString& named) {
  mesh = Mesh();
  if (!run) {
    why = QStringLiteral("gmsh was not started on the part");
    return false;
  }
  const std::unique_ptr<Run> done = std::move(run);
  const QString& partPath = done->partPath;
  mesh.sizeMm = done->sizeMm;
  QProcess& process = done->process;
  if (!process.waitForFinished(30 * 60 * 1000)) {
    why = QStringLiteral("gmsh did not run: %1").arg(process.errorString());
    return false;
  }
  mesh.seconds = double(done->clock.nsecsElapsed()) / 1e9;
  const QString said = QString::fromUtf8(process.readAll());
  FeMeshNoteGmshSaid(said);
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    const QString error = said.split(QLatin1Char('\n')).filter(QStringLiteral("Error")).value(0).trimmed();
    why = QStringLiteral("gmsh could not mesh the part: %1")
              .arg(error.isEmpty() ? QStringLiteral("it ended with %1").arg(process.exitCode()) : error);
    return false;
  }
  std::map<std::array<int, 3>, int> surfaces;
  if (!FeMeshRead(done->scratch.filePath(QStringLiteral("part.inp")), mesh, surfaces, why)) return false;
  mesh.sizeMm = done->sizeMm;
  // The estimate let gmsh start; what it made is what a solver would be handed.
  if (!MadeFits(partPath, mesh, named, why)) return false;
  const int bodies = done->bodies > 0 ? done->bodies : std::max(1, FeMeshSolidOf(partPath).solids);
  // Joining bodies that overlap leaves a volume of its own where they overlap.
  if (mesh.bodies > bodies) {
    why = QStringLiteral("the %1 bodies of %2 overlap, and the stand-in meshes bodies together only where they "
                         "touch, so it cannot say which body the shared volume is; move them apart, make them meet "
                         "face to face, or join them into one solid")
              .arg(bodies)
              .arg(QFileInfo(partPath).fileName());
    return false;
  }
  FeMeshSkin(mesh, surfaces);
  if (mesh.bodies > 1) {
    std::vector<int> bodyOfNode(mesh.nodes.size(), -1);
    for (size_t e = 0; e < mesh.elements.size() && !mesh.bonded; ++e)
      for (int node : mesh.elements[e]) {
        if (node < 0) continue;
        int& seen = bodyOfNode[size_t(node)];
        if (seen >= 0 && seen != mesh.bodyOf[e]) mesh.bonded = true;
        seen = mesh.bodyOf[e];
      }
    const FeMeshSolid& solid = FeMeshSolidOf(partPath);
    if (solid.solids > 1) FeMeshFacesByPlace(mesh, solid.model);
  }
  return true;
}

bool MeshPart(const QString& partPath, double sizeMm, int order, Mesh& mesh, QString& why, const QString& named) {
  mesh = Mesh();
  mesh.sizeMm = sizeMm;
  if (QStandardPaths::findExecutable(QStringLiteral("gmsh")).isEmpty()) {
    why = MissingTools();
    return false;
  }
  if (!SizeFits(partPath, sizeMm, order, named, why)) return false;
  Meshing meshing;
  return meshing.Start(partPath, sizeMm, order, why) && meshing.Finish(mesh, why, named);
}

bool PlacesOf(const QString& partPath, const QJsonObject& block, QList<Place>& places, QStringList& unknown,
              QString& why) {
  places.clear();
  QStringList tokens;
  const QString one = block.value(QLatin1String("face")).toString();
  if (!one.isEmpty()) tokens << one;
  for (const QJsonValue& value : block.value(QLatin1String("faces")).toArray())
    if (!value.toString().isEmpty()) tokens << value.toString();
  if (!tokens.isEmpty()) {
    const FeMeshPartFile& part = FeMeshFileOf(partPath);
    const bool real = part.real;
    const QList<DescribedBoxes::Box> boxes = DescribedBoxes::Of(part.bytes.left(4096));
    // On real geometry a face is named by its number in the part ("Face7") or by the
    // token the part session and the face listing mint, found by its figures, and
    // "face:f1" .. "face:f6" are the sides of the box around it, as the measuring names
    // them for a side chosen whole.
    static const QRegularExpression side(QStringLiteral("^face:f[0-9]+$"));
    for (const QString& token : tokens) {
      Place place;
      const int face =
          real ? FaceTokens::FaceNamed(token, FeMeshListedOf(partPath)).value(QLatin1String("index")).toInt() : 0;
      if (real && side.match(token).hasMatch() && FeMeshPlaceOfToken(token, boxes, place)) {
        place.surface = 0;
      } else if (face >= 1) {
        place.onFace = true;
        place.surface = face;
      } else if (real || !FeMeshPlaceOfToken(token, boxes, place)) {
        unknown << token;
        continue;
      }
      places << place;
    }
    return true;
  }
  const QJsonArray at = block.value(QLatin1String("atMm")).toArray();
  if (at.size() != 3) return true;
  Place place;
  const QJsonArray normal = block.value(QLatin1String("normal")).toArray();
  double length = 0;
  for (int i = 0; i < 3; ++i) {
    place.atMm[size_t(i)] = at.at(i).toDouble();
    place.normal[size_t(i)] = normal.at(i).toDouble(i == 0 ? 1 : 0);
    length += place.normal[size_t(i)] * place.normal[size_t(i)];
  }
  if (!(length > 0)) {
    why = QStringLiteral("a plane that picks nodes has a normal of no length");
    return false;
  }
  for (double& c : place.normal) c /= std::sqrt(length);
  place.toleranceMm = block.value(QLatin1String("toleranceMm")).toDouble(0.01);
  places << place;
  return true;
}

QJsonObject FaceNamed(const QString& partPath, const QString& name) {
  QFile file(partPath);
  if (!file.open(QIODevice::ReadOnly) || !DescribedBoxes::HoldsSolid(file.readAll())) return {};
  return FaceTokens::FaceNamed(name, FeMeshListedOf(partPath));
}

std::vector<int> SkinOn(const Mesh& mesh, const QList<Place>& places) {
  std::vector<int> faces;
  for (size_t s = 0; s < mesh.skin.size(); ++s) {
    const SkinFace& face = mesh.skin[s];
    for (const Place& place : places) {
      if (place.surface > 0) {
        if (face.surface != place.surface) continue;
        faces.push_back(int(s));
        break;
      }
      const double tolerance = place.onFace ? std::max(1e-6 * mesh.sizeMm, 1e-7) + 1e-4 : place.toleranceMm;
      if (place.onFace && FeMeshDot(face.normal, place.normal) < 0.99) continue;
      bool on = true;
      Point centroid{};
      for (int corner : face.corners) {
        const Point& p = mesh.nodes[size_t(corner)];
        if (std::abs(FeMeshDot(FeMeshMinus(p, place.atMm), place.normal)) > tolerance) on = false;
        for (int i = 0; i < 3; ++i) centroid[size_t(i)] += p[size_t(i)] / 3;
      }
      if (on && place.bounded)
        for (int i = 0; i < 3; ++i)
          if (centroid[size_t(i)] < place.lowMm[size_t(i)] - tolerance ||
              centroid[size_t(i)] > place.highMm[size_t(i)] + tolerance)
            on = false;
      if (on) {
        faces.push_back(int(s));
        break;
      }
    }
  }
  return faces;
}

std::vector<int> NodesOf(const Mesh& mesh, const std::vector<int>& faces) {
  std::vector<int> nodes;
  for (int f : faces) {
    const SkinFace& face = mesh.skin[size_t(f)];
    for (int c = 0; c < 3; ++c) {
      nodes.push_back(face.corners[size_t(c)]);
      if (face.mids[size_t(c)] >= 0) nodes.push_back(face.mids[size_t(c)]);
    }
  }
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  return nodes;
}

double AreaOf(const Mesh& mesh, const std::vector<int>& faces) {
  double area = 0;
  for (int f : faces) area += mesh.skin[size_t(f)].areaMm2;
  return area;
}

double SolvedAreaAt(const Mesh& mesh, int f, const std::array<double, 3>& l) {
  const SkinFace& face = mesh.skin[size_t(f)];
  if (mesh.order != 2) return face.areaMm2;
  // The six-node triangle's position over area coordinates l1, l2 (l3 = 1 - l1 - l2):
  // its two tangents, whose cross product is twice the area a unit of l1 by l2 covers.
  std::array<double, 3> d1{}, d2{};
  const auto add = [&](int node, double by1, double by2) {
    const Point& at = mesh.nodes[size_t(node)];
    for (size_t i = 0; i < 3; ++i) {
      d1[i] += by1 * at[i];
      d2[i] += by2 * at[i];
    }
  };
  // d/dl1 and d/dl2 of a function of (l1, l2, l3): its partial by l1 (or l2) less its partial by l3.
  const auto along = [](const std::array<double, 3>& partial, int k) { return partial[size_t(k)] - partial[2]; };
  for (int c = 0; c < 3; ++c) {
    std::array<double, 3> corner{};
    corner[size_t(c)] = 4 * l[size_t(c)] - 1;
    add(face.corners[size_t(c)], along(corner, 0), along(corner, 1));
    const int next = (c + 1) % 3;
    std::array<double, 3> mid{};
    mid[size_t(c)] += 4 * l[size_t(next)];
    mid[size_t(next)] += 4 * l[size_t(c)];
    add(face.mids[size_t(c)], along(mid, 0), along(mid, 1));
  }
  const std::array<double, 3> cross{d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2],
                                    d1[0] * d2[1] - d1[1] * d2[0]};
  return std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]) / 2;
}

double SolvedAreaOfFace(const Mesh& mesh, int f) {
  if (mesh.order != 2) return mesh.skin[size_t(f)].areaMm2;
  // Seven points: exact for the tangents' cross product of a face that bends (degree 2
  // each way), near enough for its length.
  double area = 0;
  for (const auto& point : kTrianglePoints) area += point[3] * SolvedAreaAt(mesh, f, {point[0], point[1], point[2]});
  return area;
}

std::vector<std::pair<int, double>> SolvedSharesOf(const Mesh& mesh, const std::vector<int>& faces) {
  std::map<int, double> shares;
  double total = 0;
  const bool quadratic = mesh.order == 2;
  for (int f : faces) {
    const SkinFace& face = mesh.skin[size_t(f)];
    for (const auto& point : kTrianglePoints) {
      const double area = point[3] * SolvedAreaAt(mesh, f, {point[0], point[1], point[2]});
      total += area;
      for (int c = 0; c < 3; ++c) {
        const double l = point[c];
        shares[face.corners[size_t(c)]] += area * (quadratic ? l * (2 * l - 1) : l);
        if (quadratic) shares[face.mids[size_t(c)]] += area * 4 * l * point[(c + 1) % 3];
      }
    }
  }
  if (!(total > 0)) return {};
  std::vector<std::pair<int, double>> spread;
  for (const auto& [node, share] : shares) spread.emplace_back(node, share / total);
  return spread;
}

double SolvedAreaOf(const Mesh& mesh, const std::vector<int>& faces) {
  double area = 0;
  for (int f : faces) area += SolvedAreaOfFace(mesh, f);
  return area;
}

std::vector<std::pair<int, double>> SharesOf(const Mesh& mesh, const std::vector<int>& faces) {
  // A uniform load on a flat triangle: a third of it at each corner of a linear one,
  // a third at each mid-edge node (none at the corners) of a quadratic one.
  std::map<int, double> shares;
  const double total = AreaOf(mesh, faces);
  if (!(total > 0)) return {};
  for (int f : faces) {
    const SkinFace& face = mesh.skin[size_t(f)];
    for (int c = 0; c < 3; ++c) {
      const int node = mesh.order == 2 ? face.mids[size_t(c)] : face.corners[size_t(c)];
      shares[node] += face.areaMm2 / 3 / total;
    }
  }
  return {shares.begin(), shares.end()};
}

void SkinSurface(const Mesh& mesh, QJsonArray& vertices, QJsonArray& triangles, std::vector<int>& vertexNodes) {
  std::vector<int> vertexOf(mesh.nodes.size(), -1);
  vertexNodes.clear();
  for (const SkinFace& face : mesh.skin) {
    for (int corner : face.corners) {
      if (vertexOf[size_t(corner)] < 0) {
        vertexOf[size_t(corner)] = int(vertexNodes.size());
        vertexNodes.push_back(corner);
        for (double c : mesh.nodes[size_t(corner)]) vertices.append(c);
      }
      triangles.append(vertexOf[size_t(corner)]);
    }
  }
}

void EdgesAndQuality(const Mesh& mesh, double& shortest, double& longest, double& worst) {
  shortest = 1e300;
  longest = 0;
  worst = 1;
  for (const std::array<int, 10>& element : mesh.elements) {
    const Point* p[4];
    for (int i = 0; i < 4; ++i) p[i] = &mesh.nodes[size_t(element[size_t(i)])];
    double squares = 0;
    for (int a = 0; a < 4; ++a) {
      for (int b = a + 1; b < 4; ++b) {
        const Point d = FeMeshMinus(*p[b], *p[a]);
        const double length = std::sqrt(FeMeshDot(d, d));
        shortest = std::min(shortest, length);
        longest = std::max(longest, length);
        squares += length * length;
      }
    }
    const double volume =
        std::abs(FeMeshDot(FeMeshMinus(*p[1], *p[0]), FeMeshCross(FeMeshMinus(*p[2], *p[0]), FeMeshMinus(*p[3], *p[0])))) / 6;
    const double rms = std::sqrt(squares / 6);
    if (rms > 0) worst = std::min(worst, 6 * std::sqrt(2.0) * volume / (rms * rms * rms));
  }
  if (mesh.elements.empty()) shortest = 0;
}

double VolumeOfElement(const Mesh& mesh, size_t e) {
  const std::array<int, 10>& element = mesh.elements[e];
  const Point& o = mesh.nodes[size_t(element[0])];
  return std::abs(FeMeshDot(FeMeshMinus(mesh.nodes[size_t(element[1])], o),
                            FeMeshCross(FeMeshMinus(mesh.nodes[size_t(element[2])], o),
                                        FeMeshMinus(mesh.nodes[size_t(element[3])], o)))) /
         6;
}

double VolumeOf(const Mesh& mesh) {
  double volume = 0;
  for (size_t e = 0; e < mesh.elements.size(); ++e) volume += VolumeOfElement(mesh, e);
  return volume;
}

int BodyAt(const Mesh& mesh, const Point& atMm) {
  double nearest = std::numeric_limits<double>::infinity();
  int body = 0;
  for (size_t e = 0; e < mesh.elements.size(); ++e) {
    const std::array<int, 10>& element = mesh.elements[e];
    const Point& o = mesh.nodes[size_t(element[0])];
    const Point a = FeMeshMinus(mesh.nodes[size_t(element[1])], o), b = FeMeshMinus(mesh.nodes[size_t(element[2])], o),
                c = FeMeshMinus(mesh.nodes[size_t(element[3])], o), p = FeMeshMinus(atMm, o);
    // The point's share of each corner, from the volumes it cuts the element into.
    const double whole = FeMeshDot(a, FeMeshCross(b, c));
    if (whole != 0) {
      const double u = FeMeshDot(p, FeMeshCross(b, c)) / whole, v = FeMeshDot(a, FeMeshCross(p, c)) / whole,
                   w = FeMeshDot(a, FeMeshCross(b, p)) / whole;
      const double slack = -1e-9;
      if (u >= slack && v >= slack && w >= slack && u + v + w <= 1 - slack) return mesh.bodyOf[e];
    }
    Point centre{};
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 3; ++k) centre[size_t(k)] += mesh.nodes[size_t(element[size_t(i)])][size_t(k)] / 4;
    const Point d = FeMeshMinus(atMm, centre);
    if (FeMeshDot(d, d) < nearest) {
      nearest = FeMeshDot(d, d);
      body = mesh.bodyOf[e];
    }
  }
  return body;
}

}  // namespace FeMesh
