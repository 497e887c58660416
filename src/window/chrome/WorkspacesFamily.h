#pragma once

// The window's workspaces and their bar, the navigation bar beside them, and the
// workspace label in the status bar; the workspaces by name, and what an applied
// workspace sets going in the rest of the window. It sees the window only through its
// context.

#include <QObject>
#include <QString>

class QAction;
class QComboBox;
class QToolBar;
class Workspaces;
class WorkspacesContext;

class WorkspacesFamily : public QObject {
  Q_OBJECT

 public:
  explicit WorkspacesFamily(WorkspacesContext& window);
  ~WorkspacesFamily() override;

  // ---- Workspaces and the navigation bar (WorkspacesFamily.cpp) ----
  // The workspaces over the docks that exist now, and their bar.
  void BuildWorkspaces();
  // The workspaces' and the project's signals to the bar, the tool row, the workspace
  // label, the Assist page, the sample dock and the study panels.
  void WireWorkspaces();
  // The centre stack's page changes and the applied workspaces to the Home chrome, then
  // the applied workspaces to the study view.
  void WireHomeChromeAndStudyView();
  // The workspace bar names what is in front when it is no workspace's page: a drawing
  // sheet, or a scan's tab over the view.
  void NoteDocumentOnBar();
  // The study view that follows an applied workspace: Model puts a drawn result field
  // and the solver mesh away, keeping the field's column; the result's own workspace
  // draws that column again unless the part changed since the field was read.
  void NoteStudyView();
  // Under the Part and Render workspaces, which show the part itself, the solver mesh
  // and a drawn field go, the field's column kept for the result's own workspace.
  void PutAwayWhatThePartItselfHides();
  // A record page in the middle that is another workspace's own gives way to the view:
  // what the middle shows is the work of the workspace in front.
  void ShowTheWorkspacesOwnPage();
  // Window > Reset All Layouts: every built-in workspace back to its shipped layout.
  void ResetAllLayouts();
  void BuildNavBar();

  // ---- Workspaces by name ----
  // Before the workspaces start, the name is kept for their start.
  void SetWorkspace(const QString& name);
  // Applies the workspace and goes back to the one before.
  void VisitWorkspace(const QString& name);
  // The workspace applied now; empty until the workspaces are built.
  QString CurrentWorkspace() const;
  bool KeepWorkspace(const QString& name, QString& reason);

  // ---- The workspace label ----
  // Its two forms, as the workspaces' signals reach it: a refused layout turns it to
  // its refused form until the next workspace is applied.
  void NoteWorkspaceApplied();
  void NoteWorkspaceChanged();
  void NoteWorkspaceRefused(const QString& reason);
  void RefreshWorkspaceLabel();

  Workspaces* workspaces = nullptr;
  QToolBar* workspaceBar = nullptr;
  QToolBar* navBar = nullptr;
  QAction* slmTabPlace = nullptr;  // the SLM button's place in the bar, kept invisible
  QComboBox* navPreset = nullptr;
  QString pendingWorkspace;  // asked for before the workspaces were started
  // The result field's column Model put away, drawn again in the result's workspace.
  int parkedFieldColumn = -1;
  // That column while the result it belongs to is still the front document's, put away
  // by the Part or Render workspace and not drawn; -1 otherwise.
  int FieldPutAwayColumn() const;

 private:
  WorkspacesContext& window;
  bool workspaceRefused = false;
};
