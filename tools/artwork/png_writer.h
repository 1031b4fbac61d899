// Writes a cairo surface as a PNG with straight alpha, through libpng.
#pragma once

#include <cairo.h>

enum class PngKind {
  Opaque,    // RGB, 8 bits per channel
  WithAlpha  // RGB with alpha, 8 bits per channel
};

// Returns false when the file cannot be written.
bool WritePng(cairo_surface_t* surface, const char* path, PngKind kind);
