#pragma once

#include "geometry/Mesh.h"

#include <vector>

// Cuts the mesh with the plane through point with the given normal (any
// length). Crossed triangles give segments, chained end to end where their
// ends meet within a tolerance; closed loops repeat their first point at the
// end. Longest polyline first; empty when the plane misses the mesh or the
// normal is zero.
std::vector<std::vector<Vec3>> SectionMesh(const Mesh& mesh, const Vec3& point, const Vec3& normal);
