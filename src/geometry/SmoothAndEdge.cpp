#include "geometry/SmoothAndEdge.h"

#include "geometry/FreshMemory.h"
#include "geometry/Numeric.h"
#include "geometry/RunBeside.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <latch>

namespace {

constexpr size_t kAhead = 24;

uint64_t Fmix64(uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ULL;
  k ^= k >> 33;
  return k;
}

uint64_t KeyHash(const std::array<int64_t, 3>& key) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (int64_t k : key) {
    h ^= uint64_t(k);
    h *= 0x100000001b3ULL;
  }
  return Fmix64(h);
}

size_t TableSize(size_t faces) {
  size_t size = 16;
  while (size < 6 * faces) size <<= 1;
  return size;
}

int BitsPerAxis(size_t edges) {
  if (edges <= 63) return 1;
  if (edges <= 511) return 2;
  if (edges <= 4095) return 3;
  if (edges <= 32767) return 4;
  if (edges <= 262143) return 5;
  if (edges <= 2097151) return 6;
  return 7;
}

// Non-finite coordinates land in the first or last cell instead of an
// undefined cast.
uint32_t Cell(float coordinate, float minimum, float extent, uint32_t cells) {
  const float v = std::max(0.0f, (coordinate - minimum) / extent * float(cells));
  return uint32_t(Numeric::TruncClamp(v, 0, cells - 1, 0));
}

uint32_t Spread3(uint32_t v) {
  uint32_t out = 0;
  for (int i = 0; i < 7; ++i) out |= ((v >> i) & 1u) << (3 * i);
  return out;
}

}  // namespace

MeshEdges SmoothAndEdge(Mesh& mesh, float creaseDegrees, float weldStepMm, CornerWeld* drawn, bool beside,
                        const std::function<void()>& smoothed) {
  MeshEdges result;
  if (mesh.vertices.size() < 3) {
    if (drawn) *drawn = WeldCorners(mesh.vertices);
    if (smoothed) smoothed();
    return result;
  }
  const auto started = std::chrono::steady_clock::now();
  // The normals are rewritten corner by corner, so the corners are made flat to begin with.
  FlatCorners& flat = mesh.vertices.Flat();
  const size_t faces = flat.size() / 3;
  const size_t corners = faces * 3;
  const size_t tableSize = TableSize(faces);
  const size_t mask = tableSize - 1;

  // Weld: corners weld exactly when their grid keys are equal; the welded
  // vertex keeps the position of the corner that first brought its key.
  std::vector<int32_t> slots = FreshMemory::Filled<int32_t>(tableSize, -1);
  // The keys are held as 32-bit words, so that once the weld is made their memory, already
  // written, takes the drawing's weld in place of fresh pages: a closed mesh's keys fill
  // about the room of a number a corner.
  constexpr size_t kKeyWords = sizeof(std::array<int64_t, 3>) / sizeof(uint32_t);
  std::vector<uint32_t> keys;
  std::vector<Vec3> positions;
  // Closed meshes weld about six corners into one vertex; untouched capacity costs nothing.
  FreshMemory::Reserve(keys, kKeyWords * (corners / 4 + 1));
  FreshMemory::Reserve(positions, corners / 4 + 1);
  std::vector<int32_t> weld = FreshMemory::Filled<int32_t>(corners);
  const double step = weldStepMm;
  const double inverse = 1.0 / step;
  // The grid number of one coordinate, as Numeric::RoundSaturate(x / step) gives it.
  // Multiplying by the reciprocal can miss the quotient by a bit or two; that
  // changes the rounding only on a half step or beyond 2^50, which take the division.
  auto gridNumber = [&](float x) -> int64_t {
    const double q = x * inverse;
    if (std::fabs(q) < 0x1p50 && std::fabs(std::fabs(q - std::trunc(q)) - 0.5) > 1e-12 * std::fabs(q)) {
      // Rounds half away from zero exactly below 2^50, without a library call.
      return int64_t(q + std::copysign(0.49999999999999994, q));
    }
    return Numeric::RoundSaturate(x / step);
  };
  // Each corner's key and slot are computed once, kAhead corners early, so
  // that its table slot can be fetched while earlier corners are placed.
  struct Ahead {
    std::array<int64_t, 3> key;
    size_t slot;
  };
  constexpr size_t kRing = 32;
  static_assert(kRing > kAhead && (kRing & (kRing - 1)) == 0);
  std::array<Ahead, kRing> ring;
  auto prepare = [&](size_t c) {
    const Vec3& p = flat[c].position;
    Ahead& a = ring[c & (kRing - 1)];
    a.key = {gridNumber(p.x), gridNumber(p.y), gridNumber(p.z)};
    a.slot = KeyHash(a.key) & mask;
    // The table is far larger than the caches: ask for a later corner's slot now.
    __builtin_prefetch(&slots[a.slot]);
  };
  for (size_t c = 0; c < std::min(kAhead, corners); ++c) prepare(c);
  for (size_t c = 0; c < corners; ++c) {
    if (c + kAhead < corners) prepare(c + kAhead);
    const Ahead& a = ring[c & (kRing - 1)];
    const std::array<int64_t, 3>& key = a.key;
    size_t slot = a.slot;
    while (slots[slot] >= 0 &&
           std::memcmp(keys.data() + kKeyWords * size_t(slots[slot]), key.data(), sizeof key) != 0)
      slot = (slot + 1) & mask;
    if (slots[slot] < 0) {
      slots[slot] = int32_t(positions.size());
      uint32_t words[kKeyWords];
      std::memcpy(words, key.data(), sizeof key);
      keys.insert(keys.end(), words, words + kKeyWords);
      positions.push_back(flat[c].position);
    }
    weld[c] = slots[slot];
  }
  // Kept as room for the drawing's weld where the smoothing makes it.
  const bool drawnInGroups = drawn && corners == flat.size();
  if (drawnInGroups)
    keys.clear();
  else
    std::vector<uint32_t>().swap(keys);

  const float creaseCos = std::cos(creaseDegrees * 3.1415927f / 180.0f);
  const size_t welded = positions.size();
  std::vector<Vec3> faceNormals;
  // The corners' normals and the drawing's weld on one side; every edge, their spatial
  // order and their storing on the other. Each reads only the weld and what it writes
  // itself, and the storing the face normals, which the smoothing makes first.
  std::latch faceNormalsMade(1);
  auto smoothCorners = [&] {
    {
      // Counted down however the making ends, so that the edges' side never waits for
      // normals that will not come.
      struct Said {
        std::latch& made;
        ~Said() { made.count_down(); }
      } said{faceNormalsMade};
      faceNormals = FreshMemory::Filled<Vec3>(faces);
      for (size_t t = 0; t < faces; ++t) {
        const Vec3& a = flat[3 * t].position;
        Vec3 n = (flat[3 * t + 1].position - a).cross(flat[3 * t + 2].position - a);
        if (n.length() < 1e-12f) n = flat[3 * t].normal;
        faceNormals[t] = n.normalized();
      }
    }

    // The corners at each welded vertex, as one compressed list in corner order.
    std::vector<int32_t> start = FreshMemory::Filled<int32_t>(welded + 1, 0);
    for (size_t c = 0; c < corners; ++c) ++start[size_t(weld[c]) + 1];
    for (size_t v = 0; v < welded; ++v) start[v + 1] += start[v];
    std::vector<int32_t> around = FreshMemory::Filled<int32_t>(corners);
    {
      std::vector<int32_t> fill(start.begin(), start.end() - 1);
      for (size_t c = 0; c < corners; ++c) around[size_t(fill[size_t(weld[c])]++)] = int32_t(c);
    }

    if (drawnInGroups) {
      // Corners drawn as one are equal in position, so they lie at one welded vertex:
      // the drawing's weld is made vertex by vertex as its corners are smoothed, while
      // they are at hand, rather than in a second sweep across all the corners.
      GroupWeld drawing(corners, std::move(keys));
      for (size_t v = 0; v < welded; ++v) {
        const int32_t* group = around.data() + start[v];
        const size_t size = size_t(start[v + 1] - start[v]);
        // Each corner's normal sums, in the group's order, the face normals about its
        // vertex within the crease of its own face's, as the loop below does.
        for (size_t i = 0; i < size; ++i) {
          const size_t c = size_t(group[i]);
          const Vec3& own = faceNormals[c / 3];
          Vec3 sum;
          for (size_t j = 0; j < size; ++j) {
            const Vec3& n = faceNormals[size_t(group[j]) / 3];
            if (n.dot(own) >= creaseCos) sum += n;
          }
          flat[c].normal = sum.length() < 1e-9f ? own : sum.normalized();
        }
        drawing.Take(flat.data(), group, size);
      }
      *drawn = drawing.Numbered();
    } else {
      for (size_t t = 0; t < faces; ++t) {
        const Vec3& own = faceNormals[t];
        for (size_t k = 0; k < 3; ++k) {
          const size_t v = size_t(weld[3 * t + k]);
          Vec3 sum;
          for (int32_t i = start[v]; i < start[v + 1]; ++i) {
            const Vec3& n = faceNormals[size_t(around[size_t(i)]) / 3];
            if (n.dot(own) >= creaseCos) sum += n;
          }
          flat[3 * t + k].normal = sum.length() < 1e-9f ? own : sum.normalized();
        }
      }
      // Corners past the last whole triangle belong to no welded vertex.
      if (drawn) *drawn = WeldCorners(mesh.vertices);
    }
    std::vector<int32_t>().swap(start);
    std::vector<int32_t>().swap(around);
    if (smoothed) smoothed();
  };

  auto findEdges = [&] {
    std::vector<uint64_t> edgeKeys;
    std::vector<std::array<int32_t, 2>> edgeFaces;
    // Edges: both directions of a side share one key.
    // The edge table reuses the weld table's memory, which is already mapped.
    std::vector<int32_t> edgeSlots = std::move(slots);
    std::fill(edgeSlots.begin(), edgeSlots.end(), -1);
    FreshMemory::Reserve(edgeKeys, corners / 2 + 1);
    FreshMemory::Reserve(edgeFaces, corners / 2 + 1);
    auto sideKey = [&](size_t t, size_t k) {
      const uint32_t a = uint32_t(weld[3 * t + k]);
      const uint32_t b = uint32_t(weld[3 * t + (k + 1) % 3]);
      return uint64_t(std::min(a, b)) << 32 | std::max(a, b);
    };
    for (size_t t = 0; t < faces; ++t) {
      if (t + kAhead / 3 < faces) {
        for (size_t k = 0; k < 3; ++k)
          __builtin_prefetch(&edgeSlots[Fmix64(sideKey(t + kAhead / 3, k)) & mask]);
      }
      for (size_t k = 0; k < 3; ++k) {
        const uint64_t key = sideKey(t, k);
        // A side whose ends welded together is no edge.
        if (uint32_t(key >> 32) == uint32_t(key)) continue;
        size_t slot = Fmix64(key) & mask;
        while (edgeSlots[slot] >= 0 && edgeKeys[size_t(edgeSlots[slot])] != key) slot = (slot + 1) & mask;
        if (edgeSlots[slot] < 0) {
          edgeSlots[slot] = int32_t(edgeKeys.size());
          edgeKeys.push_back(key);
          edgeFaces.push_back({int32_t(t), -1});
        } else {
          auto& pair = edgeFaces[size_t(edgeSlots[slot])];
          if (pair[1] < 0) pair[1] = int32_t(t);
        }
      }
    }
    std::vector<int32_t>().swap(edgeSlots);

    // Spatial order: a counting sort of the edges by the Morton code of their
    // midpoints, so that runs of consecutive edges stay compact.
    Vec3 lo{1e30f, 1e30f, 1e30f};
    Vec3 hi{-1e30f, -1e30f, -1e30f};
    for (const Vec3& p : positions) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 1e-9f});
    const size_t edgeCount = edgeKeys.size();
    const int bits = BitsPerAxis(edgeCount);
    const uint32_t cells = 1u << bits;
    std::vector<uint32_t> codes = FreshMemory::Filled<uint32_t>(edgeCount);
    for (size_t e = 0; e < edgeCount; ++e) {
      const Vec3 mid = (positions[edgeKeys[e] >> 32] + positions[edgeKeys[e] & 0xffffffffu]) * 0.5f;
      codes[e] = Spread3(Cell(mid.x, lo.x, extent, cells)) | Spread3(Cell(mid.y, lo.y, extent, cells)) << 1 |
                 Spread3(Cell(mid.z, lo.z, extent, cells)) << 2;
    }
    std::vector<uint32_t> histogram((size_t(1) << (3 * bits)) + 1, 0);
    for (uint32_t code : codes) ++histogram[code + 1];
    for (size_t i = 1; i < histogram.size(); ++i) histogram[i] += histogram[i - 1];
    std::vector<uint32_t> order = FreshMemory::Filled<uint32_t>(edgeCount);
    for (size_t e = 0; e < edgeCount; ++e) order[histogram[codes[e]]++] = uint32_t(e);
    std::vector<uint32_t>().swap(codes);
    std::vector<uint32_t>().swap(histogram);

    // Stored here, beside the rest of the smoothing and the drawing's weld, which the
    // stored edges do not read. Normals cut short by a failure leave the edges unstored;
    // the failure is what the call ends with.
    faceNormalsMade.wait();
    if (faceNormals.size() != faces) return;
    FreshMemory::Reserve(result.edges, edgeCount);
    // The points are stored in the order the sorted edges first reach them, so that a
    // frame walking a run of edges reads its points from one stretch of memory.
    std::vector<uint32_t> stored = FreshMemory::Filled<uint32_t>(welded, ~0u);
    FreshMemory::Reserve(result.points, welded);
    auto store = [&](uint32_t point) {
      if (stored[point] == ~0u) {
        stored[point] = uint32_t(result.points.size());
        result.points.push_back(positions[point]);
      }
      return stored[point];
    };
    for (uint32_t e : order) {
      MeshEdge edge;
      edge.point0 = store(uint32_t(edgeKeys[e] >> 32));
      edge.point1 = store(uint32_t(edgeKeys[e] & 0xffffffffu));
      edge.face0 = edgeFaces[e][0];
      edge.face1 = edgeFaces[e][1];
      if (edge.face1 < 0) {
        edge.sharp = true;
        ++result.boundaryCount;
      } else {
        const float d = faceNormals[size_t(edge.face0)].dot(faceNormals[size_t(edge.face1)]);
        if (creaseCos > d) {
          edge.sharp = true;
          ++result.sharpCount;
        } else {
          edge.flat = d >= 0.9961947f;
          ++result.smoothCount;
        }
      }
      result.edges.push_back(edge);
    }
  };

  if (beside) {
    // The edges found and stored on a thread of their own while this one smooths and
    // welds for the drawing: the two halves take about as long, and a mesh opened to be
    // drawn is waited for.
    RunBeside(smoothCorners, findEdges);
  } else {
    smoothCorners();
    findEdges();
  }
  std::vector<int32_t>().swap(weld);
  result.faceNormals = std::move(faceNormals);
  result.buildMs =
      double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started)
                 .count()) /
      1e6;
  return result;
}
