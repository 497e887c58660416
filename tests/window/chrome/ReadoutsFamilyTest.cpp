/*
 * Checks ReadoutsFamily without a MainWindow, on a small ReadoutsContext built around a bare
 * QMainWindow. The readouts get their widgets through that context, and a test sets just the
 * pointers it needs, leaving the others null. A missing part has to read as empty or be refused
 * with a reason, never be dereferenced. The context is declared before the readouts in each test,
 * so it outlives the object that refers to it.
 */
#include "KeskTest.h"

#include "window/chrome/ReadoutsContext.h"
#include "window/chrome/ReadoutsFamily.h"

#include <QDockWidget>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A plain main window with what a test puts on it: no viewport, no tool row, no hand.
class ReadoutsOnAPlainWindow final : public ReadoutsContext {
 public:
  // Owns, through Qt's parent links, the docks, menus and labels the tests create. The raw
  // pointers below only refer to them, and null means not built yet.
  QMainWindow host;
  QJsonObject spec;
  QTreeWidget* properties = nullptr;
  QDockWidget* outliner = nullptr;
  QDockWidget* details = nullptr;
  QDockWidget* content = nullptr;
  QMenu* viewMenu = nullptr;
  QLabel* kernel = nullptr;
  QList<QLabel*> statusItems;

  QMainWindow& Host() override { return host; }
  // Null here and in the other fixed overrides, so a readout that uses one of these parts without
  // testing it first would crash the test.
  ViewportWidget* Viewport() const override { return nullptr; }
  CentreStack* Centre() const override { return nullptr; }
  ModelHand* Hand() const override { return nullptr; }
  ToolRow* TheToolRow() override { return nullptr; }
  const QJsonObject& PartSpec() const override { return spec; }
  ResultPanel* TheResultPanel() override { return nullptr; }
  QDockWidget* DetailsDock() const override { return details; }
  QDockWidget* SlmDock() const override { return nullptr; }
  QString CurrentWorkspace() const override { return QStringLiteral("Model"); }
  AssistPage* TheAssistPage() const override { return nullptr; }
  QTreeWidget* PropertiesTree() const override { return properties; }
  QStringList PropertiesSaid() const override { return {}; }
  QDockWidget* OutlinerDock() const override { return outliner; }
  QDockWidget* ContentDock() const override { return content; }
  QMenu* ViewMenu() const override { return viewMenu; }
  QWidget* SlmPlanPanel() const override { return nullptr; }
  QWidget* HandOverlayWidget() const override { return nullptr; }
  QLabel* KernelRow() const override { return kernel; }
  QList<QLabel*> StatusBarItems() const override { return statusItems; }
};

// Starts each dock on the right, so that a move to the bottom can be told from no move. The host
// becomes the parent, which lets findChild reach the dock by its object name.
QDockWidget* ReadoutsDock(QMainWindow& host, const QString& name, const QString& title) {
  auto* dock = new QDockWidget(title, &host);
  dock->setObjectName(name);
  host.addDockWidget(Qt::RightDockWidgetArea, dock);
  return dock;
}

}  // namespace

// The readouts on a window that has only some of its parts: what is not built reads as
// nothing, and what is built reads as the person sees it.
class ReadoutsFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  void StatusBarReadsTheVisibleItemsAsPlainText() {
    ReadoutsOnAPlainWindow window;
    QStatusBar* bar = window.host.statusBar();
    // The labels hold markup but must read back as plain text: &nbsp; becomes an ordinary space
    // and the bold tags disappear, while double spaces are kept.
    auto* cursor = new QLabel(QStringLiteral("Cursor&nbsp; X 1&nbsp;&nbsp;Y 2"), bar);
    auto* grid = new QLabel(QStringLiteral("<b>Grid</b> 5 mm"), bar);
    auto* selection = new QLabel(QStringLiteral("1 face"), bar);
    for (QLabel* label : {cursor, grid, selection}) bar->addPermanentWidget(label);
    // The host window is never shown, so isVisible() would be false for all three labels. What
    // counts is whether a label was itself hidden, which is why the other two are still read.
    selection->hide();
    // The machine item is not built yet.
    window.statusItems = {cursor, grid, selection, nullptr};
    ReadoutsFamily readouts(window);
    QCOMPARE(readouts.StatusBarSaid(), (QStringList{"Cursor  X 1  Y 2", "Grid 5 mm"}));
    selection->show();
    QCOMPARE(readouts.StatusBarSaid(), (QStringList{"Cursor  X 1  Y 2", "Grid 5 mm", "1 face"}));
  }

  void WhatIsNotBuiltReadsAsNothing() {
    ReadoutsOnAPlainWindow window;
    ReadoutsFamily readouts(window);
    // No tool row: every row readout is empty and nothing overflows.
    QVERIFY(readouts.ToolRowSaid().isEmpty());
    QVERIFY(readouts.ToolRowSaidFor(QStringLiteral("Part")).isEmpty());
    QVERIFY(readouts.ToolRowFor(QStringLiteral("Part")).isEmpty());
    QVERIFY(readouts.ToolRowPanelsFor(QStringLiteral("Part")).isEmpty());
    QVERIFY(readouts.ToolRowPanelList(QStringLiteral("CREATE")).isEmpty());
    QVERIFY(readouts.ToolRowFacesFor(QStringLiteral("Part")).isEmpty());
    QVERIFY(readouts.ToolRowSubjects().isEmpty());
    QVERIFY(readouts.BodyMenuSaid().isEmpty());
    QVERIFY(!readouts.ToolRowOverflowing());
    // No kernel row, Properties tree, Result panel, centre stack, hand or Assist page.
    QCOMPARE(readouts.KernelRowSaid(), QString());
    QCOMPARE(readouts.DetailsTip(QStringLiteral("Mass")), QString());
    QVERIFY(readouts.ResultPanelSaid().isEmpty());
    QCOMPARE(readouts.DoorsShowing(), nullptr);
    QVERIFY(readouts.AssistSaid().isEmpty());
    QString why;
    QVERIFY(!readouts.ListenForModels(QStringLiteral("/nowhere"), why));
    // The null panel leads to a refusal that names the figure asked for. It replaces whatever the
    // call before it left in why.
    QVERIFY(!readouts.FocusSlmFigure(QStringLiteral("SlmFigure"), why));
    QCOMPARE(why, QStringLiteral("the AI Jobs panel has no figure called SlmFigure in it"));
    // No viewport: the hand reads an empty scene.
    const QJsonObject state = readouts.ViewportHandState();
    // The state object is still filled in without a viewport, with counts of zero. The sketch key
    // is different: it is left out altogether.
    QCOMPARE(state.value(QStringLiteral("triangles")).toInteger(), 0);
    QCOMPARE(state.value(QStringLiteral("parts")).toInt(), 0);
    QVERIFY(!state.contains(QStringLiteral("sketch")));
  }

  void PanelsMoveOnlyAmongTheBuiltOnes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dock");
    QTest::addColumn<bool>("moved");
    // The name differs from the title "Properties" in its first letter, so titles are matched
    // without regard to case.
    QTest::newRow("a built panel by title") << "properties" << "DetailsDock" << true;
    QTest::newRow("a built panel by object name") << "Content" << "ContentDock" << true;
    QTest::newRow("a panel not built yet") << "Model Tree" << "OutlinerDock" << false;
  }

  void PanelsMoveOnlyAmongTheBuiltOnes() {
    QFETCH(QString, name);
    // The object name, used to find the dock again afterwards. It is separate from the name given
    // to MovePanel, because the row that is refused must also show that its dock stayed where it
    // was.
    QFETCH(QString, dock);
    QFETCH(bool, moved);
    ReadoutsOnAPlainWindow window;
    window.details = ReadoutsDock(window.host, QStringLiteral("DetailsDock"), QStringLiteral("Properties"));
    window.content = ReadoutsDock(window.host, QStringLiteral("ContentDock"), QStringLiteral("Content"));
    // A dock of that name the window holds no pointer to is not one of the movable panels.
    ReadoutsDock(window.host, QStringLiteral("OutlinerDock"), QStringLiteral("Model Tree"));
    ReadoutsFamily readouts(window);
    QString why;
    QCOMPARE(readouts.MovePanel(name, QStringLiteral("bottom"), why), moved);
    const Qt::DockWidgetArea area = window.host.dockWidgetArea(window.host.findChild<QDockWidget*>(dock));
    if (moved) {
      QVERIFY2(why.isEmpty(), qPrintable(why));
      QCOMPARE(area, Qt::BottomDockWidgetArea);
    } else {
      QCOMPARE(area, Qt::RightDockWidgetArea);
      // The reason repeats the name as it was typed and lists the three movable panels, including
      // Outliner, which is not built here.
      QCOMPARE(why, QStringLiteral("there is no panel called %1; this window has Outliner, Details and Content")
                        .arg(name));
    }
  }

  void MenusAndDrawStylesAreTheHostsOwn() {
    ReadoutsOnAPlainWindow window;
    ReadoutsFamily readouts(window);
    QString why;
    // Before the View menu is built, no draw style is there to use.
    QVERIFY(!readouts.UseDrawStyle(QStringLiteral("Shaded"), why));
    // The menu is added after the readouts were constructed and is found all the same, so the
    // context has to be asked at each call and not once at the start.
    window.viewMenu = window.host.menuBar()->addMenu(QStringLiteral("&View"));
    // "view" finds "&View": neither the case nor the ampersand that marks the keyboard mnemonic
    // counts in the match.
    QCOMPARE(readouts.MenuNamed(QStringLiteral("view")), window.viewMenu);
    QCOMPARE(readouts.MenuNamed(QStringLiteral("File")), nullptr);
    int shaded = 0;
    // A draw style is an action in the "Draw Style" submenu of the View menu and is chosen by its
    // text. The counter shows that the action was triggered once, not merely found.
    connect(window.viewMenu->addMenu(QStringLiteral("Draw Style"))->addAction(QStringLiteral("Shaded")),
            &QAction::triggered, this, [&shaded] { ++shaded; });
    QVERIFY2(readouts.UseDrawStyle(QStringLiteral("Shaded"), why), qPrintable(why));
    QCOMPARE(shaded, 1);
  }
};

KESK_TEST(ReadoutsFamilyTest)
#include "ReadoutsFamilyTest.moc"
