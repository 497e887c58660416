#pragma once

// What the menus see of the window: the menu book they add their entries through, the
// voice, the part in hand and its session, the viewport, the tool row and the sketch
// panel their entries act through, and the windows, dialogs and families their entries
// open. A menu family holds this and nothing of MainWindow.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class AnalysisMenuFamily;
class AssistPage;
class CamFamily;
class DocumentsFamily;
class DrawingSheetPage;
class EngineSession;
class FileMenuFamily;
class TasksFamily;
class HandOverlay;
class MoveFamily;
class ToolHubFamily;
class ProjectFamily;
struct ImportRecord;
class MacrosFamily;
class MediaPanel;
class ModelHand;
class OffersFamily;
class PlanFamily;
class RenderFamily;
class SamplesFamily;
class ScanFamily;
class SlmHubFamily;
class SlmState;
class ToolbarFamily;
class MenuBook;
class PartCommandsFamily;
class QAction;
class QDockWidget;
class QJsonObject;
class QMainWindow;
class QMenu;
class QTreeWidget;
class SketchFamily;
class SketchPanel;
class StudyFamily;
class QWidget;
class ToolRow;
class ViewportWidget;
class Workspaces;
struct PartOnSession;

class MenusContext {
 public:
  virtual ~MenusContext() = default;

  // ---- The window whose menu bar the menus stand in, and its book of entries ----
  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  // An entry that presses a button of the tool row, and one that clicks a control of
  // the sketch panel; each returns the entry it made.
  virtual QAction* MenuStrip(QMenu* menu, const QString& label, const QString& id, const QString& buttonId) = 0;
  virtual QAction* MenuPanel(QMenu* menu, const QString& label, const QString& id, const QString& control) = 0;
  // The sketch panel the menus act through; null when there is none.
  virtual SketchPanel* MenusSketchPanel() = 0;

  // ---- The voice ----
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;

  // ---- What the window is made of; each null until built ----
  virtual ViewportWidget* Viewport() const = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  // The tool row, made when first reached.
  virtual ToolRow* TheToolRow() = 0;
  virtual QTreeWidget* ModelTree() const = 0;

  // ---- The part in hand and the project ----
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual QString ProjectRoot() const = 0;
  // The part session's vertex picked; -1 when none.
  virtual int PickedVertex() const = 0;
  // The node of the part whose faces the model tree lit; empty when none.
  virtual QString& HeldNode() = 0;
  // The title the edit of the part on its way announces; empty for none.
  virtual QString& HandStepTitle() = 0;
  virtual void AskPartLoad(const QJsonObject& spec) = 0;
  virtual void AskPartAdd(const QJsonObject& node) = 0;

  // ---- Undo and redo ----
  // Edit > Undo and Edit > Redo: user steps, then the part session, then the history.
  virtual bool UndoOne(QString& reason) = 0;
  virtual bool RedoOne(QString& reason) = 0;
  // The Edit menu's Undo and Redo entries, which the window labels and greys.
  virtual void KeepUndoRedo(QAction* undo, QAction* redo) = 0;
  virtual void RefreshEditMenu() = 0;

  // ---- What the entries open ----
  // The file to open asked of the person the way the menus ask it (title, start folder,
  // filter); empty when cancelled.
  virtual QString AskOpenFileName(const QString& title, const QString& start, const QString& filter) = 0;
  virtual void ShowHistoryWindow() = 0;
  virtual void OpenPreferencesWindow() = 0;
  // The settings window opened at a section, with find typed in its search.
  virtual void OpenSettingsWindow(const QString& section, const QString& find) = 0;
  virtual void SensitivityOfPartDialog() = 0;
  virtual void ShowMaterialsSheet(bool show) = 0;
  virtual void ShowResultPanel() = 0;
  // The study report's entries added to menu.
  virtual void BuildStudyReportActions(QMenu* menu) = 0;
  // The dimension box over a sketch dimension: a new one of kind.
  virtual bool OpenDimensionBox(const QString& kind, QString& why) = 0;
  // One of the window's operations run by name (as the tool row's handlers run it).
  virtual bool CallService(const QString& name, const QStringList& args, QString& why) = 0;

  // The save-file question of the menus, which a test may answer; empty when cancelled.
  virtual QString AskSaveFile(const QString& title, const QString& start, const QString& filter) = 0;
  // The answer a test puts in place of the text question; empty when a person answers.
  virtual std::function<bool(const QString& title, const QString& label, QString& typed)> AskText() const = 0;

  // ---- What is open and where new things go ----
  // The solid that sections, patterns and drawings work on (empty when none), and why
  // nothing is open when it is empty.
  virtual QString OpenPath() const = 0;
  virtual QString OpenPathWhy() const = 0;
  virtual void NoteWhatIsOpen(const QString& path, const QString& whyNone) = 0;
  virtual void NoteKernelRow() = 0;
  virtual QString WhereNewThingsGo() const = 0;
  virtual QString CurrentWorkspace() const = 0;

  // ---- The engine's verbs and the windows of the later menus ----
  virtual void MakeSurface(const QString& folder, const QJsonObject& spec) = 0;
  virtual void MillProfile(const QString& part, const QJsonObject& spec) = 0;
  virtual void NewJointDialog() = 0;
  virtual void NewJointOfKind(const QString& kind) = 0;
  virtual void AssembleDialog() = 0;
  virtual void AssembleWithRigDialog() = 0;
  virtual bool AssemblyRunning() const = 0;
  virtual void StopAssembling() = 0;
  virtual void RunRigDialog() = 0;
  virtual void EditRigDialog() = 0;
  // Why the drawing sheet of the part in hand cannot open; empty when it can.
  virtual QString WhyNoDrawingSheet() const = 0;
  virtual void OpenDrawingSheet() = 0;
  virtual void NewDraftLayoutDialog() = 0;
  virtual bool ShowConnectionsOfWhatIsOpen(QString& why) = 0;
  virtual void DocumentDialog() = 0;
  virtual void ShowVerifyPage(bool show) = 0;
  virtual void ReviewDialog() = 0;
  // The media panel, made when first reached; and only when already made.
  virtual MediaPanel* TheMediaPanel() = 0;
  virtual MediaPanel* MediaPanelMade() const = 0;

  // ---- The assistant ----
  // The Assist page (null until made), made when it is not, and its widget in the
  // centre stack (null before it is added).
  virtual AssistPage* TheAssistPage() const = 0;
  virtual void EnsureAssistPage() = 0;
  virtual QWidget* AssistPageHolder() const = 0;
  virtual ModelHand* Hand() const = 0;
  virtual SlmState* Slm() const = 0;

  // ---- The File menu's commands and the import ----
  virtual void NewEmptyPart() = 0;
  virtual void NewPartDialog() = 0;
  virtual void BuildPartDialog() = 0;
  virtual void OpenProjectDialog() = 0;
  virtual void OpenPartDialog() = 0;
  virtual void MediaDialog() = 0;
  virtual void OpenAnyRecordDialog() = 0;
  virtual void SaveProjectDialog() = 0;
  virtual void SaveProjectAsDialog() = 0;
  virtual void ExportHandPartByHand() = 0;
  // The record dialogs of Open Results by Type, one for each kind of record.
  virtual void StudyRecordDialog() = 0;
  virtual void ThermalDialog() = 0;
  virtual void SensitivityDialog() = 0;
  virtual void PhysicsDialog() = 0;
  virtual void SweepDialog() = 0;
  virtual void AssemblyDialog() = 0;
  virtual void RouteDialog() = 0;
  virtual void CadBuildDialog() = 0;
  virtual void PartBuildDialog() = 0;
  virtual void CadSectionDialog() = 0;
  virtual void MeasureDialog() = 0;
  virtual void DrawingSheetDialog() = 0;
  virtual void CadDraftDialog() = 0;
  virtual void CadSurfaceDialog() = 0;
  virtual void SheetMetalDialog() = 0;
  virtual void CadCamDialog() = 0;
  virtual void VideoStillDialog() = 0;
  virtual void VideoCutDialog() = 0;
  // The Export STEP entry, which the part session's row keeps up to date.
  virtual void KeepExportStep(QAction* entry) = 0;
  // The spec file of the part in hand; empty when none.
  virtual QString HandSpecFile() const = 0;
  // The drawing sheet page once made; null before.
  virtual DrawingSheetPage* DrawingSheetMade() const = 0;
  // The answer a test puts in place of the item question; empty when a person answers.
  virtual std::function<bool(const QString& title, const QString& label, const QStringList& items, QString& chosen)>
  AskItem() const = 0;
  virtual void SayImportRefused(const QString& what, const QString& reason) = 0;
  // Text cut to at most limit characters, an ellipsis last when it was cut, as the
  // window's voice cuts what it says.
  virtual QString Ellipsised(const QString& text, int limit) const = 0;
  virtual void ShowImportInPanels(const ImportRecord& record, const QString& path, const QString& state) = 0;
  // The window's followers told that the project's files have changed.
  virtual void NoteProjectLoaded() = 0;
  // A produced file is kept in the project unless the project's items are being reopened.
  virtual bool ReopeningItems() const = 0;
  // The tool row told that what is open has changed.
  virtual void NoteToolRow() = 0;

  // ---- The View menu's viewport and entries ----
  // The View menu and its Frame Selection entry, which the window keeps up to date.
  virtual void KeepViewMenu(QMenu* menu) = 0;
  virtual void KeepFrameSelection(QAction* entry) = 0;
  // The navigation's entries named afresh, and what the viewport can draw noted.
  virtual void NoteNavigation() = 0;
  virtual void NoteWhatCanBeDrawn() = 0;
  virtual bool UsePickFilter(const QString& name, QString& reason) = 0;
  // Shows text on the info line and keeps it there for a while.
  virtual void HoldOnInfoLine(const QString& text) = 0;
  // The assistant's actions drawn over the viewport; null until built.
  virtual HandOverlay* TheHandOverlay() const = 0;

  // ---- The Window menu's panels and layouts ----
  virtual QList<QDockWidget*> Panels() const = 0;
  virtual void ResetAllLayouts() = 0;
  // The panel under the pointer filling the window, and only the viewport shown; each
  // toggled, and whether it is on.
  virtual bool PanelMaximised() const = 0;
  virtual bool FocusMode() const = 0;
  virtual void ToggleMaximisePanel() = 0;
  virtual void ToggleFocusMode() = 0;

  // ---- The Part menu's commands ----
  virtual void PatternDialog() = 0;
  virtual void SectionDialog() = 0;
  virtual void StandardPartDialog() = 0;
  virtual void SheetMetalNewDialog() = 0;
  virtual void PreviewAgain() = 0;
  virtual void RestartKernel() = 0;
  virtual bool PlaceBodyFromSketch(const QString& kind, QString& why) = 0;
  virtual bool AddAnyBody(QString& why) = 0;
  // The part session a new body goes to, made when there is none; false with why.
  virtual bool SessionForNewBody(QString& why) = 0;
  virtual void HandmakePart(const QString& path) = 0;
  virtual const QJsonObject& PartSpec() const = 0;
  // The Editing submenu's entries, which the part session's row keeps up to date.
  virtual void KeepEditingEntries(QAction* openForEditing, QAction* preview, QAction* restart) = 0;

  // ---- The families the menus speak to ----
  virtual SketchFamily& sketch() = 0;
  virtual StudyFamily& study() = 0;
  virtual PartCommandsFamily& partCommands() = 0;
  virtual AnalysisMenuFamily& analysisMenu() = 0;
  virtual ScanFamily& scan() = 0;
  virtual RenderFamily& render() = 0;
  virtual CamFamily& cam() = 0;
  virtual ToolbarFamily& toolbar() = 0;
  virtual OffersFamily& offers() = 0;
  virtual MacrosFamily& macros() = 0;
  virtual SamplesFamily& samples() = 0;
  virtual PlanFamily& plans() = 0;
  virtual SlmHubFamily& slmHub() = 0;
  virtual DocumentsFamily& docs() = 0;
  virtual MoveFamily& placing() = 0;
  virtual ToolHubFamily& toolHub() = 0;
  virtual TasksFamily& tasks() = 0;
  virtual FileMenuFamily& fileMenus() = 0;
  virtual ProjectFamily& project() = 0;
};
