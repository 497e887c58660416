// The window read back for the model's hand.

#include "window/chrome/ReadoutsFamily.h"

#include "window/chrome/ReadoutsContext.h"
#include "window/documents/ProjectLifeFamily.h"

#include "assist/AssistPage.h"
#include "assist/HandOverlay.h"
#include "assist/SlmPlanSheet.h"
#include "commands/ToolRow.h"
#include "common/ModelHand.h"
#include "project/RecordDoors.h"
#include "studies/ResultPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/CentreStack.h"
#include "partfacts/PartSession.h"
#include "window/part/SelectionModel.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QStackedWidget>
#include <QTextDocumentFragment>
#include <QTreeWidget>

#include <algorithm>
#include <climits>

// The context is held by reference and read again at each call, so it must outlive this object. No
// QObject parent is passed, so whoever makes the family also has to delete it.
ReadoutsFamily::ReadoutsFamily(ReadoutsContext& window) : window(window) {}

// Visibility is not asked here: the row's text is given even while the label is hidden. An empty
// answer means either no label yet or a label without text.
QString ReadoutsFamily::KernelRowSaid() const {
  const QLabel* row = window.KernelRow();
  return row ? row->text() : QString();
}

// The Properties tree read back as lines is one readout under two names.
QStringList ReadoutsFamily::DetailsSaid() const {
  return window.PropertiesSaid();
}

// Looks two levels deep, a section row and then its direct children, before going on to the next
// section. The first exact, case-sensitive match in column 0 wins and the tip of its column 1 is
// returned. An empty answer can mean no tree, no such row, or a row without a tip.
QString ReadoutsFamily::DetailsTip(const QString& name) const {
  const QTreeWidget* tree = window.PropertiesTree();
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

bool ReadoutsFamily::PropertiesShowFeature() const {
  // The Properties speak of a feature only when one model tree item is selected and
  // the part in hand has a node there.
  const SelectionModel* model = SelectionModel::For(&window.Host());
  const QList<SelectionRef>& chosen = model->Selection();
  // The size is tested first because first() may not be called on an empty list.
  if (chosen.size() != 1 || chosen.first().kind != SelectionKind::TreeItem) return false;
  return !NodeAt(window.PartSpec(), chosen.first().name).isEmpty();
}

QStringList ReadoutsFamily::ResultPanelSaid() const {
  const ResultPanel* panel = window.TheResultPanel();
  return panel ? panel->WhatItSays() : QStringList();
}

// Searches the page now in front, at any depth, and no other page of the stack. Null when there is
// no centre, no page, or no doors in that page; the widget found still belongs to the page.
RecordDoors* ReadoutsFamily::DoorsShowing() const {
  const CentreStack* centre = window.Centre();
  if (!centre || !centre->currentWidget()) return nullptr;
  return centre->currentWidget()->findChild<RecordDoors*>();
}

QList<QDockWidget*> ReadoutsFamily::Panels() const {
  // In the order they were made: raising a dock moves it among the window's children.
  QList<QDockWidget*> docks = window.Host().findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly);
  // A dock without the property reads as 0 and sorts to the front, and the stable sort keeps such
  // docks in the order they were found: 3, none, 1 becomes none, 1, 3.
  std::stable_sort(docks.begin(), docks.end(), [](const QDockWidget* a, const QDockWidget* b) {
    return a->property("keskBorn").toULongLong() < b->property("keskBorn").toULongLong();
  });
  return docks;
}

// The edge reads as "side" or "side:size": "Left:320" docks the panel on the left, 320 wide. Both
// refusals fill reason and return before the window is touched, so a failed call leaves the layout
// as it was.
bool ReadoutsFamily::MovePanel(const QString& name, const QString& edge, QString& reason) {
  QDockWidget* dock = nullptr;
  for (QDockWidget* each : {window.OutlinerDock(), window.DetailsDock(), window.ContentDock()}) {
    if (!each) continue;
    // A panel answers to its object name without the "Dock" ending or to its title, in either case
    // without regard to capitals: "details" finds DetailsDock.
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
  // Size 0 stands for "move, but do not resize". "left:", "left:abc" and "left:99999999999" all
  // come to 0, the last because it does not fit an int; a negative size gets through here and is
  // passed over by the test before the resize.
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
  QMainWindow& host = window.Host();
  // The dock is taken out of floating before it is placed and shown after, so a floating or closed
  // panel also ends up visible at the edge asked for, ready for the resize below.
  dock->setFloating(false);
  host.addDockWidget(area, dock);
  dock->setVisible(true);
  if (size > 0) {
    // The size is a width at the left and right edges and a height at the top and bottom:
    // "bottom:200" asks for 200 high. Qt still holds the result within the dock's least and
    // greatest size.
    const bool across = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    host.resizeDocks({dock}, {size}, across ? Qt::Horizontal : Qt::Vertical);
  }
  return true;
}

QMenu* ReadoutsFamily::MenuNamed(const QString& title) const {
  for (QAction* action : window.Host().menuBar()->actions()) {
    QString text = action->text();
    // Mnemonic marks are taken out before comparing, so "&View" is found as "view". An entry of
    // the bar that carries no menu gives null, just as an unknown title does.
    text.remove(QLatin1Char('&'));
    if (text.compare(title, Qt::CaseInsensitive) == 0) return action->menu();
  }
  return nullptr;
}

QStringList ReadoutsFamily::ShowFlagNames() const {
  QStringList names;
  for (const QAction* action : window.Host().findChildren<QAction*>()) {
    if (action->objectName().startsWith(QStringLiteral("Show"))) names << action->objectName();
  }
  return names;
}

bool ReadoutsFamily::UseShowFlag(const QString& name, bool on, QString& reason) {
  for (QAction* action : window.Host().findChildren<QAction*>()) {
    if (action->objectName() != name) continue;
    // Sets a state rather than flipping it, so a second call with the same value changes nothing.
    // setChecked emits toggled on a change but not triggered, so a flag's work has to hang on
    // toggled.
    action->setChecked(on);
    return true;
  }
  reason = QStringLiteral("there is no show flag called %1 in the View menu; it carries %2")
               .arg(name, ShowFlagNames().join(QStringLiteral(", ")));
  return false;
}

bool ReadoutsFamily::UseDrawStyle(const QString& name, QString& reason) {
  QAction* row = nullptr;
  if (const QMenu* viewMenu = window.ViewMenu()) {
    for (QAction* action : viewMenu->actions()) {
      if (!action->menu() || action->text() != QLatin1String("Draw Style")) continue;
      for (QAction* style : action->menu()->actions()) {
        // The text must match exactly, capitals included.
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
  // Activated as a click would be, so triggered is emitted too, unlike the show flags, which are
  // only set.
  row->activate(QAction::Trigger);
  return true;
}

QStringList ReadoutsFamily::AssistSaid() const {
  const AssistPage* page = window.TheAssistPage();
  return page ? QStringList(page->WhatItSays()) : QStringList();
}

void ReadoutsFamily::AskAssist(const QString& question) {
  if (AssistPage* page = window.TheAssistPage()) page->Send(question);
}

// On success out carries the info line's text, on failure the reason. The text is read only after
// the figure has the focus, since taking the focus is what fills the line.
bool ReadoutsFamily::FocusSlmFigure(const QString& name, QString& out) {
  // The dock is asked for first because SlmPlanPanel makes the sheet when reached: without a dock
  // nothing is built.
  QWidget* panel = window.SlmDock() ? window.SlmPlanPanel() : nullptr;
  QWidget* figure = panel ? panel->findChild<QWidget*>(name) : nullptr;
  auto* info = panel ? panel->findChild<QLabel*>(QStringLiteral("SlmInfoLine")) : nullptr;
  if (!figure || !info) {
    out = QStringLiteral("the AI Jobs panel has no figure called %1 in it").arg(name);
    return false;
  }
  if (!figure->isVisible()) {
    out = QStringLiteral(
              "%1 is not on screen in the %2 workspace. The keyboard cannot reach it, and it did not fill the info "
              "line")
              .arg(name, window.CurrentWorkspace());
    return false;
  }
  figure->window()->raise();
  figure->window()->activateWindow();
  // activateWindow is only a request to the window system and may not be granted by now. A widget
  // reports hasFocus only in the active window, so Qt is told directly before the focus is set.
  if (!figure->window()->isActiveWindow()) QApplication::setActiveWindow(figure->window());
  figure->setFocus(Qt::TabFocusReason);
  if (figure->hasFocus()) {
    out = info->text();
    return true;
  }
  out = QStringLiteral("%1 did not take the keyboard focus%2. The info line does not hold this row's reason")
            .arg(figure->objectName(),
                 window.Host().isActiveWindow() ? QString() : QStringLiteral(" and this window is not the active one"));
  return false;
}

// Without a hand the answer is false and reason stays as the caller passed it.
bool ReadoutsFamily::ListenForModels(const QString& path, QString& reason) {
  ModelHand* hand = window.Hand();
  return hand && hand->Listen(path, reason);
}

// Paints the picture in layers, each over the last: the window, the viewport's frame, the widgets
// over the viewport, the hand's overlay, then the other visible top-level windows. The order
// decides what covers what.
QImage ReadoutsFamily::AsDrawn() const {
  QMainWindow& host = window.Host();
  ViewportWidget* viewport = window.Viewport();
  QImage picture = host.grab().toImage();
  QPainter painter(&picture);
  if (viewport && viewport->isVisible()) {
    const QPoint at = viewport->mapTo(&host, QPoint(0, 0));
    // The frame covers the whole viewport, including the child widgets already in the grab, so
    // those are painted again right after it.
    painter.drawImage(at, viewport->grabFramebuffer());
    for (QObject* child : viewport->children()) {
      auto* overlay = qobject_cast<QWidget*>(child);
      // A child that is a window of its own is left to the top-level loop below, else it would be
      // drawn twice.
      if (!overlay || !overlay->isVisible() || overlay->isWindow()) continue;
      painter.drawPixmap(overlay->mapTo(&host, QPoint(0, 0)), overlay->grab());
    }
  }
  // With no render flags the overlay's own background and child widgets are left out, so the
  // picture beneath stays visible.
  if (QWidget* handOverlay = window.HandOverlayWidget()) handOverlay->render(&painter, QPoint(0, 0), QRegion(), QWidget::RenderFlags());
  const QRect inside = host.rect();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == &host || !top->isVisible()) continue;
    if (auto* menu = qobject_cast<QMenu*>(top)) {
      QPoint at = host.mapFromGlobal(menu->mapToGlobal(QPoint(0, 0)));
      // A menu that opens beyond the window's edge is moved to a fixed place inside, so that it
      // still appears in the picture.
      if (!inside.contains(at)) at = QPoint(40, 60);
      const QRect area(at, menu->size());
      // The ground is filled first, else transparent parts of the menu would let the window show
      // through.
      painter.fillRect(area, menu->palette().brush(QPalette::Window));
      painter.drawPixmap(at, menu->grab());
      continue;
    }
    const QPixmap shot = top->grab();
    const QPoint corner = host.mapFromGlobal(top->mapToGlobal(QPoint(0, 0)));
    const QPoint centre = host.mapFromGlobal(top->mapToGlobal(top->rect().center()));
    // Corner and centre must both lie inside, else the window is centred on the picture. In a 1600
    // by 900 host, a 400 by 300 dialog at (1500, 100) has its centre near x 1700 and is drawn at
    // (600, 300) instead.
    if (inside.contains(corner) && inside.contains(centre)) {
      painter.drawPixmap(corner, shot);
    } else {
      // The painter counts in logical units, so pixel sizes are divided by the ratio: 3200 pixels
      // at ratio 2 are 1600 wide.
      const QSizeF whole = QSizeF(picture.size()) / picture.devicePixelRatio();
      const QSizeF part = QSizeF(shot.size()) / shot.devicePixelRatio();
      painter.drawPixmap(QPointF((whole.width() - part.width()) / 2, (whole.height() - part.height()) / 2), shot);
    }
  }
  painter.end();
  return picture;
}

// The tool row's readouts under the window's own names; each answers empty, or false,
// while the window has no tool row.
QStringList ReadoutsFamily::ToolRowSaid() const {
  // Reaching for the row makes it when it does not exist yet, so even this const readout can build
  // widgets.
  ToolRow* row = window.TheToolRow();
  return row ? row->Said() : QStringList();
}

QStringList ReadoutsFamily::ToolRowSaidFor(const QString& subject) const {
  ToolRow* row = window.TheToolRow();
  return row ? row->SaidFor(subject) : QStringList();
}

QStringList ReadoutsFamily::ToolRowFor(const QString& subject) const {
  ToolRow* row = window.TheToolRow();
  return row ? row->RowFor(subject) : QStringList();
}

QStringList ReadoutsFamily::ToolRowPanelsFor(const QString& subject) const {
  ToolRow* row = window.TheToolRow();
  return row ? row->PanelsFor(subject) : QStringList();
}

QStringList ReadoutsFamily::ToolRowPanelList(const QString& panelName) {
  ToolRow* row = window.TheToolRow();
  return row ? row->PanelListSaid(panelName) : QStringList();
}

QStringList ReadoutsFamily::ToolRowFacesFor(const QString& subject) const {
  ToolRow* row = window.TheToolRow();
  return row ? row->FacesFor(subject) : QStringList();
}

QStringList ReadoutsFamily::ToolRowSubjects() const {
  ToolRow* row = window.TheToolRow();
  return row ? row->SubjectsWithARow() : QStringList();
}

bool ReadoutsFamily::ToolRowOverflowing() const {
  const ToolRow* row = window.TheToolRow();
  return row && row->Overflowing();
}

QStringList ReadoutsFamily::BodyMenuSaid() const {
  ToolRow* row = window.TheToolRow();
  return row ? row->BodyMenuSaid() : QStringList();
}

QStringList ReadoutsFamily::StatusBarSaid() const {
  QStringList said;
  QStatusBar* bar = window.Host().findChild<QStatusBar*>();
  for (QLabel* label : window.StatusBarItems()) {
    // isVisibleTo asks whether the label would show if the bar did, so the items are still read
    // while the window itself is hidden. Without a bar the label's own hidden flag decides.
    if (!label || (bar && !label->isVisibleTo(bar)) || (!bar && label->isHidden())) continue;
    // Labels may hold markup, and a no-break space would spoil a comparison with typed text:
    // "<b>Grid</b>&nbsp;10 mm" is said as "Grid 10 mm".
    said << QTextDocumentFragment::fromHtml(label->text()).toPlainText().replace(QChar(0x00A0), QLatin1Char(' '));
  }
  return said;
}
