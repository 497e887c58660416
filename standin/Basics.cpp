#include "FeMesh.h"
#include "OcctPart.h"
#include "Verbs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

namespace {

const QString kName = "Kesk stand-in engine";
const QString kVersion = "0.1.0-standin";

int Version(const QStringList& args) {
  if (Verbs::WantsJson(args))
    Verbs::PrintJson(QJsonObject{{"name", kName}, {"version", kVersion}, {"standin", true}});
  else
    Verbs::Print(kName + " " + kVersion);
  return 0;
}

// The notices of other makers' software, as readable text: the stand-in carries none, and
// names the libraries it links.
int Notices(const QStringList&) {
  Verbs::Print(QString("Third-party notices of the %1 %2").arg(kName, kVersion));
  Verbs::Print(QString());
  Verbs::Print("The stand-in carries no other maker's software: it is built from the workbench's own sources");
  if (OcctPart::KernelVersion().isEmpty()) {
    Verbs::Print("and links only Qt Core, which the workbench loads as well and whose notices come with Qt.");
  } else {
    Verbs::Print("and links Qt Core, which the workbench loads as well and whose notices come with Qt, and");
    Verbs::Print(OcctPart::KernelVersion() + " from the system (LGPL 2.1 with its exception), whose notices come "
                                             "with its packages.");
  }
  Verbs::Print("Licence: the stand-in is under the workbench's own licence, the one it is shipped with.");
  return 0;
}

// mesh family: the doctor's Blender row names the Blender of this machine (KESK_BLENDER,
// else the one on PATH), and no path when KESK_BLENDER names nothing that runs. On a
// machine with no Blender at all the stand-in stands in for it, its own path and a
// version marked "(stand-in)" in the row, so that a first render and mesh edit work on a
// fresh machine. Test
// behaviour: KESK_STANDIN_BLENDER "standin" has the stand-in play Blender (it writes
// the mesh unchanged), and "missing" names no Blender even where one is installed.
QString StandinBlender() {
  const QByteArray asked = qgetenv("KESK_STANDIN_BLENDER");
  if (asked == "missing") return QString();
  if (asked == "standin") return QCoreApplication::applicationFilePath();
  const QFileInfo named(qEnvironmentVariable("KESK_BLENDER"));
  if (!named.filePath().isEmpty()) return named.isFile() && named.isExecutable() ? named.absoluteFilePath() : QString();
  const QString installed = QStandardPaths::findExecutable("blender");
  return installed.isEmpty() ? QCoreApplication::applicationFilePath() : installed;
}

bool StandinBlenderMissing() { return StandinBlender().isEmpty(); }

QJsonArray StandinBlenderRows() {
  const QJsonObject row{{"name", "Blender"},
                        {"carries", "kesk render and kesk mesh"},
                        {"envVar", "KESK_BLENDER"}};
  QJsonObject blender = row;
  const QString path = StandinBlender();
  if (path.isEmpty()) {
    blender.insert("path", "");
    blender.insert("version", "");
    return QJsonArray{blender};
  }
  blender.insert("path", path);
  blender.insert("version", path == QCoreApplication::applicationFilePath() ? "4.2.0 (stand-in)" : "");
  blender.insert("archs", QJsonArray{QSysInfo::buildCpuArchitecture()});
  return QJsonArray{blender};
}

// The machine's memory as /proc/meminfo states it, in bytes; 0 when it cannot be read.
double StandinMemoryBytes() {
  QFile meminfo("/proc/meminfo");
  if (!meminfo.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : meminfo.readAll().split('\n')) {
    if (!line.startsWith("MemTotal:")) continue;
    const QList<QByteArray> words = line.mid(9).simplified().split(' ');
    bool ok = false;
    const double kib = words.value(0).toDouble(&ok);
    return ok ? kib * 1024.0 : 0;
  }
  return 0;
}

// The CAD kernel as the engine looks for it: only through KESK_FREECAD, so that a path
// set on the window's Simulation page shows in the next answer. The stand-in runs no
// kernel; it reports the program the variable names when that is a file it could run.
QJsonObject StandinFreecadRow() {
  QJsonObject row{{"name", "FreeCAD"}, {"carries", "kesk build and the part verbs"}, {"envVar", "KESK_FREECAD"}};
  const QFileInfo named(qEnvironmentVariable("KESK_FREECAD"));
  if (!named.filePath().isEmpty() && named.isFile() && named.isExecutable()) {
    row.insert("path", named.absoluteFilePath());
    row.insert("archs", QJsonArray{QSysInfo::buildCpuArchitecture()});
  }
  return row;
}

}  // namespace

// resultvideo family: ffmpeg as the doctor finds it (Verbs.h).
QString StandinFfmpeg() {
  const QString named = qEnvironmentVariable("KESK_STANDIN_FFMPEG");
  if (named == "missing") return QString();
  return named.isEmpty() ? QStandardPaths::findExecutable("ffmpeg") : named;
}

namespace {

// The doctor's reply as the window's reader takes it. Test behaviour: KESK_STANDIN_DOCTOR
// "nochecks" answers without the list of checks, which the reader refuses, and
// "noprograms" names no program at all; the answer is held by KESK_STANDIN_HOLD (Verbs.h).
// What the stand-in does for real, with the kernel and the tools it drives.
QString StandinDoesWhat() {
  const QString kernel = OcctPart::KernelVersion();
  const QString gmsh = FeMesh::GmshVersion();
  const QString ccx = FeMesh::CalculixVersion();
  QStringList does;
  QStringList nothing;
  if (kernel.isEmpty())
    nothing << QStringLiteral("models");
  else
    does << QStringLiteral("models parts on ") + kernel;
  if (gmsh.isEmpty() || ccx.isEmpty())
    nothing << QStringLiteral("meshes") << QStringLiteral("solves");
  else
    does << QStringLiteral("meshes with %1 and solves with %2").arg(gmsh, ccx);
  nothing << QStringLiteral("renders");
  const QString none = nothing.size() == 1 ? nothing.first() + QStringLiteral(" nothing")
                                           : nothing.mid(0, nothing.size() - 1).join(QStringLiteral(", ")) +
                                                 QStringLiteral(" and ") + nothing.last() + QStringLiteral(" nothing");
  does << none;
  const QString last = does.takeLast();
  return kName + QStringLiteral(" answers in place of the Kesk command line; it ") +
         (does.isEmpty() ? last : does.join(QStringLiteral(", ")) + QStringLiteral(", and ") + last);
}

int Doctor(const QStringList&) {
  Verbs::HoldAnswer("doctor");
  const bool noPrograms = qEnvironmentVariable("KESK_STANDIN_DOCTOR") == "noprograms";
  QJsonArray engines = StandinBlenderRows();
  engines.append(StandinFreecadRow());
  // The kernel the stand-in models on, linked into it.
  if (!OcctPart::KernelVersion().isEmpty())
    engines.append(QJsonObject{{"name", "Open CASCADE"},
                               {"path", QCoreApplication::applicationFilePath()},
                               {"version", OcctPart::KernelVersion()},
                               {"carries", "kesk build and the part verbs"},
                               {"archs", QJsonArray{QSysInfo::buildCpuArchitecture()}}});
  // What the My Server page compares a far machine's tools with.
  // The stand-in runs none of them, so none has a path here.
  engines.append(QJsonObject{{"name", "gmsh"}, {"version", "gmsh 4.11.1"}, {"carries", "meshing for stress and heat"}});
  engines.append(
      QJsonObject{{"name", "CalculiX"}, {"version", "CalculiX 2.21"}, {"carries", "stress and heat solves"}});
  engines.append(
      QJsonObject{{"name", "physics Python"}, {"version", "Python 3.11.2"}, {"carries", "rig simulations"}});
  const QString ffmpeg = StandinFfmpeg();
  if (!ffmpeg.isEmpty())
    engines.append(QJsonObject{{"name", "ffmpeg"},
                               {"path", ffmpeg},
                               {"version", ""},
                               {"carries", "viewport videos"},
                               {"envVar", "KESK_FFMPEG"},
                               {"archs", QJsonArray{QSysInfo::buildCpuArchitecture()}}});
  if (noPrograms) engines = QJsonArray();
  const QJsonObject machine{{"platform", QSysInfo::kernelType()},
                            {"arch", QSysInfo::currentCpuArchitecture()},
                            {"cpu", QSysInfo::currentCpuArchitecture()},
                            {"cores", QThread::idealThreadCount()},
                            {"memoryBytes", StandinMemoryBytes()},
                            {"freeDiskBytes", static_cast<double>(Verbs::DataFolderFreeBytes())},
                            {"engines", engines}};
  // "name" stays as the stand-in always wrote it; "id" and "area" are what the doctor reader draws.
  const QJsonObject check{{"name", "engine"},
                          {"id", "engine"},
                          {"area", "engine"},
                          {"severity", "info"},
                          {"message", StandinDoesWhat()}};
  QJsonArray checks{check};
  if (!FeMesh::MissingTools().isEmpty())
    checks.append(QJsonObject{{"name", "gmsh and CalculiX"},
                              {"id", "fe-tools"},
                              {"area", "engines"},
                              {"severity", "alert"},
                              {"message", FeMesh::MissingTools()},
                              {"fix", "install gmsh and calculix-ccx (./dev start installs them)"}});
  if (!OcctPart::MissingSentence().isEmpty())
    checks.append(QJsonObject{{"name", "occt"},
                              {"id", "occt"},
                              {"area", "engines"},
                              {"severity", "alert"},
                              {"message", OcctPart::MissingSentence()},
                              {"fix", "install libocct-modeling-algorithms-dev and libocct-data-exchange-dev "
                                      "(./dev start installs them), then build again"}});
  if (StandinBlenderMissing())
    checks.append(QJsonObject{{"name", "blender"},
                              {"id", "blender"},
                              {"area", "engines"},
                              // Only the test behaviour makes it an alert: renders alone need Blender.
                              {"severity", qgetenv("KESK_STANDIN_BLENDER") == "missing" ? "alert" : "warn"},
                              {"message", "Blender not found. Unavailable: kesk render and kesk mesh."},
                              {"fix", "install Blender 4.2 or later from https://www.blender.org/download/, or point "
                                      "KESK_BLENDER at it"}});
  if (ffmpeg.isEmpty())
    checks.append(QJsonObject{{"name", "ffmpeg"},
                              {"id", "ffmpeg"},
                              {"area", "engines"},
                              {"severity", "warn"},
                              {"message", "ffmpeg not found. Unavailable: viewport videos."},
                              {"fix", "install ffmpeg, or point KESK_STANDIN_FFMPEG at it"}});
  // What a person can still do when no model can answer a question.
  const QJsonObject withoutModel{
      {"say", "No model can answer here. Building, studying, drawing and everything else in the menus work "
              "without one; add a model to ask questions."}};
  if (qEnvironmentVariable("KESK_STANDIN_DOCTOR") == "nochecks") {
    Verbs::PrintJson(QJsonObject{{"name", kName}, {"version", kVersion}, {"standin", true}, {"machine", machine}});
    return 0;
  }
  Verbs::PrintJson(QJsonObject{{"name", kName},
                               {"version", kVersion},
                               {"standin", true},
                               {"checks", checks},
                               {"machine", machine},
                               {"withoutModel", withoutModel}});
  return 0;
}

// Keeps a setting as the one "KEY: VALUE" line of config.yaml, leaving the other lines
// as they were: the privacy mode, the monthly money ceiling and where local models run.
int ConfigSet(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.size() != 2) {
    Verbs::Say("config set takes a key and a value");
    return 2;
  }
  const QString key = operands[0];
  const QString value = operands[1];
  // The render, compute and model server settings are kept as typed; an empty value is
  // kept as set to nothing.
  static const QStringList kept{"privacy",        "models.budgetCapUsd", "models.host",  "render.host",
                                "render.blender", "render.device",       "render.gpu",   "compute.host",
                                "compute.gmsh",   "compute.ccx",         "compute.python", "compute.maxMeshNodes"};
  if (!kept.contains(key)) {
    Verbs::Say(QString("the stand-in engine keeps no setting called %1").arg(key));
    return 2;
  }
  if (!qEnvironmentVariable("KESK_STANDIN_CONFIG_REFUSE").isEmpty() &&
      qEnvironmentVariable("KESK_STANDIN_CONFIG_REFUSE") == key) {
    Verbs::Say(QString("%1: nothing was set, the stand-in does not take that value").arg(key));
    return 1;
  }
  if (key == "privacy" && value != "local" && value != "public" && value != "any") {
    Verbs::Say(QString("privacy is local, public or any, not %1").arg(value));
    return 2;
  }
  bool isNumber = false;
  const double dollars = value.toDouble(&isNumber);
  if (key == "models.budgetCapUsd" && (!isNumber || !(dollars >= 0))) {
    Verbs::Say(QString("the money ceiling is a number of US dollars, 0 or more, not %1").arg(value));
    return 2;
  }
  bool whole = false;
  if (key == "compute.maxMeshNodes" && (value.toLongLong(&whole) <= 0 || !whole)) {
    Verbs::Say(QString("compute.maxMeshNodes is the most nodes a mesh may have, a whole number above 0, not %1").arg(value));
    return 2;
  }
  const QString folder = Verbs::DataFolder();
  const QString path = QDir(folder).filePath("config.yaml");
  QStringList lines;
  QFile old(path);
  if (old.open(QIODevice::ReadOnly)) lines = QString::fromUtf8(old.readAll()).split('\n');
  old.close();
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  QStringList written;
  bool placed = false;
  const QString head = key + ":";
  for (const QString& line : lines) {
    if (!line.startsWith(head)) {
      written << line;
    } else if (!placed) {
      written << head + " " + value;
      placed = true;
    }
  }
  if (!placed) written << head + " " + value;
  QSaveFile file(path);
  if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) ||
      file.write((written.join('\n') + '\n').toUtf8()) < 0 || !file.commit()) {
    Verbs::Say(QString("the stand-in engine could not write %1").arg(path));
    return 1;
  }
  Verbs::PrintJson(QJsonObject{{"key", key}, {"value", value}, {"file", path}});
  return 0;
}

const Verbs::Registration version({"version"}, Version);
const Verbs::Registration notices({"notices"}, Notices);
const Verbs::Registration doctor({"doctor"}, Doctor);
const Verbs::Registration configSet({"config", "set"}, ConfigSet);

}  // namespace

QString Verbs::StandinVersion() { return kVersion; }
