#pragma once

#include <QDockWidget>
#include <QEvent>
#include <QObject>
#include <QString>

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

// A dock that runs reach once, as it is first asked to show and before its window lays
// it out: what it holds is made then and counted by that layout, as though it had been
// made with the dock. (Made at the show itself, it would be laid out empty first, and a
// dock keeps the size its first layout gave it.)
class DockReachedBeforeShown : public QDockWidget {
 public:
  DockReachedBeforeShown(const QString& title, QWidget* parent) : QDockWidget(title, parent) {}

  std::function<void()> reach;

  void setVisible(bool visible) override {
    if (visible && reach) {
      const std::function<void()> once = std::move(reach);
      reach = nullptr;
      once();
    }
    QDockWidget::setVisible(visible);
  }
};
