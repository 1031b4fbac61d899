// The pedal's editor picture as the layout rules put it together, made here
// from the shipped PNG files: the truth the window's pixels are held against.
#pragma once

#include <array>
#include <string>

#include "snapshot_window.h"

// Normalised parameter values: Level, Drive, Low, Mid, High, Effect.
using PedalValues = std::array<float, 6>;

// Backdrop, LED frame from Effect, each knob's frame for its value, the foot
// switch up, the about panel hidden. Empty when a PNG cannot be read.
ScreenPicture ComposePedal(const std::string& artworkFolder, const PedalValues& values);

// The 1-based knob frame a value shows: (int)(64 * value + 0.5) + 1.
int KnobFrame(float value);
