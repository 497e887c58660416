// New Part from Shape: the New Part dialog on the project's folder, and the build of
// the spec it writes.
#include "window/menus/MenuBarFamily.h"
#include "window/menus/MenuBarContext.h"
#include "window/workbenches/RunsFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectLifeFamily.h"

#include "common/HandId.h"
#include "forms/PartMaker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>

void MenuBarFamily::NewPartDialog() {
  const QString act = QStringLiteral("New Part from Shape...");
  QString folder = window.ProjectRoot();
  if (window.FolderIsASample(folder)) {
    // A new part goes into a new untitled project, never into a sample's folder; the
    // sample is closed for it only once the person says so.
    const QString sample = QDir(folder).dirName();
    const QString keptOpen =
        QStringLiteral("No new part was started: %1 is still open, and a sample's folder takes no new parts.")
            .arg(sample);
    QMessageBox ask(QMessageBox::Question, QStringLiteral("New Part from Shape"),
                    QStringLiteral("A new part starts a new project"), QMessageBox::NoButton, &window.Host());
    ask.setObjectName(QStringLiteral("NewPartProjectBox"));
    HandId(&ask, QStringLiteral("new-part-project"));
    ask.setTextFormat(Qt::PlainText);
    // A name is never broken across two lines at its hyphen: "con-rod" reads as one word.
    const QString unbroken = QString(sample).replace(QLatin1Char('-'), QChar(0x2011));
    ask.setInformativeText(
        QStringLiteral("%1 is a sample, and a sample's folder takes no new parts. The new part goes into a new "
                       "untitled project, and %1 closes.")
            .arg(unbroken));
    QPushButton* start = ask.addButton(QStringLiteral("Start New Project"), QMessageBox::AcceptRole);
    HandId(start, QStringLiteral("new-part-project.start"));
    QPushButton* cancel = ask.addButton(QMessageBox::Cancel);
    HandId(cancel, QStringLiteral("new-part-project.cancel"));
    ask.setDefaultButton(start);
    ask.setEscapeButton(cancel);
    ask.exec();
    if (ask.clickedButton() != start) {
      window.SayRefused(act, keptOpen);
      return;
    }
    QString why;
    const QString untitled = window.partSession().NewUntitledProject(why);
    if (untitled.isEmpty()) {
      window.SayRefused(act, why);
      return;
    }
    window.projectLife().LoadProject(untitled);
    const QString root = window.ProjectRoot();
    if (root.isEmpty() || QDir::cleanPath(root) != QDir::cleanPath(untitled)) {
      // The unsaved-work question was cancelled, or the load refused: the folder made
      // for nothing goes again while it is still empty.
      QDir().rmdir(untitled);
      window.SayRefused(act, keptOpen);
      return;
    }
    folder = root;
  }
  if (folder.isEmpty()) {
    const QString built = QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../Content/Built")));
    folder = QFileInfo(built).isDir() ? built : QDir::currentPath();
  }
  PartMaker maker(&window.Host(), folder);
  if (maker.exec() == QDialog::Accepted && !maker.written.isEmpty()) window.runs().BuildNewPart(maker.written);
}
