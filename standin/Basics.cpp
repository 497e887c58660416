#include "FeMesh.h"
#include "OcctPart.h"
#include "Verbs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

namespace {

const QString kName = QString::fromLatin1(Verbs::kEngineName);
// A plain release. The name line is what a person reads (About, the reports), so it says
// that this is the stand-in; the "standin" member says the same to a program.
const QString kVersion = "0.1.0";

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

// The architecture an executable was built for, read from its ELF header; empty when the
// file is not one this reader knows.
QString StandinElfArch(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  const QByteArray head = file.read(20);
  if (head.size() < 20 || !head.startsWith("\x7f" "ELF")) return QString();
  // e_machine, in the file's own byte order (EI_DATA 1 little, 2 big).
  const auto low = static_cast<unsigned char>(head[18]);
  const auto high = static_cast<unsigned char>(head[19]);
  const int machine = head[5] == 2 ? (low << 8) | high : (high << 8) | low;
  switch (machine) {
    case 0x3e: return QStringLiteral("x86_64");
    case 0xb7: return QStringLiteral("arm64");
    case 0x03: return QStringLiteral("i386");
    case 0xf3: return QStringLiteral("riscv64");
    default: return QString();
  }
}

// A tool's version as the tool itself says it when asked. The asks are started together
// and each is read when needed, so that the doctor waits for the slowest tool only.
class StandinVersionAsk {
 public:
  StandinVersionAsk(const QString& program, const QStringList& args, const QString& pattern, const QString& name)
      : pattern(pattern), name(name) {
    if (program.isEmpty()) return;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    Verbs::EndWithThisRun(process);
    process.start(program, args);
    started = true;
  }
  ~StandinVersionAsk() {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(1000);
    }
  }
  // "Blender 3.4.1"; empty when the tool did not run or did not say a version.
  QString Said() {
    if (!started || !process.waitForFinished(20000)) return QString();
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(QString::fromUtf8(process.readAll()));
    return match.hasMatch() ? name + QLatin1Char(' ') + match.captured(1) : QString();
  }

 private:
  QProcess process;
  QString pattern;
  QString name;
  bool started = false;
};

// The doctor's row of one tool: its path and version when it was found, both empty when
// it was looked for and is not there.
QJsonObject StandinToolRow(const QString& name, const QString& carries, const QString& path, const QString& version,
                           const QString& envVar = QString()) {
  QJsonObject row{{"name", name}, {"carries", carries}, {"path", path}, {"version", path.isEmpty() ? "" : version}};
  if (!envVar.isEmpty()) row.insert("envVar", envVar);
  const QString arch = path.isEmpty() ? QString() : StandinElfArch(path);
  if (!arch.isEmpty()) row.insert("archs", QJsonArray{arch});
  return row;
}

// mesh family: the Blender the doctor names is the one of this machine (KESK_BLENDER,
// else the one on PATH), and none when there is none: the stand-in never names itself
// in its place. Test behaviour: KESK_STANDIN_BLENDER "standin" has the stand-in play
// Blender (it writes the mesh unchanged), and "missing" names no Blender even where one
// is installed.
QString StandinBlender() {
  const QByteArray asked = qgetenv("KESK_STANDIN_BLENDER");
  if (asked == "missing") return QString();
  if (asked == "standin") return QCoreApplication::applicationFilePath();
  const QFileInfo named(qEnvironmentVariable("KESK_BLENDER"));
  if (!named.filePath().isEmpty()) return named.isFile() && named.isExecutable() ? named.absoluteFilePath() : QString();
  return QStandardPaths::findExecutable("blender");
}

bool StandinBlenderMissing() { return StandinBlender().isEmpty(); }

}  // namespace

// resultvideo family: ffmpeg as the doctor finds it (Verbs.h): the one KESK_FFMPEG names
// (the path set in Preferences), else the one on PATH. Test behaviour: KESK_STANDIN_FFMPEG
// names the program in place of both, and "missing" names none.
QString StandinFfmpeg() {
  const QString named = qEnvironmentVariable("KESK_STANDIN_FFMPEG");
  if (named == "missing") return QString();
  if (!named.isEmpty()) return named;
  const QFileInfo set(qEnvironmentVariable("KESK_FFMPEG"));
  if (!set.filePath().isEmpty()) return set.isFile() && set.isExecutable() ? set.absoluteFilePath() : QString();
  return QStandardPaths::findExecutable("ffmpeg");
}

namespace {

// What the stand-in does for real, with the kernel and the tools it drives. blender is
// the Blender the renders run, empty when there is none. The finding that it renders
// does not name Blender: a reader takes the first finding that names Blender for what
// keeps Blender from rendering, and the Blender row beside says which one it is.
QString StandinDoesWhat(const QString& blender) {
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
  if (blender.isEmpty())
    nothing << QStringLiteral("renders");
  else
    does << QStringLiteral("renders on this machine");
  if (nothing.size() == 1)
    does << nothing.first() + QStringLiteral(" nothing");
  else if (nothing.size() > 1)
    does << nothing.mid(0, nothing.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + nothing.last() +
                QStringLiteral(" nothing");
  const QString last = does.takeLast();
  // Said to a designer, who wants to know what does the work, not how this engine is made.
  return QStringLiteral("The Kesk stand-in engine ") +
         (does.isEmpty() ? last : does.join(QStringLiteral(", ")) + QStringLiteral(", and ") + last);
}

// The doctor's reply as the window's reader takes it. Test behaviour: KESK_STANDIN_DOCTOR
// "nochecks" answers without the list of checks, which the reader refuses, and
// "noprograms" names no program at all; the answer is held by KESK_STANDIN_HOLD (Verbs.h).
int Doctor(const QStringList&) {
  Verbs::HoldAnswer("doctor");
  const bool noPrograms = qEnvironmentVariable("KESK_STANDIN_DOCTOR") == "noprograms";
  // Each tool the stand-in drives, where it is and the version it says, and no other:
  // the kernel it models on (Open CASCADE's own library, which its module links), gmsh and
  // CalculiX for the studies, Blender for renders and mesh edits, ffmpeg for videos.
  const QString blender = StandinBlender();
  const bool blenderPlayed = blender == QCoreApplication::applicationFilePath();
  const QString ffmpeg = StandinFfmpeg();
  StandinVersionAsk blenderAsk(blenderPlayed ? QString() : blender, {QStringLiteral("--version")},
                               QStringLiteral("Blender ([0-9][^\\s]*)"), QStringLiteral("Blender"));
  StandinVersionAsk ffmpegAsk(ffmpeg, {QStringLiteral("-version")}, QStringLiteral("ffmpeg version (\\S+)"),
                              QStringLiteral("ffmpeg"));
  // gmsh and CalculiX are asked while Blender and ffmpeg answer.
  const QJsonObject gmsh = StandinToolRow("gmsh", "meshing for stress and heat",
                                          QStandardPaths::findExecutable("gmsh"), FeMesh::GmshVersion());
  const QJsonObject ccx = StandinToolRow("CalculiX", "stress and heat solves", QStandardPaths::findExecutable("ccx"),
                                         FeMesh::CalculixVersion());
  QJsonArray engines;
  const QString blenderSaid = blenderPlayed ? QStringLiteral("4.2.0 (stand-in)") : blenderAsk.Said();
  engines.append(StandinToolRow("Blender", "kesk render and kesk mesh", blender, blenderSaid, "KESK_BLENDER"));
  if (!OcctPart::KernelVersion().isEmpty())
    engines.append(StandinToolRow("Open CASCADE", "kesk build and the part verbs", OcctPart::KernelLibraryPath(),
                                  OcctPart::KernelVersion()));
  engines.append(gmsh);
  engines.append(ccx);
  engines.append(StandinToolRow("ffmpeg", "viewport videos", ffmpeg, ffmpegAsk.Said(), "KESK_FFMPEG"));
  if (noPrograms) engines = QJsonArray();
  const QJsonObject machine{{"platform", QSysInfo::kernelType()},
                            {"arch", QSysInfo::currentCpuArchitecture()},
                            {"cpu", Verbs::MachineCpuName()},
                            {"cores", QThread::idealThreadCount()},
                            {"machineCores", Verbs::MachineCores()},
                            {"memoryBytes", Verbs::MachineMemoryBytes()},
                            {"freeDiskBytes", static_cast<double>(Verbs::DataFolderFreeBytes())},
                            {"engines", engines}};
  // "name" stays as the stand-in always wrote it; "id" and "area" are what the doctor reader draws.
  const QJsonObject check{{"name", "engine"},
                          {"id", "engine"},
                          {"area", "engine"},
                          {"severity", "info"},
                          {"message", StandinDoesWhat(blender)}};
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
  if (!Verbs::OpenPrivate(file) || file.write((written.join('\n') + '\n').toUtf8()) < 0 || !file.commit()) {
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
