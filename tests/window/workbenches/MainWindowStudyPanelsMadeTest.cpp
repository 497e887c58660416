#include "KeskTest.h"

#include "commands/ToolRow.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "window/MainWindow.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/taskmenus/AnalysisMenuFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QDockWidget>
#include <QPushButton>
#include <QtTest>

// The Simulation and Thermal docks stand from the start and their panels wait: a panel is
// made, with its wiring, the first time anything reaches it, when its dock shows, or once
// the window's loop has turned; what the window says of it is the same before and after.
class MainWindowStudyPanelsMadeTest : public QObject {
  Q_OBJECT

 private slots:
  void madeWhenFirstReached() {
    MainWindow w;
    QVERIFY(w.studyDock && w.thermalDock);
    QCOMPARE(w.studyDock->windowTitle(), QString("Simulation"));
    QCOMPARE(w.thermalDock->windowTitle(), QString("Thermal"));
    QVERIFY(!w.study().studyPanel.Made() && !w.study().thermalPanel.Made());
    QVERIFY(!w.findChild<StudyPanel*>() && !w.findChild<ThermalPanel*>());
    // The Solve entries' reasons are asked at the start: they are answered without
    // making the panels, in the words the panels say once made.
    const QString stress = w.analysisMenu().WhyNoSolve(false);
    const QString heat = w.analysisMenu().WhyNoSolve(true);
    QVERIFY(!stress.isEmpty() && !heat.isEmpty());
    QVERIFY(!w.study().studyPanel.Made() && !w.study().thermalPanel.Made());
    StudyPanel* panel = w.study().studyPanel;
    QVERIFY(panel && w.study().thermalPanel.Made());
    QCOMPARE(static_cast<StudyPanel*>(w.study().studyPanel), panel);
    QCOMPARE(w.findChild<StudyPanel*>()->parent(), w.studyDock);
    QCOMPARE(w.findChild<ThermalPanel*>()->parent(), w.thermalDock);
    QCOMPARE(w.analysisMenu().WhyNoSolve(false), stress);
    QCOMPARE(w.analysisMenu().WhyNoSolve(true), heat);
  }

  void madeOnceTheLoopTurns() {
    MainWindow w;
    QTRY_VERIFY(w.study().studyPanel.Made() && w.study().thermalPanel.Made());
  }

  // A dock that shows holds its panel at once, and the tool row's Solve and Stop mirror
  // the panel's own, whether the row's faces were made before the panel or after it.
  void madeWhenItsDockShows_data() {
    QTest::addColumn<QString>("workspace");  // the study's workspace word
    QTest::addColumn<bool>("rowFirst");
    QTest::newRow("strength, row made first") << "Strength" << true;
    QTest::newRow("strength, row made with it") << "Strength" << false;
    QTest::newRow("thermal, row made first") << "Thermal" << true;
    QTest::newRow("thermal, row made with it") << "Thermal" << false;
  }
  void madeWhenItsDockShows() {
    QFETCH(QString, workspace);
    QFETCH(bool, rowFirst);
    const bool thermal = workspace == QLatin1String("Thermal");
    const QString run = thermal ? QStringLiteral("Thermal/Run") : QStringLiteral("Strength/Run");
    const QString stop = thermal ? QStringLiteral("Thermal/Give Up") : QStringLiteral("Strength/Give Up");
    MainWindow w;
    QString before;
    if (rowFirst) {
      QVERIFY(w.toolRows().toolRow->Find(run) && w.toolRows().toolRow->Find(stop));
      QVERIFY(!w.study().studyPanel.Made() && !w.study().thermalPanel.Made());
      QVERIFY(!w.toolRows().toolRow->CanAct(run, before));
    }
    // Shown as the Window menu or a saved layout shows it, in a window not shown yet.
    QDockWidget* dock = thermal ? w.thermalDock : w.studyDock;
    dock->show();
    QVERIFY(thermal ? w.study().thermalPanel.Made() != nullptr : w.study().studyPanel.Made() != nullptr);
    QWidget* panel = w.analysisMenu().StudyPanelOf(thermal);
    QVERIFY(dock->isAncestorOf(panel));
    QWidget* holder = panel->findChild<QWidget*>(thermal ? "ThermalRun" : "StudyRun");
    QVERIFY(holder);
    const ToolRowButton* solve = w.toolRows().toolRow->Find(run);
    QVERIFY(solve);
    QCOMPARE(solve->sourceButton.data(), holder->findChild<QPushButton*>());
    QVERIFY(w.toolRows().toolRow->Find(stop)->sourceButton);
    QString why;
    QVERIFY(!w.toolRows().toolRow->CanAct(run, why));
    QCOMPARE(why, w.analysisMenu().WhyNoSolve(thermal));
    QCOMPARE(why, holder->toolTip());
    if (rowFirst) QCOMPARE(before, why);
  }
};

KESK_GL_TEST(MainWindowStudyPanelsMadeTest)
#include "MainWindowStudyPanelsMadeTest.moc"
