#pragma once

#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

// Runs reach when the widget it watches is shown, or marked to show inside a parent
// not shown yet, then goes: a dock's lazy panel is made before anyone sees the dock.
class ReachOnShow : public QObject {
 public:
  ReachOnShow(QObject* parent, std::function<void()> reach) : QObject(parent), reach(std::move(reach)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::ShowToParent) {
      watched->removeEventFilter(this);
      deleteLater();
      if (reach) reach();
    }
    return false;
  }

 private:
  std::function<void()> reach;
};
