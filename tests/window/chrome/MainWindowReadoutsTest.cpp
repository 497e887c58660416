/*
 * Checks what a MainWindow's readouts() lists, moves, switches or pictures when it is given names
 * as plain strings. Each test builds its own window, puts a tree, menu or dock in a known state,
 * and compares the answer with it. Calls that can be refused return false and fill a reason naming
 * the valid choices, so those sentences are compared whole. Whether case matters in a name depends
 * on the call, and the tests pin that down.
 */
#include "KeskTest.h"

#include "engine/EngineInternal.h"
#include "viewport/ViewportWidget.h"
#include "window/menus/MenuBarFamily.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/menus/FileMenuFamily.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

class MainWindowReadoutsTest : public QObject {
  Q_OBJECT

 private slots:
  // Set before any window is built, so that each one starts with the engine that stands in the
  // build's folder.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void DetailsSaidAndTips() {
    MainWindow w;
    QVERIFY(w.readouts().DetailsSaid().isEmpty());
    auto* part = new QTreeWidgetItem(w.details, QStringList{QStringLiteral("Part"), QStringLiteral("Bracket")});
    auto* mass = new QTreeWidgetItem(part, QStringList{QStringLiteral("Mass"), QStringLiteral("1.2 kg")});
    mass->setToolTip(1, QStringLiteral("from the density"));
    // A third level: DetailsSaid lists top-level rows, each followed by its children, and goes no
    // deeper, so this row is left out.
    new QTreeWidgetItem(mass, QStringList{QStringLiteral("Deep"), QStringLiteral("not listed")});
    auto* size = new QTreeWidgetItem(w.details, QStringList{QStringLiteral("Size"), QStringLiteral("10 mm")});
    size->setToolTip(1, QStringLiteral("x"));
    QCOMPARE(w.readouts().DetailsSaid(), (QStringList{"Part\tBracket", "Mass\t1.2 kg", "Size\t10 mm"}));
    QCOMPARE(w.readouts().DetailsTip(QStringLiteral("Mass")), QStringLiteral("from the density"));
    QCOMPARE(w.readouts().DetailsTip(QStringLiteral("Size")), QStringLiteral("x"));
    QCOMPARE(w.readouts().DetailsTip(QStringLiteral("Deep")), QString());
    QCOMPARE(w.readouts().DetailsTip(QStringLiteral("mass")), QString());
  }

  // An edge is a side in any case with an optional :size. A panel is found by its title in any
  // case or by its object name less Dock. The refused middle row expects the right side because
  // Details must stay where it started.
  void MovePanel_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("edge");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QString>("dock");
    QTest::addColumn<int>("area");
    QTest::addColumn<QString>("reason");
    QTest::newRow("title in any case, bottom") << "model tree" << "bottom" << true << "OutlinerDock"
                                               << int(Qt::BottomDockWidgetArea) << "";
    QTest::newRow("object name less Dock") << "Details" << "left:300" << true << "DetailsDock"
                                           << int(Qt::LeftDockWidgetArea) << "";
    QTest::newRow("a bad size moves without resizing") << "Details" << "left:abc" << true << "DetailsDock"
                                                       << int(Qt::LeftDockWidgetArea) << "";
    QTest::newRow("upper-case side") << "content" << "TOP:120" << true << "ContentDock"
                                     << int(Qt::TopDockWidgetArea) << "";
    QTest::newRow("not an edge") << "Details" << "middle:200" << false << "DetailsDock"
                                 << int(Qt::RightDockWidgetArea)
                                 << "middle:200 is not an edge; the edges are left, right, top and bottom";
    QTest::newRow("no such panel") << "Media" << "left" << false << "" << 0
                                   << "there is no panel called Media; this window has Outliner, Details and "
                                      "Content";
  }

  void MovePanel() {
    QFETCH(QString, name);
    QFETCH(QString, edge);
    QFETCH(bool, moved);
    QFETCH(QString, dock);
    QFETCH(int, area);
    QFETCH(QString, reason);
    MainWindow w;
    QString why;
    QCOMPARE(w.readouts().MovePanel(name, edge, why), moved);
    QCOMPARE(why, reason);
    if (!dock.isEmpty()) {
      auto* panel = w.findChild<QDockWidget*>(dock);
      QCOMPARE(int(w.dockWidgetArea(panel)), area);
      // Asks isHidden rather than isVisible, since the window is never shown and isVisible would
      // be false for any child of it.
      if (moved) QVERIFY(!panel->isHidden());
    }
  }

  void MenusByTitle() {
    MainWindow w;
    QMenu* file = w.fileMenus().fileMenu;
    QMenu* view = w.bar().viewMenu;
    // Checked first, or a null menu would match a null answer in the comparisons below.
    QVERIFY(file && view);
    QCOMPARE(w.readouts().MenuNamed(QStringLiteral("file")), file);
    QCOMPARE(w.readouts().MenuNamed(QStringLiteral("VIEW")), view);
    QCOMPARE(w.readouts().MenuNamed(QStringLiteral("Nowhere")), nullptr);
  }

  void ShowFlags() {
    MainWindow w;
    // Flag names begin with a capital Show, so this entry must not turn up in the list.
    w.bar().viewMenu->addAction(QStringLiteral("Other"))->setObjectName(QStringLiteral("showLower"));
    // The View menu's Show entries, in their order.
    QCOMPARE(w.readouts().ShowFlagNames(),
             (QStringList{"ShowGrid", "ShowMeshEdges", "ShowBounds", "ShowHandle", "ShowSelectionOutline"}));
    QAction* edges = w.bar().viewMenu->findChild<QAction*>(QStringLiteral("ShowMeshEdges"), Qt::FindChildrenRecursively);
    QVERIFY(edges);
    edges->setChecked(false);
    QString why;
    QVERIFY(w.readouts().UseShowFlag(QStringLiteral("ShowMeshEdges"), true, why));
    QVERIFY(edges->isChecked());
    QVERIFY(!w.readouts().UseShowFlag(QStringLiteral("ShowWings"), true, why));
    QCOMPARE(why, QStringLiteral("there is no show flag called ShowWings in the View menu; it carries ShowGrid, "
                                 "ShowMeshEdges, ShowBounds, ShowHandle, ShowSelectionOutline"));
  }

  void DrawStyles() {
    MainWindow w;
    // UseDrawStyle has to refuse with its usual sentence when there is no menu. The six row names
    // in that sentence are fixed text: they also appear later, when the menu holds two rows.
    w.bar().viewMenu = nullptr;  // as before the View menu is built
    QString why;
    QVERIFY(!w.readouts().UseDrawStyle(QStringLiteral("Shaded"), why));
    const QString none = QStringLiteral(
        "there is no Draw Style row called %1; the View menu carries Points, Wireframe, Hidden Line, No Shading, "
        "Shaded, Flat Lines");
    QCOMPARE(why, none.arg(QStringLiteral("Shaded")));
    w.bar().viewMenu = w.menuBar()->addMenu(QStringLiteral("&View"));
    QMenu* styles = w.bar().viewMenu->addMenu(QStringLiteral("Draw Style"));
    QStringList triggered;
    for (const QString& name : {QStringLiteral("Wireframe"), QStringLiteral("Shaded")}) {
      // UseDrawStyle works by triggering the menu row, which this log records. The name is
      // captured by value because the loop's reference does not outlive the loop.
      connect(styles->addAction(name), &QAction::triggered, this, [&triggered, name] { triggered << name; });
    }
    QVERIFY(w.readouts().UseDrawStyle(QStringLiteral("Shaded"), why));
    QCOMPARE(triggered, QStringList{QStringLiteral("Shaded")});
    QVERIFY(!w.readouts().UseDrawStyle(QStringLiteral("shaded"), why));
    QCOMPARE(why, none.arg(QStringLiteral("shaded")));
  }

  void AsDrawnShowsAnOpenContextMenu() {
    MainWindow w;
    w.NobodyIsHere();
    w.resize(1000, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.pages().ShowViewportPage();
    QMenu menu(&w);
    menu.addAction(QStringLiteral("Hide"));
    menu.addAction(QStringLiteral("Show Only"));
    const QPoint at = w.viewport->mapToGlobal(QPoint(200, 150));
    menu.popup(at);
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // A popup is a window of its own, so w.grab() does not contain it. AsDrawn has to add it at
    // its place while keeping the grab's size.
    const QImage picture = w.readouts().AsDrawn();
    QCOMPARE(picture.size(), w.grab().size());
    // The place is read back from the menu instead of reusing the requested point, because Qt may
    // shift a popup to keep it on the screen.
    const QPoint inWindow = w.mapFromGlobal(menu.mapToGlobal(QPoint(0, 0)));
    const QImage shot = menu.grab().toImage().convertToFormat(picture.format());
    // The menu's own pixels stand in the picture at its place.
    int same = 0;
    int looked = 0;
    // Leaves out a 2-pixel rim and samples each third pixel: a menu 100 wide is read at x = 2, 5
    // and so on to 95, which is 32 columns. All samples must match exactly.
    for (int y = 2; y < shot.height() - 2; y += 3) {
      for (int x = 2; x < shot.width() - 2; x += 3) {
        ++looked;
        if (picture.pixel(inWindow + QPoint(x, y)) == shot.pixel(x, y)) ++same;
      }
    }
    QCOMPARE(same, looked);
    menu.close();
  }
};

KESK_GL_TEST(MainWindowReadoutsTest)
#include "MainWindowReadoutsTest.moc"
