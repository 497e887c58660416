/*
 * Checks how the main toolbar's commands are enabled, greyed with a reason, ticked, relabelled and
 * hidden as the window's state changes. Each test builds its own MainWindow and writes parts, a
 * session or toolbar fields straight into it, then reads back either the toolbar's query methods
 * or its actions. Tests of the refresh first call MakeToolbarStateCommands, next set the state,
 * and then call NoteMainToolbar or NoteToolbarContext, because the values they compare are the
 * ones the refresh writes. Reasons are compared word for word, so a reworded message has to be
 * changed here too.
 */
#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"
#include "viewport/ViewportWidget.h"
#include "window/modelling/MoveFamily.h"
#include "window/chrome/MainToolbar.h"
#include "window/MainWindow.h"
#include "window/part/SubjectFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QAction>
#include <QJsonObject>
#include <QMenu>
#include <QtTest>

#include <vector>

namespace {

// The parts carry a name and nothing else, which is enough for tests that count, select or list
// them. A name's place in the list is the index SelectPart takes: with base, lid, hinge, index 1
// is lid.
void GiveToolbarStateParts(ViewportWidget& viewport, const QStringList& names) {
  std::vector<ViewportPart> parts;
  for (const QString& name : names) {
    ViewportPart part;
    part.name = name;
    parts.push_back(std::move(part));
  }
  viewport.TakeParts(std::move(parts));
}

// A part session that is alive with a spec holding solid and solid.a.
void PutPartInHand(MainWindow& w) {
  // The window is the session's parent, so Qt deletes the session with the window. The alive flag
  // is not set here; Liveness relies on a new session already counting as alive.
  w.session = new EngineSession(&w);
  // The nesting gives the node addresses the tests use: "solid" is the root and "solid.a" is the
  // box under its key "a". There is no key "b", so "solid.b" names nothing.
  w.partInHand.spec = QJsonObject{
      {"solid", QJsonObject{{"kind", "union"}, {"a", QJsonObject{{"kind", "box"}}}}}};
}

// A toolbar with every command the refresh notes, made under the toolbar's ids.
void MakeToolbarStateCommands(MainWindow& w) {
  // From here on Find, groups and contextHidden are read from this toolbar, so the tests see just
  // the groups and buttons added below.
  w.toolbar().mainToolbar = new MainToolbar(nullptr, &w);
  // Each group gets one command of its own so that it has something to show. The order matters:
  // ToolbarGroupsOnShow reports groups in toolbar order, and the lists in ContextHidesGroups
  // follow the order written here.
  const QStringList groups{"edit", "selection", "transform", "snaps", "sets", "arrange", "layers", "tools", "render"};
  for (const QString& key : groups) {
    w.toolbar().mainToolbar->BeginGroup(key, key.toUpper());
    // The ".first" ids, such as "edit.first", match none of the ids made below, so these fillers
    // never take the place of a command the refresh notes.
    QAction* action = w.toolbar().MakeCommand(key + ".first", key, QString(), false, [] {});
    w.toolbar().mainToolbar->AddCommand(action, "Filter", key + ".first", false, false);
  }
  const QStringList commands{"select.filter",      "select.select",      "select.by-name",   "select.region",
                             "select.crossing",    "transform.move",     "transform.rotate", "transform.scale",
                             "transform.type-in",  "transform.coords",   "transform.pivot",  "snap.on",
                             "snap.grid",          "snap.vertex",        "snap.midpoint",    "snap.face-centre",
                             "snap.angle",         "snap.percent",       "sets.create",      "sets.choose",
                             "sets.remove",        "arrange.mirror",     "arrange.align",    "layers.current",
                             "layers.add-selection", "tools.measure",    "tools.strength",   "tools.thermal",
                             "render.setup",       "render.last"};
  // The id doubles as the text, which lets NoteClearsTipsOnceACommandCanRun recognise the fallback
  // tooltip. These commands are only registered; three of them are put on the toolbar further
  // down.
  for (const QString& id : commands) w.toolbar().MakeCommand(id, id, QString(), true, [] {});
  // One menu holds the choices of every kind, since they are looked up by id and not by menu. The
  // id's last part is the lower-cased name, so "Faces" becomes "select.filter.faces".
  auto* menu = new QMenu(&w);
  for (const QString& name : QStringList{"All", "Geometry", "Faces", "Edges", "Vertices", "Sketches", "Parts", "Results"})
    w.toolbar().MakeChoice(menu, "select.filter." + name.toLower(), name, [] {});
  for (const QString& name : QStringList{"Rectangle", "Circle", "Lasso", "Paint"})
    w.toolbar().MakeChoice(menu, "select.region." + name.toLower(), name, [] {});
  for (const QString& name : QStringList{"World", "Local", "View", "Pick"})
    w.toolbar().MakeChoice(menu, "transform.coords." + name.toLower(), name, [] {});
  // The pivot choices are written out one by one because "Picked Point" has the id ending "pick",
  // which lower-casing the name would not give.
  w.toolbar().MakeChoice(menu, "transform.pivot.center", "Center", [] {});
  w.toolbar().MakeChoice(menu, "transform.pivot.origin", "Origin", [] {});
  w.toolbar().MakeChoice(menu, "transform.pivot.pick", "Picked Point", [] {});
  // The filter and region buttons, so their glyphs can be read back.
  w.toolbar().mainToolbar->BeginGroup("glyphs", "Glyphs");
  // The second argument is the glyph the button starts with and the third is the key Find looks it
  // up by. Later tests expect Face, Lasso Region and Crossing on these three buttons, which only
  // the refresh can have put there.
  w.toolbar().mainToolbar->AddCommand(w.toolbar().ActionFor("select.filter"), "Filter", "select.filter", false, false);
  w.toolbar().mainToolbar->AddCommand(w.toolbar().ActionFor("select.region"), "Rectangle Region", "select.region", false, false);
  w.toolbar().mainToolbar->AddCommand(w.toolbar().ActionFor("select.crossing"), "Window", "select.crossing", false, false);
}

// "can" or the reason a command is greyed, with its tooltip checked to agree.
QString Noted(const MainWindow& w, const QString& id) {
  // Everything is folded into one string so that a table of ids and expected strings can cover
  // state and reason together. "missing", "tips differ" and "can, with a tip" are expected by no
  // test, so they fail the comparison and say what went wrong.
  QAction* action = w.toolbar().ActionFor(id);
  if (!action) return "missing";
  // An empty tip lets Qt show the action's text as its tooltip.
  if (!action->isEnabled() && !action->statusTip().isEmpty() && action->toolTip() != action->statusTip())
    return "tips differ";
  // An enabled command must carry no reason left over from when it was greyed, so a remaining
  // status tip gives a different answer from plain "can".
  if (action->isEnabled()) return action->statusTip().isEmpty() ? "can" : "can, with a tip";
  // An empty reason yields "greyed: " with the space at its end, which is what
  // RefreshWithNothingOpen expects of the commands that depend on the tool row.
  return "greyed: " + action->statusTip();
}

// The groups on show, by key: neither the person nor the context hides them.
QStringList ToolbarGroupsOnShow(const MainWindow& w) {
  // A group without a placed item counts as not shown. The keys keep the toolbar's order, so
  // comparing the lists checks the order as well as the visibility.
  QStringList keys;
  for (const MainToolbar::Group& group : w.toolbar().mainToolbar->groups)
    if (group.placed && group.placed->isVisible()) keys << group.key;
  return keys;
}

// The answer keeps the order of the ids passed in, so an expected list must name its ids in that
// same order. Each id must belong to an existing action, as the pointer is used directly.
QStringList CheckedAmong(const MainWindow& w, const QStringList& ids) {
  QStringList on;
  for (const QString& id : ids)
    if (w.toolbar().ActionFor(id)->isChecked()) on << id;
  return on;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the rows for the slot of
// the same name, which then runs once per row, and init runs before each of those runs.
class MainWindowToolbarStateTest : public QObject {
  Q_OBJECT

 private slots:
  // Set before every test because the tests build their windows themselves, so the folder is in
  // place before any MainWindow exists.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // Two halves: the values a new window starts with, then the same queries once the viewport is
  // gone. Without a viewport each query must still answer, with Select, World, Center, an empty
  // list or a reason.
  void FirstValuesAndQueriesWithoutAViewport() {
    MainWindow w;
    QCOMPARE(w.toolbar().selectFilter, QStringLiteral("All"));
    QVERIFY(w.toolbar().snapsOn && w.toolbar().snapGrid && !w.toolbar().snapVertex && !w.toolbar().snapEdgeMidpoint && !w.toolbar().snapFaceCentre);
    QVERIFY(w.toolbar().angleSnapOn && w.toolbar().scaleSnapOn);
    QCOMPARE(w.toolbar().angleSnapDeg, 5.0);
    QCOMPARE(w.toolbar().scaleSnapPercent, 10.0);
    QCOMPARE(w.toolbar().chosenSet, QString());
    QCOMPARE(w.toolbar().MoveFormOpen(), nullptr);

    // The window's pointer to the viewport notices the deletion and becomes null by itself; the
    // check that follows depends on that, and so do the queries after it.
    delete w.viewport.data();
    QVERIFY(w.viewport.isNull());
    QCOMPARE(w.toolbar().ToolNow(), QStringLiteral("Select"));
    QCOMPARE(w.toolbar().CoordsNamed(), QStringLiteral("World"));
    QCOMPARE(w.toolbar().PivotNamed(), QStringLiteral("Center"));
    QCOMPARE(w.toolbar().SelectionMembers(), QStringList());
    QCOMPARE(w.toolbar().WhyNothingSelected(), QStringLiteral("nothing is open in the viewport, so there is nothing to act on"));
    QCOMPARE(w.toolbar().WhyNoRotate(), QStringLiteral("nothing is open in the viewport, so there is nothing to turn"));
    QCOMPARE(w.toolbar().WhyNoScale(), QStringLiteral("nothing is open in the viewport, so there is nothing to scale"));
    // The session and the spec are both good here, so the missing viewport alone makes
    // LivePartInHand false.
    PutPartInHand(w);
    QVERIFY(!w.toolbar().LivePartInHand());
    // The refresh waits for a viewport.
    MakeToolbarStateCommands(w);
    w.toolbar().ActionFor("select.region")->setEnabled(false);
    w.toolbar().NoteMainToolbar();
    QVERIFY(!w.toolbar().ActionFor("select.region")->isEnabled());
  }

  // In the selected column -1 means that no part is selected at all. An empty string in a reason
  // column means the command is allowed, and inHand adds a live session with a spec.
  void WhyNots_data() {
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("inHand");
    QTest::addColumn<QString>("nothingSelected");
    QTest::addColumn<QString>("rotate");
    QTest::addColumn<QString>("scale");
    const QString clickFirst = "nothing is selected; click a part first, or choose one by name";
    const QString editable = "Scale applies to editable parts only. Use Part > Editing > Open.";
    // With no parts shown, the reasons speak of the empty viewport and not of the missing
    // selection, so that check comes first.
    QTest::newRow("nothing shown") << QStringList() << -1 << false
                                   << "nothing is open in the viewport, so there is nothing to act on"
                                   << "nothing is open in the viewport, so there is nothing to turn"
                                   << "nothing is open in the viewport, so there is nothing to scale";
    QTest::newRow("two shown, none selected")
        << QStringList{"a", "b"} << -1 << false << clickFirst
        << "nothing is selected, so there is nothing to turn; click a part first" << editable;
    // WhyNothingSelected does not look at the selection: part 1 is selected here and the text
    // still asks for a click. It supplies the wording only, and the refresh decides separately
    // whether something is selected, as arrange.align shows further down.
    QTest::newRow("two shown, one selected") << QStringList{"a", "b"} << 1 << false << clickFirst << "" << editable;
    // A single part can be turned without being selected, since there is no doubt which one is
    // meant. Scale stays refused because the part is only placed and not open for editing.
    QTest::newRow("one placed part") << QStringList{"a"} << -1 << false << clickFirst << "" << editable;
    // The same single part with a live session: now the reason against scaling goes away too.
    QTest::newRow("part in hand") << QStringList{"a"} << -1 << true << clickFirst << "" << "";
    // A session does not help when two parts are shown. The part in hand counts only while it is
    // the one part in the viewport, so Scale is refused although part 0 is selected.
    QTest::newRow("two shown with a session") << QStringList{"a", "b"} << 0 << true << clickFirst << "" << editable;
  }

  void WhyNots() {
    QFETCH(QStringList, parts);
    QFETCH(int, selected);
    QFETCH(bool, inHand);
    MainWindow w;
    GiveToolbarStateParts(*w.viewport, parts);
    if (selected >= 0) w.viewport->SelectPart(selected);
    if (inHand) PutPartInHand(w);
    QFETCH(QString, nothingSelected);
    QFETCH(QString, rotate);
    QFETCH(QString, scale);
    QCOMPARE(w.toolbar().WhyNothingSelected(), nothingSelected);
    QCOMPARE(w.toolbar().WhyNoRotate(), rotate);
    QCOMPARE(w.toolbar().WhyNoScale(), scale);
    // The rule behind the scale column, checked on its own: the part in hand is live only with a
    // session and exactly one part shown. Two parts with a session give false, as does one part
    // without.
    QCOMPARE(w.toolbar().LivePartInHand(), inHand && parts.size() == 1);
  }

  // Breaks one condition at a time. The session is made alive again before the spec is emptied, so
  // the last check can fail for the spec alone.
  void Liveness() {
    MainWindow w;
    GiveToolbarStateParts(*w.viewport, {"a"});
    PutPartInHand(w);
    QVERIFY(w.toolbar().LivePartInHand());
    w.session->alive = false;
    QVERIFY(!w.toolbar().LivePartInHand());
    w.session->alive = true;
    w.partInHand.spec = QJsonObject();
    QVERIFY(!w.toolbar().LivePartInHand());
  }

  // An address is used only if the spec holds a node there. "solid.a" exists and is returned as it
  // is, while an empty address and the unknown "solid.b" both fall back to the root "solid".
  void LiveTarget_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("target");
    QTest::newRow("none set") << "" << "solid";
    QTest::newRow("held node") << "solid.a" << "solid.a";
    QTest::newRow("node the spec lacks") << "solid.b" << "solid";
  }

  // No part is put in the viewport, so the target must come from the spec and the node address
  // alone.
  void LiveTarget() {
    QFETCH(QString, address);
    MainWindow w;
    PutPartInHand(w);
    w.partInHand.nodeAddress = address;
    QFETCH(QString, target);
    QCOMPARE(w.toolbar().LiveTarget(), target);
  }

  void ToolFrameAndPivotFollowTheViewport() {
    MainWindow w;
    GiveToolbarStateParts(*w.viewport, {"a"});
    QCOMPARE(w.toolbar().ToolNow(), QStringLiteral("Select"));
    // Each tool is armed without disarming the one before, so ToolNow has to name the newest of
    // them: Rotate, then Scale, then Move.
    w.viewport->SetRotateArmed(true);
    QCOMPARE(w.toolbar().ToolNow(), QStringLiteral("Rotate"));
    w.viewport->SetScaleArmed(true);
    QCOMPARE(w.toolbar().ToolNow(), QStringLiteral("Scale"));
    w.viewport->SetMoveArmed(true);
    QCOMPARE(w.toolbar().ToolNow(), QStringLiteral("Move"));
    // All three are disarmed so that the Move reported next can come only from the open form.
    w.viewport->SetMoveArmed(false);
    w.viewport->SetRotateArmed(false);
    w.viewport->SetScaleArmed(false);
    // An open Move form is the Move tool; deleting it ends that by itself.
    auto* form = new QWidget(&w);
    w.placing().moveForm = form;
    QCOMPARE(w.toolbar().ToolNow(), QStringLiteral("Move"));
    QCOMPARE(w.toolbar().MoveFormOpen(), form);
    delete form;
    QCOMPARE(w.toolbar().MoveFormOpen(), nullptr);
    QCOMPARE(w.toolbar().ToolNow(), QStringLiteral("Select"));

    using C = ViewportWidget::Coords;
    using P = ViewportWidget::Pivot;
    const QList<QPair<C, QString>> frames{{C::World, "World"}, {C::Local, "Local"}, {C::View, "View"}, {C::Pick, "Pick"}};
    for (const auto& [coords, name] : frames) {
      w.viewport->SetCoords(coords);
      QCOMPARE(w.toolbar().CoordsNamed(), name);
    }
    // Center stands last because a new window already starts with it; coming from Picked Point,
    // reading Center shows that the change was followed.
    const QList<QPair<P, QString>> pivots{{P::Origin, "Origin"}, {P::PickedPoint, "Picked Point"}, {P::Center, "Center"}};
    for (const auto& [pivot, name] : pivots) {
      w.viewport->SetPivot(pivot);
      QCOMPARE(w.toolbar().PivotNamed(), name);
    }
  }

  // Two kinds are on and two are off, so a name tied to the wrong flag is likely to show. Names
  // match by exact case, and an unknown or empty name answers false.
  void SnapKindsByExactName() {
    MainWindow w;
    w.toolbar().snapGrid = false;
    w.toolbar().snapVertex = true;
    w.toolbar().snapEdgeMidpoint = true;
    w.toolbar().snapFaceCentre = false;
    const QList<QPair<QString, bool>> cases{{"Grid", false},        {"Vertex", true},   {"Edge Midpoint", true},
                                            {"Face Centre", false}, {"vertex", false},  {"Edge midpoint", false},
                                            {"", false}};
    for (const auto& [kind, on] : cases) QVERIFY2(w.toolbar().SnapKindOn(kind) == on, qPrintable(kind));
    // With the grid snap now on, "grid" can be refused only for its lower-case letter and not
    // because the flag is off.
    w.toolbar().snapGrid = true;
    QVERIFY(w.toolbar().SnapKindOn("Grid"));
    QVERIFY(!w.toolbar().SnapKindOn("grid"));
  }

  // Members are written as a prefix and a name, "part:lid" for the selected part and
  // "node:solid.a" for the held node, with the part first. Selection sets store the same form.
  void SelectionMembers() {
    MainWindow w;
    QCOMPARE(w.toolbar().SelectionMembers(), QStringList());
    GiveToolbarStateParts(*w.viewport, {"base", "lid", "hinge"});
    w.viewport->SelectPart(1);
    QCOMPARE(w.toolbar().SelectionMembers(), QStringList{"part:lid"});
    // A node address counts only while the subject is a body.
    w.partInHand.nodeAddress = "solid.a";
    QCOMPARE(w.toolbar().SelectionMembers(), QStringList{"part:lid"});
    w.subject().subjectNow.kind = SubjectKind::Body;
    QCOMPARE(w.toolbar().SelectionMembers(), (QStringList{"part:lid", "node:solid.a"}));
  }

  void RefreshWithNothingOpen() {
    MainWindow w;
    MakeToolbarStateCommands(w);
    // Without a tool row the refresh has nowhere to take the state of Move, Measure, Strength and
    // Thermal from; the last four rows of the table cover that case.
    w.toolRows().toolRow = nullptr;
    w.toolbar().NoteMainToolbar();
    // Most commands need something open or selected, but the Parts filter and Render Setup stay
    // usable in an empty window. The reasons differ by command even where the cause is the same.
    const QList<QPair<QString, QString>> expected{
        {"select.by-name", "greyed: nothing is open, so there is no name to choose from"},
        {"select.region", "greyed: nothing is open in the viewport, so there is nothing for a region to take"},
        {"arrange.mirror", "greyed: nothing is open in the viewport, so there is nothing to mirror"},
        {"arrange.align", "greyed: align lines one part up with another, and fewer than two parts are on screen"},
        {"transform.rotate", "greyed: nothing is open in the viewport, so there is nothing to turn"},
        {"transform.scale", "greyed: nothing is open in the viewport, so there is nothing to scale"},
        {"transform.type-in", "greyed: nothing is open in the viewport, so there is nothing to act on"},
        {"transform.coords.pick", "greyed: Requires a picked face"},
        {"transform.pivot.pick", "greyed: Requires a picked face"},
        {"select.filter.faces", "greyed: Requires a part open for editing"},
        {"select.filter.sketches", "greyed: no sketch is open, so there is no sketch geometry to pick"},
        {"select.filter.results", "greyed: no study result is drawn on the part, so there is no result to read"},
        {"select.filter.parts", "can"},
        {"sets.create", "greyed: nothing is selected, so a set of it would hold nothing"},
        {"sets.choose", "greyed: this project keeps no selection set yet; Create Selection Set makes one"},
        {"sets.remove", "greyed: No selection set chosen. Choose one under Selection Sets."},
        {"layers.add-selection", "greyed: No part selected."},
        {"render.setup", "can"},
        {"render.last", "greyed: no picture has been rendered or opened in this window yet; Render makes one"},
        // Without a tool row: greyed with an empty reason.
        {"transform.move", "greyed: "},
        {"tools.measure", "greyed: "},
        {"tools.strength", "greyed: "},
        {"tools.thermal", "greyed: "},
    };
    // The message prints the id and what was really noted, since a bare failure would not tell
    // which row of the table it came from.
    for (const auto& [id, said] : expected) QVERIFY2(Noted(w, id) == said, qPrintable(id + " -> " + Noted(w, id)));
    // The commands that open a choice show the current value as their text. With no set chosen the
    // label is the plain word "Sets", and "0" is the current layer before any layer has been
    // added.
    QCOMPARE(w.toolbar().ActionFor("select.filter")->text(), QStringLiteral("All"));
    QCOMPARE(w.toolbar().ActionFor("sets.choose")->text(), QStringLiteral("Sets"));
    QCOMPARE(w.toolbar().ActionFor("layers.current")->text(), QStringLiteral("0"));
    QCOMPARE(w.toolbar().ActionFor("transform.coords")->text(), QStringLiteral("World"));
    QCOMPARE(w.toolbar().ActionFor("transform.pivot")->text(), QStringLiteral("Center"));
    // The question names sixteen ids and nine are expected back. The other seven, such as
    // snap.vertex and select.region.lasso, are asked about to prove that they are not ticked.
    QCOMPARE(CheckedAmong(w, {"select.select", "snap.on", "snap.grid", "snap.vertex", "snap.midpoint",
                              "snap.face-centre", "snap.angle", "snap.percent", "transform.coords.world",
                              "transform.coords.pick", "transform.pivot.center", "transform.pivot.pick",
                              "select.filter.all", "select.filter.faces", "select.region.rectangle",
                              "select.region.lasso"}),
             (QStringList{"select.select", "snap.on", "snap.grid", "snap.angle", "snap.percent",
                          "transform.coords.world", "transform.pivot.center", "select.filter.all",
                          "select.region.rectangle"}));
    QCOMPARE(w.toolbar().mainToolbar->Find("select.filter")->glyph, QStringLiteral("Filter"));
    QCOMPARE(w.toolbar().mainToolbar->Find("select.region")->glyph, QStringLiteral("Rectangle Region"));
    QCOMPARE(w.toolbar().mainToolbar->Find("select.crossing")->glyph, QStringLiteral("Window"));
    // Pressing a greyed command gives its reason back.
    QString why;
    QVERIFY(!w.toolbar().PressCommand("select.by-name", why));
    QCOMPARE(why, QStringLiteral("nothing is open, so there is no name to choose from"));
  }

  // Takes one part through two stages, first only placed and then open for editing, with a refresh
  // after each, so the same commands are seen going from greyed to usable.
  void RefreshWithAPartInHand() {
    MainWindow w;
    MakeToolbarStateCommands(w);
    w.toolRows().toolRow = nullptr;
    GiveToolbarStateParts(*w.viewport, {"bracket"});
    w.toolbar().NoteMainToolbar();
    QCOMPARE(Noted(w, "select.filter.faces"), QStringLiteral("greyed: Requires a part open for editing"));
    QCOMPARE(Noted(w, "arrange.mirror"),
             QStringLiteral("greyed: a placed part cannot be mirrored; open the part and mirror it there"));
    PutPartInHand(w);
    // Arming Rotate lets the last check show that the tool ticks exclude one another: with Rotate
    // ticked, Select, Move and Scale must not be.
    w.viewport->SetRotateArmed(true);
    w.toolbar().NoteMainToolbar();
    for (const QString& id : QStringList{"select.filter.faces", "select.filter.edges", "select.filter.vertices",
                              "transform.scale", "transform.type-in", "select.by-name", "select.region",
                              "arrange.mirror"})
      QVERIFY2(Noted(w, id) == "can", qPrintable(id + " -> " + Noted(w, id)));
    // Opening the part for editing does not help here, as aligning needs another part to line up
    // with. With one part shown the reason is also shorter than the one for an empty viewport.
    QCOMPARE(Noted(w, "arrange.align"), QStringLiteral("greyed: Requires a second part"));
    QCOMPARE(CheckedAmong(w, {"select.select", "transform.move", "transform.rotate", "transform.scale"}),
             QStringList{"transform.rotate"});
  }

  void RefreshFollowsFilterRegionSetsAndLayers() {
    MainWindow w;
    MakeToolbarStateCommands(w);
    GiveToolbarStateParts(*w.viewport, {"a", "b"});
    w.viewport->SelectPart(0);
    // Shapes count from 0 in the order Rectangle, Circle, Lasso, Paint, so 2 is the lasso.
    w.viewport->regionShape = 2;
    w.viewport->regionCrossing = true;
    w.toolbar().selectFilter = "Faces";
    QString reason;
    // The member uses the "part:" form that SelectionMembers gives. The set is kept but not
    // chosen, which is enough for sets.choose and not for sets.remove.
    QVERIFY(w.arrangement.AddSet("front", {"part:a"}, reason));
    QVERIFY(w.arrangement.AddLayer("Fixings", QColor(), reason));
    // The layer is added first so that there is one of that name to make current; the label of
    // layers.current then changes from "0" to "Fixings".
    QVERIFY(w.arrangement.SetCurrent("Fixings", reason));
    w.toolbar().NoteMainToolbar();
    QCOMPARE(w.toolbar().ActionFor("select.filter")->text(), QStringLiteral("Faces"));
    QCOMPARE(w.toolbar().mainToolbar->Find("select.filter")->glyph, QStringLiteral("Face"));
    QCOMPARE(w.toolbar().mainToolbar->Find("select.region")->glyph, QStringLiteral("Lasso Region"));
    QCOMPARE(w.toolbar().mainToolbar->Find("select.crossing")->glyph, QStringLiteral("Crossing"));
    // Faces is ticked although no part is open for editing: the tick follows selectFilter and does
    // not depend on whether that choice could be pressed now.
    QCOMPARE(CheckedAmong(w, {"select.region.rectangle", "select.region.circle", "select.region.lasso",
                              "select.region.paint", "select.filter.all", "select.filter.faces"}),
             (QStringList{"select.region.lasso", "select.filter.faces"}));
    QCOMPARE(Noted(w, "arrange.align"), QStringLiteral("can"));
    QCOMPARE(Noted(w, "sets.create"), QStringLiteral("can"));
    QCOMPARE(Noted(w, "sets.choose"), QStringLiteral("can"));
    QCOMPARE(Noted(w, "sets.remove"), QStringLiteral("greyed: No selection set chosen. Choose one under Selection Sets."));
    QCOMPARE(Noted(w, "layers.add-selection"), QStringLiteral("can"));
    QCOMPARE(w.toolbar().ActionFor("layers.current")->text(), QStringLiteral("Fixings"));

    // A chosen set the arrangement no longer keeps cannot be removed.
    w.toolbar().chosenSet = "back";
    w.toolbar().NoteMainToolbar();
    // The label shows the chosen name just as it is held, even when no such set is kept. Only the
    // remove command checks the name against the arrangement.
    QCOMPARE(w.toolbar().ActionFor("sets.choose")->text(), QStringLiteral("back"));
    QCOMPARE(Noted(w, "sets.remove"), QStringLiteral("greyed: No selection set chosen. Choose one under Selection Sets."));
    w.toolbar().chosenSet = "front";
    w.toolbar().NoteMainToolbar();
    QCOMPARE(Noted(w, "sets.remove"), QStringLiteral("can"));

    // Other shapes and a filter outside the eight.
    w.viewport->regionShape = 7;
    // Values outside the known ones must not break the refresh. Shape 7 gets the rectangle's
    // glyph; the unknown filter keeps its own name as the label, falls back to the glyph "Filter"
    // and leaves all eight choices unticked.
    w.toolbar().selectFilter = "Anything";
    w.toolbar().NoteMainToolbar();
    QCOMPARE(w.toolbar().mainToolbar->Find("select.region")->glyph, QStringLiteral("Rectangle Region"));
    QCOMPARE(w.toolbar().ActionFor("select.filter")->text(), QStringLiteral("Anything"));
    QCOMPARE(w.toolbar().mainToolbar->Find("select.filter")->glyph, QStringLiteral("Filter"));
    QStringList filters;
    for (const QString& name : QStringList{"all", "geometry", "faces", "edges", "vertices", "sketches", "parts", "results"})
      filters << "select.filter." + name;
    QCOMPARE(CheckedAmong(w, filters), QStringList());
    // Nothing selected with two parts: align gives the selection's reason.
    w.viewport->SelectPart(-1);
    w.toolbar().NoteMainToolbar();
    // Two parts are shown, so the count no longer stands in the way and the missing selection
    // becomes the reason. Together with the earlier cases this fixes the order: number of parts
    // first, selection second.
    QCOMPARE(Noted(w, "arrange.align"),
             QStringLiteral("greyed: nothing is selected; click a part first, or choose one by name"));
  }

  // A glyph's name often differs from the filter's, as with Geometry and "New Body". The last row,
  // "faces" in lower case, shows that the match is by exact case and that anything else gets
  // "Filter".
  void FilterGlyphs_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("glyph");
    const QList<QPair<QString, QString>> rows{{"All", "Filter"},        {"Geometry", "New Body"}, {"Faces", "Face"},
                                              {"Edges", "Edge"},        {"Vertices", "Vertex"},   {"Sketches", "Sketch"},
                                              {"Parts", "Body"},        {"Results", "Probe"},     {"faces", "Filter"}};
    for (const auto& [filter, glyph] : rows) QTest::newRow(qPrintable(filter)) << filter << glyph;
  }

  void FilterGlyphs() {
    QFETCH(QString, filter);
    MainWindow w;
    MakeToolbarStateCommands(w);
    w.toolbar().selectFilter = filter;
    w.toolbar().NoteMainToolbar();
    QFETCH(QString, glyph);
    QCOMPARE(w.toolbar().mainToolbar->Find("select.filter")->glyph, glyph);
  }

  // Two things can hide a group: the context, kept in contextHidden, and the person's own choice.
  // Model hides seven groups, Assemble and Media hide none, and an active sketch hides the same
  // seven whatever Assemble would show.
  void ContextHidesGroups() {
    MainWindow w;
    MakeToolbarStateCommands(w);
    const QStringList seven{"transform", "snaps", "sets", "arrange", "layers", "tools", "render"};
    // At first start the person's own choice hides the sets and layers groups.
    const QStringList everyGroup{"edit", "selection", "transform", "snaps", "arrange", "tools", "render", "glyphs"};
    w.workspacesSide().workspaces->current = "Model";
    // The full refresh applies the context too. The later steps call only NoteToolbarContext,
    // which has to be enough after a change of workspace or sketch.
    w.toolbar().NoteMainToolbar();
    // Sets and layers are listed here although the person's choice hides them already, so
    // contextHidden is worked out without regard to that choice.
    QCOMPARE(w.toolbar().mainToolbar->contextHidden, seven);
    QCOMPARE(ToolbarGroupsOnShow(w), (QStringList{"edit", "selection", "glyphs"}));
    w.workspacesSide().workspaces->current = "Assemble";
    w.toolbar().NoteToolbarContext();
    QCOMPARE(w.toolbar().mainToolbar->contextHidden, QStringList());
    QCOMPARE(ToolbarGroupsOnShow(w), everyGroup);
    // The workspace is still Assemble, so the seven groups can disappear only because of the
    // sketch, and stopping it must bring them back.
    w.viewport->StartSketch(SketchPlane::XY);
    w.toolbar().NoteToolbarContext();
    QCOMPARE(w.toolbar().mainToolbar->contextHidden, seven);
    QCOMPARE(ToolbarGroupsOnShow(w), (QStringList{"edit", "selection", "glyphs"}));
    w.viewport->StopSketch();
    w.toolbar().NoteToolbarContext();
    QCOMPARE(ToolbarGroupsOnShow(w), everyGroup);
    w.workspacesSide().workspaces->current = "Media";
    w.toolbar().NoteToolbarContext();
    QCOMPARE(w.toolbar().mainToolbar->contextHidden, QStringList());
  }

  void NoteClearsTipsOnceACommandCanRun() {
    MainWindow w;
    MakeToolbarStateCommands(w);
    w.toolbar().NoteMainToolbar();
    // The pointer is kept across both refreshes, because a refresh changes the existing action and
    // does not make a new one.
    QAction* byName = w.toolbar().ActionFor("select.by-name");
    QCOMPARE(byName->toolTip(), QStringLiteral("nothing is open, so there is no name to choose from"));
    GiveToolbarStateParts(*w.viewport, {"a"});
    w.toolbar().NoteMainToolbar();
    QVERIFY(byName->isEnabled());
    // The status tip has to be emptied along with the enabling, or the usable command would go on
    // showing why it could not run.
    QCOMPARE(byName->statusTip(), QString());
    // With its own tip cleared, an action's tooltip falls back to its text.
    QCOMPARE(byName->toolTip(), QStringLiteral("select.by-name"));
  }
};

KESK_GL_TEST(MainWindowToolbarStateTest)
#include "MainWindowToolbarStateTest.moc"
