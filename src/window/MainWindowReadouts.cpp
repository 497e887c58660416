/*
 * Reads the window's widgets back as text, names or a picture, and lets panels, menus, view
 * options and keyboard focus be worked by name. The readouts ask the live widgets at the moment of
 * the call, and many fall back to an empty value when the widget is not there. The calls that look
 * something up by name return false and write a sentence into the caller's string when nothing
 * matches. The tool row's readouts only pass the question on, while the picture is put together
 * here in layers, from the window up to the menus and dialogs over it.
 */
#include "window/MainWindow.h"

#include "window/ProjectLifeFamily.h"
#include "window/SlmHubFamily.h"

#include "assist/AssistPage.h"
#include "assist/HandOverlay.h"
#include "assist/SlmPlanSheet.h"
#include "commands/ToolRow.h"
#include "hand/ModelHand.h"
#include "project/RecordDoors.h"
#include "studies/ResultPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/PartSession.h"
#include "window/SelectionModel.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStackedWidget>
#include <QTreeWidget>

#include <algorithm>
#include <climits>

QString MainWindow::KernelRowSaid() const {
  return kernelRow ? kernelRow->text() : QString();
}

// The Properties tree read back as lines is one readout under two names.
QStringList MainWindow::DetailsSaid() const {
  return PropertiesSaid();
}

// Looks through the top rows and their direct children, in tree order, and stops at the first
// whose first column equals the name exactly. The tip is taken from the value column, so an empty
// answer can mean either no such row or a row without a tip.
QString MainWindow::DetailsTip(const QString& name) const {
  const QTreeWidget* tree = PropertiesTree();
  if (!tree) return {};
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = tree->topLevelItem(i);
    if (row->text(0) == name) return row->toolTip(1);
    for (int j = 0; j < row->childCount(); ++j) {
      if (row->child(j)->text(0) == name) return row->child(j)->toolTip(1);
    }
  }
  return {};
}

bool MainWindow::PropertiesShowFeature() const {
  // The Properties speak of a feature only when one model tree item is selected and
  // the part in hand has a node there.
  const SelectionModel* model = SelectionModel::For(const_cast<MainWindow*>(this));
  const QList<SelectionRef>& chosen = model->Selection();
  // The count is tested first because first() may not be called on an empty list.
  if (chosen.size() != 1 || chosen.first().kind != SelectionKind::TreeItem) return false;
  return !NodeAt(partSpec, chosen.first().name).isEmpty();
}

QStringList MainWindow::ResultPanelSaid() const {
  return resultPanel ? resultPanel->WhatItSays() : QStringList();
}

// The search covers the page in front with everything nested in it, so doors on the stack's other
// pages are not found.
RecordDoors* MainWindow::DoorsShowing() const {
  if (!centreStack || !centreStack->currentWidget()) return nullptr;
  return centreStack->currentWidget()->findChild<RecordDoors*>();
}

QList<QDockWidget*> MainWindow::Panels() const {
  // In the order they were made: raising a dock moves it among the window's children.
  QList<QDockWidget*> docks = findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly);
  // A dock without the property reads as 0 and comes first, and the stable sort leaves equal
  // numbers in child order. Docks born 3, 1 and unset come out as unset, 1, 3.
  std::stable_sort(docks.begin(), docks.end(), [](const QDockWidget* a, const QDockWidget* b) {
    return a->property("keskBorn").toULongLong() < b->property("keskBorn").toULongLong();
  });
  return docks;
}

// The edge is a side, optionally followed by a colon and a size: "left:320" docks the panel on the
// left, 320 wide. Both the name and the side are checked before anything is touched, so a refusal
// leaves the layout as it was.
bool MainWindow::MovePanel(const QString& name, const QString& edge, QString& reason) {
  QDockWidget* dock = nullptr;
  for (QDockWidget* each : {outlinerDock, detailsDock, contentDock}) {
    if (!each) continue;
    // A panel answers to its object name without the "Dock" ending or to its window title, in any
    // letter case.
    if (each->objectName().compare(name + QStringLiteral("Dock"), Qt::CaseInsensitive) == 0 ||
        each->windowTitle().compare(name, Qt::CaseInsensitive) == 0) {
      dock = each;
    }
  }
  if (!dock) {
    reason = QStringLiteral("there is no panel called %1; this window has Outliner, Details and Content").arg(name);
    return false;
  }
  const qsizetype colon = edge.indexOf(QLatin1Char(':'));
  const QString side = (colon < 0 ? edge : edge.left(colon)).toLower();
  bool read = false;
  const qlonglong wide = colon < 0 ? 0 : edge.mid(colon + 1).toLongLong(&read);
  // The number is read as 64 bits and checked against the range of int, since a plain cast could
  // turn a huge figure into a different size. Anything unreadable or out of range becomes 0, which
  // means no size was asked for: "left:abc" still docks on the left.
  const int size = read && wide >= INT_MIN && wide <= INT_MAX ? int(wide) : 0;
  Qt::DockWidgetArea area = Qt::NoDockWidgetArea;
  if (side == QLatin1String("left")) area = Qt::LeftDockWidgetArea;
  if (side == QLatin1String("right")) area = Qt::RightDockWidgetArea;
  if (side == QLatin1String("top")) area = Qt::TopDockWidgetArea;
  if (side == QLatin1String("bottom")) area = Qt::BottomDockWidgetArea;
  if (area == Qt::NoDockWidgetArea) {
    reason = QStringLiteral("%1 is not an edge; the edges are left, right, top and bottom").arg(edge);
    return false;
  }
  dock->setFloating(false);
  addDockWidget(area, dock);
  dock->setVisible(true);
  if (size > 0) {
    // The size is a width at the left and right edges and a height at the top and bottom, so the
    // direction of the resize follows the edge.
    const bool across = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    resizeDocks({dock}, {size}, across ? Qt::Horizontal : Qt::Vertical);
  }
  return true;
}

// Mnemonic marks are removed before comparing, so "view" finds a menu written "&View". The answer
// is also null when the matching entry of the bar opens no menu.
QMenu* MainWindow::MenuNamed(const QString& title) const {
  for (QAction* action : menuBar()->actions()) {
    QString text = action->text();
    text.remove(QLatin1Char('&'));
    if (text.compare(title, Qt::CaseInsensitive) == 0) return action->menu();
  }
  return nullptr;
}

// A show flag is known only by its action's object name beginning with "Show", case included; an
// action named otherwise is not listed.
QStringList MainWindow::ShowFlagNames() const {
  QStringList names;
  for (const QAction* action : findChildren<QAction*>()) {
    if (action->objectName().startsWith(QStringLiteral("Show"))) names << action->objectName();
  }
  return names;
}

bool MainWindow::UseShowFlag(const QString& name, bool on, QString& reason) {
  for (QAction* action : findChildren<QAction*>()) {
    if (action->objectName() != name) continue;
    // Setting the state emits toggled, and only when it changes, but never triggered. Work hung on
    // triggered alone would not run from here.
    action->setChecked(on);
    return true;
  }
  reason = QStringLiteral("there is no show flag called %1 in the View menu; it carries %2")
               .arg(name, ShowFlagNames().join(QStringLiteral(", ")));
  return false;
}

bool MainWindow::UseDrawStyle(const QString& name, QString& reason) {
  QAction* row = nullptr;
  if (viewMenu) {
    for (QAction* action : viewMenu->actions()) {
      // The submenu is found by its exact text, as are the rows in it, so a changed label or an
      // added mnemonic has to be matched here and in the callers' names.
      if (!action->menu() || action->text() != QLatin1String("Draw Style")) continue;
      for (QAction* style : action->menu()->actions()) {
        if (style->text() == name) row = style;
      }
    }
  }
  if (!row) {
    reason = QStringLiteral(
                 "there is no Draw Style row called %1; the View menu carries Points, Wireframe, Hidden Line, No "
                 "Shading, Shaded, Flat Lines")
                 .arg(name);
    return false;
  }
  // The row is triggered as a click would do it, so that whatever listens for triggered runs as
  // well as any change of its check mark.
  row->activate(QAction::Trigger);
  return true;
}

QStringList MainWindow::AssistSaid() const {
  const AssistPage* page = projectLife().TheAssistPage();
  return page ? QStringList(page->WhatItSays()) : QStringList();
}

void MainWindow::AskAssist(const QString& question) {
  if (AssistPage* page = projectLife().TheAssistPage()) page->Send(question);
}

// On success out holds the info line as it reads once the figure has the focus; on failure it
// holds the reason. The caller must look at the result to tell the two apart.
bool MainWindow::FocusSlmFigure(const QString& name, QString& out) {
  QWidget* panel = slmDock ? static_cast<QWidget*>(slmHub().slmPlanSheet) : nullptr;
  QWidget* figure = panel ? panel->findChild<QWidget*>(name) : nullptr;
  auto* info = panel ? panel->findChild<QLabel*>(QStringLiteral("SlmInfoLine")) : nullptr;
  if (!figure || !info) {
    out = QStringLiteral("the SLM panel has no figure called %1 in it").arg(name);
    return false;
  }
  // A widget also counts as not visible when a parent of it is hidden, and a hidden widget cannot
  // hold the focus.
  if (!figure->isVisible()) {
    out = QStringLiteral(
              "%1 is not on screen in the %2 workspace. The keyboard cannot reach it, and it did not fill the info "
              "line")
              .arg(name, CurrentWorkspace());
    return false;
  }
  // The window is brought forward before the focus is asked for, because a widget has the focus
  // only while its window is the active one. In an inactive window setFocus is merely remembered.
  figure->window()->raise();
  figure->window()->activateWindow();
  if (!figure->window()->isActiveWindow()) QApplication::setActiveWindow(figure->window());
  figure->setFocus(Qt::TabFocusReason);
  // The focus is checked rather than assumed: without it the info line may still speak of another
  // row.
  if (figure->hasFocus()) {
    out = info->text();
    return true;
  }
  out = QStringLiteral("%1 did not take the keyboard focus%2. The info line does not hold this row's reason")
            .arg(figure->objectName(),
                 isActiveWindow() ? QString() : QStringLiteral(" and this window is not the active one"));
  return false;
}

bool MainWindow::ListenForModels(const QString& path, QString& reason) {
  return hand && hand->Listen(path, reason);
}

// The layers are painted from back to front, and their order decides what covers what: the window,
// the viewport's frame, the widgets over the viewport, the hand overlay, then other visible
// top-level windows.
QImage MainWindow::AsDrawn() const {
  QImage picture = const_cast<MainWindow*>(this)->grab().toImage();
  QPainter painter(&picture);
  if (viewport && viewport->isVisible()) {
    const QPoint at = viewport->mapTo(this, QPoint(0, 0));
    // The frame covers whatever the grab had drawn in the viewport's place, so the viewport's own
    // child widgets are painted again on top of it. Children that are windows are left to the loop
    // over top-level widgets.
    painter.drawImage(at, viewport->grabFramebuffer());
    for (QObject* child : viewport->children()) {
      auto* overlay = qobject_cast<QWidget*>(child);
      if (!overlay || !overlay->isVisible() || overlay->isWindow()) continue;
      painter.drawPixmap(overlay->mapTo(this, QPoint(0, 0)), overlay->grab());
    }
  }
  // With no render flags the overlay's background is not filled in, which keeps the picture
  // beneath it visible.
  if (handOverlay) handOverlay->render(&painter, QPoint(0, 0), QRegion(), QWidget::RenderFlags());
  const QRect inside = rect();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == this || !top->isVisible()) continue;
    if (auto* menu = qobject_cast<QMenu*>(top)) {
      QPoint at = mapFromGlobal(menu->mapToGlobal(QPoint(0, 0)));
      // A menu whose corner lies outside the window is moved to a fixed place inside, or it would
      // be cut off or missing from the picture.
      if (!inside.contains(at)) at = QPoint(40, 60);
      const QRect area(at, menu->size());
      painter.fillRect(area, menu->palette().brush(QPalette::Window));
      painter.drawPixmap(at, menu->grab());
      continue;
    }
    const QPixmap shot = top->grab();
    const QPoint corner = mapFromGlobal(top->mapToGlobal(QPoint(0, 0)));
    const QPoint centre = mapFromGlobal(top->mapToGlobal(top->rect().center()));
    // A window is drawn in its true place only when both its corner and its centre fall inside
    // this one; otherwise it is centred.
    if (inside.contains(corner) && inside.contains(centre)) {
      painter.drawPixmap(corner, shot);
    } else {
      // Pixel sizes are divided by the pixel ratio because the painter works in logical units. At
      // ratio 2 a picture 1600 pixels wide is 800 units and a shot of 600 is 300, so the shot
      // starts at (800 - 300) / 2 = 250.
      const QSizeF whole = QSizeF(picture.size()) / picture.devicePixelRatio();
      const QSizeF part = QSizeF(shot.size()) / shot.devicePixelRatio();
      painter.drawPixmap(QPointF((whole.width() - part.width()) / 2, (whole.height() - part.height()) / 2), shot);
    }
  }
  // The painter has to let go of the image before it is handed back.
  painter.end();
  return picture;
}

// The tool row's readouts under the window's own names; each answers empty, or false,
// while the window has no tool row.
QStringList MainWindow::ToolRowSaid() const { return toolRow ? toolRow->Said() : QStringList(); }

QStringList MainWindow::ToolRowSaidFor(const QString& subject) const {
  return toolRow ? toolRow->SaidFor(subject) : QStringList();
}

QStringList MainWindow::ToolRowFor(const QString& subject) const {
  return toolRow ? toolRow->RowFor(subject) : QStringList();
}

QStringList MainWindow::ToolRowPanelsFor(const QString& subject) const {
  return toolRow ? toolRow->PanelsFor(subject) : QStringList();
}

QStringList MainWindow::ToolRowPanelList(const QString& panelName) {
  return toolRow ? toolRow->PanelListSaid(panelName) : QStringList();
}

QStringList MainWindow::ToolRowFacesFor(const QString& subject) const {
  return toolRow ? toolRow->FacesFor(subject) : QStringList();
}

QStringList MainWindow::ToolRowSubjects() const { return toolRow ? toolRow->SubjectsWithARow() : QStringList(); }

bool MainWindow::ToolRowOverflowing() const { return toolRow && toolRow->Overflowing(); }

QStringList MainWindow::BodyMenuSaid() const { return toolRow ? toolRow->BodyMenuSaid() : QStringList(); }
