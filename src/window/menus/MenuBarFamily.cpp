// The menu bar's framework: the adding methods of the tool row and the sketch panel,
// the assembly of the twenty menus and their wiring, which task menus a workspace
// shows, the entries one menu lends another, and Undo and Redo named afresh.
#include "window/menus/MenuBarFamily.h"
#include "window/menus/MenuBarContext.h"
#include "window/taskmenus/MeasureMenuFamily.h"
#include "window/WindowEvents.h"
#include "window/docks/PagesFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/StepsFamily.h"

#include "window/workbenches/CamFamily.h"
#include "window/taskmenus/AiMenuFamily.h"
#include "window/taskmenus/AnalysisMenuFamily.h"
#include "window/taskmenus/AssemblyMenuFamily.h"
#include "window/taskmenus/CamMenuFamily.h"
#include "window/taskmenus/DrawingMenuFamily.h"
#include "window/menus/EditMenuFamily.h"
#include "window/menus/FileMenuFamily.h"
#include "window/menus/HelpMenuFamily.h"
#include "window/taskmenus/MediaMenuFamily.h"
#include "window/taskmenus/MeshMenuFamily.h"
#include "window/taskmenus/MotionMenuFamily.h"
#include "window/taskmenus/PartMenuFamily.h"
#include "window/taskmenus/RenderMenuFamily.h"
#include "window/taskmenus/SketchMenuFamily.h"
#include "window/taskmenus/SurfaceMenuFamily.h"
#include "window/menus/ToolsMenuFamily.h"
#include "window/menus/ViewMenuFamily.h"
#include "window/menus/WindowMenuFamily.h"
#include "window/menus/MenuBook.h"
#include "window/MainWindowMenusKit.h"

#include "commands/ToolRow.h"
#include "common/HandId.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "project/History.h"
#include "window/CentreStack.h"
#include "sketch/SketchPanel.h"
#include "window/chrome/CommandRegistry.h"
#include "window/WindowBuilding.h"
#include "window/Workspaces.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMainWindow>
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

// A disabled label carries its reason after "  -  ": the menu shows the word and the
// tips say why.
void CutUndoAtReason(QAction* action) {
  const QString mark = QStringLiteral("  -  ");
  const QString text = action->text();
  const qsizetype at = text.indexOf(mark);
  if (at >= 0 && !action->isEnabled()) {
    const QString why = text.mid(at + mark.size());
    action->setText(text.left(at));
    action->setStatusTip(why);
    action->setToolTip(why);
  } else {
    action->setStatusTip(QString());
    action->setToolTip(QString());
  }
}

}  // namespace

MenuBarFamily::MenuBarFamily(MenuBarContext& window) : window(window) {}

MenuBarFamily::~MenuBarFamily() = default;

void MenuBarFamily::ShowMenuBarInWindow() {
  window.Host().menuBar()->setNativeMenuBar(false);
}

QAction* MenuBarFamily::MenuStrip(QMenu* menu, const QString& label, const QString& id, const QString& buttonId) {
  auto run = [this, buttonId](QString& why) {
    ToolRow* row = window.TheToolRow();
    return row ? row->Press(buttonId, why) : false;
  };
  auto whyNot = [this, buttonId]() -> QString {
    ToolRow* row = window.TheToolRow();
    if (!row) return QStringLiteral("the tool strip is not built yet");
    QString why;
    // Live exactly when pressing the button would act in this workspace.
    return row->CanActHere(buttonId, why) ? QString() : why;
  };
  QAction* action = window.menus().MenuTry(menu, label, id, label, run, whyNot);
  action->setProperty(MenusKit::kReadsToolRow, true);
  return action;
}

SketchPanel* MenuBarFamily::DirectSketchPanel() {
  // The window has hundreds of children of its own (its actions among them), and every
  // sketch entry asks at every noting of the menus: they are searched again only when
  // one came or went (a child's type, unlike its name, never changes).
  const quint64 moves = window.DirectChildrenMoves();
  if (directSketchSearched != moves) {
    directSketch = window.Host().findChild<SketchPanel*>(QString(), Qt::FindDirectChildrenOnly);
    directSketchSearched = moves;
  }
  return directSketch.data();
}

SketchPanel* MenuBarFamily::MenusSketchPanel() {
  // A search of the whole window for each entry that reads the panel, each time the
  // menus are noted, was much of what building the window cost: the panel found deep in
  // the window is held (and looked for again should it go).
  if (SketchPanel* direct = DirectSketchPanel()) return direct;
  if (!heldSketchPanel) {
    // The Sketch dock's panel is made on first reach.
    if (window.sketch().sketchPanel.Available()) window.sketch().sketchPanel.Get();
    heldSketchPanel = window.Host().findChild<SketchPanel*>();
  }
  return heldSketchPanel.data();
}

QAction* MenuBarFamily::MenuPanel(QMenu* menu, const QString& label, const QString& id, const QString& control) {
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
  QAction* action = window.menus().MenuAct(menu, label, id, run, whyNot);
  action->setProperty(MenusKit::kReadsSketchPanel, true);
  return action;
}

void MenuBarFamily::CloseCamJobForCheck() {
  if (window.cam().camJobDock) window.cam().camJobDock->close();
}

void MenuBarFamily::NoteMenusForWorkspace() {
  const QStringList taskMenus = Workspaces::TaskMenus();
  QStringList wanted;
  if (!window.OnHomePage()) wanted = Workspaces::TaskMenusOf(window.CurrentWorkspace());
  if (const CentreStack* stack = window.Centre()) {
    const int at = stack->currentIndex();
    // A drawing's sheet offers the drawing's menu alone: the part's modelling menus do
    // nothing on a sheet.
    if (at >= 0 && at == window.pages().drawingSheetPage.index) wanted = QStringList{QStringLiteral("Drawing")};
    if (at >= 0 && at == window.pages().cadDraftPage.index) wanted << QStringLiteral("Drawing");
  }
  const QDockWidget* camJob = window.cam().camJobDock;
  if (camJob && camJob->isVisibleTo(&window.Host())) wanted << QStringLiteral("CAM");
  for (QAction* top : window.Host().menuBar()->actions()) {
    if (!top->menu()) continue;
    const QString title = MenusKit::Plain(top->text());
    if (taskMenus.contains(title)) top->setVisible(wanted.contains(title));
  }
}

// ---- Building the bar ----

void MenuBarFamily::BuildMenus() {
  // 1. The builders, each adding its own menu, so the call order is the bar's order.
  window.fileMenus().BuildFileMenu();
  window.editMenu().BuildEditMenu();
  window.viewMenus().BuildViewMenu();
  window.sketchMenu().BuildSketchMenu();
  window.partMenu().BuildPartMenu();
  window.surfaceMenu().BuildSurfaceMenu();
  window.meshMenu().BuildMeshMenu();
  window.measureMenu().BuildMeasureMenu();
  window.assemblyMenu().BuildAssemblyMenu();
  window.motionMenu().BuildMotionMenu();
  window.analysisMenu().BuildAnalysisMenu();
  window.drawingMenu().BuildDrawingMenu();
  window.camMenu().BuildCamMenu();
  window.renderMenu().BuildRenderMenuItems();
  window.mediaMenu().BuildMediaMenu();
  window.toolsMenu().BuildToolsMenu();
  window.aiMenu().BuildAiMenu();
  // 2. The Window menu, rebuilt at each opening.
  QMenuBar* bar = window.Host().menuBar();
  windowMenu = bar->addMenu(QStringLiteral("&Window"));
  window.windowMenus().BuildWindowMenu(windowMenu);
  connect(windowMenu, &QMenu::aboutToShow, this, &MenuBarFamily::RefreshWindowMenu);
  // 3. Help.
  window.helpMenu().BuildHelpMenu();

  // 4. The entries one menu adds to another, all or none.
  MenuBook& book = window.menus();
  if (QMenu* exportMenu = window.fileMenus().exportMenu) {
    exportMenu->addSeparator();
    LendFilmToMedia();
    // The drawing's DXF is found where its PDF is, not only on the sheet's page.
    book.MenuAct(exportMenu, QStringLiteral("Drawing as DXF..."), QStringLiteral("file.export.dxf-drawing"),
                 [this] { window.fileMenus().ExportDrawingAs(QStringLiteral("DXF")); }, {});
    book.MenuAct(exportMenu, QStringLiteral("Drawing as PDF..."), QStringLiteral("file.export.pdf-drawing"),
                 [this] { window.fileMenus().ExportDrawingPdf(); }, {});
  }

  // 5. Tips, empty submenus and the refresh at each opening, per top-level menu.
  for (QAction* top : bar->actions()) {
    QMenu* menu = top->menu();
    if (!menu) continue;
    MenusKit::TipsEverywhere(menu);
    book.HideEmptyMenus(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { window.menus().NoteMenu(menu); });
  }
  // 6. A change of subject greys and explains without hiding.
  connect(&window.Events(), &WindowEvents::SubjectChanged, this, [this] { window.menus().NoteCommands(); });
  // 7.
  book.IndexMenuItems();
  book.NoteCommands();
  NoteMenusForWorkspace();
  // 8.
  if (Workspaces* workspaces = window.TheWorkspaces())
    connect(workspaces, &Workspaces::Applied, this, [this] { NoteMenusForWorkspace(); });
  if (CentreStack* stack = window.Centre())
    connect(stack, &QStackedWidget::currentChanged, this, [this] { NoteMenusForWorkspace(); });
  if (QDockWidget* camJob = window.cam().camJobDock)
    connect(camJob, &QDockWidget::visibilityChanged, this, [this] { NoteMenusForWorkspace(); });

  // 9. Two entries of other menus shown in the File menu as well (after the index
  //    walk, which meets them at home).
  BorrowIntoFileMenu();
}

void MenuBarFamily::LendFilmToMedia() {
  QMenu* media = window.MenuNamed(QStringLiteral("Media"));
  QAction* film = window.menus().Command(QStringLiteral("motion.film"));
  if (!media || !film) return;
  media->addSeparator();
  media->addAction(film);
}

void MenuBarFamily::BorrowIntoFileMenu() {
  QMenu* fileMenu = window.fileMenus().fileMenu;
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
    QAction* borrowed = window.menus().Command(id);
    if (!borrowed || window.menus().borrowedEntries.contains(borrowed)) continue;
    fileMenu->insertAction(anchor, borrowed);
    window.menus().borrowedEntries.insert(borrowed);
  }
}

void MenuBarFamily::RefreshEditMenu() {
  const EngineSession* session = window.Session();
  const int handAt = window.HandAt();
  const int handOf = window.HandOf();
  const History* history = window.TheHistory();
  StepsFamily& steps = window.steps();
  // The labels are the document in front's; a tab switch brings its steps forward here.
  steps.FollowFront();
  const bool handHistory = session && session->alive && handOf > 1;
  if (undoAction) {
    if (!steps.userUndo.isEmpty()) {
      undoAction->setEnabled(true);
      // A step that stands for the history's newest act in force takes it back past the
      // acts recorded for good since, and the history's own label says so beforehand.
      const StepsFamily::UserStep& newest = steps.userUndo.last();
      const bool historyAct = history && !history->undoStack.isEmpty() && !newest.absorbsActs &&
                              newest.foldedActs == 0 && newest.act >= 0 && newest.act == history->undoStack.last();
      undoAction->setText(historyAct ? history->UndoLabel()
                                     : QStringLiteral("Undo %1").arg(steps.UndoTitleNow()));
    } else if (handHistory && steps.HandTravelsBackFrom(handAt)) {
      undoAction->setEnabled(true);
      undoAction->setText(QStringLiteral("Undo the last change to %1  (%2 / %3)")
                              .arg(window.PartName(), QString::number(handAt), QString::number(handOf)));
    } else if (!history || steps.OtherDocumentsHoldSteps()) {
      // What the history holds is another document's to take back.
      undoAction->setEnabled(false);
      undoAction->setText(QStringLiteral("Undo  -  nothing to undo yet"));
    } else {
      undoAction->setEnabled(!history->undoStack.isEmpty());
      undoAction->setText(history->UndoLabel());
    }
  }
  if (redoAction) {
    if (!steps.userRedo.isEmpty()) {
      redoAction->setEnabled(true);
      redoAction->setText(QStringLiteral("Redo %1").arg(steps.RedoTitleNow()));
    } else if (handHistory && handAt < handOf) {
      redoAction->setEnabled(true);
      redoAction->setText(QStringLiteral("Redo the last change to %1  (%2 / %3)")
                              .arg(window.PartName(), QString::number(handAt), QString::number(handOf)));
    } else if (!history || steps.OtherDocumentsHoldSteps()) {
      redoAction->setEnabled(false);
      redoAction->setText(QStringLiteral("Redo  -  nothing to redo yet"));
    } else {
      redoAction->setEnabled(!history->redoStack.isEmpty());
      redoAction->setText(history->RedoLabel());
    }
  }
  for (QAction* action : {undoAction, redoAction}) {
    if (action) CutUndoAtReason(action);
  }
}

void MenuBarFamily::RefreshWindowMenu() {
  if (windowMenu) window.windowMenus().BuildWindowMenu(windowMenu);
}
