/*
 * Checks the arithmetic reader at two levels. The table rows go through ReadAll, which has to take
 * the whole text or refuse it, while the last test drives a Reader by hand and looks at its sum,
 * failure flag and position. The two differ on purpose: Sum hands back a number even after a
 * failure, and ReadAll turns such a text down.
 */
#include "KeskTest.h"

#include "common/Arithmetic.h"

#include <QTest>

#include <cmath>

class ArithmeticTest : public QObject {
  Q_OBJECT

 private slots:
  void reader_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("value");
    QTest::newRow("precedence") << "3+4*2" << true << 11.0;
    QTest::newRow("parentheses") << "(3+4)*2" << true << 14.0;
    // Grouped from the right this would be 10-(2-3) = 11, and the next row 8/(2/2) = 8.
    QTest::newRow("left to right") << "10-2-3" << true << 5.0;
    QTest::newRow("division left to right") << "8/2/2" << true << 2.0;
    QTest::newRow("leading point") << ".5*4" << true << 2.0;
    QTest::newRow("spaces") << "  7 " << true << 7.0;
    QTest::newRow("unicode spaces") << QString::fromUtf16(u"\u00A07\u0085*\t2\u2003") << true << 14.0;
    QTest::newRow("unary minus") << "-2*3" << true << -6.0;
    QTest::newRow("minus after times") << "2*-3" << true << -6.0;
    QTest::newRow("double minus") << "--4" << true << 4.0;
    QTest::newRow("unary plus") << "+5" << true << 5.0;
    QTest::newRow("sum in parentheses") << "(120+15)/2" << true << 67.5;
    // Pins the depth limit from below: 200 levels must still be read.
    QTest::newRow("deep but fine") << QString(200, '(') + "1" + QString(200, ')') << true << 1.0;
    QTest::newRow("by zero") << "1/0" << false << 0.0;
    QTest::newRow("by a sum of zero") << "4/(2-2)" << false << 0.0;
    QTest::newRow("unclosed") << "(1+2" << false << 0.0;
    QTest::newRow("no last number") << "3+" << false << 0.0;
    QTest::newRow("juxtaposed") << "2(3)" << false << 0.0;
    QTest::newRow("exponent") << "1e3" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("lone point") << "." << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    // 400 nines come to about 1e400, past the largest double (about 1.8e308).
    QTest::newRow("too large") << QString(400, '9') << false << 0.0;
    // Nested deeper than the reader goes: refused rather than read into a stack overflow.
    QTest::newRow("thousands of minus signs") << QString(100000, '-') + "1" << false << 0.0;
    // The parentheses balance, so depth is the only ground for refusing this text.
    QTest::newRow("thousands of parentheses") << QString(100000, '(') + "1" + QString(100000, ')') << false << 0.0;
    QTest::newRow("mixed nesting") << QString("-(").repeated(50000) + "1" + QString(50000, ')') << false << 0.0;
  }
  void reader() {
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(double, value);
    // No row expects -123, so a refused text that still wrote to got, even a 0, would show.
    double got = -123;
    QCOMPARE(Arithmetic::Detail::ReadAll(text, got), read);
    QCOMPARE(got, read ? value : -123.0);
  }

  void readerGoesOnPastAFailure() {
    // A division by zero keeps the running value and reads on to the end of the text.
    const QString text = "6/0+1";
    Arithmetic::Detail::Reader reader{text};
    // The 6 survives the division by zero, then 1 is added.
    QCOMPARE(reader.Sum(), 7.0);
    QVERIFY(reader.failed);
    QCOMPARE(reader.position, 5);
    // A missing parenthesis gives the inner sum anyway.
    const QString open = "(2+3";
    Arithmetic::Detail::Reader second{open};
    QCOMPARE(second.Sum(), 5.0);
    QVERIFY(second.failed);
    // Reading stops before what does not belong to a sum.
    const QString stop = "2(3)";
    Arithmetic::Detail::Reader third{stop};
    QCOMPARE(third.Sum(), 2.0);
    QVERIFY(!third.failed);
    // Sum leaves the "(" at index 1 unread without failing; the same text is refused by ReadAll in
    // the "juxtaposed" row.
    QCOMPARE(third.position, 1);
  }
};

KESK_TEST(ArithmeticTest)
#include "ArithmeticTest.moc"
