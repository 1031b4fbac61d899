#include "metal_flake.h"

#include <algorithm>
#include <cstdint>

double PixelNoise(std::uint32_t seed, int x, int y) {
  std::uint32_t h = seed ^ (std::uint32_t(x) * 0x9E3779B1u) ^ (std::uint32_t(y) * 0x85EBCA77u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return (h & 0xFFFFFF) / double(0x1000000);
}

void PaintMetalFlake(cairo_t* cr, int width, int height, std::uint32_t seed, double strength) {
  cairo_surface_t* flakes = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_flush(flakes);
  unsigned char* data = cairo_image_surface_get_data(flakes);
  const int stride = cairo_image_surface_get_stride(flakes);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      const double n = PixelNoise(seed, x, y);
      // Most pixels get a faint grain; a few catch the light as flakes.
      const double bright = n > 0.985 ? 1.0 : (n < 0.5 ? 0.0 : 1.0);
      double alpha = n > 0.985 ? strength : strength * 0.25 * (n < 0.5 ? (0.5 - n) * 2 : (n - 0.5) * 2);
      alpha = std::clamp(alpha, 0.0, 1.0);
      const auto a = static_cast<std::uint32_t>(alpha * 255.0 + 0.5);
      const std::uint32_t c = bright > 0.5 ? a : 0;  // premultiplied white, or black
      row[x] = (a << 24) | (c << 16) | (c << 8) | c;
    }
  }
  cairo_surface_mark_dirty(flakes);
  cairo_set_source_surface(cr, flakes, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(flakes);
}
