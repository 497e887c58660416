#include "KeskTest.h"

#include "commands/ToolRow.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "window/MainWindow.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/taskmenus/AnalysisMenuFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QApplication>
#include <QDockWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

namespace {

QWidget* StudyRowNamed(MainWindow& w, const QString& objectName) {
  // The window makes its study panels when first reached.
  w.analysisMenu().StudyPanelOf(false);
  w.analysisMenu().StudyPanelOf(true);
  return w.findChild<QWidget*>(objectName);
}

bool StudyRowMarked(const QWidget* row) {
  return row && row->styleSheet().contains(QStringLiteral("QWidget#%1 { background: #2a3a4f; border-left: 3px solid #0070e0; }")
                                               .arg(row->objectName()));
}

}  // namespace

// A study row brought before the person: its workspace, its dock, a mark that lasts four
// seconds from the last call, and the keyboard focus.
class MainWindowStudyRowFocusTest : public QObject {
  Q_OBJECT

 private slots:
  void aNameFindsItsRow_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("workspace");
    QTest::newRow("restraint") << "Strength/Restraint" << "StudyRestraintFace" << "Strength";
    QTest::newRow("load") << "Strength/Load" << "StudyLoadFace" << "Strength";
    QTest::newRow("any other stress word") << "Strength/Whatever" << "StudyMeshSize" << "Strength";
    QTest::newRow("no slash") << "Strength" << "StudyMeshSize" << "Strength";
    QTest::newRow("a stress object name") << "Strength/StudyCaseCount" << "StudyCaseCount" << "Strength";
    QTest::newRow("lower-case thermal is a stress name") << "thermal/hold" << "StudyMeshSize" << "Strength";
    // A row of a load not chosen is hidden: the load kind's row, where it is chosen, stands for it.
    QTest::newRow("the moment of a force") << "Strength/StudyMoment" << "StudyLoadKind" << "Strength";
    QTest::newRow("the pressure of a force") << "Strength/StudyPressureRow" << "StudyLoadKind" << "Strength";
    QTest::newRow("thermal hold") << "Thermal/Hold" << "ThermalBoundary1Temperature" << "Thermal";
    QTest::newRow("thermal mesh") << "Thermal/Mesh" << "ThermalMeshSize" << "Thermal";
    QTest::newRow("a thermal object name") << "Thermal/ThermalPower" << "ThermalPower" << "Thermal";
  }
  void aNameFindsItsRow() {
    QFETCH(QString, name);
    QFETCH(QString, row);
    QFETCH(QString, workspace);
    MainWindow w;
    w.nobodyHere = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Start in the other study's workspace, so the call has to move.
    w.workspacesSide().SetWorkspace(workspace == QLatin1String("Thermal") ? QStringLiteral("Strength")
                                                                          : QStringLiteral("Thermal"));
    w.study().FocusStudyRow(name);
    QCOMPARE(w.workspacesSide().CurrentWorkspace(), workspace);
    QWidget* found = StudyRowNamed(w, row);
    QVERIFY(found);
    QCOMPARE(w.study().highlightedRow, row);
    QVERIFY2(StudyRowMarked(found), qPrintable(found->styleSheet()));
    QTRY_VERIFY(found->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), found);
    auto* panel = workspace == QLatin1String("Thermal") ? static_cast<QWidget*>(w.study().thermalPanel)
                                                        : static_cast<QWidget*>(w.study().studyPanel);
    QVERIFY(panel->isAncestorOf(found));
  }

  // The tool row's Mesh meshes; it leaves a folded Simulation panel folded, its
  // material, support and force rows in view. A size row already out of the fold is
  // still brought before the person.
  void theMeshCommandLeavesTheFoldAlone_data() {
    QTest::addColumn<bool>("unfolded");
    QTest::newRow("folded") << false;
    QTest::newRow("More Settings open") << true;
  }
  void theMeshCommandLeavesTheFoldAlone() {
    QFETCH(bool, unfolded);
    MainWindow w;
    w.nobodyHere = true;
    w.resize(1366, 768);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.workspacesSide().SetWorkspace(QStringLiteral("Strength"));
    QWidget* size = StudyRowNamed(w, "StudyMeshSize");
    QVERIFY(size);
    QPushButton* more = nullptr;
    for (QPushButton* button : w.study().studyPanel->findChildren<QPushButton*>())
      if (button->property("handId").toString() == QLatin1String("study.more-settings")) more = button;
    QVERIFY(more);
    if (unfolded) more->click();
    QCOMPARE(more->text(), unfolded ? QStringLiteral("Fewer Settings") : QStringLiteral("More Settings"));
    QScrollArea* setup = nullptr;
    for (QWidget* up = StudyRowNamed(w, "study-setup-force"); up && !setup; up = up->parentWidget())
      setup = qobject_cast<QScrollArea*>(up);
    QVERIFY(setup);
    const int scrolled = setup->verticalScrollBar()->value();
    w.study().FocusStudyRow(QStringLiteral("Strength/Mesh"));
    QCOMPARE(w.workspacesSide().CurrentWorkspace(), QStringLiteral("Strength"));
    if (!unfolded) QCOMPARE(setup->verticalScrollBar()->value(), scrolled);
    QCOMPARE(more->text(), unfolded ? QStringLiteral("Fewer Settings") : QStringLiteral("More Settings"));
    QCOMPARE(size->isVisibleTo(w.study().studyPanel), unfolded);
    QCOMPARE(w.study().highlightedRow, unfolded ? QStringLiteral("StudyMeshSize") : QString());
  }

  // A row the panel does not hold is refused, and nothing moves.
  void anUnknownRowIsRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("thermal word not in the table") << "Thermal/Gap" << "the Thermal panel has no gap row";
    QTest::newRow("stress object name not in the panel") << "Strength/StudyNoSuchRow"
                                                         << "the Simulation panel has no studynosuchrow row";
  }
  void anUnknownRowIsRefused() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    MainWindow w;
    w.nobodyHere = true;
    const QString before = w.workspacesSide().CurrentWorkspace();
    w.study().FocusStudyRow(name);
    QVERIFY2(w.lastMessage.contains(reason), qPrintable(w.lastMessage));
    QCOMPARE(w.workspacesSide().CurrentWorkspace(), before);
    QVERIFY(w.study().highlightedRow.isEmpty());
    QVERIFY(!w.study().highlightTimer);
  }

  // One mark at a time, four seconds from the last call; the row's own sheet, focus
  // border and all, comes back when the mark moves and when it ends.
  void theMarkMovesAndEnds() {
    MainWindow w;
    w.nobodyHere = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget* restraint = StudyRowNamed(w, "StudyRestraintFace");
    QWidget* load = StudyRowNamed(w, "StudyLoadFace");
    QVERIFY(restraint && load);
    const QString restraintOwn = restraint->styleSheet();
    const QString loadOwn = load->styleSheet();
    QVERIFY2(loadOwn.contains(".QWidget:focus { border: 1px solid"), qPrintable(loadOwn));

    w.study().FocusStudyRow("Strength/Restraint");
    QVERIFY(StudyRowMarked(restraint));
    w.study().FocusStudyRow("Strength/Load");
    QCOMPARE(w.study().highlightedRow, QString("StudyLoadFace"));
    QCOMPARE(restraint->styleSheet(), restraintOwn);
    QVERIFY(StudyRowMarked(load));
    // The mark keeps the row's focus border under it.
    QVERIFY(load->styleSheet().startsWith(loadOwn));
    QVERIFY(w.study().highlightTimer && w.study().highlightTimer->isActive() && w.study().highlightTimer->isSingleShot());
    QVERIFY(w.study().highlightTimer->remainingTime() > 3500);
    // Marking the same row again keeps its own sheet to give back.
    w.study().FocusStudyRow("Strength/StudyLoadFace");
    QTRY_VERIFY_WITH_TIMEOUT(w.study().highlightedRow.isEmpty(), 6000);
    QCOMPARE(load->styleSheet(), loadOwn);
    QCOMPARE(restraint->styleSheet(), restraintOwn);
  }

  // The tool row's Strength/Load reaches the row through the window's service.
  void theToolRowReachesTheRow() {
    MainWindow w;
    w.nobodyHere = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.toolRows().toolRow);
    emit w.toolRows().toolRow->Chose(QStringLiteral("Strength/Load"));
    QCOMPARE(w.study().highlightedRow, QString("StudyLoadFace"));
    QCOMPARE(w.workspacesSide().CurrentWorkspace(), QString("Strength"));
    QTRY_COMPARE(QApplication::focusWidget(), StudyRowNamed(w, "StudyLoadFace"));
  }

  // A row that cannot take the focus (greyed, here) is refused with why, and keeps its
  // mark.
  void aRowThatTakesNoFocusKeepsItsMark() {
    MainWindow w;
    w.nobodyHere = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget* load = StudyRowNamed(w, "StudyLoadFace");
    load->setEnabled(false);
    w.study().FocusStudyRow("Strength/Load");
    QVERIFY2(w.lastMessage.contains("StudyLoadFace did not take the keyboard focus. The info line does not hold this "
                                    "row's reason"),
             qPrintable(w.lastMessage));
    QCOMPARE(w.study().highlightedRow, QString("StudyLoadFace"));
    QVERIFY(StudyRowMarked(load));
  }
};

KESK_GL_TEST(MainWindowStudyRowFocusTest)
#include "MainWindowStudyRowFocusTest.moc"
