#include "KeskTest.h"

#include "../records/RecordTestKit.h"
#include "sheets/DrawingSheetPage.h"

#include "viewport/ViewportWidget.h"
#include "window/menus/MenuBarFamily.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/menus/FileMenuFamily.h"
#include "window/part/PartCommandsFamily.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The bracket's drawing sheet record with an SVG beside it: a box on a sheet of 297 by
// 210 mm.
bool WritePrintDrawing(const QTemporaryDir& folder, QString& record) {
  record = folder.filePath("bracket.caddrawsheet.json");
  QFile recordFile(record);
  if (!recordFile.open(QIODevice::WriteOnly)) return false;
  recordFile.write(RecordTestKit::FixtureDocument("bracket.caddrawsheet.json").toJson());
  recordFile.close();
  QFile svg(folder.filePath("bracket-sheet.svg"));
  if (!svg.open(QIODevice::WriteOnly)) return false;
  svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="297mm" height="210mm" viewBox="0 0 297 210">)"
            R"(<rect x="10" y="10" width="100" height="50" fill="none" stroke="black"/></svg>)");
  return true;
}

// The pages pdftotext finds in the file, as "width x height" in points. Null when the
// tool is not installed.
QStringList PrintPdfPages(const QString& path) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) return QStringList();
  QProcess run;
  run.start("pdftotext", {"-bbox", path, "-"});
  if (!run.waitForFinished(60000) || run.exitCode() != 0) return QStringList{"<unread>"};
  QStringList pages;
  const QRegularExpression page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
  for (auto it = page.globalMatch(QString::fromUtf8(run.readAllStandardOutput())); it.hasNext();) {
    const QRegularExpressionMatch found = it.next();
    pages << QString("%1 x %2").arg(qRound(found.captured(1).toDouble())).arg(qRound(found.captured(2).toDouble()));
  }
  return pages;
}

}  // namespace

class MainWindowPrintTest : public QObject {
  Q_OBJECT

 private slots:
  void Place_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("wide fills the width at the top") << QSize(800, 200) << QRect(0, 0, 1000, 1000)
                                                    << QRect(0, 0, 1000, 250);
    QTest::newRow("tall fills the height, centred") << QSize(600, 800) << QRect(0, 0, 1000, 1000)
                                                   << QRect(125, 0, 750, 1000);
    QTest::newRow("offset area, half rounds down") << QSize(600, 800) << QRect(10, 20, 1001, 1000)
                                                  << QRect(135, 20, 750, 1000);
    QTest::newRow("small grows") << QSize(4, 3) << QRect(0, 0, 400, 600) << QRect(0, 0, 400, 300);
  }
  void Place() {
    QFETCH(QSize, picture);
    QFETCH(QRect, area);
    QFETCH(QRect, placed);
    QCOMPARE(PartCommandsFamily::PrintPlace(picture, area), placed);
  }

  void NothingInFront() {
    MainWindow w;
    QPrinter printer;
    QString why;
    QVERIFY(!w.partCommands().PrintTo(printer, why));
    QCOMPARE(why, QString("Nothing to print: open a part or a drawing sheet."));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.pages().ShowStartPage(false);
    QVERIFY(w.viewport && w.viewport->isVisible());
    w.pages().ShowDrawingSheetPage(true);
    QVERIFY(!w.viewport->isVisible());
    why.clear();
    QVERIFY(!w.partCommands().PrintTo(printer, why));
    QCOMPARE(why, QString("Nothing to print: open a part or a drawing sheet."));
  }

  // The viewport as drawn goes to the printer, turned to the viewport's shape; a
  // cancelled dialog prints and says nothing.
  void ViewportPrinted() {
    QTemporaryDir folder;
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.pages().ShowStartPage(false);
    QVERIFY(w.viewport && w.viewport->isVisible());
    const QString pdf = folder.filePath("view.pdf");
    w.partCommands().askPrinter = [&pdf](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return false;
    };
    w.lastMessage = "before";
    w.partCommands().PrintDialog();
    QCOMPARE(w.lastMessage, QString("before"));
    QVERIFY(!QFileInfo::exists(pdf));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QString why;
    QVERIFY2(w.partCommands().PrintTo(printer, why), qPrintable(why));
    const bool wide = w.viewport->width() >= w.viewport->height();
    QCOMPARE(printer.pageLayout().orientation(), wide ? QPageLayout::Landscape : QPageLayout::Portrait);
    QVERIFY(QFileInfo(pdf).size() > 0);

    w.partCommands().askPrinter = [&pdf](QPrinter& asked) {
      asked.setOutputFormat(QPrinter::PdfFormat);
      asked.setOutputFileName(pdf);
      return true;
    };
    w.partCommands().PrintDialog();
    QCOMPARE(w.lastMessage, QString("Sent to the printer"));
    w.pages().ShowDrawingSheetPage(true);
    w.partCommands().PrintDialog();
    QCOMPARE(w.lastMessage, QString("Nothing to print: open a part or a drawing sheet."));
  }

  // The page turns to the viewport's shape: landscape when it is at least as wide as it
  // is tall.
  void PageTurnsToTheViewport_data() {
    QTest::addColumn<QSize>("viewport");
    QTest::addColumn<int>("orientation");
    QTest::newRow("wide") << QSize(800, 600) << int(QPageLayout::Landscape);
    QTest::newRow("tall") << QSize(600, 800) << int(QPageLayout::Portrait);
    QTest::newRow("square") << QSize(500, 500) << int(QPageLayout::Landscape);
  }
  void PageTurnsToTheViewport() {
    QFETCH(QSize, viewport);
    QFETCH(int, orientation);
    QTemporaryDir folder;
    MainWindow w;
    w.resize(1800, 1040);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.pages().ShowStartPage(false);
    QVERIFY(w.viewport);
    w.viewport->setFixedSize(viewport);
    QTRY_COMPARE(w.viewport->size(), viewport);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("view.pdf"));
    QString why;
    QVERIFY2(w.partCommands().PrintTo(printer, why), qPrintable(why));
    QCOMPARE(int(printer.pageLayout().orientation()), orientation);
  }

  // A drawing sheet in front is printed on a page of its own size, not the viewport.
  void DrawingSheetInFrontIsPrinted() {
    QTemporaryDir folder;
    QString record;
    QVERIFY(WritePrintDrawing(folder, record));
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QString why;
    QVERIFY2(w.openers().OpenRecordFileByKind(record, why), qPrintable(why));
    QVERIFY(w.pages().DrawingSheetPageShowing());
    QVERIFY(w.openers().drawingSheet->DrawingView() && w.openers().drawingSheet->DrawingView()->DrawingLoaded());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("sheet.pdf"));
    QVERIFY2(w.partCommands().PrintTo(printer, why), qPrintable(why));
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(printer.pageLayout().pageSize().size(QPageSize::Millimeter).toSize(), QSize(210, 297));
  }

  // File > Export > Drawing as PDF writes the drawing the sheet shows: a cancelled dialog
  // writes and says nothing, a name without a suffix becomes a PDF of the sheet's size,
  // and a folder that is not there gives the export's own reason.
  void DrawingAsPdfWritesTheSheet() {
    QTemporaryDir folder;
    QString record;
    QVERIFY(WritePrintDrawing(folder, record));
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QAction* entry = w.fileMenus().exportMenu->actions().last();
    QCOMPARE(entry->text(), QString("Drawing as PDF..."));
    QString answer;
    QStringList asked;
    w.bar().menuAsk.save = [&answer, &asked](const QString& title, const QString& start, const QString& filter) {
      asked = QStringList{title, QFileInfo(start).fileName(), filter};
      return answer;
    };
    entry->trigger();
    QCOMPARE(w.lastMessage, QString("Open a drawing sheet before exporting PDF."));
    QVERIFY(w.voice().lastWarning);
    QVERIFY(asked.isEmpty());

    QString why;
    QVERIFY2(w.openers().OpenRecordFileByKind(record, why), qPrintable(why));
    w.lastMessage = "before";
    entry->trigger();
    // The proposal is the sheet's own name.
    QCOMPARE(asked, (QStringList{"Export PDF drawing", "bracket-sheet.pdf", "PDF (*.pdf)"}));
    QCOMPARE(w.lastMessage, QString("before"));

    // A folder below a home folder, whose whole path the info line would otherwise drop
    // and leave the line empty: the line names the file and its folder.
    const QString drawings = folder.filePath("home/drawings");
    QVERIFY(QDir().mkpath(drawings));
    answer = QDir(drawings).filePath("sheet");
    entry->trigger();
    const QString pdf = QDir(drawings).filePath("sheet.pdf");
    QCOMPARE(w.lastMessage, QString("Exported sheet.pdf in %1").arg(drawings));
    QCOMPARE(w.voice().personText, w.lastMessage);
    QVERIFY(!w.voice().lastWarning);
    // Its DXF is beside it in the menu, and says the same of its own file.
    QAction* dxf = w.fileMenus().exportMenu->actions().at(w.fileMenus().exportMenu->actions().size() - 2);
    QCOMPARE(dxf->text(), QString("Drawing as DXF..."));
    dxf->trigger();
    QCOMPARE(asked, (QStringList{"Export DXF drawing", "bracket-sheet.dxf", "DXF (*.dxf)"}));
    QCOMPARE(w.lastMessage, QString("Exported sheet.dxf in %1").arg(drawings));
    QVERIFY(QFileInfo(QDir(drawings).filePath("sheet.dxf")).isFile());
    // The page's own export button says the same on the window's line, in place of the
    // opening said before it.
    w.lastMessage = "Opened bracket-sheet";
    w.openers().drawingSheet->SetAskPath(
        [&drawings](QWidget*, const QString&, const QString&, const QString&) { return QDir(drawings).filePath("page.svg"); });
    w.openers().drawingSheet->ExportAs(QStringLiteral("SVG"));
    QCOMPARE(w.lastMessage, QString("Exported page.svg in %1").arg(drawings));
    QCOMPARE(w.openers().drawingSheet->InfoLine(), w.lastMessage);
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.read(5) == "%PDF-");
    // One page of the sheet's own size, landscape A4 in points.
    const QStringList pages = PrintPdfPages(pdf);
    if (pages.isEmpty())
      qInfo("pdftotext is not installed: the PDF was checked by its first bytes only");
    else
      QCOMPARE(pages, QStringList{"842 x 595"});

    answer = folder.filePath("gone/sheet.pdf");
    entry->trigger();
    QCOMPARE(w.lastMessage, QString("The PDF could not be opened for writing."));
    QVERIFY(w.voice().lastWarning);
    QVERIFY(!QFileInfo::exists(answer));
  }
};

KESK_GL_TEST(MainWindowPrintTest)
#include "MainWindowPrintTest.moc"
