#pragma once

// The window's record of the acts done in it that it can take back. Each act carries
// a step that takes it back and one that does it again; a step that cannot act (its
// file changed meanwhile, a write failed) answers false, and the act then stays where
// it was: it is not counted as undone or redone.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class History : public QObject {
  Q_OBJECT

 public:
  using Step = std::function<bool()>;

  struct Act {
    QString title;
    QString detail;
    QDateTime time;
    bool undoable = true;
    Step undo;
    Step redo;
    bool undone = false;
    QString by;
    QString whyNot;  // why an act recorded for good cannot be taken back
    quint64 id = 0;  // unique for the life of the history, also across Forget
    // What alone the act acts on (a part's document), empty when it acts on the project.
    QString on;
  };

  explicit History(QObject* parent);

  // Records an act that was just done; both steps must be callable, and an act lacking
  // one is not recorded (nothing changes, nothing is emitted). Empties the redo stack;
  // does not call redo. An act recorded later than the person did it (a sketch becomes
  // one only with the first thing drawn in it) passes when it was done; otherwise it is
  // stamped now.
  void Did(const QString& title, const QString& detail, Step undo, Step redo, const QString& on = QString(),
           const QDateTime& when = QDateTime());
  // Records an act that was just done and cannot be taken back. Empties the redo stack.
  void DidPermanently(const QString& title, const QString& detail, const QString& whyNot);
  // The number of acts recorded with Did, taken back or not.
  int UndoableCount() const;
  // The acts counted as done now: the undo stack's, then those recorded for good, by
  // their ids. Two moments with the same list have the same acts in force.
  QList<quint64> InForce() const;
  // Takes back the newest act in force; false when there is none or its step refused.
  bool Undo();
  // Does again the act taken back last; false when there is none or its step refused.
  bool Redo();
  // Takes back, or does again, the act at `index` of acts wherever it stands on its stack
  // (the acts of several documents are interleaved there); false when it is not on it or
  // its step refused.
  bool UndoAct(int index);
  bool RedoAct(int index);
  // The act at `index`, in force now, is kept for good from here on: Undo no longer
  // reaches it, and whyNot says why. False when it is not in force.
  bool KeepForGood(int index, const QString& whyNot);
  void Forget();
  // The newest `count` acts are dropped as though never done (what a sketch left
  // unfinished drew): they leave the list and both stacks, and nothing older moves.
  void DropNewest(qsizetype count);
  // What the acts on `on` acted on is gone (its part closed): they keep their place and
  // their words, and their steps let go of what they held, taking them back or doing
  // them again changing nothing any more. Nothing shown changes, so nothing is emitted.
  void LetGo(const QString& on);
  QString NextUndoTitle() const;
  QString NextRedoTitle() const;
  // The Edit menu's labels: "Undo %1" with the act, or the word, "  -  " and why not.
  // The Undo label also names the acts recorded for good that Undo would reach past.
  QString UndoLabel() const;
  QString RedoLabel() const;

  QList<Act> acts;
  QList<int> undoStack;
  QList<int> redoStack;
  QString by = QStringLiteral("person");
  quint64 nextId = 1;

 signals:
  void Changed();
};
