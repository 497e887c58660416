// ReadStripRecord on any JSON text (read without a folder, so no picture is looked
// for), and the axis and readout texts the media strip draws from it.

#include "FuzzTarget.h"
#include "records/StripRecord.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

KESK_FUZZ_TARGET(strip_record) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  StripRecord record;
  QString reason;
  if (!ReadStripRecord(document.object(), QString(), record, reason)) {
    KESK_FUZZ_EXPECT(!record.read && !reason.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(record.read && reason.isEmpty());
  // What the strip draws without checking again.
  KESK_FUZZ_EXPECT(record.seconds > 0 && std::isfinite(record.seconds) && record.widthPx >= 1);
  KESK_FUZZ_EXPECT(!record.frames.isEmpty() && !record.sourceFile.isEmpty() && !record.sourceEngine.isEmpty());
  StripMarks marks;
  for (const StripFrame& frame : record.frames) {
    KESK_FUZZ_EXPECT(frame.atS >= 0 && frame.atS <= record.seconds && !frame.pngPath.isEmpty() && frame.path.isEmpty());
    const int x = StripXAt(frame.atS, record.seconds, record.widthPx);
    KESK_FUZZ_EXPECT(x >= 0 && x <= std::max(0, record.widthPx - 1));
    const double back = StripSecondsAtX(x, record.seconds, record.widthPx);
    KESK_FUZZ_EXPECT(back >= 0 && back <= record.seconds);
    marks.marks.append({QStringLiteral("at"), frame.atS, false, 0});
  }
  KESK_FUZZ_EXPECT(StripValuesAt(marks, record.frames.first().atS, 0) != QStringLiteral("-"));
  KESK_FUZZ_EXPECT(!StripRowText(record, QStringLiteral("strip")).isEmpty());
  for (qsizetype i = 1; i < record.notShownInside.size(); ++i)
    KESK_FUZZ_EXPECT(record.notShownInside.at(i - 1) < record.notShownInside.at(i));
}
