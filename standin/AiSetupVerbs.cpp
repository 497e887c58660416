// The verbs the AI setup runs: the plan catalog, the model providers and adding one,
// plans on providers, the thinking model's routes and the autonomy mode. What they keep
// lives in the data folder's ai-setup.json.

#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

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

bool AiSetupKeep(const QJsonObject& kept) {
  QSaveFile file(AiSetupPath());
  if (!QDir().mkpath(Verbs::DataFolder()) || !file.open(QIODevice::WriteOnly) ||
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

int ModelsList(const QStringList& args) {
  if (!Verbs::Operands(args, 1).isEmpty()) {
    Verbs::Say(QString("models does not know %1").arg(Verbs::Operands(args, 1).first()));
    return 2;
  }
  const QJsonArray providers = AiSetupKept().value("providers").toArray();
  if (Verbs::WantsJson(args)) {
    Verbs::PrintJson(providers);
  } else {
    for (const QJsonValue& provider : providers) Verbs::Print(provider.toObject().value("id").toString());
  }
  return 0;
}

int ModelsAdd(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.size() != 1 || operands[0].isEmpty()) {
    Verbs::Say("models add takes one provider kind");
    return 2;
  }
  QJsonObject kept = AiSetupKept();
  QJsonArray providers = kept.value("providers").toArray();
  providers.append(QJsonObject{{"id", operands[0]}, {"kind", operands[0]}, {"models", QJsonArray()}});
  kept.insert("providers", providers);
  if (!AiSetupKeep(kept)) return 1;
  Verbs::Print(QString("added %1").arg(operands[0]));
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
  QJsonObject kept = AiSetupKept();
  QJsonObject plans = kept.value("plans").toObject();
  plans.insert(operands[4], operands[0]);
  kept.insert("plans", plans);
  if (!AiSetupKeep(kept)) return 1;
  Verbs::Print(QString("%1 runs on %2").arg(operands[4], operands[0]));
  return 0;
}

// route set verifier|marathon --model MODEL
int RouteSet(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  if (operands.size() != 3 || (operands[0] != "verifier" && operands[0] != "marathon") || operands[1] != "--model") {
    Verbs::Say("route set takes verifier or marathon, --model and a model");
    return 2;
  }
  QJsonObject kept = AiSetupKept();
  QJsonObject routes = kept.value("routes").toObject();
  routes.insert(operands[0], operands[2]);
  kept.insert("routes", routes);
  if (!AiSetupKeep(kept)) return 1;
  Verbs::Print(QString("%1 thinks with %2").arg(operands[0], operands[2]));
  return 0;
}

int Autonomy(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 1);
  if (operands.size() != 1 || (operands[0] != "solo" && operands[0] != "checkin" && operands[0] != "together")) {
    Verbs::Say("autonomy is solo, checkin or together");
    return 2;
  }
  QJsonObject kept = AiSetupKept();
  kept.insert("autonomy", operands[0]);
  if (!AiSetupKeep(kept)) return 1;
  Verbs::Print(QString("autonomy %1").arg(operands[0]));
  return 0;
}

const Verbs::Registration planCatalog({"route", "plan", "catalog"}, PlanCatalog);
const Verbs::Registration planAdd({"route", "plan", "add"}, PlanAdd);
const Verbs::Registration routeSet({"route", "set"}, RouteSet);
const Verbs::Registration modelsList({"models"}, ModelsList);
const Verbs::Registration modelsAdd({"models", "add"}, ModelsAdd);
const Verbs::Registration autonomy({"autonomy"}, Autonomy);

}  // namespace
