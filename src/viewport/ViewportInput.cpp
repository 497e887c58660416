// The viewport's pointer and key handlers: navigation by the preset's chords, the
// pointer acts the model's hand records, click picks, face bands, rectangle regions,
// the context menu and the view keys.

#include "viewport/ViewportWidget.h"

#include "common/Preferences.h"
#include "common/Navigation.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <cmath>

namespace {

// Turns mouse and key events into view acts by offering each event to handlers in a fixed order,
// where the first taker ends it. A press records where it began and which act it started (handle,
// ring, scale, band, region or placement), the moves feed that act, and the release ends it or
// treats the gesture as a click that picks parts, vertices, edges or faces. A pressedButton of 0
// means that an act owns the drag, so the moves do not steer the camera. Moves that no act claims
// are matched against the navigation chords. Results leave as signals, and state flags that are
// read after an emit must be set before it.
int Manhattan(const QPoint& a, const QPoint& b) {
  return (a - b).manhattanLength();
}

// True when the right button stands in either of the chord's two button masks. The release handler
// uses this to decide how much a right press may wander and still open the menu.
bool HoldsRight(const Chord& chord) {
  return (chord.buttons & Qt::RightButton) || (chord.anyOf & Qt::RightButton);
}

// The view key of a key press, empty when it is none.
QString ViewKeyName(int key, Qt::KeyboardModifiers modifiers) {
  // The keypad bit is split off so that the modifier tests below can compare for equality; left
  // in, it would make a plain keypad digit fail the NoModifier test.
  const bool keypad = modifiers & Qt::KeypadModifier;
  const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
  // Ctrl+Alt is tested before the keypad branch, so these three work from the digit row and from
  // the keypad alike.
  if (mods == (Qt::ControlModifier | Qt::AltModifier)) {
    if (key == Qt::Key_1) return QStringLiteral("Back");
    if (key == Qt::Key_3) return QStringLiteral("Left");
    if (key == Qt::Key_7) return QStringLiteral("Bottom");
    return {};
  }
  // The keypad has its own layout: 5 gives Persp here, while a plain 5 in the digit row gives
  // Bottom. Alt makes no difference on the keypad.
  if (keypad && (mods == Qt::NoModifier || mods == Qt::AltModifier)) {
    switch (key) {
      case Qt::Key_0:
        return QStringLiteral("Iso");
      case Qt::Key_1:
        return QStringLiteral("Front");
      case Qt::Key_3:
        return QStringLiteral("Right");
      case Qt::Key_5:
        return QStringLiteral("Persp");
      case Qt::Key_7:
        return QStringLiteral("Top");
      default:
        return {};
    }
  }
  // A keypad digit with any other modifiers stops here, so it cannot be read as a digit-row key.
  if (keypad) return {};
  if (mods == Qt::NoModifier) {
    switch (key) {
      case Qt::Key_0:
        return QStringLiteral("Iso");
      case Qt::Key_1:
        return QStringLiteral("Front");
      case Qt::Key_2:
        return QStringLiteral("Top");
      case Qt::Key_3:
        return QStringLiteral("Right");
      case Qt::Key_4:
        return QStringLiteral("Back");
      case Qt::Key_5:
        return QStringLiteral("Bottom");
      case Qt::Key_6:
        return QStringLiteral("Left");
      case Qt::Key_7:
        return QStringLiteral("Top");
      default:
        return {};
    }
  }
  // Alt with 1 to 4 in the digit row stays unnamed, because keyPressEvent turns those keys into
  // pick modes once this function has returned empty.
  if (mods == Qt::AltModifier) {
    if (key == Qt::Key_0) return QStringLiteral("Iso");
    if (key == Qt::Key_5) return QStringLiteral("Persp");
    if (key == Qt::Key_7) return QStringLiteral("Top");
  }
  return {};
}

}  // namespace

void ViewportWidget::mousePressEvent(QMouseEvent* e) {
  if (!verdict.canDraw) return;
  // A right press undoes a handle drag under way and goes no further.
  if (e->button() == Qt::RightButton && (handleArrow != 0 || activePlane >= 0 || ring >= 0 || scaleAxis >= 0)) {
    CancelHandleDrag();
    return;
  }
  const QPoint at = e->position().toPoint();
  // pressPos stays put until the next press and measures how far the pointer wandered, while
  // lastPos follows the pointer and gives the step between two moves.
  pressPos = lastPos = at;
  pressedButton = int(e->button());
  if (e->button() == Qt::LeftButton) {
    // The request under the pointer and the modifiers are taken now, since the release reports
    // what was pressed even if the view or the keys change during the drag.
    pressRequest = PointerRequestAt(e->position());
    pressModifiers = int(e->modifiers());
  }
  // Handle state from an earlier press is cleared before anyone is asked, so a press that goes
  // elsewhere cannot leave an old arrow or plane to be dragged.
  handleArrow = 0;
  activePlane = -1;
  if (SketchPressed(e)) return;  // a sketch stroke (ViewportSketchHand)
  if (ScanPress(e)) return;      // a pick, rectangle, control point or handle (ViewportPoles)
  if (ModelPress(e)) return;
  if (regionArmed && e->button() == Qt::LeftButton) {
    StartRegionDrag(at);
    pressedButton = 0;
    update();
    return;
  }
  // Shift and a left press beside the faces start a band that adds faces. Over a face (number 1 or
  // more) the press goes on, so that its release can toggle that single face.
  if (!regionArmed && e->button() == Qt::LeftButton && (e->modifiers() & Qt::ShiftModifier) &&
      !SketchOpen() && !placementArmed && !faceRuns.empty() &&
      FaceUnderPixel(float(at.x()), float(at.y())) < 1) {
    faceBand = true;
    bandStart = at;
    // A rectangle of zero size is null, so PaintLabels draws no region until the first move gives
    // it an extent.
    regionRect = QRect(at, QSize(0, 0));
    pressedButton = 0;
    update();
    return;
  }
  if (placementArmed) {
    // Another button leaves pressedButton set, so the camera can still be steered while a
    // placement waits for its first corner.
    if (e->button() != Qt::LeftButton) return;
    pressedButton = 0;
    oneClickPress = true;
    Vec3 ground;
    // A press whose pixel meets no ground starts no footprint, and pressedButton is already 0, so
    // the drag does not turn the view either.
    if (!GroundPointUnderPixel(float(at.x()), float(at.y()), ground)) return;
    if (snapsOn) {
      ground.x = Gizmo::SnapToGrid(ground.x, gridStepMm);
      ground.y = Gizmo::SnapToGrid(ground.y, gridStepMm);
    }
    placing = true;
    // The footprint starts at height 0 with both corners equal; the moves then pull only the end
    // away from the start.
    placement.start = {ground.x, ground.y, 0};
    placement.end = placement.start;
    update();
    return;
  }
  const bool selected = selectedPart >= 0 && size_t(selectedPart) < parts.size();
  // When the press is not for the handle, pressedButton keeps its value and the moves that follow
  // may navigate.
  if (e->button() != Qt::LeftButton || !showHandle || !selected || measureArmed) return;
  const float x = float(e->position().x()), y = float(e->position().y());
  // The ring is tried first, then the scale handle, then the move handle, so where several are
  // armed and overlap, the earlier one takes the press.
  if (rotateArmed && StartRingDrag(x, y)) return;
  if (scaleArmed && StartScaleDrag(x, y)) return;
  if (!moveArmed) return;
  // With the move held to one axis the planes are not offered, as a plane would move the part
  // along two.
  if (axisOnly < 0) activePlane = HandlePlaneAt(x, y);
  if (activePlane < 0) {
    const GizmoAxis arrow = HandleArrowAt(x, y);
    // Arrow values count from 1 and axisOnly from 0, hence the minus one: an axisOnly of 2 accepts
    // just the arrow with value 3.
    if (arrow != GizmoAxis::None && (axisOnly < 0 || int(arrow) - 1 == axisOnly)) handleArrow = int(arrow);
  } else {
    Vec3 corners[4];
    HandlePlaneCorners(activePlane, corners);
    planeAnchor = corners[0];
    // If no point of the plane lies under the pixel there is nothing to measure the drag from, so
    // the grab is dropped and the press stays free for navigation.
    if (!PlaneUnderPixel(activePlane, x, y, planeAnchor)) activePlane = -1;
  }
  if (handleArrow == 0 && activePlane < 0) return;
  // Not taken: the moves of this press drag the handle.
  dragPart = selectedPart;
  // The part's place at the press is kept as the drag's starting point, and the travel along the
  // arrow starts again from zero.
  dragFromMm = parts[size_t(selectedPart)].atMm;
  arrowTravelMm = 0;
  update();
}

void ViewportWidget::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  // The band is followed before the drawing check, as it needs nothing but the two corners.
  if (faceBand) {
    regionRect = QRect(bandStart, at);
    update();
    return;
  }
  if (!verdict.canDraw) return;
  // The ground readout is brought up to date before any handler can take the move, so it follows
  // the pointer during drags as well as while hovering.
  SayGroundUnder(e->position());
  if (SketchMoved(e)) return;  // a sketch stroke (ViewportSketchHand)
  if (ScanMove(e)) return;     // a rectangle or a handle drag (ViewportPoles)
  if (regionDragging) {
    ExtendRegionDrag(at);
    return;
  }
  if (ring >= 0) {
    DragRing(e->position());
    return;
  }
  if (scaleAxis >= 0) {
    DragScale(at);
    return;
  }
  if (placing) {
    Vec3 ground;
    // When the pointer leaves the ground the footprint keeps its last good end. A grid step of 0
    // is passed while snapping is off.
    if (GroundPointUnderPixel(float(at.x()), float(at.y()), ground)) {
      placement.end = HandModelling::SnapFootprintEnd(placement.start, ground, snapsOn ? gridStepMm : 0);
      update();
    }
    return;
  }
  if (ModelMove(e)) return;
  // Preselection runs just while no button is down, so nothing lights up under the pointer in the
  // middle of a drag.
  if (e->buttons() == Qt::NoButton) {
    Preselect(float(at.x()), float(at.y()));
    PreselectPart(e->position());
    return;
  }
  // The press was taken by another act or began outside this view, so the move must not reach the
  // camera.
  if (pressedButton == 0) return;
  const QPoint previous = lastPos;
  // The step is taken before lastPos moves on; the other way round it would be zero on each move.
  // The arrow drag gets both positions, the plane drag just the new one.
  const QPoint step = at - lastPos;
  lastPos = at;
  ctrlHeld = e->modifiers() & Qt::ControlModifier;
  const bool selected = selectedPart >= 0 && size_t(selectedPart) < parts.size();
  if (selected && (handleArrow != 0 || activePlane >= 0)) {
    if (handleArrow != 0)
      DragHandleArrow(previous, at);
    else
      DragHandlePlane(at);
    emit PartMoved();
    update();
    return;
  }
  // The heaviest chord that holds wins, so a chord with more weight beats a plainer one that holds
  // too. Equal weights go to the earlier entry because the test is strict, which puts orbit before
  // pan and pan before zoom.
  const NavPreset& preset = Navigation::The()->Now();
  const Chord* chords[6] = {&preset.orbit,  &preset.orbitAlt, &preset.pan,
                            &preset.panAlt, &preset.dragZoom, &preset.dragZoomAlt};
  int chosen = -1;
  int weight = -1;
  for (int i = 0; i < 6; ++i) {
    if (!chords[i]->Holds(e->buttons(), e->modifiers(), heldKey)) continue;
    if (chords[i]->Weight() > weight) {
      weight = chords[i]->Weight();
      chosen = i;
    }
  }
  if (chosen < 0) return;
  // The index carries the meaning: 0 and 1 orbit, 2 and 3 pan, 4 and 5 zoom. Reordering the array
  // above would change what the chords do.
  if (chosen < 2) {
    camera.Orbit(float(step.x()), float(step.y()));
  } else if (chosen < 4) {
    camera.Pan(float(step.x()), float(step.y()), float(height()));
  } else {
    // Twelve pixels make one zoom step and upward is positive, since the widget's y grows
    // downward: a move of 24 pixels up gives 2 steps, or -2 when zoom is inverted. The dolly aims
    // at the middle of the view.
    float steps = -float(step.y()) / 12;
    if (Preferences::The()->InvertZoom()) steps = -steps;
    DollyToward(steps, QPointF(width() / 2.0, height() / 2.0), false);
  }
  update();
}

void ViewportWidget::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  // The distance is the sum of both offsets, so 3 across and 4 down count as 7, the same measure
  // Qt suggests for its start drag distance.
  const int moved = Manhattan(at, pressPos);
  const int dragDistance = QApplication::startDragDistance();
  if (e->button() == Qt::LeftButton && !pressRequest.isEmpty()) {
    const QJsonObject press = pressRequest;
    // The stored request is emptied before the signal goes out, so one press yields one act. The
    // act is told first, whichever handler below then takes the release.
    pressRequest = QJsonObject();
    const bool click = moved < dragDistance;
    QJsonObject act{{QStringLiteral("op"), click ? QStringLiteral("click") : QStringLiteral("drag")},
                    {QStringLiteral("id"), QStringLiteral("viewport")}};
    // The request's first key names the kind of thing pressed, and its value says which one.
    const QString kind = press.keys().value(0);
    if (click) {
      act.insert(kind, press.value(kind));
    } else {
      const QJsonObject release = PointerRequestAt(e->position());
      const QString releaseKind = release.keys().value(0);
      // A drag between two things of one kind is told as a pair under that kind. Otherwise, or
      // when the release lies over nothing nameable, the two pixel positions are told instead.
      if (releaseKind == kind) {
        act.insert(kind, QJsonArray{press.value(kind), release.value(kind)});
      } else {
        act.insert(QStringLiteral("from"), QJsonArray{pressPos.x(), pressPos.y()});
        act.insert(QStringLiteral("to"), QJsonArray{at.x(), at.y()});
      }
    }
    if (pressModifiers & Qt::ShiftModifier) act.insert(QStringLiteral("shift"), true);
    if (pressModifiers & Qt::AltModifier) act.insert(QStringLiteral("alt"), true);
    if (pressModifiers & Qt::ControlModifier) act.insert(QStringLiteral("ctrl"), true);
    emit PointerActMade(act);
  }
  if (verdict.canDraw && SketchReleased(e)) {  // a sketch stroke or mark (ViewportSketchHand)
    pressedButton = 0;
    return;
  }
  if (ScanRelease(e)) {  // the end of a rectangle or a handle drag (ViewportPoles)
    pressedButton = 0;
    return;
  }
  if (faceBand) {
    faceBand = false;
    // A QRect built from two corners counts both end pixels, so a press and release on one pixel
    // gives 1 by 1. That is why a size must exceed 1 to count as a band.
    const QRect band = QRect(bandStart, at).normalized();
    regionRect = QRect();
    if (band.width() > 1 || band.height() > 1) SelectFaces(PickedFaces() + FacesInsideRegion(band));
    update();
    pressedButton = 0;
    return;
  }
  // A rectangle that takes faces wholly inside is the view's own face pick below; every
  // other region is finished by the region rules.
  const bool rectangleFacePick = RegionNow().shape == RegionShape::Rectangle && !regionCrossing && regionTakes == 0;
  if (regionDragging && !rectangleFacePick) {
    pressedButton = 0;
    FinishRegion(at);
    return;
  }
  if (regionDragging) {
    regionDragging = false;
    regionRect = QRect(regionStart, at).normalized();
    // A rectangle no larger than one pixel is dropped without a signal. A larger one stays in
    // regionRect, so it is still painted after the release.
    if (regionRect.width() <= 1 && regionRect.height() <= 1) {
      regionRect = QRect();
      update();
    } else {
      regionFaces = FacesInsideRegion(regionRect);
      update();
      emit RegionPicked(regionRect, regionFaces);
    }
    pressedButton = 0;
    return;
  }
  // Bands and regions are closed above this check, so a drag begun while the view could draw does
  // not stay open if it no longer can.
  if (!verdict.canDraw) return;
  if (ModelRelease(e)) return;
  if (e->button() == Qt::LeftButton) oneClickPress = false;
  if (placing) {
    placing = false;
    Vec3 ground;
    if (GroundPointUnderPixel(float(at.x()), float(at.y()), ground))
      placement.end = HandModelling::SnapFootprintEnd(placement.start, ground, snapsOn ? gridStepMm : 0);
    // The finished footprint is tested as the node it would become, and exactly one of the two
    // signals follows: the refusal with its reason, or the placement.
    const QString why = WhyMembersRefused(placement.Node());
    update();
    if (!why.isEmpty())
      emit PlaceRefused(why);
    else
      emit PlaceFinished(placement);
    return;
  }
  if (ring >= 0) {
    pressedButton = 0;
    EndRingDrag();
    return;
  }
  if (scaleAxis >= 0) {
    pressedButton = 0;
    EndScaleDrag();
    return;
  }
  // Read before EndMoveDrag is called below, because the handle fields are the only sign that this
  // release ends a drag.
  const bool grabbed = handleArrow != 0 || activePlane >= 0;
  const bool click = e->button() == Qt::LeftButton && !grabbed && dragDistance >= moved;
  if (e->button() == Qt::RightButton && !grabbed && !placing) {
    const NavPreset& preset = Navigation::The()->Now();
    // Where the right button also navigates, a small drag already turned the view, so just 3
    // pixels of wander are allowed. With a start distance of 10, a move of 5 opens the menu only
    // if right is not a navigation button.
    const int rightDistance =
        HoldsRight(preset.orbit) || HoldsRight(preset.pan) || HoldsRight(preset.dragZoom) ? 3 : dragDistance;
    pressedButton = 0;
    if (moved > rightDistance) return;
    if (PickFilterNow() != PickFilter::Edge && !faceRuns.empty()) {
      const int triangle = TriangleUnderPixel(float(at.x()), float(at.y()));
      const int face = triangle < 0 ? -1 : FaceOfTriangle(triangle);
      // A right click on a face not yet picked makes it the sole pick before the menu is asked
      // for, so the menu finds it picked. A click on a face already picked leaves the whole set
      // standing.
      if (face >= 1 && !PickedFaces().contains(face)) {
        surfaceHit = SurfacePointUnderPixel(float(at.x()), float(at.y()), surfacePoint);
        pickedFaces.clear();
        litFace = -1;
        LightFace(face);
        emit FacePicked(face, triangle);
      }
    }
    emit ContextMenuWanted(at);
    return;
  }
  pressedButton = 0;
  if (grabbed) {
    // A handle drag never counts as a click.
    EndMoveDrag();
    return;
  }
  if (!click) return;
  // An armed point pick takes the click before any selection, so the part and its faces stay as
  // they were.
  if (pointPickArmed) {
    Vec3 point;
    QString kind;
    PickPointAt(float(e->position().x()), float(e->position().y()), point, kind);
    emit PointPicked(point, kind);
    return;
  }
  // With sketches or results in scope a click leaves the parts and their faces alone.
  if (!ScopeTakesParts()) return;
  const int partUnder = PartUnderPixel(float(at.x()), float(at.y()));
  // While measuring, a click beside the part picks nothing and takes nothing away: the
  // first pick stays lit as the measure rows still name it. An edge of the part's outline
  // lit under the pointer is the exception: its reach lies half off the part, and a click
  // there takes the edge the light promised.
  if (measureArmed && partUnder < 0) {
    const PickFilter filter = ClickFilterNow();
    if (faceRuns.empty() || (filter != PickFilter::Any && filter != PickFilter::Edge)) return;
    bool onEdge = false;
    QString kind;
    const int edge = EdgeUnderPixel(float(at.x()), float(at.y()), onEdge, kind);
    if (edge < 1) return;
    // The modifiers are stored before the signal, so that a receiver can read them while it
    // handles the pick.
    pickModifiers = int(e->modifiers());
    emit EdgePicked(edge, onEdge, kind);
    return;
  }
  SelectPart(partUnder);
  if (faceRuns.empty()) return;
  const PickFilter filter = ClickFilterNow();
  // Picking whole bodies ends with the part, except while measuring, which goes on to the face
  // under the pointer.
  if (filter == PickFilter::Body && !measureArmed) return;
  if (filter == PickFilter::Vertex) {
    pickModifiers = int(e->modifiers());
    emit VertexPicked(VertexUnderPixel(float(at.x()), float(at.y())));
    return;
  }
  // From here on the click concerns edges and faces, so a vertex lit by an earlier pick is put
  // out.
  LightVertex(-1, -1);
  bool onEdge = false;
  QString kind;
  int edge = -1;
  if (filter != PickFilter::Face && filter != PickFilter::Body)
    edge = EdgeUnderPixel(float(at.x()), float(at.y()), onEdge, kind);
  pickModifiers = int(e->modifiers());
  // Sent even when edge is -1, so receivers also hear that this click took no edge.
  emit EdgePicked(edge, onEdge, kind);
  // An edge that was truly hit ends the click; one merely found nearby lets it go on to the face.
  // The edge filter stops here either way.
  if ((onEdge && edge >= 1) || filter == PickFilter::Edge) return;
  const int triangle = TriangleUnderPixel(float(at.x()), float(at.y()));
  const int face = triangle < 0 ? -1 : FaceOfTriangle(triangle);
  surfaceHit = SurfacePointUnderPixel(float(at.x()), float(at.y()), surfacePoint);
  const bool toggling = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier);
  // Adding or removing needs a face under the pointer and one already lit. Without both, the click
  // replaces the picks as a plain one would.
  if (toggling && face >= 1 && litFace >= 1) {
    QList<int> picked = PickedFaces();
    if (!picked.contains(face)) {
      pickedFaces = picked;
      litFace = -1;
      LightFace(face);
      emit FacePicked(face, triangle);
    } else {
      picked.removeAll(face);
      // The newest remaining face becomes the lit one. With 4, 7 and 9 picked, a click on 9 leaves
      // 4 in pickedFaces and 7 lit, and the signal carries 7, or -1 once none remain.
      litFace = picked.isEmpty() ? -1 : picked.takeLast();
      pickedFaces = picked;
      update();
      emit FacePicked(litFace, triangle);
    }
    return;
  }
  // A plain click beside every face arrives here with -1, which empties the set and is reported
  // like any other pick.
  pickedFaces.clear();
  LightFace(face);
  emit FacePicked(face, triangle);
}

void ViewportWidget::keyPressEvent(QKeyEvent* e) {
  if (!verdict.canDraw) return;
  if (ModelKey(e)) return;
  const int key = e->key();
  if (SketchKeyPressed(e)) return;  // a sketch stroke's keys (ViewportSketchHand)
  if (key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4) {
    // These keys do nothing themselves: they are remembered for the chord test in mouseMoveEvent
    // until released or until the focus goes.
    heldKey = key;
    return;
  }
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::NoModifier) {
    if (key == Qt::Key_F) {
      FrameSelection();
      return;
    }
    if (key == Qt::Key_Home) {
      FrameAll();
      return;
    }
    if (key == Qt::Key_N) {
      QString why;
      if (!NormalToSelection(&why)) emit NormalToRefused(why);
      return;
    }
  }
  if (key == Qt::Key_Escape) {
    // One press of Escape undoes one thing: a drag first, then an armed placement, and the
    // selection only when neither is there.
    if (CancelHandleDrag()) return;
    if (placementArmed) {
      DisarmPlacement();
      return;
    }
    // Escape drops every pick, the faces as well as the part: faces left lit would be
    // taken by the next study load the person gives.
    if (litFace >= 1 || !pickedFaces.isEmpty()) SelectFaces({});
    SelectPart(-1);
    return;
  }
  // While a sketch is open, Enter is not a confirmation here and passes on to the base class.
  if (!SketchOpen() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    emit ConfirmKeyPressed();
    return;
  }
  // The full modifiers go in, as the keypad bit decides which layout applies.
  const QString view = ViewKeyName(key, e->modifiers());
  if (!view.isEmpty()) {
    emit ViewKeyPressed(view);
    return;
  }
  // Compared with the unstripped modifiers, so just the digit row counts. Key codes of digits are
  // consecutive, so Alt+3 gives 3.
  if (e->modifiers() == Qt::AltModifier && key >= Qt::Key_1 && key <= Qt::Key_4) {
    emit PickModeKeyPressed(key - Qt::Key_0);
    return;
  }
  QOpenGLWidget::keyPressEvent(e);
}

void ViewportWidget::keyReleaseEvent(QKeyEvent* e) {
  // A key held down may send repeated releases; those are skipped, or the chord would break in the
  // middle of a drag.
  if (e->key() == heldKey && !e->isAutoRepeat()) heldKey = 0;
  QOpenGLWidget::keyReleaseEvent(e);
}

void ViewportWidget::focusOutEvent(QFocusEvent* e) {
  // Once the focus is elsewhere the release of a held key never arrives here, and the key would
  // seem to be down for good.
  heldKey = 0;
  QOpenGLWidget::focusOutEvent(e);
}

void ViewportWidget::enterEvent(QEnterEvent* e) {
  QWidget* focused = QApplication::focusWidget();
  const bool typing = qobject_cast<QLineEdit*>(focused) || qobject_cast<QAbstractSpinBox*>(focused) ||
                      qobject_cast<QTextEdit*>(focused) || qobject_cast<QPlainTextEdit*>(focused) ||
                      qobject_cast<QComboBox*>(focused);
  // Focus follows the pointer so the view keys work without a click, but it is not taken from a
  // field being typed in, nor while another window is active.
  if (window()->isActiveWindow() && !typing) setFocus(Qt::MouseFocusReason);
  QOpenGLWidget::enterEvent(e);
}

void ViewportWidget::leaveEvent(QEvent* e) {
  SayPointerGone();
  QOpenGLWidget::leaveEvent(e);
}

// Each part below acts just when there is something to take back, so calling this twice sends none
// of the three signals shown here a second time.
void ViewportWidget::SayPointerGone() {
  if (hoveredPart >= 0) {
    hoveredPart = -1;
    emit PartHovered(QString());
    update();
  }
  // A pointer gone from the view probes nothing: the cursor's slot shows the cursor again.
  if (probedNode >= 0) {
    probedNode = -1;
    emit FieldProbed(false, -1, 0.0);
  }
  // Nor is it over any point of the ground: the readout must not keep the last one.
  if (groundUnder) {
    groundUnder = false;
    groundUnderMm = Vec3{};
    emit GroundPointMoved(false, groundUnderMm);
  }
  SayNoPartUnder();
  pointerOver = false;
}
