// The engine's face listing of a part read into faces, and a point inside each body
// found from them, and the bodies no held face reaches, on any JSON text: the array
// itself, or an answer's "listed" array.

#include "FuzzTarget.h"
#include "records/BodyInterior.h"
#include "records/LooseBodies.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

KESK_FUZZ_TARGET(body_faces) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  const QJsonArray listed =
      document.isArray() ? document.array() : document.object().value(QLatin1String("listed")).toArray();
  const QList<BodyFace> faces = ReadBodyFaces(listed);
  KESK_FUZZ_EXPECT(faces.size() <= listed.size());
  int bodies = 0;
  for (const BodyFace& face : faces) {
    KESK_FUZZ_EXPECT(face.solidIndex > 0);
    KESK_FUZZ_EXPECT(face.flat || (face.axis[0] == 0 && face.axis[1] == 0 && face.axis[2] == 0));
    bodies = std::max(bodies, std::min(face.solidIndex, 64));
  }
  // One body more than the listing names, which has no faces.
  const QList<BodyInside> insides = InsidePoints(faces, bodies + 1);
  KESK_FUZZ_EXPECT(insides.size() == bodies + 1);
  for (qsizetype i = 0; i < insides.size(); ++i) {
    const BodyInside& inside = insides[i];
    KESK_FUZZ_EXPECT(inside.solid == i + 1);
    KESK_FUZZ_EXPECT(inside.name == QStringLiteral("Solid%1").arg(i + 1));
    if (inside.found) {
      KESK_FUZZ_EXPECT(inside.reason.isEmpty());
      for (double at : inside.insideMm) KESK_FUZZ_EXPECT(std::isfinite(at));
    } else {
      KESK_FUZZ_EXPECT(inside.reason.startsWith(inside.name + QLatin1String(" has no ")));
    }
  }
  // The count is held at 64 bodies, so the body past it is faceless only when no face
  // names it.
  const bool pastIsFaceless =
      std::none_of(faces.cbegin(), faces.cend(), [bodies](const BodyFace& face) { return face.solidIndex == bodies + 1; });
  if (pastIsFaceless)
    KESK_FUZZ_EXPECT(insides.last().reason == insides.last().name + QStringLiteral(" has no faces in the listing"));
  KESK_FUZZ_EXPECT(InsidePoints(faces, 0).isEmpty());
  // Held on the first face listed: every body told loose is one of the bodies asked of,
  // in order, and the body held is never among them.
  const LooseListing listing = ReadLooseListing(listed);
  const QList<LooseFace>& loose = listing.faces;
  KESK_FUZZ_EXPECT(loose.size() <= listed.size());
  for (const LooseReach& reach : listing.reaches)
    for (size_t i = 0; i < 3; ++i) KESK_FUZZ_EXPECT(!(reach.lowMm[i] > reach.highMm[i]));
  if (!loose.isEmpty()) {
    bool known = false;
    const QList<int> apart = LooseBodies(listing, bodies, {loose.first().token}, known);
    KESK_FUZZ_EXPECT(known || apart.isEmpty());
    for (qsizetype i = 0; i < apart.size(); ++i) {
      KESK_FUZZ_EXPECT(apart[i] >= 1 && apart[i] <= bodies);
      KESK_FUZZ_EXPECT(i == 0 || apart[i] > apart[i - 1]);
    }
    const int heldBody = LooseBodyOf(loose, loose.first().token);
    if (known) KESK_FUZZ_EXPECT(!apart.contains(heldBody));
  }
}
