// The main toolbar kept in line with the window: which commands can run and why not,
// which choices are checked, the current values shown as text and the glyphs of the
// filter, region and crossing buttons; and the groups the context hides.

#include "window/chrome/ToolbarFamily.h"

#include "commands/ToolRow.h"
#include "viewport/ViewportWidget.h"
#include "projectfiles/Arrangement.h"
#include "window/chrome/MainToolbar.h"
#include "window/chrome/ToolbarContext.h"
#include "window/Workspaces.h"

#include <QAction>
#include <QDockWidget>
#include <QHash>
#include <QSignalBlocker>
#include <QTimer>

// Recomputes the main toolbar's display from the viewport, the arrangement and the family's own
// flags, storing no result of its own. NoteMainToolbar is the full pass: it settles the hidden
// groups through NoteToolbarContext, then goes group by group, setting enabled state, check marks,
// texts and glyphs on actions looked up by id. The reasons and current names come from queries
// such as WhyNoRotate, ToolNow and CoordsNamed, so their returned strings must match the names
// compared here. NoteMainToolbarLater queues the same pass for the event loop.
const QStringList& FilterNames() {
  // Each name also makes an action id in NoteMainToolbar: "Faces" becomes select.filter.faces.
  // Renaming one here therefore changes which action is looked up, as well as the glyph found for
  // it.
  static const QStringList names{QStringLiteral("All"),      QStringLiteral("Geometry"), QStringLiteral("Faces"),
                                 QStringLiteral("Edges"),    QStringLiteral("Vertices"), QStringLiteral("Sketches"),
                                 QStringLiteral("Parts"),    QStringLiteral("Results")};
  return names;
}

QString FilterGlyph(const QString& name) {
  // "All" has no entry and falls to the "Filter" glyph, as does any name not in the table.
  static const QHash<QString, QString> glyphs{
      {QStringLiteral("Faces"), QStringLiteral("Face")},        {QStringLiteral("Edges"), QStringLiteral("Edge")},
      {QStringLiteral("Vertices"), QStringLiteral("Vertex")},   {QStringLiteral("Parts"), QStringLiteral("Body")},
      {QStringLiteral("Sketches"), QStringLiteral("Sketch")},   {QStringLiteral("Results"), QStringLiteral("Probe")},
      {QStringLiteral("Geometry"), QStringLiteral("New Body")},
  };
  return glyphs.value(name, QStringLiteral("Filter"));
}

namespace {

// The groups that an open sketch, or a workspace other than Assemble and Media, hides.
const QStringList& ToolbarContextGroups() {
  static const QStringList keys{QStringLiteral("transform"), QStringLiteral("snaps"),  QStringLiteral("sets"),
                                QStringLiteral("arrange"),   QStringLiteral("layers"), QStringLiteral("tools"),
                                QStringLiteral("render")};
  return keys;
}

// Shapes 1 to 3 have their own label; 0 and any other number read as a rectangle. NoteMainToolbar
// uses the result both as a glyph name and to find the checked shape, so the wording matters.
QString ToolbarRegionLabel(int shape) {
  switch (shape) {
    case 1:
      return QStringLiteral("Circle Region");
    case 2:
      return QStringLiteral("Lasso Region");
    case 3:
      return QStringLiteral("Paint Region");
    default:
      return QStringLiteral("Rectangle Region");
  }
}

}  // namespace

// Works without a viewport, which counts as no sketch open, but does nothing until the main
// toolbar exists.
void ToolbarFamily::NoteToolbarContext() {
  if (!mainToolbar) return;
  const Workspaces* workspaces = window.TheWorkspaces();
  // With no Workspaces the name stays empty, which matches neither Assemble nor Media, so the
  // context groups are hidden.
  const QString space = workspaces ? workspaces->current : QString();
  const ViewportWidget* viewport = window.Viewport();
  const bool sketching = viewport && viewport->Sketching();
  QStringList hidden;
  if (sketching || (space != QLatin1String("Assemble") && space != QLatin1String("Media")))
    hidden = ToolbarContextGroups();
  // The list is handed over on each call, empty when nothing is to be hidden, so going back to
  // Assemble with no sketch open passes an empty list in place of the earlier one.
  mainToolbar->SetContextHidden(hidden);
}

// A zero timer runs the pass once control is back in the event loop, after the caller has finished
// its changes. With this as context object, a pass still waiting is dropped if the family is
// destroyed. Calls are not merged: three calls queue three passes.
void ToolbarFamily::NoteMainToolbarLater() {
  QTimer::singleShot(0, this, [this] { NoteMainToolbar(); });
}

void ToolbarFamily::NoteMainToolbar() {
  ViewportWidget* viewport = window.Viewport();
  // While mainToolbarQuiet is set the whole pass is skipped, the hidden groups included, so the
  // toolbar keeps its last state until a later call.
  if (!mainToolbar || !viewport || mainToolbarQuiet) return;
  NoteToolbarContext();

  // These three are read once and shared by the groups below. A live part in hand implies
  // partsOpen, since LivePartInHand asks for exactly one listed part; a selected index of 0 is a
  // real part, hence the >= 0.
  const bool partsOpen = !viewport->Parts().empty();
  const bool inHand = LivePartInHand();
  const bool selected = viewport->SelectedPart() >= 0;
  const QString nothingOpen = QStringLiteral("nothing is open in the viewport");
  const QString needsEditing = QStringLiteral("Requires a part open for editing");

  // The reason a greyed command gives is its tooltip and its status tip, where a press
  // reads it back; a command that can run carries neither.
  const auto note = [this](const QString& id, bool can, const QString& why) {
    // An id without an action is passed over, so one missing command doesn't stop the rest of the
    // pass.
    QAction* action = ActionFor(id);
    if (!action) return;
    action->setEnabled(can);
    action->setStatusTip(can ? QString() : why);
    action->setToolTip(can ? QString() : why);
  };
  // setChecked emits toggled when the state changes but never triggered, so handlers on triggered
  // don't run from this refresh.
  const auto check = [this](const QString& id, bool on) {
    if (QAction* action = ActionFor(id)) action->setChecked(on);
  };
  const auto text = [this](const QString& id, const QString& shown) {
    if (QAction* action = ActionFor(id)) action->setText(shown);
  };
  // A tool row not made yet is not made to answer here: the commands that ask it are
  // noted as it is made.
  const bool rowLater = !window.ToolRowReached();
  // Takes both the answer and its reason from the tool row: CanActHere fills why, and note shows
  // it only on refusal. A missing row greys the command with an empty reason.
  const auto noteFromRow = [this, rowLater, &note](const QString& id, const QString& name) {
    if (rowLater) return;
    QString why;
    ToolRow* row = window.TheToolRow();
    const bool can = row && row->CanActHere(name, why);
    note(id, can, why);
  };

  // Selection.
  const bool sketching = viewport->Sketching();
  const bool fieldDrawn = viewport->FieldShown() != nullptr;
  for (const QString& name : FilterNames()) {
    const QString id = QStringLiteral("select.filter.%1").arg(name.toLower());
    // Sketches needs an open sketch, Results a drawn field, and the three topology filters a live
    // part in hand. All, Geometry and Parts fall through to the last branch and can always run.
    if (name == QLatin1String("Sketches"))
      note(id, sketching, QStringLiteral("no sketch is open, so there is no sketch geometry to pick"));
    else if (name == QLatin1String("Results"))
      note(id, fieldDrawn, QStringLiteral("no study result is drawn on the part, so there is no result to read"));
    else if (name == QLatin1String("Faces") || name == QLatin1String("Edges") || name == QLatin1String("Vertices"))
      note(id, inHand, needsEditing);
    else
      note(id, true, QString());
    // Exactly the entry equal to selectFilter is checked, even when that filter is greyed at the
    // moment.
    check(id, name == selectFilter);
  }
  text(QStringLiteral("select.filter"), selectFilter);
  mainToolbar->SetGlyph(QStringLiteral("select.filter"), FilterGlyph(selectFilter));

  const bool regionArmed = viewport->RegionArmed();
  const bool measureArmed = viewport->measureArmed;
  note(QStringLiteral("select.select"), true, QString());
  // ToolNow falls back to "Select" whenever no handle is armed, which includes region picking and
  // measuring. Both are ruled out here, or Select would look checked beside them.
  check(QStringLiteral("select.select"), ToolNow() == QLatin1String("Select") && !regionArmed && !measureArmed);
  note(QStringLiteral("select.by-name"), partsOpen || inHand,
       QStringLiteral("nothing is open, so there is no name to choose from"));
  note(QStringLiteral("select.region"), partsOpen,
       QStringLiteral("%1, so there is nothing for a region to take").arg(nothingOpen));
  check(QStringLiteral("select.region"), regionArmed);
  const QString regionLabel = ToolbarRegionLabel(viewport->regionShape);
  for (const char* shape : {"rectangle", "circle", "lasso", "paint"}) {
    // The choice is matched by its visible text, not its id: for shape 2 the label is "Lasso
    // Region", so the action whose text is "Lasso" is checked. Changing an action's text without
    // ToolbarRegionLabel loses the check mark.
    if (QAction* choice = ActionFor(QStringLiteral("select.region.%1").arg(QLatin1String(shape))))
      choice->setChecked(choice->text() + QStringLiteral(" Region") == regionLabel);
  }
  mainToolbar->SetGlyph(QStringLiteral("select.region"), regionLabel);
  mainToolbar->SetGlyph(QStringLiteral("select.crossing"),
                        viewport->regionCrossing ? QStringLiteral("Crossing") : QStringLiteral("Window"));
  check(QStringLiteral("select.crossing"), viewport->regionCrossing);

  // Transform.
  const QString tool = ToolNow();
  QString why;
  noteFromRow(QStringLiteral("transform.move"), QStringLiteral("Move"));
  check(QStringLiteral("transform.move"), tool == QLatin1String("Move"));
  // The Why queries return an empty string when the command is possible, so one string gives both
  // the enabled state and the reason.
  const QString noRotate = WhyNoRotate();
  note(QStringLiteral("transform.rotate"), noRotate.isEmpty(), noRotate);
  check(QStringLiteral("transform.rotate"), tool == QLatin1String("Rotate"));
  const QString noScale = WhyNoScale();
  note(QStringLiteral("transform.scale"), noScale.isEmpty(), noScale);
  check(QStringLiteral("transform.scale"), tool == QLatin1String("Scale"));
  // A live part needs no selection. The reason is worked out either way, and note drops it when
  // the command can run.
  note(QStringLiteral("transform.type-in"), inHand || selected, WhyNothingSelected());
  const bool picked = viewport->PickedPointSet();
  note(QStringLiteral("transform.coords.pick"), picked, QStringLiteral("Requires a picked face"));
  note(QStringLiteral("transform.pivot.pick"), picked, QStringLiteral("Requires a picked face"));
  const QString coords = CoordsNamed();
  const QString pivot = PivotNamed();
  text(QStringLiteral("transform.coords"), coords);
  text(QStringLiteral("transform.pivot"), pivot);
  // The lowercased name is the id's tail, so "Local" checks transform.coords.local when
  // CoordsNamed returns "Local".
  for (const char* frame : {"World", "Local", "View", "Pick"}) {
    const QString name = QLatin1String(frame);
    check(QStringLiteral("transform.coords.%1").arg(name.toLower()), name == coords);
  }
  // Pivots need pairs because id and name differ: "Picked Point" belongs to transform.pivot.pick.
  static const char* const kPivots[][2] = {{"center", "Center"}, {"origin", "Origin"}, {"pick", "Picked Point"}};
  for (const auto& entry : kPivots)
    check(QStringLiteral("transform.pivot.%1").arg(QLatin1String(entry[0])), pivot == QLatin1String(entry[1]));

  // Snaps.
  check(QStringLiteral("snap.on"), snapsOn);
  // The second strings must be ones SnapKindOn knows; any other reads as off.
  static const char* const kSnapKinds[][2] = {
      {"snap.grid", "Grid"}, {"snap.vertex", "Vertex"}, {"snap.midpoint", "Edge Midpoint"}, {"snap.face-centre", "Face Centre"}};
  for (const auto& entry : kSnapKinds) check(QLatin1String(entry[0]), SnapKindOn(QLatin1String(entry[1])));
  check(QStringLiteral("snap.angle"), angleSnapOn);
  // The View menu's Snap to Grid shows the same flag; following it must not turn it.
  if (QAction* grid = acts.command(QStringLiteral("view.snap-to-grid"))) {
    const QSignalBlocker quiet(grid);
    // The menu entry is checked only when grid snapping is in effect. With snapsOn false and
    // snapGrid true it is unchecked, while the toolbar's snap.grid stays checked.
    grid->setChecked(snapsOn && snapGrid);
  }
  check(QStringLiteral("snap.percent"), scaleSnapOn);

  // Selection sets.
  const Arrangement& arrangement = window.ArrangementNow();
  note(QStringLiteral("sets.create"), !SelectionMembers().isEmpty(),
       QStringLiteral("nothing is selected, so a set of it would hold nothing"));
  note(QStringLiteral("sets.choose"), !arrangement.sets.isEmpty(),
       QStringLiteral("this project keeps no selection set yet; Create Selection Set makes one"));
  text(QStringLiteral("sets.choose"), chosenSet.isEmpty() ? QStringLiteral("Sets") : chosenSet);
  // A chosen name is not enough: the arrangement must still hold a set by that name.
  note(QStringLiteral("sets.remove"), !chosenSet.isEmpty() && arrangement.FindSet(chosenSet),
       QStringLiteral("No selection set chosen. Choose one under Selection Sets."));

  // Arrange.
  // A tool row member that stands in the way blocks Mirror even when it gives no tip,
  // so a refusal never reads as a go-ahead.
  bool mirrorCan = false;
  QString mirrorWhy;
  if (!partsOpen) {
    mirrorWhy = QStringLiteral("%1, so there is nothing to mirror").arg(nothingOpen);
  } else if (!inHand) {
    mirrorWhy = QStringLiteral("a placed part cannot be mirrored; open the part and mirror it there");
  } else {
    ToolRow* row = window.TheToolRow();
    QAction* mirrored = row ? row->MemberItem(QStringLiteral("Mirrored")) : nullptr;
    // Only a member that exists and is disabled refuses. With no row or no "Mirrored" member,
    // Mirror stays enabled; after a refusal mirrored is therefore never null on the next line.
    mirrorCan = !mirrored || mirrored->isEnabled();
    if (!mirrorCan) mirrorWhy = mirrored->statusTip();
  }
  note(QStringLiteral("arrange.mirror"), mirrorCan, mirrorWhy);
  // The first reason that applies wins. A live part means a single part on screen, so it is
  // answered first; with three parts and no selection, the text comes from WhyNothingSelected.
  QString alignWhy;
  if (inHand)
    alignWhy = QStringLiteral("Requires a second part");
  else if (viewport->Parts().size() < 2)
    alignWhy = QStringLiteral("align lines one part up with another, and fewer than two parts are on screen");
  else if (!selected)
    alignWhy = WhyNothingSelected();
  note(QStringLiteral("arrange.align"), alignWhy.isEmpty(), alignWhy);

  // Layers.
  text(QStringLiteral("layers.current"), arrangement.current);
  note(QStringLiteral("layers.add-selection"), selected, QStringLiteral("No part selected."));

  // Tools.
  noteFromRow(QStringLiteral("tools.measure"), QStringLiteral("Measure"));
  check(QStringLiteral("tools.measure"), measureArmed);
  noteFromRow(QStringLiteral("tools.strength"), QStringLiteral("Strength"));
  noteFromRow(QStringLiteral("tools.thermal"), QStringLiteral("Thermal"));

  // Render.
  note(QStringLiteral("render.setup"), window.RenderPanelMade(), QStringLiteral("this window has no render panel"));
  note(QStringLiteral("render.last"), window.RenderPictureKnown(),
       QStringLiteral("no picture has been rendered or opened in this window yet; Render makes one"));
}
