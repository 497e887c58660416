#include "KeskTest.h"
#include "RenderTestKit.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "commands/Feedback.h"
#include "render/BlenderState.h"
#include "render/RenderPanel.h"
#include "render/RenderSheet.h"
#include "render/RenderSpec.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/taskmenus/RenderMenuFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ExportFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/documents/OpenNowFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/workbenches/RenderFamily.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "commands/ToolRow.h"
#include "window/workbenches/ScanFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <optional>
#include <QDir>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void MainWindowRenderWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QPushButton* MainWindowRenderBack(MainWindow& w) {
  return w.centreStack->widget(w.render().renderPageIndex)->findChild<QPushButton*>("RenderBackButton");
}

// The engine is the stand-in, which plays Blender only when asked to: these tests render on it.
void MainWindowRenderOnTheStandIn() {
  Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
  qputenv("KESK_STANDIN_BLENDER", "standin");
}

// A cube's STL as p.stl in dir, and the Render panel shown beside the viewport's page.
RenderPanel* MainWindowRenderCubePanel(MainWindow& w, const QTemporaryDir& dir) {
  if (!RenderTestKit::WriteCubeStl(dir.filePath("p.stl"))) return nullptr;
  w.pages().ShowViewportPage();
  w.render().ShowRenderPanel();
  return w.render().renderPanel;
}

// The cube chosen as the render's subject, seen from the current view.
bool MainWindowRenderChooseCube(RenderPanel* panel, const QTemporaryDir& dir, QString& why) {
  if (!panel->Choose(dir.filePath("p.stl"), why)) return false;
  panel->viewBox->setCurrentIndex(1);
  return true;
}

bool MainWindowRenderBlenderKnown(const RenderPanel* panel) {
  return panel->blender->found && panel->blender->pending == 0;
}

// The workspace's tool row with its Stop, the one beside the row's Render.
ToolRow* MainWindowRenderStopRow(MainWindow& w) {
  w.toolRows().BuildWorkspaceToolRows();
  ToolRow* row = w.toolRows().toolRow;
  return row && row->Find("Media/Give Up") ? row : nullptr;
}

}  // namespace

class MainWindowRenderTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { MainWindowRenderOnTheStandIn(); }

  void TheDockAndThePageAreBuiltHidden() {
    MainWindow w;
    QCOMPARE(w.render().renderDock->windowTitle(), QString("Render"));
    QCOMPARE(w.render().renderDock->objectName(), QString("RenderDock"));
    QCOMPARE(w.dockWidgetArea(w.render().renderDock), Qt::LeftDockWidgetArea);
    QVERIFY(w.render().renderDock->isHidden());
    // The panel is made when first wanted, once, into the dock, which stays hidden.
    QVERIFY(!w.render().renderPanel);
    QVERIFY(!w.render().renderDock->widget());
    QWidget* panel = w.renderMenu().RenderPanelNow();
    QVERIFY(panel);
    QCOMPARE(panel, w.render().renderPanel.data());
    QCOMPARE(w.render().renderDock->widget(), panel);
    QCOMPARE(w.renderMenu().RenderPanelNow(), panel);
    QVERIFY(w.render().renderDock->isHidden());
    QVERIFY(w.render().renderPageIndex > 1);
    QCOMPARE(KeskTest::HandIdOf(w.render().renderSheet), QString("render-sheet"));
    QPushButton* back = MainWindowRenderBack(w);
    QVERIFY(back);
    QCOMPARE(back->text(), QString("Back"));
    QCOMPARE(KeskTest::HandIdOf(back), QString("render.back-to-the-viewport"));
    QVERIFY(!w.render().PictureKnown());
  }

  void ThePageRemembersWhereItWasBroughtForwardFrom() {
    MainWindow w;
    w.pages().ShowViewportPage();
    QCOMPARE(w.centreStack->currentIndex(), 1);
    w.render().ShowRenderSheet(true);
    QVERIFY(w.render().RenderSheetShowing());
    // Brought forward again, it keeps the page it came from.
    w.render().ShowRenderSheet(true);
    QCOMPARE(w.render().renderReturnIndex, 1);
    MainWindowRenderBack(w)->click();
    QCOMPARE(w.centreStack->currentIndex(), 1);
    // Back on a page that is not in front changes nothing.
    w.centreStack->setCurrentIndex(0);
    MainWindowRenderBack(w)->click();
    QCOMPARE(w.centreStack->currentIndex(), 0);
    w.render().ShowRenderSheet(true);
    w.render().ShowRenderSheet(false);
    QCOMPARE(w.centreStack->currentIndex(), 0);
  }

  void WhatTheViewportShowsForARender() {
    MainWindow w;
    QVERIFY(w.viewport);
    Camera& camera = w.viewport->CameraNow();
    camera.target = {1, 2, 3};
    camera.fovDeg = 40;
    camera.orthographic = false;
    const RenderViewNow now = w.render().ViewNowForRender();
    QVERIFY(now.hasCamera);
    const Vec3 eye = camera.EyePosition();
    QCOMPARE(now.eyeMm, (std::array<double, 3>{eye.x, eye.y, eye.z}));
    QCOMPARE(now.targetMm, (std::array<double, 3>{1, 2, 3}));
    QCOMPARE(now.fovDeg, 40.0);
    QVERIFY(!now.orthographic);
    QCOMPARE(now.halfHeightMm, double(camera.HalfHeightMm()));
    QCOMPARE(now.frontPath, QString());
    QCOMPARE(now.triangles, qint64(0));
    QCOMPARE(w.docs().FrontDocumentPath(), QString());
    QVERIFY(w.render().MadeRenderPanel()->viewNow);
    QCOMPARE(w.render().renderPanel->viewNow().targetMm, now.targetMm);
  }

  // A view that shows the parts whole asks for a picture that shows them whole; a view
  // zoomed in on a detail renders that detail, as the person framed it.
  void OnlyAViewShowingThePartsWholeAsksTheRenderToTakeThemIn() {
    QTemporaryDir dir;
    MainWindowRenderWrite(dir.filePath("plate.stl"),
                          "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 80 0 0\nvertex 0 40 12\n"
                          "endloop\nendfacet\nendsolid t\n");
    MainWindow w;
    w.viewport->resize(900, 600);
    QString why;
    QVERIFY2(w.viewport->OpenPart(dir.filePath("plate.stl"), why), qPrintable(why));
    w.viewport->FitToParts();
    RenderViewNow now = w.render().ViewNowForRender();
    QVERIFY(now.hasBounds);
    QCOMPARE(now.boundsMaxMm, (std::array<double, 3>{80, 40, 12}));
    QVERIFY(now.boundsShownWhole);
    w.viewport->CameraNow().distance /= 20;
    w.viewport->CameraNow().fovDeg /= 20;
    now = w.render().ViewNowForRender();
    QVERIFY(now.hasBounds);
    QVERIFY(!now.boundsShownWhole);
  }

  void ARenderRecordOpensOnThePage_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("relative of") << QJsonDocument(RenderTestKit::GoodRecord()).toJson() << "bracket.step"
                                 << QStringList();
    QJsonObject parts = RenderTestKit::GoodRecord();
    parts.insert("of", QJsonObject());
    QJsonArray list = parts.value("parts").toArray();
    QJsonObject first = list[0].toObject();
    first.insert("path", "sub/arm.stl");
    list[0] = first;
    parts.insert("parts", list);
    QTest::newRow("first part") << QJsonDocument(parts).toJson() << "sub/arm.stl" << QStringList();
    QTest::newRow("not json") << QByteArray("{oops") << ""
                              << QStringList{"Render", "Subject  none", "Record not readable",
                                             "the render record names no render or no engine"};
  }
  void ARenderRecordOpensOnThePage() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, subject);
    QFETCH(QStringList, said);
    QTemporaryDir dir;
    const QString path = dir.filePath("bracket.render.json");
    MainWindowRenderWrite(path, bytes);
    MainWindow w;
    w.pages().ShowViewportPage();
    w.render().OpenRenderRecordFile(path);
    QVERIFY(w.render().RenderSheetShowing());
    QCOMPARE(w.render().renderReturnIndex, 1);
    if (!said.isEmpty()) {
      QCOMPARE(w.render().renderSheet->said, said);
      return;
    }
    QCOMPARE(w.render().renderSheet->said[1], QString("Subject  %1").arg(QFileInfo(subject).fileName()));
    // The record's image is not beside it: the page says so and goes on.
    QCOMPARE(w.render().renderSheet->said[2], QString("Picture  not readable"));
  }

  void AFileThatCannotBeOpenedIsSaidOnThePage() {
    QTemporaryDir dir;
    MainWindow w;
    w.nobodyHere = true;
    // A render record chosen among records of any kind comes here, not to a refusal.
    w.openers().OpenChosenRecord(dir.filePath("gone.render.json"));
    QVERIFY(w.render().RenderSheetShowing());
    QCOMPARE(w.lastMessage, QString());
    QCOMPARE(w.render().renderSheet->said, (QStringList{"Render", "Subject  none", "Record not readable",
                                               "gone.render.json could not be opened here"}));
  }

  // The part in view is the render's subject, also after a scan of another tab was: a
  // part built from its spec, or open to edit with its STEP exported, renders as that
  // STEP from the view the viewport shows.
  void ThePartInFrontIsTheDefaultSubject_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a part built from its spec") << "part";
    QTest::newRow("a part open to edit") << "part on the kernel";
    QTest::newRow("a study's result") << "study";
  }
  void ThePartInFrontIsTheDefaultSubject() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QByteArray mesh = "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 0 0\nvertex 0 10 0\n"
                            "endloop\nendfacet\nendsolid t\n";
    MainWindowRenderWrite(dir.filePath("plate.stl"), mesh);
    MainWindowRenderWrite(dir.filePath("scan.stl"), mesh);
    MainWindowRenderWrite(dir.filePath("plate.json"), R"({"name": "plate"})");
    MainWindowRenderWrite(dir.filePath("plate.step"), "ISO-10303-21;\n");
    MainWindowRenderWrite(dir.filePath("pull.cadstress.json"), R"({"of": {"path": "plate.step"}})");
    MainWindow w;
    w.nobodyHere = true;
    QString why;
    const QString opened = kind == "part"    ? dir.filePath("plate.json")
                           : kind == "study" ? dir.filePath("pull.cadstress.json")
                                             : dir.path();
    QVERIFY(w.docs().BeginDocument(kind, "plate", opened, why));
    QVERIFY(w.viewport->OpenPart(dir.filePath("plate.stl"), why));
    if (kind == "part on the kernel") w.openNow().NoteWhatIsOpen(dir.filePath("plate.step"), QString());
    QVERIFY2(w.scan().ImportScanFile(dir.filePath("scan.stl"), why), qPrintable(why));
    w.render().ShowRenderPanel();
    QCOMPARE(w.render().renderPanel->shown.subject, dir.filePath("scan.stl"));

    QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
    QCOMPARE(w.render().renderPanel->shown.subject, dir.filePath("plate.step"));
    RenderAsk ask;
    QVERIFY2(w.render().renderPanel->ComposeAsk(ask, why), qPrintable(why));
    QCOMPARE(ask.of, QStringLiteral("plate.step"));
  }

  // A part opened from its STEP file is on screen as that file, however it was opened and
  // whether the panel was made before or after: the render's subject is the STEP and the
  // current view is a view of it. Once the part is edited it is no longer that file.
  void APartOpenedFromItsStepIsTheSubject_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("panelFirst");
    QTest::newRow("named on the command line") << "command line" << false;
    QTest::newRow("File > Open Part, panel shown before") << "open part" << true;
    QTest::newRow("Part > Editing > Open for Editing") << "open for editing" << false;
  }
  void APartOpenedFromItsStepIsTheSubject() {
    QFETCH(QString, how);
    QFETCH(bool, panelFirst);
    QTemporaryDir dir;
    const QString step = dir.filePath("plate.step");
    MainWindowRenderWrite(step, "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('kesk stand-in: a box of 70 x 28 x 15 mm'),"
                                "'2;1');\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n");
    MainWindow w;
    w.nobodyHere = true;
    w.pages().ShowViewportPage();
    if (panelFirst) w.render().ShowRenderPanel();
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    QString why;
    if (how == "command line")
      QVERIFY2(w.projectLife().OpenPath(step, why), qPrintable(why));
    else if (how == "open part")
      QVERIFY2(w.projectLife().OpenPart(step, why), qPrintable(why));
    else
      w.partSession().HandmakePart(step);
    QVERIFY(loaded.wait(120000));
    QVERIFY(w.viewport->TriangleCount() > 0);
    if (!panelFirst) w.render().ShowRenderPanel();
    RenderPanel* panel = w.render().renderPanel;
    QCOMPARE(panel->shown.subject, step);
    QCOMPARE(panel->viewBox->currentIndex(), 0);
    RenderAsk ask;
    QVERIFY2(panel->ComposeAsk(ask, why), qPrintable(why));
    QCOMPARE(ask.of, QString("plate.step"));
    QVERIFY(!ask.fromView);

    // An edit since the part was opened: the view no longer shows the file.
    loaded.clear();
    MainWindow* window = &w;
    w.handChain().AskHandEdit(QJsonObject{{"op", "part.set"}, {"address", "name"}, {"value", "edited"}},
                              [window](const QJsonObject&) {
                                window->handChain().AskPartSpec([window] { window->handChain().PreviewAgain(); });
                              });
    QVERIFY(loaded.wait(120000));
    QCOMPARE(w.partInHand.spec.value("name").toString(), QString("edited"));
    QVERIFY(!panel->ComposeAsk(ask, why));
    QVERIFY2(why.startsWith("the viewport does not show the subject"), qPrintable(why));
  }

  // A STEP noted as what is open (an export, a part found to be its file) is taken up by
  // the open panel at once, with no change of the subject to wait for.
  void TheOpenPanelFollowsWhatIsOpen() {
    QTemporaryDir dir;
    MainWindowRenderWrite(dir.filePath("plate.step"), "ISO-10303-21;\n");
    MainWindow w;
    w.render().ShowRenderPanel();
    QCOMPARE(w.render().renderPanel->shown.subject, QString());
    w.openNow().NoteWhatIsOpen(dir.filePath("plate.step"), QString());
    QCOMPARE(w.render().renderPanel->shown.subject, dir.filePath("plate.step"));
  }

  // Render pressed before the engine has said whether Blender is here renders once it
  // has, where it was refused as not yet known; the status bar says it waits for Blender
  // until the render starts, and then that it renders.
  void APressBeforeBlenderIsKnownRendersOnceItIs() {
    QTemporaryDir dir;
    MainWindow w;
    QVERIFY(MainWindowRenderCubePanel(w, dir));
    BlenderState fresh(nullptr);
    w.render().renderPanel->Follow(&fresh);
    fresh.Ask();
    QVERIFY(fresh.pending > 0);
    QString why;
    QVERIFY(MainWindowRenderChooseCube(w.render().renderPanel, dir, why));
    w.render().renderPanel->widthBox->setValue(40);
    w.render().renderPanel->heightBox->setValue(30);
    QSignalSpy settled(w.render().renderPanel.data(), &RenderPanel::Settled);
    QStringList saidWhileRunning;
    connect(w.render().renderPanel.data(), &RenderPanel::Changed, &w, [&w, &saidWhileRunning] {
      if (w.render().renderPanel->lastOutcome == 1) saidWhileRunning << w.voice().infoLine->text();
    });
    QVERIFY2(w.toolbar().StartRenderNow(why), qPrintable(why));
    // A second press while it waits asks for the same one render.
    QVERIFY2(w.toolbar().StartRenderNow(why), qPrintable(why));
    QCOMPARE(w.voice().infoLine->text(), QString("Looking for Blender before the render starts"));
    QVERIFY(settled.wait(KESK_TRY_TIMEOUT_MS));
    QCOMPARE(settled.count(), 1);
    QCOMPARE(saidWhileRunning, QStringList{"Rendering p"});
    QCOMPARE(w.render().renderPanel->lastOutcome, 2);
    for (const Feedback::Entry& entry : Feedback::For(&w)->entries)
      QVERIFY2(!entry.text.contains("One render runs at a time") && !entry.detail.contains("One render runs at a time"),
               qPrintable(entry.text));
    w.render().renderPanel->Follow(BlenderState::The());
  }

  // A render pressed while Blender is still being looked for is under way: the row's Stop
  // and the panel's are live at once, and stopping from either leaves the lookup's answer
  // rendering nothing.
  void TheRowsStopStopsARenderThatWaitsForBlender_data() {
    QTest::addColumn<bool>("fromPanel");
    QTest::newRow("the row's Stop") << false;
    QTest::newRow("the panel's Stop") << true;
  }
  void TheRowsStopStopsARenderThatWaitsForBlender() {
    QFETCH(bool, fromPanel);
    QTemporaryDir dir;
    MainWindow w;
    RenderPanel* panel = MainWindowRenderCubePanel(w, dir);
    QVERIFY(panel);
    BlenderState fresh(nullptr);
    panel->Follow(&fresh);
    ToolRow* row = MainWindowRenderStopRow(w);
    QVERIFY(row);
    // The question is held unanswered until Stop is pressed, so that the answer cannot
    // overtake the press; then it is asked for real.
    fresh.pending = 1;
    QString why;
    QVERIFY2(MainWindowRenderChooseCube(panel, dir, why), qPrintable(why));
    QSignalSpy settled(panel, &RenderPanel::Settled);
    QVERIFY2(w.toolbar().StartRenderNow(why), qPrintable(why));
    QCOMPARE(w.voice().infoLine->text(), QString("Looking for Blender before the render starts"));
    QTRY_VERIFY2(row->CanAct("Media/Give Up", why), qPrintable(why));
    QVERIFY(panel->stopButton->isEnabled());
    if (fromPanel)
      panel->stopButton->click();
    else
      row->Find("Media/Give Up")->sourceAction->trigger();
    QTRY_VERIFY(!row->CanAct("Media/Give Up", why));
    QVERIFY(!panel->stopButton->isEnabled());
    // The line no longer says a render is on its way.
    QCOMPARE(w.voice().infoLine->text(),
             QString("The render was stopped from this window before it started; nothing was rendered."));
    fresh.pending = 0;
    fresh.Ask();
    QTRY_VERIFY(fresh.pending == 0);
    QVERIFY(fresh.found);
    QVERIFY(!panel->running.Alive());
    QCOMPARE(settled.count(), 0);
    QVERIFY(!row->CanAct("Media/Give Up", why));
    QVERIFY(!panel->stopButton->isEnabled());
    panel->Follow(BlenderState::The());
  }

  // The row's Stop beside its Render is live exactly while a render runs, and stops it.
  void TheRowsStopStopsARender() {
    QTemporaryDir dir;
    MainWindow w;
    RenderPanel* panel = MainWindowRenderCubePanel(w, dir);
    QVERIFY(panel);
    QTRY_VERIFY(MainWindowRenderBlenderKnown(panel));
    ToolRow* row = MainWindowRenderStopRow(w);
    QVERIFY(row);
    QString why;
    QVERIFY(!row->CanAct("Media/Give Up", why));
    QCOMPARE(why, QString("nothing is rendering or running, so there is nothing to stop"));
    QVERIFY2(MainWindowRenderChooseCube(panel, dir, why), qPrintable(why));
    KeskTest::Env slow("KESK_STANDIN_RUN_SLEEP_MS", "60000");
    QSignalSpy settled(panel, &RenderPanel::Settled);
    panel->renderButton->click();
    QTRY_VERIFY(panel->running.Alive());
    QTRY_VERIFY(row->CanAct("Media/Give Up", why));
    // What the face presses: the face itself is drawn only over a media subject.
    QVERIFY(row->Find("Media/Give Up")->sourceAction);
    row->Find("Media/Give Up")->sourceAction->trigger();
    // A run still waiting for its turn to start is answered as stopped at once, inside
    // the press.
    QTRY_VERIFY(settled.count() > 0);
    QCOMPARE(panel->lastOutcome, 5);
    QTRY_VERIFY(!row->CanAct("Media/Give Up", why));
  }

  // A render still waiting for its turn to start never reached Blender: either Stop says
  // of it what a stop while Blender is looked for says, not that it ran for 0 s.
  void AStopBeforeTheRunsTurnSaysItNeverStarted_data() {
    QTest::addColumn<bool>("fromPanel");
    QTest::newRow("the row's Stop") << false;
    QTest::newRow("the panel's Stop") << true;
  }
  void AStopBeforeTheRunsTurnSaysItNeverStarted() {
    QFETCH(bool, fromPanel);
    QTemporaryDir dir;
    MainWindow w;
    RenderPanel* panel = MainWindowRenderCubePanel(w, dir);
    QVERIFY(panel);
    QTRY_VERIFY(MainWindowRenderBlenderKnown(panel));
    ToolRow* row = MainWindowRenderStopRow(w);
    QVERIFY(row);
    QString why;
    QVERIFY2(MainWindowRenderChooseCube(panel, dir, why), qPrintable(why));
    // Children started in this turn until one has to wait: the render started next waits
    // behind it, and nothing below lets the turn end.
    QObject others;
    bool queued = false;
    for (int i = 0; i < 10000 && !queued; ++i) {
      const Engine::Running other =
          Engine::RunStreaming(&others, {"--version"}, {}, [](const EngineReply&) {}, 20000);
      queued = other.child && other.child->state() == QProcess::NotRunning;
    }
    QVERIFY(queued);
    QSignalSpy settled(panel, &RenderPanel::Settled);
    panel->renderButton->click();
    QVERIFY(panel->running.Alive());
    QCOMPARE(panel->running.child->state(), QProcess::NotRunning);
    QVERIFY(panel->stopButton->isEnabled());
    QVERIFY(row->Find("Media/Give Up")->sourceAction->isEnabled());
    if (fromPanel)
      panel->stopButton->click();
    else
      row->Find("Media/Give Up")->sourceAction->trigger();
    QCOMPARE(settled.count(), 1);
    QCOMPARE(panel->lastOutcome, 5);
    const QString said("The render was stopped from this window before it started; nothing was rendered.");
    QCOMPARE(panel->shown.reason, said);
    QCOMPARE(w.voice().infoLine->text(), said);
    // Nor does the footer give a time for a run that never ran.
    QVERIFY(!panel->clockLine->isVisibleTo(panel));
  }

  void ThePanelDrivesThePage() {
    QTemporaryDir dir;
    MainWindow w;
    QVERIFY(MainWindowRenderCubePanel(w, dir));
    // Showing the dock asks the engine about Blender; the stand-in names itself. From
    // then on the panel reads the window's one view of Blender.
    QCOMPARE(w.render().renderPanel->blender, BlenderState::The());
    QTRY_VERIFY(MainWindowRenderBlenderKnown(w.render().renderPanel));
    QString why;
    QVERIFY(w.render().renderPanel->Choose(dir.filePath("p.stl"), why));
    QCOMPARE(w.render().renderSheet->said, (QStringList{"Render", "Subject  p.stl", "Record  None"}));
    QVERIFY(!w.render().RenderSheetShowing());
    w.render().renderPanel->viewBox->setCurrentIndex(1);
    w.render().renderPanel->widthBox->setValue(40);
    w.render().renderPanel->heightBox->setValue(30);
    QSignalSpy settled(w.render().renderPanel.data(), &RenderPanel::Settled);
    // A refusal of an earlier press stays on the info line only until a render lands.
    w.ShowOnInfoLine("The engine has not answered whether Blender is on this machine yet.");
    w.render().renderPanel->renderButton->click();
    QVERIFY(settled.wait(KESK_TRY_TIMEOUT_MS));
    // The line says which file keeps the picture, and in which folder.
    QCOMPARE(w.render().renderPanel->shown.facts.imagePath, QString("p.render.png"));
    QVERIFY(QFileInfo(dir.filePath("p.render.png")).isFile());
    QCOMPARE(w.voice().infoLine->text(), QStringLiteral("%1; the picture is p.render.png, in %2")
                                             .arg(RenderPanel::RenderedSaid(w.render().renderPanel->shown.facts),
                                                  QDir::cleanPath(dir.path())));
    QVERIFY(w.render().RenderSheetShowing());
    QCOMPARE(w.render().renderSheet->said[2], QString("picture drawn: 40 x 30 px"));
    QVERIFY(w.render().PictureKnown());
  }

  // A render still running when its project is left goes on in that project's folder;
  // its end is said in Messages under the project's name, and neither its picture's page
  // nor its line comes up over the next project. The same folder opened again is no
  // other project: the page comes up as ever.
  void ARenderOfAProjectLeftIsSaidOfThatProjectAlone_data() {
    QTest::addColumn<bool>("otherFolder");
    QTest::newRow("another project") << true;
    QTest::newRow("the same folder again") << false;
  }
  void ARenderOfAProjectLeftIsSaidOfThatProjectAlone() {
    QFETCH(bool, otherFolder);
    QTemporaryDir dir;
    const QString plate = dir.filePath("plate");
    const QString next = dir.filePath("con-rod");
    QVERIFY(QDir().mkpath(plate) && QDir().mkpath(next));
    // The engine's project root is the program's: the next test finds it as it was.
    const auto rootBack = qScopeGuard([] { Engine::SetProjectRoot(QString()); });
    MainWindow w;
    w.projectLife().LoadProject(plate);
    QVERIFY(RenderTestKit::WriteCubeStl(QDir(plate).filePath("p.stl")));
    w.pages().ShowViewportPage();
    w.render().ShowRenderPanel();
    RenderPanel* panel = w.render().renderPanel;
    QVERIFY(panel);
    QTRY_VERIFY(MainWindowRenderBlenderKnown(panel));
    QString why;
    QVERIFY2(panel->Choose(QDir(plate).filePath("p.stl"), why), qPrintable(why));
    panel->viewBox->setCurrentIndex(1);
    panel->widthBox->setValue(40);
    panel->heightBox->setValue(30);
    QSignalSpy settled(panel, &RenderPanel::Settled);
    panel->renderButton->click();
    QVERIFY(panel->running.Alive());

    w.projectLife().LoadProject(otherFolder ? next : plate);
    QVERIFY(settled.wait(KESK_TRY_TIMEOUT_MS));
    QCOMPARE(panel->lastOutcome, 2);
    QVERIFY(QFileInfo(QDir(plate).filePath("p.render.png")).isFile());
    const QStringList inNext = QDir(next).entryList({"p.*"}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QVERIFY2(inNext.isEmpty(), qPrintable(inNext.join(", ")));
    const QString said = QStringLiteral("%1; the picture is p.render.png, in %2")
                             .arg(RenderPanel::RenderedSaid(panel->shown.facts), QDir::cleanPath(plate));
    QStringList messages;
    for (const Feedback::Entry& entry : Feedback::For(&w)->entries) messages << entry.detail;
    const QString left = "Project plate, left before this ended: " + said;
    QCOMPARE(w.render().RenderSheetShowing(), !otherFolder);
    QCOMPARE(w.voice().infoLine->text() == said, !otherFolder);
    QCOMPARE(messages.count(left), otherFolder ? 1 : 0);
  }

  // However a render ends, the status bar's busy mark goes with it: at the moment the
  // panel settles, no "Rendering..." is left beside what the render came to.
  void TheBusyMarkGoesWhenARenderEnds_data() {
    QTest::addColumn<QByteArray>("sleepMs");
    QTest::addColumn<QByteArray>("exitCode");
    QTest::addColumn<QByteArray>("crash");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("outcomeLine");
    QTest::newRow("done") << QByteArray("1500") << QByteArray() << QByteArray() << false << 2 << QString();
    QTest::newRow("refused") << QByteArray("1500") << QByteArray("2") << QByteArray() << false << 3
                             << QString("Not rendered");
    QTest::newRow("crashed") << QByteArray("1500") << QByteArray() << QByteArray("kill") << false << 3
                             << QString("Not rendered");
    QTest::newRow("failed, saying nothing") << QByteArray("1500") << QByteArray("2") << QByteArray("silent") << false
                                            << 4 << QString("Not rendered");
    QTest::newRow("stopped") << QByteArray("60000") << QByteArray() << QByteArray() << true << 5
                             << QString("Stopped");
  }
  void TheBusyMarkGoesWhenARenderEnds() {
    QFETCH(QByteArray, sleepMs);
    QFETCH(QByteArray, exitCode);
    QFETCH(QByteArray, crash);
    QFETCH(bool, stop);
    QFETCH(int, outcome);
    QFETCH(QString, outcomeLine);
    QTemporaryDir dir;
    MainWindow w;
    RenderPanel* panel = MainWindowRenderCubePanel(w, dir);
    QVERIFY(panel);
    QTRY_VERIFY(MainWindowRenderBlenderKnown(panel));
    QString why;
    QVERIFY2(MainWindowRenderChooseCube(panel, dir, why), qPrintable(why));
    QWidget* mark = w.statusBar()->findChild<QWidget*>("StatusBusy");
    QVERIFY(mark);
    QLabel* stage = mark->findChild<QLabel*>();
    QVERIFY(stage);
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "render");
    KeskTest::Env slow("KESK_STANDIN_RUN_SLEEP_MS", sleepMs);
    std::optional<KeskTest::Env> exit, said, dies;
    // "silent": the run exits with its code and says nothing at all.
    if (!exitCode.isEmpty()) exit.emplace("KESK_STANDIN_RUN_EXIT", exitCode);
    if (!exitCode.isEmpty() && crash != "silent") said.emplace("KESK_STANDIN_RUN_STDERR", "Blender could not read the scene");
    if (!crash.isEmpty() && crash != "silent") dies.emplace("KESK_STANDIN_RUN_CRASH", crash);
    bool markHiddenAtEnd = false;
    connect(panel, &RenderPanel::Settled, this, [&] {
      if (panel->lastOutcome != 1) markHiddenAtEnd = mark->isHidden();
    });
    QSignalSpy settled(panel, &RenderPanel::Settled);
    panel->renderButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(mark->isVisibleTo(w.statusBar()), KESK_TRY_TIMEOUT_MS);
    QCOMPARE(stage->text(), QString("Rendering..."));
    if (stop) panel->Stop();
    // A render's run on a loaded machine has taken 70 s to end where it takes 2 s alone:
    // the end is waited for as long as a run may take, which costs nothing when it comes.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->running.Alive() && settled.count() > 0, 180000);
    QCOMPARE(panel->lastOutcome, outcome);
    QCOMPARE(panel->outcomeLine->text(),
             outcome == 2 ? RenderPanel::RenderedSaid(panel->shown.facts) : outcomeLine);
    QVERIFY(markHiddenAtEnd);
    QVERIFY(mark->isHidden());
  }

  // A render stopped says so on the status bar, which said that it rendered while it ran,
  // and no line of the panel's footer still reads as the render running.
  void AStoppedRenderIsNotLeftReadingAsRunning() {
    QTemporaryDir dir;
    MainWindow w;
    RenderPanel* panel = MainWindowRenderCubePanel(w, dir);
    QVERIFY(panel);
    QTRY_VERIFY(MainWindowRenderBlenderKnown(panel));
    QString why;
    QVERIFY(MainWindowRenderChooseCube(panel, dir, why));
    // The engine's word that Blender is under way arrives, and the render is held there
    // until it is stopped.
    KeskTest::Env said("KESK_STANDIN_RUN_STDERR",
                       "Blender is rendering p at 64 x 48 px with 64 samples, in the background\\n" +
                           QByteArray(400, 'p').replace("p", "\\p"));
    QSignalSpy settled(panel, &RenderPanel::Settled);
    panel->renderButton->click();
    QCOMPARE(w.voice().infoLine->text(), QString("Rendering p"));
    QTRY_COMPARE_WITH_TIMEOUT(panel->progressLines.size(), 1, KESK_TRY_TIMEOUT_MS);
    panel->Stop();
    QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, KESK_TRY_TIMEOUT_MS);
    QCOMPARE(panel->lastOutcome, 5);
    QCOMPARE(w.voice().infoLine->text(), "Stopped: " + panel->shown.reason);
    QCOMPARE(panel->outcomeLine->text(), QString("Stopped"));
    QVERIFY2(panel->clockLine->text().startsWith("ended after "), qPrintable(panel->clockLine->text()));
    QCOMPARE(panel->progressLine->text(), QString());
    QVERIFY(!panel->progressLine->isVisibleTo(panel));
  }
};

// The dock placement needs a window on a screen, with the viewport's OpenGL.
class MainWindowRenderDockTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { MainWindowRenderOnTheStandIn(); }

  void TheDockTabsIntoTheTreeColumnOnlyOnTheLeft() {
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // With the tree dock on the right the render dock is shown where it is.
    w.addDockWidget(Qt::RightDockWidgetArea, w.outlinerDock);
    w.outlinerDock->show();
    w.render().ShowRenderPanel();
    QCOMPARE(w.dockWidgetArea(w.render().renderDock), Qt::LeftDockWidgetArea);
    QVERIFY(w.render().renderDock->isVisible());
    QVERIFY(!w.tabifiedDockWidgets(w.outlinerDock).contains(w.render().renderDock));
    w.addDockWidget(Qt::LeftDockWidgetArea, w.outlinerDock);
    w.outlinerDock->show();
    w.docks().TabIntoTreeColumn(w.render().renderDock);
    QVERIFY(w.tabifiedDockWidgets(w.outlinerDock).contains(w.render().renderDock));
  }

  // Opened over a workspace's panels in the tree's column, the Properties or the Media
  // panel, the Render dock takes most of the column: its rows, Runs On and Run on among
  // them, stand whole in view above its footer rather than in a strip cut by it.
  void TheDockTakesMostOfTheColumn_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QString>("below");
    QTest::newRow("Model, over the Properties") << "Model" << "DetailsDock";
    QTest::newRow("Media, over the Media panel") << "Media" << "MediaDock";
  }
  void TheDockTakesMostOfTheColumn() {
    QFETCH(QString, workspace);
    QFETCH(QString, below);
    MainWindow w;
    w.nobodyHere = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.pages().ShowViewportPage();
    w.workspacesSide().workspaces->SwitchTo(workspace);
    auto* under = w.findChild<QDockWidget*>(below);
    QVERIFY(under);
    QTRY_VERIFY(under->isVisible() && !under->visibleRegion().isEmpty());
    w.render().ShowRenderPanel();
    QDockWidget* dock = w.render().renderDock;
    QTRY_VERIFY2(dock->height() >= 3 * under->height(),
                 qPrintable(QString("%1 high over %2 high").arg(dock->height()).arg(under->height())));
    auto* rows = dock->findChild<QScrollArea*>();
    auto* runOn = dock->findChild<QWidget*>(QStringLiteral("RenderWhere"));
    QVERIFY(rows && runOn);
    QTRY_VERIFY(rows->viewport()->rect().contains(QRect(runOn->mapTo(rows->viewport(), QPoint(0, 0)), runOn->size())));
  }

  // The Render workspace in its shipped shape opens on the Render panel, in front of the
  // tree's tabs, with the Media panel under it: it opened on the Media panel's loudness
  // and film rows alone. Closed there by the person, the panel stays closed when the
  // workspace is left and come back to.
  void TheRenderWorkspaceOpensOnItsRenderPanel() {
    MainWindow w;
    w.nobodyHere = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.pages().ShowViewportPage();
    Workspaces& workspaces = *w.workspacesSide().workspaces;
    // Media in its shipped shape, whatever an earlier window of this run kept of it.
    workspaces.SwitchTo(QStringLiteral("Model"));
    QTRY_COMPARE(workspaces.current, QStringLiteral("Model"));
    QString why;
    QVERIFY2(workspaces.ResetToBuiltIn(QStringLiteral("Media"), why), qPrintable(why));
    workspaces.SwitchTo(QStringLiteral("Media"));
    QTRY_COMPARE(workspaces.current, QStringLiteral("Media"));
    QDockWidget* render = w.render().renderDock;
    QDockWidget* media = w.mediaDock;
    QTRY_VERIFY(render->isVisible() && !render->visibleRegion().isEmpty());
    QTRY_VERIFY(media->isVisible() && !media->visibleRegion().isEmpty());
    QVERIFY(w.tabifiedDockWidgets(w.outlinerDock).contains(render));
    QCOMPARE(w.dockWidgetArea(media), Qt::LeftDockWidgetArea);
    QVERIFY2(media->y() > render->y() + render->height() / 2,
             qPrintable(QString("Media at %1, Render at %2, %3 high").arg(media->y()).arg(render->y()).arg(render->height())));
    // Most of the column for the panel it opens on, as when the Render menu opens it there.
    KeskTest::SettleLayout(w);
    QTRY_VERIFY2(render->height() >= 3 * media->height(),
                 qPrintable(QString("Render %1 high over Media %2 high").arg(render->height()).arg(media->height())));
    render->toggleViewAction()->trigger();
    QTRY_VERIFY(render->isHidden());
    workspaces.SwitchTo(QStringLiteral("Model"));
    QTRY_COMPARE(workspaces.current, QStringLiteral("Model"));
    workspaces.SwitchTo(QStringLiteral("Media"));
    QTRY_COMPARE(workspaces.current, QStringLiteral("Media"));
    QTRY_VERIFY(media->isVisible() && !media->visibleRegion().isEmpty());
    KeskTest::SettleLayout(w);
    QVERIFY(render->isHidden());
  }

  // From the Window menu, the Render and Mesh docks join the tree's tabs rather than
  // squeezing a third of the column between the tree and the properties.
  void TheWindowMenuTogglesTabIntoTheTreeColumn() {
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.addDockWidget(Qt::LeftDockWidgetArea, w.outlinerDock);
    w.outlinerDock->show();
    for (QDockWidget* dock : {static_cast<QDockWidget*>(w.render().renderDock), static_cast<QDockWidget*>(w.render().meshDock)}) {
      QVERIFY(!dock->isVisible());
      dock->toggleViewAction()->trigger();
      QVERIFY(dock->isVisible());
      QVERIFY2(w.tabifiedDockWidgets(w.outlinerDock).contains(dock), qPrintable(dock->objectName()));
    }
  }
};

KESK_TEST(MainWindowRenderTest)
KESK_GL_TEST(MainWindowRenderDockTest)
#include "MainWindowRenderTest.moc"
