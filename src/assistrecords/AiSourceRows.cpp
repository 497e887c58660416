/*
 * Turns the engine's JSON answers into the flat list of rows for the AI models page: the free pool
 * first, then tools, local models and API endpoints. AiModelRowsFrom drives the work, and each
 * section matches its survey entries against the configured providers by its own test. A match
 * marks the row as added and gives it a ref, which UsedFor then looks for in the routes. Without a
 * match the row carries the arguments of an add verb, or the reason why it cannot be added yet. No
 * state is kept between calls, but the wording of a saved key depends on what KeyStore reports at
 * that moment.
 */
#include "assistrecords/AiSourceRows.h"

#include "common/Figures.h"
#include "engine/KeyStore.h"
#include "common/ModelHand.h"

namespace AiSource {
// AiModelRowsFrom looks up a survey endpoint's id here: an id in the list is added under its own
// name. "openrouter" is not in it and has a branch of its own there.
const QStringList kKinds{QStringLiteral("anthropic"),     QStringLiteral("openai"),     QStringLiteral("xai"),
                         QStringLiteral("deepseek"),      QStringLiteral("openai-compat"), QStringLiteral("ollama"),
                         QStringLiteral("claude-code"),   QStringLiteral("codex"),      QStringLiteral("gemini-cli")};
// A callsite in neither this list nor the next leaves UsedFor at "off", even when its route names
// the source.
const QStringList kThinkingSites{QStringLiteral("verifier"), QStringLiteral("marathon")};
const QStringList kVolumeSites{QStringLiteral("nightshift"), QStringLiteral("ask")};
}  // namespace AiSource

namespace {

// A missing member and one of another type both give an empty text. Callers that must tell
// "absent" from "empty", as for keyEnv and name, test isString() themselves first.
QString SourceText(const QJsonObject& object, const char* name) {
  const QJsonValue value = object.value(QLatin1String(name));
  return value.isString() ? value.toString() : QString();
}

// Only a JSON true counts; the number 1 or the text "true" gives false.
bool SourceBool(const QJsonObject& object, const char* name) {
  const QJsonValue value = object.value(QLatin1String(name));
  return value.isBool() && value.toBool();
}

// A missing member or one that is no array gives an empty array, so the loops over it simply do
// not run.
QJsonArray SourceArray(const QJsonObject& object, const char* name) {
  return object.value(QLatin1String(name)).toArray();
}

// The cut bounds the length of row ids, so their uniqueness rests on the first 48 characters of
// the slug.
QString SourceSlug48(const QString& text) { return ModelHand::Slug(text).left(48); }

// A number written exactly and briefly, for plan quotas.
QString SourceExact(double value) {
  // Adds decimal places until the printed text parses back to the same double: 12.5 fails at 0
  // places and passes at 1. The limit of 17 ends the loop for values such as 1e-20 that no text of
  // that length can reproduce.
  int places = 0;
  while (places < 17 && QString::number(value, 'f', places).toDouble() != value) ++places;
  return Figures::Places(value, places, Figures::Zeros::Trim);
}

QString SourceModelCount(const QJsonObject& provider) {
  return Count(SourceArray(provider, "models").size(), QStringLiteral("model"), QString());
}

// Gives a row whether or not the pool is configured. The key fields are filled from the survey
// first and overwritten from the provider once a pool is found.
AiModelRow FreePoolRow(const QJsonObject& survey, const QJsonArray& providers, const QJsonArray& routes,
                       const QJsonArray& freeModels) {
  AiModelRow row;
  row.part = QStringLiteral("free");
  row.id = QStringLiteral("free-pool");
  row.name = QStringLiteral("OpenRouter free models");
  row.keyEnv = QStringLiteral("OPENROUTER_API_KEY");
  row.cloud = true;
  for (const QJsonValue& value : SourceArray(survey, "endpoints")) {
    const QJsonObject endpoint = value.toObject();
    if (SourceText(endpoint, "id") != QLatin1String("openrouter")) continue;
    // The default variable name set above survives unless the survey states one as a string.
    if (endpoint.value(QLatin1String("keyEnv")).isString()) row.keyEnv = SourceText(endpoint, "keyEnv");
    row.keyPresent = SourceBool(endpoint, "keyPresent");
  }
  QJsonObject pool;
  bool hasPool = false;
  // There is no break, so the last provider that passes IsFreePool is the one shown.
  for (const QJsonValue& value : providers) {
    if (!IsFreePool(value.toObject())) continue;
    pool = value.toObject();
    hasPool = true;
  }
  const QStringList addFree{QStringLiteral("models"), QStringLiteral("add"), QStringLiteral("openrouter"),
                            QStringLiteral("--free")};
  // The add verb goes into addArgs when a key is present and into addAfterKey when it is not, so a
  // row without a pool has just one of them filled.
  if (!hasPool) {
    row.status = row.keyPresent ? QStringLiteral("Not added") : QStringLiteral("Not added. Needs an OpenRouter key.");
    if (row.keyPresent) {
      row.addArgs = addFree;
    } else {
      row.addAfterKey = addFree;
      row.whyNotAdd = QStringLiteral("Press Set Key and paste an OpenRouter key; Kesk then adds the free models.");
    }
    return row;
  }
  row.added = true;
  row.ref = RefOf(pool);
  if (pool.value(QLatin1String("keyEnv")).isString()) row.keyEnv = SourceText(pool, "keyEnv");
  // The provider's own answer replaces the survey's, also when it lacks the member and so reads as
  // false.
  row.keyPresent = SourceBool(pool, "keyPresent");
  row.status = QStringLiteral("%1, %2").arg(SourceModelCount(pool), row.keyPresent ? QStringLiteral("OpenRouter key set")
                                                                                    : QStringLiteral("no OpenRouter key"));
  row.detail = QStringLiteral("The key is read from $%1.").arg(row.keyEnv);
  // Set although the row is already added, so here a filled addArgs does not mean that the source
  // is missing.
  row.addArgs = addFree;
  // The newest outcome of the pool's models; an unstamped one is never shown.
  const QString poolId = SourceText(pool, "id");
  QString lastAt;
  QString lastWords;
  for (const QJsonValue& value : freeModels) {
    const QJsonObject model = value.toObject();
    if (SourceText(model, "provider") != poolId) continue;
    const QJsonObject last = model.value(QLatin1String("last")).toObject();
    if (last.isEmpty()) continue;
    const QString at = SourceText(last, "at");
    // Stamps are compared as text, which follows time as long as they share one format and zone.
    // Of stamps ending in T09:00, T11:00 and T10:00 the second is kept; on a tie the first one
    // read stays.
    if (at.isEmpty() || (!lastAt.isEmpty() && at <= lastAt)) continue;
    lastAt = at;
    lastWords = QStringLiteral("%1 %2: %3")
                    .arg(SourceText(model, "model"), SourceText(last, "outcome"), SourceText(last, "why"));
  }
  if (!lastAt.isEmpty()) row.detail += QStringLiteral("\nLast: %1").arg(lastWords);
  row.usedFor = UsedFor(row.ref, routes);
  return row;
}

}  // namespace

// One model without the ":free" ending makes the provider an ordinary one. The free row and the
// API section both use this test, so a pool is shown in the first and does not mark the second as
// added.
bool IsFreePool(const QJsonObject& provider) {
  if (!SourceText(provider, "endpoint").contains(QLatin1String("openrouter"))) return false;
  const QJsonArray models = SourceArray(provider, "models");
  // Without this check an empty list would pass the loop below and count as a free pool.
  if (models.isEmpty()) return false;
  for (const QJsonValue& model : models)
    if (!model.toString().endsWith(QLatin1String(":free"))) return false;
  return true;
}

// Provider "a" with models "m1" and "m2" gives "a/m1", so the ref changes when the first model
// does. With no models it is the bare "a", which UsedFor matches on the provider alone.
QString RefOf(const QJsonObject& provider) {
  const QJsonArray models = SourceArray(provider, "models");
  if (models.isEmpty()) return SourceText(provider, "id");
  return QStringLiteral("%1/%2").arg(SourceText(provider, "id"), models.first().toString());
}

QString KeptIn() {
  const QString store = KeyStore::StoreName();
  if (store == QLatin1String("memory")) return QStringLiteral("for this session");
  if (store == QLatin1String("Secret Service")) return QStringLiteral("in the system keyring");
  return QStringLiteral("in %1").arg(store);
}

// Reads all routes before deciding, because thinking outranks volume whatever their order: a
// source pinned for "ask" and for "verifier" is reported as "thinking".
QString UsedFor(const QString& ref, const QJsonArray& routes) {
  bool thinking = false;
  bool volume = false;
  for (const QJsonValue& value : routes) {
    const QJsonObject route = value.toObject();
    const QJsonValue blocked = route.value(QLatin1String("blocked"));
    QString provider;
    QString model;
    if (blocked.isObject() && SourceText(blocked.toObject(), "kind") == QLatin1String("privacy")) {
      // A route that Privacy refuses still counts for the source it names.
      provider = SourceText(blocked.toObject(), "provider");
      model = SourceText(blocked.toObject(), "model");
    } else {
      // Routes without a pin are not counted. A block of any kind other than privacy also comes
      // through here and is judged by the route's own provider and model.
      if (SourceText(route, "pinFrom").isEmpty()) continue;
      provider = SourceText(route, "provider");
      model = SourceText(route, "model");
    }
    // The second comparison serves a ref without a model, which matches that provider's routes for
    // whichever model they name.
    if (ref != QStringLiteral("%1/%2").arg(provider, model) && ref != provider) continue;
    const QString site = SourceText(route, "callsite");
    if (AiSource::kThinkingSites.contains(site)) thinking = true;
    if (AiSource::kVolumeSites.contains(site)) volume = true;
  }
  return thinking ? QStringLiteral("thinking") : volume ? QStringLiteral("volume") : QStringLiteral("off");
}

// Gives one phrase for each plan whose viaTools names the given text, joined by "; ", or a hint to
// declare a plan when none does.
QString PlanUsage(const QString& kind, const QJsonObject& budget) {
  QStringList lines;
  for (const QJsonValue& value : SourceArray(budget, "plans")) {
    const QJsonObject plan = value.toObject();
    bool reached = false;
    for (const QJsonValue& tool : SourceArray(plan, "viaTools")) reached = reached || tool.toString() == kind;
    if (!reached) continue;
    const QString name = plan.value(QLatin1String("name")).isString() ? SourceText(plan, "name") : SourceText(plan, "id");
    const QJsonArray quotas = SourceArray(plan, "quotas");
    if (quotas.isEmpty()) {
      lines << QStringLiteral("%1: no quota stated").arg(name);
      continue;
    }
    // Only the first quota of a plan is shown; later ones are passed over.
    const QJsonObject quota = quotas.first().toObject();
    // All texts go into one arg() call, so a "%1" inside a plan's name is not taken for a
    // placeholder. Used 12.5, amount 100, unit "messages", hours 5 and exhausted give "12.5 of 100
    // messages used in 5 h, used up" after the name.
    lines << QStringLiteral("%1: %2 of %3 %4 used in %5 h%6")
                 .arg(name, SourceExact(quota.value(QLatin1String("used")).toDouble()),
                      SourceExact(quota.value(QLatin1String("amount")).toDouble()), SourceText(quota, "unit"),
                      SourceExact(quota.value(QLatin1String("hours")).toDouble()),
                      SourceBool(quota, "exhausted") ? QStringLiteral(", used up") : QString());
  }
  return lines.isEmpty() ? QStringLiteral("No plan declared. Set one in AI Setup.") : lines.join(QStringLiteral("; "));
}

// The order of appending is the order of the result, which has at least the free pool's row even
// when the survey is empty.
QList<AiModelRow> AiModelRowsFrom(const QJsonObject& survey, const QJsonArray& providers, const QJsonObject& budget,
                                  const QJsonArray& routes, const QJsonArray& freeModels) {
  QList<AiModelRow> rows;
  rows << FreePoolRow(survey, providers, routes, freeModels);

  for (const QJsonValue& value : SourceArray(survey, "tools")) {
    const QJsonObject tool = value.toObject();
    AiModelRow row;
    row.part = QStringLiteral("tool");
    row.cloud = true;
    const QString kind = SourceText(tool, "kind");
    row.id = QStringLiteral("tool-%1").arg(kind);
    row.name = SourceText(tool, "name");
    const QString path = SourceText(tool, "path");
    row.status = path.isEmpty() ? QStringLiteral("Not installed") : QStringLiteral("Installed");
    row.detail = path.isEmpty() ? QStringLiteral("%1 was not found on PATH.").arg(SourceText(tool, "command")) : path;
    QJsonObject provider;
    bool found = false;
    // Tools are matched by kind alone, and the last provider of that kind wins.
    for (const QJsonValue& p : providers) {
      if (SourceText(p.toObject(), "kind") != kind) continue;
      provider = p.toObject();
      found = true;
    }
    // Being configured comes before being installed: a tool with a provider counts as added even
    // when its path is empty and its status says "Not installed".
    if (!found) {
      if (!path.isEmpty()) {
        row.addArgs = QStringList{QStringLiteral("models"), QStringLiteral("add"), kind};
        row.usage = PlanUsage(kind, budget);
      } else {
        row.whyNotAdd = QStringLiteral("Install %1 and sign in first; Kesk runs it on your own sign-in.").arg(row.name);
      }
    } else {
      row.added = true;
      row.ref = RefOf(provider);
      row.usedFor = UsedFor(row.ref, routes);
      row.usage = PlanUsage(SourceText(provider, "id"), budget);
    }
    rows << row;
  }

  // A place yields either one row that says why it has no models or one row for each model, not
  // both.
  for (const QJsonValue& value : SourceArray(survey, "localModels")) {
    const QJsonObject place = value.toObject();
    const QString where = SourceText(place, "where");
    // Only the exact text "this machine" means the local computer; any other value is labelled as
    // a server.
    const QString placeName =
        where == QLatin1String("this machine") ? QStringLiteral("This computer") : QStringLiteral("Attached server");
    const QString endpoint = SourceText(place, "endpoint");
    const bool reachable = SourceBool(place, "reachable");
    const QJsonArray models = SourceArray(place, "models");
    // Models listed for an unreachable place are not shown, since its row then stands for the
    // whole place.
    if (!reachable || models.isEmpty()) {
      AiModelRow row;
      row.part = QStringLiteral("local");
      row.id = QStringLiteral("local-%1").arg(SourceSlug48(where));
      row.name = placeName;
      row.status = reachable ? QStringLiteral("No models downloaded.")
                             : QStringLiteral("Ollama is not running. Install or open it, then press Refresh.");
      row.detail = SourceText(place, "detail");
      row.whyNotAdd = QStringLiteral("Set up a model size in the table above first.");
      rows << row;
      continue;
    }
    for (const QJsonValue& m : models) {
      const QJsonObject model = m.toObject();
      const QString modelId = SourceText(model, "id");
      AiModelRow row;
      row.part = QStringLiteral("local");
      row.id = QStringLiteral("local-%1-%2").arg(SourceSlug48(where), SourceSlug48(modelId));
      row.name = modelId;
      // These are decimal gigabytes, unlike AiTierGb, which divides by 2^30: 8000000000 bytes are
      // 8 here and 7.5 there.
      const QString size = model.value(QLatin1String("sizeBytes")).isDouble()
                               ? Figure(model.value(QLatin1String("sizeBytes")).toDouble() / 1e9, QStringLiteral("GB"), 4)
                               : QStringLiteral("size Unknown");
      row.status = QStringLiteral("%1: %2, %3%4")
                       .arg(placeName, size, SourceText(model, "class"),
                            SourceBool(model, "uncensored") ? QStringLiteral(", uncensored") : QString());
      QJsonObject provider;
      bool found = false;
      for (const QJsonValue& p : providers) {
        const QJsonObject candidate = p.toObject();
        // The endpoint must match as well as the kind, so the same model held in two places is
        // tracked separately for each.
        if (SourceText(candidate, "kind") != QLatin1String("ollama") || SourceText(candidate, "endpoint") != endpoint)
          continue;
        bool holds = false;
        // The isString() test keeps an entry of another type, which would convert to an empty
        // text, from matching an empty model id.
        for (const QJsonValue& held : SourceArray(candidate, "models"))
          holds = holds || (held.isString() && held.toString() == modelId);
        if (!holds) continue;
        provider = candidate;
        found = true;
      }
      if (!found) {
        row.addArgs = QStringList{QStringLiteral("models"), QStringLiteral("add"),   QStringLiteral("ollama"),
                                  QStringLiteral("--endpoint"), endpoint, QStringLiteral("--model"), modelId};
      } else {
        row.added = true;
        // Built from this row's model rather than by RefOf, which would give all rows of one
        // provider the ref of its first model.
        row.ref = QStringLiteral("%1/%2").arg(SourceText(provider, "id"), modelId);
        row.usedFor = UsedFor(row.ref, routes);
      }
      rows << row;
    }
  }

  for (const QJsonValue& value : SourceArray(survey, "endpoints")) {
    const QJsonObject endpoint = value.toObject();
    const QString eid = SourceText(endpoint, "id");
    AiModelRow row;
    row.part = QStringLiteral("api");
    row.cloud = true;
    row.id = QStringLiteral("api-%1").arg(eid);
    row.name = endpoint.value(QLatin1String("name")).isString() ? SourceText(endpoint, "name") : eid;
    row.keyEnv = SourceText(endpoint, "keyEnv");
    row.keyPresent = SourceBool(endpoint, "keyPresent");
    // Presence is tested first; only then does the key store tell a key it holds from one that
    // comes from the environment.
    if (!row.keyPresent)
      row.status = QStringLiteral("No key");
    else if (KeyStore::Has(row.keyEnv))
      row.status = QStringLiteral("Key saved %1").arg(KeptIn());
    else
      row.status = QStringLiteral("Key set in the environment");
    row.detail = QStringLiteral("The key is read from $%1.").arg(row.keyEnv);
    QJsonObject provider;
    bool found = false;
    for (const QJsonValue& p : providers) {
      const QJsonObject candidate = p.toObject();
      // Matched by address, not by id. Leaving out the free pool keeps the paid OpenRouter row
      // from showing as added when just the free models are.
      if (SourceText(candidate, "endpoint") != SourceText(endpoint, "endpoint") || IsFreePool(candidate)) continue;
      provider = candidate;
      found = true;
    }
    if (found) {
      row.added = true;
      row.ref = RefOf(provider);
      row.usedFor = UsedFor(row.ref, routes);
      row.usage = SourceModelCount(provider);
    } else {
      QStringList add;
      // Known kinds and "openrouter" are added by name. Any other endpoint goes in as
      // "openai-compat" and must then pass its id and address explicitly.
      if (AiSource::kKinds.contains(eid))
        add = {QStringLiteral("models"), QStringLiteral("add"), eid, QStringLiteral("--key"), row.keyEnv};
      else if (eid == QLatin1String("openrouter"))
        add = {QStringLiteral("models"), QStringLiteral("add"), QStringLiteral("openrouter"), QStringLiteral("--key"),
               row.keyEnv};
      else
        add = {QStringLiteral("models"),   QStringLiteral("add"), QStringLiteral("openai-compat"),
               QStringLiteral("--id"),     eid,                   QStringLiteral("--endpoint"),
               SourceText(endpoint, "endpoint"), QStringLiteral("--key"), row.keyEnv};
      // The same split as in the free pool's row: run the verb now, or hold it until a key is
      // saved.
      if (row.keyPresent) {
        row.addArgs = add;
      } else {
        row.addAfterKey = add;
        row.whyNotAdd = QStringLiteral("Press Set Key and paste your key; Kesk then adds it.");
      }
    }
    rows << row;
  }
  return rows;
}
