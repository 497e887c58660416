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
  QDockWidget* PlanDockWidget() const override;
  CadCamSheet* TheCadCamSheet() override;
  int DocumentInFrontId() const override;
  void DocumentBusy(int id, bool busy, const QString& what) override;
  bool ReopeningItems() const override;
  void RememberProduced(const QString& name, const QString& kind, const QString& path, const QString& spec,
                        const QString& record, const QString& solid, const QString& producedBy, const QString& engine,
                        const QString& wrote, const QString& whyKept) override;
  void ProjectLoaded() override;
  QString WhereNewThingsGo() const override;
  QTreeWidget* ModelTree() const override;
  bool BeginDocument(const QString& kind, const QString& name, const QString& path, QString& why) override;
  void ShowStartPage(bool show) override;
  void NoteHomeChrome() override;
  void NoteToolRow() override;
  QString AskOpenFileName(const QString& title, const QString& start, const QString& filter) override;
  SlmState* Slm() const override;
  QDockWidget* SlmDock() const override;
  int SlmHubPageIndex() const override;
  void ShowSlmHubPage(bool show) override;
  bool SlmHubPageShowing() const override;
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
  // ---- layers ----
  // ---- end layers ----
  // ---- assist ----
  // ---- end assist ----

 private:
  MainWindow& window;
};
