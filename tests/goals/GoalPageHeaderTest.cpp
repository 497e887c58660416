/*
 * Checks the part of a GoalPage above its rows: revision and proposal, counts, log chain,
 * variants, questions, checks and the last answer. Each test hands a made-up read to ShowRead and
 * looks at the result from two sides, the tab-parted lines of Said and the tips and texts of
 * widgets found by object name. Some tests call ShowRead again on the same page, where the new
 * read has to replace what the old one showed.
 */
#include "KeskTest.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "GoalPageTestKit.h"
#include "goals/GoalPage.h"

using GoalPageKit::Approved;
using GoalPageKit::CellOf;
using GoalPageKit::Row;
using GoalPageKit::SaidOf;
using GoalPageKit::TipOf;

class GoalPageHeaderTest : public QObject {
  Q_OBJECT

 private slots:
  void MetaLineSaysRevisionAndProposal_data() {
    QTest::addColumn<int>("revision");
    QTest::addColumn<int>("proposal");
    QTest::addColumn<bool>("folderRead");
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("reason");
    // Equal numbers mean no proposal waits, so the line stops at "rev 3". The tip draws on the
    // folder's revisions; with the folder unread it has none and speaks of the proposal alone.
    QTest::newRow("rev 3, nothing pending") << 3 << 3 << false << "rev 3"
                                            << "proposal 3 is written and nothing is approved";
    // Proposal 4 is newer than the approved revision and is added to the line. The tip now quotes
    // the text and the author of revision 3 from the folder.
    QTest::newRow("rev 3, proposal 4 pending") << 3 << 4 << true << "rev 3  proposal 4  proposed"
                                               << "rev 3: tighter, by person";
    QTest::newRow("nothing approved") << -1 << 1 << false << "proposal 1  proposed"
                                      << "proposal 1 is written and nothing is approved";
  }
  void MetaLineSaysRevisionAndProposal() {
    QFETCH(int, revision);
    QFETCH(int, proposal);
    QFETCH(bool, folderRead);
    QFETCH(QString, meta);
    QFETCH(QString, reason);
    GoalShowRead read = Approved({});
    read.revision = revision;
    read.proposal = proposal;
    GoalOnDisk disk;
    if (folderRead) {
      disk.dir = QStringLiteral("/p/goals/bracket");
      disk.latestProposal = 4;
      // Numbers 1 and 3 in a list of two: the tip must find its revision by number, since 3 is no
      // position in this list.
      disk.revisions = {{1, QStringLiteral("first"), QStringLiteral("person"), 1},
                        {3, QStringLiteral("tighter"), QStringLiteral("person"), 3}};
    }
    GoalPage page(nullptr);
    page.ShowRead(read, disk);
    // Counts and checks also come as "meta" lines, so only the first one is the revision line.
    QCOMPARE(SaidOf(page, QStringLiteral("meta")).first(), QStringLiteral("meta\t%1").arg(meta));
    QCOMPARE(TipOf(page, QStringLiteral("GoalMeta")), reason);
  }

  void HeaderLinesInOrder() {
    // The state "odd" is left out of the counts: 2 done, 1 ready and 1 failed make 4, while the
    // tip still says 5 rows.
    GoalShowRead read = Approved({Row(1, "a", "done"), Row(2, "b", "done"), Row(3, "c", "ready"),
                                  Row(4, "d", "failed"), Row(5, "e", "odd")});
    // The second text becomes the variant's tip and the third its "said" line. "milled" has
    // neither and gets no line among those compared below.
    read.variants = {
        {QStringLiteral("cast"), QStringLiteral("too heavy"), QStringLiteral("cast parts need a mould")},
        {QStringLiteral("milled"), QString(), QString()}};
    GoalPage page(nullptr);
    page.ShowRead(read);
    // The spaces at both ends are trimmed before the answer is shown.
    page.ShowAnswer(QStringLiteral("  approved as rev 1 "), false);
    QCOMPARE(
        page.Said().mid(0, 10),
        (QStringList{
            QStringLiteral("goal\ta bracket that holds 20 kg"), QStringLiteral("meta\trev 1"),
            QStringLiteral("by\tby person"), QStringLiteral("meta\t2 done  1 ready  1 failed"),
            QStringLiteral("chain\tlog  3 events  intact"), QStringLiteral("variant\tvariant cast  refused"),
            QStringLiteral("said\tcast parts need a mould"), QStringLiteral("answer\tapproved as rev 1"),
            QStringLiteral("row\t01\ta\tbuild\tdone"), QStringLiteral("row\t02\tb\tbuild\tdone")}));
    // The counts are rich text, which folds plain spaces together, so the gaps are written as
    // &nbsp;. The failed number has a colour of its own.
    QCOMPARE(CellOf(page, QStringLiteral("GoalCounts"))->text(),
             QStringLiteral(
                 "<span style='color:#c0c0c0'>2</span> done&nbsp;&nbsp;<span style='color:#c0c0c0'>1</span> "
                 "ready&nbsp;&nbsp;<span style='color:#ef3535'>1</span> failed"));
    QCOMPARE(TipOf(page, QStringLiteral("GoalCounts")),
             QStringLiteral("5 rows, each state as goal show worked it out"));
    QCOMPARE(TipOf(page, QStringLiteral("GoalVariant_cast")), QStringLiteral("too heavy"));
    QCOMPARE(page.Said().last(), QStringLiteral("unshown\tnot shown  nothing"));
  }

  void ChainLineTrustsTheWindowsOwnReading() {
    GoalShowRead read = Approved({});
    GoalOnDisk disk;
    disk.dir = QStringLiteral("/p/goals/bracket");
    disk.chain.ok = false;
    // The folder's reading names the broken line itself, so 4 is shown as it is, even though the
    // engine calls the log whole.
    disk.chain.brokenAt = 4;
    GoalPage page(nullptr);
    page.ShowRead(read, disk);
    QVERIFY(SaidOf(page, QStringLiteral("chain")) ==
            QStringList{QStringLiteral("chain\tchain broken at event 4")});
    QCOMPARE(TipOf(page, QStringLiteral("GoalChain")),
             QStringLiteral(
                 "goals/bracket/events.jsonl: line 4 does not follow from the line before it (goal show "
                 "says chain ok true, this window's own reading says false); every Run, Approve, Edit and "
                 "Revert is greyed until the log is whole"));
    // Without a folder read, the place is worked out from the engine's count of events: the break
    // comes just after the last good one, so 3 events give event 4, and the 7 set below give event
    // 8.
    read.chainOk = false;
    page.ShowRead(read);
    QCOMPARE(SaidOf(page, QStringLiteral("chain")),
             QStringList{QStringLiteral("chain\tchain broken at event 4")});
    read.chainEvents = 7;
    page.ShowRead(read);
    QCOMPARE(SaidOf(page, QStringLiteral("chain")),
             QStringList{QStringLiteral("chain\tchain broken at event 8")});
  }

  void QuestionsStripOffersAnAnswer() {
    GoalShowRead read = Approved({});
    // This question belongs to a row and a field, so the tip names it "r1.width" and not by its
    // wording.
    read.questions = {
        {QStringLiteral("r1"), QStringLiteral("width"), QStringLiteral("how wide?"), QString()}};
    GoalPage page(nullptr);
    page.ShowRead(read);
    QCOMPARE(SaidOf(page, QStringLiteral("ask")), QStringList{QStringLiteral("ask\t1 asks\tAnswer...")});
    QCOMPARE(TipOf(page, QStringLiteral("GoalAsks")), QStringLiteral("r1.width"));
    QCOMPARE(page.findChild<QWidget*>(QStringLiteral("GoalAsks"))->findChild<QLabel*>()->text(),
             QStringLiteral("1 ask"));
    // The page only passes on the goal's id; the answering is left to whoever listens.
    QSignalSpy wanted(&page, &GoalPage::AnswerAsksWanted);
    page.findChild<QWidget*>(QStringLiteral("GoalAsks"))->findChild<QPushButton*>()->click();
    QCOMPARE(wanted.count(), 1);
    QCOMPARE(wanted.at(0).at(0).toString(), QStringLiteral("bracket"));

    // A question without a row or field is shown by its text. It adds to the same count, which
    // makes 2.
    read.questionTexts = {QStringLiteral("which material?")};
    page.ShowRead(read);
    QCOMPARE(page.findChild<QWidget*>(QStringLiteral("GoalAsks"))->findChild<QLabel*>()->text(),
             QStringLiteral("2 asks"));
    QCOMPARE(TipOf(page, QStringLiteral("GoalAsks")), QStringLiteral("r1.width  which material?"));

    page.ShowRead(Approved({}));
    // findChild also finds hidden children and those still waiting for deleteLater, so the strip
    // must have left the page by the time ShowRead returns.
    QVERIFY(!page.findChild<QWidget*>(QStringLiteral("GoalAsks")));
    QVERIFY(SaidOf(page, QStringLiteral("ask")).isEmpty());
  }

  void CheckSummaryNamesItsSource() {
    GoalCheckRead check;
    GoalCheckResult held;
    held.pass = 1;
    GoalCheckResult failed;
    failed.pass = 0;
    // Held results are counted over all rows: one under a and one under b make 2. The 4 unanswered
    // have no result in this list and come from the field alone.
    check.results = {{QStringLiteral("a"), {held, failed}}, {QStringLiteral("b"), {held}}};
    check.failed = 1;
    check.unanswered = 4;
    check.extra = {QStringLiteral("zeta"), QStringLiteral("alpha")};
    GoalShowRead read = Approved({});
    // "alpha" is in both the read's and the check's list. The line below shows the two merged,
    // sorted and without the repeat: alpha, cost.tax, zeta.
    read.extra = {QStringLiteral("alpha"), QStringLiteral("cost.tax")};
    GoalPage page(nullptr);
    page.ShowRead(read, GoalOnDisk(), &check);
    QCOMPARE(SaidOf(page, QStringLiteral("meta")).last(),
             QStringLiteral("meta\tchecks  2 held  1 failed  4 not answered"));
    QCOMPARE(TipOf(page, QStringLiteral("GoalCheckSummary")),
             QStringLiteral("The check given to this page."));
    QCOMPARE(SaidOf(page, QStringLiteral("unshown")),
             QStringList{QStringLiteral("unshown\tnot shown  alpha, cost.tax, zeta")});
  }
};

KESK_TEST(GoalPageHeaderTest)
#include "GoalPageHeaderTest.moc"
