// A field sidecar as the window opens it: Sidecar::OpenObject on the file, then
// ReadFieldRecord on the object.

#include "FuzzTarget.h"
#include "common/FieldRecord.h"
#include "common/Sidecar.h"

#include <QString>

KESK_FUZZ_TARGET(field_sidecar) {
  const QString path = QString::fromStdString(KeskFuzz::Scratch("part.stress.field.json", data, size));
  QJsonObject object;
  QString why;
  if (!Sidecar::OpenObject(path, object, why)) {
    KESK_FUZZ_EXPECT(object.isEmpty() && !why.isEmpty());
    return;
  }
  FieldRecord record;
  if (!ReadFieldRecord(object, record, why)) {
    KESK_FUZZ_EXPECT(!record.read && !why.isEmpty());
    return;
  }
  // What the viewport indexes without checking again.
  const qsizetype vertexCount = record.vertices.size() / 3;
  KESK_FUZZ_EXPECT(record.read && vertexCount > 0 && record.vertices.size() % 3 == 0);
  KESK_FUZZ_EXPECT(!record.triangles.isEmpty() && record.triangles.size() % 3 == 0);
  for (const qint32 index : record.triangles) KESK_FUZZ_EXPECT(index >= 0 && index < vertexCount);
  KESK_FUZZ_EXPECT(!record.columns.isEmpty());
  for (const FieldColumn& column : record.columns) KESK_FUZZ_EXPECT(column.values.size() == vertexCount);
}
