/*
 * Cuts a mesh with a plane and returns the cut as polylines, longest first. Each triangle that
 * straddles the plane yields one segment; segment ends are snapped to a fine grid, and ends with
 * equal keys are joined into chains. A closed contour comes back with its first point repeated at
 * the end, while an open one simply stops at both ends.
 */
#include "geometry/Section.h"

#include "geometry/Numeric.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

using Key = std::array<int64_t, 3>;

struct KeyHash {
  size_t operator()(const Key& k) const {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (int64_t v : k) {
      h ^= uint64_t(v);
      h *= 0x100000001b3ULL;
    }
    return size_t(h ^ (h >> 29));
  }
};

// One triangle's share of the cut. Its direction follows the order of the triangle's edges, so
// neighbouring segments may run opposite ways.
struct Segment {
  Vec3 start;
  Vec3 end;
};

float PolylineLength(const std::vector<Vec3>& line) {
  float length = 0;
  for (size_t i = 1; i < line.size(); ++i) length += (line[i] - line[i - 1]).length();
  return length;
}

}  // namespace

std::vector<std::vector<Vec3>> SectionMesh(const Mesh& mesh, const Vec3& point, const Vec3& normal) {
  std::vector<std::vector<Vec3>> result;
  if (mesh.vertices.size() < 3) return result;
  const Vec3 n = normal.normalized();

  std::vector<Segment> segments;
  const size_t faces = mesh.vertices.size() / 3;
  for (size_t t = 0; t < faces; ++t) {
    // Held in a local for the whole pass because v points into it.
    const std::array<Vertex, 3> corners = mesh.vertices.Triangle(t);
    const Vec3* v[3] = {&corners[0].position, &corners[1].position, &corners[2].position};
    float d[3];
    for (int i = 0; i < 3; ++i) d[i] = (*v[i] - point).dot(n);
    Vec3 found[2];
    int count = 0;
    for (int i = 0; i < 3 && count < 2; ++i) {
      const int j = (i + 1) % 3;
      // A vertex exactly on the plane counts as the positive side.
      if ((d[i] >= 0) == (d[j] >= 0)) continue;
      // The signs differ, so the divisor is not zero: distances 3 and -1 put the crossing three
      // quarters of the way along the edge.
      found[count++] = *v[i] + (*v[j] - *v[i]) * (d[i] / (d[i] - d[j]));
    }
    // A triangle touching the plane with one corner while the others lie below gives the same
    // point twice, and is dropped here. One lying in the plane has no sign change and adds
    // nothing.
    if (count == 2 && (found[1] - found[0]).length() > 1e-7f) segments.push_back({found[0], found[1]});
  }
  if (segments.empty()) return result;

  const double dx = double(mesh.boxMax.x) - mesh.boxMin.x;
  const double dy = double(mesh.boxMax.y) - mesh.boxMin.y;
  const double dz = double(mesh.boxMax.z) - mesh.boxMin.z;
  // Scales with the box diagonal: 500 gives 0.0005, while a diagonal of 5 gets the floor of
  // 0.00001.
  const double tolerance = std::max(1e-6 * std::sqrt(dx * dx + dy * dy + dz * dz), 1e-5);
  auto keyOf = [tolerance](const Vec3& p) -> Key {
    return {Numeric::RoundSaturate(p.x / tolerance), Numeric::RoundSaturate(p.y / tolerance),
            Numeric::RoundSaturate(p.z / tolerance)};
  };

  std::unordered_map<Key, std::vector<int>, KeyHash> ends;
  ends.reserve(segments.size() * 2);
  for (size_t s = 0; s < segments.size(); ++s) {
    ends[keyOf(segments[s].start)].push_back(int(s));
    ends[keyOf(segments[s].end)].push_back(int(s));
  }

  std::vector<char> used(segments.size(), 0);
  // Grows the line from its last point until no unused segment shares that key. Where several
  // meet, the one from the earliest triangle is taken.
  auto extend = [&](std::vector<Vec3>& line) {
    while (true) {
      const Key last = keyOf(line.back());
      const auto it = ends.find(last);
      if (it == ends.end()) return;
      int next = -1;
      for (int s : it->second) {
        if (!used[size_t(s)]) {
          next = s;
          break;
        }
      }
      if (next < 0) return;
      used[size_t(next)] = 1;
      const Segment& seg = segments[size_t(next)];
      line.push_back(keyOf(seg.start) == last ? seg.end : seg.start);
    }
  };
  for (size_t s = 0; s < segments.size(); ++s) {
    if (used[s]) continue;
    used[s] = 1;
    std::vector<Vec3> line = {segments[s].start, segments[s].end};
    // The first segment may lie mid-chain, so the line is grown at its end, reversed, grown at the
    // other end and turned back.
    extend(line);
    std::reverse(line.begin(), line.end());
    extend(line);
    std::reverse(line.begin(), line.end());
    result.push_back(std::move(line));
  }

  // NaN lengths (from non-finite coordinates) sort last instead of breaking the order.
  std::vector<std::pair<float, size_t>> order;
  order.reserve(result.size());
  for (size_t i = 0; i < result.size(); ++i) {
    const float length = PolylineLength(result[i]);
    order.push_back({std::isnan(length) ? -std::numeric_limits<float>::infinity() : length, i});
  }
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::vector<Vec3>> sorted;
  sorted.reserve(result.size());
  // Each line is moved out exactly once, since order holds every index once.
  for (const auto& entry : order) sorted.push_back(std::move(result[entry.second]));
  return sorted;
}
