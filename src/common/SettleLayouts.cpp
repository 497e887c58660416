#include "common/SettleLayouts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace {

// Counts the layouts laid out: a round that lays out none ends the cascade.
class LayoutRoundWatch : public QObject {
 public:
  int laidOut = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) ++laidOut;
    return false;
  }
};

// More rounds than the window's deepest nesting of layouts.
constexpr int kMostRounds = 16;

}  // namespace

void SettleLayouts() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  LayoutRoundWatch watch;
  app->installEventFilter(&watch);
  for (int round = 0; round < kMostRounds; ++round) {
    watch.laidOut = 0;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (watch.laidOut == 0) break;
  }
  app->removeEventFilter(&watch);
}
