// "cad faces --of <STEP>": the subshapes of a STEP file the stand-in wrote (a box of
// sizes read from its description), in the form the New Joint dialog reads: six flat
// faces with "token", "ref", "sizeMm", "axis" and "centreMm", then the box's twelve
// edges with "kind" "edge", "token", "ref" and "lengthMm".
//
//   KESK_STANDIN_FACES_CURVED  a count: adds that many curved faces and two edges after
//                              the box's faces and edges, so that the window's counts can be seen

#include "PartNodes.h"
#include "Verbs.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

QJsonObject Flat(int number, double area, const QJsonArray& axis, const QJsonArray& centre) {
  return QJsonObject{{"kind", "face"},
                     {"geometry", "Plane"},
                     {"token", QStringLiteral("face:f%1").arg(number)},
                     {"ref", QStringLiteral("Face%1").arg(number)},
                     {"sizeMm", area},
                     {"axis", axis},
                     {"centreMm", centre}};
}

int CadFaces(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.contains(QLatin1String("--by-node"))) return PartNodes::FacesByNode(operands);
  if (operands.size() != 2 || operands.at(0) != QLatin1String("--of")) {
    Verbs::Say(QStringLiteral("cad faces takes --of and one STEP file"));
    return 2;
  }
  const QString path = operands.at(1);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Verbs::Say(QStringLiteral("%1 could not be read: %2").arg(path, file.errorString()));
    return 1;
  }
  static const QRegularExpression box(QStringLiteral("a box of ([0-9.eE+-]+) x ([0-9.eE+-]+) x ([0-9.eE+-]+) mm"));
  const QRegularExpressionMatch m = box.match(QString::fromUtf8(file.read(4096)));
  if (!m.hasMatch()) {
    Verbs::Say(QStringLiteral("%1 holds no solid the stand-in can read").arg(path));
    return 1;
  }
  const double x = m.captured(1).toDouble(), y = m.captured(2).toDouble(), z = m.captured(3).toDouble();
  QJsonArray listed{
      Flat(1, x * y, {0, 0, -1}, {x / 2, y / 2, 0}), Flat(2, x * y, {0, 0, 1}, {x / 2, y / 2, z}),
      Flat(3, x * z, {0, -1, 0}, {x / 2, 0, z / 2}), Flat(4, x * z, {0, 1, 0}, {x / 2, y, z / 2}),
      Flat(5, y * z, {-1, 0, 0}, {0, y / 2, z / 2}), Flat(6, y * z, {1, 0, 0}, {x, y / 2, z / 2})};
  const double edgeLengths[3] = {x, y, z};
  for (int i = 0; i < 12; ++i)
    listed.append(QJsonObject{{"kind", "edge"},
                              {"token", QStringLiteral("edge:b%1").arg(i + 1)},
                              {"ref", QStringLiteral("Edge%1").arg(i + 1)},
                              {"lengthMm", edgeLengths[i / 4]}});
  const int curved = qEnvironmentVariableIntValue("KESK_STANDIN_FACES_CURVED");
  for (int i = 0; i < curved; ++i)
    listed.append(QJsonObject{{"kind", "face"},
                              {"geometry", "Cylinder"},
                              {"token", QStringLiteral("face:c%1").arg(i + 1)},
                              {"ref", QStringLiteral("Face%1").arg(7 + i)},
                              {"sizeMm", 10.0}});
  if (curved > 0)
    for (int i = 0; i < 2; ++i)
      listed.append(QJsonObject{{"kind", "edge"}, {"token", QStringLiteral("edge:e%1").arg(i + 1)},
                                {"ref", QStringLiteral("Edge%1").arg(13 + i)}});
  Verbs::PrintJson(QJsonObject{{"of", path}, {"listed", listed}});
  return 0;
}

const Verbs::Registration cadFaces({"cad", "faces"}, CadFaces);

}  // namespace
