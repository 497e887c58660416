#pragma once

// What the results sheets' benchmarks share: a sheet shown a hundred times over with the
// resident memory read between showings, and the plain labels that stand as its floor.

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

// What the event loop does between two showings: every posted event, then the rows the
// earlier showing took out. Deferred deletes alone would leave the other posted events
// piling up, which the window's loop never does.
inline void BenchSheetFlush() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The resident memory of this process now, in MiB.
inline double BenchSheetResidentMiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}

// show() a hundred times an iteration, the loop's work flushed after each, and the
// counters: lines() the sheet shows, the resident memory after the first showing, the
// hundredth and the last, and the showings made. Every row of an earlier showing is
// deleted, so the memory stays flat once the first hundred have warmed the caches.
template <typename Show, typename Lines>
void BenchSheetShowHundredTimes(benchmark::State& state, Show&& show, Lines&& lines) {
  double afterFirst = 0;
  double afterHundredth = 0;
  int calls = 0;
  for (auto _ : state) {
    for (int call = 0; call < 100; ++call) {
      show();
      BenchSheetFlush();
      if (++calls == 1) afterFirst = BenchSheetResidentMiB();
    }
    if (calls == 100) afterHundredth = BenchSheetResidentMiB();
  }
  state.counters["lines"] = double(lines());
  state.counters["rss_after_1_MiB"] = afterFirst;
  state.counters["rss_after_100_MiB"] = afterHundredth;
  state.counters["rss_after_last_MiB"] = BenchSheetResidentMiB();
  state.counters["calls"] = calls;
}

// As many plain labels in a vertical layout as a sheet shows lines, made and deleted
// 100 times an iteration: the floor any page of that many rows stands on.
inline void BenchSheetPlainLabelsHundredTimes(benchmark::State& state, qsizetype lines) {
  QWidget page;
  page.resize(1000, 700);
  auto* layout = new QVBoxLayout(&page);
  for (auto _ : state) {
    for (int call = 0; call < 100; ++call) {
      for (qsizetype i = 0; i < lines; ++i) layout->addWidget(new QLabel(QStringLiteral("line %1").arg(i), &page));
      while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
      }
    }
  }
  state.counters["lines"] = double(lines);
}
