/*
 * Follows a stress record to the convergence file it names, checking the folder, then the size,
 * then the JSON, and stops at the first step that fails.
 */
#include "window/documents/ConvergenceBeside.h"

#include "common/Sidecar.h"
#include "records/StudyConverge.h"

#include <QFileInfo>
#include <QJsonDocument>

bool ReadConvergenceBeside(const QString& recordFile, const QJsonObject& record, StudyConverge& series,
                           QString& reason) {
  series = StudyConverge();
  // Cleared first because false with an empty reason tells the caller the record has no
  // convergence, so old text would read as a failure.
  reason.clear();
  const QJsonValue convergence = record.value(QStringLiteral("convergence"));
  if (!convergence.isObject()) return false;
  const QString name = convergence.toObject().value(QStringLiteral("record")).toString();
  // The record names its own side file: it is read only from inside the record's folder.
  QString path;
  if (!Sidecar::Inside(QFileInfo(recordFile).absolutePath(), name, path, reason)) return false;
  QByteArray bytes;
  QString error;
  if (!Sidecar::ReadCapped(path, bytes, error)) {
    reason = QStringLiteral("%1 could not be opened: %2").arg(name, error);
    return false;
  }
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  // A top-level array parses but is refused here too, since the series reader takes an object.
  if (!document.isObject()) {
    reason = QStringLiteral("%1 is not JSON").arg(name);
    return false;
  }
  return ReadStudyConverge(document.object(), series, reason);
}
