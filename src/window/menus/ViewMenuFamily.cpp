// The View menu: standard views, projection, framing and zoom, draw style, what the
// viewport shows, the pick filter, hiding parts, grid snap, the hand overlay, the tool
// hub and full screen.
#include "window/chrome/VoiceFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/menus/ViewMenuFamily.h"
#include "window/menus/ViewMenuContext.h"
#include "window/modelling/MoveFamily.h"
#include "window/menus/MenuBook.h"

#include "assist/HandOverlay.h"

#include "commands/ToolRow.h"
#include "common/HandId.h"
#include "common/ModelHand.h"
#include "viewport/ViewportWidget.h"
#include "window/chrome/CommandRegistry.h"
#include "window/modelling/ToolHubFamily.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QSettings>

namespace {

// An empty string means that drawing is possible; the other reason functions here follow the same
// rule. Until the drawing check has run, the viewport counts as able to draw, so entries are not
// refused on a verdict that does not exist yet.
QString WhyNotDrawable(const ViewportWidget* viewport) {
  if (!viewport) return QStringLiteral("the viewport is not built");
  if (viewport->DrawingWasChecked() && !viewport->verdict.canDraw)
    return QStringLiteral("This machine cannot draw the viewport");
  return QString();
}

// Parts that are loaded and not hidden: with 5 parts and 2 hidden the result is 3. The size is
// cast first so that the subtraction is done in int. The viewport must not be null, which the
// callers establish beforehand.
int PartsDrawn(const ViewportWidget* viewport) {
  return static_cast<int>(viewport->Parts().size()) - viewport->HiddenParts();
}

// Checks in an order that matters: WhyNotDrawable turns a null viewport away, so the lines after
// it may use the pointer. An open sketch counts as something to fit even when no part is drawn.
QString WhyNotFit(const ViewportWidget* viewport) {
  if (const QString why = WhyNotDrawable(viewport); !why.isEmpty()) return why;
  if (PartsDrawn(viewport) > 0 || viewport->Sketching()) return QString();
  return QStringLiteral("nothing is drawn in the viewport, so there is nothing to fit");
}

// A selected part has an index of 0 or more, so the first part, index 0, counts as selected. A
// missing viewport gives the same reason as an empty selection.
QString WhyNotSelected(const ViewportWidget* viewport) {
  return viewport && viewport->SelectedPart() >= 0 ? QString() : QStringLiteral("nothing is selected in the viewport");
}

// The selected group's name when a group is selected, else the selected part's.
QString SelectionName(const ViewportWidget* viewport) {
  const QString group = viewport->SelectedGroupName();
  return group.isEmpty() ? viewport->PartNameAt(viewport->SelectedPart()) : group;
}

// Sets the initial check before the caller connects a handler. The order is needed: connected
// first, a starting state of checked would run the handler while the menu is still being built.
QAction* Checkable(QMenu* menu, const QString& label, const QString& id, bool checked) {
  QAction* action = menu->addAction(label);
  HandId(action, id);
  action->setCheckable(true);
  action->setChecked(checked);
  return action;
}

}  // namespace

ViewMenuFamily::ViewMenuFamily(ViewMenuContext& window) : window(window) {}

ViewMenuFamily::~ViewMenuFamily() = default;

// Builds the entries in screen order and gives most of them a function that tells why they are
// unavailable. Neither these functions nor the handlers keep the viewport; they ask the context
// again each time, so a menu built before the viewport works once it exists. The lambdas capture
// this, so the family must live as long as the entries it made.
void ViewMenuFamily::BuildViewMenu() {
  QMenu* menu = window.Host().menuBar()->addMenu(QStringLiteral("&View"));
  window.KeepViewMenu(menu);
  // Passed uncalled, so the reason is worked out when it is asked for. Calling WhyNotDrawable here
  // instead would freeze the answer of the moment at which the menu was built.
  const auto drawable = [this] { return WhyNotDrawable(window.Viewport()); };
  const auto fit = [this] { return WhyNotFit(window.Viewport()); };
  // Sends the tool row's own signal, so a view chosen from the menu takes the same path as one
  // asked for by the row and needs no second handler.
  const auto request = [this](const QString& name) {
    if (ToolRow* toolRow = window.TheToolRow()) emit toolRow->ViewWanted(name);
  };

  // Standard views: the digit keys are those the viewport answers itself, in this order.
  static const QStringList kRowKeys{QStringLiteral("Iso"),  QStringLiteral("Front"),  QStringLiteral("Top"),
                                    QStringLiteral("Right"), QStringLiteral("Back"), QStringLiteral("Bottom"),
                                    QStringLiteral("Left")};
  // Pairs of visible label and view name, which differ only for Isometric and Iso. The ids are
  // formed from the label, so rewording a label also changes its id.
  static const QList<QPair<QString, QString>> kViews{
      {QStringLiteral("Home"), QStringLiteral("Home")},     {QStringLiteral("Isometric"), QStringLiteral("Iso")},
      {QStringLiteral("Front"), QStringLiteral("Front")},   {QStringLiteral("Back"), QStringLiteral("Back")},
      {QStringLiteral("Top"), QStringLiteral("Top")},       {QStringLiteral("Bottom"), QStringLiteral("Bottom")},
      {QStringLiteral("Right"), QStringLiteral("Right")},   {QStringLiteral("Left"), QStringLiteral("Left")}};
  QMenu* standard = menu->addMenu(QStringLiteral("Standard Views"));
  for (const auto& [label, view] : kViews) {
    // view is copied into the handler by an initialiser, since C++17 does not let a lambda capture
    // a structured binding by its plain name. The copy is also what remains when the loop has
    // moved on.
    QAction* action = window.menus().MenuAct(standard, label, QStringLiteral("view.standard.%1").arg(ModelHand::Slug(label)),
                              [request, view = view] { request(view); }, drawable);
    // The position in the key list is the digit: Iso is at 0, Front at 1 and Left at 6. Home is
    // not in the list, so indexOf gives -1 and the entry gets no key. Reordering the key list
    // changes the digits shown.
    if (const qsizetype key = kRowKeys.indexOf(view); key >= 0) {
      action->setShortcut(QKeySequence(QString::number(key)));
      // Keeps the digit visible in the menu without claiming it for the whole window. A wider
      // context would take the key press away from the viewport, and from fields where digits are
      // typed.
      action->setShortcutContext(Qt::WidgetShortcut);
    }
  }

  QMenu* projection = menu->addMenu(QStringLiteral("Projection"));
  auto* projections = new QActionGroup(projection);
  projections->setExclusive(true);
  // Orthographic comes first, and the handler that sets the check marks below depends on that
  // order.
  for (const bool ortho : {true, false}) {
    const QString label = ortho ? QStringLiteral("Orthographic") : QStringLiteral("Perspective");
    QAction* action = window.menus().MenuAct(
        projection, label, QStringLiteral("view.projection.%1").arg(ModelHand::Slug(label)),
        [this, ortho] {
          // The view request flips the projection, so only a real change sends it.
          const ViewportWidget* viewport = window.Viewport();
          if (!viewport) return;
          ToolRow* toolRow = window.TheToolRow();
          // Both entries send the same request. With an orthographic camera, Orthographic sends
          // nothing and Perspective sends the flip; sending it regardless would turn the first
          // choice into its opposite.
          if (toolRow && viewport->CameraNow().orthographic != ortho) emit toolRow->ViewWanted(QStringLiteral("Persp"));
        },
        drawable);
    action->setCheckable(true);
    projections->addAction(action);
  }
  // The projection can change without this menu, so the marks are set from the camera each time
  // the submenu opens. setChecked does not emit triggered, so setting them sends no request to the
  // camera.
  connect(projection, &QMenu::aboutToShow, this, [this, projection] {
    const QList<QAction*> entries = projection->actions();
    const ViewportWidget* viewport = window.Viewport();
    // The two index accesses below need exactly two entries; a third one added to the submenu
    // would stop the marks from being updated.
    if (!viewport || entries.size() != 2) return;
    const bool ortho = viewport->CameraNow().orthographic;
    entries[0]->setChecked(ortho);
    entries[1]->setChecked(!ortho);
  });

  QAction* fitAll = window.menus().MenuAct(menu, QStringLiteral("Fit All"), QStringLiteral("view.fit-all"),
                            [request] { request(QStringLiteral("Fit")); }, fit);
  // Two keys pressed one after the other, V and then F, not together.
  fitAll->setShortcut(QKeySequence(QStringLiteral("V, F")));
  // Only a viewport that exists at this moment gets the entry added to it; one made later is not
  // reached by this line.
  if (ViewportWidget* viewport = window.Viewport()) {
    // The two-key sequence also works while the viewport has the focus.
    viewport->addAction(fitAll);
  }

  CommandRegistry* registry = CommandRegistry::For(&window.Host());
  // Registers the command once for this registry; a second build finds it and reuses it. The
  // functions stored in it capture this family, so the command must not be run after the family is
  // gone.
  if (!registry->Find(QStringLiteral("view.normal-to"))) {
    UserCommand normal;
    normal.id = QStringLiteral("view.normal-to");
    normal.label = QStringLiteral("Normal To");
    normal.tip = QStringLiteral("Look straight at the selected face");
    normal.whyNot = [this]() -> QString {
      const ViewportWidget* viewport = window.Viewport();
      // Also deals with a null viewport, which is why the next line can ask for the lit face
      // without a test. A face index of 0 is valid; below 0 means that none is lit.
      if (const QString why = WhyNotFit(viewport); !why.isEmpty()) return why;
      return viewport->LitFace() >= 0 ? QString() : QStringLiteral("Requires a selected face");
    };
    normal.run = [this] {
      QString why;
      // A missing viewport ends quietly, while a refusal by the viewport is shown as a warning
      // with its reason.
      if (ViewportWidget* viewport = window.Viewport(); viewport && !viewport->NormalToSelection(&why))
        window.SayEngine(why, true);
    };
    registry->Register(normal);
  }
  // Takes the registry's own action, so the menu shows the same entry as other places that use the
  // command, and its state need not be copied.
  if (QAction* normalTo = registry->Action(QStringLiteral("view.normal-to"))) {
    HandId(normalTo, QStringLiteral("view.normal-to"));
    menu->addAction(normalTo);
  }

  QAction* frameSelectionAction = menu->addAction(QStringLiteral("Frame Selection"));
  // Has to precede NoteNavigation below, which needs the new entry in its keeper's hands.
  window.KeepFrameSelection(frameSelectionAction);
  HandId(frameSelectionAction, QStringLiteral("view.frame-selection"));
  frameSelectionAction->setProperty("plainLabel", QStringLiteral("Frame Selection"));
  connect(frameSelectionAction, &QAction::triggered, this, [this] {
    if (ViewportWidget* viewport = window.Viewport()) viewport->FrameSelection();
  });
  // This entry is added to the menu directly, so its reason function has to be put in the menu
  // book by hand. It shares the rule of Fit All and is available with parts drawn or a sketch
  // open.
  window.menus().whyNots.insert(frameSelectionAction, fit);
  window.NoteNavigation();

  // Moves by signed steps towards the middle of the widget: at 800 by 600 the point is (400, 300).
  // Dividing by 2.0 keeps halves, so a width of 801 gives 400.5. The repaint is asked for
  // explicitly after the move.
  const auto zoom = [this](float steps) {
    ViewportWidget* viewport = window.Viewport();
    if (!viewport) return;
    viewport->DollyToward(steps, QPointF(viewport->width() / 2.0, viewport->height() / 2.0), false);
    viewport->update();
  };
  window.menus().MenuAct(menu, QStringLiteral("Zoom In"), QStringLiteral("view.zoom-in"), [zoom] { zoom(1); }, drawable)
      ->setShortcut(QKeySequence::ZoomIn);
  window.menus().MenuAct(menu, QStringLiteral("Zoom Out"), QStringLiteral("view.zoom-out"), [zoom] { zoom(-1); }, drawable)
      ->setShortcut(QKeySequence::ZoomOut);
  menu->addSeparator();

  QMenu* styles = menu->addMenu(QStringLiteral("Draw Style"));
  // Belongs to the main window, whereas the projection group belongs to its submenu. Exclusive, so
  // choosing one style clears the mark of the one before.
  auto* styleGroup = new QActionGroup(&window.Host());
  styleGroup->setExclusive(true);
  static const QList<QPair<QString, int>> kStyles{
      {QStringLiteral("Points"), 0},     {QStringLiteral("Wireframe"), 1}, {QStringLiteral("Hidden Line"), 2},
      {QStringLiteral("No Shading"), 3}, {QStringLiteral("Shaded"), 4},    {QStringLiteral("Flat Lines"), 5}};
  // Emptied before refilling, so a second build does not leave pointers to the earlier entries in
  // front of the new ones.
  displayRows.clear();
  for (const auto& [label, mode] : kStyles) {
    // Without a viewport no style is marked, since the condition is false for all six.
    QAction* action = Checkable(styles, label, QStringLiteral("view.view-mode.%1").arg(ModelHand::Slug(label)),
                                window.Viewport() && window.Viewport()->drawStyle == mode);
    action->setProperty("plainLabel", label);
    styleGroup->addAction(action);
    const int value = mode;
    // Uses triggered, which answers a choice and not a change of the mark. Code that only corrects
    // the marks therefore does not write a style back, and the entry losing its mark in the group
    // runs nothing.
    connect(action, &QAction::triggered, this, [this, value] {
      ViewportWidget* viewport = window.Viewport();
      if (!viewport) return;
      viewport->drawStyle = value;
      viewport->update();
    });
    displayRows << action;
  }

  QMenu* show = menu->addMenu(QStringLiteral("Show"));
  // The last column is an index into the array in flagOf, not the position of the row. Handle
  // stands fourth but has 4, and Selection Outline stands last but has 3.
  static const struct {
    const char* label;
    const char* name;
    int flag;
  } kShows[] = {{"Grid", "ShowGrid", 0},
                {"Mesh Edges", "ShowMeshEdges", 1},
                {"Bounds", "ShowBounds", 2},
                {"Handle", "ShowHandle", 4},
                {"Selection Outline", "ShowSelectionOutline", 3}};
  // Turns an index into a pointer to the viewport's own flag: 1 gives showMeshEdges, 4 gives
  // showHandle. The index must be from 0 to 4 because it is not checked. The pointer is fetched
  // afresh for each use and is null without a viewport.
  const auto flagOf = [this](int flag) -> bool* {
    ViewportWidget* viewport = window.Viewport();
    if (!viewport) return nullptr;
    bool* flags[] = {&viewport->showGrid, &viewport->showMeshEdges, &viewport->showBounds,
                     &viewport->showSelectionOutline, &viewport->showHandle};
    return flags[flag];
  };
  QAction* meshEdges = nullptr;
  for (const auto& row : kShows) {
    const QString label = QString::fromLatin1(row.label);
    const bool* flag = flagOf(row.flag);
    QAction* action =
        Checkable(show, label, QStringLiteral("view.show.%1").arg(ModelHand::Slug(label)), flag && *flag);
    action->setObjectName(QString::fromLatin1(row.name));
    action->setProperty("plainLabel", label);
    const int index = row.flag;
    // Reacts to toggled, so a mark changed by code also reaches the flag, unlike the draw styles
    // above. toggled is sent only on a real change, so setting the same state again causes no
    // repaint.
    connect(action, &QAction::toggled, this, [this, flagOf, index](bool on) {
      if (bool* target = flagOf(index)) {
        *target = on;
        // Needs no test of its own: flagOf returned a flag, so the viewport exists.
        window.Viewport()->update();
      }
    });
    // Remembers the entry by its flag number and not by its row, so the rows may be reordered.
    if (row.flag == 1) meshEdges = action;
  }
  // After the six styles the list gets a null at index 6 and Mesh Edges at index 7. Whoever walks
  // displayRows has to test each pointer before using it.
  displayRows << nullptr << meshEdges;

  QMenu* section = menu->addMenu(QStringLiteral("Section View"));
  // This entry carries a reason in place of a handler, and the wording comes from the tool row, so
  // both places give the same explanation.
  window.menus().MenuGap(section, QStringLiteral("Clipping Plane"), QStringLiteral("view.clipping-plane"),
          ToolRow::WhyNoLiveSection());

  QMenu* pick = menu->addMenu(QStringLiteral("Pick Filter"));
  // The name is captured by value, because the loop variable refers to a temporary list that is
  // gone by the time an entry is chosen. The handler returns success or failure and fills why,
  // which is the form MenuTry takes.
  for (const QString& name : {QStringLiteral("Any"), QStringLiteral("Vertex"), QStringLiteral("Edge"),
                              QStringLiteral("Face"), QStringLiteral("Body")})
    window.menus().MenuTry(pick, name, QStringLiteral("view.pick-filter.%1").arg(ModelHand::Slug(name)), QStringLiteral("Picking"),
            [this, name](QString& why) { return window.UsePickFilter(name, why); }, drawable);
  menu->addSeparator();

  window.menus().MenuAct(
      menu, QStringLiteral("Hide Selected"), QStringLiteral("view.hide-selected"),
      [this] {
        ViewportWidget* viewport = window.Viewport();
        if (!viewport) return;
        // Read before anything is hidden, so the message does not depend on what hiding does to
        // the selection.
        const QString name = SelectionName(viewport);
        for (int index : viewport->SelectedParts()) viewport->SetPartHidden(index, true);
        // The second number counts all hidden parts, not only those hidden now: with 2 hidden
        // before and one more, it says 3 hidden in all. Both values go in through one arg call, so
        // a percent sign followed by a digit in a part's name is not taken for a placeholder.
        window.HoldOnInfoLine(QStringLiteral("%1 hidden; %2 hidden in all").arg(name, QString::number(viewport->HiddenParts())));
      },
      [this] { return WhyNotSelected(window.Viewport()); });
  window.menus().MenuAct(
      menu, QStringLiteral("Isolate Selected"), QStringLiteral("view.isolate-selected"),
      [this] {
        ViewportWidget* viewport = window.Viewport();
        if (!viewport) return;
        const QString name = SelectionName(viewport);
        // The list is copied before isolating, so the count in the message is that of the parts
        // asked for.
        const QList<int> selected = viewport->SelectedParts();
        viewport->IsolateParts(selected);
        const int n = static_cast<int>(selected.size());
        // One selected part out of four, none hidden before, reads as the name followed by: alone
        // (1 part); 3 hidden. With two selected the ending becomes parts.
        window.HoldOnInfoLine(QStringLiteral("%1 alone (%2 part%3); %4 hidden")
                           .arg(name, QString::number(n), n == 1 ? QString() : QStringLiteral("s"),
                                QString::number(viewport->HiddenParts())));
      },
      [this]() -> QString {
        const ViewportWidget* viewport = window.Viewport();
        if (const QString why = WhyNotSelected(viewport); !why.isEmpty()) return why;
        // Compares with the parts still drawn, not with all parts. With 5 parts, 2 hidden and the
        // other 3 selected, 3 is not less than 3 and the entry is refused, because isolating would
        // change nothing.
        return viewport->SelectedParts().size() < PartsDrawn(viewport) ? QString()
                                                                       : QStringLiteral("Nothing else to hide.");
      });
  window.menus().MenuAct(
      menu, QStringLiteral("Show All"), QStringLiteral("view.show-all"),
      [this] {
        ViewportWidget* viewport = window.Viewport();
        if (!viewport) return;
        // Acts on all hidden parts, whether Hide Selected or Isolate Selected hid them.
        viewport->ShowAllParts();
        window.HoldOnInfoLine(QStringLiteral("every part shown"));
      },
      [this] { return window.Viewport() && window.Viewport()->HiddenParts() > 0 ? QString() : QStringLiteral("no part is hidden"); });
  menu->addSeparator();

  // Takes its first mark from the viewport's flag; without a viewport it starts unmarked.
  QAction* snap = Checkable(menu, QStringLiteral("Snap to Grid"), QStringLiteral("view.snap-to-grid"),
                            window.Viewport() && window.Viewport()->snapsOn);
  snap->setProperty("plainLabel", QStringLiteral("Snap to Grid"));
  // The grid snap is the toolbar's snap kind: one flag, whichever place turns it.
  connect(snap, &QAction::toggled, this, [this](bool on) {
    QString why;
    window.placing().SetSnapKind(QStringLiteral("Grid"), on, why);
  });
  assistActionsAction =
      Checkable(menu, QStringLiteral("Show Assistant Actions"), QStringLiteral("view.show-the-model-s-hand"), false);
  assistActionsAction->setProperty("plainLabel", QStringLiteral("Show Assistant Actions"));
  connect(assistActionsAction, &QAction::toggled, this, [this](bool on) {
    // The overlay may not exist yet, so it is asked for at each toggle and tested.
    if (HandOverlay* overlay = window.TheHandOverlay()) overlay->SetEnabled(on);
  });
  // The person's kept wish for the tool hub, shown before the hub itself is built.
  const QSettings shell(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("DazoVived"));
  // With nothing stored the hub counts as wanted. The mark is set before the handler is connected,
  // so reading the stored wish does not call SetToolHubWanted or cause the hub to be built at this
  // point.
  toolHubAction = Checkable(menu, QStringLiteral("Tool Hub"), QStringLiteral("view.tool-hub"),
                            shell.value(QStringLiteral("toolHub/shown"), true).toBool());
  toolHubAction->setProperty("plainLabel", QStringLiteral("Tool Hub"));
  connect(toolHubAction, &QAction::toggled, this, [this](bool on) { window.toolHub().SetToolHubWanted(on); });
  menu->addSeparator();

  window.menus().MenuAct(
      menu, QStringLiteral("Full Screen"), QStringLiteral("view.full-screen"),
      [this] {
        QMainWindow& host = window.Host();
        // Looks at the window's present state and keeps no flag, so the entry still does the right
        // thing when full screen was left by some other means.
        if (host.isFullScreen())
          host.showNormal();
        else
          host.showFullScreen();
      },
      {})
      ->setShortcut(QKeySequence::FullScreen);

  // Brings the entries up to date just before the menu opens, so a verdict on drawing reached
  // after the menu was built still shows.
  connect(menu, &QMenu::aboutToShow, this, [this] { window.NoteWhatCanBeDrawn(); });
}
