// The Mass Properties dialog: the figures the engine measured on the part in hand, as
// the last answer of a load or edit gave them, converted into the person's units. The
// window measures nothing itself.
#include "window/part/PartCommandsFamily.h"

#include "window/PartOnSession.h"
#include "window/part/PartCommandsContext.h"

#include "common/Figures.h"
#include "common/HandId.h"
#include "common/RecordFields.h"
#include "engine/EngineSession.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kMassNoPart = QStringLiteral("No part is open for editing. Use Part > Editing > Open.");
const QString kMassNoFigures = QStringLiteral("The part has no measured figures yet.");
const QString kMassNoMaterial = QStringLiteral("No material on the part, so no mass. Set one in Material.");

// A converted unit in print form after a number: no blank before a lone degree sign.
QString MassJoined(const QString& numbers, const QString& unit) {
  const QString shown = Figures::InPrint(Figures::DisplayUnit(unit));
  if (shown == QStringLiteral("\u00B0")) return numbers + shown;
  return numbers + u' ' + shown;
}

// Three numbers that share a unit, such as a centre of mass or a row of the inertia
// tensor; empty when the value is not an array of three. Fixed decimals keep their
// trailing zeros so that the three line up.
QString MassTriple(const QJsonValue& value, const QString& unit) {
  const QJsonArray three = value.toArray();
  if (!value.isArray() || three.size() != 3) return {};
  const Figures::Setting& now = Figures::Now();
  QStringList numbers;
  QString converted = unit;
  for (const QJsonValue& entry : three) {
    const Figures::Converted c = Figures::InSystem(entry.toDouble(), unit, now.system);
    converted = c.unit;
    if (!entry.isDouble()) {
      numbers << RecordFields::kNone;
      continue;
    }
    numbers << (now.decimals < 0 ? Figures::Number(c.value, 4)
                                 : Figures::Places(c.value, now.decimals, Figures::Zeros::Keep));
  }
  return MassJoined(numbers.join(QStringLiteral(", ")), converted);
}

// The three extents of the bounding box, trailing zeros trimmed.
QString MassBox(const QJsonValue& value) {
  const QJsonArray three = value.toArray();
  if (!value.isArray() || three.size() != 3) return {};
  const Figures::Setting& now = Figures::Now();
  const int places = now.decimals < 0 ? 3 : now.decimals;
  QStringList numbers;
  QString converted = QStringLiteral("mm");
  for (const QJsonValue& entry : three) {
    const Figures::Converted c = Figures::InSystem(entry.toDouble(), QStringLiteral("mm"), now.system);
    converted = c.unit;
    numbers << (entry.isDouble() ? Figures::Places(c.value, places, Figures::Zeros::Trim) : RecordFields::kNone);
  }
  return MassJoined(numbers.join(QStringLiteral(" x ")), converted);
}

// A figure the engine did not give shows as missing, never as a measured zero.
QString MassFigure(const QJsonValue& value, const QString& unit) {
  if (!value.isDouble()) return RecordFields::kNone;
  return Figure(value.toDouble(), unit, 4);
}

}  // namespace

PartCommandsFamily::PartCommandsFamily(PartCommandsContext& window) : window(window) {}

PartCommandsFamily::~PartCommandsFamily() = default;

QList<QPair<QString, QString>> PartCommandsFamily::MassPropertiesRows(const QJsonObject& answer) {
  QList<QPair<QString, QString>> rows;
  const QJsonObject measured = answer.value(QStringLiteral("measured")).toObject();
  if (measured.isEmpty()) return rows;
  rows.append({QStringLiteral("Volume"), MassFigure(measured.value(QStringLiteral("volumeMm3")), QStringLiteral("mm3"))});
  rows.append({QStringLiteral("Surface area"),
               MassFigure(measured.value(QStringLiteral("areaMm2")), QStringLiteral("mm2"))});
  rows.append({QStringLiteral("Bounding box"), MassBox(measured.value(QStringLiteral("sizeMm")))});
  rows.append({QStringLiteral("Centre of mass"),
               MassTriple(measured.value(QStringLiteral("centreOfMassMm")), QStringLiteral("mm"))});
  const QJsonValue solids = measured.value(QStringLiteral("solids"));
  const bool whole = solids.isDouble() && solids.toDouble() == std::floor(solids.toDouble());
  rows.append({QStringLiteral("Solids"), whole ? QString::number(solids.toInteger()) : RecordFields::kNone});
  const QJsonObject mass = answer.value(QStringLiteral("mass")).toObject();
  if (mass.isEmpty()) {
    rows.append({QStringLiteral("Mass"), kMassNoMaterial});
    return rows;
  }
  rows.append({QStringLiteral("Mass"), MassFigure(mass.value(QStringLiteral("kg")), QStringLiteral("kg"))});
  rows.append({QStringLiteral("Density"), MassFigure(mass.value(QStringLiteral("densityKgM3")), QStringLiteral("kg/m3"))});
  const QJsonArray tensor =
      answer.value(QStringLiteral("inertia")).toObject().value(QStringLiteral("kgMm2")).toArray();
  if (tensor.size() == 3) {
    const QStringList names{QStringLiteral("Ixx Ixy Ixz"), QStringLiteral("Iyx Iyy Iyz"),
                            QStringLiteral("Izx Izy Izz")};
    for (int i = 0; i < 3; ++i)
      rows.append({QStringLiteral("Inertia %1").arg(names[i]), MassTriple(tensor[i], QStringLiteral("kg mm2"))});
  }
  return rows;
}

void PartCommandsFamily::ShowMassProperties() {
  auto* dialog = new QDialog(&window.Host());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QStringLiteral("Mass Properties"));
  auto* layout = new QVBoxLayout(dialog);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  // Each dialog shows the answer as it was when it opened; later edits do not reach it.
  const EngineSession* session = window.Session();
  const bool live = session && session->alive && !window.PartInHand().lastAnswer.isEmpty();
  const QList<QPair<QString, QString>> rows =
      live ? MassPropertiesRows(window.PartInHand().lastAnswer) : QList<QPair<QString, QString>>{};
  auto plain = [dialog](const QString& text) {
    auto* label = new QLabel(text, dialog);
    label->setTextFormat(Qt::PlainText);
    return label;
  };
  if (!live) {
    form->addRow(plain(kMassNoPart));
  } else if (rows.isEmpty()) {
    form->addRow(plain(kMassNoFigures));
  } else {
    for (const auto& row : rows) {
      QLabel* value = plain(row.second);
      value->setTextInteractionFlags(Qt::TextSelectableByMouse);
      form->addRow(plain(row.first), value);
    }
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  HandIdButtons(buttons, QStringLiteral("mass-properties"));
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
  HandId(dialog, QStringLiteral("mass-properties"));
  massPropertiesDialog = dialog;
  dialog->show();
}
