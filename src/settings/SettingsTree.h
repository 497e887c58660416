#pragma once

// The Settings window's rows. What is here so far: the one picker the whole process
// shares, which a row's pick button calls so that a face or edge picked in a main
// window's view fills the row's field; the window that set it last answers.

#include <QString>

#include <functional>

class QLineEdit;

class SettingsTree {
 public:
  // Takes the field that waits for a pick; false with a reason when no pick can come.
  using PickerFn = std::function<bool(QLineEdit* field, QString& reason)>;

  static void SetPicker(const PickerFn& picker);
  static const PickerFn& Picker();
};
