/*
 * Reads which configuration a run built and words three sheet cells from it.
 * ReadBuildConfiguration fills the plain structure, and the text functions work from that alone,
 * testing declared first so that they share one answer for a spec without configurations. An empty
 * name or item still carries meaning, so flags and list sizes choose the wording, not the text
 * itself.
 */
#include "records/BuildConfiguration.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QJsonValue>

namespace {

QString Undeclared() {
  return QStringLiteral("%1   the spec declares no configurations at all").arg(RecordFields::kNone);
}

}  // namespace

void ReadBuildConfiguration(const QJsonObject& holder, PartBuildConfiguration& configuration) {
  // Reset before the first return, so a reused structure keeps nothing of an earlier record.
  configuration = PartBuildConfiguration();
  const QJsonValue member = holder.value(QLatin1String("configuration"));
  if (!member.isObject()) return;
  const QJsonObject object = member.toObject();
  configuration.declared = true;
  configuration.named = RecordFields::MaybeText(object, "name", configuration.name);
  const QJsonObject parameters = object.value(QLatin1String("parameters")).toObject();
  for (const QString& key : parameters.keys()) {
    const QJsonValue value = parameters.value(key);
    // A parameter whose value is not a number is left out, not read as 0.
    if (value.isDouble()) configuration.parameters.append(PartBuildParameter{key, value.toDouble()});
  }
  configuration.notBuilt = RecordFields::Sentences(object, "notBuilt");
}

QString PartConfigurationNameText(const PartBuildConfiguration& configuration) {
  if (!configuration.declared) return Undeclared();
  if (configuration.named) return configuration.name;
  return QStringLiteral("the spec's own numbers, which this spec names none of");
}

QString PartConfigurationParametersText(const PartBuildConfiguration& configuration) {
  if (!configuration.declared) return Undeclared();
  if (configuration.parameters.isEmpty()) {
    return QStringLiteral("%1   the spec declares configurations and names no parameters").arg(RecordFields::kNone);
  }
  QStringList parts;
  for (const PartBuildParameter& parameter : configuration.parameters) {
    // A bare number: the record does not say what a parameter measures.
    parts << QStringLiteral("%1 %2").arg(parameter.name,
                                         Figures::Places(parameter.value, 6, Figures::Zeros::Trim));
  }
  return parts.join(QStringLiteral(", "));
}

QString PartConfigurationNotBuiltText(const PartBuildConfiguration& configuration) {
  if (!configuration.declared) return Undeclared();
  // The list is tested, not the joined text: a single item "" is still a configuration that was
  // not built, though it joins to an empty text.
  if (!configuration.notBuilt.isEmpty()) {
    const QString said = configuration.notBuilt.join(QStringLiteral(", "));
    // A configuration named "" is said as an empty text, never as a missing one.
    return said.isNull() ? QStringLiteral("") : said;
  }
  return QStringLiteral("%1   this run built every configuration the spec declares").arg(RecordFields::kNone);
}
