// The assembly and rig runs: an assembly spec solved by the streamed assembly verb,
// one at a time, its lines on the info line as they come; a rig spec's physics run
// once, here or on this machine when asked. Both are document jobs run in the spec's
// own folder; the window's answers fill the model tree and the Properties panel.

#include "window/workbenches/RunsFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/workbenches/RunsContext.h"
#include "window/workbenches/RigSpecChooser.h"

#include "assist/SlmState.h"
#include "common/RecordFields.h"
#include "engine/Engine.h"
#include "engine/RunReplies.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMainWindow>
#include <QPointer>

namespace {

// The spec as the engine's operand and its document begun and marked busy; false
// once the refusal has been said.
bool BeginAssemblyRun(RunsContext& w, const QString& title, const QString& kind, const QString& busy,
                      const QFileInfo& spec, QString& operand, int& document) {
  QString why;
  if (!Engine::Operand(spec.fileName(), operand, why)) {
    w.SayRefused(title, why);
    return false;
  }
  if (!w.docs().BeginDocument(kind, spec.completeBaseName(), spec.filePath())) return false;
  document = w.docs().beganDocument;
  w.docs().DocumentBusy(document, true, busy);
  return true;
}

// The parts a rig's file names that no run can hold, each as "name: why": a file that is
// not in the rig's folder, or a spec that does not read. A run that answers over them has
// figures of the parts it found only, so they are said beside its answer.
constexpr qint64 kRigFileCap = 4 << 20;
QStringList RigPartsLeftOut(const QFileInfo& spec) {
  QStringList out;
  QFile file(spec.absoluteFilePath());
  if (!spec.isFile() || spec.size() > kRigFileCap || !file.open(QIODevice::ReadOnly)) return out;
  const QJsonArray parts = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("parts")).toArray();
  const QDir folder = spec.absoluteDir();
  QHash<QString, int> named;
  for (const QJsonValue& value : parts) {
    const QJsonObject part = value.toObject();
    const QString name = part.value(QLatin1String("name")).toString();
    if (!name.isEmpty()) ++named[name];
    QString given;
    for (const char* key : {"spec", "asm", "step", "path"}) {
      given = part.value(QLatin1String(key)).toString();
      if (!given.isEmpty()) break;
    }
    const QString who = name.isEmpty() ? QStringLiteral("a part with no name") : name;
    if (given.isEmpty()) {
      out << QStringLiteral("%1: it names no file").arg(who);
      continue;
    }
    const QFileInfo at(folder.filePath(given));
    if (!at.exists()) {
      out << QStringLiteral("%1: %2 is not in the rig's folder").arg(who, given);
      continue;
    }
    if (!at.isFile() || at.size() > kRigFileCap) {
      out << QStringLiteral("%1: %2 is not a file that can be read").arg(who, given);
      continue;
    }
    if (!given.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)) continue;
    QFile each(at.absoluteFilePath());
    if (!each.open(QIODevice::ReadOnly)) {
      out << QStringLiteral("%1: %2 could not be read: %3").arg(who, given, each.errorString());
      continue;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(each.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
      out << QStringLiteral("%1: %2 does not read as a spec, so it cannot be built").arg(who, given);
  }
  for (auto each = named.cbegin(); each != named.cend(); ++each)
    if (each.value() > 1) out << QStringLiteral("%1: the name stands for %2 parts").arg(each.key()).arg(each.value());
  return out;
}

constexpr int kAssembleTimeoutMs = 300000;
constexpr int kRigTimeoutMs = 300000;

}  // namespace

void RunsFamily::Assemble(const QString& specPath, bool rig) {
  const QString title = QStringLiteral("Assemble");
  if (assemblyRun.Alive()) {
    window.SayRefused(title, QStringLiteral("Assembly is being solved. Use Assembly > Stop Assembling first."));
    return;
  }
  const QFileInfo spec(specPath);
  QString operand;
  int document = 0;
  if (!BeginAssemblyRun(window, title, QStringLiteral("assembly"), QStringLiteral("assembling"), spec, operand, document))
    return;
  window.SayEngine(QStringLiteral("Assembling %1").arg(spec.fileName()), false);
  // The assistant's log of acts notes the run; its answer closes the act.
  SlmState* slm = window.Slm();
  const int act = slm ? slm->Began({QStringLiteral("cad"), QStringLiteral("assemble"), spec.fileName()},
                                   QStringLiteral("Assembly > Assemble...  (Ctrl+Shift+B)"), QStringLiteral("you"))
                      : -1;
  QStringList args{QStringLiteral("cad"), QStringLiteral("assemble"), operand};
  if (rig) args << QStringLiteral("--rig");
  args << QStringLiteral("--json");
  QPointer<RunsFamily> self(this);
  // Left before it ends, the run goes on in its spec's folder and is said of its project:
  // the tree, the Properties, the view and the project's list serve the next one then.
  const RunTie tie = window.project().TieARun();
  assemblyRun = Engine::RunStreamingIn(
      this, spec.absolutePath(), args,
      [self, tie](const QString& line) {
        if (self && self->window.project().StillTied(tie)) self->window.SayEngine(line, false);
      },
      [self, spec, document, act, rig, tie](const EngineReply& reply) {
        if (!self) return;
        if (self->window.project().StillTied(tie))
          self->window.TookAssembly(reply, spec, act, rig, document);
        else
          self->TookAssemblyOfAProjectLeft(reply, act, document, tie);
      },
      kAssembleTimeoutMs);
}

void RunsFamily::TookAssemblyOfAProjectLeft(const EngineReply& reply, int act, int document, const RunTie& tie) {
  window.docs().DocumentBusy(document, false, QString());
  const QJsonObject record = RecordIn(reply, QStringLiteral("parts"));
  const bool accepted = !record.isEmpty();
  QString said = reply.sentence();
  if (accepted) {
    const QString step = RecordFields::Text(record.value(QLatin1String("step")).toObject(), "path");
    const QString name = RecordFields::Text(record, "name");
    said = QStringLiteral("cad assemble wrote %1 and %2")
               .arg(QFileInfo(step).fileName(), name + QStringLiteral(".cadasm.json"));
  }
  // The act was the person's in that project; it ends as the run did.
  if (SlmState* slm = window.Slm())
    slm->Finished(act, accepted, said,
                  accepted ? QStringLiteral("the record cad assemble wrote, in the folder of a project left")
                           : QStringLiteral("the engine refused and this is its own sentence"));
  window.project().SayOfTheProjectLeft(tie, said, !accepted);
}

void RunsFamily::AssembleDialog() {
  const QString chosen = QFileDialog::getOpenFileName(&window.Host(), QStringLiteral("Assemble"), window.ProjectRoot(),
                                                      QStringLiteral("Assembly specs (*.json)"));
  if (!chosen.isEmpty()) Assemble(chosen, false);
}

void RunsFamily::AssembleWithRigDialog() {
  const QString chosen = QFileDialog::getOpenFileName(&window.Host(), QStringLiteral("Assemble with Rig"), window.ProjectRoot(),
                                                      QStringLiteral("Assembly specs (*.json)"));
  if (!chosen.isEmpty()) Assemble(chosen, true);
}

void RunsFamily::RunRig(const QString& specPath, bool local) {
  const QString title = QStringLiteral("Run Rig");
  const QFileInfo spec(specPath);
  QString operand;
  int document = 0;
  if (!BeginAssemblyRun(window, title, QStringLiteral("rig run"), QStringLiteral("running the rig"), spec, operand,
                        document))
    return;
  window.SayEngine(QStringLiteral("running %1").arg(spec.fileName()), false);
  QStringList args{QStringLiteral("simulate"), operand};
  if (local) args << QStringLiteral("--host") << QStringLiteral("local");
  QPointer<RunsFamily> self(this);
  Engine::RunJsonAsyncIn(
      this, spec.absolutePath(), args,
      [self, spec, document](const EngineReply& reply) {
        if (!self) return;
        self->window.TookRigRun(reply, spec, document);
        // An answer over parts the rig could not hold is no run of the whole rig.
        if (!reply.json.object().value(QLatin1String("run")).isObject()) return;
        const QStringList leftOut = RigPartsLeftOut(spec);
        if (leftOut.isEmpty()) return;
        self->window.SayEngine(QStringLiteral("%1 ran, but not as its file names its parts, so its figures are not of "
                                              "these: %2.")
                                   .arg(spec.completeBaseName(), leftOut.join(QStringLiteral("; "))),
                               true);
      },
      kRigTimeoutMs);
}

void RunsFamily::RunRigDialog() {
  // Held by a guarded pointer: a window closed while the dialog is up takes it along.
  QPointer<QFileDialog> chooser = RigSpecChooser::Make(&window.Host(), window.ProjectRoot());
  const bool taken = chooser->exec() == QDialog::Accepted;
  const QString chosen = taken && chooser ? chooser->selectedFiles().value(0) : QString();
  delete chooser;
  if (!chosen.isEmpty()) RunRig(chosen, false);
}

