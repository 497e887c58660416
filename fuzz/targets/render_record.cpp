// ReadRenderRecord on any JSON text: a refusal always says why and never marks the
// facts read; an accepted record always has what the render page leans on.

#include "FuzzTarget.h"
#include "records/RenderRecord.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

KESK_FUZZ_TARGET(render_record) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  RenderFacts facts;
  QString reason;
  if (!ReadRenderRecord(document.object(), facts, reason)) {
    KESK_FUZZ_EXPECT(!reason.isEmpty());
    KESK_FUZZ_EXPECT(!facts.read);
    return;
  }
  KESK_FUZZ_EXPECT(facts.read && reason.isEmpty());
  KESK_FUZZ_EXPECT(!facts.name.isEmpty() && !facts.engine.isEmpty());
  KESK_FUZZ_EXPECT(!facts.imagePath.isEmpty() && facts.width > 0 && facts.height > 0);
  KESK_FUZZ_EXPECT(!facts.deviceCycles.isEmpty() && !facts.ranOnWhere.isEmpty() && !facts.ranOnSaid.isEmpty());
  KESK_FUZZ_EXPECT(facts.notShown.removeDuplicates() == 0);
}
