#include "assist/AssistCells.h"

namespace AssistCells {

QString ModelsPath() { return QStringLiteral("Tools > AI Models"); }

}  // namespace AssistCells
