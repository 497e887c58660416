// The Media menu: the Media workspace, the engine settings of the media verbs,
// loudness, a directory of frames into a film, and stopping what the media panel runs.
#include "window/MainWindow.h"
#include "window/DocksFamily.h"
#include "window/MenuBook.h"

#include "media/MediaPanel.h"
#include "window/MainWindowMenusKit.h"
#include "window/Workspaces.h"

#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>

// Fills the Media menu with entries of two sorts. Some only open the settings window of one media
// verb, while the others act on the media panel reached through docks(). The panel acts hand back
// a bool and a reason in why, and each tests the panel before calling it, so a window without one
// gets false and an empty why. Loudness and film also need the command line and are held back by
// NoEngine. Stop is ruled by what the panel is running.
void MainWindow::BuildMediaMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("M&edia"));
  menus().MenuAct(menu, QStringLiteral("Media Workspace"), QStringLiteral("media.workspace"),
          [this] {
            if (workspaces) workspaces->SwitchTo(QStringLiteral("Media"));
          },
          {});
  // The hand id and the settings key are separate strings and need not match: this entry is
  // media.probe-video but opens media.video, and Voices below is media.voices but opens
  // media.speech.
  menus().MenuAct(menu, QStringLiteral("Probe Video..."), QStringLiteral("media.probe-video"),
          [this] { OpenSettingsWindow(QStringLiteral("media.video"), QString()); }, {});
  menus().MenuAct(menu, QStringLiteral("Still Frame..."), QStringLiteral("media.still-frame"),
          [this] { OpenSettingsWindow(QStringLiteral("media.still"), QString()); }, {});
  menus().MenuAct(menu, QStringLiteral("Cut Clip..."), QStringLiteral("media.cut-clip"),
          [this] { OpenSettingsWindow(QStringLiteral("media.cut"), QString()); }, {});
  menus().MenuTry(menu, QStringLiteral("Measure Loudness"), QStringLiteral("media.loudness"),
          QStringLiteral("Measuring loudness"),
          [this](QString& why) {
            why.clear();
            return docks().mediaPanel && docks().mediaPanel->StartLoudness(why);
          },
          &MenusKit::NoEngine);
  menu->addSeparator();
  menus().MenuTry(
      menu, QStringLiteral("Open Frames..."), QStringLiteral("media.open-frames"), QStringLiteral("Opening frames"),
      [this](QString& why) {
        const QString caption = QStringLiteral("Open a directory of frames");
        // When askFramesFolder is set it answers in place of the system dialog. Both get the same
        // caption and start in projectRoot.
        const QString folder = askFramesFolder ? askFramesFolder(caption, projectRoot)
                                               : QFileDialog::getExistingDirectory(this, caption, projectRoot,
                                                                                   QFileDialog::ShowDirsOnly);
        why.clear();
        // An empty folder means the choice was cancelled. That returns true with an empty why, so
        // it does not count as a refusal, and the workspace stays as it was because the switch
        // comes after this test.
        if (folder.isEmpty()) return true;
        if (workspaces) workspaces->SwitchTo(QStringLiteral("Media"));
        return docks().mediaPanel && docks().mediaPanel->OpenFrames(folder, why);
      },
      {});
  menus().MenuTry(menu, QStringLiteral("Frames into Video"), QStringLiteral("media.frames-into-video"),
          QStringLiteral("Assembling the frames"),
          [this](QString& why) {
            why.clear();
            return docks().mediaPanel && docks().mediaPanel->StartFilm(why);
          },
          &MenusKit::NoEngine);
  menu->addSeparator();
  menus().MenuAct(menu, QStringLiteral("Transcribe..."), QStringLiteral("media.transcribe"),
          [this] { OpenSettingsWindow(QStringLiteral("media.transcribe"), QString()); }, {});
  menus().MenuAct(menu, QStringLiteral("Speak Text..."), QStringLiteral("media.speak"),
          [this] { OpenSettingsWindow(QStringLiteral("media.speak"), QString()); }, {});
  menus().MenuAct(menu, QStringLiteral("Voices..."), QStringLiteral("media.voices"),
          [this] { OpenSettingsWindow(QStringLiteral("media.speech"), QString()); }, {});
  menus().MenuAct(
      menu, QStringLiteral("Stop"), QStringLiteral("media.stop"),
      [this] {
        // Made() is asked before the panel is reached, here and in the why-not below, so neither
        // goes through a panel that has not been made.
        if (docks().mediaPanel.Made()) docks().mediaPanel->Stop();
      },
      [this] {
        // A panel not made yet has run nothing.
        return docks().mediaPanel.Made() && docks().mediaPanel->running.Alive() ? QString() : QStringLiteral("nothing is running");
      });
  menu->addSeparator();
  menus().MenuGap(menu, QStringLiteral("Filters and Effects"), QStringLiteral("media.filters-and-effects"),
          QStringLiteral("Not available: video cuts scale and level loudness only."));
  menus().MenuGap(menu, QStringLiteral("Re-encode"), QStringLiteral("media.re-encode"),
          QStringLiteral("Not available: a cut copies the video stream without re-encoding."));
}
