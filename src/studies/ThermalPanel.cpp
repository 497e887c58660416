#include "studies/ThermalPanel.h"

#include "common/HandId.h"

#include <QFileInfo>
#include <QFormLayout>

ThermalPanel::ThermalPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ThermalPanel"));
  auto* form = new QFormLayout(this);
  partLine = new QLabel(QStringLiteral("No part open."), this);
  partLine->setObjectName(QStringLiteral("ThermalPartLine"));
  partLine->setTextFormat(Qt::PlainText);
  form->addRow(QStringLiteral("Part"), partLine);
  // Without the engine's material library the chooser offers typed figures only.
  material = new QComboBox(this);
  HandId(material, QStringLiteral("thermal.material"));
  material->addItem(QStringLiteral("Custom"), QString());
  Row(form, QStringLiteral("ThermalMaterialChoice"), QStringLiteral("Material"), material);
  BuildStudyRows(form);
}

void ThermalPanel::SetSubject(const QString& partPath, const QString& note) {
  // The same unchanged file, measured or being measured, is still the subject.
  if (!partPath.isEmpty() && partPath == subjectPath && note == subjectNote && FileStamp(partPath) == subjectStamp &&
      (measured || measuring))
    return;
  // Faces taken on another part name nothing on this one.
  for (PickedFace& face : picked)
    if (!face.token.isEmpty() && face.part != partPath) face = PickedFace();
  subjectPath = partPath;
  subjectNote = note;
  subjectStamp = FileStamp(partPath);
  partLine->setText(partPath.isEmpty() ? (note.isEmpty() ? QStringLiteral("No part open.") : note) : partPath);
  if (!partPath.isEmpty())
    named->setText(StudyNameOf(QFileInfo(partPath).completeBaseName(), QStringLiteral("thermalstudy")));
  MeasureSubject();
}

void ThermalPanel::Settle(const Settlement& settled) {
  settlement = settled;
  emit Settled();
}

QStringList ThermalPanel::UsableMaterials() const {
  QStringList usable;
  for (int i = 1; i < material->count(); ++i) {
    const QString data = material->itemData(i).toString();
    if (!data.isEmpty()) usable.append(data);
  }
  return usable;
}
