#pragma once

// What the menu tests share: finding an entry, gap or not, by its hand id anywhere
// under the window, and a menus context with no window behind it.

#include "KeskTest.h"
#include "window/MenusContext.h"

#include <QAction>
#include <QJsonObject>
#include <QMainWindow>
#include <QObject>
#include <QString>

namespace MenusTestKit {

inline QAction* EntryById(QObject* window, const QString& id) {
  for (QAction* action : window->findChildren<QAction*>())
    if (KeskTest::HandIdOf(action) == id) return action;
  return nullptr;
}

// A menu family's context answered by a plain main window and nothing else: every
// question has the answer of an empty window, and what a family must not need of it
// here stops the test. A test overrides what its family asks.
class FakeMenusWindow : public MenusContext {
 public:
  QMainWindow host;

  QMainWindow& Host() override { return host; }
  MenuBook& menus() override { qFatal("this test adds no menu entries"); }
  QAction* MenuStrip(QMenu*, const QString&, const QString&, const QString&) override { return nullptr; }
  QAction* MenuPanel(QMenu*, const QString&, const QString&, const QString&) override { return nullptr; }
  SketchPanel* MenusSketchPanel() override { return nullptr; }
  void SayEngine(const QString&, bool) override {}
  void SayRefused(const QString&, const QString&) override {}
  void ShowOnInfoLine(const QString&) override {}
  ViewportWidget* Viewport() const override { return nullptr; }
  Workspaces* TheWorkspaces() const override { return nullptr; }
  ToolRow* TheToolRow() override { return nullptr; }
  QTreeWidget* ModelTree() const override { return nullptr; }
  EngineSession* Session() const override { return nullptr; }
  PartOnSession& PartInHand() override { qFatal("this test holds no part"); }
  QString ProjectRoot() const override { return QString(); }
  int PickedVertex() const override { return -1; }
  QString& HeldNode() override { return held; }
  QString& HandStepTitle() override { return stepTitle; }
  void AskPartLoad(const QJsonObject&) override {}
  void AskPartAdd(const QJsonObject&) override {}
  bool UndoOne(QString&) override { return false; }
  bool RedoOne(QString&) override { return false; }
  void KeepUndoRedo(QAction*, QAction*) override {}
  void RefreshEditMenu() override {}
  QString AskOpenFileName(const QString&, const QString&, const QString&) override { return QString(); }
  void ShowHistoryWindow() override {}
  void OpenPreferencesWindow() override {}
  void OpenSettingsWindow(const QString&, const QString&) override {}
  void SensitivityOfPartDialog() override {}
  void ShowMaterialsSheet(bool) override {}
  void ShowResultPanel() override {}
  void BuildStudyReportActions(QMenu*) override {}
  bool OpenDimensionBox(const QString&, QString&) override { return false; }
  bool CallService(const QString&, const QStringList&, QString&) override { return false; }
  QString AskSaveFile(const QString&, const QString&, const QString&) override { return QString(); }
  std::function<bool(const QString&, const QString&, QString&)> AskText() const override { return {}; }
  QString OpenPath() const override { return QString(); }
  QString OpenPathWhy() const override { return QString(); }
  void NoteWhatIsOpen(const QString&, const QString&) override {}
  void NoteKernelRow() override {}
  QString WhereNewThingsGo() const override { return QString(); }
  QString CurrentWorkspace() const override { return QString(); }
  void MakeSurface(const QString&, const QJsonObject&) override {}
  void MillProfile(const QString&, const QJsonObject&) override {}
  void NewJointDialog() override {}
  void NewJointOfKind(const QString&) override {}
  void AssembleDialog() override {}
  void AssembleWithRigDialog() override {}
  bool AssemblyRunning() const override { return false; }
  void StopAssembling() override {}
  void RunRigDialog() override {}
  void EditRigDialog() override {}
  QString WhyNoDrawingSheet() const override { return QString(); }
  void OpenDrawingSheet() override {}
  void NewDraftLayoutDialog() override {}
  bool ShowConnectionsOfWhatIsOpen(QString&) override { return false; }
  void DocumentDialog() override {}
  void ShowVerifyPage(bool) override {}
  void ReviewDialog() override {}
  MediaPanel* TheMediaPanel() override { return nullptr; }
  MediaPanel* MediaPanelMade() const override { return nullptr; }
  AssistPage* TheAssistPage() const override { return nullptr; }
  void EnsureAssistPage() override {}
  QWidget* AssistPageHolder() const override { return nullptr; }
  ModelHand* Hand() const override { return nullptr; }
  SlmState* Slm() const override { return nullptr; }
  void NewEmptyPart() override {}
  void NewPartDialog() override {}
  void BuildPartDialog() override {}
  void OpenProjectDialog() override {}
  void OpenPartDialog() override {}
  void MediaDialog() override {}
  void OpenAnyRecordDialog() override {}
  void SaveProjectDialog() override {}
  void SaveProjectAsDialog() override {}
  void ExportHandPartByHand() override {}
  void StudyRecordDialog() override {}
  void ThermalDialog() override {}
  void SensitivityDialog() override {}
  void PhysicsDialog() override {}
  void SweepDialog() override {}
  void AssemblyDialog() override {}
  void RouteDialog() override {}
  void CadBuildDialog() override {}
  void PartBuildDialog() override {}
  void CadSectionDialog() override {}
  void MeasureDialog() override {}
  void DrawingSheetDialog() override {}
  void CadDraftDialog() override {}
  void CadSurfaceDialog() override {}
  void SheetMetalDialog() override {}
  void CadCamDialog() override {}
  void VideoStillDialog() override {}
  void VideoCutDialog() override {}
  void KeepExportStep(QAction*) override {}
  QString HandSpecFile() const override { return QString(); }
  DrawingSheetPage* DrawingSheetMade() const override { return nullptr; }
  std::function<bool(const QString&, const QString&, const QStringList&, QString&)> AskItem() const override {
    return {};
  }
  void SayImportRefused(const QString&, const QString&) override {}
  QString Ellipsised(const QString& text, int) const override { return text; }
  void ShowImportInPanels(const ImportRecord&, const QString&, const QString&) override {}
  void NoteProjectLoaded() override {}
  bool ReopeningItems() const override { return false; }
  void NoteToolRow() override {}
  void KeepViewMenu(QMenu*) override {}
  void KeepFrameSelection(QAction*) override {}
  void NoteNavigation() override {}
  void NoteWhatCanBeDrawn() override {}
  bool UsePickFilter(const QString&, QString&) override { return false; }
  void HoldOnInfoLine(const QString&) override {}
  HandOverlay* TheHandOverlay() const override { return nullptr; }
  QList<QDockWidget*> Panels() const override { return {}; }
  void ResetAllLayouts() override {}
  bool PanelMaximised() const override { return false; }
  bool FocusMode() const override { return false; }
  void ToggleMaximisePanel() override {}
  void ToggleFocusMode() override {}
  void PatternDialog() override {}
  void SectionDialog() override {}
  void StandardPartDialog() override {}
  void SheetMetalNewDialog() override {}
  void PreviewAgain() override {}
  void RestartKernel() override {}
  bool PlaceBodyFromSketch(const QString&, QString&) override { return false; }
  bool AddAnyBody(QString&) override { return false; }
  bool SessionForNewBody(QString&) override { return false; }
  void HandmakePart(const QString&) override {}
  const QJsonObject& PartSpec() const override { return noSpec; }
  void KeepEditingEntries(QAction*, QAction*, QAction*) override {}
  SketchFamily& sketch() override { qFatal("this test speaks to no sketch family"); }
  StudyFamily& study() override { qFatal("this test speaks to no study family"); }
  PartCommandsFamily& partCommands() override { qFatal("this test speaks to no part commands"); }
  AnalysisMenuFamily& analysisMenu() override { qFatal("this test speaks to no Analysis menu"); }
  ScanFamily& scan() override { qFatal("this test speaks to no scan family"); }
  RenderFamily& render() override { qFatal("this test speaks to no render family"); }
  CamFamily& cam() override { qFatal("this test speaks to no CAM family"); }
  ToolbarFamily& toolbar() override { qFatal("this test speaks to no toolbar"); }
  OffersFamily& offers() override { qFatal("this test speaks to no offers"); }
  MacrosFamily& macros() override { qFatal("this test speaks to no macros"); }
  SamplesFamily& samples() override { qFatal("this test speaks to no samples"); }
  PlanFamily& plans() override { qFatal("this test speaks to no plans"); }
  SlmHubFamily& slmHub() override { qFatal("this test speaks to no SLM hub"); }
  DocumentsFamily& docs() override { qFatal("this test speaks to no documents"); }
  MoveFamily& placing() override { qFatal("this test speaks to no move family"); }
  ToolHubFamily& toolHub() override { qFatal("this test speaks to no tool hub"); }
  TasksFamily& tasks() override { qFatal("this test speaks to no tasks"); }
  FileMenuFamily& fileMenus() override { qFatal("this test speaks to no File menu"); }
  ProjectFamily& project() override { qFatal("this test speaks to no project"); }

 private:
  QJsonObject noSpec;
  QString held;
  QString stepTitle;
};

}  // namespace MenusTestKit
