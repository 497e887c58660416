/*
 * Checks the View, Window and Part menus of a real main window against the viewport, the
 * workspaces, the docks and the engine they speak for. The cases emit aboutToShow by hand, because
 * that signal is what makes a menu reread the state and rebuild its entries. Entries are mostly
 * fetched by hand id, then triggered or read for their tick, tip and enabled state. Some cases
 * write settings or save workspaces, and one starts a real engine session, so a few of them put
 * things back at their end.
 */
#include "KeskTest.h"
#include "forms/FeatureForm.h"
#include "MenusTestKit.h"

#include "commands/ToolRow.h"
#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"
#include "partfacts/KindFormPlace.h"
#include "forms/KindTable.h"
#include "viewport/ViewportWidget.h"
#include "window/menus/MenuBarFamily.h"
#include "window/chrome/CommandRegistry.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/taskmenus/PartMenuFamily.h"
#include "window/menus/ViewMenuFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QToolBar>
#include <QTemporaryDir>
#include <QtTest>

using MenusTestKit::EntryById;

namespace {

// Looks at direct entries only and compares the title exactly, an ampersand included. Returns null
// when there is no such submenu.
QMenu* SubmenuOf(QMenu* menu, const QString& title) {
  for (QAction* action : menu->actions())
    if (action->menu() && action->menu()->title() == title) return action->menu();
  return nullptr;
}

}  // namespace

// Each case makes a window of its own, but the settings, the program folder and the table of kinds
// outlive a window and need care between cases.
class MainWindowMenusViewTest : public QObject {
  Q_OBJECT

 private slots:
  // Puts back the program folder before each case, which matters after the one that points it at
  // an empty temporary folder.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // The request is a toggle with one name for both directions. Choosing the projection already in
  // use must therefore send nothing, or it would switch away from what was asked.
  void ProjectionSendsOnePerspPerRealChange() {
    MainWindow w;
    w.NobodyIsHere();
    QVERIFY(w.viewport && w.toolRows().toolRow);
    QSignalSpy asked(w.toolRows().toolRow, &ToolRow::ViewWanted);
    // The case takes its start from the viewport, so it holds whichever projection a new window
    // has. Starting in orthographic, same is the orthographic entry and other the perspective one.
    const bool ortho = w.viewport->CameraNow().orthographic;
    QAction* same = EntryById(&w, ortho ? "view.projection.orthographic" : "view.projection.perspective");
    QAction* other = EntryById(&w, ortho ? "view.projection.perspective" : "view.projection.orthographic");
    same->trigger();
    QCOMPARE(asked.count(), 0);
    other->trigger();
    QCOMPARE(asked.count(), 1);
    // The word is the same whichever way the change goes.
    QCOMPARE(asked.first().first().toString(), QStringLiteral("Persp"));
    // The window answered the request; the check marks follow the viewport when the
    // submenu opens.
    QCOMPARE(w.viewport->CameraNow().orthographic, !ortho);
    QMenu* projection = SubmenuOf(w.bar().viewMenu, QStringLiteral("Projection"));
    emit projection->aboutToShow();
    QVERIFY(other->isChecked());
    // CameraNow gives access to the live camera, so this changes the projection without the menu
    // being told. The tick is right again only because opening the submenu reads the viewport.
    w.viewport->CameraNow().orthographic = ortho;
    emit projection->aboutToShow();
    QVERIFY(same->isChecked());
  }

  void ViewEntriesCarryTheirKeysAndFlags() {
    MainWindow w;
    w.NobodyIsHere();
    // Home has no key; the other seven views have the digits 0 to 6.
    const QList<QPair<QString, QString>> keys{{"home", ""},  {"isometric", "0"}, {"front", "1"}, {"top", "2"},
                                             {"right", "3"}, {"back", "4"},      {"bottom", "5"}, {"left", "6"}};
    for (const auto& [view, key] : keys) {
      QAction* action = EntryById(&w, "view.standard." + view);
      QCOMPARE(action->shortcut().toString(), key);
      // A widget shortcut acts only while the widget that holds the action has the focus, so a
      // digit typed into a field elsewhere is not taken for a view change.
      if (!key.isEmpty()) QCOMPARE(action->shortcutContext(), Qt::WidgetShortcut);
    }
    QVERIFY(w.viewport->actions().contains(EntryById(&w, "view.fit-all")));
    QAction* handle = EntryById(&w, "view.show.handle");
    QAction* outline = EntryById(&w, "view.show.selection-outline");
    // The opposite of the current flag is set because setChecked sends no signal when the state
    // stays the same, and the viewport would then not be reached.
    handle->setChecked(!w.viewport->showHandle);
    QCOMPARE(w.viewport->showHandle, handle->isChecked());
    outline->setChecked(!w.viewport->showSelectionOutline);
    QCOMPARE(w.viewport->showSelectionOutline, outline->isChecked());
    QCOMPARE(w.viewMenus().displayRows.size(), 8);
    // One place in the list is null, so code that walks displayRows must allow for it, and the
    // mesh edges row is found at 7, not 6.
    QCOMPARE(w.viewMenus().displayRows[6], nullptr);
    QCOMPARE(w.viewMenus().displayRows[7], EntryById(&w, "view.show.mesh-edges"));
    // Normal To is one command of the registry, shown in the menu.
    QAction* normal = EntryById(&w, "view.normal-to");
    // The same pointer is expected, not a second action with the same id, so that state and
    // shortcut have one home.
    QCOMPARE(normal, CommandRegistry::For(&w)->Action("view.normal-to"));
    QVERIFY(w.bar().viewMenu->actions().contains(normal));
  }

  // Both wishes are tried, so a fixed default could not pass for a setting that was read.
  void ToolHubStartsAsTheKeptWish() {
    QSettings shell(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("DazoVived"));
    for (const bool wanted : {true, false}) {
      // The wish has to be stored and synced before the window is built, since the action is
      // compared right after that.
      shell.setValue(QStringLiteral("toolHub/shown"), wanted);
      shell.sync();
      MainWindow w;
      w.NobodyIsHere();
      QCOMPARE(w.viewMenus().toolHubAction->isChecked(), wanted);
    }
    // Takes the key away again, so that later windows start without a wish from this case.
    shell.remove(QStringLiteral("toolHub/shown"));
  }

  // On an empty window each entry is greyed for its own reason, and the reason is worked out when
  // the menu opens.
  void HidingEntriesExplainThemselves() {
    MainWindow w;
    w.NobodyIsHere();
    emit w.bar().viewMenu->aboutToShow();
    QCOMPARE(EntryById(&w, "view.hide-selected")->toolTip(), QStringLiteral("nothing is selected in the viewport"));
    QCOMPARE(EntryById(&w, "view.show-all")->toolTip(), QStringLiteral("no part is hidden"));
    QCOMPARE(EntryById(&w, "view.fit-all")->toolTip(),
             QStringLiteral("nothing is drawn in the viewport, so there is nothing to fit"));
    QCOMPARE(w.bar().frameSelectionAction->statusTip(),
             QStringLiteral("nothing is drawn in the viewport, so there is nothing to fit"));
    QString reason;
    // An unknown filter name is refused with the list of names that do work.
    QVERIFY(!w.selection().UsePickFilter(QStringLiteral("Nowhere"), reason));
    QCOMPARE(reason, QStringLiteral("there is no view bar button called Nowhere; the filter is Vertex, Edge, Face, Body"));
  }

  // The menu is made anew at each opening. Entries, submenus and registered ids must not pile up
  // when that happens more than once.
  void WindowMenuRebuildsWithoutGrowing() {
    MainWindow w;
    w.NobodyIsHere();
    QVERIFY(w.workspacesSide().workspaces);
    QString why;
    // Fills the list up to twelve names, so that there are more workspaces than digit keys. With
    // seven names at the start the loop saves My Layout 1 to My Layout 5.
    for (int i = 1; w.workspacesSide().workspaces->Names().size() < 12; ++i)
      QVERIFY2(w.workspacesSide().workspaces->SaveAs(QStringLiteral("My Layout %1").arg(i), why),
               qPrintable(why));
    emit w.bar().windowMenu->aboutToShow();
    const int entries = w.bar().windowMenu->actions().size();
    emit w.bar().windowMenu->aboutToShow();
    QCOMPARE(w.bar().windowMenu->actions().size(), entries);
    // Counts child objects, not entries. A submenu taken out of the menu but not yet deleted would
    // still be found and make this more than 2.
    QCOMPARE(w.bar().windowMenu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
    QMenu* chosen = SubmenuOf(w.bar().windowMenu, QStringLiteral("Workspace"));
    const QList<QAction*> rows = chosen->actions();
    QCOMPARE(rows.size(), 12);
    // Row 0 has Ctrl+1 and row 8 has Ctrl+9; rows 9 to 11 have no key.
    for (int i = 0; i < rows.size(); ++i)
      QCOMPARE(rows[i]->shortcut().toString(), i < 9 ? QStringLiteral("Ctrl+%1").arg(i + 1) : QString());
    // The id is made from the layout's name, in lower case with hyphens for the spaces.
    QVERIFY(EntryById(&w, "window.workspace.my-layout-2"));
    // Each entry reads as its tab on the workspace bar does; a layout of one's own by its name.
    QStringList labels;
    for (QAction* row : rows.mid(0, 6)) labels << row->text();
    QCOMPARE(labels, (QStringList{"Part", "Assembly", "Motion", "Simulation", "Thermal", "Render"}));
    QCOMPARE(rows.at(7)->text(), QStringLiteral("My Layout 1"));
    // The label says Part while the id says model, so an id cannot be worked out from the text of
    // a built-in workspace.
    QCOMPARE(KeskTest::HandIdOf(rows.at(0)), QStringLiteral("window.workspace.model"));
    int messages = 0;
    // Adds one for each match, so a second registration during the rebuild would give 2.
    for (const QString& id : CommandRegistry::For(&w)->order) messages += id == QLatin1String("window.messages");
    QCOMPARE(messages, 1);
  }

  // The submenu ticks what the workspace bar ticks: the workspace, or the drawing sheet
  // in front in its place, which it then names as the bar does.
  void WindowMenuTicksWhatTheBarTicks() {
    MainWindow w;
    w.NobodyIsHere();
    QToolBar* bar = w.workspacesSide().workspaceBar;
    QVERIFY(bar);
    // Opens the menu on each call and looks up the submenu after that, so that the ticks read are
    // those of the latest rebuild.
    const auto ticked = [&w] {
      emit w.bar().windowMenu->aboutToShow();
      QStringList rows;
      for (QAction* row : SubmenuOf(w.bar().windowMenu, QStringLiteral("Workspace"))->actions())
        if (row->isChecked()) rows << row->text();
      return rows;
    };
    // A hidden button can still be checked, so visibility is asked as well.
    const auto barTicked = [bar] {
      QStringList rows;
      for (QAction* row : bar->actions())
        if (row->isVisible() && row->isChecked()) rows << row->text();
      return rows;
    };
    const QStringList before = ticked();
    // Exactly one workspace is ticked before the drawing sheet comes in front.
    QCOMPARE(before.size(), 1);
    MarkDrawingOnWorkspaceBar(bar, true);
    QCOMPARE(ticked(), QStringList{"Drawing"});
    QCOMPARE(ticked(), barTicked());
    // The drawing has an entry and id of its own while it is in front.
    QVERIFY(EntryById(&w, "window.workspace.drawing-in-front"));
    MarkDrawingOnWorkspaceBar(bar, false);
    // Once the mark is taken off, the tick is back on the workspace it stood on before.
    QCOMPARE(ticked(), before);
  }

  // The panels keep their places however they are shown, raised and tabbed, so that a
  // click lands on the entry it landed on before; each says what it holds.
  void WindowMenuPanelsKeepTheirPlaces() {
    MainWindow w;
    w.NobodyIsHere();
    // Collects the entries between the first and the second separator as "text | id | tip", so one
    // string comparison covers all three.
    auto panelEntries = [&w] {
      emit w.bar().windowMenu->aboutToShow();
      QStringList rows;
      int separators = 0;
      for (QAction* action : w.bar().windowMenu->actions()) {
        separators += action->isSeparator() ? 1 : 0;
        if (separators == 1 && !action->isSeparator())
          rows << action->text() + " | " + KeskTest::HandIdOf(action) + " | " + action->toolTip();
      }
      return rows;
    };
    const QStringList before = panelEntries();
    // mid gives an empty list when there are too few entries, so a shortened menu fails the
    // comparison instead of reading past the end.
    QCOMPARE(before.mid(3, 1), QStringList{"AI Jobs | window.slm | Set up and monitor AI jobs. No model runs until it is turned on."});
    QStringList titles;
    for (const QString& row : before) titles << row.section(" | ", 0, 0);
    QCOMPARE(titles, (QStringList{"Model Tree", "Properties", "Content", "AI Jobs", "Simulation", "Thermal", "Media",
                                  "Results", "Sketch", "Render", "Mesh", "Plan", "Result Summary", "Assist History",
                                  "Assistant Chat", "Sample", "Manual", "CAM", "Scan"}));
    // The summary dock is named for what it holds and keeps the hand id macros name.
    QCOMPARE(before.at(12).section(" | ", 0, 1), QString("Result Summary | window.result"));
    QCOMPARE(before.at(7).section(" | ", 0, 1), QString("Results | window.results"));
    // So are the two assistant docks.
    QCOMPARE(before.at(13).section(" | ", 0, 1), QString("Assist History | window.assist"));
    QCOMPARE(before.at(14).section(" | ", 0, 1), QString("Assistant Chat | window.assistant"));
    QStringList tips;
    // Taken from the third part to the end, so a tip that held the divider itself would stay
    // whole.
    for (const QString& row : before) tips << row.section(" | ", 2);
    // The names that read alike are told apart by their tips.
    QCOMPARE(tips.at(7), QString("The long results pages of the stress and heat studies"));
    QCOMPARE(tips.at(12), QString("A short summary of the study result shown on the part"));
    QCOMPARE(tips.at(13), QString("The Assist page beside the view: its history, sources and model settings"));
    QCOMPARE(tips.at(14), QString("Ask the assistant about the project, or describe a change"));
    // The return value is the number of entries removed, so 0 means that no two panels share a
    // tip.
    QCOMPARE(tips.removeDuplicates(), 0);
    // Raising a dock moves it among the window's children.
    for (QDockWidget* dock : {w.thermalDock, w.mediaDock, w.studyDock}) {
      dock->show();
      dock->raise();
    }
    // The media dock becomes a tab behind the outliner, which changes both its place and its
    // visibility.
    w.tabifyDockWidget(w.outlinerDock, w.mediaDock);
    w.outlinerDock->raise();
    // Order, ids and tips are compared together with the list read before the docks were moved.
    QCOMPARE(panelEntries(), before);
  }

  // Reset All Layouts puts back the built-in workspaces only and counts them.
  void ResetAllLayoutsCountsTheBuiltInOnes() {
    MainWindow w;
    w.NobodyIsHere();
    QString why;
    QVERIFY(w.workspacesSide().workspaces->SaveAs(QStringLiteral("Mine"), why));
    int builtIn = 0;
    // The number is counted from the workspaces themselves, so adding a built-in one does not
    // break this case.
    for (const QString& name : w.workspacesSide().workspaces->Names())
      builtIn += w.workspacesSide().workspaces->IsBuiltIn(name) ? 1 : 0;
    QVERIFY(builtIn > 0);
    // Mine is saved but not built in, so it is neither reset nor part of the number in the
    // message.
    EntryById(&w, "window.reset-all-layouts")->trigger();
    QCOMPARE(w.voice().infoLine->text(), QStringLiteral("%1 layouts reset").arg(builtIn));
    QVERIFY(w.workspacesSide().workspaces->Has(QStringLiteral("Mine")));
    // The next case saves a workspace under the same name, so this one is not left behind.
    QVERIFY(w.workspacesSide().workspaces->Remove(QStringLiteral("Mine"), why));
  }

  // Between opening the menu and the click the current workspace may change. The entries must act
  // on the one they were shown for.
  void WindowMenuActsOnTheWorkspaceCurrentAtOpening() {
    MainWindow w;
    w.NobodyIsHere();
    QString why;
    QVERIFY(w.workspacesSide().workspaces->SaveAs(QStringLiteral("Mine"), why));
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Mine"));
    emit w.bar().windowMenu->aboutToShow();
    QAction* reset = EntryById(&w, "window.reset-workspace");
    QVERIFY(!reset->isEnabled());
    // A workspace saved by the user has no default, so the entry is greyed and says so.
    QCOMPARE(reset->toolTip(), QStringLiteral("Layout created here. No default to reset to."));
    QAction* remove = EntryById(&w, "window.delete-workspace");
    const QString other = w.workspacesSide().workspaces->Names().first();
    w.workspacesSide().workspaces->SwitchTo(other);
    // The menu is not opened again after the switch, so the entry still means Mine. Had it asked
    // for the current workspace at the click, the first one would have been deleted.
    remove->trigger();
    QVERIFY(!w.workspacesSide().workspaces->Has(QStringLiteral("Mine")));
    QVERIFY(w.workspacesSide().workspaces->Has(other));
  }

  void PartEntriesWithoutAnEngine() {
    QTemporaryDir empty;
    // Set before the window is built, so that the window finds no engine program in its folder.
    Engine::Internal::SetProgramFolder(empty.path());
    MainWindow w;
    w.NobodyIsHere();
    emit w.readouts().MenuNamed(QStringLiteral("Part"))->aboutToShow();
    // Entries from several groups give the same reason, which names the missing command line and
    // not the missing part.
    for (const QString id : {"part.primitive.box", "part.primitive.prism", "part.all-kinds", "part.helix",
                             "part.check-geometry", "part-design.thread"}) {
      QAction* entry = EntryById(&w, id);
      QVERIFY2(entry, qPrintable(id));
      QVERIFY2(!entry->isEnabled(), qPrintable(id));
      QCOMPARE(entry->toolTip(), QStringLiteral("the Kesk command line is not beside this window"));
    }
    // This entry answers with the lack of an editable part even though the engine is missing as
    // well.
    QCOMPARE(EntryById(&w, "part.construct.3-point-plane")->toolTip(),
             QStringLiteral("No editable part. Open a part or create a body."));
    QAction* gap = EntryById(&w, "part.coordinate-system");
    // Two ids end alike: the gap is kept out of the command lookup, while the construct entry is a
    // command that can be found.
    QVERIFY(gap->property("keskMenuGap").toBool());
    QVERIFY(!w.Command(QStringLiteral("part.coordinate-system")));
    QVERIFY(w.Command(QStringLiteral("part.construct.coordinate-system")));
  }

  // What is open must be noted before the reasons are asked, within one opening. In the other
  // order the menu would show the answers of the time before.
  void PartMenuNotesWhatIsOpenBeforeItsWhyNots() {
    MainWindow w;
    w.NobodyIsHere();
    QMenu* part = w.readouts().MenuNamed(QStringLiteral("Part"));
    emit part->aboutToShow();
    QVERIFY(!w.partMenu().patternAction->isEnabled());
    QCOMPARE(w.partMenu().sectionAction->statusTip(), QStringLiteral("No solid part is open"));
    QCOMPARE(EntryById(&w, "part.check-geometry")->statusTip(), QStringLiteral("nothing with a solid behind it is open"));
    // Only the path is set and no file is opened, which is enough for the entries below to become
    // usable.
    w.openPath = QStringLiteral("/w/site/bracket.step");
    // A single opening after the change has to bring the entries up to date.
    emit part->aboutToShow();
    QVERIFY(w.partMenu().patternAction->isEnabled());
    QCOMPARE(w.partMenu().sectionAction->statusTip(), QString());
    QVERIFY(EntryById(&w, "part.check-geometry")->isEnabled());
  }

  // Walks through adding a body: refused without a project, accepted while the kinds are still
  // being read, then refused for a kind that cannot stand alone.
  void NewBodiesAreRefusedInTheirOwnWords() {
    MainWindow w;
    w.NobodyIsHere();
    QString why;
    // The missing project is what gets reported, not the kind that was asked for.
    QVERIFY(!w.partMenu().AddBodyOfKind(QStringLiteral("thread"), why));
    QCOMPARE(why, QStringLiteral("No project open. Use File > Open Project."));
    EntryById(&w, "part.helix")->trigger();
    QCOMPARE(w.lastMessage, QStringLiteral("No project open. Use File > Open Project."));
    QVERIFY(w.voice().lastWarning);

    // With a part session up, the kinds are read first, and the body is asked again.
    EngineSession part(nullptr);
    // The session lives on the stack and ends before the window does, so the pointer is set back
    // to null on the last line.
    w.session = &part;
    KindTable& table = KindTable::Shared();
    // The table is shared by the whole process, so this holds only while nothing earlier in the
    // run has read the kinds.
    QCOMPARE(table.stage, KindTable::NotRead);
    // True means the request was accepted, not that a body exists: the kinds are still loading,
    // and the request is carried out after that.
    QVERIFY(w.partMenu().AddBodyOfKind(QStringLiteral("box"), why));
    QCOMPARE(why, QString());
    QCOMPARE(w.lastMessage, QStringLiteral("Loading shapes..."));
    // Runs the event loop while it waits, which the reading of the kinds needs to finish.
    QTRY_COMPARE(table.stage, KindTable::Ready);
    const QStringList allowed = KindsFor(KindFormPlace::NewBody);
    QVERIFY(allowed.contains(QStringLiteral("box")));
    // Then the form opens on the kind asked for.
    QVERIFY2(w.lastMessage.startsWith(QStringLiteral("the kinds are read, in ")), qPrintable(w.lastMessage));
    // The form may come a little after the message, so this waits for it too.
    QTRY_VERIFY(w.findChild<FeatureForm*>() != nullptr);
    // A kind the table does not allow as a body of its own is refused with the list.
    QVERIFY(!w.partMenu().AddBodyOfKind(QStringLiteral("fillet"), why));
    // The list in the message is the allowed kinds in their own order, so the refusal and the
    // table cannot drift apart.
    QCOMPARE(why, QStringLiteral("fillet is not a valid type. Use %1.").arg(allowed.join(QStringLiteral(", "))));
    w.session = nullptr;
  }
};

KESK_TEST(MainWindowMenusViewTest)
#include "MainWindowMenusViewTest.moc"
