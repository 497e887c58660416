// The Extrude dialog: its rows, the values an edit opens on, the rules that keep the
// controls to what the part can take, face picks for Up to Face and the pause before a
// preview.

#include "forms/ExtrudeDialog.h"

#include "common/FigureBox.h"
#include "common/HandId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kExtrudePreviewWaitMs = 300;

// These lines are shown as tool tips on an entry or button while it is off, so the user can read
// why it cannot be chosen.
const QString kExtrudeThroughAllTip = QStringLiteral("Through All applies to Cut.");
const QString kExtrudeUpToFaceTip = QStringLiteral("Up to Face needs a part to run to.");
const QString kExtrudeOneSideTip = QStringLiteral("Up to Face runs to one face, on one side.");
const QString kExtrudeNeedsFace = QStringLiteral("Requires a face");

// The starting 10 mm is also what FillFromNode falls back on when a node has no height, so a new
// extrusion and such an edit open alike.
QDoubleSpinBox* ExtrudeLengthBox(QWidget* parent, const QString& handId) {
  auto* box = FigureBox::WithUnit(QStringLiteral("mm"), 0.01, 10000, 2, parent);
  box->setValue(10);
  HandId(box, handId);
  return box;
}

// Enables or disables one entry of a combo box, with the tip an entry carries while off.
void ExtrudeEntryEnabled(QComboBox* box, int index, bool enabled, const QString& tipWhenOff) {
  // A plain QComboBox holds its entries in a QStandardItemModel, the only model here that can
  // switch off one entry. With another model, or an index out of range, the box is left as it was.
  auto* model = qobject_cast<QStandardItemModel*>(box->model());
  if (!model) return;
  QStandardItem* item = model->item(index);
  if (!item) return;
  item->setEnabled(enabled);
  item->setToolTip(enabled ? QString() : tipWhenOff);
}

}  // namespace

// The order matters: all controls are built first, then the opening values go in, then ApplyRules
// runs once, and only then are the signals connected. ApplyRules touches nearly every control, so
// it cannot run earlier, and connecting sooner would run the handlers while the values are still
// being filled in.
ExtrudeDialog::ExtrudeDialog(QWidget* parent, const ExtrudeOpening& opening)
    : QDialog(parent), hasSolid(opening.hasSolid), subshapes(opening.subshapes) {
  const bool editing = !opening.address.isEmpty();
  setWindowTitle(editing ? QStringLiteral("Edit Extrude") : QStringLiteral("Extrude"));
  HandId(this, QStringLiteral("extrude"));

  auto* column = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  column->addLayout(form);

  profileLabel = new QLabel(opening.profileLabel, this);
  profileLabel->setTextFormat(Qt::PlainText);
  HandId(profileLabel, QStringLiteral("extrude.profile"));
  form->addRow(QStringLiteral("Profile"), profileLabel);

  // supportLabel stays null for an edit and when no support is given, so code that reads it must
  // check first.
  if (!editing && !opening.support.isEmpty()) {
    supportLabel = new QLabel(opening.support, this);
    supportLabel->setTextFormat(Qt::PlainText);
    HandId(supportLabel, QStringLiteral("extrude.support"));
    form->addRow(QStringLiteral("Attached to"), supportLabel);
  }

  direction = new QComboBox(this);
  direction->addItems({QStringLiteral("One Side"), QStringLiteral("Symmetric"), QStringLiteral("Two Sides")});
  HandId(direction, QStringLiteral("extrude.direction"));
  form->addRow(QStringLiteral("Direction"), direction);

  flip = new QCheckBox(QStringLiteral("Flip"), this);
  flip->setToolTip(QStringLiteral("Extrudes to the other side of the sketch plane."));
  HandId(flip, QStringLiteral("extrude.flip"));
  form->addRow(QString(), flip);

  extent = new QComboBox(this);
  extent->addItems({QStringLiteral("Distance"), QStringLiteral("Through All"), QStringLiteral("Up to Face")});
  HandId(extent, QStringLiteral("extrude.extent"));
  form->addRow(QStringLiteral("Extent"), extent);

  faceRow = new QWidget(this);
  auto* faceLine = new QHBoxLayout(faceRow);
  faceLine->setContentsMargins(0, 0, 0, 0);
  faceLabel = new QLabel(QStringLiteral("None"), faceRow);
  faceLabel->setTextFormat(Qt::PlainText);
  HandId(faceLabel, QStringLiteral("extrude.face"));
  faceLine->addWidget(faceLabel, 1);
  faceClear = new QToolButton(faceRow);
  faceClear->setText(QStringLiteral("Clear"));
  HandId(faceClear, QStringLiteral("extrude.face-clear"));
  faceLine->addWidget(faceClear);
  // The caption is kept in a field of its own because ApplyRules hides it together with faceRow.
  faceCaption = new QLabel(QStringLiteral("Face"), this);
  form->addRow(faceCaption, faceRow);

  distance = ExtrudeLengthBox(this, QStringLiteral("extrude.distance"));
  form->addRow(QStringLiteral("Distance"), distance);
  distance2Caption = new QLabel(QStringLiteral("Distance 2"), this);
  distance2 = ExtrudeLengthBox(this, QStringLiteral("extrude.distance-2"));
  form->addRow(distance2Caption, distance2);

  // A figure box, so that a taper typed in radians is read as every other box reads it.
  taper = FigureBox::WithUnit(QStringLiteral("deg"), -89, 89, 1, this);
  taper->setValue(0);
  HandId(taper, QStringLiteral("extrude.taper"));
  form->addRow(QStringLiteral("Taper Angle"), taper);

  // New Body and Join carry the same word, "add", so only the index tells them apart.
  // ExtrudeCandidate does not need the difference: it looks at whether the part already has a
  // solid.
  operation = new QComboBox(this);
  operation->addItem(QStringLiteral("New Body"), QStringLiteral("add"));
  operation->addItem(QStringLiteral("Join"), QStringLiteral("add"));
  operation->addItem(QStringLiteral("Cut"), QStringLiteral("cut"));
  HandId(operation, QStringLiteral("extrude.operation"));
  form->addRow(QStringLiteral("Operation"), operation);

  said = new QLabel(this);
  said->setWordWrap(true);
  said->setTextFormat(Qt::PlainText);
  said->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#8a8f98")));
  HandId(said, QStringLiteral("extrude.said"));
  column->addWidget(said);
  column->addStretch(1);

  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  HandIdButtons(buttons, QStringLiteral("extrude"));
  ok = buttons->button(QDialogButtonBox::Ok);
  column->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  previewTimer = new QTimer(this);
  previewTimer->setSingleShot(true);
  previewTimer->setInterval(kExtrudePreviewWaitMs);

  if (editing) {
    FillFromNode(opening);
  } else {
    // Without a solid the choice is New Body even when cutWanted is set, as there is nothing to
    // cut. With one, cutWanted picks Cut (2), otherwise Join (1).
    operation->setCurrentIndex(!hasSolid ? 0 : opening.cutWanted ? 2 : 1);
    operation->setEnabled(hasSolid);
    operation->setToolTip(hasSolid ? QStringLiteral("Joins the extrusion to the part, or cuts it away.")
                                   : QStringLiteral("The first body of a part is a new body."));
  }
  ApplyRules();

  // No rule reads the lengths, the taper or Flip, so a change there only restarts the preview
  // wait. Direction, Extent and Operation can change what the other controls allow, so the rules
  // settle first and the preview then reads settled values.
  const auto restart = [this] { Changed(); };
  const auto ruled = [this] {
    ApplyRules();
    Changed();
  };
  connect(distance, &QDoubleSpinBox::valueChanged, this, restart);
  connect(distance2, &QDoubleSpinBox::valueChanged, this, restart);
  connect(taper, &QDoubleSpinBox::valueChanged, this, restart);
  connect(flip, &QCheckBox::toggled, this, restart);
  connect(direction, &QComboBox::currentIndexChanged, this, ruled);
  connect(extent, &QComboBox::currentIndexChanged, this, ruled);
  connect(operation, &QComboBox::currentIndexChanged, this, ruled);
  connect(faceClear, &QToolButton::clicked, this, &ExtrudeDialog::ClearFace);

  // The opening values get a preview too, without any change by the user. The timeout comes
  // through the event loop, so an owner that connects to it right after construction still hears
  // it.
  previewTimer->start();
}

// Reads a single pad node, so it never opens on Two Sides, which is written as a fuse of two pads.
// Through All leaves only its length in the node: a pad written with 1000 mm that way opens as
// Distance 1000.
void ExtrudeDialog::FillFromNode(const ExtrudeOpening& opening) {
  const QJsonObject& node = opening.node;
  distance->setValue(node.value(QLatin1String("heightMm")).toDouble(10));
  // For an edit onFace is false, so ExtrudeNode does not turn the direction round, and "reverse"
  // matches a ticked Flip both ways.
  flip->setChecked(node.value(QLatin1String("direction")).toString() == QLatin1String("reverse"));
  taper->setValue(node.value(QLatin1String("taperDeg")).toDouble(0));
  const bool symmetric =
      node.value(QLatin1String("atMm")).isArray() || node.value(QLatin1String("symmetric")).toBool(false);
  direction->setCurrentIndex(int(symmetric ? ExtrudeSide::Symmetric : ExtrudeSide::OneSide));
  const QJsonValue upTo = node.value(QLatin1String("upToFace"));
  if (upTo.isString() && !upTo.toString().isEmpty()) {
    // Set directly, since TakeFacePick wants a face number and Extent already at Up to Face.
    // ApplyRules later finds the token and leaves OK on.
    faceToken = upTo.toString();
    faceLabel->setText(SubshapeNamed(subshapes, faceToken));
    extent->setCurrentIndex(int(ExtrudeExtent::UpToFace));
  }
  // In a cut, "a" is the body and "b" is what is taken away, so only the "b" child counts as Cut:
  // "solid.b" under a cut opens as Cut, "solid.a" as New Body. Both children of a fuse open as
  // Join.
  const bool cut =
      opening.parentKind == QLatin1String("cut") && opening.address.endsWith(QLatin1String(".b"));
  const bool join = opening.parentKind == QLatin1String("fuse");
  operation->setCurrentIndex(cut ? 2 : join ? 1 : 0);
  // An edit replaces only the node at its address. The parent that says cut or fuse is left alone,
  // so a new choice here would not reach the spec.
  operation->setEnabled(false);
  operation->setToolTip(QStringLiteral("The operation is kept from when the extrusion was made."));
}

// The cast holds only while the entries of the box stand in the order of the enum; the same goes
// for Direction and ExtrudeSide.
ExtrudeExtent ExtrudeDialog::Extent() const {
  return ExtrudeExtent(extent->currentIndex());
}

QString ExtrudeDialog::OperationWord() const {
  return operation->currentData().toString();
}

void ExtrudeDialog::ApplyRules() {
  const bool cut = OperationWord() == QLatin1String("cut");
  ExtrudeEntryEnabled(extent, int(ExtrudeExtent::ThroughAll), cut, kExtrudeThroughAllTip);
  ExtrudeEntryEnabled(extent, int(ExtrudeExtent::UpToFace), hasSolid, kExtrudeUpToFaceTip);
  // Through All chosen for a Cut falls back to Distance when the operation becomes Join. The
  // blocker keeps this change from calling ApplyRules again from inside itself.
  if (!cut && Extent() == ExtrudeExtent::ThroughAll) {
    const QSignalBlocker quiet(extent);
    extent->setCurrentIndex(int(ExtrudeExtent::Distance));
  }
  // Read after the fallback above, so that the rest of the rules see the extent that stands.
  const ExtrudeExtent now = Extent();
  const bool upToFace = now == ExtrudeExtent::UpToFace;
  distance->setEnabled(now == ExtrudeExtent::Distance);
  faceCaption->setVisible(upToFace);
  faceRow->setVisible(upToFace);
  // With two sides, both pads would carry the same face, so Direction is forced to One Side. This
  // comes before twoSides is worked out, which hides Distance 2 as well. The earlier direction is
  // not restored on leaving Up to Face.
  if (upToFace) {
    const QSignalBlocker quiet(direction);
    direction->setCurrentIndex(int(ExtrudeSide::OneSide));
  }
  direction->setEnabled(!upToFace);
  direction->setToolTip(upToFace ? kExtrudeOneSideTip : QString());
  const bool okOn = !upToFace || HasFace();
  ok->setEnabled(okOn);
  ok->setToolTip(okOn ? QString() : kExtrudeNeedsFace);
  const bool twoSides = ExtrudeSide(direction->currentIndex()) == ExtrudeSide::TwoSides;
  distance2Caption->setVisible(twoSides);
  distance2->setVisible(twoSides);
  said->setText(now == ExtrudeExtent::ThroughAll ? QStringLiteral("Through All: cuts through the whole part.")
                                                 : QString());
}

// A refused pick changes nothing. A taken one runs the rules again because HasFace has changed,
// which is what turns OK on.
bool ExtrudeDialog::TakeFacePick(int face) {
  if (Extent() != ExtrudeExtent::UpToFace || face <= 0) return false;
  const QString token = TokenOfFace(subshapes, face);
  if (token.isEmpty()) return false;
  faceToken = token;
  faceLabel->setText(QStringLiteral("Face %1").arg(face));
  ApplyRules();
  Changed();
  return true;
}

// While Extent is Up to Face, OK goes off until another face is taken. The preview timer is not
// restarted here.
void ExtrudeDialog::ClearFace() {
  faceToken.clear();
  faceLabel->setText(QStringLiteral("None"));
  ApplyRules();
}

// If the timer is running, Qt restarts it with the new interval; a stopped timer stays stopped.
void ExtrudeDialog::SetPreviewWaitMs(int ms) {
  previewTimer->setInterval(ms);
}

// Starting a running timer begins its wait again, so a burst of changes gives one timeout: with
// 300 ms, changes at 0, 100 and 250 ms lead to a single one at 550 ms.
void ExtrudeDialog::Changed() {
  previewTimer->start();
}

// Values of hidden or disabled controls are copied too, such as Distance 2 under One Side or a
// face left from Up to Face. That does no harm because ExtrudeNode and PadNode pick by side and
// extent what they write.
ExtrudeSettings ExtrudeDialog::Settings(const ExtrudeSettings& base) const {
  ExtrudeSettings settings = base;
  settings.side = ExtrudeSide(direction->currentIndex());
  settings.extent = Extent();
  settings.distanceMm = distance->value();
  settings.distance2Mm = distance2->value();
  settings.flip = flip->isChecked();
  settings.taperDeg = taper->value();
  settings.operation = OperationWord();
  settings.faceToken = faceToken;
  return settings;
}
