#pragma once

// The window's answer to what its families ask of it.

#include "window/WindowContext.h"

class MainWindow;

class MainWindowContext final : public WindowContext {
 public:
  explicit MainWindowContext(MainWindow& window);

  QMainWindow& Host() override;

  void SayEngine(const QString& text, bool warning) override;
  void SayRefused(const QString& what, const QString& reason) override;
  void ShowOnInfoLine(const QString& text) override;
  void RefreshStatus() override;

  ViewportWidget* Viewport() const override;
  Workspaces* TheWorkspaces() const override;
  CentreStack* Centre() const override;
  History* TheHistory() const override;
  ModelHand* Hand() const override;
  ToolRow* TheToolRow() override;
  ToolRow* ToolRowMade() const override;
  void AddToolRowService(const QString& name, ToolRowService service) override;

  QString EnginePath() const override;

  EngineSession* Session() const override;
  PartOnSession& PartInHand() override;
  const QJsonObject& PartSpec() const override;
  QString OpenPath() const override;
  QString ProjectRoot() const override;
  Project& WorkingSet() override;

  const QList<PartSubshape>& Subshapes() const override;
  int PickedEdge() const override;

  // ---- cam scan slm ----
  // ---- end cam scan slm ----
  // ---- sketch timeline ----
  // ---- end sketch timeline ----
  // ---- documents ----
  // ---- end documents ----
  // ---- toolbar ----
  // ---- end toolbar ----
  // ---- study ----
  // ---- end study ----
  // ---- samples offers ----
  // ---- end samples offers ----
  // ---- move direct layers ----
  Arrangement& TheArrangement() override;
  QString& ChosenSet() override;
  void MarkChanged() override;
  void NoteMainToolbar() override;
  QStringList SelectionMembers() const override;
  void ShowNodeAt(const QString& address) override;
  QAction* ActionFor(const QString& id) const override;
  QAction* MakeChoice(QMenu* menu, const QString& id, const QString& text,
                      const std::function<void()>& run) override;
  void EmptyChoiceMenu(QMenu* menu) override;
  std::function<bool(const QString& title, const QString& label, QString& typed)> TextAsk() const override;
  std::shared_ptr<PreviewTool> OpenPreviewTool(const QString& title, int minimumWidth) override;
  void AddPreviewReport(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) override;
  void AddPreviewButtons(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) override;
  void PreviewToolChanged(const std::shared_ptr<PreviewTool>& tool) override;
  bool PreviewToolCurrent(const std::shared_ptr<PreviewTool>& tool) const override;
  int TakePreviewAnswer(const std::shared_ptr<PreviewTool>& tool, qint32 sent,
                        const EngineSession::Answer& answer) override;
  void TookHandAnswer(const QJsonObject& answer) override;
  void TookHandRefusal(const QString& reason) override;
  void ClearHandRefusal() override;
  void FollowHandEdit(const QString& sentence) override;
  void NoteToolRow() override;
  QString CoordsNamed() const override;
  QString PivotNamed() const override;
  bool LivePartInHand() const override;
  QString LiveTarget() const override;
  QString ToolNow() const override;
  QString WhyNothingSelected() const override;
  QString WhyNoRotate() const override;
  QString WhyNoScale() const override;
  void StandDownPicks() override;
  void OpenTaskDialog(QDialog* dialog, const std::function<void()>& accepted,
                      const std::function<void()>& rejected) override;
  void AskHandEdit(const QJsonObject& request, std::function<void(const QJsonObject& answer)> then) override;
  void AskPartAdd(const QJsonObject& node) override;
  void AskPartSpec(const std::function<void()>& then) override;
  void AskPartPreview(const std::function<void()>& then) override;
  void ForgetEdgePick() override;
  void ForgetPartSpec() override;
  void SetHandStepTitle(const QString& title) override;
  QString ShownItemKey() const override;
  // ---- end move direct layers ----
  // ---- layers ----
  // ---- end layers ----
  // ---- render mesh ----
  int AddRecordPage(QWidget* sheet, const QString& backName, const QString& backId, bool withDoors,
                    const std::function<void()>& leave) override;
  void LeaveSlmHub() override;
  QString FileOfThePartInFront() const override;
  QString FrontDocumentPath() const override;
  void TabIntoTreeColumn(QDockWidget* dock) override;
  MacroRecorder* Recorder() const override;
  bool EngineIdle() const override;
  void ShowPage(CentrePage& page, bool show, bool leaveHub) override;
  bool PageShowing(const CentrePage& page) const override;
  void NoteSubjectNow() override;
  bool EditSpecFile(const QString& path, const QString& why, QString& reason) override;
  // ---- end render mesh ----
  // ---- assist ----
  // ---- end assist ----

 private:
  MainWindow& window;
};
