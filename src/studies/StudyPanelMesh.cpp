// The stress panel's mesh run: the spec written beside the part, the engine's mesh verb
// streamed in the part's folder, and the mesh kept with the size, order and part file
// stamp it was made for, so that a later change of any of them marks it stale.

#include "studies/StudyPanel.h"

#include "common/EngineWords.h"
#include "common/Explain.h"
#include "common/HandId.h"
#include "records/ConditionCarry.h"
#include "records/MeshAnswer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

constexpr int kStudyMeshLimitMs = 330000;

}  // namespace

int StudyPanel::OrderTyped() const {
  if (!elementOrder) return 2;
  bool whole = false;
  const int order = elementOrder->currentText().toInt(&whole);
  return whole ? order : 0;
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
  emit MeshWriting();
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
  NoteWhatCanBeRun();
  return true;
}

void StudyPanel::SayProgress(const QString& line) {
  if (!runPath.isEmpty() && runPath != outcomeOf && studyRun.Alive()) {
    // The lines of a solve belong to its part, kept with it while another is in front.
    auto kept = keptOutcomes.find(runPath);
    if (kept != keptOutcomes.end()) kept->settlement.engineLines.append(line);
    return;
  }
  linesSaid.append(line);
  // The lines are kept as the engine wrote them; the panel shows them in the person's units.
  if (progress) {
    QStringList shown;
    for (const QString& said : linesSaid.mid(qMax(0, int(linesSaid.size()) - 4)))
      shown << WindowWordsInUnits(said);
    progress->setText(shown.join(QLatin1Char('\n')));
  }
  UpdateStage();
}

void StudyPanel::LearnTheNodeLimit(const QString& refusal) {
  const qint64 nodes = NodesAllowedSaid(refusal);
  if (nodes <= 0 || nodes == nodesAllowed) return;
  nodesAllowed = nodes;
  NoteTheCost();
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
    LearnTheNodeLimit(meshWhy);
  }
  NoteWhatCanBeRun();
  emit MeshMade();
}

bool StudyPanel::MeshStale() const {
  if (meshRecord.said.isEmpty()) return false;
  if (!elementSize) return true;
  if (elementSize->value() != meshSize || OrderTyped() != meshOrder) return true;
  return subjectPath + QLatin1Char('|') + FileStamp(subjectPath) != meshKey;
}

bool StudyPanel::MeshOfThePart() const {
  return !meshRecord.said.isEmpty() && !subjectPath.isEmpty() && meshKey.startsWith(subjectPath + QLatin1Char('|'));
}

FieldRecord StudyPanel::MeshDrawn() const {
  return MeshStale() ? FieldRecord() : meshRecord.field;
}
