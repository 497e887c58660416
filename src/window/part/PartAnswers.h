/*
 * Stands between the families of the part room and the main window, as one object behind ten
 * narrow contexts. A family calls its context, the override here takes one short step, and the
 * work is done behind shared or in another family of the window. The object holds two references
 * and no state of its own, so what it stores or hands out by reference belongs elsewhere and a
 * change to it is seen there at once. Some calls only leave a note for the next preview, such as
 * SayAfterPreview and FrameOnNextPreview, and so come before that preview is asked for.
 */
#pragma once

// What the families of this room ask of the window (the part in hand and its session): every
// name their contexts declare, answered from the window. A name that families of other rooms
// ask too is answered once in WindowAnswers, which each override here passes on to.

#include "window/part/ColoursContext.h"
#include "window/part/HandChainContext.h"
#include "window/part/LayersContext.h"
#include "window/part/NodesContext.h"
#include "window/part/PartCommandsContext.h"
#include "window/part/PartSessionContext.h"
#include "window/part/StepsContext.h"
#include "window/part/SubjectContext.h"
#include "window/part/TasksContext.h"
#include "window/part/TimelineContext.h"

// Forward declarations are enough because the class holds only references to these two; the full
// headers are needed in the source file alone.
class MainWindow;
class WindowAnswers;

// Where several contexts declare the same signature, one override here serves them all. The return
// types must agree too, so changing a method in one context means changing it in each of the
// others that declares it.
class PartAnswers final : public ColoursContext,
                          public HandChainContext,
                          public LayersContext,
                          public NodesContext,
                          public PartCommandsContext,
                          public PartSessionContext,
                          public StepsContext,
                          public SubjectContext,
                          public TasksContext,
                          public TimelineContext {
 public:
  PartAnswers(MainWindow& window, WindowAnswers& shared);

  QMainWindow& Host() override;
  void SayEngine(const QString& text, bool warning) override;
  void SayRefused(const QString& what, const QString& reason) override;
  void ShowOnInfoLine(const QString& text) override;
  void RefreshStatus() override;
  ViewportWidget* Viewport() const override;
  History* TheHistory() const override;
  ToolRow* TheToolRow() override;
  ToolRow* ToolRowMade() const override;
  EngineSession* Session() const override;
  PartOnSession& PartInHand() override;
  QString OpenPath() const override;
  QString ProjectRoot() const override;
  Project& WorkingSet() override;
  const QList<PartSubshape>& Subshapes() const override;
  int PickedEdge() const override;
  void NoteProjectLoaded() override;
  QString WhereNewThingsGo() const override;
  QTreeWidget* ModelTree() const override;
  void ShowStartPage(bool show) override;
  void NoteToolRow() override;
  SlmState* Slm() const override;
  QString CurrentWorkspace() const override;
  QString& HandStepTitle() override;
  void SayAfterPreview(const QString& sentence) override;
  void AskPartLoad(const QJsonObject& spec) override;
  // Both callbacks are taken by value so that they can be moved on to the hand chain without a
  // copy.
  void AskPartLoadRequest(const QJsonObject& request, int tries, bool tentative, std::function<void()> taken,
                          std::function<void(bool, const QString&)> rolled) override;
  bool DeleteNode(QString& why) override;
  KindFormPlace SessionPlace(bool feature) const override;
  bool KindsReadFor(QString& reason, const std::function<void()>& then) override;
  void OpenTaskForm(FeatureForm* form, const std::function<void(FeatureForm*)>& action,
                    const QString& how) override;
  bool KeptProfileInHand() const override;
  bool ExtrudeSketch(QString& reason, bool cut, const QString& first, const QString& second) override;
  TimelineFamily& timeline() override;
  bool FaceLitForMeasure(int face) const override;
  SketchFamily& sketch() override;
  void ShowSectionSheet(bool show) override;
  QDockWidget* DetailsDock() const override;
  void MarkChanged() override;
  void ShowHandInPanels() override;
  void LengthFromText(const QString& text,
                      std::function<void(bool ok, double mm, const QString& sentence)> then) override;
  DocumentsFamily& docs() override;
  ToolbarFamily& toolbar() override;
  QLabel* InfoLine() const override;
  bool ExportBusy() const override;
  QString PickMarkNow() const override;
  StudyFamily& study() override;
  bool OnHomePage() const override;
  bool DrawingShowing() const override;
  Arrangement& TheArrangement() override;
  // NodesContext does not declare this, since NodesFamily has the method itself; it is here for
  // the other contexts, whose calls end in NodesFamily.
  void ShowNodeAt(const QString& address) override;
  std::function<bool(const QString& title, const QString& label, QString& typed)> TextAsk() const override;
  bool EditSpecFile(const QString& path, const QString& why, QString& reason) override;
  // NodesContext gives stepped a default of true, but this override has none. Defaults follow the
  // type the call is made through, so a call on PartAnswers itself has to pass it.
  void TookHandAnswer(const QJsonObject& answer, bool stepped) override;
  void TookHandRefusal(const QString& reason) override;
  QString HandRefusal() const override;
  void ClearHandRefusal() override;
  void AskPartSpec(const std::function<void()>& then) override;
  // The empty default for then is likewise found only when calling through a context that declares
  // it, as NodesContext does.
  void AskPartPreview(const std::function<void()>& then) override;
  void ReloadPartAsStep(const QJsonObject& spec, std::function<void()> taken) override;
  void NoteParametersChanged() override;
  SheetPlanView* DrawingInFront() const override;
  QImage AsDrawn() override;
  SpecEditor* TheSpecEditor() const override;
  void NoteWhatIsOpen(const QString& path, const QString& whyNone) override;
  ProjectFamily& project() override;
  ColoursFamily& colours() override;
  void PushUserStep(const QString& title, bool absorbsActs, std::function<bool(QString&)> undo,
                    std::function<bool(QString&)> redo) override;
  // Null means there are no faces for this very text, which is not the same as an empty map.
  const FacesByNode* NodeFacesAnsweredFor(const QByteArray& specText) const override;
  WindowEvents& Events() override;
  QTreeWidget* PropertiesTree() const override;
  bool StudySheetShowing() const override;
  bool ThermalSheetShowing() const override;
  QString& LastMessage() override;
  QString StudyOutOfDateLine() override;
  // Unlike Session, which gives a plain pointer, this lets the caller replace the session held.
  QPointer<EngineSession>& PartSessionDoor() override;
  void AskPartLoadOfFile(const QJsonObject& spec) override;
  void AskPartLoadHeld(const QJsonObject& spec) override;
  void HandStepsOn(EngineSession* from, EngineSession* to) override;
  void AskPartLoadStep(const QString& file) override;
  void FrameOnNextPreview() override;
  void NoteKernelRow() override;
  QTreeWidget* Outliner() const override;
  void ShowHandDetails() override;
  void RefreshEditMenu() override;
  QString PartName() const override;
  QString ActsOnDocumentInFront() const override;
  bool PropertiesShowFeature() const override;
  QLabel* KernelRow() const override;
  QString HandExportedNow() const override;
  void ExportForStudyWhenNeeded() override;
  void KeepPartSpec(const QJsonObject& spec) override;
  void KeepPreviewAnswer(const QJsonObject& answer) override;
  // Pass the full new list: it replaces the old one and is not added to it.
  void KeepSubshapes(const QList<PartSubshape>& subshapes, const QString& name) override;
  void KeepHandAt(int at, int of) override;
  bool SpecEditorShowing() const override;
  void NoteMachineItem() override;
  void NoteEngineRow() override;
  void FieldStillFits() override;
  void AdoptBuiltStep() override;
  void NoteHandRevision() override;
  StepsFamily& steps() override;
  PartSessionFamily& partSession() override;
  void LightFacesOfNode(const QString& address) override;
  // Both strings are filled for the caller, so they must be two separate variables.
  QString SpecPathForSelection(QString& why, QString& named) const override;
  void ShowRelationsSheet(bool show) override;
  bool LoadCarriedSpec(const QJsonObject& spec, const QString& saying, QString& why) override;
  bool AssistShowing() const override;

 private:
  // Used directly where a question belongs to one of the window's families or fields. A reference
  // cannot be bound again, so an object of this class serves one window for its whole life.
  MainWindow& window;
  // Used for names that other rooms ask as well. Changing an answer behind it changes it for those
  // rooms too, while a change made in an override here stays in this room.
  WindowAnswers& shared;
};
