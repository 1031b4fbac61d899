// The enclosure's paint and what is printed or fixed on it, shared by the
// backdrop and the about panel (which shows the same enclosure round its plate).
#pragma once

#include <cairo.h>

#include "canvas.h"

// The ink of the printed graphics and the enclosure's paint.
Rgb InkColour();
Rgb PaintColour();

// The whole enclosure top, painted into a width × height (1x units) surface
// at the given scale.
void PaintEnclosure(cairo_t* cr, int width, int height, double scale);

// Text printed on the paint in the ink colour, with a faint shadow of its
// thickness. Font and size are the current ones of cr.
void PrintedText(cairo_t* cr, const char* text, double x, double baseline, double align, double letterSpacing);

// Text cut into a metal plate: dark, with a lit lower edge.
void EngravedText(cairo_t* cr, const char* text, double x, double baseline, double align, double letterSpacing);

// Raised chrome letters: bright at the top, darker below, with a shadow.
void ChromeText(cairo_t* cr, const char* text, double x, double baseline, double align, double letterSpacing);

// Black enamel sunk into a plate, its upper edge in shadow.
void PaintEnamelInset(cairo_t* cr, double x, double y, double w, double h, double radius);

// A brushed aluminium plate standing slightly above the paint.
void PaintRaisedPlate(cairo_t* cr, double x, double y, double w, double h, double radius);
