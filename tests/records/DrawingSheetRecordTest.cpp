/*
 * Checks how a drawing sheet record is read from JSON, which notes about its limits are drawn from
 * it, and how its figures are worded for display. The cases start from one bracket fixture and
 * change members by path, then pass through the reader, so the display texts are mostly tested on
 * records that were really read. Reading is strict about which top-level members exist and about
 * having a view, a drawing path and a source path, but lenient about wrong types further in. The
 * unit system and number of decimals are shared global state, which is put back to its default
 * before each test and each data row.
 */
#include "KeskTest.h"
#include "RecordTestKit.h"

#include "common/Figures.h"
#include "records/DrawingSheetRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

// Gives a new object by value on each call, so a row can alter its copy without touching the next
// row's.
QJsonObject Sheet() {
  return RecordTestKit::Fixture(QStringLiteral("bracket.caddrawsheet.json"));
}

// For records that are expected to be accepted. A refusal ends the whole test program through
// qFatal with the reader's reason, because a helper that returns a value cannot use QVERIFY, which
// returns from its function without one.
DrawingSheetRecord ReadSheetRecord(const QJsonObject& json) {
  DrawingSheetRecord record;
  QString reason;
  if (!ReadDrawingSheetRecord(json, record, reason)) qFatal("refused: %s", qPrintable(reason));
  return record;
}

// The placeholder takes the missing member names, joined by a comma and a space.
const QString kMissing =
    QStringLiteral("the drawing sheet record is missing %1, which every record caddrawsheet writes carries");
const QString kNoView = QStringLiteral("the drawing sheet record has no view, so the sheet has no drawing on it");
const QString kNoDrawing = QStringLiteral(
    "the drawing sheet record names no drawing on disk or no source solid. The figures below have nothing to stand "
    "on");

// The notes from here on share one layout: the subject, what is said of it and the record members
// it rests on, parted by tabs, then a line break and the explanation. The tabs and the break are
// part of the compared text.
const QString kFigures = QStringLiteral(
    "the dimensions\t%1 measured on the part and on the view\tdimensions[].valueMm, dimensions[].techDrawMm\neach "
    "is measured on the solid and again on its projected view; the solid's figure is printed on the sheet, and the "
    "view's is the second side of the same check");
const QString kAbsent = QStringLiteral(
    "dimensions\t%1 not placed\tdimensionsAbsent[]\nthat many were asked for and are missing from the sheet. None of "
    "them is zero; each carries the engine's own reason under Not placed");
const QString kGrid = QStringLiteral(
    "the layout\tgrid\tarrangement\nthe views sit on a grid, not in first or third angle. Read each by its name and "
    "the side it is seen from, not its position");
const QString kLines = QStringLiteral(
    "the lines\tdrawn by the engine\tdimensions[].fromMm, dimensions[].toMm\nthe figures are measured on the solid "
    "and on the view; the engine drew each dimension line itself, between the view's own points");
const QString kDocument = QStringLiteral(
    "the document\tdiffers on every run\tdocumentByteStable\na FreeCAD page is a zip that stamps each entry with its "
    "write time, so two runs of one sheet give different files; its checksum below is this run's");
const QString kDigests = QStringLiteral(
    "checksums\tas the run recorded them\tsvg.sha256, document.sha256\nnothing here read the files again to check "
    "them. The drawing and the page file may have changed since");
const QString kTitle = QStringLiteral(
    "the title block\t%1 of 5 fields left blank\ttitleBlock.part, number, material, finish, drawnBy\nthe drawing "
    "named nothing for that many of the five optional fields, so the block on the paper carries no line for them");

}  // namespace

class DrawingSheetRecordTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and before each of its data rows. The tests below
  // that set Figures::Now() rely on it and do not restore the setting themselves.
  void init() { Figures::Now() = Figures::Setting(); }

  void ReadsTheFixture() {
    const DrawingSheetRecord r = ReadSheetRecord(Sheet());
    QVERIFY(r.read);
    QCOMPARE(r.techDraw, QStringLiteral("FreeCAD 1.0 TechDraw"));
    QCOMPARE(r.documentPath, QStringLiteral("bracket-sheet.FCStd"));
    QVERIFY(r.hasPageMm);
    QCOMPARE(r.pageMm, (std::array<double, 2>{297, 210}));
    QCOMPARE(r.scale, 0.5);
    QCOMPARE(r.titleSheet, QStringLiteral("1 of 1"));
    QCOMPARE(r.titleDrawnWith, QStringLiteral("kesk 0.9"));
    QVERIFY(r.hasPart && r.hasNumber && r.hasMaterial && !r.hasFinish && !r.hasDrawnBy);
    QCOMPARE(r.material, QStringLiteral("steel"));
    QCOMPARE(r.views.size(), 2);
    QCOMPARE(r.views.at(1).name, QStringLiteral("top"));
    QCOMPARE(r.views.at(0).edgesVisible, 12);
    QCOMPARE(r.views.at(0).cellMm, (std::array<double, 2>{140, 100}));
    QCOMPARE(r.dimensions.size(), 1);
    const DrawingSheetDimension& d = r.dimensions.at(0);
    QCOMPARE(d.svgId, QStringLiteral("dim1"));
    // Read at the record's full precision; Cells shows the same figure as plain 100 mm, so the
    // rounding belongs to the text and not to the reader.
    QCOMPARE(d.techDrawMm, 100.0004);
    QCOMPARE(d.subshapeToken, QStringLiteral("edge:l1"));
    QCOMPARE(d.subshapeIndex, 1);
    QVERIFY(!d.hasSubshapeRadius);
    QCOMPARE(d.viewEdge, 3);
    QCOMPARE(d.toMm, (std::array<double, 2>{105, 135}));
    QCOMPARE(r.absent.size(), 1);
    QCOMPARE(r.absent.at(0).why, QStringLiteral("the face is not round"));
    QVERIFY(r.hasVolume && r.hasSize && r.hasCentre);
    QCOMPARE(r.relations.size(), 1);
    QVERIFY(r.unshown.isEmpty() && r.innerUnshown.isEmpty());
  }

  void Refuses_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("reason");
    // An empty object is told about all its missing members in one message, not just the first, in
    // the reader's own order.
    QTest::newRow("empty") << QJsonObject()
                           << kMissing.arg(
                                  "name, engine, techDraw, of, svg, document, sheet, pageMm, scale, scaleLabel, "
                                  "scaleRule, arrangement, titleBlock, views, dimensions, dimensionsAbsent, measured, "
                                  "relations, askedFor, mismatches");
    // Taken out in the reverse order, yet named askedFor first: the order comes from the reader.
    QTest::newRow("askedFor and mismatches") << Without(Without(Sheet(), "mismatches"), "askedFor")
                                             << kMissing.arg("askedFor, mismatches");
    // This object lacks both paths as well, so it would be refused for having no drawing. Getting
    // the message about views instead shows that the check on views comes first.
    QJsonObject pathless = With(Sheet(), "svg.path", "");
    pathless = Without(pathless, "of.path");
    QTest::newRow("no view before no drawing") << With(pathless, "views", QJsonArray()) << kNoView;
    // An object where the array should be counts as having no views, even though the member is
    // present.
    QTest::newRow("views not an array") << With(pathless, "views", QJsonObject{{"name", "front"}}) << kNoView;
    // An empty path is refused just as an absent one is in the next row.
    QTest::newRow("svg without a path") << With(Sheet(), "svg.path", "") << kNoDrawing;
    QTest::newRow("of without a path") << Without(Sheet(), "of.path") << kNoDrawing;
  }

  void Refuses() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, reason);
    // Starts from a record that was filled by a successful read, so the last check can show that a
    // refusal empties it and leaves no figures from the earlier sheet behind.
    DrawingSheetRecord record = ReadSheetRecord(Sheet());
    QString why;
    QVERIFY(!ReadDrawingSheetRecord(json, record, why));
    QCOMPARE(why, reason);
    QVERIFY(!record.read && record.views.isEmpty() && record.name.isEmpty() && !record.hasPageMm);
  }

  // A value of the wrong type is read as empty, zero or not present, and the record is still
  // accepted. The has flags are what tells a missing figure from a real zero.
  void ReadsWrongTypesLeniently() {
    // A null still counts as the member being carried, so this gives an empty list and not the
    // refusal for a missing member.
    QJsonObject json = With(Sheet(), "dimensions", QJsonValue());
    json = With(json, "document.path", "");
    // A page size needs exactly two numbers. The third one makes the whole pair invalid, and the
    // first two are not kept.
    json = With(json, "pageMm", QJsonArray{297, 210, 1});
    json = With(json, "measured.volumeMm3", QJsonValue());
    json = With(json, "measured.solids", 2.5);
    json = With(json, "views[0].edgesVisible", 2.5);
    // An entry that is no object still takes its place in the list as a blank view, so the count
    // stays 2 and later positions do not shift.
    json = With(json, "views[1]", "top");
    json = With(json, "titleBlock.part", 5);
    json = With(json, "scale", "1:2");
    DrawingSheetRecord r = ReadSheetRecord(json);
    QVERIFY(r.dimensions.isEmpty());
    QVERIFY(r.documentPath.isEmpty());
    QVERIFY(!r.hasPageMm);
    QCOMPARE(r.pageMm, (std::array<double, 2>{0, 0}));
    QVERIFY(!r.hasVolume);
    QCOMPARE(r.solids, 0);
    QCOMPARE(r.views.size(), 2);
    QCOMPARE(r.views.at(0).edgesVisible, 0);
    QVERIFY(r.views.at(1).name.isEmpty() && !r.views.at(1).hasDirection);
    QVERIFY(!r.hasPart);
    QCOMPARE(r.scale, 0.0);
    // A volume of 0 is a figure and sets the flag, unlike the null above.
    r = ReadSheetRecord(With(Sheet(), "measured.volumeMm3", 0));
    QVERIFY(r.hasVolume);
    // Whole-number fields inside a dimension follow the same rule as the counts: 2.5 becomes 0 and
    // is not cut down to 2.
    r = ReadSheetRecord(With(Sheet(), "dimensions[0].subshape.index", 2.5));
    QCOMPARE(r.dimensions.at(0).subshapeIndex, 0);
    r = ReadSheetRecord(With(Sheet(), "dimensions[0].viewEdge", 2.5));
    QCOMPARE(r.dimensions.at(0).viewEdge, 0);
  }

  // Members the reader does not know are listed instead of being dropped silently, with top-level
  // names kept apart from those found deeper in.
  void NamesMembersNotDrawn() {
    QJsonObject json = With(Sheet(), "zeta", 1);
    json = With(json, "colour", 1);
    json = With(json, "views[0].colour", "red");
    json = With(json, "views[1].colour", "blue");
    json = With(json, "titleBlock.revision", "B");
    json = With(json, "titleBlock.Company", "K");
    json = With(json, "dimensions[0].style", 1);
    json = With(json, "dimensions[0].subshape.edge", 1);
    json = With(json, "dimensionsAbsent[0].hint", 1);
    json = With(json, "document.bytes", 1);
    json = With(json, "measured.mass", 1);
    json = With(json, "relations[0].note", 1);
    const DrawingSheetRecord r = ReadSheetRecord(json);
    // Sorted by name, although zeta was added before colour.
    QCOMPARE(r.unshown, (QStringList{"colour", "zeta"}));
    // List positions are written as [] so that the colour on both views gives a single entry. The
    // sort goes by character code: "dimensionsAbsent" comes before "dimensions[" because A
    // precedes the bracket, and "Company" before "revision" because capitals precede small
    // letters.
    QCOMPARE(r.innerUnshown,
             (QStringList{"dimensionsAbsent[].hint", "dimensions[].style", "dimensions[].subshape.edge",
                          "document.bytes", "measured.mass", "relations[].note", "titleBlock.Company",
                          "titleBlock.revision", "views[].colour"}));
  }

  void Qualifications_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QStringList>("lines");
    // The fixture names no finish and no drawnBy, which gives 2 of 5 blank. The grid note is
    // missing because its arrangement is not a grid.
    QTest::newRow("fixture") << Sheet()
                             << QStringList{kFigures.arg(1), kAbsent.arg(1), kLines, kDocument, kDigests, kTitle.arg(2)};
    // Each step below takes away the cause of a note until none is left, so that the later rows
    // can bring them back one at a time.
    QJsonObject quiet = With(Sheet(), "dimensions", QJsonArray());
    quiet = With(quiet, "dimensionsAbsent", QJsonArray());
    quiet = With(quiet, "documentByteStable", true);
    quiet = Without(quiet, "svg.sha256");
    // An empty text counts as a field that was given, so filling in the two absent fields this way
    // is enough to silence the title block note.
    quiet = With(quiet, "titleBlock.finish", "");
    quiet = With(quiet, "titleBlock.drawnBy", "");
    QTest::newRow("none") << quiet << QStringList{};
    QTest::newRow("grid") << With(quiet, "arrangement", "grid") << QStringList{kGrid};
    // The arrangement is compared with its case, so this value does not bring the note.
    QTest::newRow("Grid is not grid") << With(quiet, "arrangement", "Grid") << QStringList{};
    // Without the member the page file is taken to differ between runs. That holds only while a
    // document is named; the next row empties its path and the note goes.
    QTest::newRow("stability absent with a document") << Without(quiet, "documentByteStable")
                                                       << QStringList{kDocument};
    QTest::newRow("stability absent without a document")
        << With(Without(quiet, "documentByteStable"), "document.path", "") << QStringList{};
    // An empty title block is still a title block that is present, so the record is accepted and
    // all five fields count as blank.
    QTest::newRow("title block absent") << With(quiet, "titleBlock", QJsonObject()) << QStringList{kTitle.arg(5)};
    // The same dimension twice counts as two, since the note gives the length of the list and does
    // not look for repeats.
    const QJsonValue one = Sheet().value("dimensions").toArray().at(0);
    QJsonObject two = With(Sheet(), "dimensions", QJsonArray{one, one});
    two = With(two, "dimensionsAbsent", QJsonArray());
    QTest::newRow("two dimensions") << two
                                    << QStringList{kFigures.arg(2), kLines, kDocument, kDigests, kTitle.arg(2)};
  }

  void Qualifications() {
    QFETCH(QJsonObject, json);
    QFETCH(QStringList, lines);
    // The whole list is compared, which fixes the order of the notes and rules out extra ones.
    QCOMPARE(DrawingSheetQualifications(ReadSheetRecord(json)), lines);
  }

  void Cells() {
    const DrawingSheetRecord r = ReadSheetRecord(Sheet());
    const DrawingSheetDimension& d = r.dimensions.at(0);
    QCOMPARE(SheetTitleFieldText(r.hasPart, r.part), QStringLiteral("bracket"));
    // A dash stands for a field the record does not carry. The next check shows that a field
    // carried with empty text stays empty, so the two cases can be told apart on screen.
    QCOMPARE(SheetTitleFieldText(r.hasFinish, r.finish), QStringLiteral("-"));
    QCOMPARE(SheetTitleFieldText(true, QString()), QString());
    QCOMPARE(SheetScaleText(r), QStringLiteral("1:2, the largest standard scale that fits"));
    QCOMPARE(SheetPageText(r), QStringLiteral("A4, 297 by 210 mm"));
    QCOMPARE(SheetKernelText(d), QStringLiteral("100 mm"));
    // The record holds 100.0004 here. At four figures that is 100.0, and the trailing zero is
    // dropped.
    QCOMPARE(SheetTechDrawText(d), QStringLiteral("100 mm"));
    QCOMPARE(SheetAgreementText(d), QStringLiteral("under 0.01 mm"));
    QCOMPARE(SheetDimensionOfText(d), QStringLiteral("length of Edge1, front"));
    QCOMPARE(SheetAbsentOfText(r.absent.at(0)), QStringLiteral("diameter of Face2, top"));
    // An edge the spec named by the engine's token is said by its number; a name that is
    // no token stays as it is.
    for (const auto& [of, said] : {std::pair{"edge:Circle:62.8318530718:35,14,0:0,0,1:-:12", "Edge12"},
                                   std::pair{"face:Plane:1050:35,0,7.5:0,-1,0:-:1", "Face1"},
                                   std::pair{"edge:Line:15:0,0,7.5", "edge:Line:15:0,0,7.5"}})
      QCOMPARE(SheetAbsentOfText(DrawingSheetAbsent{"front", QString::fromLatin1(of), "diameter", "why"}),
               QStringLiteral("diameter of %1, front").arg(QString::fromLatin1(said)));
    // The second part runs from the start to the end of the dimension line, in sheet millimetres;
    // its end, 105 by 135, is the toMm read in ReadsTheFixture.
    QCOMPARE(SheetDimensionWhereText(d), QStringLiteral("80, 140 mm    55, 135 mm to 105, 135 mm"));
    QCOMPARE(SheetViewLookText(r.views.at(0)), QStringLiteral("-Y"));
    // A view without a direction gives a dash, not a zero direction.
    QCOMPARE(SheetViewLookText(DrawingSheetView()), QStringLiteral("-"));
    QCOMPARE(SheetViewSizeText(r.views.at(1)), QStringLiteral("50 by 30.5 mm"));
    QCOMPARE(SheetViewExpectedText(r.views.at(1)), QStringLiteral("50 by 30.5 mm"));
    QCOMPARE(SheetViewAtText(r.views.at(1)), QStringLiteral("80, 50 mm"));

    // A copy, so that single members can be changed without disturbing the record. With the
    // subshape reference cleared the text falls back to the name in "of", and an empty unit is
    // read as mm, while a unit that is given, such as deg, is kept.
    DrawingSheetDimension other = d;
    other.subshapeRef.clear();
    other.of = QStringLiteral("the slot");
    other.unit = QString();
    other.valueMm = 2.50;
    QCOMPARE(SheetDimensionOfText(other), QStringLiteral("length of the slot, front"));
    QCOMPARE(SheetKernelText(other), QStringLiteral("2.5 mm"));
    other.unit = QStringLiteral("deg");
    QCOMPARE(SheetKernelText(other), QStringLiteral("2.5 deg"));

    // A record that was never read gives dashes for scale and page.
    DrawingSheetRecord bare;
    QCOMPARE(SheetScaleText(bare), QStringLiteral("-"));
    QCOMPARE(SheetPageText(bare), QStringLiteral("-"));
    bare.scaleRule = QStringLiteral("fits");
    QCOMPARE(SheetScaleText(bare), QStringLiteral(", fits"));
    bare.scaleLabel = QStringLiteral("1:2");
    // The exact word "fit" is spelled out as a sentence, while other rules, such as "fits" just
    // above, are shown as they stand.
    bare.scaleRule = QStringLiteral("fit");
    QCOMPARE(SheetScaleText(bare), QStringLiteral("1:2, the largest standard scale that fits the sheet"));
    bare.sheet = QStringLiteral("A3");
    QCOMPARE(SheetPageText(bare), QStringLiteral("A3"));
    // The second entry is text, so no page size is read and only the sheet name is left to show.
    QCOMPARE(SheetPageText(ReadSheetRecord(With(Sheet(), "pageMm", QJsonArray{297, "210"}))), QStringLiteral("A4"));
  }

  // A drawing's figures read as the part's lengths read elsewhere, never at six places or
  // in exponent form; a difference too small to show is said as under the least step, and
  // a view's direction is the side it is seen from.
  void FiguresReadAsLengths_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("apart");
    QTest::addColumn<QJsonArray>("direction");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("agreement");
    QTest::addColumn<QString>("look");
    // The enum travels through the data table as an int and is cast back in the test.
    const int mm = int(Figures::System::Millimetres);
    const int in = int(Figures::System::Inches);
    // Four figures turn 160.298164 into 160.3. An exact zero difference reads "0 mm", not "under
    // 0.01 mm", which is kept for differences that exist but are too small to show.
    QTest::newRow("six places") << mm << 160.298164 << 0.0 << QJsonArray{0, 0, 1} << "160.3 by 10 mm" << "0 mm"
                                << "+Z";
    // The sign of the difference is dropped: -4e-6 is judged by its size, which is below the least
    // step of 0.01 mm.
    QTest::newRow("tiny difference") << mm << 80.161369 << -4e-6 << QJsonArray{1, 0, 0} << "80.16 by 10 mm"
                                     << "under 0.01 mm" << "+X";
    QTest::newRow("difference shown") << mm << 50.0 << 0.05 << QJsonArray{0, -1, 0} << "50 by 10 mm" << "0.05 mm"
                                      << "-Y";
    // 160.298164 / 25.4 is 6.31095, shown as 6.311, and 10 / 25.4 is 0.3937. The least step
    // follows the system too, here 0.0001 in.
    QTest::newRow("inches") << in << 160.298164 << 2.218e-5 << QJsonArray{-1, 0, 0} << "6.311 by 0.3937 in"
                            << "under 0.0001 in" << "-X";
    // A direction along no single axis has no letter, so its three parts are given at three
    // places.
    QTest::newRow("pictorial") << mm << 10.0 << 0.0 << QJsonArray{0.57735, -0.57735, 0.57735} << "10 by 10 mm"
                               << "0 mm" << "0.577, -0.577, 0.577";
  }

  void FiguresReadAsLengths() {
    QFETCH(int, system);
    QFETCH(double, width);
    QFETCH(double, apart);
    QFETCH(QJsonArray, direction);
    QFETCH(QString, size);
    QFETCH(QString, agreement);
    QFETCH(QString, look);
    // The -1 means no fixed number of decimals. It must be set before the texts are made, because
    // they read the shared setting when called.
    Figures::Now() = Figures::Setting{Figures::System(system), -1};
    QJsonObject json = With(Sheet(), "views[0].widthMm", width);
    json = With(json, "views[0].heightMm", 10);
    json = With(json, "views[0].direction", direction);
    json = With(json, "dimensions[0].agreementMm", apart);
    const DrawingSheetRecord r = ReadSheetRecord(json);
    QCOMPARE(SheetViewSizeText(r.views.at(0)), size);
    QCOMPARE(SheetAgreementText(r.dimensions.at(0)), agreement);
    QCOMPARE(SheetViewLookText(r.views.at(0)), look);
  }

  // The kernel's and TechDraw's figures keep the record's unit; the rest follows the system.
  void CellsInOtherSystems_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("agreement");
    QTest::addColumn<QString>("kernel");
    QTest::addColumn<QString>("viewAt");
    // The least step of 0.01 mm becomes 0.00001 m, and the page's 297 mm becomes 0.297 m, while
    // the kernel figure stays at 100 mm in every row.
    QTest::newRow("m") << int(Figures::System::Metres) << -1 << "A4, 0.297 by 0.21 m" << "under 0.00001 m"
                       << "100 mm" << "0.08, 0.05 m";
    // 297 / 25.4 is 11.693 and 210 / 25.4 is 8.2677, each cut to four figures. In the position, 80
    // / 25.4 is 3.1496 and rounds to 3.150 with its zero kept.
    QTest::newRow("in") << int(Figures::System::Inches) << -1 << "A4, 11.69 by 8.268 in" << "under 0.0001 in"
                        << "100 mm" << "3.150, 1.969 in";
    // Three chosen places make the least step finer, 0.001 mm, but do not pad whole figures: the
    // page still reads 297 and not 297.000.
    QTest::newRow("mm, 3 places") << int(Figures::System::Millimetres) << 3 << "A4, 297 by 210 mm"
                                  << "under 0.001 mm" << "100 mm" << "80, 50 mm";
  }

  void CellsInOtherSystems() {
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(QString, page);
    QFETCH(QString, agreement);
    QFETCH(QString, kernel);
    QFETCH(QString, viewAt);
    Figures::Now() = Figures::Setting{Figures::System(system), decimals};
    const DrawingSheetRecord r = ReadSheetRecord(Sheet());
    QCOMPARE(SheetPageText(r), page);
    QCOMPARE(SheetAgreementText(r.dimensions.at(0)), agreement);
    QCOMPARE(SheetKernelText(r.dimensions.at(0)), kernel);
    QCOMPARE(SheetViewAtText(r.views.at(1)), viewAt);
  }
};

KESK_TEST(DrawingSheetRecordTest)
#include "DrawingSheetRecordTest.moc"
