// The text tools on a 10 MB record, the largest a source view is expected to show
// often: colouring every line (the highlighter's work when the view shows the file),
// and finding a field near its end, each against QJsonDocument::fromJson of the same
// bytes as the yardstick.
#include "common/CodeTokens.h"
#include "common/FieldSpans.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <benchmark/benchmark.h>

namespace {

const QByteArray& Record() {
  static const QByteArray bytes = [] {
    QByteArray out = "{\n  \"format\": 1,\n  \"parts\": [\n";
    int i = 0;
    while (out.size() < 10 * 1024 * 1024) {
      if (i > 0) out += ",\n";
      out += "    {\n      \"name\": \"part " + QByteArray::number(i) + "\",\n      \"atMm\": [" +
             QByteArray::number(i * 1.25, 'g', 17) + ", -" + QByteArray::number(i % 97) +
             ", 0.5e-3],\n      \"solid\": true,\n      \"note\": null\n    }";
      ++i;
    }
    out += "\n  ],\n  \"count\": " + QByteArray::number(i) + "\n}\n";
    return out;
  }();
  return bytes;
}

const QString& RecordText() {
  static const QString text = QString::fromUtf8(Record());
  return text;
}

void ColourA10MBRecord(benchmark::State& state) {
  const QString& text = RecordText();
  for (auto _ : state) {
    qsizetype runs = 0;
    CodeCarry carry = CodeCarry::None;
    for (const QStringView line : QStringView(text).tokenize(u'\n')) {
      CodeCarry out = CodeCarry::None;
      runs += CodeRunsOf(CodeKind::Json, line, carry, out).size();
      carry = out;
    }
    benchmark::DoNotOptimize(runs);
  }
  state.SetBytesProcessed(state.iterations() * Record().size());
}
BENCHMARK(ColourA10MBRecord)->Unit(benchmark::kMillisecond);

void FieldSpanInA10MBRecord(benchmark::State& state) {
  const QString& text = RecordText();
  for (auto _ : state) {
    const FieldSpan span = FieldSpanInJson(text, QStringLiteral("count"));
    if (!span.found) state.SkipWithError("the field was not found");
    benchmark::DoNotOptimize(span.start);
  }
  state.SetBytesProcessed(state.iterations() * Record().size());
}
BENCHMARK(FieldSpanInA10MBRecord)->Unit(benchmark::kMillisecond);

// The same bytes through Qt's JSON reader, as the yardstick.
void JsonReadOfA10MBRecord(benchmark::State& state) {
  const QByteArray& bytes = Record();
  for (auto _ : state) {
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    benchmark::DoNotOptimize(document.isObject());
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(JsonReadOfA10MBRecord)->Unit(benchmark::kMillisecond);

}  // namespace
