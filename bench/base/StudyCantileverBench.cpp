// The stand-in's stress study of a steel cantilever, 100 x 10 x 10 mm, held at one end
// and pushed 100 N down at the other, at three element sizes, and of one 200 mm long at
// the coarsest size a designer uses, 5 mm; each as a box the part file describes and as
// a solid `cad build` made, whose STEP the stand-in reads with the kernel as it does a
// designer's part: `cad stress` meshing with
// gmsh and solving with CalculiX, against gmsh and ccx run directly, in the same run, on
// the very input files the stand-in wrote (kept by KESK_STANDIN_KEEP_SCRATCH). The time
// measured is the stand-in's; "tools_s" is the two tools' own, "ratio" the one over the
// other, "ratio_median" the same of the median run of each, which one slow run on a busy
// machine does not move, and "ratio_best" of the quickest run of each, which a busy
// machine disturbs least, so that what the stand-in adds of its own shows beside the
// tools' cost.
// The peak von Mises stress and the tip's mean deflection are reported beside the hand
// answers 6FL/(bh^2) = 60 MPa and FL^3/(3EI) = 0.1905 mm (of the 100 mm beam; 120 MPa
// and 1.524 mm of the 200 mm one).
#include "engine/Engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchCoreApp.h"

#include <algorithm>
#include <vector>

namespace {

// Runs a program in a folder to its end; the wall seconds it took, or a negative figure
// with the reason when it did not run cleanly.
double CantileverRun(const QString& program, const QStringList& args, const QString& folder,
                     const QProcessEnvironment& environment, QByteArray* out, QString& why) {
  QProcess process;
  process.setWorkingDirectory(folder);
  process.setProcessEnvironment(environment);
  QElapsedTimer clock;
  clock.start();
  process.start(program, args);
  if (!process.waitForStarted(30000) || !process.waitForFinished(10 * 60 * 1000)) {
    why = QStringLiteral("%1 did not run: %2").arg(program, process.errorString());
    return -1;
  }
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    why = QStringLiteral("%1 ended with %2: %3")
              .arg(program, QString::number(process.exitCode()),
                   QString::fromUtf8(process.readAllStandardError()).trimmed().right(300));
    return -1;
  }
  if (out) *out = process.readAllStandardOutput();
  return seconds;
}

// The middle of the runs' times (the mean of the two middle ones of an even count).
double CantileverMedian(std::vector<double> runs) {
  if (runs.empty()) return 0;
  std::sort(runs.begin(), runs.end());
  const size_t half = runs.size() / 2;
  return runs.size() % 2 ? runs[half] : (runs[half - 1] + runs[half]) / 2;
}

bool CantileverSpec(const QString& folder, double sizeMm, double lengthMm, bool built, const QString& engine) {
  if (built) {
    const QJsonObject solid{{"name", "beam"},
                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{lengthMm, 10, 10}}}}};
    QFile file(QDir(folder).filePath("beam.json"));
    QString why;
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(solid).toJson()) <= 0) return false;
    file.close();
    if (CantileverRun(engine, {"cad", "build", "beam.json", "--json"}, folder, QProcessEnvironment::systemEnvironment(),
                      nullptr, why) < 0)
      return false;
  } else {
    QFile part(QDir(folder).filePath("beam.step"));
    if (!part.open(QIODevice::WriteOnly) ||
        part.write(QStringLiteral("ISO-10303-21; a box of %1 x 10 x 10 mm\n").arg(lengthMm).toUtf8()) <= 0)
      return false;
  }
  // Sides 5 and 6 of the box round the part are its ends at x = 0 and x = its length.
  const QJsonObject spec{
      {"name", "beam"},
      {"of", "beam.step"},
      {"material", QJsonObject{{"name", "steel"}, {"youngsModulusMPa", 210000}, {"poissonsRatio", 0.3}}},
      {"restraint", QJsonObject{{"kind", "face"}, {"faces", QJsonArray{"face:f5"}}}},
      {"load", QJsonObject{{"kind", "force"}, {"faces", QJsonArray{"face:f6"}}, {"forceN", QJsonArray{0, 0, -100}}}},
      {"meshSizeMm", sizeMm},
      {"elementOrder", 2}};
  QFile file(QDir(folder).filePath("beam.study.json"));
  return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(spec).toJson()) > 0;
}

void engine_study_cantilever(benchmark::State& state) {
  BenchCoreApp();
  const double sizeMm = double(state.range(0)) / 10.0;
  const double lengthMm = double(state.range(1));
  const bool built = state.range(2) != 0;
  const QString engine = Engine::Locate();
  const QString gmsh = QStandardPaths::findExecutable("gmsh");
  const QString ccx = QStandardPaths::findExecutable("ccx");
  if (engine.isEmpty() || gmsh.isEmpty() || ccx.isEmpty()) {
    state.SkipWithError("needs the stand-in beside this program and gmsh and ccx installed");
    return;
  }
  QTemporaryDir folder;
  const QString kept = QDir(folder.path()).filePath("kept");
  if (!folder.isValid() || !CantileverSpec(folder.path(), sizeMm, lengthMm, built, engine)) {
    state.SkipWithError("the cantilever's spec could not be written");
    return;
  }
  QProcessEnvironment standin = QProcessEnvironment::systemEnvironment();
  standin.insert("KESK_STANDIN_KEEP_SCRATCH", kept);
  // The stand-in runs ccx on one thread; so does the direct run.
  QProcessEnvironment tools = QProcessEnvironment::systemEnvironment();
  tools.insert("OMP_NUM_THREADS", "1");
  tools.insert("CCX_NPROC_EQUATION_SOLVER", "1");
  double standinSeconds = 0;
  double toolsSeconds = 0;
  double standinBest = 0;
  double toolsBest = 0;
  std::vector<double> standinRuns, toolsRuns;
  QJsonObject record;
  for (auto _ : state) {
    QDir(kept).removeRecursively();
    QString why;
    QByteArray out;
    const double ours =
        CantileverRun(engine, {"cad", "stress", "beam.study.json", "--json"}, folder.path(), standin, &out, why);
    if (ours < 0) {
      state.SkipWithError(why.toUtf8().constData());
      return;
    }
    const double meshed = CantileverRun(gmsh,
                                        {"part.geo", "-3", "-order", "2", "-clmax", QString::number(sizeMm, 'g', 17),
                                         "-format", "inp", "-o", "part.inp", "-v", "3"},
                                        kept, tools, nullptr, why);
    const double solved = meshed < 0 ? -1 : CantileverRun(ccx, {"-i", "study"}, kept, tools, nullptr, why);
    if (solved < 0) {
      state.SkipWithError(why.toUtf8().constData());
      return;
    }
    state.SetIterationTime(ours);
    standinSeconds += ours;
    toolsSeconds += meshed + solved;
    standinBest = standinBest > 0 ? std::min(standinBest, ours) : ours;
    toolsBest = toolsBest > 0 ? std::min(toolsBest, meshed + solved) : meshed + solved;
    standinRuns.push_back(ours);
    toolsRuns.push_back(meshed + solved);
    record = QJsonDocument::fromJson(out).object();
  }
  const double runs = double(state.iterations());
  state.counters["tools_s"] = toolsSeconds / runs;
  state.counters["ratio"] = toolsSeconds > 0 ? standinSeconds / toolsSeconds : 0;
  const double toolsMedian = CantileverMedian(toolsRuns);
  state.counters["ratio_median"] = toolsMedian > 0 ? CantileverMedian(standinRuns) / toolsMedian : 0;
  state.counters["ratio_best"] = toolsBest > 0 ? standinBest / toolsBest : 0;
  state.counters["nodes"] = record.value("mesh").toObject().value("nodes").toDouble();
  state.counters["peakMPa"] = record.value("stress").toObject().value("vonMisesMaxMPa").toDouble();
  state.counters["tipMm"] = record.value("displacement").toObject().value("alongLoadMeanMm").toDouble();
}

// Element sizes in tenths of a millimetre (4, 3 and 2.5 mm, and 5 mm), the beam's length
// in mm, and 1 for a built solid, 0 for a described box.
BENCHMARK(engine_study_cantilever)
    ->ArgNames({"size", "length", "built"})
    ->Args({40, 100, 0})
    ->Args({30, 100, 0})
    ->Args({25, 100, 0})
    ->Args({50, 200, 0})
    ->Args({40, 100, 1})
    ->Args({30, 100, 1})
    ->Args({25, 100, 1})
    ->Args({50, 200, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
