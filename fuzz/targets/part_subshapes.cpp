// The part session's subshape list as the window reads it: ReadPartSubshapes on the
// answer's array, then every token read back and the lookups the viewport runs.

#include "FuzzTarget.h"
#include "partfacts/PartSession.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

KESK_FUZZ_TARGET(part_subshapes) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  QList<PartSubshape> list;
  if (!ReadPartSubshapes(document.array(), list)) {
    KESK_FUZZ_EXPECT(list.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(list.size() == document.array().size());
  for (const PartSubshape& s : list) {
    KESK_FUZZ_EXPECT(!s.kind.isEmpty() && !s.token.isEmpty());
    PartSubshape fromToken = s;
    if (SubshapeOfToken(s.token, fromToken)) {
      KESK_FUZZ_EXPECT(fromToken.token == s.token && !fromToken.kind.isEmpty() && !fromToken.geometry.isEmpty());
      KESK_FUZZ_EXPECT(fromToken.solidIndex == 0 && fromToken.curvePointsMm.isEmpty());
    } else {
      KESK_FUZZ_EXPECT(fromToken.token == s.token && fromToken.index == s.index);
    }
    LengthInEdgeToken(s.token);
    const PartSubshape* face = FaceByIndex(list, s.index);
    KESK_FUZZ_EXPECT(!face || (face->kind == QLatin1String("face") && face->index == s.index));
    SameSubshape(s, list.first());
  }
  // Each segment between two listed centres, as the viewport asks for feature edges.
  for (qsizetype i = 0; i + 1 < list.size() && i < 64; ++i) {
    const auto& c = list.at(i).centreMm;
    const auto& d = list.at(i + 1).centreMm;
    double distance = -1;
    const int edge = KernelEdgeOfSegment(list, Vec3{float(c[0]), float(c[1]), float(c[2])},
                                         Vec3{float(d[0]), float(d[1]), float(d[2])}, 0.001, distance);
    KESK_FUZZ_EXPECT(edge == -1 || EdgeByIndex(list, edge) != nullptr || edge <= 0);
  }
  const QList<int> bracket = EdgesInBracket(list, 0, 1e9);
  KESK_FUZZ_EXPECT(std::is_sorted(bracket.begin(), bracket.end()));
}
