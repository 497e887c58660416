// "cad stress <spec> --json" and "cad thermal <spec> --json": the stand-in's solves. The
// spec's part must lie in the folder; the answer is a small, plausible record written
// beside the spec as "<name>.cadstress.json" or "<name>.cadthermal.json" and printed.
// A stress study is solved when it names held faces and loaded faces; a thermal study
// when it holds at least one temperature or film. A spec that names no part (a sample's
// study, run on its copy) is answered unsolved. Progress lines go to standard error.
//
//   KESK_STANDIN_STUDY_REFUSE  a sentence: the solve refuses with it and exit code 1
//   KESK_STANDIN_RUNS_REFUSE   the same, shared with the other runs
//   KESK_STANDIN_STUDY_LOG     a file: each run appends its arguments, one line

#include "Verbs.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

namespace {

bool StudySpecRead(const QStringList& args, const QString& verb, QJsonObject& spec) {
  const QString log = qEnvironmentVariable("KESK_STANDIN_STUDY_LOG");
  if (!log.isEmpty()) {
    QFile logFile(log);
    if (logFile.open(QIODevice::Append)) logFile.write((args.join(QLatin1Char(' ')) + QLatin1Char('\n')).toUtf8());
  }
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.isEmpty()) {
    Verbs::Say(QStringLiteral("cad %1 takes one study spec").arg(verb));
    return false;
  }
  QFile file(operands.first());
  if (!file.open(QIODevice::ReadOnly)) {
    Verbs::Say(QStringLiteral("%1 could not be read: %2").arg(operands.first(), file.errorString()));
    return false;
  }
  spec = QJsonDocument::fromJson(file.read(4 << 20)).object();
  for (const char* variable : {"KESK_STANDIN_STUDY_REFUSE", "KESK_STANDIN_RUNS_REFUSE"}) {
    const QString refusal = qEnvironmentVariable(variable);
    if (!refusal.isEmpty()) {
      Verbs::Say(refusal);
      return false;
    }
  }
  const QString of = spec.value(QLatin1String("of")).toString();
  if (spec.contains(QLatin1String("of")) && (of.isEmpty() || !QFileInfo(of).isFile())) {
    Verbs::Say(QStringLiteral("the study names the part %1, which is not in this folder").arg(of));
    return false;
  }
  // The name becomes the record's file name: a path in it would write elsewhere.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_.-]*$"));
  if (!plain.match(spec.value(QLatin1String("name")).toString()).hasMatch()) {
    Verbs::Say(QStringLiteral("the study has no name, or its name is not a plain file name"));
    return false;
  }
  return true;
}

bool NamesFaces(const QJsonObject& block) {
  return !block.value(QLatin1String("face")).toString().isEmpty() ||
         !block.value(QLatin1String("faces")).toArray().isEmpty();
}

int StudyAnswer(const QJsonObject& record, const QString& suffix) {
  const QString name = record.value(QLatin1String("name")).toString() + suffix;
  QJsonObject answer = record;
  answer.insert(QStringLiteral("mismatches"), QJsonArray());
  QSaveFile out(name);
  const QByteArray bytes = QJsonDocument(answer).toJson();
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    Verbs::Say(QStringLiteral("%1 could not be written: %2").arg(name, out.errorString()));
    return 1;
  }
  Verbs::PrintJson(answer);
  return 0;
}

int CadStress(const QStringList& args) {
  QJsonObject spec;
  if (!StudySpecRead(args, QStringLiteral("stress"), spec)) return 1;
  const QJsonObject load = spec.value(QLatin1String("load")).toObject();
  const QJsonArray forceN = load.value(QLatin1String("forceN")).toArray();
  const double force[3] = {forceN.at(0).toDouble(), forceN.at(1).toDouble(), forceN.at(2).toDouble()};
  const double pressureMPa = load.value(QLatin1String("pressureMPa")).toDouble();
  const double magnitude = std::sqrt(force[0] * force[0] + force[1] * force[1] + force[2] * force[2]);
  const double peak = magnitude > 0 ? magnitude / 10 : pressureMPa * 3;
  const bool solved = NamesFaces(spec.value(QLatin1String("restraint")).toObject()) && NamesFaces(load);
  const double sizeMm = spec.value(QLatin1String("meshSizeMm")).toDouble(4);
  Verbs::Say(QStringLiteral("Meshing at %1 mm").arg(sizeMm));
  Verbs::Say(QStringLiteral("mesh done: 125 nodes"));
  Verbs::Say(QStringLiteral("Solving"));
  QJsonObject material = spec.value(QLatin1String("material")).toObject();
  if (!material.contains(QLatin1String("youngsModulusMPa"))) {
    material.insert(QStringLiteral("youngsModulusMPa"), 210000);
    material.insert(QStringLiteral("poissonsRatio"), 0.3);
  }
  const QJsonObject record{
      {"name", spec.value(QLatin1String("name")).toString()},
      {"engine", "kesk stress (stand-in)"},
      {"of", QJsonObject{{"path", spec.value(QLatin1String("of")).toString()}}},
      {"materials", QJsonArray{QJsonObject{{"material", material}, {"vonMisesMaxMPa", peak}, {"vonMisesMeanMPa", peak / 6}}}},
      {"mesh", QJsonObject{{"sizeMm", sizeMm}}},
      {"load", QJsonObject{{"askedForceN", QJsonArray{force[0], force[1], force[2]}}}},
      {"solved", solved},
      {"displacement", QJsonObject{{"alongLoadMeanMm", peak / 10000}}},
      {"stress", QJsonObject{{"vonMisesMaxMPa", peak}}},
      {"cases", QJsonArray{QJsonObject{{"name", "load"}, {"stress", QJsonObject{{"vonMisesMaxMPa", peak}}}}}}};
  return StudyAnswer(record, QStringLiteral(".cadstress.json"));
}

int CadThermal(const QStringList& args) {
  QJsonObject spec;
  if (!StudySpecRead(args, QStringLiteral("thermal"), spec)) return 1;
  const QJsonArray holds = spec.value(QLatin1String("holds")).toArray();
  const QJsonArray films = spec.value(QLatin1String("films")).toArray();
  const double powerW = spec.value(QLatin1String("power")).toObject().value(QLatin1String("powerW")).toDouble();
  double held = 20;
  QJsonArray heldOut;
  for (const QJsonValue& value : holds) {
    const QJsonObject hold = value.toObject();
    held = hold.value(QLatin1String("temperatureC")).toDouble(held);
    heldOut.append(QJsonObject{{"temperatureC", held}, {"nodeCount", 9}, {"heatOutW", powerW}});
  }
  Verbs::Say(QStringLiteral("Meshing"));
  Verbs::Say(QStringLiteral("mesh done: 125 nodes"));
  Verbs::Say(QStringLiteral("Solving"));
  QJsonObject record{{"name", spec.value(QLatin1String("name")).toString()},
                     {"engine", "kesk thermal (stand-in)"},
                     {"of", QJsonObject{{"path", spec.value(QLatin1String("of")).toString()}}},
                     {"bodies", QJsonArray()},
                     {"mesh", QJsonObject{{"nodes", 125}, {"elements", 384}, {"elementType", "C3D4"},
                                          {"sizeMm", spec.value(QLatin1String("meshSizeMm")).toDouble(4)},
                                          {"order", 1}}},
                     {"holds", heldOut},
                     {"solved", !holds.isEmpty() || !films.isEmpty()},
                     {"temperature", QJsonObject{{"peakC", held + powerW / 10}, {"minC", held}}}};
  if (powerW != 0)
    record.insert("power", QJsonObject{{"nodeCount", 9}, {"askedW", powerW}, {"perNodeW", powerW / 9}});
  return StudyAnswer(record, QStringLiteral(".cadthermal.json"));
}

const Verbs::Registration cadStress({"cad", "stress"}, CadStress);
const Verbs::Registration cadThermal({"cad", "thermal"}, CadThermal);

}  // namespace
