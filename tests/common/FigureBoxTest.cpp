#include "KeskTest.h"
#include "common/FigureBox.h"
#include "common/Figures.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <memory>

using Figures::System;

namespace {

void FigureBoxUse(System system) {
  Figures::Now().system = system;
  Figures::Now().decimals = -1;
}

// What a person types into the box, then Enter.
void FigureBoxType(FigureBox& box, const QString& text) {
  box.selectAll();
  QTest::keyClicks(&box, text);
  QTest::keyClick(&box, Qt::Key_Return);
}

}  // namespace

// A number box that holds the engine's unit and shows the person's.
class FigureBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { Figures::Now() = Figures::Setting{}; }

  // What the box shows for what it holds, and what it holds for what is typed, in each
  // system: the value stays in the engine's unit whole, never rounded to what is shown.
  void showsAndTakesThePersonsUnit_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("places");
    QTest::addColumn<System>("system");
    QTest::addColumn<double>("held");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("taken");
    QTest::newRow("newtons as they are") << "N" << 1 << System::Millimetres << 200.0 << "200.0 N" << "45"
                                         << 45.0;
    QTest::newRow("pounds-force") << "N" << 1 << System::Inches << 200.0 << "44.96 lbf" << "45"
                                  << 45 * 4.4482216152605;
    QTest::newRow("an element size in inches") << "mm" << 3 << System::Inches << 4.0 << "0.15748 in" << "0.25"
                                                << 6.35;
    QTest::newRow("metres") << "mm" << 3 << System::Metres << 4.0 << "0.004000 m" << "0.0125" << 12.5;
    QTest::newRow("psi") << "MPa" << 4 << System::Inches << 1.0 << "145.04 psi" << "1000"
                         << 1000 * 6894.757293168361 / 1000000;
    QTest::newRow("fahrenheit") << "C" << 1 << System::Inches << 20.0 << "68.0 \u00B0F" << "212" << 100.0;
    QTest::newRow("the least temperature as shown") << "C" << 2 << System::Inches << 20.0 << "68.00 \u00B0F"
                                                    << "-459.67" << -273.15;
    QTest::newRow("film in inches") << "W/m2/K" << 1 << System::Inches << 500.0
                                    << "88.06 BTU/(hr\u00B7ft\u00B2\u00B7\u00B0F)" << "0.5"
                                    << 0.5 * 1055.05585262 * 1.8 / (3600 * 0.3048 * 0.3048);
  }
  void showsAndTakesThePersonsUnit() {
    QFETCH(QString, unit);
    QFETCH(int, places);
    QFETCH(System, system);
    QFETCH(double, held);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(double, taken);
    FigureBoxUse(system);
    FigureBox box(unit);
    box.setRange(unit == QLatin1String("C") ? -273.15 : 0, 1e6);
    box.SetPlaces(places);
    box.SetUnitAfter(true);
    box.setValue(held);
    QCOMPARE(box.value(), held);
    QCOMPARE(box.text(), shown);
    FigureBoxType(box, typed);
    QCOMPARE(box.value(), taken);
  }

  // Return in a box left as it shows its figure keeps the value whole, not the figure
  // rounded to the places shown.
  void returnKeepsWhatItHeld() {
    FigureBoxUse(System::Inches);
    FigureBox box(QStringLiteral("mm"));
    box.setRange(0.0001, 100);
    box.SetPlaces(4);
    box.SetUnitAfter(true);
    box.setValue(0.01);
    QCOMPARE(box.text(), QString("0.000394 in"));
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.value(), 0.01);
    // A panel's box of lengths shows them as the panel writes them, and keeps them whole.
    box.SetLengthAsPanels(true);
    QCOMPARE(box.text(), QString("0.0003937 in"));
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.value(), 0.01);
    // A figure typed is taken as typed, the one shown among them.
    FigureBoxType(box, "0.0004");
    QCOMPARE(box.value(), 0.0004 * 25.4);
  }

  // A box of a length the window picked (a tolerance of 0.01 mm) shows the figure it
  // holds, not one rounded past it that reads back as another length; one typed reads at
  // its places.
  void aChosenLengthReadsAsItIsHeld() {
    FigureBoxUse(System::Inches);
    FigureBox box(QStringLiteral("mm"));
    box.setRange(0.0001, 100);
    box.SetPlaces(4);
    box.SetLengthAsPanels(true);
    box.setValue(0.01);
    QCOMPARE(box.text(), QString("0.0003937"));
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.value(), 0.01);
    FigureBoxType(box, "0.0004");
    QCOMPARE(box.value(), 0.0004 * 25.4);
    QCOMPARE(box.text(), QString("0.0004"));
    box.setValue(8.25);
    QCOMPARE(box.text(), QString("0.3248"));
  }

  // A figure typed with a unit of the box's kind is converted to the unit the box keeps,
  // in either system, for every kind of box the panels hold; one of another kind, or no
  // unit at all, is refused with a sentence and the box keeps what it held.
  void takesAUnitTypedWithTheFigure_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<System>("system");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("taken");
    QTest::addColumn<QString>("refusal");
    const QString none;
    QTest::newRow("newtons in a box of pounds-force") << "N" << System::Inches << "500 N" << 500.0 << none;
    QTest::newRow("kilonewtons") << "N" << System::Millimetres << "2.5 kN" << 2500.0 << none;
    QTest::newRow("pounds-force in a box of newtons") << "N" << System::Millimetres << "10 lbf"
                                                      << 44.482216152605 << none;
    QTest::newRow("a bare number in the unit shown") << "N" << System::Inches << "10" << 44.482216152605 << none;
    QTest::newRow("inches in a box of millimetres") << "mm" << System::Millimetres << "2 in" << 50.8 << none;
    QTest::newRow("millimetres in a box of inches") << "mm" << System::Inches << "12.5mm" << 12.5 << none;
    QTest::newRow("centimetres in metres") << "mm" << System::Metres << "4 cm" << 40.0 << none;
    QTest::newRow("the inch mark") << "mm" << System::Millimetres << "1\"" << 25.4 << none;
    QTest::newRow("psi in a box of megapascals") << "MPa" << System::Millimetres << "1000 psi"
                                                 << 6.894757293168361 << none;
    QTest::newRow("megapascals in a box of psi") << "MPa" << System::Inches << "250 MPa" << 250.0 << none;
    QTest::newRow("newtons a square millimetre") << "MPa" << System::Millimetres << "80 N/mm\u00B2" << 80.0 << none;
    QTest::newRow("fahrenheit in celsius") << "C" << System::Millimetres << "212 \u00B0F" << 100.0 << none;
    QTest::newRow("celsius in fahrenheit") << "C" << System::Inches << "20 \u00B0C" << 20.0 << none;
    QTest::newRow("kelvin") << "C" << System::Millimetres << "300 K" << 26.85 << none;
    QTest::newRow("a heat flux in watts a square inch") << "W/m2" << System::Millimetres << "1 W/in\u00B2"
                                                        << 1 / 0.00064516 << none;
    QTest::newRow("a heat flux in BTU") << "W/m2" << System::Millimetres << "10 BTU/(hr\u00B7ft\u00B2)"
                                        << 31.54590745063049 << none;
    QTest::newRow("a film coefficient in BTU, slashed") << "W/m2/K" << System::Metres << "10 Btu/h/ft\u00B2/\u00B0F"
                                                        << 56.78263341113488 << none;
    QTest::newRow("a film coefficient") << "W/m2/K" << System::Inches << "10 W/m\u00B2K" << 10.0 << none;
    QTest::newRow("a conductivity") << "W/m/K" << System::Inches << "50 W/(m\u00B7K)" << 50.0 << none;
    QTest::newRow("a conductivity in BTU") << "W/m/K" << System::Millimetres << "10 BTU/(hr\u00B7ft\u00B7\u00B0F)"
                                           << 17.30734666371391 << none;
    QTest::newRow("a conductivity in BTU, slashed") << "W/m/K" << System::Metres << "10 Btu/h/ft/\u00B0F"
                                                    << 17.30734666371391 << none;
    QTest::newRow("a bare conductivity in inches") << "W/m/K" << System::Inches << "10" << 17.30734666371391 << none;
    QTest::newRow("a density in grams") << "kg/m3" << System::Millimetres << "7.85 g/cm\u00B3" << 7850.0 << none;
    QTest::newRow("a specific heat") << "J/kg/K" << System::Inches << "0.46 kJ/kg/K" << 460.0 << none;
    QTest::newRow("a specific heat in BTU") << "J/kg/K" << System::Millimetres << "0.25 BTU/lb/\u00B0F"
                                            << 1046.7 << none;
    QTest::newRow("a bare specific heat in inches") << "J/kg/K" << System::Inches << "0.5" << 2093.4 << none;
    QTest::newRow("an expansion") << "1/K" << System::Millimetres << "0.000012 1/\u00B0C" << 12e-6 << none;
    QTest::newRow("a feed in inches a minute") << "mm/min" << System::Millimetres << "20 in/min" << 508.0 << none;
    QTest::newRow("a moment in newton-metres") << "N mm" << System::Inches << "3 N m" << 3000.0 << none;
    QTest::newRow("a duration in minutes") << "s" << System::Inches << "2 min" << 120.0 << none;
    // A box of angles (a taper, a joint's angle) reads radians and the degree sign.
    QTest::newRow("radians in a box of degrees") << "deg" << System::Inches << "0.5 rad" << 28.64788975654116
                                                 << none;
    QTest::newRow("the degree sign") << "deg" << System::Inches << "30\u00B0" << 30.0 << none;
    QTest::newRow("a bare angle in inches") << "deg" << System::Inches << "12" << 12.0 << none;
    QTest::newRow("a length in a box of angles")
        << "deg" << System::Inches << "3 mm" << 7.0 << "\"3 mm\" is a length, and this box takes an angle (\u00B0, rad)";
    QTest::newRow("a stress in a box of force")
        << "N" << System::Inches << "500 psi" << 7.0
        << "\"500 psi\" is a stress or pressure, and this box takes a force (N, kN, lbf)";
    QTest::newRow("a force in a box of length")
        << "mm" << System::Millimetres << "5 N" << 7.0
        << "\"5 N\" is a force, and this box takes a length (mm, cm, m, in, ft)";
    QTest::newRow("a word that is no unit")
        << "C" << System::Millimetres << "20 warm" << 7.0
        << "\"20 warm\": warm is not a unit this box reads, and it takes a temperature (\u00B0C, \u00B0F, K)";
    QTest::newRow("past the top in another unit")
        << "N" << System::Millimetres << "2 MN" << 7.0 << "\"2 MN\" is outside what this box takes, 0 N to 1000000 N";
  }
  void takesAUnitTypedWithTheFigure() {
    QFETCH(QString, unit);
    QFETCH(System, system);
    QFETCH(QString, typed);
    QFETCH(double, taken);
    QFETCH(QString, refusal);
    FigureBoxUse(system);
    FigureBox box(unit);
    box.setRange(unit == QLatin1String("C") ? -273.15 : 0, 1e6);
    box.SetPlaces(unit == QLatin1String("1/K") ? 9 : 2);
    box.SetUnitAfter(true);
    box.setValue(7);
    QSignalSpy refused(&box, &FigureBox::Refused);
    FigureBoxType(box, typed);
    QCOMPARE(box.value(), taken);
    QCOMPARE(box.Refusal(), refusal);
    QCOMPARE(refused.count(), refusal.isEmpty() ? 0 : 1);
    if (!refusal.isEmpty()) QCOMPARE(refused.first().first().toString(), refusal);
  }

  // A figure is held to the range only once it is whole: while it is typed, a number past
  // the range is let through for the unit after it that brings it in ("10 um" in a box
  // of at most 1 mm), and a bare figure still past it on Return is refused with a
  // sentence, the box keeping what it held.
  void judgesTheRangeOnceTheFigureIsWhole_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<System>("system");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("whileTyping");
    QTest::addColumn<double>("taken");
    QTest::addColumn<QString>("refusal");
    const QString none;
    QTest::newRow("micrometres in a tolerance of at most 1 mm")
        << "mm" << System::Millimetres << 0.001 << 1.0 << "10 um" << "10 um" << 0.01 << none;
    QTest::newRow("micrometres in a scan tolerance of at most 10 mm")
        << "mm" << System::Millimetres << 0.001 << 10.0 << "250 um" << "250 um" << 0.25 << none;
    QTest::newRow("kilopascals in a box of a few megapascals")
        << "MPa" << System::Millimetres << 0.0 << 10.0 << "500 kPa" << "500 kPa" << 0.5 << none;
    QTest::newRow("micrometres in a load face's reach of at most 100 mm")
        << "mm" << System::Millimetres << 0.001 << 100.0 << "500 um" << "500 um" << 0.5 << none;
    QTest::newRow("kelvin in a box of the cold")
        << "C" << System::Millimetres << -273.15 << -100.0 << "100 K" << "100 K" << -173.15 << none;
    QTest::newRow("micrometres in a box shown in inches")
        << "mm" << System::Inches << 0.001 << 1.0 << "10 um" << "10 um" << 0.01 << none;
    QTest::newRow("a bare figure past the top")
        << "mm" << System::Millimetres << 0.001 << 1.0 << "10" << "10 mm" << 1.0
        << "\"10\" is outside what this box takes, 0.001 mm to 1 mm";
    QTest::newRow("a bare figure under the bottom")
        << "mm" << System::Millimetres << 0.001 << 1.0 << "0" << "0 mm" << 1.0
        << "\"0\" is outside what this box takes, 0.001 mm to 1 mm";
  }
  void judgesTheRangeOnceTheFigureIsWhole() {
    QFETCH(QString, unit);
    QFETCH(System, system);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QString, typed);
    QFETCH(QString, whileTyping);
    QFETCH(double, taken);
    QFETCH(QString, refusal);
    FigureBoxUse(system);
    FigureBox* box = FigureBox::WithUnit(unit, low, high, 3);
    const std::unique_ptr<FigureBox> owned(box);
    box->setValue(high);
    QSignalSpy refused(box, &FigureBox::Refused);
    box->selectAll();
    QTest::keyClicks(box, typed);
    QCOMPARE(box->findChild<QLineEdit*>()->text(), whileTyping);
    QCOMPARE(refused.count(), 0);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->value(), taken);
    QCOMPARE(box->Refusal(), refusal);
    QCOMPARE(refused.count(), refusal.isEmpty() ? 0 : 1);
    // The box's own text of what it holds is never refused, typed or left as it is.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->value(), taken);
    QCOMPARE(box->Refusal(), QString());
  }

  // While the person types, a unit of their own takes the place of the box's, and
  // Select All takes the box's unit with the number.
  void aTypedUnitReplacesTheBoxsUnit_data() {
    QTest::addColumn<bool>("selectAllKeys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("erased");  // Backspaces after typing
    QTest::addColumn<QString>("whileTyping");
    QTest::addColumn<double>("taken");
    QTest::newRow("the number selected, a unit typed") << false << "5 MPa" << 0 << "5 MPa" << 5.0;
    QTest::newRow("Ctrl+A, a unit typed") << true << "5 MPa" << 0 << "5 MPa" << 5.0;
    QTest::newRow("Ctrl+A, a bare number") << true << "1000" << 0 << "1000 psi" << 6.894757293168361;
    QTest::newRow("the number selected, a bare number") << false << "1000" << 0 << "1000 psi" << 6.894757293168361;
    QTest::newRow("a typed unit erased again") << false << "1000 MPa" << 4 << "1000 psi" << 6.894757293168361;
  }
  void aTypedUnitReplacesTheBoxsUnit() {
    QFETCH(bool, selectAllKeys);
    QFETCH(QString, typed);
    QFETCH(int, erased);
    QFETCH(QString, whileTyping);
    QFETCH(double, taken);
    FigureBoxUse(System::Inches);
    FigureBox box(QStringLiteral("MPa"));
    box.setRange(0, 1e6);
    box.SetUnitAfter(true);
    box.setValue(7);
    QLineEdit* edit = box.findChild<QLineEdit*>();
    QVERIFY(edit);
    QVERIFY(edit->text().endsWith(QLatin1String(" psi")));
    if (selectAllKeys) {
      QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
      QCOMPARE(edit->selectedText(), edit->text());
    } else {
      box.selectAll();
    }
    QTest::keyClicks(&box, typed);
    for (int i = 0; i < erased; ++i) QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(edit->text(), whileTyping);
    QTest::keyClick(&box, Qt::Key_Return);
    QVERIFY(std::fabs(box.value() - taken) < 1e-9);
    QVERIFY2(edit->text().endsWith(QLatin1String(" psi")), qPrintable(edit->text()));
    QVERIFY2(!edit->text().contains(QLatin1String("MPa")), qPrintable(edit->text()));
  }

  // In millimetres the box rounds as a plain box of its places does.
  void millimetresKeepThePlaces() {
    FigureBox box(QStringLiteral("mm"));
    box.setRange(0.01, 1000);
    box.SetPlaces(3);
    box.setValue(2.12345);
    QCOMPARE(box.decimals(), 3);
    QCOMPARE(box.value(), 2.123);
    QCOMPARE(box.text(), QString("2.123"));
  }

  // A box that follows the figure setting in every unit writes four significant figures
  // in the engine's unit too, keeps its places, and Return leaves what it held whole.
  void figuresInTheKeptUnit() {
    FigureBoxUse(System::Millimetres);
    FigureBox box(QStringLiteral("W/m/K"));
    box.setRange(0, 10000);
    box.SetPlaces(4);
    box.SetFollowsFiguresInEveryUnit(true);
    box.setValue(45.1234);
    QCOMPARE(box.text(), QString("45.12"));
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.value(), 45.1234);
    FigureBoxType(box, "16.2");
    QCOMPARE(box.value(), 16.2);
    QCOMPARE(box.text(), QString("16.20"));
    // Places chosen for figures are the places written.
    Figures::Now().decimals = 1;
    box.FollowUnits();
    QCOMPARE(box.text(), QString("16.2"));
  }

  // The arrows move one unit of what is shown; a figure past the range is not taken.
  void stepsAndRangeInTheUnitShown() {
    FigureBoxUse(System::Inches);
    FigureBox box(QStringLiteral("mm"));
    box.setRange(0, 100);
    box.SetPlaces(2);
    box.setValue(25.4);
    box.stepBy(1);
    QCOMPARE(box.value(), 50.8);
    QCOMPARE(box.text(), QString("2.0000"));
    FigureBoxType(box, "5");
    QCOMPARE(box.value(), 50.8);
    int at = 0;
    QString minus = "-1";
    QCOMPARE(box.validate(minus, at), QValidator::Invalid);
  }

  // Each kind of thermal row's caption in each system: converted where the system has
  // its own unit; a watt is a watt in every system.
  void thermalCaptionsReadInOneSystem_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<System>("system");
    QTest::addColumn<QString>("shown");
    const QString k = "Conductivity, W/m/K";
    const QString cp = "Specific heat, J/kg/K";
    const QString rho = "Density, kg/m3";
    const QString q = "Heat Flux, W/m2";
    const QString h = "Heat Transfer Coefficient, W/m2/K";
    const QString p = "Heat Flow, W";
    QTest::newRow("conductivity, mm") << k << System::Millimetres << "Conductivity, W/m/K";
    QTest::newRow("conductivity, m") << k << System::Metres << "Conductivity, W/m/K";
    QTest::newRow("conductivity, in") << k << System::Inches << "Conductivity, BTU/(hr\u00B7ft\u00B7\u00B0F)";
    QTest::newRow("specific heat, mm") << cp << System::Millimetres << "Specific heat, J/kg/K";
    QTest::newRow("specific heat, in") << cp << System::Inches << "Specific heat, BTU/lb/\u00B0F";
    QTest::newRow("density, m") << rho << System::Metres << "Density, kg/m\u00B3";
    QTest::newRow("density, in") << rho << System::Inches << "Density, lb/in\u00B3";
    QTest::newRow("flux, in") << q << System::Inches << "Heat Flux, BTU/(hr\u00B7ft\u00B2)";
    QTest::newRow("film, in") << h << System::Inches << "Heat Transfer Coefficient, BTU/(hr\u00B7ft\u00B2\u00B7\u00B0F)";
    QTest::newRow("heat flow, in") << p << System::Inches << "Heat Flow, W";
  }
  void thermalCaptionsReadInOneSystem() {
    QFETCH(QString, caption);
    QFETCH(System, system);
    QFETCH(QString, shown);
    FigureBoxUse(system);
    const QString said = FigureBox::Caption(caption);
    FigureBoxUse(System::Millimetres);
    QCOMPARE(said, shown);
  }

  // A change of system shows every box and caption under a panel again, and a caption's
  // words that are not units stay as they are.
  void panelsFollowAChangeOfSystem() {
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* box = new FigureBox(QStringLiteral("MPa"), &panel);
    box->setRange(0, 1000000);
    box->SetPlaces(1);
    box->setValue(250);
    layout->addWidget(box);
    const QStringList captions{"Pressure, MPa", "Radius, wall, mm; MPa", "Settle (%), stop (s)", "Temperature, C",
                               "Case 1, N", "Density, kg/m3"};
    QList<QLabel*> labels;
    for (const QString& caption : captions) {
      labels << new QLabel(&panel);
      FigureBox::FollowCaption(labels.last(), caption);
    }
    QCOMPARE(box->text(), QString("250.0"));
    QCOMPARE(labels[3]->text(), QString("Temperature, \u00B0C"));
    QCOMPARE(labels[5]->text(), QString("Density, kg/\u2060m\u00B3"));
    FigureBoxUse(System::Inches);
    FigureBox::FollowUnitsUnder(&panel);
    QCOMPARE(box->text(), QString("36259"));
    QCOMPARE(box->value(), 250.0);
    QStringList shown;
    for (const QLabel* label : labels) shown << label->text();
    QCOMPARE(shown, (QStringList{"Pressure, psi", "Radius, wall, in; psi", "Settle (%), stop (s)",
                                 "Temperature, \u00B0F", "Case 1, lbf", "Density, lb/\u2060in\u00B3"}));
    FigureBoxUse(System::Millimetres);
    FigureBox::FollowUnitsUnder(&panel);
    QCOMPARE(box->text(), QString("250.0"));
    QCOMPARE(labels[0]->text(), QString("Pressure, MPa"));
  }
};

KESK_TEST(FigureBoxTest)
#include "FigureBoxTest.moc"
