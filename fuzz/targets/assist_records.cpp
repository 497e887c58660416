// The project's budget, a routing-cost record and the models' statistics, whatever the
// bytes: the readers never refuse; a record that holds nothing says so by its known
// flag and keeps every member at its default; every statistics element gives a row.

#include "FuzzTarget.h"
#include "assistrecords/AssistRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

KESK_FUZZ_TARGET(assist_records) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const QJsonDocument document = QJsonDocument::fromJson(bytes);

  const AssistBudget budget = ReadBudget(document.object());
  KESK_FUZZ_EXPECT(budget.known == !document.object().isEmpty());
  KESK_FUZZ_EXPECT(budget.hasCap == (budget.cap > 0));

  const AssistCostRecord cost = ReadCostRecord(document.object(), QStringLiteral("routing-cost-x.json"));
  if (cost.known) {
    KESK_FUZZ_EXPECT(cost.fileName == QLatin1String("routing-cost-x.json"));
    KESK_FUZZ_EXPECT(!cost.measuredAt.contains(QLatin1Char('T')));
  } else {
    KESK_FUZZ_EXPECT(cost.fileName.isEmpty() && cost.measuredAt.isEmpty() && !cost.hasRatio && cost.ratio == 0);
  }

  const QList<AssistStatRow> rows = ReadStatRows(document.array());
  KESK_FUZZ_EXPECT(rows.size() == document.array().size());
  for (const AssistStatRow& row : rows) {
    const QString state = row.State();
    KESK_FUZZ_EXPECT(state == QLatin1String("skipped") || state == QLatin1String("refused") ||
                     state == QLatin1String("-"));
    KESK_FUZZ_EXPECT(row.Reason().startsWith(QLatin1String("reliability ")));
    if (!row.hasEwma) KESK_FUZZ_EXPECT(row.ewmaMs == 0);
  }
}
