/*
 * Writes and reads the material choice of a study spec, where the key "material" serves a part of
 * one material and "materials" a part with one card per body.
 */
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

QList<BodyMaterial> StudyBodyCardsOf(const QJsonObject& spec) {
  QList<BodyMaterial> cards;
  for (const QJsonValue& each : spec.value(QLatin1String("materials")).toArray()) {
    const QJsonObject body = each.toObject();
    BodyMaterial card;
    // A missing level in this chain becomes an empty object and then an empty string, so a
    // malformed entry ends up with no card and is dropped below.
    card.card = body.value(QLatin1String("material")).toObject().value(QLatin1String("name")).toString().trimmed();
    const QJsonArray inside = body.value(QLatin1String("insideMm")).toArray();
    card.hasInside = inside.size() == 3 && inside.at(0).isDouble() && inside.at(1).isDouble() && inside.at(2).isDouble();
    for (qsizetype i = 0; i < 3 && card.hasInside; ++i) card.insideMm[size_t(i)] = inside.at(i).toDouble();
    if (card.hasInside && !card.card.isEmpty()) cards.append(card);
  }
  return cards;
}
