/*
 * Lets the families of the docks room reach the window through narrow contexts, with one object
 * standing behind all eight of them. A call comes in through a context, goes to the window's own
 * families and fields or to the shared answers, and the result comes straight back. No state is
 * kept besides the two references, so answers follow the window as it changes. Some answers are
 * writable references, through which a family changes the window's state directly. The window and
 * the shared answers must exist before this object and outlive it.
 */
#pragma once

// What the families of this room ask of the window (the docks, pages and panels): every name
// their contexts declare, answered from the window. A name that families of other rooms ask
// too is answered once in WindowAnswers, which each override here passes on to.

#include "window/docks/DocksContext.h"
#include "window/docks/HomeContext.h"
#include "window/docks/PagesContext.h"
#include "window/docks/PanelHelpContext.h"
#include "window/docks/PanelsContext.h"
#include "window/docks/PreferencesContext.h"
#include "window/docks/SpecPageContext.h"
#include "window/docks/SystemInfoContext.h"

// Declarations are enough here, since the class holds only references to these two. Including
// their headers would make every user of this header depend on them as well.
class MainWindow;
class WindowAnswers;

// The inheritance is public, so this object can be passed wherever one of the eight contexts is
// wanted, and the receiver sees only that context's names. Where two contexts declare the same
// signature, one override answers for both. A pure virtual name added to a context needs an
// override here too, or the class turns abstract and can no longer be made.
class DocksAnswers final : public DocksContext,
                           public HomeContext,
                           public PagesContext,
                           public PanelHelpContext,
                           public PanelsContext,
                           public PreferencesContext,
                           public SpecPageContext,
                           public SystemInfoContext {
 public:
  DocksAnswers(MainWindow& window, WindowAnswers& shared);

  QMainWindow& Host() override;
  void SayEngine(const QString& text, bool warning) override;
  // The tie must be taken before the two calls below can be made, as each needs one.
  RunTie TieARun() override;
  bool StillTied(const RunTie& tie) override;
  void SayOfTheProjectLeft(const RunTie& tie, const QString& line, bool warning) override;
  bool PartChangedSince(const QString& file) const override;
  void SayRefused(const QString& what, const QString& reason) override;
  void ShowOnInfoLine(const QString& text) override;
  void HoldOnInfoLine(const QString& text) override;
  void RefreshStatus() override;
  void RedrawStudyFigures() override;
  void RedrawProperties() override;
  bool ShowsPickedFaceRow() const override;
  void SayPickedFaceAgain(bool rowWanted) override;
  ViewportWidget* Viewport() const override;
  Workspaces* TheWorkspaces() const override;
  CentreStack* Centre() const override;
  History* TheHistory() const override;
  ToolRow* TheToolRow() override;
  // The service is taken by value, so the caller's own object need not outlive the call.
  void AddToolRowService(const QString& name, ToolRowService service) override;
  EngineSession* Session() const override;
  PartOnSession& PartInHand() override;
  const QJsonObject& PartSpec() const override;
  QString ProjectRoot() const override;
  const QList<PartSubshape>& Subshapes() const override;
  QTreeWidget* ModelTree() const override;
  void NoteToolRow() override;
  QString CurrentWorkspace() const override;
  // The names that begin with a small letter hand out one of the window's own objects, whose whole
  // public interface is then open to the caller. That is wider than the context, so a change to
  // such an object can reach the families of this room without any change here.
  SketchFamily& sketch() override;
  int PickedVertex() const override;
  void ShowHandInPanels() override;
  DocumentsFamily& docs() override;
  RecordDoorList& PageDoors() override;
  QWidget* MoveForm() const override;
  // The bool is what to test. Nothing in this class clears the reason before passing it on, so a
  // string used for two calls may still hold the text of the first.
  bool SetPartField(const QString& field, const QString& value, QString& reason) override;
  QByteArray SpecBytes(const QJsonObject& spec) const override;
  // This and the column below are references for writing: a caller has to bind them with an
  // ampersand, as a plain variable would take a copy and its changes would be lost to the window.
  FieldRecord& ShownField() override;
  int& ShownFieldColumn() override;
  RecordDock* ResultsDock() const override;
  ResultPanel* TheResultPanel() override;
  QList<QDockWidget*> Panels() const override;
  QVBoxLayout* CentreLayout() const override;
  StudyFamily& study() override;
  void LoadProject(const QString& folder) override;
  void BuildPart(const QString& specPath) override;
  void Assemble(const QString& specPath, bool rig) override;
  bool OpenRecordFileByKind(const QString& path, QString& why) override;
  bool OnHomePage() const override;
  bool DrawingInFront() const override;
  OffersFamily& offers() override;
  void ForgetEdgePick() override;
  void LeaveSlmHub() override;
  // False means the dock was not taken and the caller goes on with it; true means the home family
  // has it.
  bool HoldAsideForHome(QDockWidget* dock, bool inFront) override;
  MacroRecorder* Recorder() const override;
  void NoteSubjectNow() override;
  bool EditSpecFile(const QString& path, const QString& why, QString& reason) override;
  QString AskSaveFile(const QString& title, const QString& start, const QString& filter) override;
  void TookHandRefusal(const QString& reason) override;
  QString HandRefusal() const override;
  QWidget* CentreColumn() const override;
  void ShowSpecEditor(bool show) override;
  ProjectFamily& project() override;
  ColoursFamily& colours() override;
  QTreeWidget* PropertiesTree() const override;
  void ShowPartInPanels(const QString& name) override;
  QString& LastMessage() override;
  QAction* Command(const QString& id) const override;
  void SetModelTree(QTreeWidget* tree) override;
  // Handed out for writing, unlike DetailsHeadRunning below, which gives only the present value.
  bool& FillingDetails() override;
  bool DetailsHeadRunning() const override;
  void NoteDetailsHead() override;
  bool DetailsShowFeature() const override;
  void NoteSubject(const QString& text, const QString& source) override;
  bool SetRoundingRadius(const QString& text, QString& reason) override;
  void FitWindowOnce() override;
  QString HandPartName() const override;
  QString& ProbeText() override;
  void SayCursorSlot() override;
  double ProbeYield() const override;
  void ViewportVerdictArrived(bool canDraw) override;
  void TookEdgePick(int edge, bool nearEdge, const QString& kind) override;
  void TookRegionPick(const QRect& rect, const QList<int>& faces) override;
  bool TookMeasurePick(const PartSubshape& subshape, bool alt) override;
  bool PlaceBody(const QJsonObject& node, QString& reason) override;
  void SayWherePlaced(const QJsonObject& node) override;
  bool SketchOpen() const override;
  bool ShowManualAt(const QString& chapter, const QString& heading, QString& why) override;
  bool ArmPlacingTool(const QString& tool, QString& why) override;
  QShortcut* EscapeKey() const override;
  void SetPickedVertex(int vertex) override;
  void ShowHandDetails() override;
  SelectionFamily& selection() override;
  MeasureFamily& measure() override;
  QString PartName() const override;
  bool PropertiesShowFeature() const override;
  MediaStripFamily& strip() override;
  void RunRig(const QString& specPath, bool local) override;
  // The three lazy panels are returned as their holders, so the caller decides when the panel
  // itself is asked for.
  LazyPanel<SectionView>& SectionViewPanel() override;
  LazyPanel<RelationsSheet>& RelationsSheetPanel() override;
  LazyPanel<MediaSheet>& MediaSheetPanel() override;
  RecordOpenersFamily& openers() override;
  RecordDoorsFamily& recordDoors() override;
  bool RegionArmed() const override;
  void ArmRegion(bool on) override;
  bool MeasureOn() const override;
  void ArmMeasure(bool on) override;
  bool EndMeasurement() override;
  MenuBook& menus() override;
  void NewJointDialog() override;
  void NewEmptyPart() override;
  void OpenProjectDialog() override;
  void RefreshEyesNow() override;
  bool& PropertiesSpokeOfFeature() override;
  RunsFamily& runs() override;
  QString& NodeSaid() override;
  bool& NodeSaidQuiet() override;
  void HoldNodeSaid() override;
  void NameOnInfoLine(const QString& sentence, const QStringList& names) override;
  ProjectLifeFamily& projectLife() override;
  AutosaveFamily& autosave() override;
  void FillStartRecent() override;
  QToolBar* WorkspaceBar() const override;
  QLabel* GridLabel() const override;
  // HoldAsideForHome rests on this count including Home: one means that no document is open beside
  // it. Counting documents alone would make it refuse the first real document.
  int DocumentCount() const override;
  void DescribeAPart() override;
  bool OpenProjectFile(const QString& path, QString& why) override;
  void OpenSample(const QString& id) override;
  void OpenAiSetup() override;
  QString NewUntitledProject(QString& why) const override;
  CentrePage& SpecCentrePage() override;
  void PreviewEditedSpec(const QString& path, const QString& text) override;
  void EditedSpecSaved(const QString& path, const QString& text) override;

 private:
  // A reference cannot be pointed at another window later, and it rules out assigning one of these
  // objects to another. It is used for what only this room asks, and for a few answers that need
  // the window directly.
  MainWindow& window;
  // Used for names that other rooms ask as well, so that a change to such an answer is made in one
  // place.
  WindowAnswers& shared;
};
