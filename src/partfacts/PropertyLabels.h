#pragma once

#include <QList>
#include <QString>

// The labels a person reads beside the values of the part in hand in the Details and
// Properties panels. A key no table holds is its own label, so no label is ever
// empty for a non-empty key.

// The label of a field row of a node of that kind; list elements ("sizeMm[1]") get
// their own mark: "Depth (Y), mm", "Position Y, mm", "Position 5, mm".
QString PropertyRowLabel(const QString& kind, const QString& field);

// Whether a node field holds a length in millimetres ("depthMm", "sizeMm[1]").
bool PropertyIsLength(const QString& field);

// A length row of the Properties panel in the person's unit system: its label with the
// unit shown ("Depth (Y), in"), and its value in that unit, precise enough to come back
// to the same millimetres when it is edited and left as it was.
QString PropertyLengthLabel(const QString& label);
QString PropertyShownLength(double mm);

// What a person typed into a length row shown in system (a Figures::System), as the
// spec takes it: a bare number is in the unit the row shows and goes as millimetres; a
// figure with a unit of its own is left for the engine to read.
QString PropertyTypedLength(const QString& typed, int system);

// The label of a technical detail row ("spec sha256" gives "Spec digest").
QString TechnicalLabel(const QString& key);

// How long something took, as a person reads it: "under 1 ms", "420 ms", "1.3 s",
// "2 min 05 s"; "-" for a time not known (negative or not a number).
QString SpanSaid(double ms);

// The label of a measured quantity row ("area" gives "Surface area").
QString MeasuredLabel(const QString& name);

// The rows given, followed by the material, mass and editing rows of a part placed
// in an assembly. The assembly spec is read in folder; the part spec it names is
// read only when it lies inside folder, as a regular file of bounded size.
QList<QString> PlacementPropertyRows(const QList<QString>& rows, const QString& folder,
                                     const QString& assemblySpec, const QString& partName, bool isSubAssembly);
