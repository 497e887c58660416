// The thermal panel's spec and mesh run: the plan read from the form, written beside the
// part, the engine's mesh verb streamed in the part's folder, and the mesh kept with the
// size, order and part stamp it was made for.

#include "studies/ThermalPanel.h"
#include "studies/PanelControls.h"

#include "common/HandId.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QJsonDocument>

namespace {

constexpr int kThermalMeshLimitMs = 330000;

}  // namespace

void ThermalPanel::BuildStudyRows(QFormLayout* form) {
  conductivity = PanelControls::NumberBox(this, QStringLiteral("thermal.conductivity"), 0, 10000, 4, 0);
  form->addRow(QStringLiteral("Conductivity, W/m/K"), conductivity);
  // The first boundary; with no face chooser yet it sits on the plan's plane.
  boundaryKind = new QComboBox(this);
  HandId(boundaryKind, QStringLiteral("thermal.boundary-1.kind"));
  boundaryKind->addItems({QStringLiteral("Temperature"), QStringLiteral("Convection")});
  Row(form, QStringLiteral("ThermalBoundary1Kind"), QStringLiteral("Kind"), boundaryKind);
  heldWithin = PanelControls::NumberBox(this, QStringLiteral("thermal.boundary-1.held-within"), 0.0001, 100, 4, 0.01);
  Row(form, QStringLiteral("ThermalBoundary1Tolerance"), QStringLiteral("Selection tolerance, mm"), heldWithin);
  heldAt = PanelControls::NumberBox(this, QStringLiteral("thermal.boundary-1.held-at"), -273.15, 100000, 4, 20);
  Row(form, QStringLiteral("ThermalBoundary1Temperature"), QStringLiteral("Temperature, C"), heldAt);
  film = PanelControls::NumberBox(this, QStringLiteral("thermal.boundary-1.film"), 0.001, 1000000, 4, 500);
  Row(form, QStringLiteral("ThermalBoundary1Film"), QStringLiteral("Heat Transfer Coefficient, W/m2/K"), film);
  ambient = PanelControls::NumberBox(this, QStringLiteral("thermal.boundary-1.ambient"), -273.15, 100000, 4, 20);
  Row(form, QStringLiteral("ThermalBoundary1Ambient"), QStringLiteral("Ambient, C"), ambient);
  BuildHandRows(form);

  elementSize = PanelControls::NumberBox(this, QStringLiteral("thermal.element-size"), 0.01, 1000, 3, 4);
  Row(form, QStringLiteral("ThermalMeshSize"), QStringLiteral("Element size, mm"), elementSize);
  elementOrder = new QComboBox(this);
  HandId(elementOrder, QStringLiteral("thermal.element-order"));
  elementOrder->addItems({QStringLiteral("1"), QStringLiteral("2")});
  elementOrder->setCurrentIndex(1);
  form->addRow(QStringLiteral("Element order"), elementOrder);
  meshButton = new QPushButton(QStringLiteral("Mesh"), this);
  HandId(meshButton, QStringLiteral("thermal.mesh"));
  meshButton->setObjectName(QStringLiteral("ThermalMeshNow"));
  form->addRow(QStringLiteral("Mesh first"), meshButton);
  progress = new QLabel(this);
  HandId(progress, QStringLiteral("thermal.progress"));
  progress->setTextFormat(Qt::PlainText);
  progress->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form->addRow(progress);
  named = new QLineEdit(QStringLiteral("thermalstudy"), this);
  HandId(named, QStringLiteral("thermal.named"));
  named->setObjectName(QStringLiteral("ThermalName"));
  form->addRow(QStringLiteral("Name"), named);
  info = new QLabel(this);
  info->setObjectName(QStringLiteral("ThermalInfo"));
  info->setTextFormat(Qt::PlainText);
  info->setWordWrap(true);
  form->addRow(info);

  connect(meshButton, &QPushButton::clicked, this, [this] {
    QString why;
    if (!StartMesh(why)) info->setText(QStringLiteral("Mesh: %1").arg(why));
  });
}

QString ThermalPanel::InfoLine() const {
  return info->text();
}

ThermalPlan ThermalPanel::PlanNow() const {
  ThermalPlan plan;
  plan.name = named->text().trimmed();
  plan.of = subjectPath;
  const QString card = material->currentData().toString();
  plan.fromCard = !card.isEmpty();
  plan.card = card;
  plan.conductivityWmK = conductivity->value();
  ThermalBoundary& first = plan.boundaries[0];
  first.kind = boundaryKind->currentIndex() == 0 ? 1 : 2;
  first.toleranceMm = heldWithin->value();
  first.temperatureC = heldAt->value();
  first.filmWm2K = film->value();
  first.ambientC = ambient->value();
  ThermalPlaceOn place;
  PlaceFrom(firstFace, 0, place);
  first.atMm = place.atMm;
  first.normal = place.normal;
  first.face = place.face;
  first.faces = place.faces;
  // The second boundary's kind chooser offers None first.
  ThermalBoundary& second = plan.boundaries[1];
  second.kind = secondKind->currentIndex();
  second.toleranceMm = secondWithin->value();
  second.temperatureC = secondAt->value();
  second.filmWm2K = secondFilm->value();
  second.ambientC = secondAmbient->value();
  PlaceFrom(secondFace, 4, place);
  second.atMm = place.atMm;
  second.normal = place.normal;
  second.face = place.face;
  second.faces = place.faces;
  plan.powerW = power->value();
  PlaceFrom(powerFace, 1, plan.powerOn);
  plan.meshSizeMm = elementSize->value();
  plan.elementOrder = elementOrder->currentIndex() + 1;
  return plan;
}

bool ThermalPanel::WriteSpecBeside(QString& folder, QString& fileName, QString& operand, QString& why) const {
  ThermalPlan plan = PlanNow();
  why = plan.WhyItCannotBeWritten();
  if (!why.isEmpty()) return false;
  const QFileInfo part(subjectPath);
  folder = part.absolutePath();
  plan.of = part.fileName();
  return WriteStudySpec(folder, plan.name, QStringLiteral(".thermalstudy.json"), plan.ToJson(), fileName, operand, why);
}

bool ThermalPanel::StartMesh(QString& why) {
  // A solve settled as running meshes the part itself, whoever started it.
  if (SolveRunning()) {
    why = QStringLiteral("a study is running in this window, and it meshes the part itself");
    return false;
  }
  if (!MeshMayStart(solveRun, meshRun, subjectPath, subjectNote, elementSize, why)) return false;
  QString folder;
  QString fileName;
  QString operand;
  if (!WriteSpecBeside(folder, fileName, operand, why)) return false;
  meshWhy.clear();
  progressLines.clear();
  progress->setText(QStringLiteral("Meshing %1...").arg(QFileInfo(subjectPath).fileName()));
  const double size = elementSize->value();
  const int order = elementOrder->currentIndex() + 1;
  const QString key = subjectPath + QLatin1Char('|') + subjectStamp;
  meshStarted = QDateTime::currentMSecsSinceEpoch();
  // The run goes in the part's folder; the window's project root stays where it is, so
  // a verb started meanwhile does not land in this folder.
  meshRun = Engine::RunStreamingIn(
      this, folder, {QStringLiteral("cad"), QStringLiteral("mesh"), operand, QStringLiteral("--json")},
      [this](const QString& line) { SayProgress(line); },
      [this, folder, size, order, key](const EngineReply& reply) {
        meshSizeUsed = size;
        meshOrderUsed = order;
        meshKey = key;
        ReadTheMesh(reply, folder);
      },
      kThermalMeshLimitMs);
  return true;
}

void ThermalPanel::SayProgress(const QString& line) {
  progressLines.append(line);
  progress->setText(progressLines.mid(qMax(0, int(progressLines.size()) - 4)).join(QLatin1Char('\n')));
}

void ThermalPanel::ReadTheMesh(const EngineReply& reply, const QString& folder) {
  const bool read =
      TakeMeshReply(reply, progressLines, meshStarted, folder, meshOrderUsed, meshField, meshSaid, meshWhy);
  info->setText(QStringLiteral("Mesh: %1").arg(read ? meshSaid : meshWhy));
  emit MeshMade();
}

bool ThermalPanel::MeshStale() const {
  if (meshSaid.isEmpty()) return false;
  if (!elementSize) return true;
  if (elementSize->value() != meshSizeUsed || elementOrder->currentIndex() + 1 != meshOrderUsed) return true;
  return subjectPath + QLatin1Char('|') + subjectStamp != meshKey;
}

FieldRecord ThermalPanel::MeshDrawn() const {
  return MeshStale() ? FieldRecord() : meshField;
}
