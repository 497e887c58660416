// The Sketch menu: starting, opening, saving and closing sketches, the sketch panel's
// tools, constraints and dimensions, the sketch edits, the snaps, solving, moving the
// sketch to another main plane and looking at it.
#include "window/chrome/ToolRowsFamily.h"
#include "window/taskmenus/SketchMenuFamily.h"
#include "window/menus/MenuBook.h"
#include "window/taskmenus/SketchMenuContext.h"
#include "window/part/PartCommandsFamily.h"
#include "window/modelling/DimensionBoxFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/MainWindowMenusKit.h"

#include "commands/ToolRow.h"
#include "engine/EngineSession.h"
#include "common/HandId.h"
#include "common/ModelHand.h"
#include "projectfiles/Sketch.h"
#include "sketch/SketchPanel.h"
#include "viewport/ViewportWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QJsonObject>
#include <QMainWindow>
#include <QMenuBar>

namespace {

// How many sketch entities an edit needs picked.
enum class SketchMenuPicks { None, One, Some, Corner };

// One row of the Modify menu. run is a pointer to a SketchFamily method and not a bound call, so
// the table can be static while the object is taken from the window when the entry runs.
struct SketchMenuEdit {
  const char* label;
  const char* id;
  bool (SketchFamily::*run)(QString&);
  SketchMenuPicks picks;
};

// Each dimension kind with the sketch panel control that offers it.
const QList<QPair<QString, QString>>& SketchMenuDimensions() {
  // Length and Radius share the panel control named Dimension, so that control being enabled
  // cannot tell which of the two fits the picks. BuildSketchMenu therefore asks WhyNotForPicks
  // with the kind as well.
  static const QList<QPair<QString, QString>> kinds{
      {QStringLiteral("Length"), QStringLiteral("Dimension")},
      {QStringLiteral("Radius"), QStringLiteral("Dimension")},
      {QStringLiteral("Horizontal Distance"), QStringLiteral("DistanceX")},
      {QStringLiteral("Vertical Distance"), QStringLiteral("DistanceY")},
      {QStringLiteral("Diameter"), QStringLiteral("Diameter")},
      {QStringLiteral("Angle"), QStringLiteral("Angle")},
  };
  return kinds;
}

// Takes a copy, so the caller's label keeps its dots. "Offset..." has nine characters and loses
// three, leaving "Offset"; "Trim" comes back unchanged.
QString SketchMenuLabelWithoutDots(QString label) {
  if (label.endsWith(QLatin1String("..."))) label.chop(3);
  return label;
}

}  // namespace

// Only stores the reference. The menu's callbacks use it whenever they run, so the context has to
// outlive this object.
SketchMenuFamily::SketchMenuFamily(SketchMenuContext& window) : window(window) {}

SketchMenuFamily::~SketchMenuFamily() = default;

// Adds the Sketch menu to the host's menu bar. Nothing about the current sketch is stored while
// building: the callbacks ask the window for the viewport, sketch panel or tool row when they run,
// so the menu can be built before any of these exist. The submenus that show ticks read them back
// in their own aboutToShow handlers.
void SketchMenuFamily::BuildSketchMenu() {
  QMenu* menu = window.Host().menuBar()->addMenu(QStringLiteral("&Sketch"));
  // Asks for the viewport at each call and counts a missing one as no sketch open. The lambda
  // captures only this, so copies of it can be kept safely in the callbacks below.
  const auto open = [this] {
    const ViewportWidget* viewport = window.Viewport();
    return viewport && viewport->Sketching();
  };
  const auto sketchOpenWhy = [open]() -> QString {
    return open() ? QString() : QStringLiteral("No sketch is open");
  };
  // Looks the panel up at each use and may give null, so callers have to test the result before
  // using it.
  const auto panel = [this]() -> SketchPanel* { return window.MenusSketchPanel(); };

  // 1. New Sketch on Datum Plane, refilled at each opening.
  QMenu* datums = menu->addMenu(QStringLiteral("New Sketch on Datum Plane"));
  // The datum planes depend on the part in hand, so the list is built at each opening and not once
  // with the rest of the menu.
  connect(datums, &QMenu::aboutToShow, this, [this, datums] {
    // The menu owns its entries, so clearing deletes them.
    datums->clear();
    const QStringList names = window.partCommands().DatumNames(QStringLiteral("plane"));
    if (names.isEmpty()) {
      // An empty submenu would give no hint of what to do, so one disabled entry takes the place
      // of the list and its tips say how to add a plane. The early return skips the loop, which
      // would have nothing to add.
      QAction* none = datums->addAction(QStringLiteral("No datum planes"));
      HandId(none, QStringLiteral("sketch.on-datum.none"));
      none->setEnabled(false);
      none->setStatusTip(QStringLiteral("Add one with Part > Construct > Offset Plane."));
      none->setToolTip(QStringLiteral("Add one with Part > Construct > Offset Plane."));
      return;
    }
    for (const QString& name : names) {
      QAction* entry = datums->addAction(name);
      HandId(entry, QStringLiteral("sketch.on-datum.%1").arg(ModelHand::Slug(name)));
      // name is copied into the lambda, since the list it comes from is gone once the menu has
      // been filled. SketchOnDatum checks the name again when the entry is triggered.
      connect(entry, &QAction::triggered, this, [this, name] {
        QString why;
        if (!SketchOnDatum(name, why)) window.SayRefused(QStringLiteral("Sketching on a datum plane"), why);
      });
    }
  });

  // 2-4. The main planes.
  for (const QString& plane : {QStringLiteral("XY"), QStringLiteral("XZ"), QStringLiteral("YZ")}) {
    QAction* entry = menu->addAction(QStringLiteral("New Sketch on %1").arg(plane));
    HandId(entry, QStringLiteral("sketch.new-sketch-on-%1").arg(ModelHand::Slug(plane)));
    // These entries are connected directly and have no why-not, so they stay enabled and a refusal
    // is reported only after the click.
    connect(entry, &QAction::triggered, this, [this, plane] {
      QString why;
      if (!window.sketch().NewSketch(plane, why)) window.SayRefused(QStringLiteral("Starting a sketch"), why);
    });
  }
  // 5-8.
  QAction* onFace = window.menus().MenuTry(
      menu, QStringLiteral("New Sketch on Face"), QStringLiteral("sketch.new-sketch-on-face"),
      QStringLiteral("Opening a sketch on the picked face"),
      [this](QString& why) {
        // Presses the tool row's own Sketch on Face item, so the menu and the row start the sketch
        // in the same way.
        ToolRow* toolRow = window.TheToolRow();
        return toolRow && toolRow->Press(QStringLiteral("Sketch on Face"), why);
      },
      [this]() -> QString {
        QString why;
        const ToolRow* toolRow = window.TheToolRow();
        if (!toolRow || toolRow->CanAct(QStringLiteral("Sketch on Face"), why)) return QString();
        return why;
      });
  // The why-not above reads the tool row's CanAct, and this property marks the entry as depending
  // on that row, as Revolve is marked in the Part menu.
  onFace->setProperty(MenusKit::kReadsToolRow, true);
  window.menus().MenuTry(
      menu, QStringLiteral("New Sketch at Vertex"), QStringLiteral("sketch.new-sketch-at-vertex"),
      QStringLiteral("Starting a sketch at a vertex"),
      [this](QString& why) { return window.sketch().SketchOnPickedFace(why); },
      [this]() -> QString { return window.PickedVertex() > 0 ? QString() : QStringLiteral("Pick a vertex first."); });
  window.menus().MenuTry(menu, QStringLiteral("Open Sketch..."), QStringLiteral("sketch.open-sketch"),
          QStringLiteral("Opening a sketch"),
          [this](QString& why) {
            const QString title = QStringLiteral("Open a sketch");
            const QString filter = QStringLiteral("Sketches (*.sketch.json)");
            const QString path = window.AskOpenFileName(title, window.ProjectRoot(), filter);
            // Cancelling the file dialog returns true with why untouched. Returning false would
            // count as a refusal, though the person only changed their mind.
            if (path.isEmpty()) return true;
            return window.OpenSketchOnItsPart(path, why);
          },
          {});
  QAction* save = window.menus().MenuTry(
      menu, QStringLiteral("Save Sketch"), QStringLiteral("sketch.save-sketch"),
      QStringLiteral("Saving the sketch"), [this](QString& why) { return window.sketch().SaveSketch(why); }, sketchOpenWhy);
  // The sketch panel's own Save Sketch is the same command to the model's hand.
  save->setProperty("handAlias", QStringList{QStringLiteral("sketch-panel.save-sketch")});
  // Made by hand and kept in a field because the aboutToShow handler at the end of this function
  // sets its state. It starts disabled with a reason in both tips, which is right until a sketch
  // is open.
  closeSketchAction = menu->addAction(QStringLiteral("Close Sketch"));
  HandId(closeSketchAction, QStringLiteral("sketch.close-sketch"));
  closeSketchAction->setEnabled(false);
  closeSketchAction->setStatusTip(QStringLiteral("No sketch is open"));
  closeSketchAction->setToolTip(QStringLiteral("No sketch is open"));
  connect(closeSketchAction, &QAction::triggered, this, [this] { window.sketch().FinishSketch(true); });
  menu->addSeparator();

  // 10. Geometry.
  QMenu* geometry = menu->addMenu(QStringLiteral("Geometry"));
  // The tool name serves as the label, as the source of the id and as the name of the panel
  // control, so a label can only be reworded here if the control's name is kept separately.
  for (const QString& tool :
       {QStringLiteral("Select"), QStringLiteral("Line"), QStringLiteral("Circle"),
        QStringLiteral("Rectangle"), QStringLiteral("Arc 3 Points"), QStringLiteral("Arc Centre"),
        QStringLiteral("Tangent Arc"), QStringLiteral("Polygon"), QStringLiteral("Slot")})
    window.MenuPanel(geometry, tool, QStringLiteral("sketch.geometry.%1").arg(ModelHand::Slug(tool)), tool);
  QMenu* polygonMode = geometry->addMenu(QStringLiteral("Polygon Mode"));
  auto* modes = new QActionGroup(polygonMode);
  modes->setExclusive(true);
  // Finds the combo box by its object name and gives null when there is no panel or no such box.
  // Both the entries and the tick refresh below go through it.
  const auto polygonBox = [panel]() -> QComboBox* {
    SketchPanel* sketchPanel = panel();
    return sketchPanel ? sketchPanel->findChild<QComboBox*>(QStringLiteral("SketchPolygonMode")) : nullptr;
  };
  for (const QString& mode : {QStringLiteral("Inscribed"), QStringLiteral("Circumscribed")}) {
    QAction* entry = window.menus().MenuAct(
        polygonMode, mode, QStringLiteral("sketch.geometry.polygon-mode.%1").arg(ModelHand::Slug(mode)),
        [polygonBox, mode] {
          // The mode is chosen by its text, so the labels Inscribed and Circumscribed have to
          // match the items in the box.
          if (QComboBox* box = polygonBox()) box->setCurrentText(mode);
        },
        sketchOpenWhy);
    entry->setCheckable(true);
    modes->addAction(entry);
  }
  // The box can also be changed in the panel, so the tick is read from it at each opening instead
  // of being remembered from the last click here.
  connect(polygonMode, &QMenu::aboutToShow, this, [polygonMode, polygonBox] {
    const QComboBox* box = polygonBox();
    for (QAction* entry : polygonMode->actions())
      entry->setChecked(box && entry->text() == box->currentText());
  });
  geometry->addSeparator();
  for (const QString& missing :
       {QStringLiteral("Ellipse"), QStringLiteral("Arc of Ellipse"), QStringLiteral("Parabola"),
        QStringLiteral("Hyperbola"), QStringLiteral("B-Spline"), QStringLiteral("Point"),
        QStringLiteral("Polyline"), QStringLiteral("External Geometry"), QStringLiteral("Carbon Copy")})
    window.menus().MenuGap(geometry, missing, QStringLiteral("sketch.geometry.%1").arg(ModelHand::Slug(missing)),
            QStringLiteral("Not available: the sketcher draws lines, circles and arcs only."));

  // 11.
  window.menus().MenuTry(
      menu, QStringLiteral("Import DXF..."), QStringLiteral("sketch.import-dxf"),
      QStringLiteral("Import DXF"), [this](QString& why) { return window.sketch().ImportDxfIntoSketch(why); },
      [open]() -> QString {
        // Uses the same test as sketchOpenWhy, but with its own wording that tells the person to
        // start a sketch.
        return open() ? QString() : QStringLiteral("No sketch is active. Start a sketch first.");
      });

  // 12. Modify.
  QMenu* modify = menu->addMenu(QStringLiteral("Modify"));
  // The last column is the pick count the why-not below demands. The ids are written out because
  // labels such as "Offset..." carry dots that do not belong in an id.
  static const SketchMenuEdit kEdits[] = {
      {"Trim", "sketch.modify.trim", &SketchFamily::TrimSketch, SketchMenuPicks::One},
      {"Extend", "sketch.modify.extend", &SketchFamily::ExtendSketch, SketchMenuPicks::One},
      {"Offset...", "sketch.modify.offset", &SketchFamily::OffsetSketch, SketchMenuPicks::None},
      {"Construction", "sketch.modify.construction", &SketchFamily::ToggleSketchConstruction,
       SketchMenuPicks::Some},
      {"Mirror...", "sketch.modify.mirror", &SketchFamily::MirrorSketch, SketchMenuPicks::Some},
      {"Fillet...", "sketch.modify.fillet", &SketchFamily::FilletSketch, SketchMenuPicks::Corner},
  };
  for (const SketchMenuEdit& edit : kEdits) {
    const QString label = QLatin1String(edit.label);
    // run and picks are copied out of the row so that each entry's lambdas hold their own values
    // and need not refer to the table.
    const auto run = edit.run;
    const SketchMenuPicks picks = edit.picks;
    window.menus().MenuTry(
        modify, label, QLatin1String(edit.id), SketchMenuLabelWithoutDots(label),
        [this, run](QString& why) { return (window.sketch().*run)(why); },
        [this, picks]() -> QString {
          const ViewportWidget* viewport = window.Viewport();
          // The viewport is tested before it is asked for its picks, so the count below is only
          // taken from a viewport with an open sketch.
          if (!viewport || !viewport->Sketching()) return QStringLiteral("No sketch is active.");
          const qsizetype picked = viewport->SketchPicksNow().size();
          // One needs exactly one pick, Corner exactly two and Some at least one. With two pieces
          // picked, Trim and Extend are refused while Construction, Mirror and Fillet are allowed;
          // with nothing picked, only Offset is allowed.
          switch (picks) {
            case SketchMenuPicks::One:
              return picked == 1 ? QString() : QStringLiteral("Select one line, arc or circle first.");
            case SketchMenuPicks::Some:
              return picked >= 1 ? QString() : QStringLiteral("Select the geometry first.");
            case SketchMenuPicks::Corner:
              return picked == 2 ? QString()
                                 : QStringLiteral("Select the two pieces that meet at the corner.");
            // No count is required, so this leaves the switch for the empty result below. Listing
            // the value without a default lets a compiler warn when a new kind of pick is added
            // and not handled.
            case SketchMenuPicks::None:
              break;
          }
          return QString();
        });
  }
  for (const QString& missing : {QStringLiteral("Split"), QStringLiteral("Rotate"), QStringLiteral("Scale")})
    window.menus().MenuGap(modify, missing, QStringLiteral("sketch.modify.%1").arg(ModelHand::Slug(missing)),
            QStringLiteral("Not available: the sketcher has no such edit yet."));

  // 13. Constrain.
  QMenu* constrain = menu->addMenu(QStringLiteral("Constrain"));
  // The reason comes from ToolRow, so its wording is kept in one place and not repeated here.
  window.menus().MenuGap(constrain, QStringLiteral("Coincident"), QStringLiteral("sketch.constrain.coincident"),
          ToolRow::WhyNoCoincident());
  // Each pair is the menu label and the panel control it stands for. Most are equal, but "Point on
  // Object" uses PointOnObject and "Fix" uses Block, so the second name must not be changed to
  // match the label.
  static const char* const kConstraints[][2] = {
      {"Horizontal", "Horizontal"},
      {"Vertical", "Vertical"},
      {"Parallel", "Parallel"},
      {"Perpendicular", "Perpendicular"},
      {"Tangent", "Tangent"},
      {"Equal", "Equal"},
      {"Symmetric", "Symmetric"},
      {"Point on Object", "PointOnObject"},
      {"Fix", "Block"},
  };
  for (const auto& constraint : kConstraints) {
    // The id is made from the label and not from the control name, so Fix gets an id based on
    // "Fix" although it works the control named Block.
    const QString label = QLatin1String(constraint[0]);
    window.MenuPanel(constrain, label, QStringLiteral("sketch.constrain.%1").arg(ModelHand::Slug(label)),
              QLatin1String(constraint[1]));
  }
  constrain->addSeparator();
  window.MenuPanel(constrain, QStringLiteral("Delete Constraint"),
            QStringLiteral("sketch.constrain.delete-constraint"), QStringLiteral("Delete Constraint"));
  window.menus().MenuGap(constrain, QStringLiteral("Snell's Law"), QStringLiteral("sketch.constrain.snell-s-law"),
          QStringLiteral("Not available: the sketcher has no Snell's law constraint."));

  // 14. Dimension.
  QMenu* dimension = menu->addMenu(QStringLiteral("Dimension"));
  // kind and control are structured bindings, so the lambdas below take them as named copies (kind
  // = kind). That also keeps the values alive after the loop.
  for (const auto& [kind, control] : SketchMenuDimensions()) {
    window.menus().MenuTry(
        dimension, kind, QStringLiteral("sketch.dimension.%1").arg(ModelHand::Slug(kind)),
        QStringLiteral("Adding a %1").arg(kind.toLower()),
        [this, kind = kind](QString& why) { return window.OpenDimensionBox(kind, why); },
        [this, open, panel, kind = kind, control = control]() -> QString {
          // This test comes first for a reason: open() is true only when there is a viewport,
          // which is what allows window.Viewport() to be used without a null test further down.
          if (!open()) return QStringLiteral("No sketch is open");
          const SketchPanel* sketchPanel = panel();
          // Without a panel there is no control to take a reason from, so none is given here and
          // any refusal is left to OpenDimensionBox when the entry runs.
          if (!sketchPanel) return QString();
          QWidget* box = nullptr;
          // Control returns the named widget and may also fill box with a second one. box starts
          // as null, so it can be tested even when Control leaves it alone.
          const QWidget* widget = sketchPanel->Control(control, &box);
          // The panel's Dimension gives a line its length and a curve its radius: the
          // menu's two entries for it each take only their own.
          if (widget && widget->isEnabled())
            return DimensionBoxFamily::WhyNotForPicks(kind, window.Viewport()->SketchNow(),
                                                      window.Viewport()->SketchPicksNow());
          if (!widget) return QString();
          // Reached only when the control exists but is disabled. The tooltip of box is preferred
          // when it has text; otherwise the control's own tooltip is the reason.
          if (box && !box->toolTip().isEmpty()) return box->toolTip();
          return widget->toolTip();
        });
  }

  // 15. Snap.
  QMenu* snap = menu->addMenu(QStringLiteral("Snap"));
  // The names are both the entry texts and the keys given to SetSketchSnap and SketchSnapOn, so
  // translating or rewording an entry would break the lookup.
  for (const QString& name :
       {QStringLiteral("Endpoint"), QStringLiteral("Midpoint"), QStringLiteral("Center"),
        QStringLiteral("Perpendicular"), QStringLiteral("Intersection")}) {
    QAction* entry = window.menus().MenuTry(
        snap, name, QStringLiteral("sketch.snap.%1").arg(ModelHand::Slug(name)),
        QStringLiteral("Setting a snap"),
        [this, name](QString& why) {
          ViewportWidget* viewport = window.Viewport();
          if (!viewport) return false;
          // Sets the opposite of what the viewport reports and not of the entry's tick, so a tick
          // that is out of date cannot turn the snap the wrong way.
          return viewport->SetSketchSnap(name, !viewport->SketchSnapOn(name), why);
        },
        sketchOpenWhy);
    entry->setCheckable(true);
  }
  // Tangent is worked through the sketch panel's Snap Tangent control, not through SetSketchSnap
  // like the five above. That is why the refresh below handles it on its own.
  QAction* tangent = window.MenuPanel(snap, QStringLiteral("Tangent"), QStringLiteral("sketch.snap.tangent"),
                               QStringLiteral("Snap Tangent"));
  tangent->setCheckable(true);
  connect(snap, &QMenu::aboutToShow, this, [this, snap, tangent, panel] {
    // The entries are checked to match, not toggled: no run may fire here.
    for (QAction* entry : snap->actions()) {
      // Tangent is skipped because its state comes from the panel and is set after the loop.
      // Separators have no state to show.
      if (entry == tangent || entry->isSeparator()) continue;
      const ViewportWidget* viewport = window.Viewport();
      // Without a viewport the snap states are unknown, so the loop ends and those entries keep
      // the ticks they had. Tangent is still brought up to date below.
      if (!viewport) break;
      const QSignalBlocker quiet(entry);
      entry->setChecked(viewport->SketchSnapOn(entry->text()));
    }
    const SketchPanel* sketchPanel = panel();
    // The cast gives null both when there is no panel and when the control is not a button.
    // Tangent is then shown unticked.
    const auto* control = qobject_cast<const QAbstractButton*>(
        sketchPanel ? sketchPanel->Control(QStringLiteral("Snap Tangent"), nullptr) : nullptr);
    const QSignalBlocker quiet(tangent);
    tangent->setChecked(control && control->isChecked());
  });
  menu->addSeparator();

  // 16-18.
  window.MenuPanel(menu, QStringLiteral("Solve"), QStringLiteral("sketch.solve"), QStringLiteral("Solve"));
  QMenu* reorient = menu->addMenu(QStringLiteral("Reorient"));
  for (const auto& [plane, number] :
       {std::pair{QStringLiteral("XY"), SketchPlane::XY}, std::pair{QStringLiteral("XZ"), SketchPlane::XZ},
        std::pair{QStringLiteral("YZ"), SketchPlane::YZ}}) {
    // A plain copy of the plane for the lambda to capture, since number is a structured binding
    // that lives only for one pass of the loop.
    const SketchPlane to = number;
    window.menus().MenuTry(
        reorient, QStringLiteral("Onto %1").arg(plane),
        QStringLiteral("sketch.reorient.%1").arg(ModelHand::Slug(plane)), QStringLiteral("Moving the sketch"),
        [this, to](QString& why) {
          ViewportWidget* viewport = window.Viewport();
          // With no viewport this gives false without calling SetSketchPlane, and why is left as
          // it was.
          return viewport && viewport->SetSketchPlane(to, why);
        },
        sketchOpenWhy);
  }
  window.menus().MenuAct(
      menu, QStringLiteral("View Sketch"), QStringLiteral("sketch.view-sketch"),
      [this] {
        // The viewport is tested again although sketchOpenWhy already asks for one, because that
        // answer may have been worked out before the entry was triggered.
        if (ViewportWidget* viewport = window.Viewport()) viewport->LookAtSketchPlane();
      },
      sketchOpenWhy);

  // Close Sketch follows the sketch each time the menu opens.
  connect(menu, &QMenu::aboutToShow, this, [this, open] {
    // Read once, so the enabled state and the tips set below cannot disagree.
    const bool sketching = open();
    closeSketchAction->setEnabled(sketching);
    closeSketchAction->setText(QStringLiteral("Close Sketch"));
    // Both tips are emptied while a sketch is open; otherwise the reason set when the menu was
    // built would remain on an entry that works.
    const QString tip = sketching ? QString() : QStringLiteral("No sketch is open");
    closeSketchAction->setStatusTip(tip);
    closeSketchAction->setToolTip(tip);
  });
}

// Asks for a sketch to be opened on a named datum plane of the current part. It returns false with
// a reason when the plane cannot be found; true means the request was handed to AskSketchOpen, not
// that the sketch is already open.
bool SketchMenuFamily::SketchOnDatum(const QString& name, QString& reason) {
  const EngineSession* session = window.Session();
  // The name came from a menu filled earlier, and the part or session may have changed since, so
  // both are checked again. The session is tested first, so the datum names are looked up only
  // with a live one. All three failures share one reason.
  if (!session || !session->alive || !window.partCommands().DatumNames(QStringLiteral("plane")).contains(name)) {
    reason = QStringLiteral("No datum plane of that name on the part.");
    return false;
  }
  // The sketch is named after its plane, so a datum called Plane1 gives sketchPlane1. The same
  // plane therefore leads to the same sketch name each time.
  const QString sketch = QStringLiteral("sketch%1").arg(name);
  // The plane is given as an object with a datum key, which says that the name refers to a datum.
  // The plane and sketch names are also passed beside the request, and they have to be the same
  // ones that stand in it.
  window.sketch().AskSketchOpen(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.sketch")},
                                           {QStringLiteral("how"), QStringLiteral("open")},
                                           {QStringLiteral("plane"), QJsonObject{{QStringLiteral("datum"), name}}},
                                           {QStringLiteral("sketch"), sketch}},
                               name, sketch);
  return true;
}
