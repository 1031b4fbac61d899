// How the X11 editor window turns X events into what the Win32 window hands
// the surface: virtual-key codes, wheel notches, held buttons and keys, and
// double clicks by the desktop's rule. Plain arithmetic, no X11 headers.
#pragma once

#include <cstdint>

#include "mouse_keys.h"

// The Xft.dpi value in an X resource database's text ("Xft.dpi:\t144" on a
// line of its own), 0 when it has none or not a positive number.
std::int32_t XftDpiOf(const char* resources);

// The desktop's scale for an editor, in percent: from Xft.dpi (96 is 100 %)
// when the desktop sets it, else from GDK_SCALE (none: not set), else 100.
std::int32_t DesktopScalePercent(std::int32_t xftDpi, const char* gdkScale);

// The Win32 virtual-key code for an X keysym, 0 for keys the editor has no code for.
std::uint32_t VirtualKeyFromKeysym(std::uint32_t keysym);

// Wheel notches of an X button press: +1 for button 4 (away from the user),
// -1 for button 5, 0 for any other button.
std::int32_t WheelNotchesOfButton(std::uint32_t button);

// Buttons and modifiers held, from an X event's state mask.
IMouseKeys MouseKeysOfState(std::uint32_t state);

// The second press of a button within 500 ms of the first, and no more than
// 2 pixels from it across or down, is a double click; the press after a
// double click starts over. (Windows' defaults: GetDoubleClickTime and a
// 4 x 4 SM_CXDOUBLECLK rectangle centred on the first press.)
class DoubleClickRule {
 public:
  static constexpr std::uint32_t kIntervalMs = 500;
  static constexpr std::int32_t kReach = 2;

  // Called for every button press, in order; true when this one is a double click.
  bool IsDoubleClick(std::uint32_t button, std::int32_t x, std::int32_t y, std::uint32_t timeMs);

 private:
  bool armed_ = false;
  std::uint32_t button_ = 0;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  std::uint32_t timeMs_ = 0;
};
