// ReadMediaFacts, ReadMediaLoudness, ReadMediaFilm and ReadMediaFormats on any JSON
// text, and the file dialog filter of every formats answer read.

#include "FuzzTarget.h"
#include "records/MediaRecords.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

KESK_FUZZ_TARGET(media_records) {
  const QJsonObject json =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))).object();

  MediaFacts facts;
  QString reason;
  if (ReadMediaFacts(json, facts, reason)) {
    KESK_FUZZ_EXPECT(facts.read);
    // Only an answer holding every member each reader writes is read.
    for (const char* key : {"file", "sha256", "bytes", "family", "format"}) KESK_FUZZ_EXPECT(json.contains(key));
  } else {
    KESK_FUZZ_EXPECT(!reason.isEmpty() && !facts.read);
  }

  MediaLoudness loudness;
  reason.clear();
  if (ReadMediaLoudness(json, loudness, reason)) {
    KESK_FUZZ_EXPECT(loudness.read);
    // Each channel reading has one silent flag per number.
    for (const MediaChannels* channels : {&loudness.peakDbfs, &loudness.truePeakDbtp})
      KESK_FUZZ_EXPECT(channels->silent.size() == channels->values.size());
  } else {
    KESK_FUZZ_EXPECT(!reason.isEmpty() && !loudness.read);
  }

  MediaFilm film;
  reason.clear();
  if (ReadMediaFilm(json, film, reason)) {
    KESK_FUZZ_EXPECT(film.read);
    KESK_FUZZ_EXPECT(film.measuredRead == film.measured.read);
  } else {
    KESK_FUZZ_EXPECT(!reason.isEmpty() && !film.read);
  }

  MediaFormats formats;
  reason.clear();
  const bool listed = ReadMediaFormats(json, formats, reason);
  KESK_FUZZ_EXPECT(formats.answered);
  KESK_FUZZ_EXPECT(listed ? reason.isEmpty() && !formats.read.isEmpty() : !reason.isEmpty());
  const QString filter = MediaOpenFilter(formats);
  KESK_FUZZ_EXPECT(filter.endsWith(QStringLiteral("All Files (*)")));
  KESK_FUZZ_EXPECT(filter.startsWith(QStringLiteral("Media (")) == listed);
}
