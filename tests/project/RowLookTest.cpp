/*
 * Checks how rows of the outliner look: the type word worked out from a row's kind and name, the
 * vector drawings behind the kind icons, the status and eye glyphs, and the row height. Icons are
 * rendered to images and sampled at chosen pixels, some that must be inked and some that must be
 * clear, so changing a drawing's geometry means choosing those points again. Expected colours are
 * written out as numbers and do not follow a theme.
 */
#include "KeskTest.h"

#include "commands/ToolGlyphs.h"
#include "project/OutlinerPanel.h"
#include "project/OutlinerRowDelegate.h"
#include "project/RowLook.h"

#include <QFont>
#include <QImage>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

// Sets just the two fields most of these tests depend on. The rest of the row keeps its defaults.
ModelRow LookRow(const QString& kind, const QString& name = QString()) {
  ModelRow row;
  row.kind = kind;
  row.name = name;
  return row;
}

// The side is in logical pixels, so 16 at ratio 2 gives a 32 by 32 image. Converting to ARGB32
// removes premultiplied alpha, which lets pixels be compared with plain colours and images with
// each other.
QImage Image(const QIcon& icon, int side, qreal ratio) {
  QImage image = icon.pixmap(QSize(side, side), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
  return image;
}

}  // namespace

class RowLookTest : public QObject {
  Q_OBJECT

 private slots:
  void TypesRows_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("top");
    QTest::addColumn<QString>("type");
    // A solid takes its type from the first word of its name with the trailing digits removed:
    // "Extrude1" gives "Extrude", and "Fillet r2" gives "Fillet".
    QTest::newRow("timeline name") << "solid"
                                   << "Extrude1" << false << "Extrude";
    QTest::newRow("figures") << "solid"
                             << "Fillet r2" << false << "Fillet";
    // The first word is kept whole, so "Extruded" is not shortened to "Extrude".
    QTest::newRow("first word only") << "solid"
                                     << "Extruded Cut1" << false << "Extruded";
    // Case and digits are set aside before the noun is looked up, so "PAD12" is typed as an
    // extrude.
    QTest::newRow("pad noun") << "solid"
                              << "PAD12" << false << "Extrude";
    QTest::newRow("sketch") << "sketchref"
                            << "Sketch1" << false << "Sketch";
    QTest::newRow("origin") << "origin"
                            << "" << true << "Origin";
    QTest::newRow("plane") << "plane"
                           << "" << false << "Plane";
    QTest::newRow("axis") << "axis"
                          << "" << false << "Axis";
    // The same kind gives two types, and the top flag decides which.
    QTest::newRow("top assembly") << "assembly"
                                  << "" << true << "Assembly";
    QTest::newRow("sub-assembly") << "assembly"
                                  << "" << false << "Sub-assembly";
    QTest::newRow("joint") << "joint"
                           << "" << false << "Joint";
    QTest::newRow("nothing") << "nothing"
                             << "nothing" << false << "";
    QTest::newRow("body") << "body"
                          << "" << false << "Body";
    QTest::newRow("drawing") << "drawing"
                             << "bracket-sheet" << true << "Drawing";
    QTest::newRow("view") << "view"
                          << "Top view" << false << "View";
    // A mismatch row is still typed as a part, whereas "nothing" above has no type at all.
    QTest::newRow("mismatch") << "mismatch"
                              << "" << false << "Part";
    QTest::newRow("part") << "part"
                          << "" << true << "Part";
  }
  void TypesRows() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, top);
    QFETCH(QString, type);
    QCOMPARE(RowType(LookRow(kind, name), top), type);
  }

  void DrawsOnlyKnownKeys() {
    for (const char* key : {"cylinder", "sphere", "plane", "axis", "origin", "cone", "hole", "mirror",
                            "assembly", "torus", "shell", "drawing", "view"})
      QVERIFY2(!RowDrawing(key).isEmpty(), key);
    // Keys must match exactly. A capital or a trailing blank finds no drawing, so callers have to
    // lower the kind first.
    for (const char* key : {"box", "Cylinder", "", "cylinder "}) QVERIFY2(RowDrawing(key).isEmpty(), key);
    QCOMPARE(RowDrawing("plane").boundingRect(), QRectF(3, 5, 14, 10));
    QCOMPARE(RowDrawing("assembly").boundingRect(), QRectF(2.5, 2.5, 15, 14));
  }

  // A drawing's sheet and its views wear icons of their own, not the part's.
  void ADrawingsRowsWearTheirOwnIcons() {
    // A cache key identifies an icon's contents, so different keys show that the rows do not share
    // one icon.
    const qint64 part = OutlinerPanel::RowIcon(LookRow("part", "")).cacheKey();
    const qint64 sheet = OutlinerPanel::RowIcon(LookRow("drawing", "bracket-sheet")).cacheKey();
    const qint64 view = OutlinerPanel::RowIcon(LookRow("view", "Top view")).cacheKey();
    QVERIFY(sheet != part && view != part && sheet != view);
  }

  void PaintsStatusGlyphs_data() {
    QTest::addColumn<int>("ink");
    QTest::addColumn<QPoint>("inside");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("note") << int(ModelInk::Note) << QPoint(8, 8) << QColor(138, 143, 152);
    QTest::newRow("fault") << int(ModelInk::Fault) << QPoint(5, 5) << QColor(239, 53, 53);
    QTest::newRow("checked") << int(ModelInk::Checked) << QPoint(7, 11) << QColor(192, 192, 192);
    // An ink value of 7 is painted in the same colour as Checked, and does not come out blank.
    QTest::newRow("higher") << 7 << QPoint(7, 11) << QColor(192, 192, 192);
  }
  void PaintsStatusGlyphs() {
    QFETCH(int, ink);
    QFETCH(QPoint, inside);
    QFETCH(QColor, colour);
    const QIcon icon = StatusGlyph(ModelInk(ink));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    for (qreal ratio : {1.0, 2.0}) {
      const QImage image = Image(icon, 16, ratio);
      QCOMPARE(image.size(), QSize(16, 16) * ratio);
      // Building a QColor from a pixel drops its alpha, so opacity is tested on its own in the
      // next line. The sample point scales with the ratio: (8, 8) becomes (16, 16) at ratio 2.
      QCOMPARE(QColor(image.pixel(inside * ratio)).rgb(), colour.rgb());
      QVERIFY(qAlpha(image.pixel(inside * ratio)) >= 200);
      QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
      QCOMPARE(qAlpha(image.pixel(15 * ratio, 15 * ratio)), 0);
    }
    // The same key on a second call means the icon is kept and shared, not painted anew for each
    // row.
    QCOMPARE(StatusGlyph(ModelInk(ink)).cacheKey(), icon.cacheKey());
    QVERIFY(StatusGlyph(ModelInk::Plain).isNull());
    QVERIFY(StatusGlyph(ModelInk::Muted).isNull());
  }

  void GivesKindGlyphsAndEyes() {
    // The kind is lowered first: a sphere is drawn, with its inner band.
    const QImage sphere = Image(OutlinerPanel::KindGlyph("Sphere", 20), 20, 1);
    QVERIFY(qAlpha(sphere.pixel(10, 8)) > 0);
    QCOMPARE(qAlpha(sphere.pixel(10, 10)), 0);
    // "pad" has no drawing of its own: the Body glyph.
    const QImage pad = Image(OutlinerPanel::KindGlyph("pad", 16), 16, 1);
    const QImage body = Image(ToolGlyphs::Icon("Body", 16), 16, 1);
    QCOMPARE(pad, body);
    const QImage open = Image(OutlinerPanel::EyeIcon(true), 16, 1);
    const QImage shut = Image(OutlinerPanel::EyeIcon(false), 16, 1);
    QCOMPARE(open.size(), QSize(16, 16));
    QVERIFY(open != shut);
    // This point near the lower left corner is clear in the open eye and inked in the shut one,
    // which tells the two apart.
    QCOMPARE(qAlpha(open.pixel(3, 13)), 0);
    QVERIFY(qAlpha(shut.pixel(3, 13)) > 0);
  }

  void KeepsRowsTwentyPixelsHigh() {
    QStandardItemModel model;
    model.appendRow(new QStandardItem("a row\nwith two lines"));
    OutlinerRowDelegate delegate;
    QStyleOptionViewItem option;
    QFont big;
    big.setPointSize(40);
    option.font = big;
    // The option does not derive its metrics from the font, so both must be set for the large size
    // to count.
    option.fontMetrics = QFontMetrics(big);
    const QSize size = delegate.sizeHint(option, model.index(0, 0));
    // Two lines at 40 points would need far more than 20 pixels. The height is fixed all the same,
    // while the width still has to exceed 20.
    QCOMPARE(size.height(), 20);
    QVERIFY(size.width() > 20);
  }
};

KESK_TEST(RowLookTest)
#include "RowLookTest.moc"
