// The guide's two costs paid for the whole life of the window: the guide timer's tick
// every 400 ms, and the command tooltip filter, which sees every event of the
// application. Each should stay within a few microseconds; an empty slot call in the
// same run is the yardstick.

#include "window/assistant/GuideFamily.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include "BenchApp.h"

namespace {

void GuideEmptySlotCall(benchmark::State& state) {
  BenchApp();
  QObject object;
  int called = 0;
  QObject::connect(&object, &QObject::objectNameChanged, &object, [&called] { ++called; });
  const QString names[2] = {QStringLiteral("a"), QStringLiteral("b")};
  int i = 0;
  for (auto _ : state) object.setObjectName(names[++i & 1]);
  benchmark::DoNotOptimize(called);
}
BENCHMARK(GuideEmptySlotCall)->Unit(benchmark::kMicrosecond);

// One tick with the strip shown on the viewport page and nothing changed since the last.
void GuideNoteGuideTick(benchmark::State& state) {
  BenchApp();
  MainWindow window;
  window.resize(1600, 950);
  window.show();
  window.pages().ShowViewportPage();
  window.guide().guideWanted = true;
  window.guide().NoteGuide();
  for (auto _ : state) window.guide().NoteGuide();
}
BENCHMARK(GuideNoteGuideTick)->Unit(benchmark::kMicrosecond);

// An ordinary event of a widget of the full window, which the filter only looks at.
void GuideTooltipLinesOtherEvent(benchmark::State& state) {
  BenchApp();
  MainWindow window;
  window.resize(1600, 950);
  window.show();
  QLabel* label = window.findChild<QLabel*>();
  QEvent event(QEvent::User);
  for (auto _ : state) QCoreApplication::sendEvent(label, &event);
}
BENCHMARK(GuideTooltipLinesOtherEvent)->Unit(benchmark::kMicrosecond);

// A tooltip asked of a control without a hand id: the filter works out that it has
// nothing to add.
void GuideTooltipLinesPlainTooltip(benchmark::State& state) {
  BenchApp();
  MainWindow window;
  window.resize(1600, 950);
  window.show();
  QLabel* label = window.findChild<QLabel*>();
  label->setToolTip(QString());
  label->setProperty("handId", QVariant());
  QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), label->mapToGlobal(QPoint(1, 1)));
  for (auto _ : state) QCoreApplication::sendEvent(label, &event);
}
BENCHMARK(GuideTooltipLinesPlainTooltip)->Unit(benchmark::kMicrosecond);

}  // namespace
