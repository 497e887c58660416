#include "common/MaterialsRecord.h"

#include "common/RecordFields.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QJsonValue>

const std::array<const char*, MaterialCard::kFigures> MaterialCard::kJsonName{
    "densityKgM3",         "youngsModulusMPa",   "poissonsRatio",          "shearModulusMPa",
    "yieldStrengthMPa",    "ultimateTensileMPa", "thermalConductivityWmK", "specificHeatJkgK",
    "thermalExpansionPerK"};

namespace {

const RecordFields::Keys& CardKeys() {
  static const RecordFields::Keys keys = [] {
    RecordFields::Keys made{"name", "library", "source", "family", "description", "file"};
    for (const char* figure : MaterialCard::kJsonName) made.insert(QLatin1String(figure));
    return made;
  }();
  return keys;
}

const RecordFields::Keys& EntryKeys() {
  static const RecordFields::Keys keys{"name",        "library", "models",  "source", "family",
                                       "description", "file",    "answers", "fields"};
  return keys;
}

// The texts that name and place a card, which a full card and a list entry both carry.
template <typename Card>
void ReadCardTexts(const QJsonObject& json, Card& card) {
  card.name = RecordFields::Text(json, "name");
  card.library = RecordFields::Text(json, "library");
  card.source = RecordFields::Text(json, "source");
  card.family = RecordFields::Text(json, "family");
  card.description = RecordFields::Text(json, "description");
  card.file = RecordFields::Text(json, "file");
}

}  // namespace

bool ReadMaterialCard(const QJsonObject& json, MaterialCard& card, QString& reason) {
  card = MaterialCard();
  if (!RecordFields::Absent(json, {"densityKgM3", "youngsModulusMPa", "poissonsRatio"}).isEmpty()) {
    reason = QStringLiteral(
        "this object lacks density, Young's modulus or Poisson's ratio. No card the engine reads lacks them");
    return false;
  }
  ReadCardTexts(json, card);
  for (int i = 0; i < MaterialCard::kFigures; ++i)
    card.stated[i] = RecordFields::MaybeNumber(json, MaterialCard::kJsonName[i], card.values[i]);
  card.unshown = RecordFields::Extra(json, CardKeys());
  card.read = true;
  return true;
}

bool ReadMaterialEntries(const QJsonDocument& document, QList<MaterialEntry>& entries, QString& reason) {
  entries.clear();
  if (!document.isArray()) {
    reason = QStringLiteral(
        "the material survey did not answer with an array, which is what every card on the shelf comes back "
        "as");
    return false;
  }
  const QJsonArray array = document.array();
  entries.reserve(array.size());
  for (const QJsonValue& element : array) {
    const QJsonObject object = element.toObject();
    MaterialEntry entry;
    ReadCardTexts(object, entry);
    entry.answers = RecordFields::Text(object, "answers");
    const QJsonArray models = object.value(QLatin1String("models")).toArray();
    for (const QJsonValue& model : models) entry.models << model.toString();
    const QJsonArray fields = object.value(QLatin1String("fields")).toArray();
    for (const QJsonValue& fieldValue : fields) {
      const QJsonObject field = fieldValue.toObject();
      MaterialFieldValue figure;
      figure.key = RecordFields::Text(field, "key");
      if (figure.key.isEmpty()) continue;
      figure.label = RecordFields::Text(field, "label");
      figure.flag = RecordFields::Text(field, "flag");
      figure.value = RecordFields::Num(field, "value");
      figure.unit = RecordFields::Text(field, "unit");
      entry.fields << figure;
    }
    entry.unshown = RecordFields::Extra(object, EntryKeys());
    if (!entry.name.isEmpty()) entries << entry;
  }
  return true;
}

namespace {

// The grade of an EN 10025-2 structural steel card, carded or offered by its key; empty
// for any other card.
QString StructuralSteelGrade(const QString& card) {
  static const QRegularExpression kStructuralSteel(QStringLiteral("^(?:std:)?(S(?:235|275|355)JR)$"));
  const QRegularExpressionMatch steel = kStructuralSteel.match(card);
  return steel.hasMatch() ? steel.captured(1) : QString();
}

}  // namespace

QString MaterialCardShown(const QString& card) {
  const QString grade = StructuralSteelGrade(card);
  if (!grade.isEmpty()) return QStringLiteral("Steel %1 (EN 10025-2)").arg(grade);
  // A library card's file name read as words: its first dash, unless it leads, a blank,
  // and every underscore a slash ("Steel-AISI_1020" is "Steel AISI/1020").
  QString shown = card;
  const qsizetype dash = shown.indexOf(u'-');
  if (dash > 0) shown[dash] = u' ';
  shown.replace(u'_', u'/');
  return shown;
}
