#include "KeskTest.h"

#include "StudiesTestKit.h"
#include "studies/ThermalPanel.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>


namespace {

// What the control under a hand id shows, and what a number box holds, after a setting.
QString ThermalHandShown(const ThermalPanel& panel, const QString& id) {
  if (auto* box = StudiesKit::ByHand<QAbstractSpinBox>(panel, id)) return box->text();
  if (auto* chooser = StudiesKit::ByHand<QComboBox>(panel, id)) return chooser->currentText();
  if (auto* line = StudiesKit::ByHand<QLineEdit>(panel, id)) return line->text();
  return QStringLiteral("(no control %1)").arg(id);
}

QString ThermalHandHeld(const ThermalPanel& panel, const QString& id) {
  if (auto* box = StudiesKit::ByHand<QDoubleSpinBox>(panel, id))
    return QString::number(box->value(), 'g', QLocale::FloatingPointShortest);
  return QString();
}

// A panel whose part the stand-in measured as a box of 20 x 10 x 5 mm, the library read.
bool ThermalHandMeasured(ThermalPanel& panel, const QString& part) {
  if (!StudiesKit::WriteBoxPart(part)) return false;
  panel.SetSubject(part, QString());
  return QTest::qWaitFor([&panel] { return panel.Measured() && panel.LibraryAnswered(); }, 30000);
}

// The readout's lines, the clock's seconds (which the run decides) written as "N".
QString ThermalHandSaidSteady(const ThermalPanel& panel) {
  QString said = panel.WhatItSays();
  said.replace(QRegularExpression(QStringLiteral("(clock: \\w+ after )\\d+( s)")), QStringLiteral("\\1N\\2"));
  return said;
}

}  // namespace

// The thermal panel as the model's hand reads it and sets it: controls set by object
// name, the panel's state as text, the focus moved to a named row, and the steps.
class ThermalPanelHandTest : public QObject {
  Q_OBJECT

 private slots:
  // Every way a setting by name ends: each kind of control found in its row, and each
  // refusal with the control left as its refusal says.
  void setControl_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("id");     // the control read back
    QTest::addColumn<QString>("shown");  // its text afterwards
    QTest::addColumn<QString>("held");   // a number box's value afterwards
    QTest::newRow("a number in the C locale, to its decimals")
        << "ThermalExpansionRow" << "1e-5" << true << "" << "thermal.expansion" << "0.00001000" << "1e-05";
    QTest::newRow("a decimal comma is no number")
        << "ThermalDensityRow" << "7,85" << false << "ThermalDensityRow takes a number and 7,85 is not one"
        << "thermal.density" << "-" << "0";
    QTest::newRow("not a number at all")
        << "ThermalConductivity" << "nan" << false << "ThermalConductivity takes a number and nan is not one"
        << "thermal.conductivity" << "-" << "0";
    QTest::newRow("past the top, clamped")
        << "ThermalPoissonRow" << "0.6" << false
        << "ThermalPoissonRow takes 0 to 0.49 and 0.6 is outside it, so it was clamped to 0.49" << "thermal.poisson"
        << "0.490" << "0.49";
    QTest::newRow("inside the range, rounded to the decimals")
        << "ThermalSpecificHeatRow" << "12.34567" << false
        << "ThermalSpecificHeatRow takes 0 to 1e+05 and 12.34567 is outside it, so it was clamped to 12.346"
        << "thermal.specific-heat" << "12.35" << "12.346";
    QTest::newRow("below the bottom, a boundary's own box")
        << "ThermalBoundary1Temperature" << "-300" << false
        << "ThermalBoundary1Temperature takes -273.15 to 1e+05 and -300 is outside it, so it was clamped to -273.15"
        << "thermal.boundary-1.held-at" << "-273.15" << "-273.15";
    QTest::newRow("the emissivity row, met before its box of the same name")
        << "ThermalEmissivity" << "0.8" << true << "" << "thermal.emissivity" << "0.800" << "0.8";
    QTest::newRow("a box's own name reaches its text, which the box reads")
        << "ThermalDensity" << "7850" << true << "" << "thermal.density" << "7850" << "7850";
    QTest::newRow("a whole number") << "ThermalGiveUpAfter" << "120" << true << "" << "thermal.window-gives-up-at"
                                    << "120 s" << "";
    QTest::newRow("a fraction is no whole number")
        << "ThermalGiveUpAfter" << "6.5" << false << "ThermalGiveUpAfter takes a whole number and 6.5 is not one"
        << "thermal.window-gives-up-at" << "900 s" << "";
    QTest::newRow("a whole number past an int")
        << "ThermalGiveUpAfter" << "4294967296" << false
        << "ThermalGiveUpAfter takes a whole number and 4294967296 is not one" << "thermal.window-gives-up-at"
        << "900 s" << "";
    QTest::newRow("a whole number below the range, clamped")
        << "ThermalGiveUpAfter" << "5" << false << "ThermalGiveUpAfter takes 10 to 7200 and 5 is outside it"
        << "thermal.window-gives-up-at" << "10 s" << "";
    QTest::newRow("a choice by its whole text") << "ThermalFixes" << "all" << true << "" << "thermal.fixes" << "all"
                                                << "";
    QTest::newRow("a choice by its start") << "ThermalLoadKind" << "a p" << true << "" << "thermal.load-kind"
                                           << "a pressure" << "";
    QTest::newRow("an empty value is the first choice")
        << "ThermalElementOrder" << "" << true << "" << "thermal.element-order" << "1" << "";
    QTest::newRow("no choice starts so")
        << "ThermalFixes" << "All" << false << "ThermalFixes has no choice starting \"All\"; it offers normal | all"
        << "thermal.fixes" << "normal" << "";
    QTest::newRow("a chooser with nothing in it yet")
        << "ThermalBoundary1Face" << "-x" << false
        << "ThermalBoundary1Face has no choice starting \"-x\"; it offers nothing yet" << "thermal.boundary-1.on" << ""
        << "";
    QTest::newRow("a line") << "ThermalStrainedAt" << "2, 4" << true << "" << "thermal.strained-at" << "2, 4" << "";
    QTest::newRow("the name line") << "ThermalName" << "bracket" << true << "" << "thermal.named" << "bracket" << "";
    QTest::newRow("a check box is not set from outside")
        << "ThermalTransientOn" << "on" << false
        << "ThermalTransientOn is on the panel but is not a control this window can set from outside" << "" << "" << "";
    QTest::newRow("a button is not a control")
        << "ThermalMeshNow" << "1" << false
        << "ThermalMeshNow is on the panel but is not a control this window can set from outside" << "" << "" << "";
    QTest::newRow("no such name") << "ThermalDensityBox" << "1" << false
                                  << "there is no control called ThermalDensityBox on the thermal panel" << "" << ""
                                  << "";
  }
  void setControl() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, ok);
    QFETCH(QString, why);
    QFETCH(QString, id);
    QFETCH(QString, shown);
    QFETCH(QString, held);
    ThermalPanel panel;
    QString reason;
    QCOMPARE(panel.SetControl(name, value, reason), ok);
    QCOMPARE(reason, why);
    if (id.isEmpty()) return;
    QCOMPARE(ThermalHandShown(panel, id), shown);
    QCOMPARE(ThermalHandHeld(panel, id), held);
  }

  // The material chooser by name: empty before the library is asked, its
  // greyed reading item refused while it is read, then a card taken by its name.
  void theMaterialChooser() {
    ThermalPanel panel;
    auto* chooser = StudiesKit::ByHand<QComboBox>(panel, "thermal.material");
    QString reason;
    QVERIFY(!panel.SetControl("ThermalMaterialChoice", "Steel", reason));
    QCOMPARE(reason, QString("ThermalMaterialChoice has no choice starting \"Steel\"; it offers nothing yet"));
    panel.AskTheMaterialLibrary();
    QCOMPARE(chooser->currentIndex(), -1);
    QVERIFY(!panel.SetControl("ThermalMaterialChoice", "(reading", reason));
    // The reading note carries no tooltip of its own; the refusal still says why.
    QCOMPARE(reason, QString("(reading the material library...) is disabled: it is a note on the material library, "
                             "not a card a study can be given"));
    QCOMPARE(chooser->currentIndex(), -1);
    QVERIFY(!panel.ReadingCard());
    QTRY_VERIFY(panel.LibraryAnswered());
    QVERIFY2(panel.SetControl("ThermalMaterialChoice", "Steel-S235", reason), qPrintable(reason));
    QCOMPARE(chooser->currentText(), QString("Steel S235"));
    // The same connections as a person's pick: the card is read and its name written.
    QVERIFY(panel.ReadingCard());
    QCOMPARE(ThermalHandShown(panel, "thermal.material-name"), QString("Steel S235"));
    // The box reads as the chooser names the card; the study still asks for it by its own name.
    QCOMPARE(panel.PlanNow().card, QString("Steel-S235"));
    QTRY_VERIFY(!panel.ReadingCard());
    QCOMPARE(StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.conductivity")->value(), 50.0);
    QVERIFY(panel.SetControl("ThermalMaterialChoice", "", reason));
    QCOMPARE(chooser->currentText(), QString("Custom"));
  }

  // The panel as text: freshly built, then measured, set up, carried across a revision
  // and settled under the compute host's refusal, where Run Locally is offered.
  void whatItSays() {
    const QString costs =
        "cost: ThermalCostSolves  ->  1, at %1 mm elements, order 2\n"
        "      because: One mesh, solved once. No convergence check.\n"
        "cost: ThermalCostEngineCeiling  ->  600 s\n"
        "      because: 300 s meshing, then 300 s solving. Fixed limit.\n"
        "cost: ThermalCostRefusedPast  ->  -\n"
        "      because: The engine's limit on a mesh's nodes is a setting of the engine, stated here once it refuses a "
        "mesh for it.\n";
    ThermalPanel panel;
    QCOMPARE(panel.WhatItSays(),
             "part: No part: nothing with a solid behind it is open\n"
             "measured: Nothing selected\n"
             "material library: \n"
             "material chosen: \n"
             "conductivity: 0 W/m/K\n"
             "boundary 1: Temperature\n"
             "boundary 2: None\n" +
                 costs.arg(4) +
                 "cost: ThermalCostWrites  ->  No part selected\n"
                 "      because: No part selected.\n"
                 "cost: this window gives up at 900 s\n"
                 "the run button is: greyed\n"
                 "and the line under it says: Cannot solve: nothing is selected\n"
                 "and its reason box says: Cannot solve: nothing with a solid behind it is open; a study is set up on "
                 "the selection, never on a typed file name.\n"
                 "outcome: Last run  None\n"
                 "clock: \n"
                 "the engine's own lines, 0:");

    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    QVERIFY(ThermalHandMeasured(panel, part));
    QString reason;
    QVERIFY2(panel.SetControl("ThermalMaterialChoice", "Custom", reason), qPrintable(reason));
    QVERIFY2(panel.SetControl("ThermalConductivity", "45.5", reason), qPrintable(reason));
    QVERIFY2(panel.SetControl("ThermalBoundary2Kind", "Convection", reason), qPrintable(reason));
    // The part saved again with other sizes: its sides still have faces, so both
    // boundaries keep theirs and say so.
    QVERIFY(StudiesKit::WriteBoxPart(part, QStringLiteral("200 x 10 x 5")));
    panel.SetSubject(part, QString());
    QTRY_VERIFY(panel.Measured());
    QVERIFY(!panel.Carrying());
    panel.ReadRunTimeWith([] { return qint64(3000); });
    {
      KeskTest::Env how("KESK_STANDIN_STUDY_ANSWER", "compute-host");
      QVERIFY2(panel.Start(reason), qPrintable(reason));
    }
    QTRY_VERIFY(panel.OutcomeNow() != ThermalPanel::Solving);
    // The sides kept are said where the grown part has them.
    QCOMPARE(ThermalHandSaidSteady(panel),
             "part: block\n"
             "measured: 200 x 10 x 5 mm, 1 solid\n"
             "after the edit: First boundary: kept on the -x side, 1 face at x = 0 mm\n"
             "after the edit: Second boundary: kept on the +x side, 1 face at x = 200 mm\n"
             "material library: \n"
             "material chosen: Custom\n"
             "conductivity: 45.5 W/m/K\n"
             "boundary 1: Temperature\n"
             "boundary 2: Convection\n" +
                 costs.arg(2) +
                 "cost: ThermalCostWrites  ->  Results saved with the part\n"
                 "      because: Results are saved with the part.\n"
                 "cost: this window gives up at 900 s\n"
                 "the run button is: able to act\n"
                 "and the line under it says: Last solve gave no result; Solve tries again\n"
                 "and its reason box says: writes the study beside the part and solves it\n"
                 "outcome: The Compute Host solver-2 refused the study: its queue is full.\n"
                 "clock: Refused after N s\n"
                 "the engine's own lines, 1:\n"
                 "  the Compute Host solver-2 refused the study: its queue is full\n"
                 "Run Locally: offered under the server's refusal");
  }

  // The focus moved to a named row puts that row's reason on the info line and answers
  // with it; a missing name and a row not on screen are refused.
  void focusControl() {
    ThermalPanel panel;
    panel.resize(400, 900);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    QString said;
    QVERIFY2(panel.FocusControl("ThermalMeshSize", said), qPrintable(said));
    QCOMPARE(said, QString("The mesher's element size, required and never guessed"));
    QCOMPARE(panel.InfoLine(), said);
    QVERIFY(panel.findChild<QWidget*>("ThermalMeshSize")->hasFocus());

    QVERIFY(!panel.FocusControl("ThermalNothing", said));
    QCOMPARE(said, QString("there is no control called ThermalNothing on the thermal panel"));
    // The carried row stays hidden until a revision has something to say.
    QVERIFY(!panel.FocusControl("ThermalCarried", said));
    QCOMPARE(said, QString("ThermalCarried is not on screen, so the info line was not filled by it"));
    QCOMPARE(panel.InfoLine(), QString("The mesher's element size, required and never guessed"));
  }

  // The steps as the hand reads them: what is missing on a fresh panel, and what a
  // measured part with a typed material and two boundaries still needs.
  void stepsSaid() {
    ThermalPanel panel;
    QCOMPARE(panel.StepsSaid(), QStringList({"1  Part  needed  nothing with a solid behind it is open",
                                             "2  Material  needed  Not assigned",
                                             "3  Thermal Boundary Conditions  needed  Not set",
                                             "4  Thermal Loads  needed  Not set",
                                             "5  Mesh  optional  Default, 4 mm elements, order 2",
                                             "6  Solve  needed  Needs Part"}));
    QTemporaryDir folder;
    QVERIFY(ThermalHandMeasured(panel, folder.filePath("block.step")));
    QString reason;
    QVERIFY2(panel.SetControl("ThermalMaterialChoice", "Custom", reason), qPrintable(reason));
    QVERIFY2(panel.SetControl("ThermalConductivity", "45.5", reason), qPrintable(reason));
    QVERIFY2(panel.SetControl("ThermalPower", "5", reason), qPrintable(reason));
    QVERIFY2(panel.SetControl("ThermalPowerFace", "the +x", reason), qPrintable(reason));
    QCOMPARE(panel.StepsSaid(),
             QStringList({"1  Part  done  block", "2  Material  done  typed, conductivity 45.5 W/m/K",
                          "3  Thermal Boundary Conditions  done  Default: Temperature 20 \u00B0C on the -x side, 1 face at x "
                          "= 0 mm",
                          "4  Thermal Loads  done  5 W into the +x side, 1 face at x = 20 mm",
                          "5  Mesh  optional  Default, 2 mm elements, order 2", "6  Solve  ready  Ready"}));
  }
};

KESK_TEST(ThermalPanelHandTest)
#include "ThermalPanelHandTest.moc"
