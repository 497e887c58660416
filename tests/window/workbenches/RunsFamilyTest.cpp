#include "KeskTest.h"

#include "../records/RecordTestKit.h"
#include "sheets/MeasureSheet.h"
#include "common/DisplayNames.h"
#include "window/PartOnSession.h"
#include "window/documents/RecordOpenersContext.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/workbenches/RunsContext.h"
#include "window/workbenches/RunsFamily.h"

#include <QFile>
#include <QJsonDocument>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QtTest>

// The runs and the record openers built on small contexts of their own: what each says
// and asks of the window, with no window behind them. A question no case here should
// reach stops the test.

namespace {

// What a fake context heard: one line per call, "said|refused|..." and its texts.
struct FamilyTrail {
  QStringList heard;
  void Note(const QString& what, const QString& a = QString(), const QString& b = QString()) {
    heard << QStringList{what, a, b}.join(QLatin1Char('|'));
  }
};

[[noreturn]] void NotAskedOfFake(const char* what) { qFatal("the family asked its fake context for %s", what); }

class FakeRunsWindow final : public RunsContext {
 public:
  QMainWindow host;
  PartOnSession hand;
  QString projectRoot;
  QString open;
  FamilyTrail trail;
  QString lastSaid;

  QMainWindow& Host() override { return host; }
  void SayEngine(const QString& text, bool warning) override {
    lastSaid = text;
    trail.Note(QStringLiteral("said"), text, warning ? QStringLiteral("warning") : QString());
  }
  QString& LastMessage() override { return lastSaid; }
  void SayRefused(const QString& what, const QString& reason) override {
    trail.Note(QStringLiteral("refused"), what, reason);
  }
  void SayReady(const QString& sentence) override { trail.Note(QStringLiteral("ready"), sentence); }
  QLabel* InfoLine() const override { return nullptr; }
  QString ProjectRoot() const override { return projectRoot; }
  void NoteProjectLoaded() override { trail.Note(QStringLiteral("loaded")); }
  EngineSession* Session() const override { return nullptr; }
  PartOnSession& PartInHand() override { return hand; }
  QString OpenPath() const override { return open; }
  SlmState* Slm() const override { return nullptr; }
  DocumentsFamily& docs() override { NotAskedOfFake("the documents"); }
  ProjectFamily& project() override { NotAskedOfFake("the project"); }
  QString ProjectListedSaid() const override { return QString(); }
  bool PropertiesShowFeature() const override { return false; }
  void ShowHandDetails() override {}
  QStringList MaterialNamesOf(const QList<MaterialEntry>&) const override { return {}; }
  bool AskForDrawingSheetOf(const QString&, QJsonObject&, const QList<SheetEdge>&, const QString&) override {
    NotAskedOfFake("the drawing sheet dialog");
  }
  void DrawSheetOfPart(const QString&, const QJsonObject&) override { NotAskedOfFake("a drawing sheet"); }
  QString MaterialOfPart(const QString&) const override { return QString(); }
  void TookPartBuild(const EngineReply&, const QFileInfo&, int) override { NotAskedOfFake("a build's answer"); }
  void TookStandardPart(const EngineReply&, const QString&, const QString&, const QString&, int) override {
    NotAskedOfFake("a standard part's answer");
  }
  void TookSection(const EngineReply&, const QFileInfo&) override { NotAskedOfFake("a section's answer"); }
  void TookPattern(const EngineReply&, const QFileInfo&) override { NotAskedOfFake("a pattern's answer"); }
  void TookAssembly(const EngineReply&, const QFileInfo&, int, bool, int) override {
    NotAskedOfFake("an assembly's answer");
  }
  void TookRigRun(const EngineReply&, const QFileInfo&, int) override { NotAskedOfFake("a rig run's answer"); }
};

class FakeOpenersWindow final : public RecordOpenersContext {
 public:
  QMainWindow host;
  QString root;
  FamilyTrail trail;

  QMainWindow& Host() override { return host; }
  void SayEngine(const QString& text, bool warning) override {
    trail.Note(QStringLiteral("said"), text, warning ? QStringLiteral("warning") : QString());
  }
  void SayRefused(const QString& what, const QString& reason) override {
    trail.Note(QStringLiteral("refused"), what, reason);
  }
  void SayOfPage(const QString& text, QWidget*) override { SayEngine(text, false); }
  QString ProjectRoot() const override { return root; }
  ViewportWidget* Viewport() const override { return nullptr; }
  QTreeWidget* ModelTree() const override { return nullptr; }
  QTreeWidget* PropertiesTree() const override { return nullptr; }
  ResultPanel* TheResultPanel() override { return nullptr; }
  void ShowResultPanel(bool) override {}
  FieldRecord& ShownField() override { NotAskedOfFake("the shown field"); }
  void SetProbeYield(double) override {}
  QString RevisionSaid(const QString&) const override { return QString(); }
  MediaPanel* TheMediaPanel() override { return nullptr; }
  QDockWidget* MediaDock() const override { return nullptr; }
  CadCamSheet* TheCadCamSheet() override { return nullptr; }
  CadDraftSheet* TheCadDraftSheet() override { return nullptr; }
  SheetMetalPage* TheSheetMetalSheet() override { return nullptr; }
  void ShowStartPage(bool show) override { Brought(QStringLiteral("start"), show); }
  void ShowSectionSheet(bool show) override { Brought(QStringLiteral("section sheet"), show); }
  void ShowMeasureSheet(bool show) override { Brought(QStringLiteral("measure"), show); }
  void ShowPartBuildSheet(bool show) override { Brought(QStringLiteral("part build"), show); }
  void ShowCadCamSheet(bool show) override { Brought(QStringLiteral("milling"), show); }
  void ShowCadSurfaceSheet(bool show) override { Brought(QStringLiteral("surface"), show); }
  void ShowCadDraftSheet(bool show) override { Brought(QStringLiteral("layout"), show); }
  void ShowDrawingSheetPage(bool show) override { Brought(QStringLiteral("drawing"), show); }
  void ShowSheetMetalPage(bool show) override { Brought(QStringLiteral("sheet metal"), show); }
  void ShowCadBuildPage(bool show) override { Brought(QStringLiteral("build"), show); }
  void ShowSensitivityPage(bool show) override { Brought(QStringLiteral("sensitivity"), show); }
  void ShowCadSectionPage(bool show) override { Brought(QStringLiteral("section"), show); }
  void ShowPhysicsSheet(bool show) override { Brought(QStringLiteral("physics"), show); }
  void ShowVideoStillSheet(bool show) override { Brought(QStringLiteral("still"), show); }
  void ShowVideoCutSheet(bool show) override { Brought(QStringLiteral("cut"), show); }
  void ShowSweepSheet(bool show) override { Brought(QStringLiteral("sweep"), show); }
  void ShowRouteSheet(bool show) override { Brought(QStringLiteral("route"), show); }
  void ShowAssemblySheet(bool show) override { Brought(QStringLiteral("assembly"), show); }
  void ShowMediaSheet(bool show) override { Brought(QStringLiteral("media"), show); }
  void NoteRecordOpen(const QString& path) override { trail.Note(QStringLiteral("doors"), path); }
  void SetWorkspace(const QString& name) override { trail.Note(QStringLiteral("workspace"), name); }
  bool ReopeningProject() const override { return false; }
  QString OpenPath() const override { return QString(); }
  void NoteWhatIsOpen(const QString& path, const QString&) override { trail.Note(QStringLiteral("open"), path); }
  void OpenRenderRecordFile(const QString& path) override { trail.Note(QStringLiteral("render"), path); }
  void OpenMeshRecordFile(const QString& path) override { trail.Note(QStringLiteral("mesh"), path); }
  DocumentsFamily& docs() override { NotAskedOfFake("the documents"); }
  StudyFamily& study() override { NotAskedOfFake("the studies"); }
  ProjectFamily& project() override { NotAskedOfFake("the project"); }
  MediaStripFamily& strip() override { NotAskedOfFake("the media strip"); }

 private:
  void Brought(const QString& page, bool show) {
    trail.Note(QStringLiteral("page"), page, show ? QStringLiteral("forward") : QStringLiteral("left"));
  }
};

}  // namespace

class RunsFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // The spec the hand edits is a written part spec in the part's folder; a part from a
  // STEP file, a sketch or no file has none.
  void HandSpecFileIsTheWrittenSpecOnly_data() {
    QTest::addColumn<QString>("specFile");
    QTest::addColumn<QString>("expected");
    QTest::newRow("part spec") << "bracket.json" << "/work/parts/bracket.json";
    QTest::newRow("upper-case suffix") << "Bracket.JSON" << "/work/parts/Bracket.JSON";
    QTest::newRow("sketch") << "outline.sketch.json" << QString();
    QTest::newRow("step") << "bracket.step" << QString();
    QTest::newRow("none") << QString() << QString();
  }
  void HandSpecFileIsTheWrittenSpecOnly() {
    QFETCH(QString, specFile);
    QFETCH(QString, expected);
    FakeRunsWindow window;
    RunsFamily runs(window);
    window.hand.folder = QStringLiteral("/work/parts");
    window.hand.specFile = specFile;
    QCOMPARE(runs.HandSpecFile(), expected);
  }

  // Each starter that cannot start says why under its own title and starts nothing: no
  // document, no engine run, no answer asked of the window (the fake stops on any).
  void StartersRefuseBeforeAnyRun() {
    FakeRunsWindow window;
    RunsFamily runs(window);

    // The spec whose hand edit is still being written waits; the build still counts.
    window.hand.folder = QStringLiteral("/work/parts");
    window.hand.specFile = QStringLiteral("bracket.json");
    window.hand.committing = true;
    runs.BuildPart(QStringLiteral("/work/parts/bracket.json"));
    QCOMPARE(window.trail.heard,
             QStringList{"refused|Build of bracket.json|bracket.json is still rebuilding. Build again when it "
                         "finishes."});
    QCOMPARE(runs.buildsAnswered, 1);

    // A standard part goes into the project folder: none is open.
    window.trail.heard.clear();
    runs.BuildStandardPart(QStringLiteral("ISO 4762 M6x20"), QStringLiteral("m6"));
    QCOMPARE(window.trail.heard, QStringList{"said|No project open. Use File > Open Project.|warning"});
    // With a project, a name that leaves its folder is refused and counted as answered.
    window.trail.heard.clear();
    window.projectRoot = QStringLiteral("/work/parts");
    runs.BuildStandardPart(QStringLiteral("ISO 4762 M6x20"), QStringLiteral("../m6"));
    QCOMPARE(window.trail.heard.size(), 1);
    QVERIFY2(window.trail.heard.first().startsWith("refused|Build of ISO 4762 M6x20|"),
             qPrintable(window.trail.heard.first()));
    QCOMPARE(runs.buildsAnswered, 2);

    // A section's record name becomes a file beside the part: one that leaves the folder
    // is refused under the section's title.
    window.trail.heard.clear();
    runs.SectionPart(QStringLiteral("/work/parts/shaft.step"), {QStringLiteral("--name"), QStringLiteral("../x")});
    runs.PatternPart(QStringLiteral("/work/parts/shaft.step"), {QStringLiteral("--name"), QStringLiteral("a/b")});
    QCOMPARE(window.trail.heard.size(), 2);
    QVERIFY2(window.trail.heard.at(0).startsWith("refused|Section of shaft.step|"), qPrintable(window.trail.heard.at(0)));
    QVERIFY2(window.trail.heard.at(1).startsWith("refused|Pattern of shaft.step|"), qPrintable(window.trail.heard.at(1)));
  }

  // With no solid open the Section and Pattern dialogs are not asked at all; with one,
  // a dialog cancelled starts nothing.
  void PartDialogsAskOnlyOfAnOpenSolid() {
    FakeRunsWindow window;
    RunsFamily runs(window);
    QStringList asked;
    auto ask = [&asked](QWidget* parent, const QString& part, QList<QString>&) {
      asked << part + (parent ? QStringLiteral(" on the window") : QString());
      return false;
    };
    runs.askForSectionPlane = ask;
    runs.askForPatternRule = ask;
    runs.SectionDialog();
    runs.PatternDialog();
    QVERIFY(asked.isEmpty());
    window.open = QStringLiteral("/work/parts/shaft.step");
    runs.SectionDialog();
    runs.PatternDialog();
    QCOMPARE(asked, QStringList({"/work/parts/shaft.step on the window", "/work/parts/shaft.step on the window"}));
    QVERIFY(window.trail.heard.isEmpty());
  }
};

class RecordOpenersFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // Render and mesh records go to the families that show them; a name no kind of the
  // table opens is refused in words, naming the kind when the table knows it.
  void ChosenRecordGoesByItsName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("heard");
    QTest::newRow("render") << "/p/scene.render.json" << "render|/p/scene.render.json|";
    QTest::newRow("mesh") << "/p/scene.meshedit.json" << "mesh|/p/scene.meshedit.json|";
    QTest::newRow("known, not opened here")
        << "/p/shaft.cadpattern.json"
        << "refused|Opening results|shaft.cadpattern.json is a pattern record and cannot be opened here.";
    QTest::newRow("no kind") << "/p/notes.txt" << "refused|Opening results|notes.txt cannot be opened here.";
    QTest::newRow("suffix in another case")
        << "/p/scene.RENDER.json" << "refused|Opening results|scene.RENDER.json cannot be opened here.";
  }
  void ChosenRecordGoesByItsName() {
    QFETCH(QString, path);
    QFETCH(QString, heard);
    FakeOpenersWindow window;
    RecordOpenersFamily openers(window);
    openers.OpenChosenRecord(path);
    QCOMPARE(window.trail.heard, QStringList{heard});
  }

  // The opener's road on a page of its own: nothing without the page; a good record
  // shown, its page forward, the doors pointed at it and "Opened <name>" said; a file
  // that does not read leaves its refusal on the page, forward, and nothing else.
  void OpenerShowsOnItsPageOrRefusesThere() {
    FakeOpenersWindow window;
    RecordOpenersFamily openers(window);
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("bracket.ruzezidora.json"));
    {
      QFile file(good);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(RecordTestKit::FixtureDocument(QStringLiteral("bracket.ruzezidora.json")).toJson());
    }
    openers.OpenMeasureRecordFile(good);
    QVERIFY(window.trail.heard.isEmpty());

    QWidget holder;
    auto* sheet = new MeasureSheet(&holder);
    openers.measureSheet = sheet;
    openers.OpenMeasureRecordFile(good);
    QCOMPARE(window.trail.heard, QStringList({"page|measure|forward", "doors|" + good + "|",
                                              "said|Opened " + RecordOpenersFamily::OpenedName(good) + "|"}));
    QVERIFY(!sheet->WhatItSays().startsWith("Opening measurement"));

    window.trail.heard.clear();
    const QString missing = dir.filePath(QStringLiteral("gone.ruzezidora.json"));
    openers.OpenMeasureRecordFile(missing);
    QCOMPARE(window.trail.heard, QStringList{"page|measure|forward"});
    QVERIFY2(sheet->WhatItSays().startsWith("Opening measurement"), qPrintable(sheet->WhatItSays()));
  }

  // An "Open Results by Type" entry asks for a file of its kind in the project folder,
  // on the window, and opens what was chosen; a cancelled question opens nothing, and an
  // id no entry has is not run.
  void RecordDialogAsksInTheProjectAndOpens() {
    FakeOpenersWindow window;
    window.root = QStringLiteral("/work/parts");
    RecordOpenersFamily openers(window);
    QWidget holder;
    openers.measureSheet = new MeasureSheet(&holder);
    QStringList asked;
    QString answer;
    QWidget* host = &window.host;
    openers.askRecordFile = [&asked, &answer, host](QWidget* parent, const QString& title, const QString& folder,
                                                    const QString& filter) {
      asked << QStringList{title, folder, filter, parent == host ? "window" : "elsewhere"}.join('|');
      return answer;
    };
    QVERIFY(openers.RunRecordDialog(QStringLiteral("file.open-measurement-record")));
    QCOMPARE(asked, QStringList{"Open a measurement record|/work/parts|Measurement records (*.ruzezidora.json);;All "
                                "Files (*)|window"});
    QVERIFY(window.trail.heard.isEmpty());
    answer = QStringLiteral("/work/parts/gone.ruzezidora.json");
    QVERIFY(openers.RunRecordDialog(QStringLiteral("file.open-measurement-record")));
    QCOMPARE(window.trail.heard, QStringList{"page|measure|forward"});
    QVERIFY(!openers.RunRecordDialog(QStringLiteral("file.open-nothing")));
    QCOMPARE(asked.size(), 2);
  }
};

KESK_TEST(RunsFamilyTest)
KESK_TEST(RecordOpenersFamilyTest)
#include "RunsFamilyTest.moc"
