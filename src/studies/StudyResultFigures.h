#pragma once

// The figures a shown stress result is built from on the window's side: the one yield
// every reader of a result divides by, the factor-of-safety column made from a von
// Mises column, the numbered notes of the result panel and the two peaks it pins.

#include "common/FieldRecord.h"
#include "records/StudyConverge.h"
#include "records/StudyRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

class ResultPanel;
class ViewportWidget;

// The yield (MPa) of a stress result: its factor of safety times its peak element von
// Mises stress when the record states a factor of safety and names at most one material
// row; 0 otherwise. With two materials no one yield stands for the part, so probing,
// the factor-of-safety column and the stress opener all read 0 from here.
double StudyYieldMPa(const StudyRecord& record);

// The factor of safety cap: a stress this small gives a factor that says nothing more.
constexpr double kFactorOfSafetyCap = 15;

// The factor of safety per value: yield over the value, capped at 15, and 15 for a value
// of 0 or below. Its minimum, maximum and mean over those values (an empty column: min
// 15, max 0, mean 0); no unit and no load case; named "factorOfSafety".
FieldColumn FactorOfSafetyColumn(const QList<double>& vonMises, double yield);

// The index of the last column called name, or -1; with withoutCase only columns that
// name no load case count.
int LastFieldColumnNamed(const FieldRecord& field, const QString& name, bool withoutCase);

// Appends the factor-of-safety column made from the last "vonMisesMPa" column, once:
// false, the field unchanged, when the field has not read, has no such column, already
// holds a "factorOfSafety" column, or the yield is not above 0.
bool AddFactorOfSafetyColumn(FieldRecord& field, double yield);

// The notes of a stress result: the engine's caveats, then the window's qualification
// lines as "topic answer: explanation" (a line that is not well formed as it stands).
QStringList NotesOf(const StudyRecord& record, const StudyConverge& series, bool convergenceRun);

// The reason beside the element peak of a summary, true for the two figures shown: the
// colours are the integration points' stresses carried out to the nodes and averaged,
// which sit below the element peak on a fine mesh but can run above it beside a corner
// or a support. With no nodal top known it says nothing of the colours.
QString StudyPeakReason(bool nodalTopKnown, double nodalTopMPa, double elementPeakMPa);

// The tip of a nodal von Mises column whose largest value is nodalTopMPa, beside the
// record's element peak when one is known.
QString VonMisesColumnTip(double nodalTopMPa, bool elementPeakKnown, double elementPeakMPa);

// The element peak pinned on the viewport and the nodal peak of the last "vonMisesMPa"
// column of no load case on the result panel; either may be null.
void PinTwoPeaks(const StudyRecord& record, const FieldRecord& field, ResultPanel* panel,
                 ViewportWidget* viewport);
