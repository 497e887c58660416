#include "DocumentsTestKit.h"
#include "KeskTest.h"
#include "SketchTestKit.h"

#include "commands/Feedback.h"
#include "forms/ExtrudeDialog.h"
#include "engine/EngineInternal.h"
#include "studies/StudyPanel.h"
#include "viewport/ViewportWidget.h"
#include "engine/EngineSession.h"
#include "window/CentreStack.h"
#include "window/assistant/GuideContext.h"
#include "window/assistant/GuideFamily.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "commands/ToolRow.h"
#include "window/workbenches/StudyFamily.h"
#include "window/PartOnSession.h"
#include "window/modelling/BodiesFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/part/TasksFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

using KeskTest::HandIdOf;

QPushButton* GuideButtonWithId(MainWindow& w, const QString& id) {
  for (QPushButton* button : w.guide().guideStrip->findChildren<QPushButton*>())
    if (HandIdOf(button) == id) return button;
  return nullptr;
}

// What the guide reads of a window, set by the test: a plain main window with a centre
// stack whose first page is a bare viewport, the part in hand with a session or none,
// the study's readiness, the task form's title; and what the guide asked of it.
class GuideFakeWindow : public GuideContext {
 public:
  GuideFakeWindow() {
    centre = new CentreStack(&host);
    viewport = new ViewportWidget(centre);
    centre->addWidget(viewport);
    hint = new QLabel(&host);
  }
  QMainWindow& Host() override { return host; }
  void SayEngine(const QString& text, bool) override { said << text; }
  ViewportWidget* Viewport() const override { return viewport; }
  CentreStack* Centre() const override { return centre; }
  EngineSession* Session() const override { return session.get(); }
  PartOnSession& PartInHand() override { return partInHand; }
  QString ProjectRoot() const override { return projectRoot; }
  QString CurrentWorkspace() const override { return workspace; }
  ToolbarFamily& toolbar() override { qFatal("the guide's menus are not built on this window"); }
  void SetWorkspace(const QString& name) override { workspace = name; }
  bool OnHomePage() const override { return onHome; }
  QStringList StudyStepsSaid() const override { return {}; }
  bool StudyReportReady() const override { return reportReady; }
  bool ReportWritten() const override { return reportWritten; }
  void ForgetReportWritten() override { reportWritten = false; }
  QString TaskTitle() const override { return taskTitle; }
  bool SolidOnTrial() const override { return solidOnTrial; }
  QString KeptSketchName() const override { return QString(); }
  QLabel* NextStepHint() const override { return hint; }
  bool HomeProjectOpen(const QString& what) override {
    asked << what;
    return homeOpens;
  }
  bool FolderIsASample(const QString& folder) const override { return !folder.isEmpty() && samples.contains(folder); }
  QString NewUntitledProject(QString& why) const override {
    if (untitled.isEmpty()) why = QStringLiteral("The projects folder could not be made.");
    return untitled;
  }
  void LoadProject(const QString& folder) override {
    loaded << folder;
    if (loadOpens) projectRoot = folder;
  }
  void SayRefused(const QString& what, const QString& reason) override { said << what + QStringLiteral(": ") + reason; }
  QString NextPartName() const override { return QStringLiteral("Part1"); }
  bool PartTabOpen(const QString& name) const override { return partTabs.contains(name); }
  void OpenEmptySession(const QString& folder, const QString& name) override {
    opened << folder + QStringLiteral("/") + name;
    partInHand.name = name;
    partInHand.folder = landsIn.isEmpty() ? folder : landsIn;
  }
  QMenu* MenuNamed(const QString&) const override { return nullptr; }
  QString EscapeNearest() override { return {}; }
  SystemInfoFamily& systemInfo() override { qFatal("the guide's menus are not built on this window"); }

  QMainWindow host;
  CentreStack* centre = nullptr;
  ViewportWidget* viewport = nullptr;
  QLabel* hint = nullptr;
  std::unique_ptr<EngineSession> session;
  PartOnSession partInHand;
  QString projectRoot;
  QString workspace = QStringLiteral("Assist");
  QString taskTitle;
  bool solidOnTrial = false;
  QString landsIn;  // where an opened part lands when not in the folder asked
  bool onHome = false;
  bool reportReady = false;
  bool reportWritten = false;
  bool homeOpens = true;
  QStringList samples;  // the folders that are samples
  QString untitled;     // the folder a new untitled project gets
  bool loadOpens = true;
  QStringList loaded;
  QStringList said;
  QStringList asked;
  QStringList opened;
  QStringList partTabs;  // the parts a tab holds
};

// The tab of the part of that name brought in front; a tab that holds no part (a scan)
// for none.
void GuideFront(GuideFakeWindow& window, const QString& part) {
  window.partInHand = PartOnSession();
  window.partInHand.name = part;
  if (part.isEmpty())
    window.session.reset();
  else if (!window.session)
    window.session = std::make_unique<EngineSession>(nullptr);
}

}  // namespace

class MainWindowGuideTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    LayoutStore().remove(QStringLiteral("Guide"));
    LayoutStore().sync();
  }

  // The strip never shows by itself; Getting Started makes an empty part, whose Model
  // step is the one to do now and says how, and the strip follows the centre page.
  void GettingStartedShowsTheStripOnTheViewportOnly() {
    QTemporaryDir dir;
    MainWindow w;
    QVERIFY(w.guide().guideStrip);
    QVERIFY(w.guide().guideStrip->isHidden());
    QVERIFY(w.guide().GuideStripSaid().isEmpty());
    w.projectRoot = dir.path();
    w.study().reportWritten = true;
    w.guide().FirstPartGuided();
    QVERIFY(!w.study().reportWritten);
    QVERIFY(!w.partInHand.name.isEmpty());
    w.pages().ShowViewportPage();
    w.guide().NoteGuide();
    QVERIFY(!w.guide().guideStrip->isHidden());
    QCOMPARE(w.guide().GuideStripSaid(),
             (QStringList{"now\t1  Part", "to do\t2  Study", "to do\t3  Report",
                          "line\tPart: Create Sketch on XY, draw a closed profile, then Extrude it"}));
    QCOMPARE(w.guide().guideSteps[0]->toolTip(), QStringLiteral("now"));
    QCOMPARE(w.guide().guideSteps[0]->styleSheet(),
             QStringLiteral("color: #0070e0; font-weight: 600; background: transparent; border: 0;"));
    // Once the part holds a solid, the strip goes on to the study and says how.
    w.partInHand.spec = QJsonObject{{"name", w.partInHand.name},
                                    {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};
    w.guide().NoteGuide();
    QCOMPARE(w.guide().GuideStripSaid(),
             (QStringList{"done\t1  Part", "now\t2  Study", "to do\t3  Report",
                          "line\tStudy: in Simulation, pick a face for Fixed and one for Force, then Solve"}));

    // The line follows what the viewport waits for, on the strip and in the status bar.
    w.viewport->ArmPlacement(QStringLiteral("box"), 10.0f);
    QTRY_COMPARE(w.guide().GuideStripSaid().value(3), QStringLiteral("line\tClick to place   Esc: cancel"));
    QCOMPARE(w.voice().nextStepHint->text(), QStringLiteral("Click to place   Esc: cancel"));
    QVERIFY(!w.voice().nextStepHint->isHidden());

    // The start page hides the strip and silences the hint, whatever the viewport waits for.
    w.pages().ShowStartPage(true);
    w.guide().NoteGuide();
    QVERIFY(w.guide().guideStrip->isHidden());
    QVERIFY(w.voice().nextStepHint->isHidden());
    QCOMPARE(w.guide().NextStepSaid(), QString());
  }

  // In the Strength workspace the line follows the stress panel's steps, the first one
  // still to be done deciding; elsewhere the panel's steps are not read.
  void TheStudyStepFollowsTheStressPanel() {
    QTemporaryDir dir;
    const QString part = QDir(dir.path()).filePath(QStringLiteral("plate.step"));
    QFile file(part);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ISO-10303-21; a box of 20 x 10 x 5 mm\n");
    file.close();
    MainWindow w;
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
    w.pages().ShowViewportPage();
    QCOMPARE(w.guide().GuideFacts().studySteps, w.study().studyPanel->StepsSaid());
    QCOMPARE(w.guide().NextStepSaid(), QStringLiteral("Simulation: no solid in the part"));
    w.study().studyPanel->SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(w.study().studyPanel->Measured(), 60000);
    QCOMPARE(w.guide().GuideFacts().studySteps, w.study().studyPanel->StepsSaid());
    QCOMPARE(w.guide().NextStepSaid(), QStringLiteral("Material: choose a material"));
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Model"));
    QVERIFY(w.guide().GuideFacts().studySteps.isEmpty());
  }

  // A pick answers with the line as the pick finds the window, not as the guide's last
  // tick found it: the part that came between is the study's, so the first pick on it
  // no longer says the study has none.
  void APickSaysTheLineAsItNowStands() {
    QTemporaryDir dir;
    const QString part = QDir(dir.path()).filePath(QStringLiteral("plate.step"));
    QFile file(part);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ISO-10303-21; a box of 20 x 10 x 5 mm\n");
    file.close();
    MainWindow w;
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
    w.pages().ShowViewportPage();
    // No tick comes: only the pick may bring the line up to date.
    w.guide().guideTimer->stop();
    w.guide().NoteGuide();
    QCOMPARE(w.voice().nextStepHint->text(), QStringLiteral("Simulation: no solid in the part"));
    w.study().studyPanel->SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(w.study().studyPanel->Measured(), 60000);
    QCOMPARE(w.voice().nextStepHint->text(), QStringLiteral("Simulation: no solid in the part"));
    emit w.viewport->FacePicked(3, 0);
    QTRY_COMPARE(w.voice().nextStepHint->text(), QStringLiteral("Material: choose a material"));
  }

  // The part Getting Started makes goes into the open project, a saved one with work in
  // it too, which stays open with its file: the window says so, on the status line and in
  // the message log, and asks nothing.
  void GettingStartedSaysWhereItsPartWent_data() {
    QTest::addColumn<bool>("withWork");
    QTest::addColumn<QString>("part");
    QTest::newRow("an empty project") << false << "Part1";
    QTest::newRow("a saved project with a part") << true << "Part2";
  }
  void GettingStartedSaysWhereItsPartWent() {
    QFETCH(bool, withWork);
    QFETCH(QString, part);
    QTemporaryDir dir;
    const QString bench = QDir(dir.path()).filePath(QStringLiteral("bench"));
    QVERIFY(QDir().mkpath(bench));
    MainWindow w;
    QString file;
    if (withWork) {
      w.projectLife().LoadProject(bench);
      QCOMPARE(w.projectRoot, bench);
      const QString stl = QDir(bench).filePath("Part1.stl");
      QFile mesh(stl);
      QVERIFY(mesh.open(QIODevice::WriteOnly));
      mesh.write("solid p\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n"
                 "endfacet\nendsolid p\n");
      mesh.close();
      w.project().RememberProduced("Part1", "part", stl, "", "", "", "part export", "", "", "");
      file = QDir(bench).filePath("bench.keskproj.json");
      QString why;
      QVERIFY2(w.projectLife().SaveProjectAs(file, why), qPrintable(why));
      QVERIFY(!w.project().unsaved);
    } else {
      w.projectRoot = bench;
    }
    bool asked = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &poll, [&asked] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        asked = true;
        box->button(QMessageBox::Cancel)->click();
      }
    });
    poll.start(10);
    w.guide().FirstPartGuided();
    QVERIFY(!asked);
    const QString said = QStringLiteral(
                             "Getting Started opened the empty part %1 in the project bench; a save keeps it once it "
                             "holds a sketch or a body")
                             .arg(part);
    QCOMPARE(w.projectRoot, bench);
    QCOMPARE(w.project().workingSet.path, file);
    QCOMPARE(w.partInHand.name, part);
    QCOMPARE(w.partInHand.folder, bench);
    QCOMPARE(w.lastMessage, said);
    QCOMPARE(w.voice().personText, said);
    QCOMPARE(Feedback::For(&w)->entries.back().text, said);
    QCOMPARE(Feedback::For(&w)->entries.back().level, Feedback::Info);
  }

  // The empty part Getting Started opens has nothing to write: leaving the window asks
  // nothing about it, and says no count that is not so.
  void GettingStartedLeavesNothingToAskAbout() {
    QTemporaryDir dir;
    MainWindow w;
    w.projectRoot = dir.path();
    w.guide().FirstPartGuided();
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    QString asked;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &poll, [&asked] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        asked = box->informativeText();
        box->button(QMessageBox::Cancel)->click();
      }
    });
    poll.start(10);
    QVERIFY(w.projectLife().KeepWorkFirst({}));
    QCOMPARE(asked, QString());
  }

  // Beside a project's own unsaved work, the empty part Getting Started opens is no work of
  // its own: its tab is not marked and the question counts only what a save writes.
  void GettingStartedsEmptyPartIsNotCountedBesideOtherWork() {
    QTemporaryDir dir;
    const QString bench = QDir(dir.path()).filePath(QStringLiteral("bench"));
    QVERIFY(QDir().mkpath(bench));
    MainWindow w;
    w.projectLife().LoadProject(bench);
    const QString stl = QDir(bench).filePath("Part1.stl");
    QFile mesh(stl);
    QVERIFY(mesh.open(QIODevice::WriteOnly));
    mesh.write("solid p\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n"
               "endfacet\nendsolid p\n");
    mesh.close();
    w.project().RememberProduced("Part1", "part", stl, "", "", "", "part export", "", "", "");
    QString why;
    QVERIFY2(w.projectLife().SaveProjectAs(QDir(bench).filePath("bench.keskproj.json"), why), qPrintable(why));
    // Work of the project's own that no save holds yet.
    const QString copy = QDir(bench).filePath("Part3.stl");
    QVERIFY(QFile::copy(stl, copy));
    w.project().RememberProduced("Part3", "part", copy, "", "", "", "part export", "", "", "");
    QVERIFY(w.project().unsaved);
    w.guide().FirstPartGuided();
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 120000);
    QCOMPARE(w.partInHand.name, QStringLiteral("Part2"));
    w.docs().NoteDocumentState();
    QVERIFY(!w.docs().documentTabs->Unsaved(w.docs().CurrentDocument()));
    QCOMPARE(w.projectLife().ItemKindsHeld(), (QStringList{"part", "part"}));
    QString asked;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &poll, [&asked] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        asked = box->informativeText();
        box->button(QMessageBox::Cancel)->click();
      }
    });
    poll.start(10);
    w.projectLife().KeepWorkFirst({});
    QVERIFY2(asked.startsWith(QStringLiteral("2 parts in this project")), qPrintable(asked));
  }

  void CloseAndHideForGood() {
    QTemporaryDir dir;
    {
      MainWindow w;
      w.projectRoot = dir.path();
      w.guide().FirstPartGuided();
      w.pages().ShowViewportPage();
      w.guide().NoteGuide();
      QVERIFY(!w.guide().guideStrip->isHidden());
      GuideButtonWithId(w, QStringLiteral("guide.close"))->click();
      QVERIFY(w.guide().guideStrip->isHidden());
      QVERIFY(!LayoutStore().contains(QStringLiteral("Guide/hidden")));

      w.guide().guideWanted = true;
      w.guide().NoteGuide();
      QVERIFY(!w.guide().guideStrip->isHidden());
      GuideButtonWithId(w, QStringLiteral("guide.hide-for-good"))->click();
      QVERIFY(w.guide().guideStrip->isHidden());
      QCOMPARE(LayoutStore().value(QStringLiteral("Guide/hidden")).toBool(), true);
    }
    // A later window remembers; only Getting Started brings the strip back.
    MainWindow later;
    QVERIFY(later.guide().guideHiddenForGood);
    later.projectRoot = dir.path();
    later.pages().ShowViewportPage();
    later.guide().guideWanted = true;
    later.guide().NoteGuide();
    QVERIFY(later.guide().guideStrip->isHidden());
    later.guide().FirstPartGuided();
    later.pages().ShowViewportPage();
    later.guide().NoteGuide();
    QVERIFY(!later.guide().guideStrip->isHidden());
    QVERIFY(!LayoutStore().contains(QStringLiteral("Guide/hidden")));
  }

  void HelpMenuEntriesBeforeAbout() {
    MainWindow w;
    QMenu* help = w.readouts().MenuNamed(QStringLiteral("Help"));
    QVERIFY(help);
    QVERIFY(help->toolTipsVisible());
    QStringList ids;
    for (QAction* entry : help->actions()) ids << HandIdOf(entry);
    const int about = ids.indexOf(QStringLiteral("help.about"));
    QVERIFY(about >= 4);
    QCOMPARE(ids.mid(about - 4, 5),
             (QStringList{"help.getting-started", "help.release-notes", "help.report-a-problem",
                          "help.save-system-info", "help.about"}));
    const QList<QAction*> entries = help->actions();
    QCOMPARE(entries.at(about - 4)->toolTip(),
             QStringLiteral("A new part with the Part, Study and Report steps marked"));
    QCOMPARE(entries.at(about - 1)->text(), QStringLiteral("Save System Info..."));
    QCOMPARE(entries.at(about - 1)->toolTip(),
             QStringLiteral("Version, system, GPU and engines as a text file. No project content, no keys"));
  }
};

// The guide on a window of its own: the strip's steps and line and the status bar's hint
// follow what the window says of itself, without the main window behind them.
class GuideFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    LayoutStore().remove(QStringLiteral("Guide"));
    LayoutStore().sync();
  }

  // Each step is done, now or to do by the part in hand and the study's report, and the
  // line names the first step to do unless the window waits for something of its own.
  void StepsFollowThePartAndTheStudy_data() {
    QTest::addColumn<bool>("session");
    QTest::addColumn<bool>("solid");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("task");
    QTest::addColumn<QStringList>("strip");
    QTest::addColumn<QString>("hint");
    const QString model = QStringLiteral("line\tPart: Create Sketch on XY, draw a closed profile, then Extrude it");
    QTest::newRow("no part session") << false << true << false << false << ""
                                     << QStringList{"now\t1  Part", "to do\t2  Study", "to do\t3  Report", model}
                                     << "";
    QTest::newRow("an empty part") << true << false << false << false << ""
                                   << QStringList{"now\t1  Part", "to do\t2  Study", "to do\t3  Report", model}
                                   << "";
    QTest::newRow("a modelled part")
        << true << true << false << false << ""
        << QStringList{"done\t1  Part", "now\t2  Study", "to do\t3  Report",
                       "line\tStudy: in Simulation, pick a face for Fixed and one for Force, then Solve"}
        << "";
    QTest::newRow("a study to report")
        << true << true << true << false << ""
        << QStringList{"done\t1  Part", "done\t2  Study", "now\t3  Report",
                       "line\tReport: press Report in Simulation to write the study report"}
        << "";
    QTest::newRow("all done") << true << true << true << true << ""
                              << QStringList{"done\t1  Part", "done\t2  Study", "done\t3  Report",
                                             "line\tDone: the part is modelled, studied and reported"}
                              << "";
    QTest::newRow("a task form open")
        << true << true << false << false << "Fillet"
        << QStringList{"done\t1  Part", "now\t2  Study", "to do\t3  Report", "line\tFillet   Enter: OK   Esc: cancel"}
        << "Fillet   Enter: OK   Esc: cancel";
  }
  void StepsFollowThePartAndTheStudy() {
    QFETCH(bool, session);
    QFETCH(bool, solid);
    QFETCH(bool, ready);
    QFETCH(bool, written);
    QFETCH(QString, task);
    QFETCH(QStringList, strip);
    QFETCH(QString, hint);
    GuideFakeWindow window;
    if (session) window.session = std::make_unique<EngineSession>(nullptr);
    window.partInHand.name = QStringLiteral("bracket");
    window.partInHand.spec = QJsonObject{
        {"name", "bracket"},
        {"solid", solid ? QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}} : QJsonObject()}};
    window.reportReady = ready;
    window.reportWritten = written;
    window.taskTitle = task;
    GuideFamily guide(window);
    auto* column = new QVBoxLayout(new QWidget(&window.host));
    guide.BuildGuideStrip(column);
    guide.guideWanted = true;
    guide.NoteGuide();
    QCOMPARE(guide.GuideStripSaid(), strip);
    QCOMPARE(window.hint->text(), hint);
    QCOMPARE(window.hint->isHidden(), hint.isEmpty());
  }

  // A part studied and reported stays so in the strip: in another workspace, whose own
  // study of it is not solved, and on coming back to it from a tab that holds no part (a
  // scan), over which the strip of the part does not stand.
  void TheStepsDoneStayDone() {
    GuideFakeWindow window;
    window.session = std::make_unique<EngineSession>(nullptr);
    window.partInHand.name = QStringLiteral("bracket");
    window.partInHand.spec =
        QJsonObject{{"name", "bracket"}, {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};
    window.reportReady = true;
    window.reportWritten = true;
    GuideFamily guide(window);
    auto* column = new QVBoxLayout(new QWidget(&window.host));
    guide.BuildGuideStrip(column);
    guide.guideWanted = true;
    guide.NoteGuide();
    const QStringList done{"done\t1  Part", "done\t2  Study", "done\t3  Report",
                           "line\tDone: the part is modelled, studied and reported"};
    QCOMPARE(guide.GuideStripSaid(), done);
    window.workspace = QStringLiteral("Thermal");
    window.reportReady = false;
    guide.NoteGuide();
    QCOMPARE(guide.GuideStripSaid(), done);
    const PartOnSession bracket = window.partInHand;
    window.session.reset();
    window.partInHand = PartOnSession();
    guide.NoteGuide();
    QCOMPARE(guide.GuideStripSaid(), QStringList());
    window.session = std::make_unique<EngineSession>(nullptr);
    window.partInHand = bracket;
    window.reportReady = true;
    guide.NoteGuide();
    QCOMPARE(guide.GuideStripSaid(), done);
  }

  // The strip of Getting Started belongs to the part it opened: it shows only while that
  // part's tab is in front, and goes for good with that tab, over whatever tab is then in
  // front (a scan, another part).
  void TheStripGoesWithItsPart_data() {
    QTest::addColumn<QString>("front");  // the part in front once the tour's part is left
    QTest::newRow("a scan in front") << QString();
    QTest::newRow("another part in front") << QStringLiteral("Part2");
  }
  void TheStripGoesWithItsPart() {
    QFETCH(QString, front);
    GuideFakeWindow window;
    window.projectRoot = QStringLiteral("/srv/al/bench");
    GuideFamily guide(window);
    auto* column = new QVBoxLayout(new QWidget(&window.host));
    guide.BuildGuideStrip(column);
    guide.FirstPartGuided();
    QCOMPARE(window.partInHand.name, QStringLiteral("Part1"));
    window.session = std::make_unique<EngineSession>(nullptr);
    // The tab comes after the part is asked for: until then the tour waits for it.
    guide.NoteGuide();
    QVERIFY(!guide.guideStrip->isHidden());
    window.partTabs << QStringLiteral("Part1");
    guide.NoteGuide();
    QVERIFY(!guide.guideStrip->isHidden());

    if (!front.isEmpty()) window.partTabs << front;
    GuideFront(window, front);
    guide.NoteGuide();
    QVERIFY(guide.guideStrip->isHidden());
    GuideFront(window, QStringLiteral("Part1"));
    guide.NoteGuide();
    QVERIFY(!guide.guideStrip->isHidden());

    // Its tab closed, the other tab comes in front and the strip stays away.
    window.partTabs.removeAll(QStringLiteral("Part1"));
    GuideFront(window, front);
    guide.NoteGuide();
    QVERIFY(guide.guideStrip->isHidden());
    QVERIFY(!guide.guideWanted);
    QVERIFY(guide.GuideStripSaid().isEmpty());
    guide.NoteGuide();
    QVERIFY(guide.guideStrip->isHidden());
  }

  // Beside a narrow view the strip's line goes on to a second line, never cut.
  void TheLineReadsWholeInANarrowStrip() {
    GuideFakeWindow window;
    GuideFamily guide(window);
    QWidget holder;
    auto* column = new QVBoxLayout(&holder);
    guide.BuildGuideStrip(column);
    // The view under the strip takes whatever height the strip leaves.
    column->addStretch(1);
    guide.guideWanted = true;
    guide.NoteGuide();
    holder.resize(560, 300);
    holder.show();
    QLabel* line = guide.guideLine;
    QTRY_VERIFY(line->width() > 0);
    const QRect needed = line->fontMetrics().boundingRect(QRect(0, 0, line->contentsRect().width(), 1000),
                                                          Qt::TextWordWrap, line->text());
    QVERIFY2(needed.height() > line->fontMetrics().height(), "the line fits on one line at this width");
    QVERIFY2(line->contentsRect().height() >= needed.height(),
             qPrintable(QString("the line needs %1 and has %2").arg(needed.height()).arg(line->contentsRect().height())));
  }

  // The strip shows only while it is wanted, not hidden for good, and the viewport is the
  // centre page; the home page also silences the hint, whatever waits.
  void TheStripShowsOnTheViewportOnly() {
    GuideFakeWindow window;
    GuideFamily guide(window);
    auto* column = new QVBoxLayout(new QWidget(&window.host));
    guide.BuildGuideStrip(column);
    guide.NoteGuide();
    QVERIFY(guide.guideStrip->isHidden());  // never by itself
    guide.guideWanted = true;
    guide.NoteGuide();
    QVERIFY(!guide.guideStrip->isHidden());

    auto* other = new QWidget(window.centre);
    window.centre->addWidget(other);
    window.centre->setCurrentWidget(other);
    guide.NoteGuide();
    QVERIFY(guide.guideStrip->isHidden());
    QVERIFY(guide.GuideStripSaid().isEmpty());

    window.centre->setCurrentWidget(window.viewport);
    window.taskTitle = QStringLiteral("Fillet");
    guide.NoteGuide();
    QVERIFY(!guide.guideStrip->isHidden());
    QVERIFY(!window.hint->isHidden());
    window.onHome = true;
    guide.NoteGuide();
    QVERIFY(guide.guideStrip->isHidden());
    QVERIFY(window.hint->isHidden());
    QCOMPARE(guide.NextStepSaid(), QString());

    window.onHome = false;
    guide.guideHiddenForGood = true;
    guide.NoteGuide();
    QVERIFY(guide.guideStrip->isHidden());
  }

  // Getting Started opens a new empty part in the home project, says where it went when
  // it went there, begins the report afresh in the Model workspace and brings the strip
  // back; without a home project it does nothing.
  void GettingStartedOnTheHomeProject() {
    GuideFakeWindow window;
    window.projectRoot = QStringLiteral("/srv/al/bench");
    window.reportWritten = true;
    GuideFamily guide(window);
    guide.guideHiddenForGood = true;
    window.homeOpens = false;
    guide.FirstPartGuided();
    QCOMPARE(window.asked, QStringList{"Getting Started"});
    QVERIFY(window.opened.isEmpty());
    QCOMPARE(window.workspace, QStringLiteral("Assist"));
    QVERIFY(window.reportWritten);
    QVERIFY(!guide.guideWanted);

    window.homeOpens = true;
    guide.FirstPartGuided();
    QCOMPARE(window.opened, QStringList{"/srv/al/bench/Part1"});
    QCOMPARE(window.said, QStringList{"Getting Started opened the empty part Part1 in the project bench; a "
                                      "save keeps it once it holds a sketch or a body"});
    QCOMPARE(window.workspace, QStringLiteral("Model"));
    QVERIFY(!window.reportWritten);
    QVERIFY(guide.guideWanted);
    QVERIFY(!guide.guideHiddenForGood);

    // A part that did not land in the project is not said to have.
    window.said.clear();
    window.landsIn = QStringLiteral("/srv/al/elsewhere");
    guide.FirstPartGuided();
    QCOMPARE(window.opened.size(), 2);
    QVERIFY(window.said.isEmpty());
  }

  // Getting Started never adds to a sample: with one open it starts in a new project of
  // the person's and says what became of the sample, and when that cannot be had it
  // starts nowhere. A project of the person's keeps its work and is given the empty part
  // beside it, the project named.
  void GettingStartedLeavesASampleAlone_data() {
    QTest::addColumn<bool>("sample");
    QTest::addColumn<QString>("untitled");
    QTest::addColumn<bool>("loadOpens");
    QTest::addColumn<QStringList>("loaded");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("said");
    const QString untitled = "/home/al/Kesk Projects/Untitled";
    QTest::newRow("sample, a new project")
        << true << untitled << true << QStringList{untitled} << QStringList{untitled + "/Part1"}
        << QStringList{"Getting Started closed the sample con-rod, which nothing is added to, and opened the empty "
                       "part Part1 in the new project Untitled; a save keeps the part once it holds a sketch or a "
                       "body"};
    QTest::newRow("sample, no folder for one")
        << true << "" << true << QStringList{} << QStringList{}
        << QStringList{"Getting Started: The projects folder could not be made."};
    QTest::newRow("sample, the new one not opened")
        << true << untitled << false << QStringList{untitled} << QStringList{} << QStringList{};
    QTest::newRow("project with work, the part beside it")
        << false << untitled << true << QStringList{}
        << QStringList{"/home/al/Kesk Projects/Side bracket/Part1"}
        << QStringList{"Getting Started opened the empty part Part1 in the project Side bracket; a save keeps it "
                       "once it holds a sketch or a body"};
  }
  void GettingStartedLeavesASampleAlone() {
    QFETCH(bool, sample);
    QFETCH(QString, untitled);
    QFETCH(bool, loadOpens);
    QFETCH(QStringList, loaded);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, said);
    GuideFakeWindow window;
    if (sample) {
      window.projectRoot = QStringLiteral("/opt/kesk/Content/Samples/con-rod");
      window.samples << window.projectRoot;
    } else {
      window.projectRoot = QStringLiteral("/home/al/Kesk Projects/Side bracket");
      window.partInHand.name = QStringLiteral("bracket");
      window.partInHand.folder = window.projectRoot;
    }
    window.untitled = untitled;
    window.loadOpens = loadOpens;
    GuideFamily guide(window);
    guide.FirstPartGuided();
    QCOMPARE(window.asked, sample ? QStringList{} : QStringList{"Getting Started"});
    QCOMPARE(window.loaded, loaded);
    QCOMPARE(window.opened, opened);
    QCOMPARE(window.said, said);
    QCOMPARE(guide.guideWanted, !opened.isEmpty());
  }

  // The tour is of the project it was started in: once another project is open the strip
  // goes, and does not come back with the first one.
  void TheStripStaysWithItsProject() {
    GuideFakeWindow window;
    window.projectRoot = QStringLiteral("/home/al/Kesk Projects/Untitled");
    GuideFamily guide(window);
    auto* column = new QVBoxLayout(new QWidget(&window.host));
    guide.BuildGuideStrip(column);
    guide.guideTimer->stop();
    guide.FirstPartGuided();
    QVERIFY(!guide.guideStrip->isHidden());
    window.projectRoot = QStringLiteral("/home/al/Kesk Projects/Untitled/");
    guide.NoteGuide();
    QVERIFY(!guide.guideStrip->isHidden());
    window.projectRoot = QStringLiteral("/opt/kesk/Content/Samples/con-rod");
    window.partInHand.spec = QJsonObject{{"solid", QJsonObject{{"kind", "box"}}}};
    guide.NoteGuide();
    QVERIFY(guide.guideStrip->isHidden());
    QVERIFY(guide.GuideStripSaid().isEmpty());
    QVERIFY(!guide.guideWanted);
    window.projectRoot = QStringLiteral("/home/al/Kesk Projects/Untitled");
    guide.NoteGuide();
    QVERIFY(guide.guideStrip->isHidden());
  }
};

KESK_TEST(MainWindowGuideTest)

// The guide of a window on screen, whose viewport draws the part being made.
class MainWindowGuideShownTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    LayoutStore().remove(QStringLiteral("Guide"));
    LayoutStore().sync();
  }

  // A rectangle's first corner clicked, the hint asks for the next point until the
  // rectangle lands or Escape takes the stroke back, as it does for a dragged stroke.
  // The empty part Getting Started opens stays unmarked once its session has answered
  // with the part as empty as it came (a load counts a step of its history), and is
  // marked as soon as the person puts a body in it.
  void GettingStartedsEmptyPartIsUnmarkedUntilItChanges() {
    DocumentsTestKit::UseShippedSamples();
    QTemporaryDir dir;
    MainWindow w;
    w.nobodyHere = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.projectRoot = dir.path();
    w.guide().FirstPartGuided();
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 120000);
    const QString name = w.partInHand.name;
    QVERIFY(!name.isEmpty());
    w.handChain().AskPartLoad(QJsonObject{{"name", name}});
    QTRY_VERIFY_WITH_TIMEOUT(w.partInHand.historyAt == 1 && !w.partInHand.spec.isEmpty(), 120000);
    const int tab = w.docs().CurrentDocument();
    QVERIFY(!w.docs().documentTabs->Unsaved(tab));
    QVERIFY(!DocumentsFamily::DocumentUnsaved(*w.docs().DocumentInFront(), w.partInHand));
    QVERIFY(!w.isWindowModified());
    QString why;
    QVERIFY2(w.bodies().PlaceBody(
                 QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{80, 40, 8}}, {"atMm", QJsonArray{0, 0, 0}}}, why),
             qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().documentTabs->Unsaved(tab), 120000);
    QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w), 120000);
    QVERIFY(w.docs().documentTabs->Unsaved(tab));
    QVERIFY(w.isWindowModified());
  }

  // A first answer of an empty part's session leaves the part unedited only when it says
  // the part holds nothing: one that says nothing of what it holds, or holds a body, a
  // feature or more spec than its name, is an edit.
  void AnEmptyAnswerIsOnlyOneThatSaysSo_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("empty");
    QTest::newRow("an empty load") << QByteArray(R"({"faces":0,"nodes":0,"measured":{"solids":0},"history":{"at":1}})")
                                   << true;
    QTest::newRow("its name only") << QByteArray(R"({"faces":0,"measured":{"solids":0},"spec":{"name":"Part1"}})")
                                   << true;
    QTest::newRow("a body") << QByteArray(R"({"faces":6,"nodes":1,"measured":{"solids":1}})") << false;
    QTest::newRow("a feature, no solid") << QByteArray(R"({"faces":0,"nodes":1,"measured":{"solids":0}})") << false;
    QTest::newRow("a sketch in the spec")
        << QByteArray(R"({"faces":0,"measured":{"solids":0},"spec":{"name":"Part1","sketches":[{}]}})") << false;
    QTest::newRow("nothing measured") << QByteArray(R"({"history":{"at":1,"of":1}})") << false;
    QTest::newRow("no face count") << QByteArray(R"({"measured":{"solids":0}})") << false;
  }
  void AnEmptyAnswerIsOnlyOneThatSaysSo() {
    QFETCH(QByteArray, answer);
    QFETCH(bool, empty);
    QCOMPARE(DocumentsFamily::AnswerLeavesPartEmpty(QJsonDocument::fromJson(answer).object()), empty);
  }

  void TheHintFollowsAClickedStroke() {
    GuideFakeWindow window;
    GuideFamily guide(window);
    window.host.setCentralWidget(window.centre);
    window.host.resize(500, 400);
    QSignalSpy checked(window.viewport, &ViewportWidget::DrawingChecked);
    window.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.host));
    QTRY_COMPARE(checked.count(), 1);
    QVERIFY(window.viewport->verdict.canDraw);
    window.viewport->StartSketch(SketchPlane::XY);
    window.viewport->FrameSketchView();
    window.viewport->SetSketchTool(SketchTool::Rectangle);
    ViewportWidget* view = window.viewport;
    const auto pixel = [view](const SketchPointMm& p) {
      QPointF at;
      QString why;
      if (!view->SketchPixelFor(p, at, why)) qFatal("%s", qPrintable(why));
      return at.toPoint();
    };
    QCOMPARE(guide.NextStepSaid(), QStringLiteral("Rectangle: first point   Esc: end tool"));
    QTest::mouseClick(window.viewport, Qt::LeftButton, {}, pixel({10, 10}));
    QVERIFY(window.viewport->StrokeClicking());
    QCOMPARE(guide.NextStepSaid(), QStringLiteral("Rectangle: next point or type a width and height, Enter   Esc: end"));
    window.viewport->setFocus();
    QTest::keyClick(window.viewport, Qt::Key_Escape);
    QVERIFY(!window.viewport->StrokeClicking());
    QCOMPARE(guide.NextStepSaid(), QStringLiteral("Rectangle: first point   Esc: end tool"));
  }

  // The status bar's hint is of the tool the row shows: picking the circle from the row
  // says how it starts, and Escape, which puts the row back on Select, takes that hint
  // away with it at once, not on the guide's next tick (stopped here, so that it cannot
  // put the hint right in the tool's place).
  void TheHintGoesWithTheToolTheRowShows() {
    QTemporaryDir folder;
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.partSession().OpenEmptySession(folder.path(), "Plate");
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    w.pages().ShowViewportPage();
    QString why;
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    QVERIFY(w.guide().guideTimer);
    w.guide().guideTimer->stop();
    QAbstractButton* circle = w.toolRows().toolRow->Find("Sketch/Circle")->button;
    QAbstractButton* select = w.toolRows().toolRow->Find("Sketch/Select")->button;
    QVERIFY(circle && select);
    circle->click();
    QCoreApplication::processEvents();
    QVERIFY(circle->isChecked());
    QCOMPARE(w.voice().nextStepHint->text(), QStringLiteral("Circle: centre   Esc: end tool"));
    w.viewport->setFocus();
    QTest::keyClick(w.viewport, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(select->isChecked());
    QVERIFY(!circle->isChecked());
    QCOMPARE(w.voice().nextStepHint->text(), QStringLiteral("Editing sketch   Esc: leave sketch"));
  }

  // A first extrude's preview stands as the part while its form is open: the strip stays
  // on the model until the extrude is made.
  void TheModelStepWaitsForTheFirstExtrude() {
    QTemporaryDir folder;
    MainWindow w;
    w.show();
    w.bodies().extrudePreviewWaitMs = 1;
    w.partSession().OpenEmptySession(folder.path(), "Plate");
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    w.guide().guideWanted = true;
    w.pages().ShowViewportPage();
    QString why;
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    SketchDrawLine(w, 0, 0, 40, 0);
    SketchDrawLine(w, 40, 0, 40, 20);
    SketchDrawLine(w, 40, 20, 0, 20);
    SketchDrawLine(w, 0, 20, 0, 0);
    QVERIFY2(w.sketch().ExtrudeFromSketch(false, why), qPrintable(why));
    auto* extrude = qobject_cast<ExtrudeDialog*>(w.tasks().taskPanel->widget());
    QVERIFY(extrude);
    QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.spec.value("solid").toObject().isEmpty(), 60000);
    w.guide().NoteGuide();
    QCOMPARE(w.guide().GuideStripSaid().mid(0, 3), (QStringList{"now\t1  Part", "to do\t2  Study", "to do\t3  Report"}));
    extrude->ok->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.lastAnswer.value("measured").toObject().isEmpty(), 60000);
    w.guide().NoteGuide();
    QCOMPARE(w.guide().GuideStripSaid().mid(0, 3), (QStringList{"done\t1  Part", "now\t2  Study", "to do\t3  Report"}));
  }

  // A new empty part put in front of a part with a body, selected in the view, shows
  // nothing of that body: no part drawn or selected, and Properties and the status line
  // of the new part. Getting Started and File > New Part go the same road.
  void ANewEmptyPartInFrontShowsNothingOfThePartBefore_data() {
    QTest::addColumn<bool>("guided");
    QTest::newRow("Getting Started") << true;
    QTest::newRow("File > New Part") << false;
  }
  void ANewEmptyPartInFrontShowsNothingOfThePartBefore() {
    QFETCH(bool, guided);
    QTemporaryDir root;
    const QString project = root.filePath("Puck");
    QVERIFY(QDir().mkpath(project));
    MainWindow w;
    QVERIFY(DocumentsTestKit::ShowOnProject(w, project));
    w.partSession().OpenEmptySession(project, "Part1");
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    QString why;
    QVERIFY2(w.bodies().PlaceBody(
                 QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{40, 40, 8}}, {"atMm", QJsonArray{0, 0, 0}}}, why),
             qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.spec.value("solid").toObject().isEmpty(), 60000);
    w.pages().ShowViewportPage();
    QTRY_VERIFY_WITH_TIMEOUT(!w.viewport->Parts().empty(), 60000);
    w.viewport->SelectPart(0);
    QTRY_COMPARE(w.voice().selectionLabel->text(), QStringLiteral("Selected  Part1"));
    QTRY_VERIFY_WITH_TIMEOUT(w.session->waiting.empty(), 60000);

    if (guided)
      w.guide().FirstPartGuided();
    else
      w.NewEmptyPart();
    QVERIFY2(w.partInHand.name == "Part2", qPrintable(w.lastMessage + " / " + w.voice().selectionLabel->text()));
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    QCOMPARE(w.viewport->Parts().size(), size_t(0));
    QCOMPARE(w.viewport->SelectedPart(), -1);
    QVERIFY2(!w.PropertiesSaid().join('\n').contains("Part1"), qPrintable(w.PropertiesSaid().join('\n')));
    QVERIFY2(!w.voice().selectionLabel->text().contains("Part1"), qPrintable(w.voice().selectionLabel->text()));
  }

  // The first save names the untitled project, by renaming its folder or by carrying it
  // into the folder chosen: the tour is still of that project, and the strip stays.
  void TheStripStaysThroughTheSaveThatNamesTheProject_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("folder");
    // Chosen beside the untitled folder, as the save dialog opens there.
    QTest::newRow("beside the untitled folder") << "Kesk Projects/Bracket.keskproj.json" << "Kesk Projects/Bracket";
    QTest::newRow("in a folder elsewhere") << "work/Day/Day.keskproj.json" << "work/Day";
  }
  void TheStripStaysThroughTheSaveThatNamesTheProject() {
    QFETCH(QString, file);
    QFETCH(QString, folder);
    QTemporaryDir root;
    const QString untitled = root.filePath("Kesk Projects/Untitled");
    QVERIFY(QDir().mkpath(untitled));
    // A folder chosen elsewhere is there already; the renamed one is made by the save.
    if (!folder.startsWith("Kesk Projects/")) QVERIFY(QDir().mkpath(root.filePath(folder)));
    MainWindow w;
    QVERIFY(DocumentsTestKit::ShowOnProject(w, untitled));
    w.guide().FirstPartGuided();
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    QString why;
    QVERIFY2(w.bodies().PlaceBody(
                 QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{80, 40, 8}}, {"atMm", QJsonArray{0, 0, 0}}}, why),
             qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.spec.value("solid").toObject().isEmpty(), 60000);
    w.pages().ShowViewportPage();
    w.guide().NoteGuide();
    QVERIFY(!w.guide().guideStrip->isHidden());
    QVERIFY(DocumentsTestKit::SavedWhole(w, root.filePath(file)));
    QTRY_COMPARE_WITH_TIMEOUT(w.projectRoot, root.filePath(folder), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && !w.partInHand.spec.value("solid").toObject().isEmpty(),
                             60000);
    w.pages().ShowViewportPage();
    w.guide().NoteGuide();
    QVERIFY(w.guide().guideWanted);
    QVERIFY(!w.guide().guideStrip->isHidden());
    QCOMPARE(w.guide().GuideStripSaid().mid(0, 3), (QStringList{"done\t1  Part", "now\t2  Study", "to do\t3  Report"}));
  }
};

KESK_GL_TEST(MainWindowGuideShownTest)
KESK_TEST(GuideFamilyTest)
#include "MainWindowGuideTest.moc"
