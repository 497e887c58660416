// The joint rules on fuzzed wanted joints: the spec object is empty exactly when a
// sentence says why it cannot be written, and a written spec names only files that
// stay inside the project and names each part as asked.

#include "FuzzTarget.h"
#include "records/JointRules.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Only an array of exactly three sets the flag; otherwise out keeps what it held. Elements that
// are not numbers become 0, so [1,"x",3] gives 1, 0, 3 with the flag true.
void Triple(const QJsonObject& json, const char* name, bool& has, std::array<double, 3>& out) {
  const QJsonArray a = json.value(QLatin1String(name)).toArray();
  has = a.size() == 3;
  if (has)
    for (int i = 0; i < 3; ++i) out[size_t(i)] = a.at(i).toDouble();
}

// The fallback serves only a member that is missing or neither text nor number. Text that does not
// parse gives 0 instead: for tolMm3, "abc" gives 0 and a missing member gives 1.
double Number(const QJsonObject& json, const char* name, double fallback) {
  const QJsonValue v = json.value(QLatin1String(name));
  if (v.isString()) return v.toString().toDouble();  // "nan", "inf" reach the checks as text
  return v.toDouble(fallback);
}

}  // namespace

KESK_FUZZ_TARGET(joint_spec) {
  const QJsonObject json =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)))
          .object();
  JointWanted w;
  w.name = json.value("name").toString();
  w.fileA = json.value("fileA").toString();
  w.nameA = json.value("nameA").toString();
  w.fileB = json.value("fileB").toString();
  w.nameB = json.value("nameB").toString();
  w.groundFirst = json.value("groundFirst").toBool(true);
  // Without a text member the kind keeps the value JointWanted starts with.
  w.kind = json.value("kind").toString(w.kind);
  Triple(json, "atMm", w.hasAt, w.atMm);
  Triple(json, "anchorAMm", w.hasAnchorA, w.anchorAMm);
  Triple(json, "anchorBMm", w.hasAnchorB, w.anchorBMm);
  w.pitchMm = Number(json, "pitchMm", 0);
  w.radiusMm = Number(json, "radiusMm", 0);
  w.radius2Mm = Number(json, "radius2Mm", 0);
  w.faceA = json.value("faceA").toString();
  w.faceB = json.value("faceB").toString();
  w.distanceMm = Number(json, "distanceMm", 0);
  w.angleDeg = Number(json, "angleDeg", 0);
  w.interference = json.value("interference").toBool(true);
  w.tolMm3 = Number(json, "tolMm3", 1);

  const QString why = WhyJointCannotBeWritten(w);
  const QJsonObject spec = JointSpecJson(w);
  // Both functions judge the same joint separately, so this catches one accepting what the other
  // refuses.
  KESK_FUZZ_EXPECT(spec.isEmpty() == !why.isEmpty());
  if (spec.isEmpty()) return;
  const QJsonArray parts = spec.value("parts").toArray();
  KESK_FUZZ_EXPECT(parts.size() == 2);
  for (const QJsonValue& part : parts) {
    const QJsonObject p = part.toObject();
    // A part names its file under spec or step; with neither, the text is empty and the next check
    // fails.
    const QString file = p.contains("spec") ? p.value("spec").toString() : p.value("step").toString();
    KESK_FUZZ_EXPECT(!file.isEmpty() && !file.startsWith(u'/'));
    // Whole path segments are compared, so "a/../b" fails while "a..b/c" passes.
    KESK_FUZZ_EXPECT(!file.split(u'/').contains(QStringLiteral("..")));
  }
  // The order is fixed: the first part is A and the second is B.
  KESK_FUZZ_EXPECT(parts.at(0).toObject().value("name").toString() == w.nameA);
  KESK_FUZZ_EXPECT(parts.at(1).toObject().value("name").toString() == w.nameB);
  const QJsonObject joint = spec.value("joints").toArray().at(0).toObject();
  KESK_FUZZ_EXPECT(joint.value("kind").toString() == w.kind);
  // Only the length is checked, since the written name need not equal the wanted one; a
  // 40-character wish must come back as 32 or fewer.
  KESK_FUZZ_EXPECT(joint.value("name").toString().size() <= 32);
}
