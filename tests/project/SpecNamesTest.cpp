/*
 * Checks the short names given to the nodes of a solid spec, such as "Cylinder r5 h20", and the
 * helpers that format their numbers, faces and units. A row name joins a title taken from kind
 * with figures picked from the other keys; SolidFigures gives the figures alone. Row names keep
 * the units of the spec, while Volume and Millimetres follow the shared unit setting, so cleanup
 * restores that setting after each test.
 */
#include "KeskTest.h"

#include "common/Figures.h"
#include "project/SpecNames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Text that does not parse yields an empty object, so a typo in a row shows up as a wrong name and
// not as a parse error.
QJsonObject Node(const char* json) {
  return QJsonDocument::fromJson(json).object();
}

}  // namespace

class SpecNamesTest : public QObject {
  Q_OBJECT

 private slots:
  // WritesFacesAndFigures switches to metres; without this reset the change would outlive it, even
  // if one of its checks failed.
  void cleanup() { Figures::Now() = Figures::Setting(); }

  void NamesNodes_data() {
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QString>("name");
    QTest::newRow("cylinder") << QByteArray(R"({"kind": "cylinder", "radiusMm": 5, "heightMm": 20})")
                              << QStringLiteral("Cylinder r5 h20");
    QTest::newRow("cone") << QByteArray(R"({"kind": "cone", "radius1Mm": 5, "radius2Mm": 2, "heightMm": 10})")
                          << QStringLiteral("Cone r5 r2 h10");
    // With fillet the second radius reads as a range, "r2 to r4", whereas the cone lists its two
    // radii side by side. The edges add nothing.
    QTest::newRow("fillet") << QByteArray(
                                   R"({"kind": "fillet", "radiusMm": 2, "radius2Mm": 4, "edges": [1]})")
                            << QStringLiteral("Fillet r2 to r4");
    QTest::newRow("pad") << QByteArray(R"({"kind": "pad", "heightMm": 10, "sketch": {"plane": "XY"}})")
                         << QStringLiteral("Extrude h10");
    // Case does not matter for pad, pocket and xor, in contrast to the Moveface row further down.
    QTest::newRow("PAD") << QByteArray(R"({"kind": "PAD", "heightMm": 10})") << QStringLiteral("Extrude h10");
    QTest::newRow("pocket") << QByteArray(R"({"kind": "Pocket", "depthMm": 3})")
                            << QStringLiteral("Extruded Cut x 3");
    QTest::newRow("xor") << QByteArray(R"({"kind": "xOr"})") << QStringLiteral("XOR");
    // The radius of 2 is dropped here, as the size already takes the room.
    QTest::newRow("box fills the name")
        << QByteArray(R"({"kind": "box", "sizeMm": [10, 20, 5], "radiusMm": 2})")
        << QStringLiteral("Box 10 x 20 x 5");
    QTest::newRow("pattern") << QByteArray(R"({"kind": "pattern", "count": 6, "stepMm": [0, 20, 0]})")
                             << QStringLiteral("Pattern 6 x 20 mm");
    // An axis along z is named by its letter whichever way it points, so -1 reads like 1. A
    // slanted axis is written out as numbers.
    QTest::newRow("axis z") << QByteArray(R"({"kind": "revolve", "axis": [0, 0, -1], "angleDeg": 90})")
                            << QStringLiteral("Revolve about z 90\u00B0");
    QTest::newRow("axis slanted") << QByteArray(R"({"kind": "revolve", "axis": [0.6, 0.8, 0]})")
                                  << QStringLiteral("Revolve about 0.6,0.8,0");
    QTest::newRow("push pull")
        << QByteArray(R"({"kind": "offsetface", "distanceMm": -1.5, "faces": ["face:12", "body:Face3"]})")
        << QStringLiteral("Push/Pull -1.5 mm (Face 12, Face 3)");
    // An absent distance reads as 0, and with no faces the brackets are left out.
    QTest::newRow("push pull bare") << QByteArray(R"({"kind": "offsetface"})")
                                    << QStringLiteral("Push/Pull 0 mm");
    // A face that is not a string becomes an empty entry but keeps its place, which is why the
    // list ends in a comma and a space.
    QTest::newRow("delete face") << QByteArray(R"({"kind": "deleteface", "faces": ["Face3", 7]})")
                                 << QStringLiteral("Delete Face (Face 3, )");
    QTest::newRow("delete no face") << QByteArray(R"({"kind": "deleteface"})")
                                    << QStringLiteral("Delete Face");
    // The move is shown as a length: the square root of 9 + 16 + 0 is 5.
    QTest::newRow("move face") << QByteArray(R"({"kind": "moveface", "moveMm": [3, 4, 0], "faces": []})")
                               << QStringLiteral("Move Face 5 mm");
    QTest::newRow("turn face") << QByteArray(
                                      R"({"kind": "moveface", "turnDeg": 12.5, "faces": ["a:b:Face2"]})")
                               << QStringLiteral("Move Face 12.5\u00B0 (Face 2)");
    // The capital letter keeps this from matching moveface, so it gets the general treatment: the
    // kind as title, then the key's label and the raw triple.
    QTest::newRow("Moveface is a noun") << QByteArray(R"({"kind": "Moveface", "moveMm": [3, 4, 0]})")
                                        << QStringLiteral("Moveface Move, mm 3,4,0");
    // Nested objects are children with names of their own, so they add no figures here.
    QTest::newRow("only children")
        << QByteArray(R"({"kind": "union", "a": {"kind": "box"}, "b": {"kind": "sphere"}})")
        << QStringLiteral("Union");
    QTest::newRow("third") << QByteArray(R"({"kind": "shell", "thicknessMm": 0.333333333})")
                           << QStringLiteral("Shell t0.3333");
    QTest::newRow("near two") << QByteArray(R"({"kind": "shell", "thicknessMm": 2.00004})")
                              << QStringLiteral("Shell t2");
    QTest::newRow("label of another key") << QByteArray(R"({"kind": "hole", "toleranceMm": 0.1})")
                                          << QStringLiteral("Hole Additional tolerance, mm 0.1");
    // The figures do not follow the order of the text: grow comes before taper. The true flag is
    // left out.
    QTest::newRow("taper and grow") << QByteArray(
                                           R"({"kind": "draft", "taperDeg": 3, "growMm": 1, "keep": true})")
                                    << QStringLiteral("Draft grow 1 taper 3\u00B0");
    // The counterbore shows as a word, without its 9 mm.
    QTest::newRow("thread fit")
        << QByteArray(R"({"kind": "hole", "thread": "M6", "fit": "tap", "counterboreMm": 9})")
        << QStringLiteral("Hole M6 tap counterbored");
    QTest::newRow("loft")
        << QByteArray(R"({"kind": "loft", "sectionsMm": [[1], [2], [3]], "offsetFrom": "centroid"})")
        << QStringLiteral("Loft 3 sections from centroid");
    // The count is text and not a number, and the flag is false, so both are skipped; plain text
    // under another key appears after its label.
    QTest::newRow("text number false")
        << QByteArray(R"({"kind": "x", "count": "6", "flag": false, "note": "hi"})")
        << QStringLiteral("X Note hi");
  }
  void NamesNodes() {
    QFETCH(QByteArray, node);
    QFETCH(QString, name);
    QCOMPARE(SolidRowName(Node(node)), name);
  }

  void ShortensOnlyLongFigures() {
    // Thickness is dropped to keep the result short, and pitch comes before height although the
    // text has them the other way round.
    QCOMPARE(
        SolidFigures(Node(
            R"({"kind": "torus", "outerRadiusMm": 9, "innerRadiusMm": 2, "heightMm": 1, "pitchMm": 4, "thicknessMm": 3})")),
        QStringLiteral("r9 r2 p4 h1"));
    // One figure, however long, is never shortened.
    QCOMPARE(SolidFigures(Node(R"({"kind": "spline", "factors": [1, 2, 3, 4, 5]})")),
             QStringLiteral("1 x 2 x 3 x 4 x 5"));
    // A node with nothing but a kind gives an empty string, so a row name is then the title alone.
    QCOMPARE(SolidFigures(Node(R"({"kind": "box"})")), QString());
  }

  void WritesShortNumbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 10.0 << "10";
    QTest::newRow("half") << 2.5 << "2.5";
    // Four decimals at most, with halves rounded away from zero and trailing zeros removed:
    // 123456.78901 rounds to 123456.7890 and is written 123456.789.
    QTest::newRow("rounds half away") << 0.12345 << "0.1235";
    QTest::newRow("negative half away") << -0.00005 << "-0.0001";
    QTest::newRow("third") << 1.0 / 3 << "0.3333";
    // Rounds to zero at four decimals, where the sign has to go as well or the text would read
    // "-0".
    QTest::newRow("no minus zero") << -0.00001 << "0";
    QTest::newRow("large") << 123456.78901 << "123456.789";
  }
  void WritesShortNumbers() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Short(value), text);
  }

  void WritesFacesAndFigures() {
    QCOMPARE(FaceShort("face:12"), QStringLiteral("Face 12"));
    QCOMPARE(FaceShort("Face3"), QStringLiteral("Face 3"));
    QCOMPARE(FaceShort("body:Face3"), QStringLiteral("Face 3"));
    // With a capital F the prefix is not the "face:" form, so just the text after the colon
    // remains.
    QCOMPARE(FaceShort("Face:12"), QStringLiteral("12"));
    QCOMPARE(Solids(1), QStringLiteral("1 solid"));
    QCOMPARE(Solids(0), QStringLiteral("0 solids"));
    QCOMPARE(Solids(3), QStringLiteral("3 solids"));
    // The flag tells whether there is a value at all: false gives a dash, so a real zero is not
    // confused with no answer.
    QCOMPARE(Millimetres({0, 0, 0}, false), QStringLiteral("-"));
    QCOMPARE(Millimetres({0, 1.5, -2}, true), QStringLiteral("0.00, 1.50, -2.00 mm"));
    QCOMPARE(Volume(1200), QStringLiteral("1200 mm³"));
    // An element that is not a number counts as 0 and keeps its place, while a value that is not
    // an array gives an empty string.
    QCOMPARE(Triple(QJsonArray{1, "x", 2.5}, "/"), QStringLiteral("1/0/2.5"));
    QCOMPARE(Triple(QJsonValue(4), "/"), QString());
    QCOMPARE(FigureOf("stepMm", QJsonValue("x"), {}), QStringLiteral("0 mm"));
    QCOMPARE(FigureOf("radiusMm", QJsonValue("5"), {}), QString());
    // From here on the setting is metres. A cubic millimetre is 1e-9 m³, so 1200 of them make
    // 0.0000012 m³, and 1000 mm becomes 1 m with five decimals in place of two.
    Figures::Now().system = Figures::System::Metres;
    // Converted, a volume reads as the record pages read one: four figures, written plainly.
    QCOMPARE(Volume(1200), QStringLiteral("0.0000012 m³"));
    QCOMPARE(Millimetres({1000, 0, 0}, true), QStringLiteral("1.00000, 0.00000, 0.00000 m"));
    // Names keep the spec's own units, whatever the person prefers.
    QCOMPARE(SolidRowName(Node(R"({"kind": "cylinder", "radiusMm": 5})")), QStringLiteral("Cylinder r5"));
  }
};

KESK_TEST(SpecNamesTest)
#include "SpecNamesTest.moc"
