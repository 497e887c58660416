/*
 * Feeds measurement records, built from one JSON fixture, to a sheet widget and checks the text,
 * tooltips and ink it shows. Each record goes through the reader, then `Show`, and `WhatItSays`
 * gives the page back as plain lines that are compared with literal strings. Variants are made by
 * replacing single keys in the fixture's JSON before it is read. The unit system is shared global
 * state, so it is reset before every test. The refusal case skips the reader and hands its text
 * straight to the page.
 */
#include "KeskTest.h"
#include "SheetsTestKit.h"

#include "../records/RecordTestKit.h"
#include "common/Figures.h"
#include "records/MeasureRecord.h"
#include "sheets/MeasureSheet.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

using RecordTestKit::With;

namespace {

// Returned by value, so a test can alter its own object without changing what the next call gives.
QJsonObject Gap() {
  return RecordTestKit::Fixture(QStringLiteral("bracket.ruzezidora.json"));
}

// A refused record ends the whole run through `qFatal`, so the callers need no check and a
// half-read record never reaches a page.
RuzEzidoraRecord ReadMeasure(const QJsonObject& json) {
  RuzEzidoraRecord record;
  QString why;
  if (!ReadRuzEzidoraRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

// The lines of the block under the heading, up to the next heading.
QStringList Block(const QString& said, const QString& heading, int count) {
  // The heading must equal a whole line, and the first such line wins. `count` alone ends the
  // slice. A missing heading gives an empty list, which then fails the comparison with the
  // expected rows.
  const QStringList lines = said.split('\n');
  const qsizetype at = lines.indexOf(heading);
  return at < 0 ? QStringList{} : lines.mid(at + 1, count);
}

}  // namespace

class MeasureSheetTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this before each test and each data row, so the inches chosen in one row do not
  // carry over into the next.
  void init() { Figures::Now() = Figures::Setting(); }

  void SaysTheWholeRecordInOrder() {
    MeasureSheet page(nullptr);
    page.Show(ReadMeasure(Gap()));
    // The full page is compared, so an added, dropped or moved row fails here. A heading stands
    // alone on its line; a row is its label, two spaces and its value. The plane's missing radius
    // still takes a row, shown as a dash.
    const QStringList expected{
        "Measurement",
        "name  bracket-hole-gap",
        "distance  12.5 mm",
        "method  exact",
        "engine  ruzezidora 0.4: BRepExtrema_DistShapeShape on the two faces",
        "part  parts/bracket.step",
        "part sha256  ab12",
        "recorded  2026-12-01T10:00:00Z",
        "relocated  no",
        "This window adds",
        "digest  as recorded  part sha256",
        "token  geometry and place  name it again with",
        "distance  shortest  perpendicular",
        "Method",
        "mismatches  No problems",
        "asked for  the gap between the web and the hole",
        "cautions  the faces do not overlap across the gap",
        "Face3 plane",
        "kind  face",
        "area  400 mm²",
        "centre of mass  0, 0, 5 mm",
        "normal  0, 0, 1",
        "radius  -",
        "name it again with  face:p0",
        "index when taken  3",
        "Face7 cylinder",
        "kind  face",
        "area  120.5 mm²",
        "centre of mass  10, 0, 5 mm",
        "axis  0, 0, 1",
        "radius  4 mm",
        "name it again with  face:c4",
        "index when taken  7",
        "Between",
        "nearest points  0, 0, 5 mm to 12.5, 0, 5 mm",
        "perpendicular  -",
        "Not shown on this page",
        "Not Shown  nothing",
    };
    QCOMPARE(page.WhatItSays().split('\n'), expected);
    QCOMPARE(page.findChild<QWidget*>("MeasureMismatches")->toolTip(),
             QString("the figure the spec asked for is the one the kernel measured"));
    QCOMPARE(page.findChild<QWidget*>("MeasureToken_Face3")->toolTip(), MeasureSheet::WHY_TOKEN);
  }

  void SubshapeRowsFollowTheKind_data() {
    QTest::addColumn<QJsonObject>("subshape");
    QTest::addColumn<int>("system");
    QTest::addColumn<QStringList>("lines");

    // There is no `centreMm` here, so the centre of mass row is expected as a dash, not left out.
    const QJsonObject face{
        {"ref", "S"},       {"kind", "face"}, {"index", 2},   {"geometry", "plane"},
        {"sizeMm", 645.16}, {"token", "t"},   {"axisIs", ""}, {"axis", QJsonArray{0, 0, 1}}};
    // Area converts by the square of the inch: 645.16 / (25.4 × 25.4) = 1 in².
    QTest::newRow("face in inches") << face << 2 << QStringList{"kind  face",         "area  1 in²",
                                                                "centre of mass  -",  "direction  0, 0, 1",
                                                                "radius  -",          "name it again with  t",
                                                                "index when taken  2"};
    QJsonObject upper = face;
    // The kind is matched by case. "Face" does not count as "face", so the same `sizeMm` key is
    // shown as a length: 25.4 mm, or 1 in in the next row.
    upper["kind"] = "Face";
    upper["sizeMm"] = 25.4;
    QTest::newRow("Face is an edge here")
        << upper << 0 << QStringList{"kind  Face", "length  25.4 mm", "centre of mass  -"};
    QTest::newRow("edge in inches") << upper << 2
                                    << QStringList{"kind  Face", "length  1 in", "centre of mass  -"};
    // A vertex has no size row: coordinates follow the kind directly, and its `sizeMm` of 0 is not
    // printed there.
    QJsonObject vertex{{"ref", "S"},          {"kind", "vertex"}, {"index", 0},
                       {"geometry", "point"}, {"sizeMm", 0},      {"centreMm", QJsonArray{1, 2, 3}},
                       {"token", "v"}};
    QTest::newRow("vertex") << vertex << 0
                            << QStringList{"kind  vertex", "coordinates  1, 2, 3 mm", "direction  -",
                                           "radius  -"};
  }
  void SubshapeRowsFollowTheKind() {
    QFETCH(QJsonObject, subshape);
    QFETCH(int, system);
    QFETCH(QStringList, lines);
    // Set before the page is filled, because the record holds millimetres and the sheet shows them
    // in the current system.
    Figures::Now().system = static_cast<Figures::System>(system);
    MeasureSheet page(nullptr);
    page.Show(ReadMeasure(With(Gap(), "subshapes", QJsonArray{subshape})));
    const QString heading = QString("S %1").arg(subshape.value("geometry").toString());
    QCOMPARE(Block(page.WhatItSays(), heading, static_cast<int>(lines.size())), lines);
  }

  void AbsentPairsAndLists() {
    // The second point has only two coordinates. The reader still accepts the record, but the
    // whole pair becomes one dash, even though the first point is complete.
    QJsonObject json = With(Gap(), "nearestMm", QJsonArray{QJsonArray{0, 0, 5}, QJsonArray{1, 2}});
    json = With(json, "alongNormalMm", 3.5);
    json = With(json, "askedFor", QJsonArray{});
    json = With(json, "cautions", QJsonArray{});
    // Only the first mismatch carries the label; the others follow as bare lines. Their widgets
    // are numbered from one, so the third is `MeasureMismatch3`.
    json = With(json, "mismatches", QJsonArray{"m1", "m2", "m3"});
    json = With(json, "what", "");
    json = With(json, "relocated", true);
    MeasureSheet page(nullptr);
    page.Show(ReadMeasure(json));
    const QString said = page.WhatItSays();
    QVERIFY(said.contains("\nmeasured  12.5 mm\n"));
    QVERIFY(said.contains("Method\nmismatches  m1\nm2\nm3\nRequested  nothing\ncautions  none\n"));
    QVERIFY(said.contains("Between\nnearest points  -\nperpendicular  3.5 mm\n"));
    QCOMPARE(page.findChild<QWidget*>("MeasureMismatch3")->toolTip(), QString("Solver message."));
    QCOMPARE(
        page.findChild<QWidget*>("MeasureRelocated")->toolTip(),
        QString(
            "the shape was rebuilt under the asked name. The feature was found by scanning every subshape "
            "of its kind, not at its old index, and measured there"));
    // Index 1 is the row's value label, after its name label; an absent value is drawn in the dim
    // ink.
    QCOMPARE(page.findChild<QWidget*>("MeasureNearest")->findChildren<QLabel*>()[1]->styleSheet(),
             SheetRows::Ink(kInkDim));

    // The same page is filled a second time. Taking the last match below reads the newest row,
    // should any from the first filling still be children of the page.
    page.Show(ReadMeasure(With(With(Gap(), "askedFor", QJsonArray{}), "mismatches", QJsonArray{})));
    QCOMPARE(
        page.findChildren<QWidget*>("MeasureMismatches").last()->toolTip(),
        QString("the spec asked for no figure, so there was nothing for the kernel's own to disagree with"));
  }

  void SameRefTwiceAndUnshownSubshapeMembers() {
    QJsonArray subshapes = Gap().value("subshapes").toArray();
    QJsonObject second = subshapes[1].toObject();
    // Two subshapes now share a ref, and so their rows share object names. Both must be kept,
    // hence the two radius rows expected.
    second["ref"] = "Face3";
    second["colour"] = "red";
    QJsonObject first = subshapes[0].toObject();
    first["colour"] = "blue";
    MeasureSheet page(nullptr);
    page.resize(800, 600);
    page.Show(ReadMeasure(With(With(Gap(), "subshapes", QJsonArray{first, second}), "zone", 1)));
    QCOMPARE(page.findChildren<QWidget*>("MeasureRadius_Face3").size(), 2);
    // An unknown member found in both subshapes is listed once, under `subshapes[]`, while a
    // top-level one goes by its bare key.
    QCOMPARE(page.findChild<QWidget*>("MeasureUnshown")->findChildren<QLabel*>()[1]->text(),
             QString("subshapes[].colour, zone"));

    page.show();
    // A widget can hold keyboard focus only in an active window, so the test waits for that before
    // asking for a row.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QString said;
    // `said` serves both outcomes: the row's explanation when it is found, or the reason for
    // failure when no row has that name.
    QVERIFY2(page.FocusControl("MeasureRadius_Face3", said), qPrintable(said));
    QCOMPARE(
        said,
        QString("A plane and a straight edge have no radius, so the record carries none; a dash here is a "
                "field the kernel wrote as null and not a radius of zero"));
    QVERIFY(!page.FocusControl("MeasureRadius_Face9", said));
    QCOMPARE(said, QString("there is no row called MeasureRadius_Face9 on the measurement sheet"));
  }

  void RefusalTakesTheFramesReason() {
    MeasureSheet page(nullptr);
    page.SayRefused("Opening measurement", "the measurement record names no subshape");
    QCOMPARE(page.WhatItSays(),
             QString("Opening measurement\nrefused  the measurement record names no subshape"));
    QCOMPARE(
        page.findChild<QWidget*>("MeasureRefused")->toolTip(),
        QString(
            "These results could not be read. names what it could not read; it is not an engine refusal"));
  }
};

// The class is declared in a .cpp file with `Q_OBJECT`, so the moc output has to be included below
// it for its meta-object code to be built.
KESK_TEST(MeasureSheetTest)
#include "MeasureSheetTest.moc"
