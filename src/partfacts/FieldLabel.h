#pragma once

#include "partfacts/KindFormPlace.h"

#include <QString>

// The label of a field's row in the window's words. An entry for the kind and the
// field together wins over one for the field alone; either wins over the label made
// from the field's name ("wireRadiusMm" gives "Wire radius, mm"). Names are compared
// exactly, case and all; an empty kind uses only the field's own entry and the rule.
// Never empty for a non-empty field name.
QString FieldLabel(const QString& kind, const QString& field);

// The title under which a kind is listed: its own entry, else the kind with only its
// first character raised ("fillet" gives Fillet). Never empty for a non-empty kind.
QString KindTitle(const QString& kind);

// One sentence on what a kind makes; empty for a kind without one.
QString KindBlurb(const QString& kind);

// The text a new row of the kind's field starts with, in millimetres and degrees;
// empty when there is none. The same text in every mode.
QString FieldStart(KindFormPlace::Mode mode, const QString& kind, const QString& field);
