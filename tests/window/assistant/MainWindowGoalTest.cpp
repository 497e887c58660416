/*
 * Drives the plan page inside a real MainWindow and checks what the window does with its signals,
 * its drafts and the outputs of a step. Goals and rows are filled in by hand as GoalShowRead and
 * GoalRowRead, and results are read straight after each call, with no waiting. They show up in
 * state the window shares: the info line, the feedback log, the pending workspace and the list of
 * documents. Tests that judge log entries from OpenGoalOutputs note the log's length first, so
 * that only entries added by that call count.
 */
#include "KeskTest.h"

#include "commands/Feedback.h"
#include "engine/EngineInternal.h"
#include "goals/GoalPage.h"
#include "goals/PlanDock.h"
#include "project/History.h"
#include "project/SpecEditor.h"
#include "window/MainWindow.h"
#include "window/docks/SpecPageFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/assistant/PlanFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class MainWindowGoalTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void ThePageIsWiredToTheWindow() {
    MainWindow w;
    w.NobodyIsHere();
    GoalPage* page = w.plans().planDock->page;
    QCOMPARE(page->history, w.history);
    // Pointed at the window's project: none.
    QCOMPARE(page->Said().last(), QStringLiteral("nothing\tno plan open"));
    // A door's line holds its label, its state and the reason it is greyed, separated by tabs.
    QCOMPARE(page->DoorsSaid().last(),
             QStringLiteral("Plan this...\tgreyed\tOpen a project first. Plans are saved in it."));

    // Plan this... leads to the Assist workspace (applied once the window is shown).
    page->projectDir = QStringLiteral("/p");
    // projectDir was written straight into the field, which updates nothing by itself. Until
    // NoteDoors looks at it again the door stays greyed for want of a project, and the click below
    // would lead nowhere.
    page->NoteDoors();
    page->planThisDoor->click();
    QCOMPARE(w.workspacesSide().pendingWorkspace, QStringLiteral("Assist"));

    // A plan's answer reaches the info line, as a warning when it failed.
    emit page->PlanAnswered(false, QStringLiteral("The engine could not plan that"));
    QCOMPARE(w.voice().infoLine->text(), QStringLiteral("The engine could not plan that"));
  }

  void ThePageFollowsTheWindowsProject() {
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("goals"))));
    MainWindow w;
    w.NobodyIsHere();
    w.projectRoot = dir.path();
    // Here the project arrives by the window's own road, unlike the test above that writes
    // projectDir: the root is set, and NoteProjectState hands it to the page and refreshes the
    // doors.
    w.project().NoteProjectState();
    QCOMPARE(w.plans().planDock->page->projectDir, dir.path());
    // An able door has no reason to give, so its line ends in a tab with an empty last field.
    QCOMPARE(w.plans().planDock->page->DoorsSaid().last(), QStringLiteral("Plan this...\table\t"));
  }

  void AWindowRowThatTheHandRefusesShowsTheRefusal() {
    MainWindow w;
    w.NobodyIsHere();
    GoalPage* page = w.plans().planDock->page;
    // No control has this id, so the press must be refused. The wording is left open: the test
    // asks only that the answer is not empty, is marked as a warning and appears among the page's
    // lines.
    emit page->WindowPress(QStringLiteral("no.such.control"), QStringLiteral("finish"));
    QVERIFY(!page->answer.isEmpty());
    QCOMPARE(page->answerWarns, true);
    QVERIFY(page->Said().contains(QStringLiteral("answer\t%1").arg(page->answer)));
  }

  void AStepDraftOpensInTheSpecEditorAndComesBack() {
    MainWindow w;
    w.NobodyIsHere();
    GoalPage* page = w.plans().planDock->page;
    GoalRowRead row;
    row.n = 1;
    row.id = QStringLiteral("r1");
    row.state = QStringLiteral("done");
    row.spec = QJsonObject{{QStringLiteral("size"), 10}};
    GoalShowRead read;
    read.id = QStringLiteral("bracket");
    read.chainOk = true;
    read.proposal = 1;
    read.revision = 1;
    read.hasPlan = true;
    read.rows = {row};
    // The read must be shown before the selection, since it is what brings row r1 to the page.
    page->ShowRead(read);
    page->Select(QStringLiteral("r1"));
    page->editStepDoor->click();
    QVERIFY(w.pages().SpecEditorShowing());
    const QString path = w.specPage().specEditor->path;
    QVERIFY(GoalPage::IsDraft(path));

    // The editor's save of the draft reaches the page: with only its goalEdit block
    // changed, nothing is handed over.
    SpecEditor* editor = w.specPage().specEditor;
    // The pattern must match the draft's text exactly, space included, or replace changes nothing.
    // The row's own spec, size 10, is left alone. The answer below still speaks of rev 1, the
    // revision of the read shown above, and not of the 7 typed here.
    editor->Type(editor->Text().replace(QStringLiteral("\"revision\": 1"), QStringLiteral("\"revision\": 7")));
    QString why;
    QVERIFY2(w.specPage().specEditor->Save(why), qPrintable(why));
    QCOMPARE(
        page->answer,
        QStringLiteral("nothing in the draft differs from rev 1, so nothing was handed to kesk goal edit"));

    // A draft the editor cannot open is refused with the editor's reason.
    emit page->DraftOpened(QStringLiteral("/nowhere/gone.goal-edit.json"),
                           QStringLiteral("row r1 of bracket"));
    QCOMPARE(Feedback::For(&w)->entries.last().level, Feedback::Warning);
  }

  void StepOutputsAreOpenedAndCounted_data() {
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QString>("said");
    // The number in the sentence is the length of the row's outputs list, with the singular for
    // exactly one. The test writes no files into the folder.
    QTest::newRow("none") << QStringList{} << "r1 ran and its 0 outputs opened";
    QTest::newRow("mesh only") << QStringList{"out/part.stl"} << "r1 ran and its 1 output opened";
    QTest::newRow("upper-case suffix, missing record")
        << QStringList{"out/part.STL", "out/part.cadbuild.json", "out/gone.cadstress.json"}
        << "r1 ran and its 3 outputs opened";
  }
  void StepOutputsAreOpenedAndCounted() {
    QFETCH(QStringList, outputs);
    QFETCH(QString, said);
    MainWindow w;
    w.NobodyIsHere();
    QTemporaryDir dir;
    GoalRowRead row;
    row.id = QStringLiteral("r1");
    row.outputs = outputs;
    // Taken before the call, so the last check compares against whatever the window held at the
    // start.
    const int documents = w.docs().documents.size();
    w.plans().OpenGoalOutputs(row, dir.path());
    QCOMPARE(w.voice().infoLine->text(), said);
    // No part without both its mesh and its build record.
    QCOMPARE(w.docs().documents.size(), documents);
  }

  // Only outputs inside the project folder that are regular files are opened; one that
  // leads out of it, or a pipe, is said as not opened and the rest still opens.
  void OnlyOutputsInsideTheProjectOpen_data() {
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<bool>("part");
    // In these rows "@" stands for the folder outside the project, whose path is known only at run
    // time. A bar parts the output from the reason, and %1 in the reason takes the project folder.
    QTest::addColumn<QStringList>("refused");  // the outputs said as not opened, and why
    QTest::newRow("all inside") << QStringList{"out/part.step", "out/part.stl", "out/part.cadbuild.json"} << true
                                << QStringList{};
    QTest::newRow("mesh outside by an absolute path")
        << QStringList{"@/part.stl", "out/part.cadbuild.json"} << false
        << QStringList{"@/part.stl|it lies outside the project folder %1"};
    // Relative outputs are resolved from the project folder, so this one leads to the sibling
    // folder. The file does exist there, which leaves its place as the only ground for refusal.
    // With the record refused, the mesh alone makes no part.
    QTest::newRow("record outside by ..")
        << QStringList{"out/part.stl", "../elsewhere/part.cadbuild.json"} << false
        << QStringList{"../elsewhere/part.cadbuild.json|it lies outside the project folder %1"};
    // The mesh and the record are both regular files inside the project, so the part still opens
    // beside the refused pipe. Opening a pipe for reading can block until something writes to it.
    QTest::newRow("a pipe among them")
        << QStringList{"out/part.stl", "out/part.cadbuild.json", "out/pipe.cadstress.json"} << true
        << QStringList{"out/pipe.cadstress.json|it is not a regular file"};
  }
  void OnlyOutputsInsideTheProjectOpen() {
    QFETCH(QStringList, outputs);
    QFETCH(bool, part);
    QFETCH(QStringList, refused);
    QTemporaryDir dir;
    const QString project = dir.filePath("project");
    const QString elsewhere = dir.filePath("elsewhere");
    // Both folders get the same three files, so a refusal can come only from where a file lies and
    // not from what it holds. Each QFile closes at the end of its pass, which puts the contents on
    // disk before the outputs are opened.
    for (const QString& folder : {project + "/out", elsewhere}) {
      QVERIFY(QDir().mkpath(folder));
      QFile mesh(folder + "/part.stl");
      QVERIFY(mesh.open(QIODevice::WriteOnly));
      // One triangle gives the mesh something to show; the test further down uses a mesh with
      // none.
      mesh.write("solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 0 0\nvertex 0 10 0\nendloop\n"
                 "endfacet\nendsolid t\n");
      QFile record(folder + "/part.cadbuild.json");
      QVERIFY(record.open(QIODevice::WriteOnly));
      record.write(R"({"name": "part", "measured": {"volumeMm3": 1}})");
      QFile step(folder + "/part.step");
      QVERIFY(step.open(QIODevice::WriteOnly));
    }
    // Qt's file classes do not create named pipes, hence the system call. It returns 0 on success.
    QCOMPARE(::mkfifo(QFile::encodeName(project + "/out/pipe.cadstress.json").constData(), 0600), 0);
    for (QString& output : outputs) output.replace("@", elsewhere);
    MainWindow w;
    w.NobodyIsHere();
    GoalRowRead row;
    row.id = QStringLiteral("r1");
    row.outputs = outputs;
    const qsizetype logged = Feedback::For(&w)->entries.size();
    w.plans().OpenGoalOutputs(row, project);
    QCOMPARE(w.voice().infoLine->text(), QStringLiteral("r1 ran and its %1 opened")
                                               .arg(outputs.size() == 1 ? QStringLiteral("1 output")
                                                                        : QStringLiteral("%1 outputs").arg(outputs.size())));
    QStringList warned;
    // Only warnings are gathered, in the order they were logged, and the comparison below holds
    // that order too.
    for (const Feedback::Entry& entry : Feedback::For(&w)->entries.mid(logged))
      if (entry.level == Feedback::Warning) warned << entry.detail;
    QStringList expected;
    // For the first refused row, the text before the bar becomes the path of part.stl in the
    // outside folder, and the text after it gets the project folder in place of %1. The pipe's
    // reason has no %1, so arg leaves its words unchanged.
    for (const QString& line : refused)
      expected << QStringLiteral("r1 ran, and its output %1 was not opened: %2")
                      .arg(line.section('|', 0, 0).replace("@", elsewhere), line.section('|', 1).arg(project));
    QCOMPARE(warned, expected);
    // Mesh, record and STEP file together make one document, not one for each output. It is named
    // after the row and its path is that of the mesh.
    QCOMPARE(w.docs().documents.size(), part ? 1 : 0);
    if (part) {
      QCOMPARE(w.docs().documents.first().name, QStringLiteral("r1"));
      QCOMPARE(w.docs().documents.first().path, project + "/out/part.stl");
    }
  }

  void AStepsPartThatCannotBeReadSaysSo() {
    MainWindow w;
    w.NobodyIsHere();
    QTemporaryDir dir;
    QFile mesh(dir.filePath(QStringLiteral("part.stl")));
    QVERIFY(mesh.open(QIODevice::WriteOnly));
    // A solid without a single facet, and the build record named below is never written. The check
    // on the warning therefore fixes only how it begins, not which reason it gives.
    mesh.write("solid x\nendsolid x\n");
    // Closing writes the buffered text to disk; this file object is still alive when the outputs
    // are opened, so its destructor would come too late.
    mesh.close();
    GoalRowRead row;
    row.id = QStringLiteral("r1");
    row.outputs = {QStringLiteral("part.stl"), QStringLiteral("part.cadbuild.json")};
    const qsizetype logged = Feedback::For(&w)->entries.size();
    w.plans().OpenGoalOutputs(row, dir.path());
    // The closing sentence comes last; the warning about the part went before it.
    QCOMPARE(w.voice().infoLine->text(), QStringLiteral("r1 ran and its 2 outputs opened"));
    const QList<Feedback::Entry> entries = Feedback::For(&w)->entries.mid(logged);
    // Exactly one entry, the warning: the closing sentence reaches the info line without adding an
    // entry of its own.
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.at(0).level, Feedback::Warning);
    QVERIFY2(entries.at(0).detail.startsWith(QStringLiteral("r1 ran, and its ")),
             qPrintable(entries.at(0).detail));
  }
};

KESK_TEST(MainWindowGoalTest)
#include "MainWindowGoalTest.moc"
