#include "window_input.h"

std::int32_t EditorKeyFromVirtualKey(std::uint32_t virtualKey) {
  switch (virtualKey) {
    case 32:
      return 0;  // space
    case 38:
      return 1;  // up
    case 40:
      return 2;  // down
    case 37:
      return 3;  // left
    case 39:
      return 4;  // right
    default:
      break;
  }
  if (virtualKey >= 48 && virtualKey <= 57) return static_cast<std::int32_t>(virtualKey) - 43;  // digits
  if (virtualKey >= 65 && virtualKey <= 90) return static_cast<std::int32_t>(virtualKey) - 50;  // letters
  // Keypad 1 to F11 share the letters' codes.
  if (virtualKey >= 97 && virtualKey <= 122) return static_cast<std::int32_t>(virtualKey) - 82;
  return -1;
}

std::int32_t WheelNotches(std::uintptr_t wParam) {
  const auto delta = static_cast<std::int16_t>((wParam >> 16) & 0xFFFF);
  return delta / 120;
}

WindowPoint PointFromLParam(std::intptr_t lParam) {
  const auto bits = static_cast<std::uintptr_t>(lParam);
  return {static_cast<std::int16_t>(bits & 0xFFFF), static_cast<std::int16_t>((bits >> 16) & 0xFFFF)};
}

std::uint32_t TimerPeriodMs(double frameRate) {
  if (!(frameRate > 0.0)) return 1000;  // one check a second rather than a division by zero
  const double period = 1000.0 / frameRate;
  return period < 1.0 ? 1u : static_cast<std::uint32_t>(period);
}
