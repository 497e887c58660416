// Conversations: the engine keeps each one as a JSON file in the project; the chat ties
// every question and answer of a file to its exchange in the ask history, and gathers
// the history's unclaimed exchanges under "Earlier".

#include "assist/ChatRules.h"
#include "assist/ChatRulesKit.h"

#include "common/RecordFields.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace ChatRules {

const char* const kEarlier = "Earlier";

namespace {

// Reads the turn after i as well, so the caller must make sure that i + 1 is within the list.
bool ConversationPairAt(const Conversation& conversation, qsizetype i) {
  return conversation.turns[i].role == QLatin1String("user") &&
         conversation.turns[i + 1].role == QLatin1String("assistant");
}

}  // namespace

Conversation ReadConversationFile(const QJsonObject& object) {
  Conversation conversation;
  const QJsonValue turns = object.value(QLatin1String("turns"));
  // Another version, or turns that are no array, gives an empty conversation. Its empty id is how
  // a caller can tell it from one that was read.
  if (RecordFields::Int(object, "version") != 1 || !turns.isArray()) return conversation;
  conversation.id = RecordFields::Text(object, "id");
  for (const QJsonValue& item : turns.toArray()) {
    const QJsonObject turnObject = item.toObject();
    Turn turn;
    turn.role = RecordFields::Text(turnObject, "role");
    turn.text = RecordFields::Text(turnObject, "text");
    for (const QJsonValue& name : turnObject.value(QLatin1String("attachments")).toArray())
      turn.attachments << name.toString();
    turn.model = RecordFields::Text(turnObject, "model");
    turn.at = RecordFields::Text(turnObject, "at");
    conversation.turns << turn;
  }
  // The first user turn gives both title and time. A file without one keeps both empty.
  for (const Turn& turn : std::as_const(conversation.turns)) {
    if (turn.role != QLatin1String("user")) continue;
    conversation.title = TitleOf(turn.text);
    conversation.at = turn.at;
    break;
  }
  return conversation;
}

// Walks the user and assistant pairs of each conversation and ties each to the first unclaimed
// exchange with the same question and a matching answer. The list is taken by value, so the
// caller's copy keeps its hashes.
QList<Conversation> Group(const QList<AskExchange>& exchanges, QList<Conversation> conversations) {
  QSet<QString> claimed;
  for (Conversation& conversation : conversations) {
    conversation.hashes.clear();
    qsizetype i = 0;
    while (i + 1 < conversation.turns.size()) {
      if (!ConversationPairAt(conversation, i)) {
        // Moving one turn, not two, finds the next pair after a question left unanswered: in user,
        // user, assistant the pair starts at the second turn.
        ++i;
        continue;
      }
      const Turn& user = conversation.turns[i];
      const QString said = conversation.turns[i + 1].text;
      const QString saidTrimmed = said.trimmed();
      QString tied;
      for (const AskExchange& exchange : exchanges) {
        // A claim holds across all conversations, so the same question and answer recorded twice
        // ties to two different exchanges.
        if (exchange.hash.isEmpty() || claimed.contains(exchange.hash)) continue;
        if (exchange.question != user.text) continue;
        // The stored answer may be longer than the one in the file, as long as it begins with the
        // same text.
        if (exchange.answer != said && !exchange.answer.startsWith(saidTrimmed)) continue;
        tied = exchange.hash;
        break;
      }
      if (!tied.isEmpty()) claimed.insert(tied);
      // An untied pair adds an empty hash too. ExchangesOf finds a hash by the number of its pair,
      // so leaving one out would shift all that follow.
      conversation.hashes << tied;
      i += 2;
    }
  }
  // Sorted only after the claims are made, so claims go by the order given and not by time. The
  // times are compared as text.
  std::sort(conversations.begin(), conversations.end(),
            [](const Conversation& a, const Conversation& b) { return a.at < b.at; });
  Conversation earlier;
  earlier.id = QStringLiteral("earlier");
  earlier.title = QString::fromLatin1(kEarlier);
  for (const AskExchange& exchange : exchanges) {
    if (exchange.hash.isEmpty() || claimed.contains(exchange.hash)) continue;
    if (earlier.hashes.isEmpty()) earlier.at = exchange.at;
    earlier.hashes << exchange.hash;
  }
  if (earlier.hashes.isEmpty()) return conversations;
  // Put in after the sort, so "Earlier" stands first whatever its time.
  conversations.prepend(earlier);
  return conversations;
}

// A conversation without turns, such as "Earlier", is answered by picking its hashes out of the
// history, in the history's order. One with turns is walked pair by pair in the same way as in
// Group, so that the pair count matches the positions in hashes.
QList<AskExchange> ExchangesOf(const Conversation& conversation, const QList<AskExchange>& exchanges) {
  const QSet<QString> leftOut(conversation.takenBack.cbegin(), conversation.takenBack.cend());
  QHash<QString, qsizetype> byHash;
  for (qsizetype i = 0; i < exchanges.size(); ++i) {
    if (!exchanges[i].hash.isEmpty()) byHash.insert(exchanges[i].hash, i);
  }
  QList<AskExchange> result;
  if (conversation.turns.isEmpty()) {
    const QSet<QString> hashes(conversation.hashes.cbegin(), conversation.hashes.cend());
    for (const AskExchange& exchange : exchanges) {
      if (!exchange.hash.isEmpty() && hashes.contains(exchange.hash) && !leftOut.contains(exchange.hash))
        result << exchange;
    }
    return result;
  }
  qsizetype i = 0;
  qsizetype pair = 0;
  while (i + 1 < conversation.turns.size()) {
    if (!ConversationPairAt(conversation, i)) {
      ++i;
      continue;
    }
    ++pair;
    const Turn& user = conversation.turns[i];
    const Turn& assistant = conversation.turns[i + 1];
    i += 2;
    // pair counts from 1, hence the minus one. value() gives an empty string past the end, so a
    // conversation that Group has not filled yet works too.
    const QString listed = conversation.hashes.value(pair - 1);
    const bool fromHashes = !listed.isEmpty();
    // An untied pair gets a key of its own: the third pair of conversation "c-17" is "c-17#3". The
    // same key goes into the exchange made below, so taking it back works as it does for a real
    // hash.
    const QString key = fromHashes ? listed : QStringLiteral("%1#%2").arg(conversation.id).arg(pair);
    if (leftOut.contains(key)) continue;
    const auto found = byHash.constFind(key);
    if (fromHashes && found != byHash.constEnd()) {
      result << exchanges[found.value()];
      continue;
    }
    // Reached for an untied pair and for a hash the history no longer holds. The exchange is
    // rebuilt from the two turns, and its attachments have only their names.
    AskExchange made;
    made.question = user.text;
    made.answer = assistant.text;
    made.at = assistant.at;
    made.hash = key;
    Kit::SplitModel(assistant.model, made.provider, made.model);
    for (const QString& name : user.attachments) {
      AskAttachment attachment;
      attachment.name = name;
      made.attachments << attachment;
    }
    result << made;
  }
  return result;
}

// A blank query matches everything. The title is tried first, which spares gathering the
// exchanges. An exchange that was taken back is not searched.
bool Matches(const Conversation& conversation, const QList<AskExchange>& exchanges, const QString& query) {
  const QString wanted = query.trimmed();
  if (wanted.isEmpty()) return true;
  if (conversation.title.contains(wanted, Qt::CaseInsensitive)) return true;
  const QList<AskExchange> own = ExchangesOf(conversation, exchanges);
  return std::any_of(own.cbegin(), own.cend(), [&wanted](const AskExchange& exchange) {
    return exchange.question.contains(wanted, Qt::CaseInsensitive) ||
           exchange.answer.contains(wanted, Qt::CaseInsensitive);
  });
}

// The id is as distinct as the time given: 1700 makes "c-1700", and the same millisecond makes the
// same id again.
QString NewConversationId(qint64 ms) {
  return QStringLiteral("c-%1").arg(ms);
}

}  // namespace ChatRules
