#include "records/StudySentences.h"

#include "common/FigureChosen.h"
#include "common/Figures.h"
#include "common/MaterialsRecord.h"

#include <algorithm>
#include <cmath>


QString StudyFactorSaid(double factor) { return Figures::Significant(factor, 3); }

QString ElementShapeSaid(const QString& code) {
  const QString type = code.section(u' ', 0, 0);
  if (type == QLatin1String("C3D10") || type == QLatin1String("DC3D10"))
    return QStringLiteral("tetrahedra, 10 nodes each");
  if (type == QLatin1String("C3D4") || type == QLatin1String("DC3D4"))
    return QStringLiteral("tetrahedra, 4 nodes each");
  return QString();
}

QString ElementCodeAndShape(const QString& code) {
  const QString shape = ElementShapeSaid(code);
  return shape.isEmpty() ? code : QStringLiteral("%1 (%2)").arg(code, shape);
}

const QString& StudyBucklingIsAnEigenvalue() {
  static const QString text = QStringLiteral(
      "a linear eigenvalue against the load that was applied: the multiple of that load at which the "
      "straight shape "
      "stops being the only equilibrium. Nothing about the shape after that");
  return text;
}

const QString& StudyDisplacementIsElastic() {
  static const QString text = QStringLiteral(
      "an elastic, small-strain deflection: the part springs back when the load comes off, and nothing here "
      "says it "
      "yields or stays bent");
  return text;
}

const QString& StudyModesAreUndampedLinear() {
  static const QString text = QStringLiteral(
      "an undamped linear frequency of the part with no load on it: no damping, no load and so no stress "
      "stiffening. "
      "Nothing about amplitude at that frequency or what would excite it");
  return text;
}

const QString& StudyBodyLoadsAreStatic() {
  static const QString text = QStringLiteral(
      "a static acceleration on the density the deck solved with: gravity is one direction over the whole "
      "part. A spin "
      "is the steady centrifugal field about one axis, with no Coriolis term, ramp or stress stiffening; a "
      "natural "
      "frequency in the same record carries neither");
  return text;
}

const QString& StudyFatigueIs() {
  static const QString text = QStringLiteral(
      "arithmetic on one peak von Mises stress, under a cycle that was stated rather than solved: "
      "proportional loading "
      "and the endurance limit as typed, with no surface, size, temperature or notch factor. No crack, no "
      "growth and no "
      "cumulative damage from mixed cycles");
  return text;
}

const QString& StudyHarmonicIs() {
  static const QString text = QStringLiteral(
      "a linear steady state response built from the extracted modes. The viscous damping ratio is stated, "
      "not "
      "measured, and only the swept frequencies are solved; nothing yields, no joint slips, and no material "
      "card on "
      "the shelf carries damping at all");
  return text;
}

const QString& StudyVesselIs() {
  static const QString text = QStringLiteral(
      "a check of one solved peak against the closed form for a long cylinder under internal pressure: "
      "elastic, with "
      "no end cap, nozzle, weld or opening. No design code, allowable stress, joint efficiency or corrosion "
      "allowance");
  return text;
}

const QString& StudyPlasticIs() {
  static const QString text = QStringLiteral(
      "an incremental elastic-plastic solve on a von Mises yield surface with isotropic hardening, over one "
      "monotonic "
      "ramp of the load: no unloading or reversal, so no Bauschinger effect. No rate dependence, creep, "
      "damage or "
      "fracture criterion, so nothing here says the part breaks");
  return text;
}

const QString& StudyDisplacementIsPlastic() {
  static const QString text = QStringLiteral(
      "an elastic-plastic deflection at the end of the load: the part does not spring fully back; the "
      "plastic strain "
      "in this record stays. The path was one monotonic ramp with no unloading");
  return text;
}

const QString& StudyPlasticFactorOfSafetyIsBounded() {
  static const QString text = QStringLiteral(
      "the peak cannot pass the top of the hardening curve. A yield ratio over it cannot fall far below one, "
      "however "
      "hard the part is pushed; what says how far past yield the part went is the plastic strain, not this "
      "ratio");
  return text;
}

const QString& StudyContactIsSmallSliding() {
  static const QString text = QStringLiteral(
      "small sliding on a linear pressure-overclosure penalty: the pressure at a node is that penalty "
      "spring's own, no "
      "surface wears, and no friction becomes heat");
  return text;
}

bool StudyBodyForceN(const StudyRecord& record, double (&force)[3]) {
  if (!record.hasBodyLoads) return false;
  for (int i = 0; i < 3; ++i) {
    force[i] = 0;
    if (record.bodyLoads.hasGravity) force[i] += record.bodyLoads.gravity.weightN[i];
    if (record.bodyLoads.hasSpin) force[i] += record.bodyLoads.spin.forceN[i];
  }
  return true;
}

// What the model assumes, as a designer names it; the engine that solved it has its own
// row among the record's details.
QString StudyModelSaid(const StudyRecord& record) {
  return record.hasPlastic ? QStringLiteral("Elastic-plastic") : QStringLiteral("Linear elastic, small deflections");
}

namespace {

// A force's three components as the panels give a figure: four significant digits with
// trailing zeros dropped (449.6 lbf, never 449.6179 lbf), or the fixed places chosen. No
// thousands commas, which would read as separators between the components.
QString StudyForceComponents(const StudyTriple& f) {
  const Figures::Setting& now = Figures::Now();
  const QString unit = QStringLiteral("N");
  QStringList texts;
  for (double value : f) {
    const double shown = Figures::InSystem(value, unit, now.system).value;
    QString text = now.decimals >= 0 ? Figures::Places(shown, now.decimals, Figures::Zeros::Keep)
                                     : Figures::TrimZeros(Figures::Number(shown, 4));
    texts << text.remove(u',');
  }
  return Figures::Internal::Joined(texts.join(QStringLiteral(", ")),
                                   Figures::InPrint(Figures::DisplayUnit(Figures::InSystem(0, unit, now.system).unit)));
}

}  // namespace

QString StudyForceSaid(const StudyTriple& f) {
  const double size = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
  if (!std::isfinite(size) || size == 0) return StudyForceComponents(f);
  // Along one axis when the others are nothing at the four digits the size is given to:
  // the solver's round-off across a load is no direction of its own.
  int along = -1;
  int off = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(f[size_t(i)]) < 5e-4 * size) continue;
    ++off;
    along = i;
  }
  if (off != 1) return StudyForceComponents(f);
  return QStringLiteral("%1 %2%3")
      .arg(FigureSignificant(size, QStringLiteral("N")),
           f[size_t(along)] < 0 ? QStringLiteral("-") : QStringLiteral("+"), QString(QChar(u'X' + along)));
}

QString StudyLimitsSaid(const StudyRecord& record) {
  if (!record.hasConvergence)
    return QStringLiteral("single mesh, not checked for convergence: %1 elements at %2")
        .arg(Figures::Whole(record.mesh.elements), FigureLengthChosen(record.mesh.sizeMm));
  if (record.convergence.singular)
    return QStringLiteral("mesh convergence over %1 meshes: the peak grows with every refinement")
        .arg(record.convergence.meshes);
  return QStringLiteral("mesh convergence over %1 meshes: %2")
      .arg(QString::number(record.convergence.meshes), record.convergence.peak);
}

QString StudyLoadCaseSaid(const StudyRecord& record) {
  QStringList parts;
  if (record.hasLoad) {
    const StudyTriple& f = record.load.askedForceN;
    parts << QStringLiteral("%1 on %2 nodes").arg(StudyForceSaid(f), Figures::Whole(record.load.nodeCount));
  }
  if (record.load.hasPressure) parts << QStringLiteral("a pressure");
  if (record.load.hasCoupling) parts << QStringLiteral("through a coupling");
  if (record.hasBodyLoads) parts << QStringLiteral("a body load");
  if (record.cases.size() > 1) parts << QStringLiteral("%1 cases").arg(record.cases.size());
  if (parts.isEmpty()) return QStringLiteral("none: nothing pushes the part");
  return parts.join(QStringLiteral(", "));
}

namespace {

QString StudyContextFaces(const QList<StudyNamedFace>& faces) {
  QStringList refs;
  for (const StudyNamedFace& face : faces) refs << face.ref;
  return refs.join(QStringLiteral(", "));
}

double StudyContextLength(const StudyTriple& v) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

}  // namespace

QString StudyContextSaid(const StudyRecord& record) {
  QStringList parts;
  // The largest force of the record's cases, as the result panel's load line takes it.
  double force = record.hasLoad ? StudyContextLength(record.load.askedForceN) : 0;
  for (const StudyCaseRow& row : record.cases)
    if (row.hasLoad) force = std::max(force, StudyContextLength(row.load.askedForceN));
  if (force > 0) {
    // A force reads as the study panels and the load's glyph give it ("224.8 lbf").
    const QString newtons = FigureSignificant(force, QStringLiteral("N"));
    const QString at = StudyContextFaces(record.load.named);
    parts << (!at.isEmpty()                 ? QStringLiteral("%1 at %2").arg(newtons, at)
              : record.load.nodeCount > 0 ? QStringLiteral("%1 on %2 nodes")
                                                .arg(newtons, Figures::Whole(record.load.nodeCount))
                                          : newtons);
  }
  if (record.load.hasPressure) {
    const QString pressure = FigureTyped(record.load.pressure.pressureMPa, QStringLiteral("MPa"));
    const QString at = StudyContextFaces(record.load.pressure.named);
    parts << (at.isEmpty() ? pressure : QStringLiteral("%1 at %2").arg(pressure, at));
  }
  QStringList held;
  for (const StudyRestraintRegion& region : record.restraint.regions) {
    const QString at = StudyContextFaces(region.named);
    if (!at.isEmpty()) held << at;
  }
  if (!held.isEmpty())
    parts << QStringLiteral("fixed at %1").arg(held.join(QStringLiteral(", ")));
  else if (record.restraint.nodeCount > 0)
    parts << QStringLiteral("fixed on %1 nodes").arg(Figures::Whole(record.restraint.nodeCount));
  QStringList materials;
  if (!record.material.name.isEmpty()) materials << MaterialCardShown(record.material.name);
  for (const StudyMaterialRow& row : record.materials) {
    const QString shown = MaterialCardShown(row.material.name);
    if (!row.material.name.isEmpty() && !materials.contains(shown)) materials << shown;
  }
  if (!materials.isEmpty()) parts << materials.join(QStringLiteral(", "));
  return parts.join(QStringLiteral("; "));
}

QString StudyGovernedBySaid(const StudyRecord& record) {
  QString said = record.stress.governedBy;
  QStringList names;
  if (!record.material.name.isEmpty()) names << record.material.name;
  for (const StudyMaterialRow& row : record.materials)
    if (!row.material.name.isEmpty()) names << row.material.name;
  // The engine's sentence ends with the card it names; only that card is put in the
  // window's words, so a name inside another name is never changed.
  for (const QString& name : std::as_const(names)) {
    if (said == name) return MaterialCardShown(name);
    if (said.endsWith(u' ' + name)) return said.chopped(name.size()) + MaterialCardShown(name);
  }
  return said;
}

QString BodiesQualification(int bodies, bool fragmented, bool inContact, int pairs) {
  QString how;
  QString explanation;
  if (fragmented) {
    how = QStringLiteral("cut");
    explanation = QStringLiteral(
        "they were cut against each other first, so the mesh is conformal where they touch and the joint carries "
        "load");
  } else if (inContact) {
    how = QStringLiteral("uncut, in contact");
    explanation = QStringLiteral("they were left uncut on purpose, and %1 solved between them where they touch")
                      .arg(QStringLiteral("%1 %2").arg(QString::number(pairs), pairs == 1
                                                                                 ? QStringLiteral("contact pair")
                                                                                 : QStringLiteral("contact pairs")));
  } else {
    how = QStringLiteral("uncut, loose");
    explanation = QStringLiteral(
        "they were NOT cut against each other, share no nodes, and this solved loose pieces rather than one part");
  }
  return QStringLiteral("bodies\t%1, %2\tmesh.bodies, mesh.fragmented\n%3")
      .arg(QString::number(bodies), how, explanation);
}

QStringList WindowQualifications(const StudyRecord& record) {
  QStringList lines;
  if (!record.hasConvergence) {
    lines << QStringLiteral(
                 "convergence\tsingle mesh at %1, not checked for convergence\tconvergence\nnothing finer "
                 "than that mesh "
                 "was solved, so nothing shows that this result holds as the mesh gets finer")
                 .arg(FigureLengthChosen(record.mesh.sizeMm));
  } else if (record.convergence.singular) {
    lines << QStringLiteral(
                 "peak\tsingular over %1 meshes\tconvergence.singular\nthere is no converged value, and none "
                 "for any "
                 "factor of safety off it")
                 .arg(record.convergence.meshes);
  } else if (record.convergence.peak != QLatin1String("settled")) {
    lines << QStringLiteral("peak\t%1 over %2 meshes\tconvergence.peak\nit is not a settled number")
                 .arg(record.convergence.peak, QString::number(record.convergence.meshes));
  }
  if (record.hasEnvelope)
    lines << QStringLiteral(
                 "envelope\t%1 of %2 cases\tenvelope.worstCase\nthe displacement, reaction and applied load "
                 "beside the "
                 "peak are that one case's alone")
                 .arg(record.envelope.worstCase, QString::number(record.envelope.cases));
  if (record.materials.size() > 1 && !record.stress.hasFactorOfSafety)
    lines << QStringLiteral(
                 "factor of safety\tnull, %1 materials\tstress.factorOfSafety\nthere is no single factor of "
                 "safety for "
                 "this part; each material carries its own inside its own body")
                 .arg(record.materials.size());
  bool yieldStated = false;
  for (const StudyMaterialRow& row : record.materials) yieldStated = yieldStated || row.material.hasYield;
  if (!yieldStated)
    lines << QStringLiteral(
        "factor of safety\tnone computed\tmaterials[].material.yieldMPa\nno material in this study stated a "
        "yield, so "
        "none was computed at all");
  if (record.mesh.bodies > 1)
    lines << BodiesQualification(record.mesh.bodies, record.mesh.fragmented, record.hasContact,
                                 int(record.contact.pairs.size()));
  return lines;
}

QStringList EngineCaveats(const StudyRecord& record, const StudyConverge& series, bool withSeries) {
  QStringList caveats;
  if (!record.solved) caveats << QStringLiteral("the solve did not stand: the record says so itself");
  caveats << record.mismatches;
  if (withSeries) caveats << series.mismatches;
  return caveats;
}
