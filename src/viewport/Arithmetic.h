#pragma once

// Figures typed into the 3D view: a plain number, a number with a unit, or a small sum
// such as 40-2*3 or (120+15)/2. A text that cannot be read gives no value and no
// message; the field then goes on following the pointer.

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;

namespace Arithmetic::Detail {

// Reads + - * / and parentheses over decimal numbers, left to right, from position on.
// Made on the stack for one reading and thrown away after it.
struct Reader {
  const QString& text;
  qint32 position = 0;
  // Set when any part of the text cannot be read; never cleared.
  bool failed = false;
  // How many unary signs and parentheses are open: a text nested deeper than a few
  // hundred levels is refused rather than read by recursion that would overflow the stack.
  int depth = 0;

  static constexpr int kDeepest = 256;

  double Sum();
  double Factor();

 private:
  double Term();
  void SkipSpace();
  bool At(char16_t c) const;
};

// The accepting rule: the whole text is one sum, read without failing, with a finite
// value.
bool ReadAll(const QString& text, double& value);

}  // namespace Arithmetic::Detail

// One typed field of a sketch stroke: its value in mm (degrees when the label says
// Angle). lengthReader, which may be empty, converts a length with other units through
// the engine; it answers false until it has a value for the text.
bool ReadTypedField(const QLineEdit* field, const QLabel* label,
                    const std::function<bool(const QString&, double&)>& lengthReader, double& value);
