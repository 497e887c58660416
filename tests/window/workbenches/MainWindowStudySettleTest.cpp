#include "KeskTest.h"
#include "UnitsBack.h"
#include "ResultsTestKit.h"
#include "../records/RecordTestKit.h"
#include "commands/Feedback.h"
#include "commands/ToolRow.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/OpenNowFamily.h"
#include "window/documents/RecordOpenersFamily.h"

#include "common/Figures.h"
#include "common/Samples.h"
#include "engine/EngineSession.h"
#include "records/StudySentences.h"
#include "records/ThermalRecord.h"
#include "sheets/ResultFigure.h"
#include "common/Preferences.h"
#include "studies/RecordDock.h"
#include "studies/ResultPanel.h"
#include "window/Workspaces.h"
#include "studies/StudyPanel.h"
#include "sheets/ThermalSheet.h"
#include "studies/StudySheet.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/MainWindowTabFront.h"
#include "window/docks/PreferencesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QComboBox>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// A bracket's stress solve peaking at 100 MPa, and a fin's heat solve peaking at 100 °C
// over a hold at 20 °C, as the panels settle them.
static StudyPanel::Settlement SolvedBracket() {
  StudyPanel::Settlement stress;
  stress.outcome = StudyPanel::Solved;
  stress.said = "Solved.";
  stress.runFolder = "/runs/6";
  stress.record.name = "bracket";
  stress.record.of.path = "bracket.step";
  stress.record.stress.vonMisesMaxMPa = 100;
  return stress;
}
static ThermalPanel::Settlement SolvedFin(bool held) {
  ThermalPanel::Settlement thermal;
  thermal.outcome = ThermalPanel::Solved;
  thermal.said = QString("Solved: max %1, 12 nodes, 0.5 s").arg(Figure(100, "C", 4));
  thermal.runFolder = "/runs/7";
  thermal.record.name = "fin";
  thermal.record.solved = true;
  thermal.record.temperature.peakC = 100;
  thermal.record.temperature.minC = 20;
  if (held) {
    ThermalHold hold;
    hold.temperatureC = 20;
    thermal.record.holds.append(hold);
  }
  return thermal;
}

// What the window shows when the stress or thermal panel settles, and the result lines
// it writes into the study's steps.
class MainWindowStudySettleTest : public QObject {
  Q_OBJECT

  static bool SheetForward(MainWindow& window, int page) {
    return !window.resultsDock->isHidden() && window.resultsDock->CurrentPage() == page;
  }

  // The bracket's stress study solved in the folder, its field beside the record.
  static StudyPanel::Settlement BracketSolvedIn(const QTemporaryDir& folder) {
    StudyPanel::Settlement settled;
    settled.outcome = StudyPanel::Solved;
    settled.said = "Solved.";
    settled.runFolder = folder.path();
    settled.record.name = "bracket";
    settled.record.of.path = "bracket.step";
    settled.record.hasField = true;
    settled.record.field = "bracket.stress.field.json";
    return settled;
  }

  // A stress study of name solved, its record and its words.
  static StudyPanel::Settlement SolvedOf(const QString& name, const QString& said) {
    StudyPanel::Settlement settled;
    settled.outcome = StudyPanel::Solved;
    settled.said = said;
    settled.record.name = name;
    settled.record.of.path = name + ".step";
    settled.record.solved = true;
    return settled;
  }

 private slots:
  void stressOutcomes_data() {
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("engineLines");
    QTest::addColumn<QString>("said");  // what the sheet says; a shown record only its first line
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("warning");
    QTest::newRow("solved") << 2 << QStringList() << "Summary" << false << false;
    QTest::newRow("answered, failed") << 3 << QStringList() << "Summary" << true << true;
    QTest::newRow("failed, silent engine") << 4 << QStringList()
                                           << "Solve failed\nrefused  said it\nsolved  nothing\nResults File  None"
                                           << true << true;
    QTest::newRow("refused in the engine's lines") << 4 << QStringList{"said", "it"}
                                                   << "Solve failed\nrefused  said\nit\nsolved  nothing\nResults File  None"
                                                   << true << true;
    QTest::newRow("crashed after progress") << 4 << QStringList{"meshing", "1200 nodes"}
                                            << "Solve failed\nrefused  said it\nsolved  nothing\nResults File  None"
                                            << true << true;
    QTest::newRow("stopped") << 5 << QStringList{"late"}
                             << "Study stopped\nstopped  said it\nSolver Messages  1\nlate\nResult  None" << true
                             << true;
    QTest::newRow("stopped at the limit")
        << 6 << QStringList() << "This window stopped this study\nstopped  said it\nSolver Messages  None\nResult  None"
        << true << true;
    QTest::newRow("unreadable") << 7 << QStringList{"x"}
                                << "Results could not be read\nrefused  said it\nsolved  nothing\nResults File  None"
                                << true << true;
  }

  void stressOutcomes() {
    QFETCH(int, outcome);
    QFETCH(QStringList, engineLines);
    QFETCH(QString, said);
    QFETCH(bool, forward);
    QFETCH(bool, warning);
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(window.study().studyPanel && window.study().studySheet && window.resultsDock);
    StudyPanel::Settlement settled;
    settled.outcome = outcome;
    settled.said = "said it";
    settled.engineLines = engineLines;
    settled.record.name = "bracket";
    settled.record.of.path = folder.filePath("parts/bracket.step");
    window.study().studyPanel->Settle(settled);
    const bool shown = outcome <= 3;
    if (shown)
      QCOMPARE(window.study().studySheet->WhatItSays().section(u'\n', 0, 0), said);
    else
      QCOMPARE(window.study().studySheet->WhatItSays(), said);
    QCOMPARE(SheetForward(window, window.study().studySheetPage), forward);
    QCOMPARE(window.lastMessage, QString("said it"));
    QCOMPARE(window.voice().lastWarning, warning);
    QCOMPARE(window.study().shownStudyKind, shown ? QString("Strength") : QString());
    // Without a run folder the record lies beside its part.
    QCOMPARE(window.study().stressRecordPath, shown ? folder.filePath("parts/bracket.cadstress.json") : QString());
  }

  // A record that says its solve did not stand is never drawn as an answer, though it
  // names a field and carries figures: no field on the part, no figure in the result
  // panel or the study's steps, and the record's own sentences said in their place,
  // with nothing to animate or film. Solved, the same record is drawn.
  void aSolveThatDidNotStandIsNoAnswer_data() {
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("mismatches");
    QTest::addColumn<QStringList>("said");  // the result panel's lines after its title; empty: the figures
    const QString free = "the supports hold x only, so the part is free to move in y and z: hold it in those too";
    QTest::newRow("solved") << int(StudyPanel::Solved) << QStringList() << QStringList();
    QTest::newRow("not solved, and why") << int(StudyPanel::Failed) << QStringList{free}
                                         << QStringList{"Not solved", "The supports hold x only, so the part is free "
                                                                          "to move in y and z: hold it in those too."};
    QTest::newRow("not solved, not said why") << int(StudyPanel::Failed) << QStringList()
                                              << QStringList{"Not solved", "The record says its solve did not stand."};
  }
  void aSolveThatDidNotStandIsNoAnswer() {
    QFETCH(int, outcome);
    QFETCH(QStringList, mismatches);
    QFETCH(QStringList, said);
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    QVERIFY(ResultsCopyField(folder.filePath("bracket.stress.field.json")));
    MainWindow window;
    StudyPanel::Settlement settled;
    settled.outcome = outcome;
    settled.said = "said it";
    settled.runFolder = folder.path();
    StudyRecord& record = settled.record;
    record.name = "bracket";
    record.of.path = "bracket.step";
    record.solved = outcome == StudyPanel::Solved;
    record.mismatches = mismatches;
    record.hasField = true;
    record.field = "bracket.stress.field.json";
    record.hasLoad = true;
    record.load.askedForceN = {0, 0, -50};
    record.stress.vonMisesMaxMPa = 100;
    record.displacement.hasPeak = true;
    record.displacement.peakMagnitudeMm = 2.5e9;
    window.study().studyPanel->Settle(settled);
    const ResultPanel* panel = window.resultPanels().resultPanel.Made();
    QVERIFY(panel);
    const QStringList lines = panel->WhatItSays();
    if (said.isEmpty()) {
      QVERIFY(window.fieldRecord.read);
      QVERIFY(window.viewport->FieldShown());
      QVERIFY2(lines.contains("Peak Von Mises Stress (Element)  100.0 MPa"), qPrintable(lines.join('\n')));
      QVERIFY(!window.study().studyPanel->StepsView()->Results().isEmpty());
      return;
    }
    QVERIFY(!window.fieldRecord.read);
    QVERIFY(!window.viewport->FieldShown());
    QCOMPARE(lines.mid(1, said.size()), said);
    QVERIFY2(lines.filter("Von Mises").isEmpty() && lines.filter("Displacement").isEmpty(),
             qPrintable(lines.join('\n')));
    QVERIFY(lines.contains("Animate  Export Video  greyed"));
    QCOMPARE(window.study().studyPanel->StepsView()->Results(), QStringList());
    QVERIFY(SheetForward(window, window.study().studySheetPage));
    // Shown again from its workspace, it is still no answer.
    QVERIFY(window.resultPanels().resultPanel.Made()->ShowAgain("Strength"));
    QCOMPARE(panel->WhatItSays().mid(1, said.size()), said);
  }

  // A solve that gives no result after one that did (the engine killed from outside,
  // stopped at the limit, refused, unreadable): the earlier result stays drawn, and the
  // summary, the tree, the legend and the Results dock all say it is that earlier one,
  // until a solve answers again.
  void anEarlierResultKeptOverASolveThatGaveNone_data() {
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("sheetRow");
    const QString stopped = "Last solve stopped: this is the result of 09:41";
    const QString failed = "Last solve failed: this is the result of 09:41";
    const QString none = "Result  None from this run; the result of 09:41 stays shown";
    const QString shown = "Shown  the result of 09:41 stays shown";
    QTest::newRow("killed from outside") << int(StudyPanel::Stopped) << stopped << none;
    QTest::newRow("stopped at the limit") << int(StudyPanel::RanOut) << stopped << none;
    QTest::newRow("refused") << int(StudyPanel::Refused) << failed << shown;
    QTest::newRow("unreadable") << int(StudyPanel::Unreadable) << failed << shown;
  }
  void anEarlierResultKeptOverASolveThatGaveNone() {
    QFETCH(int, outcome);
    QFETCH(QString, mark);
    QFETCH(QString, sheetRow);
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    QVERIFY(ResultsCopyField(folder.filePath("bracket.stress.field.json")));
    // The record's own time is the result's time.
    QFile recordFile(folder.filePath("bracket.cadstress.json"));
    QVERIFY(recordFile.open(QIODevice::WriteOnly));
    recordFile.write("{}");
    QVERIFY(recordFile.flush());
    QVERIFY(recordFile.setFileTime(QDateTime(QDate::currentDate(), QTime(9, 41)), QFileDevice::FileModificationTime));
    recordFile.close();
    MainWindow window;
    StudyPanel* panel = window.study().studyPanel;
    StudyPanel::Settlement solved = BracketSolvedIn(folder);
    solved.record.solved = true;
    solved.record.hasLoad = true;
    solved.record.load.askedForceN = {0, 0, -50};
    solved.record.stress.vonMisesMaxMPa = 100;
    // Solved with the set-up on the panel, so that nothing but the failed run marks it.
    solved.setup = panel->SetupNow();
    solved.mesh = panel->MeshNow();
    panel->Settle(solved);
    const ResultPanel* summary = window.resultPanels().resultPanel.Made();
    QVERIFY(summary && window.viewport->FieldShown());
    const auto resultsRow = [panel] {
      for (const QString& line : panel->StepsView()->TreeSaid())
        if (line.startsWith("Results\t")) return line.mid(8);
      return QString("no Results row");
    };
    const auto marks = [&] {
      return QStringList{summary->MarkSaid(), resultsRow(), window.viewport->legendMark};
    };
    QCOMPARE(marks(), (QStringList{QString(), QString(), QString()}));
    const QStringList figures = summary->WhatItSays();
    QVERIFY2(!figures.filter("MPa").isEmpty(), qPrintable(figures.join('\n')));

    StudyPanel::Settlement none;
    none.outcome = outcome;
    none.said = "Stress Study stopped from outside Kesk by a signal (SIGKILL) within a second; no result, what "
                "the engine had said is below (2 lines)";
    none.engineLines = QStringList{"Meshing", "Solving"};
    none.record.name = "bracket";
    panel->Settle(none);
    // Drawn as before, and said to be the earlier result everywhere it is drawn.
    QVERIFY(window.fieldRecord.read && window.viewport->FieldShown());
    QStringList figuresNow = summary->WhatItSays();
    QVERIFY2(figuresNow.removeAll(mark) == 1, qPrintable(figuresNow.join(u'\n')));
    QCOMPARE(figuresNow, figures);
    QCOMPARE(marks(), (QStringList{mark, mark, mark}));
    QVERIFY2(window.study().studySheet->WhatItSays().split(u'\n').contains(sheetRow),
             qPrintable(window.study().studySheet->WhatItSays()));
    QVERIFY(!panel->StepsView()->Results().isEmpty());
    QVERIFY(!summary->OutOfDateSaid());

    // The next answer is the last word again.
    panel->Settle(solved);
    QCOMPARE(marks(), (QStringList{QString(), QString(), QString()}));
  }

  // A load or a mesh changed after the solve and not solved again: the tree says the
  // result shown is out of date beside the new set-up, once, and is current again when
  // the set-up is back. A result read back from beside the part (a reopened project)
  // is held against the mesh its record names.
  void aResultBesideAChangedSetup_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("solved");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("again");
    QTest::addColumn<bool>("readBack");
    QTest::newRow("the force") << "StudyCase1Fz" << "-1000" << "-2000" << "-3000" << false;
    QTest::newRow("the element size") << "StudyMeshSize" << "9" << "2" << "3" << false;
    QTest::newRow("the element order") << "StudyElementOrder" << "2" << "1" << "1" << false;
    QTest::newRow("the element size, read back") << "StudyMeshSize" << "10" << "8" << "3" << true;
    QTest::newRow("the element order, read back") << "StudyElementOrder" << "2" << "1" << "1" << true;
  }
  void aResultBesideAChangedSetup() {
    QFETCH(QString, control);
    QFETCH(QString, solved);
    QFETCH(QString, changed);
    QFETCH(QString, again);
    QFETCH(bool, readBack);
    MainWindow window;
    StudyPanel* panel = window.study().studyPanel;
    QString reason;
    QVERIFY2(panel->SetControl(control, solved, reason), qPrintable(reason));
    StudyPanel::Settlement settled;
    settled.outcome = StudyPanel::Solved;
    settled.said = "Solved in 0.2 s. 1 note in Results.";
    settled.record.name = "plate";
    settled.record.of.path = "plate.step";
    settled.record.stress.vonMisesMaxMPa = 100;
    if (readBack) {
      settled.said = "Results of the last solve, saved with the project.";
      settled.record.mesh.sizeMm = panel->MeshNow().value("meshSizeMm").toDouble();
      settled.record.mesh.order = panel->MeshNow().value("elementOrder").toInt();
    } else {
      settled.mesh = panel->MeshNow();
    }
    panel->Settle(settled);
    const auto resultsRow = [panel] {
      for (const QString& line : panel->StepsView()->TreeSaid())
        if (line.startsWith("Results\t")) return line.mid(8);
      return QString("no Results row");
    };
    // Every place that shows the result says so, not the tree alone: the panel's outcome
    // line, the result summary, the field's legend and the Results dock's page.
    const auto marks = [&window, panel] {
      const ResultPanel* summary = window.resultPanels().resultPanel.Made();
      return QStringList{panel->WhatItSays().split(u'\n').filter("outcome: ").value(0),
                         summary && summary->OutOfDateSaid() ? "summary marked" : "summary not marked",
                         window.viewport->legendMark,
                         window.study().studySheet->OutOfDateSaid() ? "sheet marked" : "sheet not marked"};
    };
    const QStringList current{"outcome: " + settled.said, "summary not marked", QString(), "sheet not marked"};
    // The mark takes the place of the words that said it solved; the rest of the line stays.
    const QStringList stale{readBack ? "outcome: Out of date - Solve again"
                                     : "outcome: Out of date - Solve again. 1 note in Results.",
                            "summary marked",
                            "Out of date - Solve again", "sheet marked"};
    QVERIFY(!panel->StepsView()->OutOfDate());
    QCOMPARE(resultsRow(), QString());
    QCOMPARE(marks().mid(1), current.mid(1));
    QVERIFY2(panel->SetControl(control, changed, reason), qPrintable(reason));
    QVERIFY(panel->StepsView()->OutOfDate());
    QCOMPARE(resultsRow(), QString("Out of date - Solve again"));
    QCOMPARE(marks(), stale);
    // The info line names the study as its row in the tree does: with no part in hand,
    // the study whose result is shown.
    QCOMPARE(panel->StepsView()->TreeSaid().value(0), QString("plate (Static Stress)\t"));
    QCOMPARE(window.lastMessage, QString("plate: Out of date - Solve again"));
    window.lastMessage.clear();
    QVERIFY2(panel->SetControl(control, again, reason), qPrintable(reason));
    QCOMPARE(window.lastMessage, QString());
    QVERIFY2(panel->SetControl(control, solved, reason), qPrintable(reason));
    QVERIFY(!panel->StepsView()->OutOfDate());
    QCOMPARE(resultsRow(), QString());
    QCOMPARE(marks(), current);
  }

  // The summary's link to the notes stands whenever the result has notes: after the
  // first solve, while the set-up changed after it, once it is set back, and after the
  // study is solved again, as the solve's line counts them.
  void theNotesLinkStandsWithEverySolve() {
    MainWindow window;
    window.resize(1920, 1080);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.workspacesSide().workspaces->Start(QString());
    window.workspacesSide().SetWorkspace("Strength");
    StudyPanel* panel = window.study().studyPanel;
    QString reason;
    QVERIFY2(panel->SetControl("StudyCase1Fz", "-1000", reason), qPrintable(reason));
    StudyPanel::Settlement settled;
    settled.outcome = StudyPanel::Solved;
    settled.said = "Solved in 0.4 s. 1 note in Results.";
    settled.record.name = "plate";
    settled.record.of.path = "plate.step";
    settled.record.stress.vonMisesMaxMPa = 10.15;
    settled.record.solved = true;
    StudyMaterialRow steel;
    steel.material.name = "Steel";
    steel.material.hasYield = true;
    steel.material.yieldMPa = 250;
    settled.record.materials << steel;
    settled.mesh = panel->MeshNow();
    const auto link = [&window] {
      const ResultPanel* summary = window.resultPanels().resultPanel.Made();
      const auto* notes = summary ? summary->findChild<QPushButton*>("ResultNotes") : nullptr;
      if (!notes) return QString("no link");
      return notes->isVisibleTo(summary) ? notes->text() : QString("link hidden");
    };
    const QString one = QString("1 note  \u203A");
    panel->Settle(settled);
    QCOMPARE(link(), one);
    QVERIFY2(panel->SetControl("StudyCase1Fz", "-2000", reason), qPrintable(reason));
    QVERIFY(panel->StepsView()->OutOfDate());
    QCOMPARE(link(), one);
    QVERIFY2(panel->SetControl("StudyCase1Fz", "-1000", reason), qPrintable(reason));
    QVERIFY(!panel->StepsView()->OutOfDate());
    QCOMPARE(link(), one);
    panel->Settle(settled);
    QCOMPARE(link(), one);
  }

  // The set-up beside a part is kept as it is edited, so a project reopened after a load
  // was changed and not solved again reads back a result older than its set-up: it is
  // out of date as it is shown, by the load its record took, and current when the load
  // is set back to it.
  void aResultReadBackBesideANewerLoad_data() {
    QTest::addColumn<QString>("setNow");
    QTest::addColumn<bool>("oneCase");  // the record names its load as its one case, as a solve writes it
    QTest::addColumn<bool>("stale");
    QTest::newRow("the load solved with") << "-1000" << true << false;
    QTest::newRow("a load set after the solve") << "-2000" << false << true;
    QTest::newRow("a load set after the solve, its one case") << "-2000" << true << true;
  }
  void aResultReadBackBesideANewerLoad() {
    QFETCH(QString, setNow);
    QFETCH(bool, oneCase);
    QFETCH(bool, stale);
    MainWindow window;
    StudyPanel* panel = window.study().studyPanel;
    QString reason;
    QVERIFY2(panel->SetControl("StudyCase1Fz", setNow, reason), qPrintable(reason));
    StudyPanel::Settlement settled = SolvedOf("plate", "Results of the last solve, saved with the project.");
    settled.record.stress.vonMisesMaxMPa = 100;
    settled.record.hasLoad = true;
    settled.record.load.askedForceN = {0, 0, -1000};
    if (oneCase) {
      StudyCaseRow only;
      only.name = "load";
      only.stress.vonMisesMaxMPa = 100;
      settled.record.cases << only;
    }
    panel->Settle(settled);
    QCOMPARE(panel->StepsView()->OutOfDate(), stale);
    QCOMPARE(window.viewport->legendMark, stale ? QString("Out of date - Solve again") : QString());
    // The min and max figures over the map say so too, beside a load label of the set-up now.
    QCOMPARE(window.viewport->fieldOutOfDate, stale);
    const ResultPanel* summary = window.resultPanels().resultPanel.Made();
    QVERIFY(summary);
    QCOMPARE(summary->OutOfDateSaid(), stale);
    // The legend's set-up line names the load the field was solved with, not the one the
    // load's label beside it reads now.
    const QString solvedWith = summary->ContextSaid();
    QVERIFY(solvedWith.startsWith("1000 N"));
    QCOMPARE(window.viewport->legendContext, stale ? "Solved with " + solvedWith : solvedWith);
    QCOMPARE(panel->WhatItSays().split(u'\n').contains("outcome: Out of date - Solve again"), stale);
    // The last word on the info line is the one that holds: a stale result is never
    // left named as the last solve's with nothing after it.
    QCOMPARE(window.lastMessage, stale ? QString("plate: Out of date - Solve again")
                                       : QString("Results of the last solve, saved with the project."));
    QVERIFY2(panel->SetControl("StudyCase1Fz", "-1000", reason), qPrintable(reason));
    QVERIFY(!panel->StepsView()->OutOfDate());
    QCOMPARE(window.viewport->legendContext, solvedWith);
  }

  // The probe reads figures of the field the marks call out of date: the status bar and
  // the summary's Probe rows say so as the marks do, and stop once the load is set back.
  void aProbeOfAnOutOfDateResultSaysSo() {
    const KeskTest::UnitsBack back;
    MainWindow window;
    StudyPanel* panel = window.study().studyPanel;
    QString reason;
    StudyPanel::Settlement settled = SolvedOf("plate", "Solved in 0.4 s.");
    settled.record.stress.vonMisesMaxMPa = 50;
    settled.record.hasLoad = true;
    settled.record.load.askedForceN = {0, 0, -1000};
    QVERIFY2(panel->SetControl("StudyCase1Fz", "-1000", reason), qPrintable(reason));
    panel->Settle(settled);
    const ResultPanel* summary = window.resultPanels().resultPanel.Made();
    QVERIFY(summary);
    FieldRecord field;
    field.vertices = {1.25f, 2.5f, 3.0f};
    FieldColumn stress;
    stress.name = "vonMisesMPa";
    stress.unit = "MPa";
    stress.values = {50.0};
    field.columns << stress;
    window.fieldRecord = field;
    window.fieldColumnShown = 0;
    const auto* cursor = window.findChild<QLabel*>("StatusCursor");
    QVERIFY(cursor);
    const QString current = "Von Mises Stress (Nodal) 50.00 MPa at 1.25, 2.5, 3 mm";
    emit window.viewport->FieldProbed(true, 0, 50.0);
    QCOMPARE(cursor->text(), current);
    QCOMPARE(summary->WhatItSays().last(), QString("probe  node 0  at 1.25, 2.5, 3 mm  value 50.00 MPa"));
    QVERIFY2(panel->SetControl("StudyCase1Fz", "-2000", reason), qPrintable(reason));
    QVERIFY(window.viewport->fieldOutOfDate);
    emit window.viewport->FieldProbed(true, 0, 50.0);
    QCOMPARE(cursor->text(), current + ", out of date");
    QCOMPARE(summary->WhatItSays().last(),
             QString("probe  node 0  at 1.25, 2.5, 3 mm  value 50.00 MPa, out of date"));
    QVERIFY2(panel->SetControl("StudyCase1Fz", "-1000", reason), qPrintable(reason));
    QVERIFY(!window.viewport->fieldOutOfDate);
    emit window.viewport->FieldProbed(true, 0, 50.0);
    QCOMPARE(cursor->text(), current);
  }

  // A project reopened after its part was rebuilt and saved reads back the result of the
  // part's old shape: the part's file is new either way, so the part's measured figures
  // tell, and a part measuring as the record's bodies did keeps its result current.
  void aResultReadBackOnAnotherShape_data() {
    QTest::addColumn<double>("heightNow");
    QTest::addColumn<bool>("stale");
    QTest::newRow("the shape solved on") << 10.0 << false;
    QTest::newRow("a mesh a little inside the part") << 10.3 << false;
    QTest::newRow("rebuilt taller") << 20.0 << true;
    QTest::newRow("rebuilt thinner") << 5.0 << true;
  }
  void aResultReadBackOnAnotherShape() {
    QFETCH(double, heightNow);
    QFETCH(bool, stale);
    MainWindow window;
    window.partInHand.lastAnswer = QJsonObject{
        {"measured", QJsonObject{{"sizeMm", QJsonArray{80, 40, heightNow}}, {"volumeMm3", 80 * 40 * heightNow}}}};
    StudyPanel* panel = window.study().studyPanel;
    StudyPanel::Settlement settled = SolvedOf("plate", "Results of the last solve, saved with the project.");
    settled.record.stress.vonMisesMaxMPa = 100;
    StudyMaterialRow body;
    body.volumeMm3 = 80 * 40 * 10;
    settled.record.materials << body;
    settled.record.mesh.sizeMm = panel->MeshNow().value("meshSizeMm").toDouble();
    settled.record.mesh.order = panel->MeshNow().value("elementOrder").toInt();
    panel->Settle(settled);
    QCOMPARE(panel->StepsView()->OutOfDate(), stale);
    QCOMPARE(window.viewport->legendMark, stale ? QString("Out of date - Solve again") : QString());
    QCOMPARE(window.resultPanels().resultPanel.Made()->OutOfDateSaid(), stale);
    QCOMPARE(window.study().studySheet->OutOfDateSaid(), stale);
    QCOMPARE(panel->WhatItSays().split(u'\n').contains("outcome: Out of date - Solve again"), stale);
  }

  // The thermal result the same way: read back beside a part rebuilt since its solve, it
  // is marked wherever it is shown; one solved here is of the part as it is.
  void aHeatResultReadBackOnAnotherShape_data() {
    QTest::addColumn<double>("heightNow");
    QTest::addColumn<bool>("readBack");
    QTest::addColumn<bool>("stale");
    QTest::newRow("the shape solved on") << 10.0 << true << false;
    QTest::newRow("a mesh a little inside the part") << 10.3 << true << false;
    QTest::newRow("rebuilt taller") << 20.0 << true << true;
    QTest::newRow("rebuilt thinner") << 5.0 << true << true;
    QTest::newRow("solved here") << 20.0 << false << false;
  }
  void aHeatResultReadBackOnAnotherShape() {
    QFETCH(double, heightNow);
    QFETCH(bool, readBack);
    QFETCH(bool, stale);
    MainWindow window;
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    window.partInHand.lastAnswer = QJsonObject{
        {"measured", QJsonObject{{"sizeMm", QJsonArray{80, 40, heightNow}}, {"volumeMm3", 80 * 40 * heightNow}}}};
    ThermalPanel* panel = window.study().thermalPanel;
    ThermalPanel::Settlement settled;
    settled.outcome = ThermalPanel::Solved;
    settled.said = "Results of the last solve, saved with the project.";
    settled.readBack = readBack;
    settled.runFolder = "/runs/7";
    settled.record.name = "plate";
    settled.record.solved = true;
    settled.record.temperature.peakC = 61.25;
    settled.record.temperature.minC = 20;
    ThermalBody body;
    body.volumeMm3 = 80 * 40 * 10;
    settled.record.bodies << body;
    panel->Settle(settled);
    QCOMPARE(panel->StepsView()->OutOfDate(), stale);
    QCOMPARE(window.viewport->legendMark, stale ? QString("Out of date - Solve again") : QString());
    // The min and max figures over the map say so too, beside a load label of the set-up now.
    QCOMPARE(window.viewport->fieldOutOfDate, stale);
    QCOMPARE(window.resultPanels().resultPanel.Made()->OutOfDateSaid(), stale);
    QCOMPARE(window.study().thermalSheet->OutOfDateSaid(), stale);
    QCOMPARE(panel->WhatItSays().split(u'\n').contains("outcome: Out of date - Solve again"), stale);
    QCOMPARE(window.lastMessage.endsWith(": Out of date - Solve again"), stale);
    // Solved again on the part as it is, the mark goes everywhere.
    settled.readBack = false;
    panel->Settle(settled);
    QVERIFY(!panel->StepsView()->OutOfDate());
    QCOMPARE(window.viewport->legendMark, QString());
    QVERIFY(!window.viewport->fieldOutOfDate);
    QVERIFY(!window.study().thermalSheet->OutOfDateSaid());
    QVERIFY(!window.resultPanels().resultPanel.Made()->OutOfDateSaid());
  }

  // A heat result solved in this window is of the part as it was then: an edit to the
  // part's shape in the same session marks it wherever it is shown, as the stress result
  // is marked; a material written into the part, or the edit taken back, leaves it current.
  void aHeatResultSolvedHereAndThePartEdited_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("stale");
    QTest::newRow("the height changed") << "sizeMm" << QJsonValue(QJsonArray{60, 40, 10}) << true;
    QTest::newRow("a material written in") << "material" << QJsonValue("Aluminium-6061-T6") << false;
    QTest::newRow("nothing changed") << "sizeMm" << QJsonValue(QJsonArray{60, 40, 20}) << false;
  }
  void aHeatResultSolvedHereAndThePartEdited() {
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(bool, stale);
    MainWindow window;
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    window.partSpec = QJsonObject{{"kind", "part"}, {"sizeMm", QJsonArray{60, 40, 20}}};
    ThermalPanel* panel = window.study().thermalPanel;
    ThermalPanel::Settlement settled;
    settled.outcome = ThermalPanel::Solved;
    settled.said = "Solved: max 42.46 °C, 1840 nodes, under a second";
    settled.runFolder = "/runs/7";
    settled.record.name = "plate";
    settled.record.solved = true;
    settled.record.temperature.peakC = 42.46;
    settled.record.temperature.minC = 20;
    panel->Settle(settled);
    QVERIFY(!panel->StepsView()->OutOfDate());
    window.partSpec.insert(key, value);
    window.study().NoteStudyOutOfDate();
    QCOMPARE(panel->StepsView()->OutOfDate(), stale);
    QCOMPARE(window.viewport->legendMark, stale ? QString("Out of date - Solve again") : QString());
    QCOMPARE(window.resultPanels().resultPanel.Made()->OutOfDateSaid(), stale);
    QCOMPARE(window.study().thermalSheet->OutOfDateSaid(), stale);
    QCOMPARE(panel->WhatItSays().split(u'\n').contains("outcome: Out of date - Solve again"), stale);
    QCOMPARE(window.lastMessage, stale ? QString("Study1: Out of date - Solve again") : settled.said);
    // The edit taken back, the result is current again everywhere.
    window.partSpec.insert("sizeMm", QJsonArray{60, 40, 20});
    window.partSpec.remove("material");
    window.study().NoteStudyOutOfDate();
    QVERIFY(!panel->StepsView()->OutOfDate());
    QCOMPARE(window.viewport->legendMark, QString());
    QVERIFY(!window.resultPanels().resultPanel.Made()->OutOfDateSaid());
    QVERIFY(!window.study().thermalSheet->OutOfDateSaid());
  }

  // A study's mesh or solve line is not left standing in the Model workspace: it goes
  // there and comes back with the study's workspace, while a line said in between stays.
  void aStudyLineStandsOnlyInItsWorkspace_data() {
    QTest::addColumn<bool>("mesh");
    QTest::addColumn<bool>("saidBetween");
    QTest::newRow("the mesh line") << true << false;
    QTest::newRow("the solve line") << false << false;
    QTest::newRow("a line said in the Model workspace") << false << true;
  }
  void aStudyLineStandsOnlyInItsWorkspace() {
    QFETCH(bool, mesh);
    QFETCH(bool, saidBetween);
    MainWindow window;
    window.workspacesSide().workspaces->SwitchTo("Strength");
    if (mesh) {
      window.study().SayMeshLine("Strength", "Mesh: 1487 nodes, 757 elements");
    } else {
      StudyPanel::Settlement stress = SolvedOf("plate", "Solved in 0.2 s.");
      stress.runFolder = "/runs/6";
      stress.record.stress.vonMisesMaxMPa = 100;
      window.study().studyPanel->Settle(stress);
    }
    const QString line = window.lastMessage;
    QVERIFY2(line.startsWith(mesh ? "Mesh: 1487 nodes" : "Solved in 0.2 s."), qPrintable(line));
    window.workspacesSide().workspaces->SwitchTo("Model");
    QCOMPARE(window.lastMessage, QString());
    if (saidBetween) window.SayEngine("Opened fin.", false);
    window.workspacesSide().workspaces->SwitchTo("Strength");
    QCOMPARE(window.lastMessage, saidBetween ? QString("Opened fin.") : line);
  }

  // The info line under each study's workspace is that study's: the other study's solve
  // line gives way to this one's last line (or to none) and comes back with its own
  // workspace, while a line said since by anything else is left as it is.
  void eachStudyWorkspaceShowsItsOwnSolveLine() {
    MainWindow window;
    window.workspacesSide().workspaces->SwitchTo("Strength");
    StudyPanel::Settlement stress = SolvedOf("plate", "Solved in 0.5 s.");
    stress.runFolder = "/runs/6";
    stress.record.stress.vonMisesMaxMPa = 100;
    window.study().studyPanel->Settle(stress);
    const QString stressLine = window.lastMessage;
    QVERIFY2(stressLine.startsWith("Solved in 0.5 s."), qPrintable(stressLine));
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    QCOMPARE(window.lastMessage, QString());
    ThermalPanel::Settlement thermal;
    thermal.outcome = ThermalPanel::Solved;
    thermal.said = "Solved: max 42.46 \u00B0C, 1840 nodes, under a second";
    thermal.runFolder = "/runs/7";
    thermal.record.name = "plate";
    thermal.record.solved = true;
    thermal.record.temperature.peakC = 42.46;
    thermal.record.temperature.minC = 20;
    window.study().thermalPanel->Settle(thermal);
    QCOMPARE(window.lastMessage, thermal.said);
    window.workspacesSide().workspaces->SwitchTo("Strength");
    QCOMPARE(window.lastMessage, stressLine);
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    QCOMPARE(window.lastMessage, thermal.said);
    window.SayEngine("Opened fin.", false);
    window.workspacesSide().workspaces->SwitchTo("Strength");
    QCOMPARE(window.lastMessage, QString("Opened fin."));
  }

  // The word that a result is out of date stands on the info line only while it holds of
  // the result beside the part in front: set back to what was solved, or a tab come in
  // front whose last word was another part's mark, the line says what is so.
  void theOutOfDateWordStandsWhileItHolds_data() {
    QTest::addColumn<bool>("tab");  // a tab comes in front, rather than the set-up set back
    QTest::newRow("the set-up set back") << false;
    QTest::newRow("a tab in front with another part's word") << true;
  }
  void theOutOfDateWordStandsWhileItHolds() {
    QFETCH(bool, tab);
    MainWindow window;
    StudyPanel* panel = window.study().studyPanel;
    QString reason;
    QVERIFY2(panel->SetControl("StudyCase1Fz", "-1000", reason), qPrintable(reason));
    StudyPanel::Settlement settled = SolvedOf("plate", "Solved.");
    settled.mesh = panel->MeshNow();
    settled.setup = panel->SetupNow();
    panel->Settle(settled);
    if (tab) {
      // The part's result is current; the tab's last word was said of another part.
      QVERIFY(!panel->StepsView()->OutOfDate());
      window.lastMessage = "Part1: Out of date - Solve again";
      FollowTheTabInFront(window);
    } else {
      QVERIFY2(panel->SetControl("StudyCase1Fz", "-2000", reason), qPrintable(reason));
      QCOMPARE(window.lastMessage, QString("plate: Out of date - Solve again"));
      QVERIFY2(panel->SetControl("StudyCase1Fz", "-1000", reason), qPrintable(reason));
    }
    QVERIFY(!panel->StepsView()->OutOfDate());
    QVERIFY2(!window.lastMessage.contains("Out of date"), qPrintable(window.lastMessage));
  }

  // The word that a result is out of date is of the study the person looks at: the
  // stress study's stale result is not said over the Thermal workspace, whose current
  // heat result is in front, however the word comes back (the workspace entered, a
  // rebuild judging the studies again, a tab in front); outside both study workspaces
  // the line follows the study whose workspace was last in front.
  void theOutOfDateWordIsOfTheStudyInFront_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("said");
    const QString thermalSaid = "Solved: max 24.57 \u00B0C, 1780 nodes, under a second";
    QTest::newRow("the Thermal workspace entered") << "enter" << QString();
    QTest::newRow("a rebuild in Thermal") << "rebuild" << thermalSaid;
    QTest::newRow("a tab in front in Thermal") << "tab" << QString();
    QTest::newRow("a rebuild in Part after Thermal") << "part after thermal" << QString();
    QTest::newRow("a rebuild in Part after Strength") << "part after strength"
                                                      << "plate: Out of date - Solve again";
  }
  void theOutOfDateWordIsOfTheStudyInFront() {
    QFETCH(QString, route);
    QFETCH(QString, said);
    MainWindow window;
    Workspaces* spaces = window.workspacesSide().workspaces;
    spaces->SwitchTo("Strength");
    StudyPanel* panel = window.study().studyPanel;
    QString reason;
    QVERIFY2(panel->SetControl("StudyCase1Fz", "-1000", reason), qPrintable(reason));
    StudyPanel::Settlement stress = SolvedOf("plate", "Solved.");
    stress.mesh = panel->MeshNow();
    stress.setup = panel->SetupNow();
    stress.record.stress.vonMisesMaxMPa = 100;
    panel->Settle(stress);
    QVERIFY2(panel->SetControl("StudyCase1Fz", "-2000", reason), qPrintable(reason));
    const QString stale = "plate: Out of date - Solve again";
    QCOMPARE(window.lastMessage, stale);
    spaces->SwitchTo("Thermal");
    if (route != "enter") {
      ThermalPanel::Settlement thermal;
      thermal.outcome = ThermalPanel::Solved;
      thermal.said = "Solved: max 24.57 \u00B0C, 1780 nodes, under a second";
      thermal.runFolder = "/runs/7";
      thermal.record.name = "plate";
      thermal.record.solved = true;
      thermal.record.temperature.peakC = 24.57;
      thermal.record.temperature.minC = 20;
      window.study().thermalPanel->Settle(thermal);
      QCOMPARE(window.lastMessage, thermal.said);
    }
    if (route == "rebuild") {
      window.study().NoteCarriedStudyOutOfDate();
    } else if (route == "tab") {
      // The part's tab comes back with the word said while the stress study was in front.
      window.lastMessage = stale;
      FollowTheTabInFront(window);
    } else if (route.startsWith("part")) {
      if (route == "part after strength") spaces->SwitchTo("Strength");
      spaces->SwitchTo("Model");
      window.study().NoteCarriedStudyOutOfDate();
    }
    QVERIFY(panel->StepsView()->OutOfDate());
    QCOMPARE(window.lastMessage, said);
  }

  // While another tab is in front of the part (a drawing of it) the panel has put the
  // part's set-up away with it and reads the form's bare side, a side with no force: no
  // change to call its result out of date for. A force typed as 0, or set on a side,
  // beside the result is one.
  void aBareSideIsNoChange_data() {
    QTest::addColumn<QString>("force");  // what the side holds as the set-up is read
    QTest::addColumn<bool>("away");      // another tab is in front, the part put away
    QTest::addColumn<bool>("stale");
    QTest::newRow("another tab in front") << "0" << true << false;
    QTest::newRow("typed as 0") << "0" << false << true;
    QTest::newRow("set on a side") << "-500" << false << true;
  }
  void aBareSideIsNoChange() {
    QFETCH(QString, force);
    QFETCH(bool, away);
    QFETCH(bool, stale);
    MainWindow window;
    StudyPanel* panel = window.study().studyPanel;
    QString reason;
    QVERIFY2(panel->SetControl("StudyCase1Fz", force, reason), qPrintable(reason));
    StudyPanel::Settlement settled = SolvedOf("con-rod", "Solved.");
    settled.mesh = panel->MeshNow();
    settled.setup = panel->SetupNow();
    settled.setup["load"] = QJsonObject{{"faces", QJsonArray{"face:Cylinder:879.6:150,0,10:0,0,1:-:8"}},
                                        {"forceN", QJsonArray{2000, 0, 0}},
                                        {"kind", "face"}};
    panel->Settle(settled);
    if (away) {
      panel->FollowDocument(1);
      panel->SetSubject(QString(), QString());
    }
    window.lastMessage.clear();
    window.study().NoteStudyOutOfDate();
    QCOMPARE(panel->StepsView()->OutOfDate(), stale);
    QCOMPARE(window.lastMessage, stale ? QString("con-rod: Out of date - Solve again") : QString());
  }

  // A result solved with a card answers the same card's figures, as the typed row holds
  // them once the card has filled it, and the card itself; other figures or another card
  // are another material.
  void aCardAndItsFiguresAreOneMaterial_data() {
    QTest::addColumn<QString>("card");    // the card chosen after the solve, or none
    QTest::addColumn<QString>("youngs");  // a Young's modulus typed over it, or none
    QTest::addColumn<bool>("stale");
    QTest::newRow("the card's own figures") << QString() << QString() << false;
    QTest::newRow("the card again") << "Steel-S235" << QString() << false;
    QTest::newRow("figures of its own") << QString() << "70000" << true;
    QTest::newRow("another card") << "Aluminium-6061-T6" << QString() << true;
    QTest::newRow("the library read again") << "read again" << QString() << false;
  }
  void aCardAndItsFiguresAreOneMaterial() {
    QFETCH(QString, card);
    QFETCH(QString, youngs);
    QFETCH(bool, stale);
    MainWindow window;
    StudyPanel* panel = window.study().studyPanel;
    panel->AskTheMaterialLibrary();
    QTRY_VERIFY_WITH_TIMEOUT(panel->LibraryAnswered(), 60000);
    QString reason;
    QVERIFY2(panel->SetBodyMaterial("Solid1", "Steel-S235", reason), qPrintable(reason));
    StudyPanel::Settlement settled = SolvedOf("con-rod", "Solved.");
    settled.mesh = panel->MeshNow();
    settled.setup = panel->SetupNow();
    QCOMPARE(settled.setup.value("material").toObject(), (QJsonObject{{"name", "Steel-S235"}}));
    panel->Settle(settled);
    if (card == "read again") {
      // The card is the study's while the library is read and once it is listed again.
      panel->AskTheMaterialLibrary();
      QTRY_VERIFY_WITH_TIMEOUT(panel->LibraryAnswered(), 60000);
      QCOMPARE(panel->MaterialChosenName(), QString("Steel-S235"));
    } else if (card.isEmpty()) {
      QVERIFY2(panel->SetControl("StudyMaterialChoice", "Custom", reason), qPrintable(reason));
      QVERIFY(panel->SetupNow().value("material").toObject().contains("youngsModulusMPa"));
    } else {
      QVERIFY2(panel->SetBodyMaterial("Solid1", card, reason), qPrintable(reason));
    }
    if (!youngs.isEmpty()) QVERIFY2(panel->SetControl("StudyYoungs", youngs, reason), qPrintable(reason));
    window.study().NoteStudyOutOfDate();
    QCOMPARE(panel->StepsView()->OutOfDate(), stale);
  }

  // A refusal left on the info line goes once the next change to the set-up is made;
  // while nothing changed it stays, still the last word.
  void aRefusalGoesWithTheNextChange_data() {
    QTest::addColumn<QString>("value");  // the force typed after the refusal
    QTest::addColumn<bool>("stays");
    QTest::newRow("a new force") << "-500" << false;
    QTest::newRow("the same force") << "-1000" << true;
  }
  void aRefusalGoesWithTheNextChange() {
    QFETCH(QString, value);
    QFETCH(bool, stays);
    MainWindow window;
    StudyPanel* panel = window.study().studyPanel;
    QString reason;
    QVERIFY2(panel->SetControl("StudyCase1Fz", "-1000", reason), qPrintable(reason));
    window.SayRefused("Add Selected Faces", "Face 6 (Body 1) is already a Fixed face. Select a different face.");
    const QString refusal = window.lastMessage;
    QVERIFY2(refusal.contains("is already a Fixed face"), qPrintable(refusal));
    QVERIFY2(panel->SetControl("StudyCase1Fz", value, reason), qPrintable(reason));
    QCOMPARE(window.lastMessage, stays ? refusal : QString());
    QCOMPARE(window.voice().personText.contains("already a Fixed face"), stays);
  }

  void runningAndUnknownOutcomesShowNothing() {
    MainWindow window;
    StudyPanel::Settlement settled;
    settled.outcome = 1;
    settled.said = "Solving...";
    window.study().studyPanel->Settle(settled);
    QCOMPARE(window.lastMessage, QString("Solving..."));
    QVERIFY(!window.voice().lastWarning);
    QCOMPARE(window.study().studySheet->WhatItSays(), QString("No results\nSolve the study to see results."));
    settled.outcome = 8;
    settled.said = "never";
    window.study().studyPanel->Settle(settled);
    QCOMPARE(window.lastMessage, QString("Solving..."));
    QCOMPARE(window.study().studySheet->WhatItSays(), QString("No results\nSolve the study to see results."));
  }

  // A solved result with a field: the nodal peak leads the result lines, the factor of
  // safety column is added once (capped, 15 at or below 0), and a chosen row draws.
  void resultLinesAndTheSafetyColumn() {
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    QVERIFY(ResultsCopyField(folder.filePath("bracket.stress.field.json")));
    MainWindow window;
    StudyPanel::Settlement settled = BracketSolvedIn(folder);
    settled.record.stress.vonMisesMaxMPa = 100;
    settled.record.stress.hasFactorOfSafety = true;
    settled.record.stress.factorOfSafety = 2;
    window.study().studyPanel->Settle(settled);
    QCOMPARE(window.study().stressRecordPath, QDir(folder.path()).filePath("bracket.cadstress.json"));
    QCOMPARE(window.probeYieldMPa, 200.0);
    QCOMPARE(window.study().studyPanel->StepsView()->Results(),
             (QStringList{"Von Mises Stress (Nodal)\tmax 220.3 MPa", "Von Mises Stress (Element)\tpeak 100.0 MPa",
                          "Factor of Safety (Element)\tat peak 2.00", "Factor of Safety (Nodal)\tmin 0.908"}));
    QCOMPARE(window.fieldRecord.columns.size(), 3);
    const FieldColumn& safety = window.fieldRecord.columns[2];
    QCOMPARE(safety.name, QString("factorOfSafety"));
    QCOMPARE(safety.values.size(), 4);
    QCOMPARE(safety.values[0], 200 / 220.25);
    QCOMPARE(safety.values[1], 15.0);
    QCOMPARE(safety.values[3], 15.0);
    QCOMPARE(window.viewport->FieldShown()->name, QString("vonMisesMPa"));
    // Noting the same result again finds the column there.
    window.study().NoteStudyAnswerInTree(settled.record);
    QCOMPARE(window.fieldRecord.columns.size(), 3);
    window.study().studyPanel->StepsView()->picked("Displacement");
    QCOMPARE(window.viewport->FieldShown()->name, QString("displacementMm"));

    // The result made on another spec is out of date; the line names the study shown.
    window.partSpec = QJsonObject{{"kind", "part"}};
    window.study().shownResultSpec = QJsonObject{{"kind", "older"}};
    window.study().NoteStudyOutOfDate();
    QVERIFY(window.study().studyPanel->StepsView()->OutOfDate());
    QCOMPARE(window.lastMessage, QString("bracket: Out of date - Solve again"));
    window.study().shownResultSpec = window.partSpec;
    window.study().NoteStudyOutOfDate();
    QVERIFY(!window.study().studyPanel->StepsView()->OutOfDate());
    // The material the study gave the part, written into its spec after the solve, is in
    // the study's own set-up already: the result stands. Its shape changed, it does not.
    window.partSpec.insert("material", "Steel-S235");
    window.study().NoteStudyOutOfDate();
    QVERIFY(!window.study().studyPanel->StepsView()->OutOfDate());
    window.partSpec.insert("sizeMm", QJsonArray{80, 40, 9});
    window.study().NoteStudyOutOfDate();
    QVERIFY(window.study().studyPanel->StepsView()->OutOfDate());
    window.partSpec = window.study().shownResultSpec;
    window.study().NoteStudyOutOfDate();
    QVERIFY(!window.study().studyPanel->StepsView()->OutOfDate());
    // Beside another part in hand the result is not out of date: it is not that part's.
    window.study().shownResultSpec = QJsonObject{{"kind", "older"}};
    window.partInHand.name = "box";
    window.partInHand.folder = folder.path();
    window.lastMessage.clear();
    window.study().NoteStudyOutOfDate();
    QVERIFY(!window.study().studyPanel->StepsView()->OutOfDate());
    QCOMPARE(window.lastMessage, QString());

    window.study().ForgetTheResult("gone");
    QCOMPARE(window.study().studySheet->WhatItSays(), QString("No results\nSolve the study to see results."));
    QCOMPARE(window.study().shownStudyKind, QString());
  }

  // A factor of safety off the element peak and one off the nodal stress differ: each
  // place that writes one names the stress it is taken from, as the peaks beside it are
  // named, and a line's min or max is that of the field its title names.
  void eachFactorOfSafetySaysItsStress() {
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    QVERIFY(ResultsCopyField(folder.filePath("bracket.stress.field.json")));
    MainWindow window;
    StudyPanel::Settlement settled = BracketSolvedIn(folder);
    settled.record.solved = true;
    settled.record.hasLoad = true;
    settled.record.load.askedForceN = {0, 0, -500};
    settled.record.stress.vonMisesMaxMPa = 100;
    settled.record.stress.hasFactorOfSafety = true;
    settled.record.stress.factorOfSafety = 2;
    window.study().studyPanel->Settle(settled);
    QVERIFY(window.fieldRecord.read);

    const ResultPanel* summary = window.resultPanels().resultPanel.Made();
    QVERIFY(summary);
    const QStringList figures = summary->WhatItSays();
    QVERIFY2(figures.contains("Max Von Mises Stress (Nodal)  220.3 MPa") &&
                 figures.contains("Peak Von Mises Stress (Element)  100.0 MPa") &&
                 figures.contains("Factor of Safety: yield over 100.0 MPa  2.00"),
             qPrintable(figures.join('\n')));

    StudyStepsView* steps = window.study().studyPanel->StepsView();
    const QStringList lines = steps->Results();
    QVERIFY2(lines.contains("Factor of Safety (Element)\tat peak 2.00"), qPrintable(lines.join('\n')));
    int named = 0;
    for (const QString& line : lines) {
      const QString title = line.section('\t', 0, 0);
      const QString figure = line.section('\t', 1);
      QVERIFY2(!title.startsWith("Factor of Safety") || title.endsWith("(Element)") || title.endsWith("(Nodal)"),
               qPrintable(line));
      for (const FieldColumn& column : window.fieldRecord.columns) {
        if (FieldDisplayName(column.name) != title) continue;
        ++named;
        if (figure.startsWith("max ")) QCOMPARE(figure, "max " + FigureRounded(column.max, column.unit, 4));
        if (figure.startsWith("min ")) QCOMPARE(figure, "min " + StudyFactorSaid(column.min));
      }
    }
    QCOMPARE(named, 2);  // the nodal stress and its factors: no field holds the element peak's

    // The element factor's line draws no field of factors whose least it is not.
    steps->picked("Factor of Safety (Element)");
    QCOMPARE(window.viewport->FieldShown()->name, QString("vonMisesMPa"));
    // The field of factors, drawn, is named for the nodal stress it is taken from.
    const int safety = window.fieldRecord.ColumnNamed("factorOfSafety");
    QVERIFY(safety >= 0);
    QString reason;
    QVERIFY2(window.study().PickFieldColumn(safety, reason), qPrintable(reason));
    QCOMPARE(window.viewport->FieldLegendSaid().value(0), QString("field\tFactor of Safety (Nodal)"));
    QVERIFY(window.toolRows().toolRow->Find("Result/Factor of Safety (Nodal)"));
  }

  // No line calls a factor the least while a lower one is drawn on the part: with the
  // nodal top above the element peak, the element factor is named for its peak and the
  // nodal least is given beside it, and its line draws that field; under the peak the
  // element factor is the least, and stands alone.
  void theFactorCalledTheLeastIsTheLeast_data() {
    QTest::addColumn<double>("elementPeakMPa");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QStringList>("factorLines");
    // The field's nodal top is 220.25 MPa; the yield is the factor times the element peak.
    QTest::newRow("nodal top above the peak")
        << 100.0 << 2.0 << QStringList{"Factor of Safety (Element)\tat peak 2.00", "Factor of Safety (Nodal)\tmin 0.908"};
    QTest::newRow("nodal top under the peak") << 300.0 << 2.0 << QStringList{"Factor of Safety (Element)\tmin 2.00"};
    // Every nodal factor past the cap of 15 (6000 / 220.25 = 27.2): the capped field's
    // least is no lower factor of the part's.
    QTest::newRow("every node past the cap") << 300.0 << 20.0 << QStringList{"Factor of Safety (Element)\tmin 20.0"};
  }
  void theFactorCalledTheLeastIsTheLeast() {
    QFETCH(double, elementPeakMPa);
    QFETCH(double, factor);
    QFETCH(QStringList, factorLines);
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    QVERIFY(ResultsCopyField(folder.filePath("bracket.stress.field.json")));
    MainWindow window;
    StudyPanel::Settlement settled = BracketSolvedIn(folder);
    settled.record.stress.vonMisesMaxMPa = elementPeakMPa;
    settled.record.stress.hasFactorOfSafety = true;
    settled.record.stress.factorOfSafety = factor;
    window.study().studyPanel->Settle(settled);
    StudyStepsView* steps = window.study().studyPanel->StepsView();
    QStringList factors;
    for (const QString& line : steps->Results())
      if (line.startsWith("Factor of Safety")) factors << line;
    QCOMPARE(factors, factorLines);
    // The least given is the least of the field its line draws.
    if (factors.size() == 2) {
      steps->picked("Factor of Safety (Nodal)");
      QCOMPARE(window.viewport->FieldShown()->name, QString("factorOfSafety"));
      QCOMPARE("min " + StudyFactorSaid(window.viewport->FieldShown()->min), factors[1].section('\t', 1));
    }
    // Written again in other units, the lines say the same.
    QString why;
    QVERIFY2(Preferences::The()->SetUnitSystem("in", why), qPrintable(why));
    window.study().RedrawStudyFigures();
    QStringList again;
    for (const QString& line : steps->Results())
      if (line.startsWith("Factor of Safety")) again << line;
    QVERIFY(Preferences::The()->SetUnitSystem("mm", why));
    QCOMPARE(again, factorLines);
  }

  // The Results dock gives two largest displacements that differ, as a puck's solve gave
  // them: the loaded nodes' along the load and the magnitude anywhere in the mesh. Each
  // row says which its figure is.
  void theDisplacementRowsSayWhatTheirFiguresAreOf() {
    MainWindow window;
    QVERIFY(window.resultsDock->isAncestorOf(window.study().studySheet));
    StudyPanel::Settlement settled = SolvedOf("Part1", "Solved in 0.5 s.");
    StudyRecord::Displacement& moved = settled.record.displacement;
    moved.hasAlongLoadMeanMm = true;
    moved.alongLoadMeanMm = 4.049e-5;
    moved.alongLoadMinMm = 0;
    moved.alongLoadMaxMm = 8.533e-5;
    moved.hasPeak = true;
    moved.peakMagnitudeMm = 8.535e-5;
    moved.hasPeakAtMm = true;
    moved.peakAtMm = {-1.094, 0.495, 20};
    window.study().studyPanel->Settle(settled);
    const QStringList rows = window.study().studySheet->WhatItSays().split(u'\n');
    QCOMPARE(rows.filter(QRegularExpression("^(Mean|Max)  ")),
             (QStringList{"Mean  0.00004049 mm along the load at the loaded nodes, from 0 mm to 0.00008533 mm",
                          "Max  0.00008535 mm magnitude at any node of the mesh   At the node at -1.09, 0.49, 20 mm"}));
  }

  void thermalOutcomesAndTheOtherPage() {
    MainWindow window;
    QVERIFY(window.study().thermalPanel && window.study().thermalSheet);
    ThermalPanel::Settlement settled;
    settled.outcome = ThermalPanel::Refused;
    settled.said = "No mesh.";
    window.study().thermalPanel->Settle(settled);
    QCOMPARE(window.study().thermalSheet->WhatItSays(), QString("Solve failed\nSolve Failed  No mesh."));
    QVERIFY(!window.study().thermalSheet->recordShown);
    QVERIFY(SheetForward(window, window.study().thermalSheetPage));
    QVERIFY(window.voice().lastWarning);
    // Hiding the stress page leaves the dock on the thermal page.
    window.study().ShowStudySheet(false);
    QVERIFY(!window.resultsDock->isHidden());
    settled.outcome = ThermalPanel::Solved;
    settled.said = "Solved.";
    settled.runFolder = "/runs/7";
    settled.record.name = "fin";
    window.study().thermalPanel->Settle(settled);
    QVERIFY(window.study().thermalSheet->recordShown);
    QVERIFY(window.study().thermalSheet->WhatItSays().split(u'\n').contains("Name  fin"));
    QCOMPARE(window.study().shownStudyKind, QString("Thermal"));
    QCOMPARE(window.study().thermalRecordPath, QString("/runs/7/fin.cadthermal.json"));
    QVERIFY(!window.voice().lastWarning);
  }

  // Each thermal ending on the results page and in the study's steps, after a solved run
  // had named its temperatures there: only a solved record keeps a Results block, and a
  // run this window stopped is said as stopped, not as a failed solve.
  void thermalEndings_data() {
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("sheet");    // what the page says; a shown record only its first line
    QTest::addColumn<QString>("results");  // the steps tree from its Results row on
    const QString notSolved = QStringLiteral("Results\tNot solved");
    QTest::newRow("solved") << int(ThermalPanel::Solved) << "Summary"
                            << "Results\t\nMax Temperature\t61.25 \u00B0C\nMin Temperature\t20.00 \u00B0C";
    QTest::newRow("failed") << int(ThermalPanel::Failed) << "Not solved" << notSolved;
    QTest::newRow("refused") << int(ThermalPanel::Refused) << "Solve failed\nSolve Failed  said it" << notSolved;
    QTest::newRow("stopped") << int(ThermalPanel::Stopped) << "Study stopped\nStopped  said it" << notSolved;
    QTest::newRow("stopped at the limit") << int(ThermalPanel::TimedOut)
                                          << "This window stopped this study\nStopped  said it" << notSolved;
    QTest::newRow("unreadable") << int(ThermalPanel::Unreadable) << "Results could not be read\nSolve Failed  said it"
                                << notSolved;
  }
  void thermalEndings() {
    QFETCH(int, outcome);
    QFETCH(QString, sheet);
    QFETCH(QString, results);
    MainWindow window;
    QVERIFY(window.study().thermalPanel && window.study().thermalPanel->StepsView());
    const auto fromResults = [&window] {
      const QStringList tree = window.study().thermalPanel->StepsView()->TreeSaid();
      qsizetype at = 0;
      while (at < tree.size() && !tree[at].startsWith("Results\t")) ++at;
      return tree.mid(at).join(u'\n');
    };
    ThermalPanel::Settlement settled;
    settled.outcome = ThermalPanel::Solved;
    settled.said = "Solved.";
    settled.runFolder = "/runs/7";
    settled.record.name = "fin";
    settled.record.solved = true;
    settled.record.temperature.peakC = 61.25;
    settled.record.temperature.minC = 20;
    window.study().thermalPanel->Settle(settled);
    QCOMPARE(fromResults(), QString("Results\t\nMax Temperature\t61.25 \u00B0C\nMin Temperature\t20.00 \u00B0C"));
    settled.outcome = outcome;
    settled.said = "said it";
    window.study().thermalPanel->Settle(settled);
    if (outcome <= ThermalPanel::Failed)
      QCOMPARE(window.study().thermalSheet->WhatItSays().section(u'\n', 0, 0), sheet);
    else
      QCOMPARE(window.study().thermalSheet->WhatItSays(), sheet);
    QCOMPARE(fromResults(), results);
    // The Result Summary shows no figure of a run that failed, and says why.
    if (outcome == ThermalPanel::Failed)
      QCOMPARE(window.resultPanels().resultPanel.Made()->WhatItSays(),
               QStringList({": fin", "Not solved", "The engine says the solve did not stand and gives no reason.",
                            "Close Result  live", "Animate  Export Video  greyed", "Renderer  Viewport",
                            "probe  node -  at -  value -"}));
  }

  // A heat solve whose heat in and out miss balance by more than is allowed ran, but its
  // temperatures are no settled answer: the Result Summary and the Results dock say so
  // beside the figures, the dock's Solved row says it did not settle, and the solve's line
  // is a warning in the message log. One that balances shows none of it.
  void aHeatSolveOutOfBalanceIsNotSettled_data() {
    QTest::addColumn<double>("offW");
    QTest::addColumn<QString>("warning");
    QTest::newRow("out of balance") << 0.03208 << "Not settled: heat in and out differ by 0.03208 W";
    QTest::newRow("balanced") << 0.0001 << "";
  }
  void aHeatSolveOutOfBalanceIsNotSettled() {
    QFETCH(double, offW);
    QFETCH(QString, warning);
    const bool unsettled = !warning.isEmpty();
    MainWindow window;
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    ThermalPanel::Settlement settled;
    settled.outcome = ThermalPanel::Solved;
    settled.said = unsettled ? "Solved, out of balance: max 28.90 \u00B0C, 1840 nodes, under a second; heat in and out "
                               "differ by 0.03208 W, more than the 0.0003781 W allowed, so these temperatures are not "
                               "a settled solution"
                             : "Solved: max 28.90 \u00B0C, 1840 nodes, under a second";
    settled.runFolder = "/runs/7";
    settled.record.name = "fin";
    settled.record.solved = true;
    settled.record.temperature.peakC = 28.9;
    settled.record.temperature.minC = 20;
    ThermalFlux flux;
    flux.fluxWm2 = 5000;
    flux.askedW = 3.781;
    flux.hasHeatInW = true;
    flux.heatInW = 3.781;
    settled.record.fluxes << flux;
    ThermalHold hold;
    hold.temperatureC = 20;
    hold.heatOutW = 3.781 - offW;
    settled.record.holds << hold;
    settled.record.hasBalanceOffW = true;
    settled.record.balanceOffW = offW;
    Feedback::For(&window)->entries.clear();
    window.study().thermalPanel->Settle(settled);
    const QStringList summary = window.resultPanels().resultPanel.Made()->WhatItSays();
    // Before the figures, once.
    const qsizetype peakAt = summary.indexOf("Max Temperature  28.90 \u00B0C");
    QVERIFY2(peakAt > 0, qPrintable(summary.join(" | ")));
    QCOMPARE(summary.count(warning), unsettled ? 1 : 0);
    if (unsettled) QCOMPARE(summary.value(peakAt - 1), warning);
    const QStringList sheet = window.study().thermalSheet->WhatItSays().split(u'\n');
    QCOMPARE(sheet.contains("Warning  " + warning), unsettled);
    QCOMPARE(sheet.filter(QRegularExpression("^Solved  ")),
             QStringList{unsettled ? "Solved  yes, not settled: heat in and out differ by 0.03208 W" : "Solved  yes"});
    bool warned = false;
    for (const Feedback::Entry& entry : Feedback::For(&window)->entries)
      warned |= entry.level == Feedback::Warning && entry.text.startsWith("Solved");
    QCOMPARE(warned, unsettled);
  }

  // A new unit system rewrites the figures of a result on show at once: the steps'
  // result lines of both studies, the result panel, the legend's line under it, and the
  // thermal solve's sentence while the info line still says it.
  void newUnitsRewriteTheShownResults_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("stressLine");
    QTest::addColumn<QString>("thermalLines");
    QTest::addColumn<QString>("panelPeak");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("said");
    QTest::newRow("inch, pound") << int(Figures::System::Inches) << "Von Mises Stress (Element)\tpeak 14,500 psi"
                                 << "Max Temperature\t212.0 \u00B0F\nMin Temperature\t68.00 \u00B0F"
                                 << "Max Temperature  212.0 \u00B0F" << "held at 68 \u00B0F"
                                 << "Solved: max 212.0 \u00B0F, 12 nodes, 0.5 s";
    QTest::newRow("metre") << int(Figures::System::Metres) << "Von Mises Stress (Element)\tpeak 100.0 MPa"
                           << "Max Temperature\t100.0 \u00B0C\nMin Temperature\t20.00 \u00B0C"
                           << "Max Temperature  100.0 \u00B0C" << "held at 20 \u00B0C"
                           << "Solved: max 100.0 \u00B0C, 12 nodes, 0.5 s";
  }
  void newUnitsRewriteTheShownResults() {
    QFETCH(int, system);
    QFETCH(QString, stressLine);
    QFETCH(QString, thermalLines);
    QFETCH(QString, panelPeak);
    QFETCH(QString, context);
    QFETCH(QString, said);
    const KeskTest::UnitsBack back;
    MainWindow window;
    window.study().studyPanel->Settle(SolvedBracket());
    QCOMPARE(window.study().studyPanel->StepsView()->Results(),
             QStringList{"Von Mises Stress (Element)\tpeak 100.0 MPa"});
    window.study().thermalPanel->Settle(SolvedFin(true));
    QCOMPARE(window.lastMessage, QString("Solved: max 100.0 \u00B0C, 12 nodes, 0.5 s"));

    Figures::Now().system = Figures::System(system);
    window.preferences().PreferencesGroupChanged("units");
    QCOMPARE(window.study().studyPanel->StepsView()->Results(), QStringList{stressLine});
    QCOMPARE(window.study().thermalPanel->StepsView()->Results().join(u'\n'), thermalLines);
    const QStringList panel = window.resultPanels().resultPanel.Made()->WhatItSays();
    QVERIFY2(panel.contains(panelPeak), qPrintable(panel.join(u'\n')));
    QVERIFY2(window.viewport->legendContext.startsWith(context), qPrintable(window.viewport->legendContext));
    QCOMPARE(window.lastMessage, said);
    // Another sentence on the info line is left as it is.
    window.SayEngine("Opened fin.", false);
    Figures::Now().system = Figures::System::Millimetres;
    window.preferences().PreferencesGroupChanged("units");
    QCOMPARE(window.lastMessage, QString("Opened fin."));
    QCOMPARE(window.study().thermalPanel->StepsView()->Results().value(0), QString("Max Temperature\t100.0 \u00B0C"));
  }

  // The heat solve's line, kept while another workspace is in front, comes back in the
  // units chosen meanwhile: set aside under Render, or kept behind the stress line.
  void aKeptSolveLineComesBackInTheNewUnits_data() {
    QTest::addColumn<QString>("away");
    QTest::newRow("set aside under Render") << "Render";
    QTest::newRow("behind the stress line") << "Strength";
  }
  void aKeptSolveLineComesBackInTheNewUnits() {
    QFETCH(QString, away);
    const KeskTest::UnitsBack back;
    MainWindow window;
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    window.study().thermalPanel->Settle(SolvedFin(false));
    QCOMPARE(window.lastMessage, QString("Solved: max 100.0 \u00B0C, 12 nodes, 0.5 s"));
    window.workspacesSide().workspaces->SwitchTo(away);
    if (away == "Strength") {
      window.study().studyPanel->Settle(SolvedBracket());
      QVERIFY2(!window.lastMessage.contains("max 100.0"), qPrintable(window.lastMessage));
    }
    Figures::Now().system = Figures::System::Inches;
    window.preferences().PreferencesGroupChanged("units");
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    QCOMPARE(window.lastMessage, QString("Solved: max 212.0 \u00B0F, 12 nodes, 0.5 s"));
  }

  // A result on show keeps every row and its report through a new unit system, on its
  // own workspace and after a visit to another.
  void newUnitsKeepTheRowsAndTheReport_data() {
    QTest::addColumn<QString>("away");
    QTest::newRow("on its workspace") << QString();
    QTest::newRow("back from Render") << "Render";
    QTest::newRow("back from Thermal") << "Thermal";
  }
  void newUnitsKeepTheRowsAndTheReport() {
    QFETCH(QString, away);
    const KeskTest::UnitsBack back;
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    QVERIFY(ResultsCopyField(folder.filePath("bracket.stress.field.json")));
    QFile record(folder.filePath("bracket.cadstress.json"));
    QVERIFY(record.open(QIODevice::WriteOnly));
    record.write("{}");
    record.close();
    MainWindow window;
    window.workspacesSide().workspaces->SwitchTo("Strength");
    StudyPanel::Settlement settled = BracketSolvedIn(folder);
    settled.record.stress.vonMisesMaxMPa = 100;
    window.study().studyPanel->Settle(settled);
    const QStringList before = window.study().studyPanel->StepsView()->Results();
    QCOMPARE(before.value(0), QString("Von Mises Stress (Nodal)\tmax 220.3 MPa"));
    QVERIFY(window.study().studyReportAction->isEnabled());
    if (!away.isEmpty()) {
      window.workspacesSide().workspaces->SwitchTo(away);
      Figures::Now().system = Figures::System::Inches;
      window.preferences().PreferencesGroupChanged("units");
      window.workspacesSide().workspaces->SwitchTo("Strength");
    } else {
      Figures::Now().system = Figures::System::Inches;
      window.preferences().PreferencesGroupChanged("units");
    }
    QCOMPARE(window.study().studyPanel->StepsView()->Results(),
             (QStringList{"Von Mises Stress (Nodal)\tmax 31,940 psi", "Von Mises Stress (Element)\tpeak 14,500 psi"}));
    QVERIFY(window.study().studyReportAction->isEnabled());
  }

  // A result left drawn with its tab on its own workspace is not drawn when the tab
  // comes back under the Part or Render workspace, which show the part itself; its own
  // workspace draws it again.
  void aResultLeftOnItsWorkspaceStaysThere_data() {
    QTest::addColumn<QString>("away");
    QTest::newRow("Part") << "Model";
    QTest::newRow("Render") << "Media";
  }
  void aResultLeftOnItsWorkspaceStaysThere() {
    QFETCH(QString, away);
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    QVERIFY(ResultsCopyField(folder.filePath("bracket.stress.field.json")));
    MainWindow window;
    QString why;
    QVERIFY2(window.docs().BeginDocument("part", "bracket", folder.filePath("bracket.step"), why), qPrintable(why));
    window.workspacesSide().workspaces->SwitchTo("Strength");
    StudyPanel::Settlement settled = BracketSolvedIn(folder);
    settled.record.solved = true;
    window.study().studyPanel->Settle(settled);
    QVERIFY(window.viewport->FieldShown());

    // Another tab comes in front on the study's workspace, then the person goes to
    // another workspace and back to the part's tab.
    QVERIFY2(window.docs().BeginDocument("part", "scan", folder.filePath("scan.stl"), why), qPrintable(why));
    window.workspacesSide().workspaces->SwitchTo(away);
    QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    QVERIFY(!window.viewport->FieldShown());
    QVERIFY(window.viewport->FieldLegendSaid().isEmpty());
    window.workspacesSide().workspaces->SwitchTo("Strength");
    QVERIFY(window.viewport->FieldShown());
    QCOMPARE(window.viewport->FieldShown()->name, QString("vonMisesMPa"));
  }

  // A drawing brought in front of its solved part does not call that part unsolved: the
  // result summary says a drawing is in front and where its part's results are, and the
  // sheet's own tools stand on the row, also when its tab comes back.
  void aDrawingInFrontSaysItIsADrawing() {
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    QVERIFY(ResultsCopyField(folder.filePath("bracket.stress.field.json")));
    const QString drawing = folder.filePath("bracket.caddrawsheet.json");
    QFile sheet(drawing);
    QVERIFY(sheet.open(QIODevice::WriteOnly) &&
            sheet.write(RecordTestKit::FixtureDocument("bracket.caddrawsheet.json").toJson()) > 0);
    sheet.close();
    MainWindow window;
    window.projectRoot = folder.path();
    QString why;
    QVERIFY2(window.docs().BeginDocument("part", "bracket", folder.filePath("bracket.stl"), why), qPrintable(why));
    window.openNow().NoteWhatIsOpen(folder.filePath("bracket.step"), QString());
    window.workspacesSide().workspaces->SwitchTo("Strength");
    StudyPanel::Settlement settled = BracketSolvedIn(folder);
    settled.record.solved = true;
    window.study().studyPanel->Settle(settled);
    QVERIFY(window.viewport->FieldShown());
    const ResultPanel* panel = window.resultPanels().resultPanel.Made();
    const auto drawn = [&window] {
      QStringList ids;
      for (const ToolRowButton& entry : window.toolRows().toolRow->buttons)
        if (entry.action ? entry.action->isVisible() : entry.box && !entry.box->isHidden()) ids << entry.id;
      return ids;
    };
    const QStringList tools{"Drawing/Redraw", "Drawing/Projected Views"};
    const QString said = "No result open: bracket drawing is a drawing; its part's results show on the part's own tab.";
    window.openers().OpenDrawingSheetRecordFile(drawing);
    QVERIFY(window.pages().DrawingSheetPageShowing());
    QCOMPARE(panel->WhatItSays().value(1), said);
    QCOMPARE(drawn(), tools);
    QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    window.workspacesSide().workspaces->SwitchTo("Strength");
    QVERIFY2(window.docs().SwitchToDocument(2, why), qPrintable(why));
    QVERIFY(window.pages().DrawingSheetPageShowing());
    QCOMPARE(panel->WhatItSays().value(1), said);
    QCOMPARE(drawn(), tools);
  }

  // A part's result put away by a workspace that is not its study's (Part, Render,
  // Motion, Assembly) is still that part's: it comes back with its tab after another tab
  // was in front, through a new unit system too, and is drawn again on its own
  // workspace, its panel and legend in the new units.
  void aResultPutAwayComesBackWithItsTab_data() {
    QTest::addColumn<QString>("away");
    QTest::addColumn<bool>("inches");
    QTest::addColumn<QString>("peak");  // the result panel's peak row on return
    QTest::addColumn<QString>("top");   // the legend's top line
    QTest::addColumn<QString>("sheetPeak");  // the Results dock's peak row on return
    // The one peak reads the same in the panel and the dock: at four significant figures
    // in psi, not 14,504 psi in one and 14500 psi in the other.
    QTest::newRow("Part, then inches") << "Model" << true << "Peak Von Mises Stress (Element)  14,500 psi"
                                       << "max\t31,940 psi" << "Peak Von Mises Stress (Element)  14,500 psi";
    QTest::newRow("Render, then inches") << "Media" << true << "Peak Von Mises Stress (Element)  14,500 psi"
                                         << "max\t31,940 psi" << "Peak Von Mises Stress (Element)  14,500 psi";
    QTest::newRow("Part") << "Model" << false << "Peak Von Mises Stress (Element)  100.0 MPa" << "max\t220.3 MPa"
                          << "Peak Von Mises Stress (Element)  100.0 MPa";
    QTest::newRow("Motion") << "Test" << false << "Peak Von Mises Stress (Element)  100.0 MPa" << "max\t220.3 MPa"
                            << "Peak Von Mises Stress (Element)  100.0 MPa";
    QTest::newRow("Assembly") << "Assemble" << false << "Peak Von Mises Stress (Element)  100.0 MPa"
                              << "max\t220.3 MPa" << "Peak Von Mises Stress (Element)  100.0 MPa";
  }
  void aResultPutAwayComesBackWithItsTab() {
    QFETCH(QString, away);
    QFETCH(bool, inches);
    QFETCH(QString, peak);
    QFETCH(QString, top);
    QFETCH(QString, sheetPeak);
    const KeskTest::UnitsBack back;
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    QVERIFY(ResultsCopyField(folder.filePath("bracket.stress.field.json")));
    QFile record(folder.filePath("bracket.cadstress.json"));
    QVERIFY(record.open(QIODevice::WriteOnly));
    record.write("{}");
    record.close();
    MainWindow window;
    QString why;
    QVERIFY2(window.docs().BeginDocument("part", "bracket", folder.filePath("bracket.step"), why), qPrintable(why));
    window.workspacesSide().workspaces->SwitchTo("Strength");
    StudyPanel::Settlement settled = BracketSolvedIn(folder);
    settled.record.solved = true;
    settled.record.hasLoad = true;
    settled.record.load.askedForceN = {0, 0, -50};
    settled.record.stress.vonMisesMaxMPa = 100;
    window.study().studyPanel->Settle(settled);
    QVERIFY(window.viewport->FieldShown());
    const ResultPanel* panel = window.resultPanels().resultPanel.Made();
    QVERIFY(panel->WhatItSays().contains("Peak Von Mises Stress (Element)  100.0 MPa"));
    QVERIFY(window.study().studyReportAction->isEnabled());

    window.workspacesSide().workspaces->SwitchTo(away);
    QVERIFY(!window.viewport->FieldShown());
    QVERIFY2(window.docs().BeginDocument("part", "scan", folder.filePath("scan.stl"), why), qPrintable(why));
    // The other tab wears none of it.
    QCOMPARE(panel->WhatItSays().value(1),
             QString("No result open. The part in front has not been solved; solve a study on it to see one."));
    window.workspacesSide().workspaces->SwitchTo("Strength");
    QVERIFY(!window.viewport->FieldShown());
    window.workspacesSide().workspaces->SwitchTo(away);
    QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    QCOMPARE(panel->WhatItSays().value(0), QString("bracket: Static Stress"));
    if (inches) {
      Figures::Now().system = Figures::System::Inches;
      window.preferences().PreferencesGroupChanged("units");
    }
    QVERIFY(!window.viewport->FieldShown());
    window.workspacesSide().workspaces->SwitchTo("Strength");
    QVERIFY(window.viewport->FieldShown());
    QCOMPARE(window.viewport->FieldShown()->name, QString("vonMisesMPa"));
    const QStringList said = panel->WhatItSays();
    QCOMPARE(said.value(0), QString("bracket: Static Stress"));
    QVERIFY2(said.contains(peak), qPrintable(said.join('\n')));
    const QStringList legend = window.viewport->FieldLegendSaid();
    QCOMPARE(legend.value(2), top);
    QVERIFY(window.study().studyReportAction->isEnabled());
    // The Results dock's sheet comes back with it, where the other tab emptied it.
    const QStringList sheet = window.study().studySheet->WhatItSays().split('\n');
    QVERIFY2(sheet.contains(sheetPeak), qPrintable(sheet.join('\n')));
  }

  // A solved result put down as another tab comes forward says what is in front: a part
  // with no result of its own is unsolved, Home is no part at all, however it came forward.
  void aResultPutDownSaysWhatIsInFront_data() {
    QTest::addColumn<QString>("forward");
    QTest::addColumn<QString>("said");
    const QString unsolved("No result open. The part in front has not been solved; solve a study on it to see one.");
    const QString home("No result open. Home is in front: pick a document tab or open one.");
    QTest::newRow("another part opened") << "part" << unsolved;
    QTest::newRow("Home picked") << "home" << home;
    QTest::newRow("the part's tab closed") << "close" << home;
  }
  void aResultPutDownSaysWhatIsInFront() {
    QFETCH(QString, forward);
    QFETCH(QString, said);
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    QVERIFY(ResultsCopyField(folder.filePath("bracket.stress.field.json")));
    MainWindow window;
    QString why;
    QVERIFY2(window.docs().BeginDocument("part", "bracket", folder.filePath("bracket.step"), why), qPrintable(why));
    window.workspacesSide().workspaces->SwitchTo("Strength");
    StudyPanel::Settlement settled = BracketSolvedIn(folder);
    settled.record.solved = true;
    settled.record.hasLoad = true;
    settled.record.load.askedForceN = {0, 0, -50};
    settled.record.stress.vonMisesMaxMPa = 100;
    window.study().studyPanel->Settle(settled);
    QVERIFY(window.viewport->FieldShown());
    const ResultPanel* panel = window.resultPanels().resultPanel.Made();
    QCOMPARE(panel->WhatItSays().value(0), QString("bracket: Static Stress"));
    if (forward == "part")
      QVERIFY2(window.docs().BeginDocument("part", "scan", folder.filePath("scan.stl"), why), qPrintable(why));
    else if (forward == "home")
      QVERIFY2(window.docs().SwitchToDocument(0, why), qPrintable(why));
    else
      QVERIFY2(window.docs().CloseDocument(1, why, true), qPrintable(why));
    QVERIFY(!window.viewport->FieldShown());
    QCOMPARE(panel->WhatItSays().value(1), said);
  }

  // A part solved for stress and then for heat gets both its sheets back with its tab:
  // the tab remembers each study's record, not only the last one solved on it.
  void bothSheetsComeBackWithTheirTab() {
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    QVERIFY(ResultsCopyField(folder.filePath("bracket.stress.field.json")));
    MainWindow window;
    QString why;
    QVERIFY2(window.docs().BeginDocument("part", "bracket", folder.filePath("bracket.step"), why), qPrintable(why));
    window.workspacesSide().workspaces->SwitchTo("Strength");
    StudyPanel::Settlement stress = BracketSolvedIn(folder);
    stress.record.solved = true;
    stress.record.stress.vonMisesMaxMPa = 100;
    window.study().studyPanel->Settle(stress);
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    ThermalPanel::Settlement heat;
    heat.outcome = ThermalPanel::Solved;
    heat.said = "Solved.";
    heat.runFolder = folder.path();
    heat.record.name = "bracket";
    heat.record.ofPath = "bracket.step";
    heat.record.solved = true;
    heat.record.hasField = true;
    heat.record.field = "bracket.stress.field.json";
    window.study().thermalPanel->Settle(heat);
    QVERIFY(window.viewport->FieldShown());
    const QString stressSaid = window.study().studySheet->WhatItSays();
    const QString heatSaid = window.study().thermalSheet->WhatItSays();
    QCOMPARE(stressSaid.section('\n', 0, 0), QString("Summary"));
    QVERIFY2(heatSaid.split('\n').contains("Name  bracket"), qPrintable(heatSaid));

    QVERIFY2(window.docs().BeginDocument("part", "scan", folder.filePath("scan.stl"), why), qPrintable(why));
    QCOMPARE(window.study().studySheet->WhatItSays(), QString("No results\nSolve the study to see results."));
    QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    QCOMPARE(window.study().studySheet->WhatItSays(), stressSaid);
    QCOMPARE(window.study().thermalSheet->WhatItSays(), heatSaid);
  }

  // Opening a sample over unsaved work asks first: the result stays on show while the
  // question is open, and after Cancel, which keeps the project.
  void aResultStaysWhileASampleAsksAboutUnsavedWork() {
    QTemporaryDir folder;
    const QString program = folder.filePath("app/bin");
    const Sample* sample = Samples::Find("cnc");
    QVERIFY(sample);
    const QString shipped = folder.filePath("app/Content/Samples/cnc");
    QVERIFY(QDir().mkpath(shipped));
    QVERIFY(QDir().mkpath(program));
    for (const QString& name : {sample->mainFile, QString("README.md")}) {
      QFile file(QDir(shipped).filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("{}");
    }
    Samples::Internal::SetProgramFolder(program);
    struct Back {
      ~Back() { QDir(Samples::CopyParent()).removeRecursively(); }
    } back;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    QVERIFY(ResultsCopyField(folder.filePath("bracket.stress.field.json")));
    MainWindow window;
    window.projectRoot = folder.path();
    window.project().RememberProduced("bracket", "mesh", folder.filePath("bracket.stl"), "", "", "", "opened", "", "",
                                      "");
    QVERIFY(window.project().unsaved);
    StudyPanel::Settlement settled = BracketSolvedIn(folder);
    settled.record.solved = true;
    settled.record.stress.vonMisesMaxMPa = 100;
    window.study().studyPanel->Settle(settled);
    QVERIFY(window.viewport->FieldShown());
    const ResultPanel* panel = window.resultPanels().resultPanel.Made();
    const QStringList shown = panel->WhatItSays();
    bool asked = false;
    bool drawnWhileAsked = false;
    QStringList saidWhileAsked;
    QTimer::singleShot(0, &window, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box->objectName() != "UnsavedWorkBox") return;
      asked = true;
      drawnWhileAsked = window.viewport->FieldShown() != nullptr;
      saidWhileAsked = panel->WhatItSays();
      box->button(QMessageBox::Cancel)->click();
    });
    window.samples().OpenSample("cnc");
    QVERIFY(asked);
    QVERIFY(drawnWhileAsked);
    QCOMPARE(saidWhileAsked, shown);
    QCOMPARE(window.projectRoot, folder.path());
    QCOMPARE(window.lastMessage,
             QString("the project open now was kept, so the sample was copied and not opened"));
    QVERIFY(window.viewport->FieldShown());
    QCOMPARE(panel->WhatItSays(), shown);
  }

  // The field draws the surface at fewer nodes than the solve had: its hottest vertex
  // (26.7676) falls short of the record's peak (26.7791, at a mid-side node). The panel,
  // the steps, the solve's sentence, the legend and the max label give the one peak.
  void aThermalPeakIsOneFigure() {
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("fin.stl")));
    QFile field(folder.filePath("fin.thermal.field.json"));
    QVERIFY(field.open(QIODevice::WriteOnly));
    field.write(R"({"kind": "field", "protocol": 1, "unitsMm": true,
      "vertices": [0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 10.5], "triangles": [0, 2, 1, 0, 1, 3, 1, 2, 3, 0, 3, 2],
      "fields": [{"name": "temperatureC", "unit": "C", "min": 20, "max": 26.7676, "mean": 22.5,
                  "values": [20, 21.5, 21.7324, 26.7676]}],
      "source": {"record": "fin.cadthermal.json", "solver": "CalculiX 2.20",
                 "mesh": {"nodes": 1729, "elements": 793, "order": 2}}})");
    field.close();
    MainWindow window;
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    ThermalPanel::Settlement settled;
    settled.outcome = ThermalPanel::Solved;
    settled.said = QString("Solved: max %1, 1729 nodes, 0.3 s").arg(Figure(26.7791, "C", 4));
    settled.runFolder = folder.path();
    settled.record.name = "fin";
    settled.record.ofPath = "fin.step";
    settled.record.solved = true;
    settled.record.hasField = true;
    settled.record.field = "fin.thermal.field.json";
    settled.record.temperature.peakC = 26.7791;
    settled.record.temperature.minC = 20;
    ThermalHold hold;
    hold.temperatureC = 20;
    settled.record.holds.append(hold);
    window.study().thermalPanel->Settle(settled);
    const QString peak = "26.78 \u00B0C";
    QCOMPARE(window.lastMessage, "Solved: max " + peak + ", 1729 nodes, 0.3 s");
    QCOMPARE(window.study().thermalPanel->StepsView()->Results().value(0), "Max Temperature\t" + peak);
    const QStringList panel = window.resultPanels().resultPanel.Made()->WhatItSays();
    QVERIFY2(panel.contains("Max Temperature  " + peak), qPrintable(panel.join('\n')));
    QVERIFY(window.viewport->FieldShown());
    const QStringList legend = window.viewport->FieldLegendSaid();
    QCOMPARE(legend.value(2), "max\t" + peak);
    QCOMPARE(legend.value(7), QString("min\t20.00 \u00B0C"));
    QCOMPARE(window.viewport->FieldShown()->max, 26.7791);
    // The drawn vertices keep their own values: a probe says what is there.
    QCOMPARE(window.viewport->FieldShown()->values.value(3), 26.7676);
  }

  // The thermal rows of a part are made from its own result alone: new units remake the
  // rows of the part in front from its record, never from the part solved last, and a
  // part never solved keeps none.
  void thermalRowsAreTheirOwnPartsOnly() {
    const KeskTest::UnitsBack back;
    QTemporaryDir folder;
    const QString fin = folder.filePath("fin.step");
    const QString plate = folder.filePath("plate.step");
    const QString bar = folder.filePath("bar.step");
    MainWindow window;
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    const auto solve = [&window](const QString& part, double peakC) {
      window.study().thermalPanel->SetSubject(part, QString());
      ThermalPanel::Settlement settled;
      settled.outcome = ThermalPanel::Solved;
      settled.said = QString("Solved: max %1, 12 nodes, 0.5 s").arg(Figure(peakC, "C", 4));
      settled.runFolder = QFileInfo(part).absolutePath();
      settled.record.name = QFileInfo(part).completeBaseName();
      settled.record.ofPath = QFileInfo(part).fileName();
      settled.record.solved = true;
      settled.record.temperature.peakC = peakC;
      settled.record.temperature.minC = 20;
      window.study().thermalPanel->Settle(settled);
    };
    const auto rows = [&window] { return window.study().thermalPanel->StepsView()->Results(); };
    const auto inUnits = [&window](Figures::System system) {
      Figures::Now().system = system;
      window.preferences().PreferencesGroupChanged("units");
    };
    solve(fin, 100);
    solve(plate, 50);
    QCOMPARE(rows(), (QStringList{"Max Temperature\t50.00 \u00B0C", "Min Temperature\t20.00 \u00B0C"}));
    window.study().thermalPanel->SetSubject(fin, QString());
    inUnits(Figures::System::Inches);
    QCOMPARE(rows(), (QStringList{"Max Temperature\t212.0 \u00B0F", "Min Temperature\t68.00 \u00B0F"}));
    // Put away in millimetres, the plate's rows come back in the units of the moment.
    window.study().thermalPanel->SetSubject(plate, QString());
    QCOMPARE(rows(), (QStringList{"Max Temperature\t122.0 \u00B0F", "Min Temperature\t68.00 \u00B0F"}));
    window.study().thermalPanel->SetSubject(bar, QString());
    inUnits(Figures::System::Millimetres);
    QCOMPARE(rows(), QStringList());
  }

  // Loads changed in the panel reach the viewport only in the Strength workspace.
  void glyphsFollowTheWorkspace() {
    MainWindow window;
    window.study().studyPanel->SetSubject("/p/a.step", QString());
    StudyPanel::PickedFace face;
    face.token = "t";
    face.name = "Face 3";
    face.index = 3;
    QString reason;
    window.workspacesSide().workspaces->Start(QString());
    window.workspacesSide().SetWorkspace("Strength");
    QVERIFY(window.study().studyPanel->AddFaces("restraint", {face}, reason));
    QCOMPARE(window.viewport->StudyGlyphsDrawn().size(), 1);
    window.workspacesSide().SetWorkspace("Thermal");
    QCOMPARE(window.viewport->StudyGlyphsDrawn().size(), 0);
    window.workspacesSide().SetWorkspace("Strength");
    QCOMPARE(window.viewport->StudyGlyphsDrawn().size(), 1);
  }

  // The load's label on its glyph follows a change of units at once, as the legend does.
  void glyphLabelFollowsTheUnits() {
    MainWindow window;
    StudyPanel* panel = window.study().studyPanel;
    panel->SetSubject("/p/a.step", QString());
    StudyPanel::PickedFace face;
    face.token = "t";
    face.name = "Face 3";
    face.index = 3;
    QString reason;
    window.workspacesSide().workspaces->Start(QString());
    window.workspacesSide().SetWorkspace("Strength");
    QVERIFY(panel->AddFaces("load", {face}, reason));
    QVERIFY2(panel->SetForceValue(500, 2, true, reason), qPrintable(reason));
    const auto forceLabel = [&window] {
      for (const StudyGlyph& glyph : window.viewport->StudyGlyphsDrawn())
        if (glyph.kind == 1) return glyph.label;
      return QString("no force drawn");
    };
    QCOMPARE(forceLabel(), QString("500 N"));
    const KeskTest::UnitsBack back;
    QVERIFY(Preferences::The()->SetUnitSystem("in", reason));
    QCOMPARE(forceLabel(), QString("112.4 lbf"));
    QVERIFY(Preferences::The()->SetUnitSystem("mm", reason));
    QCOMPARE(forceLabel(), QString("500 N"));
  }

  // The solve line's note on the convergence check gives its mesh size in the units chosen
  // now, not in those it was first said in.
  void solveLineMeshFollowsTheUnits() {
    MainWindow window;
    StudyPanel* panel = window.study().studyPanel;
    const QList<double> sizes{1.5, 1.05, 0.75};
    QString bounded;
    QVERIFY(StudyPanel::BoundedSizes(sizes, 5000, 4.0, bounded).isEmpty());
    StudyPanel::Settlement settled;
    settled.outcome = StudyPanel::Solved;
    settled.said = "Solved in 2 s. " + bounded;
    settled.bound = {sizes, 5000, 4.0, bounded};
    panel->Settle(settled);
    // The status bar shows the solve; the bound stands on a line of its own behind it.
    QCOMPARE(window.lastMessage, "Solved in 2 s.\n" + bounded);
    QCOMPARE(window.voice().infoLineSaid, QString("Solved in 2 s."));
    const KeskTest::UnitsBack back;
    QString reason;
    QVERIFY(Preferences::The()->SetUnitSystem("in", reason));
    QCOMPARE(panel->OutcomeText(), QString("Solved in 2 s. Convergence not checked: a check needs a 0.05906 in (1.5 mm) "
                                           "mesh, about 95,000 nodes, and a check is limited to 60,000 nodes."));
    // The info line still showed the solve line, so it says it again too.
    QCOMPARE(window.lastMessage, QString("Solved in 2 s.\nConvergence not checked: a check needs a 0.05906 in (1.5 mm) "
                                         "mesh, about 95,000 nodes, and a check is limited to 60,000 nodes."));
    QVERIFY(Preferences::The()->SetUnitSystem("mm", reason));
    QCOMPARE(panel->OutcomeText(), QString("Solved in 2 s. Convergence not checked: a check needs a 1.5 mm mesh, "
                                           "about 95,000 nodes, and a check is limited to 60,000 nodes."));
  }

  // The viewport marks what the study holds: the -x side once the Fixed chooser is moved
  // to it from the picked face, the picked face again once it is back on it.
  void glyphsFollowTheFixedChooser() {
    qputenv("KESK_STANDIN_FACES_TOKENS", "figures");
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QFile file(part);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ISO-10303-21; a box of 20 x 10 x 5 mm\n");
    file.close();
    MainWindow window;
    StudyPanel* panel = window.study().studyPanel;
    panel->SetSubject(part, QString());
    const bool measured = QTest::qWaitFor([panel] { return !panel->ReadingSubject(); }, 20000) && panel->Measured();
    qunsetenv("KESK_STANDIN_FACES_TOKENS");
    QVERIFY(measured);
    window.workspacesSide().workspaces->Start(QString());
    window.workspacesSide().SetWorkspace("Strength");
    StudyPanel::PickedFace bottom;
    bottom.token = "face:Plane:200:10,5,0:0,0,-1:-:1";
    bottom.name = "Face 1";
    bottom.index = 1;
    bottom.centre = {10, 5, 0};
    QString reason;
    QVERIFY(panel->AddFaces("restraint", {bottom}, reason));
    const auto drawn = [&window] {
      QStringList faces;
      for (const StudyGlyph& glyph : window.viewport->StudyGlyphsDrawn())
        faces << QString("%1 %2 %3").arg(glyph.label, QString::number(glyph.face), QString::number(glyph.centreMm[0]));
      return faces;
    };
    QCOMPARE(drawn(), QStringList{"Fixed 1 10"});
    QComboBox* held = nullptr;
    for (QComboBox* chooser : panel->findChildren<QComboBox*>())
      if (KeskTest::HandIdOf(chooser) == "study.held-on") held = chooser;
    QVERIFY(held);
    held->setCurrentIndex(0);
    QCOMPARE(drawn(), QStringList{"Fixed 5 0"});
    held->setCurrentIndex(6);
    QCOMPARE(drawn(), QStringList{"Fixed 1 10"});
  }

  // The kind of support is checked against the first picked face before anything is
  // exported.
  void supportKindsRefuseTheWrongFace_data() {
    QTest::addColumn<QString>("geometry");
    QTest::addColumn<double>("axisZ");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("pin on a cone") << "Cone" << 1.0 << "pin" << "Pin Support needs a cylindrical face, such as a bore.";
    QTest::newRow("pin tilted") << "Cylinder" << 0.98 << "pin" << "Pin Support needs a face square to X, Y or Z.";
    QTest::newRow("frictionless on a cylinder") << "Cylinder" << 1.0 << "frictionless"
                                                << "Frictionless Support needs a flat face.";
  }

  void supportKindsRefuseTheWrongFace() {
    QFETCH(QString, geometry);
    QFETCH(double, axisZ);
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("t.stl")));
    MainWindow window;
    window.locateEngine = [] { return QStringLiteral("/opt/kesk/kesk"); };
    auto* live = new EngineSession(&window);
    live->alive = true;
    window.session = live;
    QString reason;
    QVERIFY2(window.viewport->ShowPreview(folder.filePath("t.stl"), "t", ResultsTetraRuns(), reason),
             qPrintable(reason));
    PartSubshape face = ResultsFace(2, geometry, "f2", 12.5, 0);
    face.hasAxis = true;
    face.axis = {std::sqrt(1 - axisZ * axisZ), 0, axisZ};
    window.subshapes = {face};
    QVERIFY(!window.study().TakeFaceIntoStudy("restraint", reason, kind));
    QCOMPARE(reason, QString("Select a face first."));
    window.viewport->SelectFaces({2});
    QVERIFY(!window.study().TakeFaceIntoStudy("restraint", reason, kind));
    QCOMPARE(reason, why);
    QVERIFY(window.study().studyPanel->FacesOf("restraint").isEmpty());
    // A running solve closes the door on a picked face.
    StudyPanel::Settlement running;
    running.outcome = StudyPanel::Running;
    window.study().studyPanel->Settle(running);
    QCOMPARE(window.study().WhyNoFaceDoor("restraint"), QString("a study is running, and its setup is not changed under it"));
  }

  // With its panels the window's doors go on to the part session.
  void doorsWithThePanels() {
    MainWindow window;
    window.locateEngine = [] { return QStringLiteral("/opt/kesk/kesk"); };
    const QString noPart = "no part is open for editing in this window, so there are no faces to pick for the study";
    QCOMPARE(window.study().WhyNoFaceDoor("load"), noPart);
    QCOMPARE(window.study().WhyNoThermalFaceDoor("hold"), noPart);
  }
};

KESK_GL_TEST(MainWindowStudySettleTest)
#include "MainWindowStudySettleTest.moc"
