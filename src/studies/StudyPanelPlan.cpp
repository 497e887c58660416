// The stress panel's plan, readiness and cost: the controls read afresh into a study
// plan whenever one is needed, the spec written beside the part, what keeps Solve and
// Mesh from running said as a sentence and as a clause, the facts of the steps list,
// the cost rows, and which rows of the form are in use, each with its reason.

#include "studies/PanelControls.h"
#include "studies/StudyPanel.h"

#include "common/Explain.h"
#include "common/FigureChosen.h"
#include "common/Figures.h"
#include "common/RecordFields.h"
#include "sheets/SheetRows.h"
#include "studies/BodyMaterials.h"
#include "records/MaterialShelf.h"
#include "studies/StudyStepsView.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QSpinBox>

#include <cmath>
#include <utility>

namespace {

double PlanValue(const QDoubleSpinBox* box, double without) {
  return box ? box->value() : without;
}

int PlanWhole(const QSpinBox* box, int without) {
  return box ? box->value() : without;
}

bool PlanChecked(const QCheckBox* box) {
  return box && box->isChecked();
}

// The faces a chooser names: the picked item's tokens (one is the single face, more a
// list) or a side's faces by the engine's names.
void PlanFacesOf(const QComboBox* chooser, QString& one, QStringList& several) {
  if (!chooser) return;
  const int at = chooser->currentIndex();
  if (at == 6) {
    const QStringList tokens = chooser->itemData(at, Qt::UserRole).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (tokens.size() >= 2)
      several = tokens;
    else
      one = tokens.isEmpty() ? QString() : tokens.first();
  } else if (at >= 0 && at <= 5) {
    several = chooser->itemData(at, Qt::UserRole + 2).toStringList();
  }
}

void PlanEnable(std::initializer_list<QWidget*> controls, bool on) {
  for (QWidget* control : controls)
    if (control) control->setEnabled(on);
}

// A clause of a sentence: the text up to the first of each stop in turn.
QString PlanClause(const QString& sentence, QChar first, QChar second) {
  return sentence.section(first, 0, 0).section(second, 0, 0);
}

QString NothingSelectedReason(const QString& note) {
  return note.isEmpty() ? QStringLiteral("No solid part open. Select a part.")
                        : QStringLiteral("%1; a study is set up on the selection, never on a typed file name").arg(note);
}

// Whether the element size is the one fitted to the part, which the steps call the
// default. Once the part is measured the fitted size is known, and a size is the default
// exactly when it is that one as the box holds it: typed, or read back from the study's
// file, a size that differs from it is someone's choice and one that is the same is not,
// so that a size kept beside the part reads the same after a restart as in the session
// that set it. Before then, only a size nobody typed or kept is.
bool SizeFittedToThePart(const QDoubleSpinBox* size, bool measured, const MeasuredBox& part, bool typedOrKept) {
  if (!size) return false;
  const double fitted = measured ? DefaultElementSizeMm(part.sizeMm[0], part.sizeMm[1], part.sizeMm[2]) : 0;
  if (fitted > 0) return size->textFromValue(fitted) == size->textFromValue(size->value());
  return !typedOrKept;
}

QString CannotSolve(const QString& reason) {
  return QStringLiteral("Cannot solve: %1%2").arg(reason, reason.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
}

// Why a body of the part is held nowhere, where the bodies listed tell it before the
// engine does: a solve of it would only come back refused. Empty when every body is
// held, or the listing cannot tell (a support on a plane, a face it does not hold).
QString StudyHeldNowhere(const StudyPlan& plan, const BodyMaterials* bodies) {
  if (!bodies || plan.ModalOnly()) return QString();
  const QList<int> loose =
      bodies->Unreached(plan.restraintFace.isEmpty() ? plan.restraintFaces : QStringList{plan.restraintFace});
  if (loose.isEmpty()) return QString();
  return loose.size() == 1 ? QStringLiteral("%1 is held nowhere; add a support on one of its faces").arg(LooseNames(loose))
                           : QStringLiteral("%1 are held nowhere; add a support on a face of each").arg(LooseNames(loose));
}

}  // namespace

QString StudyPanel::UnsetNote() { return QStringLiteral("No part open"); }

QString StudyPanel::SolveTipUnset() {
  return PlainTip(CannotSolve(Engine::Locate().isEmpty() ? PanelControls::NoEngineReason() : NothingSelectedReason(UnsetNote())));
}

StudyPlan StudyPanel::PlanNow() const {
  StudyPlan plan;
  plan.name = named ? named->text().trimmed() : QString();
  // The form's starting name is no study's own: a study left at it (the name box is
  // reset while a tab with no part is in front, and set again only once the part is
  // taken back) is named after its part, so that its file is "<part>.study.json" and
  // never "study.study.json".
  if (plan.name == QLatin1String("study") && !subjectPath.isEmpty())
    plan.name = keptNames.value(subjectPath, StudyNameOf(QFileInfo(subjectPath).completeBaseName(), plan.name));
  plan.of = subjectPath;
  if (bodies) plan.materials = bodies->Plan();
  // A card is named by its id, whatever name the field shows it by.
  plan.materialName = material ? MaterialChosenName() : materialName ? materialName->text() : QString();
  plan.materialFromCard = material && !material->currentData().toString().isEmpty();
  plan.youngsModulusMPa = PlanValue(youngs, 0);
  plan.poissonsRatio = PlanValue(poisson, 0);
  plan.yieldMPa = PlanValue(yield, 0);
  plan.densityKgM3 = PlanValue(density, 0);
  plan.bucklingModes = PlanWhole(bucklingModes, 0);
  plan.modalModes = PlanWhole(naturalModes, 0);
  PlaneFromFace(heldOn ? heldOn->currentIndex() : 0, plan.restraintAtMm, plan.restraintNormal);
  PlaneFromFace(pushedOn ? pushedOn->currentIndex() : 1, plan.loadAtMm, plan.loadNormal);
  plan.restraintToleranceMm = PlanValue(heldWithin, 0.01);
  plan.loadToleranceMm = PlanValue(pushedWithin, 0.01);
  // A load the panel holds as not set pushes with nothing: the figures the form starts
  // with are no load anybody entered, and kept or solved they would come back as one.
  const int count = PlanWhole(loadCases, 1);
  for (int k = 0; k < std::min(count, 3); ++k) {
    StudyLoadCase each;
    each.name = caseNames[k] ? caseNames[k]->text().trimmed() : QString();
    for (int i = 0; i < 3; ++i) each.forceN[size_t(i)] = loadChosen ? PlanValue(caseForces[k][i], 0) : 0;
    plan.loadCases.append(each);
  }
  plan.meshSizeMm = PlanValue(elementSize, 0);
  plan.elementOrder = elementOrder ? elementOrder->currentIndex() + 1 : 2;
  plan.convergence = PlanChecked(convergence);
  plan.meshes = PlanWhole(meshes, 3);
  plan.refineBy = PlanValue(finerBy, 1.5);
  plan.settledWithin = settledAt ? settledAt->value() / 100 : 0.01;
  plan.budgetSeconds = PlanWhole(stopsAt, 900);
  if (!convergenceSizes.isEmpty()) {
    plan.convergence = true;
    plan.sizesMm = convergenceSizes;
    plan.meshSizeMm = convergenceSizes.first();
    plan.settledWithin = 0.01;
  }
  PlanFacesOf(heldOn, plan.restraintFace, plan.restraintFaces);
  PlanFacesOf(pushedOn, plan.loadFace, plan.loadFaces);
  if (holds && holds->currentIndex() > 0) plan.holds = holds->currentText().split(QStringLiteral(", "));
  if (holds && holds->currentText() == QLatin1String("radial, axial") && heldAxis) {
    plan.about = true;
    plan.aboutAtMm = heldAxisPoint;
    plan.aboutAxis = heldAxisDirection;
  }
  const int kind = loadKind ? loadKind->currentIndex() : 0;
  plan.loadKind = kind == 1 ? QStringLiteral("pressure") : kind == 2 ? QStringLiteral("coupling") : QStringLiteral("force");
  plan.pressureMPa = loadChosen ? PlanValue(pressure, 0) : 0;
  for (int i = 0; i < 3; ++i) {
    plan.refMm[size_t(i)] = PlanValue(couplingAt[i], 0);
    plan.momentNmm[size_t(i)] = loadChosen ? PlanValue(moment[i], 0) : 0;
    plan.harmonicForceN[size_t(i)] = PlanValue(harmonicForce[i], 0);
  }
  // A sweep greyed for want of natural modes is off.
  plan.harmonic = harmonic && harmonic->isChecked() && harmonic->isEnabled();
  plan.fromHz = PlanValue(harmonicFrom, 0);
  plan.toHz = PlanValue(harmonicTo, 0);
  plan.stepHz = PlanValue(harmonicStep, 0);
  plan.dampingRatio = PlanValue(damping, 0);
  plan.gMs2 = PlanValue(gravity, 0);
  if (gravityDirection) {
    static const StudyVector kDirections[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    const int at = gravityDirection->currentIndex();
    if (at >= 0 && at < 6) plan.dirMm = kDirections[at];
  }
  plan.fatigue = PlanChecked(fatigue);
  if (fatigueLoading) plan.loading = fatigueLoading->currentText();
  plan.stressRatioR = PlanValue(stressRatio, 0);
  plan.cycles = PlanValue(cycles, 1000000);
  plan.ultimateTensileMPa = PlanValue(ultimate, 0);
  plan.enduranceLimitMPa = PlanValue(endurance, 0);
  plan.snCurve = PlanChecked(snPair);
  for (int i = 0; i < 2; ++i) {
    plan.snCycles[size_t(i)] = PlanValue(snCycles[i], 0);
    plan.snStressMPa[size_t(i)] = PlanValue(snStress[i], 0);
  }
  plan.plastic = PlanChecked(plastic);
  if (hardeningCurve) {
    // Whatever the state of the plastic box: pairs of true stress and plastic strain.
    plan.curve.clear();
    const QStringList parts = hardeningCurve->text().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
      const QString part = parts[i].simplified();
      const QStringList numbers = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      bool stressRead = false;
      bool strainRead = false;
      const double stress = numbers.size() == 2 ? numbers[0].toDouble(&stressRead) : 0;
      const double strain = numbers.size() == 2 ? numbers[1].toDouble(&strainRead) : 0;
      if (!stressRead || !strainRead) {
        plan.plasticRefusal = QStringLiteral("hardening curve point %1, \"%2\", is not a true stress and a plastic strain")
                                  .arg(QString::number(i + 1), part);
        break;
      }
      // The stress as the person typed it, in the unit the caption names, is kept in MPa.
      plan.curve.append({Figures::FromSystem(stress, QStringLiteral("MPa"), Figures::Now().system), strain});
    }
  }
  plan.nlgeom = PlanChecked(largeDisplacement);
  plan.mostIncrements = PlanWhole(mostIncrements, 0);
  plan.vessel = PlanChecked(vessel);
  plan.insideRadiusMm = PlanValue(vesselRadius, 0);
  plan.wallThicknessMm = PlanValue(vesselWall, 0);
  plan.vesselPressureMPa = PlanValue(vesselPressure, 0);
  if (vesselEnds) plan.ends = vesselEnds->currentText();
  return plan;
}

QJsonObject StudyPanel::SpecNow() const {
  return PlanNow().ToJson();
}

QJsonObject StudyPanel::SetupNow() const {
  QJsonObject setup = SpecNow();
  for (const char* key : {"name", "of", "budgetSeconds", "convergence", "meshSizeMm", "sizesMm", "elementOrder",
                          "meshes", "refineBy", "settledWithin"})
    setup.remove(QLatin1String(key));
  return setup;
}

QJsonObject StudyPanel::MeshNow() const {
  const QJsonObject spec = SpecNow();
  QJsonObject mesh;
  for (const char* key : {"meshSizeMm", "elementOrder"})
    if (spec.contains(QLatin1String(key))) mesh.insert(QLatin1String(key), spec.value(QLatin1String(key)));
  return mesh;
}

bool StudyPanel::WriteSpecBeside(QString& folder, QString& fileName, QString& operand, QString& why) const {
  StudyPlan plan = PlanNow();
  const QFileInfo part(subjectPath);
  folder = part.absolutePath();
  fileName = QStringLiteral("%1.study.json").arg(plan.name);
  // The spec names the part relative to its own folder.
  plan.of = part.fileName();
  // Written whole or not at all: a failed write leaves the spec that was there.
  return WriteStudySpec(folder, plan.name, QStringLiteral(".study.json"), plan.ToJson(), fileName, operand, why);
}

QJsonObject StudyPanel::SetUpKept() const {
  StudyPlan plan = PlanNow();
  plan.of = QFileInfo(subjectPath).fileName();
  QJsonObject spec = plan.ToJson();
  // The form always holds a material, a side to hold and a side to push on, but only
  // those the person chose are theirs. A load with faces and no value is kept with its
  // nothing, which reads back as its faces with the value still to enter.
  if (!materialChosen)
    for (const char* key : {"material", "materials"}) spec.remove(QLatin1String(key));
  if (!fixedChosen) spec.remove(QStringLiteral("restraint"));
  if (!loadChosen && forceFaces.isEmpty() && pressureFaces.isEmpty())
    for (const char* key : {"load", "loadCases"}) spec.remove(QLatin1String(key));
  return spec;
}

bool StudyPanel::WriteSetUpKept(QString& why) const {
  const QJsonObject spec = SetUpKept();
  QString fileName;
  QString operand;
  return WriteStudySpec(QFileInfo(subjectPath).absolutePath(), spec.value(QLatin1String("name")).toString(),
                        QStringLiteral(".study.json"), spec, fileName, operand, why);
}

QString StudyPanel::UnchosenWhy(bool) const {
  if (!materialChosen) return QStringLiteral("Required: Material");
  if (!fixedChosen) return QStringLiteral("Required: Fixed Support face");
  if (!loadChosen) {
    if (forceFaces.isEmpty() && pressureFaces.isEmpty()) return QStringLiteral("Required: Force or Pressure face");
    const QString lacks = LoadLacks();
    return lacks.isEmpty() ? QStringLiteral("Required: load value") : lacks;
  }
  return QString();
}

QString StudyPanel::LoadLacks() const {
  if (forceFaces.isEmpty() && pressureFaces.isEmpty()) return QString();
  const bool pressing = !pressureFaces.isEmpty();
  if (!((pressing ? pressureValue : forceValue) > 0)) return QStringLiteral("Required: load value");
  std::array<double, 3> direction{};
  QString why;
  // A force along the normal of faces that share none has a value and no direction.
  if (!pressing && !ForceVector(direction, why)) return why;
  return QString();
}

void StudyPanel::Reason(const char* objectName, const QString& reason) {
  if (QWidget* row = findChild<QWidget*>(QLatin1String(objectName))) Explain::For(row, info, reason);
}

void StudyPanel::NoteWhatCanBeRun() {
  NoteChoicesShown();
  if (!solveButton || !stopButton) return;
  const bool solving = studyRun.Alive();
  const bool meshing = meshRun.Alive();
  stopButton->setEnabled(solving);
  if (measured) {
    const double size[3] = {box.sizeMm[0], box.sizeMm[1], box.sizeMm[2]};
    const auto kept = keptSizes.constFind(subjectPath);
    // A size typed, or a mesh drawn, for another part holds for this one only where this
    // part's own study names no size: the study beside it is what its solve is meant to be.
    const bool ownSize = kept != keptSizes.cend();
    const bool typedHere = sizeTyped && (!ownSize || sizeTypedOn == subjectPath);
    const bool meshHere = !meshRecord.said.isEmpty() && meshKey.startsWith(subjectPath + QLatin1Char('|'));
    // A solve under way meshes at the size it was sent with: the box keeps showing that
    // size until it ends, whatever the part's facts say meanwhile.
    const bool leave = typedHere || meshHere || meshing || solving;
    if (!leave && elementSize && ownSize) {
      fittingSize = true;
      elementSize->setValue(*kept);
      fittingSize = false;
    } else {
      FitElementSizeToPart(elementSize, size, leave, fittingSize);
    }
  }
  Explain::For(stopHolder, info,
               solving ? QStringLiteral("kills the engine where it stands; a study given up on halfway has no peak, no "
                                        "factor of safety and no verdict")
                       : QStringLiteral("nothing is running, so there is nothing to stop"));
  const QString partName = QFileInfo(subjectPath).fileName();
  QString reason;
  QString clause;
  // The window's own work under way (the bodies listed, the picked faces found again)
  // holds Solve for a moment; the line under it refuses nothing for that, as it does not
  // while the part is measured.
  bool atWork = false;
  // A solve of another part goes on while this one is in front; its answer stays with it.
  const bool solvingAway = solving && !runPath.isEmpty() && runPath != outcomeOf;
  if (solvingAway) {
    const QString away = QFileInfo(runPath).completeBaseName();
    clause = QStringLiteral("the study of %1 is running").arg(away);
    reason = QStringLiteral("the study of %1 is running; its answer stays with %1, shown when it is in front again")
                 .arg(away);
  } else if (solving) {
    clause = QStringLiteral("a study is running");
    reason = QStringLiteral("a study is running here; the engine's own lines below say how far it has got");
  } else if (meshing) {
    clause = QStringLiteral("the part is being meshed");
    reason = QStringLiteral("gmsh is meshing the part for Mesh; Solve uses that mesh once it lands");
  } else if (Engine::Locate().isEmpty()) {
    clause = QStringLiteral("the engine is not beside this window");
    reason = PanelControls::NoEngineReason();
  } else if (subjectPath.isEmpty()) {
    clause = subjectNoteIsWhy ? subjectNote : QStringLiteral("nothing is selected");
    reason = NothingSelectedReason(subjectNote);
  } else if (measuring) {
    clause = QStringLiteral("the part is being measured");
    reason = QStringLiteral("%1 is being measured; until it answers there is no box and no faces to hold or push on")
                 .arg(partName);
  } else if (!measured) {
    clause = QStringLiteral("the part was not measured");
    reason = measuringFailure.isEmpty()
                 ? QStringLiteral("this part has not been measured, so it has no faces to hold or push on")
                 : measuringFailure;
  } else if (const QString blocking = bodies ? bodies->Blocking(partName) : QString(); !blocking.isEmpty()) {
    clause = bodies->Listing() ? QStringLiteral("listing the bodies") : PlanClause(blocking, u';', u':');
    reason = blocking;
    atWork = bodies->Listing();
  } else if (const QString side = SideNotNamed(); !side.isEmpty()) {
    clause = QStringLiteral("a side with no face");
    reason = side;
  } else if (const QString unchosen = UnchosenWhy(false); !unchosen.isEmpty()) {
    clause = unchosen;
    reason = unchosen;
  } else if (!carryNote.isEmpty()) {
    clause = notKept[0] || notKept[1] ? QStringLiteral("a condition was not kept in the edit")
                                      : QStringLiteral("finding the picked faces again");
    reason = carryNote;
    atWork = !notKept[0] && !notKept[1];
  } else if (const QString unwritten = PlanNow().WhyItCannotBeWritten(); !unwritten.isEmpty()) {
    clause = PlanClause(unwritten, u'.', u',');
    reason = unwritten;
  } else if (const QString loose = StudyHeldNowhere(PlanNow(), bodies); !loose.isEmpty()) {
    clause = loose;
    reason = loose;
  }
  cannotWhy = reason;
  cannotShort = clause;
  solveButton->setEnabled(reason.isEmpty());
  Explain::For(runHolder, info,
               reason.isEmpty() ? QStringLiteral("writes the study beside the part and solves it") : CannotSolve(reason));
  solveButton->setText(QStringLiteral("Solve"));
  const bool solvingHere = solving && !solvingAway;
  ShowStudyProgress(cannotLine, partLine, solvingHere, meshing, measuring || atWork, reason, clause,
                    settlement.outcome == Solved, settlement.outcome == Stopped || settlement.outcome == RanOut,
                    settlement.outcome == Failed || settlement.outcome == Refused || settlement.outcome == Unreadable);
  if (meshButton) {
    QString meshReason;
    if (solving)
      meshReason = QStringLiteral("a study is running");
    else if (meshing)
      meshReason = QStringLiteral("gmsh is meshing the part now");
    else if (Engine::Locate().isEmpty())
      meshReason = QStringLiteral("the Kesk command line is not beside this window");
    else if (subjectPath.isEmpty())
      meshReason = QStringLiteral("No part open");
    else if (!elementSize || !(elementSize->value() > 0))
      meshReason = QStringLiteral("No mesh size entered");
    meshButton->setEnabled(meshReason.isEmpty());
    Reason("StudyMeshNow", meshReason.isEmpty() ? QStringLiteral("Meshes the part at this size and order without "
                                                                 "solving. Solve reuses this mesh.")
                                                : QStringLiteral("Cannot mesh: %1").arg(meshReason));
  }
  if (steps) steps->SetStudyName(StudyNameInSteps());
  if (steps) steps->Show(StrengthSteps(StepFactsNow(solvingHere ? QString() : clause, solvingHere)));
  RefreshSetup();
  UpdateStage();
  // The mesh is told of too: a result beside another element size is out of date.
  QJsonObject setup = SetupNow();
  setup.insert(QStringLiteral("mesh"), MeshNow());
  // So is a choice made on figures the form already held, as the material typed in
  // first: the set-up kept beside the part holds what was chosen.
  setup.insert(QStringLiteral("chosen"), QJsonArray{materialChosen, fixedChosen, loadChosen});
  // The end of a read-back is told too, so that a change held back during it is kept.
  setup.insert(QStringLiteral("restoring"), RestoringSetup());
  // And the convergence series: it leaves a result as it stands, but it is kept beside
  // the part as soon as it is set, as every other setting is.
  setup.insert(QStringLiteral("convergence"), SpecNow().value(QLatin1String("convergence")));
  // And the choices the spec reads the same for, kept with the project: an axis along the
  // faces' normal, a side a pick of its faces would name the same.
  QJsonArray sides;
  for (const int role : RolesOnSides()) sides.append(role);
  setup.insert(QStringLiteral("kept"), QJsonArray{ForceAxisChosen(), sides});
  if (setup != setupSaid && !puttingBack) {
    setupSaid = setup;
    emit SetupChanged();
  }
}

StrengthStepFacts StudyPanel::StepFactsNow(const QString& cannot, bool solving) const {
  StrengthStepFacts facts;
  if (!subjectPath.isEmpty()) facts.part = QFileInfo(subjectPath).fileName();
  facts.whyNoPart = subjectNote;
  const QString card = material && material->currentIndex() >= 0 ? material->currentData().toString() : QString();
  if (solids > 1 && bodies)
    facts.material = bodies->StepText();
  else if (!card.isEmpty())
    facts.material = MaterialCardShown(card);
  else if (youngs && youngs->value() > 0 && materialName && !materialName->text().trimmed().isEmpty())
    // Figures given a name (a study's file that names its "Steel") read by that name, as
    // the study and its record call them.
    facts.material = materialName->text().trimmed();
  else if (youngs && youngs->value() > 0)
    // Figures with no name read as the figures they are, short enough for the tree's row.
    facts.material = QStringLiteral("E %1, yield %2")
                         .arg(FigureTyped(youngs->value(), QStringLiteral("MPa")),
                              FigureTyped(yield ? yield->value() : 0, QStringLiteral("MPa")));
  if (heldOn && !heldOn->currentText().isEmpty()) facts.fixed = heldOn->currentText();
  const bool forceBoxes = caseForces[0][0] && caseForces[0][1] && caseForces[0][2];
  const std::array<double, 3> force =
      forceBoxes ? std::array<double, 3>{caseForces[0][0]->value(), caseForces[0][1]->value(), caseForces[0][2]->value()}
                 : std::array<double, 3>{0, 0, 0};
  // Faces added from the view are the support and the load whatever the choosers show:
  // on a part whose sides are not measured the choosers stay empty.
  const QString pushedName = pushedOn ? pushedOn->currentText() : QString();
  const QString heldLabel = LabelHeld(0);
  const QString pushedLabel = LabelHeld(1);
  const bool loadListed = !forceFaces.isEmpty() || !pressureFaces.isEmpty();
  facts.loadLacks = LoadLacks();
  if (loadKind && (!pushedName.isEmpty() || loadListed)) {
    if (loadKind->currentIndex() == 1) {
      if (pressure && pressure->value() != 0)
        facts.load = QStringLiteral("%1 on %2")
                         .arg(FigureTyped(pressure->value(), QStringLiteral("MPa")),
                              pushedLabel.isEmpty() ? pushedName : pushedLabel);
    } else if (forceBoxes && !(force[0] == 0 && force[1] == 0 && force[2] == 0)) {
      facts.load = QStringLiteral("%1 on %2")
                       // Converted, to the four figures of the setting as the force's other
                       // lines read (112.4 lbf, never 112.404 lbf).
                       .arg(FigureOfRecordJoined3(force[0], force[1], force[2], QStringLiteral(", "),
                                                  QStringLiteral("N"), 3, Figures::Zeros::Trim),
                            pushedName.isEmpty() ? pushedLabel : pushedName);
    }
  }
  if (!heldLabel.isEmpty() && (!facts.fixed.isEmpty() || !restraintFaces.isEmpty()))
    facts.fixed = QStringLiteral("Fixed: %1").arg(heldLabel);
  if (!pushedLabel.isEmpty() && !facts.load.isEmpty() && loadKind && loadKind->currentIndex() == 0 && forceBoxes) {
    const double length = std::sqrt(force[0] * force[0] + force[1] * force[1] + force[2] * force[2]);
    QString axis;
    if (length > 0) {
      int largest = 0;
      for (int i = 1; i < 3; ++i)
        if (std::fabs(force[size_t(i)]) > std::fabs(force[size_t(largest)])) largest = i;
      const double tolerance = length > 1 ? 1e-9 * length : 1e-9;
      if (std::fabs(std::fabs(force[size_t(largest)]) - length) < tolerance)
        axis = QString(force[size_t(largest)] >= 0 ? QLatin1Char('+') : QLatin1Char('-')) +
               QLatin1Char("XYZ"[largest]);
    }
    facts.load = QStringLiteral("Force: %1%2 at %3")
                     .arg(FigureSignificant(length, QStringLiteral("N")),
                          axis.isEmpty() ? QString() : QStringLiteral(" ") + axis, pushedLabel);
  }
  facts.elementSizeMm = elementSize ? elementSize->value() : 0;
  facts.sizeChosen = !SizeFittedToThePart(elementSize, measured, box, sizeTyped || keptSizes.contains(subjectPath));
  facts.order = elementOrder ? elementOrder->currentText() : QString();
  if (!meshRecord.said.isEmpty()) {
    facts.meshPath = meshKey.section(QLatin1Char('|'), 0, 0);
    facts.meshSaid = meshRecord.said;
    facts.meshMadeWith =
        QStringLiteral("%1, order %2").arg(FigureLength(meshSize), QString::number(meshOrder));
  }
  facts.meshStale = MeshStale();
  facts.meshing = meshRun.Alive();
  facts.blocked = cannot;
  facts.solving = solving;
  facts.materialChosen = materialChosen;
  facts.fixedChosen = fixedChosen;
  facts.loadChosen = loadChosen;
  // A record opened of another part (the tab of a project left since) says nothing of
  // this part's steps: the part's own result below does.
  if (recordOpened && (subjectPath.isEmpty() || QFileInfo(subjectPath).fileName() == openedPart)) {
    // With no part in hand the steps are the record's alone: what was chosen on the part
    // in hand before is not the set-up this record was solved with.
    const bool recordAlone = subjectPath.isEmpty();
    if ((recordAlone || !materialChosen) && !openedMaterial.isEmpty()) {
      facts.material = openedMaterial;
      facts.materialChosen = true;
    }
    if ((recordAlone || !fixedChosen) && !openedFixed.isEmpty()) {
      facts.fixed = openedFixed;
      facts.fixedChosen = true;
    }
    if ((recordAlone || !loadChosen) && !openedLoad.isEmpty()) {
      facts.load = openedLoad;
      facts.loadChosen = true;
    }
    if (facts.meshPath.isEmpty()) {
      facts.meshSaid = openedMesh;
      MeshOfResultInto(facts, openedMeshMade, recordAlone);
    }
    return facts;
  }
  // A result solved here for this part meshed as it did: that mesh is the step's.
  if (facts.meshPath.isEmpty() && settlement.outcome == Solved && settlement.record.solved)
    MeshOfResultInto(facts, settlement.record.mesh, false);
  return facts;
}

void StudyPanel::MeshOfResultInto(StrengthStepFacts& facts, const StudyRecord::Mesh& made, bool alone) const {
  if (made.nodes <= 0 || !(made.sizeMm > 0)) return;
  facts.meshSaid = QStringLiteral("%1 nodes, %2 elements").arg(Figures::Whole(made.nodes), Figures::Whole(made.elements));
  // With no part in hand the record's mesh is all there is to say; with one, a size the
  // box came to hold since (fitted to the part once it was measured, or typed) is the
  // next solve's, and the mesh solved is out of date against it.
  if (alone || !elementSize) {
    facts.elementSizeMm = made.sizeMm;
    if (made.order > 0) facts.order = QString::number(made.order);
    facts.meshStale = false;
    return;
  }
  facts.meshMadeWith = QStringLiteral("%1, order %2").arg(FigureLength(made.sizeMm), QString::number(made.order));
  facts.meshStale = elementSize->textFromValue(elementSize->value()) != elementSize->textFromValue(made.sizeMm) ||
                    (made.order > 0 && OrderTyped() != made.order);
}

void StudyPanel::NoteTheCost() {
  if (!costSolves) return;
  const StudyPlan plan = PlanNow();
  const int limit = givesUpAt ? givesUpAt->value() : 900;
  const int solves = plan.convergence ? plan.meshes : 1;
  const int ceiling = plan.convergence ? std::min(300 * plan.meshes, plan.budgetSeconds) : 600;
  const QString size = FigureLengthChosen(plan.meshSizeMm);
  QString solvesText;
  if (plan.convergence) {
    solvesText = QStringLiteral("%1, from %2 elements, each finer by %3")
                     .arg(QString::number(solves), size, SheetRows::Trimmed(plan.refineBy, 2));
  } else {
    solvesText = QStringLiteral("1, at %1 elements, order %2").arg(size, QString::number(plan.elementOrder));
    if (plan.bucklingModes > 0)
      solvesText += QStringLiteral(", + %1").arg(Count(plan.bucklingModes, QStringLiteral("buckling mode"), QString()));
    if (plan.modalModes > 0)
      solvesText += QStringLiteral(", + %1").arg(Count(plan.modalModes, QStringLiteral("natural mode"), QString()));
  }
  const auto fact = [this](QLabel* value, const QString& text, const QString& reason) {
    if (!value) return;
    value->setText(text);
    Explain::For(value->parentWidget(), info, reason);
  };
  fact(costSolves, solvesText,
       plan.convergence ? QStringLiteral("N whole studies, and most of the wall clock is the last and finest mesh")
                        : QStringLiteral("one mesh, solved once, so no figure it gives is known to have settled"));
  fact(costCeiling, QStringLiteral("%1 s").arg(ceiling),
       plan.convergence
           ? QStringLiteral("%1 s per mesher and per solve, %2 s for the series, whichever comes first; the %1 s is the "
                            "engine's own and fixed")
                 .arg(QString::number(300), QString::number(plan.budgetSeconds))
           : QStringLiteral("%1 s for gmsh then %1 s for CalculiX; the %1 s is the engine's own and fixed").arg(300));
  // A fixed figure would be false wherever the engine is set otherwise: until a refusal
  // states the limit, the row says none.
  fact(costRefused, nodesAllowed > 0 ? Count(nodesAllowed, QStringLiteral("node"), QString()) : RecordFields::kNone,
       nodesAllowed > 0
           ? QStringLiteral("%1 nodes maximum. A refused study still takes its meshing time (277,495 nodes: 4.84 s).")
                 .arg(Figures::Whole(nodesAllowed))
           : QStringLiteral("The engine's limit on a mesh's nodes is a setting of the engine, stated here once it "
                            "refuses a mesh for it. A refused study still takes its meshing time (277,495 nodes: "
                            "4.84 s)."));
  fact(costMeasured,
       QStringLiteral("41,442 nodes 6.9 s 1.03 GB   |   147,929 nodes 54.4 s 4.79 GB   |   192,585 nodes 97.2 s "
                      "5.40 GB"),
       QStringLiteral("Measured on three studies. Actual cost depends on the part."));
  fact(costWrites, subjectPath.isEmpty() ? QStringLiteral("No part selected") : QStringLiteral("Results saved with the part"),
       subjectPath.isEmpty() ? QStringLiteral("No part selected.") : QStringLiteral("Results are saved with the part."));
  if (givesUpAt && givesUpAt->parentWidget()) {
    QWidget* row = givesUpAt->parentWidget();
    Explain::For(row, info,
                 ceiling > limit
                     ? QStringLiteral("shorter than the engine's %1 s, so a study that needs longer is stopped here and "
                                      "comes back with nothing")
                           .arg(ceiling)
                     : QStringLiteral("%1 s here against the engine's %2 s, so nothing this window does cuts a study short")
                           .arg(QString::number(limit), QString::number(ceiling)));
    // The limit a solve runs under is to be seen and set.
    row->show();
  }
}

void StudyPanel::NoteTheCases() {
  NoteTheForceDirection();
  const int n = PlanWhole(loadCases, 1);
  for (int k = 0; k < 3; ++k) {
    const bool used = k + 1 <= n;
    PlanEnable({caseNames[k], caseForces[k][0], caseForces[k][1], caseForces[k][2]}, used);
    if (caseRows[k])
      Explain::For(caseRows[k], info,
                   used ? QStringLiteral("case %1 of %2; the engine requires the name past one case")
                              .arg(QString::number(k + 1), QString::number(n))
                        : QStringLiteral("this study asks for %1, so nothing here is written into the spec")
                              .arg(Count(n, QStringLiteral("case"), QString())));
  }
  const bool series = PlanChecked(convergence);
  PlanEnable({meshes, finerBy, settledAt, stopsAt}, series);
  const QString oneMesh =
      QStringLiteral("one mesh, so there is no series for these to be about and nothing here reaches the spec");
  Reason("StudySeries", series ? QStringLiteral("two to six; an observed order of convergence needs three at a constant "
                                                "ratio, and the element size above is the coarsest")
                               : oneMesh);
  Reason("StudySettled", series ? QStringLiteral("settled is the largest relative move at the last refinement, and it "
                                                 "does not make a number correct; a series out of budget keeps the "
                                                 "meshes that solved")
                                : oneMesh);
  NoteTheBlocks();
}

void StudyPanel::NoteTheBlocks() {
  if (!loadKind || !harmonic || !fatigue || !plastic || !vessel) return;
  const int k = loadKind->currentIndex();
  const QString notUsed = QStringLiteral("Not used: the load is %1.").arg(loadKind->currentText());
  // Only the rows of the load chosen are shown: a pressure beside a force reads as a
  // pressure the study carries.
  for (const auto& [row, shown] : {std::pair{"StudyPressureRow", k == 1}, std::pair{"StudyCouplingRef", k == 2},
                                   std::pair{"StudyMoment", k == 2}})
    if (QWidget* holder = findChild<QWidget*>(QLatin1String(row))) holder->setVisible(shown);
  PlanEnable({pressure}, k == 1);
  Reason("StudyPressureRow", k == 1 ? QStringLiteral("Pressure normal to the selected faces, positive into the material.")
                                    : notUsed);
  PlanEnable({couplingAt[0], couplingAt[1], couplingAt[2]}, k == 2);
  Reason("StudyCouplingRef", k == 2 ? QStringLiteral("Reference point where force and moment are applied before "
                                                     "distribution over the selected faces.")
                                    : notUsed);
  PlanEnable({moment[0], moment[1], moment[2]}, k == 2);
  Reason("StudyMoment", k == 2 ? QStringLiteral("Moment about the reference point, applied with the force of case 1.")
                               : notUsed);
  if (loadCases) {
    const bool several = k != 1 && k != 2;
    // One case for a pressure or a coupling; the count's own handler notes the cases again.
    if (!several && loadCases->value() != 1) loadCases->setValue(1);
    loadCases->setEnabled(several);
    Reason("StudyCaseCount", several ? QStringLiteral("All load cases are solved in one run on one mesh to produce the "
                                                      "envelope.")
                                     : QStringLiteral("%1 is a single load case.")
                                           .arg(k == 1 ? QStringLiteral("Pressure") : QStringLiteral("Remote force")));
  }
  if (k == 1) {
    PlanEnable({caseForces[0][0], caseForces[0][1], caseForces[0][2]}, false);
    if (caseRows[0]) Explain::For(caseRows[0], info, QStringLiteral("Pressure carries no force; case 1 force is not used."));
  }
  const bool modes = naturalModes && naturalModes->value() > 0;
  harmonic->setEnabled(modes);
  Reason("StudyHarmonicOn", modes ? QStringLiteral("One steady-state dynamics step per frequency, from the natural modes.")
                                  : QStringLiteral("Harmonic response requires natural modes. Set Natural Frequencies "
                                                   "above zero."));
  const bool sweep = harmonic->isEnabled() && harmonic->isChecked();
  const QString sweepOff =
      modes ? QStringLiteral("Not used: frequency sweep is off.") : QStringLiteral("Not used: no natural modes requested.");
  PlanEnable({harmonicFrom, harmonicTo, harmonicStep}, sweep);
  Reason("StudyHarmonicRange", sweep ? QStringLiteral("Frequency range of the sweep, at most 64 frequencies.") : sweepOff);
  PlanEnable({damping}, sweep);
  Reason("StudyDampingRow", sweep ? QStringLiteral("Viscous damping ratio applied to every mode.") : sweepOff);
  PlanEnable({harmonicForce[0], harmonicForce[1], harmonicForce[2]}, sweep);
  Reason("StudyHarmonicForce", sweep ? QStringLiteral("Excitation amplitude on the load nodes.") : sweepOff);
  const bool pulled = gravity && gravity->value() > 0;
  PlanEnable({gravityDirection}, pulled);
  Reason("StudyGravityDir", pulled ? QStringLiteral("Gravity direction in part coordinates.")
                                   : QStringLiteral("Not used: gravity is zero."));
  const bool tired = fatigue->isChecked();
  const QString fatigueOff = QStringLiteral("Not used: fatigue is off.");
  PlanEnable({fatigueLoading, cycles, ultimate, endurance, snPair}, tired);
  for (const char* row : {"StudyFatigueLoading", "StudyCyclesRow", "StudyUltimateRow", "StudyEnduranceRow", "StudySnOn"})
    Reason(row, tired ? QStringLiteral("Used in the fatigue calculation.") : fatigueOff);
  const bool ratio = tired && fatigueLoading && fatigueLoading->currentIndex() == 2;
  PlanEnable({stressRatio}, ratio);
  Reason("StudyStressRatioRow",
         ratio   ? QStringLiteral("Minimum to maximum stress ratio of the cycle, -10 to 0.99.")
         : tired ? QStringLiteral("Not used: %1 defines its own ratio.").arg(fatigueLoading ? fatigueLoading->currentText()
                                                                                            : QString())
                 : fatigueOff);
  const bool pair = tired && snPair && snPair->isChecked();
  PlanEnable({snCycles[0], snStress[0], snCycles[1], snStress[1]}, pair);
  Reason("StudySn", pair    ? QStringLiteral("Two points of the S-N curve: cycles, %1.")
                                  .arg(Figures::UnitWord(QStringLiteral("MPa")))
                    : tired ? QStringLiteral("Life from the endurance limit only.")
                            : fatigueOff);
  const bool yielding = plastic->isChecked();
  const QString linear = QStringLiteral("Not used: plasticity is off; the study is linear elastic.");
  PlanEnable({hardeningCurve, largeDisplacement, mostIncrements}, yielding);
  Reason("StudyCurve", yielding ? QStringLiteral("True stress in %1 and plastic strain, pairs separated by semicolons, up "
                                                 "to 20. Empty means perfectly plastic.")
                                      .arg(Figures::UnitWord(QStringLiteral("MPa")))
                                : linear);
  Reason("StudyNlgeom", yielding ? QStringLiteral("Off: nonlinear material, linear geometry.") : linear);
  Reason("StudyMostIncrementsRow",
         yielding ? QStringLiteral("Maximum increments per step. Zero uses the default of 100.") : linear);
  const bool closed = vessel->isChecked();
  PlanEnable({vesselRadius, vesselWall, vesselPressure, vesselEnds}, closed);
  for (const char* row : {"StudyVesselGeometry", "StudyVesselEnds"})
    Reason(row, closed ? QStringLiteral("Vessel dimensions as entered.") : QStringLiteral("Not used: vessel check is off."));
}
