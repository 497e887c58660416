// The verbs the AI setup runs: the plan catalog, the model providers and adding one,
// plans on providers, the thinking model's routes and the autonomy mode. What they keep
// lives in the data folder's ai-setup.json.
//
// KESK_STANDIN_MODELS_HOLD, a file name in the data folder: the models verb reads the
// registry, writes "<name>.held" beside it, then holds its answer until the file of that
// name exists (at most 60 s), so that a test can have an older reading answer after a
// newer one.

#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>

#include <algorithm>
#include <memory>

namespace {

QJsonArray AiSetupCatalog() {
  return QJsonArray{
      QJsonObject{{"id", "claude-pro"}, {"name", "Claude Pro"}, {"clients", QJsonArray{"Claude Code"}}},
      QJsonObject{{"id", "chatgpt-plus"}, {"name", "ChatGPT Plus"}, {"clients", QJsonArray{"Codex"}}},
      QJsonObject{{"id", "metered"}, {"clients", "any"}},
  };
}

QString AiSetupPath() { return QDir(Verbs::DataFolder()).filePath("ai-setup.json"); }

QJsonObject AiSetupKept() {
  QFile file(AiSetupPath());
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Verbs that change the kept file may run side by side (the AI models page starts its
// route changes together): each holds the file's lock from its read to its write.
std::unique_ptr<QLockFile> AiSetupHold() {
  Verbs::MakePrivateFolder();
  auto lock = std::make_unique<QLockFile>(AiSetupPath() + ".lock");
  // A verb holds the lock for the moment from its read to its write: one held for
  // seconds was left by a run that was stopped (a window that went took its runs with
  // it), and waiting the default half minute for it would outlast the window's wait.
  lock->setStaleLockTime(5000);
  lock->lock();
  // Qt makes the lock file as any other; in the data folder it is the owner's alone.
  QFile::setPermissions(AiSetupPath() + ".lock", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return lock;
}

bool AiSetupKeep(const QJsonObject& kept) {
  QSaveFile file(AiSetupPath());
  if (!Verbs::OpenPrivate(file) ||
      file.write(QJsonDocument(kept).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
    Verbs::Say(QString("the stand-in engine could not write %1").arg(AiSetupPath()));
    return false;
  }
  return true;
}

int PlanCatalog(const QStringList& args) {
  if (Verbs::WantsJson(args)) {
    Verbs::PrintJson(AiSetupCatalog());
  } else {
    for (const QJsonValue& plan : AiSetupCatalog()) Verbs::Print(plan.toObject().value("id").toString());
  }
  return 0;
}

// Every operand but the "--json" flags: the AI models page passes one of its own and the
// engine link adds another.
QStringList AiSetupOperands(const QStringList& args, int words) {
  QStringList operands = Verbs::Operands(args, words);
  operands.removeAll("--json");
  return operands;
}

// A provider as the engine lists it: whether its key is present is seen afresh; its
// name, whether it needs a key and its tags are said as the engine says them.
QJsonObject AiSetupListed(QJsonObject provider) {
  const QString keyEnv = provider.value("keyEnv").toString();
  if (!keyEnv.isEmpty()) provider.insert("keyPresent", !qEnvironmentVariable(keyEnv.toUtf8().constData()).isEmpty());
  if (!provider.contains("name")) provider.insert("name", provider.value("id"));
  provider.insert("needsKey", !keyEnv.isEmpty());
  const QString kind = provider.value("kind").toString();
  const bool local = kind == "ollama";
  provider.insert("tags", QJsonArray{local ? "local" : "cloud", kind});
  return provider;
}

// models prices: the price of each model of the kept providers, a local one free.
int ModelsPrices(const QStringList& args) {
  QJsonArray prices;
  for (const QJsonValue& value : AiSetupKept().value("providers").toArray()) {
    const QJsonObject provider = value.toObject();
    const bool local = provider.value("kind").toString() == "ollama";
    for (const QJsonValue& model : provider.value("models").toArray()) {
      prices.append(QJsonObject{{"provider", provider.value("id")},
                                {"model", model},
                                {"inPer1M", local ? 0.0 : 3.0},
                                {"outPer1M", local ? 0.0 : 15.0}});
    }
  }
  if (!AiSetupOperands(args, 2).isEmpty()) {
    Verbs::Say(QString("models prices does not know %1").arg(AiSetupOperands(args, 2).first()));
    return 2;
  }
  Verbs::PrintJson(QJsonObject{{"catalog", QJsonObject{{"present", true}, {"ageHours", 5.25}}}, {"prices", prices}});
  return 0;
}

// models remove ID: the kept provider is forgotten.
int ModelsRemove(const QStringList& args) {
  const QStringList operands = AiSetupOperands(args, 2);
  if (operands.size() != 1) {
    Verbs::Say("models remove takes one provider id");
    return 2;
  }
  const std::unique_ptr<QLockFile> held = AiSetupHold();
  QJsonObject kept = AiSetupKept();
  QJsonArray providers;
  bool found = false;
  for (const QJsonValue& value : kept.value("providers").toArray()) {
    if (value.toObject().value("id").toString() == operands[0]) {
      found = true;
      continue;
    }
    providers.append(value);
  }
  if (!found) {
    Verbs::Say(QString("no provider called %1 is registered").arg(operands[0]));
    return 1;
  }
  kept.insert("providers", providers);
  if (!AiSetupKeep(kept)) return 1;
  Verbs::Print(QString("removed %1").arg(operands[0]));
  return 0;
}

// route plan list: the plans route plan add keeps, each with its provider.
int PlanList(const QStringList&) {
  QJsonArray plans;
  const QJsonObject kept = AiSetupKept().value("plans").toObject();
  for (auto it = kept.begin(); it != kept.end(); ++it)
    plans.append(QJsonObject{{"id", it.value().toString()}, {"provider", it.key()}});
  Verbs::PrintJson(QJsonObject{{"plans", plans}});
  return 0;
}

int ModelsList(const QStringList& args) {
  if (!AiSetupOperands(args, 1).isEmpty()) {
    Verbs::Say(QString("models does not know %1").arg(AiSetupOperands(args, 1).first()));
    return 2;
  }
  QJsonArray providers;
  for (const QJsonValue& provider : AiSetupKept().value("providers").toArray())
    providers.append(AiSetupListed(provider.toObject()));
  const QString hold = qEnvironmentVariable("KESK_STANDIN_MODELS_HOLD");
  if (!hold.isEmpty() && !hold.contains('/')) {
    const QString gate = QDir(Verbs::DataFolder()).filePath(hold);
    QFile held(gate + ".held");
    if (held.open(QIODevice::WriteOnly)) held.close();
    for (int waited = 0; waited < 60000 && !QFile::exists(gate); waited += 10)
      if (!Verbs::Pause(10)) break;
  }
  if (Verbs::WantsJson(args)) {
    Verbs::PrintJson(providers);
  } else {
    for (const QJsonValue& provider : providers) Verbs::Print(provider.toObject().value("id").toString());
  }
  return 0;
}

QString AiSetupOption(const QStringList& operands, const QString& name) {
  const int at = operands.indexOf(name);
  return at >= 0 ? operands.value(at + 1) : QString();
}

// Where each provider kind the add verb knows answers, and the models it lists.
QString AiSetupEndpointOf(const QString& kind) {
  if (kind == "anthropic") return "https://api.anthropic.com";
  if (kind == "openai") return "https://api.openai.com/v1";
  if (kind == "xai") return "https://api.x.ai/v1";
  if (kind == "deepseek") return "https://api.deepseek.com";
  if (kind == "openrouter") return "https://openrouter.ai/api/v1";
  return QString();
}

QJsonArray AiSetupModelsOf(const QString& kind) {
  if (kind == "anthropic") return QJsonArray{"claude-sonnet", "claude-haiku"};
  if (kind == "openai") return QJsonArray{"gpt-large", "gpt-small"};
  if (kind == "openrouter") return QJsonArray{"openrouter/auto"};
  return QJsonArray{kind + "-default"};
}

// models add KIND | models add openrouter --free | models add KIND --key VAR |
// models add openai-compat --id ID --endpoint URL --key VAR |
// models add ollama --endpoint URL --model MODEL |
// models add KIND --id ID --model MODEL --key VAR [--endpoint URL]
int ModelsAdd(const QStringList& args) {
  const QStringList operands = AiSetupOperands(args, 2);
  if (operands.isEmpty() || operands[0].isEmpty() || operands[0].startsWith("-")) {
    Verbs::Say("models add takes one provider kind");
    return 2;
  }
  const QString kind = operands[0];
  const bool free = operands.contains("--free");
  const QString keyEnv = free ? QString("OPENROUTER_API_KEY") : AiSetupOption(operands, "--key");
  // A connection named with its model is saved before the window holds the key; the key
  // is looked for when the providers are listed.
  const bool named = kind != "ollama" && !AiSetupOption(operands, "--id").isEmpty() &&
                     !AiSetupOption(operands, "--model").isEmpty();
  if (!named && !keyEnv.isEmpty() && qEnvironmentVariable(keyEnv.toUtf8().constData()).isEmpty()) {
    Verbs::Say(QString("models add %1 needs a key in $%2").arg(kind, keyEnv));
    return 2;
  }
  QJsonObject provider{{"id", kind}, {"kind", kind}, {"models", QJsonArray()}};
  if (named) {
    provider = QJsonObject{{"id", AiSetupOption(operands, "--id")},
                           {"kind", kind},
                           {"models", QJsonArray{AiSetupOption(operands, "--model")}}};
    const QString endpoint = AiSetupOption(operands, "--endpoint");
    if (!endpoint.isEmpty()) provider.insert("endpoint", endpoint);
  } else if (free) {
    provider = QJsonObject{{"id", "openrouter-free"},
                           {"kind", "openrouter"},
                           {"endpoint", AiSetupEndpointOf("openrouter")},
                           {"models", QJsonArray{"meta-llama/llama-3.3-70b-instruct:free", "deepseek/deepseek-r1:free"}}};
  } else if (kind == "ollama") {
    const QString endpoint = AiSetupOption(operands, "--endpoint");
    const QString model = AiSetupOption(operands, "--model");
    if (endpoint.isEmpty() || model.isEmpty()) {
      Verbs::Say("models add ollama takes --endpoint and --model");
      return 2;
    }
    provider = QJsonObject{{"id", "ollama"}, {"kind", "ollama"}, {"endpoint", endpoint}, {"models", QJsonArray{model}}};
  } else if (kind == "openai-compat") {
    const QString id = AiSetupOption(operands, "--id");
    const QString endpoint = AiSetupOption(operands, "--endpoint");
    if (id.isEmpty() || endpoint.isEmpty()) {
      Verbs::Say("models add openai-compat takes --id and --endpoint");
      return 2;
    }
    provider = QJsonObject{{"id", id}, {"kind", kind}, {"endpoint", endpoint}, {"models", QJsonArray{id + "-default"}}};
  } else if (!keyEnv.isEmpty()) {
    provider = QJsonObject{
        {"id", kind}, {"kind", kind}, {"endpoint", AiSetupEndpointOf(kind)}, {"models", AiSetupModelsOf(kind)}};
  }
  if (!keyEnv.isEmpty()) provider.insert("keyEnv", keyEnv);
  const std::unique_ptr<QLockFile> held = AiSetupHold();
  QJsonObject kept = AiSetupKept();
  QJsonArray providers;
  bool merged = false;
  for (const QJsonValue& value : kept.value("providers").toArray()) {
    const QJsonObject old = value.toObject();
    if (old.value("id") != provider.value("id")) {
      providers.append(old);
      continue;
    }
    // Adding again reads the list again; a local model joins the models of its server.
    if (kind == "ollama") {
      QJsonArray models = old.value("models").toArray();
      const QJsonValue model = provider.value("models").toArray().first();
      if (!models.contains(model)) models.append(model);
      provider.insert("models", models);
    }
    providers.append(provider);
    merged = true;
  }
  if (!merged) providers.append(provider);
  kept.insert("providers", providers);
  if (!AiSetupKeep(kept)) return 1;
  Verbs::Print(QString("added %1").arg(provider.value("id").toString()));
  return 0;
}

// route plan add PLAN --from-catalog PLAN --provider PROVIDER
int PlanAdd(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 3);
  if (operands.size() != 5 || operands[1] != "--from-catalog" || operands[3] != "--provider") {
    Verbs::Say("route plan add takes a plan, --from-catalog and a plan, --provider and a provider");
    return 2;
  }
  bool known = false;
  for (const QJsonValue& plan : AiSetupCatalog()) known = known || plan.toObject().value("id").toString() == operands[2];
  if (!known) {
    Verbs::Say(QString("the plan catalog holds no plan called %1").arg(operands[2]));
    return 2;
  }
  const std::unique_ptr<QLockFile> held = AiSetupHold();
  QJsonObject kept = AiSetupKept();
  QJsonObject plans = kept.value("plans").toObject();
  plans.insert(operands[4], operands[0]);
  kept.insert("plans", plans);
  if (!AiSetupKeep(kept)) return 1;
  Verbs::Print(QString("%1 runs on %2").arg(operands[4], operands[0]));
  return 0;
}

// route set verifier|marathon|nightshift|ask --model MODEL
int RouteSet(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  static const QStringList sites{"verifier", "marathon", "nightshift", "ask"};
  if (operands.size() != 3 || !sites.contains(operands[0]) || operands[1] != "--model") {
    Verbs::Say("route set takes verifier, marathon, nightshift or ask, --model and a model");
    return 2;
  }
  const std::unique_ptr<QLockFile> held = AiSetupHold();
  QJsonObject kept = AiSetupKept();
  QJsonObject routes = kept.value("routes").toObject();
  routes.insert(operands[0], operands[2]);
  kept.insert("routes", routes);
  if (!AiSetupKeep(kept)) return 1;
  Verbs::Print(QString("%1 thinks with %2").arg(operands[0], operands[2]));
  return 0;
}

// autonomy [solo|checkin|together] [--project NAME]: with no mode, reports the kept one
// ("checkin" when none was kept); with --json the answer is {"mode", "says"}.
int Autonomy(const QStringList& args) {
  QStringList operands = Verbs::Operands(args, 1);
  const int project = operands.indexOf("--project");
  if (project >= 0) operands.remove(project, std::min<qsizetype>(2, operands.size() - project));
  if (operands.size() > 1 ||
      (operands.size() == 1 && operands[0] != "solo" && operands[0] != "checkin" && operands[0] != "together")) {
    Verbs::Say("autonomy is solo, checkin or together");
    return 2;
  }
  const std::unique_ptr<QLockFile> held = AiSetupHold();
  QJsonObject kept = AiSetupKept();
  QString mode = kept.value("autonomy").toString("checkin");
  if (operands.size() == 1) {
    mode = operands[0];
    kept.insert("autonomy", mode);
    if (!AiSetupKeep(kept)) return 1;
  }
  if (Verbs::WantsJson(args))
    Verbs::PrintJson(QJsonObject{{"mode", mode}, {"says", QString("The stand-in keeps autonomy %1.").arg(mode)}});
  else
    Verbs::Print(QString("autonomy %1").arg(mode));
  return 0;
}

const Verbs::Registration planCatalog({"route", "plan", "catalog"}, PlanCatalog);
const Verbs::Registration planAdd({"route", "plan", "add"}, PlanAdd);
const Verbs::Registration routeSet({"route", "set"}, RouteSet);
const Verbs::Registration modelsList({"models"}, ModelsList);
const Verbs::Registration modelsAdd({"models", "add"}, ModelsAdd);
const Verbs::Registration modelsPrices({"models", "prices"}, ModelsPrices);
const Verbs::Registration modelsRemove({"models", "remove"}, ModelsRemove);
const Verbs::Registration planList({"route", "plan", "list"}, PlanList);
const Verbs::Registration autonomy({"autonomy"}, Autonomy);

}  // namespace
