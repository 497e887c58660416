#pragma once

// The window's one voice and its status bar: the info line and what it says, refusals
// among it, the engine and geometry items, the busy mark, the Messages button, the
// cursor slot and the title. It reaches the window only
// through its context; the window keeps the last message, which it reads everywhere.

#include "geometry/Vertex.h"

#include <QFont>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

class QEvent;
class QLabel;
class QTimer;
class QToolButton;
class QWidget;
class VoiceContext;

class VoiceFamily : public QObject {
  Q_OBJECT

 public:
  explicit VoiceFamily(VoiceContext& window);

  // ---- The one voice (VoiceFamily.cpp) ----
  void SayEngine(const QString& text, bool warning);
  void ShowOnInfoLine(const QString& text);
  // What the rest of the window puts on the line: a sentence other than the last
  // message takes its place, so that neither the status refresh nor the line's idle
  // text says the older one again.
  void ShowInPlaceOfLast(const QString& text);
  void HoldOnInfoLine(const QString& text);
  // Gives the info line a tool tip of its own for sentence (a revision says what it
  // built there) that stays while the line shows that sentence.
  void TipOnInfoLine(const QString& sentence, const QString& tip);
  QString infoLineTipFor;  // the sentence whose own tool tip the info line keeps
  QString infoLineTip;
  // The sentence names files of the person's by these names, put there by the window
  // itself: the line keeps them while it shows that sentence, where it leaves out the
  // file names that come with the machinery.
  void NameOnInfoLine(const QString& sentence, const QStringList& names);
  QString infoLineNamesFor;  // the sentence whose own file names the info line keeps
  QStringList infoLineNames;
  void HoldNodeSaid();
  // Says text of what page shows (a record opened on it): once another page of the
  // centre comes to the front the sentence no longer holds and leaves the line, unless
  // something has been said since.
  void SayOfPage(const QString& text, QWidget* page);
  // The text itself when it has at most limit characters, else limit - 1 of them and
  // an ellipsis. A surrogate pair is never cut in two: the cut moves before it.
  static QString Ellipsised(const QString& text, int limit);
  // Whether the line's text shown is sentence, whole or cut by Ellipsised.
  static bool SaidOf(const QString& shown, const QString& sentence);
  void SayRefused(const QString& what, const QString& reason);
  void SayReady(const QString& sentence);
  void NoteEngineRow();
  void RefreshStatus();
  // "Grid  %1" with the spacing of the grid on screen; empty without a viewport.
  QString GridSaid() const;
  void SayCursorSlot();
  void NoteTitle();
  QString ShellSays() const;
  QString StatusInfoSaid() const;
  QStringList StatusBarWhole() const;
  // The window's state as the model's hand reports it with every answer: "line" (the
  // info line's sentence before it was cut to fit), "whole" (the info line's tooltip)
  // and "next" (the next-step line).
  QJsonObject HandSaid() const;

  // ---- The status bar (VoiceFamilyStatusBar.cpp) ----
  void BuildStatusBar();
  void NoteMachineItem();

  // ---- State of the voice and the status bar ----
  bool lastWarning = false;  // the last message was said as a warning
  QString personText;        // the info line's sentence for a person, before eliding
  QString shownText;         // what the info line shows
  // What the info line was last worked out from: the same text, flag, width and font
  // give the same shown text.
  QString infoLineSaid;
  QString refusalMessage;    // the last message a refusal left
  QString readySentence;     // "Ready" or "Solver not found"
  QString nodeSaid;          // the sentence about the held node's faces, shown on the info line
  bool nodeSaidQuiet = false;  // the next node sentence replaces nodeSaid without taking the info line

  // The status bar's items; null until BuildStatusBar made them.
  QLabel* infoLine = nullptr;
  QLabel* nextStepHint = nullptr;
  QToolButton* messagesButton = nullptr;
  QWidget* busyMark = nullptr;
  QLabel* busyStage = nullptr;
  QTimer* busyTimer = nullptr;
  QLabel* cursorSlot = nullptr;
  QLabel* gridLabel = nullptr;
  QLabel* selectionLabel = nullptr;
  QLabel* machineItem = nullptr;
  QLabel* engineRow = nullptr;       // hidden
  QLabel* workspaceLabel = nullptr;  // hidden
  QLabel* kernelRow = nullptr;       // hidden, "StatusKernel"
  QLabel* sceneLabel = nullptr;      // hidden: triangles or "nothing drawn"
  QLabel* frameTimeLabel = nullptr;  // hidden
  QLabel* projectLabel = nullptr;    // hidden

  // The pointer texts the viewport wiring keeps for the cursor slot.
  QString cursorText;
  QString probeText;
  // The point under the pointer on the ground, kept in millimetres so that the slot says
  // it again in the units chosen since; off: the pointer is not over the ground.
  void NoteGroundPoint(bool on, double xMm, double yMm);
  bool groundPointOn = false;
  double groundXMm = 0;
  double groundYMm = 0;
  // The point of the part under the pointer, which the slot says before the ground's
  // behind it, with its height; off: the pointer is over no part.
  void NotePartPoint(bool on, const Vec3& atMm);
  bool partPointOn = false;
  Vec3 partPointMm;
  void SayCursorPoint();

  // The info line worked out again for its new width.
  bool eventFilter(QObject* watched, QEvent* event) override;

  // The busy mark follows the runs at once: a run that has just ended takes it away
  // then, not at the next look.
  void NoteBusy();

 private:
  void NoteMessagesButton();
  // The line shows text; a sentence opens with a capital, a name (the summary's part)
  // stays as it is written.
  void ShowLine(const QString& text, bool sentence);

  VoiceContext& window;
  bool infoLineWarning = false;
  bool infoLineSentence = true;
  int infoLineWidth = -1;
  QFont infoLineFont;
  QString machineWordWarned;  // the geometry state last warned about, empty once it recovered
  QMetaObject::Connection pageSaidWatch;  // the page whose sentence the line shows, watched
};
