// A cairo image surface with its drawing context, and the small shape and
// colour helpers every painter of the artwork uses.
#pragma once

#include <cairo.h>

#include <numbers>

constexpr double kPi = std::numbers::pi;

// A length or position of the 1x drawing in device pixels at `scale`: the
// product rounded half up (225 at 1.5 is 337.5, so 338). The editor places
// every picture at the scaled position of its 1x place by the same rule.
constexpr int Scaled(int length, double scale) {
  return static_cast<int>(length * scale + 0.5);
}

// Owns an ARGB32 surface (premultiplied, as cairo keeps it) and a context on it.
// The drawing is always in the 1x units of the pedal; a canvas made at a scale
// has Scaled(width) x Scaled(height) pixels and a context that maps 1x units
// onto them, so every piece is painted at its final size from the same drawing.
class Canvas {
 public:
  Canvas(int width, int height, double scale = 1.0);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  Canvas(Canvas&& other) noexcept;

  cairo_t* Context() const { return cr_; }
  cairo_surface_t* Surface() const { return surface_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  double Scale() const { return scale_; }

  // Draws `source` with its top-left pixel at device pixel (x, y) of this
  // canvas, pixel for pixel, whatever the context's scale.
  void PlacePixels(const Canvas& source, int x, int y) const;

 private:
  int width_;
  int height_;
  double scale_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

struct Rgb {
  double r, g, b;
};

// A colour from 0xRRGGBB.
Rgb Hex(unsigned rgb);
// a blended towards b by t (0 … 1).
Rgb Mix(Rgb a, Rgb b, double t);
void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void AddStop(cairo_pattern_t* pattern, double offset, Rgb c, double alpha = 1.0);

void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double radius);
void Circle(cairo_t* cr, double cx, double cy, double radius);

// A soft round shadow: black, alpha falling from `alpha` at `inner` to 0 at `outer`.
void SoftShadow(cairo_t* cr, double cx, double cy, double inner, double outer, double alpha);

// Fills the current path with a linear gradient lit from the upper left:
// `light` at the top-left end, `dark` at the bottom-right end of the given box.
void FillLitFromTopLeft(cairo_t* cr, double x, double y, double w, double h, Rgb light, Rgb dark);
