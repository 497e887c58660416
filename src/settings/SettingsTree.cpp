#include "settings/SettingsTree.h"

namespace {

SettingsTree::PickerFn& SettingsPickerHeld() {
  static SettingsTree::PickerFn held;
  return held;
}

}  // namespace

SettingsTree::SettingsTree(QWidget* parent) : QWidget(parent) {
  BuildSections();
}

void SettingsTree::SetPicker(const PickerFn& picker) {
  SettingsPickerHeld() = picker;
}

const SettingsTree::PickerFn& SettingsTree::Picker() {
  return SettingsPickerHeld();
}
