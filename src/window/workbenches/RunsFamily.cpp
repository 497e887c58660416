// The part build run: Build on a part spec starts the engine's build verb in the spec's
// own folder as a busy document job, and the window's answer shows the built part.

#include "window/workbenches/RunsFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/workbenches/RunsContext.h"

#include "common/FileNames.h"
#include "common/Figures.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "projectfiles/Project.h"
#include "project/ContentBrowser.h"
#include "window/PartOnSession.h"
#include "window/part/PartRevisionRules.h"
#include "window/documents/ProjectFamily.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

namespace {

constexpr int kBuildTimeoutMs = 120000;
constexpr int kProjectFoldersTimeoutMs = 120000;

// The parts a project lists: its solids and meshes, each name once.
int RunsPartsOfProject(const Project& project) {
  QSet<QString> names;
  for (const ProjectItem& item : project.items)
    if (item.kind == QLatin1String("part") || item.kind == QLatin1String("mesh")) names.insert(item.name);
  return int(names.size());
}

}  // namespace

RunsFamily::RunsFamily(RunsContext& window) : window(window) {}

QString RunsFamily::HandSpecFile() const {
  // A part opened from a STEP file or a sketch has no spec file to write.
  const PartOnSession& hand = window.PartInHand();
  const QString& file = hand.specFile;
  const QString lower = QFileInfo(file).fileName().toLower();
  if (file.isEmpty() || !lower.endsWith(QLatin1String(".json")) || lower.endsWith(QLatin1String(".sketch.json")))
    return QString();
  return QDir(hand.folder).absoluteFilePath(file);
}

// A build whose answer is to be handled apart: its spec is noted in noted until the answer
// takes it. A build refused before it ran has no answer to take it, so it is taken back.
void RunsFamily::BuildNoted(QStringList& noted, const QString& specPath) {
  const QString spec = QFileInfo(specPath).absoluteFilePath();
  if (!noted.contains(spec)) noted << spec;
  const int before = buildsAnswered;
  BuildPart(specPath);
  if (buildsAnswered != before) noted.removeAll(spec);
}

void RunsFamily::BuildNewPart(const QString& specPath) { BuildNoted(openOnceBuilt, specPath); }

bool RunsFamily::TakeOpenOnceBuilt(const QString& specPath) {
  return openOnceBuilt.removeAll(QFileInfo(specPath).absoluteFilePath()) > 0;
}

void RunsFamily::BuildPartUnmarked(const QString& specPath) { BuildNoted(builtUnmarked, specPath); }

bool RunsFamily::TakeBuiltUnmarked(const QString& specPath) {
  return builtUnmarked.removeAll(QFileInfo(specPath).absoluteFilePath()) > 0;
}

void RunsFamily::BuildPart(const QString& specPath) {
  const QFileInfo spec(specPath);
  const QString name = spec.fileName();
  const QString title = QStringLiteral("Build of %1").arg(name);
  // Only the spec whose hand edit is being written and rebuilt waits; any other spec,
  // and a second build of one spec, may run beside it.
  if (window.PartInHand().committing && spec.absoluteFilePath() == HandSpecFile()) {
    window.SayRefused(title, QStringLiteral("%1 is still rebuilding. Build again when it finishes.").arg(name));
    ++buildsAnswered;
    return;
  }
  // A spec named like an option ("--host=x.json") in a shared project must reach the
  // engine as a file, never as an option.
  QString operand;
  QString why;
  if (!Engine::Operand(name, operand, why)) {
    window.SayRefused(title, why);
    ++buildsAnswered;
    return;
  }
  // The tab is named for the part, as its session names it once the part is open on it.
  const QString part = PartOfSpecFile(name);
  if (!window.docs().BeginDocument(QStringLiteral("part"), part.isEmpty() ? spec.completeBaseName() : part, specPath)) {
    ++buildsAnswered;
    return;
  }
  const int document = window.docs().beganDocument;
  window.docs().DocumentBusy(document, true, QStringLiteral("building"));
  window.SayEngine(QStringLiteral("Building %1").arg(name), false);
  // The child runs in the spec's folder; the engine's project root is left as it is,
  // so every other verb meanwhile still runs in the project.
  QPointer<RunsFamily> self(this);
  Engine::RunJsonAsyncIn(
      this, spec.absolutePath(), {QStringLiteral("cad"), QStringLiteral("build"), operand},
      [self, spec, document](const EngineReply& reply) {
        if (self) self->window.TookPartBuild(reply, spec, document);
      },
      kBuildTimeoutMs);
}

void RunsFamily::BuildPartDialog() {
  const QString chosen = QFileDialog::getOpenFileName(&window.Host(), QStringLiteral("Build Part"), window.ProjectRoot(),
                                                      QStringLiteral("Part specs (*.json)"));
  if (!chosen.isEmpty()) BuildPart(chosen);
}

void RunsFamily::NoteBuildAnswered() {
  if (window.ProjectRoot().isEmpty()) {
    ++buildsAnswered;
    window.NoteProjectLoaded();
    return;
  }
  // Counted only once the project shows the files the build wrote.
  QPointer<RunsFamily> self(this);
  ReadProjectFolders([self] {
    if (self) ++self->buildsAnswered;
  });
}

// The project around the part in hand: which part files its folder holds, as the
// engine lists them.
void RunsFamily::ReadProjectFolders(const std::function<void()>& then) {
  const QString before = window.LastMessage();
  window.SayEngine(QStringLiteral("Loading project"), false);
  // What the window says while the list is on its way is said after the asking: the
  // count is said only over the read's own line, never over a later act's (a save
  // that renamed the folder, an import, a refusal).
  const QString asked = window.LastMessage();
  QPointer<RunsFamily> self(this);
  Engine::RunJsonAsync(
      this, {QStringLiteral("bom"), QStringLiteral("--parts")},
      [self, then, asked, before](const EngineReply& reply) {
        if (!self) return;
        RunsContext* w = &self->window;
        // A tab left while the list was on its way parked the read's line with it: it
        // gets what the read ended on, or it would say "Loading project" for good.
        const auto endParkedReads = [w, &asked](const QString& ended) {
          for (OpenDocument& document : w->docs().documents)
            if (document.engineSaid == asked) document.engineSaid = ended;
        };
        // The browser shows the folder as walked on disk, whatever the run came to.
        if (auto* browser = w->Host().findChild<ContentBrowser*>()) browser->ShowProject(w->ProjectRoot(), reply);
        if (!reply.ran || reply.exitCode != 0) {
          w->SayEngine(reply.sentence(), true);
          endParkedReads(w->LastMessage());
          w->NoteProjectLoaded();
          if (then) then();
          return;
        }
        const QJsonArray listed = reply.json.object()
                                      .value(QStringLiteral("parts"))
                                      .toObject()
                                      .value(QStringLiteral("rows"))
                                      .toArray();
        int rows = 0;
        int parts = PartRevisionRules::PartsAmongRows(listed, &rows);
        // A project read from its file has the parts it lists, whatever else lies in
        // its folder.
        const Project& listedProject = w->project().workingSet;
        if (!listedProject.path.isEmpty()) parts = RunsPartsOfProject(listedProject);
        w->SayReady(QStringLiteral("Ready  -  %1").arg(Count(parts, QStringLiteral("part"), QString())));
        // A project read from its file says all it lists, as the way out names it: "1
        // part in this project" read as all there was beside its drawing and its scan.
        const QString listedSaid = listedProject.path.isEmpty() ? QString() : w->ProjectListedSaid();
        const QString counted = parts == 0 ? QStringLiteral("No parts in this project")
                                           : QStringLiteral("%1 in this project")
                                                 .arg(!listedSaid.isEmpty() && listedSaid != QLatin1String("Nothing")
                                                          ? listedSaid
                                                          : Count(parts, QStringLiteral("part"), QString()));
        // With no part files, a part open on its session keeps the line it had before
        // the read: "No parts" would deny the part on screen.
        const bool keepsItsLine = parts == 0 && w->Session() && w->Session()->alive && !before.isEmpty() &&
                                  before != asked;
        if (w->LastMessage() == asked) w->SayEngine(keepsItsLine ? before : counted, false);
        endParkedReads(counted);
        if (QLabel* infoLine = w->InfoLine())
          infoLine->setToolTip(QStringLiteral("%1 part%2, a solid or a mesh each, among the %3 files listed in "
                                                 "this project")
                                      .arg(QString::number(parts), parts == 1 ? QString() : QStringLiteral("s"),
                                           QString::number(rows)));
        w->NoteProjectLoaded();
        if (then) then();
      },
      kProjectFoldersTimeoutMs);
}
