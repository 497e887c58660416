// The part session of the main window: opening one in a folder for a part, keeping
// it alive, reloading its part after the engine let the kernel go for idleness,
// closing, killing, and the names new parts and projects get.

#include "window/part/PartSessionFamily.h"

#include "common/FileNames.h"

#include "common/Figures.h"
#include "common/ImportRecord.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "help/Kernel.h"
#include "project/OutlinerPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/documents/DocumentsFamily.h"
#include "window/PartOnSession.h"
#include "window/part/PartSessionContext.h"
#include "window/documents/ProjectFamily.h"
#include "projectfiles/Project.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/TimelineFamily.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLabel>
#include <QMainWindow>

#include <csignal>
#include <memory>
#include <utility>

namespace {

bool MacroSessionQuiet(const EngineSession* s) { return !s || (s->waiting.isEmpty() && s->held.isEmpty()); }

// The request the engine link sends when no other came for this long; the keep-alive
// in seconds is what the geometry row's tooltip says.
constexpr int kPartSessionKeepAliveMs = 100000;

// What an empty part holds, as the tree shows it: a part reopened with its saved sketches
// has them, only no solid yet.
QString EmptyPartSaid(const QString& part, const QStringList& sketchFiles) {
  if (sketchFiles.isEmpty()) return QStringLiteral("%1: no features yet").arg(part);
  QStringList names;
  for (const QString& file : sketchFiles)
    names << (file.endsWith(QLatin1String(".sketch.json")) ? file.chopped(12) : file);
  const QString last = names.takeLast();
  const QString held = names.isEmpty() ? last : QStringLiteral("%1 and %2").arg(names.join(QStringLiteral(", ")), last);
  return QStringLiteral("%1: no solid yet; it holds %2").arg(part, held);
}

}  // namespace

QString PartStoppedSaid(const EngineSession* session, const PartOnSession& part) {
  if (!session || session->alive || part.specFile.isEmpty()) return QString();
  const QString why = session->reason.isEmpty() ? QStringLiteral("its session ended") : session->reason;
  return QStringLiteral("Geometry stopped: %1. Part > Editing > Restart Geometry Service opens %2 again.")
      .arg(why, part.name);
}

bool PartStartsAgainOnItsTab(const EngineSession* session, const PartOnSession& part) {
  if (!session || session->alive) return false;
  // A part that never held more than its name starts empty again.
  if (part.spec.isEmpty()) return part.lastAnswer.isEmpty();
  // A built part that no file holds lives in the spec the window keeps of it; one opened
  // from a file, or padded from a sketch, comes back from there.
  return part.specFile.isEmpty() && part.paddedSketch.isEmpty();
}

PartOnSession* PartSessionFamily::PartHeldBy(const EngineSession* s) {
  if (!s) return nullptr;
  if (window.PartSessionDoor() == s) return &window.PartInHand();
  PartOnSession* held = nullptr;
  // The last document that holds it, when several do.
  for (OpenDocument& document : window.docs().documents)
    if (document.sessionChild == s) held = &document.partSession;
  return held;
}

bool PartSessionFamily::StartPartSessionIn(const QString& folder, const QString& name) {
  // A part opened anew is built to its end.
  window.timeline().roll.rolledBack = false;
  window.timeline().roll.whole = QJsonObject();
  window.timeline().roll.address.clear();
  QString why;
  // A new tab parks the document that was in front with its session, its part and its
  // last message; the parked session goes on running.
  if (!window.docs().BeginDocument(QStringLiteral("part on the kernel"), name, folder, why)) {
    window.SayRefused(QStringLiteral("Opening %1").arg(name), why);
    return false;
  }
  StopPartSession();

  window.PartInHand() = PartOnSession();
  window.LastMessage().clear();
  window.PartInHand().name = name;
  window.PartInHand().folder = folder;
  if (window.Viewport()) window.Viewport()->LightFace(-1);

  const QString rootBefore = Engine::ProjectRoot();
  Engine::SetProjectRoot(folder);
  // The session is told the part's name, so that a part begun empty there writes its
  // files under the name its tab shows; a name that is no file name is not handed over.
  QStringList args{QStringLiteral("cad"), QStringLiteral("part"), QStringLiteral("--session")};
  if (QString unsafe; FileNameIsSafe(name, unsafe)) args << QStringLiteral("--name") << name;
  EngineSession* opened = Engine::OpenSession(&window.Host(), args);
  Engine::SetProjectRoot(rootBefore);
  window.PartSessionDoor() = opened;

  opened->KeepAlive(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.spec")}}, kPartSessionKeepAliveMs);

  // The engine link asks for the reload request when it starts the kernel again, and
  // hands its answer here: the part is said to be back only once the engine says so.
  QPointer<PartSessionFamily> self(this);
  QPointer<EngineSession> guarded(opened);
  auto reloading = std::make_shared<QString>();
  opened->ReviveAfterIdle(
      [self, guarded, reloading]() -> QJsonObject {
        if (!self || !guarded) return {};
        const PartOnSession* part = self->PartHeldBy(guarded);
        if (!part || part->spec.isEmpty()) return {};
        *reloading = part->name;
        return QJsonObject{{QStringLiteral("op"), QStringLiteral("part.load")},
                           {QStringLiteral("spec"), part->spec}};
      },
      [self, reloading](const EngineSession::Answer& answer) {
        if (!self || reloading->isEmpty()) return;
        if (answer.done)
          self->window.SayEngine(QStringLiteral("%1 reloaded").arg(*reloading), false);
        else
          self->window.SayEngine(
              QStringLiteral("%1 could not be reloaded: %2").arg(*reloading, answer.reason), true);
      });

  connect(opened, &EngineSession::Ready, this, [this, guarded] {
    if (!guarded || window.PartSessionDoor() != guarded) return;
    const QString engine = guarded->EngineNamed();
    if (!engine.isEmpty())
      Kernel::NoteAnswer(engine, QString(), QStringLiteral("the part open on the kernel"));
    window.NoteKernelRow();
    // What Save may write depends on the part's session being up: a new part begun
    // here is the project's to save from now on.
    window.project().NoteProjectState();
  });
  connect(opened, &EngineSession::Ended, this, [this, guarded](const QString& reason) {
    if (guarded && window.PartSessionDoor() != guarded) {
      for (OpenDocument& document : window.docs().documents)
        if (document.sessionChild == guarded) document.engineSaid = reason;
      return;
    }
    window.NoteKernelRow();
    window.LastMessage() = reason;
    if (window.InfoLine()) {
      window.ShowOnInfoLine(reason);
      window.InfoLine()->setToolTip(reason);
    }
  });
  return true;
}

void PartSessionFamily::StopPartSession() {
  CloseDoor(window.PartSessionDoor(), DoorDelete::Later);
}

void PartSessionFamily::CloseDoor(QPointer<EngineSession>& door, DoorDelete how) {
  EngineSession* closing = door;
  if (!closing) return;
  door = nullptr;
  // Cut first: neither this family's handlers nor the window's run for a session it
  // closes itself.
  disconnect(closing, nullptr, this, nullptr);
  disconnect(closing, nullptr, &window.Host(), nullptr);
  closing->ReviveAfterIdle({}, {});
  closing->Stop();
  closing->Abandon(QStringLiteral("this window closed the session while it was being asked"));
  if (how == DoorDelete::Now)
    delete closing;
  else
    closing->deleteLater();
}

bool PartSessionFamily::KillKernel(QString& why) {
  if (!window.PartSessionDoor() || !window.PartSessionDoor()->alive) {
    why = QStringLiteral("No part open.");
    return false;
  }
  // Asked at this moment: only a live kernel under this session's own child is named.
  const qint64 pid = window.PartSessionDoor()->KernelPid();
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

bool PartSessionFamily::BeginHandSession(const QFileInfo& file, const QString& name) {
  const QString partName = name.isEmpty() ? file.completeBaseName() : name;
  if (!StartPartSessionIn(file.absolutePath(), partName)) return false;
  window.PartInHand().specFile = file.absoluteFilePath();
  window.SayEngine(QStringLiteral("Opening ") + file.fileName(), false);
  window.NoteKernelRow();
  return true;
}

namespace {

// Whether a part's spec file holds a body: given back as an empty part, it no longer
// holds what the screen shows.
bool SpecFileHoldsBody(const QString& specFile) {
  if (!specFile.endsWith(QLatin1String(".cadspec.json"))) return false;
  QFile file(specFile);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return !QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("solid")).toObject().isEmpty();
}

}  // namespace

void PartSessionFamily::OpenEmptySession(const QString& folder, const QString& name) {
  OpenEmptySessionOf(folder, name, QString(), {});
}

void PartSessionFamily::OpenEmptySessionOf(const QString& folder, const QString& name, const QString& specFile,
                                           const QStringList& sketchFiles) {
  const QString partName = name.isEmpty() ? NextPartName() : name;
  const QString partFolder = folder.isEmpty() ? QDir::currentPath() : folder;
  if (!StartPartSessionIn(partFolder, partName)) return;
  window.PartInHand().specFile = specFile;
  window.PartInHand().sketches = sketchFiles;
  window.PartInHand().fileHoldsBody = SpecFileHoldsBody(specFile);
  if (!specFile.isEmpty()) {
    // Opened from its file, the part is as it was saved until its first edit.
    if (OpenDocument* front = window.docs().DocumentInFront()) front->savedAt = 0;
  }
  // An empty part has no faces, edges or vertices: nothing picked or measured on the part
  // before it stands on this one.
  window.KeepSubshapes({}, window.PartInHand().name);
  window.ShowStartPage(false);
  window.ShowSectionSheet(false);
  if (auto* tree = qobject_cast<OutlinerPanel*>(window.Outliner())) {
    tree->ShowEmptyPart(window.PartInHand().name, window.PartInHand().sketches);
    tree->ShowKeptSketch(window.sketch().KeptSketchListed());
  }
  window.SayEngine(EmptyPartSaid(window.PartInHand().name, window.PartInHand().sketches), false);
  window.NoteKernelRow();
  // The part before was parked with its selection: the status line stops naming it.
  window.RefreshStatus();
}

bool PartSessionFamily::SessionForNewBody(QString& why) {
  if (window.PartSessionDoor() && window.PartSessionDoor()->alive) return true;
  if (window.PartSessionDoor() && !window.PartSessionDoor()->reason.isEmpty()) {
    why = window.PartSessionDoor()->reason;
    return false;
  }
  if (!window.ProjectRoot().isEmpty()) {
    OpenEmptySession(window.ProjectRoot(), QStringLiteral("part"));
    return true;
  }
  why = QStringLiteral("No project open. Use File > Open Project.");
  return false;
}

QString PartSessionFamily::NextPartName() const {
  const QDir folder(window.ProjectRoot());
  for (int n = 1;; ++n) {
    const QString candidate = QStringLiteral("Part%1").arg(n);
    if (window.project().workingSet.Find(QStringLiteral("part:") + candidate)) continue;
    // A part open in a tab holds its name before it has a file or an item: an empty part
    // just begun has neither, and a second part of that name would only bring it forward.
    bool open = window.PartInHand().name == candidate;
    for (const OpenDocument& document : std::as_const(window.docs().documents))
      open = open || document.name == candidate;
    if (open) continue;
    if (!window.ProjectRoot().isEmpty()) {
      // A part's spec counts as much as its produced files.
      const bool taken = QFileInfo::exists(folder.filePath(candidate + QStringLiteral(".step"))) ||
                         QFileInfo::exists(folder.filePath(candidate + QStringLiteral(".json"))) ||
                         QFileInfo::exists(folder.filePath(candidate + QStringLiteral(".cadspec.json")));
      if (taken) continue;
    }
    return candidate;
  }
}

QString PartSessionFamily::NewUntitledProject(QString& why) const {
  const QString projects = Preferences::The()->ProjectFolderOrDefault();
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
  untitledFoldersMade << candidate;
  return candidate;
}

void PartSessionFamily::RemoveEmptyFoldersMade(const QString& only) {
  QStringList going;
  if (only.isEmpty()) {
    going = std::exchange(untitledFoldersMade, {});
  } else {
    const QString clean = QDir::cleanPath(QFileInfo(only).absoluteFilePath());
    for (qsizetype i = untitledFoldersMade.size() - 1; i >= 0; --i)
      if (QDir::cleanPath(QFileInfo(untitledFoldersMade.at(i)).absoluteFilePath()) == clean)
        going << untitledFoldersMade.takeAt(i);
  }
  for (const QString& folder : going) {
    QDir made(folder);
    // A project saved into it is the person's; so is a folder made inside it.
    if (!made.exists() || !made.entryList({QStringLiteral("*.keskproj.json")}, QDir::Files).isEmpty()) continue;
    if (!made.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty()) continue;
    for (const QString& name : made.entryList(QDir::Files | QDir::Hidden)) {
      const bool own = name.endsWith(QLatin1String(".preview.stl")) ||
                       name.endsWith(QLatin1String(".keskproj.autosave.json"));
      if (own) made.remove(name);
    }
    // rmdir takes away only an empty folder: whatever else was written into one keeps it.
    QDir().rmdir(folder);
  }
}

bool PartSessionFamily::MadeForNewProject(const QString& folder) const {
  const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  for (const QString& made : untitledFoldersMade)
    if (QDir::cleanPath(QFileInfo(made).absoluteFilePath()) == clean) return true;
  return false;
}

void PartSessionFamily::HandmakePart(const QString& path) {
  const QFileInfo file(path);
  const QString title = QStringLiteral("Opening %1").arg(file.fileName());
  const QString unreadable = QStringLiteral("%1 could not be opened for reading").arg(PathForEvidence(path));
  if (ReaderForOpenPart(path) == OpenPartReader::Step) {
    if (!file.isFile()) {
      window.SayRefused(title, unreadable);
      return;
    }
    if (BeginHandSession(file, QString())) window.AskPartLoadStep(file.fileName());
    return;
  }
  QFile spec(path);
  if (!spec.open(QIODevice::ReadOnly)) {
    window.SayRefused(title, unreadable);
    return;
  }
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(spec.readAll(), &error);
  spec.close();
  if (!document.isObject()) {
    // Text that parses as some other JSON value has no parse error of its own.
    const QString said = error.error == QJsonParseError::NoError ? QStringLiteral("not one JSON object")
                                                                  : error.errorString();
    window.SayRefused(title, QStringLiteral("%1 could not be read (byte %2: %3).")
                          .arg(file.fileName(), QString::number(error.offset), said));
    return;
  }
  const QJsonObject object = document.object();
  // A part saved before it had a solid is an empty part again, with the sketches saved in
  // it: the engine has nothing to build of it.
  if (file.fileName().endsWith(QLatin1String(".cadspec.json")) && !object.contains(QLatin1String("solid"))) {
    const QString named = object.value(QStringLiteral("name")).toString();
    OpenEmptySessionOf(file.absolutePath(), named.isEmpty() ? PartOfSpecFile(file.fileName()) : named,
                       file.absoluteFilePath(), SketchesListedWith(file.absoluteFilePath()));
    // Its newest sketch was finished and waiting for an extrusion when the part was saved:
    // it comes back drawn and kept for Extrude, as it was.
    const QStringList& sketches = window.PartInHand().sketches;
    QString why;
    if (!sketches.isEmpty() &&
        !window.sketch().KeepSavedSketch(QDir(file.absolutePath()).filePath(sketches.last()), why))
      window.SayRefused(QStringLiteral("Drawing %1").arg(sketches.last()), why);
    return;
  }
  if (!BeginHandSession(file, object.value(QStringLiteral("name")).toString())) return;
  // The sketches saved with the part come back under it, beside its history.
  window.PartInHand().sketches = SketchesListedWith(file.absoluteFilePath());
  if (auto* tree = qobject_cast<OutlinerPanel*>(window.Outliner()))
    tree->ShowSavedSketches(window.PartInHand().name, window.PartInHand().sketches);
  window.AskPartLoadOfFile(object);
}

QStringList PartSessionFamily::SketchesListedWith(const QString& specFile) const {
  const Project& listed = window.project().workingSet;
  const QString wanted = QDir::cleanPath(specFile);
  QStringList sketches;
  for (const ProjectItem& item : listed.items) {
    if (item.kind != QLatin1String("part") || item.spec.isEmpty() ||
        QDir::cleanPath(listed.Resolve(item.spec)) != wanted)
      continue;
    for (const Used& use : item.uses) {
      const QString file = listed.Resolve(use.path);
      // Only a sketch beside the part, as it was saved, and still on disk.
      if (!file.endsWith(QLatin1String(".sketch.json")) || !QFileInfo(file).isFile() ||
          QDir::cleanPath(QFileInfo(file).absolutePath()) != QDir::cleanPath(QFileInfo(specFile).absolutePath()))
        continue;
      if (!sketches.contains(QFileInfo(file).fileName())) sketches << QFileInfo(file).fileName();
    }
  }
  return sketches;
}

void PartSessionFamily::OpenPaddedSketchOnKernel(const QString& sketch, double heightMm) {
  if (window.ProjectRoot().isEmpty()) return;
  const QString fileName = sketch + QStringLiteral(".sketch.json");
  const QString sketchPath = QDir(window.ProjectRoot()).filePath(fileName);
  if (!QFileInfo(sketchPath).isFile()) return;
  // A sketch still open in the viewport is put down before its pad opens.
  window.sketch().CloseSketch();
  const QString name = NextPartName();
  if (!StartPartSessionIn(window.ProjectRoot(), name)) return;
  window.PartInHand().specFile = sketchPath;
  window.PartInHand().paddedSketch = sketch;
  window.PartInHand().padHeightMm = heightMm;
  window.FrameOnNextPreview();
  window.SayEngine(QStringLiteral("Opening %1 as a %2 mm pad").arg(fileName, Figures::Shortest(heightMm)),
                   false);
  window.NoteKernelRow();
  window.AskPartLoadOfFile(QJsonObject{{QStringLiteral("name"), name},
                          {QStringLiteral("solid"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("pad")},
                                                               {QStringLiteral("sketch"), fileName},
                                                               {QStringLiteral("heightMm"), heightMm}}}});
}

void PartSessionFamily::RestartKernel() {
  if (window.PartInHand().specFile.isEmpty()) return;
  if (window.PartInHand().paddedSketch.isEmpty()) {
    HandmakePart(window.PartInHand().specFile);
    return;
  }
  // A padded part is not its sketch file: it comes back from the spec the session last
  // handed over, or is padded again when it never handed one over.
  const PartOnSession before = window.PartInHand();
  if (before.spec.isEmpty()) {
    OpenPaddedSketchOnKernel(before.paddedSketch, before.padHeightMm);
    return;
  }
  if (!StartPartSessionIn(before.folder, before.name)) return;
  window.PartInHand().specFile = before.specFile;
  window.PartInHand().paddedSketch = before.paddedSketch;
  window.PartInHand().padHeightMm = before.padHeightMm;
  window.SayEngine(QStringLiteral("Opening ") + before.name, false);
  window.NoteKernelRow();
  window.AskPartLoadOfFile(before.spec);
}

bool PartSessionFamily::StartStoppedPartAgain() {
  if (!PartStartsAgainOnItsTab(window.PartSessionDoor(), window.PartInHand())) return false;
  const PartOnSession before = window.PartInHand();
  EngineSession* stopped = window.PartSessionDoor();
  window.docs().restartingPart = true;
  if (before.spec.isEmpty()) {
    OpenEmptySessionOf(before.folder, before.name, before.specFile, before.sketches);
  } else if (StartPartSessionIn(before.folder, before.name)) {
    // The spec in hand is the part: it is loaded as no file's, so the tab stays unsaved.
    window.PartInHand().sketches = before.sketches;
    window.SayEngine(QStringLiteral("Opening ") + before.name, false);
    window.NoteKernelRow();
    window.AskPartLoadHeld(before.spec);
  }
  window.docs().restartingPart = false;
  if (window.PartSessionDoor() != stopped) window.HandStepsOn(stopped, window.PartSessionDoor());
  return window.PartSessionDoor() && window.PartSessionDoor()->alive;
}

bool PartSessionFamily::EngineIdle() const {
  if (Engine::VerbsRunning() > 0) return false;
  if (!MacroSessionQuiet(window.PartSessionDoor())) return false;
  if (!MacroSessionQuiet(window.sketch().sketchSession)) return false;
  for (const OpenDocument& document : window.docs().documents)
    if (!MacroSessionQuiet(document.sessionChild)) return false;
  return !window.ExportBusy() && !window.sketch().sketchSolving;
}

PartSessionFamily::PartSessionFamily(PartSessionContext& window) : window(window) {}

PartSessionFamily::~PartSessionFamily() = default;
