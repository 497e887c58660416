#pragma once

#include "geometry/Mesh.h"

#include <cstdint>
#include <vector>

struct ScanHit {
  bool hit = false;
  Vec3 point;
  int triangle = -1;
  float distance = 0;
};

// A uniform grid over the triangles of a scan, for picking rays and nearest
// points. It holds the mesh by pointer: the mesh must outlive the index and
// stay unchanged while it is used.
class ScanIndex {
 public:
  const Mesh* mesh = nullptr;
  int triangleCount = 0;
  Vec3 origin;
  float cellSize = 0;
  int cellsX = 0;
  int cellsY = 0;
  int cellsZ = 0;
  std::vector<int> cellStart;      // cellsX * cellsY * cellsZ + 1 offsets
  std::vector<int> cellTriangles;  // triangle indices, cell after cell

  void Build(const Mesh& mesh);
  // The nearest triangle hit at t > 0, in units of the direction's length.
  ScanHit Ray(const Vec3& origin, const Vec3& direction) const;
  // The nearest point of the scan; signedDistance is positive on the side
  // toward which the nearest triangle's corners run counter-clockwise.
  ScanHit Nearest(const Vec3& point, float& signedDistance) const;
};

// Keeps the given points and lays the samples between them, at most step
// apart, onto the scan.
std::vector<Vec3> LayOntoScan(const ScanIndex& index, const std::vector<Vec3>& points, float step);

// A reproducible synthetic scan panel, counter-clockwise seen from +Z.
Mesh MakeScanPanel(int cellsAcross, int cellsDeep, float width, float depth, float noise, uint32_t seed);
float ScanPanelHeight(float x, float y, float width, float depth);
