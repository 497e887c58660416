/*
 * Reads the engine's mesh edit record into MeshEditFacts, from the identity of the edit through
 * the mesh before, after and read back to each step with its checks. The same small reader serves
 * every mesh reading in the record, and a missing triangle count refuses the record everywhere
 * except in a step's tool. Members that are not read are collected by name in notShown. The read
 * flag is set last, so after a refusal facts may be partly filled and only that flag tells whether
 * they may be used.
 */
#include "records/MeshEditRecord.h"

#include "common/RecordFields.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

// The box corner: exactly three numbers, else nothing.
bool MeshEditCorner(const QJsonValue& value, std::array<double, 3>& out) {
  // The corner is built in a local array, so a bad third number cannot leave out half overwritten.
  // ReadMeshEditReading relies on the false to drop the box.
  const QJsonArray array = value.toArray();
  if (!value.isArray() || array.size() != 3) return false;
  std::array<double, 3> corner{};
  for (int i = 0; i < 3; ++i) {
    if (!array.at(i).isDouble()) return false;
    corner[size_t(i)] = array.at(i).toDouble();
  }
  out = corner;
  return true;
}

// One reading object; false only when it carries no numeric triangle count.
bool ReadMeshEditReading(const QJsonObject& object, MeshReadingRow& reading) {
  // A missing reading arrives as an empty object and fails here, so callers need no test of their
  // own for its presence.
  if (!object.value(QLatin1String("triangles")).isDouble()) return false;
  MeshReadingRow row;
  row.triangles = RecordFields::Int(object, "triangles");
  row.closed = RecordFields::Bool(object, "closed");
  // The has flags keep a volume or area that was not measured apart from one measured as zero;
  // read the figure only when its flag is set.
  row.hasVolume = RecordFields::MaybeNumber(object, "volumeMm3", row.volumeMm3);
  row.hasArea = RecordFields::MaybeNumber(object, "areaMm2", row.areaMm2);
  const QJsonObject box = object.value(QLatin1String("bboxMm")).toObject();
  std::array<double, 3> lo{};
  std::array<double, 3> hi{};
  // One good corner is not enough: both are read into locals first, and a box with only "min"
  // leaves hasBox false and both corners at zero.
  if (MeshEditCorner(box.value(QLatin1String("min")), lo) && MeshEditCorner(box.value(QLatin1String("max")), hi)) {
    row.boxMinMm = lo;
    row.boxMaxMm = hi;
    row.hasBox = true;
  }
  reading = row;
  return true;
}

}  // namespace

// Meant to be read beside ChecksTotal. Two steps with 2 and 3 checks, one of which fails, give 4
// held of 5.
int MeshEditFacts::ChecksHeld() const {
  int held = 0;
  for (const MeshStepRow& step : steps)
    for (const MeshCheckRow& check : step.checks)
      if (check.holds) ++held;
  return held;
}

// Counts every check whether it holds or not, so it equals ChecksHeld exactly when none failed,
// which includes a record with no checks at all.
int MeshEditFacts::ChecksTotal() const {
  int total = 0;
  for (const MeshStepRow& step : steps) total += int(step.checks.size());
  return total;
}

bool ReadMeshEditRecord(const QJsonObject& record, MeshEditFacts& facts, QString& reason) {
  facts = MeshEditFacts();
  facts.name = RecordFields::Text(record, "name");
  facts.engine = RecordFields::Text(record, "engine");
  if (facts.name.isEmpty() || facts.engine.isEmpty()) {
    reason = QStringLiteral("the mesh record names no edit or no engine");
    return false;
  }
  const QJsonValue online = record.value(QLatin1String("onlineAccess"));
  // An absent onlineAccess, or the text "false", is refused as well as true: only a JSON false
  // lets the record through.
  if (!online.isBool() || online.toBool()) {
    reason = QStringLiteral("the mesh record's onlineAccess is not false, and every edit this seam writes has it false");
    return false;
  }
  // The digests and the time of recording are not required; further down only the two paths are
  // tested.
  facts.specSha256 = RecordFields::Text(record, "specSha256");
  facts.recordedAt = RecordFields::Text(record, "recordedAt");
  const QJsonObject of = record.value(QLatin1String("of")).toObject();
  facts.ofPath = RecordFields::Text(of, "path");
  facts.ofSha256 = RecordFields::Text(of, "sha256");
  const QJsonObject output = record.value(QLatin1String("output")).toObject();
  facts.outputPath = RecordFields::Text(output, "path");
  facts.outputSha256 = RecordFields::Text(output, "sha256");
  // A byte count beyond what 64 bits hold, or not finite, is no count at all.
  const QJsonValue bytes = output.value(QLatin1String("bytes"));
  if (bytes.isDouble()) {
    const double count = bytes.toDouble();
    // Converting a double outside the range of qint64 is undefined in C++, and the bounds stop
    // just short of that range. NaN fails both comparisons, so outputBytes then keeps its 0.
    if (count > -9.2e18 && count < 9.2e18) facts.outputBytes = qint64(count);
  }
  if (facts.ofPath.isEmpty() || facts.outputPath.isEmpty()) {
    reason = QStringLiteral("the mesh record does not name the file it read or the file it wrote");
    return false;
  }
  if (!ReadMeshEditReading(record.value(QLatin1String("before")).toObject(), facts.before) ||
      !ReadMeshEditReading(record.value(QLatin1String("after")).toObject(), facts.after)) {
    reason = QStringLiteral("the mesh record carries no triangle count before or after the edit");
    return false;
  }
  // Kept as an object of its own because it holds more than a reading: the format is taken from it
  // below.
  const QJsonObject readBack = record.value(QLatin1String("readBack")).toObject();
  if (!ReadMeshEditReading(readBack, facts.readBack)) {
    reason = QStringLiteral("the mesh record carries no reading of the file it wrote");
    return false;
  }
  facts.readBackFormat = RecordFields::Text(readBack, "format");
  facts.askedFor = RecordFields::Sentences(record, "askedFor");

  const QJsonArray steps = record.value(QLatin1String("steps")).toArray();
  // The index is needed for more than the loop: it pairs a step with its request and, as i + 1,
  // names the step in a refusal. An absent steps array runs no round and is not refused.
  for (qsizetype i = 0; i < steps.size(); ++i) {
    const QJsonObject object = steps.at(i).toObject();
    MeshStepRow step;
    // The step's "op" is itself an object, and the operation's name is the member "op" inside it.
    step.op = RecordFields::Text(object.value(QLatin1String("op")).toObject(), "op");
    // Requests and steps are matched by position alone. With three steps and two sentences, the
    // third step keeps an empty asked.
    if (i < facts.askedFor.size()) step.asked = facts.askedFor.at(i);
    if (!ReadMeshEditReading(object.value(QLatin1String("after")).toObject(), step.after)) {
      reason = QStringLiteral("step %1 of the mesh record carries no triangle count").arg(i + 1);
      return false;
    }
    const QJsonObject tool = object.value(QLatin1String("tool")).toObject();
    if (!tool.isEmpty()) {
      // Unlike the step's own reading, a tool without a triangle count does not refuse the record:
      // toolRead stays false and the path is still kept.
      step.toolRead = ReadMeshEditReading(tool.value(QLatin1String("reading")).toObject(), step.toolReading);
      step.toolPath = RecordFields::Text(tool, "path");
    }
    for (const QJsonValue& value : object.value(QLatin1String("checks")).toArray()) {
      const QJsonObject check = value.toObject();
      // Filled by position, so this follows the field order of MeshCheckRow. Its two texts would
      // swap without a compile error if that order changed.
      step.checks.append({RecordFields::Text(check, "says"), RecordFields::Bool(check, "holds"),
                          RecordFields::Text(check, "figures")});
    }
    facts.steps.append(step);
  }

  if (!record.value(QLatin1String("seconds")).isDouble()) {
    reason = QStringLiteral("the mesh record carries no time");
    return false;
  }
  facts.seconds = record.value(QLatin1String("seconds")).toDouble();
  facts.mismatches = RecordFields::Sentences(record, "mismatches");

  // Must follow what is read above. A member that is read but not named here would be reported as
  // not shown, and one named here but not read would disappear without notice.
  static const RecordFields::Keys drawn{
      QStringLiteral("name"),       QStringLiteral("specSha256"),   QStringLiteral("engine"),
      QStringLiteral("recordedAt"), QStringLiteral("of"),           QStringLiteral("output"),
      QStringLiteral("before"),     QStringLiteral("steps"),        QStringLiteral("after"),
      QStringLiteral("readBack"),   QStringLiteral("onlineAccess"), QStringLiteral("seconds"),
      QStringLiteral("askedFor"),   QStringLiteral("mismatches")};
  // Steps need a list of their own since the same name differs by level: "checks" is expected in a
  // step but would be an extra at the top.
  static const RecordFields::Keys drawnOfAStep{QStringLiteral("op"), QStringLiteral("after"), QStringLiteral("tool"),
                                               QStringLiteral("checks")};
  facts.notShown = RecordFields::Extra(record, drawn);
  for (const QJsonValue& value : steps)
    RecordFields::ExtraAlso(facts.notShown, value.toObject(), drawnOfAStep, QStringLiteral("steps[]."));
  facts.read = true;
  return true;
}
