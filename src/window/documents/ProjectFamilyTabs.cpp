// The record tabs a project puts up again as it opens: the study results opened on tabs,
// listed without an act, the tabs the person closed, which stay closed, and the order
// and front of the tabs as the person left them.

#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectContext.h"

#include "common/LayoutStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariantMap>

namespace {

// Holds one map for all projects: the cleaned project folder leads to the list of cleaned file
// paths closed there. NoteTabClosed, NoteTabOpened and TabClosed must agree on this shape.
const QString kClosedTabsKey = QStringLiteral("Projects/closedTabs");
// Also keyed by the cleaned project folder, but each value is a map with "tabs", "front" and
// "workspace", written together by NoteTabsLeft.
const QString kTabsLeftKey = QStringLiteral("Projects/tabsLeft");

// Folders and files are compared as text, so both the writing and the reading side pass through
// here: "/p/x/../a.json" and "/p/a.json" become the same entry. Links on disk are not resolved.
QString TabsCleanPath(const QString& file) { return QDir::cleanPath(QFileInfo(file).absoluteFilePath()); }

}  // namespace

bool ProjectFamily::OpenedOnly(const ProjectItem& item) {
  // "opened" is the mark KeepOpenedResult puts on its items; a study result with any other
  // producer does not match.
  return item.producedBy == QLatin1String("opened") &&
         (item.kind == QLatin1String("cadstress") || item.kind == QLatin1String("cadthermal"));
}

void ProjectFamily::KeepOpenedResult(const QString& name, const QString& kind, const QString& file) {
  ProjectItem item;
  item.name = name;
  item.kind = kind;
  item.path = workingSet.Stow(file);
  // The result is its own record, so both fields carry the same stowed path.
  item.record = item.path;
  item.producedBy = QStringLiteral("opened");
  item.witness = Witness::Of(file);
  workingSet.Add(item);
  shownItemKey = item.key();
  workingSet.open = shownItemKey;
  window.NoteWatched();
  NoteProjectState();
}

void ProjectFamily::NoteTabClosed(const QString& file) {
  const QString root = window.ProjectRoot();
  if (root.isEmpty()) return;
  const QString closed = TabsCleanPath(file);
  // Only a tab the project would put up again is worth remembering.
  bool putUp = false;
  for (const ProjectItem& item : std::as_const(workingSet.items)) {
    if (item.kind != QLatin1String("caddrawsheet") && item.kind != QLatin1String("cadstress") &&
        item.kind != QLatin1String("cadthermal"))
      continue;
    // An item whose path does not resolve is passed over, so it can never match the closed file.
    const QString listed = workingSet.Resolve(item.path);
    putUp = putUp || (!listed.isEmpty() && TabsCleanPath(listed) == closed);
  }
  if (!putUp) return;
  // The map covers every project folder, so it is read whole, changed for this folder and written
  // back whole; the other folders' lists survive.
  QVariantMap all = LayoutStore().value(kClosedTabsKey).toMap();
  const QString folder = TabsCleanPath(root);
  QStringList files = all.value(folder).toStringList();
  if (files.contains(closed)) return;
  files << closed;
  all.insert(folder, files);
  LayoutStore().setValue(kClosedTabsKey, all);
}

void ProjectFamily::NoteTabOpened(const QString& file) {
  const QString root = window.ProjectRoot();
  if (root.isEmpty()) return;
  QVariantMap all = LayoutStore().value(kClosedTabsKey).toMap();
  const QString folder = TabsCleanPath(root);
  QStringList files = all.value(folder).toStringList();
  // Nothing removed means the tab was not noted as closed, and the store is left unwritten.
  if (!files.removeAll(TabsCleanPath(file))) return;
  // A folder with no closed tabs left loses its entry instead of keeping an empty list.
  if (files.isEmpty())
    all.remove(folder);
  else
    all.insert(folder, files);
  LayoutStore().setValue(kClosedTabsKey, all);
}

bool ProjectFamily::TabClosed(const QString& file) const {
  const QString root = window.ProjectRoot();
  if (root.isEmpty() || file.isEmpty()) return false;
  return LayoutStore().value(kClosedTabsKey).toMap().value(TabsCleanPath(root)).toStringList().contains(
      TabsCleanPath(file));
}

void ProjectFamily::NoteTabsLeft(const QList<TabLeft>& tabs, int front, const QString& workspace) {
  const QString root = window.ProjectRoot();
  if (root.isEmpty()) return;
  QStringList lines;
  // Each tab becomes one line of three fields split by tab characters. A tab without a file keeps
  // an empty third field, so TabsLeft still counts three.
  for (const TabLeft& tab : tabs)
    lines << QStringList{tab.kind, tab.name, tab.path.isEmpty() ? QString() : TabsCleanPath(tab.path)}.join(u'\t');
  QVariantMap all = LayoutStore().value(kTabsLeftKey).toMap();
  // Replaces what was kept for this folder before, even when no tabs are open.
  all.insert(TabsCleanPath(root), QVariantMap{{QStringLiteral("tabs"), lines},
                                              {QStringLiteral("front"), front},
                                              {QStringLiteral("workspace"), workspace}});
  LayoutStore().setValue(kTabsLeftKey, all);
}

QString ProjectFamily::WorkspaceLeft() const {
  const QString root = window.ProjectRoot();
  if (root.isEmpty()) return {};
  // A missing entry at any level reads as an empty map, so the result is an empty string.
  return LayoutStore().value(kTabsLeftKey).toMap().value(TabsCleanPath(root)).toMap().value(QStringLiteral("workspace")).toString();
}

QList<ProjectFamily::TabLeft> ProjectFamily::TabsLeft(int& front) const {
  // Set before any return: -1 tells the caller that no front tab is known, as distinct from 0 for
  // Home.
  front = -1;
  QList<TabLeft> tabs;
  const QString root = window.ProjectRoot();
  if (root.isEmpty()) return tabs;
  const QVariantMap left = LayoutStore().value(kTabsLeftKey).toMap().value(TabsCleanPath(root)).toMap();
  for (const QString& line : left.value(QStringLiteral("tabs")).toStringList()) {
    const QStringList fields = line.split(u'\t');
    // A line another build wrote in some other shape is no tab of this one.
    if (fields.size() != 3) {
      // One odd line drops the whole list, since front counts positions in it and a skipped line
      // would shift them.
      tabs.clear();
      return tabs;
    }
    tabs << TabLeft{fields.at(0), fields.at(1), fields.at(2)};
  }
  bool read = false;
  front = left.value(QStringLiteral("front")).toInt(&read);
  // Tabs count from 1 here, so front may equal the size: with three tabs 0 to 3 stand, and 4
  // becomes -1. A folder with nothing kept fails the read and also gives -1.
  if (!read || front < 0 || front > tabs.size()) front = -1;
  return tabs;
}
