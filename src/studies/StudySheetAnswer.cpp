// The stress results sheet's rows of the static answer, of the mesh with its field,
// bodies and restraint, of the materials and of the load cases with their envelope.

#include "common/FigurePoint.h"
#include "common/Figures.h"
#include "sheets/ResultFigure.h"
#include "common/MaterialsRecord.h"
#include "records/StudySentences.h"
#include "sheets/SheetRows.h"
#include "studies/StudySheet.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A body's row with no factor of safety says why there is none: a material that states
// no yield has nothing to divide, and a body that carries no stress has no peak to divide
// by, whatever its yield.
QString StudyNoFactorSaid(const StudyMaterialRow& row) {
  if (!row.material.hasYield) return QStringLiteral("None: no yield strength");
  if (!(row.vonMisesMaxMPa > 0)) return QStringLiteral("not defined: this body carries no stress");
  return QStringLiteral("not stated by the engine");
}

}  // namespace

void StudySheet::AnswerRows(const StudyRecord& record) {
  const bool singular = record.hasConvergence && record.convergence.singular;
  const bool plastic = record.hasPlastic;

  // Peak stress and the factor of safety.
  ReasonedRow(QStringLiteral("StudyPeak"), QStringLiteral("Peak Von Mises Stress (Element)"),
              QStringLiteral("%1   %2%3%4")
                  // With the digits the summary gives the same peak (26.90 MPa, never 26.9).
                  .arg(FigureRounded(record.stress.vonMisesMaxMPa, QStringLiteral("MPa"), 4),
                       record.stress.hasPeakAtMm
                           ? QStringLiteral("In the element at %1").arg(FigurePoint(record.stress.peakAtMm[0], record.stress.peakAtMm[1], record.stress.peakAtMm[2]))
                           : QStringLiteral("Location not available"),
                       record.hasEnvelope ? QStringLiteral("   Worst load case") : QString(),
                       singular ? QStringLiteral("   Singular: not converged") : QString()),
              record.hasEnvelope
                  ? QStringLiteral("Envelope: the largest peak over all load cases.")
                  : QStringLiteral(
                        "Stress is evaluated at integration points, so the location is the element centre."),
              singular ? SheetRows::kRed : SheetRows::kPlain);

  const QString safetyReason = plastic    ? StudyPlasticFactorOfSafetyIsBounded()
                               : singular ? QStringLiteral(
                                                "Yield strength over peak von Mises stress. The peak is not "
                                                "converged, so neither is this value.")
                                          : QStringLiteral(
                                                "Yield strength over the element peak stress on this mesh, "
                                                "not the nodal average shown on the "
                                                "legend.");
  if (record.stress.hasFactorOfSafety) {
    ReasonedRow(QStringLiteral("StudyFactorOfSafety"), QStringLiteral("Factor of Safety, Element Peak"),
                QStringLiteral("%1%2%3").arg(
                    StudyFactorSaid(record.stress.factorOfSafety),
                    record.stress.governedBy.isEmpty()
                        ? QString()
                        : QStringLiteral("   Governed by %1").arg(StudyGovernedBySaid(record)),
                    singular ? QStringLiteral("   Not converged: singular peak") : QString()),
                safetyReason, singular ? SheetRows::kRed : SheetRows::kPlain);
  } else {
    ReasonedRow(
        QStringLiteral("StudyFactorOfSafety"), QStringLiteral("Factor of Safety, Element Peak"),
        QStringLiteral("None   %1")
            .arg(record.materials.size() < 2 ? QStringLiteral("No yield strength defined")
                                             : QStringLiteral("Several materials, each with its own value")),
        safetyReason, SheetRows::kMuted);
  }

  // Displacement.
  ReasonedRow(QStringLiteral("StudyDisplacementQualified"), QStringLiteral("Displacement"),
              plastic ? StudyDisplacementIsPlastic() : StudyDisplacementIsElastic(),
              plastic ? QStringLiteral("Displacement includes plastic deformation.")
                      : QStringLiteral("Displacement is linear elastic."),
              SheetRows::kPale);
  const StudyRecord::Displacement& displacement = record.displacement;
  // The mean row's range and the Max row both end in a largest displacement, and the two
  // differ: along the load over the loaded nodes against the magnitude over the whole
  // mesh. Said in the rows, not only in their reasons, a reader sees why without a hover.
  if (displacement.hasAlongLoadMeanMm) {
    ReasonedRow(
        QStringLiteral("StudyDisplacementMean"), QStringLiteral("Mean"),
        QStringLiteral("%1 along the load at the loaded nodes, from %2 to %3")
            // In the digits of the Max row below and the summary's, so that the largest
            // of the loaded nodes and of the mesh, when one node, read as one figure.
            .arg(FigurePlain(displacement.alongLoadMeanMm, QStringLiteral("mm"), 4),
                 FigurePlain(displacement.alongLoadMinMm, QStringLiteral("mm"), 4),
                 FigurePlain(displacement.alongLoadMaxMm, QStringLiteral("mm"), 4)),
        QStringLiteral("Mean displacement of the loaded nodes along the load direction, with minimum and "
                       "maximum."),
        SheetRows::kPlain);
  } else {
    ReasonedRow(QStringLiteral("StudyDisplacementMean"), QStringLiteral("Mean"),
                QStringLiteral("-   No load plane"),
                QStringLiteral("No load defined. Max displacement is shown below."), SheetRows::kMuted);
  }
  if (displacement.hasPeak) {
    // The place is the node's own coordinates; "At node 157, ..." would read as a node
    // numbered 157 at the rest.
    const QString where = displacement.hasPeakAtMm
                              ? QStringLiteral("At the node at %1").arg(FigurePoint(displacement.peakAtMm[0], displacement.peakAtMm[1], displacement.peakAtMm[2]))
                              : QStringLiteral("Location not available");
    // Only the record can tell whether that node is a loaded one; taken as not when it is
    // silent, the row would deny what the mean row's loaded range may show.
    const QString onLoad = displacement.hasPeakAtMm && displacement.saysPeakOnLoadPlane
                               ? QStringLiteral(", %1").arg(displacement.peakOnLoadPlane
                                                                ? QStringLiteral("on a loaded face")
                                                                : QStringLiteral("not on a loaded face"))
                               : QString();
    ReasonedRow(QStringLiteral("StudyDisplacementPeak"), QStringLiteral("Max"),
                // With the digits the summary and the displacement field give the same peak
                // (0.01320 mm, never 0.0132 mm beside it).
                QStringLiteral("%1 magnitude at any node of the mesh   %2%3")
                    .arg(FigurePlain(displacement.peakMagnitudeMm, QStringLiteral("mm"), 4), where, onLoad),
                QStringLiteral("Largest displacement magnitude at any node of the mesh."), SheetRows::kPlain);
    if (displacement.hasAlongLoadAtCentroidMm) {
      ReasonedRow(QStringLiteral("StudyDisplacementAtCentroid"), QStringLiteral("At Load Centroid"),
                  QStringLiteral("%1 along the load%2")
                      .arg(In(displacement.alongLoadAtCentroidMm, "mm"),
                           displacement.hasLoadCentroidMm
                               ? QStringLiteral("   At the nearest node, %1 from the centroid")
                                     .arg(In(displacement.loadCentroidOffMm, "mm"))
                               : QString()),
                  QStringLiteral("Displacement at the mesh node nearest the load centroid."),
                  SheetRows::kPlain);
    }
  }

  // Equilibrium against what was applied.
  double total[3] = {0, 0, 0};
  const bool bodyForce = StudyBodyForceN(record, total);
  const StudyTriple bodyTotal{total[0], total[1], total[2]};
  // Each force as the set-up and the Load Case row say it ("500 N -Z").
  QString applied = QStringLiteral("None");
  if (record.hasLoad) {
    applied =
        QStringLiteral("Applied %1%2")
            .arg(StudyForceSaid(record.load.askedForceN),
                 bodyForce ? QStringLiteral(", plus %1 body load").arg(StudyForceSaid(bodyTotal)) : QString());
  } else if (bodyForce) {
    applied = QStringLiteral("%1 body load only").arg(StudyForceSaid(bodyTotal));
  }
  // The solver's round-off leaves a millionth of the load or less in a reaction that is
  // none (-0.000000000002006 lbf beside 112.4 lbf): below that a figure is zero to the
  // solve's precision and reads as 0, as the load's own figures do.
  double scale = 0;
  for (int i = 0; i < 3; ++i)
    scale = std::max({scale, std::fabs(record.load.askedForceN[i]), std::fabs(total[i]),
                      record.hasReactionForceN ? std::fabs(record.reactionForceN[i]) : 0.0});
  const auto settled = [scale](double v) { return std::fabs(v) < 1e-6 * scale ? 0.0 : v; };
  const StudyTriple reaction{settled(record.reactionForceN[0]), settled(record.reactionForceN[1]),
                             settled(record.reactionForceN[2])};
  ReasonedRow(
      QStringLiteral("StudyEquilibrium"), QStringLiteral("Equilibrium"),
      QStringLiteral("Reaction %1 against %2, error %3")
          .arg(record.hasReactionForceN ? StudyForceSaid(reaction) : QStringLiteral("-"), applied,
               In(settled(record.equilibriumOffN), "N")),
      bodyForce
          ? QStringLiteral("Reaction at the fixed nodes against all applied loads, including body loads.")
          : QStringLiteral("Reaction at the fixed nodes against the applied force. A large error "
                           "indicates an invalid solve."),
      record.equilibriumOffN > 1 ? SheetRows::kMuted : SheetRows::kPlain);

  // The loads as the engine applied them.
  if (record.load.hasPressure) {
    const auto& pressure = record.load.pressure;
    ReasonedRow(QStringLiteral("StudyPressure"), QStringLiteral("Pressure"),
                QStringLiteral("%1 on %2 element faces, %3   %4")
                    .arg(In(pressure.pressureMPa, "MPa"), QString::number(pressure.faces),
                         In(pressure.areaMm2, "mm2"), NamedFacesText(pressure.named)),
                QStringLiteral(
                    "Applied pressure, positive into the material. Force above is pressure times this area."),
                SheetRows::kPlain);
  }
  if (record.load.hasCoupling) {
    const auto& coupling = record.load.coupling;
    ReasonedRow(QStringLiteral("StudyCoupling"), QStringLiteral("Remote Force"),
                QStringLiteral("Force %1 and moment %2 at %3, distributed over %4 element faces   %5")
                    .arg(In3(coupling.forceN, "N", 4), In3(coupling.momentNmm, "N mm", 4),
                         In3(coupling.refMm, "mm", 3), QString::number(coupling.faces),
                         NamedFacesText(coupling.named)),
                QStringLiteral(
                    "Distributed coupling: the load acts at a reference point and is spread over the faces "
                    "without stiffening them."),
                SheetRows::kPlain);
    ReasonedRow(
        QStringLiteral("StudyCouplingMotion"), QStringLiteral("Remote Displacement"),
        QStringLiteral("%1   %2").arg(
            coupling.hasTranslationMm ? In3(coupling.translationMm, "mm", 6) : QStringLiteral("-"),
            coupling.hasRotationRad ? QStringLiteral("Rotation %1 rad").arg(Vector(coupling.rotationRad, 6))
                                    : QStringLiteral("No rigid rotation fit")),
        QStringLiteral("Best-fit rigid motion of the coupled faces about the reference point."),
        SheetRows::kPlain);
  }
  if (record.hasReactionMomentNmm) {
    ReasonedRow(
        QStringLiteral("StudyMomentEquilibrium"), QStringLiteral("Moment Equilibrium"),
        QStringLiteral("Reaction %1 about the reference point, error %2")
            .arg(In3(record.reactionMomentNmm, "N mm", 4), In(record.momentEquilibriumOffNmm, "N mm")),
        QStringLiteral("Reaction moment at the fixed nodes against the applied moment."),
        record.momentEquilibriumOffNmm > 1 ? SheetRows::kMuted : SheetRows::kPlain);
  }
  BodyLoadRows(record);
}

void StudySheet::BodyLoadRows(const StudyRecord& record) {
  if (!record.hasBodyLoads) return;
  ReasonedRow(QStringLiteral("StudyBodyLoads"), QStringLiteral("Body Load"), StudyBodyLoadsAreStatic(),
              QStringLiteral("Body loads are applied as static loads."), SheetRows::kPale);
  const StudyRecord::BodyLoads& loads = record.bodyLoads;
  if (loads.hasGravity) {
    const auto& gravity = loads.gravity;
    ReasonedRow(
        QStringLiteral("StudyGravity"), QStringLiteral("Gravity"),
        QStringLiteral("%1   %2 at %3 m/s2 along %4")
            .arg(gravity.hasWeightN ? In3(gravity.weightN, "N", 4) : QStringLiteral("-"),
                 In(gravity.massKg, "kg"), SheetRows::Trimmed(gravity.gMs2, 4),
                 gravity.hasDirMm ? Vector(gravity.dirMm, 3) : QStringLiteral("-")),
        QStringLiteral("Weight of the meshed volume at the material density. The reaction above is checked "
                       "against it."),
        SheetRows::kPlain);
  }
  if (loads.hasSpin) {
    const auto& spin = loads.spin;
    ReasonedRow(
        QStringLiteral("StudySpin"), QStringLiteral("Rotational Velocity"),
        QStringLiteral("%1 net   %2 radial   %3 rad/s about %4 through %5")
            .arg(spin.hasForceN ? In3(spin.forceN, "N", 4) : QStringLiteral("-"), In(spin.pullN, "N"),
                 SheetRows::Trimmed(spin.radPerS, 4),
                 spin.hasAxisMm ? Vector(spin.axisMm, 3) : QStringLiteral("-"),
                 spin.hasThroughMm ? In3(spin.throughMm, "mm", 3) : QStringLiteral("-")),
        QStringLiteral("Centrifugal load over every element. A full ring has zero net force at any speed."),
        SheetRows::kPlain);
  }
}

void StudySheet::MeshRows(const StudyRecord& record, const FieldRecord& field, const QString& whyNoField) {
  const StudyRecord::Mesh& mesh = record.mesh;
  // The solver's code stays, as the record and the report's appendix name it, with the
  // shape a designer reads beside it; what the target and the order are goes in the reason.
  ReasonedRow(QStringLiteral("StudyMesh"), QStringLiteral("Mesh"),
              QStringLiteral("%1 nodes, %2 elements, %3, %4 target, order %5")
                  .arg(Figures::Whole(mesh.nodes), Figures::Whole(mesh.elements), ElementCodeAndShape(mesh.elementType),
                       In(mesh.sizeMm, "mm"), QString::number(mesh.order)),
              QStringLiteral("Target: the element size the mesher aims for. Order 2: each element has a node "
                             "midway along every edge as well as at its corners, so its edges can bend; order 1 "
                             "has corner nodes only, and reads stiffer."),
              SheetRows::kPlain);
  SheetRows::FieldRows(body, bodyLayout, said, info, QStringLiteral("Study"), record.hasField, field,
                       whyNoField, fieldPick);

  // The fragmented flag is the engine's word for bodies meshed with shared nodes.
  const bool bonded = mesh.fragmented;
  QString bodies = QStringLiteral("1");
  if (mesh.bodies != 1) {
    const QString how =
        bonded ? QStringLiteral("Bonded: meshed with shared nodes")
        : record.hasContact
            ? QStringLiteral("Separate: %1")
                  .arg(Plural(int(record.contact.pairs.size()), QStringLiteral("contact pair"),
                              QStringLiteral("contact pairs")))
            : QStringLiteral("Separate: no shared nodes");
    bodies = QStringLiteral("%1, %2").arg(QString::number(mesh.bodies), how);
  }
  if (mesh.bodies < 2) {
    ReasonedRow(QStringLiteral("StudyBodies"), QStringLiteral("Bodies"), bodies,
                QStringLiteral("Single body."), SheetRows::kPlain);
  } else {
    ReasonedRow(
        QStringLiteral("StudyBodies"), QStringLiteral("Bodies"), bodies,
        QStringLiteral("Touching bodies are meshed separately unless bonded. Bonded bodies share nodes."),
        bonded || record.hasContact ? SheetRows::kPlain : SheetRows::kRed);
  }

  const QString loaded = record.hasLoad
                             ? QStringLiteral("%1 loaded").arg(Figures::Whole(record.load.nodeCount))
                         : record.hasBodyLoads ? QStringLiteral("None loaded; body load only")
                                               : QStringLiteral("No load: modal analysis");
  if (!record.restraint.regions.isEmpty()) {
    QStringList regions;
    for (const StudyRestraintRegion& region : record.restraint.regions) {
      QString text = QStringLiteral("%1 fixed in %2")
                         .arg(Figures::Whole(region.nodeCount), region.holds.join(QStringLiteral(", ")));
      if (region.hasAtMm)
        text += QStringLiteral(" on a %1 at %2")
                    .arg(region.kind.isEmpty() ? QStringLiteral("plane") : region.kind,
                         In3(region.atMm, "mm", 3));
      regions << text;
    }
    ReasonedRow(QStringLiteral("StudyRestraintNodes"), QStringLiteral("Nodes"),
                QStringLiteral("%1; %2").arg(loaded, regions.join(QStringLiteral("; "))),
                QStringLiteral("Each region constrains only the listed translations."), SheetRows::kPlain);
  } else {
    ReasonedRow(
        QStringLiteral("StudyRestraintNodes"), QStringLiteral("Nodes"),
        QStringLiteral("%1 fixed in X, Y, Z, %2").arg(Figures::Whole(record.restraint.nodeCount), loaded),
        QStringLiteral("Whole plane fixed."), SheetRows::kPlain);
  }
}

void StudySheet::MaterialRows(const StudyRecord& record) {
  Line(bodyLayout, QStringLiteral("Materials:  %1").arg(QString::number(record.materials.size())),
       SheetRows::kWhite, true);
  for (int i = 0; i < record.materials.size(); ++i) {
    const StudyMaterialRow& row = record.materials[i];
    const auto& material = row.material;
    ReasonedRow(QStringLiteral("StudyMaterial%1").arg(i + 1),
                material.name.isEmpty() ? QStringLiteral("Unnamed") : MaterialCardShown(material.name),
                // The body's mean is over every node of its mesh, inside and out: the report's
                // mean is of the surface drawn, and higher (4.106 MPa beside 3.49 MPa), so
                // each says what it is of. The volume is the mesh's: straight element faces cut
                // across the part's curves, so it differs a little from the solid's volume Properties
                // gives, and the row says so where the figure stands, not only in its reason.
                QStringLiteral(
                    "E %1, Poisson %2, yield %3   |   %4 elements, mesh volume %5 (its straight-sided elements, "
                    "not the solid's), peak %6, mean %7 over the body's nodes, FOS %8")
                    .arg(In(material.youngsModulusMPa, "MPa"), SheetRows::Trimmed(material.poissonsRatio, 3),
                         material.hasYield ? In(material.yieldMPa, "MPa") : QStringLiteral("none given"),
                         Figures::Whole(row.elements), In(row.volumeMm3, "mm3"),
                         FigureRounded(row.vonMisesMaxMPa, QStringLiteral("MPa"), 4), In(row.vonMisesMeanMPa, "MPa"),
                         row.hasFactorOfSafety ? StudyFactorSaid(row.factorOfSafety) : StudyNoFactorSaid(row)),
                (row.hasInsideMm ? QStringLiteral("Body containing the point %1.").arg(In3(row.insideMm, "mm", 3))
                                 : QStringLiteral("Single material for the whole part.")) +
                    QStringLiteral(" The mesh volume is the elements' own: their faces cut across the part's curves "
                                   "or bow past them, so it differs a little from the solid's volume in Properties."),
                SheetRows::kPlain);
  }
}

void StudySheet::CaseRows(const StudyRecord& record) {
  Line(bodyLayout, QStringLiteral("Load Cases:  %1").arg(QString::number(record.cases.size())),
       SheetRows::kWhite, true);
  for (int i = 0; i < record.cases.size(); ++i) {
    const StudyCaseRow& row = record.cases[i];
    const QString pushed =
        row.hasLoad ? QStringLiteral("Force %1 on %2 nodes")
                          .arg(StudyForceSaid(row.load.askedForceN), Figures::Whole(row.load.nodeCount))
                    : QStringLiteral("Body load only");
    ReasonedRow(QStringLiteral("StudyCase%1").arg(i + 1), row.name,
                QStringLiteral("%1   |   peak %2, displacement %3, equilibrium error %4")
                    .arg(pushed, In(row.stress.vonMisesMaxMPa, "MPa"),
                         In(row.displacement.alongLoadMeanMm, "mm"), In(row.equilibriumOffN, "N")),
                QStringLiteral(
                    "Each case is a step of one solve on one mesh, so the envelope is taken point by point."),
                SheetRows::kPlain);
  }
  if (record.hasEnvelope) {
    ReasonedRow(
        QStringLiteral("StudyEnvelope"), QStringLiteral("Envelope"),
        QStringLiteral("Over %1 cases, mean %2, worst case %3   no single load produces it")
            .arg(QString::number(record.envelope.cases), In(record.envelope.vonMisesMeanMPa, "MPa"),
                 record.envelope.worstCase),
        QStringLiteral("Worst von Mises stress at each integration point over all cases. No displacement is "
                       "defined for it."),
        SheetRows::kMuted);
  }
  bodyLayout->addSpacing(12);
}
