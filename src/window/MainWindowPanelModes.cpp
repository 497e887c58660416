// The two panel modes that free the screen for one thing: Maximise Panel lets the meant
// panel fill the window (or leaves the centre alone), Focus Mode leaves only the centre.
// Either ends by its command again or by Escape, and both end the same way: what the
// mode hid is shown again, and nothing else. Escape leaves the nearest mode of all,
// from a handle drag under way out to the panel modes, and only then reaches the
// viewport's own selection.
#include "commands/ToolRow.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/SelectionFamily.h"
#include "window/MeasureFamily.h"
#include "window/ToolRowsFamily.h"
#include "window/SketchFamily.h"
#include "window/GuideFamily.h"
#include "window/MoveFamily.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDockWidget>
#include <QKeyEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>

namespace {

QDockWidget* PanelModeDockAbove(QWidget* widget) {
  for (QWidget* each = widget; each; each = each->parentWidget())
    if (auto* dock = qobject_cast<QDockWidget*>(each)) return dock;
  return nullptr;
}

// One Escape press for the viewport's own handling. The window's Escape key is off while
// it is sent: a key press sent by the program is offered to the shortcuts first, and the
// window's would take it back.
void PanelModeEscapeToViewport(ViewportWidget* viewport, QShortcut* shortcut) {
  const bool was = shortcut && shortcut->isEnabled();
  if (shortcut) shortcut->setEnabled(false);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), false, 1);
  QCoreApplication::sendEvent(viewport, &press);
  if (shortcut) shortcut->setEnabled(was);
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
  NotePanelModeDockSizes();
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
  NotePanelModeDockSizes();
  auto note = [this](QWidget* widget) {
    if (widget && widget->isVisible() && !panelModeHidden.contains(widget)) panelModeHidden.append(widget);
  };
  for (QDockWidget* dock : findChildren<QDockWidget*>())
    if (!dock->isFloating()) note(dock);
  for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) note(bar);
  note(toolRows().toolRow);
  note(findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly));
  for (const QPointer<QWidget>& widget : panelModeHidden) widget->hide();
  focusMode = true;
}

void MainWindow::NotePanelModeDockSizes() {
  panelModeDockSizes.clear();
  for (QDockWidget* dock : findChildren<QDockWidget*>())
    if (dock->isVisible() && !dock->isFloating()) panelModeDockSizes.append({dock, dock->size()});
}

void MainWindow::LeavePanelModes() {
  for (const QPointer<QWidget>& widget : panelModeHidden)
    if (widget) widget->show();
  panelModeHidden.clear();
  QList<QDockWidget*> docks;
  QList<int> widths;
  QList<int> heights;
  for (const auto& [dock, size] : std::as_const(panelModeDockSizes)) {
    if (!dock || dock->isHidden() || dock->isFloating()) continue;
    docks << dock;
    widths << size.width();
    heights << size.height();
  }
  panelModeDockSizes.clear();
  if (!docks.isEmpty()) {
    resizeDocks(docks, widths, Qt::Horizontal);
    resizeDocks(docks, heights, Qt::Vertical);
  }
  panelMaximised = false;
  focusMode = false;
  ShowOnInfoLine(QStringLiteral("Layout restored"));
}

QString MainWindow::EscapeNearest() {
  if (!viewport) return QString();
  if (viewport->CancelHandleDrag()) return QStringLiteral("Drag");
  if (auto* form = qobject_cast<QDialog*>(placing().moveForm.data())) {
    // A rejected move form puts the parts back.
    form->reject();
    return QStringLiteral("Move");
  }
  if (sketch().SketchOpen()) {
    // A field of the window keeps the sketch open: the first Escape gives the viewport
    // the keys back, the next one reaches the sketch.
    QWidget* focused = QApplication::focusWidget();
    const bool inViewport = focused && (focused == viewport.data() || viewport->isAncestorOf(focused));
    if (focused && !inViewport && focused->window() == this) {
      viewport->setFocus(Qt::OtherFocusReason);
      return QStringLiteral("Sketch field");
    }
    viewport->SketchEscapeKey();
    return QStringLiteral("Sketch");
  }
  if (viewport->StrokeDragging() || viewport->PlacementArmed()) {
    PanelModeEscapeToViewport(viewport, guide().escapeShortcut);
    return QStringLiteral("Place");
  }
  if (measure().measureOn) {
    measure().ArmMeasure(false);
    viewport->SetPickFilter(ViewportWidget::PickFilter::Any);
    ShowOnInfoLine(QStringLiteral("Measure  off"));
    return QStringLiteral("Measure");
  }
  if (selection().regionArmed) {
    selection().ArmRegion(false);
    return QStringLiteral("Region");
  }
  const QString tool = viewport->MoveArmed()     ? QStringLiteral("Move")
                       : viewport->RotateArmed() ? QStringLiteral("Rotate")
                       : viewport->ScaleArmed()  ? QStringLiteral("Scale")
                                                 : QString();
  if (!tool.isEmpty()) {
    QString why;
    placing().ArmTool(QStringLiteral("Select"), why);
    return tool;
  }
  if (panelMaximised || focusMode) {
    LeavePanelModes();
    return QStringLiteral("Layout");
  }
  PanelModeEscapeToViewport(viewport, guide().escapeShortcut);
  return QStringLiteral("Selection");
}

QString MainWindow::ModeOn() const {
  if (viewport) {
    if (viewport->Sketching()) return QStringLiteral("Sketch");
    if (viewport->PlacementArmed()) return QStringLiteral("Place");
  }
  if (measure().measureOn) return QStringLiteral("Measure");
  if (selection().regionArmed) return QStringLiteral("Region");
  if (placing().moveForm) return QStringLiteral("Move");
  if (viewport) {
    if (viewport->MoveArmed()) return QStringLiteral("Move");
    if (viewport->RotateArmed()) return QStringLiteral("Rotate");
    if (viewport->ScaleArmed()) return QStringLiteral("Scale");
  }
  if (panelMaximised || focusMode) return QStringLiteral("Layout");
  return QString();
}
