// Modelling by hand in the view: push/pull of a flat face of the part in hand by a drag
// along its normal or a typed distance in the value box, the outline and readout drawn
// while a face is armed, the one-click body gesture, and the place of the tool panels.

#include "viewport/ViewportWidget.h"

#include "common/HandId.h"
#include "geometry/Pick.h"
#include "common/Arithmetic.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The outline where the face now lies is drawn in this grey, the shifted outline and the edges
// that join the two in the blue below. Both are fractions of 255, as vertex colours are floats
// from 0 to 1.
const Vec3 kFaceWhereItIs{0x8a / 255.f, 0x8f / 255.f, 0x98 / 255.f};
const Vec3 kFaceWhereItGoes{0x00 / 255.f, 0x70 / 255.f, 0xe0 / 255.f};

// A typed distance as the live preview reads it: a plain number, else a whole sum.
bool ReadPushPullText(const QString& text, double& value, bool& plain) {
  const QString trimmed = text.trimmed();
  bool ok = false;
  const double number = QLocale::c().toDouble(trimmed, &ok);
  // plain tells a number from a sum, so that AcceptValue rewrites only a sum as its result.
  plain = ok;
  if (ok) {
    value = number;
    return true;
  }
  if (trimmed.isEmpty()) return false;
  return Arithmetic::Detail::ReadAll(text, value);
}

// Return in the value box answers it and goes no further: the view's own Return
// would confirm the tool as well.
class ValueReturnKey : public QObject {
 public:
  // The filter is a child of the object passed as parent and is deleted with it.
  ValueReturnKey(QObject* parent, std::function<void()> onReturn) : QObject(parent), onReturn(std::move(onReturn)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        onReturn();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onReturn;
};

// Vertices go out in pairs, position then colour, so the list must be drawn as separate lines.
void PushPullSegment(std::vector<GridVertex>& out, const Vec3& a, const Vec3& b, const Vec3& colour) {
  out.push_back({a.x, a.y, a.z, colour.x, colour.y, colour.z});
  out.push_back({b.x, b.y, b.z, colour.x, colour.y, colour.z});
}

}  // namespace

// ---- arming ----

bool ViewportWidget::ArmPushPull(const PartSubshape& face, const QList<PartSubshape>& subshapes, QString& reason) {
  // Each refusal returns before a member is written, so a face armed earlier stays armed with its
  // distance.
  if (parts.size() != 1 || faceRuns.empty()) {
    reason = QStringLiteral("no part open for editing is on screen, so there is no face to push or pull");
    return false;
  }
  const Pick::FaceRun* found = nullptr;
  for (const Pick::FaceRun& run : faceRuns)
    if (run.face == face.index) found = &run;
  if (!found) {
    reason = QStringLiteral("face %1 is not in the preview on screen").arg(face.index);
    return false;
  }
  const PartFaceRun run{found->face, found->firstTriangle, found->triangleCount};
  // The outline is in the part's own coordinates; whoever draws or projects it adds the part's
  // atMm.
  HandModelling::FaceOutline outline = HandModelling::OutlineOfFace(Holder(parts.front()).mesh, run, face, subshapes);
  if (!outline.ok) {
    reason = outline.reason;
    return false;
  }
  pushPullFace = face.index;
  pushPullOutline = outline;
  pushPullMm = 0;
  pushPullDragging = false;
  update();
  return true;
}

// A face index of -1 means nothing is armed. The old outline stays in place, so whatever reads it
// must test pushPullFace first.
void ViewportWidget::DisarmPushPull() {
  if (pushPullFace < 0) return;
  pushPullFace = -1;
  pushPullDragging = false;
  pushPullMm = 0;
  update();
}

// Drag and typed preview both set the distance here. A value that is not finite is dropped and the
// last good one stays; an equal value costs no repaint.
void ViewportWidget::SetPushPullMm(double mm) {
  if (!std::isfinite(mm) || mm == pushPullMm) return;
  pushPullMm = mm;
  update();
}

// ---- anchor and probe ----

bool ViewportWidget::PushPullCentre(Vec3& anchor) const {
  if (pushPullFace < 0 || parts.empty()) return false;
  Vec3 centre = pushPullOutline.centre;
  // A circle brings its own centre; other outlines use the mean of their corners. Corners (0,0,0),
  // (10,0,0), (10,4,0) and (0,4,0) give (5,2,0). It is no centre of area: crowded points pull it
  // their way.
  if (!pushPullOutline.circle) {
    centre = {};
    for (const Vec3& p : pushPullOutline.points) centre = centre + p;
    if (!pushPullOutline.points.isEmpty()) centre = centre * (1.0f / float(pushPullOutline.points.size()));
  }
  anchor = centre + parts.front().atMm;
  return true;
}

bool ViewportWidget::PushPullAnchor(QPointF& point) const {
  Vec3 anchor;
  if (!PushPullCentre(anchor)) return false;
  float x = 0, y = 0;
  // The anchor is taken at the moved face, so the readout travels with it during a drag.
  if (!Pick::ToScreenPx(anchor + pushPullOutline.normal * float(pushPullMm), ViewProjectionNow(), float(width()),
                        float(height()), x, y))
    return false;
  point = QPointF(x, y);
  return true;
}

// Projects the centre of the unmoved face and the point probeMm along its normal. As the current
// distance is left out, the scale a drag reads from the two does not shift while the face moves.
bool ViewportWidget::PushPullDragPixels(double probeMm, QPointF& base, QPointF& tip, QString& reason) const {
  Vec3 anchor;
  if (!PushPullCentre(anchor)) {
    reason = QStringLiteral("no face is armed for a push or a pull");
    return false;
  }
  const Mat4 vp = ViewProjectionNow();
  const float w = float(width()), h = float(height());
  float bx = 0, by = 0, tx = 0, ty = 0;
  if (!Pick::ToScreenPx(anchor, vp, w, h, bx, by) ||
      !Pick::ToScreenPx(anchor + pushPullOutline.normal * float(probeMm), vp, w, h, tx, ty)) {
    reason = QStringLiteral("the face is behind the eye, so no pixel shows it");
    return false;
  }
  base = QPointF(bx, by);
  tip = QPointF(tx, ty);
  return true;
}

// ---- pointer and keys ----

bool ViewportWidget::ModelPress(QMouseEvent* e) {
  // With a face armed, a left press anywhere in the view starts the drag; it need not hit the
  // face.
  if (pushPullFace < 0 || e->button() != Qt::LeftButton) return false;
  pushPullDragging = true;
  pushPullPress = e->position().toPoint();
  // The drag adds to the distance already set, so it carries on from a typed value.
  pushPullAtPress = pushPullMm;
  // The press drags the face, not the camera.
  pressedButton = 0;
  return true;
}

bool ViewportWidget::ModelMove(QMouseEvent* e) {
  if (pushPullDragging) {
    QPointF base, tip;
    QString why;
    if (PushPullDragPixels(10, base, tip, why)) {
      // Pixels per millimetre along the normal: a tip 35 pixels right of the base gives (3.5, 0).
      const QPointF n = (tip - base) / 10;
      const QPointF travel = e->position() - QPointF(pushPullPress);
      // Worked out anew from the press on each move, so that rounding to the snap step does not
      // add up.
      double mm = pushPullAtPress + HandModelling::DragAlongNormalMm(travel.x(), travel.y(), n.x(), n.y(), 0);
      if (snapsOn && gridStepMm > 0) {
        // Snapping rounds the whole distance to a tenth of the grid step, not just the travel.
        // With a step of 10 mm, a start of 2.4 and a travel of 1.3 make 3.7, which becomes 4.
        const double tenth = double(gridStepMm) / 10;
        mm = std::round(mm / tenth) * tenth;
      }
      SetPushPullMm(mm);
    }
    return true;
  }
  if (!placementArmed || oneClickPress) return false;
  // The body that a click would place is shown where the pointer stands.
  if (e->buttons() != Qt::NoButton) return true;
  bool found = false;
  const QPoint at = e->position().toPoint();
  const Placement shown = ClickPlacementAt(placement.kind, float(at.x()), float(at.y()), found);
  // Also taken when a body was shown and none is found now, so that the old outline is cleared.
  // With neither, no repaint is asked for.
  if (found || hoverPlacementShown) {
    hoverPlacementShown = found;
    hoverPlacement = shown;
    update();
  }
  return true;
}

bool ViewportWidget::ModelRelease(QMouseEvent* e) {
  if (pushPullDragging) {
    // Letting go of another button leaves the drag running.
    if (e->button() != Qt::LeftButton) return false;
    pushPullDragging = false;
    // A press and release at distance zero reports nothing. The face stays armed here in either
    // case.
    if (std::fabs(pushPullMm) > 1e-9) emit PushPullFinished(pushPullFace, pushPullMm);
    return true;
  }
  if (e->button() != Qt::LeftButton || !oneClickPress) return false;
  // The distance is the sum of both axes: 6 pixels across and 5 down count as 11.
  if ((e->position().toPoint() - pressPos).manhattanLength() >= QApplication::startDragDistance()) return false;
  // A click, not a drag: a body of the default size stands where the press was.
  oneClickPress = false;
  // The placing state is cleared before any signal goes out, so a slot finds the gesture ended.
  placing = false;
  bool found = false;
  const Placement placed = ClickPlacementAt(placement.kind, float(pressPos.x()), float(pressPos.y()), found);
  hoverPlacementShown = false;
  update();
  if (!found) {
    emit PlaceRefused(QStringLiteral("nothing is under that pixel to stand a body on, the ground or a face"));
    return true;
  }
  const QString why = WhyMembersRefused(placed.Node());
  if (!why.isEmpty())
    emit PlaceRefused(why);
  else
    emit PlaceFinished(placed);
  return true;
}

bool ViewportWidget::ModelKey(QKeyEvent* e) {
  if (e->key() != Qt::Key_Escape) return false;
  // Asked before the box is hidden, since the answer is part of the result. One Escape both closes
  // the box and disarms the face.
  const bool boxShown = ValueAsked();
  if (boxShown) PutValueAway();
  if (pushPullFace >= 0) {
    DisarmPushPull();
    return true;
  }
  return boxShown;
}

// ---- the value box ----

void ViewportWidget::AskValue(const QString& label, const QString& text, const QPointF& at,
                              std::function<void(QString)> answer) {
  // Built on first use and kept, so the filter and the connection are made once.
  if (!valueFrame) {
    valueFrame = new QFrame(this);
    valueFrame->setObjectName(QStringLiteral("ViewportValue"));
    valueFrame->setStyleSheet(QStringLiteral("#ViewportValue { background: %1; border: 1px solid %2; }")
                                  .arg(QStringLiteral("#2f2f2f"), QStringLiteral("#0070e0")));
    auto* row = new QHBoxLayout(valueFrame);
    row->setContentsMargins(6, 3, 6, 3);
    row->setSpacing(6);
    valueLabel = new QLabel(valueFrame);
    valueLabel->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#8a8f98")));
    valueLabel->setTextFormat(Qt::PlainText);
    valueField = new QLineEdit(valueFrame);
    HandId(valueField, QStringLiteral("viewport.value"));
    valueField->setFixedWidth(84);
    valueField->setObjectName(QStringLiteral("ViewportValueBox"));
    row->addWidget(valueLabel);
    row->addWidget(valueField);
    valueField->installEventFilter(new ValueReturnKey(valueField, [this] { AcceptValue(); }));
    // textEdited comes from typing only; the setText below does not move the face.
    connect(valueField, &QLineEdit::textEdited, this, &ViewportWidget::PushPullPreview);
  }
  // An answer still waiting from an earlier question is dropped without being called.
  valueAnswer = std::move(answer);
  valueLabel->setText(label);
  valueField->setText(text);
  const QSize size = valueFrame->sizeHint();
  valueFrame->resize(size);
  // Held inside the view: at x 700 in a view 800 wide, a box of 150 goes to 650, not 714. In a
  // view narrower than the box, the left edge wins.
  const int x = std::max(0, std::min(int(std::lround(at.x())) + 14, width() - size.width()));
  const int y = std::max(0, std::min(int(std::lround(at.y())) - size.height() / 2, height() - size.height()));
  valueFrame->move(x, y);
  valueFrame->show();
  valueFrame->raise();
  valueField->setFocus(Qt::OtherFocusReason);
  valueField->selectAll();
}

void ViewportWidget::PushPullPreview(const QString& text) {
  double value = 0;
  bool plain = false;
  // Text that does not read leaves the face at the last distance that did.
  if (!ReadPushPullText(text, value, plain)) return;
  if (pushPullFace >= 0) SetPushPullMm(value);
}

bool ViewportWidget::AcceptValue() {
  if (!ValueAsked()) return false;
  QString text = valueField->text();
  double value = 0;
  bool plain = false;
  // A sum goes on as its result to 12 digits; a plain number, or text that does not read, goes on
  // as typed.
  if (ReadPushPullText(text, value, plain) && !plain) text = QString::number(value, 'g', 12);
  // Taken out first because PutValueAway clears it. The box is closed before the call, so an
  // answer that asks for another value keeps its new box open.
  std::function<void(QString)> answer = std::move(valueAnswer);
  valueAnswer = nullptr;
  PutValueAway();
  if (answer) answer(text);
  return true;
}

void ViewportWidget::PutValueAway() {
  valueAnswer = nullptr;
  if (valueFrame) valueFrame->hide();
  setFocus(Qt::OtherFocusReason);
}

bool ViewportWidget::ValueAsked() const {
  // isHidden looks at the box's own state, so a box asked for counts even while the window around
  // it is not on screen.
  return valueFrame && !valueFrame->isHidden();
}

QString ViewportWidget::ValueLabel() const {
  return valueLabel ? valueLabel->text() : QString();
}

QString ViewportWidget::ValueText() const {
  return valueField ? valueField->text() : QString();
}

// ---- lines and readout ----

void ViewportWidget::PushPullLines(std::vector<GridVertex>& out) const {
  if (pushPullFace < 0 || parts.empty()) return;
  const HandModelling::FaceOutline& o = pushPullOutline;
  const Vec3 normal = o.normal;
  std::vector<Vec3> ring;
  int sideStep = 1;
  if (o.circle) {
    // 48 segments with a joining edge at every twelfth give four edges; other outlines get one at
    // each corner.
    sideStep = 12;
    // The helper axis must not lie along the normal, or the cross product vanishes. A normal of
    // (0,0,1) takes (1,0,0), which gives u = (0,1,0) and v = (-1,0,0).
    const Vec3 r = std::fabs(normal.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    const Vec3 across = normal.cross(r);
    const Vec3 u = across.length() < 1e-8f ? Vec3{} : across * (1.0f / across.length());
    const Vec3 v = normal.cross(u);
    for (int k = 0; k < 48; ++k) {
      const double a = k * 2 * M_PI / 48;
      ring.push_back(o.centre + (u * float(std::cos(a)) + v * float(std::sin(a))) * float(o.radiusMm));
    }
  } else {
    ring.assign(o.points.begin(), o.points.end());
  }
  const Vec3 at = parts.front().atMm;
  const Vec3 lift = normal * float(pushPullMm);
  for (size_t i = 0; i < ring.size(); ++i) {
    // The remainder joins the last point to the first and closes the ring.
    const Vec3 a = ring[i] + at, b = ring[(i + 1) % ring.size()] + at;
    PushPullSegment(out, a, b, kFaceWhereItIs);
    PushPullSegment(out, a + lift, b + lift, kFaceWhereItGoes);
    if (i % size_t(sideStep) == 0) PushPullSegment(out, a, a + lift, kFaceWhereItGoes);
  }
}

void ViewportWidget::DrawModelLines() {
  DrawSolverMesh();
  std::vector<GridVertex> lines;
  PushPullLines(lines);
  // Shown through the model: the face may be pushed into it.
  if (!lines.empty()) DrawLineSet(lines.data(), int(lines.size()), 2, true);
}

void ViewportWidget::DrawModelLabels(QPainter& painter) {
  QPointF anchor;
  if (!PushPullAnchor(anchor)) return;
  painter.save();
  QFont font = painter.font();
  font.setPixelSize(13);
  painter.setFont(font);
  // The text box ends 6 pixels above the anchor and starts 10 to its right.
  HaloText(painter, QRectF(anchor.x() + 10, anchor.y() - 24, 160, 18), Qt::AlignLeft | Qt::AlignVCenter,
           HandModelling::PushPullSaid(pushPullMm), QColor(QStringLiteral("#c0c0c0")));
  painter.restore();
}

// ---- tool panels ----

void ViewportWidget::PlaceToolPanel(QWidget* panel) {
  if (!panel) return;
  // Sized first, as the place depends on the width: a panel of 300 in a view of 800 starts at 484.
  // It starts no nearer than 8 pixels to the left edge, even if it then runs past the right.
  panel->adjustSize();
  const QPoint global = mapToGlobal(QPoint(std::max(8, width() - panel->width() - 16), 48));
  // A panel inside another widget is moved in its parent's coordinates.
  if (panel->isWindow() || !panel->parentWidget())
    panel->move(global);
  else
    panel->move(panel->parentWidget()->mapFromGlobal(global));
}
