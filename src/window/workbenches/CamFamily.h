#pragma once

// The window's side of machining a part: the CAM dock that holds the CAM workspace and
// its Open CAM Job entry, the dock kept with the arrangement it was opened in, the part
// and engine handed to the workspace, picks turned into names for the operation, and
// one milling run from its spec file to the program it posted.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class CamWorkspace;
class QAction;
class QDockWidget;
class QJsonObject;
class QMenu;
class CamContext;

// What opening the CAM job moved, said on the info line: the tab brought forward from
// the one left (both empty when none was), and the workspace left for the part's (left
// empty when none was).
QString CamJobMoveSaid(const QString& tabLeft, const QString& tabNow, const QString& workspaceLeft,
                       const QString& workspaceNow);

class CamFamily : public QObject {
 public:
  explicit CamFamily(CamContext& window);

  // The CAM dock and the Open CAM Job entry, built once while the CAM menu is built;
  // the workspace in the dock, built with all its wiring when first wanted.
  void BuildCamDock(QMenu* menu);
  CamWorkspace* EnsureCamWorkspace();
  // The person's asking, from the menus: under a study's workspace the job opens under
  // the part's own. Asked for by Open CAM Job itself (sayOpen), the info line says which
  // job is open and where; the CAM menu's other entries, which open the job before they
  // act, say what they did instead.
  void AskCamJob(bool sayOpen = false);
  void OpenCamJob();
  void NoteCamPart(const QString& part, const QString& why);
  bool OpenCamProgram(const QString& record);
  // The milling record of the program the job shows, on its own page in the middle;
  // false with why before an operation has posted one.
  bool ShowMillingRecord(QString& why);
  // The record loaded into the job where it stands, its dock left as it is.
  bool LoadCamProgram(const QString& record);
  // A program the project keeps, shown when the job is next opened on the part it mills.
  void KeepSavedProgram(const QString& record);
  // A program posted by another road than the job's own Run (the Profile Toolpath
  // dialog): the program of the job, loaded where the job stands as a Run's is, when the
  // job is on the part it milled; kept for that part otherwise. True when it was loaded.
  bool TakePostedProgram(const QString& record);
  void RunCamSpec(const QString& part, const QJsonObject& spec);
  void FollowCamArrangement();
  // A tab without a part in front puts the job away; the job's part's tab brings it back.
  void FollowTabInFront();
  // The job the layout given back at the start left open (camLeftOpenIn), opened again
  // once a tab of the project is in front under that arrangement.
  void OpenJobLeftOpen();
  // Whether the program's toolpath stays drawn: the dock is open, or was put away by
  // another arrangement and comes back with its own.
  bool PathKept() const;
  // Before the job is first opened, a program's toolpath handed to the view is taken off
  // it again unless the dock stands open (PathKept).
  void LetPathGoUntilOpened();
  // Why the CAM entries are greyed; empty when a job can be opened.
  QString WhyNoCamJob() const;
  // What the job says on the info line is the job's: it goes when the person leaves the
  // job (another workspace, a tab without a part, the dock closed), unless something
  // else has been said since.
  void SayCam(const QString& text, bool warning);
  void ForgetCamSaid();

  // The CAM job dock; null until the CAM menu builds it.
  QPointer<QDockWidget> camJobDock;
  // The dock's Open CAM Job action, null until the dock is built; the CAM entries are
  // greyed with its reason.
  QPointer<QAction> openCamJobAction;
  CamWorkspace* camWorkspace = nullptr;
  // The arrangement the CAM job was last opened in, and whether a switch away from it
  // hid the dock.
  QString camArrangement;
  bool camHiddenBySwitch = false;
  bool camOpenHere = false;  // the dock was left open by the person, not by an arrangement
  bool camHiddenByTab = false;  // a tab without a part came in front of the open job
  bool camJobOpened = false;    // the job has been opened in this run
  // The arrangement whose layout, given back at the start, left the dock open: the person
  // quit with the job open. Empty once it has opened again, once another arrangement is
  // put in place, or when the start's layout had the dock closed.
  QString camLeftOpenIn;
  bool camStartSeen = false;  // the first arrangement of this window has been put in place
  bool camBackAsLeft = false;  // the job is being opened again as the start's layout left it
  // The part the job was last opened on: the dock comes back with its arrangement only
  // over that part, never by itself over another tab.
  QString camPart;
  // The info line's sentence as the job last left it; empty once it has gone.
  QString camSaid;
  // The Profile Toolpath dialog; a test answers in its place (part, spec), false for
  // a cancelled dialog.
  std::function<bool(const QString&, QJsonObject&)> askToolpath;

 private:
  CamContext& window;
};
