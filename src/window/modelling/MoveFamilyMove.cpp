// The Move tool: the selected viewport parts, or the whole part in hand, moved or turned
// by typed values, by the handle or from one picked point to another. The parts follow
// the form live; OK keeps the move as one step, Cancel puts every part back.

#include "window/modelling/MoveFamily.h"

#include "window/PartOnSession.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/modelling/MoveContext.h"
#include "window/part/TasksFamily.h"

#include "commands/ToolRow.h"
#include "common/Figures.h"
#include "engine/EngineSession.h"
#include "viewport/HandModelling.h"
#include "viewport/MoveForm.h"
#include "viewport/TurnHandle.h"
#include "viewport/ViewportWidget.h"
#include "window/modelling/MoveFamilyPlace.h"

#include <QAction>
#include <QDockWidget>
#include <QJsonArray>
#include <QMainWindow>
#include <QPointer>

using PlaceTexts::Deg;
using PlaceTexts::FromFloat;
using PlaceTexts::Mm;
using PlaceTexts::Triple;
using PlaceTexts::TripleOf;

namespace {

// These numbers are compared with what MoveForm::ModeNow returns, so they must stay in step with
// the form's own numbering.
enum MoveMode {
  kPlacingFree = 0,
  kPlacingAlongAxis = 1,
  kPlacingByDistance = 2,
  kPlacingToPosition = 3,
  kPlacingPoints = 4,
  kPlacingRotate = 5
};

// Null when the form is gone or is not a MoveForm. The methods below use that as their test for
// whether Move is running.
MoveForm* MoveFormOf(const QPointer<QWidget>& form) {
  return qobject_cast<MoveForm*>(form.data());
}

// The form's values as the move reads them: one axis only for Along Axis, To minus From
// for Point to Point (zero until both points are picked).
Vec3 MoveEffective(const MoveStart& start, const MoveForm& form) {
  Vec3 v = form.Values();
  // With axis 1 and typed values 5, 7, 9 the result is 0, 7, 0. The other fields may keep numbers
  // without moving anything.
  if (start.mode == kPlacingAlongAxis) {
    const int axis = form.AxisNow();
    v = Vec3{axis == 0 ? v.x : 0.0f, axis == 1 ? v.y : 0.0f, axis == 2 ? v.z : 0.0f};
  } else if (start.mode == kPlacingPoints) {
    v = start.fromPicked && start.toPicked ? start.to - start.from : Vec3{};
  }
  return v;
}

// To Position clears the third argument, as its values name a place and not an offset. Point to
// Point leaves the part's frame out, because the difference of two picked points is already in
// world directions.
Placing::Pose MoveTarget(int mode, const Vec3& v, const Placing::Pose& start, const Vec3& pivot,
                         const Mat3& frame) {
  return Placing::Transformed(mode == kPlacingRotate, v, mode != kPlacingToPosition, start, pivot,
                              mode == kPlacingPoints ? Mat3() : frame);
}

// Also used on angle triples, compared number by number: 0 and 360 degrees count as different.
float MoveDistance(const Vec3& a, const Vec3& b) {
  return (a - b).length();
}

// Sets a viewport part's turn, then its position, each only where it differs.
void MovePlacePart(ViewportWidget& view, int index, const Placing::Pose& place) {
  if (MoveDistance(view.TurnOf(index), place.rotateDeg) > 1e-6f) view.SetTurn(index, place.rotateDeg);
  if (MoveDistance(view.PlacementOf(index), place.atMm) > 1e-6f) view.SetPlacement(index, place.atMm);
}

QJsonArray MoveArray(const Vec3& v) {
  return QJsonArray{FromFloat(v.x), FromFloat(v.y), FromFloat(v.z)};
}

QString MovePointSaid(bool picked, const Vec3& at, const QString& snap) {
  if (!picked) return QStringLiteral("not picked");
  return QStringLiteral("%1  %2").arg(
      FigureJoined3(at.x, at.y, at.z, QStringLiteral(", "), QStringLiteral("mm"), 2, Figures::Zeros::Keep),
      snap);
}

// Shared by the greyed Copy box in NoteMoveForm and the refusal in CommitMove, so both give the
// same reason.
const QString kMoveCopyWhy = QStringLiteral(
    "Copy works on a part open for editing. A placed part cannot be added to an assembly from here yet.");

}  // namespace

MoveFamily::MoveFamily(MoveContext& window) : window(window) {}

bool MoveFamily::BeginMove(QString& why) {
  ViewportWidget* const viewport = window.Viewport();
  if (!viewport) return false;
  if (moveForm) {
    // With Move already running, the nearest dock above the form is brought forward and the move
    // in progress is left as it is.
    for (QWidget* up = moveForm->parentWidget(); up; up = up->parentWidget()) {
      if (auto* dock = qobject_cast<QDockWidget*>(up)) {
        dock->show();
        dock->raise();
        break;
      }
    }
    return true;
  }
  if (!window.TheToolRow()) return false;
  if (!window.TheToolRow()->CanAct(QStringLiteral("Move"), why)) return false;
  window.StandDownPicks();
  auto* form = new MoveForm(&window.Host());
  moveForm = form;
  // The start record and its mode must exist before CaptureMoveStart, which returns without a
  // record and carries the mode over from it.
  moveStart = std::make_shared<MoveStart>();
  moveStart->mode = form->ModeNow();
  CaptureMoveStart();
  // An axis change also arrives as an edit, so the handle is narrowed to the new axis before the
  // preview. The -1 means that no part is left out of it.
  connect(form, &MoveForm::Edited, this, [this, form] {
    ViewportWidget* const viewport = window.Viewport();
    if (form->ModeNow() == kPlacingAlongAxis && viewport) viewport->SetHandleAxisOnly(form->AxisNow());
    PreviewMove(-1);
    NoteMoveForm();
  });
  connect(form, &MoveForm::ModeChanged, this, [this] { MoveModeChanged(); });
  // SetCoordsNamed refreshes the running move itself. On refusal the form is set back to the frame
  // still in force, so its list does not show one that was not taken. The pivot handler below
  // works the same way.
  connect(form, &MoveForm::FrameWanted, this, [this, form](const QString& name) {
    QString refused;
    if (SetCoordsNamed(name, refused)) return;
    form->ShowFrame(window.toolbar().CoordsNamed());
    form->ShowSays(refused);
  });
  connect(form, &MoveForm::PivotWanted, this, [this, form](const QString& name) {
    QString refused;
    if (SetPivotNamed(name, refused)) return;
    form->ShowPivot(window.toolbar().PivotNamed());
    form->ShowSays(refused);
  });
  connect(form, &MoveForm::PointsCleared, this, [this] {
    if (!moveStart) return;
    // Parts go back before the picks are forgotten. ShowMoveFrom then writes zeros, as Point to
    // Point has no offset without both points; the pose handed to it is not read in that mode.
    RestoreMoveStart();
    moveStart->fromPicked = false;
    moveStart->toPicked = false;
    ShowMoveFrom(Placing::Pose{});
    NoteMoveForm();
  });
  QPointer<MoveFamily> self(this);
  // The first callback keeps the move, the second drops it. Both check the guarded pointer because
  // the dialog may call them after this object is gone.
  window.OpenTaskDialog(
      form,
      [self] {
        if (!self) return;
        QString refused;
        if (!self->CommitMove(refused)) self->window.SayRefused(QStringLiteral("Moving"), refused);
      },
      [self] {
        if (!self) return;
        // Must come before EndMoveCommand, which drops the start poses needed here.
        self->RestoreMoveStart();
        self->EndMoveCommand(QStringLiteral("Move  cancelled, nothing moved"));
      });
  ArmMoveMode();
  window.TheToolRow()->SetChecked(QStringLiteral("Move"), true);
  // Showing the start pose itself gives zeros in most modes, but in To Position it gives the
  // pivot's present place.
  ShowMoveFrom(moveStart->starts.isEmpty() ? Placing::Pose{} : moveStart->starts.first());
  NoteMoveForm();
  window.ShowOnInfoLine(
      QStringLiteral("Move  %1 frame  OK or Enter keeps it, Esc puts it back").arg(window.toolbar().CoordsNamed()));
  window.toolbar().NoteMainToolbar();
  return true;
}

// Ends the move through the form's own accept and reject instead of calling CommitMove. True
// therefore says only that the form was told; a refusal by CommitMove is reported by the callback
// given in BeginMove.
bool MoveFamily::FinishMove(bool ok, QString& why) {
  MoveForm* form = MoveFormOf(moveForm);
  if (!form) {
    why = QStringLiteral("Move is not running.");
    return false;
  }
  if (!ok) {
    form->reject();
    return true;
  }
  if (!form->OkAllowed()) {
    why = form->Says();
    return false;
  }
  form->accept();
  return true;
}

// The record and the form pointer are cleared before the viewport is disarmed, so signals raised
// meanwhile find no move running. An empty text leaves the info line alone, which CommitMove
// relies on to write its own.
void MoveFamily::EndMoveCommand(const QString& said) {
  ViewportWidget* const viewport = window.Viewport();
  moveStart.reset();
  moveForm = nullptr;
  if (viewport) {
    viewport->SetMoveArmed(false);
    viewport->SetRotateArmed(false);
    viewport->SetHandleAxisOnly(-1);
    viewport->SetPointPickArmed(false);
  }
  if (window.TheToolRow()) window.TheToolRow()->SetChecked(QStringLiteral("Move"), false);
  if (!said.isEmpty()) window.ShowOnInfoLine(said);
  window.toolbar().NoteMainToolbar();
}

// Reads the poses as the viewport has them now, so the parts must stand at their start when this
// runs. Called in the middle of a move without a restore first, it would take the previewed pose
// as the new start and Cancel could no longer undo it.
void MoveFamily::CaptureMoveStart() {
  ViewportWidget* const viewport = window.Viewport();
  if (!moveStart) return;
  MoveStart& s = *moveStart;
  // Starting from an empty record clears the lists that are appended to below; only the mode and
  // the picks survive. Without this a second capture would list each part twice.
  MoveStart fresh;
  fresh.mode = s.mode;
  fresh.fromPicked = s.fromPicked;
  fresh.toPicked = s.toPicked;
  fresh.from = s.from;
  fresh.to = s.to;
  fresh.fromSnap = s.fromSnap;
  fresh.toSnap = s.toSnap;
  s = fresh;
  s.inHand = window.toolbar().LivePartInHand();
  if (!viewport) return;
  if (s.inHand) {
    // The part in hand has two start poses: this one from its spec, which is what gets committed,
    // and the mesh pose of viewport part 0, stored in starts below. PreviewMove ties the two
    // together.
    const QJsonObject solid = window.PartInHand().spec.value(QStringLiteral("solid")).toObject();
    s.handPose = Placing::Pose{TripleOf(solid.value(QStringLiteral("atMm"))),
                               TripleOf(solid.value(QStringLiteral("rotateDeg")))};
    TurnHandle::Frame frame = viewport->FrameOf(-1);
    if (window.toolbar().CoordsNamed() == QLatin1String("Local")) {
      // For Local the axes come from the spec's own turn, not from the viewport's frame. Axis 1,
      // for example, takes entries 1, 4 and 7 of the matrix.
      const Mat3 own = Placing::FromRotateDeg(s.handPose.rotateDeg);
      for (int k = 0; k < 3; ++k) frame.axis[k] = Vec3{own.m[k], own.m[3 + k], own.m[6 + k]};
    }
    s.handFrame = TurnHandle::FrameMap(frame);
    s.handPivot = window.toolbar().PivotNamed() == QLatin1String("Origin") ? s.handPose.atMm : viewport->PivotOf(0);
    // The part in hand is viewport part 0, an index the restore, preview and commit steps rely on.
    s.parts = {0};
  } else {
    s.parts = viewport->SelectedParts();
  }
  const QStringList names = viewport->PartNames();
  // Names, starts, pivots and frames are filled in the order of parts, so one index i serves all
  // five lists.
  for (int index : s.parts) {
    s.names.append(names.value(index));
    s.starts.append(Placing::Pose{viewport->PlacementOf(index), viewport->TurnOf(index)});
    s.pivots.append(viewport->PivotOf(index));
    s.frames.append(TurnHandle::FrameMap(viewport->FrameOf(index)));
  }
}

void MoveFamily::RestoreMoveStart() {
  ViewportWidget* const viewport = window.Viewport();
  // This second owner keeps the record alive to the end of the loop, even if a signal raised by a
  // placement ends the move.
  const std::shared_ptr<MoveStart> held = moveStart;
  if (!held || !viewport) return;
  // Placing a part can raise PartMoved, and FollowMoveDrag ignores it while this is set. Otherwise
  // the restore would be read as a drag.
  held->busy = true;
  for (int i = 0; i < held->parts.size() && i < held->starts.size(); ++i) {
    // Looked up by name, because indexes may have shifted since the capture. A part no longer
    // found is skipped.
    const int index = held->inHand ? 0 : viewport->IndexOfPart(held->names.value(i));
    if (index < 0) continue;
    MovePlacePart(*viewport, index, held->starts[i]);
  }
  held->busy = false;
}

// First half of a pair with MoveRetaken: notes where the first part stands now, then puts all
// parts back. In between the caller may change the frame, the pivot or the mode. On false nothing
// was moved and held is unchanged.
bool MoveFamily::MoveHeld(Placing::Pose& held) {
  ViewportWidget* const viewport = window.Viewport();
  if (!MoveFormOf(moveForm) || !moveStart || moveStart->parts.isEmpty() || !viewport) return false;
  const int index = moveStart->inHand ? 0 : viewport->IndexOfPart(moveStart->names.value(0));
  held = Placing::Pose{viewport->PlacementOf(index), viewport->TurnOf(index)};
  RestoreMoveStart();
  return true;
}

// Captures again from the restored parts, writes the held pose as values in the new frame and
// moves the parts there. A 12 mm shift along world Y, for example, reads as 12 on X when the new
// frame's X runs along world Y.
void MoveFamily::MoveRetaken(const Placing::Pose& held) {
  CaptureMoveStart();
  ShowMoveFrom(held);
  PreviewMove(-1);
  NoteMoveForm();
}

void MoveFamily::MoveModeChanged() {
  MoveForm* form = MoveFormOf(moveForm);
  if (!form || !moveStart) return;
  const int old = moveStart->mode;
  const int now = form->ModeNow();
  // Stored before anything else, since the capture carries this mode over and ShowMoveFrom chooses
  // its formula by it.
  moveStart->mode = now;
  // The first four modes all describe a shift, so a move made in one carries over to another.
  // Picked points and angles do not translate that way: going to or from those modes puts the
  // parts back and begins anew.
  const auto startsOver = [](int mode) { return mode == kPlacingPoints || mode == kPlacingRotate; };
  Placing::Pose held;
  if (!startsOver(old) && !startsOver(now) && MoveHeld(held)) {
    ArmMoveMode();
    MoveRetaken(held);
    return;
  }
  RestoreMoveStart();
  moveStart->fromPicked = false;
  moveStart->toPicked = false;
  CaptureMoveStart();
  ArmMoveMode();
  MoveRetaken(moveStart->starts.isEmpty() ? Placing::Pose{} : moveStart->starts.first());
}

// Arms one means of input per mode: point picking for Point to Point, the rings for Rotate, the
// move handle for the rest. The handle is held to one axis in Along Axis only; -1 lifts that
// limit.
void MoveFamily::ArmMoveMode() {
  ViewportWidget* const viewport = window.Viewport();
  MoveForm* form = MoveFormOf(moveForm);
  if (!form || !viewport) return;
  const int mode = form->ModeNow();
  viewport->SetPointPickArmed(mode == kPlacingPoints);
  viewport->SetScaleArmed(false);
  viewport->SetHandleAxisOnly(mode == kPlacingAlongAxis ? form->AxisNow() : -1);
  if (mode == kPlacingRotate) {
    viewport->SetMoveArmed(false);
    viewport->SetRotateArmed(true);
  } else if (mode == kPlacingPoints) {
    viewport->SetMoveArmed(false);
    viewport->SetRotateArmed(false);
  } else {
    viewport->SetRotateArmed(false);
    viewport->SetMoveArmed(true);
  }
}

// The reverse of MoveTarget: works out which form values would bring the first part from its start
// to the given pose. Only the first part is asked, and the others follow from the same values in
// PreviewMove.
void MoveFamily::ShowMoveFrom(const Placing::Pose& place) {
  MoveForm* form = MoveFormOf(moveForm);
  if (!form || !moveStart || moveStart->parts.isEmpty() || moveStart->starts.isEmpty()) return;
  const MoveStart& s = *moveStart;
  const Mat3 frame = s.inHand ? s.handFrame : s.frames.value(0);
  const Vec3 pivot = s.inHand ? s.handPivot : s.pivots.value(0);
  const Placing::Pose& start = s.starts.first();
  Vec3 v;
  if (s.mode == kPlacingPoints) {
    v = s.fromPicked && s.toPicked ? s.to - s.from : Vec3{};
  } else if (s.mode == kPlacingRotate) {
    // The turn from start to place, found by undoing the start's turn first. Transposing a
    // rotation inverts it.
    const Mat3 turned =
        Placing::FromRotateDeg(place.rotateDeg) * Placing::FromRotateDeg(start.rotateDeg).Transposed();
    // Rewrites that turn about the frame's axes, since the typed angles are read in the frame.
    v = Placing::RotateDegOf(frame.Transposed() * turned * frame);
  } else if (s.mode == kPlacingToPosition) {
    // The field holds the pivot's destination, not the part's. With start x 10, pivot x 15 and
    // place x 30 the part has gone 20, so the field shows 35.
    v = place.atMm - start.atMm + pivot;
  } else {
    v = frame.Transposed() * (place.atMm - start.atMm);
  }
  form->ShowValues(v);
}

void MoveFamily::NoteMoveForm() {
  MoveForm* form = MoveFormOf(moveForm);
  if (!form || !moveStart) return;
  const MoveStart& s = *moveStart;
  form->ShowFrame(window.toolbar().CoordsNamed());
  form->ShowPivot(window.toolbar().PivotNamed());
  // An empty reason is what allows OK. A missing selection is noted first and outranks the hint
  // about unpicked points further down.
  QString why = s.parts.isEmpty() ? window.toolbar().WhyNothingSelected() : QString();
  if (s.inHand) {
    form->ShowTarget(QStringLiteral("%1, the whole part, on the kernel").arg(window.PartInHand().name));
  } else {
    form->ShowTarget(s.names.isEmpty() ? QStringLiteral("nothing selected")
                                       : s.names.join(QStringLiteral(", ")));
  }
  const QString hold =
      QStringLiteral("Hold Ctrl (Command on a Mac) while dragging to move without snapping.");
  QString hint;
  switch (s.mode) {
    case kPlacingFree:
      hint = QStringLiteral("Drag an arrow or a square. %1").arg(hold);
      break;
    case kPlacingAlongAxis: {
      // The clamp keeps an axis outside 0 to 2 from reading past the three letters.
      const QString letters[3] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
      hint = QStringLiteral("Drag the %1 arrow or type the distance. %2")
                 .arg(letters[std::clamp(form->AxisNow(), 0, 2)], hold);
      break;
    }
    case kPlacingToPosition:
      hint = QStringLiteral("Type where the pivot goes, or drag the handle. %1").arg(hold);
      break;
    case kPlacingPoints:
      form->ShowPoints(MovePointSaid(s.fromPicked, s.from, s.fromSnap),
                       MovePointSaid(s.toPicked, s.to, s.toSnap));
      if (!s.fromPicked) {
        hint = QStringLiteral("Click the point that moves.");
      } else if (!s.toPicked) {
        hint = QStringLiteral("Click where it goes.");
      } else {
        hint = QStringLiteral("Press OK to keep it, or Pick Again.");
      }
      // Until both points are picked OK stays greyed, the hint as its reason.
      if (!s.toPicked && why.isEmpty()) why = hint;
      break;
    case kPlacingRotate:
      hint = QStringLiteral("Type the angles or drag a ring.");
      break;
    default:
      hint = QStringLiteral("Type the distance or drag the handle. %1").arg(hold);
      break;
  }
  // A reason for refusing takes the hint's place in the form, and the same text goes with the
  // greyed OK.
  form->ShowSays(why.isEmpty() ? hint : why);
  form->AllowOk(why.isEmpty(), why);
  if (s.inHand) {
    form->AllowCopy(true, QString());
  } else {
    form->AllowCopy(false, s.parts.isEmpty() ? why : kMoveCopyWhy);
  }
}

// Skip is the viewport index of a part to leave alone, the one the handle is dragging; -1 leaves
// none out. Targets are worked out from the captured starts and not from where parts stand now, so
// previews do not add up: typing 5 and then 8 moves by 8, not 13.
void MoveFamily::PreviewMove(int skip) {
  ViewportWidget* const viewport = window.Viewport();
  MoveForm* form = MoveFormOf(moveForm);
  const std::shared_ptr<MoveStart> held = moveStart;
  if (!form || !held || held->parts.isEmpty() || !viewport) return;
  const MoveStart& s = *held;
  const Vec3 v = MoveEffective(s, *form);
  // Keeps the placements below from coming back through FollowMoveDrag as a drag, which would call
  // this method again.
  held->busy = true;
  if (!s.inHand) {
    for (int i = 0; i < s.parts.size() && i < s.starts.size(); ++i) {
      if (s.parts[i] == skip) continue;
      MovePlacePart(*viewport, s.parts[i], MoveTarget(s.mode, v, s.starts[i], s.pivots[i], s.frames[i]));
    }
  } else if (skip != 0 && !s.starts.isEmpty()) {
    // The spec moves as the form says; the mesh follows by the same rigid motion.
    const Placing::Pose target = MoveTarget(s.mode, v, s.handPose, s.handPivot, s.handFrame);
    Mat3 m;
    Vec3 t;
    Placing::MotionBetween(s.handPose, target, m, t);
    // The mesh may stand at another pose than the spec, so it gets the motion and not the target
    // itself. With no turn and t of 4, 0, 0 a mesh at 1, 2, 0 goes to 5, 2, 0.
    const Placing::Pose& start = s.starts.first();
    MovePlacePart(
        *viewport, 0,
        Placing::Pose{m * start.atMm + t, Placing::RotateDegOf(m * Placing::FromRotateDeg(start.rotateDeg))});
  }
  held->busy = false;
}

void MoveFamily::FollowMoveDrag(bool ended) {
  ViewportWidget* const viewport = window.Viewport();
  if (!MoveFormOf(moveForm) || !moveStart || moveStart->busy || !viewport) return;
  // During a drag only the handle's own moves count; a placement made in some other way is left
  // alone.
  if (!ended && !viewport->HandleDragging()) return;
  const int selected = viewport->SelectedPart();
  if (selected < 0) return;
  // The form's values are measured from the first part, so with several selected only a drag of
  // that one can be turned into values.
  if (!moveStart->inHand && (moveStart->parts.isEmpty() || moveStart->parts.first() != selected)) return;
  ShowMoveFrom(Placing::Pose{viewport->PlacementOf(selected), viewport->TurnOf(selected)});
  // While the drag lasts, the dragged part is left to the handle and the others follow. At the end
  // it is placed too, so that it stands exactly where the form's values put it.
  PreviewMove(ended ? -1 : selected);
}

void MoveFamily::TookMovePoint(const Vec3& point, const QString& snap) {
  MoveForm* form = MoveFormOf(moveForm);
  if (!form || !moveStart) return;
  // An empty snap means the click hit nothing. The picks made so far stay as they are.
  if (snap.isEmpty()) {
    form->ShowSays(QStringLiteral(
        "Nothing under the pointer. Click a corner, an edge midpoint, a face centre or a face."));
    return;
  }
  // Clicks alternate: the first sets From, the second To, and a third begins a new pair with the
  // parts put back.
  if (!moveStart->fromPicked || moveStart->toPicked) {
    RestoreMoveStart();
    moveStart->fromPicked = true;
    moveStart->toPicked = false;
    moveStart->from = point;
    moveStart->fromSnap = snap;
  } else {
    moveStart->toPicked = true;
    moveStart->to = point;
    moveStart->toSnap = snap;
  }
  // With only From picked the offset is zero, so this keeps the parts at their start; with both
  // picked it moves them by To minus From.
  PreviewMove(-1);
  ShowMoveFrom(Placing::Pose{});
  NoteMoveForm();
}

bool MoveFamily::SetCoordsNamed(const QString& name, QString& why) {
  ViewportWidget* const viewport = window.Viewport();
  static const QList<QPair<QString, ViewportWidget::Coords>> kFrames{
      {QStringLiteral("World"), ViewportWidget::Coords::World},
      {QStringLiteral("Local"), ViewportWidget::Coords::Local},
      {QStringLiteral("View"), ViewportWidget::Coords::View},
      {QStringLiteral("Pick"), ViewportWidget::Coords::Pick}};
  // Names must match exactly, capitals included.
  const auto found =
      std::find_if(kFrames.begin(), kFrames.end(), [&](const auto& row) { return row.first == name; });
  if (found == kFrames.end()) {
    why = QStringLiteral("%1 is not a reference frame. Use World, Local, View or Pick.").arg(name);
    return false;
  }
  if (!viewport) {
    why = window.toolbar().WhyNothingSelected();
    return false;
  }
  // Checked before MoveHeld, which moves parts, so a refusal leaves a running move untouched. The
  // toolbar's own reason is used when it has one.
  if (found->second == ViewportWidget::Coords::Pick && !viewport->PickedPointSet()) {
    QAction* pick = window.toolbar().ActionFor(QStringLiteral("transform.coords.pick"));
    why = pick && !pick->statusTip().isEmpty() ? pick->statusTip() : QStringLiteral("Requires a picked face");
    return false;
  }
  // The order matters: hold under the old frame, switch, then retake under the new one, so that
  // the part stays put while its values are rewritten. Without a running move only the frame
  // changes.
  Placing::Pose held;
  const bool holding = MoveHeld(held);
  viewport->SetCoords(found->second);
  if (holding) MoveRetaken(held);
  window.ShowOnInfoLine(QStringLiteral("Reference Coordinate System  %1").arg(name));
  window.toolbar().NoteMainToolbar();
  return true;
}

bool MoveFamily::SetPivotNamed(const QString& name, QString& why) {
  ViewportWidget* const viewport = window.Viewport();
  ViewportWidget::Pivot pivot = ViewportWidget::Pivot::Center;
  if (name == QLatin1String("Center")) {
    pivot = ViewportWidget::Pivot::Center;
  } else if (name == QLatin1String("Origin")) {
    pivot = ViewportWidget::Pivot::Origin;
  } else if (name == QLatin1String("Picked Point") || name == QLatin1String("Pick")) {
    pivot = ViewportWidget::Pivot::PickedPoint;
  } else {
    why = QStringLiteral("%1 is not a pivot. Use Center, Origin or Picked Point.").arg(name);
    return false;
  }
  if (!viewport) {
    why = window.toolbar().WhyNothingSelected();
    return false;
  }
  if (pivot == ViewportWidget::Pivot::PickedPoint && !viewport->PickedPointSet()) {
    QAction* pick = window.toolbar().ActionFor(QStringLiteral("transform.pivot.pick"));
    why = pick && !pick->statusTip().isEmpty() ? pick->statusTip() : QStringLiteral("Requires a picked face");
    return false;
  }
  Placing::Pose held;
  // In To Position a new pivot changes the number and not the place: start x 10, place x 30 and a
  // pivot going from 15 to 10 turn 35 into 30. In Rotate the angles are kept and the part is
  // placed again about the new pivot.
  const bool holding = MoveHeld(held);
  viewport->SetPivot(pivot);
  if (holding) MoveRetaken(held);
  // Names the pivot as the toolbar does, since "Pick" and "Picked Point" both lead here.
  window.ShowOnInfoLine(QStringLiteral("Pivot  %1").arg(window.toolbar().PivotNamed()));
  window.toolbar().NoteMainToolbar();
  return true;
}

bool MoveFamily::CommitMove(QString& why) {
  MoveForm* form = MoveFormOf(moveForm);
  if (!form || !moveStart) {
    why = QStringLiteral("Move is not running.");
    return false;
  }
  // A copy, because EndMoveCommand drops the shared record. The mode, Copy and values are read
  // here too, while the form is still at hand.
  const MoveStart s = *moveStart;
  const int mode = form->ModeNow();
  const bool copy = form->Copy();
  const Vec3 v = MoveEffective(s, *form);
  // The part in hand keeps its previewed mesh while the session works on a plain move.
  if (!(s.inHand && !copy && mode != kPlacingRotate)) RestoreMoveStart();
  // The command ends before the outcome is known, so the refusals below also leave Move closed.
  EndMoveCommand(QString());
  if (s.parts.isEmpty()) {
    why = window.toolbar().WhyNothingSelected();
    return false;
  }
  const QString verb = mode == kPlacingRotate ? QStringLiteral("Rotate") : QStringLiteral("Move");
  const QString amount = mode == kPlacingRotate ? Deg(v) : Mm(v);
  const QString word = mode == kPlacingToPosition ? QStringLiteral("to") : QStringLiteral("by");

  if (!s.inHand) {
    if (copy) {
      why = kMoveCopyWhy;
      return false;
    }
    QList<Vec3> positions, turns;
    bool moved = false;
    for (int i = 0; i < s.parts.size() && i < s.starts.size(); ++i) {
      const Placing::Pose target = MoveTarget(mode, v, s.starts[i], s.pivots[i], s.frames[i]);
      positions.append(target.atMm);
      turns.append(target.rotateDeg);
      // One part past the threshold, by shift or by turn, is enough to pose the whole selection.
      if (MoveDistance(target.atMm, s.starts[i].atMm) +
              MoveDistance(target.rotateDeg, s.starts[i].rotateDeg) >=
          1e-6f)
        moved = true;
    }
    // OK without a real change counts as success but calls no PoseParts.
    if (!moved) {
      window.ShowOnInfoLine(QStringLiteral("%1  nothing moved").arg(verb));
      return true;
    }
    const QString joined = s.names.join(QStringLiteral(", "));
    // Point to Point is reported in the World frame whatever the toolbar names, matching how
    // MoveTarget treats it.
    PoseParts(s.names, positions, turns, QStringLiteral("%1 %2").arg(verb, joined),
              QStringLiteral("%1 %2 %3 %4, %5 frame, pivot %6")
                  .arg(verb, joined, word, amount,
                       mode == kPlacingPoints ? QStringLiteral("World") : window.toolbar().CoordsNamed(),
                       window.toolbar().PivotNamed().toLower()));
    return true;
  }

  // Measured from the spec's pose, not the mesh's, since the result is written back into the spec.
  const Placing::Pose target = MoveTarget(mode, v, s.handPose, s.handPivot, s.handFrame);
  const bool changed = MoveDistance(target.atMm, s.handPose.atMm) >= 1e-6f ||
                       MoveDistance(target.rotateDeg, s.handPose.rotateDeg) >= 1e-6f;
  // A copy goes ahead even with no offset; only a plain move can come to nothing.
  if (!changed && !copy) {
    window.ShowOnInfoLine(QStringLiteral("%1  nothing moved").arg(verb));
    return true;
  }
  const QJsonObject solid = window.PartInHand().spec.value(QStringLiteral("solid")).toObject();
  if (copy) {
    // The copy starts from the whole solid and gets a new place, while the spec in hand stays
    // unchanged.
    QJsonObject node = solid;
    node.insert(QStringLiteral("atMm"), MoveArray(target.atMm));
    // The turn is written only if this was a rotation or the solid already had one, so a solid
    // without the key gives a copy without it.
    if (mode == kPlacingRotate || solid.contains(QStringLiteral("rotateDeg")))
      node.insert(QStringLiteral("rotateDeg"), MoveArray(target.rotateDeg));
    window.SetHandStepTitle(QStringLiteral("%1 copy of %2").arg(verb, window.PartInHand().name));
    window.AskPartAdd(node);
    window.SayEngine(
        QStringLiteral("%1 a copy of %2 %3 %4").arg(verb, window.PartInHand().name, word, amount), false);
    return true;
  }
  window.SetHandStepTitle(QStringLiteral("%1 %2").arg(verb, window.PartInHand().name));
  const QString sentence = QStringLiteral("%1 %2: rotateDeg %3, atMm %4")
                               .arg(verb, window.PartInHand().name, Deg(target.rotateDeg), Mm(target.atMm));
  // A rotation about a pivot can change both place and turn, so both go into a full spec that is
  // loaded anew. A plain move sends just the new place through SetNodePlacement.
  if (mode == kPlacingRotate) {
    QJsonObject spec = window.PartInHand().spec;
    QJsonObject turned = solid;
    turned.insert(QStringLiteral("atMm"), MoveArray(target.atMm));
    turned.insert(QStringLiteral("rotateDeg"), MoveArray(target.rotateDeg));
    spec.insert(QStringLiteral("solid"), turned);
    return LoadCarriedSpec(spec, sentence, why);
  }
  QPointer<MoveFamily> self(this);
  // The mesh's start and not the spec's, as putBack places the viewport part. Its position is
  // enough, because a plain move does not turn it.
  const Vec3 startAt = s.starts.isEmpty() ? Vec3{} : s.starts.first().atMm;
  const auto putBack = [self, startAt] {
    if (self && self->window.Viewport()) self->window.Viewport()->SetPlacement(0, startAt);
  };
  // Failure can arrive in two ways, as a false return here or as a false handed to the callback.
  // Both put the mesh back, since it was left at its previewed place.
  if (!SetNodePlacement(
          QStringLiteral("solid"), QString(), Triple(target.atMm), sentence,
          [putBack](bool ok) {
            if (!ok) putBack();
          },
          why)) {
    putBack();
    return false;
  }
  return true;
}

// ---- Wiring ----

void MoveFamily::WireMoveTools() {
  ViewportWidget* const viewport = window.Viewport();
  // The services are added before the viewport test below, so they exist without one and BeginMove
  // then simply returns false.
  window.AddToolRowService(QStringLiteral("BeginMove"),
                           [this](const QStringList&, QString& why) { return BeginMove(why); });
  window.AddToolRowService(QStringLiteral("MoveFormOpen"),
                           [this](const QStringList&, QString&) { return moveForm != nullptr; });
  window.AddToolRowService(QStringLiteral("FinishMove"), [this](const QStringList& args, QString& why) {
    // Any argument but "true", or none at all, cancels the move.
    return FinishMove(args.value(0) == QLatin1String("true"), why);
  });
  if (!viewport) return;
  connect(viewport, &ViewportWidget::PartMoved, this, [this] { FollowMoveDrag(false); });
  connect(viewport, &ViewportWidget::PartMoveEnded, this, [this] { FollowMoveDrag(true); });
  connect(viewport, &ViewportWidget::PointPicked, this,
          [this](const Vec3& at, const QString& snap) { TookMovePoint(at, snap); });
  connect(viewport, &ViewportWidget::ConfirmKeyPressed, this, [this] {
    MoveForm* form = MoveFormOf(moveForm);
    if (!form) return;
    QString why;
    // Tested again after FinishMove, which may have ended the command; the text is shown only
    // while the form is still running.
    if (!FinishMove(true, why) && MoveFormOf(moveForm)) form->ShowSays(why);
  });
  const auto selectionChanged = [this] {
    // The part in hand stays the target whatever is selected, so its move goes on undisturbed.
    if (!MoveFormOf(moveForm) || !moveStart || moveStart->inHand) return;
    // The old parts go back by name before the new selection is captured. An unfinished move is
    // thus dropped, and the new parts start from where they stand.
    RestoreMoveStart();
    moveStart->fromPicked = false;
    moveStart->toPicked = false;
    CaptureMoveStart();
    ShowMoveFrom(moveStart->starts.isEmpty() ? Placing::Pose{} : moveStart->starts.first());
    NoteMoveForm();
  };
  connect(viewport, &ViewportWidget::PartSelected, this, selectionChanged);
  connect(viewport, &ViewportWidget::SelectionCleared, this, selectionChanged);
  // Turns and scales are handed on whether or not the Move form is open.
  connect(viewport, &ViewportWidget::PartTurnEnded, this,
          [this](int index, const QString& name, const Vec3& fromDeg, const Vec3& toDeg, const Vec3& fromAt,
                 const Vec3& toAt) { TookPartTurn(index, name, fromDeg, toDeg, fromAt, toAt); });
  connect(viewport, &ViewportWidget::PartScaleEnded, this,
          [this](int index, const QString& name, int axis, float percent, const Vec3& pivot,
                 const Vec3& direction) { TookPartScale(index, name, axis, percent, pivot, direction); });
}
