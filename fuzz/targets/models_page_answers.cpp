// The models page's four answers, each read from the same bytes as the engine's JSON:
// whatever they hold, the readers leave records or a reason, never both, and the
// summary, the cards' rows and the job route lines drawn from what they kept agree
// with the records: the summary counts the providers, those with a key and the plans.

#include "FuzzTarget.h"
#include "assistrecords/ModelsPageAnswers.h"
#include "engine/Engine.h"

#include <QJsonDocument>

KESK_FUZZ_TARGET(models_page_answers) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  EngineReply reply;
  reply.ran = true;
  reply.exitCode = 0;
  reply.out = QString::fromUtf8(bytes);
  reply.json = QJsonDocument::fromJson(bytes);

  QList<ModelsPageAnswers::Provider> providers;
  QList<ModelsPageAnswers::Pin> pins;
  QList<ModelsPageAnswers::Price> prices;
  QJsonArray plans;
  bool present = false;
  QString age;
  QString providersError;
  QString routesError;
  QString pricesError;
  QString plansError;
  ModelsPageAnswers::ReadProviders(reply, providers, providersError);
  ModelsPageAnswers::ReadRoutes(reply, pins, routesError);
  ModelsPageAnswers::ReadPrices(reply, prices, present, age, pricesError);
  ModelsPageAnswers::ReadPlans(reply, plans, plansError);
  KESK_FUZZ_EXPECT(providersError.isEmpty() || providers.isEmpty());
  KESK_FUZZ_EXPECT(routesError.isEmpty() || pins.isEmpty());
  KESK_FUZZ_EXPECT(pricesError.isEmpty() || (prices.isEmpty() && !present && age.isEmpty()));
  KESK_FUZZ_EXPECT(plansError.isEmpty() || plans.isEmpty());
  KESK_FUZZ_EXPECT(age.isEmpty() || age.endsWith(QLatin1String(" h old")));
  for (const ModelsPageAnswers::Provider& provider : providers) KESK_FUZZ_EXPECT(!provider.id.isEmpty());

  const QString summary = ModelsPageAnswers::SummaryText(providers, present, age, plans, providersError);
  if (providersError.isEmpty()) {
    qsizetype keyed = 0;
    for (const ModelsPageAnswers::Provider& provider : providers) keyed += provider.keyPresent ? 1 : 0;
    KESK_FUZZ_EXPECT(summary.startsWith(QStringLiteral("%1 provider").arg(providers.size())));
    KESK_FUZZ_EXPECT(summary.contains(QStringLiteral("   %1 with API key   ").arg(keyed)));
    KESK_FUZZ_EXPECT(summary.endsWith(QStringLiteral("   plans %1").arg(plans.size())));
  } else {
    KESK_FUZZ_EXPECT(summary.startsWith(QLatin1String("Providers unavailable: ")));
  }

  const ModelsPageAnswers::PriceIndex index = ModelsPageAnswers::IndexPrices(prices);
  for (const ModelsPageAnswers::Provider& provider : providers) {
    const QList<ModelsPageAnswers::CardRow> rows = ModelsPageAnswers::CardRows(provider, pins, index, plans);
    KESK_FUZZ_EXPECT(rows.size() == (provider.tags.isEmpty() ? 6 : 7));
    KESK_FUZZ_EXPECT(rows.first().value == provider.id);
    const QString title = ModelsPageAnswers::TitleHtml(provider);
    KESK_FUZZ_EXPECT(!title.contains(QLatin1String("<b")) && title.count(u'<') == 2);
  }
  const QStringList jobs = ModelsPageAnswers::JobLines(pins, routesError);
  KESK_FUZZ_EXPECT(jobs.size() == pins.size() + (routesError.isEmpty() ? 0 : 1));
  for (const QString& line : jobs.mid(routesError.isEmpty() ? 0 : 1)) KESK_FUZZ_EXPECT(line.contains(QLatin1String("  ->  ")));
}
