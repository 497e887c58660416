/*
 * Opens a box part, solves a heat study on it once, and then edits the set-up around that one
 * result without solving again. A helper reads five displays into a list of strings, which is
 * compared with one fixed list for a current result and one for a stale result. A table of edits
 * goes through the panel's named controls, and each edit is undone before the next. The last steps
 * type into the spin box itself with inch units on. A failed check ends the test, so later steps
 * can rely on the state left by earlier ones.
 */
#include "KeskTest.h"
#include "UnitsBack.h"
#include "BodiesTestKit.h"

#include "common/Preferences.h"
#include "records/ThermalPlan.h"
#include "sheets/ThermalSheet.h"
#include "studies/ResultPanel.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// A heat result solved in the window answers the set-up it was solved with: any figure or
// choice of that set-up changed afterwards marks it out of date wherever it is shown, and
// set back to what was solved leaves it current again.
class MainWindowThermalOutOfDateTest : public QObject {
  Q_OBJECT

  // Every place the heat result is shown, each as marked or not.
  static QStringList Marks(MainWindow& window) {
    ThermalPanel* panel = window.study().thermalPanel;
    const ResultPanel* summary = window.resultPanels().resultPanel.Made();
    // The order matters: the status entry comes last so that callers can leave it out with mid(0,
    // 4). A null summary or sheet reads as not marked. The legend entry carries its own text, so a
    // match also checks its wording.
    return {panel->StepsView()->OutOfDate() ? "steps marked" : "steps not marked",
            summary && summary->OutOfDateSaid() ? "summary marked" : "summary not marked",
            window.study().thermalSheet && window.study().thermalSheet->OutOfDateSaid() ? "sheet marked"
                                                                                         : "sheet not marked",
            window.viewport->legendMark.isEmpty() ? "legend not marked" : "legend: " + window.viewport->legendMark,
            window.lastMessage.endsWith(": Out of date - Solve again") ? "status marked" : "status not marked"};
  }

 private slots:
  void everyFigureOfTheSetUpMarksTheResult() {
    const KeskTest::UnitsBack back;
    QTemporaryDir folder;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QJsonObject spec{{"name", "fin"}, {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};
    QVERIFY(BodiesKit::OpenPart(window, folder, spec, "fin"));
    QTRY_VERIFY_WITH_TIMEOUT(!window.subshapes.isEmpty(), 60000);
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    ThermalPanel* panel = window.study().thermalPanel;
    QVERIFY(panel);
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->RestoringSetup(), 60000);
    QString why;
    QVERIFY2(panel->SetControl("ThermalMaterialChoice", "Custom", why), qPrintable(why));
    QVERIFY2(panel->SetControl("ThermalConductivity", "200", why), qPrintable(why));
    QVERIFY2(panel->SetControl("ThermalFlux", "5000", why), qPrintable(why));
    QVERIFY2(panel->SetControl("ThermalMeshSize", "3", why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!panel->ReadingCard() && !panel->ReadingSubject(), 60000);
    QVERIFY2(panel->Start(why), qPrintable(why));
    // Waits for solving to end, not for success, so a failed solve stops here early and the next
    // check prints what the panel said.
    QTRY_VERIFY_WITH_TIMEOUT(panel->OutcomeNow() != ThermalPanel::Solving, 180000);
    QVERIFY2(panel->OutcomeNow() == ThermalPanel::Solved, qPrintable(panel->LastSettlement().said));
    QTRY_VERIFY_WITH_TIMEOUT(window.viewport->FieldShown(), 60000);
    const QStringList current{"steps not marked", "summary not marked", "sheet not marked", "legend not marked",
                              "status not marked"};
    const QStringList stale{"steps marked", "summary marked", "sheet marked", "legend: Out of date - Solve again",
                            "status marked"};
    // The baseline: without it, a mark that was already showing could pass for the effect of the
    // first change.
    QCOMPARE(Marks(window), current);

    struct Change {
      const char* control;
      const char* changed;
      const char* solved;
    };
    // The solved column must match the set-up at the time of the solve. Flux, conductivity, mesh
    // size and material were set above; the other five were not, so they rely on the panel's
    // starting values, such as 20 for the temperature.
    const Change changes[] = {
        {"ThermalBoundary1Temperature", "30", "20"},
        {"ThermalFlux", "6000", "5000"},
        {"ThermalConductivity", "150", "200"},
        {"ThermalMeshSize", "2", "3"},
        {"ThermalElementOrder", "1", "2"},
        {"ThermalBoundary2Kind", "Convection", "None"},
        {"ThermalPower", "2", "0"},
        {"ThermalEmissivity", "0.5", "0"},
        {"ThermalMaterialChoice", "Aluminium-6061-T6", "Custom"},
    };
    for (const Change& change : changes) {
      const QString row = QString::fromLatin1(change.control);
      if (row == "ThermalMaterialChoice" && !panel->UsableMaterials().contains(change.changed)) continue;
      QVERIFY2(panel->SetControl(row, change.changed, why), qPrintable(row + ": " + why));
      QVERIFY2(Marks(window) == stale, qPrintable(row + " changed: " + Marks(window).join(", ")));
      QVERIFY2(panel->SetControl(row, change.solved, why), qPrintable(row + ": " + why));
      // The material row needs a second step, because the solved set-up is Custom together with a
      // conductivity of 200.
      if (row == "ThermalMaterialChoice")
        QVERIFY2(panel->SetControl("ThermalConductivity", "200", why), qPrintable(row + ": " + why));
      // Compares entries 0 to 3 only; the status message is not checked after a value is set back.
      QVERIFY2(Marks(window).mid(0, 4) == current.mid(0, 4),
               qPrintable(row + " set back: " + Marks(window).join(", ")));
    }

    // Under inches the held temperature reads in °F: 86 °F typed is another set-up than
    // the solved 20 °C, and 68 °F typed back, which comes to 20 °C again through the
    // conversion, is the same one.
    QVERIFY(Preferences::The()->SetUnitSystem("in", why));
    QDoubleSpinBox* held = nullptr;
    for (QDoubleSpinBox* box : panel->findChildren<QDoubleSpinBox*>())
      if (box->property("handId").toString() == "thermal.boundary-1.held-at") held = box;
    QVERIFY(held);
    // Ctrl+A selects the old figure so that the typed one replaces it, and Return commits the
    // entry.
    const auto typeHeld = [held](const QString& figure) {
      held->setFocus();
      QTest::keyClick(held, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(held, figure);
      QTest::keyClick(held, Qt::Key_Return);
    };
    const auto heldC = [panel] { return panel->PlanNow().boundaries[0].temperatureC; };
    typeHeld("86");
    // (86 - 32) / 1.8 = 30; the tolerance allows for rounding in the conversion.
    QVERIFY2(std::abs(heldC() - 30) < 1e-6, qPrintable(QString::number(heldC())));
    QCOMPARE(Marks(window), stale);
    typeHeld("68");
    QVERIFY2(std::abs(heldC() - 20) < 1e-6, qPrintable(QString::number(heldC())));
    QCOMPARE(Marks(window).mid(0, 4), current.mid(0, 4));
  }
};

KESK_GL_TEST(MainWindowThermalOutOfDateTest)
#include "MainWindowThermalOutOfDateTest.moc"
