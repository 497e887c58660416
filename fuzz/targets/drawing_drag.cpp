// The drag edit of a drawing sheet on any SVG bytes: the first byte chooses the
// dimension's kind and the next two the move; the edited drawing parses again as
// XML, or nothing changes at all.

#include "FuzzTarget.h"
#include "drawings/DrawingSheetMove.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>

KESK_FUZZ_TARGET(drawing_drag) {
  if (size < 3) return;
  static const char* const kKinds[] = {"length", "diameter", "angle", "radius"};
  const QString kind = QString::fromLatin1(kKinds[data[0] % 4]);
  const double dx = static_cast<int8_t>(data[1]) / 4.0;
  const double dy = static_cast<int8_t>(data[2]) / 4.0;
  const QByteArray svg(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3));
  for (const QString& id : {QStringLiteral("dim0"), QStringLiteral("dim1")}) {
    bool moved = false;
    const QByteArray out = MoveDimensionInSvg(svg, id, kind, dx, dy, moved);
    if (!moved) {
      KESK_FUZZ_EXPECT(out == svg);
      continue;
    }
    QDomDocument again;
    KESK_FUZZ_EXPECT(again.setContent(out, false));
  }
}
