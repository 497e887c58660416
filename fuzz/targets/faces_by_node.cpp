// The engine's faces-by-node answer, read strictly, then matched against its own
// faces as a part in hand and said for every address it names.

#include "FuzzTarget.h"
#include "partfacts/PartSession.h"

#include <QJsonDocument>

#include <algorithm>

KESK_FUZZ_TARGET(faces_by_node) {
  const QJsonObject answer =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)))
          .object();
  FacesByNode read;
  QString reason;
  if (!ReadFacesByNode(answer, read, reason)) {
    KESK_FUZZ_EXPECT(reason.startsWith(QLatin1String("the faces of each node answered with something that is not ")));
    return;
  }
  KESK_FUZZ_EXPECT(read.unattributed.size() == read.unattributedWhy.size());
  QList<PartSubshape> part;
  for (const NodeFaceList& node : read.nodes) {
    KESK_FUZZ_EXPECT(!node.address.isEmpty());
    part += node.faces;
  }
  for (const NodeFaceList& node : read.nodes) {
    int notFound = -1;
    const QList<int> faces = FacesOfNodeOn(read, node.address, part, notFound);
    KESK_FUZZ_EXPECT(notFound >= 0 && std::is_sorted(faces.begin(), faces.end()));
    KESK_FUZZ_EXPECT(std::adjacent_find(faces.begin(), faces.end()) == faces.end());
    KESK_FUZZ_EXPECT(!NodeFacesSaid(read, node.address, QStringLiteral("Node")).isEmpty());
  }
}
