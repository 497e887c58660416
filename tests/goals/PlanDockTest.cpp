/*
 * Checks the dock that holds the plan page: the strip that folds it, the words on that strip, and
 * when the dock hides itself. Reads are given to dock->page, and the dock follows them with its
 * strip text, its visibility and its keskEmpty property. The two hiding tests use a real main
 * window, because a dock gets its width from the window's layout. The last test renders a Strip on
 * its own into an image and looks at its pixels.
 */
#include "KeskTest.h"

#include "goals/GoalPage.h"
#include "goals/PlanDock.h"
#include "common/ModelHand.h"

#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QtTest>

namespace {

// hasPlan is set apart from the rows, so a read can have rows and still count as having no plan.
// Rows are numbered from 1 and named s1, s2 and so on.
GoalShowRead PlanDockRead(bool hasPlan, const QStringList& states) {
  GoalShowRead read;
  read.id = QStringLiteral("bracket");
  read.hasPlan = hasPlan;
  int n = 0;
  for (const QString& state : states) {
    GoalRowRead row;
    row.n = ++n;
    row.id = QStringLiteral("s%1").arg(n);
    row.state = state;
    read.rows.append(row);
  }
  return read;
}

// A main window with the dock in its right area, shown, as the window builds it.
struct PlanDockFrame {
  QMainWindow window;
  PlanDock* dock = nullptr;
  PlanDockFrame() {
    window.resize(900, 600);
    // The window is the dock's parent and deletes it, so the plain pointer is valid for as long as
    // the frame lives.
    dock = new PlanDock(&window);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    // Called before the window is shown, so the dock has settled its empty state by the time the
    // window appears.
    dock->NoteEmpty();
    window.show();
  }
};

// Antialiased glyphs blend into the neutral strip, so the two inks are told apart by
// hue: the head's light grey stays neutral, the tail's grey leans blue.
bool PlanDockHasInk(const QImage& image, const QRect& area, bool blue) {
  // bottom() and right() of a QRect lie inside the rectangle, hence <= in both loops.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      const bool light = qRed(p) > 0x60;
      const bool leansBlue = qBlue(p) - qRed(p) >= 6;
      // The strip's own greys, 0x2f and 0x38, fall below the limit of 0x60 and never count as ink.
      // Neutral ink needs red equal to blue, so a pixel whose blue is 1 to 5 above its red counts
      // as neither ink.
      if (light && leansBlue == blue && (blue || qRed(p) == qBlue(p))) return true;
    }
  return false;
}

}  // namespace

class PlanDockTest : public QObject {
  Q_OBJECT

 private slots:
  void StartsFoldedAsAStrip() {
    PlanDock dock(nullptr);
    QCOMPARE(dock.objectName(), QStringLiteral("PlanDock"));
    QCOMPARE(dock.windowTitle(), QStringLiteral("Plan"));
    // 10 is movable (2) plus vertical title bar (8); the flags for closable (1) and floatable (4)
    // are off.
    QCOMPARE(int(dock.features()), 10);
    QCOMPARE(KeskTest::HandIdOf(&dock), QStringLiteral("plan-dock"));
    QCOMPARE(dock.titleBarWidget(), dock.strip);
    QCOMPARE(dock.strip->objectName(), QStringLiteral("PlanStrip"));
    QCOMPARE(KeskTest::HandIdOf(dock.strip), QStringLiteral("plan.fold"));
    QCOMPARE(dock.strip->focusPolicy(), Qt::TabFocus);
    QCOMPARE(dock.strip->sizeHint(), QSize(28, 8388607));
    QCOMPARE(dock.strip->minimumSizeHint(), QSize(28, 60));
    QCOMPARE(dock.strip->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(dock.strip->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QVERIFY(dock.Collapsed());
    // Equal minimum and maximum widths pin the folded dock to the width of its strip.
    QCOMPARE(dock.minimumWidth(), 28);
    QCOMPARE(dock.maximumWidth(), 28);
    QVERIFY(dock.body->isHidden());
    QCOMPARE(dock.body->objectName(), QStringLiteral("PlanBody"));
    QCOMPARE(dock.page->parentWidget(), dock.body);
    QCOMPARE(dock.StripSays(), QStringLiteral("Plan  none"));
    QCOMPARE(dock.strip->toolTip(), QStringLiteral("Open the plan."));
    QCOMPARE(dock.property("keskEmpty").toBool(), true);
    QVERIFY(dock.isHidden());
    QCOMPARE(PlanDock::WhyNoPlan(),
             QStringLiteral("No plan is open. Use Plan to create one in the open project."));
    QCOMPARE(PlanDock::WhyApproveIsThePersons(), ModelHand::ApproveIsThePersons());
  }

  void StripWordFollowsThePage_data() {
    QTest::addColumn<bool>("hasPlan");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<QString>("says");
    // Without a plan the done row is not counted.
    QTest::newRow("read without a plan") << false << QStringList{"done"} << "Plan  none";
    QTest::newRow("two of five done")
        << true << QStringList{"done", "ready", "done", "waiting", "failed"} << "Plan  2 / 5";
    // The state is compared exactly, so "Done" with a capital is not counted as done.
    QTest::newRow("planned, nothing done") << true << QStringList{"ready", "Done"} << "Plan  0 / 2";
    // A plan without rows reads 0 / 0, which keeps it apart from having no plan.
    QTest::newRow("planned, no rows") << true << QStringList{} << "Plan  0 / 0";
  }

  void StripWordFollowsThePage() {
    QFETCH(bool, hasPlan);
    QFETCH(QStringList, states);
    QFETCH(QString, says);
    PlanDock dock(nullptr);
    dock.page->ShowRead(PlanDockRead(hasPlan, states));
    QCOMPARE(dock.StripSays(), says);
    QCOMPARE(dock.page->StripWord(), says);
    // Losing the read takes the count away again.
    dock.page->ShowNothing(QStringLiteral("gone"), SheetRows::ReadState::Refused);
    QCOMPARE(dock.StripSays(), QStringLiteral("Plan  none"));
  }

  // The dock hides only when it is folded and has no plan, both at once. The test goes through
  // unfolded without a plan, folded without one, and folded with one.
  void HidesWhileFoldedWithoutAPlan() {
    PlanDockFrame frame;
    PlanDock* dock = frame.dock;
    QVERIFY(QTest::qWaitForWindowExposed(&frame.window));
    QVERIFY(dock->isHidden());

    // Unfolded by command with no plan: the page's "no plan open" line, 316 wide.
    dock->SetCollapsed(false);
    dock->show();
    // There is still no plan, yet the dock no longer counts as empty, because it is unfolded.
    QCOMPARE(dock->property("keskEmpty").toBool(), false);
    QVERIFY(!dock->isHidden());
    QVERIFY(!dock->body->isHidden());
    // The window lays out its docks after the events are handled, so the width is waited for.
    QTRY_COMPARE(dock->width(), 316);
    QCOMPARE(dock->strip->toolTip(), QStringLiteral("Fold the plan away."));
    auto* nothing = dock->page->findChild<QWidget*>(QStringLiteral("GoalNothing"));
    QVERIFY(nothing);
    auto* line = nothing->findChild<QLabel*>();
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("no plan open"));
    QCOMPARE(nothing->toolTip(), GoalPage::WhyNoPlan());

    // Folding it again by its strip hides the whole dock.
    dock->strip->click();
    QVERIFY(dock->Collapsed());
    QVERIFY(dock->isHidden());
    QCOMPARE(dock->property("keskEmpty").toBool(), true);

    // A plan brings it back, folded, with the count.
    dock->page->ShowRead(PlanDockRead(true, {"done", "ready"}));
    // Nothing here calls show(); the read alone brings the dock back, since it was the missing
    // plan that had hidden it.
    QVERIFY(!dock->isHidden());
    QVERIFY(dock->Collapsed());
    QCOMPARE(dock->property("keskEmpty").toBool(), false);
    QCOMPARE(dock->StripSays(), QStringLiteral("Plan  1 / 2"));
    QTRY_COMPARE(dock->width(), 28);
  }

  // The dock has a plan when it is hidden, so the hiding came from outside. A later read may
  // change the strip's words but must not bring the dock back.
  void ADockHiddenByAWorkspaceStaysHidden() {
    PlanDockFrame frame;
    PlanDock* dock = frame.dock;
    dock->page->ShowRead(PlanDockRead(true, {"ready"}));
    QVERIFY(!dock->isHidden());
    dock->hide();  // as a workspace hides it
    dock->page->ShowRead(PlanDockRead(true, {"done"}));
    QVERIFY(dock->isHidden());
    QCOMPARE(dock->StripSays(), QStringLiteral("Plan  1 / 1"));
  }

  void StripPaintsHeadLightAndTailGrey_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("greyTail");
    // The double space divides head from tail: "Plan" is drawn light and "12 / 15" in the bluish
    // grey. With a single space the whole text is head.
    QTest::newRow("count") << "Plan  12 / 15" << true;
    QTest::newRow("no double space") << "Plan 12 / 15" << false;
  }

  void StripPaintsHeadLightAndTailGrey() {
    QFETCH(QString, text);
    QFETCH(bool, greyTail);
    PlanDock::Strip strip(nullptr);
    strip.text = text;
    strip.resize(28, 200);
    QImage image(strip.size(), QImage::Format_RGB32);
    // White sets off any pixel the strip fails to paint: it would miss the exact background greys
    // below and count as neutral ink.
    image.fill(Qt::white);
    strip.render(&image);
    // Column 0 is a border line in a lighter grey; the two pixels after it show the plain
    // background reaching the bottom and right edges.
    QCOMPARE(image.pixel(0, 100), qRgb(0x38, 0x38, 0x38));
    QCOMPARE(image.pixel(1, 199), qRgb(0x2f, 0x2f, 0x2f));
    QCOMPARE(image.pixel(27, 5), qRgb(0x2f, 0x2f, 0x2f));
    // The text runs downwards from 12 pixels below the top.
    const QRect column(1, 0, 27, 200);
    // The area covers rows 0 to 10, above the start of the text, and begins at x = 1 to leave out
    // the border.
    QVERIFY(!PlanDockHasInk(image, QRect(1, 0, 27, 11), false));
    QVERIFY(PlanDockHasInk(image, column, false));
    QCOMPARE(PlanDockHasInk(image, column, true), greyTail);
  }
};

KESK_TEST(PlanDockTest)
#include "PlanDockTest.moc"
