// The section outline drawn from the file beside a section record: any text either
// gives loops of finite points or one sentence and no loop, never half an outline.

#include "FuzzTarget.h"
#include "records/SectionPath.h"

#include <QString>

#include <cmath>

KESK_FUZZ_TARGET(section_path) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  QString error;
  const QList<QPolygonF> loops = ParseSectionPath(text, error);
  KESK_FUZZ_EXPECT(error.isEmpty() || loops.isEmpty());
  for (const QPolygonF& loop : loops) {
    KESK_FUZZ_EXPECT(!loop.isEmpty());
    for (const QPointF& p : loop) KESK_FUZZ_EXPECT(std::isfinite(p.x()) && std::isfinite(p.y()));
  }
}
