// The part session of the main window: opening one in a folder for a part, keeping
// it alive, reloading its part after the engine let the kernel go for idleness,
// closing, killing, and the names new parts and projects get.

#include "window/MainWindow.h"
#include "window/ProjectFamily.h"
#include "window/SketchFamily.h"
#include "window/TimelineFamily.h"

#include "common/Figures.h"
#include "common/ImportRecord.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "help/Kernel.h"
#include "project/OutlinerPanel.h"
#include "viewport/ViewportWidget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

#include <csignal>
#include <memory>

namespace {

bool MacroSessionQuiet(const EngineSession* s) { return !s || (s->waiting.isEmpty() && s->held.isEmpty()); }

// The request the engine link sends when no other came for this long; the keep-alive
// in seconds is what the geometry row's tooltip says.
constexpr int kPartSessionKeepAliveMs = 100000;

}  // namespace

PartOnSession* MainWindow::PartHeldBy(const EngineSession* s) {
  if (!s) return nullptr;
  if (session == s) return &partInHand;
  PartOnSession* held = nullptr;
  // The last document that holds it, when several do.
  for (OpenDocument& document : documents)
    if (document.sessionChild == s) held = &document.partSession;
  return held;
}

bool MainWindow::StartPartSessionIn(const QString& folder, const QString& name) {
  // A part opened anew is built to its end.
  timeline().roll.rolledBack = false;
  timeline().roll.whole = QJsonObject();
  timeline().roll.address.clear();
  QString why;
  // A new tab parks the document that was in front with its session, its part and its
  // last message; the parked session goes on running.
  if (!BeginDocument(QStringLiteral("part on the kernel"), name, folder, why)) {
    SayRefused(QStringLiteral("Opening %1").arg(name), why);
    return false;
  }
  StopPartSession();

  partInHand = PartOnSession();
  lastMessage.clear();
  partInHand.name = name;
  partInHand.folder = folder;
  if (viewport) viewport->LightFace(-1);

  const QString rootBefore = Engine::ProjectRoot();
  Engine::SetProjectRoot(folder);
  EngineSession* opened = Engine::OpenSession(this, {QStringLiteral("cad"), QStringLiteral("part"),
                                                     QStringLiteral("--session")});
  Engine::SetProjectRoot(rootBefore);
  session = opened;

  opened->KeepAlive(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.spec")}}, kPartSessionKeepAliveMs);

  // The engine link asks for the reload request when it starts the kernel again, and
  // hands its answer here: the part is said to be back only once the engine says so.
  QPointer<MainWindow> window(this);
  QPointer<EngineSession> guarded(opened);
  auto reloading = std::make_shared<QString>();
  opened->ReviveAfterIdle(
      [window, guarded, reloading]() -> QJsonObject {
        if (!window || !guarded) return {};
        const PartOnSession* part = window->PartHeldBy(guarded);
        if (!part || part->spec.isEmpty()) return {};
        *reloading = part->name;
        return QJsonObject{{QStringLiteral("op"), QStringLiteral("part.load")},
                           {QStringLiteral("spec"), part->spec}};
      },
      [window, reloading](const EngineSession::Answer& answer) {
        if (!window || reloading->isEmpty()) return;
        if (answer.done)
          window->SayEngine(QStringLiteral("%1 reloaded").arg(*reloading), false);
        else
          window->SayEngine(QStringLiteral("%1 could not be reloaded: %2").arg(*reloading, answer.reason), true);
      });

  connect(opened, &EngineSession::Ready, this, [this, guarded] {
    if (!guarded || session != guarded) return;
    const QString engine = guarded->EngineNamed();
    if (!engine.isEmpty())
      Kernel::NoteAnswer(engine, QString(), QStringLiteral("the part open on the kernel"));
    NoteKernelRow();
  });
  connect(opened, &EngineSession::Ended, this, [this, guarded](const QString& reason) {
    if (guarded && session != guarded) {
      for (OpenDocument& document : documents)
        if (document.sessionChild == guarded) document.engineSaid = reason;
      return;
    }
    NoteKernelRow();
    lastMessage = reason;
    if (infoLine) {
      ShowOnInfoLine(reason);
      infoLine->setToolTip(reason);
    }
  });
  return true;
}

void MainWindow::StopPartSession() {
  CloseDoor(session, DoorDelete::Later);
}

void MainWindow::CloseDoor(QPointer<EngineSession>& door, DoorDelete how) {
  EngineSession* closing = door;
  if (!closing) return;
  door = nullptr;
  // Cut first: the window's handlers never run for a session it closes itself.
  disconnect(closing, nullptr, this, nullptr);
  closing->ReviveAfterIdle({}, {});
  closing->Stop();
  closing->Abandon(QStringLiteral("this window closed the session while it was being asked"));
  if (how == DoorDelete::Now)
    delete closing;
  else
    closing->deleteLater();
}

bool MainWindow::KillKernel(QString& why) {
  if (!session || !session->alive) {
    why = QStringLiteral("No part open.");
    return false;
  }
  // Asked at this moment: only a live kernel under this session's own child is named.
  const qint64 pid = session->KernelPid();
  if (pid <= 0) {
    why = QStringLiteral("Geometry service not running.");
    return false;
  }
  if (::kill(static_cast<pid_t>(pid), SIGKILL) != 0) {
    why = QStringLiteral("Geometry service (process %1) could not be stopped.").arg(pid);
    return false;
  }
  return true;
}

bool MainWindow::BeginHandSession(const QFileInfo& file, const QString& name) {
  const QString partName = name.isEmpty() ? file.completeBaseName() : name;
  if (!StartPartSessionIn(file.absolutePath(), partName)) return false;
  partInHand.specFile = file.absoluteFilePath();
  SayEngine(QStringLiteral("Opening ") + file.fileName(), false);
  NoteKernelRow();
  return true;
}

void MainWindow::OpenEmptySession(const QString& folder, const QString& name) {
  const QString partName = name.isEmpty() ? NextPartName() : name;
  const QString partFolder = folder.isEmpty() ? QDir::currentPath() : folder;
  if (!StartPartSessionIn(partFolder, partName)) return;
  ShowStartPage(false);
  ShowSectionSheet(false);
  if (auto* tree = qobject_cast<OutlinerPanel*>(outliner)) {
    tree->ShowEmptyPart(partInHand.name);
    tree->ShowKeptSketch(sketch().KeptSketchListed());
  }
  SayEngine(QStringLiteral("%1: no features yet").arg(partInHand.name), false);
  NoteKernelRow();
}

bool MainWindow::SessionForNewBody(QString& why) {
  if (session && session->alive) return true;
  if (session && !session->reason.isEmpty()) {
    why = session->reason;
    return false;
  }
  if (!projectRoot.isEmpty()) {
    OpenEmptySession(projectRoot, QStringLiteral("part"));
    return true;
  }
  why = QStringLiteral("No project open. Use File > Open Project.");
  return false;
}

QString MainWindow::NextPartName() const {
  const QDir folder(projectRoot);
  for (int n = 1;; ++n) {
    const QString candidate = QStringLiteral("Part%1").arg(n);
    if (project().workingSet.Find(QStringLiteral("part:") + candidate)) continue;
    if (!projectRoot.isEmpty()) {
      // A part's spec counts as much as its produced files.
      const bool taken = QFileInfo::exists(folder.filePath(candidate + QStringLiteral(".step"))) ||
                         QFileInfo::exists(folder.filePath(candidate + QStringLiteral(".json"))) ||
                         QFileInfo::exists(folder.filePath(candidate + QStringLiteral(".cadspec.json")));
      if (taken) continue;
    }
    return candidate;
  }
}

QString MainWindow::NewUntitledProject(QString& why) const {
  QString projects = Preferences::The()->ProjectFolder();
  if (projects.isEmpty()) projects = QDir::home().filePath(QStringLiteral("Documents/Kesk Projects"));
  if (!QDir().mkpath(projects)) {
    why = QStringLiteral("The projects folder %1 could not be made.").arg(QDir::toNativeSeparators(projects));
    return QString();
  }
  const QDir within(projects);
  QString candidate = within.filePath(QStringLiteral("Untitled"));
  for (int n = 2; QFileInfo::exists(candidate); ++n) candidate = within.filePath(QStringLiteral("Untitled %1").arg(n));
  if (!QDir().mkdir(candidate)) {
    why = QStringLiteral("The project folder %1 could not be made.").arg(QDir::toNativeSeparators(candidate));
    return QString();
  }
  return candidate;
}

void MainWindow::HandmakePart(const QString& path) {
  const QFileInfo file(path);
  const QString title = QStringLiteral("Opening %1").arg(file.fileName());
  const QString unreadable = QStringLiteral("%1 could not be opened for reading").arg(PathForEvidence(path));
  if (ReaderForOpenPart(path) == OpenPartReader::Step) {
    if (!file.isFile()) {
      SayRefused(title, unreadable);
      return;
    }
    if (BeginHandSession(file, QString())) AskPartLoadStep(file.fileName());
    return;
  }
  QFile spec(path);
  if (!spec.open(QIODevice::ReadOnly)) {
    SayRefused(title, unreadable);
    return;
  }
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(spec.readAll(), &error);
  spec.close();
  if (!document.isObject()) {
    // Text that parses as some other JSON value has no parse error of its own.
    const QString said = error.error == QJsonParseError::NoError ? QStringLiteral("not one JSON object")
                                                                  : error.errorString();
    SayRefused(title, QStringLiteral("%1 could not be read (byte %2: %3).")
                          .arg(file.fileName(), QString::number(error.offset), said));
    return;
  }
  const QJsonObject object = document.object();
  if (BeginHandSession(file, object.value(QStringLiteral("name")).toString())) AskPartLoad(object);
}

void MainWindow::OpenPaddedSketchOnKernel(const QString& sketch, double heightMm) {
  if (projectRoot.isEmpty()) return;
  const QString fileName = sketch + QStringLiteral(".sketch.json");
  const QString sketchPath = QDir(projectRoot).filePath(fileName);
  if (!QFileInfo(sketchPath).isFile()) return;
  // A sketch still open in the viewport is put down before its pad opens.
  this->sketch().CloseSketch();
  const QString name = NextPartName();
  if (!StartPartSessionIn(projectRoot, name)) return;
  partInHand.specFile = sketchPath;
  partInHand.paddedSketch = sketch;
  partInHand.padHeightMm = heightMm;
  frameOnPreview = true;
  SayEngine(QStringLiteral("Opening %1 as a %2 mm pad").arg(fileName, Figures::Shortest(heightMm)), false);
  NoteKernelRow();
  AskPartLoad(QJsonObject{{QStringLiteral("name"), name},
                          {QStringLiteral("solid"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("pad")},
                                                               {QStringLiteral("sketch"), fileName},
                                                               {QStringLiteral("heightMm"), heightMm}}}});
}

void MainWindow::RestartKernel() {
  if (partInHand.specFile.isEmpty()) return;
  if (partInHand.paddedSketch.isEmpty()) {
    HandmakePart(partInHand.specFile);
    return;
  }
  // A padded part is not its sketch file: it comes back from the spec the session last
  // handed over, or is padded again when it never handed one over.
  const PartOnSession before = partInHand;
  if (before.spec.isEmpty()) {
    OpenPaddedSketchOnKernel(before.paddedSketch, before.padHeightMm);
    return;
  }
  if (!StartPartSessionIn(before.folder, before.name)) return;
  partInHand.specFile = before.specFile;
  partInHand.paddedSketch = before.paddedSketch;
  partInHand.padHeightMm = before.padHeightMm;
  SayEngine(QStringLiteral("Opening ") + before.name, false);
  NoteKernelRow();
  AskPartLoad(before.spec);
}

bool MainWindow::EngineIdle() const {
  if (Engine::VerbsRunning() > 0) return false;
  if (!MacroSessionQuiet(session)) return false;
  if (!MacroSessionQuiet(sketch().sketchSession)) return false;
  for (const OpenDocument& document : documents)
    if (!MacroSessionQuiet(document.sessionChild)) return false;
  return !exportBusy && !sketch().sketchSolving;
}
