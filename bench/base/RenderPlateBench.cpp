// The stand-in's render of the plate with its hole (70 x 28 x 15 mm, a 20 mm hole
// through it, built by the engine into a STEP) from the iso view, at two sizes: `render`
// tessellating the STEP and driving Blender with Cycles on the processor, against the
// same Blender command run directly, in the same run, on the very scene file, script and
// mesh the stand-in wrote (kept by KESK_STANDIN_KEEP_SCRATCH). The time measured is the
// stand-in's; "blender_s" is Blender's own, "ratio" the one over the other and
// "ratio_best" the same of the quickest run of each, which a busy machine disturbs
// least, so that what the stand-in adds of its own shows beside Blender's cost.
#include "engine/Engine.h"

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

namespace {

// Runs a program in a folder to its end; the wall seconds it took, or a negative figure
// with the reason when it did not run cleanly.
double RenderPlateRun(const QString& program, const QStringList& args, const QString& folder,
                      QProcessEnvironment environment, QString& why) {
  QProcess process;
  process.setWorkingDirectory(folder);
  // Blender reads a relative path on its command line against PWD.
  environment.insert("PWD", folder);
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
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
              .arg(program, QString::number(process.exitCode()), QString::fromUtf8(process.readAll()).trimmed().right(300));
    return -1;
  }
  return seconds;
}

bool RenderPlateWrite(const QString& path, const QJsonObject& object) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(object).toJson()) > 0;
}

bool RenderPlateFiles(const QString& folder, int width, int samples, QString& why) {
  QJsonArray entities;
  const double corners[5][2] = {{0, 0}, {70, 0}, {70, 28}, {0, 28}, {0, 0}};
  for (int i = 0; i < 4; ++i)
    entities.append(QJsonObject{{"id", i + 1},
                                {"kind", "line"},
                                {"fromMm", QJsonArray{corners[i][0], corners[i][1]}},
                                {"toMm", QJsonArray{corners[i + 1][0], corners[i + 1][1]}}});
  entities.append(QJsonObject{{"id", 5}, {"kind", "circle"}, {"centreMm", QJsonArray{35, 14}}, {"radiusMm", 10}});
  const QJsonObject part{{"name", "plate"},
                         {"solid", QJsonObject{{"kind", "pad"},
                                               {"heightMm", 15},
                                               {"sketch", QJsonObject{{"plane", "XY"}, {"entities", entities}}}}}};
  const QJsonObject spec{{"name", "plate"},
                         {"of", "plate.step"},
                         {"camera", QJsonObject{{"view", "iso"}, {"lensMm", 50}}},
                         {"lighting", "studio"},
                         {"background", "#ffffff"},
                         {"resolution", QJsonArray{width, width * 3 / 4}},
                         {"samples", samples},
                         {"device", "cpu"},
                         {"denoise", false}};
  if (!RenderPlateWrite(QDir(folder).filePath("plate.json"), part) ||
      !RenderPlateWrite(QDir(folder).filePath("plate.renderspec.json"), spec)) {
    why = QStringLiteral("the plate's files could not be written");
    return false;
  }
  return RenderPlateRun(Engine::Locate(), {"cad", "build", "plate.json", "--json"}, folder,
                        QProcessEnvironment::systemEnvironment(), why) >= 0;
}

void engine_render_plate(benchmark::State& state) {
  BenchCoreApp();
  const int width = int(state.range(0));
  const int samples = int(state.range(1));
  const QString engine = Engine::Locate();
  const QString blender = QStandardPaths::findExecutable("blender");
  if (engine.isEmpty() || blender.isEmpty()) {
    state.SkipWithError("needs the stand-in beside this program and blender installed");
    return;
  }
  QTemporaryDir folder;
  const QString kept = QDir(folder.path()).filePath("kept");
  QString why;
  if (!folder.isValid() || !RenderPlateFiles(folder.path(), width, samples, why)) {
    state.SkipWithError(why.toUtf8().constData());
    return;
  }
  QProcessEnvironment standin = QProcessEnvironment::systemEnvironment();
  standin.insert("KESK_STANDIN_KEEP_SCRATCH", kept);
  standin.remove("KESK_BLENDER");
  double standinSeconds = 0;
  double blenderSeconds = 0;
  double standinBest = 0;
  double blenderBest = 0;
  const QStringList render{"render", "plate.renderspec.json", "--json", "--host", "local", "--force"};
  // The command the stand-in runs Blender with, on the files it kept.
  const QStringList direct{"-b", "--factory-startup", "--python-exit-code", "3", "--python", "scene.py", "--",
                           "scene.json"};
  const QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
  if (RenderPlateRun(engine, render, folder.path(), standin, why) < 0) {
    state.SkipWithError(why.toUtf8().constData());
    return;
  }
  bool standinFirst = true;
  for (auto _ : state) {
    // Each goes first every other time, so that neither has the other's warm caches.
    double ours = -1;
    double theirs = -1;
    if (standinFirst) {
      ours = RenderPlateRun(engine, render, folder.path(), standin, why);
      if (ours >= 0) theirs = RenderPlateRun(blender, direct, kept, plain, why);
    } else {
      theirs = RenderPlateRun(blender, direct, kept, plain, why);
      if (theirs >= 0) ours = RenderPlateRun(engine, render, folder.path(), standin, why);
    }
    standinFirst = !standinFirst;
    if (ours < 0 || theirs < 0) {
      state.SkipWithError(why.toUtf8().constData());
      return;
    }
    state.SetIterationTime(ours);
    standinSeconds += ours;
    blenderSeconds += theirs;
    standinBest = standinBest > 0 ? std::min(standinBest, ours) : ours;
    blenderBest = blenderBest > 0 ? std::min(blenderBest, theirs) : theirs;
  }
  const double runs = double(state.iterations());
  state.counters["blender_s"] = blenderSeconds / runs;
  state.counters["ratio"] = blenderSeconds > 0 ? standinSeconds / blenderSeconds : 0;
  state.counters["ratio_best"] = blenderBest > 0 ? standinBest / blenderBest : 0;
}

// 160 x 120 px with 4 samples, as the tests render it, and 640 x 480 px with 32.
BENCHMARK(engine_render_plate)
    ->Args({160, 4})
    ->Args({640, 32})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

}  // namespace
