/*
 * Drives the selection filter, the pick mode keys and the region tool of a MainWindow, then checks
 * that the toolbar, the viewport, the tool row and the info line agree on the outcome. Helpers
 * first set the stage: named parts, a part in hand, and filter choices made or taken away. A test
 * then calls SelectionFamily directly or emits the viewport's own signal, as a key press or a
 * finished drag would. Refusals come back as text in a string passed by reference, and the tests
 * compare that text word for word. Each test builds its own window, so no state passes from one to
 * the next.
 */
#include "KeskTest.h"

#include "commands/ToolRow.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"
#include "viewport/ViewportWidget.h"
#include "window/chrome/MainToolbar.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/ToolbarFamily.h"

#include <QAction>
#include <QJsonObject>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <vector>

namespace {

// The parts carry a name and nothing else set here, so tests can rely on names, count and order
// only. A part's place in the list is the number it is later known by: in {"Base", "Bracket",
// "Lid"}, part 2 is Lid.
void GiveSelectionParts(ViewportWidget& viewport, const QStringList& names) {
  std::vector<ViewportPart> parts;
  for (const QString& name : names) {
    ViewportPart part;
    part.name = name;
    parts.push_back(std::move(part));
  }
  viewport.TakeParts(std::move(parts));
}

// An alive part session holding a spec: with one part shown, the part is live in hand.
void PutSelectionPartInHand(MainWindow& w) {
  // Both the session and the spec are set, since the part counts as live only with the two
  // together. Callers give the viewport exactly one part first.
  w.session = new EngineSession(&w);
  w.partInHand.spec = QJsonObject{{"solid", QJsonObject{{"kind", "box"}}}};
}

// The toolbar's eight filter choices, so that their availability is noted and read back.
void MakeSelectionFilterChoices(MainWindow& w) {
  w.toolbar().mainToolbar = new MainToolbar(nullptr, &w);
  w.toolbar().mainToolbar->BeginGroup("selection", "SELECTION");
  // The choices made below hang off this key: "select.filter." and the name in lower case, so
  // Vertices is found as select.filter.vertices. The callbacks are empty because the tests call
  // SetSelectFilter themselves and only need the actions to exist.
  QAction* filter = w.toolbar().MakeCommand("select.filter", "All", QString(), false, [] {});
  w.toolbar().mainToolbar->AddCommand(filter, "Filter", "select.filter", false, false);
  auto* menu = new QMenu(&w);
  for (const QString& name :
       QStringList{"All", "Geometry", "Faces", "Edges", "Vertices", "Sketches", "Parts", "Results"})
    w.toolbar().MakeChoice(menu, "select.filter." + name.toLower(), name, [] {});
}

// The window's own filter choices taken away, so that what a filter sets is tested
// without the availability each choice has (tested on its own below).
void DropSelectionFilterChoices(MainWindow& w) {
  // The names are lowered just as MakeSelectionFilterChoices lowers them; a key spelt otherwise
  // would not find its action.
  for (const QString& name :
       QStringList{"All", "Geometry", "Faces", "Edges", "Vertices", "Sketches", "Parts", "Results"})
    delete w.toolbar().ActionFor("select.filter." + name.toLower());
}

// The tool row's filter button that is down, or "none".
QString SelectionRowButtonDown(const MainWindow& w) {
  // All four buttons are looked at instead of stopping at the first one down, so two down at once
  // would read "Vertex,Edge" and fail the comparison with a single name.
  QStringList down;
  for (const char* name : {"Vertex", "Edge", "Face", "Body"}) {
    // The tool row itself is not checked for null here, so it must exist before this is called. A
    // button missing from the row counts as up.
    const ToolRowButton* entry = w.toolRows().toolRow->Find(QString::fromLatin1(name));
    if (entry && entry->button && entry->button->isChecked()) down << QString::fromLatin1(name);
  }
  return down.isEmpty() ? QStringLiteral("none") : down.join(',');
}

// An empty token makes an edge without a name, which a region take leaves out;
// EdgesTakenKeepOnlyNamedOnes relies on this.
PartSubshape SelectionEdge(int index, const QString& token) {
  PartSubshape edge;
  edge.kind = QStringLiteral("edge");
  edge.index = index;
  edge.token = token;
  return edge;
}

}  // namespace

class MainWindowSelectionTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test function, so the folder is set before any window is built.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // The numbers are the viewport's values read as int. In pick, 1 to 4 go with the Vertex, Edge,
  // Face and Body buttons and 0 with no button down. In takes, 1 is parts, 2 is edges and 0 is
  // faces, as the rows of ArmingDecides pair them with their words.
  void EachFilterSetsViewportAndRow_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("pick");
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("takes");
    QTest::addColumn<QString>("button");
    QTest::newRow("All") << "All" << 0 << 0 << 0 << "none";
    // Geometry differs from All in scope alone, 1 against 0; both leave every filter button up.
    QTest::newRow("Geometry") << "Geometry" << 0 << 1 << 0 << "none";
    QTest::newRow("Faces") << "Faces" << 3 << 1 << 0 << "Face";
    QTest::newRow("Edges") << "Edges" << 2 << 1 << 2 << "Edge";
    QTest::newRow("Vertices") << "Vertices" << 1 << 1 << 0 << "Vertex";
    QTest::newRow("Sketches") << "Sketches" << 0 << 2 << 0 << "none";
    QTest::newRow("Parts") << "Parts" << 4 << 1 << 1 << "Body";
    QTest::newRow("Results") << "Results" << 0 << 3 << 0 << "none";
  }
  void EachFilterSetsViewportAndRow() {
    QFETCH(QString, filter);
    QFETCH(int, pick);
    QFETCH(int, scope);
    QFETCH(int, takes);
    QFETCH(QString, button);
    MainWindow w;
    // SelectionRowButtonDown reads through this pointer, so the test stops here if there is no
    // row.
    QVERIFY(w.toolRows().toolRow);
    DropSelectionFilterChoices(w);
    // Start from a filter that differs in every column, with the Body button down.
    QString why;
    // The Parts row starts from Faces because starting from Parts would let a call that changed
    // nothing pass. The other rows start from Parts, so pick has to move from 4 and takes from 1.
    QVERIFY(w.selection().SetSelectFilter(filter == "Parts" ? "Faces" : "Parts", why));
    QVERIFY(w.selection().SetSelectFilter(filter, why));
    QCOMPARE(w.toolbar().selectFilter, filter);
    QCOMPARE(int(w.viewport->PickFilterNow()), pick);
    QCOMPARE(int(w.viewport->ScopeNow()), scope);
    QCOMPARE(w.viewport->regionTakes, takes);
    QCOMPARE(SelectionRowButtonDown(w), button);
    QCOMPARE(w.voice().infoLineSaid, QStringLiteral("Selection Filter  %1").arg(filter));
  }

  // Probing is switched on by entering Results and off by leaving it; a change between two other
  // filters leaves it as it was.
  void ProbingFollowsEnteringAndLeavingResults() {
    MainWindow w;
    DropSelectionFilterChoices(w);
    QString why;
    // Set outright, so the check after Faces compares with a known state and not with whatever the
    // window starts with.
    w.viewport->SetFieldProbe(false);
    QVERIFY(w.selection().SetSelectFilter("Faces", why));
    QVERIFY(!w.viewport->FieldProbeOn());  // other changes leave probing alone
    QVERIFY(w.selection().SetSelectFilter("Results", why));
    QVERIFY(w.viewport->FieldProbeOn());
    // Choosing Results while already on it must not count as leaving, which would switch probing
    // off.
    QVERIFY(w.selection().SetSelectFilter("Results", why));
    QVERIFY(w.viewport->FieldProbeOn());
    QVERIFY(w.selection().SetSelectFilter("Faces", why));
    QVERIFY(!w.viewport->FieldProbeOn());
    // Switched on by hand under Faces. Going on to Parts must keep it, which shows that switching
    // off depends on the filter being left and not on the one being entered.
    w.viewport->SetFieldProbe(true);
    QVERIFY(w.selection().SetSelectFilter("Parts", why));
    QVERIFY(w.viewport->FieldProbeOn());
  }

  // Names are matched exactly, case included. "Any" is a word UsePickFilter accepts, but it is no
  // name for this filter.
  void UnknownFilterNamesAreRefusedWithTheList() {
    MainWindow w;
    for (const QString& name : QStringList{"faces", "FACES", "Any", ""}) {
      QString why;
      QVERIFY(!w.selection().SetSelectFilter(name, why));
      QCOMPARE(why,
               QStringLiteral("%1 is not a filter. Filters: All, Geometry, Faces, Edges, Vertices, Sketches, "
                              "Parts, Results")
                   .arg(name));
      // Checked inside the loop, so each refused name is shown to leave the filter at All.
      QCOMPARE(w.toolbar().selectFilter, QStringLiteral("All"));
    }
  }

  // Two parts and no session mean nothing is live in hand, so Parts is allowed while the other
  // three filters tried are refused, each with its own reason.
  void AGreyedChoiceRefusesAndChangesNothing() {
    MainWindow w;
    MakeSelectionFilterChoices(w);
    GiveSelectionParts(*w.viewport, {"a", "b"});
    QString why;
    QVERIFY(w.selection().SetSelectFilter("Parts", why));
    QVERIFY(!w.selection().SetSelectFilter("Faces", why));
    QCOMPARE(why, QStringLiteral("Requires a part open for editing"));
    QVERIFY(!w.selection().SetSelectFilter("Results", why));
    QCOMPARE(why, QStringLiteral("no study result is drawn on the part, so there is no result to read"));
    QVERIFY(!w.selection().SetSelectFilter("Sketches", why));
    QCOMPARE(why, QStringLiteral("no sketch is open, so there is no sketch geometry to pick"));
    // After three refusals everything still stands as Parts left it: the name, the viewport's pick
    // and region values, the row button and the checked menu choice.
    QCOMPARE(w.toolbar().selectFilter, QStringLiteral("Parts"));
    QCOMPARE(int(w.viewport->PickFilterNow()), 4);
    QCOMPARE(w.viewport->regionTakes, 1);
    QCOMPARE(SelectionRowButtonDown(w), QStringLiteral("Body"));
    QVERIFY(w.toolbar().ActionFor("select.filter.parts")->isChecked());
  }

  void PickModeKeys() {
    QCOMPARE(SelectionFamily::PickModeOfKey(1), QStringLiteral("Vertices"));
    QCOMPARE(SelectionFamily::PickModeOfKey(2), QStringLiteral("Edges"));
    QCOMPARE(SelectionFamily::PickModeOfKey(3), QStringLiteral("Faces"));
    QCOMPARE(SelectionFamily::PickModeOfKey(4), QStringLiteral("Parts"));
    MainWindow w;
    for (int key : {0, 5, -1}) {
      // A key outside 1 to 4 gives an empty name, and PickModeByKey turns that into the refusal
      // checked below.
      QCOMPARE(SelectionFamily::PickModeOfKey(key), QString());
      QString why;
      // Cleared for each key, so an earlier message cannot be mistaken for one said by this call.
      w.lastMessage.clear();
      QVERIFY(!w.selection().PickModeByKey(key, why));
      QCOMPARE(why,
               QStringLiteral("Key %1 is not a pick mode. Use 1 to 4: vertex, edge, face, body.").arg(key));
      QCOMPARE(w.lastMessage, QString());  // said by the caller, not here
    }
  }

  // Emits the viewport's signal instead of calling PickModeByKey, so the connection to the window
  // is tested too. The results are read straight after the emit with no event loop run, so the
  // slot has to run at once.
  void AltThreeInTheViewport() {
    MainWindow w;
    MakeSelectionFilterChoices(w);
    GiveSelectionParts(*w.viewport, {"a"});
    // No part live in hand: the key's filter is refused and said as a warning.
    emit w.viewport->PickModeKeyPressed(3);
    QCOMPARE(w.toolbar().selectFilter, QStringLiteral("All"));
    QCOMPARE(w.lastMessage, QStringLiteral("Faces (key 3): Requires a part open for editing"));
    QVERIFY(w.voice().lastWarning);
    PutSelectionPartInHand(w);
    // The same key now succeeds. The test asks for no refresh in between, so the answer has to
    // follow the part put in hand just above.
    emit w.viewport->PickModeKeyPressed(3);
    QCOMPARE(w.toolbar().selectFilter, QStringLiteral("Faces"));
    QCOMPARE(w.voice().infoLineSaid, QStringLiteral("Selection Filter  Faces"));
  }

  void ArmingDecides_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<bool>("inHand");
    QTest::addColumn<QString>("said");  // the info line, or the refusal
    QTest::addColumn<int>("takes");
    // An armed region names what it will take, and the word goes with the takes column: faces 0,
    // edges 2, parts 1.
    const QString drag = QStringLiteral("Region  rectangle  window  drag over the %1 to take");
    QTest::newRow("nothing shown") << "All" << QStringList{} << false << "Nothing open in the viewport." << 0;
    // Refused even with a part in hand, because a region never takes vertices.
    QTest::newRow("vertices") << "Vertices" << QStringList{"a"} << true
                              << "Region selects faces, edges or parts; the filter is Vertices. Choose All, "
                                 "Geometry, Faces, Edges or Parts."
                              << 0;
    QTest::newRow("sketches") << "Sketches" << QStringList{"a"} << false
                              << "Region selects faces, edges or parts; the filter is Sketches. Choose All, "
                                 "Geometry, Faces, Edges or Parts."
                              << 0;
    // Edges has no fallback: without a live part it refuses, whereas Faces in the same state goes
    // over to taking parts.
    QTest::newRow("edges not in hand")
        << "Edges" << QStringList{"a", "b"} << false << "No part open. Open a part to select edges." << 0;
    QTest::newRow("edges in hand") << "Edges" << QStringList{"a"} << true << drag.arg("edges") << 2;
    QTest::newRow("faces in hand") << "Faces" << QStringList{"a"} << true << drag.arg("faces") << 0;
    QTest::newRow("faces no session") << "Faces" << QStringList{"a", "b"} << false << drag.arg("parts") << 1;
    QTest::newRow("all in hand") << "All" << QStringList{"a"} << true << drag.arg("faces") << 0;
    // All follows what is in hand: faces with a live part, whole parts without one.
    QTest::newRow("all no session") << "All" << QStringList{"a"} << false << drag.arg("parts") << 1;
    QTest::newRow("parts in hand") << "Parts" << QStringList{"a"} << true << drag.arg("parts") << 1;
  }
  void ArmingDecides() {
    QFETCH(QString, filter);
    QFETCH(QStringList, parts);
    QFETCH(bool, inHand);
    QFETCH(QString, said);
    QFETCH(int, takes);
    MainWindow w;
    GiveSelectionParts(*w.viewport, parts);
    if (inHand) PutSelectionPartInHand(w);
    // Writing the field bypasses SetSelectFilter, so nothing but the name changes here and the
    // viewport has not been told of the filter.
    w.toolbar().selectFilter = filter;  // the filter as chosen; availability is not this test's
    // Starts at 0, so a 1 or 2 read at the end was set by arming.
    w.viewport->regionTakes = 0;
    QString why;
    const bool armed = w.selection().ArmRegionSelect(why);
    // One column serves both outcomes: the info line when arming succeeded, the reason when it was
    // refused.
    QCOMPARE(armed ? w.voice().infoLineSaid : why, said);
    QCOMPARE(w.selection().regionArmed, armed);
    QCOMPARE(w.viewport->RegionArmed(), armed);
    // A row without a Region button reads as false here, so it passes only where arming was
    // refused.
    QCOMPARE(w.toolRows().toolRow->Find("Region") && w.toolRows().toolRow->Find("Region")->button->isChecked(), armed);
    QCOMPARE(w.viewport->regionTakes, takes);
  }

  void ShapeChoiceArmsAndStaysWhenRefused() {
    MainWindow w;
    QString why;
    // Shape names are case sensitive, and an unknown one leaves the shape at 0.
    QVERIFY(!w.selection().SetRegionShapeNamed("lasso", why));
    QCOMPARE(why, QStringLiteral("lasso is not a region shape. Use Rectangle, Circle, Lasso or Paint."));
    QCOMPARE(w.viewport->regionShape, 0);
    // Nothing shown: arming refuses, but the shape is kept.
    QVERIFY(!w.selection().SetRegionShapeNamed("Circle", why));
    // The call returns false although the shape did change, so its result tells whether the region
    // is armed and not whether the shape was taken.
    QCOMPARE(why, QStringLiteral("Nothing open in the viewport."));
    QCOMPARE(w.viewport->regionShape, 1);
    QVERIFY(!w.selection().regionArmed);

    GiveSelectionParts(*w.viewport, {"a"});
    PutSelectionPartInHand(w);
    QVERIFY(w.selection().SetRegionShapeNamed("Lasso", why));
    QVERIFY(w.selection().regionArmed);
    QCOMPARE(w.voice().infoLineSaid, QStringLiteral("Region  lasso  window  drag over the faces to take"));
    // Armed already: the shape changes and nothing is said again.
    w.selection().SetRegionCrossingOn(true);
    // This line also serves as a marker: it must still be there after Paint is chosen, which shows
    // that the second choice said nothing.
    QCOMPARE(w.voice().infoLineSaid, QStringLiteral("Crossing  a region takes what it touches"));
    QVERIFY(w.selection().SetRegionShapeNamed("Paint", why));
    QCOMPARE(w.viewport->regionShape, 3);
    QCOMPARE(w.voice().infoLineSaid, QStringLiteral("Crossing  a region takes what it touches"));
    // Changing the shape keeps the crossing setting and leaves the region armed.
    QVERIFY(w.viewport->regionCrossing);
    QVERIFY(w.selection().regionArmed);
    w.selection().SetRegionCrossingOn(false);
    QVERIFY(!w.viewport->regionCrossing);
    QCOMPARE(w.voice().infoLineSaid, QStringLiteral("Window  a region takes what lies wholly inside it"));
  }

  void RegionToolFromTheRow() {
    MainWindow w;
    GiveSelectionParts(*w.viewport, {"a"});
    QString why;
    QVERIFY(w.toolRows().toolRow->Find("Region"));
    // ArmRegion is the plain switch: it takes no string for a reason, unlike ArmRegionSelect, and
    // has its own wording on the info line.
    w.selection().ArmRegion(true);
    QVERIFY(w.viewport->RegionArmed());
    QVERIFY(w.toolRows().toolRow->Find("Region")->button->isChecked());
    QCOMPARE(w.voice().infoLineSaid, QStringLiteral("Region  on  drag a rectangle over the faces to take"));
    // The tool row calls the service by name with its arguments as text, so "false" has to be read
    // as off and not merely as a filled string.
    QVERIFY(w.toolRows().CallService("ArmRegion", {"false"}, why));
    QVERIFY(!w.selection().regionArmed);
    QVERIFY(!w.viewport->RegionArmed());
    QVERIFY(!w.toolRows().toolRow->Find("Region")->button->isChecked());
    QCOMPARE(w.voice().infoLineSaid, QStringLiteral("Region  off"));
    // Disarming again says nothing.
    w.ShowOnInfoLine("kept");
    w.selection().ArmRegion(false);
    QCOMPARE(w.voice().infoLineSaid, QStringLiteral("kept"));
  }

  // The numbers taken are places in Base, Bracket, Lid. They are named in the order given, not
  // sorted, so {2, 0} reads "Lid, Base".
  void PartsTakenByARegion_data() {
    QTest::addColumn<QList<int>>("taken");
    QTest::addColumn<bool>("crossing");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("warning");
    QTest::newRow("one") << QList<int>{1} << false << "Region  1 part  Bracket" << false;
    QTest::newRow("two") << QList<int>{2, 0} << false << "Region  2 parts  Lid, Base" << false;
    QTest::newRow("none window") << QList<int>{} << false
                                 << "Region: no part lies wholly inside the area drawn" << true;
    QTest::newRow("none crossing") << QList<int>{} << true << "Region: no part touches the area drawn"
                                   << true;
  }
  void PartsTakenByARegion() {
    QFETCH(QList<int>, taken);
    QFETCH(bool, crossing);
    QFETCH(QString, said);
    QFETCH(bool, warning);
    MainWindow w;
    GiveSelectionParts(*w.viewport, {"Base", "Bracket", "Lid"});
    w.viewport->SetRegionCrossing(crossing);
    // Cleared first, so a warning seen afterwards comes from this region and not from building the
    // window.
    w.voice().lastWarning = false;
    emit w.viewport->PartsRegionPicked(taken, QRect(10, 20, 40, 25));
    QCOMPARE(w.voice().infoLineSaid, said);
    QCOMPARE(w.voice().lastWarning, warning);
  }

  // Of the edges a region reports, those without a token and those not in the part's list are
  // dropped, and the rest keep their order. The first left becomes the picked edge.
  void EdgesTakenKeepOnlyNamedOnes() {
    MainWindow w;
    GiveSelectionParts(*w.viewport, {"a"});
    PutSelectionPartInHand(w);
    w.subshapes = {SelectionEdge(1, "e1"), SelectionEdge(2, ""), SelectionEdge(3, "e3"),
                   SelectionEdge(4, "e4")};
    w.viewport->SetPartEdges(w.subshapes);
    // Set beforehand to show that a take with usable edges clears it.
    w.selection().edgeNotNamed = "edge 2 has no name";

    // Edge 2 has no token and 9 is not in the list, so {2, 4, 9, 3} comes down to {4, 3}: 4 is
    // picked and lit, and 3 is lit beside it.
    emit w.viewport->EdgesRegionPicked({2, 4, 9, 3}, QRect(0, 0, 30, 30));
    QCOMPARE(w.selection().pickedEdge, 4);
    QCOMPARE(w.selection().pickedEdges, (QList<int>{4, 3}));
    QCOMPARE(w.selection().edgeNotNamed, QString());
    QCOMPARE(w.viewport->LitEdge(), 4);
    QCOMPARE(w.viewport->LitEdgesAlso(), QList<int>{3});
    QCOMPARE(w.selection().statusNote, QStringLiteral("Region  2 edges  a fillet here rounds these 2 edges"));

    // A new take replaces the old one: the picks go from {4, 3} to {1} and are not joined to them.
    emit w.viewport->EdgesRegionPicked({1}, QRect(0, 0, 30, 30));
    QCOMPARE(w.selection().pickedEdges, QList<int>{1});
    QCOMPARE(w.selection().statusNote, QStringLiteral("Region  1 edge  a fillet here rounds this edge"));

    // Only unnamed or unknown edges: the take is empty, the note stays, nothing is lit.
    w.viewport->SetRegionCrossing(true);
    // Edge 2 is unnamed and 7 unknown, so nothing is left and the picked edge falls back to -1.
    // Crossing was switched on just above, which is why the warning says "touches".
    emit w.viewport->EdgesRegionPicked({2, 7}, QRect(5, 5, 12, 9));
    QCOMPARE(w.selection().pickedEdge, -1);
    QCOMPARE(w.selection().pickedEdges, QList<int>{});
    QCOMPARE(w.viewport->LitEdge(), -1);
    QCOMPARE(w.selection().statusNote, QStringLiteral("Region  1 edge  a fillet here rounds this edge"));
    QCOMPARE(w.lastMessage, QStringLiteral("Region: no edge that can be picked touches the area drawn"));
    QVERIFY(w.voice().lastWarning);
  }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in this .cpp and
// not in a header.
KESK_GL_TEST(MainWindowSelectionTest)
#include "MainWindowSelectionTest.moc"
