/*
 * Loads a triangle scan from an STL, OBJ or PLY file, chosen by the path's ending, into a mesh of
 * flat vertices with smoothed normals. Each loader first reduces its format to a list of positions
 * and a list of triangle indices, three per triangle. OBJ and PLY indices come from the file and
 * must pass IndicesInRange before ScanDetail::FromIndexed uses them unchecked; the STL loader
 * makes its own. FromIndexed is the last step of every loader, so a loader that fails leaves the
 * mesh untouched and puts a sentence in reason.
 */
#include "geometry/Scan.h"

#include "geometry/FreshMemory.h"
#include "geometry/Numeric.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace {

const char* const kNotOpened = "the file could not be opened";
const char* const kUnknownIndex = "a face names a vertex the file does not have";

// A fixed set whatever the locale, and bytes above 127 never count as blanks. It includes the
// carriage return, so lines ending in CR LF need no special care in ReadNumber and SplitWords.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One number the way stream extraction reads it: blanks skipped, then a
// decimal number with an optional sign, point and exponent.
template <typename T>
bool ReadNumber(const char*& p, const char* end, T& value) {
  while (p < end && IsSpace(*p)) ++p;
  // std::from_chars skips no blanks and takes no leading plus, so both are handled here: "+5" is
  // read from the 5.
  const char* q = p;
  if (q < end && *q == '+') ++q;
  // std::from_chars would also accept words such as "inf" and "nan"; asking for a digit or a point
  // after the sign turns them away.
  const char* digits = q < end && *q == '-' ? q + 1 : q;
  if (digits >= end || !((*digits >= '0' && *digits <= '9') || *digits == '.')) return false;
  const auto [next, ec] = std::from_chars(q, end, value);
  // Also the way out for a number too large for T. The value is then unchanged, and the cursor has
  // moved past the blanks only.
  if (ec != std::errc()) return false;
  p = next;
  return true;
}

// A face index as an int, or -1 (never a valid index) when it cannot be one.
int IndexFrom(double v) {
  // The bounds lie one beyond the int range because the cast drops the fraction: -2147483648.5
  // still becomes -2147483648. NaN fails the comparison and gives -1.
  if (!(v > -2147483649.0 && v < 2147483648.0)) return -1;
  return int(v);
}

// Converting a double outside the float range is undefined in C++, so such values become
// infinities first: 1e300 gives positive infinity. NaN fails both tests and stays NaN.
float ToFloat(double v) {
  if (v > double(FLT_MAX)) return std::numeric_limits<float>::infinity();
  if (v < -double(FLT_MAX)) return -std::numeric_limits<float>::infinity();
  return float(v);
}

// Splits a polygon into triangles that share its first corner: 7, 8, 9, 10 becomes (7, 8, 9) and
// (7, 9, 10). Fewer than three corners add nothing. Invalid indices pass through and are left for
// IndicesInRange to find.
void Fan(const std::vector<int>& polygon, std::vector<int>& indices) {
  if (polygon.size() < 3) return;
  for (size_t i = 2; i < polygon.size(); ++i)
    indices.insert(indices.end(), {polygon[0], polygon[i - 1], polygon[i]});
}

// The guard in front of FromIndexed, and the place where every -1 written for an unusable index is
// caught. The sign is tested before the cast, which would turn -1 into a huge number.
bool IndicesInRange(const std::vector<int>& indices, size_t positions) {
  for (int i : indices) {
    if (i < 0 || size_t(i) >= positions) return false;
  }
  return true;
}

bool ReadAll(const std::string& path, std::string& data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // The whole file at once: no regrowth, and no copy of what was read so far.
  // A stream that cannot seek is read from where it stands, without the reservation.
  in.seekg(0, std::ios::end);
  // -1 when the position cannot be told, which skips the reservation below. The clear calls matter
  // because a stream left in a failed state would not enter the read loop.
  const std::streamoff size = in.tellg();
  in.clear();
  in.seekg(0, std::ios::beg);
  in.clear();
  if (size > 0) FreshMemory::Reserve(data, size_t(size));
  char chunk[1 << 16];
  while (in) {
    in.read(chunk, sizeof chunk);
    // The last read usually comes up short and marks the stream as failed, yet its bytes count, so
    // they are appended before the loop tests the stream again.
    data.append(chunk, size_t(in.gcount()));
  }
  return true;
}

// ---- STL

bool LoadStl(const std::string& path, Mesh& mesh, std::string& reason) {
  Mesh scratch;
  if (!LoadMeshFromSTL(path, scratch, reason)) return false;
  // Welding keys on the printed position (C numeric locale): corners that
  // print alike to 0.0001 mm become one position.
  std::unordered_map<std::string, int> seen;
  std::vector<Vec3> positions;
  std::vector<int> indices;
  indices.reserve(scratch.vertices.size());
  // Large enough for any finite floats: the largest has 39 digits before the point, so with sign,
  // point and four decimals it takes 45 characters. Three of them, two blanks and the terminator
  // make 138.
  char text[160];
  for (const Vertex& v : scratch.vertices) {
    const Vec3& p = v.position;
    std::snprintf(text, sizeof text, "%.4f %.4f %.4f", double(p.x), double(p.y), double(p.z));
    // The index offered is the one a new position would get; a known key keeps its first index.
    // Corners at 1.00001 and 1.00004 both print 1.0000 and share the first one's coordinates.
    // Without this sharing, FromIndexed could not smooth normals across neighbouring facets.
    const auto [it, added] = seen.try_emplace(text, int(positions.size()));
    if (added) positions.push_back(p);
    indices.push_back(it->second);
  }
  ScanDetail::FromIndexed(positions, indices, mesh);
  return true;
}

// ---- OBJ

bool LoadObj(const std::string& path, Mesh& mesh, std::string& reason) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    reason = kNotOpened;
    return false;
  }
  std::vector<Vec3> positions;
  std::vector<int> indices;
  std::vector<int> polygon;
  std::string line;
  std::string token;
  while (std::getline(in, line)) {
    // Keeps the cursor, which starts two characters in, from passing the end of the line.
    if (line.size() < 2) continue;
    const char* p = line.data() + 2;
    const char* end = line.data() + line.size();
    // The blank after the letter matters: it keeps "vn" and "vt" lines from being read as
    // positions.
    if (line[0] == 'v' && line[1] == ' ') {
      Vec3 v;
      if (!ReadNumber(p, end, v.x) || !ReadNumber(p, end, v.y) || !ReadNumber(p, end, v.z)) {
        reason = "a vertex line does not hold three numbers";
        return false;
      }
      positions.push_back(v);
    } else if (line[0] == 'f' && line[1] == ' ') {
      polygon.clear();
      while (true) {
        while (p < end && IsSpace(*p)) ++p;
        if (p == end) break;
        const char* start = p;
        while (p < end && !IsSpace(*p)) ++p;
        const char* slash = static_cast<const char*>(std::memchr(start, '/', size_t(p - start)));
        // Only the vertex number is used: "7/1/3" is cut to "7". The copy gives strtol the
        // terminator it needs.
        token.assign(start, slash ? slash : p);
        const long n = std::strtol(token.c_str(), nullptr, 10);
        // strtol also returns 0 for text that is not a number, so such a corner is refused here as
        // well.
        if (n == 0) {
          reason = "a face names vertex 0, which OBJ does not have";
          return false;
        }
        // Relative indices count back from the vertices read so far; a face may
        // name a vertex that comes later, so the range is checked at the end.
        const int64_t index = n > 0 ? int64_t(n) - 1 : int64_t(n) + int64_t(positions.size());
        // With ten vertices read, 1 becomes 0 and -1 becomes 9, while -11 falls before the first
        // vertex and is stored as -1. The check after the loop then refuses the file.
        polygon.push_back(index >= 0 && index <= std::numeric_limits<int>::max() ? int(index) : -1);
      }
      Fan(polygon, indices);
    }
  }
  if (!IndicesInRange(indices, positions.size())) {
    reason = kUnknownIndex;
    return false;
  }
  ScanDetail::FromIndexed(positions, indices, mesh);
  return true;
}

// ---- PLY

enum class PlyKind { Unknown, Int8, Uint8, Int16, Uint16, Int32, Uint32, Float32, Float64 };

struct PlyType {
  int size = 0;
  PlyKind kind = PlyKind::Unknown;
};

// The reference is to a static entry and stays valid. An unknown name gives size 0, which
// PlyBody::Read refuses in a binary body; in an ASCII body the type is never looked at.
const PlyType& PlyTypeOf(const std::string& name) {
  static const std::unordered_map<std::string, PlyType> table = {
      {"char", {1, PlyKind::Int8}},      {"int8", {1, PlyKind::Int8}},
      {"uchar", {1, PlyKind::Uint8}},    {"uint8", {1, PlyKind::Uint8}},
      {"short", {2, PlyKind::Int16}},    {"int16", {2, PlyKind::Int16}},
      {"ushort", {2, PlyKind::Uint16}},  {"uint16", {2, PlyKind::Uint16}},
      {"int", {4, PlyKind::Int32}},      {"int32", {4, PlyKind::Int32}},
      {"uint", {4, PlyKind::Uint32}},    {"uint32", {4, PlyKind::Uint32}},
      {"float", {4, PlyKind::Float32}},  {"float32", {4, PlyKind::Float32}},
      {"double", {8, PlyKind::Float64}}, {"float64", {8, PlyKind::Float64}}};
  static const PlyType unknown;
  const auto it = table.find(name);
  return it == table.end() ? unknown : it->second;
}

// Bytes of one value of the type, 0 for a type the table does not know.
int PlySize(const std::string& typeName) {
  return PlyTypeOf(typeName).size;
}

// For a list, type is that of the items and countType that of the count in front of them;
// countType stays empty for a single value.
struct Property {
  std::string name;
  std::string type;
  std::string countType;
  bool isList = false;
};

// Elements and their properties are kept in header order, because the body holds its values in
// that same order with nothing to mark them.
struct Element {
  std::string name;
  int64_t count = 0;
  std::vector<Property> properties;
};

// Reads values of the body, binary little-endian or ASCII, from a cursor.
class PlyBody {
 public:
  // Keeps pointers into the bytes without copying them, so the buffer must outlive this object and
  // stay unchanged.
  PlyBody(std::string_view bytes, bool binary)
      : p_(bytes.data()), end_(bytes.data() + bytes.size()), binary_(binary) {}

  size_t Left() const { return size_t(end_ - p_); }

  // Every type is returned as a double, which holds all 32-bit integers exactly. In a binary body,
  // a failure for lack of bytes leaves the cursor where it was.
  bool Read(const PlyType& type, double& value) {
    if (!binary_) return ReadNumber(p_, end_, value);
    if (type.size == 0 || Left() < size_t(type.size)) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(p_);
    uint64_t bits = 0;
    // Starts from the last byte, the most significant in the file, so the result does not depend
    // on the machine's byte order: bytes 01 02 give 2 * 256 + 1 = 513.
    for (int i = type.size - 1; i >= 0; --i) bits = bits << 8 | b[i];
    p_ += type.size;
    switch (type.kind) {
      case PlyKind::Int8:
        // Narrowing to the unsigned type first keeps just the value's own bits, and the signed
        // cast then restores the sign: byte 255 becomes -1.
        value = double(int8_t(uint8_t(bits)));
        break;
      case PlyKind::Uint8:
        value = double(uint8_t(bits));
        break;
      case PlyKind::Int16:
        value = double(int16_t(uint16_t(bits)));
        break;
      case PlyKind::Uint16:
        value = double(uint16_t(bits));
        break;
      case PlyKind::Int32:
        value = double(int32_t(uint32_t(bits)));
        break;
      case PlyKind::Uint32:
        value = double(uint32_t(bits));
        break;
      case PlyKind::Float32:
        value = double(std::bit_cast<float>(uint32_t(bits)));
        break;
      case PlyKind::Float64:
        value = std::bit_cast<double>(bits);
        break;
      case PlyKind::Unknown:
        return false;
    }
    return true;
  }

 private:
  const char* p_;
  const char* end_;
  bool binary_;
};

// The words are views into the line and are valid only as long as its text. No empty word is ever
// returned.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    if (i == line.size()) break;
    const size_t start = i;
    while (i < line.size() && !IsSpace(line[i])) ++i;
    words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Text that is not a number, or one beyond 64 bits, counts as 0, and the body loop then skips that
// element.
int64_t CountFrom(std::string_view word) {
  if (!word.empty() && word[0] == '+') word.remove_prefix(1);
  int64_t count = 0;
  if (std::from_chars(word.data(), word.data() + word.size(), count).ec != std::errc()) return 0;
  return count;
}

// The least bytes one record of the element can take, 0 when it reads nothing.
size_t LeastRecordBytes(const Element& element, bool binary) {
  size_t least = 0;
  for (const Property& property : element.properties) {
    // A list may be empty, so only its count is certain; an ASCII value takes at least one
    // character. Three binary floats give 12, a list counted by a uchar gives 1.
    least += binary ? size_t(PlySize(property.isList ? property.countType : property.type)) : 1;
  }
  return least;
}

// Parses the header into elements, then walks the body in that order. Unneeded properties are read
// as well, since reading is the only way to move the cursor to the next value.
bool LoadPly(const std::string& path, Mesh& mesh, std::string& reason) {
  std::string data;
  if (!ReadAll(path, data)) {
    reason = kNotOpened;
    return false;
  }
  const std::string_view all(data);
  size_t pos = 0;
  auto nextLine = [&](std::string_view& line) {
    if (pos >= all.size()) return false;
    const size_t nl = all.find('\n', pos);
    const size_t stop = nl == std::string_view::npos ? all.size() : nl;
    line = all.substr(pos, stop - pos);
    // Leaves pos just after the newline, so once end_header has been read it stands on the first
    // byte of the body.
    pos = nl == std::string_view::npos ? all.size() : nl + 1;
    return true;
  };

  std::string_view line;
  if (!nextLine(line) || line.substr(0, 3) != "ply") {
    reason = "the file does not start with ply";
    return false;
  }
  std::string format;
  std::vector<Element> elements;
  while (nextLine(line)) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> w = SplitWords(line);
    if (w.empty()) continue;
    if (w[0] == "format") {
      format = w.size() > 1 ? std::string(w[1]) : std::string();
    } else if (w[0] == "element") {
      Element element;
      if (w.size() > 1) element.name = w[1];
      if (w.size() > 2) element.count = CountFrom(w[2]);
      elements.push_back(std::move(element));
    } else if (w[0] == "property") {
      // A property belongs to the element declared last; before the first element there is none to
      // take it.
      if (elements.empty()) continue;
      Property property;
      property.type = w.size() > 1 ? std::string(w[1]) : std::string();
      if (property.type == "list") {
        property.isList = true;
        property.countType = w.size() > 2 ? std::string(w[2]) : std::string();
        property.type = w.size() > 3 ? std::string(w[3]) : std::string();
      }
      // The name is the last word in both forms: "property list uchar int vertex_indices" gives
      // count type uchar, item type int and that name.
      property.name = w.back();
      elements.back().properties.push_back(std::move(property));
    } else if (w[0] == "end_header") {
      break;
    }
  }
  if (format != "ascii" && format != "binary_little_endian") {
    reason = "this PLY is " + format + "; ascii and binary_little_endian are read";
    return false;
  }
  const bool binary = format == "binary_little_endian";
  PlyBody body(all.substr(pos), binary);

  std::vector<Vec3> positions;
  std::vector<int> indices;
  std::vector<int> polygon;
  for (const Element& element : elements) {
    if (element.count <= 0) continue;
    const bool isVertex = element.name == "vertex";
    const bool isFace = element.name == "face";
    // A header count is trusted only as far as the body can hold it. Vertex
    // records without properties read nothing, so the file's size bounds them.
    const size_t least = LeastRecordBytes(element, binary);
    // With 120 bytes left and 12 per record, 10 records fit, so a header claiming a billion
    // reserves room for 10. The maximum with 1 avoids dividing by zero.
    const size_t fits = body.Left() / std::max<size_t>(least, 1);
    if (element.properties.empty()) {
      if (!isVertex) continue;
      if (uint64_t(element.count) > data.size()) {
        reason = "the file ends before the " + element.name + " it declares";
        return false;
      }
    }
    const size_t likely = std::min<uint64_t>(uint64_t(element.count), fits);
    if (isVertex) FreshMemory::Reserve(positions, likely);
    // Assumes one triangle per face; larger polygons simply make the list grow.
    if (isFace) FreshMemory::Reserve(indices, likely * 3);

    // Types and roles are worked out once per element, which spares the record loop a name lookup
    // for each value.
    struct Plan {
      PlyType type;
      PlyType countType;
      bool isList;
      int role;  // 0 none, 1..3 x/y/z, 4 face indices
    };
    std::vector<Plan> plans;
    for (const Property& property : element.properties) {
      int role = 0;
      if (isVertex && !property.isList)
        role = property.name == "x" ? 1 : property.name == "y" ? 2 : property.name == "z" ? 3 : 0;
      if (isFace && property.isList && (property.name == "vertex_indices" || property.name == "vertex_index"))
        role = 4;
      plans.push_back({PlyTypeOf(property.type), PlyTypeOf(property.countType), property.isList, role});
    }

    for (int64_t r = 0; r < element.count; ++r) {
      // A coordinate the header does not declare stays 0.
      double xyz[3] = {0, 0, 0};
      polygon.clear();
      for (const Plan& plan : plans) {
        double value = 0;
        if (plan.isList) {
          if (!body.Read(plan.countType, value)) {
            reason = "the file ends inside a list";
            return false;
          }
          const int64_t items = Numeric::TruncClamp(value, 0, std::numeric_limits<int>::max(), 0);
          // Items without a role are read too, to reach what follows the list. Nothing is reserved
          // from the count, so an excessive one ends at the first read that fails.
          for (int64_t i = 0; i < items; ++i) {
            if (!body.Read(plan.type, value)) {
              reason = "the file ends inside a list";
              return false;
            }
            if (plan.role == 4) polygon.push_back(IndexFrom(value));
          }
        } else {
          if (!body.Read(plan.type, value)) {
            reason = "the file ends before the " + element.name + " it declares";
            return false;
          }
          if (plan.role >= 1 && plan.role <= 3) xyz[plan.role - 1] = value;
        }
      }
      if (isVertex) positions.push_back({ToFloat(xyz[0]), ToFloat(xyz[1]), ToFloat(xyz[2])});
      if (isFace) Fan(polygon, indices);
    }
  }
  // Checked only after the whole body, because a file may list its faces before its vertices.
  if (!IndicesInRange(indices, positions.size())) {
    reason = kUnknownIndex;
    return false;
  }
  ScanDetail::FromIndexed(positions, indices, mesh);
  return true;
}

// The length is compared first, since the subtraction would wrap round for a text shorter than the
// suffix.
bool EndsWith(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

}  // namespace

namespace ScanDetail {

// Needs every index to be within positions and the indices to come in whole triples. A first pass
// sums triangle normals per position; a second writes one vertex per index, so corners at a shared
// position carry the same smoothed normal.
void FromIndexed(const std::vector<Vec3>& positions, const std::vector<int>& indices, Mesh& mesh) {
  std::vector<Vec3> sums = FreshMemory::Filled<Vec3>(positions.size());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const size_t a = size_t(indices[i]), b = size_t(indices[i + 1]), c = size_t(indices[i + 2]);
    // Unnormalised, so that larger triangles weigh more.
    const Vec3 n = (positions[b] - positions[a]).cross(positions[c] - positions[a]);
    // The cross product is twice the triangle's area in length: right-angled legs of 1 add a
    // vector of length 1, legs of 2 one of length 4. A triangle without area adds nothing.
    sums[a] += n;
    sums[b] += n;
    sums[c] += n;
  }
  // Once a position: a position is a corner of six triangles or so.
  for (Vec3& sum : sums) sum = sum.normalized();
  mesh.vertices.clear();
  // The flat vertices and the box in locals: written through the mesh, every vertex would
  // ask again which form its corners are in and reload the box it may have overwritten.
  FlatCorners& vertices = mesh.vertices.Flat();
  FreshMemory::Reserve(vertices, indices.size());
  // Starts inside out so that the first point sets both ends. Without indices it stays that way,
  // with lo above hi.
  Vec3 lo{1e30f, 1e30f, 1e30f};
  Vec3 hi{-1e30f, -1e30f, -1e30f};
  // Runs over the indices, not the positions, so a stray point that no triangle uses does not
  // widen the box.
  for (int i : indices) {
    const Vec3& p = positions[size_t(i)];
    vertices.push_back({p, sums[size_t(i)]});
    GrowBox(lo, hi, p);
  }
  mesh.boxMin = lo;
  mesh.boxMax = hi;
}

}  // namespace ScanDetail

bool LoadScanMesh(const std::string& path, Mesh& mesh, std::string& reason) {
  // Used only to compare the ending; the file is opened under the path as given. Just A to Z are
  // changed, so other bytes in the name stay as they are.
  std::string lower = path;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  bool ok;
  if (lower.size() <= 3) {
    ok = false;
    reason = "a scan is read from a .stl, .obj or .ply file";
  } else if (EndsWith(lower, ".stl")) {
    ok = LoadStl(path, mesh, reason);
  } else if (EndsWith(lower, ".obj")) {
    ok = LoadObj(path, mesh, reason);
  } else if (EndsWith(lower, ".ply")) {
    ok = LoadPly(path, mesh, reason);
  } else {
    ok = false;
    reason = "a scan is read from a .stl, .obj or .ply file";
  }
  // A file can be well formed and still hold no triangle, such as a PLY with vertices only. The
  // mesh has already been emptied by then, unlike after a loader's own failure.
  if (ok && mesh.vertices.empty()) {
    reason = "the file holds no triangles";
    return false;
  }
  return ok;
}
