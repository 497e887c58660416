/*
 * Reads a JSON array of providers into records without ever failing: a key that is missing or of
 * another type leaves an empty text, false or an empty list. Entries without an id are kept,
 * unlike in ModelsPageAnswers::ReadProviders, so the position in the list equals that in the
 * answer.
 */
#include "assistrecords/ProviderList.h"

#include <QJsonObject>
#include <QJsonValue>

namespace {

// A value that is not an array gives an empty list.
QStringList ProviderTexts(const QJsonValue& value) {
  QStringList texts;
  // An element that is not a string still holds its place, as an empty text.
  for (const QJsonValue& each : value.toArray()) texts << each.toString();
  return texts;
}

}  // namespace

QString SlmProvider::KeySaid() const {
  // Need comes first: keyPresent has no say when no key is needed.
  if (!needsKey) return QStringLiteral("no key needed");
  return keyPresent ? QStringLiteral("key present") : QStringLiteral("key MISSING");
}

namespace ProviderList {

QList<SlmProvider> Read(const QJsonArray& answer) {
  QList<SlmProvider> list;
  for (const QJsonValue& element : answer) {
    const QJsonObject o = element.toObject();
    SlmProvider provider;
    provider.id = o.value(QLatin1String("id")).toString();
    provider.name = o.value(QLatin1String("name")).toString();
    provider.kind = o.value(QLatin1String("kind")).toString();
    provider.keyPresent = o.value(QLatin1String("keyPresent")).toBool();
    provider.needsKey = o.value(QLatin1String("needsKey")).toBool();
    provider.models = ProviderTexts(o.value(QLatin1String("models")));
    provider.endpoint = o.value(QLatin1String("endpoint")).toString();
    provider.keyEnv = o.value(QLatin1String("keyEnv")).toString();
    provider.tags = ProviderTexts(o.value(QLatin1String("tags")));
    provider.tier = o.value(QLatin1String("tier")).toString();
    provider.readsImages = o.value(QLatin1String("readsImages")).toBool();
    provider.imageModels = ProviderTexts(o.value(QLatin1String("imageModels")));
    list << provider;
  }
  return list;
}

}  // namespace ProviderList
