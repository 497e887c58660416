/*
 * Checks the text that two formatters give for a length held in millimetres: FigureLengthSet for a
 * value as typed, and FigureLengthChosen for a round default supplied by a window. The data rows
 * name a system, a number of decimals and the expected text, where decimals of -1 leave the places
 * automatic. The test slots write system and decimals into the shared Figures::Now() before they
 * format, because the formatters take nothing but the length. That setting outlives a row, so
 * cleanup puts the default back.
 */
#include "KeskTest.h"
#include "common/FigureChosen.h"

#include <QTest>

#include <limits>

using Figures::System;

// A sketch's dimension and a length the window picked for itself read in inches as a
// designer would type them, or rounded with the round millimetre figure they stand for;
// nothing changes in millimetres.
class FigureChosenTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this after each data row as well as after a plain test, so a row that sets
  // inches cannot leak into the next one.
  void cleanup() { Figures::Now() = Figures::Setting{}; }

  void ADimensionReadsAsTyped_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("mm");
    QTest::addColumn<QString>("shown");
    const int mm = int(System::Millimetres);
    const int in = int(System::Inches);
    const int m = int(System::Metres);
    QTest::newRow("mm, three places") << mm << -1 << 12.3456 << "12.346 mm";
    QTest::newRow("mm, whole") << mm << -1 << 40.0 << "40 mm";
    QTest::newRow("40 mm in inches, four figures") << in << -1 << 40.0 << "1.575 in";
    QTest::newRow("8.5 mm in inches, never five places") << in << -1 << 8.5 << "0.3346 in";
    QTest::newRow("an inch typed") << in << -1 << 25.4 << "1 in";
    // Dividing back by 25.4 gives 1.2345, and its five digits stay: a value that comes out short
    // in inches counts as typed and escapes the four-figure rounding that 40 mm gets.
    QTest::newRow("1.2345 in typed keeps its digits") << in << -1 << 1.2345 * 25.4 << "1.2345 in";
    QTest::newRow("0.15 in typed") << in << -1 << 3.81 << "0.15 in";
    QTest::newRow("metres") << m << -1 << 40.0 << "0.04 m";
    QTest::newRow("inches, two places fixed") << in << 2 << 40.0 << "1.57 in";
  }
  void ADimensionReadsAsTyped() {
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(double, mm);
    QFETCH(QString, shown);
    Figures::Now() = Figures::Setting{System(system), decimals};
    QCOMPARE(FigureLengthSet(mm), shown);
  }

  void AWindowsRoundFigureReadsInTheUnitShown_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("mm");
    QTest::addColumn<QString>("shown");
    const int mm = int(System::Millimetres);
    const int in = int(System::Inches);
    const int m = int(System::Metres);
    QTest::newRow("mm mesh size") << mm << -1 << 4.0 << "4 mm";
    // 4 / 1.5 is an endless 2.666..., so it is rounded to 2.67, while the finite 2.54321 of the
    // next row keeps its five places.
    QTest::newRow("mm, a finer size of many digits") << mm << -1 << 4.0 / 1.5 << "2.67 mm";
    QTest::newRow("a person's 2.54321 mm") << mm << -1 << 2.54321 << "2.54321 mm";
    QTest::newRow("4 mm mesh in inches") << in << -1 << 4.0 << "0.1575 in (4 mm)";
    QTest::newRow("9 mm mesh in inches") << in << -1 << 9.0 << "0.3543 in (9 mm)";
    QTest::newRow("10 mm grid in inches") << in << -1 << 10.0 << "0.3937 in (10 mm)";
    QTest::newRow("1 mm margin in inches") << in << -1 << 1.0 << "0.03937 in (1 mm)";
    QTest::newRow("0.01 mm tolerance in inches") << in << -1 << 0.01 << "0.0003937 in (0.01 mm)";
    QTest::newRow("150 mm between bores in inches") << in << -1 << 150.0 << "5.906 in (150 mm)";
    QTest::newRow("50 mm is no whole inch") << in << -1 << 50.0 << "1.969 in (50 mm)";
    QTest::newRow("a measured 8.25 mm keeps four figures") << in << -1 << 8.25 << "0.3248 in";
    QTest::newRow("a size typed in inches stays as typed") << in << -1 << 3.81 << "0.15 in";
    // 2.666... mm is not a round figure, so no millimetres follow in brackets. 0.10499 rounds to
    // four figures and keeps the zero that the rounding made.
    QTest::newRow("an odd millimetre figure is not a default") << in << -1 << 4.0 / 1.5 << "0.1050 in";
    QTest::newRow("metres read round") << m << -1 << 4.0 << "0.004 m";
    QTest::newRow("metres, 0.01 mm") << m << -1 << 0.01 << "0.00001 m";
    // Fixed places drop the bracketed millimetres too: 4 / 25.4 = 0.15748 reads 0.157.
    QTest::newRow("inches, places fixed") << in << 3 << 4.0 << "0.157 in";
    QTest::newRow("nought") << in << -1 << 0.0 << "0 in";
  }
  void AWindowsRoundFigureReadsInTheUnitShown() {
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(double, mm);
    QFETCH(QString, shown);
    Figures::Now() = Figures::Setting{System(system), decimals};
    QCOMPARE(FigureLengthChosen(mm), shown);
  }

  void NotAFigureReadsAsNone() {
    Figures::Now().system = System::Inches;
    QCOMPARE(FigureLengthChosen(std::numeric_limits<double>::quiet_NaN()), QString("- in"));
  }
};

KESK_TEST(FigureChosenTest)
#include "FigureChosenTest.moc"
