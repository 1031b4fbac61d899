// The foot switch seen from above: washer, hex nut, threaded bushing and
// the chrome plunger cap; frame 1 up, frame 2 pressed down.
#include <cmath>

#include "painters.h"
#include "panel_layout.h"

namespace {

// All radii are in 1x pixels from the switch centre, and the parts nest from outside in: washer,
// nut, bushing, cap.
constexpr double kWasherRadius = 18.3;
constexpr double kNutRadius = 15.6;  // to the corners
constexpr double kBushingRadius = 10.2;
constexpr double kCapRadius = 7.8;

void Hexagon(cairo_t* cr, double cx, double cy, double radius) {
  for (int i = 0; i < 6; ++i) {
    // Corners lie at 30° + i·60°, so with y pointing down there are corners straight up and down
    // and flat vertical sides on the left and right.
    const double a = kPi / 6 + i * kPi / 3;
    const double x = cx + radius * std::cos(a), y = cy + radius * std::sin(a);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
}

void PaintNut(cairo_t* cr, double cx, double cy) {
  Hexagon(cr, cx, cy, kNutRadius);
  FillLitFromTopLeft(cr, cx - kNutRadius, cy - kNutRadius, 2 * kNutRadius, 2 * kNutRadius, Hex(0xf4f4f2),
                     Hex(0x7c7c80));
  // Chamfered corners: each corner facet lit by how it faces the light.
  for (int i = 0; i < 6; ++i) {
    const double a = kPi / 6 + i * kPi / 3;
    // The cosine between the corner's direction and the light at −135° (upper left when y points
    // down). For the corner at 210° this is cos 345° ≈ 0.97, so it is bright; for the corner at
    // 30° it is cos 165° ≈ −0.97, so it is dark.
    const double facing = std::cos(a - (-3 * kPi / 4));  // light from the upper left
    cairo_save(cr);
    Hexagon(cr, cx, cy, kNutRadius);
    cairo_clip(cr);
    cairo_move_to(cr, cx, cy);
    // A ±30° wedge round the corner with the 0.88 circle cut out by the even-odd rule leaves only
    // the outer band near that corner. The hexagon clip trims the arc, which reaches one unit past
    // the corners.
    cairo_arc(cr, cx, cy, kNutRadius + 1, a - kPi / 6, a + kPi / 6);
    cairo_close_path(cr);
    Circle(cr, cx, cy, kNutRadius * 0.88);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Facets that face the light get white up to 0.5 alpha and facets turned away get black up to
    // 0.55; the fill rule goes back with cairo_restore.
    if (facing > 0) {
      cairo_set_source_rgba(cr, 1, 1, 1, 0.5 * facing);
    } else {
      cairo_set_source_rgba(cr, 0, 0, 0, -0.55 * facing);
    }
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_set_line_width(cr, 0.8);
  Hexagon(cr, cx, cy, kNutRadius - 0.4);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
  cairo_stroke(cr);
}

void PaintBushing(cairo_t* cr, double cx, double cy) {
  Circle(cr, cx, cy, kBushingRadius);
  FillLitFromTopLeft(cr, cx - kBushingRadius, cy - kBushingRadius, 2 * kBushingRadius, 2 * kBushingRadius,
                     Hex(0xa4a4a2), Hex(0x2a2a2e));
  // Thread crests.
  cairo_set_line_width(cr, 0.45);
  // Rings start 0.9 outside the cap and are spaced 0.9 apart, stopping short of the bushing edge.
  // With the radii above this draws two crests, at 8.7 and 9.6 (10.5 would pass 9.9).
  for (double r = kCapRadius + 0.9; r < kBushingRadius - 0.3; r += 0.9) {
    Circle(cr, cx, cy, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
    cairo_stroke(cr);
  }
  cairo_set_line_width(cr, 0.5);
  Circle(cr, cx, cy, kBushingRadius - 0.25);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_stroke(cr);
}

void PaintCap(cairo_t* cr, double cx, double cy, bool pressed) {
  // Pressed, the cap sinks into the bushing: less of its side shows, it
  // looks a little smaller and catches less light.
  const double lift = pressed ? 0.4 : 1.9;
  const double radius = pressed ? kCapRadius - 0.9 : kCapRadius;
  const double x = cx - lift * 0.35, y = cy - lift * 0.6;
  SoftShadow(cr, cx + 0.5, cy + 0.8, radius - 1, radius + (pressed ? 1.0 : 2.6), 0.75);
  Circle(cr, cx, cy, radius);
  FillLitFromTopLeft(cr, cx - radius, cy - radius, 2 * radius, 2 * radius, Hex(0x8a8a8e), Hex(0x26262a));

  Circle(cr, x, y, radius);
  cairo_pattern_t* dome = cairo_pattern_create_radial(x - 2.6, y - 3.0, 0.4, x, y, radius);
  // Scales every colour stop of the dome, so the pressed cap is 20% darker throughout.
  const double dim = pressed ? 0.8 : 1.0;
  cairo_pattern_add_color_stop_rgb(dome, 0, dim, dim, dim);
  cairo_pattern_add_color_stop_rgb(dome, 0.35, 0.78 * dim, 0.78 * dim, 0.8 * dim);
  cairo_pattern_add_color_stop_rgb(dome, 0.8, 0.42 * dim, 0.42 * dim, 0.45 * dim);
  cairo_pattern_add_color_stop_rgb(dome, 1, 0.25 * dim, 0.25 * dim, 0.27 * dim);
  cairo_set_source(cr, dome);
  cairo_fill(cr);
  cairo_pattern_destroy(dome);
  // Reflection of the room on the lower right of the dome.
  cairo_set_line_width(cr, 1.1);
  // From 9° to 81° with y pointing down, which is the lower-right quarter of the dome.
  cairo_arc(cr, x, y, radius - 1.6, kPi * 0.05, kPi * 0.45);
  cairo_set_source_rgba(cr, 1, 1, 1, pressed ? 0.25 : 0.4);
  cairo_stroke(cr);
}

// Painted from the bottom layer up, each part covering the centre of the one before it.
void PaintSwitchFrame(cairo_t* cr, double cx, double cy, bool pressed) {
  SoftShadow(cr, cx + 0.8, cy + 1.3, kWasherRadius - 2, kWasherRadius + 2.2, 0.6);
  Circle(cr, cx, cy, kWasherRadius);
  FillLitFromTopLeft(cr, cx - kWasherRadius, cy - kWasherRadius, 2 * kWasherRadius, 2 * kWasherRadius, Hex(0x9a9a9c),
                     Hex(0x2c2c30));
  cairo_set_line_width(cr, 0.5);
  Circle(cr, cx, cy, kWasherRadius - 0.25);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
  cairo_stroke(cr);
  SoftShadow(cr, cx + 0.5, cy + 0.8, kNutRadius - 2, kNutRadius + 1.2, 0.45);
  PaintNut(cr, cx, cy);
  PaintBushing(cr, cx, cy);
  PaintCap(cr, cx, cy, pressed);
}

}  // namespace

Canvas PaintFootSwitch(double scale) {
  // Two square frames stacked vertically; frame index 0 is up and frame index 1 is pressed.
  Canvas strip(kSwitchSize, 2 * kSwitchSize, scale);
  cairo_t* cr = strip.Context();
  for (int frame = 0; frame < 2; ++frame) {
    cairo_save(cr);
    // Clipping to the frame's square keeps each frame's shadows and glints out of its neighbour.
    cairo_rectangle(cr, 0, frame * kSwitchSize, kSwitchSize, kSwitchSize);
    cairo_clip(cr);
    PaintSwitchFrame(cr, kSwitchSize / 2.0, frame * kSwitchSize + kSwitchSize / 2.0, frame == 1);
    cairo_restore(cr);
  }
  return strip;
}
