#include "KeskTest.h"

#include "engine/Engine.h"
#include "goals/GoalPage.h"
#include "project/History.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kGoalActionWaitMs = 20000;

// "title | detail | why not" of each act, "undoable" in place of why not for an act
// that can be taken back.
QStringList GoalActionActs(const History& history) {
  QStringList acts;
  for (const History::Act& act : history.acts)
    acts << QStringLiteral("%1 | %2 | %3").arg(act.title, act.detail, act.undoable ? QStringLiteral("undoable") : act.whyNot);
  return acts;
}

QString GoalActionStates(const GoalPage& page) {
  QStringList states;
  for (const GoalRowRead& row : page.show.rows) states << row.state;
  return states.join(u',');
}

// A page on a fresh project of its own, with a history, the engine running there.
struct GoalActionFrame {
  QTemporaryDir project;
  History history{nullptr};
  GoalPage page{nullptr};

  GoalActionFrame() {
    Engine::SetProjectRoot(project.path());
    page.history = &history;
    page.SetProject(project.path());
  }

  // Proposes the stand-in's plan and waits until the page shows it.
  void Planned() {
    QSignalSpy answered(&page, &GoalPage::PlanAnswered);
    page.Plan(QStringLiteral("  Hold a shelf "));
    QVERIFY(answered.wait(kGoalActionWaitMs));
    QCOMPARE(answered.at(0).at(0).toBool(), true);
    QTRY_VERIFY_WITH_TIMEOUT(page.haveShow && page.show.rows.size() == 3, kGoalActionWaitMs);
  }

  void Approved() {
    Planned();
    page.Approve();
    QTRY_VERIFY_WITH_TIMEOUT(!page.running && page.show.revision == 1, kGoalActionWaitMs);
  }
};

}  // namespace

class GoalActionsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The said files go to the system's temporary folder; this class keeps its own, so
    // that the same test run elsewhere at the same time writes other files.
    const QString temporary = QDir(KeskTest::Home()).filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(temporary));
    qputenv("TMPDIR", temporary.toUtf8());
    QCOMPARE(QDir::tempPath(), temporary);
  }

  void PlanProposesAGoalAndOpensIt() {
    GoalActionFrame frame;
    frame.Planned();
    QCOMPARE(frame.page.goalId, QStringLiteral("hold-a-shelf"));
    QCOMPARE(GoalActionActs(frame.history),
             QStringList({"Plan hold-a-shelf | Hold a shelf | a proposal is a file the engine keeps under goals/; it "
                          "runs nothing until it is approved"}));
    // The window's own reading of the engine's log agrees that it is whole.
    QVERIFY(frame.page.disk.chain.ok);
    QCOMPARE(frame.page.disk.chain.kinds, QStringList({"proposed"}));
    QCOMPARE(frame.page.show.proposal, 1);
    QCOMPARE(frame.page.show.revision, -1);
  }

  void PlanForAProjectLeftMeanwhileStaysThere() {
    GoalActionFrame frame;
    QTemporaryDir other;
    QSignalSpy answered(&frame.page, &GoalPage::PlanAnswered);
    frame.page.Plan(QStringLiteral("Hold a shelf"));
    QVERIFY(frame.page.running);
    frame.page.SetProject(other.path());
    QVERIFY(answered.wait(kGoalActionWaitMs));
    QCOMPARE(answered.at(0), QVariantList({true, QStringLiteral("proposal written for hold-a-shelf")}));
    QCOMPARE(frame.history.acts.size(), 1);
    QVERIFY(frame.page.goalId.isEmpty());
    QCOMPARE(frame.page.projectDir, other.path());
  }

  void PlanRefusalsAreSaid() {
    GoalActionFrame frame;
    QSignalSpy answered(&frame.page, &GoalPage::PlanAnswered);
    QSignalSpy changed(&frame.page, &GoalPage::Changed);
    // A plan in a folder the engine does not know: its sentence comes back, nothing is recorded.
    frame.page.projectDir = frame.project.filePath(QStringLiteral("gone"));
    frame.page.Plan(QStringLiteral("Hold a shelf"));
    QVERIFY(answered.wait(kGoalActionWaitMs));
    QCOMPARE(answered.at(0),
             QVariantList({false, QStringLiteral("there is no project folder %1").arg(frame.page.projectDir)}));
    QVERIFY(!frame.page.running);
    QVERIFY(changed.size() >= 2);
    QVERIFY(frame.history.acts.isEmpty());

    frame.page.projectDir.clear();
    frame.page.Plan(QStringLiteral("Hold a shelf"));
    QVERIFY(!frame.page.running);
    QCOMPARE(frame.page.answer, QStringLiteral("Open a project first. Plans are saved in it."));
    QVERIFY(frame.page.answerWarns);
    frame.page.Plan(QStringLiteral("   "));
    QCOMPARE(answered.size(), 1);
  }

  void ARunStepRunsTheHandedRowAndRecordsIt() {
    GoalActionFrame frame;
    frame.Approved();
    QCOMPARE(GoalActionActs(frame.history).last(),
             QStringLiteral("Approve hold-a-shelf | approved proposal 1 of hold-a-shelf as revision 1 | an approval "
                            "writes a revision and a log line the engine keeps; a later edit or revert is how a plan "
                            "moves on"));
    QSignalSpy ran(&frame.page, &GoalPage::StepRan);
    frame.page.RunStep();
    QVERIFY(frame.page.running);
    QCOMPARE(frame.page.runningLabel, QStringLiteral("step base"));
    QCOMPARE(frame.page.runningRow, QStringLiteral("base"));
    QVERIFY(ran.wait(kGoalActionWaitMs));
    QCOMPARE(ran.at(0).at(0).value<GoalRowRead>().id, QStringLiteral("base"));
    QCOMPARE(ran.at(0).at(1).toString(), frame.project.path());
    QVERIFY(!frame.page.running);
    QVERIFY(frame.page.runningRow.isEmpty() && frame.page.runningSince.isEmpty());
    QCOMPARE(frame.page.answer, QStringLiteral("base done: run by this window from goal step --argv-only (kesk version), "
                                               "exit 0, recorded by goal record-run"));
    QVERIFY(!frame.page.answerWarns);
    QCOMPARE(GoalActionActs(frame.history).last(),
             QStringLiteral("Run base | base: done | The operation was run and saved in the plan history. Undo cannot "
                            "reverse its files."));
    QFile said(QDir(GoalPage::DraftDir()).filePath(QStringLiteral("hold-a-shelf-base.said.txt")));
    QVERIFY(said.open(QIODevice::ReadOnly));
    QVERIFY(!said.readAll().trimmed().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(GoalActionStates(frame.page), QStringLiteral("done,ready,ready"), kGoalActionWaitMs);
  }

  void AHandedRunThatFailsIsRecordedAsFailed() {
    const KeskTest::Env fail("KESK_STANDIN_GOAL_FAIL_ROW", "base");
    GoalActionFrame frame;
    frame.Approved();
    QSignalSpy ran(&frame.page, &GoalPage::StepRan);
    const qsizetype acts = frame.history.acts.size();
    frame.page.RunStep();
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running && frame.history.acts.size() == acts + 1, kGoalActionWaitMs);
    QVERIFY(frame.page.answer.startsWith(
        QStringLiteral("base failed: run by this window from goal step --argv-only (kesk standin-no-such-verb), exit ")));
    QVERIFY(frame.page.answer.contains(QStringLiteral(", recorded by goal record-run: ")));
    QVERIFY(frame.page.answerWarns);
    QCOMPARE(frame.history.acts.last().detail, QStringLiteral("base: failed"));
    QVERIFY(ran.isEmpty());
  }

  void AHandedRunThatDidNotStartIsRecordedWithItsReason() {
    GoalActionFrame frame;
    const QString gone = frame.project.filePath(QStringLiteral("gone"));
    const KeskTest::Env cwd("KESK_STANDIN_GOAL_CWD", gone.toUtf8());
    frame.Approved();
    const qsizetype acts = frame.history.acts.size();
    frame.page.RunStep();
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running && frame.history.acts.size() == acts + 1, kGoalActionWaitMs);
    QFile said(QDir(GoalPage::DraftDir()).filePath(QStringLiteral("hold-a-shelf-base.said.txt")));
    QVERIFY(said.open(QIODevice::ReadOnly));
    const QString reason = QString::fromUtf8(said.readAll()).trimmed();
    QVERIFY(reason.contains(gone));
    QCOMPARE(frame.page.answer, QStringLiteral("base failed: run by this window from goal step --argv-only (kesk "
                                               "version), exit -1, recorded by goal record-run: %1")
                                    .arg(reason.section(u'\n', -1).trimmed()));
    QVERIFY(frame.page.answerWarns);
  }

  void RunToCheckStepsToTheCheckedRowThenChecks() {
    GoalActionFrame frame;
    frame.Approved();
    frame.page.RunToCheck();
    QCOMPARE(frame.page.runningLabel, QStringLiteral("step base"));
    QTRY_VERIFY_WITH_TIMEOUT(frame.page.haveCheck && !frame.page.running, kGoalActionWaitMs);
    const QStringList acts = GoalActionActs(frame.history);
    QCOMPARE(acts.mid(2), QStringList({"Run base | base: done | The operation wrote files. Undo cannot reverse those files.",
                                       "Run measure | measure: done | The operation wrote files. Undo cannot reverse those files.",
                                       "Check hold-a-shelf | 0 failed, 0 not answered | Each check is added to the plan log."}));
    QVERIFY(frame.page.checkNote.startsWith(QStringLiteral("goal check, run from this window at ")));
    const QList<GoalCheckResult>* results = frame.page.check.ResultsFor(QStringLiteral("measure"));
    QVERIFY(results);
    QCOMPARE(results->at(0).PassWord(), QStringLiteral("held"));
    QCOMPARE(results->at(0).value, 96000.0);
    QTRY_COMPARE_WITH_TIMEOUT(GoalActionStates(frame.page), QStringLiteral("done,done,ready"), kGoalActionWaitMs);

    // No row from "finish" on carries a check: the door is shut and nothing runs.
    frame.page.RunToCheck();
    QVERIFY(!frame.page.running);
  }

  void ARevertCanBeTakenBackThroughTheHistory() {
    GoalActionFrame frame;
    frame.Approved();
    frame.page.Step(2, false);
    QTRY_COMPARE_WITH_TIMEOUT(GoalActionStates(frame.page), QStringLiteral("done,done,ready"), kGoalActionWaitMs);
    frame.page.Select(QStringLiteral("base"));
    frame.page.RevertToHere();
    QCOMPARE(frame.page.runningLabel, QStringLiteral("revert"));
    QTRY_COMPARE_WITH_TIMEOUT(GoalActionStates(frame.page), QStringLiteral("done,ready,ready"), kGoalActionWaitMs);
    QCOMPARE(GoalActionActs(frame.history).last(),
             QStringLiteral("Revert hold-a-shelf to base | reverted hold-a-shelf to base | undoable"));
    QTRY_VERIFY_WITH_TIMEOUT(frame.page.disk.chain.revertedTo == QStringList({"base"}), kGoalActionWaitMs);

    QVERIFY(frame.history.Undo());
    QCOMPARE(frame.page.runningLabel, QStringLiteral("undo revert"));
    QTRY_COMPARE_WITH_TIMEOUT(GoalActionStates(frame.page), QStringLiteral("done,done,ready"), kGoalActionWaitMs);
    QCOMPARE(frame.page.disk.chain.revertedTo, QStringList({"base", "finish"}));
    QVERIFY(frame.history.Redo());
    QCOMPARE(frame.page.runningLabel, QStringLiteral("redo revert"));
    QTRY_COMPARE_WITH_TIMEOUT(GoalActionStates(frame.page), QStringLiteral("done,ready,ready"), kGoalActionWaitMs);

    // A revert to a middle row is in force now: the next revert cannot be taken back.
    frame.page.Select(QStringLiteral("measure"));
    const qsizetype acts = frame.history.acts.size();
    frame.page.RevertToHere();
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running && frame.history.acts.size() == acts + 1, kGoalActionWaitMs);
    QCOMPARE(frame.history.acts.last().whyNot,
             QStringLiteral("an earlier revert was in force, so a revert to the last row would not put the rows back "
                            "as they were; revert to the row wanted instead"));
  }

  void UndoOfARevertForAnotherGoalRunsNothing() {
    GoalActionFrame frame;
    frame.Approved();
    frame.page.Select(QStringLiteral("base"));
    frame.page.RevertToHere();
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running && frame.history.UndoableCount() == 1, kGoalActionWaitMs);
    frame.page.goalId = QStringLiteral("another");
    QVERIFY(!frame.history.Undo());
    QVERIFY(!frame.page.running);
  }

  void AWindowRowIsPressedNotRun() {
    GoalActionFrame frame;
    GoalShowRead show;
    show.id = QStringLiteral("g");
    show.hasPlan = true;
    show.chainOk = true;
    show.revision = 1;
    GoalRowRead row;
    row.n = 1;
    row.id = QStringLiteral("place");
    row.does = QStringLiteral("window");
    row.action = QStringLiteral("view.fit");
    row.state = QStringLiteral("ready");
    show.rows << row;
    frame.page.ShowRead(show);
    QSignalSpy pressed(&frame.page, &GoalPage::WindowPress);
    frame.page.RunStep();
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.at(0), QVariantList({QStringLiteral("view.fit"), QStringLiteral("place")}));
    QVERIFY(!frame.page.running);
  }

  void AStepTheEngineWillNotHandIsSaid() {
    GoalActionFrame frame;
    frame.Planned();
    // The page is told the plan is approved; the engine knows better.
    GoalShowRead show = frame.page.show;
    show.revision = 1;
    frame.page.show = show;
    frame.page.RunHandedStep();
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running, kGoalActionWaitMs);
    QCOMPARE(frame.page.answer, QStringLiteral("hold-a-shelf has no approved revision to run"));
    QVERIFY(frame.page.answerWarns);
    QCOMPARE(frame.history.acts.size(), 1);
  }

  void ARefusedSentenceVerbRecordsNothing() {
    GoalActionFrame frame;
    frame.Approved();
    const qsizetype acts = frame.history.acts.size();
    frame.page.Pick(QStringLiteral("base"), QStringLiteral("oak"));
    QCOMPARE(frame.page.runningLabel, QStringLiteral("pick"));
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running, kGoalActionWaitMs);
    QCOMPARE(frame.page.answer, QStringLiteral("base is no pick row; there is nothing to pick"));
    QVERIFY(frame.page.answerWarns);
    QCOMPARE(frame.history.acts.size(), acts);

    frame.page.PressRecorded(QStringLiteral("finish"), QStringLiteral("  "));
    QCOMPARE(frame.page.runningLabel, QStringLiteral("done finish"));
    QTRY_VERIFY_WITH_TIMEOUT(!frame.page.running, kGoalActionWaitMs);
    QCOMPARE(frame.page.answer, QStringLiteral("recorded finish as done"));
    QCOMPARE(GoalActionActs(frame.history).last(),
             QStringLiteral("Press finish | finish: done | The completed action was saved in the plan history."));
  }
};

KESK_TEST(GoalActionsTest)
#include "GoalActionsTest.moc"
