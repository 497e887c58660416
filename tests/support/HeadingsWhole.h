#pragma once

#include "common/WrappedHeader.h"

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
    // A turned heading reads upwards: its lines run along the header's height and stand
    // side by side across its section.
    const auto* wrapped = qobject_cast<const WrappedHeader*>(&header);
    const bool turned = wrapped && wrapped->Turned(section);
    // Whole: clear of the lines between sections by 2 px a side.
    const int room = turned ? header.height() - 4 : header.sectionSize(section) - 4;
    const int across = turned ? header.sectionSize(section) : header.height();
    const QRect laid =
        metrics.boundingRect(QRect(0, 0, std::max(room, 1), 1 << 16), Qt::AlignCenter | Qt::TextWordWrap, text);
    if (laid.width() > room)
      cut << QStringLiteral("%1: %2 px %3 in %4").arg(text).arg(laid.width()).arg(turned ? "tall" : "wide").arg(room);
    else if (laid.height() > across)
      cut << QStringLiteral("%1: %2 px %3 in %4").arg(text).arg(laid.height()).arg(turned ? "wide" : "tall").arg(across);
    const int at = header.sectionViewportPosition(section);
    if (inSight && (at < 0 || at + header.sectionSize(section) > header.width()))
      cut << QStringLiteral("%1: at %2 to %3 in %4").arg(text).arg(at).arg(at + header.sectionSize(section)).arg(
                 header.width());
  }
  return cut;
}

}  // namespace KeskTest
