/*
 * Turns the engine's plan and removal result, both JSON, into table cells and sentences, and
 * builds further keep rows from what is on disk. Before a removal, the "remove" array feeds the
 * count, the total, the button and its tip, while "models" is split by its "kesk" flag between
 * ModelsText and NotesLines. Afterwards ResultLine and FailedRows read the same "failed" array.
 * Nothing here deletes or keeps state; only WindowKeepRows and its helpers look at the file
 * system.
 */
#include "engine/UninstallPlan.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace UninstallPlan {
namespace {

// Only exactly 1 takes the singular, so 0 gives "0 items".
QString Counted(qsizetype count, const QString& one, const QString& many) {
  return QStringLiteral("%1 %2").arg(QString::number(count), count == 1 ? one : many);
}

// Summed as double, the type JSON numbers have in Qt; an entry without a numeric "bytes" adds 0.
double RemoveBytes(const QJsonObject& plan) {
  double total = 0;
  for (const QJsonValue& entry : plan.value(QLatin1String("remove")).toArray())
    total += entry.toObject().value(QLatin1String("bytes")).toDouble();
  return total;
}

// The bytes under a folder, links never followed; -1 when it holds more entries than are
// worth counting while the window waits.
double FolderBytes(const QString& folder) {
  // Subdirectories are entered but not returned by the filter, so only files count towards the
  // limit: 20000 files still give a sum, the 20001st ends the walk with -1.
  constexpr int kMostEntries = 20000;
  double bytes = 0;
  int entries = 0;
  QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (walk.hasNext()) {
    walk.next();
    if (++entries > kMostEntries) return -1;
    bytes += double(walk.fileInfo().size());
  }
  return bytes;
}

// Compares cleaned path text and resolves no links. The added slash keeps /home/a/kesk2 from
// counting as inside /home/a/kesk. An empty parent would match every absolute folder, since the
// prefix is then just "/", so callers must rule it out first.
bool FolderWithin(const QString& folder, const QString& parent) {
  const QString inner = QDir::cleanPath(folder);
  const QString outer = QDir::cleanPath(parent);
  return inner == outer || inner.startsWith(outer + QLatin1Char('/'));
}

}  // namespace

// Each folder gets one row and its bytes are counted once: a recent project inside the projects or
// samples folder is covered by that folder's row. The rows have KeepRow's four cells, so both
// kinds fit the same table.
QList<QStringList> WindowKeepRows(const StaysHere& here) {
  QList<QStringList> rows;
  const auto folderRow = [&rows](const QString& folder, const QString& what) {
    const double bytes = FolderBytes(folder);
    rows << QStringList{bytes < 0 ? QStringLiteral("-") : Size(bytes), QDir::cleanPath(folder), what,
                        QStringLiteral("yours")};
  };
  const bool projectsThere = !here.projects.isEmpty() && QFileInfo(here.projects).isDir();
  if (projectsThere) folderRow(here.projects, QStringLiteral("your projects"));
  QStringList listed;
  for (const QString& file : here.recent) {
    const QFileInfo project(file);
    const QString folder = QDir::cleanPath(project.absolutePath());
    // Two project files in one folder give a single row, named after the first that exists. A
    // recent file that is gone is skipped even if its folder remains.
    if (!project.exists() || listed.contains(folder)) continue;
    if (projectsThere && FolderWithin(folder, here.projects)) continue;
    // A copy of a sample is listed with the samples' copies.
    if (!here.samples.isEmpty() && FolderWithin(folder, here.samples)) continue;
    listed << folder;
    QString name = project.fileName();
    name.remove(QStringLiteral(".keskproj.json"));
    folderRow(folder, QStringLiteral("your project %1").arg(name));
  }
  if (!here.samples.isEmpty() && QFileInfo(here.samples).isDir())
    folderRow(here.samples, QStringLiteral("your copies of the samples"));
  // The AppImage is asked first, so the program gets at most one row even when both paths are set.
  if (!here.appImage.isEmpty()) {
    rows << QStringList{Size(double(QFileInfo(here.appImage).size())), here.appImage, QStringLiteral("the Kesk program"),
                        QStringLiteral("yours to delete")};
  } else if (!here.program.isEmpty()) {
    // The apt command is offered only for a folder at or below /opt/kesk; /opt/kesk-old would get
    // the general wording.
    const bool packaged = FolderWithin(here.program, QStringLiteral("/opt/kesk"));
    rows << QStringList{QStringLiteral("-"), QDir::cleanPath(here.program), QStringLiteral("the Kesk program"),
                        packaged ? QStringLiteral("the system removes it: sudo apt remove kesk")
                                 : QStringLiteral("the system removes it")};
  }
  return rows;
}

// The unit is picked before rounding, so 999999 shows as "1000.0 KB" and not "1.0 MB". A NaN fails
// all three comparisons, reaches the last branch and reads "0 B".
QString Size(double bytes) {
  if (bytes >= 1e9) return QStringLiteral("%1 GB").arg(QString::number(bytes / 1e9, 'f', 1));
  if (bytes >= 1e6) return QStringLiteral("%1 MB").arg(QString::number(bytes / 1e6, 'f', 1));
  if (bytes >= 1000) return QStringLiteral("%1 KB").arg(QString::number(bytes / 1000, 'f', 1));
  // A size no reader gives as a number (a sum that ran away) still reads as one.
  double whole = std::isfinite(bytes) ? std::trunc(bytes) : 0;
  if (whole == 0) whole = 0;  // no "-0 B"
  return QStringLiteral("%1 B").arg(QString::number(whole, 'f', 0));
}

QStringList RemoveRow(const QJsonObject& entry) {
  return {Size(entry.value(QLatin1String("bytes")).toDouble()), entry.value(QLatin1String("path")).toString(),
          entry.value(QLatin1String("what")).toString()};
}

// "held" is looked at before "owner", so a person's own entry that something holds shows the
// holder rather than "yours". An entry with neither has an empty reason.
QString KeepReason(const QJsonObject& entry) {
  const QString held = entry.value(QLatin1String("held")).toString();
  if (!held.isEmpty()) return held;
  return entry.value(QLatin1String("owner")).toString() == QLatin1String("user") ? QStringLiteral("yours") : QString();
}

// Built on RemoveRow so that the first three columns of both lists stay alike; a change there
// shows in both.
QStringList KeepRow(const QJsonObject& entry) { return RemoveRow(entry) << KeepReason(entry); }

int RemoveCount(const QJsonObject& plan) { return int(plan.value(QLatin1String("remove")).toArray().size()); }

// Two entries of 1500 and 500 bytes give "2 items, 2.0 KB".
QString TotalLine(const QJsonObject& plan) {
  return QStringLiteral("%1, %2").arg(Counted(RemoveCount(plan), QStringLiteral("item"), QStringLiteral("items")),
                                      Size(RemoveBytes(plan)));
}

QString RemoveButtonText(const QJsonObject& plan) {
  return QStringLiteral("Remove ") + Counted(RemoveCount(plan), QStringLiteral("Item"), QStringLiteral("Items"));
}

QString RemoveTip(const QJsonObject& plan) {
  return RemoveCount(plan) < 1 ? QStringLiteral("Nothing of Kesk's is left to remove.") : QString();
}

QString ModelsText(const QJsonObject& plan) {
  QStringList tags;
  double bytes = 0;
  for (const QJsonValue& value : plan.value(QLatin1String("models")).toArray()) {
    const QJsonObject model = value.toObject();
    // NotesLines tests the same flag the other way round, so a model appears in one text or the
    // other. A missing flag reads as false and sends the model to the notes. Change both tests
    // together.
    if (!model.value(QLatin1String("kesk")).toBool()) continue;
    tags << model.value(QLatin1String("tag")).toString();
    bytes += model.value(QLatin1String("bytes")).toDouble();
  }
  if (tags.isEmpty()) return QString();
  // For tags a (2000000000 bytes) and b (500000000 bytes): "Also remove the 2 Ollama models Kesk
  // downloaded (2.5 GB): a, b". One arg call with all the texts fills the places in a single pass,
  // so a "%1" inside a tag is left as it is.
  return QStringLiteral("Also remove the %1 Ollama %2 Kesk downloaded (%3): %4")
      .arg(QString::number(tags.size()), tags.size() == 1 ? QStringLiteral("model") : QStringLiteral("models"),
           Size(bytes), tags.join(QStringLiteral(", ")));
}

QStringList NotesLines(const QJsonObject& plan) {
  QStringList lines;
  for (const QJsonValue& value : plan.value(QLatin1String("models")).toArray()) {
    const QJsonObject model = value.toObject();
    if (model.value(QLatin1String("kesk")).toBool()) continue;
    lines << QStringLiteral("%1: %2").arg(model.value(QLatin1String("tag")).toString(),
                                          model.value(QLatin1String("why")).toString());
  }
  for (const QJsonValue& note : plan.value(QLatin1String("notes")).toArray()) lines << note.toString();
  return lines;
}

// Each count is the length of its array. The models part is left out at 0, while the items part is
// always there, as in "0 items removed."
QString ResultLine(const QJsonObject& result) {
  const qsizetype removed = result.value(QLatin1String("removed")).toArray().size();
  const qsizetype models = result.value(QLatin1String("modelsRemoved")).toArray().size();
  const qsizetype failed = result.value(QLatin1String("failed")).toArray().size();
  QString line = Counted(removed, QStringLiteral("item"), QStringLiteral("items")) + QStringLiteral(" removed");
  if (models > 0)
    line += QStringLiteral(", and %1 Ollama %2")
                .arg(QString::number(models), models == 1 ? QStringLiteral("model") : QStringLiteral("models"));
  // The colon leads into the rows FailedRows makes from the same array; without failures the
  // sentence simply ends.
  line += failed == 0 ? QStringLiteral(".") : QStringLiteral(". %1 stayed:").arg(QString::number(failed));
  return line;
}

QList<QStringList> FailedRows(const QJsonObject& result) {
  QList<QStringList> rows;
  for (const QJsonValue& value : result.value(QLatin1String("failed")).toArray()) {
    const QJsonObject entry = value.toObject();
    rows << QStringList{entry.value(QLatin1String("path")).toString(), entry.value(QLatin1String("why")).toString()};
  }
  return rows;
}

}  // namespace UninstallPlan
