/*
 * Runs GoalPage against goal folders in temporary projects and against engine answers set through
 * KESK_STANDIN_RUN_ variables. SetProject finds the goals, opens the one whose log changed last
 * and asks the engine to show it; the answer arrives later through the event loop, so the tests
 * wait with QTRY macros or a signal spy. The counters diskReads and showAsks tell how often the
 * page went back to its sources. Env objects have to be alive when the page asks, because that is
 * when the engine is started. The last tests cover the clock, the strip word, scrolling and focus
 * with reads made by hand.
 */
#include "KeskTest.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

#include "GoalPageTestKit.h"
#include "engine/Engine.h"
#include "goals/GoalPage.h"

using GoalPageKit::Approved;
using GoalPageKit::Row;
using GoalPageKit::SaidOf;
using GoalPageKit::TipOf;

namespace {

// A goal folder with its goal.json and a log last written `age` seconds ago.
void GoalPageMakeGoal(const QString& project, const QString& id, int age) {
  const QDir goal(QDir(project).filePath(QStringLiteral("goals/") + id));
  // A failing QVERIFY returns from this helper only. The failure is recorded, but the calling test
  // carries on with an unfinished goal.
  QVERIFY(QDir().mkpath(goal.path()));
  QFile intent(goal.filePath(QStringLiteral("goal.json")));
  QVERIFY(intent.open(QIODevice::WriteOnly));
  intent.write(R"({"intent": "a bracket"})");
  intent.close();
  QFile log(goal.filePath(QStringLiteral("events.jsonl")));
  QVERIFY(log.open(QIODevice::WriteOnly));
  log.close();
  // The log is closed and opened again before its time is set: setFileTime needs an open file, and
  // no write may follow that would move the time. ReadWrite keeps the content, where WriteOnly
  // would truncate it.
  QVERIFY(log.open(QIODevice::ReadWrite));
  QVERIFY(log.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
}

}  // namespace

class GoalPageTest : public QObject {
  Q_OBJECT

 private slots:
  // Two separate reasons for an empty page: no project is open, or the project holds no goal. The
  // chooser's tooltip has its own wording for each.
  void NothingToShowSaysWhy() {
    GoalPage page(nullptr);
    page.SetProject(QString());
    QCOMPARE(SaidOf(page, QStringLiteral("nothing")), QStringList{QStringLiteral("nothing\tno plan open")});
    QCOMPARE(TipOf(page, QStringLiteral("GoalNothing")),
             QStringLiteral("Open a project first. Plans are saved in it."));
    QVERIFY(!page.chooser->isEnabled());
    QCOMPARE(TipOf(page, QStringLiteral("GoalChooserBox")), QStringLiteral("no project is open"));

    QTemporaryDir dir;
    const QString project = QDir(dir.path()).filePath(QStringLiteral("shelf"));
    // A folder under goals/ counts as a goal only with a goal.json in it. This one has none, so
    // the project reads as empty although goals/ exists.
    QVERIFY(QDir().mkpath(project + QStringLiteral("/goals/not a goal")));
    page.SetProject(project);
    QCOMPARE(TipOf(page, QStringLiteral("GoalNothing")),
             QStringLiteral("nothing to show: shelf holds no goals/ directory with a goal.json in it"));
    QCOMPARE(TipOf(page, QStringLiteral("GoalChooserBox")), QStringLiteral("shelf holds no goal"));
    QCOMPARE(page.StripWord(), QStringLiteral("Plan  none"));
  }

  void OpensTheGoalChangedLastAndTheOneChosen() {
    QTemporaryDir dir;
    // The ages are put on the logs. 600 s against 10 s leaves a gap far above the precision of
    // file times.
    GoalPageMakeGoal(dir.path(), QStringLiteral("older"), 600);
    GoalPageMakeGoal(dir.path(), QStringLiteral("newer"), 10);
    GoalPage page(nullptr);
    page.SetProject(dir.path());
    QCOMPARE(page.goalId, QStringLiteral("newer"));
    QCOMPARE(page.chooser->count(), 2);
    // The chooser lists the newest goal first, so index 1 is the older one.
    QCOMPARE(page.chooser->itemText(1), QStringLiteral("older"));
    QCOMPARE(page.disk.intent, QStringLiteral("a bracket"));
    // The arguments name the project's directory, not the goal's folder.
    QCOMPARE(page.Dir(), (QStringList{QStringLiteral("--dir"), dir.path()}));
    // Filling the chooser opened nothing by itself; choosing does.
    QCOMPARE(page.diskReads, 1);
    // Qt sends activated when a user chooses an item, not when code fills the box. Emitting it by
    // hand acts as that choice.
    page.chooser->activated(1);
    QCOMPARE(page.goalId, QStringLiteral("older"));
    QCOMPARE(page.diskReads, 2);
  }

  // Several writes close together must lead to one re-read and one question to the engine, not one
  // for each write.
  void BurstOfWritesGivesOneReRead() {
    QTemporaryDir dir;
    GoalPageMakeGoal(dir.path(), QStringLiteral("g1"), 10);
    GoalPage page(nullptr);
    page.SetProject(dir.path());
    // The counts are taken after SetProject, so the first read and ask are left out of the
    // comparison.
    const int reads = page.diskReads;
    const int asks = page.showAsks;
    QFile log(QDir(dir.path()).filePath(QStringLiteral("goals/g1/events.jsonl")));
    for (int i = 0; i < 5; ++i) {
      QVERIFY(log.open(QIODevice::Append));
      log.write("{}\n");
      log.close();
      // Events are handled between the writes, so the change notices can arrive one at a time
      // instead of all at the end.
      QCoreApplication::processEvents();
    }
    QTRY_COMPARE(page.diskReads, reads + 1);
    QCOMPARE(page.showAsks, asks + 1);
    // With the settle timer at rest no second re-read is pending, which the count alone would not
    // show.
    QVERIFY(!page.settle.isActive());

    // While a run of the page is under way, a change is left to the run's own answer.
    page.running = true;
    QVERIFY(log.open(QIODevice::Append));
    log.write("{}\n");
    log.close();
    // Waits for the timer to start before waiting for it to stop. Without this step the next line
    // could pass at once, before the change was noticed at all.
    QTRY_VERIFY(page.settle.isActive());
    QTRY_VERIFY(!page.settle.isActive());
    // The timer ran out and still nothing was read, because running was set.
    QCOMPARE(page.diskReads, reads + 1);
  }

  // A watch tied to the old file would go quiet once another file takes over its path, so the page
  // has to notice the swap and go on watching the path.
  void ALogReplacedByRenameIsStillWatched() {
    QTemporaryDir dir;
    GoalPageMakeGoal(dir.path(), QStringLiteral("g1"), 10);
    GoalPage page(nullptr);
    page.SetProject(dir.path());
    const int reads = page.diskReads;
    const QString log = QDir(dir.path()).filePath(QStringLiteral("goals/g1/events.jsonl"));
    // The engine writes a whole new log beside the old one and renames it over.
    QFile next(log + QStringLiteral(".new"));
    QVERIFY(next.open(QIODevice::WriteOnly));
    next.write("{}\n");
    next.close();
    // std::rename puts the new file over the existing one, whereas QFile::rename refuses when the
    // target exists.
    QCOMPARE(std::rename(QFile::encodeName(next.fileName()).constData(), QFile::encodeName(log).constData()), 0);
    QTRY_COMPARE(page.diskReads, reads + 1);
    // The file now in its place is watched too.
    QFile appended(log);
    QVERIFY(appended.open(QIODevice::Append));
    appended.write("{}\n");
    appended.close();
    // This second count is the real proof: the append touches only the file that came in by the
    // rename.
    QTRY_COMPARE(page.diskReads, reads + 2);
  }

  // Two questions about the same goal overlap and the first is answered last. The goal id matches
  // in both, so the id can't tell them apart; the page has to know which ask is the latest.
  void AnOlderShowThatAnswersLastIsDropped() {
    QTemporaryDir dir;
    GoalPageMakeGoal(dir.path(), QStringLiteral("g1"), 10);
    GoalPage page(nullptr);
    {
      // The braces end both Env objects before the second ask, which must not sleep. The first
      // engine run was started inside them and answers after 1.5 s.
      const KeskTest::Env late("KESK_STANDIN_RUN_SLEEP_MS", "1500");
      const KeskTest::Env older("KESK_STANDIN_RUN_STDOUT", R"({"id": "g1", "planned": {"intent": "older"}, "chain": {"ok": true}})");
      page.SetProject(dir.path());
    }
    {
      const KeskTest::Env newer("KESK_STANDIN_RUN_STDOUT", R"({"id": "g1", "planned": {"intent": "newer"}, "chain": {"ok": true}})");
      page.OpenGoal(QStringLiteral("g1"));
    }
    QTRY_COMPARE(page.show.intent, QStringLiteral("newer"));
    // The newer answer is already on the page here. Waiting until no engine run is left makes sure
    // that the late one has finished as well; otherwise the last check could pass too early.
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(page.show.intent, QStringLiteral("newer"));
  }

  // Each line gives the engine's output, error text and exit code, with the full list of lines the
  // page must end up with.
  void ShowAnswerIsReadOrRefused_data() {
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QByteArray>("exit");
    QTest::addColumn<QStringList>("said");
    // Exit code 2 with readable JSON still counts as an answer. The key x, which the page doesn't
    // know, is named on the "not shown" line instead of being dropped silently.
    QTest::newRow("exit 2, readable")
        << QByteArray(R"({"id": "g1", "chain": {"ok": true, "events": 2}, "x": 1})") << QByteArray()
        << QByteArray("2") << QStringList{"goal\t",
                                          "meta\t",
                                          "by\tby ",
                                          "meta\t",
                                          "chain\tlog  2 events  intact",
                                          "unshown\tnot shown  x"};
    // Exit code 1 is a refusal, and the engine's error text becomes the sentence shown.
    QTest::newRow("exit 1") << QByteArray() << QByteArray("no such goal") << QByteArray("1")
                            << QStringList{"Plan", "nothing\trefused", "said\tno such goal"};
    // Exit code 0 and valid JSON are not enough: without a chain the answer is rejected as
    // incomplete.
    QTest::newRow("incomplete") << QByteArray(R"({"id": "g1"})") << QByteArray() << QByteArray("0")
                                << QStringList{"Plan", "nothing\tunreadable",
                                               "said\tThe engine returned an incomplete plan history."};
  }
  void ShowAnswerIsReadOrRefused() {
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, exit);
    QFETCH(QStringList, said);
    QTemporaryDir dir;
    GoalPageMakeGoal(dir.path(), QStringLiteral("g1"), 10);
    const KeskTest::Env stdoutText("KESK_STANDIN_RUN_STDOUT", out);
    const KeskTest::Env stderrText("KESK_STANDIN_RUN_STDERR", err);
    const KeskTest::Env exitCode("KESK_STANDIN_RUN_EXIT", exit);
    GoalPage page(nullptr);
    QSignalSpy changed(&page, &GoalPage::Changed);
    page.SetProject(dir.path());
    // Straight after SetProject the page already says that it is asking, since no answer can be
    // handled before the event loop runs.
    QCOMPARE(page.Said(), (QStringList{QStringLiteral("Plan"), QStringLiteral("nothing\tstate"),
                                       QStringLiteral("said\tasking")}));
    // wait() returns on the next Changed, not on one counted earlier. The long limit only matters
    // when no answer comes.
    QVERIFY(changed.wait(120000));
    QTRY_COMPARE(page.Said(), said);
  }

  void NotJsonIsUnreadableInRed() {
    QTemporaryDir dir;
    GoalPageMakeGoal(dir.path(), QStringLiteral("g1"), 10);
    const KeskTest::Env stdoutText("KESK_STANDIN_RUN_STDOUT", "plain words");
    GoalPage page(nullptr);
    page.SetProject(dir.path());
    // Text that isn't JSON gets a state of its own, drawn in red; the comparison waits for it
    // because the answer comes in later.
    QTRY_COMPARE_WITH_TIMEOUT(page.nothingState, 3, 30000);
    QCOMPARE(GoalPageKit::CellOf(page, QStringLiteral("GoalNothingState"))
                 ->styleSheet()
                 .contains(QLatin1String("#ef3535")),
             true);
    QVERIFY(!page.nothingWhy.isEmpty());
  }

  // The engine is asked about g1, but the page moves on to the goal "bracket" before the answer is
  // in. The answer must neither replace the read nor send Changed.
  void AReplyForAnotherGoalIsDropped() {
    QTemporaryDir dir;
    GoalPageMakeGoal(dir.path(), QStringLiteral("g1"), 10);
    const KeskTest::Env stdoutText("KESK_STANDIN_RUN_STDOUT", R"({"id": "g1", "chain": {"ok": true}})");
    GoalPage page(nullptr);
    page.SetProject(dir.path());
    // Another goal is shown before the answer about g1 comes.
    page.ShowRead(Approved({Row(1, "a", "done")}));
    // The spy is made after ShowRead, so any signal from that call is not counted.
    QSignalSpy changed(&page, &GoalPage::Changed);
    QTRY_COMPARE_WITH_TIMEOUT(Engine::VerbsRunning(), 0, 30000);
    // Gives an answer that is still queued the chance to be delivered, so that a count of 0 means
    // it was dropped and not merely late.
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(page.show.id, QStringLiteral("bracket"));
  }

  // Seconds are cut, not rounded, and minutes never turn into hours: 3723000 ms is 3723 s, which
  // is 62 minutes and 3 seconds, so 62:03.
  void ClockText_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("5 s") << qint64(5000) << "0:05";
    QTest::newRow("just short of a minute") << qint64(59999) << "0:59";
    QTest::newRow("a minute") << qint64(60000) << "1:00";
    QTest::newRow("75 s") << qint64(75000) << "1:15";
    QTest::newRow("an hour") << qint64(3600000) << "60:00";
    QTest::newRow("1 h 2 min 3 s") << qint64(3723000) << "62:03";
  }
  void ClockText() {
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(GoalPage::Clock(ms), text);
  }

  // With no start set the result is 0, and a start 60 s in the future also gives 0 instead of a
  // negative time. For a start 30 s ago, up to 10 s of delay is allowed for.
  void RunningMsCountsFromTheEnginesStart() {
    GoalPage page(nullptr);
    QCOMPARE(page.RunningMs(), 0);
    page.runningSince = QDateTime::currentDateTimeUtc().addSecs(60).toString(Qt::ISODateWithMs);
    QCOMPARE(page.RunningMs(), 0);
    page.runningSince = QDateTime::currentDateTimeUtc().addSecs(-30).toString(Qt::ISODateWithMs);
    QVERIFY(page.RunningMs() >= 30000 && page.RunningMs() < 40000);
  }

  // Only rows in state "done" count, against all rows of the plan: a and c out of five.
  void StripWordCountsDoneRows() {
    GoalPage page(nullptr);
    QCOMPARE(page.StripWord(), QStringLiteral("Plan  none"));
    page.ShowRead(Approved({Row(1, "a", "done"), Row(2, "b", "ready"), Row(3, "c", "done"),
                            Row(4, "d", "failed"), Row(5, "e", "ready")}));
    QCOMPARE(page.StripWord(), QStringLiteral("Plan  2 / 5"));
  }

  void SelectScrollsTheRowToTheTop() {
    QList<GoalRowRead> rows;
    // Sixty rows leave enough below r50 for the scroll bar to bring that row to the top of a page
    // 400 pixels high.
    for (int i = 1; i <= 60; ++i) rows.append(Row(i, QStringLiteral("r%1").arg(i), QStringLiteral("ready")));
    GoalPage page(nullptr);
    page.resize(316, 400);
    // GoalPage has a member called show that hides the function of that name, so QWidget's is
    // called with its class name.
    page.QWidget::show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.ShowRead(Approved(rows));
    QSignalSpy changed(&page, &GoalPage::Changed);
    page.Select(QStringLiteral("r50"));
    QCOMPARE(changed.count(), 1);
    // The row is looked up after Select, so it is the widget now on the page, and its y is
    // measured inside rowsWidget, the scrolled content.
    QWidget* row = page.rowsWidget->findChild<QWidget*>(QStringLiteral("GoalRow_r50"));
    QVERIFY(row);
    // The row stops 6 pixels below the top edge. QTRY allows for a scroll that happens only after
    // layout.
    QTRY_COMPARE(page.scroll->verticalScrollBar()->value(), row->y() - 6);

    page.scroll->verticalScrollBar()->setValue(0);
    // Clearing the selection must not move the view, so the bar stays where the line above put it.
    page.Select(QString());
    QCoreApplication::processEvents();
    QCOMPARE(page.scroll->verticalScrollBar()->value(), 0);
    QCOMPARE(page.selectedRow, QString());
  }

  void FocusControlReachesALine() {
    GoalPage page(nullptr);
    page.QWidget::show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.ShowRead(Approved({Row(1, "a", "done")}));
    QString why;
    // For an unknown name the call returns false and writes the reason, with that name in it, into
    // `why`.
    QVERIFY(!page.FocusControl(QStringLiteral("GoalNoSuch"), why));
    QCOMPARE(why, QStringLiteral("there is no row called GoalNoSuch on the plan page"));
  }
};

KESK_TEST(GoalPageTest)
#include "GoalPageTest.moc"
