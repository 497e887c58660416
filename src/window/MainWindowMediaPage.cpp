// The media page's side of the main window: the page shows the media panel's state
// each time the panel announces a change.

#include "window/MainWindow.h"

#include "media/MediaPage.h"
#include "media/MediaPanel.h"

void MainWindow::ShowMediaShown() {
  if (!mediaSheet || !mediaPanel) return;
  mediaSheet->Show(mediaPanel->shown);
}
