// Sketch strokes in the view: the two-point tools' press, drag and click, landing a
// stroke as entities and ties, chains of lines, the typed fields beside a stroke, the
// sketch keys, editing a figure by a double click, and the view kept while sketching.

#include "viewport/ViewportWidget.h"

#include "common/Figures.h"
#include "common/HandId.h"
#include "sketch/SketchShapes.h"
#include "viewport/TypedField.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

double StrokeDistanceMm(const SketchPointMm& a, const SketchPointMm& b) {
  return std::hypot(b.u - a.u, b.v - a.v);
}

bool StrokeAlignment(const SketchSnapHit& hit) {
  return hit.kind == SketchSnapKind::Horizontal || hit.kind == SketchSnapKind::Vertical;
}

bool StrokeTiedPoint(const SketchSnapHit& hit) {
  return hit.kind == SketchSnapKind::Origin || hit.kind == SketchSnapKind::Endpoint;
}

// A figure may be typed with ASCII digits or the decimal digits of any script.
bool StrokeFigureCharacter(const QString& text) {
  if (text.size() != 1) return false;
  const QChar c = text.at(0);
  if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('-'))
    return true;
  return c.unicode() > 127 && c.category() == QChar::Number_DecimalDigit;
}

// A length is typed in the unit system's length unit, which its label names.
QString StrokeFigureLabel(const std::string& name) {
  const QString figure = QString::fromStdString(name);
  return QStringLiteral("%1, %2").arg(
      figure, figure == QLatin1String("Angle")
                  ? QStringLiteral("deg")
                  : Figures::InSystem(0, QStringLiteral("mm"), Figures::Now().system).unit);
}

// What a field shows while nothing is typed in it: the stroke's own figure, a length in
// the label's unit.
QString StrokeFigureShown(double value, const QLabel* label) {
  if (label && label->text().endsWith(QLatin1String(", deg"))) return Figures::Places(value, 2, Figures::Zeros::Keep);
  const Figures::Converted c = Figures::InSystem(value, QStringLiteral("mm"), Figures::Now().system);
  return Figures::Places(c.value, 2 + c.extraPlaces, Figures::Zeros::Keep);
}

void StrokeAddTies(SketchDoc& doc, const std::vector<SketchConstraint>& ties) {
  for (const SketchConstraint& tie : ties) doc.AddConstraint(tie);
}

}  // namespace

// ---- the mouse and keys ----

bool ViewportWidget::SketchPressed(QMouseEvent* e) {
  if (!sketching || e->button() != Qt::LeftButton || SketchToolTakes(sketchTool) != 2) return false;
  // A stroke going on by clicks lands at the release.
  if (strokeAwaitsClick) return true;
  SketchPointMm p;
  if (!SketchPointUnderPixel(float(e->position().x()), float(e->position().y()), p)) return true;
  strokeStartSnap = SketchSnap(p, nullptr);
  strokeFromRaw = p;
  strokeFrom = strokeStartSnap.kind == SketchSnapKind::None ? p : strokeStartSnap.point;
  strokeTo = strokeFrom;
  strokeStartRef = {strokeStartSnap.entity, strokeStartSnap.at};
  strokeUnderWay = true;
  update();
  return true;
}

bool ViewportWidget::SketchMoved(QMouseEvent* e) {
  if (!sketching || SketchToolTakes(sketchTool) != 2) return false;
  SketchPointMm p;
  const bool onPlane = SketchPointUnderPixel(float(e->position().x()), float(e->position().y()), p);
  if (!strokeUnderWay && !strokeAwaitsClick) {
    if (e->buttons() != Qt::NoButton) return false;
    SetHoverSnap(onPlane ? SketchSnap(p, nullptr) : SketchSnapHit());
    if (onPlane) SayPointPlaced(hoverSnap.kind == SketchSnapKind::None ? p : hoverSnap.point);
    return true;
  }
  if (onPlane) {
    const SketchSnapHit hit = SketchSnap(p, &strokeFrom);
    const SketchPointMm snapped = hit.kind == SketchSnapKind::None ? p : hit.point;
    if (!strokeTyped.hasFirst && !strokeTyped.hasSecond) {
      hoverSnap = hit;
      strokeTo = snapped;
    } else if (strokeTyped.hasFirst && !strokeTyped.hasSecond && StrokeAlignment(hit)) {
      hoverSnap = hit;
      strokeTo = snapped;
    } else {
      hoverSnap = SketchSnapHit();
      strokeTo = p;
    }
    SayPointPlaced(strokeTo);
    NoteTypedFields();
    update();
  }
  // A stroke going on by clicks leaves the buttons to navigation.
  return strokeUnderWay;
}

bool ViewportWidget::SketchReleased(QMouseEvent* e) {
  if (!sketching || e->button() != Qt::LeftButton) return false;
  const QPoint at = e->position().toPoint();
  const int moved = (at - pressPos).manhattanLength();
  const bool typed = strokeTyped.hasFirst || strokeTyped.hasSecond;
  SketchPointMm p = strokeTo;
  const bool onPlane = SketchPointUnderPixel(float(e->position().x()), float(e->position().y()), p);
  if (strokeUnderWay) {
    const SketchSnapHit hit = onPlane ? SketchSnap(p, &strokeFrom) : SketchSnapHit();
    const SketchPointMm snapped = hit.kind == SketchSnapKind::None ? p : hit.point;
    if (moved > 3 || typed) {
      LandStroke(snapped, hit, StrokeDistanceMm(strokeFromRaw, p));
      return true;
    }
    // A click without a drag: the stroke goes on by clicks, with the typed fields open.
    strokeUnderWay = false;
    strokeAwaitsClick = true;
    strokeChaining = true;
    hoverSnap = SketchSnapHit();
    strokeTo = strokeFrom;
    ShowTypedFields();
    update();
    return true;
  }
  if (strokeAwaitsClick && SketchToolTakes(sketchTool) == 2) {
    if (moved > QApplication::startDragDistance()) return true;
    SketchSnapHit hit;
    SketchPointMm landed = p;
    if (typed) {
      hit = hoverSnap;
      if (StrokeAlignment(hit)) landed = hit.point;
    } else if (onPlane) {
      hit = SketchSnap(p, &strokeFrom);
      if (hit.kind != SketchSnapKind::None) landed = hit.point;
    }
    LandStroke(landed, hit, StrokeDistanceMm(strokeFromRaw, p));
    return true;
  }
  // A Select click on the sketch takes a mark, else the entity under it; with the
  // scope on the model alone the click goes on to the parts.
  if (sketchTool != SketchTool::Select || moved > 3 || scopeNow == Scope::Model) return false;
  const bool add = e->modifiers() & Qt::ShiftModifier;
  if (PickSketchMark(e->position(), add)) return true;
  PickSketchEntity(e->position(), add);
  return true;
}

void ViewportWidget::PickSketchEntity(const QPointF& pixel, bool add) {
  SketchPointMm p;
  int found = -1;
  if (SketchPointUnderPixel(float(pixel.x()), float(pixel.y()), p)) {
    const double reachMm = 8.0 * MillimetresPerPixel(camera, std::max(height(), 1));
    int id = -1;
    if (sketch.NearestEntity(p, reachMm, id)) found = id;
  }
  // Where the latest click that picked sketch geometry landed: trim and extend read it.
  if (found >= 0) {
    sketchClick = p;
    sketchClickHeld = true;
  }
  if (add) {
    if (found >= 0 && !sketchPicks.removeOne(found)) sketchPicks.append(found);
  } else {
    // A plain click starts the selection afresh: a mark picked before lets go too.
    sketchPicks.clear();
    sketchMarksPicked.clear();
    if (found >= 0) sketchPicks.append(found);
  }
  update();
  emit SketchPicked();
}

bool ViewportWidget::SketchKeyPressed(QKeyEvent* e) {
  if (!sketching) return false;
  // Digits go into a stroke's figures before they can turn the view.
  if (TypeIntoStroke(e)) return true;
  if (e->key() == Qt::Key_Escape) {
    if (strokeUnderWay || strokeAwaitsClick) {
      PutStrokeDown();
      return true;
    }
    return SketchEscape();
  }
  if (e->key() == Qt::Key_Backspace) {
    if (!SketchBackspace()) emit SketchDeleteWanted();
    return true;
  }
  return false;
}

bool ViewportWidget::SketchWantsKey(const QKeyEvent* e) const {
  if (!sketching || (e->key() != Qt::Key_Backspace && e->key() != Qt::Key_Escape)) return false;
  return strokeUnderWay || strokeAwaitsClick || TypedFieldFocused();
}

bool ViewportWidget::TypedFieldFocused() const {
  if (!typedFrame || typedFrame->isHidden()) return false;
  const QWidget* focused = window()->focusWidget();
  return focused && (focused == typedFirst || focused == typedSecond);
}

bool ViewportWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter && watched && watched->parent() == this && watched->isWidgetType())
    SayPointerGone();
  if (!watched || (watched != typedFirst && watched != typedSecond))
    return QOpenGLWidget::eventFilter(watched, event);
  if (event->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Otherwise the window's shortcuts (Edit > Delete holds Backspace) would take them.
    if (key == Qt::Key_Escape || key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter ||
        key == Qt::Key_Tab || key == Qt::Key_Backtab) {
      event->accept();
      return true;
    }
    return QOpenGLWidget::eventFilter(watched, event);
  }
  if (event->type() != QEvent::KeyPress) return QOpenGLWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    if (!typedSecond->isHidden()) {
      QLineEdit* other = watched == typedFirst ? typedSecond : typedFirst;
      other->setFocus(Qt::TabFocusReason);
      other->selectAll();
    }
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    LandStroke(strokeTo, hoverSnap, 0);
    return true;
  }
  if (key == Qt::Key_Escape) {
    PutStrokeDown();
    return true;
  }
  return QOpenGLWidget::eventFilter(watched, event);
}

void ViewportWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && EditFigureAt(e->position())) return;
  QOpenGLWidget::mouseDoubleClickEvent(e);
}

// ---- the stroke ----

bool ViewportWidget::StrokeTakesFigures() const {
  std::string first, second;
  return SketchTypedNames(sketchTool, first, second);
}

void ViewportWidget::PutStrokeDown() {
  strokeUnderWay = false;
  strokeAwaitsClick = false;
  strokeChaining = false;
  strokeTyped = SketchTyped();
  if (typedFrame && !typedFrame->isHidden()) {
    const bool hadFocus = TypedFieldFocused();
    typedFrame->hide();
    if (hadFocus) setFocus(Qt::OtherFocusReason);
  }
  update();
}

void ViewportWidget::LandStroke(const SketchPointMm& at, const SketchSnapHit& snap, double rawMm) {
  SketchPointMm point = at;
  SketchSnapHit landed = snap;
  if (StrokeTakesFigures() && (strokeTyped.hasFirst || strokeTyped.hasSecond)) {
    point = SketchTypedPlace(sketchTool, strokeFrom, at, strokeTyped);
    const bool keepAlignment = strokeTyped.hasFirst && !strokeTyped.hasSecond && StrokeAlignment(snap);
    if (!keepAlignment) {
      // A typed end is tied only to a point it falls exactly on.
      SketchSnapWants exact;
      exact.endpoints = true;
      exact.centres = true;
      const SketchSnapHit again = SketchSnapAt(sketch, point, 1e-6, exact, nullptr);
      landed = StrokeTiedPoint(again) ? again : SketchSnapHit();
      landed.point = point;
    }
  }
  hoverSnap = SketchSnapHit();
  const SketchTyped typed = strokeTyped;
  const SketchTool tool = sketchTool;
  if (StrokeDistanceMm(strokeFrom, point) < 1e-6) {
    PutStrokeDown();
    emit SketchDrewNothing(WhyNothingWasDrawn(tool, SketchSnapMm(), rawMm));
    return;
  }
  std::vector<int> made;
  int sized = 0;
  int line = 0;
  std::vector<SketchConstraint> ties;
  switch (tool) {
    case SketchTool::Line: {
      line = sketch.AddLine(strokeFrom, point);
      SketchConstraintsOfSnap(strokeStartSnap, line, SketchAt::Start, true, ties);
      SketchConstraintsOfSnap(landed, line, SketchAt::End, true, ties);
      made.push_back(line);
      break;
    }
    case SketchTool::Circle: {
      const int circle = sketch.AddCircle(strokeFrom, StrokeDistanceMm(strokeFrom, point), false);
      SketchConstraintsOfSnap(strokeStartSnap, circle, SketchAt::Centre, false, ties);
      made.push_back(circle);
      break;
    }
    case SketchTool::Rectangle:
    case SketchTool::Polygon:
    case SketchTool::Slot:
    case SketchTool::TangentArc: {
      SketchShapeMade shape;
      std::string reason;
      bool ok = false;
      if (tool == SketchTool::Rectangle)
        ok = SketchRectangle(sketch, strokeFrom, point, shape, reason);
      else if (tool == SketchTool::Polygon)
        ok = SketchPolygon(sketch, strokeFrom, point, polygonSides, shape, reason, polygonCircumscribed);
      else if (tool == SketchTool::Slot)
        ok = SketchSlot(sketch, strokeFrom, point, slotRadiusMm, shape, reason);
      else
        ok = SketchTangentArc(sketch, {strokeStartSnap.entity, strokeStartSnap.at}, point, shape, reason);
      if (!ok) {
        PutStrokeDown();
        emit SketchDrewNothing(QString::fromStdString(reason));
        return;
      }
      // The tangent arc's maker ties its own start.
      if (tool != SketchTool::TangentArc)
        SketchConstraintsOfSnap(strokeStartSnap, shape.startEntity, shape.startAt, shape.startIsLineEnd,
                                ties);
      SketchConstraintsOfSnap(landed, shape.endEntity, shape.endAt, shape.endIsLineEnd, ties);
      made.assign(shape.entities.begin(), shape.entities.end());
      sized = shape.extra;
      lastShapeSaid = QString::fromStdString(shape.note);
      break;
    }
    default:
      PutStrokeDown();
      emit SketchDrewNothing(QString());
      return;
  }
  StrokeAddTies(sketch, ties);
  std::vector<SketchConstraint> fixed;
  SketchTypedConstraints(tool, sketch, made, sized, typed, fixed);
  StrokeAddTies(sketch, fixed);
  if (tool != SketchTool::Line && tool != SketchTool::Circle) emit SketchShapeDrawn(lastShapeSaid);
  const bool wasChaining = strokeChaining;
  PutStrokeDown();
  SketchTouched();
  // Landing on an existing endpoint or the origin closes the chain.
  if (tool == SketchTool::Line && wasChaining && !StrokeTiedPoint(landed) && line != 0) {
    ChainFrom(line);
    ShowTypedFields();
    update();
  }
}

void ViewportWidget::ChainFrom(int line) {
  const SketchEntity* e = sketch.Find(line);
  if (!e) return;
  strokeFrom = strokeFromRaw = strokeTo = e->to;
  strokeStartSnap = SketchSnapHit();
  strokeStartSnap.kind = SketchSnapKind::Endpoint;
  strokeStartSnap.entity = line;
  strokeStartSnap.at = SketchAt::End;
  strokeStartSnap.point = e->to;
  strokeStartRef = {line, SketchAt::End};
  strokeUnderWay = false;
  strokeAwaitsClick = true;
  strokeChaining = true;
  update();
}

bool ViewportWidget::SketchEscape() {
  if (int(sketchTool) > int(SketchTool::Select)) {
    SetSketchTool(SketchTool::Select);
    emit SketchPicked();
  } else {
    emit SketchLeaveWanted();
  }
  return true;
}

void ViewportWidget::SketchEscapeKey() {
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  keyPressEvent(&escape);
}

bool ViewportWidget::SketchBackspace() {
  if (!strokeUnderWay && !strokeAwaitsClick) return false;
  if (!strokeAwaitsClick) {
    PutStrokeDown();
    return true;
  }
  const SketchEntity* last = sketch.entities.empty() ? nullptr : &sketch.entities.back();
  if (sketchTool == SketchTool::Line && last && last->kind == SketchEntityKind::Line &&
      StrokeDistanceMm(last->to, strokeFrom) <= 1e-6) {
    const SketchPointMm removedStart = last->from;
    int removedTies = 0;
    sketch.RemoveEntity(last->id, removedTies);
    const SketchEntity* before = sketch.entities.empty() ? nullptr : &sketch.entities.back();
    if (before && before->kind == SketchEntityKind::Line &&
        StrokeDistanceMm(before->to, removedStart) <= 1e-6)
      ReseatSketchChain(true);
    else
      PutStrokeDown();
    SketchTouched();
    return true;
  }
  PutStrokeDown();
  return true;
}

void ViewportWidget::ReseatSketchChain(bool restart) {
  if (restart && sketchTool == SketchTool::Line && !sketch.entities.empty() &&
      sketch.entities.back().kind == SketchEntityKind::Line) {
    ChainFrom(sketch.entities.back().id);
    return;
  }
  PutStrokeDown();
}

void ViewportWidget::SetPolygonCircumscribed(bool on) {
  polygonCircumscribed = on;
  update();
}

bool ViewportWidget::EditFigureAt(const QPointF& pixel) {
  if (!sketching) return false;
  for (qsizetype i = sketchMarks.size() - 1; i >= 0; --i) {
    const SketchMark& mark = sketchMarks.at(i);
    if (!mark.figure || !mark.rect.contains(pixel)) continue;
    const int constraint = mark.constraint;
    PutStrokeDown();
    sketchMarksPicked = {constraint};
    sketchPicks.clear();
    update();
    emit SketchPicked();
    emit SketchFigureClicked(constraint);
    return true;
  }
  return false;
}

// ---- the typed fields ----

bool ViewportWidget::TypeIntoStroke(QKeyEvent* e) {
  if ((!strokeUnderWay && !strokeAwaitsClick) || !StrokeTakesFigures()) return false;
  const QString text = e->text();
  if (!StrokeFigureCharacter(text)) return false;
  if (!typedFrame || typedFrame->isHidden()) ShowTypedFields();
  QLineEdit* field = window()->focusWidget() == typedSecond ? typedSecond : typedFirst;
  field->setFocus(Qt::OtherFocusReason);
  field->insert(text);
  return true;
}

void ViewportWidget::ShowTypedFields() {
  std::string first, second;
  if (!SketchTypedNames(sketchTool, first, second)) return;
  if (!typedFrame) {
    typedFrame = new QFrame(this);
    typedFrame->setObjectName(QStringLiteral("SketchTypedFields"));
    typedFrame->setStyleSheet(
        QStringLiteral("QFrame#SketchTypedFields { background: %1; border: 1px solid %2; "
                       "border-radius: 3px; }")
            .arg(QColor(47, 47, 47).name(), QColor(56, 56, 56).name()));
    auto* row = new QHBoxLayout(typedFrame);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(4);
    typedFirstLabel = new QLabel(typedFrame);
    typedFirst = new QLineEdit(typedFrame);
    typedSecondLabel = new QLabel(typedFrame);
    typedSecond = new QLineEdit(typedFrame);
    for (QLineEdit* field : {typedFirst, typedSecond}) {
      field->setFixedWidth(64);
      field->setAlignment(Qt::AlignRight);
      field->installEventFilter(this);
      connect(field, &QLineEdit::textChanged, this, [this] { NoteTypedFields(); });
    }
    HandId(typedFirst, QStringLiteral("viewport.typed-first"));
    HandId(typedSecond, QStringLiteral("viewport.typed-second"));
    row->addWidget(typedFirstLabel);
    row->addWidget(typedFirst);
    row->addWidget(typedSecondLabel);
    row->addWidget(typedSecond);
  }
  typedFirstLabel->setText(StrokeFigureLabel(first));
  const bool two = !second.empty();
  typedSecondLabel->setText(two ? StrokeFigureLabel(second) : QString());
  typedSecondLabel->setVisible(two);
  typedSecond->setVisible(two);
  for (QLineEdit* field : {typedFirst, typedSecond}) {
    const QSignalBlocker quiet(field);
    field->clear();
    field->setToolTip(QStringLiteral("Type a value and press Enter; Tab moves to the next field."));
  }
  strokeTyped = SketchTyped();
  NoteTypedFields();
  typedFrame->show();
  typedFrame->raise();
  PlaceTypedFields();
  typedFirst->setFocus(Qt::OtherFocusReason);
}

void ViewportWidget::NoteTypedFields() {
  if (!typedFrame) return;
  double value = 0;
  strokeTyped.hasFirst = ReadTypedField(typedFirst, typedFirstLabel, typedLengthReader, value);
  strokeTyped.first = strokeTyped.hasFirst ? value : 0;
  strokeTyped.hasSecond = false;
  strokeTyped.second = 0;
  if (!typedSecond->isHidden()) {
    value = 0;
    strokeTyped.hasSecond = ReadTypedField(typedSecond, typedSecondLabel, typedLengthReader, value);
    strokeTyped.second = strokeTyped.hasSecond ? value : 0;
  }
  // A typed figure keeps only a Horizontal or Vertical alignment, and only alone.
  if ((strokeTyped.hasFirst || strokeTyped.hasSecond) &&
      (!StrokeAlignment(hoverSnap) || strokeTyped.hasSecond))
    hoverSnap = SketchSnapHit();
  double first = 0, second = 0;
  SketchTypedLive(sketchTool, strokeFrom, strokeTo, first, second);
  typedFirst->setPlaceholderText(StrokeFigureShown(first, typedFirstLabel));
  typedSecond->setPlaceholderText(StrokeFigureShown(second, typedSecondLabel));
  PlaceTypedFields();
  update();
}

void ViewportWidget::PlaceTypedFields() {
  if (!typedFrame || typedFrame->isHidden()) return;
  const bool typed = strokeTyped.hasFirst || strokeTyped.hasSecond;
  const SketchPointMm anchor =
      typed ? SketchTypedPlace(sketchTool, strokeFrom, strokeTo, strokeTyped) : strokeTo;
  QPointF pixel;
  QString why;
  if (!SketchPixelFor(anchor, pixel, why)) return;
  typedFrame->adjustSize();
  const int x = int(std::lround(pixel.x()));
  const int y = int(std::lround(pixel.y()));
  const int w = typedFrame->width();
  const int h = typedFrame->height();
  const auto inView = [this, w, h](int left, int top) {
    return QRect(std::max(4, std::min(left, width() - w - 4)), std::max(4, std::min(top, height() - h - 4)), w, h);
  };
  // The fields stand beside the point, below and to the right unless that hides a figure
  // or a badge of the sketch (the rectangle's "x 40 mm" under a circle being drawn):
  // then at another corner of the point, or stepped down off them.
  const auto coversAMark = [this](const QRect& box) {
    return std::any_of(sketchMarks.cbegin(), sketchMarks.cend(),
                       [&box](const SketchMark& mark) { return mark.rect.intersects(QRectF(box)); });
  };
  const QRect beside[] = {inView(x + 18, y + 18), inView(x + 18, y - 18 - h), inView(x - 18 - w, y + 18),
                          inView(x - 18 - w, y - 18 - h)};
  for (const QRect& box : beside)
    if (!coversAMark(box)) {
      typedFrame->move(box.topLeft());
      return;
    }
  const QRectF stepped = ClearOfSketchMarks(QRectF(beside[0]), QPointF(0, 1));
  typedFrame->move(inView(int(std::lround(stepped.left())), int(std::lround(stepped.top()))).topLeft());
}

QString ViewportWidget::SketchTypedSaid() const {
  if (!typedFrame || typedFrame->isHidden()) return QStringLiteral("typed fields  not open");
  QString said = QStringLiteral("typed fields  %1 [%2] shows %3")
                     .arg(typedFirstLabel->text(), typedFirst->text(), typedFirst->placeholderText());
  if (!typedSecond->isHidden())
    said += QStringLiteral("  %1 [%2] shows %3")
                .arg(typedSecondLabel->text(), typedSecond->text(), typedSecond->placeholderText());
  const QWidget* focused = window()->focusWidget();
  const QString on = focused == typedFirst    ? typedFirstLabel->text()
                     : focused == typedSecond ? typedSecondLabel->text()
                                              : QStringLiteral("neither");
  return said + QStringLiteral("  focus on %1").arg(on);
}

// ---- the view while sketching ----

void ViewportWidget::KeepViewForSketch() {
  if (viewKept) return;
  keptCamera = camera;
  keptGridStepMm = gridStepMm;
  viewKept = true;
}

bool ViewportWidget::RestoreViewAfterSketch() {
  if (!viewKept) return false;
  camera = keptCamera;
  gridStepMm = keptGridStepMm;
  viewKept = false;
  gridDirty = true;
  update();
  return true;
}

void ViewportWidget::FrameSketchView() {
  if (!sketching) return;
  bool any = false;
  Vec3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
  GrowBySketch(low, high, any);
  if (any) {
    camera.FrameOn((low + high) * 0.5f, std::max((high - low).length() * 0.5f, 10.0f), 0.2f);
  } else if (WorldBounds(low, high)) {
    float radius = std::max((high - low).length() * 0.5f, 20.0f);
    Vec3 aim = (low + high) * 0.5f;
    if (sketch.onFace) {
      radius = std::max(radius * 0.5f, 30.0f);
      aim = sketch.frame.originMm;
    }
    camera.FrameOn(aim, radius, 0.2f);
  } else {
    camera.FrameOn(SketchWorld({0, 0}), 70, 0);
  }
  update();
}
