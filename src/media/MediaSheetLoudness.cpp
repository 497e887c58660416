// The media page's loudness block: the last loudness reading of the chosen file, level
// by level and channel by channel, with the settings and tools that shaped it, the
// record it left and the command that ran.

#include "media/MediaSheet.h"

#include "common/RecordFields.h"
#include "sheets/SheetRows.h"

#include <QFileInfo>

// Follows the same pattern as the film block: nothing without a refusal or a reading, and a
// refusal wins over a reading. Each level carries a known flag, and that flag, not the number,
// decides whether a row is plain or muted. A zero cannot stand for a missing level, because 0 is a
// real value on these scales.
void MediaSheet::DrawLoudness(const MediaShown& shown) {
  const MediaLoudness& l = shown.loudness;
  if (shown.loudnessRefusal.isEmpty() && !l.read) return;
  const QColor& light = SheetRows::kPlain;
  const QColor& slate = SheetRows::kMuted;
  Heading(QStringLiteral("Loudness"));

  if (!shown.loudnessRefusal.isEmpty()) {
    Refusal(QStringLiteral("MediaLoudnessRefused"), QStringLiteral("Loudness not measured"), shown.loudnessRefusal);
    // The integrated row is drawn here too, without a figure, so that the level is seen to be
    // absent and not just left out. Returning afterwards keeps any figures still held in the
    // reading off the page.
    ReasonedRow(QStringLiteral("MediaLoudnessNothing"), QStringLiteral("integrated"), RecordFields::kNone,
                QStringLiteral("the decoder did not run, so there is no level; a dash here is an unasked question and "
                               "not a quiet file"),
                slate);
    return;
  }

  Row(QStringLiteral("measured by"), l.engine.isEmpty() ? RecordFields::kNone : l.engine, light);
  // Level is handed the reading whole, flag included, so the text for an unknown level is made
  // there; the colour is chosen here from the same flag.
  ReasonedRow(QStringLiteral("MediaIntegrated"), QStringLiteral("integrated"),
              MediaPanel::Level(l.integratedLufs, QStringLiteral("LUFS")),
              QStringLiteral("EBU R128 integrated loudness over the whole first sound track, decoded and thrown away"),
              l.integratedLufs.known ? light : slate);
  ReasonedRow(QStringLiteral("MediaTruePeak"), QStringLiteral("true peak"),
              MediaPanel::Level(l.truePeakDbfs, QStringLiteral("dBFS")),
              QStringLiteral("the peak of the reconstructed waveform between samples, which is what clips a converter "
                             "and what a sample peak misses"),
              l.truePeakDbfs.known ? light : slate);
  // The flag picks the reason as well as the colour here, so an absent range explains itself
  // instead of carrying the definition of a figure that is not shown.
  ReasonedRow(QStringLiteral("MediaLoudnessRange"), QStringLiteral("range"),
              MediaPanel::Level(l.rangeLu, QStringLiteral("LU")),
              l.rangeLu.known
                  ? QStringLiteral("EBU R128 loudness range: how far the loud parts stand above the quiet ones, from "
                                   "the same decode as the integrated level")
                  : QStringLiteral("the record states no rangeLu, so this decode measured none; a dash and not a range "
                                   "of nought, which would say every part of the file is equally loud"),
              l.rangeLu.known ? light : slate);
  // PerChannel is called only when the array is known. Its parts are numbered from 1, so a stereo
  // file gives a ch1 part and a ch2 part.
  ReasonedRow(QStringLiteral("MediaPeakPerChannel"), QStringLiteral("sample peak"),
              l.peakDbfs.known ? PerChannel(l.peakDbfs, QStringLiteral("dBFS")) : RecordFields::kNone,
              l.peakDbfs.known
                  ? QStringLiteral("the largest sample in each channel, in the file's own channel order; the true peak "
                                   "below is of the waveform reconstructed between samples, which is the one that "
                                   "clips a converter (peakDbfs[])")
                  : QStringLiteral("the record states no peakDbfs array at all: this ffmpeg build has no astats filter "
                                   "(see the filters row), or the record predates this measurement"),
              l.peakDbfs.known ? light : slate);
  // This array has a flag of its own, separate from the file-wide true peak, so one of the two
  // rows can hold a figure while the other shows the none mark.
  ReasonedRow(QStringLiteral("MediaTruePeakPerChannel"), QStringLiteral("true peak per channel"),
              l.truePeakDbtp.known ? PerChannel(l.truePeakDbtp, QStringLiteral("dBTP")) : RecordFields::kNone,
              l.truePeakDbtp.known
                  ? QStringLiteral("the reconstructed peak in each channel; the file-wide figure above is the worst of "
                                   "these (truePeakDbtp[])")
                  : QStringLiteral("the record states no truePeakDbtp array at all, so no per-channel true peak was "
                                   "measured; a dash and not a row of noughts, which would be full scale"),
              l.truePeakDbtp.known ? light : slate);
  // One known setting is enough for the row, and the other then shows the none mark; with neither
  // there is no row. The flags are tested and not the values, so a stated 0 is still drawn as a
  // setting. The spans found under these settings are not listed here: StripMarksOfLoudness turns
  // them into marks for the strip.
  if (l.silenceThresholdDb.known || l.silenceMinSeconds.known) {
    ReasonedRow(
        QStringLiteral("MediaSilenceSettings"), QStringLiteral("silence"),
        QStringLiteral("under %1 for at least %2")
            .arg(l.silenceThresholdDb.known
                     ? QStringLiteral("%1 dB").arg(SheetRows::Trimmed(l.silenceThresholdDb.value, 2))
                     : RecordFields::kNone,
                 l.silenceMinSeconds.known
                     ? QStringLiteral("%1 s").arg(SheetRows::Trimmed(l.silenceMinSeconds.value, 3))
                     : RecordFields::kNone),
        QStringLiteral("what silencedetect was told to count as silence: a span must stay under the threshold for at "
                       "least the minimum. Other settings give other spans, so both figures travel with them "
                       "(silenceThresholdDb, silenceMinSeconds)"),
        slate);
  }
  // Held in one flag because the value, the reason and the colour must agree. With astats and
  // ebur128 in the list the row reads "missing astats, ebur128".
  const bool filtersMissing = !l.filtersMissing.isEmpty();
  ReasonedRow(QStringLiteral("MediaFiltersMissing"), QStringLiteral("filters"),
              filtersMissing ? QStringLiteral("missing %1").arg(l.filtersMissing.join(QStringLiteral(", ")))
                             : QStringLiteral("all present"),
              filtersMissing
                  ? QStringLiteral("this ffmpeg build has none of these, so the reading is partial. The dashes above "
                                   "mean that, not a quiet file; the run did not fail (filtersMissing)")
                  : QStringLiteral("the ffmpeg that ran had every filter this needs, so the readings above are "
                                   "complete (filtersMissing is empty)"),
              filtersMissing ? slate : light);
  // Nothing in this row depends on the reading; it is the same for every file that was measured.
  ReasonedRow(QStringLiteral("MediaLoudnessScope"), QStringLiteral("measured of"), QStringLiteral("the file"),
              QStringLiteral("a property of the samples in this file; whether it meets a broadcaster's delivery rules is a "
                             "decision and not a measurement, and nothing here claims one"),
              slate);
  // The three branches share one row name and exactly one of them runs, so the block has a single
  // record row. A path wins over a message: recordSaid is looked at only when no path was given.
  if (!l.record.isEmpty()) {
    ReasonedRow(QStringLiteral("MediaLoudnessRecord"), QStringLiteral("record"), QFileInfo(l.record).fileName(),
                QStringLiteral("written by the engine at %1").arg(l.record), light);
  } else if (!l.recordSaid.isEmpty()) {
    ReasonedRow(QStringLiteral("MediaLoudnessRecord"), QStringLiteral("record"), l.recordSaid,
                QStringLiteral("Solver message."), slate);
  } else {
    ReasonedRow(QStringLiteral("MediaLoudnessRecord"), QStringLiteral("record"), QStringLiteral("none"),
                QStringLiteral("Save Measurement was off on the Media panel, so nothing was saved"),
                slate);
  }
  // The arguments are joined by single blanks without quoting, so this is text for reading; the
  // boundaries between arguments are kept in l.argv alone.
  if (!l.argv.isEmpty()) {
    ReasonedRow(QStringLiteral("MediaLoudnessArgv"), QStringLiteral("command"), l.argv.join(QLatin1Char(' ')),
                QStringLiteral("the exact command line the engine ran, from its own record"), slate);
  }
  // The list is passed on in the order the reading holds it, unlike the film's, which is merged
  // from two lists and sorted first.
  Unshown(QStringLiteral("MediaLoudnessUnshown"), l.unshown, QStringLiteral("reading"));
}
