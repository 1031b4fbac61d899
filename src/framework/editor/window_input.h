// How the editor window turns raw window-message values into the surface's
// input: key codes, wheel notches, mouse positions and the timer period.
// Plain arithmetic shared by every platform's window.
#pragma once

#include <cstdint>

// The editor's key code for a virtual-key code, or -1 when the key is not mapped.
std::int32_t EditorKeyFromVirtualKey(std::uint32_t virtualKey);

// Whole wheel steps in a wheel message's wParam: the signed high word over 120,
// truncated towards zero (a turn of less than one step gives 0).
std::int32_t WheelNotches(std::uintptr_t wParam);

struct WindowPoint {
  std::int32_t x;
  std::int32_t y;
};

// The signed 16-bit low (x) and high (y) words of a mouse message's lParam.
WindowPoint PointFromLParam(std::intptr_t lParam);

// Mouse-message flags in wParam.
inline constexpr std::uintptr_t kMouseLeft = 0x0001;
inline constexpr std::uintptr_t kMouseRight = 0x0002;
inline constexpr std::uintptr_t kMouseShift = 0x0004;
inline constexpr std::uintptr_t kMouseControl = 0x0008;

// Milliseconds between repaint checks at a frame rate, truncated (41 at 24 frames per second).
std::uint32_t TimerPeriodMs(double frameRate);
