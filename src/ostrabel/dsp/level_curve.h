// The Level knob's exponential taper: 0 at the bottom, about -24.7 dB in the
// middle and -14.8 dB at the top.
#pragma once

// 1 / (1 - e^-3). Computed on first use, so that it holds its value for every
// caller, including one running during another file's static initialisation.
double LevelNorm();

double LevelGainFor(double level);
