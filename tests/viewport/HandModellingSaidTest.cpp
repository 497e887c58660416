/*
 * Checks the text that gives a shape's default size for a grid step, which serves as the radius or
 * as half the side or height.
 */
#include "KeskTest.h"

#include "viewport/HandModelling.h"

#include <QTest>

class HandModellingSaidTest : public QObject {
  Q_OBJECT

 private slots:
  void DefaultSizes_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("said");
    QTest::newRow("cylinder") << "cylinder" << 10.0 << "r 10 mm, h 20 mm";
    QTest::newRow("box") << "Box" << 10.0 << "20 x 20 x 20 mm";
    QTest::newRow("sphere") << "sphere" << 10.0 << "r 10 mm";
    QTest::newRow("cone") << "cone" << 5.0 << "r 5 mm, h 10 mm";
    // A step of 0 gives the sizes that a step of 10 would: two thirds and one third of 10.
    QTest::newRow("torus without a step") << "torus" << 0.0 << "R 6.67 mm, tube 3.33 mm";
    QTest::newRow("not one click") << "gear" << 10.0 << "";
  }

  void DefaultSizes() {
    QFETCH(QString, kind);
    QFETCH(double, step);
    QFETCH(QString, said);
    QCOMPARE(HandModelling::DefaultSizeSaid(kind, step), said);
  }
};

KESK_TEST(HandModellingSaidTest)
#include "HandModellingSaidTest.moc"
