// The project around the part in hand: which part files its folder holds, as the
// engine lists them, and where a project without a file is proposed to be saved.

#include "window/MainWindow.h"

#include "common/Figures.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "project/ContentBrowser.h"
#include "window/PartRevisionRules.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>

namespace {

// Two minutes, in milliseconds.
constexpr int kProjectFoldersTimeoutMs = 120000;

}  // namespace

// Returns before the list is there. The reply handler does the rest, and both its failed and its
// finished path emit ProjectLoaded and then run `then`, so a caller puts what must follow the
// loading there.
void MainWindow::ReadProjectFolders(const std::function<void()>& then) {
  SayEngine(QStringLiteral("Loading project"), false);
  QPointer<MainWindow> self(this);
  Engine::RunJsonAsync(
      this, {QStringLiteral("bom"), QStringLiteral("--parts")},
      [self, then](const EngineReply& reply) {
        // The window can be closed while the engine works. The guarded pointer is then null, and
        // neither the signal nor `then` comes.
        if (!self) return;
        MainWindow* w = self;
        // The browser shows the folder as walked on disk, whatever the run came to.
        if (auto* browser = w->findChild<ContentBrowser*>()) browser->ShowProject(w->projectRoot, reply);
        // A failed run still counts as loaded for whoever waits on it; only the part count and the
        // ready line are left out.
        if (!reply.ran || reply.exitCode != 0) {
          w->SayEngine(reply.sentence(), true);
          emit w->ProjectLoaded();
          if (then) then();
          return;
        }
        // A missing or differently shaped level turns into an empty object or array, so such a
        // reply counts as no parts.
        const QJsonArray listed = reply.json.object()
                                      .value(QStringLiteral("parts"))
                                      .toObject()
                                      .value(QStringLiteral("rows"))
                                      .toArray();
        int rows = 0;
        // Two numbers come back: the parts as the result, and through the pointer the count the
        // tooltip gives as files listed.
        const int parts = PartRevisionRules::PartsAmongRows(listed, &rows);
        w->SayReady(QStringLiteral("Ready  -  %1").arg(Count(parts, QStringLiteral("part"), QString())));
        // With no part files, a part open on its session keeps the info line.
        if (parts > 0 || !(w->session && w->session->alive))
          w->SayEngine(parts == 0 ? QStringLiteral("No parts in this project")
                                  : QStringLiteral("%1 in this project").arg(Count(parts, QStringLiteral("part"), QString())),
                       false);
        if (w->infoLine)
          w->infoLine->setToolTip(QStringLiteral("%1 part%2, a solid or a mesh each, among the %3 files listed in "
                                                 "this project")
                                      .arg(QString::number(parts), parts == 1 ? QString() : QStringLiteral("s"),
                                           QString::number(rows)));
        emit w->ProjectLoaded();
        if (then) then();
      },
      kProjectFoldersTimeoutMs);
}

// The open project wins, then the preferred projects folder, then the current directory, so the
// result is not empty for want of a project.
QString MainWindow::FileDialogFolder() const {
  if (!projectRoot.isEmpty()) return projectRoot;
  const QString projects = Preferences::The()->ProjectFolder();
  return projects.isEmpty() ? QDir::currentPath() : projects;
}

// An unnamed project takes its folder's name. Cleaning the path drops a trailing slash that would
// leave the file name empty: /work/gear/ becomes /work/gear and proposes
// /work/gear/gear.keskproj.json.
QString MainWindow::ProposedProjectPath() const {
  const QString folder = FileDialogFolder();
  QString base = workingSet.name;
  if (base.isEmpty()) base = QFileInfo(QDir::cleanPath(folder)).fileName();
  return QDir(folder).filePath(base + QStringLiteral(".keskproj.json"));
}

// Only asks and writes nothing. The result is empty when the dialog is cancelled.
QString MainWindow::AskSaveProjectPath() {
  return QFileDialog::getSaveFileName(this, QStringLiteral("Save Project As"), ProposedProjectPath(),
                                      QStringLiteral("Kesk projects (*.keskproj.json)"));
}
