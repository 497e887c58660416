// The two panel modes that free the screen for one thing: Maximise Panel lets the meant
// panel fill the window (or leaves the centre alone), Focus Mode leaves only the centre.
// Either ends by its command again or by Escape, and both end the same way: what the
// mode hid is shown again, and nothing else.
#include "commands/ToolRow.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QStatusBar>
#include <QToolBar>

namespace {

QDockWidget* PanelModeDockAbove(QWidget* widget) {
  for (QWidget* each = widget; each; each = each->parentWidget())
    if (auto* dock = qobject_cast<QDockWidget*>(each)) return dock;
  return nullptr;
}

}  // namespace

void MainWindow::ToggleMaximisePanel() {
  if (panelMaximised || focusMode) {
    LeavePanelModes();
    return;
  }
  // The focus says which panel is meant; the pointer only when the focus is in none.
  QDockWidget* meant = PanelModeDockAbove(QApplication::focusWidget());
  if (!meant) meant = PanelModeDockAbove(QApplication::widgetAt(QCursor::pos()));
  panelModeHidden.clear();
  for (QDockWidget* dock : findChildren<QDockWidget*>())
    if (dock != meant && dock->isVisible() && !dock->isFloating()) panelModeHidden.append(dock);
  if (meant && centralWidget()) panelModeHidden.append(centralWidget());
  for (const QPointer<QWidget>& widget : panelModeHidden) widget->hide();
  panelMaximised = true;
  ShowOnInfoLine(QStringLiteral("%1 maximised. Esc or the same key restores the layout")
                     .arg(meant ? meant->windowTitle() : QStringLiteral("Viewport")));
}

void MainWindow::ToggleFocusMode() {
  if (panelMaximised || focusMode) {
    LeavePanelModes();
    return;
  }
  panelModeHidden.clear();
  auto note = [this](QWidget* widget) {
    if (widget && widget->isVisible() && !panelModeHidden.contains(widget)) panelModeHidden.append(widget);
  };
  for (QDockWidget* dock : findChildren<QDockWidget*>())
    if (!dock->isFloating()) note(dock);
  for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) note(bar);
  note(toolRow);
  note(findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly));
  for (const QPointer<QWidget>& widget : panelModeHidden) widget->hide();
  focusMode = true;
}

void MainWindow::LeavePanelModes() {
  for (const QPointer<QWidget>& widget : panelModeHidden)
    if (widget) widget->show();
  panelModeHidden.clear();
  panelMaximised = false;
  focusMode = false;
  ShowOnInfoLine(QStringLiteral("Layout restored"));
}
