#include "studies/RecordDock.h"

#include "common/HandId.h"

#include <QMainWindow>
#include <QStackedWidget>

RecordDock::RecordDock(QWidget* parent) : QDockWidget(QStringLiteral("Results"), parent) {
  setObjectName(QStringLiteral("RecordDock"));
  HandId(this, QStringLiteral("record-dock"));
  stack = new QStackedWidget(this);
  stack->setObjectName(QStringLiteral("RecordStack"));
  setWidget(stack);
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
  // Out of hiding the dock opens at three tenths of the window; while open it keeps
  // whatever height the user gave it.
  if (auto* window = qobject_cast<QMainWindow*>(parentWidget()))
    window->resizeDocks({this}, {static_cast<int>(window->height() * 0.3)}, Qt::Vertical);
}
