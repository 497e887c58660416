/*
 * Checks where a distance measurement's two end tags and its value text are placed, using
 * rectangles alone and drawing nothing. Each data row gives two points and an offset, and the test
 * compares the placed rectangles with the tags' default places.
 */
#include "KeskTest.h"

#include "viewport/MeasureLabels.h"

#include <QFont>
#include <QTest>

class MeasureLabelsTest : public QObject {
  Q_OBJECT

 private slots:
  // Points a and b in pixels, with the dimension line's offset as the view draws it.
  void theTagsAndTheValueNeverCoverEachOther_data() {
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<bool>("moved");
    QTest::newRow("far apart across") << QPointF(100, 200) << QPointF(400, 200) << QPointF(0, 28) << false;
    QTest::newRow("short across, line below")
        << QPointF(200, 200) << QPointF(215, 200) << QPointF(0, 28) << false;
    // With a to the right of b, the default tag anchors cross to (203, 188) and (212, 188), while
    // the value centres on (207.5, 172), just above them.
    QTest::newRow("short across, line above")
        << QPointF(215, 200) << QPointF(200, 200) << QPointF(0, -28) << true;
    QTest::newRow("short upright") << QPointF(200, 200) << QPointF(200, 214) << QPointF(-28, 0) << true;
    // Coinciding points leave no direction between a and b, yet all three rectangles must still
    // come out apart.
    QTest::newRow("one point") << QPointF(200, 200) << QPointF(200, 200) << QPointF(0, -28) << true;
  }
  void theTagsAndTheValueNeverCoverEachOther() {
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(QPointF, offset);
    QFETCH(bool, moved);
    const QFontMetricsF metrics{QFont()};
    const QString value = QString::fromUtf8("10.000 mm");
    const DistanceLabels l = PlaceDistanceLabels(metrics, a, b, offset, value);
    QVERIFY(!l.a.intersects(l.value));
    QVERIFY(!l.b.intersects(l.value));
    QVERIFY(!l.a.intersects(l.b));
    // The value stays on the dimension line; a tag moves only when it would be covered.
    QCOMPARE(l.value.center(), (a + b) / 2 + offset);
    // Only the size is compared, so the empty anchor point does not matter.
    QCOMPARE(l.value.size(), LabelRect(metrics, {}, value).size());
    const QRectF a0 = LabelRect(metrics, a + QPointF(-12, -12), "A");
    const QRectF b0 = LabelRect(metrics, b + QPointF(12, -12), "B");
    // False demands that both tags keep their default places; true is met when either one has
    // shifted.
    QCOMPARE(l.a != a0 || l.b != b0, moved);
    QCOMPARE(l.a.size(), a0.size());
    QCOMPARE(l.b.size(), b0.size());
  }
};

KESK_TEST(MeasureLabelsTest)
#include "MeasureLabelsTest.moc"
