/*
 * Reads the JSON files behind the rows of the model tree and turns the one a row names into that
 * row's children. A lookup goes through Fresh, which compares the file's size and time with the
 * cached entry and parses again only when they differ; Json and Placed both build on it.
 * ModelChildrenOf goes from the row's source to the placed entry and on to its spec, and a step
 * that fails gives a row saying why, not an empty list.
 */
#include "project/ModelFiles.h"

#include "common/RecordFields.h"
#include "common/Sidecar.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include <sys/stat.h>

namespace {

// An absolute name ignores the folder; other names are joined to it whether or not the file
// exists.
QString Resolved(const QString& name, const QString& folder) {
  if (QFileInfo(name).isAbsolute()) return name;
  return QDir(folder).filePath(name);
}

// A directory counts as existing too, so a name that leads to one is reported as unreadable, not
// as absent.
bool Exists(const QString& path) {
  return QFileInfo::exists(path);
}

}  // namespace

// A path without a file is cached as well, with size -1 and time 0, so asking again costs one stat
// until the file appears. reads may be null.
const ModelFiles::Read& ModelFiles::Fresh(const QString& path, int* reads) {
  qint64 size = -1;
  qint64 modifiedMs = 0;
  struct stat facts {};
  if (::stat(QFile::encodeName(path).constData(), &facts) == 0) {
    size = facts.st_size;
    // Whole milliseconds: 12 s and 345678901 ns become 12345.
    modifiedMs = qint64(facts.st_mtim.tv_sec) * 1000 + facts.st_mtim.tv_nsec / 1000000;
  }
  const auto found = files_.constFind(path);
  if (found != files_.constEnd() && found->size == size && found->modifiedMs == modifiedMs) return *found;
  if (reads) ++*reads;
  Read read;
  read.size = size;
  read.modifiedMs = modifiedMs;
  // Only a regular file below the cap is read (the rules of every file named inside
  // a record): a FIFO, a device or a huge file reads as nothing instead of hanging.
  if (size >= 0 && S_ISREG(facts.st_mode) && size <= kMaxBytes) {
    QString why;
    // The entry is stored even when this fails, so a broken file is not parsed again until its
    // size or time changes.
    Sidecar::OpenObject(path, read.json, why);
  }
  // Replacing the whole entry also drops its name index, whose positions belong to the old parts
  // array.
  return *files_.insert(path, read);
}

QJsonObject ModelFiles::Json(const QString& path, int* reads) {
  return Fresh(path, reads).json;
}

QJsonObject ModelFiles::Placed(const QString& path, const QString& name, int* reads) {
  Fresh(path, reads);
  // Fresh has just put the entry in place, so this finds it; it is looked up again because Fresh
  // returns it const and the index below is filled on demand.
  Read& read = files_[path];
  const QJsonArray parts = read.json.value(QLatin1String("parts")).toArray();
  if (!read.indexed) {
    for (int i = 0; i < parts.size(); ++i) {
      const QString named = RecordFields::Text(parts.at(i).toObject(), "name");
      // Parts named a, b, a give a at 0 and b at 1.
      if (!read.byName.contains(named)) read.byName.insert(named, i);
    }
    read.indexed = true;
  }
  const auto at = read.byName.constFind(name);
  if (at == read.byName.constEnd()) return QJsonObject();
  return parts.at(*at).toObject();
}

QList<ModelRow> ModelChildrenOf(const ModelRow& row, const QString& folder, int* reads, ModelFiles* files) {
  ModelFiles own;
  ModelFiles& cache = files ? *files : own;
  const QString& source = row.source;
  if (source.isEmpty())
    return {Nothing(QStringLiteral("none"), QStringLiteral("file"), row.note, row.address)};
  if (folder.isEmpty()) {
    return {
        Nothing(QStringLiteral("none"), QStringLiteral("folder"),
                QStringLiteral("this window got the record as bytes, not a file, so it does not know which "
                               "directory %1 is in")
                    .arg(source),
                row.address)};
  }
  const QString path = Resolved(source, folder);
  // A copy: the cache's entry may move on the next call.
  const QJsonObject json = cache.Json(path, reads);
  // Empty JSON alone does not tell a missing file from one that did not parse; this does, here and
  // in the wording below.
  const bool there = Exists(path);
  if (json.isEmpty() && !there) {
    // The name up to its first dot: specs/gear.v2.json gives gear, and base/gear.stl is then the
    // first file looked for. A name such as .json gives nothing to look for.
    const QString base = QFileInfo(source).fileName().section(u'.', 0, 0);
    if (!base.isEmpty()) {
      for (const char* pattern : {"base/%1.stl", "parts/%1.stl", "%1.stl", "%1.cadasm.json"}) {
        const QString name = QString::fromLatin1(pattern).arg(base);
        if (!Exists(Resolved(name, folder))) continue;
        ModelRow mesh =
            Nothing(QStringLiteral("meshonly"), QStringLiteral("file"),
                    QStringLiteral("%1 is not in this project; the part is drawn from its mesh (%2 is here)")
                        .arg(source, name),
                    row.address);
        mesh.ink = ModelInk::Muted;
        return {mesh};
      }
    }
  }
  if (json.isEmpty()) {
    return {Nothing(there ? QStringLiteral("unreadable") : QStringLiteral("absent"), QStringLiteral("file"),
                    QStringLiteral("%1 is named by the record above this row and %2")
                        .arg(source, there ? QStringLiteral("did not read as a JSON object")
                                           : QStringLiteral("is not beside the record")),
                    row.address)};
  }
  if (row.kind == QLatin1String("assembly")) {
    return ModelRowsOfAssembly(json, row.childPrefix,
                               RecordFields::Text(json.value(QLatin1String("tree")).toObject(), "spec"));
  }
  // For a part the source is the spec of the assembly around it, shared by its sibling parts, so
  // placedAs picks this row's own entry.
  const QJsonObject placed = cache.Placed(path, row.placedAs, reads);
  if (placed.isEmpty()) {
    return {Nothing(
        QStringLiteral("none"), QStringLiteral("placement"),
        QStringLiteral("%1 places nothing called %2, so the record and its spec disagree about this assembly")
            .arg(source, row.placedAs),
        row.address)};
  }
  if (!placed.contains(QLatin1String("spec"))) {
    const QString file = placed.contains(QLatin1String("step")) ? RecordFields::Text(placed, "step")
                                                                : RecordFields::Text(placed, "asm");
    return {Nothing(
        QStringLiteral("none"), QStringLiteral("spec"),
        QStringLiteral("%1 places %2 as %3, a file this project did not build from a spec. There is no "
                       "node tree to draw")
            .arg(source, row.placedAs, file),
        row.address)};
  }
  // The spec's name is relative to the record folder, not to the folder of the file that names it.
  const QString specName = RecordFields::Text(placed, "spec");
  const QString specPath = Resolved(specName, folder);
  const QJsonObject spec = cache.Json(specPath, reads);
  if (!spec.isEmpty()) {
    return ModelRowsOfHistory(spec.value(QLatin1String("solid")).toObject(), QStringLiteral("solid"),
                              row.address + QStringLiteral(".solid"));
  }
  const bool specThere = Exists(specPath);
  return {Nothing(specThere ? QStringLiteral("unreadable") : QStringLiteral("absent"), QStringLiteral("spec"),
                  QStringLiteral("%1 names %2 as the spec of %3 and that file %4")
                      .arg(source, specName, row.placedAs,
                           specThere ? QStringLiteral("did not read as a JSON object")
                                     : QStringLiteral("is not beside it")),
                  row.address)};
}
