/*
 * Drives the main window's menu bar without a user: it builds windows, adds probe entries through
 * the menu framework, opens menus by calling their refresh and reads back what is shown, greyed or
 * said. The first cases use a spare Probe menu, so that the reason behind an entry can be changed
 * by the test while the window stays the same. The later ones look at the real menus: their order,
 * the entries that stand in two of them, and which menus the bar shows for a page. Entries take
 * their state when NoteCommands or NoteMenu runs, so a test changes a condition first, calls the
 * refresh and then compares.
 */
#include "KeskTest.h"
#include "window/menus/MenuBarFamily.h"
#include "window/menus/MenuBook.h"
#include "MenusTestKit.h"

#include "commands/ToolRow.h"
#include "engine/EngineInternal.h"
#include "window/workbenches/CamFamily.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/menus/FileMenuFamily.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QtTest>

using MenusTestKit::EntryById;

namespace {

// A window whose menu bar also holds a probe menu for the framework's own cases.
struct Probe {
  // Declared before the menu pointer because the constructor body needs a finished window to hang
  // the probe menu on.
  MainWindow w;
  // Owned by the window's menu bar, which addMenu makes its parent, so it must not be deleted here
  // and is valid as long as w is.
  QMenu* menu = nullptr;
  Probe() {
    w.NobodyIsHere();
    menu = w.menuBar()->addMenu(QStringLiteral("Probe"));
  }
};

// Keeps the ampersands in the titles, so a comparison pins the access keys as well as the order.
// Actions of hidden menus are listed too, since actions() does not look at visibility.
QStringList Titles(const MainWindow& w) {
  QStringList titles;
  for (QAction* top : w.menuBar()->actions()) titles << top->text();
  return titles;
}

}  // namespace

// Each slot builds its own window, so no menu state passes from one case to the next. Qt Test runs
// the private slots as cases, apart from init and the _data slot, which it calls by their names.
class MainWindowMenusTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each case and each data row, so a program folder changed by one case
  // does not reach the next.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // Four rows separate greying from hiding. A reason of any wording greys, but the one that starts
  // with "Not available" also takes the entry out of the opened menu, and the last row shows that
  // the capital letter counts.
  void ReasonsGreyAndHideEntries_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("shownAfterOpening");
    QTest::newRow("can run") << QString() << true;
    QTest::newRow("greyed") << QStringLiteral("nothing is open") << true;
    QTest::newRow("hidden") << QStringLiteral("Not available: import opens .stl.") << false;
    QTest::newRow("lower case does not hide") << QStringLiteral("not available here") << true;
  }

  void ReasonsGreyAndHideEntries() {
    QFETCH(QString, reason);
    QFETCH(bool, shownAfterOpening);
    Probe p;
    QString now = reason;
    // The reason is asked through a reference to now, so changing that string later changes the
    // entry's verdict without making the entry again.
    QAction* entry = p.w.menus().MenuAct(p.menu, QStringLiteral("Go"), QStringLiteral("probe.go"), {}, [&now] { return now; });
    // An entry with no reason function can run, so the probe menu still has something to show in
    // the row where Go is hidden.
    p.w.menus().MenuAct(p.menu, QStringLiteral("Stay"), QStringLiteral("probe.stay"), {}, {});
    QCOMPARE(KeskTest::HandIdOf(entry), QStringLiteral("probe.go"));
    // A change of subject greys and explains but never hides.
    p.w.menus().NoteCommands();
    // For "nothing is open" this means disabled, with that same text as the status tip; for the
    // empty reason it means enabled with an empty tip.
    QCOMPARE(entry->isEnabled(), reason.isEmpty());
    QCOMPARE(entry->statusTip(), reason);
    QVERIFY(entry->isVisible());
    p.w.menus().NoteMenu(p.menu);
    // NoteMenu stands for opening the menu, and it is the step that may hide. With "Not available:
    // import opens .stl." the entry was still visible after NoteCommands and is gone here.
    QCOMPARE(entry->isVisible(), shownAfterOpening);
    QCOMPARE(entry->isEnabled(), reason.isEmpty());
    // Once the reason goes, the next opening brings the entry back, enabled.
    now.clear();
    p.w.menus().NoteMenu(p.menu);
    QVERIFY(entry->isVisible());
    QVERIFY(entry->isEnabled());
    QCOMPARE(entry->statusTip(), QString());
  }

  // Three submenus are hidden for three different causes: one holds separators only, one holds a
  // single hidden entry, and one is marked to be kept away although its entry could run.
  void EmptySubmenusHideAndKeptAwayStaysAway() {
    Probe p;
    QMenu* rules = p.menu->addMenu(QStringLiteral("Rules"));
    rules->addSeparator();
    rules->addSeparator();
    QString why = QStringLiteral("Not available: none");
    QMenu* inner = p.menu->addMenu(QStringLiteral("Inner"));
    QAction* only = p.w.menus().MenuAct(inner, QStringLiteral("Only"), QStringLiteral("probe.only"), {}, [&why] { return why; });
    QMenu* away = p.menu->addMenu(QStringLiteral("Away"));
    // A dynamic property is found by its spelling alone, so a changed name would compile and
    // silently stop keeping the menu away.
    away->setProperty("keskKeptAway", true);
    p.w.menus().MenuAct(away, QStringLiteral("Reachable"), QStringLiteral("probe.reachable"), {}, {});
    p.w.menus().MenuAct(p.menu, QStringLiteral("Plain"), QStringLiteral("probe.plain"), {}, {});

    // Plain is still there to be shown, and the call answers true. The submenus are settled in the
    // same call, so an inner entry has to be judged before the submenu that holds it.
    QVERIFY(p.w.menus().NoteMenu(p.menu));
    QVERIFY(!rules->menuAction()->isVisible());
    QVERIFY(!only->isVisible());
    QVERIFY(!inner->menuAction()->isVisible());
    QVERIFY(!away->menuAction()->isVisible());
    // With its one entry back, Inner returns at the next opening. Away does not, because its mark
    // does not depend on what its entries say.
    why.clear();
    p.w.menus().NoteMenu(p.menu);
    QVERIFY(inner->menuAction()->isVisible());
    QVERIFY(!away->menuAction()->isVisible());
    // Kept away from sight, not from the lookups.
    QVERIFY(p.w.Command(QStringLiteral("probe.reachable")));
    // The path is built from the titles on the way down and includes the submenu that is out of
    // sight.
    QStringList paths = p.w.menus().MenuItemPaths(QStringLiteral("probe.reachable"));
    QCOMPARE(paths, QStringList{QStringLiteral("Probe > Away > Reachable")});
  }

  // The callback gives two answers, a result and a text, and three pairs are tried: false without
  // text stays silent, false with text is said as a warning, and true says nothing.
  void MenuTrySaysOnlyReasonedRefusals() {
    Probe p;
    QString reason;
    bool result = false;
    // Both locals are captured by reference, so one entry can go through the three outcomes.
    QAction* entry = p.w.menus().MenuTry(p.menu, QStringLiteral("Try"), QStringLiteral("probe.try"), QStringLiteral("Trying it"),
                                 [&](QString& why) {
                                   why = reason;
                                   return result;
                                 },
                                 {});
    p.w.SayEngine(QStringLiteral("before"), false);
    entry->trigger();  // false with no reason: silent
    QCOMPARE(p.w.lastMessage, QStringLiteral("before"));
    reason = QStringLiteral("the part is busy");
    entry->trigger();
    QCOMPARE(p.w.lastMessage, reason);
    QVERIFY(p.w.voice().lastWarning);
    p.w.SayEngine(QStringLiteral("after"), false);
    // The reason still reads "the part is busy" here, so the unchanged message shows that a text
    // left behind by a successful run is dropped.
    result = true;  // done: the command reports for itself
    entry->trigger();
    QCOMPARE(p.w.lastMessage, QStringLiteral("after"));
  }

  // A menu entry can exist before the strip or panel it presses. It must then be greyed with a
  // reason of its own instead of reaching through a null pointer.
  void StripAndPanelEntriesBeforeTheirOwners() {
    Probe p;
    ToolRow* row = p.w.toolRows().toolRow;
    // Only the pointer is taken away; the row itself lives on and is put back below before its own
    // answer is tested.
    p.w.toolRows().toolRow = nullptr;
    // The row has no button of this name, which makes the two refusals differ: first the row is
    // missing, later the button is.
    QAction* strip = p.w.bar().MenuStrip(p.menu, QStringLiteral("Fuse"), QStringLiteral("probe.fuse"), QStringLiteral("Nope"));
    QAction* panel = p.w.bar().MenuPanel(p.menu, QStringLiteral("Coincident"), QStringLiteral("probe.coincident"),
                                   QStringLiteral("Coincident"));
    p.w.SayEngine(QStringLiteral("quiet"), false);
    p.w.menus().NoteCommands();
    QCOMPARE(strip->toolTip(), QStringLiteral("the tool strip is not built yet"));
    QCOMPARE(panel->toolTip(), QStringLiteral("the sketch panel has no Coincident control"));
    QVERIFY(!strip->isEnabled());
    // Pressing either entry in this state leaves the last message as it was.
    strip->trigger();
    panel->trigger();
    QCOMPARE(p.w.lastMessage, QStringLiteral("quiet"));
    p.w.toolRows().toolRow = row;
    // With the row there the row's own verdict speaks.
    p.w.menus().NoteCommands();
    QCOMPARE(strip->toolTip(), QStringLiteral("this row has no Nope button"));
  }

  // A gap is a named entry for something that cannot be done yet. The command lookups must not
  // offer it, while a search by hand id still finds it and can read why.
  void GapsAreFoundByHandIdOnly() {
    Probe p;
    QAction* gap = p.w.menus().MenuGap(p.menu, QStringLiteral("Gear"), QStringLiteral("probe.gear"),
                               QStringLiteral("Not available: no gear feature yet."));
    p.w.menus().NoteMenu(p.menu);
    // The entry is not among the menu's actions at all, which is more than being hidden there.
    QVERIFY(!p.menu->actions().contains(gap));
    QVERIFY(!gap->isEnabled());
    QVERIFY(!p.w.Command(QStringLiteral("probe.gear")));
    QVERIFY(!p.w.menus().CommandIds().contains(QStringLiteral("probe.gear")));
    QCOMPARE(p.w.menus().MenuItemPaths(QStringLiteral("probe.gear")), QStringList());
    QAction* found = EntryById(&p.w, QStringLiteral("probe.gear"));
    QCOMPARE(found, gap);
    QCOMPARE(found->toolTip(), QStringLiteral("Not available: no gear feature yet."));
    // The property tells a gap from an entry that is merely greyed at the moment.
    QVERIFY(found->property("keskMenuGap").toBool());
    // The real menus name theirs the same way.
    QAction* iges = EntryById(&p.w, QStringLiteral("file.export.iges"));
    QVERIFY(iges);
    QCOMPARE(iges->statusTip(), QStringLiteral("Not available: export STEP or STL."));
    QVERIFY(!p.w.Command(QStringLiteral("file.export.iges")));
    QCOMPARE(EntryById(&p.w, QStringLiteral("view.clipping-plane"))->toolTip(),
             QStringLiteral("No live section yet; use Part > Section to cut a section."));
  }

  // Two separate actions share a label and an id. The lookups that return one action give the
  // first in bar order, while the paths and rows list both.
  void IndexFirstWinsAndLaterEntriesWaitForTheNextWalk() {
    Probe p;
    QMenu* second = p.w.menuBar()->addMenu(QStringLiteral("Second"));
    QAction* first = p.w.menus().MenuAct(p.menu, QStringLiteral("Twin"), QStringLiteral("probe.twin"), {}, {});
    QAction* later = p.w.menus().MenuAct(second, QStringLiteral("Twin"), QStringLiteral("probe.twin"), {}, {});
    // Adding an entry does not refresh the label index, so the label is unknown until
    // IndexMenuItems walks the menus.
    QVERIFY(!p.w.MenuItem(QStringLiteral("Twin")));
    p.w.menus().IndexMenuItems();
    QCOMPARE(p.w.MenuItem(QStringLiteral("Twin")), first);
    QCOMPARE(p.w.Command(QStringLiteral("probe.twin")), first);
    // The id is listed once although two actions carry it.
    QCOMPARE(p.w.menus().CommandIds().count(QStringLiteral("probe.twin")), 1);
    QCOMPARE(p.w.menus().MenuItemPaths(QStringLiteral("probe.twin")),
             (QStringList{QStringLiteral("Probe > Twin"), QStringLiteral("Second > Twin")}));
    QList<MenuBook::MenuRow> twins;
    for (const MenuBook::MenuRow& row : p.w.menus().MenuRows())
      if (row.id == QLatin1String("probe.twin")) twins << row;
    QCOMPARE(twins.size(), 2);
    QCOMPARE(twins[0].action.data(), first);
    QCOMPARE(twins[1].action.data(), later);
    QVERIFY(!twins[0].repeat);
    QVERIFY(!twins[1].repeat);  // two actions, so neither repeats the other
  }

  // The titles are compared whole, so moving a menu or changing its access key fails here.
  void BarHoldsTwentyMenusInOrder() {
    MainWindow w;
    w.NobodyIsHere();
    QCOMPARE(Titles(w), (QStringList{"&File", "&Edit", "&View", "&Sketch", "&Part", "Sur&face", "&Mesh", "&Measure",
                                     "Assem&bly", "M&otion", "A&nalysis", "&Results", "&Drawing", "&CAM", "&Render",
                                     "M&edia", "&Tools", "A&I", "&Window", "&Help"}));
    QMenu* exportMenu = w.fileMenus().exportMenu;
    const QList<QAction*> entries = exportMenu->actions();
    // The two drawing exports must stay last, behind a separator. Counting from the end keeps this
    // independent of how many formats stand above them.
    QCOMPARE(entries.last()->text(), QStringLiteral("Drawing as PDF..."));
    QCOMPARE(KeskTest::HandIdOf(entries.last()), QStringLiteral("file.export.pdf-drawing"));
    QCOMPARE(KeskTest::HandIdOf(entries[entries.size() - 2]), QStringLiteral("file.export.dxf-drawing"));
    QCOMPARE(entries[entries.size() - 2]->text(), QStringLiteral("Drawing as DXF..."));
    QVERIFY(entries[entries.size() - 3]->isSeparator());
    // No drawing sheet is open, so there is nothing to write (MainWindowPrintTest writes one).
    entries.last()->trigger();
    QCOMPARE(w.lastMessage, QStringLiteral("Open a drawing sheet before exporting PDF."));
    QVERIFY(w.voice().lastWarning);
  }

  // One action may sit in several menus, and its text and enabled state are then the same in each.
  // The rows must still tell the home entry from the borrowed one.
  void FilmAndBorrowedEntriesStandInTwoMenus() {
    MainWindow w;
    w.NobodyIsHere();
    QMenu* motion = w.readouts().MenuNamed(QStringLiteral("Motion"));
    // The Motion and Drawing menus bring their own Film... and Drawing Sheet....
    QAction* film = w.Command(QStringLiteral("motion.film"));
    QAction* sheet = w.Command(QStringLiteral("part.drawing-sheet"));
    QVERIFY(film && sheet);
    QAction* cam = w.Command(QStringLiteral("part.cam-job"));
    QVERIFY(cam);
    w.bar().LendFilmToMedia();
    w.bar().BorrowIntoFileMenu();
    QCOMPARE(w.readouts().MenuNamed(QStringLiteral("Media"))->actions().last(), film);
    QVERIFY(motion->actions().contains(film));

    QStringList file;
    // Separators are written as a bar sign so that the grouping is compared along with the order.
    for (QAction* action : w.fileMenus().fileMenu->actions()) file << (action->isSeparator() ? QStringLiteral("|") : action->text());
    QCOMPARE(file.mid(0, 7), (QStringList{"New Part", "New Part from Shape...", "Build Part...", "Drawing Sheet...",
                                          "Open CAM Job", "|", "Open Project..."}));
    // Keyed by menu and label, because the same action turns up under two menus with a different
    // repeat flag.
    QHash<QString, bool> repeatUnder;
    for (const MenuBook::MenuRow& row : w.menus().MenuRows()) {
      if (row.action == sheet || row.action == cam || row.action == film)
        repeatUnder.insert(row.top + QLatin1Char('/') + row.label, row.repeat);
    }
    // File comes before Drawing in the bar, yet its row is the repeat, so the flag follows the
    // menu an entry belongs to and not the order of the walk.
    QCOMPARE(repeatUnder.value(QStringLiteral("File/Drawing Sheet...")), true);
    QCOMPARE(repeatUnder.value(QStringLiteral("Drawing/Drawing Sheet...")), false);
    QCOMPARE(repeatUnder.value(QStringLiteral("File/Open CAM Job")), true);
    // The second argument is what a missing key gives. With true there, an absent row fails the
    // comparison instead of passing as false.
    QCOMPARE(repeatUnder.value(QStringLiteral("CAM/Open CAM Job"), true), false);
    QCOMPARE(repeatUnder.value(QStringLiteral("Motion/Film..."), true), false);
    QCOMPARE(repeatUnder.value(QStringLiteral("Media/Film...")), true);
    QCOMPARE(w.menus().MenuItemPaths(QStringLiteral("part.drawing-sheet")),
             (QStringList{QStringLiteral("File > Drawing Sheet..."), QStringLiteral("Drawing > Drawing Sheet...")}));
  }

  // Six menus are shown on the start page, and others join them by workspace, by an open CAM dock
  // or by the drawing page. NoteMenusForWorkspace has to run after each change before the bar is
  // read.
  void TaskMenusFollowThePageWorkspaceAndCamDock() {
    MainWindow w;
    w.NobodyIsHere();
    const QStringList always{"File", "Edit", "View", "Tools", "Window", "Help"};
    w.bar().NoteMenusForWorkspace();
    QCOMPARE(w.menus().MenuBarShown(), always);

    w.pages().ShowViewportPage();
    QVERIFY(!w.pages().OnHomePage());
    w.bar().NoteMenusForWorkspace();
    QStringList expected;
    const QStringList tasks = Workspaces::TaskMenusOf(w.workspacesSide().CurrentWorkspace());
    // The expected list is gathered by walking the bar, so the shown menus must keep the bar's
    // order whatever order the workspace names them in.
    for (QAction* top : w.menuBar()->actions()) {
      // text() returns a copy, so taking out the ampersand leaves the menu's own title alone.
      const QString title = top->text().remove(QLatin1Char('&'));
      if (always.contains(title) || tasks.contains(title)) expected << title;
    }
    QCOMPARE(w.menus().MenuBarShown(), expected);

    auto* dock = new QDockWidget(QStringLiteral("CAM Job"), &w);
    w.addDockWidget(Qt::RightDockWidgetArea, dock);
    w.cam().camJobDock = dock;
    w.pages().ShowStartPage(true);
    dock->show();
    w.bar().NoteMenusForWorkspace();
    // CAM appears on the start page too, in its bar place between View and Tools.
    QCOMPARE(w.menus().MenuBarShown(), (QStringList{"File", "Edit", "View", "CAM", "Tools", "Window", "Help"}));
    // Hidden first, so that the dock plays no part in the check of the drawing page.
    dock->hide();
    w.pages().ShowDrawingSheetPage(true);
    w.bar().NoteMenusForWorkspace();
    QVERIFY(w.menus().MenuBarShown().contains(QStringLiteral("Drawing")));
  }

  // The refusal is told to the caller through the return value and the reason together.
  void CommandSearchPressRefusesWhileClosed() {
    MainWindow w;
    w.NobodyIsHere();
    QString reason;
    QVERIFY(!w.toolbar().CommandSearchPress(reason));
    QCOMPARE(reason, QStringLiteral("Command Search is not open."));
  }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included below for
// the slots to be known.
KESK_TEST(MainWindowMenusTest)
#include "MainWindowMenusTest.moc"
