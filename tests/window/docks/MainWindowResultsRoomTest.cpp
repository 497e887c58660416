#include "KeskTest.h"

#include "engine/EngineInternal.h"
#include "help/PanelTitleBar.h"
#include "studies/RecordDock.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/ShowPlainSurface.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/docks/PagesFamily.h"

#include <QAction>
#include <QDockWidget>
#include <QtTest>

namespace {

// The window as the program starts it on a person's screen: shown, fitted, settled.
void ResultsRoomStart(MainWindow& window) {
  window.NobodyIsHere();
  ShowWithPlainSurface(window);
  window.FitToScreen();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  KeskTest::SettleLayout(window);
  window.pages().ShowViewportPage();
  KeskTest::SettleLayout(window);
}

// The Results dock, its height against the window's and the view's, for a failure's message.
QString ResultsRoomSaid(MainWindow& window) {
  RecordDock* dock = window.resultsDock;
  return QStringLiteral("the Results dock %1 high (least %5)%2 in a window %3 high, the view %4 high")
      .arg(dock->height())
      .arg(dock->isFloating() ? QStringLiteral(" and floating") : QString())
      .arg(window.height())
      .arg(window.viewport ? window.viewport->height() : -1)
      .arg(std::max(dock->minimumSizeHint().height(), dock->minimumHeight()));
}

// Opened as it comes out of hiding, the Results dock stands at three tenths of the
// window, or as tall as the view's two fifths of the window leave it where the screen is
// narrower than the window is made for: never the few lines its stack asks for.
bool ResultsRoomReadable(MainWindow& window) {
  RecordDock* dock = window.resultsDock;
  if (!dock->isVisible() || dock->isFloating() || !window.viewport) return false;
  const int wanted = static_cast<int>(window.height() * 0.3);
  const bool viewAtItsShare = window.viewport->height() <= 2 * window.height() / 5 + 2;
  return std::abs(dock->height() - wanted) <= 2 || (dock->height() < wanted && viewAtItsShare);
}

}  // namespace

// The docks that show results on a laptop's screen under a window manager, as a person
// opens them.
class MainWindowFramedResultsRoomTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void theResultsDockOpensAtAHeightItReadsAt_data() {
    QTest::addColumn<bool>("fromTheMenu");
    QTest::newRow("from the Window menu") << true;
    QTest::newRow("as a result shows it") << false;
  }
  void theResultsDockOpensAtAHeightItReadsAt() {
    QFETCH(bool, fromTheMenu);
    MainWindow window;
    ResultsRoomStart(window);
    if (QTest::currentTestFailed()) return;
    window.workspacesSide().SetWorkspace(QStringLiteral("Strength"));
    KeskTest::SettleLayout(window);
    RecordDock* dock = window.resultsDock;
    QVERIFY(dock && dock->isHidden());
    // Twice, the second time after it was closed by its title bar's close.
    for (int open = 0; open < 2; ++open) {
      if (fromTheMenu) {
        dock->toggleViewAction()->trigger();
      } else {
        window.study().ShowStudySheet(true);
      }
      KeskTest::SettleLayout(window);
      QTRY_VERIFY2_WITH_TIMEOUT(ResultsRoomReadable(window), qPrintable(ResultsRoomSaid(window)), 60000);
      // And the view keeps its share of the window.
      QTRY_VERIFY2_WITH_TIMEOUT(window.viewport->height() >= 2 * window.height() / 5 - 2,
                                qPrintable(ResultsRoomSaid(window)), 60000);
      ClosePanel(dock);
      KeskTest::SettleLayout(window);
      QVERIFY(dock->isHidden());
    }
  }

  // A press on the edge of the dock's title bar, where it meets the separator over it,
  // and a drag upwards: the dock grows by the drag and stays in its place, as the
  // separator itself resizes it. A drag that starts inside the title bar still moves it.
  void aDragOfTheResultsDocksEdgeResizesIt() {
    MainWindow window;
    ResultsRoomStart(window);
    if (QTest::currentTestFailed()) return;
    window.workspacesSide().SetWorkspace(QStringLiteral("Strength"));
    RecordDock* dock = window.resultsDock;
    window.study().ShowStudySheet(true);
    KeskTest::SettleLayout(window);
    QTRY_VERIFY2_WITH_TIMEOUT(ResultsRoomReadable(window), qPrintable(ResultsRoomSaid(window)), 60000);
    // Room to grow into, within the view's share of the window.
    window.resizeDocks({dock}, {100}, Qt::Vertical);
    KeskTest::SettleLayout(window);
    QTRY_COMPARE_WITH_TIMEOUT(dock->height(), 100, 60000);
    DockTitle* title = DockTitleOf(dock);
    QVERIFY(title && title->isVisible());
    QCOMPARE(title->mapTo(dock, QPoint(0, 0)).y(), 0);
    const int before = dock->height();
    // The pointer's way in the window's own points: the bar moves up under it.
    const QPoint edge = title->mapTo(&window, QPoint(title->width() / 2, 1));
    QTest::mousePress(title, Qt::LeftButton, Qt::NoModifier, QPoint(title->width() / 2, 1));
    for (int step = 1; step <= 4; ++step) {
      QTest::mouseMove(&window, edge - QPoint(0, 10 * step));
      QCoreApplication::processEvents();
    }
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, edge - QPoint(0, 40));
    KeskTest::SettleLayout(window);
    QVERIFY2(!dock->isFloating(), qPrintable(ResultsRoomSaid(window)));
    // By the drag, less the few pixels the window's separator lets the pointer go
    // before it follows.
    QVERIFY2(dock->height() >= before + 30 && dock->height() <= before + 42,
             qPrintable(QStringLiteral("%1, %2 high before the drag").arg(ResultsRoomSaid(window)).arg(before)));
    QCOMPARE(window.dockWidgetArea(dock), Qt::BottomDockWidgetArea);
  }
};

KESK_GL_FRAMED_TEST(MainWindowFramedResultsRoomTest)
#include "MainWindowResultsRoomTest.moc"
