/*
 * Reads four kinds of answer from the shelf into plain records, refusing with a sentence when the
 * shape is wrong. Each reader resets its output, tests what it cannot do without, then copies
 * members through RecordFields. The readers that fill structs also compare each object with a
 * fixed set of known names, so that members they do not know end up in an extra list instead of
 * vanishing. A set and the reader beside it therefore have to change together.
 */
#include "records/PartsRecord.h"

#include "engine/Engine.h"

#include <QJsonArray>

// Counted afresh from the entries on each call, so there is no stored total to keep in step with
// checks.
int StandardPartCheck::AgreedCount() const {
  int count = 0;
  for (const StandardPartAgreement& entry : checks)
    if (entry.agreed) ++count;
  return count;
}

// Built on the first call and shared after that, as are the other sets below. A member newly read
// in ReadStandardPartFamilies needs its name here too, or it is also reported in extra.
const RecordFields::Keys& FamilyDrawnKeys() {
  static const RecordFields::Keys keys{QStringLiteral("id"),         QStringLiteral("title"),
                                       QStringLiteral("standard"),   QStringLiteral("designationExample"),
                                       QStringLiteral("geometryIs"), QStringLiteral("geometryIsNot"),
                                       QStringLiteral("sizes")};
  return keys;
}

const RecordFields::Keys& FiguresDrawnKeys() {
  // "solid" is what the build makes of the figures; it is known here though not read.
  static const RecordFields::Keys keys{
      QStringLiteral("designation"), QStringLiteral("family"),     QStringLiteral("title"),
      QStringLiteral("standard"),    QStringLiteral("defaultName"), QStringLiteral("dimensions"),
      QStringLiteral("geometryIs"),  QStringLiteral("geometryIsNot"), QStringLiteral("expect"),
      QStringLiteral("solid")};
  return keys;
}

// These are the names inside "expect"; the object's own name is in FiguresDrawnKeys, so the two
// levels are compared separately.
const RecordFields::Keys& ExpectDrawnKeys() {
  static const RecordFields::Keys keys{QStringLiteral("solids"), QStringLiteral("sizeMm"),
                                       QStringLiteral("volumeMm3")};
  return keys;
}

const RecordFields::Keys& AgreementDrawnKeys() {
  static const RecordFields::Keys keys{QStringLiteral("what"), QStringLiteral("agreed"), QStringLiteral("detail")};
  return keys;
}

const RecordFields::Keys& CheckDrawnKeys() {
  static const RecordFields::Keys keys{QStringLiteral("tablesAt"), QStringLiteral("checks")};
  return keys;
}

bool ReadStandardPartFamilies(const QJsonDocument& document, QList<StandardPartFamily>& families, QString& reason) {
  families.clear();
  if (!document.isArray()) {
    reason = EngineReply::NotShaped(QStringLiteral("parts families"), QStringLiteral("an array of families"));
    return false;
  }
  for (const QJsonValue& value : document.array()) {
    const QJsonObject object = value.toObject();
    StandardPartFamily family;
    family.id = RecordFields::Text(object, "id");
    // An element that is no object reads as an empty one, has no id and is dropped here as well.
    // The id is the one member a family must have; the rest may be empty.
    if (family.id.isEmpty()) continue;
    family.title = RecordFields::Text(object, "title");
    family.standard = RecordFields::Text(object, "standard");
    family.designationExample = RecordFields::Text(object, "designationExample");
    family.geometryIs = RecordFields::Text(object, "geometryIs");
    family.geometryIsNot = RecordFields::Sentences(object, "geometryIsNot");
    family.sizes = RecordFields::Sentences(object, "sizes");
    family.extra = RecordFields::Extra(object, FamilyDrawnKeys());
    families.append(family);
  }
  // Reached for an empty array and for one whose elements were all dropped, so success means at
  // least one family.
  if (families.isEmpty()) {
    reason = QStringLiteral("the shelf returned no family with an id, so no designation can be asked for");
    return false;
  }
  return true;
}

bool ReadStandardPartList(const QJsonDocument& document, QStringList& designations, QString& reason) {
  designations.clear();
  if (!document.isArray()) {
    reason = EngineReply::NotShaped(QStringLiteral("parts list"), QStringLiteral("an array of designations"));
    return false;
  }
  // Elements that are not strings are passed over. Unlike the families, an empty list is a good
  // answer here and returns true.
  for (const QJsonValue& value : document.array())
    if (value.isString()) designations.append(value.toString());
  return true;
}

bool ReadStandardPartFigures(const QJsonObject& answer, StandardPartFigures& figures, QString& reason) {
  figures = StandardPartFigures();
  // Presence is tested before anything is copied, so this refusal leaves the figures in their
  // reset state and names every absent member in one sentence.
  const QStringList absent =
      RecordFields::Absent(answer, {"designation", "family", "standard", "title", "dimensions"});
  if (!absent.isEmpty()) {
    reason = QStringLiteral("the figure set is missing %1, which every answer zaveravo writes carries")
                 .arg(absent.join(QStringLiteral(", ")));
    return false;
  }
  figures.designation = RecordFields::Text(answer, "designation");
  figures.family = RecordFields::Text(answer, "family");
  figures.title = RecordFields::Text(answer, "title");
  figures.standard = RecordFields::Text(answer, "standard");
  figures.defaultName = RecordFields::Text(answer, "defaultName");
  figures.geometryIs = RecordFields::Text(answer, "geometryIs");
  figures.geometryIsNot = RecordFields::Sentences(answer, "geometryIsNot");
  ReadPartDimensions(answer.value(QLatin1String("dimensions")).toArray(), figures.dimensions,
                     figures.dimensionsExtra);
  // By now the texts are filled in although the answer is refused, so a caller has to go by the
  // return value or by read, not by a designation being there.
  if (figures.dimensions.isEmpty()) {
    reason = QStringLiteral("the figure set carries no dimension, so there is nothing the solid would be built from");
    return false;
  }
  const QJsonValue expectValue = answer.value(QLatin1String("expect"));
  // "expect" is optional: without it hasExpect, hasSize and hasVolume stay false and the figures
  // still read.
  if (expectValue.isObject()) {
    const QJsonObject expect = expectValue.toObject();
    figures.hasExpect = true;
    figures.solids = RecordFields::Int(expect, "solids");
    // The count and the type of every item are tested before any is taken.
    figures.hasSize = RecordFields::Vec3(expect, "sizeMm", figures.sizeMm);
    figures.hasVolume = RecordFields::MaybeNumber(expect, "volumeMm3", figures.volumeMm3);
    RecordFields::ExtraAlso(figures.extra, expect, ExpectDrawnKeys(), QStringLiteral("expect."));
  }
  // Added to the same list as the "expect." names above, so extra covers both levels; the
  // dimensions' unknown members are kept apart in dimensionsExtra.
  RecordFields::ExtraAlso(figures.extra, answer, FiguresDrawnKeys());
  // Set last, so read is true only for figures that passed both refusals.
  figures.read = true;
  return true;
}

bool ReadStandardPartCheck(const QJsonObject& answer, StandardPartCheck& check, QString& reason) {
  check = StandardPartCheck();
  // A missing member is refused, but an empty array is accepted: the check then reads with no
  // entries and AgreedCount gives 0.
  if (!answer.contains(QLatin1String("checks"))) {
    reason =
        QStringLiteral("the comparison carries no checks member, so nothing was held against the kernel's own tables");
    return false;
  }
  check.tablesAt = RecordFields::Text(answer, "tablesAt");
  for (const QJsonValue& value : answer.value(QLatin1String("checks")).toArray()) {
    const QJsonObject object = value.toObject();
    StandardPartAgreement entry;
    entry.what = RecordFields::Text(object, "what");
    entry.agreed = RecordFields::Bool(object, "agreed");
    entry.detail = RecordFields::Text(object, "detail");
    entry.extra = RecordFields::Extra(object, AgreementDrawnKeys());
    // Unknown names are kept twice: bare on the entry they came from, and with the "checks[]."
    // prefix on the whole check. A member called note would be "note" in the first and
    // "checks[].note" in the second.
    RecordFields::ExtraAlso(check.extra, object, AgreementDrawnKeys(), QStringLiteral("checks[]."));
    check.checks.append(entry);
  }
  RecordFields::ExtraAlso(check.extra, answer, CheckDrawnKeys());
  check.read = true;
  return true;
}
