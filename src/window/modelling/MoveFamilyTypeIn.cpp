// The Transform Type-In window: a move, turn or scale by typed numbers, on the part in
// hand through its part session or on the parts selected in the viewport. Typed values
// stay in double precision until they are written for the engine.

#include "window/modelling/MoveFamily.h"

#include "window/PartOnSession.h"
#include "window/modelling/MoveContext.h"

#include "common/FigureBox.h"
#include "common/HandId.h"
#include "project/History.h"
#include "viewport/HandModelling.h"
#include "viewport/TurnHandle.h"
#include "viewport/ViewportWidget.h"
#include "window/modelling/MoveFamilyPlace.h"
#include "window/modelling/ToolWindow.h"
#include "window/chrome/ToolbarFamily.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>

#include <cmath>

using PlaceTexts::Deg;
using PlaceTexts::FromFloat;
using PlaceTexts::Mm;
using PlaceTexts::Triple;
using PlaceTexts::TripleOf;
using PlaceTexts::TripleOfExact;

namespace {

using TypeInThree = std::array<double, 3>;

// Takes three typed numbers and turns them into an edit, either of the spec in hand or of the
// selected parts. The window's refresh fills the fields and decides whether Apply may be pressed;
// Apply passes the figures to TypeIn, which makes its own checks and writes a refusal to the note.
// TypeIn sends a scale to WrapFeature, parts of the viewport to PoseParts, and a place in the spec
// to LoadCarriedSpec or SetNodePlacement. The helpers here keep doubles beside the float Vec3, so
// that a typed move is not rounded to a float on its way.
TypeInThree TypeInExact(const Vec3& v) {
  return {FromFloat(v.x), FromFloat(v.y), FromFloat(v.z)};
}

// Narrows to float, for the geometry calls that take Vec3 and for sentences. A move writes its
// position for the engine from the doubles instead.
Vec3 TypeInFloat(const TypeInThree& v) {
  return Vec3{float(v[0]), float(v[1]), float(v[2])};
}

// m · v in double precision.
TypeInThree TypeInTimes(const Mat3& m, const TypeInThree& v) {
  // The matrix is stored row by row, so element (r, c) is m[3 * r + c]. Its entries are floats
  // widened to double; only the vector carries full double precision.
  TypeInThree out{};
  for (int r = 0; r < 3; ++r)
    out[size_t(r)] =
        double(m.m[3 * r]) * v[0] + double(m.m[3 * r + 1]) * v[1] + double(m.m[3 * r + 2]) * v[2];
  return out;
}

// The three numbers of an array of exactly three numbers, else 0, 0, 0.
TypeInThree TypeInMember(const QJsonValue& value) {
  // Stricter than TripleOfExact, where a single non-number reads 0 and the others stay: here one
  // such element makes all three 0.
  const QJsonArray a = value.toArray();
  if (!value.isArray() || a.size() != 3) return {0, 0, 0};
  for (const QJsonValue& each : a)
    if (!each.isDouble()) return {0, 0, 0};
  return {a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble()};
}

QString TypeInPlural(int count) {
  return count == 1 ? QString() : QStringLiteral("s");
}

}  // namespace

// Builds the window once and wires it so that the fields follow the selection, the history and the
// two choices. Everything is connected with the dialog or one of its children as context, so the
// connections end with the widgets that the lambdas hold as plain pointers.
void MoveFamily::ShowTypeIn() {
  ViewportWidget* const viewport = window.Viewport();
  History* const history = window.TheHistory();
  // Only one such window is open at a time; asking again brings it to the front and keeps what has
  // been typed.
  if (typeInWindow) {
    typeInWindow->raise();
    typeInWindow->activateWindow();
    return;
  }
  QDialog* dialog = ToolWindow(&window.Host(), QStringLiteral("Transform Type-In"));
  typeInWindow = dialog;
  auto* form = new QFormLayout(dialog);
  auto* tool = new QComboBox(dialog);
  tool->addItems({QStringLiteral("Move"), QStringLiteral("Rotate"), QStringLiteral("Scale")});
  // Select has no figures to type, so the window starts on Move for it; another armed tool is
  // preselected by its name.
  const QString armed = window.toolbar().ToolNow();
  tool->setCurrentText(armed == QLatin1String("Select") ? QStringLiteral("Move") : armed);
  HandId(tool, QStringLiteral("type-in.tool"));
  form->addRow(QStringLiteral("Transform"), tool);
  auto* mode = new QComboBox(dialog);
  mode->addItems({QStringLiteral("Absolute"), QStringLiteral("Offset")});
  HandId(mode, QStringLiteral("type-in.mode"));
  form->addRow(QStringLiteral("Values"), mode);
  QList<FigureBox*> fields;
  for (const QString& letter : {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}) {
    // Its figures are millimetres, degrees or percentages whatever the units preferred;
    // a length or an angle typed with its unit is converted, one of another kind refused.
    auto* field = new FigureBox(QStringLiteral("mm"), dialog);
    field->SetShowsEngineUnit(true);
    field->setRange(-1000000, 1000000);
    field->SetPlaces(3);
    field->setMinimumWidth(120);
    HandId(field, QStringLiteral("type-in.%1").arg(letter));
    form->addRow(letter.toUpper(), field);
    fields.append(field);
  }
  const ToolWindowFoot foot = AddToolWindowFoot(form, dialog, QStringLiteral("type-in.apply"));
  QLabel* label = foot.note;
  QPushButton* apply = foot.apply;
  // The note says why a typed figure was refused, as the box goes back to what it held.
  for (FigureBox* field : fields)
    connect(field, &FigureBox::Refused, label, [label, field, form](const QString& why) {
      const auto* caption = qobject_cast<QLabel*>(form->labelForField(field));
      label->setText(caption ? QStringLiteral("%1  %2").arg(caption->text(), why) : why);
    });

  QPointer<MoveFamily> self(this);
  // Runs on each change of tool, mode, selection or history, and sets the fields anew each time,
  // so figures typed but not applied are replaced.
  const auto refresh = [self, tool, mode, fields, label, apply] {
    if (!self) return;
    MoveFamily* w = self;
    const QString chosen = tool->currentText();
    const bool offset = mode->currentText() == QLatin1String("Offset");
    QString target;
    TypeInThree values{0, 0, 0};
    // The live part in hand comes before any selection in the viewport, in the same order as in
    // TypeIn.
    if (w->window.toolbar().LivePartInHand()) {
      const QString address = w->window.toolbar().LiveTarget();
      const QJsonObject node = NodeAt(w->window.PartInHand().spec, address);
      values = TypeInMember(node.value(chosen == QLatin1String("Rotate") ? QStringLiteral("rotateDeg")
                                                                         : QStringLiteral("atMm")));
      target = QStringLiteral("%1 on the kernel, node %2").arg(w->window.PartInHand().name, address);
    } else if (w->window.Viewport()) {
      const QList<int> selected = w->window.Viewport()->SelectedParts();
      if (!selected.isEmpty()) {
        const int current = selected.first();
        // Only the first selected part gives its figures; the others are counted in the note. Move
        // shows the pivot, not the placement, because an absolute move says where the pivot is to
        // land.
        values = TypeInExact(chosen == QLatin1String("Rotate") ? w->window.Viewport()->TurnOf(current)
                                                               : w->window.Viewport()->PivotOf(current));
        target = w->window.Viewport()->PartNameAt(current);
        if (selected.size() > 1) target += QStringLiteral(" and %1 more").arg(selected.size() - 1);
      }
    }
    // 100 % leaves the size alone in either mode, as TypeIn does not look at the mode for a scale.
    // An offset starts from 0, so applying it untouched changes nothing.
    if (chosen == QLatin1String("Scale")) {
      values = {100, 100, 100};
    } else if (offset) {
      values = {0, 0, 0};
    }
    const QString suffix = chosen == QLatin1String("Move")     ? QStringLiteral(" mm")
                           : chosen == QLatin1String("Rotate") ? QStringLiteral(" deg")
                                                               : QStringLiteral(" %");
    const QString unit = chosen == QLatin1String("Move")     ? QStringLiteral("mm")
                         : chosen == QLatin1String("Rotate") ? QStringLiteral("deg")
                                                             : QString();
    for (int k = 0; k < 3; ++k) {
      fields[k]->SetUnit(unit);
      fields[k]->setSuffix(suffix);
      fields[k]->setValue(values[size_t(k)]);
    }
    QString reason;
    // Scale has its own conditions, so its reason is asked for instead of testing the target. An
    // empty reason enables Apply and lets the note show target, frame and pivot.
    if (chosen == QLatin1String("Scale")) {
      reason = w->window.toolbar().WhyNoScale();
    } else if (target.isEmpty()) {
      reason = w->window.toolbar().WhyNothingSelected();
    }
    apply->setEnabled(reason.isEmpty());
    apply->setToolTip(reason.toHtmlEscaped());
    apply->setProperty("handWhy", reason.isEmpty() ? QVariant() : QVariant(reason));
    label->setText(reason.isEmpty()
                       ? QStringLiteral("%1   %2 frame   pivot %3")
                             .arg(target, w->window.toolbar().CoordsNamed(), w->window.toolbar().PivotNamed().toLower())
                       : reason);
  };
  connect(tool, &QComboBox::currentTextChanged, dialog, refresh);
  connect(mode, &QComboBox::currentTextChanged, dialog, refresh);
  if (viewport) connect(viewport, &ViewportWidget::PartSelected, dialog, refresh);
  if (history) connect(history, &History::Changed, dialog, refresh);
  connect(apply, &QPushButton::clicked, dialog, [self, tool, mode, fields, label] {
    if (!self) return;
    // Read as doubles straight from the boxes, without a detour through float.
    const TypeInThree values{fields[0]->value(), fields[1]->value(), fields[2]->value()};
    QString why;
    if (!self->TypeIn(tool->currentText(), values, mode->currentText() == QLatin1String("Offset"), why))
      label->setText(why);
  });
  // The tool was preselected before the signals were connected, so the first filling has to be
  // called by hand.
  refresh();
  dialog->show();
}

// False comes with the reason in why. True means that the parts were posed or the request was
// sent; the engine can still refuse it afterwards.
bool MoveFamily::TypeIn(const QString& tool, const std::array<double, 3>& values, bool offset, QString& why) {
  ViewportWidget* const viewport = window.Viewport();
  const bool move = tool == QLatin1String("Move");
  const bool rotate = tool == QLatin1String("Rotate");
  if (!move && !rotate && tool != QLatin1String("Scale")) {
    why = QStringLiteral("%1 is not a transform. Use Move, Rotate or Scale.").arg(tool);
    return false;
  }
  if (!move && !rotate) {
    why = window.toolbar().WhyNoScale();
    if (!why.isEmpty()) return false;
    for (double v : values) {
      // Written as a negation so that a NaN is refused too, as no comparison with it is true.
      if (!(v > 0)) {
        why = QStringLiteral("Scale must be greater than 0 %.");
        return false;
      }
    }
    const TypeInThree factors{values[0] * 0.01, values[1] * 0.01, values[2] * 0.01};
    // Factors closer than 1e-6 count as equal, so rounding in the percentages does not make a
    // uniform scale look unequal.
    const bool unequal =
        std::fabs(factors[0] - factors[1]) >= 1e-6 || std::fabs(factors[1] - factors[2]) >= 1e-6;
    // A uniform scale comes out the same whatever way the axes point, so it is allowed in each
    // frame. Unequal factors are applied along the world axes, whatever frame is chosen.
    if (unequal && window.toolbar().CoordsNamed() != QLatin1String("World")) {
      why = QStringLiteral("Unequal scale works along world axes only. Choose World or one factor.");
      return false;
    }
    // The part in hand is asked for by index 0. Without a viewport the scale is taken about the
    // origin.
    const TypeInThree pivot = TypeInExact(viewport ? viewport->PivotOf(0) : Vec3{});
    QJsonArray at;
    // Keeps the pivot in place: at 40 with 50 % this gives 40 - 20 = 20, and 0.5 · 40 + 20 is 40
    // again.
    for (size_t k = 0; k < 3; ++k) at.append(pivot[k] - factors[k] * pivot[k]);
    const QJsonObject node{
        {QStringLiteral("kind"), QStringLiteral("scale")},
        {QStringLiteral("of"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("$here")}}},
        {QStringLiteral("factors"), QJsonArray{factors[0], factors[1], factors[2]}},
        {QStringLiteral("atMm"), at}};
    return WrapFeature(node, QStringLiteral("Scale %1 %").arg(Triple(values)), why);
  }

  if (!window.toolbar().LivePartInHand()) {
    const QList<int> selected = viewport ? viewport->SelectedParts() : QList<int>();
    // Without a viewport the list is empty as well, so past this test the viewport can be used
    // without checking it again.
    if (selected.isEmpty()) {
      why = window.toolbar().WhyNothingSelected();
      return false;
    }
    QStringList names;
    QList<Vec3> positions, turns;
    const Vec3 v = TypeInFloat(values);
    for (int index : selected) {
      const Placing::Pose pose{viewport->PlacementOf(index), viewport->TurnOf(index)};
      // Each part turns or moves about its own pivot and in its own frame. All new poses are
      // worked out before PoseParts changes the first part, so no result depends on the order of
      // the selection.
      const Placing::Pose placed = Placing::Transformed(rotate, v, offset, pose, viewport->PivotOf(index),
                                                        TurnHandle::FrameMap(viewport->FrameOf(index)));
      names.append(viewport->PartNames().value(index));
      positions.append(placed.atMm);
      turns.append(placed.rotateDeg);
    }
    const QString joined = names.join(QStringLiteral(", "));
    // One call for the whole selection makes one undoable act of it.
    PoseParts(names, positions, turns, QStringLiteral("%1 %2").arg(tool, joined),
              QStringLiteral("%1 %2 %3 %4, %5 frame, pivot %6")
                  .arg(tool, joined, offset ? QStringLiteral("by") : QStringLiteral("to"),
                       rotate ? Deg(v) : Mm(v), window.toolbar().CoordsNamed(), window.toolbar().PivotNamed().toLower()));
    return true;
  }

  // The part in hand. A node whose move moves the whole part moves the solid.
  const QJsonObject& spec = window.PartInHand().spec;
  QString target = window.toolbar().LiveTarget();
  QString chosen;
  // The edit goes to the solid instead, and chosen remembers the node that was meant, which a move
  // needs for its pivot and its sentence.
  if (target != QLatin1String("solid") && HandModelling::CarriesWholePart(spec, target)) {
    chosen = target;
    target = QStringLiteral("solid");
  }
  const QJsonObject node = NodeAt(spec, target);
  // The place is read twice over, the position in doubles for the sums of a move and the turn as
  // floats for the matrices.
  const TypeInThree p = TripleOfExact(node.value(QStringLiteral("atMm")));
  const Vec3 t = TripleOf(node.value(QStringLiteral("rotateDeg")));
  TurnHandle::Frame frame = viewport ? viewport->FrameOf(-1) : TurnHandle::Frame();
  if (window.toolbar().CoordsNamed() == QLatin1String("Local")) {
    const Mat3 own = Placing::FromRotateDeg(t);
    // Column k of the turn matrix is the node's own axis k in world directions. The elements k, 3
    // + k and 6 + k pick out that column of the row-by-row storage.
    for (int k = 0; k < 3; ++k) frame.axis[k] = Vec3{own.m[k], own.m[3 + k], own.m[6 + k]};
  }
  const Mat3 frameMap = TurnHandle::FrameMap(frame);
  // Only a carried spec goes as a whole; otherwise the node's own place is set.
  const auto carried = [this, &why](const HandModelling::CarriedEdit& carry, const QString& sentence,
                                    bool& sent) {
    // False means that there is no carried spec and the caller goes on to SetNodePlacement. True
    // means the edit was dealt with here, and sent then tells whether the load could start, so a
    // refused load is not tried again the other way.
    if (carry.spec.isEmpty()) return false;
    sent = LoadCarriedSpec(carry.spec, sentence, why);
    return true;
  };

  if (rotate) {
    const Vec3 pivot = window.toolbar().PivotNamed() == QLatin1String("Origin") ? TypeInFloat(p) : viewport->PivotOf(0);
    // A turn about a pivot away from the node's origin also changes its position, so the result is
    // a whole pose.
    const Placing::Pose placed =
        Placing::Transformed(true, TypeInFloat(values), offset, {TypeInFloat(p), t}, pivot, frameMap);
    const HandModelling::CarriedEdit carry =
        HandModelling::CarriedPlacement(spec, target, placed.rotateDeg, placed.atMm);
    bool sent = false;
    if (carried(carry,
                QStringLiteral("Rotate %1: rotateDeg %2, atMm %3, with %4 feature%5 built on it")
                    .arg(target, Deg(placed.rotateDeg), Mm(placed.atMm), QString::number(carry.carried),
                         TypeInPlural(carry.carried)),
                sent))
      return sent;
    // Both texts are given, so turn and position go to the engine as one load.
    return SetNodePlacement(target, Triple(placed.rotateDeg), Triple(placed.atMm),
                            QStringLiteral("Rotate %1: rotateDeg %2, atMm %3")
                                .arg(target, Deg(placed.rotateDeg), Mm(placed.atMm)),
                            {}, why);
  }

  // A move, in double precision: where the pivot is to land, or how far it goes.
  TypeInThree pivot = p;
  if (!chosen.isEmpty()) {
    // The chosen node's atMm is turned by the solid's turn and added to the solid's place. With
    // the solid unturned at (10, 0, 0) and the node at (0, 5, 0), the pivot is (10, 5, 0).
    const TypeInThree own = TypeInTimes(Placing::FromRotateDeg(t),
                                        TripleOfExact(NodeAt(spec, chosen).value(QStringLiteral("atMm"))));
    for (size_t k = 0; k < 3; ++k) pivot[k] += own[k];
  }
  TypeInThree moved = p;
  // An offset is typed along the axes of the chosen frame and turned into world directions here;
  // an absolute value is a world position and ignores the frame. With the pivot at (10, 5, 0) and
  // (10, 5, 30) typed, the shift is (0, 0, 30), and a solid at (10, 0, 0) goes to (10, 0, 30).
  const TypeInThree shift =
      offset ? TypeInTimes(frameMap, values)
             : TypeInThree{values[0] - pivot[0], values[1] - pivot[1], values[2] - pivot[2]};
  for (size_t k = 0; k < 3; ++k) moved[k] += shift[k];
  // The rounded copy serves the carried edit and the sentences; the plain edit at the end writes
  // moved itself.
  const Vec3 movedFloat = TypeInFloat(moved);
  const HandModelling::CarriedEdit carry = HandModelling::CarriedPlacement(spec, target, t, movedFloat);
  bool sent = false;
  if (carried(carry,
              QStringLiteral("Move %1: atMm %2, with %3 feature%4 built on it")
                  .arg(target, Mm(movedFloat), QString::number(carry.carried), TypeInPlural(carry.carried)),
              sent))
    return sent;
  // When the solid moves in place of the chosen node, the sentence says so, because the atMm it
  // gives is the solid's and not the node's.
  const QString sentence = chosen.isEmpty()
                               ? QStringLiteral("Move %1: atMm %2").arg(target, Mm(movedFloat))
                               : QStringLiteral("Move %1 and everything built on it: the part's atMm %2")
                                     .arg(chosen, Mm(movedFloat));
  // The empty turn leaves rotateDeg out of the request, so only the position is set. Written from
  // the doubles, it keeps up to 12 significant digits of what was typed.
  return SetNodePlacement(target, QString(), Triple(moved), sentence, {}, why);
}
