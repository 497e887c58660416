#pragma once

// Small files for the viewport's tests: binary STL boxes, JSON records, and a view of
// a known size whose frames can be grabbed.

#include "geometry/Mesh.h"

#include <QJsonObject>
#include <QString>

#include <vector>

namespace ViewportFixtures {

// The twelve triangles of the box from min to max, wound outward.
std::vector<Vec3> BoxTriangles(const Vec3& min, const Vec3& max);
// A binary STL of the given corners (three per triangle); false when it cannot be written.
bool WriteStl(const QString& path, const std::vector<Vec3>& corners);
// A binary STL that says it holds no facets.
bool WriteEmptyStl(const QString& path);
bool WriteJson(const QString& path, const QJsonObject& object);
// The mesh of a box, read back as the viewport reads it.
Mesh BoxMesh(const Vec3& min, const Vec3& max);
// The corners of a 100 mm plane of 2 x n x n triangles, moved shift along x: from n = 300
// on, a file that the view reads aside.
std::vector<Vec3> PlaneCorners(int n, float shift = 0);

}  // namespace ViewportFixtures
