#include "KeskTest.h"

#include "DocumentsTestKit.h"
#include "engine/EngineInternal.h"
#include "studies/StudyPanel.h"
#include "window/MainWindow.h"
#include "window/ShowPlainSurface.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QDir>
#include <QDockWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The docks the person sees, by name, where they stand and which of a tabbed group is in
// front: what a quit and a start must give back as it was.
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

// A window started as the program starts it, shown and then fitted to its screen, on the
// page a part opened at the start brings, with the rows over the view that Home has not.
void StartAsTheProgramDoes(MainWindow& window) {
  ShowWithPlainSurface(window);
  window.FitToScreen();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  KeskTest::SettleLayout(window);
  window.pages().ShowViewportPage();
  KeskTest::SettleLayout(window);
}

// Three quits and starts, each from the layout the one before kept, give the docks back
// to the pixel.
void DocksStandAsTheyWereAfterThreeRestarts() {
  QString first;
  for (int start = 0; start < 4; ++start) {
    MainWindow window;
    StartAsTheProgramDoes(window);
    if (QTest::currentTestFailed()) return;
    const QString now = DocksSaid(window);
    if (start == 0)
      first = now;
    else
      QCOMPARE(now, first);
    if (QTest::currentTestFailed()) return;
    QVERIFY(window.close());
  }
  QVERIFY(first.contains(QLatin1String("OutlinerDock")));
}

// Which of the Model Tree's tab group stands in front, and where the Result Summary is.
QString TreeGroupSaid(MainWindow& window) {
  auto* tree = window.findChild<QDockWidget*>(QStringLiteral("OutlinerDock"));
  auto* summary = window.findChild<QDockWidget*>(QStringLiteral("ResultDock"));
  if (!tree || !summary) return QStringLiteral("no dock");
  const auto said = [](QDockWidget* dock) {
    return QStringLiteral("%1 %2").arg(dock->objectName(),
                                       !dock->isVisible()                 ? QStringLiteral("hidden")
                                       : dock->visibleRegion().isEmpty() ? QStringLiteral("behind")
                                                                         : QStringLiteral("in front"));
  };
  return QStringLiteral("%1; %2%3")
      .arg(said(tree), said(summary),
           window.tabifiedDockWidgets(tree).contains(summary) ? QStringLiteral(", a tab beside it") : QString());
}

}  // namespace

// A solve brings its summary forward; the same result read back after a restart stands
// where the person left it, behind the Model Tree or in front of it.
class MainWindowRestartFrontTabTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void theTabLeftInFrontStaysInFrontAfterARestart_data() {
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("said");
    QTest::newRow("the tree") << "OutlinerDock" << "OutlinerDock in front; ResultDock behind, a tab beside it";
    QTest::newRow("the summary") << "ResultDock" << "OutlinerDock behind; ResultDock in front, a tab beside it";
  }
  void theTabLeftInFrontStaysInFrontAfterARestart() {
    QFETCH(QString, front);
    QFETCH(QString, said);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("Puck.keskproj.json");
    {
      MainWindow w;
      StudyPanel* panel = nullptr;
      DocumentsTestKit::SolvePlateInSteel(w, folder.path(), panel);
      if (QTest::currentTestFailed()) return;
      QTRY_COMPARE_WITH_TIMEOUT(TreeGroupSaid(w), QStringLiteral("OutlinerDock behind; ResultDock in front, a tab beside it"),
                                10000);
      QVERIFY(DocumentsTestKit::SavedWhole(w, file));
      w.findChild<QDockWidget*>(front)->raise();
      QTRY_COMPARE_WITH_TIMEOUT(TreeGroupSaid(w), said, 10000);
      // Kept as the window of a person who quits keeps it: a test's window keeps none.
      w.workspacesSide().workspaces->Capture();
      w.workspacesSide().workspaces->Store();
      QVERIFY(w.close());
    }
    MainWindow again;
    const auto modelAgain = qScopeGuard([&again] { again.workspacesSide().SetWorkspace("Model"); });
    QString why;
    QVERIFY2(again.projectLife().OpenProjectFile(file, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(again), 60000);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.workspacesSide().SetWorkspace("Strength");
    StudyPanel* study = again.study().studyPanel;
    QVERIFY(study);
    QTRY_VERIFY_WITH_TIMEOUT(study->Measured() && !study->Carrying(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(study->OutcomeNow(), int(StudyPanel::Solved), 30000);
    KeskTest::SettleLayout(again);
    QCOMPARE(TreeGroupSaid(again), said);
  }
};

// On a laptop's screen, where the window is fitted smaller than it is made and the kept
// layout is restored before the fit.
class MainWindowLaptopRestartLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void theDocksStandAsTheyWereAfterThreeRestarts() { DocksStandAsTheyWereAfterThreeRestarts(); }
};

KESK_GL_TEST(MainWindowRestartFrontTabTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopRestartLayoutTest)
#include "MainWindowRestartLayoutTest.moc"
