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
  };

  explicit History(QObject* parent);

  // Records an act that was just done; both steps must be callable. Empties the redo
  // stack; does not call redo.
  void Did(const QString& title, const QString& detail, Step undo, Step redo);
  // Takes back the newest act in force; false when there is none or its step refused.
  bool Undo();
  // Does again the act taken back last; false when there is none or its step refused.
  bool Redo();
  void Forget();
  QString NextUndoTitle() const;
  QString NextRedoTitle() const;
  // The Edit menu's labels: "Undo %1" with the act, or the word, "  -  " and why not.
  QString UndoLabel() const;
  QString RedoLabel() const;

  QList<Act> acts;
  QList<int> undoStack;
  QList<int> redoStack;
  QString by = QStringLiteral("person");

 signals:
  void Changed();
};
