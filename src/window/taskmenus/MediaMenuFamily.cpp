// The Media menu: the Media workspace, the engine settings of the media verbs,
// loudness, a directory of frames into a film, and stopping what the media panel runs.
#include "window/taskmenus/MediaMenuFamily.h"
#include "window/taskmenus/MediaMenuContext.h"
#include "window/menus/MenuBook.h"

#include "common/Sentences.h"
#include "media/MediaPanel.h"
#include "window/MainWindowMenusKit.h"
#include "window/Workspaces.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>

// Fills the Media menu and leaves the work to callbacks that reach the window only when an entry
// is chosen, so this object and the context it borrows must outlive those entries. Several entries
// merely open the settings window at a section. Loudness, opening frames and making a film go
// through the media panel and hand back true, or false with a reason in why. Frames into Video
// builds on the folder that Open Frames gave the panel earlier.
MediaMenuFamily::MediaMenuFamily(MediaMenuContext& window) : window(window) {}

MediaMenuFamily::~MediaMenuFamily() = default;

// Call it once per window: each call adds a further menu to the bar, as nothing here looks for one
// already made.
void MediaMenuFamily::BuildMediaMenu() {
  QMenu* menu = window.Host().menuBar()->addMenu(QStringLiteral("M&edia"));
  window.menus().MenuAct(menu, QStringLiteral("Media Workspace"), QStringLiteral("media.workspace"),
          [this] {
            // With no workspaces the entry does nothing and says nothing from here.
            if (Workspaces* workspaces = window.TheWorkspaces()) workspaces->SwitchTo(QStringLiteral("Media"));
          },
          {});
  // The entry's id and the settings section are separate names: media.probe-video opens
  // media.video, and media.voices further down opens media.speech. Neither can be worked out from
  // the other, so a change to one must leave the other as it is.
  window.menus().MenuAct(menu, QStringLiteral("Probe Video..."), QStringLiteral("media.probe-video"),
          [this] { window.OpenSettingsWindow(QStringLiteral("media.video"), QString()); }, {});
  window.menus().MenuAct(menu, QStringLiteral("Still Frame..."), QStringLiteral("media.still-frame"),
          [this] { window.OpenSettingsWindow(QStringLiteral("media.still"), QString()); }, {});
  window.menus().MenuAct(menu, QStringLiteral("Cut Clip..."), QStringLiteral("media.cut-clip"),
          [this] { window.OpenSettingsWindow(QStringLiteral("media.cut"), QString()); }, {});
  window.menus().MenuTry(menu, QStringLiteral("Measure Loudness"), QStringLiteral("media.loudness"),
          QStringLiteral("Measuring loudness"),
          [this](QString& why) {
            // Emptied before the attempt, so that a reason left from earlier cannot pass for this
            // one's.
            why.clear();
            MediaPanel* mediaPanel = window.TheMediaPanel();
            return mediaPanel && mediaPanel->StartLoudness(why);
          },
          &MenusKit::NoEngine);
  menu->addSeparator();
  window.menus().MenuTry(
      menu, QStringLiteral("Open Frames..."), QStringLiteral("media.open-frames"), QStringLiteral("Opening frames"),
      [this](QString& why) {
        const QString caption = QStringLiteral("Open a folder of frames");
        // When askFramesFolder is set it stands in for the dialog, and the steps below run without
        // a person. Either way the search starts in the project root, and an empty answer means
        // cancelled.
        const QString folder = askFramesFolder ? askFramesFolder(caption, window.ProjectRoot())
                                               : QFileDialog::getExistingDirectory(&window.Host(), caption,
                                                                                   window.ProjectRoot(),
                                                                                   QFileDialog::ShowDirsOnly);
        why.clear();
        // Cancelling counts as success: true goes back with why empty, before the workspace is
        // switched or the panel reached.
        if (folder.isEmpty()) return true;
        // The switch comes before the folder is tried, so a folder that OpenFrames refuses still
        // leaves the window in the Media workspace.
        if (Workspaces* workspaces = window.TheWorkspaces()) workspaces->SwitchTo(QStringLiteral("Media"));
        MediaPanel* mediaPanel = window.TheMediaPanel();
        if (!mediaPanel || !mediaPanel->OpenFrames(folder, why)) return false;
        // The folder chosen is said, with what comes next, over whatever an earlier
        // refusal left on the info line.
        window.SayEngine(mediaPanel->FramesTakenSentence(QStringLiteral("choose Media > Frames into Video")), false);
        return true;
      },
      {});
  window.menus().MenuTry(menu, QStringLiteral("Frames into Video"), QStringLiteral("media.frames-into-video"),
          QStringLiteral("Assembling the frames"),
          [this](QString& why) {
            why.clear();
            MediaPanel* mediaPanel = window.TheMediaPanel();
            // StartFilm is handed no folder, only somewhere to put its reason.
            if (mediaPanel && mediaPanel->StartFilm(why)) return true;
            // Said alone on the status line, the reason opens the sentence.
            why = Sentences::StandingAlone(why);
            return false;
          },
          &MenusKit::NoEngine);
  menu->addSeparator();
  window.menus().MenuAct(menu, QStringLiteral("Transcribe..."), QStringLiteral("media.transcribe"),
          [this] { window.OpenSettingsWindow(QStringLiteral("media.transcribe"), QString()); }, {});
  window.menus().MenuAct(menu, QStringLiteral("Speak Text..."), QStringLiteral("media.speak"),
          [this] { window.OpenSettingsWindow(QStringLiteral("media.speak"), QString()); }, {});
  window.menus().MenuAct(menu, QStringLiteral("Voices..."), QStringLiteral("media.voices"),
          [this] { window.OpenSettingsWindow(QStringLiteral("media.speech"), QString()); }, {});
  window.menus().MenuAct(
      menu, QStringLiteral("Stop"), QStringLiteral("media.stop"),
      [this] {
        // Asks for the panel without making one, so that Stop never builds a panel just to halt
        // it.
        if (MediaPanel* mediaPanel = window.MediaPanelMade()) mediaPanel->Stop();
      },
      [this] {
        // A panel not made yet has run nothing.
        MediaPanel* mediaPanel = window.MediaPanelMade();
        // Empty text lets the entry be chosen. With no panel the test ends before running is read
        // and gives the reason; with a panel whose run is alive it gives the empty text.
        return mediaPanel && mediaPanel->running.Alive() ? QString() : QStringLiteral("nothing is running");
      });
  menu->addSeparator();
  window.menus().MenuGap(menu, QStringLiteral("Filters and Effects"), QStringLiteral("media.filters-and-effects"),
          QStringLiteral("Not available: video cuts scale and level loudness only."));
  window.menus().MenuGap(menu, QStringLiteral("Re-encode"), QStringLiteral("media.re-encode"),
          QStringLiteral("Not available: a cut copies the video stream without re-encoding."));
}
