// The assistant state's model providers: read from the engine's models verb, which
// reads this machine's own registry.

#include "assist/AssistCells.h"
#include "assist/SlmState.h"
#include "common/EngineWords.h"
#include "engine/Engine.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

constexpr int kProvidersWaitMs = 120000;

QStringList ProviderTexts(const QJsonValue& value) {
  QStringList texts;
  // An element that is not a string still holds its place, as an empty text.
  for (const QJsonValue& each : value.toArray()) texts << each.toString();
  return texts;
}

QString ProvidersPart(const SlmProvider& provider) {
  return QStringLiteral("%1 [%2] %3")
      .arg(provider.id, provider.models.join(QStringLiteral(", ")), provider.KeySaid());
}

}  // namespace

QList<SlmProvider> SlmState::ReadProviderList(const QJsonArray& answer) {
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

void SlmState::AskAboutProviders() {
  const int act = Began({QStringLiteral("models")}, AssistCells::ModelsPath(), QStringLiteral("this window"));
  Engine::RunJsonAsync(
      this, {QStringLiteral("models")},
      [this, act](const EngineReply& reply) {
        providers.clear();
        providersRefusal.clear();
        providersRead = true;
        if (!reply.ran || reply.exitCode != 0) {
          providersRefusal = WindowWords(reply.sentence());
        } else if (reply.json.isArray()) {
          providers = ReadProviderList(reply.json.array());
        } else {
          providersRefusal =
              QStringLiteral("the engine answered about the registry with something that is not a list: %1")
                  .arg(reply.out.trimmed().left(200));
        }
        const QString note = QStringLiteral("kesk models, which reads this machine's own registry");
        if (!providersRefusal.isEmpty()) {
          Finished(act, false, providersRefusal, QStringLiteral("the engine's own sentence, unchanged"));
        } else if (!providers.isEmpty()) {
          QStringList parts;
          for (const SlmProvider& provider : std::as_const(providers)) parts << ProvidersPart(provider);
          Finished(act, true,
                   QStringLiteral("%1 provider(s): %2").arg(QString::number(providers.size()),
                                                            parts.join(QStringLiteral("; "))),
                   note);
        } else {
          Finished(act, true, QStringLiteral("the registry is empty: no provider is registered on this machine"),
                   note);
        }
        emit ProvidersRead();
      },
      kProvidersWaitMs);
}

void SlmState::ShowProviders(const QList<SlmProvider>& list) {
  providers = list;
  providersRefusal.clear();
  providersRead = true;
  emit ProvidersRead();
  emit Changed();
}
