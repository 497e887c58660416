/*
 * Checks how engineering values become text. Figures::InSystem converts a value and its unit into
 * a system and FromSystem reverses it; Places, Number, Exponent, TrimZeros and Grouped turn a
 * plain number into digits; the Figure functions are checked for the combined result, a converted
 * number followed by its unit in print form. The Figure functions read system and decimals from
 * the shared Figures::Now(), so the tests set it, mostly through Use, before they format, while
 * the conversion and digit functions get what they need as arguments. Expected texts are compared
 * exactly, which pins rounding, trailing zeros, grouping and minus signs.
 */
#include "KeskTest.h"
#include "common/Figures.h"

#include <QTest>

#include <cmath>
#include <limits>

using Figures::System;
using Figures::Zeros;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

// Qt Test runs the private slots as tests and feeds a slot from the function of the same name
// ending in _data, so the two must be renamed together. Use sits in the plain private section,
// which keeps it from being run as a test.
class FiguresTest : public QObject {
  Q_OBJECT

 private:
  // Sets both fields, so a test that switches system halfway does not carry over the decimals of
  // its earlier part. Decimals of -1 mean automatic places; 0 or more fix the number of places.
  void Use(System system, int decimals) {
    Figures::Now().system = system;
    Figures::Now().decimals = decimals;
  }

 private slots:
  // Runs after each data row too. Tests that never call Use, such as the last one in the class,
  // rely on finding millimetres and automatic places here.
  void cleanup() { Figures::Now() = Figures::Setting{}; }

  // Pins the defaults that cleanup restores through a fresh Setting, and on which tests without a
  // call to Use depend.
  void startsInMillimetresAutomatic() {
    QCOMPARE(Figures::Now().system, System::Millimetres);
    QCOMPARE(Figures::Now().decimals, -1);
  }

  // The extra column is the number of decimal places a caller should add so that a converted value
  // keeps about the resolution it had. A millimetre is 0.001 m, which gives 3 places for a length,
  // 6 for an area and 9 for a volume; the inch rows use 2, 3 and 5. Units whose row holds 0 get no
  // additional places.
  void inSystem_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<System>("system");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("expectedUnit");
    QTest::addColumn<int>("extra");

    QTest::newRow("mm in mm") << 5.0 << "mm" << System::Millimetres << 5.0 << "mm" << 0;
    // Metres are brought into millimetres here, unlike the kept metres and the speeds in m/s
    // further down, which stay as they are in this system.
    QTest::newRow("m in mm") << 2.5 << "m" << System::Millimetres << 2500.0 << "mm" << 0;
    QTest::newRow("C in mm") << 20.0 << "C" << System::Millimetres << 20.0 << "C" << 0;
    QTest::newRow("mm in m") << 5.0 << "mm" << System::Metres << 0.005 << "m" << 3;
    QTest::newRow("mm2 in m") << 3e6 << "mm2" << System::Metres << 3.0 << "m2" << 6;
    QTest::newRow("mm3 in m") << 2e9 << "mm3" << System::Metres << 2.0 << "m3" << 9;
    QTest::newRow("m in m") << 2.5 << "m" << System::Metres << 2.5 << "m" << 0;
    QTest::newRow("kg mm2 in m") << 4e6 << "kg mm2" << System::Metres << 4.0 << "kg m2" << 6;
    QTest::newRow("mm/min in m") << 1500.0 << "mm/min" << System::Metres << 1.5 << "m/min" << 3;
    QTest::newRow("mm/s in m") << 250.0 << "mm/s" << System::Metres << 0.25 << "m/s" << 3;
    QTest::newRow("N mm in m") << 7000.0 << "N mm" << System::Metres << 7.0 << "N m" << 3;
    QTest::newRow("MPa in m") << 3.0 << "MPa" << System::Metres << 3.0 << "MPa" << 0;
    QTest::newRow("mm in in") << 50.8 << "mm" << System::Inches << 2.0 << "in" << 2;
    QTest::newRow("mm2 in in") << 645.16 << "mm2" << System::Inches << 1.0 << "in2" << 3;
    QTest::newRow("mm3 in in") << 16387.064 << "mm3" << System::Inches << 1.0 << "in3" << 5;
    QTest::newRow("m in in") << 0.0254 << "m" << System::Inches << 1.0 << "in" << 0;
    // The pound and the squared inch both take part: 0.45359237 * 25.4 * 25.4 = 292.6396534292 kg
    // mm2 is 1 lb in2.
    QTest::newRow("kg mm2 in in") << 292.6396534292 << "kg mm2" << System::Inches << 1.0 << "lb in2" << 0;
    QTest::newRow("kg in in") << 0.45359237 << "kg" << System::Inches << 1.0 << "lb" << 0;
    QTest::newRow("N in in") << 4.4482216152605 << "N" << System::Inches << 1.0 << "lbf" << 0;
    QTest::newRow("mm/min in in") << 254.0 << "mm/min" << System::Inches << 10.0 << "in/min" << 2;
    QTest::newRow("mm/s in in") << 25.4 << "mm/s" << System::Inches << 1.0 << "in/s" << 2;
    // 4.4482216152605 N over 25.4 mm is 112.98... N mm, so force and length must both be converted
    // to arrive at 1 lbf in.
    QTest::newRow("N mm in in") << 112.9848290276167 << "N mm" << System::Inches << 1.0 << "lbf in" << 0;
    // The value is 1 psi per millimetre. An inch holds 25.4 millimetres, so the length under the
    // stroke multiplies the figure instead of dividing it.
    QTest::newRow("MPa/mm in in") << 6894.757293168361 / 1e6 << "MPa/mm" << System::Inches << 25.4 << "psi/in"
                                  << 0;
    QTest::newRow("MPa in in") << 6894.757293168361 / 1e6 << "MPa" << System::Inches << 1.0 << "psi" << 0;
    // Temperature is the case with an offset as well as a factor: 100 * 1.8 + 32 = 212.
    QTest::newRow("C in in") << 100.0 << "C" << System::Inches << 212.0 << "F" << 0;
    // Large forces lose their prefix in inches: 4.448... kN reads as 1000 lbf, and the MN row
    // below as a million, not as a prefixed pound-force.
    QTest::newRow("kN in in") << 4.4482216152605 << "kN" << System::Inches << 1000.0 << "lbf" << 0;
    QTest::newRow("MN in in") << 4.4482216152605 << "MN" << System::Inches << 1e6 << "lbf" << 0;
    QTest::newRow("kN in m") << 2.0 << "kN" << System::Metres << 2.0 << "kN" << 0;
    // A heat flux and a film coefficient read in the BTU an hour a conductivity reads in.
    QTest::newRow("W/m2 in in") << 1055.05585262 / (3600 * 0.3048 * 0.3048) << "W/m2" << System::Inches << 1.0
                                << "BTU/(hr\u00B7ft\u00B2)" << 0;
    // The 1.8 is there because a step of one kelvin equals 1.8 Fahrenheit degrees. Only the size
    // of the step counts in a per-degree unit, so the offset of 32 plays no part.
    QTest::newRow("W/m2/K in in") << 1055.05585262 * 1.8 / (3600 * 0.3048 * 0.3048) << "W/m2/K" << System::Inches
                                  << 1.0 << "BTU/(hr\u00B7ft\u00B2\u00B7\u00B0F)" << 0;
    // A conductivity is per length and not per area, hence one 0.3048 fewer in the divisor than in
    // the film coefficient above.
    QTest::newRow("W/m/K in in") << 1055.05585262 * 1.8 / (3600 * 0.3048) << "W/m/K" << System::Inches << 1.0
                                 << "BTU/(hr\u00B7ft\u00B7\u00B0F)" << 0;
    QTest::newRow("W/m/K in m") << 167.0 << "W/m/K" << System::Metres << 167.0 << "W/m/K" << 0;
    // One pound spread over a cubic inch, with the inch written in metres because this density is
    // held per cubic metre.
    QTest::newRow("kg/m3 in in") << 0.45359237 / (0.0254 * 0.0254 * 0.0254) << "kg/m3" << System::Inches
                                 << 1.0 << "lb/in3" << 0;
    QTest::newRow("J/kg/K in in") << 4186.8 << "J/kg/K" << System::Inches << 1.0 << "BTU/lb/\u00B0F" << 0;
    QTest::newRow("J/kg/K in m") << 896.0 << "J/kg/K" << System::Metres << 896.0 << "J/kg/K" << 0;
    // A per-degree figure shrinks in Fahrenheit, since the degree is smaller: 1.8e-5 / 1.8 = 1e-5.
    QTest::newRow("1/K in in") << 1.8e-5 << "1/K" << System::Inches << 1e-5 << "1/\u00B0F" << 0;
    QTest::newRow("W/m2 in m") << 5.0 << "W/m2" << System::Metres << 5.0 << "W/m2" << 0;
    QTest::newRow("W in in") << 5.0 << "W" << System::Inches << 5.0 << "W" << 0;
    // kKeptMetres marks a length that stays in metres where a plain "m" would turn into
    // millimetres: 2.5 remains 2.5 m here, while the "m in mm" row gives 2500. The returned unit
    // is the ordinary "m", and in inches the value converts as usual.
    QTest::newRow("rig metres in mm")
        << 2.5 << Figures::kKeptMetres() << System::Millimetres << 2.5 << "m" << 0;
    QTest::newRow("rig metres in m") << 2.5 << Figures::kKeptMetres() << System::Metres << 2.5 << "m" << 0;
    QTest::newRow("rig metres in in")
        << 0.0254 << Figures::kKeptMetres() << System::Inches << 1.0 << "in" << 0;
    // Speeds given in m/s are left alone in both metric systems and change in inches alone, in
    // contrast to mm/s, which becomes m/s in metres.
    QTest::newRow("m/s in mm") << 1.5 << "m/s" << System::Millimetres << 1.5 << "m/s" << 0;
    QTest::newRow("m/s in m") << 1.5 << "m/s" << System::Metres << 1.5 << "m/s" << 0;
    QTest::newRow("m/s in in") << 0.254 << "m/s" << System::Inches << 10.0 << "in/s" << 0;
    QTest::newRow("gravity in in") << 9.80665 << "m/s2" << System::Inches << 9.80665 / 0.0254 << "in/s2" << 0;
    QTest::newRow("Nm in mm") << 3.0 << "Nm" << System::Millimetres << 3.0 << "Nm" << 0;
    QTest::newRow("Nm in m") << 3.0 << "Nm" << System::Metres << 3.0 << "Nm" << 0;
    // "Nm" and "N mm" are separate units a factor of 1000 apart: 0.11298... Nm and 112.98... N mm
    // both come to 1 lbf in. The metric systems leave "Nm" untouched.
    QTest::newRow("Nm in in") << 0.1129848290276167 << "Nm" << System::Inches << 1.0 << "lbf in" << 0;
    QTest::newRow("Pa s in m") << 1.8e-5 << "Pa s" << System::Metres << 1.8e-5 << "Pa s" << 0;
    QTest::newRow("Pa s in in") << 6894.757293168361 << "Pa s" << System::Inches << 1.0 << "lbf s/in2" << 0;
    QTest::newRow("m/min in mm") << 226.2 << "m/min" << System::Millimetres << 226.2 << "m/min" << 0;
    QTest::newRow("m/min in m") << 226.2 << "m/min" << System::Metres << 226.2 << "m/min" << 0;
    // m/min goes to feet, 30.48 / 0.3048 = 100 ft/min, while mm/min above goes to inches a minute.
    // The two must not be merged into one rule.
    QTest::newRow("m/min in in") << 30.48 << "m/min" << System::Inches << 100.0 << "ft/min" << 0;
    // A unit with no conversion passes through with its value and its spelling unchanged. The
    // match is exact and case-sensitive, so "MM" in the next row is such a unit as well.
    QTest::newRow("unknown unit") << 3.0 << "mm4" << System::Inches << 3.0 << "mm4" << 0;
    QTest::newRow("case matters") << 3.0 << "MM" << System::Metres << 3.0 << "MM" << 0;
  }
  void inSystem() {
    QFETCH(double, value);
    QFETCH(QString, unit);
    QFETCH(System, system);
    QFETCH(double, expected);
    QFETCH(QString, expectedUnit);
    QFETCH(int, extra);
    const Figures::Converted c = Figures::InSystem(value, unit, system);
    // The tolerance is relative for expected values above 1 and a flat 1e-12 below that. For 1e6
    // lbf it allows 1e-6, which leaves room for floating-point rounding but not for a factor cut
    // to a few digits.
    QVERIFY2(qAbs(c.value - expected) <= 1e-12 * qMax(1.0, qAbs(expected)),
             qPrintable(QString::number(c.value)));
    QCOMPARE(c.unit, expectedUnit);
    QCOMPARE(c.extraPlaces, extra);
  }

  // A typed value reads back as typed while the system leaves it be, to four digits once
  // it is converted, its unit in print form.
  void figureTyped_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<System>("system");
    QTest::addColumn<QString>("text");
    // Six digits survive because nothing is converted; the four-digit limit applies to converted
    // values.
    QTest::newRow("typed force") << 200.125 << "N" << System::Millimetres << "200.125 N";
    QTest::newRow("typed film") << 25.0 << "W/m2/K" << System::Millimetres << "25 W/m\u00B2/K";
    QTest::newRow("temperature") << 20.0 << "C" << System::Millimetres << "20 \u00B0C";
    QTest::newRow("in Fahrenheit") << 20.0 << "C" << System::Inches << "68 \u00B0F";
    // 500 / 4.4482216 = 112.404..., shown with four digits as 112.4.
    QTest::newRow("in pounds force") << 500.0 << "N" << System::Inches << "112.4 lbf";
    QTest::newRow("in metres") << 4.0 << "mm" << System::Metres << "0.004 m";
    // 210000 MPa is about 30,457,925 psi. The four-digit rounding reaches into the integer part
    // and fills it with zeros, and the result is grouped, while the same modulus left in MPa in
    // the last row stays ungrouped.
    QTest::newRow("a modulus in psi") << 210000.0 << "MPa" << System::Inches << "30,460,000 psi";
    QTest::newRow("a yield in psi") << 235.0 << "MPa" << System::Inches << "34,080 psi";
    QTest::newRow("a modulus as typed") << 210000.0 << "MPa" << System::Millimetres << "210000 MPa";
  }
  // QTEST fetches the "text" column itself and compares against it, so this slot has no QFETCH for
  // the expected string.
  void figureTyped() {
    QFETCH(double, value);
    QFETCH(QString, unit);
    QFETCH(System, system);
    Use(system, -1);
    QTEST(FigureTyped(value, unit), "text");
  }

  // The digits argument counts significant digits, so 3 digits of zero give 0.00e0. The exponent
  // is written without a plus sign or padding zeros, as in 1.5e3 and 2e-5.
  void exponent_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");
    QTest::newRow("thousands") << 1500.0 << 2 << "1.5e3";
    QTest::newRow("small") << 0.00002 << 1 << "2e-5";
    QTest::newRow("zero keeps zeros") << 0.0 << 3 << "0.00e0";
    // A count below one is raised to one, so 5.0 with 0 digits still shows its leading digit.
    QTest::newRow("digits below one") << 5.0 << 0 << "5e0";
    QTest::newRow("negative") << -0.0000123 << 3 << "-1.23e-5";
    QTest::newRow("three-digit exponent") << 1e-100 << 2 << "1.0e-100";
    // Infinity formats to a text with no "e" in it, so code that splits mantissa from exponent has
    // to cope with finding none.
    QTest::newRow("infinity has no e") << kInf << 3 << "inf";
  }
  void exponent() {
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(QString, text);
    QCOMPARE(Figures::Exponent(value, digits), text);
  }

  // Works on text and not on numbers. Zeros go only behind a decimal point, and the point goes
  // with them when nothing is left after it, so 2.000 becomes 2.
  void trimZeros_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("fraction") << "1.500"
                              << "1.5";
    QTest::newRow("whole") << "2.000"
                           << "2";
    // Trimming must stop at the point: carrying on into the integer zeros would turn 100 into 1.
    QTest::newRow("integer zeros stay") << "100.0"
                                        << "100";
    QTest::newRow("no point") << "100"
                              << "100";
    // The zeros to drop sit before the "e", so the mantissa is trimmed and the exponent put back:
    // 1.50e-5 becomes 1.5e-5.
    QTest::newRow("exponent tail") << "1.50e-5"
                                   << "1.5e-5";
    QTest::newRow("zero") << "0.0000"
                          << "0";
  }
  void trimZeros() {
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(Figures::TrimZeros(text), trimmed);
  }

  // Here the count is decimal places, not significant digits. Zeros::Keep pads to the places asked
  // for and Zeros::Trim drops the trailing zeros.
  void places_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<Zeros>("zeros");
    QTest::addColumn<QString>("text");
    // At four places 0.00006 would round up to 0.0001, which overstates it by two thirds, so it
    // goes to exponent form. 0.00004 in the next row rounds to nothing and reads as a padded zero
    // instead.
    QTest::newRow("tiny shown") << 0.00006 << 4 << Zeros::Keep << "6e-5";
    QTest::newRow("tiny rounds to zero") << 0.00004 << 4 << Zeros::Keep << "0.0000";
    QTest::newRow("tiny rounds to zero trimmed") << 0.00004 << 4 << Zeros::Trim << "0";
    QTest::newRow("tiny trimmed exponent") << 0.00003 << 6 << Zeros::Trim << "3e-5";
    // The exponent form shows what the places would have held: six places of 0.00003 are 0.000030,
    // two significant digits, hence 3.0e-5. Trim in the row above drops the second one.
    QTest::newRow("tiny kept exponent") << 0.00003 << 6 << Zeros::Keep << "3.0e-5";
    // Places are cut back so that at most nine significant digits show. 0.05 gets ten of its
    // twelve places: the 5 and eight zeros.
    QTest::newRow("nine significant") << 0.05 << 12 << Zeros::Keep << "0.0500000000";
    // The nine-digit limit takes away decimals but never integer digits, so all thirteen remain
    // and the fraction goes.
    QTest::newRow("long integer") << 1234567890123.4 << 2 << Zeros::Keep << "1234567890123";
    QTest::newRow("never grouped") << 12345.678 << 1 << Zeros::Keep << "12345.7";
    // A negative count acts as zero places, so 2.6 rounds to 3 and not to thousands.
    QTest::newRow("negative places") << 2.6 << -3 << Zeros::Keep << "3";
    // The sign is judged after rounding: -0.001 at two places is 0.00 and must not read as -0.00.
    // The two negative zero rows hold the same rule for a zero that carries its sign from the
    // start.
    QTest::newRow("minus of rounded zero") << -0.001 << 2 << Zeros::Keep << "0.00";
    QTest::newRow("negative zero") << -0.0 << 1 << Zeros::Keep << "0.0";
    QTest::newRow("negative zero trimmed") << -0.0 << 3 << Zeros::Trim << "0";
    QTest::newRow("negative kept") << -1.26 << 1 << Zeros::Keep << "-1.3";
    // Four integer digits leave room for five decimals under the limit of nine, one fewer than
    // asked.
    QTest::newRow("power of ten") << 1000.0 << 6 << Zeros::Keep << "1000.00000";
    // NaN and both infinities have no figure to show and read as a single dash, with no minus for
    // negative infinity.
    QTest::newRow("nan") << kNaN << 2 << Zeros::Keep << "-";
    QTest::newRow("infinity") << -kInf << 2 << Zeros::Keep << "-";
  }
  void places() {
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(Zeros, zeros);
    QFETCH(QString, text);
    QCOMPARE(Figures::Places(value, places, zeros), text);
  }

  // The digits argument counts significant digits, and decimals follow from the size of the value.
  // 0.5 with four digits gets four decimals, and 12345.678 gets none but keeps all its integer
  // digits.
  void number_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");
    QTest::newRow("grouped") << 12345.678 << 4 << "12,346";
    QTest::newRow("half") << 0.5 << 4 << "0.5000";
    // The decimals are settled from the value before rounding: 999.96 has three integer digits, so
    // one decimal is left, and rounding up then gives 1000.0 with five digits.
    QTest::newRow("rounds up to a power") << 999.96 << 4 << "1000.0";
    QTest::newRow("all integer digits") << 123456789.0 << 4 << "123,456,789";
    // 0.0001 is the smallest size still written out in full; anything smaller that is not zero
    // takes the exponent form, as 0.00002 does in the next row.
    QTest::newRow("threshold") << 0.0001 << 4 << "0.0001000";
    QTest::newRow("below threshold") << 0.00002 << 4 << "2.000e-5";
    QTest::newRow("negative tiny") << -0.0000123 << 3 << "-1.23e-5";
    // An exact zero has no magnitude to count digits from, so it reads as a bare 0 and not as
    // 0.000.
    QTest::newRow("zero") << 0.0 << 4 << "0";
    QTest::newRow("negative zero") << -0.0 << 4 << "0";
    // Zero digits leave -0.3 with no decimals; it rounds to zero, and the minus goes with it.
    QTest::newRow("minus of rounded zero") << -0.3 << 0 << "0";
    QTest::newRow("negative grouped") << -12345.0 << 4 << "-12,345";
    QTest::newRow("nan") << kNaN << 4 << "-";
    QTest::newRow("infinity") << kInf << 4 << "-";
    // A magnitude taken from floating log10 alone would be one off at some powers.
    QTest::newRow("1e-3") << 1e-3 << 2 << "0.0010";
    QTest::newRow("1e3") << 1e3 << 5 << "1000.0";
    // The double nearest 1e23 lies slightly under it, yet it has to count as a 24-digit number: 24
    // digits then leave no decimals. The neighbouring double in the next row counts as a 23-digit
    // one and so gains the trailing ".0".
    QTest::newRow("1e23") << 1e23 << 24 << "99,999,999,999,999,991,611,392";
    QTest::newRow("just below 1e23") << std::nextafter(1e23, 0.0) << 24 << "99,999,999,999,999,974,834,176.0";
  }
  void number() {
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(QString, text);
    QCOMPARE(Figures::Number(value, digits), text);
  }

  // Commas start at five integer digits, so 1234.5 stays as it is. The sign is not counted as a
  // digit: -1234 is left alone, and -123456 gets no comma straight after the minus.
  void grouped_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("grouped");
    QTest::newRow("five digits") << "12345.6"
                                 << "12,345.6";
    QTest::newRow("four digits") << "1234.5"
                                 << "1234.5";
    QTest::newRow("negative five") << "-12345"
                                   << "-12,345";
    QTest::newRow("negative four") << "-1234"
                                   << "-1234";
    QTest::newRow("seven") << "1234567"
                           << "1,234,567";
    QTest::newRow("six negative") << "-123456"
                                  << "-123,456";
  }
  void grouped() {
    QFETCH(QString, text);
    QFETCH(QString, grouped);
    QCOMPARE(Figures::Grouped(text), grouped);
  }

  // Combines conversion, digits, grouping and unit. With decimals at -1 the digits argument
  // decides the precision; once decimals is 0 or more it takes over and digits no longer matters.
  void figure_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("digits");
    QTest::addColumn<System>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    const System mm = System::Millimetres;
    QTest::newRow("grouped") << 12345.678 << "mm" << 4 << mm << -1 << "12,346 mm";
    QTest::newRow("half") << 0.5 << "mm" << 4 << mm << -1 << "0.5000 mm";
    QTest::newRow("rounds up") << 999.96 << "mm" << 4 << mm << -1 << "1000.0 mm";
    QTest::newRow("big") << 123456789.0 << "mm" << 4 << mm << -1 << "123,456,789 mm";
    QTest::newRow("threshold") << 0.0001 << "mm" << 4 << mm << -1 << "0.0001000 mm";
    QTest::newRow("tiny") << 0.00002 << "mm" << 4 << mm << -1 << "2.000e-5 mm";
    QTest::newRow("negative tiny") << -0.0000123 << "mm" << 3 << mm << -1 << "-1.23e-5 mm";
    QTest::newRow("zero") << 0.0 << "mm" << 4 << mm << -1 << "0 mm";
    QTest::newRow("nan") << kNaN << "mm" << 4 << mm << -1 << "- mm";
    QTest::newRow("area in print") << 1500.0 << "mm2" << 4 << mm << -1 << "1500 mm\u00B2";
    QTest::newRow("metres shown in mm") << 2.5 << "m" << 4 << mm << -1 << "2500 mm";
    QTest::newRow("inertia in print") << 2.0 << "kg mm2" << 4 << mm << -1 << "2.000 kg mm\u00B2";
    QTest::newRow("celsius") << 20.0 << "C" << 4 << mm << -1 << "20.00 \u00B0C";
    // An empty unit adds no trailing space, and the degree sign in the next row is joined to its
    // number. Other units are set off by a space.
    QTest::newRow("no unit") << 7.0 << "" << 4 << mm << -1 << "7.000";
    QTest::newRow("degree sign") << 45.0 << "\u00B0" << 2 << mm << -1 << "45\u00B0";
    QTest::newRow("inches") << 25.4 << "mm" << 4 << System::Inches << -1 << "1.000 in";
    QTest::newRow("fahrenheit") << 100.0 << "C" << 4 << System::Inches << -1 << "212.0 \u00B0F";
    QTest::newRow("psi") << 1.0 << "MPa" << 4 << System::Inches << -1 << "145.0 psi";
    QTest::newRow("square inches") << 1000.0 << "mm2" << 4 << System::Inches << -1 << "1.550 in\u00B2";
    QTest::newRow("pound inertia") << 292.6396534292 << "kg mm2" << 4 << System::Inches << -1
                                   << "1.000 lb in\u00B2";
    QTest::newRow("metres") << 5.0 << "mm" << 4 << System::Metres << -1 << "0.005000 m";
    QTest::newRow("cubic metres") << 2e9 << "mm3" << 4 << System::Metres << -1 << "2.000 m\u00B3";
    // Fixed decimals also switch the grouping off: 1234.57 would have no comma anyway, but the
    // nine-digit row further down shows 123456789 without any.
    QTest::newRow("decimals 2 not grouped") << 1234.5678 << "mm" << 4 << mm << 2 << "1234.57 mm";
    QTest::newRow("decimals 2 minus zero") << -0.001 << "mm" << 4 << mm << 2 << "0.00 mm";
    // At two places this tiny value rounds to 0.00, while six places in the next row can hold it
    // and give 3.0e-5, the same choice Places makes.
    QTest::newRow("decimals 2 tiny") << 0.00003 << "mm" << 4 << mm << 2 << "0.00 mm";
    QTest::newRow("decimals 6 tiny") << 0.00003 << "mm" << 4 << mm << 6 << "3.0e-5 mm";
    // The limit of nine significant digits outranks the chosen decimals, so four integer digits
    // leave five places and not six.
    QTest::newRow("decimals 6 nine digits") << 1234.5678 << "mm" << 4 << mm << 6 << "1234.56780 mm";
    QTest::newRow("decimals 6 big") << 123456789.0 << "mm" << 4 << mm << 6 << "123456789 mm";
    QTest::newRow("decimals 0") << 0.4 << "mm" << 4 << mm << 0 << "0 mm";
    QTest::newRow("decimals 1 inches") << 25.4 << "mm" << 4 << System::Inches << 1 << "1.0 in";
    // The chosen decimals count in the unit shown: 1234.6 mm is 1.2346 m, and three places give
    // 1.235 with no additional places for the conversion.
    QTest::newRow("decimals 3 metres") << 1234.6 << "mm" << 4 << System::Metres << 3 << "1.235 m";
    QTest::newRow("decimals 4 keeps zeros") << 2.5 << "mm" << 4 << mm << 4 << "2.5000 mm";
    QTest::newRow("decimals 5") << 1.0 / 3 << "mm" << 4 << mm << 5 << "0.33333 mm";
  }
  void figure() {
    QFETCH(double, value);
    QFETCH(QString, unit);
    QFETCH(int, digits);
    QFETCH(System, system);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    Use(system, decimals);
    QCOMPARE(Figure(value, unit, digits), text);
  }

  // With automatic decimals, places refers to the unit passed in, and the conversion adds its own
  // extra places. The slot that uses these rows stands further down, after unitWord.
  void figureAt_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("places");
    QTest::addColumn<Zeros>("zeros");
    QTest::addColumn<System>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    const System mm = System::Millimetres;
    QTest::newRow("mm kept") << 12345.678 << "mm" << 2 << Zeros::Keep << mm << -1 << "12345.68 mm";
    // One place plus two for inches gives 1.000, which Trim shortens to 1.
    QTest::newRow("inches trimmed") << 25.4 << "mm" << 1 << Zeros::Trim << System::Inches << -1 << "1 in";
    // 1000 / 645.16 = 1.55000..., shown with one place plus three for square inches. Keep retains
    // the zeros that Trim would drop.
    QTest::newRow("square inches in print")
        << 1000.0 << "mm2" << 1 << Zeros::Keep << System::Inches << -1 << "1.5500 in\u00B2";
    QTest::newRow("cubic millimetres in print")
        << 1200.0 << "mm3" << 0 << Zeros::Keep << mm << -1 << "1200 mm\u00B3";
    QTest::newRow("inertia in print") << 2.5 << "kg mm2" << 1 << Zeros::Keep << mm << -1 << "2.5 kg mm\u00B2";
    // One place plus three for metres gives 0.0050. With one place alone the 5 mm would read as
    // 0.0 m.
    QTest::newRow("metres extra places")
        << 5.0 << "mm" << 1 << Zeros::Keep << System::Metres << -1 << "0.0050 m";
    QTest::newRow("fahrenheit") << 100.0 << "C" << 1 << Zeros::Keep << System::Inches << -1
                                << "212.0 \u00B0F";
    QTest::newRow("degree sign") << 45.0 << "\u00B0" << 0 << Zeros::Trim << mm << -1 << "45\u00B0";
    QTest::newRow("no unit") << 3.26 << "" << 1 << Zeros::Keep << mm << -1 << "3.3";
    // A fixed setting replaces both the places passed in and the additional ones, so 0 leaves a
    // bare 1.
    QTest::newRow("decimals win") << 25.4 << "mm" << 1 << Zeros::Keep << System::Inches << 0 << "1 in";
    QTest::newRow("decimals 6 metres")
        << 5.0 << "mm" << 1 << Zeros::Keep << System::Metres << 6 << "0.005000 m";
    QTest::newRow("nan") << kNaN << "mm" << 1 << Zeros::Keep << mm << -1 << "- mm";
  }
  // Every unit the table converts comes back from the system it was shown in, exactly
  // where the factor is a plain one (an inch is 25.4 mm, 212 F is 100 C).
  void fromSystem_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<System>("system");
    QTest::addColumn<double>("shown");
    QTest::addColumn<double>("value");
    QTest::newRow("an inch") << "mm" << System::Inches << 1.0 << 25.4;
    QTest::newRow("a pound-force") << "N" << System::Inches << 1.0 << 4.4482216152605;
    // The offset has to come off before the factor: (212 - 32) / 1.8 = 100. The other order would
    // give about 85.8.
    QTest::newRow("boiling in F") << "C" << System::Inches << 212.0 << 100.0;
    QTest::newRow("freezing in F") << "C" << System::Inches << 32.0 << 0.0;
    QTest::newRow("a metre") << "mm" << System::Metres << 1.0 << 1000.0;
    // The unit names what the result is held in, not what was shown: 2500 is read as millimetres
    // because of the system, and comes back as 2.5 m.
    QTest::newRow("metres in mm") << "m" << System::Millimetres << 2500.0 << 2.5;
    QTest::newRow("MPa left in metres") << "MPa" << System::Metres << 3.0 << 3.0;
    QTest::newRow("a foot a minute") << "m/min" << System::Inches << 1.0 << 0.3048;
    QTest::newRow("a unit of no row") << "Hz" << System::Inches << 7.0 << 7.0;
  }
  // QCOMPARE allows doubles a small relative error, which is nothing at all when zero is expected,
  // so the freezing row has to come back as exactly 0.
  void fromSystem() {
    QFETCH(QString, unit);
    QFETCH(System, system);
    QFETCH(double, shown);
    QFETCH(double, value);
    QCOMPARE(Figures::FromSystem(shown, unit, system), value);
  }

  // Guards the two directions against drifting apart. A unit added to the conversion also belongs
  // in this list, since nothing here finds it by itself.
  void fromSystemUndoesInSystem() {
    const QStringList units{"mm",     "mm2",
                            "mm3",    "m",
                            "kg mm2", "kg",
                            "N",      "mm/min",
                            "mm/s",   "N mm",
                            "MPa/mm", "MPa",
                            "C",      "kN",
                            "MN",     "W/m2",
                            "W/m2/K", "W/m/K",
                            "kg/m3",  "J/kg/K",
                            "1/K",    "m/s",
                            "m/s2",   "Nm",
                            "Pa s",   "m/min",
                            Figures::kKeptMetres()};
    // The values cover a negative, a fraction and a larger number. -40 is the same in Celsius and
    // Fahrenheit, so for "C" it is the other two that show a missing conversion.
    for (const System system : {System::Millimetres, System::Metres, System::Inches})
      for (const QString& unit : units)
        for (const double value : {-40.0, 0.37, 1234.5}) {
          const double back = Figures::FromSystem(Figures::InSystem(value, unit, system).value, unit, system);
          // The error allowed is purely relative, so a value of zero would demand an exact match.
          // The message prints 17 digits, enough to tell any two doubles apart.
          QVERIFY2(std::fabs(back - value) <= 1e-12 * std::fabs(value),
                   qPrintable(QString("%1 %2 in system %3 came back as %4")
                                  .arg(value)
                                  .arg(unit)
                                  .arg(int(system))
                                  .arg(back, 0, 'g', 17)));
        }
  }

  // Covers the unit alone, as a label beside an entry field might need it: the same conversion and
  // print form as in a full figure, with no number. The system comes from the shared setting.
  void unitWord_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<System>("system");
    QTest::addColumn<QString>("word");
    QTest::newRow("newtons") << "N" << System::Millimetres << "N";
    QTest::newRow("pounds-force") << "N" << System::Inches << "lbf";
    QTest::newRow("psi") << "MPa" << System::Inches << "psi";
    QTest::newRow("celsius") << "C" << System::Millimetres << "\u00B0C";
    QTest::newRow("fahrenheit") << "C" << System::Inches << "\u00B0F";
    QTest::newRow("density in print") << "kg/m3" << System::Millimetres << "kg/m\u00B3";
    QTest::newRow("film in inches") << "W/m2/K" << System::Inches << "BTU/(hr\u00B7ft\u00B2\u00B7\u00B0F)";
    QTest::newRow("flux in inches") << "W/m2" << System::Inches << "BTU/(hr\u00B7ft\u00B2)";
    QTest::newRow("metres") << "mm" << System::Metres << "m";
  }
  void unitWord() {
    QFETCH(QString, unit);
    QFETCH(System, system);
    QFETCH(QString, word);
    Use(system, -1);
    QCOMPARE(Figures::UnitWord(unit), word);
  }

  // Sets the system and decimals before the call, since FigureAt takes neither of them as an
  // argument.
  void figureAt() {
    QFETCH(double, value);
    QFETCH(QString, unit);
    QFETCH(int, places);
    QFETCH(Zeros, zeros);
    QFETCH(System, system);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    Use(system, decimals);
    QCOMPARE(FigureAt(value, unit, places, zeros), text);
  }

  // These rows ask for six places with Trim. In the value's own unit that is what they get, but
  // after a conversion the four significant figures decide the length, however many places that
  // takes.
  void figureOfRecord_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<System>("system");
    QTest::addColumn<QString>("text");
    // 800 mm3 is 8e-7 m3. Number would write this as an exponent; here the zeros are spelled out.
    QTest::newRow("tiny volume in metres") << 800.0 << "mm3" << System::Metres << "0.0000008 m\u00B3";
    QTest::newRow("tiny area in metres") << 12.34 << "mm2" << System::Metres << "0.00001234 m\u00B2";
    QTest::newRow("negative tiny") << -800.0 << "mm3" << System::Metres << "-0.0000008 m\u00B3";
    QTest::newRow("ordinary volume in metres") << 2.5e6 << "mm3" << System::Metres << "0.0025 m\u00B3";
    // 80 / 25.4 = 3.1496 rounds to 3.150, and its zero stays because it tells the reader that the
    // fourth figure is known. 25.4 mm in the next row is exactly 1 inch, so its zeros carry
    // nothing and are trimmed.
    QTest::newRow("zeros of the four figures in inches") << 80.0 << "mm" << System::Inches << "3.150 in";
    QTest::newRow("a whole figure in inches") << 25.4 << "mm" << System::Inches << "1 in";
    QTest::newRow("tiny volume in inches") << 0.5 << "mm3" << System::Inches << "0.00003051 in\u00B3";
    QTest::newRow("zero") << 0.0 << "mm3" << System::Metres << "0 m\u00B3";
    QTest::newRow("own unit keeps its places") << 800.0 << "mm3" << System::Millimetres << "800 mm\u00B3";
  }
  // A record's figure converted into another system never falls into exponent form, and
  // keeps a trailing zero of its four significant figures that the rounding made.
  void figureOfRecord() {
    QFETCH(double, value);
    QFETCH(QString, unit);
    QFETCH(System, system);
    QFETCH(QString, text);
    Use(system, -1);
    QCOMPARE(FigureOfRecord(value, unit, 6, Zeros::Trim), text);
  }

  // Figures joined in one text are rounded one by one and share a single unit at the end. The 800
  // is about 3000 times smaller than its neighbour and still shows its own digits.
  void figureOfRecordJoined() {
    Use(System::Metres, -1);
    QCOMPARE(FigureOfRecordJoined2(800, 2.5e6, " / ", "mm3", 6, Zeros::Trim), "0.0000008 / 0.0025 m\u00B3");
    // A part's size as Properties and the milling job read it, every figure of the four kept.
    Use(System::Inches, -1);
    QCOMPARE(FigureLengths3(80, 40, 20, " x "), "3.150 x 1.575 x 0.7874 in");
  }

  // A part's lengths: two places in the engine's millimetres, four significant figures
  // once converted, as the part's other converted figures read; the fixed places chosen.
  void partLengths_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("three");
    QTest::addColumn<QString>("one");
    // 8.0026 rounds to 8.00 at two places and is trimmed to 8, and 12.3456 becomes 12.35.
    QTest::newRow("millimetres") << int(System::Millimetres) << -1 << "50, 39.65, 8 mm" << "12.35 mm";
    // 12.3456 / 25.4 = 0.48605 rounds to 0.4860, whose zero was made by the rounding and stays.
    // With three fixed places, in the last row, it reads 0.486.
    QTest::newRow("inches") << int(System::Inches) << -1 << "1.969, 1.561, 0.3151 in" << "0.4860 in";
    QTest::newRow("metres") << int(System::Metres) << -1 << "0.05, 0.03965, 0.008003 m" << "0.01235 m";
    QTest::newRow("inches, fixed places") << int(System::Inches) << 3 << "1.969, 1.561, 0.315 in" << "0.486 in";
  }
  void partLengths() {
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(QString, three);
    QFETCH(QString, one);
    Use(System(system), decimals);
    QCOMPARE(FigureLengths3(50, 39.65, 8.0026, ", "), three);
    QCOMPARE(FigureLength(12.3456), one);
  }

  // A point's coordinates share one scale: the round-off of a zero beside a real figure
  // reads 0, while a point that is small all over keeps its figures.
  void pointRoundOff_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<QString>("text");
    // -1.8e-15 beside 157 is what a calculation leaves of a zero. Without the shared scale it
    // would be spelled out as a long string of zeros, since a record's figure avoids exponent
    // form.
    QTest::newRow("round-off in inches") << int(System::Inches) << 157.0 << -1.8e-15 << 0.0 << "6.181, 0, 0 in";
    QTest::newRow("negative round-off in metres") << int(System::Metres) << -2e-14 << 40.0 << 3.0
                                                  << "0, 0.04, 0.003 m";
    QTest::newRow("small all over") << int(System::Inches) << 0.002 << 0.001 << 0.0 << "0.00007874, 0.00003937, 0 in";
    // 0.00254 mm is a hundred thousand times smaller than 254 mm and is still shown, as 0.0001, so
    // the cut-off for round-off has to lie well below that ratio.
    QTest::newRow("small beside large but shown") << int(System::Inches) << 254.0 << 0.00254 << 0.0
                                                  << "10, 0.0001, 0 in";
    // No conversion takes place, so three trimmed places already turn the round-off into 0, and
    // its minus goes too.
    QTest::newRow("millimetres keep their places") << int(System::Millimetres) << 157.0 << -1.8e-15 << 0.0
                                                   << "157, 0, 0 mm";
  }
  void pointRoundOff() {
    QFETCH(int, system);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(QString, text);
    Use(System(system), -1);
    QCOMPARE(FigureOfRecordJoined3(x, y, z, ", ", "mm", 3, Zeros::Trim), text);
  }

  // Joined figures follow the rules of FigureAt, with the unit written once after the last one.
  // Use is called again before each group because the setting holds until it is changed.
  void joined() {
    Use(System::Inches, -1);
    QCOMPARE(FigureJoined3(25.4, 50.8, 76.2, ", ", "mm", 1, Zeros::Keep), "1.000, 2.000, 3.000 in");
    QCOMPARE(FigureJoined2(20, 30, " to ", "C", 1, Zeros::Trim), "68 to 86 \u00B0F");
    // One place plus two for inches: 20 / 25.4 = 0.7874 reads 0.787.
    QCOMPARE(FigureJoined2(20, 30, " by ", "mm", 1, Zeros::Trim), "0.787 by 1.181 in");
    QCOMPARE(FigureJoined2(1e6, 2e6, " x ", "mm2", 0, Zeros::Keep), "1550.003 x 3100.006 in\u00B2");
    Use(System::Millimetres, -1);
    QCOMPARE(FigureJoined2(2.5, 3, " x ", "m", 1, Zeros::Keep), "2500.0 x 3000.0 mm");
    QCOMPARE(FigureJoined3(1, 2, 3, ", ", "", 1, Zeros::Trim), "1, 2, 3");
    // The degree sign stays joined to the last number, as it does in a single figure.
    QCOMPARE(FigureJoined2(45, 90, " to ", "\u00B0", 0, Zeros::Keep), "45 to 90\u00B0");
    // A NaN becomes a dash in its own position and leaves its neighbour alone, and negative zero
    // loses its sign.
    QCOMPARE(FigureJoined2(kNaN, -0.0, "/", "mm", 2, Zeros::Keep), "-/0.00 mm");
    Use(System::Metres, 2);
    // With two fixed places 6 mm, or 0.006 m, rounds up to 0.01, and 1500 mm keeps its zero as
    // 1.50.
    QCOMPARE(FigureJoined3(1500, 250, 6, ", ", "mm", 1, Zeros::Keep), "1.50, 0.25, 0.01 m");
  }

  // An empty plural means the singular plus "s"; an irregular word such as "bodies" has to be
  // passed in. The number is grouped from five digits on, with the sign not counted.
  void count_data() {
    QTest::addColumn<long long>("n");
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("many");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << 1LL << "corner"
                         << ""
                         << "1 corner";
    QTest::newRow("zero") << 0LL << "line"
                          << ""
                          << "0 lines";
    QTest::newRow("grouped") << 12345LL << "solid"
                             << ""
                             << "12,345 solids";
    QTest::newRow("own plural") << 2LL << "body"
                                << "bodies"
                                << "2 bodies";
    QTest::newRow("own plural unused") << 1LL << "body"
                                       << "bodies"
                                       << "1 body";
    // Just +1 takes the singular, so -1 is written with the plural.
    QTest::newRow("minus one") << -1LL << "face"
                               << ""
                               << "-1 faces";
    QTest::newRow("large negative") << -1234567LL << "step"
                                    << ""
                                    << "-1,234,567 steps";
  }
  void count() {
    QFETCH(long long, n);
    QFETCH(QString, one);
    QFETCH(QString, many);
    QFETCH(QString, text);
    QCOMPARE(Count(n, one, many), text);
  }

  // Shows as few digits as the value needs, up to nine significant ones: 0.1 stays 0.1, a third
  // stops after nine threes, and 123456.789012 loses its last three decimals. Small values take
  // the exponent form, and a negative zero loses its minus.
  void shortest_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("tenth") << 0.1 << "0.1";
    QTest::newRow("two") << 2.0 << "2";
    QTest::newRow("third") << 1.0 / 3 << "0.333333333";
    QTest::newRow("nine digits") << 123456.789012 << "123456.789";
    QTest::newRow("tiny") << 0.00001234 << "1.234e-5";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative") << -2.5 << "-2.5";
    QTest::newRow("nan") << kNaN << "-";
  }
  void shortest() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Figures::Shortest(value), text);
  }

  // Two separate steps are compared on the same text. DisplayUnit adds a degree sign to a unit
  // that is exactly C or F, and InPrint raises powers and shortens "deg"; neither does the work of
  // the other.
  void displayAndPrint_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("print");
    QTest::newRow("C") << "C"
                       << "\u00B0C"
                       << "C";
    QTest::newRow("F") << "F"
                       << "\u00B0F"
                       << "F";
    // The whole text has to be C or F, so a letter C inside a longer unit is left alone.
    QTest::newRow("C inside") << "kC"
                              << "kC"
                              << "kC";
    QTest::newRow("kg mm2") << "kg mm2"
                            << "kg mm2"
                            << "kg mm\u00B2";
    QTest::newRow("lb in2") << "lb in2"
                            << "lb in2"
                            << "lb in\u00B2";
    QTest::newRow("mm3/s") << "mm3/s"
                           << "mm3/s"
                           << "mm\u00B3/s";
    QTest::newRow("m2 and m3") << "m2 m3"
                               << "m2 m3"
                               << "m\u00B2 m\u00B3";
    // A power is raised only behind a known length unit and at the end of that word: "mm25" has a
    // further digit after the 2, and "cm" is not among the units handled. "runs2" below stays for
    // a similar reason.
    QTest::newRow("not a unit") << "mm25 cm2"
                                << "mm25 cm2"
                                << "mm25 cm2";
    // "deg" becomes the sign when a number stands before it, and a space between them is dropped.
    // Alone, or as the start of "degrees", it stays a word.
    QTest::newRow("spaced deg") << "90 deg"
                                << "90 deg"
                                << "90\u00B0";
    QTest::newRow("glued deg") << "90deg"
                               << "90deg"
                               << "90\u00B0";
    QTest::newRow("s2 not a unit") << "runs2"
                                   << "runs2"
                                   << "runs2";
    QTest::newRow("bare deg") << "deg"
                              << "deg"
                              << "deg";
    QTest::newRow("degrees word") << "9 degrees"
                                  << "9 degrees"
                                  << "9 degrees";
  }
  void displayAndPrint() {
    QFETCH(QString, text);
    QFETCH(QString, display);
    QFETCH(QString, print);
    QCOMPARE(Figures::DisplayUnit(text), display);
    QCOMPARE(Figures::InPrint(text), print);
  }

  // A record's own number form writes the converted value.
  void figureWith() {
    // The caller's function receives the value already converted and returns the number alone;
    // FigureWith adds the unit. Its three places therefore count in the unit shown: 0.254 m/s
    // arrives as 10.
    const auto threePlaces = [](double v) { return Figures::Places(v, 3, Zeros::Trim); };
    QCOMPARE(FigureWith(9.81, "m/s2", threePlaces), "9.81 m/s2");
    QCOMPARE(FigureWith(1200, Figures::kKeptMetres(), threePlaces), "1200 m");
    // The calls above ran under the millimetre default, where these units stay as they are. From
    // here the same function is given inch figures.
    Use(System::Inches, -1);
    QCOMPARE(FigureWith(0.254, "m/s", threePlaces), "10 in/s");
    QCOMPARE(FigureWith(0.1129848290276167, "Nm", threePlaces), "1 lbf in");
    QCOMPARE(FigureWith(0.0254, Figures::kKeptMetres(), threePlaces), "1 in");
  }

  // A sentence written under one system, read under another, says its figures in the one
  // chosen now; what that system writes the same, and what it cannot read back, is left.
  void figuresSaidNow_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<System>("system");
    QTest::addColumn<QString>("said");
    QTest::newRow("temperature into inches")
        << QString("Second boundary temperature 100 \u00b0C") << System::Inches
        << QString("Second boundary temperature 212 \u00b0F");
    QTest::newRow("length into inches") << QString("Extrude1 height 10 mm") << System::Inches
                                        << QString("Extrude1 height 0.3937 in");
    // 8 / 25.4 = 0.31496 rounds to 0.3150 and keeps its zero, as a figure written directly would.
    QTest::newRow("length whose rounding keeps a zero") << QString("Element size 8 mm") << System::Inches
                                                        << QString("Element size 0.3150 in");
    QTest::newRow("heat flux into inches") << QString("Heat Flux 5000 W/m\u00b2") << System::Inches
                                           << QString("Heat Flux 1585 BTU/(hr\u00b7ft\u00b2)");
    // Two figures in one sentence are converted separately, each by its own unit. The longer unit
    // has to be recognised whole: read as W/m2 with a rest behind it, the 25 would get the wrong
    // factor.
    QTest::newRow("film coefficient and its air into inches")
        << QString("First boundary 25 W/m\u00b2/K, 20 \u00b0C") << System::Inches
        << QString("First boundary 4.403 BTU/(hr\u00b7ft\u00b2\u00b7\u00b0F), 68 \u00b0F");
    // The written text holds four figures, so 1585 converts back to about 5000.03 and must be
    // rounded to return to 5000. The force below comes back in the same way, from 499.98 to 500.
    QTest::newRow("heat flux back from inches") << QString("Heat Flux 1585 BTU/(hr\u00b7ft\u00b2)") << System::Millimetres
                                                << QString("Heat Flux 5000 W/m\u00b2");
    QTest::newRow("force back from inches") << QString("Force 112.4 lbf") << System::Millimetres
                                            << QString("Force 500 N");
    // The minus belongs to the number and survives the conversion. 250 MPa is about 36259.4 psi;
    // here the integer digits are all kept and grouped, unlike the 34,080 psi that FigureTyped
    // gives for 235 MPa.
    QTest::newRow("stress and a negative length")
        << QString("Yield 250 MPa, Offset -2 mm") << System::Inches << QString("Yield 36,259 psi, Offset -0.07874 in");
    QTest::newRow("metres keep a force") << QString("Force 600 N") << System::Metres << QString("Force 600 N");
    QTest::newRow("the system's own unit") << QString("Element size 3 mm") << System::Millimetres
                                           << QString("Element size 3 mm");
    // Three texts that must pass unchanged: a number with a comma in it, a squared millimetre,
    // which must not be taken for a plain one, and "4 inside", where "in" is merely the start of a
    // word.
    QTest::newRow("grouped, squared, a word") << QString("Area 18,400 mm, 12 mm\u00b2, Face 4 inside")
                                              << System::Inches
                                              << QString("Area 18,400 mm, 12 mm\u00b2, Face 4 inside");
  }
  // The written sentence carries its own units, so the setting names only the system to read it
  // in, not the one it was written under.
  void figuresSaidNow() {
    QFETCH(QString, written);
    QFETCH(System, system);
    QFETCH(QString, said);
    Use(system, -1);
    QCOMPARE(FiguresSaidNow(written), said);
  }

  // Holds the formatters to reading the setting at each call: a figure cached from the first line
  // would fail the second.
  void settingChangeShowsInNextFigure() {
    QCOMPARE(Figure(25.4, "mm", 4), "25.40 mm");
    Figures::Now().system = System::Inches;
    QCOMPARE(Figure(25.4, "mm", 4), "1.000 in");
    Figures::Now().decimals = 3;
    // The text is the same as before but comes by another way: first four significant digits, now
    // three fixed places.
    QCOMPARE(Figure(25.4, "mm", 4), "1.000 in");
    Figures::Now().decimals = 0;
    // Asking for three places has no effect while the setting fixes zero, so 1.000 shrinks to 1.
    QCOMPARE(FigureAt(25.4, "mm", 3, Zeros::Keep), "1 in");
  }
};

KESK_TEST(FiguresTest)
#include "FiguresTest.moc"
