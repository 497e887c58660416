// The steps of an answer as the chat lists them under it, and the steps that rebuild a
// design's part in the window one feature at a time, with the rounded corners of its
// base sketch taken out and put back as fillets once the part is built.

#include "assist/ChatRules.h"
#include "assist/ChatRulesKit.h"

#include "common/RecordFields.h"

#include <QFileInfo>

#include <cmath>

namespace ChatRules {
namespace {

struct BuildPt {
  double x = 0;
  double y = 0;
};

struct BuildCorner {
  BuildPt at;
  double radius = 0;
};

QString BuildNumber(double value) {
  return QString::number(value, 'g', 6);
}

BuildPt BuildPtOf(const QJsonValue& value) {
  const QJsonArray array = value.toArray();
  return {array.at(0).toDouble(0), array.at(1).toDouble(0)};
}

bool BuildTouches(const BuildPt& end, const BuildPt& p) {
  const double size = std::hypot(p.x, p.y);
  const double tolerance = size > 1 ? size * 1e-6 + 1e-6 : 2e-6;
  return std::hypot(end.x - p.x, end.y - p.y) < tolerance;
}

QString BuildStepSaid(const QJsonObject& solid) {
  const QString kind = RecordFields::Text(solid, "kind");
  if (kind == QLatin1String("pad")) return QStringLiteral("Extrude %1 mm").arg(BuildNumber(RecordFields::Num(solid, "heightMm")));
  if (kind == QLatin1String("pocket"))
    return QStringLiteral("Extruded Cut %1 mm").arg(BuildNumber(RecordFields::Num(solid, "depthMm")));
  if (kind == QLatin1String("hole")) {
    QStringList words{QStringLiteral("Hole")};
    if (solid.value(QLatin1String("thread")).isString()) words << solid.value(QLatin1String("thread")).toString();
    if (solid.value(QLatin1String("fit")).isString()) words << solid.value(QLatin1String("fit")).toString();
    if (solid.value(QLatin1String("diameterMm")).isDouble())
      words << QStringLiteral("%1 mm").arg(BuildNumber(solid.value(QLatin1String("diameterMm")).toDouble()));
    return words.join(QLatin1Char(' '));
  }
  if (kind == QLatin1String("fillet"))
    return QStringLiteral("Fillet r%1 mm").arg(BuildNumber(RecordFields::Num(solid, "radiusMm")));
  if (kind == QLatin1String("chamfer")) {
    const QJsonValue distance = solid.value(QLatin1String("distanceMm"));
    const double size = distance.isDouble() ? distance.toDouble() : RecordFields::Num(solid, "sizeMm");
    return QStringLiteral("Chamfer %1 mm").arg(BuildNumber(size));
  }
  if (!kind.isEmpty()) return Kit::TitleCase(kind);
  return QStringLiteral("Feature");
}

// Takes the tangent arcs out of a sketch's outline: each arc between two different,
// non-parallel lines goes, and the lines are extended to meet at a sharp corner. The
// corners and their radii are returned in the arcs' order.
QList<BuildCorner> BuildSharpCorners(QJsonArray& entities) {
  constexpr double kDegree = 0.017453292519943295;
  QList<BuildCorner> corners;
  QList<qsizetype> dropped;
  for (qsizetype a = 0; a < entities.size(); ++a) {
    const QJsonObject arc = entities.at(a).toObject();
    if (RecordFields::Text(arc, "kind") != QLatin1String("arc") || RecordFields::Bool(arc, "construction")) continue;
    const BuildPt c = BuildPtOf(arc.value(QLatin1String("centreMm")));
    const double r = RecordFields::Num(arc, "radiusMm");
    const double from = RecordFields::Num(arc, "fromDeg") * kDegree;
    const double to = RecordFields::Num(arc, "toDeg") * kDegree;
    const BuildPt ends[2] = {{c.x + r * std::cos(from), c.y + r * std::sin(from)},
                             {c.x + r * std::cos(to), c.y + r * std::sin(to)}};
    qsizetype line[2] = {-1, -1};
    bool atFrom[2] = {false, false};
    for (int e = 0; e < 2; ++e) {
      for (qsizetype l = 0; l < entities.size(); ++l) {
        if (l == a) continue;
        const QJsonObject candidate = entities.at(l).toObject();
        if (RecordFields::Text(candidate, "kind") != QLatin1String("line")) continue;
        if (BuildTouches(ends[e], BuildPtOf(candidate.value(QLatin1String("fromMm"))))) {
          line[e] = l;
          atFrom[e] = true;
        } else if (BuildTouches(ends[e], BuildPtOf(candidate.value(QLatin1String("toMm"))))) {
          line[e] = l;
          atFrom[e] = false;
        }
      }
    }
    if (line[0] < 0 || line[1] < 0 || line[0] == line[1]) continue;
    QJsonObject lineA = entities.at(line[0]).toObject();
    QJsonObject lineB = entities.at(line[1]).toObject();
    const BuildPt aFrom = BuildPtOf(lineA.value(QLatin1String("fromMm")));
    const BuildPt aTo = BuildPtOf(lineA.value(QLatin1String("toMm")));
    const BuildPt bFrom = BuildPtOf(lineB.value(QLatin1String("fromMm")));
    const BuildPt bTo = BuildPtOf(lineB.value(QLatin1String("toMm")));
    const BuildPt dA{aTo.x - aFrom.x, aTo.y - aFrom.y};
    const BuildPt dB{bTo.x - bFrom.x, bTo.y - bFrom.y};
    const double determinant = dA.x * dB.y - dA.y * dB.x;
    if (std::fabs(determinant) < 1e-12) continue;
    const double s = ((bFrom.x - aFrom.x) * dB.y - (bFrom.y - aFrom.y) * dB.x) / determinant;
    const BuildPt corner{aFrom.x + s * dA.x, aFrom.y + s * dA.y};
    const QJsonArray cornerArray{corner.x, corner.y};
    lineA.insert(atFrom[0] ? QStringLiteral("fromMm") : QStringLiteral("toMm"), cornerArray);
    entities[line[0]] = lineA;
    // Read again: the same entity may be A and B's other neighbour only when they differ.
    lineB = entities.at(line[1]).toObject();
    lineB.insert(atFrom[1] ? QStringLiteral("fromMm") : QStringLiteral("toMm"), cornerArray);
    entities[line[1]] = lineB;
    dropped << a;
    corners << BuildCorner{corner, r};
  }
  QJsonArray kept;
  for (qsizetype i = 0; i < entities.size(); ++i) {
    if (!dropped.contains(i)) kept.append(entities.at(i));
  }
  entities = kept;
  return corners;
}

}  // namespace

QList<StepRow> StepsOf(const AskExchange& exchange, const QList<PickRow>& rows) {
  QList<StepRow> steps;
  const QString by = AnsweredBy(exchange.Who(), rows);
  if (!by.isEmpty()) steps << StepRow{by, QStringLiteral("Source"), QString()};
  if (exchange.escalated)
    steps << StepRow{QStringLiteral("Stronger model, after the first answer failed its check"),
                     QStringLiteral("Escalated"), QString()};
  if (!exchange.blocked.isEmpty()) steps << StepRow{exchange.blocked, QStringLiteral("Not run"), QString()};
  for (const QString& source : exchange.grounds) {
    const QString name = QFileInfo(source).completeBaseName().section(QLatin1Char('.'), 0, 0);
    if (!name.isEmpty()) steps << StepRow{name, QStringLiteral("Read"), QString()};
  }
  for (const AskAttachment& attachment : exchange.attachments) {
    steps << StepRow{QFileInfo(attachment.name).completeBaseName(), QStringLiteral("Read"), QString()};
    if (!attachment.cutSay.isEmpty()) steps << StepRow{attachment.cutSay, QStringLiteral("Note"), QString()};
    if (!attachment.unseen.isEmpty()) steps << StepRow{attachment.unseen, QStringLiteral("Note"), QString()};
  }
  for (const AskAction& action : exchange.actions) {
    StepRow row;
    row.text = action.step.isEmpty() ? Kit::TitleCase(action.tool) : action.step;
    for (const QJsonValue& op : action.ops) {
      row.feature = FeatureOf(op.toObject());
      if (!row.feature.isEmpty()) break;
    }
    if (!exchange.acted) {
      if (action.refused.isEmpty()) {
        row.word = QStringLiteral("Proposed");
      } else {
        row.word = QStringLiteral("Refused");
        row.text = action.step.isEmpty() ? action.refused : QStringLiteral("%1. %2").arg(action.step, action.refused);
      }
    } else if (action.ok) {
      row.word = QStringLiteral("Applied");
    } else {
      row.word = QStringLiteral("Not applied");
      if (!action.refused.isEmpty()) row.text += QStringLiteral(". %1").arg(action.refused);
    }
    steps << row;
  }
  const QString check = CheckSaid(exchange);
  if (!check.isEmpty()) steps << StepRow{check, QStringLiteral("Checked"), QString()};
  return steps;
}

QString FeatureOf(const QJsonObject& op) {
  const QJsonObject node = op.value(QLatin1String("node")).toObject();
  if (!node.isEmpty()) {
    const QString name = RecordFields::Text(node, "name");
    return name.isEmpty() ? Kit::TitleCase(RecordFields::Text(node, "kind")) : name;
  }
  const QString address = RecordFields::Text(op, "address");
  if (address.isEmpty()) return QString();
  const QStringList parts = address.split(QLatin1Char('.'));
  return parts.size() < 2 ? QString() : parts.at(parts.size() - 2);
}

QList<BuildStep> BuildSteps(const QJsonObject& spec) {
  QList<QJsonObject> chain;
  for (QJsonObject solid = spec.value(QLatin1String("solid")).toObject(); !solid.isEmpty();
       solid = solid.value(QLatin1String("of")).toObject())
    chain.prepend(solid);
  QList<BuildStep> steps;
  if (chain.isEmpty()) return steps;
  QList<BuildCorner> corners;
  QString plane;
  double heightMm = 0;
  for (qsizetype i = 0; i < chain.size(); ++i) {
    QJsonObject solid = chain[i];
    BuildStep step;
    step.said = BuildStepSaid(solid);
    if (i == 0) {
      QJsonObject sketch = solid.value(QLatin1String("sketch")).toObject();
      if (!sketch.isEmpty() && RecordFields::Text(solid, "kind") == QLatin1String("pad")) {
        QJsonArray entities = sketch.value(QLatin1String("entities")).toArray();
        corners = BuildSharpCorners(entities);
        sketch.insert(QStringLiteral("entities"), entities);
        solid.insert(QStringLiteral("sketch"), sketch);
        plane = RecordFields::Text(sketch, "plane");
        heightMm = RecordFields::Num(solid, "heightMm");
      }
      if (!sketch.isEmpty()) step.said = QStringLiteral("Sketch, then ") + step.said;
      QJsonObject whole = spec;
      whole.insert(QStringLiteral("solid"), solid);
      step.op = QJsonObject{{QStringLiteral("op"), QStringLiteral("part.load")}, {QStringLiteral("spec"), whole}};
    } else {
      solid.insert(QStringLiteral("of"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("$here")}});
      step.op = QJsonObject{{QStringLiteral("op"), QStringLiteral("part.node")},
                            {QStringLiteral("how"), QStringLiteral("wrap")},
                            {QStringLiteral("address"), QStringLiteral("solid")},
                            {QStringLiteral("node"), solid}};
    }
    steps << step;
  }
  for (const BuildCorner& corner : corners) {
    BuildStep step;
    step.said = QStringLiteral("Fillet r%1 mm").arg(BuildNumber(corner.radius));
    step.fillet = true;
    step.plane = plane;
    step.cornerXMm = corner.at.x;
    step.cornerYMm = corner.at.y;
    step.radiusMm = corner.radius;
    step.heightMm = heightMm;
    steps << step;
  }
  return steps;
}

QJsonObject FilletOp(const BuildStep& step, const QList<EdgeRow>& edges, QString& reason) {
  const QString plane = step.plane.toUpper();
  const int first = 0;
  const int second = plane == QLatin1String("XZ") || plane == QLatin1String("YZ") ? 2 : 1;
  const int along = plane == QLatin1String("YZ") ? 1 : first;
  const auto near = [](double a, double b) { return std::fabs(a - b) <= 0.001; };
  QList<const EdgeRow*> candidates;
  for (const EdgeRow& edge : edges) {
    if (edge.geometry != QLatin1String("Line")) continue;
    if (step.heightMm > 0 && !near(edge.sizeMm, step.heightMm)) continue;
    if (!near(edge.centreMm[size_t(along)], step.cornerXMm) || !near(edge.centreMm[size_t(second)], step.cornerYMm))
      continue;
    candidates << &edge;
  }
  if (candidates.size() == 1) {
    const QJsonObject node{{QStringLiteral("kind"), QStringLiteral("fillet")},
                           {QStringLiteral("of"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("$here")}}},
                           {QStringLiteral("radiusMm"), step.radiusMm},
                           {QStringLiteral("edges"), QJsonArray{candidates.first()->token}}};
    return QJsonObject{{QStringLiteral("op"), QStringLiteral("part.node")},
                       {QStringLiteral("how"), QStringLiteral("wrap")},
                       {QStringLiteral("address"), QStringLiteral("solid")},
                       {QStringLiteral("node"), node}};
  }
  if (candidates.isEmpty())
    reason = QStringLiteral("no straight edge of the part stands at the rounded corner %1, %2 mm of the sketch, so it "
                            "was not filleted")
                 .arg(BuildNumber(step.cornerXMm), BuildNumber(step.cornerYMm));
  else
    reason = QStringLiteral("%1 edges stand at the rounded corner %2, %3 mm of the sketch, so it was not filleted")
                 .arg(QString::number(candidates.size()), BuildNumber(step.cornerXMm), BuildNumber(step.cornerYMm));
  return QJsonObject();
}

QString NoBuildableSteps() {
  return QStringLiteral("The model did not produce buildable steps. Try a stronger model or rephrase.");
}

}  // namespace ChatRules
