#pragma once

// What SamplesFamily sees of the main window, and nothing more. DocumentsAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

#include <functional>

class History;
class QDockWidget;
class QMainWindow;
class Workspaces;

class SamplesContext {
 public:
  virtual ~SamplesContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  virtual History* TheHistory() const = 0;
  virtual QString ProjectRoot() const = 0;
  // The workspace applied now; empty until the workspaces are built.
  virtual QString CurrentWorkspace() const = 0;
  virtual class FirstRunPage* TheFirstRunPage() const = 0;
  // The manual opened at the command under the pointer; false when there is none.
  virtual bool HelpForHoveredCommand() = 0;
  // The project: whether it holds unsaved work, the point it was saved at, saving it,
  // and loading another (which says its own failure).
  virtual bool Unsaved() const = 0;
  virtual void NoteSavedPoint() = 0;
  virtual bool SaveProject(QString& why) = 0;
  virtual void LoadProject(const QString& folder) = 0;
  // The load just asked waits for the parts its Save writes first: instead goes ahead
  // in its place once they are written, and the answer is true; false when none waits.
  virtual bool LoadWaitsForSave(std::function<void()> instead) = 0;
  // then runs once, at the next project loaded, after what was connected before, while
  // receiver lives (the signal on this context runs before what the window connected
  // later). The answer stops the wait, and is true when it was still waiting.
  virtual std::function<bool()> WhenProjectLoaded(QObject* receiver, std::function<void()> then) = 0;
  // Part builds and assemblies: a build asked for, how many builds have answered to the
  // end, an assembly asked for and whether its child is still running.
  virtual void BuildPart(const QString& specPath) = 0;
  // A build of the window's own, whose answer leaves a saved project saved.
  virtual void BuildPartUnmarked(const QString& specPath) = 0;
  virtual int BuildsAnswered() const = 0;
  virtual void Assemble(const QString& specPath, bool rig) = 0;
  virtual bool AssemblyRunning() const = 0;
  virtual void OpenShownPartOnKernelSoon() = 0;
  // A record opened on the page its kind belongs to; false with the reason otherwise.
  virtual bool OpenRecordFileByKind(const QString& path, QString& why) = 0;
  virtual void OpenRenderRecordFile(const QString& path) = 0;
  // The tab open on path, if there is one, brought to the front: open says whether one
  // is, and the answer is false with the reason when it could not come forward.
  virtual bool BringTabOnForward(const QString& path, bool& open, QString& why) = 0;
  // A stress solve run beside the part (a sample's) taken by the study panel as the
  // part's own: its spec the set-up, its record the result; false with the reason when
  // the panel studies another part or the files do not read.
  virtual bool TakeStudyRun(const QString& specPath, const QString& recordPath, QString& why) = 0;
  // The study panel's Solve of the part it studies in folder, as set up now; false with
  // the reason when it studies no part there or cannot solve.
  virtual bool SolveStudyIn(const QString& folder, QString& why) = 0;
  // The open result put down and forgotten for reason, its field and docks hidden.
  virtual void PutTheResultAway(const QString& reason) = 0;
  // Whether a study set-up of a part in folder holds edits that no saved file holds.
  virtual bool SetUpEditedIn(const QString& folder) const = 0;
  // Home gives up a dock it put away while in front, so that a tab coming forward does
  // not bring it back: the dock went with what was left while Home stood over it.
  virtual void HomeLetsGoOf(const QDockWidget* dock) = 0;
  // Whether Home is in front, and whether it holds dock among those it put away.
  virtual bool OnHomePage() const = 0;
  virtual bool HeldAsideByHome(const QDockWidget* dock) const = 0;
  // Puts dock away with those Home put away, to be shown again when a tab comes forward.
  virtual void HoldAsideWithHome(QDockWidget* dock) = 0;
};
