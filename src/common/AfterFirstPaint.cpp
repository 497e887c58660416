#include "common/AfterFirstPaint.h"

#include <QEvent>
#include <QList>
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
  bool Holding() { return !Settled() && Held(); }

  void Hold(QWidget* holder, bool hold) {
    if (hold) {
      if (Settled() || holders.contains(holder)) return;
      holders.push_back(holder);
      // Gone without letting go, it holds nothing; the check waits for the pointer to clear.
      connect(holder, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &FirstPaintGate::Resume); });
      return;
    }
    holders.removeAll(QPointer<QWidget>(holder));
    Resume();
  }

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

  bool Held() {
    holders.removeAll(QPointer<QWidget>());
    return !holders.empty();
  }

  void Resume() {
    if (open && !scheduled && !waiting.empty() && !Held()) {
      scheduled = true;
      QTimer::singleShot(0, this, &FirstPaintGate::RunNext);
    }
  }

  // One step a turn of the event loop, in the order they came: the panels made after
  // the first frame each take tens of milliseconds, and a click or a frame between two
  // of them is not kept waiting for all.
  void RunNext() {
    scheduled = false;
    if (Held()) return;
    while (!waiting.empty()) {
      Waiting w = std::move(waiting.front());
      waiting.pop_front();
      if (!w.widget) continue;
      w.step();
      break;
    }
    Resume();
  }

  struct Waiting {
    QPointer<QWidget> widget;
    std::function<void()> step;
  };
  QPointer<QWidget> window;
  std::deque<Waiting> waiting;
  QList<QPointer<QWidget>> holders;
  bool open = false;
  bool scheduled = false;
};

}  // namespace

void AfterFirstPaint(QWidget* widget, std::function<void()> step) {
  if (!widget) return;
  QWidget* window = widget->window();
  auto* gate = window->findChild<FirstPaintGate*>(QStringLiteral("FirstPaintGate"), Qt::FindDirectChildrenOnly);
  if (!gate) gate = new FirstPaintGate(window);
  gate->Add(widget, std::move(step));
}

void HoldAfterFirstPaint(QWidget* holder, bool hold) {
  if (!holder) return;
  auto* gate =
      holder->window()->findChild<FirstPaintGate*>(QStringLiteral("FirstPaintGate"), Qt::FindDirectChildrenOnly);
  if (gate) gate->Hold(holder, hold);
}

bool AfterFirstPaintSettled(QWidget* widget) {
  if (!widget) return true;
  auto* gate =
      widget->window()->findChild<FirstPaintGate*>(QStringLiteral("FirstPaintGate"), Qt::FindDirectChildrenOnly);
  return !gate || gate->Settled();
}

bool AfterFirstPaintHeld(QWidget* widget) {
  if (!widget) return false;
  auto* gate =
      widget->window()->findChild<FirstPaintGate*>(QStringLiteral("FirstPaintGate"), Qt::FindDirectChildrenOnly);
  return gate && gate->Holding();
}
