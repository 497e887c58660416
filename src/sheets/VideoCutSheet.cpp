/*
 * Lays out one video cut record as a page of headed rows, and turns a byte count into the text of
 * a size row. Show is the way in: it empties the page, runs the Draw methods over the same record
 * in page order, then closes the frame. The class stores nothing of the record, so a later Show
 * starts afresh. Where a figure is optional, a flag in the record picks its sentence and its ink
 * together. Some sentences point at rows above or below them, which ties their wording to the
 * order in Show.
 */
#include "sheets/VideoCutSheet.h"

#include <QLabel>

#include <cmath>

// Drops the fraction first, so 1536.9 gives "1536 bytes". Magnitudes under 9.0e18 are printed
// through qint64, whose upper end is about 9.22e18. Casting a double beyond that end is undefined
// in C++, so the limit must stay below it. A value such as 1e19 is printed from the double with no
// decimals and no exponent.
QString VideoBytesText(double bytes) {
  // A count beyond what a 64-bit integer holds is written whole rather than wrapped.
  const double whole = std::trunc(bytes);
  // A NaN compares false here, so it takes the double branch and never reaches the cast.
  const QString digits = std::fabs(whole) < 9.0e18 ? QString::number(qint64(whole))
                                                   : QString::number(whole, 'f', 0);
  return QStringLiteral("%1 bytes").arg(digits);
}

VideoCutSheet::VideoCutSheet(QWidget* parent)
    : RecordPage(parent, "VideoCutSheetInfo", "cut sheet", QStringLiteral("VideoCut")) {}

VideoCutSheet::~VideoCutSheet() = default;

// The order of these calls is the order on the page. DrawAsked speaks of "the next heading", and
// DrawMeasured and DrawWritten speak of rows "above", so moving a call can make a sentence point
// the wrong way.
void VideoCutSheet::Show(const VideoCutRecord& record) {
  Clear();
  DrawCut(record);
  DrawQualifications(record);
  DrawEngineSays(record);
  DrawAsked(record);
  DrawMeasured(record);
  DrawWritten(record);
  DrawCommand(record);
  DrawUnshown(record);
  frame_.Finish();
}

// Of these rows only the recorded time goes through OrNone; the name, engine, path and digest are
// passed on as the record holds them.
void VideoCutSheet::DrawCut(const VideoCutRecord& r) {
  Heading(QStringLiteral("Cut"));
  Row(QStringLiteral("name"), r.name, kInkValue);
  Row(QStringLiteral("engine"), r.engine, kInkSoft);
  ReasonedRow(QStringLiteral("VideoCutOf"), QStringLiteral("video"), r.ofPath,
              QStringLiteral("the file ffmpeg copied out of, as the run recorded its path relative to the project root"),
              kInkValue);
  ReasonedRow(QStringLiteral("VideoCutOfSha"), QStringLiteral("video sha256"), r.ofSha256,
              QStringLiteral("the digest of that video as the run recorded it. It matches this clip to its source file"),
              kInkDim);
  Row(QStringLiteral("recorded"), OrNone(r.recordedAt), kInkDim);
}

void VideoCutSheet::DrawQualifications(const VideoCutRecord& r) {
  frame_.DrawQualifications(VideoCutQualifications(r));
}

// An empty mismatch list means one of two things, and hasMeasured tells them apart: the clip was
// read back and met the ask, or it was never measured and nothing can be claimed. Keep that test
// if the wording changes.
void VideoCutSheet::DrawEngineSays(const VideoCutRecord& r) {
  Heading(QStringLiteral("Method"));
  frame_.DrawList(SheetList{QStringLiteral("mismatches"), QStringLiteral("Mismatch"), kInkDim,
                            QStringLiteral("Solver message."), QStringLiteral("Mismatches"),
                            QStringLiteral("mismatches"), QStringLiteral("No problems"), kInkValue,
                            // Only a clip that was measured can be said to match the ask.
                            r.hasMeasured
                                ? QStringLiteral("the clip was read back and matches the ask to the millisecond, as "
                                                 "happens when the ask falls on a keyframe")
                                : QStringLiteral("the record lists no mismatches; it did not measure the clip, so "
                                                 "nothing here says it matches the ask")},
                  r.mismatches);
  frame_.DrawList(SheetList{QStringLiteral("asked for"), QStringLiteral("AskedFor"), kInkValue,
                            SheetRows::kEngineSentenceUnchanged, QStringLiteral("AskedFor"),
                            QStringLiteral("Requested"), QStringLiteral("nothing"), kInkDim,
                            QStringLiteral("the record names no ask, which every record this seam writes carries "
                                           "one of")},
                  r.askedFor);
}

// The three figures of the ask have no presence flag in the record, so true is passed for each and
// a zero is shown as a real figure.
void VideoCutSheet::DrawAsked(const VideoCutRecord& r) {
  Heading(QStringLiteral("Asked for"));
  ReasonedRow(QStringLiteral("VideoCutFrom"), QStringLiteral("from"), VideoSecondsText(true, r.fromSeconds),
              QStringLiteral("the moment the span was asked to start at. A stream copy starts on the keyframe at or "
                             "before it, so this is the ask's start, not the clip's."),
              kInkValue);
  ReasonedRow(QStringLiteral("VideoCutTo"), QStringLiteral("to"), VideoSecondsText(true, r.toSeconds),
              QStringLiteral("the moment the span was asked to end at, as the run recorded the ask"), kInkValue);
  ReasonedRow(QStringLiteral("VideoCutRequested"), QStringLiteral("asked length"),
              VideoSecondsText(true, r.requestedSeconds),
              QStringLiteral("the length that was asked for, which is the difference between the two moments above. "
                             "It is an ask; the measured length is under the next heading."),
              kInkBright);
}

// Each of the two rows follows its own flag, hasMeasured or hasOffBy, for its text, its reason and
// its ink. Test the flag and not the number, since a zero may be a true reading.
void VideoCutSheet::DrawMeasured(const VideoCutRecord& r) {
  Heading(QStringLiteral("Measured off the clip"));
  ReasonedRow(QStringLiteral("VideoCutMeasured"), QStringLiteral("measured length"),
              VideoSecondsText(r.hasMeasured, r.measuredSeconds),
              r.hasMeasured
                  ? QStringLiteral("what the byte reader made of the file that landed. It is not the length asked of "
                                   "ffmpeg; where they differ, the engine's sentence above says so.")
                  : QStringLiteral("the clip could not be read back, so the record carries no length; a dash here is "
                                   "a field written as null and not a clip of nought seconds"),
              r.hasMeasured ? kInkBright : kInkDim);
  // The difference is taken from the record and not worked out here. By the row's own wording, an
  // ask of 2.0 s and a measured 2.4 s stand as 0.4 s, positive when the clip ran long.
  ReasonedRow(QStringLiteral("VideoCutOffBy"), QStringLiteral("off by"), VideoSecondsText(r.hasOffBy, r.offBySeconds),
              r.hasOffBy
                  ? QStringLiteral("the measured length less the length that was asked for, as the record states it. "
                                   "A stream copy cuts on keyframes, so a figure here is the seam working as built.")
                  : QStringLiteral("there is no measured length to take a difference from, so the record carries "
                                   "none; a dash here is a field written as null and not a difference of nought"),
              r.hasOffBy ? kInkValue : kInkDim);
}

void VideoCutSheet::DrawWritten(const VideoCutRecord& r) {
  Heading(QStringLiteral("The clip that was written"));
  ReasonedRow(QStringLiteral("VideoCutOut"), QStringLiteral("file"), r.outputPath,
              QStringLiteral("the clip this run wrote, as the run recorded its path relative to the project root"),
              kInkValue);
  ReasonedRow(QStringLiteral("VideoCutOutSha"), QStringLiteral("sha256"), r.outputSha256,
              QStringLiteral("the digest of the clip that landed, taken off the file after it was written"), kInkDim);
  ReasonedRow(QStringLiteral("VideoCutBytes"), QStringLiteral("size"), VideoBytesText(r.outputBytes),
              QStringLiteral("the size of the file on disk as the record states it, off the record's output.bytes"),
              kInkValue);
  // Follows hasOutputSeconds and not hasMeasured, because the record holds this length under a
  // separate key.
  ReasonedRow(QStringLiteral("VideoCutOutSeconds"), QStringLiteral("output length"),
              VideoSecondsText(r.hasOutputSeconds, r.outputSeconds),
              r.hasOutputSeconds
                  ? QStringLiteral("the same reading as the measured length above, written a second time under the "
                                   "output the record describes. Both keys are drawn because both are keys.")
                  : QStringLiteral("the output block carries no length, which is what this seam writes wherever the "
                                   "clip could not be read back; a dash here is a field written as null"),
              r.hasOutputSeconds ? kInkValue : kInkDim);
}

void VideoCutSheet::DrawCommand(const VideoCutRecord& r) {
  Heading(QStringLiteral("The command that made it"));
  // The arguments are joined by single spaces without quoting, so one that itself holds a space
  // can't be told from two. An empty list shows the none text.
  ReasonedRow(QStringLiteral("VideoCutArgv"), QStringLiteral("command"),
              r.argv.isEmpty() ? RecordFields::kNone : r.argv.join(u' '),
              QStringLiteral("the argument list as the record carries it. Absolute paths were replaced by file names "
                             "before writing. It records what ran; it is not a line to paste into a terminal."),
              kInkValue);
}

// Members of the nested output block get the prefix "output.", so an inner "codec" is listed as
// "output.codec" and can't be mistaken for a top-level member of the same name. The record is
// const, so the names are gathered in a copy.
void VideoCutSheet::DrawUnshown(const VideoCutRecord& r) {
  QStringList names = r.unshown;
  for (const QString& inside : r.unshownOutput) names << QStringLiteral("output.%1").arg(inside);
  frame_.DrawUnshown(names);
}
