// The Sheet Metal and Sensitivity dialogs, and the entry points that build a spec dialog
// for a picture of it without running it.

#include "forms/SpecActions.h"
#include "forms/SpecActionsKit.h"

#include "cam/CamWorkspace.h"
#include "common/HandId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

QDoubleSpinBox* SpecPartsSpin(QWidget* parent, const QString& hand, int decimals, double low, double high,
                              double value) {
  auto* spin = new QDoubleSpinBox(parent);
  spin->setDecimals(decimals);
  spin->setRange(low, high);
  spin->setValue(value);
  HandId(spin, hand);
  return spin;
}

QLineEdit* SpecPartsLine(QWidget* parent, const QString& hand, const QString& text) {
  auto* edit = new QLineEdit(text, parent);
  HandId(edit, hand);
  return edit;
}

QComboBox* SpecPartsCombo(QWidget* parent, const QString& hand, const QStringList& items) {
  auto* combo = new QComboBox(parent);
  combo->addItems(items);
  HandId(combo, hand);
  return combo;
}

// A comma list of lengths or angles: empty pieces are skipped, an unreadable one reads as
// 0, with a point as the decimal separator whatever the person's locale.
QJsonArray SheetMetalCommaList(const QString& text) {
  QJsonArray numbers;
  for (const QString& piece : text.split(u',', Qt::KeepEmptyParts)) {
    const QString trimmed = piece.trimmed();
    if (trimmed.isEmpty()) continue;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // "nan" and "inf" read as numbers to Qt but are no length a spec can hold.
    numbers.append(ok && std::isfinite(value) ? value : 0.0);
  }
  return numbers;
}

// The name the caller offers in spec, when it offers one, in the dialog's name field.
void SpecPartsOffer(QLineEdit* name, const QJsonObject& spec) {
  const QString offered = spec.value(QStringLiteral("name")).toString();
  if (!offered.isEmpty()) name->setText(offered);
}

// Six significant digits, as the defaults of the planes are shown to people.
QString SensitivityFigure(double value) {
  return QString::number(value, 'g', 6);
}

}  // namespace

// ---- Sheet metal ----

SheetMetalDialogParts BuildSheetMetalDialog(QWidget* parent) {
  SheetMetalDialogParts parts;
  parts.dialog = new QDialog(parent);
  QDialog* dialog = parts.dialog;
  dialog->setWindowTitle(QStringLiteral("Sheet Metal"));
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(DialogNote(
      dialog, QStringLiteral("Folded from one strip, with its flat blank. Default K-factor: 0.33 below 2t, 0.50 from 2t.")));
  auto* form = new QFormLayout;
  parts.name = SpecPartsLine(dialog, QStringLiteral("sheet-metal.name"),
                             SpecDialogName(QStringLiteral("sheetmetal"), {}));
  form->addRow(QStringLiteral("Name"), parts.name);
  parts.thickness = SpecPartsSpin(dialog, QStringLiteral("sheet-metal.thickness"), 3, 0.001, 1000, 2);
  form->addRow(QStringLiteral("Thickness, mm"), parts.thickness);
  parts.width = SpecPartsSpin(dialog, QStringLiteral("sheet-metal.width"), 3, 0.001, 10000, 40);
  form->addRow(QStringLiteral("Width, mm"), parts.width);
  parts.bendRadius = SpecPartsSpin(dialog, QStringLiteral("sheet-metal.bend-radius"), 3, 0.001, 1000, 3);
  form->addRow(QStringLiteral("Bend radius, mm"), parts.bendRadius);
  parts.nameTheKFactor = new QCheckBox(QStringLiteral("Name k-factor"), dialog);
  HandId(parts.nameTheKFactor, QStringLiteral("sheet-metal.name-the-k-factor"));
  parts.kFactor = SpecPartsSpin(dialog, QStringLiteral("sheet-metal.k-factor"), 3, 0, 1, 0.44);
  form->addRow(parts.nameTheKFactor, parts.kFactor);
  parts.legs = SpecPartsLine(dialog, QStringLiteral("sheet-metal.legs"), QStringLiteral("30, 40, 30"));
  form->addRow(QStringLiteral("Legs, mm"), parts.legs);
  parts.bendAngles = SpecPartsLine(dialog, QStringLiteral("sheet-metal.bend-angles"), QStringLiteral("90, 90"));
  form->addRow(QStringLiteral("Bend angles, deg"), parts.bendAngles);
  parts.bendDirection =
      SpecPartsCombo(dialog, QStringLiteral("sheet-metal.bend-direction"), {QStringLiteral("up"), QStringLiteral("down")});
  form->addRow(QStringLiteral("Bend direction"), parts.bendDirection);
  layout->addLayout(form);
  layout->addWidget(DialogRefused(dialog, QStringLiteral("Every bend in this dialog turns the same way and takes the "
                                                         "same radius. A chain that alternates, or one whose bends "
                                                         "differ in radius, is a spec written by hand.")));
  layout->addWidget(Buttons(dialog, QStringLiteral("Fold"), QStringLiteral("sheet-metal")));

  QCheckBox* check = parts.nameTheKFactor;
  QDoubleSpinBox* kFactor = parts.kFactor;
  const auto follow = [check, kFactor] {
    const bool named = check->isChecked();
    kFactor->setEnabled(named);
    kFactor->setToolTip(named ? QString() : QStringLiteral("used when Name the k-factor is on"));
  };
  QObject::connect(check, &QCheckBox::toggled, dialog, follow);
  follow();
  return parts;
}

QJsonObject SheetMetalSpecFrom(const SheetMetalDialogParts& parts) {
  QJsonArray bends;
  const QString direction = parts.bendDirection->currentText();
  for (const QJsonValue& angle : SheetMetalCommaList(parts.bendAngles->text()))
    bends.append(QJsonObject{{QStringLiteral("angleDeg"), angle}, {QStringLiteral("direction"), direction}});
  QJsonObject spec{{QStringLiteral("name"), parts.name->text().trimmed()},
                   {QStringLiteral("thicknessMm"), parts.thickness->value()},
                   {QStringLiteral("widthMm"), parts.width->value()},
                   {QStringLiteral("bendRadiusMm"), parts.bendRadius->value()},
                   {QStringLiteral("legsMm"), SheetMetalCommaList(parts.legs->text())},
                   {QStringLiteral("bends"), bends}};
  if (parts.nameTheKFactor->isChecked()) spec.insert(QStringLiteral("kFactor"), parts.kFactor->value());
  return spec;
}

bool AskForSheetMetal(QWidget* parent, QJsonObject& spec) {
  const SheetMetalDialogParts parts = BuildSheetMetalDialog(parent);
  const std::unique_ptr<QDialog> owner(parts.dialog);
  SpecPartsOffer(parts.name, spec);
  if (parts.dialog->exec() != QDialog::Accepted) return false;
  spec = SheetMetalSpecFrom(parts);
  return true;
}

// ---- Sensitivity ----

SensitivityDialogParts BuildSensitivityDialog(QWidget* parent, const QString& part, const SpecPartBounds& bounds) {
  SensitivityDialogParts parts;
  parts.dialog = new QDialog(parent);
  QDialog* dialog = parts.dialog;
  dialog->setWindowTitle(QStringLiteral("Sensitivity"));
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(
      DialogNote(dialog, QStringLiteral("Sensitivity of one objective to the surface shape. The part is not changed.")));

  const std::array<double, 3>& low = bounds.minimum;
  const QString origin = QStringLiteral("0,0,0");
  const QString held = bounds.known ? QStringLiteral("%1,%2,%3").arg(SensitivityFigure(low[0]), SensitivityFigure(low[1]),
                                                                     SensitivityFigure(low[2]))
                                    : origin;
  const QString loaded =
      bounds.known ? QStringLiteral("%1,%2,%3").arg(SensitivityFigure(bounds.maximum[0]), SensitivityFigure(low[1]),
                                                    SensitivityFigure(low[2]))
                   : origin;

  auto* form = new QFormLayout;
  parts.name = SpecPartsLine(dialog, QStringLiteral("sensitivity.name"),
                             SpecDialogName(QStringLiteral("sensitivity"), part));
  form->addRow(QStringLiteral("Name"), parts.name);
  parts.objective = SpecPartsCombo(dialog, QStringLiteral("sensitivity.objective"),
                                   {QStringLiteral("compliance"), QStringLiteral("mass")});
  form->addRow(QStringLiteral("Objective"), parts.objective);
  parts.youngs = SpecPartsSpin(dialog, QStringLiteral("sensitivity.youngs"), 1, 0.1, 1000000000, 210000);
  form->addRow(QStringLiteral("Young's modulus, MPa"), parts.youngs);
  parts.poisson = SpecPartsSpin(dialog, QStringLiteral("sensitivity.poisson"), 3, -1, 0.5, 0.3);
  form->addRow(QStringLiteral("Poisson's ratio"), parts.poisson);
  parts.density = SpecPartsSpin(dialog, QStringLiteral("sensitivity.density"), 1, 0, 1000000, 7850);
  form->addRow(QStringLiteral("Density, kg/m³"), parts.density);
  parts.heldPlane = SpecPartsLine(dialog, QStringLiteral("sensitivity.held-plane"), held);
  form->addRow(QStringLiteral("Fixed Support plane, mm"), parts.heldPlane);
  parts.heldPlaneNormal = SpecPartsLine(dialog, QStringLiteral("sensitivity.held-plane-normal"), QStringLiteral("1,0,0"));
  form->addRow(QStringLiteral("Fixed Support plane normal"), parts.heldPlaneNormal);
  parts.loadPlane = SpecPartsLine(dialog, QStringLiteral("sensitivity.load-plane"), loaded);
  form->addRow(QStringLiteral("Load plane, mm"), parts.loadPlane);
  parts.loadPlaneNormal = SpecPartsLine(dialog, QStringLiteral("sensitivity.load-plane-normal"), QStringLiteral("1,0,0"));
  form->addRow(QStringLiteral("Load plane normal"), parts.loadPlaneNormal);
  parts.force = SpecPartsLine(dialog, QStringLiteral("sensitivity.force"), QStringLiteral("0,0,-100"));
  form->addRow(QStringLiteral("Force, N"), parts.force);
  parts.meshSize = SpecPartsSpin(dialog, QStringLiteral("sensitivity.mesh-size"), 3, 0.001, 1000, 4);
  form->addRow(QStringLiteral("Mesh size, mm"), parts.meshSize);
  parts.elementOrder =
      SpecPartsCombo(dialog, QStringLiteral("sensitivity.element-order"), {QStringLiteral("1"), QStringLiteral("2")});
  parts.elementOrder->setCurrentIndex(1);
  form->addRow(QStringLiteral("Element order"), parts.elementOrder);
  parts.filterRadius = SpecPartsSpin(dialog, QStringLiteral("sensitivity.filter-radius"), 3, 0.001, 1000, 8);
  form->addRow(QStringLiteral("Filter radius, mm"), parts.filterRadius);
  parts.trialStep = SpecPartsSpin(dialog, QStringLiteral("sensitivity.trial-step"), 4, 0.0001, 100, 0.1);
  form->addRow(QStringLiteral("Trial step, mm"), parts.trialStep);
  layout->addLayout(form);

  layout->addWidget(DialogNote(
      dialog, bounds.known ? QStringLiteral("Default planes: X = %1 mm and X = %2 mm. Mass needs a density.")
                                 .arg(SensitivityFigure(low[0]), SensitivityFigure(bounds.maximum[0]))
                           : QStringLiteral("Default planes at the origin. Mass needs a density.")));
  layout->addWidget(Buttons(dialog, QStringLiteral("Solve"), QStringLiteral("sensitivity")));
  return parts;
}

QJsonObject SensitivitySpecFrom(const SensitivityDialogParts& parts, const QString& part) {
  QJsonObject material{{QStringLiteral("youngsModulusMPa"), parts.youngs->value()},
                       {QStringLiteral("poissonsRatio"), parts.poisson->value()}};
  if (parts.density->value() > 0) material.insert(QStringLiteral("densityKgM3"), parts.density->value());
  return QJsonObject{
      {QStringLiteral("name"), parts.name->text().trimmed()},
      {QStringLiteral("of"), QFileInfo(part).fileName()},
      {QStringLiteral("objective"), parts.objective->currentText()},
      {QStringLiteral("material"), material},
      {QStringLiteral("restraint"),
       QJsonObject{{QStringLiteral("atMm"), Triple(parts.heldPlane)}, {QStringLiteral("normal"), Triple(parts.heldPlaneNormal)}}},
      {QStringLiteral("load"), QJsonObject{{QStringLiteral("atMm"), Triple(parts.loadPlane)},
                                           {QStringLiteral("normal"), Triple(parts.loadPlaneNormal)},
                                           {QStringLiteral("forceN"), Triple(parts.force)}}},
      {QStringLiteral("meshSizeMm"), parts.meshSize->value()},
      {QStringLiteral("elementOrder"), parts.elementOrder->currentText().toInt(nullptr, 10)},
      {QStringLiteral("filterRadiusMm"), parts.filterRadius->value()},
      {QStringLiteral("trialStepMm"), parts.trialStep->value()}};
}

bool AskForSensitivity(QWidget* parent, const QString& part, const SpecPartBounds& bounds, QJsonObject& spec) {
  const SensitivityDialogParts parts = BuildSensitivityDialog(parent, part, bounds);
  const std::unique_ptr<QDialog> owner(parts.dialog);
  SpecPartsOffer(parts.name, spec);
  if (parts.dialog->exec() != QDialog::Accepted) return false;
  spec = SensitivitySpecFrom(parts, part);
  return true;
}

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
  if (kind == QLatin1String("sensitivity")) return BuildSensitivityDialog(parent, part, bounds).dialog;
  if (kind == QLatin1String("sheetmetal")) return BuildSheetMetalDialog(parent).dialog;
  return nullptr;
}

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
  return QJsonObject();
}
