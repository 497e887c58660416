#pragma once

#include <QString>

// The label of a field's row in the window's words. An entry for the kind and the
// field together wins over one for the field alone; either wins over the label made
// from the field's name ("wireRadiusMm" gives "Wire radius, mm"). Names are compared
// exactly, case and all; an empty kind uses only the field's own entry and the rule.
// Never empty for a non-empty field name.
QString FieldLabel(const QString& kind, const QString& field);
