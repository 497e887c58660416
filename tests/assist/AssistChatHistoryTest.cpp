/*
 * Writes small projects to a temporary directory and checks how AssistChat reads, lists, searches,
 * opens and edits the conversations in them. Read loads a project and opens its newest
 * conversation, while LoadConversations rereads the files and keeps what the panel has open or has
 * taken back. Conversations are held oldest first; the history page shows them through found, a
 * list of indexes in the reverse order. Row numbers and conversation indexes therefore differ, and
 * the tests depend on that.
 */
#include "AssistChatTestKit.h"

#include "assist/AssistChatInput.h"
#include "assist/AssistChatMessage.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QStackedWidget>

using namespace AssistChatTestKit;

namespace {

// A project with an earlier exchange no file claims and two conversations.
void WriteHistoryProject(const QString& project) {
  // The first exchange, "Loose question", appears in neither conversation below, which is what
  // puts it in the Earlier group. The other three are repeated there with the same wording.
  QByteArray asks;
  asks += AskLine("Loose question", "Loose answer", "h0", "2026-01-01T08:00:00.000Z");
  asks += AskLine("What is the Mass?", "About 2 kg.", "h1", "2026-01-02T09:00:00.000Z");
  asks += AskLine("Which material?", "Steel S235.", "h2", "2026-01-03T09:00:00.000Z");
  asks += AskLine("And the finish?", "Painted.", "h3", "2026-01-03T09:05:00.000Z");
  Write(QDir(project).filePath(QStringLiteral("assist/asks.jsonl")), asks);
  WriteConversation(project, QStringLiteral("c-1"), {{"What is the Mass?", "About 2 kg."}},
                    QStringLiteral("2026-01-02T09:00:00.000Z"));
  WriteConversation(project, QStringLiteral("c-2"), {{"Which material?", "Steel S235."}, {"And the finish?", "Painted."}},
                    QStringLiteral("2026-01-03T09:00:00.000Z"));
}

}  // namespace

class AssistChatHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs init before each test function, so NoEngine applies to every chat built below.
  void init() { NoEngine(); }

  void readingAProjectOpensItsNewestConversation() {
    QTemporaryDir project;
    WriteHistoryProject(project.path());
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    // Index 0 is the Earlier group, 1 is c-1 and 2 is c-2, so the newest conversation is the last
    // one.
    QCOMPARE(chat.conversations.size(), 3);
    QCOMPARE(chat.conversations.at(0).id, QStringLiteral("earlier"));
    QCOMPARE(chat.openConversation, 2);
    QCOMPARE(chat.conversationId, QStringLiteral("c-2"));
    QCOMPARE(chat.shown.size(), 2);
    // An exchange makes two bubbles, question then reply: 0 and 1 for the first, 2 and 3 for the
    // last.
    QCOMPARE(chat.messages.size(), 4);
    QCOMPARE(chat.lastQuestion, QStringLiteral("And the finish?"));
    // Only the last exchange offers Edit and Retry.
    QVERIFY(!chat.messages.at(0)->edit->isVisibleTo(chat.messages.at(0)));
    QVERIFY(chat.messages.at(2)->edit->isVisibleTo(chat.messages.at(2)));
    QVERIFY(chat.messages.at(3)->retry->isVisibleTo(chat.messages.at(3)));
    QVERIFY(!chat.emptyPanel->isVisibleTo(&chat));

    // An empty path closes the project, which must drop both the list and the open bubbles.
    chat.Read(QString());
    QVERIFY(chat.conversations.isEmpty());
    QVERIFY(chat.messages.isEmpty());
    QCOMPARE(chat.historyNote->text(), QStringLiteral("No project is open. Conversations are saved with the project."));
  }

  void theHistoryListsAndSearchesNewestFirst() {
    QTemporaryDir project;
    WriteHistoryProject(project.path());
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    chat.ShowHistory(true);
    QCOMPARE(chat.pages->currentWidget(), chat.historyPage);
    // These are indexes into conversations, not row numbers: row 0 shows conversation 2.
    QCOMPARE(chat.found, (QList<int>{2, 1, 0}));
    QStringList rows = chat.HistoryRows();
    QCOMPARE(rows.size(), 3);
    // A row is the title, a tab, then the time and the question count. The title is the
    // conversation's first question.
    QVERIFY2(rows.at(0).startsWith(QLatin1String("Which material?\t2026-01-03 ")), qPrintable(rows.at(0)));
    QVERIFY2(rows.at(0).endsWith(QLatin1String("    2 questions")), qPrintable(rows.at(0)));
    QCOMPARE(rows.at(2).section(QLatin1Char('\t'), 0, 0), QStringLiteral("Earlier"));

    // Matching ignores case, and "Mass" occurs in c-1 alone.
    chat.historySearch->setText(QStringLiteral("MASS"));
    QCOMPARE(chat.found, QList<int>{1});
    // "Painted." is an answer in c-2, so the search looks beyond titles and questions.
    chat.historySearch->setText(QStringLiteral("painted"));
    QCOMPARE(chat.found, QList<int>{2});
    // A search of blanks counts as no search and brings all three back.
    chat.historySearch->setText(QStringLiteral("   "));
    QCOMPARE(chat.found.size(), 3);
    chat.historySearch->setText(QStringLiteral("llama"));
    QVERIFY(chat.found.isEmpty());
    QCOMPARE(chat.historyNote->text(), QStringLiteral("No conversation matches the search."));
    QVERIFY(chat.historyNote->isVisibleTo(&chat));
  }

  void openingEarlierLeavesNoConversationId() {
    QTemporaryDir project;
    WriteHistoryProject(project.path());
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    chat.ShowHistory(true);
    // OpenConversation takes a row of found. Row 7 does not exist and is refused; row 2 leads to
    // conversation 0, the Earlier group.
    QVERIFY(!chat.OpenConversation(7));
    QVERIFY(chat.OpenConversation(2));
    QCOMPARE(chat.openConversation, 0);
    // The group's own id, "earlier", must not become the conversation id.
    QCOMPARE(chat.conversationId, QString());
    QCOMPARE(chat.shown.size(), 1);
    QCOMPARE(chat.shown.at(0).question, QStringLiteral("Loose question"));
    QCOMPARE(chat.pages->currentWidget(), static_cast<QWidget*>(chat.conversationScroll));
  }

  void editTakesTheLastExchangeBackUntilTheNextRead() {
    QTemporaryDir project;
    WriteHistoryProject(project.path());
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    // The last question moves into the draft and its exchange leaves the view: two exchanges
    // become one, four bubbles become two.
    chat.EditLast();
    QCOMPARE(chat.Draft(), QStringLiteral("And the finish?"));
    QCOMPARE(chat.shown.size(), 1);
    QCOMPARE(chat.messages.size(), 2);
    // A plain reload must not bring the exchange back although the files still hold it; the full
    // Read below does.
    chat.LoadConversations();
    QCOMPARE(ChatRules::ExchangesOf(chat.conversations.at(chat.openConversation), chat.asks).size(), 1);
    chat.Read(project.path());
    QCOMPARE(chat.shown.size(), 2);
  }

  // The Earlier group is made anew by every reread; what was taken back from it stays
  // hidden there until the project is read again.
  void editHidesAnEarlierExchangeThroughRereads() {
    QTemporaryDir project;
    WriteHistoryProject(project.path());
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    chat.ShowHistory(true);
    QVERIFY(chat.OpenConversation(2));
    chat.EditLast();
    QCOMPARE(chat.Draft(), QStringLiteral("Loose question"));
    QVERIFY(chat.shown.isEmpty());
    chat.LoadConversations();
    // An empty search rebuilds the rows from the reloaded conversations. Earlier is the oldest, so
    // its row is the last.
    chat.Search(QString());
    QCOMPARE(chat.conversations.at(0).id, QStringLiteral("earlier"));
    QVERIFY(ChatRules::ExchangesOf(chat.conversations.at(0), chat.asks).isEmpty());
    QVERIFY2(chat.HistoryRows().last().endsWith(QLatin1String("0 questions")), qPrintable(chat.HistoryRows().last()));
    chat.Read(project.path());
    QCOMPARE(ChatRules::ExchangesOf(chat.conversations.at(0), chat.asks).size(), 1);
  }

  void newEmptiesTheConversationAndRetryThenDoesNothing() {
    QTemporaryDir project;
    WriteHistoryProject(project.path());
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    // Gives the New button a said text to clear, so the empty Said below proves something.
    chat.Say(QStringLiteral("old"));
    chat.newButton->click();
    // -1 means that no conversation is open.
    QCOMPARE(chat.openConversation, -1);
    QCOMPARE(chat.conversationId, QString());
    QVERIFY(chat.shown.isEmpty());
    QVERIFY(chat.messages.isEmpty());
    QCOMPARE(chat.Said(), QString());
    QVERIFY(chat.emptyPanel->isVisibleTo(&chat));
    // With no exchange left, Retry must neither fill the draft nor add a bubble.
    chat.Retry();
    QCOMPARE(chat.Draft(), QString());
    QVERIFY(chat.messages.isEmpty());
  }

  void unreadableFilesAreLeftOut() {
    QTemporaryDir project;
    // Three ways to be unreadable: text that is not JSON, valid JSON with version 2, and a broken
    // line among the asks. None may yield a conversation, not even an Earlier group.
    Write(project.filePath(QStringLiteral(".kesk/conversations/bad.json")), "not json");
    Write(project.filePath(QStringLiteral(".kesk/conversations/old.json")), R"({"version":2,"id":"x","turns":[]})");
    Write(project.filePath(QStringLiteral("assist/asks.jsonl")), "garbage\n");
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    QVERIFY(chat.conversations.isEmpty());
    QCOMPARE(chat.historyNote->text(), QStringLiteral("No conversations yet. Ask a question to start one."));
  }

  void twoFilesWithOneIdAreBothReadAndTheLastIsOpen() {
    QTemporaryDir project;
    WriteConversation(project.path(), QStringLiteral("c-5"), {{"First?", "One."}}, QStringLiteral("2026-01-01T00:00:00Z"));
    // The file name differs from the id inside, so c-5 now occurs twice in the project.
    Write(project.filePath(QStringLiteral(".kesk/conversations/z-copy.json")),
          QJsonDocument(QJsonObject{{"version", 1},
                                    {"id", "c-5"},
                                    {"turns", QJsonArray{QJsonObject{{"role", "user"}, {"text", "Second?"},
                                                                     {"at", "2026-01-02T00:00:00Z"}},
                                                         QJsonObject{{"role", "assistant"}, {"text", "Two."}}}}})
              .toJson());
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    QCOMPARE(chat.conversations.size(), 2);
    // The reload finds two conversations with the open id c-5 and must settle on the later one,
    // index 1.
    chat.LoadConversations();
    QCOMPARE(chat.openConversation, 1);
  }

  void aRowWithAnUnreadableTimeStillCountsItsQuestions() {
    QTemporaryDir project;
    // "someday" cannot be parsed as a time. The row then keeps its tab and the spaces before the
    // count, with nothing between them, and a count of one reads "1 question".
    WriteConversation(project.path(), QStringLiteral("c-9"), {{"Q?", "A."}}, QStringLiteral("someday"));
    AssistChat chat(nullptr, false);
    chat.Read(project.path());
    chat.ShowHistory(true);
    QCOMPARE(chat.HistoryRows(), QStringList{QStringLiteral("Q?\t    1 question")});
  }
};

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// after it; without that its meta-object code would be missing.
KESK_TEST(AssistChatHistoryTest)
#include "AssistChatHistoryTest.moc"
