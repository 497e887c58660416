// Where the project's files are asked for and saved: the folder a file dialog starts
// in, and where a project without a file is proposed to be saved.

#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectContext.h"

#include "common/Preferences.h"
#include "common/SaveFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QRegularExpression>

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
