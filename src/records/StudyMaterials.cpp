#include "records/StudyMaterials.h"

#include <QJsonArray>

void WriteStudyMaterials(QJsonObject& spec, const QJsonObject& material, const QList<BodyMaterial>& bodies) {
  if (bodies.isEmpty()) {
    spec[QStringLiteral("material")] = material;
    return;
  }
  QJsonArray materials;
  for (const BodyMaterial& body : bodies) {
    // The point is written whatever hasInside says: a plan that lacks one is refused
    // before it is written.
    materials.append(QJsonObject{
        {QStringLiteral("insideMm"), QJsonArray{body.insideMm[0], body.insideMm[1], body.insideMm[2]}},
        {QStringLiteral("material"), QJsonObject{{QStringLiteral("name"), body.card.trimmed()}}}});
  }
  spec[QStringLiteral("materials")] = materials;
}
