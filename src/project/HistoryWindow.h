#pragma once

// The History window: the acts of the window's undo history, and the steps of the
// person's that Undo reaches without an act of the history (a part's edits on its
// session), newest first, with who did each and whether it can still be undone. It
// shows the history as it stands: every change of the history, and every refill asked
// for, lists it again.

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class History;
class QWidget;

// One step Undo reaches that the history holds no act for.
struct HistoryStepRow {
  QString title;
  QDateTime time;
  QString by;           // "model" for the model's hand, anything else for the person
  bool undone = false;  // taken back, waiting for Redo
};

// Opens the History window over the acts of `history` (only those done by `by` when
// it is not empty) and the rows `steps` gives, owned by parent and deleted when closed;
// returns it shown.
// When `shows` is given, only the acts (by their place in the history) it answers true
// for are listed: the acts of the document in front.
QWidget* ShowHistoryWindow(QWidget* parent, History* history, const QString& by,
                           std::function<QList<HistoryStepRow>()> steps = {},
                           std::function<bool(int act)> shows = {});
// Lists a History window's rows again, after its steps changed.
void RefillHistoryWindow(QWidget* window);
