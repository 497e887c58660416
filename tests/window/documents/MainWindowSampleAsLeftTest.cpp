#include "KeskTest.h"

#include "DocumentsTestKit.h"
#include "common/Samples.h"
#include "engine/EngineInternal.h"
#include "studies/RecordDock.h"
#include "studies/StudyPanel.h"
#include "window/MainWindow.h"
#include "window/ShowPlainSurface.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QDir>
#include <QDockWidget>
#include <QScopeGuard>
#include <QScreen>
#include <QtTest>

namespace {

// What a person sees of the left column and the bottom: the column's width, the panel
// in front of each of its tab groups, and the docks open along the bottom.
QString ColumnSaid(MainWindow& window) {
  QStringList front;
  QStringList bottom;
  int width = -1;
  for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!dock->isVisible() || dock->isFloating()) continue;
    const Qt::DockWidgetArea area = window.dockWidgetArea(dock);
    if (area == Qt::BottomDockWidgetArea) bottom << dock->objectName();
    if (area != Qt::LeftDockWidgetArea || dock->visibleRegion().isEmpty()) continue;
    front << dock->objectName();
    width = std::max(width, dock->width());
  }
  front.sort();
  bottom.sort();
  return QStringLiteral("left %1 wide; in front: %2; along the bottom: %3")
      .arg(width)
      .arg(front.join(QStringLiteral(", ")), bottom.join(QStringLiteral(", ")));
}

}  // namespace

// The shipped rod solved, its Results dock open along the bottom and a panel of the
// column in front, saved and quit: started again on the same home, the window stands
// as it was left.
class MainWindowSampleAsLeftTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { DocumentsTestKit::UseShippedSamples(); }
  void cleanup() { DocumentsTestKit::ForgetShippedSamples(); }
  void theSolvedSampleComesBackAsLeft_data() {
    QTest::addColumn<QString>("front");  // the column's panel brought to the front
    QTest::addColumn<bool>("results");   // the Results dock open along the bottom
    QTest::newRow("the Result Summary in front, Results open") << "ResultDock" << true;
    QTest::newRow("Simulation in front, Results open") << "StudyDock" << true;
    QTest::newRow("the Result Summary in front, Results closed") << "ResultDock" << false;
  }
  void theSolvedSampleComesBackAsLeft() {
    QFETCH(QString, front);
    QFETCH(bool, results);
    const QString file = QDir(Samples::CopyParent()).filePath(QStringLiteral("con-rod/con-rod.keskproj.json"));
    QString left;
    {
      MainWindow w;
      w.nobodyHere = true;
      ShowWithPlainSurface(w);
      w.FitToScreen();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      KeskTest::SettleLayout(w);
      // Home > Samples > the connecting rod, solved under Strength.
      QString why;
      StudyPanel* panel = DocumentsTestKit::SolveShippedRod(w, why);
      QVERIFY2(panel, qPrintable(why));
      auto* summary = w.findChild<QDockWidget*>(QStringLiteral("ResultDock"));
      QTRY_VERIFY_WITH_TIMEOUT(summary && summary->isVisible(), 60000);
      if (results && w.resultsDock->isHidden()) w.resultsDock->toggleViewAction()->trigger();
      if (!results && !w.resultsDock->isHidden()) w.resultsDock->hide();
      KeskTest::SettleLayout(w);
      auto* wanted = w.findChild<QDockWidget*>(front);
      QVERIFY(wanted && wanted->isVisible());
      // The sample's page read in a tab beside it, as the walk through the sample leaves it.
      auto* sample = w.findChild<QDockWidget*>(QStringLiteral("SampleDock"));
      QVERIFY(sample && sample->isVisible());
      if (!w.tabifiedDockWidgets(wanted).contains(sample)) w.tabifyDockWidget(wanted, sample);
      KeskTest::SettleLayout(w);
      wanted->raise();
      KeskTest::SettleLayout(w);
      QTRY_VERIFY(!wanted->visibleRegion().isEmpty());
      QVERIFY(DocumentsTestKit::SavedWhole(w, file));
      KeskTest::SettleLayout(w);
      left = ColumnSaid(w);
      QVERIFY2(left.contains(front) && !left.contains(QStringLiteral("SampleDock")), qPrintable(left));
      w.workspacesSide().workspaces->Capture();
      w.workspacesSide().workspaces->Store();
      QVERIFY(w.close());
    }
    MainWindow again;
    const auto modelAgain = qScopeGuard([&again] { again.workspacesSide().SetWorkspace("Model"); });
    QString why;
    QVERIFY2(DocumentsTestKit::StartedOnProject(again, file, why), qPrintable(why));
    StudyPanel* study = again.study().studyPanel;
    QVERIFY(study);
    QTRY_VERIFY_WITH_TIMEOUT(study->Measured() && !study->Carrying(), 120000);
    QTRY_COMPARE_WITH_TIMEOUT(study->OutcomeNow(), int(StudyPanel::Solved), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!again.samples().currentSampleId.isEmpty(), 60000);
    KeskTest::SettleLayout(again);
    QTRY_COMPARE_WITH_TIMEOUT(ColumnSaid(again), left, 60000);
  }
};

// The same on a laptop's screen, where the column's width decides the ribbon's labels.
class MainWindowLaptopSampleAsLeftTest : public MainWindowSampleAsLeftTest {
  Q_OBJECT
};

KESK_GL_TEST(MainWindowSampleAsLeftTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopSampleAsLeftTest)

#include "MainWindowSampleAsLeftTest.moc"
