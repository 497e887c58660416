#include "KeskTest.h"
#include "UnitsBack.h"
#include "BodiesTestKit.h"

#include "common/Preferences.h"
#include "studies/StudyPanel.h"
#include "studies/StudyStepsView.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/part/StepsFamily.h"
#include "window/documents/ExportFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The -z and +z faces of the stand-in's 20 x 10 x 5 mm box, as the part session names them.
const QString kForceBottom = QStringLiteral("face:Plane:200:10,5,0:0,0,-1:-:1");
const QString kForceTop = QStringLiteral("face:Plane:200:10,5,5:0,0,1:-:2");

QWidget* ForceControl(const StudyPanel* panel, const QString& hand) {
  for (QWidget* each : panel->findChildren<QWidget*>())
    if (each->property("handId").toString() == hand) return each;
  return nullptr;
}

bool ForceWrite(const QString& path, const QByteArray& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The window on the Simulation workspace at a desktop's height that leaves the study
// panel short of room for its whole set-up, as a tree and a summary above it do.
bool ForceWindowOnStrength(MainWindow& window, const QSize& screen = QSize(1920, 900)) {
  window.NobodyIsHere();
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  window.setGeometry(QRect(QPoint(0, 0), screen));
  window.pages().ShowViewportPage();
  window.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
  return QTest::qWaitFor([&window] { return window.studyDock->isVisible(); }, 20000);
}

// The window above with a 20 x 10 x 5 block opened as a part of its own in folder.
bool ForceBlockOnStrength(MainWindow& window, const QTemporaryDir& folder) {
  const QJsonObject block{{"name", "block"},
                          {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};
  return ForceWindowOnStrength(window) && BodiesKit::OpenPart(window, folder, block);
}

}  // namespace

// The Force section of the Simulation panel stands whole while the study has a force:
// its face, Value, Direction and Reverse, through a change of units.
class MainWindowStudyForceTest : public QObject {
  Q_OBJECT

 private slots:
  void theForceSectionStaysWhole() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(ForceWrite(part, "ISO-10303-21; a box of 20 x 10 x 5 mm\n"));
    MainWindow window;
    QVERIFY(ForceWindowOnStrength(window));
    StudyPanel* panel = window.study().studyPanel;
    panel->SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!panel->ReadingSubject() && panel->Measured() && !panel->Carrying(), 60000);
    QString reason;
    QVERIFY2(panel->TakeFace("restraint", kForceBottom, "Face 1 (Body 1)", {10, 5, 0}, reason), qPrintable(reason));
    StudyPanel::PickedFace face;
    face.token = kForceTop;
    face.name = "Face 2 (Body 1)";
    face.index = 2;
    QVERIFY2(panel->AddFaces("load", {face}, reason), qPrintable(reason));
    const KeskTest::UnitsBack back;
    QVERIFY(Preferences::The()->SetUnitSystem("in", reason));
    // The rows are there as the units change, not only once the event loop comes round,
    // and the area round the set-up gives the section the height it needs.
    for (const char* hand : {"study.force-value", "study.force-direction", "study.force-reverse"}) {
      QWidget* control = ForceControl(panel, QString::fromLatin1(hand));
      QVERIFY2(control && control->isVisible(), hand);
    }
    for (int round = 0; round < 8; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto* section = panel->findChild<QWidget*>("study-setup-force");
    QVERIFY(section);
    QVERIFY2(section->height() >= section->minimumSizeHint().height(),
             qPrintable(QString("%1 of %2").arg(section->height()).arg(section->minimumSizeHint().height())));
  }

  // A force the person sets in the study's set-up is a step of the window's Undo: Undo
  // right after it sets the force back, not the part's edit before it, and the result
  // solved with the force before is current again; Redo sets it once more, out of date.
  void undoTakesBackTheForceSet() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(ForceWrite(part, "ISO-10303-21; a box of 20 x 10 x 5 mm\n"));
    MainWindow window;
    QVERIFY(ForceWindowOnStrength(window));
    StudyPanel* panel = window.study().studyPanel;
    panel->SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!panel->ReadingSubject() && panel->Measured() && !panel->Carrying(), 60000);
    QString reason;
    QVERIFY2(panel->TakeFace("restraint", kForceBottom, "Face 1 (Body 1)", {10, 5, 0}, reason), qPrintable(reason));
    StudyPanel::PickedFace face;
    face.token = kForceTop;
    face.name = "Face 2 (Body 1)";
    face.index = 2;
    QVERIFY2(panel->AddFaces("load", {face}, reason), qPrintable(reason));
    auto* force = qobject_cast<QDoubleSpinBox*>(ForceControl(panel, "study.force-value"));
    auto* direction = qobject_cast<QComboBox*>(ForceControl(panel, "study.force-direction"));
    QVERIFY(force && direction);
    direction->setCurrentIndex(6);
    force->setValue(1000);
    StudyPanel::Settlement settled;
    settled.outcome = StudyPanel::Solved;
    settled.said = "Solved.";
    settled.record.name = "plate";
    settled.record.of.path = "plate.step";
    settled.record.stress.vonMisesMaxMPa = 100;
    settled.mesh = panel->MeshNow();
    panel->Settle(settled);
    QVERIFY(!panel->StepsView()->OutOfDate());
    // The part's edit made before the force, which Undo must not reach first.
    bool partEditUndone = false;
    window.steps().PushUserStep(
        "Edit plate", false, [&partEditUndone](QString&) { return partEditUndone = true; },
        [](QString&) { return true; });

    force->setValue(2000);
    QVERIFY(panel->StepsView()->OutOfDate());
    window.bar().RefreshEditMenu();
    QCOMPARE(window.bar().undoAction->text(), QString("Undo Force 2000 N"));
    window.bar().undoAction->trigger();
    QVERIFY(!partEditUndone);
    QCOMPARE(force->value(), 1000.0);
    QCOMPARE(panel->LoadValuesNow().value("force").toDouble(), 1000.0);
    QVERIFY(!panel->StepsView()->OutOfDate());
    QCOMPARE(window.bar().undoAction->text(), QString("Undo Edit plate"));
    QCOMPARE(window.bar().redoAction->text(), QString("Redo Force 2000 N"));

    window.bar().redoAction->trigger();
    QCOMPARE(force->value(), 2000.0);
    QVERIFY(panel->StepsView()->OutOfDate());
    QCOMPARE(window.bar().undoAction->text(), QString("Undo Force 2000 N"));
  }

  // A force typed and entered beside a result solved with another marks the result out
  // of date, the direction set before it kept.
  void aForceEnteredMarksTheResultOutOfDate() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(ForceWrite(part, "ISO-10303-21; a box of 20 x 10 x 5 mm\n"));
    MainWindow window;
    QVERIFY(ForceWindowOnStrength(window, QSize(1366, 768)));
    StudyPanel* panel = window.study().studyPanel;
    panel->SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!panel->ReadingSubject() && panel->Measured() && !panel->Carrying(), 60000);
    QString reason;
    QVERIFY2(panel->TakeFace("restraint", kForceBottom, "Face 1 (Body 1)", {10, 5, 0}, reason), qPrintable(reason));
    StudyPanel::PickedFace face;
    face.token = kForceTop;
    face.name = "Face 2 (Body 1)";
    face.index = 2;
    QVERIFY2(panel->AddFaces("load", {face}, reason), qPrintable(reason));
    auto* force = qobject_cast<QDoubleSpinBox*>(ForceControl(panel, "study.force-value"));
    auto* direction = qobject_cast<QComboBox*>(ForceControl(panel, "study.force-direction"));
    QVERIFY(force && direction);
    direction->setCurrentIndex(6);
    force->setValue(1000);
    StudyPanel::Settlement settled;
    settled.outcome = StudyPanel::Solved;
    settled.said = "Solved.";
    settled.record.name = "plate";
    settled.record.of.path = "plate.step";
    settled.record.stress.vonMisesMaxMPa = 100;
    settled.mesh = panel->MeshNow();
    panel->Settle(settled);
    QVERIFY(!panel->StepsView()->OutOfDate());
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window, 60000));
    force->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(force->hasFocus());
    force->selectAll();
    QTest::keyClicks(force, "2000");
    QTest::keyClick(force, Qt::Key_Return);
    for (int round = 0; round < 8; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(force->value(), 2000.0);
    QCOMPARE(direction->currentIndex(), 6);
    QVERIFY(panel->StepsView()->OutOfDate());
    QCOMPARE(window.steps().UndoTitleNow(), QString("Force 2000 N"));
  }

  // The force's arrow clicked in a row, each click moments after the last, is one step
  // from the force before the first click to the force after the last; a click after a
  // pause is a step of its own.
  void forceClicksInARowAreOneStep() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(ForceWrite(part, "ISO-10303-21; a box of 20 x 10 x 5 mm\n"));
    MainWindow window;
    qint64 now = 0;
    window.steps().stepClock = [&now] { return now; };
    QVERIFY(ForceWindowOnStrength(window));
    StudyPanel* panel = window.study().studyPanel;
    panel->SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!panel->ReadingSubject() && panel->Measured() && !panel->Carrying(), 60000);
    QString reason;
    StudyPanel::PickedFace face;
    face.token = kForceTop;
    face.name = "Face 2 (Body 1)";
    face.index = 2;
    QVERIFY2(panel->AddFaces("load", {face}, reason), qPrintable(reason));
    auto* force = qobject_cast<QDoubleSpinBox*>(ForceControl(panel, "study.force-value"));
    QVERIFY(force);
    force->setValue(1000);
    const double step = force->singleStep();
    const auto named = [](double value) { return QString("Force %1 N").arg(QString::number(value)); };
    now += 60000;
    const int before = window.steps().userUndo.size();

    force->stepUp();
    now += StepsFamily::kFoldActsMs;
    force->stepUp();
    now += 1000;
    force->stepUp();
    QCOMPARE(force->value(), 1000 + 3 * step);
    QCOMPARE(window.steps().userUndo.size(), before + 1);
    QCOMPARE(window.steps().UndoTitleNow(), named(1000 + 3 * step));
    // Moments after a pause, the next click is a step of its own.
    now += StepsFamily::kFoldActsMs + 1;
    force->stepUp();
    QCOMPARE(window.steps().userUndo.size(), before + 2);
    QCOMPARE(window.steps().UndoTitleNow(), named(1000 + 4 * step));

    QVERIFY2(window.steps().UndoOne(reason), qPrintable(reason));
    QCOMPARE(force->value(), 1000 + 3 * step);
    QVERIFY2(window.steps().UndoOne(reason), qPrintable(reason));
    QCOMPARE(force->value(), 1000.0);
    QCOMPARE(panel->LoadValuesNow().value("force").toDouble(), 1000.0);
    QCOMPARE(window.steps().RedoTitleNow(), named(1000 + 3 * step));
    QVERIFY2(window.steps().RedoOne(reason), qPrintable(reason));
    QCOMPARE(force->value(), 1000 + 3 * step);
    QCOMPARE(window.steps().RedoTitleNow(), named(1000 + 4 * step));
  }

  // A force's step is named in the units the box shows it in.
  void aForceStepIsNamedInTheUnitsShown() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(ForceWrite(part, "ISO-10303-21; a box of 20 x 10 x 5 mm\n"));
    MainWindow window;
    qint64 now = 0;
    window.steps().stepClock = [&now] { return now; };
    QVERIFY(ForceWindowOnStrength(window));
    QString reason;
    QVERIFY(Preferences::The()->SetUnitSystem("in", reason));
    const KeskTest::UnitsBack millimetresAgain;
    StudyPanel* panel = window.study().studyPanel;
    panel->SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!panel->ReadingSubject() && panel->Measured() && !panel->Carrying(), 60000);
    StudyPanel::PickedFace face;
    face.token = kForceTop;
    face.name = "Face 2 (Body 1)";
    face.index = 2;
    QVERIFY2(panel->AddFaces("load", {face}, reason), qPrintable(reason));
    now += 60000;
    auto* force = qobject_cast<QDoubleSpinBox*>(ForceControl(panel, "study.force-value"));
    QVERIFY(force);
    force->selectAll();
    QTest::keyClicks(force, "2224.11 N");
    QTest::keyClick(force, Qt::Key_Return);
    QCOMPARE(panel->LoadValuesNow().value("force").toDouble(), 2224.11);
    QCOMPARE(window.steps().UndoTitleNow(), QString("Force 500 lbf"));
  }

  // A study kept beside its part is read back when the part is opened in a new window,
  // as after the project is opened again: a force typed comes back with its value, and
  // the face the load starts on with nothing entered comes back as no load at all, not
  // as the figures the form starts with. A set-up that cannot be solved yet is kept all
  // the same: its material and its Fixed Support come back, and Solve asks for the load.
  void aReopenedStudyHasTheLoadThatWasEntered_data() {
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<double>("typed");
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("force");
    QTest::addColumn<QString>("cannot");
    QTest::newRow("nothing entered") << QStringList{"restraint"} << 0.0 << "4  Load  needed  Not set"
                                     << "Force\tneeds input: Face" << "Required: Force or Pressure face";
    QTest::newRow("a force face, no value") << QStringList{"restraint", "load"} << 0.0
                                            << "4  Load  needed  No load value" << "Force\tneeds input: Value"
                                            << "Required: load value";
    QTest::newRow("150 N typed") << QStringList{"restraint", "load"} << 150.0
                                 << "4  Load  done  Force: 150 N -Z at Face 2 (Body 1)" << "Force\tready" << "";
  }
  void aReopenedStudyHasTheLoadThatWasEntered() {
    QFETCH(QStringList, roles);
    QFETCH(double, typed);
    QFETCH(QString, load);
    QFETCH(QString, force);
    QFETCH(QString, cannot);
    QTemporaryDir folder;
    {
      MainWindow window;
      QVERIFY(ForceBlockOnStrength(window, folder));
      QTRY_VERIFY_WITH_TIMEOUT(!window.subshapes.isEmpty(), 60000);
      StudyPanel* panel = window.study().studyPanel.Get();
      QString why;
      // The load stands on the +x side, Face 2, as the form starts it.
      for (int n = 0; n < roles.size(); ++n) {
        window.viewport->SelectFaces({n + 1});
        QVERIFY2(window.study().TakeFaceIntoStudy(roles[n], why, "fixed"), qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(panel->FacesOf(roles[n]).size() == 1, 60000);
      }
      QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying(), 60000);
      // Along -Z.
      if (typed > 0) QVERIFY2(panel->SetForceValue(typed, 6, false, why), qPrintable(why));
      QVERIFY2(panel->SetControl("StudyMaterialChoice", "Custom", why), qPrintable(why));
      QCOMPARE(panel->StepsSaid().value(3), load);
    }
    MainWindow window;
    QVERIFY(ForceBlockOnStrength(window, folder));
    StudyPanel* panel = window.study().studyPanel.Get();
    QTRY_VERIFY_WITH_TIMEOUT(!panel->SubjectPath().isEmpty() && panel->Measured() && panel->LibraryAnswered() &&
                                 !panel->Carrying() && !panel->RestoringSetup(),
                             60000);
    QVERIFY(panel->MaterialChosen());
    QVERIFY(panel->FixedChosen());
    QCOMPARE(panel->FacesOf("restraint").size(), 1);
    QCOMPARE(panel->FacesOf("load").size(), roles.size() - 1);
    QCOMPARE(panel->StepsSaid().value(3), load);
    QCOMPARE(panel->SetupSaid().value(3), force);
    QCOMPARE(panel->CannotWhy(), cannot);
    // Under Fixed Support the Force section shows its title and its first row, where the
    // room above Solve holds them, rather than a blank band until the view is scrolled.
    for (int round = 0; round < 8; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto* area = panel->findChild<QScrollArea*>("StudySetupArea");
    auto* section = panel->findChild<QWidget*>("study-setup-force");
    QVERIFY(area && section && section->layout()->count() > 0);
    for (const QWidget* row : QList<const QWidget*>{panel->findChild<QLabel*>("study-setup-force-state"),
                                                    section->layout()->itemAt(0)->widget()}) {
      QVERIFY(row);
      const QRect placed(row->mapTo(area->viewport(), QPoint(0, 0)), row->size());
      QVERIFY2(placed.height() > 0 && area->viewport()->rect().contains(placed),
               qPrintable(QString("%1 of %2 at %3 in %4 of %5")
                              .arg(row->metaObject()->className())
                              .arg(placed.height())
                              .arg(placed.top())
                              .arg(area->viewport()->height())
                              .arg(area->height())));
    }
    auto* solve = qobject_cast<QPushButton*>(ForceControl(panel, "study.run"));
    QVERIFY(solve);
    QCOMPARE(solve->isEnabled(), cannot.isEmpty());
  }

  // Mesh hands the engine a whole spec, the form's figures for what nobody chose
  // included; the study kept beside the part says only what was chosen, so the part
  // opened again in a new window has no material or Fixed Support nobody gave it. So
  // too when the window is closed while the mesh run is still going.
  void aMeshKeepsOnlyWhatWasChosen_data() {
    QTest::addColumn<bool>("material");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<bool>("closed");
    QTest::newRow("nothing chosen") << false << false << false;
    QTest::newRow("a material") << true << false << false;
    QTest::newRow("a Fixed Support") << false << true << false;
    QTest::newRow("nothing chosen, closed mid-mesh") << false << false << true;
    QTest::newRow("a material, closed mid-mesh") << true << false << true;
  }
  void aMeshKeepsOnlyWhatWasChosen() {
    QFETCH(bool, material);
    QFETCH(bool, fixed);
    QFETCH(bool, closed);
    QTemporaryDir folder;
    {
      const KeskTest::RunGate gate("mesh-gate");
      const KeskTest::Env held("KESK_STANDIN_RUN_HOLD", closed ? gate.Name() : QByteArray());
      const KeskTest::Env only("KESK_STANDIN_RUN_ONLY", closed ? QByteArray("cad mesh") : QByteArray());
      MainWindow window;
      QVERIFY(ForceBlockOnStrength(window, folder));
      QTRY_VERIFY_WITH_TIMEOUT(!window.subshapes.isEmpty(), 60000);
      StudyPanel* panel = window.study().studyPanel.Get();
      // The part is studied once it stands as a STEP file of its own.
      bool exported = false;
      window.exporter().ExportHandPart([&exported](const QString&) { exported = true; });
      QTRY_VERIFY_WITH_TIMEOUT(exported && panel->Measured() && !panel->Carrying(), 60000);
      QString why;
      if (fixed) {
        window.viewport->SelectFaces({1});
        QVERIFY2(window.study().TakeFaceIntoStudy("restraint", why, "fixed"), qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(panel->FacesOf("restraint").size() == 1, 60000);
      }
      if (material) QVERIFY2(panel->SetControl("StudyMaterialChoice", "Custom", why), qPrintable(why));
      QCOMPARE(panel->MaterialChosen(), material);
      QSignalSpy made(panel, &StudyPanel::MeshMade);
      QVERIFY2(window.study().ShowStudyMesh(false, why), qPrintable(why));
      if (closed) {
        QTRY_VERIFY_WITH_TIMEOUT(gate.Held(), 60000);
        QVERIFY(window.close());
      } else {
        QVERIFY(made.wait(120000));
        QTRY_VERIFY_WITH_TIMEOUT(!panel->Meshing(), 60000);
      }
      const QStringList specs = QDir(folder.path()).entryList({"*.study.json"}, QDir::Files);
      QCOMPARE(specs.size(), 1);
      QFile file(folder.filePath(specs.first()));
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QJsonObject spec = QJsonDocument::fromJson(file.readAll()).object();
      QVERIFY(spec.contains("meshSizeMm"));
      QCOMPARE(spec.contains("material"), material);
      QCOMPARE(spec.contains("restraint"), fixed);
    }
    MainWindow window;
    QVERIFY(ForceBlockOnStrength(window, folder));
    StudyPanel* panel = window.study().studyPanel.Get();
    QTRY_VERIFY_WITH_TIMEOUT(
        !panel->SubjectPath().isEmpty() && panel->Measured() && !panel->Carrying() && !panel->RestoringSetup(), 60000);
    QCOMPARE(panel->MaterialChosen(), material);
    QCOMPARE(panel->FixedChosen(), fixed);
    QCOMPARE(panel->CannotWhy(), QString(material ? "Required: Fixed Support face" : "Required: Material"));
  }
};

KESK_GL_TEST(MainWindowStudyForceTest)
#include "MainWindowStudyForceTest.moc"
