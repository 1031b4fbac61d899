/*
 * Paints the painted-metal finishes: the enclosure body, text in printed, engraved and chrome
 * styles, a raised brushed plate and a dark enamel inset. Each text style builds the same TextPath
 * twice, first offset for a shadow or highlight and then in place for the face. These calls run
 * inside save/restore, so the caller's source, path and fill state come back afterwards. The text
 * styles rely on the font and size the caller has already selected. PaintEnclosure expects width
 * and height to match the whole target, because the metal flake covers the entire surface under
 * the clip.
 */
#include "paint_finish.h"

#include <cmath>

#include "fonts.h"
#include "metal_flake.h"

Rgb InkColour() {
  return Hex(0xf3e9cf);
}
Rgb PaintColour() {
  return Hex(0x6e1419);
}

void PaintEnclosure(cairo_t* cr, int width, int height, double scale) {
  // What lies round the pedal.
  cairo_set_source_rgb(cr, 0.07, 0.07, 0.08);
  // Fills the whole surface, so this dark colour remains outside the rounded corners.
  cairo_paint(cr);

  const double inset = 1.0, radius = 13.0;
  const double x = inset, y = inset, w = width - 2 * inset, h = height - 2 * inset;
  cairo_save(cr);
  RoundedRectangle(cr, x, y, w, h, radius);
  cairo_clip(cr);

  // Base coat, lit from the upper left, and a broad soft sheen.
  RoundedRectangle(cr, x, y, w, h, radius);
  // The gradient runs diagonally from the top-left to (0.6·width, height): lightened at the start,
  // plain paint in the middle, darkened at the end.
  cairo_pattern_t* coat = cairo_pattern_create_linear(0, 0, width * 0.6, height);
  AddStop(coat, 0, Mix(PaintColour(), Hex(0xffffff), 0.12));
  AddStop(coat, 0.5, PaintColour());
  AddStop(coat, 1, Mix(PaintColour(), Hex(0x000000), 0.45));
  cairo_set_source(cr, coat);
  cairo_fill(cr);
  cairo_pattern_destroy(coat);

  cairo_pattern_t* sheen =
      cairo_pattern_create_radial(width * 0.3, height * 0.22, 4, width * 0.3, height * 0.22, height * 0.55);
  cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 0.75, 0.7, 0.16);
  cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 0.75, 0.7, 0);
  cairo_set_source(cr, sheen);
  // A paint rather than a fill, limited by the rounded-rectangle clip set above.
  cairo_paint(cr);
  cairo_pattern_destroy(sheen);

  // Relies on the clip set above, so no flakes land outside the body.
  PaintMetalFlake(cr, scale, 0x05714A3Bu, 0.3, 1.0, 0.78, 0.66);

  // Rounded edges of the folded metal: light along the top and left, dark along the bottom and right.
  for (int i = 0; i < 4; ++i) {
    // Four rings step inward from 0.5 to 3.5 with alpha 0.28, 0.21, 0.14 and 0.07. Their corner
    // radius shrinks by the same step, so the corners stay concentric. For the outermost ring the
    // edge peaks at about 0.39 alpha top-left and 0.50 bottom-right.
    const double d = 0.5 + i;
    const double alpha = 0.28 * (1.0 - i / 4.0);
    RoundedRectangle(cr, x + d, y + d, w - 2 * d, h - 2 * d, radius - d);
    cairo_pattern_t* edge = cairo_pattern_create_linear(0, 0, width, height);
    cairo_pattern_add_color_stop_rgba(edge, 0, 1, 0.9, 0.88, alpha * 1.4);
    cairo_pattern_add_color_stop_rgba(edge, 0.45, 1, 0.9, 0.88, alpha * 0.2);
    cairo_pattern_add_color_stop_rgba(edge, 0.55, 0, 0, 0, alpha * 0.4);
    cairo_pattern_add_color_stop_rgba(edge, 1, 0, 0, 0, alpha * 1.8);
    cairo_set_source(cr, edge);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_pattern_destroy(edge);
  }
  cairo_restore(cr);
}

void PrintedText(cairo_t* cr, const char* text, double x, double baseline, double align, double letterSpacing) {
  cairo_save(cr);
  // Clears any path left by the caller so that the first fill covers only the text.
  cairo_new_path(cr);
  // The shadow copy sits 0.5 right and 0.7 down, at 35% black, beneath the ink.
  TextPath(cr, text, x + 0.5, baseline + 0.7, align, letterSpacing);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_fill(cr);
  TextPath(cr, text, x, baseline, align, letterSpacing);
  SetColour(cr, InkColour());
  cairo_fill(cr);
  cairo_restore(cr);
}

void EngravedText(cairo_t* cr, const char* text, double x, double baseline, double align, double letterSpacing) {
  cairo_save(cr);
  cairo_new_path(cr);
  // A white copy offset down-right under a dark face makes the letters look cut into the surface.
  TextPath(cr, text, x + 0.4, baseline + 0.6, align, letterSpacing);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
  cairo_fill(cr);
  TextPath(cr, text, x, baseline, align, letterSpacing);
  cairo_set_source_rgba(cr, 0.12, 0.1, 0.1, 0.88);
  cairo_fill(cr);
  cairo_restore(cr);
}

void PaintRaisedPlate(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // Shadow on the paint.
  for (int i = 3; i >= 1; --i) {
    RoundedRectangle(cr, x + 0.6 * i, y + 0.9 * i, w, h, radius);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.16);
    cairo_fill(cr);
  }
  RoundedRectangle(cr, x, y, w, h, radius);
  FillLitFromTopLeft(cr, x, y, w, h, Hex(0xe9e9e6), Hex(0x8e8e92));
  // Brushing: fine horizontal strokes of varying brightness.
  cairo_save(cr);
  RoundedRectangle(cr, x, y, w, h, radius);
  cairo_clip(cr);
  cairo_set_line_width(cr, 0.5);
  // Rows 0.5 apart, stroked 0.5 wide, tile the plate without gaps. Noise is keyed only on the row,
  // so each stroke is uniform along its length. Values above 0.5 lighten it by up to 0.1 alpha and
  // values below darken it by up to 0.08.
  for (double row = y + 0.25; row < y + h; row += 0.5) {
    const double n = PixelNoise(911, 0, int(row * 2));
    cairo_move_to(cr, x, row);
    cairo_line_to(cr, x + w, row);
    if (n > 0.5) {
      cairo_set_source_rgba(cr, 1, 1, 1, 0.2 * (n - 0.5));
    } else {
      cairo_set_source_rgba(cr, 0, 0, 0, 0.16 * (0.5 - n));
    }
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // Bevel.
  cairo_set_line_width(cr, 1.0);
  // Inset by half the line width so that the 1-wide bevel lies inside the plate.
  RoundedRectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius - 0.5);
  cairo_pattern_t* bevel = cairo_pattern_create_linear(x, y, x + w * 0.3, y + h);
  cairo_pattern_add_color_stop_rgba(bevel, 0, 1, 1, 1, 0.9);
  cairo_pattern_add_color_stop_rgba(bevel, 0.5, 1, 1, 1, 0.1);
  cairo_pattern_add_color_stop_rgba(bevel, 1, 0, 0, 0, 0.55);
  cairo_set_source(cr, bevel);
  cairo_stroke(cr);
  cairo_pattern_destroy(bevel);
}

void ChromeText(cairo_t* cr, const char* text, double x, double baseline, double align, double letterSpacing) {
  cairo_save(cr);
  cairo_new_path(cr);
  // A heavier 80% black shadow than the printed style's.
  TextPath(cr, text, x + 0.5, baseline + 0.8, align, letterSpacing);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
  cairo_fill(cr);
  TextPath(cr, text, x, baseline, align, letterSpacing);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  // The gradient runs vertically from three quarters of the ascent above the baseline down to the
  // baseline. Above the top it holds the first colour, and the near-step between 0.5 and 0.52
  // gives the chrome's horizon line.
  cairo_pattern_t* chrome = cairo_pattern_create_linear(0, baseline - font.ascent * 0.75, 0, baseline);
  AddStop(chrome, 0, Hex(0xffffff));
  AddStop(chrome, 0.5, Hex(0xc9c9cc));
  AddStop(chrome, 0.52, Hex(0x8d8d92));
  AddStop(chrome, 1, Hex(0xd6d6d8));
  cairo_set_source(cr, chrome);
  cairo_fill(cr);
  cairo_pattern_destroy(chrome);
  cairo_restore(cr);
}

void PaintEnamelInset(cairo_t* cr, double x, double y, double w, double h, double radius) {
  RoundedRectangle(cr, x, y, w, h, radius);
  // A vertical gradient, darkest at the top of the inset.
  cairo_pattern_t* enamel = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(enamel, 0, Hex(0x0c0607));
  AddStop(enamel, 1, Hex(0x2a1416));
  cairo_set_source(cr, enamel);
  cairo_fill(cr);
  cairo_save(cr);
  RoundedRectangle(cr, x, y, w, h, radius);
  cairo_clip(cr);
  // The rectangle is shifted 0.5 left and 1.5 up and grown by 1, and the stroke is clipped to the
  // inset. With width 2, about 1 unit of it shows inside the bottom edge and 0.5 inside each side.
  RoundedRectangle(cr, x - 0.5, y - 1.5, w + 1, h + 1, radius);
  cairo_set_line_width(cr, 2.0);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_stroke(cr);
  cairo_restore(cr);
}
