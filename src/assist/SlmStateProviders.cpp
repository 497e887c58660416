// The assistant state's model providers: read from the engine's models verb, which
// reads this machine's own registry.

#include "assist/AssistCells.h"
#include "common/Figures.h"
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
  const int number = ++providerAsks;
  Engine::RunJsonAsync(
      this, {QStringLiteral("models")},
      [this, act, number](const EngineReply& reply) {
        QList<SlmProvider> read;
        QString refusal;
        if (!reply.ran || reply.exitCode != 0) {
          refusal = WindowWords(reply.sentence());
        } else if (reply.json.isArray()) {
          read = ReadProviderList(reply.json.array());
        } else {
          refusal = QStringLiteral("the engine answered about the registry with something that is not a list: %1")
                        .arg(reply.out.trimmed().left(200));
        }
        QString said = refusal;
        if (refusal.isEmpty() && !read.isEmpty()) {
          QStringList parts;
          for (const SlmProvider& provider : std::as_const(read)) parts << ProvidersPart(provider);
          said = QStringLiteral("%1: %2").arg(Count(read.size(), QStringLiteral("provider"), QString()),
                                            parts.join(QStringLiteral("; ")));
        } else if (refusal.isEmpty()) {
          said = QStringLiteral("the registry is empty: no provider is registered on this machine");
        }
        if (number != providerAsks) {
          // A later reading was started, perhaps after a model was registered: this
          // older answer could hide that model, so it only closes its own act.
          Finished(act, refusal.isEmpty(), said,
                   QStringLiteral("read again before this came back, so the later answer is the one kept"));
          return;
        }
        providers = read;
        providersRefusal = refusal;
        providersRead = true;
        if (!refusal.isEmpty())
          Finished(act, false, said, QStringLiteral("the engine's own sentence, unchanged"));
        else
          Finished(act, true, said, QStringLiteral("kesk models, which reads this machine's own registry"));
        emit ProvidersRead();
      },
      kProvidersWaitMs);
}

void SlmState::ShowProviders(const QList<SlmProvider>& list) {
  // A list taken as read is newer than any reading still on its way.
  ++providerAsks;
  providers = list;
  providersRefusal.clear();
  providersRead = true;
  emit ProvidersRead();
  emit Changed();
}
