/*
 * Feeds pairs of label and text through ReadTypedField and checks whether a value was read and
 * what it comes to, in millimetres for a length and degrees for an angle. The label decides
 * between the two and names the unit of a bare number. The conversion passed as the engine answers
 * 20 to whatever it is asked, so a result other than 20 shows that its answer was not used.
 */
#include "KeskTest.h"

#include "viewport/TypedField.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <cmath>

class TypedFieldTest : public QObject {
  Q_OBJECT

 private slots:
  void typedFields_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("value");
    QTest::newRow("mm") << "Length" << "25mm" << true << 25.0;
    QTest::newRow("cm with a space") << "Length" << " 2.5 cm " << true << 25.0;
    QTest::newRow("m") << "Length" << "1m" << true << 1000.0;
    QTest::newRow("in") << "Length" << "2in" << true << 50.8;
    QTest::newRow("inch mark") << "Length" << "2\"" << true << 50.8;
    QTest::newRow("ft") << "Length" << "1 ft" << true << 304.8;
    QTest::newRow("negative cm") << "Length" << "-3cm" << true << -30.0;
    QTest::newRow("sum then mm") << "Length" << "2*3mm" << true << 6.0;
    // An angle unit on a length is dropped and the number kept: 5, not the engine's 20.
    QTest::newRow("deg on a length") << "Length" << "5deg" << true << 5.0;
    QTest::newRow("plain number first") << "Length" << "1e3" << true << 1000.0;
    QTest::newRow("sum") << "Length" << "40-2*3" << true << 34.0;
    QTest::newRow("capital unit to the engine") << "Length" << "2 CM" << true << 20.0;
    QTest::newRow("word to the engine") << "Radius" << "3 furlongs" << true << 20.0;
    QTest::newRow("empty") << "Length" << "" << false << 0.0;
    QTest::newRow("unit alone") << "Length" << " mm" << false << 0.0;
    QTest::newRow("infinite") << "Length" << "inf" << false << 0.0;
    QTest::newRow("not a number") << "Angle" << "nan" << false << 0.0;
    // Five thousand nested brackets give no value, even though the engine here would answer for
    // them.
    QTest::newRow("too deep") << "Length" << QString(5000, '(') + "1" + QString(5000, ')') << false << 0.0;
    QTest::newRow("angle deg") << "Angle" << "30deg" << true << 30.0;
    QTest::newRow("angle plain") << "angle (deg)" << "30" << true << 30.0;
    QTest::newRow("angle sum") << "ANGLE" << "90/2" << true << 45.0;
    QTest::newRow("angle takes no unit") << "Angle" << "1 in" << false << 0.0;
    QTest::newRow("angle takes no engine") << "Angle" << "2 CM" << false << 0.0;
    // A bare length is in the unit its label names; one with a unit in that unit.
    QTest::newRow("bare in inches") << "Width, in" << "2" << true << 50.8;
    // The label's unit is applied once, to the result and not to each number: 2 * 3 = 6, and 6 *
    // 25.4 = 152.4.
    QTest::newRow("sum in inches") << "Width, in" << "2*3" << true << 152.4;
    QTest::newRow("mm among inches") << "Width, in" << "2mm" << true << 2.0;
    QTest::newRow("inches named among inches") << "Width, in" << "1 in" << true << 25.4;
    QTest::newRow("bare in metres") << "Length, m" << "0.07" << true << 70.0;
    QTest::newRow("bare in millimetres") << "Length, mm" << "70" << true << 70.0;
    QTest::newRow("angle among inches") << "Angle, deg" << "30" << true << 30.0;
  }
  void typedFields() {
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(double, value);
    QLineEdit field;
    QLabel name(label);
    field.setText(text);
    QStringList asked;
    // The engine's conversion, already holding an answer for every text.
    const auto engine = [&asked](const QString& t, double& mm) {
      asked << t;
      mm = 20;
      return true;
    };
    // Starting at -1 shows that a failed read writes 0, which the rows with read false expect.
    double got = -1;
    QCOMPARE(ReadTypedField(&field, &name, engine, got), read);
    QVERIFY(std::fabs(got - value) < 1e-12);
    // 2 cm is 20 mm as well, so the value cannot tell who converted it; the recorded question can.
    // The angle row with the same text is left out by its read being false.
    if (text == "2 CM" && read) QCOMPARE(asked, QStringList{"2 CM"});
    if (label.contains("angle", Qt::CaseInsensitive)) QVERIFY(asked.isEmpty());
  }

  void withoutTheEngineOrALabel() {
    QLineEdit field;
    double got = -1;
    field.setText("2 CM");
    // With no conversion to ask, the capital unit stays unread and got is set to 0, not left at
    // -1.
    QVERIFY(!ReadTypedField(&field, nullptr, {}, got));
    QCOMPARE(got, 0.0);
    // A conversion still running answers false.
    QVERIFY(!ReadTypedField(&field, nullptr, [](const QString&, double&) { return false; }, got));
    // Without a label a field is a length.
    field.setText("1 in");
    QVERIFY(ReadTypedField(&field, nullptr, {}, got));
    QCOMPARE(got, 25.4);
  }
};

KESK_TEST(TypedFieldTest)
#include "TypedFieldTest.moc"
