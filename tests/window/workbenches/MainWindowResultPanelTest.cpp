#include "KeskTest.h"

#include "common/AfterFirstPaint.h"
#include "studies/RecordDock.h"
#include "studies/ResultPanel.h"
#include "studies/StudyPanel.h"
#include "studies/StudyResultFigures.h"
#include "studies/StudySheet.h"
#include "studies/ThermalPanel.h"
#include "window/MainWindow.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QDockWidget>
#include <QScrollArea>
#include <QStyle>
#include <QtTest>

// The result panel in its own dock: built hidden, brought out when a study settles, and
// the window's answers to its buttons.
class MainWindowResultPanelTest : public QObject {
  Q_OBJECT

  static StudyPanel::Settlement StressSettled(int outcome) {
    StudyPanel::Settlement settled;
    settled.outcome = outcome;
    settled.said = "said it";
    settled.runFolder = "/runs/3";
    settled.record.name = "bracket";
    settled.record.of.path = "/p/parts/frame.step";
    settled.record.of.sha256 = "be01";
    settled.record.solved = true;
    return settled;
  }

 private slots:
  void builtHiddenInItsScrollingDock() {
    MainWindow window;
    auto* dock = window.findChild<QDockWidget*>("ResultDock");
    QVERIFY(dock);
    QCOMPARE(dock->windowTitle(), QString("Result Summary"));
    QVERIFY(dock->isHidden());
    QCOMPARE(window.dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    auto* scroll = dock->findChild<QScrollArea*>("ResultScroll");
    QVERIFY(scroll);
    // Reached first, so that the panel is made before its scroll area is asked what it holds.
    QWidget* panel = window.resultPanels().resultPanel;
    QCOMPARE(scroll->widget(), panel);
    QVERIFY(scroll->widgetResizable());
    QCOMPARE(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(dock->minimumWidth(), window.resultPanels().resultPanel->minimumWidth() +
                                       scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    QCOMPARE(window.readouts().ResultPanelSaid(), window.resultPanels().resultPanel->WhatItSays());
  }

  // With no result open the panel is not made with the window: it is in its dock before
  // the dock first shows, or made once the window has drawn.
  void thePanelWaitsForItsDock_data() {
    QTest::addColumn<bool>("shown");
    QTest::newRow("the dock shows") << true;
    QTest::newRow("the window has drawn") << false;
  }
  void thePanelWaitsForItsDock() {
    QFETCH(bool, shown);
    MainWindow window;
    QVERIFY(!window.resultPanels().resultPanel.Made());
    QVERIFY(!window.findChild<ResultPanel*>());
    if (shown) {
      window.resultPanels().resultDock->show();
    } else {
      QTRY_VERIFY(AfterFirstPaintSettled(&window));
    }
    ResultPanel* panel = window.resultPanels().resultPanel.Made();
    QVERIFY(panel);
    auto* scroll = window.resultPanels().resultDock->findChild<QScrollArea*>("ResultScroll");
    QCOMPARE(scroll->widget(), static_cast<QWidget*>(panel));
    QCOMPARE(panel->isHidden(), false);
    QCOMPARE(window.resultPanels().resultDock->minimumWidth(),
             panel->minimumWidth() + scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    QCOMPARE(window.resultPanels().resultDock->isHidden(), !shown);
  }

  // A record that reads is shown on the panel and the dock comes out; a failed solve
  // leaves both as they were.
  void stressSettlesOntoThePanel_data() {
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("shown");
    QTest::newRow("solved") << int(StudyPanel::Solved) << true;
    QTest::newRow("answered, failed") << int(StudyPanel::Failed) << true;
    QTest::newRow("refused") << int(StudyPanel::Refused) << false;
    QTest::newRow("stopped") << int(StudyPanel::Stopped) << false;
    QTest::newRow("unreadable") << int(StudyPanel::Unreadable) << false;
  }

  void stressSettlesOntoThePanel() {
    QFETCH(int, outcome);
    QFETCH(bool, shown);
    MainWindow window;
    const QStringList before = window.readouts().ResultPanelSaid();
    window.study().studyPanel->Settle(StressSettled(outcome));
    QCOMPARE(window.resultPanels().resultDock->isHidden(), !shown);
    if (shown) {
      QCOMPARE(window.readouts().ResultPanelSaid().first(), QString("frame: bracket"));
    } else {
      QCOMPARE(window.readouts().ResultPanelSaid(), before);
    }
  }

  void thermalSettlesOntoThePanel() {
    MainWindow window;
    ThermalPanel::Settlement settled;
    settled.outcome = ThermalPanel::Solved;
    settled.said = "Solved.";
    settled.runFolder = "/runs/4";
    settled.record.name = "fin";
    settled.record.ofPath = "/p/plate.step";
    window.study().thermalPanel->Settle(settled);
    QVERIFY(!window.resultPanels().resultDock->isHidden());
    QCOMPARE(window.readouts().ResultPanelSaid().first(), QString("plate: fin"));
    // Forgetting the result empties the panel with the reason.
    window.study().ForgetTheResult("no result open: the part changed");
    QVERIFY(window.readouts().ResultPanelSaid().contains("no result open: the part changed"));
  }

  // Shown beside the model tree: tabbed with it when the tree's dock is visible.
  void tabbedWithTheModelTree() {
    MainWindow window;
    window.show();
    auto* outliner = window.findChild<QDockWidget*>("OutlinerDock");
    QVERIFY(outliner && outliner->isVisible());
    window.pages().ShowResultPanel();
    QVERIFY(window.resultPanels().resultDock->isVisible());
    QVERIFY(window.tabifiedDockWidgets(outliner).contains(window.resultPanels().resultDock));
  }

  void buttonsWhoseWorkIsElsewhereRefuse_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("reason");
    // With nothing shown, Close has nothing to put down.
    QTest::newRow("close") << "close" << "No result shown.";
    QTest::newRow("animate") << "animate" << "No result shown.";
    QTest::newRow("export video") << "video" << "no result field is open, so there is nothing to animate";
  }

  void buttonsWhoseWorkIsElsewhereRefuse() {
    QFETCH(QString, button);
    QFETCH(QString, reason);
    MainWindow window;
    if (button == "close") emit window.resultPanels().resultPanel->CloseWanted();
    if (button == "animate") emit window.resultPanels().resultPanel->AnimateWanted();
    if (button == "video") emit window.resultPanels().resultPanel->ExportVideoWanted();
    QCOMPARE(window.lastMessage, reason);
    QVERIFY(window.voice().lastWarning);
  }

  // The notes asked for from the panel: the stress page comes forward with them on its
  // info line; without notes the page's refusal is said as a warning.
  void notesWantedOpensTheStressPage() {
    MainWindow window;
    emit window.resultPanels().resultPanel->NotesWanted();
    QCOMPARE(window.lastMessage, QString("no study with notes is on this page"));
    QVERIFY(window.voice().lastWarning);
    QVERIFY(!window.resultsDock->isHidden());
    QCOMPARE(window.resultsDock->CurrentPage(), window.study().studySheetPage);

    StudyPanel::Settlement settled = StressSettled(StudyPanel::Solved);
    settled.record.mismatches = {"the load moved", "two faces merged"};
    window.study().studyPanel->Settle(settled);
    window.study().ShowThermalSheet(true);
    emit window.resultPanels().resultPanel->NotesWanted();
    QCOMPARE(window.resultsDock->CurrentPage(), window.study().studySheetPage);
    QCOMPARE(window.study().studySheet->InfoLine(), NotesOf(settled.record, StudyConverge(), false).join("  "));
    QVERIFY(window.study().studySheet->InfoLine().startsWith("the load moved  two faces merged  "));
    QCOMPARE(window.lastMessage, QString("said it"));
  }
};

KESK_TEST(MainWindowResultPanelTest)
#include "MainWindowResultPanelTest.moc"
