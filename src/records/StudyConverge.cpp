/*
 * Turns the JSON of a convergence series into a StudyConverge and draws two short answers from it:
 * a sentence on the peak stress and a count check on the mismatch sentences. ReadStudyConverge
 * comes first; the other two take its series by const reference and keep no state. Required
 * members end the read with a refusal when they are missing, optional ones are read without a
 * check. After a successful read there is at least one mesh and one quantity, each quantity with a
 * verdict, and the two later functions build on that.
 */
#include "records/StudyConverge.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace {

bool RefuseConvergence(QString& reason, const QString& words) {
  reason = QStringLiteral("the convergence record carries no %1, so the series on this page would not be one")
               .arg(words);
  return false;
}

// Keeps the order of the array but drops an element that is not a number: [4, null, 2] gives 4 and
// 2, so a position here need not match the position in the JSON. An absent or non-array member
// gives an empty list.
QList<double> Numbers(const QJsonObject& object, const char* name) {
  QList<double> numbers;
  for (const QJsonValue& element : object.value(QLatin1String(name)).toArray())
    if (element.isDouble()) numbers << element.toDouble();
  return numbers;
}

}  // namespace

bool ReadStudyConverge(const QJsonObject& json, StudyConverge& series, QString& reason) {
  // Meshes and quantities are appended below, so without this a second read into the same series
  // would add to the first.
  series = StudyConverge();
  series.name = RecordFields::Text(json, "name");
  if (series.name.isEmpty()) return RefuseConvergence(reason, QStringLiteral("name"));
  series.engine = RecordFields::Text(json, "engine");
  series.stressRecord = RecordFields::Text(json, "stressRecord");

  const QJsonObject plan = json.value(QLatin1String("plan")).toObject();
  // toObject() gives an empty object for an absent plan and for one of the wrong type, so this one
  // test refuses both as well as {}.
  if (plan.isEmpty())
    return RefuseConvergence(reason, QStringLiteral("plan, which is what the study said it would cost"));
  series.plan.sizesMm = Numbers(plan, "sizesMm");
  series.plan.solves = RecordFields::Int(plan, "solves");
  series.plan.perSolveSeconds = RecordFields::Int(plan, "perSolveSeconds");
  series.plan.budgetSeconds = RecordFields::Int(plan, "budgetSeconds");
  series.plan.worstCaseSeconds = RecordFields::Int(plan, "worstCaseSeconds");
  series.plan.says = RecordFields::Sentences(plan, "says");

  for (const QJsonValue& element : json.value(QLatin1String("meshes")).toArray()) {
    const QJsonObject object = element.toObject();
    StudyConvergeMesh mesh;
    if (!RecordFields::MaybeNumber(object, "meshSizeMm", mesh.meshSizeMm))
      return RefuseConvergence(reason, QStringLiteral("element size on one of its meshes"));
    mesh.nodes = RecordFields::Int(object, "nodes");
    mesh.elements = RecordFields::Int(object, "elements");
    mesh.elementType = RecordFields::Text(object, "elementType");
    mesh.tookSeconds = RecordFields::Num(object, "tookSeconds");
    if (!RecordFields::MaybeNumber(object, "vonMisesMaxMPa", mesh.vonMisesMaxMPa))
      return RefuseConvergence(reason, QStringLiteral("peak on one of its meshes"));
    mesh.vonMisesMeanMPa = RecordFields::Num(object, "vonMisesMeanMPa");
    mesh.alongLoadMeanMm = RecordFields::Num(object, "alongLoadMeanMm");
    mesh.equilibriumOffN = RecordFields::Num(object, "equilibriumOffN");
    mesh.hasPeakAtMm = RecordFields::Vec3(object, "peakAtMm", mesh.peakAtMm);
    mesh.hasPeakToRestraintMm =
        RecordFields::MaybeNumber(object, "peakToRestraintMm", mesh.peakToRestraintMm);
    mesh.hasPeakToLoadMm = RecordFields::MaybeNumber(object, "peakToLoadMm", mesh.peakToLoadMm);
    series.meshes << mesh;
  }
  if (series.meshes.isEmpty()) return RefuseConvergence(reason, QStringLiteral("mesh that solved"));

  for (const QJsonValue& element : json.value(QLatin1String("quantities")).toArray()) {
    const QJsonObject object = element.toObject();
    StudyConvergeQuantity quantity;
    quantity.what = RecordFields::Text(object, "what");
    quantity.field = RecordFields::Text(object, "field");
    quantity.unit = RecordFields::Text(object, "unit");
    quantity.verdict = RecordFields::Text(object, "verdict");
    quantity.says = RecordFields::Text(object, "says");
    // An empty verdict must not get through: the functions below compare it with "settled" and
    // would count it as a quantity that did not settle.
    if (quantity.what.isEmpty() || quantity.verdict.isEmpty())
      return RefuseConvergence(reason, QStringLiteral("verdict on one of its quantities"));
    quantity.values = Numbers(object, "values");
    series.quantities << quantity;
  }
  if (series.quantities.isEmpty()) return RefuseConvergence(reason, QStringLiteral("quantity it judged"));

  const QJsonObject peak = json.value(QLatin1String("peak")).toObject();
  if (peak.isEmpty())
    return RefuseConvergence(reason, QStringLiteral("call on the peak, which is the figure people quote"));
  series.peak.singular = RecordFields::Bool(peak, "singular");
  series.peak.decided = RecordFields::Bool(peak, "decided");
  series.peak.why = RecordFields::Sentences(peak, "why");

  series.settledWithin = RecordFields::Num(json, "settledWithin");
  series.claims = RecordFields::Sentences(json, "claims");
  series.doesNotClaim = RecordFields::Sentences(json, "doesNotClaim");
  series.askedFor = RecordFields::Sentences(json, "askedFor");
  series.mismatches = RecordFields::Sentences(json, "mismatches");
  return true;
}

QString StudyConvergedSaid(const StudyConverge& series) {
  if (series.meshes.size() < 2) return QString();
  const StudyConvergeQuantity* peak = nullptr;
  for (const StudyConvergeQuantity& quantity : series.quantities) {
    // The match is on the field path, not on the wording in what. The last value must not be zero
    // because the change below is divided by it. The first quantity that passes is used.
    if (quantity.field == QLatin1String("stress.vonMisesMaxMPa") && quantity.values.size() >= 2 &&
        quantity.values.last() != 0) {
      peak = &quantity;
      break;
    }
  }
  if (!peak) return QString();
  const double last = peak->values.at(peak->values.size() - 1);
  const double previous = peak->values.at(peak->values.size() - 2);
  // The change is taken relative to the newer value: 200 then 210 gives 10 * 100 / 210, shown as
  // 4.76.
  const QString change =
      QStringLiteral("%1 % change from the previous mesh")
          .arg(QString::number(std::fabs(last - previous) * 100 / std::fabs(last), 'f', 2));
  const QString value = FigureAt(last, peak->unit, 4, Figures::Zeros::Trim);
  if (peak->verdict == QLatin1String("settled"))
    return QStringLiteral("converged: peak %1 on %2 meshes, %3")
        .arg(value, QString::number(series.meshes.size()), change);
  // A verdict other than "settled" is quoted as written. The texts go in through one arg call, so
  // a "%2" inside a verdict is not itself replaced.
  return QStringLiteral("not converged (%1): finest mesh %2 gives a peak of %3, %4")
      .arg(peak->verdict,
           FigureLength(series.meshes.last().meshSizeMm), value,
           change);
}

int SeriesCaveatsAgainstRows(const StudyConverge& series, QStringList& fields, QString& reason) {
  fields.clear();
  reason.clear();
  for (const StudyConvergeQuantity& quantity : series.quantities)
    if (quantity.verdict != QLatin1String("settled")) fields << quantity.what;
  if (series.peak.singular) fields << QStringLiteral("the peak");
  const qsizetype entries = fields.size();
  const qsizetype written = series.mismatches.size();
  // Only the counts are compared, not the texts: three unsettled quantities and a singular peak
  // make four fields, and four sentences return 0 with the names still in the list.
  if (written == entries) return 0;
  // From here the pairing is unknown, so the names are dropped before either sentence is built.
  // The counts were saved above because fields.size() is now 0.
  fields.clear();
  if (written < entries) {
    reason = QStringLiteral(
                 "%1 of the series' fields say there should be a mismatch and it wrote %2, so the mapping in "
                 "StudyRecord is out of date against cadconverge")
                 .arg(QString::number(entries), QString::number(written));
    return 2;
  }
  reason = QStringLiteral(
               "the series wrote %1 and %2 of them are fields this page draws as rows, so this window cannot "
               "tell which is which and prints every one")
               .arg(QString::number(written), QString::number(entries));
  return 1;
}
