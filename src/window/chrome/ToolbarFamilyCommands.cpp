// The main toolbar's command table: its nine groups of commands, the pop-up menus of
// choices that hang from some of them, the two snap-step fields, and the connections
// that keep the toolbar in step with the viewport, the tool row, the undo history and
// the workspaces.
#include "window/chrome/ToolbarFamily.h"

#include "window/workbenches/RenderFamily.h"

#include "commands/ToolRow.h"
#include "common/FigureBox.h"
#include "common/HandId.h"
#include "project/History.h"
#include "render/BlenderState.h"
#include "render/RenderPanel.h"
#include "viewport/ViewportWidget.h"
#include "projectfiles/Arrangement.h"
#include "window/CentreStack.h"
#include "window/chrome/MainToolbar.h"
#include "partfacts/PartSession.h"
#include "window/chrome/ToolbarGlyphs.h"
#include "window/chrome/ToolbarContext.h"
#include "window/Workspaces.h"

#include <QAction>
#include <QActionGroup>
#include <QDoubleSpinBox>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>

#include <memory>

namespace {

// The button kinds of the table: a plain button, a button with a menu arrow, and a
// button that only opens its menu and shows its text.
enum class ToolbarKind { Plain, Split, Menu };

// The tool row's button for the toolbar's current filter; empty for the filters the
// row has no button for.
QString ToolbarRowFilterOf(const QString& filter) {
  // Undoes the mapping in TookPickFilterWanted for the four filters both sides share: "Parts"
  // gives "Body" here, and "Body" gives "Parts" there. Keep the two in step when a filter is
  // added.
  if (filter == QLatin1String("Vertices")) return QStringLiteral("Vertex");
  if (filter == QLatin1String("Edges")) return QStringLiteral("Edge");
  if (filter == QLatin1String("Faces")) return QStringLiteral("Face");
  if (filter == QLatin1String("Parts")) return QStringLiteral("Body");
  return QString();
}

}  // namespace

// The refresh runs after a refusal as well as after a success. A checkable button has already
// flipped by the time its handler runs, so a refused press needs the refresh to show the real
// state again.
void ToolbarFamily::ToolbarTry(const QString& title, const std::function<bool(QString&)>& run) {
  QString why;
  if (!run(why)) window.SayRefused(title, why);
  NoteMainToolbar();
}

void ToolbarFamily::TookPickFilterWanted(const QString& name) {
  // Any name other than the four tested below, "Any" among them, means "All".
  QString filter = QStringLiteral("All");
  if (name == QLatin1String("Edge")) filter = QStringLiteral("Edges");
  if (name == QLatin1String("Face")) filter = QStringLiteral("Faces");
  if (name == QLatin1String("Body")) filter = QStringLiteral("Parts");
  if (name == QLatin1String("Vertex")) filter = QStringLiteral("Vertices");
  QString why;
  // The filter's own checks hold for the tool row as for the toolbar; a refusal puts
  // the row's buttons back on the filter still in force.
  if (!acts.setSelectFilter(filter, why)) {
    // Reads selectFilter after the refusal, so it still names the old filter. With "Edges" in
    // force and "Face" refused, back is "Edge" and both the row and the viewport return to edges;
    // with "All" in force, back is empty and the viewport is given "Any".
    const QString back = ToolbarRowFilterOf(selectFilter);
    if (ToolRow* row = window.TheToolRow()) row->NoteFilter(back);
    // The row's own handler has set the viewport's picks already: they follow the
    // filter still in force too.
    acts.toolRowPickFilter(back.isEmpty() ? QStringLiteral("Any") : back);
    window.SayRefused(QStringLiteral("Choosing the %1 filter").arg(filter), why);
  }
  NoteMainToolbar();
}

// Called for every drawn frame, so the usual path has to stay a plain comparison of name lists.
// The arrangement is applied again only when the names differ from those it was last applied to.
void ToolbarFamily::CheckArrangedParts() {
  const ViewportWidget* viewport = window.Viewport();
  if (viewport && viewport->PartNames() != acts.arrangedParts()) acts.applyArrangement();
}

// Shows the panel before asking for it, since showing it is also what first sends out the question
// about Blender. True means that the render has started or is waiting for that answer; without a
// panel the result is false with an empty reason.
bool ToolbarFamily::StartRenderNow(QString& why) {
  acts.showRenderPanel();
  why.clear();
  RenderPanel* renderPanel = acts.renderPanel();
  if (!renderPanel) return false;
  BlenderState* state = renderPanel->blender;
  // Pressed before the engine has said whether Blender is here (the question goes out
  // when the panel is first shown), with nothing else in the way: the render starts once
  // it has answered.
  QString blocked, title;
  // Waiting is right only if the missing Blender is the sole obstacle and an answer is still due.
  // CanRender fills blocked, so it must come before the comparison with MissingHere. Any other
  // obstacle falls through to StartRender below, which gives its own reason.
  if (state && !renderPanel->OnServer() && !state->blenderRow && state->doctorProblem.isEmpty() &&
      state->pending > 0 && !renderPanel->CanRender(blocked, title) && blocked == state->MissingHere()) {
    // Guarded, because the panel may be destroyed before the answer arrives and the handler below
    // would otherwise use a dangling pointer.
    const QPointer<RenderPanel> panel(renderPanel);
    // A second press while the first waits asks for the same one render.
    if (panel->property("renderOnAnswer").toBool()) return true;
    // The waiting state lives on the panel as a dynamic property, which reads as false until it is
    // first set. Whatever clears it cancels the waiting render, as the handler checks it again.
    panel->setProperty("renderOnAnswer", true);
    // The handler has to disconnect itself, but its connection exists only after connect returns.
    // The shared holder is made first, copied into the handler and filled in by the assignment.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(state, &BlenderState::Changed, this, [this, panel, state, once] {
      // Changed can arrive while questions are still out; the handler then stays connected and
      // waits for a later signal.
      if (state->pending > 0) return;
      // Disconnected before anything else happens, so a further Changed sent while the render
      // starts cannot start a second one.
      disconnect(*once);
      // Stopped while it waited (the flag lifted by Stop): the answer renders nothing.
      if (!panel || !panel->property("renderOnAnswer").toBool()) return;
      // Lowered before the panel's Changed goes out, so listeners that look at the flag no longer
      // find a render waiting.
      panel->setProperty("renderOnAnswer", false);
      emit panel->Changed();
      QString refused;
      // The panel is tested again because a listener to the signal just sent could have destroyed
      // it. The press returned true long ago, so a refusal has to be reported from here and not
      // through ToolbarTry.
      if (panel && !panel->StartRender(refused)) window.SayRefused(QStringLiteral("Rendering"), refused);
    });
    // The render is under way from the press, so what can stop it hears it can.
    emit panel->Changed();
    window.ShowOnInfoLine(QStringLiteral("Looking for Blender before the render starts"));
    return true;
  }
  return renderPanel->StartRender(why);
}

void ToolbarFamily::BuildMainToolbar() {
  // 1.
  ViewportWidget* viewport = window.Viewport();
  // Without a viewport nothing is built and mainToolbar stays null, so a later call can still do
  // the work. Once the toolbar exists, further calls return here and make no duplicate commands or
  // connections.
  if (mainToolbar || !viewport) return;
  QMainWindow& host = window.Host();
  // 2. Its own row at the top of the window, above the centre column and its tool row.
  mainToolbar = new MainToolbar(window.InfoLine(), &host);
  host.addToolBar(Qt::TopToolBarArea, mainToolbar);
  host.insertToolBarBreak(mainToolbar);

  const auto add = [this](const QString& id, const QString& text, const QString& shortcut,
                          const QString& glyph, bool checkable, ToolbarKind kind,
                          const std::function<void()>& run, QMenu* menu = nullptr,
                          const QString& title = QString()) {
    // Title and menu are put on the action before the toolbar receives it, so AddCommand can
    // already see them. Plain and Split pass the same flags to AddCommand; what sets a split
    // button apart is the menu attached to its action. Only the Menu kind raises the two flags.
    QAction* action = MakeCommand(id, text, shortcut, checkable, run);
    if (!title.isEmpty()) action->setProperty("toolbarTitle", title);
    if (menu) action->setMenu(menu);
    const bool menuKind = kind == ToolbarKind::Menu;
    mainToolbar->AddCommand(action, glyph, id, menuKind, menuKind);
    return action;
  };
  const auto borrow = [this](const QString& id, QAction* action, const QString& glyph) {
    // An action the window has not made gets no button and no table entry, so ActionFor gives null
    // for its id. A borrowed action keeps its own text, shortcut, owner and handler; it merely
    // becomes reachable under the toolbar's id.
    if (!action) return;
    toolbarActions.insert(id, action);
    mainToolbar->AddCommand(action, glyph, id, false, false);
  };
  const auto tryRun = [this](const QString& title, const std::function<bool(QString&)>& run) {
    // Title and run are captured by value, because the returned handler is used long after the
    // building has ended.
    return [this, title, run] { ToolbarTry(title, run); };
  };
  // The host owns the menu and the menu owns its group. With exclusive set, checking one choice
  // unchecks the others; without it the group is null, choose skips it, and several choices can be
  // checked together.
  const auto choices = [&host](bool exclusive) {
    auto* menu = new QMenu(&host);
    menu->setToolTipsVisible(true);
    QActionGroup* group = nullptr;
    if (exclusive) {
      group = new QActionGroup(menu);
      group->setExclusive(true);
    }
    return std::pair{menu, group};
  };
  const auto choose = [this, tryRun](QMenu* menu, QActionGroup* group, const QString& id, const QString& text,
                                     const QString& title, const std::function<bool(QString&)>& run) {
    // Choices run through ToolbarTry like the buttons do, so a refused choice is reported and the
    // menu's check marks are then brought back by the refresh.
    QAction* choice = MakeChoice(menu, id, text, tryRun(title, run));
    if (group) group->addAction(choice);
    return choice;
  };

  // 3. The groups.
  mainToolbar->BeginGroup(QStringLiteral("edit"), QStringLiteral("Edit"));
  // Fetched once here and used by the Edit, Arrange and Tools groups further down, so the window's
  // own actions have to exist before the toolbar is built.
  const ToolbarActs::Borrowed borrowed = acts.borrowed();
  borrow(QStringLiteral("edit.undo"), borrowed.undo, QStringLiteral("Undo"));
  borrow(QStringLiteral("edit.redo"), borrowed.redo, QStringLiteral("Redo"));

  mainToolbar->BeginGroup(QStringLiteral("selection"), QStringLiteral("Selection"));
  {
    auto [menu, group] = choices(true);
    // The position in this list is the number key less one, and the loop below relies on that.
    // Taking the names from pickModeOfKey keeps the menu's shortcuts on the same digits as the
    // window's own keys.
    const QStringList keyed{acts.pickModeOfKey(1), acts.pickModeOfKey(2), acts.pickModeOfKey(3),
                            acts.pickModeOfKey(4)};
    for (const QString& name : FilterNames()) {
      QAction* choice = choose(menu, group, QStringLiteral("select.filter.%1").arg(name.toLower()), name,
                               QStringLiteral("Choosing the %1 filter").arg(name),
                               [this, name](QString& why) { return acts.setSelectFilter(name, why); });
      choice->setIcon(ToolbarGlyphs::Icon(FilterGlyph(name)));
      // A filter that no number key chooses gives -1 and gets no shortcut. One found at index 2
      // gets Alt+3.
      if (const qsizetype key = keyed.indexOf(name); key >= 0) {
        choice->setShortcut(QKeySequence(QStringLiteral("Alt+%1").arg(key + 1)));
        // Only while the filter menu has the focus: the window's own 1 to 4 keys and
        // the menu bar's mnemonics keep Alt and a digit elsewhere.
        choice->setShortcutContext(Qt::WidgetShortcut);
      }
    }
    // The empty run leaves the button with nothing to do but open its menu. Its text is only a
    // starting value, as the refresh shows the current filter there; the fixed name is kept apart
    // as the title.
    add(QStringLiteral("select.filter"), QStringLiteral("All"), QString(), QStringLiteral("Filter"), false,
        ToolbarKind::Menu, {}, menu, QStringLiteral("Selection Filter"));
  }
  // The button is checkable but does not decide its own state: after each press the refresh checks
  // it according to the tool really in force. The same holds for Move, Rotate and Scale below.
  add(QStringLiteral("select.select"), QStringLiteral("Select Object"), QStringLiteral("Q"),
      QStringLiteral("Select"), true, ToolbarKind::Plain,
      tryRun(QStringLiteral("Selecting"),
             [this](QString& why) { return acts.armTool(QStringLiteral("Select"), why); }));
  add(QStringLiteral("select.by-name"), QStringLiteral("Select by Name..."), QStringLiteral("H"),
      QStringLiteral("Select by Name"), false, ToolbarKind::Plain, [this] { acts.showSelectByName(); });
  {
    auto [menu, group] = choices(true);
    for (const QString& shape : {QStringLiteral("Rectangle"), QStringLiteral("Circle"),
                                 QStringLiteral("Lasso"), QStringLiteral("Paint")})
      choose(menu, group, QStringLiteral("select.region.%1").arg(shape.toLower()), shape,
             QStringLiteral("Choosing the region"),
             [this, shape](QString& why) { return acts.setRegionShape(shape, why); });
    add(
        QStringLiteral("select.region"), QStringLiteral("Select Region"), QString(),
        QStringLiteral("Rectangle Region"), true, ToolbarKind::Split,
        [this] {
          // Goes by whether a region is armed and not by the button's check mark, which this press
          // has already flipped. Disarming cannot be refused, so it refreshes directly; arming can
          // be, and ToolbarTry does both the reporting and the refresh.
          if (acts.regionArmed()) {
            acts.armRegion(false);
            NoteMainToolbar();
            return;
          }
          ToolbarTry(QStringLiteral("Selecting by region"),
                     [this](QString& why) { return acts.armRegionSelect(why); });
        },
        menu);
  }
  add(QStringLiteral("select.crossing"), QStringLiteral("Window/Crossing"), QString(),
      QStringLiteral("Window"), true, ToolbarKind::Plain, [this] {
        // Looked up at press time because the action does not exist yet while its handler is being
        // written. By then the check mark is the new one: checked asks for crossing, unchecked for
        // window.
        if (QAction* self = ActionFor(QStringLiteral("select.crossing")))
          acts.setRegionCrossing(self->isChecked());
      });

  mainToolbar->BeginGroup(QStringLiteral("transform"), QStringLiteral("Transform"));
  for (const auto& [id, text, key] :
       {std::tuple{"transform.move", "Move", "W"}, std::tuple{"transform.rotate", "Rotate", "E"},
        std::tuple{"transform.scale", "Scale", "R"}}) {
    // One word serves as the button's text, its glyph and the name given to armTool, so changing
    // the visible text here would also change which tool is asked for.
    const QString tool = QLatin1String(text);
    add(QLatin1String(id), tool, QLatin1String(key), tool, true, ToolbarKind::Plain,
        tryRun(QStringLiteral("Arming %1").arg(tool),
               [this, tool](QString& why) { return acts.armTool(tool, why); }));
  }
  add(QStringLiteral("transform.type-in"), QStringLiteral("Transform Type-In..."), QStringLiteral("F12"),
      QStringLiteral("Type-In"), false, ToolbarKind::Plain, [this] { acts.showTypeIn(); });
  {
    auto [menu, group] = choices(true);
    // The frame's name is what setCoords receives; its lower-case form ends the id, so "World"
    // becomes "transform.coords.world".
    for (const QString& frame :
         {QStringLiteral("World"), QStringLiteral("Local"), QStringLiteral("View"), QStringLiteral("Pick")})
      choose(menu, group, QStringLiteral("transform.coords.%1").arg(frame.toLower()), frame,
             QStringLiteral("Choosing the reference frame"),
             [this, frame](QString& why) { return acts.setCoords(frame, why); });
    add(QStringLiteral("transform.coords"), QStringLiteral("World"), QString(), QStringLiteral("Coordinates"),
        false, ToolbarKind::Menu, {}, menu, QStringLiteral("Reference Coordinate System"));
  }
  {
    auto [menu, group] = choices(true);
    // The id's ending is spelled out, since "Picked Point" in lower case would put a space in the
    // id. setPivot receives the visible name, so that pair works as "transform.pivot.pick" and
    // "Picked Point".
    for (const auto& [key, text] :
         {std::pair{"center", "Center"}, std::pair{"origin", "Origin"}, std::pair{"pick", "Picked Point"}}) {
      const QString name = QLatin1String(text);
      choose(menu, group, QStringLiteral("transform.pivot.%1").arg(QLatin1String(key)), name,
             QStringLiteral("Choosing the pivot"),
             [this, name](QString& why) { return acts.setPivot(name, why); });
    }
    add(QStringLiteral("transform.pivot"), QStringLiteral("Center"), QString(), QStringLiteral("Pivot"),
        false, ToolbarKind::Menu, {}, menu, QStringLiteral("Pivot"));
  }

  mainToolbar->BeginGroup(QStringLiteral("snaps"), QStringLiteral("Snaps"));
  {
    // Not exclusive: grid, vertex, midpoint and face centre can be on in any combination.
    auto [menu, group] = choices(false);
    for (const auto& [id, text] :
         {std::pair{"snap.grid", "Grid"}, std::pair{"snap.vertex", "Vertex"},
          std::pair{"snap.midpoint", "Edge Midpoint"}, std::pair{"snap.face-centre", "Face Centre"}}) {
      const QString kind = QLatin1String(text);
      const QString choiceId = QLatin1String(id);
      choose(menu, group, choiceId, kind, QStringLiteral("Changing a snap"),
             [this, kind, choiceId](QString& why) {
               // The choice has flipped already, so its check mark is the wanted state. For
               // "snap.midpoint" just checked, the call is setSnapKind with "Edge Midpoint" and
               // true. An action that is gone counts as off.
               QAction* self = ActionFor(choiceId);
               return acts.setSnapKind(kind, self && self->isChecked(), why);
             });
    }
    add(
        QStringLiteral("snap.on"), QStringLiteral("Snaps Toggle"), QStringLiteral("S"),
        QStringLiteral("Snap"), true, ToolbarKind::Split,
        [this] {
          // Switches snapping as a whole. The kinds checked in the menu are not passed along,
          // since they are held in flags of their own.
          if (QAction* self = ActionFor(QStringLiteral("snap.on"))) acts.setSnapsOn(self->isChecked());
        },
        menu);
    // The action that carries a menu lends it its own text as the menu's title, so the
    // menu's heading is its window title.
    menu->setWindowTitle(QStringLiteral("Moving a part snaps to"));
  }
  add(QStringLiteral("snap.angle"), QStringLiteral("Angle Snap"), QStringLiteral("A"),
      QStringLiteral("Angle Snap"), true, ToolbarKind::Plain, [this] {
        // Sends the new on or off state with the step held at that moment. Pressed while on at 5
        // degrees, it passes false, 5.0 and true, the last asking for the change to be told.
        if (QAction* self = ActionFor(QStringLiteral("snap.angle")))
          acts.setAngleSnap(self->isChecked(), angleSnapDeg, true);
      });
  // A step typed with a unit of its kind ("0.1 rad") is converted; one of another kind is
  // refused with a sentence, which the status bar says too.
  const auto field = [this](const QString& key, double low, double high, const QString& prefix,
                            const QString& suffix, const QString& unit, int width, double value, const QString& tip) {
    auto* box = new FigureBox(unit, mainToolbar);
    // The range comes before the value because a spin box clamps what it is given to the range in
    // force.
    box->setRange(low, high);
    box->SetPlaces(1);
    box->setPrefix(prefix);
    box->setSuffix(suffix);
    box->setFixedWidth(width);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setValue(value);
    box->setToolTip(tip);
    HandId(box, QStringLiteral("toolbar.%1").arg(key));
    mainToolbar->AddField(box, key);
    return box;
  };
  QDoubleSpinBox* angleStep =
      field(QStringLiteral("snap.angle-step"), 0.1, 90.0, QStringLiteral("Rotate "), QStringLiteral(" deg"),
            QStringLiteral("deg"), 112, angleSnapDeg, QStringLiteral("Rotating a part with the handle snaps to this step"));
  // Connected after the field has been filled, so the starting value is not announced as a change.
  // A new step is sent with the present on or off state, so typing one while the snap is off does
  // not switch it on.
  connect(angleStep, &QDoubleSpinBox::valueChanged, this,
          [this](double step) { acts.setAngleSnap(angleSnapOn, step, true); });
  QAction* percent =
      add(QStringLiteral("snap.percent"), QStringLiteral("Scale Snap"), QStringLiteral("Shift+Ctrl+P"),
          QStringLiteral("Percent Snap"), true, ToolbarKind::Plain, [this] {
            if (QAction* self = ActionFor(QStringLiteral("snap.percent")))
              acts.setPercentSnap(self->isChecked(), scaleSnapPercent, true);
          });
  percent->setToolTip(QStringLiteral("Rounds scaling to steps of the percentage beside it."));
  QDoubleSpinBox* percentStep =
      field(QStringLiteral("snap.percent-step"), 0.1, 100.0, QStringLiteral("Scale "), QStringLiteral(" %"),
            QString(), 96, scaleSnapPercent, QStringLiteral("Scaling a part with the handle snaps to this step"));
  // Mirrors the angle field: the connection follows the first value, and scaleSnapOn goes along
  // unchanged with the new step.
  connect(percentStep, &QDoubleSpinBox::valueChanged, this,
          [this](double step) { acts.setPercentSnap(scaleSnapOn, step, true); });

  mainToolbar->BeginGroup(QStringLiteral("sets"), QStringLiteral("Selection Sets"));
  add(QStringLiteral("sets.create"), QStringLiteral("Create Selection Set..."), QString(),
      QStringLiteral("Create Set"), false, ToolbarKind::Plain,
      [this] { acts.askCreateSelectionSet(); });
  {
    auto* menu = new QMenu(&host);
    menu->setToolTipsVisible(true);
    // The menu starts out empty and is filled each time it is about to open, so it lists the sets
    // as they are then. Its entries are therefore not made through choose here.
    connect(menu, &QMenu::aboutToShow, this, [this] { acts.rebuildSetsMenu(); });
    add(QStringLiteral("sets.choose"), QStringLiteral("Selection Sets"), QString(),
        QStringLiteral("Selection Sets"), false, ToolbarKind::Menu, {}, menu);
  }
  // chosenSet is read when the button is pressed, not when it is built, so the set removed is the
  // one chosen at that time.
  add(QStringLiteral("sets.remove"), QStringLiteral("Remove Selection Set"), QString(),
      QStringLiteral("Remove Set"), false, ToolbarKind::Plain,
      tryRun(QStringLiteral("Removing a selection set"),
             [this](QString& why) { return acts.removeSelectionSet(chosenSet, why); }));

  mainToolbar->BeginGroup(QStringLiteral("arrange"), QStringLiteral("Arrange"));
  add(QStringLiteral("arrange.mirror"), QStringLiteral("Mirror..."), QString(), QStringLiteral("Mirror"),
      false, ToolbarKind::Plain,
      tryRun(QStringLiteral("Mirroring"), [this](QString& why) { return acts.mirrorSelection(why); }));
  add(QStringLiteral("arrange.align"), QStringLiteral("Align..."), QStringLiteral("Alt+A"),
      QStringLiteral("Align"), false, ToolbarKind::Plain, [this] { acts.showAlign(); });
  borrow(QStringLiteral("arrange.pattern"), borrowed.pattern, QStringLiteral("Pattern"));

  mainToolbar->BeginGroup(QStringLiteral("layers"), QStringLiteral("Layers"));
  {
    auto* menu = new QMenu(&host);
    menu->setToolTipsVisible(true);
    // Refilled on opening, like the selection sets menu, so that layers added or renamed since the
    // last time are shown. The "0" below is a starting text for the button.
    connect(menu, &QMenu::aboutToShow, this, [this] { acts.rebuildLayersMenu(); });
    add(QStringLiteral("layers.current"), QStringLiteral("0"), QString(), QStringLiteral("Layers"), false,
        ToolbarKind::Menu, {}, menu, QStringLiteral("Current Layer"));
  }
  add(QStringLiteral("layers.manager"), QStringLiteral("Layer Manager..."), QString(),
      QStringLiteral("Layer Manager"), false, ToolbarKind::Plain, [this] { acts.showLayerManager(); });
  // The current layer is asked of the arrangement at the press, so a change of layer needs no
  // rewiring of this button.
  add(QStringLiteral("layers.add-selection"), QStringLiteral("Add to Layer"), QString(),
      QStringLiteral("Add to Layer"), false, ToolbarKind::Plain,
      tryRun(QStringLiteral("Adding to the layer"),
             [this](QString& why) { return acts.assignSelectionToLayer(window.ArrangementNow().current, why); }));

  mainToolbar->BeginGroup(QStringLiteral("tools"), QStringLiteral("Tools"));
  // The tool row is made when first reached, so it is asked for inside the handler: building the
  // toolbar does not bring it into being, while a press may. With no row to be had, the press
  // fails with an empty reason.
  const auto pressRow = [this](const QString& button) {
    return [this, button](QString& why) {
      ToolRow* row = window.TheToolRow();
      if (!row) {
        why.clear();
        return false;
      }
      return row->Press(button, why);
    };
  };
  add(QStringLiteral("tools.measure"), QStringLiteral("Measure"), QString(), QStringLiteral("Measure"), true,
      ToolbarKind::Plain, tryRun(QStringLiteral("Measuring"), pressRow(QStringLiteral("Measure"))));
  borrow(QStringLiteral("tools.section"), borrowed.section, QStringLiteral("Section"));
  // Found by its menu text; if there is no such entry the group simply has no Materials button.
  // The shortcut is set on the shared action itself, so it belongs to the menu entry as much as to
  // the toolbar.
  if (QAction* materials = acts.menuItem(QStringLiteral("Materials"))) {
    materials->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+M")));
    borrow(QStringLiteral("tools.materials"), materials, QStringLiteral("Material"));
  }
  // The study's word fixes both the id and the row's button, and only the visible text differs.
  // "Strength" gives id "tools.strength", text "Simulation" and a press of the row's "Strength";
  // "Thermal" keeps one word throughout.
  for (const QString& study : {QStringLiteral("Strength"), QStringLiteral("Thermal")}) {
    // Named as the workspace's tab names it; the glyph and the tool row keep the study's word.
    const QString text = study == QLatin1String("Strength") ? QStringLiteral("Simulation") : study;
    add(QStringLiteral("tools.%1").arg(study.toLower()), text, QString(), study, false, ToolbarKind::Plain,
        tryRun(QStringLiteral("Opening %1").arg(text), pressRow(study)));
  }

  mainToolbar->BeginGroup(QStringLiteral("render"), QStringLiteral("Render"));
  add(QStringLiteral("render.setup"), QStringLiteral("Render Setup..."), QStringLiteral("F10"),
      QStringLiteral("Render Setup"), false, ToolbarKind::Plain, [this] { acts.showRenderPanel(); });
  // A render that waits for the answer about Blender counts as a success here, so ToolbarTry
  // reports no refusal at the press.
  add(QStringLiteral("render.render"), QStringLiteral("Render"), QStringLiteral("Shift+Q"),
      QStringLiteral("Render"), false, ToolbarKind::Plain,
      tryRun(QStringLiteral("Rendering"), [this](QString& why) { return StartRenderNow(why); }));
  add(QStringLiteral("render.last"), QStringLiteral("Last Render"), QString(), QStringLiteral("Last Render"),
      false, ToolbarKind::Plain, [this] { acts.showRenderSheet(true); });

  // 4-5. The keyboard shortcuts window, from the Help menu; the toolbar's menu of
  // groups, from the View menu.
  QAction* shortcuts =
      MakeCommand(QStringLiteral("help.keyboard-shortcuts"), QStringLiteral("Keyboard Shortcuts"), QString(),
                  false, [this] { acts.showKeyboardShortcuts(); });
  // Made by MakeCommand and not by add, the shortcuts command has no toolbar button but can still
  // be pressed by id. If either menu is missing its entry is left out and the building goes on.
  if (QMenu* view = acts.menuNamed(QStringLiteral("View"))) view->addMenu(mainToolbar->menu);
  if (QMenu* help = acts.menuNamed(QStringLiteral("Help"))) help->addAction(shortcuts);

  // 6.
  mainToolbar->setVisible(mainToolbar->RowWanted() && !window.OnHome());

  // 7. The wiring. Each signal posts its own refresh for the next turn of the loop; the
  // window posts one likewise as its subject changes.
  const auto later = [this] { NoteMainToolbarLater(); };
  if (History* history = window.TheHistory()) connect(history, &History::Changed, this, later);
  connect(viewport, &ViewportWidget::PartSelected, this, later);
  connect(viewport, &ViewportWidget::SelectionCleared, this, later);
  connect(viewport, &ViewportWidget::FacePicked, this, [this](int face, int) {
    // Asked for again at each pick instead of holding the pointer from the building. A known face
    // gives its centre as the picked point, with its axis as the normal, or straight up Z (0, 0,
    // 1) if it has none; an unknown face clears the point. The point is set before the refresh so
    // that the refresh works from the new one.
    ViewportWidget* viewport = window.Viewport();
    if (!viewport) return;
    if (const PartSubshape* found = FaceByIndex(window.Subshapes(), face)) {
      const Vec3 centre{float(found->centreMm[0]), float(found->centreMm[1]), float(found->centreMm[2])};
      const Vec3 normal = found->hasAxis
                              ? Vec3{float(found->axis[0]), float(found->axis[1]), float(found->axis[2])}
                              : Vec3{0, 0, 1};
      viewport->SetPickedPoint(true, centre, normal);
    } else {
      viewport->SetPickedPoint(false, Vec3{}, Vec3{});
    }
    NoteMainToolbar();
  });
  connect(viewport, &ViewportWidget::FrameDrawn, this, [this] { CheckArrangedParts(); });
  // The connections are handed over to be made once the row exists. Calling TheToolRow here would
  // create it just to listen to it.
  window.WireToolRow([this, later](ToolRow* row) {
    connect(row, &ToolRow::Toggled, this, later);
    connect(row, &ToolRow::MirrorsChanged, this, later);
    connect(row, &ToolRow::PickFilterWanted, this, &ToolbarFamily::TookPickFilterWanted);
  });
  if (Workspaces* workspaces = window.TheWorkspaces()) {
    const auto asTheWindowShows = [this] {
      if (!mainToolbar) return;
      QMainWindow& host = window.Host();
      // A workspace's layout may have dropped the break, which would leave the toolbar sharing a
      // row with another. It is tested first so that a second break is not added.
      if (!host.toolBarBreak(mainToolbar)) host.insertToolBarBreak(mainToolbar);
      mainToolbar->setVisible(mainToolbar->RowWanted() && !window.OnHome());
    };
    connect(workspaces, &Workspaces::Applied, this, asTheWindowShows);
    connect(workspaces, &Workspaces::LaidAgain, this, asTheWindowShows);
  }
  if (CentreStack* centreStack = window.Centre())
    connect(centreStack, &QStackedWidget::currentChanged, this, [this] {
      // Turning a page changes whether the Home page is in front, so only the visibility is worked
      // out again here and the commands are not refreshed.
      if (mainToolbar) mainToolbar->setVisible(mainToolbar->RowWanted() && !window.OnHome());
    });

  // 8. The window's snap state in force, without a word; the toolbar is noted for it at 9.
  mainToolbarQuiet = true;
  // Hands the window the family's starting values, 5 degrees and 10 percent with both snaps on.
  // The false asks for no message, as nobody pressed anything, and the quiet flag stays raised
  // across both calls so that the single refresh at the end covers them.
  acts.setAngleSnap(angleSnapOn, angleSnapDeg, false);
  acts.setPercentSnap(scaleSnapOn, scaleSnapPercent, false);
  mainToolbarQuiet = false;
  // 9.
  NoteMainToolbar();
}
