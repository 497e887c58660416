/*
 * Turns a loudness reading into strip marks and readout lines, a mark for each silence whose two
 * ends are known and a line for every silence.
 */
#include "media/MediaStripMarks.h"

#include "common/Figures.h"
#include "common/RecordFields.h"
#include "records/MediaRecords.h"

namespace {

QString LoudnessEnd(bool given, double seconds) {
  return given ? Figures::Places(seconds, 3, Figures::Zeros::Keep) : RecordFields::kNone;
}

}  // namespace

StripMarks StripMarksOfLoudness(const MediaLoudness& loudness) {
  StripMarks marks;
  for (const MediaSilence& silence : loudness.silences) {
    // A silence with an end not given is said, but has no span to mark.
    if (silence.startGiven && silence.endGiven)
      marks.marks.append({QStringLiteral("silence"), silence.startS, true, silence.endS});
    // With a start of 1.5 and no end the line reads "silence  1.500 s to", then the none mark and
    // "s", and no mark was added for it.
    marks.lines << QStringLiteral("silence  %1 s to %2 s")
                       .arg(LoudnessEnd(silence.startGiven, silence.startS), LoudnessEnd(silence.endGiven, silence.endS));
  }
  // A reading without silences still gets a silence line, so the readout does not pass over the
  // subject.
  if (loudness.silences.isEmpty()) marks.lines << QStringLiteral("silence  %1").arg(RecordFields::kNone);
  marks.lines << (loudness.momentaryMaxGiven
                      ? QStringLiteral("momentary max  %1 LUFS")
                            .arg(Figures::Places(loudness.momentaryMaxLufs, 2, Figures::Zeros::Keep))
                      : QStringLiteral("momentary max  %1").arg(RecordFields::kNone));
  marks.lines << QStringLiteral("momentary max at  %1").arg(RecordFields::kNone);
  return marks;
}
