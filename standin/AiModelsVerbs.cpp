// The verbs the AI models page reads and runs: the local model sizes and their set-up,
// the survey of model sources, plans, the free pool, routes, and a one-line question to
// a model. Nothing is downloaded: a "pull" writes the lines a download would and marks
// the size as set up. What they keep lives in the data folder's ai-setup.json, beside
// the AI setup's providers and routes.
//
// KESK_STANDIN_OLLAMA chooses what Ollama is here: empty or "running" for running,
// "stopped" for installed but not running, "absent" for not installed; unset, it is
// what this machine has. KESK_STANDIN_PULL_STEP_MS is
// the pause between two lines of a download (300 ms when unset). KESK_STANDIN_ROUTE_REFUSE,
// when set, is the sentence with which the route list refuses (exit code 1).

#include "AskStream.h"
#include "Verbs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>

#include <QStandardPaths>

#include <arpa/inet.h>
#include <cerrno>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// A question about a line of a file, from the Settings window (SettingsVerbs.cpp).
bool SettingsAskAboutLine(const QStringList& operands);

namespace {

const QString kOllamaEndpoint = "http://127.0.0.1:11434";
constexpr double kGiB = 1073741824.0;

struct StandinTier {
  const char* tier;
  const char* name;
  const char* model;
  double sizeBytes;
  double memoryBytes;
  const char* source;
  bool trained;
  const char* verdict;
  const char* why;
};

const StandinTier kStandinTiers[] = {
    {"small", "Small", "qwen2.5:3b", 1.9e9, 4e9, "registry", false, "fits", "runs on the graphics card"},
    {"medium", "Medium", "qwen2.5:7b", 4.7e9, 8e9, "registry", false, "fits slowly on the processor",
     "runs on the processor with 16 GB of memory"},
    {"large", "Large", "kesk-large", 20e9, 48e9, "not hosted yet", true, "does not fit",
     "needs 48 GB of memory and this computer has 16 GB"},
};

QString ModelsKeptPath() { return QDir(Verbs::DataFolder()).filePath("ai-setup.json"); }

QJsonObject ModelsKept() {
  QFile file(ModelsKeptPath());
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Verbs that change the kept file may run side by side (the AI models page starts its
// route changes together): each holds the file's lock from its read to its write.
std::unique_ptr<QLockFile> ModelsHold() {
  Verbs::MakePrivateFolder();
  auto lock = std::make_unique<QLockFile>(ModelsKeptPath() + ".lock");
  // A verb holds the lock for the moment from its read to its write: one held for
  // seconds was left by a run that was stopped (a window that went took its runs with
  // it), and waiting the default half minute for it would outlast the window's wait.
  lock->setStaleLockTime(5000);
  lock->lock();
  // Qt makes the lock file as any other; in the data folder it is the owner's alone.
  QFile::setPermissions(ModelsKeptPath() + ".lock", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return lock;
}

bool ModelsKeep(const QJsonObject& kept) {
  QSaveFile file(ModelsKeptPath());
  if (!Verbs::OpenPrivate(file) ||
      file.write(QJsonDocument(kept).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
    Verbs::Say(QString("the stand-in engine could not write %1").arg(ModelsKeptPath()));
    return false;
  }
  return true;
}

QStringList ModelsOperands(const QStringList& args, int words) {
  QStringList operands = Verbs::Operands(args, words);
  operands.removeAll("--json");
  return operands;
}

// The downloaded model joins (or leaves) the engine's Ollama provider of this computer.
void RegisterLocal(QJsonObject& kept, const QString& model, bool add) {
  QJsonArray providers;
  bool found = false;
  for (const QJsonValue& value : kept.value("providers").toArray()) {
    QJsonObject provider = value.toObject();
    if (provider.value("id").toString() == "ollama" && provider.value("endpoint").toString() == kOllamaEndpoint) {
      found = true;
      QJsonArray models;
      for (const QJsonValue& held : provider.value("models").toArray())
        if (held.toString() != model) models.append(held);
      if (add) models.append(model);
      provider.insert("models", models);
    }
    providers.append(provider);
  }
  if (!found && add)
    providers.append(QJsonObject{
        {"id", "ollama"}, {"kind", "ollama"}, {"endpoint", kOllamaEndpoint}, {"models", QJsonArray{model}}});
  kept.insert("providers", providers);
}

// Whether something listens at Ollama's address on this machine, asked for at most a
// third of a second.
bool OllamaListens() {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socket < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(11434);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool listens = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (!listens && errno == EINPROGRESS) {
    pollfd waiting{socket, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof error;
    listens = ::poll(&waiting, 1, 300) == 1 && ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
              error == 0;
  }
  ::close(socket);
  return listens;
}

// What Ollama is on this machine: empty when it answers at its address, "stopped" when
// the program is installed but nothing answers, "absent" when it is not installed. A
// test names the state it wants in KESK_STANDIN_OLLAMA ("running", or empty, for one
// that answers); the machine's own is never said to run when it does not.
QString OllamaState() {
  if (qEnvironmentVariableIsSet("KESK_STANDIN_OLLAMA")) {
    const QString named = qEnvironmentVariable("KESK_STANDIN_OLLAMA");
    return named == QLatin1String("running") ? QString() : named;
  }
  static const QString found = OllamaListens()                                        ? QString()
                               : !QStandardPaths::findExecutable("ollama").isEmpty() ? QString("stopped")
                                                                                       : QString("absent");
  return found;
}
bool OllamaAnswering() { return OllamaState().isEmpty(); }
bool OllamaInstalled() { return OllamaState() != "absent"; }

// Where Ollama's program is: the one on PATH, or, for a state a test named, the usual
// place; empty when it is not installed.
QString OllamaPath() {
  if (!OllamaInstalled()) return QString();
  const QString found = QStandardPaths::findExecutable("ollama");
  return found.isEmpty() ? QString("/usr/local/bin/ollama") : found;
}

// One sentence of Ollama's state, the same wherever the engine tells it, so that the
// pages that read one answer or the other say one thing of it.
QString OllamaSaid() {
  return OllamaAnswering()   ? QString("Ollama answers at %1.").arg(kOllamaEndpoint)
         : OllamaInstalled() ? QString("Ollama is installed but does not answer. Start it, then check again.")
                             : QString("Ollama is not installed on this computer.");
}

const StandinTier* TierNamed(const QString& tier) {
  for (const StandinTier& row : kStandinTiers)
    if (tier == row.tier) return &row;
  return nullptr;
}

QStringList Installed() {
  QStringList tiers;
  for (const QJsonValue& tier : ModelsKept().value("local").toObject().value("installed").toArray())
    tiers << tier.toString();
  return tiers;
}

// Test behaviour: KESK_STANDIN_MACHINE "fixed" judges a fixed computer of 16 GB with an
// 8 GB graphics card and 100 GB free, whatever this one is, so that a check can name
// its figures.
bool ModelsFixedMachine() { return qgetenv("KESK_STANDIN_MACHINE") == "fixed"; }

// The computer as the doctor tells it: its memory, and the free disk of the data folder
// the models are kept in. The stand-in looks for no graphics card, so it names none.
QJsonObject MachineFacts() {
  if (ModelsFixedMachine())
    return QJsonObject{{"unified", false},
                       {"memoryBytes", 16 * kGiB},
                       {"gpus", QJsonArray{QJsonObject{{"name", "Stand-in graphics"}, {"memoryBytes", 8 * kGiB}}}},
                       {"freeDiskBytes", 100 * kGiB}};
  return QJsonObject{{"unified", false},
                     {"memoryBytes", Verbs::MachineMemoryBytes()},
                     {"gpus", QJsonArray()},
                     {"freeDiskBytes", static_cast<double>(Verbs::DataFolderFreeBytes())}};
}

struct ModelsFit {
  QString verdict;
  QString why;
};

// Whether a size fits this computer: by its memory alone, on the processor, as no
// graphics card is looked for.
ModelsFit FitOf(const StandinTier& tier) {
  if (ModelsFixedMachine()) return {QString::fromLatin1(tier.verdict), QString::fromLatin1(tier.why)};
  const double memory = Verbs::MachineMemoryBytes();
  const QString has = QString::number(memory / kGiB, 'f', 1);
  if (memory >= tier.memoryBytes)
    return {QStringLiteral("fits slowly on the processor"),
            QStringLiteral("runs on the processor with %1 GB of memory").arg(has)};
  return {QStringLiteral("does not fit"), QStringLiteral("needs %1 GB of memory and this computer has %2 GB")
                                              .arg(QString::number(tier.memoryBytes / 1e9), has)};
}

int ModelsTiers(const QStringList& args) {
  const QStringList installed = Installed();
  const QString chosen = ModelsKept().value("local").toObject().value("chosen").toString();
  QJsonArray rows;
  for (const StandinTier& tier : kStandinTiers) {
    rows.append(QJsonObject{{"tier", tier.tier},
                            {"name", tier.name},
                            {"model", tier.model},
                            {"trained", tier.trained},
                            {"sizeBytes", tier.sizeBytes},
                            {"memoryBytes", tier.memoryBytes},
                            {"source", tier.source},
                            {"status", installed.contains(tier.tier) ? "installed" : "ready"},
                            {"fit", QJsonObject{{"verdict", FitOf(tier).verdict}, {"why", FitOf(tier).why}}},
                            {"installed", installed.contains(tier.tier)},
                            {"scoreSays", ""},
                            {"chosen", chosen == tier.tier}});
  }
  Q_UNUSED(args);
  Verbs::PrintJson(QJsonObject{{"ollamaAnswering", OllamaAnswering()}, {"machine", MachineFacts()}, {"rows", rows}});
  return 0;
}

int ModelsLocal(const QStringList& args) {
  if (!ModelsOperands(args, 2).isEmpty()) {
    Verbs::Say(QString("models local does not know %1").arg(ModelsOperands(args, 2).first()));
    return 2;
  }
  const QStringList installed = Installed();
  QJsonArray rungs;
  QJsonArray models;
  // The second sentence is the one about Ollama, true to its state.
  QJsonArray says{ModelsFixedMachine() ? "The stand-in engine judges this computer by fixed facts."
                                       : "The stand-in engine judges this computer by its memory; it looks for no "
                                         "graphics card.",
                  OllamaSaid()};
  QString best;
  for (const StandinTier& tier : kStandinTiers) {
    const bool present = installed.contains(tier.tier);
    const ModelsFit fit = FitOf(tier);
    const bool fits = fit.verdict.startsWith("fits");
    if (fits && best.isEmpty()) best = QString::fromLatin1(tier.tier);
    rungs.append(QJsonObject{{"tier", tier.tier},
                             // The label a person reads beside the size is the word the AI
                             // models page names it by, so the two pages offer one size.
                             {"letter", tier.name},
                             {"model", tier.model},
                             {"why", fit.why},
                             {"holds", fits},
                             {"present", present},
                             {"fits", fits},
                             {"registered", present},
                             {"diskHolds", true},
                             {"onCard", fit.verdict == "fits"},
                             {"diskBytes", tier.sizeBytes}});
    if (present) models.append(QJsonObject{{"name", tier.model}});
    says.append(QString("%1 (%2): %3.").arg(tier.name, tier.model, fit.why));
  }
  says.append(best.isEmpty() ? QString("No model size fits this computer.")
                             : QString("The %1 size fits this computer best.").arg(best));
  QJsonObject machine = MachineFacts();
  machine.remove("unified");
  machine.insert("platform", "linux");
  machine.insert("arch", "x86_64");
  machine.insert("appleSilicon", false);
  machine.insert("memoryKind", "memory");
  machine.insert("modelsDir", QDir(Verbs::DataFolder()).filePath("models"));
  Verbs::PrintJson(QJsonObject{
      {"machine", machine},
      {"ollama", QJsonObject{{"endpoint", kOllamaEndpoint},
                             {"answering", OllamaAnswering()},
                             // No Ollama of its own runs here to give a version.
                             {"version", ""},
                             {"models", models},
                             {"path", OllamaPath()}}},
      {"rungs", rungs},
      {"present", QJsonArray::fromStringList(installed)},
      {"setUp", QJsonObject{{"tier", "small"}, {"command", "kesk models local pull small"}}},
      {"says", says}});
  return 0;
}

// models local pull TIER [--fresh]: the lines of a download, one JSON object a line.
int ModelsPull(const QStringList& args) {
  const QStringList operands = ModelsOperands(args, 3);
  const StandinTier* tier = TierNamed(operands.value(0));
  const QString tierName = operands.value(0);
  auto refuse = [&tierName](const QString& reason, const QString& say) {
    Verbs::PrintJson(QJsonObject{{"event", "refused"}, {"tier", tierName}, {"reason", reason}, {"say", say}});
    return 1;
  };
  if (!tier) return refuse("unknown", QString("There is no model size called %1.").arg(tierName));
  if (!OllamaInstalled()) return refuse("ollama", "Ollama is not installed on this computer.");
  Verbs::HandleInterrupt(Verbs::OnInterrupt::Trap);
  const int stepMs = qEnvironmentVariableIsSet("KESK_STANDIN_PULL_STEP_MS")
                         ? qEnvironmentVariableIntValue("KESK_STANDIN_PULL_STEP_MS")
                         : 300;
  Verbs::PrintJson(QJsonObject{{"event", "step"}, {"tier", tierName}, {"model", tier->model},
                               {"status", operands.contains("--fresh") ? "starting afresh" : "pulling manifest"}});
  const int steps = 4;
  for (int step = 1; step <= steps; ++step) {
    const double done = tier->sizeBytes * step / steps;
    if (!Verbs::Pause(stepMs)) {
      return refuse("stopped", QString("The download of %1 stopped; Set Up resumes it.").arg(tier->model));
    }
    Verbs::PrintJson(QJsonObject{{"event", "progress"},
                                 {"tier", tierName},
                                 {"model", tier->model},
                                 {"doneBytes", done},
                                 {"totalBytes", tier->sizeBytes},
                                 {"bytesPerSecond", 25e6},
                                 {"secondsLeft", (tier->sizeBytes - done) / 25e6}});
  }
  const std::unique_ptr<QLockFile> held = ModelsHold();
  QJsonObject kept = ModelsKept();
  QJsonObject local = kept.value("local").toObject();
  QJsonArray installed = local.value("installed").toArray();
  if (!installed.contains(tierName)) installed.append(tierName);
  local.insert("installed", installed);
  kept.insert("local", local);
  RegisterLocal(kept, tier->model, true);
  if (!ModelsKeep(kept)) return 1;
  Verbs::PrintJson(QJsonObject{{"event", "done"},
                               {"tier", tierName},
                               {"model", tier->model},
                               {"provider", "ollama"},
                               {"added", true},
                               {"say", QString("%1 is downloaded and set up.").arg(tier->model)}});
  return 0;
}

int ModelsUninstall(const QStringList& args) {
  const QStringList operands = ModelsOperands(args, 2);
  const StandinTier* tier = TierNamed(operands.value(0));
  if (!tier || !operands.contains("--yes")) {
    Verbs::Say("models uninstall takes a model size and --yes");
    return 2;
  }
  const std::unique_ptr<QLockFile> held = ModelsHold();
  QJsonObject kept = ModelsKept();
  QJsonObject local = kept.value("local").toObject();
  QJsonArray installed;
  bool had = false;
  for (const QJsonValue& value : local.value("installed").toArray()) {
    if (value.toString() == operands[0])
      had = true;
    else
      installed.append(value);
  }
  if (!had) {
    Verbs::Say(QString("%1 is not downloaded").arg(tier->model));
    return 1;
  }
  local.insert("installed", installed);
  kept.insert("local", local);
  RegisterLocal(kept, tier->model, false);
  if (!ModelsKeep(kept)) return 1;
  Verbs::Print(QString("removed %1").arg(tier->model));
  return 0;
}

int ModelsUse(const QStringList& args) {
  const QStringList operands = ModelsOperands(args, 2);
  const StandinTier* tier = TierNamed(operands.value(0));
  if (!tier || operands.size() != 1) {
    Verbs::Say("models use takes one model size");
    return 2;
  }
  const std::unique_ptr<QLockFile> held = ModelsHold();
  QJsonObject kept = ModelsKept();
  QJsonObject local = kept.value("local").toObject();
  local.insert("chosen", operands[0]);
  kept.insert("local", local);
  if (!ModelsKeep(kept)) return 1;
  Verbs::Print(QString("Assist uses %1").arg(tier->model));
  return 0;
}

QJsonObject Endpoint(const char* id, const char* name, const char* endpoint, const char* keyEnv) {
  return QJsonObject{{"id", id},
                     {"name", name},
                     {"endpoint", endpoint},
                     {"keyEnv", keyEnv},
                     {"keyPresent", !qEnvironmentVariable(keyEnv).isEmpty()}};
}

int ModelsSurvey(const QStringList&) {
  QJsonArray tools;
  const char* const kTools[][3] = {
      {"claude-code", "Claude Code", "claude"}, {"codex", "Codex", "codex"}, {"gemini-cli", "Gemini CLI", "gemini"}};
  for (const auto& tool : kTools)
    tools.append(QJsonObject{{"kind", tool[0]},
                             {"name", tool[1]},
                             {"path", QStandardPaths::findExecutable(tool[2])},
                             {"command", tool[2]}});
  QJsonArray models;
  for (const QString& tier : Installed()) {
    const StandinTier* row = TierNamed(tier);
    if (row) models.append(QJsonObject{{"id", row->model}, {"sizeBytes", row->sizeBytes}, {"class", "general"}});
  }
  const QJsonArray local{QJsonObject{{"where", "this machine"},
                                     {"endpoint", kOllamaEndpoint},
                                     {"reachable", OllamaAnswering()},
                                     {"detail", OllamaSaid()},
                                     {"models", models}}};
  Verbs::PrintJson(QJsonObject{
      {"endpoints",
       QJsonArray{Endpoint("anthropic", "Anthropic", "https://api.anthropic.com", "ANTHROPIC_API_KEY"),
                  Endpoint("openai", "OpenAI", "https://api.openai.com/v1", "OPENAI_API_KEY"),
                  Endpoint("openrouter", "OpenRouter", "https://openrouter.ai/api/v1", "OPENROUTER_API_KEY")}},
      {"tools", tools},
      {"localModels", local}});
  return 0;
}

int ModelsBudget(const QStringList&) {
  QJsonArray plans;
  const QJsonObject kept = ModelsKept().value("plans").toObject();
  for (auto it = kept.begin(); it != kept.end(); ++it)
    plans.append(QJsonObject{{"id", it.value().toString()}, {"viaTools", QJsonArray{it.key()}}, {"quotas", QJsonArray()}});
  Verbs::PrintJson(QJsonObject{{"plans", plans}});
  return 0;
}

int ModelsFree(const QStringList&) {
  QJsonArray free;
  const QJsonObject kept = ModelsKept();
  const QJsonObject last = kept.value("freeLast").toObject();
  for (const QJsonValue& value : kept.value("providers").toArray()) {
    const QJsonObject provider = value.toObject();
    if (provider.value("id").toString() != "openrouter-free") continue;
    for (const QJsonValue& model : provider.value("models").toArray()) {
      // A model whose last question failed waits before it is tried again; one that
      // answered has the checker's evidence of it.
      const QJsonObject outcome = last.value(model.toString()).toObject();
      const bool failed = !outcome.isEmpty() && outcome.value("outcome").toString() != "ok";
      QJsonObject row{{"provider", "openrouter-free"},
                      {"model", model},
                      {"last", outcome},
                      {"state", failed ? "cooldown" : "ready"},
                      {"roles", QJsonArray{"ask", "cheap"}},
                      {"evidence", outcome.value("outcome").toString() == "ok"
                                       ? QJsonArray{QJsonObject{{"verifiedGood", 1}, {"caught", 0}}}
                                       : QJsonArray()}};
      if (failed) {
        row.insert("retryAt", QDateTime::fromString(outcome.value("at").toString(), Qt::ISODate)
                                  .addSecs(3600)
                                  .toString(Qt::ISODate));
        row.insert("retrySource", "the stand-in's hour of rest");
      }
      free.append(row);
    }
  }
  Verbs::HoldAnswer("free");
  Verbs::PrintJson(free);
  return 0;
}

// What each of the engine's job sites does, and the task class it asks for.
QString ModelsJobWhat(const QString& site) {
  if (site == "verifier") return "checking an answer";
  if (site == "marathon") return "a long run";
  if (site == "nightshift") return "work done overnight";
  if (site == "ask") return "a question on the Assist page";
  return site;
}

QString ModelsJobTask(const QString& site) {
  if (site == "verifier" || site == "marathon") return "smart";
  if (site == "nightshift") return "cheap";
  return "smart";
}

// route: the pinned routes of the engine's job sites.
int RouteList(const QStringList& args) {
  if (qEnvironmentVariableIsSet("KESK_STANDIN_ROUTE_REFUSE")) {
    Verbs::Say(qEnvironmentVariable("KESK_STANDIN_ROUTE_REFUSE"));
    return 1;
  }
  if (!ModelsOperands(args, 1).isEmpty()) {
    Verbs::Say(QString("route does not know %1").arg(ModelsOperands(args, 1).first()));
    return 2;
  }
  QJsonArray routes;
  const QJsonObject kept = ModelsKept().value("routes").toObject();
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    const QString ref = it.value().toString();
    const int slash = ref.indexOf('/');
    const QString provider = slash < 0 ? ref : ref.left(slash);
    routes.append(QJsonObject{{"callsite", it.key()},
                              {"what", ModelsJobWhat(it.key())},
                              {"task", ModelsJobTask(it.key())},
                              {"pinFrom", "person"},
                              {"source", "pin"},
                              {"why", QString("%1 is pinned to %2 with route set.").arg(ref, it.key())},
                              {"provider", provider},
                              {"model", slash < 0 ? QString() : ref.mid(slash + 1)},
                              {"plan", QJsonObject{{"id", ModelsKept().value("plans").toObject().value(provider)
                                                              .toString("metered")}}}});
  }
  Verbs::PrintJson(routes);
  return 0;
}

int RouteUnset(const QStringList& args) {
  const QStringList operands = ModelsOperands(args, 2);
  if (operands.size() != 1) {
    Verbs::Say("route unset takes one job site");
    return 2;
  }
  const std::unique_ptr<QLockFile> held = ModelsHold();
  QJsonObject kept = ModelsKept();
  QJsonObject routes = kept.value("routes").toObject();
  routes.remove(operands[0]);
  kept.insert("routes", routes);
  if (!ModelsKeep(kept)) return 1;
  Verbs::Print(QString("%1 follows the default route").arg(operands[0]));
  return 0;
}

// ask QUESTION --model REF: the stand-in has no model; an added provider answers "ok".
// The results of an assistant's applied steps, kept beside the project's assistant
// history as one line each in .kesk/acted.jsonl.
int AskActed(const QStringList& operands) {
  const QString path = operands.value(operands.indexOf("--acted") + 1);
  const int dirAt = operands.indexOf("--dir");
  const QString dir = dirAt < 0 ? QString() : operands.value(dirAt + 1);
  if (dir.isEmpty() || !QDir(dir).exists()) {
    Verbs::Say(QString("ask --acted needs --dir and an existing project folder, not %1").arg(dir));
    return 2;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Verbs::Say(QString("%1 could not be opened for reading").arg(path));
    return 1;
  }
  const QJsonObject acted = QJsonDocument::fromJson(file.readAll()).object();
  if (!acted.value("question").isString() || !acted.value("results").isArray()) {
    Verbs::Say(QString("%1 holds no question and results").arg(path));
    return 1;
  }
  if (qEnvironmentVariableIsSet("KESK_STANDIN_ACTED_FAIL")) {
    Verbs::Say("the stand-in was told to refuse the acted results");
    return 1;
  }
  QDir(dir).mkpath(".kesk");
  QFile kept(QDir(dir).filePath(".kesk/acted.jsonl"));
  if (!kept.open(QIODevice::Append) || kept.write(QJsonDocument(acted).toJson(QJsonDocument::Compact) + "\n") < 0) {
    Verbs::Say(QString("%1 could not be written").arg(kept.fileName()));
    return 1;
  }
  Verbs::PrintJson(QJsonObject{{"recorded", true}, {"results", acted.value("results").toArray().size()}});
  return 0;
}

int AskModel(const QStringList& args) {
  const QStringList operands = ModelsOperands(args, 1);
  if (SettingsAskAboutLine(operands)) return 0;
  if (operands.contains("--acted")) return AskActed(operands);
  if (operands.contains("--stream")) return AskStream(operands);
  const QString ref = operands.value(operands.indexOf("--model") + 1);
  if (operands.indexOf("--model") < 0 || ref.isEmpty()) {
    Verbs::Say("the stand-in engine answers only a question with --model");
    return 2;
  }
  const std::unique_ptr<QLockFile> held = ModelsHold();
  QJsonObject kept = ModelsKept();
  bool known = false;
  for (const QJsonValue& value : kept.value("providers").toArray()) {
    const QString id = value.toObject().value("id").toString();
    known = known || ref == id || ref.startsWith(id + "/");
  }
  if (!known) {
    Verbs::Say(QString("no model provider answers for %1").arg(ref));
    return 1;
  }
  if (ref.startsWith("openrouter-free/")) {
    QJsonObject last = kept.value("freeLast").toObject();
    last.insert(ref.mid(16), QJsonObject{{"at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                                         {"outcome", "ok"},
                                         {"why", "answered the test"}});
    kept.insert("freeLast", last);
    ModelsKeep(kept);
  }
  if (Verbs::WantsJson(args))
    Verbs::PrintJson(QJsonObject{{"answer", "ok"}, {"model", ref}});
  else
    Verbs::Print("ok");
  return 0;
}

const Verbs::Registration modelsTiers({"models", "tiers"}, ModelsTiers);
const Verbs::Registration modelsLocal({"models", "local"}, ModelsLocal);
const Verbs::Registration modelsPull({"models", "local", "pull"}, ModelsPull);
const Verbs::Registration modelsUninstall({"models", "uninstall"}, ModelsUninstall);
const Verbs::Registration modelsUse({"models", "use"}, ModelsUse);
const Verbs::Registration modelsSurvey({"models", "survey"}, ModelsSurvey);
const Verbs::Registration modelsBudget({"models", "budget"}, ModelsBudget);
const Verbs::Registration modelsFree({"models", "free"}, ModelsFree);
const Verbs::Registration routeList({"route"}, RouteList);
const Verbs::Registration routeUnset({"route", "unset"}, RouteUnset);
const Verbs::Registration askModel({"ask"}, AskModel);

}  // namespace

namespace Verbs {

QJsonArray SetUpLocalModels() {
  QJsonArray models;
  for (const QString& name : Installed()) {
    const StandinTier* tier = TierNamed(name);
    if (tier) models.append(QJsonObject{{"kesk", true}, {"tag", tier->model}, {"bytes", tier->sizeBytes}});
  }
  return models;
}

QJsonArray ForgetLocalModels() {
  const std::unique_ptr<QLockFile> held = ModelsHold();
  QJsonObject kept = ModelsKept();
  QJsonArray gone;
  QJsonObject local = kept.value("local").toObject();
  for (const QJsonValue& value : local.value("installed").toArray()) {
    const StandinTier* tier = TierNamed(value.toString());
    if (!tier) continue;
    gone.append(tier->model);
    RegisterLocal(kept, tier->model, false);
  }
  local.insert("installed", QJsonArray());
  kept.insert("local", local);
  if (!gone.isEmpty() && !ModelsKeep(kept)) return {};
  return gone;
}

}  // namespace Verbs
