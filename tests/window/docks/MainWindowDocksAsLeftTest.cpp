#include "KeskTest.h"

#include "BodiesTestKit.h"
#include "DocumentsTestKit.h"
#include "commands/ToolRow.h"
#include "engine/EngineInternal.h"
#include "studies/RecordDock.h"
#include "studies/StudyPanel.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/MainWindow.h"
#include "window/ShowPlainSurface.h"
#include "window/Workspaces.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/workbenches/CamFamily.h"

#include <QDir>
#include <QDockWidget>
#include <QScopeGuard>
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

// The docks shown, by name, where those in sight stand, and those behind a tab.
QString DocksSaid(MainWindow& window) {
  QStringList said;
  for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!dock->isVisible()) continue;
    // A tab behind another stands off the screen, wherever the window last put it.
    if (dock->visibleRegion().isEmpty()) {
      said << QStringLiteral("%1 behind").arg(dock->objectName());
      continue;
    }
    const QRect at = dock->geometry();
    said << QStringLiteral("%1 %2,%3 %4x%5").arg(dock->objectName()).arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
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
    QTRY_COMPARE_WITH_TIMEOUT(RowUnlabelled(*window, opened), QString(), 60000);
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
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<bool>("results");  // the Results dock opened along the bottom
    QTest::addColumn<int>("split");     // the Model Tree's height moved by this much
    QTest::newRow("the Results dock open") << "Model" << true << 0;
    QTest::newRow("the left column's split moved down") << "Model" << false << 80;
    QTest::newRow("the left column's split moved up") << "Model" << false << -80;
    QTest::newRow("both") << "Model" << true << 80;
    QTest::newRow("Simulation's split moved down") << "Strength" << false << 80;
    QTest::newRow("Simulation's split moved up") << "Strength" << false << -80;
    QTest::newRow("Simulation with the Results dock open") << "Strength" << true << 40;
  }
  void theDocksComeBackAsLeft() {
    QFETCH(QString, workspace);
    QFETCH(bool, results);
    QFETCH(int, split);
    QTemporaryDir folder;
    QString left;
    {
      MainWindow window;
      StartAsAPersonDoes(window);
      if (QTest::currentTestFailed()) return;
      QVERIFY(BodiesKit::OpenPart(window, folder, kPlate));
      window.workspacesSide().workspaces->SwitchTo(workspace);
      KeskTest::SettleLayout(window);
      if (results) {
        window.resultsDock->toggleViewAction()->trigger();
        QTRY_VERIFY(window.resultsDock->isVisible());
      }
      // The tree and the panel under it in the left column.
      auto* tree = window.findChild<QDockWidget*>(QStringLiteral("OutlinerDock"));
      QDockWidget* under = nullptr;
      for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        if (dock != tree && dock->isVisible() && !dock->visibleRegion().isEmpty() &&
            window.dockWidgetArea(dock) == Qt::LeftDockWidgetArea && dock->y() > tree->y())
          under = dock;
      QVERIFY(tree && under && tree->isVisible());
      if (split != 0) {
        window.resizeDocks({tree, under}, {tree->height() + split, under->height() - split}, Qt::Vertical);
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
    QCOMPARE(again.workspacesSide().workspaces->current, workspace);
    QTRY_COMPARE_WITH_TIMEOUT(DocksSaid(again), left, 10000);
    if (results) again.resultsDock->hide();
    again.workspacesSide().workspaces->SwitchTo("Model");
    QuitAsAPersonDoes(again);
  }
};

// A solved study's column, the Result Summary tabbed over the tree, its split moved or
// not, and the Results dock open or not: the project opened again after a start stands
// as it was left.
class MainWindowSolvedDocksAsLeftTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void theSolvedColumnComesBackAsLeft_data() {
    QTest::addColumn<bool>("results");
    QTest::addColumn<int>("split");
    QTest::newRow("as the solve left it") << false << 0;
    QTest::newRow("the summary's split moved down") << false << 80;
    QTest::newRow("the Results dock open") << true << 0;
  }
  void theSolvedColumnComesBackAsLeft() {
    QFETCH(bool, results);
    QFETCH(int, split);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("Puck.keskproj.json");
    QString left;
    {
      MainWindow w;
      StartAsAPersonDoes(w);
      if (QTest::currentTestFailed()) return;
      StudyPanel* panel = nullptr;
      DocumentsTestKit::SolvePlateInSteel(w, folder.path(), panel);
      if (QTest::currentTestFailed()) return;
      auto* summary = w.findChild<QDockWidget*>(QStringLiteral("ResultDock"));
      QTRY_VERIFY_WITH_TIMEOUT(summary && summary->isVisible() && !summary->visibleRegion().isEmpty(), 60000);
      QVERIFY(DocumentsTestKit::SavedWhole(w, file));
      KeskTest::SettleLayout(w);
      if (results && w.resultsDock->isHidden()) w.resultsDock->toggleViewAction()->trigger();
      if (!results && !w.resultsDock->isHidden()) w.resultsDock->hide();
      auto* study = w.findChild<QDockWidget*>(QStringLiteral("StudyDock"));
      QVERIFY(study && study->isVisible());
      if (split != 0) w.resizeDocks({summary, study}, {summary->height() + split, study->height() - split}, Qt::Vertical);
      KeskTest::SettleLayout(w);
      left = DocksSaid(w);
      QuitAsAPersonDoes(w);
      if (QTest::currentTestFailed()) return;
    }
    MainWindow again;
    const auto modelAgain = qScopeGuard([&again] { again.workspacesSide().SetWorkspace("Model"); });
    // As the program starts: shown, fitted, the project left open reopened at once, and
    // the window brought to the size it was closed at by the window system a moment later.
    ShowWithPlainSurface(again);
    again.FitToScreen();
    QString why;
    QVERIFY2(again.projectLife().OpenProjectFile(file, why), qPrintable(why));
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.resize(again.screen()->availableGeometry().size());
    QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(again), 60000);
    again.workspacesSide().SetWorkspace("Strength");
    StudyPanel* study = again.study().studyPanel;
    QVERIFY(study);
    QTRY_VERIFY_WITH_TIMEOUT(study->Measured() && !study->Carrying(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(study->OutcomeNow(), int(StudyPanel::Solved), 60000);
    KeskTest::SettleLayout(again);
    QTRY_COMPARE_WITH_TIMEOUT(DocksSaid(again), left, 10000);
  }
};

KESK_GL_TEST(MainWindowLabelsBesideADockTest)
KESK_GL_TEST(MainWindowSolvedDocksAsLeftTest)
KESK_GL_TEST(MainWindowDocksAsLeftTest)

#include "MainWindowDocksAsLeftTest.moc"
