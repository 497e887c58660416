/*
 * Lays out the record of one frame taken from a video as a page of headed rows. Show clears the
 * page, passes the record through the Draw methods from top to bottom and closes the frame, and
 * the class holds nothing of the record afterwards. Width and height each carry their own flag, so
 * one can be shown while the other is a dash. The size row borrows VideoBytesText from the cut
 * sheet, so both sheets write byte counts alike.
 */
#include "sheets/VideoStillSheet.h"

#include "sheets/VideoCutSheet.h"

#include <QLabel>

VideoStillSheet::VideoStillSheet(QWidget* parent)
    : RecordPage(parent, "VideoStillSheetInfo", "still sheet", QStringLiteral("VideoStill")) {}

VideoStillSheet::~VideoStillSheet() = default;

// Clear comes first so that rows of an earlier record don't stay on the page, and Finish comes
// last, once every row is in. The calls between them set the order of the headings.
void VideoStillSheet::Show(const VideoStillRecord& record) {
  Clear();
  DrawStill(record);
  DrawQualifications(record);
  DrawEngineSays(record);
  DrawAsked(record);
  DrawWritten(record);
  DrawCommand(record);
  DrawUnshown(record);
  frame_.Finish();
}

// The recorded time is the one row here that goes through OrNone; the others pass the record's
// text on unchanged.
void VideoStillSheet::DrawStill(const VideoStillRecord& r) {
  Heading(QStringLiteral("Still"));
  Row(QStringLiteral("name"), r.name, kInkValue);
  Row(QStringLiteral("engine"), r.engine, kInkSoft);
  ReasonedRow(QStringLiteral("VideoStillOf"), QStringLiteral("video"), r.ofPath,
              QStringLiteral("the file ffmpeg decoded, as the run recorded its path relative to the project root"),
              kInkValue);
  ReasonedRow(QStringLiteral("VideoStillOfSha"), QStringLiteral("video sha256"), r.ofSha256,
              QStringLiteral("the digest of that video as the run recorded it. It matches this frame to its source file"),
              kInkDim);
  Row(QStringLiteral("recorded"), OrNone(r.recordedAt), kInkDim);
}

void VideoStillSheet::DrawQualifications(const VideoStillRecord& r) {
  frame_.DrawQualifications(VideoStillQualifications(r));
}

// The sentence for an empty mismatch list is fixed here, while the cut sheet chooses between two.
// A still has no length to compare, so an empty list must not read as a match.
void VideoStillSheet::DrawEngineSays(const VideoStillRecord& r) {
  Heading(QStringLiteral("Method"));
  frame_.DrawList(SheetList{QStringLiteral("mismatches"), QStringLiteral("Mismatch"), kInkDim,
                            QStringLiteral("Solver message."), QStringLiteral("Mismatches"),
                            QStringLiteral("mismatches"), QStringLiteral("none"), kInkDim,
                            QStringLiteral("the still seam writes this list empty on every run: one frame is decoded "
                                           "and then measured, and there is no length for a keyframe to move. An "
                                           "empty list here is not an ask that was met.")},
                  r.mismatches);
  frame_.DrawList(SheetList{QStringLiteral("asked for"), QStringLiteral("AskedFor"), kInkValue,
                            SheetRows::kEngineSentenceUnchanged, QStringLiteral("AskedFor"),
                            QStringLiteral("Requested"), QStringLiteral("nothing"), kInkDim,
                            QStringLiteral("the record names no ask, which every record this seam writes carries "
                                           "one of")},
                  r.askedFor);
}

// The moment has no presence flag, so true is passed and 0 is shown as the start of the video, not
// as a dash.
void VideoStillSheet::DrawAsked(const VideoStillRecord& r) {
  Heading(QStringLiteral("Asked for"));
  ReasonedRow(QStringLiteral("VideoStillAt"), QStringLiteral("moment"), VideoSecondsText(true, r.atSeconds),
              QStringLiteral("the moment in the video one frame was asked for. No timestamp was read back off the "
                             "frame, so this row is the ask, not a measurement."),
              kInkBright);
}

// The picture's sides are optional and its byte count is not: a width without its flag becomes a
// dash, while outputBytes is written whatever it holds, so a zero reads "0 bytes".
void VideoStillSheet::DrawWritten(const VideoStillRecord& r) {
  Heading(QStringLiteral("The picture that was written"));
  ReasonedRow(QStringLiteral("VideoStillOut"), QStringLiteral("file"), r.outputPath,
              QStringLiteral("the PNG this run wrote, as the run recorded its path relative to the project root"),
              kInkValue);
  ReasonedRow(QStringLiteral("VideoStillOutSha"), QStringLiteral("sha256"), r.outputSha256,
              QStringLiteral("the digest of the picture that landed, taken off the file after it was written"),
              kInkDim);
  ReasonedRow(QStringLiteral("VideoStillFormat"), QStringLiteral("format"), OrNone(r.outputFormat),
              QStringLiteral("what the byte reader made of the file's own header, not the extension it was given"),
              kInkValue);
  // Shared by the width and height rows, so that both state the same source for their figures.
  const QString measured =
      QStringLiteral("measured off the written PNG by the byte reader every picture in this window goes through");
  // The flag decides the text, the reason and the ink, each tested separately. All three must use
  // the same flag, or a dash could stand beside a sentence that claims a measurement.
  ReasonedRow(QStringLiteral("VideoStillWidth"), QStringLiteral("width"),
              r.hasWidth ? QStringLiteral("%1 px").arg(r.width) : RecordFields::kNone,
              r.hasWidth ? measured
                         : QStringLiteral("the byte reader did not size this picture, so the record carries none; a "
                                          "dash here is a field written as null and not a width of nought"),
              r.hasWidth ? kInkValue : kInkDim);
  ReasonedRow(QStringLiteral("VideoStillHeight"), QStringLiteral("height"),
              r.hasHeight ? QStringLiteral("%1 px").arg(r.height) : RecordFields::kNone,
              r.hasHeight ? measured
                          : QStringLiteral("the byte reader did not size this picture, so the record carries none; a "
                                           "dash here is a field written as null and not a height of nought"),
              r.hasHeight ? kInkValue : kInkDim);
  // The bright ink needs both flags, as && binds tighter than the conditional operator. With a
  // width alone, the width row still shows its figure while this row is dim.
  ReasonedRow(QStringLiteral("VideoStillPixels"), QStringLiteral("pixel size"), VideoPixelSizeText(r),
              QStringLiteral("both sides at once, for reading against the video this frame came out of. It is a dash "
                             "unless the byte reader sized both; the two rows above say which it sized."),
              r.hasWidth && r.hasHeight ? kInkBright : kInkDim);
  ReasonedRow(QStringLiteral("VideoStillBytes"), QStringLiteral("size"), VideoBytesText(r.outputBytes),
              QStringLiteral("the size of the file on disk as the byte reader found it, off the record's output.bytes"),
              kInkValue);
}

// An empty argument list shows the none text. Otherwise the arguments are joined by spaces without
// quotes, for reading and not for splitting apart again.
void VideoStillSheet::DrawCommand(const VideoStillRecord& r) {
  Heading(QStringLiteral("The command that made it"));
  ReasonedRow(QStringLiteral("VideoStillArgv"), QStringLiteral("command"),
              r.argv.isEmpty() ? RecordFields::kNone : r.argv.join(u' '),
              QStringLiteral("the argument list as the record carries it. Absolute paths were replaced by file names "
                             "before writing. It records what ran; it is not a line to paste into a terminal."),
              kInkValue);
}

// Copies the top-level names, then adds those of the output block as "output.<name>", so the two
// levels stay distinct in one list.
void VideoStillSheet::DrawUnshown(const VideoStillRecord& r) {
  QStringList names = r.unshown;
  for (const QString& inside : r.unshownOutput) names << QStringLiteral("output.%1").arg(inside);
  frame_.DrawUnshown(names);
}
