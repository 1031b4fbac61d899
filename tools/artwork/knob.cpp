// The knob strip: 65 frames of one knob, pointer swept from 7:30 (value 0)
// to 4:30 (value 1). The lighting stays put; only the pointer turns.
#include <cmath>

#include "metal_flake.h"
#include "painters.h"
#include "panel_layout.h"

namespace {

constexpr double kSkirtRadius = 20.0;
constexpr double kBodyRadius = 14.8;
constexpr double kCapRadius = 10.8;

// A point at `radius` from the centre in the pointer's direction; angle 0 points up, clockwise positive.
void Polar(double cx, double cy, double angle, double radius, double& x, double& y) {
  x = cx + radius * std::sin(angle);
  y = cy - radius * std::cos(angle);
}

void Line(cairo_t* cr, double cx, double cy, double angle, double from, double to) {
  double x0, y0, x1, y1;
  Polar(cx, cy, angle, from, x0, y0);
  Polar(cx, cy, angle, to, x1, y1);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
}

// Spun aluminium: a conic sheen (bright towards the light and opposite it)
// built from a mesh of thin wedges, with faint concentric turning marks.
void PaintSpunCap(cairo_t* cr, double cx, double cy, double radius) {
  constexpr int kWedges = 120;
  cairo_pattern_t* mesh = cairo_pattern_create_mesh();
  auto shade = [](double angle) {
    // angle measured like the pointer; the light comes from the upper left (-45 degrees).
    const double a = angle + kPi / 4;
    const double v = 0.62 + 0.2 * std::cos(2 * a) + 0.06 * std::cos(4 * a + 0.6) + 0.04 * std::cos(a);
    return Rgb{v * 0.98, v * 0.99, v * 1.02};
  };
  for (int i = 0; i < kWedges; ++i) {
    const double a0 = 2 * kPi * i / kWedges;
    const double a1 = 2 * kPi * (i + 1) / kWedges;
    double x0, y0, x1, y1;
    Polar(cx, cy, a0, radius + 1, x0, y0);
    Polar(cx, cy, a1, radius + 1, x1, y1);
    const Rgb c0 = shade(a0), c1 = shade(a1), mid = shade((a0 + a1) / 2);
    cairo_mesh_pattern_begin_patch(mesh);
    cairo_mesh_pattern_move_to(mesh, cx, cy);
    cairo_mesh_pattern_line_to(mesh, x0, y0);
    cairo_mesh_pattern_line_to(mesh, x1, y1);
    cairo_mesh_pattern_line_to(mesh, cx, cy);
    cairo_mesh_pattern_set_corner_color_rgb(mesh, 0, mid.r, mid.g, mid.b);
    cairo_mesh_pattern_set_corner_color_rgb(mesh, 1, c0.r, c0.g, c0.b);
    cairo_mesh_pattern_set_corner_color_rgb(mesh, 2, c1.r, c1.g, c1.b);
    cairo_mesh_pattern_set_corner_color_rgb(mesh, 3, mid.r, mid.g, mid.b);
    cairo_mesh_pattern_end_patch(mesh);
  }
  Circle(cr, cx, cy, radius);
  cairo_set_source(cr, mesh);
  cairo_fill(cr);
  cairo_pattern_destroy(mesh);

  // Turning marks: thin rings of varying strength.
  cairo_set_line_width(cr, 0.35);
  for (int i = 1; i < int(radius * 2.4); ++i) {
    const double r = i / 2.4;
    const double n = PixelNoise(77, i, 3);
    cairo_set_source_rgba(cr, n > 0.5 ? 1 : 0, n > 0.5 ? 1 : 0, n > 0.5 ? 1 : 0, 0.05 + 0.07 * std::fabs(n - 0.5));
    Circle(cr, cx, cy, r);
    cairo_stroke(cr);
  }
  // A soft dome of light, and the chamfer round the edge.
  cairo_pattern_t* dome = cairo_pattern_create_radial(cx - 3, cy - 4, 0.5, cx, cy, radius);
  cairo_pattern_add_color_stop_rgba(dome, 0, 1, 1, 1, 0.18);
  cairo_pattern_add_color_stop_rgba(dome, 1, 1, 1, 1, 0);
  Circle(cr, cx, cy, radius);
  cairo_set_source(cr, dome);
  cairo_fill(cr);
  cairo_pattern_destroy(dome);

  cairo_pattern_t* chamfer = cairo_pattern_create_linear(cx - radius, cy - radius, cx + radius, cy + radius);
  cairo_pattern_add_color_stop_rgba(chamfer, 0, 1, 1, 1, 0.75);
  cairo_pattern_add_color_stop_rgba(chamfer, 0.5, 0.5, 0.5, 0.5, 0.2);
  cairo_pattern_add_color_stop_rgba(chamfer, 1, 0, 0, 0, 0.7);
  cairo_set_line_width(cr, 0.9);
  Circle(cr, cx, cy, radius - 0.45);
  cairo_set_source(cr, chamfer);
  cairo_stroke(cr);
  cairo_pattern_destroy(chamfer);
}

void PaintKnobFrame(cairo_t* cr, double cx, double cy, double angle) {
  // Shadow cast on the panel.
  SoftShadow(cr, cx + 1.0, cy + 1.8, kSkirtRadius - 3, kSkirtRadius + 3.2, 0.6);

  // Skirt: satin black, lit from the upper left, with a bright rim.
  Circle(cr, cx, cy, kSkirtRadius);
  FillLitFromTopLeft(cr, cx - kSkirtRadius, cy - kSkirtRadius, 2 * kSkirtRadius, 2 * kSkirtRadius, Hex(0x4a4a50),
                     Hex(0x0b0b0d));
  cairo_pattern_t* rim =
      cairo_pattern_create_linear(cx - kSkirtRadius, cy - kSkirtRadius, cx + kSkirtRadius, cy + kSkirtRadius);
  cairo_pattern_add_color_stop_rgba(rim, 0, 1, 1, 1, 0.45);
  cairo_pattern_add_color_stop_rgba(rim, 0.55, 1, 1, 1, 0.05);
  cairo_pattern_add_color_stop_rgba(rim, 1, 0, 0, 0, 0.5);
  cairo_set_line_width(cr, 0.8);
  Circle(cr, cx, cy, kSkirtRadius - 0.4);
  cairo_set_source(cr, rim);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);

  // Pointer on the skirt, under the body's edge.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2.4);
  Line(cr, cx, cy, angle, kBodyRadius - 0.5, kSkirtRadius - 1.6);
  SetColour(cr, Hex(0xf6f0de));
  cairo_stroke(cr);

  // The body stands above the skirt and throws a small shadow on it.
  SoftShadow(cr, cx + 0.6, cy + 1.0, kBodyRadius - 1.5, kBodyRadius + 1.6, 0.45);

  // Knurled body: dark, with fine fixed ridges round the side.
  Circle(cr, cx, cy, kBodyRadius);
  FillLitFromTopLeft(cr, cx - kBodyRadius, cy - kBodyRadius, 2 * kBodyRadius, 2 * kBodyRadius, Hex(0x3c3c42),
                     Hex(0x08080a));
  constexpr int kRidges = 48;
  cairo_set_line_width(cr, 0.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (int i = 0; i < kRidges; ++i) {
    const double a = 2 * kPi * (i + 0.5) / kRidges;
    // Ridges catch more light on the lit side.
    const double lit = 0.5 + 0.5 * std::cos(a + kPi / 4);
    Line(cr, cx, cy, a, kCapRadius + 1.4, kBodyRadius - 0.3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.05 + 0.16 * lit);
    cairo_stroke(cr);
  }
  cairo_set_line_width(cr, 0.7);
  Circle(cr, cx, cy, kBodyRadius - 0.35);
  cairo_pattern_t* bodyRim =
      cairo_pattern_create_linear(cx - kBodyRadius, cy - kBodyRadius, cx + kBodyRadius, cy + kBodyRadius);
  cairo_pattern_add_color_stop_rgba(bodyRim, 0, 1, 1, 1, 0.5);
  cairo_pattern_add_color_stop_rgba(bodyRim, 0.6, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(bodyRim, 1, 0, 0, 0, 0.4);
  cairo_set_source(cr, bodyRim);
  cairo_stroke(cr);
  cairo_pattern_destroy(bodyRim);

  // Recess round the cap.
  Circle(cr, cx, cy, kCapRadius + 0.9);
  SetColour(cr, Hex(0x050506));
  cairo_fill(cr);

  PaintSpunCap(cr, cx, cy, kCapRadius);

  // Engraved line on the cap: a light lower edge under a dark groove.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 1.8);
  cairo_save(cr);
  cairo_translate(cr, 0.45, 0.55);
  Line(cr, cx, cy, angle, 3.9, kCapRadius - 1.6);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_stroke(cr);
  cairo_restore(cr);
  Line(cr, cx, cy, angle, 3.9, kCapRadius - 1.6);
  cairo_set_source_rgba(cr, 0.08, 0.08, 0.09, 0.9);
  cairo_stroke(cr);
}

}  // namespace

Canvas PaintKnobStrip(double scale) {
  Canvas strip(kKnobSize, kKnobSize * kKnobFrames, scale);
  cairo_t* cr = strip.Context();
  const double sweep = kKnobSweepDegrees * kPi / 180.0;
  for (int frame = 0; frame < kKnobFrames; ++frame) {
    const double value = frame / double(kKnobFrames - 1);
    cairo_save(cr);
    cairo_rectangle(cr, 0, frame * kKnobSize, kKnobSize, kKnobSize);
    cairo_clip(cr);
    PaintKnobFrame(cr, kKnobSize / 2.0, frame * kKnobSize + kKnobSize / 2.0, -sweep / 2 + sweep * value);
    cairo_restore(cr);
  }
  return strip;
}
