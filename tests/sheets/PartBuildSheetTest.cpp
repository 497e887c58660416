/*
 * Loads a part build record from a fixture, edits its JSON per case, shows it on a page and
 * compares what the page says and how its cells look. JSON goes through the real reader first, so
 * a test feeds the page only records the reader accepts, apart from the refusal text that is
 * handed straight to the page. Whole pages are checked through the spoken text, single rows
 * through the object names of their widgets. The figure settings are global state shared by the
 * tests and are reset before each one.
 */
#include "KeskTest.h"
#include "common/Sentences.h"
#include "SheetsTestKit.h"

#include "../records/RecordTestKit.h"
#include "common/Figures.h"
#include "records/PartBuildRecord.h"
#include "sheets/PartBuildSheet.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QJsonArray>
#include <QLabel>
#include <QTest>

using RecordTestKit::With;

namespace {

// Hands back the JSON by value, so a test can alter its own object without changing what the next
// one starts from.
QJsonObject Screw() {
  return RecordTestKit::Fixture(QStringLiteral("m6.partbuild.json"));
}

// A refused record ends the whole test program through qFatal, not just the current test, so a
// typo in a case's JSON shows up as an abort with the reader's reason.
PartBuildRecord ReadPartBuild(const QJsonObject& json) {
  PartBuildRecord record;
  QString why;
  if (!ReadPartBuildRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

// The clause is a QJsonValue so that a case can pass either a JSON null or a string. Every
// dimension made here has the same single "a table" source, which the test of established lines
// depends on.
QJsonObject Dimension(const QString& symbol, double mm, const QString& limit, const QJsonValue& clause,
                      const QString& standard = QStringLiteral("ISO 4762")) {
  return QJsonObject{{"symbol", symbol},
                     {"means", "a size"},
                     {"limit", limit},
                     {"valueMm", mm},
                     {"standard", standard},
                     {"clause", clause},
                     {"establishedBy", QJsonArray{"a table"}}};
}

// The cells of the row with this object name, in their order.
using SheetsTestKit::CellsOf;

// A row needs at least a caption and a value; with fewer than two cells the answer is null, so a
// caption is not mistaken for a value.
QLabel* LastValueOf(QWidget& page, const QString& objectName) {
  const QList<QLabel*> cells = CellsOf(page, objectName);
  return cells.size() < 2 ? nullptr : cells.last();
}

}  // namespace

// QTest runs the private slots as tests and pairs each one with its _data slot by name. Q_OBJECT
// in a .cpp needs the .moc include at the end.
class PartBuildSheetTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test and before each data row. Without it the inch setting of one case would
  // carry over into the tests that follow.
  void init() { Figures::Now() = Figures::Setting(); }

  // Pins captions, order and headings together: a row added, renamed or moved in the sheet has to
  // be changed here too. A line without a caption, such as "a maker's drawing", continues the list
  // started on the line above.
  void SaysTheWholeRecordInOrder() {
    PartBuildSheet page(nullptr);
    page.Show(ReadPartBuild(Screw()));
    const QStringList expected{
        "Part",
        "designation  ISO 4762 M6x20",
        "title  Hexagon socket head cap screw M6 x 20",
        "standard  ISO 4762",
        "family  socket head cap screw",
        "recorded  2026-12-01T10:00:00Z",
        "This window adds",
        "clause  null  dimensions[].clause",
        "digests  as recorded  build.step.sha256, build.stl.sha256",
        "solid  read off STEP  build.measured",
        "Method",
        "mismatches  No problems",
        "kernel mismatches  No problems",
        "asked for  an M6 by 20 screw",
        "Figures",
        "d  6 mm    nominal    thread diameter    [ISO 4762]",
        "dk  10 mm    max    head diameter    [ISO 4762]",
        "clauses  -",
        "Solid Summary",
        "the solid is  a plain cylinder shank under a cylindrical head with a hexagon socket",
        "it is NOT  no thread is modelled",
        "Measured off the exported file",
        "engine  FreeCAD 1.0",
        "solids  1",
        "closed  yes",
        "volume  950.5 mm³",
        "surface area  700.25 mm²",
        "Bounding Box  10 x 10 x 26 mm",
        "Centre of Mass  0, 0, 9.5 mm",
        "Configuration",
        "which set  M6",
        "parameters  d 6",
        "not built by this run  M8",
        "The files it wrote",
        "build name  m6x20",
        "Definition checksum  77",
        "build engine  kesk cad build 0.9",
        "built  2026-12-01T10:00:00Z",
        "step  m6x20.step",
        "STEP checksum  88",
        "stl  m6x20.stl",
        "stl sha256  99",
        "stamp flattened  yes",
        "record  m6x20.partbuild.json",
        "Established by",
        "established  the library's table of nominal sizes",
        "a maker's drawing",
        "Not shown on this page",
        "Not Shown  nothing",
    };
    QCOMPARE(page.WhatItSays().split('\n'), expected);
    // With no clause on either dimension the row still stands, as a dash in dim ink.
    QCOMPARE(LastValueOf(page, "PartBuildClauses")->styleSheet(), SheetRows::Ink(kInkDim));
  }

  void FigureRowsShareOneColumn_data() {
    QTest::addColumn<QJsonArray>("dimensions");
    QTest::addColumn<QString>("widest");
    // "6 mm" is narrower than "00 mm", so the column falls back to that minimum.
    QTest::newRow("small figures keep the floor")
        << QJsonArray{Dimension("d", 6, "nominal", QJsonValue::Null)} << "00 mm";
    // The widest figure sets the column for both rows, so the short "6 mm" row is widened as well.
    QTest::newRow("a long figure widens it")
        << QJsonArray{Dimension("d", 6, "nominal", QJsonValue::Null), Dimension("L", 1234.5678, "max", "7.2")}
        << "1234.5678 mm";
  }
  void FigureRowsShareOneColumn() {
    QFETCH(QJsonArray, dimensions);
    QFETCH(QString, widest);
    PartBuildSheet page(nullptr);
    page.Show(ReadPartBuild(With(Screw(), "dimensions", dimensions)));
    // The width is measured in the font of the widget holding the cue label, plus two letters "n"
    // of spacing. Measuring in another font would give a different pixel count.
    const QFontMetrics metrics = page.findChild<QLabel*>("SheetCue")->parentWidget()->fontMetrics();
    const int width = metrics.horizontalAdvance(widest) + metrics.horizontalAdvance("nn");
    QCOMPARE(page.FigureColumnWidth(), width);
    for (const QJsonValue& d : dimensions) {
      const QList<QLabel*> cells =
          CellsOf(page, "PartBuildFigure_" + d.toObject().value("symbol").toString());
      QCOMPARE(cells.size(), 4);
      // Equal minimum and maximum widths fix the cell, so the layout can neither stretch nor
      // squeeze it out of line with the other rows.
      QCOMPARE(cells[1]->minimumWidth(), width);
      QCOMPARE(cells[1]->maximumWidth(), width);
    }
  }

  void FigureCells_data() {
    QTest::addColumn<QJsonObject>("dimension");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QColor>("limitInk");
    QTest::addColumn<QString>("means");

    QTest::newRow("nominal") << Dimension("d", 6, "nominal", QJsonValue::Null) << "6 mm" << kInkValue
                             << "a size    [ISO 4762]";
    QTest::newRow("max") << Dimension("d", 6.25, "max", QJsonValue::Null) << "6.25 mm" << kInkDim
                         << "a size    [ISO 4762]";
    // The match on "nominal" is case sensitive: the capitalised word is shown as written but gets
    // the dim ink of any other limit.
    QTest::newRow("Nominal in other case")
        << Dimension("d", 6, "Nominal", QJsonValue::Null) << "6 mm" << kInkDim << "a size    [ISO 4762]";
    // An empty standard drops the brackets and the gap before them, leaving only the meaning. The
    // empty limit keeps its cell, so the row still has four.
    QTest::newRow("empty limit, no standard")
        << Dimension("d", 6, "", QJsonValue::Null, "") << "6 mm" << kInkDim << "a size";
  }
  void FigureCells() {
    QFETCH(QJsonObject, dimension);
    PartBuildSheet page(nullptr);
    page.Show(ReadPartBuild(With(Screw(), "dimensions", QJsonArray{dimension})));
    const QList<QLabel*> cells = CellsOf(page, "PartBuildFigure_d");
    QCOMPARE(cells.size(), 4);
    QCOMPARE(cells[0]->text(), QString("d"));
    QTEST(cells[1]->text(), "figure");
    QCOMPARE(cells[1]->styleSheet(), SheetRows::Ink(kInkBright));
    QCOMPARE(cells[2]->text(), dimension.value("limit").toString());
    QFETCH(QColor, limitInk);
    QCOMPARE(cells[2]->styleSheet(), SheetRows::Ink(limitInk));
    QTEST(cells[3]->text(), "means");
    // The explanation hangs on the row widget, not on the individual cells.
    QCOMPARE(cells[0]->parentWidget()->toolTip(), PartBuildSheet::WHY_FIGURE);
  }

  // The part's figures converted out of millimetres read at four significant figures,
  // never at the record's six places carried into the other unit.
  void FiguresInOtherSystems_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("mm") << int(Figures::System::Millimetres) << QStringList{"6 mm", "950.5 mm³", "700.25 mm²"};
    // 6 / 25.4 = 0.23622 gives 0.2362, 950.5 / 25.4³ = 0.058003 gives 0.05800 with its trailing
    // zeros kept, and 700.25 / 25.4² = 1.08539 gives 1.085.
    QTest::newRow("in") << int(Figures::System::Inches) << QStringList{"0.2362 in", "0.05800 in³", "1.085 in²"};
  }
  void FiguresInOtherSystems() {
    QFETCH(int, system);
    QFETCH(QStringList, texts);
    // The system travels through the data table as an int and is cast back here. It is set before
    // Show, which draws the rows.
    Figures::Now() = Figures::Setting{Figures::System(system), -1};
    PartBuildSheet page(nullptr);
    page.Show(ReadPartBuild(With(Screw(), "dimensions", QJsonArray{Dimension("d", 6, "nominal", QJsonValue::Null)})));
    const QStringList shown{CellsOf(page, "PartBuildFigure_d").value(1)->text(),
                            LastValueOf(page, "PartBuildVolume")->text(), LastValueOf(page, "PartBuildArea")->text()};
    QCOMPARE(shown, texts);
  }

  // Only symbols that have a clause are listed, so d appears and k is left out. One clause is
  // enough to remove the "clause null" qualification, which the unedited fixture does draw.
  void ClausesAndTheirQualification() {
    PartBuildSheet page(nullptr);
    page.Show(ReadPartBuild(
        With(Screw(), "dimensions",
             QJsonArray{Dimension("d", 6, "nominal", "5.1"), Dimension("k", 6, "max", QJsonValue::Null)})));
    QCOMPARE(LastValueOf(page, "PartBuildClauses")->text(), QString("d 5.1"));
    QCOMPARE(LastValueOf(page, "PartBuildClauses")->styleSheet(), SheetRows::Ink(kInkValue));
    QVERIFY(!page.WhatItSays().contains("clause  null"));
  }

  // Two dimensions may share a symbol, and then their rows share an object name. Both cite "a
  // table", and the repeated source is drawn once, so there is a first established row and no
  // second.
  void SameSymbolTwiceAndOneEstablishedLine() {
    PartBuildSheet page(nullptr);
    page.resize(800, 600);
    page.Show(ReadPartBuild(With(Screw(), "dimensions",
                        QJsonArray{Dimension("s", 5, "nominal", QJsonValue::Null),
                                   Dimension("s", 5.2, "max", QJsonValue::Null)})));
    const QList<QWidget*> rows = page.findChildren<QWidget*>("PartBuildFigure_s");
    QCOMPARE(rows.size(), 2);
    QVERIFY(page.findChild<QWidget*>("PartBuildEstablished1"));
    QCOMPARE(page.findChild<QWidget*>("PartBuildEstablished2"), nullptr);

    page.show();
    // hasFocus() is true only in an active window, so the focus check has to wait for activation.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QString said;
    QVERIFY2(page.FocusControl("PartBuildFigure_s", said), qPrintable(said));
    QCOMPARE(said, Sentences::StandingAlone(PartBuildSheet::WHY_FIGURE));
    // Of two rows with one name, the first drawn takes the focus.
    QVERIFY(rows[0]->hasFocus());
    // The same string carries the row's explanation on success and the reason for failure
    // otherwise.
    QVERIFY(!page.FocusControl("Nowhere", said));
    QCOMPARE(said, QString("there is no row called Nowhere on the part sheet"));
  }

  // Rows of a filled list are numbered from 1 and only the first has the caption; an empty list
  // gets one dim row under the name without a number. The empty request list also changes its
  // caption from "asked for" to "Requested".
  void ListsAndTheirEmptyRows() {
    QJsonObject json = With(Screw(), "build.askedFor", QJsonArray{});
    json = With(json, "geometryIsNot", QJsonArray{});
    json = With(json, "mismatches", QJsonArray{"m1", "m2", "m3"});
    PartBuildSheet page(nullptr);
    page.Show(ReadPartBuild(json));
    const QString said = page.WhatItSays();
    QVERIFY(said.contains(
        "Method\nmismatches  m1\nm2\nm3\nkernel mismatches  No problems\nRequested  nothing\n"));
    QCOMPARE(LastValueOf(page, "PartBuildMismatch3")->styleSheet(), SheetRows::Ink(kInkDim));
    QCOMPARE(LastValueOf(page, "PartBuildAskedFor")->styleSheet(), SheetRows::Ink(kInkDim));
    QCOMPARE(LastValueOf(page, "PartBuildGeometryIsNot")->text(), QString("-"));
    QCOMPARE(LastValueOf(page, "PartBuildGeometryIsNot")->styleSheet(), SheetRows::Ink(kInkDim));
  }

  // Paths are sorted by character code, so the capital in "Top" comes before "build", and
  // "build.extra" before "build.measured". The index in dimensions[0] is reduced to [], so a name
  // repeated across entries needs only one path.
  void UnshownNamesGetTheirPaths() {
    QJsonObject json = With(Screw(), "dimensions[0].zed", 1);
    json = With(json, "build.measured.Alpha", 2);
    json = With(json, "build.extra", 3);
    json = With(json, "Top", 4);
    PartBuildSheet page(nullptr);
    page.Show(ReadPartBuild(json));
    QCOMPARE(LastValueOf(page, "PartBuildUnshown")->text(),
             QString("Top, build.extra, build.measured.Alpha, dimensions[].zed"));
  }

  // One page must be able to go from a refusal to a full record with nothing of the refusal left
  // behind.
  void RefusalAndASecondShow() {
    PartBuildSheet page(nullptr);
    page.SayRefused("Opening part results", "the part record carries no dimension");
    QCOMPARE(page.WhatItSays(),
             QString("Opening part results\nrefused  the part record carries no dimension"));
    page.Show(ReadPartBuild(Screw()));
    // Deferred deletions wait for an event loop, which is not running here. Unless they are
    // delivered by hand, findChild could still find the refused row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(page.findChild<QWidget*>("PartBuildRefused"), nullptr);
    // A single cue label shows that showing a record again does not pile up a second set of fixed
    // widgets.
    QCOMPARE(page.findChildren<QLabel*>("SheetCue").size(), 1);
    QVERIFY(page.WhatItSays().startsWith("Part\ndesignation  ISO 4762 M6x20\n"));
  }
};

KESK_TEST(PartBuildSheetTest)
#include "PartBuildSheetTest.moc"
