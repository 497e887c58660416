#include "studies/StudyBeside.h"

#include "common/Sidecar.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A JSON object from a regular file under the sidecar cap; empty when there is none or
// it is not one, so that a FIFO or a huge file beside the part never holds the window.
QJsonObject StudyBesideObjectAt(const QString& path) {
  if (!QFileInfo(path).isFile()) return {};
  QByteArray bytes;
  QString error;
  if (!Sidecar::ReadCapped(path, bytes, error)) return {};
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  return document.isObject() ? document.object() : QJsonObject();
}

}  // namespace

StudyBeside ReadStudyBeside(const QString& partPath, const QString& name, const QString& specSuffix,
                            const QString& recordSuffix) {
  return ReadStudyFiles(partPath, name + specSuffix, name + recordSuffix);
}

StudyBeside ReadStudyFiles(const QString& partPath, const QString& specName, const QString& recordName) {
  StudyBeside beside;
  const QFileInfo part(partPath);
  const QDir folder = part.absoluteDir();
  const QJsonObject spec = StudyBesideObjectAt(folder.filePath(specName));
  // A spec of another part under this name says nothing of this one.
  if (!spec.isEmpty() && spec.value(QLatin1String("of")).toString() == part.fileName()) beside.spec = spec;
  beside.recordName = recordName;
  beside.record = StudyBesideObjectAt(folder.filePath(beside.recordName));
  return beside;
}

bool StudyRecordIsOf(const QString& of, const QString& partPath) {
  return !of.isEmpty() && QFileInfo(of).fileName() == QFileInfo(partPath).fileName();
}

QStringList StudyFacesNamed(const QJsonObject& block) {
  QStringList tokens;
  for (const QJsonValue& each : block.value(QLatin1String("faces")).toArray())
    if (each.isString() && !each.toString().isEmpty()) tokens << each.toString();
  return tokens;
}

bool StudyTripleOf(const QJsonValue& value, std::array<double, 3>& xyz) {
  const QJsonArray array = value.toArray();
  if (array.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!array.at(i).isDouble()) return false;
    xyz[size_t(i)] = array.at(i).toDouble();
  }
  return true;
}

QString StudyReadBackSaid(bool solved) {
  // A designer knows the solve and the project, not the record file the window keeps.
  return solved ? QStringLiteral("Results of the last solve, saved with the project.")
                : QStringLiteral("The last solve did not stand; the results page lists why.");
}

QString StudyJustRunSaid(bool solved) {
  // A result the window has just been handed is not in the project until it is saved.
  return solved ? QStringLiteral("Results of the solve just run.")
                : QStringLiteral("The solve just run did not stand; the results page lists why.");
}
