// Showing a project item by its kind, and opening a part file by hand: a STEP file or
// a spec goes to the part session, a mesh or an assembly record is drawn and a mesh
// opened so is kept in the project.

#include "window/workbenches/AnswersFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/documents/ProjectLifeFamily.h"

#include "assist/SlmState.h"
#include "common/ImportRecord.h"
#include "common/QuietWork.h"
#include "engine/EngineSession.h"
#include "project/OutlinerPanel.h"
#include "projectfiles/Project.h"
#include "records/RecordsOnDisk.h"
#include "viewport/MeshReading.h"
#include "viewport/ViewportWidget.h"
#include "window/documents/DocumentsFamily.h"
#include "window/PartOnSession.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeContext.h"
#include "window/documents/RecordKinds.h"
#include "window/modelling/SketchFamily.h"
#include "window/chrome/ToolbarFamily.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPair>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <optional>

namespace {

// The kind a drawing made by the drawing verb is listed under: its record's.
const QLatin1String kProjectLifeDrawingKind("caddrawsheet");

// The kinds a drawing and a study result opened on its tab are listed under: each comes
// back as its record opens, in a tab of its own.
bool ProjectLifeOpensAsRecord(const QString& kind) {
  return kind == kProjectLifeDrawingKind || kind == QLatin1String("cadstress") || kind == QLatin1String("cadthermal");
}

// Clears the flag on every way out of ShowItem.
struct ShowingItemFlag {
  explicit ShowingItemFlag(bool& flag) : flag(flag) { flag = true; }
  ~ShowingItemFlag() { flag = false; }
  bool& flag;
};

// The file a part item opens from on the part session: its spec, else its solid, when
// on disk; empty when neither is.
QString ProjectLifeKernelFileOf(const Project& set, const ProjectItem& item) {
  const QString spec = item.spec.isEmpty() ? QString() : set.Resolve(item.spec);
  if (!spec.isEmpty() && QFileInfo::exists(spec)) return spec;
  const QString solid = item.solid.isEmpty() ? QString() : set.Resolve(item.solid);
  if (!solid.isEmpty() && QFileInfo::exists(solid)) return solid;
  return QString();
}

}  // namespace

bool ProjectLifeReadOnAPage(const QString& kind) {
  if (ProjectLifeOpensAsRecord(kind) || kind == QLatin1String("cadcam")) return false;
  for (const RecordDoor& door : RecordDoorTable())
    if (door.title && kind == QLatin1String(door.suffix)) return true;
  return false;
}

bool ProjectLifeFamily::ShowItem(const ProjectItem& item, QString& reason) {
  ShowingItemFlag showing(showingItem);
  // A project names the files of its folder; one that leads out of it is never opened.
  QString file;
  if (!item.path.isEmpty() && !window.project().workingSet.ResolveInside(item.path, file, reason)) return false;
  if (file.isEmpty() || !QFileInfo::exists(file)) {
    reason = QStringLiteral("%1 points at %2, which is not on disk").arg(item.name, file);
    return false;
  }
  // A scan opens as the scan workbench opens it, in its own tab; a drawing as its record
  // opens, on the sheet page in its own tab.
  if (item.kind == QLatin1String("scan")) return window.OpenScanFile(file, reason);
  if (ProjectLifeOpensAsRecord(item.kind) || ProjectLifeReadOnAPage(item.kind))
    return window.OpenRecordFileByKind(file, reason);
  // A milling job is shown over the part it mills, in that part's tab: a program is no
  // part of its own.
  if (item.kind == QLatin1String("cadcam")) {
    if (!BringTheMilledPartForward(file, reason)) return false;
    return window.ShowCamJob(file, reason);
  }
  const QString kind = item.kind == QLatin1String("rig") ? QStringLiteral("rig run") : item.kind;
  if (!window.docs().BeginDocument(kind, item.name, file, reason)) return false;
  const QString fileName = QFileInfo(file).fileName();
  const QString folder = QFileInfo(file).absolutePath();

  if (item.kind == QLatin1String("assembly")) {
    const QJsonObject record = RecordOnDisk(file);
    if (record.isEmpty()) {
      reason = QStringLiteral("%1 did not read as an assembly record").arg(fileName);
      return false;
    }
    if (!window.Viewport()) {
      reason = QStringLiteral("%1 cannot be drawn: this window has no viewport").arg(fileName);
      return false;
    }
    if (!window.Viewport()->ShowAssembly(record, folder, reason)) return false;
    if (auto* tree = qobject_cast<OutlinerPanel*>(window.ModelTree()))
      tree->Show(record, folder, QJsonObject());
    window.ShowStartPage(false);
    window.ShowSectionSheet(false);
    NoteItemSolidOpen(item);
    return true;
  }
  if (item.kind == QLatin1String("section") || item.kind == QLatin1String("pattern")) {
    const QJsonObject record = RecordOnDisk(file);
    if (record.isEmpty()) {
      reason = QStringLiteral("%1 did not read as a %2 record").arg(fileName, item.kind);
      return false;
    }
    if (item.kind == QLatin1String("section")) {
      window.ShowSectionInPanels(record, folder);
    } else {
      window.ShowPatternInPanels(record, folder);
      NoteItemSolidOpen(item);
    }
    return true;
  }
  if (item.kind == QLatin1String("sketch")) return window.sketch().OpenSketchFile(file, reason);
  if (item.kind == QLatin1String("import")) {
    reason = QStringLiteral("%1 was imported from %2. Import it again to see the import results.")
                 .arg(item.name, fileName);
    return false;
  }
  if (item.kind == QLatin1String("rig")) {
    reason = QStringLiteral("%1 is a rig with no results. Use Motion > Run Rig.").arg(item.name);
    return false;
  }
  if (item.kind == QLatin1String("part") && !item.record.isEmpty() &&
      QFileInfo::exists(window.project().workingSet.Resolve(item.record)))
    return ShowPartItem(item, reason);
  if (!OpenPart(file, reason)) return false;
  if (!item.solid.isEmpty()) NoteItemSolidOpen(item);
  return true;
}

bool ProjectLifeFamily::BringTheMilledPartForward(const QString& job, QString& reason) {
  const Project& set = window.project().workingSet;
  const QString of = ReadJsonObject(job).value(QLatin1String("of")).toObject().value(QLatin1String("path")).toString();
  const QString milled = of.isEmpty() ? QString() : QDir(QFileInfo(job).absolutePath()).filePath(QFileInfo(of).fileName());
  const ProjectItem* part = nullptr;
  for (const ProjectItem& item : set.items)
    if (item.kind == QLatin1String("part") && !item.solid.isEmpty() && !milled.isEmpty() &&
        QDir::cleanPath(set.Resolve(item.solid)) == QDir::cleanPath(milled)) {
      part = &item;
      break;
    }
  DocumentsFamily& docs = window.docs();
  if (!part) {
    // A job whose part the project does not list is shown in the tab in front.
    return true;
  }
  const QString partFile = set.Resolve(part->path);
  if (partFile.isEmpty()) return true;
  for (int i = 0; i < docs.documents.size(); ++i)
    if (docs.documents[i].name == part->name || docs.documents[i].path == partFile)
      return docs.SwitchToDocument(i + 1, reason);
  return docs.BeginDocument(QStringLiteral("part"), part->name, partFile, reason);
}

void ProjectLifeFamily::NoteItemSolidOpen(const ProjectItem& item) {
  const QString solid = item.solid.isEmpty() ? QString() : window.project().workingSet.Resolve(item.solid);
  window.NoteWhatIsOpen(!solid.isEmpty() && QFileInfo::exists(solid) ? solid : QString(), QString());
}

bool ProjectLifeFamily::ShowPartItem(const ProjectItem& item, QString& reason) {
  const QString file = window.project().workingSet.Resolve(item.path);
  const QString recordFile =
      item.record.isEmpty() ? QString() : window.project().workingSet.Resolve(item.record);
  const QJsonObject record = recordFile.isEmpty() ? QJsonObject() : ReadJsonObject(recordFile);
  if (!OpenPart(file, reason)) return false;
  if (!record.isEmpty()) {
    const QString specFile = item.spec.isEmpty() ? QString() : window.project().workingSet.Resolve(item.spec);
    window.ShowBuildInPanels(record, file, specFile.isEmpty() ? QJsonObject() : ReadJsonObject(specFile));
    QTreeWidget* properties = window.PropertiesTree();
    if (!item.revisions.isEmpty() && properties) {
      const PartRevision& last = item.revisions.last();
      auto* row = new QTreeWidgetItem(
          properties, {QStringLiteral("revision"),
                       QStringLiteral("%1 of %2")
                           .arg(QString::number(last.revision), QString::number(item.revisions.size()))});
      row->setToolTip(1, last.what);
    }
  }
  if (!item.solid.isEmpty()) NoteItemSolidOpen(item);
  if (auto* tree = qobject_cast<OutlinerPanel*>(window.ModelTree())) {
    tree->expandAll();
    tree->FoldOrigins();
  }
  return true;
}

void ProjectLifeFamily::OpenPartItemsOf(const QString& shownKey) {
  int front = -1;
  OpenPartItemsIn(ItemsAsTheTabsStood(front), shownKey);
}

namespace {

// One file whatever form it was given in.
QString ProjectLifeCleanFile(const QString& file) { return QDir::cleanPath(QFileInfo(file).absoluteFilePath()); }

// Whether the tab left held the item: the tab of its file, or the part of that name
// taken onto the part session, whose tab names the part's folder.
bool ProjectLifeTabHeld(const ProjectFamily::TabLeft& tab, const ProjectItem& item, const QString& file) {
  if (!tab.path.isEmpty() && !file.isEmpty() && ProjectLifeCleanFile(tab.path) == ProjectLifeCleanFile(file))
    return true;
  return item.kind == QLatin1String("part") && tab.name == item.name &&
         (tab.kind == QLatin1String("part") || tab.kind == QLatin1String("part on the kernel"));
}

// The kind of project item a record tab's file is read as; empty for any other file.
QString ProjectLifeRecordTabKind(const QString& file) {
  for (const char* kind : {"cadstress", "cadthermal", "caddrawsheet"})
    if (file.endsWith(QStringLiteral(".%1.json").arg(QLatin1String(kind)))) return QLatin1String(kind);
  return QString();
}

}  // namespace

QList<ProjectItem> ProjectLifeFamily::ItemsAsTheTabsStood(int& front, bool* homeInFront) const {
  front = -1;
  if (homeInFront) *homeInFront = false;
  const Project& set = window.project().workingSet;
  int frontLeft = -1;
  const QList<ProjectFamily::TabLeft> left = window.project().TabsLeft(frontLeft);
  if (homeInFront) *homeInFront = frontLeft == 0 && !left.isEmpty();
  // Each item by the place its tab stood in; those that had none after, as listed.
  QList<QPair<int, ProjectItem>> ranked;
  QList<bool> held(left.size(), false);
  for (const ProjectItem& item : set.items) {
    const QString file = item.path.isEmpty() ? QString() : set.Resolve(item.path);
    int at = int(left.size());
    for (int i = 0; i < left.size() && at == left.size(); ++i)
      if (!held[i] && ProjectLifeTabHeld(left[i], item, file)) at = i;
    if (at < left.size()) held[at] = true;
    ranked.append({at, item});
  }
  // A study's result or a drawing read on a tab of its own, in the project's folder and
  // on disk, comes back in its tab though the project was not saved with it.
  const QString root = ProjectLifeCleanFile(window.ProjectRoot());
  for (int i = 0; i < left.size(); ++i) {
    const ProjectFamily::TabLeft& tab = left[i];
    if (held[i] || tab.path.isEmpty() || (tab.kind != QLatin1String("study") && tab.kind != QLatin1String("drawing")))
      continue;
    const QString file = ProjectLifeCleanFile(tab.path);
    const QString kind = ProjectLifeRecordTabKind(file);
    if (kind.isEmpty() || !file.startsWith(root + u'/') || !QFileInfo(file).isFile()) continue;
    ProjectItem item;
    item.name = tab.name;
    item.kind = kind;
    item.path = QDir(root).relativeFilePath(file);
    item.record = item.path;
    ranked.append({i, item});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<ProjectItem> items;
  for (const auto& [at, item] : std::as_const(ranked)) {
    if (frontLeft > 0 && at == frontLeft - 1) front = int(items.size());
    items << item;
  }
  return items;
}

void ProjectLifeFamily::OpenPartItemsIn(const QList<ProjectItem>& items, const QString& shownKey) {
  openingProjectItems = true;
  ShowingItemFlag showing(showingItem);
  // A copy is walked: showing an item may record what it opened in the working set.
  for (const ProjectItem& item : items) {
    if (item.key() == shownKey || item.path.isEmpty()) continue;
    if (item.kind != QLatin1String("scan") && item.kind != QLatin1String("part") &&
        !ProjectLifeOpensAsRecord(item.kind) && item.kind != QLatin1String("cadcam"))
      continue;
    QString file;
    QString why;
    if (!window.project().workingSet.ResolveInside(item.path, file, why)) {
      window.SayEngine(why, true);
      continue;
    }
    if (!QFileInfo::exists(file)) continue;
    // The scans the project keeps come back in their tabs as its parts do.
    if (item.kind == QLatin1String("scan")) {
      if (!window.OpenScanFile(file, why)) window.SayEngine(why, true);
      continue;
    }
    // So do its drawings and the study results opened on tabs, each in the tab it was
    // saved with, unless the person closed that tab.
    if (ProjectLifeOpensAsRecord(item.kind)) {
      if (window.project().TabClosed(file)) continue;
      if (!window.OpenRecordFileByKind(file, why)) window.SayEngine(why, true);
      continue;
    }
    // Its milling programs wait in the job for their part, which has no tab of their own.
    if (item.kind == QLatin1String("cadcam")) {
      window.KeepCamProgram(file);
      continue;
    }
    if (item.kind != QLatin1String("part")) continue;
    // A part whose tab stayed open as the project was left is in that tab already.
    if (TabOfPartItem(item) > 0) continue;
    if (!window.docs().BeginDocument(QStringLiteral("part"), item.name, file, why)) continue;
    if (!ShowPartItem(item, why)) window.SayEngine(why, true);
  }
  openingProjectItems = false;
}

void ProjectLifeFamily::NoteWatched() {
  if (!window.Slm()) return;
  QList<SlmWatch> watched;
  for (const ProjectItem& item : std::as_const(window.project().workingSet.items)) {
    SlmWatch watch;
    watch.name = item.name;
    watch.kind = item.kind;
    watch.record = item.record.isEmpty() ? QStringLiteral("no record beside it")
                                         : QStringLiteral("record %1").arg(QFileInfo(item.record).fileName());
    watch.madeBy =
        QStringLiteral("made by %1%2")
            .arg(item.producedBy.isEmpty() ? QStringLiteral("this window") : item.producedBy,
                 item.engine.isEmpty() ? QString() : QStringLiteral(", signed %1").arg(item.engine));
    watched << watch;
  }
  window.Slm()->SetWatched(watched);
}

void ProjectLifeFamily::OpenShownPartOnKernelSoon() {
  QTimer::singleShot(0, this, [this] { OpenShownPartOnKernel(); });
}

void ProjectLifeFamily::OpenShownPartOnKernel() {
  if (window.toolbar().LivePartInHand() || window.project().workingSet.path.isEmpty()) return;
  const QString projectFile = QDir::cleanPath(QFileInfo(window.project().workingSet.path).absoluteFilePath());
  if (projectFile == kernelOpenedFor) return;
  // The tab left in front may have taken its part onto the session already, its answer
  // still on the way (TakeUpTabInFront): opening it a second time would be refused for
  // the first one's wait, and that wait said as a warning of a run nobody started.
  if (const OpenDocument* front = window.docs().DocumentInFront();
      front && front->kind == QLatin1String("part on the kernel") && window.Session()) {
    kernelOpenedFor = projectFile;
    return;
  }
  const ProjectItem* candidate = window.project().workingSet.Find(window.project().workingSet.open);
  // A record's tab the project came back with in front, as it was left, keeps the front.
  if (const OpenDocument* front = window.docs().DocumentInFront();
      noPartLeftInFront && (front ? front->id : 0) == leftInFront)
    return;
  if (!candidate || candidate->kind != QLatin1String("part")) {
    // A drawing left in front comes back on its sheet: a part taken onto the part session
    // now would take the front from it. The part goes on the session when its own tab
    // comes forward.
    const OpenDocument* front = window.docs().DocumentInFront();
    if (front && front->kind == QLatin1String("drawing")) return;
    candidate = nullptr;
    for (const ProjectItem& item : std::as_const(window.project().workingSet.items))
      if (item.kind == QLatin1String("part")) {
        candidate = &item;
        break;
      }
  }
  if (!candidate) return;
  const QString file = ProjectLifeKernelFileOf(window.project().workingSet, *candidate);
  if (file.isEmpty()) return;
  kernelOpenedFor = projectFile;
  window.HandmakePart(file);
}

bool ProjectLifeFamily::PutUpPartsWithoutTab(QString& why) {
  const Project& set = window.project().workingSet;
  QList<ProjectItem> missing;
  for (const ProjectItem& item : set.items) {
    if (item.kind != QLatin1String("part") || item.path.isEmpty()) continue;
    const auto onTab = [this, &item](const OpenDocument& document) {
      const ProjectItem* of = PartItemOf(document);
      return of && of->key() == item.key();
    };
    if (std::none_of(window.docs().documents.cbegin(), window.docs().documents.cend(), onTab)) missing << item;
  }
  if (missing.isEmpty()) return false;
  // The part the project names as open comes up last, in front; else the first of them.
  const auto open = std::find_if(missing.begin(), missing.end(),
                                 [&set](const ProjectItem& item) { return item.key() == set.open; });
  if (open != missing.end()) std::rotate(open, open + 1, missing.end());
  else std::rotate(missing.begin(), missing.begin() + 1, missing.end());
  const QScopedValueRollback<bool> back(reopeningProject, true);
  bool shown = false;
  for (const ProjectItem& item : std::as_const(missing)) {
    QString refused;
    if (ShowItem(item, refused)) {
      shown = true;
      continue;
    }
    if (why.isEmpty()) why = refused;
  }
  if (!shown) return false;
  // The part in front goes back on its part session, as when the project opens.
  const ProjectItem& front = missing.constLast();
  const QString file = ProjectLifeKernelFileOf(set, front);
  if (!file.isEmpty()) {
    window.project().shownItemKey = front.key();
    window.HandmakePart(file);
  }
  return true;
}

int ProjectLifeFamily::TabOfPartItem(const ProjectItem& item) const {
  if (item.kind != QLatin1String("part")) return -1;
  const QList<OpenDocument>& documents = window.docs().documents;
  for (int i = 0; i < documents.size(); ++i)
    if (const ProjectItem* of = PartItemOf(documents.at(i)); of && of->key() == item.key()) return i + 1;
  return -1;
}

const ProjectItem* ProjectLifeFamily::PartItemOf(const OpenDocument& document) const {
  const bool shown = document.kind == QLatin1String("part");
  if (!shown && document.kind != QLatin1String("part on the kernel")) return nullptr;
  const Project& set = window.project().workingSet;
  const ProjectItem* item = set.Find(QStringLiteral("part:") + document.name);
  if (!item) return nullptr;
  const auto same = [](const QString& a, const QString& b) {
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
  };
  if (shown) return !item->path.isEmpty() && same(set.Resolve(item->path), document.path) ? item : nullptr;
  const QString from = !item->spec.isEmpty() ? item->spec : !item->solid.isEmpty() ? item->solid : item->path;
  return !from.isEmpty() && same(QFileInfo(set.Resolve(from)).absolutePath(), document.path) ? item : nullptr;
}

void ProjectLifeFamily::TakeUpTabInFront() {
  const OpenDocument* front = window.docs().DocumentInFront();
  const ProjectItem* item = front ? PartItemOf(*front) : nullptr;
  if (!item) return;
  // While the project itself puts its tabs up, what it names as open stays as it was
  // read. A milling job is shown over its part in the part's tab, and stays the one open.
  const ProjectItem* named = window.project().workingSet.Find(window.project().shownItemKey);
  if (!reopeningProject && !openingProjectItems && !showingItem &&
      !(named && named->kind == QLatin1String("cadcam")))
    window.project().shownItemKey = item->key();
  if (front->kind != QLatin1String("part") || front->busy || window.Session()) return;
  // On the next turn: the tab is still being put back, and the part's session takes it
  // over as a tab of its own begun.
  const int id = front->id;
  QTimer::singleShot(0, this, [this, id] { OpenTabInFrontOnKernel(id); });
}

void ProjectLifeFamily::OpenTabInFrontOnKernel(int id) {
  // Another tab came to the front meanwhile, or this one got its session another way.
  const OpenDocument* front = window.docs().DocumentInFront();
  if (!front || front->id != id || front->kind != QLatin1String("part") || front->busy || window.Session()) return;
  const ProjectItem* item = PartItemOf(*front);
  if (!item) return;
  const QString file = ProjectLifeKernelFileOf(window.project().workingSet, *item);
  if (!file.isEmpty()) window.HandmakePart(file);
}

bool ProjectLifeFamily::OpenPart(const QString& file, QString& reason) {
  const QFileInfo info(file);
  // A project file is JSON too, but no part: on the part session it would begin a tab
  // named after the project that draws nothing.
  if (info.fileName().endsWith(QLatin1String(".keskproj.json"))) {
    reason = QStringLiteral("%1 is a project file, not a part: open its folder with File > Open Project.")
                 .arg(info.fileName());
    window.NameOnInfoLine(reason, {info.fileName()});
    return false;
  }
  const OpenPartReader reader = ReaderForOpenPart(file);
  if (reader == OpenPartReader::Step || reader == OpenPartReader::Spec) {
    if (!info.isFile()) {
      reason = QStringLiteral("%1 could not be opened for reading").arg(info.fileName());
      return false;
    }
    window.HandmakePart(file);
    return true;
  }
  const bool assembly = info.fileName().endsWith(QLatin1String(".cadasm.json"));
  // A large mesh is read while its tab is begun and the view gets ready to draw it.
  std::optional<MeshReadAhead> readAhead;
  if (!assembly) readAhead.emplace(file);
  const int documentsBefore = int(window.docs().documents.size());
  // A file already open in a tab of its own, with nothing unsaved in it, is not read a
  // second time: its tab comes to the front and the line says so, by the file's name.
  if (!showingItem && !reopening) {
    const QString kind = assembly ? QStringLiteral("assembly") : QStringLiteral("part");
    const auto& documents = window.docs().documents;
    for (int i = 0; i < documents.size(); ++i) {
      const OpenDocument& document = documents.at(i);
      if (document.kind != kind || document.busy || document.path.isEmpty() ||
          QFileInfo(document.path).absoluteFilePath() != info.absoluteFilePath())
        continue;
      if (i + 1 != window.docs().CurrentDocument() && !window.docs().SwitchToDocument(i + 1, reason)) return false;
      window.SayEngine(QStringLiteral("%1 is open already: its tab is in front.").arg(info.fileName()), false);
      return true;
    }
  }
  if (!showingItem && !reopening &&
      !window.docs().BeginDocument(assembly ? QStringLiteral("assembly") : QStringLiteral("part"),
                                   info.fileName(), file, reason))
    return false;
  if (!window.Viewport()) {
    reason = QStringLiteral("%1 cannot be drawn: this window has no viewport").arg(info.fileName());
    return false;
  }
  // The project's note of a large mesh hashes the whole file. The hash runs aside at the
  // least share of the processor, so that it takes what the mesh's reading and first
  // frame leave idle, not a core from them; the note below waits for it.
  QFuture<Witness> witnessed;
  if (!showingItem && info.size() >= kMeshReadAsideBytes)
    witnessed = QuietlyRun([file] { return Witness::Of(file); });
  // A large mesh is read aside: its tab shows the view meanwhile, which says what it
  // reads, and the view's first drawing is made ready while the file is read.
  if (info.size() >= kMeshReadAsideBytes) window.ShowStartPage(false);
  const QPointer<ProjectLifeFamily> self(this);
  const bool opened = window.Viewport()->OpenPart(file, reason);
  if (!self) return false;
  if (!opened) {
    // The refusal names the file asked for: the info line says it too.
    window.NameOnInfoLine(reason, {info.fileName()});
    // A file that does not read leaves no tab of its own behind: the one before it is
    // back in front.
    if (int(window.docs().documents.size()) > documentsBefore &&
        window.docs().beganDocument == window.docs().documents.constLast().id) {
      QString closing;
      window.docs().CloseDocument(int(window.docs().documents.size()), closing, true);
    }
    return false;
  }
  // A part shown because its project opened is not one a person picked: the view opens a
  // mesh file selected, which would draw it so with no tree row chosen and name it on the
  // status bar. It starts with nothing selected.
  if (showingItem) window.Viewport()->SelectPart(-1);
  window.NoteToolRow();
  window.ShowPartInPanels(file);
  window.ShowStartPage(false);
  window.ShowSectionSheet(false);
  const QString step = QDir(info.absolutePath()).filePath(info.completeBaseName() + QStringLiteral(".step"));
  const QString solid = QFileInfo::exists(step) ? step : QString();
  if (!showingItem) {
    // The part's first frame, the panels already showing it, is drawn while the hash is
    // waited for; the window may be closed meanwhile, and then nothing of it is touched.
    if (witnessed.isValid()) WaitWhileAnswering(witnessed);
    if (!self) return true;
    QString said;
    const QString kept = window.project().KeepInsideFolder(info.absoluteFilePath(), said);
    if (!said.isEmpty()) window.SayEngine(said, kept.isEmpty());
    if (kept.isEmpty()) return true;
    QString solidSaid;
    const QString keptSolid = window.project().KeepInsideFolder(solid, solidSaid);
    if (!solidSaid.isEmpty()) window.SayEngine(solidSaid, keptSolid.isEmpty());
    window.project().RememberProduced(QFileInfo(kept).completeBaseName(), QStringLiteral("mesh"), kept, QString(),
                                      QString(), keptSolid, QStringLiteral("opened"), QString(), QString(),
                                      QString());
  }
  return true;
}

void ProjectLifeFamily::OpenPartDialog() {
  const QString title = QStringLiteral("Open Part");
  const QString filter =
      QStringLiteral("Parts (*.stl *.STL *.step *.STEP *.stp *.STP *.json *.JSON);;All files (*)");
  // The parts a person opens are in the project, not wherever the program was started.
  const QString start = window.project().FileDialogFolder();
  const QString chosen = window.AskOpenFileName(title, start, filter);
  if (chosen.isEmpty()) return;
  QString reason;
  if (OpenPart(chosen, reason)) return;
  // The info line and Messages say what the box says.
  window.SayRefused(QStringLiteral("Opening %1").arg(QFileInfo(chosen).fileName()), reason);
  QMessageBox::warning(&window.Host(), QStringLiteral("Kesk"), reason, QMessageBox::Ok);
}
