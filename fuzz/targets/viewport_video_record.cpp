// ReadViewportVideoRecord on any JSON text: a refusal says why and leaves nothing
// marked read; a record read has a size, frames numbered in order and one answer.

#include "FuzzTarget.h"
#include "records/ViewportVideoRecord.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

KESK_FUZZ_TARGET(viewport_video_record) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  ViewportVideoRecord record;
  QString reason;
  if (!ReadViewportVideoRecord(document.object(), record, reason)) {
    KESK_FUZZ_EXPECT(!reason.isEmpty());
    KESK_FUZZ_EXPECT(!record.read);
    return;
  }
  KESK_FUZZ_EXPECT(record.read && reason.isEmpty());
  KESK_FUZZ_EXPECT(record.resolution.width() > 0 && record.resolution.height() > 0);
  for (qsizetype i = 0; i < record.frames.size(); ++i) KESK_FUZZ_EXPECT(record.frames.at(i).index == int(i));
}
