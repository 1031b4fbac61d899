// Enclosure screws: a polished dome with a cross recess.
#include <cmath>

#include "painters.h"

void PaintScrew(cairo_t* cr, double cx, double cy, double radius, double slotAngle) {
  // Countersink shadow in the paint, then the head.
  SoftShadow(cr, cx + 0.6, cy + 0.9, radius - 0.5, radius + 1.8, 0.55);
  Circle(cr, cx, cy, radius);
  cairo_pattern_t* head =
      cairo_pattern_create_radial(cx - radius * 0.4, cy - radius * 0.45, radius * 0.1, cx, cy, radius * 1.05);
  AddStop(head, 0, Hex(0xf4f4f2));
  AddStop(head, 0.45, Hex(0xa9a9ab));
  AddStop(head, 1, Hex(0x4a4a4e));
  cairo_set_source(cr, head);
  cairo_fill(cr);
  cairo_pattern_destroy(head);
  cairo_set_line_width(cr, 0.6);
  Circle(cr, cx, cy, radius - 0.3);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_stroke(cr);

  // The cross recess: a lit lower edge under dark slots.
  const double arm = radius * 0.62;
  const double half = radius * 0.16;
  for (int pass = 0; pass < 2; ++pass) {
    cairo_save(cr);
    cairo_translate(cr, cx + (pass == 0 ? 0.45 : 0), cy + (pass == 0 ? 0.5 : 0));
    cairo_rotate(cr, slotAngle);
    cairo_rectangle(cr, -arm, -half, 2 * arm, 2 * half);
    cairo_rectangle(cr, -half, -arm, 2 * half, 2 * arm);
    if (pass == 0) {
      cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    } else {
      cairo_set_source_rgba(cr, 0.1, 0.1, 0.11, 0.92);
    }
    cairo_fill(cr);
    cairo_restore(cr);
  }
}
