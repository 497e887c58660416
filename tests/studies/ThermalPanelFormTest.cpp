#include "KeskTest.h"
#include "UnitsBack.h"

#include "StudiesTestKit.h"
#include "common/ElidedCombo.h"
#include "common/Figures.h"
#include "common/MaterialsRecord.h"
#include "common/Preferences.h"
#include "common/Samples.h"
#include "engine/Engine.h"
#include "records/ThermalPlan.h"
#include "records/ThermalRecord.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QToolTip>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include <memory>
#include <vector>

namespace {

QWidget* ThermalRowOf(const ThermalPanel& panel, const QString& name) { return panel.findChild<QWidget*>(name); }

// A panel whose part the stand-in measured as a box of 20 x 10 x 5 mm.
bool ThermalMeasured(ThermalPanel& panel, const QString& part) {
  if (!StudiesKit::WriteBoxPart(part)) return false;
  panel.SetSubject(part, QString());
  return QTest::qWaitFor([&panel] { return panel.Measured() && panel.LibraryAnswered(); }, 30000);
}

QString ThermalCannot(const ThermalPanel& panel) {
  return StudiesKit::ByHand<QLabel>(panel, "thermal.cannot")->text();
}

// The controls of the form that stand whole in its view, each with where its top stands.
QMap<QString, int> ThermalFormInView(const QScrollArea& form) {
  // Where a person sees it: in the area's view and in the window's, whatever scrolls.
  QMap<QString, int> shown;
  const QWidget* view = form.viewport();
  const QWidget* window = view->window();
  const QScrollArea* dock = qobject_cast<const QScrollArea*>(window);
  const QWidget* seen = dock ? dock->viewport() : window;
  for (const QWidget* control : form.widget()->findChildren<QWidget*>()) {
    const QString id = control->property("handId").toString();
    if (id.isEmpty() || !control->isVisible()) continue;
    const int top = control->mapTo(view, QPoint(0, 0)).y();
    const int onScreen = control->mapTo(seen, QPoint(0, 0)).y();
    if (top >= 0 && top + control->height() <= view->height() && onScreen >= 0 &&
        onScreen + control->height() <= seen->height())
      shown.insert(id, onScreen);
  }
  return shown;
}

QString ThermalFormMoved(const QMap<QString, int>& before, const QMap<QString, int>& now) {
  QStringList moved;
  for (auto it = before.cbegin(); it != before.cend(); ++it)
    if (now.value(it.key(), -1) != it.value())
      moved << QStringLiteral("%1 from %2 to %3").arg(it.key()).arg(it.value()).arg(now.value(it.key(), -1));
  return moved.join(QStringLiteral(", "));
}

// A panel in a scrolled dock as the window gives it: as wide as the dock, scrolled
// up and down only.
ThermalPanel* PanelInDock(QScrollArea& dock) {
  dock.setWidgetResizable(true);
  dock.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* panel = new ThermalPanel(dock.viewport());
  dock.setWidget(panel);
  return panel;
}

}  // namespace

// The thermal panel's form, what its edits set going, and whether its study can run.
class ThermalPanelFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Every number box of the form: its row, hand id, range, decimals, first value and,
  // where the row gives one of its own, the row's reason.
  void theNumberBoxes_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("id");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("reason");
    QTest::newRow("conductivity") << "ThermalConductivity" << "thermal.conductivity" << 0.0 << 10000.0 << 4 << 0.0
                                  << "the engine takes 0.0001 to 10000 W/m/K and zero here means no number has been "
                                     "given yet";
    QTest::newRow("density") << "ThermalDensityRow" << "thermal.density" << 0.0 << 30000.0 << 3 << 0.0 << "";
    QTest::newRow("specific heat") << "ThermalSpecificHeatRow" << "thermal.specific-heat" << 0.0 << 100000.0 << 3
                                   << 0.0 << "";
    QTest::newRow("young's modulus") << "ThermalYoungsRow" << "thermal.youngs" << 0.0 << 10000000.0 << 1 << 0.0 << "";
    QTest::newRow("poisson") << "ThermalPoissonRow" << "thermal.poisson" << 0.0 << 0.49 << 3 << 0.0 << "";
    QTest::newRow("expansion") << "ThermalExpansionRow" << "thermal.expansion" << 0.0 << 1.0 << 9 << 0.0 << "";
    QTest::newRow("first tolerance") << "ThermalBoundary1Tolerance" << "thermal.boundary-1.held-within" << 0.0001
                                     << 100.0 << 4 << 0.01 << "how far from this face a node may be and still count";
    QTest::newRow("first temperature") << "ThermalBoundary1Temperature" << "thermal.boundary-1.held-at" << -273.15
                                       << 100000.0 << 4 << 20.0 << "the temperature this face is held at";
    QTest::newRow("first film") << "ThermalBoundary1Film" << "thermal.boundary-1.film" << 0.001 << 1000000.0 << 4
                                << 500.0 << "this boundary is Temperature, so a heat transfer coefficient is not written";
    QTest::newRow("second ambient") << "ThermalBoundary2Ambient" << "thermal.boundary-2.ambient" << -273.15
                                    << 100000.0 << 4 << 20.0
                                    << "this boundary is None, so an ambient temperature is not written";
    QTest::newRow("heat flow") << "ThermalPower" << "thermal.power" << -1e9 << 1e9 << 3 << 0.0
                               << "a total divided evenly over the nodes its plane picks; zero writes no power at all, "
                                  "and a peak sitting on a power plane is singular by construction";
    QTest::newRow("heat flux") << "ThermalFlux" << "thermal.flux" << -1e9 << 1e9 << 3 << 0.0
                               << "on the surface faces of the chosen face, positive into the part; zero writes none";
    QTest::newRow("emissivity") << "ThermalEmissivity" << "thermal.emissivity" << 0.0 << 1.0 << 3 << 0.0
                                << "typed: no card in the library carries one; zero writes no radiating face at all";
    QTest::newRow("surround") << "ThermalSurround" << "thermal.surround" << -273.15 << 100000.0 << 3 << 20.0
                              << "Not used: emissivity is zero.";
    QTest::newRow("seconds") << "ThermalSeconds" << "thermal.seconds" << 0.001 << 1000000.0 << 3 << 60.0
                             << "Not used: steady-state study.";
    QTest::newRow("step") << "ThermalStepSeconds" << "thermal.step-seconds" << 0.0001 << 1000000.0 << 4 << 1.0
                          << "Not used: steady-state study.";
    QTest::newRow("initial") << "ThermalInitialC" << "thermal.starts-at" << -273.15 << 100000.0 << 3 << 20.0
                             << "Not used: steady-state study.";
    QTest::newRow("stress free") << "ThermalStressFree" << "thermal.stress-free-at" << -273.15 << 100000.0 << 3
                                 << 20.0 << "Not used: thermal stress is off.";
    QTest::newRow("force x") << "ThermalLoadForce" << "thermal.load-fx" << -1e8 << 1e8 << 1 << 0.0
                             << "Not used: thermal stress is off.";
    QTest::newRow("pressure") << "ThermalLoadPressure" << "thermal.load-pressure" << 0.0 << 1000000.0 << 4 << 0.0
                              << "Not used: thermal stress is off.";
    QTest::newRow("element size") << "ThermalMeshSize" << "thermal.element-size" << 0.01 << 1000.0 << 3 << 4.0
                                  << "the mesher's element size, required and never guessed";
  }
  void theNumberBoxes() {
    QFETCH(QString, row);
    QFETCH(QString, id);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(QString, reason);
    ThermalPanel panel;
    auto* box = StudiesKit::ByHand<QDoubleSpinBox>(panel, id);
    QVERIFY(box);
    QWidget* holder = ThermalRowOf(panel, row);
    QVERIFY(holder);
    QVERIFY(holder->isAncestorOf(box));
    QCOMPARE(box->minimum(), low);
    QCOMPARE(box->maximum(), high);
    QCOMPARE(box->decimals(), decimals);
    QCOMPARE(box->value(), value);
    if (!reason.isEmpty()) QCOMPARE(holder->toolTip(), reason);
  }

  // A material value not given reads as absent; a given one reads as its figure, at four
  // significant figures in the units chosen, never at the box's fixed places.
  void aMaterialValueNotGivenReadsAsAbsent_data() {
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("id");
    QTest::addColumn<double>("given");
    QTest::addColumn<QString>("shown");
    QTest::newRow("conductivity") << "mm" << "thermal.conductivity" << 45.0 << "45.00";
    QTest::newRow("conductivity of copper") << "mm" << "thermal.conductivity" << 385.0 << "385.0";
    QTest::newRow("density") << "mm" << "thermal.density" << 7850.0 << "7850";
    QTest::newRow("specific heat") << "mm" << "thermal.specific-heat" << 460.0 << "460.0";
    QTest::newRow("young's modulus") << "mm" << "thermal.youngs" << 210000.0 << "210000";
    // A ratio kept to three places reads to them, never past what the box keeps.
    QTest::newRow("poisson") << "mm" << "thermal.poisson" << 0.3 << "0.300";
    QTest::newRow("expansion") << "mm" << "thermal.expansion" << 1.2e-5 << "0.00001200";
    QTest::newRow("conductivity in inches") << "in" << "thermal.conductivity" << 45.0 << "26.00";
    QTest::newRow("density in inches") << "in" << "thermal.density" << 7850.0 << "0.2836";
    QTest::newRow("expansion in inches") << "in" << "thermal.expansion" << 1.2e-5 << "0.000006667";
  }
  void aMaterialValueNotGivenReadsAsAbsent() {
    QFETCH(QString, system);
    QFETCH(QString, id);
    QFETCH(double, given);
    QFETCH(QString, shown);
    const KeskTest::UnitsBack back;
    QString reason;
    QVERIFY(Preferences::The()->SetUnitSystem(system, reason));
    ThermalPanel panel;
    auto* box = StudiesKit::ByHand<QDoubleSpinBox>(panel, id);
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("-"));
    box->setValue(given);
    QCOMPARE(box->text(), shown);
    // The text is for the person: the value keeps what was given.
    QCOMPARE(box->value(), given);
    box->setValue(0);
    QCOMPARE(box->text(), QStringLiteral("-"));
  }

  // In inches the temperatures read and take degrees Fahrenheit and the film its
  // inch unit; the study keeps degrees Celsius and W/m2/K.
  // The material's and the boundaries' captions name what a designer knows them by, in
  // the person's units.
  void captionsSayTheirFigures_data() {
    QTest::addColumn<QString>("system");
    QTest::addColumn<QStringList>("captions");
    // A unit's "/" is followed by a word joiner: the caption never breaks inside its unit.
    QTest::newRow("mm") << "mm"
                        << QStringList{"Thermal expansion, 1/\u2060K", "Selection tolerance, mm",
                                       "Selection tolerance, mm"};
    QTest::newRow("in") << "in"
                        << QStringList{"Thermal expansion, 1/\u2060\u00B0F", "Selection tolerance, in",
                                       "Selection tolerance, in"};
  }
  void captionsSayTheirFigures() {
    QFETCH(QString, system);
    QFETCH(QStringList, captions);
    ThermalPanel panel;
    QString reason;
    QVERIFY(Preferences::The()->SetUnitSystem(system, reason));
    QStringList shown;
    for (const char* row : {"ThermalExpansionRow", "ThermalBoundary1Tolerance", "ThermalBoundary2Tolerance"})
      shown << ThermalRowOf(panel, row)->findChild<QLabel*>()->text();
    QVERIFY(Preferences::The()->SetUnitSystem("mm", reason));
    QCOMPARE(shown, captions);
  }

  void figuresAreTypedInThePersonsUnits() {
    ThermalPanel panel;
    QString reason;
    QVERIFY(Preferences::The()->SetUnitSystem("in", reason));
    const QWidget* row = ThermalRowOf(panel, "ThermalBoundary1Temperature");
    const QString caption = row->findChild<QLabel*>()->text();
    const QString film = ThermalRowOf(panel, "ThermalBoundary1Film")->findChild<QLabel*>()->text();
    auto* held = StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.boundary-1.held-at");
    const QString shown = held->text();
    // A converted figure reads at four significant digits, not at the places that keep
    // the engine's precision (88.055092).
    const QString filmShown = StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.boundary-1.film")->text();
    held->selectAll();
    QTest::keyClicks(held, "212");
    QTest::keyClick(held, Qt::Key_Return);
    const ThermalPlan plan = panel.PlanNow();
    StudiesKit::ByHand<QCheckBox>(panel, "thermal.strain-it")->setChecked(true);
    StudiesKit::ByHand<QComboBox>(panel, "thermal.load-kind")->setCurrentIndex(1);
    const QString forceWhy = ThermalRowOf(panel, "ThermalLoadForce")->toolTip();
    QVERIFY(Preferences::The()->SetUnitSystem("mm", reason));
    QCOMPARE(forceWhy, QString("Total force in X, Y, Z, in lbf, over the selected nodes."));
    QCOMPARE(caption, QString("Temperature, \u00B0F"));
    QCOMPARE(film, QString("Heat Transfer Coefficient, BTU/\u2060(hr\u00B7ft\u00B2\u00B7\u00B0F)"));
    QCOMPARE(shown, QString("68.00"));
    QCOMPARE(filmShown, QString("88.06"));
    QCOMPARE(plan.boundaries[0].temperatureC, 100.0);
    QCOMPARE(row->findChild<QLabel*>()->text(), QString("Temperature, \u00B0C"));
    QCOMPARE(held->text(), QString("100.00"));
  }

  // The boundary and load boxes read their figures as a designer writes them, while the
  // study keeps each figure whole, Return on a box left as it reads included; a
  // temperature keeps two places, so absolute zero is not shown as -273.1.
  void boundaryAndLoadFiguresReadAsWritten_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a held temperature") << "thermal.boundary-1.held-at" << 20.0 << "20.00";
    QTest::newRow("absolute zero") << "thermal.boundary-2.ambient" << -273.15 << "-273.15";
    QTest::newRow("a film coefficient") << "thermal.boundary-1.film" << 500.0 << "500.0";
    QTest::newRow("no heat flow") << "thermal.power" << 0.0 << "0";
    QTest::newRow("a heat flux past four figures") << "thermal.flux" << 1234.5 << "1235";
    QTest::newRow("a surround") << "thermal.surround" << 21.125 << "21.13";
  }
  void boundaryAndLoadFiguresReadAsWritten() {
    QFETCH(QString, id);
    QFETCH(double, value);
    QFETCH(QString, shown);
    ThermalPanel panel;
    auto* box = StudiesKit::ByHand<QDoubleSpinBox>(panel, id.toUtf8().constData());
    box->setValue(value);
    QCOMPARE(box->text(), shown);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->value(), value);
  }

  // A wheel turned over a number box or a chooser scrolls the form past it and leaves
  // its value alone, until the control has the focus; a chooser made later as well.
  void theWheelOverAControl_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<double>("turned");  // the value after a turn with the focus
    QTest::newRow("number box") << "thermal.power" << -1.0;
    QTest::newRow("chooser") << "thermal.boundary-1.kind" << 1.0;
    QTest::newRow("chooser made later") << "later" << 1.0;
  }
  void theWheelOverAControl() {
    QFETCH(QString, id);
    QFETCH(double, turned);
    ThermalPanel panel;
    panel.resize(320, 420);
    auto* holder = StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.power")->parentWidget();
    if (id == "later") {
      auto* later = new QComboBox(holder);
      later->addItems({"one", "two"});
      later->setObjectName("later");
      holder->layout()->addWidget(later);
    }
    panel.show();
    panel.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    QWidget* control = id == "later" ? panel.findChild<QWidget*>("later") : StudiesKit::ByHand<QWidget>(panel, id);
    QVERIFY(control);
    QCOMPARE(control->focusPolicy(), Qt::StrongFocus);
    const auto value = [control] {
      if (const auto* box = qobject_cast<QDoubleSpinBox*>(control)) return box->value();
      return double(qobject_cast<QComboBox*>(control)->currentIndex());
    };
    const double before = value();
    QScrollArea* form = nullptr;
    for (QWidget* up = control->parentWidget(); up && !form; up = up->parentWidget())
      form = qobject_cast<QScrollArea*>(up);
    QVERIFY(form);
    form->ensureWidgetVisible(control);
    const int scrolled = form->verticalScrollBar()->value();
    const auto turn = [control] {
      const QPointF at(control->width() / 2.0, control->height() / 2.0);
      QWheelEvent wheel(at, control->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(control, &wheel);
    };
    turn();
    QCOMPARE(value(), before);
    QVERIFY(form->verticalScrollBar()->value() > scrolled);
    control->setFocus();
    QTRY_VERIFY(control->hasFocus());
    turn();
    QCOMPARE(value(), turned);
  }

  // A dock made shorter than the panel's least height, the panel no longer shrinking with
  // it, still shows the row with Solve.
  void aShorterDockKeepsSolveInView() {
    QScrollArea dock;
    auto* panel = PanelInDock(dock);
    dock.resize(340, 600);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    auto* solve = StudiesKit::ByHand<QPushButton>(*panel, "thermal.run");
    QVERIFY(solve);
    const auto inView = [&dock, solve] {
      const int top = solve->mapTo(dock.viewport(), QPoint(0, 0)).y();
      return top >= 0 && top + solve->height() <= dock.viewport()->height();
    };
    QTRY_VERIFY(inView());
    // Shortened by steps, as a dock's edge is dragged, past where the panel stops shrinking.
    const int least = panel->minimumSizeHint().height();
    for (int height = least + 40; height >= least - 200 && height > 120; height -= 20) {
      dock.resize(340, height);
      QTRY_VERIFY2(inView(), qPrintable(QString("Solve out of view in a dock %1 high").arg(height)));
    }
  }

  // A material chosen in a short panel brings the values it fills into view, down to the
  // conductivity, with the chooser still in view above them where there is room.
  void aChosenMaterialShowsItsConductivity_data() {
    QTest::addColumn<int>("formHeight");
    QTest::addColumn<bool>("chooserToo");
    QTest::newRow("room for both") << 0 << true;
    QTest::newRow("room for the conductivity only") << 60 << false;
  }
  void aChosenMaterialShowsItsConductivity() {
    QFETCH(int, formHeight);
    QFETCH(bool, chooserToo);
    QScrollArea dock;
    auto* panel = PanelInDock(dock);
    dock.resize(340, 300);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    auto* material = StudiesKit::ByHand<QComboBox>(*panel, "thermal.material");
    QVERIFY(material);
    QWidget* choice = ThermalRowOf(*panel, "ThermalMaterialChoice");
    QWidget* conductivity = ThermalRowOf(*panel, "ThermalConductivity");
    QVERIFY(choice && conductivity);
    QScrollArea* form = nullptr;
    for (QScrollArea* each : panel->findChildren<QScrollArea*>())
      if (each->widget() && each->widget()->isAncestorOf(conductivity)) form = each;
    QVERIFY(form);
    const auto inView = [form, &dock](QWidget* row) {
      for (QScrollArea* area : {form, &dock}) {
        const int top = row->mapTo(area->viewport(), QPoint(0, 0)).y();
        if (top < 0 || top + row->height() > area->viewport()->height()) return false;
      }
      return true;
    };
    if (formHeight > 0) form->setFixedHeight(formHeight);
    QTRY_VERIFY(form->viewport()->height() > 0);
    form->verticalScrollBar()->setValue(0);
    dock.verticalScrollBar()->setValue(0);
    QTRY_VERIFY(!inView(conductivity));
    emit material->activated(material->currentIndex());
    QTRY_VERIFY(inView(conductivity));
    if (chooserToo) QVERIFY(inView(choice));
  }

  // In a tall dock the steps tree stands whole over the form; in a short one it is the
  // form's first row, whole, scrolled with the rows under it, so that the form keeps room
  // for its rows and no step is hidden under a box's foot; the row being worked in stays
  // in view as the dock shortens.
  void aShortDockLeavesTheFormItsRows() {
    QScrollArea dock;
    auto* panel = PanelInDock(dock);
    dock.resize(360, 900);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    auto* steps = panel->findChild<QScrollArea*>("ThermalStepsArea");
    QVERIFY(steps);
    QTRY_VERIFY(steps->isVisible() && steps->height() >= panel->StepsView()->sizeHint().height());
    auto* kind = StudiesKit::ByHand<QComboBox>(*panel, "thermal.boundary-2.kind");
    kind->setFocus();
    auto* form = panel->findChild<QScrollArea*>("ThermalFormArea");
    QVERIFY(form);
    // Whole in its box over the form, or whole among the form's rows.
    const auto stepsCut = [steps, form, panel] {
      const StudyStepsView* view = panel->StepsView();
      const bool inForm = form->widget()->isAncestorOf(view);
      if (view->height() < view->sizeHint().height() || inForm == steps->isVisible())
        return QStringLiteral("the steps %1 high of %2, %3")
            .arg(view->height())
            .arg(view->sizeHint().height())
            .arg(inForm ? "in the form" : "in their box");
      return QString();
    };
    for (int tall = 240; tall <= 420; tall += 9) {
      dock.resize(360, tall);
      for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QTRY_COMPARE(stepsCut(), QString());
    }
    dock.resize(360, 300);
    const int row = ThermalRowOf(*panel, "ThermalBoundary2Kind")->height();
    QTRY_VERIFY2(form->viewport()->height() >= 5 * row,
                 qPrintable(QString("%1 px of form for rows of %2 px").arg(form->viewport()->height()).arg(row)));
    QTRY_VERIFY(form->widget()->isAncestorOf(panel->StepsView()));
    QTRY_COMPARE(stepsCut(), QString());
    const auto inView = [form, kind] {
      const int top = kind->mapTo(form->viewport(), QPoint(0, 0)).y();
      return top >= 0 && top + kind->height() <= form->viewport()->height();
    };
    QTRY_VERIFY(inView());
    dock.resize(360, 900);
    QTRY_VERIFY(steps->isVisible());
    QTRY_COMPARE(stepsCut(), QString());
  }

  // A figure typed and entered rewrites the steps over the form: the box keeps the
  // keyboard and stands where it stood in the form's view, with the steps in their own
  // box over the form and with them among the form's rows.
  void aFigureEnteredKeepsItsBoxInPlace_data() {
    QTest::addColumn<int>("tall");
    QTest::addColumn<QString>("input");
    QTest::addColumn<double>("typed");
    for (const int tall : {900, 300}) {
      const QString dock = tall > 600 ? QStringLiteral("tall dock") : QStringLiteral("short dock");
      QTest::newRow(qPrintable(dock + ", heat source")) << tall << "thermal.power" << 25.0;
      QTest::newRow(qPrintable(dock + ", heat flux")) << tall << "thermal.flux" << 1500.0;
      QTest::newRow(qPrintable(dock + ", temperature")) << tall << "thermal.boundary-1.held-at" << 80.0;
      QTest::newRow(qPrintable(dock + ", conductivity")) << tall << "thermal.conductivity" << 120.0;
    }
  }
  void aFigureEnteredKeepsItsBoxInPlace() {
    QFETCH(int, tall);
    QFETCH(QString, input);
    QFETCH(double, typed);
    QTemporaryDir folder;
    QScrollArea dock;
    auto* panel = PanelInDock(dock);
    dock.resize(340, tall);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    QVERIFY(ThermalMeasured(*panel, folder.filePath("plate.step")));
    auto* box = StudiesKit::ByHand<QDoubleSpinBox>(*panel, input);
    QVERIFY(box);
    auto* form = panel->findChild<QScrollArea*>("ThermalFormArea");
    QVERIFY(form);
    QTRY_VERIFY(box->isVisible());
    form->ensureWidgetVisible(box, 0, 40);
    for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const auto top = [box, form] { return box->mapTo(form->viewport(), QPoint(0, 0)).y(); };
    const auto whole = [box, form, &top] { return top() >= 0 && top() + box->height() <= form->viewport()->height(); };
    QTRY_VERIFY(whole());
    const int at = top();
    box->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(box->hasFocus());
    box->selectAll();
    QTest::keyClicks(box, QLocale().toString(typed));
    QTest::keyClick(box, Qt::Key_Return);
    for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(box->value(), typed);
    QTRY_VERIFY(box->hasFocus());
    QTRY_VERIFY2(whole(), qPrintable(QStringLiteral("%1..%2 in %3").arg(top()).arg(top() + box->height())
                                         .arg(form->viewport()->height())));
    QTRY_COMPARE(top(), at);
  }

  // The first heat figure typed makes the study ready: its steps and the line under
  // Solve say so, and the rows in the form's view stay where they stood, the box being
  // typed in among them, with the steps over the form and among its rows.
  void theStudyBecomingReadyMovesNoRow_data() {
    QTest::addColumn<int>("tall");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("face");
    QTest::newRow("tall dock, heat source") << 900 << "thermal.power" << "ThermalPowerFace";
    QTest::newRow("laptop's dock, heat flux") << 420 << "thermal.flux" << "ThermalFluxFace";
    QTest::newRow("laptop's dock, heat source") << 420 << "thermal.power" << "ThermalPowerFace";
    QTest::newRow("short dock, heat source") << 300 << "thermal.power" << "ThermalPowerFace";
  }
  void theStudyBecomingReadyMovesNoRow() {
    QFETCH(int, tall);
    QFETCH(QString, input);
    QFETCH(QString, face);
    QTemporaryDir folder;
    QScrollArea dock;
    auto* panel = PanelInDock(dock);
    dock.resize(340, tall);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    QVERIFY(ThermalMeasured(*panel, folder.filePath("plate.step")));
    QString why;
    QVERIFY2(panel->SetControl("ThermalMaterialChoice", "Custom", why), qPrintable(why));
    QVERIFY2(panel->SetControl("ThermalConductivity", "200", why), qPrintable(why));
    QVERIFY2(panel->SetControl(face, "the +x", why), qPrintable(why));
    auto* box = StudiesKit::ByHand<QDoubleSpinBox>(*panel, input);
    auto* form = panel->findChild<QScrollArea*>("ThermalFormArea");
    QVERIFY(box && form);
    QVERIFY(!StudiesKit::ByHand<QPushButton>(*panel, "thermal.run")->isEnabled());
    const auto settle = [] {
      for (int round = 0; round < 6; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
      }
    };
    settle();
    form->ensureWidgetVisible(box, 0, 40);
    settle();
    box->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(box->hasFocus());
    settle();
    const QMap<QString, int> before = ThermalFormInView(*form);
    QVERIFY(before.contains(input));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("5"));
    QTRY_VERIFY(StudiesKit::ByHand<QPushButton>(*panel, "thermal.run")->isEnabled());
    settle();
    QTRY_COMPARE(ThermalFormMoved(before, ThermalFormInView(*form)), QString());
    // The room held for the figure to come is the room its step takes once it is typed:
    // none is left empty over the form.
    auto* steps = panel->findChild<QScrollArea*>("ThermalStepsArea");
    QVERIFY(steps);
    if (steps->isVisible()) QTRY_COMPARE(steps->height(), panel->StepsView()->sizeHint().height());
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    QTRY_COMPARE(ThermalFormMoved(before, ThermalFormInView(*form)), QString());
  }

  // A face taken while a box far up the form holds the keyboard brings the heat row into
  // view and gives it the keyboard, as the Thermal Loads command does: the box left
  // behind does not scroll the form back to where it stood.
  void aRowBroughtIntoViewStaysThere() {
    QTemporaryDir folder;
    QScrollArea dock;
    auto* panel = PanelInDock(dock);
    dock.resize(340, 300);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    QVERIFY(ThermalMeasured(*panel, folder.filePath("plate.step")));
    auto* form = panel->findChild<QScrollArea*>("ThermalFormArea");
    auto* typedIn = StudiesKit::ByHand<QDoubleSpinBox>(*panel, "thermal.conductivity");
    QWidget* heatRow = ThermalRowOf(*panel, "ThermalPower");
    QVERIFY(form && typedIn && heatRow);
    form->ensureWidgetVisible(typedIn, 0, 40);
    typedIn->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(typedIn->hasFocus());
    QString why;
    QVERIFY2(panel->TakeFace("power", "face:f6", "Face 6", {20, 5, 2.5}, {1, 0, 0}, why), qPrintable(why));
    form->ensureWidgetVisible(heatRow, 50, 50);
    heatRow->setFocus(Qt::TabFocusReason);
    const auto shown = [heatRow, form] {
      const int top = heatRow->mapTo(form->viewport(), QPoint(0, 0)).y();
      return top >= 0 && top + heatRow->height() <= form->viewport()->height();
    };
    QVERIFY(shown());
    for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
    QTRY_VERIFY(heatRow->hasFocus());
    QVERIFY2(shown(), qPrintable(QStringLiteral("the heat row stands at %1 in a view %2 high")
                                     .arg(heatRow->mapTo(form->viewport(), QPoint(0, 0)).y())
                                     .arg(form->viewport()->height())));
  }

  // A panel that grows, as a face row is added, keeps its scroll position: under the
  // pointer the next click lands where it was aimed, and with the pointer away in the
  // view, where the face was picked, the rows being filled in stay where they were.
  void aPanelGrowingUnderThePointerStaysPut_data() {
    QTest::addColumn<bool>("pointerOver");
    QTest::newRow("pointer over the panel") << true;
    QTest::newRow("pointer away, picking in the view") << false;
  }
  void aPanelGrowingUnderThePointerStaysPut() {
    QFETCH(bool, pointerOver);
    QScrollArea dock;
    auto* panel = PanelInDock(dock);
    dock.move(0, 0);
    dock.resize(340, 90);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    auto* solve = StudiesKit::ByHand<QPushButton>(*panel, "thermal.run");
    QVERIFY(solve);
    QTRY_VERIFY(dock.verticalScrollBar()->maximum() > 40);
    const QPoint over = dock.viewport()->mapToGlobal(dock.viewport()->rect().center());
    QCursor::setPos(pointerOver ? over : over + QPoint(2000, 0));
    QTRY_COMPARE(QCursor::pos(), pointerOver ? over : over + QPoint(2000, 0));
    QCoreApplication::processEvents();
    dock.verticalScrollBar()->setValue(20);
    panel->setMinimumHeight(panel->height() + 60);
    QTRY_VERIFY(panel->height() >= panel->minimumHeight());
    for (int turn = 0; turn < 4; ++turn) QCoreApplication::processEvents();
    QCOMPARE(dock.verticalScrollBar()->value(), 20);
  }

  // The steps tree's root row names the study as the person named it; with no part in
  // hand, the form's blank file name is no name to show.
  void theStepsTreeNamesTheStudy() {
    ThermalPanel panel;
    auto* tree = StudiesKit::ByHand<QTreeWidget>(panel, "thermal.tree");
    QVERIFY(tree);
    panel.SetSubject(QString(), "Part2 has no solid yet");
    QCOMPARE(tree->topLevelItem(0)->text(0), QString("Study1 (Thermal)"));
    auto* named = StudiesKit::ByHand<QLineEdit>(panel, "thermal.named");
    QVERIFY(named);
    named->setText("plate-heat");
    QCOMPARE(tree->topLevelItem(0)->text(0), QString("plate-heat (Thermal)"));
  }

  // The choosers and the other controls: their items, first choice and row.
  // The thermal panel's time limit is the one of Settings, as the stress panel's is: it
  // starts at it and follows it, while a value typed here stays until Settings changes.
  void theTimeLimitIsTheSettingsOne() {
    Preferences::The()->SetSolverTimeLimitSeconds(1200);
    ThermalPanel panel;
    auto* limit = StudiesKit::ByHand<QSpinBox>(panel, "thermal.window-gives-up-at");
    QVERIFY(limit);
    QCOMPARE(limit->value(), 1200);
    Preferences::The()->SetSolverTimeLimitSeconds(300);
    QCOMPARE(limit->value(), 300);
    limit->setValue(450);
    emit Preferences::The()->Changed("units");
    QCOMPARE(limit->value(), 450);
    Preferences::The()->SetSolverTimeLimitSeconds(900);
    QCOMPARE(limit->value(), 900);
  }

  void theChoosersAndTheRest() {
    ThermalPanel panel;
    const auto items = [&panel](const QString& id) {
      QStringList shown;
      auto* box = StudiesKit::ByHand<QComboBox>(panel, id);
      for (int i = 0; box && i < box->count(); ++i) shown.append(box->itemText(i));
      return shown.join(", ") + " @ " + (box ? box->currentText() : QString("none"));
    };
    QCOMPARE(items("thermal.boundary-1.kind"), QString("Temperature, Convection @ Temperature"));
    QCOMPARE(items("thermal.boundary-2.kind"), QString("None, Temperature, Convection @ None"));
    QCOMPARE(items("thermal.fixes"), QString("normal, all @ normal"));
    QCOMPARE(items("thermal.load-kind"), QString("nothing, a force, a pressure @ nothing"));
    QCOMPARE(items("thermal.element-order"), QString("1, 2 @ 2"));
    // The library is asked for once the panel is shown or given a part.
    QCOMPARE(items("thermal.material"), QString(" @ "));
    QCOMPARE(ThermalRowOf(panel, "ThermalBoundary1Kind")->toolTip(),
             QString("a prescribed temperature or convection; the heat study refuses a study with neither (the heat "
                     "study: \"one hold and no power is a part at one temperature, which is arithmetic and not a "
                     "solve\")"));
    auto* limit = StudiesKit::ByHand<QSpinBox>(panel, "thermal.window-gives-up-at");
    QVERIFY(limit);
    QCOMPARE(limit->minimum(), 10);
    QCOMPARE(limit->maximum(), 7200);
    QCOMPARE(limit->value(), 900);
    QCOMPARE(StudiesKit::ByHand<QLineEdit>(panel, "thermal.named")->text(), QString("thermalstudy"));
    QCOMPARE(StudiesKit::ByHand<QLabel>(panel, "thermal.outcome")->text(), QString("Last run  None"));
    QVERIFY(StudiesKit::ByHand<QCheckBox>(panel, "thermal.transient"));
    QVERIFY(StudiesKit::ByHand<QPushButton>(panel, "thermal.run-here")->isHidden());
    QVERIFY(ThermalRowOf(panel, "ThermalCarried")->isHidden());
    QVERIFY(StudiesKit::ByHand<QLineEdit>(panel, "thermal.material-name")->placeholderText() == "none");
    QCOMPARE(KeskTest::HandIdOf(panel.StepsView()->Tree()), QString("thermal.tree"));
    // Nothing is subject yet, and the steps say so.
    QCOMPARE(panel.StepsView()->Said().first(), QString("1  Part  needed  nothing with a solid behind it is open"));
    QCOMPARE(ThermalCannot(panel), QString("Cannot solve: nothing is selected"));
  }

  // A heat record on a tab with no part fills the form with what it was solved with:
  // its material, both boundaries and the heat loads on the faces it names, and its run.
  // The next subject, a part, gets the form as it was and its own study.
  void anOpenedRecordFillsTheFormUntilAPartComes() {
    QFile file(QStringLiteral(KESK_FIXTURES "/studies/plate.cadthermal.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    ThermalRecord record;
    QString why;
    QVERIFY2(ReadCadThermalRecord(QJsonDocument::fromJson(file.readAll()).object(), record, why), qPrintable(why));
    ThermalPanel panel;
    panel.SetSubject(QString(), "this tab shows a saved result", true);
    panel.ShowOpenedRecord(record);
    const auto chosen = [&panel](const char* id) {
      return StudiesKit::ByHand<QComboBox>(panel, QString::fromLatin1(id))->currentText();
    };
    const auto figure = [&panel](const char* id) {
      return StudiesKit::ByHand<QDoubleSpinBox>(panel, QString::fromLatin1(id))->value();
    };
    auto* material = StudiesKit::ByHand<QComboBox>(panel, "thermal.material");
    QCOMPARE(material->currentIndex(), -1);
    QCOMPARE(material->placeholderText(), MaterialCardShown("Al-6061"));
    QCOMPARE(StudiesKit::ByHand<QLineEdit>(panel, "thermal.material-name")->text(), MaterialCardShown("Al-6061"));
    QCOMPARE(figure("thermal.conductivity"), 167.0);
    QCOMPARE(figure("thermal.density"), 2700.0);
    QCOMPARE(chosen("thermal.boundary-1.kind"), QString("Temperature"));
    QCOMPARE(chosen("thermal.boundary-1.on"), QString("1234 nodes"));
    QCOMPARE(figure("thermal.boundary-1.held-at"), 20.0);
    QCOMPARE(chosen("thermal.boundary-2.kind"), QString("Convection"));
    QCOMPARE(chosen("thermal.boundary-2.on"), QString("3 faces"));
    QCOMPARE(figure("thermal.boundary-2.film"), 25.0);
    QCOMPARE(figure("thermal.power"), 10.0);
    QCOMPARE(chosen("thermal.power-on"), QString("1 node"));
    QCOMPARE(chosen("thermal.flux-on"), QString("Face2"));
    QCOMPARE(figure("thermal.emissivity"), 0.85);
    QCOMPARE(chosen("thermal.radiates-on"), QString("2 faces"));
    auto* outcome = StudiesKit::ByHand<QLabel>(panel, "thermal.outcome");
    QCOMPARE(outcome->text(), QString("Last run  Solved: max 95.50 \u00B0C, 1500 nodes"));

    QTemporaryDir folder;
    QVERIFY(ThermalMeasured(panel, folder.filePath("plate.step")));
    // As on a panel that never showed the record.
    ThermalPanel plain;
    QVERIFY(ThermalMeasured(plain, folder.filePath("other.step")));
    QCOMPARE(outcome->text(), StudiesKit::ByHand<QLabel>(plain, "thermal.outcome")->text());
    QCOMPARE(chosen("thermal.boundary-1.on"), StudiesKit::ByHand<QComboBox>(plain, "thermal.boundary-1.on")->currentText()
                                                  .replace("other", "plate"));
    QCOMPARE(material->placeholderText(), QString("Select material..."));
    QCOMPARE(StudiesKit::ByHand<QLineEdit>(panel, "thermal.material-name")->text(), QString());
    QCOMPARE(figure("thermal.conductivity"), 0.0);
    QCOMPARE(figure("thermal.power"), 0.0);
    QCOMPARE(chosen("thermal.boundary-2.kind"), QString("None"));
  }

  // A boundary counts as set by a person's choice or edit, never by a value set from code;
  // a size counts as typed unless the panel fits it.
  void editsAndWhatTheySet_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    QTest::newRow("a kind set from code") << "kind code" << false << false;
    QTest::newRow("a kind chosen") << "kind chosen" << true << false;
    QTest::newRow("a face chosen") << "face chosen" << true << false;
    QTest::newRow("a temperature typed") << "temperature typed" << true << false;
    QTest::newRow("a temperature set from code") << "temperature code" << false << false;
    QTest::newRow("the second film typed") << "film typed" << false << true;
    QTest::newRow("seconds changed") << "seconds" << false << false;
  }
  void editsAndWhatTheySet() {
    QFETCH(QString, edit);
    QFETCH(bool, first);
    QFETCH(bool, second);
    ThermalPanel panel;
    auto* kind = StudiesKit::ByHand<QComboBox>(panel, "thermal.boundary-1.kind");
    auto* at = StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.boundary-1.held-at");
    if (edit == "kind code") kind->setCurrentIndex(1);
    if (edit == "kind chosen") emit kind->activated(1);
    if (edit == "face chosen") emit StudiesKit::ByHand<QComboBox>(panel, "thermal.boundary-1.on")->activated(0);
    if (edit == "temperature typed") emit at->editingFinished();
    if (edit == "temperature code") at->setValue(80);
    if (edit == "film typed") emit StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.boundary-2.film")->editingFinished();
    if (edit == "seconds") StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.seconds")->setValue(30);
    QCOMPARE(panel.BoundarySet(0), first);
    QCOMPARE(panel.BoundarySet(1), second);
  }

  // Each row of the block table the panel can reach here, with Solve's state.
  void whyTheStudyCannotRun_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("cannot");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<bool>("solve");
    QTest::newRow("nothing open") << "none" << "Cannot solve: nothing is selected"
                                  << "Cannot solve: Two parts are selected; a study is set up on the selection, never "
                                     "on a typed file name."
                                  << false;
    QTest::newRow("being measured") << "measuring" << "" << "Cannot solve: plate.step is being measured; until it "
                                                            "answers there are no faces to hold or cool."
                                    << false;
    QTest::newRow("not measured") << "refused" << "Cannot solve: the part was not measured"
                                  << "Cannot solve: the part could not be measured: the part is locked." << false;
    QTest::newRow("no conductivity") << "custom"
                                     << "Cannot solve: no conductivity is stated"
                                     << "Cannot solve: no conductivity is stated; pick a card that carries one or type "
                                        "one by hand."
                                     << false;
    // A typed conductivity alone is no choice: with no item chosen the study asks for a
    // card, as its Material step does.
    QTest::newRow("nothing chosen") << "unchosen" << "Cannot solve: no material is chosen"
                                    << "Cannot solve: no material is chosen, so the study has no conductivity to "
                                       "work with."
                                    << false;
    // One held side and nothing else on the part is one temperature everywhere: the
    // study asks for what would make a field, as the stress study asks for its load.
    QTest::newRow("nothing heats the part")
        << "typed" << "To solve, set the heat source or heat flux face."
        << "Cannot solve: one hold and no power is a part at one temperature, which is arithmetic and not a solve; "
           "put heat in on a Heat Source or Heat Flux face, or set a second boundary."
        << false;
    // Its face given and its figure still 0: the figure is what is missing.
    QTest::newRow("a heat face with no heat")
        << "face, no heat" << "To solve, set the heat flow value."
        << "Cannot solve: one hold and no power is a part at one temperature, which is arithmetic and not a solve; "
           "the face is set, so give it a heat flow value other than 0, or set a second boundary."
        << false;
    QTest::newRow("a flux face with no flux")
        << "flux face, no flux" << "To solve, set the heat flux value."
        << "Cannot solve: one hold and no power is a part at one temperature, which is arithmetic and not a solve; "
           "the face is set, so give it a heat flux value other than 0, or set a second boundary."
        << false;
    QTest::newRow("heat in") << "heated" << "Ready to solve" << "writes the study beside the part and solves it"
                             << true;
    QTest::newRow("a second boundary") << "two sides" << "Ready to solve"
                                       << "writes the study beside the part and solves it" << true;
    QTest::newRow("carried in time") << "transient" << "Ready to solve"
                                     << "writes the study beside the part and solves it" << true;
  }
  void whyTheStudyCannotRun() {
    QFETCH(QString, state);
    QFETCH(QString, cannot);
    QFETCH(QString, holder);
    QFETCH(bool, solve);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    // A set switch acts even when empty, so only the state's own switches are set.
    std::vector<std::unique_ptr<KeskTest::Env>> switches;
    switches.push_back(std::make_unique<KeskTest::Env>("KESK_STANDIN_RUN_ONLY", "cad import"));
    if (state == "measuring") switches.push_back(std::make_unique<KeskTest::Env>("KESK_STANDIN_RUN_SLEEP_MS", "60000"));
    if (state == "refused") {
      switches.push_back(std::make_unique<KeskTest::Env>("KESK_STANDIN_RUN_STDERR", "the part is locked"));
      switches.push_back(std::make_unique<KeskTest::Env>("KESK_STANDIN_RUN_EXIT", "1"));
    }
    ThermalPanel panel;
    if (state == "none") {
      panel.SetSubject(QString(), "Two parts are selected");
    } else {
      panel.SetSubject(part, QString());
      if (state != "measuring") QTRY_VERIFY(!panel.ReadingSubject());
      if (state != "measuring" && state != "refused") QTRY_VERIFY(panel.LibraryAnswered());
    }
    QString why;
    const bool faced = state == "face, no heat" || state == "flux face, no flux";
    const bool typed = state == "typed" || state == "heated" || state == "two sides" || state == "transient" || faced;
    if (state == "custom" || typed)
      QVERIFY2(panel.SetControl("ThermalMaterialChoice", "Custom", why), qPrintable(why));
    if (state == "unchosen" || typed)
      QVERIFY2(panel.SetControl("ThermalConductivity", "200", why), qPrintable(why));
    if (state == "heated") {
      QVERIFY2(panel.SetControl("ThermalPower", "5", why), qPrintable(why));
      QVERIFY2(panel.SetControl("ThermalPowerFace", "the +x", why), qPrintable(why));
    }
    if (state == "face, no heat") QVERIFY2(panel.SetControl("ThermalPowerFace", "the +x", why), qPrintable(why));
    if (state == "flux face, no flux") QVERIFY2(panel.SetControl("ThermalFluxFace", "the +x", why), qPrintable(why));
    if (state == "two sides") QVERIFY2(panel.SetControl("ThermalBoundary2Kind", "Convection", why), qPrintable(why));
    if (state == "transient") StudiesKit::ByHand<QCheckBox>(panel, "thermal.transient")->setChecked(true);
    QCOMPARE(panel.StepsSaid().value(1), typed ? QString("2  Material  done  typed, conductivity 200 W/m/K")
                                               : QString("2  Material  needed  Not assigned"));
    if (state == "typed" || faced) {
      QCOMPARE(panel.StepsSaid().value(3), QString("4  Thermal Loads  needed  Not set"));
      QCOMPARE(panel.StepsSaid().value(5), QString("6  Solve  needed  Needs Thermal Loads"));
      QCOMPARE(panel.StepsView()->Steps().value(3).why,
               state == "typed"           ? QString("Required: Heat Source or Heat Flux face")
               : state == "face, no heat" ? QString("Required: Heat Flow value")
                                          : QString("Required: Heat Flux value"));
    }
    QCOMPARE(ThermalCannot(panel), cannot);
    QCOMPARE(ThermalRowOf(panel, "ThermalRun")->toolTip(), holder);
    QCOMPARE(StudiesKit::ByHand<QPushButton>(panel, "thermal.run")->isEnabled(), solve);
    // A mesh needs the part and its material's figures, not the heat a solve needs.
    QCOMPARE(StudiesKit::ByHand<QPushButton>(panel, "thermal.mesh")->isEnabled(), solve || typed);
    QVERIFY(!StudiesKit::ByHand<QPushButton>(panel, "thermal.give-up")->isEnabled());
    QCOMPARE(ThermalRowOf(panel, "ThermalStop")->toolTip(), QString("nothing is running, so there is nothing to stop"));
  }

  // The rows the choices leave out of use, each with why.
  void rowsOutOfUse() {
    ThermalPanel panel;
    const auto tip = [&panel](const char* row) { return ThermalRowOf(panel, row)->toolTip(); };
    const auto on = [&panel](const char* id) { return StudiesKit::ByHand<QWidget>(panel, id)->isEnabled(); };
    QCOMPARE(tip("ThermalPowerFace"), QString("Not used: no heat source."));
    QCOMPARE(tip("ThermalLoadFace"), QString("Not used: thermal stress is off."));
    QCOMPARE(tip("ThermalFixes"), QString("Not used: thermal stress is off."));
    // With no typed item chosen the material is a card's, whose values are its own.
    QVERIFY(!on("thermal.density"));
    QCOMPARE(tip("ThermalDensityRow"), QString("Not used: the material defines this value."));
    // The stiffness and the expansion stand in the form only for a thermal stress step.
    const auto structuralHidden = [&panel] {
      QList<bool> hidden;
      for (const char* row : {"ThermalYoungsRow", "ThermalPoissonRow", "ThermalExpansionRow"})
        hidden << ThermalRowOf(panel, row)->isHidden();
      return hidden;
    };
    QCOMPARE(structuralHidden(), (QList<bool>{true, true, true}));
    QVERIFY(!ThermalRowOf(panel, "ThermalConductivity")->isHidden());
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.power")->setValue(-5);
    QCOMPARE(tip("ThermalPowerFace"), QString("Face side or the face selected in the viewport."));
    StudiesKit::ByHand<QCheckBox>(panel, "thermal.transient")->setChecked(true);
    QCOMPARE(tip("ThermalStrainedAt"), QString("Not used: no fixed face."));
    QVERIFY(on("thermal.seconds"));
    QVERIFY(!on("thermal.strained-at"));
    StudiesKit::ByHand<QCheckBox>(panel, "thermal.strain-it")->setChecked(true);
    QCOMPARE(structuralHidden(), (QList<bool>{false, false, false}));
    QCOMPARE(tip("ThermalStrainedAt"),
             QString("One to four increasing times, each a whole number of steps. Empty means the end time."));
    QCOMPARE(tip("ThermalLoadFace"), QString("Not used: no structural load."));
    QCOMPARE(tip("ThermalLoadPressure"), QString("Not used: no structural load."));
    QVERIFY(on("thermal.fixes"));
    StudiesKit::ByHand<QComboBox>(panel, "thermal.load-kind")->setCurrentIndex(1);
    QCOMPARE(tip("ThermalLoadForce"), QString("Total force in X, Y, Z, in N, over the selected nodes."));
    QVERIFY(on("thermal.load-fz"));
    QVERIFY(!on("thermal.load-pressure"));
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.emissivity")->setValue(0.8);
    QCOMPARE(tip("ThermalSurround"), QString("Ambient temperature for radiation."));
  }

  // The cost facts, and the time limit's reason either side of the engine's 600 s.
  void theCost_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("reason");
    QTest::newRow("599 s") << 599
                           << "shorter than the engine's 600 s, so a study that needs longer is stopped here and comes "
                              "back with nothing";
    QTest::newRow("600 s") << 600 << "600 s here against the engine's 600 s, so nothing this window does cuts a study short";
  }
  void theCost() {
    QFETCH(int, limit);
    QFETCH(QString, reason);
    ThermalPanel panel;
    StudiesKit::ByHand<QSpinBox>(panel, "thermal.window-gives-up-at")->setValue(limit);
    QCOMPARE(ThermalRowOf(panel, "ThermalGiveUpAfter")->toolTip(), reason);
    const auto fact = [&panel](const char* row) { return ThermalRowOf(panel, row)->findChildren<QLabel*>().last()->text(); };
    QCOMPARE(fact("ThermalCostSolves"), QString("1, at 4 mm elements, order 2"));
    QCOMPARE(fact("ThermalCostEngineCeiling"), QString("600 s"));
    QCOMPARE(fact("ThermalCostRefusedPast"), QString("-"));
    QCOMPARE(fact("ThermalCostWrites"), QString("No part selected"));
    QCOMPARE(ThermalRowOf(panel, "ThermalCostEngineCeiling")->toolTip(),
             QString("300 s meshing, then 300 s solving. Fixed limit."));
  }

  // The set-up tree lists every boundary on a row of its own under their count, says
  // what moves the heat where no load is set, and a boundary shows only the rows of its
  // kind.
  void theTreeListsEveryBoundary_data() {
    QTest::addColumn<QString>("second");  // the second boundary's kind
    QTest::addColumn<bool>("transient");
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QStringList>("shown");  // the second boundary's rows on screen
    QTest::addColumn<QString>("moved");      // what the Loads row says moves the heat
    const QString held = "Default: Temperature 20 \u00B0C on the -x side, 1 face at x = 0 mm";
    QTest::newRow("a second temperature")
        << "Temperature" << false
        << QStringList{"Constraints\t2 boundaries", held + "\t",
                       "Temperature 80 \u00B0C on the +x side, 1 face at x = 20 mm\t",
                       "Loads\tNone needed"}
        << QStringList{"Kind", "Face", "Tolerance", "Temperature"} << "the two boundaries set the field";
    QTest::newRow("a convecting face")
        << "Convection" << false
        << QStringList{"Constraints\t2 boundaries", held + "\t",
                       "Convection: ambient temperature 20 \u00B0C, heat transfer coefficient 500 W/m\u00B2/K, on "
                       "the +x side, 1 face at x = 20 mm\t",
                       "Loads\tNone needed"}
        << QStringList{"Kind", "Face", "Tolerance", "Film", "Ambient"} << "the two boundaries set the field";
    QTest::newRow("one boundary over time")
        << "None" << true
        << QStringList{"Constraints\t" + held, "Loads\tNone needed"}
        << QStringList{"Kind"} << "the field moves from its start temperature";
  }
  void theTreeListsEveryBoundary() {
    QFETCH(QString, second);
    QFETCH(bool, transient);
    QFETCH(QStringList, tree);
    QFETCH(QStringList, shown);
    QFETCH(QString, moved);
    QTemporaryDir folder;
    ThermalPanel panel;
    panel.show();
    QVERIFY(ThermalMeasured(panel, folder.filePath("plate.step")));
    QString why;
    QVERIFY2(panel.SetControl("ThermalBoundary2Kind", second, why), qPrintable(why));
    if (second == "Temperature") QVERIFY2(panel.SetControl("ThermalBoundary2Temperature", "80", why), qPrintable(why));
    StudiesKit::ByHand<QCheckBox>(panel, "thermal.transient")->setChecked(transient);
    QStringList said = panel.StepsView()->TreeSaid();
    said = said.mid(2, said.size() - 4);  // past the root and Materials, before Mesh and Results
    QCOMPARE(said, tree);
    QCOMPARE(panel.StepsView()->Steps().value(3).why, moved + "; a Heat Source or Heat Flux face adds heat");
    QStringList rows;
    for (const char* row : {"Kind", "Face", "Tolerance", "Temperature", "Film", "Ambient"})
      if (ThermalRowOf(panel, QString("ThermalBoundary2") + row)->isVisible()) rows << row;
    QCOMPARE(rows, shown);
    rows.clear();
    for (const char* row : {"Kind", "Face", "Tolerance", "Temperature", "Film", "Ambient"})
      if (ThermalRowOf(panel, QString("ThermalBoundary1") + row)->isVisible()) rows << row;
    QCOMPARE(rows, (QStringList{"Kind", "Face", "Tolerance", "Temperature"}));
  }

  // The steps of a measured box: the sides the boundaries stand on by default, a load of
  // -5 W counted and none of 0, the prefix gone once the person sets the row, and the
  // element size fitted to the box until the person types one.
  void theStepsOfAMeasuredBox() {
    QTemporaryDir folder;
    ThermalPanel panel;
    QSignalSpy stages(&panel, &ThermalPanel::StageChanged);
    QVERIFY(ThermalMeasured(panel, folder.filePath("plate.step")));
    QCOMPARE(stages.size(), 2);
    QCOMPARE(stages[0][0].toString(), QString("Opening"));
    QCOMPARE(stages[1][0].toString(), QString());
    auto* size = StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.element-size");
    QCOMPARE(size->value(), 2.0);
    ThermalStepFacts facts = panel.StepFactsNow(QString(), false);
    QCOMPARE(facts.part, QString("plate.step"));
    QCOMPARE(facts.material, QString());
    QCOMPARE(facts.boundaries, QStringList{"Default: Temperature 20 \u00B0C on the -x side, 1 face at x = 0 mm"});
    QVERIFY(facts.loads.isEmpty());
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.power")->setValue(-5);
    emit StudiesKit::ByHand<QComboBox>(panel, "thermal.boundary-1.kind")->activated(0);
    QString why;
    QCOMPARE(facts.material, QString());
    StudiesKit::ByHand<QComboBox>(panel, "thermal.material")->setCurrentIndex(0);
    QVERIFY(StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.density")->isEnabled());
    QVERIFY(panel.SetControl("ThermalConductivity", "0.25", why));
    facts = panel.StepFactsNow(QString(), false);
    QCOMPARE(facts.material, QString("typed, conductivity 0.25 W/m/K"));
    QCOMPARE(facts.boundaries, QStringList{"Temperature 20 \u00B0C on the -x side, 1 face at x = 0 mm"});
    QCOMPARE(facts.loads, QStringList{"-5 W into the +x side, 1 face at x = 20 mm"});
    QCOMPARE(facts.elementSizeMm, 2.0);
    size->setValue(3);
    QVERIFY(panel.SetControl("ThermalConductivity", "0.5", why));
    QCOMPARE(size->value(), 3.0);
    QCOMPARE(stages.size(), 2);
  }

  // Where the plan puts a condition that stands on a side: the engine's plane of that
  // side, the positive axis at both ends, the side's faces; and the faces line on the
  // heat going in at the far end of the held face by default, and on the two meeting.
  void placesOnTheSides() {
    QTemporaryDir folder;
    ThermalPanel panel;
    QVERIFY(ThermalMeasured(panel, folder.filePath("plate.step")));
    StudiesKit::ByHand<QComboBox>(panel, "thermal.boundary-2.kind")->setCurrentIndex(2);
    const ThermalPlan plan = panel.PlanNow();
    QVERIFY((plan.boundaries[0].atMm == std::array<double, 3>{0, 0, 0}));
    QVERIFY((plan.boundaries[0].normal == std::array<double, 3>{1, 0, 0}));
    QCOMPARE(plan.boundaries[0].faces, QStringList{"face:f5"});
    QVERIFY((plan.boundaries[1].atMm == std::array<double, 3>{20, 0, 0}));
    QVERIFY((plan.boundaries[1].normal == std::array<double, 3>{1, 0, 0}));
    QCOMPARE(plan.boundaries[1].faces, QStringList{"face:f6"});
    QCOMPARE(plan.boundaries[1].kind, 2);
    auto* line = panel.findChild<QLabel*>("ThermalFacesLine");
    QCOMPARE(line->text(), QString("no power is put in, so there is no heat flow face for a held one to meet"));
    // The heat goes in on the +x side only while no boundary stands there.
    StudiesKit::ByHand<QComboBox>(panel, "thermal.boundary-2.kind")->setCurrentIndex(0);
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.power")->setValue(10);
    QCOMPARE(line->text(), QString("Fixed temperature face (x = 0 mm) and heat source face (x = 20 mm) are opposite."));
    QVERIFY(!line->styleSheet().contains("border-left"));
    StudiesKit::ByHand<QComboBox>(panel, "thermal.power-on")->setCurrentIndex(0);
    QCOMPARE(line->text(), QString("Fixed temperature and heat source faces are the same face (x = 0 mm)."));
    QVERIFY(line->styleSheet().contains("border-left"));
  }

  // A part measured again under the same path answers for the file as it is now: the
  // older measuring's answer, arriving last, is dropped. The slow run reads the file
  // only after its wait, so the file is changed once more before it wakes: taking its
  // answer would show that third box.
  void anOlderMeasuringIsDropped() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part, "20 x 10 x 5"));
    ThermalPanel panel;
    {
      const KeskTest::Env slow("KESK_STANDIN_RUN_SLEEP_MS", "4000");
      const KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "cad import");
      panel.SetSubject(part, QString());
    }
    // The file is revised (its stamp differs), so it is measured again.
    QVERIFY(StudiesKit::WriteBoxPart(part, "40 x 10 x 5.0"));
    panel.SetSubject(part, QString());
    QTRY_VERIFY(panel.Measured());
    QVERIFY(StudiesKit::WriteBoxPart(part, "60 x 10 x 5.00"));
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(panel.findChild<QLabel*>("ThermalMeasuredLine")->text(), QString("40 x 10 x 5 mm, 1 solid"));
  }

  // The face choosers filled from the sides the engine named: a side without faces is
  // greyed with why; the first boundary starts on the first side that has a face, and
  // with none named it stands on a side it cannot hold, which keeps the study from running.
  void choosersFilledFromTheSides_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("first");  // the first boundary's item 0 and its tooltip
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("held");  // the side the first boundary starts on
    QTest::addColumn<QString>("cannot");
    QTest::newRow("named sides") << "plate.step" << "the -x side, 1 face at x = 0 mm" << true << 0
                                 << "Cannot solve: no material is chosen";
    QTest::newRow("an empty -x side") << "plate-empty-x.step" << "the -x side, no face" << false << 1
                                      << "Cannot solve: no material is chosen";
    QTest::newRow("no sides named") << "plate-no-sides.step" << "the -x side" << false << 0
                                    << "Cannot solve: a side with no face";
  }
  void choosersFilledFromTheSides() {
    QFETCH(QString, file);
    QFETCH(QString, first);
    QFETCH(bool, enabled);
    QFETCH(int, held);
    QFETCH(QString, cannot);
    QTemporaryDir folder;
    ThermalPanel panel;
    QVERIFY(ThermalMeasured(panel, folder.filePath(file)));
    auto* chooser = StudiesKit::ByHand<QComboBox>(panel, "thermal.boundary-1.on");
    QCOMPARE(chooser->count(), 6);
    QCOMPARE(chooser->currentIndex(), held);
    QCOMPARE(chooser->itemText(0), first);
    auto* model = qobject_cast<QStandardItemModel*>(chooser->model());
    QCOMPARE(model->item(0)->isEnabled(), enabled);
    QCOMPARE(chooser->itemData(0, Qt::UserRole + 2).toStringList(), enabled ? QStringList{"face:f5"} : QStringList());
    if (!enabled)
      QCOMPARE(chooser->itemData(0, Qt::ToolTipRole).toString(),
               file.contains("no-sides") ? QString("the engine named no faces for the part's sides, so this side cannot "
                                                   "be chosen; pick a face in the viewport and take it with Fixed "
                                                   "Support or Force")
                                         : QString("no face of this part reaches this side and faces it, so there is "
                                                   "nothing here to hold or push"));
    QCOMPARE(StudiesKit::ByHand<QComboBox>(panel, "thermal.boundary-2.on")->currentIndex(), 1);
    // Heat goes in and out away from the held -x side: the +x side is where the heat and
    // radiation choosers start.
    QCOMPARE(StudiesKit::ByHand<QComboBox>(panel, "thermal.power-on")->currentIndex(), 1);
    QCOMPARE(StudiesKit::ByHand<QComboBox>(panel, "thermal.flux-on")->currentIndex(), 1);
    QCOMPARE(StudiesKit::ByHand<QComboBox>(panel, "thermal.radiates-on")->currentIndex(), 1);
    QCOMPARE(ThermalCannot(panel), cannot);
    QCOMPARE(panel.findChild<QLabel*>("ThermalMeasuredLine")->text(), QString("20 x 10 x 5 mm, 1 solid"));
    QCOMPARE(panel.findChild<QLabel*>("ThermalMeasuredLine")->toolTip(),
             QString("near corner at 0, 0, 0 mm, measured by Kesk stand-in engine 0.1.0"));
    if (cannot.endsWith("a side with no face"))
      QVERIFY2(panel.SideNotNamed().startsWith("First boundary: "), qPrintable(panel.SideNotNamed()));
    else
      QCOMPARE(panel.SideNotNamed(), QString());
  }

  // On a part whose four round sides reach no face every chooser starts on a flat end:
  // the first boundary on the first, and each condition not acting yet on the other end,
  // where the heat then goes in once it is given.
  void aRoundPartOffersNoSideWithoutAFace() {
    QTemporaryDir folder;
    ThermalPanel panel;
    QVERIFY(ThermalMeasured(panel, folder.filePath("puck-round-sides.step")));
    QCOMPARE(StudiesKit::ByHand<QComboBox>(panel, "thermal.boundary-1.on")->currentText(),
             QString("the -z side, 1 face at z = 0 mm"));
    for (const char* id : {"thermal.boundary-2.on", "thermal.power-on", "thermal.flux-on", "thermal.radiates-on"})
      QCOMPARE(StudiesKit::ByHand<QComboBox>(panel, id)->currentText(), QString("the +z side, 1 face at z = 5 mm"));
    QCOMPARE(ThermalCannot(panel), QString("Cannot solve: no material is chosen"));
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.power")->setValue(10);
    QCOMPARE(StudiesKit::ByHand<QComboBox>(panel, "thermal.power-on")->currentText(),
             QString("the +z side, 1 face at z = 5 mm"));
  }

  // A condition that starts acting never stands on a face another one holds: it takes
  // the picked face if that is free, else the next free side, else none and the steps
  // say what to pick; a face a person chose stays, and two boundaries on one face are
  // refused before the solve. The box's faces: -x f5, +x f6, -y f3, +y f4.
  void aConditionStartsOnAFreeFace_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("acts");
    QTest::addColumn<QString>("chooser");  // the hand id of the chooser checked
    QTest::addColumn<QString>("on");       // its text at the end
    QTest::addColumn<QString>("cannot");
    QTest::addColumn<QString>("tip");  // Solve's tooltip, when it is checked
    const QString ready = "Ready to solve";
    QTest::newRow("the second leaves the first's face")
        << "plate.step" << QStringList{"first +x", "second Temperature"} << "boundary-2.on"
        << "the -x side, 1 face at x = 0 mm" << ready << "";
    QTest::newRow("the picked face when free")
        << "plate.step" << QStringList{"first +x", "pick f4", "second Temperature"} << "boundary-2.on"
        << "Selected face, Face 4" << ready << "";
    QTest::newRow("not the picked face another holds")
        << "plate.step" << QStringList{"first +x", "pick f6", "second Temperature"} << "boundary-2.on"
        << "the -x side, 1 face at x = 0 mm" << ready << "";
    QTest::newRow("heat leaves the held faces")
        << "plate.step" << QStringList{"first +x", "power 5", "flux 100"} << "flux-on"
        << "the -y side, 1 face at y = 0 mm" << ready << "";
    // Heat not put in yet stays where it waits when a boundary is put on its face: a
    // boundary set never moves another condition. Put in, it leaves the held face.
    const QString noHeat = "To solve, set the heat source or heat flux face.";
    QTest::newRow("heat waiting stays when a boundary is moved onto its face")
        << "plate.step" << QStringList{"first +x"} << "power-on" << "the +x side, 1 face at x = 20 mm" << noHeat << "";
    QTest::newRow("heat waiting stays when its face is taken to be held")
        << "plate.step" << QStringList{"hold f6"} << "flux-on" << "the +x side, 1 face at x = 20 mm" << noHeat << "";
    QTest::newRow("radiation waiting stays when its face is taken to be held")
        << "plate.step" << QStringList{"hold f6"} << "radiates-on" << "the +x side, 1 face at x = 20 mm" << noHeat
        << "";
    QTest::newRow("heat put in leaves the held face")
        << "plate.step" << QStringList{"first +x", "power 5"} << "power-on" << "the -x side, 1 face at x = 0 mm"
        << ready << "";
    QTest::newRow("heat put on a held face by the person")
        << "plate.step" << QStringList{"first +x", "power 5", "power on +x"} << "power-on"
        << "the +x side, 1 face at x = 20 mm" << "Cannot solve: the heat source is on a held face"
        << "Cannot solve: the heat source and the first boundary both stand on Face 6, and heat put into a face held "
           "at a temperature goes nowhere; move one of them to another face.";
    QTest::newRow("the picked face chosen in a load's list")
        << "plate.step" << QStringList{"pick f3", "flux 100", "flux on the picked face"} << "flux-on"
        << "Selected face, Face 3" << ready << "";
    QTest::newRow("a side with no face is left for a free one")
        << "plate-empty-x.step" << QStringList{"first Convection"} << "boundary-1.on"
        << "the +x side, 1 face at x = 20 mm" << "To solve, set the heat source or heat flux face." << "";
    QTest::newRow("a face a person chose stays")
        << "plate.step" << QStringList{"second on +x", "second Temperature"} << "boundary-2.on"
        << "the +x side, 1 face at x = 20 mm" << ready << "";
    QTest::newRow("two boundaries on one face")
        << "plate.step" << QStringList{"first +x", "second Temperature", "second on +x"} << "boundary-2.on"
        << "the +x side, 1 face at x = 20 mm" << "Cannot solve: two boundaries on one face"
        << "Cannot solve: the first and second boundaries both stand on Face 6, and a face takes one boundary; move "
           "one of them to another face.";
    // The first boundary holds the four faces round x and y, the second takes -z, the
    // heat source +z, and nothing is left for the heat flux.
    QTest::newRow("no free face")
        << "plate.step" << QStringList{"hold f5 f6 f3 f4", "second Temperature", "power 5", "flux 100"} << "flux-on"
        << "" << "Cannot solve: the heat flux has no face"
        << "Cannot solve: the heat flux has no face: every side of the part that has one holds another condition, so "
           "pick a face in the viewport and choose Selected face in its On list.";
  }
  void aConditionStartsOnAFreeFace() {
    QFETCH(QString, file);
    QFETCH(QStringList, acts);
    QFETCH(QString, chooser);
    QFETCH(QString, on);
    QFETCH(QString, cannot);
    QFETCH(QString, tip);
    QTemporaryDir folder;
    ThermalPanel panel;
    QVERIFY(ThermalMeasured(panel, folder.filePath(file)));
    QString why;
    QVERIFY2(panel.SetControl("ThermalMaterialChoice", "Custom", why), qPrintable(why));
    QVERIFY2(panel.SetControl("ThermalConductivity", "200", why), qPrintable(why));
    const auto choose = [&panel](const char* id, int index) {
      auto* box = StudiesKit::ByHand<QComboBox>(panel, id);
      box->setCurrentIndex(index);
      emit box->activated(index);
    };
    for (const QString& act : acts) {
      if (act == "first +x") choose("thermal.boundary-1.on", 1);
      if (act == "second on +x") choose("thermal.boundary-2.on", 1);
      if (act == "power on +x") choose("thermal.power-on", 1);
      if (act == "second Temperature") choose("thermal.boundary-2.kind", 1);
      if (act == "first Convection") choose("thermal.boundary-1.kind", 1);
      if (act == "flux on the picked face") choose("thermal.flux-on", 6);
      if (act == "power 5") StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.power")->setValue(5);
      if (act == "flux 100") StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.flux")->setValue(100);
      if (act.startsWith("hold ")) {
        const QStringList faces = act.mid(5).split(' ');
        QVERIFY(panel.TakeFace("hold", "face:" + faces.join("\nface:"), "Faces", {0, 0, 0}, {1, 0, 0}, why));
      }
      if (act.startsWith("pick ")) {
        ThermalPanel::PickedFace face;
        face.token = "face:" + act.mid(5);
        face.name = "Face " + act.mid(6);
        panel.OfferSelectedFace(face);
        // Every list offers the picked face.
        for (const char* id : {"thermal.boundary-1.on", "thermal.boundary-2.on", "thermal.power-on", "thermal.flux-on",
                               "thermal.radiates-on"})
          QCOMPARE(StudiesKit::ByHand<QComboBox>(panel, id)->itemText(6), "Selected face, " + face.name);
      }
    }
    QCOMPARE(StudiesKit::ByHand<QComboBox>(panel, ("thermal." + chooser).toUtf8().constData())->currentText(), on);
    QCOMPARE(ThermalCannot(panel), cannot);
    if (!tip.isEmpty()) QCOMPARE(ThermalRowOf(panel, "ThermalRun")->toolTip(), tip);
    // The study writes the face the list shows.
    if (on.startsWith("Selected face")) {
      const ThermalPlan plan = panel.PlanNow();
      const bool flux = chooser == "flux-on";
      const QString face = flux ? plan.fluxOn.face : plan.boundaries[1].face;
      const QStringList faces = flux ? plan.fluxOn.faces : plan.boundaries[1].faces;
      QCOMPARE(face.isEmpty() ? faces : QStringList{face}, QStringList{"face:f" + on.right(1)});
    }
  }

  // A plate with a disc beside it, two bodies: the disc reaches no side of the part
  // alone (its top and bottom share the plate's sides, its round face none). The second
  // boundary set going while the disc's top is picked in the view goes onto that face,
  // the heat source waiting on the side it stood on stays there, and with the disc held
  // each body's temperature is set.
  void aBoundaryGoesOnTheFacePicked_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("held at a temperature") << "Temperature";
    QTest::newRow("cooled by convection") << "Convection";
  }
  void aBoundaryGoesOnTheFacePicked() {
    QFETCH(QString, kind);
    QTemporaryDir folder;
    ThermalPanel panel;
    const QString part = folder.filePath("Part1.step");
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/studies/plate-and-disc.step"), part));
    panel.SetSubject(part, QString());
    QVERIFY(QTest::qWaitFor(
        [&panel] { return panel.Measured() && panel.LibraryAnswered() && panel.BodiesListed() == 2; }, 60000));
    QString why;
    for (const char* body : {"Solid1", "Solid2"})
      QVERIFY2(panel.SetBodyMaterial(body, "Aluminium-6061-T6", why), qPrintable(why));
    // The +z side holds the disc's top, Face 3, and the plate's, Face 9.
    auto* second = StudiesKit::ByHand<QComboBox>(panel, "thermal.boundary-2.on");
    QString disc, plate;
    for (const QString& token : second->itemData(5, Qt::UserRole + 2).toStringList())
      (token.endsWith(":3") ? disc : plate) = token;
    QVERIFY(!disc.isEmpty() && !plate.isEmpty());
    QVERIFY2(panel.TakeFace("flux", plate, "Face 9", {0, 0, 10}, {0, 0, 1}, why), qPrintable(why));
    QVERIFY2(panel.SetControl("ThermalFlux", "5000", why), qPrintable(why));
    auto* source = StudiesKit::ByHand<QComboBox>(panel, "thermal.power-on");
    const QString sourceBefore = source->currentText();
    ThermalPanel::PickedFace face;
    face.token = disc;
    face.name = "Face 3";
    panel.OfferSelectedFace(face);
    auto* secondKind = StudiesKit::ByHand<QComboBox>(panel, "thermal.boundary-2.kind");
    const int at = secondKind->findText(kind);
    secondKind->setCurrentIndex(at);
    emit secondKind->activated(at);
    QCOMPARE(second->currentText(), QString("Selected face, Face 3"));
    QCOMPARE(panel.PlanNow().boundaries[1].face, disc);
    QCOMPARE(source->currentText(), sourceBefore);
    QTRY_COMPARE_WITH_TIMEOUT(ThermalCannot(panel), QString("Ready to solve"), 60000);
  }

  // A face taken for the heat stands in the panel, not on the status line alone: in a
  // laptop's dock scrolled to its top, the heat's figure and the face row holding the
  // face come into view together.
  void aHeatFaceTakenStandsInView_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("faceRow");
    QTest::addColumn<QString>("chooser");
    QTest::newRow("heat flow") << "power" << "ThermalPowerFace" << "thermal.power-on";
    QTest::newRow("heat flux") << "flux" << "ThermalFluxFace" << "thermal.flux-on";
  }
  void aHeatFaceTakenStandsInView() {
    QFETCH(QString, role);
    QFETCH(QString, faceRow);
    QFETCH(QString, chooser);
    QTemporaryDir folder;
    QScrollArea dock;
    auto* panel = PanelInDock(dock);
    dock.resize(340, 420);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    QVERIFY(ThermalMeasured(*panel, folder.filePath("plate.step")));
    auto* form = panel->findChild<QScrollArea*>("ThermalFormArea");
    QVERIFY(form);
    form->verticalScrollBar()->setValue(0);
    QString why;
    QVERIFY2(panel->TakeFace(role, "face:f6", "Face 6", {20, 5, 2.5}, {1, 0, 0}, why), qPrintable(why));
    QCOMPARE(StudiesKit::ByHand<QComboBox>(*panel, chooser.toUtf8().constData())->currentText(),
             QString("Selected face, Face 6"));
    QWidget* row = ThermalRowOf(*panel, faceRow);
    QVERIFY(row);
    const auto whole = [row, form] {
      const int top = row->mapTo(form->viewport(), QPoint(0, 0)).y();
      return top >= 0 && top + row->height() <= form->viewport()->height();
    };
    QTRY_VERIFY2(whole(), qPrintable(QStringLiteral("the face row stands at %1 in a view %2 high")
                                         .arg(row->mapTo(form->viewport(), QPoint(0, 0)).y())
                                         .arg(form->viewport()->height())));
  }

  // A face picked on one part is not offered once another part is studied.
  void aFacePickedOnAnotherPartIsNotOffered() {
    QTemporaryDir folder;
    ThermalPanel panel;
    QVERIFY(ThermalMeasured(panel, folder.filePath("plate.step")));
    ThermalPanel::PickedFace face;
    face.token = "face:f4";
    face.name = "Face 4";
    panel.OfferSelectedFace(face);
    auto* second = StudiesKit::ByHand<QComboBox>(panel, "thermal.boundary-2.on");
    QCOMPARE(second->count(), 7);
    QVERIFY(ThermalMeasured(panel, folder.filePath("other.step")));
    QCOMPARE(second->count(), 6);
  }

  // A sample's part whose first side has no face is held on the face the sample's own
  // study holds; a side that has a face keeps the side, and a part that is no sample's
  // is held on the next side that has one.
  void aSamplesPartIsHeldOnItsOwnFace_data() {
    QTest::addColumn<bool>("inTheCopy");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("held");  // the first boundary's chooser as it stands
    QTest::addColumn<QString>("cannot");
    QTest::newRow("the sample's named face")
        << true << "con-rod-empty-x.step" << "Selected face, Face 5" << "Cannot solve: no material is chosen";
    QTest::newRow("a side with a face") << true << "con-rod.step" << "the -x side, 1 face at x = 0 mm"
                                        << "Cannot solve: no material is chosen";
    QTest::newRow("no sample's part") << false << "con-rod-empty-x.step" << "the +x side, 1 face at x = 20 mm"
                                      << "Cannot solve: no material is chosen";
  }
  void aSamplesPartIsHeldOnItsOwnFace() {
    QFETCH(bool, inTheCopy);
    QFETCH(QString, file);
    QFETCH(QString, held);
    QFETCH(QString, cannot);
    QTemporaryDir home;
    const KeskTest::Env homeNow("HOME", home.path().toUtf8());
    const KeskTest::Env config("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    const Sample* sample = Samples::Find(QStringLiteral("con-rod"));
    QVERIFY(sample);
    const QString folder = inTheCopy ? Samples::CopyDir(*sample, Samples::CopyParent()) : home.filePath("con-rod");
    QVERIFY(QDir().mkpath(folder));
    QFile spec(QDir(folder).filePath("rod-compression-tension.cadstress.spec.json"));
    QVERIFY(spec.open(QIODevice::WriteOnly));
    const QJsonObject restraint{{"kind", "face"}, {"faces", QJsonArray{"Face5"}}};
    spec.write(QJsonDocument(QJsonObject{{"name", "rod-compression-tension"}, {"of", file}, {"restraint", restraint}})
                   .toJson());
    spec.close();
    ThermalPanel panel;
    QVERIFY(ThermalMeasured(panel, QDir(folder).filePath(file)));
    auto* chooser = StudiesKit::ByHand<QComboBox>(panel, "thermal.boundary-1.on");
    QCOMPARE(chooser->currentText(), held);
    QCOMPARE(ThermalCannot(panel), cannot);
    if (held.startsWith("Selected")) {
      const ThermalBoundary first = panel.PlanNow().boundaries[0];
      QCOMPARE(first.face.isEmpty() ? first.faces : QStringList{first.face}, QStringList{"Face5"});
    }
  }

  // Faces taken by token: the refusals, which role takes the face, and which boundary
  // counts as set by the person (the steps say "Default: " for the others).
  void facesTaken_data() {
    QTest::addColumn<QStringList>("takes");  // role:token pairs taken in order, the last one checked
    QTest::addColumn<QString>("reason");     // empty when the last take is accepted
    QTest::addColumn<int>("role");           // the role holding the last token
    QTest::addColumn<QString>("set");        // the boundaries set, "1" and "2", or "-"
    QTest::newRow("an empty token") << QStringList{"hold:"} << "Selected face cannot be used." << -1 << "-";
    QTest::newRow("an unknown role") << QStringList{"cool:f1"}
                                     << "Face role \"cool\" is not valid. Use Temperature, Convection, Heat Source, "
                                        "Heat Flux or Radiation."
                                     << -1 << "-";
    QTest::newRow("hold first") << QStringList{"hold:f1"} << "" << 0 << "1";
    QTest::newRow("a second hold goes to the second boundary") << QStringList{"hold:f1", "hold:f2"} << "" << 4 << "12";
    QTest::newRow("the same hold again stays first") << QStringList{"hold:f1", "hold:f1"} << "" << 0 << "1";
    QTest::newRow("film goes to the second boundary") << QStringList{"film:f2"} << "" << 4 << "2";
    QTest::newRow("power on a held face") << QStringList{"hold:f1", "power:f1"}
                                          << "Face1 is held at a Temperature, and a Heat Flow there would be discarded"
                                          << 0 << "1";
    QTest::newRow("flux") << QStringList{"flux:f3"} << "" << 2 << "-";
    // Heat put on a held face is discarded whichever way it comes, and a face among
    // several picked at once counts as much as one picked alone; the refusal names it.
    QTest::newRow("flux on a held face") << QStringList{"hold:f1", "flux:f1"}
                                         << "Face1 is held at a Temperature, and a Heat Flux there would be discarded"
                                         << 0 << "1";
    QTest::newRow("flux on every face, one of them held")
        << QStringList{"hold:f3", "flux:f1\nf2\nf3\nf4"}
        << "Face3 is held at a Temperature, and a Heat Flux there would be discarded" << -1 << "1";
    QTest::newRow("power on two faces, one of them held")
        << QStringList{"hold:f2", "power:f1\nf2"}
        << "Face2 is held at a Temperature, and a Heat Flow there would be discarded" << -1 << "1";
    QTest::newRow("power on the second boundary's held face")
        << QStringList{"hold:f1", "hold:f2", "power:f2\nf5"}
        << "Face2 is held at a Temperature, and a Heat Flow there would be discarded" << -1 << "12";
    QTest::newRow("a hold on the heat flux's face") << QStringList{"set:thermal.flux:500", "flux:f1\nf2", "hold:f2"}
                                                    << "Face2 carries the Heat Flux, and a Temperature held there "
                                                       "would discard it"
                                                    << -1 << "-";
    QTest::newRow("flux beside a held face") << QStringList{"hold:f1", "flux:f2\nf3"} << "" << 2 << "1";
  }
  void facesTaken() {
    QFETCH(QStringList, takes);
    QFETCH(QString, reason);
    QFETCH(int, role);
    QFETCH(QString, set);
    QTemporaryDir folder;
    ThermalPanel panel;
    QVERIFY(ThermalMeasured(panel, folder.filePath("plate.step")));
    QString why;
    bool taken = false;
    QString token;
    for (const QString& take : takes) {
      const QString word = take.section(':', 0, 0);
      if (word == "set") {
        auto* box = StudiesKit::ByHand<QDoubleSpinBox>(panel, take.section(':', 1, 1));
        QVERIFY(box);
        box->setValue(take.section(':', 2).toDouble());
        continue;
      }
      token = take.section(':', 1);
      // Several faces are one token a line, named together as the window names them.
      QStringList numbers;
      for (const QString& each : token.split('\n')) numbers << each.mid(1);
      const QString name = numbers.size() > 1 ? "Faces " + numbers.join(", ") : "Face" + token.mid(1);
      why.clear();
      taken = panel.TakeFace(word, token, name, {1, 2, 3}, {0, 0, 1}, why);
    }
    QCOMPARE(why, reason);
    QCOMPARE(taken, reason.isEmpty());
    const QString setNow = QString(panel.BoundarySet(0) ? "1" : "") + (panel.BoundarySet(1) ? "2" : "");
    QCOMPARE(setNow.isEmpty() ? QString("-") : setNow, set);
    // A boundary the person set is said without "Default: "; the second, None until a
    // face is taken for it, says nothing.
    const QStringList boundaries = panel.StepFactsNow(QString(), false).boundaries;
    QCOMPARE(boundaries.value(0).startsWith("Default: "), !set.contains('1'));
    if (set.contains('2')) {
      QCOMPARE(boundaries.size(), 2);
      QVERIFY2(!boundaries.at(1).startsWith("Default: "), qPrintable(boundaries.at(1)));
    }
    if (role < 0) return;
    QCOMPARE(panel.PickedFor(role).token, token);
    QCOMPARE(panel.FaceHeldFor(QStringList{"hold", "power", "flux", "radiate", "film"}[role]), token);
  }

  // At the panel's least width the material chooser reads "Select material..." and a
  // card's whole name, as the stress panel's does.
  void theMaterialChooserReadsWhole() {
    ThermalPanel panel;
    panel.resize(panel.minimumWidth(), 900);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTRY_COMPARE(panel.width(), panel.minimumWidth());
    auto* chooser = StudiesKit::ByHand<QComboBox>(panel, "thermal.material");
    for (const QString& text : {QString("Select material..."), QString("Aluminium-6061-T6")})
      QTRY_VERIFY2(chooser->width() >= chooser->fontMetrics().horizontalAdvance(text) + 24,
                   qPrintable(QString("%1 px for %2").arg(chooser->width()).arg(text)));
  }

  // At the panel's least width a face chooser names its side whole, in the side's short
  // form rather than a value cut at an ellipsis, gives the choice whole in its tooltip,
  // and opens a list wide enough to read every choice whole.
  void theFaceChoosersReadWhole() {
    QTemporaryDir folder;
    ThermalPanel panel;
    QVERIFY(ThermalMeasured(panel, folder.filePath("plate.step")));
    panel.resize(panel.minimumWidth(), 900);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTRY_COMPARE(panel.width(), panel.minimumWidth());
    for (const char* id : {"thermal.boundary-1.on", "thermal.boundary-2.on", "thermal.power-on", "thermal.flux-on",
                           "thermal.radiates-on"}) {
      auto* chooser = qobject_cast<ElidedCombo*>(StudiesKit::ByHand<QComboBox>(panel, id));
      QVERIFY2(chooser, id);
      chooser->setCurrentIndex(1);
      const QString whole = chooser->currentText();
      QCOMPARE(whole, QString("the +x side, 1 face at x = 20 mm"));
      const QString shown = chooser->ShownText();
      QCOMPARE(shown, QString("the +x side"));
      QHelpEvent tip(QEvent::ToolTip, QPoint(4, 4), chooser->mapToGlobal(QPoint(4, 4)));
      QApplication::sendEvent(chooser, &tip);
      QTRY_VERIFY(QToolTip::isVisible());
      QVERIFY2(QToolTip::text().contains(whole), qPrintable(QToolTip::text()));
      QToolTip::hideText();
      for (int i = 0; i < chooser->count(); ++i)
        QVERIFY(chooser->view()->minimumWidth() > chooser->fontMetrics().horizontalAdvance(chooser->itemText(i)));
    }
  }

  // The held face against the face a heat flow or a heat flux goes in at: each load's
  // own sentence, the flow's alone saying that the heat study refuses the study.
  void theHeldAndHeatedSentence_data() {
    QTest::addColumn<bool>("flux");
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("heated");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<bool>("inches");
    QTest::newRow("no power") << false << 0 << -1
                              << "no power is put in, so there is no heat flow face for a held one to meet" << false;
    QTest::newRow("nothing held") << false << -1 << 1
                                  << "no boundary holds a temperature, so no powered node is a held one and the engine "
                                     "has nothing to refuse" << false;
    QTest::newRow("the same side") << false << 1 << 1
                                   << "Fixed temperature and heat source faces are the same face (x = 20 mm)." << false;
    QTest::newRow("opposite") << false << 0 << 1
                              << "Fixed temperature face (x = 0 mm) and heat source face (x = 20 mm) are opposite."
                              << false;
    QTest::newRow("an edge") << false << 0 << 5
                             << "Fixed temperature face (x = 0 mm) and heat source face (z = 5 mm) share an edge (x = 0 "
                                "mm, z = 5 mm)." << false;
    QTest::newRow("a picked face") << false << 6 << 2
                                   << "the temperature boundary face is a picked face, whose edges this panel does not "
                                      "know from the box, so the mesh is what counts the nodes: the heat study refuses "
                                      "the study and says how many of them were both, and nothing is drawn" << false;
    // A side's place reads as the part's size does: four places of inches, not six.
    QTest::newRow("opposite, in inches")
        << false << 0 << 1 << "Fixed temperature face (x = 0 in) and heat source face (x = 0.7874 in) are opposite."
        << true;
    QTest::newRow("flux, nothing held") << true << -1 << 1
                                        << "no boundary holds a temperature, so no node the heat flux enters is a "
                                           "held one" << false;
    QTest::newRow("flux, the same side") << true << 1 << 1
                                         << "Fixed temperature and heat flux faces are the same face (x = 20 mm)."
                                         << false;
    QTest::newRow("flux, opposite") << true << 0 << 1
                                    << "Fixed temperature face (x = 0 mm) and heat flux face (x = 20 mm) are opposite."
                                    << false;
    QTest::newRow("flux, an edge") << true << 3 << 1
                                   << "Fixed temperature face (y = 10 mm) and heat flux face (x = 20 mm) share an edge "
                                      "(y = 10 mm, x = 20 mm)." << false;
    QTest::newRow("flux, a picked face") << true << 0 << 6
                                         << "the heat flux face is a picked face, whose edges this panel does not know "
                                            "from the box, so the mesh is what counts the nodes: the heat flux put on a "
                                            "held node leaves through the hold at once" << false;
    QTest::newRow("flux, opposite, in inches")
        << true << 0 << 1 << "Fixed temperature face (x = 0 in) and heat flux face (x = 0.7874 in) are opposite."
        << true;
  }

  void theHeldAndHeatedSentence() {
    QFETCH(bool, flux);
    QFETCH(int, held);
    QFETCH(int, heated);
    QFETCH(QString, sentence);
    QFETCH(bool, inches);
    const double corner[3] = {0, 0, 0};
    const double size[3] = {20, 10, 5};
    const Figures::System before = Figures::Now().system;
    if (inches) Figures::Now().system = Figures::System::Inches;
    const QString said = flux ? ThermalPanel::HeldAndFluxSentence(held, heated, corner, size)
                              : ThermalPanel::HeldAndPoweredSentence(held, heated, corner, size);
    Figures::Now().system = before;
    QCOMPARE(said, sentence);
  }

  // The faces line reads what the study holds now: a flux set, moved or taken off is
  // weighed against the held face as a heat flow is, each heat load on a line of its own.
  void theFacesLineFollowsEachHeatLoad() {
    QTemporaryDir folder;
    ThermalPanel panel;
    QVERIFY(ThermalMeasured(panel, folder.filePath("plate.step")));
    auto* line = panel.findChild<QLabel*>("ThermalFacesLine");
    QVERIFY(line);
    const QString none = "no power is put in, so there is no heat flow face for a held one to meet";
    QCOMPARE(line->text(), none);
    auto* flux = StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.flux");
    auto* fluxOn = StudiesKit::ByHand<QComboBox>(panel, "thermal.flux-on");
    flux->setValue(5000);
    QCOMPARE(fluxOn->currentIndex(), 1);
    const QString fluxOpposite = "Fixed temperature face (x = 0 mm) and heat flux face (x = 20 mm) are opposite.";
    QCOMPARE(line->text(), fluxOpposite);
    QVERIFY(!line->styleSheet().contains("border-left"));
    fluxOn->setCurrentIndex(2);
    QCOMPARE(line->text(),
             QString("Fixed temperature face (x = 0 mm) and heat flux face (y = 0 mm) share an edge (x = 0 mm, y = 0 mm)."));
    QVERIFY(line->styleSheet().contains("border-left"));
    fluxOn->setCurrentIndex(1);
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.power")->setValue(10);
    StudiesKit::ByHand<QComboBox>(panel, "thermal.power-on")->setCurrentIndex(1);
    QCOMPARE(line->text(),
             "Fixed temperature face (x = 0 mm) and heat source face (x = 20 mm) are opposite.\n" + fluxOpposite);
    QVERIFY(!line->styleSheet().contains("border-left"));
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.power")->setValue(0);
    QCOMPARE(line->text(), fluxOpposite);
    flux->setValue(0);
    QCOMPARE(line->text(), none);
  }
};

KESK_TEST(ThermalPanelFormTest)
#include "ThermalPanelFormTest.moc"
