#pragma once

// What the window says while the pointer probes a study field: the sentence for the
// cursor slot and the three texts the result panel shows.

#include "common/FieldRecord.h"

#include <QString>

struct ProbeReading {
  QString sentence;  // for the cursor slot; empty when the pointer is off the field
  QString node;
  QString position;  // "x, y, z mm"
  QString value;     // the column's value with its unit; empty when there is none
};

// The text, then ", factor of safety " and yield over value (3 digits), for the
// von Mises column with a known yield and a value above 0; else the text unchanged.
QString ProbeWithSafety(const QString& text, const QString& column, double value, double yield);

// The reading of vertex under the pointer. column is the shown column (-1 none). A
// vertex beyond the column's values has no value: nothing is computed from it. The
// sentence says what the value is and where it was read ("Von Mises Stress 50.00 MPa,
// factor of safety 5.00, at 1.250, 2.500, 3.000 mm"), since it stands in the cursor's
// slot, where a bare figure would read as the cursor's own.
ProbeReading ReadProbe(bool over, int vertex, const FieldRecord& field, int column, double yield);

// A reading of a field solved with an earlier set-up or shape says so, in the words the
// min and max marks over the same field use: the sentence and the value each end on
// ", out of date". A reading off the field (no sentence) is left as it is.
void MarkProbeOutOfDate(ProbeReading& reading);
