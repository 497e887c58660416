#pragma once

#include "geometry/Mesh.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QString>

#include <vector>

namespace KeskTest {

// A binary STL of the given corners (three per triangle, each facet's normal from its
// winding); false when it cannot be written.
inline bool WriteBinaryStl(const QString& path, const std::vector<Vec3>& corners) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QDataStream out(&file);
  out.setByteOrder(QDataStream::LittleEndian);
  out.setFloatingPointPrecision(QDataStream::SinglePrecision);
  const QByteArray header(80, ' ');
  out.writeRawData(header.constData(), 80);
  out << quint32(corners.size() / 3);
  for (size_t t = 0; t + 2 < corners.size(); t += 3) {
    const Vec3 n = (corners[t + 1] - corners[t]).cross(corners[t + 2] - corners[t]).normalized();
    out << n.x << n.y << n.z;
    for (int k = 0; k < 3; ++k) out << corners[t + k].x << corners[t + k].y << corners[t + k].z;
    out << quint16(0);
  }
  return out.status() == QDataStream::Ok;
}

}  // namespace KeskTest
