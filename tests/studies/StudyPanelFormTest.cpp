#include "KeskTest.h"

#include "StudiesTestKit.h"
#include "common/FigureBox.h"
#include "common/Preferences.h"
#include "records/StudyPlan.h"
#include "studies/StudyPanel.h"
#include "studies/StudyStepsView.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A control's value and range as one line each: numbers with their decimals and suffix,
// a chooser's items, a check box's text and state, a line's placeholder.
void FormControlSaid(const QWidget* control, QString& value, QString& range) {
  if (const auto* box = qobject_cast<const QDoubleSpinBox*>(control)) {
    value = QString::number(box->value());
    range = QStringLiteral("%1 to %2, %3 dp%4")
                .arg(QString::number(box->minimum()), QString::number(box->maximum()), QString::number(box->decimals()),
                     box->suffix());
  } else if (const auto* whole = qobject_cast<const QSpinBox*>(control)) {
    value = QString::number(whole->value());
    range = QStringLiteral("%1 to %2%3")
                .arg(QString::number(whole->minimum()), QString::number(whole->maximum()), whole->suffix());
  } else if (const auto* chooser = qobject_cast<const QComboBox*>(control)) {
    value = chooser->currentText();
    QStringList items;
    for (int i = 0; i < chooser->count(); ++i) items.append(chooser->itemText(i));
    range = items.join(QStringLiteral(" | "));
  } else if (const auto* check = qobject_cast<const QCheckBox*>(control)) {
    value = check->text() + (check->isChecked() ? QStringLiteral(" on") : QStringLiteral(" off"));
  } else if (const auto* line = qobject_cast<const QLineEdit*>(control)) {
    value = line->text();
    range = line->placeholderText();
  }
}

// The row a control sits in: its nearest ancestor named "Study...".
QString FormRowOf(const QWidget* control) {
  for (const QWidget* up = control->parentWidget(); up; up = up->parentWidget())
    if (up->objectName().startsWith(QLatin1String("Study"))) return up->objectName();
  return QString();
}

}  // namespace

// The stress panel as a widget: every control of its form with its hand id, row,
// default and range, the setup area over the bottom bar, More Settings, the focus of a
// row, and the library asked when the panel is first shown.
class StudyPanelFormTest : public QObject {
  Q_OBJECT

 private slots:
  void everyControlHoldsItsDefault_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("range");
    const auto add = [](const char* id, const char* row, const char* value, const char* range) {
      QTest::newRow(id) << id << row << value << range;
    };
    add("study.material-name", "StudyMaterialName", "", "optional");
    add("study.youngs", "StudyYoungs", "210000", "1 to 1e+07, 1 dp");
    add("study.poisson", "StudyPoisson", "0.3", "0 to 0.49, 3 dp");
    add("study.yield", "StudyYield", "250", "0 to 1e+06, 1 dp");
    add("study.density", "StudyDensity", "0", "0 to 30000, 2 dp");
    add("study.held-within", "StudyRestraintTolerance", "0.01", "0.0001 to 100, 4 dp");
    add("study.holds", "StudyRestraintHolds", "x, y, z", "x, y, z | x, y | y, z | x, z | x | y | z | radial, axial");
    add("study.pushed-within", "StudyLoadTolerance", "0.01", "0.0001 to 100, 4 dp");
    add("study.load-kind", "StudyLoadKind", "a force", "a force | a pressure | a force and moment through a coupling");
    add("study.pressure", "StudyPressureRow", "1", "0 to 1e+06, 4 dp");
    add("study.coupling-at-y", "StudyCouplingRef", "0", "-1e+06 to 1e+06, 3 dp mm");
    add("study.moment-z", "StudyMoment", "0", "-1e+13 to 1e+13, 1 dp N mm");
    add("study.load-cases", "StudyCaseCount", "1", "1 to 3");
    add("study.case-1.name", "StudyCase1", "lifting", "");
    add("study.case-1.fx", "StudyCase1", "0", "-1e+08 to 1e+08, 1 dp N");
    add("study.case-1.fz", "StudyCase1", "-200", "-1e+08 to 1e+08, 1 dp N");
    add("study.case-2.name", "StudyCase2", "braking", "");
    add("study.case-3.name", "StudyCase3", "cornering", "");
    add("study.case-3.fz", "StudyCase3", "0", "-1e+08 to 1e+08, 1 dp N");
    add("study.element-size", "StudyMeshSize", "4", "0.01 to 1000, 3 dp");
    add("study.element-order", "StudyElementOrder", "2", "1 | 2");
    add("study.buckling-modes", "StudyBucklingModes", "0", "0 to 10");
    add("study.natural-frequencies", "StudyNaturalModes", "0", "0 to 20");
    add("study.harmonic", "StudyHarmonicOn", "Frequency Sweep off", "");
    add("study.harmonic-from", "StudyHarmonicRange", "100", "0.001 to 1e+09, 3 dp");
    add("study.harmonic-to", "StudyHarmonicRange", "2000", "0.001 to 1e+09, 3 dp");
    add("study.harmonic-step", "StudyHarmonicRange", "100", "0.001 to 1e+09, 3 dp");
    add("study.damping", "StudyDampingRow", "0.02", "0.0001 to 1, 4 dp");
    add("study.harmonic-fz", "StudyHarmonicForce", "-10", "-1e+08 to 1e+08, 1 dp N");
    add("study.gravity", "StudyGravityRow", "0", "0 to 10000, 3 dp");
    add("study.gravity-direction", "StudyGravityDir", "-z", "-z | +z | -y | +y | -x | +x");
    add("study.fatigue", "StudyFatigueOn", "Goodman and Gerber off", "");
    add("study.fatigue-loading", "StudyFatigueLoading", "fully-reversed", "fully-reversed | zero-to-max | ratio");
    add("study.stress-ratio", "StudyStressRatioRow", "0", "-10 to 0.99, 3 dp");
    add("study.cycles", "StudyCyclesRow", "1e+06", "1 to 1e+12, 0 dp");
    add("study.ultimate", "StudyUltimateRow", "400", "0 to 1e+06, 1 dp");
    add("study.endurance-limit", "StudyEnduranceRow", "200", "0 to 1e+06, 1 dp");
    add("study.sn-pair", "StudySnOn", "Basquin fit off", "");
    add("study.sn-cycles-1", "StudySn", "1000", "1 to 1e+12, 0 dp");
    add("study.sn-stress-1", "StudySn", "360", "1 to 1e+06, 0 dp");
    add("study.sn-cycles-2", "StudySn", "1e+06", "1 to 1e+12, 0 dp");
    add("study.sn-stress-2", "StudySn", "200", "1 to 1e+06, 0 dp");
    add("study.plastic", "StudyPlasticOn", "Hardening Curve off", "");
    add("study.hardening-curve", "StudyCurve", "", "stress strain; stress strain");
    add("study.large-displacement", "StudyNlgeom", "Large Displacement off", "");
    add("study.most-increments", "StudyMostIncrementsRow", "0", "0 to 1000");
    add("study.vessel", "StudyVesselOn", "Thin-Wall Vessel off", "");
    add("study.vessel-inside-radius", "StudyVesselGeometry", "10", "0 to 100000, 3 dp");
    add("study.vessel-wall", "StudyVesselGeometry", "1", "0 to 100000, 3 dp");
    add("study.vessel-pressure", "StudyVesselGeometry", "1", "0 to 1e+06, 4 dp");
    add("study.vessel-ends", "StudyVesselEnds", "closed", "closed | open");
    add("study.convergence", "StudyConvergeOn", "Mesh Convergence off", "");
    add("study.meshes", "StudySeries", "3", "2 to 6");
    add("study.finer-by", "StudySeries", "1.5", "1.1 to 3, 2 dp");
    add("study.settled-at", "StudySettled", "1", "0.01 to 50, 2 dp");
    add("study.stops-at", "StudySettled", "900", "10 to 7200");
    add("study.named", "StudyName", "study", "");
    add("study.window-gives-up-at", "StudyGiveUpAfter", "900", "10 to 7200 s");
  }
  void everyControlHoldsItsDefault() {
    QFETCH(QString, id);
    QFETCH(QString, row);
    QFETCH(QString, value);
    QFETCH(QString, range);
    StudyPanel panel;
    const QWidget* control = StudiesKit::ByHand<QWidget>(panel, id);
    QVERIFY2(control, qPrintable(id));
    QCOMPARE(FormRowOf(control), row);
    QString shownValue;
    QString shownRange;
    FormControlSaid(control, shownValue, shownRange);
    QCOMPARE(shownValue, value);
    QCOMPARE(shownRange, range);
    // A number box or a chooser takes the focus by a click or Tab, never by a wheel
    // scrolling the form.
    if (qobject_cast<const QAbstractSpinBox*>(control) || qobject_cast<const QComboBox*>(control))
      QCOMPARE(control->focusPolicy(), Qt::StrongFocus);
  }

  // A person who works in inches reads and types the form's figures in inches,
  // pounds-force and psi, captions and boxes alike, from the moment the system changes;
  // the study keeps them in the engine's units, whole.
  void figuresAreTypedInThePersonsUnits() {
    StudyPanel panel;
    QString reason;
    const auto caption = [&panel](const char* row) {
      const QWidget* holder = panel.findChild<QWidget*>(row);
      const QLabel* label = holder ? holder->findChild<QLabel*>() : nullptr;
      return label ? label->text() : QString();
    };
    const auto type = [&panel](const char* id, const QString& text) {
      auto* box = StudiesKit::ByHand<QDoubleSpinBox>(panel, id);
      box->selectAll();
      QTest::keyClicks(box, text);
      QTest::keyClick(box, Qt::Key_Return);
      return box;
    };
    auto* fz = StudiesKit::ByHand<QDoubleSpinBox>(panel, "study.case-1.fz");
    QCOMPARE(caption("StudyCase1"), QString("Case 1, N"));
    QCOMPARE(fz->text(), QString("-200.0 N"));
    QVERIFY(Preferences::The()->SetUnitSystem("in", reason));
    const QStringList captions{caption("StudyCase1"), caption("StudyMeshSize"), caption("StudyPressureRow"),
                               caption("StudyDensity"), caption("StudyVesselGeometry"), caption("StudyLoadTolerance")};
    const QString force = fz->text();
    const QString size = StudiesKit::ByHand<QDoubleSpinBox>(panel, "study.element-size")->text();
    StudiesKit::ByHand<QCheckBox>(panel, "study.plastic")->setChecked(true);
    type("study.case-1.fz", "-45");
    type("study.element-size", "0.25");
    QVERIFY(panel.SetControl("StudyLoadKind", "a pressure", reason));
    type("study.pressure", "100");
    StudiesKit::ByHand<QLineEdit>(panel, "study.hardening-curve")->setText("36000 0; 40000 0.02");
    const StudyPlan plan = panel.PlanNow();
    QVERIFY(Preferences::The()->SetUnitSystem("mm", reason));
    QCOMPARE(captions, (QStringList{"Case 1, lbf", "Element size, in", "Pressure, psi", "Density, lb/\u2060in\u00B3",
                                    "Radius, wall, in; psi", "Load face tolerance, in"}));
    QCOMPARE(force, QString("-44.96 lbf"));
    QCOMPARE(size, QString("0.1575"));
    QVERIFY(plan.loadCases.first().forceN[2] == -45 * 4.4482216152605);
    QCOMPARE(plan.meshSizeMm, 6.35);
    QVERIFY(plan.pressureMPa == 100 * 6894.757293168361 / 1000000);
    QCOMPARE(plan.curve.size(), 2);
    QVERIFY(plan.curve[1][0] == 40000 * 6894.757293168361 / 1000000);
    QCOMPARE(plan.curve[1][1], 0.02);
    // Back in millimetres the boxes show what they hold in newtons and millimetres.
    QCOMPARE(caption("StudyCase1"), QString("Case 1, N"));
    QCOMPARE(fz->text(), QString("-200.2 N"));
  }

  // A plain box of a ratio or a count takes a bare number and refuses any unit with a
  // sentence; the gravity and the settling percentage take their own word too. A refused
  // figure leaves the box as it was.
  void plainBoxesReadTheirUnit_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("read");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("ratio bare") << "study.poisson" << "0.25" << 0.25 << "";
    QTest::newRow("ratio with a length")
        << "study.poisson" << "0.25 mm" << 0.3 << "\"0.25 mm\" is in mm, and this box takes a plain number";
    QTest::newRow("count with a force")
        << "study.cycles" << "2000 N" << 1000000.0 << "\"2000 N\" is in N, and this box takes a plain number";
    QTest::newRow("ratio with a unit of no kind")
        << "study.stress-ratio" << "0.5 zz" << 0.0 << "\"0.5 zz\" is in zz, and this box takes a plain number";
    QTest::newRow("gravity in its unit") << "study.gravity" << "9.81 m/s2" << 9.81 << "";
    QTest::newRow("gravity as a length")
        << "study.gravity" << "3 mm" << 0.0 << "\"3 mm\" is in mm, and this box takes m/s2";
    QTest::newRow("percent named") << "study.settled-at" << "2 %" << 2.0 << "";
    QTest::newRow("percent as a time")
        << "study.settled-at" << "2 s" << 1.0 << "\"2 s\" is in s, and this box takes %";
  }
  void plainBoxesReadTheirUnit() {
    QFETCH(QString, id);
    QFETCH(QString, typed);
    QFETCH(double, read);
    QFETCH(QString, refusal);
    StudyPanel panel;
    auto* box = StudiesKit::ByHand<QDoubleSpinBox>(panel, id);
    QVERIFY2(box, qPrintable(id));
    // The analysis chosen greys the rows of the others; each is typed into as its own
    // analysis has it.
    for (QWidget* up = box; up && up != &panel; up = up->parentWidget()) up->setEnabled(true);
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->value(), read);
    auto* figure = qobject_cast<FigureBox*>(box);
    QVERIFY(figure);
    QCOMPARE(figure->Refusal(), refusal);
  }

  // The steps tree's root row names the study as the person named it; with no part in
  // hand, the form's blank file name is no name to show.
  void theStepsTreeNamesTheStudy() {
    StudyPanel panel;
    auto* named = StudiesKit::ByHand<QLineEdit>(panel, "study.named");
    QVERIFY(named);
    QTRY_COMPARE(panel.StepsView()->Tree()->topLevelItem(0)->text(0), QString("Study1 (Static Stress)"));
    named->setText("bracket-load-2");
    QCOMPARE(panel.StepsView()->Tree()->topLevelItem(0)->text(0), QString("bracket-load-2 (Static Stress)"));
  }

  void theFrameAndMoreSettings() {
    StudyPanel panel;
    panel.resize(360, 900);
    panel.show();
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    // At least what a dock gives it, and as much as its widest row asks.
    QVERIFY(panel.minimumWidth() >= 272);
    QCOMPARE(KeskTest::HandIdOf(&panel), QString("study"));
    // From the top: the setup area, the form (hidden), the bottom bar, a stretch, the
    // info strip (hidden).
    auto* outer = qobject_cast<QVBoxLayout*>(panel.layout());
    QVERIFY(outer);
    QCOMPARE(outer->count(), 5);
    QVERIFY(outer->itemAt(0)->widget()->findChild<StudyStepsView*>()->isVisible());
    QWidget* form = outer->itemAt(1)->widget();
    QVERIFY(qobject_cast<QScrollArea*>(form) && !form->isVisible());
    QVERIFY(outer->itemAt(2)->widget()->findChild<QPushButton*>()->isVisible());
    QVERIFY(outer->itemAt(3)->spacerItem());
    QVERIFY(!outer->itemAt(4)->widget()->isVisible());
    QVERIFY(!StudiesKit::ByHand<QWidget>(panel, "study.check-convergence")->isVisible());
    QVERIFY(!StudiesKit::ByHand<QWidget>(panel, "study.run-here")->isVisible());
    // The limit a solve runs under can be seen and set.
    QVERIFY(StudiesKit::ByHand<QWidget>(panel, "study.window-gives-up-at")->isVisible());

    QString answer;
    QVERIFY(!panel.FocusControl("StudyMeshSize", answer));
    QCOMPARE(answer, QString("StudyMeshSize is not on screen, so the info line was not filled by it"));
    QVERIFY(!panel.FocusControl("StudyTorque", answer));
    QCOMPARE(answer, QString("there is no control called StudyTorque on the study panel"));

    auto* more = StudiesKit::ByHand<QPushButton>(panel, "study.more-settings");
    QCOMPARE(more->text(), QString("More Settings"));
    more->click();
    QCOMPARE(more->text(), QString("Fewer Settings"));
    // Its rows show under the setup's, in the one area that scrolls.
    auto* meshSize = StudiesKit::ByHand<QWidget>(panel, "study.material-name");
    QVERIFY(meshSize && meshSize->isVisible() && outer->itemAt(0)->widget()->isAncestorOf(meshSize));
    QVERIFY(!form->isVisible());
    QCOMPARE(outer->stretch(2), 0);
    // At its least width a card's whole name fits its chooser, and no caption takes
    // more than two lines.
    panel.resize(panel.minimumWidth(), 900);
    auto* chooser = StudiesKit::ByHand<QComboBox>(panel, "study.material");
    QTRY_COMPARE(panel.width(), panel.minimumWidth());
    QTRY_VERIFY2(chooser->width() >= chooser->fontMetrics().horizontalAdvance("Aluminium-6061-T6") + 24,
                 qPrintable(QString::number(chooser->width())));
    auto* youngs = StudiesKit::ByHand<QWidget>(panel, "study.youngs");
    QVERIFY(youngs);
    for (QLabel* caption : youngs->parentWidget()->findChildren<QLabel*>())
      QVERIFY2(caption->height() <= 2 * caption->fontMetrics().lineSpacing() + 4, qPrintable(caption->text()));
    QVERIFY2(panel.FocusControl("StudyMeshSize", answer), qPrintable(answer));
    QCOMPARE(answer, QString("The mesher's element size, required and never guessed; elements go as its cube"));
    QCOMPARE(panel.InfoLine(), answer);
    more->click();
    QCOMPARE(more->text(), QString("More Settings"));
    QVERIFY(!form->isVisible() && !meshSize->isVisible());
    QCOMPARE(outer->stretch(2), 1);
  }

  // At the panel's least width, with every setting shown, each number box is as wide as
  // its figure and suffix: the sweep's 2000 Hz read "2000.0(" in a box cut at 80 pixels.
  void everyNumberReadsWhole_data() {
    QTest::addColumn<QString>("units");
    QTest::newRow("millimetres") << "mm";
    QTest::newRow("inches") << "in";
  }
  void everyNumberReadsWhole() {
    QFETCH(QString, units);
    QString why;
    QVERIFY2(Preferences::The()->SetUnitSystem(units, why), qPrintable(why));
    StudyPanel panel;
    panel.ShowMoreSettings(true);
    panel.resize(panel.minimumWidth(), 900);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTRY_COMPARE(panel.width(), panel.minimumWidth());
    const auto cut = [&panel] {
      QStringList cut;
      for (QAbstractSpinBox* box : panel.findChildren<QAbstractSpinBox*>()) {
        auto* line = box->findChild<QLineEdit*>();
        if (!box->isVisibleTo(&panel) || !line) continue;
        // The line keeps two pixels each side of its text.
        if (line->fontMetrics().horizontalAdvance(box->text()) > line->contentsRect().width() - 4)
          cut << QString("%1 \"%2\" in %3 px").arg(KeskTest::HandIdOf(box), box->text()).arg(line->contentsRect().width());
      }
      return cut.join(" | ");
    };
    QTRY_COMPARE(cut(), QString());
    QVERIFY(Preferences::The()->SetUnitSystem("mm", why));
  }

  // Case rows, the coupling point, the moment, the sweep force and the rows of several
  // boxes side by side carry their label above the controls; every other row beside them.
  void labelsAboveOrBeside_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("above");
    for (const char* row : {"StudyCase1", "StudyCase3", "StudyCouplingRef", "StudyMoment", "StudyHarmonicForce",
                            "StudyHarmonicRange", "StudySn", "StudyVesselGeometry"})
      QTest::newRow(row) << row << true;
    for (const char* row : {"StudyCaseCount", "StudyMeshSize", "StudyGiveUpAfter"}) QTest::newRow(row) << row << false;
  }
  void labelsAboveOrBeside() {
    QFETCH(QString, row);
    QFETCH(bool, above);
    StudyPanel panel;
    auto* layout = qobject_cast<QBoxLayout*>(panel.findChild<QWidget*>(row)->layout());
    QVERIFY(layout);
    QCOMPARE(layout->direction(), above ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  }

  void theTimeLimitFollowsTheEnginesPreference() {
    StudyPanel panel;
    auto* limit = StudiesKit::ByHand<QSpinBox>(panel, "study.window-gives-up-at");
    QCOMPARE(limit->value(), 900);
    Preferences::The()->SetSolverTimeLimitSeconds(300);
    QCOMPARE(limit->value(), 300);
    limit->setValue(450);
    emit Preferences::The()->Changed("units");
    QCOMPARE(limit->value(), 450);
    // Against the engine's 600 s one mesh takes, the window's clock is the shorter.
    QCOMPARE(panel.findChild<QWidget*>("StudyGiveUpAfter")->toolTip(),
             QString("shorter than the engine's 600 s, so a study that needs longer is stopped here and comes back with "
                     "nothing"));
    Preferences::The()->SetSolverTimeLimitSeconds(900);
    QCOMPARE(panel.findChild<QWidget*>("StudyGiveUpAfter")->toolTip(),
             QString("900 s here against the engine's 600 s, so nothing this window does cuts a study short"));
  }

  // The first show asks the library; a show while it is asked asks nothing; a show after
  // it was read lists it again; a refused library is asked again on the next show, and by
  // Ask Again beside its sentence.
  void theLibraryIsAskedWhenShown() {
    const KeskTest::Env log("KESK_STANDIN_RUN_LOG", "runs.jsonl");
    const QStringList list{"materials", "list"};
    StudyPanel panel;
    QVERIFY(!panel.LibraryAsked());
    panel.show();
    QVERIFY(panel.LibraryAsked());
    panel.hide();
    panel.show();
    QTRY_VERIFY(panel.LibraryAnswered());
    QTRY_COMPARE(StudiesKit::RunsOf(list), 1);
    panel.hide();
    panel.show();
    QTRY_COMPARE(StudiesKit::RunsOf(list), 2);

    StudyPanel refused;
    auto* line = refused.findChild<QLabel*>("StudyMaterialLine");
    auto* again = StudiesKit::ByHand<QPushButton>(refused, "study.material-ask-again");
    QWidget* status = refused.findChild<QWidget*>("StudyMaterialStatus");
    QVERIFY(line && again && status);
    // Shown as the form shows it: the sentence and the button beside it, or neither.
    const auto shown = [line, again, status] {
      return QString("%1 %2").arg(status->isHidden() || line->isHidden() ? "-" : line->text(),
                                  status->isHidden() || again->isHidden() ? "-" : again->text());
    };
    {
      const KeskTest::Env refuse("KESK_STANDIN_MATERIALS_LIST_FAIL", "the shelf is locked");
      refused.show();
      QTRY_VERIFY(refused.LibraryAnswered());
      QCOMPARE(refused.LibraryRefusal(), QString("the shelf is locked"));
      QCOMPARE(shown(), QString("Materials not read: the shelf is locked Ask Again"));
      refused.hide();
      refused.show();
      // Asked again at once: unanswered until the engine says.
      QVERIFY(!refused.LibraryAnswered());
      QCOMPARE(shown(), QString("Reading materials... -"));
      QTRY_VERIFY(refused.LibraryAnswered());
      QCOMPARE(shown(), QString("Materials not read: the shelf is locked Ask Again"));
    }
    // The shelf can be read now: Ask Again reads it.
    again->click();
    QVERIFY(!refused.LibraryAnswered());
    QTRY_VERIFY(refused.LibraryAnswered());
    QCOMPARE(refused.LibraryRefusal(), QString());
    QCOMPARE(shown(), QString("- -"));
    QVERIFY(refused.UsableMaterials().contains("Steel-S235"));
  }

  void timingAsksTheLibraryAtOnce_data() {
    QTest::addColumn<QByteArray>("timing");
    QTest::addColumn<bool>("asked");
    QTest::newRow("baseline") << QByteArray("baseline") << true;
    QTest::newRow("another case") << QByteArray("Baseline") << false;
    QTest::newRow("another value") << QByteArray("1") << false;
  }
  void timingAsksTheLibraryAtOnce() {
    QFETCH(QByteArray, timing);
    QFETCH(bool, asked);
    const KeskTest::Env env("KESK_TIMING", timing);
    StudyPanel panel;
    QCOMPARE(panel.LibraryAsked(), asked);
  }
};

KESK_TEST(StudyPanelFormTest)
#include "StudyPanelFormTest.moc"
