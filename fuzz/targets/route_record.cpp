// ReadCadRouteRecord on any JSON text, and the small-length text the route sheet
// draws from it.

#include "FuzzTarget.h"
#include "records/RouteRecord.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

KESK_FUZZ_TARGET(route_record) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  CadRouteRecord record;
  QString reason;
  if (!ReadCadRouteRecord(document.object(), record, reason)) {
    KESK_FUZZ_EXPECT(!reason.isEmpty());
    KESK_FUZZ_EXPECT(!record.read && record.paths.isEmpty() && record.pairs.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(record.read && reason.isEmpty());
  for (const CadRoutePath& path : record.paths) {
    KESK_FUZZ_EXPECT(!RouteSmallMm(path.hasArcOffPolyline, path.arcOffPolylineMm).isEmpty());
    KESK_FUZZ_EXPECT(path.hasSolids || path.solids == 0);
  }
  for (const CadRoutePair& pair : record.pairs) KESK_FUZZ_EXPECT(pair.hasOverlap || pair.overlapMm == 0);
  // Each list of names not drawn holds each name once, sorted.
  for (const QStringList* names : {&record.unshown, &record.pathUnshown, &record.pairUnshown}) {
    for (qsizetype i = 1; i < names->size(); ++i) KESK_FUZZ_EXPECT(names->at(i - 1) < names->at(i));
  }
}
