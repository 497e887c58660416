#pragma once

// The life of a project in the window: taking one up from a folder, a project file, a
// path given at start-up or the shipped sample; showing its items; saving it, waiting
// while the part in hand is being written; and the one question about unsaved work
// before the window drops it for another project or closes.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class AssistPage;
class ProjectLifeContext;
class QTimer;
struct OpenDocument;
struct PartOnSession;
struct ProjectItem;

// A record kind that a run wrote beside a part and that is read on a page over the
// part's tab, with no tab of its own (a sensitivity study, a surface).
bool ProjectLifeReadOnAPage(const QString& kind);

// A study's set-up edits since the save as the question names them: each thing set up
// once, with the place and the figure it has now ("Force on Face 5" then "Force 449.6
// lbf" is "Force 449.6 lbf on Face 5"), in the order each was first edited.
QStringList ProjectLifeSetUpEditsSaid(const QStringList& titles);

class ProjectLifeFamily : public QObject {
  Q_OBJECT

 public:
  explicit ProjectLifeFamily(ProjectLifeContext& window);
  ~ProjectLifeFamily() override;

  // ---- Taking up a project (ProjectLifeFamily.cpp) ----
  // A folder with one project file opens that file; otherwise the folder is the project.
  void LoadProject(const QString& path);
  bool OpenProjectFile(const QString& path, QString& reason);
  void OpenProjectDialog();
  void TakeSampleDialog();
  // Drops the last project's state when newFolder is another folder. newName is the
  // name the project taken up goes by, as the title names it; empty, the folder's own.
  void LeaveTheLastProject(const QString& newFolder, const QString& newName = QString());
  // The project already open, opened again: its tabs as they are, the shown item's in
  // front.
  void BringTheOpenProjectForward();
  // The tabs of the working set's items, the open item's in front and shown; why holds
  // the reason when that item could not be shown.
  void PutUpTheProjectTabs(QString& why);
  // The document tabs as they stand now noted for the open project's folder, so that the
  // project opens again with its tabs in this order and this one in front; only by the
  // window start-up made, as the last project is.
  void NoteTabsAsLeft();
  // The tab of the item whose tab stood in front when the project was left brought to
  // the front, Home for none.
  void BringTheTabLeftInFrontForward(const ProjectItem* left);
  // "Projects/last" when the window may remember it, and first in the recent list.
  void RememberLastProject(const QString& file);
  // Appends a row to the Properties: grey or light grey value, the tip on both columns.
  void AppendProjectRow(const QString& property, const QString& value, const QString& tip, bool light);

  // ---- Parts in the folder that the project does not list (ProjectLifeFamilyUnlisted.cpp) ----
  // The names of the parts whose STEP and spec stand side by side in the project's
  // folder while no item of the project names them, sorted; what a window lost between
  // writing a part and saving the project leaves.
  QStringList UnlistedParts() const;
  // Offers them in a box over the window, when there are any; opening a project does.
  void OfferUnlistedParts();
  // Lists those of the parts that are still unlisted, as their export would have, and
  // leaves the shown item as it was; the number added.
  int AddUnlistedParts(const QStringList& parts);

  // ---- Showing items and opening parts (ProjectLifeFamilyItems.cpp) ----
  bool ShowItem(const ProjectItem& item, QString& reason);
  bool OpenPart(const QString& path, QString& reason);
  void OpenPartDialog();
  // Part items of the project and what the assistant and the part session are told
  // of them.
  bool ShowPartItem(const ProjectItem& item, QString& reason);
  // Puts up a tab for each part of the open project that has none, the part the project
  // names as open in front and on its part session; false when every part has a tab or
  // none could be shown (why then says the first refusal).
  bool PutUpPartsWithoutTab(QString& why);
  // A document tab for every other part or scan item whose file is on disk.
  void OpenPartItemsOf(const QString& shownKey);
  // The same for the items given, in their order.
  void OpenPartItemsIn(const QList<ProjectItem>& items, const QString& shownKey);
  // The project's items in the order their tabs stood when the project was last left,
  // those that had no tab then after them in the project's order; with the record tabs
  // left open on a study's result or a drawing in the project's folder that the project
  // does not list, which come back with it. front: the place in that order of the item
  // whose tab stood in front, -1 for none; homeInFront, when given, tells Home stood there.
  QList<ProjectItem> ItemsAsTheTabsStood(int& front, bool* homeInFront = nullptr) const;
  // The document put in front as it was left (its id, 0 for Home) when it holds no part:
  // the part named open goes on its session when its own tab comes forward, and does not
  // take the front from it.
  bool noPartLeftInFront = false;
  int leftInFront = 0;
  // Notes the item's solid as what is open when it is on disk, else nothing.
  void NoteItemSolidOpen(const ProjectItem& item);
  // The tab of the part a milling job mills in front, begun when none is open.
  bool BringTheMilledPartForward(const QString& job, QString& reason);
  void NoteWatched();
  void OpenShownPartOnKernel();
  void OpenShownPartOnKernelSoon();
  // The tab in front is what the project has open: a part item's tab, brought forward,
  // is the one the project names as open, and a part shown from its files goes on the
  // part session, so that every part of the project can be worked on, not only the one
  // it was saved with in front.
  void TakeUpTabInFront();
  void OpenTabInFrontOnKernel(int id);
  // The part item a part's tab shows, or null: a tab of the item's own file, or its part
  // on the kernel opened in the item's folder.
  const ProjectItem* PartItemOf(const OpenDocument& document) const;
  // The tab (1 on) that shows the part item already, -1 for none: a tab a project left
  // kept (its closing answered Cancel) is the part's when the project comes back.
  int TabOfPartItem(const ProjectItem& item) const;

  // ---- An empty part saved with its sketches (ProjectLifeFamilyEmptyPart.cpp) ----
  // Every part of the window that has no solid yet and has sketches saved in it gets its
  // spec file, "<name>.cadspec.json", and its item in the project, drawn from those
  // sketches, so that the project reopens it as it was; a part that cannot be written is
  // said, and left out of the project.
  void ListEmptyPartsWithSketches();
  void ListEmptyPart(PartOnSession& part);
  // A part with a solid that has sketches saved with it lists them among the files its
  // item is drawn from, so that it reopens with them under it.
  void ListSketchesOfBuiltPart(const PartOnSession& part, bool inFront);

  // ---- Saving and unsaved work (ProjectLifeFamilySave.cpp) ----
  bool SaveProject(QString& reason);
  bool SaveProjectAs(const QString& file, QString& reason);
  void SaveProjectAt(const QString& target, std::function<void(bool whole)> whenSaved = {});
  void SaveProjectDialog();
  void SaveProjectAsDialog(std::function<void(bool whole)> whenSaved = {});
  // File > Save after the spec editor: the part in front, the sketch on screen and its
  // finished sketch first, each as a sketch, and the project; then told whether it was whole.
  void SaveFrontPart(std::function<void(bool whole)> whenSaved);
  // File > Save goes on to each part behind the tab in front whose edits no file holds,
  // each brought forward and saved as the front is, and comes back to the tab it began
  // on (the document back, 0 for Home); a part tried once is not tried again. done hears
  // whether every part was kept whole, once all are written.
  void SaveTabsBehind(int back, QList<int> tried, std::function<void(bool whole)> done = {});
  // The item the project named open when Save began bringing the parts behind forward.
  QString openSaveBeganOn;
  // The project names key as open again once a Save that brought other tabs forward is
  // done, and its file says so when it holds all else as the window does.
  void NameOpenInTheFile(const QString& key);
  void ForgetOwnAutosave();
  // True when the working set may be dropped: saved, discarded, or nothing unsaved.
  // leaveOnceWritten is the leaving itself (another project opened): when a Save must
  // first wait for parts being written, the question answers false, leavingOnceWritten
  // is set (for the caller to take), and leaveOnceWritten runs once every part is in a
  // file and listed.
  bool KeepWorkFirst(std::function<void(bool whole)> onceSaved = {},
                     std::function<void()> leaveOnceWritten = {});
  bool leavingOnceWritten = false;
  // The folder of the project being opened while KeepWorkFirst asks for it: the question
  // then says which of this project's tabs the opening closes.
  QString leavingFor;
  // The item the project named open when the way out first brought a tab behind forward
  // to be saved.
  QString openTheWayOutBeganOn;
  // Set while the way out goes on after a Save that was whole.
  bool wayOutGoesOn = false;
  // Set once the way out has kept the tabs and the docks as the person left them, before
  // it brought a tab behind forward to be saved: what stands at the close is not that.
  bool keptAsTheWayOutBegan = false;
  // Keeps the docks' layout as it stands now (the window's workspaces).
  std::function<void()> keepLayoutAsLeft;
  // The leaving that waits for that Save; one who asked it may put what it asked in its
  // place (a sample opened, not only its folder).
  std::function<void()> leaveWaiting;
  // The leaving that waited for its Save goes ahead as answered, unasked.
  bool leaveAsAnswered = false;
  // Writes the part in front and every part behind it whose edits no file holds, each as
  // an item of this project, and the project file after each; then the leaving waiting.
  void WriteThePartsThenLeave();
  // The Save answer of that question: the spec editor, the part in hand and the project
  // written; true when all is written now, false when it failed or waits for the part.
  bool SaveWorkBeforeLeaving(std::function<void(bool whole)> onceSaved);
  // What the question's answer does to the unsaved parts' tabs when the project is left
  // for another: each asks on its own only when the question named none of them.
  enum class TabsOnLeaving { Ask, Save, Discard };
  TabsOnLeaving tabsOnLeaving = TabsOnLeaving::Ask;
  // The items the project holds as the question counts them: those listed, and the part
  // open in its folder when no item is that part yet.
  qsizetype ItemsHeld();
  // Their kinds ("part", "study", ...), one for each.
  QStringList ItemKindsHeld();
  // What the project lists, in the words the Unsaved Work question names it with: "1
  // part, 1 drawing, 1 CAM program and 1 scan".
  QString ListedSaid() const;
  // Why a project with nothing listed is not saved: emptyProject, or, while the empty
  // part open in it is all it holds, that this part has nothing to write yet.
  QString NothingToSaveYet(const QString& emptyProject);
  // The names of the parts New Part began in the project's folder, in front or parked,
  // that no file holds yet.
  QStringList NewPartsUnwritten() const;
  // The last count found the empty part open in the project's folder, which nothing lists
  // and a save does not write until it holds a sketch or a body.
  bool emptyHandUnlisted = false;
  // What was done to the part named part since the last save, in the words of its steps
  // in Edit > Undo, a few in full ("Extrude1 height 35 mm and 2 more"); empty when no
  // step of its own says it (an Undo past the save).
  QString PartEditsSinceSaveSaid(const QString& part) const;
  // The part in hand is on its way to a file, or its spec is not in hand yet: a project
  // saved now would point at an older part, so saves wait for it.
  bool PartOnItsWay() const;
  // The save wait's tick.
  void SaveWaitTick();
  // SaveProjectAs; with evenWhileWriting the part's last file on disk is taken as it
  // stands (the save at the end of a wait that ran out).
  bool SaveProjectTo(const QString& file, bool evenWhileWriting, QString& reason);
  // The first save of a project whose folder still has the name the window gave it
  // ("Untitled", "Untitled 2"): the folder takes the name the person gives the project,
  // or the first free "name 2", "name 3" beside it, and the file to write is the same
  // file in the renamed folder, whether the file was chosen in that folder or beside it.
  // A file chosen beside a folder that cannot be renamed is written in the folder; any
  // other folder keeps its name and the file is written where it was chosen.
  QString NameTheFolderAtFirstSave(const QString& file);
  // The save into a folder other than the project's: the project's files copied there
  // with it, the items naming the copies, and the window on the project where it now is.
  bool SaveProjectElsewhere(const QString& file, QString& reason);
  // Moves the project folder from to the new place to (absent, or an empty folder) and,
  // with leaveCopy, leaves at from a copy of all it held: false, with both as they were,
  // when it cannot.
  bool TakeFolderAlong(const QString& from, const QString& to, bool leaveCopy);
  // Takes back TakeFolderAlong after a project write that failed.
  bool PutFolderBack(const QString& from, const QString& to, bool copyLeft);
  // Says on the info line which file the save wrote and in which folder.
  void SaySaved(const QString& file);
  // Once a project file lists a part open in a tab, taking back the act that listed it
  // would change nothing the part shows, only drop it from the next save: that act is
  // kept for good, and Undo goes on to what was done to the part.
  void KeepListingsOfOpenParts();

  // ---- What start-up opens (ProjectLifeFamilyStart.cpp): the first-run page while no
  // project has been opened here; a path given on the command line or remembered (a
  // folder, an assembly record of its folder, or a project file); the project open last.
  void ShowFirstRunWhenDue();
  bool OpenPath(const QString& path, QString& reason);
  QString LastProjectFile() const;
  void ReopenLastProject();

  // ---- The shown result put down (ProjectLifeFamilyResult.cpp): the tool row's "no
  // result" service and the result panel's Close, both putting it down, and the assist
  // page's edits counted as the project's.
  // Closes the study result in front; false with "No result shown." when none is.
  // asked: the person put it down, and a tab of it stays closed when the project opens again.
  bool PutTheResultDown(QString& reason, bool asked = false);
  void WireProjectLife();

  // ---- The one Assist page, made on the first reach; Describe a Part
  // (ProjectLifeFamilyAssist.cpp).
  AssistPage* TheAssistPage() const;
  void EnsureAssistPage();
  void DescribeAPart();

  // Set while an item is being shown, and while start-up reopens an assembly: the part
  // opened then begins no tab of its own.
  bool showingItem = false;
  // The person gave the Assistant something (a question, a conversation, sources chosen)
  // since the project was opened or last written; what was read back from the project
  // file is none of it.
  bool assistEditedSinceKept = false;
  bool reopening = false;
  QTimer* saveWaitTimer = nullptr;
  qint64 saveWaitStartedMs = 0;
  // Who waits for the save that waits for the part: told once it is written.
  std::function<void(bool whole)> saveWaitWhenSaved;
  // The longest a save waits for the part, and the delay before an opened assembly is
  // framed; tests shorten them.
  qint64 saveWaitLimitMs = 120000;
  int frameAfterOpenMs = 300;
  bool openingProjectItems = false;
  // Set while an opened project brings its items back: what comes back does not choose the
  // workspace, which stays the one the window was left in.
  bool reopeningProject = false;
  // The cleaned project file whose part was opened on the part session: once each.
  QString kernelOpenedFor;
  // The spec file File > Save wrote from the editor before the project, which the
  // project's saved line names with it.
  QString editorSavedFirst;

 private:
  // The titles PartEditsSinceSaveSaid says, each once.
  QStringList PartStepsSinceSave(const QString& part) const;
  ProjectLifeContext& window;
};
