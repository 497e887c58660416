// The transform tools of the main toolbar: arming Select, Move, Rotate or Scale, the
// snap settings handed to the viewport and the sketch, and the ring and scale drags of
// the viewport's handle made lasting on the part in hand or on the parts shown.

#include "window/modelling/MoveFamily.h"

#include "window/PartOnSession.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/modelling/MoveContext.h"

#include "commands/ToolRow.h"
#include "engine/EngineSession.h"
#include "viewport/HandModelling.h"
#include "viewport/MoveForm.h"
#include "viewport/ViewportWidget.h"
#include "window/modelling/MoveFamilyPlace.h"

#include <QJsonArray>
#include <QPointer>

#include <cmath>

using PlaceTexts::Deg;
using PlaceTexts::Mm;
using PlaceTexts::Shortest;
using PlaceTexts::Triple;
using PlaceTexts::TripleOf;

// Arms the toolbar's tools, passes on the snap settings and turns finished handle drags into
// edits. The toolbar object holds the snap state, and each setter writes there first and then
// pushes the value to the viewport, so a change of the fields alone would not reach it. A finished
// drag arrives in TookPartTurn or TookPartScale. With a live part in hand it becomes an engine
// request through SetNodePlacement or WrapFeature; otherwise a turn goes to PoseParts and a scale
// is refused.
bool MoveFamily::ArmTool(const QString& tool, QString& why) {
  ViewportWidget* const viewport = window.Viewport();
  if (!viewport) return false;
  if (moveForm && tool != QLatin1String("Move")) {
    // The Move tool's cancel puts its parts back before another tool arms.
    if (auto* form = qobject_cast<QDialog*>(moveForm.data())) form->reject();
  }
  // Takes the check mark off Move. Rotate and Scale call it only after their own checks have
  // passed, so their refusals do not reach it.
  const auto releaseMove = [this] {
    if (window.TheToolRow()) window.TheToolRow()->SetChecked(QStringLiteral("Move"), false);
  };
  if (tool == QLatin1String("Select")) {
    viewport->SetMoveArmed(false);
    viewport->SetRotateArmed(false);
    viewport->SetScaleArmed(false);
    releaseMove();
    window.StandDownPicks();
    window.ShowOnInfoLine(QStringLiteral("Select  click a part, a face or an edge"));
  } else if (tool == QLatin1String("Move")) {
    return BeginMove(why);
  } else if (tool == QLatin1String("Rotate")) {
    // The text is also the verdict: empty means the tool may be armed, anything else is the reason
    // handed back to the caller.
    why = window.toolbar().WhyNoRotate();
    if (!why.isEmpty()) return false;
    window.StandDownPicks();
    // A negative index means that no part is selected. The first part is taken then, so that the
    // rings have a part to turn.
    if (viewport->SelectedPart() < 0) viewport->SelectPart(0);
    viewport->SetRotateArmed(true);
    releaseMove();
    window.ShowOnInfoLine(
        QStringLiteral("Rotate  drag a ring  %1 frame  pivot %2  angle snap %3")
            .arg(window.toolbar().CoordsNamed(), window.toolbar().PivotNamed().toLower(),
                 window.toolbar().angleSnapOn ? QStringLiteral("%1 deg").arg(Shortest(window.toolbar().angleSnapDeg)) : QStringLiteral("off")));
  } else if (tool == QLatin1String("Scale")) {
    why = window.toolbar().WhyNoScale();
    if (!why.isEmpty()) return false;
    window.StandDownPicks();
    viewport->SetScaleArmed(true);
    releaseMove();
    window.ShowOnInfoLine(QStringLiteral("Scale  drag an arrow  percent snap %1")
                              .arg(window.toolbar().scaleSnapOn ? QStringLiteral("%1 %").arg(Shortest(window.toolbar().scaleSnapPercent))
                                               : QStringLiteral("off")));
  } else {
    why = QStringLiteral("%1 is not a tool. Use Select, Move, Rotate or Scale.").arg(tool);
    return false;
  }
  window.toolbar().NoteMainToolbar();
  return true;
}

void MoveFamily::SetSnapsOn(bool on) {
  ViewportWidget* const viewport = window.Viewport();
  window.toolbar().snapsOn = on;
  if (viewport) {
    // The viewport's own snapsOn stands for the grid alone. With snapping on, vertex chosen and
    // grid not, it is false here while the point snaps below still get vertex as true.
    viewport->snapsOn = on && window.toolbar().snapGrid;
    viewport->SetPointSnaps(on && window.toolbar().snapVertex, on && window.toolbar().snapEdgeMidpoint, on && window.toolbar().snapFaceCentre);
    // The sketch calls want somewhere to put a reason; it is not read, so a snap the sketch does
    // not take passes silently.
    QString ignored;
    if (!on) viewport->SetSketchSnap(QStringLiteral("Grid"), false, ignored);
    // The sketch has its own names for the kinds: Vertex goes to Endpoint, Edge Midpoint to
    // Midpoint and Face Centre to Center.
    viewport->SetSketchSnap(QStringLiteral("Endpoint"), on && window.toolbar().snapVertex, ignored);
    viewport->SetSketchSnap(QStringLiteral("Midpoint"), on && window.toolbar().snapEdgeMidpoint, ignored);
    viewport->SetSketchSnap(QStringLiteral("Center"), on && window.toolbar().snapFaceCentre, ignored);
  }
  if (!on) {
    window.ShowOnInfoLine(QStringLiteral("Snaps  off"));
  } else {
    // The chosen kinds are kept while snapping is off. Snapping can therefore be on with none
    // chosen, which the line then says.
    QStringList kinds;
    if (window.toolbar().snapGrid) kinds << QStringLiteral("grid");
    if (window.toolbar().snapVertex) kinds << QStringLiteral("vertex");
    if (window.toolbar().snapEdgeMidpoint) kinds << QStringLiteral("edge midpoint");
    if (window.toolbar().snapFaceCentre) kinds << QStringLiteral("face centre");
    window.ShowOnInfoLine(
        QStringLiteral("Snaps  on  %1")
            .arg(kinds.isEmpty() ? QStringLiteral("no kind chosen") : kinds.join(QStringLiteral(", "))));
  }
  window.toolbar().NoteMainToolbar();
}

bool MoveFamily::SetSnapKind(const QString& kind, bool on, QString& why) {
  bool* flag = nullptr;
  if (kind == QLatin1String("Grid")) flag = &window.toolbar().snapGrid;
  if (kind == QLatin1String("Vertex")) flag = &window.toolbar().snapVertex;
  if (kind == QLatin1String("Edge Midpoint")) flag = &window.toolbar().snapEdgeMidpoint;
  if (kind == QLatin1String("Face Centre")) flag = &window.toolbar().snapFaceCentre;
  // An unknown name leaves the pointer null, and the refusal comes before any setting is touched.
  // Names are matched exactly, capitals included.
  if (!flag) {
    why = QStringLiteral("%1 is not a snap. Use Grid, Vertex, Edge Midpoint or Face Centre.").arg(kind);
    return false;
  }
  *flag = on;
  // Turning a kind on turns snapping on.
  SetSnapsOn(on ? true : window.toolbar().snapsOn);
  return true;
}

void MoveFamily::SetAngleSnap(bool on, double degrees, bool say) {
  ViewportWidget* const viewport = window.Viewport();
  window.toolbar().angleSnapOn = on;
  // The step is stored even when the snap is off, so the chosen angle is not lost, while the
  // viewport is given 0 as its step. With 15 and off, the toolbar keeps 15 and the viewport gets
  // 0.
  window.toolbar().angleSnapDeg = degrees;
  if (viewport) viewport->SetTurnStep(on ? float(degrees) : 0.0f);
  if (say)
    window.ShowOnInfoLine(on ? QStringLiteral("Angle Snap: %1 deg").arg(Shortest(degrees))
                             : QStringLiteral("Angle Snap: off"));
  window.toolbar().NoteMainToolbar();
}

void MoveFamily::SetPercentSnap(bool on, double percent, bool say) {
  ViewportWidget* const viewport = window.Viewport();
  window.toolbar().scaleSnapOn = on;
  window.toolbar().scaleSnapPercent = percent;
  // As with the angle, 0 tells the viewport that there is no step, and the percentage stays in the
  // toolbar's state.
  if (viewport) viewport->SetScaleStep(on ? float(percent) : 0.0f);
  if (say)
    window.ShowOnInfoLine(on ? QStringLiteral("Scale Snap: %1 %").arg(Shortest(percent))
                             : QStringLiteral("Scale Snap: off"));
  window.toolbar().NoteMainToolbar();
}

void MoveFamily::TookPartTurn(int index, const QString& name, const Vec3& turnBefore, const Vec3& turnAfter,
                              const Vec3& atBefore, const Vec3& atAfter) {
  ViewportWidget* const viewport = window.Viewport();
  // While the move form is open the drag belongs to that move, so it is handed on and no edit of
  // its own is made here.
  if (moveForm) {
    FollowMoveDrag(true);
    return;
  }
  if (!viewport) return;
  if (!window.toolbar().LivePartInHand()) {
    // The drag has already moved the part on screen. PoseParts records the pose it finds as the
    // one to undo to, so the part must stand where it was before the drag when it is called.
    viewport->SetTurn(index, turnBefore);
    viewport->SetPlacement(index, atBefore);
    PoseParts({name}, {atAfter}, {turnAfter}, QStringLiteral("Rotate %1").arg(name),
              QStringLiteral("%1 turned to %2, at %3").arg(name, Deg(turnAfter), Mm(atAfter)));
    return;
  }
  // The drag's rigid motion, carried over to the spec's own place of the solid.
  const Mat3 d = Placing::FromRotateDeg(turnAfter) * Placing::FromRotateDeg(turnBefore).Transposed();
  // Any point x of the solid goes to d·x + t. Take a quarter turn from x towards y about (10, 0,
  // 0), with atBefore at the origin: atAfter is (10, -10, 0), and so is t. A spec place of (5, 0,
  // 0) then goes to (0, 5, 0) + t = (10, -5, 0), which is the same turn about the same pivot.
  const Vec3 t = atAfter - d * atBefore;
  const QJsonObject solid = window.PartInHand().spec.value(QStringLiteral("solid")).toObject();
  const Vec3 turn =
      Placing::RotateDegOf(d * Placing::FromRotateDeg(TripleOf(solid.value(QStringLiteral("rotateDeg")))));
  const Vec3 at = d * TripleOf(solid.value(QStringLiteral("atMm"))) + t;
  QPointer<MoveFamily> self(this);
  // Returns the picture to the pose before the drag, for when the spec does not take the turn. It
  // may run long after this method has returned, so it looks up the viewport afresh.
  const auto putBack = [self, index, turnBefore, atBefore] {
    if (!self || !self->window.Viewport()) return;
    self->window.Viewport()->SetTurn(index, turnBefore);
    self->window.Viewport()->SetPlacement(index, atBefore);
  };
  QString why;
  // Turn and position are both given, so they travel as one load and are taken or refused
  // together. A refusal by the engine comes back through the callback, one made before sending
  // through the return value, and both put the part back.
  if (!SetNodePlacement(
          QStringLiteral("solid"), Triple(turn), Triple(at),
          QStringLiteral("Rotate %1: rotateDeg %2, atMm %3").arg(window.PartInHand().name, Deg(turn), Mm(at)),
          [putBack](bool ok) {
            if (!ok) putBack();
          },
          why)) {
    putBack();
    window.SayRefused(QStringLiteral("Rotating the part"), why);
  }
}

// Wraps the solid in a scale along one world axis. The arrow's direction decides the axis; its
// sign does not matter, as scaling about a fixed centre acts on both sides alike.
void MoveFamily::TookPartScale(int /*index*/, const QString& name, int /*arrow*/, float percent,
                               const Vec3& centre, const Vec3& direction) {
  const QString what = QStringLiteral("Scaling %1").arg(name);
  if (!window.toolbar().LivePartInHand()) {
    window.SayRefused(what, window.toolbar().WhyNoScale());
    return;
  }
  const float length = direction.length();
  int axis = -1;
  // A direction of almost no length cannot be normalised; axis then stays -1 and the drag is
  // refused below.
  if (length >= 1e-8f) {
    const Vec3 u = direction * (1.0f / length);
    const float parts[3] = {u.x, u.y, u.z};
    // A unit vector can have only one component above 0.99999, so at most one axis matches. The
    // limit allows a tilt of about a quarter of a degree for rounding in the arrow's direction.
    for (int k = 0; k < 3; ++k)
      if (std::fabs(parts[k]) > 0.99999f) axis = k;
  }
  if (axis < 0) {
    window.SayRefused(what, QStringLiteral("Scale works along world axes only. Choose World."));
    return;
  }
  // The factor and the centre in double precision: the percentage is a whole step and
  // the engine is to see it as typed.
  const double factor = PlaceTexts::FromFloat(percent) / 100.0;
  // The two other axes keep the factor 1, which also makes their offset below c - c = 0.
  std::array<double, 3> factors{1, 1, 1};
  factors[size_t(axis)] = factor;
  const std::array<double, 3> c{PlaceTexts::FromFloat(centre.x), PlaceTexts::FromFloat(centre.y),
                                PlaceTexts::FromFloat(centre.z)};
  QJsonArray at;
  // Chosen so that the centre stays put when a point goes to factor·x + at. With the centre at 20
  // and 150 %, at is 20 - 30 = -10, and 1.5 · 20 - 10 is 20 again.
  for (int k = 0; k < 3; ++k) at.append(c[size_t(k)] - factors[size_t(k)] * c[size_t(k)]);
  const QJsonObject node{
      {QStringLiteral("kind"), QStringLiteral("scale")},
      {QStringLiteral("of"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("$here")}}},
      {QStringLiteral("factors"), QJsonArray{factors[0], factors[1], factors[2]}},
      {QStringLiteral("atMm"), at}};
  const QString letters[3] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
  QString why;
  // The row is named after the axis and the percentage, as in "Scale X 150 %". True means the
  // request went out; only a refusal made before sending is said here.
  if (!WrapFeature(
          node, QStringLiteral("Scale %1 %2 %").arg(letters[axis], Shortest(PlaceTexts::FromFloat(percent))),
          why))
    window.SayRefused(what, why);
}
