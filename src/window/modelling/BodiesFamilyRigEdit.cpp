// Drives and Limits: a rig spec of the project edited into a new rig beside it. The
// person states in a form what should differ; the engine's rig edit verb writes the new
// rig in the old one's folder and leaves the old one alone. The window remembers the
// new rig as a produced item and, when asked, runs it at once.

#include "window/modelling/BodiesFamily.h"
#include "window/modelling/BodiesContext.h"
#include "window/documents/ProjectFamily.h"

#include "engine/Engine.h"
#include "forms/RigEditForm.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

namespace {

constexpr int kRigEditTimeoutMs = 120000;

const QString& RigEditTitle() {
  static const QString title = QStringLiteral("Edit Rig");
  return title;
}

}  // namespace

void BodiesFamily::EditRigDialog() {
  const QString folder = window.WhereNewThingsGo();
  // In the folder's own order: the person sees the rigs as their file manager lists them.
  const QStringList rigs =
      QDir(folder).entryList({QStringLiteral("*.rig.json")}, QDir::Files, QDir::Unsorted);
  if (rigs.isEmpty()) {
    window.SayEngine(QStringLiteral("Drives and Limits: no rig in this project. Run Rig on an assembly writes one."), true);
    return;
  }
  if (rigs.size() == 1) {
    EditRig(QDir(folder).filePath(rigs.first()));
    return;
  }
  const QString filter = QStringLiteral("Rigs (*.rig.json);;Rig specs (*.json)");
  const QString chosen = window.AskOpenFileName(RigEditTitle(), folder, filter);
  if (!chosen.isEmpty()) EditRig(chosen);
}

bool BodiesFamily::EditRig(const QString& rigPath) {
  QFile file(rigPath);
  if (!file.open(QIODevice::ReadOnly)) {
    window.SayRefused(RigEditTitle(), QStringLiteral("this window could not open %1: %2").arg(rigPath, file.errorString()));
    return false;
  }
  // A file that is not a JSON object opens the form on an empty rig, which says so.
  const QJsonObject spec = QJsonDocument::fromJson(file.readAll()).object();
  file.close();
  const QFileInfo rig(rigPath);
  RigEditForm form(&window.Host(), rig.fileName(), spec);
  if (form.exec() != QDialog::Accepted) return false;
  RunRigEdit(rig.absolutePath(), form.wanted, form.RunAfter());
  return true;
}

void BodiesFamily::RunRigEdit(const QString& folder, const RigEditWanted& wanted, bool runAfter) {
  const QStringList args = RigEditArgs(wanted);
  if (args.isEmpty()) {
    // The rig's file name cannot be handed to the engine as one operand.
    window.SayRefused(RigEditTitle(), RigEditTrouble(wanted));
    window.NoteProjectLoaded();
    return;
  }
  window.SayEngine(QStringLiteral("Updating the rig..."), false);
  // The verb runs in the rig's folder; the project root stays the project's.
  QPointer<BodiesFamily> self(this);
  Engine::RunJsonAsyncIn(
      this, folder, args,
      [self, folder, runAfter](const EngineReply& reply) {
        if (self) self->TookRigEdit(reply, folder, runAfter);
      },
      kRigEditTimeoutMs);
}

void BodiesFamily::TookRigEdit(const EngineReply& reply, const QString& folder, bool runAfter) {
  const QJsonObject answer = reply.json.object();
  const QString written = answer.value(QLatin1String("written")).toString();
  if (!reply.ran || reply.exitCode != 0 || written.isEmpty()) {
    const QString sentence = reply.sentence();
    window.SayRefused(RigEditTitle(), sentence);
    window.NoteProjectLoaded();
    if (!window.NobodyHere()) {
      QMessageBox box(QMessageBox::Warning, QStringLiteral("Kesk"), sentence, QMessageBox::Ok, &window.Host());
      box.setTextFormat(Qt::PlainText);
      box.exec();
    }
    return;
  }
  const QJsonArray changes =
      answer.value(QLatin1String("editedFrom")).toObject().value(QLatin1String("changes")).toArray();
  // Named relative to the rig's folder; an absolute name is taken as it is.
  const QString path = QDir(folder).filePath(written);
  window.SayEngine(QStringLiteral("wrote %1, %2 changed").arg(written, QString::number(changes.size())), false);
  if (!window.ReopeningItems()) {
    window.project().RememberProduced(QFileInfo(path).completeBaseName(), QStringLiteral("rig"), path, path, QString(), QString(),
                     QStringLiteral("rig edit"), QString(), QStringLiteral("wrote %1").arg(written),
                     QStringLiteral("it wrote a new rig file beside the one it was given and changed nothing else; "
                                    "this window will not delete a file the engine wrote"));
  }
  if (runAfter) {
    window.RunRig(path, false);
  } else {
    window.NoteProjectLoaded();
  }
}
