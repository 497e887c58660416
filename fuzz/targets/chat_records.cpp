// The chat's readers of the engine's JSON, whatever the bytes: a conversation file is
// read only in its one version, grouped against a history asked the same, with one hash
// place per question-and-answer pair and every exchange claimed once; the design status
// counts what it read; the local sizes all have a tier; the build steps of a part spec
// load the base first and put the fillet steps last, and a fillet request is made or
// refused with its sentence, never both.

#include "FuzzTarget.h"
#include "assistrecords/ChatReaders.h"

#include <QJsonDocument>
#include <QSet>

namespace {

// The number of question-and-answer pairs of a conversation's turns.
qsizetype ChatFuzzPairs(const ChatRules::Conversation& conversation) {
  qsizetype pairs = 0;
  for (qsizetype i = 0; i + 1 < conversation.turns.size();) {
    if (conversation.turns[i].role == QLatin1String("user") &&
        conversation.turns[i + 1].role == QLatin1String("assistant")) {
      ++pairs;
      i += 2;
    } else {
      ++i;
    }
  }
  return pairs;
}

void ChatFuzzConversations(const QJsonObject& object) {
  const ChatRules::Conversation read = ChatRules::ReadConversationFile(object);
  const QJsonValue turns = object.value(QLatin1String("turns"));
  const bool readable = object.value(QLatin1String("version")).toDouble() == 1 && turns.isArray();
  if (!readable) {
    KESK_FUZZ_EXPECT(read.id.isEmpty() && read.turns.isEmpty() && read.title.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(read.turns.size() == turns.toArray().size());
  KESK_FUZZ_EXPECT(read.title.size() <= 60);

  // A history asked what the file asked, every other exchange answered the same, and a
  // second file of the same turns that finds them claimed.
  QList<AskExchange> history;
  for (qsizetype i = 0; i + 1 < read.turns.size(); ++i) {
    AskExchange exchange;
    exchange.hash = QStringLiteral("h%1").arg(i);
    exchange.question = read.turns[i].text;
    exchange.answer = i % 2 ? read.turns[i + 1].text : read.turns[i + 1].text.trimmed() + QStringLiteral(" more");
    exchange.at = read.turns[i].at;
    history << exchange;
  }
  ChatRules::Conversation again = read;
  again.id = QStringLiteral("again");
  const QList<ChatRules::Conversation> listed = ChatRules::Group(history, {read, again});
  KESK_FUZZ_EXPECT(listed.size() == 2 || listed.size() == 3);
  QSet<QString> claimed;
  qsizetype earlier = 0;
  for (qsizetype c = 0; c < listed.size(); ++c) {
    const ChatRules::Conversation& conversation = listed[c];
    if (conversation.id == QLatin1String("earlier") && conversation.turns.isEmpty()) {
      KESK_FUZZ_EXPECT(c == 0 && !conversation.hashes.isEmpty());
      ++earlier;
    } else {
      KESK_FUZZ_EXPECT(conversation.hashes.size() == ChatFuzzPairs(conversation));
      KESK_FUZZ_EXPECT(ChatRules::ExchangesOf(conversation, history).size() == conversation.hashes.size());
      if (c > earlier) KESK_FUZZ_EXPECT(!(conversation.at < listed[c - 1].at));
    }
    for (const QString& hash : conversation.hashes) {
      if (hash.isEmpty()) continue;
      KESK_FUZZ_EXPECT(!claimed.contains(hash));
      claimed.insert(hash);
    }
    KESK_FUZZ_EXPECT(ChatRules::Matches(conversation, history, QString()));
  }
  KESK_FUZZ_EXPECT(claimed.size() == history.size());
}

void ChatFuzzDesign(const QJsonObject& object) {
  const ChatRules::DesignStatus status = ChatRules::ReadDesign(object);
  const QJsonValue strip = object.value(QLatin1String("strip"));
  KESK_FUZZ_EXPECT(status.present == strip.isArray());
  if (!status.present) {
    KESK_FUZZ_EXPECT(status.runs.isEmpty() && status.traced == 0 && status.awaitingPhase == -1);
    return;
  }
  KESK_FUZZ_EXPECT(status.phases.size() == strip.toArray().size());
  KESK_FUZZ_EXPECT(status.runs.size() == object.value(QLatin1String("runs")).toArray().size());
  KESK_FUZZ_EXPECT(status.traced ==
                   object.value(QLatin1String("trace")).toObject().value(QLatin1String("rows")).toArray().size());
  KESK_FUZZ_EXPECT(status.proven >= 0 && status.proven <= status.traced);
  const QString part = status.Part();
  const QString study = status.StudyFile();
  bool partFound = part.isEmpty();
  bool studyFound = study.isEmpty();
  for (const ChatRules::DesignRunRow& run : status.runs) {
    if (run.code != 0) continue;
    partFound = partFound || run.id == QLatin1String("geometry-") + part || run.id == QLatin1String("build-") + part;
    studyFound = studyFound || QString(run.id.mid(7) + QStringLiteral(".stress.json")) == study;
  }
  KESK_FUZZ_EXPECT(partFound && studyFound);
}

void ChatFuzzBuild(const QJsonObject& object) {
  const QList<ChatRules::BuildStep> steps = ChatRules::BuildSteps(object);
  if (object.value(QLatin1String("solid")).toObject().isEmpty()) {
    KESK_FUZZ_EXPECT(steps.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(!steps.isEmpty() && !steps.first().fillet);
  KESK_FUZZ_EXPECT(steps.first().op.value(QLatin1String("op")).toString() == QLatin1String("part.load"));
  // The part's edges as the part session lists them, when the object lists any.
  QList<ChatRules::EdgeRow> edges;
  for (const QJsonValue& value : object.value(QLatin1String("listed")).toArray()) {
    const QJsonObject listed = value.toObject();
    ChatRules::EdgeRow edge;
    edge.token = listed.value(QLatin1String("token")).toString();
    edge.geometry = listed.value(QLatin1String("geometry")).toString();
    const QJsonArray centre = listed.value(QLatin1String("centreMm")).toArray();
    edge.centreMm = {centre.at(0).toDouble(), centre.at(1).toDouble(), centre.at(2).toDouble()};
    edge.sizeMm = listed.value(QLatin1String("sizeMm")).toDouble();
    edges << edge;
  }
  bool filleting = false;
  for (const ChatRules::BuildStep& step : steps) {
    if (!step.fillet) {
      KESK_FUZZ_EXPECT(!filleting && !step.op.isEmpty());
      continue;
    }
    filleting = true;
    KESK_FUZZ_EXPECT(step.op.isEmpty());
    QString reason;
    const QJsonObject op = ChatRules::FilletOp(step, edges, reason);
    KESK_FUZZ_EXPECT(op.isEmpty() != reason.isEmpty());
  }
}

void ChatFuzzTiers(const QJsonObject& object) {
  const QList<ChatRules::TierRow> tiers = ChatRules::ReadTiers(object);
  KESK_FUZZ_EXPECT(tiers.size() <= object.value(QLatin1String("rows")).toArray().size());
  for (const ChatRules::TierRow& tier : tiers) KESK_FUZZ_EXPECT(!tier.tier.isEmpty());
}

}  // namespace

KESK_FUZZ_TARGET(chat_records) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const QJsonObject object = QJsonDocument::fromJson(bytes).object();
  ChatFuzzConversations(object);
  ChatFuzzDesign(object);
  ChatFuzzBuild(object);
  ChatFuzzTiers(object);
}
