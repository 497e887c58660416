/*
 * Builds two modal dialogs on the stack, runs each to its end and turns the accepted choices into
 * a list of engine options. Both follow one pattern: two radio buttons choose between two groups
 * of controls, a follow lambda greys the group not chosen, and only the chosen group is read after
 * the dialog is accepted. The small helpers at the top keep number text, group layout and tips
 * alike in both. The caller's list is touched only after acceptance, so a cancelled dialog costs
 * it nothing.
 */
#include "forms/PartActions.h"

#include "cam/CamWorkspace.h"
#include "common/HandId.h"
#include "forms/SpecActions.h"
#include "forms/SpecFigures.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Over the boxes' ranges ten significant digits always read as plain decimals without
// trailing zeros (5, 12.345, -250), which is what the engine is handed.
QString PartActionNumber(double value) {
  // A box holding 12.500 gives "12.5" and one holding 1000000 gives "1000000". With at most seven
  // digits before the point, ten significant digits never tip the 'g' format into an exponent.
  return QString::number(value, 'g', 10);
}

// A group of controls that is enabled and disabled as a whole.
QFormLayout* PartActionGroup(QWidget* group) {
  auto* form = new QFormLayout(group);
  form->setContentsMargins(0, 0, 0, 0);
  return form;
}

// Disabling the parent widget disables the controls inside it but keeps their values, so switching
// back and forth between the choices loses nothing typed. The tip is cleared when the target is in
// use, since it only explains the greying.
void PartActionUsedWhen(QWidget* target, bool used, const QString& tip) {
  target->setEnabled(used);
  target->setToolTip(used ? QString() : tip);
}

QLineEdit* PartActionEdit(QWidget* parent, const QString& text, const QString& hand) {
  auto* edit = new QLineEdit(text, parent);
  HandId(edit, hand);
  return edit;
}

// The cast is unchecked, so it holds only while Buttons hands back a QDialogButtonBox; a change of
// what that helper builds must be followed here.
QDialogButtonBox* PartActionButtons(QDialog* dialog, const QString& verb, const QString& prefix) {
  return static_cast<QDialogButtonBox*>(Buttons(dialog, verb, prefix));
}

}  // namespace

// Both ways of giving a plane stand in the dialog at once and the radio button decides which is
// read. Left at its defaults it yields "--plane" "z=5", then "--name" with the suggested name if
// that is not blank.
bool AskForSectionPlane(QWidget* parent, const QString& specPath, QList<QString>& args) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Section"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(DialogNote(&dialog, QStringLiteral("Cut the part with a plane: area, perimeter and outline.")));

  // Both radio buttons are direct children of the dialog, and Qt makes radio buttons with the same
  // parent exclusive. Moving one into its group widget would let both be checked at once.
  auto* axisAligned = new QRadioButton(QStringLiteral("Axis-aligned plane"), &dialog);
  HandId(axisAligned, QStringLiteral("section.axis-aligned-plane"));
  axisAligned->setChecked(true);
  layout->addWidget(axisAligned);
  auto* axisGroup = new QWidget(&dialog);
  QFormLayout* axisForm = PartActionGroup(axisGroup);
  auto* axis = new QComboBox(axisGroup);
  axis->addItems({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
  // Index 2 is z. With At at 5 this is the same plane the other group starts with, through 0,0,5
  // and facing 0,0,1.
  axis->setCurrentIndex(2);
  HandId(axis, QStringLiteral("section.axis"));
  axisForm->addRow(QStringLiteral("Axis"), axis);
  QDoubleSpinBox* at =
      SpecFigureBox(axisGroup, QStringLiteral("section.at"), QStringLiteral("mm"), 3, -1000000, 1000000, 5);
  axisForm->addRow(SpecFigureCaption(axisGroup, QStringLiteral("At, mm"), at), at);
  layout->addWidget(axisGroup);

  auto* pointAndDirection = new QRadioButton(QStringLiteral("Point and direction"), &dialog);
  HandId(pointAndDirection, QStringLiteral("section.point-and-direction"));
  layout->addWidget(pointAndDirection);
  auto* pointGroup = new QWidget(&dialog);
  QFormLayout* pointForm = PartActionGroup(pointGroup);
  const QString pointCaption = QStringLiteral("Point on it, mm");
  const QString normalCaption = QStringLiteral("Direction it faces");
  QLineEdit* point = SpecFigureRow(pointGroup, QStringLiteral("section.point-on-it"), QStringLiteral("0,0,5"),
                                   QStringLiteral("mm"));
  pointForm->addRow(SpecFigureCaption(pointGroup, pointCaption, point), point);
  QLineEdit* normal = SpecFigureRow(pointGroup, QStringLiteral("section.direction-it-faces"),
                                    QStringLiteral("0,0,1"), QString());
  pointForm->addRow(normalCaption, normal);
  layout->addWidget(pointGroup);

  auto* nameForm = new QFormLayout;
  QLineEdit* name = PartActionEdit(&dialog, DialogStem(specPath, QStringLiteral(" cut")), QStringLiteral("section.name"));
  nameForm->addRow(QStringLiteral("Name"), name);
  layout->addLayout(nameForm);
  QLabel* refused = DialogRefused(&dialog, QString());
  HandId(refused, QStringLiteral("section.refused"));
  layout->addWidget(refused);
  QDialogButtonBox* buttons = PartActionButtons(&dialog, QStringLiteral("Cut"), QStringLiteral("section"));
  layout->addWidget(buttons);
  // This comes after the refusal label and the buttons because it is handed both. Only the rows
  // typed as free text are listed; At is a spin box already bounded by its range.
  JudgeSpecFigures(&dialog, refused, buttons, {{point, 0, pointCaption}, {normal, 0, normalCaption}});

  // One connection is enough: the buttons are exclusive, so choosing either one toggles
  // axisAligned.
  const auto follow = [axisAligned, axisGroup, pointGroup] {
    const bool aligned = axisAligned->isChecked();
    PartActionUsedWhen(axisGroup, aligned, QStringLiteral("used when An axis-aligned plane is chosen"));
    PartActionUsedWhen(pointGroup, !aligned, QStringLiteral("used when Point and direction is chosen"));
  };
  QObject::connect(axisAligned, &QRadioButton::toggled, &dialog, follow);
  // axisAligned was checked before the connection existed, so no signal has run this yet; without
  // the call both groups would start enabled.
  follow();

  if (dialog.exec() != QDialog::Accepted) return false;
  // Cleared only past the cancel check, which is what leaves the caller's list as it was on a
  // refusal.
  args.clear();
  if (axisAligned->isChecked()) {
    args << QStringLiteral("--plane") << QStringLiteral("%1=%2").arg(axis->currentText(), PartActionNumber(at->value()));
  } else {
    args << QStringLiteral("--at") << SpecFiguresForEngine(point) << QStringLiteral("--normal")
         << SpecFiguresForEngine(normal);
  }
  // A name of spaces alone counts as none, and the option is then left out altogether rather than
  // passed with an empty value.
  const QString named = name->text().trimmed();
  if (!named.isEmpty()) args << QStringLiteral("--name") << named;
  return true;
}

// The number of copies applies to both rules, so it stands outside the two groups and "--count"
// always comes first. A line adds only "--step"; an axis adds "--axis" and "--about", and then at
// most one option for the turn.
bool AskForPatternRule(QWidget* parent, const QString& specPath, QList<QString>& args) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Pattern"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(DialogNote(&dialog, QStringLiteral("Repeat the part along a line or around an axis.")));

  auto* copiesForm = new QFormLayout;
  auto* copies = new QSpinBox(&dialog);
  // The lower bound of 2 keeps a pattern from being a single copy.
  copies->setRange(2, 200);
  copies->setValue(4);
  HandId(copies, QStringLiteral("pattern.copies"));
  copiesForm->addRow(QStringLiteral("Copies"), copies);
  layout->addLayout(copiesForm);

  auto* alongALine = new QRadioButton(QStringLiteral("Along a line"), &dialog);
  HandId(alongALine, QStringLiteral("pattern.along-a-line"));
  alongALine->setChecked(true);
  layout->addWidget(alongALine);
  auto* lineGroup = new QWidget(&dialog);
  QFormLayout* lineForm = PartActionGroup(lineGroup);
  const QString stepCaption = QStringLiteral("Step, mm");
  QLineEdit* step = SpecFigureRow(lineGroup, QStringLiteral("pattern.step"), QStringLiteral("20,0,0"),
                                  QStringLiteral("mm"));
  lineForm->addRow(SpecFigureCaption(lineGroup, stepCaption, step), step);
  layout->addWidget(lineGroup);

  auto* aboutAnAxis = new QRadioButton(QStringLiteral("About an axis"), &dialog);
  HandId(aboutAnAxis, QStringLiteral("pattern.about-an-axis"));
  layout->addWidget(aboutAnAxis);
  auto* axisGroup = new QWidget(&dialog);
  QFormLayout* axisForm = PartActionGroup(axisGroup);
  const QString axisCaption = QStringLiteral("Axis");
  const QString throughCaption = QStringLiteral("Through, mm");
  QLineEdit* axis =
      SpecFigureRow(axisGroup, QStringLiteral("pattern.axis"), QStringLiteral("0,0,1"), QString());
  axisForm->addRow(axisCaption, axis);
  QLineEdit* through = SpecFigureRow(axisGroup, QStringLiteral("pattern.through"), QStringLiteral("0,0,0"),
                                     QStringLiteral("mm"));
  axisForm->addRow(SpecFigureCaption(axisGroup, throughCaption, through), through);
  auto* turn = new QComboBox(axisGroup);
  // The order of these entries is relied on by index in follow and when the arguments are made: 0
  // sends no degrees, 1 sends "--step-deg", 2 sends "--angle". With 45 in the box, entry 1 gives
  // "--step-deg" "45" and entry 2 "--angle" "45". A new entry belongs at the end, or those tests
  // must change with it.
  turn->addItems({QStringLiteral("a full circle"), QStringLiteral("degrees between copies"),
                  QStringLiteral("degrees they are spread over")});
  HandId(turn, QStringLiteral("pattern.turn"));
  axisForm->addRow(QStringLiteral("Turn"), turn);
  QDoubleSpinBox* degrees =
      SpecFigureBox(axisGroup, QStringLiteral("pattern.degrees"), QStringLiteral("deg"), 3, -3600, 3600, 45);
  axisForm->addRow(QStringLiteral("Degrees"), degrees);
  layout->addWidget(axisGroup);

  auto* nameForm = new QFormLayout;
  QLineEdit* name = PartActionEdit(&dialog, DialogStem(specPath, QStringLiteral(" row")), QStringLiteral("pattern.name"));
  nameForm->addRow(QStringLiteral("Name"), name);
  layout->addLayout(nameForm);
  QLabel* refused = DialogRefused(&dialog, QString());
  HandId(refused, QStringLiteral("pattern.refused"));
  layout->addWidget(refused);
  QDialogButtonBox* buttons = PartActionButtons(&dialog, QStringLiteral("Repeat"), QStringLiteral("pattern"));
  layout->addWidget(buttons);
  JudgeSpecFigures(&dialog, refused, buttons,
                   {{step, 0, stepCaption}, {axis, 0, axisCaption}, {through, 0, throughCaption}});

  const auto follow = [alongALine, lineGroup, axisGroup, turn, degrees] {
    const bool line = alongALine->isChecked();
    PartActionUsedWhen(lineGroup, line, QStringLiteral("used when Along a line is chosen"));
    PartActionUsedWhen(axisGroup, !line, QStringLiteral("used when About an axis is chosen"));
    const bool fullCircle = turn->currentIndex() == 0;
    // Qt keeps a control that was disabled on its own disabled when its parent is enabled again.
    // The box therefore needs its own decision on each change of rule or turn, made after the
    // group's.
    degrees->setEnabled(!line && !fullCircle);
    degrees->setToolTip(fullCircle ? QStringLiteral("a full circle takes no degrees") : QString());
  };
  QObject::connect(alongALine, &QRadioButton::toggled, &dialog, follow);
  // The turn alone decides whether degrees apply within the axis rule, so it needs its own
  // connection beside the radio button's.
  QObject::connect(turn, &QComboBox::currentIndexChanged, &dialog, follow);
  // Sets the starting state: the line is chosen, so the axis group is grey, and the turn is a full
  // circle, so Degrees would stay grey even if the axis were chosen.
  follow();

  if (dialog.exec() != QDialog::Accepted) return false;
  args.clear();
  args << QStringLiteral("--count") << QString::number(copies->value());
  if (alongALine->isChecked()) {
    args << QStringLiteral("--step") << SpecFiguresForEngine(step);
  } else {
    args << QStringLiteral("--axis") << SpecFiguresForEngine(axis) << QStringLiteral("--about")
         << SpecFiguresForEngine(through);
    // A full circle matches neither test, so the degrees still held by the greyed box are not
    // sent.
    if (turn->currentIndex() == 1) args << QStringLiteral("--step-deg") << PartActionNumber(degrees->value());
    if (turn->currentIndex() == 2) args << QStringLiteral("--angle") << PartActionNumber(degrees->value());
  }
  const QString named = name->text().trimmed();
  if (!named.isEmpty()) args << QStringLiteral("--name") << named;
  return true;
}
