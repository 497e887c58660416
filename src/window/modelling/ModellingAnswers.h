/*
 * Joins seven context interfaces in one class, so that a single object can serve as the view of
 * the window for each modelling family. A family calls the interface it knows, and the override
 * declared here finds the answer in the window or passes the question to the shared answers. The
 * class adds no state beyond two references, so what the families share is the state of the window
 * itself.
 */
#pragma once

// What the families of this room ask of the window (the modelling tools): every name their
// contexts declare, answered from the window. A name that families of other rooms ask too is
// answered once in WindowAnswers, which each override here passes on to.

#include "window/modelling/BodiesContext.h"
#include "window/modelling/DimensionBoxContext.h"
#include "window/modelling/DirectContext.h"
#include "window/modelling/MeasureContext.h"
#include "window/modelling/MoveContext.h"
#include "window/modelling/SketchContext.h"
#include "window/modelling/ToolHubContext.h"

// Forward declarations are enough, as the class holds only references to both; the full headers
// are needed in the source file alone.
class MainWindow;
class WindowAnswers;

// Where several contexts declare a method with the same signature, the single override here
// answers for all of them, and a call through any of those interfaces reaches it. The signatures
// therefore have to stay identical: changing one in a single context leaves that method
// unanswered, and the class becomes abstract and can no longer be created. A new pure method in a
// context likewise needs an override here. The bases are separate subobjects, so convert to the
// wanted context by reference and not by a reinterpreting cast.
class ModellingAnswers final : public BodiesContext,
                               public DimensionBoxContext,
                               public DirectContext,
                               public MeasureContext,
                               public MoveContext,
                               public SketchContext,
                               public ToolHubContext {
 public:
  // Only binds the references and calls nothing on either object.
  ModellingAnswers(MainWindow& window, WindowAnswers& shared);

  QMainWindow& Host() override;
  void SayEngine(const QString& text, bool warning) override;
  void SayRefused(const QString& what, const QString& reason) override;
  void ShowOnInfoLine(const QString& text) override;
  void RefreshStatus() override;
  ViewportWidget* Viewport() const override;
  Workspaces* TheWorkspaces() const override;
  History* TheHistory() const override;
  // Not const, because reaching the row may make it.
  ToolRow* TheToolRow() override;
  ToolRow* ToolRowMade() const override;
  void AddToolRowService(const QString& name, ToolRowService service) override;
  EngineSession* Session() const override;
  // A mutable reference to the part itself; what a family writes through it is seen by whoever
  // asks next.
  PartOnSession& PartInHand() override;
  QString ProjectRoot() const override;
  Project& WorkingSet() override;
  QStringList SketchFilesOfOtherParts() override;
  const QList<PartSubshape>& Subshapes() const override;
  int PickedEdge() const override;
  bool ReopeningItems() const override;
  void RememberProduced(const QString& name, const QString& kind, const QString& path, const QString& spec,
                        const QString& record, const QString& solid, const QString& producedBy,
                        const QString& engine, const QString& wrote, const QString& whyKept) override;
  void NoteProjectLoaded() override;
  QString WhereNewThingsGo() const override;
  QTreeWidget* ModelTree() const override;
  void ShowStartPage(bool show) override;
  void NoteToolRow() override;
  QString AskOpenFileName(const QString& title, const QString& start, const QString& filter) override;
  QString& HandStepTitle() override;
  bool KeptProfileInHand() const override;
  bool ExtrudeSketch(QString& reason, bool cut, const QString& first, const QString& second) override;
  TimelineFamily& timeline() override;
  SketchFamily& sketch() override;
  void ShowSectionSheet(bool show) override;
  QDockWidget* DetailsDock() const override;
  QAction* ExtrudeAction(bool cut) const override;
  QAction* MenuItem(const QString& text) const override;
  void NoteSketchClose(bool open) override;
  void NoteCommands() override;
  bool OpenDimensionBox(const QString& kind, QString& why) override;
  bool OpenFigureBox(int index, QString& reason) override;
  void MarkChanged() override;
  void OpenPaddedSketchOnKernel(const QString& sketch, double heightMm) override;
  void OpenEmptyPartInProject() override;
  bool StartStoppedPartAgain() override;
  QString ActsOnDocumentInFront() const override;
  int PickedVertex() const override;
  void ShowHandInPanels() override;
  void CloseDoor(QPointer<EngineSession>& door, bool now) override;
  // The length comes back through the function and not as a return value. Check ok before using
  // mm; sentence carries the words that go with the result.
  void LengthFromText(const QString& text,
                      std::function<void(bool ok, double mm, const QString& sentence)> then) override;
  std::function<bool(const QString& title, const QString& label, const QStringList& items, QString& chosen)>
  AskItem() const override;
  std::function<bool(const QString& title, const QString& label, QString& typed)> AskText() const override;
  StepsFamily& steps() override;
  DocumentsFamily& docs() override;
  ToolbarFamily& toolbar() override;
  QLabel* InfoLine() const override;
  bool ToolRowReached() const override;
  QWidget* MoveForm() const override;
  // Returns the table by value; the hub keeps its own copy, whose functions still depend on the
  // window being alive.
  ToolHubActs ActsForToolHub() override;
  QByteArray SpecBytes(const QJsonObject& spec) const override;
  QVBoxLayout* CentreLayout() const override;
  bool NobodyHere() const override;
  void Assemble(const QString& specPath, bool rig) override;
  AssistPage* TheAssistPage() const override;
  void OpenEmptySession(const QString& folder, const QString& name) override;
  void OpenEmptySessionOf(const QString& folder, const QString& name, const QString& specFile,
                          const QStringList& sketchFiles) override;
  QString EscapeNearest() override;
  std::shared_ptr<PreviewTool> OpenPreviewTool(const QString& title, int minimumWidth) override;
  void AddPreviewReport(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) override;
  void AddPreviewButtons(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) override;
  void PreviewToolChanged(const std::shared_ptr<PreviewTool>& tool) override;
  // Takes the same handle that OpenPreviewTool returned, and only asks: it is const and changes
  // nothing in this object.
  bool PreviewToolCurrent(const std::shared_ptr<PreviewTool>& tool) const override;
  int TakePreviewAnswer(const std::shared_ptr<PreviewTool>& tool, qint32 sent,
                        const EngineSession::Answer& answer) override;
  void FollowHandEdit(const QString& sentence) override;
  void StandDownPicks() override;
  void OpenTaskDialog(QDialog* dialog, const std::function<void()>& accepted,
                      const std::function<void()>& rejected) override;
  // The answer arrives through then. A refusal is handled by the hand's chain, so do not count on
  // then running for each request.
  void AskHandEdit(const QJsonObject& request, std::function<void(const QJsonObject& answer)> then) override;
  void AskPartAdd(const QJsonObject& node) override;
  void ForgetEdgePick() override;
  void ForgetPartSpec() override;
  void SetHandStepTitle(const QString& title) override;
  QString ShownItemKey() const override;
  MacroRecorder* Recorder() const override;
  void NoteSubjectNow() override;
  // MoveContext gives stepped a default of true, but defaults belong to the type the call is made
  // through. A call on ModellingAnswers itself must name the argument.
  void TookHandAnswer(const QJsonObject& answer, bool stepped) override;
  void TookHandRefusal(const QString& reason) override;
  void ClearHandRefusal() override;
  void AskPartSpec(const std::function<void()>& then) override;
  // The empty default for then also exists only in the context, so a call on this class has to
  // pass a function, which may be an empty one.
  void AskPartPreview(const std::function<void()>& then) override;
  ProjectFamily& project() override;
  TasksFamily& tasks() override;
  ColoursFamily& colours() override;
  // Both functions return a bool and take a text by reference, so each can report failure and give
  // its reason.
  void PushUserStep(const QString& title, bool absorbsActs, std::function<bool(QString&)> undo,
                    std::function<bool(QString&)> redo) override;
  WindowEvents& Events() override;
  QTreeWidget* PropertiesTree() const override;
  // The text alone, open to writing; SetLastWord is the way to change the warning flag with it.
  QString& LastMessage() override;
  void NoteKernelRow() override;
  QTreeWidget* Outliner() const override;
  QAction* Command(const QString& id) const override;
  void NoteDetailsHead() override;
  bool SetRoundingRadius(const QString& text, QString& reason) override;
  void SetPickedVertex(int vertex) override;
  void ShowHandDetails() override;
  SelectionFamily& selection() override;
  MeasureFamily& measure() override;
  void SetLastWord(const QString& text, bool warning) override;
  bool SessionForNewBody(QString& why) override;
  void SayAfterPreview(const QString& sentence) override;
  void SetRevisionNote(const QString& note) override;
  const QList<int>& PickedEdges() const override;
  QString UnnamedEdgeSaid() const override;
  QString RoundingRadiusText() const override;
  QPointF LastContextPoint() const override;
  QAction* FrameSelectionAction() const override;
  QString ModeOn() const override;
  QListWidget* ContentList() const override;
  DirectFamily& direct() override;
  MoveFamily& placing() override;
  // tentative and taken have no defaults here, so a caller states both.
  void LoadPartSpec(const QJsonObject& spec, bool tentative, std::function<void()> taken) override;
  void SetFrameOnPreview(bool frame) override;
  void KeepViewOnPreview() override;
  void RunRig(const QString& specPath, bool local) override;
  bool IsFeatureName(const QString& name) const override;
  QAction* StandardPartAction() const override;

 private:
  // Used for answers that reach into a particular family or the window's own fields.
  MainWindow& window;
  // Used for answers that families of other rooms need as well, so that they are worked out in one
  // place. Like window, it is not owned here.
  WindowAnswers& shared;
};
