// A cairo image surface with its drawing context, and the small shape and
// colour helpers every painter of the artwork uses.
#pragma once

#include <cairo.h>

#include <numbers>

constexpr double kPi = std::numbers::pi;

// Owns an ARGB32 surface (premultiplied, as cairo keeps it) and a context on it.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  Canvas(Canvas&& other) noexcept;

  cairo_t* Context() const { return cr_; }
  cairo_surface_t* Surface() const { return surface_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_;
  int height_;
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
