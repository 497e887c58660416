/*
 * Tests how a milling record's JSON becomes a CadCamRecord and how that record's figures become
 * text. Nearly all cases start from one plate fixture and change a few members, so a differing
 * result traces back to those edits. The strings at the top hold the full refusal and
 * qualification texts, and the cases compare them whole, so a change of wording in the record code
 * has to be repeated here. The texts also depend on the shared setting in Figures::Now(), which is
 * reset before each test and changed only by the Cells test.
 */
#include "KeskTest.h"
#include "RecordTestKit.h"

#include "common/Figures.h"
#include "records/CadCamRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <cmath>

using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

QJsonObject CadCamPlate() {
  return RecordTestKit::Fixture(QStringLiteral("plate.cadcam.json"));
}

// For records that are expected to be accepted. A refusal ends in qFatal, which aborts the whole
// run with the reason printed instead of failing one case, so Refuses calls ReadCadCamRecord
// directly for the JSON it expects to be turned down.
CadCamRecord ReadCadCam(const QJsonObject& json) {
  CadCamRecord record;
  QString reason;
  if (!ReadCadCamRecord(json, record, reason)) qFatal("refused: %s", qPrintable(reason));
  return record;
}

// %1 takes the absent top-level members, joined by a comma and a space when there are several.
const QString kCadCamMissing = QStringLiteral("the milling record is missing %1, which every record cadcam writes carries");
const QString kNoGcode = QStringLiteral(
    "the milling record names no G-code file, so there is no posted path here to read anything back off");
const QString kNoLevel =
    QStringLiteral("the milling record names no cutting level, and a job that descends to no height cut nothing");

// The topics and short answers are a designer's words, and the rows they qualify are named
// by their labels on the milling sheet.
const QString kNoClearance = QStringLiteral(
    "Clearance\tnot measured\tsee Against the solid below\nthe path was not measured against the solid, so nothing on this "
    "page says it clears the part");
// Like the other qualifications, this is topic, short answer and pointer separated by tabs, then a
// newline and the explanation. %1 takes the whole short answer, such as "1 level unchecked" or "2
// levels unchecked", because the noun changes with the count.
const QString kUnsliced = QStringLiteral(
    "Clearance\t%1\tsee Levels not measured below\nthat many cutting levels are at heights where the part has no "
    "cross-section, so the passes there were measured against nothing");
// Each short answer reads as a plain line with the figures it concludes on.
const QString kDepthOf = QStringLiteral(
    "Depth of cut\t%1\tsee Step down and Deepest step below\nthe step down is what the job asked for; the deepest "
    "step is the largest descent between the levels the G-code really cuts at, and it is the one checked against "
    "the ask");
// Has to stay below kDepthOf: objects at namespace scope are initialised in the order they are
// defined within a file, and arg needs a constructed string.
const QString kDepth = kDepthOf.arg("5 mm asked, at most 5 mm cut");
const QString kCadCamDigests = QStringLiteral(
    "Part and G-code files\tas they were when posted\tsee Part checksum and G-code checksum below\neach checksum tells one "
    "version of its file from another, and these were taken when the program was posted. The part or its G-code file "
    "may have changed since");
// The fixture's total of 97.2 s rounds to 97 s, which is 60 + 37 and so reads 1 min 37 s.
const QString kTime = QStringLiteral(
    "Machining time\tat least 1 min 37 s on a machine\tsee Cutting and Rapids below\neach time is the length over its feed rate. Acceleration, "
    "look-ahead and tool changes add to it on a machine");
const QString kEstimate = QStringLiteral(
    "FreeCAD estimate\tnone given\tsee FreeCAD's own estimate below\nFreeCAD gave no estimate of its own, so its row shows a "
    "dash and not nought seconds");

// Holds for a record read without op, job or sweep, and for one that was refused. The -1 in both
// row counts tells "no sweep given" from a count that was given but unusable, which reads as 0. A
// failing QCOMPARE here leaves only this helper; the failure is still recorded, but the calling
// test carries on.
void CompareDefaults(const CadCamRecord& r) {
  QCOMPARE(r.opKind, QStringLiteral("profile"));
  QCOMPARE(r.stockMarginMm, 1.0);
  QCOMPARE(r.origin, QStringLiteral("part"));
  QCOMPARE(r.units, QStringLiteral("mm"));
  QCOMPARE(r.rows, -1);
  QCOMPARE(r.rowsExpected, -1);
}

}  // namespace

class CadCamRecordTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init before every test function and every data row. Cells leaves its own units
  // in the shared setting, so without this reset later texts could come out in metres or inches.
  void init() { Figures::Now() = Figures::Setting(); }

  void ReadsTheFixture() {
    const CadCamRecord r = ReadCadCam(CadCamPlate());
    QVERIFY(r.read);
    QCOMPARE(r.operation, QStringLiteral("profile"));
    QCOMPARE(r.gcodePath, QStringLiteral("plate.nc"));
    QCOMPARE(r.gcodeLines, 420);
    QCOMPARE(r.gcodePost, QStringLiteral("grbl"));
    QCOMPARE(r.toolRadiusMm, 3.0);
    QVERIFY(r.hasStock && r.hasPart);
    // A box is six numbers, near corner first, so index 3 is the x of the far corner.
    QCOMPARE(r.stockMm[3], 101.0);
    QCOMPARE(r.passes, 3);
    QCOMPARE(r.levelsMm, (QList<double>{10, 5, 0}));
    QCOMPARE(r.readBackByKernelMm, 948.0);
    QCOMPARE(r.totalSeconds, 97.2);
    QVERIFY(r.hasKernelSeconds);
    QCOMPARE(r.surfaceSpeedMPerMin, 226.2);
    QVERIFY(r.hasClearance);
    QCOMPARE(r.checkedPoints, 300);
    QCOMPARE(r.worstErrorMm, 0.001);
    QVERIFY(!r.hasMoves && !r.hasSweep && !r.hasDrillPoints);
    CompareDefaults(r);
    QCOMPARE(r.relations.size(), 1);
    // NamesMembersNotDrawn leans on this: as the plain fixture leaves nothing unshown, the names
    // found there come only from the members it adds.
    QVERIFY(r.unshown.isEmpty() && r.innerUnshown.isEmpty());
  }

  void Refuses_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("reason");
    // Lists all the members whose absence refuses a record, in the order they are reported. The
    // op, job, moves, sweep and drill members are not among them and may be left out.
    QTest::newRow("empty") << QJsonObject()
                           << kCadCamMissing.arg(
                                  "name, engine, operation, of, gcode, tool, stockMm, partMm, depths, lengths, time, "
                                  "spindle, clearance, relations, askedFor, mismatches");
    // Only a missing key refuses the record. A clearance that is present but null is accepted, as
    // ReadsWrongTypesLeniently shows.
    QTest::newRow("clearance absent") << Without(CadCamPlate(), "clearance") << kCadCamMissing.arg("clearance");
    // Both the path and the levels are unusable here, so the expected reason fixes the order of
    // the checks: G-code path first, then levels.
    QTest::newRow("gcode path empty, before the levels")
        << With(With(CadCamPlate(), "gcode.path", ""), "depths.levelsMm", QJsonArray()) << kNoGcode;
    // The gcode key is present, so the check for missing members passes, and the string fails
    // later because it yields no path.
    QTest::newRow("gcode not an object") << With(CadCamPlate(), "gcode", "plate.nc") << kNoGcode;
    QTest::newRow("levels empty") << With(CadCamPlate(), "depths.levelsMm", QJsonArray()) << kNoLevel;
    QTest::newRow("levels a number") << With(CadCamPlate(), "depths.levelsMm", 10) << kNoLevel;
    // The depths member itself is still there, so the answer is the one about cutting levels and
    // not the one about missing members.
    QTest::newRow("levels absent") << Without(CadCamPlate(), "depths.levelsMm") << kNoLevel;
  }

  void Refuses() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, reason);
    // Filled first from an accepted record with kind pocket and sweep.rows 4, so that anything a
    // refused read leaves behind shows up. A refusal has to put every field checked below back to
    // its default, not merely return false.
    CadCamRecord record = ReadCadCam(With(With(CadCamPlate(), "op", QJsonObject{{"kind", "pocket"}}), "sweep.rows", 4));
    QString why;
    QVERIFY(!ReadCadCamRecord(json, record, why));
    QCOMPARE(why, reason);
    QVERIFY(!record.read && record.levelsMm.isEmpty() && record.name.isEmpty() && !record.hasStock);
    CompareDefaults(record);
  }

  // A member of the wrong type does not refuse the record. It falls back to its field's default,
  // such as mm for units or 1.0 for the margin, or else to 0 or an empty string.
  void ReadsWrongTypesLeniently() {
    QJsonObject json = With(CadCamPlate(), "clearance", QJsonValue());
    // The string "5" is not converted to a number. It reads as 0 and keeps its place, so the list
    // still has three levels.
    json = With(json, "depths.levelsMm", QJsonArray{10, "5", 0});
    json = With(json, "time.kernelSeconds", QJsonValue());
    json = With(json, "op", QJsonObject{{"kind", 3}, {"picked", QJsonArray{"Face1", 2}}});
    json = With(json, "job", QJsonObject{{"units", 5}, {"stockMarginMm", "2"}, {"origin", "stock-corner"}});
    // A count has to be a whole number: 420.5 is neither rounded nor cut to 420 but reads as 0.
    json = With(json, "gcode.lines", 420.5);
    const CadCamRecord r = ReadCadCam(json);
    QVERIFY(!r.hasClearance);
    QCOMPARE(r.checkedPoints, 0);
    QCOMPARE(r.levelsMm, (QList<double>{10, 0, 0}));
    QVERIFY(!r.hasKernelSeconds);
    QCOMPARE(CamKernelSecondsText(r), QStringLiteral("-"));
    QCOMPARE(r.opKind, QStringLiteral("profile"));
    QCOMPARE(r.opPicked, (QStringList{"Face1", ""}));
    QCOMPARE(r.units, QStringLiteral("mm"));
    QCOMPARE(r.stockMarginMm, 1.0);
    QCOMPARE(r.origin, QStringLiteral("stock-corner"));
    QCOMPARE(r.gcodeLines, 0);
    // A known member of the wrong type is not reported as unshown; those lists are for members the
    // sheet does not draw.
    QVERIFY(r.innerUnshown.isEmpty());
  }

  void Boxes_data() {
    QTest::addColumn<QJsonValue>("stock");
    QTest::addColumn<bool>("has");
    QTest::addColumn<QString>("far");
    // With fewer than six entries nothing is taken over, not even the 1 and 2 that are there, so
    // the far corner stays at 0, 0, 0.
    QTest::newRow("five") << QJsonValue(QJsonArray{0, 0, 0, 1, 2}) << false << "0, 0, 0 mm";
    QTest::newRow("seven takes six") << QJsonValue(QJsonArray{0, 0, 0, 1, 2, 3, 4}) << true << "1, 2, 3 mm";
    // Whether a box counts as present depends on the number of entries and not on their types: six
    // strings give a box that is present with all its corners at 0.
    QTest::newRow("six strings") << QJsonValue(QJsonArray{"a", "b", "c", "d", "e", "f"}) << true << "0, 0, 0 mm";
    QTest::newRow("an object") << QJsonValue(QJsonObject{{"x", 1}}) << false << "0, 0, 0 mm";
  }

  void Boxes() {
    QFETCH(QJsonValue, stock);
    QFETCH(bool, has);
    QFETCH(QString, far);
    const CadCamRecord r = ReadCadCam(With(CadCamPlate(), "stockMm", stock));
    QCOMPARE(r.hasStock, has);
    QCOMPARE(CamCornerText(r.stockMm, false), far);
  }

  void ReadsTheWorkspaceSummaries() {
    QJsonObject json = With(CadCamPlate(), "moves", QJsonObject{{"total", 40}, {"rapid", 10}, {"cut", 30}, {"arc", 4},
                                                          {"cycles", 2}, {"odd", 1}});
    json = With(json, "op", QJsonObject{{"kind", "pocket"}, {"picked", QJsonArray{"Face1", "Face2"}}});
    json = With(json, "job", QJsonObject{{"stockMarginMm", 2.5}, {"origin", "stock-centre"}, {"units", "in"}});
    // The two row counts differ on purpose: 12.0 is whole and reads as 12, while 12.5 reads as 0,
    // not as the -1 that stands for no sweep.
    json = With(json, "sweep", QJsonObject{{"levelMm", -2}, {"lengthMm", 300}, {"clearedMm2", 1200},
                                           {"boundMm2", 1500}, {"targetMm2", 1250}, {"areaOverStepOverMm", 400},
                                           {"rows", 12.0}, {"rowsExpected", 12.5}});
    // Holes and points are counted by the length of their arrays, here 3 and 2; the values inside
    // do not matter to the record.
    json = With(json, "drill", QJsonObject{{"holes", QJsonArray{1, 2, 3}}, {"points", QJsonArray{1, 2}},
                                           {"canned", QJsonObject{{"G81", 2}, {"G83", 1}}}});
    const CadCamRecord r = ReadCadCam(json);
    QVERIFY(r.hasMoves);
    QCOMPARE(r.movesTotal, 40);
    QCOMPARE(r.movesCycles, 2);
    QCOMPARE(r.opKind, QStringLiteral("pocket"));
    QCOMPARE(r.opPicked, (QStringList{"Face1", "Face2"}));
    QCOMPARE(r.stockMarginMm, 2.5);
    QCOMPARE(r.origin, QStringLiteral("stock-centre"));
    QCOMPARE(r.units, QStringLiteral("in"));
    QVERIFY(r.hasSweep);
    QCOMPARE(r.clearedMm2, 1200.0);
    QCOMPARE(r.areaOverStepOverMm, 400.0);
    QCOMPARE(r.rows, 12);
    QCOMPARE(r.rowsExpected, 0);
    QVERIFY(r.hasDrillPoints);
    QCOMPARE(r.drillHoles, 3);
    QCOMPARE(r.drillPoints, 2);
    QCOMPARE(r.cannedG81, 2);
    QCOMPARE(r.cannedG83, 1);
    // Read for the workspace, yet drawn by no row of the sheet: named once each, inner members not.
    QCOMPARE(r.unshown, (QStringList{"drill", "job", "moves", "op", "sweep"}));
    QVERIFY(r.innerUnshown.isEmpty());
  }

  // Unknown top-level members go to unshown, nested ones to innerUnshown with their parent's name
  // and a dot. Entries of a list share the form relations[] without an index. Both lists are
  // sorted, so the order in which the members are added here plays no part.
  void NamesMembersNotDrawn() {
    QJsonObject json = With(CadCamPlate(), "Zeta", 1);
    json = With(json, "tool.flutes", 2);
    json = With(json, "clearance.spread", 1);
    json = With(json, "of.bytes", 1);
    json = With(json, "time.idleSeconds", 1);
    json = With(json, "relations[0].note", 1);
    json = With(json, "relations[0].Extra", 1);
    QCOMPARE(ReadCadCam(json).unshown, QStringList{"Zeta"});
    QCOMPARE(ReadCadCam(json).innerUnshown, (QStringList{"clearance.spread", "of.bytes", "relations[].Extra",
                                                   "relations[].note", "time.idleSeconds", "tool.flutes"}));
    // A clearance that is not an object is not looked into.
    QCOMPARE(ReadCadCam(With(json, "clearance", QJsonValue())).innerUnshown,
             (QStringList{"of.bytes", "relations[].Extra", "relations[].note", "time.idleSeconds", "tool.flutes"}));
  }

  // Each row lists the complete expected output in order: clearance, depth of cut, checksums,
  // machining time. The FreeCAD estimate follows the depth of cut in the one row that has both.
  void Qualifications_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("fixture") << CadCamPlate() << QStringList{kDepth, kCadCamDigests, kTime};
    QTest::newRow("clearance null") << With(CadCamPlate(), "clearance", QJsonValue())
                                    << QStringList{kNoClearance, kDepth, kCadCamDigests, kTime};
    QTest::newRow("unsliced") << With(CadCamPlate(), "clearance.unslicedLevels", 2)
                              << QStringList{kUnsliced.arg("2 levels unchecked"), kDepth, kCadCamDigests, kTime};
    QTest::newRow("one unsliced") << With(CadCamPlate(), "clearance.unslicedLevels", 1)
                                  << QStringList{kUnsliced.arg("1 level unchecked"), kDepth, kCadCamDigests, kTime};
    // Each of these edits silences one line: no step down asked drops the depth, no G-code
    // checksum drops the digests, and a total of 0 drops the time. The null kernelSeconds then
    // adds the estimate line, which is left alone.
    QJsonObject quiet = With(CadCamPlate(), "depths.stepDownAskedMm", 0);
    quiet = Without(quiet, "gcode.sha256");
    quiet = With(quiet, "time.totalSeconds", 0);
    quiet = With(quiet, "time.kernelSeconds", QJsonValue());
    QTest::newRow("estimate null only") << quiet << QStringList{kEstimate};
    // A clearance that is a number is treated like null: the key is present, so the record is
    // read, but nothing was measured.
    QJsonObject most = With(quiet, "clearance", 1);
    most = With(most, "depths.stepDownAskedMm", 5);
    QTest::newRow("null clearance with the estimate") << most << QStringList{kNoClearance, kDepth, kEstimate};
    QTest::newRow("a shallower step than asked")
        << With(CadCamPlate(), "depths.maxDescentMm", 4.25)
        << QStringList{kDepthOf.arg("5 mm asked, at most 4.25 mm cut"), kCadCamDigests, kTime};
    // 3725.4 s rounds to 3725, which is 3600 + 120 + 5. The expected text is built on a copy
    // because replace changes the string it is called on.
    QTest::newRow("an hour's job") << With(CadCamPlate(), "time.totalSeconds", 3725.4)
                                   << QStringList{kDepth, kCadCamDigests,
                                                  QString(kTime).replace("1 min 37 s", "1 h 2 min 5 s")};
  }

  void Qualifications() {
    QFETCH(QJsonObject, json);
    QFETCH(QStringList, lines);
    QCOMPARE(CadCamQualifications(ReadCadCam(json)), lines);
  }

  // Every machining time reads in one form, whole seconds with halves away from zero.
  void TimesReadInOneForm_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("said");
    QTest::newRow("minutes and seconds") << 187.6 << "3 min 8 s";
    // 90.5 becomes 91, so 1 min 31 s. Rounding halves to the even number would give 90 and fail
    // here.
    QTest::newRow("a half rounds away from zero") << 90.5 << "1 min 31 s";
    QTest::newRow("just under a minute") << 59.49 << "59 s";
    // Rounding has to come before the split into minutes and seconds, or 59.6 would read as 60 s.
    // Parts that are zero are left out, hence no "0 s" after the minute.
    QTest::newRow("rounds up to a minute") << 59.6 << "1 min";
    QTest::newRow("an hour") << 3600.0 << "1 h";
    QTest::newRow("an hour and seconds") << 3605.0 << "1 h 5 s";
    QTest::newRow("hours, minutes and seconds") << 7384.0 << "2 h 3 min 4 s";
    // A short but real time must not look like none, so 0.3 does not read as 0 s; that is kept for
    // exactly zero.
    QTest::newRow("under a half") << 0.3 << "under 1 s";
    QTest::newRow("none") << 0.0 << "0 s";
    QTest::newRow("not a number") << std::nan("") << "-";
  }
  void TimesReadInOneForm() {
    QFETCH(double, seconds);
    QFETCH(QString, said);
    QCOMPARE(CamTimeText(seconds), said);
  }

  void Cells_data() {
    QTest::addColumn<int>("system");
    // With -1 no number of places is set. In the 2 places row whole values still read 10 and not
    // 10.00, so the places are not padded with zeros.
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("levels");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("far");
    QTest::addColumn<QString>("seconds");
    const int mm = int(Figures::System::Millimetres);
    QTest::newRow("mm") << mm << -1 << "10, 5, 0 mm" << "100 x 50 x 20 mm" << "100, 50, 20 mm" << "1 min 42 s";
    QTest::newRow("m") << int(Figures::System::Metres) << -1 << "0.01, 0.005, 0 m" << "0.1 x 0.05 x 0.02 m"
                       << "0.1, 0.05, 0.02 m" << "1 min 42 s";
    // Inches come out to four significant figures: 5 / 25.4 = 0.19685 reads 0.1969 and 50 / 25.4 =
    // 1.9685 reads 1.969. The time is the same in every system.
    QTest::newRow("in") << int(Figures::System::Inches) << -1 << "0.3937, 0.1969, 0 in"
                        << "3.937 x 1.969 x 0.7874 in" << "3.937, 1.969, 0.7874 in"
                        << "1 min 42 s";
    QTest::newRow("mm, 2 places") << mm << 2 << "10, 5, 0 mm" << "100 x 50 x 20 mm" << "100, 50, 20 mm"
                                       << "1 min 42 s";
  }

  void Cells() {
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(QString, levels);
    QFETCH(QString, size);
    QFETCH(QString, far);
    QFETCH(QString, seconds);
    Figures::Now() = Figures::Setting{Figures::System(system), decimals};
    CadCamRecord r = ReadCadCam(CadCamPlate());
    const double box[6] = {0, 0, 0, 100, 50, 20};
    QCOMPARE(CamLevelsText(r), levels);
    // A size is far corner minus near corner. This box starts at 0, 0, 0, so its size and its far
    // corner carry the same figures.
    QCOMPARE(CamSizeText(box), size);
    // A measured part's size reads as Properties reads it, not to the millionth.
    const double measured[6] = {0, 0, 0, 88.260555, 44.137026, 10};
    if (system == int(Figures::System::Millimetres))
      QCOMPARE(CamSizeText(measured), QStringLiteral("88.26 x 44.14 x 10 mm"));
    QCOMPARE(CamCornerText(box, false), far);
    // The engine's arithmetic past the thousandth a depth is read to is not shown.
    if (system == int(Figures::System::Millimetres) && decimals < 0) {
      // The second argument of CamCornerText picks the near corner when true and the far one when
      // false. To the thousandth, -0.9999996 reads -1 and 101.0004999 reads 101, while 51.25 keeps
      // its real decimals.
      const double summed[6] = {-1.0000004, -0.9999996, 0, 101.0004999, 51.25, 10.0000001};
      QCOMPARE(CamCornerText(summed, true), QStringLiteral("-1, -1, 0 mm"));
      QCOMPARE(CamCornerText(summed, false), QStringLiteral("101, 51.25, 10 mm"));
      CadCamRecord levels = r;
      levels.levelsMm = {7.4999999, 4.99999, 2.5000001};
      QCOMPARE(CamLevelsText(levels), QStringLiteral("7.5, 5, 2.5 mm"));
    }
    QCOMPARE(CamKernelSecondsText(r), seconds);
    // Cleared by hand because ReadCadCamRecord refuses a record without levels, so reading JSON
    // could not bring about this case.
    r.levelsMm.clear();
    QCOMPARE(CamLevelsText(r), QStringLiteral("-"));
  }
};

// The moc include after this is needed because a class with Q_OBJECT is defined in a .cpp file,
// and it has to come after the class definition.
KESK_TEST(CadCamRecordTest)
#include "CadCamRecordTest.moc"
