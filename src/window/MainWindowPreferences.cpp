// Autosave and recovery: while the project has unsaved changes a copy of the working
// set is written beside its project file and noted under this process; a later start
// offers the newest copy that a window which no longer runs left behind.

#include "window/HomeFamily.h"
#include "window/MainWindow.h"
#include "window/VoiceFamily.h"
#include "window/RecordOpenersFamily.h"
#include "window/DocumentsFamily.h"
#include "window/OffersFamily.h"
#include "window/MenuBook.h"
#include "window/ProjectFamily.h"

#include "assist/AssistPage.h"
#include "common/Figures.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "settings/PreferencesWindow.h"
#include "settings/SettingsTree.h"

#include "viewport/ViewportWidget.h"
#include "window/ProjectLifeFamily.h"
#include "window/Workspaces.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Differs from a project file's ending, so the path alone tells an autosave from a project.
// AutosaveFileFor relies on that.
const QString kAutosaveEnding = QStringLiteral(".keskproj.autosave.json");

// A project file's name less ".keskproj.json" (written so exactly), else less its
// last suffix.
QString AutosaveBaseName(const QString& projectFile) {
  const QFileInfo info(projectFile);
  const QString suffix = QStringLiteral(".keskproj.json");
  const QString name = info.fileName();
  // The match is case-sensitive: "Gear.v2.keskproj.json" gives "Gear.v2", but "Gear.KESKPROJ.JSON"
  // loses only its last suffix and gives "Gear.KESKPROJ".
  return name.endsWith(suffix) ? name.left(name.size() - suffix.size()) : info.completeBaseName();
}

QString AutosaveItemCount(int items) {
  return QStringLiteral("%1 item%2")
      .arg(Figures::Grouped(QString::number(items)), items == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace

// Derives the autosave's path and, through projectFile, the project file that a recovery will save
// to. The working set's own file comes first, then the project folder; with neither, the result is
// empty and projectFile is left untouched. projectFile may be null. For "/w/Gear.keskproj.json"
// the result is "/w/.Gear.keskproj.autosave.json".
QString MainWindow::AutosaveFileFor(QString* projectFile) const {
  QString folder;
  QString base;
  QString projectPath;
  // A working set opened from an autosave is passed over here, or the next autosave would be named
  // after an autosave and a recovery would save over that file instead of the project.
  if (!project().workingSet.path.isEmpty() && !project().workingSet.path.endsWith(kAutosaveEnding)) {
    projectPath = QFileInfo(project().workingSet.path).absoluteFilePath();
    folder = QFileInfo(projectPath).absolutePath();
    base = AutosaveBaseName(projectPath);
  } else if (!projectRoot.isEmpty()) {
    // A project never saved takes the name of its folder: "/w/Gear" gives
    // "/w/Gear/Gear.keskproj.json". That file need not exist yet.
    folder = QFileInfo(projectRoot).absoluteFilePath();
    base = QDir(folder).dirName();
    projectPath = QDir(folder).filePath(base + QStringLiteral(".keskproj.json"));
  } else {
    return QString();
  }
  if (projectFile) *projectFile = projectPath;
  return QDir(folder).filePath(QLatin1Char('.') + base + kAutosaveEnding);
}

// Writes the copy and then notes it, or returns false with the cause in reason. The unsaved mark
// stays set, because the project file itself has not been written, so later ticks write again
// until a real save.
bool MainWindow::AutosaveNow(QString& reason) {
  if (project().workingSet.items.isEmpty() && project().workingSet.placements.isEmpty() && project().workingSet.arrangement.isEmpty()) {
    reason = QStringLiteral("Project is empty.");
    return false;
  }
  if (!project().unsaved) {
    reason = QStringLiteral("No changes since the last save.");
    return false;
  }
  QString projectPath;
  const QString file = AutosaveFileFor(&projectPath);
  if (file.isEmpty()) {
    reason = QStringLiteral("No project folder open. Use Save Project As.");
    return false;
  }
  // A copy: the window's own working set keeps its file, names and witnesses.
  Project copy = project().workingSet;
  // What is shown and the assistant's state live outside the working set, so they are put into the
  // copy here; otherwise a recovery would come back without them.
  copy.open = project().shownItemKey;
  if (copy.name.isEmpty()) copy.name = AutosaveBaseName(projectPath);
  if (const AssistPage* assist = projectLife().TheAssistPage()) copy.assist = assist->SaveState();
  // The note is made only after a successful write, so no note is made for a copy that failed.
  if (!copy.Write(file, voice().ShellSays(), reason)) return false;
  Preferences::Unfinished note;
  // The system can give a process number out again after the process ends, so the start of the
  // process is noted beside it.
  note.id = QCoreApplication::applicationPid();
  note.autosave = file;
  note.project = projectPath;
  // OfferRecovery parses this text with the same format and converts it from UTC to local time, so
  // the two formats must stay equal.
  note.at = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
  note.items = int(project().workingSet.items.size());
  note.started = Preferences::ProcessStarted(note.id);
  Preferences::The()->NoteAutosave(note);
  return true;
}

// A second call does nothing, so the timer is connected once. It belongs to the window and is
// destroyed with it.
void MainWindow::WireAutosave() {
  if (autosaveTimer) return;
  autosaveTimer = new QTimer(this);
  connect(autosaveTimer, &QTimer::timeout, this, &MainWindow::AutosaveTick);
  RestartAutosave();
}

// Applies the current interval by stopping the timer and starting it afresh, or leaves it stopped
// when autosave is off. A probe interval overrides the preferences, even when they turn autosave
// off.
void MainWindow::RestartAutosave() {
  if (!autosaveTimer) return;
  autosaveTimer->stop();
  if (autosaveProbeMs > 0) {
    autosaveTimer->start(autosaveProbeMs);
  } else if (Preferences::The()->Autosave()) {
    // A stored 0 becomes 1 minute and 500 becomes 120. Without the lower limit, an interval of 0
    // would fire on every pass of the event loop.
    const int minutes = std::clamp(Preferences::The()->AutosaveMinutes(), 1, 120);
    autosaveTimer->start(minutes * 60000);
  }
}

// With nobody at the window only a probe writes autosaves. A refusal, such as no changes since the
// last save, is dropped without a message, since it can recur at every tick.
void MainWindow::AutosaveTick() {
  if (nobodyHere && autosaveProbeMs <= 0) return;
  QString ignored;
  if (!AutosaveNow(ignored) || autosaveProbeMs <= 0) return;
  std::printf("autosaved %s\n", AutosaveFileFor().toUtf8().constData());
  // Output to a pipe is buffered, so without the flush a program reading it would see the line
  // late.
  std::fflush(stdout);
}

// Offers the first note in a box and returns at once, since open() does not wait for the answer.
// The box lives on the heap and deletes itself on closing; the work happens later in the
// buttonClicked handler.
void MainWindow::OfferRecovery() {
  const QList<Preferences::Unfinished> notes = Preferences::The()->LeftUnfinished();
  if (notes.isEmpty()) return;
  const Preferences::Unfinished note = notes.first();
  auto* box = new QMessageBox(this);
  box->setObjectName(QStringLiteral("RecoverProjectBox"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setIcon(QMessageBox::Warning);
  box->setWindowTitle(QStringLiteral("Recover Project"));
  // The text holds a file name, which automatic detection could take for markup.
  box->setTextFormat(Qt::PlainText);
  box->setText(QStringLiteral("%1 was not saved when Kesk last closed.").arg(AutosaveBaseName(note.project)));
  const QString at = QDateTime::fromString(note.at, Qt::ISODateWithMs)
                         .toLocalTime()
                         .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
  QString informative =
      QStringLiteral(
          "Autosave from %1 contains %2. Recover opens it and saves it as %3. Discard deletes the autosave.")
          .arg(at, AutosaveItemCount(note.items), QFileInfo(note.project).fileName());
  if (notes.size() > 1)
    informative += QStringLiteral(" %1 more autosaves follow.").arg(QString::number(notes.size() - 1));
  box->setInformativeText(informative);
  QPushButton* recover = box->addButton(QStringLiteral("Recover"), QMessageBox::AcceptRole);
  recover->setProperty("handId", QStringLiteral("recovery.recover"));
  QPushButton* discard = box->addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
  discard->setProperty("handId", QStringLiteral("recovery.discard"));
  box->setDefaultButton(recover);
  box->setWindowModality(Qt::WindowModal);
  // One answer per box, taken once the box is gone: the recovery opens and saves a
  // project, and a click may be delivered again while that work runs.
  auto answered = std::make_shared<bool>(false);
  connect(box, &QMessageBox::buttonClicked, this,
          [this, note, recover, discard, answered](QAbstractButton* clicked) {
            if (*answered) return;
            *answered = true;
            const bool recovering = clicked == recover;
            // Any button other than these two leaves the note and its autosave as they are.
            if (!recovering && clicked != discard) return;
            // The zero timer lets the click handler finish before a project is opened. With this
            // as its context, the work is dropped if the window is destroyed first. The note is
            // captured by value because it outlives OfferRecovery.
            QTimer::singleShot(0, this, [this, note, recovering] {
              if (!recovering) {
                Preferences::The()->ForgetAutosave(note.id);
                return;
              }
              QString reason;
              if (!RecoverNote(note, reason)) SayRefused(QStringLiteral("Recovering the project"), reason);
            });
          });
  box->open();
}

// The recovery without a box: it takes the same first note that OfferRecovery would show.
bool MainWindow::RecoverNewest(QString& reason) {
  const QList<Preferences::Unfinished> notes = Preferences::The()->LeftUnfinished();
  if (notes.isEmpty()) {
    reason = QStringLiteral("No autosave to recover.");
    return false;
  }
  return RecoverNote(notes.first(), reason);
}

// Opens the autosave, saves it under the project's name, and only then forgets the note. If either
// step fails the note stays, so the recovery can be tried again, and reason tells which step
// refused.
bool MainWindow::RecoverNote(const Preferences::Unfinished& note, QString& reason) {
  if (!QFileInfo(note.autosave).isFile()) {
    reason = QStringLiteral("No autosave to recover.");
    return false;
  }
  if (!projectLife().OpenProjectFile(note.autosave, reason)) return false;
  if (!projectLife().SaveProjectAs(note.project, reason)) return false;
  Preferences::The()->ForgetAutosave(note.id);
  return true;
}

QStringList MainWindow::RecoveryOffered() const {
  QStringList lines;
  for (const Preferences::Unfinished& note : Preferences::The()->LeftUnfinished())
    lines << QStringLiteral("offer %1 %2 %3")
                 .arg(QFileInfo(note.project).fileName(), QFileInfo(note.autosave).fileName(),
                      QString::number(note.items));
  return lines;
}

// Sets up a project of one mesh and starts a fast autosave without waiting for it; AutosaveTick
// later prints a line for each copy written. Returns 2 when the folder has no "probe.stl", else 0.
int MainWindow::AutosaveProbe(const QString& folder, int intervalMs) {
  NobodyIsHere();
  projectRoot = QFileInfo(folder).absoluteFilePath();
  Engine::SetProjectRoot(projectRoot);
  const QString mesh = QDir(projectRoot).filePath(QStringLiteral("probe.stl"));
  if (!QFileInfo::exists(mesh)) {
    std::fprintf(stderr, "the probe needs %s and it is not there\n", mesh.toUtf8().constData());
    return 2;
  }
  ProjectItem item;
  item.name = QStringLiteral("probe");
  item.kind = QStringLiteral("mesh");
  item.path = project().workingSet.Stow(mesh);
  item.producedBy = QStringLiteral("dazovived --autosave-probe");
  item.engine = QStringLiteral("none");
  item.witness = Witness::Of(mesh);
  project().workingSet.Add(item);
  project().shownItemKey = item.key();
  project().workingSet.open = project().shownItemKey;
  // AutosaveNow refuses an empty project and one without changes, so both the item above and this
  // mark are needed.
  project().unsaved = true;
  project().NoteProjectState();
  // Must be set before the timer starts, since RestartAutosave reads it and AutosaveTick lets a
  // positive value through with nobody here. An interval of 10 is raised to 50 milliseconds.
  autosaveProbeMs = std::max(intervalMs, 50);
  WireAutosave();
  // WireAutosave returns early when a timer already exists, so the new interval takes effect there
  // only through this call.
  RestartAutosave();
  return 0;
}

namespace {

// The path with the home folder written "~", only where a "/" follows it.
QString RecentTip(const QString& path) {
  // The "/" in the test keeps a neighbour's folder whole: with home "/home/u", "/home/u2/x" stays
  // as it is instead of becoming "~2/x".
  const QString home = QDir::homePath();
  if (path.startsWith(home + QLatin1Char('/'))) return QLatin1Char('~') + path.mid(home.size());
  return path;
}

void RecentWhy(QAction* action, const QString& why, const QString& tip) {
  action->setProperty("handWhy", why);
  action->setStatusTip(tip);
  action->setToolTip(tip);
}

// A menu entry's text as a label: every "..." removed.
QString KeyRowLabel(const QString& text) {
  QString label = text;
  label.remove(QStringLiteral("..."));
  return label;
}

// Every action of a menu and its submenus that carries a hand id, the menus taken as
// they stand (opening them as if shown would rebuild what a setter just changed).
void CommandsUnder(const QList<QAction*>& actions, QList<QAction*>& found) {
  // Recurses into a submenu before testing the action that opens it. An action that sits in
  // several menus is listed once.
  for (QAction* action : actions) {
    if (QMenu* menu = action->menu()) CommandsUnder(menu->actions(), found);
    if (!action->property("handId").toString().isEmpty() && !found.contains(action)) found << action;
  }
}

}  // namespace

// Ties the stored preferences to this window: change signals, autosave, the recent menu, the
// shortcuts, and the callbacks of the preferences window. The menu bar must be built before this
// runs, since the File menu is looked up in it by its exact text.
void MainWindow::WirePreferences() {
  connect(Preferences::The(), &Preferences::Changed, this, &MainWindow::PreferencesGroupChanged);
  WireAutosave();
  QMenu* file = nullptr;
  for (QAction* action : menuBar()->actions())
    if (action->menu() && action->text() == QLatin1String("&File")) file = action->menu();
  if (file && !recentMenu) {
    // The recent menu goes right after "Open Sample...". If that entry is missing or stands last,
    // before stays null and the menu is appended at the end.
    QAction* before = nullptr;
    const QList<QAction*> entries = file->actions();
    for (qsizetype i = 0; i + 1 < entries.size(); ++i)
      if (entries.at(i)->text() == QLatin1String("Open Sample...")) before = entries.at(i + 1);
    recentMenu = new QMenu(QStringLiteral("Recent Projects"), file);
    if (before)
      file->insertMenu(before, recentMenu);
    else
      file->addMenu(recentMenu);
    // Refilled at each opening, so that a file removed meanwhile shows as missing. The call below
    // fills it once now, before anyone opens it.
    connect(recentMenu, &QMenu::aboutToShow, this, &MainWindow::FillRecentMenu);
    FillRecentMenu();
  }
  QSettings& layout = LayoutStore();
  // The group must be closed again below: the store is held by reference, and a key written later
  // as "Shortcuts/..." would otherwise land inside a second "Shortcuts" group.
  layout.beginGroup(QStringLiteral("Shortcuts"));
  const QStringList ids = layout.childKeys();
  for (const QString& id : ids) {
    // An id with no command is skipped and its stored value kept. A shortcut that was cleared is
    // stored as well, so it clears the command's built-in key again at each start.
    if (QAction* action = Command(id))
      action->setShortcut(QKeySequence::fromString(layout.value(id).toString(), QKeySequence::PortableText));
  }
  layout.endGroup();

  // The preferences window outlives no one's promise: each callback checks that this
  // window is still there.
  const QPointer<MainWindow> window(this);
  PreferencesWindow::SetKeyboardSource(
      [window] {
        QList<PreferencesWindow::KeyRow> rows;
        if (!window) return rows;
        for (const KeyRow& row : window->KeyboardRows()) rows.append({row.id, row.label, row.menuPath, row.shortcut});
        return rows;
      },
      [window](const QString& id, const QKeySequence& keys) {
        if (!window) return QStringLiteral("No window to set it on.");
        return window->SetCommandShortcut(id, keys);
      });
  PreferencesWindow::SetSetupOpener([window] {
    if (window) window->offers().OpenAiSetup();
  });
}

// Refreshes only what the changed group affects; a group not named here changes nothing in this
// window.
void MainWindow::PreferencesGroupChanged(const QString& group) {
  if (group == QLatin1String("display")) {
    if (viewport) viewport->LookChanged();
  } else if (group == QLatin1String("units")) {
    if (viewport) viewport->update();
    RefreshStatus();
    const OpenDocument* front = docs().DocumentInFront();
    if (front && front->path.endsWith(QLatin1String(".json"))) {
      // The record's sheet shows its figures in the new units, in the same tab.
      QString ignored;
      // Set around this one call only, so that later openings are not taken for a reopening.
      projectLife().reopening = true;
      openers().OpenRecordFileByKind(front->path, ignored);
      projectLife().reopening = false;
    }
  } else if (group == QLatin1String("files")) {
    // This group holds the recent count as well as the autosave settings, so both the timer and
    // the menu are renewed.
    RestartAutosave();
    FillRecentMenu();
  } else if (group == QLatin1String("recent")) {
    FillRecentMenu();
  }
}

// Rebuilds the recent list from the preferences. The start page is filled first, before the early
// return, so it is renewed even when there is no menu yet.
void MainWindow::FillRecentMenu() {
  home().FillStartRecent();
  if (!recentMenu) return;
  recentMenu->clear();
  const QStringList recent = Preferences::The()->Recent();
  int n = 0;
  for (const QString& path : recent) {
    ++n;
    // A missing project keeps its place and number but is disabled and says why, so the entries
    // after it do not move up.
    const bool there = QFileInfo::exists(path);
    QString text = QStringLiteral("%1  %2").arg(QString::number(n), QFileInfo(path).fileName());
    if (!there) text += QStringLiteral("  (missing)");
    QAction* entry = recentMenu->addAction(text);
    entry->setProperty("handId", QStringLiteral("file.recent.%1").arg(n));
    entry->setEnabled(there);
    entry->setToolTip(RecentTip(path));
    if (!there) {
      entry->setProperty("handWhy", QStringLiteral("Project not found."));
      entry->setStatusTip(QStringLiteral("Project not found."));
    }
    connect(entry, &QAction::triggered, this, [this, path] {
      QString reason;
      if (!projectLife().OpenProjectFile(path, reason))
        SayRefused(QStringLiteral("Opening a recent project"), reason);
    });
  }
  if (recent.isEmpty()) {
    // An empty list has two causes, a count of 0 in the preferences or nothing opened yet, and the
    // disabled entry tells which.
    const bool off = Preferences::The()->RecentCount() == 0;
    QAction* none =
        recentMenu->addAction(off ? QStringLiteral("Recent List Off") : QStringLiteral("No Recent Projects"));
    none->setProperty("handId", QStringLiteral("file.recent.none"));
    none->setEnabled(false);
    const QString why = off ? QStringLiteral("the preferences keep no recent projects (files/recentCount is 0)")
                            : QStringLiteral("no project has been opened or saved here yet");
    RecentWhy(none, why, why);
  }
  recentMenu->addSeparator();
  QAction* clear = recentMenu->addAction(QStringLiteral("Clear Recent"));
  clear->setProperty("handId", QStringLiteral("file.recent.clear"));
  clear->setEnabled(!recent.isEmpty());
  if (recent.isEmpty())
    RecentWhy(clear, QStringLiteral("the list is empty"), QStringLiteral("List is empty."));
  connect(clear, &QAction::triggered, this, [] { Preferences::The()->ClearRecent(); });
}

// Collects the commands whose keys can be set, one row each. The menu path is cut by the label and
// the three characters before it: of a path of 13 characters with a label of 6, the first 4 stay.
// The lower limit of 0 matters because left() returns the whole string for a negative length.
QList<MainWindow::KeyRow> MainWindow::KeyboardRows() {
  QList<KeyRow> rows;
  for (const MenuBook::MenuRow& row : menus().MenuRows()) {
    if (!row.action || row.id.isEmpty() || row.repeat || !row.action->isVisible()) continue;
    // These entries are remade at every refill, so a shortcut set on one would be lost.
    if (row.id.startsWith(QLatin1String("file.recent."))) continue;
    KeyRow key;
    key.id = row.id;
    key.label = KeyRowLabel(row.label);
    // The path names the menus above the entry, not the entry itself.
    key.menuPath = row.path.left(std::max<qsizetype>(0, row.path.size() - row.label.size() - 3));
    key.shortcut = row.action->shortcut();
    rows << key;
  }
  return rows;
}

// Returns an empty string on success, else a sentence for the person. A key in use is refused
// rather than moved, because Qt treats a shortcut shared by two enabled actions as ambiguous and
// triggers neither. An empty sequence clears the shortcut and skips that check, since any number
// of commands may have none.
QString MainWindow::SetCommandShortcut(const QString& id, const QKeySequence& sequence) {
  QAction* action = Command(id);
  if (!action) return QStringLiteral("No command of that name.");
  if (!sequence.isEmpty()) {
    QList<QAction*> commands;
    CommandsUnder(menuBar()->actions(), commands);
    for (QAction* other : std::as_const(commands)) {
      if (other == action || other->shortcut() != sequence) continue;
      return QStringLiteral("%1 is %2's shortcut: clear it there first.")
          .arg(sequence.toString(QKeySequence::NativeText), KeyRowLabel(other->text()));
    }
  }
  action->setShortcut(sequence);
  // WirePreferences reads this back at the next start, so the key and the portable format must
  // match there. The native format depends on the platform and is used only in the message.
  LayoutStore().setValue(QStringLiteral("Shortcuts/%1").arg(id),
                         sequence.toString(QKeySequence::PortableText));
  return QString();
}

void MainWindow::OpenPreferencesWindow() { PreferencesWindow::OpenWindow(this, QString()); }

void MainWindow::OpenSettingsWindow(const QString& section, const QString& find) {
  SettingsTree::OpenWindow(this, section, find);
}
