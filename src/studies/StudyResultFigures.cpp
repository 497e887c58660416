/*
 * Works out the figures and sentences shown beside a stress result from its record and its field
 * of columns. StudyYieldMPa gives 0 where no single yield can be worked back, and
 * AddFactorOfSafetyColumn refuses that 0, so such a result gains no factor column. Both the factor
 * column and the pinned nodal peak start from a von Mises column found by name, but only the
 * pinning insists on one without a load case. Nothing is kept between calls.
 */
#include "studies/StudyResultFigures.h"

#include "records/StudySentences.h"
#include "sheets/SheetRows.h"
#include "studies/ResultPanel.h"
#include "viewport/ViewportWidget.h"

namespace {

const QString& VonMisesColumnName() {
  static const QString name = QStringLiteral("vonMisesMPa");
  return name;
}

}  // namespace

double StudyYieldMPa(const StudyRecord& record) {
  // An empty material list passes too. A factor of 2.5 at a peak of 100 MPa gives a yield of 250
  // MPa.
  if (!record.stress.hasFactorOfSafety || record.materials.size() > 1) return 0;
  return record.stress.factorOfSafety * record.stress.vonMisesMaxMPa;
}

FieldColumn FactorOfSafetyColumn(const QList<double>& vonMises, double yield) {
  FieldColumn column;
  column.name = QStringLiteral("factorOfSafety");
  column.values.reserve(vonMises.size());
  double lowest = kFactorOfSafetyCap;
  double highest = 0;
  double sum = 0;
  for (const double stress : vonMises) {
    double factor = kFactorOfSafetyCap;
    if (stress > 0) {
      factor = yield / stress;
      // Written as a negation so that a NaN quotient is capped as well. With a yield of 250, a
      // stress of 125 gives 2, while a stress of 10 gives 25 and is held at 15.
      if (!(factor < kFactorOfSafetyCap)) factor = kFactorOfSafetyCap;
    }
    column.values.append(factor);
    if (factor < lowest) lowest = factor;
    if (factor > highest) highest = factor;
    sum += factor;
  }
  column.min = lowest;
  column.max = highest;
  column.mean = vonMises.isEmpty() ? 0 : sum / double(vonMises.size());
  return column;
}

int LastFieldColumnNamed(const FieldRecord& field, const QString& name, bool withoutCase) {
  // Searched from the end, so of several columns with the same name the one appended last is
  // found.
  for (int i = int(field.columns.size()) - 1; i >= 0; --i) {
    const FieldColumn& column = field.columns.at(i);
    if (column.name == name && !(withoutCase && column.hasCase)) return i;
  }
  return -1;
}

bool AddFactorOfSafetyColumn(FieldRecord& field, double yield) {
  if (!field.read || !(yield > 0)) return false;
  const int stress = LastFieldColumnNamed(field, VonMisesColumnName(), false);
  if (stress < 0 || field.ColumnNamed(QStringLiteral("factorOfSafety")) >= 0) return false;
  // The new column is complete before the append starts, so the reference into the list is no
  // longer needed when the list may reallocate.
  field.columns.append(FactorOfSafetyColumn(field.columns.at(stress).values, yield));
  return true;
}

QStringList NotesOf(const StudyRecord& record, const StudyConverge& series, bool convergenceRun) {
  QStringList notes = EngineCaveats(record, series, convergenceRun);
  for (const QString& line : WindowQualifications(record)) {
    const SheetRows::Qualification q = SheetRows::ReadQualification(line);
    // One arg call fills all three places in a single pass, so a "%1" inside a topic or answer
    // stays as text.
    notes.append(q.wellFormed ? QStringLiteral("%1 %2: %3").arg(q.topic, q.answer, q.explanation) : line);
  }
  return notes;
}

QString StudyPeakReason(bool nodalTopKnown, double nodalTopMPa, double elementPeakMPa) {
  const QString peak =
      QStringLiteral("Highest value at an element integration point; the factor of safety uses it.");
  if (!nodalTopKnown) return peak;
  // Nodal 80 against element 100 takes this branch; the comparison is exact, with no tolerance.
  if (nodalTopMPa < elementPeakMPa) return peak + QStringLiteral(" The colours show the nodal average, which is lower.");
  if (nodalTopMPa > elementPeakMPa)
    return peak + QStringLiteral(" The colours show the stress carried to the nodes, here higher than at the "
                                 "integration points.");
  return peak + QStringLiteral(" The colours show the nodal average, here the same.");
}

QString VonMisesColumnTip(double nodalTopMPa, bool elementPeakKnown, double elementPeakMPa) {
  const QString carried =
      QStringLiteral("von Mises stress at the surface nodes, carried from the integration points to the nodes");
  if (!elementPeakKnown) return carried;
  if (nodalTopMPa < elementPeakMPa)
    return carried + QStringLiteral("; its largest value is below the record's peak, which is read at an "
                                    "integration point");
  if (nodalTopMPa > elementPeakMPa)
    return carried + QStringLiteral("; its largest value is above the record's peak, which is read at an "
                                    "integration point");
  return carried + QStringLiteral("; its largest value is the record's peak, which is read at an integration point");
}

void PinTwoPeaks(const StudyRecord& record, const FieldRecord& field, ResultPanel* panel,
                 ViewportWidget* viewport) {
  if (!field.read || field.columns.isEmpty()) {
    // The panel is told even without a usable field, so it is not left with the nodal top of an
    // earlier one.
    if (panel) panel->SetNodalTop(false, 0);
    return;
  }
  const int column = LastFieldColumnNamed(field, VonMisesColumnName(), true);
  if (panel) {
    if (column >= 0) {
      panel->SetNodalTop(true, field.columns.at(column).max);
    } else {
      panel->SetNodalTop(false, 0);
    }
  }
  if (viewport && column >= 0) viewport->SetElementPeak(VonMisesColumnName(), record.stress.vonMisesMaxMPa);
}
