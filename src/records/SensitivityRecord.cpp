/*
 * Reads a cadsensitivity JSON record into a SensitivityRecord and words its fields for display.
 * Reading refuses only when a required key is missing or the cannot list is empty; after those two
 * checks, optional parts set a flag when their shape fits and are otherwise left unset. The text
 * functions look at those flags before they use a figure from the trial or an end, so an absent
 * part shows a placeholder or a reason, not a number. Reading must therefore come first, and the
 * text functions can then run in any order.
 */
#include "records/SensitivityRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>

namespace {

// One set serves both lowest and highest, which have the same shape. It must name each key that
// ReadEnd takes.
const RecordFields::Keys& EndKeys() {
  static const RecordFields::Keys drawn{QStringLiteral("perMm"), QStringLiteral("atMm"), QStringLiteral("node")};
  return drawn;
}

void ReadEnd(const QJsonValue& value, SensitivityEnd& end) {
  end = SensitivityEnd();
  // A missing or null end is not an error: present stays false, and SensitivityEndText then shows
  // the placeholder alone.
  if (!value.isObject()) return;
  const QJsonObject object = value.toObject();
  end.present = true;
  end.perMm = RecordFields::Num(object, "perMm");
  const QJsonArray at = object.value(QLatin1String("atMm")).toArray();
  // The position counts only as exactly three numbers. Otherwise hasAtMm stays false, while the
  // slope and node are still read and shown.
  if (at.size() == 3 && at[0].isDouble() && at[1].isDouble() && at[2].isDouble()) {
    end.atMm = {at[0].toDouble(), at[1].toDouble(), at[2].toDouble()};
    end.hasAtMm = true;
  }
  end.node = RecordFields::Int(object, "node");
}

// The text for every trial figure when there is no trial: the placeholder followed by the record's
// own reason, or by a sentence saying that it gives none.
QString NoTrial(const SensitivityRecord& record) {
  if (!record.trialSkipped.isEmpty()) return QStringLiteral("%1   %2").arg(RecordFields::kNone, record.trialSkipped);
  return QStringLiteral("%1   the record carries no trial step and no reason for there being none")
      .arg(RecordFields::kNone);
}

// The page's trimmed cell number: fixed places, trailing zeros taken off.
QString SensitivityTrimmed(double value, int places) { return Figures::Places(value, places, Figures::Zeros::Trim); }

// The before, after, predicted and measured texts all pass through here, so they share the
// objective's unit and the same answer when there is no trial. The caller has already taken value
// from record.trial, and hasTrial decides whether it is shown.
QString SensitivityTrialValue(const SensitivityRecord& record, double value) {
  if (!record.hasTrial) return NoTrial(record);
  return FigureOfRecord(value, record.objectiveUnit, 6, Figures::Zeros::Trim);
}

}  // namespace

bool ReadSensitivityRecord(const QJsonObject& object, SensitivityRecord& record, QString& reason) {
  // Cleared before the checks, so a refused read leaves a default record and nothing from an
  // earlier one. reason is written only on refusal.
  record = SensitivityRecord();
  // These keys must be there. Others that are read below, such as trial, lowest, highest and
  // recordedAt, may be absent without the record being refused.
  const QStringList missing =
      RecordFields::Absent(object, {"name", "engine", "of", "objective", "objectiveValue", "mesh", "designNodes",
                                    "filterRadiusMm", "solved", "cannot"});
  if (!missing.isEmpty()) {
    reason = QStringLiteral("the sensitivity record is missing %1, which every record cadsensitivity writes carries")
                 .arg(missing.join(QStringLiteral(", ")));
    return false;
  }
  // A cannot member that is not an array reads as an empty one, so it is refused by the same test
  // as an empty list.
  const QJsonArray cannot = object.value(QLatin1String("cannot")).toArray();
  if (cannot.isEmpty()) {
    reason = QStringLiteral(
        "the sensitivity record has no cannot list. This seam writes five such sentences into every record; a "
        "record without them is not one of its");
    return false;
  }

  record.name = RecordFields::Text(object, "name");
  record.engine = RecordFields::Text(object, "engine");
  record.recordedAt = RecordFields::Text(object, "recordedAt");
  record.specSha256 = RecordFields::Text(object, "specSha256");
  // If of is not an object this is an empty one, so the record is still accepted and the two
  // fields are looked up in nothing. mesh is handled in the same way.
  const QJsonObject of = object.value(QLatin1String("of")).toObject();
  record.of.path = RecordFields::Text(of, "path");
  record.of.sha256 = RecordFields::Text(of, "sha256");
  record.objective = RecordFields::Text(object, "objective");
  record.objectiveFrom = RecordFields::Text(object, "objectiveFrom");
  record.objectiveUnit = RecordFields::Text(object, "objectiveUnit");
  record.objectiveValue = RecordFields::Num(object, "objectiveValue");
  record.gradientLength = RecordFields::Num(object, "gradientLength");
  const QJsonObject mesh = object.value(QLatin1String("mesh")).toObject();
  record.mesh.nodes = RecordFields::Int(mesh, "nodes");
  record.mesh.elements = RecordFields::Int(mesh, "elements");
  record.mesh.elementType = RecordFields::Text(mesh, "elementType");
  record.mesh.sizeMm = RecordFields::Num(mesh, "sizeMm");
  record.mesh.order = RecordFields::Int(mesh, "order");
  record.mesh.volumeMm3 = RecordFields::Num(mesh, "volumeMm3");
  record.designNodes = RecordFields::Int(object, "designNodes");
  record.surfaceNodes = RecordFields::Int(object, "surfaceNodes");
  record.filterRadiusMm = RecordFields::Num(object, "filterRadiusMm");
  record.filterCard = RecordFields::Text(object, "filterCard");
  ReadEnd(object.value(QLatin1String("lowest")), record.lowest);
  ReadEnd(object.value(QLatin1String("highest")), record.highest);
  const QJsonValue trialValue = object.value(QLatin1String("trial"));
  // Taken outside the test because the search for extra keys further down uses it again. When
  // there is no trial it is empty and has no keys to report.
  const QJsonObject trial = trialValue.toObject();
  // Only a real object counts as a trial. A null leaves hasTrial false, and trialSkipped may then
  // say why.
  if (trialValue.isObject()) {
    record.hasTrial = true;
    record.trial.stepMm = RecordFields::Num(trial, "stepMm");
    record.trial.movedNodes = RecordFields::Int(trial, "movedNodes");
    record.trial.largestMoveMm = RecordFields::Num(trial, "largestMoveMm");
    record.trial.before = RecordFields::Num(trial, "before");
    record.trial.after = RecordFields::Num(trial, "after");
    record.trial.predicted = RecordFields::Num(trial, "predicted");
    record.trial.measured = RecordFields::Num(trial, "measured");
    record.trial.measuredOverPredicted = RecordFields::Num(trial, "measuredOverPredicted");
    record.trial.lowered = RecordFields::Bool(trial, "lowered");
    record.trial.agrees = RecordFields::Bool(trial, "agrees");
    const QJsonArray band = trial.value(QLatin1String("agreesWithin")).toArray();
    // The band needs exactly two numbers, the lower and upper ends as the ratio text prints them.
    // Anything else leaves the flag unset, and the ratio is shown without a band.
    if (band.size() == 2 && band[0].isDouble() && band[1].isDouble()) {
      record.trial.hasAgreesWithin = true;
      record.trial.agreesWithin = {band[0].toDouble(), band[1].toDouble()};
    }
  }
  record.trialSkipped = RecordFields::Text(object, "trialSkipped");
  record.iterations = RecordFields::Int(object, "iterations");
  record.solves = RecordFields::Int(object, "solves");
  record.solved = RecordFields::Bool(object, "solved");
  // Entries that are not strings are dropped, so this list can be shorter than the array checked
  // above, or even empty. That is why SensitivityQualifications tests it again.
  for (const QJsonValue& sentence : cannot)
    if (sentence.isString()) record.cannot << sentence.toString();

  // The known keys must be kept in step with the reads above: a new field that is read but not
  // named here would also be listed as extra.
  static const RecordFields::Keys top{
      QStringLiteral("name"),         QStringLiteral("engine"),         QStringLiteral("recordedAt"),
      QStringLiteral("specSha256"),   QStringLiteral("of"),             QStringLiteral("objective"),
      QStringLiteral("objectiveFrom"), QStringLiteral("objectiveUnit"), QStringLiteral("objectiveValue"),
      QStringLiteral("gradientLength"), QStringLiteral("mesh"),         QStringLiteral("designNodes"),
      QStringLiteral("surfaceNodes"), QStringLiteral("filterRadiusMm"), QStringLiteral("filterCard"),
      QStringLiteral("lowest"),       QStringLiteral("highest"),        QStringLiteral("trial"),
      QStringLiteral("trialSkipped"), QStringLiteral("iterations"),     QStringLiteral("solves"),
      QStringLiteral("solved"),       QStringLiteral("cannot")};
  static const RecordFields::Keys ofKeys{QStringLiteral("path"), QStringLiteral("sha256")};
  static const RecordFields::Keys meshKeys{QStringLiteral("nodes"),  QStringLiteral("elements"),
                                           QStringLiteral("elementType"), QStringLiteral("sizeMm"),
                                           QStringLiteral("order"),  QStringLiteral("volumeMm3")};
  static const RecordFields::Keys trialKeys{
      QStringLiteral("stepMm"),   QStringLiteral("movedNodes"), QStringLiteral("largestMoveMm"),
      QStringLiteral("before"),   QStringLiteral("after"),      QStringLiteral("predicted"),
      QStringLiteral("measured"), QStringLiteral("measuredOverPredicted"), QStringLiteral("lowered"),
      QStringLiteral("agrees"),   QStringLiteral("agreesWithin")};
  record.extra = RecordFields::Extra(object, top);
  // Each nested key carries its parent's prefix, so an unknown key "x" in both ends stays apart as
  // "lowest.x" and "highest.x" once the lists are joined and sorted.
  QStringList nested;
  nested << RecordFields::Extra(of, ofKeys, QStringLiteral("of."));
  nested << RecordFields::Extra(mesh, meshKeys, QStringLiteral("mesh."));
  nested << RecordFields::Extra(trial, trialKeys, QStringLiteral("trial."));
  nested << RecordFields::Extra(object.value(QLatin1String("lowest")).toObject(), EndKeys(), QStringLiteral("lowest."));
  nested << RecordFields::Extra(object.value(QLatin1String("highest")).toObject(), EndKeys(),
                                QStringLiteral("highest."));
  // Case-sensitive, by code unit, as the other readers sort their lists.
  std::sort(nested.begin(), nested.end());
  record.extraNested = nested;
  return true;
}

QString SensitivityDesignText(const SensitivityRecord& record) {
  return QStringLiteral("%1 of %2 surface nodes")
      .arg(Figures::Whole(record.designNodes), Figures::Whole(record.surfaceNodes));
}

QString SensitivityRatioText(const SensitivityRecord& record) {
  // There are three outcomes: no trial gives the reason, a trial without a band gives the ratio
  // alone, and one with a band gives both, as in "0.97    of 0.8 to 1.2".
  if (!record.hasTrial) return NoTrial(record);
  const QString ratio = SensitivityTrimmed(record.trial.measuredOverPredicted, 6);
  if (!record.trial.hasAgreesWithin) return ratio;
  return QStringLiteral("%1    of %2 to %3")
      .arg(ratio, SensitivityTrimmed(record.trial.agreesWithin[0], 6),
           SensitivityTrimmed(record.trial.agreesWithin[1], 6));
}

QString SensitivityMeshText(const SensitivityRecord& record) {
  // All four texts go into one arg call, which fills the places in a single pass, so a percent
  // sign in the record's elementType is not taken for a place to fill.
  return QStringLiteral("%1 nodes    %2 elements    %3    order %4")
      .arg(Figures::Whole(record.mesh.nodes), Figures::Whole(record.mesh.elements), record.mesh.elementType,
           QString::number(record.mesh.order));
}

QString SensitivityObjectiveText(const SensitivityRecord& record) {
  return QStringLiteral("%1    %2")
      .arg(FigureOfRecord(record.objectiveValue, record.objectiveUnit, 6, Figures::Zeros::Trim),
           record.objective);
}

QString SensitivityBeforeText(const SensitivityRecord& record) {
  return SensitivityTrialValue(record, record.trial.before);
}

QString SensitivityAfterText(const SensitivityRecord& record) {
  return SensitivityTrialValue(record, record.trial.after);
}

QString SensitivityPredictedText(const SensitivityRecord& record) {
  return SensitivityTrialValue(record, record.trial.predicted);
}

QString SensitivityMeasuredText(const SensitivityRecord& record) {
  return SensitivityTrialValue(record, record.trial.measured);
}

// Finds the fewest decimal places that read back as exactly the same double, so no digit is lost
// and none is made up: 12 stops at 0 places and 0.125 at 3. The limit of 17 ends the search for a
// very small value that needs more, and for one that is no number, which never equals itself.
QString SensitivityGradientText(const SensitivityRecord& record) {
  const double value = record.gradientLength;
  int places = 0;
  while (places < 17 && QString::number(value, 'f', places).toDouble() != value) ++places;
  return Figures::Places(value, places, Figures::Zeros::Trim);
}

QString SensitivityEndText(const SensitivityEnd& end) {
  // An absent end gives the placeholder for the whole text, while an end without a position gives
  // it only after "at" and keeps its slope and node.
  if (!end.present) return RecordFields::kNone;
  const QString at = end.hasAtMm ? FigureOfRecordJoined3(end.atMm[0], end.atMm[1], end.atMm[2], QStringLiteral(", "),
                                                         QStringLiteral("mm"), 6, Figures::Zeros::Trim)
                                 : RecordFields::kNone;
  return QStringLiteral("%1 per mm    at %2    node %3")
      .arg(SensitivityTrimmed(end.perMm, 6), at, QString::number(end.node));
}

// Each entry is one string: a subject, a verdict and the record fields behind it, parted by tabs,
// then a line break and the explanation. Code that splits the entries relies on that shape. An
// entry is added only when the record holds what it speaks of, so the list can be empty.
QStringList SensitivityQualifications(const SensitivityRecord& record) {
  QStringList lines;
  if (!record.cannot.isEmpty())
    lines << QStringLiteral(
                 "what this is\tnot optimisation\tcannot, iterations\n%1 sentences under What this cannot do are the "
                 "seam's own, and iterations is %2: one gradient, one trial step, no design carried forward and no "
                 "shape written")
                 .arg(QString::number(record.cannot.size()), QString::number(record.iterations));
  // The verdict repeats the record's own agrees flag and is not worked out again from the ratio
  // and the band, so it is given even when the band could not be read.
  if (record.hasTrial)
    lines << QStringLiteral(
                 "the gradient\t%1\ttrial.measuredOverPredicted, trial.agrees\nthe move was made and measured, so the "
                 "ratio is what the gradient promised against what happened; the band beside it is the record's own "
                 "field and not a rule of this window's")
                 .arg(record.trial.agrees ? QStringLiteral("inside the band") : QStringLiteral("outside the band"));
  // Comes in addition to the entry above, never instead of it. With lowered true and agrees false,
  // both "outside the band" and this one appear; with both true, only the one above does.
  if (record.hasTrial && record.trial.lowered && !record.trial.agrees)
    lines << QStringLiteral(
        "the step\tlowered, and the gradient did not agree\ttrial.lowered, trial.agrees\nthe objective went down but "
        "the ratio is outside the band. The gradient points the right way but misjudges how far");
  // Depends on the number of solves and not on hasTrial, so it can appear without the trial
  // entries around it.
  if (record.solves > 0)
    lines << QStringLiteral(
                 "the measured change\t%1 solves\tsolves\nthe same deck and connectivity were solved before and after "
                 "the nodes moved. The measured change is the difference of two solves")
                 .arg(record.solves);
  if (record.hasTrial)
    lines << QStringLiteral(
        "the trial step\tno re-mesh\ttrial.largestMoveMm\nthe step moves existing nodes and adds none. Elements near "
        "the moved surface distort instead of being replaced, so the step is bounded");
  if (record.mesh.nodes > 0)
    lines << QStringLiteral(
        "the mesh\tthis machine's own draw\tmesh.nodes, mesh.elements\ntwo machines mesh the same solid with the same "
        "gmsh into different element counts. No count here was expected in advance");
  if (!record.filterCard.isEmpty())
    lines << QStringLiteral(
        "the filter\tthe solver's own card\tfilterCard\nthe card names the method. The trial step moved the filtered "
        "field, not the raw sensitivity");
  return lines;
}
