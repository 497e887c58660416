#include "KeskTest.h"

#include "commands/ToolGlyphs.h"
#include "window/chrome/ToolbarGlyphs.h"

#include <QImage>
#include <QtTest>

namespace {

// Each sub-path's first and last point: a dash, a line or a shape.
QList<QLineF> SubPaths(const QPainterPath& path) {
  QList<QLineF> parts;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo())
      parts.append(QLineF(e.x, e.y, e.x, e.y));
    else if (!parts.isEmpty())
      parts.last().setP2(QPointF(e.x, e.y));
  }
  return parts;
}

QImage Painted(const QString& name, QIcon::Mode mode, QIcon::State state) {
  return ToolbarGlyphs::Icon(name).pixmap(QSize(20, 20), mode, state).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

class ToolbarGlyphsTest : public QObject {
  Q_OBJECT

 private slots:
  void NamedInCaseSensitiveOrder() {
    const QStringList names = ToolbarGlyphs::Named();
    QCOMPARE(names.size(), 29);
    QCOMPARE(names.mid(0, 3), (QStringList{"Add to Layer", "Align", "Angle Snap"}));
    QCOMPARE(names.mid(26), (QStringList{"Type-In", "Undo", "Window"}));
    QVERIFY(names.indexOf("Layer Manager") < names.indexOf("Layers"));
    QVERIFY(names.indexOf("Select by Name") < names.indexOf("Selection Sets"));
    for (const QString& name : names) {
      QVERIFY2(ToolbarGlyphs::Has(name), qPrintable(name));
      QVERIFY2(!ToolbarGlyphs::PathOf(name).isEmpty(), qPrintable(name));
    }
  }

  void NamesMatchExactly() {
    QVERIFY(!ToolbarGlyphs::Has("window"));
    QVERIFY(ToolbarGlyphs::PathOf("window").isEmpty());
    QVERIFY(ToolbarGlyphs::FillOf("Undo").isEmpty());
    QVERIFY(ToolbarGlyphs::FillOf("window").isEmpty());
    // A name the table lacks is the tool row's glyph of that name, or nothing.
    QCOMPARE(ToolbarGlyphs::Icon("window").isNull(), !ToolGlyphs::Has("window"));
    QVERIFY(ToolGlyphs::Has("Pad"));
    const QImage fromRow = ToolGlyphs::Icon("Pad", 20).pixmap(QSize(20, 20)).toImage();
    QCOMPARE(ToolbarGlyphs::Icon("Pad").pixmap(QSize(20, 20)).toImage(), fromRow);
    QVERIFY(ToolbarGlyphs::Icon("No Such Glyph").isNull());
  }

  void DashesAreCutAtTheEnd() {
    const QList<QLineF> rectangle = SubPaths(ToolbarGlyphs::PathOf("Rectangle Region"));
    QCOMPARE(rectangle.size(), 14);
    // The top side: four dashes, the last one 2 units long, ending at the corner.
    QCOMPARE(rectangle.at(0), QLineF(3, 4, 5.5, 4));
    QCOMPARE(rectangle.at(3), QLineF(15, 4, 17, 4));
    // The right side starts at the corner and has three.
    QCOMPARE(rectangle.at(4), QLineF(17, 4, 17, 6.5));
    QCOMPARE(rectangle.at(6), QLineF(17, 12, 17, 14.5));

    const QList<QLineF> mirror = SubPaths(ToolbarGlyphs::PathOf("Mirror"));
    QCOMPARE(mirror.mid(0, 4), (QList<QLineF>{QLineF(10, 2, 10, 4.5), QLineF(10, 6, 10, 8.5), QLineF(10, 10, 10, 12.5),
                                              QLineF(10, 14, 10, 16.5)}));
    QCOMPARE(mirror.size(), 6);
  }

  void ArcsBegunWithAMove() {
    const QPainterPath undo = ToolbarGlyphs::PathOf("Undo");
    QCOMPARE(QPointF(undo.elementAt(0).x, undo.elementAt(0).y), QPointF(16.5, 12));
    QVERIFY(undo.elementAt(0).isMoveTo());
    const QList<QLineF> parts = SubPaths(undo);
    QCOMPARE(parts.size(), 2);
    QVERIFY(qAbs(parts.at(0).p2().x() - 4.5) < 1e-9 && qAbs(parts.at(0).p2().y() - 12) < 1e-9);
    QCOMPARE(SubPaths(ToolbarGlyphs::PathOf("Circle Region")).size(), 12);
    // Snap is one closed outline whose arcs continue it, then two cross lines.
    QCOMPARE(SubPaths(ToolbarGlyphs::PathOf("Snap")).size(), 3);
  }

  void PathsAreBuiltAfresh() {
    QPainterPath first = ToolbarGlyphs::PathOf("Layers");
    const QPainterPath second = ToolbarGlyphs::PathOf("Layers");
    QCOMPARE(first, second);
    first.lineTo(0, 0);
    QVERIFY(first != ToolbarGlyphs::PathOf("Layers"));
    QCOMPARE(ToolbarGlyphs::PathOf("Layers"), second);
  }

  void FillsOfWindowAndCrossing() {
    QCOMPARE(ToolbarGlyphs::FillOf("Window").boundingRect(), QRectF(7, 7, 6, 6));
    QCOMPARE(ToolbarGlyphs::FillOf("Crossing").boundingRect(), QRectF(9, 7, 8, 6));
    // Window holds its box inside the dashed frame; Crossing's runs across its right edge.
    QVERIFY(QRectF(2, 3, 16, 14).contains(ToolbarGlyphs::FillOf("Window").boundingRect()));
    QVERIFY(ToolbarGlyphs::FillOf("Crossing").boundingRect().contains(QPointF(13, 10)));
  }

  void IconsInEachState_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("ink");
    QTest::newRow("normal") << int(QIcon::Normal) << int(QIcon::Off) << QColor(0xc0, 0xc0, 0xc0);
    QTest::newRow("checked") << int(QIcon::Normal) << int(QIcon::On) << QColor(0xff, 0xff, 0xff);
    QTest::newRow("hovered") << int(QIcon::Active) << int(QIcon::Off) << QColor(0xff, 0xff, 0xff);
    QTest::newRow("greyed") << int(QIcon::Disabled) << int(QIcon::Off) << QColor(0x6a, 0x6a, 0x6a);
  }
  void IconsInEachState() {
    QFETCH(int, mode);
    QFETCH(int, state);
    QFETCH(QColor, ink);
    // Type-In's first box has its left side at x 2.5: pixel column 2 is wholly inked.
    const QImage typeIn = Painted("Type-In", QIcon::Mode(mode), QIcon::State(state));
    QCOMPARE(typeIn.size(), QSize(20, 20));
    QCOMPARE(QColor::fromRgba(typeIn.pixel(2, 10)).rgba(), ink.rgba());
    QCOMPARE(qAlpha(typeIn.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(typeIn.pixel(5, 10)), 0);
    // Window's small box is filled at half strength inside its stroked edge.
    const QImage window = Painted("Window", QIcon::Mode(mode), QIcon::State(state));
    const QColor middle = QColor::fromRgba(window.pixel(10, 10));
    QVERIFY2(qAbs(middle.alpha() - 128) <= 1, qPrintable(QString::number(middle.alpha())));
    QCOMPARE(QColor::fromRgba(window.pixel(10, 10)).alpha(), middle.alpha());
    // Undo's empty fill leaves the middle of its arc clear.
    QCOMPARE(qAlpha(Painted("Undo", QIcon::Mode(mode), QIcon::State(state)).pixel(10, 13)), 0);
  }
};

KESK_TEST(ToolbarGlyphsTest)
#include "ToolbarGlyphsTest.moc"
