/*
 * Builds real main windows and checks the toolbar's commands: their keys, texts, pop-ups and
 * order, and how a press or a signal changes the window's state. Qt Test runs the private slots in
 * order of declaration, and a slot ending in _data fills the table whose rows are then run one by
 * one through the slot of the same name. Each test, and each row of a table, makes its own
 * MainWindow, so no state passes from one to the next. Most tests drive the toolbar, the tool row
 * or a viewport signal and then read the result from the window's fields or the command's check
 * mark.
 */
#include "KeskTest.h"
#include "MenusTestKit.h"

#include "commands/ToolRow.h"
#include "common/FigureBox.h"
#include "viewport/ViewportWidget.h"
#include "window/menus/MenuBarFamily.h"
#include "window/modelling/MoveFamily.h"
#include "window/chrome/MainToolbar.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/taskmenus/PartMenuFamily.h"
#include "window/part/LayersFamily.h"
#include "window/chrome/ToolbarFamily.h"

#include "engine/EngineSession.h"
#include "partfacts/PartSession.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <vector>

namespace {

// Every action of the window whose shortcuts act window-wide: the window's own, the
// menu bar's entries and the toolbar's commands, each once.
QList<QAction*> WindowWideActions(MainWindow& w) {
  QList<QAction*> found;
  for (QAction* action : w.findChildren<QAction*>()) {
    if (action->shortcuts().isEmpty()) continue;
    // A WidgetShortcut acts only while its own widget has the focus, so it can repeat a
    // window-wide key without a clash. The toolbar's Vertices filter choice is one of these, and
    // its Alt+1 is left out here.
    if (action->shortcutContext() == Qt::WidgetShortcut) continue;
    if (!found.contains(action)) found << action;
  }
  return found;
}

// Fills the viewport with parts that have a name and otherwise default values, which is enough for
// tests that need parts to exist or to be told apart. A second call puts a new set in place of the
// first.
void GiveToolbarParts(MainWindow& w, const QStringList& names) {
  std::vector<ViewportPart> parts;
  for (const QString& name : names) {
    ViewportPart part;
    part.name = name;
    parts.push_back(std::move(part));
  }
  // The vector is moved into the viewport, so it must not be read after this call.
  w.viewport->TakeParts(std::move(parts));
}

}  // namespace

class MainWindowToolbarCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // No two window-wide shortcuts are equal, and none is Alt with the mnemonic of a
  // menu-bar title, which would take the key from the menu bar.
  void ShortcutsAndMnemonicsNeverMeet() {
    MainWindow w;
    // Maps a key's portable text to the action that holds it, so that a clash can name both sides.
    QHash<QString, QString> owner;
    for (QAction* action : WindowWideActions(w)) {
      for (const QKeySequence& key : action->shortcuts()) {
        // Portable text reads the same on every platform, which lets it be compared with literals
        // such as "Alt+A" and with the mnemonics built below.
        const QString text = key.toString(QKeySequence::PortableText);
        const QString who = action->text() + " (" + KeskTest::HandIdOf(action) + ")";
        // The check has to come before the insert, since QHash::insert replaces the value of an
        // existing key and the first holder would be lost. It goes by key and not by action, so
        // one action listing the same key twice fails as well.
        QVERIFY2(!owner.contains(text), qPrintable(text + ": " + owner.value(text) + " and " + who));
        owner.insert(text, who);
      }
    }
    // The walk meets the toolbar's commands too: Align holds Alt+A, so the Assembly
    // menu's mnemonic is another letter.
    QCOMPARE(owner.value("Alt+A"), QString("Align... (toolbar.arrange.align)"));
    for (QAction* top : w.menuBar()->actions()) {
      const QString title = top->text();
      const qsizetype amp = title.indexOf('&');
      // A title without an ampersand, or with one as its last character, has no mnemonic letter to
      // test.
      if (amp < 0 || amp + 1 >= title.size()) continue;
      // For a title such as "&File" the ampersand is at 0, the letter is F and the key is Alt+F.
      // Passing it through QKeySequence gives it the same spelling as the keys of the hash.
      const QString alt =
          QKeySequence("Alt+" + title.mid(amp + 1, 1).toUpper()).toString(QKeySequence::PortableText);
      QVERIFY2(!owner.contains(alt), qPrintable(alt + ": " + owner.value(alt) + " and the menu " + title));
    }
  }
  void Commands_data() {
    // The columns set the order and the types of the values in the rows below, and their names
    // must match the QFETCH names in Commands.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<int>("popup");  // the button's pop-up mode; -1 for no menu
    // Both modes are held as int because Qt Test wants a row's value to have exactly its column's
    // type. MenuButtonPopup gives the button a separate arrow for the menu, while InstantPopup
    // opens the menu on the press itself.
    const int split = QToolButton::MenuButtonPopup;
    const int instant = QToolButton::InstantPopup;
    // The text here is a choice and not a command name: "All" is also the first entry of this
    // button's menu, as GroupsAndChoicesInOrder shows.
    QTest::newRow("filter") << "select.filter"
                            << "All"
                            << ""
                            << "Filter" << false << instant;
    QTest::newRow("select") << "select.select"
                            << "Select Object"
                            << "Q"
                            << "Select" << true << -1;
    QTest::newRow("by name") << "select.by-name"
                             << "Select by Name..."
                             << "H"
                             << "Select by Name" << false << -1;
    // A split button is both things at once: the press toggles the command, and the arrow opens
    // its menu. The snaps toggle further down is the other one.
    QTest::newRow("region") << "select.region"
                            << "Select Region"
                            << ""
                            << "Rectangle Region" << true << split;
    QTest::newRow("crossing") << "select.crossing"
                              << "Window/Crossing"
                              << ""
                              << "Window" << true << -1;
    QTest::newRow("move") << "transform.move"
                          << "Move"
                          << "W"
                          << "Move" << true << -1;
    QTest::newRow("rotate") << "transform.rotate"
                            << "Rotate"
                            << "E"
                            << "Rotate" << true << -1;
    QTest::newRow("scale") << "transform.scale"
                           << "Scale"
                           << "R"
                           << "Scale" << true << -1;
    QTest::newRow("type-in") << "transform.type-in"
                             << "Transform Type-In..."
                             << "F12"
                             << "Type-In" << false << -1;
    QTest::newRow("coords") << "transform.coords"
                            << "World"
                            << ""
                            << "Coordinates" << false << instant;
    QTest::newRow("pivot") << "transform.pivot"
                           << "Center"
                           << ""
                           << "Pivot" << false << instant;
    QTest::newRow("snaps") << "snap.on"
                           << "Snaps Toggle"
                           << "S"
                           << "Snap" << true << split;
    QTest::newRow("angle") << "snap.angle"
                           << "Angle Snap"
                           << "A"
                           << "Angle Snap" << true << -1;
    // Text and glyph are separate values and may differ, here "Scale Snap" against "Percent Snap",
    // so a change to one doesn't carry over to the other.
    QTest::newRow("percent") << "snap.percent"
                             << "Scale Snap"
                             << "Ctrl+Shift+P"
                             << "Percent Snap" << true << -1;
    QTest::newRow("create set") << "sets.create"
                                << "Create Selection Set..."
                                << ""
                                << "Create Set" << false << -1;
    QTest::newRow("remove set") << "sets.remove"
                                << "Remove Selection Set"
                                << ""
                                << "Remove Set" << false << -1;
    QTest::newRow("mirror") << "arrange.mirror"
                            << "Mirror..."
                            << ""
                            << "Mirror" << false << -1;
    QTest::newRow("align") << "arrange.align"
                           << "Align..."
                           << "Alt+A"
                           << "Align" << false << -1;
    QTest::newRow("layer") << "layers.current"
                           << "0"
                           << ""
                           << "Layers" << false << instant;
    QTest::newRow("manager") << "layers.manager"
                             << "Layer Manager..."
                             << ""
                             << "Layer Manager" << false << -1;
    QTest::newRow("add to layer") << "layers.add-selection"
                                  << "Add to Layer"
                                  << ""
                                  << "Add to Layer" << false << -1;
    QTest::newRow("measure") << "tools.measure"
                             << "Measure"
                             << ""
                             << "Measure" << true << -1;
    QTest::newRow("strength") << "tools.strength"
                              << "Simulation"
                              << ""
                              << "Strength" << false << -1;
    QTest::newRow("thermal") << "tools.thermal"
                             << "Thermal"
                             << ""
                             << "Thermal" << false << -1;
    QTest::newRow("materials") << "tools.materials"
                               << "Materials"
                               << "Ctrl+Shift+M"
                               << "Material" << false << -1;
    QTest::newRow("setup") << "render.setup"
                           << "Render Setup..."
                           << "F10"
                           << "Render Setup" << false << -1;
    QTest::newRow("render") << "render.render"
                            << "Render"
                            << "Shift+Q"
                            << "Render" << false << -1;
    QTest::newRow("last") << "render.last"
                          << "Last Render"
                          << ""
                          << "Last Render" << false << -1;
  }
  // Looks up one command by its id and compares the action and its toolbar entry with the row.
  void Commands() {
    QFETCH(QString, id);
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    QFETCH(QString, glyph);
    QFETCH(bool, checkable);
    QFETCH(int, popup);
    MainWindow w;
    // Ids are given here without the "toolbar." that the hand ids carry: "arrange.align" here is
    // "toolbar.arrange.align" there.
    QAction* action = w.toolbar().ActionFor(id);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    // An action without a shortcut returns an empty key sequence, whose text is empty too, so the
    // rows with "" prove that there is no key.
    QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
    QCOMPARE(action->isCheckable(), checkable);
    const MainToolbar::Entry* entry = w.toolbar().mainToolbar->Find(id);
    QVERIFY(entry && entry->button);
    QCOMPARE(entry->glyph, glyph);
    // This works both ways: a row with -1 fails if the command gains a menu, and the other rows
    // fail if theirs is lost.
    QCOMPARE(action->menu() != nullptr, popup >= 0);
    // The mode is compared only where there is a menu, because a QToolButton has a pop-up mode
    // even without one.
    if (popup >= 0) QCOMPARE(int(entry->button->popupMode()), popup);
  }

  void GroupsAndChoicesInOrder() {
    MainWindow w;
    QCOMPARE(w.toolbar().mainToolbar->GroupKeys(), (QStringList{"edit", "selection", "transform", "snaps", "sets",
                                                      "arrange", "layers", "tools", "render"}));
    // These two compare pointers: the toolbar hands out the very actions of the menu bar and the
    // part menu. A second action with the same key would show up as a clash in
    // ShortcutsAndMnemonicsNeverMeet.
    QCOMPARE(w.toolbar().ActionFor("edit.undo"), w.bar().undoAction);
    QCOMPARE(w.toolbar().ActionFor("arrange.pattern"), w.partMenu().patternAction);
    QStringList filters;
    // Each choice becomes "text=shortcut", so a single comparison covers names, keys and order.
    // "All=" stands for a choice without a key.
    for (QAction* choice : w.toolbar().ActionFor("select.filter")->menu()->actions())
      filters << choice->text() + "=" + choice->shortcut().toString(QKeySequence::PortableText);
    QCOMPARE(filters, (QStringList{"All=", "Geometry=", "Faces=Alt+3", "Edges=Alt+2", "Vertices=Alt+1",
                                   "Sketches=", "Parts=Alt+4", "Results="}));
    QCOMPARE(w.toolbar().ActionFor("select.filter.vertices")->shortcutContext(), Qt::WidgetShortcut);
    QCOMPARE(w.toolbar().ActionFor("select.filter")->property("toolbarTitle").toString(), QString("Selection Filter"));
    QCOMPARE(w.toolbar().ActionFor("snap.on")->menu()->windowTitle(), QString("Moving a part snaps to"));
    QVERIFY(w.toolbar().ActionFor("help.keyboard-shortcuts"));
    QVERIFY(w.readouts().MenuNamed("Help")->actions().contains(w.toolbar().ActionFor("help.keyboard-shortcuts")));
    // With no name given, findChild returns the first spin box it meets, and the checks below
    // expect that to be the angle step. A spin box that the search reaches earlier would make them
    // fail.
    auto* angle = w.toolbar().mainToolbar->findChild<QDoubleSpinBox*>();
    QVERIFY(angle);
    // QString::number writes the value 5 without decimals, so prefix, number and suffix join to
    // "Rotate 5 deg" however many decimals the box shows.
    QCOMPARE(angle->prefix() + QString::number(angle->value()) + angle->suffix(), QString("Rotate 5 deg"));
    QCOMPARE(KeskTest::HandIdOf(angle), QString("toolbar.snap.angle-step"));
  }

  // The snap steps read a figure typed with a unit of their kind; one of another kind is
  // refused with a sentence and the step stays as it was.
  void SnapStepsReadTypedUnits_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("said");  // the refusal, or empty
    // 0.1 rad is 0.1 * 180 / pi = 5.72958 degrees, which lies within the 1e-3 tolerance of 5.7296.
    QTest::newRow("angle in radians") << "toolbar.snap.angle-step" << "0.1 rad" << 5.7296 << "";
    QTest::newRow("angle in degrees") << "toolbar.snap.angle-step" << "15 deg" << 15.0 << "";
    // The refused rows expect the opening steps, 5 for the angle and 10 for the percent, so
    // changing either default means changing its row here.
    QTest::newRow("angle as a length")
        << "toolbar.snap.angle-step" << "2 mm" << 5.0
        << "\"2 mm\" is a length, and this box takes an angle (\u00B0, rad)";
    QTest::newRow("percent with a unit")
        << "toolbar.snap.percent-step" << "20 mm" << 10.0 << "\"20 mm\" is in mm, and this box takes a plain number";
    QTest::newRow("percent bare") << "toolbar.snap.percent-step" << "25" << 25.0 << "";
  }
  void SnapStepsReadTypedUnits() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(double, step);
    QFETCH(QString, said);
    MainWindow w;
    QDoubleSpinBox* box = nullptr;
    // The boxes are told apart by hand id, since the toolbar holds more than one. If none matches,
    // box stays null and the check after the loop ends the test before it is used.
    for (auto* each : w.toolbar().mainToolbar->findChildren<QDoubleSpinBox*>())
      if (KeskTest::HandIdOf(each) == field) box = each;
    QVERIFY(box);
    // The snaps as a workspace that offers them has them: this window's opening one
    // greys the group.
    auto* snaps = w.toolbar().mainToolbar->findChild<QWidget*>("MainToolbarGroup.snaps");
    QVERIFY(snaps);
    // Enabling the group enables the children that were grey only because of it. The line after
    // confirms this for the box, as a disabled box would not take the keys.
    snaps->setEnabled(true);
    QVERIFY(box->isEnabled());
    // Selecting the old figure makes the typed text replace it instead of joining it. Return then
    // commits the entry.
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
    // The step is read from the toolbar's own fields and not from the box, so the test also proves
    // that the figure got through to the snap state.
    const double now = field.contains("angle") ? w.toolbar().angleSnapDeg : w.toolbar().scaleSnapPercent;
    QVERIFY2(std::fabs(now - step) < 1e-3, qPrintable(QString::number(now)));
    QCOMPARE(qobject_cast<FigureBox*>(box)->Refusal(), said);
  }

  // Region selection: the first press arms it, the second disarms it without a word.
  void RegionPressedTwice() {
    MainWindow w;
    GiveToolbarParts(w, {"a"});
    // Parts alone leave the region command disabled, as SubjectChangesRefreshLater shows, so the
    // toolbar is brought up to date by hand before the press.
    w.toolbar().NoteMainToolbar();
    QString why;
    QVERIFY(w.toolbar().PressCommand("select.region", why));
    QVERIFY(w.selection().regionArmed);
    // Cleared between the presses, so that any text found afterwards must come from the second
    // one.
    w.lastMessage.clear();
    QVERIFY(w.toolbar().PressCommand("select.region", why));
    QVERIFY(!w.selection().regionArmed);
    QCOMPARE(w.lastMessage, QString());
    QVERIFY(!w.toolbar().ActionFor("select.region")->isChecked());
  }

  // The tool row's presses without the row: refused with an empty reason.
  void RowPressesWithoutTheRow() {
    MainWindow w;
    w.toolRows().toolRow = nullptr;
    w.toolbar().NoteMainToolbar();
    QVERIFY(!w.toolbar().ActionFor("tools.measure")->isEnabled());
    // QAction::trigger does nothing on a disabled action, so the command is enabled by force to
    // reach the refusal behind it.
    w.toolbar().ActionFor("tools.strength")->setEnabled(true);
    // The marker proves that the refusal wrote the message: had nothing been written, "before"
    // would still be there.
    w.lastMessage = "before";
    w.toolbar().ActionFor("tools.strength")->trigger();
    QCOMPARE(w.lastMessage, QString());
    QVERIFY(w.voice().lastWarning);
  }

  // The tool row's filter buttons choose the toolbar's filter through its checks.
  void RowFilterGoesThroughTheChecks_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("inHand");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("down");  // the row's button left down; empty for none
    QTest::addColumn<QString>("said");
    QTest::newRow("vertex in hand") << "Vertex" << true << "Vertices"
                                    << "Vertex"
                                    << "Selection Filter  Vertices";
    QTest::newRow("edge in hand") << "Edge" << true << "Edges"
                                  << "Edge"
                                  << "Selection Filter  Edges";
    QTest::newRow("body") << "Body" << false << "Parts"
                          << "Body"
                          << "Selection Filter  Parts";
    // With no part in hand the press changes nothing: the filter stays at All, no button is down
    // and the info line gives the reason.
    QTest::newRow("vertex refused") << "Vertex" << false << "All"
                                    << ""
                                    << "Requires a part open for editing";
    // "Any" is not a button of the row. The test gets there by pressing Body twice, the first
    // press choosing Parts and the second going back to All.
    QTest::newRow("any") << "Any" << false << "All"
                         << ""
                         << "Selection Filter  All";
  }
  void RowFilterGoesThroughTheChecks() {
    QFETCH(QString, button);
    QFETCH(bool, inHand);
    QFETCH(QString, filter);
    QFETCH(QString, down);
    QFETCH(QString, said);
    MainWindow w;
    GiveToolbarParts(w, {"a"});
    // A session together with a spec that has a solid makes the window count as having a part open
    // for editing, which the Vertex and Edge filters require.
    if (inHand) {
      w.session = new EngineSession(&w);
      w.partInHand.spec = QJsonObject{{"solid", QJsonObject{{"kind", "box"}}}};
    }
    QString why;
    // Press returns true in the refused row as well, so a refusal has to be read from the info
    // line and not from the return value.
    QVERIFY(w.toolRows().toolRow->Press(button == "Any" ? "Body" : button, why));
    if (button == "Any") QVERIFY(w.toolRows().toolRow->Press("Body", why));
    QCOMPARE(w.toolbar().selectFilter, filter);
    // With no button down the pick filter reports "Any", which is what an empty value in the row
    // stands for.
    QCOMPARE(w.selection().PickFilterSaid(), down.isEmpty() ? QString("Any") : down);
    QCOMPARE(w.voice().infoLineSaid, said);
    // The choice's id is the filter's name in lower case, so "Vertices" gives
    // "select.filter.vertices".
    QCOMPARE(w.toolbar().ActionFor("select.filter." + filter.toLower())->isChecked(), true);
  }

  // The one face has index 3 but stands at position 0 in the list, so a pick of 3 must be matched
  // by index. A pick of 9 matches no face and has to clear the point set before it.
  void FacePickSetsThePickedPoint() {
    MainWindow w;
    PartSubshape face;
    face.kind = "face";
    face.index = 3;
    face.centreMm = {1, 2, 3};
    face.hasAxis = true;
    face.axis = {0, 1, 0};
    w.subshapes = {face};
    emit w.viewport->FacePicked(3, 0);
    QVERIFY(w.viewport->PickedPointSet());
    emit w.viewport->FacePicked(9, 0);
    QVERIFY(!w.viewport->PickedPointSet());
  }

  // Both sets hold two parts, so comparing the count alone would miss the change from b to c. The
  // frame signal is emitted by hand, since the names are taken over when a frame is drawn.
  void FramesCompareThePartNames() {
    MainWindow w;
    GiveToolbarParts(w, {"a", "b"});
    emit w.viewport->FrameDrawn();
    QCOMPARE(w.layers().arrangedParts, (QStringList{"a", "b"}));
    GiveToolbarParts(w, {"a", "c"});
    emit w.viewport->FrameDrawn();
    QCOMPARE(w.layers().arrangedParts, (QStringList{"a", "c"}));
  }

  // The View menu's Snap to Grid and the toolbar's Grid choice are one flag.
  void GridSnapIsOneFlag() {
    MainWindow w;
    QAction* grid = w.Command("view.snap-to-grid");
    // The menu's check mark shows the master switch and the grid kind together, so it is on only
    // while both are.
    QVERIFY(grid && grid->isChecked() == (w.toolbar().snapsOn && w.toolbar().snapGrid));
    grid->setChecked(false);
    QVERIFY(!w.toolbar().snapGrid);
    QVERIFY(!w.toolbar().ActionFor("snap.grid")->isChecked());
    QString why;
    QVERIFY(w.placing().SetSnapKind("Grid", true, why));
    QVERIFY(grid->isChecked());
    QVERIFY(w.toolbar().snapGrid && w.toolbar().snapsOn);
    // Turning the master switch off leaves snapsOn false and snapGrid true. The menu entry must
    // lose its check mark without passing that change back to the kind.
    w.placing().SetSnapsOn(false);
    QVERIFY(!grid->isChecked());
    QVERIFY(w.toolbar().snapGrid);  // following the state never turned the kind itself
  }

  // Each signal posts its own refresh for the next turn of the loop.
  void SubjectChangesRefreshLater() {
    MainWindow w;
    GiveToolbarParts(w, {"a"});
    QVERIFY(!w.toolbar().ActionFor("select.region")->isEnabled());
    emit w.SubjectChanged(Subject());
    // Still disabled straight after the signal, because the refresh is only posted. A refresh made
    // directly inside the emit would fail here.
    QVERIFY(!w.toolbar().ActionFor("select.region")->isEnabled());
    // QTRY_VERIFY runs the event loop while it waits, which lets the posted refresh arrive. A
    // plain QVERIFY would look too early.
    QTRY_VERIFY(w.toolbar().ActionFor("select.region")->isEnabled());
  }
};

// The .moc include after this is needed because a class with Q_OBJECT is declared in a .cpp file.
// Without it the class's meta-object code would not be built in.
KESK_TEST(MainWindowToolbarCommandsTest)
#include "MainWindowToolbarCommandsTest.moc"
