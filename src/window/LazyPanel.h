#pragma once

#include <functional>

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
