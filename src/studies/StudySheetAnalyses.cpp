// The stress results sheet's rows of the analyses a study may ask for beside the
// static answer: natural frequencies, a harmonic sweep with its chart, buckling,
// contact, fatigue, a pressure vessel check and an elastic-plastic solve. Each block
// opens with a row saying what that kind of figure is and is not.

#include "common/Figures.h"
#include "records/StudySentences.h"
#include "sheets/SheetRows.h"
#include "studies/StudySheet.h"

#include <QVBoxLayout>

#include <algorithm>

// Adds nothing when the record has no modal part, and the six other blocks open with the same kind
// of guard. The method does not clear the page: it appends to the foot of bodyLayout, so the order
// in which these methods are called is the order on the page and in the text WhatItSays returns.
// Each row gets a fixed "Study..." name, which must stay unique on the page and unchanged, since
// rows are reached by it.
void StudySheet::ModalRows(const StudyRecord& record) {
  if (!record.hasModal) return;
  const StudyRecord::Modal& modal = record.modal;
  ReasonedRow(QStringLiteral("StudyModal"), QStringLiteral("Natural Frequencies"),
              StudyModesAreUndampedLinear(), QStringLiteral("Undamped linear modes."), SheetRows::kPale);
  // The mass comes ready from the record, and In converts it to the unit system in use. As an
  // example, a meshed volume of 1000000 mm3 at 7850 kg/m3 gives 7.85 kg.
  ReasonedRow(QStringLiteral("StudyModalMass"), QStringLiteral("Mass"),
              QStringLiteral("%1 on %2").arg(In(modal.massKg, "kg"), modal.restraint),
              QStringLiteral("Meshed volume times material density. This is not the effective modal mass."),
              SheetRows::kPlain);
  // The loop counts from 1 so that the row name and the label carry the same number, and the list
  // is read at i - 1.
  for (int i = 1; i <= modal.frequenciesHz.size(); ++i) {
    const double hz = modal.frequenciesHz[i - 1];
    const QString rowName = QStringLiteral("StudyModalMode%1").arg(i);
    const QString name = QStringLiteral("Mode %1").arg(i);
    // rigidModes is a count of leading entries, so the list must hold the rigid-body modes first.
    // With rigidModes 6 and eight frequencies, Modes 1 to 6 take this branch and Modes 7 and 8 the
    // other.
    if (i <= modal.rigidModes) {
      // Six places here against three for a natural frequency: a rigid-body mode lies near zero,
      // and 0.0004 Hz would read as plain 0 at three places.
      ReasonedRow(
          rowName, name, QStringLiteral("%1 Hz   Rigid-body mode").arg(SheetRows::Trimmed(hz, 6)),
          QStringLiteral("Rigid-body mode at or below %1 Hz: the part is not fully constrained in this "
                         "direction.")
              .arg(Figures::JsExponential(modal.rigidBelowHz, 3)),
          SheetRows::kMuted);
    } else {
      ReasonedRow(rowName, name, QStringLiteral("%1 Hz").arg(SheetRows::Trimmed(hz, 3)),
                  QStringLiteral("Natural frequency of the unloaded part, with %1.").arg(modal.restraint),
                  SheetRows::kPlain);
    }
  }
}

// Needs at least one point in the sweep, in rising frequency: the plot's text line takes first()
// and last() as the two ends of the range, and neither may be called on an empty list. The rows
// run from the excitation and the modes to the peaks, then the chart, then one row per point.
void StudySheet::HarmonicRows(const StudyRecord& record) {
  if (!record.hasHarmonic) return;
  const StudyRecord::Harmonic& harmonic = record.harmonic;
  ReasonedRow(QStringLiteral("StudyHarmonic"), QStringLiteral("Harmonic Response"), StudyHarmonicIs(),
              QStringLiteral("Linear harmonic response from the natural modes."), SheetRows::kPale);
  // The flag decides how every ratio further down may be read, so the excitation row states it
  // first. Say 100 N static moves the part 0.1 mm and 50 N shaken moves it 0.5 mm: the ratio to
  // the static peak is 5, yet the magnification is 10, because 50 N static would give only 0.05
  // mm.
  const bool same = harmonic.sameLoadAsStatic;
  ReasonedRow(
      QStringLiteral("StudyHarmonicShaken"), QStringLiteral("Excitation"),
      QStringLiteral("%1 at damping ratio %2   static load %3%4")
          .arg(In3(harmonic.forceN, "N", 4), SheetRows::Trimmed(harmonic.dampingRatio, 6),
               In3(harmonic.staticForceN, "N", 4),
               same ? QStringLiteral(", same vector") : QStringLiteral(", different vector")),
      same ? QStringLiteral("Excitation equals the static load, so each ratio below is a magnification.")
           : QStringLiteral("Excitation differs from the static load, so the ratios below are not "
                            "magnifications."),
      same ? SheetRows::kPlain : SheetRows::kMuted);
  // The magnification is that of a single-degree-of-freedom system at resonance, a yardstick for
  // the sweep and not a result of it. A damping ratio of 0.02 gives 1 / (2 x 0.02) = 25.
  ReasonedRow(QStringLiteral("StudyHarmonicModes"), QStringLiteral("Modes Used"),
              QStringLiteral("%1, first at %2 Hz   Single-DOF resonance %3")
                  .arg(Plural(harmonic.modesUsed, QStringLiteral("mode"), QStringLiteral("modes")),
                       SheetRows::Trimmed(harmonic.firstNaturalHz, 6),
                       SheetRows::Trimmed(harmonic.resonantMagnification, 4)),
              QStringLiteral("Modes used in the sweep. 1 / (2 z) is the single-DOF resonant magnification."),
              SheetRows::kPlain);
  // Displacement and von Mises stress each carry their own frequency, since the two need not peak
  // at the same point of the sweep. The static peaks stand in the reason so that the ratios can be
  // checked by hand.
  ReasonedRow(
      QStringLiteral("StudyHarmonicWorst"), QStringLiteral("Peak Response"),
      QStringLiteral("%1 at %2 Hz   von Mises %3 at %4 Hz")
          .arg(In(harmonic.peakDisplacementMm, "mm"), SheetRows::Trimmed(harmonic.peakAtHz, 6),
               In(harmonic.peakVonMisesMPa, "MPa"), SheetRows::Trimmed(harmonic.peakVonMisesAtHz, 6)),
      QStringLiteral("Frequencies of peak displacement and peak von Mises stress. Static peaks: %1 and %2.")
          .arg(In(harmonic.staticPeakDisplacementMm, "mm"), In(harmonic.staticPeakVonMisesMPa, "MPa")),
      SheetRows::kPlain);

  // The chart is a direct child of body, as the rows are, and body owns it. Its height is fixed at
  // 170 pixels, and the Ignored width policy lets it take whatever width the page has without its
  // size hint widening the page.
  auto* plot = new HarmonicPlot(harmonic, body);
  plot->setObjectName(QStringLiteral("StudyHarmonicPlot"));
  plot->setMinimumHeight(170);
  plot->setMaximumHeight(170);
  plot->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  bodyLayout->addWidget(plot);
  // The largest displacement is sought here only for the text line that follows. It starts at 0,
  // the foot of the range that line states.
  double largest = 0;
  for (const StudyHarmonicPoint& point : harmonic.points)
    largest = std::max(largest, point.peakDisplacementMm);
  // The chart is painted and has no text of its own, so its line in the page's transcript is
  // written by hand. It must be added before the point rows, because said keeps page order.
  said << QStringLiteral(
              "plot  %1 points, %2 to %3 Hz across, 0 to %4 up, first natural frequency ruled at %5")
              .arg(QString::number(harmonic.points.size()), Figures::Number(harmonic.points.first().hz, 4),
                   Figures::Number(harmonic.points.last().hz, 4), Figure(largest, QStringLiteral("mm"), 4),
                   Figure(harmonic.firstNaturalHz, QStringLiteral("Hz"), 4));

  // One row per point, numbered from 1 in its name. A place is named in the reason only when the
  // record has it; without both flags the two last placeholders become empty and the sentence ends
  // at "over the cycle.".
  for (int i = 0; i < harmonic.points.size(); ++i) {
    const StudyHarmonicPoint& point = harmonic.points[i];
    ReasonedRow(
        QStringLiteral("StudyHarmonicPoint%1").arg(i + 1),
        QStringLiteral("%1 Hz").arg(SheetRows::Trimmed(point.hz, 6)),
        QStringLiteral("%1, %2   %3 x static peak, single-DOF %4")
            .arg(In(point.peakDisplacementMm, "mm"), In(point.peakVonMisesMPa, "MPa"),
                 SheetRows::Trimmed(point.overStaticDisplacement, 4),
                 SheetRows::Trimmed(point.onePointMagnification, 4)),
        QStringLiteral("Peak displacement and von Mises stress over the cycle%1%2.")
            .arg(point.hasPeakAtMm ? QStringLiteral(", displacement at %1").arg(In3(point.peakAtMm, "mm", 3))
                                   : QString(),
                 point.hasVonMisesAtMm
                     ? QStringLiteral(", stress near %1").arg(In3(point.vonMisesAtMm, "mm", 3))
                     : QString()),
        SheetRows::kPlain);
  }
}

// Shows one row per buckling mode, in the order the record lists them, with no sorting: the lowest
// factor has to be looked for and not assumed to be the first row. Factor and critical load are
// both read from the record and not multiplied here.
void StudySheet::BucklingRows(const StudyRecord& record) {
  if (!record.hasBuckling) return;
  const StudyRecord::Buckling& buckling = record.buckling;
  ReasonedRow(QStringLiteral("StudyBuckling"), QStringLiteral("Buckling"), StudyBucklingIsAnEigenvalue(),
              QStringLiteral("Linear buckling eigenvalue analysis."), SheetRows::kPale);
  // This is the load the factors refer to. With 1000 N applied, a factor of 2.5 means a critical
  // load of 2500 N, and a factor between 0 and 1 means that the part buckles before the full load
  // is on.
  ReasonedRow(QStringLiteral("StudyBucklingLoad"), QStringLiteral("Applied Load"),
              In(buckling.appliedLoadN, "N"),
              QStringLiteral("Load that each buckling factor below multiplies."), SheetRows::kPlain);
  // An empty restraint is replaced by general words, as the reason of each mode would otherwise
  // end in "constrained by ." with nothing named.
  const QString heldBy =
      buckling.restraint.isEmpty() ? QStringLiteral("the study fixtures") : buckling.restraint;
  for (int i = 0; i < buckling.modes.size(); ++i) {
    const StudyBucklingMode& mode = buckling.modes[i];
    ReasonedRow(
        QStringLiteral("StudyBucklingMode%1").arg(i + 1), QStringLiteral("Mode %1").arg(i + 1),
        QStringLiteral("Factor %1   Critical load %2")
            .arg(SheetRows::Trimmed(mode.factor, 6), FigureSheet(mode.criticalLoadN, QStringLiteral("N"))),
        QStringLiteral("Buckling mode, in solver order; constrained by %1.").arg(heldBy), SheetRows::kPlain);
  }
}

// Each pair takes five rows whose names end in the same number, so the rows of pair 2 are
// StudyContactPair2, StudyContactFriction2 and so on. Only the first has a visible label. The
// other four pass an empty one, which Row leaves out of rowNames, and are told apart by their
// fixed row names.
void StudySheet::ContactRows(const StudyRecord& record) {
  if (!record.hasContact) return;
  ReasonedRow(QStringLiteral("StudyContact"), QStringLiteral("Contact"), StudyContactIsSmallSliding(),
              QStringLiteral("Small-sliding contact."), SheetRows::kPale);
  for (int i = 1; i <= record.contact.pairs.size(); ++i) {
    const StudyContactPair& pair = record.contact.pairs[i - 1];
    const QString n = QString::number(i);
    ReasonedRow(QStringLiteral("StudyContactPair%1").arg(n), QStringLiteral("Pair %1").arg(n),
                QStringLiteral("Between %1 and %2").arg(In3(pair.a, "mm", 3), In3(pair.b, "mm", 3)),
                QStringLiteral("Reference points of the two bodies in contact."), SheetRows::kPlain);
    // The flag keeps a coefficient that was never given apart from one of zero: zero reads
    // "Friction 0", a missing one "Friction -". Both branches use the same row name, so the row
    // can be reached in either case.
    if (pair.hasFrictionCoefficient) {
      ReasonedRow(QStringLiteral("StudyContactFriction%1").arg(n), QString(),
                  QStringLiteral("Friction %1").arg(SheetRows::Trimmed(pair.frictionCoefficient, 3)),
                  QStringLiteral("Friction coefficient of the pair."), SheetRows::kPlain);
    } else {
      ReasonedRow(QStringLiteral("StudyContactFriction%1").arg(n), QString(), QStringLiteral("Friction -"),
                  QStringLiteral("No friction coefficient defined."), SheetRows::kPlain);
    }
    // The row is muted when the pair has open nodes and not one closed, meaning that no node of it
    // is under pressure. With 0 closed and 40 open it is muted; with 1 closed and 39 open, or with
    // none of either, it is plain.
    ReasonedRow(
        QStringLiteral("StudyContactNodes%1").arg(n), QString(),
        QStringLiteral("%1 dependent, %2 paired, %3 closed, %4 open")
            .arg(Figures::Whole(pair.dependentNodes), Figures::Whole(pair.pairedNodes),
                 Figures::Whole(pair.closedNodes), Figures::Whole(pair.openNodes)),
        QStringLiteral("Dependent: nodes on the slave surface. Paired: nodes with a contact element. Closed: "
                       "nodes under pressure."),
        pair.openNodes > 0 && pair.closedNodes == 0 ? SheetRows::kMuted : SheetRows::kPlain);
    ReasonedRow(
        QStringLiteral("StudyContactPressure%1").arg(n), QString(),
        QStringLiteral("Max contact pressure %1").arg(In(pair.peakPressureMPa, "MPa")),
        QStringLiteral("Penalty contact pressure; it depends on contact stiffness and element order."),
        SheetRows::kPlain);
    // A modulus in MPa over a size in mm gives the unit MPa/mm. For example, a factor of 10 with a
    // softest modulus of 200000 MPa and an element size of 2 mm makes 1000000 MPa/mm.
    ReasonedRow(QStringLiteral("StudyContactStiffness%1").arg(n), QString(),
                QStringLiteral("Contact stiffness %1").arg(In(pair.stiffnessMPaPerMm, "MPa/mm")),
                QStringLiteral("Penalty stiffness: factor times the softest modulus over the element size."),
                SheetRows::kPlain);
  }
}

// The rows follow the steps of the estimate: the loading, the stress cycle it makes of the static
// peak, the material limits, the strength at the wanted life, and last the two mean-stress lines
// that draw on all of these.
void StudySheet::FatigueRows(const StudyRecord& record) {
  if (!record.hasFatigue) return;
  const StudyFatigue& fatigue = record.fatigue;
  ReasonedRow(QStringLiteral("StudyFatigue"), QStringLiteral("Fatigue"), StudyFatigueIs(),
              QStringLiteral("Stress-life fatigue estimate."), SheetRows::kPale);
  // Count writes a whole number of cycles below 1e15 in full, so a million reads 1000000; other
  // values go through Significant.
  ReasonedRow(QStringLiteral("StudyFatigueLoading"), QStringLiteral("Loading"),
              QStringLiteral("%1, stress ratio R %2   %3 cycles")
                  .arg(fatigue.loading, SheetRows::Trimmed(fatigue.stressRatioR, 4), Count(fatigue.cycles)),
              QStringLiteral("Loading type and the stress ratio used."), SheetRows::kPlain);
  // With a peak S of 200 MPa, R = 0 gives 100 alternating and 100 mean, while R = -1 gives 200
  // alternating and 0 mean. All the texts go into one arg call, which fills the places in a single
  // pass, so a percent sign and digit in a case name are left as they are and not taken for a
  // placeholder.
  ReasonedRow(QStringLiteral("StudyFatigueCycle"), QStringLiteral("Stress Cycle"),
              QStringLiteral("Alternating %1, mean %2   from the %3 peak of case \"%4\"%5")
                  .arg(In(fatigue.alternatingMPa, "MPa"), In(fatigue.meanMPa, "MPa"),
                       In(fatigue.peakVonMisesMPa, "MPa"), fatigue.loadCase,
                       fatigue.hasPeakAtMm
                           ? QStringLiteral(" in the element at %1").arg(In3(fatigue.peakAtMm, "mm", 3))
                           : QString()),
              QStringLiteral(
                  "sigma_a = S (1 - R) / 2 and sigma_m = S (1 + R) / 2, from the case peak. The sign comes "
                  "from the loading type."),
              SheetRows::kPlain);
  ReasonedRow(
      QStringLiteral("StudyFatigueMaterial"), QStringLiteral("Material"),
      QStringLiteral("%1   Ultimate tensile %2, endurance limit %3")
          .arg(fatigue.material.isEmpty() ? QStringLiteral("Unnamed") : fatigue.material,
               In(fatigue.ultimateTensileMPa, "MPa"),
               fatigue.hasEnduranceLimitMPa ? In(fatigue.enduranceLimitMPa, "MPa") : QStringLiteral("-")),
      fatigue.hasEnduranceLimitMPa
          ? QStringLiteral(
                "Goodman and Gerber use the ultimate tensile strength. No surface, size, temperature "
                "or notch factors.")
          : QStringLiteral("No endurance limit defined; the S-N curve is used."),
      SheetRows::kPlain);
  // Two points fix the line. For 500 MPa at 1000 cycles and 250 MPa at 1000000, b = log(250 / 500)
  // / log(1000), about -0.1003, and a = 500 / 1000^b = 1000 MPa. A curve that falls with life has
  // a negative b.
  if (fatigue.hasSn) {
    QStringList entered;
    for (const StudySnPoint& point : fatigue.sn.pointsMPa)
      entered << QStringLiteral("%1 at %2").arg(In(point.stressMPa, "MPa"), Count(point.cycles));
    ReasonedRow(QStringLiteral("StudyFatigueSn"), QStringLiteral("S-N Curve"),
                QStringLiteral("%1   S = %2 N^%3")
                    .arg(entered.join(QStringLiteral(" and ")), Significant(fatigue.sn.aMPa),
                         Significant(fatigue.sn.b)),
                QStringLiteral(
                    "Basquin line through the two entered points: a is the stress at one cycle, b the slope "
                    "on a log-log plot."),
                SheetRows::kPlain);
  } else {
    ReasonedRow(QStringLiteral("StudyFatigueSn"), QStringLiteral("S-N Curve"),
                QStringLiteral("-   No S-N curve: life not calculated"),
                QStringLiteral("No S-N curve defined."), SheetRows::kPlain);
  }
  // The source word from the record is both printed and compared. Only the exact text "basquin"
  // picks the reason about the line; any other word gets the one about the endurance limit, so a
  // new source needs its own case here.
  ReasonedRow(
      QStringLiteral("StudyFatigueStrength"), QStringLiteral("Fatigue Strength"),
      QStringLiteral("%1 at %2 cycles   from %3")
          .arg(In(fatigue.fatigueStrengthMPa, "MPa"), Count(fatigue.cycles), fatigue.fatigueStrengthFrom),
      fatigue.fatigueStrengthFrom == QLatin1String("basquin")
          ? QStringLiteral("From the Basquin line at the requested cycles.")
          : QStringLiteral("Endurance limit, valid for infinite life only."),
      SheetRows::kPlain);
  // Both rows share the same stress cycle and strength and differ in how mean stress counts. In
  // the textbook forms, 100 alternating and 100 mean against a strength of 200 and an ultimate of
  // 400 use up 0.5 + 0.25 = 0.75 by Goodman, and 0.5 + 0.25 squared = 0.5625 by Gerber.
  FatigueLineRow(QStringLiteral("Goodman"), fatigue, fatigue.goodman);
  FatigueLineRow(QStringLiteral("Gerber"), fatigue, fatigue.gerber);
}

// Sets the two textbook answers side by side, whichever applies, and ends by holding the mesh's
// peak against the one that does. The choice between them arrives in vessel.applies; nothing here
// compares r/t with the threshold.
void StudySheet::VesselRows(const StudyRecord& record) {
  if (!record.hasVessel) return;
  const StudyRecord::Vessel& vessel = record.vessel;
  ReasonedRow(QStringLiteral("StudyVessel"), QStringLiteral("Pressure Vessel"), StudyVesselIs(),
              QStringLiteral("Thin-wall and Lame pressure vessel formulas."), SheetRows::kPale);
  ReasonedRow(
      QStringLiteral("StudyVesselGeometry"), QStringLiteral("Vessel"),
      QStringLiteral("Inside radius %1, wall %2, pressure %3   Outside radius %4, ends %5")
          .arg(In(vessel.insideRadiusMm, "mm"), In(vessel.wallThicknessMm, "mm"),
               In(vessel.pressureMPa, "MPa"), In(vessel.outsideRadiusMm, "mm"),
               vessel.ends.isEmpty() ? QStringLiteral("-") : vessel.ends),
      QStringLiteral("Internal pressure only. Closed ends add longitudinal stress; open ends do not."),
      SheetRows::kPlain);
  // An inside radius of 100 mm and a wall of 5 mm give r/t = 20, which is thin wall for a
  // threshold of 10.
  ReasonedRow(QStringLiteral("StudyVesselForm"), QStringLiteral("Formula"),
              QStringLiteral("%1   r/t %2, thin wall at %3 or above")
                  .arg(vessel.applies, SheetRows::Trimmed(vessel.radiusOverThickness, 3),
                       SheetRows::Trimmed(vessel.thinWallAtOrAbove, 4)),
              QStringLiteral("Both formulas are shown; r/t selects the applicable one."), SheetRows::kPlain);
  // At 2 MPa with r/t = 20 and closed ends, hoop is 40 MPa and longitudinal 20 MPa, and von Mises
  // is the root of 40 x 40 - 40 x 20 + 20 x 20, about 34.6 MPa.
  ReasonedRow(QStringLiteral("StudyVesselThinWall"), QStringLiteral("Thin Wall"),
              QStringLiteral("Hoop %1, longitudinal %2   von Mises %3, radial neglected")
                  .arg(In(vessel.thinWall.hoopMPa, "MPa"), In(vessel.thinWall.longitudinalMPa, "MPa"),
                       In(vessel.thinWall.vonMisesMPa, "MPa")),
              QStringLiteral("p r / t and half of it; radial stress is neglected."), SheetRows::kPlain);
  // For the same vessel, with an outside radius of 105 mm, hoop is about 41.0 MPa inside and 39.0
  // MPa outside. The two differ by the pressure of 2 MPa, and the radial stress inside is -2 MPa.
  ReasonedRow(
      QStringLiteral("StudyVesselLame"), QStringLiteral("Lame"),
      QStringLiteral("Hoop %1 inside, %2 outside   Radial %3 inside, longitudinal %4, von Mises %5 inside")
          .arg(In(vessel.lame.hoopAtInsideMPa, "MPa"), In(vessel.lame.hoopAtOutsideMPa, "MPa"),
               In(vessel.lame.radialAtInsideMPa, "MPa"), In(vessel.lame.longitudinalMPa, "MPa"),
               In(vessel.lame.vonMisesAtInsideMPa, "MPa")),
      QStringLiteral("Thick-wall solution at both surfaces. Radial stress at the inside equals minus the "
                     "pressure."),
      SheetRows::kPlain);
  // The figure in front is the mesh's peak over the formula's von Mises stress, so 1 is full
  // agreement: 38 MPa against 34.6 MPa reads about 1.1.
  ReasonedRow(QStringLiteral("StudyVesselAgainstForm"), QStringLiteral("Mesh vs. Formula"),
              QStringLiteral("%1   peak %2 against %3 von Mises %4")
                  .arg(SheetRows::Trimmed(vessel.peakOverFormula, 4), In(vessel.peakVonMisesMPa, "MPa"),
                       vessel.applies, In(vessel.formulaVonMisesMPa, "MPa")),
              QStringLiteral(
                  "Checks the mesh and boundary conditions against the textbook formula. End caps, nozzles, "
                  "welds and openings are not modelled."),
              SheetRows::kMuted);
}

// The load step is stated first because the rest depends on it: a step that did not converge ends
// the block early, and a converged one goes on to the curve, the geometry, the strain and the
// first yield.
void StudySheet::PlasticRows(const StudyRecord& record) {
  if (!record.hasPlastic) return;
  const StudyRecord::Plastic& plastic = record.plastic;
  ReasonedRow(QStringLiteral("StudyPlastic"), QStringLiteral("Plasticity"), StudyPlasticIs(),
              QStringLiteral("Elastic-plastic analysis."), SheetRows::kPale);
  // The first and largest increments are fractions of the load, so 0.1 is a tenth of it, whereas
  // the limit is a count of increments.
  ReasonedRow(
      QStringLiteral("StudyPlasticStep"), QStringLiteral("Load Step"),
      QStringLiteral("%1, %2   first %3 of the load, largest %4, limit %5")
          .arg(Plural(plastic.increments.taken, QStringLiteral("increment"), QStringLiteral("increments")),
               plastic.converged ? QStringLiteral("Converged") : QStringLiteral("Not converged"),
               SheetRows::Trimmed(plastic.increments.initial, 6),
               SheetRows::Trimmed(plastic.increments.maximum, 6), QString::number(plastic.increments.most)),
      QStringLiteral("Increment limits and the increments used. A converged solve does not depend on the "
                     "increment path."),
      plastic.converged ? SheetRows::kPlain : SheetRows::kRed);
  if (!plastic.converged) {
    ReasonedRow(QStringLiteral("StudyPlasticRefused"), QStringLiteral("Past Yield"),
                QStringLiteral("Not available: the step did not converge"),
                QStringLiteral("The step did not converge, so no plastic strain or first yield is shown."),
                SheetRows::kRed);
    // Leaving here keeps figures of an unfinished step off the page. The curve, geometry, strain
    // and first yield rows then do not exist at all, so their names cannot be counted on to be
    // present.
    return;
  }
  // The reader refuses a curve without points, so the top of the curve is its last.
  const StudyPlasticPoint topOfCurve = plastic.curve.isEmpty() ? StudyPlasticPoint() : plastic.curve.last();
  // Any source other than "typed" is worded as the flat curve made from the yield strength. Three
  // entered points read "3 points, entered"; a flat curve at 250 MPa reads "250 MPa flat, from the
  // yield strength".
  const bool typed = plastic.curveFrom == QLatin1String("typed");
  const QString points =
      typed ? Plural(int(plastic.curve.size()), QStringLiteral("point"), QStringLiteral("points")) +
                  QStringLiteral(", entered")
            : QStringLiteral("%1 flat, from the yield strength").arg(In(topOfCurve.trueStressMPa, "MPa"));
  ReasonedRow(
      QStringLiteral("StudyPlasticCurve"), QStringLiteral("Hardening Curve"),
      QStringLiteral("%1   %2, top of curve %3 at %4 plastic strain")
          .arg(points,
               typed ? QStringLiteral("True stress against plastic strain, as entered")
                     : QStringLiteral("Perfectly plastic, one point"),
               In(topOfCurve.trueStressMPa, "MPa"), SheetRows::Trimmed(topOfCurve.plasticStrain, 6)),
      typed ? QStringLiteral("Hardening curve as entered: true stress against plastic strain.")
            : QStringLiteral("Perfectly plastic curve from the material yield strength. The material has no "
                             "hardening curve."),
      SheetRows::kPlain);
  ReasonedRow(QStringLiteral("StudyPlasticGeometry"), QStringLiteral("Geometry"),
              plastic.nlgeom ? QStringLiteral("Large displacement") : QStringLiteral("Small displacement"),
              plastic.nlgeom
                  ? QStringLiteral("Includes large-displacement effects.")
                  : QStringLiteral("Nonlinear material, linear geometry: a small-strain plastic solution."),
              SheetRows::kPlain);
  // The test is against exactly zero, with no tolerance: a strain of 1e-9 already counts as
  // yielding. The value is printed in exponential form, so such a small strain still shows and
  // does not round to 0.
  const bool yielded = plastic.peakEquivalentPlasticStrain != 0;
  ReasonedRow(QStringLiteral("StudyPlasticStrain"), QStringLiteral("Plastic Strain"),
              QStringLiteral("%1 peak equivalent%2")
                  .arg(Figures::JsExponential(plastic.peakEquivalentPlasticStrain, 4),
                       yielded ? QString() : QStringLiteral("   No yielding: elastic solution")),
              QStringLiteral(
                  "Largest equivalent plastic strain at any integration point at the end of the load step."),
              yielded ? SheetRows::kMuted : SheetRows::kPlain);
  // The text for an elastic solution stands unless there is plastic strain. Place and load then
  // have separate flags, so either can be missing while the other is shown. The load is an upper
  // bound because yielding is seen only at the end of an increment: with steps of 100 N and yield
  // first seen at 300 N, it began somewhere above 200 N.
  QString firstYield = QStringLiteral("-   No yielding");
  if (yielded) {
    firstYield = QStringLiteral("%1%2").arg(
        plastic.hasFirstYieldAtMm
            ? QStringLiteral("In the element at %1").arg(In3(plastic.firstYieldAtMm, "mm", 3))
            : QStringLiteral("-   Location not available"),
        plastic.hasLoadAtFirstYield ? QStringLiteral("   At or below %1 applied")
                                          .arg(FigureSheet(plastic.loadAtFirstYield, QStringLiteral("N")))
                                    : QStringLiteral("   -   No point load"));
  }
  ReasonedRow(QStringLiteral("StudyPlasticFirstYield"), QStringLiteral("First Yield"), firstYield,
              QStringLiteral(
                  "Centre of the first element to yield and the applied force. The force is an upper bound."),
              SheetRows::kMuted);
}
