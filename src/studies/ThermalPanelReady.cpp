// Whether the thermal study can run, and why not in a short and a long reason; the
// rows its choices leave out of use; what a run costs; the step list and the stage.

#include "studies/PanelControls.h"
#include "studies/ThermalPanel.h"

#include "common/Explain.h"
#include "common/FigureChosen.h"
#include "common/Figures.h"
#include "common/Preferences.h"
#include "common/RecordFields.h"
#include "records/MeshAnswer.h"
#include "studies/BodyMaterials.h"
#include "studies/StudyStageBox.h"
#include "studies/StudyStepsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace {

// The engine's own limits, stated for the person and never enforced here.
constexpr int kEngineCeilingS = 600;
constexpr int kEngineEachS = 300;

QString ThermalNothingSelectedReason(const QString& note) {
  return note.isEmpty() ? QStringLiteral("nothing with a solid behind it is open; a study is set up on the selection")
                        : QStringLiteral("%1; a study is set up on the selection, never on a typed file name").arg(note);
}

// What holds Solve while the window itself is at work on the study, not a refusal.
const QString kThermalFindingFaces = QStringLiteral("finding the picked faces again");
const QString kThermalListingBodies = QStringLiteral("listing the bodies");
const QString kThermalReadingLibrary = QStringLiteral("the material library is still being read");

QString ThermalCannotSolve(const QString& reason) { return QStringLiteral("Cannot solve: %1.").arg(reason); }

// A steady study with nothing on the part but its first boundary: no heat in or out
// anywhere else, so the whole part sits at that one temperature and there is nothing to
// solve. A transient study still has its start to carry towards the boundary.
bool ThermalNothingActsButOneBoundary(const ThermalPlan& plan) {
  return !plan.transient && plan.powerW == 0 && plan.fluxWm2 == 0 && !(plan.emissivity > 0) &&
         plan.boundaries[1].kind == 0;
}

// Why a body's temperature is set by nothing, steady, where the bodies listed tell it
// before the engine does: no held temperature, film or radiating face reaches it, through
// the bodies touching it either, so any temperature is as steady as another. Empty when
// every body is reached, in time (the start sets it), or where the listing cannot tell (a
// condition on a plane, a face it does not hold).
QString ThermalNothingSets(const ThermalPlan& plan, const BodyMaterials* bodies) {
  if (!bodies || plan.transient) return QString();
  QStringList setting;
  const auto take = [&setting](const QString& face, const QStringList& faces) {
    const QStringList each = face.isEmpty() ? faces : QStringList{face};
    setting << each;
    return !each.isEmpty();
  };
  for (const ThermalBoundary& boundary : plan.boundaries)
    if (boundary.kind != 0 && !take(boundary.face, boundary.faces)) return QString();
  if (plan.emissivity > 0 && !take(plan.radiationOn.face, plan.radiationOn.faces)) return QString();
  const QList<int> loose = bodies->Unreached(setting);
  if (loose.isEmpty()) return QString();
  return loose.size() == 1
             ? QStringLiteral("nothing sets the temperature of %1; hold one of its faces at a temperature or cool "
                              "it by convection")
                   .arg(LooseNames(loose))
             : QStringLiteral("nothing sets the temperature of %1; hold a face of each at a temperature or cool each "
                              "by convection")
                   .arg(LooseNames(loose));
}

}  // namespace

QString ThermalPanel::UnsetNote() { return QStringLiteral("nothing with a solid behind it is open"); }

QString ThermalPanel::SolveTipUnset() {
  return PlainTip(ThermalCannotSolve(Engine::Locate().isEmpty() ? PanelControls::NoEngineReason() : ThermalNothingSelectedReason(UnsetNote())));
}

void ThermalPanel::Reason(const QString& objectName, const QString& text) {
  if (QWidget* widget = findChild<QWidget*>(objectName)) Explain::For(widget, info, text);
}

void ThermalPanel::WhatBlocks(QString& shortReason, QString& longReason) const {
  shortReason.clear();
  longReason.clear();
  const QString partName = QFileInfo(subjectPath).fileName();
  if (solveRun.Alive() && !runPath.isEmpty() && runPath != outcomeOf) {
    // A solve of another part goes on while this one is in front; its answer stays with it.
    const QString away = QFileInfo(runPath).completeBaseName();
    shortReason = QStringLiteral("the study of %1 is running").arg(away);
    longReason = QStringLiteral("the study of %1 is running; its answer stays with %1, shown when it is in front again")
                     .arg(away);
  } else if (solveRun.Alive()) {
    shortReason = QStringLiteral("a study is running");
    longReason = QStringLiteral("a study is running here");
  } else if (Engine::Locate().isEmpty()) {
    shortReason = QStringLiteral("the engine is not beside this window");
    longReason = PanelControls::NoEngineReason();
  } else if (subjectPath.isEmpty()) {
    shortReason = subjectNoteIsWhy ? subjectNote : QStringLiteral("nothing is selected");
    longReason = ThermalNothingSelectedReason(subjectNote);
  } else if (measuring) {
    shortReason = QStringLiteral("the part is being measured");
    longReason = QStringLiteral("%1 is being measured; until it answers there are no faces to hold or cool").arg(partName);
  } else if (!measured) {
    shortReason = QStringLiteral("the part was not measured");
    longReason = measureWhy.isEmpty()
                     ? QStringLiteral("this part has not been measured, so it has no faces to hold or cool")
                     : measureWhy;
  } else if (const QString side = SideNotNamed(); !side.isEmpty()) {
    shortReason = QStringLiteral("a side with no face");
    longReason = side;
  } else if (QString faces = BoundaryFacesWhy(shortReason); !faces.isEmpty()) {
    longReason = faces;
  } else if (!carriedSentence.isEmpty()) {
    shortReason = std::any_of(lost.begin(), lost.end(), [](bool gone) { return gone; })
                      ? QStringLiteral("a condition was not kept in the edit")
                      : kThermalFindingFaces;
    longReason = carriedSentence;
  } else if (solids > 1 && bodies->RowCount() == 0) {
    shortReason = bodies->Listing() ? kThermalListingBodies : QStringLiteral("the bodies were not listed");
    longReason = bodies->Blocking(partName);
  } else if (!libraryAnswered) {
    shortReason = kThermalReadingLibrary;
    longReason = QStringLiteral("the material shelf is still running; the chooser above has only the typed option until "
                                "it answers");
  } else if (reading) {
    shortReason = QStringLiteral("reading the chosen card");
    longReason = QStringLiteral("%1's card is still being read").arg(cardBeingRead);
  } else if (!cardWhy.isEmpty()) {
    shortReason = QStringLiteral("the chosen card carries no conductivity");
    longReason = cardWhy;
  } else {
    const ThermalPlan plan = PlanNow();
    longReason = plan.WhyItCannotBeWritten();
    shortReason = longReason.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(','), 0, 0);
    if (longReason.isEmpty() && ThermalNothingActsButOneBoundary(plan)) {
      const QString lacks = HeatValueLacking();
      shortReason = lacks.isEmpty() ? QStringLiteral("Required: Heat Source or Heat Flux face") : lacks;
      longReason = lacks.isEmpty()
                       ? QStringLiteral("one hold and no power is a part at one temperature, which is arithmetic and not "
                                        "a solve; put heat in on a Heat Source or Heat Flux face, or set a second "
                                        "boundary")
                       : QStringLiteral("one hold and no power is a part at one temperature, which is arithmetic and not "
                                        "a solve; the face is set, so give it a %1 other than 0, or set a second "
                                        "boundary")
                             .arg(lacks.mid(QStringLiteral("Required: ").size()).toLower());
    }
    if (longReason.isEmpty()) {
      longReason = ThermalNothingSets(plan, bodies);
      shortReason = longReason;
    }
  }
}

void ThermalPanel::NoteWhatCanBeRun() {
  if (!solveButton || !stopButton) return;
  const bool running = solveRun.Alive();
  stopButton->setEnabled(running);
  if (measured) {
    const double extents[3] = {boxSize[0], boxSize[1], boxSize[2]};
    // Held while a solve or a mesh runs: the box shows the size that run was sent with.
    FitElementSizeToPart(elementSize, extents, sizeTyped || running || meshRun.Alive(), sizeBeingSet);
  }
  Reason(QStringLiteral("ThermalStop"), running ? QStringLiteral("kills the engine where it stands; a study given up on "
                                                                 "halfway has no peak and no verdict")
                                                : QStringLiteral("nothing is running, so there is nothing to stop"));
  QString shortReason;
  QString longReason;
  WhatBlocks(shortReason, longReason);
  const bool meshAlive = meshRun.Alive();
  solveButton->setEnabled(longReason.isEmpty() && !meshAlive);
  if (meshButton) {
    // A mesh needs the part and a size, not the material or the heat a solve needs: the
    // button meshes whenever the ribbon's Mesh would, and says why not when it cannot.
    QString meshReason;
    if (SolveRunning())
      meshReason = QStringLiteral("a study is running in this window, and it meshes the part itself");
    else if (MeshMayStart(solveRun, meshRun, subjectPath, subjectNote, elementSize, meshReason))
      meshReason = PlanNow().WhyItCannotBeWritten();
    meshButton->setEnabled(meshReason.isEmpty());
    Reason(QStringLiteral("ThermalMeshNow"), meshReason.isEmpty()
                                                 ? QStringLiteral("Generate and inspect the mesh before solving.")
                                                 : QStringLiteral("Cannot mesh: %1").arg(meshReason));
  }
  Reason(QStringLiteral("ThermalRun"), longReason.isEmpty()
                                           ? QStringLiteral("writes the study beside the part and solves it")
                                           : ThermalCannotSolve(longReason));
  solveButton->setText(QStringLiteral("Solve"));
  // The window's own work under way holds Solve for a moment; the line under it refuses
  // nothing for that, as it does not while the part is measured or its card read.
  const bool atWork = shortReason == kThermalFindingFaces || shortReason == kThermalListingBodies ||
                      (libraryAsked && shortReason == kThermalReadingLibrary);
  // Nothing holds Solve, but the last solve did not come through: the line above its
  // outcome says that, not that all is ready, and the outcome line under it says why.
  ShowStudyProgress(cannotLine, partLine, running, meshAlive, measuring || reading || atWork, longReason, shortReason,
                    settlement.outcome == Solved,
                    settlement.outcome == Stopped || settlement.outcome == TimedOut,
                    settlement.outcome == Failed || settlement.outcome == Refused ||
                        settlement.outcome == Unreadable);
  // With no part in hand the form's "thermalstudy" is only the file name a study would
  // fall back on, not a name of anything shown: the steps then name no study.
  // A record on its tab with no part in hand names the study as the record does.
  if (stepsView) HoldTheTypedRowInPlace();
  if (stepsView && named)
    stepsView->SetStudyName(recordOpened && subjectPath.isEmpty() ? openedName
                            : subjectPath.isEmpty() && named->text().trimmed() == QLatin1String("thermalstudy")
                                ? QString()
                                : named->text());
  if (stepsView) {
    const ThermalStepFacts facts = StepFactsNow(running ? QString() : shortReason, running);
    stepsOnceFigured = StepsOnceFigured(facts);
    stepsView->Show(ThermalSteps(facts));
    // The room held for the figures still to come changes with them, the steps' own
    // height perhaps not.
    ShareHeight(false);
  }
  UpdateStage();
  if (QJsonObject setup = PlanNow().ToJson(); !fillingChoosers && setup != setupSaid) {
    setupSaid = setup;
    emit SetupChanged();
  }
  // What an edit of a box or chooser found, for its step: the set-up as it stands now.
  setUpAtRest = SetUpStateNow();
}

void ThermalPanel::NoteTheBlocks() {
  if (!transient || !thermalStress || !loadKind || !density) return;
  const bool typed = material->count() > 0 && material->currentData(Qt::UserRole + 1).toBool();
  for (QDoubleSpinBox* box : {density, specificHeat, youngs, poisson, expansion}) box->setEnabled(typed);
  if (!typed)
    for (const char* row :
         {"ThermalDensityRow", "ThermalSpecificHeatRow", "ThermalYoungsRow", "ThermalPoissonRow", "ThermalExpansionRow"})
      Reason(QLatin1String(row), QStringLiteral("Not used: the material defines this value."));
  const QString faceWhy = QStringLiteral("Face side or the face selected in the viewport.");
  const bool powered = power->value() != 0;
  powerFace->setEnabled(powered);
  Reason(QStringLiteral("ThermalPowerFace"), powered ? faceWhy : QStringLiteral("Not used: no heat source."));
  const bool fluxed = flux->value() != 0;
  fluxFace->setEnabled(fluxed);
  Reason(QStringLiteral("ThermalFluxFace"), fluxed ? faceWhy : QStringLiteral("Not used: no heat flux."));
  const bool radiates = emissivity->value() > 0;
  surround->setEnabled(radiates);
  radiatesFace->setEnabled(radiates);
  const QString cold = QStringLiteral("Not used: emissivity is zero.");
  Reason(QStringLiteral("ThermalSurround"), radiates ? QStringLiteral("Ambient temperature for radiation.") : cold);
  Reason(QStringLiteral("ThermalRadiatesFace"), radiates ? faceWhy : cold);
  const bool inTime = transient->isChecked();
  const bool strained = thermalStress->isChecked();
  // A heat study reads the conductivity alone: the stiffness and the expansion bear only
  // on a thermal stress step, so they stand in the form only while one is asked for.
  for (const char* row : {"ThermalYoungsRow", "ThermalPoissonRow", "ThermalExpansionRow"})
    if (auto* shown = findChild<QWidget*>(QLatin1String(row))) shown->setVisible(strained);
  for (QDoubleSpinBox* box : {seconds, stepSeconds, initialC}) box->setEnabled(inTime);
  const QString steady = QStringLiteral("Not used: steady-state study.");
  if (!inTime)
    for (const char* row : {"ThermalSeconds", "ThermalStepSeconds", "ThermalInitialC"}) Reason(QLatin1String(row), steady);
  strainedAt->setEnabled(inTime && strained);
  Reason(QStringLiteral("ThermalStrainedAt"),
         inTime && strained ? QStringLiteral("One to four increasing times, each a whole number of steps. Empty means "
                                             "the end time.")
         : inTime           ? QStringLiteral("Not used: no fixed face.")
                            : steady);
  heldFace->setEnabled(strained);
  fixes->setEnabled(strained);
  stressFree->setEnabled(strained);
  loadKind->setEnabled(strained);
  const QString off = QStringLiteral("Not used: thermal stress is off.");
  if (!strained)
    for (const char* row : {"ThermalHeldFace", "ThermalFixes", "ThermalStressFree", "ThermalLoadKind"})
      Reason(QLatin1String(row), off);
  const int kind = loadKind->currentIndex();
  const bool pushed = strained && (kind == 1 || kind == 2);
  const bool forced = strained && kind == 1;
  const bool pressed = strained && kind == 2;
  const QString unloaded = strained ? QStringLiteral("Not used: no structural load.") : off;
  pushedFace->setEnabled(pushed);
  Reason(QStringLiteral("ThermalLoadFace"), pushed ? faceWhy : unloaded);
  for (QDoubleSpinBox* box : force) box->setEnabled(forced);
  Reason(QStringLiteral("ThermalLoadForce"),
         forced ? QStringLiteral("Total force in X, Y, Z, in %1, over the selected nodes.")
                      .arg(Figures::UnitWord(QStringLiteral("N")))
                : unloaded);
  pressure->setEnabled(pressed);
  Reason(QStringLiteral("ThermalLoadPressure"), pressed ? QStringLiteral("Pressure on the selected faces.") : unloaded);
}

void ThermalPanel::NoteTheCost() {
  NoteTheBlocks();
  if (!costValues[0] || !elementSize) return;
  const ThermalPlan plan = PlanNow();
  costValues[0]->setText(QStringLiteral("1, at %1 elements, order %2")
                             .arg(FigureLengthChosen(plan.meshSizeMm),
                                  QString::number(plan.elementOrder)));
  Reason(QStringLiteral("ThermalCostSolves"), QStringLiteral("One mesh, solved once. No convergence check."));
  costValues[1]->setText(QStringLiteral("%1 s").arg(kEngineCeilingS));
  Reason(QStringLiteral("ThermalCostEngineCeiling"),
         QStringLiteral("%1 s meshing, then %1 s solving. Fixed limit.").arg(kEngineEachS));
  // A fixed figure would be false wherever the engine is set otherwise: until a refusal
  // states the limit, the row says none.
  costValues[2]->setText(nodesAllowed > 0 ? Count(nodesAllowed, QStringLiteral("node"), QString())
                                          : RecordFields::kNone);
  Reason(QStringLiteral("ThermalCostRefusedPast"),
         nodesAllowed > 0 ? QStringLiteral("%1 nodes maximum for a structural or thermal study.")
                                .arg(Figures::Whole(nodesAllowed))
                          : QStringLiteral("The engine's limit on a mesh's nodes is a setting of the engine, stated "
                                           "here once it refuses a mesh for it."));
  const bool part = !subjectPath.isEmpty();
  costValues[3]->setText(part ? QStringLiteral("Results saved with the part") : QStringLiteral("No part selected"));
  Reason(QStringLiteral("ThermalCostWrites"),
         part ? QStringLiteral("Results are saved with the part.") : QStringLiteral("No part selected."));
  const int limit = givesUpAt ? givesUpAt->value() : Preferences::The()->SolverTimeLimitSeconds();
  Reason(QStringLiteral("ThermalGiveUpAfter"),
         limit >= kEngineCeilingS
             ? QStringLiteral("%1 s here against the engine's %2 s, so nothing this window does cuts a study short")
                   .arg(QString::number(limit), QString::number(kEngineCeilingS))
             : QStringLiteral("shorter than the engine's %1 s, so a study that needs longer is stopped here and comes "
                              "back with nothing")
                   .arg(kEngineCeilingS));
}

QString ThermalPanel::HeatValueLacking() const {
  // A heat face someone chose is the load half given: what is missing is its figure,
  // as the stress study asks for its load value once the load's face is there.
  if (faceChosen[1] && power && power->value() == 0) return QStringLiteral("Required: Heat Flow value");
  if (faceChosen[2] && flux && flux->value() == 0) return QStringLiteral("Required: Heat Flux value");
  return QString();
}

QList<QList<StudyStep>> ThermalPanel::StepsOnceFigured(const ThermalStepFacts& now) const {
  QList<QList<StudyStep>> readings;
  // A record's set-up on its own tab is not typed in here.
  if (recordOpened && subjectPath.isEmpty()) return readings;
  // The figure still to come is taken as four digits long, as most typed ones are: a
  // longer one may still lengthen its step.
  const double coming = 1000;
  ThermalStepFacts figured = now;
  if (material->count() > 0 && material->currentData(Qt::UserRole + 1).toBool() && !(conductivity->value() > 0) &&
      solids <= 1)
    figured.material = QStringLiteral("typed, conductivity %1").arg(FigureTyped(coming, QStringLiteral("W/m/K")));
  readings.append(ThermalSteps(figured));
  // The heat figure that makes the study ready, either load alone, while one is what
  // the study lacks. Heat added to a study that runs without it, or a second load, is a
  // choice of the person's, not the study becoming ready.
  if (!now.loadsNeeded) return readings;
  const auto withLoad = [&figured](const QString& load) {
    ThermalStepFacts loaded = figured;
    loaded.loads = {load};
    loaded.loadsNeeded = false;
    loaded.loadsLack.clear();
    loaded.loadsNone.clear();
    return ThermalSteps(loaded);
  };
  if (power->value() == 0 && !powerFace->currentText().isEmpty())
    readings.append(withLoad(
        QStringLiteral("%1 into %2").arg(FigureTyped(coming, QStringLiteral("W")), powerFace->currentText())));
  if (flux->value() == 0 && !fluxFace->currentText().isEmpty())
    readings.append(withLoad(
        QStringLiteral("%1 through %2").arg(FigureTyped(coming, QStringLiteral("W/m2")), fluxFace->currentText())));
  return readings;
}

ThermalStepFacts ThermalPanel::StepFactsNow(const QString& blocked, bool solving) const {
  ThermalStepFacts facts;
  if (!subjectPath.isEmpty()) facts.part = QFileInfo(subjectPath).fileName();
  facts.whyNoPart = subjectNote;
  if (material->count() > 0 && material->currentData(Qt::UserRole + 1).toBool()) {
    if (conductivity->value() > 0)
      facts.material = QStringLiteral("typed, conductivity %1").arg(FigureTyped(conductivity->value(), QStringLiteral("W/m/K")));
  } else if (material->currentIndex() >= 0 && !reading && cardWhy.isEmpty()) {
    facts.material = material->currentText();
  }
  if (solids > 1) {
    facts.material = bodies->StepText();
    facts.materialBodies = bodies->StepLinesPartly();
  }
  for (int b = 0; b < 2; ++b) {
    const BoundaryRow& boundary = boundaries[size_t(b)];
    if (!boundary.kind || !boundary.face || boundary.face->currentText().isEmpty()) continue;
    const QString prefix = boundarySet[size_t(b)] ? QString() : QStringLiteral("Default: ");
    const QString kind = boundary.kind->currentText();
    if (kind == QLatin1String("Temperature"))
      facts.boundaries.append(prefix + QStringLiteral("Temperature %1 on %2")
                                           .arg(FigureTyped(boundary.at->value(), QStringLiteral("C")),
                                                boundary.face->currentText()));
    else if (kind == QLatin1String("Convection"))
      facts.boundaries.append(prefix + QStringLiteral("Convection: ambient temperature %1, heat transfer coefficient "
                                                      "%2, on %3")
                                           .arg(FigureTyped(boundary.ambient->value(), QStringLiteral("C")),
                                                FigureTyped(boundary.film->value(), QStringLiteral("W/m2/K")),
                                                boundary.face->currentText()));
  }
  if (power->value() != 0 && !powerFace->currentText().isEmpty())
    facts.loads.append(
        QStringLiteral("%1 into %2").arg(FigureTyped(power->value(), QStringLiteral("W")), powerFace->currentText()));
  if (flux->value() != 0 && !fluxFace->currentText().isEmpty())
    facts.loads.append(
        QStringLiteral("%1 through %2").arg(FigureTyped(flux->value(), QStringLiteral("W/m2")), fluxFace->currentText()));
  const ThermalPlan plan = PlanNow();
  facts.loadsNeeded = facts.loads.isEmpty() && ThermalNothingActsButOneBoundary(plan);
  if (facts.loadsNeeded) facts.loadsLack = HeatValueLacking();
  // A study with no heat put in still has something that moves its heat: said as what
  // it is, so the Loads row does not read as a step left out.
  if (facts.loads.isEmpty() && !facts.loadsNeeded)
    facts.loadsNone = plan.boundaries[1].kind != 0 ? QStringLiteral("the two boundaries set the field")
                      : plan.emissivity > 0        ? QStringLiteral("the radiating face gives off the heat")
                                                   : QStringLiteral("the field moves from its start temperature");
  if (recordOpened && subjectPath.isEmpty()) {
    facts.material = openedMaterial;
    facts.boundaries = openedBoundaries;
    facts.loads = openedLoads;
    facts.loadsNeeded = false;
    facts.loadsLack.clear();
    facts.loadsNone = openedLoads.isEmpty() ? QStringLiteral("the boundaries set the field") : QString();
  }
  facts.elementSizeMm = elementSize ? elementSize->value() : 0;
  facts.order = elementOrder ? elementOrder->currentText() : QString();
  facts.meshSaid = meshSaid;
  facts.meshMadeWith =
      QStringLiteral("%1, order %2").arg(FigureLength(meshSizeUsed), QString::number(meshOrderUsed));
  facts.meshStale = MeshStale();
  // A solve with no mesh made beforehand meshes inside the run: the mesh it solved on is
  // made, and the step says so with the size it was made with, not the default it began from.
  const ThermalRecord& solved = settlement.record;
  if (meshSaid.isEmpty() && settlement.outcome == Solved && solved.solved && solved.meshNodes > 0 &&
      solved.sizeMm > 0) {
    facts.meshSaid = QStringLiteral("%1 nodes, %2 elements")
                         .arg(Figures::Whole(solved.meshNodes), Figures::Whole(solved.meshElements));
    facts.meshMadeWith =
        QStringLiteral("%1, order %2").arg(FigureLength(solved.sizeMm), QString::number(solved.order));
    facts.meshStale = !elementSize || elementSize->textFromValue(elementSize->value()) !=
                                          elementSize->textFromValue(solved.sizeMm) ||
                      (solved.order > 0 && elementOrder && elementOrder->currentIndex() + 1 != solved.order);
    if (!facts.meshStale) {
      facts.elementSizeMm = solved.sizeMm;
      if (solved.order > 0) facts.order = QString::number(solved.order);
    }
  }
  facts.meshing = meshRun.Alive();
  facts.blocked = blocked;
  facts.solving = solving;
  return facts;
}

void ThermalPanel::UpdateStage() {
  QString now;
  if (meshRun.Alive()) {
    now = QStringLiteral("Meshing");
  } else if (solveRun.Alive() && !runPath.isEmpty() && runPath != outcomeOf) {
    // Another part's solve: its stage is its own, shown when that part is in front.
    now = measuring ? QStringLiteral("Opening") : QString();
  } else if (solveRun.Alive()) {
    // The engine meshes first inside a solve; its nodes say the mesh is made.
    const bool meshed = !meshSaid.isEmpty() ||
                        std::any_of(progressLines.cbegin(), progressLines.cend(), [](const QString& line) {
                          return line.contains(QLatin1String("nodes"), Qt::CaseInsensitive);
                        });
    now = meshed ? QStringLiteral("Solving") : QStringLiteral("Meshing");
  } else if (measuring || reading) {
    now = QStringLiteral("Opening");
  }
  if (now == stage) return;
  stage = now;
  if (stageBox) stageBox->Set(stage);
  emit StageChanged(stage);
}

void ThermalPanel::ShowOpenedRecord(const ThermalRecord& record) {
  recordOpened = true;
  openedName = record.name;
  QStringList names;
  for (const ThermalBody& body : record.bodies)
    if (!body.materialName.isEmpty() && !names.contains(MaterialCardShown(body.materialName)))
      names.append(MaterialCardShown(body.materialName));
  openedMaterial = names.join(QStringLiteral(", "));
  if (openedMaterial.isEmpty() && !record.bodies.isEmpty() && record.bodies.first().conductivityWmK > 0)
    openedMaterial = QStringLiteral("typed, conductivity %1")
                         .arg(FigureTyped(record.bodies.first().conductivityWmK, QStringLiteral("W/m/K")));
  // Each condition is told by its figure and the faces the engine names under it, or,
  // where it names none, by what it counted them as.
  const auto on = [](const QStringList& refs, int count, const QString& one) {
    return refs.isEmpty() ? Count(count, one, QString()) : refs.join(QStringLiteral(", "));
  };
  openedBoundaries.clear();
  for (const ThermalHold& hold : record.holds)
    openedBoundaries.append(QStringLiteral("Temperature %1 on %2")
                                .arg(FigureTyped(hold.temperatureC, QStringLiteral("C")),
                                     on(hold.faceRefs, hold.nodeCount, QStringLiteral("node"))));
  for (const ThermalFilm& film : record.films)
    openedBoundaries.append(QStringLiteral("Convection: ambient temperature %1, heat transfer coefficient %2, on %3")
                                .arg(FigureTyped(film.ambientC, QStringLiteral("C")),
                                     FigureTyped(film.filmWm2K, QStringLiteral("W/m2/K")),
                                     on(film.faceRefs, film.faces, QStringLiteral("face"))));
  openedLoads.clear();
  if (record.hasPower)
    openedLoads.append(QStringLiteral("%1 into %2")
                           .arg(FigureTyped(record.askedW, QStringLiteral("W")),
                                on(record.powerFaceRefs, record.powerNodeCount, QStringLiteral("node"))));
  for (const ThermalFlux& flux : record.fluxes)
    openedLoads.append(QStringLiteral("%1 through %2")
                           .arg(FigureTyped(flux.fluxWm2, QStringLiteral("W/m2")),
                                on(flux.faceRefs, flux.faces, QStringLiteral("face"))));
  // A radiating face is a heat load of the study as the form lists it.
  for (const ThermalRadiation& radiation : record.radiations)
    openedLoads.append(QStringLiteral("Radiation: emissivity %1, ambient temperature %2, on %3")
                           .arg(Figures::Places(radiation.emissivity, 2, Figures::Zeros::Keep),
                                FigureTyped(radiation.surroundC, QStringLiteral("C")),
                                on(radiation.faceRefs, radiation.faces, QStringLiteral("face"))));
  if (subjectPath.isEmpty()) FillTheFormFrom(record);
  NoteWhatCanBeRun();
}

void ThermalPanel::FillTheFormFrom(const ThermalRecord& record) {
  // The form shows what the record was solved with, as the steps above it do: its
  // material, its conditions on the faces it names and its last run. Quietly: nothing of
  // it is a person's choice, and no part is there to set a study up on. The form as it
  // stood is what comes back after.
  if (!formFromRecord) {
    if (materialOf.isEmpty() && keptMaterials.isEmpty()) fresh = MaterialNow();
    if (!freshLoadTaken) {
      freshLoad = LoadNow();
      freshLoadTaken = true;
    }
  }
  formFromRecord = true;
  const auto quietly = [](QWidget* control, const std::function<void()>& set) {
    if (!control) return;
    const QSignalBlocker quiet(control);
    set();
  };
  const auto onFaces = [](const QStringList& refs, int count, const QString& one) {
    return refs.isEmpty() ? Count(count, one, QString()) : refs.join(QStringLiteral(", "));
  };
  const auto faceIn = [&quietly](QComboBox* chooser, const QString& faces) {
    quietly(chooser, [chooser, &faces] {
      chooser->clear();
      if (faces.isEmpty()) return;
      chooser->addItem(faces);
      chooser->setCurrentIndex(0);
    });
  };
  const ThermalBody body = record.bodies.isEmpty() ? ThermalBody() : record.bodies.first();
  const QString card = MaterialCardShown(body.materialName);
  quietly(material, [this, &body, &card] {
    const int at = body.materialName.isEmpty()
                       ? -1
                       : material->findData(body.materialName, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    material->setCurrentIndex(at);
    if (at < 0) material->setPlaceholderText(card.isEmpty() ? QStringLiteral("Select material...") : card);
  });
  quietly(materialName, [this, &card] { materialName->setText(card); });
  quietly(conductivity, [this, &body] { conductivity->setValue(body.conductivityWmK); });
  quietly(density, [this, &body] { density->setValue(body.hasDensity ? body.densityKgM3 : 0); });
  quietly(specificHeat, [this, &body] { specificHeat->setValue(body.hasSpecificHeat ? body.specificHeatJkgK : 0); });

  // Held temperatures first, then convection, as the record lists them: the first two
  // are the form's two boundaries.
  struct Held {
    bool film = false;
    double at = 0, coefficient = 0, ambient = 0;
    QString faces;
  };
  QList<Held> held;
  for (const ThermalHold& hold : record.holds)
    held.append({false, hold.temperatureC, 0, 0, onFaces(hold.faceRefs, hold.nodeCount, QStringLiteral("node"))});
  for (const ThermalFilm& film : record.films)
    held.append({true, 0, film.filmWm2K, film.ambientC, onFaces(film.faceRefs, film.faces, QStringLiteral("face"))});
  for (int b = 0; b < 2; ++b) {
    BoundaryRow& row = boundaries[size_t(b)];
    const bool given = b < held.size();
    // The second boundary's list begins with None.
    const int first = b == 0 ? 0 : 1;
    quietly(row.kind, [&row, given, first, &held, b] {
      row.kind->setCurrentIndex(given ? first + (held[b].film ? 1 : 0) : 0);
    });
    faceIn(row.face, given ? held[b].faces : QString());
    if (!given) continue;
    quietly(row.at, [&row, &held, b] { row.at->setValue(held[b].at); });
    quietly(row.film, [&row, &held, b] { row.film->setValue(held[b].coefficient); });
    quietly(row.ambient, [&row, &held, b] { row.ambient->setValue(held[b].ambient); });
  }
  NoteBoundary(0);
  NoteBoundary(1);

  quietly(power, [this, &record] { power->setValue(record.hasPower ? record.askedW : 0); });
  faceIn(powerFace, record.hasPower ? onFaces(record.powerFaceRefs, record.powerNodeCount, QStringLiteral("node"))
                                    : QString());
  const ThermalFlux flux0 = record.fluxes.isEmpty() ? ThermalFlux() : record.fluxes.first();
  quietly(flux, [this, &flux0] { flux->setValue(flux0.fluxWm2); });
  faceIn(fluxFace, record.fluxes.isEmpty() ? QString() : onFaces(flux0.faceRefs, flux0.faces, QStringLiteral("face")));
  const ThermalRadiation radiation = record.radiations.isEmpty() ? ThermalRadiation() : record.radiations.first();
  quietly(emissivity, [this, &radiation] { emissivity->setValue(radiation.emissivity); });
  if (!record.radiations.isEmpty()) quietly(surround, [this, &radiation] { surround->setValue(radiation.surroundC); });
  faceIn(radiatesFace, record.radiations.isEmpty()
                           ? QString()
                           : onFaces(radiation.faceRefs, radiation.faces, QStringLiteral("face")));

  if (outcomeLine) {
    const QString said =
        record.solved ? QStringLiteral("Last run  %1: max %2, %3")
                            .arg(ThermalOutOfBalance(record) ? QStringLiteral("Solved, out of balance")
                                                             : QStringLiteral("Solved"),
                                 Figure(record.temperature.peakC, QStringLiteral("C"), 4),
                                 Count(record.meshNodes, QStringLiteral("node"), QString()))
                      : QStringLiteral("Last run  Not solved");
    outcomeLine->setText(said);
    outcomeLine->setToolTip(PlainTip(said));
  }
  NoteTheBlocks();
}

void ThermalPanel::LetTheOpenedRecordGo() {
  if (!recordOpened) return;
  recordOpened = false;
  openedName.clear();
  openedMaterial.clear();
  openedBoundaries.clear();
  openedLoads.clear();
  PutTheRecordsFormAway();
  // Its temperatures went with it; a part in hand keeps its own.
  if (stepsView && subjectPath.isEmpty()) stepsView->SetResults({});
  NoteWhatCanBeRun();
}

void ThermalPanel::PutTheRecordsFormAway() {
  // What the record filled in is no set-up of any part or tab that comes next: the form
  // is as the panel was made, and a part's own study is then taken up as ever.
  if (!formFromRecord) return;
  formFromRecord = false;
  if (material) {
    const QSignalBlocker quiet(material);
    material->setPlaceholderText(QStringLiteral("Select material..."));
  }
  if (materialName) materialName->clear();
  TakeMaterial(fresh);
  TakeLoad(freshLoad);
  for (QComboBox* chooser : {boundaries[0].face, boundaries[1].face, powerFace, fluxFace, radiatesFace}) {
    if (!chooser) continue;
    const QSignalBlocker quiet(chooser);
    chooser->clear();
  }
  if (outcomeLine && settlement.outcome == NotRun) {
    outcomeLine->setText(QStringLiteral("Last run  None"));
    outcomeLine->setToolTip(QString());
  }
}
