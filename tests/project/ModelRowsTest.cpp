/*
 * Pins down the rows that build records, specs and assembly records are turned into, and the later
 * steps that rename, count or add to them. Most tests load a JSON fixture or a short inline
 * object, pass it to one of the row makers and flatten the returned tree into text lines, so that
 * names, figures, addresses, inks and nesting are compared in one go. Notes, kinds, keys and facts
 * are not in those lines and are checked apart, by index into the tree. The expected texts are
 * literal, so a change of wording, spacing or row order in the row makers shows up here. The
 * figure settings are shared by the whole process and are reset before every test.
 */
#include "KeskTest.h"

#include "common/Figures.h"
#include "project/ModelRows.h"
#include "project/OutlinerPanel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Ends the run when the file cannot be opened, since an empty object would otherwise travel on and
// fail later as a puzzling row mismatch. Text that does not parse is not caught here and comes
// back as an empty object. KESK_FIXTURES has to be a string literal, because it is joined to the
// folder name at compile time.
QJsonObject Fixture(const QString& name) {
  QFile file(QStringLiteral(KESK_FIXTURES "/project/") + name);
  if (!file.open(QIODevice::ReadOnly)) qFatal("fixture %s is missing", qPrintable(name));
  return QJsonDocument::fromJson(file.readAll()).object();
}

// A slip in the JSON text gives an empty object without a word, and the row makers then answer
// with an unreadable row. Look at the text first when a test gets one it did not expect.
QJsonObject Json(const char* text) {
  return QJsonDocument::fromJson(text).object();
}

// name | figures | address | ink, one line a row, children indented by two blanks.
void Outline(const QList<ModelRow>& rows, QStringList& lines, int depth = 0) {
  // A row is written before its children, so the lines read from top to bottom as the tree does.
  for (const ModelRow& row : rows) {
    // The three texts are put in by one call, so a percent sign in a name cannot be taken for the
    // place of the figures or the address. The ink then fills the lowest marker left, %4.
    lines
        << QString(depth * 2, u' ') +
               QStringLiteral("%1 | %2 | %3 | %4").arg(row.name, row.figures, row.address).arg(int(row.ink));
    Outline(row.children, lines, depth + 1);
  }
}

// Starts the recursion at depth 0 with a fresh list, so the result can stand directly inside a
// QCOMPARE.
QStringList Outline(const QList<ModelRow>& rows) {
  QStringList lines;
  Outline(rows, lines);
  return lines;
}

// Closes the note of every shape row checked in MakesTheRowsOfAPart, where the figures column
// holds only a dash.
const QString kNoFigure = QStringLiteral(
    "the kernel measured this part as one solid. No verb measures a single node of a spec, so there is no "
    "figure here");

}  // namespace

// Qt Test runs the private slots as tests, apart from init() and the slots ending in _data, which
// serve the others. A new test therefore has to be a private slot too.
class ModelRowsTest : public QObject {
  Q_OBJECT

 private slots:
  // Now() hands out a reference to the setting in force, and Qt Test calls init() before each test
  // and each data row. Without the reset, a setting changed by one test could alter the figures
  // another one expects.
  void init() { Figures::Now() = Figures::Setting(); }

  // The bracket is a fillet of a cut, and the cut takes a cylinder from an extrusion. The rows
  // list these as steps, oldest first, while the addresses still spell the path down from the
  // root: the extrusion comes first although it sits deepest, at solid.of.a. Only the cylinder,
  // the cut's second operand, stays a child.
  void MakesTheRowsOfAPart() {
    const QList<ModelRow> rows =
        ModelRowsOfPart(Fixture("bracket.cadbuild.json"), Fixture("bracket.cadspec.json"));
    QCOMPARE(Outline(rows), (QStringList{
                                "bracket | 1 solid   closed   volume 1200 mm³ | bracket | 0",
                                "  Extrude h10 | - | solid.of.a | 1",
                                "  Cut | - | solid.of | 1",
                                "    Cylinder r5 h20 | - | solid.of.b | 1",
                                "  Fillet r2 | - | solid | 1",
                                "mismatch | none | #mismatch | 4",
                            }));
    const ModelRow& part = rows.at(0);
    QCOMPARE(part.kind, QStringLiteral("part"));
    QCOMPARE(part.visibilityKey, QStringLiteral("bracket"));
    QCOMPARE(part.note, QStringLiteral("kernel 7.8\nbracket.step\nsha256 9f86d081884c"));
    // The first line of a shape's note names the key under which the parent node holds it, here a,
    // and then its full address. The numbers asked for follow, and heightMm 10 is also what puts
    // h10 in the row's name.
    QCOMPARE(part.children.at(0).note,
             "a of the node above, at solid.of.a\nasked for: heightMm 10\n" + kNoFigure);
    QCOMPARE(
        part.children.at(1).note,
        "of of the node above, at solid.of\nasked for: nothing this node carries a number for\n" + kNoFigure);
    // An array is written out item by item with its index, so atMm gives three entries. The row's
    // name takes up only the radius and the height, as r5 h20, which leaves the note as the place
    // to read the position.
    QCOMPARE(part.children.at(1).children.at(0).note,
             "b of the node above, at solid.of.b\nasked for: heightMm 20, radiusMm 5, atMm[0] 5, atMm[1] 5, "
             "atMm[2] 0\n" +
                 kNoFigure);
    QCOMPARE(rows.at(1).note, QStringLiteral("the kernel measured everything the spec asked for"));
  }

  // Covers two different gaps. Without measurements the part row itself gives way to a single
  // nothing row, even though the spec is at hand. Without a spec the part row stays, and the
  // nothing row takes the place of its steps.
  void SaysWhatAPartLacks() {
    QJsonObject record = Fixture("bracket.cadbuild.json");
    // The key stays and its object is emptied, so this is a record with nothing in it rather than
    // one without the field.
    record["measured"] = QJsonObject();
    QList<ModelRow> rows = ModelRowsOfPart(record, Fixture("bracket.cadspec.json"));
    QCOMPARE(Outline(rows), QStringList{"nothing | none  measured | bracket | 2"});
    QCOMPARE(rows.at(0).note,
             QStringLiteral("the engine built bracket and the record it returned carries no measurement"));
    QCOMPARE(rows.at(0).kind, QStringLiteral("nothing"));

    record = Fixture("bracket.cadbuild.json");
    // Only the count and the volume are given. The row then says not closed, and two solids call
    // for the plural.
    record["measured"] = QJsonObject{{"solids", 2}, {"volumeMm3", 2.5}};
    // With several messages each row gets its index in the address, #mismatch0 and #mismatch1,
    // which keeps the addresses distinct. A record without mismatches has the one row #mismatch,
    // in ink 4 instead of 3.
    record["mismatches"] = QJsonArray{"volume off", "no hole"};
    rows = ModelRowsOfPart(record, QJsonObject());
    QCOMPARE(Outline(rows), (QStringList{
                                "bracket | 2 solids   not closed   volume 2.5 mm³ | bracket | 3",
                                "  nothing | none  spec | bracket.solid | 2",
                                "mismatch | volume off | #mismatch0 | 3",
                                "mismatch | no hole | #mismatch1 | 3",
                            }));
    QCOMPARE(rows.at(0).children.at(0).note,
             QStringLiteral(
                 "the cad build record carries the spec's digest, not the spec. The node tree is in the spec "
                 "file, and this window was given none"));
  }

  // A child whose kind is empty, like b here, is left out without a trace, whereas a root that is
  // no shape has to give a row saying so. ModelRowsOfSolid also keeps the tree as it is: a stays
  // under the union and is not lifted out as an earlier step.
  void NamesNodesThatAreNoShapes() {
    const QList<ModelRow> rows = ModelRowsOfSolid(
        Json(
            R"({"kind": "union", "a": {"kind": "box"}, "b": {"kind": ""}, "c": {"kind": "sphere", "radiusMm": 3}})"),
        "solid", "solid");
    QCOMPARE(Outline(rows), (QStringList{
                                "Union | - | solid | 1",
                                "  Box | - | solid.a | 1",
                                "  Sphere r3 | - | solid.c | 1",
                            }));
    // The second argument is the key shown in the figures, the third is the address. They differ
    // here, so mixing them up would show.
    const QList<ModelRow> bad = ModelRowsOfSolid(Json(R"({"radiusMm": 3})"), "of", "solid.of");
    QCOMPARE(Outline(bad), QStringList{"nothing | unreadable  of | solid.of | 2"});
    QCOMPARE(bad.at(0).note,
             QStringLiteral("solid.of of this spec is not a shape: cadspec's CadNode carries a kind and this "
                            "one does not, so there is nothing here to name"));
  }

  // Each row gives a solid and the steps expected from it. The walk goes down through of, or
  // through a where of is no shape, and lists what it finds from the deepest node up to the root.
  void WalksTheHistory_data() {
    QTest::addColumn<QByteArray>("solid");
    QTest::addColumn<QStringList>("outline");
    // With neither of nor a there is no earlier step, so b and c remain children of the only one.
    QTest::newRow("single node") << QByteArray(
                                        R"({"kind": "union", "b": {"kind": "box"}, "c": {"kind": "cone"}})")
                                 << QStringList{"Union | - | solid | 1", "  Box | - | solid.b | 1",
                                                "  Cone | - | solid.c | 1"};
    // Where both keys hold shapes, of is the earlier step and a is shown as a child.
    QTest::newRow("of before a")
        << QByteArray(R"({"kind": "fillet", "of": {"kind": "box"}, "a": {"kind": "sphere"}})")
        << QStringList{"Box | - | solid.of | 1", "Fillet | - | solid | 1", "  Sphere | - | solid.a | 1"};
    // An object without a kind does not count as a shape, so the walk falls back to a, which then
    // becomes a step and is not repeated as a child.
    QTest::newRow("of no shape") << QByteArray(R"({"kind": "fillet", "of": {"x": 1}, "a": {"kind": "box"}})")
                                 << QStringList{"Box | - | solid.a | 1", "Fillet | - | solid | 1"};
    // A kind that is a number is no kind either. The walk ends at the fillet, which makes it the
    // oldest step.
    QTest::newRow("oldest") << QByteArray(R"({"kind": "fillet", "of": {"kind": 3}})")
                            << QStringList{"Fillet | - | solid | 1"};
    // The root is judged first: the sound box below it is not reached, and one unreadable row is
    // the whole answer.
    QTest::newRow("no kind") << QByteArray(R"({"of": {"kind": "box"}})")
                             << QStringList{"nothing | unreadable  solid | solid | 2"};
    QTest::newRow("missing") << QByteArray("{}") << QStringList{"nothing | unreadable  solid | solid | 2"};
  }
  void WalksTheHistory() {
    QFETCH(QByteArray, solid);
    QFETCH(QStringList, outline);
    QCOMPARE(Outline(ModelRowsOfHistory(Json(solid), "solid", "solid")), outline);
  }

  // TimelineNamed replaces the descriptive names with a word and a running number per word, and
  // puts a sketch row before an extrusion that has a sketch object. It looks the nodes up in the
  // spec by the rows' addresses, so rows and spec have to belong together.
  void NamesTheTimeline() {
    const QJsonObject spec = Fixture("bracket.cadspec.json");
    // The children of the part row are its history steps, which is the form TimelineNamed takes.
    const QList<ModelRow> rows = ModelRowsOfPart(Fixture("bracket.cadbuild.json"), spec).at(0).children;
    const QList<ModelRow> named = OutlinerPanel::TimelineNamed(rows, spec);
    QCOMPARE(Outline(named), (QStringList{
                                 "Sketch1 |  | solid.of.a.sketch | 0",
                                 "Extrude1 | - | solid.of.a | 1",
                                 "Cut1 | - | solid.of | 1",
                                 "  Cylinder1 | - | solid.of.b | 1",
                                 "Fillet1 | - | solid | 1",
                             }));
    QCOMPARE(named.at(0).kind, QStringLiteral("sketchref"));
    QCOMPARE(named.at(0).note, QStringLiteral("The profile Extrude1 extrudes."));
    // The old name moves to the first line of the note, so the size it carried, h10, can still be
    // read after the renaming.
    QCOMPARE(named.at(1).note, "Extrude h10\n" + rows.at(0).note);
    QCOMPARE(named.at(2).children.at(0).note.section('\n', 0, 0), QStringLiteral("Cylinder r5 h20"));

    // Two nested pads show that the numbers follow age and not depth: the inner one at solid.of is
    // Extrude1 and the root is Extrude2. An empty sketch object is enough to get a sketch row.
    const QJsonObject two =
        Json(R"({"solid": {"kind": "pad", "sketch": {}, "of": {"kind": "pad", "sketch": {}}}})");
    const QList<ModelRow> twice =
        OutlinerPanel::TimelineNamed(ModelRowsOfHistory(two["solid"].toObject(), "solid", "solid"), two);
    QCOMPARE(Outline(twice), (QStringList{"Sketch1 |  | solid.of.sketch | 0", "Extrude1 | - | solid.of | 1",
                                          "Sketch2 |  | solid.sketch | 0", "Extrude2 | - | solid | 1"}));
    QCOMPARE(twice.at(2).note, QStringLiteral("The profile Extrude2 extrudes."));

    // The tool of a cut is named before the cut's own step; a text sketch makes no sketch row.
    const QJsonObject cut = Json(
        R"({"solid": {"kind": "cut", "a": {"kind": "pad", "sketch": "s"}, "b": {"kind": "pad", "sketch": {}}}})");
    // Sketches and extrusions are counted apart. The first pad has no sketch row, so Sketch1
    // belongs to Extrude2 here, and it stands beside that step under the cut.
    const QList<ModelRow> tools =
        OutlinerPanel::TimelineNamed(ModelRowsOfHistory(cut["solid"].toObject(), "solid", "solid"), cut);
    QCOMPARE(Outline(tools),
             (QStringList{"Extrude1 | - | solid.a | 1", "Cut1 | - | solid | 1",
                          "  Sketch1 |  | solid.b.sketch | 0", "  Extrude2 | - | solid.b | 1"}));

    // A row whose address leads nowhere keeps its name.
    ModelRow lost;
    lost.kind = QStringLiteral("solid");
    lost.name = QStringLiteral("Box");
    lost.address = QStringLiteral("solid.zz");
    QCOMPARE(OutlinerPanel::TimelineNamed({lost}, cut).at(0).name, QStringLiteral("Box"));
  }

  // The three planes come first and the three axes after them, so child 1 is the XZ plane and
  // child 5 the Z axis. Addresses are joined with slashes under the given part name, and axes
  // carry the ending -axis.
  void MakesTheOrigin() {
    const ModelRow origin = OriginRow("bracket");
    QStringList lines;
    Outline({origin}, lines);
    QCOMPARE(lines, (QStringList{
                        "Origin |  | bracket/origin | 0", "  XY Plane |  | bracket/origin/XY | 0",
                        "  XZ Plane |  | bracket/origin/XZ | 0", "  YZ Plane |  | bracket/origin/YZ | 0",
                        "  X Axis |  | bracket/origin/X-axis | 0", "  Y Axis |  | bracket/origin/Y-axis | 0",
                        "  Z Axis |  | bracket/origin/Z-axis | 0"}));
    QCOMPARE(origin.children.at(1).note, QStringLiteral("Double-click to create a sketch on the XZ plane."));
    QCOMPARE(origin.children.at(5).note, QStringLiteral("The part's Z axis."));
    QCOMPARE(origin.children.at(5).kind, QStringLiteral("axis"));
  }

  void CountsRowsAndLevels() {
    QCOMPARE(ModelRowCount({}), 0);
    QCOMPARE(ModelDepth({}), 0);
    ModelRow leaf;
    ModelRow mid;
    // The lists hold copies, so mid needs its child before it is put into top.
    mid.children = {leaf};
    ModelRow top;
    top.children = {mid, mid};
    // Five rows are top, two mids and one leaf under each mid. The depth counts levels, so a lone
    // leaf has depth 1 and an empty list 0.
    QCOMPARE(ModelRowCount({top}), 5);
    QCOMPARE(ModelDepth({top}), 3);
    QCOMPARE(ModelDepth({leaf}), 1);
  }

  // Joints are sorted under parts by what is grounded. j1 goes under base, its grounded end; j2
  // has no grounded end and goes under arm, named first; j3 names parts the record does not place
  // and hangs directly under the assembly. The mismatch row comes last.
  void MakesTheRowsOfAnAssembly() {
    const QJsonObject record = Fixture("rig.cadasm.json");
    // The second argument is the prefix for addresses. With an empty one the assembly gets a row
    // of its own at the top, and the parts keep their bare names.
    const QList<ModelRow> rows = ModelRowsOfAssembly(record, QString(), "rig.asm.json");
    QCOMPARE(Outline(rows),
             (QStringList{
                 "rig | 4 solids   closed   volume 5000 mm³ | #rig | 0",
                 "  base | grounded   1 solid   1200 mm³   at 0.00, 0.00, 0.00 mm | base | 0",
                 "    revolute joint j1 | arm to base   met (0) | #j1 | 4",
                 "  arm | held by a joint   1 solid   800 mm³   at 0.00, 0.00, 10.00 mm   moved by the "
                 "solver | arm | 2",
                 "    fixed joint j2 | arm to hand   NOT met (0.2 mm) | #j2 | 3",
                 "  hand | held by a joint   2 solids   3000 mm³   at 0.00, 0.00, 40.00 mm | hand | 0",
                 "  belt joint j3 | ghost to spirit   NOT met () | #j3 | 3",
                 "  mismatch | none | #mismatch | 4",
             }));
    const ModelRow& top = rows.at(0);
    QCOMPARE(top.record, QStringLiteral("rig.cadasm.json"));
    QCOMPARE(top.note, QStringLiteral("kernel 7.8\nrig.step\nsha256 57e9\nassembled 2026-12-17T10:00:00Z"));
    QCOMPARE(
        top.children.last().note,
        QStringLiteral("every joint was met and everything the spec asked for was measured in the assembly"));
    const ModelRow& base = top.children.at(0);
    QCOMPARE(base.note, QStringLiteral("base.step (built here)\nasked at 0.00, 0.00, 0.00 mm\nsha256 b45e"));
    // The source of a part built here is the file name passed in as the third argument.
    QCOMPARE(base.source, QStringLiteral("rig.asm.json"));
    QCOMPARE(base.placedAs, QStringLiteral("base"));
    QVERIFY(base.grows);
    QCOMPARE(base.visibilityKey, QStringLiteral("base"));
    QCOMPARE(base.children.at(0).note,
             QStringLiteral("it grounds arm against base, which this record grounds\narm to base   "
                            "met   0   leaves free turn about z"));
    const ModelRow& arm = top.children.at(1);
    // Each fact is a label and a value with a tab between them, and the order counts: the check on
    // hand below reads the kind at index 1.
    QCOMPARE(arm.facts, (QStringList{"Name\tarm", "Kind\tPart", "Part file\tparts/arm.step",
                                     "Position\t0.00, 0.00, 10.00 mm", "Rotation\t0.00, 0.00, 90.00 deg",
                                     "Held\theld by a joint", "Solids\t1", "Volume\t800 mm³",
                                     "Placement\tmoved by the solver"}));
    QCOMPARE(arm.note, QStringLiteral("arm.step\nasked at -\nsha256 a63"));
    QCOMPARE(arm.children.at(0).note, QStringLiteral("neither arm nor hand is grounded in this record\narm "
                                                     "to hand   NOT met   0.2 mm   leaves free nothing"));
    // A sub-assembly points to its own record. Its childPrefix, hand, is the prefix under which
    // MakesTheRowsOfASubAssembly asks for the rows of that record.
    const ModelRow& hand = top.children.at(2);
    QCOMPARE(hand.kind, QStringLiteral("assembly"));
    QCOMPARE(hand.record, QStringLiteral("hand.cadasm.json"));
    QCOMPARE(hand.source, QStringLiteral("hand.cadasm.json"));
    QCOMPARE(hand.childPrefix, QStringLiteral("hand"));
    QVERIFY(hand.grows);
    QCOMPARE(
        hand.note,
        QStringLiteral("hand.cadasm.json (a sub-assembly, assembled here)\nasked at -\nsha256 h4d\n1 of 2 "
                       "joints met in its own solve, and its own record is hand.cadasm.json"));
    QCOMPARE(hand.facts.at(1), QStringLiteral("Kind\tSub-assembly"));
    QCOMPARE(top.children.at(3).note,
             QStringLiteral("this record places no part called ghost, so this joint hangs under nothing"));
  }

  // Here the grounded part is the joint's first end instead of its second. The joint must still
  // hang under base and its note must still say that arm is grounded against base, whichever way
  // round the record names the two.
  void HangsJointsUnderTheGroundedPart() {
    QJsonObject record = Fixture("rig.cadasm.json");
    QJsonArray joints = record["joints"].toArray();
    QJsonObject swapped = joints.at(0).toObject();
    swapped["a"] = "base";
    swapped["b"] = "arm";
    // Qt's JSON getters return copies, so the changed joint has to be written back into the
    // record, as does the emptied tree below.
    record["joints"] = QJsonArray{swapped};
    record["mismatches"] = QJsonArray{"a", "b"};
    QJsonObject tree = record["tree"].toObject();
    tree["children"] = QJsonArray();
    record["tree"] = tree;
    const QList<ModelRow> rows = ModelRowsOfAssembly(record, QString(), QString());
    const ModelRow& base = rows.at(0).children.at(0);
    QCOMPARE(base.children.size(), 1);
    QVERIFY(base.children.at(0).note.startsWith("it grounds arm against base, which this record grounds\n"));
    // With no entry in the tree there is no file to follow, so grows turns false and the note ends
    // with the reason. Parts and sub-assemblies get different sentences.
    QVERIFY(!base.grows);
    QVERIFY(base.note.endsWith(
        "\nthis record's tree names no source spec, so the part spec behind this solid cannot be found"));
    const ModelRow& hand = rows.at(0).children.at(2);
    QVERIFY(!hand.grows);
    QVERIFY(hand.note.endsWith(
        "\nthis record's tree names no record file for this sub-assembly, so its contents are in no "
        "file this window has"));
    // Three parts come first and the single joint sits under base, so the mismatches start at
    // index 3.
    QCOMPARE(rows.at(0).children.at(3).address, QStringLiteral("#mismatch0"));
    QCOMPARE(rows.at(0).children.at(4).address, QStringLiteral("#mismatch1"));
  }

  // With a prefix there is no row for the assembly itself and its parts come back at the top
  // level. The prefix goes before part names with a slash and before joints directly, as in
  // hand/palm and hand#k1, and the visibility key carries it too.
  void MakesTheRowsOfASubAssembly() {
    const QList<ModelRow> rows = ModelRowsOfAssembly(Fixture("hand.cadasm.json"), "hand", "hand.asm.json");
    QCOMPARE(Outline(rows),
             (QStringList{
                 "palm | grounded   1 solid   2000 mm³   at 0.00, 0.00, 0.00 mm | hand/palm | 0",
                 "  revolute joint k1 | finger to palm   met (0) | hand#k1 | 4",
                 "finger | held by a joint   1 solid   1000 mm³   at 0.00, 5.00, 0.00 mm | hand/finger | 0",
             }));
    QCOMPARE(rows.at(0).visibilityKey, QStringLiteral("hand/palm"));
  }

  // A record that lacks required keys is refused as a whole, and the note lists those missing. An
  // empty parts array passes that check and gets a different sentence. In both cases the row's
  // address is the prefix, which is empty in the second.
  void SaysWhyAnAssemblyHasNoRows() {
    QList<ModelRow> rows = ModelRowsOfAssembly(QJsonObject{{"name", "x"}}, "sub", QString());
    QCOMPARE(Outline(rows), QStringList{"nothing | unreadable  record | sub | 2"});
    QCOMPARE(rows.at(0).note,
             QStringLiteral("the assembly record is missing engine, step, document, parts, joints, measured, "
                            "askedFor, mismatches, which every record cadasm writes carries"));
    QJsonObject record = Fixture("rig.cadasm.json");
    record["parts"] = QJsonArray();
    rows = ModelRowsOfAssembly(record, QString(), QString());
    QCOMPARE(Outline(rows), QStringList{"nothing | none  parts |  | 2"});
    QCOMPARE(rows.at(0).note,
             QStringLiteral("the engine assembled rig and the record it returned names no parts"));
  }

  // In the rig a part moved by the solver gets ink 2. A part that no chain of joints ties to a
  // grounded one must show as a fault even so, while its figures still mention the move.
  void FaultsLoosePartsEvenWhenMoved() {
    QJsonObject record = Fixture("hand.cadasm.json");
    QJsonArray parts = record["parts"].toArray();
    QJsonObject finger = parts.at(1).toObject();
    finger["connected"] = false;
    finger["movedBySolver"] = true;
    // Puts the changed copy back in place, since editing finger leaves the array as it was.
    parts[1] = finger;
    record["parts"] = parts;
    const QList<ModelRow> rows = ModelRowsOfAssembly(record, "hand", QString());
    QCOMPARE(rows.at(1).ink, ModelInk::Fault);
    QCOMPARE(
        rows.at(1).figures,
        QStringLiteral(
            "joined, and no chain of joints reaches it from a grounded part   1 solid   1000 mm³   at 0.00, "
            "5.00, 0.00 mm   moved by the solver"));
  }
};

// The class is declared in a source file, so the moc output has to be included after it for its
// slots to be known.
KESK_TEST(ModelRowsTest)
#include "ModelRowsTest.moc"
