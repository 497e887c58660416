/*
 * Checks how a study sheet turns into a report file: its name, its layout in millimetres, its PDF
 * bytes and its plain text lines. Sheets come from a fixture record or are built by hand, get
 * their figure through ReportPicture and then go to WriteStudyReportPdf, StudyReportLines or the
 * StudyReportLayout helpers. The written file is read back twice: as raw bytes through Read,
 * InfoText and PageCountIn, and by pdfinfo, pdftotext or qpdf through Tool. Those programs are
 * optional, so an empty answer from Tool drops the checks that need it. Tests that write files do
 * so in a temporary folder of their own, so they share nothing on disk.
 */
#include "KeskTest.h"

#include "records/StudyReportContent.h"
#include "records/StudyReportPdf.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A picture like the viewport's: a shaded field with a frame, so a drawn page shows it.
QImage Picture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient shade(0, 0, width, height);
  shade.setColorAt(0, QColor(30, 60, 200));
  shade.setColorAt(1, QColor(220, 40, 30));
  painter.fillRect(image.rect(), shade);
  painter.setPen(QPen(Qt::white, 8));
  painter.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
  return image;
}

// Loads a record through the same reader the report uses, with fixed template cells so that the
// text on the page is predictable. A refused record ends the whole run through qFatal: QVERIFY
// returns without a value and so cannot stand in a function that returns a sheet. KESK_FIXTURES
// has to be a string literal, because it is joined to the folder name at compile time.
StudyReportSheet FromFixture(const QString& name) {
  StudyReportSheet sheet;
  QString error;
  const ReportTemplate cells{QStringLiteral("Kesk Works & Sons"), QStringLiteral("A. Maker"),
                             QStringLiteral("B. Checker"), QStringLiteral("C. Approver"), QString()};
  if (!StudyReportFromFile(QStringLiteral(KESK_FIXTURES "/studies/") + name, cells,
                           QStringLiteral("2026-12-17"), sheet, error))
    qFatal("refused: %s", qPrintable(error));
  return sheet;
}

// A file that will not open gives an empty array, so a missing report shows up as a failed
// comparison in the caller.
QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What another program says about the file; empty when the program is not here.
QString Tool(const QString& program, const QStringList& args) {
  // Callers take an empty string as leave to skip, so a program that prints nothing on standard
  // output counts as absent too. Only standard output is read; the exit code and the error stream
  // play no part.
  if (QStandardPaths::findExecutable(program).isEmpty()) return QString();
  QProcess run;
  run.start(program, args);
  // The marker is not empty on purpose: a program that hangs for a minute, or is found but will
  // not start, then fails the caller's text checks instead of passing for one that is not
  // installed.
  if (!run.waitForFinished(60000)) return QStringLiteral("<timed out>");
  return QString::fromUtf8(run.readAllStandardOutput());
}

// A text of the document's information dictionary, as Qt writes it: a literal
// string of UTF-16 with its byte order mark.
QString InfoText(const QByteArray& pdf, const QByteArray& key) {
  // The key must be followed by one blank, the opening bracket and the two bytes of the byte order
  // mark. An entry written in another form is reported as absent, which no expected title equals.
  const QByteArray start = "/" + key + " (\xFE\xFF";
  const qsizetype from = pdf.indexOf(start);
  if (from < 0) return QStringLiteral("<absent>");
  const qsizetype begin = from + start.size();
  // The search is for the bracket and the line end together, since a lone 0x29 byte can be half of
  // a UTF-16 unit inside the text.
  const qsizetype end = pdf.indexOf(")\n", begin);
  const QByteArray units = pdf.mid(begin, end - begin);
  QString text;
  // Units are big-endian: the bytes 00 53 give 0x0053, the letter S. The casts to uchar matter
  // where char is signed, as a byte from 0x80 up would otherwise spread its sign over the high
  // half. The bound i + 1 leaves out an odd last byte.
  for (qsizetype i = 0; i + 1 < units.size(); i += 2)
    text += QChar(char16_t((uchar(units[i]) << 8) | uchar(units[i + 1])));
  return text;
}

int PageCountIn(const QByteArray& pdf) {
  // The class after Page asks for one more character that is not an s, so the page tree's /Type
  // /Pages is not counted with the pages. Latin-1 maps each byte to one character, so compressed
  // streams cannot upset the conversion.
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
  return int(QString::fromLatin1(pdf).count(page));
}

// Keeps the PDF and its pages as pictures where a person asked to look at them.
void KeepPages(const StudyReportSheet& sheet, const QImage& image, const QString& pdf, const QString& stem) {
  // Without this variable the function does nothing, so ordinary runs leave no files behind. A
  // copy or picture that cannot be saved does not fail the test.
  const QString folder = qEnvironmentVariable("KESK_REPORT_PAGES");
  if (folder.isEmpty()) return;
  // QFile::copy refuses to overwrite, so the PDF of an earlier run has to go first or it would
  // stay beside new pictures.
  QFile::remove(QDir(folder).filePath(stem + QStringLiteral(".pdf")));
  QFile::copy(pdf, QDir(folder).filePath(stem + QStringLiteral(".pdf")));
  const QList<QImage> pages = StudyReportLayout::PageImages(sheet, image, 100);
  for (int i = 0; i < pages.size(); ++i)
    pages[i].save(QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(stem).arg(i + 1)));
}

}  // namespace

// Qt Test runs the private slots, and a slot with a _data partner runs once for each row of that
// partner. The column names and types there must match the QFETCH calls of the test, or the fetch
// fails at run time and not when compiling.
class StudyReportPdfTest : public QObject {
  Q_OBJECT

 private slots:
  void NamesTheReport_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("report");
    QTest::newRow("stress") << "/p/bracket.cadstress.json"
                            << "/p/bracket.stress.report.pdf";
    QTest::newRow("thermal") << "/p/plate.cadthermal.json"
                             << "/p/plate.thermal.report.pdf";
    // The two studies of one part never share a report.
    QTest::newRow("stress of a part with a thermal study") << "/p/plate.cadstress.json"
                                                           << "/p/plate.stress.report.pdf";
    // The suffix is matched with its case. In capitals it is not known as a study record, so the
    // whole name stays and .report.pdf is added, as for notes.json below.
    QTest::newRow("capital stress") << "/p/bracket.CADSTRESS.json"
                                    << "/p/bracket.CADSTRESS.json.report.pdf";
    // With both suffixes present the last one decides the kind, and both are gone from the result:
    // a.cadstress.json.cadthermal.json becomes a.thermal.report.pdf.
    QTest::newRow("thermal first") << "/p/a.cadstress.json.cadthermal.json"
                                   << "/p/a.thermal.report.pdf";
    QTest::newRow("other") << "/p/notes.json"
                           << "/p/notes.json.report.pdf";
  }

  void NamesTheReport() {
    QFETCH(QString, record);
    QFETCH(QString, report);
    QCOMPARE(StudyReportPathFor(record), report);
    // A relative record name gives an absolute report path, resolved against the current folder.
    // This does not depend on the row and is simply repeated with each.
    QCOMPARE(StudyReportPathFor(QStringLiteral("bracket.cadstress.json")),
             QDir::current().absoluteFilePath(QStringLiteral("bracket.stress.report.pdf")));
  }

  void PlacesThePicture_data() {
    QTest::addColumn<QSize>("image");
    QTest::addColumn<double>("y");
    QTest::addColumn<QList<double>>("placed");  // x, width, height
    QTest::addColumn<bool>("newPage");
    // The figure may be 172 mm wide from x = 24 and 92 mm high. At 400 by 200 the width rules: 172
    // / 2 gives 86 high. At 300 by 300 the height rules: 92 by 92, centred at 24 + (172 - 92) / 2
    // = 64.
    QTest::newRow("twice as wide") << QSize(400, 200) << 26.0 << QList<double>{24, 172, 86} << false;
    QTest::newRow("square, room") << QSize(300, 300) << 26.0 << QList<double>{64, 92, 92} << false;
    QTest::newRow("square, room 89") << QSize(300, 300) << 150.0 << QList<double>{64, 92, 92} << true;
    QTest::newRow("wide, room 79") << QSize(400, 200) << 160.0 << QList<double>{24, 172, 86} << true;
    // The exact fit: the body ends at 239 mm, so y = 153 leaves 86 and the figure of 86 stays on
    // the page. At y = 160 only 79 are left and it moves to a new page at full size; it is not
    // shrunk to the room left.
    QTest::newRow("wide, room 86") << QSize(400, 200) << 153.0 << QList<double>{24, 172, 86} << false;
    QTest::newRow("square, room below 55") << QSize(300, 300) << 190.0 << QList<double>{64, 92, 92} << true;
    QTest::newRow("wide, room below 55") << QSize(400, 200) << 200.0 << QList<double>{24, 172, 86} << true;
    // Little room alone does not force a new page. Here 49 mm are left, but a figure 172 wide and
    // 43 high still fits.
    QTest::newRow("wide fits low") << QSize(400, 100) << 190.0 << QList<double>{24, 172, 43} << false;
  }

  void PlacesThePicture() {
    QFETCH(QSize, image);
    QFETCH(double, y);
    QFETCH(QList<double>, placed);
    QFETCH(bool, newPage);
    const StudyReportLayout::FigurePlace place =
        StudyReportLayout::PlaceFigure(image.width(), image.height(), y);
    // The place is compared in the order x, width, height, the same order as the list in each row.
    QCOMPARE(QList<double>({place.x, place.width, place.height}), placed);
    QCOMPARE(place.newPage, newPage);
  }

  void MeasuresRows() {
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath(QStringLiteral("measure.pdf")));
    writer.setResolution(600);
    QFont font(QStringLiteral("Helvetica"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8);
    // Font metrics taken against the writer come in its dots, so 25.4 / 600 turns them into
    // millimetres. Without the writer as the device they would be in screen dots and the factor
    // would be wrong.
    const double line = QFontMetricsF(font, &writer).lineSpacing() * 25.4 / 600;
    QVERIFY(line > 2.5 && line < 4.5);  // 8 pt is 2.8 mm
    const double one = StudyReportLayout::RowHeight(writer, QStringLiteral("Nodes"), QStringLiteral("12345"));
    // A row is its lines plus about 0.9 mm of space, added once for the row and not for each line.
    // With a line of 3.3 mm, one line gives 4.2 and three give 10.8. The tolerances leave room for
    // the font that stands in for Helvetica.
    QVERIFY2(qAbs(one - (line + 0.9)) < 0.3, qPrintable(QString::number(one)));
    const double three =
        StudyReportLayout::RowHeight(writer, QStringLiteral("As run"), QStringLiteral("a\nb\nc"));
    QVERIFY2(qAbs(three - (3 * line + 0.9)) < 0.5, qPrintable(QString::number(three)));
    const QString longLabel = QStringLiteral("Body 12 Material source of the second shell");
    // A row is as high as the taller of its two cells: here the label wraps to at least a second
    // line beside a value of one letter, and below the value wraps to at least three lines beside
    // a label of one letter.
    QVERIFY(StudyReportLayout::RowHeight(writer, longLabel, QStringLiteral("x")) > one + line * 0.9);
    const QString longValue = QString(QStringLiteral("word ")).repeated(60);
    QVERIFY(StudyReportLayout::RowHeight(writer, QStringLiteral("x"), longValue) > one + 2 * line * 0.9);
  }

  // The label column is as wide as the report's labels: each of these sits on one line,
  // in the measure and in the written PDF, with its last word beside the others; a label
  // past the widest column still wraps inside it.
  void KeepsEachLabelOnOneLine_data() {
    QTest::addColumn<QString>("label");
    QTest::newRow("element peak") << "Peak von Mises stress (element)";
    QTest::newRow("nodal peak") << "Peak von Mises stress (nodal)";
    QTest::newRow("fatigue") << "Fatigue factor, Goodman";
    QTest::newRow("second body's source") << "Body 2 Material source";
  }
  void KeepsEachLabelOnOneLine() {
    QFETCH(QString, label);
    StudyReportSheet sheet = FromFixture(QStringLiteral("bracket.cadstress.json"));
    ReportNodalPeak(sheet, 42.98);
    // Index 4 relies on the fixture giving at least five sections, since operator[] does not grow
    // a list. The row is added before LabelWidth is asked, because the width is taken from the
    // labels the sheet holds at that moment.
    sheet.sections[4].rows << ReportRow{label, QStringLiteral("a value"), QString()};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("labels.pdf"));
    {
      // This writer only lends its resolution and font metrics to the measuring calls. The report
      // itself goes to another file, through a writer of its own.
      QPdfWriter writer(dir.filePath(QStringLiteral("measure.pdf")));
      writer.setResolution(600);
      const double width = StudyReportLayout::LabelWidth(writer, sheet);
      QVERIFY2(width >= 40 && width <= 60, qPrintable(QString::number(width)));
      const double one = StudyReportLayout::RowHeight(writer, QStringLiteral("Nodes"), QStringLiteral("x"), width);
      // Equal heights mean equal numbers of lines, so this label takes one line just as the short
      // "Nodes" does.
      QCOMPARE(StudyReportLayout::RowHeight(writer, label, QStringLiteral("x"), width), one);
      const QString longLabel = QStringLiteral("Body 12 Material source of the second shell of the part");
      QVERIFY(StudyReportLayout::RowHeight(writer, longLabel, QStringLiteral("x"), width) > one);
    }
    int pages = 0;
    QString error;
    QVERIFY2(WriteStudyReportPdf(sheet, QImage(), path, pages, error), qPrintable(error));
    const QString text = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (text.isEmpty()) return;
    const QString last = label.section(u' ', -1);
    bool whole = false;
    for (const QString& line : text.split(u'\n')) {
      // A wrapped label would leave its last word alone on a line: "Peak von Mises stress
      // (element)" would show a line holding just "(element)". The flag then asks that the whole
      // label was also seen on some line, so a label missing from the page does not pass.
      QVERIFY2(line.trimmed() != last, qPrintable(text));
      if (line.contains(label)) whole = true;
    }
    QVERIFY2(whole, qPrintable(text));
  }

  void WritesALongReport() {
    StudyReportSheet sheet = FromFixture(QStringLiteral("bracket.cadstress.json"));
    ReportPicture(sheet, true, {"von Mises stress\tMPa", "120.5\tpeak", "0\tleast"}, QString());
    // Forty more support rows push the report past one page, which the page numbers and the page
    // count below need in order to mean something.
    for (int i = 0; i < 40; ++i)
      sheet.sections[1].rows << ReportRow{QStringLiteral("Support"),
                                          QStringLiteral("held in x on the point at %1, 0, 0 mm; 4 nodes").arg(i),
                                          QString()};
    const QImage image = Picture(1920, 1080);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bracket.report.pdf"));
    // Starting at -1, a value no report can have, shows whether the writer really sets the count.
    int pages = -1;
    QString error;
    QVERIFY2(WriteStudyReportPdf(sheet, image, path, pages, error), qPrintable(error));
    KeepPages(sheet, image, path, QStringLiteral("bracket"));
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    const QByteArray pdf = Read(path);
    QVERIFY(pdf.startsWith("%PDF-"));
    // The count handed back must agree with the page objects in the file, and further down with
    // the pages drawn as pictures, so the PDF and the pictures break their pages alike.
    QCOMPARE(PageCountIn(pdf), pages);
    // A4 is 210 mm wide, which is 595 points when rounded down. Only the whole number is compared,
    // so the decimals Qt may write do not matter.
    QVERIFY(pdf.contains("/MediaBox [0 0 595"));
    QCOMPARE(InfoText(pdf, "Title"), QStringLiteral("Strength study bracket"));
    QCOMPARE(InfoText(pdf, "Creator"), QStringLiteral("Kesk"));
    QCOMPARE(StudyReportLayout::PageImages(sheet, image, 100).size(), pages);

    const QString info = Tool(QStringLiteral("pdfinfo"), {path});
    if (!info.isEmpty()) {
      QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))),
               qPrintable(info));
      QVERIFY(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Strength study bracket\\n"))));
      QVERIFY(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Kesk\\n"))));
      QVERIFY(info.contains(QStringLiteral("A4")));
    }
    const QString text =
        Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!text.isEmpty()) {
      QVERIFY(text.contains(QStringLiteral("Study Report")));
      QVERIFY(text.contains(QStringLiteral("1/%1").arg(pages)));
      // arg replaces every %1 at once, so a report of 3 pages looks for 3/3, the number on its
      // last page.
      QVERIFY(text.contains(QStringLiteral("%1/%1").arg(pages)));
      QVERIFY(text.contains(QStringLiteral("Element type")));
      QVERIFY(text.contains(QStringLiteral("tetrahedra, 10 nodes each")));
      // pdftotext lays out by position and may close the caption's double blank up.
      QVERIFY(text.contains(
          QRegularExpression(QStringLiteral("Figure 1 +The result as drawn in the viewport, with its legend\\."))));
      QVERIFY(text.contains(QRegularExpression(QStringLiteral("von Mises stress +MPa"))));
    }
    const QString check = Tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (!check.isEmpty())
      QVERIFY2(check.contains(QStringLiteral("No syntax or stream encoding errors")), qPrintable(check));
    if (info.isEmpty() || text.isEmpty() || check.isEmpty())
      qInfo("pdfinfo, pdftotext or qpdf is not installed: the PDF was checked by its own bytes only");
  }

  // A report a few lines longer than a page is set tighter onto one rather than
  // leaving those lines alone on a second page: however many rows it has, a later page
  // holds a good part of a page's body or there is none.
  void LeavesNoStubOnTheLastPage() {
    const QImage image = Picture(1920, 1080);
    // Scanning goes upwards from the foot of the body and stops at the first dark dot, which is
    // the lowest one. The side limits keep the frame's lines out, and the scale comes from the
    // picture's own height, so any resolution works. A page with no ink gives 14, the top of the
    // body, which counts as zero depth.
    const auto inkDownTo = [](const QImage& page) {
      // The lowest drawn line of the body, in mm from the top, between the frame's sides.
      const double mm = page.height() / 297.0;
      for (int y = int(244 * mm); y > int(14 * mm); --y)
        for (int x = int(26 * mm); x < int(190 * mm); ++x)
          if (qGray(page.pixel(x, y)) < 160) return y / mm;
      return 14.0;
    };
    int seenTwo = 0;
    // The first section grows from 12 to 52 rows in steps of two, so the end of the report moves
    // past the page break in small steps and the lengths just over one page are met as well.
    for (int extra = 0; extra <= 40; extra += 2) {
      StudyReportSheet sheet;
      sheet.title = QStringLiteral("Strength study plate");
      ReportSection part{QStringLiteral("Part and material"), {}};
      for (int i = 0; i < 12 + extra; ++i)
        part.rows << ReportRow{QStringLiteral("Row %1").arg(i), QStringLiteral("value %1").arg(i), QString()};
      sheet.sections << part << ReportSection{QStringLiteral("Results"), {{"Peak", "120 MPa", "stress"}}}
                     << ReportSection{QStringLiteral("Record"), {{"Solved", "yes", "solved"}}};
      ReportPicture(sheet, true, {"Result\tVon Mises", "Max\t120 MPa"}, QString());
      const QList<QImage> pages = StudyReportLayout::PageImages(sheet, image, 60);
      QVERIFY(!pages.isEmpty());
      if (pages.size() < 2) continue;
      ++seenTwo;
      const double down = inkDownTo(pages.last());
      // A last page whose ink ends at 40 mm holds 26 mm of body and fails; from 44 mm on it
      // passes.
      QVERIFY2(down - 14 >= 30, qPrintable(QStringLiteral("%1 extra rows: the last page's body ends %2 mm down")
                                               .arg(extra)
                                               .arg(down)));
    }
    // Without this the test would pass with nothing checked if each length fitted on one page.
    QVERIFY(seenTwo > 0);
  }

  void WritesAShortReport() {
    StudyReportSheet sheet;
    sheet.title = QStringLiteral("Thermal study A & B");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.report.pdf"));
    int pages = -1;
    QString error;
    // A sheet with only a title, and a null picture, is still a valid report of one page.
    QVERIFY2(WriteStudyReportPdf(sheet, QImage(), path, pages, error), qPrintable(error));
    QCOMPARE(pages, 1);
    const QByteArray pdf = Read(path);
    QCOMPARE(PageCountIn(pdf), 1);
    // The title is stored twice and in two forms: the XMP metadata is XML and needs the ampersand
    // escaped, while the information dictionary holds it as it is.
    QVERIFY(pdf.contains("<rdf:li xml:lang=\"x-default\">Thermal study A &amp; B</rdf:li>"));
    QCOMPARE(InfoText(pdf, "Title"), QStringLiteral("Thermal study A & B"));
    QVERIFY(pdf.contains("<?xpacket end=\"w\"?>"));
    const QString info = Tool(QStringLiteral("pdfinfo"), {path});
    if (!info.isEmpty())
      QVERIFY(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Thermal study A & B\\n"))));
    const QString meta = Tool(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path});
    if (!meta.isEmpty()) QVERIFY(meta.contains(QStringLiteral("Thermal study A &amp; B")));
    const QString text =
        Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!text.isEmpty()) {
      QVERIFY(text.contains(QStringLiteral("1/1")));
      QVERIFY(text.contains(QStringLiteral("A4")));
    }

    StudyReportSheet thermal = FromFixture(QStringLiteral("plate.cadthermal.json"));
    ReportPicture(thermal, false, {}, QStringLiteral("the viewport showed no result"));
    // The same path is written again, so this also covers replacing a finished report with another
    // one.
    QVERIFY2(WriteStudyReportPdf(thermal, QImage(), path, pages, error), qPrintable(error));
    KeepPages(thermal, QImage(), path, QStringLiteral("plate"));
    QCOMPARE(PageCountIn(Read(path)), pages);
  }

  // A title cell nobody filled reads "-" on the page; a filled one keeps its text.
  void MarksEmptyTitleCells_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QRectF>("cellMm");
    QTest::addColumn<QString>("value");
    // Each rectangle is x, y, width and height in millimetres from the top left corner of the
    // page, and must follow the layout of the title block. A cell moved there without its row here
    // would crop the wrong text.
    QTest::newRow("legal owner") << "Legal owner" << QRectF(20, 261, 60, 12) << "-";
    QTest::newRow("identification number") << "Identification number" << QRectF(50, 273, 60, 7) << "-";
    QTest::newRow("part/version") << "Part/Version" << QRectF(110, 273, 35, 7) << "-";
    QTest::newRow("created by") << "Created by" << QRectF(20, 247, 45, 7) << "-";
    QTest::newRow("material, given") << "Material" << QRectF(20, 254, 70, 7) << "S235";
  }
  void MarksEmptyTitleCells() {
    QFETCH(QString, label);
    QFETCH(QRectF, cellMm);
    QFETCH(QString, value);
    StudyReportSheet sheet;
    sheet.title = QStringLiteral("Strength study s");
    sheet.material = QStringLiteral("S235");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cells.report.pdf"));
    int pages = 0;
    QString error;
    QVERIFY2(WriteStudyReportPdf(sheet, QImage(), path, pages, error), qPrintable(error));
    // At 254 dots an inch a millimetre is ten dots.
    const auto at = [](double mm) { return QString::number(qRound(mm * 10)); };
    // The crop keeps only the text inside the cell, so x = 20 mm is passed as 200 dots, and
    // reading stops after the first page. simplified() joins the label and the value below it into
    // one line, such as "Legal owner -".
    const QString text = Tool(QStringLiteral("pdftotext"),
                              {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-x"), at(cellMm.x()),
                               QStringLiteral("-y"), at(cellMm.y()), QStringLiteral("-W"), at(cellMm.width()),
                               QStringLiteral("-H"), at(cellMm.height()), QStringLiteral("-l"), QStringLiteral("1"),
                               path, QStringLiteral("-")})
                             .simplified();
    if (text.isEmpty()) QSKIP("pdftotext is not here to read the page");
    QCOMPARE(text, label + u' ' + value);
  }

  void RefusesWithoutTouchingAnEarlierReport() {
    QTemporaryDir dir;
    int pages = -1;
    QString error;
    // The folder "gone" is never made, so opening fails at the start. The count must then be 0 and
    // not the -1 it came in with, and the message must begin with the full path.
    const QString missing = dir.filePath(QStringLiteral("gone/x.report.pdf"));
    QVERIFY(!WriteStudyReportPdf(StudyReportSheet(), QImage(), missing, pages, error));
    QCOMPARE(pages, 0);
    QVERIFY2(error.startsWith(missing + QStringLiteral(" would not open for writing: ")), qPrintable(error));
    QVERIFY(!QFile::exists(missing));

    // An earlier report whose name leaves no room for a longer name beside it: the
    // finished document cannot be put in its place, so the write fails at its end and
    // the earlier bytes stay (as root too).
    const QString earlier = dir.filePath(QString(250, u'r'));
    {
      QFile file(earlier);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("%PDF-1.4 earlier report");
    }
    QVERIFY(!WriteStudyReportPdf(StudyReportSheet(), QImage(), earlier, pages, error));
    QCOMPARE(pages, 0);
    QCOMPARE(error, QStringLiteral("Cannot write %1.").arg(earlier));
    QCOMPARE(Read(earlier), QByteArray("%PDF-1.4 earlier report"));
    // Only the earlier file may be left in the folder, so a failed write must also clear away
    // whatever it had begun beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({QString(250, u'r')}));
  }

  void SaysTheLines() {
    StudyReportSheet sheet;
    sheet.title = QStringLiteral("Strength study s");
    sheet.documentType = QStringLiteral("DRW");
    sheet.material = QStringLiteral("S235");
    sheet.units = QStringLiteral("mm, N, MPa");
    sheet.source = QStringLiteral("s.cadstress.json");
    sheet.sections << ReportSection{QStringLiteral("Part and material"), {{"Part", "s.step", "of.path"}}}
                   << ReportSection{QStringLiteral("Results"),
                                    {{"Peak", "1 MPa", "stress"}, {"", "more", ""}}}
                   << ReportSection{QStringLiteral("Record"), {{"Solved", "yes", "solved"}}};
    sheet.limits << QStringLiteral("single mesh") << QStringLiteral("Engine: off");
    ReportPicture(sheet, true, {"von Mises\tMPa", "Max\t24.43 MPa"}, QString());
    // Label and value are parted by a tab, and an empty title cell keeps its label and tab. The
    // third text of a row, such as "of.path", does not appear. Limits take a section number of
    // their own ahead of the record, which therefore becomes 4. Tabs inside the legend turn into
    // two blanks, and only its first line carries the word Legend.
    QCOMPARE(StudyReportLines(sheet), QStringList({
                                          "Title\tStrength study s",
                                          "Document type\tDRW",
                                          "Identification number\t",
                                          "Date of issue\t",
                                          "Legal owner\t",
                                          "Created by\t",
                                          "Checked by\t",
                                          "Approved by\t",
                                          "Material\tS235",
                                          "Units\tmm, N, MPa",
                                          "Part studied\ts.cadstress.json",
                                          "1  Part and material",
                                          "Part\ts.step",
                                          "2  Results",
                                          "Peak\t1 MPa",
                                          "\tmore",
                                          "Figure 1\tthe result as drawn in the viewport",
                                          "Legend\tvon Mises  MPa",
                                          "\tMax  24.43 MPa",
                                          "3  Limits",
                                          "single mesh",
                                          "Engine: off",
                                          "4  Record",
                                          "Solved\tyes",
                                      }));
    // A second call replaces the first picture entirely: the reason takes the place of the caption
    // and the old legend lines are gone.
    ReportPicture(sheet, false, {}, QStringLiteral("no result shown"));
    QVERIFY(StudyReportLines(sheet).contains(QStringLiteral("Figure 1\tno picture: no result shown")));
    QVERIFY(!StudyReportLines(sheet).contains(QStringLiteral("Legend\tvon Mises  MPa")));
    // With no word on why there is no picture, the figure's line is left out.
    ReportPicture(sheet, false, {}, QString());
    const QStringList unsaid = StudyReportLines(sheet);
    // The Limits heading must come directly after the last result row, which leaves no place for a
    // figure line. If both lines were missing, the comparison would be 0 with -1 and still fail.
    QCOMPARE(unsaid.indexOf(QStringLiteral("\tmore")) + 1, unsaid.indexOf(QStringLiteral("3  Limits")));
  }

  // A report made from a record gives its limit lines, on the page and in its lines, just
  // before the section of the results file.
  void GivesTheLimitsOfARecord_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("limits");
    QTest::newRow("stress") << "bracket.cadstress.json" << "6  Limits";
    QTest::newRow("thermal") << "plate.cadthermal.json" << "6  Limits";
  }
  void GivesTheLimitsOfARecord() {
    QFETCH(QString, record);
    QFETCH(QString, limits);
    const StudyReportSheet sheet = FromFixture(record);
    QVERIFY(!sheet.limits.isEmpty());
    const QStringList lines = StudyReportLines(sheet);
    const qsizetype at = lines.indexOf(limits);
    QVERIFY2(at > 0, qPrintable(lines.join(u'\n')));
    QCOMPARE(lines.mid(at + 1, sheet.limits.size()), sheet.limits);
    // value() gives an empty string past the end of the list, so a report that stops after its
    // limits fails the comparison instead of reading out of range.
    QCOMPARE(lines.value(at + 1 + sheet.limits.size()), QStringLiteral("7  Traceability"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    int pages = 0;
    QString error;
    QVERIFY2(WriteStudyReportPdf(sheet, QImage(), path, pages, error), qPrintable(error));
    const QString text = Tool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).simplified();
    if (text.isEmpty()) QSKIP("pdftotext is not here to read the page");
    // On the page the limits are numbered, which the plain lines do not show, hence the "1. "
    // before the text. simplified() has already reduced the two blanks of "6  Limits" to one and
    // turned line breaks into blanks.
    QVERIFY2(text.contains(QStringLiteral("6 Limits 1. ") + sheet.limits.first().left(30)), qPrintable(text));
  }
};

// The moc output is included below because the Q_OBJECT class is declared in a .cpp file; it needs
// the full class and so has to come after it.
KESK_TEST(StudyReportPdfTest)
#include "StudyReportPdfTest.moc"
