#pragma once

// The two doors out of a record page to the record file itself: "Open in editor" asks
// the engine to open the file in the editor this machine picks, "Source" asks the
// window to show the file as read-only text. A refusal greys the editor door until
// the page shows another record.

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPushButton;

class RecordDoors : public QWidget {
  Q_OBJECT

 public:
  RecordDoors(QWidget* parent, QLabel* infoLine);

  // The page now shows the record at path (empty for none); any refusal is forgotten.
  void For(const QString& path);
  void SayRefused(const QString& sentence);
  // Runs the engine's open verb on the record; nothing while no record is open or a
  // refusal stands.
  void PressEditor();
  QString EditorWhy() const;
  QString SourceWhy() const;
  bool EditorCanAct() const;
  void NoteState();

  QString path;
  QString refusal;
  QString editor;
  QPointer<QLabel> infoLine;
  QWidget* editorBox = nullptr;
  QWidget* sourceBox = nullptr;
  QPushButton* editorButton = nullptr;
  QPushButton* sourceButton = nullptr;

 signals:
  void Opened(const QString& editor);
  void Refused(const QString& sentence);
  void SourceAsked(const QString& path);
};

// The engine arguments that open file at line in an editor.
QList<QString> KeskOpenArgs(const QString& file, int line);
// Why the open verb did not open the file, or an empty text when it did; editor gets
// the editor the engine named (empty when it named none).
QString KeskOpenSentence(bool ran, int exitCode, const QString& output, const QString& fallback, QString& editor);
