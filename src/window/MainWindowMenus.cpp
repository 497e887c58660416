// The menu bar's machinery: the adding methods and their why-not table, the refreshes
// that grey, explain and hide entries, the assembly of the twenty menus, the label
// index, the row walk and the lookups by id, and which task menus a workspace shows.
#include "window/MainWindow.h"
#include "window/PagesFamily.h"
#include "window/ToolRowsFamily.h"
#include "window/ReadoutsFamily.h"
#include "window/SketchFamily.h"

#include "window/CamFamily.h"
#include "window/AiMenuFamily.h"
#include "window/AnalysisMenuFamily.h"
#include "window/AssemblyMenuFamily.h"
#include "window/CamMenuFamily.h"
#include "window/DrawingMenuFamily.h"
#include "window/EditMenuFamily.h"
#include "window/FileMenuFamily.h"
#include "window/HelpMenuFamily.h"
#include "window/MediaMenuFamily.h"
#include "window/MeshMenuFamily.h"
#include "window/MotionMenuFamily.h"
#include "window/PartMenuFamily.h"
#include "window/RenderMenuFamily.h"
#include "window/SketchMenuFamily.h"
#include "window/SurfaceMenuFamily.h"
#include "window/ToolsMenuFamily.h"
#include "window/ViewMenuFamily.h"
#include "window/WindowMenuFamily.h"
#include "window/MenuBook.h"
#include "window/MainWindowMenusKit.h"

#include "commands/ToolRow.h"
#include "common/HandId.h"
#include "engine/Engine.h"
#include "sketch/SketchPanel.h"
#include "window/CommandRegistry.h"
#include "window/WindowBuilding.h"
#include "window/Workspaces.h"
#include "window/WorkspacesFamily.h"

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

QAction* MainWindow::MenuStrip(QMenu* menu, const QString& label, const QString& id, const QString& buttonId) {
  auto run = [this, buttonId](QString& why) { return toolRows().toolRow ? toolRows().toolRow->Press(buttonId, why) : false; };
  auto whyNot = [this, buttonId]() -> QString {
    if (!toolRows().toolRow) return QStringLiteral("the tool strip is not built yet");
    QString why;
    return toolRows().toolRow->CanAct(buttonId, why) ? QString() : why;
  };
  QAction* action = menus().MenuTry(menu, label, id, label, run, whyNot);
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
    if (sketch().sketchPanel.Available()) sketch().sketchPanel.Get();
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
  QAction* action = menus().MenuAct(menu, label, id, run, whyNot);
  action->setProperty(MenusKit::kReadsSketchPanel, true);
  return action;
}

void MainWindow::CloseCamJobForCheck() {
  if (cam().camJobDock) cam().camJobDock->close();
}

QAction* MainWindow::MenuItem(const QString& text) const { return menus().MenuItem(text); }

QAction* MainWindow::Command(const QString& id) const { return menus().Command(id); }

void MainWindow::NoteMenusForWorkspace() {
  const QStringList taskMenus = Workspaces::TaskMenus();
  QStringList wanted;
  if (!pages().OnHomePage()) wanted = Workspaces::TaskMenusOf(workspacesSide().CurrentWorkspace());
  if (centreStack) {
    const int at = centreStack->currentIndex();
    if (at >= 0 && (at == pages().drawingSheetPage.index || at == pages().cadDraftPage.index)) wanted << QStringLiteral("Drawing");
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
  fileMenus().BuildFileMenu();
  editMenu().BuildEditMenu();
  viewMenus().BuildViewMenu();
  sketchMenu().BuildSketchMenu();
  partMenu().BuildPartMenu();
  surfaceMenu().BuildSurfaceMenu();
  meshMenu().BuildMeshMenu();
  BuildMeasureMenu();
  assemblyMenu().BuildAssemblyMenu();
  motionMenu().BuildMotionMenu();
  analysisMenu().BuildAnalysisMenu();
  drawingMenu().BuildDrawingMenu();
  camMenu().BuildCamMenu();
  renderMenu().BuildRenderMenuItems();
  mediaMenu().BuildMediaMenu();
  toolsMenu().BuildToolsMenu();
  aiMenu().BuildAiMenu();
  // 2. The Window menu, rebuilt at each opening.
  windowMenu = menuBar()->addMenu(QStringLiteral("&Window"));
  windowMenus().BuildWindowMenu(windowMenu);
  connect(windowMenu, &QMenu::aboutToShow, this, &MainWindow::RefreshWindowMenu);
  // 3. Help.
  helpMenu().BuildHelpMenu();

  // 4. The entries one menu adds to another, all or none.
  if (fileMenus().exportMenu) {
    fileMenus().exportMenu->addSeparator();
    LendFilmToMedia();
    menus().MenuAct(fileMenus().exportMenu, QStringLiteral("Drawing as PDF..."), QStringLiteral("file.export.pdf-drawing"),
            [this] { fileMenus().ExportDrawingPdf(); }, {});
  }

  // 5. Tips, empty submenus and the refresh at each opening, per top-level menu.
  for (QAction* top : menuBar()->actions()) {
    QMenu* menu = top->menu();
    if (!menu) continue;
    MenusKit::TipsEverywhere(menu);
    menus().HideEmptyMenus(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { menus().NoteMenu(menu); });
  }
  // 6. A change of subject greys and explains without hiding.
  connect(this, &MainWindow::SubjectChanged, this, [this] { menus().NoteCommands(); });
  // 7.
  menus().IndexMenuItems();
  menus().NoteCommands();
  NoteMenusForWorkspace();
  // 8.
  if (Workspaces* workspaces = workspacesSide().workspaces)
    connect(workspaces, &Workspaces::Applied, this, [this] { NoteMenusForWorkspace(); });
  if (centreStack)
    connect(centreStack, &QStackedWidget::currentChanged, this, [this] { NoteMenusForWorkspace(); });
  if (cam().camJobDock)
    connect(cam().camJobDock, &QDockWidget::visibilityChanged, this, [this] { NoteMenusForWorkspace(); });

  // 9. Two entries of other menus shown in the File menu as well (after the index
  //    walk, which meets them at home).
  BorrowIntoFileMenu();
}

void MainWindow::LendFilmToMedia() {
  QMenu* media = readouts().MenuNamed(QStringLiteral("Media"));
  QAction* film = Command(QStringLiteral("motion.film"));
  if (!media || !film) return;
  media->addSeparator();
  media->addAction(film);
}

void MainWindow::BorrowIntoFileMenu() {
  if (!fileMenus().fileMenu) return;
  const QList<QAction*> entries = fileMenus().fileMenu->actions();
  QAction* anchor = nullptr;
  for (int i = 0; i < entries.size(); ++i) {
    if (entries[i]->property("handId").toString() != QLatin1String("file.open-project")) continue;
    anchor = (i > 0 && entries[i - 1]->isSeparator()) ? entries[i - 1] : entries[i];
    break;
  }
  if (!anchor) return;
  for (const QString& id : {QStringLiteral("part.drawing-sheet"), QStringLiteral("part.cam-job")}) {
    QAction* borrowed = Command(id);
    if (!borrowed || menus().borrowedEntries.contains(borrowed)) continue;
    fileMenus().fileMenu->insertAction(anchor, borrowed);
    menus().borrowedEntries.insert(borrowed);
  }
}
