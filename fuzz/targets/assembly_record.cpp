// ReadAssemblyRecord on any JSON text, and the cell texts the assembly page and the
// model tree draw from it.

#include "FuzzTarget.h"
#include "records/AssemblyRecord.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

KESK_FUZZ_TARGET(assembly_record) {
  // The bytes are wrapped, not copied, which holds because the parse ends within this call. Text
  // that is no JSON object becomes an empty object, so the reader is still run on it.
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  AssemblyRecord record;
  QString reason;
  if (!ReadAssemblyRecord(document.object(), record, reason)) {
    KESK_FUZZ_EXPECT(!reason.isEmpty());
    KESK_FUZZ_EXPECT(!record.read && record.parts.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(record.read);
  for (const AssemblyPart& part : record.parts) {
    const int state = AssemblyReachStateOf(record, part.name);
    KESK_FUZZ_EXPECT(state >= 0 && state <= 2);
    KESK_FUZZ_EXPECT(!AssemblyHeldText(record, part).isEmpty());
    // The texts whose results are dropped are called only to show that they survive any accepted
    // record.
    AssemblyPartValueText(record, part);
    AssemblyPartAskedText(part);
  }
  for (const AssemblyJoint& joint : record.joints) {
    AssemblyJointValueText(joint);
    // One-sided: a joint without faces must give an empty text, while a joint with faces may give
    // any.
    KESK_FUZZ_EXPECT(joint.hasFaces || AssemblyJointFacesText(joint).isEmpty());
  }
  for (const AssemblyReach& reach : record.reach) AssemblyReachValueText(reach);
  AssemblyQualifications(record);
}
