// ReadRelationTouched and ReadRelationEdges on any text the relate verb might print, and
// the hops text of every file read.

#include "FuzzTarget.h"
#include "records/RelationRecords.h"

#include <QByteArray>
#include <QJsonDocument>

// Feeds one parsed document to both readers, which must accept exactly when its root is an array:
// an object or text that does not parse is refused, while [] is read.
KESK_FUZZ_TARGET(relation_records) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  QList<RelationTouched> touched;
  QString why;
  const bool read = ReadRelationTouched(document, QStringLiteral("relate affects"), touched, why);
  KESK_FUZZ_EXPECT(read == document.isArray());
  // The && binds tighter than the ?:, so a refusal needs both a reason and an empty list.
  KESK_FUZZ_EXPECT(read ? why.isEmpty() : !why.isEmpty() && touched.isEmpty());
  for (const RelationTouched& each : touched) {
    KESK_FUZZ_EXPECT(!each.id.isEmpty());
    KESK_FUZZ_EXPECT(!RelationHopsText(each).isEmpty());
  }
  QList<RelationEdge> edges;
  QString edgesWhy;
  KESK_FUZZ_EXPECT(ReadRelationEdges(document, edges, edgesWhy) == document.isArray());
  for (const RelationEdge& each : edges) KESK_FUZZ_EXPECT(!each.from.isEmpty() && !each.to.isEmpty());
}
