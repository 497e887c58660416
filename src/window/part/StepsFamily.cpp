// The person's Undo and Redo: the user steps (one per act, whatever took part in it),
// the part session's own edit history travelled by "part.undo" and "part.redo", and
// Edit > Undo and Redo, which try the user steps, then the session, then the history.

#include "window/part/StepsFamily.h"

#include "window/PartOnSession.h"
#include "window/documents/ProjectFamily.h"
#include "window/part/StepsContext.h"
#include "window/part/TimelineFamily.h"

#include "engine/EngineSession.h"
#include "project/History.h"
#include "project/HistoryWindow.h"

#include <QDateTime>
#include <QDir>
#include <QJsonObject>
#include <QMainWindow>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

// Why the part session cannot take a request: its end sentence, else that none is open.
QString UndoSessionGone(const EngineSession* session) {
  if (session && !session->reason.isEmpty()) return session->reason;
  return QStringLiteral("No part open.");
}

// Why a hand step is not travelled: the session's history no longer stands where the step left it.
QString UndoHandStepMovedOn(const QString& title, const QString& part, bool back) {
  return back ? QStringLiteral(
                    "%1 cannot be taken back: %2 was changed on its session since, and Undo there "
                    "would take back that change instead.")
                    .arg(title, part)
              : QStringLiteral(
                    "%1 cannot be done again: %2 was changed on its session since, and Redo there "
                    "would do another change.")
                    .arg(title, part);
}

}  // namespace

StepsFamily::StepsFamily(StepsContext& window) : window(window) {}

StepsFamily::~StepsFamily() = default;

void StepsFamily::PushUserStep(const QString& title, bool absorbsActs, std::function<bool(QString&)> undo,
                               std::function<bool(QString&)> redo) {
  FollowFront();
  UserStep step;
  step.title = title;
  step.absorbsActs = absorbsActs;
  step.madeAtMs = StepClockMs();
  step.serial = nextSerial++;
  if (const History* history = window.TheHistory()) step.by = history->by;
  step.undo = std::move(undo);
  step.redo = std::move(redo);
  userUndo.append(std::move(step));
  userRedo.clear();
  window.RefreshEditMenu();
  emit StepsChanged();
}

void StepsFamily::PushFoldingStep(const QString& foldsWith, const QString& title, std::function<bool(QString&)> undo,
                                  std::function<bool(QString&)> redo, const QString& setUpOf, const QString& sets,
                                  const QString& from, const QString& to) {
  FollowFront();
  const qint64 now = StepClockMs();
  if (!foldsWith.isEmpty() && !userUndo.isEmpty()) {
    UserStep& newest = userUndo.last();
    if (newest.foldsWith == foldsWith && now - newest.madeAtMs <= kFoldActsMs) {
      // Its undo still sets the value back to where the first edit found it.
      newest.title = title;
      newest.redo = std::move(redo);
      // Still from where the first edit found the value, now to where this one left it;
      // joined across a save, from where the save left it, which is what the way out asks.
      if (newest.sets == sets) {
        if (newest.serial < savedBelow) newest.setsFrom = newest.setsTo;
        newest.setsTo = to;
      } else {
        newest.sets.clear();
      }
      newest.madeAtMs = now;
      // Joined after a save, the step holds a change no save has seen: it is one of
      // what was done since.
      newest.serial = nextSerial++;
      userRedo.clear();
      window.RefreshEditMenu();
      emit StepsChanged();
      return;
    }
  }
  PushUserStep(title, false, std::move(undo), std::move(redo));
  userUndo.last().foldsWith = foldsWith;
  userUndo.last().setUpOf = setUpOf;
  userUndo.last().sets = sets;
  userUndo.last().setsFrom = from;
  userUndo.last().setsTo = to;
}

bool StepsFamily::UndoUserStep(QString& why) {
  FollowFront();
  History* history = window.TheHistory();
  if (userUndo.isEmpty()) return false;
  UserStep step = userUndo.takeLast();
  replayingStep = true;
  const bool ok = step.undo(why);
  if (ok && history) {
    // Its own acts, by their places: another document's acts may have come between.
    for (qsizetype i = step.foldedIndices.size() - 1; i >= 0; --i) history->UndoAct(step.foldedIndices.at(i));
  }
  replayingStep = false;
  actsSeen = history ? int(history->undoStack.size()) : 0;
  redoActsSeen = history ? int(history->redoStack.size()) : 0;
  if (!ok) {
    userUndo.append(std::move(step));
    return false;
  }
  const QString title = step.title;
  userRedo.append(std::move(step));
  const QString said = QStringLiteral("Undo %1").arg(title);
  window.SayEngine(said, false);
  // A travel on the part session is drawn again when its answer comes, and the drawing
  // puts the part's name back on the info line: the sentence is said again after it.
  if (replayingHand) travelSaid = said;
  window.RefreshEditMenu();
  emit StepsChanged();
  return true;
}

bool StepsFamily::RedoUserStep(QString& why) {
  FollowFront();
  History* history = window.TheHistory();
  if (userRedo.isEmpty()) return false;
  UserStep step = userRedo.takeLast();
  replayingStep = true;
  const bool ok = step.redo(why);
  if (ok && history) {
    for (int folded : std::as_const(step.foldedIndices)) history->RedoAct(folded);
  }
  replayingStep = false;
  actsSeen = history ? int(history->undoStack.size()) : 0;
  redoActsSeen = history ? int(history->redoStack.size()) : 0;
  if (!ok) {
    userRedo.append(std::move(step));
    return false;
  }
  const QString title = step.title;
  userUndo.append(std::move(step));
  const QString said = QStringLiteral("Redo %1").arg(title);
  window.SayEngine(said, false);
  // A travel on the part session is drawn again when its answer comes, and the drawing
  // puts the part's name back on the info line: the sentence is said again after it.
  if (replayingHand) travelSaid = said;
  window.RefreshEditMenu();
  emit StepsChanged();
  return true;
}

void StepsFamily::ForgetUserSteps() {
  History* history = window.TheHistory();
  userUndo.clear();
  userRedo.clear();
  parkedSteps.clear();
  closedSinceSave.clear();
  frontOn = window.ActsOnDocumentInFront();
  actsSeen = history ? int(history->undoStack.size()) : 0;
  redoActsSeen = history ? int(history->redoStack.size()) : 0;
  window.RefreshEditMenu();
  emit StepsChanged();
}

void StepsFamily::ForgetStepsOf(const QString& on, const QString& keptAs) {
  if (on.isEmpty()) return;
  if (!keptAs.isEmpty()) {
    const QList<UserStep>* steps = on == frontOn ? &userUndo : nullptr;
    if (!steps)
      if (auto parked = parkedSteps.constFind(on); parked != parkedSteps.cend()) steps = &parked->undo;
    if (steps)
      for (const UserStep& step : *steps)
        if (step.serial >= savedBelow) closedSinceSave[keptAs].append({step.title, step.absorbsActs});
  }
  bool held = parkedSteps.remove(on);
  if (frontOn == on) {
    held = held || !userUndo.isEmpty() || !userRedo.isEmpty();
    userUndo.clear();
    userRedo.clear();
  }
  if (!held) return;
  window.RefreshEditMenu();
  emit StepsChanged();
}

void StepsFamily::FollowFront() {
  const QString now = window.ActsOnDocumentInFront();
  if (now == frontOn) return;
  if (!userUndo.isEmpty() || !userRedo.isEmpty())
    parkedSteps.insert(frontOn, ParkedSteps{std::move(userUndo), std::move(userRedo)});
  else
    parkedSteps.remove(frontOn);
  userUndo.clear();
  userRedo.clear();
  if (auto it = parkedSteps.find(now); it != parkedSteps.end()) {
    userUndo = std::move(it->undo);
    userRedo = std::move(it->redo);
    parkedSteps.erase(it);
  }
  frontOn = now;
  emit StepsChanged();
}

QStringList StepsFamily::TitlesSinceSave(const QString& on, bool handEdits) const {
  const QList<UserStep>* steps = on == frontOn ? &userUndo : nullptr;
  if (!steps)
    if (auto parked = parkedSteps.constFind(on); parked != parkedSteps.cend()) steps = &parked->undo;
  QStringList titles;
  if (!steps) {
    for (const auto& [title, edit] : closedSinceSave.value(on))
      if (!handEdits || edit) titles << title;
    return titles;
  }
  for (const UserStep& step : *steps)
    if (step.serial >= savedBelow && (!handEdits || step.absorbsActs)) titles << step.title;
  return titles;
}

// The titles of the steps made since the last save that keep says, from every tab's
// steps, in the order they were made.
QStringList StepsFamily::TitlesSinceSaveWhere(const std::function<bool(const UserStep&)>& keep) const {
  QList<const UserStep*> since;
  const auto take = [this, &since, &keep](const QList<UserStep>& steps) {
    for (const UserStep& step : steps)
      if (step.serial >= savedBelow && keep(step)) since << &step;
  };
  take(userUndo);
  for (const ParkedSteps& parked : parkedSteps) take(parked.undo);
  std::sort(since.begin(), since.end(), [](const UserStep* a, const UserStep* b) { return a->serial < b->serial; });
  // A value set again and again since the save is one change, said as it stands now, in
  // the place of its latest edit; set back to where the save left it, it is no change.
  struct Change {
    const UserStep* latest;
    QString from;
  };
  QList<Change> changes;
  for (const UserStep* step : std::as_const(since)) {
    QString from = step->setsFrom;
    if (!step->sets.isEmpty()) {
      for (qsizetype i = 0; i < changes.size(); ++i) {
        if (changes.at(i).latest->sets != step->sets) continue;
        from = changes.at(i).from;
        changes.removeAt(i);
        break;
      }
    }
    changes.append({step, from});
  }
  QStringList titles;
  for (const Change& change : std::as_const(changes))
    if (change.latest->sets.isEmpty() || change.from != change.latest->setsTo) titles << change.latest->title;
  return titles;
}

QStringList StepsFamily::ActsSinceSave() const {
  return TitlesSinceSaveWhere([](const UserStep& step) { return step.mirrorsAct; });
}

QString StepsFamily::SetUpKey(bool heat, const QString& subject) {
  if (subject.isEmpty()) return QString();
  return QStringLiteral("%1 study of %2").arg(heat ? QStringLiteral("thermal") : QStringLiteral("stress"),
                                              QDir::cleanPath(subject));
}

QStringList StepsFamily::SetUpTitlesSinceSave(const QStringList& setUpsOf) const {
  if (setUpsOf.isEmpty()) return {};
  return TitlesSinceSaveWhere(
      [&setUpsOf](const UserStep& step) { return !step.setUpOf.isEmpty() && setUpsOf.contains(step.setUpOf); });
}

bool StepsFamily::ShowsAct(int index) const {
  // An act marked for another document is that document's, with or without a step still
  // standing for it: one taken back whose redo a later act dropped has none, and would
  // otherwise be listed on every tab as Undone.
  if (const History* history = window.TheHistory(); history && index >= 0 && index < history->acts.size()) {
    const QString& on = history->acts.at(index).on;
    if (!on.isEmpty() && on != window.ActsOnDocumentInFront()) return false;
  }
  const auto standsFor = [index](const QList<UserStep>& steps) {
    for (const UserStep& step : steps)
      if (step.act == index || step.foldedIndices.contains(index)) return true;
    return false;
  };
  for (const ParkedSteps& parked : parkedSteps)
    if (standsFor(parked.undo) || standsFor(parked.redo)) return false;
  return true;
}

qint64 StepsFamily::StepClockMs() const {
  return stepClock ? stepClock() : QDateTime::currentMSecsSinceEpoch();
}

bool StepsFamily::NewestStepInFlight() const {
  if (userUndo.isEmpty() || !userUndo.last().absorbsActs) return false;
  return window.PartInHand().committing || handBuildAnswering;
}

void StepsFamily::NoteHistoryStep() {
  History* history = window.TheHistory();
  if (replayingStep || !history) return;
  FollowFront();
  // An act the history keeps for good from now on, or dropped, is no step to offer any
  // more, on any document.
  const auto keptForGood = [history](const UserStep& step) {
    return step.mirrorsAct && step.act >= 0 &&
           (step.act >= history->acts.size() || !history->acts.at(step.act).undoable);
  };
  for (auto it = parkedSteps.begin(); it != parkedSteps.end();) {
    it->undo.removeIf(keptForGood);
    it->redo.removeIf(keptForGood);
    if (it->undo.isEmpty() && it->redo.isEmpty())
      it = parkedSteps.erase(it);
    else
      ++it;
  }
  if (userUndo.removeIf(keptForGood) + userRedo.removeIf(keptForGood) > 0) {
    window.RefreshEditMenu();
    emit StepsChanged();
  }
  // An act recorded meanwhile emptied the history's redo stack: the steps taken back
  // would be done again without their acts, so none can be offered any more. Another
  // document's steps taken back keep their place while their acts are still there to
  // be done again: a hand edit's lives on its own session.
  const int redoActs = int(history->redoStack.size());
  if (redoActs < redoActsSeen) {
    const QPointer<History> held(history);
    const auto stillThere = [held](const UserStep& step) {
      if (step.act >= 0 && !held->redoStack.contains(step.act)) return false;
      for (int folded : step.foldedIndices)
        if (!held->redoStack.contains(folded)) return false;
      return true;
    };
    for (auto it = parkedSteps.begin(); it != parkedSteps.end();) {
      it->redo.removeIf([&stillThere](const UserStep& step) { return !stillThere(step); });
      if (it->undo.isEmpty() && it->redo.isEmpty())
        it = parkedSteps.erase(it);
      else
        ++it;
    }
    if (!userRedo.isEmpty()) {
      userRedo.clear();
      window.RefreshEditMenu();
      emit StepsChanged();
    }
  }
  redoActsSeen = redoActs;
  const int acts = int(history->undoStack.size());
  // Fewer acts: they were taken back or forgotten, which is no new step.
  if (acts <= actsSeen) {
    actsSeen = acts;
    return;
  }
  const int added = acts - actsSeen;
  actsSeen = acts;
  const QString title = history->NextUndoTitle();
  // An "Add" or an "Update" goes with the step just before it, or with a hand edit whose
  // build is still on its way; any other act only with a hand edit made just before (the
  // acts that edit set off). An item added an hour after a colour change is an act of
  // its own, never taken back with the colour.
  bool fold = !userUndo.isEmpty();
  if (fold) {
    const UserStep& newest = userUndo.last();
    const bool recent = StepClockMs() - newest.madeAtMs <= kFoldActsMs;
    if (title.startsWith(QLatin1String("Update ")) || title.startsWith(QLatin1String("Add ")))
      fold = recent || NewestStepInFlight();
    else
      fold = newest.absorbsActs && recent;
  }
  // The new acts are the newest on the undo stack, by their places in the history.
  const QList<int> newActs = history->undoStack.mid(history->undoStack.size() - added);
  if (fold) {
    userUndo.last().foldedActs += added;
    userUndo.last().foldedIndices << newActs;
    return;
  }
  const QPointer<History> acting(history);
  for (int index : newActs) {
    const QString named = history->acts.at(index).title;
    // An act whose own step refuses (its file changed since) is not taken back, and the
    // person is told so rather than shown a success.
    PushUserStep(
        named, false,
        [this, acting, named, index](QString& why) {
          if (!acting || !acting->UndoAct(index)) {
            why = QStringLiteral("%1 could not be taken back.").arg(named);
            return false;
          }
          window.project().MarkChanged();
          return true;
        },
        [this, acting, named, index](QString& why) {
          if (!acting || !acting->RedoAct(index)) {
            why = QStringLiteral("%1 could not be done again.").arg(named);
            return false;
          }
          window.project().MarkChanged();
          return true;
        });
    userUndo.last().mirrorsAct = true;
    userUndo.last().act = index;
  }
}

QString StepsFamily::UndoTitleNow() const {
  return userUndo.isEmpty() ? QString() : userUndo.last().title;
}

QString StepsFamily::RedoTitleNow() const {
  return userRedo.isEmpty() ? QString() : userRedo.last().title;
}

void StepsFamily::NoteHandStep(int oldAt, int oldOf, int at, int of) {
  std::function<void(bool)> also = std::exchange(handStepAlso, {});
  if (replayingHand) {
    replayingHand = false;
    handStepTitle.clear();
    window.timeline().rollPending = false;
    return;
  }
  // An answer of the person's own edit is no travel, whatever one left unbuilt.
  window.PartInHand().travelled = false;
  // Only an edit that moved the history forward to its end is the person's new act; the
  // first answer of a session only loads the part.
  if (!(at == of && at > oldAt && oldOf > 0)) {
    handStepTitle.clear();
    window.timeline().rollPending = false;
    return;
  }
  // The timeline's marker travels with the step: back to where it stood before the
  // edit, forward to where the edit left it.
  const TimelineFamily::RollState rollThen =
      window.timeline().rollPending ? window.timeline().rollBefore : window.timeline().roll;
  const TimelineFamily::RollState rollNow = window.timeline().roll;
  window.timeline().rollPending = false;
  const QString title =
      handStepTitle.isEmpty() ? QStringLiteral("Edit %1").arg(window.PartName()) : handStepTitle;
  handStepTitle.clear();
  // The step belongs to the part whose session made it: with another part in front, its
  // session's own history is not this step's to travel.
  const std::shared_ptr<StepSession> made = SessionOfStep(window.Session());
  const QString part = window.PartName();
  // Where the session stands after this step's edit; and the part as the edit left it,
  // kept as it is taken back, for a session that has none of the edit to redo.
  const auto stepAt = std::make_shared<int>(at);
  const auto after = std::make_shared<QJsonObject>();
  const auto travel = [this, made, part, title, stepAt, after, rollThen, rollNow, also](bool back, QString& why) {
    const int at = *stepAt;
    if (window.Session() != made->session) {
      why = made->session
                ? QStringLiteral("%1 is not the part in front; bring its tab to the front first.").arg(part)
                : QStringLiteral("%1 is closed, so its edit cannot be %2.")
                      .arg(part, back ? QStringLiteral("taken back") : QStringLiteral("done again"));
      return false;
    }
    if (made->reloads && !back) {
      if (after->isEmpty()) {
        why = QStringLiteral("%1 cannot be done again: the part was not drawn yet when it was taken back.").arg(title);
        return false;
      }
      made->reloads = false;
      const QPointer<StepsFamily> self(this);
      // The part loaded again is drawn with its name on the info line: what was redone is
      // said once it is drawn, as a travel on the session says it.
      window.SayAfterPreview(QStringLiteral("Redo %1").arg(title));
      window.ReloadPartAsStep(*after, [self, stepAt] {
        if (self) *stepAt = self->window.PartInHand().historyAt;
      });
      window.timeline().PutRoll(rollNow);
      if (also) also(false);
      return true;
    }
    if (made->startedAgain) {
      why = QStringLiteral("%1 cannot be %2: %3 was started again on a new geometry session, which holds the "
                           "part as it stood but none of the edits before it.")
                .arg(title, back ? QStringLiteral("taken back") : QStringLiteral("done again"), part);
      return false;
    }
    // The session takes back whatever it did last. When that is not this step's edit (the
    // session moved on with no step of the person's, or has not answered the last travel
    // yet), it would take back something else.
    if (window.PartInHand().historyAt != (back ? at : at - 1)) {
      why = replayingHand
                ? QStringLiteral("%1 is still answering the last Undo or Redo; try again once it has.")
                      .arg(part)
                : UndoHandStepMovedOn(title, part, back);
      return false;
    }
    if (back) *after = window.PartInHand().spec;
    replayingHand = true;
    if (back ? UndoHandEdit(why) : RedoHandEdit(why)) {
      window.timeline().PutRoll(back ? rollThen : rollNow);
      if (also) also(back);
      return true;
    }
    replayingHand = false;
    return false;
  };
  PushUserStep(
      title, true, [travel](QString& why) { return travel(true, why); },
      [travel](QString& why) { return travel(false, why); });
}

std::shared_ptr<StepsFamily::StepSession> StepsFamily::SessionOfStep(EngineSession* session) {
  auto made = std::make_shared<StepSession>();
  made->session = session;
  stepSessions.removeIf([](const std::weak_ptr<StepSession>& kept) { return kept.expired(); });
  stepSessions.append(made);
  return made;
}

void StepsFamily::HandStepsOn(EngineSession* from, EngineSession* to) {
  if (!from || from == to) return;
  for (const std::weak_ptr<StepSession>& kept : std::as_const(stepSessions))
    if (const std::shared_ptr<StepSession> step = kept.lock(); step && step->session == from) {
      step->session = to;
      step->startedAgain = true;
    }
}

void StepsFamily::HandStepsReloadOn(const std::function<void()>& restart) {
  EngineSession* from = window.Session();
  QList<std::shared_ptr<StepSession>> moved;
  for (const std::weak_ptr<StepSession>& kept : std::as_const(stepSessions))
    if (const std::shared_ptr<StepSession> step = kept.lock(); step && from && step->session == from) moved << step;
  restart();
  for (const std::shared_ptr<StepSession>& step : std::as_const(moved)) {
    step->session = window.Session();
    step->reloads = true;
  }
}

bool StepsFamily::TravelHandHistory(const QString& op, QString& reason) {
  if (!window.Session() || !window.Session()->alive) {
    reason = UndoSessionGone(window.Session());
    return false;
  }
  window.ClearHandRefusal();
  window.PartInHand().spec = QJsonObject();
  window.project().NoteProjectState();
  QPointer<StepsFamily> self(this);
  QPointer<EngineSession> asked(window.Session());
  window.Session()->Ask(QJsonObject{{QStringLiteral("op"), op}},
                        [self, asked](const EngineSession::Answer& answer) {
                          // An answer for a session no longer in front belongs to no part here.
                          if (!self || !self->window.Session() || self->window.Session() != asked) return;
                          if (!answer.done) {
                            // A refused travel is no replay whose answer is still to come.
                            self->replayingHand = false;
                            self->travelSaid.clear();
                            self->window.TookHandRefusal(answer.reason);
                            return;
                          }
                          self->window.PartInHand().travelled = true;
                          self->window.TookHandAnswer(answer.answer);
                          self->window.AskPartSpec([self] {
                            if (!self) return;
                            self->window.AskPartPreview([self] {
                              if (!self || self->travelSaid.isEmpty()) return;
                              const QString said = self->travelSaid;
                              self->travelSaid.clear();
                              self->window.SayEngine(said, false);
                            });
                          });
                        });
  return true;
}

bool StepsFamily::UndoHandEdit(QString& reason) {
  return TravelHandHistory(QStringLiteral("part.undo"), reason);
}

bool StepsFamily::RedoHandEdit(QString& reason) {
  return TravelHandHistory(QStringLiteral("part.redo"), reason);
}

bool StepsFamily::HandTravelsBackFrom(int at) const { return at > 1; }

bool StepsFamily::UndoOne(QString& reason) {
  FollowFront();
  History* history = window.TheHistory();
  if (!userUndo.isEmpty()) return UndoUserStep(reason);
  if (window.Session() && window.Session()->alive && window.PartInHand().historyOf > 1 &&
      HandTravelsBackFrom(window.PartInHand().historyAt))
    return UndoHandEdit(reason);
  // The history's newest act may be another document's: only with no steps kept
  // anywhere else is it this one's to take back.
  if (history && !history->undoStack.isEmpty() && parkedSteps.isEmpty()) {
    const QString title = history->NextUndoTitle();
    if (history->Undo()) {
      window.project().MarkChanged();
      window.SayEngine(QStringLiteral("Undo: %1").arg(title), false);
      return true;
    }
    // The act's own step refused (its file changed meanwhile): not a success.
    reason = QStringLiteral("%1 could not be taken back.").arg(title);
    return false;
  }
  reason = history && parkedSteps.isEmpty() ? history->UndoLabel() : QStringLiteral("Undo  -  nothing to undo yet");
  return false;
}

bool StepsFamily::RedoOne(QString& reason) {
  FollowFront();
  History* history = window.TheHistory();
  if (!userRedo.isEmpty()) return RedoUserStep(reason);
  if (window.Session() && window.Session()->alive &&
      window.PartInHand().historyAt < window.PartInHand().historyOf)
    return RedoHandEdit(reason);
  if (history && !history->redoStack.isEmpty() && parkedSteps.isEmpty()) {
    const QString title = history->NextRedoTitle();
    if (history->Redo()) {
      window.project().MarkChanged();
      window.SayEngine(QStringLiteral("Redo: %1").arg(title), false);
      return true;
    }
    // The act's own step refused (its file changed meanwhile): not a success.
    reason = QStringLiteral("%1 could not be done again.").arg(title);
    return false;
  }
  reason = history && parkedSteps.isEmpty() ? history->RedoLabel() : QStringLiteral("Redo  -  nothing to redo yet");
  return false;
}

QList<HistoryStepRow> StepsFamily::HistoryRows() const {
  QList<HistoryStepRow> rows;
  const auto add = [&rows](const UserStep& step, bool undone) {
    if (step.mirrorsAct) return;
    HistoryStepRow row;
    row.title = step.title;
    row.time = QDateTime::fromMSecsSinceEpoch(step.madeAtMs);
    row.by = step.by;
    row.undone = undone;
    rows << row;
  };
  for (const UserStep& step : userUndo) add(step, false);
  // The steps taken back, oldest first as they were made: the last taken back is the
  // oldest of them.
  for (qsizetype i = userRedo.size() - 1; i >= 0; --i) add(userRedo.at(i), true);
  return rows;
}

void StepsFamily::ShowHistoryWindow() {
  FollowFront();
  const QPointer<StepsFamily> self(this);
  QWidget* shown = ::ShowHistoryWindow(
      &window.Host(), window.TheHistory(), QString(),
      [self] { return self ? self->HistoryRows() : QList<HistoryStepRow>(); },
      [self](int act) { return !self || self->ShowsAct(act); });
  const QPointer<QWidget> open(shown);
  connect(this, &StepsFamily::StepsChanged, shown, [open] { RefillHistoryWindow(open); });
}
