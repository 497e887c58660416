#include "KeskTest.h"

#include "window/MainWindow.h"
#include "window/modelling/DimensionBoxFamily.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QToolBar>
#include <QtTest>

namespace {

QStringList Entries(QMenu* menu) {
  QStringList texts;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) texts << action->text();
  return texts;
}

}  // namespace

// Fitting needs a real screen: the offscreen one is only 800 by 600.
class MainWindowEventsTest : public QObject {
  Q_OBJECT

 private slots:
  void LargeWindowShrinksToTheScreen() {
    MainWindow window;
    window.resize(4000, 3000);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.FitToScreen();
    const QRect available = window.screen()->availableGeometry();
    QTRY_VERIFY(available.contains(window.frameGeometry()));
    QVERIFY(window.width() <= available.width());
    QVERIFY(window.width() >= available.width() - 100);  // only the frame is taken off
  }

  void NeverBelowTheMinimumHint() {
    MainWindow window;
    auto* wide = new QWidget(&window);
    wide->setMinimumSize(2600, 200);
    window.setCentralWidget(wide);
    window.resize(4000, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.FitToScreen();
    QTest::qWait(0);
    QCoreApplication::processEvents();
    const QRect available = window.screen()->availableGeometry();
    QVERIFY(window.width() >= window.minimumSizeHint().width());
    QCOMPARE(window.frameGeometry().left(), available.left());
  }

  void WindowInsideIsLeftAlone() {
    MainWindow window;
    window.resize(900, 600);
    window.move(120, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect before = window.geometry();
    window.FitToScreen();
    QCoreApplication::processEvents();
    QCOMPARE(window.geometry(), before);
  }

  // A window the person maximised is the window system's to size: not fitted at once,
  // nor on the repeat.
  void MaximisedWindowIsLeftAlone() {
    MainWindow window;
    window.resize(4000, 3000);
    window.setWindowState(Qt::WindowMaximized);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.isMaximized());
    const QRect before = window.geometry();
    window.FitToScreen();
    QCOMPARE(window.geometry(), before);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(window.geometry(), before);
  }

  // The window opens as it was closed: maximised, or fitted to the screen.
  void AWindowClosedMaximisedOpensMaximised_data() {
    QTest::addColumn<bool>("maximised");
    QTest::newRow("closed maximised") << true;
    QTest::newRow("closed at its own size") << false;
  }
  void AWindowClosedMaximisedOpensMaximised() {
    QFETCH(bool, maximised);
    {
      MainWindow last;
      last.show();
      if (maximised) last.showMaximized();
      QVERIFY(QTest::qWaitForWindowExposed(&last));
      QVERIFY(last.close());
    }
    MainWindow next;
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    next.FitToScreen();
    QCOMPARE(next.isMaximized(), maximised);
  }

  void ContextMenuOffersNeitherBar() {
    MainWindow window;
    auto* dock = new QDockWidget(QStringLiteral("Properties"), &window);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    auto* bar = new QToolBar(QStringLiteral("Workspaces"), &window);
    window.addToolBar(bar);
    window.workspacesSide().workspaceBar = bar;
    auto* row = new QToolBar(QStringLiteral("Tools"), &window);
    row->setObjectName(QStringLiteral("ToolRow"));
    window.addToolBar(row);
    row->hide();
    auto* main = new QToolBar(QStringLiteral("Main"), &window);
    window.addToolBar(main);
    std::unique_ptr<QMenu> menu(window.createPopupMenu());
    QVERIFY(menu);
    // The window's own docks, the one added here, the navigation bar and the main
    // toolbar; neither the status bar nor the workspace bar.
    QCOMPARE(Entries(menu.get()), (QStringList{"Model Tree", "Properties", "Content", "AI Jobs", "Simulation", "Thermal",
                                               "Media", "Results", "Sketch", "Render", "Mesh", "Plan", "Result Summary",
                                               "Assist History", "Assistant Chat", "Sample", "Manual", "CAM", "Scan", "Properties",
                                               "Navigation", "Main Toolbar", "Main"}));
  }

  void FirstPaintIsMarkedOnlyWhenTimed() {
    {
      MainWindow window;
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      window.repaint();
      QVERIFY(!window.property("firstPaintTimed").isValid());
    }
    qputenv("KESK_TIMING", "1");
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.property("firstPaintTimed").toBool());
    qunsetenv("KESK_TIMING");
  }

  void DockTabsKeepWholeNames() {
    MainWindow window;
    auto* one = new QDockWidget(QStringLiteral("Model Tree with a long name"), &window);
    auto* two = new QDockWidget(QStringLiteral("Properties"), &window);
    window.addDockWidget(Qt::LeftDockWidgetArea, one);
    window.addDockWidget(Qt::LeftDockWidgetArea, two);
    window.tabifyDockWidget(one, two);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTabBar* tabs = nullptr;
    QTRY_VERIFY((tabs = window.findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) != nullptr);
    QTRY_COMPARE(tabs->styleSheet(), QStringLiteral("QTabBar::tab { padding: 4px 8px; }"));
    QCOMPARE(tabs->elideMode(), Qt::ElideNone);
    QVERIFY(tabs->usesScrollButtons());
    QCOMPARE(tabs->shape(), QTabBar::RoundedNorth);  // the left area's tabs sit on top
  }

  // A group of two panels parted, one closed: the strip of one tab left is not seen in
  // the window, and the window comes to rest rather than hiding it and laying its docks
  // out again turn after turn.
  void APartedGroupsStripLeavesTheWindowAtRest() {
    MainWindow window;
    auto* one = new QDockWidget(QStringLiteral("One"), &window);
    auto* two = new QDockWidget(QStringLiteral("Two"), &window);
    window.addDockWidget(Qt::LeftDockWidgetArea, one);
    window.addDockWidget(Qt::LeftDockWidgetArea, two);
    window.tabifyDockWidget(one, two);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KeskTest::SettleLayout(window);
    two->close();
    KeskTest::SettleLayout(window);
    // What the closing itself still had to lay out is done within a few turns.
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    // Each time a strip is hidden the window lays its docks out again.
    struct Strips : QObject {
      int hidden = 0;
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::HideToParent) ++hidden;
        return false;
      }
    } strips;
    for (QTabBar* bar : window.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) bar->installEventFilter(&strips);
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
    QCOMPARE(strips.hidden, 0);
    for (QTabBar* bar : window.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
      if (bar->isVisible() && bar->count() < 2) QVERIFY(!bar->geometry().intersects(window.rect()));
  }

  void DimensionBoxClosesOnEscapeAndLeaving() {
    MainWindow window;
    auto* box = new QLineEdit(&window);
    box->installEventFilter(&window.dimensionBoxes());
    window.dimensionBoxes().dimensionBox = box;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A box that never had the focus is not closed by a focus-out.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(box, &out);
    QVERIFY(box->isVisible());

    // Typed in, then clicked elsewhere: the box goes.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(box, &in);
    QVERIFY(box->property("held").toBool());
    QCoreApplication::sendEvent(box, &out);
    QVERIFY(!box->isVisible());
    QCOMPARE(box->property("held").toBool(), false);

    box->show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QVERIFY(QCoreApplication::sendEvent(box, &escape));
    QVERIFY(!box->isVisible());
  }
};

KESK_GL_TEST(MainWindowEventsTest)
#include "MainWindowEventsTest.moc"
