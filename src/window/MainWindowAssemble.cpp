// The assembly and rig runs: an assembly spec solved by the streamed assembly verb,
// one at a time, its lines on the info line as they come; a rig spec's physics run
// once, here or on this machine when asked. Both are document jobs run in the spec's
// own folder. Their results are shown by the assembly and physics pages when those
// join the window; until then an answer frees the document and is said under the
// run's title.

#include "window/MainWindow.h"

#include "engine/Engine.h"
#include "window/RunReplies.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QJsonObject>
#include <QPointer>

namespace {

// The spec as the engine's operand and its document begun and marked busy; false
// once the refusal has been said.
bool BeginAssemblyRun(MainWindow& w, const QString& title, const QString& kind, const QString& busy,
                      const QFileInfo& spec, QString& operand, int& document) {
  QString why;
  if (!Engine::Operand(spec.fileName(), operand, why)) {
    w.SayRefused(title, why);
    return false;
  }
  if (!w.BeginDocument(kind, spec.completeBaseName(), spec.filePath())) return false;
  document = w.beganDocument;
  w.DocumentBusy(document, true, busy);
  return true;
}

constexpr int kAssembleTimeoutMs = 300000;
constexpr int kRigTimeoutMs = 300000;

}  // namespace

void MainWindow::Assemble(const QString& specPath, bool rig) {
  const QString title = QStringLiteral("Assemble");
  if (assemblyRun.Alive()) {
    SayRefused(title, QStringLiteral("Assembly is being solved. Use Assembly > Stop Assembling first."));
    return;
  }
  const QFileInfo spec(specPath);
  QString operand;
  int document = 0;
  if (!BeginAssemblyRun(*this, title, QStringLiteral("assembly"), QStringLiteral("assembling"), spec, operand, document))
    return;
  SayEngine(QStringLiteral("Assembling %1").arg(spec.fileName()), false);
  // The assistant's list of acts notes the assembly once its state joins the window;
  // until then there is no act to close.
  const int act = -1;
  QStringList args{QStringLiteral("cad"), QStringLiteral("assemble"), operand};
  if (rig) args << QStringLiteral("--rig");
  args << QStringLiteral("--json");
  QPointer<MainWindow> self(this);
  assemblyRun = Engine::RunStreamingIn(
      this, spec.absolutePath(), args,
      [self](const QString& line) {
        if (self) self->SayEngine(line, false);
      },
      [self, document, act, rig](const EngineReply& reply) {
        Q_UNUSED(act);
        if (!self) return;
        MainWindow* window = self;
        window->DocumentBusy(document, false, QString());
        const QString title = rig ? QStringLiteral("Assemble with Rig") : QStringLiteral("Assemble");
        if (RecordIn(reply, QStringLiteral("parts")).isEmpty()) {
          const QString sentence = reply.sentence();
          window->SayRefused(QStringLiteral("Assemble"), sentence);
          if (!window->nobodyHere) WarnInKeskBox(window, sentence);
        } else {
          window->SayNotBuilt(title, QStringLiteral("Showing an assembly"));
        }
        emit window->ProjectLoaded();
      },
      kAssembleTimeoutMs);
}

void MainWindow::AssembleDialog() {
  const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Assemble"), projectRoot,
                                                      QStringLiteral("Assembly specs (*.json)"));
  if (!chosen.isEmpty()) Assemble(chosen, false);
}

void MainWindow::AssembleWithRigDialog() {
  const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Assemble with Rig"), projectRoot,
                                                      QStringLiteral("Assembly specs (*.json)"));
  if (!chosen.isEmpty()) Assemble(chosen, true);
}

void MainWindow::RunRig(const QString& specPath, bool local) {
  const QString title = QStringLiteral("Run Rig");
  const QFileInfo spec(specPath);
  QString operand;
  int document = 0;
  if (!BeginAssemblyRun(*this, title, QStringLiteral("rig run"), QStringLiteral("running the rig"), spec, operand,
                        document))
    return;
  SayEngine(QStringLiteral("running %1").arg(spec.fileName()), false);
  QStringList args{QStringLiteral("simulate"), operand};
  if (local) args << QStringLiteral("--host") << QStringLiteral("local");
  QPointer<MainWindow> self(this);
  Engine::RunJsonAsyncIn(
      this, spec.absolutePath(), args,
      [self, document, title](const EngineReply& reply) {
        if (!self) return;
        MainWindow* window = self;
        window->DocumentBusy(document, false, QString());
        const QJsonObject run = reply.ran && reply.exitCode == 0
                                    ? reply.json.object().value(QLatin1String("run")).toObject()
                                    : QJsonObject();
        if (run.isEmpty())
          window->SayRefused(title, reply.sentence());
        else
          window->SayNotBuilt(title, QStringLiteral("Showing a rig run"));
        emit window->ProjectLoaded();
      },
      kRigTimeoutMs);
}

void MainWindow::RunRigDialog() {
  const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Run Rig"), projectRoot,
                                                      QStringLiteral("Rig specs (*.json)"));
  if (!chosen.isEmpty()) RunRig(chosen, false);
}
