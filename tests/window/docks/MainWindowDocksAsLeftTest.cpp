#include "KeskTest.h"

#include "BodiesTestKit.h"
#include "commands/ToolRow.h"
#include "engine/EngineInternal.h"
#include "studies/RecordDock.h"
#include "window/MainWindow.h"
#include "window/ShowPlainSurface.h"
#include "window/Workspaces.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/workbenches/CamFamily.h"

#include <QDockWidget>
#include <QJsonArray>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QJsonObject kPlate{{"name", "plate"},
                         {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{60, 40, 8}}}}};

// A window started as the program starts it: shown, fitted to its screen, past Home.
void StartAsAPersonDoes(MainWindow& window) {
  ShowWithPlainSurface(window);
  window.FitToScreen();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  window.resize(window.screen()->availableGeometry().size());
  KeskTest::SettleLayout(window);
  window.pages().ShowViewportPage();
  KeskTest::SettleLayout(window);
}

// The window's layout kept as a person's quit keeps it, then the window closed.
void QuitAsAPersonDoes(MainWindow& window) {
  window.workspacesSide().workspaces->Capture();
  window.workspacesSide().workspaces->Store();
  QVERIFY(window.close());
}

// Why a drawn face of the row shows no label, with the widths that decided it: empty
// when every face has its label and none waits behind the row's end.
QString RowUnlabelled(MainWindow& window, QDockWidget* dock) {
  ToolRow* row = window.toolRows().toolRow;
  if (!row || !row->isVisible()) return QStringLiteral("no tool row in sight");
  const QString widths = QStringLiteral(" in a row %1 wide, %2 with its labels, beside a dock %3 wide, its least %4")
                             .arg(row->width())
                             .arg(row->LabelledWidth())
                             .arg(dock ? dock->width() : -1)
                             .arg(dock ? std::max(dock->minimumSizeHint().width(), dock->minimumWidth()) : -1);
  if (row->Overflowing()) return QStringLiteral("faces behind the overflow") + widths;
  for (const ToolRowButton& entry : row->buttons) {
    if (!entry.button || !entry.button->isVisibleTo(row)) continue;
    if (entry.button->toolButtonStyle() == Qt::ToolButtonIconOnly || entry.button->text() != entry.label)
      return QStringLiteral("%1 without its label").arg(entry.label) + widths;
  }
  return QString();
}

// The docks in sight, by name, where they stand and whether behind a tab.
QString DocksSaid(MainWindow& window) {
  QStringList said;
  for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!dock->isVisible()) continue;
    const QRect at = dock->geometry();
    said << QStringLiteral("%1 %2,%3 %4x%5%6")
                .arg(dock->objectName())
                .arg(at.x())
                .arg(at.y())
                .arg(at.width())
                .arg(at.height())
                .arg(dock->visibleRegion().isEmpty() ? QStringLiteral(" behind") : QString());
  }
  said.sort();
  return said.join(QStringLiteral("; "));
}

QDockWidget* OpenDock(MainWindow& window, const QString& name) {
  if (name == QLatin1String("CamJobDock")) {
    window.cam().OpenCamJob();
    return window.cam().camJobDock;
  }
  auto* dock = window.findChild<QDockWidget*>(name, Qt::FindDirectChildrenOnly);
  if (dock && dock->isHidden()) dock->toggleViewAction()->trigger();
  return dock;
}

}  // namespace

// One panel open on the right of a desktop screen's window leaves the row room for
// every label, opened now or left open at the last quit.
class MainWindowLabelsBesideADockTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void theRowKeepsItsLabels_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QString>("dock");
    QTest::addColumn<bool>("restarted");
    QTest::newRow("the part beside the Scan panel") << "Model" << "ScanDock" << false;
    QTest::newRow("the part beside the Scan panel left open") << "Model" << "ScanDock" << true;
    QTest::newRow("the part beside the CAM job") << "Model" << "CamJobDock" << false;
    QTest::newRow("the part beside the CAM job left open") << "Model" << "CamJobDock" << true;
    QTest::newRow("Simulation beside the Scan panel") << "Strength" << "ScanDock" << false;
    QTest::newRow("Simulation beside the CAM job") << "Strength" << "CamJobDock" << false;
  }
  void theRowKeepsItsLabels() {
    QFETCH(QString, workspace);
    QFETCH(QString, dock);
    QFETCH(bool, restarted);
    QTemporaryDir folder;
    auto window = std::make_unique<MainWindow>();
    StartAsAPersonDoes(*window);
    if (QTest::currentTestFailed()) return;
    QVERIFY(window->screen()->availableGeometry().width() >= 1900);
    QVERIFY(BodiesKit::OpenPart(*window, folder, kPlate));
    window->workspacesSide().workspaces->SwitchTo(workspace);
    QDockWidget* opened = OpenDock(*window, dock);
    QVERIFY(opened);
    QTRY_VERIFY(opened->isVisible());
    if (restarted) {
      KeskTest::SettleLayout(*window);
      QuitAsAPersonDoes(*window);
      if (QTest::currentTestFailed()) return;
      window = std::make_unique<MainWindow>();
      StartAsAPersonDoes(*window);
      if (QTest::currentTestFailed()) return;
      QVERIFY(BodiesKit::OpenPart(*window, folder, kPlate));
      opened = OpenDock(*window, dock);
      QVERIFY(opened);
      QTRY_VERIFY(opened->isVisible());
    }
    KeskTest::SettleLayout(*window);
    QTRY_COMPARE_WITH_TIMEOUT(RowUnlabelled(*window, opened), QString(), 20000);
    window->workspacesSide().workspaces->SwitchTo("Model");
    QuitAsAPersonDoes(*window);
  }
};

// What the person left open, where and how high, stands so after a quit and a start.
class MainWindowDocksAsLeftTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void theDocksComeBackAsLeft_data() {
    QTest::addColumn<bool>("results");  // the Results dock opened along the bottom
    QTest::addColumn<int>("split");     // the Model Tree's height moved by this much
    QTest::newRow("the Results dock open") << true << 0;
    QTest::newRow("the left column's split moved down") << false << 80;
    QTest::newRow("the left column's split moved up") << false << -80;
    QTest::newRow("both") << true << 80;
  }
  void theDocksComeBackAsLeft() {
    QFETCH(bool, results);
    QFETCH(int, split);
    QTemporaryDir folder;
    QString left;
    {
      MainWindow window;
      StartAsAPersonDoes(window);
      if (QTest::currentTestFailed()) return;
      QVERIFY(BodiesKit::OpenPart(window, folder, kPlate));
      KeskTest::SettleLayout(window);
      if (results) {
        window.resultsDock->toggleViewAction()->trigger();
        QTRY_VERIFY(window.resultsDock->isVisible());
      }
      auto* tree = window.findChild<QDockWidget*>(QStringLiteral("OutlinerDock"));
      auto* details = window.findChild<QDockWidget*>(QStringLiteral("DetailsDock"));
      QVERIFY(tree && details && tree->isVisible() && details->isVisible());
      if (split != 0) {
        window.resizeDocks({tree, details}, {tree->height() + split, details->height() - split}, Qt::Vertical);
      }
      KeskTest::SettleLayout(window);
      left = DocksSaid(window);
      QuitAsAPersonDoes(window);
      if (QTest::currentTestFailed()) return;
    }
    MainWindow again;
    StartAsAPersonDoes(again);
    if (QTest::currentTestFailed()) return;
    QVERIFY(BodiesKit::OpenPart(again, folder, kPlate));
    KeskTest::SettleLayout(again);
    QTRY_COMPARE_WITH_TIMEOUT(DocksSaid(again), left, 10000);
    if (results) again.resultsDock->hide();
    QuitAsAPersonDoes(again);
  }
};

KESK_GL_TEST(MainWindowLabelsBesideADockTest)
KESK_GL_TEST(MainWindowDocksAsLeftTest)

#include "MainWindowDocksAsLeftTest.moc"
