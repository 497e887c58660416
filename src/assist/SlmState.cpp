#include "assist/SlmState.h"

#include "common/EngineWords.h"

#include <QTime>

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

int SlmState::Began(const QStringList& words, const QString& handRoute, const QString& who) {
  SlmAct act;
  act.time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
  act.words = words;
  act.handRoute = WindowWords(handRoute);
  act.who = who;
  acts.append(act);
  emit Changed();
  return int(acts.size()) - 1;
}

void SlmState::Finished(int index, bool ok, const QString& said, const QString& note) {
  if (index < 0 || index >= acts.size()) return;
  SlmAct& act = acts[index];
  act.ended = true;
  act.ok = ok;
  act.said = WindowWords(said);
  act.note = WindowWords(note);
  emit Changed();
}
