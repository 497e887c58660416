#include "common/MessageBoxWidth.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>

#include <algorithm>

namespace {

// Sixty-odd characters is as long as a line reads well.
constexpr int kReadableChars = 64;

}  // namespace

void HoldToReadableLines(QMessageBox& box) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
  if (!label) return;
  const QFontMetrics metrics(label->font());
  int widest = 0;
  for (const QString& line : box.informativeText().split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  label->setMinimumWidth(std::min(widest, kReadableChars * metrics.averageCharWidth()));
}
