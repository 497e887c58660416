// Parts that stand in the project's folder and that the project does not list: a part is
// written (its STEP and its spec beside it) before the project file that names it, and
// a window lost between the two leaves it so. Opening the project offers them, made by
// whatever way: a spec named as every part's is now, or the plain "<name>.json" of a
// part made from a shape in an earlier project.

#include "window/documents/ProjectLifeFamily.h"

#include "common/FileNames.h"
#include "projectfiles/Project.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeContext.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTimer>

namespace {

QString UnlistedCleaned(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The spec of a part of that name in the folder: the one form every part is written in,
// else the plain "<name>.json" that earlier projects' new parts were written as; empty
// when neither is there.
QString UnlistedSpecOf(const QDir& folder, const QString& name) {
  for (const QString& file : {PartSpecFileName(name), name + QStringLiteral(".json")})
    if (QFileInfo(folder.filePath(file)).isFile()) return folder.filePath(file);
  return QString();
}

}  // namespace

QStringList ProjectLifeFamily::UnlistedParts() const {
  const QString root = window.ProjectRoot();
  if (root.isEmpty()) return {};
  const Project& set = window.project().workingSet;
  QSet<QString> named;
  QSet<QString> keys;
  for (const ProjectItem& item : set.items) {
    keys.insert(item.key());
    for (const QString& file : {item.path, item.spec, item.record, item.solid})
      if (!file.isEmpty()) named.insert(UnlistedCleaned(set.Resolve(file)));
    for (const Used& use : item.uses) named.insert(UnlistedCleaned(set.Resolve(use.path)));
  }
  const QDir folder(root);
  QStringList found;
  // A part is its STEP with a spec beside it, whichever way it was made.
  for (const QString& spec : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
    const QString name = PartOfSpecFile(spec);
    if (name.isEmpty() || found.contains(name)) continue;
    const QString step = folder.filePath(name + QStringLiteral(".step"));
    if (!QFileInfo(step).isFile()) continue;
    const QString own = UnlistedSpecOf(folder, name);
    if (named.contains(UnlistedCleaned(own)) || named.contains(UnlistedCleaned(step))) continue;
    // A listed part of that name holds other files: adding this one would replace it.
    if (keys.contains(QStringLiteral("part:") + name)) continue;
    found << name;
  }
  return found;
}

void ProjectLifeFamily::OfferUnlistedParts() {
  if (window.NobodyHere()) return;
  const QStringList parts = UnlistedParts();
  // One offer at a time, for the project open now.
  if (auto* earlier = window.Host().findChild<QMessageBox*>(QStringLiteral("UnlistedPartsBox"))) earlier->close();
  if (parts.isEmpty()) return;
  const bool one = parts.size() == 1;
  auto* box = new QMessageBox(&window.Host());
  box->setObjectName(QStringLiteral("UnlistedPartsBox"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setIcon(QMessageBox::Question);
  box->setWindowTitle(QStringLiteral("Parts Not in the Project"));
  box->setTextFormat(Qt::PlainText);
  box->setText((one ? QStringLiteral("%1 is in the folder but not in the project.")
                    : QStringLiteral("%1 are in the folder but not in the project."))
                   .arg(parts.join(QStringLiteral(", "))));
  box->setInformativeText(one ? QStringLiteral("Its files were written after the project was last saved. "
                                               "Add to Project lists it; save the project to keep it there.")
                              : QStringLiteral("Their files were written after the project was last saved. "
                                               "Add to Project lists them; save the project to keep them there."));
  QPushButton* add = box->addButton(QStringLiteral("Add to Project"), QMessageBox::AcceptRole);
  add->setProperty("handId", QStringLiteral("unlisted.add"));
  QPushButton* later = box->addButton(QStringLiteral("Not Now"), QMessageBox::RejectRole);
  later->setProperty("handId", QStringLiteral("unlisted.not-now"));
  box->setDefaultButton(add);
  box->setWindowModality(Qt::WindowModal);
  const QString root = window.ProjectRoot();
  connect(box, &QMessageBox::buttonClicked, this, [this, add, parts, root](QAbstractButton* clicked) {
    if (clicked != add) return;
    // Added once the box is gone, and only to the project the offer was made for.
    QTimer::singleShot(0, this, [this, parts, root] {
      if (window.ProjectRoot() == root) AddUnlistedParts(parts);
    });
  });
  box->open();
}

int ProjectLifeFamily::AddUnlistedParts(const QStringList& parts) {
  // The folder may have changed since the offer: only what is still unlisted is added.
  const QStringList still = UnlistedParts();
  const QDir folder(window.ProjectRoot());
  ProjectFamily& project = window.project();
  // What is shown stays shown; the parts join the list.
  const QString shown = project.shownItemKey;
  const QString open = project.workingSet.open;
  QStringList added;
  for (const QString& name : parts) {
    if (!still.contains(name)) continue;
    const QString step = folder.filePath(name + QStringLiteral(".step"));
    const QString stl = folder.filePath(name + QStringLiteral(".stl"));
    const QString record = folder.filePath(name + QStringLiteral(".cadbuild.json"));
    project.RememberProduced(name, QStringLiteral("part"), QFileInfo(stl).isFile() ? stl : step,
                             UnlistedSpecOf(folder, name),
                             QFileInfo(record).isFile() ? record : QString(), step, QStringLiteral("part export"),
                             QString(), QString(), QString());
    added << name;
  }
  project.shownItemKey = shown;
  project.workingSet.open = open;
  // With nothing shown the Properties hold the project's own rows, which now count more.
  if (!added.isEmpty() && shown.isEmpty()) window.ShowProjectInPanels({}, false);
  if (!added.isEmpty())
    window.SayEngine(QStringLiteral("%1 added to the project; save the project to keep %2 there")
                         .arg(added.join(QStringLiteral(", ")),
                              added.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")),
                     false);
  return int(added.size());
}
