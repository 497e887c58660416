#pragma once

#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

class StudyPanel;
class ThermalPanel;

// A dock's panel made, with all its wiring, the first time anything reaches for it, so
// that a window starts without the cost of panels nobody has looked at yet. Reaching
// for it (as a pointer, or through ->) makes it; Made() only tells whether it is there.
// A panel set from outside (null: taken out) is never made again.
template <typename Panel>
class LazyPanel {
 public:
  // Makes the panel (setting it here) and wires it; run at most once, on the first reach.
  std::function<void()> make;

  Panel* Get() const {
    if (!settled && make) make();
    settled = true;
    return held;
  }
  operator Panel*() const { return Get(); }
  Panel* operator->() const { return Get(); }
  // The panel when it has been made, else null; never makes it.
  Panel* Made() const { return held; }
  // There is a panel, or one will be made when reached.
  bool Available() const { return held || (!settled && make); }
  // It has been made, or set from outside: it is not made again.
  bool Reached() const { return settled; }
  LazyPanel& operator=(Panel* panel) {
    settled = true;
    held = panel;
    return *this;
  }

 private:
  mutable bool settled = false;
  mutable Panel* held = nullptr;
};

// As LazyPanel, for a widget that others may delete (its parent, a test): once gone it
// reads as null and is not made again.
template <typename Widget>
class LazyGuarded {
 public:
  std::function<void()> make;

  // Null until there is a way to make it.
  Widget* Get() const {
    if (!settled && make) {
      // Settled first: what the making reaches of it finds it as made so far.
      settled = true;
      making = true;
      make();
      making = false;
      for (const auto& wire : std::exchange(wires, {}))
        if (held) wire(held.data());
    }
    return held.data();
  }
  // Runs wire on the widget once it is made: now when it is, else right after its
  // making, in the order they came; never for one that went.
  void Wire(std::function<void(Widget*)> wire) {
    if (held) {
      wire(held.data());
    } else if (!settled) {
      wires.push_back(std::move(wire));
    }
  }
  Widget* data() const { return Get(); }
  operator Widget*() const { return Get(); }
  Widget* operator->() const { return Get(); }
  Widget* Made() const { return held.data(); }
  bool Reached() const { return settled; }
  // Its making is under way (what the making calls asks this).
  bool Making() const { return making; }
  LazyGuarded& operator=(Widget* widget) {
    settled = true;
    held = widget;
    return *this;
  }

 private:
  mutable bool settled = false;
  mutable bool making = false;
  QPointer<Widget> held;
  mutable std::vector<std::function<void(Widget*)>> wires;
};
