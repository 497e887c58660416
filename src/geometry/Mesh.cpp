#include "geometry/Mesh.h"

#include "geometry/FreshMemory.h"
#include "geometry/RunBeside.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Small enough to stay in the cache between the read and the conversion.
constexpr size_t kChunkFacets = 2048;
constexpr size_t kFacetBytes = 50;
constexpr uint64_t kHeadBytes = 84;

// The facet count a binary STL's head says, little-endian after its 80 bytes of text.
uint32_t HeadCount(const unsigned char* head) {
  return uint32_t(head[80]) | uint32_t(head[81]) << 8 | uint32_t(head[82]) << 16 | uint32_t(head[83]) << 24;
}

// The file open once and read by offset, so that two threads can each read their own
// stretch of it, and both read the file that was opened even if another takes its name.
class StlFile {
 public:
  explicit StlFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~StlFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  StlFile(const StlFile&) = delete;
  StlFile& operator=(const StlFile&) = delete;

  // A directory opens, but holds no bytes to read.
  bool Readable() const {
    struct stat st;
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 && !S_ISDIR(st.st_mode);
  }
  uint64_t Size() const {
    struct stat st;
    return ::fstat(fd_, &st) == 0 && st.st_size > 0 ? uint64_t(st.st_size) : 0;
  }
  // Up to n bytes from offset on; fewer only where the file ends or cannot be read.
  size_t ReadAt(uint64_t offset, void* into, size_t n) const {
    size_t got = 0;
    while (got < n) {
      const ssize_t r = ::pread(fd_, static_cast<char*>(into) + got, n - got, off_t(offset + got));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += size_t(r);
    }
    return got;
  }

 private:
  int fd_;
};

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

float LittleFloat(const unsigned char* p) {
  const uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  return std::bit_cast<float>(bits);
}

Vec3 LittleVec3(const unsigned char* p) {
  return {LittleFloat(p), LittleFloat(p + 4), LittleFloat(p + 8)};
}

// The box grows in locals: a box kept in the mesh would be reloaded after
// every vertex written, since the two may alias as far as the compiler knows.
struct Box {
  Vec3 lo;
  Vec3 hi;

  explicit Box(const Mesh& mesh) : lo(mesh.boxMin), hi(mesh.boxMax) {}
  void Grow(const Vec3& p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  void Store(Mesh& mesh) const {
    mesh.boxMin = lo;
    mesh.boxMax = hi;
  }
  void Take(const Box& other) {
    lo = {std::min(lo.x, other.lo.x), std::min(lo.y, other.lo.y), std::min(lo.z, other.lo.z)};
    hi = {std::max(hi.x, other.hi.x), std::max(hi.y, other.hi.y), std::max(hi.z, other.hi.z)};
  }
};

bool Finite(const Vec3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

std::string Figure(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(v));
  return text;
}

// A corner that is not a point (a NaN or an infinity in the file) would carry into every
// box, normal and sum drawn from the mesh: the reader names the first such corner of the
// facet and stops.
void SayNotAPoint(const Vec3* corners, size_t facet, uint32_t count, std::string& reason) {
  for (int k = 0; k < 3; ++k) {
    const Vec3& p = corners[k];
    if (Finite(p)) continue;
    reason = "binary STL facet " + std::to_string(facet + 1) + " of " + std::to_string(count) + " has corner " +
             std::to_string(k + 1) + " at (" + Figure(p.x) + ", " + Figure(p.y) + ", " + Figure(p.z) +
             "), which is not a point";
    return;
  }
}

// Random bytes with a right facet count pass for a binary STL: their floats are finite,
// but no part lies this far out (a float there is already thousands of units coarse).
constexpr float kFarthestCorner = 1e12f;

bool FarOut(const Vec3& p) {
  return std::fabs(p.x) > kFarthestCorner || std::fabs(p.y) > kFarthestCorner || std::fabs(p.z) > kFarthestCorner;
}

// One short clause after the file's name: which facet gave the bytes away is all a person
// can use; the corner's figures would only be more garbage.
void SayFarOut(const Vec3* corners, size_t facet, uint32_t count, std::string& reason) {
  for (int k = 0; k < 3; ++k) {
    if (!FarOut(corners[k])) continue;
    reason = "the file does not read as a mesh: binary STL facet " + std::to_string(facet + 1) + " of " +
             std::to_string(count) + " has a corner more than 1e+12 units out";
    return;
  }
}

// Why the facet whose corners are not all within reach is refused: a corner that is not
// a point is named before one that is only far out.
void SayOutOfReach(const unsigned char* p, size_t facet, uint32_t count, std::string& reason) {
  const Vec3 corners[3] = {LittleVec3(p + 12), LittleVec3(p + 24), LittleVec3(p + 36)};
  if (!(Finite(corners[0]) && Finite(corners[1]) && Finite(corners[2])))
    SayNotAPoint(corners, facet, count, reason);
  else
    SayFarOut(corners, facet, count, reason);
}

// A stored normal that no writer stores, as a count: neither zero nor of unit length.
// The four-lane reader below makes the same test in a register.
[[maybe_unused]] size_t OddNormal(float squared) {
  return size_t((squared > 1e-12f) & (std::fabs(squared - 1.0f) > 0.1f));
}

// FacetNormal's choice, on the squared length it takes: the root is needed only near the
// bound.
Vec3 ChosenNormal(const float* v, float squared) {
  if (squared > 2e-12f || (squared >= 0.5e-12f && std::sqrt(squared) >= 1e-6f)) return {v[0], v[1], v[2]};
  const Vec3 a{v[3], v[4], v[5]};
  const Vec3 b{v[6], v[7], v[8]};
  const Vec3 c{v[9], v[10], v[11]};
  return (b - a).cross(c - a).normalized();
}

// Turns the facets of a chunk into three vertices each at out, up to the first facet with
// a corner out of reach, and says how many it turned; counts the stored normals that no
// writer stores.
#if defined(__SSE2__)
// Four lanes at a time: a corner is checked, boxed and written as one register, the
// fourth lane carrying a neighbouring number that is masked off or overwritten. A scalar
// loop spent most of the read here, a compare and a branch a number.
// The first three lanes of the running least and greatest corners, back into the box.
inline void StoreBox(__m128 lo, __m128 hi, Box& box) {
  float l[4];
  float h[4];
  _mm_storeu_ps(l, lo);
  _mm_storeu_ps(h, hi);
  box.lo = {l[0], l[1], l[2]};
  box.hi = {h[0], h[1], h[2]};
}

size_t ConvertFacetsOneByOne(const unsigned char* chunk, size_t n, Vertex* out, Box& box, size_t& oddNormals) {
  static_assert(sizeof(Vertex) == 6 * sizeof(float) && std::endian::native == std::endian::little);
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128 farthest = _mm_set1_ps(kFarthestCorner);
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 notZero = _mm_set1_ps(1e-12f);
  const __m128 offUnit = _mm_set1_ps(0.1f);
  const __m128 longEnough = _mm_set1_ps(2e-12f);
  __m128 lo = _mm_setr_ps(box.lo.x, box.lo.y, box.lo.z, 0);
  __m128 hi = _mm_setr_ps(box.hi.x, box.hi.y, box.hi.z, 0);
  // The odd normals are counted in the low lane, as OddNormal counts them; the other
  // lanes gather what the compares leave there and are never read.
  __m128i odd = _mm_setzero_si128();
  size_t f = 0;
  for (; f < n; ++f, out += 3) {
    const unsigned char* p = chunk + f * kFacetBytes;
    // The normal and the corners, each in the low three lanes; c is read from the facet's
    // own bytes and moved down a lane.
    const __m128 normal = _mm_loadu_ps(reinterpret_cast<const float*>(p));
    const __m128 a = _mm_loadu_ps(reinterpret_cast<const float*>(p + 12));
    const __m128 b = _mm_loadu_ps(reinterpret_cast<const float*>(p + 24));
    const __m128 tail = _mm_loadu_ps(reinterpret_cast<const float*>(p + 32));
    const __m128 c = _mm_shuffle_ps(tail, tail, _MM_SHUFFLE(3, 3, 2, 1));
    // A corner is refused past kFarthestCorner, and a NaN fails the test as well: one
    // branch a facet, taken only at the facet that ends the read.
    const __m128 within = _mm_and_ps(_mm_and_ps(_mm_cmple_ps(_mm_and_ps(a, magnitude), farthest),
                                                _mm_cmple_ps(_mm_and_ps(b, magnitude), farthest)),
                                     _mm_cmple_ps(_mm_and_ps(c, magnitude), farthest));
    // The normal's squared length in the low lane, summed in the order of
    // x * x + y * y + z * z, so that it is the very number the scalar reader takes. It and
    // the tests on it take whole registers, the other lanes never read: the forms for the
    // low lane alone keep the rest of their first operand, a copy each, and the loop is
    // bound by how many instructions a facet takes.
    const __m128 square = _mm_mul_ps(normal, normal);
    const __m128 squared =
        _mm_add_ps(_mm_add_ps(square, _mm_shuffle_ps(square, square, _MM_SHUFFLE(1, 1, 1, 1))),
                   _mm_movehl_ps(square, square));
    // One branch a facet, taken only at a facet out of reach or one whose normal is to be
    // made from its corners.
    const int sound = (_mm_movemask_ps(within) & 7) | (_mm_movemask_ps(_mm_cmpgt_ps(squared, longEnough)) & 1) << 3;
    // A writer stores each facet's normal as zero or of unit length; a file where most
    // facets store another is not triangles.
    const __m128 oddOne = _mm_and_ps(_mm_cmpgt_ps(squared, notZero),
                                     _mm_cmpgt_ps(_mm_and_ps(_mm_sub_ps(squared, one), magnitude), offUnit));
    __m128 kept = normal;
    if (sound != 15) {
      if ((sound & 7) != 7) break;
      float all[12];
      std::memcpy(all, p, 48);
      const Vec3 chosen = ChosenNormal(all, _mm_cvtss_f32(squared));
      kept = _mm_setr_ps(chosen.x, chosen.y, chosen.z, 0);
    }
    odd = _mm_sub_epi32(odd, _mm_castps_si128(oddOne));
    // Each store writes a lane past its three numbers, into the place the next store
    // fills; the last normal goes as two and one, so that nothing is written past out[2].
    float* o = reinterpret_cast<float*>(out);
    _mm_storeu_ps(o, a);
    _mm_storeu_ps(o + 3, kept);
    _mm_storeu_ps(o + 6, b);
    _mm_storeu_ps(o + 9, kept);
    _mm_storeu_ps(o + 12, c);
    _mm_storel_pi(reinterpret_cast<__m64*>(o + 15), kept);
    _mm_store_ss(o + 17, _mm_movehl_ps(kept, kept));
    // The facet's own low and high first, so that the box waits on one step a facet rather
    // than three (none of the corners is a NaN by now, so the order does not change it).
    lo = _mm_min_ps(_mm_min_ps(_mm_min_ps(a, b), c), lo);
    hi = _mm_max_ps(_mm_max_ps(_mm_max_ps(a, b), c), hi);
  }
  StoreBox(lo, hi, box);
  oddNormals += size_t(uint32_t(_mm_cvtsi128_si32(odd)));
  return f;
}

// The facet at p as four registers: its normal and its corners, each in the low three
// lanes. The fourth lane of a corner holds another corner number of the same facet.
struct FacetLanes {
  __m128 normal, a, b, c;
  explicit FacetLanes(const unsigned char* p)
      : normal(_mm_loadu_ps(reinterpret_cast<const float*>(p))),
        a(_mm_loadu_ps(reinterpret_cast<const float*>(p + 12))),
        b(_mm_loadu_ps(reinterpret_cast<const float*>(p + 24))),
        c(_mm_shuffle_ps(_mm_loadu_ps(reinterpret_cast<const float*>(p + 32)),
                         _mm_loadu_ps(reinterpret_cast<const float*>(p + 32)), _MM_SHUFFLE(3, 3, 2, 1))) {}
};

// The three vertices of a facet at o, as ConvertFacetsOneByOne writes them.
inline void StoreFacet(float* o, const FacetLanes& f, __m128 kept) {
  _mm_storeu_ps(o, f.a);
  _mm_storeu_ps(o + 3, kept);
  _mm_storeu_ps(o + 6, f.b);
  _mm_storeu_ps(o + 9, kept);
  _mm_storeu_ps(o + 12, f.c);
  _mm_storel_pi(reinterpret_cast<__m64*>(o + 15), kept);
  _mm_store_ss(o + 17, _mm_movehl_ps(kept, kept));
}

// Two facets' six vertices at o, which is 16-byte aligned, as nine whole registers
// streamed past the cache: the vertices land in pages the system has just cleared, and
// written through the cache each line was first fetched again, a third of the turning's
// time on one processor. A facet's vertices read a n b n c n, n its normal.
inline void StreamPair(float* o, const FacetLanes& f, __m128 n, const FacetLanes& g, __m128 m) {
  const auto take3 = [](__m128 v, __m128 w) {  // v's x y z, w's x
    return _mm_shuffle_ps(v, _mm_shuffle_ps(v, w, _MM_SHUFFLE(0, 0, 2, 2)), _MM_SHUFFLE(2, 0, 1, 0));
  };
  const auto take1 = [](__m128 v, __m128 w) {  // v's z, w's x y z
    return _mm_shuffle_ps(_mm_shuffle_ps(v, w, _MM_SHUFFLE(0, 0, 2, 2)), w, _MM_SHUFFLE(2, 1, 2, 0));
  };
  const auto take2 = [](__m128 v, __m128 w) {  // v's y z, w's x y
    return _mm_shuffle_ps(v, w, _MM_SHUFFLE(1, 0, 2, 1));
  };
  _mm_stream_ps(o, take3(f.a, n));
  _mm_stream_ps(o + 4, take2(n, f.b));
  _mm_stream_ps(o + 8, take1(f.b, n));
  _mm_stream_ps(o + 12, take3(f.c, n));
  _mm_stream_ps(o + 16, take2(n, g.a));
  _mm_stream_ps(o + 20, take1(g.a, m));
  _mm_stream_ps(o + 24, take3(g.b, m));
  _mm_stream_ps(o + 28, take2(m, g.c));
  _mm_stream_ps(o + 32, take1(g.c, m));
}

// The whole chunk at once, four facets a step, with what ConvertFacetsOneByOne finds
// facet by facet. On one processor that loop took as long as the system's copy of the file
// and its fresh pages together, most of it in tests whose answer is nearly always the same:
// here the reach of the corners is read once for the chunk off its box (a NaN, which a box
// drops, is caught on its own), and four normals are measured in one register. A chunk with
// a corner out of reach is turned again one facet at a time, which finds the first such
// facet and boxes only the facets before it.
inline __attribute__((always_inline)) size_t ConvertFacetsByFours(const unsigned char* chunk, size_t n, Vertex* out, Box& box,
                                                              size_t& oddNormals) {
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 notZero = _mm_set1_ps(1e-12f);
  const __m128 offUnit = _mm_set1_ps(0.1f);
  const __m128 longEnough = _mm_set1_ps(2e-12f);
  __m128 lo = _mm_setr_ps(box.lo.x, box.lo.y, box.lo.z, box.lo.z);
  __m128 hi = _mm_setr_ps(box.hi.x, box.hi.y, box.hi.z, box.hi.z);
  __m128 notANumber = _mm_setzero_ps();
  __m128i odd = _mm_setzero_si128();
  const size_t whole = n & ~size_t{3};
  const bool aligned = (reinterpret_cast<uintptr_t>(out) & 15) == 0;
  for (size_t f = 0; f < whole; f += 4) {
    const unsigned char* p = chunk + f * kFacetBytes;
    const FacetLanes facet[4] = {FacetLanes(p), FacetLanes(p + kFacetBytes), FacetLanes(p + 2 * kFacetBytes),
                                 FacetLanes(p + 3 * kFacetBytes)};
    // The four normals' squares turned so that each lane holds one facet's, summed in
    // the order of x * x + y * y + z * z, the very number the scalar reader takes.
    __m128 x = _mm_mul_ps(facet[0].normal, facet[0].normal);
    __m128 y = _mm_mul_ps(facet[1].normal, facet[1].normal);
    __m128 z = _mm_mul_ps(facet[2].normal, facet[2].normal);
    __m128 w = _mm_mul_ps(facet[3].normal, facet[3].normal);
    _MM_TRANSPOSE4_PS(x, y, z, w);
    const __m128 squared = _mm_add_ps(_mm_add_ps(x, y), z);
    const int kept = _mm_movemask_ps(_mm_cmpgt_ps(squared, longEnough));
    odd = _mm_sub_epi32(odd, _mm_castps_si128(_mm_and_ps(
                                 _mm_cmpgt_ps(squared, notZero),
                                 _mm_cmpgt_ps(_mm_and_ps(_mm_sub_ps(squared, one), magnitude), offUnit))));
    float* o = reinterpret_cast<float*>(out + 3 * f);
    __m128 normals[4] = {facet[0].normal, facet[1].normal, facet[2].normal, facet[3].normal};
    if (kept != 15) {
      float lengths[4];
      _mm_storeu_ps(lengths, squared);
      for (int k = 0; k < 4; ++k) {
        if (kept >> k & 1) continue;
        float all[12];
        std::memcpy(all, p + size_t(k) * kFacetBytes, 48);
        const Vec3 chosen = ChosenNormal(all, lengths[k]);
        normals[k] = _mm_setr_ps(chosen.x, chosen.y, chosen.z, 0);
      }
    }
    if (aligned) {
      StreamPair(o, facet[0], normals[0], facet[1], normals[1]);
      StreamPair(o + 36, facet[2], normals[2], facet[3], normals[3]);
    } else {
      for (int k = 0; k < 4; ++k) StoreFacet(o + 18 * k, facet[k], normals[k]);
    }
    for (int k = 0; k < 4; ++k) {
      const FacetLanes& e = facet[k];
      notANumber = _mm_or_ps(notANumber, _mm_or_ps(_mm_cmpunord_ps(e.a, e.b), _mm_cmpunord_ps(e.c, e.c)));
      lo = _mm_min_ps(_mm_min_ps(_mm_min_ps(e.a, e.b), e.c), lo);
      hi = _mm_max_ps(_mm_max_ps(_mm_max_ps(e.a, e.b), e.c), hi);
    }
  }
  // Every lane of the box is a corner's number, so one far off shows in it.
  const __m128 farthest = _mm_set1_ps(kFarthestCorner);
  const __m128 nearest = _mm_set1_ps(-kFarthestCorner);
  const bool within =
      _mm_movemask_ps(_mm_or_ps(_mm_or_ps(notANumber, _mm_cmplt_ps(lo, nearest)), _mm_cmpgt_ps(hi, farthest))) == 0;
  // The streamed stores are ordered before whatever follows, as plain stores are.
  _mm_sfence();
  if (!within) return ConvertFacetsOneByOne(chunk, n, out, box, oddNormals);
  StoreBox(lo, hi, box);
  alignas(16) uint32_t counts[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(counts), odd);
  oddNormals += size_t(counts[0]) + counts[1] + counts[2] + counts[3];
  return whole + ConvertFacetsOneByOne(chunk + whole * kFacetBytes, n - whole, out + 3 * whole, box, oddNormals);
}

// The same loop in the processor's three-operand encoding where it has one: with two
// operands every value still needed is first copied, and the loop is bound by how many
// instructions a facet takes.
__attribute__((target("avx"))) size_t ConvertFacetsThreeOperand(const unsigned char* chunk, size_t n, Vertex* out,
                                                                 Box& box, size_t& oddNormals) {
  return ConvertFacetsByFours(chunk, n, out, box, oddNormals);
}

size_t ConvertFacets(const unsigned char* chunk, size_t n, Vertex* out, Box& box, size_t& oddNormals) {
  static const bool threeOperand = __builtin_cpu_supports("avx");
  return threeOperand ? ConvertFacetsThreeOperand(chunk, n, out, box, oddNormals)
                      : ConvertFacetsByFours(chunk, n, out, box, oddNormals);
}
#else
// The twelve numbers of a facet as the file stores them: the normal, then the corners.
void FacetNumbers(const unsigned char* p, float* numbers) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(numbers, p, 48);
  } else {
    for (int k = 0; k < 12; ++k) numbers[k] = LittleFloat(p + 4 * k);
  }
}

size_t ConvertFacets(const unsigned char* chunk, size_t n, Vertex* out, Box& box, size_t& oddNormals) {
  float lo[3] = {box.lo.x, box.lo.y, box.lo.z};
  float hi[3] = {box.hi.x, box.hi.y, box.hi.z};
  size_t odd = 0;
  size_t f = 0;
  for (; f < n; ++f, out += 3) {
    float v[12];
    FacetNumbers(chunk + f * kFacetBytes, v);
    // A corner is refused past kFarthestCorner, and a NaN fails the test as well: one
    // branch a facet, taken only at the facet that ends the read.
    bool within = true;
    for (int k = 3; k < 12; ++k) within &= std::fabs(v[k]) <= kFarthestCorner;
    if (!within) break;
    // A writer stores each facet's normal as zero or of unit length; a file where most
    // facets store another is not triangles.
    const float squared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    odd += OddNormal(squared);
    const Vec3 normal = ChosenNormal(v, squared);
    out[0] = {{v[3], v[4], v[5]}, normal};
    out[1] = {{v[6], v[7], v[8]}, normal};
    out[2] = {{v[9], v[10], v[11]}, normal};
    for (int k = 3; k < 12; k += 3)
      for (int j = 0; j < 3; ++j) {
        lo[j] = std::min(lo[j], v[k + j]);
        hi[j] = std::max(hi[j], v[k + j]);
      }
  }
  box.lo = {lo[0], lo[1], lo[2]};
  box.hi = {hi[0], hi[1], hi[2]};
  oddNormals += odd;
  return f;
}
#endif

// A file of this many facets or more is read by two threads at once: the system's copy of
// the file and the turning of its numbers each take about as long as a plain read of the
// whole file, and one thread did them one after the other.
constexpr size_t kTwoThreadFacets = size_t{1} << 16;

// The processors this process may run on, which a pinned or confined run makes fewer than
// the machine's: two threads on one processor only take turns, each at the other's cache.
unsigned ProcessorsToRunOn() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return unsigned(CPU_COUNT(&set));
#endif
  return std::thread::hardware_concurrency();
}

// One chunk of the file's facets as read and turned, kept until the chunks are taken in
// file order.
struct ChunkRead {
  explicit ChunkRead(const Mesh& mesh) : box(mesh) {}
  size_t sound = 0;         // facets turned, up to the end of the file or a facet out of reach
  bool outOfReach = false;  // stopped at a facet out of reach, whose bytes refused keeps
  unsigned char refused[kFacetBytes] = {};
  Box box;
  size_t oddNormals = 0;
};

// The chunks go to whichever thread asks next rather than half to each: on a shared
// machine one of two halves often took a quarter longer than the other, and the read
// waited for it.
class ChunkQueue {
 public:
  ChunkQueue(const StlFile& file, size_t facets, const Mesh& mesh, Vertex* out)
      : file_(file),
        facets_(facets),
        out_(out),
        reads_((facets + kChunkFacets - 1) / kChunkFacets, ChunkRead(mesh)),
        stop_(reads_.size()) {}

  // Reads and turns chunks until none is left before the first that stopped short.
  void Work() {
    std::unique_ptr<unsigned char[]> buffer;
    for (;;) {
      const size_t k = next_.fetch_add(1, std::memory_order_relaxed);
      if (k >= stop_.load(std::memory_order_relaxed)) return;
      if (!buffer) buffer.reset(new unsigned char[kChunkFacets * kFacetBytes]);
      ChunkRead& c = reads_[k];
      const size_t asked = Asked(k);
      const uint64_t at = kHeadBytes + uint64_t(k) * kChunkFacets * kFacetBytes;
      const size_t got = file_.ReadAt(at, buffer.get(), asked * kFacetBytes) / kFacetBytes;
      c.sound = ConvertFacets(buffer.get(), got, out_ + 3 * k * kChunkFacets, c.box, c.oddNormals);
      if (c.sound == asked) continue;
      if (c.sound < got) {
        std::memcpy(c.refused, buffer.get() + c.sound * kFacetBytes, kFacetBytes);
        c.outOfReach = true;
      }
      // No chunk past this one counts, so none is read.
      size_t stop = stop_.load(std::memory_order_relaxed);
      while (k < stop && !stop_.compare_exchange_weak(stop, k, std::memory_order_relaxed)) {
      }
    }
  }

  size_t Chunks() const { return reads_.size(); }
  size_t Asked(size_t k) const { return std::min(kChunkFacets, facets_ - k * kChunkFacets); }
  const ChunkRead& Read(size_t k) const { return reads_[k]; }

 private:
  const StlFile& file_;
  const size_t facets_;
  Vertex* const out_;
  std::vector<ChunkRead> reads_;
  std::atomic<size_t> next_{0};
  std::atomic<size_t> stop_;
};

// fileFacets is how many whole facets the file can hold, which bounds the reservation
// of a file cut short of its count.
bool ReadBinary(const StlFile& file, uint32_t count, uint64_t fileFacets, Mesh& mesh, std::string& reason) {
  FlatCorners& vertices = mesh.vertices.Flat();
  const size_t facets = size_t(std::min<uint64_t>(count, fileFacets));
  // The exact size: every facet becomes three vertices, and nothing else is kept. The room
  // is opened unzeroed by the flat corners' allocator, since every vertex of it is written
  // before it is read, and what was not written is cut off below, read or refused.
  FreshMemory::Reserve(vertices, facets * 3);
  const size_t was = vertices.size();
  vertices.resize(was + 3 * facets);

  ChunkQueue queue(file, facets, mesh, vertices.data() + was);
  auto work = [&queue] { queue.Work(); };
  if (facets >= kTwoThreadFacets && ProcessorsToRunOn() > 1)
    RunBeside(work, work);
  else
    work();

  // In file order: the first chunk that stops short ends the read where it stopped.
  Box box(mesh);
  size_t done = 0;
  size_t oddNormals = 0;
  bool whole = true;
  for (size_t k = 0; k < queue.Chunks(); ++k) {
    const ChunkRead& c = queue.Read(k);
    done += c.sound;
    box.Take(c.box);
    oddNormals += c.oddNormals;
    if (c.outOfReach) {
      vertices.resize(was + 3 * done);
      box.Store(mesh);
      // A file far shorter than its count is cut short whatever its bytes read as: that
      // is its fault, not the stray floats of a facet that was never written whole.
      if (facets < count)
        reason = "binary STL truncated at facet " + std::to_string(facets + 1) + " of " + std::to_string(count);
      else
        SayOutOfReach(c.refused, done, count, reason);
      return false;
    }
    if (c.sound != queue.Asked(k)) {
      whole = false;
      break;
    }
  }
  vertices.resize(was + 3 * done);
  box.Store(mesh);
  if (!whole || facets < count) {
    reason = "binary STL truncated at facet " + std::to_string(done + 1) + " of " + std::to_string(count);
    return false;
  }
  if (oddNormals * 2 > done) {
    reason = "the file does not read as a mesh: " + std::to_string(oddNormals) + " of " + std::to_string(done) +
             " binary STL facets store a normal neither zero nor of unit length";
    return false;
  }
  return true;
}

constexpr std::array<bool, 256> kBlank = [] {
  std::array<bool, 256> blank{};
  for (char c : {' ', '\t', '\r', '\v', '\f', '\n'}) blank[static_cast<unsigned char>(c)] = true;
  return blank;
}();

bool IsBlank(char c) {
  return kBlank[static_cast<unsigned char>(c)];
}

// The numbers printf writes ("-1.234567e+02", "0.5"): at most seven digits
// and a power of ten whose float is exact, so that one multiplication or
// division rounds exactly as from_chars would. Where the number stops, or
// null for anything else, which goes the long way.
const char* ShortNumber(const char* p, const char* end, float& value) {
  static constexpr float kTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  uint32_t digits = 0;
  int count = 0;
  int scale = 0;
  while (p < end && *p >= '0' && *p <= '9' && count < 9) digits = digits * 10 + uint32_t(*p++ - '0'), ++count;
  if (p < end && *p == '.') {
    ++p;
    while (p < end && *p >= '0' && *p <= '9' && count < 9) {
      digits = digits * 10 + uint32_t(*p++ - '0');
      ++count;
      --scale;
    }
  }
  if (count == 0) return nullptr;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool down = false;
    if (p < end && (*p == '+' || *p == '-')) down = *p++ == '-';
    int exponent = 0;
    int expDigits = 0;
    while (p < end && *p >= '0' && *p <= '9' && expDigits < 4)
      exponent = exponent * 10 + (*p++ - '0'), ++expDigits;
    if (expDigits == 0) return nullptr;
    scale += down ? -exponent : exponent;
  }
  if (digits > (1u << 24) || scale < -10 || scale > 10) return nullptr;
  const float f = scale >= 0 ? float(digits) * kTen[scale] : float(digits) / kTen[-scale];
  value = negative ? -f : f;
  return p;
}

// A word that does not read as a decimal number counts as 0, except the words for no
// number and for an infinity ("nan", "inf"), which read as what they say so that a
// corner written with one can be refused rather than moved to 0.
float Number(std::string_view word) {
  const char* p = word.data();
  const char* end = p + word.size();
  if (p < end && *p == '+') ++p;
  const char* first = p < end && *p == '-' ? p + 1 : p;
  if (first == end || !((*first >= '0' && *first <= '9') || *first == '.')) {
    float named = 0;
    const auto read = std::from_chars(p, end, named);
    return read.ec == std::errc() && read.ptr == end && !std::isfinite(named) ? named : 0;
  }
  float value = 0;
  if (ShortNumber(p, end, value) == end) return value;
  if (std::from_chars(p, end, value).ec != std::errc()) return 0;
  return value;
}

struct AsciiState {
  Vec3 normal;
  Vec3 pending[3];
  size_t pendingCount = 0;
  size_t line = 0;
};

float OrZero(float v) {
  return std::isfinite(v) ? v : 0;
}

const char* SkipBlanks(const char* p, const char* end) {
  while (p < end && IsBlank(*p)) ++p;
  return p;
}

const char* WordEnd(const char* p, const char* end) {
  while (p < end && !IsBlank(*p)) ++p;
  return p;
}

// The next word of a line read as Number reads it, each character looked at
// once when the word is a short number; 0 when the line has no more words.
float NextNumber(const char*& p, const char* end) {
  p = SkipBlanks(p, end);
  if (p == end) return 0;
  const char* q = *p == '+' ? p + 1 : p;
  float value = 0;
  const char* stop = ShortNumber(q, end, value);
  if (stop && (stop == end || IsBlank(*stop))) {
    p = stop;
    return value;
  }
  const char* start = p;
  p = WordEnd(p, end);
  return Number(std::string_view(start, size_t(p - start)));
}

// False with the reason when a facet ends without exactly three vertices or a vertex
// is not a point. Only the first five words of a line count; the ASCII format never
// needs more.
bool AsciiLine(const char* p, const char* end, AsciiState& s, FlatCorners& vertices, Box& box,
               std::string& reason) {
  ++s.line;
  p = SkipBlanks(p, end);
  if (p == end) return true;
  const char* wordEnd = WordEnd(p, end);
  const std::string_view word(p, size_t(wordEnd - p));
  p = wordEnd;
  if (word == "vertex") {
    const float x = NextNumber(p, end);
    const float y = NextNumber(p, end);
    const float z = NextNumber(p, end);
    if (!Finite({x, y, z})) {
      reason = "ASCII STL vertex on line " + std::to_string(s.line) + " is at (" + Figure(x) + ", " + Figure(y) +
               ", " + Figure(z) + "), which is not a point";
      return false;
    }
    if (s.pendingCount < 3) s.pending[s.pendingCount] = {x, y, z};
    ++s.pendingCount;
  } else if (word == "facet") {
    p = WordEnd(SkipBlanks(p, end), end);  // "normal"
    // A normal written as no number is taken from the winding, as a missing one is.
    const float x = OrZero(NextNumber(p, end));
    const float y = OrZero(NextNumber(p, end));
    const float z = OrZero(NextNumber(p, end));
    s.normal = {x, y, z};
    s.pendingCount = 0;
  } else if (word == "endfacet") {
    if (s.pendingCount != 3) {
      reason = "ASCII STL facet did not have exactly 3 vertices";
      return false;
    }
    const Vec3 normal = FacetNormal(s.normal, s.pending[0], s.pending[1], s.pending[2]);
    for (const Vec3& corner : s.pending) {
      vertices.push_back({corner, normal});
      box.Grow(corner);
    }
  }
  return true;
}

// A zero byte in the header and count or in the first facets read after them.
bool HoldsZeroByte(const StlFile& file, const unsigned char* head) {
  if (std::memchr(head, 0, kHeadBytes)) return true;
  char more[4096];
  return std::memchr(more, 0, file.ReadAt(kHeadBytes, more, sizeof more)) != nullptr;
}

bool ReadAscii(const StlFile& file, uint64_t fileSize, Mesh& mesh, std::string& reason) {
  AsciiState state;
  Box box(mesh);
  // A written facet takes well over 150 bytes; capacity never touched costs nothing.
  FlatCorners& vertices = mesh.vertices.Flat();
  FreshMemory::Reserve(vertices, size_t(std::min<uint64_t>(fileSize / 150, 1u << 26)) * 3);
  // Never more than the file needs, and small enough to stay in the cache.
  const size_t bufferSize = size_t(std::min<uint64_t>(fileSize + 1, 1 << 16));
  std::unique_ptr<char[]> buffer(new char[bufferSize]);
  std::string carry;  // a line split between two reads
  auto fail = [&] {
    box.Store(mesh);
    return false;
  };
  uint64_t at = 0;
  for (bool more = true; more;) {
    const size_t got = file.ReadAt(at, buffer.get(), bufferSize);
    if (got == 0) break;
    at += got;
    more = got == bufferSize;
    const char* p = buffer.get();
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
        ok = AsciiLine(carry.data(), carry.data() + carry.size(), state, vertices, box, reason);
        carry.clear();
      } else {
        ok = AsciiLine(p, nl, state, vertices, box, reason);
      }
      if (!ok) return fail();
      p = nl + 1;
    }
  }
  if (!carry.empty() && !AsciiLine(carry.data(), carry.data() + carry.size(), state, vertices, box, reason))
    return fail();
  box.Store(mesh);
  if (mesh.vertices.empty()) {
    reason = "ASCII STL produced zero triangles";
    return false;
  }
  return true;
}

}  // namespace

bool LoadMeshFromSTL(const std::string& path, Mesh& mesh, std::string& reason) {
  const StlFile file(path);
  if (!file.Readable()) {
    reason = "could not open " + path;
    return false;
  }
  const uint64_t size = file.Size();
  if (size == 0) {
    reason = "the STL file is empty: it holds no bytes, so no triangles";
    return false;
  }

  unsigned char head[kHeadBytes];
  if (size >= kHeadBytes && file.ReadAt(0, head, kHeadBytes) == kHeadBytes) {
    const uint32_t count = HeadCount(head);
    // The size test decides binary, and it bounds the reservation by the file's own
    // size. A file shorter than its count is a binary STL cut short when it holds a
    // zero byte, which no text does: it is read as far as it goes and says where it
    // ends, rather than being taken for text that holds no triangle.
    const uint64_t fileFacets = (size - kHeadBytes) / kFacetBytes;
    const bool exact = size == kHeadBytes + kFacetBytes * uint64_t(count);
    const bool cutShort = !exact && size < kHeadBytes + kFacetBytes * uint64_t(count) && HoldsZeroByte(file, head);
    if (exact || cutShort) {
      if (!ReadBinary(file, count, fileFacets, mesh, reason)) return false;
      if (mesh.vertices.empty()) {
        reason = "STL parsed but contained no triangles";
        return false;
      }
      return true;
    }
  }
  return ReadAscii(file, size, mesh, reason);
}

uint64_t BinaryStlFacets(const std::string& path) {
  const StlFile file(path);
  if (!file.Readable()) return 0;
  unsigned char head[kHeadBytes];
  if (file.ReadAt(0, head, kHeadBytes) != kHeadBytes) return 0;
  const uint64_t count = HeadCount(head);
  return file.Size() == kHeadBytes + kFacetBytes * count ? count : 0;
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

std::uint64_t EdgeSampleStamp(const MeshEdges& edges) {
  std::uint64_t stamp = 1469598103934665603ull;
  const size_t n = edges.edges.size();
  const size_t samples = std::min<size_t>(n, 64);
  for (size_t k = 0; k < samples; ++k) {
    const MeshEdge& edge = edges.edges[k * (n - 1) / std::max<size_t>(samples - 1, 1)];
    const Vec3& a = edges.End0(edge);
    const Vec3& b = edges.End1(edge);
    for (const float f : {a.x, a.y, a.z, b.x, b.y, b.z}) {
      std::uint32_t bits = 0;
      std::memcpy(&bits, &f, sizeof bits);
      stamp = (stamp ^ bits) * 1099511628211ull;
    }
  }
  return stamp;
}

MeshEdge& MeshEdges::Add(const Vec3& a, const Vec3& b, const Vec3& n0, const Vec3& n1, bool boundary) {
  MeshEdge edge;
  edge.point0 = std::uint32_t(points.size());
  edge.point1 = edge.point0 + 1;
  points.push_back(a);
  points.push_back(b);
  edge.face0 = int32_t(faceNormals.size());
  faceNormals.push_back(n0);
  if (!boundary) {
    edge.face1 = int32_t(faceNormals.size());
    faceNormals.push_back(n1);
  }
  edges.push_back(edge);
  return edges.back();
}
