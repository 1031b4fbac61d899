#include "canvas.h"

#include <utility>

// Members initialise in declaration order: width_ and height_ must precede surface_, which is
// sized by them, and surface_ must precede cr_.
Canvas::Canvas(int width, int height, double scale)
    : width_(Scaled(width, scale)),
      height_(Scaled(height, scale)),
      scale_(scale),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      cr_(cairo_create(surface_)) {
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
  // After this single scale, every drawing call works in 1x units.
  if (scale != 1.0) cairo_scale(cr_, scale, scale);
}

Canvas::~Canvas() {
  // The null checks let a moved-from canvas destruct without freeing the handles it gave away.
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

// The moved-from canvas keeps its sizes but holds null handles.
Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_),
      height_(other.height_),
      scale_(other.scale_),
      surface_(std::exchange(other.surface_, nullptr)),
      cr_(std::exchange(other.cr_, nullptr)) {}

void Canvas::PlacePixels(const Canvas& source, int x, int y) const {
  cairo_save(cr_);
  // The identity matrix makes x and y device pixels. save and restore bring back the scale and the
  // previous source.
  cairo_identity_matrix(cr_);
  cairo_set_source_surface(cr_, source.Surface(), x, y);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

Rgb Hex(unsigned rgb) {
  // Each byte is divided by 255: 0xFF8000 gives (1, 0.502, 0).
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

Rgb Mix(Rgb a, Rgb b, double t) {
  // Linear per channel: t = 0 gives a, t = 1 gives b, and 0.5 gives the midpoint.
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void SetColour(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void AddStop(cairo_pattern_t* pattern, double offset, Rgb c, double alpha) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, alpha);
}

void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // new_sub_path keeps the first arc from joining a line from the current point. The four quarter
  // arcs then run clockwise on screen from the top right corner.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -kPi / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, kPi / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, kPi / 2, kPi);
  cairo_arc(cr, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
  cairo_close_path(cr);
}

void SoftShadow(cairo_t* cr, double cx, double cy, double inner, double outer, double alpha) {
  cairo_pattern_t* shade = cairo_pattern_create_radial(cx, cy, inner, cx, cy, outer);
  cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, alpha);
  // The midway stop at 35 % makes the shadow fall off faster near the centre than a straight ramp
  // would.
  cairo_pattern_add_color_stop_rgba(shade, 0.5, 0, 0, 0, alpha * 0.35);
  cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0);
  Circle(cr, cx, cy, outer);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
}

void FillLitFromTopLeft(cairo_t* cr, double x, double y, double w, double h, Rgb light, Rgb dark) {
  // The gradient runs along the box's diagonal, from its top-left to its bottom-right corner.
  cairo_pattern_t* lit = cairo_pattern_create_linear(x, y, x + w, y + h);
  AddStop(lit, 0, light);
  AddStop(lit, 1, dark);
  cairo_set_source(cr, lit);
  cairo_fill(cr);
  cairo_pattern_destroy(lit);
}
