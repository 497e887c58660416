#pragma once

// What every scan file read must keep, whatever the bytes.

#include "FuzzTarget.h"
#include "geometry/Mesh.h"
#include "geometry/Scan.h"

namespace ScanCheck {

inline void Read(const char* name, const uint8_t* data, size_t size) {
  const std::string path = KeskFuzz::Scratch(name, data, size);
  // A failed read leaves the mesh as it was, except when the file held no triangles.
  Mesh mesh;
  mesh.vertices.push_back({{1, 2, 3}, {0, 0, 1}});
  std::string reason;
  if (LoadScanMesh(path, mesh, reason)) {
    KESK_FUZZ_EXPECT(reason.empty());
    KESK_FUZZ_EXPECT(!mesh.vertices.empty() && mesh.vertices.size() % 3 == 0);
    return;
  }
  KESK_FUZZ_EXPECT(!reason.empty());
  if (reason == "the file holds no triangles")
    KESK_FUZZ_EXPECT(mesh.vertices.empty());
  else
    KESK_FUZZ_EXPECT(mesh.vertices.size() == 1 && mesh.vertices[0].position == Vec3({1, 2, 3}));
}

}  // namespace ScanCheck
