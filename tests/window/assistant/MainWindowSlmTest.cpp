/*
 * Drives a whole main window to check that the hub page, the plan sheet in the dock and the
 * estimate menu entry work on one shared state, w.slm. A change made in the hub, or to the state
 * before either widget exists, has to show in both. Hub and sheet are made late: Made() only
 * looks, while plain access makes them, so a test about the making has to use Made() first.
 */
#include "KeskTest.h"
#include "MenusTestKit.h"

#include "assist/SlmHub.h"
#include "assist/SlmPlanSheet.h"
#include "assist/SlmState.h"
#include "engine/EngineInternal.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/assistant/SlmHubFamily.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QStackedWidget>
#include <QTest>

class MainWindowSlmTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and each data row, so the program folder is set
  // before a window is built.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void theHubIsAPageTheToggleShows() {
    MainWindow w;
    w.NobodyIsHere();
    QVERIFY(w.slmHub().slmHub);
    QCOMPARE(w.centreStack->widget(23), static_cast<QWidget*>(w.slmHub().slmHub));
    QCOMPARE(w.pages().slmHubPage.index, 23);
    auto* toggle = w.findChild<QAbstractButton*>(QStringLiteral("SlmTab"));
    QVERIFY(toggle);
    // The viewport goes in front first because unchecking the toggle is expected to bring that
    // page back.
    w.pages().ShowViewportPage();
    toggle->setChecked(true);
    QVERIFY(w.slmHub().SlmHubShowing());
    QCOMPARE(w.centreStack->currentWidget(), static_cast<QWidget*>(w.slmHub().slmHub));
    toggle->setChecked(false);
    QVERIFY(!w.slmHub().SlmHubShowing());
    QCOMPARE(w.centreStack->currentWidget(), static_cast<QWidget*>(w.viewport.data()));

    // The hub's mode writes into the window's one state, which the dock's sheet shows too.
    w.slmHub().slmHub->together->click();
    QVERIFY(w.slm->Power());
    QCOMPARE(w.slmHub().slmPlanSheet->registerName->text(), QStringLiteral("Estimate"));
    // This time the change starts outside the hub, and both the hub's radio button and the sheet's
    // text have to follow it.
    w.slmHub().TurnSlmOn(false);
    QVERIFY(w.slmHub().slmHub->alone->isChecked());
    QCOMPARE(w.slmHub().slmPlanSheet->registerValue->text(), QStringLiteral("off"));
  }

  void theHubAndThePlanSheetAreMadeWhenFirstReached_data() {
    QTest::addColumn<QString>("reach");
    QTest::newRow("the hub shown") << "hub";
    QTest::newRow("the hub's place brought to the front") << "index";
    QTest::newRow("the dock shown") << "dock";
    QTest::newRow("the window drawn") << "later";
  }

  void theHubAndThePlanSheetAreMadeWhenFirstReached() {
    QFETCH(QString, reach);
    MainWindow w;
    w.NobodyIsHere();
    QVERIFY(!w.slmHub().slmHub.Made() && !w.slmHub().slmPlanSheet.Made());
    QVERIFY(!w.slmDock->widget());
    // Counted while the hub is unmade. Its place in the stack exists already, so the making must
    // fill that place; an added page would shift the indices of those behind it.
    const int pages = w.centreStack->count();
    // What the state holds before they are made is what they show once they are.
    SlmLimits limits;
    limits.timeOn = true;
    limits.minutes = 45;
    w.slm->SetLimits(limits);
    w.pages().ShowViewportPage();
    if (reach == QLatin1String("hub")) w.slmHub().ShowSlmHub(true);
    // Goes straight to the stack, past ShowSlmHub, so the change of page alone has to cause the
    // making.
    if (reach == QLatin1String("index")) w.centreStack->setCurrentIndex(w.pages().slmHubPage.index);
    if (reach == QLatin1String("dock")) w.slmDock->show();
    if (reach == QLatin1String("later")) QTRY_VERIFY(w.slmHub().slmHub.Made());
    // Reaching either one makes both: the dock row never asks for the hub, yet finds it made.
    QVERIFY(w.slmHub().slmHub.Made() && w.slmHub().slmPlanSheet.Made());
    QCOMPARE(w.centreStack->count(), pages);
    QCOMPARE(w.centreStack->widget(w.pages().slmHubPage.index), static_cast<QWidget*>(w.slmHub().slmHub.Made()));
    QCOMPARE(w.slmHub().slmHub.Made()->parentWidget(), static_cast<QWidget*>(w.centreStack));
    QCOMPARE(w.slmDock->widget(), static_cast<QWidget*>(w.slmHub().slmPlanSheet.Made()));
    const bool inFront = reach == QLatin1String("hub") || reach == QLatin1String("index");
    // Making the hub must not bring it forward: in the dock and later rows another page stays
    // current.
    QCOMPARE(w.centreStack->currentWidget() == w.slmHub().slmHub.Made(), inFront);
    QVERIFY(w.slmHub().slmHub->time->isChecked());
    QCOMPARE(w.slmHub().slmHub->minutes->value(), 45);
    // Filling the new hub's controls must not write their defaults back over the limits set above.
    QVERIFY(w.slm->Limits().timeOn);
    QCOMPARE(w.slmHub().slmPlanSheet->registerName->text(), QStringLiteral("AI Jobs"));
  }

  void theEstimateEntryAsksAndShowsTheAnswer() {
    MainWindow w;
    w.NobodyIsHere();
    w.pages().ShowViewportPage();
    QAction* estimate = MenusTestKit::EntryById(&w, QStringLiteral("ai.estimate"));
    QVERIFY(estimate && estimate->isEnabled());
    estimate->trigger();
    QVERIFY(w.slmHub().SlmHubShowing());
    // The act is noted at once but the answer comes later, hence the wait on Estimating() before
    // the text is read.
    QVERIFY(w.slm->Estimating());
    QCOMPARE(w.slm->Acts().constLast().words, QStringList({"estimate"}));
    // The stand-in keeps no provider here, so the engine declines to price, in its own words.
    QTRY_VERIFY(!w.slm->Estimating());
    QCOMPARE(w.slmHub().slmHub->estimateBody->text(),
             QStringLiteral("no model provider is registered on this machine, so there is no route to price\n"));
    QCOMPARE(w.slmHub().slmHub->acts->topLevelItem(w.slmHub().slmHub->acts->topLevelItemCount() - 1)->text(0),
             QStringLiteral("run it in a terminal beside this window: the command on this row, as it is written"));
  }

  void theDockHoldsThePlanSheetThatPinsOut() {
    MainWindow w;
    w.NobodyIsHere();
    w.resize(500, 700);
    QVERIFY(w.slmHub().slmPlanSheet);
    QCOMPARE(w.slmDock->widget(), static_cast<QWidget*>(w.slmHub().slmPlanSheet));
    // Takes the first push button found in the sheet, by type and not by name; a button placed
    // before it would be clicked instead.
    auto* unpin = w.slmHub().slmPlanSheet->findChild<QPushButton*>();
    QVERIFY(unpin);
    unpin->click();
    QVERIFY(w.slmDock->isFloating());
    // Floated, the dock is 640 wide against the window's 500, and it starts at the window's left
    // edge, 110 below its top.
    QCOMPARE(w.slmDock->size(), QSize(640, 680));
    QCOMPARE(w.slmDock->pos(), w.mapToGlobal(QPoint(0, 110)));
  }
};

KESK_TEST(MainWindowSlmTest)
#include "MainWindowSlmTest.moc"
