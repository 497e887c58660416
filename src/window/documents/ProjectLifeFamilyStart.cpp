// What the window opens as it starts: the first-run page when no project has ever been
// opened here, the path named on the command line (a project, an assembly record, or a
// part as Open Part opens it), or else the project open last.

#include "window/documents/ProjectLifeFamily.h"

#include "common/ImportRecord.h"
#include "common/LayoutStore.h"
#include "help/FirstRun.h"
#include "help/Kernel.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeContext.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kLastProjectKey = QStringLiteral("Projects/last");
const QString kAssemblySuffix = QStringLiteral(".cadasm.json");

}  // namespace

void ProjectLifeFamily::ShowFirstRunWhenDue() {
  if (FirstRun::OpensHere()) window.ShowFirstRunPage(true);
}

bool ProjectLifeFamily::OpenPath(const QString& path, QString& reason) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists()) {
    reason = QStringLiteral("%1 is not on disk").arg(PathForEvidence(path));
    return false;
  }
  if (info.isDir()) {
    LoadProject(info.absoluteFilePath());
    return true;
  }
  // Reading a pipe or a device would hold the window until something writes to it.
  if (!info.isFile()) {
    reason = QStringLiteral("%1 is not a regular file, so it was not opened").arg(PathForEvidence(path));
    return false;
  }
  // A mesh or a solid opens as Open Part opens it; it never holds a project.
  if (info.suffix().compare(QLatin1String("stl"), Qt::CaseInsensitive) == 0 ||
      ReaderForOpenPart(path) == OpenPartReader::Step) {
    const QString file = info.absoluteFilePath();
    QString why;
    if (OpenPart(file, why)) return true;
    // The reader's own words may not say which file they are about.
    reason = why.contains(info.fileName())
                 ? why
                 : QStringLiteral("%1 could not be opened as a part: %2").arg(PathForEvidence(file), why);
    return false;
  }
  if (path.endsWith(kAssemblySuffix)) {
    // The record is shown as the assembly of the folder that holds it: a link that
    // leads into another folder would show that folder's parts as this one's.
    const QString folder = info.absolutePath();
    if (QFileInfo(info.canonicalFilePath()).absolutePath() != QDir(folder).canonicalPath()) {
      reason = QStringLiteral("%1 leads out of the folder that holds it, so it was not opened")
                   .arg(PathForEvidence(path));
      return false;
    }
    window.project().pendingAssembly = info.absoluteFilePath();
    LoadProject(folder);
    return true;
  }
  return OpenProjectFile(path, reason);
}

QString ProjectLifeFamily::LastProjectFile() const {
  return LayoutStore().value(kLastProjectKey).toString();
}

void ProjectLifeFamily::ReopenLastProject() {
  const QString last = LastProjectFile();
  if (last.isEmpty()) return;
  if (!QFileInfo::exists(last)) {
    window.SayEngine(QStringLiteral("the project open last, %1, is not on disk now, so nothing was opened")
                         .arg(PathForEvidence(last)),
                     true);
    return;
  }
  QString reason;
  if (!OpenPath(last, reason)) window.SayRefused(QStringLiteral("Opening the project open last"), reason);
}
