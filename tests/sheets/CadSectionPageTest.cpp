/*
 * Checks what a CadSectionPage says about a section record, both as the full text in order and as
 * single cells with their ink. The JSON of shaft.cadsection.json is altered field by field, read
 * by ReadSection and handed to Show together with the path of the record file. That path is what
 * lets the page look for the drawing beside the record; most cases pass an empty one. Cells are
 * found by object name, so renaming a row on the page breaks the lookups here.
 */
#include "KeskTest.h"
#include "SheetsTestKit.h"

#include "../records/RecordTestKit.h"
#include "common/FileNames.h"
#include "common/Figures.h"
#include "records/CadSectionRecord.h"
#include "sheets/CadSectionPage.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

QJsonObject Shaft() {
  return RecordTestKit::Fixture(QStringLiteral("shaft.cadsection.json"));
}

// Meant only for records the reader accepts: a refusal stops the program through qFatal and prints
// the reader's reason.
CadSectionRecord ReadSection(const QJsonObject& json) {
  CadSectionRecord record;
  QString why;
  if (!ReadCadSectionRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

using SheetsTestKit::ValueOf;

// Builds one entry for the record's "loops" array; the keys must be spelled as the reader expects
// them.
QJsonObject Loop(bool closed, double mm, int points) {
  return QJsonObject{{"closed", closed}, {"lengthMm", mm}, {"outlinePoints", points}};
}

}  // namespace

class CadSectionPageTest : public QObject {
  Q_OBJECT

 private slots:
  // Puts the shared number setting back to its default before each test and data row, as the
  // expected texts are written for that default.
  void init() { Figures::Now() = Figures::Setting(); }

  void SaysTheWholeRecordInOrder() {
    CadSectionPage page(nullptr);
    // The path is empty, so there is no folder to look in and the "Saved" line below is a dash.
    page.Show(ReadSection(Shaft()), QString());
    // The figures fit a cylinder 20 mm across and 100 mm tall, cut half way up: area π × 10² =
    // 314.159265, perimeter 2π × 10 = 62.831853, volume 100 times the area. Lines under "This
    // window adds" have three parts, the last naming the rows that the qualification concerns.
    const QStringList expected{
        "The cut",
        "name  shaft-mid",
        "plane  through 0, 0, 50 mm    facing 0, 0, 1",
        "sits at  50 mm along the normal, of 0 to 100 mm",
        "engine  kesk section 0.9: Part.Shape.slice",
        "recorded  2026-12-01T10:00:00Z",
        "This window adds",
        "the drawing  discretised  drawn to, loop 1",
        "the area  the kernel's own  area, perimeter",
        "the plane's place  on the solid's own axis  sits at",
        "the digests  as recorded  drawing sha256, Part checksum",
        "Method",
        "asked for  a cut half way up",
        "mismatches  No problems",
        "Section Measurements",
        "area  314.159265 mm²",
        "perimeter  62.831853 mm",
        "which is  62.831853 mm",
        "extents  20 by 20 mm",
        "centre of the cut  0, 0, 50 mm",
        "The loops, and how the drawing was made",
        "loop 1  closed    62.831853 mm    64 points in the picture",
        "drawn to  0.05 mm",
        "on a face  no",
        "The solid it cut",
        "engine  FreeCAD 1.0",
        "solids  1",
        "closed  yes",
        "volume  31415.9265 mm³",
        "surface area  6911.5 mm²",
        "Centre of Mass  0, 0, 50 mm",
        "Bounding Box  20 by 20 by 100 mm",
        "The files",
        "of  shaft.step",
        "Part checksum  11",
        "drawing  shaft-mid.svg",
        "Saved  -",
        "drawing sha256  22",
        "Definition checksum  5a",
        "stands on  shaft.step cut shaft-mid.svg",
        "Not shown on this page",
        "Not Shown  nothing",
    };
    QCOMPARE(page.WhatItSays().split('\n'), expected);
  }

  // With returns an altered copy, so the fixture object stays as it was and every row differs from
  // it only in the change it names.
  void RowsCarryValueAndInk_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("ink");

    const QJsonObject shaft = Shaft();
    // A null area gets more than a dash: the cell also says why there is no number.
    QTest::newRow("open outline") << With(shaft, "areaMm2", QJsonValue::Null) << "CadSectionArea"
                                  << "-   the outline did not close, so it bounds no area" << kInkDim;
    QTest::newRow("no loops") << With(shaft, "loops", QJsonArray{}) << "CadSectionLoops"
                              << "-" << kInkDim;
    // The same empty list feeds two rows with different inks: the loops row is dim, while the sum
    // keeps the normal ink.
    QTest::newRow("no loops, no sum") << With(shaft, "loops", QJsonArray{}) << "CadSectionLoopSum"
                                      << "-" << kInkValue;
    // One closed and one open loop. The sum is written out as its terms, "30 + 12.5 mm" and not
    // 42.5, and the open loop is counted in it.
    const QJsonObject two = With(shaft, "loops", QJsonArray{Loop(true, 30, 12), Loop(false, 12.5, 5)});
    QTest::newRow("loop sum") << two << "CadSectionLoopSum"
                              << "30 + 12.5 mm" << kInkValue;
    QTest::newRow("closed loop") << two << "CadSectionLoop1"
                                 << "closed    30 mm    12 points in the picture" << kInkValue;
    QTest::newRow("open loop") << two << "CadSectionLoop2"
                               << "open    12.5 mm    5 points in the picture" << kInkDim;
    QTest::newRow("on a face") << With(shaft, "onTheBoundary", true) << "CadSectionOnBoundary"
                               << "yes" << kInkDim;
    // Nought is a stated value here and not a missing one, so it is shown as "0 mm", in the soft
    // ink, and not as a dash.
    QTest::newRow("no deflection") << With(shaft, "outlineDeflectionMm", 0) << "CadSectionDeflection"
                                   << "0 mm" << kInkSoft;
    // Without a reach the "of 0 to 100 mm" part cannot be written, but the position along the
    // normal still can and keeps its normal ink.
    QTest::newRow("no reach") << With(shaft, "reachMm", QJsonValue::Null) << "CadSectionReach"
                              << "50 mm along the normal, and the record states no reach for the solid"
                              << kInkValue;
    QTest::newRow("no extents") << With(shaft, "extentsMm", QJsonValue::Null) << "CadSectionExtents"
                                << "-" << kInkDim;
    QTest::newRow("no centroid") << With(shaft, "centroidMm", QJsonValue::Null) << "CadSectionCentroid"
                                 << "-" << kInkDim;
    // An open solid, unlike an open outline, does not lose its figure: the volume is still shown,
    // and only the "closed" row turns dim.
    QTest::newRow("open shell keeps its volume")
        << With(shaft, "measured.closed", false) << "CadSectionVolume"
        << "31415.9265 mm³" << kInkValue;
    QTest::newRow("open shell") << With(shaft, "measured.closed", false) << "CadSectionClosed"
                                << "no" << kInkDim;
    // The dotted path reaches into the nested "measured" object, leaving its other fields in
    // place.
    QTest::newRow("volume null") << With(shaft, "measured.volumeMm3", QJsonValue::Null) << "CadSectionVolume"
                                 << "-" << kInkDim;
    QTest::newRow("solid centre null")
        << With(shaft, "measured.centreOfMassMm", QJsonValue::Null) << "CadSectionSolidCentre"
        << "-" << kInkDim;
    QTest::newRow("box null") << With(shaft, "measured.sizeMm", QJsonValue::Null) << "CadSectionBox"
                              << "-" << kInkDim;
    QTest::newRow("no relations") << With(shaft, "relations", QJsonArray{}) << "CadSectionRelations"
                                  << "-" << kInkDim;
  }
  void RowsCarryValueAndInk() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, row);
    CadSectionPage page(nullptr);
    page.Show(ReadSection(json), QString());
    QLabel* cell = ValueOf(page, row);
    // Names the missing row and stops before the null label is used.
    QVERIFY2(cell, qPrintable(row));
    // QTEST fetches the "value" column itself, so that column has no QFETCH of its own.
    QTEST(cell->text(), "value");
    QFETCH(QColor, ink);
    QCOMPARE(cell->styleSheet(), SheetRows::Ink(ink));
  }

  void QualificationsFollowTheRecord() {
    CadSectionPage page(nullptr);
    // Three changes act together: an open outline, a plane on a face of the solid, and a
    // deflection of nought.
    QJsonObject json = With(Shaft(), "areaMm2", QJsonValue::Null);
    json = With(json, "onTheBoundary", true);
    json = With(json, "outlineDeflectionMm", 0);
    page.Show(ReadSection(json), QString());
    const QStringList lines = page.WhatItSays().split('\n');
    const qsizetype at = lines.indexOf("This window adds");
    // Taking exactly the two lines after the heading also fixes their order, the plane before the
    // area.
    QCOMPARE(lines.mid(at + 1, 2), (QStringList{"the plane  on a face of the solid  on a face",
                                                "the area  the outline did not close  area"}));
    // With a deflection of 0 the line about a discretised drawing must go; the untouched fixture,
    // at 0.05 mm, has it.
    QVERIFY(!lines.contains("the drawing  discretised  drawn to, loop 1"));
    QCOMPARE(
        page.findChild<QWidget*>("CadSectionArea")->toolTip(),
        QString("the field is written as null because an open outline bounds no area, and this seam does not "
                "invent one; a nought would be a cut of no material"));
  }

  void ListsOfThreeAndUnshownNames() {
    QJsonObject json = With(Shaft(), "askedFor", QJsonArray{"a", "b", "c"});
    // Fields that the page has no row for are listed by name at the end, nested ones with their
    // dotted path.
    json = With(json, "note", "x");
    json = With(json, "plane.tilt", 1);
    CadSectionPage page(nullptr);
    page.Show(ReadSection(json), QString());
    // The text is matched with its line breaks, so "b" and "c" must stand alone on their lines,
    // without a repeated label.
    QVERIFY(page.WhatItSays().contains("Method\nasked for  a\nb\nc\nmismatches  No problems\n"));
    QVERIFY(page.findChild<QWidget*>("CadSectionAsked3"));
    QCOMPARE(ValueOf(page, "CadSectionUnshown")->text(), QString("note, plane.tilt"));
  }

  void TheDrawingBesideTheRecord() {
    QTemporaryDir dir;
    const QString record = dir.filePath("shaft-mid.cadsection.json");
    // The file is left empty, because the page gets its record from ReadSection and needs the path
    // only to find the folder.
    QFile(record).open(QIODevice::WriteOnly);
    CadSectionPage page(nullptr);
    page.Show(ReadSection(Shaft()), record);
    QCOMPARE(ValueOf(page, "CadSectionSvgOnDisk")->text(), QString("not beside the record"));
    QCOMPARE(ValueOf(page, "CadSectionSvgOnDisk")->styleSheet(), SheetRows::Ink(kInkDim));

    // The name must be the one the record gives for its drawing, in the same folder as the record.
    QFile svg(dir.filePath("shaft-mid.svg"));
    QVERIFY(svg.open(QIODevice::WriteOnly));
    svg.write("<svg/>");
    // Closing writes out the buffered bytes before the page is shown again and looks for the file.
    svg.close();
    page.Show(ReadSection(Shaft()), record);
    // No event loop runs here, so the deferred deletions are sent by hand. Otherwise the old row
    // with the same object name could still be found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The page words the folder through FolderForPerson, so the expected text has to pass through
    // it too.
    QCOMPARE(ValueOf(page, "CadSectionSvgOnDisk")->text(), QString("shaft-mid.svg in %1").arg(FolderForPerson(dir.path())));
    QCOMPARE(ValueOf(page, "CadSectionSvgOnDisk")->styleSheet(), SheetRows::Ink(kInkValue));
  }

  void Refusal() {
    CadSectionPage page(nullptr);
    // A refusal works on a page that has never shown a record.
    page.SayRefused("Opening section", "the section record names no drawing on disk");
    QCOMPARE(page.WhatItSays(),
             QString("Opening section\nrefused  the section record names no drawing on disk"));
    QVERIFY(page.findChild<QWidget*>("CadSectionRefused"));
  }
};

// The moc include has to follow the class, whose Q_OBJECT code it defines.
KESK_TEST(CadSectionPageTest)
#include "CadSectionPageTest.moc"
