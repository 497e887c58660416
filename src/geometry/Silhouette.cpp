/*
 * Picks the edges of a mesh that outline it from a given eye position. The edges that can turn at
 * all are gathered once per mesh, with copies of their normals, and grouped into runs bounded by a
 * sphere and a normal cone. Per eye, a shared walk rejects whole runs by those bounds, tests the
 * remaining edges singly and hands the turning ones to a callback that appends floats. The runs
 * hold indices into the edge list, so they go stale when that list changes.
 */
#include "geometry/Silhouette.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kRun = 64;
constexpr size_t kRunFloats = 8;

// Written as negated equality so that a NaN component counts as different and the edge stays a
// candidate.
bool Differ(const Vec3& a, const Vec3& b) {
  return !(a.x == b.x) || !(a.y == b.y) || !(a.z == b.z);
}

}  // namespace

bool EdgeIsOnScreen(const MeshEdges& edges, const MeshEdge& edge, const Vec3& eye) {
  // Sharp is tested first because a boundary edge, which SmoothAndEdge marks sharp, has face1 at
  // -1 and so no second normal to read.
  if (edge.sharp) return true;
  if (edge.flat) return false;
  // One end is enough: the edge lies in both face planes, so any point on it gives the same signs.
  const Vec3 d = eye - edges.End0(edge);
  return (edges.Normal0(edge).dot(d) > 0) != (edges.Normal1(edge).dot(d) > 0);
}

bool EdgeIsDrawn(const MeshEdges& edges, const MeshEdge& edge, const Vec3& eye, bool first, bool second) {
  return first || second || EdgeIsOnScreen(edges, edge, eye);
}

SilhouetteRuns BuildSilhouetteRuns(const MeshEdges& edges) {
  SilhouetteRuns out;
  for (size_t i = 0; i < edges.edges.size(); ++i) {
    const MeshEdge& e = edges.edges[i];
    // Equal normals give equal signs from any eye, so such an edge can never turn.
    if (!e.sharp && !e.flat && Differ(edges.Normal0(e), edges.Normal1(e))) out.candidates.push_back(int(i));
  }
  out.normals.reserve(2 * out.candidates.size());
  for (const int i : out.candidates) {
    out.normals.push_back(edges.Normal0(edges.edges[size_t(i)]));
    out.normals.push_back(edges.Normal1(edges.edges[size_t(i)]));
  }
  const size_t count = out.candidates.size();
  // Rounds up to whole runs: 130 candidates make 3 runs, 24 floats.
  out.runs.reserve((count + kRun - 1) / kRun * kRunFloats);
  for (size_t first = 0; first < count; first += kRun) {
    const size_t last = std::min(count, first + kRun);
    Vec3 lo{1e30f, 1e30f, 1e30f};
    Vec3 hi{-1e30f, -1e30f, -1e30f};
    Vec3 sum;
    for (size_t i = first; i < last; ++i) {
      const MeshEdge& e = edges.edges[size_t(out.candidates[i])];
      for (const Vec3& p : {edges.End0(e), edges.End1(e)}) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
      sum += edges.Normal0(e);
      sum += edges.Normal1(e);
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    Vec3 axis{0, 0, 1};
    float radius = 0;
    float coneSine = -1;
    const float length = sum.length();
    if (length > 1e-12f) {
      axis = sum * (1.0f / length);
      // The smallest cosine between the axis and a normal, hence the cone's half angle. A zero
      // normal brings it to 0, which leaves the run without a cone.
      float m = 1;
      for (size_t i = first; i < last; ++i) {
        const MeshEdge& e = edges.edges[size_t(out.candidates[i])];
        radius = std::max({radius, (edges.End0(e) - centre).length(), (edges.End1(e) - centre).length()});
        for (const Vec3& n : {edges.Normal0(e), edges.Normal1(e)})
          m = std::min(m, axis.dot(n) / std::max(n.length(), 1e-12f));
      }
      if (m > 0) {
        // The widening keeps rounding from skipping a run that holds a silhouette.
        const float half = std::acos(std::min(1.0f, m)) + 0.001f;
        // From a right angle on, the sine no longer identifies the angle, so coneSine stays -1 and
        // the run is always walked.
        if (half < 1.5707963f) coneSine = std::sin(half);
      }
    }
    out.runs.insert(out.runs.end(), {centre.x, centre.y, centre.z, radius, axis.x, axis.y, axis.z, coneSine});
  }
  return out;
}

namespace {

// Calls turning(i) for every candidate i (a position in runs.candidates) whose faces
// turn from the eye, skipping the runs that wholly face it or wholly face away.
template <typename Turning>
void ForEachTurningEdge(const MeshEdges& edges, const SilhouetteRuns& runs, const Vec3& eye, Turning&& turning) {
  const size_t runCount = runs.runs.size() / kRunFloats;
  for (size_t r = 0; r < runCount; ++r) {
    const float* run = runs.runs.data() + r * kRunFloats;
    const float s = run[7];
    if (s >= 0) {
      const Vec3 centre{run[0], run[1], run[2]};
      const float radius = run[3];
      const Vec3 v = eye - centre;
      const float dist = v.length();
      // With the eye in or near the sphere, its directions to the run's points have no useful
      // bound.
      if (dist > 1.0001f * radius + 1e-6f) {
        const float c = std::sqrt(std::max(0.0f, 1 - s * s));
        const float sb = radius / dist;
        const float cb = std::sqrt(std::max(0.0f, 1 - sb * sb));
        // The cosine of cone angle plus the sphere's angular radius; the skip needs that sum below
        // 90 degrees.
        if (c * cb - s * sb > 0) {
          const Vec3 axis{run[4], run[5], run[6]};
          const float k = v.dot(axis) / dist;
          const float j = s * cb + sb * c;
          // k is the cosine between axis and eye direction, j the sine of the summed angles. With
          // both angles 30 degrees, j is 0.866, so the run is skipped when the eye lies within 30
          // degrees of the axis or its opposite.
          if (k > j || k < -j) continue;
        }
      }
    }
    const size_t first = r * kRun;
    const size_t last = std::min(runs.candidates.size(), first + kRun);
    for (size_t i = first; i < last; ++i) {
      const MeshEdge& e = edges.edges[size_t(runs.candidates[i])];
      // A candidate is neither sharp nor flat: exactly one face toward the eye.
      const Vec3 d = eye - edges.End0(e);
      if ((runs.normals[2 * i].dot(d) > 0) != (runs.normals[2 * i + 1].dot(d) > 0)) turning(i, e);
    }
  }
}

}  // namespace

// Sharp edges are not among the candidates, so they are not appended here.
void SilhouetteLines(const MeshEdges& edges, const SilhouetteRuns& runs, const Vec3& eye,
                     std::vector<float>& out) {
  ForEachTurningEdge(edges, runs, eye, [&](size_t, const MeshEdge& e) {
    const Vec3& a = edges.End0(e);
    const Vec3& b = edges.End1(e);
    out.insert(out.end(), {a.x, a.y, a.z, b.x, b.y, b.z});
  });
}

void SilhouetteLinesOutward(const MeshEdges& edges, const SilhouetteRuns& runs, const Vec3& eye,
                            std::vector<float>& out) {
  ForEachTurningEdge(edges, runs, eye, [&](size_t i, const MeshEdge& e) {
    const Vec3& a = edges.End0(e);
    const Vec3& b = edges.End1(e);
    // Left unnormalised: unit normals 60 degrees apart sum to length 1.73.
    const Vec3 n = runs.normals[2 * i] + runs.normals[2 * i + 1];
    out.insert(out.end(), {a.x, a.y, a.z, n.x, n.y, n.z, b.x, b.y, b.z, n.x, n.y, n.z});
  });
}
