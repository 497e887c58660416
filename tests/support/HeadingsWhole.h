#pragma once

#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>

#include <algorithm>

namespace KeskTest {

// The headings of a top header that do not read whole as it stands now, each with why:
// wider than its section (a word cut), taller than the header (a line cut), or standing
// past the view's right edge, where only a sideways scroll would show it (inSight).
inline QStringList HeadingsCut(const QHeaderView& header, bool inSight = true) {
  QStringList cut;
  const QFontMetrics metrics(header.font());
  for (int section = 0; section < header.count(); ++section) {
    if (header.isSectionHidden(section)) continue;
    const QString text = header.model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    // Whole: clear of the lines between sections by 2 px a side.
    const int room = header.sectionSize(section) - 4;
    const QRect laid =
        metrics.boundingRect(QRect(0, 0, std::max(room, 1), 1 << 16), Qt::AlignCenter | Qt::TextWordWrap, text);
    if (laid.width() > room)
      cut << QStringLiteral("%1: %2 px wide in %3").arg(text).arg(laid.width()).arg(room);
    else if (laid.height() > header.height())
      cut << QStringLiteral("%1: %2 px tall in %3").arg(text).arg(laid.height()).arg(header.height());
    const int at = header.sectionViewportPosition(section);
    if (inSight && (at < 0 || at + header.sectionSize(section) > header.width()))
      cut << QStringLiteral("%1: at %2 to %3 in %4").arg(text).arg(at).arg(at + header.sectionSize(section)).arg(
                 header.width());
  }
  return cut;
}

}  // namespace KeskTest
