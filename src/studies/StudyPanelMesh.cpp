// The stress panel's mesh run: the spec written beside the part, the engine's mesh verb
// streamed in the part's folder, and the mesh kept with the size, order and part file
// stamp it was made for, so that a later change of any of them marks it stale.

#include "studies/StudyPanel.h"

#include "common/Explain.h"
#include "common/HandId.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QJsonDocument>

namespace {

constexpr int kStudyMeshLimitMs = 330000;

}  // namespace

void StudyPanel::BuildMeshRows(QFormLayout* form) {
  elementSize = new QDoubleSpinBox(this);
  HandId(elementSize, QStringLiteral("study.element-size"));
  elementSize->setRange(0.01, 1000);
  elementSize->setDecimals(3);
  elementSize->setValue(4);
  Row(form, QStringLiteral("StudyMeshSize"), QStringLiteral("Element size, mm"), elementSize);
  elementOrder = new QComboBox(this);
  HandId(elementOrder, QStringLiteral("study.element-order"));
  elementOrder->addItems({QStringLiteral("1"), QStringLiteral("2")});
  elementOrder->setCurrentIndex(1);
  form->addRow(QStringLiteral("Element order"), elementOrder);
  meshButton = new QPushButton(QStringLiteral("Mesh"), this);
  HandId(meshButton, QStringLiteral("study.mesh"));
  meshButton->setObjectName(QStringLiteral("StudyMeshNow"));
  form->addRow(QStringLiteral("Mesh first"), meshButton);
  progress = new QLabel(this);
  HandId(progress, QStringLiteral("study.progress"));
  progress->setTextFormat(Qt::PlainText);
  progress->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form->addRow(progress);
  info = new QLabel(this);
  info->setObjectName(QStringLiteral("StudyInfo"));
  info->setTextFormat(Qt::PlainText);
  info->setWordWrap(true);
  form->addRow(info);

  // A change of size or order while a mesh is on hand lets the window check the drawn mesh.
  connect(elementSize, &QDoubleSpinBox::valueChanged, this, [this] {
    if (!meshRecord.said.isEmpty()) emit MeshMade();
  });
  connect(elementOrder, &QComboBox::currentIndexChanged, this, [this] {
    if (!meshRecord.said.isEmpty()) emit MeshMade();
  });
  connect(meshButton, &QPushButton::clicked, this, [this] {
    QString why;
    if (!StartMesh(why)) info->setText(QStringLiteral("Mesh: %1").arg(why));
  });
}

QString StudyPanel::StudyName() const {
  return named->text().trimmed();
}

QString StudyPanel::InfoLine() const {
  return info->text();
}

int StudyPanel::OrderTyped() const {
  if (!elementOrder) return 2;
  bool whole = false;
  const int order = elementOrder->currentText().toInt(&whole);
  return whole ? order : 0;
}

StudyPlan StudyPanel::PlanNow() const {
  StudyPlan plan;
  plan.name = StudyName();
  plan.of = subjectPath;
  plan.materialName = MaterialChosenName();
  plan.materialFromCard = material->currentIndex() > 0;
  if (holds->currentIndex() > 0) plan.holds = holds->currentText().split(QStringLiteral(", "));
  plan.meshSizeMm = elementSize ? elementSize->value() : 0;
  plan.elementOrder = elementOrder ? elementOrder->currentIndex() + 1 : 2;
  for (const PickedFace& face : restraintFaces) plan.restraintFaces.append(face.token);
  for (const PickedFace& face : pressureFaces.isEmpty() ? forceFaces : pressureFaces) plan.loadFaces.append(face.token);
  // A face given by token stands in the chooser's picked item; several tokens, one a line.
  const auto tokensOf = [](const QComboBox* chooser, QString& one, QStringList& several) {
    if (!chooser || chooser->currentIndex() != 6 || !several.isEmpty()) return;
    const QStringList tokens = chooser->currentData().toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (tokens.size() == 1)
      one = tokens.first();
    else
      several = tokens;
  };
  tokensOf(heldOn, plan.restraintFace, plan.restraintFaces);
  tokensOf(pushedOn, plan.loadFace, plan.loadFaces);
  if (loadKind) {
    const int kind = loadKind->currentIndex();
    plan.loadKind = kind == 1 ? QStringLiteral("pressure") : kind == 2 ? QStringLiteral("coupling") : QStringLiteral("force");
  }
  if (pressure) plan.pressureMPa = pressure->value();
  if (caseBoxes[0]) {
    StudyLoadCase first;
    first.name = caseName->text().trimmed();
    for (size_t i = 0; i < 3; ++i) first.forceN[i] = caseBoxes[i]->value();
    plan.loadCases.append(first);
  }
  return plan;
}

bool StudyPanel::WriteSpecBeside(QString& folder, QString& fileName, QString& operand, QString& why) const {
  StudyPlan plan = PlanNow();
  const QFileInfo part(subjectPath);
  folder = part.absolutePath();
  plan.of = part.fileName();
  return WriteStudySpec(folder, plan.name, QStringLiteral(".study.json"), plan.ToJson(), fileName, operand, why);
}

bool StudyPanel::StartMesh(QString& why) {
  // A solve settled as running meshes the part itself, whoever started it.
  if (SolveRunning()) {
    why = QStringLiteral("a study is running in this window, and it meshes the part itself");
    return false;
  }
  if (!MeshMayStart(studyRun, meshRun, subjectPath, subjectNote, elementSize, why)) return false;
  QString folder;
  QString fileName;
  QString operand;
  if (!WriteSpecBeside(folder, fileName, operand, why)) return false;
  meshWhy.clear();
  linesSaid.clear();
  progress->setText(QStringLiteral("Generating mesh..."));
  const double size = elementSize->value();
  const int order = OrderTyped();
  const QString key = subjectPath + QLatin1Char('|') + FileStamp(subjectPath);
  meshStarted = QDateTime::currentMSecsSinceEpoch();
  // The run goes in the part's folder; the window's project root stays where it is, so
  // a verb started meanwhile does not land in this folder.
  meshRun = Engine::RunStreamingIn(
      this, folder, {QStringLiteral("cad"), QStringLiteral("mesh"), operand, QStringLiteral("--json")},
      [this](const QString& line) { SayProgress(line); },
      [this, folder, size, order, key](const EngineReply& reply) {
        meshOrder = order;
        meshSize = size;
        meshKey = key;
        ReadTheMesh(reply, folder);
      },
      kStudyMeshLimitMs);
  return true;
}

void StudyPanel::SayProgress(const QString& line) {
  linesSaid.append(line);
  progress->setText(linesSaid.mid(qMax(0, int(linesSaid.size()) - 4)).join(QLatin1Char('\n')));
}

void StudyPanel::ReadTheMesh(const EngineReply& reply, const QString& folder) {
  const bool read = TakeMeshReply(reply, linesSaid, meshStarted, folder, meshOrder, meshRecord.field,
                                  meshRecord.said, meshWhy);
  if (read) {
    info->setText(QStringLiteral("Mesh: %1").arg(ShortMeshSaid(meshRecord.said)));
    info->setToolTip(PlainTip(meshRecord.said));
  } else {
    info->setText(QStringLiteral("Mesh: %1").arg(meshWhy));
    info->setToolTip(QString());
  }
  emit MeshMade();
}

bool StudyPanel::MeshStale() const {
  if (meshRecord.said.isEmpty()) return false;
  if (!elementSize) return true;
  if (elementSize->value() != meshSize || OrderTyped() != meshOrder) return true;
  return subjectPath + QLatin1Char('|') + FileStamp(subjectPath) != meshKey;
}

FieldRecord StudyPanel::MeshDrawn() const {
  return MeshStale() ? FieldRecord() : meshRecord.field;
}
