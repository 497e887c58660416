#pragma once

// A figure typed beside a sketch stroke: a plain number, a number with a unit, or a
// small sum (Arithmetic). A text that cannot be read gives no value and no message; the
// field then goes on following the pointer.

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;

// One typed field of a sketch stroke: its value in mm (degrees when the label says
// Angle). lengthReader, which may be empty, converts a length with other units through
// the engine; it answers false until it has a value for the text.
bool ReadTypedField(const QLineEdit* field, const QLabel* label,
                    const std::function<bool(const QString&, double&)>& lengthReader, double& value);
