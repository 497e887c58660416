#pragma once

// What the menu tests share: finding an entry, gap or not, by its hand id anywhere
// under the window.

#include "KeskTest.h"

#include <QAction>
#include <QObject>
#include <QString>

namespace MenusTestKit {

inline QAction* EntryById(QObject* window, const QString& id) {
  for (QAction* action : window->findChildren<QAction*>())
    if (KeskTest::HandIdOf(action) == id) return action;
  return nullptr;
}

}  // namespace MenusTestKit
