#include "geometry/Mesh.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <fstream>
#include <memory>

namespace {

constexpr size_t kChunkFacets = 65536;
constexpr size_t kFacetBytes = 50;

void Grow(Mesh& mesh, const Vec3& p) {
  mesh.boxMin = {std::min(mesh.boxMin.x, p.x), std::min(mesh.boxMin.y, p.y), std::min(mesh.boxMin.z, p.z)};
  mesh.boxMax = {std::max(mesh.boxMax.x, p.x), std::max(mesh.boxMax.y, p.y), std::max(mesh.boxMax.z, p.z)};
}

// A stored normal is kept exactly as written; a missing one comes from the
// winding, and stays zero for a degenerate triangle.
Vec3 FacetNormal(const Vec3& stored, const Vec3& a, const Vec3& b, const Vec3& c) {
  if (stored.length() >= 1e-6f) return stored;
  return (b - a).cross(c - a).normalized();
}

void AppendTriangle(Mesh& mesh, const Vec3& stored, const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 n = FacetNormal(stored, a, b, c);
  mesh.vertices.push_back({a, n});
  mesh.vertices.push_back({b, n});
  mesh.vertices.push_back({c, n});
  Grow(mesh, a);
  Grow(mesh, b);
  Grow(mesh, c);
}

float LittleFloat(const unsigned char* p) {
  const uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  return std::bit_cast<float>(bits);
}

Vec3 LittleVec3(const unsigned char* p) {
  return {LittleFloat(p), LittleFloat(p + 4), LittleFloat(p + 8)};
}

bool ReadBinary(std::ifstream& in, uint32_t count, Mesh& mesh, std::string& reason) {
  mesh.vertices.reserve(mesh.vertices.size() + size_t(count) * 3);
  if (count == 0) return true;
  const size_t chunkFacets = std::min<size_t>(count, kChunkFacets);
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[chunkFacets * kFacetBytes]);
  size_t done = 0;
  while (done < count) {
    const size_t ask = std::min<size_t>(count - done, kChunkFacets);
    in.read(reinterpret_cast<char*>(buffer.get()), std::streamsize(ask * kFacetBytes));
    const size_t got = size_t(in.gcount()) / kFacetBytes;
    for (size_t f = 0; f < got; ++f) {
      const unsigned char* p = buffer.get() + f * kFacetBytes;
      AppendTriangle(mesh, LittleVec3(p), LittleVec3(p + 12), LittleVec3(p + 24), LittleVec3(p + 36));
    }
    done += got;
    if (got == 0 || got < ask) {
      reason = "binary STL truncated at facet " + std::to_string(done) + " of " + std::to_string(count);
      return false;
    }
  }
  return true;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n';
}

// Splits one line into at most five words; the ASCII format never needs more.
int Words(const char* p, const char* end, std::string_view* words) {
  int n = 0;
  while (n < 5) {
    while (p < end && IsBlank(*p)) ++p;
    if (p == end) break;
    const char* start = p;
    while (p < end && !IsBlank(*p)) ++p;
    words[n++] = std::string_view(start, size_t(p - start));
  }
  return n;
}

// A word that does not read as a decimal number counts as 0; from_chars alone
// would also take "nan" and "inf", which would carry into every later sum.
float Number(std::string_view word) {
  const char* p = word.data();
  const char* end = p + word.size();
  if (p < end && *p == '+') ++p;
  const char* first = p < end && *p == '-' ? p + 1 : p;
  if (first == end || !((*first >= '0' && *first <= '9') || *first == '.')) return 0;
  float value = 0;
  if (std::from_chars(p, end, value).ec != std::errc()) return 0;
  return value;
}

struct AsciiState {
  Vec3 normal;
  Vec3 pending[3];
  size_t pendingCount = 0;
};

// False when a facet ends without exactly three vertices.
bool AsciiLine(const char* p, const char* end, AsciiState& s, Mesh& mesh) {
  std::string_view w[5];
  const int n = Words(p, end, w);
  if (n == 0) return true;
  auto at = [&](int i) { return i < n ? Number(w[i]) : 0.0f; };
  if (w[0] == "facet") {
    s.normal = {at(2), at(3), at(4)};
    s.pendingCount = 0;
  } else if (w[0] == "vertex") {
    if (s.pendingCount < 3) s.pending[s.pendingCount] = {at(1), at(2), at(3)};
    ++s.pendingCount;
  } else if (w[0] == "endfacet") {
    if (s.pendingCount != 3) return false;
    AppendTriangle(mesh, s.normal, s.pending[0], s.pending[1], s.pending[2]);
  }
  return true;
}

bool ReadAscii(std::ifstream& in, uint64_t fileSize, Mesh& mesh, std::string& reason) {
  in.clear();
  in.seekg(0, std::ios::beg);
  AsciiState state;
  // Never more than the file needs: most ASCII files are far smaller than a chunk.
  std::vector<char> buffer(size_t(std::min<uint64_t>(fileSize + 1, 1 << 20)));
  std::string carry;  // a line split between two reads
  auto fail = [&] {
    reason = "ASCII STL facet did not have exactly 3 vertices";
    return false;
  };
  while (in) {
    in.read(buffer.data(), std::streamsize(buffer.size()));
    const size_t got = size_t(in.gcount());
    if (got == 0) break;
    const char* p = buffer.data();
    const char* end = p + got;
    while (p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
      if (!nl) {
        carry.append(p, end);
        break;
      }
      bool ok;
      if (!carry.empty()) {
        carry.append(p, nl);
        ok = AsciiLine(carry.data(), carry.data() + carry.size(), state, mesh);
        carry.clear();
      } else {
        ok = AsciiLine(p, nl, state, mesh);
      }
      if (!ok) return fail();
      p = nl + 1;
    }
  }
  if (!carry.empty() && !AsciiLine(carry.data(), carry.data() + carry.size(), state, mesh)) return fail();
  if (mesh.vertices.empty()) {
    reason = "ASCII STL produced zero triangles";
    return false;
  }
  return true;
}

}  // namespace

bool LoadMeshFromSTL(const std::string& path, Mesh& mesh, std::string& reason) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    reason = "could not open " + path;
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  const uint64_t size = end > 0 ? uint64_t(end) : 0;
  in.seekg(0, std::ios::beg);

  if (size >= 84) {
    unsigned char head[84];
    in.read(reinterpret_cast<char*>(head), 84);
    if (in.gcount() == 84) {
      const uint32_t count =
          uint32_t(head[80]) | uint32_t(head[81]) << 8 | uint32_t(head[82]) << 16 | uint32_t(head[83]) << 24;
      // The size test alone decides binary, and it bounds the reservation by
      // the file's own size.
      if (size == 84 + 50 * uint64_t(count)) {
        if (!ReadBinary(in, count, mesh, reason)) return false;
        if (mesh.vertices.empty()) {
          reason = "STL parsed but contained no triangles";
          return false;
        }
        return true;
      }
    }
  }
  return ReadAscii(in, size, mesh, reason);
}

Mesh GenerateBenchmarkPlane(int columns, int rows, float size) {
  Mesh mesh;
  if (columns <= 0 || rows <= 0) return mesh;
  mesh.vertices.reserve(size_t(6) * size_t(columns) * size_t(rows));
  const float dx = size / float(columns);
  const float dz = size / float(rows);
  const float half = size * 0.5f;
  const Vec3 up{0, 1, 0};
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      const float x0 = float(j) * dx - half;
      const float x1 = x0 + dx;
      const float z0 = float(i) * dz - half;
      const float z1 = z0 + dz;
      const Vec3 corners[6] = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
      for (const Vec3& c : corners) {
        mesh.vertices.push_back({c, up});
        Grow(mesh, c);
      }
    }
  }
  return mesh;
}
