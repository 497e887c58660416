// ReadSensitivityRecord on any JSON text, and every cell text and qualification the
// sensitivity page draws from an accepted record.

#include "FuzzTarget.h"
#include "records/SensitivityRecord.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

// Stops at a refusal, once it has given a reason and left the record's name and two lists empty.
// An accepted record then goes through the text functions. Input that isn't a JSON object reaches
// the reader as an empty object, since object() returns one for a null document or an array.
KESK_FUZZ_TARGET(sensitivity_record) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  SensitivityRecord record;
  QString reason;
  if (!ReadSensitivityRecord(document.object(), record, reason)) {
    KESK_FUZZ_EXPECT(!reason.isEmpty());
    KESK_FUZZ_EXPECT(record.name.isEmpty() && record.cannot.isEmpty() && record.extra.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(record.hasTrial || !record.trial.hasAgreesWithin);
  // Calls without an expectation may return empty text; they are made only to run on the accepted
  // record.
  SensitivityDesignText(record);
  SensitivityMeshText(record);
  SensitivityObjectiveText(record);
  KESK_FUZZ_EXPECT(!SensitivityBeforeText(record).isEmpty());
  SensitivityAfterText(record);
  SensitivityPredictedText(record);
  SensitivityMeasuredText(record);
  KESK_FUZZ_EXPECT(!SensitivityRatioText(record).isEmpty());
  KESK_FUZZ_EXPECT(!SensitivityGradientText(record).isEmpty());
  KESK_FUZZ_EXPECT(!SensitivityEndText(record.lowest).isEmpty());
  SensitivityEndText(record.highest);
  const QStringList lines = SensitivityQualifications(record);
  KESK_FUZZ_EXPECT(lines.size() <= 7);
}
