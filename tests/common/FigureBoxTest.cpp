#include "KeskTest.h"
#include "common/FigureBox.h"
#include "common/Figures.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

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
    QTest::newRow("film in inches") << "W/m2/K" << 1 << System::Inches << 500.0 << "0.17921 W/in\u00B2/\u00B0F"
                                    << "0.5" << 0.5 * 1.8 / 0.00064516;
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
    QCOMPARE(labels[5]->text(), QString("Density, kg/m\u00B3"));
    FigureBoxUse(System::Inches);
    FigureBox::FollowUnitsUnder(&panel);
    QCOMPARE(box->text(), QString("36259"));
    QCOMPARE(box->value(), 250.0);
    QStringList shown;
    for (const QLabel* label : labels) shown << label->text();
    QCOMPARE(shown, (QStringList{"Pressure, psi", "Radius, wall, in; psi", "Settle (%), stop (s)",
                                 "Temperature, \u00B0F", "Case 1, lbf", "Density, lb/in\u00B3"}));
    FigureBoxUse(System::Millimetres);
    FigureBox::FollowUnitsUnder(&panel);
    QCOMPARE(box->text(), QString("250.0"));
    QCOMPARE(labels[0]->text(), QString("Pressure, MPa"));
  }
};

KESK_TEST(FigureBoxTest)
#include "FigureBoxTest.moc"
