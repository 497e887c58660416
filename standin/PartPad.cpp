#include "PartPad.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

using PadVec = std::array<double, 3>;

// A sketch file bigger than this is not a sketch the window wrote.
constexpr qint64 kPadSketchFileMost = 1 << 20;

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

bool PadTriple(const QJsonValue& value, PadVec& out) {
  const QJsonArray three = value.toArray();
  if (three.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!three.at(i).isDouble() || !std::isfinite(three.at(i).toDouble())) return false;
    out[size_t(i)] = three.at(i).toDouble();
  }
  return true;
}

PadVec PadCross(const PadVec& a, const PadVec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

bool PadUnit(PadVec& v) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(length > 1e-12) || !std::isfinite(length)) return false;
  for (double& c : v) c /= length;
  return true;
}

// The frame a profile is drawn in: its origin, its u and v directions and its normal,
// with v = normal x u as the window's sketch planes have it.
struct PadFrame {
  PadVec origin{0, 0, 0};
  PadVec u{1, 0, 0};
  PadVec v{0, 1, 0};
  PadVec normal{0, 0, 1};
};

PadFrame PadFrameOf(const QJsonValue& plane) {
  PadFrame frame;
  if (plane.isString()) {
    const QString name = plane.toString();
    if (name == QLatin1String("XZ")) {
      frame.u = {1, 0, 0};
      frame.normal = {0, -1, 0};
    } else if (name == QLatin1String("YZ")) {
      frame.u = {0, 0, -1};
      frame.normal = {1, 0, 0};
    }
  } else if (plane.isObject()) {
    const QJsonObject given = plane.toObject();
    PadVec origin{0, 0, 0}, normal{0, 0, 1}, u{1, 0, 0};
    const bool read = PadTriple(given.value("originMm"), origin) &&
                      PadTriple(given.value("normal"), normal) && PadUnit(normal);
    if (read) {
      // An x direction along the normal, or none, gives way to one across it.
      if (!PadTriple(given.value("xDir"), u) || !PadUnit(u) ||
          std::fabs(u[0] * normal[0] + u[1] * normal[1] + u[2] * normal[2]) > 0.999)
        u = std::fabs(normal[0]) > 0.9 ? PadVec{0, 1, 0} : PadVec{1, 0, 0};
      // Keep u across the normal so that the frame is square.
      const double along = u[0] * normal[0] + u[1] * normal[1] + u[2] * normal[2];
      for (int i = 0; i < 3; ++i) u[size_t(i)] -= along * normal[size_t(i)];
      PadUnit(u);
      frame.origin = origin;
      frame.u = u;
      frame.normal = normal;
    }
  }
  frame.v = PadCross(frame.normal, frame.u);
  return frame;
}

// The profile a pad carries: its own object, or the sketch file it names, read only as
// a regular file of a sketch's size inside folder.
QJsonObject PadProfile(const QJsonValue& sketch, const QDir& folder) {
  if (sketch.isObject()) return sketch.toObject();
  const QString name = sketch.toString();
  if (name.isEmpty() || QFileInfo(name).isAbsolute()) return {};
  const QFileInfo file(folder.filePath(name));
  const QString inside = QFileInfo(folder.absolutePath()).canonicalFilePath();
  const QString at = file.canonicalFilePath();
  if (at.isEmpty() || inside.isEmpty() || !at.startsWith(inside + QLatin1Char('/'))) return {};
  if (!file.isFile() || file.size() > kPadSketchFileMost) return {};
  QFile read(at);
  if (!read.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(read.read(kPadSketchFileMost)).object();
}

// Deeper than this a spec is not one the window wrote; its box is not looked for.
constexpr int kPadDeepest = 64;

bool PadNodeBox(const QJsonObject& node, const QDir& folder, int depth, PadVec& low, PadVec& size);

// The box of the operand under member, when it is a node that has one.
bool PadOperandBox(const QJsonObject& node, const char* member, const QDir& folder, int depth, PadVec& low,
                   PadVec& size) {
  const QJsonValue operand = node.value(QLatin1String(member));
  return operand.isObject() && PadNodeBox(operand.toObject(), folder, depth + 1, low, size);
}

// The box a node of the solid's tree stands for: a pad's, a node's own "sizeMm" from the
// origin, the union of a fuse's two operands, the first operand of a cut or a common, or
// for any other node the shape it is made of ("of", else "a", else "b"), else the first
// member node that has a box.
bool PadNodeBox(const QJsonObject& node, const QDir& folder, int depth, PadVec& low, PadVec& size) {
  if (node.isEmpty() || depth > kPadDeepest) return false;
  double padLow[3], padSize[3];
  if (PartPad::Box(node, folder, padLow, padSize)) {
    low = {padLow[0], padLow[1], padLow[2]};
    size = {padSize[0], padSize[1], padSize[2]};
    return true;
  }
  const QJsonArray sized = node.value("sizeMm").toArray();
  bool given = sized.size() == 3;
  for (const QJsonValue& e : sized)
    given = given && e.isDouble() && e.toDouble() > 0 && std::isfinite(e.toDouble());
  if (given) {
    low = {0, 0, 0};
    size = {sized.at(0).toDouble(), sized.at(1).toDouble(), sized.at(2).toDouble()};
    return true;
  }
  const QString kind = node.value("kind").toString();
  if (kind == "fuse") {
    PadVec lowA, sizeA, lowB, sizeB;
    const bool a = PadOperandBox(node, "a", folder, depth, lowA, sizeA);
    const bool b = PadOperandBox(node, "b", folder, depth, lowB, sizeB);
    if (a && b) {
      for (size_t i = 0; i < 3; ++i) {
        low[i] = std::min(lowA[i], lowB[i]);
        size[i] = std::max(lowA[i] + sizeA[i], lowB[i] + sizeB[i]) - low[i];
      }
      return true;
    }
    if (a || b) {
      low = a ? lowA : lowB;
      size = a ? sizeA : sizeB;
      return true;
    }
  }
  if (kind == "cut" || kind == "common") {
    if (PadOperandBox(node, "a", folder, depth, low, size)) return true;
  }
  for (const char* member : {"of", "a", "b"})
    if (PadOperandBox(node, member, folder, depth, low, size)) return true;
  for (auto it = node.begin(); it != node.end(); ++it)
    if (it.value().isObject() && PadNodeBox(it.value().toObject(), folder, depth + 1, low, size)) return true;
  return false;
}

}  // namespace

namespace PartPad {

bool Box(const QJsonObject& node, const QDir& folder, double lowMm[3], double sizeMm[3]) {
  if (node.value("kind").toString() != "pad") return false;
  const QJsonObject profile = PadProfile(node.value("sketch"), folder);
  if (profile.isEmpty()) return false;
  PadBounds bounds;
  for (const QJsonValue& value : profile.value("entities").toArray()) {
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
  // A flat profile direction still makes a box one millimetre across.
  if (!(bounds.highU > bounds.lowU)) bounds.highU = bounds.lowU + 1;
  if (!(bounds.highV > bounds.lowV)) bounds.highV = bounds.lowV + 1;
  double height = node.value("heightMm").toDouble(10);
  if (!(height > 0) || !std::isfinite(height)) height = 10;
  double from = 0, to = height;
  if (node.value("symmetric").toBool(false)) {
    from = -height / 2;
    to = height / 2;
  } else if (node.value("direction").toString() == "reverse") {
    from = -height;
    to = 0;
  }

  const PadFrame frame = PadFrameOf(profile.value("plane"));
  PadVec low{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::infinity()};
  PadVec high{-low[0], -low[1], -low[2]};
  for (const double u : {bounds.lowU, bounds.highU})
    for (const double v : {bounds.lowV, bounds.highV})
      for (const double w : {from, to})
        for (size_t i = 0; i < 3; ++i) {
          const double at = frame.origin[i] + u * frame.u[i] + v * frame.v[i] + w * frame.normal[i];
          low[i] = std::min(low[i], at);
          high[i] = std::max(high[i], at);
        }
  for (size_t i = 0; i < 3; ++i) {
    // An axis-aligned frame gives corners exactly on the box; rounding must not make a
    // side of nothing.
    lowMm[i] = std::fabs(low[i]) < 1e-9 ? 0 : low[i];
    sizeMm[i] = high[i] - low[i];
    if (!(sizeMm[i] > 0)) return false;
  }
  return true;
}

void SpecBox(const QJsonObject& spec, const QDir& folder, double lowMm[3], double sizeMm[3]) {
  PadVec low{0, 0, 0}, size{1, 1, 1};
  if (!PadNodeBox(spec.value("solid").toObject(), folder, 0, low, size)) {
    low = {0, 0, 0};
    size = {1, 1, 1};
  }
  for (size_t i = 0; i < 3; ++i) {
    lowMm[i] = low[i];
    sizeMm[i] = size[i];
  }
}

void Frame(const QJsonValue& plane, double originMm[3], double u[3], double v[3], double normal[3]) {
  const PadFrame frame = PadFrameOf(plane);
  for (size_t i = 0; i < 3; ++i) {
    originMm[i] = frame.origin[i];
    u[i] = frame.u[i];
    v[i] = frame.v[i];
    normal[i] = frame.normal[i];
  }
}

QJsonObject Profile(const QJsonValue& sketch, const QDir& folder) {
  return PadProfile(sketch, folder);
}

}  // namespace PartPad
