// Where the editor places each control on the 225 × 333 panel, and the
// artwork sizes; the backdrop is painted around these places. All in 1x
// units: at scale s the editor puts a picture at Scaled(x, s), Scaled(y, s).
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

// The editor-size choice, shown on the about panel above the product's name:
// three equal segments, 100 %, 150 % and 200 % from left to right, in the
// band of the plate between its frame line and the name.
constexpr Spot kSizeChoice = {60, 158};
constexpr int kSizeChoiceSegment = 34;
constexpr int kSizeChoiceCount = 3;
constexpr int kSizeChoiceWidth = kSizeChoiceSegment * kSizeChoiceCount;
constexpr int kSizeChoiceHeight = 14;
constexpr const char* kSizeChoiceLabels[kSizeChoiceCount] = {"100 %", "150 %", "200 %"};

// The scales the artwork is painted at, in the order of the size choice.
constexpr double kScales[kSizeChoiceCount] = {1.0, 1.5, 2.0};

// Strips of frames are painted frame by frame in 1x units; at 1.5 their frame
// heights must come out whole, or frames would bleed into each other.
static_assert(kKnobSize % 2 == 0 && kSwitchSize % 2 == 0 && kLedSize % 2 == 0 && kSizeChoiceHeight % 2 == 0);

// A knob's pointer sweeps 270 degrees: value 0 at 7:30, value 1 at 4:30.
constexpr double kKnobSweepDegrees = 270.0;
