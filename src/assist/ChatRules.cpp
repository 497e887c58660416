// The chat's model picker: the local size to offer, the rows made from the registered
// providers and the local sizes (read in ChatReaders.cpp), and the name of the row that
// answered.

#include "assist/ChatRules.h"

#include "common/FileNames.h"
#include "assistrecords/ChatRulesKit.h"

#include "assist/AssistCells.h"
#include "assistrecords/LocalModelRecord.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace ChatRules {
namespace {

// The host name of the OpenRouter service, as it stands in its endpoints.
bool PickIsOpenRouter(const SlmProvider& provider) {
  return provider.endpoint.contains(QLatin1String("openrouter.ai"), Qt::CaseInsensitive);
}

// The whole tag has to match, in any case: "Cloud" matches "cloud", "cloud-eu" does not.
bool PickTagged(const SlmProvider& provider, const QString& tag) {
  return provider.tags.contains(tag, Qt::CaseInsensitive);
}

// The test for "code" looks anywhere in the kind, so both "claude-code" and "codex" pass without
// the tag.
bool PickIsSubscription(const SlmProvider& provider) {
  return PickTagged(provider, QStringLiteral("subscription")) ||
         provider.kind.contains(QLatin1String("code"), Qt::CaseInsensitive) ||
         provider.kind.startsWith(QLatin1String("gemini"), Qt::CaseInsensitive);
}

// A known kind decides the name before the provider's own name is looked at. Otherwise "Team
// (Subscription)" becomes "Team", so that the label built in PickRows does not say subscription
// twice, and a name holding nothing but that mark falls back to the id.
QString PickSubscriptionName(const SlmProvider& provider) {
  const QString kind = provider.kind.toLower();
  if (kind.startsWith(QLatin1String("claude"))) return QStringLiteral("Claude");
  if (kind.startsWith(QLatin1String("codex"))) return QStringLiteral("Codex");
  if (kind.startsWith(QLatin1String("gemini"))) return QStringLiteral("Gemini");
  static const QRegularExpression marked(QStringLiteral("\\s*\\(subscription\\)\\s*"),
                                         QRegularExpression::CaseInsensitiveOption);
  QString name = provider.name;
  name.remove(marked);
  name = name.trimmed();
  return name.isEmpty() ? provider.id : name;
}

bool PickAllFree(const QStringList& models) {
  // all_of is true for an empty list, so without this line a provider with no models would count
  // as free.
  if (models.isEmpty()) return false;
  return std::all_of(models.cbegin(), models.cend(),
                     [](const QString& model) { return model.endsWith(QLatin1String(":free")); });
}

}  // namespace

std::optional<TierRow> SizeToSetUp(const QList<TierRow>& rows) {
  for (const bool ready : {true, false}) {
    for (const TierRow& row : rows) {
      // The first pass takes only ready rows, the second only the others. If the first row fits
      // but is not ready and the second fits and is ready, the second is returned.
      if ((row.status == QLatin1String("ready")) != ready) continue;
      // A prefix test, so a verdict with more words after "fits" still counts, while "does not
      // fit" fails.
      if (row.verdict.startsWith(QLatin1String("fits"))) return row;
    }
  }
  return std::nullopt;
}

QString NoModelSaid(const QList<TierRow>& tiers, const QString& where, LocalModelRecord::OllamaHere ollama) {
  const std::optional<TierRow> size = SizeToSetUp(tiers);
  // When no size fits, the steps are worded with an empty name and 0 bytes.
  const QString name = size ? size->name : QString();
  const double bytes = size ? size->sizeBytes : 0;
  const QString start = QStringLiteral("No AI model is set up. In %1: ").arg(where);
  // Install Ollama is on that page only while Ollama is missing.
  switch (ollama) {
    case LocalModelRecord::OllamaHere::Answering: return start + LocalModelRecord::SetUpStep(name, bytes);
    // The start of Ollama takes number 1 here, so the set-up step is numbered 2.
    case LocalModelRecord::OllamaHere::NotRunning:
      return start + QStringLiteral("1. Start Ollama, which is installed but not running, and press Refresh. 2. ") +
             LocalModelRecord::SetUpStep(name, bytes);
    default: return start + LocalModelRecord::FirstSteps(name, bytes);
  }
}

// The order of the tests decides. A "cloud" tag wins over everything below it, so an Ollama
// provider tagged "cloud" does not run here even with a localhost endpoint. After that a local
// tag, the kind, any tier or a loopback endpoint is enough. PickRows relies on this answer to
// decide which rows a confidential project leaves enabled.
bool RunsHere(const SlmProvider& provider) {
  if (PickTagged(provider, QStringLiteral("cloud"))) return false;
  if (PickTagged(provider, QStringLiteral("local")) || PickTagged(provider, QStringLiteral("private"))) return true;
  if (provider.kind.compare(QLatin1String("ollama"), Qt::CaseInsensitive) == 0) return true;
  if (!provider.tier.isEmpty()) return true;
  const QString endpoint = provider.endpoint.toLower();
  return endpoint.contains(QLatin1String("localhost")) || endpoint.contains(QLatin1String("127.0.0.1")) ||
         endpoint.contains(QLatin1String("[::1]"));
}

// Each provider gives one row, and each size that no provider took gives a greyed one. Rows are
// gathered by group and joined at the end, so the order within a group is that of the input. A row
// that cannot be chosen is kept with its reason in why instead of being dropped.
QList<PickRow> PickRows(const QList<SlmProvider>& providers, const QList<TierRow>& tiers, bool localOnly,
                        LocalModelRecord::OllamaHere ollama) {
  PickRow automatic;
  automatic.group = QStringLiteral("Auto");
  automatic.label = localOnly ? QStringLiteral("Auto (this machine only)") : QStringLiteral("Auto (best available)");
  automatic.where = localOnly ? QStringLiteral("This machine") : QStringLiteral("Auto");
  automatic.local = localOnly;
  if (providers.isEmpty()) {
    automatic.enabled = false;
    automatic.why = NoModelSaid(tiers, AssistCells::ModelsPath(), ollama);
  }
  QList<PickRow> here, subscriptions, free, keys;
  // Runs parallel to tiers: used[i] is set once a provider stands for size i, which keeps that
  // size from being listed a second time below.
  QList<bool> used(tiers.size(), false);
  for (const SlmProvider& provider : providers) {
    PickRow row;
    row.provider = provider.id;
    row.askWith = provider.id;
    row.models = provider.models;
    row.readsImages = provider.readsImages || PickTagged(provider, QStringLiteral("vision"));
    if (RunsHere(provider)) {
      row.group = QStringLiteral("This Machine");
      row.where = QStringLiteral("This machine");
      row.local = true;
      const QString model = provider.models.value(0);
      qsizetype size = -1;
      // A provider without a tier is never compared, so it cannot pair with a size whose tier is
      // empty too. If several sizes share the tier, the last one is taken.
      if (!provider.tier.isEmpty()) {
        for (qsizetype i = 0; i < tiers.size(); ++i) {
          if (tiers[i].tier == provider.tier) size = i;
        }
      }
      if (size >= 0) {
        used[size] = true;
        // The size's own name labels the row. The parameter count comes from the provider's first
        // model, or from the size's model when the provider lists none.
        row.label = LocalLabel(tiers[size].name, ParamSize(model.isEmpty() ? tiers[size].model : model));
      } else {
        row.label = LocalLabel(Family(model.isEmpty() ? provider.name : model), ParamSize(model));
      }
      here << row;
      continue;
    }
    // Local rows have already left the loop, so this greys only rows that would send the question
    // off this machine.
    if (localOnly) {
      row.enabled = false;
      row.why = QStringLiteral("Confidential project. Only models on this machine may answer.");
    }
    if (PickIsSubscription(provider)) {
      row.group = QStringLiteral("Subscription");
      row.where = QStringLiteral("Your subscription");
      row.label = QStringLiteral("%1, your subscription").arg(PickSubscriptionName(provider));
      subscriptions << row;
      continue;
    }
    // Testing enabled first keeps the confidential reason: adding a key would not make such a row
    // available. Subscription rows never get here, so a missing key does not grey them.
    if (row.enabled && provider.needsKey && !provider.keyPresent) {
      row.enabled = false;
      row.why = QStringLiteral("No key is set for this service. Add it in %1.").arg(AssistCells::ModelsPath());
    }
    if (PickIsOpenRouter(provider) && PickAllFree(provider.models)) {
      row.group = QStringLiteral("Free Models");
      row.where = QStringLiteral("Free models");
      row.label = QStringLiteral("Free models (OpenRouter)");
      free << row;
      continue;
    }
    QString name = PickIsOpenRouter(provider) ? QStringLiteral("OpenRouter") : provider.name;
    // An empty or generic name would not tell two endpoints apart, so the id stands in.
    if (name.isEmpty() || name == QLatin1String("Custom endpoint")) name = provider.id;
    row.group = QStringLiteral("Your Keys");
    row.where = QStringLiteral("Your key");
    row.label = QStringLiteral("%1, your key").arg(name);
    keys << row;
  }
  for (qsizetype i = 0; i < tiers.size(); ++i) {
    if (used[i]) continue;
    const TierRow& size = tiers[i];
    PickRow row;
    row.group = QStringLiteral("This Machine");
    row.where = QStringLiteral("This machine");
    row.local = true;
    row.enabled = false;
    row.label = LocalLabel(size.name, ParamSize(size.model));
    // Fit is tested before installation, so a size that is downloaded but too large is told as too
    // large, not offered for adding.
    if (size.verdict == QLatin1String("does not fit"))
      row.why = QStringLiteral("Does not fit this computer. Choose a smaller size.");
    else if (!size.installed)
      row.why = QStringLiteral("Not downloaded. Press Set Up %1 in %2.").arg(size.name, AssistCells::ModelsPath());
    else
      row.why = QStringLiteral("Downloaded, not added. Press Add beside it in %1.").arg(AssistCells::ModelsPath());
    here << row;
  }
  // Auto always comes first, then the rows of this machine, including the sizes not yet set up.
  return QList<PickRow>{automatic} + here + subscriptions + free + keys;
}

// A provider's row is taken at once when it lists the model or lists none. A row of another group
// is taken even when the model is not in its list. A row of this machine is passed over in that
// case, because its label names one particular model, and the label is then built from the model
// that answered.
QString AnsweredBy(const QString& who, const QList<PickRow>& rows) {
  if (who.isEmpty()) return QString();
  QString provider, model;
  // Only the first slash splits, since a model name may hold slashes itself:
  // "router/maker/name:free" gives provider "router" and model "maker/name:free".
  const qsizetype slash = who.indexOf(QLatin1Char('/'));
  provider = slash < 0 ? who : who.left(slash);
  model = slash < 0 ? QString() : who.mid(slash + 1);
  const QString size = ParamSize(model);
  bool sawHere = false;
  bool hereLocal = false;
  for (const PickRow& row : rows) {
    if (row.provider.isEmpty() || row.provider != provider) continue;
    if (row.models.isEmpty() || row.models.contains(model)) return row.label;
    if (row.group == QLatin1String("This Machine")) {
      sawHere = true;
      hereLocal = row.local;
      continue;
    }
    return row.label;
  }
  if (sawHere && hereLocal) return LocalLabel(Family(model), size);
  if (!size.isEmpty()) return QStringLiteral("%1 (%2)").arg(Family(model), size);
  return Family(model);
}

QString ParamSize(const QString& model) {
  // The number must open the name or follow one of : - _ / and its b must not run on into a word.
  // "name:7b-chat" gives "7B" and "name-1.5b" gives "1.5B", while "name:8x7b" and "name-4bit" give
  // nothing.
  static const QRegularExpression sized(QStringLiteral("(?:^|[:\\-_/])(\\d+(?:\\.\\d+)?)[bB](?![a-zA-Z])"));
  const QRegularExpressionMatch match = sized.match(model);
  return match.hasMatch() ? match.captured(1) + QLatin1Char('B') : QString();
}

QString Family(const QString& model) {
  // Without a slash lastIndexOf gives -1, so mid starts at 0 and keeps the whole name.
  // "maker/name:7b" is cut to "name:7b" here and to "name" below.
  const QString last = model.mid(model.lastIndexOf(QLatin1Char('/')) + 1);
  return Kit::TitleCase(last.section(QLatin1Char(':'), 0, 0));
}

QString LocalLabel(const QString& family, const QString& size) {
  if (size.isEmpty()) return QStringLiteral("Local model %1").arg(family);
  return QStringLiteral("Local model %1, %2").arg(family, size);
}

QString SizeSaid(qint64 bytes) { return FileSizeSaid(double(bytes)); }

}  // namespace ChatRules
