/*
 * Finds the name to show for a file by cutting the path to its stem and looking that stem up in
 * one table shared by the whole process. SetFolder only notes the folder; Of and Own both call
 * Reread first, which loads the table again when the names file's path or modification time has
 * changed. They differ only for a stem the table lacks. The shared state has no lock, so callers
 * must not use it from several threads at once.
 */
#include "common/DisplayNames.h"

#include "common/Sidecar.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

namespace DisplayNames {

namespace {

struct State {
  QString folderNow;
  QString readFrom;
  QDateTime readAt;
  QHash<QString, QString> names;
};

State& Now() {
  static State state;
  return state;
}

void Reread() {
  State& state = Now();
  const QString path = state.folderNow.isEmpty()
                           ? QString()
                           : QDir(state.folderNow).filePath(QStringLiteral("display-names.json"));
  QDateTime time;
  if (!path.isEmpty()) {
    const QFileInfo info(path);
    if (info.exists()) time = info.lastModified();
  }
  // A missing file leaves the time invalid, and two invalid times compare equal, so it is not
  // looked for beyond this check.
  if (path == state.readFrom && time == state.readAt) return;
  // Noted before the read, so a file that fails to read leaves the table empty and is not tried
  // again until its time changes.
  state.readFrom = path;
  state.readAt = time;
  state.names.clear();
  if (path.isEmpty()) return;
  // Read through the sidecar reader, so that a names file that is a FIFO or huge is
  // never waited on.
  QJsonObject object;
  QString why;
  if (!Sidecar::OpenObject(path, object, why)) return;
  for (auto it = object.begin(); it != object.end(); ++it)
    state.names.insert(it.key(), it.value().toString());
}

QString StemOf(const QString& name) {
  static const QRegularExpression kinds(QStringLiteral(
      "\\.(cadstress|cadthermal|cadasm|cadbuild|stress\\.field|thermal\\.field|cadstress\\.spec|"
      "step|stp|stl|json)$"));
  QString stem = name;
  // Each pass takes one ending off: bracket.step.cadstress.json needs all three to become bracket.
  for (int pass = 0; pass < 3; ++pass) stem.remove(kinds);
  return stem;
}

}  // namespace

void SetFolder(const QString& folder) {
  Now().folderNow = folder;
}

QString Of(const QString& path) {
  Reread();
  const qsizetype slash = path.lastIndexOf('/');
  const QString stem = StemOf(slash < 0 ? path : path.mid(slash + 1));
  const auto found = Now().names.constFind(stem);
  if (found != Now().names.constEnd()) return found.value();
  return Pretty(stem);
}

QString Own(const QString& path) {
  Reread();
  const qsizetype slash = path.lastIndexOf('/');
  const QString stem = StemOf(slash < 0 ? path : path.mid(slash + 1));
  const auto found = Now().names.constFind(stem);
  if (found != Now().names.constEnd()) return found.value();
  return stem.trimmed();
}

QString Pretty(const QString& stem) {
  static const QRegularExpression digitLetter(QStringLiteral("(\\d)([a-zA-Z])"));
  QString name = stem;
  name.replace('-', ' ').replace('_', ' ');
  // Parts a number from its unit: plate_10mm becomes "plate 10 mm", then "Plate 10 mm".
  name.replace(digitLetter, QStringLiteral("\\1 \\2"));
  name = name.simplified();
  // A stem of only dashes and underscores is empty by now, and has no first letter to raise.
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  return name;
}

}  // namespace DisplayNames
