/*
 * Drives the title bars that InstallPanelHelp fits to docks: which docks get one, what the buttons
 * and menu entries do, and how a saved fold comes back. Nearly every test builds its own
 * QMainWindow, adds named docks through one helper, installs the bars, and then looks buttons and
 * entries up by hand id. A dock needs its object name before a bar is fitted, since the name goes
 * into the hand ids, the callbacks and the settings key. The settings under Panels are shared
 * between tests and are therefore cleared before each. A restored fold only arrives once the event
 * loop turns, so such results are awaited with the QTRY macros.
 */
#include "KeskTest.h"

#include "common/LayoutStore.h"
#include "help/PanelFold.h"
#include "help/PanelHelp.h"
#include "help/PanelTitleBar.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QToolButton>

namespace {

using KeskTest::HandIdOf;

// The window is the dock's parent and deletes it, so callers keep plain pointers. An empty name is
// allowed and makes the dock that the install passes over.
QDockWidget* TitleBarDock(QMainWindow& window, const QString& name, Qt::DockWidgetArea area,
                          const QString& title = QStringLiteral("Panel")) {
  auto* dock = new QDockWidget(title, &window);
  dock->setObjectName(name);
  dock->setWidget(new QLabel(QStringLiteral("content"), dock));
  window.addDockWidget(area, dock);
  return dock;
}

// The search goes through all descendants, so it reaches buttons nested inside the bar. Null means
// that no button has exactly this id, which is how a panel without a close button is recognised.
QToolButton* TitleBarButton(QDockWidget* dock, const QString& handId) {
  for (QToolButton* button : dock->findChildren<QToolButton*>())
    if (HandIdOf(button) == handId) return button;
  return nullptr;
}

// The panel menu that the bar opened last (menus are the bar's children).
QMenu* TitleBarMenu(QDockWidget* dock) {
  // Children are listed in the order they were added, so the last menu is the newest. A menu
  // closed a moment ago can still be in the list until the event loop runs.
  const QList<QMenu*> menus = dock->titleBarWidget()->findChildren<QMenu*>();
  return menus.isEmpty() ? nullptr : menus.last();
}

// Looks only at the menu's own entries. Null is a useful answer here: it tells which of the two
// move entries a floating panel was offered.
QAction* TitleBarEntry(QMenu* menu, const QString& handId) {
  for (QAction* action : menu->actions())
    if (HandIdOf(action) == handId) return action;
  return nullptr;
}

void TitleBarMain(QMainWindow& window) {
  window.setCentralWidget(new QLabel(QStringLiteral("centre"), &window));
  window.resize(1000, 700);
}

}  // namespace

// Qt Test runs the private slots in turn and calls init before each one, and again before each row
// of a data-driven slot.
class PanelTitleBarTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // Removing the group drops every key below it, such as Panels/StudyDock/folded. Without this,
    // a fold saved by one test would fold a dock of the same name in a later one.
    LayoutStore().remove(QStringLiteral("Panels"));
    LayoutStore().sync();
  }

  // A hyphen goes before a capital only where a lower-case letter or a digit precedes it. In
  // CAMDock the D follows another capital, so nothing is split, while in Step2Dock the D follows
  // the 2 and gives step2-dock.
  void slugsPutHyphensBetweenWords_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("slug");
    QTest::newRow("outliner") << "OutlinerDock" << "outliner-dock";
    QTest::newRow("three words") << "SlmPanelDock" << "slm-panel-dock";
    QTest::newRow("capitals run") << "CAMDock" << "camdock";
    QTest::newRow("digit before capital") << "Step2Dock" << "step2-dock";
  }
  void slugsPutHyphensBetweenWords() {
    QFETCH(QString, name);
    QFETCH(QString, slug);
    // The slug is the tail of the hand ids, as in panel-title.outliner-dock, so a change to this
    // rule renames the ids by which bars and buttons are found.
    QCOMPARE(PanelSlug(name), slug);
  }

  // Every named dock gets one bar with its hand ids; the help button stays hidden yet
  // calls back with the name; a dock with its own bar keeps it and is reported once.
  void installFitsBarsOnceAndReportsOwnBars() {
    QMainWindow window;
    TitleBarMain(window);
    QDockWidget* outliner = TitleBarDock(window, QStringLiteral("OutlinerDock"), Qt::LeftDockWidgetArea,
                                         QStringLiteral("Outliner"));
    // A dock without an object name gets no bar, and it is not reported as missed either.
    QDockWidget* unnamed = TitleBarDock(window, QString(), Qt::LeftDockWidgetArea);
    QDockWidget* own = TitleBarDock(window, QStringLiteral("PlanDock"), Qt::RightDockWidgetArea);
    auto* ownBar = new QLabel(QStringLiteral("own"), own);
    own->setTitleBarWidget(ownBar);

    QStringList asked;
    QStringList missed;
    InstallPanelHelp(&window, [&asked](const QString& name) { asked << name; }, &missed);
    QWidget* bar = outliner->titleBarWidget();
    QVERIFY(bar);
    QCOMPARE(bar->objectName(), QStringLiteral("PanelHelpTitle"));
    QCOMPARE(HandIdOf(bar), QStringLiteral("panel-title.outliner-dock"));
    QCOMPARE(unnamed->titleBarWidget(), nullptr);
    QCOMPARE(own->titleBarWidget(), ownBar);
    QCOMPARE(missed, QStringList{QStringLiteral("PlanDock")});

    QToolButton* help = PanelHelpButton(outliner);
    QVERIFY(help);
    QCOMPARE(HandIdOf(help), QStringLiteral("panel-help.outliner-dock"));
    // The window is never shown here, so isVisible would be false for any widget. isHidden tells
    // that the button itself was hidden.
    QVERIFY(help->isHidden());
    QCOMPARE(PanelHelpButton(own), nullptr);
    QCOMPARE(PanelHelpButton(nullptr), nullptr);
    // click() works on a hidden button as long as it is enabled. The callback receives the object
    // name OutlinerDock, not the title Outliner.
    help->click();
    QCOMPARE(asked, QStringList{QStringLiteral("OutlinerDock")});

    QToolButton* fold = TitleBarButton(outliner, QStringLiteral("panel-fold.outliner-dock"));
    QVERIFY(fold);
    QCOMPARE(fold->toolTip(), QStringLiteral("Collapse Outliner"));
    QToolButton* close = TitleBarButton(outliner, QStringLiteral("panel-close.outliner-dock"));
    QVERIFY(close);
    QCOMPARE(close->toolTip(), QStringLiteral("Close Outliner"));

    // The second install meets the same docks with a list that already holds PlanDock. It must
    // keep the first bar, leave PlanDock listed once and add no second watcher to the window.
    InstallPanelHelp(&window, [](const QString&) {}, &missed);
    QCOMPARE(outliner->titleBarWidget(), bar);
    QCOMPARE(outliner->findChildren<DockTitle*>().size(), 1);
    QCOMPARE(missed, QStringList{QStringLiteral("PlanDock")});
    QCOMPARE(window.findChildren<WatchForDocks*>().size(), 1);
  }

  void helpTooltipSaysManualForAPanelWithoutSection() {
    QMainWindow window;
    TitleBarMain(window);
    QDockWidget* dock = TitleBarDock(window, QStringLiteral("NoSuchSectionDock"), Qt::LeftDockWidgetArea);
    InstallPanelHelp(&window, {}, nullptr);
    QCOMPARE(PanelHelpButton(dock)->toolTip(), QStringLiteral("Manual"));
  }

  void docksAddedLaterGetTheirBarsOnTheNextTurn() {
    QMainWindow window;
    TitleBarMain(window);
    QStringList asked;
    InstallPanelHelp(&window, [&asked](const QString& name) { asked << name; }, nullptr);
    QDockWidget* late = TitleBarDock(window, QStringLiteral("LateDock"), Qt::RightDockWidgetArea);
    // This dock dies before the event loop has turned, so whatever the install has put off for it
    // must cope with a dock that no longer exists.
    QPointer<QDockWidget> gone = TitleBarDock(window, QStringLiteral("GoneDock"), Qt::RightDockWidgetArea);
    QCOMPARE(late->titleBarWidget(), nullptr);
    delete gone;
    QTRY_VERIFY(PanelHelpButton(late));
    PanelHelpButton(late)->click();
    QCOMPARE(asked, QStringList{QStringLiteral("LateDock")});
  }

  // The window stays off screen throughout, so hide() and show() only change the dock's own hidden
  // state. Showing the dock fits its bar within that call, with no wait.
  void hiddenPanelsGetTheirBarsWhenShownOrAskedFor() {
    QMainWindow window;
    TitleBarMain(window);
    QDockWidget* shownLater = TitleBarDock(window, QStringLiteral("ShownLaterDock"), Qt::LeftDockWidgetArea);
    QDockWidget* askedFor = TitleBarDock(window, QStringLiteral("AskedForDock"), Qt::RightDockWidgetArea);
    shownLater->hide();
    askedFor->hide();
    QStringList asked;
    InstallPanelHelp(&window, [&asked](const QString& name) { asked << name; }, nullptr);
    QCOMPARE(shownLater->titleBarWidget(), nullptr);
    QCOMPARE(askedFor->titleBarWidget(), nullptr);

    shownLater->show();
    QVERIFY(shownLater->titleBarWidget());
    QCOMPARE(HandIdOf(shownLater->titleBarWidget()), QStringLiteral("panel-title.shown-later-dock"));
    shownLater->hide();
    shownLater->show();
    QCOMPARE(shownLater->findChildren<DockTitle*>().size(), 1);

    // Asking for the help button is enough to fit the bar while the dock is still hidden, and the
    // button calls the callback given at the install.
    QToolButton* help = PanelHelpButton(askedFor);
    QVERIFY(help);
    QCOMPARE(askedFor->titleBarWidget(), DockTitleOf(askedFor));
    help->click();
    QCOMPARE(asked, QStringList{QStringLiteral("AskedForDock")});
    // Neither another install nor the later show may put a second bar on a dock that got its bar
    // by being asked for.
    InstallPanelHelp(&window, {}, nullptr);
    askedFor->show();
    QCOMPARE(askedFor->findChildren<DockTitle*>().size(), 1);
  }

  void closeHidesThroughTheToggleAndTitleChangesFollow() {
    QMainWindow window;
    TitleBarMain(window);
    QDockWidget* dock = TitleBarDock(window, QStringLiteral("DetailsDock"), Qt::RightDockWidgetArea,
                                     QStringLiteral("Details"));
    InstallPanelHelp(&window, {}, nullptr);
    // A dock's toggle action follows its show and hide events, so the window has to be on screen
    // for the action to start out checked and go off with the close.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    dock->setWindowTitle(QStringLiteral("Properties"));
    auto* bar = static_cast<DockTitle*>(dock->titleBarWidget());
    QCOMPARE(bar->Label()->text(), QStringLiteral("Properties"));
    TitleBarButton(dock, QStringLiteral("panel-close.details-dock"))->click();
    QVERIFY(dock->isHidden());
    QVERIFY(!dock->toggleViewAction()->isChecked());
  }

  void aPanelThatCannotCloseHasNoCloseAndItsMenuSaysWhy() {
    QMainWindow window;
    TitleBarMain(window);
    QDockWidget* dock = TitleBarDock(window, QStringLiteral("FixedDock"), Qt::LeftDockWidgetArea);
    // setFeatures replaces the whole set, so the panel can be moved but neither closed nor
    // floated. The bar then has no close button at all, while the menu keeps its Close entry,
    // disabled and with the reason in its status tip.
    dock->setFeatures(QDockWidget::DockWidgetMovable);
    InstallPanelHelp(&window, {}, nullptr);
    QCOMPARE(TitleBarButton(dock, QStringLiteral("panel-close.fixed-dock")), nullptr);
    auto* bar = static_cast<DockTitle*>(dock->titleBarWidget());
    bar->OpenMenu(QPoint(10, 10));
    QMenu* menu = TitleBarMenu(dock);
    QVERIFY(menu);
    QAction* close = TitleBarEntry(menu, QStringLiteral("panel-menu.close"));
    QVERIFY(!close->isEnabled());
    QCOMPARE(close->statusTip(), QStringLiteral("this panel is built without a close"));
    QVERIFY(!TitleBarEntry(menu, QStringLiteral("panel-menu.float"))->isEnabled());
    QVERIFY(TitleBarEntry(menu, QStringLiteral("panel-menu.move-to-right-side"))->isEnabled());
    menu->close();
  }

  // The menu names what each entry will do from where the panel is now.
  void menuEntriesFollowThePanelsPlace() {
    QMainWindow window;
    TitleBarMain(window);
    QDockWidget* dock = TitleBarDock(window, QStringLiteral("RenderDock"), Qt::RightDockWidgetArea);
    auto* reset = new QAction(QStringLiteral("Reset Workspace Layout"), &window);
    // The menu's Reset Layout entry stands for the window's action with this hand id: it is
    // disabled while the action is, and triggers it when picked.
    reset->setProperty("handId", QStringLiteral("window.reset-workspace"));
    reset->setEnabled(false);
    InstallPanelHelp(&window, {}, nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* bar = static_cast<DockTitle*>(dock->titleBarWidget());

    bar->OpenMenu(QPoint(10, 10));
    QMenu* menu = TitleBarMenu(dock);
    // Index 2 is the separator, so it is left out here and checked on its own below. The panel
    // sits on the right, hence the offer to move it left.
    const QStringList texts{menu->actions()[0]->text(), menu->actions()[1]->text(), menu->actions()[3]->text(),
                            menu->actions()[4]->text(), menu->actions()[5]->text()};
    QCOMPARE(texts, (QStringList{"Collapse", "Close", "Move to Left Side", "Float", "Reset Layout"}));
    QVERIFY(menu->actions()[2]->isSeparator());
    QAction* resetEntry = TitleBarEntry(menu, QStringLiteral("panel-menu.reset-layout"));
    QVERIFY(!resetEntry->isEnabled());
    QCOMPARE(resetEntry->statusTip(), QStringLiteral("the Window menu has no reset for this workspace yet"));
    TitleBarEntry(menu, QStringLiteral("panel-menu.float"))->trigger();
    QVERIFY(dock->isFloating());
    menu->close();

    reset->setEnabled(true);
    int resets = 0;
    connect(reset, &QAction::triggered, this, [&resets] { ++resets; });
    // The menu has to be opened again, because its entries are made for the panel's place at that
    // moment: now that it floats, Float has given way to Dock.
    bar->OpenMenu(QPoint(10, 10));
    menu = TitleBarMenu(dock);
    QVERIFY(TitleBarEntry(menu, QStringLiteral("panel-menu.dock")));
    TitleBarEntry(menu, QStringLiteral("panel-menu.reset-layout"))->trigger();
    QCOMPARE(resets, 1);
    // A floating panel is docked first, then put on the side named.
    QAction* move = TitleBarEntry(menu, QStringLiteral("panel-menu.move-to-right-side"));
    // Either side is accepted for a floating panel, as long as the dock lands where the entry
    // said. If the entry is panel-menu.move-to-right-side, the area must be the right one,
    // otherwise the left.
    const Qt::DockWidgetArea named = move ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea;
    if (!move) move = TitleBarEntry(menu, QStringLiteral("panel-menu.move-to-left-side"));
    QVERIFY(move);
    move->trigger();
    QVERIFY(!dock->isFloating());
    QCOMPARE(window.dockWidgetArea(dock), named);
    menu->close();
    // Brings the panel back to the right when the move took it left, so that the last menu is sure
    // to offer the left side.
    if (named == Qt::LeftDockWidgetArea) window.addDockWidget(Qt::RightDockWidgetArea, dock);

    bar->OpenMenu(QPoint(10, 10));
    menu = TitleBarMenu(dock);
    TitleBarEntry(menu, QStringLiteral("panel-menu.move-to-left-side"))->trigger();
    QCOMPARE(window.dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    menu->close();
  }

  void aPanelOutsideAMainWindowCannotMoveOrReset() {
    QWidget holder;
    auto* dock = new QDockWidget(QStringLiteral("Loose"), &holder);
    dock->setObjectName(QStringLiteral("LooseDock"));
    // The bar is built by hand, as there is no main window to install on. With no dock areas and
    // no reset action to reach, both entries must be disabled.
    auto* bar = new DockTitle(dock, {});
    dock->setTitleBarWidget(bar);
    bar->OpenMenu(QPoint(10, 10));
    QMenu* menu = TitleBarMenu(dock);
    QVERIFY(!TitleBarEntry(menu, QStringLiteral("panel-menu.move-to-right-side"))->isEnabled());
    QVERIFY(!TitleBarEntry(menu, QStringLiteral("panel-menu.reset-layout"))->isEnabled());
    menu->close();
  }

  // A right click can bring a context-menu event and a release: only one menu opens.
  void aRightClickOpensOneMenu() {
    QMainWindow window;
    TitleBarMain(window);
    QDockWidget* dock = TitleBarDock(window, QStringLiteral("MeshDock"), Qt::LeftDockWidgetArea);
    InstallPanelHelp(&window, {}, nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* bar = dock->titleBarWidget();
    const QPoint at(20, 5);
    const QPoint global = bar->mapToGlobal(at);
    // Platforms differ in whether the context-menu event comes on the press or after the release,
    // so both orders are played. sendEvent delivers at once, which fixes the order exactly.
    auto click = [&](bool contextFirst) {
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(global), Qt::RightButton, Qt::RightButton,
                        Qt::NoModifier);
      QApplication::sendEvent(bar, &press);
      QContextMenuEvent context(QContextMenuEvent::Mouse, at, global);
      QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(global), Qt::RightButton, Qt::NoButton,
                          Qt::NoModifier);
      if (contextFirst) QApplication::sendEvent(bar, &context);
      QApplication::sendEvent(bar, &release);
      if (!contextFirst) QApplication::sendEvent(bar, &context);
    };
    click(true);
    QCOMPARE(bar->findChildren<QMenu*>().size(), 1);
    TitleBarMenu(dock)->close();
    // The first menu must be gone before the second round, or the count of one there would include
    // it.
    QTRY_COMPARE(bar->findChildren<QMenu*>().size(), 0);
    click(false);
    QCOMPARE(bar->findChildren<QMenu*>().size(), 1);
    TitleBarMenu(dock)->close();
    // A left release opens nothing.
    QMouseEvent left(QEvent::MouseButtonRelease, QPointF(at), QPointF(global), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &left);
    QTRY_COMPARE(bar->findChildren<QMenu*>().size(), 0);
  }

  void aPanelSavedFoldedStartsFoldedOneTurnLater() {
    // The key uses the object name as it stands, not the slug, and must be written before the
    // install for the bar to find it.
    LayoutStore().setValue(QStringLiteral("Panels/StudyDock/folded"), true);
    QMainWindow window;
    TitleBarMain(window);
    QDockWidget* study = TitleBarDock(window, QStringLiteral("StudyDock"), Qt::LeftDockWidgetArea,
                                      QStringLiteral("Study"));
    TitleBarDock(window, QStringLiteral("OtherDock"), Qt::LeftDockWidgetArea);
    InstallPanelHelp(&window, {}, nullptr);
    // The install returns with the panel still open; the saved fold is applied afterwards, from
    // the event loop.
    QVERIFY(!PanelFold::Folded(study));
    QTRY_VERIFY(PanelFold::Folded(study));
    // The fold button offers the opposite of the present state, so Expand shows that the bar
    // followed the restored fold.
    QCOMPARE(TitleBarButton(study, QStringLiteral("panel-fold.study-dock"))->toolTip(),
             QStringLiteral("Expand Study"));
  }
};

KESK_TEST(PanelTitleBarTest)
#include "PanelTitleBarTest.moc"
