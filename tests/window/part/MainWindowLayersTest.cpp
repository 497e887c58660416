/*
 * Runs layer and selection set commands on a real MainWindow and checks what each one leaves
 * behind: the arrangement, the undo history, the project's copy, the viewport's parts and the
 * message shown. Commands take a string that receives the reason for a refusal, and the tests
 * compare that text exactly. Setup often edits the arrangement directly, so the command under test
 * is what has to carry the change to the history, the project and the viewport. Parts are given by
 * name but selected by index, so their order in the setup matters.
 */
#include "KeskTest.h"

#include "project/History.h"
#include "window/menus/MenuBarFamily.h"
#include "window/part/LayersFamily.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/chrome/ToolbarFamily.h"

#include <QAction>
#include <QJsonArray>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include <vector>

namespace {

// Replaces the viewport's parts with ones that carry nothing but a name. A part's index is its
// place in the list: {"a", "b", "c"} makes b part 1, and the index checks in the tests depend on
// that.
void GiveLayerParts(ViewportWidget& viewport, const QStringList& names) {
  std::vector<ViewportPart> parts;
  for (const QString& name : names) {
    ViewportPart part;
    part.name = name;
    parts.push_back(std::move(part));
  }
  viewport.TakeParts(std::move(parts));
}

// A face subshape of the part in hand, as the session lists them.
PartSubshape LayerFace(int index) {
  PartSubshape face;
  face.kind = QStringLiteral("face");
  face.index = index;
  face.geometry = QStringLiteral("Plane");
  // The index ends the token, so two faces with the same plane still differ: LayerFace(3) gives a
  // token ending in ":3".
  face.token = QStringLiteral("face:Plane:10:0,0,0:0,0,1:-:%1").arg(index);
  return face;
}

}  // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its rows. The tests each build their own MainWindow, so no layer, set or history
// entry passes from one to the next.
class MainWindowLayersTest : public QObject {
  Q_OBJECT

 private slots:
  // Each command records one act; undo puts the arrangement before it back and redo
  // the one after, both saying nothing and keeping the project member in step.
  void EachCommandIsOneActBothWays_data() {
    // The command column is only a key that the test body maps to a call; title is the text the
    // undo entry must carry and said is the message after the command.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("said");
    QTest::newRow("new layer") << "new"
                               << "New Layer Walls"
                               << "Layer Walls created, #4c9aff, current";
    QTest::newRow("hide") << "hide"
                          << "Layer 0"
                          << "Layer 0 hidden";
    QTest::newRow("lock") << "lock"
                          << "Layer 0"
                          << "Layer 0 locked";
    QTest::newRow("colour") << "colour"
                            << "Layer 0"
                            << "Layer 0 colour #ff0000";
    // The message names b before a because the current part comes first and the additionally
    // selected ones follow, not because of their index order.
    QTest::newRow("assign") << "assign"
                            << "Add to Layer Walls"
                            << "b, a on layer Walls";
    QTest::newRow("rename") << "rename"
                            << "Layer Walls"
                            << "Layer Walls renamed Roof";
    QTest::newRow("remove") << "remove"
                            << "Layer Walls"
                            << "Layer Walls deleted. Its parts moved to layer 0.";
    QTest::newRow("set") << "set"
                         << "Create Selection Set Pair"
                         << "selection set Pair holds part:b, part:a";
  }
  // One body serves all the rows: it runs the row's command, then compares snapshots taken before
  // and after it with the state after undo and after redo. A new command needs a row in the data
  // and a line in the chain below; without the line, done stays false and the row fails.
  void EachCommandIsOneActBothWays() {
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(QString, said);
    MainWindow w;
    GiveLayerParts(*w.viewport, {"a", "b"});
    QString why;
    // Every command but the first starts from layer Walls made, with nothing recorded.
    if (command != "new") {
      QVERIFY(w.arrangement.AddLayer("Walls", QColor("#4c9aff"), why));
      w.history->Forget();
    }
    // Part b becomes the current part and a is added to it. Only the assign and set rows use the
    // selection, but it is made for every row so that all start alike.
    w.viewport->SelectPart(1);
    w.viewport->SetAlsoSelected({0});
    const QJsonObject before = w.arrangement.ToJson();
    bool done = false;
    // The spaces around the name are deliberate: the expected message says "Layer Walls", so names
    // must be trimmed. The rename and set rows check the same with " Roof " and " Pair ".
    if (command == "new") done = w.layers().NewLayer("  Walls ", QColor("#4c9aff"), why);
    if (command == "hide") done = w.layers().ChangeLayer("0", "shown", "off", why);
    if (command == "lock") done = w.layers().ChangeLayer("0", "locked", "on", why);
    if (command == "colour") done = w.layers().ChangeLayer("0", "colour", "#ff0000", why);
    if (command == "assign") done = w.layers().AssignSelectionToLayer("Walls", why);
    if (command == "rename") done = w.layers().ChangeLayer("Walls", "name", " Roof ", why);
    if (command == "remove") done = w.layers().ChangeLayer("Walls", "remove", QString(), why);
    if (command == "set") done = w.layers().CreateSelectionSet(" Pair ", why);
    QVERIFY2(done, qPrintable(why));
    QCOMPARE(w.lastMessage, said);
    QCOMPARE(w.history->UndoableCount(), 1);
    QCOMPARE(w.history->NextUndoTitle(), title);
    const QJsonObject after = w.arrangement.ToJson();
    QVERIFY(after != before);
    // The project holds an empty object, not the JSON of an empty arrangement, so the expected
    // value depends on IsEmpty. It has to be worked out here, while the arrangement is still in
    // its state after the command.
    const QJsonObject kept = w.arrangement.IsEmpty() ? QJsonObject() : after;
    QCOMPARE(w.project().workingSet.arrangement, kept);

    // A marker no command would write. If undo or redo gave a message, the last comparison would
    // no longer find it.
    w.lastMessage = "untouched";
    QVERIFY(w.history->Undo());
    QCOMPARE(w.arrangement.ToJson(), before);
    QCOMPARE(w.project().workingSet.arrangement, w.arrangement.IsEmpty() ? QJsonObject() : before);
    QVERIFY(w.history->Redo());
    QCOMPARE(w.arrangement.ToJson(), after);
    QCOMPARE(w.project().workingSet.arrangement, kept);
    QCOMPARE(w.lastMessage, QString("untouched"));
  }

  // Undoing a new layer brings back the current layer it replaced.
  void UndoOfNewLayerRestoresCurrentAndEmptiesTheMember() {
    MainWindow w;
    QString why;
    // An invalid colour is accepted here, so a layer can be made without choosing one.
    QVERIFY(w.layers().NewLayer("Walls", QColor(), why));
    QCOMPARE(w.arrangement.current, QString("Walls"));
    QVERIFY(w.project().unsaved);
    QVERIFY(w.history->Undo());
    QCOMPARE(w.arrangement.current, QString("0"));
    QVERIFY(!w.arrangement.FindLayer("Walls"));
    QVERIFY(w.project().workingSet.arrangement.isEmpty());  // an empty arrangement is not kept
    // Undoing the only act also takes the project back to having nothing to save.
    QVERIFY(!w.project().unsaved);
  }

  // On and off as a person or a macro writes them; any other word is refused by name
  // and changes nothing.
  void SwitchValues_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("shown");  // 1 shown, 0 hidden, -1 refused
    // Capitals and surrounding spaces must not matter: "TRUE" and " Yes " both count as on.
    for (const char* on : {"on", "On", "TRUE", "1", "yes", " Yes "}) QTest::newRow(on) << on << 1;
    for (const char* off : {"off", "OFF", "false", "0", "no"}) QTest::newRow(off) << off << 0;
    // "2" and "onn" guard against loose parsing, such as taking any number other than 0, or any
    // word that starts with "on", as on.
    for (const char* other : {"", "visible", "2", "onn"})
      QTest::newRow(qPrintable(QString("refused %1").arg(other))) << other << -1;
  }
  void SwitchValues() {
    QFETCH(QString, value);
    QFETCH(int, shown);
    MainWindow w;
    QString why;
    // Starting from the opposite state makes a command that does nothing fail. For a refused row,
    // shown is -1, so the layer starts visible. This direct edit leaves no history entry, which
    // the count of 0 below relies on.
    QVERIFY(w.arrangement.SetVisible("0", shown != 1, why));  // start from the other state
    const bool done = w.layers().ChangeLayer("0", "shown", value, why);
    if (shown < 0) {
      QVERIFY(!done);
      QCOMPARE(why, QString("\"%1\" is neither on nor off; write on, true, 1 or yes, or off, false, 0 or no")
                        .arg(value));
      QCOMPARE(w.history->UndoableCount(), 0);
      return;
    }
    QVERIFY2(done, qPrintable(why));
    QCOMPARE(w.arrangement.FindLayer("0")->visible, shown == 1);
  }

  // Each row reaches a different refusal: an unknown property, a known property with a bad value,
  // and a good value that layer 0 does not allow. The property name for visibility is "shown";
  // "visible" is the key in the project's JSON and is not accepted here.
  void RefusalsRecordNothing_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    QTest::newRow("word") << "visible"
                          << "on"
                          << "visible is not a layer property.";
    QTest::newRow("colour") << "colour"
                            << "#zzz"
                            << "#zzz is not a colour";
    QTest::newRow("rename 0")
        << "name"
        << "Base"
        << "layer 0 keeps its name, so a part on no other layer always has one place to be";
  }
  void RefusalsRecordNothing() {
    QFETCH(QString, what);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    MainWindow w;
    // The snapshot shows that a refusal comes before any change, so there is no half-made edit
    // without an undo entry.
    const QJsonObject before = w.arrangement.ToJson();
    QString why;
    QVERIFY(!w.layers().ChangeLayer("0", what, value, why));
    QCOMPARE(why, reason);
    QCOMPARE(w.arrangement.ToJson(), before);
    QCOMPARE(w.history->UndoableCount(), 0);
    QVERIFY(w.project().workingSet.arrangement.isEmpty());
  }

  // An empty name means nothing was chosen and gets advice on where to choose; an unknown name is
  // reported by that name. Neither leaves an act to undo.
  void RemovingASet() {
    MainWindow w;
    QString why;
    QVERIFY(!w.layers().RemoveSelectionSet(QString(), why));
    QCOMPARE(why, QString("No selection set chosen. Choose one under Selection Sets."));
    QVERIFY(!w.layers().RemoveSelectionSet("Ghost", why));
    QCOMPARE(why, QString("there is no selection set called Ghost"));
    QCOMPARE(w.history->UndoableCount(), 0);
  }

  // The chosen set is dropped once an undo or redo leaves no set of its name.
  void ChosenSetFollowsUndo() {
    MainWindow w;
    GiveLayerParts(*w.viewport, {"a"});
    w.viewport->SelectPart(0);
    QString why;
    QVERIFY(w.layers().CreateSelectionSet("Pair", why));
    QCOMPARE(w.toolbar().chosenSet, QString("Pair"));
    QVERIFY(w.layers().CreateSelectionSet("Pair", why));  // replaces the members: the set stays
    QVERIFY(w.history->Undo());
    QCOMPARE(w.toolbar().chosenSet, QString("Pair"));
    // Layer 0 is already unlocked, yet this still records an act. The next undo takes back only
    // this one; if nothing had been recorded, it would remove the set and the check after it would
    // fail.
    QVERIFY(w.layers().ChangeLayer("0", "locked", "off", why));
    QVERIFY(w.history->Undo());
    QCOMPARE(w.toolbar().chosenSet, QString("Pair"));
    // This undoes the first creation, so no set called Pair is left and the choice must be
    // cleared.
    QVERIFY(w.history->Undo());
    QCOMPARE(w.toolbar().chosenSet, QString());
    // Redo brings the set back but not the choice, because the choice is not part of what the
    // history stores.
    QVERIFY(w.history->Redo());
    QCOMPARE(w.toolbar().chosenSet, QString());
  }

  // Hidden, locked and tinted state reach the viewport's parts; the current part of a
  // hidden layer is no longer selected.
  void ApplyingTheArrangement() {
    MainWindow w;
    GiveLayerParts(*w.viewport, {"a", "b", "c"});
    w.viewport->SelectPart(1);
    QString why;
    QVERIFY(w.arrangement.AddLayer("Walls", QColor("#ff0000"), why));
    QVERIFY(w.arrangement.AddLayer("Roof", QColor("#00ff00"), why));
    QVERIFY(w.arrangement.Assign({"b"}, "Walls", why));
    QVERIFY(w.arrangement.Assign({"c"}, "Roof", why));
    // The layers and assignments above were made on the arrangement alone. These commands apply
    // the whole of it to the viewport, which is why b and c are found on their layers below.
    QVERIFY(w.layers().ChangeLayer("Walls", "shown", "off", why));
    QVERIFY(w.layers().ChangeLayer("Roof", "locked", "on", why));
    QCOMPARE(w.layers().arrangedParts, (QStringList{"a", "b", "c"}));
    QCOMPARE(w.viewport->SelectedPart(), -1);
    QVERIFY(!w.viewport->PartLayerHidden(0) && !w.viewport->PartLocked(0));
    QVERIFY(w.viewport->PartLayerHidden(1) && !w.viewport->PartLocked(1));
    QVERIFY(!w.viewport->PartLayerHidden(2) && w.viewport->PartLocked(2));
    // Set to true beforehand so that the call has to write false for a, which is on layer 0 and
    // gets no tint.
    bool tinted = true;
    w.viewport->PartTint(0, tinted);
    QVERIFY(!tinted);
    // Roof is pure green, so its channels are exactly 0 and 1 and can be compared without a
    // tolerance.
    const Vec3 roof = w.viewport->PartTint(2, tinted);
    QVERIFY(tinted);
    QCOMPARE(roof.y, 1.0f);
    QCOMPARE(roof.x, 0.0f);
  }

  void SelectingMembers_data() {
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("said");  // the info line, or the refusal
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("lit");
    // A locked part and a missing one are both left out, but only the locked one is given a
    // reason. With nothing left to select, the call is refused.
    QTest::newRow("locked and missing")
        << QStringList{"part:c", "part:ghost"} << false
        << "none of it is on screen: c (its layer is locked), ghost" << -1 << -1;
    QTest::newRow("none at all") << QStringList{} << false << "none of it is on screen: " << -1 << -1;
    // One member that can be selected is enough for success; the rest are listed after "not on
    // screen". A member without a known prefix, such as "thing", is shown as written.
    QTest::newRow("part and other") << QStringList{"part:b", "thing"} << true
                                    << "Selected  part:b  thing  not on screen  thing" << 1 << -1;
    // Face 2 and face 3 exist, x is not a number and 9 is not in the list. Only one face can be
    // lit, so face 3, the last that was found, stays lit.
    QTest::newRow("faces, last wins")
        << QStringList{"face:2", "face:x", "face:9", "face:3"} << true
        << "Selected  face:2  face:x  face:9  face:3  not on screen  face x, face 9" << -1 << 3;
    QTest::newRow("node with no node")
        << QStringList{"node:solid.a"} << false << "none of it is on screen: solid.a" << -1 << -1;
  }
  void SelectingMembers() {
    QFETCH(QStringList, members);
    QFETCH(bool, done);
    QFETCH(QString, said);
    QFETCH(int, current);
    QFETCH(int, lit);
    MainWindow w;
    GiveLayerParts(*w.viewport, {"a", "b", "c"});
    w.partInHand.subshapes = {LayerFace(2), LayerFace(3)};
    // In each run the face comes first, then its first triangle. Face 3 has two runs, starting at
    // triangles 2 and 6, so the test can tell which run was used for the pick.
    w.partInHand.faceRuns = {{2, 0, 2}, {3, 2, 2}, {3, 6, 2}};
    w.viewport->TakeFaceRuns(w.partInHand.faceRuns);
    w.partInHand.spec = QJsonObject{{"solid", QJsonObject{{"kind", "box"}}}};
    QString why;
    QVERIFY(w.arrangement.AddLayer("Locked", QColor(), why));
    QVERIFY(w.arrangement.Assign({"c"}, "Locked", why));
    QVERIFY(w.arrangement.SetLocked("Locked", true, why));
    // The arrangement was edited directly, so it must be applied for the viewport to know that c
    // is locked.
    w.layers().ApplyArrangement();
    // The spy must be attached before SelectMembers, since it records only signals sent after it
    // is made.
    QSignalSpy picked(w.viewport.data(), &ViewportWidget::FacePicked);
    QCOMPARE(w.layers().SelectMembers(members, why), done);
    if (!done) {
      QCOMPARE(why, said);
    } else {
      QCOMPARE(w.voice().infoLine->toolTip(), said);
    }
    QCOMPARE(w.viewport->SelectedPart(), current);
    QCOMPARE(w.viewport->LitFace(), lit);
    // The face is picked as by the pointer, through the first triangle of its last run.
    QCOMPARE(picked.size(), lit > 0 ? 1 : 0);
    if (lit > 0) QCOMPARE(picked.at(0).at(1).toInt(), 6);
  }

  // Parts of a layer, hidden or not; a set is chosen even when selecting it fails.
  void SelectingByLayerAndSet() {
    MainWindow w;
    GiveLayerParts(*w.viewport, {"a", "b", "c"});
    QString why;
    QVERIFY(w.arrangement.AddLayer("Walls", QColor(), why));
    // Assigned as c, a, but the selection below is expected as 0, 2.
    QVERIFY(w.arrangement.Assign({"c", "a"}, "Walls", why));
    QVERIFY(w.arrangement.SetVisible("Walls", false, why));
    QVERIFY(w.layers().SelectLayerParts("Walls", why));
    QCOMPARE(w.viewport->SelectedParts(), (QList<int>{0, 2}));
    // Layer 0 gives just b, the part assigned to no other layer.
    QVERIFY(w.layers().SelectLayerParts("0", why));
    QCOMPARE(w.viewport->SelectedParts(), QList<int>{1});
    QVERIFY(!w.layers().SelectLayerParts("Empty", why));
    QCOMPARE(why, QString("Layer Empty has no visible parts."));

    QVERIFY(!w.layers().ChooseSelectionSet("Ghost", why));
    QCOMPARE(why, QString("Selection set Ghost not found."));
    // The set exists but its only member is not on screen, so selecting fails while the set still
    // becomes the chosen one. An unknown name, as above, is refused earlier.
    QVERIFY(w.arrangement.AddSet("Gone", {"part:ghost"}, why));
    QVERIFY(!w.layers().ChooseSelectionSet("Gone", why));
    QCOMPARE(w.toolbar().chosenSet, QString("Gone"));
  }

  // The choice menus list the arrangement as it is, names shown as written.
  void ChoiceMenus() {
    MainWindow w;
    auto* setsMenu = new QMenu(&w);
    auto* layersMenu = new QMenu(&w);
    // The rebuild calls fill the menus attached to these two commands, so both must be made with
    // these ids before the first rebuild.
    w.toolbar().MakeCommand("sets.choose", "Sets", QString(), false, [] {})->setMenu(setsMenu);
    w.toolbar().MakeCommand("layers.current", "0", QString(), false, [] {})->setMenu(layersMenu);
    w.layers().RebuildSetsMenu();
    QCOMPARE(setsMenu->actions().size(), 1);
    QCOMPARE(setsMenu->actions().at(0)->text(), QString("No Sets"));
    QVERIFY(!setsMenu->actions().at(0)->isEnabled());
    QCOMPARE(setsMenu->actions().at(0)->toolTip(), QString("No selection sets. Use Create Selection Set."));

    QString why;
    // An ampersand in an action's text marks a shortcut letter, so it must be doubled to be shown.
    // Both names also give the same id ending, nuts-bolts, to test a clash.
    QVERIFY(w.arrangement.AddSet("Nuts & Bolts", {"part:a", "face:2"}, why));
    QVERIFY(w.arrangement.AddSet("nuts-bolts", {"part:b"}, why));
    w.toolbar().chosenSet = "nuts-bolts";
    w.layers().RebuildSetsMenu();
    const QList<QAction*> sets = setsMenu->actions();
    QCOMPARE(sets.size(), 2);
    QCOMPARE(sets.at(0)->text(), QString("Nuts && Bolts"));
    QCOMPARE(sets.at(0)->toolTip(), QString("part:a, face:2"));
    QVERIFY(!sets.at(0)->isChecked() && sets.at(1)->isChecked());
    QCOMPARE(w.toolbar().ActionFor("sets.choose.nuts-bolts"), sets.at(1));  // one slug: the later wins

    QVERIFY(w.arrangement.AddLayer("Walls", QColor(), why));
    QVERIFY(w.arrangement.Assign({"a", "b"}, "Walls", why));
    QVERIFY(w.arrangement.SetLocked("Walls", true, why));
    w.layers().RebuildLayersMenu();
    const QList<QAction*> layers = layersMenu->actions();
    QCOMPARE(layers.size(), 2);
    QCOMPARE(layers.at(1)->toolTip(), QString("2 parts, shown, locked"));
    QVERIFY(layers.at(0)->isChecked());
    // Triggering a layer's entry makes that layer current, just as choosing it from the menu
    // would.
    layers.at(1)->trigger();
    QCOMPARE(w.arrangement.current, QString("Walls"));
    // A rebuild must replace the old entries: two layers still give two entries, not four. The
    // actions are read from the menu again because the earlier list may hold entries the rebuild
    // removed.
    w.layers().RebuildLayersMenu();
    QCOMPARE(layersMenu->actions().size(), 2);
    QVERIFY(!w.toolbar().ActionIds().contains("sets.choose.ghost"));
  }

  // The prompt proposes the next set's number and makes the set of what is selected.
  void CreateSelectionSetPrompt() {
    MainWindow w;
    GiveLayerParts(*w.viewport, {"a"});
    w.viewport->SelectPart(0);
    QString proposed;
    // Stands in for the input dialog. The proposed name arrives in typed; leaving it alone and
    // returning true is like accepting the prompt unchanged, so the set is made as "Set 1".
    w.bar().menuAsk.text = [&proposed](const QString& title, const QString& label, QString& typed) {
      proposed = QStringLiteral("%1|%2|%3").arg(title, label, typed);
      return true;
    };
    w.layers().AskCreateSelectionSet();
    QCOMPARE(proposed, QString("Create Selection Set|Name|Set 1"));
    QCOMPARE(w.arrangement.sets.size(), 1);
    QCOMPARE(w.arrangement.sets.at(0).members, QStringList{"part:a"});
  }

  // A project's arrangement is taken with a warning for what was left out, and no act.
  void TakenFromAProject() {
    MainWindow w;
    GiveLayerParts(*w.viewport, {"a"});
    w.toolbar().chosenSet = "Old";
    // The second layer has no name, so it is dropped and counted in the warning, while Walls is
    // still read with its hidden state and its part.
    w.project().workingSet.arrangement = QJsonObject{
        {"layers", QJsonArray{QJsonObject{{"name", "Walls"}, {"visible", false}, {"parts", QJsonArray{"a"}}},
                              QJsonObject{{"visible", true}}}},
        {"current", "Walls"}};
    w.layers().TookArrangementFromProject();
    QCOMPARE(w.arrangement.current, QString("Walls"));
    QVERIFY(w.viewport->PartLayerHidden(0));
    // The project has no set called Old, so the choice left from before must not survive.
    QCOMPARE(w.toolbar().chosenSet, QString());
    QVERIFY(w.voice().lastWarning);
    QCOMPARE(w.lastMessage, QString("The arrangement of this project leaves out 1 layer without a name; the "
                                    "other layers and sets were read."));
    QCOMPARE(w.history->UndoableCount(), 0);
  }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after the
// class, where its full definition is known.
KESK_TEST(MainWindowLayersTest)
#include "MainWindowLayersTest.moc"
