/*
 * Puts one object behind seven context interfaces, so that a family holds only a reference to its
 * own context. A call from GuideFamily goes through GuideContext to the override here, and from
 * there to the window or the shared answers. The object keeps no state beyond its two references,
 * so what a getter returns can change between two calls.
 */
#pragma once

// What the families of this room ask of the window (the assistant, the plan and the offers):
// every name their contexts declare, answered from the window. A name that families of other
// rooms ask too is answered once in WindowAnswers, which each override here passes on to.

#include "window/assistant/AssistContext.h"
#include "window/assistant/GuideContext.h"
#include "window/assistant/MacrosContext.h"
#include "window/assistant/OffersContext.h"
#include "window/assistant/PlanContext.h"
#include "window/assistant/SlmHubContext.h"
#include "window/assistant/TryStripContext.h"

class MainWindow;
class WindowAnswers;

// Where several bases declare the same signature, the single override here serves them all. A
// signature changed in one context must change here too, or override stops the build.
class AssistantAnswers final : public AssistContext,
                               public GuideContext,
                               public MacrosContext,
                               public OffersContext,
                               public PlanContext,
                               public SlmHubContext,
                               public TryStripContext {
 public:
  AssistantAnswers(MainWindow& window, WindowAnswers& shared);

  QMainWindow& Host() override;
  void SayEngine(const QString& text, bool warning) override;
  void SayRefused(const QString& what, const QString& reason) override;
  ViewportWidget* Viewport() const override;
  Workspaces* TheWorkspaces() const override;
  CentreStack* Centre() const override;
  History* TheHistory() const override;
  ModelHand* Hand() const override;
  EngineSession* Session() const override;
  // The guide reads this again after OpenEmptySession, which returns nothing, and reports the new
  // part only if its name and folder match those asked for.
  PartOnSession& PartInHand() override;
  QString ProjectRoot() const override;
  const QList<PartSubshape>& Subshapes() const override;
  bool BeginDocument(const QString& kind, const QString& name, const QString& path, QString& why) override;
  void ShowStartPage(bool show) override;
  SlmState* Slm() const override;
  QDockWidget* SlmDock() const override;
  int SlmHubPageIndex() const override;
  void ShowSlmHubPage(bool show) override;
  bool SlmHubPageShowing() const override;
  QString CurrentWorkspace() const override;
  void ShowSectionSheet(bool show) override;
  ToolbarFamily& toolbar() override;
  void ExportHandPartForUse(std::function<void(const QString& stepPath)> then) override;
  StudyFamily& study() override;
  void SetWorkspace(const QString& name) override;
  // Returns no result, so a caller compares ProjectRoot() with the folder afterwards. Getting
  // Started removes its newly made folder, if empty, when the two differ.
  void LoadProject(const QString& folder) override;
  void OpenSettingsWindow(const QString& section, const QString& find) override;
  AssistPage* TheAssistPage() const override;
  void PinAssist(bool pinned) override;
  bool FirstRunShowing() const override;
  bool OnHomePage() const override;
  // The guide asks for these only while CurrentWorkspace() is "Strength"; in other workspaces its
  // step list stays empty.
  QStringList StudyStepsSaid() const override;
  bool StudyReportReady() const override;
  bool ReportWritten() const override;
  // Getting Started calls this before its first NoteGuide, so that a report written earlier is not
  // read as a fact of the new tour.
  void ForgetReportWritten() override;
  QString TaskTitle() const override;
  bool SolidOnTrial() const override;
  QString KeptSketchName() const override;
  QLabel* NextStepHint() const override;
  bool HomeProjectOpen(const QString& what) override;
  QString NextPartName() const override;
  // Asked on the guide's 400 ms tick during a tour. False ends the tour only after an earlier
  // true, so a tab not yet seen open does not end it.
  bool PartTabOpen(const QString& name) const override;
  void OpenEmptySession(const QString& folder, const QString& name) override;
  QMenu* MenuNamed(const QString& title) const override;
  QString EscapeNearest() override;
  SamplesFamily& samples() override;
  OffersFamily& offers() override;
  SystemInfoFamily& systemInfo() override;
  void LeaveSlmHub() override;
  MacroRecorder* Recorder() const override;
  bool EngineIdle() const override;
  void ShowPage(CentrePage& page, bool show, bool leaveHub) override;
  bool PageShowing(const CentrePage& page) const override;
  void NoteSubjectNow() override;
  bool EditSpecFile(const QString& path, const QString& why, QString& reason) override;
  void TookHandAnswer(const QJsonObject& answer, bool stepped) override;
  void TookHandRefusal(const QString& reason) override;
  QString HandRefusal() const override;
  void ClearHandRefusal() override;
  void AskPartSpec(const std::function<void()>& then) override;
  void AskPartPreview(const std::function<void()>& then) override;
  CentrePage& AssistCentrePage() override;
  QWidget* AssistPageHolder() const override;
  AssistChatDock* InstallAssistChat() override;
  AssistFamily& assistSide() override;
  SpecEditor* TheSpecEditor() const override;
  void ShowSpecEditor(bool show) override;
  void ShowBuildInPanels(const QJsonObject& record, const QString& mesh, const QJsonObject& spec) override;
  void NoteWhatIsOpen(const QString& path, const QString& whyNone) override;
  void OpenThermalRecordFile(const QString& path) override;
  void OpenStudyRecordFile(const QString& path) override;
  void OpenAssemblyRecordFile(const QString& path) override;
  void OpenPhysicsRecordFile(const QString& path) override;
  ProjectFamily& project() override;
  WindowEvents& Events() override;
  int DocumentCount() const override;
  // Const here covers only this object: the call still makes a folder on disk. An empty result
  // means failure, with the reason in why.
  QString NewUntitledProject(QString& why) const override;
  bool FolderIsASample(const QString& folder) const override;

 private:
  // Held by reference, so the window must outlive this object. Const overrides can still reach its
  // non-const members.
  MainWindow& window;
  WindowAnswers& shared;
};
