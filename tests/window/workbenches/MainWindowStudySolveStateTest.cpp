#include "KeskTest.h"

#include "BodiesTestKit.h"
#include "DocumentsTestKit.h"

#include "commands/ToolRow.h"
#include "common/Figures.h"
#include "engine/EngineInternal.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/part/StepsFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/docks/PreferencesFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "studies/ResultPanel.h"
#include "studies/StudySheet.h"
#include "studies/StudyStepsView.h"
#include "viewport/ViewportWidget.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// The ribbon's Solve and Report against the dock's Solve and the menu's Study Report:
// one line a control, so that a difference names the control and the step.
QStringList SolveStateSaid(MainWindow& w) {
  ToolRow* row = w.toolRows().toolRow;
  const ToolRowButton* solve = row->Find("Strength/Run");
  const ToolRowButton* report = row->Find("Strength/Report");
  if (!solve || !report || !solve->button || !report->button || !solve->sourceButton || !report->sourceAction)
    return {"no ribbon Solve or Report"};
  return {QStringLiteral("Solve %1 / dock %2").arg(solve->button->isEnabled()).arg(solve->sourceButton->isEnabled()),
          QStringLiteral("Report %1 / menu %2").arg(report->button->isEnabled()).arg(report->sourceAction->isEnabled())};
}

QStringList SolveStateAgreed(bool solve, bool report) {
  return {QStringLiteral("Solve %1 / dock %1").arg(solve), QStringLiteral("Report %1 / menu %1").arg(report)};
}

// Each face as its source is, whatever that is.
bool SolveStateMatches(MainWindow& w) {
  const QStringList said = SolveStateSaid(w);
  for (bool solve : {false, true})
    for (bool report : {false, true})
      if (said == SolveStateAgreed(solve, report)) return true;
  return false;
}

}  // namespace

// What decides whether a study can be solved or reported is the dock's Solve and the menu's
// Study Report: the ribbon's faces follow them through every change that can alter them.
class MainWindowStudySolveStateTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void cleanup() {
    Figures::Now().system = Figures::System::Millimetres;
    Engine::SetProjectRoot(QString());
  }

  void theRibbonFollowsTheDock() {
    QTemporaryDir folder;
    MainWindow w;
    StudyPanel* panel = nullptr;
    DocumentsTestKit::SolvePlateInSteel(w, folder.path(), panel);
    if (QTest::currentTestFailed()) return;
    QTRY_COMPARE(SolveStateSaid(w), SolveStateAgreed(true, true));

    // A face picked on the result: the study can still be solved and reported.
    w.viewport->SelectFaces({DocumentsTestKit::BoxFace(w, 0, 0, 1)});
    QTRY_COMPARE(SolveStateSaid(w), SolveStateAgreed(true, true));

    Figures::Now().system = Figures::System::Inches;
    w.preferences().PreferencesGroupChanged("units");
    QTRY_COMPARE(SolveStateSaid(w), SolveStateAgreed(true, true));

    for (QDoubleSpinBox* box : panel->findChildren<QDoubleSpinBox*>())
      if (box->property("handId").toString() == "study.force-value") box->setValue(250);
    QTRY_COMPARE(SolveStateSaid(w), SolveStateAgreed(true, true));

    // A switch of workspace and back.
    w.workspacesSide().SetWorkspace("Model");
    w.workspacesSide().SetWorkspace("Strength");
    QTRY_COMPARE(SolveStateSaid(w), SolveStateAgreed(true, true));

    // Home in front and the part's tab back: the faces agree with the dock and the menu
    // throughout.
    const int plateTab = w.docs().CurrentDocument();
    // The part's session may still owe an answer to the last change, and the tab lets the
    // part go behind Home only once it has come, as it does for a person.
    QString why;
    QTRY_VERIFY2_WITH_TIMEOUT(w.docs().SwitchToDocument(0, why), qPrintable(why), 60000);
    QTRY_VERIFY2(SolveStateMatches(w), qPrintable(SolveStateSaid(w).join(", ")));
    QVERIFY2(w.docs().SwitchToDocument(plateTab, why), qPrintable(why));
    w.workspacesSide().SetWorkspace("Strength");
    // The part brought back shows its result again once what it waits for has come,
    // late on a busy machine: the part's session answers first (it is measured again),
    // and the faces follow.
    QVERIFY(BodiesKit::Settled(w));
    QTRY_COMPARE_WITH_TIMEOUT(SolveStateSaid(w), SolveStateAgreed(true, true), 60000);
  }

  // A solve is no wall for Undo: the set-up edits before it stay on the Edit menu's
  // Undo and the tool row's arrow, and taking the last of them back leaves the result
  // drawn, called out of date.
  void theSetUpCanBeUndoneAfterASolve() {
    QTemporaryDir folder;
    MainWindow w;
    StudyPanel* panel = nullptr;
    DocumentsTestKit::SolvePlateInSteel(w, folder.path(), panel);
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying(), 60000);
    QCOMPARE(panel->MaterialChosenName(), QStringLiteral("Steel-S235"));
    QVERIFY(w.bar().undoAction->isEnabled());
    QCOMPARE(w.bar().undoAction->text(), QStringLiteral("Undo plate material Steel S235"));
    w.bar().undoAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(panel->MaterialChosenName() != QStringLiteral("Steel-S235"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(panel->StepsView()->OutOfDate(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(w.viewport->legendMark, QStringLiteral("Out of date - Solve again"), 60000);
  }

  // The engine killed from outside during a solve after one that answered: the earlier
  // result stays drawn, and the summary, the tree, the legend and the Results dock all
  // say it is the earlier one; the run's time is never "after 0 s".
  void aKilledSolveSaysTheResultLeftIsTheEarlierOne() {
    QTemporaryDir folder;
    MainWindow w;
    StudyPanel* panel = nullptr;
    DocumentsTestKit::SolvePlateInSteel(w, folder.path(), panel);
    if (QTest::currentTestFailed()) return;
    const ResultPanel* summary = w.resultPanels().resultPanel.Made();
    QVERIFY(summary && w.viewport->FieldShown());
    QCOMPARE(summary->MarkSaid(), QString());
    const QStringList rows = panel->StepsView()->Results();
    QVERIFY(!rows.isEmpty());
    {
      KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "cad stress");
      KeskTest::Env lines("KESK_STANDIN_RUN_STDERR", "Meshing\\nSolving\\n");
      KeskTest::Env dies("KESK_STANDIN_RUN_CRASH", "kill");
      QString why;
      QVERIFY2(QTest::qWaitFor([&] { return panel->Start(why); }, 30000), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(panel->OutcomeNow() != StudyPanel::Running, 120000);
    }
    QCOMPARE(panel->OutcomeNow(), int(StudyPanel::Stopped));
    QVERIFY2(QRegularExpression("^Stress Study stopped from outside Kesk by a signal \\(SIGKILL\\) (within a second|"
                                "after [0-9]+(\\.[0-9])? s); no result")
                 .match(panel->OutcomeText())
                 .hasMatch(),
             qPrintable(panel->OutcomeText()));
    const QString mark = summary->MarkSaid();
    QVERIFY2(QRegularExpression("^Last solve stopped: this is the result of [0-9]{2}:[0-9]{2}$").match(mark).hasMatch(),
             qPrintable(mark));
    QString resultsRow;
    for (const QString& line : panel->StepsView()->TreeSaid())
      if (line.startsWith("Results\t")) resultsRow = line.mid(8);
    QCOMPARE(resultsRow, mark);
    QCOMPARE(panel->StepsView()->Results(), rows);
    QVERIFY(w.viewport->FieldShown());
    QCOMPARE(w.viewport->legendMark, mark);
    const QString at = mark.section(' ', -1);
    const QStringList sheet = w.study().studySheet->WhatItSays().split('\n');
    QVERIFY2(sheet.contains("Result  None from this run; the result of " + at + " stays shown"),
             qPrintable(sheet.join('\n')));
  }

  // A solved project opened again in the same window after another project was open
  // brings its result back as an opening at start does, not out of date.
  void aResultComesBackWhenTheProjectIsOpenedAgain() {
    QTemporaryDir folder;
    MainWindow w;
    StudyPanel* panel = nullptr;
    DocumentsTestKit::SolvePlateInSteel(w, folder.path(), panel);
    if (QTest::currentTestFailed()) return;
    const QStringList rows = panel->StepsView()->Results();
    const QString scan = QDir(folder.path()).filePath("edge.stl");
    QFile scanFile(scan);
    QVERIFY(scanFile.open(QIODevice::WriteOnly));
    scanFile.write("solid edge\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 40 0 0\nvertex 0 40 0\n"
                   "endloop\nendfacet\nendsolid edge\n");
    scanFile.close();
    // The solved part's session may still owe an answer, and the scan's tab waits for it
    // before the part goes behind, as it does for a person.
    QString scanWhy;
    QTRY_VERIFY2_WITH_TIMEOUT(w.scan().ImportScanFile(scan, scanWhy), qPrintable(scanWhy), 60000);
    const QString file = QDir(folder.path()).filePath("bench.keskproj.json");
    QVERIFY(DocumentsTestKit::SavedWhole(w, file));
    // Another solved project in between, its part open on the kernel as the first's was.
    QTemporaryDir other;
    StudyPanel* otherPanel = nullptr;
    DocumentsTestKit::SolvePlateInSteel(w, other.path(), otherPanel);
    if (QTest::currentTestFailed()) return;
    QVERIFY(DocumentsTestKit::SavedWhole(w, QDir(other.path()).filePath("other.keskproj.json")));
    QString why;
    QTRY_VERIFY2_WITH_TIMEOUT(w.projectLife().OpenProjectFile(file, why), qPrintable(why), 60000);
    QStringList scans;
    for (const OpenDocument& document : w.docs().documents)
      if (document.kind == QLatin1String("scan")) scans << document.title;
    QCOMPARE(scans, QStringList{"edge.stl"});
    StudyPanel* study = nullptr;
    DocumentsTestKit::StudyCameBackSolved(w, rows, study);
    if (QTest::currentTestFailed()) return;
    QVERIFY(!study->StepsView()->OutOfDate());
  }

  // A result is checked against the part it was solved on: back on a solved part's tab
  // after another part was solved on its own, the first result is in date and drawn.
  void aResultStaysInDateOnItsOwnTab() {
    QTemporaryDir folder;
    MainWindow w;
    w.nobodyHere = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    int plateTab = -1;
    for (const auto& [name, size] : {std::pair<QString, QJsonArray>{"plate", QJsonArray{70, 28, 15}},
                                     {"bar", QJsonArray{50, 12, 6}}}) {
      const QJsonObject spec{{"name", name}, {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", size}}}};
      QVERIFY(BodiesKit::OpenPart(w, folder, spec, name));
      QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxFace(w, 1, 0, 0) > 0, 60000);
      if (plateTab < 0) plateTab = w.docs().CurrentDocument();
      w.workspacesSide().SetWorkspace("Strength");
      StudyPanel* panel = w.study().studyPanel;
      QVERIFY(panel);
      QTRY_VERIFY_WITH_TIMEOUT(panel->SubjectPath().contains(name), 60000);
      DocumentsTestKit::HoldAndPushBox(w, *panel);
      if (QTest::currentTestFailed()) return;
      DocumentsTestKit::SolveInSteel(*panel);
      if (QTest::currentTestFailed()) return;
      QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
      QVERIFY(BodiesKit::Settled(w));
    }
    QVERIFY(w.docs().CurrentDocument() != plateTab);
    QString why;
    QTRY_VERIFY2_WITH_TIMEOUT(w.docs().SwitchToDocument(plateTab, why), qPrintable(why), 60000);
    w.workspacesSide().SetWorkspace("Strength");
    QTRY_VERIFY_WITH_TIMEOUT(w.partInHand.name.startsWith("plate") && w.viewport->FieldShown(), 60000);
    // Once the part brought back has been measured and drawn again, and drawn once more
    // with nothing changed.
    QVERIFY(BodiesKit::Settled(w));
    w.handChain().AskPartPreview();
    QVERIFY(BodiesKit::Settled(w));
    QVERIFY2(w.viewport->FieldShown(), qPrintable(w.lastMessage));
    QVERIFY2(!w.lastMessage.startsWith("Results out of date"), qPrintable(w.lastMessage));
  }
};

KESK_GL_TEST(MainWindowStudySolveStateTest)
#include "MainWindowStudySolveStateTest.moc"
