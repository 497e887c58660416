// The preferences as the window follows them: their changes by group, the Recent
// Projects submenu, the commands' shortcuts in the layout settings, and the windows the
// menus open over the window.

#include "window/docks/PreferencesFamily.h"

#include "window/documents/AutosaveFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/menus/MenuBook.h"
#include "window/assistant/OffersFamily.h"
#include "window/docks/PreferencesContext.h"
#include "window/documents/ProjectLifeFamily.h"

#include "common/LayoutStore.h"
#include "common/Preferences.h"
#include "settings/PreferencesWindow.h"
#include "settings/SettingsTree.h"
#include "viewport/ViewportWidget.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>

#include <algorithm>
#include <utility>

namespace {

// The path with the home folder written "~", only where a "/" follows it.
QString RecentTip(const QString& path) {
  // The slash in the test keeps a sibling folder from matching. With home /home/ann, /home/ann/a/b
  // becomes ~/a/b, as mid keeps the slash, while /home/annex/b stays as it is.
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
  // A submenu's commands are added before the entry that opens it. The contains test keeps an
  // action that sits in two menus from being listed twice.
  for (QAction* action : actions) {
    if (QMenu* menu = action->menu()) CommandsUnder(menu->actions(), found);
    if (!action->property("handId").toString().isEmpty() && !found.contains(action)) found << action;
  }
}

}  // namespace

// Only the reference is kept, so the context must outlive this object. Nothing is connected until
// WirePreferences runs.
PreferencesFamily::PreferencesFamily(PreferencesContext& window) : window(window) {}

PreferencesFamily::~PreferencesFamily() = default;

// Needs the menu bar already built, since the File menu, the place for the submenu and the
// commands with kept shortcuts are all looked up in it.
void PreferencesFamily::WirePreferences() {
  connect(Preferences::The(), &Preferences::Changed, this, &PreferencesFamily::PreferencesGroupChanged);
  window.autosave().WireAutosave();
  QMenu* file = nullptr;
  for (QAction* action : window.Host().menuBar()->actions())
    if (action->menu() && action->text() == QLatin1String("&File")) file = action->menu();
  if (file && !recentMenu) {
    QAction* before = nullptr;
    const QList<QAction*> entries = file->actions();
    // insertMenu places a menu before an action, so the entry after the sample one is wanted: in
    // New, Open Sample..., Save that is Save. Stopping one short of the end keeps i + 1 in range;
    // when the sample entry is last or absent, the submenu goes at the end.
    for (qsizetype i = 0; i + 1 < entries.size(); ++i)
      if (entries.at(i)->text() == QLatin1String("Open Sample...")) before = entries.at(i + 1);
    recentMenu = new QMenu(QStringLiteral("Recent Projects"), file);
    if (before)
      file->insertMenu(before, recentMenu);
    else
      file->addMenu(recentMenu);
    connect(recentMenu, &QMenu::aboutToShow, this, &PreferencesFamily::FillRecentMenu);
    // Filled once now as well as at each opening, so its entries exist for code that walks the
    // menus without showing them.
    FillRecentMenu();
  }
  QSettings& layout = LayoutStore();
  // The group prefixes every key used through this settings object until endGroup, so the two
  // calls must stay paired.
  layout.beginGroup(QStringLiteral("Shortcuts"));
  const QStringList ids = layout.childKeys();
  for (const QString& id : ids) {
    // A kept id with no command now is passed over, and its stored value stays.
    if (QAction* action = window.Command(id))
      action->setShortcut(QKeySequence::fromString(layout.value(id).toString(), QKeySequence::PortableText));
  }
  layout.endGroup();

  // The preferences window outlives no one's promise: each callback checks that this
  // window is still there (its families go with it).
  const QPointer<PreferencesFamily> family(this);
  PreferencesWindow::SetKeyboardSource(
      [family] {
        QList<PreferencesWindow::KeyRow> rows;
        if (!family) return rows;
        // The two KeyRow types are matched by position, so the order of these four must follow the
        // fields of the preferences window's own struct.
        for (const KeyRow& row : family->KeyboardRows()) rows.append({row.id, row.label, row.menuPath, row.shortcut});
        return rows;
      },
      [family](const QString& id, const QKeySequence& keys) {
        if (!family) return QStringLiteral("No window to set it on.");
        return family->SetCommandShortcut(id, keys);
      });
  PreferencesWindow::SetSetupOpener([family, this] {
    if (family) window.offers().OpenAiSetup();
  });
}

void PreferencesFamily::PreferencesGroupChanged(const QString& group) {
  if (group == QLatin1String("display")) {
    if (ViewportWidget* viewport = window.Viewport()) viewport->LookChanged();
  } else if (group == QLatin1String("units")) {
    // Asked before the redraws below, which take the row away; asked afterwards, the answer would
    // be lost and the row not added again.
    const bool faceRow = window.ShowsPickedFaceRow();
    if (ViewportWidget* viewport = window.Viewport()) viewport->update();
    window.RefreshStatus();
    window.RedrawProperties();
    window.RedrawStudyFigures();
    const OpenDocument* front = window.docs().DocumentInFront();
    if (front && front->path.endsWith(QLatin1String(".json"))) {
      // The record's sheet shows its figures in the new units, in the same tab.
      QString ignored;
      // Held true only around the reopening, so that an ordinary opening later is not taken for
      // one. A refusal's text is dropped.
      window.projectLife().reopening = true;
      window.OpenRecordFileByKind(front->path, ignored);
      window.projectLife().reopening = false;
    }
    // Last, since every redraw of the Properties above takes the pick's row away.
    window.SayPickedFaceAgain(faceRow);
  } else if (group == QLatin1String("files")) {
    window.autosave().RestartAutosave();
    FillRecentMenu();
  } else if (group == QLatin1String("recent")) {
    FillRecentMenu();
  }
}

void PreferencesFamily::FillRecentMenu() {
  // Comes before the null test, so the Home page's list is filled even when no submenu was made.
  window.FillStartRecent();
  if (!recentMenu) return;
  // Clearing deletes the entries the menu owns, and their connections go with them, so refilling
  // does not pile up handlers.
  recentMenu->clear();
  const QStringList recent = Preferences::The()->Recent();
  int n = 0;
  for (const QString& path : recent) {
    ++n;
    const bool there = QFileInfo::exists(path);
    // Both values go into one arg call, which replaces in a single pass: a file name that itself
    // contains %1 is left alone. A missing second project named plan reads "2  plan  (missing)"
    // and keeps its number.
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
    // The path is captured by value, since the loop's reference is gone by the time the entry is
    // clicked.
    connect(entry, &QAction::triggered, this, [this, path] {
      QString reason;
      if (!window.projectLife().OpenProjectFile(path, reason))
        window.SayRefused(QStringLiteral("Opening a recent project"), reason);
    });
  }
  if (recent.isEmpty()) {
    // An empty list has two causes, a kept count of 0 or nothing opened yet, and the entry's text
    // and reason tell them apart.
    const bool off = Preferences::The()->RecentCount() == 0;
    QAction* none =
        recentMenu->addAction(off ? QStringLiteral("Recent List Off") : QStringLiteral("No Recent Projects"));
    none->setProperty("handId", QStringLiteral("file.recent.none"));
    none->setEnabled(false);
    const QString why =
        off ? QStringLiteral("Preferences keeps no recent projects: Recent projects on its General page is 0")
            : QStringLiteral("no project has been opened or saved here yet");
    RecentWhy(none, why, why);
  }
  recentMenu->addSeparator();
  QAction* clear = recentMenu->addAction(QStringLiteral("Clear Recent"));
  clear->setProperty("handId", QStringLiteral("file.recent.clear"));
  clear->setEnabled(!recent.isEmpty());
  if (recent.isEmpty())
    RecentWhy(clear, QStringLiteral("the list is empty"), QStringLiteral("List is empty."));
  // The handler does not refill the menu itself; at the latest, the next opening does, through
  // aboutToShow.
  connect(clear, &QAction::triggered, this, [] { Preferences::The()->ClearRecent(); });
}

// Leaves out rows with no action or id, repeats and hidden entries. The path is cut by the full
// label, dots included, and a three-character separator: "File > Open Sample..." is 21 characters,
// less 14 and 3 leaves "File". The cut stops at 0 for a path with nothing above the entry.
QList<PreferencesFamily::KeyRow> PreferencesFamily::KeyboardRows() {
  QList<KeyRow> rows;
  for (const MenuBook::MenuRow& row : window.menus().MenuRows()) {
    if (!row.action || row.id.isEmpty() || row.repeat || !row.action->isVisible()) continue;
    // These ids name a place in the recent list, not a lasting command, so a shortcut on one would
    // move to another project as the list changes.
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

QString PreferencesFamily::SetCommandShortcut(const QString& id, const QKeySequence& sequence) {
  QAction* action = window.Command(id);
  if (!action) return QStringLiteral("No command of that name.");
  // An empty sequence clears the shortcut and skips the clash test, as it would otherwise match
  // every command that has none.
  if (!sequence.isEmpty()) {
    QList<QAction*> commands;
    CommandsUnder(window.Host().menuBar()->actions(), commands);
    for (QAction* other : std::as_const(commands)) {
      // The command itself is passed over, so giving it the shortcut it already has succeeds. A
      // clash returns before anything is set or stored.
      if (other == action || other->shortcut() != sequence) continue;
      return QStringLiteral("%1 is %2's shortcut: clear it there first.")
          .arg(sequence.toString(QKeySequence::NativeText), KeyRowLabel(other->text()));
    }
  }
  action->setShortcut(sequence);
  // Written under the group that WirePreferences reads at the next start, in the same portable
  // form it parses. The native form is only for the sentence shown to a person. A cleared shortcut
  // is stored too, so it stays cleared.
  LayoutStore().setValue(QStringLiteral("Shortcuts/%1").arg(id),
                         sequence.toString(QKeySequence::PortableText));
  return QString();
}

void PreferencesFamily::OpenPreferencesWindow() { PreferencesWindow::OpenWindow(&window.Host(), QString()); }

void PreferencesFamily::OpenSettingsWindow(const QString& section, const QString& find) {
  SettingsTree::OpenWindow(&window.Host(), section, find);
}

