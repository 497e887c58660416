// The stand-in's push and pull of a face: a sketch opened on a face, padded or
// pocketed by a depth, then closed. The pad or pocket is an extrusion of the sketch on
// the face's plane, fused with the part or cut from it.
//
// Test behaviour (unset by default):
//   KESK_STANDIN_SKETCH_REFUSE  "open", "pad" or "pocket": refuses that request
//   KESK_STANDIN_SKETCH_NO_ORIGIN "1": the open answer leaves "originMm" out

#include "PartPush.h"

#include <QJsonArray>
#include <QStringList>

#include <cmath>

namespace {

// The plane of the sketch open on a face, as the open answer gives it (StandinSketch):
// the face's centre, its normal, and u along x unless the face looks along x. Empty when
// the face is no flat face of the stand-in's tokens.
QJsonObject PushFacePlane(const QString& token) {
  const QStringList fields = token.split(':');
  if (fields.size() != 7 || fields.value(0) != "face" || fields.value(1) != "Plane") return {};
  const QStringList centre = fields.value(3).split(',');
  const QStringList normal = fields.value(4).split(',');
  if (centre.size() != 3 || normal.size() != 3) return {};
  QJsonArray origin, axis;
  for (int i = 0; i < 3; ++i) {
    bool a = false, b = false;
    origin.append(centre[i].toDouble(&a));
    axis.append(normal[i].toDouble(&b));
    if (!a || !b) return {};
  }
  const QJsonArray x = std::fabs(axis.at(0).toDouble()) > 0.9 ? QJsonArray{0, 1, 0} : QJsonArray{1, 0, 0};
  return QJsonObject{{"originMm", origin}, {"normal", axis}, {"xDir", x}};
}

// The plane of the sketch open now, kept from its open to its pad or pocket.
QJsonObject& PushOpenPlane() {
  static QJsonObject plane;
  return plane;
}

}  // namespace

namespace PartPush {

bool Sketch(QJsonObject& spec, QString& open, const QJsonObject& request, QJsonObject& done, bool& edited,
            QString& why) {
  edited = false;
  const QString how = request.value("how").toString();
  const QString name = request.value("sketch").toString();
  const QString refuse = qEnvironmentVariable("KESK_STANDIN_SKETCH_REFUSE");
  if (!refuse.isEmpty() && refuse == how) {
    why = QString("the stand-in was told to refuse %1").arg(how);
    return false;
  }
  if (how == "open") {
    if (spec.isEmpty()) {
      why = "no part is loaded";
      return false;
    }
    if (!request.value("face").isString() || request.value("face").toString().isEmpty()) {
      why = "a sketch opens on a face, and no face token was given";
      return false;
    }
    if (name.isEmpty()) {
      why = "the sketch has no name";
      return false;
    }
    open = name;
    PushOpenPlane() = PushFacePlane(request.value("face").toString());
    done = QJsonObject{{"sketch", name}, {"xAxisMm", QJsonArray{1, 0, 0}}, {"yAxisMm", QJsonArray{0, 1, 0}}};
    if (qEnvironmentVariable("KESK_STANDIN_SKETCH_NO_ORIGIN") != "1")
      done.insert("originMm", QJsonArray{0, 0, 10});
    return true;
  }
  if (how == "pad" || how == "pocket") {
    if (open.isEmpty() || name != open) {
      why = QString("no sketch called %1 is open").arg(name);
      return false;
    }
    const QJsonArray entities = request.value("entities").toArray();
    const double depth = request.value("depthMm").toDouble();
    if (entities.isEmpty()) {
      why = "the sketch has no entities to extrude";
      return false;
    }
    if (!(depth > 0)) {
      why = "the depth must be above 0 mm";
      return false;
    }
    QJsonObject tool{{"kind", "extrude"}, {"sketch", name}, {"entities", entities}, {"depthMm", depth}};
    // On the face's own plane: a pad runs out of the part along its normal, a pocket into it.
    if (!PushOpenPlane().isEmpty()) tool.insert("plane", PushOpenPlane());
    if (how == "pocket") tool.insert("direction", "reverse");
    spec.insert(
        "solid",
        QJsonObject{{"kind", how == "pad" ? "fuse" : "cut"}, {"a", spec.value("solid")}, {"b", tool}});
    edited = true;
    done = QJsonObject{{"spec", spec}};
    return true;
  }
  if (how == "close") {
    if (open.isEmpty() || name != open) {
      why = QString("no sketch called %1 is open").arg(name);
      return false;
    }
    open.clear();
    done = QJsonObject{{"sketch", name}, {"closed", true}};
    return true;
  }
  why = QString("the stand-in does not know the sketch step \"%1\"").arg(how);
  return false;
}

}  // namespace PartPush
