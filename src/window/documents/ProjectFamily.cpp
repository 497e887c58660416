// The window's project state: files that engine runs produce join the working set as
// undoable acts, the unsaved mark is worked out from what is in force, and the state
// is shown on the status bar, in the title and on the Save commands.

#include "window/documents/ProjectFamily.h"

#include "window/assistant/MacrosFamily.h"
#include "window/PartOnSession.h"
#include "window/documents/RecordKinds.h"
#include "window/documents/ProjectContext.h"

#include "commands/Feedback.h"
#include "common/Explain.h"
#include "engine/EngineSession.h"
#include "help/Kernel.h"
#include "project/History.h"
#include "records/RecordsOnDisk.h"

#include <QAction>
#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// A file written again with the same bytes is the file the save witnessed: a hashed
// witness is compared by what it read, not by when the file was written.
Witness ProjectSavedWitness(const Witness& now, const Witness& saved) {
  return !now.sha256.isEmpty() && now.sha256 == saved.sha256 && now.bytes == saved.bytes ? saved : now;
}

bool ProjectSameListing(const ProjectItem& now, const ProjectItem& saved) {
  ProjectItem read = now;
  read.witness = ProjectSavedWitness(now.witness, saved.witness);
  for (qsizetype i = 0; i < read.uses.size() && i < saved.uses.size(); ++i)
    read.uses[i].witness = ProjectSavedWitness(now.uses.at(i).witness, saved.uses.at(i).witness);
  return read == saved;
}

// A study result open on a tab is listed for its tab alone: its coming or going is no
// change of the project's work.
QList<ProjectItem> ProjectWorkListed(const QList<ProjectItem>& items) {
  QList<ProjectItem> work;
  for (const ProjectItem& item : items)
    if (!ProjectFamily::OpenedOnly(item)) work << item;
  return work;
}

bool ProjectSameListings(const QList<ProjectItem>& listedNow, const QList<ProjectItem>& listedSaved) {
  const QList<ProjectItem> now = ProjectWorkListed(listedNow);
  const QList<ProjectItem> saved = ProjectWorkListed(listedSaved);
  if (now.size() != saved.size()) return false;
  for (qsizetype i = 0; i < now.size(); ++i)
    if (!ProjectSameListing(now.at(i), saved.at(i))) return false;
  return true;
}

const QColor kStateGrey(138, 143, 152);
const QColor kStateLightGrey(192, 192, 192);

QAction* SaveCommandIn(const QList<QAction*>& actions, const QString& id) {
  for (QAction* action : actions) {
    if (action->property("handId").toString() == id) return action;
    if (QMenu* menu = action->menu()) {
      if (QAction* found = SaveCommandIn(menu->actions(), id)) return found;
    }
  }
  return nullptr;
}

void SetCommandTip(QAction* action, const QString& tip) {
  action->setStatusTip(tip);
  action->setToolTip(tip);
}

}  // namespace

ProjectFamily::ProjectFamily(ProjectContext& window) : window(window) {}

ProjectFamily::~ProjectFamily() = default;

QList<RecordKindWords> ProjectFamily::RecordKindsThisWindowKnows() const { return RecordKindTable(); }

QStringList ProjectFamily::FilesTheProjectLists() const {
  const QString folder = workingSet.Directory();
  QStringList files;
  if (!workingSet.path.isEmpty()) files << workingSet.path;
  for (const ProjectItem& item : workingSet.items)
    for (const QString& file : {item.path, item.spec, item.record, item.solid})
      if (!file.isEmpty()) files << (folder.isEmpty() ? file : QDir(folder).absoluteFilePath(file));
  return files;
}

QStringList ProjectFamily::DependenciesOf(const QString& kind, const QString& source, const QString& record) const {
  QStringList files;
  if (!source.isEmpty()) files.append(source);
  if (record.isEmpty()) return files;
  const QJsonObject read = RecordOnDisk(record);
  const QDir folder = QFileInfo(record).absoluteDir();
  if (kind == QLatin1String("assembly")) {
    for (const QJsonValue& value : read.value(QLatin1String("parts")).toArray()) {
      const QString path = value.toObject().value(QLatin1String("path")).toString();
      if (path.isEmpty()) continue;
      const QString part = QDir::cleanPath(folder.filePath(path));
      files.append(part);
      const QFileInfo info(part);
      const QString mesh = QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".stl"));
      if (QFileInfo::exists(mesh)) files.append(mesh);
    }
  } else if (kind == QLatin1String("section") || kind == QLatin1String("pattern")) {
    const QString of = read.value(QLatin1String("of")).toObject().value(QLatin1String("path")).toString();
    if (!of.isEmpty()) files.append(QDir::cleanPath(folder.filePath(of)));
  }
  return files;
}

bool ProjectFamily::PartBeingWritten() const {
  const EngineSession* session = window.Session();
  if (!session || !session->alive) return false;
  const PartOnSession& partInHand = window.PartInHand();
  return partInHand.committing || window.ExportBusy() ||
         (!partInHand.lastAnswer.isEmpty() && partInHand.spec.isEmpty());
}

// The act a run stands for in the History, in a designer's words: the engine's verb
// ("cad sketch") stays in the project's own record of who produced the file.
QString ProducedInWords(const QString& producedBy) {
  static const QHash<QString, QString> words{
      {QStringLiteral("cad build"), QStringLiteral("Build")},
      {QStringLiteral("cad sketch"), QStringLiteral("Save sketch")},
      {QStringLiteral("cad import"), QStringLiteral("Import")},
      {QStringLiteral("cad mill"), QStringLiteral("Mill")},
      {QStringLiteral("cad assemble"), QStringLiteral("Assemble")},
      {QStringLiteral("cad section"), QStringLiteral("Section")},
      {QStringLiteral("cad pattern"), QStringLiteral("Pattern")},
      {QStringLiteral("cad sheet"), QStringLiteral("Drawing sheet")},
      {QStringLiteral("cad sensitivity"), QStringLiteral("Sensitivity study")},
      {QStringLiteral("cad sheetmetal"), QStringLiteral("Sheet metal")},
      {QStringLiteral("cad draft"), QStringLiteral("Draft layout")},
      {QStringLiteral("part export"), QStringLiteral("Export")},
      {QStringLiteral("parts build"), QStringLiteral("Build parts")},
      {QStringLiteral("rig edit"), QStringLiteral("Edit rig")},
  };
  const QString said = words.value(producedBy);
  if (!said.isEmpty()) return said;
  QString verb = producedBy.startsWith(QLatin1String("cad ")) ? producedBy.mid(4) : producedBy;
  if (!verb.isEmpty()) verb[0] = verb.at(0).toUpper();
  return verb;
}

QString KindInWords(const QString& kind) {
  static const QHash<QString, QString> words{
      {QStringLiteral("caddrawsheet"), QStringLiteral("drawing")},
      {QStringLiteral("cadcam"), QStringLiteral("CAM program")},
      {QStringLiteral("cadstress"), QStringLiteral("study result")},
      {QStringLiteral("cadthermal"), QStringLiteral("study result")},
      {QStringLiteral("cadsensitivity"), QStringLiteral("sensitivity study")},
      {QStringLiteral("cadsheetmetal"), QStringLiteral("sheet metal part")},
      {QStringLiteral("cadsurface"), QStringLiteral("surface")},
      {QStringLiteral("caddraft"), QStringLiteral("draft layout")},
      {QStringLiteral("cadsection"), QStringLiteral("section")},
      {QStringLiteral("cadpattern"), QStringLiteral("pattern")},
  };
  return words.value(kind, kind);
}

QString WriterInWords(const QString& writtenBy) {
  static const QString program = QStringLiteral("dazovived");
  if (writtenBy == program || writtenBy.startsWith(program + u' '))
    return QStringLiteral("Kesk") + writtenBy.mid(program.size());
  return writtenBy;
}

QString WrittenAtInWords(const QString& writtenAt) {
  QDateTime at = QDateTime::fromString(writtenAt, Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(writtenAt, Qt::ISODate);
  return at.isValid() ? at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : writtenAt;
}

void ProjectFamily::RememberProduced(const QString& name, const QString& kind, const QString& path, const QString& spec,
                                  const QString& record, const QString& solid, const QString& producedBy,
                                  const QString& engine, const QString& wrote, const QString& whyKept,
                                  std::function<void(bool back)> travelled) {
  History* history = window.TheHistory();
  quint64 wroteAct = 0;
  if (!wrote.isEmpty()) {
    const QString file = QFileInfo(spec.isEmpty() ? path : spec).fileName();
    // A saved sketch or part goes by its name, as its drawing acts do ("Line in Sketch1"):
    // its file's double suffix is the project's business, not the person's, and a part's
    // spec is written by a save, not by an export the person asked for.
    const auto saved = [&](const char* by, QLatin1String ending) {
      return producedBy == QLatin1String(by) && file.endsWith(ending) && file.size() > ending.size();
    };
    const QString act = saved("cad sketch", QLatin1String(".sketch.json"))
                            ? QStringLiteral("Save %1").arg(file.chopped(12))
                        : saved("part export", QLatin1String(".cadspec.json"))
                            ? QStringLiteral("Save %1").arg(file.chopped(13))
                            : QStringLiteral("%1 %2").arg(ProducedInWords(producedBy), file);
    history->DidPermanently(act, QStringLiteral("%1 %2").arg(QStringLiteral("The engine"), wrote), whyKept);
    wroteAct = history->acts.last().id;
  }
  ProjectItem item;
  item.name = name;
  item.kind = kind;
  item.path = workingSet.Stow(path);
  item.spec = workingSet.Stow(spec);
  item.record = workingSet.Stow(record);
  item.solid = workingSet.Stow(solid);
  item.producedBy = producedBy;
  item.engine = engine;
  item.witness = Witness::Of(path);
  Kernel::NoteAnswer(engine, record, producedBy);
  for (const QString& file : DependenciesOf(kind, spec, record)) {
    if (!QFileInfo::exists(file)) continue;
    const QString stowed = workingSet.Stow(file);
    bool known = false;
    for (const Used& use : item.uses) known = known || use.path == stowed;
    if (!known) item.uses.append({stowed, Witness::Of(file)});
  }

  const QString key = item.key();
  const int at = workingSet.IndexOf(key);
  const bool existed = at >= 0;
  const ProjectItem before = existed ? workingSet.items.at(at) : ProjectItem();
  // A part built again is still made of the sketches the project keeps for it: its entry
  // goes on naming them, or they would stand in the project as files of no part.
  if (kind == QLatin1String("part"))
    for (const Used& use : before.uses) {
      bool known = false;
      for (const Used& now : std::as_const(item.uses)) known = known || now.path == use.path;
      bool sketch = false;
      for (const ProjectItem& each : std::as_const(workingSet.items))
        sketch = sketch || (each.kind == QLatin1String("sketch") && each.path == use.path);
      if (!known && sketch && QFileInfo::exists(workingSet.Resolve(use.path)))
        item.uses.append({use.path, Witness::Of(workingSet.Resolve(use.path))});
    }
  workingSet.Add(item);
  shownItemKey = key;
  workingSet.open = key;

  const QString fileName = QFileInfo(path).fileName();
  const QString title = existed ? QStringLiteral("Update %1 in the project").arg(name) : QStringLiteral("Add %1").arg(name);
  const QString detail =
      existed ? QStringLiteral("%1 replaced the entry already in this project's list, pointing it at %2").arg(name, fileName)
              : QStringLiteral("%1 was added to this project's list, pointing at %2").arg(name, fileName);
  // Undo and Redo put the entry back whole, its revisions as they were too (a plain Add
  // keeps the newer ones), and Redo brings it back as Undo found it: with the revision
  // its build added after this act was recorded.
  const auto added = std::make_shared<ProjectItem>(workingSet.items.value(workingSet.IndexOf(key)));
  const auto putBack = [this](const ProjectItem& entry) {
    if (ProjectItem* now = workingSet.Find(entry.key()))
      *now = entry;
    else
      workingSet.Add(entry);
  };
  history->Did(
      title, detail,
      [this, existed, before, key, travelled, added, putBack] {
        if (const ProjectItem* now = workingSet.Find(key)) *added = *now;
        if (existed)
          putBack(before);
        else
          workingSet.Remove(key);
        MarkChanged();
        if (!existed && travelled) travelled(true);
        return true;
      },
      [this, existed, added, travelled, putBack] {
        putBack(*added);
        MarkChanged();
        if (!existed && travelled) travelled(false);
        return true;
      });
  if (kind == QLatin1String("part") && !history->acts.isEmpty()) partListings.insert(history->acts.last().id, key);
  if (wroteAct != 0 && history->acts.last().id != wroteAct) wroteFor.insert(wroteAct, history->acts.last().id);
  // The assistant's subject and watched items follow the list the item joined.
  window.RefreshSubject();
  window.NoteWatched();
  MarkChanged();
}

void ProjectFamily::NoteSavedPoint() {
  const History* history = window.TheHistory();
  savedMark = history ? static_cast<int>(history->acts.size() - history->redoStack.size()) : 0;
  savedActs = ActsInForce();
  savedSet = workingSet;
  unsaved = false;
  filesAsSaved.Clear();
  setUpFiles.clear();
  setUpSubjects.clear();
  resultNames.clear();
  partSpecs.clear();
  partFiles.clear();
  window.NoteStepsSaved();
  NoteProjectState();
}

void ProjectFamily::KeepAsSaved(const QStringList& paths) { filesAsSaved.Keep(paths); }

void ProjectFamily::KeepNamedAsSaved(const QStringList& paths, const QString& name, QHash<QString, QString>& names) {
  filesAsSaved.Keep(paths);
  if (!paths.isEmpty() && !paths.first().isEmpty() && !name.isEmpty()) names.insert(paths.first(), name);
}

QStringList ProjectFamily::NamedChanged(const QHash<QString, QString>& names) const {
  QStringList changed;
  for (auto each = names.cbegin(); each != names.cend(); ++each)
    if (filesAsSaved.HowKept(each.key()) != FilesAsSaved::Kept::No && !filesAsSaved.Holds(each.key()))
      changed << each.value();
  changed.sort();
  changed.removeDuplicates();
  return changed;
}

// The name the part has now: a rename is an edit of its spec like any other.
void ProjectFamily::KeepPartAsSaved(const QStringList& paths, const QString& part) {
  KeepNamedAsSaved(paths, part, partSpecs);
  if (!paths.isEmpty() && !paths.first().isEmpty())
    for (const QString& path : paths)
      if (!partFiles[paths.first()].contains(path)) partFiles[paths.first()] << path;
}

QStringList ProjectFamily::PartsChanged() const { return NamedChanged(partSpecs); }

void ProjectFamily::KeepSetUpAsSaved(const QStringList& paths, const QString& subject) {
  filesAsSaved.Keep(paths);
  for (const QString& path : paths) {
    if (path.isEmpty()) continue;
    if (!setUpFiles.contains(path)) setUpFiles << path;
    if (!subject.isEmpty()) setUpSubjects.insert(path, subject);
  }
}

bool ProjectFamily::SetUpChanged(const QString& path) const {
  return setUpFiles.contains(path) && !filesAsSaved.Holds(path);
}

bool ProjectFamily::StudyChoicesChanged(const QString& part) const {
  const QString stowed = workingSet.Stow(part);
  return workingSet.studies.value(stowed) != savedSet.studies.value(stowed);
}

QHash<QString, QString> ProjectFamily::SetUpsChanged() const {
  QHash<QString, QString> changed;
  for (const QString& path : setUpFiles)
    if (!filesAsSaved.Holds(path)) changed.insert(path, setUpSubjects.value(path));
  return changed;
}

void ProjectFamily::KeepResultAsSaved(const QStringList& paths, const QString& result) {
  KeepNamedAsSaved(paths, result, resultNames);
}

QStringList ProjectFamily::ResultsChanged() const { return NamedChanged(resultNames); }

QHash<QString, QString> ProjectFamily::ResultRecordsChanged() const {
  QHash<QString, QString> changed;
  for (auto each = resultNames.cbegin(); each != resultNames.cend(); ++each)
    if (filesAsSaved.HowKept(each.key()) != FilesAsSaved::Kept::No && !filesAsSaved.Holds(each.key()))
      changed.insert(each.key(), each.value());
  return changed;
}

void ProjectFamily::ForgetAsSaved(const QStringList& paths) { filesAsSaved.Forget(paths); }

QString ProjectFamily::PutBackAsSaved() { return filesAsSaved.PutBack(); }

QString ProjectFamily::PutBackPartAsSaved(const QString& part, const QString& actsOn) {
  QString failed;
  for (auto each = partSpecs.begin(); each != partSpecs.end();) {
    if (each.value() != part) {
      ++each;
      continue;
    }
    const QString why = filesAsSaved.PutBack(partFiles.take(each.key()));
    if (failed.isEmpty()) failed = why;
    each = partSpecs.erase(each);
  }
  // The acts since the save that edited the part, listed it as it now is, or recorded
  // what its builds wrote, are held by no file any more.
  const QString key = QStringLiteral("part:") + part;
  if (const History* history = window.TheHistory())
    for (const History::Act& act : history->acts) {
      if (savedActs.contains(act.id)) continue;
      const auto listing = wroteFor.constFind(act.id);
      if ((!actsOn.isEmpty() && act.on == actsOn) || partListings.value(act.id) == key ||
          (listing != wroteFor.cend() && partListings.value(*listing) == key))
        discardedActs.insert(act.id);
    }
  // Its listing goes back as the save left it; a part the save did not list stays
  // listed, for the project's own question to say.
  const int saved = savedSet.IndexOf(key);
  if (ProjectItem* item = workingSet.Find(key); item && saved >= 0) *item = savedSet.items.at(saved);
  MarkChanged();
  return failed;
}

bool ProjectFamily::ItemChangedSinceSave(const QString& key) const {
  const int now = workingSet.IndexOf(key);
  const int saved = savedSet.IndexOf(key);
  return now >= 0 && (saved < 0 || !ProjectSameListing(workingSet.items.at(now), savedSet.items.at(saved)));
}

QList<quint64> ProjectFamily::ActsInForce() const {
  const History* history = window.TheHistory();
  if (!history) return {};
  QList<quint64> acts = history->InForce();
  const QList<quint64> all = acts;
  acts.removeIf([this, &all](quint64 id) {
    if (discardedActs.contains(id)) return true;
    const auto listing = wroteFor.constFind(id);
    return listing != wroteFor.cend() && !all.contains(*listing);
  });
  return acts;
}

void ProjectFamily::WitnessAgain(const QString& key) {
  ProjectItem* item = workingSet.Find(key);
  if (!item) return;
  item->witness = Witness::Of(workingSet.Resolve(item->path));
  for (Used& use : item->uses) use.witness = Witness::Of(workingSet.Resolve(use.path));
  MarkChanged();
}

void ProjectFamily::MarkChanged() {
  // Saved only when the same acts are in force as at the last open or save, the working
  // set keeps what it kept then and each study set-up written since holds what it held:
  // a count of acts alone would take a new act after an undo for the saved one, and
  // would miss changes that record no act.
  const QList<quint64> inForce = ActsInForce();
  // Compared element by element: QList's own == hands memcmp a null pointer when one of
  // two empty lists has storage and the other none.
  const bool sameActs = inForce.size() == savedActs.size() &&
                        std::equal(inForce.cbegin(), inForce.cend(), savedActs.cbegin());
  const bool same = sameActs && ProjectSameListings(workingSet.items, savedSet.items) &&
                    workingSet.placements == savedSet.placements && workingSet.arrangement == savedSet.arrangement &&
                    workingSet.colours == savedSet.colours && workingSet.assist == savedSet.assist &&
                    workingSet.studies == savedSet.studies &&
                    std::all_of(setUpFiles.cbegin(), setUpFiles.cend(),
                                [this](const QString& path) { return filesAsSaved.Holds(path); });
  unsaved = !same;
  NoteProjectState();
}

RunTie ProjectFamily::TieARun() const {
  RunTie tie;
  tie.left = projectsLeft;
  const QString root = window.ProjectRoot();
  if (!workingSet.path.isEmpty())
    tie.project = ProjectNameOfFile(workingSet.path);
  else if (!root.isEmpty())
    tie.project = QDir(root).dirName();
  return tie;
}

bool ProjectFamily::StillTied(const RunTie& tie) const { return tie.left == projectsLeft; }

void ProjectFamily::SayOfTheProjectLeft(const RunTie& tie, const QString& line, bool warning) {
  // The info line and the panels speak of the project open now; Messages keeps what
  // each run said, and names the project this one was of.
  const QString said = QStringLiteral("Project %1, left before this ended: %2").arg(tie.project, line);
  Feedback::For(&window.Host())->Note(warning ? Feedback::Warning : Feedback::Info, said, said);
}

void ProjectFamily::NoteProjectState() {
  const QString projectRoot = window.ProjectRoot();
  const QString folderName = projectRoot.isEmpty() ? QString() : QDir(projectRoot).dirName();
  window.NoteProjectChrome();

  const bool hasContent = !ProjectWorkListed(workingSet.items).isEmpty() || !workingSet.placements.isEmpty() ||
                          !workingSet.arrangement.isEmpty();
  if (QLabel* projectLabel = window.ProjectLabel()) {
    QString said;
    QColor colour = kStateGrey;
    QString tip;
    const QString fileName = QFileInfo(workingSet.path).fileName();
    if (!workingSet.path.isEmpty() && unsaved) {
      said = QStringLiteral("Project  %1  unsaved").arg(fileName);
      tip = QStringLiteral("%1: unsaved changes").arg(workingSet.path);
    } else if (!workingSet.path.isEmpty()) {
      said = QStringLiteral("Project  %1").arg(fileName);
      colour = kStateLightGrey;
      tip = workingSet.path;
    } else if (hasContent) {
      said = QStringLiteral("Project  Unsaved");
      tip = QStringLiteral("Unsaved work. Use Save Project As to save it.");
    } else if (!projectRoot.isEmpty()) {
      said = QStringLiteral("Project  none");
      tip = QStringLiteral("there is no project file in %1").arg(folderName);
    } else {
      said = QStringLiteral("Project  none");
      tip = QStringLiteral("no project is open in this window");
    }
    projectLabel->setTextFormat(Qt::PlainText);
    projectLabel->setText(said);
    projectLabel->setStyleSheet(QStringLiteral("font-size: 11px; color: %1;").arg(colour.name()));
    projectLabel->setToolTip(PlainTip(tip));
  }

  const QMenuBar* bar = qobject_cast<QMenuBar*>(window.Host().menuWidget());
  const QList<QAction*> menus = bar ? bar->actions() : QList<QAction*>();
  if (QAction* standard = SaveCommandIn(menus, QStringLiteral("part.standard-part"))) {
    const QString engine = window.EnginePath();
    if (engine.isEmpty()) {
      standard->setEnabled(false);
      SetCommandTip(standard, QStringLiteral("the Kesk command line is not beside this window"));
    } else if (projectRoot.isEmpty()) {
      standard->setEnabled(false);
      SetCommandTip(standard, QStringLiteral("No project open. Use File > Open Project."));
    } else {
      standard->setEnabled(true);
      SetCommandTip(standard, QString());
    }
  }

  const bool writing = PartBeingWritten();
  const EngineSession* session = window.Session();
  const bool inHand = session && session->alive && !window.PartInHand().spec.isEmpty();
  const bool waiting = !pendingSaveTarget.isEmpty();
  // A new part begun in this project is work too, before anything is drawn in it: the
  // way out's question says Save writes it into the project, and Save is not greyed
  // beside that promise.
  const PartOnSession& hand = window.PartInHand();
  const bool newPart = session && session->alive && hand.begunNew && hand.specFile.isEmpty() && !hand.name.isEmpty() &&
                       !projectRoot.isEmpty() && QDir::cleanPath(hand.folder) == QDir::cleanPath(projectRoot);
  const bool work = inHand || hasContent || newPart;
  if (QAction* save = SaveCommandIn(menus, QStringLiteral("file.save-project"))) {
    save->setText(QStringLiteral("Save"));
    if (waiting) {
      save->setEnabled(false);
      SetCommandTip(save, QStringLiteral("Waiting for the part to finish saving."));
    } else if (writing) {
      save->setEnabled(true);
      SetCommandTip(save, QStringLiteral("Saving the part."));
    } else if (work) {
      save->setEnabled(true);
      SetCommandTip(save, workingSet.path.isEmpty() || unsaved ? QString() : QStringLiteral("No changes since the last save"));
    } else {
      save->setEnabled(false);
      SetCommandTip(save, QStringLiteral("Nothing in this project to save yet"));
    }
  }
  if (QAction* saveAs = SaveCommandIn(menus, QStringLiteral("file.save-project-as"))) {
    saveAs->setText(QStringLiteral("Save As..."));
    const bool enabled = !waiting && (writing || work);
    saveAs->setEnabled(enabled);
    if (enabled)
      SetCommandTip(saveAs, writing ? QStringLiteral("Saving the part.") : QString());
    else
      SetCommandTip(saveAs, waiting ? QStringLiteral("Waiting for the part to finish saving.")
                             : QStringLiteral("Nothing in this project to save yet"));
  }
  window.macros().NoteMacrosProject();
}
