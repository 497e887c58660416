/*
 * Checks how saved conversations are joined to the history of asked questions. Reading a file
 * gives turns, and grouping pairs those turns into questions and answers and ties each pair to a
 * history exchange by its hash. The exchanges of a conversation are then looked up through those
 * hashes, with the turns standing in where the history has nothing, and the search looks through
 * the same exchanges. Hashes taken back hide an exchange without giving up the claim on it.
 * History that no conversation claims is gathered under "earlier".
 */
#include "KeskTest.h"

#include "assist/ChatRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

AskExchange TalkExchange(const QString& hash, const QString& question, const QString& answer,
                         const QString& at = QString()) {
  AskExchange exchange;
  exchange.hash = hash;
  exchange.question = question;
  exchange.answer = answer;
  exchange.at = at;
  return exchange;
}

// A conversation of turns given as role, text pairs.
ChatRules::Conversation TalkOf(const QString& id, const QStringList& roleText, const QString& at = QString()) {
  ChatRules::Conversation conversation;
  conversation.id = id;
  conversation.at = at;
  // Steps by pairs and drops a role left without a text; an empty list gives a conversation
  // without turns.
  for (qsizetype i = 0; i + 1 < roleText.size(); i += 2) {
    ChatRules::Turn turn;
    turn.role = roleText[i];
    turn.text = roleText[i + 1];
    conversation.turns << turn;
  }
  return conversation;
}

QStringList TalkHashes(const QList<AskExchange>& exchanges) {
  QStringList hashes;
  for (const AskExchange& exchange : exchanges) hashes << exchange.hash;
  return hashes;
}

}  // namespace

class ChatRulesConversationsTest : public QObject {
  Q_OBJECT

 private slots:
  void readingAFile() {
    const auto read = [](const char* text) {
      return ChatRules::ReadConversationFile(QJsonDocument::fromJson(QByteArray(text)).object());
    };
    // A refused file comes back with an empty id: here for a version other than 1, then for turns
    // that are not an array. An empty array of turns is accepted.
    QVERIFY(read(R"({"version": 2, "id": "c-1", "turns": []})").id.isEmpty());
    QVERIFY(read(R"({"version": 1, "id": "c-1", "turns": {}})").id.isEmpty());
    const ChatRules::Conversation empty = read(R"({"version": 1, "id": "c-1", "turns": []})");
    QCOMPARE(empty.id, QStringLiteral("c-1"));
    QVERIFY(empty.title.isEmpty());
    // The 3 among the attachments and the 5 among the turns are of the wrong type; each becomes an
    // empty entry instead of being dropped, so the indexes after it would not shift.
    const ChatRules::Conversation full = read(R"({"version": 1, "id": "c-2", "turns": [
        {"role": "assistant", "text": "hello", "at": "t0"},
        {"role": "user", "text": "  how   thick\nis it ", "attachments": ["a.png", 3], "at": "t1"},
        {"role": "assistant", "text": "4 mm", "model": "cloud/large", "at": "t2"}, 5]})");
    QCOMPARE(full.turns.size(), 4);
    // Title and time come from the first user turn, not from the greeting before it, and runs of
    // spaces and line breaks in the title shrink to one space.
    QCOMPARE(full.title, QStringLiteral("how thick is it"));
    QCOMPARE(full.at, QStringLiteral("t1"));
    QCOMPARE(full.turns[1].attachments, QStringList({"a.png", ""}));
    QCOMPARE(full.turns[2].model, QStringLiteral("cloud/large"));
    QVERIFY(full.turns[3].role.isEmpty());
  }

  void turnsArePairedAndTiedToTheHistory() {
    // The entries differ in what can tie them to a turn: h1 has a list of sources after its
    // answer, one q2 has no hash, and h3 asks "Q3" with a capital.
    const QList<AskExchange> history{
        TalkExchange("h0", "unclaimed", "x", "t-first"),
        TalkExchange("h1", "q1", "The wall is 4 mm. Sources: wall.json"),
        TalkExchange("", "q2", "a2"),
        TalkExchange("h2", "q2", "a2"),
        TalkExchange("h3", "Q3", "a3"),
    };
    // Only two pairs come out of these turns. "ignored" is followed by another question and
    // "alone" has no question of its own. The q1 answer matches h1 once its outer spaces and the
    // sources tail are set aside, and q2 passes over the entry without a hash and takes h2.
    const ChatRules::Conversation first = TalkOf(
        "c-1", {"user", "ignored", "user", "q1", "assistant", "  The wall is 4 mm.  ", "assistant", "alone", "user",
                "q2", "assistant", "a2"},
        "2024-05-02T10:00:00");
    // Neither pair finds an exchange: h2 is already claimed by c-1, and "q3" does not match "Q3",
    // so h3 is left to Earlier.
    const ChatRules::Conversation second =
        TalkOf("c-2", {"user", "q2", "assistant", "a2", "user", "q3", "assistant", "a3"}, "2024-05-01T09:00:00");
    const QList<ChatRules::Conversation> listed = ChatRules::Group(history, {first, second});
    QCOMPARE(listed.size(), 3);
    // Earlier stands first, and the rest follow by time, so c-2 from the first of May comes before
    // c-1 from the second.
    QCOMPARE(listed[0].id, QStringLiteral("earlier"));
    QCOMPARE(listed[0].title, QStringLiteral("Earlier"));
    QCOMPARE(listed[0].at, QStringLiteral("t-first"));
    QCOMPARE(listed[0].hashes, QStringList({"h0", "h3"}));
    QCOMPARE(listed[1].id, QStringLiteral("c-2"));
    // The file given first claims the shared exchange; the other keeps its place empty.
    QCOMPARE(listed[1].hashes, QStringList({"", ""}));
    QCOMPARE(listed[2].id, QStringLiteral("c-1"));
    QCOMPARE(listed[2].hashes, QStringList({"h1", "h2"}));

    // The leftover exchange has no hash to be listed by, so no Earlier group is made for it.
    const QList<ChatRules::Conversation> allClaimed =
        ChatRules::Group({TalkExchange("h1", "q1", "a1"), TalkExchange("", "q9", "a9")},
                         {TalkOf("c-1", {"user", "q1", "assistant", "a1"})});
    QCOMPARE(allClaimed.size(), 1);
    QCOMPARE(allClaimed[0].id, QStringLiteral("c-1"));
  }

  // What the person took back stays claimed by its conversation (never falls to Earlier)
  // and stays left out of it; files of the same time keep the order they were read in;
  // an answer turn that says nothing is tied only to an answer that said nothing.
  void groupingKeepsWhatWasTakenBackAndTheOrderRead() {
    const QList<AskExchange> history{TalkExchange("h1", "q1", "a1"), TalkExchange("h2", "q2", "a2"),
                                     TalkExchange("h3", "stopped", "a long answer"),
                                     TalkExchange("h4", "stopped", "")};
    ChatRules::Conversation edited = TalkOf("c-1", {"user", "q1", "assistant", "a1", "user", "q2", "assistant", "a2"}, "t");
    edited.takenBack = QStringList{"h1"};
    const ChatRules::Conversation stopped = TalkOf("c-2", {"user", "stopped", "assistant", "  "}, "t");
    QList<ChatRules::Conversation> read{edited, stopped};
    // Adds 37 conversations of the same time, 39 in all, because a sort that does not keep equal
    // items in order can still look right on a short list.
    for (int i = 3; i < 40; ++i) read << TalkOf(QStringLiteral("c-%1").arg(i), {}, "t");
    const QList<ChatRules::Conversation> listed = ChatRules::Group(history, read);
    QCOMPARE(listed.size(), 40);  // h3 alone is left to Earlier
    QCOMPARE(listed[0].id, QStringLiteral("earlier"));
    QCOMPARE(listed[0].hashes, QStringList({"h3"}));
    QStringList order;
    for (qsizetype i = 1; i < listed.size(); ++i) order << listed[i].id;
    QStringList expected{"c-1", "c-2"};
    for (int i = 3; i < 40; ++i) expected << QStringLiteral("c-%1").arg(i);
    QCOMPARE(order, expected);
    QCOMPARE(listed[1].hashes, QStringList({"h1", "h2"}));
    QCOMPARE(listed[1].takenBack, QStringList({"h1"}));
    // h1 keeps its place in the hashes above but is filtered out here, when the exchanges are
    // fetched.
    QCOMPARE(TalkHashes(ChatRules::ExchangesOf(listed[1], history)), QStringList({"h2"}));
    // The blank answer is tied to h4, whose answer is empty, and not to h3, which asks the same
    // question but did answer.
    QCOMPARE(listed[2].hashes, QStringList({"h4"}));
  }

  void exchangesOfAConversationComeInTurnOrder() {
    const QList<AskExchange> history{TalkExchange("h1", "history q1", "history a1")};
    ChatRules::Conversation talk =
        TalkOf("c-1", {"user", "q1", "assistant", "a1", "user", "q2", "assistant", "a2", "user", "q3", "assistant", "a3"});
    talk.turns[1].model = QStringLiteral("a/b/c");
    talk.turns[3].model = QStringLiteral("local-7b");
    talk.turns[3].at = QStringLiteral("t4");
    talk.turns[2].attachments = QStringList{QStringLiteral("plan.pdf")};
    // One hash for each pair of turns: h1 is in the history, the second pair was never tied, and
    // h3 is missing from the history.
    talk.hashes = QStringList{"h1", "", "h3"};
    QList<AskExchange> exchanges = ChatRules::ExchangesOf(talk, history);
    // An untied pair gets a made-up hash from the conversation's id and its place counted from 1,
    // here "c-1#2". The third pair keeps h3 though its text comes from the turns.
    QCOMPARE(TalkHashes(exchanges), QStringList({"h1", "c-1#2", "h3"}));
    QCOMPARE(exchanges[0].question, QStringLiteral("history q1"));
    QCOMPARE(exchanges[1].question, QStringLiteral("q2"));
    QCOMPARE(exchanges[1].answer, QStringLiteral("a2"));
    // The time is that of the answer turn, the only one of the pair that has one.
    QCOMPARE(exchanges[1].at, QStringLiteral("t4"));
    // A model name without a slash leaves the provider empty.
    QVERIFY(exchanges[1].provider.isEmpty());
    QCOMPARE(exchanges[1].model, QStringLiteral("local-7b"));
    QCOMPARE(exchanges[1].attachments.size(), 1);
    QCOMPARE(exchanges[1].attachments[0].name, QStringLiteral("plan.pdf"));
    // A turn holds only the attachment's name, so the page count stays at -1.
    QCOMPARE(exchanges[1].attachments[0].pages, -1);
    QCOMPARE(exchanges[2].question, QStringLiteral("q3"));

    talk.takenBack = QStringList{"h1"};
    // Leaving out the first pair does not renumber the second, which stays "c-1#2".
    QCOMPARE(TalkHashes(ChatRules::ExchangesOf(talk, history)), QStringList({"c-1#2", "h3"}));
    talk.takenBack.clear();

    // A later exchange of the same hash stands for it, looked up alone or through an
    // index of the history made once for many conversations.
    const QList<AskExchange> twice{TalkExchange("h1", "first q1", "a"), TalkExchange("h3", "q3 kept", "a3"),
                                   TalkExchange("h1", "later q1", "a")};
    for (const QList<AskExchange>& shown :
         {ChatRules::ExchangesOf(talk, twice), ChatRules::ExchangesOf(talk, twice, ChatRules::ExchangesByHash(twice))}) {
      QCOMPARE(TalkHashes(shown), QStringList({"h1", "c-1#2", "h3"}));
      QCOMPARE(shown[0].question, QStringLiteral("later q1"));
      QCOMPARE(shown[2].question, QStringLiteral("q3 kept"));
    }
    // "kept" stands only in the history's h3, not in the turns, so the search goes through the
    // looked-up exchanges. "first" is not found because the later h1 has replaced the earlier one.
    QVERIFY(ChatRules::Matches(talk, twice, ChatRules::ExchangesByHash(twice), QStringLiteral("KEPT")));
    QVERIFY(!ChatRules::Matches(talk, twice, ChatRules::ExchangesByHash(twice), QStringLiteral("first")));

    ChatRules::Conversation provided = TalkOf("c-9", {"user", "q", "assistant", "a"});
    provided.turns[1].model = QStringLiteral("a/b/c");
    // The model name is split at its first slash only: "a/b/c" gives provider "a" and model "b/c".
    const AskExchange made = ChatRules::ExchangesOf(provided, {}).value(0);
    QCOMPARE(made.provider, QStringLiteral("a"));
    QCOMPARE(made.model, QStringLiteral("b/c"));
    // A question without an answer makes no exchange.
    QVERIFY(ChatRules::ExchangesOf(TalkOf("c-8", {"user", "q"}), history).isEmpty());

    // Earlier has no turns, so its exchanges come from the hashes alone; h2 is taken back, and the
    // history entry without a hash is not picked up.
    ChatRules::Conversation earlier;
    earlier.id = QStringLiteral("earlier");
    earlier.hashes = QStringList{"h2", "h1"};
    earlier.takenBack = QStringList{"h2"};
    const QList<AskExchange> two{TalkExchange("h1", "a", "b"), TalkExchange("h2", "c", "d"), TalkExchange("", "e", "f")};
    QCOMPARE(TalkHashes(ChatRules::ExchangesOf(earlier, two)), QStringList({"h1"}));
  }

  void searchIgnoresCase() {
    ChatRules::Conversation talk = TalkOf("c-1", {"user", "q", "assistant", "The answer names a FLANGE"});
    talk.title = QStringLiteral("Wall thickness of the bracket");
    // The query is trimmed before comparing, and this one is found in the title; "flange" below is
    // found in an answer.
    QVERIFY(ChatRules::Matches(talk, {}, QStringLiteral("  WALL ")));
    QVERIFY(ChatRules::Matches(talk, {}, QStringLiteral("flange")));
    QVERIFY(!ChatRules::Matches(talk, {}, QStringLiteral("rib")));
    // A query of nothing but spaces matches, so a blank search field hides no conversation.
    QVERIFY(ChatRules::Matches(talk, {}, QStringLiteral("   ")));
  }

  void newIds() {
    QCOMPARE(ChatRules::NewConversationId(42), QStringLiteral("c-42"));
    // This number is too large for 32 bits, so the id must be made from a 64-bit value.
    QCOMPARE(ChatRules::NewConversationId(1734500000000), QStringLiteral("c-1734500000000"));
  }
};

KESK_TEST(ChatRulesConversationsTest)
#include "ChatRulesConversationsTest.moc"
