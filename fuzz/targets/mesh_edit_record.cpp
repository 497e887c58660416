// ReadMeshEditRecord on any JSON text: a refusal says why and leaves nothing marked
// read; a record read keeps the promises the mesh page leans on.

#include "FuzzTarget.h"
#include "records/MeshEditRecord.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

KESK_FUZZ_TARGET(mesh_edit_record) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  MeshEditFacts facts;
  QString reason;
  if (!ReadMeshEditRecord(document.object(), facts, reason)) {
    KESK_FUZZ_EXPECT(!reason.isEmpty());
    KESK_FUZZ_EXPECT(!facts.read);
    return;
  }
  KESK_FUZZ_EXPECT(facts.read && reason.isEmpty());
  KESK_FUZZ_EXPECT(!facts.name.isEmpty() && !facts.engine.isEmpty());
  KESK_FUZZ_EXPECT(!facts.ofPath.isEmpty() && !facts.outputPath.isEmpty());
  KESK_FUZZ_EXPECT(facts.ChecksHeld() >= 0 && facts.ChecksHeld() <= facts.ChecksTotal());
  for (const MeshStepRow& step : facts.steps) KESK_FUZZ_EXPECT(step.toolRead || step.toolReading.triangles == 0);
  // The names not drawn hold each name once, sorted.
  for (qsizetype i = 1; i < facts.notShown.size(); ++i) KESK_FUZZ_EXPECT(facts.notShown.at(i - 1) < facts.notShown.at(i));
}
