/*
 * Exports small drawings to SVG, PDF and DXF and checks what the files hold. One group of tests
 * loads an SVG into a DrawingExportSheet and calls ExportDrawing on its view; another paints
 * straight onto a DxfDevice and takes the file text from its engine once the painter has ended.
 * The helpers cut sections out of the DXF text for exact comparison, and some files are also read
 * back by ezdxf or rendered from PDF. Pages are measured in millimetres with y downwards while DXF
 * has y upwards, so an expected DXF y is the page height minus the page y.
 */
#include "DrawingSheetTestKit.h"
#include "KeskTest.h"

#include "drawings/DrawingSheetDxf.h"
#include "sheets/DrawingSheetPage.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>
#include <utility>

using DrawingSheetTestKit::PageOf;
using DrawingSheetTestKit::ReadFile;
using DrawingSheetTestKit::SvgPage;
using DrawingSheetTestKit::WriteFile;

namespace {

// The ENTITIES section's body: what lies between its head and its end.
QString DxfEntitiesOf(const QByteArray& dxf) {
  // The end is looked for from the back and includes EOF, so ENTITIES must be the last section of
  // the file. If either mark is missing, the returned sentence shows up in the failed comparison
  // instead of an empty body, which some drawings rightly have.
  const QString text = QString::fromUtf8(dxf);
  const QString head = QStringLiteral("0\nSECTION\n2\nENTITIES\n");
  const int from = text.indexOf(head);
  const int to = text.lastIndexOf(QStringLiteral("0\nENDSEC\n0\nEOF\n"));
  if (from < 0 || to < from) return QStringLiteral("no entities section");
  return text.mid(from + head.size(), to - from - head.size());
}

// The table of line types: what lies between the TABLES head and the table's end.
QString DxfLineTypesOf(const QByteArray& dxf) {
  // The first ENDTAB after the head closes the line types, since LTYPE is the first table. The
  // result still starts with that table's own head and count, which callers compare too.
  const QString text = QString::fromUtf8(dxf);
  const QString head = QStringLiteral("0\nSECTION\n2\nTABLES\n");
  const int from = text.indexOf(head);
  const int to = text.indexOf(QStringLiteral("0\nENDTAB\n"));
  if (from < 0 || to < from) return QStringLiteral("no tables section");
  return text.mid(from + head.size(), to - from - head.size());
}

// "name linetype" of each layer the LAYER table declares, in order, after its count.
QStringList DxfLayersOf(const QByteArray& dxf) {
  // The end mark is an ENDTAB followed directly by ENDSEC, so LAYER has to be the last table of
  // its section.
  const QString text = QString::fromUtf8(dxf);
  const QString head = QStringLiteral("0\nTABLE\n2\nLAYER\n5\nF0001\n100\nAcDbSymbolTable\n70\n");
  const int from = text.indexOf(head);
  const int to = text.indexOf(QStringLiteral("0\nENDTAB\n0\nENDSEC\n"));
  if (from < 0 || to < from) return {QStringLiteral("no layer table")};
  const QString table = text.mid(from + head.size(), to - from - head.size());
  // The first line after the head is the declared count. It is kept as text in front of the
  // layers, so a count that disagrees with the records fails the comparison.
  QStringList layers{table.section(u'\n', 0, 0)};
  const QString record =
      QStringLiteral("0\nLAYER\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n");
  // The part before the first record is the count already taken, hence mid(1). value() gives an
  // empty string past the end, so a record cut short is reported as malformed and not read out of
  // bounds.
  for (const QString& entry : table.split(record).mid(1)) {
    const QStringList fields = entry.split(u'\n');
    // name, 70, flags, 62, colour, 6, line type
    layers << (fields.value(1) == u"70" && fields.value(3) == u"62" && fields.value(5) == u"6"
                   ? QStringLiteral("%1 %2").arg(fields.value(0), fields.value(6))
                   : QStringLiteral("malformed: ") + entry);
  }
  return layers;
}

// The continuous type has no dashes, so its element count (73) and its pattern length (40) are
// both zero.
const QString kDxfContinuousType = QStringLiteral(
    "0\nLTYPE\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nCONTINUOUS\n70\n0\n"
    "3\nSolid line\n72\n65\n73\n0\n40\n0.000000\n");
// Four elements follow, with dashes positive and gaps negative. The length under code 40 is the
// sum of their sizes: 6 + 1 + 1 + 1 = 9.
const QString kDxfDefaultCentreType = QStringLiteral(
    "0\nLTYPE\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nCENTER\n70\n0\n3\nCentre line\n"
    "72\n65\n73\n4\n40\n9.000000\n49\n6.000000\n74\n0\n49\n-1.000000\n74\n0\n49\n1.000000\n74\n0\n"
    "49\n-1.000000\n74\n0\n");
// A dash of 2 and a gap of 1 give two elements and a length of 3.
const QString kDxfDefaultHiddenType = QStringLiteral(
    "0\nLTYPE\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nHIDDEN\n70\n0\n3\nHidden line\n"
    "72\n65\n73\n2\n40\n3.000000\n49\n2.000000\n74\n0\n49\n-1.000000\n74\n0\n");

// A 100 by 100 mm sheet holding body, loaded in a view.
struct DrawingExportSheet {
  // The folder is declared before the view, so it is removed after the view is destroyed. The view
  // has no parent and belongs to this struct.
  QTemporaryDir dir;
  SheetPlanView view{nullptr};
  explicit DrawingExportSheet(const QString& body, double width = 100, double height = 100) {
    // The record and the SVG are given the same size, so one SVG unit is one millimetre on the
    // page. Tests with another page size pass it for both through the constructor.
    view.Show(PageOf(width, height));
    const QString path = dir.filePath(QStringLiteral("sheet.svg"));
    WriteFile(path, SvgPage(width, height, body));
    // A constructor can't leave a test through QVERIFY, so an SVG that fails to load stops the
    // run.
    if (!view.LoadDrawing(path)) qFatal("the test SVG did not load");
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

QString DxfLineText(const char* layer, const char* type, const char* x1, const char* y1, const char* x2,
                 const char* y2) {
  // Coordinates are passed as text, so the six decimals are part of what is compared. The y values
  // are those of the file, already flipped.
  return QStringLiteral("0\nLINE\n100\nAcDbEntity\n8\n%1\n6\n%2\n100\nAcDbLine\n10\n%3\n20\n%4\n11\n%5\n21\n%6\n")
      .arg(QString::fromLatin1(layer), QString::fromLatin1(type), QString::fromLatin1(x1), QString::fromLatin1(y1),
           QString::fromLatin1(x2), QString::fromLatin1(y2));
}

QString DxfSquareLines(const char* layer) {
  // The square from 10,10 to 20,20 on a 100 mm page: page y 10 becomes 90 and page y 20 becomes
  // 80. The fourth line returns to the start, which closes the outline.
  return DxfLineText(layer, "CONTINUOUS", "10.000000", "90.000000", "20.000000", "90.000000") +
         DxfLineText(layer, "CONTINUOUS", "20.000000", "90.000000", "20.000000", "80.000000") +
         DxfLineText(layer, "CONTINUOUS", "20.000000", "80.000000", "10.000000", "80.000000") +
         DxfLineText(layer, "CONTINUOUS", "10.000000", "80.000000", "10.000000", "90.000000");
}

// "layer type" of each LINE entity, in order.
QStringList DxfLineLayersAndTypes(const QString& entities) {
  QStringList kinds;
  // Splitting on the head of a LINE leaves the layer as the first field, the code 6 as the second
  // and the line type as the third. The text before the first LINE is dropped.
  for (const QString& line : entities.split(QStringLiteral("0\nLINE\n100\nAcDbEntity\n8\n")).mid(1)) {
    const QStringList fields = line.split(u'\n');
    kinds << QStringLiteral("%1 %2").arg(fields.value(0), fields.value(2));
  }
  return kinds;
}

}  // namespace

class DrawingSheetExportTest : public QObject {
  Q_OBJECT

 private slots:
  void RefusesBeforeWritingAnything_data() {
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("why");
    // Without a drawing the answer is the same for a PNG as for a PDF, so the missing drawing is
    // reported ahead of the unusable suffix.
    QTest::newRow("no drawing, even a png") << false << "out.png" << "The drawing SVG is unavailable.";
    QTest::newRow("no drawing, a pdf") << false << "out.pdf" << "The drawing SVG is unavailable.";
    QTest::newRow("png") << true << "out.png"
                         << "out.png is not a PDF, SVG or DXF file: end its name in .pdf, .svg or .dxf.";
    QTest::newRow("no suffix") << true << "out"
                               << "out is not a PDF, SVG or DXF file: end its name in .pdf, .svg or .dxf.";
  }
  void RefusesBeforeWritingAnything() {
    QFETCH(bool, loaded);
    QFETCH(QString, file);
    QFETCH(QString, why);
    DrawingExportSheet sheet(QStringLiteral("<line x1=\"1\" y1=\"1\" x2=\"2\" y2=\"2\" stroke=\"black\"/>"));
    if (!loaded) sheet.view.Clear();
    QString said;
    QVERIFY(!sheet.view.ExportDrawing(sheet.dir.filePath(file), said));
    QCOMPARE(said, why);
    // A refusal must not leave an empty file behind under the chosen name.
    QVERIFY(!QFile::exists(sheet.dir.filePath(file)));
  }

  void SvgIsWrittenAsHeldWhateverTheSuffixCase() {
    DrawingExportSheet sheet(QStringLiteral("<circle cx=\"5\" cy=\"5\" r=\"2\"/>"));
    QString why;
    // An SVG export hands out the very bytes the view holds, without drawing them again. The
    // upper-case suffix must choose the same format as the lower-case one.
    QVERIFY2(sheet.view.ExportDrawing(sheet.Path("copy.SVG"), why), qPrintable(why));
    QCOMPARE(ReadFile(sheet.Path("copy.SVG")), sheet.view.SvgBytes());
    QVERIFY(sheet.view.ExportDrawing(sheet.Path("upper.DXF"), why));
    QVERIFY(ReadFile(sheet.Path("upper.DXF")).startsWith("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n9\n$INSUNITS"));
  }

  void AFailedWriteLeavesTheEarlierFileWhole() {
    // The image stands next to a line that could be written, yet the export is refused as a whole
    // instead of leaving the image out.
    DrawingExportSheet sheet(QStringLiteral("<image x=\"0\" y=\"0\" width=\"10\" height=\"10\" xlink:href=\"data:image/png;base64,"
                               "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==\"/>"
                               "<line x1=\"1\" y1=\"1\" x2=\"9\" y2=\"9\" stroke=\"black\"/>"));
    const QString earlier = sheet.Path("earlier.dxf");
    // A file already stands at the target, so the test can tell a refusal that leaves it alone
    // from one that has truncated it first.
    QVERIFY(WriteFile(earlier, "kept"));
    QString why;
    QVERIFY(!sheet.view.ExportDrawing(earlier, why));
    QCOMPARE(why, QStringLiteral("This drawing contains a raster image; DXF export requires vector geometry."));
    QCOMPARE(ReadFile(earlier), QByteArray("kept"));
    // A folder that does not exist gives the file's own error text.
    why.clear();
    QVERIFY(!sheet.view.ExportDrawing(sheet.Path("no/such/folder.svg"), why));
    QVERIFY(!why.isEmpty());
  }

  // Golden ENTITIES sections of small SVGs on a 100 mm page (the y flip is 100).
  void DxfEntitiesOfSmallDrawings_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("entities");
    // Page y 20 and 40 become 80 and 60, while x stays as it is.
    QTest::newRow("line") << "<line x1=\"10\" y1=\"20\" x2=\"30\" y2=\"40\" stroke=\"black\"/>"
                          << DxfLineText("DRAWING", "CONTINUOUS", "10.000000", "80.000000", "30.000000", "60.000000");
    QTest::newRow("circle")
        << "<circle cx=\"50\" cy=\"40\" r=\"5\" stroke=\"black\" fill=\"none\"/>"
        << "0\nCIRCLE\n100\nAcDbEntity\n8\nDRAWING\n6\nCONTINUOUS\n100\nAcDbCircle\n10\n50.000000\n20\n60.000000\n40\n"
           "5.000000\n";
    // The major axis is given as a vector from the centre, here 5, 0. The ratio of minor to major
    // is 2 / 5 = 0.4, and the end parameter is a full turn of 2π.
    QTest::newRow("wide ellipse")
        << "<ellipse cx=\"50\" cy=\"40\" rx=\"5\" ry=\"2\" stroke=\"black\" fill=\"none\"/>"
        << "0\nELLIPSE\n100\nAcDbEntity\n8\nDRAWING\n6\nCONTINUOUS\n100\nAcDbEllipse\n10\n50.000000\n20\n60.000000\n11\n"
           "5.000000\n21\n0.000000\n40\n0.400000000\n41\n0\n42\n6.283185307180\n";
    // The longer radius is now the vertical one, so the major axis lies along y. It points down
    // the page, which is -5 in the file, and the ratio is still 2 / 5, never above 1.
    QTest::newRow("tall ellipse")
        << "<ellipse cx=\"50\" cy=\"40\" rx=\"2\" ry=\"5\" stroke=\"black\" fill=\"none\"/>"
        << "0\nELLIPSE\n100\nAcDbEntity\n8\nDRAWING\n6\nCONTINUOUS\n100\nAcDbEllipse\n10\n50.000000\n20\n60.000000\n11\n"
           "0.000000\n21\n-5.000000\n40\n0.400000000\n41\n0\n42\n6.283185307180\n";
    QTest::newRow("closed polygon") << "<polygon points=\"10,10 20,10 20,20 10,20\" stroke=\"black\" fill=\"none\"/>"
                                    << DxfSquareLines("DRAWING");
    // The same four points as the polygon, but left open: three lines and none back to the start.
    QTest::newRow("polyline")
        << "<polyline points=\"10,10 20,10 20,20 10,20\" stroke=\"black\" fill=\"none\"/>"
        << DxfLineText("DRAWING", "CONTINUOUS", "10.000000", "90.000000", "20.000000", "90.000000") +
               DxfLineText("DRAWING", "CONTINUOUS", "20.000000", "90.000000", "20.000000", "80.000000") +
               DxfLineText("DRAWING", "CONTINUOUS", "20.000000", "80.000000", "10.000000", "80.000000");
    // A white shape without a pen contributes no entity. The black one after it is written as its
    // outline, since it would be seen on paper.
    QTest::newRow("white fill without pen") << "<rect x=\"10\" y=\"10\" width=\"10\" height=\"10\" fill=\"white\"/>"
                                            << "";
    // A filled mark (an arrowhead) is drawn, not hidden.
    QTest::newRow("black fill without pen") << "<rect x=\"10\" y=\"10\" width=\"10\" height=\"10\" fill=\"black\"/>"
                                            << DxfSquareLines("DRAWING");
    QTest::newRow("nothing visible") << "<g/>" << "";
  }
  void DxfEntitiesOfSmallDrawings() {
    QFETCH(QString, body);
    QFETCH(QString, entities);
    DrawingExportSheet sheet(body);
    QString why;
    QVERIFY2(sheet.view.ExportDrawing(sheet.Path("out.dxf"), why), qPrintable(why));
    const QByteArray dxf = ReadFile(sheet.Path("out.dxf"));
    // The entities are compared as one string, so their order, codes and decimals all count.
    QCOMPARE(DxfEntitiesOf(dxf), entities);
    // No hidden edge or centre mark drawn: their layers still name their own line types,
    // declared with the engine's patterns.
    QCOMPARE(DxfLineTypesOf(dxf), QStringLiteral("0\nTABLE\n2\nLTYPE\n5\nF0000\n100\nAcDbSymbolTable\n70\n3\n") +
                                      kDxfContinuousType + kDxfDefaultCentreType + kDxfDefaultHiddenType);
    QCOMPARE(DxfLayersOf(dxf), (QStringList{"5", "0 CONTINUOUS", "DRAWING CONTINUOUS", "HIDDEN HIDDEN",
                                            "CENTER CENTER", "ANNOTATION CONTINUOUS"}));
  }

  // A drawing of visible edges alone, read back by another program: its HIDDEN and
  // CENTER layers name line types the file declares.
  void LayersOfKindsNotDrawnReadBackInEzdxf() {
    DrawingExportSheet sheet(QStringLiteral("<line x1=\"10\" y1=\"20\" x2=\"30\" y2=\"40\" stroke=\"black\"/>"));
    QString why;
    QVERIFY2(sheet.view.ExportDrawing(sheet.Path("plain.dxf"), why), qPrintable(why));
    const QJsonObject back = DrawingSheetTestKit::DxfReadBack(sheet.Path("plain.dxf"), why);
    // An empty object is how a failed read shows here, with the reason in why. Checking it first
    // keeps the comparisons below from failing on missing values without that reason.
    QVERIFY2(!back.isEmpty(), qPrintable(why));
    const QJsonObject layers = back.value(QStringLiteral("layers")).toObject();
    QCOMPARE(layers.value("HIDDEN").toString(), QStringLiteral("HIDDEN"));
    QCOMPARE(layers.value("CENTER").toString(), QStringLiteral("CENTER"));
    const QJsonObject ltypes = back.value(QStringLiteral("ltypes")).toObject();
    // The pattern comes back without its total length: the dash of 2 and the gap of 1, with gaps
    // negative.
    QCOMPARE(ltypes.value("HIDDEN").toArray(), (QJsonArray{2.0, -1.0}));
    QCOMPARE(ltypes.value("CENTER").toArray(), (QJsonArray{6.0, -1.0, 1.0, -1.0}));
    // Neither errors nor fixes: the reader takes the file as it stands, without having to repair
    // it.
    QCOMPARE(back.value(QStringLiteral("errors")).toInt(), 0);
    QCOMPARE(back.value(QStringLiteral("fixes")).toInt(), 0);
  }

  void DashedPensGetLineTypesInTextOrder() {
    // Drawing on the device directly gives full control of the pens. One painter unit is one
    // millimetre.
    DxfDevice device(100, 100);
    QPainter painter(&device);
    QPen dashed(Qt::black, 0.5);
    // Qt measures dash patterns in pen widths, so 4, 2 with a 0.5 mm pen is 2 mm drawn and 1 mm
    // left out. The file's line type has to hold these millimetres.
    dashed.setDashPattern({4, 2});
    painter.setPen(dashed);
    painter.drawLine(QPointF(0, 0), QPointF(10, 0));
    painter.drawLine(QPointF(0, 5), QPointF(10, 5));  // the same pattern: the same line type
    // Ten more patterns: the eleventh name, HIDDEN11, sorts before HIDDEN2.
    for (int i = 1; i <= 10; ++i) {
      QPen pen(Qt::black, 1);
      // With a pen 1 mm wide the numbers are millimetres already. The ten patterns run from 1, 3
      // to 10, 3 and differ from each other and from the first one, so each needs a new name,
      // HIDDEN2 to HIDDEN11.
      pen.setDashPattern({double(i), 3});
      painter.setPen(pen);
      painter.drawLine(QPointF(0, 10 + i), QPointF(10, 10 + i));
    }
    // The painter is ended before the file text is taken, so the drawing is complete.
    painter.end();
    const QByteArray dxf = device.Engine().FileText();
    const QString entities = DxfEntitiesOf(dxf);
    // Page y 0, 5 and 11 become 100, 95 and 89. The first two lines share HIDDEN, and the first
    // pen of the loop gets HIDDEN2.
    QVERIFY(entities.startsWith(DxfLineText("HIDDEN", "HIDDEN", "0.000000", "100.000000", "10.000000", "100.000000") +
                                DxfLineText("HIDDEN", "HIDDEN", "0.000000", "95.000000", "10.000000", "95.000000") +
                                DxfLineText("HIDDEN", "HIDDEN2", "0.000000", "89.000000", "10.000000", "89.000000")));
    const QString tables = DxfLineTypesOf(dxf);
    // Thirteen types are declared: CONTINUOUS, CENTER and eleven HIDDEN ones. CENTER is there
    // although no centre line was drawn, and HIDDEN10 follows HIDDEN because names are sorted as
    // text.
    const QString head =
        QStringLiteral("0\nTABLE\n2\nLTYPE\n5\nF0000\n100\nAcDbSymbolTable\n70\n13\n") + kDxfContinuousType +
        kDxfDefaultCentreType +
        QStringLiteral(
            "0\nLTYPE\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nHIDDEN\n70\n0\n3\nHidden line\n"
            "72\n65\n73\n2\n40\n3.000000\n49\n2.000000\n74\n0\n49\n-1.000000\n74\n0\n"
            "0\nLTYPE\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nHIDDEN10\n");
    QCOMPARE(tables.left(head.size()), head);
    QVERIFY(tables.indexOf(QStringLiteral("2\nHIDDEN11\n")) < tables.indexOf(QStringLiteral("2\nHIDDEN2\n")));
    // The hidden layer is drawn in the hidden edges' line type.
    QCOMPARE(DxfLayersOf(dxf).value(3), QStringLiteral("HIDDEN HIDDEN"));
  }

  // A chain line (long dashes between short ones, as centre marks are drawn) is a
  // centre line: on layer CENTER with a line type named CENTER, one per dash pattern at
  // its size on the page, while even dashes are hidden edges: layer and line type HIDDEN.
  void AChainLineIsACentreLine() {
    DxfDevice device(100, 100);
    QPainter painter(&device);
    const auto draw = [&painter](const QPen& pen, double y) {
      painter.setPen(pen);
      painter.drawLine(QPointF(0, y), QPointF(10, y));
    };
    // Both the shape of the pattern and the pen's width matter: the shape decides between CENTER
    // and HIDDEN, and the size in millimetres decides whether a name is used again.
    QPen chain(Qt::black, 0.25);
    chain.setDashPattern({24, 4, 4, 4});  // 6, 1, 1, 1 mm, the engine's centre marks
    QPen hidden(Qt::black, 0.25);
    // 8 and 4 widths of 0.25 mm are 2 mm and 1 mm.
    hidden.setDashPattern({8, 4});
    QPen even(Qt::black, 0.25);
    // Four elements alone don't make a chain line. These dashes are all 1 mm long, so the line
    // counts as hidden, with a pattern of its own.
    even.setDashPattern({4, 4, 4, 4});
    QPen larger(Qt::black, 0.5);
    // The same multiples as the chain above, but a pen twice as wide makes them 12, 2, 2, 2 mm,
    // which is another line type.
    larger.setDashPattern({24, 4, 4, 4});
    draw(chain, 10);
    draw(hidden, 20);
    draw(chain, 30);
    draw(even, 40);
    draw(larger, 50);
    // Qt's built-in dash-dot style has a long and a short dash, so it is a centre line as well.
    // Its lengths match neither earlier one, and it becomes CENTER3.
    draw(QPen(Qt::black, 1, Qt::DashDotLine), 60);
    painter.end();
    const QByteArray dxf = device.Engine().FileText();
    // The third line repeats the first pen and gets the name CENTER again, with no new type for
    // it.
    QCOMPARE(DxfLineLayersAndTypes(DxfEntitiesOf(dxf)),
             (QStringList{"CENTER CENTER", "HIDDEN HIDDEN", "CENTER CENTER", "HIDDEN HIDDEN2", "CENTER CENTER2",
                          "CENTER CENTER3"}));
    const QString tables = DxfLineTypesOf(dxf);
    // Six types: CONTINUOUS, three CENTER and two HIDDEN.
    QVERIFY(tables.startsWith(QStringLiteral("0\nTABLE\n2\nLTYPE\n5\nF0000\n100\nAcDbSymbolTable\n70\n6\n")));
    QVERIFY2(tables.contains(QStringLiteral(
                 "0\nLTYPE\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nCENTER\n70\n0\n3\nCentre "
                 "line\n72\n65\n73\n4\n40\n9.000000\n49\n6.000000\n74\n0\n49\n-1.000000\n74\n0\n49\n1.000000\n74\n0\n"
                 "49\n-1.000000\n74\n0\n0\nLTYPE\n")),
             qPrintable(tables));
    QVERIFY(tables.contains(QStringLiteral("2\nHIDDEN\n70\n0\n3\nHidden line\n")));
    // More line types don't mean more layers. The layers stay the same five, each naming the plain
    // type of its kind.
    QCOMPARE(DxfLayersOf(dxf), (QStringList{"5", "0 CONTINUOUS", "DRAWING CONTINUOUS", "HIDDEN HIDDEN",
                                            "CENTER CENTER", "ANNOTATION CONTINUOUS"}));
  }

  void TextIsOneLineAtLeastHalfAMillimetreHigh() {
    DxfDevice device(100, 100);
    QPainter painter(&device);
    QFont font;
    // A size in pixels is independent of the resolution, so the height in the file follows from
    // the scale alone.
    font.setPixelSize(10);
    painter.setFont(font);
    painter.save();
    painter.translate(10, 20);
    // Half scale turns 10 px into a height of 5 mm. The move to 10, 20 gives the insertion point
    // 10, 80 in the file.
    painter.scale(0.5, 0.5);
    // The line break has to become a space. DXF text is read line by line as codes and values, so
    // a break inside a value would shift everything after it.
    painter.drawText(QPointF(0, 0), QStringLiteral("two\nlines"));
    // The scales multiply: 0.5 by 0.06 is 0.03. The resulting 0.3 mm is below the least height, so
    // the file says 0.5.
    painter.scale(0.06, 0.06);  // 10 px at 0.03: 0.3 mm
    painter.drawText(QPointF(0, 0), QStringLiteral("tiny"));
    painter.restore();
    painter.end();
    QCOMPARE(DxfEntitiesOf(device.Engine().FileText()),
             QStringLiteral("0\nTEXT\n100\nAcDbEntity\n8\nANNOTATION\n100\nAcDbText\n10\n10.000000\n20\n80.000000\n40\n"
                            "5.000000\n1\ntwo lines\n50\n0\n"
                            "0\nTEXT\n100\nAcDbEntity\n8\nANNOTATION\n100\nAcDbText\n10\n10.000000\n20\n80.000000\n40\n"
                            "0.500000\n1\ntiny\n50\n0\n"));
  }

  void TheDeviceRoundsThePageAndFlipsByItsExactHeight() {
    // A paint device reports its size as whole numbers, so 297.5 becomes 298. The flip must not
    // use that rounded value.
    DxfDevice device(420.4, 297.5);
    QCOMPARE(device.width(), 420);
    QCOMPARE(device.height(), 298);
    QCOMPARE(device.widthMM(), 420);
    QCOMPARE(device.logicalDpiX(), 96);
    QPainter painter(&device);
    painter.setPen(QPen(Qt::black, 0));
    // Page y 0.5 becomes 297.5 - 0.5 = 297. Flipping by the rounded 298 would put the line at
    // 297.5.
    painter.drawLine(QPointF(1, 0.5), QPointF(2, 0.5));
    painter.drawLine(QPointF(5, 5), QPointF(5 + 5e-8, 5));  // shorter than 1e-7: not written
    painter.drawPolyline(QPolygonF{QPointF(7, 7)});         // one point: nothing
    painter.end();
    QCOMPARE(DxfEntitiesOf(device.Engine().FileText()),
             DxfLineText("DRAWING", "CONTINUOUS", "1.000000", "297.000000", "2.000000", "297.000000"));
  }

  // Clipped strokes are cut as lines: the part inside stays, nothing closes them.
  void ClippedLinesStayOpen() {
    DxfDevice device(100, 100);
    QPainter painter(&device);
    painter.setPen(QPen(Qt::black, 0.2));
    // The clip is the left half of the page, so whatever crosses x = 50 must be cut there.
    QPainterPath left;
    left.addRect(QRectF(0, 0, 50, 100));
    painter.setClipPath(left);
    painter.drawLine(QPointF(10, 50), QPointF(90, 50));   // leaves the clip at x = 50
    painter.drawLine(QPointF(60, 10), QPointF(90, 10));   // wholly outside
    // The control points share one y, so the curve runs straight across at page y 20, which is 80
    // in the file, and its cut end is known exactly: 50, 80.
    QPainterPath curve(QPointF(10, 20));
    curve.cubicTo(QPointF(30, 20), QPointF(70, 20), QPointF(90, 20));
    painter.drawPath(curve);
    painter.end();
    const QString entities = DxfEntitiesOf(device.Engine().FileText());
    // The polyline has to come right after the cut line. This also shows that the line wholly
    // outside wrote nothing between them.
    const QString head =
        DxfLineText("DRAWING", "CONTINUOUS", "10.000000", "50.000000", "50.000000", "50.000000") +
        QStringLiteral("0\nLWPOLYLINE\n");
    QCOMPARE(entities.left(head.size()), head);
    QCOMPARE(entities.count(QStringLiteral("0\nLINE\n")), 1);
    QCOMPARE(entities.count(QStringLiteral("0\nLWPOLYLINE\n")), 1);
    // The curve's last vertex is where it leaves the clip, not back at its start.
    QVERIFY(entities.endsWith(QStringLiteral("10\n50.000000\n20\n80.000000\n")));
  }

  // A curve that is a circle or an arc of one on the page is written as a CIRCLE or an
  // ARC, anticlockwise in the file's y-up frame whichever way it was drawn; any other
  // curve stays a polyline.
  void CircularCurvesAreWrittenAsArcsAndCircles_data() {
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<QString>("entity");
    const QRectF round(40, 40, 20, 20);
    QPainterPath up;
    // Qt counts angles anticlockwise from three o'clock as seen on the page. This arc goes from
    // 60, 50 up to 50, 40, which is from 0 to 90 degrees in the file, round the centre 50, 50.
    up.arcMoveTo(round, 0);
    up.arcTo(round, 0, 90);
    QPainterPath down;
    down.arcMoveTo(round, 90);
    // The same quarter from its other end, with a negative sweep. A DXF ARC runs anticlockwise by
    // definition, so start and end must be swapped to give the same entity.
    down.arcTo(round, 90, -90);
    QPainterPath whole;
    whole.addEllipse(round);
    QPainterPath wave(QPointF(10, 70));
    wave.cubicTo(QPointF(20, 60), QPointF(30, 80), QPointF(40, 70));
    const QString arc = QStringLiteral(
        "0\nARC\n100\nAcDbEntity\n8\nDRAWING\n6\nCONTINUOUS\n100\nAcDbCircle\n10\n50.000000\n20\n50.000000\n40\n"
        "10.000000\n100\nAcDbArc\n50\n0.000000\n51\n90.000000\n");
    QTest::newRow("a quarter drawn anticlockwise") << up << arc;
    QTest::newRow("the same quarter drawn clockwise") << down << arc;
    QTest::newRow("a whole circle as a path")
        << whole
        << QStringLiteral("0\nCIRCLE\n100\nAcDbEntity\n8\nDRAWING\n6\nCONTINUOUS\n100\nAcDbCircle\n10\n50.000000\n20\n"
                          "50.000000\n40\n10.000000\n");
    // The vertices of a flattened curve depend on how finely it is divided, so the table gives
    // just the entity's head.
    QTest::newRow("a wave") << wave << QStringLiteral("0\nLWPOLYLINE\n");
  }
  void CircularCurvesAreWrittenAsArcsAndCircles() {
    QFETCH(QPainterPath, path);
    QFETCH(QString, entity);
    DxfDevice device(100, 100);
    QPainter painter(&device);
    painter.setPen(QPen(Qt::black, 0.2));
    painter.drawPath(path);
    painter.end();
    const QString entities = DxfEntitiesOf(device.Engine().FileText());
    // The whole curve is that one entity.
    if (entity.startsWith(QLatin1String("0\nLWPOLYLINE"))) {
      // For the wave the check is that a single polyline opens the section. The first 400
      // characters are enough to show what came instead.
      QVERIFY2(entities.startsWith(entity), qPrintable(entities.left(400)));
      QCOMPARE(entities.count(entity), 1);
    } else {
      QCOMPARE(entities, entity);
    }
  }

  // The whole drawing read back by another program: entities, layers, line types and
  // coordinates as written.
  void DxfReadsBackInEzdxf() {
    // The shapes between them cover the continuous, hidden and centre kinds, and the curved one
    // has dashes too. The order matters, since entities are looked up by index below.
    DrawingExportSheet sheet(QStringLiteral(
        "<line x1=\"10\" y1=\"20\" x2=\"30\" y2=\"40\" stroke=\"black\"/>"
        "<line x1=\"10\" y1=\"50\" x2=\"90\" y2=\"50\" stroke=\"black\" stroke-width=\"0.5\" stroke-dasharray=\"4,2\"/>"
        "<circle cx=\"50\" cy=\"40\" r=\"5\" stroke=\"black\" fill=\"none\"/>"
        "<ellipse cx=\"50\" cy=\"40\" rx=\"2\" ry=\"5\" stroke=\"black\" fill=\"none\"/>"
        "<path d=\"M10 70 C 20 60 30 80 40 70\" stroke=\"black\" fill=\"none\" stroke-dasharray=\"1,1\"/>"
        "<line x1=\"10\" y1=\"90\" x2=\"90\" y2=\"90\" stroke=\"black\" stroke-width=\"0.25\" "
        "stroke-dasharray=\"6,1,1,1\"/>"));
    // The file goes out through the normal export and is then judged by an independent reader, so
    // a mistake shared by the writer and the text helpers above would still show.
    QString why;
    QVERIFY2(sheet.view.ExportDrawing(sheet.Path("read.dxf"), why), qPrintable(why));
    const QJsonObject back = DrawingSheetTestKit::DxfReadBack(sheet.Path("read.dxf"), why);
    QVERIFY2(!back.isEmpty(), qPrintable(why));
    const QJsonArray entities = back.value(QStringLiteral("entities")).toArray();
    QStringList kinds;
    for (const QJsonValue& e : entities) {
      const QJsonObject o = e.toObject();
      kinds << QStringLiteral("%1 %2 %3").arg(o.value("type").toString(), o.value("layer").toString(),
                                             o.value("linetype").toString());
    }
    // Both lists are joined into one string, so a failure prints them whole.
    QCOMPARE(kinds.join(u'|'), QStringList({"LINE DRAWING CONTINUOUS", "LINE HIDDEN HIDDEN", "CIRCLE DRAWING CONTINUOUS",
                                            "ELLIPSE DRAWING CONTINUOUS", "LWPOLYLINE HIDDEN HIDDEN2", "LINE CENTER CENTER"})
                                   .join(u'|'));
    // Coordinates are written with six decimals, so the comparison allows 1e-6 on each axis.
    auto near = [](const QJsonValue& point, double x, double y) {
      const QJsonArray xy = point.toArray();
      return std::abs(xy.at(0).toDouble() - x) < 1e-6 && std::abs(xy.at(1).toDouble() - y) < 1e-6;
    };
    const QJsonArray line = entities.at(0).toObject().value("points").toArray();
    QVERIFY(near(line.at(0), 10, 80) && near(line.at(1), 30, 60));
    const QJsonArray dashed = entities.at(1).toObject().value("points").toArray();
    QVERIFY(near(dashed.at(0), 10, 50) && near(dashed.at(1), 90, 50));
    QVERIFY(near(entities.at(2).toObject().value("points").toArray().at(0), 50, 60));
    QCOMPARE(entities.at(2).toObject().value("radius").toDouble(), 5.0);
    // The tall ellipse again: its major axis is 5 long and points down, and the ratio is 2 / 5.
    QVERIFY(near(entities.at(3).toObject().value("major"), 0, -5));
    QCOMPARE(entities.at(3).toObject().value("ratio").toDouble(), 0.4);
    const QJsonArray curve = entities.at(4).toObject().value("points").toArray();
    // The curve must arrive as a run of points and not just as its ends or its four control
    // points. Its ends at page y 70 are at 30 in the file.
    QVERIFY(curve.size() > 4);
    QVERIFY(near(curve.first(), 10, 30) && near(curve.last(), 40, 30));
    const QJsonObject ltypes = back.value(QStringLiteral("ltypes")).toObject();
    // The SVG dash array is in drawing units, not in pen widths, so 4,2 stays 4 and 2 mm although
    // the stroke is 0.5 wide. The first dashed pattern takes the plain name HIDDEN in place of the
    // default 2, 1 pattern, and the next one gets a number.
    QCOMPARE(ltypes.value("HIDDEN").toArray(), (QJsonArray{4.0, -2.0}));
    QCOMPARE(ltypes.value("HIDDEN2").toArray(), (QJsonArray{1.0, -1.0}));
    // The layers as the file declares them, each in its kind's line type, read without
    // anything to mend.
    const QJsonObject layers = back.value(QStringLiteral("layers")).toObject();
    for (const auto& [layer, type] : std::initializer_list<std::pair<const char*, const char*>>{
             {"DRAWING", "CONTINUOUS"}, {"HIDDEN", "HIDDEN"}, {"CENTER", "CENTER"}, {"ANNOTATION", "CONTINUOUS"}})
      QCOMPARE(layers.value(QLatin1String(layer)).toString(), QString::fromLatin1(type));
    // The sheet's own groupings are not declared where nothing stands on them.
    QVERIFY(!layers.contains("DIMENSIONS") && !layers.contains("FRAME"));
    QCOMPARE(back.value(QStringLiteral("errors")).toInt(), 0);
    QCOMPARE(back.value(QStringLiteral("fixes")).toInt(), 0);
  }

  void PdfIsOnePageOfTheSheet_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    // Landscape, portrait and square pages, so a swapped width and height can't pass.
    QTest::newRow("420 by 297") << 420.0 << 297.0;
    QTest::newRow("210 by 297") << 210.0 << 297.0;
    QTest::newRow("square") << 150.0 << 150.0;
  }
  void PdfIsOnePageOfTheSheet() {
    QFETCH(double, width);
    QFETCH(double, height);
    // The sheet is black with a white top left quarter. The lack of symmetry lets the pixel checks
    // notice a page that is mirrored, turned or scaled.
    DrawingExportSheet sheet(QStringLiteral("<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" fill=\"black\"/>"
                               "<rect x=\"0\" y=\"0\" width=\"%3\" height=\"%4\" fill=\"white\"/>")
                    .arg(width)
                    .arg(height)
                    .arg(width / 2)
                    .arg(height / 2),
                width, height);
    QString why;
    QVERIFY2(sheet.view.ExportDrawing(sheet.Path("out.Pdf"), why), qPrintable(why));
    const QSizeF points = DrawingSheetTestKit::PdfPageSize(sheet.Path("out.Pdf"), why);
    QVERIFY2(!points.isEmpty(), qPrintable(why));
    // PDF sizes are in points, 72 to the inch: 420 mm is 420 * 72 / 25.4, about 1190.6. The 1.5
    // points of leeway allow for rounding of the page size.
    QVERIFY2(std::abs(points.width() - width * 72 / 25.4) < 1.5, qPrintable(QString::number(points.width())));
    QVERIFY2(std::abs(points.height() - height * 72 / 25.4) < 1.5, qPrintable(QString::number(points.height())));
    const QImage page = DrawingSheetTestKit::PdfPage(sheet.Path("out.Pdf"), sheet.dir.path(), 20, why);
    QVERIFY2(!page.isNull(), qPrintable(why));
    // The middle of the white quarter is light. The bottom right corner and the top right quarter
    // are dark, so the drawing fills the page to its edges with the right side up. The limits of
    // 200 and 60 leave room for smoothing.
    QVERIFY(qGray(page.pixel(page.width() / 4, page.height() / 4)) > 200);
    QVERIFY(qGray(page.pixel(page.width() - 2, page.height() - 2)) < 60);
    QVERIFY(qGray(page.pixel(page.width() * 3 / 4, page.height() / 4)) < 60);
  }

  // The words of a sheet are text in the PDF and the DXF, where the SVG puts them: its
  // size, its anchor and the groups' moves followed; the lines still drawn round them.
  void WordsAreTextWhereTheSheetPutsThem() {
    // The words cover three anchors, sizes given as an attribute and as a style, an escaped
    // character and a moved group. The last one has no fill and so must not appear in either file.
    DrawingExportSheet sheet(QStringLiteral(
        "<rect x=\"10\" y=\"10\" width=\"80\" height=\"20\" fill=\"none\" stroke=\"black\" stroke-width=\"0.5\"/>"
        "<g font-family=\"sans-serif\" fill=\"black\">"
        "<text x=\"12\" y=\"14\" font-size=\"1.8\">Material</text>"
        "<text x=\"12\" y=\"20\" font-size=\"3.2\">S235JR &amp; paint</text></g>"
        "<g transform=\"translate(40,0)\"><text x=\"10\" y=\"60\" style=\"font-size:3.5px\" "
        "text-anchor=\"middle\">70</text>"
        "<text x=\"40\" y=\"80\" font-size=\"3.5\" text-anchor=\"end\">R10</text></g>"
        "<text x=\"5\" y=\"95\" font-size=\"3\" fill=\"none\">unseen</text>"));
    QString why;
    QVERIFY2(sheet.view.ExportDrawing(sheet.Path("words.pdf"), why), qPrintable(why));
    const QList<DrawingSheetTestKit::PdfWord> words = DrawingSheetTestKit::PdfWords(sheet.Path("words.pdf"), why);
    QVERIFY2(!words.isEmpty(), qPrintable(why));
    // The map finds a box by its word and sorts the words, so the comparison below doesn't depend
    // on their order in the PDF.
    QMap<QString, QRectF> at;
    for (const DrawingSheetTestKit::PdfWord& word : words) at.insert(word.text, word.box);
    // "S235JR & paint" counts as three words here. The ampersand is still escaped as this helper
    // returns it, whereas the DXF below holds the plain character. "unseen" is absent.
    QCOMPARE(QStringList(at.keys()), (QStringList{"&amp;", "70", "Material", "R10", "S235JR", "paint"}));
    // Word boxes are in points, so millimetres from the SVG are multiplied by this.
    const double mm = 72 / 25.4;
    // Starts at its x; centred on its x; ending at its x; each baseline where the SVG says.
    QVERIFY2(std::abs(at["Material"].left() - 12 * mm) < 0.6, qPrintable(QString::number(at["Material"].left() / mm)));
    QVERIFY(std::abs(at["S235JR"].left() - 12 * mm) < 0.6);
    // The group moves its words by 40, so the centred text stands at 40 + 10 = 50 mm and the other
    // one ends at 40 + 40 = 80 mm.
    QVERIFY2(std::abs(at["70"].center().x() - 50 * mm) < 0.6, qPrintable(QString::number(at["70"].center().x() / mm)));
    QVERIFY2(std::abs(at["R10"].right() - 80 * mm) < 0.8, qPrintable(QString::number(at["R10"].right() / mm)));
    QVERIFY(at["70"].top() < 60 * mm && at["70"].bottom() > 58 * mm);
    // The larger lettering stands taller.
    QVERIFY2(at["S235JR"].height() > at["Material"].height() * 1.5,
             qPrintable(QStringLiteral("%1 %2").arg(at["S235JR"].height()).arg(at["Material"].height())));
    const QImage page = DrawingSheetTestKit::PdfPage(sheet.Path("words.pdf"), sheet.dir.path(), 100, why);
    QVERIFY2(!page.isNull(), qPrintable(why));
    // At 100 dots to the inch this pixel is 10 mm from the left and 20 mm from the top, on the
    // frame's left edge halfway down. The frame must still be drawn once the words have become
    // text.
    QVERIFY(qGray(page.pixel(int(10 / 25.4 * 100), int(20 / 25.4 * 100))) < 128);

    QVERIFY2(sheet.view.ExportDrawing(sheet.Path("words.dxf"), why), qPrintable(why));
    const QString entities = DxfEntitiesOf(ReadFile(sheet.Path("words.dxf")));
    QStringList texts;
    for (const QString& part : entities.split(QStringLiteral("0\nTEXT\n")).mid(1)) {
      const QStringList codes = part.split(u'\n');
      const auto value = [&codes](const QString& code) {
        // Codes and values alternate, so the search goes in steps of two. Otherwise a value that
        // looks like the wanted code would be taken for it.
        for (qsizetype i = 0; i + 1 < codes.size(); i += 2)
          if (codes[i] == code) return codes[i + 1];
        return QString();
      };
      texts << QStringLiteral("%1 at %2, %3 height %4")
                   .arg(value("1"), QString::number(value("10").toDouble(), 'f', 1),
                        QString::number(value("20").toDouble(), 'f', 1), QString::number(value("40").toDouble(), 'f', 1));
    }
    QCOMPARE(texts.size(), 4);
    // The baselines at page y 14 and 20 become 86 and 80, and the heights are the font sizes in
    // millimetres.
    QCOMPARE(texts.mid(0, 2), (QStringList{"Material at 12.0, 86.0 height 1.8", "S235JR & paint at 12.0, 80.0 height 3.2"}));
    // A centred and an ended text begin left of their x by part and all of their width.
    QVERIFY2(texts[2].startsWith("70 at ") && texts[2].endsWith(", 40.0 height 3.5"), qPrintable(texts[2]));
    // The third word is the x with its comma, as in "48.0,", and chopped(1) removes the comma. The
    // insertion point is the left end of the text, so a word centred on 50 begins somewhat before
    // it. The range allows for different fonts.
    const double centred = texts[2].section(' ', 2, 2).chopped(1).toDouble();
    QVERIFY2(centred > 47 && centred < 49.5, qPrintable(texts[2]));
    QVERIFY2(texts[3].startsWith("R10 at ") && texts[3].endsWith(", 20.0 height 3.5"), qPrintable(texts[3]));
    // A text that ends at 80 begins its whole width before it, further back than a centred one
    // would.
    const double ended = texts[3].section(' ', 2, 2).chopped(1).toDouble();
    QVERIFY2(ended > 72 && ended < 78, qPrintable(texts[3]));
  }

  // The lines of the dimensions the record names go on a layer of their own, where their
  // groups put them (a move round a group followed), and their figures with every other
  // word; the part's edges and a group the record does not name stay on their layers.
  void NamedDimensionsGoOnTheirOwnLayer() {
    // dim1 sits inside a moved group, so its lines reach their place only if the outer move of 10
    // is applied as well. dim2 looks the same in the drawing but isn't in the record.
    DrawingExportSheet sheet(QStringLiteral(
        "<line x1=\"10\" y1=\"20\" x2=\"50\" y2=\"20\" stroke=\"black\" stroke-width=\"0.5\"/>"
        "<g transform=\"translate(0,10)\"><g id=\"dim1\" class=\"dimension\" fill=\"none\" stroke=\"black\" "
        "stroke-width=\"0.25\"><line x1=\"10\" y1=\"21\" x2=\"10\" y2=\"30\"/>"
        "<line x1=\"50\" y1=\"21\" x2=\"50\" y2=\"30\"/><line x1=\"10\" y1=\"28\" x2=\"50\" y2=\"28\"/>"
        "<text x=\"30\" y=\"27\" font-size=\"3.5\" fill=\"black\" stroke=\"none\" "
        "text-anchor=\"middle\">40</text>"
        "</g></g>"
        "<g id=\"dim2\" stroke=\"black\"><line x1=\"60\" y1=\"10\" x2=\"60\" y2=\"40\"/></g>"
        "<text x=\"5\" y=\"95\" font-size=\"3\">Title</text>"));
    DrawingSheetRecord record = PageOf(100, 100);
    // The figure of dim1 stands at 30, 27 inside its group and so at 30, 37 on the page. dim9 has
    // no group in the SVG, and such an entry must not stop the export.
    record.dimensions = {DrawingSheetTestKit::DimensionAt(30, 37, "dim1"),
                         DrawingSheetTestKit::DimensionAt(0, 0, "dim9")};
    sheet.view.Show(record);
    QString why;
    QVERIFY2(sheet.view.ExportDrawing(sheet.Path("dimensioned.dxf"), why), qPrintable(why));
    const QString entities = DxfEntitiesOf(ReadFile(sheet.Path("dimensioned.dxf")));
    QStringList kinds;
    // Takes the entity's type and its layer, the value of code 8, from each entity head.
    static const QRegularExpression head(QStringLiteral("0\n(\\w+)\n100\nAcDbEntity\n8\n([^\n]+)\n"));
    for (auto it = head.globalMatch(entities); it.hasNext();) {
      const QRegularExpressionMatch match = it.next();
      kinds << match.captured(1) + " " + match.captured(2);
    }
    // The named dimension comes after the rest of the drawing, although it stands before dim2 and
    // the title in the SVG. Its figure goes on the layer for words, not with its lines.
    QCOMPARE(kinds, (QStringList{"LINE DRAWING", "LINE DRAWING", "TEXT ANNOTATION", "LINE DIMENSIONS",
                                 "LINE DIMENSIONS", "LINE DIMENSIONS", "TEXT ANNOTATION"}));
    // The dimension line is at y 28 in its group, 38 on the page after the move, and 100 - 38 = 62
    // in the file.
    QVERIFY(entities.contains(
        DxfLineText("DIMENSIONS", "CONTINUOUS", "10.000000", "62.000000", "50.000000", "62.000000")));
    // Here 40 is the text itself under code 1, followed by the rotation code 50 with the value 0.
    QVERIFY(entities.contains(QStringLiteral("\n1\n40\n50\n0\n")));
    // Without a record that names them, the same lines are the drawing's.
    sheet.view.Show(PageOf(100, 100));
    QVERIFY2(sheet.view.ExportDrawing(sheet.Path("plain.dxf"), why), qPrintable(why));
    QCOMPARE(DxfEntitiesOf(ReadFile(sheet.Path("plain.dxf"))).count(QStringLiteral("8\nDIMENSIONS\n")), 0);
  }

  // A sheet whose record names its views is written as it is drawn: the views on the
  // layers of their kinds, and the frame and the title block's lines, the sheet's own, on
  // the layer FRAME; its words, the views' titles and the title block's, on ANNOTATION.
  // Without views named the page keeps its kinds' layers.
  void TheSheetsOwnLinesGoOnTheFrameLayer() {
    // The frame comes first in the SVG and the views after it, so the order in the file can tell
    // whether the sheet's own lines were set apart.
    DrawingExportSheet sheet(QStringLiteral(
        "<rect id=\"frame\" x=\"10\" y=\"10\" width=\"80\" height=\"80\" fill=\"none\" stroke=\"black\"/>"
        "<g id=\"view-front\" stroke=\"black\"><line x1=\"20\" y1=\"30\" x2=\"60\" y2=\"30\"/></g>"
        "<g id=\"view-top\" stroke=\"black\"><circle cx=\"40\" cy=\"60\" r=\"5\" fill=\"none\"/></g>"
        "<text x=\"20\" y=\"40\" font-size=\"3\">Front view</text>"
        "<text x=\"15\" y=\"85\" font-size=\"3\">Scale 2:1</text>"));
    const QString folder = sheet.dir.path();
    // The folder is captured by value, so the lambda needs just a file name. It lists type and
    // layer of each entity in the order they are written.
    const auto kindsOf = [folder](const char* name) {
      QStringList kinds;
      static const QRegularExpression head(QStringLiteral("0\n(\\w+)\n100\nAcDbEntity\n8\n([^\n]+)\n"));
      const QString entities = DxfEntitiesOf(ReadFile(QDir(folder).filePath(QString::fromLatin1(name))));
      for (auto it = head.globalMatch(entities); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        kinds << match.captured(1) + " " + match.captured(2);
      }
      return kinds;
    };
    DrawingSheetRecord record = PageOf(100, 100);
    // A view is matched to its group by name: "front" belongs to the group with the id
    // "view-front".
    record.views = {DrawingSheetView{}, DrawingSheetView{}};
    record.views[0].name = QStringLiteral("front");
    record.views[1].name = QStringLiteral("top");
    sheet.view.Show(record);
    QString why;
    QVERIFY2(sheet.view.ExportDrawing(sheet.Path("sheet.dxf"), why), qPrintable(why));
    // The views come first, then the frame's rectangle as four lines, then the words.
    QCOMPARE(kindsOf("sheet.dxf"), (QStringList{"LINE DRAWING", "CIRCLE DRAWING", "LINE FRAME", "LINE FRAME",
                                                "LINE FRAME", "LINE FRAME", "TEXT ANNOTATION", "TEXT ANNOTATION"}));
    // Read by another program, the words are on the layer of words and nowhere else.
    const QJsonObject back = DrawingSheetTestKit::DxfReadBack(sheet.Path("sheet.dxf"), why);
    QVERIFY2(!back.isEmpty(), qPrintable(why));
    QStringList words;
    for (const QJsonValue& e : back.value(QStringLiteral("entities")).toArray())
      if (e.toObject().value("type").toString() == QLatin1String("TEXT"))
        words << e.toObject().value("layer").toString() + " " + e.toObject().value("text").toString();
    QCOMPARE(words, (QStringList{"ANNOTATION Front view", "ANNOTATION Scale 2:1"}));
    QVERIFY(back.value(QStringLiteral("layers")).toObject().contains(QStringLiteral("FRAME")));
    // The frame at its size on the page: nothing of the sheet is scaled or inserted.
    const QString text = QString::fromUtf8(ReadFile(sheet.Path("sheet.dxf")));
    // The top edge of the frame, page y 10, at 90 in the file and 80 mm long as drawn.
    QVERIFY(text.contains(DxfLineText("FRAME", "CONTINUOUS", "10.000000", "90.000000", "90.000000", "90.000000")));
    QVERIFY(!text.contains(QStringLiteral("\nINSERT\n")) && !text.contains(QStringLiteral("\nBLOCKS\n")));
    // A new record is shown without loading the SVG again, so the same drawing is exported, this
    // time with no views named. The frame's four lines now come first, in drawing order, on
    // DRAWING.
    sheet.view.Show(PageOf(100, 100));
    QVERIFY2(sheet.view.ExportDrawing(sheet.Path("plain.dxf"), why), qPrintable(why));
    QCOMPARE(kindsOf("plain.dxf"), (QStringList{"LINE DRAWING", "LINE DRAWING", "LINE DRAWING", "LINE DRAWING",
                                                "LINE DRAWING", "CIRCLE DRAWING", "TEXT ANNOTATION",
                                                "TEXT ANNOTATION"}));
  }

  void ClipSegmentKeepsOnlyTheInside() {
    QPainterPath ring;
    // A path follows the odd-even rule unless told otherwise, so the inner square cuts a hole out
    // of the outer one.
    ring.addRect(QRectF(0, 0, 10, 10));
    ring.addRect(QRectF(3, 3, 4, 4));  // a hole under the odd-even rule
    // The segment passes both squares at y = 5. It is inside from 0 to 3, in the hole from 3 to 7
    // and inside again from 7 to 10, which leaves two pieces in the direction of the segment.
    const QList<QLineF> pieces = ClipSegment(QPointF(-5, 5), QPointF(15, 5), ring);
    QCOMPARE(pieces, (QList<QLineF>{QLineF(0, 5, 3, 5), QLineF(7, 5, 10, 5)}));
    // A segment that misses the shape gives an empty list, not a piece of zero length.
    QVERIFY(ClipSegment(QPointF(20, 20), QPointF(30, 30), ring).isEmpty());
  }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included below.
// Without it the test's meta-object isn't defined and the program doesn't link.
KESK_TEST(DrawingSheetExportTest)
#include "DrawingSheetExportTest.moc"
