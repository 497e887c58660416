// What the plan page does to a goal, always through the engine's goal verbs: propose a
// plan, approve it, run its steps (one by the window itself, or several by the engine up
// to a check), check it, pick a candidate, revert to a row and record a press the window
// made. Each action marks the page running until its reply, records the act in the
// window's history, reads the goal's folder again and asks for a fresh show answer.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTime>

#include "common/RecordFields.h"
#include "engine/Engine.h"
#include "engine/KeyStore.h"
#include "goals/GoalPage.h"
#include "project/History.h"

namespace {

constexpr int kGoalJsonMs = 120000;
constexpr int kGoalLongMs = 1800000;
constexpr int kGoalSentenceMs = 30000;

// The exit codes whose output a goal handler reads: 0 and 2, and for some verbs -2
// (the child exited 0 but printed something that is not JSON).
bool GoalReplyRead(const EngineReply& reply, bool alsoNotJson) {
  return reply.ran && (reply.exitCode == 0 || reply.exitCode == 2 || (alsoNotJson && reply.exitCode == -2));
}

QString GoalFailure(const EngineReply& reply, bool reasonWhenNotJson = false) {
  if (!reply.ran || (reasonWhenNotJson && reply.exitCode == -2)) return reply.reason;
  return reply.sentence();
}

// A name the engine gave, made safe as part of one file name: anything but letters,
// digits, dot, hyphen and low line becomes a low line, so that the file stays directly
// inside the drafts folder whatever the engine calls a goal or a row.
QString GoalFileWord(const QString& word) {
  QString safe = word;
  for (QChar& c : safe)
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'-' && c != u'_') c = u'_';
  if (safe.startsWith(u'.')) safe[0] = u'_';
  return safe;
}

// The environment the engine named for a handed step, less what the engine link
// itself keeps from every child (the Node runtime's options) and what would change
// which program runs or what it loads, the privacy mode the window sets, and the keys.
QMap<QString, QString> GoalHandedEnvironment(const QMap<QString, QString>& named) {
  const QStringList keys = KeyStore::Names();
  QMap<QString, QString> kept;
  for (auto it = named.constBegin(); it != named.constEnd(); ++it) {
    const QString& name = it.key();
    const bool dropped = (name.startsWith(QLatin1String("NODE_")) && name != QLatin1String("NODE_EXTRA_CA_CERTS")) ||
                         name.startsWith(QLatin1String("LD_")) || name == QLatin1String("PATH") ||
                         name == QLatin1String("KESK_PRIVACY") || name.endsWith(QLatin1String("_KEY")) ||
                         keys.contains(name);
    if (!dropped) kept.insert(name, it.value());
  }
  return kept;
}

// A path made absolute and free of links as far as it exists, the rest cleaned: a
// folder that is not there yet is judged by where its nearest existing parent lies.
QString GoalResolvedPath(const QString& path) {
  QString head = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  QStringList tail;
  while (!QFileInfo::exists(head) && head != QLatin1String("/") && !head.isEmpty()) {
    tail.prepend(QFileInfo(head).fileName());
    head = QFileInfo(head).absolutePath();
  }
  const QString real = QFileInfo(head).canonicalFilePath();
  QString resolved = real.isEmpty() ? head : real;
  for (const QString& part : tail) resolved = QDir(resolved).filePath(part);
  return QDir::cleanPath(resolved);
}

// The working folder of a handed step: the one the engine named (relative to the
// project), which must lie inside the project folder; the project folder when it named
// none.
bool GoalHandedFolder(const QString& project, const QString& named, QString& folder) {
  const QString root = GoalResolvedPath(project);
  folder = GoalResolvedPath(named.isEmpty() ? project : QDir(project).filePath(named));
  return folder == root || folder.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

}  // namespace

void GoalPage::Began(const QString& label) {
  running = true;
  runningLabel = label;
  runningClock.restart();
  clock.start();
  Redraw();
  emit Changed();
}

void GoalPage::Ended() {
  running = false;
  runningLabel.clear();
  runningSince.clear();
  runningRow.clear();
  runningGoal.clear();
  clock.stop();
}

void GoalPage::RunSentenceVerb(const QStringList& arguments, const QString& label,
                               std::function<void(bool ok, const QString& answer)> then) {
  Began(label);
  Engine::RunReadableAsync(
      this, arguments,
      [this, then](const EngineReply& reply) {
        Ended();
        const bool ok = reply.ran && reply.exitCode == 0;
        answer = (reply.ran ? reply.sentence() : reply.reason).trimmed();
        answerWarns = !ok;
        if (then) then(ok, answer);
        ReadDisk();
        ReadShow();
        Redraw();
        emit Changed();
      },
      kGoalSentenceMs);
}

void GoalPage::Plan(const QString& intent) {
  const QString wanted = intent.trimmed();
  if (wanted.isEmpty() || running) return;
  if (projectDir.isEmpty()) {
    ShowAnswer(QStringLiteral("Open a project first. Plans are saved in it."), true);
    return;
  }
  // An intent is words, never a path: one that begins with "-" would read as an option.
  QString operand;
  QString why;
  if (!Engine::Operand(wanted, operand, why) || operand != wanted) {
    if (why.isEmpty())
      why = QStringLiteral("%1 was not handed to the engine: it begins with \"-\", so the engine would read it as an option")
                .arg(wanted);
    ShowAnswer(why, true);
    return;
  }
  Began(QStringLiteral("plan"));
  const QString asked = projectDir;
  Engine::RunJsonAsync(
      this, {QStringLiteral("goal"), QStringLiteral("plan"), wanted, QStringLiteral("--dir"), asked},
      [this, asked, wanted](const EngineReply& reply) {
        Ended();
        const QJsonObject out = reply.ran ? GoalRecord::ObjectOut(reply.out) : QJsonObject();
        const QString id = RecordFields::Text(out, "id");
        if (!id.isEmpty() && GoalReplyRead(reply, true)) {
          if (history)
            history->DidPermanently(QStringLiteral("Plan %1").arg(id), wanted,
                                    QStringLiteral("a proposal is a file the engine keeps under goals/; it runs "
                                                   "nothing until it is approved"));
          if (asked == projectDir) {
            SetProject(asked);
            OpenGoal(id);
          } else {
            Redraw();  // the doors greyed while the plan ran
          }
          emit PlanAnswered(true, QStringLiteral("proposal written for %1").arg(id));
          return;
        }
        // The doors were greyed while the plan ran; settle them again.
        Redraw();
        emit PlanAnswered(false, GoalFailure(reply));
        emit Changed();
      },
      kGoalJsonMs);
}

void GoalPage::RunStep() {
  NoteDoors();
  if (!runStepDoor || !runStepDoor->isEnabled()) return;
  const int next = GoalRecord::NextToRun(show);
  if (next < 0) return;
  const GoalRowRead row = show.rows.at(next);
  if (row.does == QLatin1String("window")) {
    emit WindowPress(row.action, row.id);
    return;
  }
  RunHandedStep();
}

void GoalPage::RunHandedStep() {
  const int next = GoalRecord::NextToRun(show);
  if (next < 0) return;
  const QString row = show.rows.at(next).id;
  const QString goal = goalId;
  QString refused;
  if (!IdGoes(QStringLiteral("goal"), goal, refused) || !IdGoes(QStringLiteral("row"), row, refused)) {
    ShowAnswer(refused, true);
    return;
  }
  Began(QStringLiteral("step %1").arg(row));
  runningRow = row;
  runningGoal = goal;
  const QString project = projectDir;
  Engine::RunJsonAsync(
      this, QStringList{QStringLiteral("goal"), QStringLiteral("step"), goal, row, QStringLiteral("--argv-only")} + Dir(),
      [this, project](const EngineReply& reply) {
        GoalPreparedRead prepared;
        QString why;
        if (GoalReplyRead(reply, false) && GoalRecord::ReadPrepared(GoalRecord::ObjectOut(reply.out), prepared, why)) {
          if (!prepared.argv.isEmpty()) {
            QString folder;
            if (!GoalHandedFolder(project, prepared.cwd, folder) ||
                !IdGoes(QStringLiteral("row"), prepared.row, why)) {
              // Nothing ran, so nothing is recorded: the engine prepares the step again
              // the next time it is asked.
              if (why.isEmpty())
                why = QStringLiteral(
                          "%1 was not run: the engine named %2 as its working folder, which lies outside the "
                          "project folder %3")
                          .arg(prepared.row, prepared.cwd, project);
              Ended();
              answer = why;
              answerWarns = true;
              ReadDisk();
              ReadShow();
              Redraw();
              return;
            }
            runningSince = prepared.preparedAt;
            Redraw();
            Engine::RunHandedAsync(
                this, folder, GoalHandedEnvironment(prepared.env), prepared.argv,
                [this, prepared](const EngineReply& ran) { RecordHandedRun(prepared, ran); }, kGoalLongMs);
            return;
          }
          Ended();
          answer = prepared.ranInstead ? QStringLiteral("%1\n%2").arg(prepared.ranSaid, prepared.stopped).trimmed()
                                       : prepared.stopped;
          answerWarns = true;
          if (prepared.ranInstead && history)
            history->DidPermanently(QStringLiteral("Run %1").arg(prepared.ranRow),
                                    QStringLiteral("%1: refused").arg(prepared.ranRow),
                                    QStringLiteral("The refusal was saved in the plan history."));
          ReadDisk();
          ReadShow();
          return;
        }
        Ended();
        answer = GoalFailure(reply);
        if (!why.isEmpty() && answer.trimmed().isEmpty()) answer = why;
        answerWarns = true;
        ReadDisk();
        ReadShow();
      },
      kGoalJsonMs);
}

void GoalPage::RecordHandedRun(const GoalPreparedRead& prepared, const EngineReply& ran) {
  // The run is recorded for the goal it was prepared for, whatever the page shows now.
  const QString goal = runningGoal.isEmpty() ? goalId : runningGoal;
  QString refused;
  if (!IdGoes(QStringLiteral("goal"), goal, refused) || !IdGoes(QStringLiteral("row"), prepared.row, refused)) {
    Ended();
    answer = refused;
    answerWarns = true;
    ReadDisk();
    ReadShow();
    Redraw();
    return;
  }
  QString saidPath =
      QDir(DraftDir()).filePath(QStringLiteral("%1-%2.said.txt").arg(GoalFileWord(goal), GoalFileWord(prepared.row)));
  QString unwritten;
  QString why;
  if (!WriteDraftFile(saidPath, (ran.ran ? ran.out + ran.err : ran.reason).toUtf8(), why)) {
    // The file of an earlier run is gone or was never there; the engine is told of no
    // file rather than of a stale one.
    unwritten = QStringLiteral("what the run said could not be written to %1: %2").arg(saidPath, why);
    saidPath.clear();
  }
  const int exit = ran.ran ? ran.exitCode : -1;
  Engine::RunJsonAsync(
      this,
      QStringList{QStringLiteral("goal"), QStringLiteral("record-run"), goal, prepared.row, QStringLiteral("--exit"),
                  QString::number(exit), QStringLiteral("--said-file"), saidPath} +
          Dir(),
      [this, prepared, exit, unwritten](const EngineReply& reply) {
        Ended();
        GoalStepRead step;
        QString why;
        if (!GoalReplyRead(reply, false) || !GoalRecord::ReadStep(GoalRecord::ObjectOut(reply.out), step, why)) {
          answer = GoalFailure(reply);
          if (!unwritten.isEmpty()) answer = QStringLiteral("%1\n%2").arg(answer, unwritten).trimmed();
          answerWarns = true;
          ReadDisk();
          ReadShow();
          return;
        }
        bool allDone = true;
        QStringList lines;
        for (const GoalStepRead::Ran& entry : step.ran) {
          if (history)
            history->DidPermanently(
                QStringLiteral("Run %1").arg(entry.row), QStringLiteral("%1: %2").arg(entry.row, entry.state),
                QStringLiteral("The operation was run and saved in the plan history. Undo cannot reverse its files."));
          const bool done = entry.state == QLatin1String("done");
          if (!done) allDone = false;
          if (const GoalRowRead* row = done ? RowById(entry.row) : nullptr) {
            const GoalRowRead copy = *row;
            emit StepRan(copy, projectDir);
          }
          const QString saidText = entry.said.trimmed();
          lines << QStringLiteral("%1 %2: run by this window from goal step --argv-only (kesk %3), exit %4, recorded by "
                                  "goal record-run%5")
                       .arg(entry.row, entry.state, prepared.argv.join(u' '), QString::number(exit),
                            done || saidText.isEmpty() ? QString() : QStringLiteral(": %1").arg(saidText));
        }
        if (!step.stopped.isEmpty()) lines << step.stopped;
        if (!unwritten.isEmpty()) lines << unwritten;
        answer = lines.join(u'\n');
        answerWarns = !(allDone && !step.ran.isEmpty()) || !unwritten.isEmpty();
        ReadDisk();
        ReadShow();
      },
      kGoalJsonMs);
}

void GoalPage::RunToCheck() {
  NoteDoors();
  if (!runToCheckDoor || !runToCheckDoor->isEnabled()) return;
  const int next = GoalRecord::NextToRun(show);
  if (next >= 0 && show.rows.at(next).does != QLatin1String("pick")) {
    const int checked = GoalRecord::NextCheckedRow(show, next);
    if (checked == -1) return;
    Step(checked - next + 1, true);
    return;
  }
  Check();
}

void GoalPage::Step(int count, bool thenCheck) {
  QString refused;
  if (!IdGoes(QStringLiteral("goal"), goalId, refused)) {
    ShowAnswer(refused, true);
    return;
  }
  const int next = GoalRecord::NextToRun(show);
  Began(QStringLiteral("step %1").arg(next >= 0 ? show.rows.at(next).id : QString()));
  const QString goal = goalId;
  Engine::RunJsonAsync(
      this,
      QStringList{QStringLiteral("goal"), QStringLiteral("step"), goal, QStringLiteral("--steps"), QString::number(count)} +
          Dir(),
      [this, goal, thenCheck](const EngineReply& reply) {
        Ended();
        GoalStepRead step;
        QString why;
        if (!GoalReplyRead(reply, true) || !GoalRecord::ReadStep(GoalRecord::ObjectOut(reply.out), step, why)) {
          answer = GoalFailure(reply, true);
          answerWarns = true;
          ReadDisk();
          ReadShow();
          return;
        }
        bool allDone = true;
        for (const GoalStepRead::Ran& entry : step.ran) {
          if (history)
            history->DidPermanently(QStringLiteral("Run %1").arg(entry.row),
                                    QStringLiteral("%1: %2").arg(entry.row, entry.state),
                                    QStringLiteral("The operation wrote files. Undo cannot reverse those files."));
          const bool done = entry.state == QLatin1String("done");
          if (!done) allDone = false;
          if (const GoalRowRead* row = done ? RowById(entry.row) : nullptr) {
            const GoalRowRead copy = *row;
            emit StepRan(copy, projectDir);
          }
        }
        answer = step.stopped;
        answerWarns = !(allDone && !step.ran.isEmpty());
        ReadDisk();
        ReadShow();
        if (thenCheck && allDone && goalId == goal) Check();
      },
      kGoalLongMs);
}

void GoalPage::Check() {
  QString refused;
  if (!IdGoes(QStringLiteral("goal"), goalId, refused)) {
    ShowAnswer(refused, true);
    return;
  }
  Began(QStringLiteral("check"));
  const QString goal = goalId;
  Engine::RunJsonAsync(
      this, QStringList{QStringLiteral("goal"), QStringLiteral("check"), goal} + Dir(),
      [this, goal](const EngineReply& reply) {
        Ended();
        GoalCheckRead read;
        QString why;
        if (GoalReplyRead(reply, true) && GoalRecord::ReadCheck(GoalRecord::ObjectOut(reply.out), read, why)) {
          check = read;
          haveCheck = true;
          checkNote = QStringLiteral("goal check, run from this window at %1")
                          .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
          if (history)
            history->DidPermanently(
                QStringLiteral("Check %1").arg(goal),
                QStringLiteral("%1 failed, %2 not answered").arg(QString::number(read.failed), QString::number(read.unanswered)),
                QStringLiteral("Each check is added to the plan log."));
        } else {
          answer = GoalFailure(reply, true);
          answerWarns = true;
        }
        ReadDisk();
        ReadShow();
        Redraw();
      },
      kGoalJsonMs);
}

void GoalPage::Approve() {
  NoteDoors();
  if (!approveDoor || !approveDoor->isEnabled()) return;
  const QString goal = goalId;
  QString refused;
  if (!IdGoes(QStringLiteral("goal"), goal, refused)) {
    ShowAnswer(refused, true);
    return;
  }
  RunSentenceVerb(QStringList{QStringLiteral("goal"), QStringLiteral("approve"), goal} + Dir(), QStringLiteral("approve"),
                  [this, goal](bool ok, const QString& said) {
                    if (!ok || !history) return;
                    history->DidPermanently(QStringLiteral("Approve %1").arg(goal), said,
                                            QStringLiteral("an approval writes a revision and a log line the engine "
                                                           "keeps; a later edit or revert is how a plan moves on"));
                  });
}

void GoalPage::Pick(const QString& row, const QString& candidate) {
  if (running || goalId.isEmpty()) return;
  const QString goal = goalId;
  QString refused;
  if (!IdGoes(QStringLiteral("goal"), goal, refused) || !IdGoes(QStringLiteral("row"), row, refused) ||
      !IdGoes(QStringLiteral("candidate"), candidate, refused)) {
    ShowAnswer(refused, true);
    return;
  }
  RunSentenceVerb(QStringList{QStringLiteral("goal"), QStringLiteral("pick"), goal, row, candidate} + Dir(),
                  QStringLiteral("pick"), [this, goal](bool ok, const QString& said) {
                    if (!ok || !history) return;
                    history->DidPermanently(QStringLiteral("Pick in %1").arg(goal), said,
                                            QStringLiteral("a pick is an act in the goal's log, like an approval; "
                                                           "picking another candidate is how it changes"));
                  });
}

void GoalPage::PressRecorded(const QString& row, const QString& said) {
  QString refused;
  // The running action's reply would clear the running mark this record sets.
  if (running)
    refused = RunningWhy();
  else if (IdGoes(QStringLiteral("goal"), goalId, refused))
    IdGoes(QStringLiteral("row"), row, refused);
  if (!refused.isEmpty()) {
    ShowAnswer(refused, true);
    return;
  }
  const QString text = said.trimmed().isEmpty() ? QStringLiteral("pressed %1").arg(row) : said;
  RunSentenceVerb(QStringList{QStringLiteral("goal"), QStringLiteral("done"), goalId, row, QStringLiteral("--by"),
                              QStringLiteral("window"), QStringLiteral("--said"), text} +
                      Dir(),
                  QStringLiteral("done %1").arg(row), [this, row](bool ok, const QString&) {
                    if (!ok || !history) return;
                    history->DidPermanently(QStringLiteral("Press %1").arg(row), QStringLiteral("%1: done").arg(row),
                                            QStringLiteral("The completed action was saved in the plan history."));
                  });
}

void GoalPage::RevertToHere() {
  NoteDoors();
  if (!revertDoor || !revertDoor->isEnabled()) return;
  const GoalRowRead* selected = RowById(selectedRow);
  if (!selected || show.rows.isEmpty()) return;
  const QString target = selected->id;
  const QString last = show.rows.last().id;
  // Only a revert made while no other revert is in force is put back by a revert to
  // the last row.
  const bool undoable = disk.chain.revertedTo.isEmpty() || disk.chain.revertedTo.last() == last;
  const QString goal = goalId;
  QString refused;
  if (!IdGoes(QStringLiteral("goal"), goal, refused) || !IdGoes(QStringLiteral("row"), target, refused) ||
      !IdGoes(QStringLiteral("row"), last, refused)) {
    ShowAnswer(refused, true);
    return;
  }
  RunSentenceVerb(
      QStringList{QStringLiteral("goal"), QStringLiteral("revert"), goal, target} + Dir(), QStringLiteral("revert"),
      [this, goal, target, last, undoable](bool ok, const QString& said) {
        if (!ok || !history) return;
        const QString title = QStringLiteral("Revert %1 to %2").arg(goal, target);
        if (!undoable) {
          history->DidPermanently(title, said,
                                  QStringLiteral("an earlier revert was in force, so a revert to the last row would "
                                                 "not put the rows back as they were; revert to the row wanted instead"));
          return;
        }
        const QPointer<GoalPage> page(this);
        const auto revertTo = [page, goal](const QString& row, const QString& label) {
          if (!page || page->goalId != goal) return false;
          if (page->running) {
            // The running action's reply would clear the running mark this revert sets;
            // the act stays where it is, to be taken back once the page is idle.
            page->ShowAnswer(page->RunningWhy(), true);
            return false;
          }
          page->RunSentenceVerb(QStringList{QStringLiteral("goal"), QStringLiteral("revert"), goal, row} + page->Dir(),
                                label, {});
          return true;
        };
        history->Did(
            title, said, [revertTo, last] { return revertTo(last, QStringLiteral("undo revert")); },
            [revertTo, target] { return revertTo(target, QStringLiteral("redo revert")); });
      });
}
