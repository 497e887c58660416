#pragma once

// What the AI models tests share: a control of a page found by its hand id (controls
// of an emptied section have lost theirs), and a page whose six reads have all come in.

#include "KeskTest.h"
#include "assist/AiModelsPage.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

namespace AiModelsTestKit {

template <typename T>
T* Control(const QString& id) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (KeskTest::HandIdOf(top) == id) {
      if (auto* found = qobject_cast<T*>(top)) return found;
    }
    for (T* child : top->findChildren<T*>())
      if (KeskTest::HandIdOf(child) == id) return child;
  }
  return nullptr;
}

// True once the page's refresh has drawn.
inline bool Read(const AiModelsPage& page) { return !page.refreshing && page.answered == 6; }

}  // namespace AiModelsTestKit
