// The two panel modes that free the screen for one thing: Maximise Panel lets the meant
// panel fill the window (or leaves the centre alone), Focus Mode leaves only the centre.
// Either ends by its command again or by Escape, and both end the same way: what the
// mode hid is shown again, and nothing else. Escape leaves the nearest mode of all,
// from a handle drag under way out to the panel modes, and only then reaches the
// viewport's own selection.
#include "window/docks/PanelHelpFamily.h"

#include "commands/ToolRow.h"
#include "viewport/ViewportWidget.h"
#include "window/docks/PanelHelpContext.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMainWindow>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>

#include <utility>

namespace {

QDockWidget* PanelModeDockAbove(QWidget* widget) {
  for (QWidget* each = widget; each; each = each->parentWidget())
    if (auto* dock = qobject_cast<QDockWidget*>(each)) return dock;
  return nullptr;
}

bool PanelModeTyping(const QWidget* widget) {
  if (!widget || !widget->isEnabled()) return false;
  if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return !spin->isReadOnly();
  if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
  return false;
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

PanelHelpFamily::PanelHelpFamily(PanelHelpContext& window) : window(window) {}

void PanelHelpFamily::ToggleMaximisePanel() {
  if (panelMaximised || focusMode) {
    LeavePanelModes();
    return;
  }
  // The focus says which panel is meant; the pointer only when the focus is in none.
  QDockWidget* meant = PanelModeDockAbove(QApplication::focusWidget());
  if (!meant) meant = PanelModeDockAbove(QApplication::widgetAt(QCursor::pos()));
  panelModeHidden.clear();
  NotePanelModeDockSizes();
  for (QDockWidget* dock : window.Host().findChildren<QDockWidget*>())
    if (dock != meant && dock->isVisible() && !dock->isFloating()) panelModeHidden.append(dock);
  if (meant && window.Host().centralWidget()) panelModeHidden.append(window.Host().centralWidget());
  for (const QPointer<QWidget>& widget : panelModeHidden) widget->hide();
  panelMaximised = true;
  window.ShowOnInfoLine(QStringLiteral("%1 maximised. Esc or the same key restores the layout")
                            .arg(meant ? meant->windowTitle() : QStringLiteral("Viewport")));
}

void PanelHelpFamily::ToggleFocusMode() {
  if (panelMaximised || focusMode) {
    LeavePanelModes();
    return;
  }
  panelModeHidden.clear();
  NotePanelModeDockSizes();
  auto note = [this](QWidget* widget) {
    if (widget && widget->isVisible() && !panelModeHidden.contains(widget)) panelModeHidden.append(widget);
  };
  for (QDockWidget* dock : window.Host().findChildren<QDockWidget*>())
    if (!dock->isFloating()) note(dock);
  for (QToolBar* bar : window.Host().findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) note(bar);
  note(window.TheToolRow());
  note(window.Host().findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly));
  for (const QPointer<QWidget>& widget : panelModeHidden) widget->hide();
  focusMode = true;
}

void PanelHelpFamily::NotePanelModeDockSizes() {
  panelModeDockSizes.clear();
  panelModeFront.clear();
  QMainWindow& host = window.Host();
  for (QDockWidget* dock : host.findChildren<QDockWidget*>())
    if (dock->isVisible() && !dock->isFloating()) panelModeDockSizes.append({dock, dock->size()});
  // The window's strips of tabs name the panel in front of each group by its title.
  for (const QTabBar* tabs : host.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
    if (tabs->isHidden() || tabs->count() < 2 || tabs->currentIndex() < 0) continue;
    const QString front = tabs->tabText(tabs->currentIndex());
    for (const auto& [dock, size] : std::as_const(panelModeDockSizes))
      if (dock->windowTitle() == front && !host.tabifiedDockWidgets(dock).isEmpty()) panelModeFront.append(dock);
  }
}

void PanelHelpFamily::LeavePanelModes() {
  for (const QPointer<QWidget>& widget : panelModeHidden)
    if (widget) widget->show();
  panelModeHidden.clear();
  // A group of tabs whose panels come back one by one has the last of them in front:
  // the tabs that were in front go back to the front.
  for (const QPointer<QDockWidget>& dock : std::exchange(panelModeFront, {}))
    if (dock && !dock->isHidden() && !dock->isFloating()) dock->raise();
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
    window.Host().resizeDocks(docks, widths, Qt::Horizontal);
    window.Host().resizeDocks(docks, heights, Qt::Vertical);
  }
  panelMaximised = false;
  focusMode = false;
  window.ShowOnInfoLine(QStringLiteral("Layout restored"));
}

QString PanelHelpFamily::EscapeNearest() {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport) return QString();
  if (viewport->CancelHandleDrag()) return QStringLiteral("Drag");
  if (auto* form = qobject_cast<QDialog*>(window.MoveForm())) {
    // A rejected move form puts the parts back.
    form->reject();
    return QStringLiteral("Move");
  }
  if (window.SketchOpen()) {
    // A field of the window keeps the sketch open: the first Escape gives the viewport
    // the keys back, the next one reaches the sketch.
    QWidget* focused = QApplication::focusWidget();
    const bool inViewport = focused && (focused == viewport || viewport->isAncestorOf(focused));
    if (focused && !inViewport && focused->window() == &window.Host()) {
      viewport->setFocus(Qt::OtherFocusReason);
      return QStringLiteral("Sketch field");
    }
    viewport->SketchEscapeKey();
    return QStringLiteral("Sketch");
  }
  if (viewport->StrokeDragging() || viewport->PlacementArmed()) {
    PanelModeEscapeToViewport(viewport, window.EscapeKey());
    return QStringLiteral("Place");
  }
  if (window.EndMeasurement()) {
    viewport->SetPickFilter(ViewportWidget::PickFilter::Any);
    window.ShowOnInfoLine(QStringLiteral("Measure  off"));
    return QStringLiteral("Measure");
  }
  if (window.RegionArmed()) {
    window.ArmRegion(false);
    return QStringLiteral("Region");
  }
  const QString tool = viewport->MoveArmed()     ? QStringLiteral("Move")
                       : viewport->RotateArmed() ? QStringLiteral("Rotate")
                       : viewport->ScaleArmed()  ? QStringLiteral("Scale")
                                                 : QString();
  if (!tool.isEmpty()) {
    QString why;
    window.ArmPlacingTool(QStringLiteral("Select"), why);
    return tool;
  }
  if (panelMaximised || focusMode) {
    LeavePanelModes();
    return QStringLiteral("Layout");
  }
  // A box being typed in keeps the picks: its Escape only hands the keys back to the
  // viewport, so that leaving a value half typed never drops the faces it was for.
  QWidget* focused = QApplication::focusWidget();
  if (PanelModeTyping(focused) && !(focused == viewport || viewport->isAncestorOf(focused)) &&
      focused->window() == &window.Host()) {
    viewport->setFocus(Qt::OtherFocusReason);
    return QStringLiteral("Field");
  }
  PanelModeEscapeToViewport(viewport, window.EscapeKey());
  return QStringLiteral("Selection");
}

QString PanelHelpFamily::ModeOn() const {
  const ViewportWidget* viewport = window.Viewport();
  if (viewport) {
    if (viewport->Sketching()) return QStringLiteral("Sketch");
    if (viewport->PlacementArmed()) return QStringLiteral("Place");
  }
  if (window.MeasureOn()) return QStringLiteral("Measure");
  if (window.RegionArmed()) return QStringLiteral("Region");
  if (window.MoveForm()) return QStringLiteral("Move");
  if (viewport) {
    if (viewport->MoveArmed()) return QStringLiteral("Move");
    if (viewport->RotateArmed()) return QStringLiteral("Rotate");
    if (viewport->ScaleArmed()) return QStringLiteral("Scale");
  }
  if (panelMaximised || focusMode) return QStringLiteral("Layout");
  return QString();
}
