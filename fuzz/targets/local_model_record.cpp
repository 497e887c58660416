// The engine's local model report and the lines of a model download, read strictly:
// whatever the bytes, a refusal says one of its sentences and leaves nothing half-read,
// and a report read names what it does not draw once, sorted.

#include "FuzzTarget.h"
#include "assist/LocalModelRecord.h"

#include <QJsonDocument>

#include <algorithm>

KESK_FUZZ_TARGET(local_model_record) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  LocalModelRecord::Report report;
  QString why;
  if (LocalModelRecord::ReadReport(QJsonDocument::fromJson(bytes).object(), report, why)) {
    KESK_FUZZ_EXPECT(why.isEmpty());
    KESK_FUZZ_EXPECT(std::is_sorted(report.notTold.begin(), report.notTold.end()));
    KESK_FUZZ_EXPECT(std::adjacent_find(report.notTold.begin(), report.notTold.end()) == report.notTold.end());
    for (const LocalModelRecord::Rung& rung : report.rungs) {
      KESK_FUZZ_EXPECT(!rung.tier.isEmpty());
      KESK_FUZZ_EXPECT(report.RungOf(rung.tier).has_value());
      KESK_FUZZ_EXPECT(rung.diskHolds >= -1 && rung.diskHolds <= 1 && rung.onCard >= -1 && rung.onCard <= 1);
      report.RungSays(rung.tier);
    }
  } else {
    KESK_FUZZ_EXPECT(why == QLatin1String("The engine returned incomplete machine and model details."));
    KESK_FUZZ_EXPECT(report.rungs.isEmpty() && report.freeDiskBytes == -1 && report.gpus == -1);
  }

  LocalModelRecord::Event event;
  why.clear();
  const QString line = QString::fromUtf8(bytes);
  if (LocalModelRecord::ReadEvent(line, event, why)) {
    KESK_FUZZ_EXPECT(why.isEmpty() && !event.event.isEmpty());
    KESK_FUZZ_EXPECT(LocalModelRecord::ProgressText(event).contains(QLatin1String(" of ")));
  } else {
    KESK_FUZZ_EXPECT(why.startsWith(QLatin1String("The model download returned ")));
    KESK_FUZZ_EXPECT(why.size() <= 70 + 120);
  }
}
