#pragma once

// What the project life sees of the window: the voice, the part in hand and its
// session, the viewport and the panels an opened project fills, the pages and the
// families a project's opening, saving and leaving reach.

#include <QString>
#include <QStringList>

#include <functional>

class AssistFamily;
class DocumentsFamily;
class EngineSession;
class GuideFamily;
class History;
class LayersFamily;
class ProjectFamily;
class QDockWidget;
class QJsonObject;
class QMainWindow;
class QTreeWidget;
class QWidget;
class RecordDock;
class SamplesFamily;
class SketchFamily;
class SlmState;
class SpecEditor;
class StepsFamily;
class StudyFamily;
class ToolbarFamily;
class ViewportWidget;
class Workspaces;
struct CentrePage;
struct PartOnSession;
struct StaleNote;

class ProjectLifeContext {
 public:
  virtual ~ProjectLifeContext() = default;

  // ---- The window as the parent of its questions, and the voice ----
  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  // The sentence names the person's own files, which the info line keeps as they are.
  virtual void NameOnInfoLine(const QString& sentence, const QStringList& names) = 0;
  virtual QString AskOpenFileName(const QString& title, const QString& start, const QString& filter) = 0;
  // Nobody is at the window: no question is asked.
  virtual bool NobodyHere() const = 0;
  // Start-up made this window the main one: it may remember the project open last.
  virtual bool RemembersLast() const = 0;
  // The window made folder for a new project in this run (the "Untitled" folders).
  virtual bool FolderMadeForNewProject(const QString& folder) const = 0;
  // Takes such a folder away again when nothing of the person's is in it.
  virtual void RemoveFolderMadeForNewProject(const QString& folder) = 0;
  // The program's name and version as a project file records its writer.
  virtual QString ShellSays() const = 0;

  // ---- The project's folder and the undo history ----
  virtual QString ProjectRoot() const = 0;
  virtual void SetProjectRoot(const QString& folder) = 0;
  // The project's folder was renamed on disk: everything the window holds in it now
  // points into the new folder, and the engine runs there.
  virtual void ProjectFolderMoved(const QString& from, const QString& to) = 0;
  virtual History* TheHistory() const = 0;
  virtual void ForgetUserSteps() = 0;
  // Reads the project's folders into the content browser; then runs once they are in.
  virtual void ReadProjectFolders(const std::function<void()>& then) = 0;
  virtual void NoteProjectLoaded() = 0;

  // ---- The part in hand and its session ----
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual bool ExportBusy() const = 0;
  virtual void ExportHandPart(std::function<void(const QString& stepPath)> then) = 0;
  virtual bool HandUnwritten() const = 0;
  // The part in hand was drawn here, from no file, and no file holds it yet.
  virtual bool HandDrawnUnwritten() const = 0;
  virtual QString HandSpecFile() const = 0;
  // Opens a part file (a spec or a STEP file) as the part in hand on a new session.
  virtual void HandmakePart(const QString& path) = 0;
  virtual QString NextPartName() const = 0;
  virtual void OpenEmptySession(const QString& folder, const QString& name) = 0;
  // The part in hand, held by no file, started again on its tab when its session stopped;
  // false, with nothing done, otherwise.
  virtual bool StartStoppedPartAgain() = 0;
  virtual void NoteWhatIsOpen(const QString& path, const QString& whyNone) = 0;
  virtual void NoteHandStatus() = 0;

  // ---- The viewport, the panels and the pages ----
  virtual ViewportWidget* Viewport() const = 0;
  virtual QTreeWidget* ModelTree() const = 0;
  virtual QTreeWidget* PropertiesTree() const = 0;
  virtual void ShowProjectInPanels(const QList<StaleNote>& notes, bool append) = 0;
  virtual void ShowPartInPanels(const QString& name) = 0;
  virtual void ShowBuildInPanels(const QJsonObject& record, const QString& mesh, const QJsonObject& spec) = 0;
  virtual void ShowSectionInPanels(const QJsonObject& record, const QString& folder) = 0;
  virtual void ShowPatternInPanels(const QJsonObject& record, const QString& folder) = 0;
  // Shows the milling job of that record in its tab; false with why.
  virtual bool ShowCamJob(const QString& record, QString& why) = 0;
  // A milling job the project keeps but does not show: its program waits for the job to
  // be opened on its part.
  virtual void KeepCamProgram(const QString& record) = 0;
  // A scan the project keeps, opened again in a tab of its own; false with why.
  virtual bool OpenScanFile(const QString& path, QString& why) = 0;
  // A record the project keeps (a drawing sheet), opened by its kind in its own tab; false with why.
  virtual bool OpenRecordFileByKind(const QString& path, QString& why) = 0;
  virtual void ShowStartPage(bool show) = 0;
  virtual void ShowFirstRunPage(bool show) = 0;
  virtual void ShowSectionSheet(bool show) = 0;
  virtual bool StudySheetShowing() const = 0;
  virtual bool ThermalSheetShowing() const = 0;
  virtual QDockWidget* ResultDock() const = 0;
  virtual RecordDock* ResultsDock() const = 0;
  // True while Home in front holds the dock aside, to be shown again when a tab comes forward.
  virtual bool HeldAsideByHome(const QDockWidget* dock) const = 0;
  virtual SpecEditor* TheSpecEditor() const = 0;
  virtual SlmState* Slm() const = 0;
  virtual void ShowPage(CentrePage& page, bool show, bool leaveHub) = 0;
  virtual CentrePage& AssistCentrePage() = 0;
  virtual QWidget* AssistPageHolder() const = 0;
  virtual void SetWorkspace(const QString& name) = 0;
  virtual QString CurrentWorkspace() const = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  virtual bool HomeProjectOpen(const QString& what) = 0;
  virtual void NoteToolRow() = 0;
  // The docks that outlive a project let go of what they showed of the one left.
  virtual void ForgetTheProjectInDocks() = 0;
  virtual void AddToolRowService(const QString& name,
                                 std::function<bool(const QStringList& args, QString& why)> service) = 0;

  // ---- The families the project life speaks to ----
  virtual ProjectFamily& project() = 0;
  virtual DocumentsFamily& docs() = 0;
  virtual StudyFamily& study() = 0;
  virtual SamplesFamily& samples() = 0;
  virtual SketchFamily& sketch() = 0;
  virtual StepsFamily& steps() = 0;
  virtual ToolbarFamily& toolbar() = 0;
  virtual AssistFamily& assistSide() = 0;
  virtual LayersFamily& layers() = 0;
  virtual GuideFamily& guide() = 0;
};
