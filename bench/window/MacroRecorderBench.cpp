// The macro recorder's application-wide event filter while a recording runs, against no
// recording in the same run: 10,000 events sent to a window of 200 heard fields and 200
// buttons, of three kinds: an event nothing handles (the filter's whole cost shows), a
// mouse move over a button, and a key press and release in a field three panels deep
// (the filter walks up to the field it marks as typed into).

#include "assist/MacroRecorder.h"
#include "common/HandId.h"
#include "common/ModelHand.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

#include <benchmark/benchmark.h>
#include "BenchApp.h"

namespace {

struct MacroBenchWindow {
  QApplication& app = BenchApp();
  QTemporaryDir dir;
  QWidget window;
  QLineEdit* deepField = nullptr;
  QPushButton* button = nullptr;
  std::unique_ptr<ModelHand> hand;
  std::unique_ptr<MacroRecorder> recorder;

  MacroBenchWindow() {
    auto* grid = new QGridLayout(&window);
    for (int i = 0; i < 200; ++i) {
      auto* field = new QLineEdit(QStringLiteral("%1 mm").arg(i), &window);
      HandId(field, QStringLiteral("bench.field-%1").arg(i));
      grid->addWidget(field, i / 20, i % 20);
      auto* pressed = new QPushButton(QStringLiteral("Control %1").arg(i), &window);
      HandId(pressed, QStringLiteral("bench.control-%1").arg(i));
      grid->addWidget(pressed, 10 + i / 20, i % 20);
      if (!button) button = pressed;
    }
    // A field inside panels, as a form's fields sit in the window's docks.
    QWidget* panel = &window;
    for (int depth = 0; depth < 3; ++depth) {
      auto* inner = new QWidget(panel);
      if (panel == &window)
        grid->addWidget(inner, 20, 0, 1, 20);
      else
        (new QVBoxLayout(panel))->addWidget(inner);
      panel = inner;
    }
    deepField = new QLineEdit(QStringLiteral("12"), panel);
    (new QVBoxLayout(panel))->addWidget(deepField);
    HandId(deepField, QStringLiteral("bench.deep"));
    window.resize(1600, 900);
    window.show();
    QApplication::processEvents();
    hand = std::make_unique<ModelHand>(&window);
    recorder = std::make_unique<MacroRecorder>(&window, hand.get(), nullptr);
  }
};

void MacroRecorderEventStorm(benchmark::State& state) {
  MacroBenchWindow w;
  const bool recording = state.range(0) != 0;
  const int kind = int(state.range(1));
  if (recording) {
    QString why;
    if (!w.recorder->Start(w.dir.path(), QStringLiteral("bench"), why)) {
      state.SkipWithError(why.toStdString().c_str());
      return;
    }
    QApplication::processEvents();
    if (!w.recorder->Heard(w.deepField)) {
      state.SkipWithError("the recording did not hear the field");
      return;
    }
  }
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      if (kind == 1) {
        QMouseEvent event(QEvent::MouseMove, QPointF(10, 10), w.button->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.button, &event);
      } else if (kind == 2) {
        // The cursor moves and the text stays as it is, so every turn costs the same.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(w.deepField, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(w.deepField, &release);
      } else {
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(w.button, &event);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  static const char* const kinds[] = {"plain events, ", "mouse moves, ", "keys in a field, "};
  state.SetLabel(std::string(kinds[kind]) + (recording ? "recording" : "not recording"));
  if (recording) w.recorder->Stop();
}
BENCHMARK(MacroRecorderEventStorm)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

}  // namespace
