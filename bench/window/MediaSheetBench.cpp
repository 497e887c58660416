// The media page showing a film of 10,000 breaks, against the yardstick of adding
// 10,000 labels to a bare layout; and the media panel's progress block taking 20,000
// lines, against a plain text box appending them.

#include "media/MediaPanel.h"
#include "media/MediaSheet.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

constexpr int kMediaBenchGaps = 10000;
constexpr int kMediaBenchLines = 20000;

// Filled in by hand, with no file read or written: the paths and the hash are only text for the
// page to show.
MediaShown MediaBenchFilm() {
  MediaShown shown;
  shown.frames = QStringLiteral("/bench/shots");
  MediaFilm& film = shown.film;
  film.read = true;
  film.output = QStringLiteral("timelapse.mp4");
  film.outputSha256 = QStringLiteral("ab12");
  film.record = QStringLiteral("/bench/timelapse.mp4.timelapse.json");
  film.engine = QStringLiteral("bench");
  film.momentsFrom = QStringLiteral("file-times");
  // Two frames for each gap keep the gap positions inside the film: gap i sits at 2 * i, so the
  // last is at 19998 of 20000 frames.
  film.frames = 2 * kMediaBenchGaps;
  film.framesRead = film.frames;
  film.fps = 12;
  film.spanSeconds = 100000;
  // Dividing by 12.0 and not by a whole 12 keeps the fraction: 20000 frames give about 1666.7
  // seconds.
  film.playedSeconds = film.frames / 12.0;
  film.gapsKnown = true;
  for (int i = 0; i < kMediaBenchGaps; ++i) film.gaps.append({2 * i, 125.4});
  return shown;
}

// One sheet serves all the turns, so after the first turn Show works on a sheet that already holds
// the film, and the cost of replacing its content is counted.
void MediaSheetShowTenThousandGaps(benchmark::State& state) {
  BenchApp();
  const MediaShown shown = MediaBenchFilm();
  MediaSheet sheet(nullptr);
  for (auto _ : state) {
    sheet.Show(shown);
    // The window goes back to its event loop after a show, which takes the events the
    // new rows posted.
    QApplication::processEvents();
    benchmark::DoNotOptimize(sheet.WhatItSays().size());
  }
}
BENCHMARK(MediaSheetShowTenThousandGaps)->Unit(benchmark::kMillisecond);

// The host is made and destroyed inside the loop, so freeing the layout and the labels it owns is
// timed along with adding them.
void MediaSheetBareLabels(benchmark::State& state) {
  BenchApp();
  for (auto _ : state) {
    QWidget host;
    auto* rows = new QVBoxLayout(&host);
    for (int i = 0; i < kMediaBenchGaps; ++i)
      rows->addWidget(new QLabel(QStringLiteral("after frame %1, 125 s with nothing recorded").arg(2 * i + 1), &host));
    QApplication::processEvents();
    benchmark::DoNotOptimize(rows->count());
  }
}
BENCHMARK(MediaSheetBareLabels)->Unit(benchmark::kMillisecond);

// Made before the timed loops of both progress benchmarks, so formatting the text counts in
// neither.
QStringList MediaBenchLines() {
  QStringList lines;
  for (int i = 0; i < kMediaBenchLines; ++i) lines << QStringLiteral("frame %1 of %2 collected").arg(i).arg(kMediaBenchLines);
  return lines;
}

void MediaPanelSayProgress(benchmark::State& state) {
  BenchApp();
  const QStringList lines = MediaBenchLines();
  MediaPanel panel(nullptr);
  // Takes the events posted while the panel was built, so that the first timed turn does not pay
  // for them.
  QApplication::processEvents();
  for (auto _ : state) {
    // Every turn starts from no lines, since the check below expects the lines of one turn only:
    // 20,000 lines joined make 19,999 line breaks, with none after the last.
    panel.progressLines.clear();
    for (const QString& line : lines) panel.SayProgress(line);
    QApplication::processEvents();
    // The block keeps showing every line.
    if (!panel.progressBlock->text().endsWith(lines.last()) ||
        panel.progressBlock->text().count(QLatin1Char('\n')) != kMediaBenchLines - 1) {
      // The benchmark library accepts leaving the timed loop early only once the run has been
      // marked as skipped.
      state.SkipWithError("the progress block does not show every line");
      return;
    }
  }
}
BENCHMARK(MediaPanelSayProgress)->Unit(benchmark::kMillisecond);

// The box is kept and emptied each turn, as the panel's lines are, so the clearing is part of the
// time here too.
void MediaPanelPlainTextAppend(benchmark::State& state) {
  BenchApp();
  const QStringList lines = MediaBenchLines();
  QPlainTextEdit box;
  for (auto _ : state) {
    box.clear();
    for (const QString& line : lines) box.appendPlainText(line);
    QApplication::processEvents();
    benchmark::DoNotOptimize(box.blockCount());
  }
}
BENCHMARK(MediaPanelPlainTextAppend)->Unit(benchmark::kMillisecond);

}  // namespace
