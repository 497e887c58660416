/*
 * Turns a JSON render record into RenderFacts and refuses a record that lacks what it must state.
 * ReadRenderRecord clears the output and works through the record in a fixed order; the first
 * failed check leaves one sentence in why and ends the read. Members outside the key sets are
 * gathered in notShown after the last check, and then read becomes true. A key set and the code
 * that uses its members must change together: a member that is shown but has no key is also listed
 * as not shown, and a key for a member nobody shows hides it.
 */
#include "records/RenderRecord.h"

#include "common/RecordFields.h"

#include <QJsonArray>

#include <cmath>

namespace {

// The members the render page draws a row for, at the top level and inside the four
// objects it opens; every other member is listed as not shown.
const RecordFields::Keys& RenderDrawnKeys() {
  // adaptiveSampling and onlineAccess have no field in RenderFacts. They can stand here because
  // ReadRenderRecord refuses a record in which either is not false.
  static const RecordFields::Keys kKeys{
      "name",     "specSha256", "engine",        "tessellatedWith", "recordedAt",   "of",
      "parts",    "image",      "camera",        "lighting",        "background",   "samples",
      "seed",     "denoise",    "viewTransform", "device",          "triangles",    "ranOn",
      "renderSeconds", "wallSeconds", "sameImageWhen", "askedFor", "mismatches", "adaptiveSampling",
      "onlineAccess"};
  return kKeys;
}

const RecordFields::Keys& RenderDrawnImageKeys() {
  static const RecordFields::Keys kKeys{"path", "sha256", "width", "height", "bytes"};
  return kKeys;
}

const RecordFields::Keys& RenderDrawnDeviceKeys() {
  static const RecordFields::Keys kKeys{"asked", "cycles", "used", "threads"};
  return kKeys;
}

const RecordFields::Keys& RenderDrawnRanOnKeys() {
  static const RecordFields::Keys kKeys{"where", "said", "from", "host", "blender"};
  return kKeys;
}

const RecordFields::Keys& RenderDrawnCameraKeys() {
  static const RecordFields::Keys kKeys{"view", "atMm", "lookAtMm", "lensMm"};
  return kKeys;
}

// Every render this window asks for has the switch off; a record that says otherwise
// was not made the way the page describes.
bool RenderConstantFalse(const QJsonObject& record, const char* name, QString& why) {
  const QJsonValue value = record.value(QLatin1String(name));
  // A missing member is refused too, since an undefined value is not a bool; so are 0 and the text
  // "false".
  if (value.isBool() && !value.toBool()) return true;
  why = QStringLiteral("the render record's %1 is not false, and every render this seam writes has it false")
            .arg(QLatin1String(name));
  return false;
}

// A byte count cut toward zero; a value no 64-bit integer holds reads as 0.
qint64 RenderWholeBytes(const QJsonObject& object, const char* name) {
  const QJsonValue value = object.value(QLatin1String(name));
  if (!value.isDouble()) return 0;
  const double d = std::trunc(value.toDouble());
  // Casting a double outside the range of qint64 is undefined behaviour, so the limit sits just
  // under 2^63, which is about 9.22e18. A value that passes, such as 1536.9, has already been cut
  // to 1536.
  if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return 0;
  return static_cast<qint64>(d);
}

// Appends the members of one nested object that are not in drawn, with the prefix telling which
// object they came from: an unknown member "fan" under "device." becomes "device.fan". An absent
// object arrives empty and adds nothing.
void RenderNotShownAlso(QStringList& list, const QJsonObject& object, const RecordFields::Keys& drawn,
                        const QString& prefix) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (drawn.contains(it.key())) continue;
    const QString named = prefix + it.key();
    if (!list.contains(named)) list << named;
  }
}

}  // namespace

bool ReadRenderRecord(const QJsonObject& record, RenderFacts& facts, QString& why) {
  // Clears what an earlier read left. A refusal further down leaves the fields filled so far in
  // place, so callers must go by the result or by facts.read, not by whether a field has a value.
  facts = RenderFacts();
  RecordFields::MaybeText(record, "name", facts.name);
  RecordFields::MaybeText(record, "engine", facts.engine);
  // The test is on the text and not on what MaybeText returned, so a name that is present but
  // empty is refused as well.
  if (facts.name.isEmpty() || facts.engine.isEmpty()) {
    why = QStringLiteral("the render record names no render or no engine");
    return false;
  }
  if (!RenderConstantFalse(record, "adaptiveSampling", why) || !RenderConstantFalse(record, "onlineAccess", why))
    return false;
  facts.specSha256 = RecordFields::Text(record, "specSha256");
  facts.recordedAt = RecordFields::Text(record, "recordedAt");
  facts.tessellatedWithGiven = RecordFields::MaybeText(record, "tessellatedWith", facts.tessellatedWith);

  const QJsonObject of = record.value(QLatin1String("of")).toObject();
  // A missing "of", one that is not an object and an empty object all count as not given.
  facts.ofGiven = !of.isEmpty();
  facts.ofPath = RecordFields::Text(of, "path");
  facts.ofSha256 = RecordFields::Text(of, "sha256");

  const QJsonArray parts = record.value(QLatin1String("parts")).toArray();
  // A record without parts passes with no rows, but one bad part refuses the whole record.
  for (const QJsonValue& entry : parts) {
    const QJsonObject part = entry.toObject();
    RenderPartRow row;
    row.name = RecordFields::Text(part, "name");
    row.path = RecordFields::Text(part, "path");
    row.sha256 = RecordFields::Text(part, "sha256");
    row.mesh = RecordFields::Text(part, "mesh");
    row.triangles = RecordFields::Int(part, "triangles");
    // Without this refusal a part with no placement would keep the default 0, 0, 0 and look as if
    // it stood at the origin.
    if (!RecordFields::Vec3(part, "atMm", row.atMm)) {
      why = QStringLiteral("part %1 of the render record has no placement").arg(row.name);
      return false;
    }
    // A part without a rotate object gets an empty one here, so it is refused for its missing
    // axis.
    const QJsonObject rotate = part.value(QLatin1String("rotate")).toObject();
    if (!RecordFields::Vec3(rotate, "axis", row.axis)) {
      why = QStringLiteral("part %1 of the render record has no rotation axis").arg(row.name);
      return false;
    }
    // The result is ignored, so a missing angle does not refuse the record the way a missing axis
    // does.
    RecordFields::MaybeNumber(rotate, "angleDeg", row.angleDeg);
    const QJsonObject material = part.value(QLatin1String("material")).toObject();
    row.materialKind = RecordFields::Text(material, "kind");
    row.colour = RecordFields::Text(material, "colour");
    row.roughnessGiven = RecordFields::MaybeNumber(material, "roughness", row.roughness);
    facts.parts << row;
  }

  const QJsonObject image = record.value(QLatin1String("image")).toObject();
  facts.imagePath = RecordFields::Text(image, "path");
  facts.imageSha256 = RecordFields::Text(image, "sha256");
  facts.width = RecordFields::Int(image, "width");
  facts.height = RecordFields::Int(image, "height");
  facts.bytes = RenderWholeBytes(image, "bytes");
  // An image of 1920 by 0 is refused like one without a path. The byte count and the hash are not
  // checked, so they may be 0 or empty in an accepted record.
  if (facts.imagePath.isEmpty() || facts.width <= 0 || facts.height <= 0) {
    why = QStringLiteral("the render record names no image, or an image with no size");
    return false;
  }

  const QJsonObject camera = record.value(QLatin1String("camera")).toObject();
  facts.viewGiven = RecordFields::MaybeText(camera, "view", facts.view);
  const bool at = RecordFields::Vec3(camera, "atMm", facts.atMm);
  const bool lookAt = RecordFields::Vec3(camera, "lookAtMm", facts.lookAtMm);
  // Both points are needed, because a default of 0, 0, 0 could not be told from a real position.
  // The lens length below is optional.
  if (!at || !lookAt) {
    why = QStringLiteral("the render record does not say where the camera stood and what it looked at");
    return false;
  }
  RecordFields::MaybeNumber(camera, "lensMm", facts.lensMm);

  facts.lighting = RecordFields::Text(record, "lighting");
  facts.background = RecordFields::Text(record, "background");
  facts.samples = RecordFields::Int(record, "samples");
  facts.seed = RecordFields::Int(record, "seed");
  facts.denoise = RecordFields::Bool(record, "denoise");
  facts.viewTransform = RecordFields::Text(record, "viewTransform");

  const QJsonObject device = record.value(QLatin1String("device")).toObject();
  facts.deviceAsked = RecordFields::Text(device, "asked");
  facts.deviceCycles = RecordFields::Text(device, "cycles");
  facts.deviceUsed = RecordFields::Sentences(device, "used");
  facts.threadsGiven = RecordFields::MaybeInt(device, "threads", facts.threads);
  // Of the device members this is the one that must be there; the asked and used texts may be
  // empty.
  if (facts.deviceCycles.isEmpty()) {
    why = QStringLiteral("the render record does not say what Cycles ran on");
    return false;
  }

  facts.triangles = RecordFields::Int(record, "triangles");

  const QJsonObject ranOn = record.value(QLatin1String("ranOn")).toObject();
  facts.ranOnWhere = RecordFields::Text(ranOn, "where");
  facts.ranOnSaid = RecordFields::Text(ranOn, "said");
  facts.ranOnFromGiven = RecordFields::MaybeText(ranOn, "from", facts.ranOnFrom);
  if (facts.ranOnWhere.isEmpty() || facts.ranOnSaid.isEmpty()) {
    why = QStringLiteral("the render record does not say where it ran");
    return false;
  }

  // Both times must be numbers, since the default 0 would otherwise pass for a measured time.
  if (!RecordFields::MaybeNumber(record, "renderSeconds", facts.renderSeconds) ||
      !RecordFields::MaybeNumber(record, "wallSeconds", facts.wallSeconds)) {
    why = QStringLiteral("the render record carries no render time or no wall time");
    return false;
  }

  facts.sameImageWhen = RecordFields::Text(record, "sameImageWhen");
  facts.askedFor = RecordFields::Sentences(record, "askedFor");
  facts.mismatches = RecordFields::Sentences(record, "mismatches");

  facts.notShown = RecordFields::Extra(record, RenderDrawnKeys());
  // The nested members follow the top-level ones, object by object, so a reader of the
  // list sees first what the record adds at its top.
  RenderNotShownAlso(facts.notShown, image, RenderDrawnImageKeys(), QStringLiteral("image."));
  RenderNotShownAlso(facts.notShown, device, RenderDrawnDeviceKeys(), QStringLiteral("device."));
  RenderNotShownAlso(facts.notShown, ranOn, RenderDrawnRanOnKeys(), QStringLiteral("ranOn."));
  RenderNotShownAlso(facts.notShown, camera, RenderDrawnCameraKeys(), QStringLiteral("camera."));
  // Set last, so a true value means that each check above has passed.
  facts.read = true;
  return true;
}
