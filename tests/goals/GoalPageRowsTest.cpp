/*
 * Feeds hand-built goal reads to a GoalPage through ShowRead and checks what the page draws for
 * each row. The result is read back three ways: as the tab-separated lines of Said(), as tooltips
 * of widgets found by object name, and as label text, sizes or pixels. Object names are built from
 * row ids, as in GoalRow_pad, so the ids given in a test decide which widgets it can look up. Each
 * test makes its own page, so selection and run state never pass from one test to the next. Inside
 * a test the order counts: a read is shown first, then a row is selected, then the lines are
 * compared.
 */
#include "KeskTest.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QtTest>

#include "GoalPageTestKit.h"
#include "goals/GoalPage.h"

using GoalPageKit::Approved;
using GoalPageKit::Row;
using GoalPageKit::SaidOf;
using GoalPageKit::TipOf;

class GoalPageRowsTest : public QObject {
  Q_OBJECT

 private slots:
  // Three rows cover the three fates of a row's sentence: shown on selection (done), shown at once
  // (failed), and dropped because it holds only spaces.
  void RowLineAndSaidFollowTheSelection() {
    GoalPage page(nullptr);
    // Row numbers are padded to at least two digits, so 7 is drawn as 07 while 121 keeps its
    // three.
    GoalRowRead done = Row(7, QStringLiteral("pad"), QStringLiteral("done"));
    done.said = QStringLiteral("built the pad");
    done.hasSaid = true;
    done.note = QStringLiteral("a pad is cheaper than a boss");
    GoalRowRead failed = Row(8, QStringLiteral("hole"), QStringLiteral("failed"));
    failed.said = QStringLiteral("  the drill is too short  ");
    failed.hasSaid = true;
    // Row() sets state and plannedState to "ready"; only state is changed to "failed" below. The
    // row line must therefore follow state, and the missing sentence can only be due to its being
    // blank, since a failed row would otherwise show it.
    GoalRowRead blank = Row(121, QStringLiteral("fillet"), QStringLiteral("ready"));
    blank.said = QStringLiteral("   ");
    blank.hasSaid = true;
    blank.state = QStringLiteral("failed");
    page.ShowRead(Approved({done, failed, blank}));

    QCOMPARE(SaidOf(page, QStringLiteral("row")),
             (QStringList{QStringLiteral("row\t07\tpad\tbuild\tdone"),
                          QStringLiteral("row\t08\thole\tbuild\tfailed"),
                          QStringLiteral("row\t121\tfillet\tbuild\tfailed")}));
    // A failed row shows its sentence trimmed; a done row only while selected; blanks never.
    QCOMPARE(SaidOf(page, QStringLiteral("said")),
             QStringList{QStringLiteral("said\tthe drill is too short")});
    // The argv line belongs to the selected row, and nothing is selected yet.
    QVERIFY(SaidOf(page, QStringLiteral("argv")).isEmpty());
    // findChild returns the first label in the row, which is the cell holding the state glyph and
    // the number.
    auto* glyph = page.findChild<QWidget*>(QStringLiteral("GoalRow_pad"))->findChild<QLabel*>();
    QCOMPARE(glyph->text(), QStringLiteral("\u2713 07"));
    QCOMPARE(page.findChild<QWidget*>(QStringLiteral("GoalRow_fillet"))->findChild<QLabel*>()->text(),
             QStringLiteral("\u25A0 121"));

    auto* button = page.findChild<QAbstractButton*>(QStringLiteral("GoalRow_pad"));
    // click() runs the page's handler before it returns, so the checks below need no waiting.
    button->click();
    QCOMPARE(page.selectedRow, QStringLiteral("pad"));
    // Sentences come in row order, not in the order they became visible: pad is row 7, so its line
    // stands before that of row 8.
    QCOMPARE(
        SaidOf(page, QStringLiteral("said")),
        (QStringList{QStringLiteral("said\tbuilt the pad"), QStringLiteral("said\tthe drill is too short")}));
    QCOMPARE(SaidOf(page, QStringLiteral("note")),
             QStringList{QStringLiteral("note\ta pad is cheaper than a boss")});
    // The line is "kesk" followed by the row's argv joined with spaces; Row() filled argv with
    // cad, build and the row id.
    QCOMPARE(SaidOf(page, QStringLiteral("argv")), QStringList{QStringLiteral("argv\tkesk cad build pad")});
    // The button is looked up again by name instead of through the pointer above, so the check
    // holds even if selecting rebuilt the row's widgets.
    QVERIFY(page.findChild<QAbstractButton*>(QStringLiteral("GoalRow_pad"))->isChecked());

    // Pressing the selected row again selects nothing.
    page.findChild<QAbstractButton*>(QStringLiteral("GoalRow_pad"))->click();
    // A null and an empty QString compare equal, so this accepts either form of "no selection".
    QCOMPARE(page.selectedRow, QString());
    QVERIFY(SaidOf(page, QStringLiteral("argv")).isEmpty());
  }

  // A run under way replaces the state word of its row with a clock. The read still says "ready",
  // so the text can only come from the page's running fields, which are set before ShowRead draws.
  void RunningRowShowsItsClockAndStart() {
    GoalPage page(nullptr);
    page.running = true;
    page.runningLabel = QStringLiteral("step pad");
    // 7400 ms is cut down to whole seconds and gives 0:07. It also leaves 600 ms for the page to
    // draw before the clock would turn to 0:08.
    const QDateTime start = QDateTime::currentDateTimeUtc().addMSecs(-7400);
    // The milliseconds must survive the trip through text. Without them the start could move back
    // by up to 999 ms, and 7.4 s could then read as 0:08.
    page.runningSince = start.toString(Qt::ISODateWithMs);
    page.ShowRead(Approved({Row(1, QStringLiteral("pad"), QStringLiteral("ready"))}));
    // The start is handed over in UTC but drawn in local time, hence the conversion in the
    // expected text.
    QCOMPARE(SaidOf(page, QStringLiteral("row")),
             QStringList{QStringLiteral("row\t01\tpad\tbuild\trunning 0:07  since %1")
                             .arg(start.toLocalTime().toString(QStringLiteral("HH:mm:ss")))});
    // The labels come in the order they were added to the row: cell 0 has the glyph and number,
    // cell 1 the state word or clock.
    const auto cells = page.findChild<QWidget*>(QStringLiteral("GoalRow_pad"))->findChildren<QLabel*>();
    QCOMPARE(cells.at(0)->text(), QStringLiteral("\u25B6 01"));
    QCOMPARE(cells.at(1)->text(), QStringLiteral("running 0:07"));
    // The clock is never cut short by the 64-pixel column.
    QVERIFY(cells.at(1)->width() >= 64);
    // A width of 64 alone would not prove that the text fits, so the cell is also measured against
    // the text in its own font.
    QVERIFY(cells.at(1)->width() >= cells.at(1)->fontMetrics().horizontalAdvance(cells.at(1)->text()));

    // A start that can't be parsed falls back to the page's own clock. That clock has just been
    // started, so it reads 0:00, and the "since" part is left out because there is no start time
    // to name.
    page.runningSince = QStringLiteral("not a time");
    page.runningClock.start();
    // Redraw draws the read the page already has, this time with the changed running fields.
    page.Redraw();
    QCOMPARE(SaidOf(page, QStringLiteral("row")),
             QStringList{QStringLiteral("row\t01\tpad\tbuild\trunning 0:00")});
  }

  // Both states share one badge style on the state cell; what tells them apart is a grey mark at
  // the left edge that only the stale row has.
  void StaleAndRevertedRowsWearABadge() {
    GoalPage page(nullptr);
    page.ShowRead(Approved({Row(1, QStringLiteral("a"), QStringLiteral("stale")),
                            Row(2, QStringLiteral("b"), QStringLiteral("reverted"))}));
    const QString badge = QStringLiteral(
        "background: #242424; color: #8a8f98; border: 1px solid #8a8f98; border-radius: 2px; padding: 0 "
        "4px;");
    for (const char* id : {"a", "b"}) {
      const auto cells = page.findChild<QWidget*>(QStringLiteral("GoalRow_%1").arg(QLatin1String(id)))
                             ->findChildren<QLabel*>();
      QCOMPARE(cells.at(1)->styleSheet(), badge);
    }
    // grab() renders the row without the page being shown. Column 1 at height 10 lies on the edge
    // mark of the stale row.
    QCOMPARE(page.findChild<QWidget*>(QStringLiteral("GoalRow_a"))->grab().toImage().pixelColor(1, 10),
             QColor(0x8a, 0x8f, 0x98));
    QVERIFY(page.findChild<QWidget*>(QStringLiteral("GoalRow_b"))->grab().toImage().pixelColor(1, 10) !=
            QColor(0x8a, 0x8f, 0x98));
  }

  // Qt Test runs the slot of the same name without _data once for each line of this table.
  void RowReasonSaysWhatItRuns_data() {
    QTest::addColumn<QString>("does");
    QTest::addColumn<QStringList>("argv");
    QTest::addColumn<QString>("reason");
    QTest::newRow("window") << "window" << QStringList{} << "a press of sketch.finish in this window";
    QTest::newRow("pick") << "pick" << QStringList{} << "the person picks one of the candidates of ribs";
    QTest::newRow("command") << "build" << QStringList{"cad", "build"} << "kesk cad build";
    // With an empty argv the "kesk " prefix stays, trailing space included.
    QTest::newRow("no argv") << "build" << QStringList{} << "kesk ";
  }
  void RowReasonSaysWhatItRuns() {
    QFETCH(QString, does);
    QFETCH(QStringList, argv);
    QFETCH(QString, reason);
    GoalPage page(nullptr);
    GoalRowRead row = Row(1, QStringLiteral("r1"), QStringLiteral("ready"), does);
    // Argv, action and pickGroup are filled in for every table line, so `does` alone decides which
    // of them the sentence uses: "window" takes action, "pick" takes pickGroup and "build" takes
    // argv.
    row.argv = argv;
    row.action = QStringLiteral("sketch.finish");
    row.pickGroup = QStringLiteral("ribs");
    page.ShowRead(Approved({row}));
    QCOMPARE(TipOf(page, QStringLiteral("GoalRow_r1")), reason);
    page.Select(QStringLiteral("r1"));
    // The selected row's argv line repeats the tooltip's sentence, even when the row runs no
    // command.
    QCOMPARE(SaidOf(page, QStringLiteral("argv")), QStringList{QStringLiteral("argv\t%1").arg(reason)});
  }

  // Values are gathered under the one who chose them, and the tooltip of each adds its kind and,
  // where it can be edited, a hint to press it.
  void ValuesAreGroupedByWhoChoseThem() {
    GoalPage page(nullptr);
    GoalRowRead row = Row(1, QStringLiteral("mount"), QStringLiteral("ready"));
    row.recipeAs = QStringLiteral("mount");
    // Every value gets the same reason text, so any difference between the tooltips comes from the
    // author, the kind or the recipe name.
    const auto why = [](const char* field, const char* value, const char* by, const char* kind) {
      GoalWhy w;
      w.field = QLatin1String(field);
      w.value = QLatin1String(value);
      w.why = QStringLiteral("because");
      w.by = QLatin1String(by);
      w.kind = QLatin1String(kind);
      return w;
    };
    // The authors arrive as person, model, none, person. Groups keep the order in which an author
    // first appears, so height joins width in the first group and moves ahead of depth and pitch.
    row.why = {why("width", "a.b,c", "person", ""), why("depth", "4", "acme/large", "derived"),
               why("pitch", "2", "", "tuned"), why("height", "9", "person", "must")};
    page.ShowRead(Approved({row}));
    page.Select(QStringLiteral("mount"));

    // The header's own "by" line comes first.
    QCOMPARE(SaidOf(page, QStringLiteral("by")).mid(1),
             (QStringList{QStringLiteral("by\tby person"), QStringLiteral("by\tby acme/large"),
                          QStringLiteral("by\tby ")}));
    // Groups are numbered from 0 in the order drawn. The group with an empty author gets the same
    // tooltip as the person's.
    QCOMPARE(TipOf(page, QStringLiteral("GoalBy_mount_0")), QStringLiteral("Who chose these values."));
    QCOMPARE(TipOf(page, QStringLiteral("GoalBy_mount_1")), QStringLiteral("Choices made by this model."));
    QCOMPARE(TipOf(page, QStringLiteral("GoalBy_mount_2")), QStringLiteral("Who chose these values."));
    // The kind is a fifth field that appears only when it is set: width ends at its author, height
    // adds "must". An empty author still keeps its place, which leaves two tabs in a row for
    // pitch.
    QCOMPARE(SaidOf(page, QStringLiteral("value")),
             (QStringList{QStringLiteral("value\twidth\ta.b,c\tperson"),
                          QStringLiteral("value\theight\t9\tperson\tmust"),
                          QStringLiteral("value\tdepth\t4\tacme/large\tderived"),
                          QStringLiteral("value\tpitch\t2\t\ttuned")}));
    // The tooltip is the reason, then the kind in brackets, then the press hint. Only the two
    // values chosen by the person carry the hint here; the derived and the tuned one do not.
    QCOMPARE(TipOf(page, QStringLiteral("GoalParam_mount_width")),
             QStringLiteral("because  (press to edit mount)"));
    QCOMPARE(TipOf(page, QStringLiteral("GoalParam_mount_height")),
             QStringLiteral("because  [must]  (press to edit mount)"));
    QCOMPARE(TipOf(page, QStringLiteral("GoalParam_mount_depth")),
             QStringLiteral("because  [derived: worked out by the recipe, never set]"));
    QCOMPARE(TipOf(page, QStringLiteral("GoalParam_mount_pitch")), QStringLiteral("because  [tuned]"));
    const auto cells =
        page.findChild<QWidget*>(QStringLiteral("GoalParam_mount_width"))->findChildren<QLabel*>();
    // A zero-width space after each dot and comma lets a long value wrap in its cell. The said
    // line above keeps the plain text without them.
    QCOMPARE(cells.at(1)->text(), QStringLiteral("a.\u200Bb,\u200Bc"));

    // Without a recipe name or spec nothing is pressable.
    row.recipeAs.clear();
    // The read holds its own copy of the row, so a change to `row` reaches the page only through
    // another ShowRead.
    page.ShowRead(Approved({row}));
    page.Select(QStringLiteral("mount"));
    QCOMPARE(TipOf(page, QStringLiteral("GoalParam_mount_width")), QStringLiteral("because"));
  }

  // Goes from planned checks without any result to results of three sorts: answered twice, present
  // but unanswered, and absent.
  void ChecksShowTheirLastResult() {
    GoalPage page(nullptr);
    GoalRowRead row = Row(1, QStringLiteral("measure"), QStringLiteral("ready"));
    GoalCheckPlanned mass;
    mass.name = QStringLiteral("mass");
    mass.field = QStringLiteral("massKg");
    mass.test = QStringLiteral("< 2");
    // Copying mass carries over the test "< 2", which the wanted part of span's text relies on.
    GoalCheckPlanned span = mass;
    span.name = QStringLiteral("span");
    span.kind = QStringLiteral("derived");
    span.formula = QStringLiteral("a+b");
    GoalCheckPlanned stiff = mass;
    stiff.name = QStringLiteral("stiff");
    row.checks = {mass, span, stiff};
    page.ShowRead(Approved({row}));
    QCOMPARE(
        SaidOf(page, QStringLiteral("check")),
        (QStringList{QStringLiteral("check\tmeasure\tmass\t-"), QStringLiteral("check\tmeasure\tspan\t-"),
                     QStringLiteral("check\tmeasure\tstiff\t-")}));
    // Entry 1 is span: a derived check shows its formula together with the test it has to meet.
    QCOMPARE(SaidOf(page, QStringLiteral("shows")).at(1), QStringLiteral("shows\ta+b, wanted < 2"));

    GoalCheckRead check;
    GoalCheckResult early;
    early.name = QStringLiteral("mass");
    early.pass = 0;
    early.shows = QStringLiteral("2.5 kg");
    // Two results with one name: the later one wins, so mass reads "held" with 1.5 kg and the 2.5
    // kg of the failed pass is not shown.
    GoalCheckResult late = early;
    late.pass = 1;
    late.shows = QStringLiteral("1.5 kg");
    late.from = {QStringLiteral("mass.json"), QStringLiteral("volume")};
    late.said = QStringLiteral("light enough");
    // Only the name is set and pass keeps its default, which reads "not answered". That differs
    // from stiff, which has no result at all and keeps its "-".
    GoalCheckResult unanswered;
    unanswered.name = QStringLiteral("span");
    check.results.append({QStringLiteral("measure"), {early, late, unanswered}});
    page.ShowRead(Approved({row}), GoalOnDisk(), &check);
    QCOMPARE(SaidOf(page, QStringLiteral("check")),
             (QStringList{QStringLiteral("check\tmeasure\tmass\theld"),
                          QStringLiteral("check\tmeasure\tspan\tnot answered"),
                          QStringLiteral("check\tmeasure\tstiff\t-")}));
    QCOMPARE(SaidOf(page, QStringLiteral("shows")).at(0), QStringLiteral("shows\t1.5 kg"));
    // Check widgets are numbered from 1 in planned order. The tooltip lists what the result was
    // worked out from, joined by "; "; a result with an empty list gets a general sentence
    // instead.
    QCOMPARE(TipOf(page, QStringLiteral("GoalCheck_measure_1")), QStringLiteral("mass.json; volume"));
    QCOMPARE(TipOf(page, QStringLiteral("GoalCheck_measure_2")),
             QStringLiteral("The check given to this page."));
    QCOMPARE(TipOf(page, QStringLiteral("GoalCheck_measure_3")),
             QStringLiteral("Not checked yet. Run to Check checks it after this row."));
    // The sentence of a check's result is shown although its row is neither selected nor failed.
    QVERIFY(SaidOf(page, QStringLiteral("said")).contains(QStringLiteral("said\tlight enough")));
    // "not answered" is wider than the 76-pixel column: its cell widens and stays clear
    // of the check's name.
    const QLabel* word = page.findChild<QWidget*>(QStringLiteral("GoalCheck_measure_2"))->findChildren<QLabel*>().at(0);
    QCOMPARE(word->text(), QStringLiteral("not answered"));
    // The cell must be strictly wider than its text, so that a gap remains before the next cell.
    QVERIFY(word->width() >= 76 && word->width() > word->fontMetrics().horizontalAdvance(word->text()));
  }

  // Before any ranking exists, the candidates are still listed in planned order, with "-" for the
  // place and the value, and each pick is greyed.
  void PickRowWithoutRankingListsItsCandidates() {
    GoalPage page(nullptr);
    GoalRowRead row = Row(1, QStringLiteral("choose"), QStringLiteral("pick"), QStringLiteral("pick"));
    row.pickOrders = QStringLiteral("lightest first");
    GoalCandidatePlanned a;
    a.name = QStringLiteral("a");
    a.change = QStringLiteral("ribs 3 mm");
    GoalCandidatePlanned b = a;
    b.name = QStringLiteral("b");
    row.candidates = {a, b};
    page.ShowRead(Approved({row}));
    QCOMPARE(SaidOf(page, QStringLiteral("rank")),
             (QStringList{QStringLiteral("rank\tranked by code  not ranked yet"),
                          QStringLiteral("rank\t-\ta\tnot ranked\t-\tgreyed"),
                          QStringLiteral("rank\t-\tb\tnot ranked\t-\tgreyed")}));
    // The rule for the order, kept in pickOrders, is the tooltip of the ranking's heading.
    QCOMPARE(TipOf(page, QStringLiteral("GoalRanking_choose")), QStringLiteral("lightest first"));
    QCOMPARE(TipOf(page, QStringLiteral("GoalPick_a")),
             QStringLiteral("ribs 3 mm; not ranked yet: Run to Check ranks the candidates"));
    auto* pick = page.findChild<QWidget*>(QStringLiteral("GoalPick_a"))->findChild<QPushButton*>();
    // The button carries the page's refusal sentence as a property, besides the id that names it.
    QCOMPARE(pick->property("handRefuse").toString(), GoalPage::WhyPickIsThePersons());
    QCOMPARE(KeskTest::HandIdOf(pick), QStringLiteral("goal.pick.a"));
  }

  // Five ranked entries cover the ways a pick can stand: able, already picked and greyed. The same
  // ranking is then shown with an unapproved plan and with a damaged log.
  void RankingSaysWhyAPickIsGreyed() {
    GoalRowRead row = Row(1, QStringLiteral("choose"), QStringLiteral("pick"), QStringLiteral("pick"));
    GoalCandidatePlanned planned;
    // Only b is planned. The other entries have no planned change to quote, which is why the
    // tooltip of d begins with the bare separator.
    planned.name = QStringLiteral("b");
    planned.change = QStringLiteral("ribs 4 mm");
    row.candidates = {planned};
    GoalCheckRead check;
    GoalRanking ranking;
    ranking.row = QStringLiteral("choose");
    ranking.picked = QStringLiteral("c");
    // hasValue separates "no value" from a value of zero: a is drawn as "-", e as "0".
    const auto entry = [](const char* name, const char* standing, bool hasValue, double value) {
      GoalRankEntry e;
      e.candidate = QLatin1String(name);
      e.standing = QLatin1String(standing);
      e.hasValue = hasValue;
      e.value = value;
      return e;
    };
    GoalRankEntry b = entry("b", "passes", true, 123456.789);
    GoalCheckResult held;
    held.name = QStringLiteral("mass");
    held.pass = 1;
    held.shows = QStringLiteral("1 kg");
    b.results = {held};
    // The values try the number format: 123456.789 is rounded and grouped to 123,457, 2.5 stays as
    // it is, and 0.000012345 turns to exponent form.
    ranking.order = {entry("a", "did not run", false, 0), b, entry("c", "passes", true, 2.5),
                     entry("d", "did not run", true, 0.000012345), entry("e", "fails", true, 0)};
    // The list counts from 0 and the drawn places from 1, so order[3] is d, at place 4.
    ranking.order[3].said = QStringLiteral("timed out");
    check.rankings = {ranking};

    GoalPage page(nullptr);
    page.ShowRead(Approved({row}), GoalOnDisk(), &check);
    const QStringList rank = SaidOf(page, QStringLiteral("rank"));
    QCOMPARE(rank.at(0), QStringLiteral("rank\tranked by code  picked c"));
    // A standing of "did not run" does not grey a pick by itself: a is able, while d, which also
    // has a sentence and a value, is greyed.
    QCOMPARE(rank.at(1), QStringLiteral("rank\t1\ta\tdid not run\t-\table"));
    QCOMPARE(rank.at(2), QStringLiteral("rank\t2\tb\tpasses\t123,457\table"));
    QCOMPARE(rank.at(3), QStringLiteral("rank\t3\tc\tpasses\t2.5\tpicked"));
    // Only the start and the end are compared, which leaves the number of exponent digits open.
    QVERIFY2(rank.at(4).startsWith(QStringLiteral("rank\t4\td\tdid not run\t1.2345e-")),
             qPrintable(rank.at(4)));
    QVERIFY(rank.at(4).endsWith(QStringLiteral("\tgreyed")));
    QCOMPARE(rank.at(5), QStringLiteral("rank\t5\te\tfails\t0\table"));
    // The tooltip joins the planned change with each check result, written as outcome, name and
    // what it showed.
    QCOMPARE(TipOf(page, QStringLiteral("GoalCandidate_choose_b")),
             QStringLiteral("ribs 4 mm; held mass: 1 kg"));
    QCOMPARE(TipOf(page, QStringLiteral("GoalPick_d")), QStringLiteral("; timed out"));
    QCOMPARE(TipOf(page, QStringLiteral("GoalPick_c")), QStringLiteral("c is picked already"));
    QCOMPARE(TipOf(page, QStringLiteral("GoalPick_e")), QStringLiteral("picks e at choose"));

    // Before approval, and with a damaged log, every pick says so first.
    GoalShowRead unapproved = Approved({row});
    // A revision of -1 marks a plan that is not approved yet; Approved() had set it to 1.
    unapproved.revision = -1;
    page.ShowRead(unapproved, GoalOnDisk(), &check);
    QCOMPARE(TipOf(page, QStringLiteral("GoalPick_e")),
             QStringLiteral("nothing of bracket is approved yet, and a pick is made in an approved plan"));
    GoalOnDisk broken;
    broken.dir = QStringLiteral("/nowhere/goals/bracket");
    // The read passed below is approved and its own chainOk is true, so the broken chain of the
    // disk state is the only thing left to refuse the pick.
    broken.chain.ok = false;
    page.ShowRead(Approved({row}), broken, &check);
    QCOMPARE(TipOf(page, QStringLiteral("GoalPick_e")),
             QStringLiteral("The plan log is damaged, so nothing is saved to it."));
  }
};

// The class sits in a .cpp, so its moc output has to be included below, after the full class
// definition.
KESK_TEST(GoalPageRowsTest)
#include "GoalPageRowsTest.moc"
