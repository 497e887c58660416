// The Window menu, made again each time it opens: the panels, the workspaces, the
// documents, the Messages window and the layout commands.
#include "window/docks/PanelHelpFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/menus/WindowMenuFamily.h"
#include "window/menus/WindowMenuContext.h"
#include "window/documents/DocumentsFamily.h"
#include "window/MainWindowMenusKit.h"

#include "commands/Feedback.h"
#include "common/HandId.h"
#include "common/ModelHand.h"
#include "window/chrome/CommandRegistry.h"
#include "window/Workspaces.h"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QHash>
#include <QInputDialog>
#include <QLineEdit>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>

namespace {

QAction* WindowEntry(QMenu* menu, const QString& label, const QString& id) {
  QAction* action = menu->addAction(label);
  HandId(action, id);
  return action;
}

// What each panel holds, for the menu's tool tip: the names alone leave Assist History
// and Assistant Chat, Result Summary and Results, and AI Jobs for a person to guess.
QString PanelAbout(const QString& objectName) {
  static const QHash<QString, QString> about{
      {QStringLiteral("OutlinerDock"), QStringLiteral("The parts, bodies, sketches and features of the model")},
      {QStringLiteral("DetailsDock"), QStringLiteral("The values of what is selected; some are edited here")},
      {QStringLiteral("ContentDock"), QStringLiteral("The project's folders and files")},
      {QStringLiteral("SlmPanelDock"),
       QStringLiteral("Set up and monitor AI jobs. No model runs until it is turned on.")},
      {QStringLiteral("StudyDock"), QStringLiteral("The stress study: material, supports, loads, mesh and Solve")},
      {QStringLiteral("ThermalDock"), QStringLiteral("The heat study: material, temperatures, heat flows, mesh and Solve")},
      {QStringLiteral("MediaDock"), QStringLiteral("A media file read and measured, and frames made into a time-lapse film")},
      {QStringLiteral("RecordDock"), QStringLiteral("The long results pages of the stress and heat studies")},
      {QStringLiteral("SketchDock"), QStringLiteral("The tools and constraints of the open sketch")},
      {QStringLiteral("RenderDock"), QStringLiteral("A picture of the part rendered with Blender")},
      {QStringLiteral("MeshDock"), QStringLiteral("Edits of an STL mesh with Blender")},
      {QStringLiteral("PlanDock"), QStringLiteral("The plan of the goal in hand and how far it has come")},
      {QStringLiteral("ResultDock"), QStringLiteral("A short summary of the study result shown on the part")},
      {QStringLiteral("AssistDock"), QStringLiteral("The Assist page beside the view: its history, sources and model settings")},
      {QStringLiteral("AssistChatDock"), QStringLiteral("Ask the assistant about the project, or describe a change")},
      {QStringLiteral("SampleDock"), QStringLiteral("The open sample's next steps and its README")},
      {QStringLiteral("ManualDock"), QStringLiteral("The Kesk manual, with its contents and search")},
      {QStringLiteral("CamDock"), QStringLiteral("The milling job of the open part: its tools, operations and posted program")},
      {QStringLiteral("ScanDock"), QStringLiteral("The open scan's commands and the curves and surfaces built on it")},
  };
  return about.value(objectName);
}

void WarnKesk(QWidget* parent, const QString& reason) {
  QMessageBox::warning(parent, QStringLiteral("Kesk"), reason, QMessageBox::Ok);
}

}  // namespace

WindowMenuFamily::WindowMenuFamily(WindowMenuContext& window) : window(window) {}

WindowMenuFamily::~WindowMenuFamily() = default;

void WindowMenuFamily::BuildWindowMenu(QMenu* menu) {
  // 1. Empty it; the submenus of the last build go with their entries.
  menu->clear();
  for (QMenu* old : menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) delete old;

  // 2.
  QAction* minimize = WindowEntry(menu, QStringLiteral("Minimize"), QStringLiteral("window.minimize"));
  minimize->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
  connect(minimize, &QAction::triggered, &window.Host(), &QWidget::showMinimized);
  menu->addSeparator();

  // 3. Each dock's own toggle, which stays the dock's. The Tasks panel is left out: it
  // only holds the form of a tool while that is open, wears that form's title, and shown
  // again from here it would be an empty box.
  for (QDockWidget* dock : window.Panels()) {
    if (!dock || dock->objectName() == QLatin1String("TaskPanel")) continue;
    QAction* toggle = dock->toggleViewAction();
    toggle->setText(dock->windowTitle());
    // Ticked as the panel stands now, open on screen or as a tab among others: Qt moves
    // the toggle only on the panel's own show and hide events, and a panel the window
    // shows without one (laid out again by a kept layout, say) stood open unticked.
    // Setting the tick runs nothing: the panel opens and closes on the toggle's trigger.
    toggle->setChecked(!dock->isHidden());
    // The AI Jobs, Result Summary and the two assistant docks keep the hand ids they had
    // under their former titles, which macros and the model's hand name.
    static const QHash<QString, QString> kKeptSlugs{{QStringLiteral("SlmPanelDock"), QStringLiteral("slm")},
                                                    {QStringLiteral("ResultDock"), QStringLiteral("result")},
                                                    {QStringLiteral("AssistDock"), QStringLiteral("assist")},
                                                    {QStringLiteral("AssistChatDock"), QStringLiteral("assistant")}};
    const QString slug = kKeptSlugs.value(dock->objectName(), ModelHand::Slug(dock->windowTitle()));
    HandId(toggle, QStringLiteral("window.%1").arg(slug));
    const QString about = PanelAbout(dock->objectName());
    if (!about.isEmpty()) toggle->setToolTip(about);
    menu->addAction(toggle);
  }
  menu->addSeparator();

  // 4.
  QMenu* chosen = menu->addMenu(QStringLiteral("Workspace"));
  auto* group = new QActionGroup(chosen);
  group->setExclusive(true);
  Workspaces* const workspaces = window.TheWorkspaces();
  const QStringList names = workspaces ? workspaces->Names() : QStringList();
  const QString current = window.CurrentWorkspace();
  // A drawing sheet in front is ticked on the workspace bar in place of the workspace
  // under it: the menu ticks what the bar ticks.
  const bool drawingInFront = DrawingMarkedOnWorkspaceBar(&window.Host());
  for (int i = 0; i < names.size(); ++i) {
    const QString name = names[i];
    // Labelled as the workspace bar's tab is (Part, not Model), under a hand id of the
    // workspace's own name, which saved layouts and macros name.
    QAction* action = WindowEntry(chosen, Workspaces::ShownName(name),
                                  QStringLiteral("window.workspace.%1").arg(ModelHand::Slug(name)));
    action->setCheckable(true);
    action->setChecked(!drawingInFront && name == current);
    if (i < 9) action->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(i + 1)));
    group->addAction(action);
    connect(action, &QAction::triggered, this, [this, name] {
      if (Workspaces* workspaces = window.TheWorkspaces()) workspaces->SwitchTo(name);
    });
  }
  if (drawingInFront) {
    QAction* drawing = WindowEntry(chosen, QStringLiteral("Drawing"), QStringLiteral("window.workspace.drawing-in-front"));
    drawing->setCheckable(true);
    drawing->setChecked(true);
    drawing->setToolTip(QStringLiteral("A drawing sheet is in front; its tools are on the ribbon"));
    group->addAction(drawing);
  }

  // 5.
  QMenu* documentsMenu = menu->addMenu(QStringLiteral("Documents"));
  const QStringList lines = window.docs().DocumentsSaid();
  const int front = window.docs().CurrentDocument();
  for (int i = 0; i < lines.size(); ++i) {
    QAction* action = WindowEntry(documentsMenu, lines[i].section(QLatin1Char('\t'), 0, 0),
                                  QStringLiteral("window.documents.%1").arg(i));
    action->setCheckable(true);
    action->setChecked(i == front);
    connect(action, &QAction::triggered, this, [this, i] {
      QString why;
      if (!window.docs().SwitchToDocument(i, why)) window.SayRefused(QStringLiteral("Switching document"), why);
    });
  }
  menu->addSeparator();

  // 6.
  QAction* saveAs = WindowEntry(menu, QStringLiteral("Save Workspace As..."), QStringLiteral("window.save-workspace-as"));
  connect(saveAs, &QAction::triggered, this, [this] {
    QString typed;
    bool ok = false;
    if (const auto ask = window.AskText()) {
      ok = ask(QStringLiteral("Kesk"), QStringLiteral("Name for this arrangement"), typed);
    } else {
      typed = QInputDialog::getText(&window.Host(), QStringLiteral("Kesk"), QStringLiteral("Name for this arrangement"),
                                    QLineEdit::Normal, QString(), &ok);
    }
    Workspaces* workspaces = window.TheWorkspaces();
    if (!ok || !workspaces) return;
    QString why;
    if (!workspaces->SaveAs(typed, why)) WarnKesk(&window.Host(), why);
  });

  // 7. The registry's command, registered once however often the menu is made.
  CommandRegistry* registry = CommandRegistry::For(&window.Host());
  if (!registry->Find(QStringLiteral("window.messages"))) {
    UserCommand messages;
    messages.id = QStringLiteral("window.messages");
    messages.label = QStringLiteral("Messages...");
    messages.tip = QStringLiteral("Warnings and finished jobs");
    messages.run = [this] { Feedback::For(&window.Host())->ShowList(&window.Host()); };
    registry->Register(messages);
  }
  if (QAction* messages = registry->Action(QStringLiteral("window.messages"))) {
    HandId(messages, QStringLiteral("window.messages"));
    menu->addAction(messages);
  }

  // 8. The two entries below act on the workspace current now.
  const QString now = current;
  QAction* reset = WindowEntry(menu, QStringLiteral("Reset Workspace Layout"), QStringLiteral("window.reset-workspace"));
  if (!workspaces || !workspaces->IsBuiltIn(now)) {
    reset->setEnabled(false);
    reset->setStatusTip(QStringLiteral("Layout created here. No default to reset to."));
    reset->setToolTip(QStringLiteral("Layout created here. No default to reset to."));
  }
  connect(reset, &QAction::triggered, this, [this, now] {
    Workspaces* workspaces = window.TheWorkspaces();
    if (!workspaces) return;
    QString why;
    if (workspaces->ResetToBuiltIn(now, why))
      window.ShowOnInfoLine(QStringLiteral("%1 layout reset").arg(now));
    else
      WarnKesk(&window.Host(), why);
  });
  QAction* remove = WindowEntry(menu, QStringLiteral("Delete Workspace Layout"), QStringLiteral("window.delete-workspace"));
  if (names.size() < 2) {
    remove->setEnabled(false);
    remove->setStatusTip(QStringLiteral("The last layout cannot be deleted."));
    remove->setToolTip(QStringLiteral("The last layout cannot be deleted."));
  }
  connect(remove, &QAction::triggered, this, [this, now] {
    Workspaces* workspaces = window.TheWorkspaces();
    if (!workspaces) return;
    QString why;
    if (!workspaces->Remove(now, why)) WarnKesk(&window.Host(), why);
  });
  QAction* resetAll = WindowEntry(menu, QStringLiteral("Reset All Layouts"), QStringLiteral("window.reset-all-layouts"));
  resetAll->setToolTip(QStringLiteral("Every built-in workspace back to its shipped layout"));
  connect(resetAll, &QAction::triggered, this, [this] { window.ResetAllLayouts(); });
  menu->addSeparator();

  QAction* maximise = WindowEntry(menu, QStringLiteral("Maximise Panel"), QStringLiteral("window.maximise-panel"));
  maximise->setCheckable(true);
  maximise->setChecked(window.PanelMaximised());
  maximise->setToolTip(QStringLiteral("The panel under the pointer fills the window. Again or Esc restores"));
  maximise->setShortcut(QKeySequence(QStringLiteral("Ctrl+Space")));
  connect(maximise, &QAction::triggered, this, [this] { window.ToggleMaximisePanel(); });
  QAction* focus = WindowEntry(menu, QStringLiteral("Focus Mode"), QStringLiteral("window.focus-mode"));
  focus->setCheckable(true);
  focus->setChecked(window.FocusMode());
  focus->setToolTip(QStringLiteral("Only the viewport. Again or Esc restores"));
  focus->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Space")));
  connect(focus, &QAction::triggered, this, [this] { window.ToggleFocusMode(); });

  // 14.
  MenusKit::TipsEverywhere(menu);
}
