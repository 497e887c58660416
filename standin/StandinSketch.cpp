// The stand-in's sketch session and the part session's "part.sketch".
//
// Test behaviour, chosen by environment variables (all unset by default):
//   KESK_STANDIN_SKETCH_REFUSE_ADD  "1": the sketch session refuses every "sketch.add"
//   KESK_STANDIN_SKETCH_NO_NORMAL   "1": "part.sketch" open answers without "normalMm"

#include "StandinSketch.h"

#include "SketchSolve.h"

#include <QJsonValue>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace StandinSketch {

namespace {

// The one sketch a sketch session holds.
struct Held {
  QString name;
  QJsonArray entities;
  QJsonArray constraints;  // each with the "name" the session gave it
  int named = 0;
};

Held& HeldSketch() {
  static Held held;
  return held;
}

// The session's answer about the sketch it holds, solved: the held geometry becomes
// what the solver left, so later requests start from the drawing as answered.
bool LiveState(Held& held, QJsonObject& state, QString& why) {
  QJsonArray names;
  QStringList named;
  for (const QJsonValue& c : held.constraints) {
    names.append(QJsonObject{{"name", c.toObject().value("name")}});
    named << c.toObject().value("name").toString();
  }
  QJsonObject solved;
  QJsonArray entities;
  if (!Solved(held.entities, held.constraints, named, false, solved, entities, why)) return false;
  held.entities = entities;
  state = QJsonObject{{"sketch", held.name}, {"solved", solved}, {"entities", held.entities}, {"constraints", names}};
  return true;
}

QStringList Three(const QString& text) { return text.split(','); }

bool TripleFrom(const QString& text, double out[3]) {
  const QStringList parts = Three(text);
  if (parts.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    out[i] = parts[i].toDouble(&ok);
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool Solved(const QJsonArray& entities, const QJsonArray& constraints, const QStringList& names, bool redundant,
            QJsonObject& solved, QJsonArray& solvedEntities, QString& why) {
  SketchSolve::Outcome outcome;
  if (!SketchSolve::Solve(entities, constraints, names, outcome, why)) return false;
  if (redundant && !names.isEmpty() && !outcome.redundant.contains(names.first())) outcome.redundant.prepend(names.first());
  const bool conflicting = !outcome.conflicting.isEmpty();
  const int dof = outcome.dof;
  QString said;
  if (conflicting)
    said = QString("The solver cannot hold %1 together with the other constraints, so the drawing is left "
                   "as it was")
               .arg(outcome.conflicting.join(", "));
  else
    said = dof == 0 ? QString("The solver found the sketch fully defined")
                    : QString("The solver left %1 degrees of freedom").arg(dof);
  solved = QJsonObject{{"dof", dof},
                       {"said", said},
                       {"fullyConstrained", dof == 0 && !conflicting},
                       {"ms", 0.5}};
  if (conflicting) solved.insert("conflicting", QJsonArray::fromStringList(outcome.conflicting));
  if (!outcome.redundant.isEmpty()) solved.insert("redundant", QJsonArray::fromStringList(outcome.redundant));
  if (!outcome.partiallyRedundant.isEmpty())
    solved.insert("partiallyRedundant", QJsonArray::fromStringList(outcome.partiallyRedundant));
  solvedEntities = outcome.entities;
  return true;
}

double OutlineAreaMm2(const QJsonArray& entities) {
  double twice = 0;
  QList<QJsonArray> starts;
  double circles = 0;
  for (const QJsonValue& v : entities) {
    const QJsonObject e = v.toObject();
    if (e.value("kind") == "line") starts.append(e.value("fromMm").toArray());
    if (e.value("kind") == "circle") circles += M_PI * std::pow(e.value("radiusMm").toDouble(), 2);
  }
  for (qsizetype i = 0; i < starts.size(); ++i) {
    const QJsonArray& a = starts[i];
    const QJsonArray& b = starts[(i + 1) % starts.size()];
    twice += a.at(0).toDouble() * b.at(1).toDouble() - b.at(0).toDouble() * a.at(1).toDouble();
  }
  return std::fabs(twice) / 2 + circles;
}

QString SetConstruction(QJsonArray& entities, const QList<int>& ids, bool on) {
  int changed = 0;
  for (qsizetype i = 0; i < entities.size(); ++i) {
    QJsonObject e = entities[i].toObject();
    if (!ids.contains(e.value("id").toInt())) continue;
    if (on)
      e.insert("construction", true);
    else
      e.remove("construction");
    entities.replace(i, e);
    ++changed;
  }
  return QString("%1 %2 piece%3 of geometry")
      .arg(on ? "made construction geometry of" : "made normal geometry of")
      .arg(changed)
      .arg(changed == 1 ? "" : "s");
}

bool Mirror(QJsonArray& entities, const QList<int>& ids, const QString& about, QString& said, QString& why) {
  // The mirror line as a point and a unit direction.
  double px = 0, py = 0, dx = 1, dy = 0;
  if (about == "Y") {
    dx = 0, dy = 1;
  } else if (about != "X") {
    bool found = false;
    for (const QJsonValue& v : entities) {
      const QJsonObject e = v.toObject();
      if (QString::number(e.value("id").toInt()) != about || e.value("kind") != "line") continue;
      const QJsonArray a = e.value("fromMm").toArray();
      const QJsonArray b = e.value("toMm").toArray();
      px = a.at(0).toDouble(), py = a.at(1).toDouble();
      dx = b.at(0).toDouble() - px, dy = b.at(1).toDouble() - py;
      const double length = std::hypot(dx, dy);
      if (length > 0) dx /= length, dy /= length, found = true;
    }
    if (!found) {
      why = QString("there is no line %1 to mirror about").arg(about);
      return false;
    }
  }
  const auto point = [&](const QJsonArray& p) {
    const double x = p.at(0).toDouble() - px, y = p.at(1).toDouble() - py;
    const double along = x * dx + y * dy;
    return QJsonArray{px + 2 * along * dx - x, py + 2 * along * dy - y};
  };
  const double lineDeg = std::atan2(dy, dx) * 180.0 / M_PI;
  int next = 1;
  for (const QJsonValue& v : entities) next = std::max(next, v.toObject().value("id").toInt() + 1);
  const QJsonArray before = entities;
  int made = 0;
  for (const QJsonValue& v : before) {
    QJsonObject e = v.toObject();
    if (!ids.contains(e.value("id").toInt())) continue;
    e.insert("id", next++);
    if (e.value("kind") == "line") {
      e.insert("fromMm", point(e.value("fromMm").toArray()));
      e.insert("toMm", point(e.value("toMm").toArray()));
    } else {
      e.insert("centreMm", point(e.value("centreMm").toArray()));
      if (e.value("kind") == "arc") {
        const double from = e.value("fromDeg").toDouble(), to = e.value("toDeg").toDouble();
        e.insert("fromDeg", 2 * lineDeg - to);
        e.insert("toDeg", 2 * lineDeg - from);
      }
    }
    entities.append(e);
    ++made;
  }
  said = QString("mirrored %1 piece%2 of geometry about %3").arg(made).arg(made == 1 ? "" : "s").arg(about);
  return true;
}

QString LeftAlone(const QString& edit, const QString& what) {
  return QString("the stand-in does not %1: %2 is left as it was").arg(edit, what);
}

bool SessionAnswer(const QJsonObject& request, QJsonObject& done, QString& why) {
  Held& held = HeldSketch();
  const QString op = request.value("op").toString();
  if (op == "sketch.open") {
    held = Held();
    held.name = request.value("sketch").toString();
    done = QJsonObject{{"sketch", held.name}, {"plane", request.value("plane").toString("XY")}};
    return true;
  }
  if (op == "sketch.solve") {
  } else if (op == "sketch.add") {
    if (qEnvironmentVariable("KESK_STANDIN_SKETCH_REFUSE_ADD") == "1") {
      why = "the stand-in was told to refuse new geometry";
      return false;
    }
    for (const QJsonValue& e : request.value("entities").toArray()) held.entities.append(e);
  } else if (op == "sketch.constrain") {
    for (const QJsonValue& c : request.value("constraints").toArray()) {
      QJsonObject constraint = c.toObject();
      constraint.insert("name", QString("c%1").arg(++held.named));
      held.constraints.append(constraint);
    }
  } else if (op == "sketch.datum") {
    for (const QJsonValue& s : request.value("set").toArray()) {
      const QJsonObject set = s.toObject();
      bool found = false;
      for (qsizetype i = 0; i < held.constraints.size(); ++i) {
        QJsonObject c = held.constraints[i].toObject();
        if (c.value("name") != set.value("name")) continue;
        for (const char* key : {"valueMm", "valueDeg"})
          if (set.contains(key)) c.insert(key, set.value(key));
        held.constraints.replace(i, c);
        found = true;
      }
      if (!found) {
        why = QString("the sketch holds no constraint called %1").arg(set.value("name").toString());
        return false;
      }
    }
  } else if (op == "sketch.remove") {
    QJsonArray keptEntities;
    const QJsonArray gone = request.value("entities").toArray();
    for (const QJsonValue& e : held.entities)
      if (!gone.contains(e.toObject().value("id"))) keptEntities.append(e);
    held.entities = keptEntities;
    QJsonArray keptConstraints;
    const QJsonArray goneNames = request.value("constraints").toArray();
    for (const QJsonValue& c : held.constraints)
      if (!goneNames.contains(c.toObject().value("name"))) keptConstraints.append(c);
    held.constraints = keptConstraints;
  } else if (op == "sketch.document") {
    done = QJsonObject{{"document", QJsonObject{{"name", held.name},
                                                {"plane", "XY"},
                                                {"entities", held.entities},
                                                {"constraints", held.constraints}}}};
    return true;
  } else if (op == "sketch.construction" || op == "sketch.mirror") {
    QList<int> ids;
    for (const QJsonValue& id : request.value("entities").toArray()) ids << id.toInt();
    QString said;
    if (op == "sketch.construction") {
      said = SetConstruction(held.entities, ids, request.value("construction").toBool());
    } else {
      const QJsonValue axis = request.value("axis");
      if (!Mirror(held.entities, ids, axis.isDouble() ? QString::number(axis.toInt()) : axis.toString(), said, why))
        return false;
    }
    if (!LiveState(held, done, why)) return false;
    done.insert("said", said);
    return true;
  } else if (op == "sketch.trim" || op == "sketch.extend" || op == "sketch.offset" || op == "sketch.fillet") {
    if (!LiveState(held, done, why)) return false;
    done.insert("said", LeftAlone(op.mid(7), "the sketch"));
    return true;
  } else {
    why = QString("the stand-in's sketch session does not know the op \"%1\"").arg(op);
    return false;
  }
  if (!LiveState(held, done, why)) return false;
  // The answer names the sketch the request named.
  if (request.contains("sketch")) done.insert("sketch", request.value("sketch"));
  return true;
}

bool PartSketch(const QJsonObject& request, const QJsonObject& spec, QJsonObject& done, QString& why) {
  const QString how = request.value("how").toString();
  if (how == "close") {
    done = QJsonObject{{"sketch", request.value("sketch")}};
    return true;
  }
  if (how == "open") {
    double origin[3] = {0, 0, 0};
    double normal[3] = {0, 0, 1};
    if (request.value("face").isString()) {
      // A face token: kind, geometry, size, centre, normal, -, index.
      const QStringList fields = request.value("face").toString().split(':');
      if (fields.value(0) != "face" || fields.value(1) != "Plane" || !TripleFrom(fields.value(3), origin) ||
          !TripleFrom(fields.value(4), normal)) {
        why = QString("the stand-in sketches only on flat faces, and %1 is not one").arg(request.value("face").toString());
        return false;
      }
    }
    // The sketch's u runs along x unless the face looks along x; v completes the frame.
    double x[3] = {1, 0, 0};
    if (std::fabs(normal[0]) > 0.9) x[0] = 0, x[1] = 1;
    const double y[3] = {normal[1] * x[2] - normal[2] * x[1], normal[2] * x[0] - normal[0] * x[2],
                         normal[0] * x[1] - normal[1] * x[0]};
    done = QJsonObject{{"sketch", request.value("sketch")},
                       {"originMm", QJsonArray{origin[0], origin[1], origin[2]}},
                       {"xAxisMm", QJsonArray{x[0], x[1], x[2]}},
                       {"yAxisMm", QJsonArray{y[0], y[1], y[2]}},
                       {"rotateDeg", QJsonArray{0, 0, 0}}};
    if (qEnvironmentVariable("KESK_STANDIN_SKETCH_NO_NORMAL") != "1")
      done.insert("normalMm", QJsonArray{normal[0], normal[1], normal[2]});
    return true;
  }
  if (how == "pad" || how == "pocket") {
    const QJsonArray entities = request.value("entities").toArray();
    if (entities.isEmpty()) {
      why = "the sketch holds no geometry to " + how;
      return false;
    }
    // The stand-in builds no feature on the part: it measures what the profile would make.
    const double depth = request.value("depthMm").toDouble();
    done = QJsonObject{{"spec", spec},
                       {"depthMm", depth},
                       {"faces", 6},
                       {"nodes", 1},
                       {"measured", QJsonObject{{"volumeMm3", OutlineAreaMm2(entities) * depth}, {"solids", 1}}}};
    return true;
  }
  why = QString("the stand-in does not know the sketch request \"%1\"").arg(how);
  return false;
}

}  // namespace StandinSketch
