#pragma once

// The record pages' doors: every page's "Open in editor" and "Source" follow the record
// on show, and a refusal of the person's editor is kept and shown under every page's
// doors until the editor opens a record again.

#include <QObject>
#include <QString>

class RecordDoorsContext;

class RecordDoorsFamily : public QObject {
 public:
  explicit RecordDoorsFamily(RecordDoorsContext& window);

  // Every record page's doors follow the record on show and share the editor's refusal.
  void NoteRecordOpen(const QString& path);
  void EveryDoorRefused(const QString& reason);
  // The editor opened a record: its kept refusal no longer holds.
  void NoteEditorOpened(const QString& said);
  // Opens the record in the person's editor at the line that carries the field's last key.
  void OpenInEditorAtField(const QString& path, const QString& fieldPath);

  QString editorRefusal;  // the editor's last refusal, shown under every record's doors

 private:
  RecordDoorsContext& window;
};
