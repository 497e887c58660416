/*
 * Checks what a MainWindow sends to a printer: how a picture is placed on the page, when printing
 * is refused, and whether the viewport or the drawing sheet is printed. PrintTo is called directly
 * for its result and its reason text, while PrintDialog is reached through the askPrinter hook,
 * which stands in for the print dialog and sets up the printer. Output goes to PDF files in a
 * temporary folder, so page layout and file size can be read back.
 */
#include "KeskTest.h"

#include "../records/RecordTestKit.h"
#include "sheets/DrawingSheetPage.h"

#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

class MainWindowPrintTest : public QObject {
  Q_OBJECT

 private slots:
  // The picture is scaled by the smaller of the two side ratios, keeping its shape. 600 by 800 in
  // 1000 by 1000 takes min(1.67, 1.25), giving 750 by 1000 with 250 spare, so x is 125. Spare
  // height stays below the picture.
  void Place_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("wide fills the width at the top") << QSize(800, 200) << QRect(0, 0, 1000, 1000)
                                                    << QRect(0, 0, 1000, 250);
    QTest::newRow("tall fills the height, centred") << QSize(600, 800) << QRect(0, 0, 1000, 1000)
                                                   << QRect(125, 0, 750, 1000);
    // The spare width is 1001 - 750 = 251; its half, rounded down, is 125, and the area's left
    // edge of 10 makes 135.
    QTest::newRow("offset area, half rounds down") << QSize(600, 800) << QRect(10, 20, 1001, 1000)
                                                  << QRect(135, 20, 750, 1000);
    QTest::newRow("small grows") << QSize(4, 3) << QRect(0, 0, 400, 600) << QRect(0, 0, 400, 300);
  }
  void Place() {
    QFETCH(QSize, picture);
    QFETCH(QRect, area);
    QFETCH(QRect, placed);
    QCOMPARE(MainWindow::PrintPlace(picture, area), placed);
  }

  void NothingInFront() {
    MainWindow w;
    QPrinter printer;
    QString why;
    QVERIFY(!w.PrintTo(printer, why));
    QCOMPARE(why, QString("Nothing to print: open a part or a drawing sheet."));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.ShowStartPage(false);
    QVERIFY(w.viewport && w.viewport->isVisible());
    w.ShowDrawingSheetPage(true);
    QVERIFY(!w.viewport->isVisible());
    // Cleared so that the next comparison cannot pass on the text left by the first refusal.
    why.clear();
    QVERIFY(!w.PrintTo(printer, why));
    QCOMPARE(why, QString("Nothing to print: open a part or a drawing sheet."));
  }

  // The viewport as drawn goes to the printer, turned to the viewport's shape; a
  // cancelled dialog prints and says nothing.
  void ViewportPrinted() {
    QTemporaryDir folder;
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.ShowStartPage(false);
    QVERIFY(w.viewport && w.viewport->isVisible());
    const QString pdf = folder.filePath("view.pdf");
    // The file name is set even though the dialog is cancelled, so a print that went ahead
    // regardless would leave a PDF at the path checked below.
    w.askPrinter = [&pdf](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return false;
    };
    w.lastMessage = "before";
    w.PrintDialog();
    QCOMPARE(w.lastMessage, QString("before"));
    QVERIFY(!QFileInfo::exists(pdf));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QString why;
    QVERIFY2(w.PrintTo(printer, why), qPrintable(why));
    // A square viewport counts as wide and expects landscape.
    const bool wide = w.viewport->width() >= w.viewport->height();
    QCOMPARE(printer.pageLayout().orientation(), wide ? QPageLayout::Landscape : QPageLayout::Portrait);
    QVERIFY(QFileInfo(pdf).size() > 0);

    w.askPrinter = [&pdf](QPrinter& asked) {
      asked.setOutputFormat(QPrinter::PdfFormat);
      asked.setOutputFileName(pdf);
      return true;
    };
    w.PrintDialog();
    QCOMPARE(w.lastMessage, QString("Sent to the printer"));
    w.ShowDrawingSheetPage(true);
    w.PrintDialog();
    QCOMPARE(w.lastMessage, QString("Nothing to print: open a part or a drawing sheet."));
  }

  // A drawing sheet in front is printed on a page of its own size, not the viewport.
  void DrawingSheetInFrontIsPrinted() {
    QTemporaryDir folder;
    const QString record = folder.filePath("bracket.caddrawsheet.json");
    QFile recordFile(record);
    QVERIFY(recordFile.open(QIODevice::WriteOnly));
    recordFile.write(RecordTestKit::FixtureDocument("bracket.caddrawsheet.json").toJson());
    // Closing flushes the record to disk before the window opens it.
    recordFile.close();
    QFile svg(folder.filePath("bracket-sheet.svg"));
    QVERIFY(svg.open(QIODevice::WriteOnly));
    // One viewBox unit is one millimetre, on a landscape sheet of 297 by 210.
    svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="297mm" height="210mm" viewBox="0 0 297 210">)"
              R"(<rect x="10" y="10" width="100" height="50" fill="none" stroke="black"/></svg>)");
    svg.close();
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QString why;
    QVERIFY2(w.OpenRecordFileByKind(record, why), qPrintable(why));
    QVERIFY(w.DrawingSheetPageShowing());
    QVERIFY(w.drawingSheet->DrawingView() && w.drawingSheet->DrawingView()->DrawingLoaded());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("sheet.pdf"));
    QVERIFY2(w.PrintTo(printer, why), qPrintable(why));
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // QPageLayout keeps the page size apart from the orientation, so a landscape sheet of 297 by
    // 210 reads back as 210 by 297 here.
    QCOMPARE(printer.pageLayout().pageSize().size(QPageSize::Millimeter).toSize(), QSize(210, 297));
  }
};

KESK_GL_TEST(MainWindowPrintTest)
#include "MainWindowPrintTest.moc"
