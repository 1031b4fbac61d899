// Key, wheel and mouse-position mapping of the editor window, and its timer period.
#include <gtest/gtest.h>

#include "editor/window_input.h"

namespace {

TEST(WindowKeys, VirtualKeysMapToEditorCodes) {
  struct Case {
    std::uint32_t virtualKey;
    std::int32_t code;
  };
  const Case cases[] = {
      {32, 0},  {38, 1},   {40, 2},   {37, 3},  {39, 4},  // space and arrows
      {48, 5},  {57, 14},                                 // digits 0 and 9
      {65, 15}, {90, 40},                                 // A and Z
      {97, 15}, {112, 30}, {122, 40},                     // keypad 1, F1, F11 share the letters' codes
      {96, -1}, {123, -1}, {13, -1},  {27, -1}, {0, -1},  // keypad 0, F12, Enter, Escape
      {47, -1}, {58, -1},  {64, -1},  {91, -1}, {0x10041, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(EditorKeyFromVirtualKey(c.virtualKey), c.code) << c.virtualKey;
}

TEST(WindowWheel, NotchesAreWholeStepsOfTheSignedHighWord) {
  struct Case {
    std::int16_t delta;
    std::int32_t notches;
  };
  const Case cases[] = {{240, 2}, {-120, -1}, {60, 0}, {-60, 0}, {119, 0}, {121, 1}, {-239, -1}, {-32768, -273}};
  for (const Case& c : cases) {
    // Low word carries the button flags, which must not leak into the count.
    const std::uintptr_t wParam = (static_cast<std::uintptr_t>(static_cast<std::uint16_t>(c.delta)) << 16) | 0x000B;
    EXPECT_EQ(WheelNotches(wParam), c.notches) << c.delta;
  }
}

TEST(WindowMouse, PositionsAreSignedSixteenBitWords) {
  struct Case {
    std::uint32_t lParam;
    std::int32_t x, y;
  };
  const Case cases[] = {{0x00000000, 0, 0},
                        {0x014D00E1, 225, 333},
                        {0xFFFFFFFF, -1, -1},
                        {0x8000FFF6, -10, -32768},
                        {0x00107FFF, 32767, 16}};
  for (const Case& c : cases) {
    const WindowPoint p = PointFromLParam(static_cast<std::intptr_t>(static_cast<std::int32_t>(c.lParam)));
    EXPECT_EQ(p.x, c.x) << std::hex << c.lParam;
    EXPECT_EQ(p.y, c.y) << std::hex << c.lParam;
  }
}

TEST(WindowTimer, PeriodIsTheTruncatedFrameTime) {
  EXPECT_EQ(TimerPeriodMs(24.0), 41u);
  EXPECT_EQ(TimerPeriodMs(30.0), 33u);
  EXPECT_EQ(TimerPeriodMs(1.0), 1000u);
  EXPECT_EQ(TimerPeriodMs(2000.0), 1u);  // never a zero period, which would spin
  EXPECT_EQ(TimerPeriodMs(0.0), 1000u);
}

}  // namespace
