// "cad faces --of <STEP> [--limit N]": the subshapes of a STEP file the stand-in wrote
// (a box of sizes read from its description, or several side by side), in the form the
// New Joint dialog and the study panels read: six flat faces per box with "token",
// "ref", "solidIndex", "sizeMm", "axis" and "centreMm", then the first box's twelve
// edges with "kind" "edge", "token", "ref" and "lengthMm".
//
//   KESK_STANDIN_FACES_CURVED  a count: adds that many curved faces and two edges after
//                              the box's faces and edges, so that the window's counts can be seen

#include "DescribedBoxes.h"
#include "PartNodes.h"
#include "Verbs.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace {

int CadFaces(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.contains(QLatin1String("--by-node"))) return PartNodes::FacesByNode(operands);
  const bool limited = operands.size() == 4 && operands.at(2) == QLatin1String("--limit");
  if ((operands.size() != 2 && !limited) || operands.at(0) != QLatin1String("--of")) {
    Verbs::Say(QStringLiteral("cad faces takes --of and one STEP file, and --limit with a number"));
    return 2;
  }
  const QString path = operands.at(1);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Verbs::Say(QStringLiteral("%1 could not be read: %2").arg(path, file.errorString()));
    return 1;
  }
  const QList<DescribedBoxes::Box> boxes = DescribedBoxes::Of(file.read(4096));
  if (boxes.isEmpty()) {
    Verbs::Say(QStringLiteral("%1 holds no solid the stand-in can read").arg(path));
    return 1;
  }
  QJsonArray listed;
  for (qsizetype b = 0; b < boxes.size(); ++b)
    for (const QJsonValue& face : DescribedBoxes::FacesOf(boxes[b], int(b) + 1)) listed.append(face);
  const double x = boxes.first().size[0], y = boxes.first().size[1], z = boxes.first().size[2];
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
