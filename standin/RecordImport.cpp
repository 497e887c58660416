// `cad import`: the stand-in reads STL, OBJ and OFF meshes for real (counts, volume,
// area, box, closedness, pieces) and names what it cannot measure. A STEP file that
// holds solid data is read by the kernel and measured with its solids, faces and the
// part's own faces on each side of its box. Other STEP, IGES and BREP files are
// scanned for what they declare and no solid is read, except the boxes that a STEP
// file of the stand-in's own describes ("a box of X x Y x Z mm"), which are measured
// with their solids, faces and the faces on each side of the part (and so is every
// STEP file with KESK_STANDIN_MODEL "boxes"). Its cautions follow the conditions the
// window maps to rows.
//
//   KESK_STANDIN_IMPORT_NO_SIZE  "1": the answer carries no "sizeMm" and no "atMm"
//   KESK_STANDIN_IMPORT_MS       waits this many ms after reading the file (answers late)
//
// A part file whose name holds "no-sides" is answered without "sides", and one whose
// name holds "empty-x" with no face on its -x side, as an engine that names fewer faces
// would answer; "round-sides" leaves only its -z and +z sides with faces, as a disc
// standing on its flat face is answered.
#include "DescribedBoxes.h"
#include "OcctPart.h"
#include "PartBoxes.h"
#include "Verbs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <vector>

namespace {

// Entries are lower case with their dot, because Import lowers the suffix and puts a '.' before it
// to look it up. The same list is printed in the refusal message. A new suffix also needs its own
// branch in Import, since one that is neither a mesh suffix nor ply or 3mf falls through to
// BrepAnswer.
const QStringList kOpens{".step", ".stp", ".iges", ".igs", ".brep", ".brp",
                         ".stl",  ".obj", ".ply",  ".3mf", ".off"};
// MeshAnswer cuts the last space-separated word off this text to get the name without its version,
// so the version must stay one word at the end.
const QString kEngine = QString::fromLatin1(Verbs::kEngineName) + QStringLiteral(" 0.1.0");
// 512 MiB, or 536870912 bytes. Import compares the size on disk with it before opening the file,
// because the whole content is then held in memory at once.
constexpr qint64 kMostBytes = 512ll * 1024 * 1024;

using P3 = std::array<double, 3>;

// What the three mesh readers fill in and Measure works from. Triangles refer to points by index,
// so two facets share an edge only if their corners were welded to the same indexes.
struct Mesh {
  std::vector<P3> points;                // welded
  std::vector<std::array<int, 3>> tris;  // indexes into points
  // -1 means that no usable count was declared. MeshAnswer then leaves the field out of the answer
  // and makes no comparison with the facets read.
  int declaredFacets = -1;
  QString format;
  QString writtenBy;
};

// Coordinates are compared exactly, with no tolerance: corners that differ in the last bit stay
// two points, and the edges between them count as open.
struct PointKey {
  double x, y, z;
  bool operator==(const PointKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

// Must hash the same three values that operator== compares, or equal points could land in
// different buckets and not be welded. It sits beside PointKey so that QHash finds it by
// argument-dependent lookup.
size_t qHash(const PointKey& k, size_t seed = 0) {
  return ::qHashMulti(seed, k.x, k.y, k.z);
}

// Gives equal points one index while a mesh is being read. The index starts empty and knows only
// points added through this object, so one Welder has to serve the whole mesh. It keeps a
// reference, so the mesh must outlive it.
class Welder {
 public:
  explicit Welder(Mesh& mesh) : mesh_(mesh) {}
  int Add(const P3& p) {
    const PointKey key{p[0], p[1], p[2]};
    const auto found = index_.constFind(key);
    if (found != index_.constEnd()) return found.value();
    // The index is taken before the push, so it is the position the new point is about to get.
    const int i = static_cast<int>(mesh_.points.size());
    mesh_.points.push_back(p);
    index_.insert(key, i);
    return i;
  }
  // The braces evaluate left to right, so new points are numbered in the order a, b, c and the
  // winding of the facet is kept.
  void Triangle(const P3& a, const P3& b, const P3& c) { mesh_.tris.push_back({Add(a), Add(b), Add(c)}); }

 private:
  Mesh& mesh_;
  QHash<PointKey, int> index_;
};

// Builds the value from its most significant byte down, so the result does not depend on the byte
// order of the machine. The bytes 00 00 80 3F become 0x3F800000, which is 1.0. The unsigned cast
// keeps bytes of 0x80 and above from spreading their sign bit over the rest.
float LittleFloat(const char* at) {
  quint32 bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(at[i]);
  float f = 0;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Keeps printable ASCII only, which drops the zero bytes that pad a binary STL header. Tabs and
// line ends are dropped as well, not turned into spaces, before runs of spaces are collapsed to
// one.
QString Printable(const QByteArray& bytes) {
  QString text;
  for (const char c : bytes)
    if (c >= 32 && c < 127) text += QLatin1Char(c);
  return text.simplified();
}

bool ReadStl(const QByteArray& bytes, Mesh& mesh, QString& why) {
  Welder welder(mesh);
  // A binary header may also begin with "solid", so this is only a first guess, and the size test
  // below can overrule it.
  const bool looksAscii = bytes.startsWith("solid") && bytes.contains("facet");
  if (bytes.size() >= 84) {
    quint32 declared = 0;
    // The facet count is a little-endian 32-bit number in bytes 80 to 83, right after the 80-byte
    // header.
    for (int i = 83; i >= 80; --i) declared = (declared << 8) | static_cast<unsigned char>(bytes[i]);
    // A binary STL has 84 bytes ahead of its facets and 50 bytes for each one, so 12 facets make
    // exactly 684 bytes. The sum is done in 64 bits because 50 times a large declared count would
    // overflow 32.
    const bool sizeFits = qint64(bytes.size()) == 84 + 50 * qint64(declared);
    if (!looksAscii || sizeFits) {
      mesh.format = QStringLiteral("STL (binary)");
      mesh.writtenBy = Printable(bytes.left(80));
      // A count too large for int is recorded as not declared. The loop below still uses the
      // unsigned value.
      mesh.declaredFacets = declared > quint32(std::numeric_limits<int>::max()) ? -1 : int(declared);
      const qint64 fits = (bytes.size() - 84) / 50;
      // Takes the smaller of what is declared and what the bytes can hold, so a file that was cut
      // short is read as far as its last whole facet and never past the end. MeshAnswer then
      // reports the difference as a caution.
      const qint64 count = std::min<qint64>(fits, declared);
      for (qint64 f = 0; f < count; ++f) {
        // The first 12 bytes of a facet are its normal, which is skipped. The nine floats of the
        // three corners follow, and the last two bytes of the 50 are not read.
        const char* at = bytes.constData() + 84 + 50 * f + 12;
        P3 v[3];
        for (int k = 0; k < 3; ++k)
          for (int c = 0; c < 3; ++c) v[k][c] = LittleFloat(at + 12 * k + 4 * c);
        welder.Triangle(v[0], v[1], v[2]);
      }
      return true;
    }
  }
  if (!looksAscii) {
    why = QStringLiteral("it is too short to be a binary STL and does not read as an ASCII one");
    return false;
  }
  mesh.format = QStringLiteral("STL (ASCII)");
  const QList<QByteArray> lines = bytes.split('\n');
  // Whatever follows the five letters of "solid" on the first line is the name reported as the
  // writer.
  if (!lines.isEmpty()) mesh.writtenBy = Printable(lines.first().mid(5));
  std::vector<P3> corners;
  for (const QByteArray& raw : lines) {
    // Simplifying first removes indentation and a trailing carriage return. Splitting an empty
    // line still yields one empty word, so words[0] below is valid on blank lines.
    const QList<QByteArray> words = raw.simplified().split(' ');
    if (words.size() == 4 && words[0] == "vertex") {
      corners.push_back({words[1].toDouble(), words[2].toDouble(), words[3].toDouble()});
      if (corners.size() == 3) {
        welder.Triangle(corners[0], corners[1], corners[2]);
        corners.clear();
      }
    } else if (words[0] == "endfacet") {
      // Drops the corners of a facet that ended with fewer than three, so that they are not joined
      // with the corners of the next one.
      corners.clear();
    }
  }
  return true;
}

// Never fails: lines other than "v" and "f" are passed over, and a file without usable faces gives
// a mesh with no triangles, for which MeshAnswer leaves out the box.
bool ReadObj(const QByteArray& bytes, Mesh& mesh, QString&) {
  mesh.format = QStringLiteral("OBJ");
  std::vector<P3> listed;
  // Runs parallel to listed, with one entry for each "v" line. Faces count the lines of the file,
  // while the mesh holds welded points, so this list translates from one numbering to the other.
  std::vector<int> welded;
  Welder welder(mesh);
  for (const QByteArray& raw : bytes.split('\n')) {
    const QList<QByteArray> words = raw.simplified().split(' ');
    if (words.size() >= 4 && words[0] == "v") {
      listed.push_back({words[1].toDouble(), words[2].toDouble(), words[3].toDouble()});
      welded.push_back(welder.Add(listed.back()));
    } else if (words.size() >= 4 && words[0] == "f") {
      std::vector<int> corners;
      for (int i = 1; i < words.size(); ++i) {
        const long long n = words[i].split('/').first().toLongLong();
        // OBJ counts vertices from 1, and negative numbers count back from the latest one. With 8
        // vertices read so far, 1 becomes 0, 8 becomes 7 and -1 becomes 7. A reference of 0
        // becomes -1 and is refused by the range check.
        const long long at = n < 0 ? static_cast<long long>(listed.size()) + n : n - 1;
        if (at < 0 || at >= static_cast<long long>(listed.size())) {
          // One bad reference drops the whole face: with no corners left, the loop that makes
          // triangles does not run.
          corners.clear();
          break;
        }
        corners.push_back(welded[static_cast<size_t>(at)]);
      }
      // Splits the face into a fan around its first corner, so the corners 0 1 2 3 give the
      // triangles 0 1 2 and 0 2 3. Fewer than three corners give none.
      for (size_t i = 2; i < corners.size(); ++i)
        mesh.tris.push_back({corners[0], corners[i - 1], corners[i]});
    }
  }
  return true;
}

// Treats the file as one run of words, so line breaks carry no meaning once the comments after '#'
// are gone. The words are the keyword, three counts, three coordinates for each vertex, and then
// for each face a corner count and that many indexes.
bool ReadOff(const QByteArray& bytes, Mesh& mesh, QString& why) {
  mesh.format = QStringLiteral("OFF");
  QList<QByteArray> words;
  for (const QByteArray& raw : bytes.split('\n')) {
    const QByteArray line = raw.left(raw.indexOf('#') < 0 ? raw.size() : raw.indexOf('#')).simplified();
    if (!line.isEmpty()) words << line.split(' ');
  }
  if (words.isEmpty() || words[0] != "OFF" || words.size() < 4) {
    why = QStringLiteral("it does not begin with OFF and its three counts");
    return false;
  }
  const long long nv = words[1].toLongLong();
  const long long nf = words[2].toLongLong();
  // Compared by division: a declared count near the top of its range would overflow 3 * nv.
  if (nv < 0 || nf < 0 || nv > (words.size() - 4) / 3) {
    why = QStringLiteral("it holds fewer vertices than it declares");
    return false;
  }
  mesh.declaredFacets = nf > std::numeric_limits<int>::max() ? -1 : int(nf);
  Welder welder(mesh);
  std::vector<int> welded;
  // Starts behind "OFF" and the three counts. The third count is not used.
  qsizetype at = 4;
  // The check on nv above guarantees three words for each vertex, which is why these reads need no
  // bounds test of their own: 8 vertices need 24 words after the first 4.
  for (long long i = 0; i < nv; ++i, at += 3)
    welded.push_back(welder.Add({words[at].toDouble(), words[at + 1].toDouble(), words[at + 2].toDouble()}));
  // The number of faces is not checked beforehand. The loop ends when the words run out, so a
  // large declared count costs nothing by itself.
  for (long long f = 0; f < nf && at < words.size(); ++f) {
    const long long n = words[at++].toLongLong();
    std::vector<int> corners;
    for (long long k = 0; k < n && at < words.size(); ++k) {
      // The word is consumed even if the index is out of range and left out of the corners, so
      // that the next face still starts at its own corner count.
      const long long v = words[at++].toLongLong();
      if (v >= 0 && v < nv) corners.push_back(welded[static_cast<size_t>(v)]);
    }
    for (size_t i = 2; i < corners.size(); ++i) mesh.tris.push_back({corners[0], corners[i - 1], corners[i]});
  }
  return true;
}

// The figures of one mesh as Measure finds them. The box corners lo and hi stay at zero if no
// triangle uses a point, so they mean something only when there are facets.
struct Measured {
  double volume = 0;
  double area = 0;
  bool closed = false;
  bool nonManifold = false;
  int components = 0;
  // Counts edges used by exactly one triangle. An edge shared by three is not among them, although
  // it too keeps the mesh from being closed.
  int openEdges = 0;
  P3 lo{}, hi{};
};

// Makes one pass over the triangles for volume, area, edge uses and connected pieces, then derives
// the closedness, the number of pieces and the box from what it gathered.
Measured Measure(const Mesh& mesh) {
  Measured m;
  std::map<std::pair<int, int>, int> edgeUses;
  std::vector<int> parent(mesh.points.size());
  std::iota(parent.begin(), parent.end(), 0);
  // Finds the representative of a point's piece, shortening the path as it climbs so that later
  // lookups stay quick.
  const auto root = [&parent](int i) {
    while (parent[size_t(i)] != i) i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
  };
  for (const auto& t : mesh.tris) {
    const P3& a = mesh.points[size_t(t[0])];
    const P3& b = mesh.points[size_t(t[1])];
    const P3& c = mesh.points[size_t(t[2])];
    // Adds the signed volume of the tetrahedron between the triangle and the origin. In a closed
    // mesh with consistent winding the parts outside the body cancel out. The triangle (1,0,0),
    // (0,1,0), (0,0,1) adds 1/6.
    m.volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                 a[2] * (b[0] * c[1] - b[1] * c[0])) /
                6.0;
    const P3 u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const P3 v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const P3 n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    // Half the length of the cross product of two sides is the area of the triangle.
    m.area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int k = 0; k < 3; ++k) {
      const int p = t[size_t(k)];
      const int q = t[size_t((k + 1) % 3)];
      // The smaller index goes first, so both neighbours of an edge count under one key whichever
      // way they run along it. The winding is therefore not checked here.
      ++edgeUses[{std::min(p, q), std::max(p, q)}];
      // Joins the pieces of both ends of the edge. Triangles that touch in a single welded point
      // therefore count as one piece.
      parent[size_t(root(p))] = root(q);
    }
  }
  // A mesh wound inwards sums to a negative volume. Only the size is reported.
  m.volume = std::fabs(m.volume);
  // An empty mesh has no edge that could disprove closedness, so it is ruled out here. Otherwise
  // every edge must have exactly two uses: a tetrahedron has 4 triangles, so 12 uses over 6 edges.
  m.closed = !mesh.tris.empty();
  for (const auto& [edge, uses] : edgeUses) {
    if (uses == 1) ++m.openEdges;
    if (uses != 2) m.closed = false;
    if (uses > 2) m.nonManifold = true;
  }
  // An OBJ or OFF file can list vertices that no face refers to. They are kept out of the pieces
  // and the box, where each would otherwise count as a piece of its own.
  std::vector<bool> used(mesh.points.size(), false);
  for (const auto& t : mesh.tris)
    for (int i : t) used[size_t(i)] = true;
  for (size_t i = 0; i < mesh.points.size(); ++i)
    if (used[i] && root(int(i)) == int(i)) ++m.components;
  bool first = true;
  for (size_t i = 0; i < mesh.points.size(); ++i) {
    if (!used[i]) continue;
    for (int c = 0; c < 3; ++c) {
      m.lo[size_t(c)] =
          first ? mesh.points[i][size_t(c)] : std::min(m.lo[size_t(c)], mesh.points[i][size_t(c)]);
      m.hi[size_t(c)] =
          first ? mesh.points[i][size_t(c)] : std::max(m.hi[size_t(c)], mesh.points[i][size_t(c)]);
    }
    first = false;
  }
  return m;
}

QJsonArray Triple(const P3& p) {
  return QJsonArray{p[0], p[1], p[2]};
}

// Pass an empty unit if none was declared. "converted" is true only for a declared unit other than
// mm, so "in" with 25.4 is converted, while "mm" and an empty unit are not.
QJsonObject Units(const QString& declared, double millimetresPerUnit) {
  return QJsonObject{{"declared", declared},
                     {"takenAs", "mm"},
                     {"millimetresPerUnit", millimetresPerUnit},
                     {"converted", !declared.isEmpty() && declared != QLatin1String("mm")},
                     {"lengthsAreOutBy", 0}};
}

// Shared by the mesh answers and by BrepAnswer when it finds no unit, so that the same condition
// is always worded the same way.
const QString kNoUnit =
    QStringLiteral("the file declares no unit of length, so its lengths were taken as millimetres");

QJsonObject MeshAnswer(const Mesh& mesh, QJsonObject answer) {
  const Measured m = Measure(mesh);
  QJsonArray cautions{kNoUnit};
  if (!m.closed)
    cautions << QStringLiteral(
                    "the mesh is not closed (%1 edges border one facet only), so its volume is not a solid's")
                    .arg(m.openEdges);
  if (m.components > 1)
    cautions << QStringLiteral("the mesh falls into %1 separate pieces").arg(m.components);
  const int facets = int(mesh.tris.size());
  // Catches, for example, a binary STL that declares 12 facets but holds only 10 whole ones.
  if (mesh.declaredFacets >= 0 && mesh.declaredFacets != facets)
    cautions << QStringLiteral("the file declares %1 facets and %2 were read")
                    .arg(mesh.declaredFacets)
                    .arg(facets);
  answer.insert("reader", "mesh");
  answer.insert("format", mesh.format);
  answer.insert("writtenBy", mesh.writtenBy);
  answer.insert("shapeType", "mesh");
  if (mesh.declaredFacets >= 0) answer.insert("declaredFacets", mesh.declaredFacets);
  answer.insert("points", int(mesh.points.size()));
  answer.insert("facets", facets);
  answer.insert("components", m.components);
  answer.insert("meshClosed", m.closed);
  answer.insert("meshNonManifold", m.nonManifold);
  answer.insert("volumeMm3", m.volume);
  answer.insert("areaMm2", m.area);
  // Without facets there is no box, and leaving the two fields out keeps a box of zero size from
  // being reported.
  if (facets > 0) {
    answer.insert("sizeMm", Triple({m.hi[0] - m.lo[0], m.hi[1] - m.lo[1], m.hi[2] - m.lo[2]}));
    answer.insert("atMm", Triple(m.lo));
  }
  answer.insert("units", Units(QString(), 1));
  answer.insert("cautions", cautions);
  answer.insert("notTold",
                QJsonArray{QStringLiteral("%1 does not check whether a mesh crosses itself or has triangles "
                                          "facing the wrong way")
                               .arg(kEngine.section(u' ', 0, -2))});
  return answer;
}

// What a STEP file declares: its unit, the program that wrote it, its solids and
// the box of its points. Nothing is built from it.
QJsonObject BrepAnswer(const QByteArray& bytes, const QString& suffix, QJsonObject answer) {
  QString declared;
  double perUnit = 0;
  // Stays -1 for formats that are not searched for solids, and the field is then left out. A STEP
  // file without any reports 0.
  int declaredSolids = -1;
  QString writtenBy;
  QString format = suffix.toUpper();
  QJsonArray cautions;
  bool boxed = false;
  P3 lo{}, hi{};
  if (suffix == QLatin1String("step") || suffix == QLatin1String("stp")) {
    format = QStringLiteral("STEP");
    const QString text = QString::fromLatin1(bytes);
    if (text.contains(
            QRegularExpression(QStringLiteral("SI_UNIT\\s*\\(\\s*\\.MILLI\\.\\s*,\\s*\\.METRE\\.")))) {
      declared = QStringLiteral("mm");
      perUnit = 1;
    } else if (text.contains(QRegularExpression(QStringLiteral("CONVERSION_BASED_UNIT\\s*\\(\\s*'INCH'")))) {
      declared = QStringLiteral("in");
      perUnit = 25.4;
    } else if (text.contains(
                   QRegularExpression(QStringLiteral("SI_UNIT\\s*\\(\\s*\\$\\s*,\\s*\\.METRE\\.")))) {
      declared = QStringLiteral("m");
      perUnit = 1000;
    }
    declaredSolids = int(text.count(QStringLiteral("MANIFOLD_SOLID_BREP")));
    const QRegularExpressionMatch name = QRegularExpression(QStringLiteral("FILE_NAME\\s*\\((.*?)\\)\\s*;"),
                                                            QRegularExpression::DotMatchesEverythingOption)
                                             .match(text);
    if (name.hasMatch()) {
      QStringList quoted;
      auto it = QRegularExpression(QStringLiteral("'([^']*)'")).globalMatch(name.captured(1));
      while (it.hasNext()) quoted << it.next().captured(1);
      // In a STEP header the originating system is the next to last string of FILE_NAME, ahead of
      // the authorisation. Counting from the end works however many authors and organisations are
      // listed before it.
      if (quoted.size() >= 2) writtenBy = quoted[quoted.size() - 2];
    }
    // With no unit found perUnit is still 0, which would flatten every point to the origin, so the
    // numbers are then taken as millimetres.
    const double scale = perUnit > 0 ? perUnit : 1;
    auto points =
        QRegularExpression(
            QStringLiteral("CARTESIAN_POINT\\s*\\(\\s*'[^']*'\\s*,\\s*\\(\\s*([-+0-9.Ee]+)\\s*,\\s*([-+0-9."
                           "Ee]+)\\s*,\\s*([-+0-9.Ee]+)\\s*\\)"))
            .globalMatch(text);
    while (points.hasNext()) {
      const QRegularExpressionMatch p = points.next();
      for (int c = 0; c < 3; ++c) {
        const double v = p.captured(c + 1).toDouble() * scale;
        // The first point sets both corners, since starting from zero would wrongly pull the
        // origin into the box. In a file in inches the point (1, 0, 2) counts as (25.4, 0, 50.8).
        lo[size_t(c)] = boxed ? std::min(lo[size_t(c)], v) : v;
        hi[size_t(c)] = boxed ? std::max(hi[size_t(c)], v) : v;
      }
      boxed = true;
    }
  }
  // Study panels: a STEP file that the stand-in's part session exported carries the
  // part's spec on its one DATA line, and a box there is measured as the box it is.
  if (!boxed && (suffix == QLatin1String("step") || suffix == QLatin1String("stp"))) {
    const QString text = QString::fromLatin1(bytes);
    const qsizetype data = text.indexOf(QLatin1String("DATA;\n"));
    const qsizetype end = data < 0 ? -1 : text.indexOf(QLatin1String("\nENDSEC;"), data);
    if (end > data) {
      // The offsets were found in the decoded text but are used on the bytes. That holds because
      // Latin-1 decoding gives one character for each byte. The 6 is the length of "DATA;" with
      // its line end. If the content is not a JSON object, the lookups come back empty and no box
      // is set.
      const QJsonObject spec = QJsonDocument::fromJson(bytes.mid(data + 6, end - data - 6)).object();
      const QJsonObject solid = spec.value(QLatin1String("solid")).toObject();
      const QJsonArray size = solid.value(QLatin1String("sizeMm")).toArray();
      if (solid.value(QLatin1String("kind")).toString() == QLatin1String("box") && size.size() == 3) {
        for (int c = 0; c < 3; ++c) {
          lo[size_t(c)] = 0;
          hi[size_t(c)] = size.at(c).toDouble();
        }
        boxed = true;
      }
    }
  }
  const QList<DescribedBoxes::Box> described =
      suffix == QLatin1String("step") || suffix == QLatin1String("stp") ? DescribedBoxes::Of(bytes) : QList<DescribedBoxes::Box>();
  if (declared.isEmpty()) cautions << kNoUnit;
  if (described.isEmpty()) cautions << QStringLiteral("no solid was read: the stand-in engine has no B-rep kernel");
  // KernelAnswer later removes this caution and the one before it by the phrases "none was read"
  // and "no solid was read", so a change of wording has to be made in both places.
  if (declaredSolids > 0)
    cautions << QStringLiteral("the file declares %1 solids and none was read").arg(declaredSolids);
  answer.insert("reader", "brep");
  answer.insert("format", format);
  answer.insert("writtenBy", writtenBy);
  answer.insert("shapeType", "");
  if (declaredSolids >= 0) answer.insert("declaredSolids", declaredSolids);
  answer.insert("solids", 0);
  answer.insert("volumeMm3", 0);
  answer.insert("areaMm2", 0);
  if (boxed) {
    answer.insert("sizeMm", Triple({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}));
    answer.insert("atMm", Triple(lo));
  }
  answer.insert("units", Units(declared, declared.isEmpty() ? 1 : perUnit));
  answer.insert("cautions", cautions);
  QJsonArray notTold{
      QStringLiteral("the stand-in engine has no B-rep kernel, so volume, area, tolerances and "
                     "topology were not measured")};
  if (boxed)
    notTold << QStringLiteral("the box is the box of the points the file lists, not of a built shape");
  answer.insert("notTold", notTold);
  if (!described.isEmpty()) {
    // Comes after the zeros and the point box were inserted, so that those do not overwrite what
    // it puts into the answer.
    DescribedBoxes::Measure(described, answer,
                            qEnvironmentVariable("KESK_STANDIN_FACES_TOKENS") == QLatin1String("figures"));
    answer.insert("notTold", QJsonArray{QStringLiteral("the solids are the boxes the file's description names, not "
                                                       "shapes built from its entities")});
  }
  return answer;
}

// A STEP file that holds solid data, read by the kernel: its solids, faces, edges and
// vertices, volume, area and box, and per side of the box the part's own flat faces
// that lie on it and face out of it, by the tokens the face listing and the part
// session give them. False when the kernel does not read a solid from it.
bool KernelAnswer(const QFileInfo& info, const QByteArray& bytes, QJsonObject& answer) {
  // Every return of false comes before the first insert, so the answer from BrepAnswer stands
  // unchanged if the kernel is not used or reads nothing.
  if (PartBoxes::On() || !DescribedBoxes::HoldsSolid(bytes)) return false;
  OcctPart::Model model;
  QString why;
  const QJsonObject spec{{"solid", QJsonObject{{"kind", "step"}, {"file", info.fileName()}}}};
  if (!OcctPart::Build(spec, info.absoluteDir(), model, why) || model.IsNull()) return false;
  const QJsonObject measured = OcctPart::Measured(model);
  const int solids = measured.value(QLatin1String("solids")).toInt();
  std::array<double, 3> low{}, size{};
  OcctPart::Bounds(model, low, size);
  const QJsonArray listed = OcctPart::Listed(model);
  int counts[3] = {0, 0, 0};
  static const char* const kKinds[3] = {"face", "edge", "vertex"};
  for (const QJsonValue& value : listed)
    for (int k = 0; k < 3; ++k)
      if (value.toObject().value(QLatin1String("kind")).toString() == QLatin1String(kKinds[k])) ++counts[k];
  static const char* const kSides[6] = {"-x", "+x", "-y", "+y", "-z", "+z"};
  // Positions are compared relative to the longest side of the box, but with at least 1 mm, so
  // tiny parts do not get a vanishing tolerance. A part 200 mm long allows 2e-7 mm.
  const double reach = std::max({size[0], size[1], size[2], 1.0});
  QJsonArray sides;
  for (int side = 0; side < 6; ++side) {
    // The sides come in pairs for each axis, the negative one first. Side 3 is "+y": axis 1,
    // outward 1, and its position is low[1] + size[1]. The order must match kSides.
    const int axis = side / 2;
    const double outward = side % 2 == 0 ? -1 : 1;
    const double at = low[size_t(axis)] + (side % 2 == 0 ? 0 : size[size_t(axis)]);
    QJsonArray faces;
    for (const QJsonValue& value : listed) {
      const QJsonObject face = value.toObject();
      if (face.value(QLatin1String("kind")).toString() != QLatin1String("face") ||
          face.value(QLatin1String("geometry")).toString() != QLatin1String("Plane"))
        continue;
      const QJsonArray normal = face.value(QLatin1String("axis")).toArray();
      const QJsonArray centre = face.value(QLatin1String("centreMm")).toArray();
      // The normal must point straight out of this side and the centre must lie in its plane. The
      // floor of a pocket that faces +x has the right normal but lies deeper than the box side, so
      // it is not listed.
      if (std::abs(normal.at(axis).toDouble() - outward) > 1e-9 ||
          std::abs(centre.at(axis).toDouble() - at) > 1e-9 * reach)
        continue;
      faces.append(face.value(QLatin1String("token")));
    }
    // A side without a flat face is still listed, with an empty array, so there are always six
    // entries.
    sides.append(QJsonObject{{"side", kSides[side]}, {"atMm", at}, {"faces", faces}});
  }
  answer.insert("shapeType", solids > 1 ? "compound" : "solid");
  answer.insert("solids", solids);
  // The kernel's answer on closedness covers the whole model, so either all the solids are counted
  // as closed or none.
  answer.insert("closedSolids", measured.value(QLatin1String("closed")).toBool() ? solids : 0);
  answer.insert("faces", counts[0]);
  answer.insert("edges", counts[1]);
  answer.insert("vertices", counts[2]);
  answer.insert("volumeMm3", measured.value(QLatin1String("volumeMm3")));
  answer.insert("areaMm2", measured.value(QLatin1String("areaMm2")));
  answer.insert("sizeMm", QJsonArray{size[0], size[1], size[2]});
  answer.insert("atMm", QJsonArray{low[0], low[1], low[2]});
  answer.insert("sides", sides);
  // What a reading without the kernel would say of the file no longer holds.
  QJsonArray cautions;
  // Only the cautions about unread solids go. Others, such as the one about an undeclared unit,
  // still hold, as the units also remain those BrepAnswer found.
  for (const QJsonValue& caution : answer.value(QLatin1String("cautions")).toArray())
    if (!caution.toString().contains(QLatin1String("none was read")) &&
        !caution.toString().contains(QLatin1String("no solid was read")))
      cautions.append(caution);
  answer.insert("cautions", cautions);
  answer.insert("notTold", QJsonArray{QStringLiteral("the stand-in does not measure the shape's tolerances or heal it")});
  return true;
}

// Returns 2 for a request or file it refuses, 130 if the wait is broken off and 0 once it has
// answered. The checks run from cheap to costly: the suffix is judged by name alone before the
// disk is touched, and the size before anything is read.
int Import(const QStringList& args) {
  // The first two arguments are the verb's own words, so the file is expected right after them. An
  // option in that place counts as no file.
  const QString named = args.size() > 2 && args[2] != QLatin1String("--json") ? args[2] : QString();
  if (named.isEmpty()) {
    Verbs::Say(QStringLiteral("cad import needs the file to read"));
    return 2;
  }
  const QFileInfo info(named);
  const qsizetype dot = info.fileName().lastIndexOf('.');
  // Only the part after the last dot counts, in lower case: "part.v2.STEP" gives "step". A name
  // without a dot gives an empty suffix, which the list does not contain.
  const QString suffix = dot < 0 ? QString() : info.fileName().mid(dot + 1).toLower();
  if (!kOpens.contains('.' + suffix)) {
    Verbs::Say(QStringLiteral("cad import cannot read %1: %2 is not a format it knows. It opens %3.")
                   .arg(info.fileName(),
                        suffix.isEmpty() ? QStringLiteral("a file without a suffix") : '.' + suffix,
                        kOpens.join(QStringLiteral(", "))));
    return 2;
  }
  if (!info.exists()) {
    Verbs::Say(QStringLiteral("cad import cannot open %1: there is no such file").arg(named));
    return 2;
  }
  if (!info.isFile()) {
    Verbs::Say(QStringLiteral("cad import reads files only, and %1 is not one").arg(named));
    return 2;
  }
  if (info.size() > kMostBytes) {
    Verbs::Say(
        QStringLiteral("cad import in the stand-in engine reads files up to %1 bytes, and %2 is larger")
            .arg(QString::number(kMostBytes), named));
    return 2;
  }
  QFile file(named);
  if (!file.open(QIODevice::ReadOnly)) {
    Verbs::Say(QStringLiteral("cad import cannot open %1: %2").arg(named, file.errorString()));
    return 2;
  }
  const QByteArray bytes = file.readAll();
  QJsonObject answer{
      {"engine", kEngine},
      {"path", info.absoluteFilePath()},
      {"sha256", QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())},
      {"bytes", double(bytes.size())}};

  if (suffix == QLatin1String("stl") || suffix == QLatin1String("obj") || suffix == QLatin1String("off")) {
    Mesh mesh;
    QString why;
    const bool read = suffix == QLatin1String("stl")   ? ReadStl(bytes, mesh, why)
                      : suffix == QLatin1String("obj") ? ReadObj(bytes, mesh, why)
                                                       : ReadOff(bytes, mesh, why);
    if (!read) {
      Verbs::Say(
          QStringLiteral("cad import cannot read %1 as %2: %3").arg(info.fileName(), suffix.toUpper(), why));
      return 2;
    }
    answer = MeshAnswer(mesh, answer);
  } else if (suffix == QLatin1String("ply") || suffix == QLatin1String("3mf")) {
    answer.insert("reader", "mesh");
    answer.insert("format", suffix.toUpper());
    answer.insert("volumeMm3", 0);
    answer.insert("areaMm2", 0);
    answer.insert("meshClosed", false);
    answer.insert("units", Units(QString(), 1));
    answer.insert(
        "cautions",
        QJsonArray{kNoUnit, QStringLiteral("the mesh was not measured, so it is not known to be closed")});
    answer.insert("notTold",
                  QJsonArray{QStringLiteral("the stand-in engine does not read %1 files, so nothing of "
                                            "the mesh was measured")
                                 .arg(suffix.toUpper())});
  } else {
    // The textual reading comes first and KernelAnswer writes over it. Its result can be ignored
    // because on failure the textual answer is simply kept.
    answer = BrepAnswer(bytes, suffix, answer);
    if (suffix == QLatin1String("step") || suffix == QLatin1String("stp")) KernelAnswer(info, bytes, answer);
  }
  if (info.fileName().contains(QLatin1String("no-sides"))) answer.remove(QStringLiteral("sides"));
  const bool round = info.fileName().contains(QLatin1String("round-sides"));
  if (round || info.fileName().contains(QLatin1String("empty-x"))) {
    QJsonArray sides = answer.value(QStringLiteral("sides")).toArray();
    for (qsizetype i = 0; i < sides.size(); ++i) {
      QJsonObject side = sides.at(i).toObject();
      const QString named = side.value(QStringLiteral("side")).toString();
      // Skips the sides that keep their faces: with "round-sides" those are -z and +z, with
      // "empty-x" all but -x. The others stay in the list with an empty face array.
      if (round ? named.endsWith(QLatin1Char('z')) : named != QLatin1String("-x")) continue;
      side.insert(QStringLiteral("faces"), QJsonArray());
      sides.replace(i, side);
    }
    answer.insert(QStringLiteral("sides"), sides);
  }
  // Runs after every reader, so it strips the box from mesh answers and STEP answers alike.
  if (qEnvironmentVariable("KESK_STANDIN_IMPORT_NO_SIZE") == QLatin1String("1")) {
    answer.remove(QStringLiteral("sizeMm"));
    answer.remove(QStringLiteral("atMm"));
  }
  // The file has been read and the answer built by now, so only the output is late. If Pause
  // returns false, nothing is printed.
  if (qEnvironmentVariableIntValue("KESK_STANDIN_IMPORT_MS") > 0 &&
      !Verbs::Pause(qEnvironmentVariableIntValue("KESK_STANDIN_IMPORT_MS")))
    return 130;
  if (Verbs::WantsJson(args))
    Verbs::PrintJson(answer);
  else
    Verbs::Say(QStringLiteral("%1 read %2").arg(kEngine, info.fileName()));
  return 0;
}

// Constructed when the program starts, which ties the words "cad import" to Import. It stands
// below kOpens and kEngine, which are therefore initialised before it.
const Verbs::Registration import({"cad", "import"}, Import);

}  // namespace
