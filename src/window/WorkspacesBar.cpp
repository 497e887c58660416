// The workspaces' fixed tables (task menus, tab labels, icons, descriptions) and the
// workspace bar built on them.

#include "window/Workspaces.h"

#include "commands/ToolGlyphs.h"
#include "common/HandId.h"
#include "common/ModelHand.h"

#include <QAction>
#include <QActionGroup>
#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QToolBar>

namespace {

QString Lookup(const QHash<QString, QString>& table, const QString& name, const QString& otherwise) {
  const auto found = table.constFind(name);
  return found == table.constEnd() ? otherwise : *found;
}

const char* const kDrawingMark = "drawingInFront";

// The bar's entry that names a drawing in front; none until a drawing first shows.
QAction* DrawingMark(const QToolBar* bar) {
  for (QAction* action : bar->actions())
    if (action->property(kDrawingMark).toBool()) return action;
  return nullptr;
}

void Fill(QToolBar* bar, QActionGroup* group, Workspaces* workspaces) {
  // A switch of workspace only moves the check: buttons made anew at every switch each got
  // a palette of their own from the bar's style sheet, and the style kept the pictures it
  // drew for each under that palette, never to be used again, some 75 KB a round of
  // switches that a day of work would pile up.
  const QStringList names = workspaces->Names();
  bar->setProperty("currentWorkspace", workspaces->current);
  QAction* drawing = DrawingMark(bar);
  const bool drawingInFront = drawing && drawing->isVisible();
  QList<QAction*> actions = bar->actions();
  actions.removeOne(drawing);
  if (!actions.isEmpty() && bar->property("workspaces").toStringList() == names) {
    for (QAction* action : actions)
      action->setChecked(!drawingInFront && action->property("workspace").toString() == workspaces->current);
    if (drawingInFront) drawing->setChecked(true);
    return;
  }
  bar->setProperty("workspaces", names);
  for (QAction* action : actions) {
    group->removeAction(action);
    bar->removeAction(action);
    action->deleteLater();
  }
  for (int i = 0; i < names.size(); ++i) {
    // Every name takes a position, labelled or not: the Window menu's Ctrl+digit
    // shortcuts count the same way.
    const int position = i + 1;
    const QString& name = names[i];
    const QString label = Workspaces::RibbonTabName(name);
    if (label.isEmpty()) continue;
    QAction* action = bar->addAction(label);
    action->setProperty("workspace", name);
    action->setCheckable(true);
    action->setChecked(!drawingInFront && name == workspaces->current);
    action->setVisible(!bar->property("scanInFront").toBool());
    if (position <= 9) action->setToolTip(QStringLiteral("%1  (Ctrl+%2)").arg(label).arg(position));
    group->addAction(action);
    HandId(action, QStringLiteral("workspace-row.%1").arg(ModelHand::Slug(name)));
    QObject::connect(action, &QAction::triggered, workspaces, [workspaces, name] { workspaces->SwitchTo(name); });
  }
  // The drawing's entry stays last, after the workspaces made anew.
  if (drawing) {
    bar->removeAction(drawing);
    bar->addAction(drawing);
    if (drawingInFront) drawing->setChecked(true);
  }
}

}  // namespace

QStringList Workspaces::TaskMenus() {
  return {QStringLiteral("Sketch"),  QStringLiteral("Part"),    QStringLiteral("Surface"), QStringLiteral("Mesh"),
          QStringLiteral("Measure"), QStringLiteral("Assembly"), QStringLiteral("Motion"), QStringLiteral("Analysis"),
          QStringLiteral("Results"), QStringLiteral("Drawing"), QStringLiteral("CAM"),     QStringLiteral("Render"),
          QStringLiteral("Media"),   QStringLiteral("AI")};
}

QStringList Workspaces::TaskMenusOf(const QString& name) {
  static const QHash<QString, QStringList> table{
      {QStringLiteral("Model"),
       {QStringLiteral("Sketch"), QStringLiteral("Part"), QStringLiteral("Surface"), QStringLiteral("Mesh"),
        QStringLiteral("Measure")}},
      {QStringLiteral("Assemble"), {QStringLiteral("Assembly"), QStringLiteral("Measure")}},
      {QStringLiteral("Test"), {QStringLiteral("Motion")}},
      {QStringLiteral("Strength"), {QStringLiteral("Analysis"), QStringLiteral("Mesh"), QStringLiteral("Results")}},
      {QStringLiteral("Thermal"), {QStringLiteral("Analysis"), QStringLiteral("Mesh"), QStringLiteral("Results")}},
      {QStringLiteral("Media"), {QStringLiteral("Render"), QStringLiteral("Media")}},
      {QStringLiteral("Assist"), {QStringLiteral("AI")}},
  };
  const auto found = table.constFind(name);
  return found == table.constEnd() ? TaskMenus() : *found;
}

QString Workspaces::RibbonTabName(const QString& name) {
  static const QHash<QString, QString> table{
      {QStringLiteral("Model"), QStringLiteral("Part")},         {QStringLiteral("Assemble"), QStringLiteral("Assembly")},
      {QStringLiteral("Test"), QStringLiteral("Motion")},        {QStringLiteral("Strength"), QStringLiteral("Simulation")},
      {QStringLiteral("Thermal"), QStringLiteral("Thermal")},    {QStringLiteral("Media"), QStringLiteral("Render")},
  };
  return Lookup(table, name, QString());
}

QString Workspaces::ShownName(const QString& name) {
  const QString tab = RibbonTabName(name);
  return tab.isEmpty() ? name : tab;
}

bool Workspaces::ShowsThePartItself(const QString& name) {
  // A workspace wears only its own overlays, and a result's are its study's.
  static const QStringList kPartItself{QStringLiteral("Model"), QStringLiteral("Assemble"), QStringLiteral("Test"),
                                       QStringLiteral("Media"), QStringLiteral("Assist")};
  return kPartItself.contains(name);
}

QIcon Workspaces::WorkspaceIcon(const QString& name) {
  static const QHash<QString, QString> table{
      {QStringLiteral("Model"), QStringLiteral("Body")},       {QStringLiteral("Assemble"), QStringLiteral("Constrain")},
      {QStringLiteral("Test"), QStringLiteral("Run")},         {QStringLiteral("Strength"), QStringLiteral("Strength")},
      {QStringLiteral("Thermal"), QStringLiteral("Thermal")},  {QStringLiteral("Media"), QStringLiteral("Render")},
      {QStringLiteral("Assist"), QStringLiteral("Report")},
  };
  const QString glyph = Lookup(table, name, QStringLiteral("Display"));
  // The toolbar's own painted set is not part of this window yet: the tool row's glyph
  // of the same name stands for it.
  return ToolGlyphs::Has(glyph) ? ToolGlyphs::Icon(glyph, 20) : ToolGlyphs::Blank(20);
}

QString Workspaces::WorkspaceAbout(const QString& name) {
  static const QHash<QString, QString> table{
      {QStringLiteral("Model"), QStringLiteral("Sketch and build parts.")},
      {QStringLiteral("Assemble"), QStringLiteral("Place parts and join them with joints.")},
      {QStringLiteral("Test"), QStringLiteral("Run an assembly as a rig and watch it move.")},
      {QStringLiteral("Strength"), QStringLiteral("Load a part and read its stress and deflection.")},
      {QStringLiteral("Thermal"), QStringLiteral("Heat a part and read its temperatures.")},
      {QStringLiteral("Media"), QStringLiteral("Render pictures and cut video of your work.")},
      {QStringLiteral("Assist"), QStringLiteral("Ask a model to plan or do the work.")},
  };
  return Lookup(table, name, QStringLiteral("A layout you saved."));
}

QToolBar* MakeWorkspaceBar(QMainWindow* window, Workspaces* workspaces) {
  auto* bar = new QToolBar(QStringLiteral("Workspaces"), window);
  bar->setObjectName(QStringLiteral("WorkspaceBar"));
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->setIconSize(QSize(16, 16));
  // The markers are filled by number: the template names %6 before %5.
  const QString style = QStringLiteral(
      "QToolBar { background: %1; border: 0; spacing: 2px; padding: 0 6px; }"
      "QToolButton { background: transparent; border: 0; border-radius: 0;  padding: 4px 14px 4px 14px; color: %2; }"
      "QToolButton:hover { background: %3; color: %4; }"
      "QToolButton:checked { background: %6; color: %4; font-weight: bold;  border-bottom: 2px solid %5; "
      "padding-bottom: 2px; }");
  bar->setStyleSheet(style.arg(QColor(0x1a, 0x1a, 0x1a).name(), QColor(0xc8, 0xc8, 0xc8).name(),
                               QColor(0x2f, 0x2f, 0x2f).name(), QColor(0xff, 0xff, 0xff).name(),
                               QColor(0x00, 0x70, 0xe0).name(), QColor(0x24, 0x24, 0x24).name()));
  auto* group = new QActionGroup(bar);
  group->setExclusive(true);
  Fill(bar, group, workspaces);
  QObject::connect(workspaces, &Workspaces::Changed, bar, [bar, group, workspaces] { Fill(bar, group, workspaces); });
  return bar;
}

bool DrawingMarkedOnWorkspaceBar(const QMainWindow* window) {
  if (!window) return false;
  for (const QToolBar* bar : window->findChildren<QToolBar*>())
    if (const QAction* drawing = DrawingMark(bar); drawing && drawing->isVisible()) return true;
  return false;
}

void MarkDrawingOnWorkspaceBar(QToolBar* bar, bool drawingInFront) {
  MarkDocumentOnWorkspaceBar(bar, drawingInFront ? QStringLiteral("Drawing") : QString());
}

void MarkDocumentOnWorkspaceBar(QToolBar* bar, const QString& inFront) {
  if (!bar) return;
  const bool drawingInFront = !inFront.isEmpty();
  QAction* drawing = DrawingMark(bar);
  if (!drawing && !drawingInFront) return;
  if (!drawing) {
    auto* group = bar->findChild<QActionGroup*>();
    drawing = bar->addAction(inFront);
    drawing->setProperty(kDrawingMark, true);
    drawing->setCheckable(true);
    if (group) group->addAction(drawing);
  }
  if (drawingInFront && drawing->text() != inFront) drawing->setText(inFront);
  if (drawingInFront) {
    // A scan is no part to model, assemble or study: the part workspaces' tabs stand
    // aside for its own, and come back with a part's tab.
    const bool scan = inFront == QLatin1String("Scan");
    drawing->setToolTip(scan ? QStringLiteral("A scan is in front; its tools are on the ribbon and in the Scan panel")
                             : QStringLiteral("A drawing sheet is in front; its tools are on the ribbon"));
    HandId(drawing, QStringLiteral("workspace-row.%1").arg(ModelHand::Slug(inFront)));
  }
  const bool scanInFront = inFront == QLatin1String("Scan");
  bar->setProperty("scanInFront", scanInFront);
  for (QAction* action : bar->actions())
    if (action != drawing) action->setVisible(!scanInFront);
  drawing->setVisible(drawingInFront);
  // The sheet in front is no workspace's: the strip names it, and gives the workspace its
  // check back once the sheet goes.
  if (drawingInFront) {
    drawing->setChecked(true);
    return;
  }
  drawing->setChecked(false);
  const QString current = bar->property("currentWorkspace").toString();
  for (QAction* action : bar->actions())
    if (!action->property(kDrawingMark).toBool())
      action->setChecked(action->property("workspace").toString() == current);
}
