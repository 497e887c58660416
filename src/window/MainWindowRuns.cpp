// The part build run: Build on a part spec starts the engine's build verb in the spec's
// own folder as a busy document job, and its answer shows the built part.

#include "window/MainWindow.h"
#include "window/AnswersFamily.h"
#include "window/DocumentsFamily.h"
#include "window/ProjectFamily.h"

#include "common/Figures.h"
#include "common/FileNames.h"
#include "common/RecordFields.h"
#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "project/ContentBrowser.h"
#include "viewport/ViewportWidget.h"
#include "window/PartRevisionRules.h"
#include "window/RunReplies.h"

#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

namespace {

constexpr int kBuildTimeoutMs = 120000;
constexpr int kProjectFoldersTimeoutMs = 120000;

}  // namespace

QString MainWindow::HandSpecFile() const {
  // A part opened from a STEP file or a sketch has no spec file to write.
  const QString& file = partInHand.specFile;
  const QString lower = QFileInfo(file).fileName().toLower();
  if (file.isEmpty() || !lower.endsWith(QLatin1String(".json")) || lower.endsWith(QLatin1String(".sketch.json")))
    return QString();
  return QDir(partInHand.folder).absoluteFilePath(file);
}

void MainWindow::BuildPart(const QString& specPath) {
  const QFileInfo spec(specPath);
  const QString name = spec.fileName();
  const QString title = QStringLiteral("Build of %1").arg(name);
  // Only the spec whose hand edit is being written and rebuilt waits; any other spec,
  // and a second build of one spec, may run beside it.
  if (partInHand.committing && spec.absoluteFilePath() == HandSpecFile()) {
    SayRefused(title, QStringLiteral("%1 is still rebuilding. Build again when it finishes.").arg(name));
    ++buildsAnswered;
    return;
  }
  // A spec named like an option ("--host=x.json") in a shared project must reach the
  // engine as a file, never as an option.
  QString operand;
  QString why;
  if (!Engine::Operand(name, operand, why)) {
    SayRefused(title, why);
    ++buildsAnswered;
    return;
  }
  if (!docs().BeginDocument(QStringLiteral("part"), spec.completeBaseName(), specPath)) {
    ++buildsAnswered;
    return;
  }
  const int document = docs().beganDocument;
  docs().DocumentBusy(document, true, QStringLiteral("building"));
  SayEngine(QStringLiteral("Building %1").arg(name), false);
  // The child runs in the spec's folder; the engine's project root is left as it is,
  // so every other verb meanwhile still runs in the project.
  QPointer<MainWindow> self(this);
  Engine::RunJsonAsyncIn(
      this, spec.absolutePath(), {QStringLiteral("cad"), QStringLiteral("build"), operand},
      [self, spec, document](const EngineReply& reply) {
        if (self) self->TookPartBuild(reply, spec, document);
      },
      kBuildTimeoutMs);
}

void MainWindow::TookPartBuild(const EngineReply& reply, const QFileInfo& spec, int document) {
  docs().DocumentBusy(document, false, QString());
  const QString title = QStringLiteral("Build of %1").arg(spec.fileName());
  const QJsonObject record = RecordIn(reply, QStringLiteral("measured"));
  if (record.isEmpty()) {
    const QString sentence = reply.sentence();
    SayRefused(title, sentence);
    if (!nobodyHere) WarnInKeskBox(this, sentence);
    ++buildsAnswered;
    emit ProjectLoaded();
    return;
  }
  const QString folder = spec.absolutePath();
  const QString stl = RecordFields::Text(record.value(QLatin1String("stl")).toObject(), "path");
  // The mesh the record names is read only inside the spec's folder.
  QString mesh;
  QString reason = QStringLiteral("this window has no viewport to draw it in");
  if (!Sidecar::Inside(folder, stl, mesh, reason) || !viewport || !viewport->OpenPart(mesh, reason)) {
    SayEngine(QStringLiteral("Built. Mesh could not be read: %1").arg(reason), true);
    ++buildsAnswered;
    emit ProjectLoaded();
    return;
  }
  QJsonObject specObject;
  QFile specFile(spec.absoluteFilePath());
  if (specFile.open(QIODevice::ReadOnly)) specObject = QJsonDocument::fromJson(specFile.readAll()).object();
  answers().ShowBuildInPanels(record, mesh, specObject);
  ShowStartPage(false);
  ShowSectionSheet(false);
  // An empty STEP path names no solid, and neither does a path with no file behind it.
  const QString step =
      FileNamedInReply(folder, RecordFields::Text(record.value(QLatin1String("step")).toObject(), "path"));
  NoteWhatIsOpen(step, QString());
  const QString engine = RecordFields::Text(record, "engine");
  SayEngine(engine, false);
  const QString name = RecordFields::Text(record, "name");
  QString why;
  // The record's file is named from the reply: a name that could lead out of the
  // folder is neither looked up nor recorded.
  if (!reopeningItems && FileNameIsSafe(name, why)) {
    const QString recordFile = QDir(folder).filePath(name + QStringLiteral(".cadbuild.json"));
    project().RememberProduced(
        name, QStringLiteral("part"), mesh, spec.absoluteFilePath(),
        QFileInfo(recordFile).isFile() ? recordFile : QString(), step, QStringLiteral("cad build"), engine,
        QStringLiteral("wrote %1, %2 and %3")
            .arg(QFileInfo(step).fileName(), QFileInfo(mesh).fileName(), QFileInfo(recordFile).fileName()),
        QStringLiteral("it ran the CAD kernel and wrote three files; this window will not delete files the kernel "
                       "wrote"));
  }
  NoteBuildAnswered();
}

void MainWindow::BuildPartDialog() {
  const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Build Part"), projectRoot,
                                                      QStringLiteral("Part specs (*.json)"));
  if (!chosen.isEmpty()) BuildPart(chosen);
}

void MainWindow::NoteBuildAnswered() {
  if (projectRoot.isEmpty()) {
    ++buildsAnswered;
    emit ProjectLoaded();
    return;
  }
  // Counted only once the project shows the files the build wrote.
  QPointer<MainWindow> self(this);
  ReadProjectFolders([self] {
    if (self) ++self->buildsAnswered;
  });
}

// The project around the part in hand: which part files its folder holds, as the
// engine lists them.
void MainWindow::ReadProjectFolders(const std::function<void()>& then) {
  SayEngine(QStringLiteral("Loading project"), false);
  QPointer<MainWindow> self(this);
  Engine::RunJsonAsync(
      this, {QStringLiteral("bom"), QStringLiteral("--parts")},
      [self, then](const EngineReply& reply) {
        if (!self) return;
        MainWindow* w = self;
        // The browser shows the folder as walked on disk, whatever the run came to.
        if (auto* browser = w->findChild<ContentBrowser*>()) browser->ShowProject(w->projectRoot, reply);
        if (!reply.ran || reply.exitCode != 0) {
          w->SayEngine(reply.sentence(), true);
          emit w->ProjectLoaded();
          if (then) then();
          return;
        }
        const QJsonArray listed = reply.json.object()
                                      .value(QStringLiteral("parts"))
                                      .toObject()
                                      .value(QStringLiteral("rows"))
                                      .toArray();
        int rows = 0;
        const int parts = PartRevisionRules::PartsAmongRows(listed, &rows);
        w->SayReady(QStringLiteral("Ready  -  %1").arg(Count(parts, QStringLiteral("part"), QString())));
        // With no part files, a part open on its session keeps the info line.
        if (parts > 0 || !(w->session && w->session->alive))
          w->SayEngine(parts == 0 ? QStringLiteral("No parts in this project")
                                  : QStringLiteral("%1 in this project").arg(Count(parts, QStringLiteral("part"), QString())),
                       false);
        if (w->infoLine)
          w->infoLine->setToolTip(QStringLiteral("%1 part%2, a solid or a mesh each, among the %3 files listed in "
                                                 "this project")
                                      .arg(QString::number(parts), parts == 1 ? QString() : QStringLiteral("s"),
                                           QString::number(rows)));
        emit w->ProjectLoaded();
        if (then) then();
      },
      kProjectFoldersTimeoutMs);
}
