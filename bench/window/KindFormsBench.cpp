// The kinds catalogue taking a large answer of the engine, and a kind form built for
// a kind of many fields and read into its node: what opening a form costs once the
// catalogue is read.
#include "forms/KindForm.h"
#include "forms/KindTable.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <memory>
#include "BenchApp.h"

namespace {

// kinds kinds of fields fields each, cycling through the value families.
QJsonObject Answer(int kinds, int fields) {
  static const char* holds[] = {"number", "triple", "pair", "whole", "boolean", "text"};
  QJsonArray listed;
  for (int k = 0; k < kinds; ++k) {
    QJsonArray row;
    for (int f = 0; f < fields; ++f) {
      QJsonObject field{{"name", QString("field%1Mm").arg(f)},
                        {"holds", holds[f % 6]},
                        {"low", QJsonArray{0, 0, 0}},
                        {"high", QJsonArray{100, 200, 300}},
                        {"units", QJsonArray{"mm"}}};
      if (f % 6 == 5) field.insert("choices", QJsonArray{"one", "two", "three"});
      row.append(field);
    }
    listed.append(QJsonObject{{"kind", QString("kind%1").arg(k)}, {"fields", row}});
  }
  QJsonObject table;
  for (int s = 0; s < 100; ++s) table.insert(QString("M%1").arg(s), QJsonObject{{"clearanceMm", s}, {"tapMm", s}});
  return QJsonObject{{"kinds", listed}, {"holeTable", table}, {"sketchPlanes", QJsonArray{"XY", "XZ", "YZ"}}};
}

void BM_KindTableTake(benchmark::State& state) {
  const QJsonObject answer = Answer(static_cast<int>(state.range(0)), 12);
  KindTable table;
  for (auto _ : state) {
    QString why;
    benchmark::DoNotOptimize(table.Take(answer, why));
  }
}
BENCHMARK(BM_KindTableTake)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_KindFormBuildAndRead(benchmark::State& state) {
  BenchApp();
  QString why;
  KindTable::Shared().Take(Answer(1, static_cast<int>(state.range(0))), why);
  for (auto _ : state) {
    KindForm form("kind0", KindFormPlace(), "feature");
    benchmark::DoNotOptimize(form.Node(why));
  }
}
BENCHMARK(BM_KindFormBuildAndRead)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
