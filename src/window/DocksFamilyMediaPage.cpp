// The media page's side of the window: the page shows the media panel's state each time
// the panel announces a change.

#include "window/DocksFamily.h"

#include "window/DocksContext.h"
#include "window/MediaStripFamily.h"

#include "media/MediaPanel.h"
#include "media/MediaSheet.h"
#include "media/MediaStripMarks.h"

#include <QLabel>

void DocksFamily::MediaSettled() {
  if (!mediaPanel || mediaPanel->lastOutcome <= MediaPanel::Running || !mediaPanel->outcomeLine) return;
  // The run's outcome takes the info line from whatever was said before it, a render's
  // among them; a run that did not do what it was for is said as a warning.
  QString said = mediaPanel->outcomeLine->text();
  if (said.isEmpty()) return;
  said[0] = said[0].toUpper();
  window.SayEngine(said, mediaPanel->lastOutcome != MediaPanel::Done);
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
