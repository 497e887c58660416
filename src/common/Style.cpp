#include "common/Style.h"

namespace Style {

QString Ink(const QColor& colour, bool bold) {
  return QStringLiteral("background: transparent; color: %1;%2")
      .arg(colour.name(), bold ? QStringLiteral(" font-weight: bold;") : QString());
}

QString Barred(const QColor& bar) {
  return QStringLiteral(
             "background: transparent; color: %1; border: 0; border-left: 3px solid %2; padding-left: 6px;")
      .arg(QColor(192, 192, 192).name(), bar.name());
}

}  // namespace Style
