#pragma once

// Helpers shared by the mesh edit tests: a closed cube written as a binary STL.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <array>
#include <cstring>

namespace RenderTestKit {

// A closed cube of the given side, 12 triangles, as a binary STL; false when the file
// could not be written.
inline bool WriteCubeStl(const QString& path, float side = 10) {
  using P = std::array<float, 3>;
  const float s = side;
  const P c[8] = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}, {0, 0, s}, {s, 0, s}, {s, s, s}, {0, s, s}};
  const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                            {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
  QByteArray bytes(80, ' ');
  const quint32 count = 12;
  bytes.append(reinterpret_cast<const char*>(&count), 4);
  for (const auto& face : faces) {
    const float normal[3] = {0, 0, 0};
    bytes.append(reinterpret_cast<const char*>(normal), 12);
    for (int v : face) bytes.append(reinterpret_cast<const char*>(c[v].data()), 12);
    bytes.append(2, '\0');
  }
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace RenderTestKit
