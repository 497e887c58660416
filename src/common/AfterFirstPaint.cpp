#include "common/AfterFirstPaint.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <utility>

namespace {

constexpr int kLatestMs = 2000;

// Watches one window for its first paint and then runs what waited for it.
class FirstPaintGate : public QObject {
 public:
  explicit FirstPaintGate(QWidget* window) : QObject(window), window(window) {
    setObjectName(QStringLiteral("FirstPaintGate"));
    window->installEventFilter(this);
    // A window not shown when the loop first turns paints nothing soon.
    QTimer::singleShot(0, this, [this] {
      if (!this->window || !this->window->isVisible()) Open();
    });
    QTimer::singleShot(kLatestMs, this, &FirstPaintGate::Open);
  }

  bool Settled() const { return open && waiting.empty(); }

  void Add(QWidget* widget, std::function<void()> step) {
    if (open && waiting.empty()) {
      QTimer::singleShot(0, widget, std::move(step));
      return;
    }
    waiting.push_back({QPointer<QWidget>(widget), std::move(step)});
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Run once this paint is done and on screen, not inside it.
    if (watched == window && event->type() == QEvent::Paint && !open) QTimer::singleShot(0, this, &FirstPaintGate::Open);
    return false;
  }

 private:
  void Open() {
    if (open) return;
    open = true;
    if (window) window->removeEventFilter(this);
    RunNext();
  }

  // One step a turn of the event loop, in the order they came: the panels made after
  // the first frame each take tens of milliseconds, and a click or a frame between two
  // of them is not kept waiting for all.
  void RunNext() {
    while (!waiting.empty()) {
      Waiting w = std::move(waiting.front());
      waiting.pop_front();
      if (!w.widget) continue;
      w.step();
      break;
    }
    if (!waiting.empty()) QTimer::singleShot(0, this, &FirstPaintGate::RunNext);
  }

  struct Waiting {
    QPointer<QWidget> widget;
    std::function<void()> step;
  };
  QPointer<QWidget> window;
  std::deque<Waiting> waiting;
  bool open = false;
};

}  // namespace

void AfterFirstPaint(QWidget* widget, std::function<void()> step) {
  if (!widget) return;
  QWidget* window = widget->window();
  auto* gate = window->findChild<FirstPaintGate*>(QStringLiteral("FirstPaintGate"), Qt::FindDirectChildrenOnly);
  if (!gate) gate = new FirstPaintGate(window);
  gate->Add(widget, std::move(step));
}

bool AfterFirstPaintSettled(QWidget* widget) {
  if (!widget) return true;
  auto* gate =
      widget->window()->findChild<FirstPaintGate*>(QStringLiteral("FirstPaintGate"), Qt::FindDirectChildrenOnly);
  return !gate || gate->Settled();
}
