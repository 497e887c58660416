#pragma once

// What a family of the main window sees of the window: the voice, the part in hand,
// the viewport, the engine, the dock host, the selection and the families it speaks
// to. A family holds this and nothing of MainWindow, so that a reader of one family
// sees every member of the window it may touch, and a change to one family's header
// rebuilds that family and its callers only.
//
// MainWindowContext answers it from the window; a family's test may answer it with a
// small context of its own.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class CentreStack;
class MacroRecorder;
struct CentrePage;
class QDockWidget;
class QWidget;
class EngineSession;
class History;
class ModelHand;
class Project;
class QJsonObject;
class QMainWindow;
class ToolRow;
class ViewportWidget;
struct Subject;
class Workspaces;
struct PartOnSession;
struct PartSubshape;
template <typename T>
class QList;

// A QObject for the window's own signals, which the context passes on: a family
// connects to them here.
class WindowContext : public QObject {
  Q_OBJECT

 public:
  // One operation the tool row's handlers call by name: its arguments as texts, true
  // when done, otherwise one reason in why.
  using ToolRowService = std::function<bool(const QStringList& args, QString& why)>;

  ~WindowContext() override = default;

  // ---- The window as parent and dock host ----
  virtual QMainWindow& Host() = 0;

  // ---- The one voice ----
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  virtual void RefreshStatus() = 0;

  // ---- What the window is made of; each null until built or once gone ----
  virtual ViewportWidget* Viewport() const = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  virtual CentreStack* Centre() const = 0;
  virtual History* TheHistory() const = 0;
  virtual ModelHand* Hand() const = 0;
  // The tool row, made when first reached.
  virtual ToolRow* TheToolRow() = 0;
  // The tool row only when already made; never makes it.
  virtual ToolRow* ToolRowMade() const = 0;
  virtual void AddToolRowService(const QString& name, ToolRowService service) = 0;

  // ---- The engine ----
  // The Kesk command line's path; empty when it is not beside the window.
  virtual QString EnginePath() const = 0;

  // ---- The part in hand and the project ----
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual const QJsonObject& PartSpec() const = 0;
  // The solid that sections, patterns and drawings work on; empty when none.
  virtual QString OpenPath() const = 0;
  virtual QString ProjectRoot() const = 0;
  virtual Project& WorkingSet() = 0;

  // ---- The selection ----
  virtual const QList<PartSubshape>& Subshapes() const = 0;
  // The part session's edge number picked; -1 when none.
  virtual int PickedEdge() const = 0;

  // ---- Added by the families as they leave the window (one block each) ----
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
  // (Types named here as `class X` are declared at namespace scope by that naming.)
  // The first-run page of the centre stack; null until built or once gone.
  virtual class FirstRunPage* TheFirstRunPage() const = 0;
  virtual QString CurrentWorkspace() const = 0;
  virtual void SetWorkspace(const QString& name) = 0;
  // The manual opened at the command under the pointer; false when there is none.
  virtual bool HelpForHoveredCommand() = 0;
  // The project: whether it holds unsaved work, the point it was saved at, saving it,
  // and loading another (which says its own failure).
  virtual bool Unsaved() const = 0;
  virtual void NoteSavedPoint() = 0;
  virtual bool SaveProject(QString& why) = 0;
  virtual void LoadProject(const QString& folder) = 0;
  // then runs once, at the next project loaded, after what was connected before, while
  // receiver lives (the signal on this context runs before what the window connected
  // later). The answer stops the wait, and is true when it was still waiting.
  virtual std::function<bool()> WhenProjectLoaded(QObject* receiver, std::function<void()> then) = 0;
  // Part builds and assemblies: a build asked for, how many builds have answered to the
  // end, an assembly asked for and whether its child is still running.
  virtual void BuildPart(const QString& specPath) = 0;
  virtual int BuildsAnswered() const = 0;
  virtual void Assemble(const QString& specPath, bool rig) = 0;
  virtual bool AssemblyRunning() const = 0;
  virtual void OpenShownPartOnKernelSoon() = 0;
  // A record opened on the page its kind belongs to; false with the reason otherwise.
  virtual bool OpenRecordFileByKind(const QString& path, QString& why) = 0;
  virtual void OpenRenderRecordFile(const QString& path) = 0;
  // The open result put down and forgotten for reason, its field and docks hidden.
  virtual void PutTheResultAway(const QString& reason) = 0;
  // The settings window opened at a section, with find typed in its search.
  virtual void OpenSettingsWindow(const QString& section, const QString& find) = 0;
  // The assistant: its state, its page in the centre stack (null until made), and its
  // dock pinned open or let go.
  virtual class SlmState* Slm() const = 0;
  virtual class AssistPage* TheAssistPage() const = 0;
  virtual void PinAssist(bool pinned) = 0;
  // Whether the first-run page is the centre page in front.
  virtual bool FirstRunShowing() const = 0;
  // What the guide reads of the window: the home page in front, the study panel's steps,
  // whether a study report can be written and whether one was, the open task form's
  // title (empty when none is shown).
  virtual bool OnHomePage() const = 0;
  virtual QStringList StudyStepsSaid() const = 0;
  virtual bool StudyReportReady() const = 0;
  virtual bool ReportWritten() const = 0;
  virtual void ForgetReportWritten() = 0;
  virtual QString TaskTitle() const = 0;
  // The status bar's next-step hint; null until built.
  virtual class QLabel* NextStepHint() const = 0;
  // A home project open for what, or said why not.
  virtual bool HomeProjectOpen(const QString& what) = 0;
  virtual QString NextPartName() const = 0;
  virtual void OpenEmptySession(const QString& folder, const QString& name) = 0;
  // A menu of the menu bar by its title, and a toolbar command by its id; null when none.
  virtual class QMenu* MenuNamed(const QString& title) const = 0;
  virtual class QAction* ActionFor(const QString& id) const = 0;
  // Leaves the nearest mode and names what it left; empty when none.
  virtual QString EscapeNearest() = 0;
  // The families this block's families speak to.
  virtual class SamplesFamily& samples() = 0;
  virtual class OffersFamily& offers() = 0;
  virtual class SystemInfoFamily& systemInfo() = 0;
  // ---- end samples offers ----
  // ---- layers ----
  // ---- end layers ----
  // ---- render mesh ----
  // A record page: the sheet over a Back row, with the doors when asked; the Back
  // button calls leave. Returns the page's index in the stack.
  virtual int AddRecordPage(QWidget* sheet, const QString& backName, const QString& backId, bool withDoors,
                            const std::function<void()>& leave) = 0;
  // The SLM hub gives way to a page brought forward.
  virtual void LeaveSlmHub() = 0;
  // The file that holds the part in front as a render draws it; empty with Home in front.
  virtual QString FileOfThePartInFront() const = 0;
  // The path of the document in front; empty when there is none.
  virtual QString FrontDocumentPath() const = 0;
  // Tabs the dock into the left tree column, shows and raises it.
  virtual void TabIntoTreeColumn(QDockWidget* dock) = 0;
  // ---- macros ----
  // The window's one macro recorder; null before it is made.
  virtual MacroRecorder* Recorder() const = 0;
  // Whether no engine run, part or sketch session or parked document waits on the engine.
  virtual bool EngineIdle() const = 0;
  virtual void ShowPage(CentrePage& page, bool show, bool leaveHub) = 0;
  virtual bool PageShowing(const CentrePage& page) const = 0;
  // Works the subject out again and has the tool row and the workspace follow it.
  virtual void NoteSubjectNow() = 0;
  // Opens the file in the spec editor, saying why in the history; false with reason.
  virtual bool EditSpecFile(const QString& path, const QString& why, QString& reason) = 0;
  // The save-file question of the menus, which a test may answer; empty when cancelled.
  virtual QString AskSaveFile(const QString& title, const QString& start, const QString& filter) = 0;
  // ---- end render mesh ----
  // ---- assist ----
  // ---- end assist ----

 signals:
  void ParametersChanged();
  void ProjectLoaded();
  void SubjectChanged(const Subject& subject);
};
