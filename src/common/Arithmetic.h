#pragma once

// Small sums typed into the 3D view, such as 40-2*3 or (120+15)/2: the one reader of
// typed arithmetic for the sketch's typed fields and the push/pull value box. A text
// that cannot be read gives no value and no message. Nothing here touches a window.

#include <QString>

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
