// "cad faces --of <STEP> [--limit N]": the subshapes of a part file. A STEP file that
// holds solid data, or a part spec, is read by the kernel and its own faces and edges
// are listed as the part session lists them ("kind", "token", "index", "solidIndex",
// "geometry", "sizeMm", "centreMm", "axis", "radiusMm"), each with "ref" (Face3, Edge5)
// and each edge with "lengthMm", so that a face picked on the part and a face listed
// here are one face with one number. A STEP file the stand-in wrote that only
// describes boxes (and every file with KESK_STANDIN_MODEL "boxes") is listed in the
// form the New Joint dialog and the study panels read: six flat faces per box with "token",
// "ref", "solidIndex", "sizeMm", "axis" and "centreMm", then the first box's twelve
// edges with "kind" "edge", "token", "ref", "geometry" "Line", "lengthMm" and "sizeMm"
// (the same length) and "centreMm" (the midpoint). The first three variables below
// change the described boxes' listing only.
//
//   KESK_STANDIN_FACES_CURVED  a count: adds that many curved faces and two "Circle" edges
//                              (with "radiusMm" and "centreMm") after the box's faces and
//                              edges, so that the window's counts and round edges can be seen
//   KESK_STANDIN_FACES_TOKENS  "figures": each box face's token is written as the part session
//                              writes one (kind:geometry:area:centre:axis:-:index), so that a
//                              face can be found again by its figures on a revised part; the
//                              measuring's sides ("cad import") name the faces so too
//   KESK_STANDIN_FACES_LONE    a body number: that body is listed with its top face alone,
//                              so that no two of its flat faces face apart
//   KESK_STANDIN_FACES_REFUSE  a sentence: the listing says it and exits 1
//   KESK_STANDIN_FACES_SLEEP_MS  waits this many ms after reading the part, then answers

#include "DescribedBoxes.h"
#include "OcctPart.h"
#include "PartBoxes.h"
#include "PartNodes.h"
#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cmath>

namespace {

// The part file's own solid, when the kernel can read one from it: a STEP file with
// solid data, or a part spec (built in the spec's folder). False when the file holds
// neither; built false with why when it holds one that does not build.
bool FacesOwnSolid(const QString& path, const QByteArray& bytes, OcctPart::Model& model, bool& built, QString& why) {
  if (PartBoxes::On()) return false;
  const QFileInfo info(path);
  QJsonObject spec;
  if (DescribedBoxes::HoldsSolid(bytes)) {
    spec = QJsonObject{{"solid", QJsonObject{{"kind", "step"}, {"file", info.fileName()}}}};
  } else {
    spec = QJsonDocument::fromJson(bytes).object();
    if (!spec.value(QLatin1String("solid")).isObject()) return false;
  }
  built = OcctPart::Build(spec, info.absoluteDir(), model, why);
  if (built && model.IsNull()) {
    built = false;
    why = QStringLiteral("%1 holds no solid the Kesk stand-in engine can read").arg(path);
  }
  return true;
}

QJsonArray FacesListedOf(const OcctPart::Model& model) {
  QJsonArray listed;
  for (const QJsonValue& value : OcctPart::Listed(model)) {
    QJsonObject shape = value.toObject();
    const QString kind = shape.value(QLatin1String("kind")).toString();
    const int index = shape.value(QLatin1String("index")).toInt();
    if (kind == QLatin1String("face")) {
      shape.insert("ref", QStringLiteral("Face%1").arg(index));
    } else if (kind == QLatin1String("edge")) {
      shape.insert("ref", QStringLiteral("Edge%1").arg(index));
      shape.insert("lengthMm", shape.value(QLatin1String("sizeMm")));
    } else {
      continue;
    }
    listed.append(shape);
  }
  return listed;
}

int CadFaces(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.contains(QLatin1String("--by-node"))) return PartNodes::FacesByNode(operands);
  const bool limited = operands.size() == 4 && operands.at(2) == QLatin1String("--limit");
  if ((operands.size() != 2 && !limited) || operands.at(0) != QLatin1String("--of")) {
    Verbs::Say(QStringLiteral("cad faces takes --of and one STEP file, and --limit with a number"));
    return 2;
  }
  const QString refusal = qEnvironmentVariable("KESK_STANDIN_FACES_REFUSE");
  if (!refusal.isEmpty()) {
    Verbs::Say(refusal);
    return 1;
  }
  const QString path = operands.at(1);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Verbs::Say(QStringLiteral("%1 could not be read: %2").arg(path, file.errorString()));
    return 1;
  }
  const QByteArray bytes = file.readAll();
  const int sleepMs = qEnvironmentVariableIntValue("KESK_STANDIN_FACES_SLEEP_MS");
  OcctPart::Model own;
  bool built = false;
  QString unbuilt;
  if (FacesOwnSolid(path, bytes, own, built, unbuilt)) {
    if (!built) {
      Verbs::Say(unbuilt);
      return 1;
    }
    const QJsonArray listed = FacesListedOf(own);
    if (sleepMs > 0 && !Verbs::Pause(sleepMs)) return 130;
    Verbs::PrintJson(QJsonObject{{"of", path}, {"listed", listed}});
    return 0;
  }
  const QList<DescribedBoxes::Box> boxes = DescribedBoxes::Of(bytes.left(4096));
  if (boxes.isEmpty()) {
    Verbs::Say(QStringLiteral("%1 holds no solid the Kesk stand-in engine can read").arg(path));
    return 1;
  }
  const bool figures = qEnvironmentVariable("KESK_STANDIN_FACES_TOKENS") == QLatin1String("figures");
  const int lone = qEnvironmentVariableIntValue("KESK_STANDIN_FACES_LONE");
  QJsonArray listed;
  for (qsizetype b = 0; b < boxes.size(); ++b) {
    const QJsonArray faces = DescribedBoxes::FacesOf(boxes[b], int(b) + 1);
    for (qsizetype f = 0; f < faces.size(); ++f) {
      // FacesOf lists -z first and +z second.
      if (int(b) + 1 == lone && f != 1) continue;
      QJsonObject face = faces.at(f).toObject();
      if (figures) face.insert("token", DescribedBoxes::FiguresToken(face, int(listed.size()) + 1));
      listed.append(face);
    }
  }
  // The first box's edges as the part session lists the same box where it stands, so
  // that the window finds every listed edge among the session's own; the placeholder's
  // order and place with KESK_STANDIN_MODEL "boxes".
  const DescribedBoxes::Box& first = boxes.first();
  QList<QJsonObject> edges;
  OcctPart::Model model;
  QString why;
  const QJsonObject box{{"kind", "box"},
                        {"sizeMm", QJsonArray{first.size[0], first.size[1], first.size[2]}},
                        {"atMm", QJsonArray{first.lo[0], first.lo[1], first.lo[2]}}};
  if (!PartBoxes::On() && OcctPart::Build(QJsonObject{{"solid", box}}, QDir::current(), model, why)) {
    for (const QJsonValue& shape : OcctPart::Listed(model)) {
      const QJsonObject edge = shape.toObject();
      if (edge.value("kind").toString() == QLatin1String("edge"))
        edges.append(QJsonObject{{"length", edge.value("sizeMm")}, {"centre", edge.value("centreMm")}});
    }
  } else {
    for (int i = 0; i < 12; ++i) {
      const int axis = i / 4;
      const double a = (i & 1) ? 1 : 0, b = (i & 2) ? 1 : 0;
      std::array<double, 3> centre{};
      const std::array<double, 3>& s = first.size;
      if (axis == 0) centre = {s[0] / 2, a * s[1], b * s[2]};
      if (axis == 1) centre = {a * s[0], s[1] / 2, b * s[2]};
      if (axis == 2) centre = {a * s[0], b * s[1], s[2] / 2};
      edges.append(QJsonObject{{"length", s[size_t(axis)]}, {"centre", QJsonArray{centre[0], centre[1], centre[2]}}});
    }
  }
  for (qsizetype i = 0; i < edges.size(); ++i)
    listed.append(QJsonObject{{"kind", "edge"},
                              {"token", QStringLiteral("edge:b%1").arg(i + 1)},
                              {"ref", QStringLiteral("Edge%1").arg(i + 1)},
                              {"geometry", "Line"},
                              {"lengthMm", edges[i].value("length")},
                              {"sizeMm", edges[i].value("length")},
                              {"centreMm", edges[i].value("centre")}});
  const int curved = qEnvironmentVariableIntValue("KESK_STANDIN_FACES_CURVED");
  for (int i = 0; i < curved; ++i)
    listed.append(QJsonObject{{"kind", "face"},
                              {"geometry", "Cylinder"},
                              {"token", QStringLiteral("face:c%1").arg(i + 1)},
                              {"ref", QStringLiteral("Face%1").arg(7 + i)},
                              {"sizeMm", 10.0}});
  // The rims of a hole of radius 4 through the box's top, at its top and bottom faces.
  if (curved > 0)
    for (int i = 0; i < 2; ++i) {
      const double radius = 4;
      listed.append(QJsonObject{
          {"kind", "edge"},
          {"token", QStringLiteral("edge:e%1").arg(i + 1)},
          {"ref", QStringLiteral("Edge%1").arg(13 + i)},
          {"geometry", "Circle"},
          {"sizeMm", 2 * M_PI * radius},
          {"radiusMm", radius},
          {"centreMm", QJsonArray{first.size[0] / 2, first.size[1] / 2, i == 0 ? first.size[2] : 0.0}}});
    }
  if (sleepMs > 0 && !Verbs::Pause(sleepMs)) return 130;
  Verbs::PrintJson(QJsonObject{{"of", path}, {"listed", listed}});
  return 0;
}

const Verbs::Registration cadFaces({"cad", "faces"}, CadFaces);

}  // namespace
