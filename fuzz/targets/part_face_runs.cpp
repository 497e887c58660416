// A preview's face table: {"triangles": n, "byFace": [[face, first, count], ...]} read
// as the part session's answer handlers read it, then every triangle looked up.

#include "FuzzTarget.h"
#include "common/RecordFields.h"
#include "partfacts/PartSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

KESK_FUZZ_TARGET(part_face_runs) {
  const QJsonObject answer =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)))
          .object();
  const int triangles = RecordFields::Int(answer, "triangles");
  QList<PartFaceRun> runs;
  QString reason;
  if (!ReadPartFaceRuns(answer.value(QLatin1String("byFace")).toArray(), triangles, runs, reason)) {
    KESK_FUZZ_EXPECT(!reason.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(reason.isEmpty());
  // A sound table: in order, no gaps, and covering exactly the triangles.
  qint64 next = 0;
  for (const PartFaceRun& run : runs) {
    KESK_FUZZ_EXPECT(run.first == next && run.count >= 0);
    next += run.count;
  }
  KESK_FUZZ_EXPECT(next == triangles);
  const int probe = triangles < 4096 ? triangles : 4096;
  for (int t = -1; t <= probe; ++t) {
    const int face = FaceOfTriangle(runs, t);
    if (t < 0 || t >= triangles) KESK_FUZZ_EXPECT(face == -1);
  }
}
