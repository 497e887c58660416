// ReadImportRecord on any JSON text, and the caution rows the sheet draws from it.

#include "FuzzTarget.h"
#include "common/ImportRecord.h"

#include <QByteArray>
#include <QJsonDocument>

KESK_FUZZ_TARGET(import_record) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  ImportRecord record;
  QString reason;
  if (!ReadImportRecord(document.object(), record, reason)) {
    KESK_FUZZ_EXPECT(!reason.isEmpty());
    return;
  }
  QStringList named;
  ImportCautionsAreAllRows(record, {QStringLiteral("units"), QStringLiteral("mesh")}, named, reason);
}
