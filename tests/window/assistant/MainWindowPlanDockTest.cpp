#include "KeskTest.h"

#include "MenusTestKit.h"
#include "common/AfterFirstPaint.h"
#include "engine/EngineInternal.h"
#include "goals/GoalPage.h"
#include "goals/PlanDock.h"
#include "window/MainWindow.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/assistant/PlanFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

class MainWindowPlanDockTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void TheEmptyPlanDockWaitsOnTheRightUntilAPlanComes() {
    MainWindow w;
    w.NobodyIsHere();
    PlanDock* dock = w.plans().planDock;
    QVERIFY(dock);
    QCOMPARE(dock->parent(), &w);
    QCOMPARE(w.dockWidgetArea(dock), Qt::RightDockWidgetArea);

    // Built after the sketch dock and before the result panel's dock.
    const QList<QDockWidget*> docks = w.findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const qsizetype plan = docks.indexOf(dock);
    QVERIFY(docks.indexOf(w.sketch().sketchDock) >= 0);
    QVERIFY(docks.indexOf(w.sketch().sketchDock) < plan);
    QVERIFY(plan < docks.indexOf(w.resultPanels().resultDock));
    // The workspaces place it by its object name.
    QCOMPARE(w.workspacesSide().workspaces->PanelNamed(QStringLiteral("PlanDock")), dock);

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A new window has no plan: the folded dock stays out of sight, whatever the
    // workspace applied at the first show would place.
    QVERIFY(dock->isHidden());
    QVERIFY(dock->Collapsed());
    QCOMPARE(dock->property("keskEmpty").toBool(), true);

    GoalShowRead read;
    read.id = QStringLiteral("bracket");
    read.hasPlan = true;
    const QStringList ids{QStringLiteral("sketch"), QStringLiteral("pad"), QStringLiteral("check")};
    const QStringList states{QStringLiteral("done"), QStringLiteral("ready"), QStringLiteral("waiting")};
    for (int i = 0; i < ids.size(); ++i) {
      GoalRowRead row;
      row.n = i + 1;
      row.id = ids.at(i);
      row.state = states.at(i);
      read.rows.append(row);
    }
    dock->page->ShowRead(read);
    QVERIFY(!dock->isHidden());
    QCOMPARE(w.dockWidgetArea(dock), Qt::RightDockWidgetArea);
    QCOMPARE(dock->StripSays(), QStringLiteral("Plan  1 / 3"));
    QTRY_COMPARE(dock->width(), 28);
  }

  // A new window's folded dock has no page to show: it is made when a project comes to
  // be read into it (a plan there brings the dock out), when the dock unfolds, or once
  // the window has drawn.
  void TheFoldedDocksPageIsMadeWhenItHasSomethingToShow_data() {
    QTest::addColumn<QString>("reach");
    QTest::newRow("a project") << "project";
    QTest::newRow("unfolded") << "unfold";
    QTest::newRow("drawn") << "drawn";
  }
  void TheFoldedDocksPageIsMadeWhenItHasSomethingToShow() {
    QFETCH(QString, reach);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("goals"))));
    MainWindow w;
    w.NobodyIsHere();
    PlanDock* dock = w.plans().planDock;
    QVERIFY(!dock->page.Made());
    QCOMPARE(dock->StripSays(), QStringLiteral("Plan  none"));
    if (reach == QLatin1String("project")) {
      w.projectRoot = dir.path();
      w.project().NoteProjectState();
      QVERIFY(dock->page.Made());
      QCOMPARE(dock->page.Made()->projectDir, dir.path());
    } else if (reach == QLatin1String("unfold")) {
      w.plans().UnfoldPlanDock();
      QVERIFY(dock->page.Made());
      QVERIFY(!dock->page.Made()->isHidden());
    } else {
      QTRY_VERIFY(AfterFirstPaintSettled(&w));
      QVERIFY(dock->page.Made());
      QVERIFY(dock->Collapsed());
    }
    // Made late, it is wired as it would have been: its history is the window's.
    QCOMPARE(dock->page.Made()->history, w.history);
  }

  void PlanPanelOpensTheDockWithoutAPlan() {
    MainWindow w;
    w.NobodyIsHere();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    PlanDock* dock = w.plans().planDock;
    QVERIFY(dock->isHidden());
    QAction* panel = MenusTestKit::EntryById(&w, QStringLiteral("ai.plan-panel"));
    QVERIFY(panel);
    panel->trigger();
    QVERIFY(!dock->isHidden());
    QVERIFY(!dock->Collapsed());
    QTRY_COMPARE(dock->width(), 316);
    auto* nothing = dock->page->findChild<QWidget*>(QStringLiteral("GoalNothing"));
    QVERIFY(nothing);
    QCOMPARE(nothing->findChild<QLabel*>()->text(), QStringLiteral("no plan open"));
    // Folded again by its strip, the empty dock goes out of sight.
    dock->strip->click();
    QVERIFY(dock->isHidden());
  }
};

KESK_GL_TEST(MainWindowPlanDockTest)
#include "MainWindowPlanDockTest.moc"
