// The default size of a one-click body in words, as the window says it when placing is
// armed: the figures of the node a click would make, in the preferred unit system.

#include "viewport/HandModelling.h"

#include "common/Figures.h"

namespace {

QString SaidLength(double mm) {
  return FigureAt(mm, QStringLiteral("mm"), 2, Figures::Zeros::Trim);
}

}  // namespace

namespace HandModelling {

QString DefaultSizeSaid(const QString& kind, double stepMm) {
  const QJsonObject node = DefaultNode(kind, stepMm);
  if (node.isEmpty()) return QString();
  const QString k = kind.toLower();
  const auto number = [&node](const char* key) { return node.value(QLatin1String(key)).toDouble(); };
  if (k == QLatin1String("box")) {
    const QJsonArray size = node.value(QLatin1String("sizeMm")).toArray();
    return FigureJoined3(size.at(0).toDouble(), size.at(1).toDouble(), size.at(2).toDouble(),
                         QStringLiteral(" x "), QStringLiteral("mm"), 2, Figures::Zeros::Trim);
  }
  if (k == QLatin1String("sphere")) return QStringLiteral("r %1").arg(SaidLength(number("radiusMm")));
  if (k == QLatin1String("cylinder"))
    return QStringLiteral("r %1, h %2").arg(SaidLength(number("radiusMm")), SaidLength(number("heightMm")));
  if (k == QLatin1String("cone"))
    return QStringLiteral("r %1, h %2").arg(SaidLength(number("radius1Mm")), SaidLength(number("heightMm")));
  if (k == QLatin1String("torus"))
    return QStringLiteral("R %1, tube %2")
        .arg(SaidLength(number("radiusMm")), SaidLength(number("tubeRadiusMm")));
  return QString();
}

}  // namespace HandModelling
