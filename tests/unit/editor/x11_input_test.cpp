// The X11 window's input rules: the codes, notches and held keys the Win32
// window would hand the surface for the same action, and the double click.
#include <gtest/gtest.h>

#include <vector>

#include "window_input.h"
#include "x11_input.h"

namespace {

// Lower-case letters map to the same virtual key as upper-case ones, and keysyms without an entry
// give 0, which EditorKeyFromVirtualKey maps to −1.
TEST(X11Input, KeysymsMapToTheVirtualKeysOfTheSameKeys) {
  struct Case {
    std::uint32_t keysym;
    std::uint32_t virtualKey;
  };
  const Case cases[] = {
      {0x0020, 32},                                              // space
      {0xff51, 37},  {0xff52, 38},  {0xff53, 39}, {0xff54, 40},  // left, up, right, down
      {'0', 48},     {'9', 57},     {'A', 65},    {'Z', 90},
      {'a', 65},     {'z', 90},     {0xffb0, 96}, {0xffb9, 105},  // keypad 0, 9
      {0xffbe, 112}, {0xffc9, 123},                               // F1, F12
      {0xff0d, 0},   {0xff1b, 0},   {'-', 0},     {0xffca, 0},    // return, escape, minus, F13
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromKeysym(c.keysym), c.virtualKey) << std::hex << c.keysym;
  // Through the shared table: the arrows and a letter reach the editor's codes.
  EXPECT_EQ(EditorKeyFromVirtualKey(VirtualKeyFromKeysym(0xff52)), 1);
  // 'q' passes through both tables to the same editor code as 'Q'.
  EXPECT_EQ(EditorKeyFromVirtualKey(VirtualKeyFromKeysym('q')), EditorKeyFromVirtualKey('Q'));
}

// Only buttons 4 and 5 count as wheel notches, +1 and −1; every other button, 6 and 7 included,
// gives 0.
TEST(X11Input, WheelButtonsAreOneNotchEach) {
  const std::int32_t expected[] = {0, 0, 0, 0, 1, -1, 0, 0};  // buttons 0 .. 7
  for (std::uint32_t button = 0; button < 8; ++button) EXPECT_EQ(WheelNotchesOfButton(button), expected[button]);
}

// Per the cases, 0x0100 sets L, 0x0400 sets R, and 0x0001, 0x0004 and 0x0008 set S, C and A; the
// middle button and caps lock bits set nothing, and 0x050D sets all five at once.
TEST(X11Input, StateMaskGivesHeldButtonsAndModifiers) {
  struct Case {
    std::uint32_t state;
    bool l, r, s, c, a;
  };
  const Case cases[] = {
      {0x0000, false, false, false, false, false}, {0x0100, true, false, false, false, false},
      {0x0400, false, true, false, false, false},  {0x0200, false, false, false, false, false},  // middle: none
      {0x0001, false, false, true, false, false},  {0x0004, false, false, false, true, false},
      {0x0008, false, false, false, false, true},  {0x0002, false, false, false, false, false},  // caps lock
      {0x050D, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    const IMouseKeys keys = MouseKeysOfState(c.state);
    EXPECT_EQ(keys.L, c.l) << std::hex << c.state;
    EXPECT_EQ(keys.R, c.r) << std::hex << c.state;
    EXPECT_EQ(keys.S, c.s) << std::hex << c.state;
    EXPECT_EQ(keys.C, c.c) << std::hex << c.state;
    EXPECT_EQ(keys.A, c.a) << std::hex << c.state;
  }
}

// A press counts as double only with the same button as the one before it, at most 500 ms later
// (1500 counts, 1501 does not) and at most 2 pixels away on each axis (3 is too far). A double
// click starts over, so the third press is single, while a press that came too late arms the next
// one. The time difference wraps with the unsigned clock: 0x10 − 0xFFFFFF00 is 0x110, 272 ms.
TEST(X11Input, DoubleClickNeedsTheSameButtonSoonAndClose) {
  struct Press {
    std::uint32_t button;
    std::int32_t x, y;
    std::uint32_t timeMs;
    bool isDouble;
  };
  struct Case {
    const char* name;
    std::vector<Press> presses;
  };
  const Case cases[] = {
      {"in time and place", {{1, 10, 10, 1000, false}, {1, 12, 8, 1500, true}}},
      {"too late", {{1, 10, 10, 1000, false}, {1, 10, 10, 1501, false}}},
      {"too far across", {{1, 10, 10, 1000, false}, {1, 13, 10, 1100, false}}},
      {"too far down", {{1, 10, 10, 1000, false}, {1, 10, 7, 1100, false}}},
      {"another button", {{1, 10, 10, 1000, false}, {3, 10, 10, 1100, false}}},
      {"a third press starts over",
       {{1, 5, 5, 0, false}, {1, 5, 5, 100, true}, {1, 5, 5, 200, false}, {1, 5, 5, 300, true}}},
      {"a late press arms the next", {{1, 5, 5, 0, false}, {1, 5, 5, 900, false}, {1, 5, 5, 1000, true}}},
      {"across the clock's wrap", {{1, 5, 5, 0xFFFFFF00u, false}, {1, 5, 5, 0x00000010u, true}}},
  };
  for (const Case& c : cases) {
    // A fresh rule per case, so no earlier press arms the first one.
    DoubleClickRule rule;
    for (std::size_t i = 0; i < c.presses.size(); ++i) {
      const Press& p = c.presses[i];
      EXPECT_EQ(rule.IsDoubleClick(p.button, p.x, p.y, p.timeMs), p.isDouble) << c.name << ", press " << i;
    }
  }
}

}  // namespace

namespace {

// XftDpiOf looks only for a resource named exactly Xft.dpi, keeps the whole part of its number
// (119.4 gives 119) and returns 0 when it is missing, negative or there are no resources. A dpi
// that is set decides the scale as dpi / 96 to the nearest step, 119 giving 100 % and 120 giving
// 150 %; with no dpi, GDK_SCALE is used, and unreadable text there gives 100 %.
TEST(X11Input, TheDesktopsScaleComesFromXftDpiElseGdkScale) {
  struct Case {
    const char* resources;
    const char* gdkScale;
    std::int32_t dpi;
    std::int32_t percent;
  };
  const Case cases[] = {
      {"Xft.dpi:\t96\n", nullptr, 96, 100},
      {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", nullptr, 144, 150},
      {"Xft.dpi: 192", "1", 192, 200},           // the last line needs no line break; Xft.dpi wins
      {"Xft.dpi:\t119.4\n", nullptr, 119, 100},  // 1.24: still nearer 100 %
      {"Xft.dpi:\t120\n", nullptr, 120, 150},    // 1.25 rounds up
      {"Xcursor.size:\t24\n", "2", 0, 200},      // no Xft.dpi: GDK_SCALE
      {"Xcursor.size:\t24\n", nullptr, 0, 100},  // neither
      {"Xft.dpi:\t-5\n", "1.5", 0, 150},         // junk dpi: not set
      {"myXft.dpi:\t144\n", nullptr, 0, 100},    // another resource's name
      {nullptr, "junk", 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resources ? c.resources : "none");
    EXPECT_EQ(XftDpiOf(c.resources), c.dpi);
    EXPECT_EQ(DesktopScalePercent(XftDpiOf(c.resources), c.gdkScale), c.percent);
  }
}

}  // namespace
