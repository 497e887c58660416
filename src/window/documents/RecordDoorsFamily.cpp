// The record pages' doors: every page's "Open in editor" and "Source" follow the record
// on show, and a refusal of the person's editor is kept and shown under every page's
// doors until the editor opens a record again.

#include "window/documents/RecordDoorsFamily.h"

#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "project/RecordDoors.h"
#include "sheets/ReviewPage.h"  // review family
#include "window/CentreStack.h"
#include "window/documents/RecordDoorsContext.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

constexpr int kEditorTimeoutMs = 20000;

// The first line (from 1) that carries the field's last key as a JSON member name;
// 1 when the file cannot be read or no line carries it.
int LineOfField(const QString& path, const QString& fieldPath) {
  const QString key = fieldPath.section(u'.', -1).section(u'[', 0, 0);
  if (key.isEmpty()) return 1;
  QByteArray bytes;
  QString why;
  if (!Sidecar::ReadCapped(path, bytes, why)) return 1;
  const QByteArray quoted = '"' + key.toUtf8() + '"';
  const QList<QByteArray> lines = bytes.split('\n');
  for (int i = 0; i < lines.size(); ++i)
    if (lines.at(i).contains(quoted)) return i + 1;
  return 1;
}

}  // namespace

RecordDoorsFamily::RecordDoorsFamily(RecordDoorsContext& window) : window(window) {}

void RecordDoorsFamily::NoteRecordOpen(const QString& path) {
  RecordDoorList& doors = window.PageDoors();
  doors.record = path;
  for (const QPointer<RecordDoors>& door : doors.Made()) {
    if (!door) continue;
    door->For(path);
    if (!editorRefusal.isEmpty()) door->SayRefused(editorRefusal);
  }
}

void RecordDoorsFamily::EveryDoorRefused(const QString& reason) {
  editorRefusal = reason;
  if (ReviewPage* reviewSheet = window.ReviewSheet()) reviewSheet->SayEditorRefused(reason);
  for (const QPointer<RecordDoors>& door : window.PageDoors().Made())
    if (door) door->SayRefused(reason);
  window.SayEngine(reason, true);
}

void RecordDoorsFamily::NoteEditorOpened(const QString& said) {
  // The editor works again: the refusal kept from before no longer holds anywhere.
  if (!editorRefusal.isEmpty()) {
    editorRefusal.clear();
    for (const QPointer<RecordDoors>& door : window.PageDoors().Made())
      if (door) door->SayRefused(QString());
  }
  window.SayEngine(said, false);
}

void RecordDoorsFamily::OpenInEditorAtField(const QString& path, const QString& fieldPath) {
  const QFileInfo record(path);
  const int line = LineOfField(path, fieldPath);
  QStringList args;
  QString why;
  if (!KeskOpenArgs(record.fileName(), line, args, why)) {
    EveryDoorRefused(why);
    return;
  }
  QPointer<RecordDoorsFamily> self(this);
  Engine::RunJsonAsyncIn(
      this, record.absolutePath(), args,
      [self, line](const EngineReply& reply) {
        if (!self) return;
        // An exit 0 whose output is not JSON is the verb's own answer, read as it stands.
        const int exitCode = reply.ran && reply.exitCode == -2 ? 0 : reply.exitCode;
        QString editor;
        const QString refusal = KeskOpenSentence(reply.ran, reply.stopped || reply.ranOut, exitCode, reply.out,
                                                 reply.sentence(), editor);
        if (!refusal.isEmpty()) {
          self->EveryDoorRefused(refusal);
          return;
        }
        self->NoteEditorOpened(QStringLiteral("Opened in %1 at line %2").arg(editor, QString::number(line)));
      },
      kEditorTimeoutMs);
}
