#include "KeskTest.h"
#include "window/menus/MenuBook.h"

#include "window/MainWindow.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/chrome/ToolbarFamily.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

namespace {

// The titles of a menu's entries, a submenu by its title in brackets.
QStringList PlacingEntries(const QMenu* menu) {
  QStringList texts;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    texts << (action->menu() ? "[" + action->menu()->title() + "]" : action->text());
  }
  return texts;
}

QMenu* PlacingSubmenu(const QMenu* menu, const QString& title) {
  QMenu* found = nullptr;
  for (QAction* action : menu->actions())
    if (action->menu() && action->menu()->title() == title) found = action->menu();
  return found;
}

}  // namespace

class MainWindowToolbarPlacingTest : public QObject {
  Q_OBJECT

 private slots:
  // A menu entry with a toolbar twin gives its place to the toolbar's action, which
  // keeps the entry's id for the hand.
  void TwinsTakeTheEntriesPlaces() {
    MainWindow w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QAction* setup = w.toolbar().ActionFor("render.setup");
    QMenu* render = w.readouts().MenuNamed("Render");
    QVERIFY(render->actions().contains(setup));
    QCOMPARE(w.Command("toolbar.render.setup"), setup);
    QCOMPARE(setup->property("handAlias").toStringList(), QStringList{"render.open-panel"});
    QCOMPARE(w.toolbar().ActionFor("render.render")->property("handAlias").toStringList(),
             QStringList{"render.render-now"});
    QCOMPARE(w.toolbar().ActionFor("tools.strength")->property("handAlias").toStringList(),
             QStringList{"analysis.strength"});
    QVERIFY(w.readouts().MenuNamed("Analysis")->actions().contains(w.toolbar().ActionFor("tools.strength")));
    QVERIFY(!w.menus().CommandIds().contains("render.open-panel"));
    QCOMPARE(render->actions().last(), w.toolbar().ActionFor("render.last"));
    // The placed action keeps the toolbar's reason when the toolbar greys it.
    QAction* last = w.toolbar().ActionFor("render.last");
    const QString noPicture("no picture has been rendered or opened in this window yet; Render makes one");
    w.toolbar().NoteMainToolbar();
    QCOMPARE(last->statusTip(), noPicture);
    w.menus().NoteCommands();
    QCOMPARE(last->statusTip(), noPicture);
  }

  void GroupsBecomeSubmenus() {
    MainWindow w;
    const QStringList edit = PlacingEntries(w.readouts().MenuNamed("Edit"));
    const qsizetype none = edit.indexOf("Select None");
    QCOMPARE(edit.mid(none - 3, 4),
             (QStringList{"[Select]", "[Transform]", "[Selection Sets]", "Select None"}));
    QCOMPARE(PlacingEntries(PlacingSubmenu(w.readouts().MenuNamed("Edit"), "Select")),
             (QStringList{"Select Object", "Select by Name...", "[Select Region]", "Window/Crossing"}));
    QCOMPARE(PlacingEntries(PlacingSubmenu(w.readouts().MenuNamed("Edit"), "Selection Sets")),
             (QStringList{"Create Selection Set...", "Remove Selection Set"}));
    QCOMPARE(PlacingEntries(PlacingSubmenu(w.readouts().MenuNamed("View"), "Snaps")),
             (QStringList{"[Snaps Toggle]", "Angle Snap", "Scale Snap"}));
    QCOMPARE(PlacingEntries(PlacingSubmenu(w.readouts().MenuNamed("Tools"), "Layers")),
             (QStringList{"Layer Manager...", "Add to Layer"}));
    // The index is rebuilt with the placed actions.
    QCOMPARE(w.MenuItem("Select Object"), w.toolbar().ActionFor("select.select"));
  }

  // Without "Select None" the submenus go at the end; a missing command is left out of
  // its submenu, and an empty submenu is never added.
  void PlacedAgainOnAnotherEdit() {
    MainWindow w;
    QMenu* edit = w.readouts().MenuNamed("Edit");
    for (QAction* action : edit->actions())
      if (action->text() == "Select None" || action->menu()) edit->removeAction(action);
    delete w.toolbar().ActionFor("sets.remove");
    for (const char* id : {"select.select", "select.by-name", "select.region", "select.crossing"})
      delete w.toolbar().ActionFor(id);
    w.toolbar().PlaceToolbarCommands();
    const QStringList entries = PlacingEntries(edit);
    QCOMPARE(entries.mid(entries.size() - 2), (QStringList{"[Transform]", "[Selection Sets]"}));
    QCOMPARE(PlacingEntries(PlacingSubmenu(edit, "Selection Sets")), QStringList{"Create Selection Set..."});
    QVERIFY(!entries.contains("[Select]"));
  }
};

KESK_TEST(MainWindowToolbarPlacingTest)
#include "MainWindowToolbarPlacingTest.moc"
