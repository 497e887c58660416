#include "KeskTest.h"

#include <QToolButton>

#include "DocumentsTestKit.h"

#include "common/Figures.h"
#include "engine/Engine.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "project/OutlinerPanel.h"
#include "commands/ToolRow.h"
#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"
#include "forms/KindForm.h"
#include "forms/KindTable.h"
#include "forms/PartMaker.h"
#include "studies/ResultPanel.h"
#include "studies/StudyPanel.h"
#include "studies/StudySheet.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/part/NodesFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QApplication>
#include <QDir>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>

namespace {

const QString kOneRoadPart = QStringLiteral("Side bracket");
const QStringList kOneRoadDoorsWaiting{"Fixed Support: Select a face first.", "Force: Select a face first.",
                                       "Pressure: Select a face first."};

// The ways a part is made, each as a person takes it.
enum class OneRoadWay { FromShape, DrawnHere, FromStep };

// File > New Part from Shape: an 80 x 40 x 8 box named as a person names it.
bool OneRoadFromShape(MainWindow& w) {
  bool pressed = false;
  QTimer::singleShot(0, &w, [&] {
    auto* maker = qobject_cast<PartMaker*>(QApplication::activeModalWidget());
    if (!maker) return;
    for (QLineEdit* edit : maker->findChildren<QLineEdit*>())
      if (edit->property("handId").toString() == "new-part.name") edit->setText(kOneRoadPart);
    if (!KindTable::Shared().WaitRead(20000) || !maker->ChooseKind("box")) {
      maker->reject();
      return;
    }
    QString why;
    if (!maker->Form()->Set("sizeMm", "80, 40, 8", why)) {
      maker->reject();
      return;
    }
    pressed = maker->Press(why);
    if (!pressed) maker->reject();
  });
  w.bar().NewPartDialog();
  return pressed;
}

// The window shown on the folder's project with the box made from a shape open for editing.
bool OneRoadShapeOpen(MainWindow& w, const QString& folder) {
  return DocumentsTestKit::ShowOnProject(w, folder) && OneRoadFromShape(w) &&
         QTest::qWaitFor([&w] { return DocumentsTestKit::BoxPartOpen(w); }, 60000);
}

// File > Open Part on a STEP file the engine built elsewhere and that was copied in.
bool OneRoadFromStep(MainWindow& w, const QString& folder) {
  QTemporaryDir elsewhere;
  QFile spec(elsewhere.filePath("made.json"));
  if (!spec.open(QIODevice::WriteOnly)) return false;
  spec.write(QJsonDocument(QJsonObject{{"name", "made"},
                                       {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{80, 40, 8}}}}})
                 .toJson());
  spec.close();
  QObject owner;
  bool built = false;
  bool answered = false;
  Engine::RunJsonAsyncIn(&owner, elsewhere.path(), {"cad", "build", "made.json"}, [&](const EngineReply& reply) {
    built = reply.ran && reply.exitCode == 0;
    answered = true;
  }, 60000);
  if (!QTest::qWaitFor([&] { return answered; }, 60000) || !built) return false;
  const QString step = QDir(folder).filePath(kOneRoadPart + ".step");
  if (!QFile::copy(elsewhere.filePath("made.step"), step)) return false;
  QString why;
  return w.projectLife().OpenPart(step, why);
}

// What a plate's stress solve leaves to come back to: its result rows and its outcome line.
struct OneRoadSolvedPlate {
  QStringList rows;
  QString said;
};

// The window shown on the folder's project with a plate, a 70 x 28 x 15 box, held on one
// side and pushed on the other with 500 N in steel, and solved; left once the plate's own
// runs (its rebuild for the material) have ended, so that another part may begin.
void OneRoadSolvePlate(MainWindow& w, const QString& folder, OneRoadSolvedPlate& solvedPlate) {
  StudyPanel* panel = nullptr;
  DocumentsTestKit::SolvePlateInSteel(w, folder, panel);
  if (QTest::currentTestFailed()) return;
  solvedPlate.rows = panel->StepsView()->Results();
  QVERIFY(!solvedPlate.rows.isEmpty());
  solvedPlate.said = panel->OutcomeText();
  QString why;
  QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
}

// A square of two triangles as an ASCII STL, opened as a scan.
QString OneRoadScanFile(const QString& folder) {
  const QString path = QDir(folder).filePath("knob-scan.stl");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QString();
  file.write("solid knob\n"
             " facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 10 0 0\n   vertex 10 10 0\n"
             "  endloop\n endfacet\n"
             " facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 10 10 0\n   vertex 0 10 0\n"
             "  endloop\n endfacet\n"
             "endsolid knob\n");
  return path;
}

// A control of the thermal panel by its hand id.
template <typename Control>
Control* OneRoadHeat(ThermalPanel* panel, const QString& id) {
  for (Control* each : panel->findChildren<Control*>())
    if (each->property("handId").toString() == id) return each;
  return nullptr;
}

// The thermal study of the part in front in a card of the library itself, not a grade still
// to be added to it (card is its name), the first side held at 80 degrees, the second
// cooled by a film of the figure given when it is one, 5 W put in on a side, and solved.
void OneRoadSolveHeat(ThermalPanel& heat, QString& card, double film = 0) {
  for (const QString& each : heat.UsableMaterials())
    if (card.isEmpty() && !each.startsWith("std:")) card = each;
  QVERIFY2(!card.isEmpty(), qPrintable(heat.UsableMaterials().join(", ")));
  QString reason;
  QVERIFY2(heat.SetBodyMaterial(QString(), card, reason), qPrintable(reason));
  OneRoadHeat<QDoubleSpinBox>(&heat, "thermal.boundary-1.held-at")->setValue(80);
  if (film > 0) OneRoadHeat<QDoubleSpinBox>(&heat, "thermal.boundary-2.film")->setValue(film);
  OneRoadHeat<QComboBox>(&heat, "thermal.power-on")->setCurrentIndex(1);
  OneRoadHeat<QDoubleSpinBox>(&heat, "thermal.power")->setValue(5);
  QTRY_VERIFY_WITH_TIMEOUT(!heat.ReadingCard() && !heat.ReadingSubject(), 60000);
  QVERIFY2(heat.Start(reason), qPrintable(reason));
  QTRY_VERIFY_WITH_TIMEOUT(heat.OutcomeNow() != ThermalPanel::Solving, 120000);
  QVERIFY2(heat.OutcomeNow() == ThermalPanel::Solved, qPrintable(heat.LastSettlement().said));
}

// The tool row's load and support doors: "<id>: ready" when the button can be pressed,
// else "<id>: " and the reason its box gives.
QStringList OneRoadDoors(MainWindow& w) {
  QStringList doors;
  w.toolRows().NoteToolRow();
  for (const char* id : {"Fixed Support", "Force", "Pressure"}) {
    QString why;
    const ToolRowButton* entry = w.toolRows().toolRow->Find(QLatin1String(id));
    const bool ready = w.toolRows().toolRow->CanAct(QLatin1String(id), why) && entry && entry->button &&
                       entry->button->isEnabled();
    doors << QStringLiteral("%1: %2").arg(QLatin1String(id), ready ? QStringLiteral("ready")
                                                            : entry && entry->box ? entry->box->toolTip() : why);
  }
  return doors;
}

// The result strip's Result and Probe buttons as a person meets them: "<id>: ready", or
// "<id>: " and the reason their tooltip gives.
QStringList OneRoadResultTools(const MainWindow& w) {
  QStringList tools;
  for (const char* id : {"Result", "Probe"}) {
    const ToolRowButton* entry = w.toolRows().toolRow->Find(QLatin1String(id));
    const QString said = !entry || !entry->button ? QStringLiteral("absent")
                         : entry->button->isEnabled() ? QStringLiteral("ready")
                                                      : entry->box->toolTip();
    tools << QStringLiteral("%1: %2").arg(QLatin1String(id), said);
  }
  return tools;
}

// The reason the row gives for each entry it holds back, as the Results menu greys its
// entries with it and a drop-down member shows it: "<id>: ready" or "<id>: <reason>".
QStringList OneRoadRowReasons(const MainWindow& w, const QStringList& ids) {
  QStringList reasons;
  for (const QString& id : ids) {
    QString why;
    const bool ready = w.toolRows().toolRow->CanAct(id, why);
    reasons << QStringLiteral("%1: %2").arg(id, ready ? QStringLiteral("ready") : why);
  }
  return reasons;
}

// The Result button's field members, one "<label>: ready" or "<label>: <reason>" each.
QStringList OneRoadResultFields(const MainWindow& w) {
  QStringList fields;
  const ToolRow* row = w.toolRows().toolRow;
  for (const QString& id : row->Find(QStringLiteral("Result"))->members) {
    if (!w.toolRows().resultColumns.contains(id)) continue;
    const ToolRowButton* member = row->Find(id);
    fields << QStringLiteral("%1: %2").arg(member->label, member->ready ? QStringLiteral("ready") : member->why);
  }
  return fields;
}

// The part's own row clicked in the model tree, as a person chooses the whole part.
void OneRoadClickPartRow(MainWindow& w) {
  auto* tree = w.findChild<OutlinerPanel*>();
  QVERIFY(tree && tree->topLevelItemCount() > 0);
  QTreeWidgetItem* row = tree->topLevelItem(0);
  tree->setCurrentItem(row);
  emit tree->itemClicked(row, 0);
}

// Where a stress result shows whether it is current: its steps, the panel's outcome
// line, the summary, the legend, the Results dock and the info line.
QStringList OneRoadStaleMarks(MainWindow& w, StudyPanel& panel) {
  const ResultPanel* summary = w.resultPanels().resultPanel.Made();
  const QString outcome = panel.WhatItSays().split(u'\n').filter("outcome: ").value(0);
  return QStringList{panel.StepsView()->OutOfDate() ? "steps marked" : "steps not marked",
                     outcome.contains("Out of date") ? "outcome marked" : "outcome not marked",
                     summary && summary->OutOfDateSaid() ? "summary marked" : "summary not marked",
                     w.viewport->legendMark,
                     w.study().studySheet->OutOfDateSaid() ? "sheet marked" : "sheet not marked",
                     w.lastMessage.contains("Out of date") ? "line marked" : "line not marked"};
}

}  // namespace

// Every way of making a part leads to one part: open for editing on the part session,
// its faces picked and measured, studied on a face held and a face pushed, saved, and
// found again, with its study, when its project opens in a new window; or, when the
// window ends without saving, its files are offered when the folder opens again.
class MainWindowOneRoadTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void cleanup() { Engine::SetProjectRoot(QString()); }

  // Undo of the act that added a part made from a shape takes the part away: its tab, its
  // solid in the view, its row in the Model Tree and what was measured on it; its files
  // stay. Redo opens it again, listed as before.
  void undoOfAMadePartTakesItAway() {
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    MainWindow w;
    QVERIFY(OneRoadShapeOpen(w, folder));
    QCOMPARE(w.docs().documents.size(), 1);
    QVERIFY(!w.viewport->PartNames().isEmpty());
    QVERIFY(w.project().workingSet.Find("part:" + kOneRoadPart));
    const auto treeHasPart = [&w] {
      return !w.ModelTree()->findItems(kOneRoadPart, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
    };
    QVERIFY(treeHasPart());
    for (const PartSubshape& each : w.subshapes)
      if (each.kind == "face" && each.index == DocumentsTestKit::BoxFace(w, 0, 0, 1)) {
        w.measure().measureFirst = each;
        w.measure().measureFirstHeld = true;
      }
    QVERIFY(w.measure().measureFirstHeld);
    QCOMPARE(w.bar().undoAction->text(), "Undo Add " + kOneRoadPart);

    w.bar().undoAction->trigger();
    QTRY_COMPARE(w.docs().documents.size(), 0);
    QVERIFY(w.viewport->PartNames().isEmpty());
    QVERIFY(!treeHasPart());
    QVERIFY(!w.measure().measureFirstHeld);
    QVERIFY(!w.project().workingSet.Find("part:" + kOneRoadPart));
    QVERIFY(QFileInfo(QDir(folder).filePath(kOneRoadPart + ".cadspec.json")).isFile());

    QVERIFY(w.bar().redoAction->isEnabled());
    w.bar().redoAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && DocumentsTestKit::BoxFace(w, 0, 0, 1) > 0,
                             60000);
    QCOMPARE(w.docs().documents.size(), 1);
    QVERIFY(w.project().workingSet.Find("part:" + kOneRoadPart));
    QVERIFY(treeHasPart());
  }

  void everyWayIsOneRoad_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("saved");
    QTest::newRow("made from a shape, saved") << int(OneRoadWay::FromShape) << true;
    QTest::newRow("made from a shape, not saved") << int(OneRoadWay::FromShape) << false;
    QTest::newRow("drawn in the window, saved") << int(OneRoadWay::DrawnHere) << true;
    QTest::newRow("opened from its STEP, saved") << int(OneRoadWay::FromStep) << true;
  }
  void everyWayIsOneRoad() {
    QFETCH(int, way);
    QFETCH(bool, saved);
    QStringList solvedRows;
    QJsonObject solvedSetup;
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = QDir(folder).filePath("Bench.keskproj.json");
    const QString stress = QDir(folder).filePath(kOneRoadPart + ".cadstress.json");
    {
      MainWindow w;
      QVERIFY(DocumentsTestKit::ShowOnProject(w, folder));
      switch (OneRoadWay(way)) {
        case OneRoadWay::FromShape: QVERIFY(OneRoadFromShape(w)); break;
        case OneRoadWay::DrawnHere: {
          QString why;
          QVERIFY2(DocumentsTestKit::DrawBoxPart(w, folder, kOneRoadPart, why), qPrintable(why));
          break;
        }
        case OneRoadWay::FromStep: QVERIFY(OneRoadFromStep(w, folder)); break;
      }
      // Open for editing on the part session, named as it was named, its faces listed.
      QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w), 60000);
      QCOMPARE(w.partInHand.name, kOneRoadPart);
      QCOMPARE(w.docs().documents.size(), 1);

      // A face picked is that face, measured, never the whole body.
      const int top = DocumentsTestKit::BoxFace(w, 0, 0, 1);
      w.viewport->SelectFaces({top});
      w.docks().TookFacePick(top, 0);
      QCOMPARE(w.lastMessage, QString::fromUtf8("Face %1: 3200 mm\u00B2").arg(top));

      // One face held, another pushed, and the study solved on them under the part's name.
      w.workspacesSide().SetWorkspace("Strength");
      StudyPanel* panel = w.study().studyPanel;
      QVERIFY(panel);
      DocumentsTestKit::HoldAndPushBox(w, *panel);
      if (QTest::currentTestFailed()) return;
      QCOMPARE(panel->StudyName(), kOneRoadPart);
      DocumentsTestKit::SolveInSteel(*panel);
      if (QTest::currentTestFailed()) return;
      QVERIFY(QFileInfo(stress).isFile());
      solvedRows = panel->StepsView()->Results();
      QVERIFY(!solvedRows.isEmpty());
      // The set-up as the solve took it, from the spec it was written in.
      QFile written(QDir(folder).filePath(kOneRoadPart + ".study.json"));
      QVERIFY(written.open(QIODevice::ReadOnly));
      solvedSetup = QJsonDocument::fromJson(written.readAll()).object();
      for (const char* key : {"name", "of", "budgetSeconds", "convergence", "meshSizeMm", "sizesMm", "elementOrder",
                              "meshes", "refineBy", "settledWithin"})
        solvedSetup.remove(QLatin1String(key));
      QVERIFY(solvedSetup.contains("material"));

      // A face picked and then the part's row clicked: the whole part is selected, and the
      // load and support doors wait for a face, as they do after the reopen below.
      w.viewport->SelectFaces({DocumentsTestKit::BoxFace(w, 0, 0, 1)});
      OneRoadClickPartRow(w);
      QCOMPARE(OneRoadDoors(w), kOneRoadDoorsWaiting);
      QCOMPARE(w.voice().selectionLabel->text(), "Selected  " + kOneRoadPart);
      if (saved) {
        QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
      }
    }

    // A new window on the folder: the part, its study and its files as they were.
    MainWindow again;
    again.nobodyHere = true;
    const QStringList siblings{kOneRoadPart + ".cadspec.json", kOneRoadPart + ".step"};
    for (const QString& file : siblings) QVERIFY2(QFileInfo(QDir(folder).filePath(file)).isFile(), qPrintable(file));
    QVERIFY(QFileInfo(stress).isFile());
    if (!saved) {
      again.projectLife().LoadProject(folder);
      QTRY_COMPARE(again.projectRoot, folder);
      QCOMPARE(again.projectLife().UnlistedParts(), QStringList{kOneRoadPart});
      return;
    }
    QString why;
    QVERIFY2(again.projectLife().OpenProjectFile(projectFile, why), qPrintable(why));
    const ProjectItem* item = again.project().workingSet.Find("part:" + kOneRoadPart);
    QVERIFY(item);
    QCOMPARE(item->spec, kOneRoadPart + ".cadspec.json");
    QCOMPARE(item->solid, kOneRoadPart + ".step");
    QVERIFY(again.projectLife().UnlistedParts().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(again), 60000);
    QCOMPARE(again.partInHand.name, kOneRoadPart);

    // Its study as it was: the material, the face held, the face pushed with its load,
    // and the last result with its rows, not out of date.
    StudyPanel* study = nullptr;
    DocumentsTestKit::StudyCameBackSolved(again, solvedRows, study);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(study->SetupNow(), solvedSetup);
    QVERIFY(!study->StepsView()->OutOfDate());
    // The whole part selected, the doors wait for a face as before the quit; a face picked
    // opens them.
    OneRoadClickPartRow(again);
    QCOMPARE(OneRoadDoors(again), kOneRoadDoorsWaiting);
    again.viewport->SelectFaces({DocumentsTestKit::BoxFace(again, 0, 0, 1)});
    QCOMPARE(OneRoadDoors(again), (QStringList{"Fixed Support: ready", "Force: ready", "Pressure: ready"}));
    QCOMPARE(study->CannotWhy(), QString());
  }

  // A part solved here and its record opened in a tab of its own, as the ribbon's
  // Results opens one: nothing was changed, so neither the record's tab nor the part's,
  // brought forward again, calls the result out of date. Another force on the part
  // does, and the force set back makes it current again.
  void aResultOpenedInItsOwnTabIsStillThePartsOwn_data() {
    QTest::addColumn<int>("way");  // -1: a plate from its spec
    QTest::addColumn<bool>("meshFirst");
    QTest::addColumn<bool>("reopened");  // drawn and saved in a window before, its project opened here
    QTest::newRow("a plate from its spec") << -1 << false << false;
    QTest::newRow("made from a shape") << int(OneRoadWay::FromShape) << false << false;
    QTest::newRow("drawn in the window") << int(OneRoadWay::DrawnHere) << false << false;
    QTest::newRow("drawn, meshed before its solve") << int(OneRoadWay::DrawnHere) << true << false;
    QTest::newRow("drawn, its project opened again") << int(OneRoadWay::DrawnHere) << true << true;
  }
  void aResultOpenedInItsOwnTabIsStillThePartsOwn() {
    QFETCH(int, way);
    QFETCH(bool, meshFirst);
    QFETCH(bool, reopened);
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = QDir(folder).filePath("Bench.keskproj.json");
    QString why;
    if (reopened) {
      MainWindow first;
      QVERIFY(DocumentsTestKit::ShowOnProject(first, folder));
      QVERIFY2(DocumentsTestKit::DrawBoxPart(first, folder, kOneRoadPart, why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(first), 60000);
      QVERIFY(DocumentsTestKit::SavedWhole(first, projectFile));
    }
    MainWindow w;
    StudyPanel* panel = nullptr;
    const QString name = way < 0 ? QString("plate") : kOneRoadPart;
    if (way < 0) {
      DocumentsTestKit::SolvePlateInSteel(w, folder, panel);
    } else {
      if (reopened) {
        w.nobodyHere = true;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY2(w.projectLife().OpenProjectFile(projectFile, why), qPrintable(why));
      } else {
        QVERIFY(DocumentsTestKit::ShowOnProject(w, folder));
        if (OneRoadWay(way) == OneRoadWay::FromShape)
          QVERIFY(OneRoadFromShape(w));
        else
          QVERIFY2(DocumentsTestKit::DrawBoxPart(w, folder, kOneRoadPart, why), qPrintable(why));
      }
      QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w), 60000);
      w.workspacesSide().SetWorkspace("Strength");
      panel = w.study().studyPanel;
      QVERIFY(panel);
      DocumentsTestKit::HoldAndPushBox(w, *panel);
      if (QTest::currentTestFailed()) return;
      if (meshFirst) {
        QSignalSpy made(panel, &StudyPanel::MeshMade);
        QVERIFY2(panel->StartMesh(why), qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(!panel->Meshing(), 60000);
        QVERIFY(!made.isEmpty());
      }
      DocumentsTestKit::SolveInSteel(*panel);
    }
    if (QTest::currentTestFailed()) return;
    const QStringList current{"steps not marked", "outcome not marked", "summary not marked", QString(),
                              "sheet not marked", "line not marked"};
    QCOMPARE(OneRoadStaleMarks(w, *panel), current);
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    const QString record = QDir(folder).filePath(name + ".cadstress.json");
    QString asked;
    w.openers().askRecordFile = [&](QWidget*, const QString& title, const QString&, const QString&) {
      asked = title;
      return record;
    };
    w.openers().StudyRecordDialog();
    QCOMPARE(asked, QString("Open a stress record"));
    QTRY_COMPARE_WITH_TIMEOUT(w.docs().documents.size(), 2, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(w.docs().CurrentDocument(), 2, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
    QCOMPARE(OneRoadStaleMarks(w, *panel), current);

    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(panel->SubjectPath().endsWith(name + ".step") && panel->Measured() &&
                                 !panel->Carrying() && !panel->PartLeftBehind(),
                             60000);
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    QCOMPARE(OneRoadStaleMarks(w, *panel), current);

    QDoubleSpinBox* force = nullptr;
    for (QDoubleSpinBox* box : panel->findChildren<QDoubleSpinBox*>())
      if (box->property("handId").toString() == "study.force-value") force = box;
    QVERIFY(force);
    QCOMPARE(force->value(), 500.0);
    force->setValue(800);
    QCOMPARE(OneRoadStaleMarks(w, *panel),
             (QStringList{"steps marked", "outcome marked", "summary marked", "Out of date - Solve again",
                          "sheet marked", "line marked"}));
    force->setValue(500);
    QCOMPARE(OneRoadStaleMarks(w, *panel), current);
  }

  // A record solved and saved in one window and opened in another matches its part as
  // it is on disk: its own tab and the part's, brought forward after it, say it is current.
  void aRecordOpenedBesideItsSavedPartIsCurrent() {
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = QDir(folder).filePath("Bench.keskproj.json");
    {
      MainWindow first;
      StudyPanel* solved = nullptr;
      DocumentsTestKit::SolvePlateInSteel(first, folder, solved);
      if (QTest::currentTestFailed()) return;
      QVERIFY(DocumentsTestKit::SavedWhole(first, projectFile));
    }
    MainWindow w;
    QString why;
    QVERIFY2(DocumentsTestKit::ReopenInFreshWindow(w, projectFile, "", why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && DocumentsTestKit::BoxFace(w, 1, 0, 0) > 0, 60000);
    w.workspacesSide().SetWorkspace("Strength");
    StudyPanel* panel = w.study().studyPanel;
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying() && panel->LibraryAnswered(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    const QStringList current{"steps not marked", "outcome not marked", "summary not marked", QString(),
                              "sheet not marked", "line not marked"};
    w.openers().askRecordFile = [&](QWidget*, const QString&, const QString&, const QString&) {
      return QDir(folder).filePath("plate.cadstress.json");
    };
    w.openers().StudyRecordDialog();
    QTRY_COMPARE_WITH_TIMEOUT(w.docs().CurrentDocument(), 2, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
    QCOMPARE(OneRoadStaleMarks(w, *panel), current);
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying() && !panel->PartLeftBehind(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    QCOMPARE(OneRoadStaleMarks(w, *panel), current);
  }

  // A project opened again starts with nothing selected: the part is not drawn as
  // selected nor said to be on the status bar while no tree row is chosen.
  void aReopenedPartStartsWithNothingSelected() {
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = QDir(folder).filePath("Bench.keskproj.json");
    {
      MainWindow w;
      QVERIFY(DocumentsTestKit::ShowOnProject(w, folder));
      QString why;
      QVERIFY2(DocumentsTestKit::DrawBoxPart(w, folder, kOneRoadPart, why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w), 60000);
      QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
    }
    MainWindow again;
    QString why;
    QVERIFY2(DocumentsTestKit::ReopenInFreshWindow(again, projectFile, "", why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(again), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!again.viewport->Parts().empty(), 60000);
    QCOMPARE(again.viewport->SelectedPart(), -1);
    QCOMPARE(again.selection().SelectionNamed(), QString());
  }

  // Faces taken into a support and a load while the part is rebuilt for the material
  // just chosen are in the study once the rebuilt part is measured again.
  void facesTakenDuringARebuildAreKept() {
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    MainWindow w;
    QVERIFY(OneRoadShapeOpen(w, folder));
    w.workspacesSide().SetWorkspace("Strength");
    StudyPanel* panel = w.study().studyPanel;
    QVERIFY(panel);
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && panel->LibraryAnswered(), 60000);
    panel->MaterialForBody(0, "Steel-S235");
    QString reason;
    for (const auto& [role, face] :
         {std::pair<QString, int>{"restraint", DocumentsTestKit::BoxFace(w, -1, 0, 0)},
          {"load", DocumentsTestKit::BoxFace(w, 1, 0, 0)}}) {
      w.viewport->SelectFaces({face});
      QVERIFY2(w.study().TakeFaceIntoStudy(role, reason, "fixed"), qPrintable(reason));
    }
    QString why;
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why) && !w.partInHand.committing, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying(), 60000);
    QCOMPARE(w.partInHand.spec.value("material").toString(), QString("Steel-S235"));
    QVERIFY2(panel->FacesOf("restraint").size() == 1, qPrintable(w.lastMessage));
    QVERIFY2(panel->FacesOf("load").size() == 1, qPrintable(w.lastMessage));
    QCOMPARE(panel->MaterialChosenName(), QString("Steel-S235"));
  }

  // A part made right after another was solved wears none of its results: its study
  // says not solved, and the solved part's results come back with its own tab.
  void aNewPartWearsNoneOfTheLastPartsResults() {
    const KeskTest::Env placeholder("KESK_STANDIN_STUDY_SOLVER", "placeholder");
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    MainWindow w;
    OneRoadSolvedPlate solvedPlate;
    OneRoadSolvePlate(w, folder, solvedPlate);
    if (QTest::currentTestFailed()) return;
    StudyPanel* panel = w.study().studyPanel;
    QString why;

    QVERIFY(OneRoadFromShape(w));
    QTRY_VERIFY2_WITH_TIMEOUT(w.session && w.session->alive && w.partInHand.name == kOneRoadPart &&
                                  panel->SubjectPath().endsWith(kOneRoadPart + ".step"),
                              qPrintable(w.lastMessage + " | " + w.partInHand.name + " | " + panel->SubjectPath()),
                              60000);
    // As a person goes to the study of the new part from its modelling.
    w.workspacesSide().SetWorkspace("Model");
    w.workspacesSide().SetWorkspace("Strength");
    QCOMPARE(panel->OutcomeNow(), int(StudyPanel::NotRun));
    QCOMPARE(panel->StepsView()->Results(), QStringList());
    QVERIFY(panel->FacesOf("restraint").isEmpty());
    QCOMPARE(panel->MaterialChosenName(), QString());
    QVERIFY2(panel->StepsView()->TreeSaid().contains("Results\tNot solved"),
             qPrintable(panel->StepsView()->TreeSaid().join(" | ")));

    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
    QTRY_VERIFY(panel->SubjectPath().endsWith("plate.step"));
    QCOMPARE(panel->OutcomeNow(), int(StudyPanel::Solved));
    QCOMPARE(panel->OutcomeText(), solvedPlate.said);
    QCOMPARE(panel->StepsView()->Results(), solvedPlate.rows);
    // Its set-up came back with it: the material, the faces and the load it was solved with.
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying(), 60000);
    QCOMPARE(panel->MaterialChosenName(), QString("Steel-S235"));
    QCOMPARE(panel->FacesOf("restraint").size(), 1);
    QCOMPARE(panel->FacesOf("load").size(), 1);
    QCOMPARE(panel->CannotWhy(), QString());
    QCOMPARE(panel->SetupNow(), w.study().shownResultSetup);
  }
  // A document with no solid of its own in front, a scan or an empty part, shows none
  // of the solved part's outcome, study name or material; the part's come back with its tab.
  void aDocumentWithoutASolidWearsNothingOfTheLastPart_data() {
    QTest::addColumn<bool>("scan");
    QTest::newRow("a scan") << true;
    QTest::newRow("an empty part") << false;
  }
  void aDocumentWithoutASolidWearsNothingOfTheLastPart() {
    QFETCH(bool, scan);
    const KeskTest::Env placeholder("KESK_STANDIN_STUDY_SOLVER", "placeholder");
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    MainWindow w;
    OneRoadSolvedPlate solvedPlate;
    OneRoadSolvePlate(w, folder, solvedPlate);
    if (QTest::currentTestFailed()) return;
    StudyPanel* panel = w.study().studyPanel;
    QString why;

    if (scan) {
      QVERIFY2(w.scan().ImportScanFile(OneRoadScanFile(folder), why), qPrintable(why));
    } else {
      w.partSession().OpenEmptySession(folder, "Part1");
      QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && w.partInHand.name == "Part1", 60000);
    }
    QCOMPARE(w.docs().CurrentDocument(), 2);
    w.workspacesSide().SetWorkspace("Model");
    w.workspacesSide().SetWorkspace("Strength");
    QCOMPARE(panel->SubjectPath(), QString());
    QCOMPARE(panel->OutcomeNow(), int(StudyPanel::NotRun));
    QCOMPARE(panel->OutcomeText(), QString());
    QCOMPARE(panel->StepsView()->Results(), QStringList());
    QCOMPARE(panel->MaterialChosenName(), QString());
    QCOMPARE(panel->StudyName(), QString("study"));

    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
    QTRY_VERIFY(panel->SubjectPath().endsWith("plate.step"));
    QCOMPARE(panel->OutcomeNow(), int(StudyPanel::Solved));
    QCOMPARE(panel->OutcomeText(), solvedPlate.said);
    QCOMPARE(panel->StepsView()->Results(), solvedPlate.rows);
    QCOMPARE(panel->StudyName(), QString("plate"));
    QTRY_COMPARE_WITH_TIMEOUT(panel->MaterialChosenName(), QString("Steel-S235"), 60000);
  }
  // The thermal panel likewise: a scan opened after a thermal solve shows none of it,
  // and the part's result comes back with its tab.
  void aScanWearsNothingOfTheLastThermalStudy() {
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    MainWindow w;
    QVERIFY(OneRoadShapeOpen(w, folder));
    w.workspacesSide().SetWorkspace("Thermal");
    ThermalPanel* heat = w.study().thermalPanel;
    QVERIFY(heat);
    QTRY_VERIFY_WITH_TIMEOUT(heat->Measured() && heat->LibraryAnswered(), 60000);
    QString card;
    OneRoadSolveHeat(*heat, card);
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY_WITH_TIMEOUT(!heat->StepsView()->Results().isEmpty(), 60000);
    const QStringList solvedRows = heat->StepsView()->Results();
    const QString said = heat->LastSettlement().said;
    const QJsonObject solvedPlan = heat->PlanNow().ToJson();
    QString why;
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);

    // As the walk met it: the scan opened from another workspace, Thermal shown after.
    w.workspacesSide().SetWorkspace("Model");
    QVERIFY2(w.scan().ImportScanFile(OneRoadScanFile(folder), why), qPrintable(why));
    w.workspacesSide().SetWorkspace("Thermal");
    QCOMPARE(heat->SubjectPath(), QString());
    QCOMPARE(heat->OutcomeNow(), int(ThermalPanel::NotRun));
    QCOMPARE(heat->StepsView()->Results(), QStringList());
    QCOMPARE(OneRoadHeat<QLineEdit>(heat, "thermal.named")->text(), QString("thermalstudy"));
    // No side of the bracket is named as where its heat goes in.
    const QString tree = heat->StepsView()->TreeSaid().join(" | ");
    QVERIFY2(!tree.contains("side"), qPrintable(tree));

    QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
    QTRY_VERIFY(heat->SubjectPath().endsWith(kOneRoadPart + ".step"));
    QCOMPARE(heat->OutcomeNow(), int(ThermalPanel::Solved));
    QCOMPARE(heat->LastSettlement().said, said);
    QCOMPARE(heat->StepsView()->Results(), solvedRows);
    QTRY_VERIFY_WITH_TIMEOUT(heat->Measured() && !heat->ReadingSubject(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(heat->PlanNow().ToJson(), solvedPlan, 60000);
  }
  // A thermal study solved on a part comes back when the project opens again: its
  // material, a side held at a temperature, a picked face cooled by a film, the heat put
  // in on a side and the last result with its rows.
  void aReopenedThermalStudyComesBack() {
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = QDir(folder).filePath("Bench.keskproj.json");
    QJsonObject solvedPlan;
    QStringList solvedRows;
    QString filmToken;
    QString filmName;
    {
      MainWindow w;
      QVERIFY(OneRoadShapeOpen(w, folder));
      w.workspacesSide().SetWorkspace("Thermal");
      ThermalPanel* heat = w.study().thermalPanel;
      QVERIFY(heat);
      QTRY_VERIFY_WITH_TIMEOUT(heat->Measured() && heat->LibraryAnswered(), 60000);
      QString reason;
      w.viewport->SelectFaces({DocumentsTestKit::BoxFace(w, 0, 0, 1)});
      QVERIFY2(w.study().TakeFaceIntoThermal("film", reason), qPrintable(reason));
      QTRY_VERIFY_WITH_TIMEOUT(!heat->PickedFor(4).token.isEmpty() && heat->Measured(), 60000);
      QString card;
      OneRoadSolveHeat(*heat, card, 25);
      if (QTest::currentTestFailed()) return;
      QVERIFY(QFileInfo(QDir(folder).filePath(kOneRoadPart + ".cadthermal.json")).isFile());
      solvedPlan = heat->PlanNow().ToJson();
      QCOMPARE(solvedPlan.value("holds").toArray().size(), 1);
      QCOMPARE(solvedPlan.value("films").toArray().first().toObject().value("faces").toArray().size(), 1);
      QCOMPARE(solvedPlan.value("material").toObject().value("name").toString(), card);
      QTRY_VERIFY_WITH_TIMEOUT(!heat->StepsView()->Results().isEmpty(), 60000);
      solvedRows = heat->StepsView()->Results();
      filmToken = heat->FaceHeldFor("film");
      filmName = heat->PickedFor(4).name;
      QString why;
      QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
      QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
    }

    MainWindow again;
    again.nobodyHere = true;
    QString why;
    QVERIFY2(again.projectLife().OpenProjectFile(projectFile, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(
        again.session && again.session->alive && DocumentsTestKit::BoxFace(again, 0, 0, 1) > 0, 60000);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.workspacesSide().SetWorkspace("Thermal");
    ThermalPanel* heat = again.study().thermalPanel;
    QVERIFY(heat);
    QTRY_VERIFY_WITH_TIMEOUT(heat->Measured() && heat->LibraryAnswered() && !heat->ReadingCard(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(heat->OutcomeNow(), int(ThermalPanel::Solved), 60000);
    QCOMPARE(heat->PlanNow().ToJson(), solvedPlan);
    QTRY_COMPARE_WITH_TIMEOUT(heat->StepsView()->Results(), solvedRows, 60000);
    // The picked face is offered as the picked face, named as the pick was.
    QCOMPARE(heat->FaceHeldFor("film"), filmToken);
    QCOMPARE(heat->PickedFor(4).name, filmName);
  }

  // A heat result solved on a box is of the box as it was then: the box made thinner
  // leaves it out of date, at once and when the project opens again after a save. Read
  // back, its field is the old box's and is not drawn over the thinner part, and a report
  // of it says before its figures that they are of the part as it was solved.
  void aHeatResultOnAPartMadeThinnerIsOutOfDate_data() {
    QTest::addColumn<bool>("openedOnThermal");
    QTest::newRow("opened, then Thermal") << false;
    QTest::newRow("opened on Thermal") << true;
  }
  void aHeatResultOnAPartMadeThinnerIsOutOfDate() {
    QFETCH(bool, openedOnThermal);
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = QDir(folder).filePath("Bench.keskproj.json");
    {
      MainWindow w;
      QVERIFY(OneRoadShapeOpen(w, folder));
      w.workspacesSide().SetWorkspace("Thermal");
      ThermalPanel* heat = w.study().thermalPanel;
      QVERIFY(heat);
      QTRY_VERIFY_WITH_TIMEOUT(heat->Measured() && heat->LibraryAnswered(), 60000);
      // Nothing solved yet: the result's tools say so.
      QCOMPARE(OneRoadResultTools(w), QStringList({"Result: No results. Solve the study first.",
                                                   "Probe: No results. Solve the study first."}));
      QString card;
      OneRoadSolveHeat(*heat, card);
      if (QTest::currentTestFailed()) return;
      QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
      QCOMPARE(OneRoadResultTools(w), QStringList({"Result: ready", "Probe: ready"}));
      QCOMPARE(OneRoadResultFields(w), QStringList({"Temperature: ready"}));
      QString why;
      QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
      QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
      w.workspacesSide().SetWorkspace("Model");
      QVERIFY2(w.nodes().SetPartField("solid.sizeMm", "80, 40, 4", why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.committing && w.docs().CanLeaveDocument(why), 60000);
      QVERIFY(heat->StepsView()->OutOfDate());
      // Back on Thermal, the field of the thicker box is not offered for the thinner one.
      w.workspacesSide().SetWorkspace("Thermal");
      QTRY_VERIFY_WITH_TIMEOUT(!w.viewport->FieldShown(), 60000);
      QCOMPARE(OneRoadResultFields(w), QStringList({"Temperature: The result was solved on the part before it "
                                                    "changed shape. Solve again to see it on the part as it is."}));
      QCOMPARE(OneRoadResultTools(w).value(1), QString("Probe: The result was solved on the part before it changed "
                                                       "shape. Solve again to see it on the part as it is."));
      // The tools that act on a drawn result give that reason too, not only that none is drawn.
      QCOMPARE(OneRoadRowReasons(w, {"Deformation/Actual", "Min/Max"}),
               QStringList({"Deformation/Actual: The result was solved on the part before it changed shape. Solve "
                            "again to see it on the part as it is.",
                            "Min/Max: The result was solved on the part before it changed shape. Solve again to see "
                            "it on the part as it is."}));
      QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
    }
    MainWindow again;
    again.nobodyHere = true;
    if (openedOnThermal) {
      again.show();
      QVERIFY(QTest::qWaitForWindowExposed(&again));
      again.workspacesSide().SetWorkspace("Thermal");
    }
    QString why;
    QVERIFY2(again.projectLife().OpenProjectFile(projectFile, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(
        again.session && again.session->alive && DocumentsTestKit::BoxFace(again, 0, 0, 1) > 0, 60000);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.workspacesSide().SetWorkspace("Thermal");
    ThermalPanel* heat = again.study().thermalPanel;
    QTRY_VERIFY_WITH_TIMEOUT(heat->Measured() && heat->LibraryAnswered() && !heat->ReadingCard(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(heat->OutcomeNow(), int(ThermalPanel::Solved), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(heat->StepsView()->OutOfDate(), 60000);
    QVERIFY2(heat->WhatItSays().split(u'\n').contains("outcome: Out of date - Solve again"),
             qPrintable(heat->WhatItSays()));
    QCOMPARE(again.lastMessage, QString("%1: Out of date - Solve again").arg(kOneRoadPart));
    QCOMPARE(again.resultPanels().resultPanel.Made()->OutOfDateSaid(), true);
    QVERIFY(!again.viewport->FieldShown());
    QString refused;
    QVERIFY(!again.study().PickFieldColumn(0, refused));
    QCOMPARE(refused, QString("The result was solved on the part before it changed shape. Solve again to see it on "
                              "the part as it is."));
    QVERIFY(!again.viewport->FieldShown());
    // Its figures are listed beside the part: the result's tools say why it is not drawn,
    // not that nothing was solved.
    const QString leftOff = "The result was solved on the part before it changed shape. Solve again to see it on the "
                            "part as it is.";
    QTRY_COMPARE(OneRoadResultTools(again), QStringList({"Result: " + leftOff, "Probe: " + leftOff}));
    QCOMPARE(OneRoadResultFields(again), QStringList({"Temperature: " + leftOff}));
    QCOMPARE(OneRoadRowReasons(again, {"Deformation/Actual", "Min/Max"}),
             QStringList({"Deformation/Actual: " + leftOff, "Min/Max: " + leftOff}));

    again.study().WriteStudyReport(QDir(folder).filePath("heat.pdf"));
    QTRY_VERIFY2_WITH_TIMEOUT(again.lastMessage != "Writing report...", qPrintable(again.lastMessage), 60000);
    QVERIFY2(again.study().reportWritten, qPrintable(again.lastMessage));
    const QStringList& lines = again.study().lastReportLines;
    const qsizetype front = lines.indexOf(QString("1  Thermal: %1").arg(kOneRoadPart));
    QVERIFY2(front >= 0, qPrintable(lines.join('\n')));
    // The mark stands in the report's first section, after its study and set-up.
    const qsizetype mark = lines.indexOf(QString("Results\tOut of date - Solve again: the part or its set-up changed "
                                                 "after this solve, so the figures below are of the part as it was "
                                                 "solved"));
    QVERIFY2(mark > front && mark < lines.indexOf("2  Part and material"), qPrintable(lines.join('\n')));
    QVERIFY2(lines.contains("Figure 1\tno picture: the result was solved on the part before it changed shape, so "
                            "it is not drawn on the part as it is"),
             qPrintable(lines.join('\n')));
    // Nor does its trace call it solved as if of the part as it is.
    QVERIFY2(lines.contains("Solved\tyes, on the part before it changed shape"), qPrintable(lines.join('\n')));
  }

  // A study solved again after its part changed shape is of the part as it is: its field
  // is drawn with its own peak on the legend and the result's tools are live at once.
  // Until then the heat log's last word is the mark, not how long the old solve took.
  void aSolveAgainOnTheChangedPartIsDrawn_data() {
    QTest::addColumn<bool>("heat");
    QTest::newRow("heat") << true;
    QTest::newRow("stress") << false;
  }
  void aSolveAgainOnTheChangedPartIsDrawn() {
    QFETCH(bool, heat);
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    MainWindow w;
    ThermalPanel* thermal = nullptr;
    StudyPanel* stress = nullptr;
    const QString workspace = heat ? "Thermal" : "Strength";
    if (heat) {
      QVERIFY(OneRoadShapeOpen(w, folder));
      w.workspacesSide().SetWorkspace(workspace);
      thermal = w.study().thermalPanel;
      QVERIFY(thermal);
      QTRY_VERIFY_WITH_TIMEOUT(thermal->Measured() && thermal->LibraryAnswered(), 60000);
      QString card;
      OneRoadSolveHeat(*thermal, card);
    } else {
      DocumentsTestKit::SolvePlateInSteel(w, folder, stress);
    }
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
    const QString firstPeak = w.viewport->FieldLegendSaid().value(2);
    StudyStepsView* steps = heat ? thermal->StepsView() : stress->StepsView();
    auto* took = heat ? OneRoadHeat<QLabel>(thermal, "thermal.elapsed") : nullptr;
    if (heat) QVERIFY2(took->text().startsWith("Solved in "), qPrintable(took->text()));

    QString why;
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    w.workspacesSide().SetWorkspace("Model");
    QVERIFY2(w.nodes().SetPartField("solid.sizeMm", heat ? "80, 40, 4" : "70, 28, 7", why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.committing && w.docs().CanLeaveDocument(why), 60000);
    QVERIFY(steps->OutOfDate());
    w.workspacesSide().SetWorkspace(workspace);
    QTRY_VERIFY_WITH_TIMEOUT(!w.viewport->FieldShown(), 60000);
    if (heat) {
      QVERIFY2(thermal->WhatItSays().split(u'\n').contains("outcome: Out of date - Solve again"),
               qPrintable(thermal->WhatItSays()));
      QCOMPARE(took->text(), QString());
    }

    if (heat)
      QTRY_VERIFY_WITH_TIMEOUT(thermal->Measured() && !thermal->ReadingSubject() && !thermal->ReadingCard(), 60000);
    else
      QTRY_VERIFY_WITH_TIMEOUT(stress->Measured() && !stress->Carrying(), 60000);
    QVERIFY2(heat ? thermal->Start(why) : stress->Start(why), qPrintable(why));
    if (heat)
      QTRY_VERIFY_WITH_TIMEOUT(thermal->OutcomeNow() != ThermalPanel::Solving, 120000);
    else
      QTRY_VERIFY_WITH_TIMEOUT(stress->OutcomeNow() != StudyPanel::Running, 120000);
    QCOMPARE(heat ? thermal->OutcomeNow() : stress->OutcomeNow(),
             heat ? int(ThermalPanel::Solved) : int(StudyPanel::Solved));
    QVERIFY(!steps->OutOfDate());
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
    const QString peak =
        heat ? Figure(thermal->LastSettlement().record.temperature.peakC, QStringLiteral("C"), 4) : QString();
    const QString legendPeak = w.viewport->FieldLegendSaid().value(2);
    QVERIFY2(legendPeak != firstPeak, qPrintable(legendPeak));
    if (heat) QVERIFY2(legendPeak.contains(peak), qPrintable(w.viewport->FieldLegendSaid().join('\n')));
    QCOMPARE(OneRoadResultTools(w), QStringList({"Result: ready", "Probe: ready"}));
    const ToolRowButton* extremes = w.toolRows().toolRow->Find(QStringLiteral("Min/Max"));
    QVERIFY(extremes && extremes->button);
    QVERIFY2(extremes->button->isEnabled(), qPrintable(extremes->box ? extremes->box->toolTip() : QString()));
    if (heat) QVERIFY2(took->text().startsWith("Solved in "), qPrintable(took->text()));
  }

  // The stress result the same way: the plate made thinner and saved, the project opened
  // again shows the part with its support and force on it and no field of the old plate,
  // and says the result is out of date.
  void aStressResultOnAPartMadeThinnerShowsTheSetUpNotTheOldField() {
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = QDir(folder).filePath("Bench.keskproj.json");
    {
      MainWindow w;
      StudyPanel* panel = nullptr;
      DocumentsTestKit::SolvePlateInSteel(w, folder, panel);
      if (QTest::currentTestFailed()) return;
      QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
      QString why;
      QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
      QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
      w.workspacesSide().SetWorkspace("Model");
      QVERIFY2(w.nodes().SetPartField("solid.sizeMm", "70, 28, 7", why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.committing && w.docs().CanLeaveDocument(why), 60000);
      QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
    }
    MainWindow again;
    again.nobodyHere = true;
    QString why;
    QVERIFY2(again.projectLife().OpenProjectFile(projectFile, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive && DocumentsTestKit::BoxFace(again, 1, 0, 0) > 0,
                             60000);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.workspacesSide().SetWorkspace("Strength");
    StudyPanel* study = again.study().studyPanel;
    QTRY_VERIFY_WITH_TIMEOUT(study->Measured() && !study->Carrying() && study->LibraryAnswered(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(study->OutcomeNow(), int(StudyPanel::Solved), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(study->StepsView()->OutOfDate(), 60000);
    QCOMPARE(OneRoadStaleMarks(again, *study).value(0), QString("steps marked"));
    QCOMPARE(OneRoadStaleMarks(again, *study).value(2), QString("summary marked"));
    QCOMPARE(again.lastMessage, QString("plate: Out of date - Solve again"));
    QVERIFY(!again.viewport->FieldShown());
    QStringList kinds;
    for (const StudyGlyph& glyph : again.viewport->StudyGlyphsDrawn()) kinds << QString::number(glyph.kind);
    kinds.sort();
    QCOMPARE(kinds, (QStringList{"0", "1"}));
    // On the record's own tab the field is the picture, drawn on the mesh it was solved on.
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(why), 60000);
    again.openers().askRecordFile = [&folder](QWidget*, const QString&, const QString&, const QString&) {
      return QDir(folder).filePath("plate.cadstress.json");
    };
    again.openers().StudyRecordDialog();
    QTRY_COMPARE_WITH_TIMEOUT(again.docs().CurrentDocument(), 2, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(again.viewport->FieldShown(), 60000);
  }

  // The plate made thinner takes the old plate's field off the view; the change taken back
  // with Undo makes the result current again, and the field it showed is drawn again, the
  // one the person had picked, with the legend it had.
  void aResultCurrentAgainIsDrawnAgain_data() {
    QTest::addColumn<QString>("picked");
    QTest::newRow("stress") << "vonMisesMPa";
    QTest::newRow("displacement") << "displacementMm";
  }
  void aResultCurrentAgainIsDrawnAgain() {
    QFETCH(QString, picked);
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    MainWindow w;
    StudyPanel* panel = nullptr;
    DocumentsTestKit::SolvePlateInSteel(w, folder, panel);
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
    QString why;
    QVERIFY2(w.study().PickFieldNamed(picked, why), qPrintable(why));
    QCOMPARE(w.viewport->FieldShown()->name, picked);
    const QString context = w.viewport->legendContext;
    QVERIFY(!context.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    w.workspacesSide().SetWorkspace("Model");
    QVERIFY2(w.nodes().SetPartField("solid.sizeMm", "70, 28, 7", why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.committing && w.docs().CanLeaveDocument(why), 60000);
    w.workspacesSide().SetWorkspace("Strength");
    QTRY_VERIFY_WITH_TIMEOUT(panel->StepsView()->OutOfDate(), 60000);
    QVERIFY(!w.viewport->FieldShown());

    QVERIFY(w.bar().undoAction->isEnabled());
    w.bar().undoAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!w.partInHand.committing && w.docs().CanLeaveDocument(why), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!panel->StepsView()->OutOfDate(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
    QCOMPARE(w.viewport->FieldShown()->name, picked);
    QCOMPARE(w.viewport->legendMark, QString());
    QCOMPARE(w.viewport->legendContext, context);
  }
};

KESK_GL_TEST(MainWindowOneRoadTest)

#include "MainWindowOneRoadTest.moc"
