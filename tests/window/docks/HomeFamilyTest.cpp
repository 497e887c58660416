// The Home page and the spec page each on a context of their own with no window: a
// plain main window for a host, a bare stack, a history; what their tiles and saves
// start is counted, and the families behind them stop the test if reached.

#include "KeskTest.h"
#include "FamilyFakes.h"

#include "common/Preferences.h"
#include "engine/EngineInternal.h"
#include "common/Samples.h"
#include "project/History.h"
#include "project/SpecEditor.h"
#include "window/CentreStack.h"
#include "window/docks/HomeContext.h"
#include "window/docks/HomeFamily.h"
#include "window/docks/SpecPageContext.h"
#include "window/docks/SpecPageFamily.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

using KeskTest::HandIdOf;

class FakeHomeWindow final : public HomeContext {
 public:
  FakeHomeWindow() {
    bar = new QToolBar(&host);
    host.addToolBar(bar);
    grid = new QLabel(&host);
    tree = new QTreeWidget(&host);
  }

  QMainWindow host;
  QToolBar* bar = nullptr;
  QLabel* grid = nullptr;
  QTreeWidget* tree = nullptr;
  CentreStack* stack = nullptr;
  QString root;
  bool onHome = true;
  bool drawing = false;
  int documents = 1;
  QStringList refused;
  QStringList started;
  // What NewUntitledProject answers, and the root a load of it sets (empty: it fails).
  QString untitled;
  QString untitledWhy;
  QString rootOnLoad;
  // What OpenProjectFile answers: empty opens, else the reason it stays closed.
  QString openWhy;

  QMainWindow& Host() override { return host; }
  void SayRefused(const QString& what, const QString& reason) override { refused << what + ": " + reason; }
  CentreStack* Centre() const override { return stack; }
  QString ProjectRoot() const override { return root; }
  void NewEmptyPart() override { started << "new part"; }
  void DescribeAPart() override { started << "describe"; }
  void NewJointDialog() override { started << "joint"; }
  void OpenProjectDialog() override { started << "open"; }
  SketchFamily& sketch() override { FamilyFakes::Reached("the Home page", "the sketch"); }
  bool OpenProjectFile(const QString& path, QString& why) override {
    started << "open " + QFileInfo(path).fileName();
    why = openWhy;
    return openWhy.isEmpty();
  }
  void OpenSample(const QString& id) override { started << "sample " + id; }
  void OpenAiSetup() override { started << "AI setup"; }
  QString NewUntitledProject(QString& why) const override {
    why = untitledWhy;
    return untitled;
  }
  void LoadProject(const QString& folder) override {
    started << "load " + QFileInfo(folder).fileName();
    root = rootOnLoad;
  }
  bool OnHomePage() const override { return onHome; }
  bool DrawingInFront() const override { return drawing; }
  QToolBar* WorkspaceBar() const override { return bar; }
  QLabel* GridLabel() const override { return grid; }
  QTreeWidget* ModelTree() const override { return tree; }
  int DocumentCount() const override { return documents; }

  QDockWidget* Dock(const QString& name) {
    auto* dock = new QDockWidget(name, &host);
    dock->setObjectName(name);
    host.addDockWidget(Qt::LeftDockWidgetArea, dock);
    return dock;
  }
};

QStringList DocksHiddenIn(const QMainWindow& host) {
  QStringList hidden;
  for (QDockWidget* dock : host.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
    if (!dock->isVisibleTo(&host)) hidden << dock->objectName();
  hidden.sort();
  return hidden;
}

class FakeSpecWindow final : public SpecPageContext {
 public:
  FakeSpecWindow() : stack(new CentreStack(&host)), history(new History(&host)) {
    stack->addWidget(new QLabel(QStringLiteral("Home"), stack));
  }

  QMainWindow host;
  CentreStack* stack;
  History* history;
  CentrePage page;
  QStringList said;
  QStringList asked;  // in order: the page shown or left, the builds, the previews

  void SayEngine(const QString& text, bool warning) override { said << (warning ? "! " : "") + text; }
  void SayRefused(const QString& what, const QString& reason) override { said << what + ": " + reason; }
  void NameOnInfoLine(const QString&, const QStringList&) override {}
  CentreStack* Centre() const override { return stack; }
  History* TheHistory() const override { return history; }
  CentrePage& SpecCentrePage() override { return page; }
  void ShowSpecEditor(bool show) override { asked << (show ? "show" : "leave"); }
  void BuildPart(const QString& specPath) override { asked << "build " + specPath; }
  void Assemble(const QString& specPath, bool rig) override {
    asked << QStringLiteral("assemble %1%2").arg(specPath, rig ? QStringLiteral(" with its rig") : QString());
  }
  void RunRig(const QString& specPath, bool local) override {
    asked << QStringLiteral("rig %1%2").arg(specPath, local ? QStringLiteral(" here") : QString());
  }
  void EditedSpecSaved(const QString&, const QString&) override {}
  void PreviewEditedSpec(const QString& path, const QString& text) override {
    asked << "preview " + QFileInfo(path).fileName() + " " + text.trimmed();
  }
};

void WriteSpecText(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray ReadSpecText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

}  // namespace

class HomeFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    Preferences::The()->ClearRecent();
    Preferences::The()->SetRecentCount(4);
  }

  // Without a stack the page is made in the host and filled at once; its tiles start
  // what they name through the context, in a project that is open already.
  void TilesStartThroughTheContext() {
    QTemporaryDir projects;
    const QString recent = projects.filePath(QStringLiteral("bracket.keskproj.json"));
    WriteSpecText(recent, "{}");
    Preferences::The()->NoteRecent(recent);
    FakeHomeWindow fake;
    fake.root = projects.path();
    HomeFamily home(fake);
    QWidget* page = home.BuildStartPage();
    QCOMPARE(page->parentWidget(), &fake.host);
    QVERIFY(home.homeTitle.Made());
    QCOMPARE(home.homeTitle.Made()->text(), QStringLiteral("Home"));
    for (const char* id : {"start.new-part", "start.describe-a-part", "start.new-assembly", "start.open-project"})
      KeskTest::WithHandId<QToolButton>(page, id)->click();
    QCOMPARE(fake.started, (QStringList{"new part", "describe", "joint", "open"}));
  }

  // A recent project's button opens that project file, as File > Recent Projects does;
  // a file that stays closed is said under the button's act with its own reason.
  void ARecentButtonOpensItsProject_data() {
    QTest::addColumn<QString>("openWhy");
    QTest::addColumn<QStringList>("refused");
    QTest::newRow("opened") << QString() << QStringList();
    QTest::newRow("stays closed") << "bracket.keskproj.json is not a project file"
                                  << QStringList{"Opening a recent project: bracket.keskproj.json is not a project file"};
  }

  void ARecentButtonOpensItsProject() {
    QFETCH(QString, openWhy);
    QFETCH(QStringList, refused);
    QTemporaryDir projects;
    for (const char* name : {"plate.keskproj.json", "bracket.keskproj.json"}) {
      const QString path = projects.filePath(QString::fromLatin1(name));
      WriteSpecText(path, "{}");
      Preferences::The()->NoteRecent(path);
    }
    FakeHomeWindow fake;
    fake.root = projects.path();
    fake.openWhy = openWhy;
    HomeFamily home(fake);
    QWidget* page = home.BuildStartPage();
    KeskTest::WithHandId<QPushButton>(page, "start.recent.1")->click();
    QCOMPARE(fake.started, QStringList{"open bracket.keskproj.json"});
    QCOMPARE(fake.refused, refused);
  }

  // Each sample tile opens the sample it shows, as File > Samples does.
  void ASampleTileOpensItsSample() {
    QTemporaryDir install;
    const QString program = install.filePath(QStringLiteral("bin"));
    for (const char* id : {"cnc", "con-rod"}) {
      const Sample* sample = Samples::Find(QString::fromLatin1(id));
      QVERIFY(sample);
      const QString folder = install.filePath(QStringLiteral("Content/Samples/") + sample->id);
      QVERIFY(QDir().mkpath(folder));
      WriteSpecText(QDir(folder).filePath(sample->mainFile), "{}");
      WriteSpecText(QDir(folder).filePath(QStringLiteral("README.md")), "#");
    }
    Samples::Internal::SetProgramFolder(program);
    FakeHomeWindow fake;
    HomeFamily home(fake);
    QWidget* page = home.BuildStartPage();
    Samples::Internal::SetProgramFolder(QString());
    auto* tile = KeskTest::WithHandId<QToolButton>(page, "start.sample-con-rod");
    QVERIFY(tile && tile->isEnabled());
    tile->click();
    KeskTest::WithHandId<QToolButton>(page, "start.sample-cnc")->click();
    QCOMPARE(fake.started, (QStringList{"sample con-rod", "sample cnc"}));
    QCOMPARE(fake.refused, QStringList());
  }

  // The page offers the AI setup until it has been answered, and its button opens the
  // wizard; a setup answered while the page stands is offered no more once Home is back.
  void TheAiSetupIsOfferedUntilAnswered() {
    Preferences::The()->SetAiSetupDone(false);
    FakeHomeWindow fake;
    HomeFamily home(fake);
    QWidget* page = home.BuildStartPage();
    auto* offer = KeskTest::WithHandId<QPushButton>(page, "start.ai-setup");
    QVERIFY(offer);
    QVERIFY(home.aiSetupOffer->isVisibleTo(page));
    offer->click();
    QCOMPARE(fake.started, QStringList{"AI setup"});
    Preferences::The()->SetAiSetupDone(true);
    home.NoteHomeChrome();
    QVERIFY(!home.aiSetupOffer->isVisibleTo(page));
    FakeHomeWindow later;
    HomeFamily again(later);
    QWidget* next = again.BuildStartPage();
    QVERIFY(!again.aiSetupOffer->isVisibleTo(next));
  }

  // In the stack the page keeps its place but is filled only when first reached: the
  // recent list is not made by a refill before, and reaching the title fills it.
  void FilledWhenFirstReached() {
    FakeHomeWindow fake;
    fake.stack = new CentreStack(&fake.host);
    HomeFamily home(fake);
    QWidget* page = home.BuildStartPage();
    QCOMPARE(fake.stack->indexOf(page), 0);
    QVERIFY(!fake.stack->Filled(0));
    home.FillStartRecent();
    QVERIFY(!home.startRecent.Made());
    QCOMPARE(home.homeTitle->text(), QStringLiteral("Home"));
    QVERIFY(fake.stack->Filled(0));
    QVERIFY(home.startRecent.Made());
    QVERIFY(KeskTest::WithHandId<QToolButton>(page, "start.new-part"));
  }

  // With no project open a tile makes an untitled one and loads it; a folder that could
  // not be loaded goes again, and when none could be made the tile does nothing more and
  // says nothing itself.
  void UntitledProjectForATile_data() {
    QTest::addColumn<bool>("made");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<bool>("folderStays");
    QTest::newRow("made and loaded") << true << true << QStringList{"load untitled", "joint"} << QStringList()
                                     << true;
    QTest::newRow("made, not loaded") << true << false << QStringList{"load untitled"} << QStringList() << false;
    QTest::newRow("not made") << false << false << QStringList() << QStringList() << false;
  }

  void UntitledProjectForATile() {
    QFETCH(bool, made);
    QFETCH(bool, loads);
    QFETCH(QStringList, started);
    QFETCH(QStringList, refused);
    QFETCH(bool, folderStays);
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("untitled"));
    FakeHomeWindow fake;
    if (made) {
      QVERIFY(QDir().mkdir(folder));
      fake.untitled = folder;
    } else {
      fake.untitledWhy = QStringLiteral("the disk is full");
    }
    if (loads) fake.rootOnLoad = folder;
    HomeFamily home(fake);
    KeskTest::WithHandId<QToolButton>(home.BuildStartPage(), "start.new-assembly")->click();
    QCOMPARE(fake.started, started);
    QCOMPARE(fake.refused, refused);
    QCOMPARE(QFileInfo(folder).isDir(), folderStays);
  }

  // Home hides the bar, the grid readout and every dock but Assist; the Model Tree and
  // Properties stay while one document is open or the tree has rows. Leaving Home brings
  // back what it hid, and only that.
  void ChromeOnHome_data() {
    QTest::addColumn<int>("documents");
    QTest::addColumn<bool>("treeRows");
    QTest::addColumn<QStringList>("hiddenOnHome");
    QTest::newRow("one document") << 1 << false << QStringList{"MediaDock", "PutAway"};
    QTest::newRow("two, empty tree") << 2 << false
                                     << QStringList{"DetailsDock", "MediaDock", "OutlinerDock", "PutAway"};
    QTest::newRow("two, tree with rows") << 2 << true << QStringList{"MediaDock", "PutAway"};
  }

  void ChromeOnHome() {
    QFETCH(int, documents);
    QFETCH(bool, treeRows);
    QFETCH(QStringList, hiddenOnHome);
    FakeHomeWindow fake;
    for (const char* name : {"OutlinerDock", "DetailsDock", "AssistDock", "MediaDock", "PutAway"}) fake.Dock(name);
    fake.host.findChild<QDockWidget*>(QStringLiteral("PutAway"))->hide();
    fake.documents = documents;
    if (treeRows) new QTreeWidgetItem(fake.tree, QStringList{"Body"});
    HomeFamily home(fake);
    home.NoteHomeChrome();
    QCOMPARE(DocksHiddenIn(fake.host), hiddenOnHome);
    QVERIFY(!fake.bar->isVisibleTo(&fake.host));
    QVERIFY(!fake.grid->isVisibleTo(&fake.host));
    fake.onHome = false;
    home.NoteHomeChrome();
    QCOMPARE(DocksHiddenIn(fake.host), QStringList{"PutAway"});
    QVERIFY(fake.bar->isVisibleTo(&fake.host));
    QVERIFY(fake.grid->isVisibleTo(&fake.host));
    QVERIFY(home.hiddenByHome.isEmpty());
    // A drawing's sheet has no ground grid to read; the bar stays.
    fake.drawing = true;
    home.NoteHomeChrome();
    QVERIFY(fake.bar->isVisibleTo(&fake.host));
    QVERIFY(!fake.grid->isVisibleTo(&fake.host));
  }
};

class SpecPageFamilyTest : public QObject {
  Q_OBJECT

  QTemporaryDir folder;

 private slots:
  // The editor takes its place in the stack; a save there is an act of the history
  // whose Undo and Redo rewrite the file, and settled text is previewed.
  void SaveIsAnActThatUndoRewrites() {
    FakeSpecWindow fake;
    SpecPageFamily spec(fake);
    spec.BuildSpecPage(fake.stack);
    QVERIFY(spec.specEditor);
    QCOMPARE(fake.page.index, 1);
    QCOMPARE(fake.stack->widget(1), spec.specEditor);
    const QString path = folder.filePath(QStringLiteral("plate.json"));
    WriteSpecText(path, "{}\n");
    QString why;
    QVERIFY2(spec.specEditor->Open(path, QString(), why), qPrintable(why));
    spec.specEditor->Type(QStringLiteral("{\"a\": 1}\n"));
    spec.specEditor->SettleNow();
    // The text opened is previewed as it comes in, then each settled edit.
    QCOMPARE(fake.asked, (QStringList{"preview plate.json {}", "preview plate.json {\"a\": 1}"}));
    QVERIFY2(spec.specEditor->Save(why), qPrintable(why));
    QCOMPARE(fake.said, QStringList{"Saved plate.json, 9 bytes"});
    QCOMPARE(fake.history->acts.size(), 1);
    QCOMPARE(fake.history->acts.first().detail, QStringLiteral("plate.json was written from the editor, 9 bytes over 3"));
    QVERIFY(fake.history->Undo());
    QCOMPARE(ReadSpecText(path), QByteArray("{}\n"));
    QCOMPARE(spec.specEditor->origin, QStringLiteral("put back by Undo"));
  }

  // A part spec's save writes the spec alone: the line says that Build Part builds its
  // part, and which STEP it writes, unless the build record beside it says the STEP was
  // built from the very text saved.
  void SavedPartSpecSaysWhatIsBuilt_data() {
    QTest::addColumn<QString>("builtFrom");  // the text the record was built from; empty: no record
    QTest::addColumn<QString>("stepNamed");  // the record's STEP, written beside the spec
    QTest::addColumn<QString>("added");      // what the line says after "Saved ..., N bytes"
    const QString saved = QStringLiteral("{\"name\": \"Bracket\", \"solid\": {\"kind\": \"box\", \"sizeMm\": [120, 40, 8]}}");
    const QString before = QStringLiteral("{\"name\": \"Bracket\", \"solid\": {\"kind\": \"box\", \"sizeMm\": [80, 40, 8]}}");
    QTest::newRow("never built") << QString() << QString()
                                 << ". The save builds nothing: Build Part builds the part from it.";
    QTest::newRow("built before the edit")
        << before << "Bracket.step"
        << ". The save builds nothing: Build Part builds Bracket.step from it.";
    QTest::newRow("built from this very text") << saved << "Bracket.step" << "";
    QTest::newRow("the record's STEP outside the folder")
        << before << "../Bracket.step" << ". The save builds nothing: Build Part builds the part from it.";
  }
  void SavedPartSpecSaysWhatIsBuilt() {
    QFETCH(QString, builtFrom);
    QFETCH(QString, stepNamed);
    QFETCH(QString, added);
    QTemporaryDir here;
    const QDir part(here.filePath(QStringLiteral("part")));
    QVERIFY(QDir().mkpath(part.path()));
    const QString path = part.filePath(QStringLiteral("Bracket.cadspec.json"));
    const QString saved = QStringLiteral("{\"name\": \"Bracket\", \"solid\": {\"kind\": \"box\", \"sizeMm\": [120, 40, 8]}}");
    WriteSpecText(path, "{\"name\": \"Bracket\", \"solid\": {\"kind\": \"box\", \"sizeMm\": [80, 40, 8]}}\n");
    if (!builtFrom.isEmpty()) {
      const QByteArray compact =
          QJsonDocument(QJsonDocument::fromJson(builtFrom.toUtf8()).object()).toJson(QJsonDocument::Compact);
      const QJsonObject record{
          {"name", "Bracket"},
          {"specSha256", QString::fromLatin1(QCryptographicHash::hash(compact, QCryptographicHash::Sha256).toHex())},
          {"step", QJsonObject{{"path", stepNamed}, {"sha256", "0"}}}};
      WriteSpecText(part.filePath(QStringLiteral("Bracket.cadbuild.json")), QJsonDocument(record).toJson());
      WriteSpecText(part.filePath(stepNamed), "ISO-10303-21;\n");
    }
    FakeSpecWindow fake;
    SpecPageFamily spec(fake);
    spec.BuildSpecPage(fake.stack);
    QString why;
    QVERIFY2(spec.specEditor->Open(path, QString(), why), qPrintable(why));
    spec.specEditor->Type(saved);
    QVERIFY2(spec.specEditor->Save(why), qPrintable(why));
    QCOMPARE(fake.said, QStringList{QStringLiteral("Saved Bracket.cadspec.json, %1 bytes%2")
                                        .arg(QString::number(saved.toUtf8().size()), added)});
    // The save builds nothing: that is Build Part's.
    QVERIFY(!fake.asked.join(' ').contains(QStringLiteral("build ")));
  }

  // The page is left before whatever the run does: a part is built, an assembly is
  // assembled and a rig is run, as the Assembly and Motion menus run them. The verb is
  // matched exactly; any other verb builds.
  void RunLeavesThePageFirst_data() {
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("build") << "cad build" << QStringList{"leave", "build /p/a.json"} << QStringList();
    QTest::newRow("assemble") << "cad assemble" << QStringList{"leave", "assemble /p/a.json"} << QStringList();
    QTest::newRow("rig") << "simulate" << QStringList{"leave", "rig /p/a.json"} << QStringList();
    QTest::newRow("no verb") << "" << QStringList{"leave", "build /p/a.json"} << QStringList();
    QTest::newRow("verb in capitals") << "Simulate" << QStringList{"leave", "build /p/a.json"} << QStringList();
  }

  void RunLeavesThePageFirst() {
    QFETCH(QString, verb);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, said);
    FakeSpecWindow fake;
    SpecPageFamily spec(fake);
    spec.SpecRunAsked(QStringLiteral("/p/a.json"), verb);
    QCOMPARE(fake.asked, asked);
    QCOMPARE(fake.said, said);
  }
};

KESK_TEST(HomeFamilyTest)
KESK_TEST(SpecPageFamilyTest)
#include "HomeFamilyTest.moc"
