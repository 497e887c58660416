#pragma once

// The window's answer to what its families ask of it.

#include "window/WindowContext.h"

class MainWindow;

class MainWindowContext final : public WindowContext {
 public:
  explicit MainWindowContext(MainWindow& window) : window(window) {}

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
  void NoteSubjectNow() override;
  void NoteToolRow() override;
  void NoteResultStrip() override;
  void KeepOnInfoLine(const QString& text) override;
  void ShowViewportPage() override;
  void LeaveSlmHub() override;
  bool ExportBusy() const override;
  void ExportHandPart(std::function<void(const QString& stepPath)> then) override;
  bool SetPartField(const QString& field, const QString& value, QString& reason) override;
  QByteArray SpecBytes(const QJsonObject& spec) const override;
  QString PickMarkNow() const override;
  FieldRecord& ShownField() override;
  int& ShownFieldColumn() override;
  void SetProbeYield(double mpa) override;
  QString RevisionSaid(const QString& stepSha256) const override;
  void NoteMeshStep(const FieldRecord& mesh) override;
  RecordDock* ResultsDock() const override;
  ResultPanel* TheResultPanel() override;
  void ShowResultPanel() override;
  QDockWidget* StudyDock(bool thermal) const override;
  QWidget* StudyPanelOf(bool thermal) const override;
  QList<QDockWidget*> Panels() const override;
  QTreeWidget* ModelTree() const override;
  void ShowMaterialsSheet(bool show) override;
  QVBoxLayout* CentreLayout() const override;
  QLabel* InfoLine() const override;
  bool NobodyHere() const override;
  bool ViewFile(const QString& path) override;
  StudyFamily& study() override;
  // ---- end study ----
  // ---- samples offers ----
  // ---- end samples offers ----
  // ---- layers ----
  // ---- end layers ----
  // ---- assist ----
  // ---- end assist ----

 private:
  MainWindow& window;
};
