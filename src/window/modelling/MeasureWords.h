#pragma once

// Words and figures of measuring the part in hand that need no window.

#include <QString>

#include <array>

// "1 edge", "0 edges", "12345 edges": the count in plain digits, never grouped.
QString EdgeCount(int n);

// The box around the parts the viewport shows, or around everything it shows when it
// shows no part; found is false when there is nothing with extent to box.
struct MeasuredBounds {
  bool found = false;
  std::array<double, 3> lowMm{};
  std::array<double, 3> highMm{};
};
