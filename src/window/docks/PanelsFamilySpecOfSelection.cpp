// The spec file behind the part that is selected, in the viewport or the Model Tree,
// found through the project's items or the open assembly's own spec; the spec editor
// opened on it; and the Tools menu's "Edit Part" kept in step with the selection.

#include "window/docks/PanelsFamily.h"

#include "window/docks/PanelsContext.h"
#include "window/documents/ProjectFamily.h"

#include "viewport/ViewportWidget.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QTreeWidget>

// Tries the project's items first, then the parts list of the open assembly's spec. On success the
// path is returned and named is filled; on failure the result is empty and why holds the sentence.
// Callers test the path, since only one of the two strings is written.
QString PanelsFamily::SpecPathForSelection(QString& why, QString& named) const {
  QString name;
  QString source;
  ViewportWidget* viewport = window.Viewport();
  // A part selected in the viewport wins over the tree's current row, which is read only when the
  // viewport names none.
  if (viewport && !viewport->PartName().isEmpty()) {
    name = viewport->PartName();
    source = QStringLiteral("the part selected in the viewport");
  } else if (QTreeWidget* tree = window.ModelTree(); tree && tree->currentItem()) {
    name = tree->currentItem()->text(0);
    source = QStringLiteral("the row selected in the Outliner");
  }
  if (name.isEmpty()) {
    why = QStringLiteral("No part selected. Select a part in the viewport or the Model Tree.");
    return QString();
  }
  const Project& project = window.project().workingSet;
  // A name with a slash is taken as a file path and turned into an item's name, by comparing
  // absolute paths with the item's own file and its solid. If an item "bracket" has a solid
  // resolving to /p/out/bracket.step, that path becomes "bracket". With no match the path itself
  // stays as the name.
  if (name.contains(QLatin1Char('/'))) {
    const QString file = QFileInfo(name).absoluteFilePath();
    for (const ProjectItem& item : project.items) {
      const bool byPath = !item.path.isEmpty() && QFileInfo(project.Resolve(item.path)).absoluteFilePath() == file;
      const bool bySolid = !item.solid.isEmpty() && QFileInfo(project.Resolve(item.solid)).absoluteFilePath() == file;
      if (byPath || bySolid) {
        name = item.name;
        break;
      }
    }
  }
  // The first item of this name decides: when it has no spec, or its spec is gone from disk, the
  // search ends with that reason and does not go on to the assembly.
  for (const ProjectItem& item : project.items) {
    if (item.name != name) continue;
    if (item.spec.isEmpty()) {
      why = QStringLiteral("%1 was imported and has no feature history to edit.").arg(name);
      return QString();
    }
    const QString spec = project.Resolve(item.spec);
    if (!QFileInfo::exists(spec)) {
      why = QStringLiteral("this project says %1 was built from %2, and that file is not on disk now").arg(name, item.spec);
      return QString();
    }
    named = QStringLiteral("%1, built by %2")
                .arg(source, item.producedBy.isEmpty() ? QStringLiteral("this window") : item.producedBy);
    return spec;
  }
  // Reached only when no project item bears the name. The item now shown is then read as an
  // assembly whose "parts" entries pair a name with a spec.
  const ProjectItem* open = project.Find(window.project().shownItemKey);
  if (!open || open->spec.isEmpty()) {
    why = QStringLiteral("%1 is not in this project. Open the project that contains it.").arg(name);
    return QString();
  }
  const QString assembly = project.Resolve(open->spec);
  const QFileInfo assemblyFile(assembly);
  QFile file(assembly);
  if (!file.open(QIODevice::ReadOnly)) {
    why = QStringLiteral("Cannot open %1. Part %2 is not available.").arg(assembly, name);
    return QString();
  }
  // Content that is not JSON reads as an assembly of no parts.
  const QJsonObject parts = QJsonDocument::fromJson(file.readAll()).object();
  for (const QJsonValue& value : parts.value(QLatin1String("parts")).toArray()) {
    const QJsonObject part = value.toObject();
    if (part.value(QLatin1String("name")).toString() != name) continue;
    const QString spec = part.value(QLatin1String("spec")).toString();
    if (spec.isEmpty()) {
      why = QStringLiteral("%1 has no feature history for %2.").arg(assemblyFile.fileName(), name);
      return QString();
    }
    // A part's spec is resolved against the assembly file's folder, not through the project:
    // "parts/b.json" named in /p/asm/a.json is looked for at /p/asm/parts/b.json. An absolute path
    // is kept as it is.
    const QString path = assemblyFile.absoluteDir().filePath(spec);
    if (!QFileInfo::exists(path)) {
      why = QStringLiteral("%1: source file of %2 not found (%3).").arg(assemblyFile.fileName(), name, spec);
      return QString();
    }
    named = QStringLiteral("%1, named by %2").arg(source, assemblyFile.fileName());
    return path;
  }
  why = QStringLiteral("%1 contains no part named %2.").arg(assemblyFile.fileName(), name);
  return QString();
}

// Looks the spec up anew instead of relying on the menu's state, because the tool service also
// calls it without any menu being opened.
bool PanelsFamily::EditSpecOfSelection(QString& why) {
  QString named;
  const QString path = SpecPathForSelection(why, named);
  if (path.isEmpty()) return false;
  return window.EditSpecFile(path, named, why);
}

// Runs the same lookup as the edit itself, so the action and the edit follow one rule, and a
// disabled action carries the lookup's reason as its tip. The lookup checks files on disk and may
// read the assembly's spec.
void PanelsFamily::NoteWhatCanBeEdited() {
  QAction* action = window.Command(QStringLiteral("part.edit-spec"));
  if (!action) return;
  QString why;
  QString named;
  const QString path = SpecPathForSelection(why, named);
  action->setEnabled(!path.isEmpty());
  action->setText(QStringLiteral("Edit Part"));
  action->setStatusTip(path.isEmpty() ? why : QString());
  action->setToolTip(path.isEmpty() ? why : QStringLiteral("Edit %1 in the editor.").arg(path));
}

void PanelsFamily::WirePanels() {
  window.AddToolRowService(QStringLiteral("EditSpecOfSelection"),
                           [this](const QStringList&, QString& why) { return EditSpecOfSelection(why); });
  if (QAction* action = window.Command(QStringLiteral("part.edit-spec"))) {
    // Only menus that already hold the action are hooked, so they must be filled before this runs.
    // Refreshing on aboutToShow brings the action up to date each time such a menu opens, and the
    // unique connection keeps a repeated call from hooking a menu twice.
    for (QObject* holder : action->associatedObjects())
      if (auto* menu = qobject_cast<QMenu*>(holder))
        connect(menu, &QMenu::aboutToShow, this, &PanelsFamily::NoteWhatCanBeEdited, Qt::UniqueConnection);
  }
  // Sets the action's state once now, before a menu has been opened.
  NoteWhatCanBeEdited();
}
