#include "PartPad.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct PadBounds {
  double lowU = std::numeric_limits<double>::infinity();
  double lowV = std::numeric_limits<double>::infinity();
  double highU = -std::numeric_limits<double>::infinity();
  double highV = -std::numeric_limits<double>::infinity();
  void Take(double u, double v, double r = 0) {
    lowU = std::min(lowU, u - r);
    lowV = std::min(lowV, v - r);
    highU = std::max(highU, u + r);
    highV = std::max(highV, v + r);
  }
  bool Any() const { return lowU <= highU; }
};

bool PadPair(const QJsonValue& value, double& u, double& v) {
  const QJsonArray pair = value.toArray();
  if (pair.size() != 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble()) return false;
  u = pair.at(0).toDouble();
  v = pair.at(1).toDouble();
  return std::isfinite(u) && std::isfinite(v);
}

double PadSide(double length) {
  return length > 0 && std::isfinite(length) ? length : 1;
}

}  // namespace

namespace PartPad {

bool Size(const QJsonObject& node, double size[3]) {
  if (node.value("kind").toString() != "pad" || !node.value("sketch").isObject()) return false;
  PadBounds bounds;
  for (const QJsonValue& value : node.value("sketch").toObject().value("entities").toArray()) {
    const QJsonObject entity = value.toObject();
    if (entity.value("construction").toBool(false)) continue;
    double u = 0, v = 0;
    if (entity.value("kind").toString() == "line") {
      if (PadPair(entity.value("fromMm"), u, v)) bounds.Take(u, v);
      if (PadPair(entity.value("toMm"), u, v)) bounds.Take(u, v);
    } else if (PadPair(entity.value("centreMm"), u, v)) {
      // An arc is taken as its whole circle: enough for a box.
      const double r = std::fabs(entity.value("radiusMm").toDouble(0));
      if (std::isfinite(r)) bounds.Take(u, v, r);
    }
  }
  if (!bounds.Any()) return false;
  const double height = node.value("heightMm").toDouble(10);
  size[0] = PadSide(bounds.highU - bounds.lowU);
  size[1] = PadSide(bounds.highV - bounds.lowV);
  size[2] = height > 0 && std::isfinite(height) ? height : 10;
  return true;
}

}  // namespace PartPad
