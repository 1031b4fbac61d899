// The fine sparkle of a metallic paint finish: a deterministic speckle of
// lighter and darker pixels laid over the current clip.
#pragma once

#include <cairo.h>

#include <cstdint>

// Paints the speckle over the whole surface of cr (clip it first), one value
// per device pixel. strength is the largest alpha of a single flake (0 … 1);
// flakes catch the light in the colour (r, g, b), the grain between them is dark.
// The flakes lie on the 1x pixel grid, so at every scale the same flakes sit
// in the same places, each covering its scaled cell; the grain is as fine as
// the device pixels.
void PaintMetalFlake(cairo_t* cr, double scale, std::uint32_t seed, double strength, double r, double g, double b);

// A deterministic hash of a pixel position, uniform in 0 … 1.
double PixelNoise(std::uint32_t seed, int x, int y);
