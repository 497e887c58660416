#include "KeskTest.h"
#include "RecordTestKit.h"

#include "common/Figures.h"
#include "records/CadDraftRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

QJsonObject CadDraftPlate() {
  return RecordTestKit::Fixture(QStringLiteral("plate.caddraft.json"));
}

CadDraftRecord ReadCadDraft(const QJsonObject& json) {
  CadDraftRecord record;
  QString reason;
  if (!ReadCadDraftRecord(json, record, reason)) qFatal("refused: %s", qPrintable(reason));
  return record;
}

const QString kCadDraftMissing = QStringLiteral("the layout record is missing %1, which every record caddraft writes carries");
const QString kNoShape =
    QStringLiteral("the layout record carries no shape, and a layout with nothing laid out in it measures nothing");
const QString kCadDraftNoDrawing = QStringLiteral(
    "the layout record names no drawing on disk, so there is nothing here the figures below were written alongside");

const QString kLayout = QStringLiteral(
    "layout\tlength and area\tshapes[].lengthMm, shapes[].areaMm2\nthis record has no thickness, volume, mass or "
    "material field, so no volumeMm3 and no material");
const QString kAreas =
    QStringLiteral("areas\t%1 null\tshapes[].areaMm2\nthat many shapes do not close. Their area is null, not zero");
const QString kDrawing = QStringLiteral(
    "drawing\tdiscretised\toutlineDeflectionMm\nthe drawing's outlines are discretised at that deflection. The "
    "figures here come from the geometry before that");
const QString kCadDraftDigests = QStringLiteral(
    "digests\tas recorded\tsvg.sha256, dxf.sha256\nthese are the digests the run recorded. An SVG and a DXF may have "
    "changed since");
const QString kUnasked = QStringLiteral(
    "dimensions\t%1 unasked\tdimensions[].expectMm\nthat many had no asked figure. Their asked cell is null, not "
    "zero");

}  // namespace

class CadDraftRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Figures::Now() = Figures::Setting(); }

  void ReadsTheFixture() {
    const CadDraftRecord r = ReadCadDraft(CadDraftPlate());
    QVERIFY(r.read);
    QCOMPARE(r.plane, QStringLiteral("XY"));
    QCOMPARE(r.svgPath, QStringLiteral("plate.svg"));
    QCOMPARE(r.dxfSha256, QStringLiteral("bb"));
    QCOMPARE(r.shapes.size(), 2);
    QVERIFY(r.shapes.at(0).closed && r.shapes.at(0).hasArea);
    QCOMPARE(r.shapes.at(0).edges, 4);
    QCOMPARE(r.shapes.at(0).toMm, (std::array<double, 3>{100, 50, 0}));
    QVERIFY(!r.shapes.at(1).hasArea);
    QCOMPARE(r.shapes.at(1).areaMm2, 0.0);
    QCOMPARE(r.dimensions.size(), 2);
    QVERIFY(r.dimensions.at(0).hasExpect && !r.dimensions.at(1).hasExpect);
    QCOMPARE(r.dimensions.at(1).measuredMm, 40.0);
    QCOMPARE(r.notes, 2);
    QCOMPARE(r.totalShapes, 2);
    QCOMPARE(r.totalClosed, 1);
    QCOMPARE(r.totalLengthMm, 340.0);
    QCOMPARE(r.totalAreaMm2, 5000.0);
    QVERIFY(r.hasExtents);
    QCOMPARE(r.extentsMm, (std::array<double, 2>{100, 50}));
    QCOMPARE(r.outlineDeflectionMm, 0.01);
    QCOMPARE(r.dxfHolds, QStringLiteral("the outlines and the dimensions, no notes"));
    QVERIFY(r.unshown.isEmpty() && r.innerUnshown.isEmpty());
  }

  void Refuses_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QJsonObject()
                           << kCadDraftMissing.arg(
                                  "name, engine, plane, svg, dxf, shapes, dimensions, notes, totals, extentsMm, "
                                  "outlineDeflectionMm, dxfHolds, askedFor, mismatches");
    QTest::newRow("notes and totals") << Without(Without(CadDraftPlate(), "totals"), "notes") << kCadDraftMissing.arg("notes, totals");
    QTest::newRow("no shape before no drawing")
        << With(With(CadDraftPlate(), "shapes", QJsonArray()), "svg", QJsonObject()) << kNoShape;
    QTest::newRow("shapes not an array") << With(CadDraftPlate(), "shapes", QJsonObject{{"name", "a"}}) << kNoShape;
    QTest::newRow("no svg path") << With(CadDraftPlate(), "svg.path", "") << kCadDraftNoDrawing;
    QTest::newRow("no dxf path") << Without(CadDraftPlate(), "dxf.path") << kCadDraftNoDrawing;
    QTest::newRow("dxf not an object") << With(CadDraftPlate(), "dxf", "plate.dxf") << kCadDraftNoDrawing;
  }

  void Refuses() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, reason);
    CadDraftRecord record = ReadCadDraft(CadDraftPlate());
    QString why;
    QVERIFY(!ReadCadDraftRecord(json, record, why));
    QCOMPARE(why, reason);
    QVERIFY(!record.read);
    QVERIFY(record.shapes.isEmpty() && record.name.isEmpty() && record.svgPath.isEmpty());
    QCOMPARE(record.notes, 0);
  }

  void ReadsWrongTypesLeniently() {
    QJsonObject json = With(CadDraftPlate(), "notes", QJsonArray{1, 2});
    json = With(json, "dimensions", QJsonArray());
    json = With(json, "shapes[0].fromMm", QJsonArray{1, 2});
    json = With(json, "shapes[0].edges", 2.5);
    json = With(json, "shapes[0].closed", "true");
    json = With(json, "shapes[1]", "slot");
    json = With(json, "totals", 3);
    const CadDraftRecord r = ReadCadDraft(json);
    QCOMPARE(r.notes, 0);
    QVERIFY(r.dimensions.isEmpty());
    QVERIFY(!r.shapes.at(0).hasFrom);
    QCOMPARE(r.shapes.at(0).fromMm, (std::array<double, 3>{0, 0, 0}));
    QCOMPARE(r.shapes.at(0).edges, 0);
    QVERIFY(!r.shapes.at(0).closed);
    QCOMPARE(r.shapes.size(), 2);
    QVERIFY(r.shapes.at(1).name.isEmpty() && !r.shapes.at(1).hasArea);
    QCOMPARE(r.totalShapes, 0);
  }

  void Extents_data() {
    QTest::addColumn<QJsonValue>("extents");
    QTest::addColumn<bool>("has");
    QTest::addColumn<QString>("text");
    QTest::newRow("two") << QJsonValue(QJsonArray{100, 50}) << true << "100 by 50 mm";
    QTest::newRow("three reads two") << QJsonValue(QJsonArray{100, 50, 7}) << true << "100 by 50 mm";
    QTest::newRow("two texts read zeros") << QJsonValue(QJsonArray{"a", "b"}) << true << "0 by 0 mm";
    QTest::newRow("one") << QJsonValue(QJsonArray{100}) << false << "-";
    QTest::newRow("null") << QJsonValue() << false << "-";
  }

  void Extents() {
    QFETCH(QJsonValue, extents);
    QFETCH(bool, has);
    QFETCH(QString, text);
    const CadDraftRecord r = ReadCadDraft(With(CadDraftPlate(), "extentsMm", extents));
    QCOMPARE(r.hasExtents, has);
    QCOMPARE(DraftExtentsText(r), text);
  }

  void NamesMembersNotDrawn() {
    QJsonObject json = With(CadDraftPlate(), "zeta", 1);
    json = With(json, "Alpha", 1);
    json = With(json, "svg.bytes", 1);
    json = With(json, "totals.open", 1);
    json = With(json, "shapes[0].layer", "a");
    json = With(json, "shapes[1].layer", "b");
    json = With(json, "shapes[1].Colour", "b");
    json = With(json, "dimensions[1].note", "c");
    const CadDraftRecord r = ReadCadDraft(json);
    QCOMPARE(r.unshown, (QStringList{"Alpha", "zeta"}));
    QCOMPARE(r.innerUnshown,
             (QStringList{"dimensions[].note", "shapes[].Colour", "shapes[].layer", "svg.bytes", "totals.open"}));
  }

  void Qualifications_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("fixture") << CadDraftPlate() << QStringList{kLayout, kAreas.arg(1), kDrawing, kCadDraftDigests, kUnasked.arg(1)};
    QJsonObject bare = With(CadDraftPlate(), "shapes[1].areaMm2", 0);
    bare = With(bare, "outlineDeflectionMm", 0);
    bare = With(bare, "svg.sha256", QJsonValue());
    bare = With(bare, "dimensions[1].expectMm", 40);
    QTest::newRow("area 0 is an area") << bare << QStringList{kLayout};
    QTest::newRow("negative deflection") << With(bare, "outlineDeflectionMm", -1) << QStringList{kLayout};
    QJsonObject counted = With(CadDraftPlate(), "shapes[0].areaMm2", "5000");
    counted = With(counted, "dimensions[0].expectMm", QJsonValue());
    QTest::newRow("two of each") << counted
                                 << QStringList{kLayout, kAreas.arg(2), kDrawing, kCadDraftDigests, kUnasked.arg(2)};
  }

  void Qualifications() {
    QFETCH(QJsonObject, json);
    QFETCH(QStringList, lines);
    QCOMPARE(CadDraftQualifications(ReadCadDraft(json)), lines);
  }

  void Cells() {
    const CadDraftRecord r = ReadCadDraft(CadDraftPlate());
    QCOMPARE(DraftLengthText(r.shapes.at(0)), QStringLiteral("300 mm"));
    QCOMPARE(DraftAreaText(r.shapes.at(0)), QStringLiteral("5000 mm²"));
    QCOMPARE(DraftAreaText(r.shapes.at(1)), QStringLiteral("-"));
    QCOMPARE(DraftMeasuredText(r.dimensions.at(1)), QStringLiteral("40 mm"));
    QCOMPARE(DraftAskedText(r.dimensions.at(0)), QStringLiteral("100 mm"));
    QCOMPARE(DraftAskedText(r.dimensions.at(1)), QStringLiteral("-"));
    QCOMPARE(DraftDimensionOfText(r.dimensions.at(0)), QStringLiteral("length of outline edge 1"));
    CadDraftDimension d = r.dimensions.at(0);
    d.kind = QStringLiteral("Length");
    QCOMPARE(DraftDimensionOfText(d), QStringLiteral("Length of outline"));
    d.kind = QStringLiteral("diameter");
    d.of = QStringLiteral("%1 hole");
    QCOMPARE(DraftDimensionOfText(d), QStringLiteral("diameter of %1 hole"));
  }

  void CellsInOtherSystems_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("extents");
    QTest::newRow("m") << int(Figures::System::Metres) << -1 << "0.3 m" << "0.005 m²" << "0.1 by 0.05 m";
    QTest::newRow("in") << int(Figures::System::Inches) << -1 << "11.81 in" << "7.750 in²"
                        << "3.937 by 1.969 in";
    QTest::newRow("in, 1 place") << int(Figures::System::Inches) << 1 << "11.8 in" << "7.8 in²" << "3.9 by 2 in";
  }

  void CellsInOtherSystems() {
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(QString, length);
    QFETCH(QString, area);
    QFETCH(QString, extents);
    Figures::Now() = Figures::Setting{Figures::System(system), decimals};
    const CadDraftRecord r = ReadCadDraft(CadDraftPlate());
    QCOMPARE(DraftLengthText(r.shapes.at(0)), length);
    QCOMPARE(DraftAreaText(r.shapes.at(0)), area);
    QCOMPARE(DraftExtentsText(r), extents);
  }
};

KESK_TEST(CadDraftRecordTest)
#include "CadDraftRecordTest.moc"
