#pragma once

#include <QJsonArray>

// Three numbers as the records write a point or a vector.
inline QJsonArray JsonTriple(double x, double y, double z) {
  return QJsonArray{x, y, z};
}
