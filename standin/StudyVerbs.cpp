// "cad stress <spec> --json" and "cad thermal <spec> --json": the stand-in's solves. The
// spec's part must lie in the folder; it is meshed by gmsh and solved by CalculiX
// (StudySolve.cpp), and the record of what ccx computed is written beside the spec as
// "<name>.cadstress.json" or "<name>.cadthermal.json" and printed, with the field
// sidecar it names. A stress spec with "convergence" is solved on each mesh of the
// series, and the series is written beside it as "<name>.cadconverge.json", which the
// record names. A spec that names no part (a sample's study, run on its copy) is
// answered with the placeholder's small, plausible record, unsolved unless it names
// held and loaded faces. Progress lines go to standard error. Every mesh of a study, and
// of its series, is bounded by its estimate before meshing is waited on (FeMesh::SizeFits:
// the setting compute.maxMeshNodes, kept by "config set"; of a real part gmsh is started
// while the kernel reads it, and stopped when the estimate refuses), and by its real
// count before anything is solved on it (FeMesh::MadeFits); a series takes the study's
// own solve at the study's size.
//
//   KESK_STANDIN_STUDY_SOLVER  "placeholder": every study is answered with the
//                              placeholder's record, for tests that pin its figures
//   KESK_STANDIN_STUDY_REFUSE  a sentence: the solve refuses with it and exit code 1
//   KESK_STANDIN_RUNS_REFUSE   the same, shared with the other runs
//   KESK_STANDIN_STUDY_LOG     a file: each run appends its arguments, one line
//   KESK_STANDIN_KEEP_SCRATCH  a folder: gmsh's part.geo and ccx's study.inp are copied there
//                              as each tool is started on them (FeMesh::KeepScratchFile)
//   KESK_STANDIN_STUDY_ANSWER  how the stress or thermal solve answers in place of its record:
//     "slow"         starts a grandchild in its process group, which writes its pid into
//                    "<name>.grandchild" and lives 60 s, then works 60 s before answering
//     "empty"        says nothing and prints nothing, exit 1
//     "stderr"       says a sentence of CalculiX's on standard error only, exit 1
//     "compute-host" says that the compute host refused the study, exit 1
//     "array"        prints a JSON array
//     "not-json"     prints a line that is not JSON
//     "unreadable"   prints a JSON object that is not a stress record
//     "unsolved"     the record says it was not solved, with one mismatch
//     "series-out"   the record names a convergence series outside the folder
//     "held-node"    says that the heat flow landed on a held node, exit 1
//     "unbalanced"   the thermal record's heat in and out differ by 2.5 W
// A study that is not solved, stress or thermal, still writes and prints its record, with
// exit 1.

#include "FeMesh.h"
#include "StudySolve.h"
#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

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
  // The name becomes the record's file name: a path in it would write elsewhere. A name
  // in words, as a part named "Side bracket" gives its study, is a file name like any.
  if (!Verbs::FileNameFits(spec.value(QLatin1String("name")).toString())) {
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
  if (!answer.contains(QLatin1String("mismatches"))) answer.insert(QStringLiteral("mismatches"), QJsonArray());
  QSaveFile out(name);
  const QByteArray bytes = QJsonDocument(answer).toJson();
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    Verbs::Say(QStringLiteral("%1 could not be written: %2").arg(name, out.errorString()));
    return 1;
  }
  Verbs::PrintJson(answer);
  return 0;
}

// Writes and prints the record; the exit code is the same rule for every study: 0 only
// when it was written and solved, so that a caller that reads the code alone never takes
// an unsolved study for an answer.
int StudyAnswerExit(const QJsonObject& record, const QString& suffix) {
  const int written = StudyAnswer(record, suffix);
  return written != 0 || record.value(QLatin1String("solved")).toBool() ? written : 1;
}

// A child of this run in its process group that notes its pid beside the spec and
// lives a minute unless the group is killed.
void StressGrandchild(const QString& name) {
  const QByteArray file = QFile::encodeName(name + QStringLiteral(".grandchild"));
  if (::fork() != 0) return;
  // Only plain system calls after the fork.
  const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) {
    char line[32];
    const int size = std::snprintf(line, sizeof line, "%d\n", static_cast<int>(::getpid()));
    if (::write(fd, line, static_cast<size_t>(size)) < 0) _exit(1);
    ::close(fd);
  }
  for (int tenths = 0; tenths < 600; ++tenths) ::usleep(100000);
  _exit(0);
}

// The answers in place of a record; true when the run is over with exitCode.
bool StressAnswersInstead(const QString& how, const QString& name, int& exitCode) {
  exitCode = 1;
  if (how == QLatin1String("slow")) {
    StressGrandchild(name);
    Verbs::Say(QStringLiteral("Meshing"));
    if (!Verbs::Pause(60000)) return true;
    return false;
  }
  if (how == QLatin1String("empty")) return true;
  if (how == QLatin1String("held-node")) {
    Verbs::Say(QStringLiteral("the heat flow face has every node on a held node, so no heat enters"));
    return true;
  }
  if (how == QLatin1String("stderr")) {
    Verbs::Say(QStringLiteral("CalculiX stopped: the stiffness matrix is singular"));
    return true;
  }
  if (how == QLatin1String("compute-host")) {
    Verbs::Say(QStringLiteral("the Compute Host solver-2 refused the study: its queue is full"));
    return true;
  }
  exitCode = 0;
  if (how == QLatin1String("array")) {
    Verbs::PrintJson(QJsonArray{QJsonObject{{"name", name}}});
    return true;
  }
  if (how == QLatin1String("not-json")) {
    std::fputs("CalculiX 2.21 finished\n", stdout);
    return true;
  }
  if (how == QLatin1String("unreadable")) {
    Verbs::PrintJson(QJsonObject{{"name", name}, {"engine", Verbs::kEngineName}});
    return true;
  }
  return false;
}

// The series of a convergence run on the spec's meshes: the peak settles as the mesh
// gets finer.
QJsonObject StressSeries(const QString& name, const QJsonArray& sizes, double peak) {
  QJsonArray meshes;
  QJsonArray peaks;
  for (qsizetype i = 0; i < sizes.size(); ++i) {
    const double size = sizes.at(i).toDouble();
    const double reached = peak * (1 - 0.02 / double((i + 1) * (i + 1)));
    peaks.append(reached);
    meshes.append(QJsonObject{{"meshSizeMm", size},
                              {"nodes", qint64(1000 * (i + 1) * (i + 1))},
                              {"elements", qint64(600 * (i + 1) * (i + 1))},
                              {"elementType", "C3D10"},
                              {"tookSeconds", 0.5 * double(i + 1)},
                              {"vonMisesMaxMPa", reached},
                              {"vonMisesMeanMPa", reached / 6},
                              {"alongLoadMeanMm", reached / 10000}});
  }
  return QJsonObject{
      {"name", name},
      {"engine", Verbs::kEngineName},
      {"stressRecord", name + QStringLiteral(".cadstress.json")},
      {"plan", QJsonObject{{"sizesMm", sizes}, {"solves", int(sizes.size())}, {"perSolveSeconds", 300},
                           {"budgetSeconds", 900}, {"worstCaseSeconds", 900}, {"says", QJsonArray()}}},
      {"meshes", meshes},
      {"quantities", QJsonArray{QJsonObject{{"what", "peak von Mises stress"},
                                            {"field", "stress.vonMisesMaxMPa"},
                                            {"unit", "MPa"},
                                            {"values", peaks},
                                            {"verdict", "settled"},
                                            {"says", ""}}}},
      {"peak", QJsonObject{{"singular", false}, {"decided", true}, {"why", QJsonArray()}}},
      {"settledWithin", 0.01},
      {"claims", QJsonArray()},
      {"doesNotClaim", QJsonArray{"that the peak is the true stress at a sharp corner"}},
      {"askedFor", QJsonArray()},
      {"mismatches", QJsonArray()}};
}

// A study of a part in the folder is meshed and solved by the tools, unless a test asks
// for one of the answers above or for the placeholder's fixed figures.
bool StudySolvesForReal(const QJsonObject& spec, const QString& answerInstead) {
  return spec.contains(QLatin1String("of")) && answerInstead.isEmpty() &&
         qEnvironmentVariable("KESK_STANDIN_STUDY_SOLVER") != QLatin1String("placeholder");
}

bool StudyWriteJson(const QString& fileName, const QJsonObject& object) {
  QSaveFile out(fileName);
  const QByteArray bytes = QJsonDocument(object).toJson();
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    Verbs::Say(QStringLiteral("%1 could not be written: %2").arg(fileName, out.errorString()));
    return false;
  }
  return true;
}

// The sizes of a convergence series: those listed, else "meshes" sizes, each finer than
// the one before by "refineBy", from the study's own size.
QList<double> StudySeriesSizes(const QJsonObject& spec) {
  const QJsonObject convergence = spec.value(QLatin1String("convergence")).toObject();
  QList<double> sizes;
  for (const QJsonValue& size : convergence.value(QLatin1String("sizesMm")).toArray()) sizes << size.toDouble();
  if (!sizes.isEmpty() || convergence.isEmpty()) return sizes;
  const int meshes = std::clamp(convergence.value(QLatin1String("meshes")).toInt(3), 1, 8);
  const double refineBy = std::max(convergence.value(QLatin1String("refineBy")).toDouble(1.5), 1.01);
  double size = spec.value(QLatin1String("meshSizeMm")).toDouble(4);
  for (int i = 0; i < meshes; ++i, size /= refineBy) sizes << size;
  return sizes;
}

int RealStress(const QJsonObject& spec) {
  const QString studyName = spec.value(QLatin1String("name")).toString();
  QJsonObject record;
  QJsonObject ownEntry;
  QString why;
  const QList<double> sizes = StudySeriesSizes(spec);
  // Every mesh of the series is bounded before the first is made, not after the study's
  // own solve.
  const QString of = spec.value(QLatin1String("of")).toString();
  const int order = spec.value(QLatin1String("elementOrder")).toInt(2) == 1 ? 1 : 2;
  const QString listed = spec.value(QLatin1String("convergence")).toObject().contains(QLatin1String("sizesMm"))
                             ? QStringLiteral("convergence.sizesMm")
                             : QStringLiteral("the convergence series' size");
  const double ownSize = spec.value(QLatin1String("meshSizeMm")).toDouble(4);
  if (!sizes.isEmpty() && !FeMesh::SizeFits(of, ownSize, order, QStringLiteral("meshSizeMm"), why)) {
    Verbs::Say(why);
    return 1;
  }
  for (double size : sizes)
    if (!FeMesh::SizeFits(of, size, order, listed, why)) {
      Verbs::Say(why);
      return 1;
    }
  if (!StudySolve::Stress(spec, record, ownEntry, why)) {
    Verbs::Say(why);
    return 1;
  }
  if (!sizes.isEmpty() && record.value(QLatin1String("solved")).toBool()) {
    const QJsonObject convergence = spec.value(QLatin1String("convergence")).toObject();
    const double settledWithin = convergence.value(QLatin1String("settledWithin")).toDouble(0.01);
    QJsonArray meshes, peaks, sizesOut;
    QList<double> values;
    for (double size : sizes) {
      QJsonObject entry;
      double peak = 0;
      // The study's own mesh was made and solved for the record: its entry is that solve.
      if (!ownEntry.isEmpty() && std::abs(size - ownSize) <= 1e-9 * ownSize) {
        Verbs::Say(QStringLiteral("The mesh at %1 mm is the study's own, solved already").arg(size));
        entry = ownEntry;
        peak = entry.value(QLatin1String("vonMisesMaxMPa")).toDouble();
      } else {
        Verbs::Say(QStringLiteral("Solving the mesh at %1 mm").arg(size));
        if (!StudySolve::SeriesMesh(spec, size, entry, peak, why)) {
          Verbs::Say(why);
          return 1;
        }
      }
      meshes.append(entry);
      peaks.append(peak);
      sizesOut.append(size);
      values << peak;
    }
    // Settled when the last refinement moved the peak by no more than asked; singular
    // when every refinement raised it by more than that.
    const auto change = [&](qsizetype i) { return std::abs(values[i] - values[i - 1]) / std::max(std::abs(values[i]), 1e-12); };
    const bool settled = values.size() >= 2 && change(values.size() - 1) <= settledWithin;
    bool singular = values.size() >= 3;
    for (qsizetype i = 1; i < values.size(); ++i)
      if (!(values[i] > values[i - 1]) || change(i) <= settledWithin) singular = false;
    const QString verdict = settled ? QStringLiteral("settled") : QStringLiteral("not settled");
    const QString seriesName = studyName + QStringLiteral(".cadconverge.json");
    const QJsonObject series{
        {"name", studyName},
        {"engine", Verbs::kEngineName},
        {"stressRecord", studyName + QStringLiteral(".cadstress.json")},
        {"plan", QJsonObject{{"sizesMm", sizesOut}, {"solves", int(sizes.size())}, {"perSolveSeconds", 300},
                             {"budgetSeconds", convergence.value(QLatin1String("budgetSeconds")).toInt(900)},
                             {"worstCaseSeconds", 300 * int(sizes.size())}, {"says", QJsonArray()}}},
        {"meshes", meshes},
        {"quantities", QJsonArray{QJsonObject{{"what", "peak von Mises stress"},
                                              {"field", "stress.vonMisesMaxMPa"},
                                              {"unit", "MPa"},
                                              {"values", peaks},
                                              {"verdict", verdict},
                                              {"says", ""}}}},
        {"peak", QJsonObject{{"singular", singular}, {"decided", values.size() >= 2}, {"why", QJsonArray()}}},
        {"settledWithin", settledWithin},
        {"claims", QJsonArray()},
        {"doesNotClaim", QJsonArray{"that the peak is the true stress at a sharp corner"}},
        {"askedFor", QJsonArray()},
        {"mismatches", QJsonArray()}};
    if (!StudyWriteJson(seriesName, series)) return 1;
    record.insert("convergence", QJsonObject{{"record", seriesName},
                                             {"meshes", int(sizes.size())},
                                             {"peak", verdict},
                                             {"singular", singular}});
  }
  return StudyAnswerExit(record, QStringLiteral(".cadstress.json"));
}

int CadStress(const QStringList& args) {
  QJsonObject spec;
  if (!StudySpecRead(args, QStringLiteral("stress"), spec)) return 1;
  const int farCode = Verbs::FarAnswer(Verbs::Operands(args, 2), QStringLiteral("stress"));
  if (farCode >= 0) return farCode;
  const QString studyName = spec.value(QLatin1String("name")).toString();
  const QString answerInstead = qEnvironmentVariable("KESK_STANDIN_STUDY_ANSWER");
  int insteadCode = 0;
  if (StressAnswersInstead(answerInstead, studyName, insteadCode)) return insteadCode;
  if (StudySolvesForReal(spec, answerInstead)) return RealStress(spec);
  const QJsonObject load = spec.value(QLatin1String("load")).toObject();
  const QJsonArray forceN = load.value(QLatin1String("forceN")).toArray();
  const double force[3] = {forceN.at(0).toDouble(), forceN.at(1).toDouble(), forceN.at(2).toDouble()};
  const double pressureMPa = load.value(QLatin1String("pressureMPa")).toDouble();
  const double magnitude = std::sqrt(force[0] * force[0] + force[1] * force[1] + force[2] * force[2]);
  const double peak = magnitude > 0 ? magnitude / 10 : pressureMPa * 3;
  const bool solved = NamesFaces(spec.value(QLatin1String("restraint")).toObject()) && NamesFaces(load) &&
                      answerInstead != QLatin1String("unsolved");
  const double sizeMm = spec.value(QLatin1String("meshSizeMm")).toDouble(4);
  Verbs::Say(QStringLiteral("Meshing at %1 mm").arg(sizeMm));
  Verbs::Say(QStringLiteral("mesh done: 125 nodes"));
  Verbs::Say(QStringLiteral("Solving"));
  QJsonObject material = spec.value(QLatin1String("material")).toObject();
  if (!material.contains(QLatin1String("youngsModulusMPa"))) {
    material.insert(QStringLiteral("youngsModulusMPa"), 210000);
    material.insert(QStringLiteral("poissonsRatio"), 0.3);
  }
  QJsonObject record{
      {"name", spec.value(QLatin1String("name")).toString()},
      {"engine", Verbs::kEngineName},
      {"of", QJsonObject{{"path", spec.value(QLatin1String("of")).toString()}}},
      {"materials", QJsonArray{QJsonObject{{"material", material}, {"vonMisesMaxMPa", peak}, {"vonMisesMeanMPa", peak / 6}}}},
      {"mesh", QJsonObject{{"sizeMm", sizeMm}}},
      {"load", QJsonObject{{"askedForceN", QJsonArray{force[0], force[1], force[2]}}}},
      {"solved", solved},
      {"displacement", QJsonObject{{"alongLoadMeanMm", peak / 10000}}},
      {"stress", QJsonObject{{"vonMisesMaxMPa", peak}}},
      {"cases", QJsonArray{QJsonObject{{"name", "load"}, {"stress", QJsonObject{{"vonMisesMaxMPa", peak}}}}}}};
  if (answerInstead == QLatin1String("unsolved"))
    record.insert("mismatches", QJsonArray{"the load found no nodes on the faces it names"});
  const QJsonArray sizes = spec.value(QLatin1String("convergence")).toObject().value(QLatin1String("sizesMm")).toArray();
  if (!sizes.isEmpty()) {
    for (const QJsonValue& size : sizes) Verbs::Say(QStringLiteral("Solving the mesh at %1 mm").arg(size.toDouble()));
    const QString seriesName = studyName + QStringLiteral(".cadconverge.json");
    QSaveFile series(seriesName);
    const QByteArray bytes = QJsonDocument(StressSeries(studyName, sizes, peak)).toJson();
    if (!series.open(QIODevice::WriteOnly) || series.write(bytes) != bytes.size() || !series.commit()) {
      Verbs::Say(QStringLiteral("%1 could not be written: %2").arg(seriesName, series.errorString()));
      return 1;
    }
    record.insert("convergence", QJsonObject{{"record", seriesName},
                                             {"meshes", int(sizes.size())},
                                             {"peak", "settled"},
                                             {"singular", false}});
  } else if (answerInstead == QLatin1String("series-out")) {
    record.insert("convergence", QJsonObject{{"record", QStringLiteral("../%1.cadconverge.json").arg(studyName)},
                                             {"meshes", 3},
                                             {"peak", "settled"},
                                             {"singular", false}});
  }
  return StudyAnswerExit(record, QStringLiteral(".cadstress.json"));
}

int CadThermal(const QStringList& args) {
  QJsonObject spec;
  if (!StudySpecRead(args, QStringLiteral("thermal"), spec)) return 1;
  int insteadCode = 0;
  if (StressAnswersInstead(qEnvironmentVariable("KESK_STANDIN_STUDY_ANSWER"),
                           spec.value(QLatin1String("name")).toString(), insteadCode))
    return insteadCode;
  if (StudySolvesForReal(spec, qEnvironmentVariable("KESK_STANDIN_STUDY_ANSWER"))) {
    QJsonObject record;
    QString why;
    if (!StudySolve::Thermal(spec, record, why)) {
      Verbs::Say(why);
      return 1;
    }
    return StudyAnswerExit(record, QStringLiteral(".cadthermal.json"));
  }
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
  const bool solved = (!holds.isEmpty() || !films.isEmpty()) &&
                      qEnvironmentVariable("KESK_STANDIN_STUDY_ANSWER") != QLatin1String("unsolved");
  Verbs::Say(QStringLiteral("Meshing at %1 mm").arg(spec.value(QLatin1String("meshSizeMm")).toDouble(4)));
  Verbs::Say(QStringLiteral("mesh done: 125 nodes"));
  Verbs::Say(QStringLiteral("Solving"));
  Verbs::Say(QStringLiteral("Solver finished"));
  QJsonObject record{{"name", spec.value(QLatin1String("name")).toString()},
                     {"engine", Verbs::kEngineName},
                     {"of", QJsonObject{{"path", spec.value(QLatin1String("of")).toString()}}},
                     {"bodies", QJsonArray()},
                     {"mesh", QJsonObject{{"nodes", 125}, {"elements", 384}, {"elementType", "C3D4"},
                                          {"sizeMm", spec.value(QLatin1String("meshSizeMm")).toDouble(4)},
                                          {"order", spec.value(QLatin1String("elementOrder")).toInt(1)}}},
                     {"holds", heldOut},
                     {"solved", solved},
                     {"temperature", QJsonObject{{"peakC", held + powerW / 10}, {"minC", held}}}};
  if (powerW != 0)
    record.insert("power", QJsonObject{{"nodeCount", 9}, {"askedW", powerW}, {"perNodeW", powerW / 9}});
  if (qEnvironmentVariable("KESK_STANDIN_STUDY_ANSWER") == QLatin1String("unsolved"))
    record.insert("mismatches", QJsonArray{"a boundary found no nodes on the faces it names"});
  if (qEnvironmentVariable("KESK_STANDIN_STUDY_ANSWER") == QLatin1String("unbalanced"))
    record.insert("balanceOffW", 2.5);
  return StudyAnswerExit(record, QStringLiteral(".cadthermal.json"));
}

const Verbs::Registration cadStress({"cad", "stress"}, CadStress);
const Verbs::Registration cadThermal({"cad", "thermal"}, CadThermal);

}  // namespace
