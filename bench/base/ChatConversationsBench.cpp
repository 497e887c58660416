// The chat's conversations over a long-lived project: 10,000 exchanges in the ask history
// and 500 conversation files of 18 question-and-answer pairs, 1,000 exchanges left to the
// Earlier group. Grouping runs every time the history or a file changes, and the
// exchanges of every conversation are taken for a search; each is measured against one
// pass over the same lines with a hash set, in the same run, so that work growing with
// files times exchanges shows at once.

#include "assistrecords/ChatReaders.h"

#include <benchmark/benchmark.h>

#include <QSet>

namespace {

constexpr int kChatBenchExchanges = 10000;
constexpr int kChatBenchConversations = 500;
constexpr int kChatBenchPairs = 18;

struct ChatBenchProject {
  QList<AskExchange> exchanges;
  QList<ChatRules::Conversation> conversations;
};

// sameQuestion: every exchange asks the same (a "why?" asked again and again), the
// worst case for finding an exchange by its question.
ChatBenchProject ChatBenchMake(bool sameQuestion) {
  ChatBenchProject project;
  for (int i = 0; i < kChatBenchExchanges; ++i) {
    AskExchange exchange;
    exchange.hash = QStringLiteral("%1").arg(i, 16, 16, QLatin1Char('0'));
    exchange.question = sameQuestion ? QStringLiteral("Why is the rib that thick?")
                                     : QStringLiteral("How thick is rib %1 of the bracket?").arg(i);
    exchange.answer = QStringLiteral("Rib %1 is 4 mm thick, for the load of 120 N it carries. Sources: rib.json").arg(i);
    exchange.at = QStringLiteral("2026-12-01T10:%1").arg(i, 5, 10, QLatin1Char('0'));
    project.exchanges << exchange;
  }
  for (int c = 0; c < kChatBenchConversations; ++c) {
    ChatRules::Conversation conversation;
    conversation.id = QStringLiteral("c-%1").arg(c);
    conversation.at = project.exchanges[c * kChatBenchPairs].at;
    for (int p = 0; p < kChatBenchPairs; ++p) {
      const AskExchange& exchange = project.exchanges[c * kChatBenchPairs + p];
      conversation.turns << ChatRules::Turn{QStringLiteral("user"), exchange.question, {}, {}, exchange.at}
                         << ChatRules::Turn{QStringLiteral("assistant"),
                                            exchange.answer.left(exchange.answer.indexOf(QStringLiteral(" Sources"))),
                                            {}, QStringLiteral("standin/small"), exchange.at};
    }
    project.conversations << conversation;
  }
  return project;
}

void ChatGroup(benchmark::State& state) {
  const ChatBenchProject project = ChatBenchMake(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(ChatRules::Group(project.exchanges, project.conversations).size());
  state.SetItemsProcessed(int64_t(state.iterations()) * kChatBenchExchanges);
}
BENCHMARK(ChatGroup)->ArgName("sameQuestion")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void ChatExchangesOfEveryConversation(benchmark::State& state) {
  const ChatBenchProject project = ChatBenchMake(false);
  const QList<ChatRules::Conversation> listed = ChatRules::Group(project.exchanges, project.conversations);
  for (auto _ : state) {
    qsizetype shown = 0;
    for (const ChatRules::Conversation& conversation : listed)
      shown += ChatRules::ExchangesOf(conversation, project.exchanges).size();
    benchmark::DoNotOptimize(shown);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kChatBenchExchanges);
}
BENCHMARK(ChatExchangesOfEveryConversation)->Unit(benchmark::kMillisecond);

// The same with the history indexed once for all of them, as a search over every
// conversation can.
void ChatExchangesOfEveryConversationIndexed(benchmark::State& state) {
  const ChatBenchProject project = ChatBenchMake(false);
  const QList<ChatRules::Conversation> listed = ChatRules::Group(project.exchanges, project.conversations);
  for (auto _ : state) {
    const QHash<QString, qsizetype> byHash = ChatRules::ExchangesByHash(project.exchanges);
    qsizetype shown = 0;
    for (const ChatRules::Conversation& conversation : listed)
      shown += ChatRules::ExchangesOf(conversation, project.exchanges, byHash).size();
    benchmark::DoNotOptimize(shown);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kChatBenchExchanges);
}
BENCHMARK(ChatExchangesOfEveryConversationIndexed)->Unit(benchmark::kMillisecond);

// The floor: one pass over the history into a hash set, one lookup per pair.
void ChatOnePassWithAHashSet(benchmark::State& state) {
  const ChatBenchProject project = ChatBenchMake(false);
  for (auto _ : state) {
    QSet<QString> seen;
    for (const AskExchange& exchange : project.exchanges) seen.insert(exchange.hash);
    qsizetype found = 0;
    for (const ChatRules::Conversation& conversation : project.conversations)
      for (qsizetype t = 0; t + 1 < conversation.turns.size(); t += 2)
        found += seen.contains(conversation.turns[t].at) ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kChatBenchExchanges);
}
BENCHMARK(ChatOnePassWithAHashSet)->Unit(benchmark::kMillisecond);

}  // namespace
