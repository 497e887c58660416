// The menu bar's machinery: the adding methods and their why-not table, the refreshes
// that grey, explain and hide entries, the assembly of the twenty menus, the label
// index, the row walk and the lookups by id, and which task menus a workspace shows.
#include "window/MainWindow.h"

#include "window/CamFamily.h"
#include "window/MainWindowMenusKit.h"

#include "commands/ToolRow.h"
#include "common/HandId.h"
#include "engine/Engine.h"
#include "sketch/SketchPanel.h"
#include "window/CommandRegistry.h"
#include "window/WindowBuilding.h"
#include "window/Workspaces.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>

namespace MenusKit {

QString NoEngine() {
  return Engine::Locate().isEmpty() ? QStringLiteral("the Kesk command line is not beside this window") : QString();
}

const QList<ImportFormat>& Formats() {
  static const QList<ImportFormat> formats{
      {QStringLiteral("STEP"), QStringLiteral("step"), {QStringLiteral(".step"), QStringLiteral(".stp")}},
      {QStringLiteral("IGES"), QStringLiteral("iges"), {QStringLiteral(".iges"), QStringLiteral(".igs")}},
      {QStringLiteral("BREP"), QStringLiteral("brep"), {QStringLiteral(".brep"), QStringLiteral(".brp")}},
      {QStringLiteral("STL"), QStringLiteral("stl"), {QStringLiteral(".stl")}},
      {QStringLiteral("OBJ"), QStringLiteral("obj"), {QStringLiteral(".obj")}},
      {QStringLiteral("PLY"), QStringLiteral("ply"), {QStringLiteral(".ply")}},
      {QStringLiteral("3MF"), QStringLiteral("3mf"), {QStringLiteral(".3mf")}},
      {QStringLiteral("OFF"), QStringLiteral("off"), {QStringLiteral(".off")}},
      {QStringLiteral("FCStd"), QStringLiteral("fcstd"), {QStringLiteral(".fcstd")}},
      {QStringLiteral("DXF"), QStringLiteral("dxf"), {QStringLiteral(".dxf")}},
      {QStringLiteral("SVG"), QStringLiteral("svg"), {QStringLiteral(".svg")}},
  };
  return formats;
}

QString Plain(const QString& title) {
  QString plain = title;
  plain.remove(QLatin1Char('&'));
  return plain;
}

void TipsEverywhere(QMenu* menu) {
  if (!menu) return;
  menu->setToolTipsVisible(true);
  for (QAction* action : menu->actions())
    if (action->menu()) TipsEverywhere(action->menu());
}

}  // namespace MenusKit

namespace {

// A why-not reason that begins so takes its entry out of the menu while it holds.
bool HidesEntry(const QString& reason) {
  return reason.startsWith(QLatin1String("Not available"));
}

void ApplyWhyNot(QAction* action, const QString& reason) {
  action->setEnabled(reason.isEmpty());
  action->setStatusTip(reason);
  action->setToolTip(reason);
}

// Emits the menu's about-to-show, then that of each submenu, depth first.
void OpenAsIfShown(QMenu* menu) {
  if (!menu) return;
  emit menu->aboutToShow();
  QList<QPointer<QMenu>> submenus;
  for (QAction* action : menu->actions())
    if (action->menu()) submenus << action->menu();
  for (const QPointer<QMenu>& submenu : submenus) OpenAsIfShown(submenu);
}

void IndexMenu(QMenu* menu, QHash<QString, QPointer<QAction>>& index) {
  menu->setToolTipsVisible(true);
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    if (action->menu()) {
      IndexMenu(action->menu(), index);
      continue;
    }
    if (!index.contains(action->text())) index.insert(action->text(), action);
  }
}

QAction* CommandIn(const QMenu* menu, const QString& id) {
  for (QAction* action : menu->actions()) {
    if (action->menu()) {
      if (QAction* found = CommandIn(action->menu(), id)) return found;
      continue;
    }
    if (action->property("handId").toString() == id) return action;
  }
  return nullptr;
}

void IdsIn(const QMenu* menu, QStringList& ids) {
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    if (action->menu()) {
      IdsIn(action->menu(), ids);
      continue;
    }
    const QString id = action->property("handId").toString();
    if (!id.isEmpty() && !ids.contains(id)) ids << id;
  }
}

struct RowWalk {
  const QSet<QAction*>* borrowed;
  QSet<QAction*> seen;
  QList<MainWindow::MenuRow> rows;

  void Walk(const QMenu* menu, const QString& top, const QString& path) {
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      if (action->menu()) {
        Walk(action->menu(), top, path + QStringLiteral(" > ") + MenusKit::Plain(action->menu()->title()));
        continue;
      }
      MainWindow::MenuRow row;
      row.top = top;
      row.path = path + QStringLiteral(" > ") + action->text();
      row.label = action->text();
      row.id = action->property("handId").toString();
      row.enabled = action->isEnabled();
      row.tip = action->statusTip();
      row.gap = action->property("keskMenuGap").toBool();
      row.action = action;
      if (borrowed->contains(action) && top == QLatin1String("File")) {
        row.repeat = true;
      } else {
        row.repeat = seen.contains(action);
        seen.insert(action);
      }
      rows << row;
    }
  }
};

}  // namespace

// ---- The adding methods ----

QAction* MainWindow::MenuAct(QMenu* menu, const QString& label, const QString& id, const std::function<void()>& run,
                             const WhyNotFn& whyNot) {
  QAction* action = menu->addAction(label);
  HandId(action, id);
  connect(action, &QAction::triggered, this, [run] {
    if (run) run();
  });
  if (whyNot) {
    whyNots.insert(action, whyNot);
    // An entry whose menu goes before the window leaves the table with it.
    connect(action, &QObject::destroyed, this, [this, action] { whyNots.remove(action); });
  }
  return action;
}

QAction* MainWindow::MenuTry(QMenu* menu, const QString& label, const QString& id, const QString& act,
                             const TryFn& run, const WhyNotFn& whyNot) {
  auto wrapped = [this, act, run] {
    QString reason;
    if (!run(reason) && !reason.isEmpty()) SayRefused(act, reason);
  };
  return MenuAct(menu, label, id, wrapped, whyNot);
}

QAction* MainWindow::MenuStrip(QMenu* menu, const QString& label, const QString& id, const QString& buttonId) {
  auto run = [this, buttonId](QString& why) { return toolRow ? toolRow->Press(buttonId, why) : false; };
  auto whyNot = [this, buttonId]() -> QString {
    if (!toolRow) return QStringLiteral("the tool strip is not built yet");
    QString why;
    return toolRow->CanAct(buttonId, why) ? QString() : why;
  };
  QAction* action = MenuTry(menu, label, id, label, run, whyNot);
  action->setProperty(MenusKit::kReadsToolRow, true);
  return action;
}

SketchPanel* MainWindow::DirectSketchPanel() {
  // The window has hundreds of children of its own (its actions among them), and every
  // sketch entry asks at every noting of the menus: they are searched again only when
  // one came or went (a child's type, unlike its name, never changes).
  if (directSketchSearched != directChildrenMoves) {
    directSketch = findChild<SketchPanel*>(QString(), Qt::FindDirectChildrenOnly);
    directSketchSearched = directChildrenMoves;
  }
  return directSketch.data();
}

SketchPanel* MainWindow::MenusSketchPanel() {
  // A search of the whole window for each entry that reads the panel, each time the
  // menus are noted, was much of what building the window cost: the panel found deep in
  // the window is held (and looked for again should it go).
  if (SketchPanel* direct = DirectSketchPanel()) return direct;
  if (!heldSketchPanel) {
    // The Sketch dock's panel is made on first reach.
    if (sketchPanel.Available()) sketchPanel.Get();
    heldSketchPanel = findChild<SketchPanel*>();
  }
  return heldSketchPanel.data();
}

QAction* MainWindow::MenuPanel(QMenu* menu, const QString& label, const QString& id, const QString& control) {
  auto find = [this, control](QWidget** box) -> QWidget* {
    const SketchPanel* panel = MenusSketchPanel();
    return panel ? panel->Control(control, box) : nullptr;
  };
  auto run = [find] {
    QWidget* box = nullptr;
    QWidget* widget = find(&box);
    if (!widget || !widget->isEnabled()) return;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->click();
  };
  auto whyNot = [find, control]() -> QString {
    QWidget* box = nullptr;
    const QWidget* widget = find(&box);
    if (!widget) return QStringLiteral("the sketch panel has no %1 control").arg(control);
    if (widget->isEnabled()) return QString();
    QString tip = box ? box->toolTip() : QString();
    if (tip.isEmpty()) tip = widget->toolTip();
    return tip.isEmpty() ? QStringLiteral("No sketch is open") : tip;
  };
  QAction* action = MenuAct(menu, label, id, run, whyNot);
  action->setProperty(MenusKit::kReadsSketchPanel, true);
  return action;
}

QAction* MainWindow::MenuGap(QMenu* menu, const QString& label, const QString& id, const QString& reason) {
  // Parented to the menu but never added to it: only a search by hand id meets it.
  auto* action = new QAction(label, menu);
  action->setVisible(false);
  HandId(action, id);
  action->setProperty("keskMenuGap", true);
  action->setEnabled(false);
  action->setStatusTip(reason);
  action->setToolTip(reason);
  return action;
}

// ---- The refreshes ----

bool MainWindow::NoteMenu(QMenu* menu) {
  if (!menu) return false;
  CommandRegistry::For(this)->Refresh();
  const QList<QAction*> entries = menu->actions();
  for (QAction* action : entries) {
    if (action->menu()) {
      NoteMenu(action->menu());
      continue;
    }
    const auto found = whyNots.constFind(action);
    if (found == whyNots.constEnd()) continue;
    const QString reason = (*found)();
    ApplyWhyNot(action, reason);
    action->setVisible(!HidesEntry(reason));
  }
  return HideEmptyMenus(menu);
}

void MainWindow::NoteCommands() {
  // While the window is being built its commands are noted once, when the menus, the
  // tool row and the toolbar all hold them: every noting asks each command why not.
  if (!commandsNoted) return;
  // While the window is built, an entry that reads the Sketch dock's panel waits for the
  // panel (made once the window has drawn, it notes the commands then): asking it would
  // make it while the window starts. An entry that reads the tool row (a command that
  // drives a tool of the row does) waits for the row the same way, however late.
  const bool panelLater = !sketchPanel.Reached() && WindowBuilding::Now(this);
  const bool rowLater = !toolRow.Reached();
  CommandRegistry::For(this)->Refresh([rowLater](const UserCommand& command) {
    return rowLater && !command.tool.isEmpty();
  });
  for (auto it = whyNots.constBegin(); it != whyNots.constEnd(); ++it) {
    if (panelLater && it.key()->property(MenusKit::kReadsSketchPanel).toBool()) continue;
    if (rowLater && it.key()->property(MenusKit::kReadsToolRow).toBool()) continue;
    ApplyWhyNot(it.key(), it.value()());
  }
}

void MenusKit::NoteToolRowReaders(MainWindow& window) {
  if (!window.commandsNoted) return;
  CommandRegistry::For(&window)->Refresh([](const UserCommand& command) { return command.tool.isEmpty(); });
  for (auto it = window.whyNots.constBegin(); it != window.whyNots.constEnd(); ++it)
    if (it.key()->property(kReadsToolRow).toBool()) ApplyWhyNot(it.key(), it.value()());
}

bool MainWindow::HideEmptyMenus(QMenu* menu) {
  if (!menu) return false;
  bool shows = false;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    if (QMenu* submenu = action->menu()) {
      if (submenu->property("keskKeptAway").toBool()) {
        action->setVisible(false);
        continue;
      }
      const bool inner = HideEmptyMenus(submenu);
      action->setVisible(inner);
      shows = shows || inner;
      continue;
    }
    shows = shows || action->isVisible();
  }
  return shows;
}

void MainWindow::CloseCamJobForCheck() {
  if (cam().camJobDock) cam().camJobDock->close();
}

// ---- The index, the rows and the lookups ----

QList<MainWindow::MenuRow> MainWindow::MenuRows() {
  RowWalk walk{&borrowedEntries, {}, {}};
  const QList<QAction*> tops = menuBar()->actions();
  for (QAction* top : tops) {
    QMenu* menu = top->menu();
    if (!menu) continue;
    OpenAsIfShown(menu);
    const QString title = MenusKit::Plain(menu->title());
    walk.Walk(menu, title, title);
  }
  return walk.rows;
}

void MainWindow::IndexMenuItems() {
  menuIndex.clear();
  menuIndexBuilt = true;
  for (QAction* top : menuBar()->actions())
    if (top->menu()) IndexMenu(top->menu(), menuIndex);
}

QAction* MainWindow::MenuItem(const QString& text) const {
  if (!menuIndexBuilt) return nullptr;
  return menuIndex.value(text).data();
}

QAction* MainWindow::Command(const QString& id) const {
  const QMenuBar* bar = qobject_cast<const QMenuBar*>(menuWidget());
  for (QAction* top : bar ? bar->actions() : QList<QAction*>()) {
    if (!top->menu()) continue;
    if (QAction* found = CommandIn(top->menu(), id)) return found;
  }
  // A command no menu holds yet (a tool of the bar or a row) is still the registry's.
  return CommandRegistry::For(const_cast<MainWindow*>(this))->Action(id);
}

QStringList MainWindow::CommandIds() const {
  QStringList ids;
  const QMenuBar* bar = qobject_cast<const QMenuBar*>(menuWidget());
  if (!bar) return ids;
  for (QAction* top : bar->actions())
    if (top->menu()) IdsIn(top->menu(), ids);
  return ids;
}

QStringList MainWindow::MenuItemPaths(const QString& id) {
  QStringList paths;
  for (const MenuRow& row : MenuRows())
    if (row.id == id) paths << row.path;
  return paths;
}

QStringList MainWindow::MenuBarShown() const {
  QStringList shown;
  const QMenuBar* bar = qobject_cast<const QMenuBar*>(menuWidget());
  if (!bar) return shown;
  for (QAction* top : bar->actions())
    if (top->menu() && top->isVisible()) shown << MenusKit::Plain(top->text());
  return shown;
}

void MainWindow::NoteMenusForWorkspace() {
  const QStringList taskMenus = Workspaces::TaskMenus();
  QStringList wanted;
  if (!OnHomePage()) wanted = Workspaces::TaskMenusOf(workspaces ? CurrentWorkspace() : QString());
  if (centreStack) {
    const int at = centreStack->currentIndex();
    if (at >= 0 && (at == drawingSheetPage.index || at == cadDraftPage.index)) wanted << QStringLiteral("Drawing");
  }
  if (cam().camJobDock && cam().camJobDock->isVisibleTo(this)) wanted << QStringLiteral("CAM");
  for (QAction* top : menuBar()->actions()) {
    if (!top->menu()) continue;
    const QString title = MenusKit::Plain(top->text());
    if (taskMenus.contains(title)) top->setVisible(wanted.contains(title));
  }
}

// ---- Building the bar ----

void MainWindow::BuildMenus() {
  // 1. The builders, each adding its own menu, so the call order is the bar's order.
  BuildFileMenu();
  BuildEditMenu();
  BuildViewMenu();
  BuildSketchMenu();
  BuildPartMenu();
  BuildSurfaceMenu();
  BuildMeshMenu();
  BuildMeasureMenu();
  BuildAssemblyMenu();
  BuildMotionMenu();
  BuildAnalysisMenu();
  BuildDrawingMenu();
  BuildCamMenu();
  BuildRenderMenuItems();
  BuildMediaMenu();
  BuildToolsMenu();
  BuildAiMenu();
  // 2. The Window menu, rebuilt at each opening.
  windowMenu = menuBar()->addMenu(QStringLiteral("&Window"));
  BuildWindowMenu(windowMenu);
  connect(windowMenu, &QMenu::aboutToShow, this, &MainWindow::RefreshWindowMenu);
  // 3. Help.
  BuildHelpMenu();

  // 4. The entries one menu adds to another, all or none.
  if (exportMenu) {
    exportMenu->addSeparator();
    LendFilmToMedia();
    MenuAct(exportMenu, QStringLiteral("Drawing as PDF..."), QStringLiteral("file.export.pdf-drawing"),
            [this] { ExportDrawingPdf(); }, {});
  }

  // 5. Tips, empty submenus and the refresh at each opening, per top-level menu.
  for (QAction* top : menuBar()->actions()) {
    QMenu* menu = top->menu();
    if (!menu) continue;
    MenusKit::TipsEverywhere(menu);
    HideEmptyMenus(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { NoteMenu(menu); });
  }
  // 6. A change of subject greys and explains without hiding.
  connect(this, &MainWindow::SubjectChanged, this, [this] { NoteCommands(); });
  // 7.
  IndexMenuItems();
  NoteCommands();
  NoteMenusForWorkspace();
  // 8.
  if (workspaces) connect(workspaces, &Workspaces::Applied, this, [this] { NoteMenusForWorkspace(); });
  if (centreStack)
    connect(centreStack, &QStackedWidget::currentChanged, this, [this] { NoteMenusForWorkspace(); });
  if (cam().camJobDock)
    connect(cam().camJobDock, &QDockWidget::visibilityChanged, this, [this] { NoteMenusForWorkspace(); });

  // 9. Two entries of other menus shown in the File menu as well (after the index
  //    walk, which meets them at home).
  BorrowIntoFileMenu();
}

void MainWindow::LendFilmToMedia() {
  QMenu* media = MenuNamed(QStringLiteral("Media"));
  QAction* film = Command(QStringLiteral("motion.film"));
  if (!media || !film) return;
  media->addSeparator();
  media->addAction(film);
}

void MainWindow::BorrowIntoFileMenu() {
  if (!fileMenu) return;
  const QList<QAction*> entries = fileMenu->actions();
  QAction* anchor = nullptr;
  for (int i = 0; i < entries.size(); ++i) {
    if (entries[i]->property("handId").toString() != QLatin1String("file.open-project")) continue;
    anchor = (i > 0 && entries[i - 1]->isSeparator()) ? entries[i - 1] : entries[i];
    break;
  }
  if (!anchor) return;
  for (const QString& id : {QStringLiteral("part.drawing-sheet"), QStringLiteral("part.cam-job")}) {
    QAction* borrowed = Command(id);
    if (!borrowed || borrowedEntries.contains(borrowed)) continue;
    fileMenu->insertAction(anchor, borrowed);
    borrowedEntries.insert(borrowed);
  }
}
