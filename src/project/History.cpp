#include "project/History.h"

#include <algorithm>

History::History(QObject* parent) : QObject(parent) {}

void History::Did(const QString& title, const QString& detail, Step undo, Step redo, const QString& on,
                  const QDateTime& when) {
  // Undo and Redo call the steps as they stand: an empty one would end the program there,
  // so an act that lacks one is not recorded at all.
  Q_ASSERT_X(undo && redo, "History::Did", "an act that can be taken back needs both steps");
  if (!undo || !redo) return;
  Act act;
  act.title = title;
  act.detail = detail;
  act.time = when.isValid() ? when : QDateTime::currentDateTime();
  act.undo = std::move(undo);
  act.redo = std::move(redo);
  act.by = by;
  act.id = nextId++;
  act.on = on;
  acts.append(std::move(act));
  undoStack.append(static_cast<int>(acts.size()) - 1);
  redoStack.clear();
  emit Changed();
}

void History::DidPermanently(const QString& title, const QString& detail, const QString& whyNot) {
  Act act;
  act.title = title;
  act.detail = detail;
  act.time = QDateTime::currentDateTime();
  act.undoable = false;
  act.whyNot = whyNot;
  act.by = by;
  act.id = nextId++;
  acts.append(std::move(act));
  redoStack.clear();
  emit Changed();
}

int History::UndoableCount() const {
  int count = 0;
  for (const Act& act : acts) count += act.undoable ? 1 : 0;
  return count;
}

QList<quint64> History::InForce() const {
  QList<quint64> ids;
  for (int i : undoStack) ids.append(acts[i].id);
  for (const Act& act : acts) {
    if (!act.undoable) ids.append(act.id);
  }
  return ids;
}

bool History::Undo() { return !undoStack.isEmpty() && UndoAct(undoStack.last()); }

bool History::Redo() {
  if (redoStack.isEmpty()) return false;
  const int i = redoStack.last();
  if (!acts[i].redo()) return false;
  redoStack.removeLast();
  acts[i].undone = false;
  undoStack.append(i);
  emit Changed();
  return true;
}

bool History::UndoAct(int index) {
  const qsizetype at = undoStack.lastIndexOf(index);
  if (at < 0) return false;
  if (!acts[index].undo()) return false;
  undoStack.removeAt(at);
  acts[index].undone = true;
  redoStack.append(index);
  emit Changed();
  return true;
}

bool History::RedoAct(int index) {
  const qsizetype at = redoStack.lastIndexOf(index);
  if (at < 0) return false;
  if (!acts[index].redo()) return false;
  redoStack.removeAt(at);
  acts[index].undone = false;
  // The undo stack stays in the order the acts were recorded.
  undoStack.insert(std::lower_bound(undoStack.begin(), undoStack.end(), index), index);
  emit Changed();
  return true;
}

bool History::KeepForGood(int index, const QString& whyNot) {
  const qsizetype at = undoStack.lastIndexOf(index);
  if (at < 0) return false;
  undoStack.removeAt(at);
  Act& act = acts[index];
  act.undoable = false;
  act.whyNot = whyNot;
  // What the steps held is no longer needed by anyone.
  act.undo = {};
  act.redo = {};
  emit Changed();
  return true;
}

void History::Forget() {
  acts.clear();
  undoStack.clear();
  redoStack.clear();
  emit Changed();
}

void History::DropNewest(qsizetype count) {
  count = std::min(count, acts.size());
  if (count <= 0) return;
  const qsizetype from = acts.size() - count;
  acts.resize(from);
  const auto gone = [from](int index) { return index >= from; };
  undoStack.removeIf(gone);
  redoStack.removeIf(gone);
  emit Changed();
}

void History::LetGo(const QString& on) {
  if (on.isEmpty()) return;
  // The steps stay callable, so that the stacks and the window's own steps keep counting
  // the act as they did; they only no longer hold what the part gave them.
  const Step nothing = [] { return true; };
  for (Act& act : acts) {
    if (act.on != on || !act.undoable) continue;
    act.undo = nothing;
    act.redo = nothing;
  }
}

QString History::NextUndoTitle() const { return undoStack.isEmpty() ? QString() : acts[undoStack.last()].title; }

QString History::NextRedoTitle() const { return redoStack.isEmpty() ? QString() : acts[redoStack.last()].title; }

QString History::UndoLabel() const {
  if (acts.isEmpty()) return QStringLiteral("Undo  -  nothing to undo yet");
  if (!undoStack.isEmpty()) {
    const int top = undoStack.last();
    // Everything after the newest act in force that is not taken back was recorded for
    // good: Undo reaches past it, and the label says so before the person presses it.
    int past = 0;
    QString first;
    for (qsizetype i = top + 1; i < acts.size(); ++i) {
      if (acts[i].undone) continue;
      ++past;
      if (first.isEmpty()) first = acts[i].title;
    }
    const QString& title = acts[top].title;
    if (past == 0) return QStringLiteral("Undo %1").arg(title);
    if (past == 1)
      return QStringLiteral("Undo %1  -  reaching past %2, which cannot be taken back").arg(title, first);
    return QStringLiteral("Undo %1  -  reaching past %2 actions that cannot be taken back, the first of them %3")
        .arg(title, QString::number(past), first);
  }
  for (qsizetype i = acts.size() - 1; i >= 0; --i) {
    if (acts[i].undone) continue;
    if (acts.size() == 1)
      return QStringLiteral("Undo  -  nothing here can be taken back; the only action so far was %1, and %2")
          .arg(acts[i].title, acts[i].whyNot);
    return QStringLiteral(
               "Undo  -  nothing here can be taken back; the last of the %1 actions so far was %2, and %3")
        .arg(QString::number(acts.size()), acts[i].title, acts[i].whyNot);
  }
  if (acts.size() == 1) return QStringLiteral("Undo  -  the only action so far has already been taken back");
  return QStringLiteral("Undo  -  all %1 actions have already been taken back")
      .arg(QString::number(acts.size()));
}

QString History::RedoLabel() const {
  if (redoStack.isEmpty()) return QStringLiteral("Redo  -  nothing to redo yet");
  return QStringLiteral("Redo %1").arg(NextRedoTitle());
}
