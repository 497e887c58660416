#include "KeskTest.h"

#include "DocumentsTestKit.h"

#include "common/Samples.h"
#include "engine/EngineInternal.h"
#include "studies/ResultPanel.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A card neither the sample's part nor its studies name.
const QString kAfterProjectCard = QStringLiteral("Aluminium-6061-T6");

template <typename Control>
Control* AfterProjectControl(QWidget* panel, const QString& id) {
  for (Control* each : panel->findChildren<Control*>())
    if (each->property("handId").toString() == id) return each;
  return nullptr;
}

// Every file of a folder by its path in it, with its bytes.
QHash<QString, QByteArray> AfterProjectFiles(const QString& folder) {
  QHash<QString, QByteArray> files;
  QDirIterator each(folder, QDir::Files, QDirIterator::Subdirectories);
  while (each.hasNext()) {
    const QString path = each.next();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) files.insert(QDir(folder).relativeFilePath(path), file.readAll());
  }
  return files;
}

// The plate project with its study solved in the card above: the stress study held on
// one side and pushed on the other, or the thermal one held at 80 degrees with 10 W in.
void AfterProjectSolvePlate(MainWindow& w, const QString& folder, bool thermal) {
  DocumentsTestKit::ShowPlateOnProject(w, folder);
  if (QTest::currentTestFailed()) return;
  QString why;
  if (!thermal) {
    w.workspacesSide().SetWorkspace("Strength");
    StudyPanel* panel = w.study().studyPanel;
    QVERIFY(panel);
    DocumentsTestKit::HoldAndPushBox(w, *panel);
    if (QTest::currentTestFailed()) return;
    panel->MaterialForBody(0, kAfterProjectCard);
    AfterProjectControl<QDoubleSpinBox>(panel, "study.force-value")->setValue(500);
    QVERIFY2(panel->Start(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(panel->OutcomeNow() != StudyPanel::Running, 120000);
    QVERIFY2(panel->OutcomeNow() == StudyPanel::Solved, qPrintable(panel->OutcomeText()));
  } else {
    w.workspacesSide().SetWorkspace("Thermal");
    ThermalPanel* heat = w.study().thermalPanel;
    QVERIFY(heat);
    QTRY_VERIFY_WITH_TIMEOUT(heat->Measured() && heat->LibraryAnswered(), 60000);
    QVERIFY2(heat->SetBodyMaterial(QString(), kAfterProjectCard, why), qPrintable(why));
    AfterProjectControl<QDoubleSpinBox>(heat, "thermal.boundary-1.held-at")->setValue(80);
    AfterProjectControl<QComboBox>(heat, "thermal.power-on")->setCurrentIndex(1);
    AfterProjectControl<QDoubleSpinBox>(heat, "thermal.power")->setValue(10);
    QTRY_VERIFY_WITH_TIMEOUT(!heat->ReadingCard() && !heat->ReadingSubject(), 60000);
    QVERIFY2(heat->Start(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(heat->OutcomeNow() != ThermalPanel::Solving, 120000);
    QVERIFY2(heat->OutcomeNow() == ThermalPanel::Solved, qPrintable(heat->LastSettlement().said));
  }
  QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
  QVERIFY(DocumentsTestKit::SavedWhole(w, QDir(folder).filePath("bench.keskproj.json")));
}

// The one record a solve of the plate wrote beside it, by its ending.
QString AfterProjectRecord(const QString& folder, bool thermal) {
  const QStringList found =
      QDir(folder).entryList({thermal ? QStringLiteral("*.cadthermal.json") : QStringLiteral("*.cadstress.json")});
  return found.size() == 1 ? QDir(folder).filePath(found.first()) : QString();
}

// What the Result Summary says, each line on its own.
QString AfterProjectSummary(MainWindow& w) {
  ResultPanel* summary = w.resultPanels().resultPanel.Made();
  return summary ? summary->WhatItSays().join('\n') : QString();
}

}  // namespace

// A sample opened after a project whose part had a study solved: the sample's studies are
// what its own files say, or the panels' starting set-ups, and nothing of the project
// left reaches the sample's panels, its workspace or its folder.
class MainWindowSampleAfterProjectTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { DocumentsTestKit::UseShippedSamples(); }
  void cleanup() { DocumentsTestKit::ForgetShippedSamples(); }

  void theSampleIsItsOwnAfterASolvedProject_data() {
    QTest::addColumn<bool>("thermal");
    QTest::newRow("thermal") << true;
    QTest::newRow("stress") << false;
  }
  void theSampleIsItsOwnAfterASolvedProject() {
    QFETCH(bool, thermal);
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    {
      MainWindow first;
      first.nobodyHere = true;
      AfterProjectSolvePlate(first, folder, thermal);
      if (QTest::currentTestFailed()) return;
    }
    // The project opened again in a window started anew, its study read back solved.
    MainWindow w;
    w.nobodyHere = true;
    QString why;
    QVERIFY2(w.projectLife().OpenProjectFile(QDir(folder).filePath("bench.keskproj.json"), why), qPrintable(why));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && DocumentsTestKit::BoxFace(w, 1, 0, 0) > 0, 60000);
    w.workspacesSide().workspaces->SwitchTo(thermal ? "Thermal" : "Strength");
    if (thermal) {
      QTRY_COMPARE_WITH_TIMEOUT(w.study().thermalPanel->OutcomeNow(), int(ThermalPanel::Solved), 60000);
    } else {
      QTRY_COMPARE_WITH_TIMEOUT(w.study().studyPanel->OutcomeNow(), int(StudyPanel::Solved), 60000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
    // The other study looked at, which puts this one's result aside for its workspace.
    w.workspacesSide().workspaces->SwitchTo(thermal ? "Strength" : "Thermal");

    const QString shipped = QStringLiteral(KESK_SOURCE_DIR "/resources/samples/con-rod");
    const QString copy = Samples::CopyParent() + "/con-rod";
    w.samples().OpenSample("con-rod");
    QCOMPARE(QDir::cleanPath(w.projectRoot), QDir::cleanPath(copy));
    const QString part = QDir(copy).filePath("con-rod.step");
    // The rod is looked at once it is built, as a person does.
    QTRY_COMPARE_WITH_TIMEOUT(w.openPath, part, 60000);
    w.workspacesSide().workspaces->SwitchTo(thermal ? "Thermal" : "Strength");
    if (thermal) {
      // Its dock in view, as a person brings it from the Window menu.
      if (!w.thermalDock->isVisible()) w.thermalDock->toggleViewAction()->trigger();
      ThermalPanel* heat = w.study().thermalPanel;
      QTRY_VERIFY_WITH_TIMEOUT(heat->SubjectPath() == part && heat->Measured() && !heat->RestoringSetup() &&
                                   heat->LibraryAnswered() && !heat->ReadingCard(),
                               60000);
      const ThermalPlan plan = heat->PlanNow();
      // The panel's starting figures, as a panel made for this part alone has them.
      const ThermalPlan starting = ThermalPanel().PlanNow();
      QVERIFY2(plan.card != kAfterProjectCard, qPrintable(plan.card));
      QCOMPARE(plan.boundaries[0].temperatureC, starting.boundaries[0].temperatureC);
      QCOMPARE(plan.powerW, starting.powerW);
      QCOMPARE(heat->OutcomeNow(), int(ThermalPanel::NotRun));
    } else {
      StudyPanel* stress = w.study().studyPanel;
      QTRY_VERIFY_WITH_TIMEOUT(stress->SubjectPath() == part && stress->Measured() && !stress->Carrying() &&
                                   stress->LibraryAnswered() && stress->FacesOf("load").size() == 1,
                               60000);
      const StudyPlan plan = stress->PlanNow();
      QVERIFY2(plan.materialName != kAfterProjectCard, qPrintable(plan.materialName));
      QCOMPARE(stress->OutcomeNow(), int(StudyPanel::NotRun));
    }
    // The plate's result is drawn nowhere over the rod, nor summed up beside it.
    QVERIFY(!w.viewport->FieldShown());
    if (ResultPanel* summary = w.resultPanels().resultPanel.Made()) {
      const QString said = summary->WhatItSays().join('\n');
      QVERIFY2(!said.contains("plate", Qt::CaseInsensitive) && !said.contains("Aluminium"), qPrintable(said));
    }
    // The sample's folder holds its shipped files as they shipped, no thermal set-up
    // nobody set on the rod, and nothing of the plate's.
    QString leave;
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(leave), 60000);
    const QHash<QString, QByteArray> files = AfterProjectFiles(copy);
    const QHash<QString, QByteArray> ship = AfterProjectFiles(shipped);
    for (auto each = ship.cbegin(); each != ship.cend(); ++each) QCOMPARE(files.value(each.key()), each.value());
    for (auto each = files.cbegin(); each != files.cend(); ++each) {
      QVERIFY2(!each.key().endsWith(".thermalstudy.json"), qPrintable(each.key() + "\n" + each.value()));
      QVERIFY2(!each.value().contains(kAfterProjectCard.toUtf8()), qPrintable(each.key()));
    }
  }

  // A project with a heat result, the Results dock left open on both studies' workspaces
  // and the result's record read in a tab of its own, and then the sample opened over it
  // from Home: nothing of that result is said over the rod, on either study's workspace.
  // The dock put back open on the rod's arrival had the heat page on top, which read as
  // a heat answer put aside for the Thermal workspace.
  void aHeatResultGoesWithItsProject() {
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    MainWindow w;
    w.nobodyHere = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    AfterProjectSolvePlate(w, folder, true);
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
    const QString heat = AfterProjectRecord(folder, true);
    QVERIFY(!heat.isEmpty());
    w.openers().OpenThermalRecordFile(heat);
    QTRY_COMPARE_WITH_TIMEOUT(w.docs().documents.size(), qsizetype(2), 60000);

    w.study().ShowThermalSheet(true);
    // The Results dock left open on both studies' workspaces, as the person reads each answer.
    w.workspacesSide().workspaces->SwitchTo("Strength");
    w.study().ShowStudySheet(true);
    QVERIFY(!w.resultsDock->isHidden());
    w.workspacesSide().workspaces->SwitchTo("Thermal");
    QVERIFY(!w.resultsDock->isHidden());
    QCOMPARE(w.resultsDock->CurrentPage(), w.study().thermalSheetPage);
    // Home in front, where the samples are.
    {
      QString home;
      QVERIFY2(w.docs().SwitchToDocument(0, home), qPrintable(home));
    }
    w.samples().OpenSample("con-rod");
    const QString part = QDir(Samples::CopyParent() + "/con-rod").filePath("con-rod.step");
    QTRY_COMPARE_WITH_TIMEOUT(w.openPath, part, 60000);
    for (const char* space : {"Strength", "Thermal", "Strength"}) {
      w.workspacesSide().workspaces->SwitchTo(QString::fromLatin1(space));
      const QString said = AfterProjectSummary(w);
      QVERIFY2(!said.contains("answer is kept") && !said.contains("plate", Qt::CaseInsensitive), qPrintable(said));
      QVERIFY(!w.viewport->FieldShown());
    }
    // Nor does the summary hold the plate's answers to bring back on a workspace's arrival.
    QVERIFY(!w.resultPanels().resultPanel->ShowAgain("Thermal"));
    QVERIFY(!w.resultPanels().resultPanel->ShowAgain("Strength"));
  }

  // A part solved and saved, its project opened again in a window started anew with the
  // result's record in a tab beside the part: before either study's workspace has been
  // looked at, the Part workspace's summary does not call the part unsolved; it says
  // where its saved result is, and that workspace shows it.
  void aSolvedPartReopenedIsNotCalledUnsolved_data() {
    QTest::addColumn<bool>("thermal");
    QTest::newRow("stress") << false;
    QTest::newRow("thermal") << true;
  }
  void aSolvedPartReopenedIsNotCalledUnsolved() {
    QFETCH(bool, thermal);
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath("bench.keskproj.json");
    {
      MainWindow first;
      first.nobodyHere = true;
      AfterProjectSolvePlate(first, folder, thermal);
      if (QTest::currentTestFailed()) return;
      const QString record = AfterProjectRecord(folder, thermal);
      QVERIFY(!record.isEmpty());
      if (thermal)
        first.openers().OpenThermalRecordFile(record);
      else
        first.openers().OpenStudyRecordFile(record);
      QTRY_COMPARE_WITH_TIMEOUT(first.docs().documents.size(), qsizetype(2), 60000);
      first.workspacesSide().workspaces->SwitchTo("Model");
      QVERIFY(DocumentsTestKit::SavedWhole(first, file));
    }
    MainWindow w;
    w.nobodyHere = true;
    QString why;
    QVERIFY2(w.projectLife().OpenProjectFile(file, why), qPrintable(why));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && DocumentsTestKit::BoxFace(w, 1, 0, 0) > 0, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(w.docs().documents.size(), qsizetype(2), 60000);
    // The part's tab in front, as the person brings it.
    for (int tab = 1; tab <= w.docs().documents.size(); ++tab)
      if (w.docs().documents.at(tab - 1).kind != QLatin1String("study") &&
          w.docs().documents.at(tab - 1).kind != QLatin1String("thermal")) {
        if (tab != w.docs().CurrentDocument()) QVERIFY2(w.docs().SwitchToDocument(tab, why), qPrintable(why));
        break;
      }
    w.workspacesSide().workspaces->SwitchTo("Model");
    const QString word = thermal ? "heat" : "stress";
    const QString where = Workspaces::ShownName(thermal ? "Thermal" : "Strength");
    QTRY_VERIFY_WITH_TIMEOUT(!AfterProjectSummary(w).isEmpty(), 60000);
    const QString said = AfterProjectSummary(w);
    QVERIFY2(!said.contains("has not been solved"), qPrintable(said));
    QVERIFY2(said.contains(QString("plate's saved %1 result shows on the %2 workspace").arg(word, where)) ||
                 said.startsWith("plate:"),
             qPrintable(said));
    // And so it does there.
    w.workspacesSide().workspaces->SwitchTo(thermal ? "Thermal" : "Strength");
    QTRY_VERIFY2_WITH_TIMEOUT(AfterProjectSummary(w).startsWith("plate:"), qPrintable(AfterProjectSummary(w)), 60000);
  }

  // A size typed for the plate, or the plate's mesh on hand, in the same window: the rod
  // is meshed and solved at the size its own study names.
  void theSampleMeshesAtItsOwnSize_data() {
    QTest::addColumn<bool>("typed");
    QTest::newRow("the plate meshed") << false;
    QTest::newRow("a size typed for the plate") << true;
  }
  void theSampleMeshesAtItsOwnSize() {
    QFETCH(bool, typed);
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    MainWindow w;
    w.nobodyHere = true;
    DocumentsTestKit::ShowPlateOnProject(w, folder);
    if (QTest::currentTestFailed()) return;
    w.workspacesSide().SetWorkspace("Strength");
    StudyPanel* panel = w.study().studyPanel;
    QVERIFY(panel);
    DocumentsTestKit::HoldAndPushBox(w, *panel);
    if (QTest::currentTestFailed()) return;
    auto* size = AfterProjectControl<QDoubleSpinBox>(panel, "study.element-size");
    QVERIFY(size);
    if (typed) {
      size->setValue(20);
    } else {
      QString why;
      QVERIFY2(panel->StartMesh(why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(!panel->MeshSaid().isEmpty(), 120000);
    }
    QString leave;
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(leave), 60000);
    const QString part = QDir(Samples::CopyParent() + "/con-rod").filePath("con-rod.step");
    w.samples().OpenSample("con-rod");
    QTRY_COMPARE_WITH_TIMEOUT(w.openPath, part, 60000);
    w.workspacesSide().workspaces->SwitchTo("Strength");
    QTRY_VERIFY_WITH_TIMEOUT(panel->SubjectPath() == part && panel->Measured() && !panel->Carrying() &&
                                 panel->FacesOf("load").size() == 1,
                             60000);
    QCOMPARE(size->value(), 4.0);
    QCOMPARE(panel->PlanNow().meshSizeMm, 4.0);
  }
};

KESK_GL_TEST(MainWindowSampleAfterProjectTest)
#include "MainWindowSampleAfterProjectTest.moc"
