// The engine's accounts of a source it read, of the sources kept for a project and of
// the model a task goes to, whatever the bytes: a refusal leaves the record at its
// defaults with the reader's one sentence; what is not drawn is named once and sorted;
// counts that were not whole stay at their defaults.

#include "FuzzTarget.h"
#include "assistrecords/AskRecord.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

void AskRouteFuzzSorted(const QStringList& notDrawn) {
  KESK_FUZZ_EXPECT(std::is_sorted(notDrawn.begin(), notDrawn.end()));
  KESK_FUZZ_EXPECT(std::adjacent_find(notDrawn.begin(), notDrawn.end()) == notDrawn.end());
}

}  // namespace

KESK_FUZZ_TARGET(ask_route_readers) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const QJsonObject answer = QJsonDocument::fromJson(bytes).object();

  AskRecord::SourceRead source;
  QString why;
  if (AskRecord::ReadSource(answer, source, why)) {
    AskRouteFuzzSorted(source.notDrawn);
    KESK_FUZZ_EXPECT(source.pages >= -1 && why.isEmpty());
  } else {
    KESK_FUZZ_EXPECT(why == QLatin1String("The engine did not identify the source it read."));
    KESK_FUZZ_EXPECT(source.ref.isEmpty() && source.pages == -1 && source.notDrawn.isEmpty());
  }

  AskRecord::KeptList kept;
  why.clear();
  if (AskRecord::ReadKept(answer, kept, why)) {
    AskRouteFuzzSorted(kept.notDrawn);
    for (const AskRecord::Kept& each : kept.kept) {
      KESK_FUZZ_EXPECT(each.pages >= -1);
      KESK_FUZZ_EXPECT(!AskRecord::KeptSays(each).isEmpty());
    }
  } else {
    KESK_FUZZ_EXPECT(why == QLatin1String("The engine did not return the list of kept sources."));
    KESK_FUZZ_EXPECT(kept.kept.isEmpty() && kept.dir.isEmpty());
  }

  AskRecord::Explained explained;
  why.clear();
  if (AskRecord::ReadExplain(answer, explained, why)) {
    AskRouteFuzzSorted(explained.notDrawn);
    KESK_FUZZ_EXPECT(explained.budgetPeriod.isEmpty() || !explained.budgetUsd.isEmpty());
    KESK_FUZZ_EXPECT(explained.ceiling.isEmpty() || explained.ceiling.contains(QLatin1String(" USD  ")));
    for (const QString& rule : explained.rules)
      KESK_FUZZ_EXPECT(rule.size() >= 2 && rule[1] == QLatin1Char(' ') &&
                       (rule[0] == QLatin1Char('>') || rule[0] == QLatin1Char('.') || rule[0] == QLatin1Char(' ')));
    for (const AskRecord::Candidate& candidate : explained.candidates) {
      if (candidate.refused) KESK_FUZZ_EXPECT(candidate.mode == QLatin1String("refused"));
      if (!candidate.hasPrice) KESK_FUZZ_EXPECT(candidate.pricePer1M == 0);
    }
  } else {
    KESK_FUZZ_EXPECT(why == QLatin1String("The engine did not return a model choice."));
    KESK_FUZZ_EXPECT(explained.candidates.isEmpty() && explained.notDrawn.isEmpty() && explained.rules.isEmpty());
  }
}
