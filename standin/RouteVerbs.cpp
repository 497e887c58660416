// The verbs the Model and Cost column reads besides the budget: which model a question
// goes to and why (route explain), and the measured track record of models by task
// class (models stats). The explanation is worked out from the data folder's
// ai-setup.json: its providers are the candidates and a route pinned for "ask" wins.
// The stand-in calls no model, so its statistics are a fixed, plausible table.
//
// The job sites verifier, nightshift, marathon and ask are explained alike.
// KESK_STANDIN_EXPLAIN: "nomodel" names no model in the choice; "refusedtext" says the
// pick is refused in a sentence; "refuse" refuses (exit code 1); "list" answers a JSON
// array in place of the object.
// KESK_STANDIN_STATS: "object" answers a JSON object in place of the list; "refuse"
// refuses (exit code 1); "empty" answers an empty list.
// Both verbs hold their answer by KESK_STANDIN_HOLD (Verbs.h) after they have read.

#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// A missing, unreadable or malformed ai-setup.json gives an empty object, so callers see no
// providers and no routes and still answer instead of failing.
QJsonObject RouteKept() {
  QFile file(QDir(Verbs::DataFolder()).filePath("ai-setup.json"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Either sign is enough: the kind "ollama" counts as local whatever its endpoint, and any other
// kind does when its endpoint text holds a loopback name. The result steers the key check, the
// price, the mode and the privacy block.
bool RouteIsLocal(const QJsonObject& provider) {
  const QString endpoint = provider.value("endpoint").toString();
  return provider.value("kind").toString() == "ollama" || endpoint.contains("127.0.0.1") ||
         endpoint.contains("localhost");
}

// The tests run in order of authority. A local provider needs no key; a named environment variable
// then decides alone, and one set to an empty string counts as missing. The needsKey and
// keyPresent flags are looked at only when keyEnv is empty.
bool RouteKeyMissing(const QJsonObject& provider) {
  if (RouteIsLocal(provider)) return false;
  const QString keyEnv = provider.value("keyEnv").toString();
  if (!keyEnv.isEmpty()) return qEnvironmentVariable(keyEnv.toUtf8().constData()).isEmpty();
  return provider.value("needsKey").toBool() && !provider.value("keyPresent").toBool();
}

QString RouteHost(const QString& endpoint) {
  const QUrl url(endpoint);
  if (url.host().isEmpty()) return QString();
  return url.port() > 0 ? QString("%1:%2").arg(url.host()).arg(url.port()) : url.host();
}

// One provider and model pair. The flag blocked is set together with the "blocked" entry in json,
// so choosing a pick needs no look into the JSON; the two must stay in step.
struct RouteCandidate {
  QJsonObject provider;
  QString model;
  QJsonObject json;
  bool blocked = false;
};

// Candidates keep the order of the providers and of the models within each, and that order
// matters: without a pin, the first unblocked one is picked. A provider with no models adds none.
QList<RouteCandidate> RouteCandidates(const QJsonArray& providers, bool privately) {
  QList<RouteCandidate> candidates;
  for (const QJsonValue& value : providers) {
    const QJsonObject provider = value.toObject();
    const bool local = RouteIsLocal(provider);
    for (const QJsonValue& model : provider.value("models").toArray()) {
      RouteCandidate candidate;
      candidate.provider = provider;
      candidate.model = model.toString();
      // The suffix counts only for providers that are not local, since local is tested first
      // wherever both could apply.
      const bool free = candidate.model.endsWith(":free");
      const QString plan = local ? "local" : free ? "free-pool" : "metered";
      QJsonObject json{{"provider", provider.value("id").toString()},
                       {"model", candidate.model},
                       {"mode", local ? "local" : free ? "free" : "cloud"},
                       {"say", local  ? "Runs on this machine and costs no money."
                               : free ? "A free model: answers may be slow or refused."
                                      : "A paid model, billed by the provider per token."},
                       {"chosen", false},
                       {"pricePer1M", local || free ? 0.0 : 3.0},
                       {"plan", QJsonObject{{"plan", QJsonObject{{"id", plan}}}}}};
      // Privacy is tested before the key, so a remote provider without a key reports "privacy" for
      // a private question. Local candidates pass both tests and are never blocked.
      if (privately && !local) {
        json.insert("blocked", QJsonObject{{"kind", "privacy"}, {"say", "A private question stays on this machine."}});
        candidate.blocked = true;
      } else if (RouteKeyMissing(provider)) {
        json.insert("blocked", QJsonObject{{"kind", "no-key"}, {"say", "The provider has no API key set."}});
        candidate.blocked = true;
      }
      candidate.json = json;
      candidates << candidate;
    }
  }
  return candidates;
}

QString RouteSiteWhat(const QString& site) {
  if (site == "verifier") return "checking an answer";
  if (site == "marathon") return "a long run";
  if (site == "nightshift") return "work done overnight";
  return "a question on the Assist page";
}

// Returns 1 when told to refuse, 2 for a missing or unknown job site, and 0 otherwise, even when
// the answer says that no model may be used.
int RouteExplain(const QStringList& args) {
  // Dropping --json here lets the site be the first operand even if the flag was given ahead of
  // it.
  QStringList operands = Verbs::Operands(args, 2);
  operands.removeAll("--json");
  const QString switched = qEnvironmentVariable("KESK_STANDIN_EXPLAIN");
  if (switched == "refuse") {
    Verbs::Say("the stand-in was told to refuse the route explanation");
    return 1;
  }
  static const QStringList sites{"verifier", "nightshift", "marathon", "ask"};
  if (operands.isEmpty() || !sites.contains(operands[0])) {
    Verbs::Say("route explain takes the job site verifier, nightshift, marathon or ask");
    return 2;
  }
  const QString site = operands[0];
  // value() gives an empty string past the end, so a trailing --task with no word after it leaves
  // the question not private.
  const bool privately = operands.indexOf("--task") >= 0 && operands.value(operands.indexOf("--task") + 1) == "private";
  const QString task = privately ? "private" : "smart";
  const QJsonObject kept = RouteKept();
  const QString pinned = kept.value("routes").toObject().value(site).toString();
  QList<RouteCandidate> candidates = RouteCandidates(kept.value("providers").toArray(), privately);

  QJsonObject pick{{"callsite", site}, {"what", RouteSiteWhat(site)}, {"task", task},
                   {"taskFrom", privately ? "--task" : "the job site's default"}};
  // An index into candidates; -1 means that none is chosen.
  int picked = -1;
  if (!pinned.isEmpty()) {
    // A pin has the form "id/model". Blocked candidates are not passed over here: a pinned model
    // stays the pick, and its block is reported with it further down. If two entries match, the
    // later one wins.
    for (int i = 0; i < candidates.size(); ++i)
      if (QString("%1/%2").arg(candidates[i].provider.value("id").toString(), candidates[i].model) == pinned) picked = i;
    pick.insert("source", "pin");
    pick.insert("pinFrom", "route set");
    pick.insert("why", QString("%1 is pinned to %2 with route set.").arg(pinned, site));
  } else {
    for (int i = 0; i < candidates.size() && picked < 0; ++i)
      if (!candidates[i].blocked) picked = i;
    pick.insert("source", "default");
    pick.insert("why", privately ? "Private questions stay on this machine; the first local model answers."
                                 : QString("No rule or pin names a model for %1; the first model that may answer does.")
                                       .arg(site));
  }
  // Cleared only after the choice, so "source" and "why" still stand in an answer that names no
  // model.
  if (switched == "nomodel") picked = -1;
  if (picked >= 0) {
    // A reference, not a copy: the "chosen" mark must reach the list, because the candidates' JSON
    // is gathered from it afterwards.
    RouteCandidate& chosen = candidates[picked];
    chosen.json.insert("chosen", true);
    const QString provider = chosen.provider.value("id").toString();
    const double price = chosen.json.value("pricePer1M").toDouble();
    pick.insert("provider", provider);
    pick.insert("model", chosen.model);
    // A price of 3.0 gives 3.0 * 0.002, said as "about 0.0060 USD"; a price of 0 is said as "no
    // money".
    pick.insert("cost", price > 0 ? QString("about %1 USD").arg(price * 0.002, 0, 'f', 4) : QString("no money"));
    const QString host = RouteHost(chosen.provider.value("endpoint").toString());
    if (!host.isEmpty()) pick.insert("runsOn", QJsonObject{{"host", host}});
    pick.insert("plan", QJsonObject{{"id", chosen.json.value("plan").toObject().value("plan").toObject().value("id")},
                                    {"state", "active"}});
    if (chosen.blocked) pick.insert("blocked", chosen.json.value("blocked"));
  } else if (!pinned.isEmpty() && switched != "nomodel") {
    // Pinned to a model that is no longer registered: the pin still names it.
    const int slash = pinned.indexOf('/');
    // Split at the first slash only, so a model name may hold slashes itself: "a/b/c" gives
    // provider "a" and model "b/c". A pin without a slash is taken as a provider with an empty
    // model.
    pick.insert("provider", slash < 0 ? pinned : pinned.left(slash));
    pick.insert("model", slash < 0 ? QString() : pinned.mid(slash + 1));
  } else {
    // Reached with no pin and no unblocked candidate, and also under "nomodel", pinned or not.
    pick.insert("refused", candidates.isEmpty() ? "No model provider is registered here."
                                                : "Every registered model is blocked for this question.");
  }
  // Added beside any provider and model already named, and it replaces a refusal set above.
  if (switched == "refusedtext") pick.insert("refused", "The stand-in was told to say the pick is refused.");
  const QString cap = Verbs::ConfigValue("models.budgetCapUsd");
  if (!cap.isEmpty()) {
    pick.insert("budgetUsd", cap.toDouble());
    pick.insert("budgetPeriod", "month");
  }

  QJsonArray listed;
  QJsonArray plans;
  // Keeps each plan once, in the order first met: candidates on metered, local and metered give
  // two plans.
  QStringList planIds;
  for (const RouteCandidate& candidate : candidates) {
    listed.append(candidate.json);
    const QString plan = candidate.json.value("plan").toObject().value("plan").toObject().value("id").toString();
    if (!planIds.contains(plan)) {
      planIds << plan;
      plans.append(QJsonObject{{"plan", QJsonObject{{"id", plan}}}});
    }
  }
  // A rule can match without deciding. For a private question with a pin both rules match, but
  // only the pin is marked as decided.
  QJsonObject answer{{"kind", "route-explain"},
                     {"pick", pick},
                     {"rules", QJsonArray{QJsonObject{{"text", "a model pinned to ask answers it"},
                                                      {"matches", !pinned.isEmpty()},
                                                      {"decided", !pinned.isEmpty()}},
                                          QJsonObject{{"text", "private questions stay on this machine"},
                                                      {"matches", privately},
                                                      {"decided", privately && pinned.isEmpty()}}}},
                     {"plans", plans},
                     {"candidates", listed}};
  if (!cap.isEmpty()) answer.insert("ceiling", QJsonObject{{"usd", cap.toDouble()}, {"from", "config"}});
  Verbs::HoldAnswer("explain");
  if (switched == "list")
    Verbs::PrintJson(QJsonArray{answer});
  else
    Verbs::PrintJson(answer);
  return 0;
}

int RouteModelsStats(const QStringList&) {
  const QString switched = qEnvironmentVariable("KESK_STANDIN_STATS");
  if (switched == "refuse") {
    Verbs::Say("the stand-in was told to refuse the model statistics");
    return 1;
  }
  // first() on an empty array yields an undefined value, which turns into an empty object; that is
  // what selects the fallback names below.
  const QJsonObject first = RouteKept().value("providers").toArray().first().toObject();
  const QString provider = first.isEmpty() ? "ollama" : first.value("id").toString();
  const QString model = first.isEmpty() ? "qwen2.5:3b" : first.value("models").toArray().first().toString();
  QJsonArray rows;
  if (switched != "empty") {
    const char* tasks[] = {"cheap", "fast", "smart", "private", "uncensored", "code"};
    // n runs from 1 to 6 and every figure follows from it, so reordering the tasks changes their
    // numbers. For "cheap" n is 1: 4 calls, 3.5 good, 0.5 caught, reliability 0.85 between 0.75
    // and 0.91. Good and caught always add up to calls, and reliability stays between lo and hi.
    int n = 0;
    for (const char* task : tasks) {
      ++n;
      QJsonObject row{{"provider", provider}, {"model", model}, {"task", task},
                      {"calls", 4 * n},       {"good", 3.5 * n},  {"caught", 0.5 * n},
                      {"reliability", 0.9 - 0.05 * n}, {"lo", 0.8 - 0.05 * n}, {"hi", 0.95 - 0.04 * n}};
      // "code" goes without a latency, so readers also meet a row that lacks the field; "cheap"
      // gets 950.5.
      if (QString(task) != "code") row.insert("ewmaMs", 800.0 + 150.5 * n);
      row.insert("ageDays", n - 1);
      // A class whose refusals are counted though there were none, and one the model is
      // kept off after it refused too often.
      if (QString(task) == "private") row.insert("refusals", 0);
      if (QString(task) == "uncensored") {
        row.insert("refusals", 3);
        row.insert("lastRefusal", "declined to answer");
        row.insert("demoted", true);
      }
      rows.append(row);
    }
  }
  Verbs::HoldAnswer("stats");
  if (switched == "object")
    Verbs::PrintJson(QJsonObject{{"rows", rows}});
  else
    Verbs::PrintJson(rows);
  return 0;
}

// These objects exist for the effect of their construction, which ties the verb's words to its
// handler; nothing else here refers to them.
const Verbs::Registration routeExplain({"route", "explain"}, RouteExplain);
const Verbs::Registration routeModelsStats({"models", "stats"}, RouteModelsStats);

}  // namespace
