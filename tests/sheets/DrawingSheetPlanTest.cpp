/*
 * Drives a SheetPlanView with hand-made sheet records and small SVG files, then checks what it
 * draws, which dimension a press picks, how a drag rewrites the SVG, and what it prints. The usual
 * path is to give the view a size, hand it a record with Show, load an SVG from a temporary
 * directory, send synthetic mouse events or grab an image, and compare pixels, counts or
 * attributes. Expected positions come from fitting the page inside an 8 px margin on each side, so
 * most tests pick sizes that give two pixels to the millimetre. SquarePlan, PlanMouse and
 * PlanGroupAttributes hold the steps the mouse tests share.
 */
#include "DrawingSheetTestKit.h"
#include "KeskTest.h"

#include "drawings/DrawingSheetMove.h"
#include "sheets/DrawingSheetPage.h"

#include <QDomDocument>
#include <QImage>
#include <QMouseEvent>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using DrawingSheetTestKit::DimensionAt;
using DrawingSheetTestKit::PageOf;
using DrawingSheetTestKit::SvgPage;
using DrawingSheetTestKit::WriteFile;

namespace {

// Both greys are compared exactly with grabbed pixels, so they must equal the colours the view
// paints with.
const QColor kPlanBackground(0x1a, 0x1a, 0x1a);
const QColor kPlanPaper(0x24, 0x24, 0x24);

void PlanMouse(QWidget& widget, QEvent::Type type, const QPointF& at) {
  // On a release the left button is the one that changed but is no longer held, so the
  // held-buttons argument must be empty, as it is in a real release.
  QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers at once, so a test can read the view's state on the next line without
  // running an event loop.
  QCoreApplication::sendEvent(&widget, &event);
}

// Dimension groups for the drags: each holds three lines and one text, and one group
// id appears twice.
const QString kPlanDragBody = QStringLiteral(
    "<g id=\"dimL\"><line x1=\"10\" y1=\"10\" x2=\"20\" y2=\"10\"/><line x1=\"10\" y1=\"12\" x2=\"20\" y2=\"12\"/>"
    "<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/><text x=\"15\" y=\"8\">10</text></g>"
    "<g id=\"dimL\"><line x1=\"30\" y1=\"30\" x2=\"40\" y2=\"30\"/><text x=\"35\">again</text></g>"
    "<g id=\"dim1\"><line x1=\"10\" y1=\"10\" x2=\"20\" y2=\"10\"/><line x1=\"10\" y1=\"12\" x2=\"20\" y2=\"12\"/>"
    "<text x=\"15\" y=\"8\">d</text></g>"
    "<g id=\"other\"><line x1=\"50\" y1=\"50\" x2=\"60\" y2=\"60\"/></g>");

// A view of a 100 by 100 mm page in a 216 px square: the paper is 200 px at (8, 8), two
// pixels to the millimetre.
struct SquarePlan {
  // Declared before the view so that it is destroyed after it: the directory and its SVG outlive
  // the view.
  QTemporaryDir dir;
  SheetPlanView view{nullptr};

  explicit SquarePlan(const QList<DrawingSheetDimension>& dimensions, const QString& body = QString()) {
    DrawingSheetRecord record = PageOf(100, 100);
    record.dimensions = dimensions;
    // Lifts any minimum size so that the resize really gives 216 px; a larger widget would change
    // the scale and break Handle.
    view.setMinimumSize(0, 0);
    view.resize(216, 216);
    view.Show(record);
    const QString path = dir.filePath(QStringLiteral("sheet.svg"));
    WriteFile(path, SvgPage(100, 100, body.isEmpty() ? QStringLiteral("<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>") : body));
    // QVERIFY in a constructor would only return from the constructor and let the test go on
    // without a drawing; qFatal ends the run instead.
    if (!view.LoadDrawing(path)) qFatal("the test SVG did not load");
    view.PaintOnceForACount();
  }
  // Turns page millimetres into widget pixels, valid only for this size and page: (50, 50) mm
  // becomes (108, 108) px, the centre of the view.
  QPointF Handle(double x, double y) const { return QPointF(8 + 2 * x, 8 + 2 * y); }
};

// Every (element, attribute) of the groups with that id, in document order.
QStringList PlanGroupAttributes(const QByteArray& svg, const QString& id) {
  QDomDocument document;
  // Unreadable XML gives one marker entry, so it can't be mistaken for a group that is absent,
  // which gives an empty list.
  if (!document.setContent(svg, false)) return {QStringLiteral("not XML")};
  QStringList out;
  const QDomNodeList groups = document.elementsByTagName(QStringLiteral("g"));
  for (int g = 0; g < groups.size(); ++g) {
    const QDomElement group = groups.at(g).toElement();
    // The search goes on after a match because an id may occur twice; the children of both groups
    // then follow each other in one list.
    if (group.attribute(QStringLiteral("id")) != id) continue;
    for (QDomElement child = group.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
      QStringList values;
      const QStringList names = child.tagName() == QLatin1String("line")
                                    ? QStringList{"x1", "y1", "x2", "y2"}
                                    : QStringList{"x", "y"};
      // Going through double makes differently written numbers compare equal. A missing attribute
      // reads as 0, so the text with only x=35 gives "text 35 0".
      for (const QString& name : names)
        values << QString::number(child.attribute(name).toDouble());
      out << QStringLiteral("%1 %2").arg(child.tagName(), values.join(u' '));
    }
  }
  return out;
}

}  // namespace

class DrawingSheetPlanTest : public QObject {
  Q_OBJECT

 private slots:
  void PaperIsCentredAtTheSmallerScale() {
    SheetPlanView view(nullptr);
    view.resize(613, 400);
    view.Show(PageOf(297, 210));
    view.PaintOnceForACount();
    // The view less its margins is 597 by 384 px. Width would allow 597 / 297 = 2.01 px per mm and
    // height only 384 / 210 = 1.83, so height decides. The paper is then about 543 px wide and
    // starts near x = 35, which is why x = 10 below still shows the background.
    const double s = 384.0 / 210.0;
    const QRectF paper = view.PaperRect();
    QCOMPARE(paper.height(), 384.0);
    QVERIFY(qFuzzyCompare(paper.width(), 297 * s));
    QVERIFY(qFuzzyCompare(paper.x(), (613 - 297 * s) / 2));
    QCOMPARE(paper.y(), 8.0);
    const QImage image = view.grab().toImage();
    QCOMPARE(image.pixelColor(306, 200), kPlanPaper);
    QCOMPARE(image.pixelColor(10, 200), kPlanBackground);
  }

  // A view chosen in the Model Tree stands framed on the sheet; a name the record does
  // not hold frames none, and takes the frame off the view framed before.
  void AChosenViewIsFramed_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("chosen");
    QTest::newRow("the front view") << "front" << 0;
    QTest::newRow("the right view") << "right" << 1;
    // Names match by exact case, so "Front" doesn't find "front".
    QTest::newRow("another case") << "Front" << -1;
    QTest::newRow("no such view") << "top" << -1;
    QTest::newRow("the sheet itself") << "" << -1;
  }
  void AChosenViewIsFramed() {
    QFETCH(QString, name);
    QFETCH(int, chosen);
    QTemporaryDir dir;
    SheetPlanView view(nullptr);
    view.setMinimumSize(0, 0);
    view.resize(216, 216);
    DrawingSheetRecord record = PageOf(100, 100);
    DrawingSheetView front;
    front.name = QStringLiteral("front");
    front.atMm = {50, 50};
    front.widthMm = 40;
    front.heightMm = 20;
    // The copy keeps the 20 mm height and changes only the name, place and width.
    DrawingSheetView right = front;
    right.name = QStringLiteral("right");
    right.atMm = {20, 80};
    right.widthMm = 10;
    record.views = {front, right};
    view.Show(record);
    const QString path = dir.filePath(QStringLiteral("sheet.svg"));
    WriteFile(path, SvgPage(100, 100, QStringLiteral("<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>")));
    QVERIFY(view.LoadDrawing(path));
    // The front view is framed first so that the rows expecting -1 prove that a failed choice
    // removes an existing frame.
    view.ChooseView(QStringLiteral("front"));
    QCOMPARE(view.ChooseView(name), chosen >= 0);
    QCOMPARE(view.ChosenView(), chosen);
    // Two pixels to the millimetre from (8, 8): the front view spans 68..148 by 88..128
    // and the right view 38..58 by 148..188; each frame stands 4 px outside its view.
    const QImage image = view.grab().toImage();
    QCOMPARE(view.ViewRect(0), QRectF(68, 88, 80, 40));
    const QColor frame(0x0e, 0x86, 0xff);
    // Each sample lies on the left edge of a frame, halfway down: 68 - 4 = 64 for the front view
    // and 38 - 4 = 34 for the right one. Comparing the match with a bool also checks that the
    // other view has no frame.
    QCOMPARE(image.pixelColor(64, 108) == frame, chosen == 0);
    QCOMPARE(image.pixelColor(34, 168) == frame, chosen == 1);
    // The middle of the front view stays white in every row, so the frame is an outline and
    // doesn't tint the drawing.
    QCOMPARE(image.pixelColor(108, 108), QColor(Qt::white));
  }

  void TooSmallAViewShowsOnlyTheBackground_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("paper");
    // The two 8 px margins leave 1 px at 17 and 2 px at 18; paper appears only from 2 px. At 18
    // the paper covers pixels 8 and 9, and the sample at 18 / 2 = 9 hits it.
    QTest::newRow("17 wide") << QSize(17, 400) << false;
    QTest::newRow("18 wide") << QSize(18, 400) << true;
    QTest::newRow("17 tall") << QSize(400, 17) << false;
    QTest::newRow("18 tall") << QSize(400, 18) << true;
  }
  void TooSmallAViewShowsOnlyTheBackground() {
    QFETCH(QSize, size);
    QFETCH(bool, paper);
    SheetPlanView view(nullptr);
    view.setMinimumSize(0, 0);
    view.resize(size);
    view.Show(PageOf(100, 100));
    const QImage image = view.grab().toImage();
    QCOMPARE(image.pixelColor(size.width() / 2, size.height() / 2), paper ? kPlanPaper : kPlanBackground);
  }

  void PreviewCountsFollowTheRecord() {
    QTemporaryDir dir;
    // A 100 mm page in 216 px: two pixels to the millimetre from (8, 8).
    DrawingSheetRecord record = PageOf(100, 100);
    DrawingSheetView front;
    front.name = QStringLiteral("front");
    front.atMm = {50, 50};
    // The cell is deliberately larger than the view. The rectangle must follow the view's width:
    // 50 - 20 / 2 = 40 mm, or x = 88. Half the cell's width would put the edge at 30 mm, x = 68.
    front.cellMm = {40, 30};
    front.widthMm = 20;
    front.heightMm = 10;
    // Three views in the same place still count as three, since the count follows the record and
    // not the distinct rectangles seen.
    record.views = {front, front, front};
    record.dimensions = {DimensionAt(80, 90), DimensionAt(10, 10)};
    SheetPlanView view(nullptr);
    view.setMinimumSize(0, 0);
    view.resize(216, 216);
    view.Show(record);
    // The counts belong to a paint, so one is made before they are read.
    view.PaintOnceForACount();
    QCOMPARE(view.ViewsDrawn(), 3);
    QCOMPARE(view.LinesDrawn(), 2);
    // The view's rectangle is drawn in #c0c0c0 where the record puts it: its left
    // edge at 40 mm, halfway down at 50 mm.
    const QImage image = view.grab().toImage();
    QCOMPARE(image.pixelColor(88, 108), QColor(0xc0, 0xc0, 0xc0));
    // Five millimetres inside the left edge the paper shows through: the preview rectangle is not
    // filled.
    QCOMPARE(image.pixelColor(98, 108), kPlanPaper);

    // With no page nothing is drawn and nothing counted.
    DrawingSheetRecord bare = record;
    bare.hasPageMm = false;
    view.Show(bare);
    view.PaintOnceForACount();
    QCOMPARE(view.ViewsDrawn(), 0);
    QCOMPARE(view.LinesDrawn(), 0);

    // A loaded drawing is counted as the record's views and dimensions, and drawn white.
    const QString path = dir.filePath(QStringLiteral("s.svg"));
    QVERIFY(WriteFile(path, SvgPage(100, 100, QStringLiteral("<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" stroke=\"black\"/>"))));
    // The page must be put back first, as the view still holds the record without one.
    view.Show(record);
    QVERIFY(view.LoadDrawing(path));
    view.PaintOnceForACount();
    QCOMPARE(view.ViewsDrawn(), 3);
    QCOMPARE(view.LinesDrawn(), 2);
    QCOMPARE(view.grab().toImage().pixelColor(108, 108), QColor(Qt::white));

    view.Clear();
    QVERIFY(!view.DrawingLoaded());
    QVERIFY(view.SvgBytes().isEmpty());
  }

  void LoadingRefusesWhatIsNotADrawing() {
    QTemporaryDir dir;
    SheetPlanView view(nullptr);
    view.Show(PageOf(100, 100));
    const QString text = dir.filePath(QStringLiteral("not.svg"));
    QVERIFY(WriteFile(text, "this is no drawing"));
    // Three kinds of failure are tried in turn: a file that isn't SVG, a path with no file, and a
    // directory. None may leave bytes or a loaded state behind.
    QVERIFY(!view.LoadDrawing(text));
    QVERIFY(!view.LoadDrawing(dir.filePath(QStringLiteral("missing.svg"))));
    QVERIFY(!view.LoadDrawing(dir.path()));
    QVERIFY(!view.DrawingLoaded());
    QVERIFY(view.SvgBytes().isEmpty());
  }

  void PicksTheNearestHandleStrictlyWithinTheRadius_data() {
    QTest::addColumn<QList<QPointF>>("handles");  // page millimetres
    QTest::addColumn<QPointF>("press");           // pixels from the first handle
    QTest::addColumn<int>("picked");
    QTest::newRow("23.9 px") << QList<QPointF>{{50, 50}} << QPointF(23.9, 0) << 0;
    // The radius is exclusive: exactly 24 px away picks nothing, which is reported as -1.
    QTest::newRow("24 px") << QList<QPointF>{{50, 50}} << QPointF(24, 0) << -1;
    QTest::newRow("nearer second") << QList<QPointF>{{50, 50}, {56, 50}} << QPointF(10, 0) << 1;  // 10 and 2 px
    // This row and the next swap the order of the same two handles, so the nearer one must win
    // whether it comes first or last.
    QTest::newRow("12 px then 10 px") << QList<QPointF>{{50, 44}, {50, 55}} << QPointF(0, 0) << 1;
    QTest::newRow("10 px then 12 px") << QList<QPointF>{{50, 55}, {50, 44}} << QPointF(0, 0) << 0;
    // Both handles are 10 px from the press; a later one replaces an earlier one only when
    // strictly nearer.
    QTest::newRow("tie keeps the earlier") << QList<QPointF>{{45, 50}, {55, 50}} << QPointF(0, 0) << 0;
  }
  void PicksTheNearestHandleStrictlyWithinTheRadius() {
    QFETCH(QList<QPointF>, handles);
    QFETCH(QPointF, press);
    QFETCH(int, picked);
    QList<DrawingSheetDimension> dimensions;
    for (const QPointF& h : handles) dimensions << DimensionAt(h.x(), h.y());
    SquarePlan plan(dimensions);
    // The press is offset from page point (50, 50), whatever the handles are. In the last three
    // rows it therefore falls between the two handles.
    const QPointF at = plan.Handle(50, 50) + press;
    PlanMouse(plan.view, QEvent::MouseButtonPress, at);
    QCOMPARE(plan.view.PickedDimension(), picked);
  }

  void TheDragMovesTheGroupOnRelease_data() {
    QTest::addColumn<QString>("svgId");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("after");
    // A move of (+5, +1) mm.
    QTest::newRow("length") << "dimL" << "length" << "dimL"
                            << QStringList{"line 10 10 25 11", "line 10 12 25 13", "line 6 3 8 5", "text 20 9",
                                           "line 30 30 45 31", "text 40 1"};
    // Unlike a length, a diameter carries its second line along whole: 10 12 20 12 becomes 15 13
    // 25 13, where a length keeps the first end at 10 12. In both, the first line moves only its
    // second end and the third line moves whole. The count restarts in the repeated group, whose
    // only line is treated as a first line.
    QTest::newRow("diameter") << "dimL" << "diameter" << "dimL"
                              << QStringList{"line 10 10 25 11", "line 15 13 25 13", "line 6 3 8 5", "text 20 9",
                                             "line 30 30 45 31", "text 40 1"};
    // For an angle only the texts move and the lines stay. The text without y starts from 0 and so
    // ends at 1.
    QTest::newRow("angle") << "dimL" << "angle" << "dimL"
                           << QStringList{"line 10 10 20 10", "line 10 12 20 12", "line 1 2 3 4", "text 20 9",
                                          "line 30 30 40 30", "text 40 1"};
    // The dragged dimension is at index 1 of the record, which gives the group id "dim1".
    QTest::newRow("no svgId is dim and its index") << "" << "length" << "dim1"
                                                   << QStringList{"line 10 10 25 11", "line 10 12 25 13", "text 20 9"};
  }
  void TheDragMovesTheGroupOnRelease() {
    QFETCH(QString, svgId);
    QFETCH(QString, kind);
    QFETCH(QString, group);
    QFETCH(QStringList, after);
    // The other dimension stands about 85 px from the press, far outside the pick radius. It makes
    // the picked index 1 instead of 0, and its group must come through unchanged.
    SquarePlan plan({DimensionAt(20, 20, QStringLiteral("other")), DimensionAt(50, 50, svgId, kind)}, kPlanDragBody);
    const QStringList otherBefore = PlanGroupAttributes(plan.view.SvgBytes(), QStringLiteral("other"));
    PlanMouse(plan.view, QEvent::MouseButtonPress, plan.Handle(50, 50));
    QCOMPARE(plan.view.PickedDimension(), 1);
    // Nothing moves until the release.
    const QByteArray before = plan.view.SvgBytes();
    // Built by hand because PlanMouse would name the left button as the cause; a move has no
    // causing button, only held ones.
    QMouseEvent move(QEvent::MouseMove, plan.Handle(55, 51), plan.view.mapToGlobal(plan.Handle(55, 51)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&plan.view, &move);
    QCOMPARE(plan.view.SvgBytes(), before);
    PlanMouse(plan.view, QEvent::MouseButtonRelease, plan.Handle(55, 51));
    QCOMPARE(plan.view.PickedDimension(), -1);
    QCOMPARE(PlanGroupAttributes(plan.view.SvgBytes(), group), after);
    QCOMPARE(PlanGroupAttributes(plan.view.SvgBytes(), QStringLiteral("other")), otherBefore);
    // The release also updates the record: 10 px right and 2 px down at two pixels to the
    // millimetre are +5 and +1 mm.
    QCOMPARE(plan.view.Record().dimensions[1].atMm[0], 55.0);
    QCOMPARE(plan.view.Record().dimensions[1].atMm[1], 51.0);
    QVERIFY(plan.view.DrawingLoaded());
    // The next press finds the dimension at its new place.
    PlanMouse(plan.view, QEvent::MouseButtonPress, plan.Handle(55, 51));
    QCOMPARE(plan.view.PickedDimension(), 1);
  }

  void AReleaseWithoutAMoveStillRewritesTheSvg() {
    SquarePlan plan({DimensionAt(50, 50, QStringLiteral("dimL"))}, kPlanDragBody);
    const QByteArray before = plan.view.SvgBytes();
    const QStringList values = PlanGroupAttributes(before, QStringLiteral("dimL"));
    PlanMouse(plan.view, QEvent::MouseButtonPress, plan.Handle(50, 50));
    PlanMouse(plan.view, QEvent::MouseButtonRelease, plan.Handle(50, 50));
    // The bytes differ although no coordinate changes. The next comparison can't see the added y,
    // since the helper reads a missing one as 0, so the raw text is searched as well.
    QVERIFY(plan.view.SvgBytes() != before);
    // The text without y now holds it as written: 0.
    QCOMPARE(PlanGroupAttributes(plan.view.SvgBytes(), QStringLiteral("dimL")), values);
    QVERIFY(plan.view.SvgBytes().contains("y=\"0\""));
  }

  void BytesThatAreNotXmlAreLeftAsTheyAre() {
    // Starts as true so that the check below fails unless the function itself clears the flag.
    bool moved = true;
    const QByteArray broken("<svg><g id=\"dim0\"><line x1=\"1\"");
    QCOMPARE(MoveDimensionInSvg(broken, QStringLiteral("dim0"), QStringLiteral("length"), 1, 1, moved), broken);
    QVERIFY(!moved);
  }

  void PrintingRefusesWithoutADrawing() {
    SheetPlanView view(nullptr);
    view.Show(PageOf(100, 100));
    QPrinter printer;
    QString why;
    QVERIFY(!view.PrintDrawing(printer, why));
    QCOMPARE(why, QStringLiteral("No drawing sheet is open."));
  }

  // Printed to a PDF file: one page of the sheet's size, turned as the sheet is, and
  // the drawing filling it edge to edge with no margins.
  void PrintsOnAPageOfTheSheet_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::newRow("420 by 297") << 420.0 << 297.0;
    QTest::newRow("210 by 297") << 210.0 << 297.0;
    // A square sheet counts as portrait, since landscape needs a width strictly greater than the
    // height.
    QTest::newRow("square") << 150.0 << 150.0;
  }
  void PrintsOnAPageOfTheSheet() {
    QFETCH(double, width);
    QFETCH(double, height);
    QTemporaryDir dir;
    SheetPlanView view(nullptr);
    view.Show(PageOf(width, height));
    const QString svg = dir.filePath(QStringLiteral("s.svg"));
    // Black all over, with a white square in the top left quarter: a stretched or
    // shifted page shows white where black belongs, or the square elsewhere. A word in
    // the square's corner is printed as a word.
    QVERIFY(WriteFile(svg, SvgPage(width, height,
                                   QStringLiteral("<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" fill=\"black\"/>"
                                                  "<rect x=\"0\" y=\"0\" width=\"%3\" height=\"%4\" fill=\"white\"/>"
                                                  "<text x=\"3\" y=\"8\" font-size=\"4\">Printed</text>")
                                       .arg(width)
                                       .arg(height)
                                       .arg(width / 2)
                                       .arg(height / 2))));
    QVERIFY(view.LoadDrawing(svg));
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QString why;
    QVERIFY2(view.PrintDrawing(printer, why), qPrintable(why));
    QCOMPARE(printer.pageLayout().orientation(), width > height ? QPageLayout::Landscape : QPageLayout::Portrait);

    const QSizeF points = DrawingSheetTestKit::PdfPageSize(pdf, why);
    QVERIFY2(!points.isEmpty(), qPrintable(why));
    // Millimetres become points at 72 / 25.4, so 420 mm is about 1190.6 pt. The 1.5 pt allowed is
    // roughly half a millimetre, enough for rounding but not for a margin.
    QVERIFY2(std::abs(points.width() - width * 72 / 25.4) < 1.5, qPrintable(QString::number(points.width())));
    QVERIFY2(std::abs(points.height() - height * 72 / 25.4) < 1.5, qPrintable(QString::number(points.height())));
    const QList<DrawingSheetTestKit::PdfWord> words = DrawingSheetTestKit::PdfWords(pdf, why);
    // Finding the word in the PDF shows that text is written as text and not as an image or bare
    // outlines.
    QVERIFY2(words.size() == 1 && words.first().text == "Printed", qPrintable(why));
    // The text starts at x = 3 mm, about 8.5 pt, so a shifted or scaled drawing would move the
    // word's left edge.
    QVERIFY2(std::abs(words.first().box.left() - 3 * 72 / 25.4) < 1.5, qPrintable(QString::number(words.first().box.left())));

    const QImage page = DrawingSheetTestKit::PdfPage(pdf, dir.path(), 20, why);
    QVERIFY2(!page.isNull(), qPrintable(why));
    const int w = page.width();
    const int h = page.height();
    // A threshold instead of pure black tolerates smoothing and rounding in the rendered page.
    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 60; };
    // The quarter points lie well inside the white square and the black areas beside and below it,
    // away from the boundary and the word.
    QVERIFY(!dark(w / 4, h / 4));
    QVERIFY(dark(w * 3 / 4, h / 4));
    QVERIFY(dark(w / 4, h * 3 / 4));
    // These three corners are sampled a pixel or so in from the edge, where a margin would show
    // white. The top left corner is left out because the drawing itself is white there.
    QVERIFY(dark(w - 2, h - 2));
    QVERIFY(dark(w - 2, 1));
    QVERIFY(dark(1, h - 2));
  }
};

// The moc file is included below because the Q_OBJECT class is declared in a .cpp; Qt Test finds
// the slots, and their _data partners by name, through that metaobject.
KESK_TEST(DrawingSheetPlanTest)
#include "DrawingSheetPlanTest.moc"
