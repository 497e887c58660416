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
// unit shown ("Depth (Y), in"), and its value in that unit as a figure a person typed
// reads (the engine's own millimetres as they are; converted, the figure setting's digits).
QString PropertyLengthLabel(const QString& label);
QString PropertyShownLength(double mm);

// What a person typed into the row of a field shown in system (a Figures::System), as
// the spec takes it. A length ("...Mm") or an angle ("...Deg") is read by the one reader
// of typed figures: a bare number in the unit the row shows, a unit of its kind converted,
// both sent as the engine's number; a unit of another kind is refused with the reader's
// sentence. A text that does not begin with a number (a parameter's name) or that holds
// no unit after its number (an expression) goes as typed, as does any other field.
bool PropertyTypedValue(const QString& field, const QString& typed, int system, QString& value, QString& why);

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
