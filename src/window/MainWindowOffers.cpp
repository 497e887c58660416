#include "window/MainWindow.h"

#include "assist/AiSetupWizard.h"
#include "commands/Feedback.h"
#include "common/Preferences.h"
#include "help/Samples.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>

#include <algorithm>

void MainWindow::NobodyIsHere() {
  // An unattended run neither fits the window to a screen nor waits on a message box:
  // blocking messages go to the log instead.
  nobodyHere = true;
  Feedback::For(this)->nobodyHere = true;
}

void MainWindow::SayAiSetupApplied(const QStringList& lines) {
  const bool allOk = std::all_of(lines.begin(), lines.end(),
                                 [](const QString& line) { return line.endsWith(QStringLiteral(": ok")); });
  if (allOk) {
    SayEngine(QStringLiteral("AI setup saved"), false);
  } else {
    SayEngine(lines.join(QStringLiteral("; ")), true);
  }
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
  if (projectRoot.isEmpty() || OffersFolderIsASample(projectRoot)) {
    QString why;
    const QString folder = NewUntitledProject(why);
    if (folder.isEmpty()) {
      SayRefused(QStringLiteral("Starting a part"), why);
      return;
    }
    // Loading says its own failure. Only the new project takes the part: a sample left
    // open by a failed load is never written into, and the folder made for nothing is
    // taken away again while it is still empty.
    LoadProject(folder);
    if (projectRoot.isEmpty() || QDir::cleanPath(projectRoot) != QDir::cleanPath(folder)) {
      QDir().rmdir(folder);
      return;
    }
  }
  OpenEmptySession(projectRoot, NextPartName());
  SetWorkspace(QStringLiteral("Model"));
}

namespace {

// One AI setup at a time for the whole program; the wizard clears it when it goes.
QPointer<AiSetupWizard>& OffersAiSetupAlive() {
  static QPointer<AiSetupWizard> alive;
  return alive;
}

}  // namespace

void MainWindow::OfferAiSetupOnFirstRun() {
  if (Preferences::The()->AiSetupDone()) return;
  // The first-run page has its own AI Setup row: the wizard is not laid over the page
  // the person is reading.
  if (FirstRunShowing()) return;
  // A dialog the person is answering is not interrupted: the offer looks again later.
  if (QApplication::activeModalWidget()) {
    QTimer::singleShot(aiOfferRetryMs, this, [this] { OfferAiSetupOnFirstRun(); });
    return;
  }
  OpenAiSetup();
}

AiSetupWizard* MainWindow::OpenAiSetup() {
  QPointer<AiSetupWizard>& wizard = OffersAiSetupAlive();
  if (!wizard) {
    wizard = new AiSetupWizard(this, projectRoot);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    connect(wizard, &AiSetupWizard::Applied, this, &MainWindow::SayAiSetupApplied);
    // Cancel stores none of the wizard's choices, but it answers the offer: a person
    // who said no is not asked again at every start. The setup stays in its menu.
    connect(wizard, &QDialog::rejected, this, [] { Preferences::The()->SetAiSetupDone(true); });
  }
  wizard->show();
  wizard->raise();
  wizard->activateWindow();
  return wizard;
}
