#include "assist/SlmState.h"

SlmState::SlmState(QObject* parent) : QObject(parent) {}

void SlmState::SetSubject(const SlmSubject& next) {
  subject = next;
  subjectSet = true;
  emit SubjectChanged();
}

void SlmState::ClearSubject() {
  subject = SlmSubject();
  subjectSet = false;
  emit SubjectChanged();
}

void SlmState::SetWatched(const QList<SlmWatch>& items) {
  projectOpen = true;
  if (!watching) return;
  watched = items;
  emit Changed();
}

void SlmState::Watch(bool on) {
  if (on == watching) return;
  watching = on;
  if (!on) watched.clear();
  emit Changed();
}

QString SlmState::WatchedWhy() const {
  if (!watching)
    return QStringLiteral("Watching is switched off, so this window is keeping no notes about the project.");
  if (projectOpen) return QStringLiteral("This project is open and has nothing in it yet.");
  return QStringLiteral("Nothing is open, so there is nothing in this project to keep notes about yet.");
}
