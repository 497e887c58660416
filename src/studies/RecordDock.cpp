#include "studies/RecordDock.h"

#include "common/HandId.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>

RecordDock::RecordDock(QWidget* parent) : QDockWidget(QStringLiteral("Results"), parent) {
  setObjectName(QStringLiteral("RecordDock"));
  HandId(this, QStringLiteral("record-dock"));
  stack = new QStackedWidget(this);
  stack->setObjectName(QStringLiteral("RecordStack"));
  setWidget(stack);
  // Opened from the Window menu the dock comes out of hiding as ShowPage brings it, at
  // the height its pages read at, not at the few lines its stack asks for.
  connect(toggleViewAction(), &QAction::triggered, this, [this](bool shown) {
    if (shown) OpenAtThreeTenths();
  });
}

int RecordDock::AddPage(QWidget* page) { return stack->addWidget(page); }

QWidget* RecordDock::PageParent() const { return stack; }

int RecordDock::CurrentPage() const { return stack->currentIndex(); }

bool RecordDock::Showing(int index) const { return isVisible() && index >= 0 && stack->currentIndex() == index; }

void RecordDock::ShowPage(int index) {
  if (index < 0 || index >= stack->count()) return;
  stack->setCurrentIndex(index);
  const bool wasVisible = isVisible();
  show();
  raise();
  if (wasVisible) return;
  OpenAtThreeTenths();
}

void RecordDock::OpenAtThreeTenths() {
  // Out of hiding the dock opens at three tenths of the window; while open it keeps
  // whatever height the user gave it. A dock just shown has no place in the window's
  // layout until the window has laid it out (its title bar is made at its first show,
  // too), and a height asked before then was lost: the dock came out at the few lines
  // its stack asks for. It is asked once the dock has its place, and only then, so that
  // what the window makes of it after (a view kept its share of a short screen) stands.
  auto* window = qobject_cast<QMainWindow*>(parentWidget());
  if (!window) return;
  QTimer::singleShot(0, this, [this, held = QPointer<QMainWindow>(window)] {
    if (!held || parentWidget() != held || !isVisible() || isFloating()) return;
    held->resizeDocks({this}, {static_cast<int>(held->height() * 0.3)}, Qt::Vertical);
  });
}
