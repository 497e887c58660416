#include "DrawingSheetTestKit.h"
#include "KeskTest.h"
#include "PartSheetsTestKit.h"
#include "SheetsTestKit.h"

#include "../records/RecordTestKit.h"
#include "common/Figures.h"
#include "sheets/DrawingSheetPage.h"
#include "sheets/SheetRows.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cmath>

using DrawingSheetTestKit::ReadFile;
using DrawingSheetTestKit::SvgPage;
using DrawingSheetTestKit::WriteFile;
using SheetsTestKit::CellsOf;
using SheetsTestKit::ValueOf;

namespace {

DrawingSheetRecord DrawingSheetOf(const QJsonObject& json) {
  DrawingSheetRecord record;
  QString why;
  if (!ReadDrawingSheetRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

QJsonObject DrawingBracketJson() {
  return RecordTestKit::Fixture(QStringLiteral("bracket.caddrawsheet.json"));
}

const QStringList kDrawingHeadings{"The drawing", "Drawing sheet", "Notes on this sheet", "Method", "The page",
                                   "Views, drawn and bounded", "Dimensions", "Not Placed", "Title block", "Source",
                                   "The files it wrote", "Not shown on this page"};

QStringList DrawingBlock(const DrawingSheetPage& page, const QString& heading) {
  return PartSheetsTestKit::SaidBlock(page.WhatItSays(), heading, kDrawingHeadings);
}

QPushButton* DrawingButton(QWidget& page, const QString& handId) {
  for (QPushButton* button : page.findChildren<QPushButton*>()) {
    if (KeskTest::HandIdOf(button) == handId) return button;
  }
  return nullptr;
}

const QStringList kDrawingButtons{"drawing.fit-page", "drawing.zoom-in", "drawing.zoom-out",
                                  "drawing.export-pdf", "drawing.export-svg", "drawing.export-dxf"};

// The bracket record in a folder, with its SVG beside it under the file name the
// record gives (the record names it inside a folder that does not exist).
struct DrawingBracketBeside {
  QTemporaryDir dir;
  QString recordPath;
  DrawingSheetRecord record;
  DrawingBracketBeside() {
    QJsonObject json = DrawingBracketJson();
    json["svg"] = QJsonObject{{"path", "drawings/out/bracket-sheet.svg"}, {"sha256", "02"}};
    record = DrawingSheetOf(json);
    recordPath = dir.filePath(QStringLiteral("bracket-sheet.caddrawsheet.json"));
    WriteFile(recordPath, "{}");
    WriteFile(dir.filePath(QStringLiteral("bracket-sheet.svg")),
              SvgPage(297, 210,
                      QStringLiteral("<g id=\"dim1\"><line x1=\"55\" y1=\"135\" x2=\"105\" y2=\"135\" stroke=\"black\"/>"
                                     "<text x=\"80\" y=\"140\">100</text></g>")));
  }
};

}  // namespace

class DrawingSheetPageTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Figures::Now() = Figures::Setting(); }
  void cleanup() { Figures::Now() = Figures::Setting(); }

  void DrawsEveryBlockInOrder() {
    DrawingSheetPage page(nullptr);
    page.Show(DrawingSheetOf(DrawingBracketJson()), QString());
    QStringList headings;
    for (const QString& heading : kDrawingHeadings) {
      if (page.WhatItSays().contains(heading)) headings << heading;
    }
    QCOMPARE(headings, kDrawingHeadings);
    QCOMPARE(DrawingBlock(page, QStringLiteral("Views, drawn and bounded")).first(),
             QStringLiteral("  drawn    at most    where it sits, and which way it looks"));
    QCOMPARE(DrawingBlock(page, QStringLiteral("Dimensions")).first(),
             QStringLiteral("  on the part    on the view    difference    name kept through rebuilds"));
    QVERIFY(page.findChild<QWidget*>(QStringLiteral("DrawingSheetView_front")));
    QVERIFY(page.findChild<QWidget*>(QStringLiteral("DrawingSheetDimension_Edge1_length")));
    QVERIFY(page.findChild<QWidget*>(QStringLiteral("DrawingSheetWhere_Edge1")));
    QCOMPARE(ValueOf(page, QStringLiteral("DrawingSheetAbsent1"))->text(), QStringLiteral("the face is not round"));
    QCOMPARE(ValueOf(page, QStringLiteral("DrawingSheetTitle_drawn by"))->text(), QStringLiteral("-"));
    QCOMPARE(ValueOf(page, QStringLiteral("DrawingSheetByteStable"))->text(), QStringLiteral("no"));
    QCOMPARE(ValueOf(page, QStringLiteral("DrawingSheetByteStable"))->styleSheet(), SheetRows::Ink(QColor(0xc8, 0xc8, 0xc8)));
    QCOMPARE(ValueOf(page, QStringLiteral("DrawingSheetMismatches"))->text(), QStringLiteral("No problems"));
    QCOMPARE(ValueOf(page, QStringLiteral("DrawingSheetAskedFor1"))->text(), QStringLiteral("a front and a top view"));
  }

  // The sheet's own rows are labelled as a designer names them.
  void TheSheetRowsSayWhatTheyAre() {
    DrawingSheetPage page(nullptr);
    page.Show(DrawingSheetOf(DrawingBracketJson()), QString());
    QCOMPARE(DrawingBlock(page, QStringLiteral("Drawing sheet")),
             (QStringList{"Sheet name  bracket-sheet", "Part  bracket",
                          "Drawn by  kesk drawsheet 0.9", "Views projected by  FreeCAD 1.0 TechDraw",
                          "Recorded  " + QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC)
                                                 .toLocalTime()
                                                 .toString("yyyy-MM-dd HH:mm")}));
  }

  // The page, views, source and files blocks say the drawing in a designer's words: the
  // paper and the scale as labels, every size at the places of a length, the side each
  // view is seen from, and a FreeCAD page the run did not write said as not written.
  void TheBlocksSayTheDrawingInWords_data() {
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("page") << "The page"
                          << QStringList{"Paper  A4, 297 by 210 mm", "Scale  1:2, the largest standard scale that fits",
                                         "Projection  first angle", "Views  2"};
    QTest::newRow("views") << "Views, drawn and bounded"
                           << QStringList{"  drawn    at most    where it sits, and which way it looks",
                                          "front  160.3 by 20 mm    50 by 20 mm    80, 120 mm    12 edges drawn, seen "
                                          "from -Y",
                                          "top  50 by 30.5 mm    50 by 30.5 mm    80, 50 mm    1 edge drawn, seen from +Z"};
    QTest::newRow("source") << "Source"
                            << QStringList{"Measured with  FreeCAD 1.0", "Solids  1", "Closed  yes",
                                           "Volume  116,555 mm\u00B3", "Area  5400 mm\u00B2",
                                           "Bounding Box  160.3 by 80.16 by 10 mm", "Centre of Mass  0, -0.48, 5 mm"};
    QTest::newRow("files") << "The files it wrote"
                           << QStringList{"Definition checksum  d0", "Drawing checksum  02",
                                          "FreeCAD page  none written", "FreeCAD page checksum  -",
                                          "Same file every run  -", "Stands on  bracket.step  drawn  bracket-sheet.svg"};
    QTest::newRow("left out") << "Not shown on this page"
                              << QStringList{"Left out  nothing: every field of the record has a row above"};
  }
  void TheBlocksSayTheDrawingInWords() {
    QFETCH(QString, heading);
    QFETCH(QStringList, lines);
    QJsonObject json = DrawingBracketJson();
    QJsonArray views = json["views"].toArray();
    QJsonObject front = views[0].toObject();
    front["widthMm"] = 160.298164;
    views[0] = front;
    QJsonObject top = views[1].toObject();
    top["edgesVisible"] = 1;
    views[1] = top;
    json["views"] = views;
    QJsonObject measured = json["measured"].toObject();
    measured["volumeMm3"] = 116555.062;
    measured["sizeMm"] = QJsonArray{160.298164, 80.161369, 10};
    measured["centreOfMassMm"] = QJsonArray{-4e-6, -0.4777, 5};
    json["measured"] = measured;
    json["document"] = QJsonObject{{"path", ""}, {"sha256", ""}};
    DrawingSheetPage page(nullptr);
    page.Show(DrawingSheetOf(json), QString());
    QCOMPARE(DrawingBlock(page, heading), lines);
  }

  // What the window adds to the record is one plain sentence a line, in a designer's
  // words, never the record's field names, and counts what it speaks of.
  void WhatTheWindowAddsIsPlainSentences() {
    QJsonObject json = DrawingBracketJson();
    QJsonArray dimensions = json["dimensions"].toArray();
    dimensions.append(dimensions.first());
    json["dimensions"] = dimensions;
    DrawingSheetPage page(nullptr);
    page.Show(DrawingSheetOf(json), QString());
    QCOMPARE(DrawingBlock(page, QStringLiteral("Notes on this sheet")),
             (QStringList{"Each of the 2 dimensions is measured on the part and again on its view; the sheet prints "
                          "the part's figure.",
                          "1 dimension asked for is not on the sheet; Not Placed says why.",
                          "The page file differs on every run, so its checksum below is this run's.",
                          "2 of the title block's 5 optional fields were left blank, so the paper has no line for "
                          "them."}));
  }

  void WithoutAFileThePageShowsTheLayoutPreview() {
    DrawingSheetPage page(nullptr);
    page.Show(DrawingSheetOf(DrawingBracketJson()), QString());
    QCOMPARE(ValueOf(page, QStringLiteral("DrawingSheetSvgNotDrawn"))->text(), QStringLiteral("Layout preview"));
    QVERIFY(page.WhatItSays().contains(QStringLiteral("Layout preview: drawing file unavailable")));
    for (const QString& id : kDrawingButtons) {
      QPushButton* button = DrawingButton(page, id);
      QVERIFY2(button, qPrintable(id));
      QVERIFY2(!button->isEnabled(), qPrintable(id));
    }
    SheetPlanView* view = page.DrawingView();
    QVERIFY(view);
    QCOMPARE(view->objectName(), QStringLiteral("DrawingSheetPlan"));
    QCOMPARE(KeskTest::HandIdOf(view), QStringLiteral("drawing.canvas"));
    QVERIFY(!view->DrawingLoaded());
    QCOMPARE(view->toolTip(), DrawingSheetPage::WHY_PLAN);
  }

  // A sheet drawn of the part beside it says nothing of its date; one drawn of another
  // shape of the part, built again since or edited in the window and not yet written,
  // says it is out of date.
  void ASheetOfAnotherShapeOfThePartIsOutOfDate_data() {
    QTest::addColumn<QByteArray>("part");  // the part beside the record; empty for none
    QTest::addColumn<bool>("edited");      // the window holds the part changed since its file
    QTest::addColumn<QString>("said");     // the out-of-date row; empty for none
    const QString changed = QStringLiteral("bracket has changed since this sheet was drawn");
    QTest::newRow("the part as drawn") << QByteArray("drawn") << false << QString();
    QTest::newRow("built again since") << QByteArray("built again") << false << changed;
    QTest::newRow("no part beside it") << QByteArray() << false << QString();
    QTest::newRow("edited in the window, its file as drawn") << QByteArray("drawn") << true << changed;
  }
  void ASheetOfAnotherShapeOfThePartIsOutOfDate() {
    QFETCH(QByteArray, part);
    QFETCH(bool, edited);
    QFETCH(QString, said);
    DrawingBracketBeside beside;
    beside.record.ofSha256 =
        QString::fromLatin1(QCryptographicHash::hash("drawn", QCryptographicHash::Sha256).toHex());
    if (!part.isEmpty()) WriteFile(beside.dir.filePath("bracket.step"), part);
    DrawingSheetPage page(nullptr);
    QStringList asked;
    page.SetPartChangedSince([&asked, edited](const QString& file) {
      asked << file;
      return edited;
    });
    page.Show(beside.record, beside.recordPath);
    QLabel* row = ValueOf(page, QStringLiteral("DrawingSheetOutOfDate"));
    QCOMPARE(row ? row->text() : QString(), said);
    // The part is asked after by the file beside the record that the sheet was drawn of.
    if (edited) QCOMPARE(asked, QStringList{beside.dir.filePath("bracket.step")});
  }

  // The sheet keeps the unit it was drawn in whatever unit the window shows; where the
  // two differ the page says so once, beside the sheet, and says why truly: a drawing is
  // made in millimetres, not in the units the window showed when Draw was pressed.
  void TheSheetSaysItKeepsItsUnits_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("units");  // the title block's unit; empty for none
    QTest::addColumn<QString>("said");   // the row; empty for none
    const QString inMm = QStringLiteral("Dimensions in mm: drawings are made in mm, whatever units the window shows");
    QTest::newRow("millimetres") << int(Figures::System::Millimetres) << "mm" << QString();
    QTest::newRow("inches") << int(Figures::System::Inches) << "mm" << inMm;
    QTest::newRow("metres") << int(Figures::System::Metres) << "mm" << inMm;
    QTest::newRow("inches, no unit on the block") << int(Figures::System::Inches) << "" << inMm;
    QTest::newRow("a sheet drawn in inches, shown in inches") << int(Figures::System::Inches) << "in" << QString();
    QTest::newRow("a sheet drawn in inches, shown in millimetres")
        << int(Figures::System::Millimetres) << "in"
        << "Dimensions in in, as the title block says, whatever units the window shows";
  }
  void TheSheetSaysItKeepsItsUnits() {
    QFETCH(int, system);
    QFETCH(QString, units);
    QFETCH(QString, said);
    Figures::Now().system = Figures::System(system);
    DrawingSheetRecord record = DrawingSheetOf(DrawingBracketJson());
    record.titleUnits = units;
    DrawingSheetPage page(nullptr);
    page.Show(record, QString());
    QLabel* row = ValueOf(page, QStringLiteral("DrawingSheetKeptUnits"));
    QCOMPARE(row ? row->text() : QString(), said);
    QCOMPARE(DrawingBlock(page, QStringLiteral("The drawing")).contains("Units  " + said), !said.isEmpty());
  }

  void TheSvgIsReadBesideTheRecordUnderItsOwnName() {
    DrawingBracketBeside beside;
    DrawingSheetPage page(nullptr);
    page.Show(beside.record, beside.recordPath);
    // The preview names the sheet it shows.
    QCOMPARE(ValueOf(page, QStringLiteral("DrawingSheetSvgNotDrawn"))->text(), QStringLiteral("bracket-sheet, A4 at 1:2"));
    QVERIFY(page.DrawingView()->DrawingLoaded());
    QCOMPARE(page.DrawingView()->toolTip(), DrawingSheetPage::kWhyDrawing);
    for (const QString& id : kDrawingButtons) QVERIFY2(DrawingButton(page, id)->isEnabled(), qPrintable(id));
    QVERIFY(page.WhatItSays().contains(QStringLiteral("bracket-sheet, A4 at 1:2: projected geometry and annotations")));

    // A second Show makes a new view; a refusal leaves none.
    QPointer<SheetPlanView> first = page.DrawingView();
    page.Show(beside.record, beside.recordPath);
    QVERIFY(page.DrawingView() != first.data());
    page.SayRefused(QStringLiteral("Opening drawing"), QStringLiteral("why"));
    QVERIFY(!page.DrawingView());
    QCOMPARE(ValueOf(page, QStringLiteral("DrawingSheetRefused"))->text(), QStringLiteral("why"));
  }

  void CellColoursFollowTheData_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    const QColor value(0xc0, 0xc0, 0xc0);
    const QColor dim(0x8a, 0x8f, 0x98);
    QTest::newRow("agreement 0") << "agreementMm" << QJsonValue(0) << "DrawingSheetDimension_Edge1_length" << 3
                                 << "" << value;
    QTest::newRow("agreement 0.0001") << "agreementMm" << QJsonValue(0.0001) << "DrawingSheetDimension_Edge1_length"
                                      << 3 << "" << dim;
    QTest::newRow("no ref") << "ref" << QJsonValue("") << "DrawingSheetDimension_Edge1_length" << 4 << "edge:l1"
                            << dim;
    QTest::newRow("no token") << "token" << QJsonValue("") << "DrawingSheetDimension_Edge1_length" << 4 << "Edge1"
                              << dim;
  }
  void CellColoursFollowTheData() {
    QFETCH(QString, path);
    QFETCH(QJsonValue, value);
    QFETCH(QString, row);
    QFETCH(int, cell);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QJsonObject json = DrawingBracketJson();
    QJsonArray dimensions = json["dimensions"].toArray();
    QJsonObject dimension = dimensions[0].toObject();
    if (path == QLatin1String("ref") || path == QLatin1String("token")) {
      QJsonObject subshape = dimension["subshape"].toObject();
      subshape[path] = value;
      dimension["subshape"] = subshape;
    } else {
      dimension[path] = value;
    }
    dimensions[0] = dimension;
    json["dimensions"] = dimensions;
    DrawingSheetPage page(nullptr);
    page.Show(DrawingSheetOf(json), QString());
    const QList<QLabel*> cells = CellsOf(page, row);
    QVERIFY2(cells.size() == 5, qPrintable(row));
    if (!text.isEmpty()) QCOMPARE(cells[cell]->text(), text);
    QCOMPARE(cells[cell]->styleSheet(), SheetRows::Ink(colour));
  }

  void ScaleReasonOnlyForTheExactWordFit_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("fit");
    QTest::newRow("fit") << "fit" << true;
    QTest::newRow("Fit") << "Fit" << false;
    QTest::newRow("fit and a blank") << "fit " << false;
  }
  void ScaleReasonOnlyForTheExactWordFit() {
    QFETCH(QString, rule);
    QFETCH(bool, fit);
    QJsonObject json = DrawingBracketJson();
    json["scaleRule"] = rule;
    DrawingSheetPage page(nullptr);
    page.Show(DrawingSheetOf(json), QString());
    QWidget* row = page.findChild<QWidget*>(QStringLiteral("DrawingSheetScale"));
    QVERIFY(row);
    QCOMPARE(row->toolTip().contains(QStringLiteral("the drawing named no number")), fit);
  }

  void NoDimensionIsOneDashRow() {
    QJsonObject json = DrawingBracketJson();
    json["dimensions"] = QJsonArray();
    DrawingSheetPage page(nullptr);
    page.Show(DrawingSheetOf(json), QString());
    QCOMPARE(DrawingBlock(page, QStringLiteral("Dimensions")), QStringList{QStringLiteral("Dimensions  -")});
    QVERIFY(!page.findChild<QWidget*>(QStringLiteral("DrawingSheetWhere_Edge1")));
  }

  void ZoomStepsOnTheViewsMinimumSize() {
    DrawingSheetPage page(nullptr);
    page.Show(DrawingSheetOf(DrawingBracketJson()), QString());
    SheetPlanView* view = page.DrawingView();
    auto size = [view] { return QSize(view->minimumWidth(), view->minimumHeight()); };
    QCOMPARE(size(), QSize(0, 340));
    const QList<QSize> zoomingIn{{721, 510}, {1081, 765}, {1621, 1147}, {2432, 1720}, {2828, 2000}, {2828, 2000}};
    for (const QSize& expected : zoomingIn) {
      page.ZoomIn();
      QCOMPARE(size(), expected);
    }
    page.ZoomOut();
    QCOMPARE(size(), QSize(1884, 1333));
    page.FitPage();
    QCOMPARE(size(), QSize(0, 340));
    page.ZoomIn();
    page.ZoomOut();
    QCOMPARE(size(), QSize(0, 340));  // 510 back to exactly 340
    page.ZoomOut();
    QCOMPARE(size(), QSize(0, 340));
  }

  // Fitted, the whole sheet stands in the room the page shows under the rows above it,
  // with the zoom row still in sight, on a short screen and a tall one alike, and
  // follows the page as it grows; zoomed, it keeps its size.
  void TheFittedSheetStandsWholeInTheRoomShown_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("a short screen") << 490;
    // The room a laptop's window left under its rows (the Units row of an inch user's
    // window among them), less than the sheet would once be held to.
    QTest::newRow("a laptop's room") << 400;
    QTest::newRow("a tall screen") << 1000;
  }
  void TheFittedSheetStandsWholeInTheRoomShown() {
    QFETCH(int, height);
    DrawingBracketBeside beside;
    DrawingSheetPage page(nullptr);
    page.resize(1000, height);
    page.Show(beside.record, beside.recordPath);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    SheetPlanView* view = page.DrawingView();
    // The sheet stands in a box of its own, which the page's own scroll holds.
    QWidget* box = page.findChild<QWidget*>(QStringLiteral("DrawingSheetPreview"));
    QVERIFY(box && box->isAncestorOf(view));
    QScrollArea* scroll = nullptr;
    for (QWidget* up = box->parentWidget(); up && !scroll; up = up->parentWidget())
      scroll = qobject_cast<QScrollArea*>(up);
    QVERIFY(scroll);
    const auto bottomInSight = [&] {
      return view->height() == box->height() &&
             box->mapTo(scroll->viewport(), QPoint(0, box->height())).y() <= scroll->viewport()->height();
    };
    QTRY_VERIFY_WITH_TIMEOUT(bottomInSight(), 20000);
    const QPushButton* fit = DrawingButton(page, "drawing.fit-page");
    QVERIFY(fit->mapTo(scroll->viewport(), QPoint(0, fit->height())).y() <= scroll->viewport()->height());
    // The heading under the zoom row waits below the foot of the page's view, not cut by
    // it nor left at it without the row it heads.
    QLabel* heading = nullptr;
    for (QLabel* label : page.findChildren<QLabel*>())
      if (label->text() == QLatin1String("Drawing sheet")) heading = label;
    QVERIFY(heading);
    const int headingTop = heading->mapTo(scroll->viewport(), QPoint(0, 0)).y();
    QVERIFY2(headingTop >= scroll->viewport()->height(),
             qPrintable(QString("the heading at %1 in a view %2 high").arg(headingTop).arg(scroll->viewport()->height())));
    const int fitted = view->height();
    page.resize(1000, height + 200);
    QTRY_VERIFY_WITH_TIMEOUT(view->height() >= fitted + 150 && bottomInSight(), 20000);
    page.ZoomIn();
    const int zoomed = view->minimumHeight();
    const int room = scroll->viewport()->height();
    page.resize(1000, height + 100);
    QTRY_VERIFY_WITH_TIMEOUT(scroll->viewport()->height() < room, 20000);
    QCOMPARE(view->minimumHeight(), zoomed);
  }

  // On a laptop's page the fitted sheet takes most of what the page shows, with the zoom
  // and export buttons above it (under a heading, four rows and two lines of buttons it
  // was a strip of 220 px), and Zoom In from the whole sheet keeps its middle at the
  // middle of its box, step after step, rather than going to its top-left corner.
  void aLaptopsSheetIsReadableAndZoomsAboutItsMiddle() {
    DrawingBracketBeside beside;
    DrawingSheetPage page(nullptr);
    page.resize(1030, 460);
    page.Show(beside.record, beside.recordPath);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    SheetPlanView* view = page.DrawingView();
    QWidget* box = page.findChild<QWidget*>(QStringLiteral("DrawingSheetPreview"));
    QVERIFY(view && view->DrawingLoaded() && box && box->isAncestorOf(view));
    QScrollArea* pageScroll = nullptr;
    for (QWidget* up = box->parentWidget(); up && !pageScroll; up = up->parentWidget())
      pageScroll = qobject_cast<QScrollArea*>(up);
    QVERIFY(pageScroll);
    const QPushButton* fit = DrawingButton(page, "drawing.fit-page");
    const QPushButton* pdf = DrawingButton(page, "drawing.export-pdf");
    QTRY_VERIFY_WITH_TIMEOUT(!view->PaperRect().isEmpty() && view->height() == box->height(), 60000);
    const int shown = pageScroll->viewport()->height();
    QVERIFY2(box->height() * 10 >= shown * 7,
             qPrintable(QString("the sheet %1 high in a page view %2 high").arg(box->height()).arg(shown)));
    QVERIFY(fit->mapTo(pageScroll->viewport(), QPoint(0, 0)).y() >= 0);
    QVERIFY(pdf->mapTo(pageScroll->viewport(), QPoint(0, pdf->height())).y() <= box->mapTo(pageScroll->viewport(), QPoint()).y());
    auto* inBox = qobject_cast<QScrollArea*>(box);
    QVERIFY(inBox);
    const auto offMiddle = [&] {
      const QSize seen = inBox->viewport()->size();
      const double across = inBox->horizontalScrollBar()->value() + seen.width() / 2.0 - view->width() / 2.0;
      const double down = inBox->verticalScrollBar()->value() + seen.height() / 2.0 - view->height() / 2.0;
      return std::max(std::abs(across), std::abs(down));
    };
    for (int step = 0; step < 3; ++step) {
      const int was = view->minimumHeight();
      page.ZoomIn();
      QTRY_VERIFY_WITH_TIMEOUT(view->height() > was && view->height() == view->minimumHeight(), 60000);
      QTRY_VERIFY2_WITH_TIMEOUT(offMiddle() <= 2, qPrintable(QString("step %1: the box's middle %2 px off the sheet's")
                                                                 .arg(step + 1)
                                                                 .arg(offMiddle())),
                                60000);
      // The buttons stay where they were clicked.
      QCOMPARE(fit->mapTo(pageScroll->viewport(), QPoint(0, 0)).y() >= 0, true);
    }
  }

  // A person clicks Zoom In where it stands, again and again: every click lands on it and
  // enlarges the sheet, up to the largest size, and the page then scrolls the sheet both
  // ways. Under the sheet, the first click pushed the button below the page's foot and the
  // next ones fell on the sheet.
  void ZoomInGoesOnEnlargingWhereItIsClicked() {
    DrawingBracketBeside beside;
    DrawingSheetPage page(nullptr);
    page.resize(900, 480);
    page.Show(beside.record, beside.recordPath);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    SheetPlanView* view = page.DrawingView();
    QVERIFY(view && view->DrawingLoaded());
    QTRY_VERIFY_WITH_TIMEOUT(!view->PaperRect().isEmpty(), 60000);
    QPushButton* zoomIn = DrawingButton(page, "drawing.zoom-in");
    QVERIFY(zoomIn->isVisible());
    const QPoint at = zoomIn->mapTo(&page, zoomIn->rect().center());
    double paper = view->PaperRect().width();
    int clicks = 0;
    while (view->minimumHeight() < 2000) {
      QVERIFY2(++clicks <= 8, "Zoom In never reached the largest sheet");
      QWidget* under = page.childAt(at);
      QVERIFY2(under == zoomIn, qPrintable(QString("click %1 fell on %2, not on Zoom In")
                                               .arg(clicks)
                                               .arg(under ? under->metaObject()->className() : "nothing")));
      QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&page, at));
      QTRY_VERIFY_WITH_TIMEOUT(view->PaperRect().width() > paper + 1, 60000);
      paper = view->PaperRect().width();
    }
    QCOMPARE(QSize(view->minimumWidth(), view->minimumHeight()), QSize(2828, 2000));
    // The sheet at its largest, 297 mm across about 2800 px: its 3.5 mm figures some 30 px high.
    QTRY_VERIFY_WITH_TIMEOUT(view->PaperRect().width() > 2700, 60000);
    QScrollArea* scroll = nullptr;
    for (QWidget* up = view->parentWidget(); up && !scroll; up = up->parentWidget())
      scroll = qobject_cast<QScrollArea*>(up);
    QVERIFY(scroll);
    QTRY_VERIFY_WITH_TIMEOUT(scroll->horizontalScrollBar()->maximum() > 1800, 60000);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 1500);
  }

  void ExportButtonsAskAndSayWhatHappened() {
    DrawingBracketBeside beside;
    DrawingSheetPage page(nullptr);
    page.Show(beside.record, beside.recordPath);
    QStringList asked;
    QString answer;
    page.SetAskPath([&](QWidget*, const QString& caption, const QString& proposed, const QString& filter) {
      asked << caption << proposed << filter;
      return answer;
    });
    // The exports stand above the sheet, so that a sheet taller than the page leaves
    // them in view.
    QWidget* dxf = DrawingButton(page, QStringLiteral("drawing.export-dxf"));
    QWidget* box = page.findChild<QWidget*>(QStringLiteral("DrawingSheetPreview"));
    QVERIFY(box && box->isAncestorOf(page.DrawingView()));
    QLayout* rows = box->parentWidget()->layout();
    QCOMPARE(dxf->parentWidget()->parentWidget(), box->parentWidget());
    QVERIFY(rows->indexOf(dxf->parentWidget()) >= 0);
    QVERIFY(rows->indexOf(dxf->parentWidget()) < rows->indexOf(box));
    const QString before = page.InfoLine();
    DrawingButton(page, QStringLiteral("drawing.export-svg"))->click();
    QCOMPARE(asked, (QStringList{"Export SVG drawing", "bracket-sheet.svg", "SVG (*.svg)"}));
    QCOMPARE(page.InfoLine(), before);  // cancelled: nothing changes

    // Done, it says the file and its folder as the person's own, once on the page and
    // once to the window.
    QStringList told;
    page.SetExported([&told](const QString& said) { told << said; });
    answer = beside.dir.filePath(QStringLiteral("out.dxf"));
    DrawingButton(page, QStringLiteral("drawing.export-dxf"))->click();
    QCOMPARE(page.InfoLine(), QStringLiteral("Exported out.dxf in %1").arg(QDir::cleanPath(beside.dir.path())));
    QCOMPARE(told, QStringList{page.InfoLine()});
    QVERIFY(ReadFile(answer).endsWith("0\nENDSEC\n0\nEOF\n"));
    {
      QTemporaryDir home;
      const QByteArray homeBefore = qgetenv("HOME");
      qputenv("HOME", home.path().toUtf8());
      QVERIFY(QDir().mkpath(home.filePath("Documents/Kesk Projects/Plate")));
      answer = home.filePath("Documents/Kesk Projects/Plate/Part1 drawing.svg");
      DrawingButton(page, QStringLiteral("drawing.export-svg"))->click();
      qputenv("HOME", homeBefore);
      QCOMPARE(page.InfoLine(), QStringLiteral("Exported Part1 drawing.svg in ~/Documents/Kesk Projects/Plate"));
      QCOMPARE(told.size(), 2);
      QVERIFY(QFile::exists(answer));
    }
    told.clear();

    answer = beside.dir.filePath(QStringLiteral("out.png"));
    DrawingButton(page, QStringLiteral("drawing.export-pdf"))->click();
    QCOMPARE(page.InfoLine(),
             QStringLiteral("Not exported: out.png is not a PDF, SVG or DXF file: end its name in .pdf, .svg or .dxf."));
    QVERIFY(!QFile::exists(answer));
    QCOMPARE(told, QStringList());

    // Given a folder, the proposal lies in it.
    page.SetExportFolder([] { return QStringLiteral("/work/bench"); });
    asked.clear();
    answer.clear();
    DrawingButton(page, QStringLiteral("drawing.export-pdf"))->click();
    QCOMPARE(asked, (QStringList{"Export PDF drawing", "/work/bench/bracket-sheet.pdf", "PDF (*.pdf)"}));
  }

  // An export proposes the sheet's own name; a name that cannot be a file name gives way
  // to "drawing".
  void AnExportIsNamedAfterItsSheet_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("a name") << "bracket-sheet" << "bracket-sheet.pdf";
    QTest::newRow("none") << "" << "drawing.pdf";
    QTest::newRow("a path") << "../bracket" << "drawing.pdf";
    QTest::newRow("an option") << "-sheet" << "drawing.pdf";
  }
  void AnExportIsNamedAfterItsSheet() {
    QFETCH(QString, name);
    QFETCH(QString, proposed);
    DrawingSheetRecord record;
    record.name = name;
    QCOMPARE(DrawingSheetPage::ExportFileName(record, QStringLiteral("pdf")), proposed);
  }
};

KESK_TEST(DrawingSheetPageTest)
#include "DrawingSheetPageTest.moc"
