// Align and Mirror of the main toolbar: the selected parts moved so that a chosen side
// or centre of each meets that of a target part, as one undoable act; and mirroring
// handed to the tool row's mirror feature.

#include "window/modelling/MoveFamily.h"

#include "window/PartOnSession.h"
#include "window/modelling/MoveContext.h"

#include "commands/ToolRow.h"
#include "common/HandId.h"
#include "viewport/HandModelling.h"
#include "viewport/ViewportWidget.h"
#include "window/modelling/ToolWindow.h"
#include "window/chrome/ToolbarFamily.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>

namespace {

// Index order follows the points list in ShowAlign: 0 minimum, 1 centre, 2 maximum. Numbers
// outside that range fall to the nearer end, so the caller gets a word whatever it passes.
QString AlignWord(int mode) {
  if (mode <= 0) return QStringLiteral("minimum");
  if (mode == 1) return QStringLiteral("centre");
  return QStringLiteral("maximum");
}

float AlignAxis(const Vec3& v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The toolbar's why-not of a command, when the toolbar has it and greys it.
bool AlignCommandGreyed(MoveContext& w, const QString& id, QString& why) {
  w.toolbar().NoteMainToolbar();
  QAction* action = w.toolbar().ActionFor(id);
  // A command the toolbar has no action for counts as not greyed, so the caller goes on. The
  // reason is written only when the answer is true.
  if (!action || action->isEnabled()) return false;
  why = action->statusTip();
  return true;
}

}  // namespace

void MoveFamily::ShowAlign() {
  ViewportWidget* const viewport = window.Viewport();
  QString greyed;
  if (AlignCommandGreyed(window, QStringLiteral("arrange.align"), greyed)) {
    window.SayRefused(QStringLiteral("Aligning"), greyed);
    return;
  }
  // One Align window at a time: a second call brings the open one forward and keeps what was set
  // in it.
  if (alignWindow) {
    alignWindow->raise();
    alignWindow->activateWindow();
    return;
  }
  QDialog* dialog = ToolWindow(&window.Host(), QStringLiteral("Align"));
  alignWindow = dialog;
  auto* form = new QFormLayout(dialog);
  auto* target = new QComboBox(dialog);
  HandId(target, QStringLiteral("align.target"));
  form->addRow(QStringLiteral("Target"), target);
  auto* axesRow = new QWidget(dialog);
  auto* axesLayout = new QHBoxLayout(axesRow);
  axesLayout->setContentsMargins(0, 0, 0, 0);
  // Kept in X, Y, Z order, because the apply handler pairs box k with letter k.
  QList<QCheckBox*> axes;
  for (const QString& letter : {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")}) {
    auto* box = new QCheckBox(QStringLiteral("%1 Position").arg(letter), axesRow);
    box->setChecked(true);
    HandId(box, QStringLiteral("align.%1").arg(letter.toLower()));
    axesLayout->addWidget(box);
    axes.append(box);
  }
  form->addRow(axesRow);
  const QStringList points{QStringLiteral("Minimum"), QStringLiteral("Center"), QStringLiteral("Maximum")};
  auto* current = new QComboBox(dialog);
  current->addItems(points);
  // Both point lists start at Center and all three axes start ticked, so Apply pressed at once
  // centres the selection on the target.
  current->setCurrentIndex(1);
  HandId(current, QStringLiteral("align.current-point"));
  form->addRow(QStringLiteral("Current"), current);
  auto* targetPoint = new QComboBox(dialog);
  targetPoint->addItems(points);
  targetPoint->setCurrentIndex(1);
  HandId(targetPoint, QStringLiteral("align.target-point"));
  form->addRow(QStringLiteral("Target Point"), targetPoint);
  const ToolWindowFoot foot = AddToolWindowFoot(form, dialog, QStringLiteral("align.apply"));
  QLabel* label = foot.note;
  QPushButton* apply = foot.apply;

  // The connections below live as long as the dialog, not as long as this object, so each lambda
  // checks the guarded pointer before using it.
  QPointer<MoveFamily> self(this);
  // Lists only unselected parts, since a selected one would be aligned to itself. With A, B and C
  // present and B selected the list holds A and C. The earlier choice is put back if it is still
  // listed; otherwise the first entry becomes current.
  const auto refill = [self, target] {
    if (!self) return;
    const QString kept = target->currentText();
    target->clear();
    if (self->window.Viewport()) {
      const QList<int> selected = self->window.Viewport()->SelectedParts();
      const QStringList names = self->window.Viewport()->PartNames();
      for (int i = 0; i < names.size(); ++i)
        if (!selected.contains(i)) target->addItem(names[i]);
    }
    if (!kept.isEmpty() && target->findText(kept) >= 0) target->setCurrentText(kept);
  };
  // X and Z ticked give "xz". With no box ticked the string is empty and AlignSelectionTo refuses
  // it; the refusal lands in the note and the window stays open for another try.
  connect(apply, &QPushButton::clicked, dialog, [self, target, axes, current, targetPoint, label] {
    if (!self) return;
    QString letters;
    const QString names[3] = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    for (int k = 0; k < 3; ++k)
      if (axes[k]->isChecked()) letters += names[k];
    QString why;
    if (self->AlignSelectionTo(target->currentText(), letters, current->currentIndex(),
                               targetPoint->currentIndex(), why)) {
      label->setText(QStringLiteral("aligned to %1").arg(target->currentText()));
    } else {
      label->setText(why);
    }
  });
  if (viewport) {
    connect(viewport, &ViewportWidget::PartSelected, dialog, refill);
    connect(viewport, &ViewportWidget::SelectionCleared, dialog, refill);
  }
  // The signals above report later changes only, so the first fill is made by hand.
  refill();
  dialog->show();
}

// Every check comes before PoseParts, the one call that moves anything, so a false return leaves
// all parts where they were.
bool MoveFamily::AlignSelectionTo(const QString& target, const QString& axes, int currentPoint,
                                  int targetPoint, QString& why) {
  ViewportWidget* const viewport = window.Viewport();
  if (AlignCommandGreyed(window, QStringLiteral("arrange.align"), why)) return false;
  const int targetIndex = viewport ? viewport->IndexOfPart(target) : -1;
  Vec3 targetMin, targetMax;
  // Without a viewport the index is -1 and the test stops there. Past this block the viewport is
  // known to exist.
  if (targetIndex < 0 || !viewport->PartBounds(targetIndex, targetMin, targetMax)) {
    why = QStringLiteral("%1 not found.").arg(target);
    return false;
  }
  const QString lower = axes.toLower();
  // Order, case and repeats don't matter: "ZX" and "xx" pass, an empty string and "xw" fail. The
  // loop over the axes asks only whether a letter is present, so a repeated one does not shift a
  // part twice.
  bool axesGood = !lower.isEmpty();
  for (const QChar c : lower)
    if (c != u'x' && c != u'y' && c != u'z') axesGood = false;
  if (!axesGood) {
    why = QStringLiteral("Axis \"%1\" is not valid. Use X, Y or Z.").arg(axes);
    return false;
  }
  QStringList names;
  QList<Vec3> positions, turns;
  const QStringList shown = viewport->PartNames();
  for (int index : viewport->SelectedParts()) {
    Vec3 min, max;
    // The target itself and parts without bounds are passed over. A selection holding just the
    // target therefore ends with no names and is refused below.
    if (index == targetIndex || !viewport->PartBounds(index, min, max)) continue;
    Vec3 at = viewport->PlacementOf(index);
    // Pointers into the local copy let k choose the coordinate. The part in the viewport is not
    // touched here, and an axis left out of the letters keeps its value.
    float* place[3] = {&at.x, &at.y, &at.z};
    const QChar letters[3] = {u'x', u'y', u'z'};
    for (int k = 0; k < 3; ++k) {
      if (!lower.contains(letters[k])) continue;
      *place[k] += Placing::AlignShift(AlignAxis(min, k), AlignAxis(max, k), currentPoint,
                                       AlignAxis(targetMin, k), AlignAxis(targetMax, k), targetPoint);
    }
    // The three lists grow together, so entry i of each belongs to one part. The turn goes along
    // unchanged because aligning only shifts.
    names.append(shown.value(index));
    positions.append(at);
    turns.append(viewport->TurnOf(index));
  }
  if (names.isEmpty()) {
    why = QStringLiteral("Select another part to align with %1.").arg(target);
    return false;
  }
  const QString joined = names.join(QStringLiteral(", "));
  // With currentPoint 1 and targetPoint 2 the sentence reads, for instance, "Bolt aligned on xz,
  // centre to Plate's maximum".
  PoseParts(names, positions, turns, QStringLiteral("Align %1").arg(joined),
            QStringLiteral("%1 aligned on %2, %3 to %4's %5")
                .arg(joined, lower, AlignWord(currentPoint), target, AlignWord(targetPoint)));
  return true;
}

// True means the tool row's action was triggered, not that a mirror was made.
bool MoveFamily::MirrorSelection(QString& why) {
  if (AlignCommandGreyed(window, QStringLiteral("arrange.mirror"), why)) return false;
  // A missing tool row and a missing item both give null and share the refusal below.
  QAction* mirrored =
      window.TheToolRow() ? window.TheToolRow()->MemberItem(QStringLiteral("Mirrored")) : nullptr;
  if (!mirrored) {
    why = QStringLiteral("No mirror feature.");
    return false;
  }
  mirrored->trigger();
  return true;
}
