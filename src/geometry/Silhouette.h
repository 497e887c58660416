#pragma once

#include "geometry/Mesh.h"

#include <vector>

// The candidate edges of one MeshEdges cut into runs of 64 consecutive
// candidates, each with a bounding sphere and a cone around its face normals,
// so that a frame can skip whole runs that face the eye or face away.
struct SilhouetteRuns {
  std::vector<int> candidates;  // indices into MeshEdges::edges
  // The two face normals of each candidate, side by side: a frame reads them in the
  // candidates' order instead of looking each face up.
  std::vector<Vec3> normals;
  // Eight floats per run: centre (3), radius, axis (3), coneSine (-1: no cone).
  std::vector<float> runs;
};

// Sharp edges always, flat edges never, otherwise exactly one face toward the eye.
// edge is one of edges, whose points and normals it names.
bool EdgeIsOnScreen(const MeshEdges& edges, const MeshEdge& edge, const Vec3& eye);
// Highlighted outlines (either flag) are drawn from any eye position.
bool EdgeIsDrawn(const MeshEdges& edges, const MeshEdge& edge, const Vec3& eye, bool first, bool second);
SilhouetteRuns BuildSilhouetteRuns(const MeshEdges& edges);
// Appends both ends of every silhouette edge; out is never cleared. runs
// must have been built from these edges.
void SilhouetteLines(const MeshEdges& edges, const SilhouetteRuns& runs, const Vec3& eye,
                     std::vector<float>& out);
// The same lines with the way out of the surface beside each end: the sum of the two
// face normals, which at a turning edge lies across the line of sight and points away
// from the surface it outlines. Six floats per end (point, then that sum), twelve per
// edge; out is never cleared.
void SilhouetteLinesOutward(const MeshEdges& edges, const SilhouetteRuns& runs, const Vec3& eye,
                            std::vector<float>& out);
