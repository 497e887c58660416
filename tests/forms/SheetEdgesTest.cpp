/*
 * Checks how edges listed for a drawing are read from JSON, put into words, matched to a part
 * session's edges, and how hole call-outs and tolerances are read or written. Most tests feed
 * small hand-made JSON, shapes or files straight to the function under test and compare the whole
 * result, so a changed order or an extra entry fails too. The last test runs the full path: the
 * engine lists a box's edges, a session lists the same box's subshapes, and the two lists are
 * matched. Figures::Now() is state shared by all the tests, so it is reset around each one.
 */
#include "../engine/EngineTestSupport.h"
#include "KeskTest.h"
#include "UnitsBack.h"

#include "common/Figures.h"
#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "drawings/SheetEdges.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Text that doesn't parse gives an empty object instead of an error, so a typo in a fixture looks
// like a listing with no edges.
QJsonObject SheetEdgesJson(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// A session edge as the part session lists one: kind, geometry, size and centre.
PartSubshape SheetEdgesSessionEdge(int index, const QString& geometry, double sizeMm, std::array<double, 3> centre,
                                   const QString& kind = QStringLiteral("edge")) {
  // The token is built from kind and index, as in "edge:3", so it never equals the "edge:listed"
  // of the edge being looked for; a match has to come from the figures.
  PartSubshape shape;
  shape.kind = kind;
  shape.index = index;
  shape.geometry = geometry;
  shape.sizeMm = sizeMm;
  shape.centreMm = centre;
  shape.token = QStringLiteral("%1:%2").arg(kind).arg(index);
  return shape;
}

// WriteOnly truncates, so writing to the same path again replaces the earlier fixture. The file
// closes as the function returns, which flushes the bytes before the code under test opens it.
void SheetEdgesWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write a fixture");
  file.write(bytes);
}

// A STEP file as the stand-in writes it for a built box.
QByteArray SheetEdgesBoxStep(int x, int y, int z) {
  return QStringLiteral("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('kesk stand-in: a box of %1 x %2 x %3 mm'),'2;1');\n"
                        "ENDSEC;\nEND-ISO-10303-21;\n")
      .arg(x)
      .arg(y)
      .arg(z)
      .toUtf8();
}

}  // namespace

// Qt Test calls the private slots by itself and pairs a slot with the one of the same name plus
// "_data". For such a pair, init and cleanup run around every row, not just once.
class SheetEdgesTest : public QObject {
  Q_OBJECT

 private slots:
  // Resetting on both sides matters: a failed QCOMPARE returns from the test at once, so a test
  // can't be relied on to undo its own change of units.
  void init() { Figures::Now() = Figures::Setting(); }
  void cleanup() { Figures::Now() = Figures::Setting(); }

  // Only edges with a token are taken; a radius is a JSON number, 0 included; the centre
  // takes the first three numbers and fills what is missing with 0.
  void ReadsTheListedEdges() {
    // Five entries must be dropped: a face, an edge without a token, one with an empty token, the
    // kind "Edge" with a capital, and a plain string. The four tokens edge:a to edge:d remain, in
    // their listed order.
    const QList<SheetEdge> edges = SheetEdgesFrom(SheetEdgesJson(R"({"listed": [
      {"kind": "face", "token": "face:f1", "ref": "Face1", "geometry": "Plane", "sizeMm": 100},
      {"kind": "edge", "ref": "Edge0", "geometry": "Line", "sizeMm": 5},
      {"kind": "edge", "token": "", "ref": "Edge00"},
      {"kind": "Edge", "token": "edge:upper"},
      "not an object",
      {"kind": "edge", "token": "edge:a", "ref": "Edge1", "geometry": "Line", "sizeMm": 12.7,
       "centreMm": [1, 2]},
      {"kind": "edge", "token": "edge:b", "ref": "Edge2", "geometry": "Circle", "sizeMm": 31.4,
       "radiusMm": 0, "centreMm": [1, 2, 3, 4]},
      {"kind": "edge", "token": "edge:c", "ref": "Edge3", "geometry": "Line", "sizeMm": "ten",
       "radiusMm": null, "centreMm": ["x", 7]},
      {"kind": "edge", "token": "edge:d", "ref": "Edge4", "geometry": "Circle", "sizeMm": 25.4,
       "radiusMm": "5"}
    ]})"));
    QCOMPARE(edges.size(), 4);
    QCOMPARE(edges[0].token, QString("edge:a"));
    QCOMPARE(edges[0].ref, QString("Edge1"));
    QCOMPARE(edges[0].sizeMm, 12.7);
    QCOMPARE(edges[0].hasRadius, false);
    QCOMPARE(edges[0].centreMm, (std::array<double, 3>{1, 2, 0}));
    QCOMPARE(edges[1].hasRadius, true);
    QCOMPARE(edges[1].radiusMm, 0.0);
    QCOMPARE(edges[1].centreMm, (std::array<double, 3>{1, 2, 3}));
    // A size given as text counts as 0, and the edge is still kept.
    QCOMPARE(edges[2].sizeMm, 0.0);
    QCOMPARE(edges[2].hasRadius, false);
    // A centre entry that is not a number becomes 0 in its own place: ["x", 7] gives 0, 7, 0, and
    // the 7 does not move up to the first axis.
    QCOMPARE(edges[2].centreMm, (std::array<double, 3>{0, 7, 0}));
    QCOMPARE(edges[3].hasRadius, false);
    QCOMPARE(edges[3].radiusMm, 0.0);

    // The second edge has a radius of 0 and a size of 31.4, and must read "r0": having a radius
    // decides the wording, not whether the radius is above zero. The fourth is a circle without a
    // radius, so its size is shown.
    const QStringList millimetres{SheetEdgeSaid(edges[0]), SheetEdgeSaid(edges[1]), SheetEdgeSaid(edges[3])};
    QCOMPARE(millimetres, (QStringList{"Edge1  Line 12.7 mm", "Edge2  Circle r0 mm", "Edge4  Circle 25.4 mm"}));
    // 12.7 / 25.4 = 0.5 and 25.4 / 25.4 = 1, so both figures come out exact.
    Figures::Now().system = Figures::System::Inches;
    const QStringList inches{SheetEdgeSaid(edges[0]), SheetEdgeSaid(edges[1]), SheetEdgeSaid(edges[3])};
    QCOMPARE(inches, (QStringList{"Edge1  Line 0.5 in", "Edge2  Circle r0 in", "Edge4  Circle 1 in"}));
    // Three decimals are a ceiling here, not padding: the text stays "0.5", not "0.500".
    Figures::Now().decimals = 3;
    QCOMPARE(SheetEdgeSaid(edges[0]), QString("Edge1  Line 0.5 in"));

    // An object under "listed" is not taken as a list of one edge.
    QVERIFY(SheetEdgesFrom(SheetEdgesJson(R"({"listed": {"kind": "edge", "token": "e"}})")).isEmpty());
    QVERIFY(SheetEdgesFrom(QJsonObject()).isEmpty());
  }

  // An edge's entry reads its length or radius as the part's lengths read elsewhere:
  // two places in millimetres, four significant figures once converted.
  void AnEdgeReadsAsALength_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<double>("sizeMm");
    QTest::addColumn<bool>("circle");
    QTest::addColumn<QString>("said");
    const int mm = int(Figures::System::Millimetres);
    const int in = int(Figures::System::Inches);
    // 10 / 25.4 = 0.39370..., 420 / 25.4 = 16.5354... and 3 / 25.4 = 0.11811...; four significant
    // figures give 0.3937, 16.54 and 0.1181, so the number of decimals varies with the size.
    QTest::newRow("a line in inches") << in << 10.0 << false << "Edge1  Line 0.3937 in";
    QTest::newRow("a long line in inches") << in << 420.0 << false << "Edge1  Line 16.54 in";
    QTest::newRow("a radius in inches") << in << 3.0 << true << "Edge1  Circle r0.1181 in";
    QTest::newRow("a line in millimetres") << mm << 10.123456 << false << "Edge1  Line 10.12 mm";
    QTest::newRow("a line in metres") << int(Figures::System::Metres) << 10.0 << false << "Edge1  Line 0.01 m";
  }
  void AnEdgeReadsAsALength() {
    QFETCH(int, system);
    QFETCH(double, sizeMm);
    QFETCH(bool, circle);
    QFETCH(QString, said);
    const KeskTest::UnitsBack back;
    Figures::Now() = Figures::Setting{Figures::System(system), -1};
    SheetEdge edge;
    edge.ref = QStringLiteral("Edge1");
    edge.geometry = circle ? QStringLiteral("Circle") : QStringLiteral("Line");
    // The row's figure goes only into the field that suits the shape, so wording taken from the
    // other field would not give the expected text.
    edge.hasRadius = circle;
    (circle ? edge.radiusMm : edge.sizeMm) = sizeMm;
    QCOMPARE(SheetEdgeSaid(edge), said);
  }

  void FindsTheSameEdgeInTheSession_data() {
    QTest::addColumn<QList<PartSubshape>>("session");
    QTest::addColumn<int>("index");
    // Has to stay equal to the centre set in the test body below, since the rows are measured
    // against it.
    const std::array<double, 3> at{10, 20, 5};
    // The expected number is the index the shape carries, not its position in the list: 3 here,
    // though it is the first entry.
    QTest::newRow("the same figures") << QList<PartSubshape>{SheetEdgesSessionEdge(3, "Line", 40, at)} << 3;
    // Each axis is off by 0.0009, which makes about 0.00156 in a straight line. A check that held
    // the distance between centres to 0.001 would refuse this edge.
    QTest::newRow("size and centre just off")
        << QList<PartSubshape>{SheetEdgesSessionEdge(1, "Line", 30, {0, 0, 0}),
                               SheetEdgesSessionEdge(4, "Line", 40.0005, {10.0009, 19.9991, 5.0009})}
        << 4;
    // In binary, 40.001 - 40 is not exactly 0.001, so this row is sensitive to any change in how
    // the limit is compared.
    QTest::newRow("a thousandth off counts") << QList<PartSubshape>{SheetEdgesSessionEdge(2, "Line", 40.001, at)} << 2;
    QTest::newRow("one axis 0.002 off")
        << QList<PartSubshape>{SheetEdgesSessionEdge(2, "Line", 40, {10, 20.002, 5})} << -1;
    QTest::newRow("size 0.002 off") << QList<PartSubshape>{SheetEdgesSessionEdge(2, "Line", 40.002, at)} << -1;
    QTest::newRow("geometry compared with case")
        << QList<PartSubshape>{SheetEdgesSessionEdge(2, "line", 40, at)} << -1;
    QTest::newRow("a face never matches")
        << QList<PartSubshape>{SheetEdgesSessionEdge(2, "Line", 40, at, "face")} << -1;
    // With several equal candidates the answer is -1, not the first index, so no edge is picked by
    // chance.
    QTest::newRow("two matches are ambiguous")
        << QList<PartSubshape>{SheetEdgesSessionEdge(2, "Line", 40, at), SheetEdgesSessionEdge(7, "Line", 40, at),
                               SheetEdgesSessionEdge(9, "Line", 40, at)}
        << -1;
    QTest::newRow("no subshapes") << QList<PartSubshape>{} << -1;
  }
  void FindsTheSameEdgeInTheSession() {
    QFETCH(QList<PartSubshape>, session);
    QFETCH(int, index);
    SheetEdge edge;
    edge.token = "edge:listed";  // tokens and radii are not compared
    edge.geometry = "Line";
    edge.sizeMm = 40;
    edge.hasRadius = true;
    edge.radiusMm = 3;
    edge.centreMm = {10, 20, 5};
    QCOMPARE(SheetEdgeInSession(edge, session), index);
  }

  // The record beside the part is named by its complete base name; whatever lies there
  // that is not a regular JSON file under the cap gives no call-outs, and at once.
  void ReadsTheHoleCalloutsBeside() {
    QTemporaryDir folder;
    const QString part = folder.filePath("bracket.part.json");
    QCOMPARE(HoleCalloutsBeside(part), QStringList());
    // This name comes from cutting at the first dot, "bracket", while the complete base name is
    // "bracket.part"; its M5 must therefore not appear.
    SheetEdgesWrite(folder.filePath("bracket.cadbuild.json"), R"({"holes": [{"callout": "M5"}]})");
    QCOMPARE(HoleCalloutsBeside(part), QStringList());
    const QString record = folder.filePath("bracket.part.cadbuild.json");
    // Call-outs keep the order in which they first appear and repeats are dropped, with case
    // telling them apart: M8 and m8 both stay. The empty text, the number 8, the empty object and
    // the bare "M4" are skipped without spoiling the rest.
    SheetEdgesWrite(record, R"({"holes": [{"callout": "M8"}, {"callout": ""}, {"callout": "M8"},
                                          {"callout": "M6 x 1"}, {"callout": 8}, {}, "M4", {"callout": "m8"}]})");
    QCOMPARE(HoleCalloutsBeside(part), (QStringList{"M8", "M6 x 1", "m8"}));
    SheetEdgesWrite(record, R"({"name": "bracket"})");
    QCOMPARE(HoleCalloutsBeside(part), QStringList());
    // The closing brackets are missing, so the record does not parse and even the complete M8
    // entry is not used.
    SheetEdgesWrite(record, R"({"holes": [{"callout": "M8"})");
    QCOMPARE(HoleCalloutsBeside(part), QStringList());

    QVERIFY(QFile::remove(record));
    QVERIFY(QDir(folder.path()).mkdir("bracket.part.cadbuild.json"));
    QCOMPARE(HoleCalloutsBeside(part), QStringList());
    QVERIFY(QDir(folder.path()).rmdir("bracket.part.cadbuild.json"));
    // A FIFO nobody writes to would block a plain open for ever.
    QCOMPARE(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
    QCOMPARE(HoleCalloutsBeside(part), QStringList());
    // The FIFO has to go before the next open: opening it for writing with no reader would block
    // the test itself.
    QVERIFY(QFile::remove(record));
    // Sparse: one byte past the cap costs no disc.
    QFile huge(record);
    QVERIFY(huge.open(QIODevice::WriteOnly));
    QVERIFY(huge.resize(Sidecar::kMaxBytes + 1));
    huge.close();
    QCOMPARE(HoleCalloutsBeside(part), QStringList());
  }

  void WritesTheTolerance_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fit");
    QTest::addColumn<int>("shownAs");
    QTest::addColumn<QJsonObject>("tolerance");
    // The fit text is ignored unless the kind is 4, so "H7" leaves no trace in this row or the
    // next.
    QTest::newRow("none") << 0 << "H7" << 0 << QJsonObject();
    QTest::newRow("plus or minus") << 1 << "H7" << 0 << QJsonObject{{"plusMinusMm", 0.1}};
    QTest::newRow("deviations")
        << 2 << "" << 0 << QJsonObject{{"upperMm", 0.05}, {"lowerMm", -0.05}, {"as", "deviation"}};
    QTest::newRow("limits") << 3 << "" << 0 << QJsonObject{{"upperMm", 0.05}, {"lowerMm", -0.05}, {"as", "limits"}};
    QTest::newRow("fit trimmed, shown as held to both")
        << 4 << "  H7/g6 \t" << 5 << QJsonObject{{"fit", "H7/g6"}, {"as", "both"}};
    // The last argument is held to 0 to 2 for a fit: -1 becomes 0, "designation", 1 is "limits",
    // and 5 above becomes 2, "both". For kinds 2 and 3 the kind itself settles the "as" value.
    QTest::newRow("fit shown below 0 as designation") << 4 << "H7" << -1 << QJsonObject{{"fit", "H7"}, {"as", "designation"}};
    QTest::newRow("fit shown as limits") << 4 << "H7" << 1 << QJsonObject{{"fit", "H7"}, {"as", "limits"}};
    QTest::newRow("a blank fit") << 4 << "   " << 0 << QJsonObject();
    QTest::newRow("an unknown kind") << 7 << "H7" << 0 << QJsonObject();
    QTest::newRow("a negative kind") << -1 << "H7" << 0 << QJsonObject();
  }
  void WritesTheTolerance() {
    QFETCH(int, kind);
    QFETCH(QString, fit);
    QFETCH(int, shownAs);
    QFETCH(QJsonObject, tolerance);
    // The three figures are the same for every row, so the kind alone decides which of them reach
    // the object.
    QCOMPARE(ToleranceFrom(kind, 0.1, 0.05, -0.05, fit, shownAs), tolerance);
  }

  // The values are written as given: the upper one need not lie above the lower one.
  void WritesDeviationsAsGiven() {
    // The 9 is the plus-or-minus figure, which kind 2 leaves out.
    QCOMPARE(ToleranceFrom(2, 9, -0.2, 0.3, QString(), 0),
             (QJsonObject{{"upperMm", -0.2}, {"lowerMm", 0.3}, {"as", "deviation"}}));
  }

  // The stand-in lists a box's edges as its part session names the same box: each
  // listed edge is found once, in the session's own order; the round rims it adds on
  // demand are no edge of the session's box.
  void FindsEveryListedEdgeOfABoxInItsSession() {
    EngineTestSupport::Env env{{"KESK_STANDIN_FACES_CURVED", "1"}};
    QTemporaryDir folder;
    // These sizes must agree with the spec loaded into the session further down, because matching
    // goes by size and centre.
    SheetEdgesWrite(folder.filePath("box.step"), SheetEdgesBoxStep(40, 30, 20));
    QObject owner;
    bool came = false;
    EngineReply faces;
    Engine::RunJsonAsyncIn(&owner, folder.path(), {"cad", "faces", "--of", "box.step"},
                           [&](const EngineReply& reply) {
                             // The reply is stored before the flag is raised, as the wait below
                             // ends once it sees the flag.
                             faces = reply;
                             came = true;
                           },
                           60000);
    QTRY_VERIFY(came);
    QVERIFY2(faces.ran && faces.exitCode == 0, qPrintable(faces.sentence()));
    const QList<SheetEdge> edges = SheetEdgesFrom(faces.json.object());
    // Twelve edges of the box plus the two round rims.
    QCOMPARE(edges.size(), 14);

    Engine::SetProjectRoot(folder.path());
    EngineSession* session = Engine::OpenSession(&owner, EngineTestSupport::kPart);
    const QJsonObject spec{{"name", "box"}, {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{40, 30, 20}}}}};
    // The part has to be loaded before its subshapes are asked for, so the test waits for this
    // answer first.
    QVERIFY(EngineTestSupport::AskAndWait(session, {{"op", "part.load"}, {"spec", spec}}).done);
    const EngineSession::Answer answer = EngineTestSupport::AskAndWait(session, {{"op", "part.subshapes"}});
    // The root is cleared before the answer is checked, so a refused listing does not leave it
    // pointing at a temporary folder.
    Engine::SetProjectRoot(QString());
    QVERIFY2(answer.done, qPrintable(answer.reason));
    QList<PartSubshape> subshapes;
    QVERIFY(ReadPartSubshapes(answer.answer.value("listed").toArray(), subshapes));
    QList<int> found;
    for (const SheetEdge& edge : edges) found << SheetEdgeInSession(edge, subshapes);
    // The position in this list is the listing's order and the value is the session's index; the
    // two rims come last and find nothing.
    QCOMPARE(found, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -1}));
    // The kernel's box lists an upright edge first.
    QCOMPARE(SheetEdgeSaid(edges.first()), QString("Edge1  Line 20 mm"));
    QCOMPARE(SheetEdgeSaid(edges.last()), QString("Edge14  Circle r4 mm"));
  }
};

KESK_TEST(SheetEdgesTest)
#include "SheetEdgesTest.moc"
