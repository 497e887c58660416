/*
 * Checks a set of named line drawings and the icons painted from them. Lookups by name come first:
 * paths, fills, aliases and the answers to unknown names. Most painting tests then give small
 * paths of their own to IconOf, render the icon and measure line width, position and colour from
 * the pixels, so they do not depend on a particular drawing. Paths live in a frame 20 units wide,
 * which is scaled to the size asked for. An environment variable makes IconOf draw at once instead
 * of on demand.
 */
#include "KeskTest.h"

#include "commands/ToolGlyphs.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// Total ink across one row of pixels, in pixels: the width of a vertical line.
double InkAcross(const QImage& image, int y) {
  double sum = 0;
  for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y)) / 255.0;
  return sum;
}

// Runs down the middle of the 20-unit frame over its full height, so a row of pixels at any height
// crosses it.
QPainterPath Upright() {
  QPainterPath p;
  p.moveTo(10, 0);
  p.lineTo(10, 20);
  return p;
}

// The icon painted into a rect of an image at a device pixel ratio.
QImage Painted(const QIcon& icon, QSize image, qreal ratio, QRect rect, QIcon::Mode mode = QIcon::Normal,
               QIcon::State state = QIcon::Off) {
  // The image holds size times ratio real pixels. The ratio must be set before the painter opens,
  // so that rect is read in logical units.
  QImage out(image * ratio, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  out.setDevicePixelRatio(ratio);
  QPainter painter(&out);
  icon.paint(&painter, rect, Qt::AlignCenter, mode, state);
  painter.end();
  // pixel() hands back stored values, which in the premultiplied format are darkened by alpha; the
  // conversion makes the colours comparable.
  return out.convertToFormat(QImage::Format_ARGB32);
}

QList<QPointF> Points(const QPainterPath& path) {
  QList<QPointF> points;
  for (int i = 0; i < path.elementCount(); ++i) points << QPointF(path.elementAt(i));
  return points;
}

}  // namespace

class ToolGlyphsTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this after each test function, also after a failed one, so the variable set by the
  // timing test cannot reach the tests that follow.
  void cleanup() { qunsetenv("KESK_TIMING"); }

  void KnowsItsNames() {
    const QStringList distinct = ToolGlyphs::Distinct();
    QCOMPARE(distinct.size(), 75);
    QCOMPARE(distinct.first(), QStringLiteral("New Body"));
    QCOMPARE(distinct.last(), QStringLiteral("Assemble"));
    const QStringList named = ToolGlyphs::Named();
    QCOMPARE(named.size(), 113);
    QCOMPARE(QSet<QString>(named.begin(), named.end()).size(), 113);
    for (const QString& name : named) {
      QVERIFY2(ToolGlyphs::Has(name), qPrintable(name));
      QVERIFY2(!ToolGlyphs::PathOf(name).isEmpty(), qPrintable(name));
      QVERIFY2(distinct.contains(ToolGlyphs::CanonicalOf(name)), qPrintable(name));
    }
    // Lookup is exact: case and a trailing blank both matter. An unknown name gives a null icon
    // and empty paths, and CanonicalOf hands it back unchanged.
    for (const char* word : {"select", "Select ", "", "Nothing"}) {
      QVERIFY(!ToolGlyphs::Has(word));
      QVERIFY(ToolGlyphs::Icon(word, 16).isNull());
      QVERIFY(ToolGlyphs::PathOf(word).isEmpty());
      QVERIFY(ToolGlyphs::FillOf(word).isEmpty());
    }
    QCOMPARE(ToolGlyphs::CanonicalOf("Extrude"), QStringLiteral("Pad"));
    QCOMPARE(ToolGlyphs::CanonicalOf("Pad"), QStringLiteral("Pad"));
    QCOMPARE(ToolGlyphs::CanonicalOf("Nothing"), QStringLiteral("Nothing"));
  }

  void DrawsInsideTheFrame() {
    for (const QString& name : ToolGlyphs::Distinct()) {
      // The box is that of the bare path. A pen 1.5 units wide reaches 0.75 further out on a
      // straight side, to 0.55 and 19.35, still inside the 20 units. The 1e-9 absorbs rounding.
      const QRectF box = ToolGlyphs::PathOf(name).boundingRect();
      QVERIFY2(box.left() >= 1.3 - 1e-9 && box.top() >= 1.3 - 1e-9, qPrintable(name));
      QVERIFY2(box.right() <= 18.6 + 1e-9 && box.bottom() <= 18.6 + 1e-9, qPrintable(name));
    }
  }

  void SharesDrawingsThroughAliases() {
    const QPainterPath spec = ToolGlyphs::PathOf("Spec");
    for (const char* alias : {"Record", "Assembly Record", "Results", "Edit Part"})
      QCOMPARE(ToolGlyphs::PathOf(alias), spec);
    // 1.25 takes a 16-unit grid to the 20-unit frame: the left edge 3.5 becomes 4.375 and the
    // height 13 becomes 16.25.
    QCOMPARE(spec.boundingRect(), QRectF(3.5 * 1.25, 1.5 * 1.25, 9.5 * 1.25, 13 * 1.25));
    // The closing line is an element too, so the triangle has four points, the last equal to the
    // first.
    QCOMPARE(Points(ToolGlyphs::PathOf("Run")),
             (QList<QPointF>{{3.75, 2.5}, {17.5, 10}, {3.75, 17.5}, {3.75, 2.5}}));
    QCOMPARE(ToolGlyphs::FillOf("Stop"), ToolGlyphs::FillOf("Give Up"));
    QCOMPARE(ToolGlyphs::FillOf("Play"), ToolGlyphs::PathOf("Run"));
  }

  void FillsSomeGlyphs() {
    const QPainterPath cut = ToolGlyphs::FillOf("Cut");
    QVERIFY(cut.contains(QPointF(3, 3)));
    QVERIFY(cut.contains(QPointF(12, 5)));
    QVERIFY(!cut.contains(QPointF(10, 10)));
    QCOMPARE(cut.boundingRect(), QRectF(1.5625, 1.5625, 11.25, 11.25));
    QVERIFY(ToolGlyphs::FillOf("Iso").isEmpty());
    QVERIFY(ToolGlyphs::FillOf("Top").contains(QPointF(10, 5)));
    QVERIFY(ToolGlyphs::FillOf("Front").contains(QPointF(6, 12)));
    QVERIFY(ToolGlyphs::FillOf("Right").contains(QPointF(14, 12)));
    // A hatched face is striped: some of its points are filled and some are not.
    const QPainterPath back = ToolGlyphs::FillOf("Back");
    int inside = 0;
    // 26 points are probed, from 3.5 to 9.75. Between 4 and 22 of them must be filled, so neither
    // a solid nor an empty face passes.
    for (double x = 3.5; x < 10; x += 0.25) inside += back.contains(QPointF(x, 12)) ? 1 : 0;
    QVERIFY(inside > 3 && inside < 23);
    QVERIFY(ToolGlyphs::FillOf("Front").boundingRect().contains(back.boundingRect()));
    QVERIFY(ToolGlyphs::FillOf("Display").contains(QPointF(10, 14)));
    QVERIFY(!ToolGlyphs::FillOf("Display").contains(QPointF(10, 6)));
  }

  void PaintsLinesInProportion_data() {
    QTest::addColumn<int>("nominal");
    QTest::addColumn<int>("rect");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<double>("width");
    // Widths are in device pixels: ratio 2 doubles 1.5 to 3. At 12 plain scaling would give 1.5 *
    // 12 / 20 = 0.9, but 1.25 is expected, so small icons keep a heavier line.
    QTest::newRow("20 at ratio 1") << 20 << 20 << 1.0 << 1.5;
    QTest::newRow("20 at ratio 2") << 20 << 20 << 2.0 << 3.0;
    QTest::newRow("16 into 32") << 16 << 32 << 1.0 << 2.5;
    QTest::newRow("12") << 12 << 12 << 1.0 << 1.25;
  }
  void PaintsLinesInProportion() {
    QFETCH(int, nominal);
    QFETCH(int, rect);
    QFETCH(qreal, ratio);
    QFETCH(double, width);
    const QIcon icon = ToolGlyphs::IconOf(Upright(), QPainterPath(), nominal);
    const QImage image = Painted(icon, QSize(rect, rect), ratio, QRect(0, 0, rect, rect));
    QCOMPARE(image.size(), QSize(rect, rect) * ratio);
    QVERIFY2(qAbs(InkAcross(image, image.height() / 2) - width) < 0.05,
             qPrintable(QString::number(InkAcross(image, image.height() / 2))));
    // The line may cover this pixel only in part, and undoing the premultiplied alpha then rounds
    // the colour, hence the tolerance of 2.
    const QColor ink = QColor::fromRgba(image.pixel(image.width() / 2, image.height() / 2));
    QVERIFY(qAbs(ink.red() - 0xc0) <= 2 && ink.red() == ink.green() && ink.green() == ink.blue());
  }

  void StretchesIntoAnOblongRect() {
    const QIcon icon = ToolGlyphs::IconOf(Upright(), QPainterPath(), 20);
    const QImage image = Painted(icon, QSize(30, 20), 1, QRect(0, 0, 30, 20));
    // The 20-pixel square is stretched across 30: the line is 1.5 times as wide, in the middle.
    QVERIFY(qAbs(InkAcross(image, 10) - 2.25) < 0.05);
    // The centre of gravity of the ink, with pixel centres at x + 0.5: the line at 10 of 20 has to
    // land at 15 of 30.
    double weighted = 0;
    for (int x = 0; x < image.width(); ++x) weighted += (x + 0.5) * qAlpha(image.pixel(x, 10)) / 255.0;
    QVERIFY2(qAbs(weighted / InkAcross(image, 10) - 15) < 0.5,
             qPrintable(QString::number(weighted / InkAcross(image, 10))));
  }

  void InksByModeAndState_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("normal off") << int(QIcon::Normal) << int(QIcon::Off) << QColor(0xc0, 0xc0, 0xc0);
    QTest::newRow("normal on") << int(QIcon::Normal) << int(QIcon::On) << QColor(Qt::white);
    QTest::newRow("disabled off") << int(QIcon::Disabled) << int(QIcon::Off) << QColor(0x6a, 0x6a, 0x6a);
    QTest::newRow("disabled on") << int(QIcon::Disabled) << int(QIcon::On) << QColor(0x6a, 0x6a, 0x6a);
    QTest::newRow("active off") << int(QIcon::Active) << int(QIcon::Off) << QColor(Qt::white);
    QTest::newRow("selected off") << int(QIcon::Selected) << int(QIcon::Off) << QColor(0xc0, 0xc0, 0xc0);
  }
  void InksByModeAndState() {
    QFETCH(int, mode);
    QFETCH(int, state);
    QFETCH(QColor, colour);
    // A thick square: its middle is solid ink, and the fill beneath is half of it.
    QPainterPath square;
    square.addRect(8, 8, 4, 4);
    QPainterPath fill;
    fill.addRect(2, 2, 4, 4);
    const QIcon icon = ToolGlyphs::IconOf(square, fill, 20);
    const QImage image = icon.pixmap(QSize(40, 40), QIcon::Mode(mode), QIcon::State(state))
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    // At side 40 a unit is two pixels. The square's left side lies at 16 and its stroke runs from
    // 14.5 to 17.5, so pixel 16 is fully covered. Pixel (8, 8) is the middle of the fill, which
    // spans 4 to 12, clear of the stroke.
    const QColor stroke = QColor::fromRgba(image.pixel(16, 20));
    QCOMPARE(stroke.rgb(), colour.rgb());
    QCOMPARE(stroke.alpha(), 255);
    const QColor under = QColor::fromRgba(image.pixel(8, 8));
    QVERIFY(qAbs(under.alpha() - 128) <= 1);
  }

  void CachesUpToTwentyFivePixmaps() {
    const QIcon icon = ToolGlyphs::IconOf(Upright(), QPainterPath(), 16);
    QCOMPARE(icon.availableSizes(QIcon::Disabled, QIcon::On), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    // Equal cache keys mean the same pixmap, so the key tells a cached answer from a new drawing.
    const qint64 first = icon.pixmap(QSize(1, 1)).cacheKey();
    for (int side = 2; side <= 25; ++side) icon.pixmap(QSize(side, side));
    QCOMPARE(icon.pixmap(QSize(1, 1)).cacheKey(), first);
    // The same side in another mode of the same ink is the same pixmap.
    QCOMPARE(icon.pixmap(QSize(1, 1), QIcon::Selected, QIcon::Off).cacheKey(), first);
    // The pixmap of side 1 was asked for just before, yet the twenty-sixth size still pushes it
    // out: recent use does not keep an entry.
    icon.pixmap(QSize(26, 26));
    QVERIFY(icon.pixmap(QSize(1, 1)).cacheKey() != first);
    // A zero side is raised to 1 instead of giving a null pixmap.
    QCOMPARE(icon.pixmap(QSize(0, 5)).size(), QSize(1, 1));
  }

  void DrawsAtOnceForTimingRuns() {
    // The value is matched exactly and read anew by each IconOf call, which is why "Baseline"
    // below gives the other kind within the same test. An icon drawn at once has no sizes for
    // Selected, and that tells the two apart.
    qputenv("KESK_TIMING", "baseline");
    const QIcon eager = ToolGlyphs::IconOf(Upright(), QPainterPath(), 16);
    QCOMPARE(eager.availableSizes(QIcon::Normal, QIcon::Off), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    QVERIFY(eager.availableSizes(QIcon::Selected, QIcon::Off).isEmpty());
    qputenv("KESK_TIMING", "Baseline");
    const QIcon lazy = ToolGlyphs::IconOf(Upright(), QPainterPath(), 16);
    QCOMPARE(lazy.availableSizes(QIcon::Selected, QIcon::Off), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
  }

  void GivesABlank() {
    const QIcon blank = ToolGlyphs::Blank(20);
    // Unlike the null icon of an unknown name, the blank yields a pixmap of the full size. Line,
    // which crosses the middle, shows that the probed pixel can hold ink.
    const QImage image = blank.pixmap(QSize(20, 20)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(20, 20));
    QCOMPARE(qAlpha(image.pixel(10, 10)), 0);
    const QImage named =
        ToolGlyphs::Icon("Line", 20).pixmap(QSize(20, 20)).toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(qAlpha(named.pixel(10, 10)) > 0);
  }
};

KESK_TEST(ToolGlyphsTest)
#include "ToolGlyphsTest.moc"
