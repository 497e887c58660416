// LoadMeshFromSTL on any bytes, and the scan reader's welding of the same file.

#include "FuzzTarget.h"
#include "geometry/Mesh.h"
#include "geometry/Scan.h"

#include <cmath>
#include <string>

namespace {

// NaN never enters the box, so it must hold every other coordinate.
bool Within(float lo, float v, float hi) {
  return std::isnan(v) || (lo <= v && v <= hi);
}

}  // namespace

KESK_FUZZ_TARGET(stl_mesh) {
  const std::string path = KeskFuzz::Scratch("mesh.stl", data, size);
  Mesh mesh;
  std::string reason;
  const bool read = LoadMeshFromSTL(path, mesh, reason);
  KESK_FUZZ_EXPECT(read ? reason.empty() : !reason.empty());
  KESK_FUZZ_EXPECT(!read || (!mesh.vertices.empty() && mesh.vertices.size() % 3 == 0));
  // A binary file cut short names the facet it cuts, counted from 1: the one after the
  // whole facets its length holds past the 84 bytes of its head.
  static const std::string cut = "binary STL truncated at facet ";
  if (!read && reason.compare(0, cut.size(), cut) == 0 && size >= 84)
    KESK_FUZZ_EXPECT(std::stoull(reason.substr(cut.size())) == (size - 84) / 50 + 1);
  for (const Vertex& v : mesh.vertices) {
    const Vec3& p = v.position;
    KESK_FUZZ_EXPECT(Within(mesh.boxMin.x, p.x, mesh.boxMax.x) && Within(mesh.boxMin.y, p.y, mesh.boxMax.y) &&
                     Within(mesh.boxMin.z, p.z, mesh.boxMax.z));
  }

  Mesh scan;
  std::string why;
  const bool scanned = LoadScanMesh(path, scan, why);
  KESK_FUZZ_EXPECT(scanned == read);
  KESK_FUZZ_EXPECT(scanned ? scan.vertices.size() == mesh.vertices.size() : !why.empty());
}
