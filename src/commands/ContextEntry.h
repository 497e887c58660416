#pragma once

// One entry of a context list: what a context menu shows, what the model's hand reads
// and chooses by its label, and what choosing it does. An entry with an empty label is
// a separator.

#include <QColor>
#include <QString>

#include <functional>

struct ContextEntry {
  QString label;
  bool enabled = false;
  QString whyNot;  // one sentence when the entry cannot act; empty when it can
  std::function<void()> run;
  bool checkable = false;
  bool checked = false;
  bool swatch = false;
  QColor colour;    // invalid: no colour
  QString submenu;  // empty: the top level of the menu
};
