// Saving the working set to its project file, waiting while the part in hand is
// being written, and the one question about unsaved work before the window drops it.

#include "window/MainWindow.h"
#include "window/RunsFamily.h"
#include "window/ProjectFamily.h"

#include "assist/AssistPage.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "project/History.h"
#include "project/SpecEditor.h"
#include "window/Workspaces.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTimer>

#include <cstdio>

namespace {

const QString kSaveWarningTitle = QStringLiteral("Kesk");

bool ProjectLifeHasContent(const Project& project, const AssistPage* assist) {
  if (!project.items.isEmpty() || !project.placements.isEmpty() || !project.arrangement.isEmpty()) return true;
  // A question being written on the assist page is work the project keeps too.
  return assist && assist->HasWork();
}

QString ProjectLifePlural(qsizetype n) {
  return n == 1 ? QString() : QStringLiteral("s");
}

}  // namespace

bool MainWindow::SaveProject(QString& reason) {
  if (!ProjectLifeHasContent(project().workingSet, TheAssistPage())) {
    reason = QStringLiteral("Project is empty. Create or open a part first.");
    return false;
  }
  if (!project().workingSet.path.isEmpty()) return SaveProjectAs(project().workingSet.path, reason);
  if (!projectRoot.isEmpty()) {
    const QString folder = QDir(projectRoot).dirName();
    return SaveProjectAs(QDir(projectRoot).filePath(folder + QStringLiteral(".keskproj.json")), reason);
  }
  reason = QStringLiteral("No project folder. Use Save Project As.");
  return false;
}

bool MainWindow::SaveProjectAs(const QString& file, QString& reason) {
  return SaveProjectTo(file, false, reason);
}

bool MainWindow::SaveProjectTo(const QString& file, bool evenWhileWriting, QString& reason) {
  const bool sessionUp = session && session->alive;
  if (!evenWhileWriting && sessionUp && (partInHand.committing || exportBusy || partInHand.spec.isEmpty())) {
    reason = QStringLiteral("Writing the latest part; wait for it to finish before saving the project.");
    return false;
  }
  if (!ProjectLifeHasContent(project().workingSet, TheAssistPage())) {
    reason = QStringLiteral("there is nothing in this project to save: open or build something first");
    return false;
  }
  if (project().workingSet.name.isEmpty()) project().workingSet.name = QFileInfo(file).fileName().section(QLatin1Char('.'), 0, 0);
  project().workingSet.open = project().shownItemKey;
  if (const AssistPage* assist = TheAssistPage()) project().workingSet.assist = assist->SaveState();
  if (!project().workingSet.Write(file, ShellSays(), reason)) return false;
  if (projectRoot.isEmpty()) {
    projectRoot = QFileInfo(file).absolutePath();
    Engine::SetProjectRoot(projectRoot);
  }
  project().NoteSavedPoint();
  RememberLastProject(file);
  ForgetOwnAutosave();
  SayEngine(QStringLiteral("Saved %1").arg(QFileInfo(file).fileName()), false);
  return true;
}

void MainWindow::SaveProjectAt(const QString& target, std::function<void(bool whole)> whenSaved) {
  if (project().PartBeingWritten()) {
    if (!project().pendingSaveTarget.isEmpty()) return;
    QString chosen = !target.isEmpty() ? target : project().workingSet.path;
    if (chosen.isEmpty()) chosen = project().AskSaveProjectPath();
    if (chosen.isEmpty()) return;
    project().pendingSaveTarget = chosen;
    SayEngine(QStringLiteral("Waiting for %1 to finish saving.").arg(partInHand.name), false);
    if (!saveWaitTimer) {
      saveWaitTimer = new QTimer(this);
      saveWaitTimer->setInterval(250);
      connect(saveWaitTimer, &QTimer::timeout, this, &MainWindow::SaveWaitTick);
    }
    saveWaitStartedMs = QDateTime::currentMSecsSinceEpoch();
    saveWaitTimer->start();
    project().NoteProjectState();
    return;
  }
  // A project saved before the latest edit of the part reached its file would point at
  // an older part: write the part first, then the project that names it.
  if (!exportBusy && !partInHand.committing && HandUnwritten()) {
    QString chosen = !target.isEmpty() ? target : project().workingSet.path;
    if (chosen.isEmpty()) chosen = project().AskSaveProjectPath();
    if (chosen.isEmpty()) return;
    QPointer<MainWindow> window(this);
    ExportHandPart([window, chosen, whenSaved](const QString&) {
      if (!window) return;
      QString why;
      if (!window->SaveProjectAs(chosen, why)) {
        // A part kept as a solid only is not yet an item of the project, which then has
        // nothing else to save: what waited hears that the part is not whole instead.
        if (whenSaved && window->HandUnwritten()) {
          whenSaved(false);
          return;
        }
        QMessageBox::warning(window, kSaveWarningTitle, why, QMessageBox::Ok);
        return;
      }
      // An export that kept the solid without its spec left the part's history in no
      // file: what waited for the save is told the save was not whole.
      if (whenSaved) whenSaved(!window->HandUnwritten());
    });
    return;
  }
  QString reason;
  if (target.isEmpty()) {
    if (project().workingSet.path.isEmpty()) {
      SaveProjectAsDialog();
      return;
    }
    if (!SaveProject(reason)) QMessageBox::warning(this, kSaveWarningTitle, reason, QMessageBox::Ok);
    return;
  }
  if (!SaveProjectAs(target, reason)) {
    QMessageBox::warning(this, kSaveWarningTitle, reason, QMessageBox::Ok);
    return;
  }
  if (whenSaved) whenSaved(true);
}

void MainWindow::SaveWaitTick() {
  const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - saveWaitStartedMs;
  const bool ranOut = elapsed > saveWaitLimitMs;
  if (project().PartBeingWritten() && !ranOut) return;
  saveWaitTimer->stop();
  const QString target = project().pendingSaveTarget;
  project().pendingSaveTarget.clear();
  project().NoteProjectState();
  if (!ranOut) {
    SaveProjectAt(target);
    return;
  }
  // The part's last file on disk is what the project points at: say so only once the
  // project file holds it.
  QString reason;
  if (SaveProjectTo(target, true, reason)) {
    SayEngine(
        QStringLiteral("%1 still saving after 120 s. Saved the last version on disk.").arg(partInHand.name),
        true);
  } else {
    QMessageBox::warning(this, kSaveWarningTitle, reason, QMessageBox::Ok);
  }
}

void MainWindow::SaveProjectDialog() {
  SaveProjectAt(QString());
}

void MainWindow::SaveProjectAsDialog() {
  const QString path = project().AskSaveProjectPath();
  if (path.isEmpty()) return;
  // The save behind File > Save waits for the part, or writes it first, as this one must.
  SaveProjectAt(path);
}

void MainWindow::ForgetOwnAutosave() {
  Preferences::The()->ForgetAutosave(QCoreApplication::applicationPid());
}

bool MainWindow::KeepWorkFirst(std::function<void(bool whole)> onceSaved) {
  // The spec editor's text is work no file holds as much as the project's.
  const bool editorDirty = specEditor && specEditor->dirty;
  // So is a part in hand whose file does not hold it as it stands, a part drawn here
  // that no file holds yet above all.
  const bool handUnwritten = HandUnwritten();
  if (!project().unsaved && !editorDirty && !handUnwritten) return true;
  const qsizetype items = project().workingSet.items.size();
  const qsizetype acts = history ? history->acts.size() : 0;
  if (nobodyHere) {
    std::fprintf(
        stderr,
        "nothing was written on the way out: %d item(s) and %d act(s) in this window are in no file. Only a "
        "person at the window can answer that.\n",
        int(items), int(acts));
    std::fflush(stderr);
    return true;
  }
  // A project folder with no file yet is saved into a file named after the folder
  // without a question, as Save does there: the line says so rather than promise one.
  const QString file = !project().workingSet.path.isEmpty() ? project().workingSet.path
                       : !projectRoot.isEmpty()
                           ? QDir(projectRoot).filePath(QDir(projectRoot).dirName() + QStringLiteral(".keskproj.json"))
                           : QString();
  const QString where =
      file.isEmpty() ? QStringLiteral("Saving will ask where to put a project file, because none has been chosen yet.")
                     : QStringLiteral("Saving writes %1, in %2.")
                           .arg(QFileInfo(file).fileName(), QFileInfo(file).absoluteDir().dirName());
  const QString editorLine =
      editorDirty ? QStringLiteral(
                        "\nThe spec editor holds changes to %1 that are not on disk; Save writes them too.")
                        .arg(QFileInfo(specEditor->path).fileName())
                  : QString();
  const QString handLine =
      handUnwritten && runs().HandSpecFile().isEmpty() && !partInHand.exported
          ? QStringLiteral("\n%1 is drawn in this window and no file holds it yet; Save writes it into the project.")
                .arg(partInHand.name)
          : QString();
  const AssistPage* assist = TheAssistPage();
  const QString assistLine = assist && assist->HasWork()
                                 ? QStringLiteral("\nThe Assist conversation and source choices will also be saved.")
                                 : QString();
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Unsaved Work"),
                  QStringLiteral("Unsaved work in this window"),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setObjectName(QStringLiteral("UnsavedWorkBox"));
  box.setTextFormat(Qt::PlainText);
  box.setInformativeText(QStringLiteral("%1 item%2 and %3 action%4 in this project.\n%5")
                             .arg(QString::number(items), ProjectLifePlural(items), QString::number(acts),
                                  ProjectLifePlural(acts), where + editorLine + handLine + assistLine));
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  const int answer = box.exec();
  if (answer == QMessageBox::Discard) {
    project().NoteSavedPoint();
    return true;
  }
  if (answer != QMessageBox::Save) return false;
  if (editorDirty) {
    QString why;
    if (!specEditor->Save(why)) {
      QMessageBox::warning(this, kSaveWarningTitle, why, QMessageBox::Ok);
      return false;
    }
  }
  if (handUnwritten) {
    // The part is written first and the project naming it after, which takes the
    // engine's answer: what was asked goes ahead only once both hold the part whole.
    QString target = project().workingSet.path;
    if (target.isEmpty() && !projectRoot.isEmpty())
      target = QDir(projectRoot).filePath(QDir(projectRoot).dirName() + QStringLiteral(".keskproj.json"));
    if (target.isEmpty()) target = project().AskSaveProjectPath();
    if (!target.isEmpty()) SaveProjectAt(target, std::move(onceSaved));
    return false;
  }
  if (!project().unsaved) return true;
  if (!project().workingSet.path.isEmpty() || !projectRoot.isEmpty()) {
    QString reason;
    if (SaveProject(reason)) return true;
    QMessageBox::warning(this, kSaveWarningTitle, reason, QMessageBox::Ok);
    return false;
  }
  SaveProjectAsDialog();
  return !project().unsaved;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  QPointer<MainWindow> window(this);
  if (!KeepWorkFirst([window](bool whole) {
        if (!window) return;
        if (!whole) {
          window->SayEngine(QStringLiteral("The window stays open: %1 was saved as a solid only, and its history "
                                           "is in no file yet")
                                .arg(window->partInHand.name),
                            true);
          return;
        }
        QTimer::singleShot(0, window, [window] {
          if (window) window->close();
        });
      })) {
    event->ignore();
    return;
  }
  if (!nobodyHere && workspaces) {
    workspaces->Capture();
    workspaces->Store();
  }
  if (!nobodyHere) LayoutStore().setValue(kClosedMaximisedKey, isMaximized());
  ForgetOwnAutosave();
  QMainWindow::closeEvent(event);
}
