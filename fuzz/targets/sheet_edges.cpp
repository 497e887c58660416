// The part's listed edges as the Drawing Sheet dialog reads them: SheetEdgesFrom on the
// engine's answer, then each edge said in the edge lists and looked for among a fixed
// box of session subshapes, as the edge light does.

#include "FuzzTarget.h"
#include "drawings/SheetEdges.h"

#include <QByteArray>
#include <QJsonDocument>

namespace {

// The twelve edges of a 20 x 10 x 5 box and one face, as the part session lists them.
const QList<PartSubshape>& SheetEdgesFuzzSession() {
  static const QList<PartSubshape> session = [] {
    QList<PartSubshape> list;
    const double size[3] = {20, 10, 5};
    for (int i = 0; i < 12; ++i) {
      const int axis = i / 4;
      const double a = (i & 1) ? 1 : 0, b = (i & 2) ? 1 : 0;
      PartSubshape edge;
      edge.kind = QStringLiteral("edge");
      edge.index = i + 1;
      edge.geometry = QStringLiteral("Line");
      edge.sizeMm = size[axis];
      if (axis == 0) edge.centreMm = {size[0] / 2, a * size[1], b * size[2]};
      if (axis == 1) edge.centreMm = {a * size[0], size[1] / 2, b * size[2]};
      if (axis == 2) edge.centreMm = {a * size[0], b * size[1], size[2] / 2};
      list.append(edge);
    }
    PartSubshape face;
    face.kind = QStringLiteral("face");
    face.index = 1;
    face.geometry = QStringLiteral("Line");
    face.sizeMm = 20;
    face.centreMm = {10, 0, 0};
    list.append(face);
    return list;
  }();
  return session;
}

}  // namespace

KESK_FUZZ_TARGET(sheet_edges) {
  const QJsonObject answer =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))).object();
  const QList<PartSubshape>& session = SheetEdgesFuzzSession();
  for (const SheetEdge& edge : SheetEdgesFrom(answer)) {
    KESK_FUZZ_EXPECT(!edge.token.isEmpty());
    KESK_FUZZ_EXPECT(SheetEdgeSaid(edge).startsWith(edge.ref + QLatin1String("  ")));
    const int index = SheetEdgeInSession(edge, session);
    KESK_FUZZ_EXPECT(index == -1 || (index >= 1 && index <= 12));
  }
}
