/*
 * Edits an existing rig by gathering the changes in one RigEditWanted and turning that into the
 * arguments of "rig edit". ReadRigJoints fills it from the spec, the dialog's controls write into
 * it, and after each change Refresh derives the shown command, the trouble line and the button's
 * state from it. One set of drive and limit controls serves all the joints: StoreJoint saves them
 * under the joint named by current_, and LoadJoint fills them for the next. The free functions use
 * no widgets, so the arguments and the refusal can be worked out without a dialog.
 */
#include "forms/RigEditForm.h"

#include "common/Explain.h"
#include "common/FigureBox.h"
#include "common/FileNames.h"
#include "common/HandId.h"
#include "common/Style.h"
#include "engine/Engine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The lists are emptied first, so a refusal never leaves joints of an earlier spec in them. On
// refusal name and baseFixed keep the values they came with; only the reason is set.
bool ReadRigJoints(const QJsonObject& spec, QStringList& jointNames, QStringList& jointKinds, bool& baseFixed,
                   QString& name, QString& reason) {
  jointNames.clear();
  jointKinds.clear();
  const QJsonValue rig = spec.value(QLatin1String("rig"));
  if (!rig.isObject()) {
    reason = QStringLiteral(
        "carries no \"rig\" object. A spec is {\"rig\": {...}, \"seconds\": <s>, \"seed\": <n>, ...}");
    return false;
  }
  const QJsonObject object = rig.toObject();
  name = object.value(QLatin1String("name")).toString();
  // A spec that does not mention "fixedBase" has a fixed base, while one that gives it a value
  // other than a boolean counts as free.
  baseFixed = object.contains(QLatin1String("fixedBase")) ? object.value(QLatin1String("fixedBase")).toBool(false) : true;
  // Both lists grow by one for each joint, with an empty string for a missing name or kind, so the
  // same index always means the same joint in both.
  for (const QJsonValue& joint : object.value(QLatin1String("joints")).toArray()) {
    const QJsonObject entry = joint.toObject();
    jointNames << entry.value(QLatin1String("name")).toString();
    jointKinds << entry.value(QLatin1String("kind")).toString();
  }
  return true;
}

// Only "slide" is linear. Any other word, and the empty kind used when there is no joint, is
// treated as turning: N m here and degrees for travel.
QString RigHoldUnit(const QString& kind) { return kind == QLatin1String("slide") ? QStringLiteral("N") : QStringLiteral("N m"); }

QString RigTravelUnit(const QString& kind) {
  return kind == QLatin1String("slide") ? QStringLiteral("mm") : QStringLiteral("deg");
}

namespace {

QString Places10(double value) { return QString::number(value, 'g', 10); }

}  // namespace

// Only what differs from the rig as read is passed on. Driving joint "elbow" with hold 5 and
// target 30 adds "--drive" "elbow=5,30"; limiting it from -45 to 90 adds "--limit" "elbow=-45,90".
// An empty list means the rig's path was refused, and RigEditTrouble gives the reason.
QStringList RigEditArgs(const RigEditWanted& wanted) {
  QString rig, why;
  // A rig file beginning with "-" would read as an option.
  if (!Engine::Operand(wanted.rig, rig, why)) return {};
  QStringList args{"rig", "edit", rig};
  // Compared with the value read from the spec, so switching the base to Free and back again adds
  // no option.
  if (wanted.baseFixed != wanted.baseFixedAsRead)
    args << (wanted.baseFixed ? QStringLiteral("--fixed-base") : QStringLiteral("--free-base"));
  if (wanted.lift != 0) args << QStringLiteral("--lift") << Places10(wanted.lift);
  // Walking the joint names rather than the stored edits puts the options in the rig's own order,
  // whatever order the joints were edited in.
  for (const QString& joint : wanted.jointNames) {
    const auto found = wanted.jointEdits.constFind(joint);
    if (found == wanted.jointEdits.cend()) continue;
    // Passing the three texts in one arg call fills the places in a single pass, so a joint name
    // that itself contains "%2" stays as it is.
    if (found->drive) args << QStringLiteral("--drive") << QString("%1=%2,%3").arg(joint, Places10(found->hold), Places10(found->target));
    if (found->limit) args << QStringLiteral("--limit") << QString("%1=%2,%3").arg(joint, Places10(found->low), Places10(found->high));
  }
  if (!wanted.name.isEmpty()) args << QStringLiteral("--name") << wanted.name;
  args << QStringLiteral("--json");
  return args;
}

// The path gets the same test as in RigEditArgs, so an empty argument list always comes with a
// reason. An empty name is no trouble, because the name option is then simply left out.
QString RigEditTrouble(const RigEditWanted& wanted) {
  QString rig, why;
  if (!Engine::Operand(wanted.rig, rig, why)) return why;
  // The new name names the file the engine writes.
  if (!wanted.name.isEmpty() && !FileNameIsSafe(wanted.name, why)) return why;
  return QString();
}

// ---------------------------------------------------------------------------
// The dialog

namespace {

// The rig's figures are in its own units (mm, degrees, N, N m) whatever the units
// preferred; a figure typed with a unit of the row's kind is converted to them.
FigureBox* NumberBox(double low, double high, const QString& id, const QString& unit) {
  // Made without a parent; the layout it is later added to gives it one, and with it an owner.
  auto* box = new FigureBox(unit);
  box->SetShowsEngineUnit(true);
  box->setRange(low, high);
  box->SetPlaces(3);
  HandId(box, id);
  return box;
}

}  // namespace

// The spec is read before any control is made, and the controls get their first values before they
// are connected, so setting up the dialog does not count as an edit.
RigEditForm::RigEditForm(QWidget* parent, const QString& rig, const QJsonObject& spec) : QDialog(parent) {
  wanted.rig = rig;
  QString reason;
  const bool read = ReadRigJoints(spec, wanted.jointNames, wanted.jointKinds, wanted.baseFixedAsRead, wanted.name, reason);
  wanted.baseFixed = wanted.baseFixedAsRead;
  // A rig named "arm" is offered as "arm-edit", so the suggestion differs from the name it was
  // read under. A rig without a name gets no suggestion.
  if (!wanted.name.isEmpty()) wanted.name += QStringLiteral("-edit");
  // Nothing clears this later, so a spec that could not be read keeps the button disabled for as
  // long as the dialog is open.
  if (!read) refused_ = QString("%1 %2").arg(rig, reason);

  setWindowTitle(QStringLiteral("Edit Rig"));
  resize(620, 520);
  HandId(this, "rig-edit");

  auto* column = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto* rigLabel = new QLabel(rig);
  rigLabel->setTextFormat(Qt::PlainText);
  rigLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  name_ = new QLineEdit(wanted.name);
  HandId(name_, "rig-edit.name");
  base_ = new QComboBox;
  base_->addItems({"Welded to the world", "Free"});
  base_->setCurrentIndex(wanted.baseFixedAsRead ? 0 : 1);
  HandId(base_, "rig-edit.base");
  lift_ = NumberBox(-100000, 100000, "rig-edit.lift", QStringLiteral("mm"));
  lift_->setSuffix(QStringLiteral(" mm"));
  lift_->setValue(0);
  joint_ = new QComboBox;
  // The row shows name and kind, but its data is the bare name, which is the key LoadJoint and
  // StoreJoint use.
  for (int i = 0; i < wanted.jointNames.size(); ++i)
    joint_->addItem(QString("%1  %2").arg(wanted.jointNames[i], wanted.jointKinds.value(i)), wanted.jointNames[i]);
  HandId(joint_, "rig-edit.joint");
  drive_ = new QCheckBox(QStringLiteral("Drive it"));
  HandId(drive_, "rig-edit.drive");
  // The empty kind only gives the box a unit to start with; LoadJoint sets the right one for the
  // selected joint.
  hold_ = NumberBox(0, 10000000, "rig-edit.hold", RigHoldUnit(QString()));
  target_ = NumberBox(-1000000, 1000000, "rig-edit.target", RigTravelUnit(QString()));
  limit_ = new QCheckBox(QStringLiteral("Limit its travel"));
  HandId(limit_, "rig-edit.limit");
  low_ = NumberBox(-1000000, 1000000, "rig-edit.low", RigTravelUnit(QString()));
  high_ = NumberBox(-1000000, 1000000, "rig-edit.high", RigTravelUnit(QString()));
  auto* range = new QWidget;
  auto* rangeLayout = new QHBoxLayout(range);
  rangeLayout->setContentsMargins(0, 0, 0, 0);
  rangeLayout->addWidget(low_);
  rangeLayout->addWidget(high_);
  runAfter_ = new QCheckBox(QStringLiteral("Run the new rig"));
  runAfter_->setChecked(true);
  HandId(runAfter_, "rig-edit.run-after");
  form->addRow(QStringLiteral("Rig"), rigLabel);
  form->addRow(QStringLiteral("New rig name"), name_);
  form->addRow(QStringLiteral("Base"), base_);
  form->addRow(QStringLiteral("Lift the base"), lift_);
  form->addRow(QStringLiteral("Joint"), joint_);
  form->addRow(QString(), drive_);
  form->addRow(QStringLiteral("Hold"), hold_);
  form->addRow(QStringLiteral("Target"), target_);
  form->addRow(QString(), limit_);
  form->addRow(QStringLiteral("From, to"), range);
  form->addRow(QString(), runAfter_);
  column->addLayout(form);

  command_ = new QLabel;
  command_->setWordWrap(true);
  command_->setTextFormat(Qt::PlainText);
  command_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  command_->setStyleSheet(
      QString("background: %1; color: %2; padding: 4px 6px; font-family: monospace;").arg("#0f0f0f", "#c0c0c0"));
  HandId(command_, "rig-edit.command");
  column->addWidget(command_);
  trouble_ = new QLabel;
  trouble_->setWordWrap(true);
  trouble_->setTextFormat(Qt::PlainText);
  trouble_->setStyleSheet(Style::Barred(QColor("#8a8f98")));
  HandId(trouble_, "rig-edit.trouble");
  column->addWidget(trouble_);
  column->addStretch(1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
  edit_ = buttons->addButton(QStringLiteral("Edit Rig"), QDialogButtonBox::AcceptRole);
  edit_->setProperty("primary", true);
  HandIdButtons(buttons, "rig-edit");
  HandId(edit_, "rig-edit.edit-it");
  column->addWidget(buttons);

  // Limited to a spec that was read, since an unreadable one also has no joints but already shows
  // its own reason.
  if (read && wanted.jointNames.isEmpty()) {
    const QString none =
        QStringLiteral("this rig has no joint, so there is nothing to drive or limit; the base can still be freed or lifted");
    for (QWidget* control : QList<QWidget*>{joint_, drive_, limit_}) {
      control->setEnabled(false);
      control->setToolTip(none);
    }
  }

  connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
    wanted.name = text.trimmed();
    Refresh();
  });
  connect(base_, &QComboBox::currentIndexChanged, this, [this](int index) {
    wanted.baseFixed = index == 0;
    Refresh();
  });
  connect(lift_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
    wanted.lift = value;
    Refresh();
  });
  // The order is essential. While this runs the combo box is already on the new joint but current_
  // still names the old one, so the controls are first saved under the old name and only then
  // refilled.
  connect(joint_, &QComboBox::currentIndexChanged, this, [this] {
    StoreJoint();
    LoadJoint();
  });
  connect(drive_, &QCheckBox::toggled, this, &RigEditForm::StoreJoint);
  connect(limit_, &QCheckBox::toggled, this, &RigEditForm::StoreJoint);
  for (QDoubleSpinBox* box : {hold_, target_, low_, high_})
    connect(box, &QDoubleSpinBox::valueChanged, this, &RigEditForm::StoreJoint);
  // A figure a box refused is said where the form's trouble stands, the row named; the
  // box went back to what it held.
  const struct {
    FigureBox* box;
    const char* caption;
  } figures[] = {{lift_, "Lift the base"}, {hold_, "Hold"}, {target_, "Target"}, {low_, "From"}, {high_, "To"}};
  for (const auto& figure : figures) {
    const QString caption = QString::fromLatin1(figure.caption);
    // Kept apart from the other trouble because it does not stop the edit; the box holds a valid
    // figure again.
    connect(figure.box, &FigureBox::Refused, this, [this, caption](const QString& why) {
      figureRefused_ = QStringLiteral("%1  %2").arg(caption, why);
      Refresh();
    });
    if (auto* edit = figure.box->findChild<QLineEdit*>())
      connect(edit, &QLineEdit::textEdited, this, [this] {
        if (figureRefused_.isEmpty()) return;
        figureRefused_.clear();
        Refresh();
      });
  }
  connect(edit_, &QPushButton::clicked, this, [this] {
    // Saves the controls once more, so the test and the caller see the selected joint as it stands
    // on the screen.
    StoreJoint();
    if (refused_.isEmpty() && RigEditTrouble(wanted).isEmpty()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // Fills the controls for the first joint and, through Refresh, shows the first command or the
  // refusal.
  LoadJoint();
}

RigEditForm::~RigEditForm() = default;

bool RigEditForm::RunAfter() const { return runAfter_->isChecked(); }

// Shows the joint now selected in the shared controls. Each setter below may emit a signal that
// leads to StoreJoint; loading_ keeps that from saving a mix of the old joint's figures and the
// new one's under the new name.
void RigEditForm::LoadJoint() {
  loading_ = true;
  current_ = joint_->currentData().toString();
  // Without joints the combo box has no data, current_ becomes empty and the kind falls back to
  // the turning units.
  const qsizetype at = wanted.jointNames.indexOf(current_);
  const QString kind = at >= 0 ? wanted.jointKinds.value(at) : QString();
  // A joint not stored before gets the defaults of RigJointEdit.
  const RigJointEdit edit = wanted.jointEdits.value(current_, RigJointEdit());
  drive_->setChecked(edit.drive);
  // The unit first: the values are in the joint's units.
  hold_->SetUnit(RigHoldUnit(kind));
  for (FigureBox* box : {target_, low_, high_}) box->SetUnit(RigTravelUnit(kind));
  hold_->setValue(edit.hold);
  target_->setValue(edit.target);
  limit_->setChecked(edit.limit);
  low_->setValue(edit.low);
  high_->setValue(edit.high);
  hold_->setSuffix(QLatin1Char(' ') + RigHoldUnit(kind));
  const QString travel = QLatin1Char(' ') + RigTravelUnit(kind);
  target_->setSuffix(travel);
  low_->setSuffix(travel);
  high_->setSuffix(travel);
  loading_ = false;
  // Called after loading_ is lowered, when the controls all belong to one joint.
  Refresh();
}

// The figures are saved even when their boxes are unticked, so coming back to the joint shows them
// again; RigEditArgs leaves them out until the box is ticked. While loading, or with no joint,
// nothing is saved but the display is still brought up to date.
void RigEditForm::StoreJoint() {
  if (!loading_ && !current_.isEmpty()) {
    RigJointEdit edit;
    edit.drive = drive_->isChecked();
    edit.hold = hold_->value();
    edit.target = target_->value();
    edit.limit = limit_->isChecked();
    edit.low = low_->value();
    edit.high = high_->value();
    wanted.jointEdits.insert(current_, edit);
  }
  Refresh();
}

// Reads the controls and wanted but changes no value in either, so any handler can call it at the
// end without starting another round of edits.
void RigEditForm::Refresh() {
  // The enabled test matters for a rig without joints, where the tick boxes are greyed and their
  // figures must be greyed with them.
  const bool driven = drive_->isChecked() && drive_->isEnabled();
  const bool limited = limit_->isChecked() && limit_->isEnabled();
  const QString used = QStringLiteral("used when its box above is ticked");
  hold_->setEnabled(driven);
  target_->setEnabled(driven);
  hold_->setToolTip(driven ? QString() : used);
  target_->setToolTip(hold_->toolTip());
  low_->setEnabled(limited);
  high_->setEnabled(limited);
  low_->setToolTip(limited ? QString() : used);
  high_->setToolTip(low_->toolTip());

  // A spec that could not be read comes before anything wrong with the path or the name, since no
  // edit in the dialog can cure it.
  const QString trouble = refused_.isEmpty() ? RigEditTrouble(wanted) : refused_;
  const QStringList args = RigEditArgs(wanted);
  command_->setText(args.isEmpty() ? QString() : QStringLiteral("kesk ") + args.join(QLatin1Char(' ')));
  // A refused figure greys nothing: its box went back to the figure it held.
  const QString said = trouble.isEmpty() ? figureRefused_ : trouble;
  trouble_->setText(said);
  trouble_->setVisible(!said.isEmpty());
  edit_->setEnabled(trouble.isEmpty());
  edit_->setToolTip(PlainTip(trouble));
}
