/*
 * Declares a shared set of answers about the main window, from plain reads of its state to
 * requests that open files, ask the user for something or start work. An object is bound to one
 * MainWindow and one WindowEvents for its whole life and keeps nothing else of its own. Results
 * come back in three ways: as a return value, through a non-const QString that the caller passes
 * in, or through a callback. The accessors that return a family by reference carry the names
 * WindowFamilies uses for them, so one family can reach another through an answer.
 */
#pragma once

// The answers that the families of several rooms ask for by one name: written once here, and
// each room's answerer passes its own override on to it in one line. A plain class of the
// composition root, holding the window and its signals; no family sees it.

#include "common/LazyPanel.h"
#include "engine/EngineSession.h"
#include "window/ToolRowService.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>

// Names alone are enough here, since a header may pass these types by pointer or reference, and
// may even declare a function returning one by value, while they are incomplete. A source file
// that calls through them has to include their own headers.
class MainWindow;
class WindowEvents;
class AiMenuFamily;
class AnalysisMenuFamily;
class AnswersFamily;
class Arrangement;
class AssemblyMenuFamily;
class AssistChatDock;
class AssistFamily;
class AssistPage;
class AutosaveFamily;
class CadCamSheet;
class CadDraftSheet;
class CamFamily;
class CamMenuFamily;
class CentreStack;
class ColoursFamily;
class DirectFamily;
class DocumentsFamily;
class DrawingMenuFamily;
class DrawingSheetPage;
class EditMenuFamily;
class EngineSession;
class ExportFamily;
class FeatureForm;
class FileMenuFamily;
class GuideFamily;
class HandOverlay;
class HelpMenuFamily;
class History;
class ImportSheet;
class LayersFamily;
class MacroRecorder;
class MacrosFamily;
class MeasureFamily;
class MeasureMenuFamily;
class MediaMenuFamily;
class MediaPanel;
class MediaSheet;
class MediaStripFamily;
class MenuBook;
class MeshMenuFamily;
class ModelHand;
class MotionMenuFamily;
class MoveFamily;
class NavCube;
class OffersFamily;
class PagesFamily;
class PartCommandsFamily;
class PartMenuFamily;
class PartSessionFamily;
class PlanFamily;
class Project;
class ProjectFamily;
class ProjectLifeFamily;
class QAction;
class QByteArray;
class QDialog;
class QDockWidget;
class QFileInfo;
class QImage;
class QJsonArray;
class QJsonObject;
class QLabel;
class QListWidget;
class QMainWindow;
class QMenu;
class QRect;
class QShortcut;
class QString;
class QToolBar;
class QTreeWidget;
class QVBoxLayout;
class QWidget;
class RecordDock;
class RecordDoorList;
class RecordDoorsFamily;
class RecordOpenersFamily;
class RelationsSheet;
class RenderFamily;
class RenderMenuFamily;
class ResultPanel;
class ReviewPage;
class RevisionsFamily;
class RunsFamily;
class SamplesFamily;
class ScanFamily;
class SectionView;
class SelectionFamily;
class SheetMetalPage;
class SheetPlanView;
class SketchFamily;
class SketchMenuFamily;
class SketchPanel;
class SlmHubFamily;
class SlmState;
class SpecEditor;
class StepsFamily;
class StudyFamily;
class SurfaceMenuFamily;
class TasksFamily;
class TimelineFamily;
class ToolHubFamily;
class ToolRow;
class ToolbarFamily;
class ToolsMenuFamily;
class TryStripFamily;
class ViewMenuFamily;
class ViewportWidget;
class WindowMenuFamily;
class Workspaces;
struct CentrePage;
struct EngineReply;
struct FacesByNode;
struct FieldRecord;
struct ImportRecord;
struct KindFormPlace;
struct MaterialEntry;
struct MeasuredBounds;
struct OpenDocument;
struct PartOnSession;
struct PartSubshape;
struct PreviewTool;
struct SheetEdge;
struct StaleNote;
struct ToolHubActs;
struct ToolbarActs;
template <typename T>
class QList;
template <typename T>
class QPointer;

// There are no virtual functions here, so a call is settled at compile time. Changing a signature
// therefore has to be matched by hand in each answerer that passes its call on.
class WindowAnswers {
 public:
  // Both arguments end up in reference members, so they have to be live objects now and stay alive
  // for as long as this one does.
  WindowAnswers(MainWindow& window, WindowEvents& events);

  QMainWindow& Host();
  void SayEngine(const QString& text, bool warning);
  void SayRefused(const QString& what, const QString& reason);
  void ShowOnInfoLine(const QString& text);
  void RefreshStatus();
  // The const on this and the similar getters promises little: the object holds its window by
  // reference, and const does not reach through a reference. The caller still receives a pointer
  // through which the widget can be changed.
  ViewportWidget* Viewport() const;
  Workspaces* TheWorkspaces() const;
  CentreStack* Centre() const;
  History* TheHistory() const;
  ModelHand* Hand() const;
  // Not const, unlike ToolRowMade below, so code that holds a const WindowAnswers can ask for the
  // row only through the other one.
  ToolRow* TheToolRow();
  ToolRow* ToolRowMade() const;
  // The service is passed by value, so its type has to be whole wherever this is called, which a
  // forward declaration would not give.
  void AddToolRowService(const QString& name, ToolRowService service);
  QString EnginePath() const;
  EngineSession* Session() const;
  PartOnSession& PartInHand();
  const QJsonObject& PartSpec() const;
  QString OpenPath() const;
  QString ProjectRoot() const;
  Project& WorkingSet();
  // Returned by reference, not as a copy: an iterator or element reference taken from the list is
  // good only until the list changes. Copy what has to survive a change of part.
  const QList<PartSubshape>& Subshapes() const;
  int PickedEdge() const;
  CadCamSheet* TheCadCamSheet();
  bool ReopeningItems() const;
  // All ten parameters are strings, so two swapped arguments still compile and are simply filed
  // under the wrong heading. Check the order name, kind, path, spec, record, solid, producedBy,
  // engine, wrote, whyKept at each call.
  void RememberProduced(const QString& name, const QString& kind, const QString& path, const QString& spec,
                        const QString& record, const QString& solid, const QString& producedBy,
                        const QString& engine, const QString& wrote, const QString& whyKept);
  void NoteProjectLoaded();
  QString WhereNewThingsGo() const;
  QTreeWidget* ModelTree() const;
  // Here and in the other methods that take a plain QString& named why or reason, the string
  // belongs to the caller and is there to be written to. A literal or a temporary does not bind to
  // it, so declare a variable first.
  bool BeginDocument(const QString& kind, const QString& name, const QString& path, QString& why);
  void ShowStartPage(bool show);
  void NoteHomeChrome();
  void NoteToolRow();
  // With an accept word, the dialog's button says it ("Choose") in place of "Open".
  QString AskOpenFileName(const QString& title, const QString& start, const QString& filter,
                          const QString& accept = QString());
  QString AskScanFileName(const QString& title, const QString& start);
  SlmState* Slm() const;
  QDockWidget* SlmDock() const;
  QString CurrentWorkspace() const;
  // A writable reference, not a copy: assigning to the result changes the stored title itself.
  // ShownField, ShownFieldColumn and LastMessage hand out their values in the same way.
  QString& HandStepTitle();
  // Returns nothing and takes no callback, so the call itself tells a caller nothing about the
  // outcome. AskHandEdit differs, as it takes a callback for its answer.
  void AskPartLoad(const QJsonObject& spec);
  bool KeptProfileInHand() const;
  // The reason comes first here, not last as in most of its neighbours, and the two measures are
  // passed as text rather than as numbers.
  bool ExtrudeSketch(QString& reason, bool cut, const QString& first, const QString& second);
  // WindowFamilies answers this name by dereferencing a pointer without a check, so an answer that
  // goes through it is good only between the making and the dropping of that family.
  TimelineFamily& timeline();
  SketchFamily& sketch();
  void ShowSectionSheet(bool show);
  QDockWidget* DetailsDock() const;
  // Looks up by text, while Command looks up by id. Both take a QString, so the compiler does not
  // notice one being given in place of the other.
  QAction* MenuItem(const QString& text) const;
  bool OpenDimensionBox(const QString& kind, QString& why);
  void MarkChanged();
  int PickedVertex() const;
  void ShowHandInPanels();
  // The length arrives through the callback and not as a return value, so code after the call must
  // not count on having it. Whatever the callback captures has to stay alive until it has run.
  void LengthFromText(const QString& text,
                      std::function<void(bool ok, double mm, const QString& sentence)> then);
  // What comes back is a callable and not a choice: the caller invokes it with a title, a label
  // and the items, and passes a QString of its own to receive the text beside the bool.
  std::function<bool(const QString& title, const QString& label, const QStringList& items, QString& chosen)>
  AskItem() const;
  std::function<bool(const QString& title, const QString& label, QString& typed)> AskText() const;
  DocumentsFamily& docs();
  RecordDoorList& PageDoors();
  ToolbarFamily& toolbar();
  QLabel* InfoLine() const;
  bool ToolRowReached() const;
  QWidget* MoveForm() const;
  bool ExportBusy() const;
  void ExportHandPart(std::function<void(const QString& stepPath)> then);
  void ExportHandPartForUse(std::function<void(const QString& stepPath)> then);
  bool SetPartField(const QString& field, const QString& value, QString& reason);
  // QByteArray is only forward declared above, which suffices for declaring this return type; a
  // caller needs the whole type.
  QByteArray SpecBytes(const QJsonObject& spec) const;
  QString PickMarkNow() const;
  FieldRecord& ShownField();
  int& ShownFieldColumn();
  void SetProbeYield(double mpa);
  QString RevisionSaid(const QString& stepSha256) const;
  RecordDock* ResultsDock() const;
  ResultPanel* TheResultPanel();
  // Calling it with no argument means raise = true. A forwarding override has to pass its own flag
  // on, or a request for false would turn into true.
  void ShowResultPanel(bool raise = true);
  // The flag picks which of the two docks is meant. Give StudyPanelOf the same value when a dock
  // and its panel are wanted together.
  QDockWidget* StudyDock(bool thermal) const;
  QWidget* StudyPanelOf(bool thermal) const;
  // The list is a copy, but its pointers still lead to the real docks, so dropping an entry from
  // it leaves the window alone while changing a dock does not.
  QList<QDockWidget*> Panels() const;
  void ShowMaterialsSheet(bool show);
  QVBoxLayout* CentreLayout() const;
  bool NobodyHere() const;
  StudyFamily& study();
  void SetWorkspace(const QString& name);
  void LoadProject(const QString& folder);
  void BuildPart(const QString& specPath);
  void Assemble(const QString& specPath, bool rig);
  bool AssemblyRunning() const;
  bool OpenRecordFileByKind(const QString& path, QString& why);
  void OpenSettingsWindow(const QString& section, const QString& find);
  AssistPage* TheAssistPage() const;
  bool OnHomePage() const;
  bool HomeProjectOpen(const QString& what);
  QString NextPartName() const;
  void OpenEmptySession(const QString& folder, const QString& name);
  void OpenEmptySessionOf(const QString& folder, const QString& name, const QString& specFile,
                          const QStringList& sketchFiles);
  QMenu* MenuNamed(const QString& title) const;
  QString EscapeNearest();
  SamplesFamily& samples();
  OffersFamily& offers();
  void AskHandEdit(const QJsonObject& request, std::function<void(const QJsonObject& answer)> then);
  void AskPartAdd(const QJsonObject& node);
  void ForgetEdgePick();
  void LeaveSlmHub();
  MacroRecorder* Recorder() const;
  // Two flags stand side by side, so ShowPage(page, true, false) and ShowPage(page, false, true)
  // both compile and mean different things.
  void ShowPage(CentrePage& page, bool show, bool leaveHub);
  void NoteSubjectNow();
  // Here why is an input, as its const shows, and reason is the string to be written to. In
  // BeginDocument or OpenDimensionBox it is why that is written to.
  bool EditSpecFile(const QString& path, const QString& why, QString& reason);
  // Opens a sketch file on its own part: the tab that holds the part brought forward, or,
  // when no tab does, the part the project lists it with opened in a tab of its own
  // first; a sketch of no known part opens on the tab in front.
  bool OpenSketchOnItsPart(const QString& path, QString& why);
  QString AskSaveFile(const QString& title, const QString& start, const QString& filter);
  void TookHandAnswer(const QJsonObject& answer, bool stepped);
  void TookHandRefusal(const QString& reason);
  QString HandRefusal() const;
  void ClearHandRefusal();
  // The callback gets no arguments, so it has to read what it needs for itself. It is passed by
  // const reference, so an implementation that runs it after returning has to copy it first; a
  // caller's temporary is gone by then.
  void AskPartSpec(const std::function<void()>& then);
  void AskPartPreview(const std::function<void()>& then);
  QWidget* CentreColumn() const;
  CentrePage& AssistCentrePage();
  QWidget* AssistPageHolder() const;
  AssistFamily& assistSide();
  SpecEditor* TheSpecEditor() const;
  void ShowSpecEditor(bool show);
  void ShowBuildInPanels(const QJsonObject& record, const QString& mesh, const QJsonObject& spec);
  void NoteWhatIsOpen(const QString& path, const QString& whyNone);
  ProjectFamily& project();
  MacrosFamily& macros();
  TasksFamily& tasks();
  ColoursFamily& colours();
  // Undo and redo each return a bool and take a string, so a step can report that it failed and
  // say why. Their captures have to stay valid for as long as the step can be replayed.
  void PushUserStep(const QString& title, bool absorbsActs, std::function<bool(QString&)> undo,
                    std::function<bool(QString&)> redo);
  WindowEvents& Events();
  QString HandSpecFile() const;
  void HandmakePart(const QString& path);
  QTreeWidget* PropertiesTree() const;
  void ShowPartInPanels(const QString& name);
  bool StudySheetShowing() const;
  bool ThermalSheetShowing() const;
  QString& LastMessage();
  void NoteKernelRow();
  QTreeWidget* Outliner() const;
  QAction* Command(const QString& id) const;
  CamFamily& cam();
  void NoteDetailsHead();
  bool SetRoundingRadius(const QString& text, QString& reason);
  void SetPickedVertex(int vertex);
  void ShowHandDetails();
  SelectionFamily& selection();
  MeasureFamily& measure();
  void RefreshEditMenu();
  QString PartName() const;
  bool PropertiesShowFeature() const;
  MediaPanel* TheMediaPanel();
  MediaStripFamily& strip();
  bool SessionForNewBody(QString& why);
  QListWidget* ContentList() const;
  MoveFamily& placing();
  void RunRig(const QString& specPath, bool local);
  QString Ellipsised(const QString& text, int limit) const;
  QTreeWidget* DetailsTree() const;
  QString SelectionNamed() const;
  QLabel* KernelRow() const;
  QAction* StandardPartAction() const;
  SketchPanel* MenusSketchPanel();
  bool RegionArmed() const;
  void ArmRegion(bool on);
  bool MeasureOn() const;
  void ArmMeasure(bool on);
  bool EndMeasurement();
  AnswersFamily& answers();
  MenuBook& menus();
  QAction* MenuStrip(QMenu* menu, const QString& label, const QString& id, const QString& buttonId);
  bool CallService(const QString& name, const QStringList& args, QString& why);
  PartCommandsFamily& partCommands();
  QString OpenPathWhy() const;
  void NewJointDialog();
  AnalysisMenuFamily& analysisMenu();
  RenderFamily& render();
  SlmHubFamily& slmHub();
  void NewEmptyPart();
  void OpenProjectDialog();
  FileMenuFamily& fileMenus();
  void NoteNavigation();
  StepsFamily& steps();
  PartSessionFamily& partSession();
  RunsFamily& runs();
  void NameOnInfoLine(const QString& sentence, const QStringList& names);
  void SayOfPage(const QString& text, QWidget* page);
  ExportFamily& exporter();
  ProjectLifeFamily& projectLife();
  int DocumentCount() const;
  // Const although it makes something: const covers only the two references held here. The return
  // value is the result, and why is a separate string to be written to.
  QString NewUntitledProject(QString& why) const;
  PagesFamily& pages();
  bool FolderIsASample(const QString& folder) const;

 private:
  // Neither reference is owned, and neither can be pointed at another object later, which also
  // leaves the class without assignment.
  MainWindow& window;
  WindowEvents& events;
};
