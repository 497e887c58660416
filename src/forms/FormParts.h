#pragma once

// Small pieces that the spec-writing dialogs build alike.

#include <QString>

class QLabel;
class QPushButton;

namespace FormParts {

// The line under a form that says why it cannot be written yet: plain text, wrapped,
// barred in the muted ink.
QLabel* TroubleLine(const QString& handId);
// A dialog button that Return does not press by itself.
QPushButton* Button(const QString& text, const QString& handId);

}  // namespace FormParts
