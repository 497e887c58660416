/*
 * Drives the main window's menu entries by id and compares what they show or do with the panels,
 * pages and dialogs behind them. Each test of the first suite builds its own MainWindow, calls
 * NobodyIsHere on it, and then sets state, refreshes the menus where it reads their state, and
 * looks an entry up. The second suite runs the AI menu's family against a fake context, with no
 * main window. Environment variables, the engine's program folder, the navigation preset and the
 * stored assistant preference outlive a single window, so tests set them to a known value first or
 * put them back afterwards.
 */
#include "KeskTest.h"
#include "window/menus/MenuBarFamily.h"
#include "window/menus/MenuBook.h"
#include "MenusTestKit.h"

#include "assist/AssistPage.h"
#include "assist/GroundColumn.h"
#include "common/ModelHand.h"
#include "assist/SlmState.h"
#include "assist/AsksColumn.h"
#include "common/FileNames.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "common/Navigation.h"
#include "render/RenderPanel.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/taskmenus/AiMenuContext.h"
#include "window/taskmenus/AiMenuFamily.h"
#include "window/taskmenus/SurfaceMenuFamily.h"
#include "window/taskmenus/RenderMenuFamily.h"
#include "window/menus/HelpMenuFamily.h"
#include "window/workbenches/RenderFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

using MenusTestKit::EntryById;

namespace {

// Matches the action's text exactly, mnemonic ampersand included, so the Media menu is found as
// "M&edia" and not as "Media". Callers use the result without a null check, so the title has to be
// one the bar really holds.
QMenu* TopMenu(MainWindow& w, const QString& title) {
  for (QAction* top : w.menuBar()->actions())
    if (top->menu() && top->text() == title) return top->menu();
  return nullptr;
}

// Looks one level down only and compares the submenu's own title, not the text of the action that
// opens it. Entries without a submenu are passed over.
QMenu* Submenu(QMenu* menu, const QString& title) {
  for (QAction* action : menu->actions())
    if (action->menu() && action->menu()->title() == title) return action->menu();
  return nullptr;
}

// Gives the ticked labels in menu order. Comparing the whole list with a list of one proves both
// that the right entry is ticked and that no other is.
QStringList Ticked(QMenu* menu) {
  QStringList ticked;
  for (QAction* action : menu->actions())
    if (action->isChecked()) ticked << action->text();
  return ticked;
}

// The About window's row of the engine's own answer.
QLabel* AboutVersion(MainWindow& w) {
  // Null until an About window exists. The label is looked up afresh on each call, so a test that
  // waits on it also follows a window that was closed and opened again.
  return w.helpMenu().aboutWindow ? KeskTest::WithHandId<QLabel>(w.helpMenu().aboutWindow, QStringLiteral("about.engine")) : nullptr;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the rows for the
// slot of the same name, and init and cleanup run around each row, not once for the suite.
class MainWindowMenusLaterTest : public QObject {
  Q_OBJECT

 private slots:
  // Sets the program folder again before each row, because the "no engine" row of the About test
  // points it at a temporary folder that is deleted when that row ends.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  // Also runs after a row that failed and returned early, so a variable set with qputenv, such as
  // the 20000 ms sleep, cannot carry over into the next test.
  void cleanup() {
    for (const char* name : {"KESK_STANDIN_RUN_EXIT", "KESK_STANDIN_RUN_SLEEP_MS", "KESK_STANDIN_RUN_LOG"})
      qunsetenv(name);
  }

  // Each entry as the menus show it in a window with nothing open and none of the
  // later panels built: its label, shortcut, and the reason it is greyed or hidden.
  void EntriesOfTheLaterMenus_data() {
    // The why column decides two checks: empty means the entry is enabled with an empty status
    // tip, anything else means it is greyed with exactly that tip. The gap column marks entries
    // that carry the keskMenuGap property and must be hidden as well.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("gap");
    QTest::addColumn<QString>("why");
    // Import Scan is always open; the scan's other entries are greyed with the panel's reasons.
    const QString scan = QStringLiteral("no scan is in the window; Import Scan reads one from a .stl, .obj or .ply file");
    // The CAM entries are greyed with the Open CAM Job entry's reason.
    const QString noCam = QStringLiteral("No solid part is open");
    // The reason given when no poses were read and no other reason was kept; the "none" row of
    // ThePosesWhyNotFollowsWhatWasRead reaches the same words.
    const QString noPoses = QStringLiteral("no run with poses beside it is open");
    const QString noSolid = QStringLiteral("No solid part is open");
    QTest::newRow("filling") << "file.new-surface" << "Filling..." << "" << false << "";
    QTest::newRow("loft") << "surface.loft-through-sections" << "Loft Through Sections..." << "" << false << "";
    QTest::newRow("import scan") << "surface.import-scan" << "Import Scan..." << "" << false << "";
    QTest::newRow("decrease points") << "surface.decrease-control-points" << "Decrease Control Points" << ""
                                     << false << scan;
    QTest::newRow("surface gap") << "surface.surface-cut" << "Surface Cut" << "" << true
                                 << "Not available: surfaces fill a ring of curves, close a gap or loft only.";
    QTest::newRow("study row") << "mesh.thermal-element-order" << "Thermal Element Order" << "" << false << "";
    QTest::newRow("mesh panel") << "render.open-mesh-panel" << "Mesh Panel" << "" << false << "";
    QTest::newRow("boolean") << "mesh.boolean" << "Boolean" << "" << false << "";
    QTest::newRow("study gap") << "mesh.boundary-layer" << "Boundary Layer" << "" << true
                               << "Not available: study meshes have no boundary layers.";
    QTest::newRow("repair gap") << "mesh.harmonize-normals" << "Harmonize Normals" << "" << true
                                << "Not available: mesh editing has no repair tools yet.";
    QTest::newRow("joint kind") << "assembly.joint.rack-pinion" << "Rack and Pinion..." << "" << false << "";
    QTest::newRow("assemble") << "file.assemble" << "Assemble..." << "Ctrl+Shift+B" << false << "";
    QTest::newRow("stop assembling") << "assembly.stop" << "Stop Assembling" << "" << false
                                     << "Nothing is assembling.";
    QTest::newRow("explode") << "assembly.explode" << "Explode" << "" << true
                             << "Not available: parts are placed only where their joints hold them.";
    QTest::newRow("run rig") << "file.run-rig" << "Run Rig..." << "Ctrl+R" << false << "";
    QTest::newRow("play") << "motion.play" << "Play" << "" << false << noPoses;
    // No poses are open in this window either, yet Pause answers with its own reason, where Play
    // and Last Frame give noPoses.
    QTest::newRow("pause") << "motion.pause" << "Pause" << "" << false << "nothing is playing";
    QTest::newRow("last frame") << "motion.last-frame" << "Last Frame" << "" << false << noPoses;
    QTest::newRow("contact") << "motion.contact-pairs" << "Contact Pairs" << "" << true
                             << "Not available: every pair of bodies in a rig collides.";
    QTest::newRow("render now") << "render.render-now" << "Render Now" << "" << false << "";
    QTest::newRow("stop rendering") << "render.stop" << "Stop Rendering" << "" << false << "nothing is rendering";
    QTest::newRow("look") << "render.look.from-card" << "From Card" << "" << false << "";
    QTest::newRow("camera") << "render.camera.current-view" << "Current View" << "" << false << "";
    QTest::newRow("loudness") << "media.loudness" << "Measure Loudness" << "" << false << "";
    QTest::newRow("media stop") << "media.stop" << "Stop" << "" << false << "nothing is running";
    QTest::newRow("re-encode") << "media.re-encode" << "Re-encode" << "" << true
                               << "Not available: a cut copies the video stream without re-encoding.";
    QTest::newRow("drawing sheet") << "part.drawing-sheet" << "Drawing Sheet..." << "" << false << noSolid;
    QTest::newRow("centre marks") << "drawing.center-marks" << "Centre Marks" << "" << false << noSolid;
    QTest::newRow("parts list") << "drawing.parts-list" << "Parts List" << "" << true
                                << "Not available: drawings have no parts list or tolerances yet.";
    QTest::newRow("cam page") << "cam.page.operations" << "Operations" << "" << false << noCam;
    QTest::newRow("cam operation") << "cam.operation.pocket-shape" << "Pocket Shape" << "" << false << noCam;
    QTest::newRow("g-code") << "cam.export-g-code" << "Export G-code..." << "" << false << noCam;
    QTest::newRow("3d pocket") << "cam.operation.3d-pocket" << "3D Pocket" << "" << true
                               << "Not available: milling runs profile, pocket, face and drill only.";
    QTest::newRow("dress-up") << "cam.lead-in-and-out" << "Lead In and Out" << "" << true
                              << "Not available: toolpaths have no dress-ups yet.";
    // Tools names the page of file relations as such; Assembly > Joints is the joints' menu.
    QTest::newRow("file relations") << "part.connections" << "File Relations" << "" << false << noSolid;
    QTest::newRow("command search") << "tools.command-search" << "Command Search..." << "Ctrl+K" << false << "";
    QTest::newRow("edit part") << "part.edit-spec" << "Edit Part" << "Ctrl+E" << false
                               << "No part selected. Select a part in the viewport or the Model Tree.";
    QTest::newRow("plan a goal") << "ai.plan-a-goal" << "Plan a Goal..." << "" << false
                                 << "no project is open, and a plan is written into one";
    QTest::newRow("estimate") << "ai.estimate" << "Estimate" << "" << false << "";
    QTest::newRow("ai jobs") << "ai.slm" << "AI Jobs" << "" << false << "";
    // The Analysis menu names the workspace as its tab does, and the study by its kind.
    QTest::newRow("simulation workspace") << "analysis.strength" << "Simulation" << "" << false << "";
    QTest::newRow("spin") << "analysis.strength.spin" << "Spin" << "" << true
                          << "Not available on the Simulation panel: write the spin in a stress spec and open it "
                             "with Build.";
    QTest::newRow("set a part value") << "tools.set-a-spec-field" << "Set a Part Value..." << "" << false << "";
    QTest::newRow("chapter") << "help.chapter.10" << "10  Models, Plans and Prices" << "" << false << "";
    QTest::newRow("limits chapter") << "help.chapter.07" << "7  What Kesk Does Not Do" << "" << false << "";
    QTest::newRow("about") << "help.about" << "About Kesk" << "" << false << "";
  }

  void EntriesOfTheLaterMenus() {
    QFETCH(QString, id);
    QFETCH(QString, label);
    QFETCH(QString, shortcut);
    QFETCH(bool, gap);
    QFETCH(QString, why);
    MainWindow w;
    w.NobodyIsHere();
    // No menu is opened in this test, so each top menu is noted by hand before its entries are
    // read for their enabled state and tip.
    for (QAction* top : w.menuBar()->actions()) w.menus().NoteMenu(top->menu());
    QAction* entry = EntryById(&w, id);
    QVERIFY2(entry, qPrintable(id));
    QCOMPARE(entry->text(), label);
    QCOMPARE(entry->shortcut().toString(), shortcut);
    QCOMPARE(entry->property("keskMenuGap").toBool(), gap);
    // For "pause" the why is "nothing is playing", so the entry must be disabled with that tip.
    // For "boolean" it is empty, so the entry must be enabled and its tip must be empty too.
    QCOMPARE(entry->isEnabled(), why.isEmpty());
    QCOMPARE(entry->statusTip(), why);
    // Checked one way only: a gap entry must be hidden, but nothing is claimed about whether the
    // other entries are visible.
    if (gap) QVERIFY(!entry->isVisible());
  }

  void ShortcutContextsAndTheBarsOrder() {
    MainWindow w;
    w.NobodyIsHere();
    // An application shortcut fires whichever of the program's windows is active, while a window
    // shortcut needs the entry's own window to be the active one. Ctrl+K is held to the first,
    // Ctrl+E to the second.
    QCOMPARE(EntryById(&w, "tools.command-search")->shortcutContext(), Qt::ApplicationShortcut);
    QCOMPARE(EntryById(&w, "part.edit-spec")->shortcutContext(), Qt::WindowShortcut);
    QStringList joints;
    // Separators and hidden entries are not filtered out, so the comparison fixes the order of the
    // joints and also that nothing else stands between them.
    for (QAction* action : Submenu(TopMenu(w, "Assem&bly"), "Joints")->actions()) joints << action->text();
    QCOMPARE(joints, QStringList({"Fixed...", "Revolute...", "Cylindrical...", "Slider...", "Ball...", "Distance...",
                                  "Parallel...", "Perpendicular...", "Angle...", "Rack and Pinion...", "Screw...",
                                  "Gears...", "Belt..."}));
    // Film... is lent to the Media menu, shown last there.
    QCOMPARE(TopMenu(w, "M&edia")->actions().constLast(), EntryById(&w, "motion.film"));
  }

  void ThePosesWhyNotFollowsWhatWasRead_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("why");
    // A kept reason is supplied although the poses are open, to show that it is not told once they
    // can be played.
    QTest::newRow("open") << true << "ignored" << "";
    QTest::newRow("unreadable") << false << "the poses beside run.json are not a pose track"
                                << "the poses beside run.json are not a pose track";
    QTest::newRow("none") << false << "" << "no run with poses beside it is open";
  }

  void ThePosesWhyNotFollowsWhatWasRead() {
    QFETCH(bool, open);
    QFETCH(QString, kept);
    QFETCH(QString, why);
    MainWindow w;
    w.NobodyIsHere();
    // The state is written straight into the study family, so no run has to be read from disk.
    // NoteMenu has to come after it, since that is what carries the new state to the entries.
    w.study().posesBesideOpen = open;
    w.study().posesBesideWhy = kept;
    w.menus().NoteMenu(TopMenu(w, "M&otion"));
    for (const char* id : {"motion.play", "motion.first-frame", "motion.last-frame"}) {
      QCOMPARE(EntryById(&w, id)->isEnabled(), why.isEmpty());
      QCOMPARE(EntryById(&w, id)->statusTip(), why);
    }
  }

  void NewSurfaceOpensTheFormAtItsMake() {
    MainWindow w;
    w.NobodyIsHere();
    QString shown;
    // Replaces the showing of the form. It reads the make already chosen in the form it is handed,
    // then returns false as a cancel would. If the chooser is missing, the comparison fails on the
    // words "no chooser" instead of on a null pointer.
    w.surfaceMenu().runSurfaceForm = [&shown](QDialog* form) {
      const QComboBox* make = KeskTest::WithHandId<QComboBox>(form, QStringLiteral("surface-form.make"));
      shown = make ? make->currentData().toString() : QStringLiteral("no chooser");
      return false;
    };
    // Taken after the window is built and compared later, so a message left from its start does
    // not matter; only a new one fails the test.
    const QString before = w.lastMessage;
    for (const auto& [id, make] : QList<QPair<QString, QString>>{{"file.new-surface", "fill"},
                                                                 {"surface.fill-boundary-curves", "gap"},
                                                                 {"surface.loft-through-sections", "loft"}}) {
      EntryById(&w, id)->trigger();
      QCOMPARE(shown, make);
    }
    // Cancelled every time: nothing is said.
    QCOMPARE(w.lastMessage, before);
  }

  // These names are refused by form and not only by where they lead: "sub/part" would stay beneath
  // the folder and is refused all the same.
  void MakeSurfaceRefusesNamesOutsideTheFolder_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("climbs out") << "../../escape";
    QTest::newRow("holds a slash") << "sub/part";
    QTest::newRow("dots") << "..";
    QTest::newRow("hidden") << ".surface";
    QTest::newRow("option-like") << "-rf";
    QTest::newRow("empty") << "";
  }

  void MakeSurfaceRefusesNamesOutsideTheFolder() {
    QFETCH(QString, name);
    QTemporaryDir root;
    const QString folder = QDir(root.path()).filePath(QStringLiteral("specs"));
    QVERIFY(QDir().mkpath(folder));
    MainWindow w;
    w.NobodyIsHere();
    w.answers().MakeSurface(folder, QJsonObject{{"name", name}, {"make", "fill"}});
    // The expected message comes from FileNameIsSafe itself, so the test ties MakeSurface to that
    // check's reason without fixing the wording. The name must fail the check here first, or there
    // would be no reason to compare.
    QString expected;
    QVERIFY(!FileNameIsSafe(name, expected));
    QCOMPARE(w.lastMessage, expected);
    QVERIFY(w.voice().lastWarning);
    // The root may still hold only specs, and specs must be empty. QDir::Hidden is needed because
    // a file named after ".surface" would otherwise be left out of the listing.
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"specs"});
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
  }

  void RenderChoicesTickFromThePanelsBox() {
    MainWindow w;
    w.NobodyIsHere();
    QMenu* look = Submenu(TopMenu(w, "&Render"), "Look");
    // A wrong entry is ticked on purpose, so the refresh on aboutToShow has to move the tick and
    // cannot pass by leaving things as they were. Emitting the signal runs its handlers without
    // opening the menu.
    EntryById(&w, "render.look.rubber")->setChecked(true);
    // The render panel's look box: its current text is the tick.
    emit look->aboutToShow();
    QCOMPARE(Ticked(look), QStringList{"From Card"});
    auto* box = w.renderMenu().RenderPanelNow()->findChild<QComboBox*>(QStringLiteral("RenderLookBox"));
    QVERIFY(box);
    // Changing the box does not have to move the tick at once; the test looks again only after the
    // next aboutToShow.
    box->setCurrentText(QStringLiteral("Metal"));
    emit look->aboutToShow();
    QCOMPARE(Ticked(look), QStringList{"Metal"});
    QMenu* camera = Submenu(TopMenu(w, "&Render"), "Camera");
    emit camera->aboutToShow();
    QCOMPARE(Ticked(camera), QStringList{"Current View"});
  }

  // Choosing from the menu sets the panel's box; Render Now with nothing to render is
  // refused with the panel's own reason, not as an unbuilt part of the window.
  void RenderEntriesActOnThePanel() {
    MainWindow w;
    w.NobodyIsHere();
    auto* box = w.renderMenu().RenderPanelNow()->findChild<QComboBox*>(QStringLiteral("RenderLookBox"));
    QVERIFY(box);
    // The other direction from RenderChoicesTickFromThePanelsBox: there the box decides the tick,
    // here the entry sets the box.
    EntryById(&w, "render.look.metal")->trigger();
    QCOMPARE(box->currentText(), QStringLiteral("Metal"));
    QString why;
    // Called directly and not through the entry, because the refusal's reason comes back in the
    // argument. The check on running afterwards shows that nothing was started before the refusal.
    QVERIFY(!w.toolbar().StartRenderNow(why));
    QVERIFY2(!why.isEmpty() && !why.contains("not built"), qPrintable(why));
    QVERIFY(!w.render().renderPanel->running.Alive());
  }

  void CamPagesUntickWithoutTheJobWindow() {
    MainWindow w;
    w.NobodyIsHere();
    // Ticked by hand so that the refresh has something to clear. With no job window there is no
    // current page, and all four page entries must end unticked.
    EntryById(&w, "cam.page.tools")->setChecked(true);
    emit TopMenu(w, "&CAM")->aboutToShow();
    for (const char* id : {"cam.page.job", "cam.page.tools", "cam.page.operations", "cam.page.program"})
      QVERIFY(!EntryById(&w, id)->isChecked());
    // The Operation submenu offers the four operations only.
    QStringList shown;
    for (QAction* action : Submenu(TopMenu(w, "&CAM"), "Operation")->actions())
      if (!action->isSeparator() && action->isVisible()) shown << action->text();
    QCOMPARE(shown, QStringList({"Profile", "Pocket Shape", "Face", "Drilling"}));
  }

  void AskSwitchesToAssistEvenWhenCancelled() {
    MainWindow w;
    w.NobodyIsHere();
    // Skips instead of failing, because the next line goes through this pointer.
    if (!w.workspacesSide().workspaces) QSKIP("this window has no workspaces");
    // Starts in another workspace, so that ending in Assist proves a switch and not just the
    // workspace the window began with.
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Design"));
    QString asked;
    // Records the title and label and then cancels by returning false, leaving the typed text
    // alone. The switch to Assist must happen all the same.
    w.bar().menuAsk.text = [&asked](const QString& title, const QString& label, QString&) {
      asked = title + QStringLiteral(" / ") + label;
      return false;
    };
    EntryById(&w, "ai.ask")->trigger();
    QCOMPARE(asked, QStringLiteral("Ask / Ask about your project or attached files"));
    QCOMPARE(w.workspacesSide().CurrentWorkspace(), QStringLiteral("Assist"));
  }

  // The window's ways in reach the page: Ask... and the question entry point send the
  // text, Plan a Goal... asks a plan of it.
  void TheWaysInSendAndPlan() {
    QTemporaryDir dir;
    MainWindow w;
    w.NobodyIsHere();
    AssistPage* page = w.projectLife().TheAssistPage();
    QVERIFY(page && page->state);
    SlmProvider provider;
    provider.id = QStringLiteral("ollama");
    provider.kind = QStringLiteral("ollama");
    provider.models = {QStringLiteral("llama3.1:8b")};
    // The page is given one provider with one model by hand, before the first question is sent.
    page->state->ShowProviders({provider});
    QString answer = QStringLiteral("  how thick is the wall?  ");
    // The hook holds answer by reference, so assigning to answer later changes what the next
    // prompt "types". Returning true stands for accepting the prompt.
    w.bar().menuAsk.text = [&answer](const QString&, const QString&, QString& typed) {
      typed = answer;
      return true;
    };
    EntryById(&w, "ai.ask")->trigger();
    QCOMPARE(page->asks->liveAsks.size(), 1);
    // The spaces typed at both ends are gone, while the question itself is unchanged.
    QCOMPARE(page->asks->liveAsks.first().question, QStringLiteral("how thick is the wall?"));
    // The second question is sent only once the first is over. How the first one ended does not
    // matter to this test.
    QTRY_VERIFY(!page->state->Asking());
    w.readouts().AskAssist(QStringLiteral("and the rib?"));
    QCOMPARE(page->asks->liveAsks.last().question, QStringLiteral("and the rib?"));
    QTRY_VERIFY(!page->state->Asking());

    // The window and the page learn of the project separately, through projectRoot and ProjectIs.
    // Plan a Goal is greyed while no project is open and a disabled QAction ignores trigger(), so
    // the commands are noted after the root is set and before the entry is triggered.
    w.projectRoot = dir.path();
    w.menus().NoteCommands();
    page->ProjectIs(dir.path());
    QSignalSpy planned(page, &AssistPage::PlanAsked);
    answer = QStringLiteral(" a lighter bracket ");
    EntryById(&w, "ai.plan-a-goal")->trigger();
    QCOMPARE(planned.count(), 1);
    QCOMPARE(planned.first().first().toString(), QStringLiteral("a lighter bracket"));
    // Only spaces: accepted in the prompt but empty once trimmed, so no second plan is asked for
    // and the count stays at 1.
    answer = QStringLiteral("   ");
    EntryById(&w, "ai.plan-a-goal")->trigger();
    QCOMPARE(planned.count(), 1);
    // Lets engine runs begun along the way end while the window and the project's folder still
    // exist; both are destroyed when the test returns.
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
  }

  // Attach File... presses the page's own Attach: with a project the typed link is
  // attached; without one the greyed button's tip is said and nothing is attached.
  void AttachPressesTheAssistPagesButton_data() {
    QTest::addColumn<bool>("project");
    QTest::addColumn<int>("attached");
    QTest::addColumn<QString>("said");
    QTest::newRow("with a project") << true << 1 << "";
    QTest::newRow("greyed without a project") << false << 0
                                              << "Attach a file, or the link typed in the question field.";
  }

  void AttachPressesTheAssistPagesButton() {
    QFETCH(bool, project);
    QFETCH(int, attached);
    QFETCH(QString, said);
    QTemporaryDir dir;
    MainWindow w;
    w.NobodyIsHere();
    // The row with a project expects nothing to be said, so words left from the window's start are
    // cleared before the press.
    w.lastMessage.clear();
    AssistPage* page = w.projectLife().TheAssistPage();
    QVERIFY(page);
    if (project) page->ProjectIs(dir.path());
    // The link is filled in for both rows, so in the greyed row it is the missing project, and not
    // a missing link, that stops the attachment.
    page->Prefill(QStringLiteral("https://example.org/bracket.pdf"));
    EntryById(&w, "ai.attach")->trigger();
    QCOMPARE(page->ground->SavedAttachments().size(), attached);
    QCOMPARE(w.lastMessage, said);
  }

  void AttachWithoutAButtonSaysSo() {
    MainWindow w;
    w.NobodyIsHere();
    // A page whose Attach the hand cannot find.
    w.projectLife().TheAssistPage()->attachButton->setProperty("handId", QString());
    EntryById(&w, "ai.attach")->trigger();
    QCOMPARE(w.lastMessage, QStringLiteral("the Assist page has no Attach button"));
  }

  // Mouse Controls opens one window listing the controls of the preset in use, in
  // words, and follows a preset chosen while it is open; nothing is said as refused.
  void MouseControlsListsThePresetInUse() {
    // Puts the preset back when the test leaves, including by a failed check that returns early,
    // because Navigation::The() is shared by the whole process. It is declared before the window
    // and so is destroyed after it, when no window is left to follow the change.
    struct Back {
      ~Back() {
        QString reason;
        Navigation::The()->Use(QStringLiteral("kesk"), reason);
      }
    } back;
    QString reason;
    QVERIFY2(Navigation::The()->Use(QStringLiteral("kesk"), reason), qPrintable(reason));
    MainWindow w;
    w.NobodyIsHere();
    w.lastMessage.clear();
    EntryById(&w, "help.mouse-controls")->trigger();
    // The second press must find the open window: the count below is 1, not 2.
    EntryById(&w, "help.mouse-controls")->trigger();
    QCOMPARE(w.findChildren<QDialog*>(QStringLiteral("mouse-controls")).size(), 1);
    QDialog* shown = w.helpMenu().mouseControlsWindow;
    QVERIFY(shown && shown->isVisible());
    QCOMPARE(w.lastMessage, QString());
    QVERIFY(!w.voice().lastWarning);
    // Reads the rows from the form on each call and keeps none, so it can be used again after the
    // preset has changed. Each row becomes "label = value", such as "Pan = middle".
    const auto listed = [shown] {
      QStringList rows;
      auto* form = qobject_cast<QFormLayout*>(shown->findChild<QWidget*>(QStringLiteral("mouse-controls.list"))->layout());
      for (int i = 0; form && i < form->rowCount(); ++i)
        rows << QStringLiteral("%1 = %2").arg(
                    qobject_cast<QLabel*>(form->itemAt(i, QFormLayout::LabelRole)->widget())->text(),
                    qobject_cast<QLabel*>(form->itemAt(i, QFormLayout::FieldRole)->widget())->text());
      return rows;
    };
    const auto labelled = [shown](const char* id) {
      return shown->findChild<QLabel*>(QString::fromLatin1(id))->text();
    };
    QCOMPARE(labelled("mouse-controls.preset"), QStringLiteral("Navigation: Kesk"));
    QCOMPARE(listed(), (QStringList{"Orbit = left", "Pan = middle", "Drag zoom = nothing", "Wheel = zoom",
                                    "Zoom at cursor = on", "Pinch = toward pointer", "Two fingers = orbit",
                                    "Shift+two fingers = pan", "Rotate = ignored", "Frame = F"}));
    QCOMPARE(labelled("mouse-controls.style"), QStringLiteral("Style: Kesk's own"));

    // The window is still open here. Its labels are compared straight after Use, without waiting
    // on the event loop, so it has to follow the preset within that call.
    QVERIFY2(Navigation::The()->Use(QStringLiteral("freecad"), reason), qPrintable(reason));
    QCOMPARE(labelled("mouse-controls.preset"), QStringLiteral("Navigation: Middle and Left Orbit"));
    QCOMPARE(listed().first(), QStringLiteral("Orbit = middle+(left or right)"));
    QCOMPARE(listed().last(), QStringLiteral("Frame = V, S"));
    QCOMPARE(labelled("mouse-controls.style"), QStringLiteral("Style: as in FreeCAD 1.1"));
  }

  void AboutShowsTheVersionOrWhyNot_data() {
    // An empty exit code leaves the variable unset, so the engine answers normally. With engine
    // false the program folder is an empty one, and there is nothing to run.
    QTest::addColumn<QByteArray>("exitCode");
    QTest::addColumn<bool>("engine");
    QTest::newRow("the stand-in") << QByteArray() << true;
    QTest::newRow("exit 3") << QByteArray("3") << true;
    QTest::newRow("no engine") << QByteArray() << false;
  }

  void AboutShowsTheVersionOrWhyNot() {
    QFETCH(QByteArray, exitCode);
    QFETCH(bool, engine);
    QTemporaryDir empty;
    if (!exitCode.isEmpty()) qputenv("KESK_STANDIN_RUN_EXIT", exitCode);
    if (!engine) Engine::Internal::SetProgramFolder(empty.path());
    // The expected text is worked out from a direct run of the same verb. A run that exits 0 gives
    // its trimmed output; exit 3 and an engine that never ran both give "Not read: " and the
    // reply's own sentence.
    const EngineReply direct = Engine::Run({QStringLiteral("version")}, 30000);
    const QString expected = direct.ran && direct.exitCode == 0 ? direct.out.trimmed()
                                                                : QStringLiteral("Not read: ") + direct.sentence();
    // Checked on the plain row only: the window and the direct run could agree on an empty answer,
    // and the comparison further down would not notice.
    if (engine && exitCode.isEmpty()) QVERIFY(!expected.contains(QLatin1Char('\n')) && !expected.isEmpty());
    MainWindow w;
    w.NobodyIsHere();
    EntryById(&w, "help.about")->trigger();
    QVERIFY(AboutVersion(w));
    QCOMPARE(w.helpMenu().aboutWindow->windowTitle(), QStringLiteral("About Kesk"));
    // The window opens before the engine has answered and shows "Reading..." until then;
    // QTRY_VERIFY keeps the event loop turning so that the answer can arrive.
    QTRY_VERIFY(AboutVersion(w)->text() != QLatin1String("Reading..."));
    QCOMPARE(AboutVersion(w)->text(), expected);
    // The version is the window's own, whatever the engine answers.
    auto* own = KeskTest::WithHandId<QLabel>(w.helpMenu().aboutWindow, QStringLiteral("about.version"));
    QVERIFY(own);
    QCOMPARE(own->text(), HelpMenuFamily::OwnVersion());
    // Two or three groups of digits: "1.4" and "1.4.2" match, "1.4-beta" does not.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+(\\.\\d+)?$")).match(own->text()).hasMatch());
    // The stand-in is built with this window, so About names one version twice, written
    // alike, as Installation and System Info name it.
    if (engine && exitCode.isEmpty()) QCOMPARE(expected, QStringLiteral("Kesk stand-in engine %1").arg(own->text()));
  }

  void AboutGivesUpAfterItsWait() {
    // The engine sleeps for 20000 ms while the window waits only 300, so the wait runs out first.
    // It is set before ShowAbout, which starts the read.
    qputenv("KESK_STANDIN_RUN_SLEEP_MS", "20000");
    MainWindow w;
    w.NobodyIsHere();
    w.helpMenu().aboutVersionWaitMs = 300;
    w.helpMenu().ShowAbout();
    // Compared before the event loop has turned again, while the placeholder must still stand.
    QCOMPARE(AboutVersion(w)->text(), QStringLiteral("Reading..."));
    QTRY_VERIFY_WITH_TIMEOUT(AboutVersion(w)->text() != QLatin1String("Reading..."), 60000);
    QVERIFY2(AboutVersion(w)->text().startsWith(QLatin1String("Not read: ")), qPrintable(AboutVersion(w)->text()));
    // The prefix alone is not enough; some reason has to follow it.
    QVERIFY(AboutVersion(w)->text().size() > QStringLiteral("Not read: ").size());
  }

  void ASecondAboutRaisesTheFirst() {
    qputenv("KESK_STANDIN_RUN_LOG", "about-runs.log");
    const QString log = QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("about-runs.log"));
    // Runs logged by an earlier test run must not be counted below.
    QFile::remove(log);
    MainWindow w;
    w.NobodyIsHere();
    w.helpMenu().ShowAbout();
    // A QPointer turns null when its dialog is deleted, which is how the test later sees that
    // closing really destroyed the window and did not just hide it.
    QPointer<QDialog> first = w.helpMenu().aboutWindow;
    QTRY_VERIFY(AboutVersion(w)->text() != QLatin1String("Reading..."));
    w.helpMenu().ShowAbout();
    QCOMPARE(w.helpMenu().aboutWindow, first);
    // Counts the dialogs of any kind beneath the window, so a second About could not hide under
    // another name.
    QCOMPARE(w.findChildren<QDialog*>().size(), 1);
    QFile runs(log);
    QVERIFY(runs.open(QIODevice::ReadOnly));
    // The window asks the engine other things as it starts: only version runs count.
    QCOMPARE(runs.readAll().count(R"("args":["version"])"), 1);
    runs.close();
    // Closed, it is gone; the next one is new and reads again.
    first->close();
    // The deletion may come on a later turn of the event loop, so it is waited for; the next
    // ShowAbout then has no old window to raise.
    QTRY_VERIFY(!first);
    w.helpMenu().ShowAbout();
    QVERIFY(w.helpMenu().aboutWindow);
    // The placeholder is back, so the new window did not take over the answer the first one had
    // read.
    QCOMPARE(AboutVersion(w)->text(), QStringLiteral("Reading..."));
    QTRY_VERIFY(AboutVersion(w)->text() != QLatin1String("Reading..."));
  }

  void TheSwitchListensAndStopsOnTheWindowsOwnSocket() {
    MainWindow w;
    w.NobodyIsHere();
    QVERIFY(w.hand);
    QAction* allow = EntryById(&w, "ai.allow-assistant-control");
    QVERIFY(allow->isCheckable());
    // The entry may start either way, depending on the stored preference. Unticking it first makes
    // the next setChecked(true) a real change; on an entry already ticked it would emit nothing.
    allow->setChecked(false);
    QVERIFY(!w.hand->Listening());
    allow->setChecked(true);
    QVERIFY(Preferences::The()->AssistantControl());
    QVERIFY(w.hand->Listening());
    QCOMPARE(w.hand->socketPath, ModelHand::DefaultPath());
    const QByteArray token = w.hand->token;
    // Ticked again while listening: the hand is left alone.
    w.aiMenu().SwitchAssistantControl(true);
    // The call above goes to the family directly, since ticking a ticked entry emits no signal. An
    // unchanged token is the sign that the hand was not started over.
    QCOMPARE(w.hand->token, token);
    allow->setChecked(false);
    QVERIFY(!Preferences::The()->AssistantControl());
    QVERIFY(!w.hand->Listening());
    // The token file has to go with the socket it belongs to.
    QVERIFY(!QFile::exists(ModelHand::TokenPathFor(ModelHand::DefaultPath())));
    // A hand listening somewhere else is not the window's own socket: unticking stores
    // the preference and leaves it listening.
    QTemporaryDir other;
    QString why;
    const QString elsewhere = QDir(other.path()).filePath(QStringLiteral("elsewhere.sock"));
    // The same hand is now moved to a path that is not the default, to tell "listening" apart from
    // "listening on the window's own socket".
    QVERIFY2(w.hand->Listen(elsewhere, why), qPrintable(why));
    allow->setChecked(true);
    QCOMPARE(w.hand->socketPath, elsewhere);
    allow->setChecked(false);
    QVERIFY(!Preferences::The()->AssistantControl());
    QCOMPARE(w.hand->socketPath, elsewhere);
    QVERIFY(QFile::exists(ModelHand::TokenPathFor(elsewhere)));
    // The window's own socket named another way is still the window's own.
    const QString sameFile = QFileInfo(ModelHand::DefaultPath()).absolutePath() + QStringLiteral("/./window.sock");
    QVERIFY2(w.hand->Listen(sameFile, why), qPrintable(why));
    // The two paths differ as text, one holding "/./", yet name one file. Unticking must still
    // stop the hand, so comparing the strings alone would not do.
    QVERIFY(w.hand->socketPath != ModelHand::DefaultPath());
    // The last untick left the entry off, so it is ticked first; otherwise unticking would change
    // nothing and run no handler.
    allow->setChecked(true);
    allow->setChecked(false);
    QVERIFY(!w.hand->Listening());
  }

  void TheSwitchRefusedByAnotherWindowStaysTicked() {
    ModelHand first(nullptr);
    QString why;
    // Takes the default socket before the window is built, so the window's own hand finds it in
    // use.
    QVERIFY2(first.Listen(ModelHand::DefaultPath(), why), qPrintable(why));
    MainWindow w;
    w.NobodyIsHere();
    QVERIFY(w.hand);
    QAction* allow = EntryById(&w, "ai.allow-assistant-control");
    // Off and then on, so that the tick is a change whatever preference was stored.
    allow->setChecked(false);
    allow->setChecked(true);
    QVERIFY(!w.hand->Listening());
    // The tick stands for the user's choice and not for the hand's state: the preference is stored
    // although listening failed.
    QVERIFY(Preferences::The()->AssistantControl());
    QCOMPARE(w.lastMessage, QStringLiteral("another Kesk window already answers on %1").arg(ModelHand::DefaultPath()));
    // The refused attempt must leave the first hand's socket working.
    QVERIFY(first.Listening());
  }

  void UninstallStopsTheHandFirst() {
    MainWindow w;
    w.NobodyIsHere();
    QVERIFY(w.hand);
    QString why;
    // The hand is started directly and not through the menu entry, so this test does not depend on
    // the stored preference.
    QVERIFY2(w.hand->Listen(ModelHand::DefaultPath(), why), qPrintable(why));
    w.helpMenu().StopEverythingForUninstall();
    QVERIFY(!w.hand->Listening());
    QVERIFY(!QFile::exists(ModelHand::TokenPathFor(ModelHand::DefaultPath())));
  }
};

KESK_TEST(MainWindowMenusLaterTest)

namespace {

// The AI menu's context with no window behind it: the Assist page is made only when
// the family asks for it, holding one Attach button as the test sets it.
class AiMenuFakeWindow final : public AiMenuContext {
 public:
  // Owns the page, which is made as a child of this window and is deleted with it; the QPointer
  // below only watches it.
  QMainWindow host;
  // This and the next two fields are read once, when the page is made, so a test has to set them
  // before the first EnsureAssistPage.
  bool pageHasButton = true;
  bool buttonEnabled = true;
  QString buttonTip;
  QPointer<QWidget> page;
  int presses = 0;

  // Calling it again keeps the page already made, and with it the button and the count of presses.
  // Without pageHasButton the page exists but is empty, which is the "no button" row.
  void EnsureAssistPage() override {
    if (page) return;
    page = new QWidget(&host);
    if (!pageHasButton) return;
    auto* attach = new QPushButton(QStringLiteral("Attach"), page);
    // The family finds the button by this id, so it has to be the one the real page's button
    // carries.
    HandId(attach, QStringLiteral("assist.attach"));
    attach->setEnabled(buttonEnabled);
    attach->setToolTip(buttonTip);
    // Counts clicks that really reach the button. A disabled button ignores click(), so a greyed
    // one leaves the count at 0.
    QObject::connect(attach, &QPushButton::clicked, page, [this] { ++presses; });
  }
  // Null until EnsureAssistPage has run, so the family has to make the page before it searches it.
  QWidget* AssistPageHolder() const override { return page; }
  QMainWindow& Host() override { return host; }
  // A reference cannot be null, so the reference getters that Attach File has no use for end the
  // program with a message, while the unused pointer getters return null.
  MenuBook& menus() override { qFatal("Attach File adds no menu entries"); }
  // Drops the words, since the test reads the reason from the argument of PressAssistAttach.
  void SayRefused(const QString&, const QString&) override {}
  void ShowOnInfoLine(const QString&) override {}
  Workspaces* TheWorkspaces() const override { return nullptr; }
  QString ProjectRoot() const override { return QString(); }
  void OpenSettingsWindow(const QString&, const QString&) override {}
  std::function<bool(const QString&, const QString&, QString&)> AskText() const override { return {}; }
  QString CurrentWorkspace() const override { return QString(); }
  AssistPage* TheAssistPage() const override { return nullptr; }
  ModelHand* Hand() const override { return nullptr; }
  SlmState* Slm() const override { return nullptr; }
  PlanFamily& plans() override { qFatal("Attach File speaks to no plans"); }
  SlmHubFamily& slmHub() override { qFatal("Attach File speaks to no SLM hub"); }
};

}  // namespace

// The AI menu's family on a context of its own: Attach File presses the Assist page's
// own button, made first, and a greyed one answers with its tip without a press.
class AiMenuFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  void Attach_data() {
    QTest::addColumn<bool>("hasButton");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QString>("why");
    QTest::newRow("ready") << true << true << QString() << true << QString();
    QTest::newRow("greyed with a tip") << true << false << QStringLiteral("Open a project first.") << false
                                       << QStringLiteral("Open a project first.");
    // A greyed button with no tip still counts as not pressed, and the reason stays empty; none is
    // made up for it.
    QTest::newRow("greyed without a tip") << true << false << QString() << false << QString();
    QTest::newRow("no button") << false << true << QString() << false
                               << QStringLiteral("the Assist page has no Attach button");
  }
  void Attach() {
    QFETCH(bool, hasButton);
    QFETCH(bool, enabled);
    QFETCH(QString, tip);
    QFETCH(bool, pressed);
    QFETCH(QString, why);
    AiMenuFakeWindow window;
    window.pageHasButton = hasButton;
    window.buttonEnabled = enabled;
    window.buttonTip = tip;
    // Declared after the window it works on, so it is destroyed first and its context outlives it.
    AiMenuFamily ai(window);
    // Starts as a word that no row expects. In "greyed without a tip" the reason must come back
    // empty, so a call that left the argument untouched would still hold "unset" and fail.
    QString said = QStringLiteral("unset");
    // No page yet: the press makes it, then finds the button on it.
    QCOMPARE(ai.PressAssistAttach(said), pressed);
    QVERIFY(window.page);
    // Exactly one click for a press that succeeds, and none for a refusal.
    QCOMPARE(window.presses, pressed ? 1 : 0);
    // After a successful press the content of said is left unchecked.
    if (!pressed) QCOMPARE(said, why);
  }
};

// Both test classes are declared in a .cpp with Q_OBJECT, so the .moc included below has to follow
// them; without it their meta-object code would be missing at link time.
KESK_TEST(AiMenuFamilyTest)
#include "MainWindowMenusLaterTest.moc"
