// The AI models page's answers, read as the page reads them: one JSON object whose
// members stand for the tiers, survey, providers, budget, routes and free pool answers,
// each of any type. Whatever they hold, every source row stands in one of the four
// sections, says what it is used for in one of three words (or nothing), and every
// local model size gives its line, fit words and refusal.

#include "FuzzTarget.h"
#include "assistrecords/AiSourceRows.h"
#include "assistrecords/AiSourceTiers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

KESK_FUZZ_TARGET(ai_model_answers) {
  qputenv("KESK_KEYSTORE", "memory");
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const QJsonObject answers = QJsonDocument::fromJson(bytes).object();
  const QJsonValue tiers = answers.value(QLatin1String("tiers"));
  const QJsonValue survey = answers.value(QLatin1String("survey"));
  const QJsonValue providers = answers.value(QLatin1String("providers"));
  const QJsonValue budget = answers.value(QLatin1String("budget"));
  const QJsonValue routes = answers.value(QLatin1String("routes"));
  const QJsonValue free = answers.value(QLatin1String("free"));

  const AiTierTable table = AiTierTableFrom(tiers.toObject());
  KESK_FUZZ_EXPECT(table.machine.startsWith(QLatin1String("This computer: ")));
  for (const AiTierRow& row : table.rows) {
    KESK_FUZZ_EXPECT(!AiTierLine(row).isEmpty());
    KESK_FUZZ_EXPECT(!AiTierFitWords(row.verdict).isEmpty());
    FitRefusal(row);
  }

  static const QStringList parts{"free", "tool", "local", "api"};
  static const QStringList uses{"thinking", "volume", "off", ""};
  const QList<AiModelRow> rows = AiModelRowsFrom(survey.toObject(), providers.toArray(), budget.toObject(),
                                                 routes.toArray(), free.toArray());
  for (const AiModelRow& row : rows) {
    KESK_FUZZ_EXPECT(parts.contains(row.part));
    KESK_FUZZ_EXPECT(uses.contains(row.usedFor));
    KESK_FUZZ_EXPECT(uses.contains(UsedFor(row.ref, routes.toArray())) && !UsedFor(row.ref, routes.toArray()).isEmpty());
  }
  for (const QJsonValue& provider : providers.toArray()) {
    const QJsonObject object = provider.toObject();
    const QString kind = object.value(QLatin1String("kind")).toString();
    KESK_FUZZ_EXPECT(!PlanUsage(kind, budget.toObject()).isEmpty());
    IsFreePool(object);
    KESK_FUZZ_EXPECT(uses.contains(UsedFor(RefOf(object), routes.toArray())));
  }
}
