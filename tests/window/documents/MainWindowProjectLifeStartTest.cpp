#include "KeskTest.h"

#include "assist/AssistChat.h"
#include "assist/AssistChatDock.h"
#include "assist/AssistChatInput.h"
#include "assist/AssistPage.h"
#include "commands/Feedback.h"
#include "commands/PlainText.h"
#include "geometry/Mesh.h"
#include "help/FirstRun.h"
#include "projectfiles/Project.h"
#include "studies/ResultPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/assistant/AssistFamily.h"
#include "window/documents/AutosaveFamily.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/workbenches/ResultPanelFamily.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <sys/stat.h>

namespace {

void WriteStartFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes);
}

QString WriteStartProject(const QString& folder, const QString& fileName, const QJsonObject& assist = {}) {
  QDir().mkpath(folder);
  WriteStartFile(QDir(folder).filePath("plate.stl"), "solid p\nendsolid p\n");
  Project project;
  ProjectItem item;
  item.name = "plate";
  item.kind = "mesh";
  item.path = "plate.stl";
  project.items = {item};
  project.assist = assist;
  const QString file = QDir(folder).filePath(fileName);
  QString why;
  if (!project.Write(file, QStringLiteral("test"), why)) qFatal("cannot write project: %s", qPrintable(why));
  return file;
}

QStringList StartWarnings(MainWindow& window) {
  QStringList said;
  for (const Feedback::Entry& entry : Feedback::For(&window)->entries) said << entry.detail;
  return said;
}

QJsonObject SomeAssistWork() {
  return QJsonObject{{"draft", "  a bracket, please "},
                     {"ground", QJsonObject{{"drawing", false}}},
                     {"attachments", QJsonArray{"notes.txt"}},
                     {"refusals", QJsonArray{QJsonObject{{"at", "2026-03-01T10:00:00.000Z"},
                                                         {"question", "why"},
                                                         {"answer", ""},
                                                         {"sentence", "no model answers"},
                                                         {"unreadable", false}}}}};
}

// Asks the window to keep its work before letting it go and answers the question
// Cancel; informative is what the question said under its text. True where the
// window went on as if let go.
bool StartKeepWorkCancelled(MainWindow& window, QString& informative) {
  QTimer::singleShot(0, [&informative] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    informative = box->informativeText();
    box->button(QMessageBox::Cancel)->click();
  });
  return window.projectLife().KeepWorkFirst();
}

}  // namespace

class MainWindowProjectLifeStartTest : public QObject {
  Q_OBJECT

 private slots:
  void theFirstRunPageOpensUntilAProjectOrAWorkspaceWasChosen_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("shown");
    QTest::newRow("nothing yet") << "" << true;
    QTest::newRow("a project was opened") << "FirstRun/projectOpened" << false;
    QTest::newRow("a workspace was chosen") << "Workspaces/current" << false;
  }

  void theFirstRunPageOpensUntilAProjectOrAWorkspaceWasChosen() {
    QFETCH(QString, key);
    QFETCH(bool, shown);
    {
      QSettings layout(QSettings::IniFormat, QSettings::UserScope, "Kesk", "KeskLayout");
      layout.clear();
      if (!key.isEmpty()) layout.setValue(key, key.startsWith("FirstRun") ? QVariant(true) : QVariant("Model"));
    }
    MainWindow window;
    QCOMPARE(window.pages().FirstRunShowing(), shown);
  }

  void openingAFolderLeavesTheFirstRunPageForGood() {
    QTemporaryDir dir;
    {
      QSettings layout(QSettings::IniFormat, QSettings::UserScope, "Kesk", "KeskLayout");
      layout.clear();
    }
    MainWindow window;
    QVERIFY(window.pages().FirstRunShowing());
    QString reason;
    QVERIFY(window.projectLife().OpenPath(dir.path(), reason));
    QVERIFY(!window.pages().FirstRunShowing());
    QVERIFY(!FirstRun::OpensHere());
  }

  void aPathIsOpenedByWhatItIs_data() {
    QTest::addColumn<QString>("given");   // relative to the temporary folder
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("reason");  // "%1" stands for the given path made absolute
    QTest::addColumn<QString>("root");    // the project folder afterwards, relative
    QTest::addColumn<QString>("file");    // the project file afterwards, relative
    QTest::newRow("not on disk") << "gone/x.keskproj.json" << false << "%1 is not on disk" << "" << "";
    QTest::newRow("a folder without a project file") << "bare" << true << "" << "bare" << "";
    QTest::newRow("a folder with its project file") << "bench" << true << "" << "bench" << "bench/bench.keskproj.json";
    QTest::newRow("a project file") << "bench/bench.keskproj.json" << true << "" << "bench"
                                    << "bench/bench.keskproj.json";
    QTest::newRow("an assembly record loads its folder") << "rig/rig.cadasm.json" << true << "" << "rig" << "";
    QTest::newRow("a pipe is never read") << "pipe.keskproj.json" << false
                                          << "%1 is not a regular file, so it was not opened" << "" << "";
    QTest::newRow("an assembly record linked from another folder")
        << "rig/away.cadasm.json" << false << "%1 leads out of the folder that holds it, so it was not opened" << ""
        << "";
    QTest::newRow("a file that is no project")
        << "rig/notes.txt" << false
        << "The project notes.txt in @rig could not be opened: its file is damaged or is not a project file.\n"
           "%1 is not JSON this window can read: illegal value at character 1"
        << "" << "";
  }

  void aPathIsOpenedByWhatItIs() {
    QFETCH(QString, given);
    QFETCH(bool, opened);
    QFETCH(QString, reason);
    QFETCH(QString, root);
    QFETCH(QString, file);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("bare"));
    WriteStartProject(dir.filePath("bench"), "bench.keskproj.json");
    WriteStartFile(dir.filePath("rig/arm.stl"), "solid a\nendsolid a\n");
    WriteStartFile(dir.filePath("rig/notes.txt"), "a bracket, 40 mm\n");
    WriteStartFile(dir.filePath("rig/rig.cadasm.json"), R"({"parts":[{"name":"arm","path":"arm.stl"}]})");
    WriteStartFile(dir.filePath("other/side.cadasm.json"), R"({"parts":[]})");
    QVERIFY(QFile::link(dir.filePath("other/side.cadasm.json"), dir.filePath("rig/away.cadasm.json")));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.keskproj.json")).constData(), 0600), 0);

    MainWindow window;
    QString why;
    QCOMPARE(window.projectLife().OpenPath(dir.filePath(given), why), opened);
    if (!reason.isEmpty()) QCOMPARE(why, QString(reason).replace("@rig", dir.filePath("rig")).arg(dir.filePath(given)));
    if (!opened) QVERIFY(!why.isEmpty());
    QCOMPARE(window.projectRoot, root.isEmpty() ? QString() : dir.filePath(root));
    QCOMPARE(window.project().workingSet.path.isEmpty(), file.isEmpty());
    if (!file.isEmpty()) QCOMPARE(QFileInfo(window.project().workingSet.path).absoluteFilePath(), dir.filePath(file));
  }

  // A mesh named at start opens as Open Part opens it. One that cannot be read is refused
  // naming the file and why; said as the start says it, the status line may shorten the
  // sentence, the message log keeps it whole.
  void aMeshNamedAtStartOpensAsOpenPartDoes() {
    QTemporaryDir dir;
    const QString sphere = dir.filePath("parts/sphere.STL");
    WriteStartFile(sphere,
                   "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 0 0\nvertex 0 10 0\n"
                   "endloop\nendfacet\nendsolid s\n");
    const QString broken = dir.filePath("parts/broken.stl");
    WriteStartFile(broken, "solid b\nendsolid b\n");
    Mesh unread;
    std::string readerSays;
    QVERIFY(!LoadMeshFromSTL(QFile::encodeName(broken).toStdString(), unread, readerSays));

    MainWindow window;
    QString why;
    QVERIFY2(window.projectLife().OpenPath(sphere, why), qPrintable(why));
    QCOMPARE(window.viewport->PartName(), sphere);
    QCOMPARE(window.viewport->TriangleCount(), qint64(1));
    QVERIFY(window.projectRoot.isEmpty());

    QVERIFY(!window.projectLife().OpenPath(broken, why));
    // The view's refusal names the file already, so it is said as it is.
    const QString sentence =
        QStringLiteral("broken.stl could not be read: %1").arg(QString::fromStdString(readerSays));
    QCOMPARE(why, sentence);
    window.SayEngine(why, true);
    // The open named the file for the info line, so the line says the sentence whole.
    QCOMPARE(window.voice().personText, sentence);
    QCOMPARE(Feedback::For(&window)->entries.back().text, sentence);
    QDialog* messages = Feedback::For(&window)->ShowList(&window);
    auto* list = messages->findChild<QTreeWidget*>(QStringLiteral("MessagesList"));
    QVERIFY(list);
    QCOMPARE(list->topLevelItem(0)->text(0), sentence);
    messages->close();
  }

  void theAssemblyRecordGivenIsTheOneShown() {
    QTemporaryDir dir;
    WriteStartFile(dir.filePath("rig/rig.cadasm.json"), R"({"parts":[]})");
    WriteStartFile(dir.filePath("rig/side.cadasm.json"), R"({"parts":[]})");
    MainWindow window;
    QString why;
    QVERIFY(window.projectLife().OpenPath(dir.filePath("rig/side.cadasm.json"), why));
    // Loading took the asked record rather than the folder's own.
    QVERIFY(window.project().pendingAssembly.isEmpty());
    QCOMPARE(window.projectRoot, dir.filePath("rig"));
  }

  void theProjectOpenLastIsOpenedAgainOrSaidToBeGone_data() {
    QTest::addColumn<QString>("last");  // relative; empty for none kept
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("said");
    QTest::newRow("none kept") << "" << "" << "";
    QTest::newRow("a project file") << "bench/bench.keskproj.json" << "bench" << "";
    QTest::newRow("a folder") << "bench" << "bench" << "";
    QTest::newRow("gone") << "gone.keskproj.json" << ""
                          << "The project open last, %1, is not on disk now, so nothing was opened";
  }

  void theProjectOpenLastIsOpenedAgainOrSaidToBeGone() {
    QFETCH(QString, last);
    QFETCH(QString, root);
    QFETCH(QString, said);
    QTemporaryDir dir;
    WriteStartProject(dir.filePath("bench"), "bench.keskproj.json");
    const QString kept = last.isEmpty() ? QString() : dir.filePath(last);
    if (kept.isEmpty())
      LayoutStore().remove("Projects/last");
    else
      LayoutStore().setValue("Projects/last", kept);
    MainWindow window;
    window.projectLife().ReopenLastProject();
    QCOMPARE(window.projectRoot, root.isEmpty() ? QString() : dir.filePath(root));
    if (!said.isEmpty()) QVERIFY2(StartWarnings(window).contains(said.arg(kept)), qPrintable(StartWarnings(window).join('\n')));
    // The key is the person's until another project is opened.
    QCOMPARE(LayoutStore().value("Projects/last").toString(), kept);
  }

  void putTheResultDownRefusesWithNothingShownAndClosesAStudyTab() {
    MainWindow window;
    QString why;
    QVERIFY(!window.projectLife().PutTheResultDown(why));
    QCOMPARE(why, QStringLiteral("No result shown."));
    why.clear();
    QVERIFY(!window.toolRows().CallService("PutTheResultDown", {}, why));
    QCOMPARE(why, QStringLiteral("No result shown."));

    QVERIFY(window.docs().BeginDocument("study", "bracket stress", QString(), why));
    QCOMPARE(window.docs().documents.size(), 1);
    QVERIFY2(window.projectLife().PutTheResultDown(why), qPrintable(why));
    QCOMPARE(window.docs().documents.size(), 0);
  }

  void leavingAProjectHidesTheResultsAndClosesItsTabs_data() {
    QTest::addColumn<bool>("otherFolder");
    QTest::newRow("another folder") << true;
    QTest::newRow("the same folder") << false;
  }

  void leavingAProjectHidesTheResultsAndClosesItsTabs() {
    QFETCH(bool, otherFolder);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("a"));
    QDir().mkpath(dir.filePath("b"));
    MainWindow window;
    window.show();
    window.projectLife().LoadProject(dir.filePath("a"));
    QString why;
    QVERIFY(window.docs().BeginDocument("record", "bracket", QString(), why));
    QVERIFY(window.docs().BeginDocument("drawing", "sheet", QString(), why));
    QVERIFY(window.docs().BeginDocument("study", "bracket stress", QString(), why));
    window.projectLife().LeaveTheLastProject(otherFolder ? dir.filePath("b") : dir.filePath("a/../a"));
    // The study in front went as the result was put down, the other tabs with the
    // project; the same folder keeps them all.
    QStringList kinds;
    for (const auto& document : window.docs().documents) kinds << document.kind;
    const QStringList expected = otherFolder ? QStringList{} : QStringList{"record", "drawing", "study"};
    QCOMPARE(kinds, expected);
  }

  // The summary's lines that outlast a show were said of the project they were made in:
  // the video of plate's result, its probe and its notes never stand under the next
  // project's part. The same folder opened again keeps them.
  void leavingAProjectTakesTheSummarysLinesWithIt_data() {
    QTest::addColumn<bool>("otherFolder");
    QTest::newRow("another folder") << true;
    QTest::newRow("the same folder") << false;
  }

  void leavingAProjectTakesTheSummarysLinesWithIt() {
    QFETCH(bool, otherFolder);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("plate"));
    QDir().mkpath(dir.filePath("con-rod"));
    MainWindow window;
    window.projectLife().LoadProject(dir.filePath("plate"));
    ResultPanel* summary = window.resultPanels().resultPanel.Get();
    QVERIFY(summary);
    const QString video = "Video  Part1-grow.viewport.mp4  48 frames at 1920 x 1080, 2 s at 24 frames a second";
    const QString probe = "probe  node 1207  at (1, 2, 3) mm  value 12.5 MPa";
    summary->NoteExport(video);
    summary->SetProbe("1207", "(1, 2, 3) mm", "12.5 MPa");
    summary->SetNotes({"the mesh is coarse at the bore"});
    auto* notes = summary->findChild<QLabel*>("ResultNotesList");
    QVERIFY(notes);
    QVERIFY(summary->WhatItSays().contains(video));
    window.projectLife().LoadProject(dir.filePath(otherFolder ? "con-rod" : "plate"));
    const QStringList said = summary->WhatItSays();
    QCOMPARE(said.contains(video), !otherFolder);
    QCOMPARE(said.contains(probe), !otherFolder);
    if (otherFolder) QVERIFY2(said.contains("probe  node -  at -  value -"), qPrintable(said.join('\n')));
    QCOMPARE(notes->text().isEmpty(), otherFolder);
  }

  // Leaving for another project, the sentence names the project opened as the title and
  // Home name it: by its file, not by the folder it lies in; a folder with no project
  // file goes by its own name.
  void theTabsClosedNameTheProjectOpenedAsTheTitleDoes_data() {
    QTest::addColumn<QString>("fileName");  // empty: a folder with no project file
    QTest::addColumn<QString>("named");
    QTest::newRow("a project file") << "plate.keskproj.json" << "plate";
    QTest::newRow("a name with a dot") << "plate.v2.keskproj.json" << "plate.v2";
    QTest::newRow("a folder with no project file") << "" << "proj";
  }

  void theTabsClosedNameTheProjectOpenedAsTheTitleDoes() {
    QFETCH(QString, fileName);
    QFETCH(QString, named);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("con-rod"));
    const QString folder = dir.filePath("proj");
    const QString file = fileName.isEmpty() ? QString() : WriteStartProject(folder, fileName);
    QDir().mkpath(folder);
    MainWindow window;
    window.projectLife().LoadProject(dir.filePath("con-rod"));
    QString why;
    QVERIFY(window.docs().BeginDocument("drawing", "con-rod", QString(), why));
    if (file.isEmpty())
      window.projectLife().LoadProject(folder);
    else
      QVERIFY2(window.projectLife().OpenProjectFile(file, why), qPrintable(why));
    const QString said = QStringLiteral("Closed the tab con-rod to open %1.").arg(named);
    QVERIFY2(StartWarnings(window).contains(said), qPrintable(StartWarnings(window).join('\n')));
    QCOMPARE(window.windowTitle(), QStringLiteral("Kesk  -  %1[*]").arg(named));
  }

  // The tabs closed are named as their faces read: a scan's file name is not on its tab.
  void theTabsClosedAreNamedAsTheirTabsRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tab");
    QTest::newRow("a file named a scan") << "scan" << "scan.stl" << "scan";
    QTest::newRow("a scan of a part's file") << "scan" << "box.stl" << "box scan";
    QTest::newRow("a drawing") << "drawing" << "Part1 drawing" << "Part1 drawing";
  }

  void theTabsClosedAreNamedAsTheirTabsRead() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, tab);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("con-rod"));
    QDir().mkpath(dir.filePath("proj"));
    MainWindow window;
    window.projectLife().LoadProject(dir.filePath("proj"));
    QString why;
    QVERIFY(window.docs().BeginDocument(kind, name, QString(), why));
    QCOMPARE(window.docs().documentTabs->ShownTitle(1), tab);
    window.projectLife().LoadProject(dir.filePath("con-rod"));
    const QString said = QStringLiteral("Closed the tab %1 to open con-rod.").arg(tab);
    QVERIFY2(StartWarnings(window).contains(said), qPrintable(StartWarnings(window).join('\n')));
  }

  void theAssistPagesWorkTravelsWithTheProjectFile() {
    QTemporaryDir dir;
    const QString file = WriteStartProject(dir.filePath("bench"), "bench.keskproj.json", SomeAssistWork());
    MainWindow window;
    AssistPage* assist = window.projectLife().TheAssistPage();
    QVERIFY(assist);
    QString why;
    QVERIFY2(window.projectLife().OpenProjectFile(file, why), qPrintable(why));
    QCOMPARE(assist->Draft(), QStringLiteral("  a bracket, please "));
    QCOMPARE(assist->Folder(), dir.filePath("bench"));
    // Saved elsewhere and autosaved, the page's member is written back as it was read,
    // with the Ground column's choice for the attachment it was given back.
    QJsonObject kept = SomeAssistWork();
    kept.insert("ground", QJsonObject{{"drawing", false}, {"notes-txt", true}});
    const QString elsewhere = dir.filePath("copy.keskproj.json");
    window.project().unsaved = true;
    QVERIFY2(window.projectLife().SaveProjectAs(elsewhere, why), qPrintable(why));
    Project saved;
    QVERIFY2(saved.Read(elsewhere, why), qPrintable(why));
    QCOMPARE(saved.assist, kept);
    window.project().unsaved = true;
    QVERIFY2(window.autosave().AutosaveNow(why), qPrintable(why));
    Project autosaved;
    QVERIFY2(autosaved.Read(window.autosave().AutosaveFileFor(), why), qPrintable(why));
    QCOMPARE(autosaved.assist, kept);
  }

  // The window starts without its Assist page: it is made when first reached, when its
  // dock or its place in the centre shows, or once the window has drawn, and a project
  // opened before then is the page's project then, with the work its file kept.
  void theAssistPageMadeLateHasTheProjectOpenedBefore_data() {
    QTest::addColumn<QString>("by");
    QTest::newRow("reached") << "reach";
    QTest::newRow("its dock shown") << "dock";
    QTest::newRow("its place in front") << "front";
    QTest::newRow("the window drawn") << "drawn";
  }
  void theAssistPageMadeLateHasTheProjectOpenedBefore() {
    QFETCH(QString, by);
    QTemporaryDir dir;
    const QString file = WriteStartProject(dir.filePath("bench"), "bench.keskproj.json", SomeAssistWork());
    MainWindow window;
    QVERIFY(!window.findChild<AssistPage*>());
    QString why;
    QVERIFY2(window.projectLife().OpenProjectFile(file, why), qPrintable(why));
    QVERIFY(!window.findChild<AssistPage*>());
    if (by == "reach") {
      QVERIFY(window.projectLife().TheAssistPage());
    } else if (by == "dock") {
      window.assistSide().assistDock->show();
    } else if (by == "front") {
      window.centreStack->setCurrentIndex(window.pages().assistPage.index);
    } else {
      window.show();
      QTRY_VERIFY(window.findChild<AssistPage*>());
    }
    AssistPage* assist = window.findChild<AssistPage*>();
    QVERIFY(assist);
    QCOMPARE(window.projectLife().TheAssistPage(), assist);
    QCOMPARE(assist->parentWidget(), window.AssistPageNow());
    QCOMPARE(assist->Draft(), QStringLiteral("  a bracket, please "));
    QCOMPARE(assist->Folder(), dir.filePath("bench"));
    // The project's choices are kept; the folder's review, which may answer by now in a
    // window that has drawn, adds its own files beside them.
    QJsonObject kept = SomeAssistWork();
    QJsonObject saved = assist->SaveState();
    QJsonObject ground = saved.take("ground").toObject();
    for (const QString& added : ground.keys())
      if (added != "drawing" && added != "notes-txt") ground.remove(added);
    QCOMPARE(ground, (QJsonObject{{"drawing", false}, {"notes-txt", true}}));
    kept.remove("ground");
    QCOMPARE(saved, kept);
    QCOMPARE(window.findChildren<AssistPage*>().size(), 1);
  }

  void aQuestionBeingWrittenIsWorkToSaveAndToAskAbout() {
    QTemporaryDir dir;
    MainWindow window;
    window.projectRoot = dir.path();
    AssistPage* assist = window.projectLife().TheAssistPage();
    QVERIFY(assist);
    QString why;
    QVERIFY(!window.projectLife().SaveProject(why));
    QCOMPARE(why, QStringLiteral("Project is empty. Create or open a part first."));
    assist->Prefill("a hinge");
    // The draft is the project's work from the moment it is written.
    QVERIFY(window.project().unsaved);
    QVERIFY2(window.projectLife().SaveProject(why), qPrintable(why));
    QVERIFY(!window.project().unsaved);
    Project saved;
    QVERIFY2(saved.Read(QDir(dir.path()).filePath(QDir(dir.path()).dirName() + ".keskproj.json"), why), qPrintable(why));
    QCOMPARE(saved.assist.value("draft").toString(), QStringLiteral("a hinge"));

    assist->Prefill("a hinge, 40 mm");
    QVERIFY(window.project().unsaved);
    QString informative;
    QVERIFY(!StartKeepWorkCancelled(window, informative));
    QVERIFY2(informative.endsWith("\nThe Assistant conversation and the sources chosen for it will also be saved."),
             qPrintable(informative));
  }

  // A folder opened after a project is the Assist page's project: its Ground column reads
  // that folder, and nothing of the project before it, its draft and choices, is kept.
  void theAssistPageFollowsAFolderOpenedAfterAProject() {
    QTemporaryDir dir;
    const QString file = WriteStartProject(dir.filePath("con-rod"), "con-rod.keskproj.json", SomeAssistWork());
    const QString next = dir.filePath("Untitled");
    QVERIFY(QDir().mkpath(next));
    MainWindow window;
    window.NobodyIsHere();
    AssistPage* assist = window.projectLife().TheAssistPage();
    QVERIFY(assist);
    QString why;
    QVERIFY2(window.projectLife().OpenProjectFile(file, why), qPrintable(why));
    QCOMPARE(assist->Folder(), dir.filePath("con-rod"));
    QCOMPARE(assist->Draft(), QStringLiteral("  a bracket, please "));
    window.projectLife().LoadProject(next);
    QCOMPARE(window.projectRoot, next);
    QCOMPARE(assist->Folder(), next);
    QCOMPARE(assist->Draft(), QString());
    QVERIFY(!assist->HasWork());
  }

  // The question being written in the Assistant panel is the project's draft: typing it
  // marks the project, the project file keeps it, the question on the way out names it,
  // and the project opened again, in a window of its own, gives it back to the panel.
  void theAssistantPanelsDraftIsKeptWithTheProject() {
    QTemporaryDir dir;
    QString file;
    {
      MainWindow window;
      window.projectRoot = dir.path();
      AssistPage* assist = window.projectLife().TheAssistPage();
      auto* dock = window.findChild<AssistChatDock*>();
      QVERIFY(assist && dock);
      auto* chat = qobject_cast<AssistChat*>(dock->widget());
      QVERIFY(chat && chat->input);
      QTest::keyClicks(chat->input, "How thick for 500 N?");
      QVERIFY(window.project().unsaved);
      QVERIFY(assist->HasWork());
      QString why;
      QVERIFY2(window.projectLife().SaveProject(why), qPrintable(why));
      file = window.project().workingSet.path;
      Project saved;
      QVERIFY2(saved.Read(file, why), qPrintable(why));
      QCOMPARE(saved.assist.value("draft").toString(), QStringLiteral("How thick for 500 N?"));
      QTest::keyClicks(chat->input, " Steel.");
      QString informative;
      QTimer::singleShot(0, [&informative] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        informative = box->informativeText();
        box->button(QMessageBox::Discard)->click();
      });
      QVERIFY(window.projectLife().KeepWorkFirst());
      QVERIFY2(informative.endsWith("\nThe Assistant conversation and the sources chosen for it will also be saved."),
               qPrintable(informative));
    }
    MainWindow again;
    QString why;
    QVERIFY2(again.projectLife().OpenProjectFile(file, why), qPrintable(why));
    AssistPage* assist = again.projectLife().TheAssistPage();
    auto* dock = again.findChild<AssistChatDock*>();
    QVERIFY(assist && dock);
    auto* chat = qobject_cast<AssistChat*>(dock->widget());
    QVERIFY(chat);
    QCOMPARE(chat->Draft(), QStringLiteral("How thick for 500 N?"));
    QCOMPARE(assist->Draft(), QStringLiteral("How thick for 500 N?"));
    // Given back, the draft is no change of the person's.
    QVERIFY(!again.project().unsaved);
    // Nor is it named on the way out while other work is asked about.
    again.project().unsaved = true;
    QString informative;
    QVERIFY(!StartKeepWorkCancelled(again, informative));
    QVERIFY2(!informative.isEmpty() && !informative.contains("Assistant"), qPrintable(informative));
  }

  void describeAPartStartsAPartWithTheExampleWaiting() {
    QTemporaryDir dir;
    MainWindow window;
    window.projectRoot = dir.path();
    window.projectLife().DescribeAPart();
    AssistPage* assist = window.projectLife().TheAssistPage();
    QVERIFY(assist);
    QCOMPARE(assist->Draft(), QStringLiteral("Build a new part: an L-shaped bracket with legs 60 mm and 40 mm long, "
                                             "20 mm wide, 8 mm thick, and an M6 hole in each leg"));
    QVERIFY(window.pages().AssistShowing());
    QVERIFY(!window.partInHand.name.isEmpty());
    const WorkspacesFamily& spaces = window.workspacesSide();
    QCOMPARE(spaces.workspaces && spaces.workspaces->started ? spaces.workspaces->current : spaces.pendingWorkspace,
             QStringLiteral("Model"));
  }
};

KESK_GL_TEST(MainWindowProjectLifeStartTest)
#include "MainWindowProjectLifeStartTest.moc"
