// Fonts are chosen by file, not by name, so that every machine with the
// same font package renders the same glyphs.
#pragma once

#include <cairo.h>

enum class Face {
  Label,    // knob labels and small print: a geometric sans, demi weight
  Name,     // the product name on the enclosure
  Text,     // running text on the about panel
  TextBold  // headings on the about panel
};

// The font face for a role; exits with a message when the font file is missing.
cairo_font_face_t* FontFace(Face face);

// Selects a face and size with fixed rendering options (no hinting, grey antialiasing).
void UseFont(cairo_t* cr, Face face, double size);

// Adds the outline of text to the path, its alignment point at (x, y):
// align 0 left, 0.5 centre, 1 right of x; y is the baseline. Returns the advance width.
double TextPath(cairo_t* cr, const char* text, double x, double y, double align, double letterSpacing = 0.0);
