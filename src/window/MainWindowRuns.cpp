// The part build run: Build on a part spec starts the engine's build verb in the spec's
// own folder as a busy document job, and its answer shows the built part.

#include "window/MainWindow.h"

#include "common/RecordFields.h"
#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "viewport/ViewportWidget.h"
#include "window/RunReplies.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>

namespace {

constexpr int kBuildTimeoutMs = 120000;

// A box that waits for nobody: the answer's handler goes on while it shows.
void WarnInBox(MainWindow* window, const QString& sentence) {
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kesk"), sentence, QMessageBox::Ok, window);
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

}  // namespace

QString MainWindow::HandSpecFile() const {
  return handSpecFile;
}

void MainWindow::BuildPart(const QString& specPath) {
  const QFileInfo spec(specPath);
  const QString name = spec.fileName();
  const QString title = QStringLiteral("Build of %1").arg(name);
  // Only the spec whose hand edit is being written and rebuilt waits; any other spec,
  // and a second build of one spec, may run beside it.
  if (handRebuilding && spec.absoluteFilePath() == HandSpecFile()) {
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
  if (!BeginDocument(QStringLiteral("part"), spec.completeBaseName(), specPath)) {
    ++buildsAnswered;
    return;
  }
  const int document = beganDocument;
  DocumentBusy(document, true, QStringLiteral("building"));
  SayEngine(QStringLiteral("Building %1").arg(name), false);
  // The child runs in the spec's folder; the engine's project root is left as it is,
  // so every other verb meanwhile still runs in the project.
  QPointer<MainWindow> self(this);
  Engine::RunJsonAsyncIn(
      this, spec.absolutePath(), {QStringLiteral("cad"), QStringLiteral("build"), operand},
      [self, spec, document](const EngineReply& reply) {
        if (!self) return;
        MainWindow* window = self;
        window->DocumentBusy(document, false, QString());
        const QString title = QStringLiteral("Build of %1").arg(spec.fileName());
        const QJsonObject record = RecordIn(reply, QStringLiteral("measured"));
        if (record.isEmpty()) {
          const QString sentence = reply.sentence();
          window->SayRefused(title, sentence);
          if (!window->nobodyHere) WarnInBox(window, sentence);
          ++window->buildsAnswered;
          emit window->ProjectLoaded();
          return;
        }
        const QString stl = RecordFields::Text(record.value(QLatin1String("stl")).toObject(), "path");
        // The mesh the record names is read only inside the spec's folder.
        QString mesh;
        QString reason = QStringLiteral("this window has no viewport to draw it in");
        if (!Sidecar::Inside(spec.absolutePath(), stl, mesh, reason) || !window->viewport ||
            !window->viewport->OpenPart(mesh, reason)) {
          window->SayEngine(QStringLiteral("Built. Mesh could not be read: %1").arg(reason), true);
          ++window->buildsAnswered;
          emit window->ProjectLoaded();
          return;
        }
        window->ShowStartPage(false);
        window->ShowSectionSheet(false);
        window->SayEngine(RecordFields::Text(record, "engine"), false);
        window->NoteBuildAnswered();
      },
      kBuildTimeoutMs);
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

