/*
 * Checks how the values of a result field become colours, names and text: the fraction along a
 * colour scale, the legend and its ticks, the row and probe texts, and the search for the three
 * components a deformed shape needs. Most tests build small columns in memory and compare the
 * result with literal text, so no field file is read. The unit system, the decimals and the look
 * preferences are shared by the whole program, so the tests that change them have to put them
 * back. They do that before comparing figures, since a failed comparison returns from the test at
 * once and would leave the changed setting to the tests after it.
 */
#include "KeskTest.h"

#include "common/FieldRecord.h"
#include "common/Figures.h"
#include "common/Preferences.h"
#include "common/DisplayNames.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {

// Derives the ends from the values, as the texts and fractions read min and max and not the list.
// The list must hold at least one value, because the iterator from min_element is dereferenced
// unchecked. The mean is not worked out; a test that needs one sets it.
FieldColumn Column(const QString& name, const QString& unit, QList<double> values) {
  FieldColumn column;
  column.name = name;
  column.unit = unit;
  column.values = values;
  column.min = *std::min_element(values.begin(), values.end());
  column.max = *std::max_element(values.begin(), values.end());
  return column;
}

// A column that belongs to a named load case. Its single zero is a filler, since the tests that
// use this look at the name and case or replace the values.
FieldColumn Cased(const QString& name, const QString& caseName) {
  FieldColumn column = Column(name, "mm", {0});
  column.hasCase = true;
  column.caseName = caseName;
  return column;
}

}  // namespace

class FieldLegendTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir project_;

 private slots:
  // Points the display names at a new, empty temporary folder, so that names kept on the machine
  // running the tests cannot change the expected texts.
  void initTestCase() { DisplayNames::SetFolder(project_.path()); }

  void ColourAt_data() {
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("half, green") << 0.5 << int(Style::Engineering) << QColor(0, 255, 0);
    // With cyan a quarter of the way along, an eighth is halfway from blue, and green is 127.5,
    // which rounds up to 128.
    QTest::newRow("eighth, half up") << 0.125 << int(Style::Engineering) << QColor(0, 128, 255);
    // Fractions outside 0 to 1 take the colour of the nearer end.
    QTest::newRow("below, blue") << -1.0 << int(Style::Engineering) << QColor(0, 0, 255);
    QTest::newRow("above, red") << 2.0 << int(Style::Engineering) << QColor(255, 0, 0);
    // Close to the end but not snapped to it: the green left over is 0.001 * 4 * 255, about 1.
    QTest::newRow("just below one") << 0.999 << int(Style::Engineering) << QColor(255, 1, 0);
    QTest::newRow("warm 0") << 0.0 << int(Style::Warm) << QColor(33, 17, 74);
    QTest::newRow("warm 1") << 1.0 << int(Style::Warm) << QColor(252, 255, 164);
    QTest::newRow("warm 0.625") << 0.625 << int(Style::Warm) << QColor(219, 98, 47);
    // NaN gives an invalid colour rather than either end, so a missing value cannot pass for a low
    // or a high one.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << int(Style::Warm) << QColor();
  }
  void ColourAt() {
    QFETCH(double, fraction);
    QFETCH(int, scale);
    QFETCH(QColor, colour);
    QCOMPARE(Style::FieldColourAt(fraction, Style::FieldScale(scale)), colour);
  }

  void Fraction() {
    // With equal ends the span is zero and nothing can be divided by it, so the answer is 0 for
    // whatever value is asked, even 100.
    const FieldColumn flat = Column("t", "C", {4, 4});
    QCOMPARE(FieldFraction(flat, 4), 0.0);
    QCOMPARE(FieldFraction(flat, 100), 0.0);
    const FieldColumn column = Column("t", "C", {10, 20});
    // (15 - 10) / (20 - 10) is 0.5. The two checks after it go 5 past either end and are held at 1
    // and 0.
    QCOMPARE(FieldFraction(column, 15), 0.5);
    QCOMPARE(FieldFraction(column, 25), 1.0);
    QCOMPARE(FieldFraction(column, 5), 0.0);
    // The middle colour of the warm scale; the engineering scale would give green here.
    QCOMPARE(FieldColourOf(column, 15), QColor(188, 55, 84));
  }

  // The kind is worked out from the column's name alone, and an empty kind means none was
  // recognised. It decides which colour scale preference applies to the column.
  void KindOf_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::newRow("von Mises") << "vonMisesMPa"
                               << "stress";
    QTest::newRow("temperature") << "temperatureC"
                                 << "temperature";
    QTest::newRow("displacement") << "displacementXMm"
                                  << "displacement";
    QTest::newRow("safety") << "factorOfSafety"
                            << "";
    QTest::newRow("PEEQ") << "PEEQ"
                          << "strain";
    QTest::newRow("principal strain") << "maxPrincipalStrain"
                                      << "strain";
    QTest::newRow("stress ratio") << "stressRatio"
                                  << "stress";
    QTest::newRow("force") << "forceN"
                           << "";
    // The ending is compared with its case, so this name has no kind while the same name ending in
    // MPa is a stress.
    QTest::newRow("MPA case counts") << "pressureMPA"
                                     << "";
    QTest::newRow("MPa ending") << "pressureMPa"
                                << "stress";
  }
  void KindOf() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QCOMPARE(FieldKindOf(name), kind);
  }

  void ScaleFollowsTheLook() {
    const FieldColumn temperature = Column("temperatureC", "C", {1});
    const FieldColumn stress = Column("vonMisesMPa", "MPa", {1});
    const FieldColumn safety = Column("factorOfSafety", "", {1});
    QCOMPARE(FieldScaleOf(temperature), Style::Warm);
    QCOMPARE(FieldScaleOf(stress), Style::Engineering);
    // A factor of safety has no kind, so no preference can be looked up for it and it takes the
    // warm scale. That is why it does not move when the look changes below.
    QCOMPARE(FieldScaleOf(safety), Style::Warm);

    // Works on a copy and hands it back through SetLook; changing the copy alone would have no
    // effect on the scales.
    ViewLook look = Preferences::The()->look;
    look.scale["temperature"] = "engineering";
    look.scale["stress"] = "warm";
    Preferences::The()->SetLook(look);
    QCOMPARE(FieldScaleOf(temperature), Style::Engineering);
    QCOMPARE(FieldScaleOf(stress), Style::Warm);
    QCOMPARE(FieldScaleOf(safety), Style::Warm);

    // The preferences object is shared, so the default look is restored here for the tests that
    // follow, and the last check shows that it took hold.
    Preferences::The()->SetLook(ViewLook::Defaults());
    QCOMPARE(FieldScaleOf(temperature), Style::Warm);
  }

  void Extremes() {
    // Starts at 9 so that a call which left the outputs unset would show up. On ties the first
    // position wins: in 3, 1, 1, 3 the lowest is at 1 and the highest at 0.
    int lowest = 9;
    int highest = 9;
    FieldExtremes(Column("t", "C", {3, 1, 1, 3}), lowest, highest);
    QCOMPARE(lowest, 1);
    QCOMPARE(highest, 0);
    // A column without values has no extremes, and -1 says so; a caller must test for it before
    // using it as an index.
    FieldExtremes(FieldColumn(), lowest, highest);
    QCOMPARE(lowest, -1);
    QCOMPARE(highest, -1);
  }

  void Components() {
    FieldRecord record;
    // The positions matter: 0 is the magnitude for load 1, 1 is X for load 2, 2 is X for load 1
    // and 3 is Y for load 1. Starting from column 0, the search must pass over column 1, because
    // it belongs to the other case.
    record.columns = {Cased("displacementMm", "load 1"), Cased("displacementXMm", "load 2"),
                      Cased("displacementXMm", "load 1"), Cased("displacementYMm", "load 1")};
    int xyz[3] = {7, 7, 7};
    QString why = QStringLiteral("untouched");
    // The search fails for want of a Z component, yet it still reports the ones it found, 2 and 3,
    // with -1 for the gap.
    QVERIFY(!FieldComponents(record, 0, xyz, why));
    QCOMPARE(xyz[0], 2);
    QCOMPARE(xyz[1], 3);
    QCOMPARE(xyz[2], -1);
    QCOMPARE(why,
             QStringLiteral("the field file carries displacement magnitudes only; a deformed shape needs the "
                            "three components"));
    QCOMPARE(FieldWhyNotDeformed(record), why);

    // These land at positions 4 and 5. That completes load 1, while load 2 gains a Y and still
    // lacks its Z.
    record.columns << Cased("displacementZMm", "load 1") << Cased("displacementYMm", "load 2");
    why = QStringLiteral("untouched");
    QVERIFY(FieldComponents(record, 0, xyz, why));
    QCOMPARE(xyz[0], 2);
    QCOMPARE(xyz[1], 3);
    QCOMPARE(xyz[2], 4);
    QCOMPARE(why, QStringLiteral("untouched"));
    // Load 2 has no Z component; a column index out of range means no case at all.
    QVERIFY(!FieldComponents(record, 1, xyz, why));
    QCOMPARE(xyz[0], 1);
    QCOMPARE(xyz[1], 5);
    QCOMPARE(xyz[2], -1);
    QVERIFY(!FieldComponents(record, 99, xyz, why));
    QCOMPARE(xyz[0], -1);
    // Still the 5 left by the call before. After a refusal for a bad index the array is not a full
    // answer, so callers must go by the returned value.
    QCOMPARE(xyz[1], 5);

    // With no displacement column of any sort the reason differs from the one above for a file
    // that has magnitudes only.
    FieldRecord none;
    none.columns = {Column("vonMisesMPa", "MPa", {1})};
    QCOMPARE(FieldWhyNotDeformed(none),
             QStringLiteral(
                 "the field file carries no displacement; a deformed shape needs the three components"));
  }

  void NamesAndTexts() {
    QCOMPARE(FieldDisplayName("vonMisesMPa"), QStringLiteral("Von Mises Stress (Nodal)"));
    // Taken node by node off the nodal stress, it says so as that stress does: the study's
    // own factor, off the element peak, stands beside it wherever it is drawn.
    QCOMPARE(FieldDisplayName("factorOfSafety"), QStringLiteral("Factor of Safety (Nodal)"));
    // A name with no display form is returned exactly as it stands.
    QCOMPARE(FieldDisplayName("peeq"), QStringLiteral("peeq"));
    // The case name is made readable by turning its underscore and hyphen into spaces and raising
    // the first letter. Two spaces part it from the field's name.
    QCOMPARE(FieldDisplayTitle(Cased("displacementZMm", "load_case-2")),
             QStringLiteral("Displacement Z  Load case 2"));
    QCOMPARE(FieldDisplayTitle(Column("temperatureC", "C", {1})), QStringLiteral("Temperature"));

    FieldColumn column = Cased("vonMisesMPa", "load_case-2");
    column.unit = "MPa";
    // The values are replaced after the helper has set the ends, so min and max have to be set
    // again by hand to match them.
    column.values = {1.5, 220.26};
    column.min = 1.5;
    column.max = 220.26;
    // The probe text leaves out the load case, although this column has one; the row text further
    // down includes it.
    QCOMPARE(FieldProbeText(column, 1), QStringLiteral("Von Mises Stress (Nodal)  220.3 MPa  node 1"));
    // The column has two values, so 2 is one past the last node. It gives empty text, as -1 does,
    // and not a read out of range.
    QCOMPARE(FieldProbeText(column, 2), QString());
    QCOMPARE(FieldProbeText(column, -1), QString());
    QCOMPARE(FieldRowText(column), QStringLiteral("Von Mises Stress (Nodal)  Load case 2  min 1.500 MPa  "
                                                  "max 220.3 MPa  at the surface's corner nodes"));
    // The field's factor of safety is taken node by node off the nodal stress: its row
    // says so beside the study's own, and writes a factor to three figures as the study does.
    QCOMPARE(FieldRowText(Column("factorOfSafety", "", {51.2987, 20124.4})),
             QStringLiteral("Factor of Safety (Nodal)  min 51.3  max 20,100  at the surface's corner nodes"));
    // The text is made while inches are in force, and the setting is restored before the
    // comparison. 0.05622 MPa is 8.154 psi, and 100 MPa is 14503.8 psi, which four figures bring
    // to 14,500.
    Figures::Now().system = Figures::System::Inches;
    const QString converted = FieldRowText(Column("vonMisesMPa", "MPa", {0.05622, 100}));
    Figures::Now() = Figures::Setting();
    QCOMPARE(converted,
             QStringLiteral(
                 "Von Mises Stress (Nodal)  min 8.154 psi  max 14,500 psi  at the surface's corner nodes"));
  }

  // A figure too small for four places reads in plain decimals, as the Result Summary
  // writes the same quantity, on the row and on the legend alike.
  void SmallFiguresReadAsTheSummaryReadsThem_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("row");
    const int in = int(Figures::System::Inches);
    // -0.000447 / 25.4 is about -0.0000175984, which at four figures is -0.00001760 with its last
    // zero kept, and it is written out in full instead of as a power of ten.
    QTest::newRow("inches")
        << in << "Displacement Y  min -0.00001760 in  max 0.00003937 in  at the surface's corner nodes";
    QTest::newRow("millimetres")
        << int(Figures::System::Millimetres)
        << "Displacement Y  min -0.0004470 mm  max 0.001000 mm  at the surface's corner nodes";
  }
  void SmallFiguresReadAsTheSummaryReadsThem() {
    QFETCH(int, system);
    Figures::Now().system = Figures::System(system);
    const FieldColumn column = Column("displacementYMm", "mm", {-0.000447, 0.001});
    const QString row = FieldRowText(column);
    // Has to be made before the setting is restored, or it would be in millimetres while the row
    // is in inches.
    const QString summary = FigurePlain(column.min, QStringLiteral("mm"), 4);
    const QStringList legend = FieldLegendLines(column);
    Figures::Now() = Figures::Setting();
    QTEST(row, "row");
    // The two spaces at the end are part of the search, so the figure and its unit must match to
    // their end and not just as the start of a longer text.
    QVERIFY2(row.contains(QStringLiteral("min ") + summary + QStringLiteral("  ")), qPrintable(summary));
    QCOMPARE(legend[7], QStringLiteral("min\t") + summary);
  }

  void Legend() {
    FieldColumn column = Column("temperatureC", "C", {10, 20});
    // Set apart from 15, the true mean of the two values, so the last line shows that the legend
    // prints the mean held by the column and does not work one out.
    column.mean = 14.5;
    // The steps run down from the top as shares of the span above the least: 80 per cent is 10 +
    // 0.8 * 10, or 18.
    QCOMPARE(FieldLegendLines(column),
             (QStringList{"field\tTemperature", "unit\t°C", "max\t20.00 °C", "80 per cent\t18.00 °C",
                          "60 per cent\t16.00 °C", "40 per cent\t14.00 °C", "20 per cent\t12.00 °C",
                          "min\t10.00 °C", "mean\t14.50 °C"}));
    const QStringList plain = FieldLegendLines(Column("factorOfSafety", "", {1, 6}));
    // A field without a unit keeps its unit line with nothing after the tab, so the other lines
    // stay at their positions.
    QCOMPARE(plain[1], QStringLiteral("unit\t"));
    QCOMPARE(plain[2], QStringLiteral("max\t6.00"));
  }

  // The legend's unit is the one its figures are written in, in every unit system.
  void LegendUnitFollowsTheSystem_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("top");
    const int in = int(Figures::System::Inches);
    // 200 MPa is about 29007.5 psi, shown as 29,010 at four figures.
    QTest::newRow("stress in psi") << in << "vonMisesMPa" << "MPa" << "psi" << "29,010 psi";
    QTest::newRow("displacement in inches") << in << "displacementMm" << "mm" << "in" << "7.874 in";
    QTest::newRow("temperature in Fahrenheit") << in << "temperatureC" << "C" << "\u00B0F" << "392.0 \u00B0F";
    // Choosing metres changes lengths but leaves stress in MPa; the next row shows 200 mm as
    // 0.2000 m.
    QTest::newRow("stress in metres") << int(Figures::System::Metres) << "vonMisesMPa" << "MPa" << "MPa"
                                      << "200.0 MPa";
    QTest::newRow("displacement in metres") << int(Figures::System::Metres) << "displacementMm" << "mm" << "m"
                                            << "0.2000 m";
  }
  void LegendUnitFollowsTheSystem() {
    QFETCH(int, system);
    QFETCH(QString, name);
    QFETCH(QString, unit);
    Figures::Now().system = Figures::System(system);
    const QStringList lines = FieldLegendLines(Column(name, unit, {0, 200}));
    Figures::Now() = Figures::Setting();
    QFETCH(QString, shown);
    QCOMPARE(lines[1], QStringLiteral("unit\t") + shown);
    QTEST(lines[2].section(QLatin1Char('\t'), 1), "top");
  }

  // The figures beside the bar share one number of decimals, so that they read as one
  // scale: as many as the largest takes at its four figures (three for a factor of
  // safety), more where the step between two would not show at two figures; the ends
  // read as the max and min figures do; the fixed places chosen win over all.
  void ScaleTicksShareTheirDecimals_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");  // fixed places chosen, -1 none
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QStringList>("ticks");
    const int mm = int(Figures::System::Millimetres);
    // 22.50 takes two places at four figures, so the inner ticks use two: 0.02182 + 0.8 * 22.47818
    // is 18.004, shown as 18.00. The bottom end keeps its own four figures and is not cut to 0.02.
    QTest::newRow("a plate's stress, its least near nought")
        << mm << -1 << "vonMisesMPa" << "MPa" << 0.02182 << 22.50
        << QStringList{"22.50 MPa", "18.00 MPa", "13.51 MPa", "9.01 MPa", "4.52 MPa", "0.02182 MPa"};
    // The ticks are 0.01 apart, so two places would show the step as a single figure. A third
    // place is added to the inner ticks, while the ends keep their usual two.
    QTest::newRow("a narrow spread of temperatures") << mm << -1 << "temperatureC" << "C" << 20.0 << 20.05
                                                     << QStringList{"20.05 \u00B0C", "20.040 \u00B0C",
                                                                    "20.030 \u00B0C", "20.020 \u00B0C",
                                                                    "20.010 \u00B0C", "20.00 \u00B0C"};
    // The top takes four figures, so the shared rounding is to whole tens: 23206 becomes 23,210
    // and 5801.5 becomes 5800.
    QTest::newRow("stress in psi, whole digits past the figures as zeros")
        << int(Figures::System::Inches) << -1 << "vonMisesMPa" << "MPa" << 0.0 << 200.0
        << QStringList{"29,010 psi", "23,210 psi", "17,400 psi", "11,600 psi", "5800 psi", "0 psi"};
    QTest::newRow("small displacements") << mm << -1 << "displacementMm" << "mm" << 0.0 << 0.0002153
                                         << QStringList{"0.0002153 mm", "0.0001722 mm", "0.0001292 mm",
                                                        "0.0000861 mm", "0.0000431 mm", "0 mm"};
    // A factor is kept to three figures, so with 1000 at the top the inner ticks round to tens:
    // 12.3 + 0.4 * 987.7 is 407.38, shown as 410.
    QTest::newRow("a factor of safety") << mm << -1 << "factorOfSafety" << "" << 12.3 << 1000.0
                                        << QStringList{"1000", "800", "600", "410", "210", "12.3"};
    // A span of zero still gives six ticks, all with the same figure, and no extra decimals are
    // sought for a step that does not exist.
    QTest::newRow("all one value") << mm << -1 << "temperatureC" << "C" << 20.0 << 20.0
                                   << QStringList{"20.00 \u00B0C", "20.00 \u00B0C", "20.00 \u00B0C",
                                                  "20.00 \u00B0C", "20.00 \u00B0C", "20.00 \u00B0C"};
    // Fixed places apply to the ends as well, so the least value of 0.02182 reads 0.0 here.
    QTest::newRow("fixed places chosen") << mm << 1 << "vonMisesMPa" << "MPa" << 0.02182 << 22.50
                                         << QStringList{"22.5 MPa", "18.0 MPa", "13.5 MPa", "9.0 MPa",
                                                        "4.5 MPa", "0.0 MPa"};
  }
  void ScaleTicksShareTheirDecimals() {
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(double, low);
    QFETCH(double, high);
    Figures::Now().system = Figures::System(system);
    Figures::Now().decimals = decimals;
    const QStringList ticks = FieldScaleTicks(Column(name, unit, {low, high}));
    Figures::Now() = Figures::Setting();
    QTEST(ticks, "ticks");
  }

  // The bar's two end figures are the field's max and min, and read as the figures on the
  // part beside them do ("min 0.003940 MPa"), however many decimals the scale between
  // them shares: a least stress near nought, a range below nought, in both systems.
  void ScaleEndsReadAsTheMarks_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("bottom");
    const int mm = int(Figures::System::Millimetres);
    const int in = int(Figures::System::Inches);
    QTest::newRow("a least stress near nought") << mm << "vonMisesMPa" << "MPa" << 0.003940 << 2.493 << "2.493 MPa"
                                                << "0.003940 MPa";
    QTest::newRow("the same in psi") << in << "vonMisesMPa" << "MPa" << 0.003941 << 2.493 << "361.6 psi"
                                     << "0.5716 psi";
    // The least value is the larger in size, yet each end takes four figures of its own: the top
    // is not shortened to suit the bottom.
    QTest::newRow("a displacement below nought, the larger end the least")
        << mm << "displacementXMm" << "mm" << -0.02131 << 0.004062 << "0.004062 mm" << "-0.02131 mm";
    QTest::newRow("the same in inches") << in << "displacementXMm" << "mm" << -0.02131 << 0.004062
                                        << "0.0001599 in" << "-0.0008390 in";
    // The conversion needs the offset as well as the factor: 76.45 * 1.8 + 32 is 169.61.
    QTest::newRow("temperatures in Fahrenheit") << in << "temperatureC" << "C" << 20.0 << 76.45 << "169.6 \u00B0F"
                                                << "68.00 \u00B0F";
  }
  void ScaleEndsReadAsTheMarks() {
    QFETCH(int, system);
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(double, low);
    QFETCH(double, high);
    Figures::Now().system = Figures::System(system);
    const FieldColumn column = Column(name, unit, {low, high});
    const QStringList ticks = FieldScaleTicks(column);
    // The figures for the marks are made under the same setting as the ticks, before it is
    // restored, so both sides are in one system.
    const QString max = FieldValueFigure(column, column.max);
    const QString min = FieldValueFigure(column, column.min);
    Figures::Now() = Figures::Setting();
    QCOMPARE(ticks.size(), 6);
    QTEST(ticks.first(), "top");
    QTEST(ticks.last(), "bottom");
    QCOMPARE(ticks.first(), max);
    QCOMPARE(ticks.last(), min);
  }

  // The decimals shrink as the size grows: two below ten million, one from there, none from a
  // hundred million. The sign plays no part in the choice.
  void Number_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("small") << 0.004 << "0.00";
    // Rounds to zero and loses its minus sign, so no "-0.00" is shown.
    QTest::newRow("negative to zero") << -0.001 << "0.00";
    QTest::newRow("zero") << 0.0 << "0.00";
    QTest::newRow("two places") << 1234.5678 << "1234.57";
    // Stays below ten million after rounding to two places, so it keeps both of them.
    QTest::newRow("under ten million") << 9999999.994 << "9999999.99";
    QTest::newRow("ten million") << 10000000.0 << "10000000.0";
    QTest::newRow("tens of millions") << -12345678.24 << "-12345678.2";
    QTest::newRow("hundred million") << 100000000.0 << "100000000";
    QTest::newRow("past it") << 123456789012.7 << "123456789013";
    // A value that is not finite is shown as a dash, and NaN in the next row likewise.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "-";
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "-";
  }
  void Number() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(FieldNumber(value), text);
  }
};

KESK_TEST(FieldLegendTest)
#include "FieldLegendTest.moc"
