/*
 * Reads the engine's tiers answer into a table and words its rows for display. AiTierTableFrom
 * does the reading and replaces absent or mistyped members with empty texts, zeros or false. The
 * wording functions then work on the finished rows alone and turn those defaults into "Unknown" or
 * "Not measured", so the two halves must agree on what a default means.
 */
#include "assistrecords/AiSourceTiers.h"

#include <QJsonArray>
#include <QStringList>

const char* const kAiTierStandInWords = "Base model until Kesk's trained model is published";

namespace {

QString AiTierText(const QJsonObject& object, const char* name) {
  const QJsonValue value = object.value(QLatin1String(name));
  return value.isString() ? value.toString() : QString();
}

// Zero stands for "not given"; AiTierLine prints such a size as "Unknown".
double AiTierNumber(const QJsonObject& object, const char* name) {
  const QJsonValue value = object.value(QLatin1String(name));
  return value.isDouble() ? value.toDouble() : 0.0;
}

bool AiTierBool(const QJsonObject& object, const char* name) {
  const QJsonValue value = object.value(QLatin1String(name));
  return value.isBool() && value.toBool();
}

}  // namespace

QString AiTierGb(double bytes) {
  return QStringLiteral("%1 GB").arg(QString::number(bytes / 1073741824.0, 'f', 1));
}

AiTierTable AiTierTableFrom(const QJsonObject& answer) {
  AiTierTable table;
  table.ollamaAnswering = AiTierBool(answer, "ollamaAnswering");
  const QJsonObject machine = answer.value(QLatin1String("machine")).toObject();
  const bool unified = AiTierBool(machine, "unified");
  QStringList facts;
  // Tests the type before reading, so a missing figure is called Unknown instead of being shown as
  // "0.0 GB".
  if (machine.value(QLatin1String("memoryBytes")).isDouble())
    facts << QStringLiteral("%1 %2memory")
                 .arg(AiTierGb(AiTierNumber(machine, "memoryBytes")), unified ? QStringLiteral("unified ") : QString());
  else
    facts << QStringLiteral("memory Unknown");
  // With unified memory the graphics list is ignored, even when the answer has one.
  if (!unified) {
    const QJsonValue gpus = machine.value(QLatin1String("gpus"));
    // Three cases are kept apart: a filled list names its cards, an empty list means there is no
    // card, and anything that is not a list means it is not known.
    if (gpus.isArray() && !gpus.toArray().isEmpty()) {
      for (const QJsonValue& gpu : gpus.toArray())
        facts << QStringLiteral("%1 %2").arg(AiTierText(gpu.toObject(), "name"),
                                             AiTierGb(AiTierNumber(gpu.toObject(), "memoryBytes")));
    } else if (gpus.isArray()) {
      facts << QStringLiteral("no graphics card");
    } else {
      facts << QStringLiteral("graphics Unknown");
    }
  }
  if (machine.value(QLatin1String("freeDiskBytes")).isDouble())
    facts << QStringLiteral("%1 free disk").arg(AiTierGb(AiTierNumber(machine, "freeDiskBytes")));
  else
    facts << QStringLiteral("free disk Unknown");
  table.machine = QStringLiteral("This computer: %1").arg(facts.join(QStringLiteral(", ")));

  const QJsonValue rows = answer.value(QLatin1String("rows"));
  for (const QJsonValue& element : rows.toArray()) {
    const QJsonObject object = element.toObject();
    AiTierRow row;
    row.tier = AiTierText(object, "tier");
    row.name = AiTierText(object, "name");
    row.model = AiTierText(object, "model");
    const QJsonValue standIn = object.value(QLatin1String("standIn"));
    row.standIn = standIn.isBool() ? standIn.toBool() : !AiTierBool(object, "trained");
    row.sizeBytes = AiTierNumber(object, "sizeBytes");
    row.memoryBytes = AiTierNumber(object, "memoryBytes");
    row.source = AiTierText(object, "source");
    const QJsonObject fit = object.value(QLatin1String("fit")).toObject();
    row.verdict = AiTierText(fit, "verdict");
    row.why = AiTierText(fit, "why");
    row.installed = AiTierBool(object, "installed");
    row.scoreSays = AiTierText(object, "scoreSays");
    row.chosen = AiTierBool(object, "chosen");
    table.rows.append(row);
  }
  return table;
}

QString AiTierFitWords(const QString& verdict) {
  if (verdict == QLatin1String("fits")) return QStringLiteral("Fits this computer");
  // Matched by its beginning, so words after "fits slowly" are allowed. The test above is exact
  // and does not catch these verdicts.
  if (verdict.startsWith(QLatin1String("fits slowly"))) return QStringLiteral("Runs slowly");
  if (verdict == QLatin1String("does not fit")) return QStringLiteral("Does not fit");
  return QStringLiteral("Unknown");
}

// The reason is recognised by a phrase inside why, so that wording must stay in step with the
// engine's. Anything else, an empty why included, gets the memory sentence, so call this only for
// a size that was refused.
QString FitRefusal(const AiTierRow& row) {
  if (row.why.contains(QLatin1String("of disk is free"))) return QStringLiteral("Needs more free disk than this computer has.");
  return QStringLiteral("Needs more memory than this computer has.");
}

QString AiTierLine(const AiTierRow& row) {
  const QString name = row.chosen ? row.name + QStringLiteral(" (Assist)") : row.name;
  const QString model =
      row.standIn ? QStringLiteral("%1 - %2").arg(row.model, QLatin1String(kAiTierStandInWords)) : row.model;
  // The order of these seven cells is the column order of the line, so a change here shifts what a
  // reader finds at each position.
  const QStringList cells{name,
                          model,
                          row.sizeBytes > 0 ? AiTierGb(row.sizeBytes) : QStringLiteral("Unknown"),
                          row.memoryBytes > 0 ? AiTierGb(row.memoryBytes) : QStringLiteral("Unknown"),
                          AiTierFitWords(row.verdict),
                          row.installed ? QStringLiteral("Downloaded") : QStringLiteral("Not downloaded"),
                          row.scoreSays.isEmpty() ? QStringLiteral("Not measured") : row.scoreSays};
  return cells.join(QLatin1Char('\t'));
}

QString AiTierStandInNote(const QList<AiTierRow>& rows) {
  QStringList names;
  // Each name is taken once, in row order, and rows without a name are skipped.
  for (const AiTierRow& row : rows)
    if (row.standIn && !row.name.isEmpty() && !names.contains(row.name)) names << row.name;
  const QString words = QLatin1String(kAiTierStandInWords);
  // Must come before takeLast(), which needs a list that is not empty.
  if (names.isEmpty()) return words + QLatin1Char('.');
  const QString last = names.takeLast();
  // Three names A, B and C become "A, B and C"; a single name stands alone without "and".
  const QString named = names.isEmpty() ? last : QStringLiteral("%1 and %2").arg(names.join(QStringLiteral(", ")), last);
  return QStringLiteral("%1: %2.").arg(named, words);
}
