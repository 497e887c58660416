/*
 * Checks how a part's spec, a tree of nested JSON nodes, is walked, addressed and listed. An
 * address such as solid.of.a names the members to follow from the top; NodeAt goes from address to
 * node, AddressOfNode goes back, and FirstBodyAddress finds the first leaf. They agree only while
 * they share one idea of what a node is and in which order its members come, which IsSolidNode and
 * ShapeMembersOf pin down. FieldsOfNode then lists the numbers of a single node under addresses of
 * the same form.
 */
#include "KeskTest.h"

#include "partfacts/PartSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

QJsonObject Json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// A cut of a cylinder out of a box fused with a sphere, with a fillet on top.
QJsonObject Tree() {
  // The addresses here are solid (fillet), solid.of (cut), solid.of.a (fuse), solid.of.a.a (box),
  // solid.of.a.b (sphere) and solid.of.b (cylinder). The plain number "extra" must not be taken
  // for a node.
  return Json(R"({"solid": {"kind": "fillet", "radiusMm": 2,
      "of": {"kind": "cut",
             "a": {"kind": "fuse",
                   "b": {"kind": "sphere", "radiusMm": 5},
                   "a": {"kind": "box", "sizeMm": [20, 10, 5]}},
             "b": {"kind": "cylinder", "radiusMm": 3, "heightMm": 40},
             "extra": 7}}})");
}

}  // namespace

class PartSpecTreeTest : public QObject {
  Q_OBJECT

 private slots:
  void IsSolidNodeWantsANonEmptyKind_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("node");
    QTest::newRow("box") << QJsonValue(QJsonObject{{"kind", "box"}}) << true;
    QTest::newRow("empty kind") << QJsonValue(QJsonObject{{"kind", ""}}) << false;
    QTest::newRow("number kind") << QJsonValue(QJsonObject{{"kind", 3}}) << false;
    QTest::newRow("no kind") << QJsonValue(QJsonObject{{"sizeMm", 3}}) << false;
    // A list is not a node, even when it holds one.
    QTest::newRow("list") << QJsonValue(QJsonArray{QJsonObject{{"kind", "box"}}}) << false;
    QTest::newRow("text") << QJsonValue("box") << false;
  }
  void IsSolidNodeWantsANonEmptyKind() {
    QFETCH(QJsonValue, value);
    QFETCH(bool, node);
    QCOMPARE(IsSolidNode(value), node);
  }

  void NodeAtWalksNodeMembers_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("kind");  // empty: an empty object
    QTest::newRow("top") << "solid" << "fillet";
    QTest::newRow("of") << "solid.of" << "cut";
    QTest::newRow("deep") << "solid.of.a.b" << "sphere";
    QTest::newRow("empty address") << "" << "";
    // Segments are compared with their case, and the first has to be exactly "solid".
    QTest::newRow("capital") << "Solid.of" << "";
    QTest::newRow("no solid") << "of" << "";
    QTest::newRow("empty segment") << "solid..of" << "";
    QTest::newRow("trailing stop") << "solid.of." << "";
    QTest::newRow("number member") << "solid.radiusMm" << "";
    // Field addresses, as FieldsOfNode writes them, look alike but lead to numbers and not to a
    // node, so NodeAt gives nothing for them.
    QTest::newRow("field address") << "solid.of.a.a.sizeMm" << "";
    QTest::newRow("list element") << "solid.of.a.a.sizeMm[0]" << "";
    QTest::newRow("missing") << "solid.of.c" << "";
  }
  void NodeAtWalksNodeMembers() {
    QFETCH(QString, address);
    QFETCH(QString, kind);
    const QJsonObject node = NodeAt(Tree(), address);
    // A failed walk is compared as a whole object, so returning the last node reached before the
    // bad segment would not pass.
    if (kind.isEmpty())
      QCOMPARE(node, QJsonObject());
    else
      QCOMPARE(node.value("kind").toString(), kind);
  }

  void NodeAtGivesTheWholeTopNode() {
    const QJsonObject spec = Tree();
    QCOMPARE(NodeAt(spec, "solid"), spec.value("solid").toObject());
    QCOMPARE(NodeAt(QJsonObject{{"solid", 4}}, "solid"), QJsonObject());
  }

  void ShapeMembersComeABOfThenByCodeUnits() {
    const QJsonObject node = Json(R"({"kind": "x", "zeta": {"kind": "box"}, "b": {"kind": "box"},
        "Tool": {"kind": "box"}, "a": {"kind": "box"}, "of": 3, "empty": {"kind": ""}, "list": [1]})");
    // a and b lead, and the rest follow by code unit, where the capital T sorts before z. The
    // number "of", the node with an empty kind and the list are not shape members.
    QCOMPARE(ShapeMembersOf(node), (QStringList{"a", "b", "Tool", "zeta"}));
    QCOMPARE(ShapeMembersOf(Json(R"({"kind": "cut", "of": {"kind": "box"}, "b": {"kind": "s"}})")),
             (QStringList{"b", "of"}));
    QCOMPARE(ShapeMembersOf(QJsonObject{{"kind", "box"}}), QStringList());
  }

  void FirstBodyIsTheLeftmostLeaf_data() {
    QTest::addColumn<QJsonObject>("spec");
    QTest::addColumn<QString>("address");
    // The first shape member is taken at each step: of, then a, then a again, where the box has no
    // members left.
    QTest::newRow("tree") << Tree() << "solid.of.a.a";
    QTest::newRow("a and b") << Json(R"({"solid": {"kind": "fuse", "a": {"kind": "box"}, "b": {"kind": "cylinder"}}})")
                             << "solid.a";
    QTest::newRow("of") << Json(R"({"solid": {"kind": "fillet", "of": {"kind": "box"}}})") << "solid.of";
    QTest::newRow("lone box") << Json(R"({"solid": {"kind": "box"}})") << "solid";
    // With an empty kind, "of" is not a node, so the fillet counts as a leaf itself.
    QTest::newRow("of with empty kind") << Json(R"({"solid": {"kind": "fillet", "of": {"kind": ""}}})") << "solid";
    QTest::newRow("no solid") << Json(R"({"name": "p"})") << "";
    QTest::newRow("solid without kind") << Json(R"({"solid": {"sizeMm": [1, 2, 3]}})") << "";
  }
  void FirstBodyIsTheLeftmostLeaf() {
    QFETCH(QJsonObject, spec);
    QFETCH(QString, address);
    QCOMPARE(FirstBodyAddress(spec), address);
  }

  void AddressOfNodeMatchesByValueInPreOrder() {
    const QJsonObject spec = Tree();
    QCOMPARE(AddressOfNode(spec, NodeAt(spec, "solid.of.b")), QStringLiteral("solid.of.b"));
    QCOMPARE(AddressOfNode(spec, NodeAt(spec, "solid")), QStringLiteral("solid"));
    QCOMPARE(AddressOfNode(spec, QJsonObject()), QString());
    // The whole object has to be equal: the sphere in the tree also has a radiusMm, so its kind
    // alone doesn't find it.
    QCOMPARE(AddressOfNode(spec, QJsonObject{{"kind", "sphere"}}), QString());
    // Two equal nodes: the one met first in pre-order wins (a before b).
    const QJsonObject twins =
        Json(R"({"solid": {"kind": "fuse", "b": {"kind": "box"}, "a": {"kind": "cut", "of": {"kind": "box"}}}})");
    QCOMPARE(AddressOfNode(twins, QJsonObject{{"kind", "box"}}), QStringLiteral("solid.a.of"));
    // The search begins with the given node itself, and the address passed in is returned
    // unchanged when that node matches.
    QCOMPARE(AddressUnder(NodeAt(twins, "solid.b"), QJsonObject{{"kind", "box"}}, "here"), QStringLiteral("here"));
  }

  void FieldsOfNodeListsNumbersPositionAndTurnLast() {
    const QJsonObject box = Json(R"({"kind": "box", "atMm": [0, 0, 5], "sizeMm": [20, 10, 5], "name": "plate"})");
    const QList<PartField> fields = FieldsOfNode(box, "solid");
    QStringList rows;
    for (const PartField& f : fields) rows << QStringLiteral("%1|%2|%3").arg(f.label, f.address, f.value);
    // atMm would come before sizeMm by name but is held back to the end. The texts under kind and
    // name give no rows.
    QCOMPARE(rows, (QStringList{"sizeMm[0]|solid.sizeMm[0]|20", "sizeMm[1]|solid.sizeMm[1]|10",
                                "sizeMm[2]|solid.sizeMm[2]|5", "atMm[0]|solid.atMm[0]|0",
                                "atMm[1]|solid.atMm[1]|0", "atMm[2]|solid.atMm[2]|5"}));
  }

  void FieldsOfNodeSkipsWhatIsNotNumbers() {
    const QJsonObject node = Json(R"({"kind": "cut", "rotateDeg": [0, 0, 90], "mixed": [1, "x"], "none": [],
        "b": {"kind": "box", "w": 1}, "flag": true, "Zed": 0.30000000000000004, "tiny": 0.0000001,
        "big": 123456789012345, "atMm": "far"})");
    const QList<PartField> fields = FieldsOfNode(node, "solid.a");
    QStringList rows;
    for (const PartField& f : fields) rows << QStringLiteral("%1|%2|%3").arg(f.label, f.address, f.value);
    // Values carry twelve significant digits, which turns 0.30000000000000004 into 0.3 and
    // shortens the big number. One text in "mixed" drops the whole list, and the number inside the
    // nested node b belongs to that node and not to this one.
    QCOMPARE(rows, (QStringList{"Zed|solid.a.Zed|0.3", "big|solid.a.big|1.23456789012e+14",
                                "tiny|solid.a.tiny|1e-07", "rotateDeg[0]|solid.a.rotateDeg[0]|0",
                                "rotateDeg[1]|solid.a.rotateDeg[1]|0", "rotateDeg[2]|solid.a.rotateDeg[2]|90"}));
  }

  void FieldAddressesKeepPercentSignsInKeys() {
    // Both the key and the base address contain place markers of QString::arg. Filling them in by
    // chained arg calls would replace the markers inside the names and garble the address.
    const QList<PartField> fields = FieldsOfNode(QJsonObject{{"kind", "box"}, {"w%1", QJsonArray{4}}}, "solid.%2");
    QCOMPARE(fields.size(), 1);
    QCOMPARE(fields.at(0).label, QStringLiteral("w%1[0]"));
    QCOMPARE(fields.at(0).address, QStringLiteral("solid.%2.w%1[0]"));
  }
};

KESK_TEST(PartSpecTreeTest)
#include "PartSpecTreeTest.moc"
