#include "KeskTest.h"

#include "BodiesTestKit.h"
#include "commands/Feedback.h"
#include "common/Figures.h"
#include "common/Samples.h"
#include "engine/EngineInternal.h"
#include "project/HistoryWindow.h"
#include "studies/StudyPanel.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"
#include "window/MainWindow.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/docks/PreferencesFamily.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/SamplesFamily.h"

#include <QRegularExpression>
#include "window/menus/MenuBarFamily.h"
#include "window/part/StepsFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QFile>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>
#include <utility>

namespace {

// The stand-in's 20 x 10 x 5 mm box written at part, and the window shown on its view,
// with nobody at it to be asked.
bool StepsPlateShown(MainWindow& window, const QString& part) {
  QFile file(part);
  if (!file.open(QIODevice::WriteOnly) || file.write("ISO-10303-21; a box of 20 x 10 x 5 mm\n") < 0) return false;
  file.close();
  window.NobodyIsHere();
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  window.pages().ShowViewportPage();
  return true;
}

// The window shown with a 20 x 10 x 5 mm box named name opened in folder, its stress
// study measured on the Strength workspace, reached from the Part workspace whichever
// one a window before this one was left on.
bool StepsBoxOnStrength(MainWindow& window, const QTemporaryDir& folder, const QString& name) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  const QJsonObject spec{{"name", name},
                         {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};
  if (!BodiesKit::OpenPart(window, folder, spec, name) ||
      !QTest::qWaitFor([&window] { return !window.subshapes.isEmpty(); }, 20000))
    return false;
  window.workspacesSide().workspaces->SwitchTo("Model");
  window.workspacesSide().workspaces->SwitchTo("Strength");
  StudyPanel* panel = window.study().studyPanel;
  return QTest::qWaitFor([panel] { return panel->Measured() && !panel->RestoringSetup(); }, 20000);
}

// The -z and +z faces of the stand-in's 20 x 10 x 5 mm box, as the part session names them.
const QString kStepsBottom = QStringLiteral("face:Plane:200:10,5,0:0,0,-1:-:1");
const QString kStepsTop = QStringLiteral("face:Plane:200:10,5,5:0,0,1:-:2");

StudyPanel::PickedFace StepsFace(const QString& token, const QString& name, int index) {
  StudyPanel::PickedFace face;
  face.token = token;
  face.name = name;
  face.index = index;
  face.planar = true;
  return face;
}

QJsonObject StepsSpecOn(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

// What an edit changes, read off the panel as a text that the test compares exactly.
QString StepsRead(StudyPanel* panel, const QString& what) {
  if (what == "restraint") {
    QStringList names;
    for (const StudyPanel::PickedFace& face : panel->FacesOf("restraint")) names << face.name;
    return names.join(", ");
  }
  if (what == "load") {
    QStringList names;
    for (const StudyPanel::PickedFace& face : panel->FacesOf("load")) names << face.name;
    return names.join(", ");
  }
  if (what == "material") return panel->MaterialChosenName();
  if (what == "size") return QString::number(panel->SetUpStateNow().sizeMm);
  if (what == "held") return QString::number(panel->SetUpStateNow().held);
  if (what == "kind") return QString::number(panel->SetUpStateNow().loadKind);
  // A control of the form's by its hand id, as it reads.
  if (auto* box = KeskTest::WithHandId<QDoubleSpinBox>(panel, what)) return QString::number(box->value());
  if (auto* box = KeskTest::WithHandId<QSpinBox>(panel, what)) return QString::number(box->value());
  if (auto* check = KeskTest::WithHandId<QCheckBox>(panel, what)) return check->isChecked() ? "true" : "false";
  if (auto* chooser = KeskTest::WithHandId<QComboBox>(panel, what)) return QString::number(chooser->currentIndex());
  if (auto* line = KeskTest::WithHandId<QLineEdit>(panel, what)) return line->text();
  return {};
}

}  // namespace

// A study's set-up as the person works on it and leaves it. A person's edit of a stress
// study's set-up is a step of the window's Undo, with a row
// of its own in Edit > History: Undo right after it takes back that edit, not the one
// before it, and puts the panel, the study kept beside the part and the project's mark
// back as they stood; Redo does the edit again.
class MainWindowStudyStepsTest : public QObject {
  Q_OBJECT

 private slots:
  void aSetUpEditIsAStep_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("reads");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("fixed support") << "fixed" << "restraint" << "Fixed Support on Face 1 (Body 1)" << ""
                                   << "Face 1 (Body 1)";
    QTest::newRow("face taken off") << "unfix" << "load" << "Remove Face 2 (Body 1) from Force"
                                    << "Face 2 (Body 1)" << "";
    QTest::newRow("material") << "material" << "material" << "Material Aluminium 6061-T6" << "Steel-S235"
                              << "Aluminium-6061-T6";
    QTest::newRow("element size") << "size" << "size" << "Element size 3 mm" << "1.5" << "3";
    QTest::newRow("fixed side") << "held" << "held" << "Fixed @" << "0" << "2";
    QTest::newRow("load kind") << "kind" << "kind" << "Load kind @" << "0" << "1";
    // The model's hand sets the chooser: one step, named as the row is.
    QTest::newRow("hand's load kind") << "hand" << "kind" << "Load kind a pressure" << "0" << "1";
    // The materials page's Assign to Study hands the card as the library names it; the
    // step names it as the material box shows it.
    QTest::newRow("card assigned") << "assigned" << "material" << "Material Aluminium 6061-T6" << "Steel-S235"
                                   << "Aluminium-6061-T6";
    // The load cases and More Settings' options, as the person sets them there.
    QTest::newRow("case added") << "case added" << "study.load-cases" << "Load cases 2" << "1" << "2";
    QTest::newRow("case taken off") << "case taken off" << "study.load-cases" << "Load cases 1" << "2" << "1";
    // A study of one case writes no name for it: the name is the second case's.
    QTest::newRow("case renamed") << "case renamed" << "study.case-2.name" << "Case 2 name hoisting" << "braking"
                                  << "hoisting";
    QTest::newRow("fatigue ticked") << "fatigue" << "study.fatigue" << "Fatigue life on" << "false" << "true";
    QTest::newRow("gravity typed") << "gravity" << "study.gravity" << "Gravity 9.81 m/s2" << "0" << "9.81";
    QTest::newRow("gravity direction") << "gravity direction" << "study.gravity-direction" << "Gravity direction -y"
                                       << "0" << "2";
    QTest::newRow("hand's gravity") << "hand's gravity" << "study.gravity" << "Gravity 9.81 m/s2" << "0" << "9.81";
    // The figures typed for a material of no card, in the units their boxes show.
    QTest::newRow("typed modulus") << "typed" << "study.youngs" << "Young's modulus 70000 MPa" << "200000"
                                   << "70000";
    QTest::newRow("typed ratio") << "typed" << "study.poisson" << "Poisson's ratio 0.33" << "0.3" << "0.33";
    QTest::newRow("typed yield") << "typed" << "study.yield" << "Yield 275 MPa" << "235" << "275";
    QTest::newRow("typed density") << "typed" << "study.density" << QString("Density 2700 kg/m\u00b3") << "7850" << "2700";
    QTest::newRow("typed name") << "typed" << "study.material-name" << "Material name Al 6061" << "plate steel"
                                << "Al 6061";
  }
  void aSetUpEditIsAStep() {
    QFETCH(QString, edit);
    QFETCH(QString, reads);
    QFETCH(QString, title);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    MainWindow window;
    QVERIFY(StepsPlateShown(window, part));
    window.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
    QTRY_VERIFY_WITH_TIMEOUT(window.studyDock->isVisible(), 60000);
    StudyPanel* panel = window.study().studyPanel;
    panel->SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!panel->ReadingSubject() && panel->Measured() && !panel->Carrying(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(panel->LibraryAnswered(), 60000);
    // The set-up as it was saved: a material and the load's face, at 1.5 mm.
    QString reason;
    QVERIFY2(panel->SetBodyMaterial("Solid1", "Steel-S235", reason), qPrintable(reason));
    QVERIFY2(panel->AddFaces("load", {StepsFace(kStepsTop, "Face 2 (Body 1)", 2)}, reason), qPrintable(reason));
    const auto sizeBox = [panel]() -> QDoubleSpinBox* {
      for (QDoubleSpinBox* box : panel->findChildren<QDoubleSpinBox*>())
        if (box->property("handId").toString() == "study.element-size") return box;
      return nullptr;
    };
    QDoubleSpinBox* elementSize = sizeBox();
    QVERIFY(elementSize);
    elementSize->setValue(1.5);
    auto* cases = KeskTest::WithHandId<QSpinBox>(panel, "study.load-cases");
    QVERIFY(cases);
    if (edit == "case taken off" || edit == "case renamed") cases->setValue(2);
    // Gravity has a direction once there is gravity.
    auto* gravity = KeskTest::WithHandId<QDoubleSpinBox>(panel, "study.gravity");
    QVERIFY(gravity);
    if (edit == "gravity direction") gravity->setValue(9.81);
    // A material of no card, its figures as the panel puts them: none of them a step.
    if (edit == "typed") {
      QVERIFY2(panel->SetControl("StudyMaterialChoice", "Custom", reason), qPrintable(reason));
      auto* name = KeskTest::WithHandId<QLineEdit>(panel, "study.material-name");
      QVERIFY(name);
      name->setText("plate steel");
      const std::pair<const char*, double> figures[] = {
          {"study.youngs", 200000}, {"study.poisson", 0.3}, {"study.yield", 235}, {"study.density", 7850}};
      for (const auto& [id, value] : figures) {
        auto* box = KeskTest::WithHandId<QDoubleSpinBox>(panel, id);
        QVERIFY(box);
        box->setValue(value);
      }
    }
    // More Settings open, as a person reaches its rows.
    panel->ShowMoreSettings(true);
    window.project().NoteSavedPoint();
    QVERIFY(!window.project().unsaved);
    const QString kept = folder.filePath("plate.study.json");
    const QJsonObject savedSpec = StepsSpecOn(kept);
    QVERIFY(!savedSpec.isEmpty());
    // The part's edit made before, which Undo must not reach first.
    bool earlierUndone = false;
    window.steps().PushUserStep(
        "Edit plate", false, [&earlierUndone](QString&) { return earlierUndone = true; },
        [](QString&) { return true; });
    QCOMPARE(StepsRead(panel, reads), before);

    const std::function<bool()> doIt = [&]() -> bool {
      if (edit == "fixed") return panel->AddFaces("restraint", {StepsFace(kStepsBottom, "Face 1 (Body 1)", 1)}, reason);
      if (edit == "unfix") return panel->RemoveFace("load", 0, reason);
      if (edit == "material") {
        panel->MaterialForBody(0, "Aluminium-6061-T6");
        return true;
      }
      if (edit == "held" || edit == "kind") {
        // As a person's pick: the chooser changes, then says it was activated.
        auto* chooser = edit == "held" ? KeskTest::WithHandId<QComboBox>(panel, "study.held-on")
                                       : KeskTest::WithHandId<QComboBox>(panel, "study.load-kind");
        if (!chooser) return false;
        const int at = edit == "held" ? 2 : 1;
        chooser->setCurrentIndex(at);
        emit chooser->activated(at);
        if (title.endsWith("@")) title.replace("@", chooser->currentText());
        return true;
      }
      if (edit == "hand") return panel->SetControl("StudyLoadKind", "a pressure", reason);
      if (edit == "assigned") return panel->SetControl("StudyMaterialChoice", "Aluminium-6061-T6", reason);
      if (edit == "hand's gravity") return panel->SetControl("StudyGravityRow", "9.81", reason);
      if (edit == "case added" || edit == "case taken off") {
        cases->setFocus();
        cases->setValue(edit == "case added" ? 2 : 1);
        return true;
      }
      if (edit == "case renamed") {
        auto* name = KeskTest::WithHandId<QLineEdit>(panel, "study.case-2.name");
        if (!name) return false;
        name->setFocus();
        name->selectAll();
        // Typed over the name at once, as a paste does.
        name->insert("hoisting");
        return true;
      }
      if (edit == "fatigue") {
        auto* fatigue = KeskTest::WithHandId<QCheckBox>(panel, "study.fatigue");
        if (!fatigue) return false;
        fatigue->click();
        return true;
      }
      if (edit == "gravity") {
        gravity->setFocus();
        gravity->setValue(9.81);
        return true;
      }
      if (edit == "gravity direction") {
        auto* towards = KeskTest::WithHandId<QComboBox>(panel, "study.gravity-direction");
        if (!towards) return false;
        towards->setCurrentIndex(2);
        emit towards->activated(2);
        return true;
      }
      if (edit == "typed") {
        if (auto* name = KeskTest::WithHandId<QLineEdit>(panel, reads)) {
          name->setFocus();
          name->selectAll();
          name->insert(after);
          return true;
        }
        auto* box = KeskTest::WithHandId<QDoubleSpinBox>(panel, reads);
        if (!box) return false;
        box->setFocus();
        box->setValue(after.toDouble());
        return true;
      }
      elementSize->setValue(3);
      return true;
    };
    QVERIFY2(doIt(), qPrintable(reason));
    QCOMPARE(StepsRead(panel, reads), after);
    QCOMPARE(window.steps().UndoTitleNow(), title);
    window.bar().RefreshEditMenu();
    QCOMPARE(window.bar().undoAction->text(), QString("Undo %1").arg(title));
    const auto rowsNamed = [&window](const QString& named) {
      int found = 0;
      for (const HistoryStepRow& row : window.steps().HistoryRows())
        if (row.title == named) ++found;
      return found;
    };
    QCOMPARE(rowsNamed(title), 1);
    QVERIFY(window.project().unsaved);
    QVERIFY(StepsSpecOn(kept) != savedSpec);

    window.bar().undoAction->trigger();
    QVERIFY(!earlierUndone);
    QCOMPARE(StepsRead(panel, reads), before);
    QCOMPARE(StepsSpecOn(kept), savedSpec);
    QVERIFY(!window.project().unsaved);
    QCOMPARE(window.bar().undoAction->text(), QString("Undo Edit plate"));
    QCOMPARE(window.bar().redoAction->text(), QString("Redo %1").arg(title));

    window.bar().redoAction->trigger();
    QCOMPARE(StepsRead(panel, reads), after);
    QVERIFY(StepsSpecOn(kept) != savedSpec);
    QVERIFY(window.project().unsaved);
    QCOMPARE(window.bar().undoAction->text(), QString("Undo %1").arg(title));
  }

  // The same for the thermal study: a face taken for the heat, the heat typed, the
  // element size typed and a boundary's kind chosen.
  void aThermalSetUpEditIsAStep_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // A face taken names the figure it now carries, as a force's step does; the heat by
    // the name of its box in the panel, "Heat Flow, W", as the typed heat's step does.
    QTest::newRow("heat source face") << "face" << "Heat Flow 5 W on Face 2 (Body 1)" << "" << "Face 2 (Body 1)";
    QTest::newRow("held face") << "hold" << QString("Temperature 20 \u00b0C on Face 2 (Body 1)") << ""
                               << "Face 2 (Body 1)";
    QTest::newRow("heat flow") << "power" << "Heat Flow 10 W" << "5" << "10";
    QTest::newRow("element size") << "size" << "Element size 3 mm" << "1.5" << "3";
    QTest::newRow("boundary kind") << "kind" << "First boundary Convection" << "Temperature" << "Convection";
    QTest::newRow("boundary temperature") << "held-at" << QString("First boundary temperature 30 \u00b0C")
                                          << "20" << "30";
    QTest::newRow("emissivity") << "emissivity" << "Emissivity 0.5" << "0" << "0.5";
    QTest::newRow("heat source side") << "power-on" << "Heat Flow face @" << "1" << "2";
    // The model's hand sets a box that has no keyboard: one step all the same.
    QTest::newRow("hand's heat flow") << "hand" << "Heat Flow 12 W" << "5" << "12";
  }
  void aThermalSetUpEditIsAStep() {
    QFETCH(QString, edit);
    QFETCH(QString, title);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    MainWindow window;
    QVERIFY(StepsPlateShown(window, part));
    // A box's value is the person's own while the box has the window's keyboard, though
    // another window be the active one (as beside the other tests on one screen).
    QWidget other;
    other.show();
    other.activateWindow();
    window.workspacesSide().workspaces->SwitchTo(QStringLiteral("Thermal"));
    ThermalPanel* panel = window.study().thermalPanel.Get();
    QVERIFY(panel);
    QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), 60000);
    panel->SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!panel->ReadingSubject() && panel->Measured() && !panel->RestoringSetup(), 60000);
    auto* power = KeskTest::WithHandId<QDoubleSpinBox>(panel, "thermal.power");
    auto* size = KeskTest::WithHandId<QDoubleSpinBox>(panel, "thermal.element-size");
    auto* kind = KeskTest::WithHandId<QComboBox>(panel, "thermal.boundary-1.kind");
    auto* heldAt = KeskTest::WithHandId<QDoubleSpinBox>(panel, "thermal.boundary-1.held-at");
    auto* emissivity = KeskTest::WithHandId<QDoubleSpinBox>(panel, "thermal.emissivity");
    auto* powerOn = KeskTest::WithHandId<QComboBox>(panel, "thermal.power-on");
    QVERIFY(power && size && kind && heldAt && emissivity && powerOn);
    const auto read = [&]() -> QString {
      if (edit == "face") return panel->PickedFor(1).name;
      if (edit == "hold") return panel->PickedFor(4).name;
      if (edit == "held-at") return QString::number(heldAt->value());
      if (edit == "emissivity") return QString::number(emissivity->value());
      if (edit == "power-on") return QString::number(powerOn->currentIndex());
      if (edit == "hand") return QString::number(power->value());
      if (edit == "power") return QString::number(power->value());
      if (edit == "size") return QString::number(size->value());
      return kind->currentText();
    };
    // The set-up as it was saved: the first boundary held, 5 W put in, at 1.5 mm.
    QString reason;
    QVERIFY2(panel->TakeFace("hold", kStepsBottom, "Face 1 (Body 1)", {10, 5, 0}, {0, 0, -1}, reason),
             qPrintable(reason));
    size->setFocus();
    size->setValue(1.5);
    power->setFocus();
    power->setValue(5);
    window.project().NoteSavedPoint();
    QVERIFY(!window.project().unsaved);
    const QStringList kept = QDir(folder.path()).entryList({"*.thermalstudy.json"}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    const QJsonObject savedSpec = StepsSpecOn(folder.filePath(kept.first()));
    bool earlierUndone = false;
    window.steps().PushUserStep(
        "Edit plate", false, [&earlierUndone](QString&) { return earlierUndone = true; },
        [](QString&) { return true; });
    QCOMPARE(read(), before);

    if (edit == "face" || edit == "hold") {
      QVERIFY2(panel->TakeFace(edit == "face" ? "power" : "hold", kStepsTop, "Face 2 (Body 1)", {10, 5, 5}, {0, 0, 1},
                               reason),
               qPrintable(reason));
    } else if (edit == "power" || edit == "size" || edit == "held-at" || edit == "emissivity") {
      QDoubleSpinBox* box = edit == "power" ? power : edit == "size" ? size : edit == "held-at" ? heldAt : emissivity;
      box->setFocus();
      box->setValue(edit == "power" ? 10 : edit == "size" ? 3 : edit == "held-at" ? 30 : 0.5);
    } else if (edit == "power-on") {
      powerOn->setCurrentIndex(2);
      emit powerOn->activated(2);
      title.replace("@", powerOn->currentText());
    } else if (edit == "hand") {
      kind->setFocus();
      QVERIFY2(panel->SetControl("ThermalPowerW", "12", reason), qPrintable(reason));
    } else {
      kind->setCurrentIndex(1);
      emit kind->activated(1);
    }
    QCOMPARE(read(), after);
    QCOMPARE(window.steps().UndoTitleNow(), title);
    int rows = 0;
    for (const HistoryStepRow& row : window.steps().HistoryRows()) rows += row.title == title ? 1 : 0;
    QCOMPARE(rows, 1);
    QVERIFY(window.project().unsaved);

    window.bar().RefreshEditMenu();
    window.bar().undoAction->trigger();
    QVERIFY(!earlierUndone);
    QCOMPARE(read(), before);
    QCOMPARE(StepsSpecOn(folder.filePath(kept.first())), savedSpec);
    QVERIFY(!window.project().unsaved);
    QCOMPARE(window.bar().redoAction->text(), QString("Redo %1").arg(title));
    window.bar().redoAction->trigger();
    QCOMPARE(read(), after);
    QVERIFY(window.project().unsaved);
    QCOMPARE(window.bar().undoAction->text(), QString("Undo %1").arg(title));
  }

  // A convergence setting is kept beside the part the moment it is set, and marks the
  // part's tab, as every other set-up edit does.
  void aSeriesSettingIsKeptAtOnce_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("convergence ticked") << "study.convergence" << "meshes" << "" << "3";
    QTest::newRow("mesh series") << "study.meshes" << "meshes" << "3" << "4";
    QTest::newRow("refine by") << "study.finer-by" << "refineBy" << "1.5" << "2";
    QTest::newRow("settle") << "study.settled-at" << "settledWithin" << "0.01" << "0.02";
    QTest::newRow("stop") << "study.stops-at" << "budgetSeconds" << "900" << "600";
  }
  void aSeriesSettingIsKeptAtOnce() {
    QFETCH(QString, edit);
    QFETCH(QString, key);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(StepsBoxOnStrength(window, folder, "bracket"));
    StudyPanel* panel = window.study().studyPanel;
    QTRY_VERIFY_WITH_TIMEOUT(panel->LibraryAnswered(), 60000);
    QString why;
    QVERIFY2(panel->SetBodyMaterial("Solid1", "Steel-S235", why), qPrintable(why));
    panel->ShowMoreSettings(true);
    auto* convergence = KeskTest::WithHandId<QCheckBox>(panel, "study.convergence");
    QVERIFY(convergence);
    if (edit != "study.convergence") convergence->click();
    const QString kept = folder.filePath("bracket.study.json");
    const auto read = [&kept, &key] {
      const QJsonValue value = StepsSpecOn(kept).value("convergence").toObject().value(key);
      return value.isUndefined() ? QString() : QString::number(value.toDouble());
    };
    QCOMPARE(read(), before);
    window.project().NoteSavedPoint();
    window.docs().NoteDocumentState();
    const int tab = window.docs().CurrentDocument();
    DocumentTabs* tabs = window.docs().documentTabs;
    QVERIFY(!tabs->Unsaved(tab));

    if (edit == "study.convergence") {
      convergence->click();
    } else if (auto* whole = KeskTest::WithHandId<QSpinBox>(panel, edit)) {
      whole->setFocus();
      whole->setValue(after.toInt());
    } else {
      auto* box = KeskTest::WithHandId<QDoubleSpinBox>(panel, edit);
      QVERIFY(box);
      box->setFocus();
      // The settle box reads in per cent.
      box->setValue(key == "settledWithin" ? after.toDouble() * 100 : after.toDouble());
    }
    QCOMPARE(read(), after);
    QVERIFY(window.project().unsaved);
    QVERIFY(tabs->Unsaved(tab));
    QVERIFY2(tabs->Said().value(tab).contains("\tunsaved\t"), qPrintable(tabs->Said().value(tab)));
  }

  // A study's set-up is kept beside its part under the study's own name, whichever tab
  // was in front in between: none is written under the name the form starts with.
  void aStudyIsKeptUnderItsOwnName() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(StepsBoxOnStrength(window, folder, "holder"));
    StudyPanel* panel = window.study().studyPanel;
    QTRY_VERIFY_WITH_TIMEOUT(panel->LibraryAnswered(), 60000);
    window.viewport->SelectFaces({2});
    QString why;
    QVERIFY2(window.study().TakeFaceIntoStudy("restraint", why, "fixed"), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(panel->FacesOf("restraint").size(), qsizetype(1), 60000);
    QVERIFY2(panel->SetBodyMaterial("Solid1", "Steel-S235", why), qPrintable(why));
    const int tab = window.docs().CurrentDocument();
    QVERIFY2(window.docs().SwitchToDocument(0, why), qPrintable(why));
    QVERIFY2(window.docs().SwitchToDocument(tab, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(panel->MaterialChosenName() == "Steel-S235", 60000);
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    QTRY_VERIFY_WITH_TIMEOUT(window.study().thermalPanel->Measured(), 60000);
    QVERIFY2(window.docs().SwitchToDocument(0, why), qPrintable(why));
    QVERIFY2(window.docs().SwitchToDocument(tab, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(window.study().thermalPanel->Measured(), 60000);
    QCoreApplication::processEvents();
    // The name box back at the form's starting name, as a tab with no part leaves it,
    // while the part's set-up changes: the study is still the part's own.
    window.workspacesSide().workspaces->SwitchTo("Strength");
    auto* named = KeskTest::WithHandId<QLineEdit>(panel, "study.named");
    QVERIFY(named);
    named->setText("study");
    QVERIFY2(panel->SetBodyMaterial("Solid1", "Aluminium-6061-T6", why), qPrintable(why));
    const auto studies = [&folder] {
      QStringList found;
      QDirIterator files(folder.path(), {"*study.json"}, QDir::Files, QDirIterator::Subdirectories);
      while (files.hasNext()) found << QFileInfo(files.next()).fileName();
      found.sort();
      return found;
    };
    QCOMPARE(studies(), QStringList{"holder.study.json"});
    QFile kept(QDirIterator(folder.path(), {"holder.study.json"}, QDir::Files, QDirIterator::Subdirectories).next());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(kept.readAll()).object().value("material").toObject().value("name").toString(),
             QString("Aluminium-6061-T6"));
  }

  // A support set on a part's study marks the part's tab as the title is marked, and the
  // way out names the study whose set-up no file holds as it is now.
  void aStudyEditMarksItsPartAndTheWayOutNamesIt() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(StepsBoxOnStrength(window, folder, "bracket"));
    StudyPanel* panel = window.study().studyPanel;
    window.project().NoteSavedPoint();
    const int tab = window.docs().CurrentDocument();
    QVERIFY(tab >= 1);
    DocumentTabs* tabs = window.docs().documentTabs;
    QVERIFY(!tabs->Unsaved(tab));

    window.viewport->SelectFaces({2});
    QString why;
    QVERIFY2(window.study().TakeFaceIntoStudy("restraint", why, "fixed"), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(panel->FacesOf("restraint").size(), qsizetype(1), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(window.project().unsaved, 60000);
    QVERIFY(tabs->Unsaved(tab));
    QVERIFY2(tabs->Said().value(tab).contains("\tunsaved\t"), qPrintable(tabs->Said().value(tab)));

    QString asked;
    QTimer::singleShot(0, &window, [&asked] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box->objectName() != "UnsavedWorkBox") return;
      asked = box->informativeText();
      box->button(QMessageBox::Cancel)->click();
    });
    QVERIFY(!window.projectLife().KeepWorkFirst());
    QVERIFY2(asked.contains("\nThe set-up of the Static Stress study of bracket changed since the last save: Fixed "
                            "Support on Face 2 (Body 1); Save keeps the change."),
             qPrintable(asked));
    // The part itself is as saved: only its study is named as changed.
    QVERIFY2(asked.count("changed since the last save") == 1, qPrintable(asked));

    // Saved, the set-up is what the files hold: neither the tab nor the way out says more.
    window.project().NoteSavedPoint();
    window.docs().NoteDocumentState();
    QVERIFY(!tabs->Unsaved(tab));
  }

  // The Mesh row writes its element size in the units chosen now, in both studies: a
  // switch of units writes it again, and one back leaves no row in the old unit.
  void theMeshRowFollowsTheUnits_data() {
    QTest::addColumn<QString>("workspace");
    QTest::newRow("stress") << "Strength";
    QTest::newRow("thermal") << "Thermal";
  }
  void theMeshRowFollowsTheUnits() {
    QFETCH(QString, workspace);
    const auto units = qScopeGuard([] { Figures::Now() = Figures::Setting{}; });
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(StepsBoxOnStrength(window, folder, "bracket"));
    StudyStepsView* steps = window.study().studyPanel->StepsView();
    if (workspace == "Thermal") {
      window.workspacesSide().workspaces->SwitchTo("Thermal");
      ThermalPanel* heat = window.study().thermalPanel.Get();
      QVERIFY(heat);
      QTRY_VERIFY_WITH_TIMEOUT(heat->Measured() && !heat->RestoringSetup(), 60000);
      steps = heat->StepsView();
    }
    QVERIFY(steps);
    const auto meshRow = [steps] {
      for (const QString& row : steps->TreeSaid())
        if (row.startsWith("Mesh\t")) return row;
      return QString();
    };
    QVERIFY2(meshRow().endsWith(" mm elements"), qPrintable(meshRow()));
    Figures::Now().system = Figures::System::Inches;
    window.preferences().PreferencesGroupChanged(QStringLiteral("units"));
    // The fitted size is the window's own round figure: in inches it says the one it is.
    QVERIFY2(QRegularExpression(" in \\(\\d+(\\.\\d+)? mm\\) elements$").match(meshRow()).hasMatch() ||
                 meshRow().endsWith(" in elements"),
             qPrintable(meshRow()));
    Figures::Now() = Figures::Setting{};
    window.preferences().PreferencesGroupChanged(QStringLiteral("units"));
    QVERIFY2(meshRow().endsWith(" mm elements"), qPrintable(meshRow()));
  }

  // The way out says what was done to a study's set-up since the save, in its steps'
  // Undo words, each of them; an edit made before the save is not said.
  // Each edit names what it changed (a direction chosen alone, not the force it left),
  // and both studies of one part are said in one sentence.
  void theWayOutSaysWhatChangedInAStudy_data() {
    QTest::addColumn<double>("beforeSave");  // a force set before the save; 0 for none
    // "force=N", "direction=index", "reverse", "unreverse", "load face" and "no load face" for the bottom face
    // added to the force and taken from it, "size=mm" for the stress study's element size, "heat=W", "flux=W/m2",
    // "second held", "second at=C", "material=index" for the thermal card, and "inches" for the units chosen
    // after the edits before it; "=saved" is the value the box held at the save
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<bool>("apart");         // each edit an hour after the one before; at once otherwise
    QTest::addColumn<QString>("said");
    const QString study = "\nThe set-up of the Static Stress study of bracket changed since the last save: ";
    QTest::newRow("one force") << 0.0 << QStringList{"force=600"} << true
                               << study + "Force 600 N; Save keeps the change.";
    QTest::newRow("one since, one before") << 450.0 << QStringList{"force=600"} << true
                                           << study + "Force 600 N; Save keeps the change.";
    QTest::newRow("joined across the save") << 450.0 << QStringList{"force=600"} << false
                                            << study + "Force 600 N; Save keeps the change.";
    // A value set again and again is one change, said as it stands now, where its latest
    // edit stands; one set back to where the save left it is no change at all.
    QTest::newRow("one figure four times") << 0.0 << QStringList{"force=600", "force=700", "force=800", "force=900"}
                                           << true << study + "Force 900 N; Save keeps the change.";
    QTest::newRow("a figure, a direction, the figure again")
        << 0.0 << QStringList{"force=600", "direction=2", "force=700"} << true
        << study + "Force direction -X and Force 700 N; Save keeps the changes.";
    QTest::newRow("set back to the save, then turned")
        << 550.0 << QStringList{"force=600", "reverse", "force=550", "unreverse", "direction=2"} << true
        << study + "Force direction -X; Save keeps the change.";
    // The figure's step began before the save and was joined after it: where the save
    // left the figure is what it is held against.
    QTest::newRow("joined across the save, typed back to it")
        << 450.0 << QStringList{"force=600", "force=450", "direction=2"} << false
        << study + "Force direction -X; Save keeps the change.";
    // So is every other edit of the set-up: a face, the element size, a thermal figure.
    QTest::newRow("a face added and taken away")
        << 0.0 << QStringList{"load face", "no load face", "force=600"} << true
        << study + "Force 600 N; Save keeps the change.";
    // The face and the figure of one load are one thing set up, named once.
    QTest::newRow("a face and its force") << 0.0 << QStringList{"load face", "force=600"} << true
                                          << study + "Force 600 N on Face 1 (Body 1); Save keeps the change.";
    QTest::newRow("a face added, the force typed, the face taken away")
        << 0.0 << QStringList{"load face", "force=600", "no load face", "load face"} << true
        << study + "Force 600 N on Face 1 (Body 1); Save keeps the change.";
    QTest::newRow("the element size twice") << 0.0 << QStringList{"size=3", "size=4"} << true
                                            << study + "Element size 4 mm; Save keeps the change.";
    QTest::newRow("the element size set back")
        << 0.0 << QStringList{"size=3", "force=600", "size=saved"} << true
        << study + "Force 600 N; Save keeps the change.";
    const QString thermal = "\nThe set-up of the Thermal study of bracket changed since the last save: ";
    QTest::newRow("a heat flux twice") << 0.0 << QStringList{"flux=5000", "flux=6000"} << true
                                       << thermal + "Heat Flux 6000 W/m\u00b2; Save keeps the change.";
    QTest::newRow("a heat source set back")
        << 0.0 << QStringList{"heat=12", "flux=5000", "heat=saved"} << true
        << thermal + "Heat Flux 5000 W/m\u00b2; Save keeps the change.";
    QTest::newRow("a material chosen and chosen back")
        << 0.0 << QStringList{"material=2", "flux=5000", "material=saved"} << true
        << thermal + "Heat Flux 5000 W/m\u00b2; Save keeps the change.";
    QTest::newRow("a held temperature twice")
        << 0.0 << QStringList{"second held", "second at=90", "second at=120"} << true
        << thermal + "Second boundary temperature 120 \u00b0C; Save keeps the change.";
    QTest::newRow("direction alone") << 450.0 << QStringList{"direction=2"} << true
                                     << study + "Force direction -X; Save keeps the change.";
    QTest::newRow("reversed") << 450.0 << QStringList{"reverse"} << true << study + "Force reversed; Save keeps the change.";
    QTest::newRow("force then direction") << 0.0 << QStringList{"force=600", "direction=6"} << false
                                          << study + "Force 600 N and Force direction -Z; Save keeps the changes.";
    QTest::newRow("both studies")
        << 0.0 << QStringList{"force=600", "heat=12"} << true
        << QString("\nThe set-ups of the Static Stress and Thermal studies of bracket changed since the last save: "
                   "Force 600 N and Heat Flow 12 W; Save keeps the changes.");
    // The kind chosen and then the figure are said once, in the units shown now.
    QTest::newRow("a boundary held, then inches")
        << 0.0 << QStringList{"second held", "second at=90", "force=600", "inches"} << true
        << QString("\nThe set-ups of the Static Stress and Thermal studies of bracket changed since the last save: "
                   "Second boundary temperature 194 \u00b0F and Force 134.9 lbf; Save keeps the changes.");
    // A heat flux typed in metric and read after inches are chosen is in inches too.
    QTest::newRow("a heat flux, then inches")
        << 0.0 << QStringList{"flux=5000", "inches"} << true
        << QString("\nThe set-up of the Thermal study of bracket changed since the last save: "
                   "Heat Flux 1585 BTU/(hr\u00b7ft\u00b2); Save keeps the change.");
  }
  // A stress study's edits as the way out says them name the faces each role holds now:
  // faces added since the save add up, and one taken off again is named nowhere.
  void theWayOutNamesTheFacesARoleHoldsNow_data() {
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("a force moved to another face")
        << QStringList{"Force on Face 3 (Body 1)", "Force 500 N", "Remove Face 3 (Body 1) from Force",
                       "Force on Face 7 (Body 2)"}
        << QStringList{"Force 500 N on Face 7 (Body 2)"};
    QTest::newRow("a force taken off its face") << QStringList{"Force on Face 3 (Body 1)", "Force 500 N",
                                                               "Remove Face 3 (Body 1) from Force"}
                                                << QStringList{"Force 500 N"};
    QTest::newRow("a face taken from the force and held")
        << QStringList{"Fixed Support on Face 9 (Body 2)", "Force on Face 3 (Body 1)", "Force 500 N",
                       "Remove Face 3 (Body 1) from Force", "Fixed Support on Face 3 (Body 1)"}
        << QStringList{"Fixed Support on Face 9 (Body 2) and Face 3 (Body 1)", "Force 500 N"};
    QTest::newRow("a support added and taken off")
        << QStringList{"Fixed Support on Face 9 (Body 2)", "Remove Face 9 (Body 2) from Fixed Support"} << QStringList{};
    // A face the save kept on the role is taken off since: that is the change.
    QTest::newRow("a face the save held, taken off")
        << QStringList{"Force 500 N", "Remove Face 3 (Body 1) from Force", "Remove Face 5 (Body 1) from Force"}
        << QStringList{"Force 500 N", "Remove Face 3 (Body 1) from Force", "Remove Face 5 (Body 1) from Force"};
  }
  void theWayOutNamesTheFacesARoleHoldsNow() {
    QFETCH(QStringList, titles);
    QFETCH(QStringList, said);
    QCOMPARE(ProjectLifeSetUpEditsSaid(titles), said);
  }

  void theWayOutSaysWhatChangedInAStudy() {
    QFETCH(double, beforeSave);
    QFETCH(QStringList, edits);
    QFETCH(bool, apart);
    QFETCH(QString, said);
    const auto units = qScopeGuard([] { Figures::Now() = Figures::Setting{}; });
    QTemporaryDir folder;
    MainWindow window;
    // Edits an hour apart, none folded into the one before, or all at one moment.
    qint64 clock = 0;
    window.steps().stepClock = [&clock, apart] { return apart ? clock += 3600000 : clock; };
    QVERIFY(StepsBoxOnStrength(window, folder, "bracket"));
    StudyPanel* panel = window.study().studyPanel;
    QString why;
    QVERIFY2(panel->AddFaces("load", {StepsFace(kStepsTop, "Face 2 (Body 1)", 2)}, why), qPrintable(why));
    auto* force = KeskTest::WithHandId<QDoubleSpinBox>(panel, "study.force-value");
    auto* direction = KeskTest::WithHandId<QComboBox>(panel, "study.force-direction");
    auto* reverse = KeskTest::WithHandId<QCheckBox>(panel, "study.force-reverse");
    QVERIFY(force && direction && reverse);
    auto* size = KeskTest::WithHandId<QDoubleSpinBox>(panel, "study.element-size");
    QVERIFY(size);
    if (beforeSave > 0) force->setValue(beforeSave);
    QCoreApplication::processEvents();
    window.project().NoteSavedPoint();
    const double sizeSaved = size->value();
    std::optional<double> heatSaved;
    std::optional<int> cardSaved;
    for (const QString& edit : std::as_const(edits)) {
      const bool back = edit.endsWith("=saved");
      double value = edit.section('=', 1).toDouble();
      if (edit.startsWith("force=")) force->setValue(value);
      if (edit == "load face")
        QVERIFY2(panel->AddFaces("load", {StepsFace(kStepsBottom, "Face 1 (Body 1)", 1)}, why), qPrintable(why));
      if (edit == "no load face") QVERIFY2(panel->RemoveFace("load", 1, why), qPrintable(why));
      if (edit.startsWith("size=")) {
        size->setFocus();
        size->setValue(back ? sizeSaved : value);
      }
      if (edit.startsWith("direction=")) direction->setCurrentIndex(int(value));
      if (edit == "reverse") reverse->setChecked(true);
      if (edit == "unreverse") reverse->setChecked(false);
      if (edit == "inches") Figures::Now().system = Figures::System::Inches;
      if (!edit.startsWith("heat=") && !edit.startsWith("flux=") && !edit.startsWith("second ") &&
          !edit.startsWith("material="))
        continue;
      window.workspacesSide().workspaces->SwitchTo("Thermal");
      ThermalPanel* heat = window.study().thermalPanel.Get();
      QVERIFY(heat);
      QTRY_VERIFY_WITH_TIMEOUT(heat->Measured() && !heat->RestoringSetup(), 60000);
      auto* power = KeskTest::WithHandId<QDoubleSpinBox>(heat, "thermal.power");
      auto* kind = KeskTest::WithHandId<QComboBox>(heat, "thermal.boundary-2.kind");
      auto* heldAt = KeskTest::WithHandId<QDoubleSpinBox>(heat, "thermal.boundary-2.held-at");
      auto* flux = KeskTest::WithHandId<QDoubleSpinBox>(heat, "thermal.flux");
      QVERIFY(power && kind && heldAt && flux);
      auto* card = KeskTest::WithHandId<QComboBox>(heat, "thermal.material");
      QVERIFY(card);
      if (!heatSaved) heatSaved = power->value();
      if (!cardSaved) cardSaved = card->currentIndex();
      if (edit.startsWith("heat=")) {
        power->setFocus();
        power->setValue(back ? *heatSaved : value);
      } else if (edit.startsWith("flux=")) {
        flux->setFocus();
        flux->setValue(value);
      } else if (edit.startsWith("material=")) {
        QVERIFY(card->count() > 2);
        card->setCurrentIndex(back ? *cardSaved : int(value));
        emit card->activated(card->currentIndex());
      } else if (edit == "second held") {
        kind->setCurrentIndex(1);
        emit kind->activated(1);
      } else {
        heldAt->setFocus();
        heldAt->setValue(value);
      }
    }
    QTRY_VERIFY_WITH_TIMEOUT(window.project().unsaved, 60000);
    QString asked;
    QTimer::singleShot(0, &window, [&asked] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box->objectName() != "UnsavedWorkBox") return;
      asked = box->informativeText();
      box->button(QMessageBox::Cancel)->click();
    });
    QVERIFY(!window.projectLife().KeepWorkFirst());
    QCOMPARE(asked.section('\n', 2), said.mid(1));
  }

  // A card chosen in the study of the part in hand is the part's card too, and one step:
  // the part's edit, whose Undo takes the card back in the part and the study together.
  void aCardOfThePartInHandIsOneStep() {
    QTemporaryDir folder;
    MainWindow window;
    window.NobodyIsHere();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QJsonObject spec{{"name", "crank"},
                           {"material", "Steel-S235"},
                           {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};
    QVERIFY(BodiesKit::OpenPart(window, folder, spec, "crank"));
    QTRY_VERIFY_WITH_TIMEOUT(!window.subshapes.isEmpty(), 60000);
    window.workspacesSide().workspaces->SwitchTo("Model");
    window.workspacesSide().workspaces->SwitchTo("Strength");
    StudyPanel* panel = window.study().studyPanel;
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->RestoringSetup() && panel->LibraryAnswered(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(panel->MaterialChosenName(), QString("Steel-S235"), 60000);
    QVERIFY(BodiesKit::Settled(window));
    const qsizetype before = window.steps().userUndo.size();
    panel->MaterialForBody(0, "Aluminium-6061-T6");
    QTRY_COMPARE_WITH_TIMEOUT(window.partInHand.spec.value("material").toString(), QString("Aluminium-6061-T6"), 60000);
    QVERIFY(BodiesKit::Settled(window));
    QStringList titles;
    for (const StepsFamily::UserStep& step : window.steps().userUndo) titles << step.title;
    QVERIFY2(window.steps().userUndo.size() == before + 1, qPrintable(titles.join(" | ")));
    QString why;
    QVERIFY2(window.steps().UndoOne(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(window.partInHand.spec.value("material").toString(), QString("Steel-S235"), 60000);
    QVERIFY(BodiesKit::Settled(window));
    QTRY_COMPARE_WITH_TIMEOUT(panel->MaterialChosenName(), QString("Steel-S235"), 60000);
    QCOMPARE(window.steps().userUndo.size(), before);
  }

  // A sample's first edit writes its study beside the copy, where none stood; Undo puts
  // the set-up back as the sample shipped it, which is no change: neither the tab nor the
  // title is marked, though the file is there now.
  void aSamplesFirstEditUndoneIsNoChange() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    Samples::Internal::SetProgramFolder(QString());
    const auto tidy = qScopeGuard([] {
      QDir(Samples::CopyParent()).removeRecursively();
      Engine::SetProjectRoot(QString());
    });
    const QString part = QDir(Samples::CopyParent() + "/con-rod").filePath("con-rod.step");
    MainWindow window;
    window.NobodyIsHere();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.samples().OpenSample("con-rod");
    QTRY_COMPARE_WITH_TIMEOUT(window.openPath, part, 60000);
    window.workspacesSide().workspaces->SwitchTo("Strength");
    StudyPanel* panel = window.study().studyPanel;
    QTRY_VERIFY_WITH_TIMEOUT(panel->SubjectPath() == part && panel->Measured() && !panel->Carrying() &&
                                 !panel->RestoringSetup() && panel->LibraryAnswered() &&
                                 panel->FacesOf("load").size() == 1,
                             60000);
    QString why;
    QTRY_VERIFY_WITH_TIMEOUT(window.docs().CanLeaveDocument(why), 60000);
    const int tab = window.docs().CurrentDocument();
    DocumentTabs* tabs = window.docs().documentTabs;
    QVERIFY(!tabs->Unsaved(tab));
    QVERIFY(!window.isWindowModified());
    auto* size = KeskTest::WithHandId<QDoubleSpinBox>(panel, "study.element-size");
    QVERIFY(size);
    const double shipped = size->value();
    size->setValue(shipped * 2);
    QTRY_VERIFY_WITH_TIMEOUT(tabs->Unsaved(tab), 60000);
    QVERIFY(window.isWindowModified());

    QVERIFY2(window.steps().UndoOne(why), qPrintable(why));
    QCOMPARE(size->value(), shipped);
    QTRY_VERIFY_WITH_TIMEOUT(!tabs->Unsaved(tab), 60000);
    QVERIFY(!window.isWindowModified());
    QVERIFY(!window.project().unsaved);
    // Done again, it is the change it was.
    QVERIFY2(window.steps().RedoOne(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(tabs->Unsaved(tab), 60000);
    QVERIFY(window.project().unsaved);
  }

  // Another project taken up closes the tabs of the one left, and the window says which,
  // by the titles the tabs showed: a record's tab by its study, not by its file's name.
  void theTabsOfTheProjectLeftAreNamed_data() {
    QTest::addColumn<bool>("withRecord");
    QTest::addColumn<QString>("tabs");
    QTest::newRow("the part alone") << false << "tab lever";
    QTest::newRow("the part and a stress record") << true << "tabs lever and lever stress";
  }
  void theTabsOfTheProjectLeftAreNamed() {
    QFETCH(bool, withRecord);
    QFETCH(QString, tabs);
    QTemporaryDir folder;
    QTemporaryDir next;
    MainWindow window;
    window.NobodyIsHere();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QJsonObject spec{{"name", "lever"},
                           {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};
    QVERIFY(BodiesKit::OpenPart(window, folder, spec, "lever"));
    // On a study's workspace, which a test before may have left, the part opened is
    // written out for its study: the project is taken up once that is done.
    QVERIFY(BodiesKit::Settled(window));
    QCOMPARE(window.docs().documents.size(), qsizetype(1));
    if (withRecord) {
      QString why;
      QVERIFY2(window.docs().BeginDocument("study", "lever.cadstress.json", folder.filePath("lever.cadstress.json"), why),
               qPrintable(why));
      QCOMPARE(window.docs().documents.constLast().title, QString("lever stress"));
      // Behind the part's tab: a record in front goes with its result, before the tabs.
      QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    }
    window.projectRoot = folder.path();
    window.projectLife().LoadProject(next.path());
    QCOMPARE(window.docs().documents.size(), qsizetype(0));
    const QString said = QString("Closed the %1 to open %2.").arg(tabs, QDir(next.path()).dirName());
    QDialog* messages = Feedback::For(&window)->ShowList(&window);
    auto* list = messages->findChild<QTreeWidget*>(QStringLiteral("MessagesList"));
    QVERIFY(list);
    QStringList lines;
    for (int i = 0; i < list->topLevelItemCount(); ++i) lines << list->topLevelItem(i)->text(0);
    messages->close();
    QVERIFY2(lines.filter(said).size() == 1, qPrintable(lines.join("\n")));
  }
};

KESK_GL_TEST(MainWindowStudyStepsTest)
#include "MainWindowStudyStepsTest.moc"
