#pragma once

// The two doors of a record page out to the record file itself: "Open in editor"
// asks the engine's open verb to open the file in the editor this machine picks, and
// "Source" asks the window to show the file as read-only text. Each button keeps a
// reason, shown on the page's info line, also while it is greyed.

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

// A focus box around a button: it, not the button, takes the focus by Tab, so a
// greyed button can still be reached and its reason still reaches the info line.
QWidget* ActionBox(QWidget* parent, QPushButton* button, const QString& name);

// The engine arguments of the open verb: "open", the file, "--line", the line. A file
// name that the engine would read as an option is handed as "./name" or refused
// with a sentence in why.
bool KeskOpenArgs(const QString& file, int line, QStringList& args, QString& why);

// Why the open verb did not open the file, or empty when it did; `editor` receives
// the editor the engine named. A run that was stopped or ran out of time never
// counts as opened, whatever its exit code.
QString KeskOpenSentence(bool ran, bool cutShort, int exitCode, const QString& output, const QString& fallback,
                         QString& editor);

class RecordDoors : public QWidget {
  Q_OBJECT

 public:
  RecordDoors(QWidget* parent, QLabel* infoLine);

  void For(const QString& path);
  void SayRefused(const QString& sentence);
  void PressEditor();
  QString EditorWhy() const;
  QString SourceWhy() const;
  bool EditorCanAct() const;
  void NoteState();

  // How long the open verb may take; tests shorten it.
  void SetTimeoutMs(int ms) { timeoutMs = ms; }

  QString path;
  QString refusal;
  QString editor;
  QLabel* infoLine = nullptr;
  QWidget* editorBox = nullptr;
  QWidget* sourceBox = nullptr;
  QPushButton* editorButton = nullptr;
  QPushButton* sourceButton = nullptr;

 signals:
  void Opened(const QString& editor);
  void Refused(const QString& sentence);
  void SourceAsked(const QString& path);

 private:
  int timeoutMs = 20000;
  // Presses are numbered; only the answer to the latest counts.
  int presses = 0;
};
