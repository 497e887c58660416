#include "common/WordCut.h"

#include <algorithm>

QString CutAtAWord(const QString& text, const QFontMetrics& metrics, int width) {
  const int room = std::max(width, 0);
  if (metrics.horizontalAdvance(text) <= room) return text;
  const QString ellipsis(QChar(0x2026));
  // The text before a space, without the comma or colon that ended its last word.
  const auto head = [&text](qsizetype space) {
    QString kept = text.left(space);
    while (!kept.isEmpty() && (kept.back().isSpace() || kept.back() == QLatin1Char(',') ||
                               kept.back() == QLatin1Char(';') || kept.back() == QLatin1Char(':')))
      kept.chop(1);
    return kept;
  };
  for (qsizetype space = text.lastIndexOf(QLatin1Char(' ')); space > 0;
       space = text.lastIndexOf(QLatin1Char(' '), space - 1)) {
    const QString kept = head(space);
    if (!kept.isEmpty() && metrics.horizontalAdvance(kept + ellipsis) <= room) return kept + ellipsis;
  }
  return metrics.elidedText(text, Qt::ElideRight, room);
}
