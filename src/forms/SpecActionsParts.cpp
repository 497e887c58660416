// The Sheet Metal and Sensitivity dialogs, and the entry points that build a spec dialog
// for a picture of it without running it.

#include "forms/SpecActions.h"
#include "forms/SpecActionsKit.h"

#include "cam/CamWorkspace.h"
#include "common/FigureBox.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "forms/SpecFigures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

// The line edit is a child of parent, so Qt deletes it together with the dialog; the pointer kept
// in a dialog record is good only as long as that dialog lives.
QLineEdit* SpecPartsLine(QWidget* parent, const QString& hand, const QString& text) {
  auto* edit = new QLineEdit(text, parent);
  HandId(edit, hand);
  return edit;
}

// The items are more than labels: the spec writers read the chosen text back with currentText, so
// rewording an item also changes the word or number written into the spec.
QComboBox* SpecPartsCombo(QWidget* parent, const QString& hand, const QStringList& items) {
  auto* combo = new QComboBox(parent);
  combo->addItems(items);
  HandId(combo, hand);
  return combo;
}

// A comma list of lengths or angles in the order typed, empty pieces skipped; a piece
// whose unit the row cannot read is refused under the form before the dialog folds.
QJsonArray SheetMetalCommaList(const QLineEdit* row) {
  // The count 0 asks for a list of no fixed length, and the builder gives JudgeSpecFigures the
  // same 0 for these rows, so that the row is judged as it is read. The reason left in why is
  // dropped here because the dialog has its own label for it.
  QJsonArray numbers;
  QString why;
  SpecFiguresRead(row, 0, numbers, why);
  return numbers;
}

// A point, a normal or a force: three figures, a missing one 0.
QJsonArray SensitivityTriple(const QLineEdit* row) {
  // The count 3 must match the 3 each of these rows is judged with in BuildSensitivityDialog;
  // otherwise the dialog would accept one shape of row and the spec would be read as another.
  QJsonArray numbers;
  QString why;
  SpecFiguresRead(row, 3, numbers, why);
  return numbers;
}

// The sentence of a figure the dialog's rows or boxes refuse, under the form.
QLabel* SpecPartsRefusal(QDialog* dialog, const QString& hand) {
  // The label starts empty and is only placed here; the builder then hands it to JudgeSpecFigures
  // together with the button box and the rows.
  QLabel* said = DialogRefused(dialog, QString());
  HandId(said, hand);
  return said;
}

// The name the caller offers in spec, when it offers one, in the dialog's name field.
void SpecPartsOffer(QLineEdit* name, const QJsonObject& spec) {
  // A missing name, or one that is not a string, reads as an empty string, and the name the
  // builder put in the field then stays. Call this after the dialog is built and before it runs,
  // or the default would win or the person's typing be overwritten.
  const QString offered = spec.value(QStringLiteral("name")).toString();
  if (!offered.isEmpty()) name->setText(offered);
}

// What the measuring of a part's bounds leaves where a bound is zero (-6.7e-32 mm on a
// 60 mm block): a millionth of a millionth of the part's largest reach from the origin,
// far under the digits a plane's figure is shown to.
double SensitivityNoise(const SpecPartBounds& bounds) {
  // For a block from 0 to 60 mm the reach is 60 and the noise 6e-11 mm, so a bound of -6.7e-32
  // counts as zero while one of 0.001 does not. Bounds with zero in every corner give a noise of
  // 0.
  double reach = 0;
  // Both corners are taken by magnitude because a part may lie wholly on the negative side: from
  // -80 to -20 the reach is 80, not -20.
  for (int k = 0; k < 3; ++k)
    reach = std::max({reach, std::fabs(bounds.minimum[k]), std::fabs(bounds.maximum[k])});
  return reach * 1e-12;
}

// A default plane's X in the note: six significant digits, as the rows show it; in
// another unit system, the four significant digits of every converted figure, with its
// unit.
QString SensitivityPlaneX(double mm, double noise) {
  // The comparison includes equality so that it still works with a noise of 0. It also turns a
  // negative zero into a plain one, which would otherwise be printed as "-0".
  const double x = std::fabs(mm) <= noise ? 0.0 : mm;
  // Converting 1 mm and looking at the unit that comes back tells whether lengths are shown in
  // millimetres, without naming any unit system here. In millimetres 12.3456789 reads "12.3457
  // mm".
  if (Figures::InSystem(1, QStringLiteral("mm"), Figures::Now().system).unit == QLatin1String("mm"))
    return QString::number(x, 'g', 6) + QStringLiteral(" mm");
  return FigureTyped(x, QStringLiteral("mm"));
}

}  // namespace

// ---- Sheet metal ----

SheetMetalDialogParts BuildSheetMetalDialog(QWidget* parent) {
  // The record is only a set of pointers into the dialog's widgets. It may be copied and returned
  // freely, but whoever receives it must delete the dialog, and must read the controls before
  // doing so.
  SheetMetalDialogParts parts;
  parts.dialog = new QDialog(parent);
  QDialog* dialog = parts.dialog;
  dialog->setWindowTitle(QStringLiteral("Sheet Metal"));
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(DialogNote(
      dialog, QStringLiteral("Folded from one strip, with its flat blank. Default K-factor: 0.33 below 2t, 0.50 from 2t.")));
  auto* form = new QFormLayout;
  // The part is left empty because SpecDialogName does not look at it for this kind; the field
  // starts as "strip".
  parts.name = SpecPartsLine(dialog, QStringLiteral("sheet-metal.name"),
                             SpecDialogName(QStringLiteral("sheetmetal"), {}));
  form->addRow(QStringLiteral("Name"), parts.name);
  const QString mm = QStringLiteral("mm");
  // After the unit come the decimals, the least, the greatest and the starting value. The least of
  // 0.001 is the smallest step three decimals can show, so a thickness of zero cannot be entered.
  parts.thickness = SpecFigureBox(dialog, QStringLiteral("sheet-metal.thickness"), mm, 3, 0.001, 1000, 2);
  form->addRow(SpecFigureCaption(dialog, QStringLiteral("Thickness, mm"), parts.thickness), parts.thickness);
  parts.width = SpecFigureBox(dialog, QStringLiteral("sheet-metal.width"), mm, 3, 0.001, 10000, 40);
  form->addRow(SpecFigureCaption(dialog, QStringLiteral("Width, mm"), parts.width), parts.width);
  parts.bendRadius = SpecFigureBox(dialog, QStringLiteral("sheet-metal.bend-radius"), mm, 3, 0.001, 1000, 3);
  form->addRow(SpecFigureCaption(dialog, QStringLiteral("Bend radius, mm"), parts.bendRadius),
               parts.bendRadius);
  // The check box stands in the label column of the form, so it serves as the caption of the
  // figure it switches. The 0.44 beside it reaches the spec only when the box is ticked.
  parts.nameTheKFactor = new QCheckBox(QStringLiteral("Name k-factor"), dialog);
  HandId(parts.nameTheKFactor, QStringLiteral("sheet-metal.name-the-k-factor"));
  parts.kFactor = SpecFigureBox(dialog, QStringLiteral("sheet-metal.k-factor"), QString(), 3, 0, 1, 0.44);
  form->addRow(parts.nameTheKFactor, parts.kFactor);
  const QString legsCaption = QStringLiteral("Legs, mm");
  const QString anglesCaption = QStringLiteral("Bend angles, deg");
  // The starting rows belong together: three legs of 30, 40 and 30 mm are joined by two bends of
  // 90 degrees, one between each pair of neighbours. Change one default and the other has to
  // follow.
  parts.legs = SpecFigureRow(dialog, QStringLiteral("sheet-metal.legs"), QStringLiteral("30, 40, 30"), mm);
  form->addRow(SpecFigureCaption(dialog, legsCaption, parts.legs), parts.legs);
  parts.bendAngles = SpecFigureRow(dialog, QStringLiteral("sheet-metal.bend-angles"),
                                   QStringLiteral("90, 90"), QStringLiteral("deg"));
  form->addRow(SpecFigureCaption(dialog, anglesCaption, parts.bendAngles), parts.bendAngles);
  parts.bendDirection =
      SpecPartsCombo(dialog, QStringLiteral("sheet-metal.bend-direction"), {QStringLiteral("up"), QStringLiteral("down")});
  form->addRow(QStringLiteral("Bend direction"), parts.bendDirection);
  layout->addLayout(form);
  QLabel* refused = SpecPartsRefusal(dialog, QStringLiteral("sheet-metal.refused"));
  layout->addWidget(refused);
  layout->addWidget(DialogRefused(dialog, QStringLiteral("Every bend in this dialog turns the same way and takes the "
                                                         "same radius. A chain that alternates, or one whose bends "
                                                         "differ in radius, is a spec written by hand.")));
  QWidget* buttons = Buttons(dialog, QStringLiteral("Fold"), QStringLiteral("sheet-metal"));
  layout->addWidget(buttons);
  // This comes last because it needs the rows, the refusal label and the buttons to exist. Buttons
  // returns a plain QWidget pointer, but the object behind it is a QDialogButtonBox, so the cast
  // succeeds.
  JudgeSpecFigures(dialog, refused, qobject_cast<QDialogButtonBox*>(buttons),
                   {{parts.legs, 0, legsCaption}, {parts.bendAngles, 0, anglesCaption}});

  // The slot below outlives this function, so it captures the two widget pointers by value; a
  // reference to the local record would dangle once the builder returns.
  QCheckBox* check = parts.nameTheKFactor;
  QDoubleSpinBox* kFactor = parts.kFactor;
  const auto follow = [check, kFactor] {
    const bool named = check->isChecked();
    kFactor->setEnabled(named);
    kFactor->setToolTip(named ? QString() : QStringLiteral("used when Name the k-factor is on"));
  };
  QObject::connect(check, &QCheckBox::toggled, dialog, follow);
  // The toggled signal comes only with a change, so the first state is set by hand: the box starts
  // unticked and the k-factor therefore starts disabled.
  follow();
  return parts;
}

// The single direction is copied into every bend: angles "90, 90" with "up" give two objects, each
// with angleDeg 90 and direction "up". An empty angle row gives an empty bends array.
QJsonObject SheetMetalSpecFrom(const SheetMetalDialogParts& parts) {
  QJsonArray bends;
  const QString direction = parts.bendDirection->currentText();
  for (const QJsonValue& angle : SheetMetalCommaList(parts.bendAngles))
    bends.append(QJsonObject{{QStringLiteral("angleDeg"), angle}, {QStringLiteral("direction"), direction}});
  QJsonObject spec{{QStringLiteral("name"), parts.name->text().trimmed()},
                   {QStringLiteral("thicknessMm"), parts.thickness->value()},
                   {QStringLiteral("widthMm"), parts.width->value()},
                   {QStringLiteral("bendRadiusMm"), parts.bendRadius->value()},
                   {QStringLiteral("legsMm"), SheetMetalCommaList(parts.legs)},
                   {QStringLiteral("bends"), bends}};
  // An unticked box leaves the key out instead of writing a 0, since 0 lies within the box's range
  // and would read as a k-factor the person had named.
  if (parts.nameTheKFactor->isChecked()) spec.insert(QStringLiteral("kFactor"), parts.kFactor->value());
  return spec;
}

// Only the name is taken from the spec on entry; its other figures do not refill the controls. On
// acceptance the whole object is replaced, so any further keys the caller had put in it are gone.
bool AskForSheetMetal(QWidget* parent, QJsonObject& spec) {
  const SheetMetalDialogParts parts = BuildSheetMetalDialog(parent);
  // Deletes the dialog on both ways out, even when it has a parent, so that dialogs do not pile up
  // under the main window. The pointers in parts are dead once this function returns.
  const std::unique_ptr<QDialog> owner(parts.dialog);
  SpecPartsOffer(parts.name, spec);
  // Cancel and closing the window both end here, before spec is written, so the caller keeps what
  // it passed in.
  if (parts.dialog->exec() != QDialog::Accepted) return false;
  spec = SheetMetalSpecFrom(parts);
  return true;
}

// ---- Sensitivity ----

SensitivityDialogParts BuildSensitivityDialog(QWidget* parent, const QString& part, const SpecPartBounds& bounds,
                                              const SpecPartMaterial& material) {
  SensitivityDialogParts parts;
  parts.dialog = new QDialog(parent);
  QDialog* dialog = parts.dialog;
  dialog->setWindowTitle(QStringLiteral("Sensitivity"));
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(
      DialogNote(dialog, QStringLiteral("Sensitivity of one objective to the surface shape. The part is not changed.")));

  const std::array<double, 3>& low = bounds.minimum;
  const double noise = SensitivityNoise(bounds);
  // The held plane passes through the minimum corner and the loaded one through the same Y and Z
  // at the greatest X. A block of 60 x 20 x 10 mm with a corner at the origin gives 0, 0, 0 and
  // 60, 0, 0. With normals along X, only the X of each point places its plane.
  const QList<double> held = bounds.known ? QList<double>{low[0], low[1], low[2]} : QList<double>{0, 0, 0};
  const QList<double> loaded =
      bounds.known ? QList<double>{bounds.maximum[0], low[1], low[2]} : QList<double>{0, 0, 0};

  auto* form = new QFormLayout;
  parts.name = SpecPartsLine(dialog, QStringLiteral("sensitivity.name"),
                             SpecDialogName(QStringLiteral("sensitivity"), part));
  form->addRow(QStringLiteral("Name"), parts.name);
  parts.objective = SpecPartsCombo(dialog, QStringLiteral("sensitivity.objective"),
                                   {QStringLiteral("compliance"), QStringLiteral("mass")});
  form->addRow(QStringLiteral("Objective"), parts.objective);
  // "compliance" is the engine's word and the spec's value; the row under it says what
  // it is in plain words, for the objective chosen.
  QLabel* objectiveNote = DialogNote(dialog, QString());
  HandId(objectiveNote, QStringLiteral("sensitivity.objective-note"));
  form->addRow(objectiveNote);
  QComboBox* objective = parts.objective;
  // The sentence is chosen by position, index 1 being mass and any other compliance, while the
  // spec takes the item's text. Reordering the combo's items without changing this test would put
  // the wrong sentence under the objective.
  const auto sayObjective = [objective, objectiveNote] {
    objectiveNote->setText(objective->currentIndex() == 1
                               ? QStringLiteral("Mass: how heavy the part is, from its density; less is lighter.")
                               : QStringLiteral("Compliance: how far the part gives under the force; less is "
                                                "stiffer."));
  };
  QObject::connect(objective, &QComboBox::currentIndexChanged, dialog, sayObjective);
  // Connecting does not emit the signal, so the note would stay blank until the objective was
  // changed if this call were left out.
  sayObjective();
  // The study's own material where it names one; steel's figures otherwise, said as
  // such, so that a part of another metal is not studied as steel unnoticed.
  const bool studied = material.known;
  parts.youngs = SpecFigureBox(dialog, QStringLiteral("sensitivity.youngs"), QStringLiteral("MPa"), 1, 0.1,
                               1000000000, studied ? material.youngsModulusMPa : 210000);
  form->addRow(SpecFigureCaption(dialog, QStringLiteral("Young's modulus, MPa"), parts.youngs), parts.youngs);
  // From -1 to 0.5 is the range a stable isotropic elastic material can have; 0.3 is the usual
  // figure for steel.
  parts.poisson = SpecFigureBox(dialog, QStringLiteral("sensitivity.poisson"), QString(), 3, -1, 0.5,
                                studied ? material.poissonsRatio : 0.3);
  form->addRow(SpecFigureCaption(dialog, QStringLiteral("Poisson's ratio"), parts.poisson), parts.poisson);
  // Unlike Young's modulus, the density may be 0, which SensitivitySpecFrom takes as not given and
  // leaves out of the spec.
  parts.density = SpecFigureBox(dialog, QStringLiteral("sensitivity.density"), QStringLiteral("kg/m3"), 1, 0,
                                1000000, studied ? material.densityKgM3 : 7850);
  form->addRow(SpecFigureCaption(dialog, QStringLiteral("Density, kg/m3"), parts.density), parts.density);
  // The note is written once from the material passed in and does not follow later typing in the
  // three boxes above it.
  QLabel* materialNote = DialogNote(
      dialog, studied ? QStringLiteral("Material: %1, as the study has it.").arg(material.name)
                      : QStringLiteral("The study names no material: these are steel's figures. Type the part's "
                                       "own, or choose its material in the study first."));
  HandId(materialNote, QStringLiteral("sensitivity.material-note"));
  form->addRow(materialNote);
  const QString mm = QStringLiteral("mm");
  // Each entry holds the tail of the hand id, the caption and the unit; the normals have no unit
  // because they are directions. The lists measured and starts run parallel to this one, and the
  // record is filled by position below, so a row added or moved here must be added or moved in all
  // of them.
  const QList<std::array<QString, 3>> rows{
      {QStringLiteral("held-plane"), QStringLiteral("Fixed Support plane, mm"), mm},
      {QStringLiteral("held-plane-normal"), QStringLiteral("Fixed Support plane normal"), QString()},
      {QStringLiteral("load-plane"), QStringLiteral("Load plane, mm"), mm},
      {QStringLiteral("load-plane-normal"), QStringLiteral("Load plane normal"), QString()},
      {QStringLiteral("force"), QStringLiteral("Force, N"), QStringLiteral("N")}};
  // The planes start from the part's measured ends, the normals and the force from
  // figures of their own.
  const QList<QList<double>> measured{held, {}, loaded, {}, {}};
  // The blank entries belong to the planes and are not used. The force starts as 100 N along
  // negative Z, across the X direction in which the two planes are set apart.
  const QStringList starts{QString(), QStringLiteral("1,0,0"), QString(), QStringLiteral("1,0,0"),
                           QStringLiteral("0,0,-100")};
  QList<SpecFigureRowJudged> judged;
  for (qsizetype k = 0; k < rows.size(); ++k) {
    const QString hand = QStringLiteral("sensitivity.") + rows[k][0];
    // Measured figures are passed as numbers with the noise beside them, while the fixed starts
    // are passed as text.
    QLineEdit* row = measured[k].isEmpty() ? SpecFigureRow(dialog, hand, starts[k], rows[k][2])
                                           : SpecFigureRowOf(dialog, hand, measured[k], rows[k][2], noise);
    form->addRow(SpecFigureCaption(dialog, rows[k][1], row), row);
    judged.append({row, 3, rows[k][1]});
  }
  // The judged list doubles as the list of built rows, in the order of rows: 0 and 1 are the
  // support, 2 and 3 the load plane, 4 the force. A wrong index here would compile and quietly
  // swap two inputs of the study.
  parts.heldPlane = judged[0].row;
  parts.heldPlaneNormal = judged[1].row;
  parts.loadPlane = judged[2].row;
  parts.loadPlaneNormal = judged[3].row;
  parts.force = judged[4].row;
  parts.meshSize = SpecFigureBox(dialog, QStringLiteral("sensitivity.mesh-size"), mm, 3, 0.001, 1000, 4);
  form->addRow(SpecFigureCaption(dialog, QStringLiteral("Mesh size, mm"), parts.meshSize), parts.meshSize);
  parts.elementOrder =
      SpecPartsCombo(dialog, QStringLiteral("sensitivity.element-order"), {QStringLiteral("1"), QStringLiteral("2")});
  // Index 1 is the item "2", so second order is the default.
  parts.elementOrder->setCurrentIndex(1);
  form->addRow(QStringLiteral("Element order"), parts.elementOrder);
  // The radius starts at twice the default mesh size, 8 against 4 mm, but nothing here ties the
  // two: changing the mesh size leaves the radius where it is.
  parts.filterRadius =
      SpecFigureBox(dialog, QStringLiteral("sensitivity.filter-radius"), mm, 3, 0.001, 1000, 8);
  form->addRow(SpecFigureCaption(dialog, QStringLiteral("Filter radius, mm"), parts.filterRadius),
               parts.filterRadius);
  // This box has four decimals where the other lengths have three, because its least value of
  // 0.0001 would round to zero with three.
  parts.trialStep = SpecFigureBox(dialog, QStringLiteral("sensitivity.trial-step"), mm, 4, 0.0001, 100, 0.1);
  form->addRow(SpecFigureCaption(dialog, QStringLiteral("Trial step, mm"), parts.trialStep), parts.trialStep);
  layout->addLayout(form);
  QLabel* refused = SpecPartsRefusal(dialog, QStringLiteral("sensitivity.refused"));
  layout->addWidget(refused);

  // The X figures come from the measured bounds, not from the rows, so the note goes on naming the
  // defaults after the person types other planes.
  layout->addWidget(DialogNote(
      dialog, bounds.known ? QStringLiteral("Default planes: X = %1 and X = %2. Mass needs a density.")
                                 .arg(SensitivityPlaneX(low[0], noise), SensitivityPlaneX(bounds.maximum[0], noise))
                           : QStringLiteral("Default planes at the origin. Mass needs a density.")));
  QWidget* buttons = Buttons(dialog, QStringLiteral("Solve"), QStringLiteral("sensitivity"));
  layout->addWidget(buttons);
  JudgeSpecFigures(dialog, refused, qobject_cast<QDialogButtonBox*>(buttons), judged);
  // A wrapped note asks for one line at least, and a window opens at most two thirds of
  // its screen tall: on a laptop the dialog opened at that least height, with the notes
  // over and under the material cut to a line and a half. It opens and stays as tall as
  // its notes are wrapped at its least width.
  layout->activate();
  // The layout has to be activated first, so that the dialog's minimum width is the one its
  // contents ask for. Wrapped text is tallest where it is narrowest, so the height at that width
  // is enough at any greater one.
  const int wrapped = layout->totalHeightForWidth(dialog->minimumWidth());
  // Taking the larger of the two only ever raises the least height, so one already set is not
  // lost.
  dialog->setMinimumHeight(std::max(dialog->minimumHeight(), wrapped));
  // Each dimension is compared by itself: a hint of 420 x 500 with a minimum of 380 x 640 opens at
  // 420 x 640.
  dialog->resize(dialog->sizeHint().expandedTo(dialog->minimumSize()));
  return parts;
}

QJsonObject SensitivitySpecFrom(const SensitivityDialogParts& parts, const QString& part) {
  QJsonObject material{{QStringLiteral("youngsModulusMPa"), parts.youngs->value()},
                       {QStringLiteral("poissonsRatio"), parts.poisson->value()}};
  // A density of 0 leaves the key out, so the reader of the spec sees no density instead of a
  // weightless material.
  if (parts.density->value() > 0) material.insert(QStringLiteral("densityKgM3"), parts.density->value());
  // Only the file name of the part is written, so "parts/bracket.step" becomes "bracket.step" and
  // the spec has to be used where that name can be found. The element order is turned from the
  // combo's text into a number, "2" becoming 2.
  return QJsonObject{{QStringLiteral("name"), parts.name->text().trimmed()},
                     {QStringLiteral("of"), QFileInfo(part).fileName()},
                     {QStringLiteral("objective"), parts.objective->currentText()},
                     {QStringLiteral("material"), material},
                     {QStringLiteral("restraint"),
                      QJsonObject{{QStringLiteral("atMm"), SensitivityTriple(parts.heldPlane)},
                                  {QStringLiteral("normal"), SensitivityTriple(parts.heldPlaneNormal)}}},
                     {QStringLiteral("load"),
                      QJsonObject{{QStringLiteral("atMm"), SensitivityTriple(parts.loadPlane)},
                                  {QStringLiteral("normal"), SensitivityTriple(parts.loadPlaneNormal)},
                                  {QStringLiteral("forceN"), SensitivityTriple(parts.force)}}},
                     {QStringLiteral("meshSizeMm"), parts.meshSize->value()},
                     {QStringLiteral("elementOrder"), parts.elementOrder->currentText().toInt(nullptr, 10)},
                     {QStringLiteral("filterRadiusMm"), parts.filterRadius->value()},
                     {QStringLiteral("trialStepMm"), parts.trialStep->value()}};
}

// The material only sets the starting figures. What goes into the spec is read back from the
// boxes, so the person's own typing wins over the study's material.
bool AskForSensitivity(QWidget* parent, const QString& part, const SpecPartBounds& bounds, QJsonObject& spec,
                       const SpecPartMaterial& material) {
  const SensitivityDialogParts parts = BuildSensitivityDialog(parent, part, bounds, material);
  const std::unique_ptr<QDialog> owner(parts.dialog);
  SpecPartsOffer(parts.name, spec);
  if (parts.dialog->exec() != QDialog::Accepted) return false;
  spec = SensitivitySpecFrom(parts, part);
  return true;
}

// Any word other than the first two gives "strip", not just "sheetmetal", and the part is then
// ignored.
QString SpecDialogName(const QString& kind, const QString& part) {
  if (kind == QLatin1String("sheet")) return DialogStem(part, QStringLiteral(" drawing"));
  if (kind == QLatin1String("sensitivity")) return DialogStem(part, QStringLiteral(" sensitivity"));
  return QStringLiteral("strip");
}

// ---- Shots ----

QDialog* SpecDialogForShot(QWidget* parent, const QString& kind, const QString& part, const SpecPartBounds& bounds) {
  // The record goes out of scope here; the dialog's slots keep their own hold on the
  // drawing sheet's shared lists.
  if (kind == QLatin1String("sheet")) return BuildSheetDialog(parent, part, {}, QString()).dialog;
  // No material is passed, so the dialog shows steel's figures and the note saying that the study
  // names none.
  if (kind == QLatin1String("sensitivity")) return BuildSensitivityDialog(parent, part, bounds).dialog;
  if (kind == QLatin1String("sheetmetal")) return BuildSheetMetalDialog(parent).dialog;
  return nullptr;
}

// The dialogs are built without a parent, so the local owner is the only thing that deletes them.
// The returned spec is complete before the owner is destroyed, which is why the controls can still
// be read in the return statement.
QJsonObject SpecFromDialogForShot(const QString& kind, const QString& part, const SpecPartBounds& bounds) {
  if (kind == QLatin1String("sheet")) {
    const SheetDialog record = BuildSheetDialog(nullptr, part, {}, QString());
    const std::unique_ptr<QDialog> owner(record.dialog);
    return SheetSpecFrom(record, part);
  }
  if (kind == QLatin1String("sensitivity")) {
    const SensitivityDialogParts parts = BuildSensitivityDialog(nullptr, part, bounds);
    const std::unique_ptr<QDialog> owner(parts.dialog);
    return SensitivitySpecFrom(parts, part);
  }
  if (kind == QLatin1String("sheetmetal")) {
    const SheetMetalDialogParts parts = BuildSheetMetalDialog(nullptr);
    const std::unique_ptr<QDialog> owner(parts.dialog);
    return SheetMetalSpecFrom(parts);
  }
  // The comparison minds case, so "Sheet" ends here as well and gives an empty object.
  return QJsonObject();
}
