#pragma once

// The inputs the geometry benchmarks and the yardstick both time the library on, made
// in one place so that the two measure the same patch and the same files.

#include "geometry/Mesh.h"
#include "geometry/Nurbs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// A float's four bytes as the files hold them; the benchmark machines are little-endian.
inline void BenchPutFloat(std::string& out, float f) {
  char b[4];
  std::memcpy(b, &f, 4);
  out.append(b, 4);
}

// The bytes at path; a file that cannot be written stops the program, since reading
// it would time a failure.
inline void BenchSaveFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}

// The mesh as a binary STL at path, each facet with its first corner's normal.
inline void BenchWriteBinaryStl(const Mesh& mesh, const std::string& path) {
  std::string bytes(80, ' ');
  const uint32_t count = uint32_t(mesh.vertices.size() / 3);
  bytes.append(reinterpret_cast<const char*>(&count), 4);
  for (size_t t = 0; t < count; ++t) {
    const Vec3& n = mesh.vertices[3 * t].normal;
    BenchPutFloat(bytes, n.x), BenchPutFloat(bytes, n.y), BenchPutFloat(bytes, n.z);
    for (size_t k = 0; k < 3; ++k) {
      const Vec3& p = mesh.vertices[3 * t + k].position;
      BenchPutFloat(bytes, p.x), BenchPutFloat(bytes, p.y), BenchPutFloat(bytes, p.z);
    }
    bytes.append(2, '\0');
  }
  BenchSaveFile(path, bytes);
}

// The mesh as an ASCII STL at path, in a solid of the given name.
inline void BenchWriteAsciiStl(const Mesh& mesh, const std::string& path, const char* solid) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) std::abort();
  std::fprintf(f, "solid %s\n", solid);
  for (size_t t = 0; t < mesh.vertices.size(); t += 3) {
    const Vec3& n = mesh.vertices[t].normal;
    std::fprintf(f, "  facet normal %e %e %e\n    outer loop\n", n.x, n.y, n.z);
    for (size_t k = 0; k < 3; ++k) {
      const Vec3& p = mesh.vertices[t + k].position;
      std::fprintf(f, "      vertex %e %e %e\n", p.x, p.y, p.z);
    }
    std::fprintf(f, "    endloop\n  endfacet\n");
  }
  std::fprintf(f, "endsolid %s\n", solid);
  std::fclose(f);
}

// A binary PLY grid at path of side x side vertices, gently waved, and its triangles.
inline void BenchWritePly(int side, const std::string& path) {
  std::string bytes = "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(side * side) +
                      "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                      std::to_string(2 * (side - 1) * (side - 1)) +
                      "\nproperty list uchar int vertex_indices\nend_header\n";
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      BenchPutFloat(bytes, float(j));
      BenchPutFloat(bytes, 2 * std::sin(float(j) * 0.05f) * std::cos(float(i) * 0.04f));
      BenchPutFloat(bytes, float(i));
    }
  auto face = [&](int a, int b, int c) {
    bytes.push_back(3);
    for (int v : {a, b, c}) bytes.append(reinterpret_cast<const char*>(&v), 4);
  };
  for (int i = 0; i + 1 < side; ++i)
    for (int j = 0; j + 1 < side; ++j) {
      const int v = i * side + j;
      face(v, v + side, v + 1);
      face(v + 1, v + side, v + side + 1);
    }
  BenchSaveFile(path, bytes);
}

// A bicubic patch of 8 x 8 poles with interior knots, the size of a typical fitted
// scan surface; with weights when rational.
inline NurbsSurface BenchNurbsPatch(bool rational) {
  NurbsSurface s;
  s.uDegree = s.vDegree = 3;
  s.uCount = s.vCount = 8;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      s.poles.push_back({i * 10.0, j * 10.0, std::sin(i * 0.8) * std::cos(j * 0.6) * 12});
      if (rational) s.weights.push_back(0.8 + ((i * 8 + j) % 5) * 0.1);
    }
  s.uKnots = s.vKnots = {0, 0.2, 0.4, 0.6, 0.8, 1};
  s.uMults = s.vMults = {4, 1, 1, 1, 1, 4};
  return s;
}

// 64 x 64 parameters scattered over the patch's square of parameters.
inline std::vector<std::pair<double, double>> BenchScatteredParameters() {
  std::vector<std::pair<double, double>> at;
  for (int i = 0; i < 64; ++i)
    for (int j = 0; j < 64; ++j) at.push_back({std::fmod(i * 0.618034, 1.0), std::fmod(j * 0.414214, 1.0)});
  return at;
}
