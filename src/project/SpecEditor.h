#pragma once

// The page on which one spec file (or any text file of the project) is edited as
// text: a coloured code view, find and go-to-line, Save, one Build button whose verb
// follows from the file, and the engine column that says what the engine made of
// the text as typed. Every pause in typing sends the text out through TextSettled;
// the window answers with EngineAnswered, EngineRefused or ReaderRefused.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class SpecHighlighter;
class SpecText;

// Which engine verb a file is for: exactly one of the two is non-empty.
struct SpecVerb {
  QString verb;  // "cad build", "cad assemble", "simulate" or empty
  QString why;
};

SpecVerb VerbForSpec(const QString& path, const QByteArray& bytes);

class SpecEditor : public QWidget {
  Q_OBJECT

 public:
  explicit SpecEditor(QWidget* parent);

  bool Open(const QString& path, const QString& origin, QString& why);
  bool Save(QString& why);
  QString Text() const;
  void Type(const QString& text);
  QString Find(const QString& what);
  QString GoToLine(int line);
  QString GoTo(const QString& text);
  QString InfoLine() const;
  int HighlightedLine() const;
  bool FocusControl(const QString& name, QString& said);
  void NoteState();

  SpecVerb Verb() const;
  void SettleNow();
  void AnswerLanded();
  void EngineAnswered(double volumeMm3, double roundTripMs);
  void EngineRefused(const QString& sentence);
  void ReaderRefused(const QString& sentence);
  void NoteEngineColumn();
  QString EngineLine() const;

  // The settle wait and the waiting ticker keep their designed lengths (300 ms and
  // one second) unless a test shortens them.
  void SetTimings(int settleMs, int tickMs);

  QString path;
  QString origin;
  bool dirty = false;
  QString diskText;
  SpecText* text = nullptr;
  SpecHighlighter* highlighter = nullptr;
  QLabel* heading = nullptr;
  QLabel* stateLine = nullptr;
  QLineEdit* findField = nullptr;
  QLabel* findCount = nullptr;
  QLineEdit* lineField = nullptr;
  QLabel* infoLine = nullptr;
  QWidget* engineColumn = nullptr;
  QLabel* methodLabel = nullptr;
  QLabel* engineSaid = nullptr;
  QLabel* engineWhere = nullptr;
  QWidget* saveBox = nullptr;
  QWidget* buildBox = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* buildButton = nullptr;
  QTimer* settleTimer = nullptr;
  QTimer* waitTicker = nullptr;
  QElapsedTimer waitClock;
  bool waiting = false;
  QString refusal;
  bool refusalFromEngine = false;
  QString refusedField;
  bool hasPreview = false;
  QString sentText;
  double previewVolumeMm3 = -1;
  double roundTripMs = -1;

 signals:
  void TextSettled(const QString& path, const QString& text);
  void Saved(const QString& path, const QString& previousText);
  void BuildAsked(const QString& path, const QString& verb);
  // The text on screen became, or stopped being, other than the file on disk.
  void UnsavedChanged(bool unsaved);

 private:
  void TextEdited();
  void FindStep();
  void LineStep();
  void SavePress();
  void BuildPress();
  void SayOnInfo(const QString& sentence, bool light);
  QString FileName() const;
  int LineCount() const;

  QString seenText;  // the characters on screen when the last change was handled
};
