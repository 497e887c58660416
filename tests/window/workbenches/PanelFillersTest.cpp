/*
 * Checks the text that build, import, section and pattern records leave in the details and
 * outliner panels of a real MainWindow. The builders at the top make records whose figures show
 * rounding, shortening and absent values; each case hands one to AnswersFamily, or to ShowItem by
 * way of a file, and compares the rows. Panels are mostly read through QTRY macros, which keep the
 * event loop turning until the rows arrive. Figures::Now() is shared by the whole process, so a
 * case that changes its units has to put them back.
 */
#include "RunAnswersTestKit.h"

#include "common/Figures.h"
#include "common/ImportRecord.h"
#include "projectfiles/Project.h"
#include "window/MainWindow.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"

#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace RunAnswersKit;

namespace {

// 64 hex digits, the length of a SHA-256. The panels show the first 16, while a digest shorter
// than that, such as "short" in the section record, appears whole.
const QString kDigest = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

QJsonObject BuildRecordForPanels() {
  return QJsonObject{
      {"name", "bracket"},
      {"measured", QJsonObject{{"solids", 1},
                               {"sizeMm", QJsonArray{100, 30, 20.5}},
                               {"volumeMm3", 15000.5},
                               {"areaMm2", 5400.25},
                               {"centreOfMassMm", QJsonArray{50, 15.125, 10}}}},
      {"engine", "kesk build 1"},
      {"specSha256", kDigest},
      {"step", QJsonObject{{"path", "out/bracket.step"}}},
      {"mismatches", QJsonArray{"hole 1 is off", "face 3 is missing"}}};
}

// The numbers agree with each other: the loops of 40 and 12.5 mm add up to the perimeter of 52.5,
// and the point (0, 0, 5) on the normal (0, 0, 1) gives the offset of 5, inside the reach from -5
// to 12. One loop is open, which is why the area and centroid are left to the caller.
QJsonObject SectionRecordForPanels(const QJsonValue& area, const QJsonValue& centroid) {
  QJsonObject record{
      {"name", "cut"},
      {"loops", QJsonArray{QJsonObject{{"closed", true}, {"lengthMm", 40}, {"outlinePoints", 64}},
                           QJsonObject{{"closed", false}, {"lengthMm", 12.5}, {"outlinePoints", 7}}}},
      {"mismatches", QJsonArray{"the area is off"}},
      {"plane", QJsonObject{{"atMm", QJsonArray{0, 0, 5}}, {"normal", QJsonArray{0, 0, 1}}, {"offsetMm", 5}}},
      {"of", QJsonObject{{"path", "a.step"}}},
      {"reachMm", QJsonArray{-5, 12}},
      {"perimeterMm", 52.5},
      {"extentsMm", QJsonArray{10, 20, 30}},
      {"onTheBoundary", true},
      {"outlineDeflectionMm", 0.01},
      {"svg", QJsonObject{{"path", "cut.svg"}}},
      {"engine", "kesk section 1"},
      {"specSha256", "short"}};
  // Undefined leaves the key out, while null is stored as null. The panels word the two
  // differently, so a caller must not swap one for the other.
  if (!area.isUndefined()) record.insert("areaMm2", area);
  if (!centroid.isUndefined()) record.insert("centroidMm", centroid);
  return record;
}

// Each gap here has its own wording in the panel. The expected centre of mass is null and reads as
// having no closed form; the measured one is absent and reads "not given"; sizeMm has two numbers
// instead of three and also reads "not given". Copy 1 has just an offset, copy 2 a turn and a
// centre of mass, so both ways of describing a copy are used.
QJsonObject PatternRecordForPanels() {
  return QJsonObject{
      {"name", "row"},
      {"kind", "linear"},
      {"count", 2},
      {"copies", QJsonArray{QJsonObject{{"index", 1}, {"offsetMm", QJsonArray{10, 0, 0}}},
                            QJsonObject{{"index", 2},
                                        {"turnedDeg", 90},
                                        {"centreOfMassMm", QJsonArray{1, 2, 3}}}}},
      {"overlaps", QJsonArray{"copy 1 and copy 2 share 3 mm3"}},
      {"of", QJsonObject{{"path", "a.step"}}},
      {"askedFor", QJsonArray{"two copies"}},
      {"measured", QJsonObject{{"solids", 2}, {"volumeMm3", 12}, {"sizeMm", QJsonArray{1, 2}}}},
      {"expectedVolumeMm3", 12},
      {"expectedCentreOfMassMm", QJsonValue()},
      {"step", QJsonObject{{"path", "row.step"}}},
      {"engine", "kesk pattern 1"},
      {"specSha256", kDigest}};
}

}  // namespace

// The expected lists write a row as its label, a tab and its value, with two leading spaces for a
// row one level down. They compare order as well as text, so moving a row in the panels means
// moving it here too.
class PanelFillersTest : public QObject {
  Q_OBJECT

 private slots:
  void BuildRows() {
    MainWindow w;
    w.nobodyHere = true;
    // No mesh is written at this path; the Mesh row needs just its file name, bracket.stl.
    w.answers().ShowBuildInPanels(BuildRecordForPanels(), "/p/out/bracket.stl", QJsonObject());
    QTRY_COMPARE(RowsOf(w.details),
                 (QStringList{"Geometry check\t2 mismatches", "Name\tbracket", "Solids\t1",
                              "Overall size\t100, 30, 20.5 mm", "Volume\t15,001 mm³", "Surface area\t5400 mm²",
                              "Centre of mass\t50, 15.13, 10 mm", "Triangles\t0", "Built by\tkesk build 1",
                              "Part file checksum\t0123456789abcdef", "STEP file\tout/bracket.step", "Mesh\tbracket.stl",
                              "mismatch\thole 1 is off", "mismatch\tface 3 is missing"}));
    // The row shows a rounded volume, and the tooltip keeps the figure to four decimals for
    // whoever needs it.
    QCOMPARE(RowLabelled(w.details, "Volume")->toolTip(1), QStringLiteral("15000.5000 mm³"));
    QCOMPARE(RowLabelled(w.details, "mismatch")->foreground(1).color(), QColor(239, 53, 53));
  }

  // Both rows are fed nearly the same record, so the differences show what the reader kind
  // selects. The mesh lists header, closed, pieces and triangles; the B-rep lists its writer,
  // solids and loose surfaces. The 12 facets are set in both, yet appear for the mesh alone.
  void ImportRows_data() {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QStringList>("notTold");
    QTest::addColumn<QStringList>("rows");
    // The record carries a volume of 8 here as well, but an open mesh encloses none, so the row
    // reads "-" instead of 8.00 mm³.
    QTest::newRow("open mesh")
        << "mesh" << false << QStringList{"the stand-in does not check a mesh's triangles"}
        << QStringList{"file\tpart.stl",  "format\tSTL",         "header\tgood cube", "bytes\t0",     "closed\tno",
                       "pieces\t1",       "volume\t-",           "units\tnone declared", "cautions\t1",
                       "unknown\t1 question not answered", "Technical\t", "  Engine\tmesh reader 2",
                       "  Digest\t0123456789abcdef", "  Triangles\t12"};
    QTest::newRow("brep")
        << "brep" << true << QStringList{}
        << QStringList{"file\tpart.stl",    "format\tSTL",      "written by\tsome CAD", "bytes\t0",
                       "solids\t0",         "loose surfaces\t2", "volume\t8.00 mm³",     "units\tinch",
                       "cautions\t1",       "unknown\tevery question answered", "Technical\t",          "  Engine\tmesh reader 2",
                       "  Digest\t0123456789abcdef"};
  }
  void ImportRows() {
    QFETCH(QString, reader);
    QFETCH(bool, closed);
    QFETCH(QStringList, notTold);
    QFETCH(QStringList, rows);
    MainWindow w;
    w.nobodyHere = true;
    // A build shown before: its geometry check does not head the import.
    w.answers().ShowBuildInPanels(BuildRecordForPanels(), "/p/bracket.stl", QJsonObject());
    // Filled once for both readers, including fields that one of them must not show: freeFaces
    // becomes "loose surfaces" for the B-rep and has no row for the mesh.
    ImportRecord record;
    record.engine = "mesh reader 2";
    record.reader = reader;
    record.format = "STL";
    record.sha256 = kDigest;
    record.facets = 12;
    record.components = 1;
    record.meshClosed = closed;
    record.freeFaces = 2;
    record.volumeMm3 = 8;
    record.cautions = {"facets face both ways"};
    record.notTold = notTold;
    // What an STL's head holds is no writer's name; a B-rep file names its writer.
    record.writtenBy = reader == "brep" ? "some CAD" : "good cube";
    if (reader == "brep") {
      record.unitsDeclared = "inch";
      record.lengthsAreOutBy = 25.4;
    }
    w.answers().ShowImportInPanels(record, "/p/part.stl", "drawn");
    // The build shown first has no Technical row, so this one can only come from the import.
    // Waiting for a label both share, such as the volume, could be satisfied by the old rows.
    QTRY_VERIFY(RowLabelled(w.details, "Technical"));
    QCOMPARE(RowsOf(w.details), rows);
    QCOMPARE(RowsOf(w.outliner), (QStringList{"part\timport, STL", "  cautions\t1"}));
    QCOMPARE(RowLabelled(w.details, "cautions")->toolTip(1), QStringLiteral("facets face both ways"));
    // The engine's own sentences stand behind the count.
    QCOMPARE(RowLabelled(w.details, "unknown")->toolTip(1),
             notTold.isEmpty() ? QStringLiteral("every question answered") : notTold.join('\n'));
    // One comparison covers both directions: the dash of an open mesh has to be grey, and the real
    // volume of a closed one must not be.
    QCOMPARE(RowLabelled(w.details, "volume")->foreground(1).color() == QColor(138, 143, 152), !closed);
    if (reader == "brep")
      QCOMPARE(RowLabelled(w.details, "units")->toolTip(1),
               QStringLiteral("the reader did not convert it, so every length here is 25.4 times smaller than the "
                              "model"));
  }

  // Separates a null from a missing key. A null area says the section has none and reads N/A; a
  // missing area falls back to 0.0000 mm², while a missing centroid reads "not given".
  void SectionRows_data() {
    QTest::addColumn<QJsonValue>("area");
    QTest::addColumn<QJsonValue>("centroid");
    QTest::addColumn<QString>("areaRow");
    QTest::addColumn<QString>("centroidRow");
    QTest::newRow("open: null is N/A") << QJsonValue(QJsonValue::Null) << QJsonValue(QJsonValue::Null)
                                       << "area\tN/A" << "centroid\tN/A";
    QTest::newRow("missing is a zero figure, or not given")
        << QJsonValue(QJsonValue::Undefined) << QJsonValue(QJsonValue::Undefined) << "area\t0.0000 mm²"
        << "centroid\tnot given";
  }
  void SectionRows() {
    QFETCH(QJsonValue, area);
    QFETCH(QJsonValue, centroid);
    QFETCH(QString, areaRow);
    QFETCH(QString, centroidRow);
    MainWindow w;
    w.nobodyHere = true;
    w.answers().ShowBuildInPanels(BuildRecordForPanels(), "/p/bracket.stl", QJsonObject());
    QTemporaryDir folder;
    w.answers().ShowSectionInPanels(SectionRecordForPanels(area, centroid), folder.path());
    // As with the import, the build shown just before has no Technical row, so its appearance
    // marks the section's own rows.
    QTRY_COMPARE(RowLabelled(w.details, "Technical") != nullptr, true);
    const QStringList rows = RowsOf(w.details);
    // The wording of row 14, "outline drawn", is not fixed here: the actual row is put into the
    // expected list and its label is checked afterwards. A row added above it shifts the index,
    // which then has to change in both places. value() gives an empty string if the list is too
    // short, so the comparison fails cleanly.
    const QStringList expected{"mismatch\tthe area is off",
                               "name\tcut",
                               "cut from\ta.step",
                               "plane at\t0.000, 0.000, 5.000 mm",
                               "plane normal\t0.000, 0.000, 1.000",
                               "plane offset\t5.000 mm along that normal",
                               "solid reaches\t-5.000 to 12.000 mm along the same normal",
                               areaRow,
                               "perimeter\t52.5000 mm",
                               "loops\t2",
                               centroidRow,
                               "on the boundary\tyes",
                               "outline deflection\t0.01000 mm, for the drawing only",
                               "drawing\tcut.svg",
                               rows.value(14),
                               "Technical\t",
                               "  Engine\tkesk section 1",
                               "  Spec digest\tshort"};
    QCOMPARE(rows, expected);
    QVERIFY(rows.value(14).startsWith("outline drawn\t"));
    QCOMPARE(RowLabelled(w.details, "outline drawn")->foreground(1).color(), QColor(138, 143, 152));
    // isNull() is false for an undefined value, so the tooltip is checked in the null row and
    // skipped in the missing one.
    if (area.isNull()) QCOMPARE(RowLabelled(w.details, "area")->toolTip(0), QStringLiteral("Section is open. No area."));
    QCOMPARE(RowsOf(w.outliner), (QStringList{"cut\tsection", "  loop 1\tclosed, 40.000 mm round, 64 points in the drawing",
                                              "  loop 2\topen, no bounded area, 12.500 mm round, 7 points in the drawing"}));
    // Showing a section also turns the centre stack to page 2; the number depends on the order in
    // which the pages are added.
    QCOMPARE(w.centreStack->currentIndex(), 2);
  }

  void ANormalIsNoLength() {
    // In inches the plane's place is converted and its normal is not.
    Figures::Now().system = Figures::System::Inches;
    MainWindow w;
    w.nobodyHere = true;
    QTemporaryDir folder;
    w.answers().ShowSectionInPanels(SectionRecordForPanels(QJsonValue(1.0), QJsonValue()), folder.path());
    const QString normal = RowLabelled(w.details, "plane normal")->text(1);
    const QString at = RowLabelled(w.details, "plane at")->text(1);
    // Both texts are copied out and the units put back before anything is compared. A failed
    // QCOMPARE returns at once, and the cases that follow would then run in inches and fail on
    // their millimetre texts.
    Figures::Now().system = Figures::System::Millimetres;
    QCOMPARE(normal, QStringLiteral("0.000, 0.000, 1.000"));
    QVERIFY2(at.endsWith(" in"), qPrintable(at));
  }

  void AReopenedSectionItemFillsThePanels() {
    QTemporaryDir dir;
    WriteFileForRun(dir.filePath("cut.cadsection.json"),
                    QJsonDocument(SectionRecordForPanels(QJsonValue(5.0), QJsonArray{1, 2, 3})).toJson());
    MainWindow w;
    w.nobodyHere = true;
    // The project file itself is never written. Its path supplies the folder against which the
    // item's relative path, cut.cadsection.json, is resolved.
    w.project().workingSet.path = dir.filePath("p.keskproj.json");
    ProjectItem item;
    item.name = "cut";
    item.kind = "section";
    item.path = "cut.cadsection.json";
    QString why;
    // ShowItem reads the record back from disk, so this covers the way from a project item to the
    // same rows that a fresh section fills. On failure the test prints the reason it gave.
    QVERIFY2(w.projectLife().ShowItem(item, why), qPrintable(why));
    QTRY_VERIFY(RowLabelled(w.details, "Technical"));
    // The counterpart to the null and missing cases: real numbers come out with four decimals for
    // the area and three for the centroid.
    QCOMPARE(RowLabelled(w.details, "area")->text(1), QStringLiteral("5.0000 mm²"));
    QCOMPARE(RowLabelled(w.details, "centroid")->text(1), QStringLiteral("1.000, 2.000, 3.000 mm"));
    QCOMPARE(w.centreStack->currentIndex(), 2);
  }

  void PatternRows() {
    MainWindow w;
    w.nobodyHere = true;
    QTemporaryDir folder;
    w.answers().ShowPatternInPanels(PatternRecordForPanels(), folder.path());
    QTRY_VERIFY(RowLabelled(w.details, "Technical"));
    // Whether the viewport drew each copy as asked is its own business: its "drawn how"
    // row is left out here.
    QStringList rows = RowsOf(w.details);
    // The filter goes by the label up to the tab, so the fixed positions used below hold whether
    // or not such a row is present.
    rows.removeIf([](const QString& row) { return row.startsWith("drawn how\t"); });
    QCOMPARE(rows.mid(0, 13),
             (QStringList{"overlap\tcopy 1 and copy 2 share 3 mm3", "name\trow", "repeats\ta.step", "kind\tlinear",
                          "copies\t2", "asked for\ttwo copies", "solids measured\t2", "volume expected\t12.0000 mm³",
                          "volume measured\t12.0000 mm³",
                          "centre of mass expected\tnone: this pattern has no closed form for it",
                          "centre of mass measured\tnot given", "size\tnot given", "written\trow.step"}));
    QCOMPARE(rows.mid(13, 3), (QStringList{"Technical\t", "  Engine\tkesk pattern 1", "  Spec digest\t0123456789abcdef"}));
    QCOMPARE(RowsOf(w.outliner),
             (QStringList{"row\tlinear pattern of 2", "  copy 1\tmoved 10.000, 0.000, 0.000 mm, ",
                          "  copy 2\tturned 90.000 degrees, centre of mass 1.000, 2.000, 3.000 mm"}));
  }
};

KESK_TEST(PanelFillersTest)
#include "PanelFillersTest.moc"
