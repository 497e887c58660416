#pragma once

// How a run's end names the lines the engine had written before it, for a person.

#include <QtGlobal>
#include <QString>

// "the engine had said nothing yet", "the 1 line it had written is below", "the 3 lines
// it had written are below".
QString EngineLinesBelow(qsizetype count);
