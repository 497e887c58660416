// Where the project's files are asked for and saved: the folder a file dialog starts
// in, and where a project without a file is proposed to be saved.

#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectContext.h"

#include "common/Preferences.h"
#include "common/SaveFileDialog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QRegularExpression>

namespace {

bool ProjectFoldersSameBytes(const QString& a, const QString& b) {
  QFile one(a);
  QFile two(b);
  if (one.size() != two.size() || !one.open(QIODevice::ReadOnly) || !two.open(QIODevice::ReadOnly)) return false;
  QCryptographicHash first(QCryptographicHash::Sha256);
  QCryptographicHash second(QCryptographicHash::Sha256);
  return first.addData(&one) && second.addData(&two) && first.result() == second.result();
}

}  // namespace

QString ProjectFamily::KeepInsideFolder(const QString& file, QString& said, bool* copied) const {
  said.clear();
  if (copied) *copied = false;
  const QString folder = workingSet.Directory().isEmpty() ? window.ProjectRoot() : workingSet.Directory();
  if (file.isEmpty() || folder.isEmpty()) return file;
  Project there;
  there.path = QDir(folder).filePath(QStringLiteral("here.keskproj.json"));
  QString resolved;
  QString why;
  const QFileInfo info(file);
  const QString name = QDir(folder).dirName();
  // Kept where it is, the file is still said: the person hears what became of it as when
  // it is copied in.
  if (there.ResolveInside(there.Stow(file), resolved, why)) {
    said = QStringLiteral("%1 is in the project folder %2, so the project keeps it where it is")
               .arg(info.fileName(), name);
    return file;
  }
  // A file of that name already in the folder is used when it holds the same bytes, and
  // is never written over when it does not.
  QString target = QDir(folder).filePath(info.fileName());
  for (int n = 2; QFileInfo::exists(target) && !ProjectFoldersSameBytes(file, target); ++n) {
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    target = QDir(folder).filePath(QStringLiteral("%1-%2%3").arg(info.completeBaseName(), QString::number(n), suffix));
  }
  if (QFileInfo::exists(target)) {
    said = QStringLiteral("%1 is outside the project folder %2, so the project keeps the same file already in it, %3")
               .arg(info.fileName(), name, QFileInfo(target).fileName());
    return target;
  }
  if (!QFile::copy(file, target)) {
    said = QStringLiteral("%1 is outside the project folder %2 and could not be copied into it, so it will not come "
                          "back when the project is opened again")
               .arg(info.fileName(), name);
    return QString();
  }
  if (copied) *copied = true;
  said = QStringLiteral("%1 is outside the project folder %2, so it was copied into the folder as %3 to come back "
                        "with the project")
             .arg(info.fileName(), name, QFileInfo(target).fileName());
  return target;
}

QString ProjectFamily::FileDialogFolder() const {
  const QString projectRoot = window.ProjectRoot();
  if (!projectRoot.isEmpty()) return projectRoot;
  const QString projects = Preferences::The()->ProjectFolder();
  return projects.isEmpty() ? QDir::currentPath() : projects;
}

QString ProjectFamily::ProposedProjectPath() const {
  const QString folder = FileDialogFolder();
  QString base = workingSet.name;
  if (base.isEmpty()) base = QFileInfo(QDir::cleanPath(folder)).fileName();
  // The folder the window made for a new project is no place a person keeps projects:
  // its first save is asked beside it, where the projects are, and the name chosen there
  // names that folder as it is saved.
  static const QRegularExpression untitled(QStringLiteral("^Untitled( [1-9][0-9]*)?$"));
  const QFileInfo made(QDir::cleanPath(folder));
  const bool beside = workingSet.path.isEmpty() && !window.ProjectRoot().isEmpty() &&
                      made.filePath() == QDir::cleanPath(window.ProjectRoot()) &&
                      untitled.match(made.fileName()).hasMatch();
  return QDir(beside ? made.absolutePath() : folder).filePath(base + QStringLiteral(".keskproj.json"));
}

QString ProjectFamily::AskSaveProjectPath() {
  // A name typed bare is the project's file all the same: without its ending the open
  // dialog's filter would never list it again.
  return AskSaveFileName(&window.Host(), QStringLiteral("Save Project As"), ProposedProjectPath(),
                         QStringLiteral("Kesk projects (*.keskproj.json)"));
}
