/*
 * Turns engine replies about providers, job routes, prices and plans into plain records, and those
 * records into the text and colours of the page. The four readers stand alone and can run in any
 * order; each takes one reply and leaves either data or an error text taken from that reply. The
 * text builders then work on the filled lists: the providers' error replaces the whole summary,
 * while the routes' error becomes the first job line. Card rows also need the price list turned
 * into an index first. Nothing is kept between calls, so the caller owns all the lists.
 */
#include "assistrecords/ModelsPageAnswers.h"

#include "common/Figures.h"
#include "engine/Engine.h"

#include <QJsonObject>
#include <QJsonValue>

// This value is pasted into a style attribute by TitleHtml as well as used as a row's ink, so it
// must stay a colour that rich text markup accepts.
const char* const ModelsPageAnswers::kGrey = "#8a8f98";
const char* const ModelsPageAnswers::kValue = "#c0c0c0";

namespace {

// The reason an answer could not be read: the first line of what the child said, or
// why it never ran.
QString ModelsAnswerError(const EngineReply& reply) {
  // A child that never ran has said nothing, so the reason recorded for that comes first.
  if (!reply.ran) return reply.reason;
  const QString sentence = reply.sentence();
  // indexOf gives -1 when there is no line feed, and the sentence is then used whole; "a\nb" is
  // cut to "a".
  const qsizetype feed = sentence.indexOf(u'\n');
  return feed < 0 ? sentence : sentence.left(feed);
}

// The shape of the JSON is not judged here: ReadPlans accepts two shapes, so the readers test for
// an array or an object themselves.
bool ModelsAnswerGood(const EngineReply& reply) { return reply.ran && reply.exitCode == 0; }

// A value that is missing or not an array gives an empty list. An element that is not a string
// becomes an empty text, so the count stays that of the array.
QStringList ModelsAnswerTexts(const QJsonValue& value) {
  QStringList texts;
  for (const QJsonValue& each : value.toArray()) texts << each.toString();
  return texts;
}

// The page's numbers as people read them: at most the given places, no trailing zeros.
QString ModelsAnswerTrimmed(double value, int places) { return Figures::Places(value, places, Figures::Zeros::Trim); }

}  // namespace

// Fills the list in the order of the answer. Missing keys leave empty texts, empty lists or false,
// and do not make the reading fail.
void ModelsPageAnswers::ReadProviders(const EngineReply& reply, QList<Provider>& providers, QString& error) {
  providers.clear();
  error.clear();
  if (!ModelsAnswerGood(reply) || !reply.json.isArray()) {
    error = ModelsAnswerError(reply);
    return;
  }
  for (const QJsonValue& value : reply.json.array()) {
    const QJsonObject object = value.toObject();
    Provider provider;
    provider.id = object.value(QLatin1String("id")).toString();
    // The id is what pins, prices and plans are matched against in CardRows, so an entry without
    // one is dropped. An element that is not an object becomes an empty object and is dropped here
    // too.
    if (provider.id.isEmpty()) continue;
    provider.name = object.value(QLatin1String("name")).toString();
    provider.kind = object.value(QLatin1String("kind")).toString();
    provider.endpoint = object.value(QLatin1String("endpoint")).toString();
    provider.keyEnv = object.value(QLatin1String("keyEnv")).toString();
    provider.models = ModelsAnswerTexts(object.value(QLatin1String("models")));
    provider.keyPresent = object.value(QLatin1String("keyPresent")).toBool();
    provider.needsKey = object.value(QLatin1String("needsKey")).toBool();
    provider.tags = ModelsAnswerTexts(object.value(QLatin1String("tags")));
    providers << provider;
  }
}

// Unlike ReadProviders, this keeps entries with empty fields: a route without a provider is a real
// answer, which JobLines shows as "None" with its reason.
void ModelsPageAnswers::ReadRoutes(const EngineReply& reply, QList<Pin>& pins, QString& error) {
  pins.clear();
  error.clear();
  if (!ModelsAnswerGood(reply) || !reply.json.isArray()) {
    error = ModelsAnswerError(reply);
    return;
  }
  for (const QJsonValue& value : reply.json.array()) {
    const QJsonObject object = value.toObject();
    Pin pin;
    pin.callsite = object.value(QLatin1String("callsite")).toString();
    pin.what = object.value(QLatin1String("what")).toString();
    pin.task = object.value(QLatin1String("task")).toString();
    pin.provider = object.value(QLatin1String("provider")).toString();
    pin.model = object.value(QLatin1String("model")).toString();
    pin.source = object.value(QLatin1String("source")).toString();
    pin.pinFrom = object.value(QLatin1String("pinFrom")).toString();
    pin.why = object.value(QLatin1String("why")).toString();
    const QJsonValue plan = object.value(QLatin1String("plan"));
    // The plan may come as an object, whose id is taken, or as a bare string; null or a missing
    // key gives an empty text.
    pin.plan = plan.isObject() ? plan.toObject().value(QLatin1String("id")).toString() : plan.toString();
    pins << pin;
  }
}

void ModelsPageAnswers::ReadPrices(const EngineReply& reply, QList<Price>& prices, bool& catalogPresent,
                                   QString& catalogAge, QString& error) {
  prices.clear();
  error.clear();
  catalogPresent = false;
  catalogAge.clear();
  if (!ModelsAnswerGood(reply) || !reply.json.isObject()) {
    error = ModelsAnswerError(reply);
    return;
  }
  const QJsonObject answer = reply.json.object();
  const QJsonObject catalog = answer.value(QLatin1String("catalog")).toObject();
  catalogPresent = catalog.value(QLatin1String("present")).toBool();
  const QJsonValue age = catalog.value(QLatin1String("ageHours"));
  // Only a number gives an age: 12.5 becomes "12.5 h old" and 12 becomes "12 h old". Otherwise the
  // age stays empty, and SummaryText says "present" for a catalog that is there.
  if (age.isDouble()) catalogAge = QStringLiteral("%1 h old").arg(ModelsAnswerTrimmed(age.toDouble(), 1));
  for (const QJsonValue& value : answer.value(QLatin1String("prices")).toArray()) {
    const QJsonObject object = value.toObject();
    Price price;
    price.provider = object.value(QLatin1String("provider")).toString();
    price.model = object.value(QLatin1String("model")).toString();
    price.inPer1M = object.value(QLatin1String("inPer1M")).toDouble();
    price.outPer1M = object.value(QLatin1String("outPer1M")).toDouble();
    prices << price;
  }
}

void ModelsPageAnswers::ReadPlans(const EngineReply& reply, QJsonArray& plans, QString& error) {
  plans = QJsonArray();
  error.clear();
  // Both an object with a "plans" array and a bare array are accepted. An object without that key
  // counts as an answer with no plans, not as an error.
  if (ModelsAnswerGood(reply) && reply.json.isObject()) {
    plans = reply.json.object().value(QLatin1String("plans")).toArray();
  } else if (ModelsAnswerGood(reply) && reply.json.isArray()) {
    plans = reply.json.array();
  } else {
    error = ModelsAnswerError(reply);
  }
}

// Three providers, two of them with keys, a catalog aged "12.5 h old" and one plan give "3
// providers   2 with API key   Price catalog 12.5 h old   plans 1".
QString ModelsPageAnswers::SummaryText(const QList<Provider>& providers, bool catalogPresent,
                                       const QString& catalogAge, const QJsonArray& plans,
                                       const QString& providersError) {
  if (!providersError.isEmpty()) return QStringLiteral("Providers unavailable: %1").arg(providersError);
  qsizetype keyed = 0;
  // Counts keys that are present, whether or not the provider needs one.
  for (const Provider& provider : providers) keyed += provider.keyPresent ? 1 : 0;
  const QString catalog =
      catalogPresent ? QStringLiteral("Price catalog %1").arg(catalogAge.isEmpty() ? QStringLiteral("present") : catalogAge)
                     : QStringLiteral("No price catalog; default prices apply");
  // All values go into a single arg call, which fills the places in one pass; with chained calls,
  // a "%1" inside an inserted text would itself be replaced.
  return QStringLiteral("%1 provider%2   %3 with API key   %4   plans %5")
      .arg(QString::number(providers.size()), providers.size() == 1 ? QString() : QStringLiteral("s"),
           QString::number(keyed), catalog, QString::number(plans.size()));
}

// The index holds pointers into the given list, not copies. The list must outlive the index and
// must not be changed while the index is in use, or the pointers dangle.
ModelsPageAnswers::PriceIndex ModelsPageAnswers::IndexPrices(const QList<Price>& prices) {
  PriceIndex index;
  index.reserve(prices.size());
  for (const Price& price : prices) index.insert(qMakePair(price.provider, price.model), &price);
  return index;
}

QString ModelsPageAnswers::TitleHtml(const Provider& provider) {
  // The name and kind are the engine's words: escaped, so that markup in them shows as
  // it is written.
  return QStringLiteral("%1  <span style='color:%3'>%2</span>")
      .arg(provider.name.toHtmlEscaped(), provider.kind.toHtmlEscaped(), QLatin1String(kGrey));
}

// Builds six rows in a fixed order, and a seventh for tags when there are some. The values are not
// escaped, unlike the title, so they have to be shown as plain text.
QList<ModelsPageAnswers::CardRow> ModelsPageAnswers::CardRows(const Provider& provider, const QList<Pin>& pins,
                                                              const PriceIndex& prices, const QJsonArray& plans) {
  const QString value = QLatin1String(kValue);
  const QString grey = QLatin1String(kGrey);
  QList<CardRow> rows;
  rows << CardRow{QStringLiteral("Provider"), provider.id, value};
  rows << CardRow{QStringLiteral("Endpoint"), provider.endpoint.isEmpty() ? QStringLiteral("-") : provider.endpoint,
                  value};
  // Need is tested before presence, so a provider that needs no key reads "Not needed" even when a
  // key is there.
  if (!provider.needsKey)
    rows << CardRow{QStringLiteral("API Key"), QStringLiteral("Not needed"), value};
  else if (provider.keyPresent)
    rows << CardRow{QStringLiteral("API Key"), QStringLiteral("Present"), value};
  else
    rows << CardRow{QStringLiteral("API Key"),
                    provider.keyEnv.isEmpty() ? QStringLiteral("Missing") : QStringLiteral("Missing  %1").arg(provider.keyEnv),
                    grey};

  QStringList jobs;
  for (const Pin& pin : pins) {
    if (pin.provider != provider.id) continue;
    // Callsite "c1" on model "m1" gives "c1 (m1)", and with a pinFrom of "p1" it gives "c1 (m1,
    // p1)".
    jobs << QStringLiteral("%1 (%2%3)")
                .arg(pin.callsite, pin.model,
                     pin.pinFrom.isEmpty() ? QString() : QStringLiteral(", %1").arg(pin.pinFrom));
  }
  rows << CardRow{QStringLiteral("Assigned Jobs"), jobs.isEmpty() ? QStringLiteral("None") : jobs.join(QStringLiteral(", ")),
                  value};

  QStringList models;
  for (const QString& model : provider.models) {
    QString priced;
    // Provider id and model name must both match exactly. A model without an entry gets no price
    // text at all, so it cannot be mistaken for one that costs 0; prices of 0.15 and 0.6 give "
    // in 0.15 USD  out 0.6 USD per 1M".
    if (const Price* price = prices.value(qMakePair(provider.id, model), nullptr)) {
      priced = QStringLiteral("  in %1  out %2 per 1M")
                   .arg(QStringLiteral("%1 USD").arg(ModelsAnswerTrimmed(price->inPer1M, 4)),
                        QStringLiteral("%1 USD").arg(ModelsAnswerTrimmed(price->outPer1M, 4)));
    }
    models << model + priced;
  }
  rows << CardRow{QStringLiteral("Models"),
                  models.isEmpty() ? QStringLiteral("None listed. Discover models to refresh this provider.")
                                   : models.join(QStringLiteral("; ")),
                  value};

  QStringList named;
  for (const QJsonValue& plan : plans) {
    const QJsonObject object = plan.toObject();
    const QString on = object.value(QLatin1String("provider")).toString();
    // A plan may name either one provider by its id or a whole kind, so the same plan can appear
    // on several cards.
    if (on == provider.id || on == provider.kind) named << object.value(QLatin1String("id")).toString();
  }
  rows << CardRow{QStringLiteral("Plan"), named.isEmpty() ? QStringLiteral("None") : named.join(QStringLiteral(", ")),
                  value};
  if (!provider.tags.isEmpty()) rows << CardRow{QStringLiteral("Tags"), provider.tags.join(QStringLiteral(", ")), grey};
  return rows;
}

// The error line comes first and does not end the method; after a failed ReadRoutes the pins are
// empty, so it then stands alone.
QStringList ModelsPageAnswers::JobLines(const QList<Pin>& pins, const QString& routesError) {
  QStringList lines;
  if (!routesError.isEmpty()) lines << QStringLiteral("Job routing unavailable: %1").arg(routesError);
  for (const Pin& pin : pins) {
    // With a provider the target reads like "p1/m1 by s1"; without one, the route's own reason
    // stands in its place.
    const QString target = pin.provider.isEmpty()
                               ? QStringLiteral("None (%1)").arg(pin.why)
                               : QStringLiteral("%1/%2 by %3").arg(pin.provider, pin.model, pin.source);
    lines << QStringLiteral("%1  %2  ->  %3").arg(pin.callsite, pin.task, target);
  }
  return lines;
}
