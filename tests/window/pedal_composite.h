// The pedal's editor picture as the layout rules put it together, made here
// from the shipped PNG files: the truth the window's pixels are held against.
#pragma once

#include <array>
#include <string>

#include "snapshot_window.h"

// Normalised parameter values: Level, Drive, Low, Mid, High, Effect.
using PedalValues = std::array<float, 6>;

// Backdrop, LED frame from Effect, each knob's frame for its value, the foot
// switch up, the about panel hidden, at a scale of 100, 150 or 200 percent:
// that scale's PNGs (NAME_150.png, NAME_200.png), each placed at its 100 %
// position times the scale, rounded half up. Empty when a PNG cannot be read.
ScreenPicture ComposePedal(const std::string& artworkFolder, const PedalValues& values, int scalePercent = 100);

// The same with the about panel shown over it, and on the panel the size
// choice with choice `chosenSize` (0: 100 %, 1: 150 %, 2: 200 %) chosen.
ScreenPicture ComposePedalWithAbout(const std::string& artworkFolder, const PedalValues& values, int scalePercent,
                                    int chosenSize);

// The 1-based knob frame a value shows: (int)(64 * value + 0.5) + 1.
int KnobFrame(float value);
