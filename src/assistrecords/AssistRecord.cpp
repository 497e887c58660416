/*
 * Turns engine answers that are already parsed into plain records, and finds the newest
 * routing-cost file on disk. The readers hold no state and signal absent data through flags in the
 * record rather than by failing. Each stat row can then word its own state and reason, using those
 * flags to leave out what was not measured. The path lookup only returns a name: loading that file
 * and handing its JSON to the cost reader is left to the caller.
 */
#include "assistrecords/AssistRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"
#include "engine/Engine.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonValue>

#include <algorithm>

namespace {

// Numbers as the window's sheets write them: at most that many places, trailing
// zeros dropped.
QString RecordTrimmed(double value, int places) { return Figures::Places(value, places, Figures::Zeros::Trim); }

}  // namespace

// The remaining sum and the over-cap flag are taken as reported, not worked out from spent and
// cap. A cap that is missing, zero or negative leaves hasCap false.
AssistBudget ReadBudget(const QJsonObject& answer) {
  AssistBudget budget;
  budget.known = !answer.isEmpty();
  budget.project = RecordFields::Text(answer, "project");
  budget.spent = RecordFields::Num(answer, "spent");
  budget.cap = RecordFields::Num(answer, "cap");
  budget.hasCap = budget.cap > 0;
  budget.remaining = RecordFields::Num(answer, "remaining");
  budget.overCap = RecordFields::Bool(answer, "overCap");
  return budget;
}

AssistCostRecord ReadCostRecord(const QJsonObject& record, const QString& fileName) {
  AssistCostRecord cost;
  const QJsonObject ratios = record.value(QLatin1String("ratios")).toObject();
  const QJsonObject at = ratios.value(QLatin1String("atNonFreeListPrice")).toObject();
  // Without this inner object the record stays at its defaults, so even the file name is empty
  // when known is false.
  if (at.isEmpty()) return cost;
  cost.known = true;
  cost.fileName = fileName;
  cost.hasRatio = RecordFields::MaybeNumber(at, "ratio", cost.ratio);
  if (!cost.hasRatio) cost.ratio = 0;
  cost.recordedUsdAtPaidRate = RecordFields::Num(at, "recordedUsdAtPaidRate");
  cost.wouldHaveCostAtFrontierForSameCloudTokensUsd = RecordFields::Num(at, "wouldHaveCostAtFrontierForSameCloudTokensUsd");
  const QString measuredAt = RecordFields::Text(record, "measuredAt");
  // Keeps the text before the "T". Without a "T", indexOf gives -1 and left(-1) returns the whole
  // text, so a bare date survives.
  cost.measuredAt = measuredAt.left(measuredAt.indexOf(QLatin1Char('T')));
  cost.note = RecordFields::Text(at, "note");
  cost.scope = RecordFields::Text(at, "scope");
  return cost;
}

QList<AssistStatRow> ReadStatRows(const QJsonArray& answer) {
  QList<AssistStatRow> rows;
  rows.reserve(answer.size());
  for (const QJsonValue& value : answer) {
    // An entry that is not an object becomes an empty one and still adds a row, so rows match the
    // answer in count and order.
    const QJsonObject object = value.toObject();
    AssistStatRow row;
    row.provider = RecordFields::Text(object, "provider");
    row.model = RecordFields::Text(object, "model");
    row.task = RecordFields::Text(object, "task");
    row.calls = RecordFields::Int(object, "calls");
    row.good = RecordFields::Num(object, "good");
    row.caught = RecordFields::Num(object, "caught");
    row.reliability = RecordFields::Num(object, "reliability");
    row.lo = RecordFields::Num(object, "lo");
    row.hi = RecordFields::Num(object, "hi");
    row.hasEwma = RecordFields::MaybeNumber(object, "ewmaMs", row.ewmaMs);
    if (!row.hasEwma) row.ewmaMs = 0;
    // Tested apart from the value, so an age of 0 days is still shown while a missing one is not.
    row.hasAge = object.value(QLatin1String("ageDays")).isDouble();
    row.ageDays = RecordFields::Int(object, "ageDays");
    row.hasRefusals = object.contains(QLatin1String("refusals"));
    row.refusals = RecordFields::Int(object, "refusals");
    row.lastRefusal = RecordFields::Text(object, "lastRefusal");
    row.demoted = RecordFields::Bool(object, "demoted");
    rows << row;
  }
  return rows;
}

QString AssistStatRow::State() const {
  // Demotion is tested first, so a demoted row that also names refusals reads "skipped".
  if (demoted) return QStringLiteral("skipped");
  if (hasRefusals) return QStringLiteral("refused");
  return RecordFields::kNone;
}

// With reliability 0.9, lo 0.75, hi 0.98 and no optional members this gives "reliability 0.9  95%
// 0.75-0.98".
QString AssistStatRow::Reason() const {
  QStringList parts;
  parts << QStringLiteral("reliability %1").arg(RecordTrimmed(reliability, 3));
  parts << QStringLiteral("95% %1-%2").arg(RecordTrimmed(lo, 3), RecordTrimmed(hi, 3));
  if (hasEwma) parts << QStringLiteral("ewmaMs %1").arg(RecordTrimmed(ewmaMs, 0));
  if (hasAge) parts << QStringLiteral("ageDays %1").arg(ageDays);
  if (hasRefusals) parts << QStringLiteral("refusals %1").arg(refusals);
  if (!lastRefusal.isEmpty()) parts << QStringLiteral("lastRefusal %1").arg(lastRefusal);
  return parts.join(QStringLiteral("  "));
}

QString NewestCostRecordPath() { return NewestCostRecordPath(Engine::Locate()); }

QString NewestCostRecordPath(const QString& enginePath) {
  if (enginePath.isEmpty()) return {};
  // For /a/b/c/d/kesk the folder starts as /a/b/c/d, climbs to /a and then enters
  // /a/tools/measure/records. Too short a path or a missing folder gives an empty result.
  QDir folder = QFileInfo(enginePath).absoluteDir();
  for (int up = 0; up < 3; ++up)
    if (folder.isRoot() || !folder.cdUp()) return {};
  if (!folder.cd(QStringLiteral("tools/measure/records"))) return {};
  // The newest is the last by name: the names carry the date, and a copied or touched
  // file keeps its name but not its time.
  QStringList names =
      folder.entryList({QStringLiteral("routing-cost-*.json")}, QDir::Files | QDir::CaseSensitive, QDir::Unsorted);
  if (names.isEmpty()) return {};
  // Compares character codes, not numbers: a name with 10 sorts before one with 9 in the same
  // place, so dates need fixed-width parts.
  std::sort(names.begin(), names.end());
  return folder.absoluteFilePath(names.last());
}

const QStringList& AssistTaskClasses() {
  // Built once on the first call, so the returned reference stays valid for later callers.
  static const QStringList classes{QStringLiteral("cheap"),   QStringLiteral("fast"),
                                   QStringLiteral("smart"),   QStringLiteral("private"),
                                   QStringLiteral("uncensored"), QStringLiteral("code")};
  return classes;
}
