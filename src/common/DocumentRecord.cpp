/*
 * Reads the JSON answer of the document verb into a DocumentWritten, then words its counts for
 * display. ReadDocumentWritten checks one field after another and stops at the first that has the
 * wrong shape, leaving a sentence in reason. The remaining functions work from a filled record
 * alone, and the texts rest on DocumentCarried, so the record should be used only after the read
 * returned true.
 */
#include "common/DocumentRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cstdint>

namespace {

// The keys ReadDocumentWritten takes in. A field newly read there belongs here too, since this
// list is what Extra gets to tell known keys from the rest.
const RecordFields::Keys& DrawnKeys() {
  static const RecordFields::Keys keys{"wrote",   "from", "style",       "sections", "records",
                                       "figures", "runs", "unavailable", "notes"};
  return keys;
}

// Fails only when the value is absent or not a number. A number that WholeInt turns down is stored
// as 0 and the read goes on.
bool Count(const QJsonObject& json, const char* name, qint32& out, QString& reason) {
  const QJsonValue value = json.value(QLatin1String(name));
  if (!value.isDouble()) {
    reason = QStringLiteral("the document answered without a %1 count").arg(QLatin1String(name));
    return false;
  }
  int whole = 0;
  out = RecordFields::WholeInt(value.toDouble(), whole) ? whole : 0;
  return true;
}

// Appends as it goes, so a list refused at its third element still holds the first two.
bool Strings(const QJsonObject& json, const char* name, QStringList& list, QString& reason) {
  const QJsonValue value = json.value(QLatin1String(name));
  if (!value.isArray()) {
    reason = QStringLiteral("the document answered without a %1 list").arg(QLatin1String(name));
    return false;
  }
  const QJsonArray array = value.toArray();
  for (const QJsonValue& element : array) {
    if (!element.isString()) {
      reason = QStringLiteral("the document put something that is not a string in its %1 list")
                   .arg(QLatin1String(name));
      return false;
    }
    list << element.toString();
  }
  return true;
}

}  // namespace

bool ReadDocumentWritten(const QJsonObject& json, DocumentWritten& written, QString& reason) {
  // Starts from an empty record, so that nothing from an earlier read stays and the lists below do
  // not grow on old entries.
  written = DocumentWritten();
  if (!Strings(json, "wrote", written.wrote, reason)) return false;
  if (!RecordFields::MaybeText(json, "from", written.from)) {
    reason = QStringLiteral("the document answered without naming the directory it read from");
    return false;
  }
  const QJsonValue style = json.value(QLatin1String("style"));
  // An absent style and a null one are different answers: null means no style and leaves hasStyle
  // false, while a missing key is refused.
  if (style.isUndefined()) {
    reason = QStringLiteral(
        "the document answered without a style field, so nothing says which style the document was set in");
    return false;
  }
  if (style.isString()) {
    written.hasStyle = true;
    written.style = style.toString();
  } else if (!style.isNull()) {
    reason = QStringLiteral("the document answered with a style that is neither a path nor null");
    return false;
  }
  if (!Strings(json, "sections", written.sections, reason)) return false;
  if (!Count(json, "records", written.records, reason)) return false;
  if (!Count(json, "figures", written.figures, reason)) return false;
  if (!Count(json, "runs", written.runs, reason)) return false;
  if (!Count(json, "unavailable", written.unavailable, reason)) return false;
  if (!Strings(json, "notes", written.notes, reason)) return false;
  // With 12 figures and 4 unavailable the answer passes and 8 are carried; with 3 and 5 it is
  // refused.
  if (written.figures < written.unavailable) {
    reason =
        QStringLiteral(
            "the document answered with %1 of %2 stated as not available. The absent part cannot exceed the "
            "total")
            .arg(Count(written.unavailable, QStringLiteral("figure"), QString()),
                 QString::number(written.figures));
    return false;
  }
  // Filled last, so a refused answer leaves unshown empty.
  written.unshown = RecordFields::Extra(json, DrawnKeys());
  return true;
}

qint32 DocumentCarried(const DocumentWritten& written) {
  // Both counts are within 32 bits, their difference need not be.
  const qint64 carried = qint64(written.figures) - qint64(written.unavailable);
  // For example, 2147483647 figures less -1 unavailable is one past the range and is held at
  // 2147483647.
  return static_cast<qint32>(std::clamp<qint64>(carried, INT32_MIN, INT32_MAX));
}

bool DocumentSplitBalances(const DocumentWritten& written) {
  return DocumentCarried(written) == 0 || written.runs > 0;
}

QString DocumentAbsentText(const DocumentWritten& written) {
  return written.unavailable == 0 ? QStringLiteral("none") : QString::number(written.unavailable);
}

QString DocumentCarriedText(const DocumentWritten& written) {
  // Zero is settled before the runs are looked at, so a document that carries nothing never reads
  // as lacking a run. With 10 figures and 4 unavailable the text is "6 from 2 runs", or "6, no run
  // named" when runs is 0.
  const qint32 carried = DocumentCarried(written);
  if (carried == 0) return QStringLiteral("0");
  if (written.runs <= 0) return QStringLiteral("%1, no run named").arg(carried);
  return QStringLiteral("%1 from %2 %3")
      .arg(QString::number(carried), QString::number(written.runs),
           written.runs == 1 ? QStringLiteral("run") : QStringLiteral("runs"));
}

QString DocumentWrotePath(const QString& folder, const QString& path) {
  // QDir takes an empty path as the current directory, so without this a relative path would be
  // resolved against wherever the process happens to run.
  if (folder.isEmpty()) return path;
  return QDir(folder).absoluteFilePath(path);
}
