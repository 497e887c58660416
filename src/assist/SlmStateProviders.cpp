// The assistant state's model providers: read from the engine's models verb, which
// reads this machine's own registry.

#include "assist/AssistCells.h"
#include "assist/SlmState.h"
#include "common/EngineWords.h"
#include "engine/Engine.h"

#include <QJsonArray>

namespace {

constexpr int kProvidersWaitMs = 120000;

QString ProvidersPart(const SlmProvider& provider) {
  return QStringLiteral("%1 [%2] %3")
      .arg(provider.id, provider.models.join(QStringLiteral(", ")), provider.KeySaid());
}

}  // namespace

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
