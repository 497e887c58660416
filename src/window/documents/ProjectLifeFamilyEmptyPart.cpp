// A part that has no solid yet but has sketches saved in it is work of its own: saving
// the project writes its spec, named as every part's is, and lists it as drawn from its
// sketches, so that reopening the project gives back that part with those sketches.

#include "window/documents/ProjectLifeFamily.h"

#include "common/FileNames.h"
#include "common/KeptFile.h"
#include "projectfiles/Project.h"
#include "window/PartOnSession.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeContext.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <utility>

void ProjectLifeFamily::ListEmptyPartsWithSketches() {
  if (window.ProjectRoot().isEmpty()) return;
  ListEmptyPart(window.PartInHand());
  ListSketchesOfBuiltPart(window.PartInHand(), true);
  // The parts parked with their tabs are as much the project's as the one in front.
  DocumentsFamily& docs = window.docs();
  for (int i = 0; i < docs.documents.size(); ++i)
    if (i + 1 != docs.CurrentDocument()) {
      ListEmptyPart(docs.documents[i].partSession);
      ListSketchesOfBuiltPart(docs.documents[i].partSession, false);
    }
}

void ProjectLifeFamily::ListSketchesOfBuiltPart(const PartOnSession& part, bool inFront) {
  if (part.sketches.isEmpty() || part.name.isEmpty() || part.specFile.isEmpty() ||
      part.spec.value(QLatin1String("solid")).toObject().isEmpty())
    return;
  const QString root = window.ProjectRoot();
  Project& set = window.project().workingSet;
  const QString spec = QDir::cleanPath(QFileInfo(part.specFile).absoluteFilePath());
  ProjectItem* item = nullptr;
  for (ProjectItem& each : set.items)
    if (each.kind == QLatin1String("part") && !each.spec.isEmpty() && QDir::cleanPath(set.Resolve(each.spec)) == spec)
      item = &each;
  // A part the project does not list yet is listed by its own save, with its sketches then.
  if (!item) return;
  QStringList sketchItems;
  for (const QString& sketch : part.sketches) {
    const QString file = QDir(root).filePath(sketch);
    if (!QFileInfo(file).isFile()) continue;
    const QString stowed = set.Stow(file);
    bool there = false;
    for (const Used& use : std::as_const(item->uses)) there = there || use.path == stowed;
    if (!there) item->uses.append(Used{stowed, Witness::Of(file)});
    for (const ProjectItem& each : std::as_const(set.items))
      if (each.kind == QLatin1String("sketch") && QDir::cleanPath(set.Resolve(each.path)) == QDir::cleanPath(file))
        sketchItems << each.key();
  }
  // Saved while the part was in front, its sketch is shown under it: the project reopens
  // on the part, not on the sketch alone.
  if (inFront && sketchItems.contains(window.project().shownItemKey)) window.project().shownItemKey = item->key();
}

void ProjectLifeFamily::ListEmptyPart(PartOnSession& part) {
  const QString root = window.ProjectRoot();
  const bool newUnwritten = part.begunNew && part.specFile.isEmpty();
  if ((part.sketches.isEmpty() && !part.fileHoldsBody && !newUnwritten) || part.name.isEmpty() ||
      !part.spec.value(QLatin1String("solid")).toObject().isEmpty() ||
      QDir::cleanPath(QFileInfo(part.folder).absoluteFilePath()) != QDir::cleanPath(QFileInfo(root).absoluteFilePath()))
    return;
  const QString kept = QStringLiteral("%1 was kept in the project only as its sketches: %2");
  QString path;
  QString why;
  if (!PartNameFits(part.name, why) || !FileInFolder(root, PartSpecFileName(part.name), path, why)) {
    window.SayEngine(kept.arg(part.name, why), true);
    return;
  }
  const QFileInfo there(path);
  const bool own =
      !part.specFile.isEmpty() && QFileInfo(part.specFile).absoluteFilePath() == there.absoluteFilePath();
  if (there.exists() && !own) {
    // A spec of that name is another part's history, never written over.
    window.SayEngine(
        kept.arg(part.name, QStringLiteral("%1 already holds the spec of another part and was left as it was")
                                .arg(there.fileName())),
        true);
    return;
  }
  if (!there.exists() || (own && part.fileHoldsBody)) {
    // The spec of a part with no solid: its name, which the engine builds nothing of
    // until a first body or extrusion is added on its session. Its own file that still
    // holds the body Undo took back is written as the part now stands.
    QSaveFile file(path);
    const QByteArray bytes = QJsonDocument(QJsonObject{{QStringLiteral("name"), part.name}}).toJson();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !KeptFile::Commit(file)) {
      window.SayEngine(kept.arg(part.name, QStringLiteral("%1 could not be written: %2")
                                               .arg(there.fileName(), file.errorString())),
                       true);
      return;
    }
  }
  part.specFile = there.absoluteFilePath();
  part.fileHoldsBody = false;

  // The project lists the part as drawn from its sketches; listed so already, it is left
  // as it is, and the save takes fresh witnesses of them.
  Project& set = window.project().workingSet;
  const QString key = QStringLiteral("part:") + part.name;
  QStringList sketchFiles;
  for (const QString& sketch : std::as_const(part.sketches)) {
    const QString file = QDir(root).filePath(sketch);
    if (QFileInfo(file).isFile()) sketchFiles << file;
  }
  const auto listedWithAll = [&set, &key, &path, &sketchFiles] {
    const ProjectItem* item = set.Find(key);
    if (!item || QDir::cleanPath(set.Resolve(item->spec)) != QDir::cleanPath(path)) return false;
    // Listed with the solid of a body taken back since, it is listed anew as it stands.
    if (!item->solid.isEmpty()) return false;
    for (const QString& file : sketchFiles) {
      bool found = false;
      for (const Used& use : item->uses) found = found || QDir::cleanPath(set.Resolve(use.path)) == QDir::cleanPath(file);
      if (!found) return false;
    }
    return true;
  };
  if (listedWithAll()) return;
  window.project().RememberProduced(part.name, QStringLiteral("part"), path, path, QString(), QString(), QString(),
                                    QString(), QString(), QString());
  ProjectItem* item = set.Find(key);
  if (!item) return;
  for (const QString& file : std::as_const(sketchFiles)) {
    const QString stowed = set.Stow(file);
    bool there = false;
    for (const Used& use : std::as_const(item->uses)) there = there || use.path == stowed;
    if (!there) item->uses.append(Used{stowed, Witness::Of(file)});
  }
}
