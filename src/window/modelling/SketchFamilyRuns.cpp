// The sketch on a main plane through the engine's one-shot sketch verb: solving it from
// a scratch file, saving it into the project with its record and STEP part, and
// opening a sketch file.

#include "window/documents/ProjectFamily.h"
#include "window/modelling/SketchFamily.h"

#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "project/OutlinerPanel.h"
#include "projectfiles/Project.h"
#include "sketch/SketchPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/PartOnSession.h"
#include "window/modelling/SketchContext.h"
#include "common/KeptFile.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMainWindow>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <utility>

namespace {

constexpr int kSketchVerbMs = 120000;

// Writes the object as indented JSON through a save file, so a failed write leaves
// the old file whole; false with the system's error text.
bool WriteSketchJson(const QString& path, const QJsonObject& object, QString& error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString();
    return false;
  }
  const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
  if (file.write(bytes) != bytes.size()) {
    error = file.errorString();
    file.cancelWriting();
    return false;
  }
  if (!KeptFile::Commit(file)) {
    error = file.errorString();
    return false;
  }
  return true;
}

// asked, or, when its sketch file in folder is one of othersFiles (another part's), the
// first of asked followed by 2, 3, ... up to 999 whose files are neither another part's
// nor in the folder at all; after 999 the last stands.
QString SketchNameBesideOtherParts(const QString& asked, const QString& folder, const QStringList& othersFiles) {
  const QDir dir(folder);
  const auto others = [&](const QString& name) {
    return othersFiles.contains(QDir::cleanPath(dir.filePath(name + QStringLiteral(".sketch.json"))));
  };
  if (!others(asked)) return asked;
  QString candidate = asked;
  for (int i = 2; i <= 999; ++i) {
    candidate = asked + QString::number(i);
    if (!others(candidate) && !QFileInfo::exists(dir.filePath(candidate + QStringLiteral(".sketch.json"))) &&
        !QFileInfo::exists(dir.filePath(candidate + QStringLiteral(".cadsketch.json"))))
      break;
  }
  return candidate;
}

// True when path, and what it leads to when it exists, lie directly in folder.
bool SketchPathInFolder(const QString& path, const QString& folder) {
  const QString root = QDir(folder).canonicalPath();
  if (root.isEmpty()) return false;
  const QFileInfo info(path);
  if (QDir(info.absolutePath()).canonicalPath() != root) return false;
  if (!info.exists() && !info.isSymLink()) return true;
  const QString target = info.canonicalFilePath();
  return !target.isEmpty() && QFileInfo(target).absolutePath() == root;
}

// The sketch's own work: geometry and constraints, with the solver's names left out.
bool SketchSameWork(const SketchDoc& a, const SketchDoc& b) {
  if (a.plane != b.plane || a.entities != b.entities || a.constraints.size() != b.constraints.size()) return false;
  for (size_t i = 0; i < a.constraints.size(); ++i) {
    SketchConstraint left = a.constraints[i];
    SketchConstraint right = b.constraints[i];
    left.name.clear();
    right.name.clear();
    if (left != right) return false;
  }
  return true;
}

QString SketchPlural(qsizetype n) { return n == 1 ? QString() : QStringLiteral("s"); }

}  // namespace

bool SketchFamily::SketchUnsaved() const {
  if (!SketchOpen()) return false;
  return !sketchSavedHeld || !SketchSameWork(sketchSaved, window.Viewport()->SketchNow());
}

int SketchFamily::SketchPiecesUnwritten() const {
  if (!SketchOpen() || !window.Viewport() || !SketchUnsaved()) return 0;
  return int(window.Viewport()->SketchNow().entities.size());
}

void SketchFamily::SaveSketchOnceQuiet(std::function<void(bool written, const QString& why)> then) {
  if (!then) return;
  if (sketchSolving) {
    // Every answer about the sketch ends with NoteSketch, which starts the save then.
    saveOnceQuiet.push_back(std::move(then));
    return;
  }
  // Leaving the window keeps the sketch as drawn: an extrusion nobody made is no part of it.
  QString why;
  if (!SaveSketchWith(SketchSolid{}, why)) {
    then(false, why);
    return;
  }
  const QPointer<SketchFamily> self(this);
  AfterSketchSave([self, then](bool written) {
    then(written, written || !self ? QString() : self->sketchSolverNote);
  });
}

void SketchFamily::AfterSketchSave(std::function<void(bool written)> then) {
  if (!then) return;
  if (!sketchSaving) {
    then(false);
    return;
  }
  afterSketchSave.push_back(std::move(then));
}

bool SketchFamily::SolveSketch(QString& why) {
  if (!SketchOpen()) {
    why = QStringLiteral("No sketch is active.");
    return false;
  }
  if (window.Viewport()->SketchNow().entities.empty()) {
    why = QStringLiteral("Nothing drawn. Draw geometry first.");
    return false;
  }
  if (sketchSolving) {
    why = QStringLiteral("Solving sketch...");
    return false;
  }
  if (sketchSolveTimer) sketchSolveTimer->stop();
  if (window.Viewport()->SketchNow().onFace) return SolveSketchThroughDoor(why);

  auto scratch = std::make_shared<QTemporaryDir>();
  QString error;
  if (!scratch->isValid() ||
      !WriteSketchJson(scratch->filePath(QStringLiteral("sketch.sketch.json")),
                       SketchToJson(window.Viewport()->SketchNow(), QStringLiteral("sketch"), SketchSolid{}),
                       error)) {
    why = QStringLiteral("Sketch could not be solved. Check the free disk space.");
    return false;
  }
  // Raised before the run starts: an outcome known at once may be answered inside it.
  sketchSolving = true;
  sketchSolverNote.clear();
  NoteSketch();
  const QPointer<SketchFamily> self(this);
  const quint64 sent = sketchEdits;
  Engine::RunJsonAsyncIn(
      this, scratch->path(), {QStringLiteral("cad"), QStringLiteral("sketch"), QStringLiteral("sketch.sketch.json")},
      [self, scratch, sent](const EngineReply& reply) mutable {
        scratch.reset();
        if (!self) return;
        SketchFamily* w = self;
        w->sketchSolving = false;
        // The sketch was drawn on, undone or redone while this solve ran: its answer is of
        // a drawing no longer on screen, and taking it would move the pieces back and
        // count the freedoms of what is gone. The sketch as it stands is solved instead.
        if (w->sketchEdits != sent) {
          w->sketchSolveAgain = false;
          w->AskSolveSoon();
          w->NoteSketch();
          return;
        }
        const QJsonObject object = reply.json.object();
        if (object.isEmpty()) {
          w->sketchSolverNote = reply.sentence();
          w->window.SayEngine(w->sketchSolverNote, true);
          w->NoteSketch();
          return;
        }
        SketchSolution solution;
        std::vector<SketchEntity> entities;
        std::vector<std::string> names;
        QString reason;
        if (!SketchRecordRead(object, solution, entities, names, reason)) {
          w->sketchSolverNote = reason;
          w->NoteSketch();
          return;
        }
        if (w->window.Viewport()) {
          // The solver's placing of a sketch nobody has touched since it was opened is no
          // change of the person's: Cancel would otherwise ask to discard what it moved.
          const bool untouched = !w->SketchChangedSinceEntry();
          int missing = 0;
          w->window.Viewport()->SketchNow().TakeSolvedGeometry(entities, missing);
          w->window.Viewport()->SketchNow().TakeConstraintNames(names);
          w->window.Viewport()->SetSketchSolution(solution);
          if (untouched) w->sketchAtEntry = w->window.Viewport()->SketchNow();
          // The next act is done on the solved drawing: its undo gives that back, placed
          // and named, not the pieces as they were before this solve moved them.
          w->sketchBaseline = w->window.Viewport()->SketchNow();
          if (w->sketchActResult && w->sketchActEdits == sent) *w->sketchActResult = w->sketchBaseline;
        }
        QString outcome;
        if (!solution.conflicting.isEmpty() || !solution.redundant.isEmpty())
          outcome = QStringLiteral("Over-defined: remove a conflicting constraint");
        else if (solution.fullyConstrained)
          outcome = QStringLiteral("Fully defined");
        else
          outcome = QStringLiteral("Under-defined: %1 %2")
                        .arg(QString::number(solution.dof), solution.dof == 1 ? QStringLiteral("degree of freedom")
                                                                             : QStringLiteral("degrees of freedom"));
        w->window.SayEngine(outcome, false);
        w->NoteSketch();
        if (w->sketchSolveAgain) {
          w->sketchSolveAgain = false;
          w->AskSolveSoon();
        }
      },
      kSketchVerbMs);
  NoteSketch();
  return true;
}

bool SketchFamily::SaveSketch(QString& why) {
  const SketchSolid solid =
      sketchPanel ? SketchSolid{sketchPanel->PadWanted(), sketchPanel->PadMm()} : SketchSolid{};
  return SaveSketchWith(solid, why);
}

bool SketchFamily::SaveSketchWith(const SketchSolid& solid, QString& why) {
  if (!SketchOpen()) {
    why = QStringLiteral("no sketch is open, so there is nothing to save");
    return false;
  }
  const QString name = sketchPanel ? sketchPanel->WantedName().trimmed() : QString();
  return SaveSketchDoc(window.Viewport()->SketchNow(), name, solid, true, {}, why);
}

QString SketchFamily::NameASaveWrites(const QString& asked) const {
  // Every part names its first sketch Sketch1, and two parts made before either was
  // saved both hold one: the sketch whose name another part's file already has takes
  // the next free name instead of writing over that part's sketch.
  return SketchNameBesideOtherParts(asked, window.ProjectRoot(), window.SketchFilesOfOtherParts());
}

bool SketchFamily::SaveSketchDoc(const SketchDoc& written, const QString& asked, const SketchSolid& solid,
                                 bool onScreen, std::function<void(bool written, const QString& why)> done,
                                 QString& why) {
  if (written.entities.empty()) {
    why = QStringLiteral("nothing is drawn yet, so there is nothing to save");
    return false;
  }
  if (asked.isEmpty()) {
    why = QStringLiteral("this sketch has no name yet, and the three files it writes are named after it");
    return false;
  }
  // The name becomes three file names and an operand of the engine: it is checked
  // here, whoever asks for the save.
  if (!SketchSaveNameOk(asked, why)) return false;
  if (window.ProjectRoot().isEmpty()) {
    why = QStringLiteral(
        "no project is open, so there is no directory to write into; this window does not ask for a file name");
    return false;
  }
  const QString name = NameASaveWrites(asked);
  // Two runs on the same files would leave the record of whichever ended last.
  if ((onScreen && sketchSolving) || (!onScreen && keptProfileSaving)) {
    why = QStringLiteral("the kernel is busy with this sketch now");
    return false;
  }
  const QString fileName = name + QStringLiteral(".sketch.json");
  const QString path = QDir(window.ProjectRoot()).filePath(fileName);
  if (!SketchPathInFolder(path, window.ProjectRoot())) {
    why = QStringLiteral("%1 would not open for writing: %2")
              .arg(path, QStringLiteral("it leads outside the project folder"));
    return false;
  }
  QString operand;
  if (!Engine::Operand(fileName, operand, why)) return false;
  QString error;
  if (!WriteSketchJson(path, SketchToJson(written, name, solid), error)) {
    why = QStringLiteral("%1 would not open for writing: %2").arg(path, error);
    return false;
  }
  if (name != asked) {
    if (onScreen && sketchPanel) sketchPanel->SetName(name);
    if (!onScreen) {
      keptProfileName = name;
      NoteKeptProfile();
    }
  }
  if (onScreen) {
    sketchSaved = written;
    sketchSavedHeld = true;
    sketchSolving = true;
    sketchSaving = true;
    sketchSolverNote.clear();
  } else {
    keptProfileSaving = true;
  }
  NoteSketch();
  window.SayEngine(QStringLiteral("writing %1 through the sketch solver").arg(fileName), false);
  const QPointer<SketchFamily> self(this);
  const QString folder = window.ProjectRoot();
  const QJsonObject keptWhenAsked = keptProfile;
  Engine::RunJsonAsyncIn(
      this, folder, {QStringLiteral("cad"), QStringLiteral("sketch"), operand},
      [self, name, path, folder, solid, onScreen, done, keptWhenAsked](const EngineReply& reply) {
        if (!self) return;
        SketchFamily* w = self;
        if (onScreen) {
          w->sketchSolving = false;
          w->sketchSaving = false;
        } else {
          w->keptProfileSaving = false;
        }
        // Whoever waits for this save hears how it went once everything it did is done.
        struct Told {
          QPointer<SketchFamily> family;
          bool onScreen = true;
          std::function<void(bool written, const QString& why)> done;
          bool written = false;
          QString why;
          ~Told() {
            if (!family) return;
            if (onScreen) {
              const auto waiting = std::exchange(family->afterSketchSave, {});
              for (const auto& then : waiting) then(written);
            }
            if (done) done(written, why);
          }
        } told{self, onScreen, done, false, QString()};
        const QJsonObject object = reply.json.object();
        if (object.isEmpty()) {
          told.why = reply.sentence();
          if (onScreen) w->sketchSolverNote = told.why;
          w->window.SayRefused(QStringLiteral("Saving %1").arg(name), told.why);
          w->NoteSketch();
          w->window.NoteProjectLoaded();
          return;
        }
        told.written = true;
        SketchSolution solution;
        std::vector<SketchEntity> entities;
        std::vector<std::string> names;
        QString reason;
        const bool read = SketchRecordRead(object, solution, entities, names, reason);
        if (read) {
          if (onScreen && w->SketchOpen() && w->window.Viewport()) {
            int missing = 0;
            w->window.Viewport()->SketchNow().TakeSolvedGeometry(entities, missing);
            w->window.Viewport()->SketchNow().TakeConstraintNames(names);
            w->window.Viewport()->SetSketchSolution(solution);
            // The verb wrote the solved sketch: that is what the save now holds.
            w->sketchSaved = w->window.Viewport()->SketchNow();
          }
        } else if (onScreen) {
          w->sketchSolverNote = reason;
        }
        const QString wrotePath =
            object.value(QLatin1String("sketch")).toObject().value(QLatin1String("path")).toString();
        const QString stepNamed =
            object.value(QLatin1String("step")).toObject().value(QLatin1String("path")).toString();
        if (onScreen) {
          w->sketchWrotePath = wrotePath;
          w->sketchStepPath = stepNamed;
          const QJsonValue measured = object.value(QLatin1String("measured"));
          w->sketchVolumeMm3 =
              measured.isObject() ? measured.toObject().value(QLatin1String("volumeMm3")).toDouble(0) : -1;
          w->sketchFilePath = path;
        } else if (w->keptProfile == keptWhenAsked) {
          // The finished sketch now has its file: it is no longer work only this window holds.
          w->keptProfileFile = path;
        }
        const QJsonArray mismatches = object.value(QLatin1String("mismatches")).toArray();
        if (!mismatches.isEmpty()) {
          QStringList lines;
          for (const QJsonValue& each : mismatches) lines << each.toString();
          w->window.SayRefused(QStringLiteral("Checks on %1").arg(name), lines.join(u'\n'));
        }
        const QString recordName = name + QStringLiteral(".cadsketch.json");
        const QString recordPath = QDir(folder).filePath(recordName);
        const QString stepPath = stepNamed.isEmpty() ? QString() : QDir(folder).filePath(stepNamed);
        if (!w->window.ReopeningItems()) {
          const QString sketchFile = QFileInfo(path).fileName();
          const QString wrote = stepPath.isEmpty()
                                    ? QStringLiteral("wrote %1 and %2").arg(sketchFile, recordName)
                                    : QStringLiteral("wrote %1, %2 and %3")
                                          .arg(sketchFile, QFileInfo(stepPath).fileName(), recordName);
          w->window.RememberProduced(
              name, QStringLiteral("sketch"), path, path,
              QFileInfo(recordPath).isFile() ? recordPath : QString(), stepPath, QStringLiteral("cad sketch"),
              object.value(QLatin1String("engine")).toString(), wrote,
              QStringLiteral("it ran the CAD kernel and wrote the sketch, the part and the record; "
                             "this window will not delete files the kernel wrote"));
        }
        if (!solid.pad && !w->window.ReopeningItems()) w->KeepSketchWithPart(QFileInfo(path).fileName());
        w->window.SayEngine(
            QStringLiteral("%1; wrote %2%3")
                .arg(read ? solution.said : QString(), wrotePath,
                     stepNamed.isEmpty() ? QString() : QStringLiteral(" and %1").arg(stepNamed)),
            false);
        w->NoteSketch();
        w->window.NoteProjectLoaded();
        if (solid.pad && !stepNamed.isEmpty() && !w->window.ReopeningItems())
          w->window.OpenPaddedSketchOnKernel(name, solid.heightMm);
      },
      kSketchVerbMs);
  NoteSketch();
  return true;
}

int SketchFamily::KeptPiecesUnwritten() const {
  // A profile on a face belongs to the part's session; one the spec in hand already
  // extrudes is held by the part.
  if (keptProfile.isEmpty() || keptProfileOnFace || !keptProfileFile.isEmpty() || !window.Viewport() ||
      window.KeptProfileInHand())
    return 0;
  // Opened again in the sketcher, it is the sketch on screen, which finishing keeps anew.
  if (SketchOpen() && sketchPanel && sketchPanel->WantedName().trimmed() == keptProfileName) return 0;
  return int(window.Viewport()->FinishedSketch().entities.size());
}

void SketchFamily::SaveKeptSketchQuiet(std::function<void(bool written, const QString& why)> then) {
  if (!then) return;
  if (KeptPiecesUnwritten() == 0) {
    then(true, QString());
    return;
  }
  // Kept as a sketch alone: the next extrusion still takes its profile.
  QString why;
  if (!SaveSketchDoc(window.Viewport()->FinishedSketch(), keptProfileName, SketchSolid{}, false, then, why))
    then(false, why);
}

void SketchFamily::SaveSketchesUnwritten(std::function<void(bool written, const QString& why)> then) {
  if (!then) return;
  if (SketchPiecesUnwritten() == 0) {
    SaveKeptSketchQuiet(std::move(then));
    return;
  }
  const QPointer<SketchFamily> self(this);
  SaveSketchOnceQuiet([self, then](bool written, const QString& why) {
    if (!self || !written) {
      then(written, why);
      return;
    }
    self->SaveKeptSketchQuiet(then);
  });
}

void SketchFamily::KeepSketchWithPart(const QString& fileName) {
  // A sketch saved as a sketch while a part is in hand is that part's: the part is saved
  // with it and reopens with it listed under it, whether or not it has a solid yet. So it
  // is when the part's session has stopped meanwhile: the part is still the one its tab
  // shows.
  PartOnSession& hand = window.PartInHand();
  if (hand.name.isEmpty() || window.ProjectRoot().isEmpty() ||
      QDir::cleanPath(hand.folder) != QDir::cleanPath(window.ProjectRoot()))
    return;
  if (!hand.sketches.contains(fileName)) hand.sketches << fileName;
  auto* tree = qobject_cast<OutlinerPanel*>(window.ModelTree());
  if (!tree) return;
  if (hand.spec.value(QLatin1String("solid")).toObject().isEmpty())
    tree->ShowEmptyPart(hand.name, hand.sketches);
  else
    tree->ShowSavedSketches(hand.name, hand.sketches);
}

bool SketchFamily::OpenSketchFile(const QString& path, QString& why) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    why = QStringLiteral("%1 would not open: %2").arg(path, file.errorString());
    return false;
  }
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  file.close();
  if (!document.isObject()) {
    why = QStringLiteral("%1 did not read as a sketch: %2").arg(QFileInfo(path).fileName(), error.errorString());
    return false;
  }
  SketchDoc read;
  QString name;
  SketchSolid solid;
  if (!SketchFromJson(document.object(), read, name, solid, why)) return false;
  return OpenSketchDoc(read, name, path, why);
}

bool SketchFamily::OpenSketchDoc(const SketchDoc& read, const QString& name, const QString& path, QString& why) {
  const QString shownName = path.isEmpty() ? name : QFileInfo(path).fileName().section(u'.', 0, 0);
  const QString shownFile = path.isEmpty() ? name : QFileInfo(path).fileName();
  if (!window.Viewport()) {
    why = QStringLiteral("there is no viewport in this window to draw the sketch in");
    return false;
  }
  // Drawn work that no save holds is not replaced without asking.
  const int unsaved = AskUnsavedSketch();
  if (unsaved == 0 || unsaved == 2) {
    why = QStringLiteral("the sketch on screen holds work no save has written, so %1 was not opened over it")
              .arg(shownFile);
    return false;
  }
  sketchFilePath = path;
  window.Viewport()->KeepViewForSketch();
  window.Viewport()->StartSketch(read.plane);
  window.Viewport()->SketchNow().Adopt(read.plane, read.entities, read.constraints);
  sketchAtEntry = window.Viewport()->SketchNow();
  sketchActs.clear();
  sketchStartPending = false;
  window.Viewport()->SetSketchTool(SketchTool::Select);
  sketchBaseline = window.Viewport()->SketchNow();
  sketchSaved = window.Viewport()->SketchNow();
  // A sketch with no file of its own is work no save holds yet.
  sketchSavedHeld = !path.isEmpty();
  sketchOwnChange = true;
  window.Viewport()->SketchTouched();
  sketchOwnChange = false;
  sketchSolverNote.clear();
  sketchWrotePath.clear();
  sketchStepPath.clear();
  sketchVolumeMm3 = -1;
  if (sketchPanel) sketchPanel->SetName(name);
  window.Viewport()->FrameSketchView();

  BringSketchForward();
  const qsizetype entities = qsizetype(read.entities.size());
  const qsizetype constraints = qsizetype(read.constraints.size());
  window.SayEngine(QStringLiteral("Opened %1: %2 piece%3 of geometry and %4 constraint%5")
                       .arg(shownName, QString::number(entities),
                            SketchPlural(entities), QString::number(constraints), SketchPlural(constraints)),
                   false);
  NoteSketch();
  return true;
}
namespace {

// The spec node at a dotted address ("solid.a.sketch"); empty when none stands there.
QJsonObject SketchRowNodeAt(const QJsonObject& spec, const QString& address) {
  QJsonObject node = spec;
  for (const QString& member : address.split(u'.')) {
    node = node.value(member).toObject();
    if (node.isEmpty()) break;
  }
  return node;
}

// Whether the sketch file at a path reads, on the same plane, with the same pieces in the
// same places as a profile (within a micrometre); it is read into saved.
bool SketchFileDrawsAsProfile(const QString& path, const SketchDoc& profile, SketchDoc& saved) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
  if (!document.isObject()) return false;
  QString name;
  QString why;
  SketchSolid solid;
  if (!SketchFromJson(document.object(), saved, name, solid, why)) return false;
  if (saved.plane != profile.plane || saved.entities.size() != profile.entities.size()) return false;
  const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-3; };
  const auto nearPoint = [&near](const SketchPointMm& a, const SketchPointMm& b) {
    return near(a.u, b.u) && near(a.v, b.v);
  };
  for (size_t i = 0; i < saved.entities.size(); ++i) {
    const SketchEntity& a = saved.entities[i];
    const SketchEntity& b = profile.entities[i];
    if (a.id != b.id || a.kind != b.kind || a.construction != b.construction || !nearPoint(a.from, b.from) ||
        !near(a.radius, b.radius) || !near(a.fromDeg, b.fromDeg) || !near(a.toDeg, b.toDeg))
      return false;
    if (a.kind == SketchEntityKind::Line && !nearPoint(a.to, b.to)) return false;
  }
  return true;
}

}  // namespace

bool SketchFamily::OpenSketchRow(const QString& address, const QString& name, QString& why) {
  const QString onFace =
      QStringLiteral("%1 lies on a face of the part, and only a sketch on the XY, XZ or YZ plane opens in the "
                     "sketcher again");
  const PartOnSession& hand = window.PartInHand();
  // A sketch saved with the part: its file, as Sketch > Open Sketch opens it.
  if (address.contains(QLatin1String("/sketches/"))) {
    if (window.ProjectRoot().isEmpty()) {
      why = QStringLiteral("no project is open, so there is no folder that holds %1").arg(name);
      return false;
    }
    const QString path = QDir(window.ProjectRoot()).filePath(name + QStringLiteral(".sketch.json"));
    if (!QFileInfo(path).isFile()) {
      why = QStringLiteral("%1 points at %2, which is not on disk").arg(name, path);
      return false;
    }
    return OpenSketchFile(path, why);
  }
  // The finished sketch the next extrusion takes: its file once saved, else as finished.
  if (!address.contains(u'.')) {
    if (keptProfile.isEmpty() || name != keptProfileName) {
      why = QStringLiteral("%1 is no longer kept for the next extrusion, so there is nothing of it to open").arg(name);
      return false;
    }
    if (!keptProfileFile.isEmpty() && QFileInfo(keptProfileFile).isFile()) return OpenSketchFile(keptProfileFile, why);
    if (keptProfileOnFace || !window.Viewport()) {
      why = onFace.arg(name);
      return false;
    }
    const SketchDoc finished = window.Viewport()->FinishedSketch();
    return OpenSketchDoc(finished, name, QString(), why);
  }
  // An extrusion's own profile, as the part's spec holds it.
  QJsonObject profile = SketchRowNodeAt(hand.spec, address);
  if (profile.isEmpty()) {
    why = QStringLiteral("the part in hand holds no sketch at %1 now").arg(address);
    return false;
  }
  if (profile.value(QLatin1String("plane")).isObject()) {
    why = onFace.arg(name);
    return false;
  }
  profile.insert(QStringLiteral("name"), name);
  profile.remove(QStringLiteral("solid"));
  SketchDoc read;
  QString named;
  SketchSolid solid;
  if (!SketchFromJson(profile, read, named, solid, why)) return false;
  // The part's spec keeps a profile's pieces only; the sketch saved beside it under its
  // name keeps its constraints and dimensions too. Where that file draws the same pieces,
  // it is the sketch the person drew, and it opens as saved.
  if (!window.ProjectRoot().isEmpty() && !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
      name != QLatin1String("..")) {
    const QString path = QDir(window.ProjectRoot()).filePath(name + QStringLiteral(".sketch.json"));
    SketchDoc saved;
    if (SketchFileDrawsAsProfile(path, read, saved)) return OpenSketchDoc(saved, name, path, why);
  }
  return OpenSketchDoc(read, name, QString(), why);
}
