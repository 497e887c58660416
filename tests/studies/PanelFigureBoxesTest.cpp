/*
 * Types figures with units into the boxes of five different panels and checks what each box keeps.
 * Each data row names a panel, a box in it, the text typed, the value expected and the refusal, if
 * there is one. The test builds the panel, switches the shared preferences to inches, finds the
 * box by its id and types as a person would. The value, the box's own refusal, its signal and the
 * sentence passed to the panel's window must then all agree. The unit setting outlives a panel, so
 * it is put back to millimetres after every row.
 */
#include "KeskTest.h"

#include "StudiesTestKit.h"
#include "cam/CamWorkspace.h"
#include "common/FigureBox.h"
#include "common/Preferences.h"
#include "forms/ExtrudeDialog.h"
#include "sketch/SketchPanel.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The caller owns the panel, and the boxes found in it live only as long as it does. A name that
// matches no panel gives null, which the test checks before going on.
std::unique_ptr<QWidget> PanelFigureBoxesMade(const QString& where) {
  if (where == QLatin1String("stress")) return std::make_unique<StudyPanel>();
  if (where == QLatin1String("thermal")) return std::make_unique<ThermalPanel>();
  if (where == QLatin1String("extrude")) return std::make_unique<ExtrudeDialog>(nullptr, ExtrudeOpening{});
  if (where == QLatin1String("mill")) return std::make_unique<CamWorkspace>();
  if (where == QLatin1String("sketch")) return std::make_unique<SketchPanel>(nullptr);
  return nullptr;
}

}  // namespace

// The figure boxes of every panel that takes figures, as a person who works in inches
// uses them: a figure typed with a unit of the box's kind is kept as that figure in the
// engine's unit, and one of another kind is refused with a sentence.
class PanelFigureBoxesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this after each data row, also when the row failed, so inches never carry over
  // into the next one.
  void cleanup() {
    QString reason;
    Preferences::The()->SetUnitSystem("mm", reason);
  }

  // For an accepted figure, "taken" is the typed figure converted to the box's own unit. For a
  // refused one it is the value the freshly made panel already held, such as 10 for the
  // extrusion's distance, since a refusal must not change the box.
  void eachKindOfBoxTakesATypedUnit_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("taken");
    QTest::addColumn<QString>("refusal");
    const QString none;
    QTest::newRow("a load") << "stress" << "study.case-1.fz" << "-500 N" << -500.0 << none;
    QTest::newRow("a load in kilonewtons") << "stress" << "study.case-1.fz" << "-2 kN" << -2000.0 << none;
    QTest::newRow("a support's reach") << "stress" << "study.held-within" << "0.5 mm" << 0.5 << none;
    QTest::newRow("a material's stiffness") << "stress" << "study.youngs" << "200 GPa" << 200000.0 << none;
    // 36 ksi x 6.894757 is about 248.2 MPa. Written as a product, the expected value keeps the
    // full precision of the factor.
    QTest::newRow("a material's yield") << "stress" << "study.yield" << "36 ksi" << 36 * 6.894757293168361 << none;
    QTest::newRow("a heat flux") << "thermal" << "thermal.flux" << "2 kW/m\u00B2" << 2000.0 << none;
    QTest::newRow("a boundary's temperature") << "thermal" << "thermal.boundary-1.held-at" << "100 \u00B0C" << 100.0
                                              << none;
    QTest::newRow("a conductivity") << "thermal" << "thermal.conductivity" << "50 W/mK" << 50.0 << none;
    QTest::newRow("a heat flow") << "thermal" << "thermal.power" << "1.5 kW" << 1500.0 << none;
    QTest::newRow("an extrusion") << "extrude" << "extrude.distance" << "12 mm" << 12.0 << none;
    QTest::newRow("a mill's margin") << "mill" << "cam.job.margin" << "3 mm" << 3.0 << none;
    QTest::newRow("a mill's feed") << "mill" << "cam.job.rapid" << "2500 mm/min" << 2500.0 << none;
    QTest::newRow("a sketch dimension") << "sketch" << "sketch-panel.value" << "25 mm" << 25.0 << none;
    // The load stays at the -200 it opened with. The sentence quotes the typed text, names the
    // kind it was taken for, and lists the units this box accepts.
    QTest::newRow("a stress for a load")
        << "stress" << "study.case-1.fz" << "500 psi" << -200.0
        << "\"500 psi\" is a stress or pressure, and this box takes a force (N, kN, lbf)";
    QTest::newRow("a stress for a force value")
        << "stress" << "study.force-value" << "5 MPa" << 0.0
        << "\"5 MPa\" is a stress or pressure, and this box takes a force (N, kN, lbf)";
    QTest::newRow("a length for a pressure")
        << "stress" << "study.pressure-value" << "2 in" << 0.0
        << "\"2 in\" is a length, and this box takes a stress or pressure (MPa, kPa, Pa, GPa, psi, ksi, bar)";
    // The stiffness keeps its opening 210000, which is 210 GPa in the box's MPa.
    QTest::newRow("a temperature for a stiffness")
        << "stress" << "study.youngs" << "20 \u00B0C" << 210000.0
        << "\"20 \u00B0C\" is a temperature, and this box takes a stress or pressure (MPa, kPa, Pa, GPa, psi, ksi, bar)";
    QTest::newRow("a force for a heat flux")
        << "thermal" << "thermal.flux" << "3 lbf" << 0.0
        << "\"3 lbf\" is a force, and this box takes a heat flux (W/m\u00B2, W/mm\u00B2, BTU/(hr\u00B7ft\u00B2))";
    QTest::newRow("a mass for an extrusion")
        << "extrude" << "extrude.distance" << "2 kg" << 10.0
        << "\"2 kg\" is a mass, and this box takes a length (mm, cm, m, in, ft)";
    QTest::newRow("a time for a mill's feed")
        << "mill" << "cam.job.rapid" << "4 s" << 3000.0
        << "\"4 s\" is a time, and this box takes a speed (mm/min, mm/s, in/min, m/min)";
    QTest::newRow("a force for a temperature")
        << "thermal" << "thermal.boundary-1.held-at" << "5 N" << 20.0
        << "\"5 N\" is a force, and this box takes a temperature (\u00B0C, \u00B0F, K)";
  }
  // The unit typed must win over the unit set: with inches chosen, "12 mm" still has to give 12
  // and not 12 x 25.4.
  void eachKindOfBoxTakesATypedUnit() {
    QFETCH(QString, where);
    QFETCH(QString, id);
    QFETCH(QString, typed);
    QFETCH(double, taken);
    QFETCH(QString, refusal);
    const std::unique_ptr<QWidget> panel = PanelFigureBoxesMade(where);
    QVERIFY(panel);
    QString reason;
    QVERIFY(Preferences::The()->SetUnitSystem("in", reason));
    auto* box = StudiesKit::ByHand<FigureBox>(*panel, id);
    // Names the id in the failure message, as a mistyped id in a row would otherwise show only as
    // a null box.
    QVERIFY2(box, qPrintable(id));
    QVERIFY(box->isEnabled());
    // Attached before anything is typed, so that the refusal made on Return is counted.
    QSignalSpy refused(box, &FigureBox::Refused);
    // What the panel's window is told: the one sentence, which stays after the tip goes.
    QStringList said;
    FigureBox::SayRefusalsUnder(panel.get(), [&said](const QString& why) { said << why; });
    // Selects the figure already there so that the first key replaces it; otherwise the typed text
    // would be mixed into it.
    box->selectAll();
    QTest::keyClicks(box, typed);
    // Return commits the text, and the value is read only after that.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->value(), taken);
    QCOMPARE(box->Refusal(), refusal);
    // A refusal is announced once, not once per key, and an accepted figure announces nothing.
    QCOMPARE(refused.count(), refusal.isEmpty() ? 0 : 1);
    QCOMPARE(said, refusal.isEmpty() ? QStringList() : QStringList{refusal});
  }
};

KESK_TEST(PanelFigureBoxesTest)
#include "PanelFigureBoxesTest.moc"
