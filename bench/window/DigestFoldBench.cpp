// Folding the digests of a record page of 5,000 labels (a tenth of them digest rows,
// a tenth holding a digest in their text): one application should fit in a 16 ms frame.
#include "window/docks/RecordDigests.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

void FoldDigestsOnAPage(benchmark::State& state) {
  BenchApp();
  const QString hex = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  int labels = 0;
  for (int row = 0; labels < 5000; ++row) {
    auto* line = new QWidget(&page);
    auto* rowLayout = new QHBoxLayout(line);
    const bool digestRow = row % 10 == 0;
    rowLayout->addWidget(
        new QLabel(digestRow ? QStringLiteral("Spec digest") : QStringLiteral("volume"), line));
    rowLayout->addWidget(new QLabel(
        row % 10 == 5 ? QStringLiteral("part.step sha256 ") + hex : QStringLiteral("12 mm3"), line));
    layout->addWidget(line);
    labels += 2;
  }
  QPushButton details;
  auto* fold = new DigestFold(&page, &details);
  bool shown = false;
  for (auto _ : state) {
    shown = !shown;
    const QSignalBlocker quiet(&details);
    details.setChecked(shown);
    fold->Apply();
  }
}

}  // namespace

BENCHMARK(FoldDigestsOnAPage)->Unit(benchmark::kMillisecond);
