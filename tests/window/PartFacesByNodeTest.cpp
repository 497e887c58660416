/*
 * Follows an answer that lists a part's faces by node, from JSON through ReadFacesByNode to the
 * two uses made of it. FacesOfNodeOn matches a node's faces to the faces of the part in hand, and
 * NodeFacesSaid puts a node's faces and area into one line of text. The small builders Face, Node
 * and Read make the answers, and PartFace makes the part's side of the match. The wording tests
 * also change the shared Figures::Now() setting and have to put it back.
 */
#include "KeskTest.h"

#include "common/Figures.h"
#include "partfacts/PartSession.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {

QJsonObject Json(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }

// The third field is read as the size, 100, and the last as the index, 3. The size stands unless
// the entry beside the token carries a numeric areaMm2.
const char* const kPlane = "face:Plane:100:0,0,5:0,0,1:-:3";

// A face of the part in hand, as the subshape list gives it.
PartSubshape PartFace(int index, const QString& figures) {
  // The figures come from a real token, but index and token are then overwritten. The part's token
  // therefore never equals the one in the answer, and a match has to come from the figures.
  PartSubshape s;
  if (!SubshapeOfToken(figures, s)) qFatal("bad figures");
  s.index = index;
  s.token = QStringLiteral("part-%1").arg(index);
  return s;
}

QJsonObject Face(const QString& token) { return QJsonObject{{"token", token}}; }

QJsonObject Node(const QString& address, const QString& kind, QJsonArray faces, double area = 0) {
  return QJsonObject{{"address", address}, {"kind", kind}, {"faces", faces}, {"areaMm2", area}};
}

// For answers that are meant to be good. A refusal ends the whole run with its reason, so a broken
// fixture can't pass for a wrong result in the function under test.
FacesByNode Read(const QJsonObject& answer) {
  FacesByNode read;
  QString why;
  if (!ReadFacesByNode(answer, read, why)) qFatal("refused: %s", qPrintable(why));
  return read;
}

}  // namespace

class PartFacesByNodeTest : public QObject {
  Q_OBJECT

 private slots:
  void Refusals_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("no unattributed") << R"({"nodes":[]})" << "a node list and an unattributed list";
    QTest::newRow("nodes not a list") << R"({"nodes":{},"unattributed":[]})" << "a node list and an unattributed list";
    QTest::newRow("empty address")
        << R"({"nodes":[{"address":"","kind":"box","faces":[]}],"unattributed":[]})"
        << "a node with an address and a face list";
    QTest::newRow("no face list") << R"({"nodes":[{"address":"solid","kind":"box"}],"unattributed":[]})"
                                  << "a node with an address and a face list";
    QTest::newRow("node not an object") << R"({"nodes":[3],"unattributed":[]})"
                                        << "a node with an address and a face list";
    // A face token needs seven fields parted by colons; this one stops before the index.
    QTest::newRow("six-field token")
        << R"({"nodes":[{"address":"solid","faces":[{"token":"face:Plane:100:0,0,5:0,0,1:-"}]}],"unattributed":[]})"
        << "a face token ruzezidora mints";
    QTest::newRow("face not an object") << R"({"nodes":[{"address":"solid","faces":["x"]}],"unattributed":[]})"
                                        << "a face token ruzezidora mints";
    // Unattributed entries go through the same token check as the faces of a node.
    QTest::newRow("unattributed without token") << R"({"nodes":[],"unattributed":[{"why":"seam"}]})"
                                                << "a face token ruzezidora mints";
  }
  void Refusals() {
    QFETCH(QString, answer);
    QFETCH(QString, phrase);
    FacesByNode read;
    QString why;
    QVERIFY(!ReadFacesByNode(Json(answer), read, why));
    QCOMPARE(why, QStringLiteral("the faces of each node answered with something that is not %1").arg(phrase));
  }

  void ReadsAWholeAnswer() {
    FacesByNode read;
    // The same object is read into twice, and this leftover name must not survive an answer that
    // has no name.
    read.name = "stale";
    QString why;
    QVERIFY(ReadFacesByNode(Json(R"({"nodes":[],"unattributed":[]})"), read, why));
    QCOMPARE(read.name, QString());
    QCOMPARE(read.nodes.size(), 0);

    const QJsonObject answer = Json(QStringLiteral(R"({"name":"bracket","specSha256":"ab12","engine":"kesk 1",
        "solids":1e300,"faces":3,"areaMm2":40.5,
        "nodes":[{"address":"solid.a","kind":"box","areaMm2":12.5,
                  "faces":[{"token":"%1","areaMm2":12.5},{"token":"edge:Line:4:0,0,0:1,0,0:-:2"}]},
                 {"address":"solid","faces":[]}],
        "unattributed":[{"token":"%1","why":"seam of a cut"},{"token":"%1","areaMm2":"7"}]})")
                                          .arg(kPlane));
    QVERIFY(ReadFacesByNode(answer, read, why));
    QCOMPARE(read.name, QStringLiteral("bracket"));
    QCOMPARE(read.specSha256, QStringLiteral("ab12"));
    QCOMPARE(read.engine, QStringLiteral("kesk 1"));
    // 1e300 doesn't fit an int and reads as 0, without the answer being refused.
    QCOMPARE(read.solids, 0);
    QCOMPARE(read.faces, 3);
    QCOMPARE(read.areaMm2, 40.5);
    QCOMPARE(read.nodes.size(), 2);
    const NodeFaceList& a = read.nodes.at(0);
    QCOMPARE(a.address, QStringLiteral("solid.a"));
    QCOMPARE(a.kind, QStringLiteral("box"));
    QCOMPARE(a.areaMm2, 12.5);
    QCOMPARE(a.faces.size(), 2);
    QCOMPARE(a.faces.at(0).index, 3);
    // The entry's areaMm2 of 12.5 replaces the size of 100 in its token.
    QCOMPARE(a.faces.at(0).sizeMm, 12.5);
    QCOMPARE(a.faces.at(0).token, QString::fromLatin1(kPlane));
    // An edge token is accepted in a face list, and with no areaMm2 beside it the token's own size
    // of 4 stays.
    QCOMPARE(a.faces.at(1).sizeMm, 4.0);
    QCOMPARE(read.nodes.at(1).kind, QString());
    QCOMPARE(read.unattributed.size(), 2);
    // An areaMm2 given as text is not a number, so the token's 100 stands.
    QCOMPARE(read.unattributed.at(1).sizeMm, 100.0);
    // The reasons are a list of their own, matched to the unattributed faces by position, so a
    // face without a reason still takes up a place.
    QCOMPARE(read.unattributedWhy, (QStringList{"seam of a cut", ""}));
  }

  void ReadNodeFaceLeavesOutAloneOnARefusal() {
    PartSubshape out;
    out.kind = "kept";
    // The good areaMm2 doesn't rescue a token whose size is not a number, and nothing is written
    // to out before the token has been accepted.
    QVERIFY(!ReadNodeFace(QJsonObject{{"token", "face:Plane:x:0,0,0:-:-:1"}, {"areaMm2", 3}}, out));
    QVERIFY(!ReadNodeFace(QJsonObject{{"token", 5}}, out));
    QCOMPARE(out.kind, QStringLiteral("kept"));
  }

  void NodeFacesRootWantsAFolder() {
    QTemporaryDir dir;
    QFile file(dir.filePath("part.json"));
    // Opening for writing creates the file, so the check below meets a path that exists and is not
    // a folder. The path "gone" covers the one that doesn't exist.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(NodeFacesRoot(dir.path(), "/tmp/x"), dir.path());
    QCOMPARE(NodeFacesRoot("", "/tmp/x"), QStringLiteral("/tmp/x"));
    QCOMPARE(NodeFacesRoot(file.fileName(), "/tmp/x"), QStringLiteral("/tmp/x"));
    QCOMPARE(NodeFacesRoot(dir.filePath("gone"), "/tmp/x"), QStringLiteral("/tmp/x"));
  }

  void FacesOfNodeOnMatchesByFigures() {
    // Centres chosen in powers of two so that the 1e-4 mm limit is met exactly: the
    // node's face at z 0, a loose face at z 2^-13 (too far from it), and part face 5
    // at z 2^-14, close to both.
    const QString nodeFace = "face:Plane:100:0,0,0:0,0,1:-:1";
    // No face of the part has these figures, so this is the one that gets counted as not found.
    const QString missing = "face:Cylinder:50:0,0,0:0,0,1:5:2";
    const QString loose = "face:Plane:100:0,0,0.0001220703125:0,0,1:-:8";
    const QString round = "face:Cylinder:20:1,1,1:0,0,1:2:3";
    const FacesByNode answer = Read(QJsonObject{
        {"nodes", QJsonArray{Node("solid.a", "box", {Face(nodeFace), Face(missing)}),
                             Node("solid.ab", "box", {Face(round)}), Node("solid.a", "box", {Face(round)})}},
        {"unattributed", QJsonArray{Face(loose)}}});

    PartSubshape edge = PartFace(6, nodeFace);
    edge.kind = "edge";
    const QList<PartSubshape> part{PartFace(7, nodeFace),
                                   PartFace(5, "face:Plane:100:0,0,0.00006103515625:0,0,1:-:0"),
                                   PartFace(9, "face:Plane:101:0,0,0:0,0,1:-:0"),
                                   edge,
                                   PartFace(4, nodeFace),
                                   PartFace(7, nodeFace),
                                   PartFace(11, round)};
    int notFound = -1;
    // Faces 7 and 4 match nodeFace, and 11 comes from the second entry for solid.a, since entries
    // with the same address are taken together. Face 5 is within reach of the unattributed face as
    // well and is not claimed; 9 has size 101 instead of 100, and 6 is an edge. The result is
    // sorted and names 7 once, though the part lists it twice.
    QCOMPARE(FacesOfNodeOn(answer, "solid.a", part, notFound), (QList<int>{4, 7, 11}));
    QCOMPARE(notFound, 1);
    QCOMPARE(FacesOfNodeOn(answer, "solid.a", {}, notFound), QList<int>());
    // With no part faces, the three faces under the two solid.a entries all go unfound: 2 + 1.
    QCOMPARE(notFound, 3);
    // The address must match whole: "solid" has no entry here, although solid.a does. The count is
    // set back to 0 rather than left at 3.
    QCOMPARE(FacesOfNodeOn(answer, "solid", part, notFound), QList<int>());
    QCOMPARE(notFound, 0);
    // The size tolerance is relative to the answer's face, not the part's.
    auto alone = [](const QString& token) {
      return Read(QJsonObject{{"nodes", QJsonArray{Node("solid", "box", {Face(token)})}},
                              {"unattributed", QJsonArray{}}});
    };
    const QList<PartSubshape> larger{PartFace(2, "face:Plane:1000001.0000005:0,0,0:-:-:0")};
    const QList<PartSubshape> smaller{PartFace(2, "face:Plane:1000000:0,0,0:-:-:0")};
    // The sizes differ by 1.0000005 both times, and the allowance is about a millionth of the
    // answer's size. For 1000000 that is 1.0, just too little; for 1000001.0000005 it is 1.000001,
    // just enough. Measuring from the part's size would swap the two results.
    QCOMPARE(FacesOfNodeOn(alone("face:Plane:1000000:0,0,0:-:-:1"), "solid", larger, notFound), QList<int>());
    QCOMPARE(FacesOfNodeOn(alone("face:Plane:1000001.0000005:0,0,0:-:-:1"), "solid", smaller, notFound),
             QList<int>{2});
  }

  void NodeFacesSaidInWords_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("system");
    QTest::newRow("one face") << "solid.a" << "Box 1" << "Box 1: 1 face, 12.50 mm²" << 0;
    // An area is cut to four significant figures, so 1234.4 loses its decimal, while 12.5 above
    // gains a zero.
    QTest::newRow("two faces, large") << "solid.e" << "Plate" << "Plate: 2 faces, 1234 mm²" << 0;
    QTest::newRow("hundreds") << "solid.ab" << "Rod" << "Rod: 2 faces, 150.0 mm²" << 0;
    // Grouped as Properties groups an area, so the line and the panel read alike.
    QTest::newRow("ten thousands") << "block" << "Extrude1" << "Extrude1: 6 faces, 18,400 mm²" << 0;
    QTest::newRow("small") << "solid.cd" << "Pin" << "Pin: 1 face, 0.5000 mm²" << 0;
    // The 12 are the faces of the nodes whose address starts with "solid.": 1 + 2 + 3 + 1 + 2 + 1
    // + 2. The six of "block" stay out. The kind "Fuse" is said in lower case.
    QTest::newRow("faces below")
        << "solid" << "Top"
        << "Top: the fuse leaves no face on the finished part; the 12 faces under it belong to the nodes below it" << 0;
    QTest::newRow("one face below")
        << "solid.f" << "F"
        << "F: the cut leaves no face on the finished part; the 1 face under it belong to the nodes below it" << 0;
    // solid.cd holds a face, but it is not under solid.c: a stop has to follow the address.
    QTest::newRow("prefix is not below")
        << "solid.c" << "Shell"
        << "Shell: the shell leaves no face on the finished part, and no node under it does either" << 0;
    // The first entry for solid.b has no faces and the last has two; the last is the one put into
    // words. FacesOfNodeOn joins such entries instead.
    QTest::newRow("last of a repeated address") << "solid.b" << "B" << "B: 2 faces, 3.000 mm²" << 0;
    QTest::newRow("unknown") << "solid.z" << "Z" << "" << 0;
    QTest::newRow("case counts") << "Solid.a" << "Z" << "" << 0;
    // The figures are counted on the figure in square inches, not added to the inch's own.
    QTest::newRow("inches, large") << "solid.e" << "Plate" << "Plate: 2 faces, 1.913 in²"
                                   << int(Figures::System::Inches);
    // 150 mm² divided by 645.16 is 0.2325 in².
    QTest::newRow("inches, small") << "solid.ab" << "Rod" << "Rod: 2 faces, 0.2325 in²"
                                   << int(Figures::System::Inches);
  }
  void NodeFacesSaidInWords() {
    QFETCH(QString, address);
    QFETCH(QString, name);
    QFETCH(QString, said);
    QFETCH(int, system);
    const Figures::Setting before = Figures::Now();
    Figures::Now() = {static_cast<Figures::System>(system), -1};
    const QJsonObject f = Face(kPlane);
    // The area said is the node's own areaMm2, not a sum over its faces: solid.a holds one face of
    // size 100 and still reads 12.50 mm².
    const FacesByNode answer = Read(QJsonObject{
        {"nodes", QJsonArray{Node("solid.a", "box", {f}, 12.5), Node("solid.ab", "cylinder", {f, f}, 150),
                             Node("solid", "Fuse", {}), Node("solid.b", "cut", {}),
                             Node("solid.b.x", "sphere", {f, f, f}), Node("solid.c", "SHELL", {}),
                             Node("solid.cd", "box", {f}, 0.5), Node("solid.e", "box", {f, f}, 1234.4),
                             Node("solid.f", "Cut", {}), Node("solid.f.g", "box", {f}),
                             Node("solid.b", "cut", {f, f}, 3), Node("block", "pad", {f, f, f, f, f, f}, 18400)}},
        {"unattributed", QJsonArray{}}});
    const QString shown = NodeFacesSaid(answer, address, name);
    // Put back before the comparison, because a failing QCOMPARE returns at once and would leave
    // the inches set for the tests that follow.
    Figures::Now() = before;
    QCOMPARE(shown, said);
  }
};

KESK_TEST(PartFacesByNodeTest)
#include "PartFacesByNodeTest.moc"
