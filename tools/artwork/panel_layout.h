// Where the editor places each control on the 225 × 333 panel, and the
// artwork sizes; the backdrop is painted around these places.
#pragma once

struct Spot {
  int x, y;  // top-left corner of the control on the panel
};

constexpr int kPanelWidth = 225;
constexpr int kPanelHeight = 333;

constexpr int kKnobSize = 50;
constexpr int kKnobFrames = 65;
constexpr int kSwitchSize = 40;
constexpr int kLedSize = 18;
constexpr int kAboutWidth = 210;
constexpr int kAboutHeight = 174;

struct KnobPlace {
  const char* label;
  Spot spot;
};

// Level, Drive, Low, Mid, High, as the editor adds them.
constexpr KnobPlace kKnobs[] = {
    {"LEVEL", {6, 106}}, {"DRIVE", {170, 106}}, {"LOW", {44, 84}}, {"MID", {88, 71}}, {"HIGH", {131, 84}},
};
constexpr Spot kLed = {104, 15};
constexpr Spot kFootSwitch = {93, 228};
constexpr Spot kAbout = {6, 148};
// The area that opens the about panel, in panel coordinates (left, top, right, bottom).
constexpr int kAboutTarget[4] = {17, 40, 97, 70};

// A knob's pointer sweeps 270 degrees: value 0 at 7:30, value 1 at 4:30.
constexpr double kKnobSweepDegrees = 270.0;
