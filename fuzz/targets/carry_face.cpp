// A picked face found again in the engine's listing of a revised part, as a study panel
// carries its conditions: the text before the first NUL byte is the old face's token,
// the rest the listing's answer, whose "listed" array CarryFace walks.

#include "FuzzTarget.h"
#include "records/ConditionCarry.h"
#include "partfacts/PartSession.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cmath>
#include <cstring>

KESK_FUZZ_TARGET(carry_face) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const void* nul = size > 0 ? std::memchr(bytes, 0, size) : nullptr;
  const size_t cut = nul ? size_t(static_cast<const char*>(nul) - bytes) : size;
  const QString token = QString::fromUtf8(bytes, qsizetype(cut));
  const size_t rest = nul ? size - cut - 1 : 0;
  const QJsonArray listed =
      QJsonDocument::fromJson(QByteArray::fromRawData(nul ? bytes + cut + 1 : bytes + size, qsizetype(rest)))
          .object()
          .value(QLatin1String("listed"))
          .toArray();
  const FaceCarried carried = CarryFace(token, listed);
  const QString said = CarriedSentence(QStringLiteral("Fixed"), QStringLiteral("Face1"), carried);
  KESK_FUZZ_EXPECT(said.startsWith(QLatin1String("Fixed: ")));
  if (carried.state == FaceCarried::NotKept) {
    // Lost carries nothing a panel could put a condition on.
    KESK_FUZZ_EXPECT(carried.token.isEmpty() && carried.name.isEmpty() && carried.distance == 0 && !carried.plane);
    KESK_FUZZ_EXPECT(carried.centre[0] == 0 && carried.centre[1] == 0 && carried.centre[2] == 0);
    KESK_FUZZ_EXPECT(carried.normal[0] == 0 && carried.normal[1] == 0 && carried.normal[2] == 1);
    KESK_FUZZ_EXPECT(said.contains(QLatin1String("could not be kept")));
    return;
  }
  KESK_FUZZ_EXPECT(carried.state == FaceCarried::Kept || carried.state == FaceCarried::Moved);
  // What the panel writes into the spec and draws on the part must read back as a face.
  PartSubshape face;
  KESK_FUZZ_EXPECT(SubshapeOfToken(carried.token, face) && face.kind == QLatin1String("face"));
  KESK_FUZZ_EXPECT(face.centreMm == carried.centre);
  KESK_FUZZ_EXPECT(std::isfinite(carried.distance) && carried.distance >= 0);
  if (carried.state == FaceCarried::Kept) KESK_FUZZ_EXPECT(carried.distance == 0);
  KESK_FUZZ_EXPECT(carried.plane == (face.hasAxis && face.geometry == QLatin1String("Plane")));
  KESK_FUZZ_EXPECT(!carried.name.isEmpty());
}
