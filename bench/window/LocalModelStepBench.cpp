// One line of a model download, end to end: the setup takes the line and says Changed,
// and a card panel of six sizes and a strip panel draw themselves again from scratch;
// against building the very same labels, bars and buttons bare from the same line, the
// floor any panel that redraws per line stands on. A download writes a few lines a
// second; the panels must leave room for a hundred. The argument 0 times the rebuild
// alone, 1 the rebuild and the pass of the event loop that lays out and paints it.

#include "assist/LocalModelSetup.h"
#include "assist/LocalModelStep.h"
#include "common/Style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

constexpr int kLocalBenchSizes = 6;

// Six sizes, the second of them downloading.
void LocalBenchInputs(LocalModelSetup* setup) {
  LocalModelRecord::Inputs inputs;
  inputs.asked = LocalModelRecord::Asked::Answered;
  LocalModelRecord::Report& report = inputs.report;
  report.ollamaAnswering = true;
  report.ollamaPath = QStringLiteral("/usr/bin/ollama");
  report.says = {QStringLiteral("zero"), QStringLiteral("Ollama answers at http://127.0.0.1:11434.")};
  for (int i = 0; i < kLocalBenchSizes; ++i) {
    LocalModelRecord::Rung rung;
    rung.tier = QStringLiteral("size-%1").arg(i);
    rung.letter = QString(QChar(u'A' + i));
    rung.model = QStringLiteral("model-%1:7b").arg(i);
    rung.holds = rung.fits = i < 4;
    rung.diskBytes = 4.7e9;
    report.rungs << rung;
    report.says << QStringLiteral("Size %1 runs on the processor with 16 GB of memory.").arg(i);
  }
  report.says << QStringLiteral("The first size fits this computer best.");
  inputs.pulling = true;
  inputs.pullTier = QStringLiteral("size-1");
  inputs.pullModel = QStringLiteral("model-1:7b");
  setup->inputs = inputs;
}

// A label as the panel makes one: the engine's words as plain text, wrapped, selectable.
QLabel* LocalBenchLabel(const QString& text, QWidget* parent, const QString& ink) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setStyleSheet(ink);
  return label;
}

QProgressBar* LocalBenchBar(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setRange(0, 1000);
  bar->setTextVisible(false);
  bar->setFixedHeight(8);
  bar->setStyleSheet(QStringLiteral("QProgressBar { background: #0f0f0f; border: 1px solid #383838; border-radius: "
                                    "2px; }QProgressBar::chunk { background: #0070e0; }"));
  return bar;
}

QString LocalBenchLine(int i) {
  return QStringLiteral(
             R"({"event":"progress","tier":"size-1","model":"model-1:7b","doneBytes":%1,"totalBytes":4700000000,)"
             R"("bytesPerSecond":25000000,"secondsLeft":%2})")
      .arg(QString::number(1e6 * (i % 4000)), QString::number(188 - (i % 4000) / 25));
}

void DownloadLineRedrawsCardsAndStrip(benchmark::State& state) {
  BenchApp();
  LocalModelSetup* setup = LocalModelSetup::Instance();
  LocalBenchInputs(setup);
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  auto* cards = new LocalModelStep(setup, LocalModelStep::Shape::Cards, QStringLiteral("models.local"), nullptr, &page);
  auto* strip =
      new LocalModelStep(setup, LocalModelStep::Shape::Strip, QStringLiteral("assist.local-model"), nullptr, &page);
  layout->addWidget(cards);
  layout->addWidget(strip);
  page.resize(900, 1000);
  page.show();
  int i = 0;
  for (auto _ : state) {
    setup->FeedLine(LocalBenchLine(i++));
    // Back in the event loop: the old cards are deleted, the new ones laid out and drawn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (state.range(0)) QApplication::processEvents();
    benchmark::DoNotOptimize(cards->said.size() + strip->said.size());
  }
  state.counters["lines/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DownloadLineRedrawsCardsAndStrip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same widgets made by hand from the same line: six cards of a title, a status, a
// sentence, a progress bar and label for the one downloading, and two buttons; the strip's
// labels and bar set.
void DownloadLineBuildsBareWidgets(benchmark::State& state) {
  BenchApp();
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  auto* holder = new QWidget(&page);
  auto* cardsLayout = new QVBoxLayout(holder);
  layout->addWidget(holder);
  const QString light = Style::Ink(QColor(0xc0, 0xc0, 0xc0), false);
  const QString grey = Style::Ink(QColor(0x8a, 0x8f, 0x98), false);
  // What stays from one line to the next: the general sentence and Check Again above
  // the cards, the strip's title, sentence, bar, progress and Stop.
  layout->insertWidget(0, LocalBenchLabel(QStringLiteral("Ollama answers at http://127.0.0.1:11434."), &page, light));
  layout->addWidget(new QPushButton(QStringLiteral("Check Again"), &page));
  auto* stripTitle = new QLabel(QStringLiteral("Local Model"), &page);
  stripTitle->setStyleSheet(Style::Ink(QColor(0xc8, 0xc8, 0xc8), true));
  layout->addWidget(stripTitle);
  auto* stripSays = LocalBenchLabel(QString(), &page, light);
  auto* stripBar = LocalBenchBar(&page);
  auto* stripProgress = LocalBenchLabel(QString(), &page, light);
  layout->addWidget(stripSays);
  layout->addWidget(stripBar);
  layout->addWidget(stripProgress);
  layout->addWidget(new QPushButton(QStringLiteral("Stop"), &page));
  page.resize(900, 1000);
  page.show();
  int i = 0;
  for (auto _ : state) {
    LocalModelRecord::Event event;
    QString why;
    LocalModelRecord::ReadEvent(LocalBenchLine(i++), event, why);
    const QString progress = LocalModelRecord::ProgressText(event);
    while (QLayoutItem* item = cardsLayout->takeAt(0)) {
      item->widget()->hide();
      item->widget()->deleteLater();
      delete item;
    }
    for (int size = 0; size < kLocalBenchSizes; ++size) {
      auto* card = new QFrame(holder);
      card->setObjectName(QStringLiteral("LocalRungCard_size-%1").arg(size));
      card->setStyleSheet(QStringLiteral("QFrame#LocalRungCard_size-%1 { background: #242424; border: 1px solid "
                                         "#383838; border-radius: 4px; }")
                              .arg(size));
      auto* cardLayout = new QVBoxLayout(card);
      auto* top = new QHBoxLayout();
      auto* title = new QLabel(QStringLiteral("%1  <span style='color:#8a8f98'>model-%2:7b</span>")
                                   .arg(QString(QChar(u'A' + size)), QString::number(size)),
                               card);
      title->setTextFormat(Qt::RichText);
      title->setStyleSheet(Style::Ink(Qt::white, true));
      top->addWidget(title, 1);
      auto* status = new QLabel(size == 1 ? QStringLiteral("Downloading") : QStringLiteral("Fits, not downloaded"), card);
      status->setTextFormat(Qt::PlainText);
      status->setStyleSheet(light);
      top->addWidget(status);
      cardLayout->addLayout(top);
      if (size != 1)
        cardLayout->addWidget(LocalBenchLabel(
            QStringLiteral("Size %1 runs on the processor with 16 GB of memory.").arg(size), card, grey));
      if (size == 1) {
        auto* bar = LocalBenchBar(card);
        bar->setValue(int(event.doneBytes / event.totalBytes * 1000));
        cardLayout->addWidget(bar);
        cardLayout->addWidget(LocalBenchLabel(progress, card, light));
      }
      auto* line = new QHBoxLayout();
      line->addWidget(new QPushButton(QStringLiteral("Set Up %1").arg(QChar(u'A' + size)), card));
      line->addWidget(new QPushButton(QStringLiteral("Stop"), card));
      line->addStretch(1);
      cardLayout->addLayout(line);
      cardsLayout->addWidget(card);
    }
    stripBar->setValue(int(event.doneBytes / event.totalBytes * 1000));
    stripProgress->setText(progress);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (state.range(0)) QApplication::processEvents();
    benchmark::DoNotOptimize(cardsLayout->count());
  }
  state.counters["lines/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DownloadLineBuildsBareWidgets)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
