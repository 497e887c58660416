// The part build run: Build on a part spec starts the engine's build verb in the spec's
// own folder as a busy document job, and its answer shows the built part.

#include "window/MainWindow.h"
#include "window/DocumentsFamily.h"

#include "common/RecordFields.h"
#include "common/FileNames.h"
#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "viewport/ViewportWidget.h"
#include "window/RunReplies.h"

#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>

namespace {

constexpr int kBuildTimeoutMs = 120000;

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
  ShowBuildInPanels(record, mesh, specObject);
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
    RememberProduced(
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

