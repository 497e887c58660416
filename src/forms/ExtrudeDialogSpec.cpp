// The part-spec side of an extrusion: pad nodes, the node an extrusion writes, the
// candidate spec it gives and the length Through All runs. Values in, JSON out.

#include "forms/ExtrudeDialog.h"
#include "project/SpecAddress.h"

#include <QJsonArray>

#include <cmath>

namespace {

// A taper smaller than this is no taper: the spin box shows one decimal, and a rounding
// remainder must not reach the engine as a drafted wall.
constexpr double kExtrudeLeastTaperDeg = 0.01;

}  // namespace

QJsonObject PadNode(const ExtrudeSettings& settings, double heightMm, bool reversed, bool symmetric) {
  QJsonObject node{{QStringLiteral("kind"), QStringLiteral("pad")},
                   {QStringLiteral("sketch"), settings.profile}};
  if (settings.extent == ExtrudeExtent::UpToFace)
    node.insert(QStringLiteral("upToFace"), settings.faceToken);
  else
    node.insert(QStringLiteral("heightMm"), heightMm);
  if (reversed) node.insert(QStringLiteral("direction"), QStringLiteral("reverse"));
  if (symmetric) node.insert(QStringLiteral("symmetric"), true);
  if (std::fabs(settings.taperDeg) >= kExtrudeLeastTaperDeg)
    node.insert(QStringLiteral("taperDeg"), settings.taperDeg);
  return node;
}

QJsonObject ExtrudeNode(const ExtrudeSettings& settings) {
  const bool throughAll = settings.extent == ExtrudeExtent::ThroughAll;
  const double height = throughAll ? settings.throughAllMm : settings.distanceMm;
  const double height2 = throughAll ? settings.throughAllMm : settings.distance2Mm;
  // On a face of the part, a cut runs into the part: opposite to a join with the same Flip.
  const bool cutOnFace = settings.onFace && settings.operation == QLatin1String("cut");
  const bool reversed = cutOnFace ? !settings.flip : settings.flip;
  switch (settings.side) {
    case ExtrudeSide::Symmetric:
      return PadNode(settings, height, reversed, true);
    case ExtrudeSide::TwoSides:
      return QJsonObject{{QStringLiteral("kind"), QStringLiteral("fuse")},
                         {QStringLiteral("a"), PadNode(settings, height, reversed, false)},
                         {QStringLiteral("b"), PadNode(settings, height2, !reversed, false)}};
    case ExtrudeSide::OneSide:
      break;
  }
  return PadNode(settings, height, reversed, false);
}

QJsonObject ExtrudeCandidate(const ExtrudeSettings& settings) {
  const QJsonObject node = ExtrudeNode(settings);
  if (!settings.address.isEmpty())
    return ReplacedAtPath(settings.spec, settings.address.split(QLatin1Char('.')), 0, node);
  QJsonObject spec = settings.spec;
  if (spec.isEmpty()) spec = QJsonObject{{QStringLiteral("name"), settings.partName}};
  const QJsonObject root = spec.value(QLatin1String("solid")).toObject();
  if (root.isEmpty()) {
    spec.insert(QStringLiteral("solid"), node);
    return spec;
  }
  const bool cut = settings.operation == QLatin1String("cut");
  spec.insert(QStringLiteral("solid"),
              QJsonObject{{QStringLiteral("kind"), cut ? QStringLiteral("cut") : QStringLiteral("fuse")},
                          {QStringLiteral("a"), root},
                          {QStringLiteral("b"), node}});
  return spec;
}

double ThroughAllLength(const QJsonObject& heldAnswer) {
  const QJsonArray size =
      heldAnswer.value(QLatin1String("measured")).toObject().value(QLatin1String("sizeMm")).toArray();
  if (size.size() != 3) return 1000;
  const double x = size.at(0).toDouble(0);
  const double y = size.at(1).toDouble(0);
  const double z = size.at(2).toDouble(0);
  return 2 * std::sqrt(x * x + y * y + z * z) + 10;
}

