/*
 * Checks the six doors of a GoalPage by their text form, where each entry is a label, "able" or
 * "greyed", and a reason, parted by tabs. The table of cases hands a goal read and a folder read
 * to ShowRead and compares the whole list, so a change in one door that should have touched only
 * another fails as well. The tests write the page's fields directly; the doors are compared after
 * a ShowRead, ShowNothing or NoteDoors call that follows those writes.
 */
#include "KeskTest.h"

#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <QtTest>

#include "GoalPageTestKit.h"
#include "goals/GoalPage.h"

using GoalPageKit::Approved;
using GoalPageKit::Row;

namespace {

// The doors in DoorsSaid order: Approve, Run Step, Run to Check, Edit Step, Revert to
// Here, Plan this...
QStringList GoalDoorsOf(const GoalPage& page) {
  return page.DoorsSaid();
}

// Builds a folder read of the goal "bracket". Revisions are numbered in list order and each entry
// of fromProposals names the proposal behind it: proposals 3 with {1, 2} gives rev 1 from proposal
// 1, rev 2 from proposal 2, and a proposal 3 that no revision came from. The cases for an unread
// folder pass a default GoalOnDisk instead.
GoalOnDisk GoalDoorsDisk(int proposals, const QList<int>& fromProposals, bool chainOk = true) {
  GoalOnDisk disk;
  disk.id = QStringLiteral("bracket");
  disk.dir = QStringLiteral("/p/goals/bracket");
  disk.latestProposal = proposals;
  int n = 0;
  for (int from : fromProposals) {
    GoalRevisionOnDisk revision;
    // Counted up before use, so the first revision is 1 and not 0.
    revision.number = ++n;
    revision.fromProposal = from;
    disk.revisions.append(revision);
  }
  disk.chain.ok = chainOk;
  return disk;
}

}  // namespace

// Qt Test runs the private slots by name, and a slot ending in _data fills the table for the slot
// it is named after. Each test makes its own page, so no state passes from one to the next.
class GoalPageDoorsTest : public QObject {
  Q_OBJECT

 private slots:
  void DoorsAreBuiltGreyedWithTheirHandIds() {
    GoalPage page(nullptr);
    QCOMPARE(KeskTest::HandIdOf(page.approveDoor), QStringLiteral("goal.approve"));
    QCOMPARE(page.approveDoor->property("primary").toBool(), true);
    // Only the person may approve, so this door carries a refusal text. Run Step carries none,
    // which the next check holds.
    QCOMPARE(page.approveDoor->property("handRefuse").toString(),
             QStringLiteral("Only you can approve. A model can propose."));
    QVERIFY(page.runStepDoor->property("handRefuse").toString().isEmpty());
    // The object name sits on the button's parent widget and not on the button, so moving the
    // button to another parent breaks this lookup.
    QCOMPARE(page.runToCheckDoor->parentWidget()->objectName(), QStringLiteral("GoalDoor_goal_run_to_check"));
    QCOMPARE(KeskTest::HandIdOf(page.planThisDoor), QStringLiteral("plan.plan-this"));
    // No project, nothing shown: the goal doors say why nothing is shown; Plan this...
    // asks for a project.
    const QString why = GoalPage::WhyNoPlan();
    QCOMPARE(
        GoalDoorsOf(page),
        (QStringList{"Approve\tgreyed\t" + why, "Run Step\tgreyed\t" + why, "Run to Check\tgreyed\t" + why,
                     "Edit Step\tgreyed\t" + why, "Revert to Here\tgreyed\t" + why,
                     "Plan this...\tgreyed\tOpen a project first. Plans are saved in it."}));
    // The page's sentence on why nothing is shown stands in for the no-plan one; a
    // project opens Plan this... with an empty reason.
    page.projectDir = QStringLiteral("/p");
    // projectDir is set before this call, and no NoteDoors follows: the doors must be right once
    // ShowNothing has returned.
    page.ShowNothing(QStringLiteral("the engine is gone"), SheetRows::ReadState::Refused);
    QCOMPARE(GoalDoorsOf(page).at(0), QStringLiteral("Approve\tgreyed\tthe engine is gone"));
    QCOMPARE(GoalDoorsOf(page).at(5), QStringLiteral("Plan this...\table\t"));
  }

  void DoorsFollowThePlan_data() {
    QTest::addColumn<GoalShowRead>("show");
    QTest::addColumn<GoalOnDisk>("disk");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("doors");

    // "base" is done, so "measure" is the next row to run. Neither row has a spec or a check,
    // which is where the reasons on Edit Step and Run to Check below come from.
    const QList<GoalRowRead> two{Row(1, "base", "done"), Row(2, "measure", "ready")};
    GoalShowRead noPlan = Approved(two);
    // The read still holds its two rows, so it is hasPlan that greys the doors here and not an
    // empty row list.
    noPlan.hasPlan = false;
    const QString nothing = QStringLiteral("Nothing is proposed for this plan yet.");
    QTest::newRow("no plan") << noPlan << GoalOnDisk() << QString()
                             << QStringList{
                                    "Approve\tgreyed\t" + nothing,        "Run Step\tgreyed\t" + nothing,
                                    "Run to Check\tgreyed\t" + nothing,   "Edit Step\tgreyed\t" + nothing,
                                    "Revert to Here\tgreyed\t" + nothing, "Plan this...\table\t"};

    const QString damaged = QStringLiteral("The plan log is damaged. Nothing runs until it is repaired.");
    // The engine's read says the log is whole and the folder read says it is not. One bad verdict
    // is enough to grey every door but Plan this...
    QTest::newRow("folder log broken")
        << Approved(two) << GoalDoorsDisk(1, {1}, false) << QString()
        << QStringList{"Approve\tgreyed\t" + damaged,        "Run Step\tgreyed\t" + damaged,
                       "Run to Check\tgreyed\t" + damaged,   "Edit Step\tgreyed\t" + damaged,
                       "Revert to Here\tgreyed\t" + damaged, "Plan this...\table\t"};

    // Without the folder read, the engine's verdict alone counts.
    GoalShowRead showBroken = Approved(two);
    showBroken.chainOk = false;
    QTest::newRow("engine's log broken, folder unread")
        << showBroken << GoalOnDisk() << QString()
        << QStringList{"Approve\tgreyed\t" + damaged,        "Run Step\tgreyed\t" + damaged,
                       "Run to Check\tgreyed\t" + damaged,   "Edit Step\tgreyed\t" + damaged,
                       "Revert to Here\tgreyed\t" + damaged, "Plan this...\table\t"};

    GoalShowRead proposed = Approved(two);
    // A revision of -1 means nothing is approved yet. Proposal 1 then waits, and the Approve label
    // names the revision it would make.
    proposed.revision = -1;
    proposed.proposal = 1;
    QTest::newRow("proposed, folder unread")
        << proposed << GoalOnDisk() << QString()
        << QStringList{
               "Approve rev 1\table\t",
               "Run Step\tgreyed\tproposal 1 is proposed; approve it first",
               "Run to Check\tgreyed\tproposal 1 is proposed; approve it first",
               "Edit Step\tgreyed\tnothing of bracket is approved yet, and an edit makes a revision of an "
               "approved plan",
               "Revert to Here\tgreyed\tnothing of bracket is approved yet, so there is nothing to revert",
               "Plan this...\table\t"};

    GoalShowRead third = Approved(two);
    // The newest revision came from proposal 2, so proposal 3 still waits and Approve opens. The
    // approved rev 2 stays runnable meanwhile: Run Step is able.
    third.proposal = 3;
    third.revision = 2;
    QTest::newRow("proposal 3 waits")
        << third << GoalDoorsDisk(3, {1, 2}) << QString()
        << QStringList{"Approve rev 3\table\t",
                       "Run Step\table\t",
                       "Run to Check\tgreyed\tno row from measure on carries a check",
                       "Edit Step\tgreyed\tselect the row to edit",
                       "Revert to Here\tgreyed\tSelect the row to go back to.",
                       "Plan this...\table\t"};

    // The selected row opens Revert to Here, while Edit Step stays greyed because the row has no
    // spec. With proposal 1 already behind rev 1, Approve has nothing left to take.
    QTest::newRow("newest approved")
        << Approved(two) << GoalDoorsDisk(1, {1}) << QStringLiteral("base")
        << QStringList{"Approve\tgreyed\tproposal 1 is approved, as rev 1",
                       "Run Step\table\t",
                       "Run to Check\tgreyed\tno row from measure on carries a check",
                       "Edit Step\tgreyed\tbase is a row with no spec and carries no values to edit",
                       "Revert to Here\table\t",
                       "Plan this...\table\t"};

    GoalRowRead pick = Row(2, "choose", "pick", "pick");
    // The row's said text is put into the Run Step reason between the row's name and "nothing
    // after it ran". Run to Check stays able in this case.
    pick.said = QStringLiteral("pick the lightest");
    QTest::newRow("waits for a pick")
        << Approved({Row(1, "base", "done"), pick}) << GoalDoorsDisk(1, {1}) << QString()
        << QStringList{
               "Approve\tgreyed\tproposal 1 is approved, as rev 1",
               "Run Step\tgreyed\tchoose is the person's pick: pick the lightest; nothing after it ran",
               "Run to Check\table\t",
               "Edit Step\tgreyed\tselect the row to edit",
               "Revert to Here\tgreyed\tSelect the row to go back to.",
               "Plan this...\table\t"};

    GoalRowRead refused = Row(2, "measure", "refused");
    refused.said = QStringLiteral("no gauge for a 20 kg load");
    // One sentence for two doors: a refused next row stops Run Step and Run to Check alike, unlike
    // the pick above.
    const QString blocked = QStringLiteral("measure is refused: no gauge for a 20 kg load; nothing after it ran");
    QTest::newRow("the next row refused")
        << Approved({Row(1, "base", "done"), refused}) << GoalDoorsDisk(1, {1}) << QString()
        << QStringList{"Approve\tgreyed\tproposal 1 is approved, as rev 1",
                       "Run Step\tgreyed\t" + blocked,
                       "Run to Check\tgreyed\t" + blocked,
                       "Edit Step\tgreyed\tselect the row to edit",
                       "Revert to Here\tgreyed\tSelect the row to go back to.",
                       "Plan this...\table\t"};

    // A next row of this kind renames the second door to Press Step, so its label depends on the
    // row and its place in the list does not. Run to Check sends the person to that door.
    GoalRowRead press = Row(2, "finish", "window", "window");
    press.action = QStringLiteral("sketch.finish");
    QTest::newRow("a press in the window")
        << Approved({Row(1, "base", "done"), press}) << GoalDoorsDisk(1, {1}) << QStringLiteral("finish")
        << QStringList{"Approve\tgreyed\tproposal 1 is approved, as rev 1",
                       "Press Step\table\t",
                       "Run to Check\tgreyed\tfinish is a press in the window; Press Step presses it",
                       "Edit Step\tgreyed\tfinish is a press in the window and carries no values to edit",
                       "Revert to Here\table\t",
                       "Plan this...\table\t"};

    // No next row is left, so Run Step has nothing to run, yet Run to Check stays able.
    QTest::newRow("all done") << Approved({Row(1, "base", "done")}) << GoalDoorsDisk(1, {1}) << QString()
                              << QStringList{"Approve\tgreyed\tproposal 1 is approved, as rev 1",
                                             "Run Step\tgreyed\tevery row of bracket is done",
                                             "Run to Check\table\t",
                                             "Edit Step\tgreyed\tselect the row to edit",
                                             "Revert to Here\tgreyed\tSelect the row to go back to.",
                                             "Plan this...\table\t"};
  }
  void DoorsFollowThePlan() {
    QFETCH(GoalShowRead, show);
    QFETCH(GoalOnDisk, disk);
    QFETCH(QString, selected);
    QFETCH(QStringList, doors);
    GoalPage page(nullptr);
    page.projectDir = QStringLiteral("/p");
    // Written to the field before ShowRead, so the doors are worked out with the selection in
    // place; ShowRead has to keep it.
    page.selectedRow = selected;
    page.ShowRead(show, disk);
    QCOMPARE(GoalDoorsOf(page), doors);
  }

  // While something runs, the reason on each compared door is the running label with its time, and
  // the door that started it also shows a clock in its own label.
  void RunningGreysEveryDoorWithItsClock() {
    GoalPage page(nullptr);
    page.projectDir = QStringLiteral("/p");
    page.ShowRead(Approved({Row(1, "base", "ready")}));
    // With an entry in it, the chooser cannot be disabled merely for being empty when it is
    // checked below.
    page.chooser->addItem(QStringLiteral("bracket"));
    page.running = true;
    page.runningLabel = QStringLiteral("step base");
    page.runningRow = QStringLiteral("base");
    page.runningClock.start();
    // Two times are kept apart here. runningClock starts now and gives the 0:00 in the reasons;
    // runningSince lies 75 seconds back and gives the 1:15 on the Run Step label and in the info
    // line.
    page.runningSince = QDateTime::currentDateTimeUtc().addSecs(-75).toString(Qt::ISODateWithMs);
    page.NoteDoors();
    const QStringList doors = GoalDoorsOf(page);
    QCOMPARE(doors.at(0), QStringLiteral("Approve\tgreyed\trunning step base  0:00"));
    QCOMPARE(doors.at(1), QStringLiteral("Run Step  1:15\tgreyed\trunning step base  0:00"));
    QCOMPARE(doors.at(5), QStringLiteral("Plan this...\tgreyed\trunning step base  0:00"));
    QVERIFY(!page.chooser->isEnabled());
    QVERIFY2(page.InfoLine().startsWith(QStringLiteral("base running 1:15 since ")),
             qPrintable(page.InfoLine()));
    QVERIFY(page.InfoLine().endsWith(QStringLiteral("(%1)").arg(page.runningSince)));

    // The label decides which door carries the clock: "step base" put it on Run Step, "check"
    // moves it to Run to Check. With runningSince empty, that door's time falls back to
    // runningClock and reads 0:00.
    page.runningLabel = QStringLiteral("check");
    page.runningSince.clear();
    page.NoteDoors();
    QCOMPARE(GoalDoorsOf(page).at(2), QStringLiteral("Run to Check  0:00\tgreyed\trunning check  0:00"));
    QCOMPARE(GoalDoorsOf(page).at(1), QStringLiteral("Run Step\tgreyed\trunning check  0:00"));
  }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it; without
// that include the class would not link.
KESK_TEST(GoalPageDoorsTest)
#include "GoalPageDoorsTest.moc"
