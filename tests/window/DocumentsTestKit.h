#pragma once

// What the tests of the window's document tabs share, and the part they make and study
// as a person does: a window shown on a project folder, a box drawn in it, its sides
// found by their normals, held and pushed in a stress study and solved, and that study
// found again as it was solved.

#include "KeskTest.h"
#include "common/Samples.h"
#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"
#include "studies/StudyPanel.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/ShowPlainSurface.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QSettings>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <utility>

namespace DocumentsTestKit {

// A test's window runs the real engine and opens the samples that ship beside the program.
inline void UseShippedSamples() {
  Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
  Samples::Internal::SetProgramFolder(QString());
}

// Solves the open sample from its dock, once a build in hand has ended (a sample still
// building refuses the run), and waits for that run to end: false with the reason when it
// does not begin or end. A wait on a run's end alone passes at once while it has not begun.
inline bool RunSampleToItsEnd(MainWindow& w, const QString& id, QString& why, int endMs = 180000) {
  if (!QTest::qWaitFor([&w] { return !w.samples().sampleRunning; }, 120000)) {
    why = QStringLiteral("The sample's build did not end.");
    return false;
  }
  w.samples().RunSample(id);
  if (!w.samples().sampleRunning) {
    why = QStringLiteral("The sample's run did not begin: %1").arg(w.lastMessage);
    return false;
  }
  if (!QTest::qWaitFor([&w] { return !w.samples().sampleRunning; }, endMs)) {
    why = QStringLiteral("The sample's run did not end.");
    return false;
  }
  return true;
}

// The shipped connecting rod opened from Home > Samples and solved under Strength as it
// ships: its study panel, or null with the reason.
inline StudyPanel* SolveShippedRod(MainWindow& w, QString& why) {
  w.samples().OpenSample(QStringLiteral("con-rod"));
  w.workspacesSide().SetWorkspace(QStringLiteral("Strength"));
  StudyPanel* panel = w.study().studyPanel;
  if (!panel) {
    why = QStringLiteral("Strength made no study panel.");
    return nullptr;
  }
  if (!QTest::qWaitFor([&] {
        return !w.samples().sampleRunning && panel->Measured() && !panel->Carrying() && panel->FacesOf("load").size() == 1;
      }, 120000)) {
    why = QStringLiteral("The sample's study did not come to the panel.");
    return nullptr;
  }
  if (!panel->Start(why)) return nullptr;
  if (!QTest::qWaitFor([&] { return panel->OutcomeNow() != StudyPanel::Running; }, 180000)) {
    why = QStringLiteral("The solve did not end.");
    return nullptr;
  }
  if (panel->OutcomeNow() != StudyPanel::Solved) {
    why = panel->OutcomeText();
    return nullptr;
  }
  return panel;
}

// A window started on a project file as the program starts with no window system to size
// it again: shown, fitted and the project left open reopened at once (a resize after the
// start lays the kept layout again). False with the reason when the file does not open.
inline bool StartedOnProject(MainWindow& w, const QString& file, QString& why) {
  w.nobodyHere = true;
  ShowWithPlainSurface(w);
  w.FitToScreen();
  if (!w.projectLife().OpenProjectFile(file, why)) return false;
  if (!QTest::qWaitForWindowExposed(&w)) {
    why = QStringLiteral("The window did not show.");
    return false;
  }
  return true;
}

// The copies of the samples the test opened, the layout its windows kept and the engine's
// project folder are forgotten, so that the next test starts as a first start does.
inline void ForgetShippedSamples() {
  QDir(Samples::CopyParent()).removeRecursively();
  QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("KeskLayout")).clear();
  Engine::SetProjectRoot(QString());
}

// Closes the window as File > Quit does and answers the question about its unsaved work
// with Save; fails the test when the window closes without asking, or does not close.
inline void QuitAnsweringSave(MainWindow& w) {
  bool asked = false;
  QTimer answer;
  answer.setInterval(100);
  QObject::connect(&answer, &QTimer::timeout, &w, [&asked] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(top);
      if (!box || !box->isVisible() || box->objectName() != QLatin1String("UnsavedWorkBox")) continue;
      asked = true;
      box->button(QMessageBox::Save)->click();
    }
  });
  answer.start();
  QPointer<MainWindow> guarded(&w);
  QTimer::singleShot(0, &w, [guarded] {
    if (guarded) guarded->close();
  });
  QTRY_VERIFY2_WITH_TIMEOUT(!w.isVisible(), qPrintable(w.lastMessage), 120000);
  answer.stop();
  QVERIFY2(asked, "the window closed without asking about its unsaved work");
}

// The names of the open documents, in tab order.
inline QStringList DocumentNames(const MainWindow& window) {
  QStringList names;
  for (const OpenDocument& document : window.docs().documents) names << document.name;
  return names;
}

// The documents' lines for the hand without what the strip says of each tab (its
// state, its saved mark and its hand id): "Home", then title, kind and what the
// documents append ("\tbusy: %1", the history of a part on the kernel).
inline QStringList SaidShort(const MainWindow& window) {
  QStringList lines;
  for (const QString& line : window.docs().DocumentsSaid()) {
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (lines.isEmpty()) {
      lines << fields.value(0);
      continue;
    }
    lines << (fields.mid(0, 2) + fields.mid(5)).join(QLatin1Char('\t'));
  }
  return lines;
}

// The project's drawing of the plate as the drawing verb leaves it: its record in the
// folder, listed in the project, shown in its own tab.
inline void ReopenedDrawingIn(MainWindow& w, const QString& folder) {
  const QString record = QDir(folder).filePath("plate-sheet.caddrawsheet.json");
  QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/records/bracket.caddrawsheet.json"), record));
  w.openers().OpenDrawingSheetRecordFile(record);
  w.project().RememberProduced("plate-sheet", "caddrawsheet", record, QString(), record, QString(), "drawn",
                               "kesk drawsheet 0.9", "wrote plate-sheet.caddrawsheet.json", "kept");
}

// A scan of the plate's edge imported into the project, in its own tab.
inline void ReopenedScanIn(MainWindow& w, const QString& folder) {
  const QString scan = QDir(folder).filePath("edge.stl");
  QFile scanFile(scan);
  QVERIFY(scanFile.open(QIODevice::WriteOnly));
  scanFile.write("solid edge\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 40 0 0\nvertex 0 40 0\n"
                 "endloop\nendfacet\nendsolid edge\n");
  scanFile.close();
  QString why;
  QVERIFY2(w.scan().ImportScanFile(scan, why), qPrintable(why));
}

// The window shown, as the study panels study what is open only while they can be seen,
// and on the project of the folder; false when either never came.
inline bool ShowOnProject(MainWindow& window, const QString& folder) {
  window.nobodyHere = true;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  window.projectLife().LoadProject(folder);
  return QTest::qWaitFor([&window, &folder] { return window.projectRoot == folder; }, 5000);
}

// A project saved before, opened again in a fresh window as a person reopens it: the
// window shown (the study panels study what is open only while they can be seen), the
// project file opened, then the workspace given turned to, when one is given. False with
// the reason when the window never came or the project did not open.
inline bool ReopenInFreshWindow(MainWindow& window, const QString& projectFile, const QString& workspace,
                                QString& why) {
  window.nobodyHere = true;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) {
    why = QStringLiteral("The fresh window was never shown.");
    return false;
  }
  if (!window.projectLife().OpenProjectFile(projectFile, why)) return false;
  if (!workspace.isEmpty()) window.workspacesSide().SetWorkspace(workspace);
  return true;
}

// A box's flat face by its outward normal, among the part session's faces; -1 when none.
inline int BoxFace(const MainWindow& window, double x, double y, double z) {
  for (const PartSubshape& each : window.subshapes)
    if (each.kind == QLatin1String("face") && each.hasAxis && std::abs(each.axis[0] - x) < 1e-6 &&
        std::abs(each.axis[1] - y) < 1e-6 && std::abs(each.axis[2] - z) < 1e-6 && each.geometry == "Plane")
      return each.index;
  return -1;
}

// The part is open for editing on a live part session, from its spec, its top face listed.
inline bool BoxPartOpen(const MainWindow& window) {
  return window.session && window.session->alive && !window.partInHand.spec.isEmpty() &&
         BoxFace(window, 0, 0, 1) > 0;
}

// A new part on its session with an 80 x 40 x 8 box placed on it, as Describe a Part,
// New Part and a sketch's extrude leave a part that no file holds yet.
inline bool DrawBoxPart(MainWindow& window, const QString& folder, const QString& name, QString& why) {
  window.partSession().OpenEmptySession(folder, name);
  if (!window.session || !window.session->alive) {
    why = QStringLiteral("No part session started for %1").arg(name);
    return false;
  }
  return window.bodies().PlaceBody(
      QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{80, 40, 8}}, {"atMm", QJsonArray{0, 0, 0}}}, why);
}

// The box's -x side taken into the study as held and its +x side as pushed, each picked in
// the view as a person picks it, until the panel has measured them both.
inline void HoldAndPushBox(MainWindow& window, StudyPanel& panel) {
  const int held = BoxFace(window, -1, 0, 0);
  const int pushed = BoxFace(window, 1, 0, 0);
  QString why;
  for (const auto& [role, face] : {std::pair<QString, int>{"restraint", held}, {"load", pushed}}) {
    window.viewport->SelectFaces({face});
    QVERIFY2(window.study().TakeFaceIntoStudy(role, why, "fixed"), qPrintable(why));
    QTRY_VERIFY2_WITH_TIMEOUT(panel.FacesOf(role).size() == 1, qPrintable(window.lastMessage), 60000);
  }
  QTRY_VERIFY_WITH_TIMEOUT(panel.Measured() && !panel.Carrying(), 60000);
}

// The study's part in steel, pushed with 500 N, and solved.
inline void SolveInSteel(StudyPanel& panel) {
  panel.MaterialForBody(0, "Steel-S235");
  for (QDoubleSpinBox* box : panel.findChildren<QDoubleSpinBox*>())
    if (box->property("handId").toString() == "study.force-value") box->setValue(500);
  QString why;
  QVERIFY2(panel.Start(why), qPrintable(why));
  QTRY_VERIFY_WITH_TIMEOUT(panel.OutcomeNow() != StudyPanel::Running, 120000);
  QVERIFY2(panel.OutcomeNow() == StudyPanel::Solved, qPrintable(panel.OutcomeText()));
}

// The window shown on the folder's project with a plate, a 70 x 28 x 15 box written as
// plate.cadspec.json and made, its +x face listed.
inline void ShowPlateOnProject(MainWindow& w, const QString& folder) {
  QVERIFY(ShowOnProject(w, folder));
  const QString plate = QDir(folder).filePath("plate.cadspec.json");
  QFile spec(plate);
  QVERIFY(spec.open(QIODevice::WriteOnly));
  spec.write(QJsonDocument(QJsonObject{{"name", "plate"},
                                       {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{70, 28, 15}}}}})
                 .toJson());
  spec.close();
  w.partSession().HandmakePart(plate);
  QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && BoxFace(w, 1, 0, 0) > 0, 60000);
}

// The plate above held on one side and pushed on the other with 500 N in steel in the
// Strength workspace, and solved; panel takes the study panel that solved it.
inline void SolvePlateInSteel(MainWindow& w, const QString& folder, StudyPanel*& panel) {
  ShowPlateOnProject(w, folder);
  if (QTest::currentTestFailed()) return;
  w.workspacesSide().SetWorkspace("Strength");
  panel = w.study().studyPanel;
  QVERIFY(panel);
  HoldAndPushBox(w, *panel);
  if (QTest::currentTestFailed()) return;
  SolveInSteel(*panel);
}

// The project saved at file as File > Save As saves it with the path chosen; true once the
// save has ended with every file of the project written.
// The plate held at 80 degrees on its underside and heated with 10 W on its +x side, in
// steel, and solved in the Thermal workspace as a person does it.
inline void SolvePlateHeatWarm(MainWindow& w) {
  w.workspacesSide().SetWorkspace("Thermal");
  ThermalPanel* heat = w.study().thermalPanel.Get();
  QVERIFY(heat);
  QString why;
  for (const auto& [role, face] : {std::pair<QString, int>{"hold", BoxFace(w, 0, 0, -1)}, {"power", BoxFace(w, 1, 0, 0)}}) {
    w.viewport->SelectFaces({face});
    QVERIFY2(w.toolRows().CallService("TakeFaceIntoThermal", {role}, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!heat->PickedFor(ThermalPanel::RoleIndex(role)).token.isEmpty(), 60000);
  }
  QTRY_VERIFY_WITH_TIMEOUT(heat->Measured() && heat->LibraryAnswered() && !heat->RestoringSetup(), 120000);
  QVERIFY2(heat->SetBodyMaterial(QString(), "Steel-S235", why), qPrintable(why));
  KeskTest::WithHandId<QDoubleSpinBox>(heat, "thermal.boundary-1.held-at")->setValue(80);
  KeskTest::WithHandId<QDoubleSpinBox>(heat, "thermal.power")->setValue(10);
  QTRY_VERIFY_WITH_TIMEOUT(!heat->ReadingCard() && !heat->ReadingSubject(), 60000);
  QVERIFY2(heat->Start(why), qPrintable(why));
  QTRY_VERIFY_WITH_TIMEOUT(heat->OutcomeNow() != ThermalPanel::Solving, 180000);
  QVERIFY2(heat->OutcomeNow() == ThermalPanel::Solved, qPrintable(heat->LastSettlement().said));
}

inline bool SavedWhole(MainWindow& window, const QString& file) {
  bool whole = false;
  bool done = false;
  window.projectLife().SaveProjectAt(file, [&whole, &done](bool all) {
    whole = all;
    done = true;
  });
  return QTest::qWaitFor([&done] { return done; }, 60000) && whole;
}

// The study of the part a window opened again, shown in front as it was solved: in its
// material (steel unless told), one face held, one pushed and the rows of its last result;
// study is its panel.
inline void StudyCameBackSolved(MainWindow& again, const QStringList& rows, StudyPanel*& study,
                                const QString& material = QStringLiteral("Steel-S235")) {
  again.show();
  QVERIFY(QTest::qWaitForWindowExposed(&again));
  again.workspacesSide().SetWorkspace("Strength");
  study = again.study().studyPanel;
  QVERIFY(study);
  QTRY_VERIFY_WITH_TIMEOUT(study->Measured() && !study->Carrying() && study->LibraryAnswered(), 60000);
  QTRY_COMPARE_WITH_TIMEOUT(study->OutcomeNow(), int(StudyPanel::Solved), 60000);
  QCOMPARE(study->MaterialChosenName(), material);
  QCOMPARE(study->FacesOf("restraint").size(), 1);
  QCOMPARE(study->FacesOf("load").size(), 1);
  QTRY_COMPARE_WITH_TIMEOUT(study->StepsView()->Results(), rows, 60000);
}

}  // namespace DocumentsTestKit
