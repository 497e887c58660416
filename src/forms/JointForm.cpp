/*
 * Gathers the figures of one joint between two parts and writes them as an assembly spec in the
 * given folder. Edits end in Refresh, which takes a snapshot through Wanted, enables the rows that
 * the kind uses and shows either the trouble or the spec text. Write checks again before it saves
 * and accepts. For kinds placed by faces, Refresh also calls ListFaces, whose engine run answers
 * later in TakeFaces, and that refreshes once more. The per-side listedFor and asked values stop
 * this circle from running on and let late answers be dropped.
 */
#include "forms/JointForm.h"

#include "common/KeptFile.h"
#include "common/FigureBox.h"
#include "common/WheelHold.h"
#include "common/EngineWords.h"
#include "common/FileNames.h"
#include "common/Explain.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/Sidecar.h"
#include "engine/Engine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Two minutes, counted in milliseconds.
constexpr int kFacesTimeoutMs = 120000;
// %1 is the ink of the text and %2 the colour of the bar on its left. Both must be filled by arg()
// before the sheet is set.
const QString kTroubleStyle = QStringLiteral(
    "background: transparent; color: %1; border: 0; border-left: 3px solid %2; padding-left: 6px;");

QDoubleSpinBox* Millimetres(QWidget* parent, double low = -100000, double high = 100000) {
  return FigureBox::WithUnit(QStringLiteral("mm"), low, high, 3, parent);
}

// Fills the caller's three pointers with new boxes that belong to the returned row, so they live
// as long as the row does. Taking the array by reference makes the compiler reject one that isn't
// three long.
QWidget* TripleRow(QWidget* parent, QDoubleSpinBox* (&boxes)[3]) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QDoubleSpinBox*& box : boxes) {
    box = Millimetres(row);
    layout->addWidget(box);
  }
  return row;
}

// An empty hand id is allowed and leaves the label untagged, as the "Leaves free" row does.
QLabel* Note(QWidget* parent, const QString& colour, const QString& handId) {
  auto* note = new QLabel(parent);
  note->setWordWrap(true);
  note->setTextFormat(Qt::PlainText);
  note->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
  if (!handId.isEmpty()) HandId(note, handId);
  return note;
}

// A triple counts as given once one box differs from zero, so 0, 0, 0 reads as not given and 0, 0,
// 5 as given. Wanted passes this on as a flag beside the values.
bool Given(QDoubleSpinBox* const (&boxes)[3]) {
  for (QDoubleSpinBox* box : boxes)
    if (box->value() != 0 || std::isnan(box->value())) return true;
  return false;
}

std::array<double, 3> Values(QDoubleSpinBox* const (&boxes)[3]) {
  return {boxes[0]->value(), boxes[1]->value(), boxes[2]->value()};
}

QString Raised(const QString& kind) {
  return kind.isEmpty() ? kind : kind.left(1).toUpper() + kind.mid(1);
}

}  // namespace

// Makes a placement name from a file path: the folder and last suffix go, and each run of other
// characters becomes a single hyphen. "parts/arm bracket.v2.step" gives "arm-bracket-v2". Such
// characters at the start are dropped, since there is nothing yet to separate.
QString NameOf(const QString& path) {
  const QString base = QFileInfo(path).completeBaseName();
  QString name;
  for (const QChar c : base) {
    if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-'))
      name += c;
    else if (!name.isEmpty() && !name.endsWith(QLatin1Char('-')))
      name += QLatin1Char('-');
  }
  while (name.endsWith(QLatin1Char('-'))) name.chop(1);
  // Reached for an empty path or a base without one usable character, so the result is never
  // empty. FollowName relies on getting the same name for the same path each time.
  if (name.isEmpty()) return QStringLiteral("part");
  return name.left(32);
}

// Expects a vector of unit length, because one component within 1e-9 of 1 or -1 settles the
// answer: [0, 0, -1] gives "-z". A slanted normal such as [0.6, 0.8, 0] matches no letter and is
// written out as its three numbers.
QString Facing(const QJsonValue& axis) {
  const QJsonArray v = axis.toArray();
  if (!axis.isArray() || v.size() != 3) return QStringLiteral("no normal");
  const char letters[] = {'x', 'y', 'z'};
  for (int i = 0; i < 3; ++i) {
    const double d = v.at(i).toDouble();
    if (std::fabs(std::fabs(d) - 1) < 1e-9)
      return QString(d > 0 ? QLatin1Char('+') : QLatin1Char('-')) + QLatin1Char(letters[i]);
  }
  return QStringLiteral("%1, %2, %3")
      .arg(Figures::Number(v.at(0).toDouble(), 4), Figures::Number(v.at(1).toDouble(), 4),
           Figures::Number(v.at(2).toDouble(), 4));
}

// The order matters here. Rows are built and given their starting values first, signals are
// connected after that, and one Refresh closes the work. Connecting earlier would let a starting
// value call Refresh while widgets it touches, such as the preview or the buttons, are still null.
JointForm::JointForm(QWidget* parent, const QString& folderGiven, const QList<QString>& parts,
                     const QString& first, const QString& second)
    : QDialog(parent), folder(folderGiven) {
  setWindowTitle(QStringLiteral("New Joint"));
  int high = 700;
  QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
  // Leaves 60 pixels of the free height but stays between 420 and 760: a free height of 1040 gives
  // 760, and 728 gives 668. Without a screen the 700 above stands.
  if (screen) high = std::clamp(screen->availableGeometry().height() - 60, 420, 760);
  resize(720, high);
  HandId(this, QStringLiteral("new-joint"));
  setStyleSheet(QStringLiteral("QAbstractSpinBox:disabled, QComboBox:disabled { color: %1; }")
                    .arg(QStringLiteral("#6a6a6a")));

  auto* rows = new QWidget;
  auto* form = new QFormLayout(rows);
  form->setContentsMargins(0, 0, 8, 0);

  name = new QLineEdit(QStringLiteral("assembly"), rows);
  name->setObjectName(QStringLiteral("#name"));
  HandId(name, QStringLiteral("new-joint.name"));
  form->addRow(QStringLiteral("Assembly name"), name);

  // The box is editable, so a path outside the offered list can be typed. With no parts the index
  // is -1 and the text starts empty.
  const auto partBox = [&](const QString& id) {
    auto* box = new QComboBox(rows);
    box->setEditable(true);
    box->addItems(parts);
    box->setCurrentIndex(parts.isEmpty() ? -1 : 0);
    HandId(box, id);
    return box;
  };
  firstPart = partBox(QStringLiteral("new-joint.first-part"));
  secondPart = partBox(QStringLiteral("new-joint.second-part"));
  if (!first.isEmpty()) firstPart->setCurrentText(first);
  // Without a given second part the two boxes should not start on the same file. If the first
  // shows parts[0], the second moves to parts[1]; if the first was set to another part, the second
  // can stay on parts[0].
  if (!second.isEmpty())
    secondPart->setCurrentText(second);
  else if (parts.size() >= 2 && firstPart->currentText() == parts.at(0))
    secondPart->setCurrentIndex(1);
  firstName = new QLineEdit(NameOf(firstPart->currentText()), rows);
  HandId(firstName, QStringLiteral("new-joint.first-name"));
  secondName = new QLineEdit(NameOf(secondPart->currentText()), rows);
  HandId(secondName, QStringLiteral("new-joint.second-name"));
  form->addRow(QStringLiteral("First part"), firstPart);
  form->addRow(QStringLiteral("Placed as"), firstName);
  form->addRow(QStringLiteral("Second part"), secondPart);
  form->addRow(QStringLiteral("Placed as"), secondName);

  heldStill = new QComboBox(rows);
  heldStill->addItems({QStringLiteral("First part"), QStringLiteral("Second part")});
  HandId(heldStill, QStringLiteral("new-joint.held-still"));
  form->addRow(QStringLiteral("Held still"), heldStill);

  kind = new QComboBox(rows);
  kind->addItems(JointKinds());
  kind->setCurrentText(QStringLiteral("revolute"));
  HandId(kind, QStringLiteral("new-joint.kind"));
  form->addRow(QStringLiteral("Kind"), kind);

  leavesFree = Note(rows, QStringLiteral("#c8c8c8"), QString());
  form->addRow(QStringLiteral("Leaves free"), leavesFree);

  // TripleRow must run first, as it creates the boxes that the loop then tags, for instance
  // "new-joint.at.x".
  const auto triple = [&](const QString& label, QDoubleSpinBox* (&boxes)[3], const QString& id) {
    form->addRow(label, TripleRow(rows, boxes));
    const char* axes[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) HandId(boxes[i], QStringLiteral("%1.%2").arg(id, QLatin1String(axes[i])));
  };
  triple(QStringLiteral("Joint at"), at, QStringLiteral("new-joint.at"));
  triple(QStringLiteral("First anchor"), firstAnchor, QStringLiteral("new-joint.first-anchor"));
  triple(QStringLiteral("Second anchor"), secondAnchor, QStringLiteral("new-joint.second-anchor"));

  anchorsUnused = Note(rows, QStringLiteral("#8a8f98"), QStringLiteral("new-joint.anchors-unused"));
  form->addRow(QString(), anchorsUnused);

  // Each side is stored both as the text and as the item data. Faces added later by TakeFaces show
  // a long label but carry a token as data, so code that needs the chosen face reads the data in
  // both cases.
  const auto faceBox = [&](const QString& id) {
    auto* box = new QComboBox(rows);
    for (const QString& side : JointFaceRoles()) {
      box->addItem(side, side);
      const QString towards = side == QLatin1String("top")      ? QStringLiteral("+z")
                              : side == QLatin1String("bottom") ? QStringLiteral("-z")
                                                                : side;
      box->setItemData(box->count() - 1,
                       QStringLiteral("the flat face of the part whose outward normal points most nearly %1, "
                                      "the furthest out of those")
                           .arg(towards),
                       Qt::ToolTipRole);
    }
    HandId(box, id);
    return box;
  };
  // The first two roles are the starting pair, one for each side. ListFaces goes back to the same
  // indexes when a chosen face disappears.
  firstFace = faceBox(QStringLiteral("new-joint.first-face"));
  firstFace->setCurrentIndex(0);
  secondFace = faceBox(QStringLiteral("new-joint.second-face"));
  secondFace->setCurrentIndex(1);
  firstFacesListed = Note(rows, QStringLiteral("#c8c8c8"), QStringLiteral("new-joint.first-faces-listed"));
  secondFacesListed = Note(rows, QStringLiteral("#c8c8c8"), QStringLiteral("new-joint.second-faces-listed"));
  facesUnused = Note(rows, QStringLiteral("#8a8f98"), QStringLiteral("new-joint.faces-unused"));
  form->addRow(QStringLiteral("First face"), firstFace);
  form->addRow(QString(), firstFacesListed);
  form->addRow(QStringLiteral("Second face"), secondFace);
  form->addRow(QString(), secondFacesListed);
  form->addRow(QString(), facesUnused);

  const auto length = [&](const QString& id, double low, double high) {
    QDoubleSpinBox* box = Millimetres(rows, low, high);
    HandId(box, id);
    return box;
  };
  distance = length(QStringLiteral("new-joint.distance"), -100000, 100000);
  form->addRow(QStringLiteral("Distance"), distance);
  angle = FigureBox::WithUnit(QStringLiteral("deg"), 0, 180, 3, rows);
  HandId(angle, QStringLiteral("new-joint.angle"));
  form->addRow(QStringLiteral("Angle"), angle);
  pitch = length(QStringLiteral("new-joint.pitch"), 0, 10000);
  form->addRow(QStringLiteral("Pitch"), pitch);
  firstRadius = length(QStringLiteral("new-joint.first-radius"), 0, 100000);
  form->addRow(QStringLiteral("First radius"), firstRadius);
  secondRadius = length(QStringLiteral("new-joint.second-radius"), 0, 100000);
  form->addRow(QStringLiteral("Second radius"), secondRadius);

  overlap = new QCheckBox(QStringLiteral("Measure overlap"), rows);
  overlap->setChecked(true);
  HandId(overlap, QStringLiteral("new-joint.overlap"));
  form->addRow(QString(), overlap);
  overlapAllowed = FigureBox::WithUnit(QStringLiteral("mm3"), 0, 1000000, 3, rows);
  overlapAllowed->setValue(1);
  HandId(overlapAllowed, QStringLiteral("new-joint.overlap-allowed"));
  form->addRow(QStringLiteral("Overlap allowed"), overlapAllowed);

  // The rows and the preview scroll separately and share the spare height three to one. The
  // trouble line and the buttons stay outside both, so they remain in view however long the form
  // is.
  auto* layout = new QVBoxLayout(this);
  auto* rowsScroll = new QScrollArea(this);
  WheelOnlyWhenFocused(rowsScroll);
  rowsScroll->setWidgetResizable(true);
  rowsScroll->setFrameShape(QFrame::NoFrame);
  rowsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rowsScroll->setWidget(rows);
  HandId(rowsScroll, QStringLiteral("new-joint.rows"));
  layout->addWidget(rowsScroll, 3);

  preview = new QLabel;
  preview->setWordWrap(true);
  preview->setTextFormat(Qt::PlainText);
  preview->setTextInteractionFlags(Qt::TextSelectableByMouse);
  preview->setObjectName(QStringLiteral("JointFormPreview"));
  preview->setStyleSheet(QStringLiteral("background: %1; color: %2; padding: 6px 8px;")
                             .arg(QStringLiteral("#0f0f0f"), QStringLiteral("#c0c0c0")));
  HandId(preview, QStringLiteral("new-joint.spec"));
  auto* previewScroll = new QScrollArea(this);
  WheelOnlyWhenFocused(previewScroll);
  previewScroll->setWidgetResizable(true);
  previewScroll->setFrameShape(QFrame::NoFrame);
  previewScroll->setMinimumHeight(90);
  previewScroll->setWidget(preview);
  layout->addWidget(previewScroll, 1);

  trouble = new QLabel(this);
  trouble->setWordWrap(true);
  trouble->setTextFormat(Qt::PlainText);
  trouble->setStyleSheet(kTroubleStyle.arg(QStringLiteral("#c0c0c0"), QStringLiteral("#8a8f98")));
  HandId(trouble, QStringLiteral("new-joint.trouble"));
  trouble->hide();
  layout->addWidget(trouble, 0);

  buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  assemble = buttons->addButton(QStringLiteral("Assemble"), QDialogButtonBox::AcceptRole);
  assemble->setProperty("primary", true);
  assemble->setObjectName(QStringLiteral("#assemble"));
  HandIdButtons(buttons, QStringLiteral("new-joint"));
  HandId(assemble, QStringLiteral("new-joint.assemble-it"));
  layout->addWidget(buttons);

  // The accept role alone would close the dialog; only a written spec does.
  connect(assemble, &QPushButton::clicked, this, &JointForm::Write);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  for (QLineEdit* edit : {name, firstName, secondName})
    connect(edit, &QLineEdit::textChanged, this, &JointForm::Refresh);
  for (QComboBox* box : {heldStill, kind}) connect(box, &QComboBox::currentTextChanged, this, &JointForm::Refresh);
  connect(overlap, &QCheckBox::toggled, this, &JointForm::Refresh);
  QList<QDoubleSpinBox*> numbers{distance, angle, pitch, firstRadius, secondRadius, overlapAllowed};
  for (int i = 0; i < 3; ++i) numbers << at[i] << firstAnchor[i] << secondAnchor[i];
  for (QDoubleSpinBox* box : numbers)
    connect(box, &QDoubleSpinBox::valueChanged, this, &JointForm::Refresh);
  for (QComboBox* box : {firstFace, secondFace})
    connect(box, &QComboBox::currentIndexChanged, this, &JointForm::Refresh);
  // Part boxes go through FollowName instead of straight to Refresh, because the "Placed as" name
  // has to be brought up to date before the check and the preview read it.
  connect(firstPart, &QComboBox::currentTextChanged, this, [this] { FollowName(firstPart, firstName); });
  connect(secondPart, &QComboBox::currentTextChanged, this, [this] { FollowName(secondPart, secondName); });
  // FollowName compares the placed name with the one derived from this earlier text. It has to be
  // set before the first change, or a derived name would be taken for one the person typed.
  firstPart->setProperty("was", firstPart->currentText());
  secondPart->setProperty("was", secondPart->currentText());
  Refresh();
}

// Runs on each change of the part text, keystrokes included. Going from "arm.step" to "base.step"
// turns the name "arm" into "base", while a name such as "left" is kept.
void JointForm::FollowName(QComboBox* part, QLineEdit* placedAs) {
  const QString was = part->property("was").toString();
  const QString now = part->currentText();
  // Updated even when the name is kept, so that the next change compares against the part just
  // left and not an older one.
  part->setProperty("was", now);
  // A name the person chose stays; one derived from the earlier part follows the new part.
  if (placedAs->text() == NameOf(was) || placedAs->text().isEmpty()) {
    // Keeps setText from setting off a Refresh of its own; the one at the end covers both changes.
    const QSignalBlocker quiet(placedAs);
    placedAs->setText(NameOf(now));
  }
  Refresh();
}

// An unknown kind returns false and changes nothing. When the kind really changes, the box's
// signal runs Refresh, so the rows already fit the new kind on return.
bool JointForm::ChooseKind(const QString& wantedKind) {
  if (!JointKinds().contains(wantedKind)) return false;
  kind->setCurrentText(wantedKind);
  return true;
}

// Zero means the first face, and other values mean the second. Item data is searched before the
// visible text, so a side name or a token wins over a label that happens to read the same. A
// listed face can be found only after TakeFaces has added it.
bool JointForm::ChooseFace(int which, const QString& face) {
  QComboBox* box = which == 0 ? firstFace : secondFace;
  int index = -1;
  for (int i = 0; i < box->count() && index < 0; ++i)
    if (box->itemData(i).toString() == face) index = i;
  for (int i = 0; i < box->count() && index < 0; ++i)
    if (box->itemText(i) == face) index = i;
  if (index < 0) return false;
  box->setCurrentIndex(index);
  return true;
}

// Copies all the rows, including those disabled for the current kind. The coordinates are filled
// in even when their has flag is false, so a reader has to look at the flag first.
JointWanted JointForm::Wanted() const {
  JointWanted w;
  w.name = name->text().trimmed();
  w.fileA = firstPart->currentText().trimmed();
  w.nameA = firstName->text().trimmed();
  w.fileB = secondPart->currentText().trimmed();
  w.nameB = secondName->text().trimmed();
  // Compares with the item text set in the constructor, so the two strings have to be changed
  // together.
  w.groundFirst = heldStill->currentText() == QLatin1String("First part");
  w.kind = kind->currentText();
  w.hasAt = Given(at);
  w.atMm = Values(at);
  w.hasAnchorA = Given(firstAnchor);
  w.anchorAMm = Values(firstAnchor);
  w.hasAnchorB = Given(secondAnchor);
  w.anchorBMm = Values(secondAnchor);
  w.pitchMm = pitch->value();
  w.radiusMm = firstRadius->value();
  w.radius2Mm = secondRadius->value();
  w.faceA = firstFace->currentData().toString();
  w.faceB = secondFace->currentData().toString();
  w.distanceMm = distance->value();
  w.angleDeg = angle->value();
  w.interference = overlap->isChecked();
  w.tolMm3 = overlapAllowed->value();
  return w;
}

QString JointForm::WhyItCannotBeWritten() const { return WhyJointCannotBeWritten(Wanted()); }

// Brings the rows, notes, preview and button in line with the current entries. Disabling a box
// doesn't clear it, so a pitch typed for a screw is still there after a switch to another kind and
// back.
void JointForm::Refresh() {
  const JointWanted w = Wanted();
  const QString k = w.kind;

  const bool pitched = k == QLatin1String("screw") || k == QLatin1String("rack-pinion");
  const bool wheels = k == QLatin1String("gears") || k == QLatin1String("belt");
  pitch->setEnabled(pitched);
  pitch->setToolTip(pitched ? QString()
                            : PlainTip(QStringLiteral("a %1 joint has no pitch: only a screw and a rack and pinion "
                                                      "carry one, and the assembly refuses a pitch on any other kind")
                                           .arg(k)));
  for (QDoubleSpinBox* box : {firstRadius, secondRadius}) {
    box->setEnabled(wheels);
    box->setToolTip(wheels ? QString()
                           : PlainTip(QStringLiteral("a %1 joint has no radii: FreeCAD holds a gear ratio as two "
                                                     "measured radii and only gears and a belt carry them")
                                          .arg(k)));
  }

  overlapAllowed->setEnabled(w.interference);
  overlapAllowed->setToolTip(
      w.interference ? QString() : QStringLiteral("no pair is measured for overlap, so there is no tolerance to declare"));

  // One flag decides between the two ways of placing a joint: either the nine coordinate boxes are
  // enabled or the two face boxes are, and the note under the other group says why it is grey.
  const bool byFaces = JointPlacedByFaces(k);
  const QString useFaces = QStringLiteral("%1 joints use faces, not anchors").arg(Raised(k));
  const QString useAnchors = QStringLiteral("%1 joints use anchors, not faces").arg(Raised(k));
  for (int i = 0; i < 3; ++i)
    for (QDoubleSpinBox* box : {at[i], firstAnchor[i], secondAnchor[i]}) {
      box->setEnabled(!byFaces);
      box->setToolTip(byFaces ? PlainTip(useFaces) : QString());
    }
  for (QComboBox* box : {firstFace, secondFace}) {
    box->setEnabled(byFaces);
    box->setToolTip(byFaces ? QString() : PlainTip(useAnchors));
  }
  firstFacesListed->setVisible(byFaces);
  secondFacesListed->setVisible(byFaces);
  anchorsUnused->setText(useFaces);
  anchorsUnused->setVisible(byFaces);
  facesUnused->setText(useAnchors);
  facesUnused->setVisible(!byFaces);

  const bool isDistance = k == QLatin1String("distance");
  distance->setEnabled(isDistance);
  distance->setToolTip(isDistance ? QStringLiteral("how far the second face stands in front of the first along its "
                                                   "outward normal, the two facing each other")
                                  : QStringLiteral("only a distance joint has a distance"));
  const bool isAngle = k == QLatin1String("angle");
  angle->setEnabled(isAngle);
  angle->setToolTip(isAngle ? QStringLiteral("between the two faces' outward normals")
                            : QStringLiteral("only an angle joint has an angle"));

  // Faces are listed only for kinds that use them, so other joints start no engine run. Calling
  // this on each refresh costs little, because ListFaces returns at once while the part text is
  // unchanged.
  if (byFaces) {
    ListFaces(0);
    ListFaces(1);
  }

  leavesFree->setText(WhatJointLeavesFree(k));

  // An empty reason means the spec can be written. The line, the button and the preview all follow
  // from this one answer, so the button is enabled just when the preview shows a spec.
  const QString why = WhyJointCannotBeWritten(w);
  trouble->setStyleSheet(kTroubleStyle.arg(QStringLiteral("#c0c0c0"), QStringLiteral("#8a8f98")));
  trouble->setText(why);
  trouble->setVisible(!why.isEmpty());
  assemble->setEnabled(why.isEmpty());
  assemble->setToolTip(PlainTip(why));
  // Uses the same JointSpecJson call and indented layout as Write, so the preview reads like the
  // file to be saved.
  preview->setText(why.isEmpty()
                       ? QString::fromUtf8(QJsonDocument(JointSpecJson(w)).toJson(QJsonDocument::Indented))
                       : QStringLiteral("spec  -"));
}

// The text stays until the next Refresh replaces or hides it. The button is left as it is, so a
// failed save can be tried again without an edit.
void JointForm::ShowTrouble(const QString& text) {
  trouble->setText(text);
  trouble->setVisible(true);
}

// Checks once more instead of relying on the button's state. A name of "hinge" goes to
// "hinge.asm.json" in the folder, and a spec already there under that name is replaced.
void JointForm::Write() {
  const JointWanted w = Wanted();
  const QString why = WhyJointCannotBeWritten(w);
  if (!why.isEmpty()) {
    ShowTrouble(why);
    return;
  }
  const QString path = QDir(folder).filePath(w.name + QStringLiteral(".asm.json"));
  // Written whole or not at all: a failed write leaves an earlier spec as it was.
  QSaveFile file(path);
  bool done = file.open(QIODevice::WriteOnly);
  if (done) {
    file.write(QJsonDocument(JointSpecJson(w)).toJson(QJsonDocument::Indented));
    done = KeptFile::Commit(file);
  }
  if (!done) {
    ShowTrouble(QStringLiteral("%1 could not be written: %2").arg(path, file.errorString()));
    return;
  }
  // Set before accept(), so whoever reacts to the accepted signal already finds the path.
  written = path;
  accept();
}

// Empties one side's box back to the plain sides, finds the STEP file behind the part text and
// asks the engine for its faces. Several early returns leave only a note; the sides can still be
// chosen then. The same text is not asked for again, even after a failure, until the part changes.
void JointForm::ListFaces(int which) {
  const int side = which == 0 ? 0 : 1;
  QComboBox* part = side == 0 ? firstPart : secondPart;
  QComboBox* box = side == 0 ? firstFace : secondFace;
  QLabel* note = side == 0 ? firstFacesListed : secondFacesListed;
  const QString text = part->currentText().trimmed();
  if (text.isEmpty() || text == listedFor[side]) return;
  // Set before the items go: removing them refreshes the dialog, which calls back in.
  listedFor[side] = text;
  // Tells apart asks that the text alone can't. If the part goes from a to b and back to a, the
  // asks are 1, 2 and 3; the answer to 1 carries the right text but the wrong number, and
  // TakeFaces drops it.
  const int number = ++asked[side];

  // The choice is read before the items go, as removing the current item makes the box pick
  // another. Sides were added first and listed faces after them, so trimming from the end down to
  // the number of roles removes just the faces of the earlier part.
  const QString chosen = box->currentData().toString();
  while (box->count() > JointFaceRoles().size()) box->removeItem(box->count() - 1);
  bool stays = false;
  for (int i = 0; i < box->count() && !stays; ++i) stays = box->itemData(i).toString() == chosen;
  // A token belongs to the part it was listed from, so it can't carry over to the new one. A
  // chosen side is still present and is kept.
  if (!stays) box->setCurrentIndex(side == 0 ? 0 : 1);

  const QString troubleStyle = kTroubleStyle.arg(QStringLiteral("#c0c0c0"), QStringLiteral("#8a8f98"));
  QString step;
  QString why;
  // A part can be given as a JSON spec or as a model file. For a spec the STEP is looked for next
  // to it, first under the name the spec holds and then under the file name up to its first dot.
  // "parts/arm.part.json" with the name "lever" tries "parts/lever.step" and then
  // "parts/arm.step".
  if (text.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)) {
    QStringList candidates;
    QString specPath;
    QJsonObject spec;
    QString unread;
    // An unreadable spec isn't an error at this point; it just adds no candidate, and the file
    // name is still tried.
    if (Sidecar::Inside(folder, text, specPath, unread) && Sidecar::OpenObject(specPath, spec, unread)) {
      // A name read from a file counts only as a plain file name: it must not lead elsewhere.
      const QString named = spec.value(QStringLiteral("name")).toString();
      QString notAName;
      if (FileNameIsSafe(named, notAName)) candidates << named;
    }
    const QString fileName = QFileInfo(text).fileName();
    candidates << fileName.left(fileName.indexOf(QLatin1Char('.')));
    const QString dir = QFileInfo(text).path();
    for (const QString& candidate : candidates) {
      // A file called just ".json" leaves nothing before its first dot, which would otherwise make
      // the path ".step".
      if (candidate.isEmpty()) continue;
      const QString relative = QDir::cleanPath(QStringLiteral("%1/%2.step").arg(dir, candidate));
      QString full;
      QString outside;
      // The reason for a rejected candidate is dropped, since the next one may still do. The file
      // must also exist, because a spec can name a part that hasn't been built.
      if (Sidecar::Inside(folder, relative, full, outside) && QFileInfo(full).isFile()) {
        step = relative;
        break;
      }
    }
    if (step.isEmpty()) {
      note->setText(QStringLiteral("faces  sides only, %1 not built").arg(QFileInfo(text).fileName()));
      note->setToolTip(QStringLiteral("the part spec has not been built in this project, so there is no STEP "
                                      "for the kernel to list; a side still names a face of it"));
      return;
    }
  } else {
    QString full;
    // A typed path may point out of the project folder; in that case the reason is shown and no
    // run is started.
    if (!Sidecar::Inside(folder, text, full, why)) {
      note->setStyleSheet(troubleStyle);
      note->setText(QStringLiteral("faces  %1").arg(why));
      return;
    }
    step = QDir::cleanPath(text);
  }

  QString operand;
  // A path that can't be passed as an operand is reported here, before the engine is started.
  if (!Engine::Operand(step, operand, why)) {
    note->setStyleSheet(troubleStyle);
    note->setText(QStringLiteral("faces  %1").arg(why));
    return;
  }
  note->setText(QStringLiteral("faces  listing %1...").arg(QFileInfo(step).fileName()));
  // The answer may arrive after the dialog is gone. The pointer is null by then, and the callback
  // does nothing.
  QPointer<JointForm> self(this);
  Engine::RunJsonAsyncIn(
      this, folder, {QStringLiteral("cad"), QStringLiteral("faces"), QStringLiteral("--of"), operand},
      [self, side, number, text, step](const EngineReply& reply) {
        if (self) self->TakeFaces(side, number, text, step, reply);
      },
      kFacesTimeoutMs);
}

// Takes the engine's answer for one side and adds the flat faces below the plain sides. On a
// failed run it only writes the reason into the note, and the sides remain usable.
void JointForm::TakeFaces(int which, int number, const QString& partText, const QString& step,
                          const EngineReply& reply) {
  // Only the answer to this side's latest ask, for the part it still shows, counts.
  if (number != asked[which] || partText != listedFor[which]) return;
  QComboBox* box = which == 0 ? firstFace : secondFace;
  QLabel* note = which == 0 ? firstFacesListed : secondFacesListed;
  if (!reply.ran || reply.exitCode != 0) {
    note->setStyleSheet(kTroubleStyle.arg(QStringLiteral("#c0c0c0"), QStringLiteral("#8a8f98")));
    note->setText(QStringLiteral("faces  %1").arg(WindowWords(reply.sentence())));
  } else {
    int flat = 0;
    int curved = 0;
    const QJsonArray listed = reply.json.object().value(QStringLiteral("listed")).toArray();
    {
      // Signals are held back while items are added, so a long list doesn't refresh the dialog
      // item by item. The single Refresh at the end does that work.
      const QSignalBlocker quiet(box);
      for (const QJsonValue& entry : listed) {
        const QJsonObject face = entry.toObject();
        if (face.value(QStringLiteral("kind")).toString() != QLatin1String("face")) continue;
        // Only flat faces are offered. Curved ones are counted, so the note can say why the list
        // is shorter than the part's face count.
        if (face.value(QStringLiteral("geometry")).toString() != QLatin1String("Plane")) {
          ++curved;
          continue;
        }
        ++flat;
        // The label is for reading, while the token stored as item data is what Wanted passes on
        // as the face.
        box->addItem(QStringLiteral("%1  flat, %2, facing %3")
                         .arg(face.value(QStringLiteral("ref")).toString(),
                              Figure(face.value(QStringLiteral("sizeMm")).toDouble(), QStringLiteral("mm2"), 4),
                              Facing(face.value(QStringLiteral("axis")))),
                     face.value(QStringLiteral("token")).toString());
        QStringList centre;
        // The shortest form that reads back as the same number is used, so 12.5 shows as 12.5
        // without trailing zeros.
        for (const QJsonValue& c : face.value(QStringLiteral("centreMm")).toArray())
          centre << QString::number(c.toDouble(), 'g', QLocale::FloatingPointShortest);
        box->setItemData(box->count() - 1, PlainTip(QStringLiteral("centre %1 mm").arg(centre.join(QStringLiteral(", ")))),
                         Qt::ToolTipRole);
      }
    }
    // Clears the barred style that an earlier failure may have left on the note.
    note->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#c8c8c8")));
    const QString stepName = QFileInfo(step).fileName();
    // With six flat and two curved faces in "arm.step" this reads "faces  6 flat of arm.step, 2
    // curved left out".
    note->setText(curved == 0 ? QStringLiteral("faces  %1 flat of %2").arg(QString::number(flat), stepName)
                              : QStringLiteral("faces  %1 flat of %2, %3 curved left out")
                                    .arg(QString::number(flat), stepName, QString::number(curved)));
    note->setToolTip(QStringLiteral("listed after the eight sides; these joints are measured between flat faces, "
                                    "and the engine refuses a curved one by name"));
  }
  // This calls ListFaces again for kinds placed by faces, but listedFor already holds this part's
  // text, so no new run starts for this side.
  Refresh();
}
