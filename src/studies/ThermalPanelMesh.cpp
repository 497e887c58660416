// The thermal panel's spec and mesh run: the plan read from the form, written beside the
// part, the engine's mesh verb streamed in the part's folder, and the mesh kept with the
// size, order and part stamp it was made for.

#include "studies/ThermalPanel.h"

#include "records/MeshAnswer.h"

#include "studies/BodyMaterials.h"
#include "studies/PanelControls.h"

#include "common/EngineWords.h"
#include "common/HandId.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCheckBox>
#include <QJsonDocument>
#include <QLocale>

namespace {

constexpr int kThermalMeshLimitMs = 330000;

}  // namespace

QString ThermalPanel::InfoLine() const {
  return info ? info->text() : QString();
}

ThermalPlan ThermalPanel::PlanNow() const {
  ThermalPlan plan;
  plan.name = named->text().trimmed();
  // The form's starting name is no study's own: a study left at it is named after its
  // part, as a stress study is, so that its file is "<part>.thermalstudy.json" and not
  // "thermalstudy.thermalstudy.json".
  if (plan.name == QLatin1String("thermalstudy") && !subjectPath.isEmpty())
    plan.name = StudyNameOf(QFileInfo(subjectPath).completeBaseName(), plan.name);
  plan.of = subjectPath;
  // Only the typed item, or a chooser with nothing in it, stands for typed values; with
  // no item chosen the study asks for a card, whose name the name box holds.
  plan.fromCard = material->count() > 0 && !material->currentData(Qt::UserRole + 1).toBool();
  plan.card = plan.fromCard ? cardNamed : QString();
  plan.conductivityWmK = conductivity->value();
  if (solids > 1) plan.bodies = bodies->Plan();
  plan.densityKgM3 = density->value();
  plan.specificHeatJkgK = specificHeat->value();
  plan.youngsModulusMPa = youngs->value();
  plan.poissonsRatio = poisson->value();
  plan.thermalExpansionPerK = expansion->value();
  for (int b = 0; b < 2; ++b) {
    const BoundaryRow& row = boundaries[size_t(b)];
    ThermalBoundary& boundary = plan.boundaries[size_t(b)];
    // The second boundary's kind chooser offers None first.
    boundary.kind = b == 0 ? row.kind->currentIndex() + 1 : row.kind->currentIndex();
    boundary.toleranceMm = row.within->value();
    boundary.temperatureC = row.at->value();
    boundary.filmWm2K = row.film->value();
    boundary.ambientC = row.ambient->value();
    ThermalPlaceOn place;
    PlaceFrom(row.face, b == 0 ? 0 : 4, place);
    boundary.atMm = place.atMm;
    boundary.normal = place.normal;
    boundary.face = place.face;
    boundary.faces = place.faces;
  }
  plan.powerW = power->value();
  PlaceFrom(powerFace, 1, plan.powerOn);
  plan.fluxWm2 = flux->value();
  PlaceFrom(fluxFace, 2, plan.fluxOn);
  plan.emissivity = emissivity->value();
  plan.surroundC = surround->value();
  PlaceFrom(radiatesFace, 3, plan.radiationOn);
  plan.transient = transient->isChecked();
  plan.seconds = seconds->value();
  plan.stepSeconds = stepSeconds->value();
  plan.initialC = initialC->value();
  // Read whether or not the study is transient: the plan's check speaks of a bad
  // instant only for a transient study.
  for (const QString& piece : strainedAt->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString trimmed = piece.trimmed();
    if (trimmed.isEmpty()) continue;
    bool read = false;
    const double at = QLocale::c().toDouble(trimmed, &read);
    if (!read) {
      plan.stressAtSWhyNot =
          QStringLiteral("the instants to strain at read \"%1\", which is not a number of seconds").arg(trimmed);
      plan.stressAtS.clear();
      break;
    }
    plan.stressAtS.append(at);
  }
  plan.thermalStress = thermalStress->isChecked();
  PlaceFrom(heldFace, -1, plan.restraintOn);
  plan.fixes = fixes->currentText();
  plan.stressFreeC = stressFree->value();
  const int kind = loadKind->currentIndex();
  plan.load = kind == 1 ? QStringLiteral("force") : kind == 2 ? QStringLiteral("pressure") : QStringLiteral("none");
  PlaceFrom(pushedFace, -1, plan.loadOn);
  for (int i = 0; i < 3; ++i) plan.forceN[size_t(i)] = force[size_t(i)]->value();
  plan.pressureMPa = pressure->value();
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
  emit MeshWriting();
  if (!WriteSpecBeside(folder, fileName, operand, why)) return false;
  meshWhy.clear();
  progressLines.clear();
  progress->setText(QStringLiteral("Meshing %1...").arg(QFileInfo(subjectPath).fileName()));
  const double size = elementSize->value();
  const int order = elementOrder->currentIndex() + 1;
  const QString key = subjectPath + QLatin1Char('|') + stamp;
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
  NoteWhatCanBeRun();
  return true;
}

void ThermalPanel::SayProgress(const QString& line) {
  if (!runPath.isEmpty() && runPath != outcomeOf && solveRun.Alive()) {
    // The lines of a solve belong to its part, kept with it while another is in front.
    auto kept = keptOutcomes.find(runPath);
    if (kept != keptOutcomes.end()) kept->progressLines.append(line);
    return;
  }
  progressLines.append(line);
  ShowTheLastLines();
  UpdateStage();
}

void ThermalPanel::ShowTheLastLines(const QString& saidAbove) {
  // The lines are kept as the engine wrote them; the panel shows them in the person's units.
  // A refusal the engine wrote as its last line is the sentence the panel settled on, and
  // is read once.
  const QString above = WindowWordsInUnits(saidAbove).simplified();
  QStringList shown;
  for (const QString& said : std::as_const(progressLines)) {
    const QString line = WindowWordsInUnits(said);
    // The line above reads as a sentence, its first letter made a capital.
    if (!above.isEmpty() && !line.trimmed().isEmpty() && above.contains(line.simplified(), Qt::CaseInsensitive))
      continue;
    shown << line;
  }
  linesShown = shown.mid(qMax(0, int(shown.size()) - 4)).join(QLatin1Char('\n'));
  linesShownUnder = saidAbove;
  progress->setText(linesShown);
}

void ThermalPanel::ReadTheMesh(const EngineReply& reply, const QString& folder) {
  const bool read =
      TakeMeshReply(reply, progressLines, meshStarted, folder, meshOrderUsed, meshField, meshSaid, meshWhy);
  info->setText(QStringLiteral("Mesh: %1").arg(read ? meshSaid : meshWhy));
  if (!read) LearnTheNodeLimit(meshWhy);
  // A refusal the outcome line above says already, as a solve refused at the same size
  // does, is not said again under it; one no other line says stays.
  if (!read && !progressLines.isEmpty()) ShowTheLastLines(outcomeLine->text());
  NoteWhatCanBeRun();
  emit MeshMade();
}

void ThermalPanel::LearnTheNodeLimit(const QString& refusal) {
  const qint64 nodes = NodesAllowedSaid(refusal);
  if (nodes <= 0 || nodes == nodesAllowed) return;
  nodesAllowed = nodes;
  NoteTheCost();
}

bool ThermalPanel::MeshStale() const {
  if (meshSaid.isEmpty()) return false;
  if (!elementSize) return true;
  if (elementSize->value() != meshSizeUsed || elementOrder->currentIndex() + 1 != meshOrderUsed) return true;
  return subjectPath + QLatin1Char('|') + stamp != meshKey;
}

FieldRecord ThermalPanel::MeshDrawn() const {
  return MeshStale() ? FieldRecord() : meshField;
}
