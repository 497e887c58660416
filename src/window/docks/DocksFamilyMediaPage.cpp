// The media page's side of the window: the page shows the media panel's state each time
// the panel announces a change.

#include "window/docks/DocksFamily.h"

#include "window/docks/DocksContext.h"
#include "window/workbenches/MediaStripFamily.h"

#include "common/Sentences.h"
#include "media/MediaPanel.h"
#include "media/MediaSheet.h"
#include "media/MediaStripMarks.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStringList>

void DocksFamily::MediaSettled() {
  if (!mediaPanel || mediaPanel->lastOutcome <= MediaPanel::Running || !mediaPanel->outcomeLine) return;
  // The run's outcome takes the info line from whatever was said before it, a render's
  // among them; a run that did not do what it was for is said as a warning.
  QString said = Sentences::StandingAlone(mediaPanel->outcomeLine->text());
  if (said.isEmpty()) return;
  // A film written is named with the folder that holds it, where the person finds it.
  const QString film = mediaPanel->lastOutcome == MediaPanel::Done ? mediaPanel->filmWritten : QString();
  if (film.isEmpty()) {
    window.SayEngine(said, mediaPanel->lastOutcome != MediaPanel::Done);
    return;
  }
  const QFileInfo written(film);
  const QString folder = written.absoluteDir().dirName();
  const QString root = window.ProjectRoot();
  const bool inProject = !root.isEmpty() && QDir(root).absolutePath() == written.absolutePath();
  said = QStringLiteral("%1: %2 written in %3%4")
             .arg(said, written.fileName(), inProject ? QStringLiteral("the project folder ") : QString(), folder);
  window.NameOnInfoLine(said, {written.fileName(), folder});
  window.SayEngine(said, false);
}

void DocksFamily::LeadFilmsIntoProject(MediaPanel* panel) {
  if (!panel) return;
  DocksContext* asked = &window;
  panel->projectFolder = [asked] { return asked->ProjectRoot(); };
  panel->NoteWhatCanBeRun();
}

void DocksFamily::ShowMediaShown() {
  if (!mediaPanel) return;
  if (mediaSheet) mediaSheet->Show(mediaPanel->shown);
  // The strip follows the loudness reading the panel holds: its silences and loudest
  // moment are marked on the film the record names.
  const MediaLoudness& loudness = mediaPanel->shown.loudness;
  if (loudness.read)
    window.strip().ArmStripBesideRecord(loudness.record, StripMarksOfLoudness(loudness));
  else
    window.strip().ForgetStrip();
}
