// What one toggle of a ground row costs: the column throws its controls away and
// makes them again, a check box, a detail, a menu of three and a reasoned row for each
// of 500 kept sources and 50 attachments. Making 550 bare check-box rows is the floor
// it is measured against; the column should stay under three times that.

#include "assist/GroundColumn.h"

#include <benchmark/benchmark.h>
#include "BenchApp.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

void GroundBenchFill(GroundColumn& column) {
  column.dir = QStringLiteral("/bench/project");
  column.keptState = SheetRows::ReadState::Read;
  column.kept.dir = QStringLiteral("/bench/project/assist/sources");
  for (int i = 0; i < 500; ++i) {
    AskRecord::Kept kept;
    kept.sha256 = QString::number(i).rightJustified(64, u'0');
    kept.kept = kept.sha256 + QStringLiteral(".pdf");
    kept.origin = QStringLiteral("https://example.test/%1.pdf").arg(i);
    kept.name = QStringLiteral("Datasheet %1.pdf").arg(i);
    kept.reader = QStringLiteral("pdftext");
    kept.pages = 12;
    column.kept.kept << kept;
  }
  for (int i = 0; i < 50; ++i) {
    GroundColumn::Pending pending;
    pending.path = QStringLiteral("/bench/attach/shot %1.png").arg(i);
    pending.state = SheetRows::ReadState::Read;
    pending.read.kind = QStringLiteral("picture");
    pending.read.format = QStringLiteral("png");
    pending.read.width = 64;
    pending.read.height = 48;
    column.pending << pending;
  }
}

void GroundColumnToggle(benchmark::State& state) {
  BenchApp();
  QLabel info;
  GroundColumn column(&info, nullptr);
  GroundBenchFill(column);
  column.Rebuild();
  bool chosen = false;
  for (auto _ : state) {
    column.SetOn(QStringLiteral("datasheet-0-pdf"), chosen);
    chosen = !chosen;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    benchmark::DoNotOptimize(column.lines.size());
  }
}
BENCHMARK(GroundColumnToggle)->Unit(benchmark::kMillisecond);

void GroundColumnRebuild(benchmark::State& state) {
  BenchApp();
  QLabel info;
  GroundColumn column(&info, nullptr);
  GroundBenchFill(column);
  for (auto _ : state) {
    column.Rebuild();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    benchmark::DoNotOptimize(column.items.size());
  }
}
BENCHMARK(GroundColumnRebuild)->Unit(benchmark::kMillisecond);

void GroundBareCheckRows(benchmark::State& state) {
  BenchApp();
  for (auto _ : state) {
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    for (int i = 0; i < 550; ++i) {
      auto* row = new QWidget(&column);
      auto* rowLayout = new QHBoxLayout(row);
      rowLayout->addWidget(new QCheckBox(QStringLiteral("Datasheet %1.pdf").arg(i), row));
      layout->addWidget(row);
    }
    benchmark::DoNotOptimize(layout->count());
  }
}
BENCHMARK(GroundBareCheckRows)->Unit(benchmark::kMillisecond);

}  // namespace
