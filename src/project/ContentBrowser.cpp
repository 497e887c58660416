/*
 * Shows a project's files as a folder tree beside a list of tiles, and turns a double click into a
 * request signal chosen by the file's kind. ShowProjectKeeping merges the engine's part list, its
 * recorded artifacts and a walk of the disk into fileRows, one row for each path relative to the
 * project. It then builds the tree and selects a folder, and that selection fills the tiles. The
 * last engine reply is kept, so a change on disk repeats the merge without asking the engine
 * again. A hidden browser only notes the change and catches up when shown.
 */
#include "project/ContentBrowser.h"

#include "common/Explain.h"
#include "common/HandId.h"
#include "common/TabAfterContent.h"
#include "engine/Engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// StateColour returns these two for states that need attention, and ShowFolderNamed compares
// against them to colour a tile's text. A new warning colour has to be added in both places.
const QColor kRed(239, 53, 53);
const QColor kBlueGrey(138, 143, 152);

// One row of the table that names a file by its ending. The kind is more than a caption: LookInto
// and Activate compare it word for word, so a changed phrase must be changed there too. The group
// picks the colour of the tile's band. Suffixes are in lower case, and a longer ending must stand
// before a shorter one it contains: ".sketch.json" before ".json", or a sketch would read as a
// settings file.
struct ByName {
  const char* suffix;
  const char* kind;
  const char* tag;
  int group;
};

// Searched in order: the first suffix that ends the lower-cased path wins. An empty tag
// is the file's own ending in capitals (STEP, STL, PNG ...), the name a designer knows the
// format by from every other program; the project's own files carry a word of their kind.
const ByName kByName[] = {
    {".keskproj.json", "a Kesk project", "PROJ", 0},
    // A padded sketch holds a "solid" too, yet it is a sketch to draw on, not a part to build.
    {".sketch.json", "a sketch", "SKT", 0},
    {".drawing.fcstd", "a drawing document", "FCD", 4},
    {".step", "a solid", "", 2},
    {".stp", "a solid", "", 2},
    {".stl", "a mesh", "", 3},
    {".obj", "a mesh", "", 3},
    {".ply", "a mesh", "", 3},
    {".3mf", "a mesh", "", 3},
    {".svg", "a drawing", "", 4},
    {".dxf", "a drawing", "", 4},
    {".fcstd", "a CAD document", "FCD", 4},
    {".md", "a note", "", 5},
    {".txt", "a note", "", 5},
    {".rst", "a note", "", 5},
    {".png", "a picture", "", 5},
    {".jpg", "a picture", "", 5},
    {".jpeg", "a picture", "", 5},
    {".mp4", "a video", "", 5},
    {".m4v", "a video", "", 5},
    {".mov", "a video", "", 5},
    {".pdf", "a PDF document", "", 4},
    {".nc", "a toolpath", "", 4},
    {".py", "a script", "", 5},
    {".sh", "a script", "", 5},
    {".ts", "a script", "", 5},
    {".js", "a script", "", 5},
    {".mjs", "a script", "", 5},
    {".cjs", "a script", "", 5},
    {".cpp", "a source file", "", 5},
    {".h", "a source file", "", 5},
    // Files the project itself makes, named by what they are before any other JSON is
    // taken for settings; a look inside would misread a render record's "parts" as an
    // assembly.
    {".cadspec.json", "a part spec", "SPEC", 0},
    {".thermalstudy.json", "a thermal study", "STDY", 0},
    {".study.json", "a stress study", "STDY", 0},
    {".renderspec.json", "a render spec", "SPEC", 0},
    {".mill.json", "a milling job", "SPEC", 0},
    {".sheet.json", "a drawing sheet spec", "SPEC", 0},
    {".field.json", "a result field", "REC", 1},
    {".render.json", "a render record", "REC", 1},
    {".timelapse.json", "a film record", "REC", 1},
    {".viewportvideo.json", "a video record", "REC", 1},
    {".loudness.json", "a loudness record", "REC", 1},
    {".review.json", "a design review", "REC", 1},
    {".meshedit.json", "a mesh edit record", "REC", 1},
    {".cadscan.json", "a scan record", "REC", 1},
    {".json", "a settings file", "", 5},
    {".yaml", "a settings file", "", 5},
    {".yml", "a settings file", "", 5},
    {".toml", "a settings file", "", 5},
    {".ini", "a settings file", "", 5},
};

QColor BandColour(int group) {
  switch (group) {
    case 0: return QColor(0, 112, 224);
    case 1: return QColor(0, 80, 160);
    case 2: return QColor(138, 143, 152);
    case 3: return QColor(87, 87, 87);
    case 4: return QColor(76, 76, 76);
    default: return QColor(56, 56, 56);
  }
}

QString RecordEnding(const RecordKindWords& kind) { return QStringLiteral(".%1.json").arg(kind.suffix); }

// Records the engine writes that no page of the window opens, named here so that they
// read as the records they are rather than as settings: the sketch verb's record beside
// a saved sketch.
const RecordKindWords& SketchRecordKind() {
  // A static object, because RecordKindOf hands out its address. The false is what Activate reads
  // as "opens": no page of the window shows such a record.
  static const RecordKindWords kind{QStringLiteral("cadsketch"), QStringLiteral("a sketch record"), false};
  return kind;
}

// The record kind whose file names end the path, ignoring case, first in the window's
// order; nothing when the path names no record.
const RecordKindWords* RecordKindOf(const QString& path, const QList<RecordKindWords>& kinds) {
  // The result points into the caller's list, so it holds only while that list is unchanged. The
  // loop runs over references for the same reason; the address of a copy would dangle.
  for (const RecordKindWords& record : kinds) {
    if (path.endsWith(RecordEnding(record), Qt::CaseInsensitive)) return &record;
  }
  if (path.endsWith(RecordEnding(SketchRecordKind()), Qt::CaseInsensitive)) return &SketchRecordKind();
  return nullptr;
}

// The state the engine gave a file, as the tile says it to the person: the engine's
// own words are for its records and the tooltip; a word it has no saying for stays.
QString TileStateWords(const QString& state) {
  static const QHash<QString, QString> kSaid{
      {QStringLiteral("current"), QStringLiteral("up to date")},
      {QStringLiteral("stale"), QStringLiteral("out of date")},
      {QStringLiteral("verified"), QStringLiteral("checked")},
      {QStringLiteral("refuted"), QStringLiteral("check failed")},
      {QStringLiteral("partial"), QStringLiteral("partly made")},
      {QStringLiteral("could-not-run"), QStringLiteral("could not run")},
  };
  // An empty state means that neither the part list nor an artifact gave the file one, which the
  // tile says in words instead of leaving a blank line.
  if (state.isEmpty()) return QStringLiteral("not checked");
  return kSaid.value(state, state);
}

// A file's ending in capitals, cut to four characters; "FILE" for a name without one.
QString EndingTag(const QString& path) {
  const QString name = path.mid(path.lastIndexOf(u'/') + 1);
  const int dot = name.lastIndexOf(u'.');
  // A dot in first place does not count, so ".profile" gives "FILE" while "photo.jpeg" gives
  // "JPEG". Only the name after the last "/" is searched, so a dot in a folder's name is not taken
  // for an ending.
  return dot > 0 ? name.mid(dot + 1).toUpper().left(4) : QStringLiteral("FILE");
}

// The folder of a relative path: the text before its last "/".
QString FolderOf(const QString& path) {
  // "a/b/arm.step" gives "a/b". Called again on its own result it climbs to "a" and then to an
  // empty text, which stands for the project folder; loops below end on that.
  const int slash = path.lastIndexOf(u'/');
  return slash < 0 ? QString() : path.left(slash);
}

}  // namespace

ContentBrowser::ContentBrowser(QListWidget* flat, QWidget* parent, Body when) : QWidget(parent) {
  if (flat) {
    // Code that holds the window's flat list finds the browser through it.
    flat->setParent(this);
    flat->hide();
  }
  setMinimumHeight(160);
  // All four parts get the same maker, since MakeBody builds them together: whichever is wanted
  // first brings the other three with it.
  for (auto* part : {&folderTree.make, &fileList.make, &whereLine.make, &saysLine.make}) *part = [this] { MakeBody(); };
  if (when == Body::Now) MakeBody();
}

void ContentBrowser::MakeBody() {
  // Any of the four makers may lead here, so a second call must do nothing; otherwise the browser
  // would get a second set of widgets and layouts.
  if (folderTree.Reached()) return;
  // The locals hide the members of the same name, so the set-up below works on plain pointers.
  // Each member is set as soon as its widget exists.
  auto* folderTree = new QTreeWidget(this);
  this->folderTree = folderTree;
  folderTree->setColumnCount(2);
  folderTree->setHeaderLabels({QStringLiteral("Folder"), QStringLiteral("Files")});
  folderTree->header()->setStretchLastSection(false);
  folderTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  folderTree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  folderTree->header()->resizeSection(0, 210);
  folderTree->setIndentation(14);
  folderTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  folderTree->setTextElideMode(Qt::ElideMiddle);
  folderTree->setUniformRowHeights(true);
  folderTree->setAlternatingRowColors(true);
  HandId(folderTree, QStringLiteral("content.folders"));

  auto* fileList = new QListWidget(this);
  this->fileList = fileList;
  fileList->setViewMode(QListView::IconMode);
  fileList->setIconSize(QSize(64, 64));
  // The cell has to hold the size hint of 146 by 160 that ShowFolderNamed gives each tile, and the
  // icon size matches the 64 pixel picture drawn by Tile. Change these figures together.
  fileList->setGridSize(QSize(150, 166));
  fileList->setResizeMode(QListView::Adjust);
  fileList->setMovement(QListView::Static);
  fileList->setUniformItemSizes(true);
  fileList->setWordWrap(true);
  fileList->setSpacing(4);
  fileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  HandId(fileList, QStringLiteral("content.files"));

  auto* whereLine = new QLabel(QStringLiteral("No project open"), this);
  this->whereLine = whereLine;
  // Folder and file names come from the disk, and plain text keeps a name with angle brackets from
  // being read as markup.
  whereLine->setTextFormat(Qt::PlainText);
  HandId(whereLine, QStringLiteral("content.where"));
  auto* saysLine = new QLabel(QStringLiteral("Open a project for its folders"), this);
  this->saysLine = saysLine;
  saysLine->setTextFormat(Qt::PlainText);
  saysLine->setWordWrap(true);
  saysLine->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(200, 200, 200).name()));
  HandId(saysLine, QStringLiteral("content.says"));

  auto* right = new QWidget(this);
  auto* column = new QVBoxLayout(right);
  column->setContentsMargins(6, 4, 6, 4);
  column->setSpacing(4);
  column->addWidget(whereLine, 0);
  column->addWidget(fileList, 1);
  column->addWidget(saysLine, 0);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(folderTree);
  splitter->addWidget(right);
  // Extra width goes to the files; the folder tree keeps its own when the window grows.
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({260, 1100});
  auto* whole = new QHBoxLayout(this);
  whole->setContentsMargins(0, 0, 0, 0);
  whole->addWidget(splitter);
  // In the Tab order where they would have stood, made with the browser.
  TabOrderAsMadeAfter(this, splitter);
  // A browser already showing shows its parts at once, not on a later turn.
  if (isVisible()) splitter->show();

  // Selecting a folder is what fills the tiles. Code that wants a folder shown sets the tree's
  // current item and lets this connection do the rest.
  connect(folderTree, &QTreeWidget::itemSelectionChanged, this, &ContentBrowser::ShowFolder);
  connect(fileList, &QListWidget::itemDoubleClicked, this, &ContentBrowser::Activate);
}

// Climbs from the widget itself through its parents, so a browser finds itself, and null or a
// widget outside a browser gives null. The flat list is found this way because the constructor
// made the browser its parent.
ContentBrowser* ContentBrowser::For(QWidget* widget) {
  for (QObject* at = widget; at; at = at->parent()) {
    if (auto* browser = qobject_cast<ContentBrowser*>(at)) return browser;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Naming files

void ContentBrowser::Classify(const QString& path, const QList<RecordKindWords>& kinds, QString& kind,
                              QString& tag, int& group) {
  // Records are asked for first: their names end in ".json" too, so an ending that only the
  // window's list knows would otherwise match the table's last JSON row and read as settings.
  if (const RecordKindWords* record = RecordKindOf(path, kinds)) {
    kind = record->phrase;
    tag = QStringLiteral("REC");
    group = 1;
    return;
  }
  const QString lower = path.toLower();
  for (const ByName& row : kByName) {
    if (lower.endsWith(QLatin1String(row.suffix))) {
      kind = QLatin1String(row.kind);
      tag = QLatin1String(row.tag);
      // Taken from the path as given, since EndingTag makes its own capitals: "Arm.Step" gives
      // "STEP".
      if (tag.isEmpty()) tag = EndingTag(path);
      group = row.group;
      return;
    }
  }
  kind = QStringLiteral("a file");
  group = 5;
  tag = EndingTag(path);
}

// Goes by the name alone. A plain ".json" is "a settings file" here, even where LookInto has found
// a part spec inside it and changed the tile.
QString ContentBrowser::NamedAs(const QString& path, const QList<RecordKindWords>& kinds) {
  QString kind, tag;
  int group = 5;
  Classify(path, kinds, kind, tag, group);
  return kind;
}

// The colour of the dot on a tile, chosen by the engine's own word and not by the wording
// TileStateWords shows. A word not listed here gets the light grey of a state that needs no
// attention.
QColor ContentBrowser::StateColour(const QString& state) {
  if (state.isEmpty()) return QColor(56, 56, 56);
  if (state == QLatin1String("refuted") || state == QLatin1String("failed") || state == QLatin1String("flagged"))
    return kRed;
  if (state == QLatin1String("stale") || state == QLatin1String("partial") || state == QLatin1String("could-not-run"))
    return kBlueGrey;
  return QColor(192, 192, 192);
}

// ---------------------------------------------------------------------------
// The walk and the merge

void ContentBrowser::WalkDisk(const QString& folder, const QString& prefix, QStringList& found, int depth) {
  // Two limits bound the search: the number of files found and the depth, where the project folder
  // is depth 0. Links to folders are followed, so a link that leads back to a parent folder is
  // ended by these limits alone.
  if (found.size() >= kWalkCap || depth >= kWalkDepth) return;
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& entry : entries) {
    // Checked again for each entry, because the call for a subfolder may have filled the list;
    // every level then returns in turn.
    if (found.size() >= kWalkCap) return;
    const QString name = entry.fileName();
    if (entry.isDir()) {
      // Skipped by name at any depth, so their files neither appear as tiles nor use up the cap.
      if (name == QLatin1String("node_modules") || name.startsWith(u'.')) continue;
      WalkDisk(entry.filePath(), prefix + name + u'/', found, depth + 1);
    } else {
      found.append(prefix + name);
    }
  }
}

// Gives the path relative to base, or an empty text when it leaves the project. Base must be
// canonical where the folder exists, because links in the path are resolved before the two are
// compared. With base /p, "parts/../arm.step" gives "arm.step", while "../x.step" and a link that
// points out of /p give nothing.
QString ContentBrowser::InsideProject(const QString& path, const QString& base) const {
  const QString absolute = QDir::isAbsolutePath(path) ? path : QDir(base).filePath(path);
  QString resolved = QFileInfo(absolute).canonicalFilePath();
  // A file that does not exist has no canonical path. Its dots are tidied as text instead, so an
  // engine row for a file that is gone still gets its tile.
  if (resolved.isEmpty()) resolved = QDir::cleanPath(absolute);
  const QString relative = QDir(base).relativeFilePath(resolved);
  // "..foo" is a name inside the folder; only a first component of exactly ".." leaves it.
  if (relative.isEmpty() || relative.section(u'/', 0, 0) == QLatin1String("..") || QDir::isAbsolutePath(relative) ||
      relative == QLatin1String("."))
    return QString();
  return relative;
}

void ContentBrowser::ShowProject(const QString& folder, const EngineReply& reply) {
  ShowProjectKeeping(folder, reply, false);
}

void ContentBrowser::ShowAgain() {
  // Before the first ShowProject there is neither a folder nor a reply to show again.
  if (projectFolder.isEmpty() || !shownReply) return;
  // Cleared before the work, so one change noted while hidden leads to one repeat.
  staleWhileHidden = false;
  ShowProjectKeeping(projectFolder, *shownReply, true);
}

void ContentBrowser::FolderMoved(const QString& from, const QString& to) {
  // Cleaned paths are compared, so a trailing slash makes no difference, and the move of some
  // other folder is ignored. The rows are relative to the project, so the kept reply still fits
  // the new place.
  if (projectFolder.isEmpty() || QDir::cleanPath(projectFolder) != QDir::cleanPath(from)) return;
  projectFolder = to;
  ShowAgain();
}

void ContentBrowser::SetRewalkWaitMs(int ms) {
  // Kept in the member as well, because the timer exists only after the first WatchFolders, which
  // reads it from there. Zero or less falls back to 300.
  rewalkWaitMs = ms > 0 ? ms : 300;
  if (rewalk) rewalk->setInterval(rewalkWaitMs);
}

void ContentBrowser::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (staleWhileHidden) ShowAgain();
}

void ContentBrowser::FolderChanged() {
  // Walking the disk for a browser nobody sees is put off; showEvent looks at the flag.
  if (!isVisible()) {
    staleWhileHidden = true;
    return;
  }
  ShowAgain();
}

void ContentBrowser::WatchFolders() {
  if (!watcher) {
    watcher = new QFileSystemWatcher(this);
    rewalk = new QTimer(this);
    rewalk->setSingleShot(true);
    rewalk->setInterval(rewalkWaitMs);
    connect(rewalk, &QTimer::timeout, this, &ContentBrowser::FolderChanged);
    // Each change starts the single-shot timer afresh, so a burst of writes, as in a build, leads
    // to one walk after rewalkWaitMs of quiet.
    connect(watcher, &QFileSystemWatcher::directoryChanged, rewalk, qOverload<>(&QTimer::start));
  }
  const QStringList watched = watcher->directories();
  // The old watches go before the check below, so a project folder that has vanished leaves none
  // behind. Qt warns about an empty list, hence the test.
  if (!watched.isEmpty()) watcher->removePaths(watched);
  if (projectFolder.isEmpty() || !QFileInfo(projectFolder).isDir()) return;
  // The project folder and the folders that hold its files, as many as the machine's
  // watches allow a window to take without starving others.
  QStringList folders{projectFolder};
  QSet<QString> seen;
  for (const File& file : fileRows) {
    if (folders.size() >= kWatchedFolders) break;
    // Climbs from a file's folder to the top and stops at the first folder already seen, whose
    // parents were then seen as well. A file in "a/b/c" adds "a/b/c", "a/b" and "a"; a later one
    // in "a/b" adds nothing.
    for (QString folder = file.folder; !folder.isEmpty() && !seen.contains(folder); folder = FolderOf(folder)) {
      seen.insert(folder);
      // Tested here too, because one climb can add several folders after the test at the head of
      // the outer loop.
      if (folders.size() < kWatchedFolders) folders.append(QDir(projectFolder).filePath(folder));
    }
  }
  watcher->addPaths(folders);
}

void ContentBrowser::ShowProjectKeeping(const QString& folder, const EngineReply& reply, bool keepFolder) {
  // The folder in view, kept when the same project is shown again and it still holds files.
  const QTreeWidgetItem* current = keepFolder && fileList->count() > 0 ? folderTree->currentItem() : nullptr;
  const bool keep = current != nullptr;
  // Copied as text before the tree is cleared, since clearing deletes the item that current points
  // to.
  const QString inView = keep ? current->data(0, Qt::UserRole).toString() : QString();
  // ShowAgain passes in the kept reply itself. Replacing it then could free the object that reply
  // refers to while the code below still reads it.
  if (&reply != shownReply.get()) shownReply = std::make_shared<const EngineReply>(reply);
  projectFolder = folder;
  fileRows.clear();
  folderTree->clear();
  fileList->clear();

  // A reply without a JSON object gives empty lists here, and the files then come from the disk
  // walk alone, without states.
  const QJsonObject answer = reply.json.object();
  const QJsonObject parts = answer.value(QLatin1String("parts")).toObject();
  const QJsonArray rows = parts.value(QLatin1String("rows")).toArray();
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  // When the project is opened through a link, its files resolve to the real folder. Measured from
  // the link they would all seem to lie outside, so the real folder is the base.
  const QString base = canonical.isEmpty() ? folder : canonical;

  // Maps a path to its place in fileRows. It holds an index and not a pointer, because appending
  // may move the rows. The order of the sources matters: the part list first, then the artifacts,
  // then the disk, which only fills gaps.
  QHash<QString, int> rowAt;
  for (const QJsonValue& value : rows) {
    const QJsonObject row = value.toObject();
    const QString given = row.value(QLatin1String("path")).toString();
    // An engine row leads the open, build and edit requests: it must name a file
    // inside the project, by a relative path.
    if (given.isEmpty() || QDir::isAbsolutePath(given)) continue;
    const QString path = InsideProject(given, base);
    // The first row for a path holds; a repeat is dropped even if its state differs.
    if (path.isEmpty() || rowAt.contains(path)) continue;
    File file;
    file.path = path;
    file.state = row.value(QLatin1String("state")).toString();
    file.why = row.value(QLatin1String("why")).toString();
    file.engineKind = row.value(QLatin1String("kind")).toString();
    rowAt.insert(path, static_cast<int>(fileRows.size()));
    fileRows.append(file);
  }

  int recorded = 0;
  for (const QJsonValue& value : answer.value(QLatin1String("artifacts")).toArray()) {
    const QJsonObject artifact = value.toObject();
    const QString location = artifact.value(QLatin1String("location")).toString();
    if (location.isEmpty()) continue;
    // Unlike a part list row, an artifact may give an absolute location, as long as it resolves to
    // a place inside the project.
    const QString path = InsideProject(location, base);
    if (path.isEmpty()) continue;
    const QString status = artifact.value(QLatin1String("status")).toString();
    if (status.isEmpty()) continue;
    ++recorded;
    const QString why = QStringLiteral("recorded as \"%1\" by the engine, last checked %2")
                            .arg(status, artifact.value(QLatin1String("updatedAt")).toString());
    const auto at = rowAt.constFind(path);
    if (at != rowAt.constEnd()) {
      // The recorded status replaces the state from the part list, and the last artifact for a
      // path wins. The engine's kind stays as the part list gave it.
      fileRows[*at].state = status;
      fileRows[*at].why = why;
    } else {
      File file;
      file.path = path;
      file.state = status;
      file.why = why;
      rowAt.insert(path, static_cast<int>(fileRows.size()));
      fileRows.append(file);
    }
  }

  // What the engine's part list names and what the project file names are both
  // listed: a project of sketches and unbuilt parts has no row in the part list, and
  // its files are the project's all the same.
  QSet<QString> engineListed;
  for (const QJsonValue& value : rows) {
    const QString given = value.toObject().value(QLatin1String("path")).toString();
    if (given.isEmpty() || QDir::isAbsolutePath(given)) continue;
    if (const QString path = InsideProject(given, base); !path.isEmpty()) engineListed.insert(path);
  }
  // Beside the part list's rows, the files on disk that only the project file names.
  qsizetype projectOnly = 0;
  QSet<QString> projectListed;
  // The callback is optional; without it no file counts as named by the project file.
  if (listedByProject)
    for (const QString& named : listedByProject())
      if (const QString path = named.isEmpty() ? QString() : InsideProject(named, base); !path.isEmpty())
        projectListed.insert(path);

  QStringList found;
  WalkDisk(folder, QString(), found, 0);
  int diskOnly = 0;
  for (const QString& path : found) {
    // Counted before the skip below, because a file with an artifact already has a row and would
    // be missed. Only files found on disk are counted, so a name in the project file without a
    // file adds nothing.
    if (projectListed.contains(path) && !engineListed.contains(path)) ++projectOnly;
    if (rowAt.contains(path)) continue;
    File file;
    file.path = path;
    rowAt.insert(path, static_cast<int>(fileRows.size()));
    fileRows.append(file);
    // What remains was named by neither the engine nor the project file.
    if (!projectListed.contains(path)) ++diskOnly;
  }

  // Folder, name and kind are worked out once, after the merge, so rows from all sources are
  // treated alike. Nothing is opened yet: LookInto reads a file only when its folder is shown.
  for (File& file : fileRows) {
    file.folder = FolderOf(file.path);
    file.name = file.path.mid(file.path.lastIndexOf(u'/') + 1);
    Classify(file.path, recordKinds, file.kind, file.tag, file.group);
  }

  // The files are still listed after a failed run. Only the summary changes, to the first line of
  // the engine's sentence cut to 160 characters.
  if (!reply.ran || reply.exitCode != 0) {
    countLine = QStringLiteral("the engine did not answer, so nothing here carries a state: ") +
                reply.sentence().section(u'\n', 0, 0).left(160);
  } else {
    qint64 counted = 0;
    const QJsonObject counts =
        parts.value(QLatin1String("counted")).toObject().value(QLatin1String("counts")).toObject();
    for (const QJsonValue& count : counts) counted += count.toInteger();
    // The where line counts the folder shown; this line counts the whole project, and says so.
    countLine =
        QStringLiteral("files in the project  %1        listed by Kesk  %2").arg(fileRows.size()).arg(rows.size() + projectOnly);
    // Said only when the engine counted more than it listed: with 40 rows and counts of 30 and 25,
    // the line adds "of 55 counted".
    if (counted > rows.size()) countLine += QStringLiteral("  of  %1 counted").arg(counted);
    if (recorded > 0) countLine += QStringLiteral("        with a recorded status  %1").arg(recorded);
    if (diskOnly > 0) countLine += QStringLiteral("        not listed by Kesk  %1").arg(diskOnly);
    if (found.size() >= kWalkCap) countLine += QStringLiteral("        the folder search stopped at  %1").arg(kWalkCap);
  }

  // The rows and countLine must be complete by now: the tree is built from the rows' folders, and
  // selecting a folder below writes countLine under the tiles.
  BuildTree();
  WatchFolders();
  const auto holdsFiles = [this](const QString& folder) {
    return std::any_of(fileRows.cbegin(), fileRows.cend(), [&folder](const File& file) { return file.folder == folder; });
  };
  // The folder must still hold files directly, not only in its subfolders; otherwise the view
  // would come back empty and the largest folder is opened instead.
  if (keep && holdsFiles(inView)) {
    for (QTreeWidgetItemIterator it(folderTree); *it; ++it) {
      if ((*it)->data(0, Qt::UserRole).toString() != inView) continue;
      // The tree was built anew, so this changes the selection and so fills the tiles through
      // ShowFolder.
      folderTree->setCurrentItem(*it);
      return;
    }
  }
  OpenLargestFolder();
}

// ---------------------------------------------------------------------------
// The folder tree

void ContentBrowser::BuildTree() {
  folderTree->clear();
  QHash<QString, int> filesIn;
  filesIn.insert(QString(), 0);
  for (const File& file : fileRows) ++filesIn[file.folder];
  QSet<QString> gathered;
  for (auto it = filesIn.cbegin(); it != filesIn.cend(); ++it) {
    // Adds the parents as well, so a folder that holds only other folders still gets a row: one
    // file in "a/b/c" gives the rows a, a/b and a/b/c.
    for (QString folder = it.key(); !folder.isEmpty(); folder = FolderOf(folder)) gathered.insert(folder);
  }
  QStringList folders(gathered.cbegin(), gathered.cend());
  // A parent's path is the beginning of its child's and sorts before it, so the parent's item is
  // already in itemOf when the child needs it.
  std::sort(folders.begin(), folders.end());

  auto* top = new QTreeWidgetItem(folderTree);
  top->setText(0, QDir(projectFolder).dirName());
  // Counts the files directly in the folder, not those further down; the same holds for the other
  // rows.
  top->setText(1, QString::number(filesIn.value(QString())));
  top->setData(0, Qt::UserRole, QString());
  QHash<QString, QTreeWidgetItem*> itemOf;
  for (const QString& folder : folders) {
    // For a folder at the first level FolderOf gives an empty text, which itemOf does not hold, so
    // it goes under the top item.
    QTreeWidgetItem* parent = itemOf.value(FolderOf(folder), top);
    auto* item = new QTreeWidgetItem(parent);
    item->setText(0, folder.mid(folder.lastIndexOf(u'/') + 1));
    item->setToolTip(0, PlainTip(folder));
    item->setText(1, QString::number(filesIn.value(folder)));
    // The full relative path is the row's identity: ShowFolder and the searches through the tree
    // compare it, not the shown name, which may repeat.
    item->setData(0, Qt::UserRole, folder);
    itemOf.insert(folder, item);
  }
  // Above 300 rows, the project's own included, only the first two levels below it are laid open;
  // a smaller tree is opened whole.
  if (folders.size() + 1 > 300) {
    top->setExpanded(true);
    for (int i = 0; i < top->childCount(); ++i) top->child(i)->setExpanded(true);
  } else {
    folderTree->expandAll();
  }
}

void ContentBrowser::OpenLargestFolder() {
  QMap<QString, int> all;
  QMap<QString, int> stated;
  for (const File& file : fileRows) {
    ++all[file.folder];
    if (!file.state.isEmpty()) ++stated[file.folder];
  }
  // Folders with checked files come first: 90 pictures without a state do not beat a folder with
  // two stated parts. Without any state, the plain count decides.
  const QMap<QString, int>& among = stated.isEmpty() ? all : stated;
  QString choice;
  int most = -1;
  for (auto it = among.cbegin(); it != among.cend(); ++it) {
    // Only a greater count replaces the choice, so of equal folders the first in path order wins,
    // the project folder before all others.
    if (it.value() > most) {
      most = it.value();
      choice = it.key();
    }
  }
  for (QTreeWidgetItemIterator it(folderTree); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).toString() != choice) continue;
    // Setting an item that is already current and selected signals nothing, so the tiles have to
    // be filled by hand in that case.
    const bool already = folderTree->currentItem() == *it && (*it)->isSelected();
    folderTree->setCurrentItem(*it);
    folderTree->scrollToItem(*it, QAbstractItemView::EnsureVisible);
    // Scrolling to a deep row may shift the tree sideways, and with its bar switched off a person
    // would have no bar to shift it back.
    folderTree->horizontalScrollBar()->setValue(0);
    if (already) ShowFolder();
    return;
  }
  ShowFolderNamed(choice);
}

// ---------------------------------------------------------------------------
// Tiles

void ContentBrowser::LookInto(File& row) {
  // Only JSON files the name told nothing about are looked into, and each once: specRead is set by
  // the caller, also when the file could not be read.
  if (row.kind != QLatin1String("a settings file") || row.specRead ||
      !row.path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
    return;
  const QFileInfo info(QDir(projectFolder).filePath(row.path));
  // Only a regular file is read: a FIFO or a device says size 0 and would never end.
  if (!info.isFile() || info.size() > kLookLimit) return;
  QFile file(info.filePath());
  if (!file.open(QIODevice::ReadOnly)) return;
  // The read has its own limit, so a file that grows after the size test is still not read whole.
  const QJsonDocument document = QJsonDocument::fromJson(file.read(kLookLimit + 1));
  if (!document.isObject()) return;
  const QJsonObject top = document.object();
  // The first key present decides, so a spec with both "solid" and "parts" is a part spec. The new
  // kind changes what a double click does as well: a part spec is built, while the other two open
  // in the editor.
  if (top.contains(QLatin1String("solid"))) {
    row.kind = QStringLiteral("a part spec");
    row.tag = QStringLiteral("SPEC");
  } else if (top.contains(QLatin1String("rig"))) {
    row.kind = QStringLiteral("a rig spec");
    row.tag = QStringLiteral("RIG");
  } else if (top.contains(QLatin1String("parts"))) {
    row.kind = QStringLiteral("an assembly spec");
    row.tag = QStringLiteral("ASM");
  } else {
    return;
  }
  row.group = 0;
}

QIcon ContentBrowser::Tile(const QString& tag, int group, const QString& state) {
  static QHash<QString, QIcon> drawn;
  // The picture depends on these three values alone, so files alike in them share one icon for as
  // long as the program runs. Anything new that alters the drawing must go into the key.
  const QString key = QStringLiteral("%1/%2/%3").arg(tag, QString::number(group), state);
  const auto found = drawn.constFind(key);
  if (found != drawn.constEnd()) return *found;
  QPixmap picture(64, 64);
  picture.fill(Qt::transparent);
  {
    // The inner block ends the painter before the picture is made into an icon; a pixmap should
    // not be copied while it is being painted on.
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(56, 56, 56), 1));
    painter.setBrush(QColor(26, 26, 26));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 63, 63), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BandColour(group));
    painter.drawRect(QRectF(1, 55, 62, 8));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(QColor(200, 200, 200));
    painter.drawText(QRectF(0, 2, 64, 50), Qt::AlignCenter, tag);
    painter.setPen(Qt::NoPen);
    painter.setBrush(StateColour(state));
    painter.drawEllipse(QRectF(49, 5, 10, 10));
  }
  const QIcon icon(picture);
  drawn.insert(key, icon);
  return icon;
}

void ContentBrowser::ShowFolder() {
  const QTreeWidgetItem* current = folderTree->currentItem();
  // Without a current row the empty text is passed on, which shows the files directly in the
  // project folder.
  ShowFolderNamed(current ? current->data(0, Qt::UserRole).toString() : QString());
}

void ContentBrowser::ShowFolderNamed(const QString& folder) {
  fileList->clear();
  for (File& row : fileRows) {
    if (row.folder != folder) continue;
    LookInto(row);
    // Set for each row shown, so coming back to the folder opens no file again. ShowProjectKeeping
    // makes new rows, and with them a new look.
    row.specRead = true;
    auto* tile = new QListWidgetItem(fileList);
    tile->setText(QStringLiteral("%1\n%2\n%3")
                      .arg(row.name, row.kind, TileStateWords(row.state)));
    tile->setIcon(Tile(row.tag, row.group, row.state));
    tile->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    tile->setSizeHint(QSize(146, 160));
    tile->setData(PathRole, row.path);
    // Activate goes by this stored kind, so it has to be set after LookInto has had its say.
    tile->setData(KindRole, row.kind);
    QString tip = row.path + u'\n' + row.kind;
    if (!row.state.isEmpty()) {
      tip += u'\n' + row.state;
      // The tooltip keeps the engine's own word for the state, while the tile above shows the
      // wording of TileStateWords.
      if (!row.engineKind.isEmpty()) tip += QStringLiteral(", kind %1").arg(row.engineKind);
      if (!row.why.isEmpty()) tip += u'\n' + row.why;
    } else {
      tip += QStringLiteral("\nKesk's list of the project's files does not name this file, so nothing has been checked "
                            "about it");
    }
    tile->setToolTip(PlainTip(tip));
    const QColor colour = StateColour(row.state);
    if (colour == kRed || colour == kBlueGrey) tile->setForeground(colour);
  }
  if (projectFolder.isEmpty()) {
    whereLine->setText(QStringLiteral("No project open"));
    return;
  }
  const QString shown = folder.isEmpty() ? QDir(projectFolder).dirName() : folder;
  whereLine->setText(QStringLiteral("%1  -  %2 files").arg(shown, QString::number(fileList->count())));
  saysLine->setText(fileList->count() > 0 ? countLine : QStringLiteral("Folder is empty        %1").arg(countLine));
}

// Paths are relative to the project folder, as stored on the tiles; the caller has to join them to
// it.
QStringList ContentBrowser::PickedFiles() const {
  QStringList picked;
  for (const QListWidgetItem* tile : fileList->selectedItems()) {
    const QString path = tile->data(PathRole).toString();
    if (!path.isEmpty()) picked.append(path);
  }
  return picked;
}

void ContentBrowser::Activate(QListWidgetItem* tile) {
  if (!tile) return;
  // Everything needed is copied from the tile first. A slot run by one of the signals below may
  // show the project again, which clears the list and deletes the tile.
  const QString relative = tile->data(PathRole).toString();
  const QString kind = tile->data(KindRole).toString();
  const QString path = QDir(projectFolder).filePath(relative);
  if (kind == QLatin1String("a Kesk project")) {
    emit ProjectRequested(path);
    // Written after the signal, so the message stands even when a directly connected slot has
    // refilled the line.
    saysLine->setText(QStringLiteral("Opening %1").arg(relative));
    return;
  }
  if (kind == QLatin1String("a sketch")) {
    emit EditRequested(path);
    saysLine->setText(QStringLiteral("Opening %1 in the sketcher").arg(relative));
    return;
  }
  // The sketch verb's record is written beside the sketch it read back: the person who
  // opens it wants that sketch, in the sketcher, not the verb's answer in an editor.
  if (const QString ending = RecordEnding(SketchRecordKind()); relative.endsWith(ending, Qt::CaseInsensitive)) {
    // "arm.cadsketch.json" is cut by the length of its ending to "arm" and becomes
    // "arm.sketch.json" in the same folder.
    const QString sketch = relative.left(relative.size() - ending.size()) + QStringLiteral(".sketch.json");
    if (QFileInfo(QDir(projectFolder).filePath(sketch)).isFile()) {
      emit EditRequested(QDir(projectFolder).filePath(sketch));
      saysLine->setText(QStringLiteral("Opening %1 in the sketcher").arg(sketch));
    } else {
      saysLine->setText(
          QStringLiteral("%1  a sketch record  -  its sketch %2 is not in the folder, so there is no sketch to open")
              .arg(relative, sketch));
    }
    return;
  }
  if (kind == QLatin1String("a part spec")) {
    emit BuildRequested(path);
    saysLine->setText(QStringLiteral("Building %1").arg(relative));
    return;
  }
  if (kind == QLatin1String("a mesh")) {
    emit OpenRequested(path);
    saysLine->setText(QStringLiteral("Opening %1").arg(relative));
    return;
  }
  // Asked before the plain endings, since each record also ends in ".json" and would otherwise go
  // to the editor even when the window has a page for it.
  if (const RecordKindWords* record = RecordKindOf(relative, recordKinds)) {
    if (record->opens) {
      emit RecordRequested(path);
      saysLine->setText(QStringLiteral("Opening %1").arg(relative));
    } else {
      emit EditRequested(path);
      saysLine->setText(QStringLiteral("Opening %1 in the editor (%2)").arg(relative, record->phrase));
    }
    return;
  }
  for (const char* ending : {".json", ".yaml", ".yml", ".md", ".txt"}) {
    if (!relative.endsWith(QLatin1String(ending), Qt::CaseSensitive)) continue;
    emit EditRequested(path);
    saysLine->setText(QStringLiteral("Opening %1 in the editor").arg(relative));
    return;
  }
  // Reached by files that no case above takes, such as pictures and videos. No signal is sent, and
  // the line under the tiles says so.
  saysLine->setText(QStringLiteral("%1  %2  -  cannot be opened").arg(relative, kind));
}
