// The goal answers read after a goal moves (check, step, prepared step) and a check
// rebuilt from a log event, all from the same JSON object.

#include "FuzzTarget.h"
#include "records/GoalRecord.h"

#include <QByteArray>
#include <QString>

// ObjectOut makes one object from the bytes, and each reader below gets that same object, so an
// input one reader accepts may well be a refusal for another.
KESK_FUZZ_TARGET(goal_check) {
  const QJsonObject answer = GoalRecord::ObjectOut(
      QString::fromUtf8(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))));
  QString reason;
  GoalCheckRead check;
  if (GoalRecord::ReadCheck(answer, check, reason)) {
    for (const auto& entry : check.results) KESK_FUZZ_EXPECT(check.ResultsFor(entry.first) != nullptr);
    for (const GoalRanking& ranking : check.rankings) KESK_FUZZ_EXPECT(check.RankingFor(ranking.row) != nullptr);
  } else {
    // A refused check must leave results and extra empty, so a caller never meets half an answer.
    KESK_FUZZ_EXPECT(!reason.isEmpty() && check.results.isEmpty() && check.extra.isEmpty());
  }

  // This reader has no refusal to return, so its counts are checked on every input.
  const GoalCheckRead event = GoalRecord::CheckFromEvent(answer);
  int failed = 0;
  int unanswered = 0;
  for (const auto& entry : event.results)
    for (const GoalCheckResult& result : entry.second) {
      // With passes 1, 0, -1 and 0, failed is 2 and unanswered is 1; a 1 adds to neither.
      KESK_FUZZ_EXPECT(result.pass >= -1 && result.pass <= 1);
      failed += result.pass == 0;
      unanswered += result.pass == -1;
    }
  KESK_FUZZ_EXPECT(event.failed == failed && event.unanswered == unanswered);

  // A sentence left from a refused ReadCheck would make an accepted step look refused below.
  reason.clear();
  GoalStepRead step;
  KESK_FUZZ_EXPECT(GoalRecord::ReadStep(answer, step, reason) == reason.isEmpty());

  reason.clear();
  GoalPreparedRead prepared;
  if (GoalRecord::ReadPrepared(answer, prepared, reason))
    KESK_FUZZ_EXPECT(prepared.ranInstead || prepared.argv.isEmpty() || !prepared.row.isEmpty());
  else
    KESK_FUZZ_EXPECT(!reason.isEmpty() && !prepared.ranInstead);
}
