#include "assist/AssistCells.h"

namespace AssistCells {

QString ModelsPath() { return QStringLiteral("Edit > Preferences... > Models"); }

}  // namespace AssistCells
