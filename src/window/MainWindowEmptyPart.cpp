// A new empty part, and the window marked as having nobody at it.
#include "window/MainWindow.h"
#include "window/documents/DocumentsFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/chrome/WorkspacesFamily.h"

#include "commands/Feedback.h"
#include "common/Samples.h"

#include <QDir>
#include <QPointer>

void MainWindow::NobodyIsHere() {
  // An unattended run neither fits the window to a screen nor waits on a message box:
  // blocking messages go to the log instead.
  nobodyHere = true;
  Feedback::For(this)->nobodyHere = true;
}

// A sample, shipped or copied for the person, is not a project to add parts to.
bool OffersFolderIsASample(const QString& folder) {
  if (folder.isEmpty()) return false;
  const QString clean = QDir::cleanPath(folder);
  const QString parent = Samples::CopyParent();
  for (const Sample& sample : Samples::Catalog()) {
    if (clean == QDir::cleanPath(Samples::CopyDir(sample, parent))) return true;
    if (clean == QDir::cleanPath(Samples::ShippedDir(sample))) return true;
  }
  return false;
}

void MainWindow::NewEmptyPart() {
  QString why;
  // Asked before a new project is made for the part: a refusal afterwards would leave the
  // window on a project whose part never came, with the document before still in front.
  if (!docs().CanLeaveDocument(why)) {
    SayRefused(QStringLiteral("Starting a part"), why);
    return;
  }
  if (projectRoot.isEmpty() || OffersFolderIsASample(projectRoot)) {
    const QString folder = partSession().NewUntitledProject(why);
    if (folder.isEmpty()) {
      SayRefused(QStringLiteral("Starting a part"), why);
      return;
    }
    // Loading says its own failure. Only the new project takes the part: a sample left
    // open by a failed load is never written into, and the folder made for nothing is
    // taken away again while it is still empty.
    projectLife().LoadProject(folder);
    if (projectRoot.isEmpty() || QDir::cleanPath(projectRoot) != QDir::cleanPath(folder)) {
      QDir().rmdir(folder);
      // Saved as asked, the part starts once the parts being written are in their files.
      if (projectLife().leaveWaiting) {
        const QPointer<MainWindow> self(this);
        projectLife().leaveWaiting = [self] {
          if (self) self->NewEmptyPart();
        };
      }
      return;
    }
  }
  const QString name = partSession().NextPartName();
  partSession().OpenEmptySession(projectRoot, name);
  if (session && partInHand.name == name && partInHand.specFile.isEmpty()) partInHand.begunNew = true;
  project().NoteProjectState();
  workspacesSide().SetWorkspace(QStringLiteral("Model"));
}
