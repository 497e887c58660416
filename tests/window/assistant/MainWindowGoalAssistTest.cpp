/*
 * Checks the traffic between the Assist page and the plan page of one MainWindow. A plan asked on
 * the first runs on the second, and its outcome returns as tab-separated lines in the Asks column
 * and as text on the info line. Each test builds its own window and calls NobodyIsHere before it
 * touches a page, then drives the pages by clicks, direct calls or signals emitted by hand. The
 * two tests that wait for PlanAnswered attach their spy before asking, because a spy records only
 * what is emitted after it is made.
 */
#include "KeskTest.h"
#include "common/Sentences.h"

#include "assist/AsksColumn.h"
#include "assist/AssistPage.h"
#include "commands/Feedback.h"
#include "engine/EngineInternal.h"
#include "goals/GoalPage.h"
#include "goals/PlanDock.h"
#include "settings/PreferencesWindow.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/assistant/PlanFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The heads passed in end with a tab, so "plan\t" matches that whole first field and not a longer
// word starting the same way. Callers compare the whole returned list, which also proves that
// there is exactly one such line.
QStringList GoalAssistLines(const AssistPage* page, const QString& head) {
  QStringList found;
  for (const QString& line : page->Asks()->Lines())
    if (line.startsWith(head)) found << line;
  return found;
}

}  // namespace

class MainWindowGoalAssistTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and again before each data row, so the program
  // folder is set before any window is built.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // Asking for a plan on the Assist page unfolds the plan dock, says "planning" and runs
  // the plan; the answer shows on both pages and on the info line.
  void aPlanAskedOnTheAssistPageRunsOnThePlanPage() {
    // Declared before the window, so it is destroyed after it: the folder outlives everything in
    // the window that may still use it.
    QTemporaryDir dir;
    MainWindow w;
    w.NobodyIsHere();
    w.projectRoot = dir.path();
    // Setting projectRoot alone tells nobody; this call carries the new root to the plan page. The
    // Assist page is given the same folder separately, by Read.
    w.project().NoteProjectState();
    AssistPage* assist = w.projectLife().TheAssistPage();
    QVERIFY(assist);
    assist->Read(dir.path());
    GoalPage* page = w.plans().planDock->page;
    QSignalSpy answered(page, &GoalPage::PlanAnswered);

    assist->Prefill(QStringLiteral("a wall shelf"));
    assist->findChild<QPushButton*>("AssistPlanThis")->click();
    QVERIFY(!w.plans().planDock->isHidden());
    QVERIFY(!w.plans().planDock->Collapsed());
    // Checked before the event loop runs again. The wait below succeeds only on an emission that
    // comes after it starts, so at this point the plan is still unanswered.
    QCOMPARE(w.voice().infoLine->text(), QStringLiteral("Planning"));
    QVERIFY(answered.wait(120000));
    // Argument 0 says whether the plan succeeded and argument 1 is its sentence, printed here as
    // the reason if the test fails.
    QVERIFY2(answered.at(0).at(0).toBool(), qPrintable(answered.at(0).at(1).toString()));
    const QString id = page->goalId;
    QVERIFY(!id.isEmpty());
    QCOMPARE(w.voice().infoLine->text(), QStringLiteral("Proposal written for %1").arg(id));
    QVERIFY(!assist->PlanAsking());
    // The plan line the engine wrote stands on the Assist page with the plan page's read
    // of the goal.
    QTRY_COMPARE(GoalAssistLines(assist, "plan\t"), QStringList{"plan\t1\t" + id + "\tstand-in\tproposed"});
    QCOMPARE(GoalAssistLines(assist, "question\t"), QStringList{"question\t1\tplan\ta wall shelf"});

    // The plan block's door opens the goal on the plan page, unfolded.
    w.plans().planDock->SetCollapsed(true);
    // Together with the fold above, this clears what the finished plan left behind. Without it
    // goalId would still equal id, and the last check would pass even if OpenPlan did nothing.
    page->OpenGoal(QString());
    emit assist->Asks()->OpenPlan(id);
    QVERIFY(!w.plans().planDock->Collapsed());
    QCOMPARE(page->goalId, id);
  }

  void aFailedPlanIsAWarningAndARefusalOnTheAssistPage() {
    QTemporaryDir dir;
    MainWindow w;
    w.NobodyIsHere();
    AssistPage* assist = w.projectLife().TheAssistPage();
    // The plan page's project is gone by the time the plan runs.
    const QString gone = dir.filePath(QStringLiteral("gone"));
    // The folder is named below the temporary one but never created. Both pages are pointed at it
    // directly, without going through the window's projectRoot.
    w.plans().planDock->page->SetProject(gone);
    assist->Read(gone);
    QSignalSpy answered(w.plans().planDock->page, &GoalPage::PlanAnswered);
    assist->AskPlan(QStringLiteral("a hinge"));
    QVERIFY(answered.wait(120000));
    QCOMPARE(answered.at(0).at(0).toBool(), false);
    const QString sentence = answered.at(0).at(1).toString();
    // The info line takes only the first line of the answer: from "A\nB" section gives "A". The
    // refusal line checked below keeps the whole sentence.
    QCOMPARE(w.voice().infoLine->text(), Sentences::StandingAlone(sentence.section(u'\n', 0, 0)));
    QCOMPARE(Feedback::For(&w)->entries.last().level, Feedback::Warning);
    QCOMPARE(GoalAssistLines(assist, "refusal\t"), QStringList{"refusal\t1\t" + sentence});
  }

  // A plan the plan page does not start still ends the Assist page's request.
  void aPlanThePlanPageCannotStartIsAnsweredAtOnce_data() {
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("said");
    // The word "step" in this sentence is the runningLabel the test sets on the page.
    QTest::newRow("busy") << true << "The plan page is still running step; ask for the plan again when it ends.";
    QTest::newRow("no project there") << false << "Open a project first. Plans are saved in it.";
  }
  void aPlanThePlanPageCannotStartIsAnsweredAtOnce() {
    QFETCH(bool, busy);
    QFETCH(QString, said);
    QTemporaryDir dir;
    MainWindow w;
    w.NobodyIsHere();
    GoalPage* page = w.plans().planDock->page;
    // In the second row the plan page has no project while the Assist page still reads a folder,
    // so the refusal must come from the plan page.
    page->SetProject(busy ? dir.path() : QString());
    page->running = busy;
    page->runningLabel = QStringLiteral("step");
    AssistPage* assist = w.projectLife().TheAssistPage();
    assist->Read(dir.path());
    assist->AskPlan(QStringLiteral("a hinge"));
    // There is no wait between the request and these checks, so they hold only if the refusal
    // arrives within the AskPlan call itself.
    QVERIFY(!assist->PlanAsking());
    QCOMPARE(w.voice().infoLine->text(), said);
    QCOMPARE(GoalAssistLines(assist, "refusal\t"), QStringList{"refusal\t1\t" + said});
    // No real run stands behind the flag set above, so it is taken back before the window is
    // destroyed.
    page->running = false;
  }

  void theAssistPagesEditsMarkTheProjectModified() {
    MainWindow w;
    w.NobodyIsHere();
    QVERIFY(!w.project().unsaved);
    emit w.projectLife().TheAssistPage()->StateEdited();
    QVERIFY(w.project().unsaved);
    QVERIFY(w.isWindowModified());
  }

  void answeringAGoalsAsksLeadsToTheAssistPage() {
    QTemporaryDir dir;
    MainWindow w;
    w.NobodyIsHere();
    AssistPage* assist = w.projectLife().TheAssistPage();
    assist->Read(dir.path());
    emit w.plans().planDock->page->AnswerAsksWanted(QStringLiteral("shelf"));
    // The window is never shown, so the change of workspace is read as pending.
    QCOMPARE(w.workspacesSide().pendingWorkspace, QStringLiteral("Assist"));
    // The goal was asked of the engine, which has no such goal.
    QTRY_COMPARE(assist->Asks()->goalRefusals.contains(QStringLiteral("shelf")), true);
  }

  void thePlanPagesReadOfAGoalReachesTheAssistPage() {
    MainWindow w;
    w.NobodyIsHere();
    GoalPage* page = w.plans().planDock->page;
    GoalShowRead read;
    read.id = QStringLiteral("bracket");
    read.chainOk = true;
    // Proposal and revision get different numbers, so a mix-up of the two would show in the final
    // check for 2.
    read.proposal = 1;
    read.revision = 2;
    read.hasPlan = true;
    page->ShowRead(read);
    QCOMPARE(page->goalId, QStringLiteral("bracket"));
    QCOMPARE(w.projectLife().TheAssistPage()->Asks()->goalShows.value(QStringLiteral("bracket")).revision, 2);
  }

  void theModelsEntryOpensTheAiModels() {
    MainWindow w;
    w.NobodyIsHere();
    // Establishes that no such window exists yet, so the one found below was opened by the signal.
    QVERIFY(!w.findChild<PreferencesWindow*>());
    emit w.projectLife().TheAssistPage()->ModelsWanted();
    QPointer<PreferencesWindow> preferences = w.findChild<PreferencesWindow*>();
    QVERIFY(preferences);
    // Deleting a child removes it from its parent's list, so the main window does not delete it a
    // second time.
    delete preferences;
  }
};

KESK_GL_TEST(MainWindowGoalAssistTest)
#include "MainWindowGoalAssistTest.moc"
