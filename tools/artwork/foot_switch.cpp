// The foot switch seen from above: washer, hex nut, threaded bushing and
// the chrome plunger cap; frame 1 up, frame 2 pressed down.
#include <cmath>

#include "painters.h"
#include "panel_layout.h"

namespace {

constexpr double kWasherRadius = 17.6;
constexpr double kNutRadius = 15.2;  // to the corners
constexpr double kBushingRadius = 10.4;
constexpr double kCapRadius = 7.6;

void Hexagon(cairo_t* cr, double cx, double cy, double radius) {
  for (int i = 0; i < 6; ++i) {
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
  FillLitFromTopLeft(cr, cx - kNutRadius, cy - kNutRadius, 2 * kNutRadius, 2 * kNutRadius, Hex(0xe6e6e4),
                     Hex(0x5a5a5e));
  // Chamfered corners: each corner facet lit by how it faces the light.
  for (int i = 0; i < 6; ++i) {
    const double a = kPi / 6 + i * kPi / 3;
    const double facing = std::cos(a - (-3 * kPi / 4));  // light from the upper left
    cairo_save(cr);
    Hexagon(cr, cx, cy, kNutRadius);
    cairo_clip(cr);
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, kNutRadius + 1, a - kPi / 6, a + kPi / 6);
    cairo_close_path(cr);
    Circle(cr, cx, cy, kNutRadius * 0.88);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    if (facing > 0) {
      cairo_set_source_rgba(cr, 1, 1, 1, 0.35 * facing);
    } else {
      cairo_set_source_rgba(cr, 0, 0, 0, -0.35 * facing);
    }
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_set_line_width(cr, 0.6);
  Hexagon(cr, cx, cy, kNutRadius - 0.3);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_stroke(cr);
}

void PaintBushing(cairo_t* cr, double cx, double cy) {
  Circle(cr, cx, cy, kBushingRadius);
  FillLitFromTopLeft(cr, cx - kBushingRadius, cy - kBushingRadius, 2 * kBushingRadius, 2 * kBushingRadius,
                     Hex(0xc8c8c6), Hex(0x3e3e42));
  // Thread crests.
  cairo_set_line_width(cr, 0.45);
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
  // The plunger's side shows as a darker ring below the cap, less of it when pressed.
  const double lift = pressed ? 0.5 : 1.6;
  const double x = cx - lift * 0.35, y = cy - lift * 0.6;
  SoftShadow(cr, cx + 0.5, cy + 0.8, kCapRadius - 1, kCapRadius + (pressed ? 1.2 : 2.4), 0.7);
  Circle(cr, cx, cy, kCapRadius);
  FillLitFromTopLeft(cr, cx - kCapRadius, cy - kCapRadius, 2 * kCapRadius, 2 * kCapRadius, Hex(0x8a8a8e),
                     Hex(0x26262a));

  Circle(cr, x, y, kCapRadius);
  cairo_pattern_t* dome = cairo_pattern_create_radial(x - 2.6, y - 3.0, 0.4, x, y, kCapRadius);
  const double dim = pressed ? 0.88 : 1.0;
  cairo_pattern_add_color_stop_rgb(dome, 0, dim, dim, dim);
  cairo_pattern_add_color_stop_rgb(dome, 0.35, 0.78 * dim, 0.78 * dim, 0.8 * dim);
  cairo_pattern_add_color_stop_rgb(dome, 0.8, 0.42 * dim, 0.42 * dim, 0.45 * dim);
  cairo_pattern_add_color_stop_rgb(dome, 1, 0.25 * dim, 0.25 * dim, 0.27 * dim);
  cairo_set_source(cr, dome);
  cairo_fill(cr);
  cairo_pattern_destroy(dome);
  // Reflection of the room on the lower right of the dome.
  cairo_set_line_width(cr, 1.1);
  cairo_arc(cr, x, y, kCapRadius - 1.6, kPi * 0.05, kPi * 0.45);
  cairo_set_source_rgba(cr, 1, 1, 1, pressed ? 0.25 : 0.4);
  cairo_stroke(cr);
}

void PaintSwitchFrame(cairo_t* cr, double cx, double cy, bool pressed) {
  SoftShadow(cr, cx + 0.8, cy + 1.3, kWasherRadius - 2, kWasherRadius + 2.2, 0.6);
  Circle(cr, cx, cy, kWasherRadius);
  FillLitFromTopLeft(cr, cx - kWasherRadius, cy - kWasherRadius, 2 * kWasherRadius, 2 * kWasherRadius, Hex(0xb4b4b2),
                     Hex(0x46464a));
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

Canvas PaintFootSwitch() {
  Canvas strip(kSwitchSize, 2 * kSwitchSize);
  cairo_t* cr = strip.Context();
  for (int frame = 0; frame < 2; ++frame) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, frame * kSwitchSize, kSwitchSize, kSwitchSize);
    cairo_clip(cr);
    PaintSwitchFrame(cr, kSwitchSize / 2.0, frame * kSwitchSize + kSwitchSize / 2.0, frame == 1);
    cairo_restore(cr);
  }
  return strip;
}
