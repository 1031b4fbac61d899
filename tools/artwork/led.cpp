// The indicator LED in its chrome bezel: frame 1 dark, frame 2 lit with a
// glow that fades to nothing before the frame's edge.
#include "painters.h"
#include "panel_layout.h"

namespace {

constexpr double kBezelRadius = 6.2;
constexpr double kLensRadius = 4.3;

void PaintLedFrame(cairo_t* cr, double cx, double cy, bool lit) {
  if (lit) {
    // Glow on the panel round the bezel.
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, kLensRadius, cx, cy, 8.9);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.3, 0.16, 1.0);
    cairo_pattern_add_color_stop_rgba(glow, 0.4, 1.0, 0.2, 0.1, 0.62);
    cairo_pattern_add_color_stop_rgba(glow, 0.75, 1.0, 0.12, 0.06, 0.2);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.1, 0.05, 0);
    Circle(cr, cx, cy, 8.9);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  } else {
    // The dark frame gets a shadow instead of a glow.
    SoftShadow(cr, cx + 0.5, cy + 0.8, kBezelRadius - 0.5, kBezelRadius + 1.8, 0.5);
  }

  // Chrome bezel.
  Circle(cr, cx, cy, kBezelRadius);
  cairo_pattern_t* bezel =
      cairo_pattern_create_linear(cx - kBezelRadius, cy - kBezelRadius, cx + kBezelRadius, cy + kBezelRadius);
  AddStop(bezel, 0, Hex(0xf2f2f0));
  AddStop(bezel, 0.5, Hex(0x8c8c90));
  AddStop(bezel, 1, Hex(0x3a3a3e));
  cairo_set_source(cr, bezel);
  cairo_fill(cr);
  cairo_pattern_destroy(bezel);
  // Inner bevel: dark on the upper left, light on the lower right.
  Circle(cr, cx, cy, kLensRadius + 0.8);
  FillLitFromTopLeft(cr, cx - kLensRadius, cy - kLensRadius, 2 * kLensRadius, 2 * kLensRadius, Hex(0x303034),
                     Hex(0xd8d8d8));

  // Lens.
  Circle(cr, cx, cy, kLensRadius);
  // The focal circle sits up-left of the centre, so the lens is brightest towards the light.
  cairo_pattern_t* lens = cairo_pattern_create_radial(cx - 0.8, cy - 0.8, 0.3, cx, cy, kLensRadius);
  if (lit) {
    AddStop(lens, 0, Hex(0xfff4e0));
    AddStop(lens, 0.35, Hex(0xff5a3a));
    AddStop(lens, 1, Hex(0xc4140c));
  } else {
    AddStop(lens, 0, Hex(0x6a1a18));
    AddStop(lens, 0.6, Hex(0x3c0a0a));
    AddStop(lens, 1, Hex(0x1e0405));
  }
  cairo_set_source(cr, lens);
  cairo_fill(cr);
  cairo_pattern_destroy(lens);

  // Light spilling over the bezel.
  if (lit) {
    // Fills only the ring between the lens and the bezel edge, with the two circles combined by
    // the even-odd rule.
    cairo_pattern_t* spill = cairo_pattern_create_radial(cx, cy, kLensRadius, cx, cy, kBezelRadius + 0.5);
    cairo_pattern_add_color_stop_rgba(spill, 0, 1.0, 0.25, 0.12, 0.55);
    cairo_pattern_add_color_stop_rgba(spill, 1, 1.0, 0.25, 0.12, 0.15);
    Circle(cr, cx, cy, kBezelRadius);
    Circle(cr, cx, cy, kLensRadius);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source(cr, spill);
    cairo_fill(cr);
    // There is no save/restore here, so the winding rule must be set back or the spot fill below
    // would still use even-odd.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_pattern_destroy(spill);
  }

  // Specular spot of the dome.
  cairo_pattern_t* spot = cairo_pattern_create_radial(cx - 1.5, cy - 1.6, 0, cx - 1.5, cy - 1.6, 1.9);
  cairo_pattern_add_color_stop_rgba(spot, 0, 1, 1, 1, lit ? 0.9 : 0.7);
  cairo_pattern_add_color_stop_rgba(spot, 1, 1, 1, 1, 0);
  Circle(cr, cx - 1.5, cy - 1.6, 1.9);
  cairo_set_source(cr, spot);
  cairo_fill(cr);
  cairo_pattern_destroy(spot);
}

}  // namespace

Canvas PaintLed(double scale) {
  Canvas strip(kLedSize, 2 * kLedSize, scale);
  cairo_t* cr = strip.Context();
  for (int frame = 0; frame < 2; ++frame) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, frame * kLedSize, kLedSize, kLedSize);
    cairo_clip(cr);
    // Frame index 0 is the dark LED and frame index 1 the lit one.
    PaintLedFrame(cr, kLedSize / 2.0, frame * kLedSize + kLedSize / 2.0, frame == 1);
    cairo_restore(cr);
  }
  return strip;
}
