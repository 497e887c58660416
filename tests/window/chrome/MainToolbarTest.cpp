/*
 * Puts a MainToolbar in a QMainWindow and checks which groups and entries stand in it, what it
 * keeps in the settings, and how its buttons follow their actions. The tests act on the toolbar or
 * its actions, then compare its answers with the stored values. The settings file is the one state
 * they share, so it is cleared before each test. A test that needs a particular start writes its
 * values before building the Fixture, because the toolbar takes them up while it is being built.
 */
#include "KeskTest.h"

#include "window/chrome/MainToolbar.h"
#include "window/chrome/ToolbarGlyphs.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

namespace {

// Each call opens the settings anew. QSettings objects on one file within a process share their
// values, so a write through one temporary is seen by the next and by the toolbar, which uses the
// same file.
QSettings Store() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "Kesk", "DazoVived"); }

// A window with a toolbar of three groups: edit (undo, redo), selection (filter and a
// field) and sets (create set), built the way the window builds its own.
struct Fixture {
  QMainWindow window;
  QLabel* info = new QLabel(&window);
  QAction* undo = new QAction("Undo", &window);
  QAction* redo = new QAction("Redo", &window);
  QAction* filter = new QAction("Filter...", &window);
  QAction* create = new QAction("Create Set", &window);
  QSpinBox* step = new QSpinBox;
  MainToolbar* bar = nullptr;

  // BeginGroup sets the group that the following AddCommand and AddField calls fill, so the order
  // of calls decides both membership and the order in GroupKeys and Shown.
  Fixture() {
    bar = new MainToolbar(info, &window);
    window.addToolBar(bar);
    bar->BeginGroup("edit", "Edit");
    bar->AddCommand(undo, "Undo", "edit.undo", false, false);
    bar->AddCommand(redo, "Redo", "edit.redo", false, false);
    bar->BeginGroup("selection", "Selection");
    bar->AddCommand(filter, "Filter", "selection.filter", false, true);
    bar->AddField(step, "selection.step");
    bar->BeginGroup("sets", "Selection Sets");
    bar->AddCommand(create, "Create Set", "sets.create", false, false);
    window.show();
  }
};

}  // namespace

class MainToolbarTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Store().clear(); }

  void FirstStart() {
    Fixture f;
    QVERIFY(f.bar->RowWanted());
    QVERIFY(f.bar->rowToggle->isChecked());
    QCOMPARE(f.bar->GroupKeys(), (QStringList{"edit", "selection", "sets"}));
    QVERIFY(f.bar->GroupShown("edit"));
    QVERIFY(!f.bar->GroupShown("sets"));
    QVERIFY(!f.bar->GroupShown("nothing"));
    QCOMPARE(f.bar->Shown(), (QStringList{"edit.undo", "edit.redo", "selection.filter", "selection.step"}));
    // The first group has no separator; the hidden group's is hidden with it.
    QCOMPARE(f.bar->groups[0].separator, nullptr);
    QVERIFY(f.bar->groups[1].separator->isVisible());
    QVERIFY(!f.bar->groups[2].separator->isVisible());
    QVERIFY(!f.bar->groups[2].placed->isVisible());
    QCOMPARE(f.bar->GroupTitle("sets"), QStringLiteral("Selection Sets"));
    QCOMPARE(f.bar->GroupTitle("nothing"), QString());
    QCOMPARE(f.bar->findChild<QLabel*>("MainToolbarCaption.selection")->text(), QStringLiteral("SELECT"));
    QCOMPARE(f.bar->groups[2].toggle->property("handId").toString(), QStringLiteral("view.toolbars.sets"));
    QCOMPARE(f.bar->rowToggle->property("handId").toString(), QStringLiteral("view.toolbars.main-toolbar"));
    QCOMPARE(f.bar->menu->actions().size(), 5);
    // Nothing is written before the person changes something.
    QVERIFY(!Store().contains("mainToolbar/hiddenGroups2"));
  }

  // A stored list, even an empty one, replaces the built-in default, so sets is shown too: 2 + 2 +
  // 1 = 5 entries. A missing key and an empty list must therefore stay distinct.
  void AStoredEmptyListShowsEveryGroup() {
    Store().setValue("mainToolbar/hiddenGroups2", QStringList{});
    Fixture f;
    QVERIFY(f.bar->GroupShown("sets"));
    QCOMPARE(f.bar->Shown().size(), 5);
  }

  void AKeyNoLongerBuiltIsDropped() {
    Store().setValue("mainToolbar/hiddenGroups2", QStringList{"layers", "selection"});
    Fixture f;
    QVERIFY(!f.bar->GroupShown("selection"));
    QCOMPARE(f.bar->Shown(), (QStringList{"edit.undo", "edit.redo", "sets.create"}));
    // Building the toolbar writes nothing, so the list is stored by hand here. Keep goes by the
    // groups that exist: layers, selection becomes selection.
    f.bar->Keep();
    QCOMPARE(Store().value("mainToolbar/hiddenGroups2").toStringList(), QStringList{"selection"});
  }

  // A group's box shows only while both the person's tick and the context allow it. The two are
  // held apart: GroupShown answers for the tick alone, and lifting the context brings back just
  // what was left ticked.
  void PersonAndContextHiding() {
    Fixture f;
    // Unticking in the menu hides the box and separator at once and stores it.
    f.bar->groups[1].toggle->trigger();
    QVERIFY(!f.bar->groups[1].placed->isVisible());
    QVERIFY(!f.bar->groups[1].separator->isVisible());
    // The whole list is written, not just the change, so sets, hidden by default until now, is
    // stored along with selection.
    QCOMPARE(Store().value("mainToolbar/hiddenGroups2").toStringList(), (QStringList{"selection", "sets"}));

    // Both hide "selection"; only the context hides "edit".
    f.bar->SetContextHidden({"edit", "selection"});
    QVERIFY(!f.bar->groups[0].placed->isVisible());
    QVERIFY(f.bar->GroupShown("edit"));
    f.bar->SetContextHidden({});
    QVERIFY(f.bar->groups[0].placed->isVisible());
    QVERIFY(!f.bar->groups[1].placed->isVisible());

    // Ticking back shows the group unless the context hides it.
    f.bar->SetContextHidden({"selection"});
    f.bar->groups[1].toggle->trigger();
    QVERIFY(f.bar->GroupShown("selection"));
    QVERIFY(!f.bar->groups[1].placed->isVisible());
    QVERIFY(!f.bar->groups[1].separator->isVisible());
    QCOMPARE(Store().value("mainToolbar/hiddenGroups2").toStringList(), QStringList{"sets"});

    // From code: the menu is unticked as if by the person, and stored.
    QSignalSpy toggled(f.bar->groups[0].toggle, &QAction::toggled);
    f.bar->SetGroupShown("edit", false);
    QCOMPARE(toggled.size(), 1);
    QVERIFY(!f.bar->groups[0].toggle->isChecked());
    QCOMPARE(Store().value("mainToolbar/hiddenGroups2").toStringList(), (QStringList{"edit", "sets"}));
    // Shown leaves out both kinds of hiding: edit and sets are unticked, selection is ticked but
    // still hidden by the context.
    QCOMPARE(f.bar->Shown(), QStringList{});
  }

  // SetContextHidden compares the new list with the last one, order included, and stores nothing
  // when they match. The context's own keys are not stored either: the list holds the unticked
  // groups, here just sets.
  void AnEqualContextWritesNothing() {
    Fixture f;
    f.bar->SetContextHidden({"edit", "selection"});
    QVERIFY(Store().contains("mainToolbar/hiddenGroups2"));
    // Put back a value the toolbar would not write: an equal list leaves it alone.
    Store().setValue("mainToolbar/hiddenGroups2", QStringList{"marker"});
    f.bar->SetContextHidden({"edit", "selection"});
    QCOMPARE(Store().value("mainToolbar/hiddenGroups2").toStringList(), QStringList{"marker"});
    // The same keys in another order re-apply every group, and store the list.
    f.bar->SetContextHidden({"selection", "edit"});
    QCOMPARE(Store().value("mainToolbar/hiddenGroups2").toStringList(), QStringList{"sets"});
  }

  void RowWish() {
    Fixture f;
    f.bar->rowToggle->trigger();
    QVERIFY(!f.bar->isVisible());
    QCOMPARE(Store().value("mainToolbar/shown").toBool(), false);
    QVERIFY(!f.bar->RowWanted());
    f.bar->SetRowWanted(true);
    QVERIFY(f.bar->rowToggle->isChecked());
    QVERIFY(f.bar->isVisible());
    Store().setValue("mainToolbar/shown", false);
    Fixture again;
    QVERIFY(!again.bar->rowToggle->isChecked());
  }

  void ButtonsMirrorTheirActions() {
    Fixture f;
    f.filter->setShortcut(QKeySequence("Ctrl+K, Ctrl+F"));
    f.redo->setEnabled(false);
    f.redo->setStatusTip("Nothing to redo.");
    f.undo->setEnabled(false);  // greyed with no reason
    f.create->setCheckable(true);
    f.create->setChecked(true);

    QToolButton* filter = f.bar->ButtonFor("selection.filter");
    QCOMPARE(filter->objectName(), QStringLiteral("MainToolbar.selection.filter"));
    QCOMPARE(filter->property("handId").toString(), QStringLiteral("toolbar-button.selection.filter"));
    QCOMPARE(filter->text(), QStringLiteral("Filter"));
    // Tooltips use the platform's own spelling of a shortcut, which differs between systems, so
    // the expected text is computed. Said below uses the fixed form instead.
    const QString native = QKeySequence("Ctrl+K, Ctrl+F").toString(QKeySequence::NativeText);
    QCOMPARE(filter->toolTip(), QStringLiteral("Filter  %1").arg(native));
    QVERIFY(!filter->property("handWhy").isValid());

    QToolButton* redo = f.bar->ButtonFor("edit.redo");
    QVERIFY(!redo->isEnabled());
    QCOMPARE(redo->toolTip(), QStringLiteral("Redo\nNothing to redo."));
    // The reason comes from the action's status tip and stands only while the action is disabled.
    // Filter is enabled and undo was given no tip, so neither carries one.
    QCOMPARE(redo->property("handWhy").toString(), QStringLiteral("Nothing to redo."));
    QCOMPARE(f.bar->Find("edit.redo")->holder->toolTip(), QStringLiteral("Nothing to redo."));

    QToolButton* undo = f.bar->ButtonFor("edit.undo");
    QCOMPARE(undo->toolTip(), QStringLiteral("Undo"));
    QVERIFY(!undo->property("handWhy").isValid());
    QVERIFY(f.bar->ButtonFor("sets.create")->isChecked());
    QCOMPARE(f.bar->ButtonFor("nothing"), nullptr);

    // One tab-separated line per entry, in groups hidden or not: group, id, text, shortcut, can or
    // greyed, on or - for the check, reason. A field has just the first two and the word field.
    QCOMPARE(f.bar->Said(), (QStringList{"edit\tedit.undo\tUndo\t\tgreyed\t-\t",
                                         "edit\tedit.redo\tRedo\t\tgreyed\t-\tNothing to redo.",
                                         "selection\tselection.filter\tFilter\tCtrl+K, Ctrl+F\tcan\t-\t",
                                         "selection\tselection.step\tfield", "sets\tsets.create\tCreate Set\t\tcan\ton\t"}));

    // Enabled again: the reason goes.
    f.redo->setEnabled(true);
    QCOMPARE(redo->toolTip(), QStringLiteral("Redo"));
    QVERIFY(!redo->property("handWhy").isValid());

    // Clicking presses the action; a gone action leaves a field line.
    QSignalSpy pressed(f.filter, &QAction::triggered);
    filter->click();
    QCOMPARE(pressed.size(), 1);
    // The entry outlives its action, so it has to notice the deletion. Qt also takes the action
    // off its parent, so the window does not delete it twice.
    delete f.create;
    QCOMPARE(f.bar->Said().last(), QStringLiteral("sets\tsets.create\tfield"));
  }

  void EntriesBeforeAnyGroupAndMenus() {
    QMainWindow window;
    auto* bar = new MainToolbar(nullptr, &window);
    auto* loose = new QAction("Loose", &window);
    auto* picks = new QAction("Picks", &window);
    auto* choices = new QMenu(&window);
    choices->addAction("One");
    picks->setMenu(choices);
    QSignalSpy pressed(loose, &QAction::triggered);
    // The fourth argument makes an entry menu only. The next call passes false for an action with
    // a menu, so that button is split: a click presses the action and the arrow opens the menu.
    QToolButton* button = bar->AddCommand(loose, "Undo", "loose", true, false);
    QToolButton* split = bar->AddCommand(picks, "Filter", "picks", false, false);
    window.show();
    QCOMPARE(bar->Find("loose")->group, QString());
    QVERIFY(bar->Find("loose")->placed != nullptr);
    QCOMPARE(split->popupMode(), QToolButton::MenuButtonPopup);
    QCOMPARE(split->menu(), choices);
    // Menu only, without a menu: the click does nothing.
    button->click();
    QCOMPARE(pressed.size(), 0);
    bar->SetContextHidden({""});
    QCOMPARE(bar->Shown(), (QStringList{"loose", "picks"}));
  }

  void Glyphs() {
    Fixture f;
    QToolButton* undo = f.bar->ButtonFor("edit.undo");
    // The cache key changes when an icon is replaced, so an equal key shows that naming the
    // present glyph again left the icon alone.
    const qint64 before = undo->icon().cacheKey();
    f.bar->SetGlyph("edit.undo", "Undo");
    QCOMPARE(undo->icon().cacheKey(), before);
    f.bar->SetGlyph("edit.undo", "Redo");
    QVERIFY(undo->icon().cacheKey() != before);
    QCOMPARE(f.bar->Find("edit.undo")->glyph, QStringLiteral("Redo"));
    QCOMPARE(undo->icon().pixmap(20, 20).toImage(), ToolbarGlyphs::Icon("Redo").pixmap(20, 20).toImage());
    f.bar->SetGlyph("nothing", "Redo");
  }

  void CaptionOf_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::newRow("selection") << "Selection" << "SELECT";
    QTest::newRow("snaps") << "Snaps" << "MOVE SNAP";
    QTest::newRow("sets") << "Selection Sets" << "SETS";
    QTest::newRow("exact only") << "selection" << "SELECTION";
    QTest::newRow("edit") << "Edit" << "EDIT";
  }
  // CaptionOf swaps certain titles for a short form, matching them exactly, and upper-cases the
  // others. Selection gives SELECT, but selection misses the match and gives SELECTION.
  void CaptionOf() {
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QCOMPARE(MainToolbar::CaptionOf(title), caption);
  }
};

KESK_TEST(MainToolbarTest)
#include "MainToolbarTest.moc"
