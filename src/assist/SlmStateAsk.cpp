// The streamed ask: one question runs as one child of the engine's ask verb with
// "--stream". The child writes one event a line on its standard error, a kind word,
// one blank and a JSON payload; the tokens grow the answer held in the state, and the
// DONE line carries the whole answer object that the end reads.

#include "assist/SlmState.h"

#include "assistrecords/AskRecord.h"
#include "assist/AssistCells.h"

#include "common/EngineWords.h"
#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A question may take long: a model on a slow machine, or a route over several.
constexpr int kAskTimeoutMs = 900000;

// The text streamed before the stop stays in the question, so that the views can show
// it under this sentence.
const char* const kAskStoppedSay = "The question was stopped. The unfinished answer is unverified.";

// The payload of a streamed line as one JSON value: the first element of "[payload]",
// so that a bare string, an object or a number all read, and null when nothing does.
QJsonValue AskPayloadValue(const QString& payload) {
  const QJsonDocument doc = QJsonDocument::fromJson(QStringLiteral("[%1]").arg(payload).toUtf8());
  if (!doc.isArray() || doc.array().isEmpty()) return QJsonValue();
  return doc.array().first();
}

QString AskSummaryLine(const SlmAsk& ask) {
  QStringList parts;
  if (!ask.route.isEmpty()) {
    QStringList hops;
    for (const SlmHop& hop : ask.route)
      hops << QStringLiteral("%1/%2 %3").arg(hop.provider, hop.model, hop.State());
    parts << QStringLiteral("route %1").arg(hops.join(QStringLiteral(", ")));
  }
  if (ask.escalated) parts << QStringLiteral("escalated yes");
  if (!ask.unchecked.isEmpty())
    parts << QStringLiteral("unchecked %1").arg(ask.unchecked);
  else
    parts << QStringLiteral("claims %1  supported %2  caught %3")
                 .arg(QString::number(ask.claims), QString::number(ask.supported), QString::number(ask.caught.size()));
  parts << QStringLiteral("sources %1").arg(ask.sources);
  if (!ask.escalationBlocked.isEmpty()) parts << QStringLiteral("escalationBlocked %1").arg(ask.escalationBlocked);
  if (!ask.costKnown)
    parts << QStringLiteral("cost not known");
  else if (ask.spends)
    parts << QStringLiteral("cost %1%2 USD  calls %3")
                 .arg(ask.usdIsFloor ? QStringLiteral("at least ") : QString(),
                      Figures::Places(ask.usd, 6, Figures::Zeros::Keep), QString::number(ask.calls));
  else
    parts << QStringLiteral("cost no money");
  return parts.join(QStringLiteral("  "));
}

}  // namespace

QStringList SlmLimits::AskFlags() const {
  QStringList flags;
  if (moneyOn) flags << QStringLiteral("--spend") << QString::number(usd, 'f', 4);
  if (timeOn) flags << QStringLiteral("--minutes") << QString::number(minutes);
  return flags;
}

QString SlmAct::Typed() const {
  return SlmState::AsTyped(words);
}

QString SlmState::AsTyped(const QStringList& words) {
  QStringList typed{QStringLiteral("kesk")};
  for (const QString& word : words) {
    if (word.contains(QLatin1Char(' ')) || word.contains(QLatin1Char('"'))) {
      QString quoted = word;
      quoted.replace(QLatin1String("\""), QLatin1String("\\\""));
      typed << QStringLiteral("\"%1\"").arg(quoted);
    } else {
      typed << word;
    }
  }
  return typed.join(QLatin1Char(' '));
}

bool SlmState::CanAsk(QString& why) const {
  if (Engine::Locate().isEmpty()) {
    why = QStringLiteral("Kesk command line not found. Reinstall Kesk.");
    return false;
  }
  if (asking) {
    why = QStringLiteral("Previous question still running.");
    return false;
  }
  if (!providersRead) {
    why = QStringLiteral("Loading providers...");
    return false;
  }
  if (!providersRefusal.isEmpty()) {
    why = providersRefusal;
    return false;
  }
  if (providers.isEmpty()) {
    why = QStringLiteral(
              "No AI model is set up. In %1, install Ollama and press Set Up on a model size, or add an API key, "
              "then ask again.")
              .arg(AssistCells::ModelsPath());
    return false;
  }
  return true;
}

bool SlmState::AskWords(const QString& question, const SlmAskOptions& options, QStringList& words,
                        QString& why) const {
  // The question is the word right after "ask": one that begins with "-" (typed, or
  // written by the model's hand) would be read as an option. It is no file name, so it
  // is never made "./..."; it is refused with the engine link's sentence.
  if (question.startsWith(QLatin1Char('-'))) {
    why = QStringLiteral("%1 was not handed to the engine: it begins with \"-\", so the engine would read it as an option")
              .arg(question);
    return false;
  }
  words = QStringList{QStringLiteral("ask"), question, QStringLiteral("--stream")};
  // File names come from the person and from files: one beginning with "-" must not
  // reach the engine where it could be read as an option.
  const auto named = [&words, &why](const QString& flag, const QString& name) {
    QString operand;
    if (!Engine::Operand(name, operand, why)) return false;
    words << flag << operand;
    return true;
  };
  for (const QString& source : options.sources)
    if (!named(QStringLiteral("--source"), source)) return false;
  for (const QString& path : options.attachments)
    if (!named(QStringLiteral("--attach"), path)) return false;
  if (!options.model.isEmpty()) words << QStringLiteral("--model") << options.model;
  if (options.keepPrivate) words << QStringLiteral("--private");
  // A conversation lives in the project folder, so without one neither continuing nor
  // naming a conversation means anything.
  if (!options.dir.isEmpty()) {
    words << QStringLiteral("--dir") << options.dir;
    if (!options.conversation.isEmpty())
      words << QStringLiteral("--conversation") << options.conversation;
    else if (!options.newConversation)
      words << QStringLiteral("--continue");
  }
  if (!options.part.isEmpty() && !named(QStringLiteral("--part"), options.part)) return false;
  words << limits.AskFlags();
  return true;
}

void SlmState::Ask(const QString& question, const QStringList& sources) {
  SlmAskOptions options;
  options.sources = sources;
  Ask(question, options);
}

void SlmState::Ask(const QString& question, const SlmAskOptions& options) {
  QString why;
  QStringList words;
  if (!CanAsk(why) || !AskWords(question, options, words, why)) {
    const int act = Began({QStringLiteral("ask"), question},
                          QStringLiteral("there is no hand route for asking a model; working by hand is the whole window"),
                          QStringLiteral("you"));
    Finished(act, false, why, QStringLiteral("this window's own state, not a model's"));
    return;
  }
  const int act =
      Began(words, QStringLiteral("there is no hand route for asking a model; every verb it can start has one"),
            QStringLiteral("you"));
  asking = true;
  ask = SlmAsk();
  ask.asked = true;
  ask.running = true;
  ask.question = question;
  ask.dir = options.dir;
  emit AskChanged();
  emit PowerChanged();
  finalAnswer = QJsonObject();
  otherLine.clear();
  askStopAsked = false;
  askRun = Engine::RunStreaming(
      this, words, [this](const QString& line) { AskLine(line); },
      [this, act, question](const EngineReply& reply) { AskEnded(reply, act, question); }, kAskTimeoutMs);
}

void SlmState::StopAsk() {
  if (!asking) return;
  askStopAsked = true;
  askRun.Interrupt();
}

void SlmState::AskLine(const QString& line) {
  const qsizetype blank = line.indexOf(QLatin1Char(' '));
  const QString kind = blank < 0 ? line : line.left(blank);
  const QString payload = blank < 0 ? line : line.mid(blank + 1);
  if (kind == QLatin1String("RESET")) {
    ask.text.clear();
    ask.model = AskPayloadValue(payload).toObject().value(QLatin1String("model")).toString();
    emit AskChanged();
  } else if (kind == QLatin1String("TOKEN")) {
    ask.text += AskPayloadValue(payload).toString();
    emit AskChanged();
  } else if (kind == QLatin1String("DONE")) {
    finalAnswer = AskPayloadValue(payload).toObject();
    emit AskChanged();
  } else if (kind == QLatin1String("THINK")) {
    // The model's reasoning is not shown.
  } else {
    otherLine = line;
  }
}

void SlmState::AskEnded(const EngineReply& reply, int act, const QString& question) {
  asking = false;
  const QString dir = ask.dir;
  if (reply.ran && reply.exitCode == 0 && !finalAnswer.isEmpty()) {
    ask = ReadAsk(finalAnswer);
    ask.question = question;
    ask.dir = dir;
    ask.answerObject = finalAnswer;
    if (act >= 0 && act < acts.size()) {
      SlmAct& entry = acts[act];
      entry.model = ask.model;
      entry.costKnown = ask.costKnown;
      entry.spends = ask.spends;
      entry.usd = ask.usd;
      entry.usdIsFloor = ask.usdIsFloor;
    }
    Finished(act, true, ask.text, AskSummaryLine(ask));
  } else {
    const QString streamed = ask.text;
    ask = SlmAsk();
    ask.asked = true;
    ask.question = question;
    ask.dir = dir;
    const bool endedWell = reply.ran && reply.exitCode == 0;
    QString refusal;
    if (endedWell) {
      ask.unshaped = true;
      refusal = EngineReply::NotShaped(QStringLiteral("kesk ask"), QStringLiteral("the object it documents"));
    } else {
      ask.refused = true;
      refusal = otherLine.isEmpty() ? reply.sentence() : otherLine;
    }
    // The engine link's sentence for a streamed run that ended badly holds every line
    // it streamed; the log of acts says the one the question was refused with instead.
    QString said = reply.sentence();
    QString note =
        endedWell ? QString() : QStringLiteral("the engine refused and this is its own sentence, unchanged");
    if (!endedWell && !otherLine.isEmpty()) said = otherLine;
    if (reply.stopped || askStopAsked) {
      // The person stopped it: the question is refused however the engine ended, and
      // what it streamed so far is kept, unverified.
      ask.refused = true;
      ask.unshaped = false;
      ask.text = streamed;
      refusal = QString::fromLatin1(kAskStoppedSay);
      said = refusal;
      note = QStringLiteral("this window's own state, not a model's");
    }
    ask.refusal = WindowWords(refusal);
    Finished(act, false, said, note.isEmpty() ? ask.refusal : note);
  }
  emit AskChanged();
  emit PowerChanged();
}

SlmAsk SlmState::ReadAsk(const QJsonObject& answer) {
  SlmAsk read;
  read.asked = true;
  read.answered = true;
  read.text = RecordFields::Text(answer, "answer");
  read.model = RecordFields::Text(answer, "model");
  read.route = AskRecord::ReadHops(answer);
  read.escalated = RecordFields::Bool(answer, "escalated");
  read.escalationBlocked = RecordFields::Text(answer, "escalationBlocked");
  read.sources = int(answer.value(QLatin1String("sources")).toArray().size());
  read.unchecked = RecordFields::Text(answer, "unchecked");
  const QJsonValue verifyValue = answer.value(QLatin1String("verify"));
  if (verifyValue.isObject()) {
    const QJsonObject verify = verifyValue.toObject();
    read.claims = RecordFields::Int(verify, "claims");
    read.supported = RecordFields::Int(verify, "supported");
    read.weak = RecordFields::Int(verify, "weak");
    read.unsupported = RecordFields::Int(verify, "unsupported");
    read.caught = RecordFields::Sentences(verify, "caught");
  }
  const QJsonObject cost = answer.value(QLatin1String("cost")).toObject();
  if (!cost.isEmpty()) {
    read.costKnown = true;
    read.spends = RecordFields::Bool(cost, "spends");
    read.usd = RecordFields::Num(cost, "usd");
    read.usdIsFloor = RecordFields::Bool(cost, "usdIsFloor");
    read.calls = RecordFields::Int(cost, "calls");
  }
  return read;
}

void SlmState::ShowRecordedAsk(const QJsonObject& answer) {
  const QString question = ask.question;
  const QString dir = ask.dir;
  ask = ReadAsk(answer);
  ask.question = question;
  ask.dir = dir;
  ask.answerObject = answer;
  emit AskChanged();
}
