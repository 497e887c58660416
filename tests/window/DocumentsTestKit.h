#pragma once

// What the tests of the window's document tabs share.

#include "window/MainWindow.h"

#include <QStringList>

namespace DocumentsTestKit {

// The names of the open documents, in tab order.
inline QStringList DocumentNames(const MainWindow& window) {
  QStringList names;
  for (const MainWindow::OpenDocument& document : window.documents) names << document.name;
  return names;
}

}  // namespace DocumentsTestKit
