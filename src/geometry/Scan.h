#pragma once

#include "geometry/Mesh.h"

#include <string>
#include <vector>

// Reads a scanned surface from a .stl, .obj or .ply file (suffix in any case)
// and rebuilds it with smooth, area-weighted normals over shared positions.
// False with one sentence in reason on failure; the mesh is then left as it
// was, except after "the file holds no triangles", when it holds no vertices.
bool LoadScanMesh(const std::string& path, Mesh& mesh, std::string& reason);

namespace ScanDetail {

// Rebuilds mesh (vertices and box only) from indexed triangles, three vertex
// records per triangle, each with the normalised sum of the unnormalised face
// normals around its position. Every index must name a position. Shared with
// the synthetic scan panel.
void FromIndexed(const std::vector<Vec3>& positions, const std::vector<int>& indices, Mesh& mesh);

}  // namespace ScanDetail
