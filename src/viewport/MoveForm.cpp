/*
 * Builds the dialog's controls, shows or hides them to suit the chosen type of move, and turns the
 * user's actions into signals. A change of type or axis first runs Arrange and then emits, so that
 * a listener finds the form already laid out. Values written by the form itself are kept apart
 * from typed ones by the writing flag, which the boxes' handler tests before it emits Edited. What
 * may be done, and why not, comes in from outside through AllowCopy and AllowOk.
 */
#include "viewport/MoveForm.h"

#include "common/FigureBox.h"
#include "common/Figures.h"
#include "common/HandId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Each value is an index into the type list, so the order here must stay that of ModeNames:
// "Rotate" stands at index 5 there and is kMoveRotate here.
enum MoveKind { kMoveFree = 0, kMoveAlongAxis = 1, kMoveByDistance = 2, kMoveToPosition = 3, kMovePointToPoint = 4,
                kMoveRotate = 5 };

const char* const kMoveAxisLetters[3] = {"X", "Y", "Z"};

// The permission's tip, and "handWhy" for the model's hand while it is refused.
void SayPermission(QWidget* control, bool allowed, const QString& why) {
  // The reason is also the tool tip when the control is allowed, while "handWhy" exists only
  // during a refusal: setting a dynamic property to an invalid QVariant removes it.
  control->setEnabled(allowed);
  control->setToolTip(why);
  control->setProperty("handWhy", allowed ? QVariant() : QVariant(why));
}

}  // namespace

MoveForm::MoveForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Move"));
  auto* column = new QVBoxLayout(this);
  auto* rows = new QFormLayout;
  column->addLayout(rows);

  target = new QLabel(this);
  target->setWordWrap(true);
  target->setTextFormat(Qt::PlainText);
  HandId(target, QStringLiteral("move.target"));
  rows->addRow(QStringLiteral("Moving"), target);

  mode = new QComboBox(this);
  mode->addItems(ModeNames());
  // Chosen before the signals are connected, so a new form emits no ModeChanged; the layout for
  // this type comes from the Arrange call further down.
  mode->setCurrentIndex(kMoveByDistance);
  HandId(mode, QStringLiteral("move.mode"));
  rows->addRow(QStringLiteral("Type"), mode);

  axisLabel = new QLabel(QStringLiteral("Axis"), this);
  axis = new QComboBox(this);
  for (const char* letter : kMoveAxisLetters) axis->addItem(QString::fromLatin1(letter));
  HandId(axis, QStringLiteral("move.axis"));
  rows->addRow(axisLabel, axis);

  for (int i = 0; i < 3; ++i) {
    const QString letter = QString::fromLatin1(kMoveAxisLetters[i]);
    valueLabels[i] = new QLabel(letter, this);
    values[i] = new FigureBox(QStringLiteral("mm"), this);
    // The limits are in the box's own unit, millimetres or degrees, and not in the length unit
    // shown.
    values[i]->setRange(-1000000, 1000000);
    values[i]->setMinimumWidth(120);
    values[i]->setAccelerated(true);
    HandId(values[i], QStringLiteral("move.%1").arg(letter.toLower()));
    rows->addRow(valueLabels[i], values[i]);
  }

  points = new QLabel(this);
  points->setWordWrap(true);
  points->setTextFormat(Qt::PlainText);
  HandId(points, QStringLiteral("move.points"));
  rows->addRow(points);

  pickAgain = new QPushButton(QStringLiteral("Pick Again"), this);
  HandId(pickAgain, QStringLiteral("move.pick-again"));
  rows->addRow(pickAgain);

  frame = new QComboBox(this);
  frame->addItems({QStringLiteral("World"), QStringLiteral("Local"), QStringLiteral("View"), QStringLiteral("Pick")});
  HandId(frame, QStringLiteral("move.frame"));
  rows->addRow(QStringLiteral("Frame"), frame);

  pivot = new QComboBox(this);
  pivot->addItems({QStringLiteral("Center"), QStringLiteral("Origin"), QStringLiteral("Picked Point")});
  HandId(pivot, QStringLiteral("move.pivot"));
  rows->addRow(QStringLiteral("Pivot"), pivot);

  copy = new QCheckBox(QStringLiteral("Create copy"), this);
  HandId(copy, QStringLiteral("move.copy"));
  rows->addRow(copy);

  says = new QLabel(this);
  says->setWordWrap(true);
  says->setTextFormat(Qt::PlainText);
  says->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#8a8f98")));
  HandId(says, QStringLiteral("move.says"));
  column->addWidget(says);
  column->addStretch(1);

  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  HandIdButtons(buttons, QStringLiteral("move"));
  column->addWidget(buttons);

  // Must come after every control is made, as it touches the axis row, the boxes, the points and
  // the button.
  Arrange();

  connect(mode, &QComboBox::currentIndexChanged, this, [this] {
    Arrange();
    emit ModeChanged();
  });
  connect(axis, &QComboBox::currentIndexChanged, this, [this] {
    Arrange();
    emit Edited();
  });
  for (int i = 0; i < 3; ++i) {
    // QDoubleSpinBox emits valueChanged for values set by code too, so without the flag ShowValues
    // and Arrange would be reported as edits.
    connect(values[i], &QDoubleSpinBox::valueChanged, this, [this] {
      if (!writing) emit Edited();
    });
    // A figure of another kind ("2 kg" in a move, "5 mm" in a rotation) is refused: the
    // status line says why, as the box's own tip goes with the next move of the pointer.
    connect(values[i], &FigureBox::Refused, this, [this, i](const QString& why) {
      // The label's letter tells which box refused, for example "Y" for values[1]. The sentence
      // stays until another refusal or ShowSays replaces it.
      says->setText(QStringLiteral("%1  %2").arg(valueLabels[i]->text(), why));
    });
  }
  // Every pick is said, the entry already shown included.
  connect(frame, &QComboBox::activated, this, [this](int index) { emit FrameWanted(frame->itemText(index)); });
  connect(pivot, &QComboBox::activated, this, [this](int index) { emit PivotWanted(pivot->itemText(index)); });
  connect(pickAgain, &QPushButton::clicked, this, &MoveForm::PointsCleared);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QStringList MoveForm::ModeNames() {
  return {QStringLiteral("Free"),        QStringLiteral("Along Axis"),     QStringLiteral("By Distance"),
          QStringLiteral("To Position"), QStringLiteral("Point to Point"), QStringLiteral("Rotate")};
}

int MoveForm::ModeNow() const {
  return mode->currentIndex();
}

QString MoveForm::ModeName() const {
  return mode->currentText();
}

// The comparison is exact and case-sensitive, so "rotate" is refused. A name that changes the type
// runs Arrange and emits ModeChanged before this returns; the name of the type already chosen
// emits nothing.
bool MoveForm::SetModeNamed(const QString& name, QString& why) {
  const QStringList names = ModeNames();
  const int index = names.indexOf(name);
  if (index < 0) {
    why = QStringLiteral("%1 is not a type of move. Use %2.").arg(name, names.join(QStringLiteral(", ")));
    return false;
  }
  mode->setCurrentIndex(index);
  return true;
}

int MoveForm::AxisNow() const {
  return axis->currentIndex();
}

double MoveForm::PerMm() {
  return Figures::InSystem(1, QStringLiteral("mm"), Figures::Now().system).value;
}

// All three boxes are read, the hidden ones included: in Along Axis the two boxes out of sight
// keep their figures, and a caller that wants the one shown picks it by AxisNow.
Vec3 MoveForm::Values() const {
  return {float(values[0]->value()), float(values[1]->value()), float(values[2]->value())};
}

// Emits no Edited, so a listener can write values back in answer to Edited without starting a
// loop.
void MoveForm::ShowValues(const Vec3& v) {
  const float shown[3] = {v.x, v.y, v.z};
  writing = true;
  for (int i = 0; i < 3; ++i) values[i]->setValue(double(shown[i]));
  writing = false;
}

// Stands for a user's typing: Edited comes once, after all three values are in place, and also
// when none of them changed.
void MoveForm::TypeValues(const Vec3& v) {
  ShowValues(v);
  emit Edited();
}

void MoveForm::ShowTarget(const QString& text) {
  target->setText(text);
}

void MoveForm::ShowSays(const QString& text) {
  says->setText(text);
}

QString MoveForm::Says() const {
  return says->text();
}

// A name that is not in the list leaves the choice as it was. FrameWanted is not emitted, as it
// follows only the user's own pick.
void MoveForm::ShowFrame(const QString& name) {
  const int index = frame->findText(name);
  if (index < 0) return;
  const QSignalBlocker quiet(frame);
  frame->setCurrentIndex(index);
}

void MoveForm::ShowPivot(const QString& name) {
  const int index = pivot->findText(name);
  if (index < 0) return;
  const QSignalBlocker quiet(pivot);
  pivot->setCurrentIndex(index);
}

void MoveForm::ShowPoints(const QString& from, const QString& to) {
  points->setText(QStringLiteral("From  %1\nTo  %2").arg(from, to));
}

void MoveForm::AllowCopy(bool allowed, const QString& why) {
  // A tick left on a disabled box would still be reported by Copy, so it is taken off first.
  // Allowing copies again does not bring it back.
  if (!allowed) copy->setChecked(false);
  SayPermission(copy, allowed, why);
}

bool MoveForm::Copy() const {
  return copy->isChecked();
}

void MoveForm::SetCopy(bool on) {
  // Asking for a copy while copies are refused clears the tick instead of setting it.
  copy->setChecked(on && copy->isEnabled());
}

void MoveForm::AllowOk(bool allowed, const QString& why) {
  SayPermission(buttons->button(QDialogButtonBox::Ok), allowed, why);
}

bool MoveForm::OkAllowed() const {
  return buttons->button(QDialogButtonBox::Ok)->isEnabled();
}

// Can be run again at any time: every state it sets follows from the type, the axis and the
// preferred unit system, so a change of that system needs a call here too.
void MoveForm::Arrange() {
  const int kind = ModeNow();
  const bool alongAxis = kind == kMoveAlongAxis;
  const bool rotate = kind == kMoveRotate;
  const Figures::Converted unit = Figures::InSystem(1, QStringLiteral("mm"), Figures::Now().system);
  QString tip;
  if (kind == kMoveFree)
    tip = QStringLiteral("Free: drag the handle. Choose By Distance to type.");
  else if (kind == kMovePointToPoint)
    tip = QStringLiteral("Point to Point: the distance between the two picked points.");
  axisLabel->setHidden(!alongAxis);
  axis->setHidden(!alongAxis);
  // A change of suffix or decimals is the form's own writing, not the user's edit.
  writing = true;
  for (int i = 0; i < 3; ++i) {
    // Only Along Axis hides boxes: with axis Y chosen, i == 1 alone stays in sight.
    const bool shown = !alongAxis || i == AxisNow();
    valueLabels[i]->setHidden(!shown);
    values[i]->setHidden(!shown);
    // The box keeps millimetres, or degrees in a rotation, and reads a figure typed with
    // a unit of that kind; the text shows the length unit preferred.
    values[i]->SetUnit(rotate ? QStringLiteral("deg") : QStringLiteral("mm"));
    // A length shows three places past those of the unit preferred; the box counts its
    // places in millimetres, so they are set back by what its conversion adds.
    const int wanted = rotate ? 2 : 3 + unit.extraPlaces;
    values[i]->SetPlaces(wanted);
    // Cancels the places the conversion adds, whatever their number. If 3 are wanted and the box
    // then shows 5, this sets 2 * 3 - 5 = 1, and the same addition of 2 brings it to 3. The first
    // SetPlaces is needed, as ShownPlaces is measured against it.
    values[i]->SetPlaces(2 * wanted - values[i]->ShownPlaces());
    values[i]->SetUnitAfter(!rotate);
    if (rotate) values[i]->setSuffix(QStringLiteral(" deg"));
    // In Free and Point to Point the boxes only display a result, so they can be read and copied
    // from but not typed in.
    values[i]->setReadOnly(kind == kMoveFree || kind == kMovePointToPoint);
    values[i]->setToolTip(tip);
  }
  writing = false;
  points->setHidden(kind != kMovePointToPoint);
  pickAgain->setHidden(kind != kMovePointToPoint);
}
