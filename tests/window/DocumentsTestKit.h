#pragma once

// What the tests of the window's document tabs share.

#include "window/MainWindow.h"
#include "window/documents/DocumentsFamily.h"

#include <QStringList>

namespace DocumentsTestKit {

// The names of the open documents, in tab order.
inline QStringList DocumentNames(const MainWindow& window) {
  QStringList names;
  for (const OpenDocument& document : window.docs().documents) names << document.name;
  return names;
}

// The documents' lines for the hand without what the strip says of each tab (its
// state, its saved mark and its hand id): "Home", then title, kind and what the
// documents append ("\tbusy: %1", the history of a part on the kernel).
inline QStringList SaidShort(const MainWindow& window) {
  QStringList lines;
  for (const QString& line : window.docs().DocumentsSaid()) {
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (lines.isEmpty()) {
      lines << fields.value(0);
      continue;
    }
    lines << (fields.mid(0, 2) + fields.mid(5)).join(QLatin1Char('\t'));
  }
  return lines;
}

}  // namespace DocumentsTestKit
