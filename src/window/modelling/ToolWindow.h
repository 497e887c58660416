#pragma once

// The small modeless tool windows of the main toolbar (Type-In, Align, the layer
// manager): one maker, so that they all behave alike.

#include <QString>

class QDialog;
class QFormLayout;
class QLabel;
class QPushButton;
class QWidget;

// A new dialog, child of parent, with the title, not modal and deleted when it is
// closed; returned not yet shown.
QDialog* ToolWindow(QWidget* parent, const QString& title);
// The grey of a tool window's secondary text.
inline constexpr const char* kToolWindowGrey = "#8a8f98";

// The last two rows of a tool window's form: a grey line for what the tool says and
// its Apply button, with the hand id given.
struct ToolWindowFoot {
  QLabel* note = nullptr;
  QPushButton* apply = nullptr;
};
ToolWindowFoot AddToolWindowFoot(QFormLayout* form, QWidget* dialog, const QString& applyHandId);
