// The project life on a context of its own, with no window: what it refuses before it
// touches anything of the window, what it says, and the rows it writes.

#include "KeskTest.h"
#include "FamilyFakes.h"

#include "common/LayoutStore.h"
#include "common/Preferences.h"
#include "engine/EngineSession.h"
#include "window/PartOnSession.h"
#include "window/documents/ProjectLifeContext.h"
#include "window/documents/ProjectLifeFamily.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdlib>

#include <sys/stat.h>

namespace {

// Answers the voice, the part in hand and the Properties; every family, page and panel
// a case should never reach stops the test where it is reached.
class FakeLifeWindow final : public ProjectLifeContext {
 public:
  // One message as the family spoke it. The list keeps them in the order spoken, so a case can
  // check the count, the wording and whether the message was a warning.
  struct Said {
    QString text;
    bool warning = false;
  };

  QMainWindow host;
  QList<Said> said;
  // Written by SetProjectRoot and by the cases themselves. A case puts a known folder here first
  // and compares it afterwards to learn whether the project was let go.
  QString root;
  bool remembers = false;
  // Owned here and lent out as a bare pointer by Session(). It stays null until a case makes one,
  // which stands for a window with no part session.
  std::unique_ptr<EngineSession> session;
  PartOnSession part;
  bool exportBusy = false;
  // Not owned: a case points this at a tree on its own stack. Null means there is no Properties
  // panel to write to.
  QTreeWidget* properties = nullptr;

  QMainWindow& Host() override { return host; }
  void SayEngine(const QString& text, bool warning) override { said.append({text, warning}); }
  // Lands in the same list as SayEngine, joined as "what: reason" and marked as a warning, so an
  // empty list proves that neither way of speaking was used.
  void SayRefused(const QString& what, const QString& reason) override {
    said.append({what + ": " + reason, true});
  }
  void NameOnInfoLine(const QString&, const QStringList&) override {}
  // There is no return statement here, nor in the other overrides that stop the test: Reached
  // never returns, so no made-up value is needed.
  QString AskOpenFileName(const QString&, const QString&, const QString&) override {
    Reached("a file dialog");
  }
  bool NobodyHere() const override { return true; }
  bool RemembersLast() const override { return remembers; }
  bool FolderMadeForNewProject(const QString&) const override { return false; }
  void RemoveFolderMadeForNewProject(const QString&) override {}
  QString ShellSays() const override { return QStringLiteral("test"); }

  QString ProjectRoot() const override { return root; }
  void SetProjectRoot(const QString& folder) override { root = folder; }
  void ProjectFolderMoved(const QString&, const QString&) override { Reached("the moved folder"); }
  History* TheHistory() const override { Reached("the history"); }
  void ForgetUserSteps() override { Reached("the user steps"); }
  void ReadProjectFolders(const std::function<void()>&) override { Reached("the content browser"); }
  void NoteProjectLoaded() override { Reached("the loaded signal"); }

  EngineSession* Session() const override { return session.get(); }
  PartOnSession& PartInHand() override { return part; }
  // Answered from a field so that a case can pretend an export is running. The questions about the
  // hand's files below stop the test instead, which shows that a refused save never got as far as
  // asking them.
  bool ExportBusy() const override { return exportBusy; }
  void ExportHandPart(std::function<void(const QString&)>) override { Reached("the export"); }
  bool HandUnwritten() const override { Reached("the hand's file"); }
  bool HandDrawnUnwritten() const override { Reached("the hand's file"); }
  QString HandSpecFile() const override { Reached("the hand's spec"); }
  void HandmakePart(const QString&) override { Reached("the part session"); }
  QString NextPartName() const override { Reached("the part names"); }
  void OpenEmptySession(const QString&, const QString&) override { Reached("the part session"); }
  bool StartStoppedPartAgain() override { return false; }
  void NoteWhatIsOpen(const QString&, const QString&) override { Reached("what is open"); }
  void NoteHandStatus() override { Reached("the hand status"); }

  ViewportWidget* Viewport() const override { return nullptr; }
  QTreeWidget* ModelTree() const override { return nullptr; }
  QTreeWidget* PropertiesTree() const override { return properties; }
  void ShowProjectInPanels(const QList<StaleNote>&, bool) override { Reached("the panels"); }
  void ShowPartInPanels(const QString&) override { Reached("the panels"); }
  void ShowBuildInPanels(const QJsonObject&, const QString&, const QJsonObject&) override {
    Reached("the panels");
  }
  void ShowSectionInPanels(const QJsonObject&, const QString&) override { Reached("the panels"); }
  void ShowPatternInPanels(const QJsonObject&, const QString&) override { Reached("the panels"); }
  bool ShowCamJob(const QString&, QString&) override { Reached("the milling job"); }
  void KeepCamProgram(const QString&) override { Reached("the milling job"); }
  bool OpenScanFile(const QString&, QString&) override { Reached("a scan"); }
  bool OpenRecordFileByKind(const QString&, QString&) override { Reached("a record"); }
  void ShowStartPage(bool) override { Reached("the start page"); }
  void ShowFirstRunPage(bool) override { Reached("the first-run page"); }
  void ShowSectionSheet(bool) override { Reached("the section sheet"); }
  bool StudySheetShowing() const override { Reached("the study sheet"); }
  bool ThermalSheetShowing() const override { Reached("the thermal sheet"); }
  QDockWidget* ResultDock() const override { Reached("the result dock"); }
  RecordDock* ResultsDock() const override { Reached("the results dock"); }
  bool HeldAsideByHome(const QDockWidget*) const override { Reached("what Home holds aside"); }
  SpecEditor* TheSpecEditor() const override { Reached("the spec editor"); }
  SlmState* Slm() const override { return nullptr; }
  void ShowPage(CentrePage&, bool, bool) override { Reached("a centre page"); }
  CentrePage& AssistCentrePage() override { Reached("the assist page"); }
  QWidget* AssistPageHolder() const override { Reached("the assist holder"); }
  void SetWorkspace(const QString&) override { Reached("the workspaces"); }
  QString CurrentWorkspace() const override { return {}; }
  Workspaces* TheWorkspaces() const override { return nullptr; }
  bool HomeProjectOpen(const QString&) override { Reached("the home page"); }
  void NoteToolRow() override { Reached("the tool row"); }
  void ForgetTheProjectInDocks() override {}
  void AddToolRowService(const QString&, std::function<bool(const QStringList&, QString&)>) override {
    Reached("the tool row");
  }

  // These return references, so there is no null to hand back for a family that does not exist
  // here. Stopping the test is the one answer that needs no real object.
  ProjectFamily& project() override { Reached("the project"); }
  DocumentsFamily& docs() override { Reached("the documents"); }
  StudyFamily& study() override { Reached("the study"); }
  SamplesFamily& samples() override { Reached("the samples"); }
  SketchFamily& sketch() override { Reached("the sketch"); }
  StepsFamily& steps() override { Reached("the steps"); }
  ToolbarFamily& toolbar() override { Reached("the toolbar"); }
  AssistFamily& assistSide() override { Reached("the assist side"); }
  LayersFamily& layers() override { Reached("the layers"); }
  GuideFamily& guide() override { Reached("the guide"); }

 private:
  // Static, so const and non-const overrides can both call it. The noreturn mark is what lets
  // overrides with a return type end on this call; without it they would run off their end with no
  // value.
  [[noreturn]] static void Reached(const char* what) {
    FamilyFakes::Reached("the project life", what);
  }
};

// Makes the parent folders first, because opening a file for writing does not create them. A
// failure ends the whole run through qFatal, since a QVERIFY in a free function would only return
// from that function and let the case go on without its file. The file is closed when it goes out
// of scope, so the bytes are there for the caller to read.
void WriteLifeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes);
}

}  // namespace

// The cases build their own fake and family, but LayoutStore and Preferences keep their values
// from one case to the next. A case that reads them must therefore set or clear the keys first and
// not count on the order in which the cases run.
class ProjectLifeFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // A path that is refused is refused before the last project is let go: no project
  // state, no page, no family is touched (the fake stops the test if one is).
  void aRefusedPathTouchesNothingOfTheWindow_data() {
    QTest::addColumn<QString>("given");   // relative to the temporary folder
    QTest::addColumn<QString>("reason");  // "%1" stands for the given path made absolute
    QTest::newRow("not on disk") << "gone/x.keskproj.json"
                                 << "%1 is not on disk";
    // Opening a pipe for reading waits until somebody writes to it, and nobody does here. A family
    // that opened the path before looking at what kind of file it is would hang instead of
    // failing.
    QTest::newRow("a pipe is never read") << "pipe.keskproj.json"
                                          << "%1 is not a regular file, so it was not opened";
    // The link sits in rig/ while the record it leads to sits in other/, so the name looks local
    // and only the resolved path shows that it leaves the folder.
    QTest::newRow("an assembly record linked from another folder")
        << "rig/away.cadasm.json"
        << "%1 leads out of the folder that holds it, so it was not opened";
  }

  void aRefusedPathTouchesNothingOfTheWindow() {
    QFETCH(QString, given);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    WriteLifeFile(dir.filePath("other/side.cadasm.json"), R"({"parts":[]})");
    QDir().mkpath(dir.filePath("rig"));
    // The first argument is the existing file and the second is the link to make. The pipe and the
    // link are made for every row, and the row's path picks which one is tried.
    QVERIFY(QFile::link(dir.filePath("other/side.cadasm.json"), dir.filePath("rig/away.cadasm.json")));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.keskproj.json")).constData(), 0600), 0);

    FakeLifeWindow window;
    // A folder that is not empty, so that both clearing the root and moving it would show in the
    // comparison below.
    window.root = dir.filePath("before");
    ProjectLifeFamily life(window);
    QString why;
    QVERIFY(!life.OpenPath(dir.filePath(given), why));
    // The reason names the path as it was given: for the linked record that is
    // rig/away.cadasm.json, not the file in other/ that it leads to.
    QCOMPARE(why, reason.arg(dir.filePath(given)));
    QCOMPARE(window.root, dir.filePath("before"));
    // The refusal comes back through why alone. The family does not speak it as well, which leaves
    // the caller to decide how it is shown.
    QVERIFY(window.said.isEmpty());
  }

  // A project is never saved while the part it names is being written: it would point
  // at an older part. The refusal comes before the working set is looked at.
  void noSaveWhileThePartIsBeingWritten_data() {
    QTest::addColumn<bool>("committing");
    QTest::addColumn<bool>("exporting");
    QTest::addColumn<bool>("specKnown");
    QTest::addColumn<bool>("loading");
    // Each row switches on one cause by itself, so a check that was dropped from the family fails
    // its own row and is not covered by another.
    QTest::newRow("a hand revision being committed") << true << false << true << false;
    QTest::newRow("an export running") << false << true << true << false;
    QTest::newRow("a spec being loaded, none in hand yet") << false << false << false << true;
  }

  void noSaveWhileThePartIsBeingWritten() {
    QFETCH(bool, committing);
    QFETCH(bool, exporting);
    QFETCH(bool, specKnown);
    QFETCH(bool, loading);
    FakeLifeWindow window;
    window.session = std::make_unique<EngineSession>(nullptr);
    window.part.committing = committing;
    window.part.loading = loading;
    window.exportBusy = exporting;
    // With a spec in hand, the refusal has to come from the commit or the export. Without one, the
    // part has just a file name and its loading mark, so the load on its way is the cause being
    // tried.
    if (specKnown)
      window.part.spec = QJsonObject{{"name", "bracket"}};
    else
      window.part.specFile = QStringLiteral("bracket.cadspec.json");
    ProjectLifeFamily life(window);
    QTemporaryDir dir;
    QString why;
    QVERIFY(!life.SaveProjectAs(dir.filePath("bench.keskproj.json"), why));
    QCOMPARE(why,
             QStringLiteral("Writing the latest part; wait for it to finish before saving the project."));
    // The folder starts empty, so a file here would mean that the save began writing before it
    // refused.
    QVERIFY(!QFileInfo::exists(dir.filePath("bench.keskproj.json")));
  }

  // A load the engine refused never brings a spec: a save does not wait for one.
  void aRefusedLoadIsNothingToWaitFor() {
    FakeLifeWindow window;
    window.session = std::make_unique<EngineSession>(nullptr);
    window.session->alive = true;
    window.part.specFile = QStringLiteral("bracket.cadspec.json");
    ProjectLifeFamily life(window);
    window.part.loading = true;
    // The session and the spec file name stay the same between the two checks and only loading
    // changes. A file name with no spec behind it is therefore not enough to count as a part on
    // its way; otherwise a refused load would block saving for good.
    QVERIFY(life.PartOnItsWay());
    window.part.loading = false;
    QVERIFY(!life.PartOnItsWay());
  }

  void theProjectOpenLastIsSaidToBeGoneOrNothingHappens_data() {
    QTest::addColumn<bool>("kept");
    QTest::newRow("none kept") << false;
    QTest::newRow("kept, gone from disk") << true;
  }

  void theProjectOpenLastIsSaidToBeGoneOrNothingHappens() {
    QFETCH(bool, kept);
    QTemporaryDir dir;
    // The file is never created, so the kept path is one that is gone from disk.
    const QString last = dir.filePath("gone.keskproj.json");
    if (kept)
      LayoutStore().setValue("Projects/last", last);
    else
      LayoutStore().remove("Projects/last");
    FakeLifeWindow window;
    ProjectLifeFamily life(window);
    // The kept path is given back even though its file is missing. Whether it is still on disk is
    // looked at when it is reopened, which is where the message comes from.
    QCOMPARE(life.LastProjectFile(), kept ? last : QString());
    life.ReopenLastProject();
    if (!kept) {
      QVERIFY(window.said.isEmpty());
      return;
    }
    QCOMPARE(window.said.size(), 1);
    QCOMPARE(
        window.said.first().text,
        QStringLiteral("the project open last, %1, is not on disk now, so nothing was opened").arg(last));
    QVERIFY(window.said.first().warning);
    // The key is the person's until another project is opened.
    QCOMPARE(LayoutStore().value("Projects/last").toString(), last);
  }

  // Only the window start-up made the main one remembers what was opened.
  void theLastProjectIsRememberedOnlyByTheMainWindow() {
    QTemporaryDir dir;
    const QString file = dir.filePath("bench/bench.keskproj.json");
    // Both stores are emptied first, so that what is found later can only have been put there by
    // this case.
    LayoutStore().remove("Projects/last");
    Preferences::The()->ClearRecent();
    FakeLifeWindow window;
    ProjectLifeFamily life(window);
    life.RememberLastProject(file);
    QVERIFY(!LayoutStore().contains("Projects/last"));
    QVERIFY(Preferences::The()->Recent().isEmpty());

    window.remembers = true;
    // An empty path is ignored even in the window that remembers: the key is not made at all,
    // rather than made with an empty value.
    life.RememberLastProject(QString());
    QVERIFY(!LayoutStore().contains("Projects/last"));
    life.RememberLastProject(file);
    // The layout store holds the absolute path, so it still leads to the project when the next
    // start has another working folder. The file itself was never written here, so remembering
    // does not depend on its being on disk.
    QCOMPARE(LayoutStore().value("Projects/last").toString(), QFileInfo(file).absoluteFilePath());
    // value(0) gives an empty string when the list is empty, so a missing entry fails the
    // comparison instead of reading past the end.
    QCOMPARE(Preferences::The()->Recent().value(0), file);
  }

  // The project's rows in the Properties: grey for what is wrong, light grey for what
  // went well, and the sentence on both columns; none while there is no Properties.
  void projectRowsAreGreyOrLightWithTheTipOnBothColumns() {
    FakeLifeWindow window;
    ProjectLifeFamily life(window);
    // With no Properties the row is dropped, not kept for later: the same row is added again
    // below, and the count of 2 would be 3 if this one had been held back.
    life.AppendProjectRow("Not shown", "-", "nothing was drawn", false);

    QTreeWidget properties;
    window.properties = &properties;
    life.AppendProjectRow("Not shown", "-", "nothing was drawn", false);
    life.AppendProjectRow("Positions restored", "2 parts", "2 parts restored to their saved position", true);
    QCOMPARE(properties.topLevelItemCount(), 2);
    const QTreeWidgetItem* lost = properties.topLevelItem(0);
    const QTreeWidgetItem* restored = properties.topLevelItem(1);
    QCOMPARE(lost->text(0), QStringLiteral("Not shown"));
    QCOMPARE(lost->text(1), QStringLiteral("-"));
    QCOMPARE(lost->toolTip(0), QStringLiteral("nothing was drawn"));
    QCOMPARE(lost->toolTip(1), QStringLiteral("nothing was drawn"));
    QCOMPARE(restored->toolTip(0), QStringLiteral("2 parts restored to their saved position"));
    // The last argument picks the colour: false gives 138, 143, 152 for the row that was lost, and
    // true gives 192, 192, 192 for the one restored.
    QCOMPARE(lost->foreground(1).color(), QColor(138, 143, 152));
    QCOMPARE(restored->foreground(1).color(), QColor(192, 192, 192));
  }
};

KESK_TEST(ProjectLifeFamilyTest)
#include "ProjectLifeFamilyTest.moc"
