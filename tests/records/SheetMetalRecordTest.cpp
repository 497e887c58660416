/*
 * Checks how a sheet metal record is read from JSON and how its texts and cautions are worded. The
 * inputs start from one fixture, which With and Without edit a member at a time, so an expected
 * result can be traced to the member that was changed. SheetMetalRead serves the JSON that must be
 * accepted, while Refuses calls the reader itself to see its reason. The texts also depend on a
 * global figure setting, which init puts back before each test.
 */
#include "KeskTest.h"
#include "RecordTestKit.h"

#include "common/Figures.h"
#include "records/SheetMetalRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <limits>

using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

QJsonObject Angle() {
  return RecordTestKit::Fixture(QStringLiteral("bracket.cadsheetmetal.json"));
}

// A refusal ends the whole test program through qFatal, because QVERIFY expands to a plain return
// and cannot stand in a function that returns a value. Pass only JSON the reader must accept.
SheetMetalRecord SheetMetalRead(const QJsonObject& json) {
  SheetMetalRecord record;
  QString reason;
  if (!ReadSheetMetalRecord(json, record, reason)) qFatal("refused: %s", qPrintable(reason));
  return record;
}

// Carries only what the sum, the places and the handbook count look at. The reader accepts a bend
// without its other members.
QJsonObject Bend(int index, double allowance) {
  return QJsonObject{{"index", index}, {"allowanceMm", allowance}, {"kFactorFrom", "spec"}};
}

// %1 takes the names of the missing members, joined by a comma and a blank in the reader's own
// order.
const QString kSheetMetalMissing =
    QStringLiteral("the sheet metal record is missing %1, which every record cadsheetmetal writes carries");
const QString kNoLeg =
    QStringLiteral("the sheet metal record has no leg. A strip with no straight part is not a folded part");
const QString kSheetMetalNoSolid = QStringLiteral(
    "the sheet metal record names no solid on disk, so there is nothing here the figures below were measured on");

// This line and the five after it share one shape: a label, a figure and the members it came from,
// parted by tabs, then a line break and the explanation. The tabs and the break are compared too.
const QString kMaterial = QStringLiteral(
    "the material\ttwo volumes\tstretch.blankVolumeMm3, stretch.foldedVolumeMm3\nthe blank and the folded part "
    "differ in volume. The bound beside the difference is the closed form for how much: a nought there would be "
    "claiming the material neither stretches nor thins");
const QString kFolded = QStringLiteral(
    "the folded volume\tworked and measured\tfolded.closedFormVolumeMm3, folded.measured.volumeMm3\nthe seam's "
    "closed form and the kernel's measurement of the built solid are two fields, held to the tolerance beside them. "
    "One figure alone could only check itself");
// %1 is the number of bends whose kFactorFrom names the handbook, not the number of bends in the
// record.
const QString kHandbook = QStringLiteral(
    "the k factors\t%1 from the handbook\tbends[].kFactorFrom\nthe spec named no k for that many bends, so a "
    "handbook rule picked it; the rule is under Engine says and the word beside each k says which of its two cases "
    "applied");
const QString kLegs = QStringLiteral(
    "the legs\ttangent to tangent\tlegsMm\neach leg is the straight part between the tangent lines of its "
    "neighbouring bends. The allowance formula needs no conversion with this definition; a length to the virtual "
    "sharp corner is a different number");
const QString kStep = QStringLiteral(
    "the step\tstamp flattened\tstepStampFlattened\nthe export stamp was flattened. Two runs of one strip write the "
    "same STEP bytes, so their digests compare");
const QString kSheetMetalDigest = QStringLiteral(
    "digest\tas recorded\tstep.sha256\nthe digest is the one the run recorded, so it may be of a file that has since "
    "changed");

}  // namespace

class SheetMetalRecordTest : public QObject {
  Q_OBJECT

 private slots:
  // Cells changes the global setting. Without this reset its last row would leak its units and
  // decimals into tests that run later.
  void init() { Figures::Now() = Figures::Setting(); }

  void ReadsTheFixture() {
    const SheetMetalRecord r = SheetMetalRead(Angle());
    QVERIFY(r.read);
    QCOMPARE(r.stepPath, QStringLiteral("angle.step"));
    QCOMPARE(r.thicknessMm, 2.0);
    QCOMPARE(r.legsMm, (QList<double>{30, 40, 30}));
    QCOMPARE(r.bends.size(), 2);
    // The index is the bend's own number from the file and counts from 1, while the list position
    // counts from 0.
    QCOMPARE(r.bends.at(1).index, 2);
    QCOMPARE(r.bends.at(0).kFactor, 0.44);
    QCOMPARE(r.bends.at(1).direction, QStringLiteral("down"));
    QCOMPARE(r.allowanceFormula, QStringLiteral("BA = angle * (r + k t)"));
    // The outline is the length around the blank: 2 x (110 + 40) = 300 mm.
    QCOMPARE(r.flatOutlineLengthMm, 300.0);
    QCOMPARE(r.toleranceMm3, 1.0);
    QVERIFY(r.hasVolume && r.hasSize && r.hasCentre && r.closed);
    // The blank is 4400 mm² by 2 mm, or 8800 mm³. The folded part is 0.4 mm³ less, which is the
    // stretch the Cells rows show against the bound of 2.5.
    QCOMPARE(r.volumeMm3, 8799.6);
    QCOMPARE(r.boundMm3, 2.5);
    QVERIFY(r.unshown.isEmpty() && r.innerUnshown.isEmpty());
  }

  void Refuses_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("reason");
    // An empty object lists each required member, so this row also pins the order in which the
    // names are given.
    QTest::newRow("empty") << QJsonObject()
                           << kSheetMetalMissing.arg(
                                  "name, engine, step, thicknessMm, widthMm, legsMm, bends, allowanceFormula, "
                                  "kFactorSource, flat, folded, stretch, mismatches");
    QTest::newRow("stretch and mismatches")
        << Without(Without(Angle(), "mismatches"), "stretch")
        << "the sheet metal record is missing stretch, mismatches, which every record cadsheetmetal writes carries";
    // Both legsMm and step are wrong here, and the leg reason is expected, so the legs are checked
    // before the solid. A step of 1 is still present and does not count as missing.
    QTest::newRow("legs empty, before the solid") << With(With(Angle(), "legsMm", QJsonArray()), "step", 1) << kNoLeg;
    // A legsMm of the wrong type is refused in the same words as an empty array.
    QTest::newRow("legs an object") << With(Angle(), "legsMm", QJsonObject{{"a", 1}}) << kNoLeg;
    QTest::newRow("legs a number") << With(Angle(), "legsMm", 30) << kNoLeg;
    QTest::newRow("step path empty") << With(Angle(), "step.path", "") << kSheetMetalNoSolid;
    QTest::newRow("step path a number") << With(Angle(), "step.path", 3) << kSheetMetalNoSolid;
  }

  void Refuses() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, reason);
    // Starts from a filled record, so the last check shows that a refusal clears what an earlier
    // read left behind. An empty record would pass without proving that.
    SheetMetalRecord record = SheetMetalRead(Angle());
    QString why;
    QVERIFY(!ReadSheetMetalRecord(json, record, why));
    QCOMPARE(why, reason);
    QVERIFY(!record.read && record.legsMm.isEmpty() && record.bends.isEmpty() && record.name.isEmpty());
  }

  // Wrong types inside a record do not refuse it; they fall back to a default or are skipped.
  void ReadsOptionalAndWrongTypes() {
    QJsonObject json = Without(Without(Angle(), "specSha256"), "recordedAt");
    // A null volume reads as 0.0 with hasVolume false, and the flag is what tells it from a
    // measured nought.
    json = With(json, "folded.measured.volumeMm3", QJsonValue());
    // A count with a fraction is dropped to 0 rather than cut to 2.
    json = With(json, "folded.measured.solids", 2.5);
    // The text leg is skipped and the list closes up to 30, 30. The text bend in the next step
    // keeps its place as a default bend with index 0, so the number of bends stays 2.
    json = With(json, "legsMm", QJsonArray{30, "40", 30});
    json = With(json, "bends[1]", "a bend");
    json = With(json, "flat", 4);
    SheetMetalRecord r = SheetMetalRead(json);
    QVERIFY(!r.hasVolume);
    QCOMPARE(r.volumeMm3, 0.0);
    QCOMPARE(r.solids, 0);
    QCOMPARE(r.legsMm, (QList<double>{30, 30}));
    QCOMPARE(r.bends.size(), 2);
    QCOMPARE(r.bends.at(1).index, 0);
    QCOMPARE(r.flatLengthMm, 0.0);

    // Legs of strings only: read, with no legs, no sum, no places and no legs line.
    r = SheetMetalRead(With(Angle(), "legsMm", QJsonArray{"30", "40"}));
    // The array had entries, so the reader did not refuse it as having no leg, although none of
    // them was a number.
    QVERIFY(r.legsMm.isEmpty());
    QCOMPARE(SheetMetalLegsText(r), QStringLiteral("-"));
    QCOMPARE(SheetMetalFlatSumText(r), QStringLiteral("-"));
    QVERIFY(SheetMetalBendPlaces(r).isEmpty());
    QVERIFY(!SheetMetalQualifications(r).contains(kLegs));
  }

  void NamesMembersNotDrawn() {
    QJsonObject json = With(Angle(), "zeta", 1);
    json = With(json, "Alpha", 1);
    json = With(json, "step.bytes", 1);
    json = With(json, "flat.holes", 1);
    json = With(json, "folded.mass", 1);
    json = With(json, "folded.measured.inertia", 1);
    json = With(json, "stretch.note", 1);
    // The same unknown member in two bends is named once, as bends[].relief, with the index left
    // out.
    json = With(json, "bends[0].relief", 1);
    json = With(json, "bends[1].relief", 2);
    const SheetMetalRecord r = SheetMetalRead(json);
    // Top-level names and nested paths go to separate lists, each sorted rather than in the order
    // they were added.
    QCOMPARE(r.unshown, (QStringList{"Alpha", "zeta"}));
    QCOMPARE(r.innerUnshown, (QStringList{"bends[].relief", "flat.holes", "folded.mass", "folded.measured.inertia",
                                          "step.bytes", "stretch.note"}));
  }

  void SumAndPlaces_data() {
    QTest::addColumn<QJsonArray>("legs");
    QTest::addColumn<QJsonArray>("bends");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QList<double>>("places");  // index, start, end for each place
    // Legs and bends alternate along the flat strip. Bend 1 starts after the first leg at 30 and
    // ends at 30 + 5 = 35; the next leg brings bend 2 to 35 + 40 = 75, ending at 80.
    QTest::newRow("3 legs, 2 bends") << QJsonArray{30, 40, 30} << QJsonArray{Bend(1, 5), Bend(2, 5)}
                                     << "30 + 5 + 40 + 5 + 30 mm" << QList<double>{1, 30, 35, 2, 75, 80};
    // The third bend has no leg before it, so it is left out of both the sum and the places.
    QTest::newRow("2 legs, 3 bends") << QJsonArray{30, 40} << QJsonArray{Bend(1, 5), Bend(2, 4), Bend(3, 3)}
                                     << "30 + 5 + 40 + 4 mm" << QList<double>{1, 30, 35, 2, 75, 79};
    // Indices 7 and 8 show that a place carries the bend's own number. The positions still follow
    // list order: 32.5 + 40 = 72.5, then 73.5.
    QTest::newRow("2 legs, 2 bends") << QJsonArray{30, 40} << QJsonArray{Bend(7, 2.5), Bend(8, 1)}
                                     << "30 + 2.5 + 40 + 1 mm" << QList<double>{7, 30, 32.5, 8, 72.5, 73.5};
    QTest::newRow("1 leg, no bend") << QJsonArray{30} << QJsonArray{} << "30 mm" << QList<double>{};
  }

  void SumAndPlaces() {
    QFETCH(QJsonArray, legs);
    QFETCH(QJsonArray, bends);
    QFETCH(QString, sum);
    QFETCH(QList<double>, places);
    const SheetMetalRecord r = SheetMetalRead(With(With(Angle(), "legsMm", legs), "bends", bends));
    QCOMPARE(SheetMetalFlatSumText(r), sum);
    QList<double> got;
    // Flattens each place to three numbers, so one list comparison covers index, start and end.
    for (const SheetMetalBendPlace& p : SheetMetalBendPlaces(r)) got << p.index << p.startMm << p.endMm;
    QCOMPARE(got, places);
  }

  void Qualifications_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("fixture") << Angle() << QStringList{kMaterial, kFolded, kHandbook.arg(1), kLegs, kStep, kSheetMetalDigest};
    // Each edit silences one line: a bound of 0, a closed form below 0, a stamp that was not
    // flattened and a missing digest. The legs line stays because there are still legs.
    QJsonObject quiet = With(Angle(), "stretch.boundMm3", 0);
    quiet = With(quiet, "folded.closedFormVolumeMm3", -1);
    quiet = With(quiet, "bends[0].kFactorFrom", "Handbook: r/t at least 1");
    quiet = With(quiet, "stepStampFlattened", false);
    quiet = Without(quiet, "step.sha256");
    QTest::newRow("capital Handbook not counted") << quiet << QStringList{kLegs};
    // Text after the word does not matter, so "handbook" and "handbook, thin" both count.
    QTest::newRow("two from the handbook")
        << With(With(quiet, "bends[1].kFactorFrom", "handbook"), "bends[0].kFactorFrom", "handbook, thin")
        << QStringList{kHandbook.arg(2), kLegs};
  }

  void Qualifications() {
    QFETCH(QJsonObject, json);
    QFETCH(QStringList, lines);
    QCOMPARE(SheetMetalQualifications(SheetMetalRead(json)), lines);
  }

  // A comparison with 0 is false for a value that is not a number.
  void NotANumberGivesNoLine() {
    SheetMetalRecord r = SheetMetalRead(Angle());
    // Set on the record directly, since JSON has no way to write a value that is not a number.
    r.boundMm3 = std::numeric_limits<double>::quiet_NaN();
    r.closedFormVolumeMm3 = std::numeric_limits<double>::quiet_NaN();
    QCOMPARE(SheetMetalQualifications(r), (QStringList{kHandbook.arg(1), kLegs, kStep, kSheetMetalDigest}));
  }

  void Cells_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");
    // A value of -1 fixes no number of places.
    QTest::addColumn<QStringList>("texts");  // thickness, legs, flat, area, stretch, radius, allowance
    const int mm = int(Figures::System::Millimetres);
    QTest::newRow("mm") << mm << -1
                        << QStringList{"2 mm", "30, 40, 30 mm", "110 by 40 mm", "4400 mm²", "0.4 of 2.5 mm³", "2 mm",
                                       "5 mm"};
    // Volumes are divided by 10^9, and the tiny results are written out in full, without an
    // exponent.
    QTest::newRow("m") << int(Figures::System::Metres) << -1
                       << QStringList{"0.002 m", "0.03, 0.04, 0.03 m", "0.11 by 0.04 m", "0.0044 m²",
                                      "0.0000000004 of 0.0000000025 m³", "0.002 m", "0.005 m"};
    // The inch texts keep four significant figures: 2 / 25.4 = 0.0787401 gives 0.07874, and 6.820
    // keeps its last nought.
    QTest::newRow("in") << int(Figures::System::Inches) << -1
                        << QStringList{"0.07874 in", "1.181, 1.575, 1.181 in", "4.331 by 1.575 in", "6.820 in²",
                                       "0.00002441 of 0.0001526 in³", "0.07874 in", "0.1969 in"};
    // One place is an upper limit here, since 2 mm does not become 2.0 mm.
    QTest::newRow("mm, 1 place") << mm << 1
                                 << QStringList{"2 mm", "30, 40, 30 mm", "110 by 40 mm", "4400 mm²", "0.4 of 2.5 mm³",
                                                "2 mm", "5 mm"};
  }

  void Cells() {
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(QStringList, texts);
    // The text functions take only the record or bend, so units and places reach them through this
    // global. It must be set before they are called.
    Figures::Now() = Figures::Setting{Figures::System(system), decimals};
    const SheetMetalRecord r = SheetMetalRead(Angle());
    const QStringList got{SheetMetalThicknessText(r), SheetMetalLegsText(r),  SheetMetalFlatText(r),
                          SheetMetalFlatAreaText(r),  SheetMetalStretchText(r), BendRadiusText(r.bends.at(0)),
                          BendAllowanceText(r.bends.at(0))};
    QCOMPARE(got, texts);
  }

  void BendTexts() {
    const SheetMetalRecord r = SheetMetalRead(Angle());
    QCOMPARE(BendAngleText(r.bends.at(0)), QStringLiteral("90 deg up"));
    QCOMPARE(BendKText(r.bends.at(0)), QStringLiteral("0.44  handbook: r/t at least 1"));
    SheetMetalBend bend;
    bend.angleDeg = 45.1234567;
    // The angle is rounded to six decimals. With no direction the blank before it remains, and the
    // k text likewise keeps its two blanks.
    QCOMPARE(BendAngleText(bend), QStringLiteral("45.123457 deg "));
    QCOMPARE(BendKText(bend), QStringLiteral("0  "));
  }
};

// A class with Q_OBJECT defined in a .cpp needs its moc output included after the class, as on the
// next line.
KESK_TEST(SheetMetalRecordTest)
#include "SheetMetalRecordTest.moc"
