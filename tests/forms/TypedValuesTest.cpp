/*
 * Tests how typed text becomes numbers and back: single figures, comma lists, points, outlines,
 * the start text a row shows, and the note beside a parameter name. The readers share one
 * contract: they return true, or return false with the reason in words, and they replace what the
 * caller's list held. The preferred unit system is shared state behind Figures::Now(), so slots
 * that depend on it take it as a column and hold a TypedValuesPreferred while they run. It decides
 * how a bare number is read and how a start is shown, but not what a written unit means.
 */
#include "KeskTest.h"

#include "common/Figures.h"
#include "forms/TypedValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// The preferred unit system for one test, put back after it.
class TypedValuesPreferred {
 public:
  // The old system is saved in the initializer list, before the body overwrites it. The cast
  // checks no range, so callers must pass one of the constants below.
  explicit TypedValuesPreferred(int system) : old(Figures::Now().system) {
    Figures::Now().system = static_cast<Figures::System>(system);
  }
  // Runs on a failed check as well, since QCOMPARE and QVERIFY2 leave the slot by returning.
  // Otherwise one failing row would hand its system to the rows after it.
  ~TypedValuesPreferred() { Figures::Now().system = old; }

 private:
  Figures::System old;
};

// Object keys come out in alphabetical order, so the expected strings in the tables have to follow
// it.
QString Compact(const QJsonArray& array) {
  return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Cast straight to Figures::System, so these numbers must match that enum; if it were reordered,
// the rows would run under the wrong system.
constexpr int kMm = 0;
constexpr int kM = 1;
constexpr int kIn = 2;

}  // namespace

class TypedValuesTest : public QObject {
  Q_OBJECT

 private slots:
  void figureFrom_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("why");  // empty: read
    // With the unit written out, or with a field in degrees or without a unit, the preferred
    // system must not matter, so the same values are expected in all three. The system number in
    // the row name keeps the names apart.
    for (int system : {kMm, kM, kIn}) {
      const QByteArray s = QByteArray::number(system);
      QTest::newRow(s + " mm written") << system << "25.4mm" << "mm" << 25.4 << "";
      QTest::newRow(s + " mm with a blank") << system << " 25.4 mm " << "mm" << 25.4 << "";
      QTest::newRow(s + " MM in capitals") << system << "25.4 MM" << "mm" << 25.4 << "";
      QTest::newRow(s + " in") << system << "1 in" << "mm" << 25.4 << "";
      QTest::newRow(s + " IN") << system << "1 IN" << "mm" << 25.4 << "";
      QTest::newRow(s + " inch mark") << system << "1\"" << "mm" << 25.4 << "";
      QTest::newRow(s + " ft") << system << "0.1 ft" << "mm" << 30.48 << "";
      QTest::newRow(s + " m") << system << "2 m" << "mm" << 2000.0 << "";
      QTest::newRow(s + " um") << system << "500 um" << "mm" << 0.5 << "";
      QTest::newRow(s + " cm") << system << "3 cm" << "mm" << 30.0 << "";
      QTest::newRow(s + " bare deg") << system << "90" << "deg" << 90.0 << "";
      QTest::newRow(s + " rad") << system << "1 rad" << "deg" << 57.29577951308232 << "";
      QTest::newRow(s + " degree sign") << system << "45\u00B0" << "deg" << 45.0 << "";
      QTest::newRow(s + " bare, no unit") << system << "2" << "" << 2.0 << "";
      // The e belongs to the number and is not taken for the start of a unit: -1.5e1 is -15.
      QTest::newRow(s + " exponent") << system << "-1.5e1 mm" << "mm" << -15.0 << "";
      QTest::newRow(s + " own odd unit") << system << "3 kg" << "kg" << 3.0 << "";
    }
    // The same bare 2 in a millimetre field, read in the unit the system shows: 2 mm, 2 m = 2000
    // mm, 2 in = 50.8 mm.
    QTest::newRow("bare mm in mm") << kMm << "2" << "mm" << 2.0 << "";
    QTest::newRow("bare mm in m") << kM << "2" << "mm" << 2000.0 << "";
    QTest::newRow("bare mm in in") << kIn << "2" << "mm" << 50.8 << "";
    // A refused row's value is a filler, as the slot compares it just for text that was read.
    QTest::newRow("length in an angle") << kMm << "3 mm" << "deg" << 0.0
                                        << "\"3 mm\" is a length, and this box takes an angle (\u00B0, rad)";
    // Every kind of field reads a unit typed with it as the window's other boxes do, and
    // a bare number in the unit the row shows.
    QTest::newRow("force in N") << kIn << "500 N" << "N" << 500.0 << "";
    QTest::newRow("force in lbf") << kMm << "100 lbf" << "N" << 444.82216152605 << "";
    // Under inches a bare force counts as pounds-force, so 2 becomes about 8.896 N.
    QTest::newRow("force, bare in inches") << kIn << "2" << "N" << 2 * 4.4482216152605 << "";
    QTest::newRow("pressure in psi") << kMm << "1000 psi" << "MPa" << 6.894757293168361 << "";
    QTest::newRow("pressure in bar") << kIn << "10 bar" << "MPa" << 1.0 << "";
    // Temperature needs an offset and not just a factor: (212 - 32) * 5 / 9 = 100.
    QTest::newRow("temperature in F") << kMm << "212 \u00B0F" << "C" << 100.0 << "";
    QTest::newRow("temperature, bare in inches") << kIn << "212" << "C" << 100.0 << "";
    QTest::newRow("angle, bare in inches") << kIn << "30" << "deg" << 30.0 << "";
    QTest::newRow("length in a force") << kIn << "5 mm" << "N" << 0.0
                                       << "\"5 mm\" is a length, and this box takes a force (N, kN, lbf)";
    QTest::newRow("angle in a length") << kIn << "5 deg" << "mm" << 0.0
                                       << "\"5 deg\" is an angle, and this box takes a length (mm, cm, m, in, ft)";
    QTest::newRow("length of another kind") << kIn << "2 kg" << "mm" << 0.0
                                          << "\"2 kg\" is a mass, and this box takes a length (mm, cm, m, in, ft)";
    // An unknown unit gets its own wording, which names the unit apart from the figure; a known
    // unit of the wrong kind is called by its kind, as in the rows above.
    QTest::newRow("unit in no table") << kIn << "2 furlong" << "mm" << 0.0
                                      << "\"2 furlong\": furlong is not a unit this box reads, and it takes a length "
                                         "(mm, cm, m, in, ft)";
    // A field without a unit refuses even a well-known one instead of dropping it.
    QTest::newRow("any unit without one") << kMm << "2 mm" << "" << 0.0
                                          << "\"2 mm\" is in mm, and this box takes a plain number";
    QTest::newRow("capital field unit, its own word") << kMm << "2 Nm" << "Nm" << 2.0 << "";
    QTest::newRow("no digit") << kMm << "wide" << "mm" << 0.0 << "\"wide\" is not a number";
    // The number has to come first, so a digit after a letter does not help.
    QTest::newRow("thread size") << kMm << "M6" << "mm" << 0.0 << "\"M6\" is not a number";
    // Reading stops at the comma, which leaves ",5" to be looked up as a unit.
    QTest::newRow("decimal comma") << kMm << "2,5" << "deg" << 0.0
                                   << "\"2,5\": ,5 is not a unit this box reads, and it takes an angle (\u00B0, rad)";
    QTest::newRow("blank") << kMm << "  " << "mm" << 0.0 << "\"\" is not a number";
    // The quoted text is cut to 24 characters, so a to x remain and the message stays short.
    QTest::newRow("a length cut at 24") << kMm << "abcdefghijklmnopqrstuvwxyz1" << "mm" << 0.0
                                        << "\"abcdefghijklmnopqrstuvwx\" is not a number";
    QTest::newRow("other-script digits end the number, C locale reads it")
        << kMm << "\u0663 mm" << "mm" << 0.0 << "\"\u0663 mm\" is not a number";
  }
  void figureFrom() {
    QFETCH(int, system);
    QFETCH(QString, text);
    QFETCH(QString, unit);
    QFETCH(double, value);
    QFETCH(QString, why);
    TypedValuesPreferred preferred(system);
    // Starts at a value no row expects, so a reader that returns true without setting it fails.
    double read = -99;
    QString reason;
    const bool ok = FigureFrom(text, unit, read, reason);
    // The reason is compared before the result, so a failing row shows the words and not just true
    // against false.
    QCOMPARE(reason, why);
    QCOMPARE(ok, why.isEmpty());
    if (ok) QCOMPARE(read, value);
  }

  void numbersFrom_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<QList<double>>("numbers");  // what stands after the call
    QTest::addColumn<QString>("why");
    QTest::newRow("three mm") << kMm << "1, 2, 3" << 3 << QStringList{"mm"} << QList<double>{1, 2, 3} << "";
    // Each place is converted on its own: the bare 1 and 3 are metres, while "2 mm" keeps its
    // written unit.
    QTest::newRow("three, in m") << kM << "1, 2 mm, 3" << 3 << QStringList{"mm"} << QList<double>{1000, 2, 3000}
                                 << "";
    QTest::newRow("three, in in") << kIn << "1, 2, 1 in" << 3 << QStringList{"mm"}
                                  << QList<double>{25.4, 50.8, 25.4} << "";
    // Places beyond the unit list fall back to its first unit, so the 2 is read as inches: 50.8. A
    // count of 0 accepts any number of figures.
    QTest::newRow("units per place, first for the rest")
        << kIn << "1, 90, 2" << 0 << QStringList{"mm", "deg"} << QList<double>{25.4, 90, 50.8} << "";
    QTest::newRow("no units") << kIn << "1, 2" << 2 << QStringList{} << QList<double>{1, 2} << "";
    // The count is checked after reading, which is why both numbers are still in the list on
    // refusal.
    QTest::newRow("too few") << kMm << "1, 2" << 3 << QStringList{"mm"} << QList<double>{1, 2}
                             << "takes 3 numbers separated by commas, and \"1, 2\" has 2";
    QTest::newRow("one wanted") << kMm << " 1, 2 " << 1 << QStringList{} << QList<double>{1, 2}
                                << "takes 1 number separated by commas, and \"1, 2\" has 2";
    QTest::newRow("any count, none") << kMm << "" << 0 << QStringList{} << QList<double>{} << "";
    // Empty pieces are skipped before counting, so this holds three figures. A piece of blanks,
    // two rows down, is read and refused.
    QTest::newRow("commas in a row are one") << kMm << "1,,2,3" << 3 << QStringList{} << QList<double>{1, 2, 3}
                                             << "";
    QTest::newRow("blank piece is read") << kMm << "1, ,2" << 3 << QStringList{} << QList<double>{1}
                                         << "\"\" is not a number";
    // Reading stops at the first bad piece, and the figures before it stay in the list.
    QTest::newRow("refusal keeps what was read") << kMm << "1, 2, x" << 3 << QStringList{"mm"}
                                                 << QList<double>{1, 2} << "\"x\" is not a number";
    // The quote is cut at 40 characters, which falls inside the 13, but the count of 14 covers the
    // whole text.
    QTest::newRow("quote cut at 40")
        << kMm << "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14" << 3 << QStringList{}
        << QList<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}
        << "takes 3 numbers separated by commas, and \"1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1\" has 14";
  }
  void numbersFrom() {
    QFETCH(int, system);
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QStringList, units);
    QFETCH(QList<double>, numbers);
    QFETCH(QString, why);
    TypedValuesPreferred preferred(system);
    // The 42 must be gone afterwards, even when the text is refused.
    QList<double> read{42};
    QString reason;
    QCOMPARE(NumbersFrom(text, count, read, reason, units), why.isEmpty());
    QCOMPARE(reason, why);
    QCOMPARE(read, numbers);
  }

  void pointsFrom_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("why");
    for (int system : {kMm, kM, kIn}) {
      const QByteArray s = QByteArray::number(system);
      // Points are taken as typed, whatever unit the person prefers.
      QTest::newRow(s + " two points, trailing ;") << system << "1, 2; 3, 4;" << 2 << "[[1,2],[3,4]]" << "";
      // No unit is passed on for points, so a written one is refused, even mm.
      QTest::newRow(s + " a unit is refused") << system << "1 mm, 2" << 2 << "[]"
                                             << "\"1 mm\" is in mm, and this box takes a plain number";
    }
    QTest::newRow("three coordinates") << kMm << "0, 0, 0; 0, 0, 40" << 3 << "[[0,0,0],[0,0,40]]" << "";
    // Empty text is an error here, unlike in NumbersFrom with a count of 0.
    QTest::newRow("empty") << kMm << "" << 2 << "[]" << "has no points in it";
    QTest::newRow("semicolons only") << kMm << ";;" << 2 << "[]" << "has no points in it";
    // The points before the bad one stay in the array; OutlineFromCorners, in contrast, gives back
    // an empty one.
    QTest::newRow("keeps points before a refusal")
        << kMm << "1, 2; 3" << 2 << "[[1,2]]" << "takes 2 numbers separated by commas, and \"3\" has 1";
  }
  void pointsFrom() {
    QFETCH(int, system);
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, points);
    QFETCH(QString, why);
    TypedValuesPreferred preferred(system);
    QJsonArray read{7};
    QString reason;
    QCOMPARE(PointsFrom(text, count, read, reason), why.isEmpty());
    QCOMPARE(reason, why);
    QCOMPARE(Compact(read), points);
  }

  void outlineFromCorners_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("outline");
    QTest::addColumn<QString>("why");
    // n corners give n lines: each runs to the next corner and the last returns to the first, so
    // the closing corner need not be typed.
    for (int system : {kMm, kM, kIn}) {
      QTest::newRow(QByteArray::number(system) + " three corners")
          << system << "0, 0; 10, 0; 0, 5"
          << R"([{"fromMm":[0,0],"kind":"line","toMm":[10,0]},{"fromMm":[10,0],"kind":"line","toMm":[0,5]},)"
             R"({"fromMm":[0,5],"kind":"line","toMm":[0,0]}])"
          << "";
    }
    // The closing line is added without comparing corners, so a repeated first corner yields a
    // fourth line from 0,0 to 0,0.
    QTest::newRow("repeated first corner")
        << kMm << "0, 0; 1, 0; 1, 1; 0, 0"
        << R"([{"fromMm":[0,0],"kind":"line","toMm":[1,0]},{"fromMm":[1,0],"kind":"line","toMm":[1,1]},)"
           R"({"fromMm":[1,1],"kind":"line","toMm":[0,0]},{"fromMm":[0,0],"kind":"line","toMm":[0,0]}])"
        << "";
    QTest::newRow("two corners") << kMm << "0, 0; 1, 0" << "[]"
                                 << "an outline closes on 3 corners or more, and this has 2";
    // The first corner was good, yet nothing is handed back: an outline comes whole or not at all.
    QTest::newRow("one number") << kMm << "0, 0; 1; 1, 1" << "[]"
                                << "takes 2 numbers separated by commas, and \"1\" has 1";
  }
  void outlineFromCorners() {
    QFETCH(int, system);
    QFETCH(QString, text);
    QFETCH(QString, outline);
    QFETCH(QString, why);
    TypedValuesPreferred preferred(system);
    QJsonArray read{7};
    QString reason;
    QCOMPARE(OutlineFromCorners(text, read, reason), why.isEmpty());
    QCOMPARE(reason, why);
    QCOMPARE(Compact(read), outline);
  }

  void startWithUnit_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<QString>("shown");
    QTest::newRow("mm stays") << kMm << "80, 40, 8" << QStringList{"mm"} << "80, 40, 8";
    QTest::newRow("m") << kM << "80, 40, 8" << QStringList{"mm"} << "0.08, 0.04, 0.008";
    // Rounded to three decimals without trailing zeros: 80 / 25.4 = 3.1496 shows as 3.15. The
    // pieces are joined again with a comma and a blank.
    QTest::newRow("in") << kIn << "80,40" << QStringList{"mm"} << "3.15, 1.575";
    QTest::newRow("per place") << kIn << "3, 90" << QStringList{"mm", "deg"} << "0.118, 90";
    QTest::newRow("degrees only") << kIn << "3" << QStringList{"deg"} << "3";
    // Without units the text comes back untouched, blanks included.
    QTest::newRow("no units") << kIn << " 3 " << QStringList{} << " 3 ";
    QTest::newRow("empty") << kIn << "" << QStringList{"mm"} << "";
    // Pieces that are not numbers pass through trimmed but not converted, while the 2 beside them
    // becomes 0.079.
    QTest::newRow("names and words stay") << kIn << "$w, wide ,2" << QStringList{"mm"} << "$w, wide, 0.079";
    // Empty pieces are kept so that the later figures hold their places.
    QTest::newRow("empty pieces stay") << kM << "1,,2" << QStringList{"mm"} << "0.001, , 0.002";
  }
  void startWithUnit() {
    QFETCH(int, system);
    QFETCH(QString, start);
    QFETCH(QStringList, units);
    QFETCH(QString, shown);
    TypedValuesPreferred preferred(system);
    QCOMPARE(StartWithUnit(start, units), shown);
  }

  void startsReadBackTheSame_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("typed");  // empty: the start left as shown
    QTest::addColumn<QList<double>>("numbers");
    for (int system : {kMm, kM, kIn})
      QTest::newRow(QByteArray::number(system) + " left alone") << system << "" << QList<double>{80, 40, 8.25};
    // Figures are compared place by place with what was shown: the first two are unchanged and
    // give the exact 80 and 40, the third is read as 1 in.
    QTest::newRow("in, last typed over") << kIn << "3.15, 1.575, 1" << QList<double>{80, 40, 25.4};
    QTest::newRow("in, first typed with its unit") << kIn << "2 mm, 1.575, 0.325" << QList<double>{2, 40, 8.25};
    // A shown figure counts as unedited in its own place only. Swapped, 1.575 and 3.15 are read as
    // typed, giving 40.005 and 80.01, while 0.325 still stands for 8.25.
    QTest::newRow("in, a shown figure moved") << kIn << "1.575, 3.15, 0.325"
                                              << QList<double>{40.005, 80.01, 8.25};
    QTest::newRow("m, one figure fewer") << kM << "0.08, 0.04" << QList<double>{80, 40};
  }
  void startsReadBackTheSame() {
    // What a row starts with reads back as the exact millimetres it was given in every
    // system, though it is shown rounded; only what was typed over is read as typed.
    QFETCH(int, system);
    QFETCH(QString, typed);
    QFETCH(QList<double>, numbers);
    TypedValuesPreferred preferred(system);
    const QString start = "80, 40, 8.25";
    const QString shown = StartWithUnit(start, {"mm"});
    QList<double> read;
    QString why;
    // StartUnlessEdited needs the typed text, the shown text and the original start, and its
    // result goes through NumbersFrom. Reading the shown 0.325 in directly would give 8.255
    // instead of 8.25.
    QVERIFY2(NumbersFrom(StartUnlessEdited(typed.isEmpty() ? shown : typed, shown, start, {"mm"}), 0, read, why,
                         {"mm"}),
             qPrintable(why));
    // Checked first, as the loop indexes both lists by the same k.
    QCOMPARE(read.size(), numbers.size());
    // The tolerance is far below the error rounding would cause, about 0.005 mm here, so a figure
    // read from the rounded text cannot pass.
    for (qsizetype k = 0; k < read.size(); ++k) QVERIFY2(qAbs(read[k] - numbers[k]) < 1e-9, qPrintable(shown));
  }

  void resolvedBeside_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain number") << "12" << "";
    // Blanks around the dollar sign and the name are ignored.
    QTest::newRow("with unit") << " $ width " << "= 12.5 mm";
    QTest::newRow("grouped, no unit") << "$big" << "= 12,345.6";
    // The parameter exists but its value is the string "x", which counts as 0 and not as a missing
    // name.
    QTest::newRow("missing value") << "$bare" << "= 0";
    QTest::newRow("no such") << "$depth" << "no parameter named depth";
    // Text that is more than a plain name is not worked out here, even though width is known.
    QTest::newRow("expression") << "$width*2" << "an expression; the engine resolves it on Apply";
  }
  void resolvedBeside() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // The leading 7 is not an object, so the lookup has to get past such entries to reach the
    // named ones.
    const QJsonArray parameters = QJsonDocument::fromJson(R"([7, {"name": "width", "value": 12.5, "unit": "mm"},
        {"name": "big", "value": 12345.6}, {"name": "bare", "value": "x"}])")
                                      .array();
    QCOMPARE(ResolvedBeside(text, parameters), shown);
  }
};

KESK_TEST(TypedValuesTest)
#include "TypedValuesTest.moc"
