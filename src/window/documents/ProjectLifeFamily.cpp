// Taking up a project: from a folder, from a project file, through the Open Project
// dialog or as a copy of the shipped sample; and leaving the last project behind
// when the new one lies in another folder.

#include "window/workbenches/RunsFamily.h"
#include "window/part/StepsFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/documents/ProjectLifeFamily.h"

#include "assist/AssistPage.h"
#include "common/KeptFile.h"
#include "common/LayoutStore.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "help/FirstRun.h"
#include "help/Kernel.h"
#include "common/Samples.h"
#include "project/History.h"
#include "projectfiles/Project.h"
#include "records/RecordsOnDisk.h"
#include "studies/RecordDock.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/assistant/AssistFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "commands/Feedback.h"
#include "window/part/LayersFamily.h"
#include "window/PartOnSession.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeContext.h"
#include "window/documents/SamplesFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/Workspaces.h"

#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSettings>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace {

const QColor kProjectLifeGrey(138, 143, 152);
const QColor kProjectLifeLightGrey(192, 192, 192);
const QString kOpeningProjectFile = QStringLiteral("Opening the project file");

// The kinds whose items come back as their records open, each on a tab of its own.
bool ProjectLifeOpensAsRecordTab(const QString& kind) {
  return kind == QLatin1String("caddrawsheet") || kind == QLatin1String("cadstress") ||
         kind == QLatin1String("cadthermal");
}

// One folder whatever form it was given in: relative or absolute, with or without
// "." and ".." steps.
QString ProjectLifeSameFolder(const QString& folder) {
  return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// The project a refused file would have been, by name and folder: the name its file
// gives it, the folder with the home folder written "~".
QString ProjectRefusedForPerson(const QString& file, Project::ReadFault fault) {
  const QFileInfo info(file);
  QString name = info.fileName();
  for (const char* suffix : {".keskproj.json", ".json"}) {
    if (name.endsWith(QLatin1String(suffix))) {
      name.chop(qsizetype(qstrlen(suffix)));
      break;
    }
  }
  QString folder = QDir::toNativeSeparators(info.absolutePath());
  const QString home = QDir::toNativeSeparators(QDir::homePath());
  if (home.size() > 1 && (folder == home || folder.startsWith(home + QDir::separator())))
    folder = QLatin1Char('~') + folder.mid(home.size());
  switch (fault) {
    case Project::ReadFault::Unreadable:
      return QStringLiteral("The project %1 in %2 could not be opened: its file cannot be read.").arg(name, folder);
    case Project::ReadFault::NotJson:
      return QStringLiteral("The project %1 in %2 could not be opened: its file is damaged or is not a project file.")
          .arg(name, folder);
    case Project::ReadFault::NotProject:
      return QStringLiteral("The project %1 in %2 could not be opened: its file holds something other than a Kesk "
                            "project.")
          .arg(name, folder);
    case Project::ReadFault::UnknownFormat:
      return QStringLiteral("The project %1 in %2 could not be opened: its file does not say which Kesk wrote it.")
          .arg(name, folder);
    case Project::ReadFault::NewerFormat:
      return QStringLiteral("The project %1 in %2 was saved by a newer Kesk; update Kesk to open it.").arg(name, folder);
    case Project::ReadFault::None:
      break;
  }
  return QStringLiteral("The project %1 in %2 could not be opened.").arg(name, folder);
}

// A window killed while it saved may have left the temporary of a project file or an
// autosave beside it: those from before this window started go as the folder is opened.
void ProjectLifeRemoveLeftovers(const QString& folder) {
  KeptFile::RemoveLeftovers(folder, {QStringLiteral(".keskproj.json"), QStringLiteral(".keskproj.autosave.json")},
                            KeptFile::ThisStart());
}

}  // namespace

void ProjectLifeFamily::LoadProject(const QString& folder) {
  const QStringList files = QDir(folder).entryList({QStringLiteral("*.keskproj.json")},
                                                   QDir::Files | QDir::CaseSensitive, QDir::Name);
  // A folder with one project file is that project: the file is read before anything of
  // the open project is let go, so a file that does not read leaves the window as it was.
  if (files.size() == 1) {
    QString reason;
    if (!OpenProjectFile(QDir(folder).filePath(files.first()), reason))
      window.SayRefused(kOpeningProjectFile, reason);
    return;
  }
  if (QString owed; window.docs().AnswersOwed(owed)) {
    window.SayRefused(kOpeningProjectFile, owed);
    return;
  }
  const QPointer<ProjectLifeFamily> self(this);
  const QScopedValueRollback<QString> leaving(leavingFor, folder);
  // A folder made for the load and taken away again when the load waited is not loaded.
  if (!KeepWorkFirst({}, [self, folder] {
        if (self && QFileInfo(folder).isDir()) self->LoadProject(folder);
      })) {
    leavingOnceWritten = false;
    return;
  }
  FirstRun::Note();
  window.ShowFirstRunPage(false);
  LeaveTheLastProject(folder);
  window.SetProjectRoot(folder);
  ProjectLifeRemoveLeftovers(folder);
  // The Assist page speaks of this folder from now on, with no work of the project left
  // before it.
  window.assistSide().assistLater.Read(window.ProjectRoot(), window.project().workingSet.assist);
  assistEditedSinceKept = false;
  Engine::SetProjectRoot(folder);
  window.project().NoteProjectState();

  if (files.size() > 1) {
    // The sentence opens with the folder's name, which stays as it is written.
    const QString said = QStringLiteral("%1 contains %2 project files: %3. Open one from the Content Browser.")
                             .arg(QDir(folder).dirName(), QString::number(files.size()), files.join(QStringLiteral(", ")));
    window.NameOnInfoLine(said, {QDir(folder).dirName()});
    window.SayRefused(kOpeningProjectFile, said);
  } else {
    // A folder the window made for a new project is no project until it is saved: the
    // next start would look for it and find it gone, taken away as this window closed.
    if (window.RemembersLast() && !window.FolderMadeForNewProject(folder))
      LayoutStore().setValue(QStringLiteral("Projects/last"), QFileInfo(folder).absoluteFilePath());
    const QString asked = window.project().pendingAssembly;
    window.project().pendingAssembly.clear();
    QString assembly;
    if (!asked.isEmpty() &&
        ProjectLifeSameFolder(QFileInfo(asked).absolutePath()) == ProjectLifeSameFolder(folder))
      assembly = asked;
    else
      assembly = TopAssemblyRecordIn(folder);
    if (!assembly.isEmpty()) {
      window.ReadProjectFolders([this, assembly] {
        QString why;
        reopening = true;
        const bool drawn = window.Viewport() && window.Viewport()->OpenPart(assembly, why);
        reopening = false;
        if (!drawn && !why.isEmpty())
          window.SayRefused(QStringLiteral("Opening %1").arg(QFileInfo(assembly).fileName()), why);
        window.SetWorkspace(QStringLiteral("Assemble"));
        QTimer::singleShot(frameAfterOpenMs, this, [this] {
          if (window.Viewport()) window.Viewport()->FrameAll();
        });
      });
      return;
    }
  }
  window.ReadProjectFolders(nullptr);
}

void ProjectLifeFamily::AppendProjectRow(const QString& property, const QString& value, const QString& tip,
                                         bool light) {
  QTreeWidget* tree = window.PropertiesTree();
  if (!tree) return;
  auto* row = new QTreeWidgetItem(tree, {property, value});
  row->setToolTip(0, tip);
  row->setToolTip(1, tip);
  row->setForeground(1, light ? kProjectLifeLightGrey : kProjectLifeGrey);
}

bool ProjectLifeFamily::OpenProjectFile(const QString& file, QString& reason) {
  // The project open now is shown as it stands, edits and all: reading its file again
  // would open a second tab for every part it has open already.
  if (!window.project().workingSet.path.isEmpty() &&
      ProjectLifeSameFolder(window.project().workingSet.path) == ProjectLifeSameFolder(file)) {
    // Open still with every tab of it closed, the project puts its tabs up again from the
    // working set as the window holds it, edits and all. When none of them comes up the
    // person who asked for it hears why instead of seeing nothing happen.
    QString shownWhy;
    if (window.docs().documents.isEmpty() && !window.project().workingSet.items.isEmpty()) {
      PutUpTheProjectTabs(shownWhy);
      if (!window.docs().documents.isEmpty()) {
        // The part it names open goes back on the part session, as on opening.
        kernelOpenedFor.clear();
        OpenShownPartOnKernelSoon();
      }
    }
    if (window.docs().documents.isEmpty() && !window.project().workingSet.items.isEmpty()) {
      const QList<StaleNote> notes = window.project().workingSet.CheckAgainstDisk();
      QString because = QStringLiteral("it names no item as the one that was open, so nothing was drawn");
      if (!notes.isEmpty())
        because = notes.first().sentence;
      else if (!shownWhy.isEmpty())
        because = shownWhy;
      const QString name = window.project().workingSet.name.isEmpty()
                               ? QFileInfo(file).fileName().section(QLatin1Char('.'), 0, 0)
                               : window.project().workingSet.name;
      reason = QStringLiteral("Nothing of %1 can be shown: %2").arg(name, because);
      return false;
    }
    // A part whose tab was closed comes back: opening its project is how a person gets
    // at it again, and the tabs left open say nothing of it.
    QString partWhy;
    if (!window.docs().documents.isEmpty() && PutUpPartsWithoutTab(partWhy)) {
      RememberLastProject(file);
      return true;
    }
    if (!partWhy.isEmpty()) window.SayRefused(QStringLiteral("Opening the project's parts"), partWhy);
    BringTheOpenProjectForward();
    RememberLastProject(file);
    return true;
  }
  Project read;
  Project::ReadFault fault = Project::ReadFault::None;
  if (!read.Read(file, reason, &fault)) {
    // The first line is what the info line says: which project, where, and why in a
    // person's words; the file's own account follows for the Messages window.
    reason = ProjectRefusedForPerson(file, fault) + QLatin1Char('\n') + reason;
    return false;
  }
  // A tab that still waits for an answer cannot close: the project would open beside it
  // with none of its own tabs begun. The window stays as it is until the answer has come.
  if (window.docs().AnswersOwed(reason)) return false;
  const QPointer<ProjectLifeFamily> self(this);
  const QScopedValueRollback<QString> leaving(leavingFor, QFileInfo(file).absolutePath());
  if (!KeepWorkFirst({}, [self, file] {
        QString why;
        if (self && !self->OpenProjectFile(file, why)) self->window.SayRefused(kOpeningProjectFile, why);
      })) {
    // Saved as asked, the project opens once the parts being written are in their files.
    if (std::exchange(leavingOnceWritten, false)) return true;
    reason = QStringLiteral("Unsaved changes. Save or discard them before opening a project.");
    return false;
  }
  FirstRun::Note();
  window.ShowFirstRunPage(false);
  LeaveTheLastProject(read.Directory(), ProjectNameOfFile(file));
  window.project().workingSet = read;
  window.SetProjectRoot(read.Directory());
  ProjectLifeRemoveLeftovers(read.Directory());
  // A page not made yet is read when it is.
  window.assistSide().assistLater.Read(window.ProjectRoot(), window.project().workingSet.assist);
  assistEditedSinceKept = false;
  Engine::SetProjectRoot(window.ProjectRoot());

  const QString fileName = QFileInfo(file).fileName();
  window.TheHistory()->Forget();
  window.ForgetUserSteps();
  window.TheHistory()->DidPermanently(
      QStringLiteral("Open %1").arg(fileName),
      QStringLiteral("read %1: %2 items, %3 placements, written %4 by %5")
          .arg(fileName, QString::number(window.project().workingSet.items.size()),
               QString::number(window.project().workingSet.placements.size()),
               window.project().workingSet.writtenAt, window.project().workingSet.writtenBy),
      QStringLiteral("reading a file changes nothing, so there is nothing to take back"));
  // The project as read is the saved one from here on: a part its items put on the part
  // session now (a sketch-only part, which has no mesh to show) is judged against it,
  // not against the project before, which would mark it with edits its file holds.
  window.project().NoteSavedPoint();
  const QList<StaleNote> notes = window.project().workingSet.CheckAgainstDisk();
  for (const ProjectItem& item : std::as_const(window.project().workingSet.items))
    Kernel::NoteAnswer(item.engine, window.project().workingSet.Resolve(item.record), item.producedBy);

  QString why;
  PutUpTheProjectTabs(why);

  int restored = 0;
  QStringList lost;
  for (const PlacedPart& placed : window.project().workingSet.PlacementsFor(window.project().shownItemKey)) {
    const int index = window.Viewport() ? window.Viewport()->IndexOfPart(placed.part) : -1;
    if (index < 0) {
      lost << QStringLiteral("%1 is not a part of what is on screen").arg(placed.part);
      continue;
    }
    window.Viewport()->SetPlacement(index, placed.atMm);
    if (Length(placed.rotateDeg) > 0) window.Viewport()->SetTurn(index, placed.rotateDeg);
    ++restored;
  }

  window.layers().TookArrangementFromProject();
  window.project().NoteSavedPoint();
  // The rows of a shown item stay, and the project's follow them.
  window.ShowProjectInPanels(notes, !window.project().shownItemKey.isEmpty());
  if (!why.isEmpty()) AppendProjectRow(QStringLiteral("Not shown"), QStringLiteral("-"), why, false);
  if (restored > 0) {
    const QString plural = restored == 1 ? QString() : QStringLiteral("s");
    AppendProjectRow(
        QStringLiteral("Positions restored"),
        QStringLiteral("%1 part%2").arg(QString::number(restored), plural),
        QStringLiteral("%1 part%2 restored to their saved position").arg(QString::number(restored), plural),
        true);
  }
  for (const QString& message : std::as_const(lost))
    AppendProjectRow(QStringLiteral("Position lost"), message.section(QLatin1Char(' '), 0, 0), message,
                     false);

  window.ReadProjectFolders(nullptr);
  RememberLastProject(file);
  NoteWatched();
  OpenShownPartOnKernelSoon();
  window.NoteProjectLoaded();
  OfferUnlistedParts();
  return true;
}

void ProjectLifeFamily::PutUpTheProjectTabs(QString& why) {
  window.project().shownItemKey.clear();
  const QScopedValueRollback<bool> back(reopeningProject, true);
  // Over Home at a start the dock the kept layout opened is held aside, and open as left.
  RecordDock* results = window.ResultsDock();
  const bool resultsLeftOpen = results && (!results->isHidden() || window.HeldAsideByHome(results));
  const Project& set = window.project().workingSet;
  // A record read on a page over a part's tab was seen in that tab: the part is what
  // comes back in front, as it was left, and the record is no part to open a tab for.
  QString openKey = set.open;
  if (const ProjectItem* named = set.Find(openKey); named && ProjectLifeReadOnAPage(named->kind))
    for (const ProjectItem& item : set.items)
      if (item.kind == QLatin1String("part")) {
        openKey = item.key();
        break;
      }
  noPartLeftInFront = false;
  leftInFront = 0;
  // The tabs come back in the order they stood: those before the open item's first, then
  // its own, then the rest.
  int frontLeft = -1;
  bool homeLeft = false;
  const QList<ProjectItem> ordered = ItemsAsTheTabsStood(frontLeft, &homeLeft);
  int frontKept = -1;
  const bool kept = !window.project().TabsLeft(frontKept).isEmpty();
  // With no order kept, the other items come first in the project's order and the open
  // one's tab last, in front.
  qsizetype at = ordered.size();
  for (qsizetype i = 0; kept && i < ordered.size() && at == ordered.size(); ++i)
    if (ordered[i].key() == openKey) at = i;
  const ProjectItem* open = set.Find(openKey);
  const QString openFound = open ? open->key() : QString();
  OpenPartItemsIn(ordered.mid(0, at), openFound);
  open = set.Find(openKey);
  // A record tab the person closed is not the one put in front either.
  const bool closed =
      open && ProjectLifeOpensAsRecordTab(open->kind) && window.project().TabClosed(set.Resolve(open->path));
  if (open && !closed) {
    const ProjectItem shown = *open;
    // The part's tab stayed open as the project was left (its closing answered Cancel):
    // that tab is the part, edits and all, and a second would show its files beside it.
    if (const int kept = TabOfPartItem(shown); kept > 0) {
      if (kept == window.docs().CurrentDocument() || window.docs().SwitchToDocument(kept, why))
        window.project().shownItemKey = shown.key();
    } else if (ShowItem(shown, why)) {
      window.project().shownItemKey = shown.key();
    }
  } else if (!open && !window.project().workingSet.items.isEmpty()) {
    why = QStringLiteral("this project names no item as the one that was open, so nothing was drawn");
  }
  if (at < ordered.size()) OpenPartItemsIn(ordered.mid(at + 1), openFound);
  if (frontLeft >= 0 || homeLeft) BringTheTabLeftInFrontForward(frontLeft < 0 ? nullptr : &ordered[frontLeft]);
  // A record tab begun before the part puts its result down as the part's tab begins, and
  // the Results dock with it: the dock the kept layout opened is the person's, left open
  // over the tab in front, and stays so while the front tab's own result comes back.
  if (results && resultsLeftOpen && results->isHidden() && window.docs().DocumentInFront()) results->show();
  // The project comes back in the workspace it was left in,
  // entered as a person enters it, over the tab left in front: the window otherwise stays
  // in whichever workspace it stood in since, a sample's study workspace say.
  if (const QString left = window.project().WorkspaceLeft(); !left.isEmpty() && left != window.CurrentWorkspace())
    window.SetWorkspace(left);
}

void ProjectLifeFamily::BringTheTabLeftInFrontForward(const ProjectItem* left) {
  DocumentsFamily& docs = window.docs();
  const QString file = !left || left->path.isEmpty() ? QString() : window.project().workingSet.Resolve(left->path);
  int tab = left ? -1 : 0;
  for (int i = 0; left && i < docs.documents.size() && tab < 0; ++i) {
    const OpenDocument& document = docs.documents.at(i);
    const bool sameFile = !file.isEmpty() && !document.path.isEmpty() &&
                          ProjectLifeSameFolder(document.path) == ProjectLifeSameFolder(file);
    const bool samePart = left->kind == QLatin1String("part") && document.name == left->name &&
                          (document.kind == QLatin1String("part") || document.kind == QLatin1String("part on the kernel"));
    if (sameFile || samePart) tab = i + 1;
  }
  if (tab < 0) return;
  QString why;
  if (tab != docs.CurrentDocument() && !docs.SwitchToDocument(tab, why)) {
    window.SayRefused(QStringLiteral("Showing the tab left in front"), why);
    return;
  }
  const OpenDocument* front = docs.DocumentInFront();
  leftInFront = front ? front->id : 0;
  noPartLeftInFront =
      !front || (front->kind != QLatin1String("part") && front->kind != QLatin1String("part on the kernel"));
}

void ProjectLifeFamily::NoteTabsAsLeft() {
  if (!window.RemembersLast() || window.ProjectRoot().isEmpty()) return;
  const DocumentsFamily& docs = window.docs();
  QList<ProjectFamily::TabLeft> tabs;
  for (const OpenDocument& document : docs.documents) tabs << ProjectFamily::TabLeft{document.kind, document.name, document.path};
  // Home is where a person goes between projects, not where their work stands: a project
  // left over Home opens again on the tab they left for it, or, with none, on the item it
  // names as open, as every project opens; brought back with Home in front it showed none.
  int front = std::max(0, docs.CurrentDocument());
  if (front == 0) front = docs.leftForHome > 0 ? docs.TabOfDocument(docs.leftForHome) : -1;
  window.project().NoteTabsLeft(tabs, front > 0 ? front : -1, window.CurrentWorkspace());
}

void ProjectLifeFamily::BringTheOpenProjectForward() {
  window.ShowFirstRunPage(false);
  DocumentsFamily& docs = window.docs();
  if (docs.documents.isEmpty()) return;
  // The tab in front; over Home, the tab the person left for it, where they were at
  // work; else the tab of the item the project shows, else its first tab.
  int tab = docs.CurrentDocument();
  if (tab <= 0 && docs.leftForHome > 0) tab = docs.TabOfDocument(docs.leftForHome);
  const ProjectItem* shown =
      tab > 0 ? nullptr : window.project().workingSet.Find(window.project().shownItemKey);
  if (shown) {
    const QString file = window.project().workingSet.Resolve(shown->path);
    for (int i = 0; i < docs.documents.size(); ++i)
      if (docs.documents[i].name == shown->name ||
          (!file.isEmpty() && ProjectLifeSameFolder(docs.documents[i].path) == ProjectLifeSameFolder(file))) {
        tab = i + 1;
        break;
      }
  }
  if (tab <= 0) tab = 1;
  QString why;
  if (!docs.SwitchToDocument(tab, why)) window.SayRefused(QStringLiteral("Showing the project"), why);
}

void ProjectLifeFamily::RememberLastProject(const QString& file) {
  // A window that start-up did not make its main window touches neither the layout
  // settings nor the recent list.
  if (file.isEmpty() || !window.RemembersLast()) return;
  LayoutStore().setValue(QStringLiteral("Projects/last"), QFileInfo(file).absoluteFilePath());
  Preferences::The()->NoteRecent(file);
}

void ProjectLifeFamily::LeaveTheLastProject(const QString& newFolder, const QString& newName) {
  // The question the leaving began with answered for the parts it named.
  const TabsOnLeaving answered = std::exchange(tabsOnLeaving, TabsOnLeaving::Ask);
  if (window.ProjectRoot().isEmpty() ||
      ProjectLifeSameFolder(window.ProjectRoot()) == ProjectLifeSameFolder(newFolder))
    return;
  const QString left = window.ProjectRoot();
  // The runs begun in it answer from now on as runs of a project left.
  ++window.project().projectsLeft;
  NoteTabsAsLeft();
  // Before its result goes: the Results dock open over it is how the person left it.
  if (Workspaces* workspaces = window.TheWorkspaces()) workspaces->KeepAsLeft();
  // The work of the project left was saved or let go on the way here: its autosave is
  // nobody's recovery any more. One a lost window left stays for the next start.
  ForgetOwnAutosave();
  window.project().workingSet = Project();
  window.TheHistory()->Forget();
  window.ForgetUserSteps();
  window.project().NoteSavedPoint();
  window.project().savedMark = 0;

  // The old project's result goes, its tab or its field first; then the record sheets
  // that showed it (the study results each workspace brings back go with it).
  QString resultWhy;
  PutTheResultDown(resultWhy);
  const auto letTheResultGo = [this] {
    window.study().ForgetTheResult(QStringLiteral("No result open: another project was opened"));
    // Nor does a result kept to its study's workspace come back over the next project's part.
    window.study().ForgetKeptStudies();
    if (window.Viewport()) window.Viewport()->HideField();
    if (window.ResultDock()) window.ResultDock()->hide();
    if (window.ResultsDock()) window.ResultsDock()->hide();
  };
  letTheResultGo();

  // Every document tab goes, newest first; an unsaved part asks its own question, and a
  // tab that stays is left as it is. A Save answers at once and closes its tab once the
  // part is written, so the tabs are counted down rather than until none is left.
  const QScopedValueRollback<bool> unasked(window.docs().saveUnasked, answered == TabsOnLeaving::Save);
  QStringList closed;
  for (int tab = int(window.docs().documents.size()); tab >= 1; --tab) {
    QString why;
    const OpenDocument& record = window.docs().documents.at(tab - 1);
    // Named as its tab reads, which tells two tabs of one part apart and a record's tab
    // by its study rather than by its file.
    const QString named = record.TabName();
    const int id = record.id;
    window.docs().CloseDocument(tab, why, answered == TabsOnLeaving::Discard);
    if (!window.docs().DocumentById(id)) closed.prepend(named);
  }
  // The tabs go with their project, and the person is told which: they were not closed
  // by hand, and a tab that was in front is nowhere to be found otherwise.
  // The info line moves on as the next project loads: the sentence stays in Messages.
  if (!closed.isEmpty()) {
    // The tabs are named and the project left is not: a part is most often named as its
    // project, and the sentence then said the one name twice. The project opened is
    // named as the title names it: its folder's name is seldom the one the person
    // saved it under.
    QString tabs = closed.constLast();
    if (closed.size() > 1)
      tabs = closed.mid(0, closed.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + tabs;
    const QString said = QStringLiteral("Closed the %1 %2 to open %3.")
                             .arg(closed.size() == 1 ? QStringLiteral("tab") : QStringLiteral("tabs"), tabs,
                                  newName.isEmpty() ? QDir(newFolder).dirName() : newName);
    Feedback::For(&window.Host())->Note(Feedback::Info, said, said);
  }
  // An untitled project let go leaves no empty folder behind to wait for the window to
  // quit; while one of its tabs stays, the folder is still that tab's.
  if (window.docs().documents.isEmpty()) window.RemoveFolderMadeForNewProject(left);
  // Each tab closed brought the one behind it forward with its own result: the last of
  // them would stand over the next project, and be kept to its workspace there.
  if (window.docs().documents.isEmpty()) letTheResultGo();
  window.samples().LeaveTheLastSample(newFolder);
  // The study panels forget the left project's parts: opened again, its studies are read
  // from beside its parts as they were saved, and their results drawn again.
  if (StudyPanel* panel = window.study().studyPanel.Made()) panel->ForgetTheParts();
  if (ThermalPanel* panel = window.study().thermalPanel.Made()) panel->ForgetTheParts();
  // Nor is the project left's media, or the answer of a run begun there, read as the
  // next project's: the docks outlive the project.
  window.ForgetTheProjectInDocks();
  window.NoteToolRow();
  window.project().NoteProjectState();
  window.NoteToolRow();
}

void ProjectLifeFamily::OpenProjectDialog() {
  const QString start =
      window.ProjectRoot().isEmpty() ? Preferences::The()->ProjectFolder() : window.ProjectRoot();
  const QString chosen =
      QFileDialog::getExistingDirectory(&window.Host(), QStringLiteral("Open Project"), start);
  if (!chosen.isEmpty()) LoadProject(chosen);
}

void ProjectLifeFamily::TakeSampleDialog() {
  const QString chosen = QFileDialog::getExistingDirectory(
      &window.Host(), QStringLiteral("Copy the Sample Into"), QDir::homePath());
  if (chosen.isEmpty()) return;
  QString copiedTo;
  QString why;
  if (!CopyFirstRunSample(chosen, copiedTo, why)) {
    window.SayRefused(QStringLiteral("Copying the sample"), why);
    return;
  }
  window.TheHistory()->DidPermanently(
      QStringLiteral("Copy the sample into %1").arg(QDir(copiedTo).dirName()),
      QStringLiteral("the gantry sample was copied from %1 to %2")
          .arg(QDir::cleanPath(FirstRunSampleDir()), copiedTo),
      QStringLiteral("copying files changes nothing in this window, so there is nothing to take back"));
  LoadProject(copiedTo);
}

ProjectLifeFamily::ProjectLifeFamily(ProjectLifeContext& window) : window(window) {}

ProjectLifeFamily::~ProjectLifeFamily() = default;
