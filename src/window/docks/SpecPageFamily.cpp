#include "window/docks/SpecPageFamily.h"

#include "window/CentreStack.h"
#include "window/docks/SpecPageContext.h"

#include "project/History.h"
#include "project/SpecEditor.h"
#include "common/FileNames.h"
#include "common/KeptFile.h"
#include "common/Sidecar.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStackedWidget>

namespace {

// Writes text to path as UTF-8, but only while the file still holds expected: an edit
// made outside the window since is refused, never overwritten.
bool PutBack(const QString& path, const QString& expected, const QString& text, QString& why) {
  QFile now(path);
  if (!now.open(QIODevice::ReadOnly)) {
    why = QStringLiteral("it cannot be read now (%1)").arg(now.errorString());
    return false;
  }
  const QString held = QString::fromUtf8(now.readAll());
  now.close();
  if (held != expected) {
    why = QStringLiteral("it was changed outside the editor since");
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    why = file.errorString();
    return false;
  }
  const QByteArray bytes = text.toUtf8();
  if (file.write(bytes) != bytes.size() || !KeptFile::Commit(file)) {
    why = file.errorString();
    file.cancelWriting();
    return false;
  }
  return true;
}

// What the save line adds for a part spec: a save writes the spec alone, and its part's
// STEP and record stay as they were built until Build Part builds the part again. The
// build record beside the spec says which text its STEP was built from. Empty when the
// text is no part spec, or is the very text the STEP was built from; otherwise the
// sentence, and the STEP's file name in step when there is one. The sentence says what
// the save did, so that it stays true on a tab brought back after a build.
QString SpecSavedBuildNote(const QString& path, const QString& text, QString& step) {
  step.clear();
  const QByteArray bytes = text.toUtf8();
  if (VerbForSpec(path, bytes).verb != QLatin1String("cad build")) return QString();
  const QJsonObject spec = QJsonDocument::fromJson(bytes).object();
  const QString folder = QFileInfo(path).absolutePath();
  const QString builds = QStringLiteral("The save builds nothing: Build Part builds the part from it.");
  // The engine names the record after the spec's "name" when that can be a file name,
  // else after the spec's file.
  QString name = spec.value(QStringLiteral("name")).toString();
  QString why;
  if (!FileNameIsSafe(name, why)) name = PartOfSpecFile(QFileInfo(path).fileName());
  QString recordPath;
  QJsonObject record;
  if (!FileInFolder(folder, name + QStringLiteral(".cadbuild.json"), recordPath, why) ||
      !Sidecar::OpenObject(recordPath, record, why))
    return builds;
  const QByteArray compact = QJsonDocument(spec).toJson(QJsonDocument::Compact);
  if (record.value(QStringLiteral("specSha256")).toString() ==
      QString::fromLatin1(QCryptographicHash::hash(compact, QCryptographicHash::Sha256).toHex()))
    return QString();
  QString stepPath;
  const QString named = record.value(QStringLiteral("step")).toObject().value(QStringLiteral("path")).toString();
  if (!Sidecar::Inside(folder, named, stepPath, why) || !QFileInfo(stepPath).isFile()) return builds;
  step = QFileInfo(stepPath).fileName();
  return QStringLiteral("The save builds nothing: Build Part builds %1 from it.").arg(step);
}

}  // namespace

SpecPageFamily::SpecPageFamily(SpecPageContext& window) : window(window) {}

SpecPageFamily::~SpecPageFamily() = default;

void SpecPageFamily::BuildSpecPage(QWidget* parent) {
  specEditor = new SpecEditor(parent);
  specEditor->setObjectName(QStringLiteral("SpecEditor"));
  window.SpecCentrePage().index = window.Centre()->addWidget(specEditor);
  connect(specEditor, &SpecEditor::Saved, this, &SpecPageFamily::SpecSaved);
  connect(specEditor, &SpecEditor::BuildAsked, this, &SpecPageFamily::SpecRunAsked);
  // Every settled text is previewed live on the part session.
  connect(specEditor, &SpecEditor::TextSettled, this,
          [this](const QString& path, const QString& text) { window.PreviewEditedSpec(path, text); });
}

void SpecPageFamily::SpecSaved(const QString& path, const QString& before) {
  const QString name = QFileInfo(path).fileName();
  const QString saved = specEditor ? specEditor->Text() : QString();
  const qsizetype savedBytes = saved.toUtf8().size();
  // Puts `text` back in the file where `expected` should stand, then shows it in the
  // editor. Edits on screen that are not saved are never thrown away by it.
  auto putBack = [this, path](const QString& act, const QString& expected, const QString& text, const QString& note) {
    QString why;
    if (specEditor && specEditor->dirty) {
      why = QStringLiteral("the editor holds edits of %1 that are not saved; save them first")
                .arg(QFileInfo(specEditor->path).fileName());
    }
    if (!why.isEmpty() || !PutBack(path, expected, text, why)) {
      window.SayEngine(QStringLiteral("%1 left %2 as it is: %3").arg(act, path, why), true);
      return false;
    }
    if (specEditor && !specEditor->Open(path, note, why)) window.SayEngine(why, true);
    return true;
  };
  if (History* history = window.TheHistory()) {
    history->Did(
        QStringLiteral("Save %1").arg(name),
        QStringLiteral("%1 was written from the editor, %2 bytes over %3").arg(name).arg(savedBytes).arg(before.toUtf8().size()),
        [this, putBack, path, before, saved] {
          const bool showing = specEditor && specEditor->path == QFileInfo(path).absoluteFilePath();
          return putBack(QStringLiteral("Undo"), saved, before, showing ? QStringLiteral("put back by Undo") : QString());
        },
        [putBack, before, saved] { return putBack(QStringLiteral("Redo"), before, saved, QStringLiteral("put back by Redo")); });
  }
  // The file's name is the person's own, and the line keeps it rather than cutting the
  // sentence back to a word that says nothing of what was written. A part spec's line
  // says too that its part is built when Build Part is asked, not by the save.
  QString step;
  const QString note = SpecSavedBuildNote(path, saved, step);
  const QString wrote = QStringLiteral("Saved %1, %2 bytes").arg(name, QString::number(savedBytes));
  const QString said = note.isEmpty() ? wrote : QStringLiteral("%1. %2").arg(wrote, note);
  window.NameOnInfoLine(said, step.isEmpty() ? QStringList{name} : QStringList{name, step});
  window.SayEngine(said, false);
  window.EditedSpecSaved(path, saved);
}

void SpecPageFamily::SpecRunAsked(const QString& path, const QString& verb) {
  // The page is left first, whatever the run then does; each run says its own outcome.
  window.ShowSpecEditor(false);
  if (verb == QLatin1String("cad assemble"))
    window.Assemble(path, false);
  else if (verb == QLatin1String("simulate"))
    window.RunRig(path, false);
  else
    window.BuildPart(path);
}
