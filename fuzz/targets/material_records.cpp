// ReadMaterialCard and ReadMaterialEntries on any JSON text.

#include "FuzzTarget.h"
#include "common/MaterialsRecord.h"

#include <QByteArray>
#include <QJsonDocument>

// Parses the bytes once and hands the result to two independent readers, the card's as an object
// and the entries' as the whole document.
KESK_FUZZ_TARGET(material_records) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  MaterialCard card;
  QString reason;
  const bool read = ReadMaterialCard(document.object(), card, reason);
  // A refused card does not return here, so the entries are read either way.
  KESK_FUZZ_EXPECT(read ? card.read : !reason.isEmpty());

  QList<MaterialEntry> entries;
  QString why;
  if (!ReadMaterialEntries(document, entries, why)) {
    KESK_FUZZ_EXPECT(entries.isEmpty() && !why.isEmpty());
    return;
  }
  for (const MaterialEntry& entry : entries) KESK_FUZZ_EXPECT(!entry.name.isEmpty());
}
