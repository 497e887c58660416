#include "KeskTest.h"
#include "RecordTestKit.h"

#include "common/Figures.h"
#include "records/CadSectionRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

QJsonObject Shaft() {
  return RecordTestKit::Fixture(QStringLiteral("shaft.cadsection.json"));
}

CadSectionRecord ReadCadSection(const QJsonObject& json) {
  CadSectionRecord record;
  QString reason;
  if (!ReadCadSectionRecord(json, record, reason)) qFatal("refused: %s", qPrintable(reason));
  return record;
}

const QString kCadSectionMissing = QStringLiteral("the section record is missing %1, which every record cadsection writes carries");
const QString kCadSectionNoDrawing = QStringLiteral(
    "the section record names no drawing on disk, and a cut this seam took always writes one beside the record");

const QString kBoundary = QStringLiteral(
    "the plane\ton a face of the solid\ton a face\nthe plane lies on a face, so the outline below is that face, "
    "not a cut through material; the seam records it because the two are indistinguishable in the picture");
const QString kDiscretised = QStringLiteral(
    "the drawing\tdiscretised\tdrawn to, loop 1\nan SVG has no B-spline, so the outline in "
    "it is the wires drawn to that deflection; the area, the perimeter and the loop count were read off the exact "
    "geometry before anything was discretised");
const QString kArea = QStringLiteral(
    "the area\tthe kernel's own\tarea, perimeter\nthe closed wires became one face, with a wire inside another "
    "read as a hole. Area and perimeter come from that face, not the drawing's points");
const QString kOpen = QStringLiteral(
    "the area\tthe outline did not close\tarea\nthe field is written as null because an open outline bounds no "
    "area, and this seam does not invent one; a nought there would be a cut of no material");
const QString kPlace = QStringLiteral(
    "the plane's place\ton the solid's own axis\tsits at\nthe plane's offset along its normal, and "
    "where the solid's box starts and ends on that normal. It shows the cut is inside the part");
const QString kCadSectionDigests = QStringLiteral(
    "the digests\tas recorded\tdrawing sha256, Part checksum\nboth are the ones the run recorded, so each may be of a file "
    "that has since changed; the row under the drawing says only whether a file of that name is beside the record "
    "now");

}  // namespace

class CadSectionRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Figures::Now() = Figures::Setting(); }

  void ReadsTheFixture() {
    const CadSectionRecord r = ReadCadSection(Shaft());
    QVERIFY(r.read);
    QCOMPARE(r.ofPath, QStringLiteral("shaft.step"));
    QCOMPARE(r.svgPath, QStringLiteral("shaft-mid.svg"));
    QVERIFY(r.hasAt && r.hasNormal && r.hasArea && r.hasExtents && r.hasCentroid && r.hasReach);
    QCOMPARE(r.normal, (std::array<double, 3>{0, 0, 1}));
    QCOMPARE(r.offsetMm, 50.0);
    QCOMPARE(r.loops.size(), 1);
    QCOMPARE(r.loops.at(0).outlinePoints, 64);
    QCOMPARE(r.reachMm, (std::array<double, 2>{0, 100}));
    QCOMPARE(r.solids, 1);
    QVERIFY(r.hasVolume && r.hasSize && r.hasCentre);
    QCOMPARE(r.measuredAreaMm2, 6911.5);
    QCOMPARE(r.relations.size(), 1);
    QCOMPARE(r.relations.at(0).kind, QStringLiteral("cut"));
    QVERIFY(r.unshown.isEmpty() && r.innerUnshown.isEmpty());
  }

  void Refuses_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QJsonObject()
                           << kCadSectionMissing.arg(
                                  "name, engine, of, svg, plane, loops, perimeterMm, reachMm, measured, mismatches");
    QTest::newRow("loops and reachMm in required order") << Without(Without(Shaft(), "reachMm"), "loops")
                                                         << kCadSectionMissing.arg("loops, reachMm");
    QTest::newRow("svg empty object") << With(Shaft(), "svg", QJsonObject()) << kCadSectionNoDrawing;
    QTest::newRow("svg path empty") << With(Shaft(), "svg.path", "") << kCadSectionNoDrawing;
    QTest::newRow("svg path a number") << With(Shaft(), "svg.path", 1) << kCadSectionNoDrawing;
  }

  void Refuses() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, reason);
    CadSectionRecord record = ReadCadSection(Shaft());
    QString why;
    QVERIFY(!ReadCadSectionRecord(json, record, why));
    QCOMPARE(why, reason);
    QVERIFY(!record.read && record.loops.isEmpty() && record.relations.isEmpty() && record.name.isEmpty());
  }

  void ReadsWrongTypesLeniently() {
    QJsonObject json = With(Shaft(), "reachMm", QJsonValue());
    json = With(json, "areaMm2", QJsonValue());
    json = With(json, "plane.atMm", QJsonArray{1, 2, 3, 4});
    json = With(json, "loops", QJsonArray{QJsonObject{{"outlinePoints", 12.5}}, QJsonObject{{"outlinePoints", "12"}}, 3});
    json = With(json, "measured.solids", 2);
    json = With(json, "measured.volumeMm3", QJsonValue());
    json = With(json, "onTheBoundary", "yes");
    const CadSectionRecord r = ReadCadSection(json);
    QVERIFY(!r.hasReach && !r.hasArea && !r.hasAt);
    QCOMPARE(r.atMm, (std::array<double, 3>{0, 0, 0}));
    QCOMPARE(r.loops.size(), 3);
    QCOMPARE(r.loops.at(0).outlinePoints, 0);
    QCOMPARE(r.loops.at(1).outlinePoints, 0);
    QVERIFY(!r.loops.at(2).closed);
    QCOMPARE(r.solids, 2);
    QVERIFY(!r.hasVolume);
    QVERIFY(!r.onTheBoundary);
  }

  void NamesMembersNotDrawn() {
    QJsonObject json = With(Shaft(), "zeta", 1);
    json = With(json, "Alpha", 1);
    json = With(json, "of.bytes", 1);
    json = With(json, "plane.up", 1);
    json = With(json, "measured.mass", 1);
    json = With(json, "loops", QJsonArray{QJsonObject{{"closed", true}, {"wire", 1}}, QJsonObject{{"wire", 2}}});
    json = With(json, "relations[0].note", "x");
    const CadSectionRecord r = ReadCadSection(json);
    QCOMPARE(r.unshown, (QStringList{"Alpha", "zeta"}));
    QCOMPARE(r.innerUnshown,
             (QStringList{"loops[].wire", "measured.mass", "of.bytes", "plane.up", "relations[].note"}));
  }

  void Qualifications_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("fixture") << Shaft() << QStringList{kDiscretised, kArea, kPlace, kCadSectionDigests};
    QJsonObject all = With(Shaft(), "onTheBoundary", true);
    QTest::newRow("on the boundary") << all << QStringList{kBoundary, kDiscretised, kArea, kPlace, kCadSectionDigests};
    QJsonObject least = With(Shaft(), "areaMm2", QJsonValue());
    least = With(least, "outlineDeflectionMm", 0);
    least = With(least, "reachMm", QJsonValue());
    least = Without(least, "svg.sha256");
    QTest::newRow("open outline, nothing else") << least << QStringList{kOpen};
    QTest::newRow("no deflection member") << Without(Shaft(), "outlineDeflectionMm")
                                          << QStringList{kArea, kPlace, kCadSectionDigests};
  }

  void Qualifications() {
    QFETCH(QJsonObject, json);
    QFETCH(QStringList, lines);
    QCOMPARE(CadSectionQualifications(ReadCadSection(json)), lines);
  }

  void Cells() {
    const CadSectionRecord r = ReadCadSection(Shaft());
    QCOMPARE(SectionAreaText(r), QStringLiteral("314.159265 mm²"));
    QCOMPARE(SectionPerimeterText(r), QStringLiteral("62.831853 mm"));
    QCOMPARE(SectionLoopText(r.loops.at(0)), QStringLiteral("closed    62.831853 mm    64 points in the picture"));
    QCOMPARE(SectionLoopText(CadSectionLoop()), QStringLiteral("open    0 mm    0 points in the picture"));
    QCOMPARE(SectionExtentsText(r), QStringLiteral("20 by 20 mm"));
    QCOMPARE(SectionReachText(r), QStringLiteral("50 mm along the normal, of 0 to 100 mm"));
    QCOMPARE(SectionPlaneText(r), QStringLiteral("through 0, 0, 50 mm    facing 0, 0, 1"));
    QCOMPARE(SectionCentroidText(r), QStringLiteral("0, 0, 50 mm"));
    QCOMPARE(SectionLoopSumText(r), QStringLiteral("62.831853 mm"));

    QJsonObject bare = With(Shaft(), "areaMm2", QJsonValue());
    bare = With(bare, "reachMm", QJsonValue());
    bare = With(bare, "plane.atMm", QJsonArray{1, 2, 3, 4});
    bare = Without(bare, "extentsMm");
    bare = Without(bare, "centroidMm");
    bare = With(bare, "loops", QJsonArray());
    const CadSectionRecord b = ReadCadSection(bare);
    QCOMPARE(SectionAreaText(b), QStringLiteral("-   the outline did not close, so it bounds no area"));
    QCOMPARE(SectionReachText(b), QStringLiteral("50 mm along the normal, and the record states no reach for the solid"));
    QCOMPARE(SectionPlaneText(b), QStringLiteral("through -    facing 0, 0, 1"));
    QCOMPARE(SectionExtentsText(b), QStringLiteral("-"));
    QCOMPARE(SectionCentroidText(b), QStringLiteral("-"));
    QCOMPARE(SectionLoopSumText(b), QStringLiteral("-"));
    QCOMPARE(SectionPlaneText(ReadCadSection(Without(bare, "plane.normal"))), QStringLiteral("through -    facing -"));
  }

  void CellsInOtherSystems_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("plane");
    QTest::newRow("m") << int(Figures::System::Metres) << -1 << "0.06283 + 0.0125 m"
                       << "through 0, 0, 0.05 m    facing 0, 0, 1";
    QTest::newRow("in") << int(Figures::System::Inches) << -1 << "2.474 + 0.4921 in"
                        << "through 0, 0, 1.969 in    facing 0, 0, 1";
    QTest::newRow("mm, 1 place") << int(Figures::System::Millimetres) << 1 << "62.8 + 12.5 mm"
                                 << "through 0, 0, 50 mm    facing 0, 0, 1";
  }

  void CellsInOtherSystems() {
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(QString, sum);
    QFETCH(QString, plane);
    Figures::Now() = Figures::Setting{Figures::System(system), decimals};
    const CadSectionRecord r =
        ReadCadSection(With(Shaft(), "loops", QJsonArray{QJsonObject{{"lengthMm", 62.831853}}, QJsonObject{{"lengthMm", 12.5}}}));
    QCOMPARE(SectionLoopSumText(r), sum);
    QCOMPARE(SectionPlaneText(r), plane);
  }
};

KESK_TEST(CadSectionRecordTest)
#include "CadSectionRecordTest.moc"
