/*
 * Holds what the assistant's panels show: power, way of working, limits, subject, watched notes
 * and a log of acts. Setters store the new value before they emit, so a listener that reads back
 * sees the new state. An act is opened by Began, whose returned index is then passed to Cost and
 * Finished. The functions that return text turn the current state into sentences, including the
 * reason why a list is empty.
 */
#include "assist/SlmState.h"

#include "assist/LocalModelSetup.h"
#include "common/EngineWords.h"
#include "common/Figures.h"

#include <QFileInfo>
#include <QTime>

QString SlmSubject::Say() const {
  if (address.isEmpty()) return QStringLiteral("nothing selected");
  QString said = QStringLiteral("%1%2, selected in %3")
                     .arg(itemKind.isEmpty() ? QString() : itemKind + QLatin1Char(' '), address,
                          kind.isEmpty() ? QStringLiteral("this window") : kind);
  if (!rowName.isEmpty()) said += QStringLiteral(", %1").arg(rowName);
  return said;
}

// Names the record an answer can be checked against, using the file name without its folder. A
// record "/a/b.json" with no producer and engine "e1" gives "b.json, the record the verb wrote,
// signed e1".
QString SlmSubject::Ground() const {
  if (address.isEmpty()) return QStringLiteral("nothing to check an answer against");
  if (record.isEmpty())
    return QStringLiteral("%1 has no record beside it, so an answer rests on nothing checkable").arg(address);
  return QStringLiteral("%1, the record %2 wrote%3")
      .arg(QFileInfo(record).fileName(), producedBy.isEmpty() ? QStringLiteral("the verb") : producedBy,
           engine.isEmpty() ? QString() : QStringLiteral(", signed %1").arg(engine));
}

// A limit that is switched off keeps its number but is left out here. With only 30 minutes on, the
// text is "up to 30 min, and the first one reached stops it".
QString SlmLimits::Say() const {
  QStringList parts;
  if (moneyOn) parts << QStringLiteral("$%1").arg(Figures::Places(usd, 4, Figures::Zeros::Keep));
  if (timeOn) parts << QStringLiteral("%1 min").arg(minutes);
  if (stepsOn) parts << QStringLiteral("%1 steps").arg(steps);
  if (parts.isEmpty()) return QStringLiteral("none set");
  return QStringLiteral("up to %1, and the first one reached stops it").arg(parts.join(QStringLiteral(", ")));
}

// Gives one line for each limit that is on, and an empty string when none is. The step count only
// sets the cycles of the estimate.
QString SlmLimits::WhatIsEnforced() const {
  QStringList lines;
  if (moneyOn) lines << QStringLiteral("money  ask --spend, binds between calls");
  if (timeOn) lines << QStringLiteral("time  ask --minutes, cuts off a call in flight");
  if (stepsOn)
    lines << QStringLiteral("steps  not a stop, ask refuses --steps; %1 cycles for the estimate").arg(steps);
  return lines.join(QLatin1Char('\n'));
}

SlmState::SlmState(QObject* parent) : QObject(parent) {
  // A local model just registered is a provider the last reading did not know.
  connect(LocalModelSetup::Instance(), &LocalModelSetup::Registered, this, &SlmState::AskAboutProviders);
}

void SlmState::TurnOn(bool on) {
  if (on == power) return;
  power = on;
  if (on) {
    AskAboutProviders();
    AskWhatACycleCosts();
  } else {
    // Drops what was read while the power was on, so an old price or provider list cannot show
    // after it is off. `power` is already false when EstimateChanged goes out, so the sheet reads
    // "off" and not "not asked".
    providersRead = false;
    providers.clear();
    providersRefusal.clear();
    estimate = SlmEstimate();
    emit EstimateChanged();
  }
  emit PowerChanged();
}

void SlmState::Work(Way next) {
  if (next == way) return;
  way = next;
  // The way of working has no signal of its own here; listeners learn of it through PowerChanged.
  emit PowerChanged();
}

void SlmState::SetLimits(const SlmLimits& next) {
  // The estimate is asked for the step count's cycles, so only a change of that
  // limit makes the figures old.
  const bool stepsChanged =
      next.stepsOn != limits.stepsOn || (next.stepsOn && limits.stepsOn && next.steps != limits.steps);
  limits = next;
  // Sent even when nothing differs, so a listener that writes limits back has to guard against its
  // own echo. Changing the steps from 5 to 8 while that limit is off asks for no new estimate.
  emit LimitsChanged();
  if (stepsChanged && power) AskWhatACycleCosts();
}

// The sum means something only when `costKnown` comes back true. An ask still running is not
// counted as lacking a cost. Acts of 0.02 spent, a local run at 0 and an ended ask without a cost
// give 0.02 and a count of 1.
double SlmState::Spent(bool& costKnown, bool& spends, bool& floor, int& asksWithoutCost) const {
  costKnown = false;
  spends = false;
  floor = false;
  asksWithoutCost = 0;
  double sum = 0;
  for (const SlmAct& act : acts) {
    if (act.costKnown) {
      costKnown = true;
      if (act.spends) spends = true;
      if (act.usdIsFloor) floor = true;
      sum += act.usd;
    } else if (act.ended && !act.words.isEmpty() && act.words.first() == QLatin1String("ask")) {
      ++asksWithoutCost;
    }
  }
  return sum;
}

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
  // Noted even while watching is off, so WatchedWhy can tell an empty project from none once
  // watching resumes. The items themselves are dropped then, and the list stays empty until the
  // next call.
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

QString SlmState::ProposalsWhy() const {
  if (!power)
    return QStringLiteral(
        "The AI is turned off, so nothing has been proposed. Turning it on is what lets it propose; it will still not act "
        "without being told to.");
  // Must come before the look at the list: an unread list is empty too and would be reported as no
  // model set up.
  if (!providersRead) return QStringLiteral("The available models have not been read yet.");
  if (!providersRefusal.isEmpty()) return providersRefusal;
  if (!providers.isEmpty())
    return QStringLiteral(
        "Nothing has been proposed. No verb this window can run produces a proposal yet, so this list stays empty "
        "however many models are registered.");
  return QStringLiteral(
      "No AI model is set up. In Tools > AI Models, install Ollama and press Set Up on a model size, or add an "
      "API key.");
}

int SlmState::Began(const QStringList& words, const QString& handRoute, const QString& who) {
  SlmAct act;
  act.time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
  act.words = words;
  act.handRoute = WindowWords(handRoute);
  act.who = who;
  acts.append(act);
  emit Changed();
  // The act was appended last, so its index is the size less one: the first act gets 0.
  return int(acts.size()) - 1;
}

void SlmState::Finished(int index, bool ok, const QString& said, const QString& note) {
  // An index outside the log, such as -1, is ignored without a signal.
  if (index < 0 || index >= acts.size()) return;
  SlmAct& act = acts[index];
  act.ended = true;
  act.ok = ok;
  act.said = WindowWords(said);
  act.note = WindowWords(note);
  emit Changed();
}

// Emits nothing, so views pick the cost up at the next Changed. Calling this before Finished lets
// that signal carry it.
void SlmState::Cost(int index, bool spends, bool usdIsFloor, double usd) {
  if (index < 0 || index >= acts.size()) return;
  SlmAct& act = acts[index];
  act.costKnown = true;
  act.spends = spends;
  act.usdIsFloor = usdIsFloor;
  act.usd = usd;
}
