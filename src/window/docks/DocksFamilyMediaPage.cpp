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

bool DocksFamily::MediaRunOfAProjectLeft() const { return mediaRunTied && !window.StillTied(mediaTie); }

void DocksFamily::ForgetTheProjectsMedia() {
  if (MediaPanel* panel = mediaPanel.Made()) panel->ForgetTheProject();
}

void DocksFamily::NoteTheProjectsFolder() {
  if (MediaPanel* panel = mediaPanel.Made()) panel->NoteWhatCanBeRun();
}

void DocksFamily::MediaSettled() {
  if (!mediaPanel || !mediaPanel->outcomeLine) return;
  // A run ties itself to the project open as it starts; a refusal said while it goes
  // leaves the tie as it was.
  if (mediaPanel->lastOutcome == MediaPanel::Running) {
    if (!mediaRunTied) {
      mediaTie = window.TieARun();
      mediaTieRoot = window.ProjectRoot();
    }
    mediaRunTied = true;
    return;
  }
  if (mediaPanel->lastOutcome < MediaPanel::Running) return;
  const bool ofAProjectLeft = MediaRunOfAProjectLeft();
  const QString root = mediaRunTied ? mediaTieRoot : window.ProjectRoot();
  if (!mediaPanel->running.Alive()) mediaRunTied = false;
  // The run's outcome takes the info line from whatever was said before it, a render's
  // among them; a run that did not do what it was for is said as a warning.
  QString said = Sentences::StandingAlone(mediaPanel->outcomeLine->text());
  if (said.isEmpty()) return;
  const bool warning = mediaPanel->lastOutcome != MediaPanel::Done;
  // A film written is named with the folder that holds it, where the person finds it.
  const QString film = mediaPanel->lastOutcome == MediaPanel::Done ? mediaPanel->filmWritten : QString();
  QStringList names;
  if (!film.isEmpty()) {
    const QFileInfo written(film);
    const QString folder = written.absoluteDir().dirName();
    const bool inProject = !root.isEmpty() && QDir(root).absolutePath() == written.absolutePath();
    said = QStringLiteral("%1: %2 written in %3%4")
               .arg(said, written.fileName(), inProject ? QStringLiteral("the project folder ") : QString(), folder);
    names = QStringList{written.fileName(), folder};
  }
  if (ofAProjectLeft) {
    // Said of its project in Messages; the panel's footer goes back to that of a panel
    // that has run nothing in the project open now.
    window.SayOfTheProjectLeft(mediaTie, said, warning);
    mediaPanel->ForgetTheLastRun();
    return;
  }
  if (!names.isEmpty()) window.NameOnInfoLine(said, names);
  window.SayEngine(said, warning);
}

void DocksFamily::LeadFilmsIntoProject(MediaPanel* panel) {
  if (!panel) return;
  DocksContext* asked = &window;
  panel->projectFolder = [asked] { return asked->ProjectRoot(); };
  // Frames taken on the panel are said as Media > Open Frames... says them: the film's
  // name follows the frames, and the Video box may be scrolled out of sight.
  connect(panel, &MediaPanel::FramesTaken, this, [asked, panel] {
    asked->SayEngine(panel->FramesTakenSentence(QStringLiteral("press Assemble Film")), false);
  });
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
