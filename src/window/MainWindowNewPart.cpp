// New Part from Shape: the New Part dialog on the project's folder, and the build of
// the spec it writes.
#include "window/MainWindow.h"
#include "window/RunsFamily.h"
#include "window/PartSessionFamily.h"
#include "window/ProjectLifeFamily.h"

#include "forms/PartMaker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

void MainWindow::NewPartDialog() {
  const QString act = QStringLiteral("New Part from Shape...");
  QString folder = projectRoot;
  if (OffersFolderIsASample(folder)) {
    // A new part goes into a new untitled project, never into a sample's folder.
    QString why;
    const QString untitled = partSession().NewUntitledProject(why);
    if (untitled.isEmpty()) {
      SayRefused(act, why);
      return;
    }
    projectLife().LoadProject(untitled);
    if (projectRoot.isEmpty() || QDir::cleanPath(projectRoot) != QDir::cleanPath(untitled)) {
      // The unsaved-work question was cancelled, or the load refused: the folder made
      // for nothing goes again while it is still empty.
      QDir().rmdir(untitled);
      SayRefused(act,
                 QStringLiteral("No new part was started: %1 is still open, and a sample's folder takes no "
                                "new parts.")
                     .arg(QDir(folder).dirName()));
      return;
    }
    folder = projectRoot;
  }
  if (folder.isEmpty()) {
    const QString built = QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../Content/Built")));
    folder = QFileInfo(built).isDir() ? built : QDir::currentPath();
  }
  PartMaker maker(this, folder);
  if (maker.exec() == QDialog::Accepted && !maker.written.isEmpty()) runs().BuildPart(maker.written);
}
