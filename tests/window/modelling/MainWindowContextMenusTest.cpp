/*
 * Checks the viewport's and the tree's context menus in three forms: tab-separated text lines from
 * ContextMenuSaid, entry lists from ContextEntriesFor, and real QMenu objects. A scenario builds
 * its own MainWindow, sets selection, hidden parts, tree row or workspace directly, and then reads
 * the menu, which has to reflect the state at that moment. Choices are made by label through
 * ChooseContextRow, whose result tells whether the entry acted, and their effects are read back
 * from the view, the clipboard and the info line. The helpers ahead of the class turn menus and
 * lines into string lists, so that one comparison covers both content and order.
 */
#include "KeskTest.h"
#include "BodiesTestKit.h"

#include "project/ModelRows.h"
#include "project/OutlinerPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/menus/MenuBook.h"
#include "window/modelling/BodiesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/taskmenus/PartMenuFamily.h"
#include "window/modelling/MoveFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QJsonArray>
#include <QMenuBar>
#include <QMenu>
#include <QResizeEvent>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

#include <vector>

namespace {

// Fills the view with parts that carry a name and nothing else. The order of the names gives the
// indexes the scenarios use: with bolt, nut and washer, SelectPart(1) picks the nut.
void ContextMenusParts(ViewportWidget& viewport, const QStringList& names) {
  std::vector<ViewportPart> parts;
  for (const QString& name : names) {
    ViewportPart part;
    part.name = name;
    parts.push_back(std::move(part));
  }
  // The vector is moved into the view, so the parts are not to be used here afterwards.
  viewport.TakeParts(std::move(parts));
}

// The lines of the entries that leave the act that is on and of the part entries: what
// the scenarios below change.
QStringList ContextMenusPartLines(MainWindow& w) {
  // Show and Hide are both listed because the same entry changes its label with the hidden state
  // of the picked part.
  static const QStringList kPart{"Properties", "Isolate", "Hide", "Show", "Show All", "Copy Address"};
  QStringList lines;
  // A line has four fields split by tabs: state, label, reason and submenu title. "greyed\tShow
  // All\tno part is hidden\tAssembly" is a greyed Show All in the Assembly submenu, and an empty
  // field still keeps its tab.
  for (const QString& line : w.bodies().ContextMenuSaid("viewport")) {
    const QString label = line.section('\t', 1, 1);
    // The ending " (Move)" catches both OK (Move) and Cancel (Move). The menu's order is kept, so
    // the expected lists test the order as well.
    if (kPart.contains(label) || label.startsWith("Done (") || label.endsWith(" (Move)")) lines << line;
  }
  return lines;
}

// Looks at the menu's direct entries and compares the submenu's title; a submenu nested deeper is
// not found, and the answer is then null.
QMenu* ContextMenusSubmenu(QMenu* menu, const QString& title) {
  for (QAction* action : menu->actions())
    if (action->menu() && action->menu()->title() == title) return action->menu();
  return nullptr;
}

// The search stops at direct children, so menus owned by inner widgets do not count. Visibility is
// tested because a menu may exist as a child without being open.
QMenu* ContextMenusOpenIn(QObject* parent) {
  for (QMenu* menu : parent->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
    if (menu->isVisible()) return menu;
  return nullptr;
}

// Separators become "-" instead of being dropped, so a position in this list is also the position
// in menu->actions(). The tests below rely on that when they pick entries by number.
QStringList ContextMenusTexts(QMenu* menu) {
  QStringList texts;
  for (QAction* action : menu->actions()) texts << (action->isSeparator() ? "-" : action->text());
  return texts;
}

}  // namespace

class MainWindowContextMenusTest : public QObject {
  Q_OBJECT

 private slots:
  // The entries that leave the act that is on, and the part entries, as the view and
  // the window stand.
  void ViewportLines_data() {
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QStringList>("lines");
    const QString nothing = "nothing is selected in the viewport";
    // The lines that stand when nothing is picked, reused as the tail of the scenes where an act
    // is on. Show All has its own reason, since it depends on hidden parts and not on the
    // selection.
    const QStringList none{"greyed\tIsolate\t" + nothing + "\t", "greyed\tHide\t" + nothing + "\t",
                           "greyed\tProperties\t" + nothing + "\t", "greyed\tShow All\tno part is hidden\tAssembly",
                           "greyed\tCopy Address\t" + nothing + "\tAssembly"};
    QTest::newRow("nothing picked, hidden or chosen") << "" << none;
    // A picked part that is already hidden is offered Show in the place of Hide, and its being
    // hidden is also what makes Show All able.
    QTest::newRow("a picked hidden part")
        << "picked hidden"
        << QStringList{"able to act\tIsolate\t\t", "able to act\tShow\t\t", "able to act\tProperties\t\t",
                       "able to act\tShow All\t\tAssembly", "able to act\tCopy Address\t\tAssembly"};
    // One part of the three stays unselected, so Isolate still has something to hide.
    QTest::newRow("two of three parts selected")
        << "two of three"
        << QStringList{"able to act\tIsolate\t\t", "able to act\tHide\t\t", "able to act\tProperties\t\t",
                       "greyed\tShow All\tno part is hidden\tAssembly", "able to act\tCopy Address\t\tAssembly"};
    // With every part selected there is nothing left for Isolate to hide, so it is greyed with a
    // reason of its own while Hide stays able.
    QTest::newRow("every part selected")
        << "all selected"
        << QStringList{"greyed\tIsolate\tOnly one part shown.\t", "able to act\tHide\t\t",
                       "able to act\tProperties\t\t", "greyed\tShow All\tno part is hidden\tAssembly",
                       "able to act\tCopy Address\t\tAssembly"};
    // A chosen node is enough for Properties and Copy Address, but Isolate and Hide need a part
    // picked in the view.
    QTest::newRow("a chosen node, nothing picked")
        << "node"
        << QStringList{"greyed\tIsolate\t" + nothing + "\t", "greyed\tHide\t" + nothing + "\t",
                       "able to act\tProperties\t\t", "greyed\tShow All\tno part is hidden\tAssembly",
                       "able to act\tCopy Address\t\tAssembly"};
    // Both acts are on in this scene, and the expected lines hold just the form's OK and Cancel:
    // the open form takes precedence and no Done (Measure) appears beside it.
    QTest::newRow("a move form open, measuring too")
        << "move form" << QStringList{"able to act\tOK (Move)\t\t", "able to act\tCancel (Move)\t\t"} + none;
    QTest::newRow("measuring") << "measure" << QStringList{"able to act\tDone (Measure)\t\t"} + none;
    // An open sketch adds none of the leaving lines this filter looks for, so the list equals the
    // one for an idle window.
    QTest::newRow("a sketch open") << "sketch" << none;
  }
  void ViewportLines() {
    QFETCH(QString, scene);
    QFETCH(QStringList, lines);
    MainWindow w;
    w.pages().ShowViewportPage();
    if (scene == "picked hidden" || scene == "two of three") {
      ContextMenusParts(*w.viewport, {"bolt", "nut", "washer"});
      w.viewport->SelectPart(scene == "picked hidden" ? 1 : 0);
      if (scene == "picked hidden") w.viewport->SetPartHidden(1, true);
      // Index 0 is already the picked part, so this makes bolt and washer the selection and leaves
      // nut out.
      if (scene == "two of three") w.viewport->SetAlsoSelected({2});
    } else if (scene == "all selected") {
      ContextMenusParts(*w.viewport, {"bolt", "nut"});
      w.viewport->SelectPart(0);
      w.viewport->SetAlsoSelected({1});
    } else if (scene == "node") {
      // The address is set without a part being opened; the menu has to react to the address
      // alone.
      w.partInHand.nodeAddress = "solid.b";
    } else if (scene == "move form") {
      w.measure().ArmMeasure(true);
      // The dialog is never shown: its being set as the move form is enough for the menu. The
      // window is its parent and deletes it.
      w.placing().moveForm = new QDialog(&w);
    } else if (scene == "measure") {
      w.measure().ArmMeasure(true);
    } else if (scene == "sketch") {
      QString why;
      QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    }
    QCOMPARE(ContextMenusPartLines(w), lines);
    // The entries that leave come first, before every grouped entry.
    if (lines.first().contains("Move)") || lines.first().contains("Done ("))
      QCOMPARE(w.bodies().ContextMenuSaid("viewport").first(), lines.first());
  }

  // Isolate, Hide and Copy Address act on what was selected when the list was made;
  // each says what it did on the info line.
  void ChoosingThePartEntries() {
    MainWindow w;
    w.pages().ShowViewportPage();
    ViewportWidget& view = *w.viewport;
    ContextMenusParts(view, {"bolt", "nut", "washer", "pin"});
    view.SelectPart(1);
    view.SetAlsoSelected({2});
    // The list is made while nut and washer are selected. The selection then moves to pin, so a
    // later run that touched pin would show that an entry had read the selection too late.
    const QList<ContextEntry> made = w.bodies().ContextEntriesFor("viewport");
    view.SelectPart(3);
    // Runs the first entry with this label and gives true, through the comma expression; false
    // means that no such entry was made. It does not look at whether the entry is able.
    const auto run = [&made](const QString& label) {
      for (const ContextEntry& entry : made)
        if (entry.label == label) return entry.run(), true;
      return false;
    };
    QVERIFY(run("Hide"));
    // Indexes 1 and 2 were selected when the list was made and are hidden; pin at index 3,
    // selected now, stays visible.
    QCOMPARE((QList<bool>{view.PartHidden(0), view.PartHidden(1), view.PartHidden(2), view.PartHidden(3)}),
             (QList<bool>{false, true, true, false}));
    QCOMPARE(w.voice().infoLineSaid, QString("nut hidden; 2 hidden in all"));
    // The status refresh after the next frame leaves the sentence up.
    w.RefreshStatus();
    QCOMPARE(w.voice().infoLineSaid, QString("nut hidden; 2 hidden in all"));
    QVERIFY(run("Copy Address"));
    // Two parts were selected, and the copied address is that of the picked one, nut, not of the
    // part added to the selection.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("nut"));

    QVERIFY(w.bodies().ChooseContextRow("viewport", "Show All"));
    QCOMPARE(view.HiddenParts(), 0);
    QCOMPARE(w.voice().infoLineSaid, QString("every part shown"));
    // The same choice that just worked is refused now: nothing is hidden any more, so Show All is
    // greyed and choosing it gives false.
    QVERIFY(!w.bodies().ChooseContextRow("viewport", "Show All"));

    // A selected group lends its name.
    view.SelectGroup("wheels", {0, 1});
    QVERIFY(w.bodies().ChooseContextRow("viewport", "Isolate"));
    // The group holds indexes 0 and 1, so of four parts the other two are hidden, which is the 2
    // in the sentence below.
    QCOMPARE((QList<bool>{view.PartHidden(0), view.PartHidden(1), view.PartHidden(2), view.PartHidden(3)}),
             (QList<bool>{false, false, true, true}));
    QCOMPARE(w.voice().infoLineSaid, QString("wheels alone; the other 2 hidden, Show All on this menu brings them back"));
    QVERIFY(w.bodies().ChooseContextRow("viewport", "Copy Address"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("wheels"));

    view.SelectPart(2);
    // Washer was hidden by the Isolate above, so its menu offers Show and there is no Hide to
    // choose.
    QVERIFY(!w.bodies().ChooseContextRow("viewport", "Hide"));
    QVERIFY(w.bodies().ChooseContextRow("viewport", "Show"));
    QVERIFY(!view.PartHidden(2));
    QCOMPARE(w.voice().infoLineSaid, QString("washer shown"));
  }

  // The tree's list follows the chosen row; Copy Address reads the row chosen when it
  // is chosen.
  void TheTreeList() {
    QTemporaryDir folder;
    MainWindow w;
    auto* panel = qobject_cast<OutlinerPanel*>(w.outliner);
    QVERIFY(panel);
    ModelRow part;
    part.name = "bracket";
    part.kind = "part";
    part.address = "bracket";
    // The record is just named here and no such file is written to the folder, so Open Record
    // becomes able from the row's data. The second row has no record, and its note ends up in the
    // reason for the greyed entry.
    part.record = "bracket.record.json";
    ModelRow cut;
    cut.name = "hole";
    cut.kind = "solid";
    cut.address = "solid.b";
    cut.note = "a cut of the body";
    panel->recordFolder = folder.path();
    panel->Draw({part, cut});
    QCOMPARE(panel->topLevelItemCount(), 2);

    const QStringList labels{"Frame Selection", "Edit Part", "Open Record", "Standard Part...", "Connections",
                             "Copy Address"};
    const auto linesFor = [&w](const QString& label) {
      QStringList found;
      for (const QString& line : w.bodies().ContextMenuSaid("tree"))
        if (line.section('\t', 1, 1) == label) found << line;
      return found;
    };
    QStringList said;
    // Read before any row is chosen: the tree's menu lists all its entries even then, greyed where
    // they cannot act.
    for (const QString& line : w.bodies().ContextMenuSaid("tree")) said << line.section('\t', 1, 1);
    QCOMPARE(said, labels);
    QCOMPARE(linesFor("Copy Address"), QStringList{"greyed\tCopy Address\tno row is chosen in the tree\t"});
    QCOMPARE(linesFor("Open Record"), QStringList{"greyed\tOpen Record\tno row is chosen in the tree\t"});

    panel->setCurrentItem(panel->topLevelItem(0));
    QCOMPARE(linesFor("Open Record"), QStringList{"able to act\tOpen Record\t\t"});
    QCOMPARE(linesFor("Copy Address"), QStringList{"able to act\tCopy Address\t\t"});
    // Made while the bracket row is current, and run after the current row has changed to the
    // hole.
    const QList<ContextEntry> made = w.bodies().ContextEntriesFor("tree");
    panel->setCurrentItem(panel->topLevelItem(1));
    QCOMPARE(linesFor("Open Record"),
             QStringList{"greyed\tOpen Record\thole names no record this window has a page for: a cut of the body\t"});
    // Gives solid.b and not bracket: unlike the viewport's entries, which keep the selection they
    // were made with, this one looks up the row when it runs.
    for (const ContextEntry& entry : made)
      if (entry.label == "Copy Address") entry.run();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("solid.b"));
    for (const ContextEntry& entry : made) QVERIFY2(entry.submenu.isEmpty(), qPrintable(entry.label));
  }

  // A right click on the model tree pops the tree's menu over the panel, under the
  // pointer, and the menu goes away with itself once closed.
  void ARightClickOnTheTree() {
    MainWindow w;
    auto* panel = qobject_cast<OutlinerPanel*>(w.outliner);
    QVERIFY(panel);
    // Laid out as when shown: the rows' area starts below the header.
    panel->resize(300, 400);
    panel->ensurePolished();
    QResizeEvent resized(panel->size(), QSize());
    // The panel is never shown here, so the resize event is sent by hand to have the header and
    // the rows' area laid out at once.
    QCoreApplication::sendEvent(panel, &resized);
    const QPoint at(12, 14);
    // Guards the test itself: if both origins were the same, the position check below could not
    // tell which widget the point was mapped from.
    QVERIFY(panel->viewport()->mapToGlobal(at) != panel->mapToGlobal(at));
    // The signal is emitted directly in place of a mouse click, with the point in the coordinates
    // of the rows' area.
    emit panel->customContextMenuRequested(at);
    // A QPointer turns null when its object is deleted, which is how the end of the test sees the
    // menu go.
    QPointer<QMenu> menu = ContextMenusOpenIn(panel);
    QVERIFY(menu);
    QVERIFY(menu->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(menu->pos(), panel->viewport()->mapToGlobal(at));
    QCOMPARE(ContextMenusTexts(menu).first(), QString("Frame Selection"));
    QCOMPARE(KeskTest::HandIdOf(menu->actions().last()), QString("context.copy-address"));
    menu->close();
    // Delete on close is carried out later by the event loop, so the test has to wait for it.
    QTRY_VERIFY(menu.isNull());
  }

  // The menu's top level, its submenus in order, their hand ids and swatches; an entry
  // inside a submenu closes the whole menu.
  void TheViewportMenu() {
    MainWindow w;
    w.pages().ShowViewportPage();
    QMenu* menu = w.bodies().BuildContextMenu("viewport", w.viewport);
    QStringList titles;
    // Entries without a submenu are skipped, so the comparison covers just the submenus and their
    // order.
    for (QAction* action : menu->actions())
      if (action->menu()) titles << action->menu()->title();
    QCOMPARE(titles, (QStringList{"Add Body", "Direct Edit", "Colour", "View", "Study Anchor", "Assembly"}));
    QMenu* view = ContextMenusSubmenu(menu, "View");
    QCOMPARE(ContextMenusTexts(view), (QStringList{"Fit", "Iso", "Top", "Front", "Right", "Frame Selection",
                                                   "Perspective", "Grid", "Snap to Grid"}));
    // Positions count from zero: Fit is 0, Frame Selection 5, Perspective 6 and Snap to Grid 8.
    QAction* snap = view->actions().at(8);
    QCOMPARE(KeskTest::HandIdOf(snap), QString("context.snap-to-grid"));
    QAction* perspective = view->actions().at(6);
    QVERIFY(perspective->isCheckable());
    QCOMPARE(perspective->isChecked(), !w.viewport->CameraNow().orthographic);
    QMenu* assembly = ContextMenusSubmenu(menu, "Assembly");
    QCOMPARE(ContextMenusTexts(assembly),
             (QStringList{"Boolean", "Show All", "Copy Address", "Standard Part...", "Connections"}));
    QCOMPARE(KeskTest::HandIdOf(assembly->actions().at(3)), QString("context.standard-part"));
    QAction* copy = assembly->actions().at(2);
    QVERIFY(!copy->isEnabled());
    // The reason for a greyed entry is put in both the tooltip and the status tip.
    QCOMPARE(copy->toolTip(), QString("nothing is selected in the viewport"));
    QCOMPARE(copy->statusTip(), QString("nothing is selected in the viewport"));

    QMenu* colours = ContextMenusSubmenu(menu, "Colour");
    QAction* none = colours->actions().last();
    QCOMPARE(none->text(), QString("No Colour"));
    QCOMPARE(KeskTest::HandIdOf(none), QString("context.no-colour"));
    // Drawn at 14 by 14 pixels, the swatch is sampled once inside at (6, 6) for its fill and once
    // in the corner at (0, 0) for its outline.
    const QImage square = none->icon().pixmap(14, 14).toImage();
    QCOMPARE(square.pixelColor(6, 6), QColor("#2f2f2f"));
    QCOMPARE(square.pixelColor(0, 0), QColor("#8a8f98"));

    // popup returns at once, where exec would block the test until the menu closed.
    menu->popup(QPoint(40, 40));
    QTRY_VERIFY(menu->isVisible());
    // Triggers Top from code. QAction::trigger does not close a menu by itself, so the menu has to
    // hide through its own connection, and at once, since the next line does not wait.
    view->actions().at(2)->trigger();
    QVERIFY(!menu->isVisible());
    delete menu;
  }

  // A tool-row entry is able exactly when pressing it acts, and a greyed entry always
  // says why: Measure, which the row does not offer in a study, is greyed there with the
  // row's sentence, and in the Model workspace choosing it starts measuring.
  void ToolEntriesAreAbleWhenPressingActs_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QString>("line");
    const QString study = "greyed\tMeasure\tNot for a study. Switch to the Part workspace first.\t";
    QTest::newRow("Strength") << "Strength" << study;
    QTest::newRow("Thermal") << "Thermal" << study;
    QTest::newRow("Model") << "Model" << "able to act\tMeasure\t\t";
  }
  void ToolEntriesAreAbleWhenPressingActs() {
    QFETCH(QString, workspace);
    QFETCH(QString, line);
    QTemporaryDir folder;
    MainWindow w;
    w.pages().ShowViewportPage();
    const QJsonObject box{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}};
    QVERIFY(BodiesKit::OpenPart(w, folder, QJsonObject{{"name", "block"}, {"solid", box}}));
    w.workspacesSide().workspaces->SwitchTo(workspace);
    QStringList measure;
    for (const QString& said : w.bodies().ContextMenuSaid("viewport")) {
      if (said.section('\t', 1, 1) == "Measure") measure << said;
      // Checked for the whole menu and not just for Measure: a greyed line with an empty third
      // field fails the test and is quoted in the message.
      if (said.startsWith("greyed\t")) QVERIFY2(!said.section('\t', 2, 2).isEmpty(), qPrintable(said));
    }
    // Comparing whole lists also shows that Measure is offered exactly once.
    QCOMPARE(measure, QStringList{line});
    const bool able = line.startsWith("able to act");
    // Tools > Measure is live and greyed with the context menu's entry, saying the same.
    w.toolbar().NoteMainToolbar();
    for (QAction* top : w.menuBar()->actions()) w.menus().NoteMenu(top->menu());
    QAction* menuMeasure = nullptr;
    for (QAction* top : w.menuBar()->actions()) {
      // The ampersand marks the keyboard mnemonic and is part of the action's text, so it has to
      // be in the comparison.
      if (!top->menu() || top->text() != "&Tools") continue;
      for (QAction* entry : top->menu()->actions())
        if (entry->text() == "Measure") menuMeasure = entry;
    }
    QVERIFY(menuMeasure);
    QCOMPARE(menuMeasure->isEnabled(), able);
    if (!able) QCOMPARE(menuMeasure->toolTip(), line.section('\t', 2, 2));
    QCOMPARE(w.bodies().ChooseContextRow("viewport", "Measure"), able);
    // Both sides are compared as booleans: where choosing Measure worked, Done (Measure) now leads
    // the menu, and in a study, where it was refused, it must not.
    QCOMPARE(w.bodies().ContextMenuSaid("viewport").first() == "able to act\tDone (Measure)\t\t", able);
  }

  // A menu action is offered under the label given, with its status tip as the reason
  // only while it is off, and not at all when the window lacks it.
  void ActionEntries() {
    MainWindow w;
    w.pages().ShowViewportPage();
    // Reads the menu afresh on each call and gives the first line with the label, or an empty
    // string if there is none.
    const auto lineOf = [&w](const QString& label) {
      for (const QString& line : w.bodies().ContextMenuSaid("viewport"))
        if (line.section('\t', 1, 1) == label) return line;
      return QString();
    };
    QVERIFY(w.partMenu().standardPartAction);
    w.partMenu().standardPartAction->setStatusTip("Open a project first.");
    w.partMenu().standardPartAction->setEnabled(false);
    QCOMPARE(lineOf("Standard Part..."), QString("greyed\tStandard Part...\tOpen a project first.\tAssembly"));
    // The status tip set above is still on the action, yet the expected line has an empty reason,
    // because an able entry gives none.
    w.partMenu().standardPartAction->setEnabled(true);
    QCOMPARE(lineOf("Standard Part..."), QString("able to act\tStandard Part...\t\tAssembly"));
    // Either state is accepted; what matters is that the entry is there before its action is
    // deleted.
    QVERIFY(lineOf("Connections").startsWith("able to act\tConnections\t") ||
            lineOf("Connections").startsWith("greyed\tConnections\t"));
    // With the action gone the entry disappears altogether instead of being greyed, and choosing
    // it is refused.
    delete w.findChild<QAction*>("ConnectionsAction");
    QCOMPARE(lineOf("Connections"), QString());
    QVERIFY(!w.bodies().ChooseContextRow("viewport", "Connections"));
    QVERIFY(!w.bodies().ChooseContextRow("viewport", "Red"));
    // An unknown place is no error: choosing there gives false, and its list of lines is empty.
    QVERIFY(!w.bodies().ChooseContextRow("elsewhere", "Fit"));
    QCOMPARE(w.bodies().ContextMenuSaid("elsewhere"), QStringList());
  }
};

KESK_TEST(MainWindowContextMenusTest)
#include "MainWindowContextMenusTest.moc"
