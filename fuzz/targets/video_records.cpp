// ReadVideoStillRecord and ReadVideoCutRecord on any JSON text, and what the sheets and
// the media strip draw from a record they accepted.

#include "FuzzTarget.h"
#include "records/StripRecord.h"
#include "records/VideoRecords.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

KESK_FUZZ_TARGET(video_records) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  const QJsonObject json = document.object();

  VideoStillRecord still;
  QString reason;
  if (!ReadVideoStillRecord(json, still, reason)) {
    KESK_FUZZ_EXPECT(!reason.isEmpty() && still.outputPath.isEmpty() && still.argv.isEmpty());
  } else {
    KESK_FUZZ_EXPECT(reason.isEmpty());
    // Every accepted record names what it made, with its digest.
    KESK_FUZZ_EXPECT(!still.outputPath.isEmpty() && !still.outputSha256.isEmpty());
    KESK_FUZZ_EXPECT(still.hasWidth || still.width == 0);
    KESK_FUZZ_EXPECT(VideoStillQualifications(still).size() >= 3);
    KESK_FUZZ_EXPECT(!VideoPixelSizeText(still).isEmpty());
    KESK_FUZZ_EXPECT(StripMarksOfStill(still).marks.size() == 1);
  }

  VideoCutRecord cut;
  reason.clear();
  if (!ReadVideoCutRecord(json, cut, reason)) {
    KESK_FUZZ_EXPECT(!reason.isEmpty() && cut.outputPath.isEmpty() && !cut.hasMeasured);
    return;
  }
  KESK_FUZZ_EXPECT(reason.isEmpty());
  KESK_FUZZ_EXPECT(!cut.outputPath.isEmpty() && !cut.outputSha256.isEmpty());
  KESK_FUZZ_EXPECT(cut.hasMeasured || cut.measuredSeconds == 0);
  KESK_FUZZ_EXPECT(!VideoSecondsText(cut.hasOffBy, cut.offBySeconds).isEmpty());
  const StripMarks marks = StripMarksOfCut(cut);
  KESK_FUZZ_EXPECT(marks.lines.size() == 6 && marks.marks.size() == 3);
  // Each list of names not drawn holds each name once, sorted.
  for (const QStringList* names : {&cut.unshown, &cut.unshownOutput}) {
    for (qsizetype i = 1; i < names->size(); ++i) KESK_FUZZ_EXPECT(names->at(i - 1) < names->at(i));
  }
}
