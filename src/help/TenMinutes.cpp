/*
 * Turns the state of the bracket's copy into facts, and facts into rows with a text, a tone and an
 * enabled flag. NowIn reads the disk and one stored stamp; the caller adds engineFound and running
 * before TenMinuteRows, or the rows read as if no command line was found. NoteReadIn stores the
 * stamp that NowIn later compares, so both must build it with ReadStamp. SampleActionRows does the
 * same job for any sample with a step, but reads the disk itself and knows no read mark.
 */
#include "help/TenMinutes.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "help/FirstRun.h"
#include "common/KeptFile.h"

namespace {

// Holds the stamp of the answer last read, not a yes or no, so a newly solved answer counts as
// unread.
const QString kTourAnswerReadKey = QStringLiteral("FirstTenMinutes/answerRead");
const QString kTourSampleId = QStringLiteral("bracket");
const QString kTourNoCommandLine = QStringLiteral("Kesk command line not found. Reinstall Kesk.");
const QString kTourStepRunning = QStringLiteral("A step is running now.");

QSettings TenMinutesLayoutStore() {
  // QSettings can't be copied. Returning the temporary directly builds it in the caller's
  // variable; a named local returned here would not compile.
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("KeskLayout"));
}

FirstRunRow TenMinutesRow(const QString& name, const QString& value, const QString& id) {
  FirstRunRow row;
  row.name = name;
  row.value = value;
  row.id = id;
  row.acts = true;
  return row;
}

// Overwrites the tone each time, so a caller that wants Done must set it after this call.
void TenMinutesSet(FirstRunRow& row, const QString& reason, bool enabled) {
  row.reason = reason;
  row.enabled = enabled;
  row.tone = enabled ? FirstRunRow::Ready : FirstRunRow::Waiting;
}

}  // namespace

namespace TenMinutes {

// The time is part of the stamp so that rewriting the same file changes it: "/a/x.json|1000"
// becomes "/a/x.json|2000".
QString ReadStamp(const QString& path) {
  const QFileInfo file(path);
  if (!file.exists()) return QString();
  return QStringLiteral("%1|%2").arg(QDir::cleanPath(file.absoluteFilePath()),
                                     QString::number(file.lastModified().toMSecsSinceEpoch()));
}

TenMinutesFacts NowIn(QSettings& settings, const QString& parent) {
  TenMinutesFacts facts;
  const Sample* bracket = Samples::Find(kTourSampleId);
  if (!bracket) return facts;
  facts.shipped = Samples::Shipped(*bracket);
  facts.copy = QDir::cleanPath(Samples::CopyDir(*bracket, parent));
  facts.built = !Samples::NeedsBuild(*bracket, facts.copy);
  const QString answer = QDir(facts.copy).filePath(bracket->answer);
  facts.answered = QFileInfo::exists(answer);
  // The test for answered comes first because a missing file has an empty stamp and an unset key
  // reads as empty too; the two would match and show an answer as read that does not exist.
  facts.answerRead = facts.answered && settings.value(kTourAnswerReadKey).toString() == ReadStamp(answer);
  return facts;
}

TenMinutesFacts Now(const QString& parent) {
  QSettings settings = TenMinutesLayoutStore();
  return NowIn(settings, parent);
}

void NoteReadIn(QSettings& settings, const QString& answerPath) {
  const QString stamp = ReadStamp(answerPath);
  // Skips the write when the stamp is already stored. A missing file has an empty stamp, so noting
  // one clears an older mark.
  if (settings.value(kTourAnswerReadKey).toString() == stamp) return;
  settings.setValue(kTourAnswerReadKey, stamp);
  KeptFile::SyncSettings(settings);
}

void NoteRead(const QString& answerPath) {
  if (FirstRun::Forced()) return;
  QSettings settings = TenMinutesLayoutStore();
  NoteReadIn(settings, answerPath);
}

}  // namespace TenMinutes

// In each row the first condition that holds gives the reason, so the order of the tests is the
// order of importance. With a shipped, built and answered copy, the engine found and nothing
// running, Open and Solve are Done yet can be pressed again, and Read is Ready until its stamp
// matches.
QList<FirstRunRow> TenMinuteRows(const TenMinutesFacts& f) {
  FirstRunRow open = TenMinutesRow(QStringLiteral("bracket sample"), QStringLiteral("Open Bracket"),
                                   QStringLiteral("TenMinutesOpen"));
  const QString copyName = QFileInfo(f.copy).fileName();
  if (!f.shipped)
    TenMinutesSet(open, QStringLiteral("Bracket sample not found. Reinstall Kesk."), false);
  else if (!f.engineFound)
    TenMinutesSet(open, kTourNoCommandLine, false);
  else if (f.running)
    TenMinutesSet(open, kTourStepRunning, false);
  else if (f.built)
    TenMinutesSet(open, QStringLiteral("Built in Kesk Samples/%1. Opening it again opens that copy as it is.").arg(copyName),
                  true);
  else
    TenMinutesSet(open, QStringLiteral("Copies the bracket into Kesk Samples/%1 and builds it.").arg(copyName), true);
  // Done goes over the tone set above, even on a disabled row: while a step runs, a built bracket
  // still shows as Built but can't be pressed.
  if (f.built) open.tone = FirstRunRow::Done;
  open.doneWord = QStringLiteral("Built");

  FirstRunRow solve = TenMinutesRow(QStringLiteral("stress study"), QStringLiteral("Solve"), QStringLiteral("TenMinutesRun"));
  const QString solved = QStringLiteral("Solved. Solve again to repeat the study.");
  const QString solves = QStringLiteral("Solves the bracket: bottom face fixed, 1000 N sideways on the boss.");
  if (!f.built)
    TenMinutesSet(solve, QStringLiteral("Open the bracket first."), false);
  else if (f.running)
    TenMinutesSet(solve, kTourStepRunning, false);
  else
    TenMinutesSet(solve, f.answered ? solved : solves, f.engineFound);
  if (f.answered) solve.tone = FirstRunRow::Done;
  solve.doneWord = QStringLiteral("Answered");

  FirstRunRow read = TenMinutesRow(QStringLiteral("answer"), QStringLiteral("Read Answer"), QStringLiteral("TenMinutesRead"));
  // Does not ask for engineFound: reading needs just the record that is already on disk.
  if (!f.answered)
    TenMinutesSet(read, QStringLiteral("There is no answer yet: the stress study has not been run on this copy."), false);
  else if (f.running)
    TenMinutesSet(read, kTourStepRunning, false);
  else
    TenMinutesSet(read, QStringLiteral("Opens the stress results on the part."), true);
  if (f.answered && f.answerRead) read.tone = FirstRunRow::Done;
  read.doneWord = QStringLiteral("Read");

  return {open, solve, read};
}

QList<FirstRunRow> SampleActionRows(const Sample& sample, const QString& copyDir, bool engineFound, bool running) {
  // Samples without step arguments, such as "v6" and "cnc", get no rows at all.
  if (sample.stepArgs.isEmpty()) return {};
  const bool needsBuild = Samples::NeedsBuild(sample, copyDir);
  const bool answered = QFileInfo::exists(QDir(copyDir).filePath(sample.answer));
  // cleanPath drops a trailing slash, without which fileName would be empty: "/s/bracket/" gives
  // "bracket".
  const QString copyName = QFileInfo(QDir::cleanPath(copyDir)).fileName();

  FirstRunRow run = TenMinutesRow(sample.step, sample.stepButton, QStringLiteral("SampleRun"));
  run.doneWord = QStringLiteral("Answered");
  if (!engineFound || running || needsBuild) {
    run.enabled = false;
    // An answer from an earlier run keeps the row Done while it is blocked; the reason below still
    // says what blocks it.
    run.tone = answered ? FirstRunRow::Done : FirstRunRow::Waiting;
    if (!engineFound)
      run.reason = kTourNoCommandLine;
    else if (running)
      run.reason = QStringLiteral("It is running now.");
    else
      run.reason = QStringLiteral("%1 has not been built in %2 yet, so there is nothing to run it on.")
                       .arg(sample.mainFile, copyName);
  } else {
    run.enabled = true;
    run.tone = answered ? FirstRunRow::Done : FirstRunRow::Ready;
    run.reason = QStringLiteral("Runs the %1 in the %2 project.").arg(sample.step, copyName);
  }

  FirstRunRow read = TenMinutesRow(QStringLiteral("answer"), QStringLiteral("Read Answer"), QStringLiteral("SampleRead"));
  // Off while a step runs, even with an older answer on disk, since that run may be replacing the
  // record.
  read.enabled = answered && !running;
  read.tone = read.enabled ? FirstRunRow::Ready : FirstRunRow::Waiting;
  read.reason = answered ? QStringLiteral("Opens the results.") : QStringLiteral("No results. Run the %1 first.").arg(sample.step);
  return {run, read};
}
