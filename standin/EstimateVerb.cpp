// estimate [--steps N]: what one cycle of a job would cost on the model route this
// machine has registered, and the whole job over N cycles (1 when not named). It reads
// the providers kept in the data folder's ai-setup.json and the files of the folder it
// runs in, prices them from a built-in seed list, and calls no model.
//
// A provider whose kind is "ollama" or "local" runs on this machine and costs no money.

#include <QJsonValue>

#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Both rates are per single token, so a count multiplies them directly: 1000 written tokens come
// to 1000 * 15 / 1e6 = 0.015 dollars.
constexpr double kSeedInputPerToken = 3.0 / 1e6;    // US dollars per input token
constexpr double kSeedOutputPerToken = 15.0 / 1e6;  // US dollars per written token
// The cap bounds the low figure's input and is itself the ceiling's input, so the low figure can't
// rise above the ceiling.
constexpr qint64 kClipInputPerCycle = 200000;
constexpr qint64 kMaxOutputPerCall = 4096;
// Retries enter the ceiling alone; the low figure takes each call as answered the first time.
constexpr int kAttemptsPerCall = 2;
constexpr int kCallsPerCycle = 2;

const char kSeedBasis[] = "the stand-in engine's built-in seed list";

// A file that can't be opened, broken JSON and a missing or mistyped "providers" all come back as
// an empty array, which Estimate reads as no route to price.
QJsonArray EstimateProviders() {
  QFile file(QDir(Verbs::DataFolder()).filePath("ai-setup.json"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object().value("providers").toArray();
}

// The match is exact and case-sensitive; a provider with no kind counts as one that costs money.
bool RunsHere(const QJsonObject& provider) {
  const QString kind = provider.value("kind").toString();
  return kind == "ollama" || kind == "local";
}

// "default" stands in when the list is absent or empty. A first entry that isn't a string gives an
// empty name instead.
QString FirstModel(const QJsonObject& provider) {
  const QJsonArray models = provider.value("models").toArray();
  return models.isEmpty() ? QString("default") : models.first().toString();
}

// What the sources of one cycle hold: the regular files of this folder, a token for
// every four bytes, clipped as the route would clip them.
qint64 InputTokensHere() {
  qint64 bytes = 0;
  // Subfolders are not entered, and the filter doesn't ask for hidden files.
  for (const QFileInfo& entry : QDir::current().entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
    bytes += entry.size();
  // The sum is divided, not each file, so at most three bytes are lost to rounding. 40,000 bytes
  // give 10,000 tokens; from 800,000 bytes on the result stays at 200,000.
  return std::min<qint64>(bytes / 4, kClipInputPerCycle);
}

// The amount is kept unrounded; four decimals are applied only in the sentence Estimate builds for
// "say".
QJsonObject Figure(double usd, const QString& is) { return QJsonObject{{"usd", usd}, {"is", is}}; }

int Estimate(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 1);
  int cycles = 1;
  bool stepsNamed = false;
  if (!operands.isEmpty()) {
    // Starting at false sends a lone --steps, another word or extra operands to the same refusal
    // as a count that toInt can't read, such as 2.5 or one too large for an int.
    bool ok = false;
    if (operands.size() == 2 && operands[0] == "--steps") cycles = operands[1].toInt(&ok);
    if (!ok || cycles < 1) {
      Verbs::Say("estimate takes --steps and a whole number of cycles above 0");
      return 2;
    }
    stepsNamed = true;
  }

  const QJsonArray providers = EstimateProviders();
  // Having no provider is an answer, not a failure: the JSON carries "priced" false and the exit
  // code is 0. Returning here also keeps first() below from running on an empty array.
  if (providers.isEmpty()) {
    const QString why = "no model provider is registered on this machine, so there is no route to price";
    Verbs::PrintJson(QJsonObject{{"say", why}, {"priced", false}, {"refusal", why}});
    return 0;
  }

  const QJsonObject first = providers.first().toObject();
  // The first provider alone decides which branch prices the job; later ones matter only as
  // cheaper choices.
  const bool local = RunsHere(first);
  const QString provider = first.value("id").toString();
  const QString model = FirstModel(first);
  const qint64 input = InputTokensHere();
  const QJsonObject basis{{"is", kSeedBasis}};

  QJsonObject answer;
  answer["priced"] = true;
  // This is 1 when no count was given; only the wording under "whole" tells that apart from
  // --steps 1.
  answer["cyclesNamed"] = cycles;
  answer["prices"] = QJsonObject{{"dated", false}};
  answer["route"] = QJsonArray{QJsonObject{{"provider", provider},
                                           {"model", model},
                                           {"callsPerCycle", kCallsPerCycle},
                                           {"costsNoMoney", local},
                                           {"basis", basis}}};
  answer["routedBy"] = QJsonObject{{"why", "it is the first provider registered here"}};
  answer["tokens"] = QJsonObject{{"inputPerCycle", double(input)},
                                 {"maxInputPerCycle", double(kClipInputPerCycle)},
                                 {"maxOutputPerCall", double(kMaxOutputPerCall)},
                                 {"maxAttemptsPerCall", kAttemptsPerCall}};
  answer["cannotKnow"] = QJsonArray{
      QJsonObject{{"code", "nothing-recorded"},
                  {"said", "no ask has been recorded on this machine, so no cycle has been measured"}},
      QJsonObject{{"code", "answer-length"}, {"said", "how long the answers will be until they are written"}}};
  answer["caveat"] = "The stand-in engine priced this from its own seed list; the real engine reads this machine's "
                     "price list.";

  // A local route gets "noMoney" and neither "perCycle" nor "whole", so a reader of the JSON must
  // not count on those keys.
  if (local) {
    answer["say"] = QString("one cycle on %1/%2 costs no money").arg(provider, model);
    answer["noMoney"] = QJsonObject{{"say", "every model on the route runs on this machine, so nothing costs money"},
                                    {"inputTokensPerCycle", double(input)}};
    answer["cheaperLookedAt"] = 0;
  } else {
    // Input only, over both calls: 10,000 tokens * 0.000003 * 2 = 0.06 dollars.
    const double low = input * kSeedInputPerToken * kCallsPerCycle;
    // The folder's size plays no part here. Input gives 0.6 and output 4096 * 0.000015 = 0.06144;
    // their sum over two calls of two attempts is 2.64576, shown as 2.6458.
    const double ceiling = (kClipInputPerCycle * kSeedInputPerToken + kMaxOutputPerCall * kSeedOutputPerToken) *
                           kCallsPerCycle * kAttemptsPerCall;
    answer["say"] = QString("one cycle on %1/%2 costs between $%3 and $%4")
                        .arg(provider, model, QString::number(low, 'f', 4), QString::number(ceiling, 'f', 4));
    answer["perCycle"] = QJsonObject{
        {"low", Figure(low, "the sources as they are now, with nothing written")},
        {"ceiling", Figure(ceiling, "every source at the clip, every call written in full and tried again")},
        {"perThousandWritten", Figure(1000 * kSeedOutputPerToken, "every thousand written tokens")},
        {"say", "nothing has been measured on this machine yet"}};
    answer["whole"] = QJsonObject{
        {"low", Figure(low * cycles, QString("%1 cycle(s) at the low figure").arg(cycles))},
        {"ceiling", Figure(ceiling * cycles, QString("%1 cycle(s) at the ceiling").arg(cycles))},
        {"say", stepsNamed ? QString("over the %1 cycle(s) you named").arg(cycles)
                           : QString("over one cycle, since no cycle count was named")}};
    QJsonObject cheaper;
    for (const QJsonValue& value : providers) {
      const QJsonObject other = value.toObject();
      // The first provider is not local in this branch, so it can't be offered as cheaper than
      // itself. The first local one found ends the search, and since it costs nothing the saving
      // is the whole low figure.
      if (!RunsHere(other)) continue;
      cheaper = QJsonObject{{"provider", other.value("id").toString()},
                            {"model", FirstModel(other)},
                            {"local", true},
                            {"saves", Figure(low, "the whole low figure, since it runs on this machine")},
                            {"quality", QJsonObject{{"verdict", "unknown"},
                                                    {"measurable", false},
                                                    {"said", "the two have not been compared on this machine"}}},
                            {"perCycle", QJsonObject{{"say", "costs no money"}}},
                            {"basis", basis}};
      break;
    }
    // With no local provider the key is left out rather than written as an empty object.
    if (!cheaper.isEmpty()) answer["cheaper"] = cheaper;
    answer["cheaperLookedAt"] = int(providers.size()) - 1;
  }
  Verbs::PrintJson(answer);
  return 0;
}

// Constructing this object during static initialisation hands Estimate over under its word;
// nothing else here refers to the function.
const Verbs::Registration estimate({"estimate"}, Estimate);

}  // namespace
