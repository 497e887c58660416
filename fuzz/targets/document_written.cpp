// ReadDocumentWritten on any JSON text, and the counts the sheet shows from it.

#include "FuzzTarget.h"
#include "common/DocumentRecord.h"

#include <QByteArray>
#include <QJsonDocument>

KESK_FUZZ_TARGET(document_written) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  DocumentWritten written;
  QString reason;
  if (!ReadDocumentWritten(document.object(), written, reason)) {
    KESK_FUZZ_EXPECT(!reason.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(written.unavailable <= written.figures);
  KESK_FUZZ_EXPECT(DocumentCarried(written) >= 0);
  DocumentCarriedText(written);
  DocumentAbsentText(written);
}
