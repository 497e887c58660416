#pragma once

// The window's project: the working set with its saved marks, the files engine runs
// produce kept in it as undoable items, the unsaved mark shown on the status bar, in
// the title and on the Save commands, and where the project's files are asked for and
// saved.

#include "projectfiles/FilesAsSaved.h"
#include "window/documents/RunTie.h"

#include <QSet>
#include "projectfiles/Project.h"
#include "project/RecordKindWords.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class ProjectContext;

// The act a run stands for, in a designer's words ("Build" for "cad build"); the verb
// itself stays in the project's record of who produced the file.
QString ProducedInWords(const QString& producedBy);

// The program a project file says wrote it, as a person knows it: the window writes its
// own file name, which nobody at the machine calls it.
QString WriterInWords(const QString& writtenBy);

// When a project file says it was written, on this machine's clock in the form the
// window gives its other moments ("2027-01-03 22:51"); the file keeps the UTC stamp. A
// text that is not a stamp is shown as written.
QString WrittenAtInWords(const QString& writtenAt);

// The kind of a project item as a person says it: a drawing sheet's record is the
// drawing, a milling record the CAM program; the project file keeps the record's kind.
QString KindInWords(const QString& kind);

class ProjectFamily : public QObject {
  Q_OBJECT

 public:
  explicit ProjectFamily(ProjectContext& window);
  ~ProjectFamily() override;

  // ---- tree: the project state and produced files (ProjectFamily.cpp) ----
  // Adds or replaces the produced file's item, makes it the shown and open item and
  // records the change as an undoable act.
  // `travelled` hears each undo (true) and redo (false) of a new item's act, for what
  // the window shows of it beside the list.
  void RememberProduced(const QString& name, const QString& kind, const QString& path, const QString& spec,
                        const QString& record, const QString& solid, const QString& producedBy,
                        const QString& engine, const QString& wrote, const QString& whyKept,
                        std::function<void(bool back)> travelled = {});
  // A project names only files inside its folder, so a file opened from elsewhere is
  // copied into the folder before it joins the list: the path to keep (the file itself
  // when it is inside already or there is no folder), with `said` telling the person of
  // the copy. Empty when the copy cannot be made, with `said` saying the file will not
  // come back with the project. `copied`, when given, is set when a copy was written.
  QString KeepInsideFolder(const QString& file, QString& said, bool* copied = nullptr) const;
  // ---- tabs: the study results open on tabs and the tabs closed (ProjectFamilyTabs.cpp) ----
  // A study result opened on a tab of its own is listed so that a save brings its tab back
  // with the project; reading a record is no edit, so it records no act and marks nothing.
  void KeepOpenedResult(const QString& name, const QString& kind, const QString& file);
  // Such an entry: a tab, not work a save keeps.
  static bool OpenedOnly(const ProjectItem& item);
  // A record tab the person closed in this project's folder is not put up again when the
  // project opens, until the person opens it again. Kept beside the window's layout, not
  // in the project file, for closing a tab is no edit either.
  void NoteTabClosed(const QString& file);
  void NoteTabOpened(const QString& file);
  bool TabClosed(const QString& file) const;
  // The document tabs as they stood when the person last left this project's folder (the
  // window closed, or another project opened): one line a tab in their order, each its
  // kind, name and file, which stood in front (0 for Home), and the workspace they were
  // left in. Kept beside the window's layout, as the closed tabs are, for the order of
  // tabs is no edit of the project.
  struct TabLeft {
    QString kind;
    QString name;
    QString path;
  };
  void NoteTabsLeft(const QList<TabLeft>& tabs, int front, const QString& workspace);
  QList<TabLeft> TabsLeft(int& front) const;
  // Empty for none kept.
  QString WorkspaceLeft() const;
  // Works out whether the project has changes no file holds, and shows it.
  void MarkChanged();
  void NoteProjectState();
  // Notes the project as it stands now as saved: called when a project is opened and
  // after each successful save.
  void NoteSavedPoint();
  // A part's files are written through at each of its edits, before any save: each of
  // paths is kept as the last open or save left it (or as not there), once, so that an
  // answer that the work is not kept can put it back.
  void KeepAsSaved(const QStringList& paths);
  // The same for the files of the part named part, the first of them its spec: the part
  // is named as changed for as long as its spec holds other than it held then.
  void KeepPartAsSaved(const QStringList& paths, const QString& part);
  // The parts kept so whose spec holds other than it held then, by name, sorted.
  QStringList PartsChanged() const;
  // A study's set-up is written beside its part as the person edits it, before any save:
  // each of paths is kept as above, and counts as a change of the project for as long as
  // it holds other than it held then.
  void KeepSetUpAsSaved(const QStringList& paths, const QString& subject = QString());
  // Whether a set-up file kept so holds other than it held then; and each such file with
  // the part it is a study of, for the way out to name.
  bool SetUpChanged(const QString& path) const;
  // Whether the choices kept with the project for a part's studies differ from the saved ones.
  bool StudyChoicesChanged(const QString& part) const;
  QHash<QString, QString> SetUpsChanged() const;
  // A solve writes its record, the files it names and its own set-up beside the part,
  // with no act: each of paths is kept as above, and the record (the first of them) is
  // named result while it holds other than it held then. A solve is no change the
  // project holds (its files hold it), so it marks nothing; Discard takes it back.
  void KeepResultAsSaved(const QStringList& paths, const QString& result);
  // The results kept so that Discard would take back, by their names, sorted.
  QStringList ResultsChanged() const;
  // The same, by the path of each result's record.
  QHash<QString, QString> ResultRecordsChanged() const;
  // The person saved these files themselves (an export of the part): they stay as written.
  void ForgetAsSaved(const QStringList& paths);
  // Discard: every file written through since the last open or save goes back as it
  // was, and one written first since then goes. Empty, or the sentence of the first file
  // that could not be put back.
  QString PutBackAsSaved();
  // The same for the part named part alone (its tab closed with its edits discarded),
  // and the acts on actsOn since then no longer count as the project's changes: its
  // files hold none of them any more.
  QString PutBackPartAsSaved(const QString& part, const QString& actsOn);
  // Whether the item of key is listed now otherwise than at the last open or save, or
  // only now.
  bool ItemChangedSinceSave(const QString& key) const;
  // The files of the item of key were written again with no act of their own (an Undo or
  // Redo built the part it travelled to): its entry witnesses them as they are now.
  void WitnessAgain(const QString& key);
  // The files a product is drawn from: the spec, and what its record names.
  QStringList DependenciesOf(const QString& kind, const QString& source, const QString& record) const;
  QList<RecordKindWords> RecordKindsThisWindowKnows() const;
  // The files the project's own file names: itself, and each item's file, spec, record
  // and solid; absolute once the project has a file, as stowed before.
  QStringList FilesTheProjectLists() const;
  // The part is being written: a hand revision is being committed, an export runs, or
  // a spec is being loaded and none is in hand yet.
  bool PartBeingWritten() const;

  // ---- runs that outlast their project ----
  // A long run (a video export, a render) ties itself to the project open as it begins;
  // at its answer the tie holds while that project is still the window's. A run whose
  // project was left goes on, and its line is said in Messages alone, under the name of
  // its project: the panels show the next project's work now.
  RunTie TieARun() const;
  bool StillTied(const RunTie& tie) const;
  void SayOfTheProjectLeft(const RunTie& tie, const QString& line, bool warning);
  // Counted as the window leaves a project for another's folder.
  quint64 projectsLeft = 0;

  Project workingSet;
  // The item each act that listed a part put in the list ("part:Name"), by the act's id.
  QHash<quint64, QString> partListings;
  bool unsaved = false;
  // The files KeepAsSaved keeps, as the last open or save left them.
  FilesAsSaved filesAsSaved;
  int savedMark = 0;  // the history's position at the last open or save
  QString shownItemKey;
  QString pendingAssembly;
  QString pendingSaveTarget;

  // ---- sessionfolders: the project's save path (ProjectFamilySessionFolders.cpp) ----
  // The folder a file dialog of the project starts in: the open project's, else the
  // folder for new projects, else the working folder.
  QString FileDialogFolder() const;
  // Where a project without a file is proposed to be saved.
  QString ProposedProjectPath() const;
  // Asks where to save the project; empty when the person cancels.
  QString AskSaveProjectPath();

 private:
  ProjectContext& window;
  // What was in force at the last open or save: the acts by identity and the working
  // set's kept members.
  QList<quint64> savedActs;
  Project savedSet;
  // The set-up files KeepSetUpAsSaved kept since the last open or save.
  QStringList setUpFiles;
  QHash<QString, QString> setUpSubjects;  // the part each of setUpFiles is a study of
  // Keeps paths as saved, the first of them under name in names; the names of those kept
  // whose files no longer hold what was kept, sorted, each once.
  void KeepNamedAsSaved(const QStringList& paths, const QString& name, QHash<QString, QString>& names);
  QStringList NamedChanged(const QHash<QString, QString>& names) const;
  QHash<QString, QString> resultNames;  // the result each record KeepResultAsSaved kept is
  QHash<QString, QString> partSpecs;  // the part's name by its spec, for KeepPartAsSaved
  QHash<QString, QStringList> partFiles;  // all the files KeepPartAsSaved kept, by the spec
  // Acts whose part's files were put back as saved: in force still, but held by no file.
  QSet<quint64> discardedActs;
  // The act that recorded what a build or an export wrote, and the act that listed what
  // it wrote, by their ids.
  QHash<quint64, quint64> wroteFor;
  // The acts in force that tell the project's state: what the engine wrote counts while
  // its listing does, since taking the listing back writes the files again as they were.
  QList<quint64> ActsInForce() const;
};
