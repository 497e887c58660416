#pragma once

// What GuideFamily sees of the main window, and nothing more. AssistantAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>
#include <QStringList>

class CentreStack;
class EngineSession;
struct PartOnSession;
class QLabel;
class QMainWindow;
class QMenu;
class ToolbarFamily;
class ViewportWidget;

class GuideContext {
 public:
  virtual ~GuideContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual CentreStack* Centre() const = 0;
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual QString ProjectRoot() const = 0;
  // The workspace applied now; empty until the workspaces are built.
  virtual QString CurrentWorkspace() const = 0;
  // The main toolbar, which the selection, move and layer commands keep in step (its
  // refresh, its table of commands, the snaps and the selection filter it shows).
  virtual ToolbarFamily& toolbar() = 0;
  virtual void SetWorkspace(const QString& name) = 0;
  // What the guide reads of the window: the home page in front, the study panel's steps,
  // whether a study report can be written and whether one was, the open task form's
  // title (empty when none is shown).
  virtual bool OnHomePage() const = 0;
  virtual QStringList StudyStepsSaid() const = 0;
  virtual bool StudyReportReady() const = 0;
  virtual bool ReportWritten() const = 0;
  virtual void ForgetReportWritten() = 0;
  virtual QString TaskTitle() const = 0;
  // The part's only solid is the preview of a form still open (a first extrude).
  virtual bool SolidOnTrial() const = 0;
  // The finished sketch kept to be extruded; empty when none waits.
  virtual QString KeptSketchName() const = 0;
  // The status bar's next-step hint; null until built.
  virtual class QLabel* NextStepHint() const = 0;
  // A home project open for what, or said why not.
  virtual bool HomeProjectOpen(const QString& what) = 0;
  // A sample, shipped or copied for the person, which nothing is added to; a new
  // untitled project folder made (empty with why when it cannot be), and a folder loaded
  // as the project; a refusal said.
  virtual bool FolderIsASample(const QString& folder) const = 0;
  virtual QString NewUntitledProject(QString& why) const = 0;
  virtual void LoadProject(const QString& folder) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual QString NextPartName() const = 0;
  // Whether a tab holds the part of that name.
  virtual bool PartTabOpen(const QString& name) const = 0;
  virtual void OpenEmptySession(const QString& folder, const QString& name) = 0;
  // A menu of the menu bar by its title; null when none.
  virtual class QMenu* MenuNamed(const QString& title) const = 0;
  // Leaves the nearest mode and names what it left; empty when none.
  virtual QString EscapeNearest() = 0;
  virtual class SystemInfoFamily& systemInfo() = 0;
};
