/*
 * Converts raw X event values into the inputs the editor surface expects. Keysyms become Win32
 * virtual-key codes, buttons 4 and 5 become wheel notches, and a state mask becomes held buttons
 * and modifiers. It also reads Xft.dpi from resource text and turns it, or a GDK_SCALE string,
 * into a scale percent. Every function is stateless except DoubleClickRule, whose IsDoubleClick
 * must see each press in the order it arrived.
 */
#include "x11_input.h"

#include <cstdlib>
#include <cstring>

#include "editor_scale.h"

namespace {

// X keysyms (X11/keysymdef.h) the editor maps.
constexpr std::uint32_t kKeysymSpace = 0x0020;
constexpr std::uint32_t kKeysymLeft = 0xff51;  // then up, right, down
constexpr std::uint32_t kKeysymDown = 0xff54;
constexpr std::uint32_t kKeysymKeypad0 = 0xffb0;
constexpr std::uint32_t kKeysymKeypad9 = 0xffb9;
constexpr std::uint32_t kKeysymF1 = 0xffbe;
constexpr std::uint32_t kKeysymF12 = 0xffc9;

// X state mask bits.
constexpr std::uint32_t kShiftMask = 1u << 0;
constexpr std::uint32_t kControlMask = 1u << 2;
constexpr std::uint32_t kAltMask = 1u << 3;  // Mod1
constexpr std::uint32_t kButton1Mask = 1u << 8;
constexpr std::uint32_t kButton3Mask = 1u << 10;

// Absolute difference taken in unsigned arithmetic, so coordinates at opposite ends of the int32
// range give the true gap without signed overflow; Distance(-3, 2) is 5.
std::uint32_t Distance(std::int32_t a, std::int32_t b) {
  return a > b ? std::uint32_t(a) - std::uint32_t(b) : std::uint32_t(b) - std::uint32_t(a);
}

}  // namespace

std::uint32_t VirtualKeyFromKeysym(std::uint32_t keysym) {
  if (keysym == kKeysymSpace) return 32;
  // Left, up, right and down are consecutive keysyms and map onto 37..40 in the same order; Down
  // (0xff54) gives 37 + 3 = 40.
  if (keysym >= kKeysymLeft && keysym <= kKeysymDown) return 37 + (keysym - kKeysymLeft);
  if (keysym >= '0' && keysym <= '9') return keysym;                // VK_0 .. VK_9
  if (keysym >= 'A' && keysym <= 'Z') return keysym;                // VK_A .. VK_Z
  if (keysym >= 'a' && keysym <= 'z') return keysym - ('a' - 'A');  // the same keys unshifted
  // Keypad 0..9 map by offset onto 96..105, and on the next line F1..F12 onto 112..123.
  if (keysym >= kKeysymKeypad0 && keysym <= kKeysymKeypad9) return 96 + (keysym - kKeysymKeypad0);
  if (keysym >= kKeysymF1 && keysym <= kKeysymF12) return 112 + (keysym - kKeysymF1);
  return 0;
}

std::int32_t WheelNotchesOfButton(std::uint32_t button) {
  if (button == 4) return 1;
  if (button == 5) return -1;
  return 0;
}

IMouseKeys MouseKeysOfState(std::uint32_t state) {
  IMouseKeys keys;
  keys.L = (state & kButton1Mask) != 0;
  keys.R = (state & kButton3Mask) != 0;
  keys.S = (state & kShiftMask) != 0;
  keys.C = (state & kControlMask) != 0;
  keys.A = (state & kAltMask) != 0;
  return keys;
}

bool DoubleClickRule::IsDoubleClick(std::uint32_t button, std::int32_t x, std::int32_t y, std::uint32_t timeMs) {
  // X times are milliseconds that wrap; unsigned subtraction spans the wrap.
  const bool isDouble = armed_ && button == button_ && timeMs - timeMs_ <= kIntervalMs &&
                        Distance(x, x_) <= std::uint32_t(kReach) && Distance(y, y_) <= std::uint32_t(kReach);
  // A double click disarms the rule, so a third quick press is a first press again; any other
  // press re-arms it, even one on a different button.
  armed_ = !isDouble;
  button_ = button;
  x_ = x;
  y_ = y;
  timeMs_ = timeMs;
  return isDouble;
}

std::int32_t XftDpiOf(const char* resources) {
  if (!resources) return 0;
  constexpr char kName[] = "Xft.dpi:";
  for (const char* line = resources; *line;) {
    if (std::strncmp(line, kName, sizeof kName - 1) == 0) {
      // strtod stops at the first character that is not part of the number, and adding 0.5 rounds,
      // so 144.4 gives 144; any value outside (0, 10000) gives 0.
      const double dpi = std::strtod(line + sizeof kName - 1, nullptr);  // spaces and tabs skipped
      return dpi > 0.0 && dpi < 10000.0 ? static_cast<std::int32_t>(dpi + 0.5) : 0;
    }
    const char* end = std::strchr(line, '\n');
    if (!end) break;
    line = end + 1;
  }
  return 0;
}

std::int32_t DesktopScalePercent(std::int32_t xftDpi, const char* gdkScale) {
  // Xft.dpi takes precedence over GDK_SCALE; 144 dpi passes a ratio of 1.5.
  if (xftDpi > 0) return NearestScalePercent(xftDpi / 96.0);
  if (gdkScale && *gdkScale) return NearestScalePercent(std::strtod(gdkScale, nullptr));
  return 100;
}
