// A measurement answer of the part session, read strictly and shown as rows.

#include "FuzzTarget.h"
#include "partfacts/PartSession.h"

#include <QJsonDocument>

// Reads one measurement from the bytes and, once it is accepted, checks its fields and the texts
// built from them; a refusal ends the run unchecked.
KESK_FUZZ_TARGET(part_measured) {
  const QJsonObject answer =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)))
          .object();
  PartMeasured measured;
  if (!ReadPartMeasured(answer, measured)) return;
  KESK_FUZZ_EXPECT(!measured.what.isEmpty() && !measured.unit.isEmpty() && !measured.tokens.isEmpty());
  for (const QString& token : measured.tokens) KESK_FUZZ_EXPECT(!token.isEmpty());
  // Subshapes may be absent, but otherwise pair with the tokens: two tokens need two.
  KESK_FUZZ_EXPECT(measured.subshapes.isEmpty() || measured.subshapes.size() == measured.tokens.size());
  KESK_FUZZ_EXPECT(MeasuredRows(measured).size() == 5);
  KESK_FUZZ_EXPECT(!MeasuredValueText(measured).isEmpty());
}
