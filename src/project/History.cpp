#include "project/History.h"

History::History(QObject* parent) : QObject(parent) {}

void History::Did(const QString& title, const QString& detail, Step undo, Step redo) {
  Act act;
  act.title = title;
  act.detail = detail;
  act.time = QDateTime::currentDateTime();
  act.undo = std::move(undo);
  act.redo = std::move(redo);
  act.by = by;
  act.id = nextId++;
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

bool History::Undo() {
  if (undoStack.isEmpty()) return false;
  const int i = undoStack.last();
  if (!acts[i].undo()) return false;
  undoStack.removeLast();
  acts[i].undone = true;
  redoStack.append(i);
  emit Changed();
  return true;
}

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

void History::Forget() {
  acts.clear();
  undoStack.clear();
  redoStack.clear();
  emit Changed();
}

QString History::NextUndoTitle() const { return undoStack.isEmpty() ? QString() : acts[undoStack.last()].title; }

QString History::NextRedoTitle() const { return redoStack.isEmpty() ? QString() : acts[redoStack.last()].title; }

QString History::UndoLabel() const {
  if (undoStack.isEmpty()) return QStringLiteral("Undo  -  nothing to undo yet");
  return QStringLiteral("Undo %1").arg(NextUndoTitle());
}

QString History::RedoLabel() const {
  if (redoStack.isEmpty()) return QStringLiteral("Redo  -  nothing to redo yet");
  return QStringLiteral("Redo %1").arg(NextRedoTitle());
}
