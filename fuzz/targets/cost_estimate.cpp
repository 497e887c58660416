// The engine's answer about what a cycle of a job costs, whatever the bytes: an answer
// with no members is refused with its one sentence; a priced one always has a cheaper
// row, each with a quality word of the known five; the readable text is written for
// every answer read and begins with the engine's summary.

#include "FuzzTarget.h"
#include "assistrecords/CostEstimate.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool CostFuzzQuality(const QString& quality) {
  return quality == QLatin1String("not measured here") || quality == QLatin1String("no measurable difference") ||
         quality == QLatin1String("better here") || quality == QLatin1String("worse here") ||
         quality == QLatin1String("the engine's own words, on this row");
}

// A token count: a whole number, grouped, never a fraction or an exponent.
bool CostFuzzCount(const QString& count) {
  for (const QChar c : count)
    if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('-')) return false;
  return true;
}

}  // namespace

KESK_FUZZ_TARGET(cost_estimate) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const QJsonObject answer = QJsonDocument::fromJson(bytes).object();
  SlmEstimate estimate;
  CostEstimate::Read(answer, estimate);
  if (answer.isEmpty()) {
    KESK_FUZZ_EXPECT(!estimate.priced && estimate.cheaper.isEmpty());
    KESK_FUZZ_EXPECT(estimate.refusal.startsWith(QLatin1String("the engine answered about cost with something")));
    KESK_FUZZ_EXPECT(estimate.readable == estimate.refusal);
    return;
  }
  const QString readable = CostEstimate::Readable(answer);
  KESK_FUZZ_EXPECT(estimate.readable == readable);
  KESK_FUZZ_EXPECT(readable.startsWith(estimate.say + QLatin1Char('\n')));
  if (!estimate.priced) {
    KESK_FUZZ_EXPECT(estimate.cheaper.isEmpty() && estimate.routeLine.isEmpty());
    KESK_FUZZ_EXPECT(!estimate.refusal.isEmpty() || estimate.say.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(!estimate.routeLine.isEmpty() && !estimate.pricesLine.isEmpty());
  KESK_FUZZ_EXPECT(!estimate.cheaper.isEmpty() && estimate.cheaper.size() <= 2);
  for (const SlmCheaper& row : estimate.cheaper) {
    KESK_FUZZ_EXPECT(row.label == QLatin1String("Cheaper option") ||
                     row.label == QLatin1String("cheapest that still costs money"));
    if (row.route == QLatin1String("none")) continue;
    KESK_FUZZ_EXPECT(CostFuzzQuality(row.quality));
    KESK_FUZZ_EXPECT(row.detail.startsWith(row.route + QLatin1String(": ")));
  }
  if (estimate.noMoney) KESK_FUZZ_EXPECT(estimate.cycleLow == QLatin1String("no money"));
  KESK_FUZZ_EXPECT(CostFuzzCount(estimate.inputTokens));
}
