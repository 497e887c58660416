#pragma once

// What the Settings window's tests share: its table's records as test data, and the
// lookup of a row or section of a window's table by its key or id.

#include "settings/SettingsTree.h"

#include <QMetaType>

Q_DECLARE_METATYPE(SettingsTree::Row)
Q_DECLARE_METATYPE(SettingsTree::Section)

namespace SettingsTreeTestKit {

inline const SettingsTree::Section* SectionOf(const SettingsTree& window, const QString& id) {
  for (const SettingsTree::Section& section : window.sections)
    if (section.id == id) return &section;
  return nullptr;
}

inline const SettingsTree::Row* RowOf(const SettingsTree& window, const QString& key) {
  for (const SettingsTree::Section& section : window.sections)
    for (const SettingsTree::Row& row : section.rows)
      if (row.key == key) return &row;
  return nullptr;
}

}  // namespace SettingsTreeTestKit
